// The data classes as a script program reaches them: a fixture program
// calls their members by name and passes objects between classes, run
// through the whole engine.
#include <gtest/gtest.h>

#include "ProgramTestSupport.h"

using namespace scripthost;

namespace {

const double kPi = 3.14159265358979323846;

const char kDataFolder[] = "data";
using DataProgramTest = programtest::ProgramTest<kDataFolder>;

TEST_F(DataProgramTest, MembersTable)
{
    programtest::ExpectResults(host, {
        {"Chain", {Float(2)}, Float(15)},
        {"Frame", {Int(10), Int(20), Int(30), Int(40)}, Text("25,40 30x40 1200 1")},
        {"Frame", {Int(5), Int(5), Int(-4), Int(0)}, Text("3,5 -4x0 0 0")},
        {"Shade", {Int(255), Int(128), Int(0)}, Text("#FF8000 4294934528")},
        {"Tree", {Text("name"), Text("x")}, Text("2 x 2")},
        {"Tree", {Text("1st"), Text("x")}, Text("2  2")},
        {"Parts", {Text("\\\\srv\\share\\x.txt")}, Text("\\\\srv\\|x.txt|3|2")},
        {"Parts", {Text("a?b")}, Text("||0|0")},
        {"PartsInto", {Text("C:\\Dir\\Sub\\File.txt")}, Text("4:kept|C:\\|Dir\\|Sub\\|File.txt|")},
        {"PartsInto", {Text("\\\\srv\\share\\x.txt")}, Text("3:kept|\\\\srv\\|share\\|x.txt|")},
        {"PartsInto", {Text("http://host.com/a/b.htm")}, Text("3:kept|http://host.com/|a/|b.htm|")},
        {"PartsInto", {Text("a?b")}, Text("0:kept|")},
        {"Extension", {Text("C:\\Dir\\File.TXT")}, Text("txt")},
        {"Turn", {Float(0), Float(3 * kPi / 2)}, Float(-kPi / 2)},
        {"Inside", {Float(1), Float(1)}, Int(1)},
        {"Inside", {Float(3), Float(3)}, Int(0)},
    });
}

#if MIVOKA_DIAGNOSTIC
// With the missing-object check on, a point that was never created stops the
// program with its record.
TEST_F(DataProgramTest, MissingObjectArgumentStopsTheProgram)
{
    host.App().SetOptions(2);
    EXPECT_FALSE(host.Call("FrameWithoutPoint"));
    ASSERT_EQ(1, host.ErrorCount()) << host.Errors();
    EXPECT_EQ(3002, host.ErrorCode(0)) << host.Errors();
    EXPECT_FALSE(host.App().IsRunning());
}
#endif

}  // namespace
