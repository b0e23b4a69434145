// Seeded random well-formed routines through the round-trip checker: every
// node kind, nesting, disabled blocks with enabled lines, comments and
// calls with defaulted arguments.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "ByteMutation.h"
#include "TestPaths.h"
#include "VisualTestSupport.h"

using namespace visualtest;

namespace {

// Builds a routine body as source text in the very form the generator writes, because the test
// compares the generated file with it character for character. Body starts a recursion: Block asks
// Statement for a number of statements, and Statement writes a head line and calls Block one level
// deeper for the children. Choices are drawn from m_random in call order, so a draw added or
// removed here changes what follows it for the same seed.
class RoutineWriter
{
public:
    explicit RoutineWriter(uint32_t seed) : m_random(seed) {}

    std::string Body()
    {
        // Just the text starts afresh; m_random runs on, so a second call writes a different body.
        m_text.clear();
        Block(1, false, 0, 2 + m_random.Below(6));
        return m_text;
    }

private:
    std::string Operand()
    {
        // The names must exist in the source that RandomModel puts around the body: a, b and s are
        // its locals, pA the parameter, MAX the inserted constant and Twice the added function.
        // Twice(a) leaves the second argument to its default, Twice(b,2) passes it.
        static const char* const operands[] = {"a", "b", "pA", "1", "20", "MAX", "(a+1)",
                                               "Twice(a)", "Twice(b,2)", "StrToInt(s)", "Twice(-7)",
                                               "StrToInt(\"-3\")"};
        return operands[m_random.Below(int(sizeof operands / sizeof operands[0]))];
    }

    std::string Expression()
    {
        static const char* const operators[] = {"+", "-", "*", "/", "%", "|", "&", "<<"};
        std::string text = Operand();
        // Up to two operators follow the first operand, giving "a", "a*20" or "a*20+MAX". The 8 is
        // the length of the table above and has to change with it.
        for (int n = m_random.Below(3); n > 0; --n)
            text += std::string(operators[m_random.Below(8)]) + Operand();
        return text;
    }

    std::string Condition()
    {
        static const char* const comparisons[] = {"==", "!=", "<", ">", "<=", ">="};
        std::string text = Expression() + comparisons[m_random.Below(6)] + Operand();
        // One condition in three gets a second part. The blanks around "and" matter where a name
        // or number touches it; beside a parenthesis Compact takes them out again.
        if (m_random.Below(3) == 0)
            text += " and " + Operand() + ">0";
        return text;
    }

    // A code line as the generator writes it: blanks only between two
    // characters of names and outside texts.
    void Line(int depth, const std::string& marker, const std::string& text)
    {
        m_text += std::string(size_t(depth), '\t') + marker + Compact(text) + "\r\n";
    }

    static bool IsNameChar(char ch)
    {
        return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') ||
               ch == '_';
    }

    // "if (a+1)==b and 20>0" becomes "if(a+1)==b and 20>0": the blank before the parenthesis goes,
    // those between name characters stay. A quote just flips the state, which suffices because the
    // texts used here write an inner quote as %22.
    static std::string Compact(const std::string& text)
    {
        std::string out;
        bool quoted = false;
        for (size_t i = 0; i < text.size(); ++i) {
            const char ch = text[i];
            if (ch == '"')
                quoted = !quoted;
            // The tests for an empty result and for the last character come first, as back() and
            // text[i + 1] rely on them. Looking at the output instead of the previous input
            // character shrinks a run of blanks: in "a  b" the first is dropped and the second
            // kept.
            if (!quoted && ch == ' ' &&
                (out.empty() || i + 1 >= text.size() || !IsNameChar(out.back()) ||
                 !IsNameChar(text[i + 1])))
                continue;
            out += ch;
        }
        return out;
    }

    static std::string Marker(bool disabled, bool inside)
    {
        // A statement's own flag wins over its surroundings: disabled inside a disabled block is
        // still "//-", while "//+" marks an enabled line below a disabled one.
        return disabled ? "//-" : inside ? "//+" : "";
    }

    void Block(int depth, bool inside, int loop, int count)
    {
        for (int i = 0; i < count; ++i)
            Statement(depth, inside, loop);
    }

    // loop is 2 inside a while or for, else 0: the compiler takes a break
    // inside a case as the end of the case, so a case's only break is its
    // last line.
    void Statement(int depth, bool inside, int loop)
    {
        const bool disabled = m_random.Below(6) == 0;
        const std::string marker = Marker(disabled, inside);
        // Children see a disabled ancestor at whatever distance, so the flag is handed down and
        // never reset.
        const bool nested = inside || disabled;
        // Below depth 3 just the three kinds without children are drawn, which ends the recursion.
        // The deepest lines come from a switch at depth 3, whose case bodies stand at depth 5.
        const int kind = depth > 3 ? m_random.Below(3) : m_random.Below(10);
        switch (kind) {
        case 0: {
            // Comments come back byte for byte, blanks at either end too.
            static const char* const edges[] = {"", " ", "  ", "\t", " \t "};
            const char* const lead = edges[m_random.Below(5)];
            const char* const trail = edges[m_random.Below(5)];
            // Now and then a comment of blanks only.
            const std::string note =
                m_random.Below(8) == 0 ? "" : "note " + std::to_string(m_random.Below(100));
            // Written without Line, since Compact would strip the blanks under test. A comment
            // takes no marker either, so the disabled flag drawn above has no effect on it.
            m_text += std::string(size_t(depth), '\t') + "//=" + lead + note + trail + "\r\n";
            return;
        }
        case 1:
            Line(depth, marker, "a=" + Expression());
            return;
        case 2:
            // Outside a loop a break would be lost in generation and the texts would differ, so an
            // assignment to s takes its place.
            if (loop == 2 && m_random.Below(2))
                Line(depth, marker, "continue");
            else if (loop == 2)
                Line(depth, marker, "break");
            else {
                // Texts with the characters the stored form escapes.
                static const char* const texts[] = {"\"x y\"", "\"%22\"", "\"50%25\"", "\"$$\"",
                                                    "\"a%22b%25c$$d\""};
                Line(depth, marker, std::string("s=") + texts[m_random.Below(5)]);
            }
            return;
        case 3:
        case 4: {
            // The elseif, else and end lines repeat the marker of the if, so a chain is disabled
            // as a whole; a disabled one reads "//-if", "//+a=1", "//-end".
            Line(depth, marker, "if " + Condition());
            Block(depth + 1, nested, loop, 1 + m_random.Below(2));
            if (m_random.Below(2)) {
                Line(depth, marker, "elseif " + Condition());
                Block(depth + 1, nested, loop, 1);
            }
            if (m_random.Below(2)) {
                Line(depth, marker, "else");
                Block(depth + 1, nested, loop, 1);
            }
            Line(depth, marker, "end");
            return;
        }
        case 5:
            Line(depth, marker, "while " + Condition());
            Block(depth + 1, nested, 2, 1 + m_random.Below(2));
            Line(depth, marker, "end");
            return;
        case 6:
            Line(depth, marker, "for b=0;b<" + Operand() + ";b++");
            Block(depth + 1, nested, 2, 1 + m_random.Below(2));
            Line(depth, marker, "end");
            return;
        case 7: {
            Line(depth, marker, "switch " + Expression());
            const int cases = 1 + m_random.Below(2);
            for (int c = 0; c < cases; ++c) {
                // A case gets a flag of its own only under an enabled switch. With the switch
                // disabled its cases read "//+case 0"; with just the case disabled it reads
                // "//-case 0" and its body and break get "//+".
                const bool caseDisabled = !disabled && m_random.Below(4) == 0;
                Line(depth + 1, Marker(caseDisabled, nested), "case " + std::to_string(c));
                // Passing 0 for loop holds even when the switch stands in a while, and ifs inside
                // the case inherit it, so no break or continue can precede the closing one.
                Block(depth + 2, nested || caseDisabled, 0, 1);
                Line(depth + 2, Marker(false, nested || caseDisabled), "break");
            }
            if (m_random.Below(2)) {
                Line(depth + 1, Marker(false, nested), "default");
                Block(depth + 2, nested, 0, 1);
            }
            Line(depth, marker, "end");
            return;
        }
        case 8:
            if (m_random.Below(2))
                Line(depth, marker, "a=-" + std::to_string(m_random.Below(100)));
            else
                Line(depth, marker, "return");
            return;
        default:
            Line(depth, marker, "a+=Twice(" + Operand() + ")");
            return;
        }
    }

    MutationRandom m_random;
    std::string m_text;
};

// Assembles a model source from the fixture class, the helper Twice and the random routines.
// Routine r uses firstSeed + r, so Random7 of a model starting at seed 26 can be rebuilt from seed
// 33 alone.
std::string RandomModel(uint32_t firstSeed, int routines)
{
    const std::string fixture = ReadFile(testpaths::DataDir() + "fixtures\\oneclass.src");
    std::string source = fixture;
    source += "function Integer Main.Twice(Integer pV, Integer pW = 1)\r\n{\r\n\t// User\r\n"
              "\treturn pV*2\r\n}\r\n";
    for (int r = 0; r < routines; ++r) {
        RoutineWriter writer(firstSeed + uint32_t(r));
        source += "function Main.Random" + std::to_string(r) + "(Integer pA)\r\n{\r\n"
                  "\tInteger a new\r\n\tInteger b new\r\n\tString s new\r\n\t// User\r\n" +
                  writer.Body() + "}\r\n";
    }
    // The constant the expressions name.
    const std::string block = "{\r\n\t//00000001 m_dlg";
    // The first match is the one in the fixture, which stands before the appended routines. The
    // fixture must contain this block: with no match, replace throws std::out_of_range.
    source.replace(source.find(block), block.size(), "{\r\n\tconstant MAX 9 hidden\r\n\t//00000001 m_dlg");
    return source;
}

}  // namespace

TEST(VisualRandomModels, ThousandSeededRoutinesRoundTrip)
{
    const auto started = std::chrono::steady_clock::now();
    const int kModels = 40;
    const int kRoutines = 25;
    for (int m = 0; m < kModels; ++m) {
        // The ranges join without overlap: 1 to 25, 26 to 50, and so on up to 976 to 1000.
        const uint32_t seed = uint32_t(1 + m * kRoutines);
        const std::string source = RandomModel(seed, kRoutines);
        RoundTrip trip = CheckRoundTrip("random", source);
        ASSERT_TRUE(trip.loaded) << "seeds from " << seed << "\n" << trip.alerts;
        EXPECT_EQ(trip.alerts, "") << "seeds from " << seed;
        // Stricter than comparing two generated files, which would miss a change that both passes
        // make alike.
        EXPECT_EQ(trip.generated, source) << "seeds from " << seed;
        EXPECT_EQ(trip.regenerated, trip.generated) << "seeds from " << seed;
        EXPECT_EQ(trip.reloaded, trip.model) << "seeds from " << seed;
        EXPECT_EQ(trip.forbidden, "") << "seeds from " << seed;
        EXPECT_EQ(trip.instructions, "") << "seeds from " << seed;
    }
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
        std::chrono::steady_clock::now() - started).count();
    // The count is cut to whole seconds, so 59.9 passes as 59.
    EXPECT_LT(seconds, 60);
}

// A hexadecimal literal reaches the model as its value: it comes back in
// decimal, and from then on unchanged.
TEST(VisualRandomModels, HexLiteralsComeBackDecimal)
{
    const std::string fixture = ReadFile(testpaths::DataDir() + "fixtures\\oneclass.src");
    // Serves as the printf format, with one literal each in an assignment, a condition and a
    // nested line. The fixture is joined on afterwards, so percent signs in it are not read as
    // formats and the buffers hold the routine alone.
    const std::string routine = "function Main.Hex(Integer pA)\r\n{\r\n\tInteger a new\r\n\t// User\r\n"
                                "\ta=%s\r\n\tif pA==%s\r\n\t\ta=a+%s\r\n\tend\r\n}\r\n";
    const struct
    {
        const char* hex;
        const char* decimal;
    } cases[] = {{"0x1F", "31"}, {"0xff", "255"}, {"0x0", "0"}, {"0x7FFFFFFF", "2147483647"}};
    for (const auto& c : cases) {
        char in[512];
        char out[512];
        snprintf(in, sizeof in, routine.c_str(), c.hex, c.hex, c.hex);
        snprintf(out, sizeof out, routine.c_str(), c.decimal, c.decimal, c.decimal);
        RoundTrip trip = CheckRoundTrip("hex", fixture + in);
        ASSERT_TRUE(trip.loaded) << c.hex << "\n" << trip.alerts;
        EXPECT_EQ(trip.alerts, "") << c.hex;
        // Compared with the decimal text, not with the input: 0x1F went in and 31 must come out.
        EXPECT_EQ(trip.generated, fixture + out) << c.hex;
        EXPECT_EQ(trip.regenerated, trip.generated) << c.hex;
    }
}
