// SString conversions: numbers and their texts, the SDK's Base64 and 7-bit
// forms, URL/HTML/hex escapes, Windows-1252 <-> UTF-8, accents, quotes and
// name tests.
#include "SString.h"
#include "SStringStore.h"

#include <cstdlib>
#include <cstring>

#include "CharClass.h"
#include "NameRules.h"
#include "RegionalSettings.h"
#include "TextAlgorithms.h"
#include "TextRules.h"

using namespace charclass;

namespace {

const char kHexDigits[] = "0123456789ABCDEF";

// Inserts the thousands separator into the integer digits that end at
// digitsEnd, every three digits from the right, never right behind a '-'.
void GroupThousands(SString& text, int digitsEnd, char separator)
{
    // A separator of 0 stands for no grouping.
    if (separator == 0) return;
    int first = text.GetAt(0) == '-' ? 1 : 0;
    // Working from the right keeps the positions still to come valid, since an insertion only
    // moves the text behind it. "-1234567" gets separators at 5 and then 2, giving "-1,234,567";
    // "-123456" stops at 1, directly behind the sign.
    for (int at = digitsEnd - 3; at > first; at -= 3) text.InsertChar(separator, at, 1);
}

}  // namespace

// ---------------------------------------------------------------------------
// Numbers and number texts

long long SString::ToInt64() const
{
    // A null text counts as 0. _atoi64 reads the leading number and stops at the first character
    // that cannot belong to it, so "12ab" gives 12.
    return m_text ? _atoi64(m_text) : 0;
}

double SString::ToFloat() const
{
    return m_text ? atof(m_text) : 0.0;
}

// Formats with the six decimals of "%f" and then strips zeros from the right: 2.5 goes from
// "2.500000" to "2.5". For 3.0 the strip stops at "3.", which becomes "3.0" with keepPointZero and
// "3" without.
SString& SString::SetFloatValue(bool keepPointZero, double value)
{
    Format("%f", value);
    // Without a point there are no decimals to strip, and stripping would eat zeros of the integer
    // part. The texts for infinity and NaN also leave here.
    if (FindChar('.') < 0) return *this;
    int length = m_length;
    while (length > 0 && m_text[length - 1] == '0') --length;
    if (length > 0 && m_text[length - 1] == '.') {
        if (keepPointZero) {
            ++length;  // keep one zero behind the point
        } else {
            --length;
        }
    }
    // The zero kept by ++length is still in the buffer, so setting the length is enough to bring
    // it back.
    Resize(length, true);
    return *this;
}

SString IntToString(int value)
{
    SString text;
    text.Format("%d", value);
    return text;
}

SString Int64ToString(long long value)
{
    SString text;
    // %I64d is the Microsoft runtime's format for a 64-bit integer.
    text.Format("%I64d", value);
    return text;
}

SString FloatToString(double value)
{
    SString text;
    text.SetFloatValue(false, value);
    return text;
}

SString& SString::SetIntValueLocale(int value)
{
    Format("%d", value);
    GroupThousands(*this, m_length, GetRegionalSettings().thousandsSeparator);
    return *this;
}

// Formats with the regional number of decimals, swaps the point for the regional separator and
// groups the integer digits only. The swap comes first because grouping moves the point away from
// the index found for it.
SString& SString::SetFloatValueLocale(double value)
{
    const RegionalSettings& region = GetRegionalSettings();
    // A negative precision would make printf fall back to six decimals, so it is raised to 0.
    int decimals = region.decimalCount < 0 ? 0 : region.decimalCount;
    Format("%.*f", decimals, value);
    int point = FindChar('.');
    if (point >= 0) m_text[point] = region.decimalSeparator;
    // With 0 decimals there is no point, and the integer digits run to the end of the text.
    GroupThousands(*this, point >= 0 ? point : m_length, region.thousandsSeparator);
    return *this;
}

bool SString::IsNumber() const
{
    return textrules::IsNumber(m_text, m_length);
}

bool SString::IsIntNumber() const
{
    return IsNumber() && FindChar('.') < 0;
}

bool SString::IsFloatNumber() const
{
    return IsNumber() && FindChar('.') >= 0;
}

// Replaces the text with the hexadecimal digits of value and puts the prefix, if there is one, in
// front. The buffer holds 16 digits, as many as a 64-bit value can fill.
SString& SString::SetHexValue(int digits, unsigned long long value, const char* prefix)
{
    char text[16];
    // The digits are in the buffer before Set runs, because arguments are evaluated before the
    // call. The count returned becomes the length, so the buffer needs no closing zero.
    Set(text, textrules::WriteHexDigits(value, digits, text));
    if (prefix && *prefix) Insert(prefix, 0, 1);
    return *this;
}

unsigned long long SString::GetHexValue() const
{
    return textrules::GetHexValue(m_text, m_length);
}

bool SString::IsHexNumber(const char* prefix, bool caseSensitive) const
{
    return textrules::IsHexNumber(m_text, m_length, prefix, caseSensitive);
}

SString& SString::SetBinValue(unsigned int value)
{
    // One character for each bit of a 32-bit value.
    char digits[32];
    Set(digits, textrules::WriteBinDigits(value, digits));
    return *this;
}

unsigned int SString::GetBinValue() const
{
    return textrules::GetBinValue(m_text, m_length);
}

namespace {

struct RomanDigit {
    char numeral;
    int value;
};

const RomanDigit kRomanDigits[] = {
    {'I', 1}, {'V', 5}, {'X', 10}, {'L', 50}, {'C', 100}, {'D', 500}, {'M', 1000},
};

// The standard forms of 1-9 in units of one decimal place, built from that
// place's one, five and ten numerals.
const char* const kRomanPatterns[] = {"", "a", "aa", "aaa", "ab", "b", "ba", "baa", "baaa", "ac"};

// Answers the value of a numeral in either case, and 0 for a character that is no numeral;
// GetRomanValue uses that 0 as its validity test.
int RomanValue(char c)
{
    char upper = ToUpper(c);
    for (const RomanDigit& d : kRomanDigits)
        if (d.numeral == upper) return d.value;
    return 0;
}

}  // namespace

// Writes one M per thousand, then the hundreds, tens and units through kRomanPatterns. For 1994
// that is M, then digit 9 as "ac" (CM), 9 again (XC) and 4 as "ab" (IV): MCMXCIV. Zero and
// negative values give an empty text. There is no upper limit: 4000 becomes MMMM.
SString& SString::SetRomanValue(int value)
{
    Resize(0, false);
    if (value <= 0) return *this;
    InsertChar('M', -1, value / 1000);
    // The columns are the one, five and ten numerals of a place, so the pattern letters 'a', 'b'
    // and 'c' index them directly.
    static const char places[3][3] = {{'C', 'D', 'M'}, {'X', 'L', 'C'}, {'I', 'V', 'X'}};
    int divisors[3] = {100, 10, 1};
    for (int p = 0; p < 3; ++p) {
        int digit = value / divisors[p] % 10;
        for (const char* q = kRomanPatterns[digit]; *q; ++q) *this += places[p][*q - 'a'];
    }
    return *this;
}

// Adds the numerals from right to left and subtracts one that is smaller than its right neighbour:
// XIV is 5 - 1 + 10 = 14. A character that is no numeral makes the result 0. The order of the
// numerals is not checked, so IIX is read as 10 - 1 + 1 = 10.
int SString::GetRomanValue() const
{
    if (m_length == 0) return 0;
    for (int i = 0; i < m_length; ++i)
        if (RomanValue(m_text[i]) == 0) return 0;
    int total = RomanValue(m_text[m_length - 1]);
    for (int i = m_length - 2; i >= 0; --i) {
        int v = RomanValue(m_text[i]);
        total += v < RomanValue(m_text[i + 1]) ? -v : v;
    }
    return total;
}

int SString::GetValueType(char quote) const
{
    return textrules::GetValueType(m_text, m_length, quote);
}

bool SString::IsIP() const
{
    int parts = 0;
    int i = 0;
    while (parts < 4) {
        int digits = 0;
        int value = 0;
        while (i < m_length && IsDigit(m_text[i])) {
            value = value * 10 + (m_text[i] - '0');
            ++digits;
            ++i;
        }
        if (digits < 1 || digits > 3 || value > 255) return false;
        ++parts;
        if (parts == 4) break;
        if (i >= m_length || m_text[i] != '.') return false;
        ++i;
    }
    // Anything left behind the fourth part makes the text invalid.
    return i == m_length;
}

// ---------------------------------------------------------------------------
// Base64 (the SDK's form: no '=' groups, then exactly one '=')

namespace {

const char kBase64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Inverse of kBase64Alphabet: the two must keep the same order, capitals from 0, small letters
// from 26, digits from 52. -1 marks a character outside the alphabet.
int Base64Value(char c)
{
    if (IsUpper(c)) return c - 'A';
    if (IsLower(c)) return c - 'a' + 26;
    if (IsDigit(c)) return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

}  // namespace

// Collects bytes in a bit buffer and takes 6 bits at a time from its upper end. "A" (0x41) gives
// 16, leaves two bits that are filled up with zeros to 16 again, and so becomes "QQ=".
SString& SString::ToBase64()
{
    if (m_length == 0) return *this;
    SString out;
    // Room for 4 characters per 3 bytes, rounded up, plus the closing '='. The 4LL makes the
    // product 64 bits wide, so a long text reaches the length check without overflowing.
    out.Resize(textrules::CheckedTextLength((m_length * 4LL + 2) / 3 + 1), false);
    int o = 0;
    unsigned bits = 0;
    int bitCount = 0;
    for (int i = 0; i < m_length; ++i) {
        // Bits already used are not cleared; they drop off the top or are masked out by & 63.
        bits = (bits << 8) | Code(m_text[i]);
        bitCount += 8;
        while (bitCount >= 6) {
            bitCount -= 6;
            out.m_text[o++] = kBase64Alphabet[(bits >> bitCount) & 63];
        }
    }
    if (bitCount > 0) out.m_text[o++] = kBase64Alphabet[(bits << (6 - bitCount)) & 63];
    out.m_text[o++] = '=';
    out.Resize(o, true);
    *this = static_cast<SString&&>(out);
    return *this;
}

// Decodes in place, 6 bits per character. Bits left at the end that make no whole byte are
// dropped: "QQ=" holds 12 bits and gives one byte, 0x41. The result is cut at the first zero byte,
// so binary data containing zeros does not come back whole.
SString& SString::FromBase64()
{
    if (m_length == 0) return *this;
    // Decoding writes behind the read position: 4 characters give 3 bytes.
    int o = 0;
    unsigned bits = 0;
    int bitCount = 0;
    // The last character is taken for the closing '=' and is not decoded, whatever it is.
    for (int i = 0; i < m_length - 1; ++i) {
        int v = Base64Value(m_text[i]);
        if (v < 0) continue;  // not of the alphabet: skipped
        bits = (bits << 6) | unsigned(v);
        bitCount += 6;
        if (bitCount >= 8) {
            bitCount -= 8;
            m_text[o++] = char((bits >> bitCount) & 0xFF);
        }
    }
    int length = 0;
    while (length < o && m_text[length] != 0) ++length;
    Resize(length, true);
    return *this;
}

// ---------------------------------------------------------------------------
// The SDK 7-bit form: 7 bytes become 8 characters of 32-159, 0xFF bytes close
// the last group.

SString& SString::ToBase128()
{
    if (m_length == 0) return *this;
    int groups = (m_length + 6) / 7;
    SString out;
    // Full groups take 8 characters. The last one takes 9 with its 0xFF bytes, however many bytes
    // it holds, hence the + 1.
    out.Resize(textrules::CheckedTextLength(groups * 8LL + 1), false);
    int o = 0;
    for (int g = 0; g < groups; ++g) {
        int first = g * 7;
        int k = m_length - first < 7 ? m_length - first : 7;
        unsigned long long bits = 0;
        for (int b = 0; b < k; ++b) bits = (bits << 8) | Code(m_text[first + b]);
        int totalBits = 8 * k;
        // k bytes need k + 1 values: 8k bits fit into 7(k + 1) as long as k is at most 7. At 7
        // both are 56 and the shift below is 0.
        int values = k == 7 ? 8 : k + 1;
        bits <<= (values * 7 - totalBits);  // zero bits fill the last value
        for (int v = values - 1; v >= 0; --v) out.m_text[o++] = char(((bits >> (7 * v)) & 0x7F) + 32);
        if (g == groups - 1) {
            // A short group has k + 1 values and 8 - k closing bytes, always 9 together;
            // FromBase128 relies on this for its length test.
            int pad = k == 7 ? 1 : 8 - k;
            for (int p = 0; p < pad; ++p) out.m_text[o++] = char(0xFF);
        }
    }
    out.Resize(o, true);
    *this = static_cast<SString&&>(out);
    return *this;
}

SString& SString::FromBase128()
{
    if (m_length == 0) return *this;
    // ToBase128 writes 8 characters per group plus one, so any other length cannot be its output
    // and empties the text.
    if (m_length < 9 || (m_length - 1) % 8 != 0) {
        Resize(0, false);
        return *this;
    }
    int groups = (m_length - 1) / 8;
    int o = 0;
    for (int g = 0; g < groups; ++g) {
        const char* c = m_text + g * 8;
        // Byte j is spread over the values j and j + 1: the low bits of the first and the high
        // bits of the second. For 64 and 96, the values 32 and 64 give 32 << 1 | 64 >> 6 = 65.
        for (int j = 0; j < 7; ++j) {
            // 0xFF lies above the highest value character, 159, so it can only be a closing byte.
            // Value j then holds nothing but fill bits.
            if (Code(c[j + 1]) == 0xFF) break;
            unsigned hi = (Code(c[j]) - 32) & 0xFF;
            unsigned lo = (Code(c[j + 1]) - 32) & 0xFF;
            // Writing behind the read position: byte o never passes g * 8 + j.
            m_text[o++] = char(((hi << (j + 1)) | (lo >> (6 - j))) & 0xFF);
        }
    }
    int length = 0;
    while (length < o && m_text[length] != 0) ++length;
    Resize(length, true);
    return *this;
}

// ---------------------------------------------------------------------------
// URL, HTML and hex escapes

namespace {

// Writes c as its escape: the prefix and two upper-case hexadecimal digits.
void WriteEscape(char* out, char prefix, char c)
{
    out[0] = prefix;
    out[1] = kHexDigits[Code(c) >> 4];
    out[2] = kHexDigits[Code(c) & 15];
}

// The byte of the two hexadecimal digits at p, -1 when either is not one.
int EscapedByte(const char* p)
{
    int hi = HexDigitValue(p[0]);
    int lo = HexDigitValue(p[1]);
    return hi >= 0 && lo >= 0 ? hi * 16 + lo : -1;
}

}  // namespace

// Keeps alphanumeric characters, '-' and '_' and escapes every other byte, '.' and '/' included,
// so it suits a single URL component rather than a whole address.
SString& SString::ToUrl(bool spaceAsPlus)
{
    if (m_length == 0) return *this;
    SString out;
    // The worst case, in which every byte becomes an escape of three characters.
    out.Resize(textrules::CheckedTextLength(m_length * 3LL), false);
    int o = 0;
    for (int i = 0; i < m_length; ++i) {
        char c = m_text[i];
        if (IsAlnum(c) || c == '-' || c == '_') {
            out.m_text[o++] = c;
        } else if (c == ' ' && spaceAsPlus) {
            out.m_text[o++] = '+';
        } else {
            WriteEscape(out.m_text + o, '%', c);
            o += 3;
        }
    }
    out.Resize(o, true);
    *this = static_cast<SString&&>(out);
    return *this;
}

// Decodes in place, since an escape only shrinks. A '%' without two hexadecimal digits behind it
// stays as text if at least two characters follow; with fewer, the '%' and the rest are dropped:
// "ab%4" gives "ab".
SString& SString::FromUrl(bool plusAsSpace)
{
    int o = 0;
    for (int i = 0; i < m_length; ++i) {
        char c = m_text[i];
        if (c == '%') {
            if (i >= m_length - 2) break;  // a cut escape ends the text
            int byte = EscapedByte(m_text + i + 1);
            if (byte >= 0) {
                m_text[o++] = char(byte);
                i += 2;
                // Skips the '+' test, so an escaped plus, "%2B", stays a plus even with
                // plusAsSpace.
                continue;
            }
        } else if (c == '+' && plusAsSpace) {
            c = ' ';
        }
        m_text[o++] = c;
    }
    if (o != m_length) Resize(o, true);
    return *this;
}

SString& SString::ToHtml(bool quotes, bool singleQuotes)
{
    // The ampersand goes first; later it would also hit the ampersands of the entities written
    // below and turn "&lt;" into "&amp;lt;".
    Replace("&", "&amp;");
    Replace("<", "&lt;");
    Replace(">", "&gt;");
    if (quotes) Replace("\"", "&quot;");
    if (singleQuotes) Replace("'", "&#039;");
    return *this;
}

SString& SString::FromHtml(bool quotes, bool singleQuotes)
{
    if (quotes) Replace("&quot;", "\"", 0, -1, false);
    if (singleQuotes) Replace("&#039;", "'", 0, -1, false);
    Replace("&lt;", "<", 0, -1, false);
    Replace("&gt;", ">", 0, -1, false);
    // The ampersand goes last, so that "&amp;lt;" ends as the text "&lt;" and is not decoded a
    // second time to "<".
    Replace("&amp;", "&", 0, -1, false);
    return *this;
}

// Unlike ToHtml, also writes the bytes from 160 up as numeric entities: 233 becomes "&#233;". One
// pass over the source means no entity is escaped again. Bytes 128 to 159 are copied as they are.
SString& SString::ToHtmlEntities(bool quotes, bool singleQuotes)
{
    if (m_length == 0) return *this;
    SString out;
    out.Resize(0, false);
    for (int i = 0; i < m_length; ++i) {
        char c = m_text[i];
        unsigned code = Code(c);
        if (c == '&') {
            out += "&amp;";
        } else if (c == '<') {
            out += "&lt;";
        } else if (c == '>') {
            out += "&gt;";
        } else if (c == '"' && quotes) {
            out += "&quot;";
        } else if (c == '\'' && singleQuotes) {
            out += "&#039;";
        } else if (code >= 160) {
            // The code lies between 160 and 255, so it has exactly three digits and the array has
            // room for the closing zero.
            char entity[8] = {'&', '#', char('0' + code / 100), char('0' + code / 10 % 10), char('0' + code % 10), ';', 0};
            out += entity;
        } else {
            out += c;
        }
    }
    *this = static_cast<SString&&>(out);
    return *this;
}

SString& SString::ToBR()
{
    // Only CR LF pairs are converted; a lone CR or LF stays.
    Replace("\r\n", "<br>");
    return *this;
}

SString& SString::FromBR()
{
    Replace("<br>", "\r\n", 0, -1, false);
    return *this;
}

// Escapes every byte, letters and digits too, so the result is exactly three times as long and
// needs no final Resize.
SString& SString::ToHexString(char prefix)
{
    if (m_length == 0) return *this;
    SString out;
    out.Resize(textrules::CheckedTextLength(m_length * 3LL), false);
    for (int i = 0; i < m_length; ++i) WriteEscape(out.m_text + i * 3, prefix, m_text[i]);
    *this = static_cast<SString&&>(out);
    return *this;
}

// Decodes in place. A prefix without two hexadecimal digits behind it is ordinary text, also at
// the end, where FromUrl would cut: with '%', "%41%" gives "A%".
SString& SString::FromHexString(char prefix)
{
    int o = 0;
    for (int i = 0; i < m_length; ++i) {
        if (m_text[i] == prefix && i + 2 < m_length) {
            int byte = EscapedByte(m_text + i + 1);
            if (byte >= 0) {
                m_text[o++] = char(byte);
                i += 2;
                continue;
            }
        }
        m_text[o++] = m_text[i];
    }
    if (o != m_length) Resize(o, true);
    return *this;
}

// ---------------------------------------------------------------------------
// Windows-1252 <-> UTF-8

namespace {

// Code points of the Windows-1252 bytes 0x80-0x9F; 0 where the code page
// defines no character. 0xA0-0xFF are the same code points.
const unsigned short kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// Answers 0 for a byte the code page leaves undefined, but also for the zero byte itself; ToUtf8
// tells them apart by looking at the byte.
unsigned CodePointOf1252(unsigned char b)
{
    if (b < 0x80 || b >= 0xA0) return b;
    return kCp1252High[b - 0x80];
}

// The Windows-1252 byte of a code point, -1 when the code page has none.
int ByteOf1252(unsigned codePoint)
{
    // These code points equal their bytes. 0x80 to 0x9F are left out: as bytes they mean the
    // characters of the table.
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF)) return int(codePoint);
    for (int i = 0; i < 32; ++i)
        if (kCp1252High[i] != 0 && kCp1252High[i] == codePoint) return 0x80 + i;
    return -1;
}

bool IsContinuation(char c) { return (Code(c) & 0xC0) == 0x80; }

}  // namespace

SString& SString::ToUtf8()
{
    if (m_length == 0) return *this;
    SString out;
    // Three bytes per character are enough, because every code point in the table lies below
    // 0x10000.
    out.Resize(textrules::CheckedTextLength(m_length * 3LL), false);
    int o = 0;
    for (int i = 0; i < m_length; ++i) {
        unsigned cp = CodePointOf1252(static_cast<unsigned char>(m_text[i]));
        if (cp == 0 && m_text[i] != 0) continue;  // byte without a character: dropped
        if (cp < 0x80) {
            out.m_text[o++] = char(cp);
        } else if (cp < 0x800) {
            out.m_text[o++] = char(0xC0 | (cp >> 6));
            out.m_text[o++] = char(0x80 | (cp & 0x3F));
        } else {
            // Code point 0x20AC, from byte 0x80, is written here as E2 82 AC.
            out.m_text[o++] = char(0xE0 | (cp >> 12));
            out.m_text[o++] = char(0x80 | ((cp >> 6) & 0x3F));
            out.m_text[o++] = char(0x80 | (cp & 0x3F));
        }
    }
    out.Resize(o, true);
    *this = static_cast<SString&&>(out);
    return *this;
}

// Decodes in place, as a sequence of two to four bytes gives at most one. Characters that
// Windows-1252 lacks are dropped without a substitute, so the result can be shorter than the
// number of characters.
SString& SString::FromUtf8()
{
    int o = 0;
    for (int i = 0; i < m_length;) {
        unsigned char lead = static_cast<unsigned char>(m_text[i]);
        if (lead < 0x80) {
            m_text[o++] = char(lead);
            ++i;
            continue;
        }
        // The number of continuation bytes the lead byte announces, -1 for a byte that cannot
        // lead.
        int extra = (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2 : (lead & 0xF8) == 0xF0 ? 3 : -1;
        bool complete = extra > 0;
        for (int k = 1; complete && k <= extra; ++k)
            if (i + k >= m_length || !IsContinuation(m_text[i + k])) complete = false;
        if (!complete) {
            ++i;  // a stray or cut byte is dropped alone
            continue;
        }
        // Keeps the payload bits of the lead byte: five, four or three for 1, 2 or 3 further
        // bytes.
        unsigned cp = lead & (0x7F >> (extra + 1));
        for (int k = 1; k <= extra; ++k) cp = (cp << 6) | (Code(m_text[i + k]) & 0x3F);
        // Moves on before the tests below, so a rejected sequence is skipped whole.
        i += extra + 1;
        static const unsigned kShortest[4] = {0, 0x80, 0x800, 0x10000};
        if (cp < kShortest[extra]) continue;  // an over-long form names no character
        int b = ByteOf1252(cp);
        if (b >= 0) m_text[o++] = char(b);
    }
    if (o != m_length) Resize(o, true);
    return *this;
}

// ---------------------------------------------------------------------------
// Accents

namespace {

// A range of Windows-1252 bytes, both ends included, that share one plain letter; upper selects
// the switch of RemoveAccents that applies to it.
struct AccentRange {
    unsigned char first;
    unsigned char last;
    char plain;
    bool upper;
};

// Bytes in no range, such as 0xC6 or 0xD8, stay as they are. The ranges do not overlap, so the
// first hit decides.
const AccentRange kAccents[] = {
    {0xC0, 0xC5, 'A', true}, {0xC7, 0xC7, 'C', true}, {0xC8, 0xCB, 'E', true}, {0xCC, 0xCF, 'I', true},
    {0xD1, 0xD1, 'N', true}, {0xD2, 0xD6, 'O', true}, {0xD9, 0xDC, 'U', true}, {0xDD, 0xDD, 'Y', true},
    {0xE0, 0xE5, 'a', false}, {0xE7, 0xE7, 'c', false}, {0xE8, 0xEB, 'e', false}, {0xEC, 0xEF, 'i', false},
    {0xF1, 0xF1, 'n', false}, {0xF2, 0xF6, 'o', false}, {0xF9, 0xFC, 'u', false}, {0xFD, 0xFD, 'y', false},
    {0xFF, 0xFF, 'y', false},
};

}  // namespace

SString& SString::RemoveAccents(bool upper, bool lower)
{
    for (int i = 0; i < m_length; ++i) {
        unsigned char b = static_cast<unsigned char>(m_text[i]);
        for (const AccentRange& r : kAccents) {
            if (b < r.first || b > r.last) continue;
            if (r.upper ? upper : lower) m_text[i] = r.plain;
            break;
        }
    }
    return *this;
}

// ---------------------------------------------------------------------------
// Unscramble

SString SString::ScrambleKey()
{
    // Built in code rather than stored as one literal.
    SString key;
    key.Resize(8, false);
    for (int i = 0; i < 8; ++i) key.m_text[i] = char('A' + (i * 11 + 7) % 26);
    return key;
}

// Reads the text as pairs of hexadecimal digits and subtracts the key bytes from them in turn,
// starting over after eight. A difference below zero wraps modulo 256. The result is written in
// place, since byte i never lies behind its pair at 2 * i; an odd last character is dropped.
SString& SString::Unscramble()
{
    SString key = ScrambleKey();
    int length = m_length / 2;
    for (int i = 0; i < length; ++i) {
        unsigned value = unsigned(textrules::GetHexValue(m_text + 2 * i, 2));
        m_text[i] = char((value - Code(key.m_text[i % 8])) & 0xFF);
    }
    Resize(length, true);
    return *this;
}

// ---------------------------------------------------------------------------
// Quotes and names

bool SString::HasQuotes(char ch) const
{
    return textrules::HasQuotes(m_text, m_length, ch);
}

bool SString::AddQuotes(char ch)
{
    return SStringStore(*this)->AddQuotes(ch);
}

bool SString::RemoveQuotes(char ch)
{
    return SStringStore(*this)->RemoveQuotes(ch);
}

// Works on a copy, so this text keeps its quotes.
SString SString::GetWithoutQuotes(char ch) const
{
    SString copy(*this);
    copy.RemoveQuotes(ch);
    return copy;
}

bool SString::IsVariableName() const
{
    return IsIdentifier(m_text);
}

// Only lower-case letters rule a name out; digits and underscores do not, so "MAX_2" passes and
// "Max_2" fails.
bool SString::IsUpperVariableName() const
{
    if (!IsVariableName()) return false;
    for (int i = 0; i < m_length; ++i)
        if (IsLower(m_text[i])) return false;
    return true;
}

bool SString::IsLowerVariableName() const
{
    if (!IsVariableName()) return false;
    for (int i = 0; i < m_length; ++i)
        if (IsUpper(m_text[i])) return false;
    return true;
}

bool SString::IsFileName() const
{
    return IsValidFileName(m_text);
}
