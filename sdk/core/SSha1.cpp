/*
 * Computes SHA-1 over data that arrives in pieces. Update gathers bytes into 64-byte blocks for
 * Transform, which folds each into the five state words; Final pads through Update and writes the
 * digest. TextSHA1 runs that sequence for one text.
 */
#include "SSha1.h"

#include <cstring>

#include "SMd5.h"
#include "SString.h"

namespace {

// n must be 1 to 31, since shifting a 32-bit value by 32 is undefined.
inline uint32_t RotateLeft(uint32_t x, int n)
{
    return (x << n) | (x >> (32 - n));
}

}  // namespace

SSha1::SSha1() : bitCount(0)
{
    state[0] = 0x67452301;
    state[1] = 0xEFCDAB89;
    state[2] = 0x98BADCFE;
    state[3] = 0x10325476;
    state[4] = 0xC3D2E1F0;
    memset(buffer, 0, sizeof buffer);
}

void SSha1::Transform(const unsigned char block[64])
{
    uint32_t w[80];
    // Words are assembled high byte first, as SHA-1 requires, whatever the machine's byte order.
    for (int i = 0; i < 16; ++i)
        w[i] = uint32_t(block[i * 4]) << 24 | uint32_t(block[i * 4 + 1]) << 16 |
               uint32_t(block[i * 4 + 2]) << 8 | uint32_t(block[i * 4 + 3]);
    for (int i = 16; i < 80; ++i)
        w[i] = RotateLeft(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);

    uint32_t a = state[0], b = state[1], c = state[2], d = state[3], e = state[4];
    for (int i = 0; i < 80; ++i) {
        uint32_t f, k;
        if (i < 20) {
            f = (b & c) | (~b & d);
            k = 0x5A827999;
        } else if (i < 40) {
            f = b ^ c ^ d;
            k = 0x6ED9EBA1;
        } else if (i < 60) {
            f = (b & c) | (b & d) | (c & d);
            k = 0x8F1BBCDC;
        } else {
            f = b ^ c ^ d;
            k = 0xCA62C1D6;
        }
        uint32_t next = RotateLeft(a, 5) + f + e + k + w[i];
        e = d;
        d = c;
        c = RotateLeft(b, 30);
        b = a;
        a = next;
    }
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
    state[4] += e;
}

void SSha1::Update(const void* data, size_t n)
{
    const unsigned char* p = static_cast<const unsigned char*>(data);
    // Bytes left in the buffer by earlier calls, so this must be read before bitCount grows.
    size_t used = size_t(bitCount >> 3) & 63;
    bitCount += uint64_t(n) << 3;
    if (used) {
        size_t take = 64 - used < n ? 64 - used : n;
        memcpy(buffer + used, p, take);
        p += take;
        n -= take;
        if (used + take < 64)
            return;
        Transform(buffer);
    }
    for (; n >= 64; p += 64, n -= 64)
        Transform(p);
    memcpy(buffer, p, n);
}

void SSha1::Final(unsigned char digest[DIGEST_SIZE])
{
    // The length is saved first because the padding below goes through Update, which raises
    // bitCount.
    unsigned char length[8];
    for (int i = 0; i < 8; ++i)
        length[i] = static_cast<unsigned char>(bitCount >> (56 - 8 * i));
    static const unsigned char kPad[64] = {0x80};
    size_t used = size_t(bitCount >> 3) & 63;
    // Pads to 56 modulo 64, leaving 8 bytes for the length: 3 used bytes take 53, while 60 take 60
    // and fill a second block.
    Update(kPad, used < 56 ? 56 - used : 120 - used);
    Update(length, 8);
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 4; ++j)
            digest[i * 4 + j] = static_cast<unsigned char>(state[i] >> (24 - 8 * j));
    // The starting state is not restored, so another message needs a new object.
    memset(this, 0, sizeof *this);
}

SString TextSHA1(const char* text)
{
    if (!text)
        return SString("");
    SSha1 sha1;
    sha1.Update(text, strlen(text));
    unsigned char digest[SSha1::DIGEST_SIZE];
    sha1.Final(digest);
    return DigestToHex(digest, SSha1::DIGEST_SIZE);
}
