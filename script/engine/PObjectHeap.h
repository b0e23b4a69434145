// The blocks of script objects and their member references. A program makes
// and drops objects by the hundred thousand, and the process heap is slow at
// that: small blocks come from size-class pools instead, carved from regions
// that are never given back, so an address once handed out stays readable.
// Each block carries a word in front of it that the live object record uses
// to know, without a search, whether the object at that address exists.
#pragma once

#include <stddef.h>
#include <stdint.h>

namespace PObjectHeap {

// Any size; blocks too large for the pools come from the process heap.
// A failed allocation ends the program, as operator new does.
void* Allocate(size_t size);
// A block of Allocate, of whatever size, or null.
void Free(void* block);

// The word in front of a pooled block that starts exactly at the address,
// else null (an address in no pool, or inside a block).
volatile uintptr_t* MarkOf(const void* address);

}  // namespace PObjectHeap
