// The variant value: conversions, the comparison rule, arithmetic, and the
// number texts of the Windows C run-time's printf.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "SValue.h"
#include "StreamFixtures.h"

using streamtest::Str;

namespace {

// Each of these setters also sets the kind: 0 for an integer, 1 for a float, 2 for a text and 3
// for a wide text. The tables below rely on this to choose the kind of each operand.
SValue Int(long long n)
{
    SValue v;
    v.SetInt(n);
    return v;
}

SValue Float(double x)
{
    SValue v;
    v.SetFloat(x);
    return v;
}

SValue Text(const char* t)
{
    SValue v;
    v.SetString(t);
    return v;
}

SValue Wide(const wchar_t* w)
{
    SValue v;
    v.SetUniString(w);
    return v;
}

// Each character is cut to one byte, which is enough for the ASCII texts compared here. Others may
// come out changed.
std::string Narrow(const SUniString& w)
{
    std::string out;
    for (int i = 0; i < w.GetLength(); ++i)
        out += static_cast<char>(w.GetAt(i));
    return out;
}

// A readable form of a value for failure messages and comparisons:
// "i:5", "f:2.5", "s:abc", "w:abc".
std::string Show(const SValue& v)
{
    // The kind is the index into this array, so a value outside 0 to 3 has to be caught first.
    static const char* kinds[] = {"i:", "f:", "s:", "w:"};
    if (v.GetKind() < 0 || v.GetKind() > 3)
        return "?";
    // A wide text is read in its own form, so a fault in the conversion between text kinds cannot
    // hide in the result. Numbers go through the narrow form, which is why the float 3.0 shows as
    // "f:3".
    std::string text = v.GetKind() == 3 ? Narrow(v.GetUniString()) : Str(v.GetString());
    return kinds[v.GetKind()] + text;
}

}  // namespace

TEST(SValue, FreshValueIsIntegerZero)
{
    SValue v;
    EXPECT_EQ(v.GetKind(), 0);
    EXPECT_EQ(v.GetInteger(), 0);
    EXPECT_EQ(v.GetFloat(), 0.0);
    EXPECT_EQ(Str(v.GetString()), "0");
    EXPECT_EQ(Str(v.GetName()), "");
    EXPECT_EQ(v.GetHidden(), 0);
    // The value is given a text, a name and a hidden mark first, so that Reset has something to
    // clear in each of them.
    v.SetString("x");
    v.SetName("N");
    v.SetHidden(1);
    v.Reset();
    EXPECT_EQ(Show(v), "i:0");
    EXPECT_EQ(Str(v.GetName()), "");
    EXPECT_EQ(v.GetHidden(), 0);
}

TEST(SValue, NumberTextsOfTheRunTime)
{
    // "%I64d" and "%f" with trailing zeros and a bare point removed; wide
    // texts keep ".0".
    struct Case {
        double x;
        const char* narrow;
        const char* wide;
    };
    // Six decimals are written and then trimmed, so 2.5 goes from "2.500000" to "2.5" and 2/3 ends
    // in a rounded 7. 1e-7 rounds to zero, and a negative number keeps its sign even then, giving
    // "-0".
    const Case cases[] = {
        {3.0, "3", "3.0"},       {2.5, "2.5", "2.5"},        {0.125, "0.125", "0.125"},
        {-0.0, "-0", "-0.0"},    {1e-7, "0", "0.0"},         {-1e-7, "-0", "-0.0"}, {1234567.25, "1234567.25", "1234567.25"},
        {1e20, "100000000000000000000", "100000000000000000000.0"},
        {2.0 / 3, "0.666667", "0.666667"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Str(Float(c.x).GetString()), c.narrow) << "x " << c.x;
        EXPECT_EQ(Narrow(Float(c.x).GetUniString()), c.wide) << "x " << c.x;
    }
    EXPECT_EQ(Str(Int(-42).GetString()), "-42");
    EXPECT_EQ(Str(Int(std::numeric_limits<long long>::min()).GetString()), "-9223372036854775808");
    EXPECT_EQ(Narrow(Int(9223372036854775807LL).GetUniString()), "9223372036854775807");
    EXPECT_EQ(Str(Float(1e300).GetString()).size(), 301u) << "a huge double is written whole";
}

TEST(SValue, ReadingAsAKind)
{
    struct Case {
        SValue value;
        long long integer;
        double real;
        const char* text;
    };
    // A float loses its fraction towards zero, so -2.9 gives -2. A text is read as far as it fits
    // the wanted kind: "1.5e2x" is 1 as an integer, which stops at the point, but 150 as a float,
    // which takes the exponent. A text without a number gives 0.
    const Case cases[] = {
        {Int(-7), -7, -7.0, "-7"},
        {Float(-2.9), -2, -2.9, "-2.9"},
        {Float(2.9), 2, 2.9, "2.9"},
        {Text("  12abc"), 12, 12.0, "  12abc"},
        {Text("1.5e2x"), 1, 150.0, "1.5e2x"},
        {Text("abc"), 0, 0.0, "abc"},
        {Wide(L" -33.5"), -33, -33.5, " -33.5"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.value.GetInteger(), c.integer) << Show(c.value);
        EXPECT_EQ(c.value.GetFloat(), c.real) << Show(c.value);
        EXPECT_EQ(Str(c.value.GetString()), c.text) << Show(c.value);
        // One expected text serves both forms because no row holds a whole float, whose wide text
        // would end in ".0".
        EXPECT_EQ(Narrow(c.value.GetUniString()), c.text) << Show(c.value);
    }
    // An unknown kind reads as 0 and as an empty text instead of picking up some payload.
    SValue odd;
    odd.SetKind(9);
    EXPECT_EQ(odd.GetInteger(), 0);
    EXPECT_EQ(Str(odd.GetString()), "");
}

TEST(SValue, ComparisonRule)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        SValue left, right;
        bool eq, gt, lt;
    };
    // Two numbers compare by value, but one text among the operands makes both compare as texts.
    // The number then takes the form of the other side: the float 3.0 becomes "3" against a narrow
    // text and "3.0" against a wide one. So it equals L"3.0" but is less than the narrow "3.0", of
    // which "3" is a proper prefix.
    const Case cases[] = {
        {Int(10), Text("9"), false, false, true},        // texts: "10" sorts before "9"
        {Int(10), Int(9), false, true, false},
        {Float(3.0), Text("3"), true, false, false},
        {Float(3.0), Text("3.0"), false, false, true},
        {Float(3.0), Wide(L"3.0"), true, false, false},
        {Float(3.0), Wide(L"3"), false, true, false},
        {Text("3"), Wide(L"3"), true, false, false},
        {Int(2), Float(2.5), false, false, true},
        {Int(-1), Int(1), false, false, true},
        {Text("abc"), Text("ab"), false, true, false},    // a proper prefix is smaller
        {Text("a"), Text("B"), false, true, false},       // no case folding
        {Text("\xE9"), Text("z"), false, true, false},    // bytes compare unsigned
        {Wide(L"\x00E9"), Wide(L"z"), false, true, false},
        {Float(nan), Float(nan), false, false, false},
        {Float(nan), Int(1), false, false, false},
    };
    for (const Case& c : cases) {
        std::string both = Show(c.left) + " vs " + Show(c.right);
        EXPECT_EQ(c.left == c.right, c.eq) << both;
        EXPECT_EQ(c.left != c.right, !c.eq) << both;
        EXPECT_EQ(c.left > c.right, c.gt) << both;
        EXPECT_EQ(c.left < c.right, c.lt) << both;
        // The wanted result is built from "greater" or "equal", not from the negation of "less".
        // For NaN all three are false, so both >= and <= must be false and != must be true.
        EXPECT_EQ(c.left >= c.right, c.gt || c.eq) << both;
        EXPECT_EQ(c.left <= c.right, c.lt || c.eq) << both;
    }
}

TEST(SValue, Addition)
{
    struct Case {
        SValue left, right;
        const char* result;
    };
    // A text on either side makes the sum a text, and a wide text makes it wide. The number is
    // written in the form of that kind, so 3.0 adds "3" to a narrow text and "3.0" to a wide one.
    // Two integers stay an integer and wrap around past the largest value, while a float on either
    // side gives a float.
    const Case cases[] = {
        {Int(1), Text("a"), "s:1a"},
        {Text("a"), Int(1), "s:a1"},
        {Float(2.5), Text("x"), "s:2.5x"},
        {Float(3.0), Text("x"), "s:3x"},
        {Float(3.0), Wide(L"x"), "w:3.0x"},
        {Int(3), Wide(L"x"), "w:3x"},
        {Text("a"), Wide(L"b"), "w:ab"},
        {Wide(L"a"), Text("b"), "w:ab"},
        {Wide(L"a"), Float(2.0), "w:a2.0"},
        {Wide(L"a"), Int(7), "w:a7"},
        {Text("a"), Float(2.0), "s:a2"},
        {Int(2), Int(3), "i:5"},
        {Int(2), Float(0.5), "f:2.5"},
        {Float(0.5), Int(2), "f:2.5"},
        {Int(9223372036854775807LL), Int(1), "i:-9223372036854775808"},
    };
    for (const Case& c : cases) {
        SValue v(c.left);
        v.Add(c.right);
        EXPECT_EQ(Show(v), c.result) << Show(c.left) << " + " << Show(c.right);
    }
    // Here the argument is the value being changed. Its text must be read in full before the
    // buffer grows or is overwritten.
    SValue self = Text("ab");
    self.Add(self);
    EXPECT_EQ(Show(self), "s:abab");
    SValue selfWide = Wide(L"ab");
    selfWide.Add(selfWide);
    EXPECT_EQ(Show(selfWide), "w:abab");
}

TEST(SValue, OtherArithmetic)
{
    enum Op { SUB, MUL, MOD };
    struct Case {
        SValue left;
        Op op;
        SValue right;
        const char* result;
    };
    // If either side is a text the left value stays as it is. A float on either side gives a
    // float: 7 mod 2.5 is 7 - 2 * 2.5 = 2, shown as "f:2". The lowest integer mod -1 needs care
    // because its quotient does not fit in 64 bits, and the plain C++ operation is undefined
    // there.
    const Case cases[] = {
        {Text("5"), SUB, Int(1), "s:5"},     // texts take no part
        {Int(2), MUL, Text("3"), "i:2"},
        {Int(5), SUB, Wide(L"1"), "i:5"},
        {Int(5), SUB, Int(7), "i:-2"},
        {Int(5), SUB, Float(0.5), "f:4.5"},
        {Float(5.5), SUB, Int(2), "f:3.5"},
        {Int(3), MUL, Int(4), "i:12"},
        {Int(3), MUL, Float(0.5), "f:1.5"},
        {Int(-7), MOD, Int(2), "i:-1"},     // the sign of the dividend
        {Int(7), MOD, Int(-2), "i:1"},
        {Float(7.5), MOD, Int(2), "f:1.5"},
        {Int(7), MOD, Float(2.5), "f:2"},
        {Int(std::numeric_limits<long long>::min()), MOD, Int(-1), "i:0"},
        {Int(7), MOD, Int(0), "i:7"},        // never reached by callers; no fault
    };
    for (const Case& c : cases) {
        SValue v(c.left);
        if (c.op == SUB)
            v.Subtract(c.right);
        else if (c.op == MUL)
            v.Mult(c.right);
        else
            v.Mod(c.right);
        EXPECT_EQ(Show(v), c.result) << Show(c.left) << " op " << c.op << " " << Show(c.right);
    }

    SValue v = Int(7);
    // Div takes a double and turns an integer into a float, so 7 gives 3.5 and is not cut to 3.
    v.Div(2.0);
    EXPECT_EQ(Show(v), "f:3.5");
    v = Text("8");
    v.Div(2.0);
    EXPECT_EQ(Show(v), "s:8");
    v = Int(10);
    // The method's own operand type decides the kind: taking off a float turns the integer into a
    // float, and taking off an integer leaves it one.
    v.SubtractFloat(0.5);
    EXPECT_EQ(Show(v), "f:9.5");
    v = Int(10);
    v.SubtractInteger(3);
    EXPECT_EQ(Show(v), "i:7");
    v = Int(3);
    v.MultFloat(1.5);
    EXPECT_EQ(Show(v), "f:4.5");
    v = Text("3");
    v.MultFloat(2);
    EXPECT_EQ(Show(v), "s:3");
}

TEST(SValue, NegationsAndNot)
{
    enum Op { NOT, BITNOT, NEGATE };
    struct Case {
        SValue value;
        Op op;
        const char* result;
    };
    // BitNot reads the value as an integer and flips 32 bits, so 5 gives 4294967295 - 5 =
    // 4294967290. Not asks whether a text is empty and not what number it holds, so "0" gives 0;
    // NaN is not zero and gives 0 as well. Negate turns a numeric text into a number, a float if
    // it has a point, and leaves other texts alone. The lowest integer has no positive twin and
    // stays itself.
    const Case cases[] = {
        {Int(0), BITNOT, "i:4294967295"},
        {Int(5), BITNOT, "i:4294967290"},
        {Int(-1), BITNOT, "i:0"},
        {Float(5.9), BITNOT, "i:4294967290"},
        {Text("5"), BITNOT, "i:4294967290"},
        {Text("0"), NOT, "i:0"},
        {Text(""), NOT, "i:1"},
        {Wide(L""), NOT, "i:1"},
        {Int(0), NOT, "i:1"},
        {Float(0.0), NOT, "i:1"},
        {Float(std::numeric_limits<double>::quiet_NaN()), NOT, "i:0"},
        {Int(3), NEGATE, "i:-3"},
        {Int(std::numeric_limits<long long>::min()), NEGATE, "i:-9223372036854775808"},
        {Float(1.5), NEGATE, "f:-1.5"},
        {Text("12"), NEGATE, "i:-12"},
        {Text("1.5"), NEGATE, "f:-1.5"},
        {Text("-4"), NEGATE, "i:4"},
        {Text("abc"), NEGATE, "s:abc"},
        {Wide(L"2.5"), NEGATE, "f:-2.5"},
        {Wide(L"x"), NEGATE, "w:x"},
    };
    for (const Case& c : cases) {
        SValue v(c.value);
        if (c.op == NOT)
            v.Not();
        else if (c.op == BITNOT)
            v.BitNot();
        else
            v.Negate();
        EXPECT_EQ(Show(v), c.result) << Show(c.value) << " op " << c.op;
    }
}

TEST(SValue, AssignIntoTheCurrentKind)
{
    // One value of each kind, because the Assign methods convert what they are given to the kind
    // already there. SetInt and SetString would change the kind instead.
    SValue wide = Wide(L"old"), real = Float(1), text = Text("old"), integer = Int(1);
    wide.AssignInteger(7);
    real.AssignInteger(7);
    text.AssignInteger(7);
    integer.AssignInteger(7);
    EXPECT_EQ(Show(wide), "w:7");
    EXPECT_EQ(Show(real), "f:7");
    EXPECT_EQ(Show(text), "s:7");
    EXPECT_EQ(Show(integer), "i:7");
    wide.AssignText("2.5");
    real.AssignText("2.5");
    text.AssignText("2.5");
    integer.AssignText("2.5");
    EXPECT_EQ(Show(wide), "w:2.5");
    EXPECT_EQ(Show(real), "f:2.5");
    EXPECT_EQ(Show(text), "s:2.5");
    // The text goes into an integer, so reading stops at the point and 2 remains.
    EXPECT_EQ(Show(integer), "i:2");
}

TEST(SValue, SetValueCopiesOnlyTheValue)
{
    SValue constant = Text("hello");
    constant.SetName("GREETING");
    constant.SetText("\"hello\"");
    constant.SetHidden(1);

    SValue cell;
    cell.SetName("cell");
    // SetValue takes the kind and the payload but leaves the name, the text form and the hidden
    // mark of the receiver. Copy, further down, takes those as well.
    cell.SetValue(constant);
    EXPECT_EQ(Show(cell), "s:hello");
    EXPECT_EQ(Str(cell.GetName()), "cell");
    EXPECT_EQ(Str(cell.GetText()), "");
    EXPECT_EQ(cell.GetHidden(), 0);

    SValue full;
    full.Copy(constant);
    EXPECT_EQ(Show(full), "s:hello");
    EXPECT_EQ(Str(full.GetName()), "GREETING");
    EXPECT_EQ(Str(full.GetText()), "\"hello\"");
    EXPECT_EQ(full.GetHidden(), 1);

    // A number copied over a text leaves the text payload alone but unread.
    cell.SetValue(Int(4));
    EXPECT_EQ(Show(cell), "i:4");
    // SetKind changes the kind alone, so the text from before the number can be read again. Code
    // that turns a number back into a text must therefore replace or empty that old payload.
    cell.SetKind(2);
    EXPECT_EQ(Show(cell), "s:hello") << "the old payload stays where it was";
}

TEST(SValue, NumbersNeedNoTextBuffers)
{
    // The steps are 2 copied over 1, plus 3 is 5, times 2 is 10. Adding an integer to a float
    // keeps the float.
    SValue a = Int(1), b = Float(2);
    a.SetValue(b);
    a.AddInteger(3);
    a.Mult(b);
    SValue c(a);
    EXPECT_EQ(Show(c), "f:10");
    EXPECT_TRUE(a == c);
    // This comes after the copy, the comparison and the call to Show, so none of them may have
    // created the text form.
    EXPECT_EQ(c.GetText().GetBuffer(), nullptr) << "no buffer was made for the text form";
}

TEST(SValue, MoveTextToAnotherValue)
{
    struct Case {
        // A text source ends up as an empty text and keeps its kind. A number or wide text gives
        // its narrow form to the receiver and keeps its own value.
        SValue from;
        const char* moved;       // what the receiver shows
        const char* left;        // what the source shows afterwards
    } cases[] = {
        {Text("hello"), "s:hello", "s:"},
        {Text(""), "s:", "s:"},
        {Int(-3), "s:-3", "i:-3"},
        {Float(2.5), "s:2.5", "f:2.5"},
        {Wide(L"wide"), "s:wide", "w:wide"},
    };
    for (Case& c : cases) {
        // The receiver starts with a longer text, so leftovers would show if its length were not
        // replaced.
        SValue to = Text("an older and longer text");
        c.from.MoveTextTo(to);
        EXPECT_EQ(Show(to), c.moved);
        EXPECT_EQ(Show(c.from), c.left) << c.moved;
        // The source takes a new text as any value does.
        c.from.SetValue(Text("xy"));
        // The source is written again after the move. If both still shared a buffer, the receiver
        // would change to "xy" as well.
        EXPECT_EQ(Show(c.from), "s:xy");
        EXPECT_EQ(Show(to), c.moved) << "the receiver holds a buffer of its own";
    }
    // Moving a text into itself must not run the step that empties the source.
    SValue self = Text("same");
    self.MoveTextTo(self);
    EXPECT_EQ(Show(self), "s:same");
}

TEST(SValue, MoveTextToAString)
{
    SString to("xy");
    to.SetAt(0, 0);   // a String may hold a NUL inside its text
    // The String's user word is set here so that the move can be seen to leave it alone.
    to.SetData(7);
    SValue from = Text("hello");
    from.MoveTextTo(to);
    EXPECT_EQ(Str(to), "hello");
    EXPECT_EQ(to.GetData(), 7) << "only the text moves";
    EXPECT_EQ(Show(from), "s:");
    // Not gives 1 just for an empty text. A source that took over the String's old bytes together
    // with their length of 2 would look empty when shown but give 0 here.
    EXPECT_EQ(from.Not().GetInteger(), 1) << "the String's old text does not show through";

    SValue number = Float(0.25);
    number.MoveTextTo(to);
    EXPECT_EQ(Str(to), "0.25");
    EXPECT_EQ(Show(number), "f:0.25");
}

// A String's text taken over must read as the same text copied in through
// SetString: up to a NUL inside it, whatever the value held before.
TEST(SValue, TakeStringReadsAsSetString)
{
    // The length has to be given because the usual measuring would stop at the first NUL. The rows
    // place one at the start, in the middle and at the end, and after 15 and 16 characters, in
    // short and long texts.
    struct Case {
        const char* text;
        int length;   // bytes of text, NULs included
    } cases[] = {
        {"", 0},
        {"abc", 3},
        {"a text longer than a string's room", 34},
        {"\0abc", 4},
        {"ab\0c", 4},
        {"0123456789abcde\0", 16},
        {"0123456789abcdef\0gh", 19},
        {"a long text with a NUL \0 in its third word", 42},
    };
    // The value is tried with a number, a text in a longer buffer, a short text and a wide text in
    // it, since each leaves a different old payload to replace.
    const SValue before[] = {Int(5), Text("an older and longer text, long enough for a buffer"), Text("old"),
                             Wide(L"wide")};
    for (const Case& c : cases) {
        for (const SValue& old : before) {
            // Two equal Strings are made, one for each path, because TakeString may change the one
            // it is given.
            SString source;
            source.Set(c.text, c.length);
            SValue plain = old;
            plain.SetString(TextOf(source));
            SValue taken = old;
            SString from;
            from.Set(c.text, c.length);
            taken.TakeString(from);
            std::string what = std::string("text of ") + std::to_string(c.length) + " bytes over " + Show(old);
            ASSERT_EQ(taken.GetKind(), (int)SValue::STRING) << what;
            EXPECT_EQ(Show(taken), Show(plain)) << what;
            // Show stops at a NUL and would hide bytes behind it, so the lengths are compared too.
            // "ab\0c" must count as 2 on both paths.
            EXPECT_EQ(taken.GetOwnString()->GetLength(), plain.GetOwnString()->GetLength()) << what;
            EXPECT_TRUE(taken == plain) << what;
            // The value's text stays its own: the String's new text does not show.
            from = "changed";
            taken.AddText("+");
            // Appending to both values shows a wrong stored length: the "+" would land behind the
            // NUL and be missing from the text.
            plain.AddText("+");
            EXPECT_EQ(Show(taken), Show(plain)) << what;
        }
    }
}

// The in-line copies and moves of short texts (a String result's "yes")
// must leave what the general path leaves, for every pairing of a text in
// a string's room or in a buffer of its own with a holder of either kind,
// a number, a wide text or a value that never held a text.
TEST(SValue, ShortTextsInLineReadAsTheGeneralPath)
{
    // The lengths run from 0 up to a text too long for the string's own room, with 7 and 8 next to
    // each other.
    const char* texts[] = {"", "a", "yes", "seven c", "eight ch", "a text longer than any string's room"};
    // A function and not one shared list, because the loop changes the holders and each text needs
    // a fresh set.
    const auto holders = [] {
        return std::vector<SValue>{SValue(), Int(5), Float(0.5), Text(""), Text("no"), Text("old one"),
                                   Text("an older and longer text"), Wide(L"wide")};
    };
    for (const char* t : texts) {
        const SValue source = Text(t);
        std::vector<SValue> copied = holders(), emptied = holders();
        for (size_t h = 0; h < copied.size(); h++) {
            const std::string what = std::string("\"") + t + "\" over holder " + std::to_string(h);
            // The reference goes through SetString on a new value, so no earlier payload can
            // affect it.
            SValue plain;
            plain.SetString(t);
            copied[h].SetValue(source);
            ASSERT_EQ(copied[h].GetKind(), (int)SValue::STRING) << what;
            EXPECT_EQ(Show(copied[h]), Show(plain)) << what;
            EXPECT_EQ(copied[h].GetOwnString()->GetLength(), (int)strlen(t)) << what;
            // Each keeps a text of its own.
            copied[h].AddText("+");
            // The source is checked after the copy has grown. A shared buffer would show the "+"
            // here.
            EXPECT_EQ(Show(source), std::string("s:") + t) << what;
            EXPECT_EQ(Show(copied[h]), std::string("s:") + t + "+") << what;

            // A number over a text keeps the text's payload, to be emptied.
            emptied[h].SetValue(source);
            // The number hides the text without removing it. SetEmptyString must clear that
            // payload, or the old text would return with the kind.
            emptied[h].SetInt(3);
            emptied[h].SetEmptyString();
            EXPECT_EQ(Show(emptied[h]), "s:") << what;
            EXPECT_EQ(emptied[h].GetOwnString()->GetLength(), 0) << what;
            // Emptying an already empty text must leave it able to take new text, which the "z"
            // checks.
            emptied[h].SetEmptyString();
            emptied[h].AddText("z");
            EXPECT_EQ(Show(emptied[h]), "s:z") << what;
        }
        // The null entry stands for a String that was never given a text. Its cast lets the
        // compiler find one element type for the list.
        for (const char* old : {(const char*)nullptr, "", "xy", "\0y", "old one", "a long old text in a buffer"}) {
            const std::string what = std::string("\"") + t + "\" into \"" + (old ? old : "(none)") + "\"";
            SString to;
            if (old)
                to.Set(old, old[0] ? -1 : 2);
            to.SetData(9);
            SValue from = source;
            from.MoveTextTo(to);
            EXPECT_EQ(Str(to), t) << what;
            EXPECT_EQ(to.GetLength(), (int)strlen(t)) << what;
            EXPECT_EQ(to.GetData(), 9) << what;
            EXPECT_EQ(Show(from), "s:") << what;
            // The emptied source must have length 0 as well as an empty look, or the "q" added
            // next would land behind old bytes.
            EXPECT_EQ(from.GetOwnString()->GetLength(), 0) << what;
            // The two go on as separate texts.
            from.AddText("q");
            // Both sides grow after the move, each with a different character, so a buffer still
            // held in common would spoil at least one of the two texts.
            to += "!";
            EXPECT_EQ(Show(from), "s:q") << what;
            EXPECT_EQ(Str(to), std::string(t) + "!") << what;
        }
    }
}
