#include "PObjectHeap.h"
#include "SSpinLock.h"

#include <new>
#include <stdint.h>
#include <stdlib.h>
#include <windows.h>

namespace {

using namespace PObjectHeap::Regions;

const size_t kRegionSize = (size_t)1 << 20;
const size_t kLargest = 1024;
const size_t kClasses = kLargest / kStep + 1;
const size_t kFirstSlot = 64;

struct Pool {
    SSpinLock lock;
    uintptr_t free;   // freed slots, linked through their block's first word
    uintptr_t next;   // the current region's untouched room
    uintptr_t end;
};

Pool g_pools[kClasses];
SSpinLock g_mapLock;

void* Reserve(size_t size)
{
    void* block = VirtualAlloc(nullptr, size, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
    if (!block)
        abort();
    return block;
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

// The first write into each fresh page costs a fault (a few microseconds
// on some hosts: more than making the object that lands there), and a
// program that keeps what it makes takes fresh regions all the time. Once
// its pools have run out of their first regions a few times, a worker
// thread keeps a small stock of regions whose pages it has written, and the
// program takes those: the faults then fall on the worker, on another core
// where the machine has one. Pages are written with zero, which they hold
// anyway: a region's words start at zero.
namespace Stock {

const int kAfter = 2;   // regions past a pool's first before the stock starts
const int kSize = 2;
const size_t kPage = 4096;

SSpinLock g_lock;
uintptr_t g_ready[kSize];
int g_readyCount;
int g_taken;
HANDLE volatile g_wanted;

DWORD WINAPI Fill(void*)
{
    for (;;) {
        WaitForSingleObject(g_wanted, INFINITE);
        // Only this thread adds, so a stock not full stays not full until
        // it adds.
        for (;;) {
            g_lock.Lock();
            const bool full = g_readyCount >= kSize;
            g_lock.Unlock();
            if (full)
                break;
            char* block = (char*)VirtualAlloc(nullptr, kRegionSize, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
            if (!block)
                break;
            for (size_t at = 0; at < kRegionSize; at += kPage)
                *(volatile char*)(block + at) = 0;
            g_lock.Lock();
            g_ready[g_readyCount++] = (uintptr_t)block;
            g_lock.Unlock();
        }
    }
}

// Without a worker (no event or thread to be had) the program goes on
// making its regions itself.
void Start()
{
    // The worker runs this module's code until the process ends, so the
    // module stays loaded as long: a host that unloads the module runtime
    // would otherwise take the code from under it (the regions stay anyway).
    HMODULE module;
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                            (LPCWSTR)(void*)&Fill, &module))
        return;
    HANDLE wanted = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    if (!wanted)
        return;
    g_wanted = wanted;
    HANDLE worker = CreateThread(nullptr, 64 * 1024, Fill, nullptr, STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
    if (!worker) {
        g_wanted = nullptr;
        CloseHandle(wanted);
        return;
    }
    CloseHandle(worker);
}

// growing: the pool has filled a region before (a program whose pools each
// keep to their first region never starts the worker).
uintptr_t Take(bool growing)
{
    uintptr_t base = 0;
    g_lock.Lock();
    if (g_readyCount)
        base = g_ready[--g_readyCount];
    const bool start = growing && ++g_taken == kAfter;
    g_lock.Unlock();
    if (start)
        Start();
    if (g_wanted)
        SetEvent(g_wanted);
    return base ? base : (uintptr_t)Reserve(kRegionSize);
}

}  // namespace Stock

void NewRegion(Pool& pool, size_t slotSize)
{
    const uintptr_t base = Stock::Take(pool.end != 0);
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

// A slot of the pool's untouched room (the pool's lock held). Apart from
// Allocate, whose every call would otherwise save and restore the registers
// that a region's set-up uses: a program that frees as it makes takes its
// slots off the free list.
[[gnu::noinline]] uintptr_t CarveSlot(Pool& pool, size_t slotSize)
{
    if (pool.end - pool.next < slotSize)
        NewRegion(pool, slotSize);
    const uintptr_t slot = pool.next;
    pool.next += slotSize;
    return slot;
}

}  // namespace

volatile uintptr_t PObjectHeap::Regions::g_map[kTopEntries];

namespace {

// A slot of the pool for blocks of the size (at most kLargest).
inline uintptr_t TakeSlot(size_t size)
{
    const size_t index = size <= kStep ? 1 : (size + kStep - 1) / kStep;
    Pool& pool = g_pools[index];
    pool.lock.Lock();
    uintptr_t slot = pool.free;
    if (slot)
        pool.free = *(uintptr_t*)(slot + kMark);
    else
        slot = CarveSlot(pool, index * kStep + kMark);
    pool.lock.Unlock();
    return slot;
}

}  // namespace

void* PObjectHeap::Allocate(size_t size)
{
    if (size > kLargest)
        return ::operator new(size);
    return (void*)(TakeSlot(size) + kMark);
}

void* PObjectHeap::AllocateMarked(size_t size, const volatile long* count)
{
    const uintptr_t slot = TakeSlot(size);
    const uintptr_t block = slot + kMark;
    // Before the mark, as Mark writes them.
    *BirthWord((volatile uintptr_t*)slot) = (uint32_t)*count;
    *(volatile uintptr_t*)slot = block;
    return (void*)block;
}

bool PObjectHeap::IsPooled(size_t size)
{
    return size <= kLargest;
}

namespace {

bool IsBlockStart(const Region* region, uintptr_t at)
{
    return at >= region->first && OffsetInSlot(region, at) == kMark;
}

// The slot's words say that no object is there any more.
void Unmark(uintptr_t slot)
{
    *(volatile uintptr_t*)slot = 0;
    *PObjectHeap::InnerWord((volatile uintptr_t*)slot) = 0;
}

void PutBack(const Region* region, uintptr_t slot)
{
    Pool& pool = g_pools[(region->slotSize - kMark) / kStep];
    pool.lock.Lock();
    *(uintptr_t*)(slot + kMark) = pool.free;
    pool.free = slot;
    pool.lock.Unlock();
}

}  // namespace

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
    if (!IsBlockStart(region, (uintptr_t)block))
        return;
    const uintptr_t slot = (uintptr_t)block - kMark;
    Unmark(slot);
    PutBack(region, slot);
}

bool PObjectHeap::FreeMarked(void* block, void (*unmarked)())
{
    const Region* region = RegionOf((uintptr_t)block);
    if (!region || !IsBlockStart(region, (uintptr_t)block))
        return false;
    const uintptr_t slot = (uintptr_t)block - kMark;
    if (*(volatile uintptr_t*)slot != (uintptr_t)block)
        return false;
    Unmark(slot);
    unmarked();
    PutBack(region, slot);
    return true;
}

bool PObjectHeap::Mark(const void* address, bool live, uint32_t birth)
{
    long bit;
    volatile uintptr_t* mark = MarkOf(address, &bit);
    if (!mark)
        return false;
    if (bit && live)
        InterlockedOr(InnerWord(mark), bit);
    else if (bit)
        InterlockedAnd(InnerWord(mark), ~bit);
    else if (live) {
        // Before the mark: a reader that finds the mark finds the birth.
        *BirthWord(mark) = birth;
        *mark = (uintptr_t)address;
    } else {
        *mark = 0;
    }
    return true;
}

#if MIVOKA_DIAGNOSTIC
bool PObjectHeap::TakeMark(const void* address, bool* live)
{
    long bit;
    volatile uintptr_t* mark = MarkOf(address, &bit);
    if (!mark)
        return false;
    *live = HoldsMark(mark, bit, address);
    if (*live && bit)
        InterlockedAnd(InnerWord(mark), ~bit);
    else if (*live)
        *mark = 0;
    return true;
}
#endif
