// SFileMem: a stream over a growable memory buffer.
//
// Capacity rule: whenever the size is set, the capacity becomes the smallest
// power of two that is at least 256 and at least the size; a different
// capacity (growing or shrinking) means a new buffer. Bytes that a stream
// gains without their being written (New, InsertBytes, a larger SetSize) are
// zero, never leftover heap content.
#pragma once

#include "SFile.h"

class SFileMem : public SFile {
public:
    SFileMem();
    // Loads a resource of the module that SDK start-up stored.
    SFileMem(const char* typeName, int id);
    ~SFileMem() override;

    bool IsOpen() override { return buffer != nullptr; }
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
    int GetPosition() override { return position; }
    bool SetSize(int newSize) override;
    int GetSize() override { return size; }
    int GetRemainingSize() override { return size - position; }
    bool IsEnd() override { return position == size; }
    int FindData(const char* bytes, int n, bool after = false) override;
    bool Flush() override { return !writeFailed; }

    void New(int n);
    int SetData(const char* bytes, int n);
    bool LoadPath(const char* path);
    bool SavePath(const char* path);
    bool LoadResource(const char* typeName, int id, void* instance);
    void Resize(int n, bool keep);
    bool InsertBytes(int n);
    bool DeleteBytes(int n);
    // Valid until the next operation that sets the size.
    char* GetData() { return buffer; }
    int GetCapacity() const { return capacity; }

private:
    // Unzip decompresses straight into a memory target's buffer.
    friend class SFile;

    static int CapacityFor(int n);
    // Applies the capacity rule for n bytes, carrying the first min(size, n)
    // bytes over when keep; the size becomes n.
    void SetBuffer(int n, bool keep);

    char* buffer;
    int size;
    int capacity;
    int position;
};
