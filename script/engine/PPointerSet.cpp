#include "PPointerSet.h"

namespace {

// Keys no object can have: a slot never used, and one whose entry was
// removed, which a lookup must probe past.
const uintptr_t kEmpty = 0;
const uintptr_t kRemoved = 1;
const size_t kFirstCapacity = 1024;

}  // namespace

PPointerSet::~PPointerSet()
{
    RemoveAll();
}

size_t PPointerSet::Home(uintptr_t key) const
{
    uint64_t h = (uint64_t)key * 0x9E3779B97F4A7C15ull;
    return (size_t)(h >> 17) & (m_capacity - 1);
}

size_t PPointerSet::Probe(uintptr_t key) const
{
    size_t at = Home(key);
    while (m_slots[at] != kEmpty && m_slots[at] != key)
        at = (at + 1) & (m_capacity - 1);
    return at;
}

void PPointerSet::Rebuild(size_t capacity)
{
    uintptr_t* old = m_slots;
    uint32_t* oldValues = m_values;
    size_t oldCapacity = m_capacity;
    m_slots = new uintptr_t[capacity];
    m_values = new uint32_t[capacity];
    m_capacity = capacity;
    for (size_t i = 0; i < capacity; i++)
        m_slots[i] = kEmpty;
    for (size_t i = 0; i < oldCapacity; i++) {
        if (old[i] <= kRemoved)
            continue;
        const size_t at = Probe(old[i]);
        m_slots[at] = old[i];
        m_values[at] = oldValues[i];
    }
    m_used = m_live;
    delete[] old;
    delete[] oldValues;
}

bool PPointerSet::Add(const void* key, uint32_t value)
{
    uintptr_t k = (uintptr_t)key;
    if (k <= kRemoved)
        return false;
    // Tombstones count against the load: the heap hands the same addresses
    // out again and again, and a table full of them would probe forever.
    // Rebuilt at the same size when they are most of the load.
    if ((m_used + 1) * 2 > m_capacity) {
        size_t capacity = m_capacity ? m_capacity : kFirstCapacity;
        while ((m_live + 1) * 3 > capacity)
            capacity *= 2;
        Rebuild(capacity);
    }
    // The new entry takes the first tombstone of its probe, or runs of them
    // would grow; the probe still goes on to the end to refuse a duplicate.
    size_t at = Home(k);
    size_t free = m_capacity;
    for (; m_slots[at] != kEmpty; at = (at + 1) & (m_capacity - 1)) {
        if (m_slots[at] == k)
            return false;
        if (m_slots[at] == kRemoved && free == m_capacity)
            free = at;
    }
    if (free == m_capacity) {
        free = at;
        m_used++;
    }
    m_slots[free] = k;
    m_values[free] = value;
    m_live++;
    return true;
}

bool PPointerSet::Remove(const void* key)
{
    uintptr_t k = (uintptr_t)key;
    if (k <= kRemoved || !m_capacity)
        return false;
    size_t at = Probe(k);
    if (m_slots[at] != k)
        return false;
    m_slots[at] = kRemoved;
    m_live--;
    return true;
}

bool PPointerSet::Contains(const void* key) const
{
    uint32_t value;
    return Find(key, &value);
}

bool PPointerSet::Find(const void* key, uint32_t* value) const
{
    uintptr_t k = (uintptr_t)key;
    if (k <= kRemoved || !m_capacity)
        return false;
    const size_t at = Probe(k);
    if (m_slots[at] != k)
        return false;
    *value = m_values[at];
    return true;
}

void PPointerSet::RemoveAll()
{
    delete[] m_slots;
    delete[] m_values;
    m_slots = nullptr;
    m_values = nullptr;
    m_capacity = m_used = m_live = 0;
}
