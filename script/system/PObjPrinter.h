// The script class "Printer": each member is one whole print job of a
// picture, a rich edit control's content or a text file, with the print
// job's default font and margins. The object holds no job between calls.
#pragma once

#include "PValueClass.h"
#include "SPrinter.h"

class PObjPrinter : public PValueClass<PObjPrinter> {
public:
    explicit PObjPrinter(PObjectDefinition* definition) : PValueClass(definition) {}
    ~PObjPrinter() override { m_printer.Reset(); }

    SPrinter& Printer() { return m_printer; }

private:
    SPrinter m_printer;
};

template <>
const PValueClass<PObjPrinter>::Table PValueClass<PObjPrinter>::kTable;
