/*
 * Carries out the stream operations on a disk file through a C run-time FILE, whose own file
 * position is the stream's position. Reads and writes pass through PrepareFor, which uses
 * lastAccess to put a seek between the two directions; code that has just moved the position
 * resets lastAccess to NONE. A failed write is remembered in writeFailed, so Flush, FlushToDisk
 * and Close report it later. Offsets are handed out as int, which is why sizes are capped at
 * INT_MAX.
 */
#include "SFilePath.h"

#include <climits>
#include <cstring>
#include <io.h>
#include <share.h>

#include "SCrc32.h"
#include "SMd5.h"
#include "SSha1.h"

namespace {

const int kDigestChunk = 100;

// The C run-time mode for the access asked; null when nothing is asked.
const char* ModeFor(bool write, bool erase, bool read)
{
    // Without erase, r+b needs a file that exists; w+b creates it or empties it.
    if (read && write)
        return erase ? "w+b" : "r+b";
    if (read)
        return "rb";
    // Append mode sends each write to the end of the file, whatever position was sought before.
    if (write)
        return erase ? "wb" : "ab";
    return nullptr;
}

}  // namespace

SFilePath::SFilePath()
    : SFile(false), stream(nullptr), path(""), tempPath(""), isTemp(false), lastAccess(NONE)
{
}

SFilePath::SFilePath(const char* filePath, bool write, bool erase, bool read)
    : SFile(false), stream(nullptr), path(""), tempPath(""), isTemp(false), lastAccess(NONE)
{
    Open(filePath, write, erase, read, false);
}

SFilePath::~SFilePath()
{
    Close();
}

// The current file is closed first, so a failed Open leaves the object closed, not on its former
// file. Unless shared is set, others can neither read nor write the file while it is open.
bool SFilePath::Open(const char* filePath, bool write, bool erase, bool read, bool shared)
{
    Close();
    if (!filePath || !*filePath)
        return false;
    const char* mode = ModeFor(write, erase, read);
    if (!mode)
        return false;
    stream = _fsopen(filePath, mode, shared ? _SH_DENYNO : _SH_DENYRW);
    if (!stream)
        return false;
    path = filePath;
    isTemp = false;
    lastAccess = NONE;
    writeFailed = false;
    return true;
}

// The failure mark is kept: after one failed write this returns false until the file is closed or
// another is opened.
bool SFilePath::Flush()
{
    if (!stream)
        return false;
    // The run-time's error flag also catches a buffer that an earlier seek
    // failed to write out.
    if (fflush(stream) != 0 || ferror(stream))
        MarkWriteFailed();
    return !writeFailed;
}

bool SFilePath::FlushToDisk()
{
    if (!Flush())
        return false;
    // Flush only hands the run-time's buffer to the system; _commit then makes the system write
    // its own buffers to disk, so it has to come second.
    if (_commit(_fileno(stream)) != 0)
        MarkWriteFailed();
    return !writeFailed;
}

bool SFilePath::Close()
{
    if (!stream)
        return true;
    bool ok = Flush();
    // A full disk often shows only here, when the last buffer goes out.
    if (fclose(stream) != 0)
        ok = false;
    stream = nullptr;
    writeFailed = false;
    // Has to wait for fclose, since Windows does not delete a file that the run-time still holds
    // open.
    if (tempPath.GetLength() > 0)
        remove(tempPath.GetBuffer());
    path = "";
    tempPath = "";
    isTemp = false;
    lastAccess = NONE;
    return ok;
}

// The C run-time requires a positioning call between reading and writing on the same stream.
// Seeking by 0 meets that without moving; NONE means no such call is due.
void SFilePath::PrepareFor(LastAccess access)
{
    if (lastAccess != NONE && lastAccess != access)
        fseek(stream, 0, SEEK_CUR);
    lastAccess = access;
}

int SFilePath::WriteBytes(const char* bytes, int n)
{
    if (!stream || !bytes || n <= 0)
        return 0;
    PrepareFor(WRITING);
    int written = static_cast<int>(fwrite(bytes, 1, n, stream));
    if (written != n)
        MarkWriteFailed();
    return written;
}

int SFilePath::ReadBytes(char* out, int n)
{
    if (!stream || !out || n <= 0)
        return 0;
    PrepareFor(READING);
    return static_cast<int>(fread(out, 1, n, stream));
}

int SFilePath::ReadRawByte()
{
    PrepareFor(READING);
    return fgetc(stream);
}

SString SFilePath::ReadLine(bool keepSpaceTab, int maxReadCount, bool* hasBreak)
{
    if (hasBreak)
        *hasBreak = false;
    SString line("");
    if (!stream || maxReadCount == 0)
        return line;
    // CR and LF are never stored; only CR directly followed by LF ends the
    // line, so files with LF-only line ends read as one line.
    char chunk[256];
    int used = 0;
    // Counts all bytes kept, for maxReadCount, while used is only the fill of chunk and returns to
    // 0 after 256 bytes.
    int stored = 0;
    bool afterCr = false;
    for (;;) {
        int c = ReadRawByte();
        if (c == EOF)
            break;
        if (c == '\n' && afterCr) {
            if (hasBreak)
                *hasBreak = true;
            break;
        }
        // Any other byte in between clears this: "a", CR, "b", LF reads on with "ab", while CR CR
        // LF still ends the line.
        afterCr = c == '\r';
        if (c == '\r' || c == '\n')
            continue;
        chunk[used++] = static_cast<char>(c);
        ++stored;
        if (used == sizeof chunk) {
            line += SString().Assign(chunk, used);
            used = 0;
        }
        if (maxReadCount > 0 && stored >= maxReadCount)
            break;
    }
    if (used > 0)
        line += SString().Assign(chunk, used);
    if (!keepSpaceTab) {
        line.TrimLeft(-1);
        line.TrimRight(-1);
    }
    return line;
}

// Reads up to and including the next zero byte, or to the end of the file. Without keep the bytes
// are consumed but not returned.
SString SFilePath::ReadString(bool keep)
{
    SString text("");
    if (!stream)
        return text;
    char chunk[256];
    int used = 0;
    for (;;) {
        int c = ReadRawByte();
        if (c == EOF || c == 0)
            break;
        if (!keep)
            continue;
        chunk[used++] = static_cast<char>(c);
        if (used == sizeof chunk) {
            text += SString().Assign(chunk, used);
            used = 0;
        }
    }
    if (used > 0)
        text += SString().Assign(chunk, used);
    return text;
}

// Measures by seeking to the end and back, so the position survives. That seek also separates
// reading from writing, hence NONE.
int SFilePath::GetSize()
{
    if (!stream)
        return 0;
    long long here = _ftelli64(stream);
    if (_fseeki64(stream, 0, SEEK_END) != 0)
        return 0;
    long long end = _ftelli64(stream);
    _fseeki64(stream, here < 0 ? 0 : here, SEEK_SET);
    lastAccess = NONE;
    if (end < 0)
        return 0;
    return end > INT_MAX ? INT_MAX : static_cast<int>(end);
}

int SFilePath::GetPosition()
{
    if (!stream)
        return 0;
    long long here = _ftelli64(stream);
    if (here < 0 || here > INT_MAX)
        return GetSize();
    return static_cast<int>(here);
}

// A negative or too large target goes to the end. If the seek fails, the actual position is
// returned.
int SFilePath::Seek(int to)
{
    if (!stream)
        return 0;
    int size = GetSize();
    if (to < 0 || to > size)
        to = size;
    if (fseek(stream, to, SEEK_SET) != 0)
        return GetPosition();
    lastAccess = NONE;
    return to;
}

// Leaves the position at the new end, whether the file was cut or grown.
bool SFilePath::SetSize(int size)
{
    if (!stream || size < 0)
        return false;
    if (fseek(stream, size, SEEK_SET) != 0)
        return false;
    lastAccess = NONE;
    // _chsize_s works below the run-time's buffer, so pending bytes must go out first; written
    // later, they could lengthen a file just cut.
    if (fflush(stream) != 0) {
        MarkWriteFailed();
        return false;
    }
    return _chsize_s(_fileno(stream), size) == 0;
}

bool SFilePath::IsEnd()
{
    if (!stream)
        return true;
    return GetPosition() == GetSize();
}

// Returns the offset of the match, or the one behind it with after; the position ends up behind
// the match either way. Searching "aab" in "aaab" fails at 0 after two matching bytes, seeks to 1
// and matches there, giving 1, or 4 with after.
int SFilePath::FindData(const char* bytes, int n, bool after)
{
    if (!stream || !bytes || n <= 0)
        return -1;
    int start = GetPosition();
    int size = GetSize();
    if (size - start < n)
        return -1;
    // Compares byte by byte; after a mismatch that followed i matching bytes
    // it goes back i bytes, so the next candidate is one past the last.
    for (int s = start; size - s >= n; ++s) {
        int i = 0;
        bool ended = false;
        while (i < n) {
            int c = ReadRawByte();
            ended = c == EOF;
            // fgetc gives 0 to 255, so the pattern byte must be made unsigned; a negative char
            // would never compare equal.
            if (ended || c != static_cast<unsigned char>(bytes[i]))
                break;
            ++i;
        }
        if (i == n)
            return after ? s + n : s;
        // When the very first byte differs, one byte was read and the stream already stands at s +
        // 1, so no seek is needed.
        if (i > 0 || ended) {
            fseek(stream, s + 1, SEEK_SET);
            lastAccess = NONE;
        }
    }
    return -1;
}

// Feeds the file from its start to any digest type with a matching Update, in pieces of at most
// 100 bytes: 250 bytes go in as 100, 100 and 50. Once all is read, the former position is
// restored.
template <class Digest>
bool SFilePath::DigestWhole(Digest& digest)
{
    int remembered = GetPosition();
    int size = GetSize();
    Seek(0);
    char chunk[kDigestChunk];
    for (int done = 0; done < size;) {
        int want = size - done < kDigestChunk ? size - done : kDigestChunk;
        int got = ReadBytes(chunk, want);
        if (got <= 0)
            return false;
        digest.Update(chunk, got);
        done += got;
    }
    Seek(remembered);
    return true;
}

// Leaves crc untouched when it returns false.
bool SFilePath::CalculateCRC32(uint32_t& crc)
{
    if (!stream)
        return false;
    SCrc32 reg;
    if (!DigestWhole(reg))
        return false;
    crc = reg.GetValue();
    return true;
}

// An empty string means failure; an empty file still goes through FinalHex.
SString SFilePath::CalculateMD5()
{
    SMd5 md5;
    if (!stream || !DigestWhole(md5))
        return SString("");
    return md5.FinalHex();
}

SString SFilePath::CalculateSHA1()
{
    SSha1 sha1;
    if (!stream || !DigestWhole(sha1))
        return SString("");
    return sha1.FinalHex();
}
