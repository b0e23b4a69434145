// The script class "Selector": the modal dialogs through which a script asks
// the user for a colour, a system colour, a date, a folder, a font, files to
// open or a file to save to, over the SDK's SSelector. Each answer stays in
// the object until the next choice of its kind.
#pragma once

#include "PValueClass.h"
#include "SSelector.h"

class PObjSelector : public PValueClass<PObjSelector> {
public:
    explicit PObjSelector(PObjectDefinition* definition) : PValueClass(definition) {}

    SSelector& Selector() { return m_selector; }

private:
    SSelector m_selector;
};

template <>
const PValueClass<PObjSelector>::Table PValueClass<PObjSelector>::kTable;
