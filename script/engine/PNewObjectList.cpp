#include "PNewObjectList.h"

#include <stdlib.h>
#include <string.h>

#include "PObject.h"

PNewObjectList::~PNewObjectList()
{
    free(m_slots);
}

// Programs that make an object and delete it soon after (a tree made and
// freed, a node per round) leave the nulls at the end, where the unlisting
// drops them: the slots in use stay few and in the cache, and the packing
// below, which touches every listed object, is for the other orders.
void PNewObjectList::MakeRoom()
{
    if (!m_frozen && m_count >= 64 && m_listed * 2 < m_count)
        Pack();
    if (m_count == m_capacity && !Grow())
        abort();   // as a failed allocation of the list would end the program
}

void PNewObjectList::Clear()
{
    for (int i = 0; i < m_count; i++) {
        if (m_slots[i])
            m_slots[i]->SetNewSlot(0);
    }
    free(m_slots);
    m_slots = nullptr;
    m_count = 0;
    m_capacity = 0;
    m_listed = 0;
}

void PNewObjectList::Pack()
{
    int kept = 0;
    for (int i = 0; i < m_count; i++) {
        PObject* listed = m_slots[i];
        if (!listed)
            continue;
        listed->SetNewSlot((uint32_t)kept + 1);
        m_slots[kept++] = listed;
    }
    m_count = kept;
}

// The slots grow by doubling and never shrink before Clear: a count that
// swings across a size would otherwise copy them at every swing.
bool PNewObjectList::Grow()
{
    // Slots are numbered in 32 bits, counted in an int.
    if (m_capacity >= (1 << 30))
        return false;
    const int capacity = m_capacity ? m_capacity * 2 : 64;
    PObject** slots = (PObject**)realloc(m_slots, sizeof(PObject*) * (size_t)capacity);
    if (!slots)
        return false;
    m_slots = slots;
    m_capacity = capacity;
    return true;
}
