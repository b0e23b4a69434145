// The script class Value through its dispatcher: the kind rules of SValue.
#include "PObjValue.h"
#include "PObjectDefinition.h"
#include "ValueTestSupport.h"

namespace valuetest {
namespace {

class ValueTest : public ValueClassTest {
protected:
    // The kind as the four Is members report it: 0-3, or -1 when they
    // disagree.
    int Kind(PObject* v)
    {
        const char* tests[] = {"IsInteger", "IsFloat", "IsString", "IsUniString"};
        // No member answering 1 leaves -1, and two or more end at -2. Both lie outside 0-3, so a
        // comparison with a real kind fails in either case.
        int kind = -1;
        for (int k = 0; k < 4; k++) {
            if (Call(v, tests[k]).i == 1)
                kind = kind == -1 ? k : -2;
        }
        return kind;
    }
};

TEST_F(ValueTest, NewValueIsTheIntegerZero)
{
    PObject* v = Make("Value");
    EXPECT_EQ(Kind(v), 0);
    EXPECT_EQ(Call(v, "Get").s, "0");
    EXPECT_EQ(Call(v, "GetString").s, "0");
}

// One operation per row, applied to a value set up by the row, with the
// kind and text it must leave.
TEST_F(ValueTest, KindRules)
{
    // Add and AddOne differ on numbers: Add joins texts, 5 and "3" making "53", while AddOne
    // counts, 5 becoming 6. On a text AddOne appends "1". An argument that is not a number counts
    // as 0, so 2.5 times "x" is the float 0 and Set with "x" makes an integer 0.
    enum Setup { INT, FLOAT, TEXT, WIDE };
    struct Case {
        Setup setup;
        const char* member;
        const char* argument;  // null: the member takes none
        int wantKind;
        const char* wantText;
    } cases[] = {
        {INT, "Add", "3", 2, "53"},
        {FLOAT, "Add", "x", 2, "2.5x"},
        {TEXT, "Add", "!", 2, "abc!"},
        {WIDE, "Add", "!", 3, "w!"},
        {INT, "AddOne", nullptr, 0, "6"},
        {FLOAT, "AddOne", nullptr, 1, "3.5"},
        {TEXT, "AddOne", nullptr, 2, "abc1"},
        {WIDE, "AddOne", nullptr, 3, "w1"},
        {INT, "SubOne", nullptr, 0, "4"},
        {FLOAT, "SubOne", nullptr, 1, "1.5"},
        {TEXT, "SubOne", nullptr, 2, "abc"},
        {INT, "Sub", "0.5", 1, "4.5"},
        {INT, "Mult", "1.5", 1, "7.5"},
        {INT, "Div", "2", 1, "2.5"},
        {FLOAT, "Mult", "x", 1, "0"},
        {TEXT, "Mult", "2", 2, "abc"},
        {WIDE, "Sub", "2", 3, "w"},
        {INT, "Set", "x", 0, "0"},
        {INT, "Set", " -12abc", 0, "-12"},
        {FLOAT, "Set", "1.25", 1, "1.25"},
        {TEXT, "Set", "x", 2, "x"},
        {WIDE, "Set", "y", 3, "y"},
    };
    // Indexed by Setup in the failure messages, so the order has to follow the enum.
    const char* setups[] = {"int 5", "float 2.5", "text abc", "wide w"};
    for (const Case& c : cases) {
        // A new object per row, since most operations change the value and some change its kind.
        PObject* v = Make("Value");
        switch (c.setup) {
        case INT: Call(v, "SetInteger", {5}); break;
        case FLOAT: Call(v, "SetFloat", {2.5}); break;
        case TEXT: Call(v, "SetString", {"abc"}); break;
        case WIDE: Call(v, "SetUniString", {L"w"}); break;
        }
        // A null argument must not reach Arg, whose text constructor builds a std::string from the
        // pointer.
        Result r = c.argument ? Call(v, c.member, {c.argument}) : Call(v, c.member);
        EXPECT_TRUE(r.ok) << setups[c.setup] << " " << c.member;
        EXPECT_EQ(Kind(v), c.wantKind) << setups[c.setup] << " " << c.member;
        EXPECT_EQ(Call(v, "Get").s, c.wantText) << setups[c.setup] << " " << c.member;
    }
}

TEST_F(ValueTest, ArithmeticAnswersTheNewText)
{
    PObject* v = Make("Value");
    Call(v, "SetInteger", {7});
    // The calls form a chain on one object: 7 / 2 gives the float 3.5, Add makes it the text
    // "3.5!", and AddOne then appends to that text instead of counting.
    Result r = Call(v, "Div", {"2"});
    EXPECT_EQ(r.s, "3.5");
    // Asked before the next Add, which turns the value into a text.
    EXPECT_EQ(Call(v, "IsFloat").i, 1);
    EXPECT_EQ(Call(v, "Add", {"!"}).s, "3.5!");
    EXPECT_EQ(Call(v, "AddOne").s, "3.5!1");
}

TEST_F(ValueTest, ReadingsOfEachKind)
{
    PObject* v = Make("Value");
    Call(v, "SetFloat", {2.0});
    // The two readings format a whole float differently, "2" narrow and "2.0" wide. Scripts can
    // see both forms.
    EXPECT_EQ(Call(v, "Get").s, "2");
    EXPECT_EQ(Call(v, "GetUniString").w, L"2.0");
    Call(v, "SetFloat", {-2.75});
    // The fraction is cut toward zero; rounding or flooring would give -3.
    EXPECT_EQ(Call(v, "GetInteger").i, -2);
    EXPECT_EQ(Call(v, "GetUniString").w, L"-2.75");
    // Leading blanks are skipped and reading stops at the first character that cannot belong to
    // the number, so "kg" is ignored.
    Call(v, "SetString", {" 42.5kg"});
    EXPECT_EQ(Call(v, "GetInteger").i, 42);
    EXPECT_EQ(Call(v, "GetFloat").f, 42.5);
    Call(v, "SetUniString", {L"-17 items"});
    EXPECT_EQ(Call(v, "GetInteger").i, -17);
    EXPECT_EQ(Call(v, "GetFloat").f, -17.0);
    Call(v, "SetInteger", {-9});
    EXPECT_EQ(Call(v, "GetUniString").w, L"-9");
    EXPECT_EQ(Call(v, "GetFloat").f, -9.0);
}

TEST_F(ValueTest, WideTextNarrowsWithTheAnsiCodePage)
{
    PObject* v = Make("Value");
    // The euro sign tells a code page conversion from dropping the high byte, which would leave
    // 0xAC in place of 0x80.
    Call(v, "SetUniString", {L"\x20AC\x00E9"});
    EXPECT_EQ(Call(v, "Get").s, "\x80\xE9") << "euro sign and e acute in code page 1252";
    Call(v, "SetString", {"\x80"});
    EXPECT_EQ(Call(v, "GetUniString").w, L"\x20AC");
}

TEST_F(ValueTest, CopyTakesTheWholeValue)
{
    PObject* source = Make("Value");
    Call(source, "SetUniString", {L"wide"});
    // The name is set on the inner value directly, because the script member SetName has no
    // effect.
    static_cast<PObjValue*>(source)->GetValue()->SetName("named");
    PObject* v = Make("Value");
    EXPECT_TRUE(Call(v, "Copy", {source}).ok);
    EXPECT_EQ(Kind(v), 3);
    EXPECT_EQ(Call(v, "GetUniString").w, L"wide");
    EXPECT_EQ(static_cast<PObjValue*>(v)->GetValue()->GetName(), "named");
}

TEST_F(ValueTest, CopyOfNothing)
{
    PObject* v = Make("Value");
    Call(v, "SetInteger", {3});
    SetChecks(0);
    EXPECT_TRUE(Call(v, "Copy", {(PObject*)nullptr}).ok) << "check off: does nothing";
    // 31 sets the five lowest verify bits together, so the test does not depend on which of them
    // covers a null object.
    SetChecks(31);
    Result r = Call(v, "Copy", {(PObject*)nullptr});
#if MIVOKA_DIAGNOSTIC
    EXPECT_CALL_ERROR(r, 3002);
#else
    EXPECT_TRUE(r.ok);
#endif
    // Neither the ignored copy nor the refused one may touch the integer set at the start.
    EXPECT_EQ(Call(v, "GetInteger").i, 3);
}

TEST_F(ValueTest, DivisionByZeroText)
{
    // "x" and the empty text hold no number and count as zero, just as "0" and "0.0" do.
    for (const char* zero : {"0", "x", "", "0.0"}) {
        PObject* v = Make("Value");
        Call(v, "SetInteger", {4});
        Result r = Call(v, "Div", {zero});
#if MIVOKA_DIAGNOSTIC
        EXPECT_CALL_ERROR(r, 3012);
        // The failed division must not have turned the integer into a float on the way. In the
        // release build the division goes through and the kind does become float.
        EXPECT_EQ(Kind(v), 0) << "divisor '" << zero << "'";
        EXPECT_EQ(Call(v, "Get").s, "4") << "divisor '" << zero << "'";
#else
        EXPECT_TRUE(r.ok) << "divisor '" << zero << "'";
        EXPECT_EQ(Kind(v), 1) << "divisor '" << zero << "'";
#endif
    }
}

TEST_F(ValueTest, NameMembersDoNothing)
{
    PObject* v = Make("Value");
    EXPECT_TRUE(Call(v, "SetName", {"n"}).ok);
    Result r = Call(v, "GetName");
    EXPECT_TRUE(r.ok);
    // The dispatcher wrote no text at all, which is different from writing an empty one.
    EXPECT_FALSE(r.textSet);
    EXPECT_EQ(static_cast<PObjValue*>(v)->GetValue()->GetName(), "");
}

}  // namespace
}  // namespace valuetest
