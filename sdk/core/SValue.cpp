/*
 * Implements a value that is an integer, a float, an 8-bit text or a UTF-16 text, with kind
 * telling which of the four slots counts. The Assign methods convert what they are given to the
 * present kind, whereas SetString, SetUniString and TakeString change the kind. Adding text turns
 * a number into text, and arithmetic with a float turns an integer into a float. Slots of the
 * other kinds may keep old contents, so code must go by kind before it reads one. Number texts are
 * built on the stack by FormatInt64 and FormatFloat.
 */
#include "SValue.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>

namespace {

// A string that was never set has a null buffer, which strcmp, atof and the like must not receive.
const char* TextOrEmpty(const SString& s)
{
    return s.GetBuffer() ? s.GetBuffer() : "";
}

const wchar_t* TextOrEmpty(const SUniString& s)
{
    return s.GetBuffer() ? s.GetBuffer() : L"";
}

// Truncation toward zero; values no integer holds (NaN, out of range) give
// the smallest integer, as the processor's conversion does, instead of
// undefined behaviour.
long long TruncateToInt64(double x)
{
    // The test is negated so that NaN, for which both comparisons are false, lands here as well.
    // Exactly -2^63 also takes this branch, where the result is the same.
    if (!(x > -9223372036854775808.0 && x < 9223372036854775808.0))
        return INT64_MIN;
    return static_cast<long long>(x);
}

// Whether bytes [0, length) hold a NUL, eight at a time: over a joined
// list's length this beats the run-time's memchr under Wine.
bool HoldsNul(const char* text, int length)
{
    const uint64_t kOnes = 0x0101010101010101ULL, kHighs = 0x8080808080808080ULL;
    int i = 0;
    for (; i + 8 <= length; i += 8) {
        uint64_t word;
        // Copying with memcpy allows a load from any address, as the text need not be aligned to
        // eight bytes.
        memcpy(&word, text + i, sizeof word);
        // Subtracting 1 sets the high bit of a zero byte (0x00 becomes 0xFF), and ~word drops
        // bytes whose high bit was already set: 0x81 gives 0x80, but its complement 0x7E has no
        // high bit.
        if ((word - kOnes) & ~word & kHighs)
            return true;
    }
    // Up to seven bytes remain that do not fill a word.
    for (; i < length; ++i)
        if (!text[i])
            return true;
    return false;
}

// Number texts are ASCII, so widening them is a plain copy.
void WidenAscii(const char* in, int length, wchar_t* out)
{
    // The bound includes index length, so the terminator is copied too and out needs room for
    // length + 1 characters.
    for (int i = 0; i <= length; ++i)
        out[i] = static_cast<unsigned char>(in[i]);
}

int CompareWide(const wchar_t* a, const wchar_t* b)
{
    for (;; ++a, ++b) {
        // Compared as unsigned 16-bit units, so the order follows the code units and no locale.
        unsigned x = static_cast<unsigned short>(*a), y = static_cast<unsigned short>(*b);
        if (x != y)
            return x < y ? -1 : 1;
        if (!x)
            return 0;
    }
}

// OrderIn tests against ranges within -1 to 1, while strcmp may return any size of number, so
// results are reduced to their sign.
int Sign(int n)
{
    return n < 0 ? -1 : n > 0 ? 1 : 0;
}

}  // namespace

// The buffer must hold NUMBER_TEXT_SIZE characters. _snprintf returns a negative number when the
// text does not fit and does not guarantee a terminator, so both are handled here.
int FormatInt64(char* out, long long value)
{
    int length = _snprintf(out, NUMBER_TEXT_SIZE - 1, "%I64d", value);
    if (length < 0)
        length = 0;
    out[length] = 0;
    return length;
}

// Prints six decimals and drops the trailing zeros: 2.5 goes from "2.500000" to "2.5". For 2.0 the
// trimming leaves "2.", which becomes "2.0" with keepPointZero and "2" without. Anything finer
// than six decimals is rounded away, so 0.0000001 gives "0.0" or "0".
int FormatFloat(char* out, double value, bool keepPointZero)
{
    int length = _snprintf(out, NUMBER_TEXT_SIZE - 2, "%f", value);
    if (length < 0)
        length = 0;
    out[length] = 0;
    // A text without a point, such as the empty one after a failed format, is left alone, because
    // trailing zeros there would belong to the value itself.
    if (!memchr(out, '.', length))
        return length;
    while (length > 0 && out[length - 1] == '0')
        --length;
    if (length > 0 && out[length - 1] == '.') {
        if (keepPointZero)
            out[length++] = '0';
        else
            --length;
    }
    out[length] = 0;
    return length;
}

SValue::SValue() : hidden(0), kind(INT), intValue(0), floatValue(0.0) {}

SValue::SValue(const SValue& other) : hidden(0), kind(INT), intValue(0), floatValue(0.0)
{
    Copy(other);
}

SValue& SValue::operator=(const SValue& other)
{
    return Copy(other);
}

// Returns to the state of a new value, INT 0 without texts. The length tests skip the assignment
// for texts that are already empty.
void SValue::Reset()
{
    if (name.GetLength())
        name = "";
    if (text.GetLength())
        text = "";
    if (stringValue.GetLength())
        stringValue = "";
    if (wideValue.GetLength())
        wideValue = L"";
    hidden = 0;
    kind = INT;
    intValue = 0;
    floatValue = 0.0;
}

// Takes over the kind and the one slot that counts for it; name, text and hidden stay this value's
// own.
SValue& SValue::SetTextValue(const SValue& other)
{
    if (&other == this)
        return *this;
    kind = other.kind;
    switch (kind) {
    case INT:
        intValue = other.intValue;
        break;
    case FLOAT:
        floatValue = other.floatValue;
        break;
    // A value's texts never hold a NUL (every setter reads up to one), so
    // the other's length is the length of its text.
    case STRING:
        stringValue.Set(TextOrEmpty(other.stringValue), other.stringValue.GetLength());
        break;
    case UNISTRING:
        wideValue.Set(TextOrEmpty(other.wideValue), other.wideValue.GetLength());
        break;
    }
    return *this;
}

// Copies every member, including slots the kind does not use, unlike SetTextValue.
SValue& SValue::CopyWithTexts(const SValue& other)
{
    if (&other == this)
        return *this;
    // Texts that were never set stay without a buffer: copying numbers costs
    // no allocation.
    if (other.name.GetBuffer() || name.GetBuffer())
        name = TextOrEmpty(other.name);
    // A buffer on this side alone is reason enough to assign, or the old text would survive the
    // copy.
    if (other.text.GetBuffer() || text.GetBuffer())
        text = TextOrEmpty(other.text);
    if (other.stringValue.GetBuffer() || stringValue.GetBuffer())
        stringValue = TextOrEmpty(other.stringValue);
    if (other.wideValue.GetBuffer() || wideValue.GetBuffer())
        wideValue = TextOrEmpty(other.wideValue);
    hidden = other.hidden;
    kind = other.kind;
    intValue = other.intValue;
    floatValue = other.floatValue;
    return *this;
}

// Null and the empty text both give an empty STRING, whatever the kind was before.
SValue& SValue::SetString(const char* value)
{
    kind = STRING;
    // The interpreter empties result cells this way, call after call.
    if (!value || !*value)
        stringValue.Resize(0, false);
    else
        stringValue = value;
    return *this;
}

// Hands the text over by swapping buffers, leaving this value an empty STRING. A value of another
// kind has no 8-bit buffer to give, so the target gets its text form and this value stays
// unchanged.
void SValue::MoveTextTo(SValue& to)
{
    if (&to == this)
        return;
    if (kind != STRING) {
        const SString text = GetString();
        to.SetString(TextOrEmpty(text));
        return;
    }
    to.kind = STRING;
    stringValue.SwapText(to.stringValue);
    // After the swap this slot holds the target's former text, which must not show up as this
    // value's own.
    EmptyString();
}

void SValue::MoveTextOut(SString& to)
{
    if (kind != STRING) {
        to = GetString();
        return;
    }
    // The String may hold a NUL inside its text: emptied, its old buffer
    // carries none of it into this value.
    stringValue.SwapText(to);
    EmptyString();
}

// Swaps the caller's buffer in, so from is left with the text this value held in its string slot
// before.
SValue& SValue::TakeString(SString& from)
{
    kind = STRING;
    stringValue.SwapText(from);
    const char* text = stringValue.GetBuffer();
    const int length = stringValue.GetLength();
    // Cuts at the first NUL, so that "ab", NUL, "cd" with length 5 becomes "ab" with length 2.
    // SetTextValue copies by stored length and depends on this.
    if (text && HoldsNul(text, length))
        stringValue.Resize(int(strlen(text)), true);
    return *this;
}

void SValue::EmptyString()
{
    // An empty text already has the smallest buffer, or none.
    if (stringValue.GetLength())
        stringValue.Resize(0, false);
}

SValue& SValue::SetUniString(const wchar_t* value)
{
    kind = UNISTRING;
    wideValue = value ? value : L"";
    return *this;
}

void SValue::SetName(const char* value)
{
    name = value ? value : "";
}

void SValue::SetText(const char* value)
{
    text = value ? value : "";
}

// Stores n in the present kind without changing it: a FLOAT receives the converted number, a text
// receives the digits.
void SValue::AssignIntegerOther(long long n)
{
    char digits[NUMBER_TEXT_SIZE];
    switch (kind) {
    case INT:
        intValue = n;
        break;
    case FLOAT:
        floatValue = static_cast<double>(n);
        break;
    case STRING:
        FormatInt64(digits, n);
        stringValue = digits;
        break;
    case UNISTRING:
        FormatInt64(digits, n);
        wideValue = digits;
        break;
    }
}

// Converts the text to the present kind. An INT reads the leading digits, so "12abc" stores 12 and
// "abc" stores 0.
void SValue::AssignText(const char* t)
{
    if (!t)
        t = "";
    switch (kind) {
    case INT:
        intValue = _atoi64(t);
        break;
    case FLOAT:
        floatValue = atof(t);
        break;
    case STRING:
        stringValue = t;
        break;
    case UNISTRING:
        // The 8-bit text is widened by SUniString's own assignment, which goes through the ANSI
        // code page.
        wideValue = t;
        break;
    }
}

// Reads the value as an integer and leaves the kind alone: FLOAT -2.7 gives -2, and a text gives
// its leading digits or 0.
long long SValue::IntegerOfOther() const
{
    switch (kind) {
    case INT:
        return intValue;
    case FLOAT:
        return TruncateToInt64(floatValue);
    case STRING:
        return _atoi64(TextOrEmpty(stringValue));
    case UNISTRING:
        return _wtoi64(TextOrEmpty(wideValue));
    }
    return 0;
}

double SValue::FloatOfText() const
{
    switch (kind) {
    case INT:
        // Integers beyond 2^53 may be rounded, as a double has 53 bits of precision.
        return static_cast<double>(intValue);
    case FLOAT:
        return floatValue;
    case STRING:
        return atof(TextOrEmpty(stringValue));
    case UNISTRING:
        return _wtof(TextOrEmpty(wideValue));
    }
    return 0.0;
}

// Only for INT and FLOAT: any other kind would print intValue, so callers test the kind first.
int SValue::FormatNumber(char* out, bool keepPointZero) const
{
    return kind == FLOAT ? FormatFloat(out, floatValue, keepPointZero) : FormatInt64(out, intValue);
}

// Builds either string class from any kind; Text's constructors convert between 8-bit and wide
// text where the two differ.
template <class Text>
Text SValue::TextForm(bool keepPointZero) const
{
    char digits[NUMBER_TEXT_SIZE];
    switch (kind) {
    case INT:
    case FLOAT:
        FormatNumber(digits, keepPointZero);
        return Text(digits);
    case STRING:
        return Text(TextOrEmpty(stringValue));
    case UNISTRING:
        return Text(TextOrEmpty(wideValue));
    }
    // An unknown kind reads as the empty text, made from Text's own kind of
    // empty literal.
    Text none;
    return Text(TextOrEmpty(none));
}

// The 8-bit form drops a zero fraction and the wide form keeps it, so FLOAT 2.0 reads as "2" here
// and as "2.0" from GetUniString.
SString SValue::GetString() const
{
    return TextForm<SString>(false);
}

SUniString SValue::GetUniString() const
{
    return TextForm<SUniString>(true);
}

// The higher-ranking kind of the two sides decides how both are compared: wide text, then 8-bit
// text, then float, then integer. A number beside a text is compared as text, so INT 10 sorts
// before STRING "9". FLOAT 2.0 equals STRING "2" but is greater than the wide text "2", because it
// is written "2.0" there.
int SValue::Compare(const SValue& left, const SValue& right, bool& unordered)
{
    unordered = false;
    if (left.kind == UNISTRING || right.kind == UNISTRING) {
        // Numbers are formatted on the stack; only an 8-bit text needs a
        // widened copy.
        const SValue* side[2] = {&left, &right};
        wchar_t scratch[2][NUMBER_TEXT_SIZE];
        // Declared outside the loop, like scratch, because texts keeps pointers into both until
        // CompareWide has run.
        SUniString widened[2];
        const wchar_t* texts[2];
        for (int i = 0; i < 2; ++i) {
            const SValue& v = *side[i];
            char digits[NUMBER_TEXT_SIZE];
            if (v.kind == UNISTRING) {
                texts[i] = TextOrEmpty(v.wideValue);
            } else if (v.kind == STRING) {
                widened[i] = TextOrEmpty(v.stringValue);
                texts[i] = TextOrEmpty(widened[i]);
            } else if (v.kind == INT || v.kind == FLOAT) {
                int length = v.FormatNumber(digits, true);
                WidenAscii(digits, length, scratch[i]);
                texts[i] = scratch[i];
            } else {
                texts[i] = L"";  // an unknown kind reads as the empty text
            }
        }
        return CompareWide(texts[0], texts[1]);
    }
    if (left.kind == STRING || right.kind == STRING) {
        const SValue* side[2] = {&left, &right};
        char scratch[2][NUMBER_TEXT_SIZE];
        const char* texts[2];
        for (int i = 0; i < 2; ++i) {
            const SValue& v = *side[i];
            if (v.kind == STRING) {
                texts[i] = TextOrEmpty(v.stringValue);
            } else if (v.kind == INT || v.kind == FLOAT) {
                v.FormatNumber(scratch[i], false);
                texts[i] = scratch[i];
            } else {
                texts[i] = "";
            }
        }
        // strcmp compares the bytes as unsigned values.
        return Sign(strcmp(texts[0], texts[1]));
    }
    if (left.kind == FLOAT || right.kind == FLOAT) {
        // An integer beside a float is compared as a double, so very large integers can count as
        // equal after rounding.
        double a = left.GetFloat(), b = right.GetFloat();
        // NaN has no order to anything. The returned 0 does not mean equal in that case, so
        // callers must look at unordered first.
        if (std::isnan(a) || std::isnan(b)) {
            unordered = true;
            return 0;
        }
        return a < b ? -1 : a > b ? 1 : 0;
    }
    long long a = left.GetInteger(), b = right.GetInteger();
    return a < b ? -1 : a > b ? 1 : 0;
}

// Tests the order against an inclusive range: -1 to -1 asks for less, -1 to 0 for less or equal. A
// comparison with NaN fails for every range.
bool SValue::OrderIn(const SValue& right, int lowest, int highest) const
{
    bool unordered;
    int order = Compare(*this, right, unordered);
    return !unordered && order >= lowest && order <= highest;
}

SValue& SValue::AddTextOf(const SValue& right)
{
    switch (right.kind) {
    case STRING:
        return AddText(TextOrEmpty(right.stringValue));
    case UNISTRING:
        return AddUniText(TextOrEmpty(right.wideValue));
    }
    // A numeric right side adds nothing here; only the two text kinds are handled.
    return *this;
}

// Covers FLOAT and the text kinds, where n is added or its digits appended; an INT passes through
// unchanged.
SValue& SValue::AddIntegerOther(long long n)
{
    char digits[NUMBER_TEXT_SIZE];
    switch (kind) {
    case FLOAT:
        floatValue += static_cast<double>(n);
        break;
    case STRING:
        FormatInt64(digits, n);
        stringValue += digits;
        break;
    case UNISTRING:
        FormatInt64(digits, n);
        wideValue += SUniString(digits);
        break;
    }
    return *this;
}

// Appends to texts only, and keeps the two spellings of GetString and GetUniString: 2.0 adds "2"
// to an 8-bit text and "2.0" to a wide one.
void SValue::AddFloatText(double x)
{
    char digits[NUMBER_TEXT_SIZE];
    switch (kind) {
    case STRING:
        FormatFloat(digits, x, false);
        stringValue += digits;
        break;
    case UNISTRING:
        FormatFloat(digits, x, true);
        wideValue += SUniString(digits);
        break;
    }
}

SValue& SValue::AddText(const char* t)
{
    if (!t)
        t = "";
    char digits[NUMBER_TEXT_SIZE];
    switch (kind) {
    case INT:
    case FLOAT:
        // The number must be formatted before kind changes, as FormatNumber picks the slot by
        // kind. INT 5 with "a" added becomes STRING "5a".
        FormatNumber(digits, false);
        kind = STRING;
        stringValue = SString(digits) + t;
        break;
    case STRING:
        stringValue += t;
        break;
    case UNISTRING:
        wideValue += SUniString(t);
        break;
    }
    return *this;
}

// The result is wide whatever the left side was: numbers and 8-bit texts are converted first, then
// w is appended.
SValue& SValue::AddUniText(const wchar_t* w)
{
    if (!w)
        w = L"";
    char digits[NUMBER_TEXT_SIZE];
    switch (kind) {
    case INT:
    case FLOAT:
        FormatNumber(digits, true);
        kind = UNISTRING;
        wideValue = SUniString(digits) + w;
        break;
    case STRING:
        kind = UNISTRING;
        wideValue = SUniString(TextOrEmpty(stringValue)) + w;
        break;
    case UNISTRING:
        wideValue += w;
        break;
    }
    return *this;
}

// Integer arithmetic on an INT. A FLOAT passes n on to ApplyFloat as a double, and texts are left
// unchanged.
void SValue::ApplyInt(Arith op, long long n)
{
    if (kind == FLOAT) {
        ApplyFloat(op, static_cast<double>(n));
        return;
    }
    if (kind != INT)
        return;
    switch (op) {
    case SUBTRACT:
        intValue = WrapSubtract(intValue, n);
        break;
    case MULTIPLY:
        intValue = WrapMultiply(intValue, n);
        break;
    case REMAINDER:
        // A zero divisor leaves the value as it is.
        if (n != 0)
            intValue = WrapRemainder(intValue, n);
        break;
    }
}

void SValue::ApplyFloat(Arith op, double x)
{
    // An INT becomes a FLOAT before the operation and stays one: 7 minus 0.5 gives FLOAT 6.5.
    if (kind == INT) {
        kind = FLOAT;
        floatValue = static_cast<double>(intValue);
    }
    if (kind != FLOAT)
        return;
    switch (op) {
    case SUBTRACT:
        floatValue -= x;
        break;
    case MULTIPLY:
        floatValue *= x;
        break;
    case REMAINDER:
        // The result takes the sign of the left side, so -7.5 with 2 gives -1.5. A zero divisor
        // yields NaN here, while ApplyInt leaves an INT as it was.
        floatValue = fmod(floatValue, x);
        break;
    }
}

SValue& SValue::ApplyValue(Arith op, const SValue& right)
{
    // Texts take no part in this arithmetic, even when they look like numbers.
    if (!IsNumeric() || !right.IsNumeric())
        return *this;
    if (right.kind == INT)
        ApplyInt(op, right.intValue);
    else
        ApplyFloat(op, right.floatValue);
    return *this;
}

SValue& SValue::SubtractFloat(double x)
{
    if (IsNumeric())
        ApplyFloat(SUBTRACT, x);
    return *this;
}

SValue& SValue::MultFloat(double x)
{
    if (IsNumeric())
        ApplyFloat(MULTIPLY, x);
    return *this;
}

SValue& SValue::Mod(const SValue& right)
{
    return ApplyValue(REMAINDER, right);
}

// Gives INT 1 for a zero or empty value and INT 0 otherwise. The text "0" is not empty and so
// gives 0, and NaN, which is not equal to 0.0, does too.
void SValue::NotOther()
{
    bool empty;
    switch (kind) {
    case INT:
        empty = intValue == 0;
        break;
    case FLOAT:
        empty = floatValue == 0.0;
        break;
    case STRING:
        empty = stringValue.GetLength() == 0;
        break;
    case UNISTRING:
        empty = wideValue.GetLength() == 0;
        break;
    default:
        empty = true;
        break;
    }
    kind = INT;
    intValue = empty ? 1 : 0;
}

// Works on the low 32 bits and stores the result without a sign: 5 becomes 4294967290, not -6.
SValue& SValue::BitNot()
{
    // Read before kind changes, since the conversion depends on the present kind.
    uint32_t low = static_cast<uint32_t>(GetInteger());
    kind = INT;
    intValue = static_cast<long long>(static_cast<uint32_t>(~low));
    return *this;
}

// Negates a text that reads as a number and hands the result on as a number: "12" goes to SetInt
// as -12, "1.5" to SetFloat as -1.5. Other texts and numeric kinds are left unchanged.
void SValue::NegateText()
{
    bool isNumber = false, isFloat = false;
    double asFloat = 0.0;
    long long asInt = 0;
    switch (kind) {
    case STRING:
        isNumber = stringValue.IsNumber();
        isFloat = isNumber && stringValue.IsFloatNumber();
        asFloat = isFloat ? stringValue.ToFloat() : 0.0;
        asInt = isNumber && !isFloat ? stringValue.ToInt64() : 0;
        break;
    case UNISTRING:
        isNumber = wideValue.IsNumber();
        isFloat = isNumber && wideValue.IsFloatNumber();
        asFloat = isFloat ? wideValue.ToFloat() : 0.0;
        asInt = isNumber && !isFloat ? wideValue.ToInt64() : 0;
        break;
    default:
        return;
    }
    // The integer is negated in unsigned arithmetic, because negating the smallest 64-bit integer
    // would overflow a signed one; here it wraps to itself.
    if (isFloat)
        SetFloat(-asFloat);
    else if (isNumber)
        SetInt(static_cast<long long>(0ULL - static_cast<unsigned long long>(asInt)));
}
