// The engine's object pools and the release build's record of existing
// objects.
#include <gtest/gtest.h>

#include <atomic>
#include <string.h>
#include <thread>
#include <vector>

#include "PLiveObjects.h"
#include "PObjectHeap.h"

namespace {

// Blocks of every size come back whole and apart from each other, a freed
// block is handed out again, and a block too large for the pools goes to
// the heap and back.
TEST(ObjectHeapTest, BlocksOfEverySizeAreDistinctAndReused)
{
    const size_t sizes[] = {1, 16, 17, 40, 200, 1024, 1025, 100000};
    for (size_t size : sizes) {
        unsigned char* a = (unsigned char*)PObjectHeap::Allocate(size);
        unsigned char* b = (unsigned char*)PObjectHeap::Allocate(size);
        ASSERT_TRUE(a && b) << size;
        EXPECT_EQ(0u, (uintptr_t)a % 16) << size;
        memset(a, 0xA5, size);
        memset(b, 0x5A, size);
        EXPECT_EQ(0xA5, a[size - 1]) << size << ": the blocks overlap";
        long bit = -1;
        EXPECT_EQ(size <= 1024, PObjectHeap::MarkOf(a, &bit) != nullptr) << size;
        EXPECT_EQ(size <= 1024 ? 0 : -1, bit) << size;
        EXPECT_EQ(nullptr, PObjectHeap::MarkOf(a + 8, &bit)) << size << ": inside a block";
        PObjectHeap::Free(b);
        if (size <= 1024)
            EXPECT_EQ(b, PObjectHeap::Allocate(size)) << size;
        else
            b = (unsigned char*)PObjectHeap::Allocate(size);
        PObjectHeap::Free(a);
        PObjectHeap::Free(b);
    }
    PObjectHeap::Free(nullptr);
}

// An address inside a pooled block names a bit of the block's inner word at
// each 16-byte step below the limit, and nothing elsewhere; freeing such an
// address leaves the block to its owner.
TEST(ObjectHeapTest, StepsInsideABlockHaveTheirOwnBits)
{
    char* block = (char*)PObjectHeap::Allocate(1024);
    long bit = 0;
    volatile uintptr_t* mark = PObjectHeap::MarkOf(block, &bit);
    ASSERT_NE(nullptr, mark);
    const struct {
        size_t offset;
        long bit;   // 0: no object may start there
    } table[] = {
        {8, 0}, {16, 2}, {24, 0}, {496, (long)(1UL << 31)}, {512, 0}, {1008, 0},
    };
    for (const auto& e : table) {
        long got = -1;
        volatile uintptr_t* inner = PObjectHeap::MarkOf(block + e.offset, &got);
        EXPECT_EQ(e.bit ? mark : nullptr, inner) << "offset " << e.offset;
        if (inner) {
            EXPECT_EQ(e.bit, got) << "offset " << e.offset;
        }
    }
    memset(block, 0x5A, 1024);
    PObjectHeap::Free(block + 16);
    EXPECT_EQ(0x5A, block[16]) << "an object inside a block frees no memory";
    PObjectHeap::Free(block);
    EXPECT_EQ(block, PObjectHeap::Allocate(1024)) << "the block is free once, whole";
    PObjectHeap::Free(block);
}

#if MIVOKA_DIAGNOSTIC
// TakeMark answers as IsMarked did and leaves the address unmarked, as
// Mark(address, false) left it, for a block's own object and one inside it,
// each apart from the other; an address no object may start at is left to
// the caller. The block stays allocated: the records' removal comes before
// the block's memory goes.
TEST(ObjectHeapTest, TakeMarkFindsAndClearsOneMark)
{
    char* block = (char*)PObjectHeap::Allocate(64);
    const struct {
        size_t offset;
        bool markable;
    } table[] = {{0, true}, {16, true}, {40, false}};
    for (const auto& e : table) {
        const void* at = block + e.offset;
        const void* other = block + (e.offset == 0 ? 16 : 0);
        bool live = false;
        if (!e.markable) {
            EXPECT_FALSE(PObjectHeap::TakeMark(at, &live)) << "offset " << e.offset;
            continue;
        }
        PObjectHeap::Mark(block, true, 6);
        PObjectHeap::Mark(block + 16, true);
        ASSERT_TRUE(PObjectHeap::TakeMark(at, &live)) << "offset " << e.offset;
        EXPECT_TRUE(live) << "offset " << e.offset;
        ASSERT_TRUE(PObjectHeap::IsMarked(at, &live));
        EXPECT_FALSE(live) << "offset " << e.offset << ": still marked";
        ASSERT_TRUE(PObjectHeap::IsMarked(other, &live));
        EXPECT_TRUE(live) << "offset " << e.offset << ": the other's mark went too";
        ASSERT_TRUE(PObjectHeap::TakeMark(at, &live));
        EXPECT_FALSE(live) << "offset " << e.offset << ": taken twice";
        PObjectHeap::Mark(other, false);
    }
    PObjectHeap::Free(block);
}
#endif

// Threads that make and free blocks of one size at once never get the same
// block twice (the free list stays whole).
TEST(ObjectHeapTest, ThreadsShareThePoolsSafely)
{
    const int kThreads = 4, kRounds = 20000, kHeld = 16;
    std::atomic<int> clashes{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < kThreads; t++) {
        workers.emplace_back([&, t] {
            int* held[kHeld] = {};
            for (int i = 0; i < kRounds; i++) {
                int*& slot = held[i % kHeld];
                if (slot) {
                    if (*slot != t * kRounds + i - kHeld)
                        clashes++;
                    PObjectHeap::Free(slot);
                }
                slot = (int*)PObjectHeap::Allocate(48);
                *slot = t * kRounds + i;
            }
            for (int*& slot : held)
                PObjectHeap::Free(slot);
        });
    }
    for (std::thread& worker : workers)
        worker.join();
    EXPECT_EQ(0, clashes.load());
}

// A program that keeps what it makes takes region after region, most of them
// made ready ahead by the heap's worker: several threads taking many fresh
// regions at once each get blocks no one else has, which read as holding no
// object (their words are zero) and keep what is written into them.
TEST(ObjectHeapTest, FreshRegionsTakenAtOnceAreApartAndEmpty)
{
    const size_t sizes[] = {1024, 512, 208};
    const int kThreads = 3;
    const size_t kBytesEach = 6u << 20;   // several regions a size and thread
    std::atomic<int> faults{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < kThreads; t++) {
        workers.emplace_back([&, t] {
            std::vector<std::pair<unsigned char*, size_t>> blocks;
            for (size_t size : sizes) {
                for (size_t taken = 0; taken < kBytesEach; taken += size) {
                    unsigned char* block = (unsigned char*)PObjectHeap::Allocate(size);
                    bool live = true;
                    long bit = -1;
                    volatile uintptr_t* mark = PObjectHeap::MarkOf(block, &bit);
                    if (!mark || !PObjectHeap::IsMarked(block, &live) || live || *PObjectHeap::InnerWord(mark))
                        faults++;
                    memset(block, 1 + t, size);
                    blocks.push_back({block, size});
                }
            }
            for (const auto& b : blocks) {
                if (b.first[0] != 1 + t || b.first[b.second - 1] != 1 + t)
                    faults++;
                PObjectHeap::Free(b.first);
            }
        });
    }
    for (std::thread& worker : workers)
        worker.join();
    EXPECT_EQ(0, faults.load());
}

}  // namespace

#if !MIVOKA_DIAGNOSTIC

namespace {

TEST(LiveObjectsTest, AddedObjectsAreFoundUntilRemoved)
{
    std::vector<char> block(4096);
    const PObject* a = (const PObject*)&block[16];
    const PObject* b = (const PObject*)&block[32];
    EXPECT_TRUE(PLiveObjects::Contains(nullptr));
    EXPECT_FALSE(PLiveObjects::Contains(a));
    PLiveObjects::Add(a);
    PLiveObjects::Add(b);
    EXPECT_TRUE(PLiveObjects::Contains(a));
    PLiveObjects::Remove(a);
    EXPECT_FALSE(PLiveObjects::Contains(a));
    EXPECT_TRUE(PLiveObjects::Contains(b));
    PLiveObjects::Remove(b);
}

// The heap gives the same address back at once; adding and removing it a
// million times must stay quick (removed entries are reused).
TEST(LiveObjectsTest, TheSameAddressComingBackStaysCheap)
{
    std::vector<char> block(64 * 1024);
    for (int i = 0; i < 2000; i++)
        PLiveObjects::Add((const PObject*)&block[i * 16 + 16]);
    const PObject* again = (const PObject*)&block[48000];
    for (int i = 0; i < 1000000; i++) {
        PLiveObjects::Add(again);
        ASSERT_TRUE(PLiveObjects::Contains(again));
        PLiveObjects::Remove(again);
    }
    EXPECT_FALSE(PLiveObjects::Contains(again));
    for (int i = 0; i < 2000; i++) {
        EXPECT_TRUE(PLiveObjects::Contains((const PObject*)&block[i * 16 + 16])) << i;
        PLiveObjects::Remove((const PObject*)&block[i * 16 + 16]);
    }
}

// Objects in the pools are recorded in their block, those inside another
// block at a 16-byte step in that block's inner word, anything else in the
// table. Either way a removal moves the count, and a block handed out again
// is not alive until an object is made in it.
TEST(LiveObjectsTest, PooledObjectsAreRecordedInTheirBlock)
{
    char* block = (char*)PObjectHeap::Allocate(64);
    const PObject* pooled = (const PObject*)block;
    const PObject* inside = (const PObject*)(block + 16);
    const PObject* between = (const PObject*)(block + 40);
    PLiveObjects::Add(between);
    EXPECT_TRUE(PLiveObjects::Contains(between));
    EXPECT_FALSE(PLiveObjects::Contains((const PObject*)(block + 32)));
    EXPECT_FALSE(PLiveObjects::Contains(pooled));
    PLiveObjects::Add(pooled);
    PLiveObjects::Add(inside);
    EXPECT_TRUE(PLiveObjects::Contains(pooled));
    EXPECT_TRUE(PLiveObjects::Contains(inside));
    const unsigned long before = PLiveObjects::RemovalCount();
    PLiveObjects::Remove(pooled);
    EXPECT_NE(before, PLiveObjects::RemovalCount());
    EXPECT_FALSE(PLiveObjects::Contains(pooled));
    EXPECT_TRUE(PLiveObjects::Contains(inside));
    PLiveObjects::Remove(inside);
    EXPECT_FALSE(PLiveObjects::Contains(inside));
    EXPECT_TRUE(PLiveObjects::Contains(between));
    const unsigned long beforeBetween = PLiveObjects::RemovalCount();
    PLiveObjects::Remove(between);
    EXPECT_NE(beforeBetween, PLiveObjects::RemovalCount());
    EXPECT_FALSE(PLiveObjects::Contains(between));

    PLiveObjects::Add(pooled);
    PLiveObjects::Add(inside);
    PObjectHeap::Free(block);
    EXPECT_FALSE(PLiveObjects::Contains(pooled)) << "freed without its removal";
    EXPECT_FALSE(PLiveObjects::Contains(inside)) << "freed without its removal";
    char* again = (char*)PObjectHeap::Allocate(64);
    EXPECT_EQ(block, again);
    EXPECT_FALSE(PLiveObjects::Contains((const PObject*)again));
    EXPECT_FALSE(PLiveObjects::Contains((const PObject*)(again + 16)));
    PObjectHeap::Free(again);
}

// An object made at the address of one a reference knew at some removal
// count is another object: its look at that count refuses it, wherever the
// address is (a block's start, inside a block, the table of the rest).
TEST(LiveObjectsTest, AnObjectMadeWhereAKnownOneWasIsAnother)
{
    const struct {
        size_t size;
        size_t offset;   // of the object in its block
    } table[] = {{64, 0}, {64, 16}, {64, 40}, {4096, 0}};
    for (const auto& e : table) {
        char* block = (char*)PObjectHeap::Allocate(e.size);
        const PObject* object = (const PObject*)(block + e.offset);
        const PObject* owner = (const PObject*)block;
        if (e.offset)
            PLiveObjects::Add(owner);
        PLiveObjects::Add(object);
        const unsigned long knownAt = PLiveObjects::RemovalCount();
        EXPECT_TRUE(PLiveObjects::Contains(object, knownAt)) << e.size << "+" << e.offset;
        EXPECT_TRUE(PLiveObjects::Contains(owner, knownAt)) << e.size << "+" << e.offset;
        // An object inside a block goes with it, and comes with a new one.
        PLiveObjects::Remove(object);
        if (e.offset == 16) {
            PLiveObjects::Remove(owner);
            PLiveObjects::Add(owner);
        }
        PLiveObjects::Add(object);
        EXPECT_FALSE(PLiveObjects::Contains(object, knownAt)) << e.size << "+" << e.offset;
        EXPECT_TRUE(PLiveObjects::Contains(object)) << e.size << "+" << e.offset;
        EXPECT_TRUE(PLiveObjects::Contains(object, PLiveObjects::RemovalCount()))
            << e.size << "+" << e.offset;
        PLiveObjects::Remove(object);
        if (e.offset)
            PLiveObjects::Remove(owner);
        PObjectHeap::Free(block);
    }
}

// Removing an object and freeing its block in one step leaves what the two
// steps leave: the object gone, the count moved, the block handed out again
// empty; for a pooled object, one inside a block, one too large for the
// pools and one never added.
TEST(LiveObjectsTest, RemoveAndFreeLeavesWhatRemoveThenFreeLeaves)
{
    const struct {
        size_t size;
        size_t offset;   // of the object in its block
        bool added;
    } table[] = {{48, 0, true}, {64, 16, true}, {4096, 0, true}, {48, 0, false}};
    for (const auto& e : table) {
        char* block = (char*)PObjectHeap::Allocate(e.size);
        PObject* object = (PObject*)(block + e.offset);
        if (e.offset)
            PLiveObjects::Add((const PObject*)block);
        if (e.added)
            PLiveObjects::Add(object);
        const unsigned long before = PLiveObjects::RemovalCount();
        if (e.offset) {
            PLiveObjects::Remove(object);   // its memory goes with the block
            EXPECT_TRUE(PLiveObjects::Contains((const PObject*)block)) << e.size;
            object = (PObject*)block;
        }
        PLiveObjects::RemoveAndFree(object);
        EXPECT_NE(before, PLiveObjects::RemovalCount()) << e.size;
        EXPECT_FALSE(PLiveObjects::Contains(object)) << e.size;
        if (e.size > 1024)
            continue;
        char* again = (char*)PObjectHeap::Allocate(e.size);
        EXPECT_EQ(block, again) << e.size << ": the block is free, once";
        EXPECT_FALSE(PLiveObjects::Contains((const PObject*)again)) << e.size;
        EXPECT_FALSE(PLiveObjects::Contains((const PObject*)(again + 16))) << e.size;
        void* third = PObjectHeap::Allocate(e.size);
        EXPECT_NE((void*)again, third) << e.size;
        PObjectHeap::Free(third);
        PObjectHeap::Free(again);
    }
}

// Two objects inside one block, each with its own thread adding and
// removing it, never change each other's record.
TEST(LiveObjectsTest, ObjectsInsideOneBlockKeepApartAcrossThreads)
{
    char* block = (char*)PObjectHeap::Allocate(256);
    PLiveObjects::Add((const PObject*)block);
    std::atomic<int> wrong{0};
    std::vector<std::thread> workers;
    for (int t = 1; t <= 4; t++) {
        workers.emplace_back([&, t] {
            const PObject* mine = (const PObject*)(block + 16 * t);
            for (int i = 0; i < 50000; i++) {
                PLiveObjects::Add(mine);
                if (!PLiveObjects::Contains(mine))
                    wrong++;
                PLiveObjects::Remove(mine);
                if (PLiveObjects::Contains(mine))
                    wrong++;
            }
        });
    }
    for (std::thread& worker : workers)
        worker.join();
    EXPECT_EQ(0, wrong.load());
    EXPECT_TRUE(PLiveObjects::Contains((const PObject*)block));
    PLiveObjects::Remove((const PObject*)block);
    PObjectHeap::Free(block);
}

// A reader on one thread keeps seeing a live object as alive and a removed
// one as gone while another thread makes and removes objects of the same
// size.
TEST(LiveObjectsTest, LookupsStayRightWhileAnotherThreadMakesObjects)
{
    const PObject* alive = (const PObject*)PObjectHeap::Allocate(96);
    const PObject* gone = (const PObject*)PObjectHeap::Allocate(96);
    PLiveObjects::Add(alive);
    PLiveObjects::Add(gone);
    PLiveObjects::Remove(gone);
    std::atomic<bool> stop{false};
    std::thread maker([&] {
        while (!stop) {
            void* block = PObjectHeap::Allocate(96);
            PLiveObjects::Add((const PObject*)block);
            PLiveObjects::Remove((const PObject*)block);
            PObjectHeap::Free(block);
        }
    });
    int wrong = 0;
    for (int i = 0; i < 200000; i++) {
        if (!PLiveObjects::Contains(alive) || PLiveObjects::Contains(gone))
            wrong++;
    }
    stop = true;
    maker.join();
    EXPECT_EQ(0, wrong);
    PLiveObjects::Remove(alive);
    PObjectHeap::Free((void*)alive);
    PObjectHeap::Free((void*)gone);
}

}  // namespace

#endif
