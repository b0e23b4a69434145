// The script class "Value": one SValue of any of its four kinds. Its
// arithmetic takes the operand as text and follows SValue's kind rules.
#pragma once

#include <stdint.h>

#include "PObject.h"
#include "SValue.h"

struct PMemberRow;

class PObjValue : public PObject {
public:
    explicit PObjValue(PObjectDefinition* definition) : PObject(definition) {}
    ~PObjValue() override { m_value.SetInt(0); }

    SValue* GetValue() { return &m_value; }

    static PObject* NewInstance(PObjectDefinition* definition);
    static void DefineClass(PObjectDefinition* definition);
    static void DefineFunctions(PObjectDefinition* definition);
    static const PMemberRow* GetMembers();
    static int GetMemberCount();

    bool Call(uint16_t memberIndex, ArgCell* args, void** result, PObject* caller) override;

private:
    struct Table;

    bool ReturnText(void** result);

    bool Copy(ArgCell* args, void** result);
    bool Add(ArgCell* args, void** result);
    bool AddOne(ArgCell* args, void** result);
    bool Div(ArgCell* args, void** result);
    bool Get(ArgCell* args, void** result);
    bool GetFloat(ArgCell* args, void** result);
    bool GetInteger(ArgCell* args, void** result);
    bool GetName(ArgCell* args, void** result);
    bool GetUniString(ArgCell* args, void** result);
    bool IsFloat(ArgCell* args, void** result);
    bool IsInteger(ArgCell* args, void** result);
    bool IsString(ArgCell* args, void** result);
    bool IsUniString(ArgCell* args, void** result);
    bool Mult(ArgCell* args, void** result);
    bool Set(ArgCell* args, void** result);
    bool SetFloat(ArgCell* args, void** result);
    bool SetInteger(ArgCell* args, void** result);
    bool SetName(ArgCell* args, void** result);
    bool SetString(ArgCell* args, void** result);
    bool SetUniString(ArgCell* args, void** result);
    bool Sub(ArgCell* args, void** result);
    bool SubOne(ArgCell* args, void** result);

    SValue m_value;
};
