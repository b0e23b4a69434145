// The script class "String": one 8-bit text (ANSI code page) and the
// members that edit, search, split, convert and test it. The engine passes
// every String argument and result in one of these, so the holder side
// stays inline and field-only.
#pragma once

#include "PValueClass.h"
#include "SString.h"

class PObjString : public PValueClass<PObjString> {
public:
    explicit PObjString(PObjectDefinition* definition) : PValueClass(definition), m_value("") {}
    ~PObjString() override { m_value = ""; }

    const SString& GetValue() const { return m_value; }
    SString& Value() { return m_value; }
    void SetValue(const char* text) { m_value = text ? text : ""; }

    // VAL_* and SPL_*, in this order; the ID constant goes in front of them.
    static void DefineConstants(PObjectDefinition* definition);

private:
    SString m_value;
};

template <>
const PValueClass<PObjString>::Table PValueClass<PObjString>::kTable;
