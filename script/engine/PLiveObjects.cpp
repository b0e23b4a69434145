#include "PLiveObjects.h"

#if !MIVOKA_DIAGNOSTIC

#include <stdint.h>
#include <windows.h>

#include "PObjectHeap.h"
#include "PPointerSet.h"
#include "PSpinLock.h"

namespace {

// The objects outside the engine's pools. Made at the first such object and
// never freed: objects are deleted during the process's exit too, after any
// static destructor might have run.
PPointerSet* g_set;
// Every section is a few probes long, and threads other than the program's
// own rarely create objects.
PSpinLock g_lock;

}  // namespace

void PLiveObjects::Add(const PObject* object)
{
    if (!object)
        return;
    // An object of the engine's pools is recorded in its block's mark: no
    // lock, no table, and the word shares the object's cache line. One
    // inside another's block is a bit of that block's inner word, which
    // the block's own thread and a deletion elsewhere may both change.
    long bit;
    if (volatile uintptr_t* mark = PObjectHeap::MarkOf(object, &bit)) {
        if (bit)
            InterlockedOr(PObjectHeap::InnerWord(mark), bit);
        else
            *mark = (uintptr_t)object;
        return;
    }
    g_lock.Lock();
    if (!g_set)
        g_set = new PPointerSet;
    g_set->Add(object);
    g_lock.Unlock();
}

void PLiveObjects::Remove(const PObject* object)
{
    long bit;
    if (volatile uintptr_t* mark = PObjectHeap::MarkOf(object, &bit)) {
        if (bit)
            InterlockedAnd(PObjectHeap::InnerWord(mark), ~bit);
        else
            *mark = 0;
    } else {
        g_lock.Lock();
        if (g_set)
            g_set->Remove(object);
        g_lock.Unlock();
    }
    // Only after the entry is gone: a reader that took the count before its
    // probe and still found the object then sees a newer count.
    // The count never rests on ~0, the mark of a reference never checked.
    if (InterlockedIncrement(&PLiveObjects::g_removals) == -1)
        InterlockedIncrement(&PLiveObjects::g_removals);
}

bool PLiveObjects::Contains(const PObject* object)
{
    uintptr_t key = (uintptr_t)object;
    if (!key)
        return true;
    long bit;
    if (volatile uintptr_t* mark = PObjectHeap::MarkOf(object, &bit))
        return bit ? (*PObjectHeap::InnerWord(mark) & bit) != 0 : *mark == key;
    g_lock.Lock();
    bool found = g_set && g_set->Contains(object);
    g_lock.Unlock();
    return found;
}

volatile long PLiveObjects::g_removals = 0;

#endif
