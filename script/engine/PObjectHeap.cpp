#include "PObjectHeap.h"
#include "SSpinLock.h"

#include <new>
#include <stdint.h>
#include <stdlib.h>
#include <windows.h>

namespace {

// Regions are found from an address through a two-level map of 64 KB
// granules (VirtualAlloc's alignment, so no granule holds two regions).
const int kGranuleShift = 16;
const size_t kLeafEntries = (size_t)1 << (32 - kGranuleShift);
const size_t kTopEntries = (size_t)1 << 15;   // addresses below 2^47
const size_t kRegionSize = (size_t)1 << 20;
// The mark word and the word of the objects inside the block: blocks keep
// the heap's 16-byte alignment.
const size_t kMark = 16;
const size_t kStep = 16;
const size_t kLargest = 1024;
const size_t kClasses = kLargest / kStep + 1;
const size_t kFirstSlot = 64;

struct Region {
    size_t slotSize;
    uintptr_t first;
    uint64_t slotMagic;   // 2^64 / slotSize, rounded up (see OffsetInSlot)
};

struct Pool {
    SSpinLock lock;
    uintptr_t free;   // freed slots, linked through their block's first word
    uintptr_t next;   // the current region's untouched room
    uintptr_t end;
};

Pool g_pools[kClasses];
// Per 4 GB of address space, the table of its granules' regions.
volatile uintptr_t g_map[kTopEntries];
SSpinLock g_mapLock;

void* Reserve(size_t size)
{
    void* block = VirtualAlloc(nullptr, size, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
    if (!block)
        abort();
    return block;
}

const Region* RegionOf(uintptr_t at)
{
    const uint64_t address = at;
    const uint64_t top = address >> 32;
    if (top >= kTopEntries)
        return nullptr;
    const uintptr_t leaf = g_map[top];
    if (!leaf)
        return nullptr;
    return (const Region*)((volatile uintptr_t*)leaf)[(address >> kGranuleShift) & (kLeafEntries - 1)];
}

// An address's offset in its slot, at or after the region's first: the
// remainder by the slot size with two multiplications in place of a
// division (every look at whether an object is alive asks for it). Exact
// for offsets below 2^32, and a region is far smaller.
inline size_t OffsetInSlot(const Region* region, uintptr_t at)
{
    const uint32_t from = (uint32_t)(at - region->first);
#if defined(__SIZEOF_INT128__)
    const uint64_t low = region->slotMagic * from;
    return (size_t)(((unsigned __int128)low * region->slotSize) >> 64);
#else
    return from % region->slotSize;
#endif
}

// The map's entries of a region are written before any of its blocks is
// handed out, so a reader that holds an address of the region finds them.
void Register(const Region* region, uintptr_t base)
{
    g_mapLock.Lock();
    for (uintptr_t at = base; at < base + kRegionSize; at += (uintptr_t)1 << kGranuleShift) {
        const uint64_t top = (uint64_t)at >> 32;
        if (!g_map[top])
            g_map[top] = (uintptr_t)Reserve(kLeafEntries * sizeof(uintptr_t));
        ((volatile uintptr_t*)g_map[top])[((uint64_t)at >> kGranuleShift) & (kLeafEntries - 1)] =
            (uintptr_t)region;
    }
    g_mapLock.Unlock();
}

void NewRegion(Pool& pool, size_t slotSize)
{
    const uintptr_t base = (uintptr_t)Reserve(kRegionSize);
    if ((uint64_t)base >> 32 >= kTopEntries)
        abort();
    Region* region = (Region*)base;
    region->slotSize = slotSize;
    region->first = base + kFirstSlot;
    region->slotMagic = UINT64_MAX / slotSize + 1;
    Register(region, base);
    pool.next = region->first;
    pool.end = base + kRegionSize;
}

}  // namespace

void* PObjectHeap::Allocate(size_t size)
{
    if (size > kLargest)
        return ::operator new(size);
    const size_t index = size <= kStep ? 1 : (size + kStep - 1) / kStep;
    const size_t slotSize = index * kStep + kMark;
    Pool& pool = g_pools[index];
    pool.lock.Lock();
    uintptr_t slot = pool.free;
    if (slot) {
        pool.free = *(uintptr_t*)(slot + kMark);
    } else {
        if (pool.end - pool.next < slotSize)
            NewRegion(pool, slotSize);
        slot = pool.next;
        pool.next += slotSize;
    }
    pool.lock.Unlock();
    return (void*)(slot + kMark);
}

bool PObjectHeap::IsPooled(size_t size)
{
    return size <= kLargest;
}

// An object inside another's block goes with that block: its own deletion
// leaves the memory to the block's.
void PObjectHeap::Free(void* block)
{
    if (!block)
        return;
    const Region* region = RegionOf((uintptr_t)block);
    if (!region) {
        ::operator delete(block);
        return;
    }
    if ((uintptr_t)block < region->first || OffsetInSlot(region, (uintptr_t)block) != kMark)
        return;
    const uintptr_t slot = (uintptr_t)block - kMark;
    *(volatile uintptr_t*)slot = 0;
    *InnerWord((volatile uintptr_t*)slot) = 0;
    Pool& pool = g_pools[(region->slotSize - kMark) / kStep];
    pool.lock.Lock();
    *(uintptr_t*)block = pool.free;
    pool.free = slot;
    pool.lock.Unlock();
}

volatile uintptr_t* PObjectHeap::MarkOf(const void* address, long* innerBit)
{
    const uintptr_t at = (uintptr_t)address;
    const Region* region = RegionOf(at);
    if (!region || at < region->first + kMark)
        return nullptr;
    const size_t offset = OffsetInSlot(region, at);
    *innerBit = 0;
    if (offset == kMark)
        return (volatile uintptr_t*)(at - kMark);
    if (offset < kMark || offset % kStep != 0 || offset - kMark >= kInnerLimit)
        return nullptr;
    *innerBit = (long)(1UL << ((offset - kMark) / kStep));
    return (volatile uintptr_t*)(at - offset);
}

bool PObjectHeap::IsMarked(const void* address, bool* live)
{
    long bit;
    volatile uintptr_t* mark = MarkOf(address, &bit);
    if (!mark)
        return false;
    *live = bit ? (*InnerWord(mark) & bit) != 0 : *mark == (uintptr_t)address;
    return true;
}

bool PObjectHeap::Mark(const void* address, bool live)
{
    long bit;
    volatile uintptr_t* mark = MarkOf(address, &bit);
    if (!mark)
        return false;
    if (bit && live)
        InterlockedOr(InnerWord(mark), bit);
    else if (bit)
        InterlockedAnd(InnerWord(mark), ~bit);
    else
        *mark = live ? (uintptr_t)address : 0;
    return true;
}
