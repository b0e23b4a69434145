// The script class "Float": one double, changed in place. Like Integer it is
// the engine's carrier of Float arguments and results.
#pragma once

#include <stdint.h>

#include "PObject.h"
#include "PObjectDefinition.h"

class PObjFloat : public PObject {
public:
    explicit PObjFloat(PObjectDefinition* definition) : PObject(definition), m_value(0.0) {}

    double GetValue() const { return m_value; }
    void SetValue(double value) { m_value = value; }

    static PObject* NewInstance(PObjectDefinition* definition);

private:
    double m_value;
};
