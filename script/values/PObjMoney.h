// The script class "Money": a double with the format that turns it into a
// money text (thousands separator, symbol, decimal count).
#pragma once

#include "PValueClass.h"
#include "SMoneyFormat.h"

class PObjMoney : public PValueClass<PObjMoney> {
public:
    explicit PObjMoney(PObjectDefinition* definition) : PValueClass(definition), m_value(0.0) {}

    double GetValue() const { return m_value; }
    void SetValue(double value) { m_value = value; }
    const SMoneyFormat& GetFormat() const { return m_format; }
    SMoneyFormat& GetFormat() { return m_format; }

private:
    SMoneyFormat m_format;
    double m_value;
};

template <>
const PValueClass<PObjMoney>::Table PValueClass<PObjMoney>::kTable;
