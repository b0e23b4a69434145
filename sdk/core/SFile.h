// SFile: the SDK's stream of bytes with a current position, over a growable
// memory buffer (SFileMem) or a disk file (SFilePath).
//
// Positions and sizes are 32-bit signed byte counts; a negative count means
// "all that remains" and a negative or too large position means the end.
// Failures are results (false, 0, -1 or an empty text), never messages.
#pragma once

#include <cstdint>

#include "SString.h"
#include "SUniString.h"

class SStringArray;

// Progress of a long operation: permille done (0-999) and the caller's user
// value; answering false cancels the operation.
typedef bool (*SFileProgress)(int permille, int user);

class SFile {
public:
    // Each long operation reads only its own hook (null: no report).
    SFileProgress splitProgress;
    SFileProgress encryptProgress;
    SFileProgress decryptProgress;
    SFileProgress zipProgress;
    SFileProgress unzipProgress;
    SFileProgress toBase64Progress;
    SFileProgress fromBase64Progress;
    SFileProgress toBase128Progress;
    SFileProgress fromBase128Progress;

    virtual ~SFile();

    virtual bool IsOpen() = 0;
    // False when a write since the stream was opened did not reach it (for a
    // disk file: a refused or short write, the final flush or the close).
    virtual bool Close() = 0;
    virtual bool CalculateCRC32(uint32_t& crc) = 0;
    virtual SString CalculateMD5() = 0;
    virtual SString CalculateSHA1() = 0;
    virtual int WriteData(const void* bytes, int n);
    virtual int Write(const char* text, int n = -1);
    virtual int WriteBytes(const char* bytes, int n) = 0;
    virtual int WriteInt(int value);
    virtual int WriteU(const wchar_t* text, int n = -1);
    virtual int WriteLine(const char* text);
    virtual SString Read(int n = -1);
    virtual int ReadData(void* buffer, int n);
    virtual int ReadBytes(char* buffer, int n) = 0;
    virtual int ReadInt();
    virtual SUniString ReadU(int n = -1);
    virtual SString ReadLine(bool keepSpaceTab = true, int maxReadCount = -1,
                             bool* hasBreak = nullptr) = 0;
    virtual SString ReadLineWithBreak(bool keepSpaceTab = true, int maxReadCount = -1,
                                      bool* hasBreak = nullptr);
    virtual SString ReadString(bool keep = true) = 0;
    virtual int Seek(int position) = 0;
    virtual int GetPosition() = 0;
    virtual bool SetSize(int size) = 0;
    virtual int GetSize() = 0;
    virtual int GetRemainingSize();
    virtual bool IsEnd() = 0;
    virtual int Find(const char* text, bool after = false);
    virtual int FindData(const char* bytes, int n, bool after = false) = 0;
    // Pushes what was written to the target and answers whether every write
    // since the stream was opened reached it; the first failure sticks until
    // the stream is closed. Every saver ends with it.
    virtual bool Flush() = 0;

    int Begin() { return Seek(0); }
    int SeekEnd() { return Seek(GetSize()); }
    int SeekForward(int n) { return Seek(GetPosition() + n); }
    // Moving back past the start lands at the end (Seek's rule for negatives).
    int SeekBack(int n) { return Seek(GetPosition() - n); }
    bool IsMemory() const { return isMemory; }
    SFile* GetIfOpen() { return IsOpen() ? this : nullptr; }
    const uint32_t* GetCrcTable() const { return crcTable; }

    void WriteByte(int value);
    int ReadByte();
    int WriteCString(const char* text);
    SString GetText();
    int WriteFile(SFile* source, int n = -1);
    int Fill(unsigned char value, int n);
    int Split(SStringArray* paths, int pieceSize, int user);

    // Block compression (BlockStream) and the byte scrambler.
    int Zip(SFile* source, int n = -1, int user = 0);
    int Unzip(SFile* target, int user = 0);
    bool Encrypt(SFile* key, int n = -1, SFile* target = nullptr, int user = 0);
    bool Decrypt(SFile* key, int n = -1, SFile* target = nullptr, int user = 0);

    // The SDK's Base64 in lines and its 7-bit packing.
    bool ToBase64(int lineLength, SFile* target);
    SString ToBase64String();
    bool FromBase64(SFile* target, int user = 0);
    bool ToBase128(SFile* target, int user = 0);
    bool FromBase128(SFile* target, int user = 0);

protected:
    explicit SFile(bool memory);

    // WriteBytes for a length that a C text gave: -1 (past the text limit)
    // is a refused write.
    int WriteChecked(const char* bytes, int n);
    // A refused or short write: Flush and Close answer false from now on.
    void MarkWriteFailed() { writeFailed = true; }

    const uint32_t* crcTable;
    bool isMemory;
    bool writeFailed;

private:
    SFile(const SFile&) = delete;
    SFile& operator=(const SFile&) = delete;

    // A memory target about to take about extra bytes at its position is
    // sized for them in one step, so that it is not reallocated on the way;
    // EndGrowth cuts it back to the larger of its former size and the end of
    // what was written. -1 (and nothing done) for a disk target.
    static int BeginGrowth(SFile* target, long long extra);
    static void EndGrowth(SFile* target, int formerSize);
    // What a copy of n bytes from source's position takes (a negative or too
    // large n: all that remains); 0 without a source.
    static int CountToTake(SFile* source, int n);
    bool Scramble(SFile* key, int n, SFile* target, int user, bool add);
    const unsigned char* ReadPackedBlock(uint32_t packedLength, unsigned char* buffer);
    bool WriteInflated(uint32_t rawLength, const unsigned char* packed, uint32_t packedLength,
                       unsigned char* buffer);
    int PeekUnzippedSize(uint32_t blocks);
};

// Asks a progress hook (when set) before a step; false means cancelled.
inline bool AskProgress(SFileProgress hook, double done, double total, int user)
{
    if (!hook || total <= 0)
        return true;
    return hook(static_cast<int>(done / total * 1000.0), user);
}
