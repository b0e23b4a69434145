// SArray: the SDK's growable array template, and SArrayEx, its variant that
// owns (deletes) its pointer elements.
//
// Elements are stored by value in one buffer whose capacity is the smallest
// power of two, at least 8, that holds the count; the buffer is replaced
// whenever that figure changes, shrinking included. Every element-level
// decision (copying in, removal hook, order, text form) goes through the
// virtual operations, so derived arrays give their elements behaviour while
// the algorithms stay here.
//
// Index conventions: a range is (start, end) with an exclusive end; a start
// outside the elements makes an operation find or do nothing; an end that is
// negative or beyond the count means the count.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <type_traits>
#include <utility>

#include "RandomNumbers.h"
#include "SString.h"

// Compare-mode bits handed to every element comparison.
enum SCompareMode {
    CMP_DESCENDING = 1,
    CMP_INSENSITIVE = 2,
    CMP_SAMETYPE = 256,
};

namespace sarray_detail {

template <typename T, typename = void>
struct HasLess : std::false_type {};
template <typename T>
struct HasLess<T, decltype(void(std::declval<const T&>() < std::declval<const T&>()))>
    : std::true_type {};

// The natural order of two element values: their operator< where the type has
// one, else their bytes (structures such as rectangles or GUIDs).
template <typename T>
int NaturalOrder(const T& a, const T& b)
{
    if constexpr (std::is_pointer<T>::value) {
        uintptr_t x = reinterpret_cast<uintptr_t>(a), y = reinterpret_cast<uintptr_t>(b);
        return x == y ? 0 : (x < y ? -1 : 1);
    } else if constexpr (HasLess<T>::value) {
        return a < b ? -1 : (b < a ? 1 : 0);
    } else {
        int c = memcmp(&a, &b, sizeof(T));
        return c == 0 ? 0 : (c < 0 ? -1 : 1);
    }
}

}  // namespace sarray_detail

class SFile;

template <typename T>
class SArray {
public:
    SArray() : m_fixed(false), m_capacity(0), m_count(0), m_buffer(nullptr), m_compareMode(0) {}
    SArray(const SArray& other) : SArray() { Assign(other); }
    SArray& operator=(const SArray& other)
    {
        if (&other != this) Assign(other);
        return *this;
    }

    // Virtual operations, in slot order.
    virtual ~SArray() { ReleaseBuffer(); }
    virtual void Assign(const SArray<T>& other);
    virtual void Free();
    virtual void CreateElement(T* slot, const T& source, int index, intptr_t context) { *slot = source; }
    virtual void OnRemoveElement(T* slot, int index, intptr_t context) {}
    virtual int CompareElements(const T& a, const T& b, int mode, intptr_t context) const { return -2; }
    virtual void ElementFromText(T* slot, const SString& text, int index, intptr_t context) {}
    virtual SString ElementToText(const T& element, int index, intptr_t context) const
    {
        SString empty;
        empty.Resize(0, false);
        return empty;
    }

    int GetCount() const { return m_count; }
    int GetCapacity() const { return m_capacity; }
    bool IsFixed() const { return m_fixed; }
    // Makes the array fixed with the given number of slots: Resize then only
    // changes the count while it stays within them (beyond them the array
    // grows and is no longer fixed).
    void SetFixed(int capacity);
    T& Get(int index) const { return m_buffer[index]; }
    T* ElementAt(int index) const { return m_buffer + index; }
    T* GetBuffer() const { return m_buffer; }
    T& GetFirst() const { return m_buffer[0]; }
    T& GetLast() const { return m_buffer[m_count - 1]; }
    void Set(int index, const T& value);
    void SetLast(const T& value)
    {
        if (m_count > 0) m_buffer[m_count - 1] = value;
    }
    int GetCompareMode() const { return m_compareMode; }
    void SetCompareMode(int mode) { m_compareMode = mode; }

    void Resize(int count, bool keep);
    void SetCount(int count) { Resize(count, true); }
    int Insert(const T& value, int index = -1, int count = 1);
    int Add(const T& value) { return Insert(value, -1, 1); }
    void Remove(int index, int count = 1);
    void RemoveLast()
    {
        if (m_count > 0) Remove(m_count - 1, 1);
    }
    void RemoveAll()
    {
        if (m_count > 0) Resize(0, false);
    }

    // Pointer arrays: delete elements through their virtual destructor.
    void DeleteItems() { DeleteRange(0, m_count); }
    void DeleteAll()
    {
        DeleteItems();
        RemoveAll();
    }
    void DeleteRange(int index, int count);
    void DeleteAt(int index, int count = 1)
    {
        DeleteRange(index, count);
        Remove(index, count);
    }

    bool Move(int from, int to, int count = 1);
    bool Swap(int i, int j);
    T& GetRandom(int start = 0, int end = -1) const;
    void Sort(int start = 0, int end = -1, intptr_t context = 0);
    int CompareItems(const T& a, const T& b, int mode, intptr_t context = 0) const;
    int Find(const T& value, int start = 0, int end = -1, intptr_t context = 0) const;
    int FindSorted(const T& value, int start = 0, int end = -1, intptr_t context = 0) const;
    int FindSortedIndex(const T& value, int start = 0, int end = -1, intptr_t context = 0) const;
    int InsertSorted(const T& value, int start = 0, int end = -1, intptr_t context = 0);
    int RemoveFound(const T& value, int start = 0, int end = -1);

    // One element per text line of a stream, through ElementFromText and
    // ElementToText (bodies with the streams, at the end of this file).
    bool Load(SFile* stream, intptr_t context = 0);
    bool Save(SFile* stream, intptr_t context = 0);

protected:
    static constexpr bool kClassElements = !std::is_trivially_copyable<T>::value;

    // Counts stay below 2^30 so that the power-of-two capacity cannot wrap.
    static constexpr int kMaxCount = (1 << 30) - 1;

    static int CapacityFor(int count)
    {
        if (count > kMaxCount) abort();  // cannot be allocated: ends the program
        int capacity = 8;
        while (capacity < count) capacity <<= 1;
        return capacity;
    }
    static T* AllocateSlots(int capacity)
    {
        if constexpr (kClassElements) return new T[capacity];
        return static_cast<T*>(::operator new(sizeof(T) * size_t(capacity)));
    }
    static void ReleaseSlots(T* buffer)
    {
        if (!buffer) return;
        if constexpr (kClassElements) {
            delete[] buffer;
        } else {
            ::operator delete(buffer);
        }
    }
    // Copies n slots; the ranges may overlap.
    static void MoveSlots(T* dst, T* src, int n)
    {
        if (n <= 0 || dst == src) return;
        if constexpr (kClassElements) {
            // The sources are left behind: their contents may move.
            if (dst < src) {
                for (int i = 0; i < n; ++i) dst[i] = std::move(src[i]);
            } else {
                for (int i = n - 1; i >= 0; --i) dst[i] = std::move(src[i]);
            }
        } else {
            memmove(static_cast<void*>(dst), static_cast<const void*>(src), sizeof(T) * size_t(n));
        }
    }
    void ReleaseBuffer()
    {
        ReleaseSlots(m_buffer);
        m_buffer = nullptr;
        m_capacity = 0;
        m_count = 0;
        m_compareMode = 0;
    }
    // Clamps (start, end) to the elements; false for a start outside them.
    bool ClampRange(int start, int& end) const
    {
        if (start < 0 || start >= m_count) return false;
        if (end < 0 || end > m_count) end = m_count;
        return true;
    }
    void SwapSlots(int i, int j)
    {
        T t = std::move(m_buffer[i]);
        m_buffer[i] = std::move(m_buffer[j]);
        m_buffer[j] = std::move(t);
    }
    int Partition(int start, int end, intptr_t context);
    int SearchSorted(const T& value, int& lo, int hi, intptr_t context) const;

    bool m_fixed;
    int m_capacity;
    int m_count;
    T* m_buffer;
    int m_compareMode;
};

// SArrayEx: a pointer array that owns its elements; freeing and destroying
// it deletes them first.
template <typename T>
class SArrayEx : public SArray<T> {
public:
    SArrayEx() = default;
    SArrayEx(const SArrayEx&) = delete;
    SArrayEx& operator=(const SArrayEx&) = delete;
    ~SArrayEx() override
    {
        this->DeleteItems();
        this->ReleaseBuffer();
    }
    void Free() override
    {
        this->DeleteItems();
        this->ReleaseBuffer();
    }
};

// ---------------------------------------------------------------------------

template <typename T>
void SArray<T>::Assign(const SArray<T>& other)
{
    if (&other == this) return;
    Resize(other.m_count, false);
    m_compareMode = other.m_compareMode;
    for (int i = 0; i < m_count; ++i) m_buffer[i] = other.m_buffer[i];
}

template <typename T>
void SArray<T>::Free()
{
    bool fixed = m_fixed;
    ReleaseBuffer();
    m_fixed = fixed;
}

template <typename T>
void SArray<T>::SetFixed(int capacity)
{
    m_fixed = false;
    if (capacity < m_count) capacity = m_count;
    if (capacity < 1) capacity = 1;
    T* buffer = AllocateSlots(capacity);
    MoveSlots(buffer, m_buffer, m_count);
    ReleaseSlots(m_buffer);
    m_buffer = buffer;
    m_capacity = capacity;
    m_fixed = true;
}

template <typename T>
void SArray<T>::Resize(int count, bool keep)
{
    if (count < 0) count = 0;
    int old = m_count;
    m_count = count;
    if (m_fixed && m_buffer) {
        if (count <= m_capacity) return;
        // More elements than slots: every caller of Resize writes the new
        // slots, so the array grows and stops being fixed rather than let
        // them write past its buffer.
        m_fixed = false;
    }
    int capacity = CapacityFor(count);
    if (capacity == m_capacity && m_buffer) return;
    T* buffer = AllocateSlots(capacity);
    if (keep) MoveSlots(buffer, m_buffer, old < count ? old : count);
    ReleaseSlots(m_buffer);
    m_buffer = buffer;
    m_capacity = capacity;
}

template <typename T>
void SArray<T>::Set(int index, const T& value)
{
    if (index == -1) {
        for (int i = 0; i < m_count; ++i) m_buffer[i] = value;
        return;
    }
    if (index >= 0 && index < m_count) m_buffer[index] = value;
}

template <typename T>
int SArray<T>::Insert(const T& value, int index, int count)
{
    if (count < 1 || count > kMaxCount - m_count) return -1;
    // The value may be an element of this array: keep a copy across the growth.
    T copy = value;
    if (index < 0 || index > m_count) index = m_count;
    int old = m_count;
    SetCount(m_count + count);
    MoveSlots(m_buffer + index + count, m_buffer + index, old - index);
    for (int i = 0; i < count; ++i) CreateElement(m_buffer + index + i, copy, index + i, 0);
    return index;
}

template <typename T>
void SArray<T>::Remove(int index, int count)
{
    if (index < 0 || index >= m_count || count == 0) return;
    if (count < 0 || count > m_count - index) count = m_count - index;
    MoveSlots(m_buffer + index, m_buffer + index + count, m_count - index - count);
    Resize(m_count - count, true);
}

template <typename T>
void SArray<T>::DeleteRange(int index, int count)
{
    if (index < 0 || index >= m_count) return;
    if (count < 0 || count > m_count - index) count = m_count - index;
    for (int i = index; i < index + count; ++i) {
        T element = m_buffer[i];
        if (!element) continue;
        OnRemoveElement(m_buffer + i, i, 0);
        // The hook may have taken the element over and cleared its slot.
        if (m_buffer[i] == element) delete element;
        m_buffer[i] = nullptr;
    }
}

template <typename T>
bool SArray<T>::Move(int from, int to, int count)
{
    if (from < 0 || from >= m_count || to < -1 || to > m_count || count <= 0) return false;
    if (to == -1 || to >= m_count) to = m_count - 1;
    if (from == to || count > m_count - from) return false;
    if (from < to && to + count > m_count) to = m_count - count;
    if (count == 1) {
        T carried = std::move(m_buffer[from]);
        if (from < to) {
            MoveSlots(m_buffer + from, m_buffer + from + 1, to - from);
        } else {
            MoveSlots(m_buffer + to + 1, m_buffer + to, from - to);
        }
        m_buffer[to] = std::move(carried);
        return true;
    }
    T* block = AllocateSlots(count);
    MoveSlots(block, m_buffer + from, count);
    if (from < to) {
        MoveSlots(m_buffer + from, m_buffer + from + count, to - from);
    } else {
        MoveSlots(m_buffer + to + count, m_buffer + to, from - to);
    }
    MoveSlots(m_buffer + to, block, count);
    ReleaseSlots(block);
    return true;
}

template <typename T>
bool SArray<T>::Swap(int i, int j)
{
    if (i < 0 || i >= m_count || j < 0 || j >= m_count || i == j) return false;
    SwapSlots(i, j);
    return true;
}

template <typename T>
T& SArray<T>::GetRandom(int start, int end) const
{
    if (end < 0 || end > m_count) end = m_count;
    if (end <= start) return m_buffer[start];
    return m_buffer[start + RandomInt(unsigned(end - start))];
}

template <typename T>
int SArray<T>::CompareItems(const T& a, const T& b, int mode, intptr_t context) const
{
    int order = CompareElements(a, b, mode, context);
    if (order != -2) return order;
    order = sarray_detail::NaturalOrder(a, b);
    return (mode & CMP_DESCENDING) ? -order : order;
}

// The classic exchange partition around the middle element; answers the
// pivot's final index.
template <typename T>
int SArray<T>::Partition(int start, int end, intptr_t context)
{
    SwapSlots(start, (start + end - 1) / 2);
    int last = start;
    for (int i = start + 1; i < end; ++i) {
        if (CompareItems(m_buffer[i], m_buffer[start], m_compareMode, context) < 0) SwapSlots(++last, i);
    }
    SwapSlots(start, last);
    return last;
}

template <typename T>
void SArray<T>::Sort(int start, int end, intptr_t context)
{
    if (m_count <= 1 || start < 0 || start > m_count || end < -1 || end > m_count) return;
    if (end == -1) end = m_count;
    // Recursing into the smaller part and looping on the larger one bounds
    // the stack depth by log2(count), even for ranges of equal elements.
    while (end - start >= 2) {
        int pivot = Partition(start, end, context);
        if (pivot - start < end - pivot - 1) {
            Sort(start, pivot, context);
            start = pivot + 1;
        } else {
            Sort(pivot + 1, end, context);
            end = pivot;
        }
    }
}

template <typename T>
int SArray<T>::Find(const T& value, int start, int end, intptr_t context) const
{
    if (!ClampRange(start, end)) return -1;
    for (int i = start; i < end; ++i)
        if (CompareItems(m_buffer[i], value, m_compareMode, context) == 0) return i;
    return -1;
}

// The index of value in the sorted [lo, hi), or -1 with lo left where the
// search ended (the insertion point within the range).
template <typename T>
int SArray<T>::SearchSorted(const T& value, int& lo, int hi, intptr_t context) const
{
    while (lo < hi) {
        int mid = (lo + hi) / 2;
        int order = CompareItems(value, m_buffer[mid], m_compareMode, context);
        if (order == 0) return mid;
        if (order < 0) {
            hi = mid;
        } else {
            lo = mid + 1;
        }
    }
    return -1;
}

template <typename T>
int SArray<T>::FindSorted(const T& value, int start, int end, intptr_t context) const
{
    if (!ClampRange(start, end)) return -1;
    return SearchSorted(value, start, end, context);
}

template <typename T>
int SArray<T>::FindSortedIndex(const T& value, int start, int end, intptr_t context) const
{
    // An empty range has no place to offer: the caller (InsertSorted,
    // FastInsert) then appends.
    if (!ClampRange(start, end) || end <= start) return -1;
    int lo = start;
    int found = SearchSorted(value, lo, end, context);
    if (found >= 0) return found;
    // Behind a range that ends before the last element, the element at the
    // range's end still decides between end and end + 1: that is the defined
    // answer, which callers may depend on, not an oversight to correct.
    if (lo >= m_count) return m_count;
    return CompareItems(value, m_buffer[lo], m_compareMode, context) >= 0 ? lo + 1 : lo;
}

template <typename T>
int SArray<T>::InsertSorted(const T& value, int start, int end, intptr_t context)
{
    int index = FindSortedIndex(value, start, end, context);
    return Insert(value, index, 1);
}

template <typename T>
int SArray<T>::RemoveFound(const T& value, int start, int end)
{
    if (!ClampRange(start, end)) return 0;
    T copy = value;
    int removed = 0;
    for (int i = start; i < end;) {
        if (CompareItems(m_buffer[i], copy, m_compareMode, 0) != 0) {
            ++i;
            continue;
        }
        if constexpr (std::is_pointer<T>::value) DeleteRange(i, 1);
        Remove(i, 1);
        --end;
        ++removed;
    }
    return removed;
}

// Loading and saving as text lines: these need the stream class, which only
// knows SString and SUniString, so it can come last.
#include "SFile.h"

// Replaces the contents by one element per line; an empty last line without
// a line break ends the loading.
template <typename T>
bool SArray<T>::Load(SFile* stream, intptr_t context)
{
    if (!stream) return false;
    Free();
    while (!stream->IsEnd()) {
        bool hasBreak = false;
        SString line = stream->ReadLine(true, -1, &hasBreak);
        if (line.GetLength() == 0 && !hasBreak) break;
        int index = m_count;
        SetCount(index + 1);
        ElementFromText(ElementAt(index), line, index, context);
    }
    return true;
}

// False as soon as the stream refuses part of a line: a list cut short must
// not pass for a saved one.
template <typename T>
bool SArray<T>::Save(SFile* stream, intptr_t context)
{
    if (!stream) return false;
    for (int i = 0; i < m_count; ++i) {
        SString line = ElementToText(m_buffer[i], i, context);
        const char* text = line.GetBuffer() ? line.GetBuffer() : "";
        if (stream->WriteLine(text) != line.GetLength() + 2) return false;
    }
    return stream->Flush();
}
