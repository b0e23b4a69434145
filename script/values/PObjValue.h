// The script class "Value": one SValue of any of its four kinds. Its
// arithmetic takes the operand as text and follows SValue's kind rules.
#pragma once

#include "PValueClass.h"
#include "SValue.h"

class PObjValue : public PValueClass<PObjValue> {
public:
    explicit PObjValue(PObjectDefinition* definition) : PValueClass(definition) {}
    ~PObjValue() override { m_value.SetInt(0); }

    SValue* GetValue() { return &m_value; }

private:
    SValue m_value;
};

template <>
const PValueClass<PObjValue>::Table PValueClass<PObjValue>::kTable;
