#include "SClipboard.h"

#include <climits>
#include <cstdint>
#include <cstring>

#include "SFile.h"

namespace {

// The clipboard open for one operation, closed when the holder goes.
class OpenClipboardScope {
public:
    OpenClipboardScope() : open(OpenClipboard(nullptr) != 0) {}
    ~OpenClipboardScope()
    {
        if (open) CloseClipboard();
    }
    bool IsOpen() const { return open; }

private:
    bool open;
};

// Empties the clipboard and puts one handle; false when emptying or putting
// fails (the handle then still belongs to the caller).
bool Put(UINT format, HANDLE data)
{
    OpenClipboardScope clipboard;
    if (!clipboard.IsOpen() || !EmptyClipboard()) return false;
    return SetClipboardData(format, data) != nullptr;
}

// A fixed global block of n bytes, filled by the caller.
HGLOBAL NewBlock(size_t n, char** bytes)
{
    HGLOBAL block = GlobalAlloc(GMEM_FIXED, n);
    *bytes = static_cast<char*>(block);
    return block;
}

bool PutBlock(UINT format, HGLOBAL block)
{
    if (Put(format, GlobalHandle(block))) return true;
    GlobalFree(block);
    return false;
}

// A block of the clipboard, locked while the reader runs.
class LockedBlock {
public:
    explicit LockedBlock(UINT format) : handle(GetClipboardData(format)), bytes(nullptr), size(0)
    {
        if (!handle) return;
        bytes = static_cast<const char*>(GlobalLock(handle));
        if (bytes) size = GlobalSize(handle);
    }
    ~LockedBlock()
    {
        if (bytes) GlobalUnlock(handle);
    }
    const char* Bytes() const { return bytes; }
    size_t Size() const { return size; }

private:
    HANDLE handle;
    const char* bytes;
    size_t size;
};

uint32_t ReadLe32(const char* p)
{
    const unsigned char* b = reinterpret_cast<const unsigned char*>(p);
    return b[0] | b[1] << 8 | b[2] << 16 | uint32_t(b[3]) << 24;
}

}  // namespace

bool SClipboard::SetText(const char* text)
{
    if (!text) text = "";
    size_t n = strlen(text) + 1;
    char* bytes;
    HGLOBAL block = NewBlock(n, &bytes);
    if (!block) return false;
    memcpy(bytes, text, n);
    return PutBlock(CF_TEXT, block);
}

SString SClipboard::GetText()
{
    SString text("");
    OpenClipboardScope clipboard;
    if (!clipboard.IsOpen()) return text;
    LockedBlock block(CF_TEXT);
    if (!block.Bytes()) return text;
    const void* nul = memchr(block.Bytes(), 0, block.Size());
    size_t length = nul ? static_cast<const char*>(nul) - block.Bytes() : block.Size();
    if (length > INT_MAX) return text;
    text.Set(block.Bytes(), int(length));
    return text;
}

bool SClipboard::SetData(int count, SFile* stream)
{
    if (!stream) return false;
    int remaining = stream->GetRemainingSize();
    if (count == -1) count = remaining;
    if (count <= 0 || count > remaining) return false;
    char* bytes;
    HGLOBAL block = NewBlock(size_t(count) + 5, &bytes);
    if (!block) return false;
    for (int i = 0; i < 4; ++i) bytes[i] = char(uint32_t(count) >> (8 * i));
    if (stream->ReadBytes(bytes + 4, count) != count) {
        GlobalFree(block);
        return false;
    }
    bytes[4 + count] = 0;
    return PutBlock(CF_DSPTEXT_BLOCK, block);
}

int SClipboard::GetData(SFile* stream)
{
    if (!stream) return 0;
    OpenClipboardScope clipboard;
    if (!clipboard.IsOpen()) return 0;
    LockedBlock block(CF_DSPTEXT_BLOCK);
    if (!block.Bytes() || block.Size() < 4) return 0;
    // The count is checked against the block: a foreign block with a wrong
    // count is not read past its end.
    uint32_t count = ReadLe32(block.Bytes());
    if (count > block.Size() - 4 || count > uint32_t(INT_MAX)) return 0;
    return stream->WriteBytes(block.Bytes() + 4, int(count));
}

bool SClipboard::SetBitmap(HBITMAP bitmap)
{
    return bitmap && Put(CF_BITMAP, bitmap);
}

HBITMAP SClipboard::GetBitmap()
{
    OpenClipboardScope clipboard;
    if (!clipboard.IsOpen()) return nullptr;
    return static_cast<HBITMAP>(GetClipboardData(CF_BITMAP));
}

bool SClipboard::PutNewBitmap(HBITMAP bitmap)
{
    if (!bitmap) return false;
    if (SetBitmap(bitmap)) return true;
    DeleteObject(bitmap);
    return false;
}

bool SClipboard::SetWave(int count, const char* data)
{
    if (count <= 0 || !data) return false;
    char* bytes;
    HGLOBAL block = NewBlock(size_t(count), &bytes);
    if (!block) return false;
    memcpy(bytes, data, size_t(count));
    return PutBlock(CF_RIFF, block);
}

int SClipboard::GetWaveSize()
{
    OpenClipboardScope clipboard;
    if (!clipboard.IsOpen()) return 0;
    LockedBlock block(CF_RIFF);
    if (!block.Bytes() || block.Size() < 8) return 0;
    return int(ReadLe32(block.Bytes() + 4));
}

bool SClipboard::GetWave(char* dest)
{
    if (!dest) return false;
    OpenClipboardScope clipboard;
    if (!clipboard.IsOpen()) return false;
    LockedBlock block(CF_RIFF);
    if (!block.Bytes() || block.Size() < 8) return false;
    // The size field leaves out the chunk's own 8 header bytes; without them
    // every sound would lose its last 8 bytes.
    size_t n = size_t(ReadLe32(block.Bytes() + 4)) + 8;
    if (n > block.Size()) n = block.Size();
    memcpy(dest, block.Bytes(), n);
    return true;
}
