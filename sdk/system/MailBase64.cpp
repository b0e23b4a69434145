/*
 * Converts between bytes and Base64 text, three bytes to four characters at a time. Both
 * directions gather a group in one 24-bit value, first byte or digit on top, and then cut it into
 * pieces of the other size.
 */
#include "MailBase64.h"

namespace mailbase64 {

namespace {

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int ValueOf(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    // "=" also ends up here, so Decode has to test for it before it treats -1 as an error.
    return -1;
}

bool IsSpace(char c)
{
    return c == '\r' || c == '\n' || c == ' ' || c == '\t';
}

}  // namespace

std::string Encode(const void* bytes, size_t length)
{
    const unsigned char* in = static_cast<const unsigned char*>(bytes);
    std::string out;
    out.reserve((length + 2) / 3 * 4);
    for (size_t at = 0; at < length; at += 3) {
        // A missing second or third byte counts as zero bits and its character becomes "=".
        // Example: the single byte 0x4D gives 0x4D0000, whose top digits are 19 and 16, so the
        // result is "TQ==".
        unsigned value = static_cast<unsigned>(in[at]) << 16;
        size_t left = length - at;
        if (left > 1)
            value |= static_cast<unsigned>(in[at + 1]) << 8;
        if (left > 2)
            value |= in[at + 2];
        out += kAlphabet[(value >> 18) & 63];
        out += kAlphabet[(value >> 12) & 63];
        out += left > 1 ? kAlphabet[(value >> 6) & 63] : '=';
        out += left > 2 ? kAlphabet[value & 63] : '=';
    }
    return out;
}

std::string EncodeLines(const void* bytes, size_t length, size_t lineLength)
{
    std::string plain = Encode(bytes, length);
    // Zero means one single line. For empty input the length becomes 1, because the reserve below
    // divides by it.
    if (lineLength == 0)
        lineLength = plain.size() ? plain.size() : 1;
    std::string out;
    out.reserve(plain.size() + plain.size() / lineLength * 2 + 6);
    for (size_t at = 0; at < plain.size(); at += lineLength) {
        out.append(plain, at, lineLength);
        out += "\r\n";
    }
    out += "\r\n";
    return out;
}

bool Decode(const char* text, size_t length, std::string* bytes)
{
    if (!bytes || (!text && length))
        return false;
    bytes->clear();
    unsigned value = 0;
    int count = 0;
    int padding = 0;
    for (size_t at = 0; at < length; at++) {
        char c = text[at];
        if (IsSpace(c))
            continue;
        int digit = ValueOf(c);
        if (c == '=') {
            padding++;
            // Padding fills the group with zero bits, so the shifts below hold for short groups
            // too; "TQ==" has padding 2 and yields one byte.
            digit = 0;
        } else if (digit < 0 || padding > 0) {
            return false;
        }
        value = (value << 6) | static_cast<unsigned>(digit);
        if (++count < 4)
            continue;
        if (padding > 2)
            return false;
        bytes->push_back(static_cast<char>(value >> 16));
        if (padding < 2)
            bytes->push_back(static_cast<char>(value >> 8));
        if (padding < 1)
            bytes->push_back(static_cast<char>(value));
        value = 0;
        count = 0;
        // With padding at 3, a further digit fails at once, and a further "=" fails either when
        // its group is full or through the final count.
        if (padding)
            padding = 3;  // nothing may follow a padded group
    }
    // A group left incomplete is an error. Bytes decoded before a failure stay in the output, so
    // callers must go by the result.
    return count == 0;
}

}  // namespace mailbase64
