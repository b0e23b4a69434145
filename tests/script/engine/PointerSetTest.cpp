// The address set behind the records of existing objects, checked against a
// plain map through long runs of additions and removals in mixed order.
#include <gtest/gtest.h>

#include <stdint.h>

#include <map>
#include <random>
#include <vector>

#include "PPointerSet.h"

namespace {

const void* Address(uintptr_t base, size_t stride, size_t index)
{
    return (const void*)(base + stride * index);
}

// Addresses the heap hands out again and again, at the strides of its
// blocks: the set grows through several rebuilds, fills with removed
// entries, and must answer every lookup as the map does.
TEST(PointerSetTest, MixedAdditionsAndRemovalsAgreeWithAMap)
{
    const size_t strides[] = {16, 48, 64, 1024, 4096};
    for (size_t stride : strides) {
        PPointerSet set;
        std::map<const void*, uint32_t> want;
        std::mt19937 random(7 + (unsigned)stride);
        const size_t kAddresses = 6000;
        for (int step = 0; step < 60000; step++) {
            const void* key = Address(0x10000, stride, random() % kAddresses);
            uint32_t tag = random() % 4;
            if (random() % 3) {
                bool added = want.emplace(key, tag).second;
                ASSERT_EQ(added, set.Add(key, tag)) << "stride " << stride << " step " << step;
            } else {
                uint32_t got = 99;
                auto found = want.find(key);
                ASSERT_EQ(found != want.end(), set.Remove(key, &got)) << "stride " << stride << " step " << step;
                if (found != want.end()) {
                    EXPECT_EQ(found->second, got) << "stride " << stride << " step " << step;
                    want.erase(found);
                }
            }
        }
        ASSERT_EQ((int)want.size(), set.GetCount()) << "stride " << stride;
        for (size_t i = 0; i < kAddresses; i++) {
            const void* key = Address(0x10000, stride, i);
            ASSERT_EQ(want.count(key) == 1, set.Contains(key)) << "stride " << stride << " address " << i;
        }
    }
}

// A thread's end drops its objects: only the entries of its tag go, and
// the set takes new ones afterwards as before.
TEST(PointerSetTest, RemovingATagLeavesTheOthers)
{
    PPointerSet set;
    const size_t kCount = 5000;
    for (size_t i = 0; i < kCount; i++)
        ASSERT_TRUE(set.Add(Address(0x20000, 32, i), (uint32_t)(i % 3)));
    EXPECT_EQ((int)((kCount + 1) / 3), set.RemoveTagged(1));
    EXPECT_EQ(0, set.RemoveTagged(1));
    for (size_t i = 0; i < kCount; i++)
        ASSERT_EQ(i % 3 != 1, set.Contains(Address(0x20000, 32, i))) << i;
    EXPECT_EQ((int)(kCount - (kCount + 1) / 3), set.GetCount());
    for (size_t i = 1; i < kCount; i += 3)
        ASSERT_TRUE(set.Add(Address(0x20000, 32, i), 1)) << i;
    EXPECT_EQ((int)kCount, set.GetCount());
    set.RemoveAll();
    EXPECT_EQ(0, set.GetCount());
    EXPECT_FALSE(set.Contains(Address(0x20000, 32, 0)));
}

// Null and the value that marks a removed entry are never in the set.
TEST(PointerSetTest, AddressesNoObjectHasAreRefused)
{
    PPointerSet set;
    EXPECT_FALSE(set.Contains(nullptr));
    EXPECT_FALSE(set.Remove(nullptr));
    EXPECT_FALSE(set.Add(nullptr));
    EXPECT_FALSE(set.Add((const void*)1));
    EXPECT_FALSE(set.Contains((const void*)1));
    EXPECT_EQ(0, set.GetCount());
}

}  // namespace
