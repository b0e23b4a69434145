// The script class "Float": one double, changed in place. Like Integer it is
// the engine's carrier of Float arguments and results.
#pragma once

#include <stdint.h>

#include "PObject.h"

struct PMemberRow;

class PObjFloat : public PObject {
public:
    explicit PObjFloat(PObjectDefinition* definition) : PObject(definition), m_value(0.0) {}

    double GetValue() const { return m_value; }
    void SetValue(double value) { m_value = value; }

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
    bool GetInt(ArgCell* args, void** result);
    bool GetObjectRef(ArgCell* args, void** result);
    bool Mod(ArgCell* args, void** result);
    bool Mult(ArgCell* args, void** result);
    bool Pow(ArgCell* args, void** result);
    bool Round(ArgCell* args, void** result);
    bool Set(ArgCell* args, void** result);
    bool Sub(ArgCell* args, void** result);
    bool SubOne(ArgCell* args, void** result);

    double m_value;
};
