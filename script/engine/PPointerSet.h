// A set of addresses in an open-addressing table: an addition, a removal and
// a lookup are a hash and a short probe however many entries it holds. The
// records of existing objects keep the objects outside the engine's pools
// here, each with a word of the owner's (the count its object was made at).
// The owner locks; the set does not.
#pragma once

#include <stddef.h>
#include <stdint.h>

class PPointerSet {
public:
    PPointerSet() = default;
    ~PPointerSet();

    PPointerSet(const PPointerSet&) = delete;
    PPointerSet& operator=(const PPointerSet&) = delete;

    // False for an address already in (and for null, which is never in).
    bool Add(const void* key, uint32_t value = 0);
    // False for an address that is not in.
    bool Remove(const void* key);
    bool Contains(const void* key) const;
    // Contains, with the word the address was added with.
    bool Find(const void* key, uint32_t* value) const;
    void RemoveAll();
    int GetCount() const { return (int)m_live; }

private:
    size_t Home(uintptr_t key) const;
    // The slot of the key, or of the empty slot that ends its probe.
    size_t Probe(uintptr_t key) const;
    void Rebuild(size_t capacity);

    uintptr_t* m_slots = nullptr;
    uint32_t* m_values = nullptr;   // beside m_slots, entry for entry
    size_t m_capacity = 0;   // a power of two
    size_t m_used = 0;       // live entries and tombstones
    size_t m_live = 0;
};
