#include "SUniString.h"

#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "CharClass.h"
#include "SString.h"
#include "TextRules.h"

using namespace charclass;

namespace {

void CopyChars(wchar_t* dst, const wchar_t* src, int n)
{
    if (n > 0) memcpy(dst, src, sizeof(wchar_t) * size_t(n));
}

bool IsBlank(wchar_t c, bool spacesOnly) { return c == L' ' || (!spacesOnly && c == L'\t'); }

bool ClampRange(int length, int& start, int count, int& end)
{
    if (start < 0) start = 0;
    if (start >= length) return false;
    end = (count < 0 || count > length - start) ? length : start + count;
    return true;
}

}  // namespace

// ---------------------------------------------------------------------------
// Storage

int SUniString::CapacityFor(int length)
{
    textrules::CheckedTextLength(length);
    int capacity = 8;
    while (capacity < length + 1) capacity <<= 1;
    return capacity;
}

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
    SetFloatValue(true, value);
}

SUniString::~SUniString()
{
    delete[] m_text;
    m_text = nullptr;
    m_length = m_capacity = m_data = 0;
    m_userPointer = nullptr;
}

void SUniString::Resize(int length, bool keep)
{
    if (length < 0) length = 0;
    int capacity = CapacityFor(length);
    if (capacity != m_capacity || !m_text) {
        wchar_t* buffer = new wchar_t[capacity];
        if (keep && m_text) CopyChars(buffer, m_text, m_length < length ? m_length : length);
        delete[] m_text;
        m_text = buffer;
        m_capacity = capacity;
    }
    m_length = length;
    m_text[length] = 0;
}

void SUniString::Set(const wchar_t* text, int length)
{
    if (!text) {
        Resize(0, false);
        return;
    }
    if (length < 0) length = TextLength(text);
    int capacity = CapacityFor(length);
    if (capacity != m_capacity || !m_text) {
        // The source may lie in the old buffer: copy before releasing it.
        wchar_t* buffer = new wchar_t[capacity];
        CopyChars(buffer, text, length);
        delete[] m_text;
        m_text = buffer;
        m_capacity = capacity;
    } else if (length > 0) {
        memmove(m_text, text, sizeof(wchar_t) * size_t(length));
    }
    m_length = length;
    m_text[length] = 0;
}

SUniString& SUniString::operator=(const wchar_t* text)
{
    Set(text, -1);
    return *this;
}

SUniString& SUniString::operator=(const char* text)
{
    if (!text) {
        Resize(0, false);
        return *this;
    }
    int bytes = int(strlen(text));
    Resize(bytes, false);
    if (bytes == 0) return *this;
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
    if (&other == this) return *this;
    if (!other.m_text || other.m_capacity != CapacityFor(other.m_length)) return Copy(other);
    delete[] m_text;
    m_text = other.m_text;
    m_length = other.m_length;
    m_capacity = other.m_capacity;
    other.m_text = nullptr;
    other.m_length = other.m_capacity = 0;
    return *this;
}

SUniString& SUniString::Copy(const SUniString& other)
{
    Set(other.m_text, other.m_length);
    return *this;
}

void SUniString::Attach(wchar_t* buffer, int length)
{
    delete[] m_text;
    m_text = buffer;
    if (!buffer) {
        m_length = m_capacity = 0;
        return;
    }
    m_length = length < 0 ? TextLength(buffer) : length;
    m_capacity = m_length + 1;
    m_text[m_length] = 0;
}

SUniString& SUniString::SetLength(wchar_t ch, int length)
{
    int old = m_length;
    Resize(length, true);
    if (ch != 0)
        for (int i = old; i < m_length; ++i) m_text[i] = ch;
    return *this;
}

void SUniString::ReplaceRangeRaw(int index, int count, const wchar_t* text, int textLength)
{
    if (text && m_text && text >= m_text && text < m_text + m_capacity) {
        SUniString copy;
        copy.Set(text, textLength);
        ReplaceRangeRaw(index, count, copy.m_text, textLength);
        return;
    }
    if (!text) textLength = 0;
    int tail = m_length - index - count;
    int length = m_length - count + textLength;
    int capacity = CapacityFor(length);
    if (capacity == m_capacity && m_text) {
        if (tail > 0 && textLength != count)
            memmove(m_text + index + textLength, m_text + index + count, sizeof(wchar_t) * size_t(tail));
        CopyChars(m_text + index, text, textLength);
    } else {
        wchar_t* buffer = new wchar_t[capacity];
        CopyChars(buffer, m_text, index);
        CopyChars(buffer + index, text, textLength);
        CopyChars(buffer + index + textLength, m_text + index + count, tail);
        delete[] m_text;
        m_text = buffer;
        m_capacity = capacity;
    }
    m_length = length;
    m_text[length] = 0;
}

// ---------------------------------------------------------------------------
// Access and concatenation

wchar_t SUniString::GetAt(int index) const
{
    return (index >= 0 && index < m_length) ? m_text[index] : 0;
}

int SUniString::GetValueAt(int index) const
{
    return (index >= 0 && index < m_length) ? int(Code(m_text[index])) : 0;
}

SUniString& SUniString::SetAt(int index, wchar_t ch)
{
    if (index < 0 || index >= m_length) return *this;
    m_text[index] = ch;
    if (ch == 0) m_length = index;
    return *this;
}

SUniString& SUniString::SetValueAt(int index, int code)
{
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
    if (!text) {
        if (!m_text) Resize(0, false);
        return *this;
    }
    ReplaceRangeRaw(m_length, 0, text, TextLength(text));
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
    int length = TextLength(text);
    if (index < 0) index = m_length;
    if (index > m_length || count < 1 || length == 0) return *this;
    if (!textrules::FitsTextLength(m_length + 1LL * length * count)) return *this;
    SUniString block;
    block.Resize(length * count, false);
    for (int k = 0; k < count; ++k) CopyChars(block.m_text + k * length, text, length);
    ReplaceRangeRaw(index, 0, block.m_text, block.m_length);
    return *this;
}

SUniString& SUniString::InsertChar(wchar_t ch, int index, int count)
{
    if (index < 0) index = m_length;
    if (index > m_length || count < 1) return *this;
    if (!textrules::FitsTextLength(m_length + 1LL * count)) return *this;
    SUniString block;
    block.Resize(count, false);
    for (int k = 0; k < count; ++k) block.m_text[k] = ch;
    ReplaceRangeRaw(index, 0, block.m_text, count);
    return *this;
}

int SUniString::Delete(int index, int count)
{
    int end;
    if (!ClampRange(m_length, index, count, end) || end == index) return 0;
    ReplaceRangeRaw(index, end - index, nullptr, 0);
    return end - index;
}

SUniString& SUniString::SetSub(int start, int end, const wchar_t* text)
{
    if (start < 0) start = 0;
    if (start >= m_length || end <= start) return *this;
    if (end > m_length) end = m_length;
    ReplaceRangeRaw(start, end - start, text, TextLength(text));
    return *this;
}

SUniString& SUniString::ReplaceRange(int index, int count, const wchar_t* text)
{
    if (index < 0) index = 0;
    if (index > m_length) return *this;
    if (count < 0 || count > m_length - index) count = m_length - index;
    ReplaceRangeRaw(index, count, text, TextLength(text));
    return *this;
}

SUniString SUniString::Mid(int index, int count) const
{
    SUniString part;
    int end;
    if (count == 0 || !ClampRange(m_length, index, count, end)) {
        part.Resize(0, false);
        return part;
    }
    part.Set(m_text + index, end - index);
    return part;
}

SUniString SUniString::GetSub(int start, int end) const
{
    if (start < 0) start = 0;
    if (start >= m_length || end <= start) return Mid(0, 0);
    if (end > m_length) end = m_length;
    return Mid(start, end - start);
}

SUniString SUniString::Left(int n) const
{
    return n <= 0 ? Mid(0, 0) : Mid(0, n);
}

SUniString SUniString::Right(int n) const
{
    if (n <= 0) return Mid(0, 0);
    if (n >= m_length) return Mid(0, -1);
    return Mid(m_length - n, n);
}

SUniString SUniString::LeftTo(wchar_t ch) const
{
    int at = FindChar(ch);
    return at < 0 ? Mid(0, -1) : Mid(0, at);
}

SUniString SUniString::LeftPart(wchar_t ch) const
{
    int at = FindChar(ch);
    return at < 0 ? Mid(0, 0) : Mid(0, at);
}

SUniString SUniString::RightPart(wchar_t ch) const
{
    int at = FindChar(ch);
    return at < 0 ? Mid(0, 0) : Mid(at + 1, -1);
}

// ---------------------------------------------------------------------------
// Trimming, case, spaces, order

int SUniString::TrimLeft(int count, bool spacesOnly)
{
    if (count == 0) return 0;
    if (count > 0) {
        Delete(0, count);
        return 0;
    }
    int blanks = 0;
    while (blanks < m_length && IsBlank(m_text[blanks], spacesOnly)) ++blanks;
    Delete(0, blanks);
    return blanks;
}

int SUniString::TrimRight(int count, bool spacesOnly)
{
    if (count == 0) return 0;
    if (count > 0) {
        Delete(count >= m_length ? 0 : m_length - count, -1);
        return 0;
    }
    int blanks = 0;
    while (blanks < m_length && IsBlank(m_text[m_length - 1 - blanks], spacesOnly)) ++blanks;
    if (blanks > 0) Delete(m_length - blanks, -1);
    return blanks;
}

int SUniString::Trim(int leftCount, int rightCount, bool spacesOnly)
{
    TrimRight(rightCount, spacesOnly);
    return TrimLeft(leftCount, spacesOnly);
}

SUniString& SUniString::SetLower()
{
    for (int i = 0; i < m_length; ++i) m_text[i] = ToLower(m_text[i]);
    return *this;
}

SUniString& SUniString::SetUpper()
{
    for (int i = 0; i < m_length; ++i) m_text[i] = ToUpper(m_text[i]);
    return *this;
}

SUniString SUniString::GetLower() const
{
    SUniString copy(*this);
    copy.SetLower();
    return copy;
}

SUniString SUniString::GetUpper() const
{
    SUniString copy(*this);
    copy.SetUpper();
    return copy;
}

SUniString SUniString::GetNoSpaces(bool tabsToo) const
{
    SUniString copy(*this);
    copy.RemoveSpaces(tabsToo);
    return copy;
}

SUniString& SUniString::RemoveSpaces(bool tabsToo)
{
    int kept = 0;
    for (int i = 0; i < m_length; ++i)
        if (!IsBlank(m_text[i], !tabsToo)) m_text[kept++] = m_text[i];
    if (kept != m_length) Resize(kept, true);
    return *this;
}

SUniString& SUniString::Reverse()
{
    for (int i = 0, j = m_length - 1; i < j; ++i, --j) {
        wchar_t c = m_text[i];
        m_text[i] = m_text[j];
        m_text[j] = c;
    }
    return *this;
}

// ---------------------------------------------------------------------------
// Search and replace

int SUniString::FindChar(wchar_t ch) const
{
    for (int i = 0; i < m_length; ++i)
        if (m_text[i] == ch) return i;
    return -1;
}

int SUniString::Find(const wchar_t* text, int start, int count, bool after) const
{
    int end;
    int length = TextLength(text);
    if (length == 0 || !ClampRange(m_length, start, count, end)) return -1;
    for (int i = start; i + length <= end; ++i) {
        if (m_text[i] == text[0] && memcmp(m_text + i, text, sizeof(wchar_t) * size_t(length)) == 0)
            return after ? i + length : i;
    }
    return -1;
}

int SUniString::FindNoCase(const wchar_t* text, int start, int count) const
{
    int end;
    int length = TextLength(text);
    if (length == 0 || !ClampRange(m_length, start, count, end)) return -1;
    for (int i = start; i + length <= end; ++i)
        if (CompareTextN(m_text + i, text, length, false) == 0) return i;
    return -1;
}

int SUniString::Replace(const wchar_t* from, const wchar_t* to, int start, int count, bool caseSensitive)
{
    int fromLength = TextLength(from);
    int toLength = TextLength(to);
    int end;
    if (fromLength == 0 || !ClampRange(m_length, start, count, end)) return 0;
    SUniString oldText(from), newText(to);
    int replaced = 0;
    int position = start;
    for (;;) {
        int found = caseSensitive ? Find(oldText.m_text, position, end - position)
                                  : FindNoCase(oldText.m_text, position, end - position);
        if (found < 0) break;
        ReplaceRangeRaw(found, fromLength, newText.m_text, toLength);
        position = found + toLength;
        end += toLength - fromLength;
        ++replaced;
    }
    return replaced;
}

// ---------------------------------------------------------------------------
// Quotes

bool SUniString::HasQuotes(wchar_t ch) const
{
    return textrules::HasQuotes(m_text, m_length, ch);
}

bool SUniString::AddQuotes(wchar_t ch)
{
    if (HasQuotes(ch)) return false;
    InsertChar(ch, 0, 1);
    InsertChar(ch, -1, 1);
    return true;
}

bool SUniString::RemoveQuotes(wchar_t ch)
{
    if (!HasQuotes(ch)) return false;
    Set(m_text + 1, m_length - 2);
    return true;
}

// ---------------------------------------------------------------------------
// Numbers. The texts are formatted by the 8-bit side (ASCII digits), so both
// string types print numbers identically, and are never cut short.

void SUniString::SetAscii(const char* text)
{
    int length = TextLength(text);
    Resize(length, false);
    for (int i = 0; i < length; ++i) m_text[i] = wchar_t(static_cast<unsigned char>(text[i]));
}

SUniString& SUniString::SetIntValue(long long value)
{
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
    return IsNumber() && FindChar(L'.') < 0;
}

bool SUniString::IsFloatNumber() const
{
    return IsNumber() && FindChar(L'.') >= 0;
}

SUniString& SUniString::SetHexValue(int digits, unsigned long long value, const wchar_t* prefix)
{
    SString text;
    text.SetHexValue(digits, value, nullptr);
    SetAscii(text.GetBuffer());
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
    SString text;
    text.SetBinValue(value);
    SetAscii(text.GetBuffer());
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
