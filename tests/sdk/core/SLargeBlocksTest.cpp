// The large array and text buffers kept for reuse: which sizes wait, the
// bound on what waits, arrays that grow and drop their buffers again and
// again, blocks taken and given on several threads at once, long texts and
// adopted buffers.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "SArray.h"
#include "SLargeBlocks.h"
#include "SStringArray.h"
#include "SUniString.h"

namespace {

// Takes back every kept block so that a case starts from none kept.
void TakeAllKept()
{
    for (size_t size = largeblocks::kSmallest; size <= largeblocks::kLargest; size *= 2) {
        std::vector<void*> taken;
        size_t before;
        do {
            before = largeblocks::KeptBytes();
            taken.push_back(largeblocks::Take(size));
        } while (largeblocks::KeptBytes() < before);
        for (void* block : taken) ::operator delete(block);
    }
}

}  // namespace

TEST(LargeBlocks, OnlyPowersOfTwoInTheRangeWaitAndComeBackAtTheirSize)
{
    TakeAllKept();
    ASSERT_EQ(largeblocks::KeptBytes(), 0u);
    const struct {
        size_t size;
        bool kept;
    } kCases[] = {
        {4096, false}, {largeblocks::kSmallest / 2, false}, {largeblocks::kSmallest, true},
        {largeblocks::kSmallest + 8, false}, {3 * largeblocks::kSmallest, false}, {size_t(1) << 20, true},
        {largeblocks::kLargest, true}, {largeblocks::kLargest * 2, false},
    };
    for (const auto& c : kCases) {
        EXPECT_EQ(largeblocks::IsKeptSize(c.size), c.kept) << c.size;
        char* block = static_cast<char*>(largeblocks::Take(c.size));
        block[0] = 1;
        block[c.size - 1] = 2;
        largeblocks::Give(block, c.size);
        EXPECT_EQ(largeblocks::KeptBytes(), c.kept ? c.size : 0u) << c.size;
        void* again = largeblocks::Take(c.size);
        if (c.kept) {
            EXPECT_EQ(again, block) << "the kept block is the next of its size, " << c.size;
        }
        EXPECT_EQ(largeblocks::KeptBytes(), 0u) << c.size;
        largeblocks::Give(again, c.size);
        TakeAllKept();
    }
    largeblocks::Give(nullptr, largeblocks::kSmallest);
    EXPECT_EQ(largeblocks::KeptBytes(), 0u) << "null is no block";
}

TEST(LargeBlocks, WhatWaitsStaysWithinItsBound)
{
    TakeAllKept();
    std::vector<void*> largest, smallest;
    for (int i = 0; i < 10; ++i) largest.push_back(largeblocks::Take(largeblocks::kLargest));
    for (int i = 0; i < 40; ++i) smallest.push_back(largeblocks::Take(largeblocks::kSmallest));
    for (void* block : largest) {
        largeblocks::Give(block, largeblocks::kLargest);
        EXPECT_LE(largeblocks::KeptBytes(), largeblocks::kKept);
    }
    for (void* block : smallest) {
        largeblocks::Give(block, largeblocks::kSmallest);
        EXPECT_LE(largeblocks::KeptBytes(), largeblocks::kKept);
    }
    EXPECT_EQ(largeblocks::KeptBytes(), largeblocks::kKept) << "four of the largest fill the bound";
    TakeAllKept();
}

// Lists of pointers, integers and texts grown past the kept sizes and
// dropped, round after round, each round's lists alive beside each other:
// every element reads back as written, so no buffer is handed to two lists.
TEST(LargeBlocks, ArraysGrownAndDroppedAgainKeepTheirElements)
{
    const int kCount = 300000;
    for (int round = 0; round < 3; ++round) {
        SArray<long long> numbers;
        SArray<int> small;
        SStringArray texts;
        for (int i = 0; i < kCount; ++i) {
            numbers.Add(1LL * i * (round + 3));
            small.Add(i ^ round);
            if (i % 8 == 0) texts.Add(IntToString(i + round).GetBuffer());
        }
        int wrong = 0;
        for (int i = 0; i < kCount; ++i) {
            wrong += numbers.Get(i) != 1LL * i * (round + 3);
            wrong += small.Get(i) != (i ^ round);
        }
        for (int i = 0; i < texts.GetCount(); ++i) wrong += texts.Get(i) != IntToString(i * 8 + round);
        EXPECT_EQ(wrong, 0) << "round " << round;
        numbers.Remove(10, -1);
        ASSERT_EQ(numbers.GetCount(), 10);
        EXPECT_EQ(numbers.Get(9), 9LL * (round + 3)) << "shrunk across the kept sizes";
    }
}

namespace {

struct Churner {
    int id;
    int wrong;
};

DWORD WINAPI ChurnBlocks(void* parameter)
{
    Churner& churner = *static_cast<Churner*>(parameter);
    for (int round = 0; round < 200; ++round) {
        size_t size = largeblocks::kSmallest << (round % 4);
        size_t words = size / sizeof(long long);
        long long* a = static_cast<long long*>(largeblocks::Take(size));
        long long* b = static_cast<long long*>(largeblocks::Take(size));
        for (size_t i = 0; i < words; i += 512) {
            a[i] = churner.id * 1000003LL + round;
            b[i] = -a[i];
        }
        Sleep(0);
        for (size_t i = 0; i < words; i += 512)
            churner.wrong += a[i] != churner.id * 1000003LL + round || b[i] != -a[i];
        largeblocks::Give(b, size);
        largeblocks::Give(a, size);
    }
    return 0;
}

}  // namespace

TEST(LargeBlocks, TakenAndGivenOnSeveralThreads)
{
    const int kThreads = 4;
    Churner churners[kThreads];
    HANDLE threads[kThreads];
    for (int t = 0; t < kThreads; ++t) {
        churners[t] = Churner{t + 1, 0};
        threads[t] = CreateThread(nullptr, 0, ChurnBlocks, &churners[t], 0, nullptr);
        ASSERT_NE(threads[t], nullptr);
    }
    WaitForMultipleObjects(kThreads, threads, TRUE, INFINITE);
    for (int t = 0; t < kThreads; ++t) {
        CloseHandle(threads[t]);
        EXPECT_EQ(churners[t].wrong, 0) << "thread " << t;
    }
    EXPECT_LE(largeblocks::KeptBytes(), largeblocks::kKept);
}

// Long texts take and give their buffers here too; an adopted buffer of a
// kept size is copied into a block of them, so that every block given here
// came from here.
TEST(LargeBlocks, LongTextsAndAdoptedBuffers)
{
    TakeAllKept();
    {
        SString text(std::string(100000, 'j').c_str());
        EXPECT_EQ(text.GetCapacity(), 131072);
        SUniString wide(std::wstring(40000, L'w').c_str());
        EXPECT_EQ(wide.GetCapacity(), 65536);
    }
    EXPECT_EQ(largeblocks::KeptBytes(), 131072u + 65536u * sizeof(wchar_t)) << "both buffers wait for the next";

    const int kLength = 65535;
    char* adopted = new char[kLength + 1];
    memset(adopted, 'a', kLength);
    adopted[kLength] = 0;
    {
        SString s;
        s.Attach(adopted, kLength);
        EXPECT_EQ(s.GetCapacity(), kLength + 1);
        EXPECT_EQ(s.GetLength(), kLength);
        EXPECT_EQ(std::string(s.GetBuffer()), std::string(kLength, 'a'));
        s.SetAt(kLength - 1, 'z');
        EXPECT_EQ(s.GetAt(kLength - 1), 'z');
    }
    char* odd = new char[70001];
    memset(odd, 'o', 70000);
    odd[70000] = 0;
    {
        SString s;
        s.Attach(odd, 70000);
        EXPECT_EQ(s.GetBuffer(), odd) << "a size the large blocks do not keep is adopted as it is";
    }
    TakeAllKept();
}
