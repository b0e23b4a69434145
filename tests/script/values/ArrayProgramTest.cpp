// The array classes as a script program reaches them, run through the whole
// engine by the test host: handlers that take over comparisons, watch new
// and deleted elements, and change the array while its member runs.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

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

TEST_F(ArrayProgramTest, AMillionIntegers)
{
    EXPECT_EQ(Answer("Million", {Int(1000000)}), "1000000 1 1000000 0 499999");
}

}  // namespace
