// The value classes as a script program reaches them: a fixture program
// calls their members by name, run through the whole engine by the test host.
#include <gtest/gtest.h>

#include <stdint.h>
#include <string.h>

#include <initializer_list>
#include <string>

#include "PBug.h"
#include "ProgramTestSupport.h"
#include "ScriptCall.h"
#include "ScriptHost.h"
#include "TestPaths.h"

using namespace scripthost;

namespace {

// The folder name is a template argument, so it has to be a named array with static storage; a
// string literal cannot be used there.
const char kValuesFolder[] = "values";
using ValueProgramTest = programtest::ProgramTest<kValuesFolder>;
using programtest::ExpectResults;

TEST_F(ValueProgramTest, NumbersWrapAndAnswerWhatTheyStore)
{
    // Integers wrap at 64 bits: the step that takes 5 to 6 takes INT64_MAX to
    // -9223372036854775808. Division cuts toward zero, 7 / -2 giving -3, and the remainder follows
    // the dividend's sign, so -7 mod 2 is -1. INT64_MIN / -1 has no 64-bit result and is undefined
    // as a plain C++ division; the script has to get INT64_MIN back.
    ExpectResults(host, {
        {"IntegerSteps", {Int(INT64_MAX), Int(2)}, Text("-9223372036854775808 0 -2 4 4 4")},
        {"IntegerSteps", {Int(5), Int(-3)}, Text("6 -18 -15 225 1 1")},
        {"IntegerDiv", {Int(7), Int(-2)}, Int(-3)},
        {"IntegerDiv", {Int(INT64_MIN), Int(-1)}, Int(INT64_MIN)},
        {"IntegerMod", {Int(-7), Int(2)}, Int(-1)},
        {"FloatDiv", {Float(7), Float(2)}, Float(3.5)},
        {"MoneyDiv", {Float(10), Float(4)}, Float(2.5)},
    });
}

TEST_F(ValueProgramTest, MoneyTexts)
{
    // The last argument of MoneyText puts the currency text behind the number (1) or before it
    // (0). Of the separator ",x" just the first character is used. A negative number of places
    // works like none, and the number is rounded: 999.999 becomes 1000. Both Bill rows expect the
    // product less 0.50: 2.25 times 4 is 9.00 and gives 8.50.
    ExpectResults(host, {
        {"MoneyText", {Float(1234567.891), Int(2), Text(" "), Text("\x80"), Int(1)}, Text("1 234 567.89\x80")},
        {"MoneyText", {Float(-1234.5), Int(2), Text(" "), Text("\x80"), Int(1)}, Text("-1 234.50\x80")},
        {"MoneyText", {Float(1234.5), Int(2), Text(",x"), Text("EUR "), Int(0)}, Text("EUR 1,234.50")},
        {"MoneyText", {Float(7), Int(0), Text("_"), Text("\x80"), Int(1)}, Text(" _  7\x80")},
        {"MoneyText", {Float(999.999), Int(-3), Text(""), Text(""), Int(1)}, Text("1000")},
        {"Bill", {Float(2.25), Int(4)}, Text("8.50\x80")},
        {"Bill", {Float(0.25), Int(2)}, Text("0.00\x80")},
    });
}

TEST_F(ValueProgramTest, TextEditsSearchesAndCase)
{
    // Edits trims first and then replaces without regard to case: "abcAB" has two matches and
    // becomes "XcX". After searches with regard to case, so "key=" skips "Key=", and it cuts at
    // the first match, leaving "b::c" of "a::b::c". A separator that is missing or empty gives
    // "-". In Cases the byte C9 stays the same in both directions.
    ExpectResults(host, {
        {"Edits", {Text("  abcAB \t")}, Text("[XcX]2")},
        {"Edits", {Text("xyz")}, Text("[xyz]0")},
        {"Edits", {Text(" \t")}, Text("[]0")},
        {"After", {Text("key=value"), Text("=")}, Text("value")},
        {"After", {Text("a::b::c"), Text("::")}, Text("b::c")},
        {"After", {Text("Key=A;key=b"), Text("key=")}, Text("b")},
        {"After", {Text("abc"), Text("=")}, Text("-")},
        {"After", {Text("abc"), Text("")}, Text("-")},
        {"Cases", {Text("aBc")}, Text("ABC/abc/10")},
        {"Cases", {Text("A\xC9z")}, Text("A\xC9Z/a\xC9z/10")},
        {"Cases", {Text("123")}, Text("123/123/00")},
    });
}

TEST_F(ValueProgramTest, UniStringConvertsWithTheAnsiCodePage)
{
    // The 0x80 rows are the telling ones: widening the byte unchanged would give 0x80 where the
    // code page gives 0x20AC. 0xE9 has the same number on both sides and would pass either way.
    ExpectResults(host, {
        {"WideCode", {Text("\x80"), Int(0)}, Int(0x20AC)},
        {"WideCode", {Text("a\xE9"), Int(1)}, Int(0xE9)},
        {"NarrowOf", {Int(0x20AC)}, Text("\x80")},
        {"NarrowOf", {Int(0xE9)}, Text("\xE9")},
        {"NarrowOf", {Int('Q')}, Text("Q")},
        {"WideEdit", {Text(" abc\x80 ")}, Wide(L"A-C\x20AC")},
    });
}

TEST_F(ValueProgramTest, ValueKindFollowsTheOperation)
{
    // These values go to the script as plain integers, so their order has to match the fixture
    // program's. Add turns a number into text, 5 and "3" making "53", while Sub, Mult and Div turn
    // an integer into a float. Text and wide values ignore the arithmetic, and Set keeps the kind
    // and converts the argument to it.
    enum { INT, FLOAT, TEXT, WIDE };  // 5, 2.5, "abc", "w" (SetKind)
    // The answer: IsInteger IsFloat IsString IsUniString ":" Get.
    ExpectResults(host, {
        {"ValueAdd", {Int(INT), Text("3")}, Text("0010:53")},
        {"ValueAdd", {Int(FLOAT), Text("x")}, Text("0010:2.5x")},
        {"ValueAdd", {Int(WIDE), Text("!")}, Text("0001:w!")},
        {"ValueAddOne", {Int(INT)}, Text("1000:6")},
        {"ValueAddOne", {Int(FLOAT)}, Text("0100:3.5")},
        {"ValueAddOne", {Int(TEXT)}, Text("0010:abc1")},
        {"ValueSub", {Int(INT), Text("0.5")}, Text("0100:4.5")},
        {"ValueSub", {Int(WIDE), Text("2")}, Text("0001:w")},
        {"ValueMult", {Int(INT), Text("1.5")}, Text("0100:7.5")},
        {"ValueMult", {Int(FLOAT), Text("x")}, Text("0100:0")},
        {"ValueMult", {Int(TEXT), Text("2")}, Text("0010:abc")},
        {"ValueDiv", {Int(INT), Text("2")}, Text("0100:2.5")},
        {"ValueSet", {Int(INT), Text(" -12abc")}, Text("1000:-12")},
        {"ValueSet", {Int(FLOAT), Text("1.25")}, Text("0100:1.25")},
        {"ValueSet", {Int(WIDE), Text("y")}, Text("0001:y")},
    });
}

#if MIVOKA_DIAGNOSTIC
struct ZeroDivision {
    const char* function;
    std::initializer_list<SValue> args;
    const char* targetClass;
    const char* targetMember;
    // Null for the Value row, where no held number is read back and kept goes unused.
    const char* held;    // the Application member that keeps its number
    SValue kept;
};

// A division by zero stops the program with its record; the divided number
// keeps its value so that the script can be mended and run on.
TEST(ValueProgramErrorTest, DivisionByZeroStopsTheProgram)
{
    const ZeroDivision table[] = {
        {"IntegerDiv", {Int(9), Int(0)}, "Integer", "Div", "whole", Int(9)},
        {"IntegerMod", {Int(9), Int(0)}, "Integer", "Mod", "whole", Int(9)},
        {"FloatDiv", {Float(5), Float(0)}, "Float", "Div", "part", Float(5)},
        {"MoneyDiv", {Float(5), Float(0)}, "Money", "Div", "cash", Float(5)},
        {"ValueDiv", {Int(0), Text("x")}, "Value", "Div", nullptr, SValue()},
    };
    for (const ZeroDivision& e : table) {
        // A fresh host for each row, because the error stops the program and its record stays in
        // the host's list.
        ScriptHost host;
        ASSERT_TRUE(host.Load(testpaths::DataDir() + "programs\\values")) << host.Errors();
        ASSERT_TRUE(host.Start()) << host.Errors();
        SValue result;
        EXPECT_FALSE(host.Call(e.function, e.args, &result)) << e.function;
        EXPECT_FALSE(host.App().IsRunning()) << e.function;
        // Asserted, not just expected, because the record at index 0 is read right after it.
        ASSERT_EQ(1, host.ErrorCount()) << e.function << ": " << host.Errors();
        EXPECT_EQ(3012, host.ErrorCode(0)) << e.function << ": " << host.Errors();
        const PBug* bug = host.App().GetBugList().Get(0);
        // Any positive line is accepted, so the fixture program can gain or lose lines without a
        // change here.
        EXPECT_GT(bug->Line, 0) << e.function;
        EXPECT_TRUE(strstr(bug->File.Get().GetBuffer(), "main.src")) << e.function;
        EXPECT_STREQ(e.targetClass, bug->TargetClass.GetBuffer()) << e.function;
        EXPECT_STREQ(e.targetMember, bug->TargetMember.GetBuffer()) << e.function;
        EXPECT_EQ(0, bug->Argument) << e.function;
        if (e.held) {
            SValue kept = host.Member(e.held);
            // The kind is compared beside the value, so an Integer that came back as a Float of
            // the same size would fail.
            EXPECT_TRUE(kept == e.kept && kept.GetKind() == e.kept.GetKind())
                << e.function << ": " << e.held << " is " << Describe(kept);
        }
    }
}
#endif

}  // namespace
