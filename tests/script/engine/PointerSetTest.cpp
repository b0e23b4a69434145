// The address set behind the records of existing objects, checked against a
// plain set through long runs of additions and removals in mixed order.
#include <gtest/gtest.h>

#include <stdint.h>

#include <set>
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
// entries, and must answer every lookup as the plain set does.
TEST(PointerSetTest, MixedAdditionsAndRemovalsAgreeWithAPlainSet)
{
    const size_t strides[] = {16, 48, 64, 1024, 4096};
    for (size_t stride : strides) {
        PPointerSet set;
        std::set<const void*> want;
        std::mt19937 random(7 + (unsigned)stride);
        const size_t kAddresses = 6000;
        for (int step = 0; step < 60000; step++) {
            const void* key = Address(0x10000, stride, random() % kAddresses);
            if (random() % 3) {
                bool added = want.insert(key).second;
                ASSERT_EQ(added, set.Add(key)) << "stride " << stride << " step " << step;
            } else {
                bool removed = want.erase(key) == 1;
                ASSERT_EQ(removed, set.Remove(key)) << "stride " << stride << " step " << step;
            }
        }
        ASSERT_EQ((int)want.size(), set.GetCount()) << "stride " << stride;
        for (size_t i = 0; i < kAddresses; i++) {
            const void* key = Address(0x10000, stride, i);
            ASSERT_EQ(want.count(key) == 1, set.Contains(key)) << "stride " << stride << " address " << i;
        }
        set.RemoveAll();
        EXPECT_EQ(0, set.GetCount());
        EXPECT_FALSE(set.Contains(*want.begin())) << "stride " << stride;
        EXPECT_TRUE(set.Add(*want.begin())) << "stride " << stride;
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
