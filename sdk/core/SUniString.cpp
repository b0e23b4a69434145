/*
 * Implements the UTF-16 string as a thin layer over shared text code. Methods that change the size
 * or contents of the text mostly build a short-lived Store over m_text, m_length and m_capacity,
 * which works on those members directly, while queries pass the buffer and length to textalgo or
 * textrules. Since the stored length goes along with the pointer, the text need not be measured
 * again. Number texts are produced by the 8-bit side and widened through SetAscii. m_data and
 * m_userPointer take no part in text operations.
 */
#include "SUniString.h"

#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "CharClass.h"
#include "SString.h"
#include "TextAlgorithms.h"
#include "TextRules.h"

using namespace charclass;
using Store = textalgo::TextStore<wchar_t>;

// ---------------------------------------------------------------------------
// Storage

int SUniString::CapacityFor(int length)
{
    return textrules::CapacityFor(length);
}

// The other constructors delegate here first, because their assignments work on existing storage
// and must find a null buffer with zero length and capacity instead of random values.
SUniString::SUniString() : m_text(nullptr), m_length(0), m_capacity(0), m_data(0), m_userPointer(nullptr)
{
}

SUniString::SUniString(const SUniString& other) : SUniString()
{
    Set(other.m_text, other.m_length);
}

SUniString::SUniString(SUniString&& other) noexcept : SUniString()
{
    *this = static_cast<SUniString&&>(other);
}

SUniString::SUniString(const wchar_t* text) : SUniString()
{
    Set(text, -1);
}

SUniString::SUniString(const char* text) : SUniString()
{
    *this = text;
}

SUniString::SUniString(int value) : SUniString()
{
    SetIntValue(value);
}

SUniString::SUniString(double value) : SUniString()
{
    // A double is formatted with keepPointZero set, the same choice SValue makes for its wide
    // texts.
    SetFloatValue(true, value);
}

SUniString::~SUniString()
{
    Store{m_text, m_length, m_capacity}.Release();
    m_data = 0;
    // The pointer is only cleared, not freed: whatever it refers to stays the caller's to release.
    m_userPointer = nullptr;
}

// With keep false the old characters need not survive, which suits callers that overwrite the
// whole text; shortening after a conversion passes true.
void SUniString::Resize(int length, bool keep)
{
    Store{m_text, m_length, m_capacity}.Resize(length, keep);
}

void SUniString::Set(const wchar_t* text, int length)
{
    Store{m_text, m_length, m_capacity}.Set(text, length);
}

SUniString& SUniString::operator=(const wchar_t* text)
{
    Set(text, -1);
    return *this;
}

SUniString& SUniString::operator=(const char* text)
{
    // A null pointer is a valid way to empty the string, in contrast to an overlong text, which
    // leaves the old value in place.
    if (!text) {
        Resize(0, false);
        return *this;
    }
    int bytes = TextLength(text);
    if (bytes < 0) return *this;  // Past the text limit: refused.
    // The byte count serves as the upper bound for the number of characters, so the conversion can
    // write straight into m_text without a first measuring call.
    Resize(bytes, false);
    // MultiByteToWideChar treats a zero source length as an error, so the empty text has to leave
    // before the call.
    if (bytes == 0) return *this;
    // Given an explicit byte count without the terminator, the call writes no terminator either.
    // If 3 bytes yield 2 characters, the next step shrinks the length to 2; a failed call returns
    // 0 and so leaves an empty text.
    int converted = MultiByteToWideChar(CP_ACP, 0, text, bytes, m_text, bytes);
    // Under a multi-byte code page fewer characters than bytes come out.
    if (converted != bytes) Resize(converted < 0 ? 0 : converted, true);
    return *this;
}

SUniString& SUniString::operator=(const SUniString& other)
{
    return Copy(other);
}

SUniString& SUniString::operator=(SUniString&& other) noexcept
{
    // Without this test both Stores below would refer to the same members, and the text would be
    // taken over from itself.
    if (&other == this) return *this;
    // When the buffer cannot be taken over, the text is copied instead, so the caller gets the
    // same contents either way.
    if (!Store{m_text, m_length, m_capacity}.TakeOver(Store{other.m_text, other.m_length, other.m_capacity}))
        return Copy(other);
    return *this;
}

SUniString& SUniString::Copy(const SUniString& other)
{
    Set(other.m_text, other.m_length);
    return *this;
}

void SUniString::Attach(wchar_t* buffer, int length)
{
    Store{m_text, m_length, m_capacity}.Attach(buffer, length);
}

SUniString& SUniString::SetLength(wchar_t ch, int length)
{
    Store{m_text, m_length, m_capacity}.SetLength(ch, length);
    return *this;
}

// Takes the inserted text's length from the caller. Appending is the special case of replacing 0
// characters at index m_length.
void SUniString::ReplaceRangeRaw(int index, int count, const wchar_t* text, int textLength)
{
    Store{m_text, m_length, m_capacity}.Replace(index, count, text, textLength);
}

// ---------------------------------------------------------------------------
// Access and concatenation

wchar_t SUniString::GetAt(int index) const
{
    // An index out of range reads as 0, so callers cannot tell it from a stored NUL without
    // checking the length.
    return (index >= 0 && index < m_length) ? m_text[index] : 0;
}

int SUniString::GetValueAt(int index) const
{
    return (index >= 0 && index < m_length) ? int(Code(m_text[index])) : 0;
}

SUniString& SUniString::SetAt(int index, wchar_t ch)
{
    Store{m_text, m_length, m_capacity}.SetAt(index, ch);
    return *this;
}

SUniString& SUniString::SetValueAt(int index, int code)
{
    // The cast keeps the low 16 bits, since wchar_t is 16 bits wide on Windows: 0x10041 is stored
    // as 0x0041.
    return SetAt(index, wchar_t(code));
}

SUniString SUniString::operator+(const wchar_t* text) const
{
    SUniString joined(*this);
    joined += text;
    return joined;
}

SUniString SUniString::operator+(const SUniString& other) const
{
    SUniString joined(*this);
    joined += other;
    return joined;
}

SUniString& SUniString::operator+=(const wchar_t* text)
{
    Store{m_text, m_length, m_capacity}.Append(text);
    return *this;
}

SUniString& SUniString::operator+=(const SUniString& other)
{
    ReplaceRangeRaw(m_length, 0, other.m_text, other.m_length);
    return *this;
}

// ---------------------------------------------------------------------------
// Comparison

bool SUniString::IsEqual(const wchar_t* text) const
{
    return CompareText(m_text, text, true) == 0;
}

int SUniString::Compare(const wchar_t* text) const
{
    return CompareText(m_text, text, true);
}

int SUniString::CompareNoCase(const wchar_t* text) const
{
    return CompareText(m_text, text, false);
}

// ---------------------------------------------------------------------------
// Editing and substrings

SUniString& SUniString::Insert(const wchar_t* text, int index, int count)
{
    Store{m_text, m_length, m_capacity}.Insert(text, index, count);
    return *this;
}

SUniString& SUniString::InsertChar(wchar_t ch, int index, int count)
{
    Store{m_text, m_length, m_capacity}.InsertChar(ch, index, count);
    return *this;
}

int SUniString::Delete(int index, int count)
{
    return Store{m_text, m_length, m_capacity}.Delete(index, count);
}

SUniString& SUniString::SetSub(int start, int end, const wchar_t* text)
{
    Store{m_text, m_length, m_capacity}.SetSub(start, end, text);
    return *this;
}

SUniString& SUniString::ReplaceRange(int index, int count, const wchar_t* text)
{
    Store{m_text, m_length, m_capacity}.ReplaceRange(index, count, text);
    return *this;
}

SUniString SUniString::Mid(int index, int count) const
{
    // The result type is named explicitly because the raw pointer and length do not tell the
    // template which string class to build.
    return textalgo::Mid<SUniString>(m_text, m_length, index, count);
}

SUniString SUniString::GetSub(int start, int end) const
{
    return textalgo::GetSub(*this, start, end);
}

SUniString SUniString::Left(int n) const
{
    return textalgo::Left(*this, n);
}

SUniString SUniString::Right(int n) const
{
    return textalgo::Right(*this, n);
}

SUniString SUniString::LeftTo(wchar_t ch) const
{
    return textalgo::LeftTo(*this, ch);
}

SUniString SUniString::LeftPart(wchar_t ch) const
{
    return textalgo::LeftPart(*this, ch);
}

SUniString SUniString::RightPart(wchar_t ch) const
{
    return textalgo::RightPart(*this, ch);
}

// ---------------------------------------------------------------------------
// Trimming, case, spaces, order

int SUniString::TrimLeft(int count, bool spacesOnly)
{
    return Store{m_text, m_length, m_capacity}.TrimLeft(count, spacesOnly);
}

int SUniString::TrimRight(int count, bool spacesOnly)
{
    return Store{m_text, m_length, m_capacity}.TrimRight(count, spacesOnly);
}

int SUniString::Trim(int leftCount, int rightCount, bool spacesOnly)
{
    return Store{m_text, m_length, m_capacity}.Trim(leftCount, rightCount, spacesOnly);
}

SUniString& SUniString::SetLower()
{
    // Changing case keeps the length, so the buffer is edited in place and no Store is needed;
    // Reverse works the same way.
    textalgo::SetLower(m_text, m_length);
    return *this;
}

SUniString& SUniString::SetUpper()
{
    textalgo::SetUpper(m_text, m_length);
    return *this;
}

SUniString SUniString::GetLower() const
{
    return textalgo::GetLower(*this);
}

SUniString SUniString::GetUpper() const
{
    return textalgo::GetUpper(*this);
}

SUniString SUniString::GetNoSpaces(bool tabsToo) const
{
    return textalgo::GetNoSpaces(*this, tabsToo);
}

SUniString& SUniString::RemoveSpaces(bool tabsToo)
{
    Store{m_text, m_length, m_capacity}.RemoveSpaces(tabsToo);
    return *this;
}

SUniString& SUniString::Reverse()
{
    textalgo::Reverse(m_text, m_length);
    return *this;
}

// ---------------------------------------------------------------------------
// Search and replace

int SUniString::FindChar(wchar_t ch) const
{
    // Start 0 and count -1 search the whole text; IsIntNumber and IsFloatNumber rely on a negative
    // result for a missing character.
    return textalgo::FindChar(m_text, m_length, ch, 0, -1);
}

int SUniString::Find(const wchar_t* text, int start, int count, bool after) const
{
    return textalgo::Find(m_text, m_length, text, TextLength(text), start, count, after);
}

int SUniString::FindNoCase(const wchar_t* text, int start, int count) const
{
    return textalgo::FindNoCase(m_text, m_length, text, TextLength(text), start, count);
}

int SUniString::Replace(const wchar_t* from, const wchar_t* to, int start, int count, bool caseSensitive)
{
    return Store{m_text, m_length, m_capacity}.ReplaceAll(from, to, start, count, caseSensitive);
}

// ---------------------------------------------------------------------------
// Quotes

bool SUniString::HasQuotes(wchar_t ch) const
{
    return textrules::HasQuotes(m_text, m_length, ch);
}

bool SUniString::AddQuotes(wchar_t ch)
{
    return Store{m_text, m_length, m_capacity}.AddQuotes(ch);
}

bool SUniString::RemoveQuotes(wchar_t ch)
{
    return Store{m_text, m_length, m_capacity}.RemoveQuotes(ch);
}

// ---------------------------------------------------------------------------
// Numbers. The texts are formatted by the 8-bit side (ASCII digits), so both
// string types print numbers identically, and are never cut short.

void SUniString::SetAscii(const char* text)
{
    int length = TextLength(text);
    // A text whose length is refused leaves the string as it was, as in the assignment from 8-bit
    // text.
    if (length < 0) return;
    Resize(length, false);
    // The cast through unsigned char prevents sign extension: byte 0x80 becomes 0x0080 and not
    // 0xFF80.
    for (int i = 0; i < length; ++i) m_text[i] = wchar_t(static_cast<unsigned char>(text[i]));
}

SUniString& SUniString::SetIntValue(long long value)
{
    // The temporary returned by Int64ToString lives until the end of this statement, so its buffer
    // stays valid while SetAscii copies it.
    SetAscii(Int64ToString(value).GetBuffer());
    return *this;
}

SUniString& SUniString::SetFloatValue(bool keepPointZero, double value)
{
    SString text;
    text.SetFloatValue(keepPointZero, value);
    SetAscii(text.GetBuffer());
    return *this;
}

long long SUniString::ToInt64() const
{
    // A string that was never set has no buffer, and the run-time function must not be given null.
    // Parsing stops at the first character that does not fit, so "12ab" gives 12.
    return m_text ? _wtoi64(m_text) : 0;
}

double SUniString::ToFloat() const
{
    return m_text ? _wtof(m_text) : 0.0;
}

bool SUniString::IsNumber() const
{
    return textrules::IsNumber(m_text, m_length);
}

bool SUniString::IsIntNumber() const
{
    // The point alone separates the two number tests: "12" is an integer number and "1.5" a float
    // number, and a text that passes IsNumber satisfies exactly one of them.
    return IsNumber() && FindChar(L'.') < 0;
}

bool SUniString::IsFloatNumber() const
{
    return IsNumber() && FindChar(L'.') >= 0;
}

SUniString& SUniString::SetHexValue(int digits, unsigned long long value, const wchar_t* prefix)
{
    // Sixteen characters hold a full 64-bit value at four bits per digit. No room for a terminator
    // is needed, because Set receives the digit count.
    wchar_t text[16];
    Set(text, textrules::WriteHexDigits(value, digits, text));
    // The prefix goes in after the digits are stored, since Set replaces the whole text.
    if (prefix && *prefix) Insert(prefix, 0, 1);
    return *this;
}

unsigned long long SUniString::GetHexValue() const
{
    return textrules::GetHexValue(m_text, m_length);
}

bool SUniString::IsHexNumber(const wchar_t* prefix, bool caseSensitive) const
{
    return textrules::IsHexNumber(m_text, m_length, prefix, caseSensitive);
}

SUniString& SUniString::SetBinValue(unsigned int value)
{
    // One character per bit of the 32-bit value; the count returned by WriteBinDigits again
    // replaces a terminator.
    wchar_t digits[32];
    Set(digits, textrules::WriteBinDigits(value, digits));
    return *this;
}

unsigned int SUniString::GetBinValue() const
{
    return textrules::GetBinValue(m_text, m_length);
}

int SUniString::GetValueType(wchar_t quote) const
{
    return textrules::GetValueType(m_text, m_length, quote);
}
