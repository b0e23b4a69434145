// SHA-1 message digest (FIPS 180-1).
#pragma once

#include <cstddef>
#include <cstdint>

class SString;

class SSha1 {
public:
    enum { DIGEST_SIZE = 20 };

    SSha1();

    void Update(const void* data, size_t n);
    // Pads, appends the big-endian bit count, writes the 20-byte digest and
    // wipes the context.
    void Final(unsigned char digest[DIGEST_SIZE]);

private:
    void Transform(const unsigned char block[64]);

    uint32_t state[5];
    uint64_t bitCount;
    unsigned char buffer[64];
};

// The SHA-1 of a text's bytes up to its NUL as 40 upper-case hex digits; empty
// for a null text.
SString TextSHA1(const char* text);
