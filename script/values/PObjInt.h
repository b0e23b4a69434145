// The script class "Integer": one signed 64-bit number, changed in place.
// The engine also passes every Integer argument and result in one of these,
// so the holder side (GetValue/SetValue) stays inline and field-only.
#pragma once

#include <stdint.h>

#include "PValueClass.h"

class PObjInt : public PValueClass<PObjInt> {
public:
    explicit PObjInt(PObjectDefinition* definition) : PValueClass(definition), m_value(0) {}
    ~PObjInt() override { m_value = 0; }

    int64_t GetValue() const { return m_value; }
    void SetValue(int64_t value) { m_value = value; }
    int64_t& Value() { return m_value; }

private:
    int64_t m_value;
};

template <>
const PValueClass<PObjInt>::Table PValueClass<PObjInt>::kTable;
