// SBlockDigest: what MD5 and SHA-1 share - gathering bytes into 64-byte
// blocks, the padding that ends a message and the text form of the digest.
// Derived supplies Transform(const unsigned char block[64]), DIGEST_SIZE and
// Final. The call to Transform is resolved at compile time, and each digest
// instantiates these members once in its own source file, where Transform can
// be inlined, so the hot loop costs what a hand-written one does.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "SString.h"

// Each byte as two upper-case hex digits ("%02X"), the digests' text form.
SString DigestToHex(const unsigned char* digest, int n);

template <class Derived>
class SBlockDigest {
public:
    void Update(const void* data, size_t n);
    // Final, then the digest as upper-case hex digits.
    SString FinalHex();
    // The hex digest of n bytes at once; empty for null data.
    static SString HexOf(const void* data, size_t n);

protected:
    SBlockDigest() : bitCount(0) { memset(buffer, 0, sizeof buffer); }

    // Appends the 0x80 byte, zeros up to 56 bytes into a block and the
    // message's bit count: MD5 stores it little-endian, SHA-1 big-endian.
    void Pad(bool bigEndianLength);
    static uint32_t RotateLeft(uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

    uint64_t bitCount;
    unsigned char buffer[64];
};

template <class Derived>
void SBlockDigest<Derived>::Update(const void* data, size_t n)
{
    Derived& self = static_cast<Derived&>(*this);
    const unsigned char* p = static_cast<const unsigned char*>(data);
    size_t used = size_t(bitCount >> 3) & 63;
    bitCount += uint64_t(n) << 3;
    if (used) {
        size_t take = 64 - used < n ? 64 - used : n;
        memcpy(buffer + used, p, take);
        p += take;
        n -= take;
        if (used + take < 64)
            return;
        self.Transform(buffer);
    }
    for (; n >= 64; p += 64, n -= 64)
        self.Transform(p);
    memcpy(buffer, p, n);
}

template <class Derived>
void SBlockDigest<Derived>::Pad(bool bigEndianLength)
{
    unsigned char length[8];
    for (int i = 0; i < 8; ++i)
        length[i] = static_cast<unsigned char>(bitCount >> (bigEndianLength ? 56 - 8 * i : 8 * i));
    static const unsigned char kPad[64] = {0x80};
    size_t used = size_t(bitCount >> 3) & 63;
    Update(kPad, used < 56 ? 56 - used : 120 - used);
    Update(length, 8);
}

template <class Derived>
SString SBlockDigest<Derived>::FinalHex()
{
    unsigned char digest[Derived::DIGEST_SIZE];
    static_cast<Derived&>(*this).Final(digest);
    return DigestToHex(digest, Derived::DIGEST_SIZE);
}

template <class Derived>
SString SBlockDigest<Derived>::HexOf(const void* data, size_t n)
{
    if (!data)
        return SString("");
    Derived digest;
    digest.Update(data, n);
    return digest.FinalHex();
}
