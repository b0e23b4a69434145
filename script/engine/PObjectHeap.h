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
// A block of Allocate, of whatever size, or null.
void Free(void* block);

// Whether a block of the size comes from the pools: only such a block may
// hold objects inside it.
bool IsPooled(size_t size);
// Objects inside a block start at a 16-byte step of it below this offset
// from the block's start (one bit of the second word each).
const size_t kInnerLimit = 32 * 16;

// The word in front of a pooled block that the address names, else null (an
// address in no pool, or inside a block at no step an object may start at).
// *innerBit is 0 for the block's own start, else the bit of the address in
// the block's InnerWord.
volatile uintptr_t* MarkOf(const void* address, long* innerBit);
inline volatile long* InnerWord(volatile uintptr_t* mark)
{
    return (volatile long*)(mark + 1);
}

// The records of existing objects keep a pooled object's existence in its
// block's words: no table to search, and the words share the object's cache
// line. Both answer false, and do nothing, for an address no pooled object
// may start at: the caller keeps such an object elsewhere. An object inside
// another's block is a bit of that block's inner word, which the block's
// own thread and a deletion elsewhere may both change.
bool IsMarked(const void* address, bool* live);
bool Mark(const void* address, bool live);

}  // namespace PObjectHeap
