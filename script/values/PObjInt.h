// The script class "Integer": one signed 64-bit number, changed in place.
// The engine also passes every Integer argument and result in one of these,
// so the holder side (GetValue/SetValue) stays inline and field-only.
#pragma once

#include <stdint.h>

#include "PObject.h"

struct PMemberRow;

class PObjInt : public PObject {
public:
    explicit PObjInt(PObjectDefinition* definition) : PObject(definition), m_value(0) {}
    ~PObjInt() override { m_value = 0; }

    int64_t GetValue() const { return m_value; }
    void SetValue(int64_t value) { m_value = value; }

    static PObject* NewInstance(PObjectDefinition* definition);
    static void DefineClass(PObjectDefinition* definition);
    static void DefineFunctions(PObjectDefinition* definition);
    static const PMemberRow* GetMembers();
    static int GetMemberCount();

    bool Call(uint16_t memberIndex, ArgCell* args, void** result, PObject* caller) override;

private:
    struct Table;

    bool Add(ArgCell* args, void** result);
    bool AddOne(ArgCell* args, void** result);
    bool Div(ArgCell* args, void** result);
    bool Get(ArgCell* args, void** result);
    bool GetObjectRef(ArgCell* args, void** result);
    bool IsPrimeNumber(ArgCell* args, void** result);
    bool Mod(ArgCell* args, void** result);
    bool Mult(ArgCell* args, void** result);
    bool Pow(ArgCell* args, void** result);
    bool Set(ArgCell* args, void** result);
    bool Sub(ArgCell* args, void** result);
    bool SubOne(ArgCell* args, void** result);

    int64_t m_value;
};
