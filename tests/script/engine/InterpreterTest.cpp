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
