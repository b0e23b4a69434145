// The script class "Clipboard": text, the bytes of a File, images and sounds
// between a script and the Windows clipboard. It holds no state.
#pragma once

#include "PValueClass.h"

class PObjClipboard : public PValueClass<PObjClipboard> {
public:
    explicit PObjClipboard(PObjectDefinition* definition) : PValueClass(definition) {}
};

template <>
const PValueClass<PObjClipboard>::Table PValueClass<PObjClipboard>::kTable;
