// The script class "Splash": a borderless picture window shown at start-up
// or while the program works, closing itself after a delay, at a click, or
// when the program stops it. It is not a control and fires no events.
#pragma once

#include "PValueClass.h"
#include "SSplash.h"

class PObjSplash : public PValueClass<PObjSplash> {
public:
    explicit PObjSplash(PObjectDefinition* definition) : PValueClass(definition) {}

    static void DefineConstants(PObjectDefinition* definition);

    SSplash& GetSplash() { return m_splash; }

private:
    SSplash m_splash;
};

template <>
const PValueClass<PObjSplash>::Table PValueClass<PObjSplash>::kTable;
