// The script class "Value": one SValue of any of its four kinds. Its
// arithmetic takes the operand as text and follows SValue's kind rules.
#pragma once

#include <stdint.h>

#include "PObject.h"
#include "PObjectDefinition.h"
#include "SValue.h"

class PObjValue : public PObject {
public:
    explicit PObjValue(PObjectDefinition* definition) : PObject(definition) {}
    ~PObjValue() override { m_value.SetInt(0); }

    SValue* GetValue() { return &m_value; }

    static PObject* NewInstance(PObjectDefinition* definition);

private:
    SValue m_value;
};
