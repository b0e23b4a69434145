// The script class "UniString": UTF-16 text with a subset of the members of
// "String", indexes counting code units. The engine passes every UniString
// argument and result in one of these, so the holder side stays inline and
// field-only.
#pragma once

#include "PValueClass.h"
#include "SUniString.h"

class PObjUniString : public PValueClass<PObjUniString> {
public:
    explicit PObjUniString(PObjectDefinition* definition) : PValueClass(definition), m_value(L"") {}
    ~PObjUniString() override { m_value = L""; }

    const SUniString& GetValue() const { return m_value; }
    SUniString& Value() { return m_value; }
    void SetValue(const wchar_t* text) { m_value = text ? text : L""; }

    // VAL_*; the ID constant goes in front of them.
    static void DefineConstants(PObjectDefinition* definition);

private:
    SUniString m_value;
};

template <>
const PValueClass<PObjUniString>::Table PValueClass<PObjUniString>::kTable;
