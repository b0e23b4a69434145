// The script classes "Point" and "Size": two 32-bit integers each. They share
// one member table and one dispatcher; only name and type code differ, and
// either is read where the other is asked for.
#pragma once

#include <stdint.h>

#include "PValueClass.h"

const ClassTypeCode TYPE_POINT = 0x02505431;  // PT1
const ClassTypeCode TYPE_SIZE = 0x02535A31;   // SZ1

struct PointPair {
    int32_t x;
    int32_t y;
};

template <class Derived>
class PointPairClass : public PValueClass<Derived> {
public:
    PointPair& Pair() { return m_pair; }

protected:
    explicit PointPairClass(PObjectDefinition* definition)
        : PValueClass<Derived>(definition), m_pair{0, 0}
    {
    }

private:
    PointPair m_pair;
};

class PObjPoint : public PointPairClass<PObjPoint> {
public:
    explicit PObjPoint(PObjectDefinition* definition) : PointPairClass(definition) {}
};

class PObjSize : public PointPairClass<PObjSize> {
public:
    explicit PObjSize(PObjectDefinition* definition) : PointPairClass(definition) {}
};

// The pair of a "Point" or "Size" object; null for anything else.
PointPair* PointPairOf(PObject* object);

template <>
const PValueClass<PObjPoint>::Table PValueClass<PObjPoint>::kTable;
template <>
const PValueClass<PObjSize>::Table PValueClass<PObjSize>::kTable;
