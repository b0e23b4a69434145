// The script class "UniString": UTF-16 text with a subset of the members of
// "String", indexes counting code units. The engine passes every UniString
// argument and result in one of these, so the holder side stays inline and
// field-only.
#pragma once

#include <stdint.h>

#include "PObject.h"
#include "SUniString.h"

struct PMemberRow;

class PObjUniString : public PObject {
public:
    explicit PObjUniString(PObjectDefinition* definition) : PObject(definition), m_value(L"") {}
    ~PObjUniString() override { m_value = L""; }

    const SUniString& GetValue() const { return m_value; }
    SUniString& Value() { return m_value; }
    void SetValue(const wchar_t* text) { m_value = text ? text : L""; }

    static PObject* NewInstance(PObjectDefinition* definition);
    static void DefineClass(PObjectDefinition* definition);
    // VAL_*, before the ID constant.
    static void DefineConstants(PObjectDefinition* definition);
    static void DefineFunctions(PObjectDefinition* definition);
    static const PMemberRow* GetMembers();
    static int GetMemberCount();

    bool Call(uint16_t memberIndex, ArgCell* args, void** result, PObject* caller) override;

private:
    SUniString m_value;
};
