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
#include "SLargeBlocks.h"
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

    // A count within the buffer's own power of two keeps it, without the
    // search for the capacity: an append does this for every element, so
    // that case is decided where the call is.
    void Resize(int count, bool keep)
    {
        if (KeepsBuffer(count)) {
            m_count = count;
            return;
        }
        ResizeBuffer(count, keep);
    }
    // Whether the count fits the buffer's own power of two, which Resize
    // then keeps as it is.
    bool KeepsBuffer(int count) const
    {
        return count >= 0 && m_buffer && !m_fixed && count <= m_capacity && m_capacity >= 8 &&
               (count > m_capacity / 2 || m_capacity == 8) && (m_capacity & (m_capacity - 1)) == 0;
    }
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
    void DeleteLast()
    {
        if (m_count > 0) DeleteRange(m_count - 1, 1);
    }
    // Each element of the range equal to value (or to an earlier element of
    // the range) is deleted; its slot stays null, or goes with the Remove
    // forms. Answer the number of matches.
    int DeleteFound(const T& value, int start = 0, int end = -1) { return DropFound(value, start, end, DROP_DELETE); }
    int DeleteAndRemoveFound(const T& value, int start = 0, int end = -1)
    {
        return DropFound(value, start, end, DROP_DELETE | DROP_REMOVE);
    }
    int DeleteClones(int start = 0, int end = -1) { return DropClones(start, end, DROP_DELETE); }
    int DeleteAndRemoveClones(int start = 0, int end = -1) { return DropClones(start, end, DROP_DELETE | DROP_REMOVE); }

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
    // Removes every element of the range equal to an earlier one of the
    // range; the first of each group stays. Answers the number removed.
    int RemoveClones(int start = 0, int end = -1) { return DropClones(start, end, DROP_REMOVE); }
    // Shuffles the range: each place in turn takes one of the elements not
    // placed yet, drawn with RandomInt.
    void Random(int start = 0, int end = -1);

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
        return static_cast<T*>(largeblocks::Take(sizeof(T) * size_t(capacity)));
    }
    // A buffer of AllocateSlots with its capacity.
    static void ReleaseSlots(T* buffer, int capacity)
    {
        if (!buffer) return;
        if constexpr (kClassElements) {
            delete[] buffer;
        } else {
            largeblocks::Give(buffer, sizeof(T) * size_t(capacity));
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
    // Resize's way for every count that changes the buffer (and for a
    // fixed array).
    __attribute__((noinline)) void ResizeBuffer(int count, bool keep);
    void ReleaseBuffer()
    {
        ReleaseSlots(m_buffer, m_capacity);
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
    enum DropMode { DROP_REMOVE = 1, DROP_DELETE = 2 };
    // Element index of the range matched: deleted (pointer arrays), removed,
    // or both. Answers whether the slot was removed.
    bool Drop(int index, int mode)
    {
        if constexpr (std::is_pointer<T>::value) {
            if (mode & DROP_DELETE) DeleteRange(index, 1);
        }
        if (!(mode & DROP_REMOVE) || index >= m_count) return false;
        Remove(index, 1);
        return true;
    }
    int DropFound(const T& value, int start, int end, int mode);
    int DropClones(int start, int end, int mode);
    bool Partition(int start, int end, intptr_t context, int& less, int& greater);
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
    ReleaseSlots(m_buffer, m_capacity);
    m_buffer = buffer;
    m_capacity = capacity;
    m_fixed = true;
}

template <typename T>
void SArray<T>::ResizeBuffer(int count, bool keep)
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
    if (m_buffer && count <= m_capacity && m_capacity >= 8 &&
        (count > m_capacity / 2 || m_capacity == 8) && (m_capacity & (m_capacity - 1)) == 0)
        return;
    int capacity = CapacityFor(count);
    if (capacity == m_capacity && m_buffer) return;
    T* buffer = AllocateSlots(capacity);
    if (keep) MoveSlots(buffer, m_buffer, old < count ? old : count);
    ReleaseSlots(m_buffer, m_capacity);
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
    int end = index + count;
    for (int i = index; i < end && i < m_count; ++i) {
        T element = m_buffer[i];
        if (!element) continue;
        OnRemoveElement(m_buffer + i, i, 0);
        // The hook may have taken the element over and cleared its slot, or
        // changed the array: only a slot that still exists is touched.
        if (i >= m_count) break;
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
    ReleaseSlots(block, count);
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

// A three-way partition around the middle element, which stays at start
// while the others are compared with it (element, pivot): afterwards
// [start, less) is below it, [less, greater) equal and [greater, end) above.
// Whatever a comparison answers, every index stays within [start, end); a
// comparison hook that shrinks the array under the range ends the sort
// (false), one that grows it leaves the range valid.
template <typename T>
bool SArray<T>::Partition(int start, int end, intptr_t context, int& less, int& greater)
{
    if (end > m_count) return false;
    SwapSlots(start, (start + end - 1) / 2);
    int lt = start + 1, i = start + 1, gt = end;
    while (i < gt) {
        int order = CompareItems(m_buffer[i], m_buffer[start], m_compareMode, context);
        if (end > m_count) return false;
        if (order < 0) {
            SwapSlots(lt++, i++);
        } else if (order > 0) {
            SwapSlots(i, --gt);
        } else {
            ++i;
        }
    }
    SwapSlots(start, lt - 1);
    less = lt - 1;
    greater = gt;
    return true;
}

template <typename T>
void SArray<T>::Sort(int start, int end, intptr_t context)
{
    if (m_count <= 1 || start < 0 || start > m_count || end < -1 || end > m_count) return;
    if (end == -1) end = m_count;
    // Recursing into the smaller part and looping on the larger one bounds
    // the stack depth by log2(count); runs of equal elements leave with the
    // pivot, so they cost one pass.
    while (end - start >= 2) {
        int less, greater;
        if (!Partition(start, end, context, less, greater)) return;
        if (less - start < end - greater) {
            Sort(start, less, context);
            start = greater;
        } else {
            Sort(greater, end, context);
            end = less;
        }
        if (end > m_count) return;
    }
}

template <typename T>
int SArray<T>::Find(const T& value, int start, int end, intptr_t context) const
{
    if (!ClampRange(start, end)) return -1;
    for (int i = start; i < end && i < m_count; ++i)
        if (CompareItems(m_buffer[i], value, m_compareMode, context) == 0 && i < m_count) return i;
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
        // A comparison hook may have shrunk the array.
        if (hi > m_count) hi = m_count;
        if (mid >= m_count) return -1;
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
    int order = CompareItems(value, m_buffer[lo], m_compareMode, context);
    if (lo >= m_count) return m_count;
    return order >= 0 ? lo + 1 : lo;
}

template <typename T>
int SArray<T>::InsertSorted(const T& value, int start, int end, intptr_t context)
{
    int index = FindSortedIndex(value, start, end, context);
    return Insert(value, index, 1);
}

// Pointer elements are only dropped: their owner deletes them
// (DeleteAndRemoveFound).
template <typename T>
int SArray<T>::RemoveFound(const T& value, int start, int end)
{
    return DropFound(value, start, end, DROP_REMOVE);
}

// The walks below re-read the count after every comparison and every
// deletion: the element hooks may change the array.
template <typename T>
int SArray<T>::DropFound(const T& value, int start, int end, int mode)
{
    if (!ClampRange(start, end)) return 0;
    T copy = value;
    int found = 0;
    for (int i = start; i < end && i < m_count;) {
        int order = CompareItems(m_buffer[i], copy, m_compareMode, 0);
        if (i >= m_count) break;
        if (order != 0) {
            ++i;
            continue;
        }
        ++found;
        if (Drop(i, mode)) {
            --end;
        } else {
            ++i;
        }
    }
    return found;
}

template <typename T>
int SArray<T>::DropClones(int start, int end, int mode)
{
    if (!ClampRange(start, end)) return 0;
    int found = 0;
    for (int a = start; a < end && a < m_count; ++a) {
        for (int i = a + 1; i < end && i < m_count;) {
            int order = CompareItems(m_buffer[i], m_buffer[a], m_compareMode, 0);
            if (i >= m_count) break;
            if (order != 0) {
                ++i;
                continue;
            }
            ++found;
            if (Drop(i, mode)) {
                --end;
            } else {
                ++i;
            }
        }
    }
    return found;
}

template <typename T>
void SArray<T>::Random(int start, int end)
{
    if (start < 0 || start >= m_count) return;
    if (end < 0 || end > m_count) end = m_count;
    // Swapping the drawn element into place keeps the not-yet-placed ones
    // together behind it, so the shuffle is linear.
    for (int j = start; j < end - 1; ++j) {
        int r = RandomInt(unsigned(end - j));
        if (r > 0) SwapSlots(j, j + r);
    }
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
        // The element is made before it takes its place, so that a hook that
        // reads or changes the array meets no unset slot.
        T element = T();
        ElementFromText(&element, line, m_count, context);
        int index = m_count;
        SetCount(index + 1);
        m_buffer[index] = std::move(element);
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
