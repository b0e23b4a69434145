/*
 * Checks the lookup tables that pair names with numbers for system cursors and colours. Names and
 * numbers sit in separate arrays joined only by index, so the tests check that the counts agree
 * and then look up samples in both directions. An entry added to one array needs its partner at
 * the same index in the other.
 */
#include "SIdentifiants.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

// Both tables pair names and numbers one to one; a name shown to a user
// must come back as the same number.
TEST(SIdentifiants, TablesPairEveryNameWithOneNumber)
{
    SIdentifiants ids;
    ASSERT_EQ(ids.cursorNumbers.GetCount(), 18);
    ASSERT_EQ(ids.cursorNames.GetCount(), 18);
    ASSERT_EQ(ids.colorNumbers.GetCount(), 30);
    ASSERT_EQ(ids.colorNames.GetCount(), 30);

    // A set drops repeats, so 18 entries in it mean that no cursor number occurs twice.
    std::set<int> cursors;
    for (int i = 0; i < ids.cursorNumbers.GetCount(); ++i) cursors.insert(ids.cursorNumbers.Get(i));
    EXPECT_EQ(cursors.size(), 18u);
    for (int unnamed : {3, 14, 15}) EXPECT_EQ(cursors.count(unnamed), 0u) << unnamed;

    // The colour indexes 0 to 30 less 25 (no system colour) each appear once.
    std::set<int> colors;
    for (int i = 0; i < ids.colorNumbers.GetCount(); ++i) colors.insert(ids.colorNumbers.Get(i));
    EXPECT_EQ(colors.size(), 30u);
    EXPECT_EQ(colors.count(25), 0u);
    EXPECT_EQ(*colors.rbegin(), 30);
}

TEST(SIdentifiants, LookupsBothWays)
{
    struct Case {
        bool cursor;
        const char* name;
        int number;
    };
    const Case cases[] = {
        {true, "Arrow", 0},        {true, "Help", 4},         {true, "Wait", 13},
        {true, "Dropper", 16},     {true, "Zoom", 20},        {false, "3DDkShadow", 21},
        {false, "3DFace", 15},     {false, "Background", 1},  {false, "MenuHiLight", 29},
        {false, "MenuBar", 30},    {false, "ScrollBar", 0},   {false, "WindowText", 8},
    };
    const SIdentifiants& ids = GetSdkIdentifiants();
    for (const Case& c : cases) {
        const SArray<int>& numbers = c.cursor ? ids.cursorNumbers : ids.colorNumbers;
        const SStringArray& names = c.cursor ? ids.cursorNames : ids.colorNames;
        int byName = names.Find(c.name);
        ASSERT_GE(byName, 0) << c.name;
        // The index found among the names must lead to the number, and below the index found among
        // the numbers must lead back to the same name.
        EXPECT_EQ(numbers.Get(byName), c.number) << c.name;
        int byNumber = numbers.Find(c.number);
        ASSERT_GE(byNumber, 0) << c.name;
        EXPECT_EQ(std::string(names.Get(byNumber).GetBuffer()), c.name);
    }
}
