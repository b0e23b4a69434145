// The program context's removal count with the objects of its last few
// removals, each kept at the count it moved from. An object found alive at
// one count is still alive at a later one when none of the removals between
// was its own: a function that deletes a small part of a tree and then
// reads its variable again (FreeTree's node after its left subtree) then
// needs no look into the records, where the bare count would send it there
// after every deletion. Read without a lock, written by every thread.
#pragma once

#include <windows.h>

class PRemovalLog {
public:
    // Removals a look may reach back over: most subtrees a tree's free
    // deletes between two reads of a node are smaller.
    static const unsigned long kReach = 16;

    PRemovalLog() : m_count(0)
    {
        // An odd count names no removal, so no entry answers before it is
        // written.
        for (Entry& entry : m_entries) {
            entry.at = 1;
            entry.object = nullptr;
        }
    }
    PRemovalLog(const PRemovalLog&) = delete;
    PRemovalLog& operator=(const PRemovalLog&) = delete;

    // Grows by two: even, it never rests on ~0, the mark of a reference
    // never checked, and a reference's odd stamp is a count it knew its
    // object at without having found it there (PObjectRef::HoldSince).
    unsigned long GetCount() const { return (unsigned long)m_count; }

    // Counts a removal, once its object has left the records: a reader that
    // took the count before its probe and still found the object then sees
    // a newer count. The entry is written after the count moved, object
    // before count, so a reader that finds the entry's count finds its
    // object. Null stands for every object (a thread's end, which takes all
    // of its objects).
    void Count(const void* removed)
    {
        const unsigned long at = (unsigned long)InterlockedExchangeAdd(&m_count, 2);
        Entry& entry = m_entries[(at >> 1) % kReach];
        entry.object = removed;
        entry.at = at;
    }

    // Whether the object, found alive at the count at, was not removed by
    // the time the count was now (read before this call): every removal
    // between is still in the log and none was the object's. False for a
    // count that names no finding (odd), for more removals than the log
    // keeps, and for an entry not yet written.
    bool IsUnremovedSince(const void* object, unsigned long at, unsigned long now) const
    {
        if ((at & 1) || now - at > 2 * kReach)
            return false;
        for (unsigned long c = at; c != now; c += 2) {
            const Entry& entry = m_entries[(c >> 1) % kReach];
            if (entry.at != c)
                return false;
            const void* removed = entry.object;
            if (!removed || removed == object)
                return false;
        }
        // A removal past the log's reach writes over an entry read above
        // only after its count moved beyond it; while the count has not,
        // each entry read was the one its count names.
        return GetCount() - at <= 2 * kReach;
    }

private:
    struct Entry {
        volatile unsigned long at;
        const void* volatile object;
    };
    volatile long m_count;
    Entry m_entries[kReach];
};
