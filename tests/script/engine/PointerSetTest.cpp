// The address set behind the records of existing objects, checked against a
// plain set through long runs of additions and removals in mixed order.
#include <gtest/gtest.h>

#include <stdint.h>

#include <set>
#include <random>
#include <map>
#include <vector>

#include "PPointerSet.h"

namespace {

const void* Address(uintptr_t base, size_t stride, size_t index)
{
    return (const void*)(base + stride * index);
}

// Addresses the heap hands out again and again, at the strides of its
// blocks: the set grows through several rebuilds, fills with removed
// entries, and must answer every lookup as a plain map does, with the word
// each address was added with last.
TEST(PointerSetTest, MixedAdditionsAndRemovalsAgreeWithAPlainSet)
{
    const size_t strides[] = {16, 48, 64, 1024, 4096};
    for (size_t stride : strides) {
        PPointerSet set;
        std::map<const void*, uint32_t> want;
        std::mt19937 random(7 + (unsigned)stride);
        const size_t kAddresses = 6000;
        for (int step = 0; step < 60000; step++) {
            const void* key = Address(0x10000, stride, random() % kAddresses);
            if (random() % 3) {
                bool added = want.emplace(key, (uint32_t)step).second;
                ASSERT_EQ(added, set.Add(key, (uint32_t)step)) << "stride " << stride << " step " << step;
            } else {
                bool removed = want.erase(key) == 1;
                ASSERT_EQ(removed, set.Remove(key)) << "stride " << stride << " step " << step;
            }
        }
        ASSERT_EQ((int)want.size(), set.GetCount()) << "stride " << stride;
        for (size_t i = 0; i < kAddresses; i++) {
            const void* key = Address(0x10000, stride, i);
            ASSERT_EQ(want.count(key) == 1, set.Contains(key)) << "stride " << stride << " address " << i;
            uint32_t value = 0;
            ASSERT_EQ(want.count(key) == 1, set.Find(key, &value)) << "stride " << stride << " address " << i;
            if (want.count(key))
                ASSERT_EQ(want[key], value) << "stride " << stride << " address " << i;
        }
        set.RemoveAll();
        EXPECT_EQ(0, set.GetCount());
        EXPECT_FALSE(set.Contains(want.begin()->first)) << "stride " << stride;
        EXPECT_TRUE(set.Add(want.begin()->first)) << "stride " << stride;
    }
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
