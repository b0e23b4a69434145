// The script class "System": names, screen and Windows version of the
// machine, network adapter addresses, fonts, a file association, logging
// off and shutting down. Font files it loaded are unloaded with it.
#pragma once

#include "PValueClass.h"
#include "SStringArray.h"

class PObjSystem : public PValueClass<PObjSystem> {
public:
    explicit PObjSystem(PObjectDefinition* definition) : PValueClass(definition) {}
    ~PObjSystem() override;

    static void DefineConstants(PObjectDefinition* definition);

    // The font files this object loaded: full paths in lower case.
    SStringArray& LoadedFonts() { return m_fonts; }

private:
    SStringArray m_fonts;
};

template <>
const PValueClass<PObjSystem>::Table PValueClass<PObjSystem>::kTable;
