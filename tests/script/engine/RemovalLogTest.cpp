// The removal count with the objects of its last removals: an object found
// alive at one count passes at a later one only when every removal between
// is known and none was its own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PRemovalLog.h"

namespace {

int g_objects[64];

const void* Object(int i)
{
    return &g_objects[i];
}

struct Case {
    const char* name;
    std::vector<int> removed;   // in order; -1: a thread's end (every object)
    bool foundEven;             // the finding's count is one a look makes
    bool unremoved;             // object 0 passes at the present count
};

TEST(RemovalLogTest, AnObjectPassesOnlyWhenNoRemovalBetweenWasItsOwn)
{
    const int reach = (int)PRemovalLog::kReach;
    std::vector<int> others, othersPastReach, ownAmongOthers;
    for (int i = 1; i <= reach; i++)
        others.push_back(i);
    othersPastReach = others;
    othersPastReach.push_back(reach + 1);
    ownAmongOthers = others;
    ownAmongOthers[reach / 2] = 0;
    const Case table[] = {
        {"nothing removed", {}, true, true},
        {"another object", {1}, true, true},
        {"the object itself", {0}, true, false},
        {"the object after others", {1, 2, 0}, true, false},
        {"the object before others", {0, 1, 2}, true, false},
        {"a thread's end", {1, -1, 2}, true, false},
        {"as many others as the log keeps", others, true, true},
        {"one more than it keeps", othersPastReach, true, false},
        {"the object among as many as it keeps", ownAmongOthers, true, false},
        {"a count no look made", {1}, false, false},
    };
    for (const Case& c : table) {
        PRemovalLog log;
        // Removals before the finding do not count against it.
        log.Count(Object(0));
        log.Count(Object(3));
        const unsigned long found = log.GetCount() | (c.foundEven ? 0 : 1);
        for (int i : c.removed)
            log.Count(i < 0 ? nullptr : Object(i));
        EXPECT_EQ(c.unremoved, log.IsUnremovedSince(Object(0), found, log.GetCount())) << c.name;
        EXPECT_EQ(found + 2 * c.removed.size(), log.GetCount() | (c.foundEven ? 0 : 1))
            << c.name << ": each removal moves the count by two";
    }
}

// The log wraps: after many removals it answers for the last ones as for
// the first, and a reader's count taken before later removals still reads
// the entries they did not write over.
TEST(RemovalLogTest, AnswersAlikeAfterTheLogWrapped)
{
    PRemovalLog log;
    for (int round = 0; round < 100; round++) {
        const unsigned long found = log.GetCount();
        log.Count(Object(1 + round % 7));
        const unsigned long now = log.GetCount();
        log.Count(Object(9));
        EXPECT_TRUE(log.IsUnremovedSince(Object(0), found, now)) << "round " << round;
        EXPECT_FALSE(log.IsUnremovedSince(Object(1 + round % 7), found, now)) << "round " << round;
        EXPECT_FALSE(log.IsUnremovedSince(Object(9), found, log.GetCount())) << "round " << round;
    }
}

}  // namespace
