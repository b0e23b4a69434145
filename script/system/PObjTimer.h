// The script class "Timer": a date with its time of day, a duration and a
// millisecond stopwatch in one value, with calendar functions and clocks.
#pragma once

#include "PValueClass.h"
#include "STimer.h"

class PObjTimer : public PValueClass<PObjTimer> {
public:
    explicit PObjTimer(PObjectDefinition* definition) : PValueClass(definition) {}

    static void DefineConstants(PObjectDefinition* definition);

    STimer& Timer() { return m_timer; }

private:
    STimer m_timer;
};

template <>
const PValueClass<PObjTimer>::Table PValueClass<PObjTimer>::kTable;
