// The objects a program made with "new" that still exist, in the order they
// were made (the stop deletes them newest first). Each object knows its slot
// (PObject::GetNewSlot), so listing and unlisting take constant time. Not
// locked: the program context holds its lock around every use.
#pragma once

#include <stdint.h>

class PObject;

class PNewObjectList {
public:
    PNewObjectList() = default;
    ~PNewObjectList();
    PNewObjectList(const PNewObjectList&) = delete;
    PNewObjectList& operator=(const PNewObjectList&) = delete;

    void Add(PObject* object);
    // An object not listed here (slot 0 or another's) is left as it is.
    void Remove(PObject* object);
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
    void Pack();
    bool Grow();

    PObject** m_slots = nullptr;
    int m_count = 0;
    int m_capacity = 0;
    int m_listed = 0;
    bool m_frozen = false;
};
