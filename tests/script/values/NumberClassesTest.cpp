// Integer, Float and Money through their dispatchers.
#include <math.h>
#include <stdint.h>

#include "PBug.h"
#include "PObjFloat.h"
#include "PObjInt.h"
#include "PObjMoney.h"
#include "PObjectDefinition.h"
#include "ValueTestSupport.h"

namespace valuetest {
namespace {

class NumberClassesTest : public ValueClassTest {};

TEST_F(NumberClassesTest, IntegerStartsAtZeroAndWrapsAround)
{
    // One object carries its value through the whole chain: MAX, MIN, MAX, then MAX * 2 = -2, then
    // -2 - MAX = -2^63 - 1, which wraps to MAX.
    PObject* n = Make("Integer");
    EXPECT_EQ(Call(n, "Get").i, 0);
    Call(n, "Set", {INT64_MAX});
    Result r = Call(n, "AddOne");
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.i, INT64_MIN);
    EXPECT_EQ(Call(n, "SubOne").i, INT64_MAX);
    EXPECT_EQ(Call(n, "Mult", {2}).i, -2);
    EXPECT_EQ(Call(n, "Sub", {INT64_MAX}).i, INT64_MAX) << "-2 - MAX wraps";
    // Read directly from the object, not through a call, to show that the member stored its answer
    // as well as returning it.
    EXPECT_EQ(static_cast<PObjInt*>(n)->GetValue(), INT64_MAX) << "the result is stored";
}

TEST_F(NumberClassesTest, IntegerArithmeticTable)
{
    // The rows cover the cases where rounding direction, sign or overflow matters: 7 / -2 is -3.5
    // and is cut to -3, and INT64_MIN / -1 wraps back to INT64_MIN.
    struct Case {
        int64_t start;
        const char* member;
        int64_t argument;
        int64_t want;
    } cases[] = {
        {7, "Div", -2, -3},
        {-7, "Mod", 2, -1},
        {INT64_MIN, "Div", -1, INT64_MIN},
        {INT64_MIN, "Mod", -1, 0},
        {5, "Pow", 0, 1},
        {0, "Pow", 0, 1},
        {2, "Pow", -1, 0},
        {10, "Pow", 18, 1000000000000000000LL},
        {3, "Pow", 0x100000002LL, 9},   // only the low 32 bits are the exponent
        {40, "Add", 2, 42},
    };
    PObject* n = Make("Integer");
    for (const Case& c : cases) {
        // The members overwrite the value, so each row has to set its own start.
        static_cast<PObjInt*>(n)->SetValue(c.start);
        Result r = Call(n, c.member, {(long long)c.argument});
        EXPECT_TRUE(r.ok) << c.start << " " << c.member << " " << c.argument;
        EXPECT_EQ(r.i, c.want) << c.start << " " << c.member << " " << c.argument;
    }
}

TEST_F(NumberClassesTest, IntegerDivAndModByZeroFailAndKeepTheValue)
{
    PObject* n = Make("Integer");
    for (const char* member : {"Div", "Mod"}) {
        Call(n, "Set", {9});
        Result r = Call(n, member, {0});
        EXPECT_CALL_ERROR(r, 3012);
        // The position of the faulty argument is known in the diagnostic build alone; elsewhere -1
        // stands for no position.
        EXPECT_EQ(LastErrorArgument(), MIVOKA_DIAGNOSTIC ? 0 : -1) << member;
        EXPECT_EQ(static_cast<PObjInt*>(n)->GetValue(), 9) << member;
    }
#if MIVOKA_DIAGNOSTIC
    // Read after the loop, so this is the text left by the last failure, the one from Mod.
    EXPECT_EQ(LastErrorText(), "Division by zero not allowed");
    EXPECT_EQ(app->GetBugList().GetLast()->Kind, 3);
#endif
}

TEST_F(NumberClassesTest, IntegerIsPrimeNumberReadsTheLow32Bits)
{
    // 4294967296 is 2^32, whose low half is 0 and not prime; 4294967299 has 3 there and is. The
    // sign is dropped, so -7 counts as 7, and 91 is 7 * 13.
    struct Case {
        int64_t value;
        int64_t want;
    } cases[] = {
        {0, 0}, {1, 0}, {-1, 0}, {4294967296LL, 0}, {2, 1}, {-7, 1}, {4294967299LL, 1}, {91, 0},
    };
    PObject* n = Make("Integer");
    for (const Case& c : cases) {
        static_cast<PObjInt*>(n)->SetValue(c.value);
        EXPECT_EQ(Call(n, "IsPrimeNumber").i, c.want) << "value " << c.value;
        EXPECT_EQ(static_cast<PObjInt*>(n)->GetValue(), c.value) << "value untouched";
    }
}

TEST_F(NumberClassesTest, GetObjectRefIsTheObjectsAddress)
{
    for (const char* cls : {"Integer", "Float", "String", "UniString"}) {
        PObject* object = Make(cls);
        // The cast goes through intptr_t so that a 32-bit address is widened with its sign, the
        // way the member's answer is expected.
        EXPECT_EQ(Call(object, "GetObjectRef").i, (int64_t)(intptr_t)object) << cls;
    }
}

TEST_F(NumberClassesTest, FloatArithmetic)
{
    // Every step works on the result of the one before: 3.5 * 2 = 7, 7 mod -4 = 3, 3 squared = 9,
    // 9 / 4 = 2.25. These values are exact in binary, so they can be compared without a tolerance.
    PObject* x = Make("Float");
    EXPECT_EQ(Call(x, "Get").f, 0.0);
    EXPECT_EQ(Call(x, "Set", {2.5}).f, 2.5);
    EXPECT_EQ(Call(x, "AddOne").f, 3.5);
    EXPECT_EQ(Call(x, "Mult", {2.0}).f, 7.0);
    EXPECT_EQ(Call(x, "Mod", {-4.0}).f, 3.0);
    EXPECT_EQ(Call(x, "Pow", {2.0}).f, 9.0);
    EXPECT_EQ(Call(x, "Div", {4.0}).f, 2.25);
    EXPECT_EQ(Call(x, "Sub", {0.25}).f, 2.0);
    EXPECT_EQ(Call(x, "SubOne").f, 1.0);
    Call(x, "Set", {-7.5});
    EXPECT_EQ(Call(x, "Mod", {2.0}).f, -1.5) << "fmod keeps the sign of the value";
}

TEST_F(NumberClassesTest, FloatGetIntTruncatesAndSaturates)
{
    // Values outside the 64-bit range stop at its ends, and NaN gives 0.
    struct Case {
        double value;
        int64_t want;
    } cases[] = {{-2.9, -2}, {2.9, 2}, {1e300, INT64_MAX}, {-1e300, INT64_MIN}, {NAN, 0}};
    PObject* x = Make("Float");
    for (const Case& c : cases) {
        static_cast<PObjFloat*>(x)->SetValue(c.value);
        EXPECT_EQ(Call(x, "GetInt").i, c.want) << "value " << c.value;
    }
}

TEST_F(NumberClassesTest, FloatRoundAnswersWithoutChangingTheValue)
{
    // Mode -1 rounds down, 0 to the nearest with halves going up, and 1 up. Down means toward
    // minus infinity: -3.14159 with two decimals becomes -3.15, and the half -2.5 goes to -2.
    // Negative decimals count as 0, so 2.1 rounded up with -3 gives 3.
    struct Case {
        double value;
        int mode, decimals;
        double want;
    } cases[] = {
        {2.5, 0, 0, 3.0},      {-2.5, 0, 0, -2.0},    {1.239, -1, 2, 1.23},
        {1.231, 1, 2, 1.24},   {0.05, 0, 1, 0.1},     {2.675, 0, 2, 2.68},
        {-3.14159, 0, 2, -3.14}, {-3.14159, -1, 2, -3.15}, {-3.14159, 1, 2, -3.14},
        {2.7, -1, 0, 2.0},     {2.1, 1, -3, 3.0},
    };
    PObject* x = Make("Float");
    for (const Case& c : cases) {
        static_cast<PObjFloat*>(x)->SetValue(c.value);
        Result r = Call(x, "Round", {c.mode, c.decimals});
        // Results such as 2.68 have no exact double, hence the tolerance.
        EXPECT_NEAR(r.f, c.want, 1e-9) << c.value << " mode " << c.mode << " decimals " << c.decimals;
        EXPECT_EQ(static_cast<PObjFloat*>(x)->GetValue(), c.value);
    }
}

TEST_F(NumberClassesTest, FloatAndMoneyDivisionByZero)
{
    // The builds differ on purpose: the diagnostic one reports error 3012 and keeps the 5, while
    // the others store an infinity and succeed.
    for (const char* cls : {"Float", "Money"}) {
        PObject* x = Make(cls);
        Call(x, "Set", {5.0});
        Result r = Call(x, "Div", {0.0});
#if MIVOKA_DIAGNOSTIC
        EXPECT_CALL_ERROR(r, 3012);
        EXPECT_EQ(Call(x, "Get").f, 5.0) << cls << ": value unchanged";
#else
        // The runtimes divide as the processor does.
        EXPECT_TRUE(r.ok) << cls;
        EXPECT_TRUE(isinf(Call(x, "Get").f)) << cls;
#endif
    }
}

TEST_F(NumberClassesTest, MoneyTextsWithTheDefaultFormat)
{
    // Rounding comes before grouping, so 999.999 becomes 1000.00 and then gets its separator. The
    // minus sign is not counted as a digit: -123456 has no separator right after the sign.
    struct Case {
        double value;
        const char* want;
    } cases[] = {
        {1234567.891, "1 234 567.89\x80"},
        {-1234.5, "-1 234.50\x80"},
        {999.999, "1 000.00\x80"},
        {0.0, "0.00\x80"},
        {-0.5, "-0.50\x80"},
        {-123456.0, "-123 456.00\x80"},
    };
    PObject* m = Make("Money");
    for (const Case& c : cases) {
        Call(m, "Set", {c.value});
        EXPECT_EQ(Call(m, "GetString").s, c.want) << "value " << c.value;
    }
}

TEST_F(NumberClassesTest, MoneyFormatSettings)
{
    PObject* m = Make("Money");
    EXPECT_EQ(Call(m, "GetSeparator").s, " ");
    EXPECT_EQ(Call(m, "GetDecimal").s, ".");
    EXPECT_EQ(Call(m, "GetSymbol").s, "\x80");
    EXPECT_EQ(Call(m, "IsEndSymbol").i, 1);
    EXPECT_EQ(Call(m, "GetDecimalCount").i, 2);

    // Width 4 pads with spaces, which count like digits for the separator.
    Call(m, "SetDecimalCount", {0});
    // The padded text is three spaces and the 7. The separator goes before the last three
    // characters, which gives four spaces here and " _  7" with an underscore; an empty separator
    // leaves the plain width of 4.
    Call(m, "Set", {7.0});
    EXPECT_EQ(Call(m, "GetString").s, "    7\x80");
    Call(m, "SetSeparator", {"_"});
    EXPECT_EQ(Call(m, "GetString").s, " _  7\x80");
    Call(m, "SetSeparator", {""});
    EXPECT_EQ(Call(m, "GetSeparator").s, "");
    EXPECT_EQ(Call(m, "GetString").s, "   7\x80");

    // A negative count is stored as 0.
    Call(m, "SetDecimalCount", {-3});
    EXPECT_EQ(Call(m, "GetDecimalCount").i, 0);

    // Separator and decimal keep the first character of the text they are given, while the symbol
    // is kept whole, as "EUR " with its space shows below.
    Call(m, "SetSeparator", {",x"});
    Call(m, "SetDecimalCount", {2});
    Call(m, "Set", {1234.5});
    Call(m, "SetSymbol", {"EUR "});
    // With the end symbol off, the symbol moves in front of the number.
    Call(m, "EnableEndSymbol", {0});
    EXPECT_EQ(Call(m, "IsEndSymbol").i, 0);
    EXPECT_EQ(Call(m, "GetString").s, "EUR 1,234.50");
    Call(m, "SetSymbol", {""});
    EXPECT_EQ(Call(m, "GetString").s, "1,234.50");

    // The decimal character is only stored: the text keeps its point.
    Call(m, "SetDecimal", {",;"});
    EXPECT_EQ(Call(m, "GetDecimal").s, ",");
    EXPECT_EQ(Call(m, "GetString").s, "1,234.50");
}

TEST_F(NumberClassesTest, MoneyArithmeticAnswersTheNewValue)
{
    PObject* m = Make("Money");
    // A new Money starts at 0, so the first sum is the argument itself.
    EXPECT_EQ(Call(m, "Add", {10.0}).f, 10.0);
    EXPECT_EQ(Call(m, "Mult", {1.5}).f, 15.0);
    EXPECT_EQ(Call(m, "Sub", {5.0}).f, 10.0);
    EXPECT_EQ(Call(m, "Div", {4.0}).f, 2.5);
    EXPECT_EQ(Call(m, "Get").f, 2.5);
}

TEST_F(NumberClassesTest, UnknownMemberIndexDoesNothingAndSucceeds)
{
    for (const char* cls : {"Integer", "Float", "Money", "Value", "String", "UniString"}) {
        PObject* object = Make(cls);
        ResultCell cell;
        // A recognisable value is put in first, so a write to the result cell would show.
        cell.asInt = 77;
        void* result = &cell;
        // 500 lies past the end of all six tables. The argument list is null, so the call must
        // return before reading any argument.
        EXPECT_TRUE(object->Call(500, nullptr, &result, nullptr)) << cls;
        EXPECT_EQ(cell.asInt, 77) << cls;
    }
}

}  // namespace
}  // namespace valuetest
