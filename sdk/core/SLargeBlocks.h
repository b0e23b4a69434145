// The large buffers of the arrays and texts: a list that grows to a hundred
// thousand elements replaces its buffer at every power of two, and a program
// that builds such a list or joins such a text again and again (once per
// frame, once per call) asks for the same few sizes each time. Under Wine the process heap hands out
// blocks of half a megabyte and more straight from the system and gives
// them back on free, so every new buffer arrives as untouched pages and
// each page costs a fault at its first write, several microseconds here.
// Freed blocks of the power-of-two sizes from kSmallest to kLargest wait
// here for the next buffer of their size instead, at most kKept bytes of
// them in all; other sizes come from and go to operator new and delete.
// Any thread may take and give.
#pragma once

#include <stddef.h>

namespace largeblocks {

const size_t kSmallest = size_t(64) * 1024;
const size_t kLargest = size_t(8) * 1024 * 1024;
const size_t kKept = size_t(32) * 1024 * 1024;

// Whether blocks of this size wait here once given.
inline bool IsKeptSize(size_t size)
{
    return size >= kSmallest && size <= kLargest && (size & (size - 1)) == 0;
}

// A block of size bytes, aligned as operator new aligns; a failed
// allocation ends the program, as operator new does.
void* Take(size_t size);
// A block of Take of the same size, or null.
void Give(void* block, size_t size);
// The bytes of the blocks waiting for a Take.
size_t KeptBytes();

}  // namespace largeblocks
