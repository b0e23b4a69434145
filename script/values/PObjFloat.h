// The script class "Float": one double, changed in place. Like Integer it is
// the engine's carrier of Float arguments and results.
#pragma once

#include "PValueClass.h"

class PObjFloat : public PValueClass<PObjFloat> {
public:
    explicit PObjFloat(PObjectDefinition* definition) : PValueClass(definition), m_value(0.0) {}

    double GetValue() const { return m_value; }
    void SetValue(double value) { m_value = value; }

private:
    double m_value;
};

template <>
const PValueClass<PObjFloat>::Table PValueClass<PObjFloat>::kTable;
