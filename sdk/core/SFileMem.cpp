/*
 * Keeps a stream's bytes in one heap block and reads, writes, searches, hashes and reshapes them
 * there. Buffer, size, capacity and position are the shared state. The size changes through
 * SetBuffer, except in InsertBytes, DeleteBytes and Close; SetBuffer picks the capacity, and its
 * callers then fill the bytes gained and put the position right. A null buffer means closed, and a
 * SetBuffer call opens the stream even for zero bytes. InsertBytes and ReadLine rely on the
 * position lying between 0 and size.
 */
#include "SFileMem.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <share.h>

#include "SCrc32.h"
#include "SMd5.h"
#include "SSha1.h"
#include "SFileSave.h"
#include "SdkInstance.h"

namespace {

const int kMinCapacity = 256;

}  // namespace

SFileMem::SFileMem() : SFile(true), buffer(nullptr), size(0), capacity(0), position(0) {}

// The load result is dropped here. A failed load leaves an open stream of size 0, so GetSize, not
// IsOpen, shows whether bytes arrived.
SFileMem::SFileMem(const char* typeName, int id)
    : SFile(true), buffer(nullptr), size(0), capacity(0), position(0)
{
    LoadResource(typeName, id, GetInstanceHandle());
}

SFileMem::~SFileMem()
{
    Close();
}

// Returns false when a write had failed, then clears that flag, so the stream can be filled again
// and a second Close returns true.
bool SFileMem::Close()
{
    delete[] buffer;
    buffer = nullptr;
    size = 0;
    capacity = 0;
    position = 0;
    bool ok = !writeFailed;
    writeFailed = false;
    return ok;
}

// Doubles from 256 until n fits: 1000 gives 256, 512, 1024. The bound in the loop stops the
// doubling at 1,073,741,824, because one more would overflow an int.
int SFileMem::CapacityFor(int n)
{
    int c = kMinCapacity;
    while (c < n && c <= INT_MAX / 2)
        c *= 2;
    // Sizes above 1 GB cannot double any more: the buffer is then exact.
    return c < n ? n : c;
}

// With an unchanged capacity the block stays: going from 300 to 500 bytes remains at 512, while
// 513 moves to 1024. Bytes gained are not set and the position is not adjusted; both are up to the
// caller. The new block is allocated before the old one is freed, so a throwing new leaves the old
// content in place.
void SFileMem::SetBuffer(int n, bool keep)
{
    if (n < 0)
        n = 0;
    int wanted = CapacityFor(n);
    if (!buffer || wanted != capacity) {
        char* fresh = new char[wanted];
        if (buffer && keep && size > 0)
            memcpy(fresh, buffer, size < n ? size : n);
        delete[] buffer;
        buffer = fresh;
        capacity = wanted;
    }
    size = n;
}

void SFileMem::Resize(int n, bool keep)
{
    if (n < 0)
        n = 0;
    // Must be worked out before SetBuffer overwrites size. Growing from 300 to 400 with keep gives
    // 300, so the last 100 bytes are zeroed; without keep all 400 are.
    int kept = keep ? (size < n ? size : n) : 0;
    SetBuffer(n, keep);
    if (n > kept)
        memset(buffer + kept, 0, n - kept);
    // A position beyond the data would make the remaining size negative.
    if (position > size)
        position = size;
}

bool SFileMem::SetSize(int newSize)
{
    Resize(newSize, true);
    return true;
}

void SFileMem::New(int n)
{
    Resize(n, false);
    position = 0;
}

// Replaces the content and rewinds. Null bytes give n zeros, and a negative n counts as 0.
int SFileMem::SetData(const char* bytes, int n)
{
    if (n < 0)
        n = 0;
    if (bytes && buffer && bytes >= buffer && bytes < buffer + capacity) {
        // The bytes lie in this stream's own buffer, which SetBuffer may free.
        SFileMem copy;
        // The copy has its own buffer, so the second call cannot take this branch again.
        copy.SetData(bytes, n);
        return SetData(copy.GetData(), n);
    }
    SetBuffer(n, false);
    if (n > 0) {
        if (bytes)
            memcpy(buffer, bytes, n);
        else
            memset(buffer, 0, n);
    }
    position = 0;
    return size;
}

int SFileMem::WriteBytes(const char* bytes, int n)
{
    if (!bytes || n <= 0)
        return 0;
    // Compared by subtraction because position + n could itself overflow.
    if (n > INT_MAX - position) {
        MarkWriteFailed();
        return 0;
    }
    if (position + n > size) {
        if (bytes >= buffer && buffer && bytes < buffer + capacity) {
            // Growing would free the source bytes: write from a copy.
            SFileMem copy;
            copy.SetData(bytes, n);
            return WriteBytes(copy.GetData(), n);
        }
        // Every byte gained here is overwritten at once: no zeroing needed.
        SetBuffer(position + n, true);
    }
    // Without growth the source may lie in this same buffer and overlap the destination, which
    // memcpy does not allow.
    memmove(buffer + position, bytes, n);
    position += n;
    return n;
}

int SFileMem::ReadBytes(char* out, int n)
{
    if (!out || n <= 0 || position >= size)
        return 0;
    if (n > size - position)
        n = size - position;
    memcpy(out, buffer + position, n);
    position += n;
    return n;
}

// Only CR followed by LF ends a line; a lone CR or LF stays in the text. A negative maxReadCount
// means no limit. With a limit of 3, "abc" CR LF gives "abc" without a break, and the next call
// gives an empty line with one.
SString SFileMem::ReadLine(bool keepSpaceTab, int maxReadCount, bool* hasBreak)
{
    if (hasBreak)
        *hasBreak = false;
    SString line("");
    if (maxReadCount == 0 || !buffer)
        return line;
    int start = position;
    int limit = size;
    if (maxReadCount > 0 && maxReadCount < size - start)
        limit = start + maxReadCount;
    int end = start;
    bool brk = false;
    while (end < limit) {
        // The LF is looked up against size, not limit, so a CR in the last byte allowed still
        // counts as a line end.
        if (buffer[end] == '\r' && end + 1 < size && buffer[end + 1] == '\n') {
            brk = true;
            break;
        }
        ++end;
    }
    line.Set(buffer + start, end - start);
    position = brk ? end + 2 : end;
    if (hasBreak)
        *hasBreak = brk;
    if (!keepSpaceTab) {
        line.TrimLeft(-1);
        line.TrimRight(-1);
    }
    return line;
}

// Takes the bytes up to the next zero byte, or to the end if there is none, and steps past that
// zero. Without keep the text is skipped and the result is empty.
SString SFileMem::ReadString(bool keep)
{
    SString text("");
    if (!buffer || position >= size)
        return text;
    const char* start = buffer + position;
    const void* nul = memchr(start, 0, size - position);
    int length = nul ? static_cast<int>(static_cast<const char*>(nul) - start) : size - position;
    if (keep)
        text.Set(start, length);
    position += length;
    if (position < size)
        ++position;
    return text;
}

int SFileMem::Seek(int to)
{
    position = to < 0 || to > size ? size : to;
    return position;
}

// On a match the position ends up behind the found bytes whatever after says; after only changes
// the returned offset. With too few bytes left the position does not move.
int SFileMem::FindData(const char* bytes, int n, bool after)
{
    if (!bytes || n <= 0 || size - position < n)
        return -1;
    const unsigned char first = static_cast<unsigned char>(bytes[0]);
    int lastStart = size - n;
    for (int s = position; s <= lastStart; ++s) {
        // memchr jumps to the next possible start. Its range ends at lastStart, so memcmp stays
        // inside the data: with size 10 and n 3 the last start is 7.
        const void* hit = memchr(buffer + s, first, lastStart - s + 1);
        if (!hit)
            break;
        s = static_cast<int>(static_cast<const char*>(hit) - buffer);
        if (memcmp(buffer + s, bytes, n) == 0) {
            position = s + n;
            return after ? s + n : s;
        }
    }
    // The search stops at the first candidate with fewer than n bytes left.
    position = lastStart + 1;
    return -1;
}

bool SFileMem::CalculateCRC32(uint32_t& crc)
{
    if (!buffer)
        return false;
    SCrc32 reg;
    reg.Update(buffer, size);
    crc = reg.GetValue();
    return true;
}

SString SFileMem::CalculateMD5()
{
    return SMd5::HexOf(buffer, size);
}

SString SFileMem::CalculateSHA1()
{
    return SSha1::HexOf(buffer, size);
}

// A file that cannot be opened or measured leaves the old content untouched; a short read comes
// after the buffer was reused and leaves the stream empty.
bool SFileMem::LoadPath(const char* path)
{
    if (!path || !*path)
        return false;
    FILE* file = _fsopen(path, "rb", _SH_DENYRW);
    if (!file)
        return false;
    long long length = -1;
    if (_fseeki64(file, 0, SEEK_END) == 0)
        length = _ftelli64(file);
    if (length < 0 || length > INT_MAX || _fseeki64(file, 0, SEEK_SET) != 0) {
        // A file this stream cannot hold whole is refused, not cut.
        fclose(file);
        return false;
    }
    SetBuffer(static_cast<int>(length), false);
    position = 0;
    size_t got = length > 0 ? fread(buffer, 1, static_cast<size_t>(length), file) : 0;
    fclose(file);
    if (got != static_cast<size_t>(length)) {
        SetBuffer(0, false);
        return false;
    }
    return true;
}

bool SFileMem::SavePath(const char* path)
{
    SFileSave out(path);
    if (!out.IsOpen())
        return false;
    // The whole content, whatever the position.
    if (size > 0 && buffer)
        out.WriteBytes(buffer, size);
    // An empty stream gets here too, with nothing written before the commit.
    return out.Commit();
}

bool SFileMem::LoadResource(const char* typeName, int id, void* instance)
{
    SetBuffer(0, false);
    position = 0;
    if (!LoadResourceToFile(typeName, static_cast<HINSTANCE>(instance),
                            static_cast<unsigned short>(id), this)) {
        SetBuffer(0, false);
        position = 0;
        return false;
    }
    position = 0;
    return true;
}

// Opens a gap of n zero bytes at the position, which stays at the first of them: "abcd" at
// position 2 with n 3 becomes "ab", three zeros, "cd".
bool SFileMem::InsertBytes(int n)
{
    if (n <= 0 || n > INT_MAX - size)
        return false;
    int newSize = size + n;
    char* fresh = new char[CapacityFor(newSize)];
    if (position > 0)
        memcpy(fresh, buffer, position);
    memset(fresh + position, 0, n);
    if (size > position)
        memcpy(fresh + position + n, buffer + position, size - position);
    delete[] buffer;
    buffer = fresh;
    capacity = CapacityFor(newSize);
    size = newSize;
    return true;
}

// Removes the n bytes that follow the position, which stays put: "abcdef" at position 2 with n 3
// becomes "abf". Asking for more than remain deletes nothing.
bool SFileMem::DeleteBytes(int n)
{
    if (n <= 0 || n > size - position)
        return false;
    int newSize = size - n;
    char* fresh = new char[CapacityFor(newSize)];
    if (position > 0)
        memcpy(fresh, buffer, position);
    if (newSize > position)
        memcpy(fresh + position, buffer + position + n, newSize - position);
    delete[] buffer;
    buffer = fresh;
    capacity = CapacityFor(newSize);
    size = newSize;
    return true;
}
