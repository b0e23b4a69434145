// The script class "File": a byte stream over a disk file or a memory
// buffer, read, written, searched, hashed, compressed and scrambled. Other
// classes that take a File work on its current stream (GetFile).
#pragma once

#include "PValueClass.h"
#include "SFileMem.h"
#include "SFilePath.h"

class PObjFile : public PValueClass<PObjFile> {
public:
    explicit PObjFile(PObjectDefinition* definition) : PValueClass(definition) { Free(); }
    ~PObjFile() override { Free(); }

    bool Release() override;
    SFile* GetFileStream() const override { return m_current; }

    // The current stream, null when there is none.
    SFile* GetFile() const { return m_current; }
    // The current stream when it is open, else null.
    SFile* GetOpenFile() const { return m_current && m_current->IsOpen() ? m_current : nullptr; }

    // Closes both streams (a temporary disk file is deleted) and forgets the
    // current one.
    void Free();

    SFilePath& Disk() { return m_disk; }
    SFileMem& Memory() { return m_memory; }
    void UseDisk() { m_current = &m_disk; }
    void UseMemory() { m_current = &m_memory; }

private:
    SFilePath m_disk;
    SFileMem m_memory;
    SFile* m_current = nullptr;
};

template <>
const PValueClass<PObjFile>::Table PValueClass<PObjFile>::kTable;
