// The blocks of short texts and of the strings that hold them. Programs make
// and drop them by the hundred thousand (a list of words, the pieces of a
// split, the lines of a file), and the process heap is slow at that under
// Wine, some 70 ns a block: blocks of up to kLargest bytes come from
// size-class lists instead, carved from regions that are never given back,
// so that a freed block waits for the next one of its size. Any thread may
// take and give; a block may be given on another thread than it was taken.
#pragma once

#include <stddef.h>

namespace smallblocks {

const size_t kStep = 8;
const size_t kLargest = 256;

// Whether blocks of exactly this size come from the lists: a block the
// lists did not make (an adopted text buffer) may be given to them only
// then, since a list hands out its blocks at the full size of its class.
inline bool IsClassSize(size_t size)
{
    return size > 0 && size <= kLargest && size % kStep == 0;
}

// A block of at least size bytes, aligned to 8 bytes; larger ones come
// from operator new. A failed allocation ends the program, as
// operator new does.
void* Take(size_t size);
// count blocks of Take(size) (size at most kLargest) under one lock,
// linked through their first words, the last one's link null: a list that
// makes its strings by the thousand pays the lock once for each run of them.
void* TakeChain(size_t size, int count);
// A block of Take of the same size, or null.
void Give(void* block, size_t size);
// Blocks dropped by the hundred thousand at once (a list deleted) pay the
// lock once: a chain of blocks of Take of one size, each linked to the next
// through its first word, from first to last (whose link is not read).
void GiveChain(void* first, void* last, size_t size);

}  // namespace smallblocks
