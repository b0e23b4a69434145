// The script class "Ini": INI text (sections of key=value lines) bound to a
// disk file that every access reads and rewrites, or held in memory.
#pragma once

#include "PValueClass.h"
#include "SIni.h"

class PObjIni : public PValueClass<PObjIni> {
public:
    explicit PObjIni(PObjectDefinition* definition) : PValueClass(definition) {}

    SIni& Ini() { return m_ini; }

private:
    SIni m_ini;
};

template <>
const PValueClass<PObjIni>::Table PValueClass<PObjIni>::kTable;
