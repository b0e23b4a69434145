// The release build's record of the script objects that exist, so that the
// interpreter refuses an object a script has deleted instead of touching
// freed memory. The diagnostic build keeps its per-thread lists in the
// program context instead (with the thread each object belongs to).
#pragma once

#if !MIVOKA_DIAGNOSTIC

#include "PObjectHeap.h"

class PObject;

namespace PLiveObjects {

void Add(const PObject* object);
void Remove(const PObject* object);
// Remove, then PObjectHeap::Free of the object's block: for an object whose
// memory and every part of whose deletion is done but these two.
void RemoveAndFree(PObject* object);
// An object outside the pools (the table kept for them).
bool ContainsUnpooled(const PObject* object, unsigned long knownAt);
// True for null, as for the diagnostic build's test. A pooled object's
// block words answer without a call: the interpreter asks on every read of
// an object that something was deleted since it last found. knownAt: the
// count at which a reference knew its object existed (PObjectHeap::BornBy),
// so that an object made at the address since is not taken for it.
inline bool Contains(const PObject* object, unsigned long knownAt = PObjectHeap::kAnyBirth)
{
    if (!object)
        return true;
    bool live;
    if (PObjectHeap::IsMarkedSince(object, knownAt, &live))
        return live;
    return ContainsUnpooled(object, knownAt);
}
// Grows with every removal and is read without the lock: a caller that saw
// an object alive at one count knows it still is while the count is the same.
// It grows by two and so stays even: a reference's odd stamp is a count it
// knew its object at without having found it there (PObjectRef::HoldSince).
extern volatile long g_removals;
inline unsigned long RemovalCount()
{
    return (unsigned long)g_removals;
}
// A pooled block (PObjectHeap::IsPooled) for an object built there at once,
// recorded as Add records it: its constructor then skips Add.
inline void* AllocateAdded(size_t size)
{
    return PObjectHeap::AllocateMarked(size, &g_removals);
}

}  // namespace PLiveObjects

#endif
