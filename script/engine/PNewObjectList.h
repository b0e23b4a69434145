// The objects a program made with "new" that still exist, in the order they
// were made (the stop deletes them newest first). Each object knows its slot
// (PObject::GetNewSlot), so listing and unlisting take constant time. Not
// locked: the program context holds its lock around every use.
#pragma once

#include <stdint.h>

#include "PObject.h"

class PNewObjectList {
public:
    PNewObjectList() = default;
    ~PNewObjectList();
    PNewObjectList(const PNewObjectList&) = delete;
    PNewObjectList& operator=(const PNewObjectList&) = delete;

    // In line: every "new" and every deletion of an object it made lists or
    // unlists it, and both are a few stores.
    inline void Add(PObject* object);
    // An object not listed here (slot 0 or another's) is left as it is.
    inline void Remove(PObject* object);
    int GetListed() const { return m_listed; }

    // The slots in the order of making, null where an object was unlisted.
    // While frozen, the slots keep their places (a walk over them may delete
    // objects, and objects made meanwhile go past its end).
    int GetSlotCount() const { return m_count; }
    PObject* GetSlot(int index) const { return m_slots[index]; }
    void Freeze(bool frozen) { m_frozen = frozen; }
    // Every object unlisted, the slots freed.
    void Clear();

private:
    void MakeRoom();
    void Pack();
    bool Grow();

    PObject** m_slots = nullptr;
    int m_count = 0;
    int m_capacity = 0;
    int m_listed = 0;
    bool m_frozen = false;
};

inline void PNewObjectList::Add(PObject* object)
{
    // Packing comes first when it is due, then growing.
    if (m_count == m_capacity || (!m_frozen && m_count >= 64 && m_listed * 2 < m_count))
        MakeRoom();
    m_slots[m_count++] = object;
    object->SetNewSlot((uint32_t)m_count);
    m_listed++;
}

inline void PNewObjectList::Remove(PObject* object)
{
    const uint32_t slot = object->GetNewSlot();
    if (!slot || slot > (uint32_t)m_count || m_slots[slot - 1] != object)
        return;
    m_slots[slot - 1] = nullptr;
    m_listed--;
    object->SetNewSlot(0);
    if (m_frozen)
        return;
    while (m_count > 0 && !m_slots[m_count - 1])
        m_count--;
}
