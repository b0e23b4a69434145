// The storage, search and editing code of SString and SUniString, written once
// over the character type so that the two cannot drift apart. Both classes keep
// their own public members and forward to these templates; everything here is
// inline so that the hot paths cost what the hand-written copies did.
//
// Three layers:
// - functions over a read-only text given by pointer and length;
// - TextStore, the three storage fields of a string (by reference), for the
//   operations that may replace the buffer;
// - functions over either string class that use only its public members.
#pragma once

#include <cstring>
#include <cwchar>

#include "CharClass.h"
#include "SLargeBlocks.h"
#include "SSmallBlocks.h"
#include "TextRules.h"

namespace textalgo {

// Up to 16 bytes, the common length of a word or a name, copied without a
// call into the run-time: every byte is read before any is written, so the
// two ranges may overlap.
inline void CopyShort(void* to, const void* from, size_t bytes)
{
    char* d = static_cast<char*>(to);
    const char* s = static_cast<const char*>(from);
    if (bytes >= 8) {
        unsigned long long head, tail;
        memcpy(&head, s, 8);
        memcpy(&tail, s + bytes - 8, 8);
        memcpy(d, &head, 8);
        memcpy(d + bytes - 8, &tail, 8);
    } else if (bytes >= 4) {
        unsigned head, tail;
        memcpy(&head, s, 4);
        memcpy(&tail, s + bytes - 4, 4);
        memcpy(d, &head, 4);
        memcpy(d + bytes - 4, &tail, 4);
    } else if (bytes > 0) {
        char first = s[0], middle = s[bytes / 2], last = s[bytes - 1];
        d[0] = first;
        d[bytes / 2] = middle;
        d[bytes - 1] = last;
    }
}

template <typename C>
inline void CopyChars(C* dst, const C* src, int n)
{
    if (n <= 0) return;
    size_t bytes = sizeof(C) * size_t(n);
    if (bytes <= 16)
        CopyShort(dst, src, bytes);
    else
        memcpy(dst, src, bytes);
}

template <typename C>
inline void MoveChars(C* dst, const C* src, int n)
{
    if (n <= 0) return;
    size_t bytes = sizeof(C) * size_t(n);
    if (bytes <= 16)
        CopyShort(dst, src, bytes);
    else
        memmove(dst, src, bytes);
}


// Clamps a (start, count) range of a text of the given length to [start, end).
// False when the range holds nothing to look at.
inline bool ClampRange(int length, int& start, int count, int& end)
{
    if (start < 0) start = 0;
    if (start >= length) return false;
    end = (count < 0 || count > length - start) ? length : start + count;
    return true;
}

// ---------------------------------------------------------------------------
// Read-only texts

inline const char* ScanChar(const char* s, char ch, int n)
{
    return static_cast<const char*>(memchr(s, ch, size_t(n)));
}

inline const wchar_t* ScanChar(const wchar_t* s, wchar_t ch, int n)
{
    for (const wchar_t* end = s + n; s < end; ++s)
        if (*s == ch) return s;
    return nullptr;
}

template <typename C>
inline int FindChar(const C* text, int length, C ch, int start, int count)
{
    int end;
    if (!ClampRange(length, start, count, end)) return -1;
    const C* hit = ScanChar(text + start, ch, end - start);
    return hit ? int(hit - text) : -1;
}

// The pattern is taken by length so that a search loop measures it once.
template <typename C>
inline int Find(const C* text, int length, const C* pattern, int patternLength, int start, int count,
                bool after)
{
    int end;
    if (patternLength <= 0 || !ClampRange(length, start, count, end)) return -1;
    for (int i = start; i + patternLength <= end; ++i) {
        if (text[i] == pattern[0] && memcmp(text + i, pattern, sizeof(C) * size_t(patternLength)) == 0)
            return after ? i + patternLength : i;
    }
    return -1;
}

template <typename C>
inline int FindNoCase(const C* text, int length, const C* pattern, int patternLength, int start, int count)
{
    int end;
    if (patternLength <= 0 || !ClampRange(length, start, count, end)) return -1;
    for (int i = start; i + patternLength <= end; ++i)
        if (charclass::CompareTextN(text + i, pattern, patternLength, false) == 0) return i;
    return -1;
}

template <typename C>
inline void SetLower(C* text, int length)
{
    for (int i = 0; i < length; ++i) text[i] = charclass::ToLower(text[i]);
}

template <typename C>
inline void SetUpper(C* text, int length)
{
    for (int i = 0; i < length; ++i) text[i] = charclass::ToUpper(text[i]);
}

template <typename C>
inline void Reverse(C* text, int length)
{
    for (int i = 0, j = length - 1; i < j; ++i, --j) {
        C c = text[i];
        text[i] = text[j];
        text[j] = c;
    }
}

// A text an edit reads: the source itself, or a copy of it when it lies in the
// buffer being edited (the edit would move or free it). Short copies stay on
// the stack.
template <typename C>
class StableText {
public:
    StableText(const C* source, int length, bool copy) : m_heap(nullptr), m_text(source)
    {
        if (!copy) return;
        C* buffer = length <= kSmall ? m_small : (m_heap = new C[length]);
        CopyChars(buffer, source, length);
        m_text = buffer;
    }
    // (The test spares an append of a short text the run-time's free call.)
    ~StableText()
    {
        if (m_heap) delete[] m_heap;
    }
    StableText(const StableText&) = delete;
    StableText& operator=(const StableText&) = delete;
    const C* Get() const { return m_text; }

private:
    static const int kSmall = 64;
    C m_small[kSmall];
    C* m_heap;
    const C* m_text;
};

// ---------------------------------------------------------------------------
// Storage: a NUL-terminated buffer whose capacity follows
// textrules::CapacityFor, or one adopted by Attach (capacity = length + 1)
// until the next edit that changes the length. Buffers of a small-block class
// size come from those lists, those of a size the large blocks keep from
// them, the others from the heap; a buffer is given back by the same test on
// its capacity, so an adopted one of a class size joins the lists (it holds
// that many characters, all a list asks), and one of a large block's size is
// copied into a large block when it is adopted.

template <typename C>
struct TextStore {
    C*& text;
    int& length;
    int& capacity;
    // The string's own room for a text of the smallest capacity, or null:
    // such a text then needs no buffer of its own. It is handed out only
    // while the text is elsewhere, so that an edit that builds its result in
    // a new buffer never writes over the text it reads.
    C* room = nullptr;

    static const int kRoom = 8;

    C* NewChars(int count) const
    {
        if (count == kRoom && room && text != room) return room;
        return NewBuffer(count);
    }

    void FreeChars(C* chars, int count) const
    {
        if (chars != room) FreeBuffer(chars, count);
    }

    // A buffer of count characters elsewhere than in a string's room. A
    // long text's buffer of a size the large blocks keep comes from them:
    // a text joined or read again and again then finds its pages touched.
    static C* NewBuffer(int count)
    {
        size_t bytes = size_t(count) * sizeof(C);
        if (smallblocks::IsClassSize(bytes)) return static_cast<C*>(smallblocks::Take(bytes));
        if (largeblocks::IsKeptSize(bytes)) return static_cast<C*>(largeblocks::Take(bytes));
        return new C[count];
    }

    static void FreeBuffer(C* chars, int count)
    {
        if (!chars) return;
        size_t bytes = size_t(count) * sizeof(C);
        if (smallblocks::IsClassSize(bytes)) {
            smallblocks::Give(chars, bytes);
            return;
        }
        if (largeblocks::IsKeptSize(bytes)) {
            largeblocks::Give(chars, bytes);
            return;
        }
        delete[] chars;
    }

    // The buffer goes; the string reads as one that never had a text.
    void Release()
    {
        FreeChars(text, capacity);
        text = nullptr;
        length = capacity = 0;
    }

    bool Owns(const C* p) const { return p && text && p >= text && p < text + capacity; }

    void Resize(int newLength, bool keep)
    {
        if (newLength < 0) newLength = 0;
        int newCapacity = textrules::CapacityFor(newLength);
        if (newCapacity != capacity || !text) {
            C* buffer = NewChars(newCapacity);
            if (keep && text) CopyChars(buffer, text, length < newLength ? length : newLength);
            FreeChars(text, capacity);
            text = buffer;
            capacity = newCapacity;
        }
        length = newLength;
        text[newLength] = 0;
    }

    // A null source empties the text; a negative length reads up to the
    // terminator.
    void Set(const C* source, int sourceLength)
    {
        if (!source) {
            Resize(0, false);
            return;
        }
        if (sourceLength < 0) sourceLength = charclass::TextLength(source);
        if (sourceLength < 0) return;  // Past the text limit: refused.
        int newCapacity = textrules::CapacityFor(sourceLength);
        if (newCapacity != capacity || !text) {
            // The source may lie in the old buffer: copy before releasing it.
            C* buffer = NewChars(newCapacity);
            CopyChars(buffer, source, sourceLength);
            FreeChars(text, capacity);
            text = buffer;
            capacity = newCapacity;
        } else {
            MoveChars(text, source, sourceLength);
        }
        length = sourceLength;
        text[sourceLength] = 0;
    }

    // Takes over the other string's buffer and leaves it without one. False,
    // with nothing done, when that buffer does not follow the storage rule (an
    // adopted one): it is to be copied so that this string follows it again.
    bool TakeOver(TextStore other)
    {
        if (!other.text || other.capacity != textrules::CapacityFor(other.length)) return false;
        FreeChars(text, capacity);
        text = other.text;
        length = other.length;
        capacity = other.capacity;
        other.text = nullptr;
        other.length = other.capacity = 0;
        return true;
    }

    void Attach(C* buffer, int bufferLength)
    {
        FreeChars(text, capacity);
        text = buffer;
        if (!buffer) {
            length = capacity = 0;
            return;
        }
        length = bufferLength < 0 ? charclass::TextLength(buffer) : bufferLength;
        if (length < 0) {
            // Past the text limit: the taken buffer goes, the text is empty.
            delete[] buffer;
            text = nullptr;
            length = capacity = 0;
            return;
        }
        capacity = length + 1;
        text[length] = 0;
        // Buffers of the large blocks' sizes are theirs: an adopted one of
        // such a size is copied into one of them.
        if (largeblocks::IsKeptSize(size_t(capacity) * sizeof(C))) {
            C* own = static_cast<C*>(largeblocks::Take(size_t(capacity) * sizeof(C)));
            CopyChars(own, text, capacity);
            delete[] text;
            text = own;
        }
    }

    void SetLength(C ch, int newLength)
    {
        int old = length;
        Resize(newLength, true);
        if (ch != 0)
            for (int i = old; i < length; ++i) text[i] = ch;
    }

    // A NUL cuts the text there; the capacity stays, only the terminator moves.
    void SetAt(int index, C ch)
    {
        if (index < 0 || index >= length) return;
        text[index] = ch;
        if (ch == 0) length = index;
    }

    // Replaces [index, index + count) by gap characters left for the caller to
    // write, and answers where they start. The caller has clamped the range.
    C* OpenGap(int index, int count, int gap)
    {
        int tail = length - index - count;
        int newLength = length - count + gap;
        int newCapacity = textrules::CapacityFor(newLength);
        if (newCapacity == capacity && text) {
            if (gap != count) MoveChars(text + index + gap, text + index + count, tail);
        } else {
            C* buffer = NewChars(newCapacity);
            CopyChars(buffer, text, index);
            CopyChars(buffer + index + gap, text + index + count, tail);
            FreeChars(text, capacity);
            text = buffer;
            capacity = newCapacity;
        }
        length = newLength;
        text[newLength] = 0;
        return text + index;
    }

    // Replaces a clamped range by sourceLength characters of source, which
    // may lie in this string's own buffer.
    void Replace(int index, int count, const C* source, int sourceLength)
    {
        if (!source) sourceLength = 0;
        if (sourceLength < 0 || !textrules::FitsTextLength(length - count + 1LL * sourceLength)) return;
        StableText<C> stable(source, sourceLength, Owns(source));
        CopyChars(OpenGap(index, count, sourceLength), stable.Get(), sourceLength);
    }

    // A null text changes nothing but gives a string without a buffer one.
    void Append(const C* source)
    {
        if (!source) {
            if (!text) Resize(0, false);
            return;
        }
        Replace(length, 0, source, charclass::TextLength(source));
    }

    void ReplaceRange(int index, int count, const C* source)
    {
        if (index < 0) index = 0;
        if (index > length) return;
        if (count < 0 || count > length - index) count = length - index;
        Replace(index, count, source, charclass::TextLength(source));
    }

    void SetSub(int start, int end, const C* source)
    {
        if (start < 0) start = 0;
        if (start >= length || end <= start) return;
        if (end > length) end = length;
        Replace(start, end - start, source, charclass::TextLength(source));
    }

    void Insert(const C* source, int index, int count)
    {
        int sourceLength = charclass::TextLength(source);
        if (index < 0) index = length;
        if (index > length || count < 1 || sourceLength <= 0) return;
        if (!textrules::FitsTextLength(length + 1LL * sourceLength * count)) return;
        StableText<C> stable(source, sourceLength, Owns(source));
        C* gap = OpenGap(index, 0, sourceLength * count);
        for (int k = 0; k < count; ++k) CopyChars(gap + k * sourceLength, stable.Get(), sourceLength);
    }

    void InsertChar(C ch, int index, int count)
    {
        if (index < 0) index = length;
        if (index > length || count < 1) return;
        if (!textrules::FitsTextLength(length + 1LL * count)) return;
        C* gap = OpenGap(index, 0, count);
        for (int k = 0; k < count; ++k) gap[k] = ch;
    }

    int Delete(int index, int count)
    {
        int end;
        if (!ClampRange(length, index, count, end) || end == index) return 0;
        OpenGap(index, end - index, 0);
        return end - index;
    }

    // Two passes over the text, one to count the matches and one to build the
    // result in a new buffer: moving the tail once per match would make the
    // work grow with the square of the matches.
    int ReplaceAll(const C* from, const C* to, int start, int count, bool caseSensitive)
    {
        int fromLength = charclass::TextLength(from);
        int toLength = charclass::TextLength(to);
        int end;
        if (fromLength <= 0 || toLength < 0 || !ClampRange(length, start, count, end)) return 0;
        StableText<C> oldText(from, fromLength, Owns(from));
        StableText<C> newText(to, toLength, Owns(to));
        auto next = [&](int position) {
            return caseSensitive
                       ? Find(text, length, oldText.Get(), fromLength, position, end - position, false)
                       : FindNoCase(text, length, oldText.Get(), fromLength, position, end - position);
        };
        int replaced = 0;
        for (int found = next(start); found >= 0; found = next(found + fromLength)) ++replaced;
        if (replaced == 0) return 0;
        long long newLength = length + 1LL * replaced * (toLength - fromLength);
        if (!textrules::FitsTextLength(newLength)) return 0;

        int newCapacity = textrules::CapacityFor(int(newLength));
        // A result for the string's room is built elsewhere first: the room
        // may hold the text being read.
        const bool intoRoom = room && newCapacity == kRoom;
        C* buffer = intoRoom ? NewBuffer(kRoom) : NewChars(newCapacity);
        CopyChars(buffer, text, start);
        C* out = buffer + start;
        int position = start;
        for (int k = 0; k < replaced; ++k) {
            int found = next(position);
            CopyChars(out, text + position, found - position);
            out += found - position;
            CopyChars(out, newText.Get(), toLength);
            out += toLength;
            position = found + fromLength;
        }
        CopyChars(out, text + position, length - position);
        if (intoRoom) {
            CopyChars(room, buffer, int(newLength));
            FreeBuffer(buffer, kRoom);
            buffer = room;
        }
        FreeChars(text, capacity);
        text = buffer;
        capacity = newCapacity;
        length = int(newLength);
        text[length] = 0;
        return replaced;
    }

    // A positive count cuts that many characters; a negative one the blanks.
    // Answers the blanks cut.
    int TrimLeft(int count, bool spacesOnly)
    {
        if (count == 0) return 0;
        if (count > 0) {
            Delete(0, count);
            return 0;
        }
        int blanks = 0;
        while (blanks < length && textrules::IsBlank(text[blanks], spacesOnly)) ++blanks;
        Delete(0, blanks);
        return blanks;
    }

    int TrimRight(int count, bool spacesOnly)
    {
        if (count == 0) return 0;
        if (count > 0) {
            Delete(count >= length ? 0 : length - count, -1);
            return 0;
        }
        int blanks = 0;
        while (blanks < length && textrules::IsBlank(text[length - 1 - blanks], spacesOnly)) ++blanks;
        if (blanks > 0) Delete(length - blanks, -1);
        return blanks;
    }

    int Trim(int leftCount, int rightCount, bool spacesOnly)
    {
        TrimRight(rightCount, spacesOnly);
        return TrimLeft(leftCount, spacesOnly);
    }

    void RemoveSpaces(bool tabsToo)
    {
        int kept = 0;
        for (int i = 0; i < length; ++i)
            if (!textrules::IsBlank(text[i], !tabsToo)) text[kept++] = text[i];
        if (kept != length) Resize(kept, true);
    }

    bool AddQuotes(C ch)
    {
        if (textrules::HasQuotes(text, length, ch)) return false;
        InsertChar(ch, 0, 1);
        InsertChar(ch, -1, 1);
        return true;
    }

    bool RemoveQuotes(C ch)
    {
        if (!textrules::HasQuotes(text, length, ch)) return false;
        Set(text + 1, length - 2);
        return true;
    }
};

// ---------------------------------------------------------------------------
// Either string class, through its public members

template <class S, typename C>
inline S Mid(const C* text, int length, int index, int count)
{
    S part;
    int end;
    if (count == 0 || !ClampRange(length, index, count, end)) {
        part.Resize(0, false);
        return part;
    }
    part.Set(text + index, end - index);
    return part;
}

template <class S>
inline S Left(const S& s, int n)
{
    return n <= 0 ? s.Mid(0, 0) : s.Mid(0, n);
}

template <class S>
inline S Right(const S& s, int n)
{
    if (n <= 0) return s.Mid(0, 0);
    if (n >= s.GetLength()) return s.Mid(0, -1);
    return s.Mid(s.GetLength() - n, n);
}

template <class S>
inline S GetSub(const S& s, int start, int end)
{
    if (start < 0) start = 0;
    if (start >= s.GetLength() || end <= start) return s.Mid(0, 0);
    if (end > s.GetLength()) end = s.GetLength();
    return s.Mid(start, end - start);
}

template <class S, typename C>
inline S LeftTo(const S& s, C ch)
{
    int at = s.FindChar(ch);
    return at < 0 ? s.Mid(0, -1) : s.Mid(0, at);
}

template <class S, typename C>
inline S LeftPart(const S& s, C ch)
{
    int at = s.FindChar(ch);
    return at < 0 ? s.Mid(0, 0) : s.Mid(0, at);
}

template <class S, typename C>
inline S RightPart(const S& s, C ch)
{
    int at = s.FindChar(ch);
    return at < 0 ? s.Mid(0, 0) : s.Mid(at + 1, -1);
}

template <class S>
inline S GetLower(const S& s)
{
    S copy(s);
    copy.SetLower();
    return copy;
}

template <class S>
inline S GetUpper(const S& s)
{
    S copy(s);
    copy.SetUpper();
    return copy;
}

template <class S>
inline S GetNoSpaces(const S& s, bool tabsToo)
{
    S copy(s);
    copy.RemoveSpaces(tabsToo);
    return copy;
}

}  // namespace textalgo
