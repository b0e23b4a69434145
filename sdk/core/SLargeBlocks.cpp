/*
 * Keeps freed power-of-two blocks in one stack per size class: Give pushes a block, and Take pops
 * the newest one or falls back on operator new. One spin lock guards the stacks and their byte
 * total, and operator new and delete run outside it.
 */
#include "SLargeBlocks.h"

#include <new>

#include "SSpinLock.h"

namespace {

using largeblocks::kLargest;
using largeblocks::kSmallest;

const int kFirstShift = 16;
const int kClasses = 8;
static_assert(size_t(1) << kFirstShift == kSmallest, "the first class is the smallest size");
static_assert(size_t(1) << (kFirstShift + kClasses - 1) == kLargest, "the last class is the largest size");

// Zero-initialised: ready for arrays made by static constructors.
struct Kept {
    SSpinLock lock;
    // The link overwrites the block's first bytes, so waiting blocks need no extra memory.
    void* free[kClasses];  // freed blocks, linked through their first word
    size_t bytes;
};

Kept g_kept;

int ClassOf(size_t size)
{
    // For 128 KB the shift stops at 17, which gives class 1.
    int shift = kFirstShift;
    while ((size_t(1) << shift) < size) ++shift;
    return shift - kFirstShift;
}

}  // namespace

void* largeblocks::Take(size_t size)
{
    if (!IsKeptSize(size)) return ::operator new(size);
    const int index = ClassOf(size);
    g_kept.lock.Lock();
    void* block = g_kept.free[index];
    if (block) {
        g_kept.free[index] = *static_cast<void**>(block);
        g_kept.bytes -= size;
    }
    g_kept.lock.Unlock();
    return block ? block : ::operator new(size);
}

void largeblocks::Give(void* block, size_t size)
{
    if (!block) return;
    if (IsKeptSize(size)) {
        const int index = ClassOf(size);
        g_kept.lock.Lock();
        // Tested under the lock, so threads giving at once cannot pass the cap together; with 30
        // MB waiting, 2 MB still fits but 4 MB is deleted.
        const bool keep = g_kept.bytes + size <= kKept;
        if (keep) {
            *static_cast<void**>(block) = g_kept.free[index];
            g_kept.free[index] = block;
            g_kept.bytes += size;
        }
        g_kept.lock.Unlock();
        if (keep) return;
    }
    ::operator delete(block);
}

size_t largeblocks::KeptBytes()
{
    g_kept.lock.Lock();
    size_t bytes = g_kept.bytes;
    g_kept.lock.Unlock();
    return bytes;
}
