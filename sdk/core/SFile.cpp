/*
 * Implements what memory and disk streams have in common on top of the primitives a subclass
 * supplies, chiefly WriteBytes, ReadBytes, Seek, GetPosition and GetSize. Texts, integers and
 * fills become bytes that end up in WriteBytes, while block reads are first cut to what remains.
 * Calls share the one current position, so data must be read back in the order it was written.
 * WriteFile copies between streams and advances both, and Split relies on that to cut a stream
 * into consecutive files.
 */
#include "SFile.h"

#include <climits>
#include <cstring>
#include <memory>

#include "CharClass.h"
#include "SCrc32.h"
#include "SFileMem.h"
#include "SFileSave.h"
#include "SStringArray.h"

namespace {

const int kCopyChunk = 256;
// Copies of large streams go through a buffer of this size: a sound or an
// archive member of hundreds of megabytes in 256-byte steps spent most of
// its time in the calls.
const int kLargeCopyChunk = 1 << 20;
const int kFillChunk = 100;

}  // namespace

// memory must match the real class: WriteFile and BeginGrowth cast to SFileMem on the strength of
// it alone. The hooks start null, which AskProgress takes as permission to go on.
SFile::SFile(bool memory)
    : splitProgress(nullptr), encryptProgress(nullptr), decryptProgress(nullptr),
      zipProgress(nullptr), unzipProgress(nullptr), toBase64Progress(nullptr),
      fromBase64Progress(nullptr), toBase128Progress(nullptr), fromBase128Progress(nullptr),
      crcTable(SCrc32::GetTable()), isMemory(memory), writeFailed(false)
{
}

SFile::~SFile() {}

int SFile::WriteData(const void* bytes, int n)
{
    return WriteBytes(static_cast<const char*>(bytes), n);
}

int SFile::Write(const char* text, int n)
{
    if (!text)
        return 0;
    if (n < 0)
        n = charclass::TextLength(text);
    return WriteChecked(text, n);
}

int SFile::WriteChecked(const char* bytes, int n)
{
    if (n < 0) {
        // A text past the limit is refused whole, never cut to a wrapped length.
        MarkWriteFailed();
        return 0;
    }
    return WriteBytes(bytes, n);
}

int SFile::WriteInt(int value)
{
    unsigned char bytes[4];
    // Low byte first, whatever the sign: 0x12345678 is stored as 78 56 34 12, the order ReadInt
    // expects.
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<unsigned char>(static_cast<uint32_t>(value) >> (8 * i));
    return WriteData(bytes, 4);
}

int SFile::WriteU(const wchar_t* text, int n)
{
    if (!text || n == 0)
        return 0;
    if (n < 0)
        n = charclass::TextLength(text);
    // UTF-16 code units go least significant byte first, as wchar_t lies in
    // memory on every Windows target.
    if (n > 0x3FFFFFFF)
        n = -1;
    // 0x3FFFFFFF units make 2147483646 bytes, which still fits an int; one unit more would
    // overflow. The result counts bytes, not units.
    return WriteChecked(reinterpret_cast<const char*>(text), n < 0 ? -1 : n * 2);
}

int SFile::WriteLine(const char* text)
{
    int written = text ? Write(text) : 0;
    return written + WriteBytes("\r\n", 2);
}

SString SFile::Read(int n)
{
    int remaining = GetRemainingSize();
    if (n < 0 || n > remaining)
        n = remaining;
    SString result("");
    if (n <= 0)
        return result;
    result.Resize(n, false);
    int got = ReadBytes(result.GetBuffer(), n);
    // A short read trims the text to the bytes that arrived; a failed one leaves it empty.
    if (got != n)
        result.Resize(got > 0 ? got : 0, true);
    return result;
}

int SFile::ReadData(void* buffer, int n)
{
    return ReadBytes(static_cast<char*>(buffer), n);
}

int SFile::ReadInt()
{
    // Bytes that do not arrive stay 0, so a lone 34 12 at the end reads as 0x1234, and an
    // exhausted stream gives 0 just like a stored zero.
    unsigned char bytes[4] = {0, 0, 0, 0};
    ReadData(bytes, 4);
    uint32_t value = uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
                     uint32_t(bytes[3]) << 24;
    return static_cast<int>(value);
}

SUniString SFile::ReadU(int n)
{
    int remaining = GetRemainingSize();
    // n counts UTF-16 units, not bytes. With 7 bytes left at most 3 units are read, and the odd
    // byte stays in the stream.
    int units = n < 0 || n > remaining / 2 ? remaining / 2 : n;
    SUniString result(L"");
    if (units <= 0)
        return result;
    result.Resize(units, false);
    int got = ReadBytes(reinterpret_cast<char*>(result.GetBuffer()), units * 2);
    if (got != units * 2) {
        // A disk read that stops early: keep whole units, put back a half one.
        if (got & 1)
            SeekBack(1);
        result.Resize(got > 0 ? got / 2 : 0, true);
    }
    return result;
}

SString SFile::ReadLineWithBreak(bool keepSpaceTab, int maxReadCount, bool* hasBreak)
{
    bool brk = false;
    SString line = ReadLine(keepSpaceTab, maxReadCount, &brk);
    // The break is added as CR LF whatever ReadLine met; hasBreak tells a last line without a
    // break from a finished one.
    if (brk)
        line += "\r\n";
    if (hasBreak)
        *hasBreak = brk;
    return line;
}

int SFile::GetRemainingSize()
{
    return GetSize() - GetPosition();
}

int SFile::Find(const char* text, bool after)
{
    if (!text)
        return -1;
    int n = charclass::TextLength(text);
    return n < 0 ? -1 : FindData(text, n, after);
}

void SFile::WriteByte(int value)
{
    unsigned char byte = static_cast<unsigned char>(value);
    WriteData(&byte, 1);
}

int SFile::ReadByte()
{
    if (IsEnd())
        return -1;
    unsigned char byte = 0;
    if (ReadData(&byte, 1) != 1)
        return -1;
    // An unsigned byte gives 0 to 255, so a stored 0xFF comes back as 255 and cannot be mistaken
    // for the -1 of the end.
    return byte;
}

int SFile::WriteCString(const char* text)
{
    // Null counts as an empty text and still writes its NUL, where Write would write nothing.
    // "abc" takes 4 bytes.
    if (!text)
        text = "";
    int n = charclass::TextLength(text);
    return WriteChecked(text, n < 0 ? -1 : n + 1);
}

SString SFile::GetText()
{
    int position = GetPosition();
    // Read takes only what lies after the position, so go to the start first; the caller's
    // position is restored afterwards.
    Begin();
    SString text = Read(GetSize());
    Seek(position);
    return text;
}

int SFile::CountToTake(SFile* source, int n)
{
    if (!source)
        return 0;
    int remaining = source->GetRemainingSize();
    return n < 0 || n > remaining ? remaining : n;
}

int SFile::WriteFile(SFile* source, int n)
{
    n = CountToTake(source, n);
    if (n <= 0)
        return 0;

    if (source->IsMemory()) {
        // Straight from the source's buffer: one write, no intermediate copy
        // (a memory target then grows in one step as well).
        SFileMem* mem = static_cast<SFileMem*>(source);
        int from = mem->GetPosition();
        int written = WriteBytes(mem->GetData() + from, n);
        // Taking bytes straight from the buffer does not move the source, so it is advanced here,
        // by the written part only.
        if (written > 0)
            source->Seek(from + written);
        return written > 0 ? written : 0;
    }

    char small[kCopyChunk];
    // 100 bytes use the stack buffer and 5000 get a heap buffer of exactly that size; 3000000 go
    // in steps of 1048576, 1048576 and 902848.
    int size = n <= kCopyChunk ? kCopyChunk : (n < kLargeCopyChunk ? n : kLargeCopyChunk);
    std::unique_ptr<char[]> large(size > kCopyChunk ? new char[size] : nullptr);
    char* chunk = large ? large.get() : small;
    int former = BeginGrowth(this, n);
    int total = 0;
    while (total < n) {
        int want = n - total < size ? n - total : size;
        int got = source->ReadBytes(chunk, want);
        if (got <= 0)
            break;
        int written = WriteBytes(chunk, got);
        if (written > 0)
            total += written;
        if (written != got)
            break;
    }
    // The loop leaves by break and not by return, so that a copy cut short still gives back the
    // extra size.
    EndGrowth(this, former);
    return total;
}

int SFile::BeginGrowth(SFile* target, long long extra)
{
    if (!target->IsMemory())
        return -1;
    int former = target->GetSize();
    int position = target->GetPosition();
    long long wanted = position + extra;
    // No resize when the bytes fit into the present size, or when the end would pass the int
    // range; the writes then run without preparation.
    if (wanted > former && wanted <= INT_MAX)
        static_cast<SFileMem*>(target)->Resize(static_cast<int>(wanted), true);
    return former;
}

void SFile::EndGrowth(SFile* target, int formerSize)
{
    if (formerSize < 0)
        return;
    int end = target->GetPosition();
    // With size 100, position 80 and 50 bytes announced, the target grows to 130. If 30 arrive it
    // ends at 110; if only 10 arrive, at 100, keeping the old tail.
    target->SetSize(end > formerSize ? end : formerSize);
}

int SFile::Fill(unsigned char value, int n)
{
    if (n <= 0)
        return 0;
    char chunk[kFillChunk];
    memset(chunk, value, sizeof chunk);
    int total = 0;
    while (total < n) {
        int want = n - total < kFillChunk ? n - total : kFillChunk;
        int written = WriteBytes(chunk, want);
        if (written > 0)
            total += written;
        if (written != want)
            break;
    }
    return total;
}

int SFile::Split(SStringArray* paths, int pieceSize, int user)
{
    if (!paths || pieceSize <= 0 || IsEnd())
        return 0;
    int remaining = GetRemainingSize();
    int pathCount = paths->GetCount();
    // Rounds up without an addition that could overflow: 2500 bytes in pieces of 1000 make 2 + 1 =
    // 3. The total serves only the progress report.
    int pieceCount = remaining / pieceSize + (remaining % pieceSize ? 1 : 0);
    int total = pathCount < pieceCount ? pathCount : pieceCount;

    int written = 0;
    for (int p = 0; p < pathCount; ++p) {
        // Cancelling answers 0, even when earlier pieces have already been committed.
        if (!AskProgress(splitProgress, p, total, user))
            return 0;
        SString path = paths->Get(p);
        if (path.GetLength() == 0)
            break;
        SFileSave piece(path.GetBuffer());
        if (!piece.IsOpen())
            break;
        int want = pieceSize < GetRemainingSize() ? pieceSize : GetRemainingSize();
        // The copy moves this stream's position forward, which is where the next piece begins.
        int copied = piece.WriteFile(this, want);
        if (!piece.Commit() || copied != want)
            break;
        ++written;
        if (IsEnd())
            break;
    }
    return written;
}
