// SString storage, assignment, access, comparison, search, substrings and
// editing. Conversions live in SStringConvert.cpp, readers of words, lines and
// tags in SStringReaders.cpp.
#include "SString.h"

#include <windows.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "CharClass.h"
#include "TextRules.h"

using namespace charclass;

namespace {

void CopyBytes(char* dst, const char* src, int n)
{
    if (n > 0) memcpy(dst, src, size_t(n));
}

bool IsBlank(char c, bool spacesOnly) { return c == ' ' || (!spacesOnly && c == '\t'); }

// Clamps a (start, count) range of a text of the given length to [start, end).
// False when the range holds nothing to look at.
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

int SString::CapacityFor(int length)
{
    textrules::CheckedTextLength(length);
    int capacity = 8;
    while (capacity < length + 1) capacity <<= 1;
    return capacity;
}

SString::SString() : m_text(nullptr), m_length(0), m_capacity(0), m_data(0), m_userPointer(nullptr)
{
}

SString::SString(const SString& other) : SString()
{
    Set(other.m_text, other.m_length);
}

SString::SString(SString&& other) noexcept : SString()
{
    *this = static_cast<SString&&>(other);
}

SString::SString(const char* text) : SString()
{
    Set(text, -1);
}

SString::SString(const wchar_t* text) : SString()
{
    *this = text;
}

SString::SString(int spaces) : SString()
{
    if (spaces < 0) spaces = 0;
    Resize(spaces, false);
    memset(m_text, ' ', size_t(spaces));
}

SString::~SString()
{
    delete[] m_text;
    m_text = nullptr;
    m_length = m_capacity = m_data = 0;
    m_userPointer = nullptr;
}

void SString::Resize(int length, bool keep)
{
    if (length < 0) length = 0;
    int capacity = CapacityFor(length);
    if (capacity != m_capacity || !m_text) {
        char* buffer = new char[capacity];
        if (keep && m_text) CopyBytes(buffer, m_text, m_length < length ? m_length : length);
        delete[] m_text;
        m_text = buffer;
        m_capacity = capacity;
    }
    m_length = length;
    m_text[length] = 0;
}

void SString::Set(const char* text, int length)
{
    if (!text) {
        Resize(0, false);
        return;
    }
    if (length < 0) length = int(strlen(text));
    int capacity = CapacityFor(length);
    if (capacity != m_capacity || !m_text) {
        // The source may lie in the old buffer: copy before releasing it.
        char* buffer = new char[capacity];
        CopyBytes(buffer, text, length);
        delete[] m_text;
        m_text = buffer;
        m_capacity = capacity;
    } else if (length > 0) {
        memmove(m_text, text, size_t(length));
    }
    m_length = length;
    m_text[length] = 0;
}

SString& SString::Assign(const char* text, int length)
{
    Set(text, length);
    return *this;
}

SString& SString::operator=(const char* text)
{
    Set(text, -1);
    return *this;
}

SString& SString::operator=(const SString& other)
{
    return Copy(other, true);
}

SString& SString::operator=(SString&& other) noexcept
{
    if (&other == this) return *this;
    // Only a buffer that obeys the storage rule may be taken over; an attached
    // one is copied so that this string follows the rule again.
    if (!other.m_text || other.m_capacity != CapacityFor(other.m_length)) return Copy(other, true);
    delete[] m_text;
    m_text = other.m_text;
    m_length = other.m_length;
    m_capacity = other.m_capacity;
    other.m_text = nullptr;
    other.m_length = other.m_capacity = 0;
    return *this;
}

SString& SString::operator=(const wchar_t* text)
{
    if (!text) {
        Resize(0, false);
        return *this;
    }
    int size = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 0) {
        Resize(0, false);
        return *this;
    }
    // The source cannot lie in this string's buffer (different character width).
    Resize(size - 1, false);
    WideCharToMultiByte(CP_ACP, 0, text, -1, m_text, size, nullptr, nullptr);
    m_text[size - 1] = 0;
    return *this;
}

SString& SString::Copy(const SString& src, bool textOnly)
{
    Set(src.m_text, src.m_length);
    if (!textOnly) {
        m_data = src.m_data;
        m_userPointer = src.m_userPointer;
    }
    return *this;
}

void SString::Attach(char* buffer, int length)
{
    delete[] m_text;
    m_text = buffer;
    if (!buffer) {
        m_length = m_capacity = 0;
        return;
    }
    m_length = length < 0 ? int(strlen(buffer)) : length;
    m_capacity = m_length + 1;
    m_text[m_length] = 0;
}

SString& SString::SetLength(char ch, int length)
{
    int old = m_length;
    Resize(length, true);
    if (ch != 0)
        for (int i = old; i < m_length; ++i) m_text[i] = ch;
    return *this;
}

SString& SString::Format(const char* format, ...)
{
    if (!format) {
        Resize(0, false);
        return *this;
    }
    va_list args;
    va_start(args, format);
    int size = _vscprintf(format, args);
    va_end(args);
    if (size < 0) {
        Resize(0, false);
        return *this;
    }
    // Format into a separate buffer: an argument may point into this string.
    char small[256];
    char* out = size < int(sizeof(small)) ? small : new char[size + 1];
    va_start(args, format);
    _vsnprintf(out, size_t(size) + 1, format, args);
    va_end(args);
    out[size] = 0;
    Set(out, size);
    if (out != small) delete[] out;
    return *this;
}

char* SString::Duplicate() const
{
    if (!m_text) return nullptr;
    char* copy = new char[m_length + 1];
    CopyBytes(copy, m_text, m_length);
    copy[m_length] = 0;
    return copy;
}

wchar_t* SString::ToWide() const
{
    if (!m_text) return nullptr;
    wchar_t* wide = new wchar_t[m_length + 1];
    int n = m_length > 0 ? MultiByteToWideChar(CP_ACP, 0, m_text, m_length, wide, m_length) : 0;
    if (n < 0) n = 0;
    wide[n] = 0;
    return wide;
}

// ---------------------------------------------------------------------------
// Concatenation

SString SString::operator+(const char* text) const
{
    SString joined(*this);
    joined += text;
    return joined;
}

SString SString::operator+(const SString& other) const
{
    SString joined(*this);
    joined.ReplaceRangeRaw(joined.m_length, 0, other.m_text, other.m_length);
    return joined;
}

SString& SString::operator+=(const char* text)
{
    if (!text) {
        if (!m_text) Resize(0, false);
        return *this;
    }
    ReplaceRangeRaw(m_length, 0, text, int(strlen(text)));
    return *this;
}

SString& SString::operator+=(const SString& other)
{
    ReplaceRangeRaw(m_length, 0, other.m_text, other.m_length);
    return *this;
}

SString& SString::operator+=(char ch)
{
    ReplaceRangeRaw(m_length, 0, &ch, 1);
    return *this;
}

SString& SString::Append(const char* text)
{
    return *this += text;
}

// Replaces [index, index + count) by textLength bytes of text. The caller has
// clamped the range. The text may lie inside this string's own buffer.
void SString::ReplaceRangeRaw(int index, int count, const char* text, int textLength)
{
    if (text && m_text && text >= m_text && text < m_text + m_capacity) {
        SString copy;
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
            memmove(m_text + index + textLength, m_text + index + count, size_t(tail));
        CopyBytes(m_text + index, text, textLength);
    } else {
        char* buffer = new char[capacity];
        CopyBytes(buffer, m_text, index);
        CopyBytes(buffer + index, text, textLength);
        CopyBytes(buffer + index + textLength, m_text + index + count, tail);
        delete[] m_text;
        m_text = buffer;
        m_capacity = capacity;
    }
    m_length = length;
    m_text[length] = 0;
}

// ---------------------------------------------------------------------------
// Characters

char SString::GetAt(int index) const
{
    return (index >= 0 && index < m_length) ? m_text[index] : 0;
}

int SString::GetValueAt(int index) const
{
    return (index >= 0 && index < m_length) ? int(Code(m_text[index])) : 0;
}

SString& SString::SetAt(int index, char ch)
{
    if (index < 0 || index >= m_length) return *this;
    m_text[index] = ch;
    if (ch == 0) m_length = index;  // capacity stays: only the terminator moves
    return *this;
}

SString& SString::SetValueAt(int index, int value)
{
    return SetAt(index, char(value));
}

int SString::GetFirstChar() const
{
    return m_length > 0 ? int(Code(m_text[0])) : -1;
}

bool SString::IsVowelAt(int index) const
{
    if (index < 0 || index >= m_length) return false;
    char c = ToUpper(m_text[index]);
    return c == 'A' || c == 'E' || c == 'I' || c == 'O' || c == 'U' || c == 'Y';
}

bool SString::IsConsonantAt(int index) const
{
    if (index < 0 || index >= m_length) return false;
    return IsAlpha(m_text[index]) && !IsVowelAt(index);
}

char SString::SetLowerAt(int index)
{
    if (index < 0 || index >= m_length) return 0;
    m_text[index] = ToLower(m_text[index]);
    return m_text[index];
}

char SString::SetUpperAt(int index)
{
    if (index < 0 || index >= m_length) return 0;
    m_text[index] = ToUpper(m_text[index]);
    return m_text[index];
}

void SString::SwapAt(int i, int j)
{
    if (i < 0 || i >= m_length || j < 0 || j >= m_length) return;
    char c = m_text[i];
    m_text[i] = m_text[j];
    m_text[j] = c;
}

// ---------------------------------------------------------------------------
// Comparison

bool SString::operator==(const char* text) const { return CompareText(m_text, text, true) == 0; }
bool SString::operator!=(const char* text) const { return CompareText(m_text, text, true) != 0; }
bool SString::operator>(const char* text) const { return CompareText(m_text, text, true) > 0; }
bool SString::operator<(const char* text) const { return CompareText(m_text, text, true) < 0; }
bool SString::operator>=(const char* text) const { return CompareText(m_text, text, true) >= 0; }
bool SString::operator==(const SString& other) const { return *this == other.m_text; }
bool SString::operator!=(const SString& other) const { return *this != other.m_text; }
bool SString::operator>(const SString& other) const { return *this > other.m_text; }
bool SString::operator<(const SString& other) const { return *this < other.m_text; }
bool SString::operator>=(const SString& other) const { return *this >= other.m_text; }

int SString::Compare(const char* text, bool caseSensitive) const
{
    return CompareText(m_text, text, caseSensitive);
}

int SString::CompareNoCase(const char* text) const
{
    return CompareText(m_text, text, false);
}

// ---------------------------------------------------------------------------
// Search

int SString::FindChar(char ch, int start, int count) const
{
    int end;
    if (!ClampRange(m_length, start, count, end)) return -1;
    const void* hit = memchr(m_text + start, ch, size_t(end - start));
    return hit ? int(static_cast<const char*>(hit) - m_text) : -1;
}

int SString::FindCharNoCase(char ch, int start, int count) const
{
    int end;
    if (!ClampRange(m_length, start, count, end)) return -1;
    char folded = ToLower(ch);
    for (int i = start; i < end; ++i)
        if (ToLower(m_text[i]) == folded) return i;
    return -1;
}

int SString::Find(const char* text, int start, int count, bool after) const
{
    int end;
    int length = TextLength(text);
    if (length == 0 || !ClampRange(m_length, start, count, end)) return -1;
    for (int i = start; i + length <= end; ++i) {
        if (m_text[i] == text[0] && memcmp(m_text + i, text, size_t(length)) == 0)
            return after ? i + length : i;
    }
    return -1;
}

int SString::FindNoCase(const char* text, int start, int count) const
{
    int end;
    int length = TextLength(text);
    if (length == 0 || !ClampRange(m_length, start, count, end)) return -1;
    for (int i = start; i + length <= end; ++i)
        if (CompareTextN(m_text + i, text, length, false) == 0) return i;
    return -1;
}

int SString::FindOut(const char* text, int index, char quote) const
{
    int length = TextLength(text);
    if (length == 0 || index < 0 || index >= m_length) return -1;
    bool outside = true;
    for (int i = index; m_length - i >= length; ++i) {
        if (m_text[i] == quote) {
            outside = !outside;
            continue;
        }
        if (outside && memcmp(m_text + i, text, size_t(length)) == 0) return i;
    }
    return -1;
}

int SString::FindVariable(const char* text, int index, char quote) const
{
    int length = TextLength(text);
    for (;;) {
        int found = FindOut(text, index, quote);
        if (found < 0) return -1;
        char behind = GetAt(found + length);
        if (!IsAlnum(behind) && behind != '_') return found;
        index = found + 1;
    }
}

int SString::FindOneOf(const char* chars, int start, int count, bool caseSensitive) const
{
    int end;
    int setLength = TextLength(chars);
    if (setLength == 0 || !ClampRange(m_length, start, count, end)) return -1;
    for (int i = start; i < end; ++i) {
        char c = caseSensitive ? m_text[i] : ToLower(m_text[i]);
        for (int k = 0; k < setLength; ++k) {
            char s = caseSensitive ? chars[k] : ToLower(chars[k]);
            if (c == s) return i;
        }
    }
    return -1;
}

int SString::FindAllExcept(char ch, int start, int count) const
{
    int end;
    if (!ClampRange(m_length, start, count, end)) return -1;
    for (int i = start; i < end; ++i)
        if (m_text[i] != ch) return i;
    return -1;
}

int SString::FindFirstNotOf(const char* set, int start, int count) const
{
    int end;
    if (!ClampRange(m_length, start, count, end)) return -1;
    int setLength = TextLength(set);
    for (int i = start; i < end; ++i)
        if (setLength == 0 || !memchr(set, m_text[i], size_t(setLength))) return i;
    return -1;
}

int SString::FindNonBlank(bool spacesOnly) const
{
    for (int i = 0; i < m_length; ++i)
        if (!IsBlank(m_text[i], spacesOnly)) return i;
    return m_length;
}

int SString::ReverseFind(char ch, int index) const
{
    if (index == -1) index = m_length - 1;
    if (index < 0 || index >= m_length) return -1;
    for (int i = index; i >= 0; --i)
        if (m_text[i] == ch) return i;
    return -1;
}

int SString::ReverseFindOneOf(const char* chars, int index) const
{
    int setLength = TextLength(chars);
    for (int k = 0; k < setLength; ++k) {
        int found = ReverseFind(chars[k], index);
        if (found >= 0) return found;
    }
    return -1;
}

int SString::ReverseFindAny(int index, int n, ...) const
{
    va_list args;
    va_start(args, n);
    int found = -1;
    for (int k = 0; k < n && found < 0; ++k) found = ReverseFind(char(va_arg(args, int)), index);
    va_end(args);
    return found;
}

// ---------------------------------------------------------------------------
// Substrings

SString SString::Mid(int index, int count) const
{
    SString part;
    int end;
    if (count == 0 || !ClampRange(m_length, index, count, end)) {
        part.Resize(0, false);
        return part;
    }
    part.Set(m_text + index, end - index);
    return part;
}

SString SString::Left(int n) const
{
    if (n <= 0) return Mid(0, 0);
    return Mid(0, n);
}

SString SString::Right(int n) const
{
    if (n <= 0) return Mid(0, 0);
    if (n >= m_length) return Mid(0, -1);
    return Mid(m_length - n, n);
}

SString SString::GetSub(int start, int end) const
{
    if (start < 0) start = 0;
    if (start >= m_length || end <= start) return Mid(0, 0);
    if (end > m_length) end = m_length;
    return Mid(start, end - start);
}

SString SString::LeftTo(char ch) const
{
    int at = FindChar(ch);
    return at < 0 ? Mid(0, -1) : Mid(0, at);
}

SString SString::LeftPart(char ch) const
{
    int at = FindChar(ch);
    return at < 0 ? Mid(0, 0) : Mid(0, at);
}

SString SString::RightPart(char ch) const
{
    int at = FindChar(ch);
    return at < 0 ? Mid(0, 0) : Mid(at + 1, -1);
}

SString SString::RightOfLast(char ch) const
{
    int at = ReverseFind(ch, -1);
    return at < 0 ? Mid(0, -1) : Mid(at + 1, -1);
}

SString SString::GetLower() const
{
    SString copy(*this);
    return static_cast<SString&&>(copy.SetLower());
}

SString SString::GetUpper() const
{
    SString copy(*this);
    return static_cast<SString&&>(copy.SetUpper());
}

SString SString::GetNoSpaces(bool tabsToo) const
{
    SString copy(*this);
    return static_cast<SString&&>(copy.RemoveSpaces(tabsToo));
}

// ---------------------------------------------------------------------------
// Editing in place

SString& SString::Insert(const char* text, int index, int count)
{
    int length = TextLength(text);
    if (index < 0) index = m_length;
    if (index > m_length || count < 1 || length == 0) return *this;
    if (!textrules::FitsTextLength(m_length + 1LL * length * count)) return *this;
    if (count == 1) {
        ReplaceRangeRaw(index, 0, text, length);
        return *this;
    }
    SString block;
    block.Resize(length * count, false);
    for (int k = 0; k < count; ++k) memcpy(block.m_text + k * length, text, size_t(length));
    ReplaceRangeRaw(index, 0, block.m_text, block.m_length);
    return *this;
}

SString& SString::InsertChar(char ch, int index, int count)
{
    if (index < 0) index = m_length;
    if (index > m_length || count < 1) return *this;
    if (!textrules::FitsTextLength(m_length + 1LL * count)) return *this;
    if (count == 1) {
        ReplaceRangeRaw(index, 0, &ch, 1);
        return *this;
    }
    SString block(count);
    memset(block.m_text, ch, size_t(count));
    ReplaceRangeRaw(index, 0, block.m_text, count);
    return *this;
}

int SString::Delete(int index, int count)
{
    int end;
    if (!ClampRange(m_length, index, count, end) || end == index) return 0;
    ReplaceRangeRaw(index, end - index, nullptr, 0);
    return end - index;
}

SString& SString::ReplaceRange(int index, int count, const char* text)
{
    if (index < 0) index = 0;
    if (index > m_length) return *this;
    if (count < 0 || count > m_length - index) count = m_length - index;
    ReplaceRangeRaw(index, count, text, TextLength(text));
    return *this;
}

SString& SString::SetSub(int start, int end, const char* text)
{
    if (start < 0) start = 0;
    if (start >= m_length || end <= start) return *this;
    if (end > m_length) end = m_length;
    ReplaceRangeRaw(start, end - start, text, TextLength(text));
    return *this;
}

int SString::Replace(const char* oldText, const char* newText, int start, int count, bool caseSensitive)
{
    int oldLength = TextLength(oldText);
    int newLength = TextLength(newText);
    int end;
    if (oldLength == 0 || !ClampRange(m_length, start, count, end)) return 0;
    // The replacement may be a part of this string: keep a copy of both texts.
    SString from(oldText), to(newText);
    int replaced = 0;
    int position = start;
    for (;;) {
        int found = caseSensitive ? Find(from.m_text, position, end - position)
                                  : FindNoCase(from.m_text, position, end - position);
        if (found < 0) break;
        ReplaceRangeRaw(found, oldLength, to.m_text, newLength);
        position = found + newLength;
        end += newLength - oldLength;
        ++replaced;
    }
    return replaced;
}

int SString::ReplaceChar(char oldChar, char newChar, int start, int count)
{
    int end;
    if (!ClampRange(m_length, start, count, end)) return 0;
    int found = 0;
    int cut = -1;
    for (int i = start; i < end; ++i) {
        if (m_text[i] != oldChar) continue;
        ++found;
        if (newChar == 0) {
            if (cut < 0) cut = i;
        } else {
            m_text[i] = newChar;
        }
    }
    if (cut >= 0) Resize(cut, true);
    return found;
}

int SString::TrimLeft(int count, bool spacesOnly)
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

int SString::TrimRight(int count, bool spacesOnly)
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

int SString::Trim(int leftCount, int rightCount, bool spacesOnly)
{
    TrimRight(rightCount, spacesOnly);
    return TrimLeft(leftCount, spacesOnly);
}

SString& SString::SetLower()
{
    for (int i = 0; i < m_length; ++i) m_text[i] = ToLower(m_text[i]);
    return *this;
}

SString& SString::SetUpper()
{
    for (int i = 0; i < m_length; ++i) m_text[i] = ToUpper(m_text[i]);
    return *this;
}

SString& SString::RemoveSpaces(bool tabsToo)
{
    int kept = 0;
    for (int i = 0; i < m_length; ++i)
        if (!IsBlank(m_text[i], !tabsToo)) m_text[kept++] = m_text[i];
    if (kept != m_length) Resize(kept, true);
    return *this;
}

SString& SString::Reverse()
{
    for (int i = 0, j = m_length - 1; i < j; ++i, --j) {
        char c = m_text[i];
        m_text[i] = m_text[j];
        m_text[j] = c;
    }
    return *this;
}

SString& SString::RemoveTitleNumber()
{
    if (m_length == 0 || !IsDigit(m_text[0])) return *this;
    int i = 0;
    while (i < m_length && IsDigit(m_text[i])) ++i;
    ++i;  // the byte right behind the number, whatever it is
    while (i < m_length && (m_text[i] == ' ' || m_text[i] == '-' || m_text[i] == '.')) ++i;
    if (i < m_length) Delete(0, i);
    return *this;
}
