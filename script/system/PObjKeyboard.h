// The script class "Keyboard": key states at the moment of the call,
// simulated strokes and an auto-repeat test with a state of its own.
#pragma once

#include "PValueClass.h"
#include "SKeyboard.h"

class PObjKeyboard : public PValueClass<PObjKeyboard> {
public:
    explicit PObjKeyboard(PObjectDefinition* definition) : PValueClass(definition) {}

    static void DefineConstants(PObjectDefinition* definition);

    SKeyboard& Keyboard() { return m_keyboard; }

private:
    SKeyboard m_keyboard;
};

template <>
const PValueClass<PObjKeyboard>::Table PValueClass<PObjKeyboard>::kTable;
