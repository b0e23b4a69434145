/*
 * Reads, writes and deletes registry values, with an OpenKey holder closing the key on each return
 * path. Writes meet in WriteValue and reads in ReadValue, which fetches the raw bytes whatever
 * their type and leaves their meaning to ReadString and ReadInt. Those answer an empty string or 0
 * on failure, so a caller cannot tell a missing value from one stored as such.
 */
#include "SRegistry.h"

#include "SArray.h"

#include <climits>
#include <cstdint>
#include <cstring>

namespace {

bool IsEmpty(const char* text)
{
    return !text || !*text;
}

// An open key, closed when the holder goes.
class OpenKey {
public:
    OpenKey() : key(nullptr) {}
    ~OpenKey()
    {
        if (key) RegCloseKey(key);
    }
    bool Open(HKEY root, const char* path, REGSAM access)
    {
        // An empty path is refused because the registry would take it as the root key itself.
        return !IsEmpty(path) && RegOpenKeyExA(root, path, 0, access, &key) == ERROR_SUCCESS;
    }
    bool Create(HKEY root, const char* path)
    {
        return !IsEmpty(path) &&
               RegCreateKeyExA(root, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE,
                               nullptr, &key, nullptr) == ERROR_SUCCESS;
    }
    HKEY Get() const { return key; }

private:
    // A copy would close the same handle a second time.
    OpenKey(const OpenKey&) = delete;
    OpenKey& operator=(const OpenKey&) = delete;
    HKEY key;
};

bool WriteValue(HKEY root, const char* path, const char* name, DWORD type, const void* data,
                size_t size)
{
    OpenKey key;
    // The registry takes the size as a DWORD; a larger one is refused before a key is created for
    // it.
    if (size > 0xFFFFFFFFu || !key.Create(root, path)) return false;
    return RegSetValueExA(key.Get(), name, 0, type, static_cast<const BYTE*>(data),
                          static_cast<DWORD>(size)) == ERROR_SUCCESS;
}

// The value's bytes, read again in a larger buffer for as long as the value
// has grown in between; false when it is missing or cannot be read.
bool ReadValue(HKEY root, const char* path, const char* name, SArray<BYTE>& bytes)
{
    OpenKey key;
    if (!key.Open(root, path, KEY_READ)) return false;
    DWORD size = 0;
    if (RegQueryValueExA(key.Get(), name, nullptr, nullptr, nullptr, &size) != ERROR_SUCCESS)
        return false;
    for (;;) {
        if (size >= DWORD(INT_MAX)) return false;
        // The spare byte keeps the array from being empty when the value has no data.
        bytes.Resize(int(size) + 1, false);
        DWORD got = size;
        LONG status = RegQueryValueExA(key.Get(), name, nullptr, nullptr, bytes.GetBuffer(), &got);
        if (status == ERROR_SUCCESS) {
            // The value may have shrunk since its size was asked, so only the bytes really read
            // are kept.
            bytes.Resize(int(got), true);
            return true;
        }
        if (status != ERROR_MORE_DATA) return false;
        // Where no larger size is reported the buffer grows by itself, from 100 bytes to 216 for
        // example.
        size = got > size ? got : size * 2 + 16;
    }
}

}  // namespace

bool SRegistry::WriteString(HKEY root, const char* keyPath, const char* valueName,
                            const char* text)
{
    if (!text) text = "";
    // The terminating NUL is part of a REG_SZ value and is counted in its size.
    return WriteValue(root, keyPath, valueName, REG_SZ, text, strlen(text) + 1);
}

bool SRegistry::WriteInt(HKEY root, const char* keyPath, const char* valueName, int value)
{
    DWORD word = static_cast<DWORD>(value);
    return WriteValue(root, keyPath, valueName, REG_DWORD, &word, sizeof word);
}

SString SRegistry::ReadString(HKEY root, const char* keyPath, const char* valueName)
{
    SString text("");
    SArray<BYTE> bytes;
    if (!ReadValue(root, keyPath, valueName, bytes)) return text;
    const char* start = reinterpret_cast<const char*>(bytes.GetBuffer());
    // Stored strings need not end in a NUL, so the search stops at the byte count; without one,
    // all the bytes are the text.
    const void* nul = memchr(start, 0, size_t(bytes.GetCount()));
    int length = nul ? int(static_cast<const char*>(nul) - start) : bytes.GetCount();
    text.Set(start, length);
    return text;
}

int SRegistry::ReadInt(HKEY root, const char* keyPath, const char* valueName)
{
    SArray<BYTE> bytes;
    if (!ReadValue(root, keyPath, valueName, bytes)) return 0;
    BYTE word[4] = {0, 0, 0, 0};
    memcpy(word, bytes.GetBuffer(), size_t(bytes.GetCount() < 4 ? bytes.GetCount() : 4));
    // The lowest byte comes first: the two bytes 01 02 give 513. The top byte is shifted unsigned,
    // so that a negative number written by WriteInt comes back unchanged.
    return static_cast<int>(word[0] | word[1] << 8 | word[2] << 16 | uint32_t(word[3]) << 24);
}

bool SRegistry::DeleteKey(HKEY root, const char* keyPath)
{
    return !IsEmpty(keyPath) && RegDeleteKeyA(root, keyPath) == ERROR_SUCCESS;
}

bool SRegistry::DeleteValue(HKEY root, const char* keyPath, const char* valueName)
{
    OpenKey key;
    if (IsEmpty(valueName) || !key.Open(root, keyPath, KEY_WRITE)) return false;
    return RegDeleteValueA(key.Get(), valueName) == ERROR_SUCCESS;
}
