// Fixture programs run through the whole engine: loaded, compiled, started,
// called and stopped, with the same results in both builds.
#include <gtest/gtest.h>

#include <string>

#include "ScriptCall.h"
#include "ScriptHost.h"
#include "TestPaths.h"

using namespace scripthost;

namespace {

std::string Program(const char* name)
{
    return testpaths::DataDir() + "programs\\" + name;
}

TEST(InterpreterTest, BasicsRunConstructorAndFunctions)
{
    ScriptHost host;
    ASSERT_TRUE(host.Load(Program("basics"))) << host.Errors();
    ASSERT_TRUE(host.Start()) << host.Errors();
    EXPECT_EQ(5, host.Member("count").GetInteger());
    SValue result;
    ASSERT_TRUE(host.Call("Add", {Int(2), Int(40)}, &result)) << host.Errors();
    EXPECT_EQ(42, result.GetInteger());
    ASSERT_TRUE(host.Call("Fib", {Int(15)}, &result)) << host.Errors();
    EXPECT_EQ(610, result.GetInteger());
    EXPECT_TRUE(host.Stop());
}

}  // namespace

namespace {

// The benchmark's programs on small inputs give what their Lua and Python
// twins give.
TEST(InterpreterTest, BenchmarkProgramsMatchTheirTwins)
{
    ScriptHost host;
    ASSERT_TRUE(host.Load(testpaths::DataDir() + "..\\..\\..\\bench\\script\\project"))
        << host.Errors();
    ASSERT_TRUE(host.Start()) << host.Errors();
    struct Case {
        const char* function;
        long long n;
        long long want;
    } cases[] = {
        {"Fib", 15, 610},
        {"CountLoop", 1000, 499500},
        {"SortBench", 1, 64755326},
        {"SortBench", 7, 44532205},
        {"SortBench", 1000, 159427096},
        {"Calls", 1000, 499500},
    };
    for (const Case& c : cases) {
        SValue result;
        EXPECT_TRUE(host.Call(c.function, {Int(c.n)}, &result)) << c.function << ": " << host.Errors();
        EXPECT_EQ(c.want, result.GetInteger()) << c.function << "(" << c.n << ")";
    }
    SValue text;
    EXPECT_TRUE(host.Call("Concat", {Int(50)}, &text)) << host.Errors();
    EXPECT_EQ(50, text.GetString().GetLength());
}

}  // namespace
