// The array classes as a script program reaches them, run through the whole
// engine by the test host: handlers that take over comparisons, watch new
// and deleted elements, and change the array while its member runs.
#include <gtest/gtest.h>

#include <stdint.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "ScriptCall.h"
#include "ScriptHost.h"
#include "TestPaths.h"

using namespace scripthost;

namespace {

class ArrayProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(host.Load(testpaths::DataDir() + "programs\\arrays")) << host.Errors();
        ASSERT_TRUE(host.Start()) << host.Errors();
    }

    std::string Answer(const char* function, std::initializer_list<SValue> args)
    {
        SValue got;
        EXPECT_TRUE(host.Call(function, args, &got)) << function << ": " << host.Errors();
        return got.GetString().GetBuffer();
    }

    ScriptHost host;
};

struct Expectation {
    const char* function;
    std::initializer_list<SValue> args;
    const char* want;
};

TEST_F(ArrayProgramTest, HandlersThatChangeTheArrayMidMember)
{
    const Expectation table[] = {
        {"SortWith", {Int(0), Int(5)}, "5: 1 2 3 4 5"},
        {"SortWith", {Int(1), Int(5)}, "5: 5 4 3 2 1"},
        {"SortWith", {Int(2), Int(40)}, "0:"},
        {"InsertWith", {Int(5)}, "1=7 2=7 3=7 4: 5 7 7 7"},
        {"InsertWith", {Int(6)}, "0:"},
        {"DeleteWith", {Int(0)}, "d0 d1 d3 4"},
        {"DeleteWith", {Int(7)}, "d0 0"},
        {"DeadElement", {}, "02"},
        {"SplitAndSort", {Text("ccc,a,bb")}, "a|bb|ccc"},
        {"FindByLength", {Text("ccc,a,bb"), Text("xy")}, "1"},
        {"FindByLength", {Text("ccc,a,bb"), Text("xyzw")}, "-1"},
        // Once the searched object is deleted, the empty slots after it do
        // not match it.
        {"DeleteFoundOf", {Int(0), Int(0), Int(0)}, "1:---"},
        {"DeleteFoundOf", {Int(0), Int(1), Int(0)}, "1:--y"},
        {"DeleteFoundOf", {Int(1), Int(0), Int(0)}, "1:--"},
        {"DeleteFoundOf", {Int(1), Int(1), Int(0)}, "1:-y"},
        {"DeleteFoundOf", {Int(0), Int(0), Int(1)}, "1:---"},
        {"DeleteFoundOf", {Int(0), Int(1), Int(1)}, "1:--y"},
        {"DeleteFoundOf", {Int(1), Int(0), Int(1)}, "1:--"},
        {"DeleteFoundOf", {Int(1), Int(1), Int(1)}, "1:-y"},
    };
    for (const Expectation& e : table)
        EXPECT_EQ(Answer(e.function, e.args), e.want) << e.function;
    EXPECT_EQ(0, host.ErrorCount()) << host.Errors();
}

// A handler that grows the array or answers at random still leaves a
// finished sort with every element it had.
TEST_F(ArrayProgramTest, SortSurvivesGrowingAndInconsistentHandlers)
{
    std::string grown = Answer("SortWith", {Int(3), Int(40)});
    EXPECT_EQ(grown.substr(0, 4), "140:") << grown;
    std::string random = Answer("SortWith", {Int(4), Int(40)});
    EXPECT_EQ(random.substr(0, 3), "40:") << random;
    for (int v = 1; v <= 40; v++)
        EXPECT_NE(random.find(" " + std::to_string(v)), std::string::npos) << v << " in " << random;
    EXPECT_EQ(0, host.ErrorCount()) << host.Errors();
}

// The interpreter's shortcuts of Get, GetCount and Set answer what the
// members themselves do, for every argument they leave to the members.
TEST_F(ArrayProgramTest, ElementMembersFromAFunction)
{
    EXPECT_EQ(Answer("Elements", {}), "3:5,7,12,0,0,7|8|3,2.5,0,2|444");
    EXPECT_EQ(0, host.ErrorCount()) << host.Errors();
}

// The shortcuts of StringArray's Get, GetCount and Insert answer what the
// members do: the values program binds no event, so its calls take them;
// the arrays program binds OnNew, which sends every Insert to the member,
// and logs each new text to show it did.
TEST_F(ArrayProgramTest, TextElementsWithAndWithoutTheShortcuts)
{
    const char* want = "0021-1|7,a,4294967297,c,c,b,z,2.5|..4294967297";
    EXPECT_EQ(Answer("TextElementsLogged", {}),
              std::string(want) + "#0=b 0=a 2=z 1=c 2=c 5=2.5 1=4294967297 ");
    EXPECT_EQ(0, host.ErrorCount()) << host.Errors();

    ScriptHost values;
    ASSERT_TRUE(values.Load(testpaths::DataDir() + "programs\\values")) << values.Errors();
    ASSERT_TRUE(values.Start()) << values.Errors();
    SValue got;
    EXPECT_TRUE(values.Call("TextElements", {}, &got)) << values.Errors();
    EXPECT_STREQ(got.GetString().GetBuffer(), want);

    // A number operand sends FastFind to the member, its text to the
    // shortcut: every pair alike, and the texts in the list found.
    EXPECT_TRUE(values.Call("TextSearches", {}, &got)) << values.Errors();
    std::string pairs = got.GetString().GetBuffer();
    int found = 0;
    for (size_t at = pairs.find(' '); at != std::string::npos; at = pairs.find(' ', at + 1)) {
        size_t slash = pairs.find('/', at);
        size_t next = pairs.find(' ', at + 1);
        ASSERT_NE(slash, std::string::npos) << pairs;
        std::string shortcut = pairs.substr(at + 1, slash - at - 1);
        EXPECT_EQ(shortcut, pairs.substr(slash + 1, next == std::string::npos ? next : next - slash - 1))
            << pairs;
        found += shortcut != "-1";
    }
    EXPECT_GE(found, 5) << pairs;
    EXPECT_EQ(0, values.ErrorCount()) << values.Errors();
}

// The list and the OnNew log that TextInsertLines(0) makes, by the members'
// rules on a plain list: an index outside 0..count appends, a count below
// one inserts nothing, an index or count beyond 32 bits is read by its low
// 32 bits, and each new text is announced at its index.
struct InsertModel {
    std::vector<std::string> list;
    std::string log;

    void Insert(const std::string& text, long long index, long long count)
    {
        int at = int(int32_t(uint32_t(index)));
        const int n = int(int32_t(uint32_t(count)));
        if (n < 1)
            return;
        if (at < 0 || at > int(list.size()))
            at = int(list.size());
        list.insert(list.begin() + at, size_t(n), text);
        for (int k = 0; k < n; k++)
            log += std::to_string(at + k) + "=" + text + " ";
    }

    std::string Answer() const
    {
        std::string joined;
        for (size_t i = 0; i < list.size(); i++)
            joined += (i ? "," : "") + list[i];
        return joined + "|" + std::to_string(list.size());
    }
};

InsertModel TextInsertLinesModel()
{
    InsertModel model;
    const std::string room = "a text longer than the room";
    for (int round = 0; round < 3; round++) {
        model.Insert("x", -1, 1);
        model.Insert(room, -1, 1);
        model.Insert("", -1, 1);
        model.Insert("yz", 1, 2);
        model.Insert("q", 4294967297LL, 0);
        model.Insert("e", -7, 1);
        model.Insert(room, 99, -1);
        model.Insert("f", 4294967296LL, 1);
    }
    return model;
}

// Insert lines of their own (the release interpreter runs them whole when
// no OnNew handler waits) build the model's list; with the handler bound
// every new text is announced as the member announces it.
TEST_F(ArrayProgramTest, InsertLinesAgainstAPlainList)
{
    const InsertModel model = TextInsertLinesModel();
    EXPECT_EQ(Answer("TextInsertLinesLogged", {}), model.Answer() + "#" + model.log);
    EXPECT_EQ(0, host.ErrorCount()) << host.Errors();

    ScriptHost values;
    ASSERT_TRUE(values.Load(testpaths::DataDir() + "programs\\values")) << values.Errors();
    ASSERT_TRUE(values.Start()) << values.Errors();
    SValue got;
    EXPECT_TRUE(values.Call("TextInsertLines", {Int(0)}, &got)) << values.Errors();
    EXPECT_EQ(std::string(got.GetString().GetBuffer()), model.Answer());
    EXPECT_EQ(0, values.ErrorCount()) << values.Errors();
}

// Join's shortcut takes text separators, the member every other; both
// answer alike for every range (FastFormsTest runs the same lines without
// the shortcut and compares).
TEST_F(ArrayProgramTest, JoinsThroughTheShortcutAndTheMember)
{
    const std::string room = "a text longer than the room";
    EXPECT_EQ(Answer("Joins", {}), "ab" + room + "c|ab, , " + room + ", c|-" + room + "-c|-" + room + "|" + room +
                                       "-c||||-" + room + "-c|ab77" + room + "7c|c||.|abcc" + room + "cc|c" + room +
                                       "cc");
    EXPECT_EQ(0, host.ErrorCount()) << host.Errors();
}

TEST_F(ArrayProgramTest, ElementPastTheEndAndDeletedArray)
{
    SValue got;
    EXPECT_TRUE(host.Call("ReadPastEnd", {}, &got)) << host.Errors();
    EXPECT_EQ(got.GetInteger(), 1);
    EXPECT_EQ(0, host.ErrorCount()) << host.Errors();

    // The array deleted by an argument of its own call stops the program.
    EXPECT_FALSE(host.Call("GetOfDeleted", {}, &got));
#if MIVOKA_DIAGNOSTIC
    EXPECT_NE(host.Errors().find("3010"), std::string::npos) << host.Errors();
#endif
}

// Deleted after its calls in a loop took the member's shortcut: refused
// all the same.
TEST_F(ArrayProgramTest, ElementOfArrayDeletedMidLoop)
{
    EXPECT_FALSE(host.Call("GetAfterDeleting", {}));
#if MIVOKA_DIAGNOSTIC
    EXPECT_NE(host.Errors().find("3010"), std::string::npos) << host.Errors();
#endif
}

#if MIVOKA_DIAGNOSTIC
// With the index check on, the diagnostic build stops at the element past
// the end with 3016.
TEST_F(ArrayProgramTest, ElementPastTheEndWithTheIndexCheck)
{
    host.SetOptions(16);
    EXPECT_FALSE(host.Call("ReadPastEnd", {}));
    EXPECT_NE(host.Errors().find("3016"), std::string::npos) << host.Errors();
}
#endif

// The release interpreter runs whole lines of Get and Set on IntegerArray
// variables; each answers what the items give one by one (the diagnostic
// build's way), with every index the member decides for itself.
TEST_F(ArrayProgramTest, WholeLinesOfElements)
{
    const Expectation table[] = {
        {"Copies", {Int(2), Int(0), Int(1)}, "12 |12,12,0,0,0,0,"},
        // The test's second half ends the loop at the negative element.
        {"Copies", {Int(0), Int(1), Int(9)}, "10 -11 |0,10,10,-11,-11,0,"},
        {"Copies", {Int(2), Int(0), Int(4)}, "12 13 0 0 |12,12,13,13,0,0,"},
        {"Copies", {Int(2), Int(4), Int(2)}, "12 13 |0,0,0,0,12,12,"},
        // Indexes beyond 32 bits: their low 32 bits, -1 of Set filling.
        {"Copies", {Int(4294967298LL), Int(4294967293LL), Int(3)}, "12 13 0 |13,0,0,13,13,13,"},
        {"OwnLines", {}, "022202"},
    };
    for (const Expectation& e : table)
        EXPECT_EQ(Answer(e.function, e.args), e.want) << e.function;
    EXPECT_EQ(0, host.ErrorCount()) << host.Errors();
}

// An array deleted (through the member victim, the parameter keeping it, or
// the member itself) before the round that runs the line again, or none
// where a call before had one, stops the program as the items do.
TEST_F(ArrayProgramTest, WholeLinesOfElementsOfAGoneArray)
{
    struct Case {
        const char* function;
        int which;
        const char* code;
    } cases[] = {
        {"LineOfDeleted", 0, "3010"}, {"LineOfDeleted", 1, "3010"},
        {"LineOfDeleted", 2, "3010"}, {"LineOfDeleted", 3, "3010"},
        {"LineOfDeletedMember", 0, "3010"}, {"LineOfDeletedMember", 1, "3010"},
        {"LineOfDeletedMember", 2, "3010"}, {"LineOfDeletedMember", 3, "3010"},
        {"LineOfNull", 0, "3002"}, {"LineOfNull", 1, "3002"},
        {"LineOfNull", 2, "3002"}, {"LineOfNull", 3, "3002"},
    };
    for (const Case& c : cases) {
        ScriptHost fresh;
        ASSERT_TRUE(fresh.Load(testpaths::DataDir() + "programs\\arrays")) << fresh.Errors();
        ASSERT_TRUE(fresh.Start()) << fresh.Errors();
        EXPECT_FALSE(fresh.Call(c.function, {Int(c.which)})) << c.function << " " << c.which;
        EXPECT_FALSE(fresh.App().IsRunning()) << c.function << " " << c.which;
#if MIVOKA_DIAGNOSTIC
        EXPECT_NE(fresh.Errors().find(c.code), std::string::npos)
            << c.function << " " << c.which << ": " << fresh.Errors();
#else
        (void)c.code;
#endif
    }
}

#if MIVOKA_DIAGNOSTIC
// With the index check on, the element past the end stops the line.
TEST_F(ArrayProgramTest, WholeLinePastTheEndWithTheIndexCheck)
{
    host.SetOptions(16);
    EXPECT_FALSE(host.Call("Copies", {Int(2), Int(0), Int(4)}));
    EXPECT_NE(host.Errors().find("3016"), std::string::npos) << host.Errors();
}
#endif

TEST_F(ArrayProgramTest, AMillionIntegers)
{
    EXPECT_EQ(Answer("Million", {Int(1000000)}), "1000000 1 1000000 0 499999");
}

}  // namespace
