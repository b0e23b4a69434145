// SStringArray: the SDK's list of texts, an array of SString pointers that
// owns its strings. Elements are never null while in the list; the deleting
// operations, freeing, assigning and destroying delete them, while the
// template's Remove leaves them alive for a caller that takes them over.
#pragma once

#include <new>

#include "SArray.h"
#include "SString.h"

class STable;

class SStringArray : public SArray<SString*> {
public:
    SStringArray() = default;
    SStringArray(const SStringArray& other);
    SStringArray& operator=(const SStringArray& other);
    ~SStringArray() override;

    // Virtual operations of the template, then the list's own.
    // Assigning copies the strings: two owning lists never share elements.
    void Assign(const SArray<SString*>& other) override;
    void Free() override;
    void CreateElement(SString** slot, SString* const& source, int index, intptr_t context) override;
    int CompareElements(SString* const& a, SString* const& b, int mode, intptr_t context) const override;
    void ElementFromText(SString** slot, const SString& text, int index, intptr_t context) override;
    SString ElementToText(SString* const& element, int index, intptr_t context) const override;
    virtual void AssignDeep(const SArray<SString*>& other);

    // The list's own members take texts (null counts as the empty text); the
    // template's pointer forms stay reachable as SArray<SString*>::Insert etc.
    SString Get(int index) const;
    SString GetFirst() const;
    int Insert(const char* text, int index, int count = 1);
    int Add(const char* text) { return Insert(text, -1, 1); }
    // Insert(TextOf(text), index, count) where that appends one short text
    // (IsShortText) within the buffer: in line, its room copied. False, with
    // nothing done, for every other call, which Insert takes then. The
    // interpreter adds words to lists this way by the hundred thousand.
    bool AppendShort(const SString& text, int index, int count)
    {
        if (count != 1 || (index >= 0 && index < m_count) || m_count >= kMaxCount ||
            !KeepsBuffer(m_count + 1) || !text.IsShortText())
            return false;
        void* block = m_spare ? m_spare : TakeSpares();
        m_spare = *static_cast<void**>(block);
        SString* element = ::new (block) SString;
        element->CopyShortFrom(text);
        m_buffer[m_count++] = element;
        return true;
    }
    // Appends a copy of the string with its user words.
    int Add(const SString& text) { return SArray<SString*>::Insert(const_cast<SString*>(&text), -1, 1); }
    int Split(const char* text, const char* separators, int index = -1);
    SString Join(const char* separator, int start = 0, int count = -1) const;
    int Find(const char* text, int start = 0, int end = -1) const;
    int FastFind(const char* text, int start = 0, int end = -1) const;
    int FastIndex(const char* text, int start = 0, int end = -1) const;
    int FastInsert(const char* text, int start = 0, int end = -1);
    int RemoveFound(const char* text, int start = 0, int end = -1);
    int GetSimilar(SStringArray* out, const char* value, int start = 0, int end = -1) const;
    int FindSimilar(const char* pattern, SArray<int>* outIndexes = nullptr) const;
    // Inserts at index the values of a table's field for its items start to
    // end - 1; defined with the tables (STable.cpp).
    int InsertTable(STable* table, const char* field, int start, int end, int index);

private:
    // The destructor's deletion of the strings, their blocks given back
    // under one lock.
    void DeleteStrings();
    // A new run of spare blocks, its first one returned.
    void* TakeSpares();

    // Blocks for AppendShort's strings, taken from the small-block lists a
    // run at a time (the lock is paid once a run, and a locked instruction
    // at every element kept the processor from overlapping one append
    // with the next), linked through their first words. Given back with
    // the strings; a copy of the list starts without any.
    void* m_spare = nullptr;
};
