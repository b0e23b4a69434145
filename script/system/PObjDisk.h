// The script class "Disk": special folders, drives, folders, files, their
// attributes and digests, searches, ZIP archives, shortcuts, programs and the
// shell's recycle bin, through one SDisk.
#pragma once

#include "PValueClass.h"
#include "SDisk.h"

class PObjDisk : public PValueClass<PObjDisk> {
public:
    explicit PObjDisk(PObjectDefinition* definition) : PValueClass(definition) {}

    static void DefineConstants(PObjectDefinition* definition);

    SDisk& Disk() { return m_disk; }

private:
    SDisk m_disk;
};

template <>
const PValueClass<PObjDisk>::Table PValueClass<PObjDisk>::kTable;
