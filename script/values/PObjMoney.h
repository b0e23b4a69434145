// The script class "Money": a double with the format that turns it into a
// money text (thousands separator, symbol, decimal count).
#pragma once

#include <stdint.h>

#include "PObject.h"
#include "SMoneyFormat.h"

struct PMemberRow;

class PObjMoney : public PObject {
public:
    explicit PObjMoney(PObjectDefinition* definition) : PObject(definition), m_value(0.0) {}

    double GetValue() const { return m_value; }
    void SetValue(double value) { m_value = value; }
    const SMoneyFormat& GetFormat() const { return m_format; }

    static PObject* NewInstance(PObjectDefinition* definition);
    static void DefineClass(PObjectDefinition* definition);
    static void DefineFunctions(PObjectDefinition* definition);
    static const PMemberRow* GetMembers();
    static int GetMemberCount();

    bool Call(uint16_t memberIndex, ArgCell* args, void** result, PObject* caller) override;

private:
    struct Table;

    bool Add(ArgCell* args, void** result);
    bool Div(ArgCell* args, void** result);
    bool EnableEndSymbol(ArgCell* args, void** result);
    bool Get(ArgCell* args, void** result);
    bool GetDecimal(ArgCell* args, void** result);
    bool GetDecimalCount(ArgCell* args, void** result);
    bool GetSeparator(ArgCell* args, void** result);
    bool GetString(ArgCell* args, void** result);
    bool GetSymbol(ArgCell* args, void** result);
    bool IsEndSymbol(ArgCell* args, void** result);
    bool Mult(ArgCell* args, void** result);
    bool Set(ArgCell* args, void** result);
    bool SetDecimal(ArgCell* args, void** result);
    bool SetDecimalCount(ArgCell* args, void** result);
    bool SetSeparator(ArgCell* args, void** result);
    bool SetSymbol(ArgCell* args, void** result);
    bool Sub(ArgCell* args, void** result);

    SMoneyFormat m_format;
    double m_value;
};
