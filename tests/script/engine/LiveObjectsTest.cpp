// The release build's record of existing objects.
#include <gtest/gtest.h>

#include <vector>

#include "PLiveObjects.h"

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

}  // namespace

#endif
