// The source loader on in-memory sources: preprocessing, blocks, body lines,
// instruction numbers, breakpoints, identifiers and declarations.
#include <gtest/gtest.h>

#include <string>

#include "PSource.h"
#include "SourceTestHelpers.h"

#if MIVOKA_DIAGNOSTIC

using namespace sourcetest;

// The numbers beside the text are the file lines that the expectations use. A comment between
// header and brace leaves no trace in the object, whereas code before the brace, early = 1,
// becomes the first body line of the function.
TEST(PSource, CutsBlocksWithTheirLinesAndPositions)
{
    PSource source;
    ErrorList errors;
    const std::string text = Crlf(
        "// header comment\n"       // 1
        "object Main\n"             // 2
        "// before the brace\n"     // 3
        "{\n"                       // 4
        "\tInteger  count\n"        // 5
        "\tconstant  MAX = 10\n"    // 6
        "}\n"                       // 7
        "\n"                        // 8
        "function Main.Run()\n"     // 9
        "early = 1\n"               // 10
        "{\n"                       // 11
        "  x  =  f( 1 , \"a  b\" )  // tail\n"  // 12
        "\t// note\n"               // 13
        "}\n");                     // 14
    ASSERT_TRUE(ParseText(source, text, &errors)) << Describe(errors);
    EXPECT_EQ(errors.GetCount(), 0) << Describe(errors);
    ASSERT_EQ(source.GetItemCount(), 2);

    const PSource::_PItem* object = source.GetItem(0);
    EXPECT_EQ(object->Kind, 1);
    EXPECT_STREQ(object->Header.GetBuffer(), "object Main");
    EXPECT_EQ(object->StartLine, 2);
    EXPECT_STREQ(object->File.GetBuffer(), "C:\\proj\\res\\source\\a.src");
    // Runs of blanks shrink to one in a member line, but a constant line keeps its blanks as
    // written; only the tab in front goes.
    EXPECT_EQ(JoinLines(object->Lines), "Integer count|constant  MAX = 10");
    EXPECT_EQ(object->LineNumbers.Get(0), 5);
    EXPECT_EQ(object->RelativeLines.Get(1), 4);

    const PSource::_PItem* function = source.GetItem(1);
    EXPECT_EQ(function->Kind, 2);
    EXPECT_EQ(function->StartLine, 9);
    // In function bodies blanks outside quotes are removed where they separate nothing, and those
    // inside quotes stay. A comment behind code is dropped, while one on its own line is kept as
    // an @ line.
    EXPECT_EQ(JoinLines(function->Lines), "early=1|x=f(1,\"a  b\")|@ note");
    ASSERT_EQ(function->LineNumbers.GetCount(), 3);
    EXPECT_EQ(function->LineNumbers.Get(2), 13);
    EXPECT_EQ(function->RelativeLines.Get(1), 3);
    // The body has no "// User" line, so it is not visual code and its lines have instruction 0.
    EXPECT_EQ(function->Instructions.Get(1), 0);
    EXPECT_FALSE(function->Breakpoints.Get(1));
}

TEST(PSource, DirectivesSelectTheLinesOfActiveRegions)
{
    // ON is the only symbol set, and its case matters: _ifdef On selects nothing. Inside an
    // inactive region both branches of a nested _ifdef are skipped, so the fourth row gives D
    // alone. _ifdefx is no directive and stays as a body line, a tab may stand before the symbol,
    // and text after _else is ignored.
    const struct
    {
        const char* body;
        const char* lines;
    } cases[] = {
        {"_ifdef ON\nA\n_else\nB\n_end", "A"},
        {"_ifndef ON\nA\n_else\nB\n_end", "B"},
        {"_ifdef OFF\nA\n_end\nC", "C"},
        {"_ifdef OFF\n_ifdef ON\nA\n_else\nB\n_end\nC\n_end\nD", "D"},
        {"_ifdef ON\n_ifdef OFF\nA\n_else\nB\n_end\nC\n_end\nD", "B|C|D"},
        {"_ifdef On\nA\n_end", ""},
        {"_ifdefx ON\n_ifdef\tON\nA\n_end", "_ifdefx ON|A"},
        {"_ifdef OFF\n_else extra\nA\n_end", "A"},
    };
    for (const auto& c : cases)
    {
        PSource source;
        source.AddSymbol("ON");
        ErrorList errors;
        const std::string text =
            Crlf(std::string("function Main.Run()\n{\n") + c.body + "\n}\n");
        // The line end that the row lacks is added around the body, so a row must not end with one
        // itself.
        ASSERT_TRUE(ParseText(source, text, &errors)) << "body: " << c.body << " "
                                                       << Describe(errors);
        ASSERT_EQ(source.GetItemCount(), 1) << "body: " << c.body;
        EXPECT_EQ(JoinLines(source.GetItem(0)->Lines), c.lines) << "body: " << c.body;
    }
}

// Numbering begins after the "// User" line of a function. The line before it has instruction 0,
// and in an object the same marker has no effect.
TEST(PSource, VisualCodeLinesAreNumberedByInstruction)
{
    PSource source;
    ErrorList errors;
    const std::string text = Crlf(
        "object Main\n{\n// User\nInteger a\n}\n"
        "function Main.Run()\n{\nbefore=0\n// User\nx=1\n//- step\ny=2\nend\n//+ more\n"
        "//= again\nz=3\n}\n");
    ASSERT_TRUE(ParseText(source, text, &errors)) << Describe(errors);
    ASSERT_EQ(source.GetItemCount(), 2);
    EXPECT_EQ(source.GetItem(0)->Instructions.Get(1), 0) << "objects have no visual code";

    const PSource::_PItem* function = source.GetItem(1);
    EXPECT_EQ(JoinLines(function->Lines), "before=0|@ User|x=1|@- step|y=2|end|@+ more|@= again|z=3");
    // Comment lines hold 0 themselves but still use up a number, while end does not. So x=1 is 1,
    // the step comment takes 2, y=2 is 3, the next two comments take 4 and 5, and z=3 is 6.
    const int expected[] = {0, 0, 1, 0, 3, 0, 0, 0, 6};
    ASSERT_EQ(function->Instructions.GetCount(), 9);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(function->Instructions.Get(i), expected[i]) << "line " << i;
}

// A visual comment's text is the user's: its blanks at the end stay, while
// every other line, markers and disabled code included, loses them.
TEST(PSource, VisualCommentsKeepTheirTrailingBlanks)
{
    // Only a line that starts with //= after its indent is a visual comment. In the last row code
    // comes first, so the same characters are an ordinary tail comment and vanish. The disabled
    // line keeps its inner blanks and loses just those at its end.
    const struct
    {
        const char* line;
        const char* kept;
    } cases[] = {
        {"\t//=  note  ", "@=  note  "},
        {"//=note\t", "@=note\t"},
        {"  //= \t ", "@= \t "},
        {"//=", "@="},
        {"\t// plain  ", "@ plain"},
        {"\t//- y = 2  ", "@- y = 2"},
        {"  x  =  1   ", "x=1"},
        {"x = 1 //= tail  ", "x=1"},
    };
    for (const auto& c : cases)
    {
        PSource source;
        ErrorList errors;
        // The marker line has blanks at its end too: they are cut, and it must still read as "@
        // User".
        const std::string text =
            "function Main.Run()\r\n{\r\n// User  \r\n" + std::string(c.line) + "\r\n}\r\n";
        ASSERT_TRUE(ParseText(source, text, &errors)) << c.line << " " << Describe(errors);
        ASSERT_EQ(source.GetItemCount(), 1) << c.line;
        const PSource::_PItem* function = source.GetItem(0);
        EXPECT_EQ(JoinLines(function->Lines), std::string("@ User|") + c.kept) << c.line;
    }
}

TEST(PSource, CommentedOutEndLinesTakeNoVisualInstruction)
{
    // A visual routine's instruction numbers are its display lines plus
    // one; an end line, commented out or not, has no display line.
    struct Case
    {
        const char* body;
        const char* instructions;  // per body line after "// User"
    };
    // In the first row x=1 is 1, the commented while and y=1 take 2 and 3 without showing them,
    // the commented end takes none, and z=2 is therefore 4. In the last row the note takes 1, so
    // switch, case and b=1 are 2 to 4, and after two end lines e=1 is 5.
    const Case cases[] = {
        {"x=1\n//-while a\n//+y=1\n//-end\nz=2\n", "1 0 0 0 4"},
        {"if a\n//-b=1\nend\nc=2\n", "1 0 0 3"},
        {"//-if a\n//+while b\n//+c=1\n//+end\n//-end\nd=1\n", "0 0 0 0 0 4"},
        {"//=note\nswitch a\ncase 1\nb=1\nend\n//-end\ne=1\n", "0 2 3 4 0 0 5"},
    };
    for (const Case& c : cases)
    {
        PSource source;
        ErrorList errors;
        const std::string text =
            Crlf(std::string("function Main.Run()\n{\n// User\n") + c.body + "}\n");
        ASSERT_TRUE(ParseText(source, text, &errors)) << c.body << Describe(errors);
        const PSource::_PItem* function = source.GetItem(0);
        std::string numbers;
        // Starts at 1 because entry 0 is the "// User" line itself.
        for (int i = 1; i < function->Instructions.GetCount(); ++i)
            numbers += (i > 1 ? " " : "") + std::to_string(function->Instructions.Get(i));
        EXPECT_EQ(numbers, c.instructions) << c.body;
    }
}

// A breakpoint is written as form*position*file, where form 0 gives a line and form 1 an offset
// into the text. File names are compared without regard to case.
TEST(PSource, BreakpointsMatchByLineOrByOffsetInTheirFile)
{
    const std::string text = Crlf("function Main.Run()\n{\na=1\nb=2\nc=3\n}\n");
    // The offset is searched in the finished text, after Crlf has changed the line ends, because
    // it counts the characters the loader really reads.
    const int offsetOfC = static_cast<int>(text.find("c=3"));
    PSource source;
    source.AddBreakpoint("0*3*c:\\PROJ\\res\\SOURCE\\A.SRC");
    source.AddBreakpoint(("1*" + std::to_string(offsetOfC) + "*C:\\proj\\res\\source\\a.src").c_str());
    source.AddBreakpoint("0*4*C:\\proj\\res\\source\\other.src");
    ErrorList errors;
    ASSERT_TRUE(ParseText(source, text, &errors)) << Describe(errors);
    const PSource::_PItem* item = source.GetItem(0);
    ASSERT_EQ(item->Breakpoints.GetCount(), 3);
    EXPECT_TRUE(item->Breakpoints.Get(0));
    EXPECT_FALSE(item->Breakpoints.Get(1));
    EXPECT_TRUE(item->Breakpoints.Get(2));
}

TEST(PSource, ErrorsStopTheFileButKeepItsEarlierBlocks)
{
    PSource source;
    ErrorList errors;
    const std::string text = Crlf("object Main\n{\n}\nobject Second\n{\n{\n}\n");
    EXPECT_FALSE(ParseText(source, text, &errors));
    ASSERT_EQ(errors.GetCount(), 1);
    EXPECT_EQ(errors.Get(0)->Code, 2006);
    EXPECT_EQ(errors.Get(0)->Line, 6);
    EXPECT_EQ(errors.Get(0)->Kind, PBug::KIND_COMPILE);
    // Both blocks are counted: Main, which was complete, and Second, which was still open when the
    // error came.
    EXPECT_EQ(source.GetItemCount(), 2);
    // Without a list nothing is recorded, the answer is the same.
    PSource quiet;
    EXPECT_FALSE(ParseText(quiet, text, nullptr));
}

TEST(PSource, HostileInputGivesRecordsNotCrashes)
{
    const std::string longWord(200000, 'q');
    const std::string longBody = "x=" + std::string(100000, '1');
    const struct
    {
        // A std::string with an explicit length is needed, since some rows contain NUL bytes that
        // would end a plain C string.
        std::string text;
        int code;  // 0: no error expected
        int line;
    } cases[] = {
        {"", 0, 0},
        {Crlf(longWord + "\n"), 2005, 1},
        {Crlf("object Main\n{\n" + longBody + "\n}\n"), 0, 0},
        {std::string("\0\0\0\r\n\xFF\xFE", 7), 2005, 1},
        {std::string("object Main\r\n{\r\nx\0y\r\n}\r\n", 22), 0, 0},
        {"object Main\r\n{\r\n}", 0, 0},
        {"\r\n\r\n\r\n", 0, 0},
        {"object Main\r\n{\r\n\"unclosed\r\n}\r\n", 0, 0},
        {Crlf("_ifdef\n_end\n"), 2010, 1},
        {Crlf(std::string(70000, '\n') + "oops\n"), 2005, 70001 - 65536},
    };
    for (const auto& c : cases)
    {
        PSource source;
        ErrorList errors;
        ParseText(source, c.text, &errors);
        // Building follows even a failed parse, so the declaration step also has to cope with
        // whatever blocks were left behind.
        source.BuildDeclarations(&errors, false);
        // Some texts are 200000 characters long, so messages show only the first 40.
        const std::string what = c.text.substr(0, 40);
        if (c.code == 0)
        {
            EXPECT_EQ(errors.GetCount(), 0) << "text: " << what << " " << Describe(errors);
            continue;
        }
        ASSERT_GE(errors.GetCount(), 1) << "text: " << what;
        EXPECT_EQ(errors.Get(0)->Code, c.code) << "text: " << what;
        EXPECT_EQ(errors.Get(0)->Line, c.line) << "text: " << what;
    }
}

TEST(PSource, AddIdentifierTakesIdNamesOnce)
{
    PSource source;
    // The duplicate test compares the upper-case form with the names as
    // stored, so a name with small letters comes in again and again.
    const struct
    {
        const char* name;
        bool added;
    } cases[] = {
        {"id_ok", true},   {"id_ok", true},    {"ID_OK", true},   {"ID_OK", false},
        {"Id_Ok", false},  {"ID_", false},     {"ID_X_", false},  {"IDX", false},
        {"ID-X", false},   {"ID_2", true},     {"NAME", false},   {"", false},
        {"ID_\xE9", false},
    };
    // All rows go into the same source, so each answer depends on the rows before it and their
    // order matters.
    for (const auto& c : cases)
        EXPECT_EQ(source.AddIdentifier(c.name, "1"), c.added) << "name: " << c.name;
    // Stored are id_ok twice, then ID_OK and ID_2. Id_Ok is refused because its upper-case form
    // equals the stored ID_OK, whereas the first ID_OK found only names in small letters and was
    // let in.
    ASSERT_EQ(source.GetIdentifierCount(), 4);
    EXPECT_STREQ(source.GetIdentifierName(1).GetBuffer(), "id_ok");
    EXPECT_STREQ(source.GetIdentifierName(2).GetBuffer(), "ID_OK");
    EXPECT_STREQ(source.GetIdentifierValue(3).GetBuffer(), "1");
}

// The members come before their object in the text, and in the reverse of the order in which they
// are attached. The build therefore has to know the objects before it looks for the owners.
TEST(PSource, DeclarationsAttachMembersWhateverTheOrder)
{
    PSource source;
    ErrorList errors;
    const std::string text = Crlf(
        "message Main.Button.OnClick(Button b)\n{\nb=b\n}\n"
        "event Integer Main.OnGo(Integer code)\n{\n}\n"
        "function String Main.Name(Integer n = 0x1F) hidden\n{\nreturn \"x\"\n}\n"
        "object Main from Base\n{\nInteger a\n}\n");
    ASSERT_TRUE(ParseText(source, text, &errors)) << Describe(errors);
    ASSERT_TRUE(source.BuildDeclarations(&errors, false));
    EXPECT_EQ(errors.GetCount(), 0) << Describe(errors);
    ASSERT_EQ(source.GetObjectCount(), 1);
    PSource::_PObject* main = source.FindObject("Main");
    ASSERT_NE(main, nullptr);
    EXPECT_STREQ(main->GetBaseName().GetBuffer(), "Base");
    EXPECT_EQ(main->GetStartLine(), 12);
    EXPECT_EQ(main->GetMemberLineCount(), 1);
    EXPECT_EQ(main->GetLinePosition(0), 14u);
    // Functions come in kind order: functions, events, messages.
    ASSERT_EQ(main->GetFunctionCount(), 3);
    const PSource::_PFunction* name = main->GetFunction(0);
    EXPECT_STREQ(name->GetName().GetBuffer(), "Name");
    EXPECT_EQ(name->GetKind(), 1);
    EXPECT_TRUE(name->IsHidden());
    EXPECT_STREQ(name->GetReturnType().GetBuffer(), "String");
    // The hexadecimal default 0x1F is stored as a decimal value: 16 + 15 = 31.
    EXPECT_STREQ(name->GetDefaultValue(0).GetBuffer(), "31");
    // The blank before a quote goes because the quote already ends the word; between two words, as
    // in "return a+b", it stays.
    EXPECT_STREQ(name->GetLine(0).GetBuffer(), "return\"x\"");
    EXPECT_EQ(name->GetLinePosition(0), 10u);
    EXPECT_EQ(main->GetFunction(1)->GetKind(), 2);
    const PSource::_PFunction* click = main->FindFunction("Button.OnClick");
    ASSERT_NE(click, nullptr);
    EXPECT_EQ(click->GetKind(), 3);
    EXPECT_STREQ(click->GetFileName().GetBuffer(), "C:\\proj\\res\\source\\a.src");
    EXPECT_EQ(click->GetStartLine(), 1);
    // The last part of the name alone does not find a message.
    EXPECT_EQ(main->FindFunction("OnClick"), nullptr);
}

TEST(PSource, ParameterNamedTwiceStopsTheBuild)
{
    PSource source;
    ErrorList errors;
    const std::string text = Crlf(
        "object Main\n{\n}\n"
        "function Main.A(Integer a, String a)\n{\n}\n"
        "function Main.B()\n{\n}\n"
        "function Main.B()\n{\n}\n");
    ASSERT_TRUE(ParseText(source, text, &errors)) << Describe(errors);
    EXPECT_FALSE(source.BuildDeclarations(&errors, false));
    EXPECT_EQ(Describe(errors), "2100@4[a] ");
    EXPECT_EQ(source.FindObject("Main")->GetFunctionCount(), 0);
}

// Unlike a repeated parameter, this error is recorded and the build still answers true. The name
// alone decides: the second Run has another parameter list and is refused all the same, so the
// first one keeps its body.
TEST(PSource, SecondFunctionOfTheSameNameIsDropped)
{
    PSource source;
    ErrorList errors;
    const std::string text = Crlf(
        "object Main\n{\n}\n"
        "function Main.Run()\n{\nfirst=1\n}\n"
        "function Main.Run(Integer x)\n{\nsecond=1\n}\n");
    ASSERT_TRUE(ParseText(source, text, &errors));
    EXPECT_TRUE(source.BuildDeclarations(&errors, false));
    EXPECT_EQ(Describe(errors), "2081@8[Run] ");
    ASSERT_EQ(source.FindObject("Main")->GetFunctionCount(), 1);
    EXPECT_STREQ(source.FindObject("Main")->GetFunction(0)->GetLine(0).GetBuffer(), "first=1");
}

// With the flag set, Constructor loses its code and its plain comment and keeps only the //# line,
// 1 of 3. Run keeps both of its lines either way, so the flag must not reach ordinary functions.
TEST(PSource, VisualFlagKeepsOnlyToolCommentsOfGeneratedFunctions)
{
    const std::string text = Crlf(
        "object Main\n{\n}\n"
        "function Main.Constructor()\n{\nx=1\n//# keep\n// drop\n}\n"
        "function Main.Run()\n{\ny=1\n//# also\n}\n");
    for (const bool visual : {false, true})
    {
        PSource source;
        ErrorList errors;
        // The text is parsed afresh for each flag value, so the two builds share no blocks.
        ASSERT_TRUE(ParseText(source, text, &errors));
        ASSERT_TRUE(source.BuildDeclarations(&errors, visual));
        const PSource::_PObject* main = source.FindObject("Main");
        ASSERT_EQ(main->GetFunctionCount(), 2);
        const PSource::_PFunction* constructor = main->FindFunction("Constructor");
        const PSource::_PFunction* run = main->FindFunction("Run");
        EXPECT_EQ(constructor->GetLineCount(), visual ? 1 : 3) << "visual " << visual;
        EXPECT_STREQ(constructor->GetLine(0).GetBuffer(), visual ? "@# keep" : "x=1");
        EXPECT_EQ(run->GetLineCount(), 2) << "visual " << visual;
    }
}

// Loading again discards the blocks, objects and identifiers of the previous load. Symbols are
// settings and survive: the member inside _ifdef ON is still selected in the second load without
// adding ON again.
TEST(PSource, LoadSourceStreamReplacesThePreviousLoad)
{
    PSource source;
    source.AddSymbol("ON");
    source.AddBreakpoint("0*3*mem.src");
    ErrorList errors;
    const std::string first = Crlf("object First\n{\n}\n");
    SFileMem stream;
    stream.SetData(first.data(), static_cast<int>(first.size()));
    ASSERT_TRUE(source.LoadSourceStream(&stream, nullptr, &errors, "mem.src", false));
    ASSERT_NE(source.FindObject("First"), nullptr);
    // Added after the first load so that the second one has an identifier to clear.
    source.AddIdentifier("ID_X", "1");

    const std::string second = Crlf("object Second\n{\n_ifdef ON\nInteger a\n_end\n}\n");
    SFileMem stream2;
    stream2.SetData(second.data(), static_cast<int>(second.size()));
    ASSERT_TRUE(source.LoadSourceStream(&stream2, nullptr, &errors, "mem.src", false));
    EXPECT_EQ(source.FindObject("First"), nullptr);
    EXPECT_EQ(source.GetIdentifierCount(), 0);
    ASSERT_EQ(source.GetItemCount(), 1);
    EXPECT_EQ(JoinLines(source.GetItem(0)->Lines), "Integer a");
    EXPECT_FALSE(source.GetItem(0)->Breakpoints.Get(0)) << "the line is 4, the breakpoint 3";
    // A null stream counts as nothing to load: the answer is true and no error is recorded.
    EXPECT_TRUE(source.LoadSourceStream(nullptr, nullptr, &errors, "mem.src", false));
    EXPECT_EQ(errors.GetCount(), 0) << Describe(errors);

    const std::string broken = Crlf("object Bad\n{\n");
    SFileMem stream3;
    stream3.SetData(broken.data(), static_cast<int>(broken.size()));
    EXPECT_FALSE(source.LoadSourceStream(&stream3, nullptr, &errors, "mem.src", false));
    EXPECT_EQ(Describe(errors), "2000@1[] ");
}

#endif
