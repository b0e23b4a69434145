#include "PLiveObjects.h"

#if !MIVOKA_DIAGNOSTIC

#include <windows.h>

#include "PObjectHeap.h"
#include "PPointerSet.h"
#include "SSpinLock.h"

namespace {

// The objects outside the engine's pools. Made at the first such object and
// never freed: objects are deleted during the process's exit too, after any
// static destructor might have run.
PPointerSet* g_set;
// Every section is a few probes long, and threads other than the program's
// own rarely create objects.
SSpinLock g_lock;

}  // namespace

void PLiveObjects::Add(const PObject* object)
{
    const uint32_t birth = (uint32_t)RemovalCount();
    if (!object || PObjectHeap::Mark(object, true, birth))
        return;
    g_lock.Lock();
    if (!g_set)
        g_set = new PPointerSet;
    g_set->Add(object, birth);
    g_lock.Unlock();
}

namespace {

// Only after the entry is gone: a reader that took the count before its
// probe and still found the object then sees a newer count.
// Even, the count never rests on ~0, the mark of a reference never checked.
void CountRemoval()
{
    InterlockedExchangeAdd(&PLiveObjects::g_removals, 2);
}

}  // namespace

void PLiveObjects::Remove(const PObject* object)
{
    if (!PObjectHeap::Mark(object, false)) {
        g_lock.Lock();
        if (g_set)
            g_set->Remove(object);
        g_lock.Unlock();
    }
    CountRemoval();
}

// A pooled object's entry is its block's word, which freeing the block
// clears anyway: one look at the block does both, and the count grows
// before the block can take another object.
void PLiveObjects::RemoveAndFree(PObject* object)
{
    if (PObjectHeap::FreeMarked(object, CountRemoval))
        return;
    Remove(object);
    PObjectHeap::Free(object);
}

bool PLiveObjects::ContainsUnpooled(const PObject* object, unsigned long knownAt)
{
    uint32_t birth = 0;
    g_lock.Lock();
    bool found = g_set && g_set->Find(object, &birth);
    g_lock.Unlock();
    return found && PObjectHeap::BornBy(birth, knownAt);
}

volatile long PLiveObjects::g_removals = 0;

#endif
