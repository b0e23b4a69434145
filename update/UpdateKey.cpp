/*
 * Reads the publisher's key files into raw key bytes and wipes such bytes after use. Both kinds of
 * key go the same way: ReadSmallFile loads the file within a size limit, and ParseKey checks the
 * head and the exact length before it decodes the digits. The kinds differ in head and key size,
 * so one is not accepted as the other.
 */
#include "UpdateKey.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "SFilePath.h"

namespace {

const char kPublicHead[] = "MVKUPD1 P256 ";
const char kPrivateHead[] = "MVKUPD1 P256 PRIVATE ";
// A key file is one short line; anything longer is not one.
const int kMaxKeyFile = 512;

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The line without one final line break.
size_t LineLength(const char* text, size_t length)
{
    // The order matters: "\r\n" loses both bytes, but a second line break stays and fails the
    // length test in ParseKey.
    if (length > 0 && text[length - 1] == '\n')
        --length;
    if (length > 0 && text[length - 1] == '\r')
        --length;
    return length;
}

// On false, key may be partly overwritten, since the digits are decoded straight into it.
bool ParseKey(const char* text, size_t length, const char* head, unsigned char* key, size_t keySize)
{
    if (!text)
        return false;
    length = LineLength(text, length);
    size_t headLength = strlen(head);
    // A public line has 13 + 2 * 64 = 141 characters. The equal length also keeps memcmp and the
    // digit loop inside text, which need not end with a NUL.
    if (length != headLength + 2 * keySize || memcmp(text, head, headLength) != 0)
        return false;
    const char* digits = text + headLength;
    for (size_t i = 0; i < keySize; ++i) {
        int high = HexValue(digits[2 * i]);
        int low = HexValue(digits[2 * i + 1]);
        if (high < 0 || low < 0)
            return false;
        // "A5" gives 10 * 16 + 5 = 165.
        key[i] = static_cast<unsigned char>(high * 16 + low);
    }
    return true;
}

bool ReadSmallFile(const char* path, std::vector<char>* bytes)
{
    SFilePath file;
    if (!path || !file.Open(path, false, false, true, true))
        return false;
    int size = file.GetSize();
    // An empty file is refused here, so the buffer below has at least one byte.
    if (size <= 0 || size > kMaxKeyFile)
        return false;
    bytes->resize(size_t(size));
    return file.ReadBytes(bytes->data(), size) == size;
}

}  // namespace

bool ParsePublicKeyText(const char* text, size_t length, unsigned char key[SSignature::kPublicKeySize])
{
    return ParseKey(text, length, kPublicHead, key, SSignature::kPublicKeySize);
}

bool ParsePrivateKeyText(const char* text, size_t length, unsigned char key[SSignature::kPrivateKeySize])
{
    return ParseKey(text, length, kPrivateHead, key, SSignature::kPrivateKeySize);
}

bool ReadPublicKeyFile(const char* path, unsigned char key[SSignature::kPublicKeySize])
{
    std::vector<char> bytes;
    return ReadSmallFile(path, &bytes) && ParsePublicKeyText(bytes.data(), bytes.size(), key);
}

bool ReadPrivateKeyFile(const char* path, unsigned char key[SSignature::kPrivateKeySize])
{
    std::vector<char> bytes;
    bool ok = ReadSmallFile(path, &bytes) && ParsePrivateKeyText(bytes.data(), bytes.size(), key);
    std::fill(bytes.begin(), bytes.end(), '\0');
    return ok;
}

void WipeKey(unsigned char* key, size_t size)
{
    // Writes through a volatile pointer must be carried out; plain ones could be dropped by the
    // compiler when the key is not read again.
    volatile unsigned char* at = key;
    for (size_t i = 0; i < size; ++i)
        at[i] = 0;
}
