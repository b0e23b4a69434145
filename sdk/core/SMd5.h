// MD5 message digest (RFC 1321).
#pragma once

#include <cstddef>
#include <cstdint>

class SString;

class SMd5 {
public:
    enum { DIGEST_SIZE = 16 };

    SMd5();

    void Update(const void* data, size_t n);
    // Pads, appends the bit count and writes the 16-byte digest; the context
    // must be made anew before it is used again.
    void Final(unsigned char digest[DIGEST_SIZE]);

private:
    void Transform(const unsigned char block[64]);

    uint32_t state[4];
    uint64_t bitCount;
    unsigned char buffer[64];
};

// The MD5 of a text's bytes up to its NUL as 32 upper-case hex digits; empty
// for a null text.
SString TextMD5(const char* text);

// Each byte as two upper-case hex digits ("%02X"), the digests' text form.
SString DigestToHex(const unsigned char* digest, int n);
