// SFilePath: a stream over a disk file, through the C run-time's buffered file
// stream without text translation.
#pragma once

#include <cstdio>

#include "SFile.h"

class SFilePath : public SFile {
public:
    SFilePath();
    // Opens the file unshared; the caller tests IsOpen (or uses GetIfOpen).
    SFilePath(const char* path, bool write, bool erase, bool read);
    ~SFilePath() override;

    bool IsOpen() override { return stream != nullptr; }
    bool Close() override;
    bool CalculateCRC32(uint32_t& crc) override;
    SString CalculateMD5() override;
    SString CalculateSHA1() override;
    int WriteBytes(const char* bytes, int n) override;
    int ReadBytes(char* out, int n) override;
    SString ReadLine(bool keepSpaceTab = true, int maxReadCount = -1,
                     bool* hasBreak = nullptr) override;
    SString ReadString(bool keep = true) override;
    int Seek(int position) override;
    int GetPosition() override;
    bool SetSize(int size) override;
    int GetSize() override;
    bool IsEnd() override;
    int FindData(const char* bytes, int n, bool after = false) override;
    bool Flush() override;

    bool Open(const char* path, bool write, bool erase, bool read, bool shared);
    // Opens a new temporary file, deleted again when closed; defined with the
    // disk services, which make its name (SDisk::GetSysTempFile).
    bool OpenTemp();
    SString GetPath() const { return isTemp ? tempPath : path; }
    bool IsTemp() const { return isTemp; }

protected:
    // Flush, then has the system write its caches to the disk itself.
    bool FlushToDisk();

private:
    // The C run-time needs a flush or a seek between reading and writing.
    enum LastAccess { NONE, READING, WRITING };
    void PrepareFor(LastAccess access);
    int ReadRawByte();
    // Feeds the whole file in 100-byte reads to a digest; false when a read
    // gives nothing before the end.
    template <class Digest> bool DigestWhole(Digest& digest);

    FILE* stream;
    SString path;
    SString tempPath;
    bool isTemp;
    LastAccess lastAccess;
};
