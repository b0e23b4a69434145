#include "SSmallBlocks.h"

#include <windows.h>

#include <cstdlib>
#include <new>

#include "SSpinLock.h"

namespace {

using smallblocks::kLargest;
using smallblocks::kStep;

const size_t kClasses = kLargest / kStep;
// VirtualAlloc's granule: a region wastes no address space, and pages
// nobody has touched take no memory.
const size_t kRegionSize = size_t(64) * 1024;

struct Pool {
    SSpinLock lock;
    void* free;    // freed blocks, linked through their first word
    char* next;    // the current region's untouched room
    char* end;
};

// Zero-initialised: strings made by static constructors find it ready.
Pool g_pools[kClasses];

size_t ClassOf(size_t size)
{
    return size <= kStep ? 0 : (size - 1) / kStep;
}

char* NewRegion()
{
    void* region = VirtualAlloc(nullptr, kRegionSize, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
    if (!region) abort();
    return static_cast<char*>(region);
}

// A block from the pool's untouched room, the pool locked; apart from Take
// so that a block from the free list costs no more than the pop.
__attribute__((noinline)) void* Carve(Pool& pool, size_t blockSize)
{
    if (size_t(pool.end - pool.next) < blockSize) {
        pool.next = NewRegion();
        pool.end = pool.next + kRegionSize;
    }
    void* block = pool.next;
    pool.next += blockSize;
    return block;
}

// A block of the pool of class index: its free list's first, else a new
// one carved. The pool locked.
inline void* TakeLocked(Pool& pool, size_t index)
{
    void* block = pool.free;
    if (!block)
        return Carve(pool, (index + 1) * kStep);
    pool.free = *static_cast<void**>(block);
    return block;
}

}  // namespace

void* smallblocks::Take(size_t size)
{
    if (size > kLargest) return ::operator new(size);
    const size_t index = ClassOf(size);
    Pool& pool = g_pools[index];
    pool.lock.Lock();
    void* block = TakeLocked(pool, index);
    pool.lock.Unlock();
    return block;
}

void* smallblocks::TakeChain(size_t size, int count)
{
    if (size > kLargest || count < 1) abort();
    const size_t index = ClassOf(size);
    Pool& pool = g_pools[index];
    void* first = nullptr;
    void** link = &first;
    pool.lock.Lock();
    for (int i = 0; i < count; ++i) {
        void* block = TakeLocked(pool, index);
        *link = block;
        link = static_cast<void**>(block);
    }
    pool.lock.Unlock();
    *link = nullptr;
    return first;
}

void smallblocks::Give(void* block, size_t size)
{
    if (!block) return;
    if (size > kLargest) {
        ::operator delete(block);
        return;
    }
    Pool& pool = g_pools[ClassOf(size)];
    pool.lock.Lock();
    *static_cast<void**>(block) = pool.free;
    pool.free = block;
    pool.lock.Unlock();
}

void smallblocks::GiveChain(void* first, void* last, size_t size)
{
    if (!first) return;
    if (size > kLargest) {
        for (void* block = first;;) {
            void* next = *static_cast<void**>(block);
            ::operator delete(block);
            if (block == last) return;
            block = next;
        }
    }
    Pool& pool = g_pools[ClassOf(size)];
    pool.lock.Lock();
    *static_cast<void**>(last) = pool.free;
    pool.free = first;
    pool.lock.Unlock();
}
