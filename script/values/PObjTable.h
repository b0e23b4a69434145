// The script class "Table": named fields and items of text cells with data
// and style texts, a thin layer over the SDK's STable.
#pragma once

#include "PValueClass.h"
#include "STable.h"

class PObjTable : public PValueClass<PObjTable> {
public:
    explicit PObjTable(PObjectDefinition* definition) : PValueClass(definition) {}

    STable& GetTable() { return m_table; }

private:
    STable m_table;
};

template <>
const PValueClass<PObjTable>::Table PValueClass<PObjTable>::kTable;
