// The blocks of script objects and their member references. A program makes
// and drops objects by the hundred thousand, and the process heap is slow at
// that: small blocks come from size-class pools instead, carved from regions
// that are never given back, so an address once handed out stays readable.
// Each block carries a word in front of it that the live object record uses
// to know, without a search, whether the object at that address exists.
// A block may also hold further objects inside it (the Integer and Float
// members of a source-class object): a second word has one bit per 16-byte
// step of the block that says whether an object at that step exists.
#pragma once

#include <stddef.h>
#include <stdint.h>

namespace PObjectHeap {

// Any size; blocks too large for the pools come from the process heap.
// A failed allocation ends the program, as operator new does.
void* Allocate(size_t size);
// Allocate of a pooled size (IsPooled) for an object built there at once:
// the block's words say the object exists, as Mark would set them, without
// finding the block again. Its birth is the removal count read from *count
// once the block is taken: a deletion that gave the block back had moved
// the count before, so a reference to the object that was there before
// cannot take this one for it.
void* AllocateMarked(size_t size, const volatile long* count);
// A block of Allocate, of whatever size, or null.
void Free(void* block);
// Free for a pooled block whose start holds a live object: its words are
// cleared (no object is at the address any more), then unmarked runs,
// before the block can be handed out again. False, having done nothing,
// for any other address.
bool FreeMarked(void* block, void (*unmarked)());

// Whether a block of the size comes from the pools: only such a block may
// hold objects inside it.
bool IsPooled(size_t size);
// Objects inside a block start at a 16-byte step of it below this offset
// from the block's start (one bit of the second word each).
const size_t kInnerLimit = 32 * 16;

// How an address is found in its region: a two-level map of 64 KB
// granules (VirtualAlloc's alignment, so no granule holds two regions) to
// the region's header, and the slot it falls in. In this header because
// every check of whether an object exists asks it, from the interpreter's
// loop too, where a call would cost more than the look itself.
namespace Regions {

const int kGranuleShift = 16;
const size_t kLeafEntries = (size_t)1 << (32 - kGranuleShift);
const size_t kTopEntries = (size_t)1 << 15;   // addresses below 2^47
// The mark word and the word of the objects inside the block: blocks keep
// the heap's 16-byte alignment.
const size_t kMark = 16;
const size_t kStep = 16;

struct Region {
    size_t slotSize;
    uintptr_t first;
    uint64_t slotMagic;   // 2^64 / slotSize, rounded up (see OffsetInSlot)
};

// Per 4 GB of address space, the table of its granules' regions.
extern volatile uintptr_t g_map[kTopEntries];

inline const Region* RegionOf(uintptr_t at)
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
// division. Exact for offsets below 2^32, and a region is far smaller.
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

}  // namespace Regions

// The word in front of a pooled block that the address names, else null (an
// address in no pool, or inside a block at no step an object may start at).
// *innerBit is 0 for the block's own start, else the bit of the address in
// the block's InnerWord.
inline volatile uintptr_t* MarkOf(const void* address, long* innerBit)
{
    using namespace Regions;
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

inline volatile long* InnerWord(volatile uintptr_t* mark)
{
    return (volatile long*)(mark + 1);
}

// The removal count the block's object was made at (objects inside the
// block count as made with it): the address alone cannot tell an object
// from the one that took its memory after its deletion, the count can. A
// reference that knew its object at some count names whatever was made at
// the address later as another object, since every deletion raises it.
inline volatile uint32_t* BirthWord(volatile uintptr_t* mark)
{
    static_assert(sizeof(uintptr_t) + sizeof(long) <= 12, "the birth word follows the inner word");
    return (volatile uint32_t*)((volatile char*)mark + 12);
}

// The count at which a reference knew its object existed, for one that
// knows none.
const unsigned long kAnyBirth = ~0ul;
// Whether an object made at birth may be one known to exist at knownAt.
// Counts are compared by their distance, so the count's wrapping is no
// edge while a reference is checked within two thousand million deletions.
inline bool BornBy(uint32_t birth, unsigned long knownAt)
{
    return knownAt == kAnyBirth || (int32_t)(birth - (uint32_t)knownAt) <= 0;
}

// Whether the words MarkOf found (mark, and bit for an object inside the
// block) say an object starts at the address.
inline bool HoldsMark(volatile uintptr_t* mark, long bit, const void* address)
{
    return bit ? (*InnerWord(mark) & bit) != 0 : *mark == (uintptr_t)address;
}

// The records of existing objects keep a pooled object's existence in its
// block's words: no table to search, and the words share the object's cache
// line. Both answer false, and do nothing, for an address no pooled object
// may start at: the caller keeps such an object elsewhere. An object inside
// another's block is a bit of that block's inner word, which the block's
// own thread and a deletion elsewhere may both change.
inline bool IsMarked(const void* address, bool* live)
{
    long bit;
    volatile uintptr_t* mark = MarkOf(address, &bit);
    if (!mark)
        return false;
    *live = HoldsMark(mark, bit, address);
    return true;
}
// IsMarked for the object a reference knew at the count knownAt: an object
// made at the address after it answers not live.
inline bool IsMarkedSince(const void* address, unsigned long knownAt, bool* live)
{
    long bit;
    volatile uintptr_t* mark = MarkOf(address, &bit);
    if (!mark)
        return false;
    const bool there = HoldsMark(mark, bit, address);
    *live = there && BornBy(*BirthWord(mark), knownAt);
    return true;
}
// birth: the removal count the object is made at (a block's own object
// only; one inside the block has the block's).
bool Mark(const void* address, bool live, uint32_t birth = 0);
#if MIVOKA_DIAGNOSTIC
// IsMarked, and a live object's mark then taken away as Mark(address,
// false) takes it, with one look for the address's words (the records'
// removal asks both).
bool TakeMark(const void* address, bool* live);
#endif

}  // namespace PObjectHeap
