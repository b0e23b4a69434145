// A set of addresses, each with a small tag, in an open-addressing table: an
// addition, a removal and a lookup are a hash and a short probe however many
// entries it holds. The records of existing objects keep their objects here,
// where a program makes and deletes them by the hundred thousand. The owner
// locks; the set does not.
#pragma once

#include <stddef.h>
#include <stdint.h>

class PPointerSet {
public:
    PPointerSet() = default;
    ~PPointerSet();

    PPointerSet(const PPointerSet&) = delete;
    PPointerSet& operator=(const PPointerSet&) = delete;

    // False, the entry left as it was, for an address already in (and for
    // null, which is never in).
    bool Add(const void* key, uint32_t tag = 0);
    // False for an address that is not in; else *tag (when given) is the
    // tag the address was added with.
    bool Remove(const void* key, uint32_t* tag = nullptr);
    bool Contains(const void* key) const;
    // Removes every entry of the tag; answers the number removed.
    int RemoveTagged(uint32_t tag);
    void RemoveAll();
    int GetCount() const { return (int)m_live; }

private:
    struct Entry {
        uintptr_t key;
        uint32_t tag;
    };

    size_t Home(uintptr_t key) const;
    // The slot of the key, or of the empty slot that ends its probe.
    size_t Find(uintptr_t key) const;
    void Rebuild(size_t capacity);

    Entry* m_slots = nullptr;
    size_t m_capacity = 0;   // a power of two
    size_t m_used = 0;       // live entries and tombstones
    size_t m_live = 0;
};
