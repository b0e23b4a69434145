// The script class "String": one 8-bit text (ANSI code page) and the
// members that edit, search, split, convert and test it. The engine passes
// every String argument and result in one of these, so the holder side
// stays inline and field-only.
#pragma once

#include <stdint.h>

#include "PObject.h"
#include "SString.h"

struct PMemberRow;

class PObjString : public PObject {
public:
    explicit PObjString(PObjectDefinition* definition) : PObject(definition), m_value("") {}
    ~PObjString() override { m_value = ""; }

    const SString& GetValue() const { return m_value; }
    SString& Value() { return m_value; }
    void SetValue(const char* text) { m_value = text ? text : ""; }

    static PObject* NewInstance(PObjectDefinition* definition);
    static void DefineClass(PObjectDefinition* definition);
    // VAL_* and SPL_*, in this order, before the ID constant.
    static void DefineConstants(PObjectDefinition* definition);
    static void DefineFunctions(PObjectDefinition* definition);
    static const PMemberRow* GetMembers();
    static int GetMemberCount();

    bool Call(uint16_t memberIndex, ArgCell* args, void** result, PObject* caller) override;

private:
    SString m_value;
};
