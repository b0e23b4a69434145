// The SDK's Base64 in lines and its 7-bit packing of a stream.
//
// The SDK's Base64 never completes a final group with '=' characters; the
// whole text ends with exactly one '='. The 7-bit form packs 7 bytes into 8
// characters of 32-159 and ends with one 0xFF byte.
#include <climits>
#include <cstring>

#include "SFile.h"
#include "SFileMem.h"

namespace {

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
const int kBase64Block = 512;
const int kBase128InBlock = 448;
const int kBase128OutBlock = 512;

// Values of the Base64 alphabet; -1 for every other byte.
struct Base64Values {
    signed char value[256];

    Base64Values()
    {
        memset(value, -1, sizeof value);
        for (int i = 0; i < 64; ++i)
            value[static_cast<unsigned char>(kAlphabet[i])] = static_cast<signed char>(i);
    }
};

const Base64Values& Values()
{
    static const Base64Values values;
    return values;
}

// Decodes count values (4 give 3 bytes; a final 2 give 1, 3 give 2) into out;
// answers the byte count.
int DecodeValues(const unsigned char* values, int count, unsigned char* out)
{
    int written = 0;
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        uint32_t bits = uint32_t(values[i]) << 18 | uint32_t(values[i + 1]) << 12 |
                        uint32_t(values[i + 2]) << 6 | values[i + 3];
        out[written++] = static_cast<unsigned char>(bits >> 16);
        out[written++] = static_cast<unsigned char>(bits >> 8);
        out[written++] = static_cast<unsigned char>(bits);
    }
    int rest = count - i;
    if (rest >= 2) {
        uint32_t bits = uint32_t(values[i]) << 18 | uint32_t(values[i + 1]) << 12 |
                        (rest == 3 ? uint32_t(values[i + 2]) << 6 : 0);
        out[written++] = static_cast<unsigned char>(bits >> 16);
        if (rest == 3)
            out[written++] = static_cast<unsigned char>(bits >> 8);
    }
    return written;
}

// Encodes n bytes: 3 bytes give 4 characters, a final 1 gives 2 and 2 give 3.
int EncodeBase64(const unsigned char* in, int n, char* out)
{
    int written = 0;
    int i = 0;
    for (; i + 3 <= n; i += 3) {
        uint32_t bits = uint32_t(in[i]) << 16 | uint32_t(in[i + 1]) << 8 | in[i + 2];
        out[written++] = kAlphabet[bits >> 18];
        out[written++] = kAlphabet[(bits >> 12) & 63];
        out[written++] = kAlphabet[(bits >> 6) & 63];
        out[written++] = kAlphabet[bits & 63];
    }
    int rest = n - i;
    if (rest > 0) {
        uint32_t bits = uint32_t(in[i]) << 16 | (rest == 2 ? uint32_t(in[i + 1]) << 8 : 0);
        out[written++] = kAlphabet[bits >> 18];
        out[written++] = kAlphabet[(bits >> 12) & 63];
        if (rest == 2)
            out[written++] = kAlphabet[(bits >> 6) & 63];
    }
    return written;
}

// The bytes encoded per line: a line holds whole groups of four characters
// (a length is rounded up to one), and a line longer than the rest needs
// holds the whole rest, which also bounds the work buffers.
int LineInputLength(int lineLength, int remaining)
{
    long long groups = (lineLength + 3LL) / 4;
    long long restGroups = (remaining + 2LL) / 3;
    return static_cast<int>((groups < restGroups ? groups : restGroups) * 3);
}

// One group of up to 7 bytes as r + 1 characters (8 for a full group).
int EncodeBase128Group(const unsigned char* in, int r, unsigned char* out)
{
    uint64_t bits = 0;
    for (int i = 0; i < 7; ++i)
        bits = bits << 8 | (i < r ? in[i] : 0);
    int values = r == 7 ? 8 : r + 1;
    for (int j = 0; j < values; ++j)
        out[j] = static_cast<unsigned char>(((bits >> (49 - 7 * j)) & 0x7F) + 32);
    return values;
}

// One turn of the coders' loops: the hook hears how far the reading is, then
// up to n bytes are read; 0 when the hook cancels or the stream gives nothing,
// which ends the coding as a failure.
int ReadStep(SFile* from, SFileProgress hook, int size, int user, void* into, int n)
{
    if (!AskProgress(hook, from->GetPosition(), size, user))
        return 0;
    int got = from->ReadData(into, n);
    return got > 0 ? got : 0;
}

}  // namespace

bool SFile::ToBase64(int lineLength, SFile* target)
{
    if (!target || lineLength < 4)
        return false;
    int size = GetSize();
    if (GetPosition() >= size)
        return true;

    int inLength = LineInputLength(lineLength, size - GetPosition());
    unsigned char* in = new unsigned char[inLength];
    char* out = new char[inLength / 3 * 4 + 3];
    bool ok = true;
    while (ok && GetPosition() < size) {
        int got = ReadStep(this, toBase64Progress, size, 0, in, inLength);
        if (!got) {
            ok = false;
            break;
        }
        int length = EncodeBase64(in, got, out);
        out[length++] = '\r';
        out[length++] = '\n';
        ok = target->WriteBytes(out, length) == length;
    }
    if (ok)
        ok = target->WriteBytes("=", 1) == 1;
    delete[] in;
    delete[] out;
    return ok && target->Flush();
}

SString SFile::ToBase64String()
{
    SFileMem text;
    ToBase64(1024, &text);
    if (!text.IsOpen())
        return SString("");
    SString result;
    result.Assign(text.GetData(), text.GetSize());
    return result;
}

bool SFile::FromBase64(SFile* target, int user)
{
    if (!target)
        return false;
    const signed char* table = Values().value;
    int size = GetSize();
    // The encoder writes nothing at all for nothing: an empty text is sound.
    if (GetPosition() >= size)
        return true;
    unsigned char block[kBase64Block];
    unsigned char values[kBase64Block];
    unsigned char bytes[kBase64Block / 4 * 3];
    int collected = 0;
    while (GetPosition() < size) {
        int got = ReadStep(this, fromBase64Progress, size, user, block, kBase64Block);
        if (!got)
            return false;
        for (int i = 0; i < got; ++i) {
            unsigned char c = block[i];
            if (c == '\r') {
                ++i;  // with the LF of the line break
                continue;
            }
            if (c == '=') {
                int length = DecodeValues(values, collected, bytes);
                return target->WriteData(bytes, length) == length && target->Flush();
            }
            if (table[c] < 0)
                continue;  // not validated: bytes outside the alphabet are skipped
            values[collected++] = static_cast<unsigned char>(table[c]);
            if (collected == kBase64Block) {
                int length = DecodeValues(values, collected, bytes);
                if (target->WriteData(bytes, length) != length)
                    return false;
                collected = 0;
            }
        }
    }
    // A text without its final '=' was cut short: the values since the last
    // full group are dropped and the decoding fails.
    return false;
}

bool SFile::ToBase128(SFile* target, int user)
{
    if (!target)
        return false;
    int size = GetSize();
    int former = BeginGrowth(target, 10 + (long long)(size - GetPosition()) * 8 / 7);
    unsigned char in[kBase128InBlock];
    unsigned char out[kBase128InBlock / 7 * 8];
    bool ok = true;
    while (ok && GetPosition() < size) {
        int got = ReadStep(this, toBase128Progress, size, user, in, kBase128InBlock);
        if (!got) {
            ok = false;
            break;
        }
        int length = 0;
        for (int i = 0; i < got; i += 7)
            length += EncodeBase128Group(in + i, got - i < 7 ? got - i : 7, out + length);
        ok = target->WriteData(out, length) == length;
    }
    if (ok)
        ok = target->WriteData("\xFF", 1) == 1;
    EndGrowth(target, former);
    return ok && target->Flush();
}

bool SFile::FromBase128(SFile* target, int user)
{
    if (!target)
        return false;
    int size = GetSize();
    int former = BeginGrowth(target, (long long)(size - GetPosition()) * 7 / 8);
    bool terminated = false;
    unsigned char in[kBase128OutBlock];
    unsigned char out[kBase128OutBlock / 8 * 7];
    bool ok = true;
    while (ok && GetPosition() < size) {
        int got = ReadStep(this, fromBase128Progress, size, user, in, kBase128OutBlock);
        if (!got) {
            ok = false;
            break;
        }
        // Characters lie in 32-159 up to the 0xFF that ends the text; any
        // other byte means damaged data.
        for (int i = 0; i < got && in[i] != 0xFF; ++i) {
            if (in[i] < 32 || in[i] > 159) {
                ok = false;
                break;
            }
        }
        if (!ok)
            break;
        int length = 0;
        bool ended = false;
        for (int g = 0; g < got && !ended; g += 8) {
            for (int j = 0; j < 7; ++j) {
                // A pair reaching past the block's last character is not decoded.
                if (g + j + 1 >= got)
                    break;
                if (in[g + j + 1] == 0xFF) {
                    ended = true;  // the rest of the block is skipped
                    break;
                }
                unsigned a = static_cast<unsigned char>(in[g + j] - 32);
                unsigned b = static_cast<unsigned char>(in[g + j + 1] - 32);
                out[length++] = static_cast<unsigned char>((a << (j + 1)) | (b >> (6 - j)));
            }
        }
        ok = target->WriteData(out, length) == length;
        terminated = terminated || memchr(in, 0xFF, got) != nullptr;
    }
    EndGrowth(target, former);
    // Without its closing 0xFF the text was cut short.
    return ok && terminated && target->Flush();
}
