#include "PLiveObjects.h"

#if !MIVOKA_DIAGNOSTIC

#include <stdint.h>
#include <string.h>
#include <windows.h>

#include "PObjectHeap.h"
#include "SSpinLock.h"

namespace {

// An open-addressing set of pointers: a lookup is a hash and a short probe,
// cheap enough for every object the interpreter dereferences. Removed
// entries leave a tombstone until the table is rebuilt.
const uintptr_t kEmpty = 0;
const uintptr_t kRemoved = 1;

struct PointerSet {
    uintptr_t* slots = nullptr;
    size_t capacity = 0;   // a power of two
    size_t used = 0;       // live entries and tombstones
    size_t live = 0;
};

PointerSet g_set;
// Every section is a few probes long, and threads other than the program's
// own rarely create objects.
SSpinLock g_lock;

size_t Hash(uintptr_t key, size_t capacity)
{
    uint64_t h = (uint64_t)key * 0x9E3779B97F4A7C15ull;
    return (size_t)(h >> 17) & (capacity - 1);
}

void Rebuild(size_t capacity)
{
    PointerSet fresh;
    fresh.capacity = capacity;
    fresh.slots = new uintptr_t[capacity];
    memset(fresh.slots, 0, capacity * sizeof(uintptr_t));
    for (size_t i = 0; i < g_set.capacity; i++) {
        uintptr_t key = g_set.slots[i];
        if (key == kEmpty || key == kRemoved)
            continue;
        size_t at = Hash(key, capacity);
        while (fresh.slots[at] != kEmpty)
            at = (at + 1) & (capacity - 1);
        fresh.slots[at] = key;
        fresh.used++;
        fresh.live++;
    }
    delete[] g_set.slots;
    g_set = fresh;
}

}  // namespace

void PLiveObjects::Add(const PObject* object)
{
    uintptr_t key = (uintptr_t)object;
    if (key <= kRemoved)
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
            *mark = key;
        return;
    }
    g_lock.Lock();
    if ((g_set.used + 1) * 2 > g_set.capacity) {
        size_t capacity = g_set.capacity ? g_set.capacity : 1024;
        while ((g_set.live + 1) * 3 > capacity)
            capacity *= 2;
        Rebuild(capacity);
    }
    // The heap hands the same address out again and again: a new entry
    // takes the first tombstone of its probe, or runs of them would grow.
    size_t at = Hash(key, g_set.capacity);
    while (g_set.slots[at] != kEmpty && g_set.slots[at] != kRemoved)
        at = (at + 1) & (g_set.capacity - 1);
    if (g_set.slots[at] == kEmpty)
        g_set.used++;
    g_set.slots[at] = key;
    g_set.live++;
    g_lock.Unlock();
}

void PLiveObjects::Remove(const PObject* object)
{
    uintptr_t key = (uintptr_t)object;
    long bit;
    if (volatile uintptr_t* mark = PObjectHeap::MarkOf(object, &bit)) {
        if (bit)
            InterlockedAnd(PObjectHeap::InnerWord(mark), ~bit);
        else
            *mark = 0;
    } else {
        g_lock.Lock();
        if (g_set.capacity) {
            size_t at = Hash(key, g_set.capacity);
            while (g_set.slots[at] != kEmpty) {
                if (g_set.slots[at] == key) {
                    g_set.slots[at] = kRemoved;
                    g_set.live--;
                    break;
                }
                at = (at + 1) & (g_set.capacity - 1);
            }
        }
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
    bool found = false;
    g_lock.Lock();
    if (g_set.capacity) {
        size_t at = Hash(key, g_set.capacity);
        while (g_set.slots[at] != kEmpty) {
            if (g_set.slots[at] == key) {
                found = true;
                break;
            }
            at = (at + 1) & (g_set.capacity - 1);
        }
    }
    g_lock.Unlock();
    return found;
}

volatile long PLiveObjects::g_removals = 0;

#endif
