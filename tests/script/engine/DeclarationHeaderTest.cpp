// Block header lines parsed into declarations.
#include <gtest/gtest.h>

#include <string>

#include "DeclarationHeader.h"

#if MIVOKA_DIAGNOSTIC

namespace {

// Checks the parser that turns one block header line into a DeclarationHeader, in builds with
// MIVOKA_DIAGNOSTIC. The parser keeps parameters in parallel arrays, which this helper flattens
// into one text so that a table row can state them all. One table holds accepted lines with their
// expected fields and another holds lines that must be refused. The last test reuses a single
// header to show that nothing survives from one parse to the next.
std::string Params(const DeclarationHeader& header)
{
    std::string text;
    for (int i = 0; i < header.ParamNames.GetCount(); ++i)
    {
        if (i > 0)
            text += ", ";
        text += header.ParamTypes.Get(i).GetBuffer();
        text += ' ';
        text += header.ParamNames.Get(i).GetBuffer();
        // A parameter with a default shows both its source and its parsed value, so 0x10 reads
        // "Integer b = 0x10 -> 16"; one without ends after its name.
        if (header.HasDefault.Get(i))
        {
            text += " = ";
            text += header.DefaultSources.Get(i).GetBuffer();
            text += " -> ";
            text += header.DefaultValues.Get(i).GetBuffer();
        }
    }
    return text;
}

}  // namespace

TEST(ParseDeclaration, AcceptsTheFourKindsOfHeader)
{
    const struct
    {
        const char* line;
        // Object, function, event and message are blocks 1 to 4; the member kind is one less,
        // which leaves 0 for an object.
        int block;
        int member;
        // A function, event or message without a written type is expected as Void, an object as
        // empty text.
        const char* returnType;
        const char* object;
        // Holds the base class of an object or the middle name of a message, and is empty for
        // functions and events.
        const char* second;
        // A message keeps its middle name here as well, as in "Button.OnClick".
        const char* function;
        bool hidden;
        // Values are normalised: true gives 1, null and false give 0, %2C gives a comma, and a
        // constant's name gets a leading &. A comma inside quotes does not end the parameter.
        const char* params;
    } cases[] = {
        {"object Main", 1, 0, "", "Main", "", "", false, ""},
        {"object Main from Base", 1, 0, "", "Main", "Base", "", false, ""},
        {"object\tMain  from\tBase", 1, 0, "", "Main", "Base", "", false, ""},
        {"function Main.Run()", 2, 1, "Void", "Main", "", "Run", false, ""},
        {"function Integer Main.Count(String s)", 2, 1, "Integer", "Main", "", "Count", false,
         "String s"},
        {"function Main.Run() hidden", 2, 1, "Void", "Main", "", "Run", true, ""},
        {"function Main.Run(Integer\ta)", 2, 1, "Void", "Main", "", "Run", false, "Integer a"},
        {"function Main.Set(Integer a = 5, String s = \"x%2Cy\", Integer b = 0x10, "
         "Integer f = true, Integer c = MAX, Integer d = Other.MAX)",
         2, 1, "Void", "Main", "", "Set", false,
         "Integer a = 5 -> 5, String s = \"x%2Cy\" -> x,y, Integer b = 0x10 -> 16, "
         "Integer f = true -> 1, Integer c = MAX -> &MAX, Integer d = Other.MAX -> &Other.MAX"},
        {"function Main.Set(Float x = -1.5, Integer n = null, Integer m = false)", 2, 1, "Void",
         "Main", "", "Set", false,
         "Float x = -1.5 -> -1.5, Integer n = null -> 0, Integer m = false -> 0"},
        {"function Main.Set(String s = \"a,b\")", 2, 1, "Void", "Main", "", "Set", false,
         "String s = \"a,b\" -> a,b"},
        {"event Main.OnGo(Integer code)", 3, 2, "Void", "Main", "", "OnGo", false,
         "Integer code"},
        {"event Boolean Main.OnAsk()", 3, 2, "Boolean", "Main", "", "OnAsk", false, ""},
        {"message Main.Button.OnClick(Button b)", 4, 3, "Void", "Main", "Button",
         "Button.OnClick", false, "Button b"},
        {"message Main.Edit.OnKey(Edit e, Integer key)  ", 4, 3, "Void", "Main", "Edit",
         "Edit.OnKey", false, "Edit e, Integer key"},
    };
    for (const auto& c : cases)
    {
        // A new header for each line, so a row cannot pass on fields left by the one before.
        DeclarationHeader header;
        // Fatal, because the fields mean nothing after a refused line.
        ASSERT_TRUE(ParseDeclaration(c.line, header)) << "line: " << c.line;
        EXPECT_EQ(header.BlockKind, c.block) << "line: " << c.line;
        EXPECT_EQ(header.MemberKind, c.member) << "line: " << c.line;
        EXPECT_STREQ(header.ReturnType.GetBuffer(), c.returnType) << "line: " << c.line;
        EXPECT_STREQ(header.ObjectName.GetBuffer(), c.object) << "line: " << c.line;
        EXPECT_STREQ(header.SecondName.GetBuffer(), c.second) << "line: " << c.line;
        EXPECT_STREQ(header.FunctionName.GetBuffer(), c.function) << "line: " << c.line;
        EXPECT_EQ(header.Hidden, c.hidden) << "line: " << c.line;
        EXPECT_EQ(Params(header), c.params) << "line: " << c.line;
    }
}

TEST(ParseDeclaration, RefusesMalformedHeaders)
{
    // Many of these differ from an accepted line in one detail. A tab may follow object but not
    // function, "()" is valid but "( )" is not, hidden is refused on events and messages, and a
    // parameter without a default may not follow one that has it.
    const char* lines[] = {
        "",
        "object",
        "function",
        "object Main from",
        "object Main Base",
        "object Main from Main",
        "object Main extends Base",
        "object 1Main",
        "object Main_",
        "object Main from Base more",
        "function\tMain.Run()",
        "function Main.Run",
        "function Main.Run)(",
        "function Main(Integer a).Run",
        "function Main.Run() nothing",
        "function Main.Ru n()",
        "function Integer- Main.Run()",
        "event Main.OnGo() hidden",
        "function Main.Run(Integer=5)",
        "function Main.Run(Integer a b c)",
        "function Main.Run(Integer a b)",
        "function Main.Run(Integer a = 1, Integer b)",
        "function Main.Run(Integer a = )",
        "function Main.Run(Integer a = 1 + 2)",
        "function Main.Run(Integer a = \"open)",
        "function Main.Run(String s = \"x\"y)",
        "function Main.Run(Integer a = A.B.C)",
        "function Main.Run(1nteger a)",
        "function Main.Run( )",
        "function Main.Run(Integer a,)",
        "message Main.Main.OnClick(Button b)",
        "message Main.OnClick(Button b)",
        "message Main.Button.OnClick(Button)",
        "message Main.Button.OnClick(Button b c)",
        "message Main.Button.OnClick(Button b) hidden",
        "message Main.Button.On-Click()",
        "procedure Main.Run()",
    };
    for (const char* line : lines)
    {
        DeclarationHeader header;
        EXPECT_FALSE(ParseDeclaration(line, header)) << "line: " << line;
    }
}

TEST(ParseDeclaration, StartsFromAResetHeader)
{
    // Shared by the three parses below on purpose, since leftovers are what is being tested.
    DeclarationHeader header;
    // Fills the parameter arrays, the function name and the hidden flag, so that the next parse
    // has something to clear.
    ASSERT_TRUE(ParseDeclaration("function Main.Run(Integer a = 1) hidden", header));
    ASSERT_TRUE(ParseDeclaration("object Other", header));
    EXPECT_EQ(header.ParamNames.GetCount(), 0);
    EXPECT_EQ(header.HasDefault.GetCount(), 0);
    EXPECT_FALSE(header.Hidden);
    EXPECT_STREQ(header.FunctionName.GetBuffer(), "");
    // A null line is refused but still resets the header: BlockKind was 1 after "object Other" and
    // is 0 afterwards.
    EXPECT_FALSE(ParseDeclaration(nullptr, header));
    EXPECT_EQ(header.BlockKind, 0);
}

#endif
