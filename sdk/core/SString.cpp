// SString storage, assignment, access, comparison, search, substrings and
// editing. Conversions live in SStringConvert.cpp, readers of words, lines and
// tags in SStringReaders.cpp.
#include "SString.h"

#include <windows.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "CharClass.h"
#include "TextAlgorithms.h"
#include "SStringStore.h"
#include "TextRules.h"

using namespace charclass;
using textalgo::ClampRange;

// ---------------------------------------------------------------------------
// Storage

namespace {

// The length of a text shorter than limit, else -1.
int ShortLength(const char* text, int limit)
{
    // Reads no more than limit bytes, so a long text costs only a bounded look before the store
    // takes it.
    for (int n = 0; n < limit; ++n)
        if (!text[n]) return n;
    return -1;
}

// Set's way for every text but a short one into a string's room, apart so
// that the short way does not pay for the store's set-up.
__attribute__((noinline)) void SetThroughStore(SString& s, const char* text, int length)
{
    SStringStore(s)->Set(text, length);
}

// The same for Resize.
__attribute__((noinline)) void ResizeThroughStore(SString& s, int length, bool keep)
{
    SStringStore(s)->Resize(length, keep);
}

}  // namespace

int SString::CapacityFor(int length)
{
    return textrules::CapacityFor(length);
}

// Only the text is copied; the data value and the user pointer stay behind. Copy with textOnly
// false carries them.
SString::SString(const SString& other) : SString()
{
    Set(other.m_text, other.m_length);
}

// The default constructor runs first, so the move assignment starts from a valid empty string.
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

// Makes a text of that many spaces: SString(3) holds three. A negative count gives an empty text.
SString::SString(int spaces) : SString()
{
    if (spaces < 0) spaces = 0;
    Resize(spaces, false);
    memset(m_text, ' ', size_t(spaces));
}

SString::~SString()
{
    // Only a buffer elsewhere is freed; a text in m_room is part of the object itself.
    if (!InRoom()) textalgo::TextStore<char>::FreeBuffer(m_text, m_capacity);
    m_text = nullptr;
    m_length = 0;
    m_data = 0;
    m_userPointer = nullptr;
}

// A short text that stays in the room only changes its length: a value
// that hands its text on empties itself this way after every move.
void SString::Resize(int length, bool keep)
{
    // The length must stay below kRoom because the closing zero needs a byte too. Growing here
    // fills nothing in: the bytes past the old length are whatever the room held, and the caller
    // has to write them.
    if (InRoom() && length >= 0 && length < kRoom) {
        m_length = length;
        m_room[length] = 0;
        return;
    }
    ResizeThroughStore(*this, length, keep);
}

// A short text into a string without a buffer elsewhere goes straight to
// its room: lists of words make their strings this way by the hundred
// thousand. The text may lie in the room itself.
void SString::Set(const char* text, int length)
{
    if (text && (!m_text || InRoom())) {
        if (length < 0) length = ShortLength(text, kRoom);
        if (length >= 0 && length < kRoom) {
            // Forwards: a text in the room lies at or after its start.
            for (int i = 0; i < length; ++i) m_room[i] = text[i];
            m_room[length] = 0;
            m_text = m_room;
            m_length = length;
            return;
        }
    }
    // Reached by a null text, by one of kRoom bytes or more, and whenever the string already has a
    // buffer elsewhere. A length still at -1 leaves the measuring to the store.
    SetThroughStore(*this, text, length);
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

// Assignment replaces the text and leaves this string's data value and user pointer as they were.
SString& SString::operator=(const SString& other)
{
    return Copy(other, true);
}

// A text in the other's room is copied, a buffer elsewhere taken over; the
// other is left without a text either way.
SString& SString::operator=(SString&& other) noexcept
{
    // Without this check, moving a string in its room onto itself would copy the text in place and
    // then release it.
    if (&other == this) return *this;
    if (other.InRoom()) {
        Set(other.m_text, other.m_length);
        SStringStore(other)->Release();
        return *this;
    }
    bool taken;
    {
        // The inner scope ends the store object on other before Copy may read other's members
        // below.
        SStringStore from(other);
        taken = SStringStore(*this)->TakeOver(*from);
    }
    if (!taken) return Copy(other, true);
    return *this;
}

SString& SString::operator=(const wchar_t* text)
{
    if (!text) {
        Resize(0, false);
        return *this;
    }
    // With a source length of -1 the size includes the closing zero: L"abc" gives 4, so the string
    // is resized to 3 and the zero goes into the byte behind the text. Characters that the ANSI
    // code page lacks are replaced by the system.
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
    // The user pointer is copied as a pointer, so both strings then refer to the same object.
    if (!textOnly) {
        m_data = src.m_data;
        m_userPointer = src.m_userPointer;
    }
    return *this;
}

// A text in a string's room goes over by its bytes, a buffer elsewhere by
// its pointer.
void SString::SwapText(SString& other)
{
    if (&other == this) return;
    // Text, length, capacity and room are saved before the branches below overwrite them. The data
    // value and user pointer take no part in the swap.
    char* text = m_text;
    int length = m_length, capacity = GetCapacity();
    bool inRoom = InRoom();
    char room[kRoom];
    memcpy(room, m_room, kRoom);
    if (other.InRoom()) {
        memcpy(m_room, other.m_room, kRoom);
        // A text in a room needs its pointer set to the new owner's room; the old pointer would
        // still lead into the other object.
        m_text = m_room;
    } else {
        m_text = other.m_text;
        m_capacity = other.m_capacity;
    }
    m_length = other.m_length;
    if (inRoom) {
        memcpy(other.m_room, room, kRoom);
        other.m_text = other.m_room;
    } else {
        other.m_text = text;
        other.m_capacity = capacity;
    }
    other.m_length = length;
}

void SString::Attach(char* buffer, int length)
{
    SStringStore(*this)->Attach(buffer, length);
}

SString& SString::SetLength(char ch, int length)
{
    SStringStore(*this)->SetLength(ch, length);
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
    // The first pass only measures, without the closing zero. A negative size means the format
    // failed, and the string becomes empty.
    int size = _vscprintf(format, args);
    va_end(args);
    if (size < 0) {
        Resize(0, false);
        return *this;
    }
    // Format into a separate buffer: an argument may point into this string.
    char small[256];
    // 255 characters and their zero just fit the local buffer; from 256 on the heap is used.
    char* out = size < int(sizeof(small)) ? small : new char[size + 1];
    // The measuring pass has used up the argument list, so it must be started again for the second
    // pass.
    va_start(args, format);
    _vsnprintf(out, size_t(size) + 1, format, args);
    va_end(args);
    out[size] = 0;
    Set(out, size);
    if (out != small) delete[] out;
    return *this;
}

// The caller owns the copy and must release it with delete[]. A string without a buffer gives
// null, an empty one with a buffer an array holding just the zero.
char* SString::Duplicate() const
{
    if (!m_text) return nullptr;
    char* copy = new char[m_length + 1];
    textalgo::CopyChars(copy, m_text, m_length);
    copy[m_length] = 0;
    return copy;
}

// The caller releases the result with delete[]. One wide character for each byte is room enough,
// since a multi-byte character never becomes more units than it has bytes.
wchar_t* SString::ToWide() const
{
    if (!m_text) return nullptr;
    wchar_t* wide = new wchar_t[m_length + 1];
    // MultiByteToWideChar treats a source length of 0 as an error, so an empty text skips it.
    // Given an explicit length it adds no zero, which is why one is set at n.
    int n = m_length > 0 ? MultiByteToWideChar(CP_ACP, 0, m_text, m_length, wide, m_length) : 0;
    if (n < 0) n = 0;
    wide[n] = 0;
    return wide;
}

// ---------------------------------------------------------------------------
// Concatenation

namespace {

// The two texts in one buffer of their joined length, not a copy that grows
// again. A sum past the text limit keeps the left text alone, as an append
// that does not fit is refused.
SString Joined(const SString& left, const char* right, int rightLength)
{
    // The factor 1LL makes the sum 64-bit; two large int lengths could overflow before the limit
    // is checked.
    if (rightLength < 0 || !textrules::FitsTextLength(1LL * left.GetLength() + rightLength)) return left;
    SString joined;
    joined.Resize(left.GetLength() + rightLength, false);
    textalgo::CopyChars(joined.GetBuffer(), left.GetBuffer(), left.GetLength());
    textalgo::CopyChars(joined.GetBuffer() + left.GetLength(), right, rightLength);
    return joined;
}

}  // namespace

SString SString::operator+(const char* text) const
{
    return Joined(*this, text, TextLength(text));
}

SString SString::operator+(const SString& other) const
{
    return Joined(*this, other.m_text, other.m_length);
}

SString& SString::operator+=(const char* text)
{
    SStringStore(*this)->Append(text);
    return *this;
}

SString& SString::operator+=(const SString& other)
{
    // Appending replaces zero bytes at the end. This lets s += s work, since ReplaceRangeRaw
    // accepts a text from the string's own buffer.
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
    SStringStore(*this)->Replace(index, count, text, textLength);
}

// ---------------------------------------------------------------------------
// Characters

char SString::GetAt(int index) const
{
    // An index outside the text gives 0 instead of failing, so callers such as SPath::Set can look
    // past a found position without checking the length.
    return (index >= 0 && index < m_length) ? m_text[index] : 0;
}

int SString::GetValueAt(int index) const
{
    return (index >= 0 && index < m_length) ? int(Code(m_text[index])) : 0;
}

SString& SString::SetAt(int index, char ch)
{
    SStringStore(*this)->SetAt(index, ch);
    return *this;
}

SString& SString::SetValueAt(int index, int value)
{
    // Only the low byte is kept: 321 stores 65, the letter A.
    return SetAt(index, char(value));
}

// An empty text gives -1, whereas GetValueAt(0) gives 0 for it.
int SString::GetFirstChar() const
{
    return m_length > 0 ? int(Code(m_text[0])) : -1;
}

bool SString::IsVowelAt(int index) const
{
    if (index < 0 || index >= m_length) return false;
    char c = ToUpper(m_text[index]);
    // Y counts as a vowel here, so IsConsonantAt refuses it.
    return c == 'A' || c == 'E' || c == 'I' || c == 'O' || c == 'U' || c == 'Y';
}

bool SString::IsConsonantAt(int index) const
{
    if (index < 0 || index >= m_length) return false;
    // The letter test comes in because digits and punctuation are not vowels either.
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

// Both indexes are checked before anything moves, so one bad index leaves the text unchanged.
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
// These forms hand over only the other's text pointer, not its length, so the comparison relies on
// the closing zero.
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
    return textalgo::FindChar(m_text, m_length, ch, start, count);
}

int SString::FindCharNoCase(char ch, int start, int count) const
{
    int end;
    // ClampRange turns start and count into the range from start up to, but not including, end.
    // Without a usable range the answer is -1.
    if (!ClampRange(m_length, start, count, end)) return -1;
    char folded = ToLower(ch);
    for (int i = start; i < end; ++i)
        if (ToLower(m_text[i]) == folded) return i;
    return -1;
}

int SString::Find(const char* text, int start, int count, bool after) const
{
    return textalgo::Find(m_text, m_length, text, TextLength(text), start, count, after);
}

int SString::FindNoCase(const char* text, int start, int count) const
{
    return textalgo::FindNoCase(m_text, m_length, text, TextLength(text), start, count);
}

int SString::FindOut(const char* text, int index, char quote) const
{
    int length = TextLength(text);
    if (length <= 0 || index < 0 || index >= m_length) return -1;
    // The scan assumes that index lies outside quotes; started within a quoted stretch, it would
    // take inside for outside.
    bool outside = true;
    // Stops where fewer than length bytes remain, so memcmp never reads past the text.
    for (int i = index; m_length - i >= length; ++i) {
        // Each quote switches sides and is never itself a match. Searching a'b'b for b with the
        // quote ' skips the b at 2 and returns 4.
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
        // A hit counts only if the byte behind it cannot continue a name: searching "idx id" for
        // id rejects 0 because of the x and returns 4. At the end of the text GetAt gives 0, which
        // ends a name as well.
        char behind = GetAt(found + length);
        if (!IsAlnum(behind) && behind != '_') return found;
        // The rejected hit was outside quotes and did not start with one, so the search can resume
        // one byte on with its assumption intact.
        index = found + 1;
    }
}

int SString::FindOneOf(const char* chars, int start, int count, bool caseSensitive) const
{
    int end;
    int setLength = TextLength(chars);
    if (setLength <= 0 || !ClampRange(m_length, start, count, end)) return -1;
    // The text is the outer loop, so the earliest position wins whatever the order of chars.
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
    if (setLength < 0) return -1;
    // An empty set rules nothing out, so the first byte of the range is the answer.
    for (int i = start; i < end; ++i)
        if (setLength == 0 || !memchr(set, m_text[i], size_t(setLength))) return i;
    return -1;
}

int SString::FindNonBlank(bool spacesOnly) const
{
    for (int i = 0; i < m_length; ++i)
        if (!textrules::IsBlank(m_text[i], spacesOnly)) return i;
    // A text of nothing but blanks gives its length, not -1, so the result also serves as the
    // number of leading blanks.
    return m_length;
}

int SString::ReverseFind(char ch, int index) const
{
    // -1 stands for the last character; in an empty text it stays -1 and the next line answers.
    // Other indexes outside the text are refused, not clamped.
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
    // A char passed through the dots arrives as an int, so it is read as one. As in
    // ReverseFindOneOf, the first character that occurs wins.
    for (int k = 0; k < n && found < 0; ++k) found = ReverseFind(char(va_arg(args, int)), index);
    va_end(args);
    return found;
}

// ---------------------------------------------------------------------------
// Substrings

SString SString::Mid(int index, int count) const
{
    return textalgo::Mid<SString>(m_text, m_length, index, count);
}

SString SString::Left(int n) const
{
    return textalgo::Left(*this, n);
}

SString SString::Right(int n) const
{
    return textalgo::Right(*this, n);
}

SString SString::GetSub(int start, int end) const
{
    return textalgo::GetSub(*this, start, end);
}

SString SString::LeftTo(char ch) const
{
    return textalgo::LeftTo(*this, ch);
}

SString SString::LeftPart(char ch) const
{
    return textalgo::LeftPart(*this, ch);
}

SString SString::RightPart(char ch) const
{
    return textalgo::RightPart(*this, ch);
}

SString SString::RightOfLast(char ch) const
{
    int at = ReverseFind(ch, -1);
    // A text without ch comes back whole: for a dot, a.b.c gives c and abc gives abc.
    return at < 0 ? Mid(0, -1) : Mid(at + 1, -1);
}

SString SString::GetLower() const
{
    return textalgo::GetLower(*this);
}

SString SString::GetUpper() const
{
    return textalgo::GetUpper(*this);
}

SString SString::GetNoSpaces(bool tabsToo) const
{
    return textalgo::GetNoSpaces(*this, tabsToo);
}

// ---------------------------------------------------------------------------
// Editing in place

SString& SString::Insert(const char* text, int index, int count)
{
    SStringStore(*this)->Insert(text, index, count);
    return *this;
}

SString& SString::InsertChar(char ch, int index, int count)
{
    SStringStore(*this)->InsertChar(ch, index, count);
    return *this;
}

int SString::Delete(int index, int count)
{
    return SStringStore(*this)->Delete(index, count);
}

SString& SString::ReplaceRange(int index, int count, const char* text)
{
    SStringStore(*this)->ReplaceRange(index, count, text);
    return *this;
}

SString& SString::SetSub(int start, int end, const char* text)
{
    SStringStore(*this)->SetSub(start, end, text);
    return *this;
}

int SString::Replace(const char* oldText, const char* newText, int start, int count, bool caseSensitive)
{
    return SStringStore(*this)->ReplaceAll(oldText, newText, start, count, caseSensitive);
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
        // A new character of 0 cuts the text at the first match instead of putting zeros inside
        // it. Later matches still count: replacing / by 0 in a/b/c leaves a and returns 2.
        if (newChar == 0) {
            if (cut < 0) cut = i;
        } else {
            m_text[i] = newChar;
        }
    }
    // The cut waits until the loop is over, so the whole range is counted first.
    if (cut >= 0) Resize(cut, true);
    return found;
}

int SString::TrimLeft(int count, bool spacesOnly)
{
    return SStringStore(*this)->TrimLeft(count, spacesOnly);
}

int SString::TrimRight(int count, bool spacesOnly)
{
    return SStringStore(*this)->TrimRight(count, spacesOnly);
}

int SString::Trim(int leftCount, int rightCount, bool spacesOnly)
{
    return SStringStore(*this)->Trim(leftCount, rightCount, spacesOnly);
}

SString& SString::SetLower()
{
    // Case changes keep the length, so the bytes are rewritten in place without going through the
    // store.
    textalgo::SetLower(m_text, m_length);
    return *this;
}

SString& SString::SetUpper()
{
    textalgo::SetUpper(m_text, m_length);
    return *this;
}

SString& SString::RemoveSpaces(bool tabsToo)
{
    SStringStore(*this)->RemoveSpaces(tabsToo);
    return *this;
}

SString& SString::Reverse()
{
    textalgo::Reverse(m_text, m_length);
    return *this;
}

// Drops a leading number and the separators behind it: in "12. Song" the digits end at 2, the dot
// is skipped, then the space, and Song remains. A text that does not start with a digit is left
// alone.
SString& SString::RemoveTitleNumber()
{
    if (m_length == 0 || !IsDigit(m_text[0])) return *this;
    int i = 0;
    while (i < m_length && IsDigit(m_text[i])) ++i;
    ++i;  // the byte right behind the number, whatever it is
    while (i < m_length && (m_text[i] == ' ' || m_text[i] == '-' || m_text[i] == '.')) ++i;
    // If nothing would remain, as with "2024" or "12 -", the text is kept whole. Here i can be one
    // past the length, since the byte behind the number was skipped unchecked.
    if (i < m_length) Delete(0, i);
    return *this;
}
