// The source loader on project folders: a whole fixture project, and one
// broken source file per error that loading raises.
#include <gtest/gtest.h>

#include <string>

#include "PSource.h"
#include "SourceTestHelpers.h"
#include "TestPaths.h"

#if MIVOKA_DIAGNOSTIC

#include "SPath.h"

using namespace sourcetest;

namespace {

// The relative part is joined as it stands, with backslashes, so DataDir() has to end with a
// separator and callers pass no leading one.
std::string Fixture(const std::string& relative)
{
    return testpaths::DataDir() + "fixtures\\" + relative;
}

// Returns the value of the first identifier with this name. The marker "<absent>" keeps an unknown
// name apart from one stored with an empty value.
std::string ValueOf(const PSource& source, const char* name)
{
    for (int i = 0; i < source.GetIdentifierCount(); ++i)
    {
        if (source.GetIdentifierName(i) == name)
            return source.GetIdentifierValue(i).GetBuffer();
    }
    return "<absent>";
}

// Writes the parameters as "type name=value", joined by a comma and a blank. It shows the
// default's value and not its source text, so a default written as "x%2Cy" reads s=x,y here and
// that comma is no separator.
std::string Params(const PSource::_PFunction& function)
{
    std::string text;
    for (int i = 0; i < function.GetParamCount(); ++i)
    {
        if (i > 0)
            text += ", ";
        text += function.GetParamType(i).GetBuffer();
        text += ' ';
        text += function.GetParamName(i).GetBuffer();
        if (function.HasDefault(i))
        {
            text += '=';
            text += function.GetDefaultValue(i).GetBuffer();
        }
    }
    return text;
}

// Joins the stored lines with a bar, so one string comparison checks their number, order and text.
// A function without lines gives an empty string.
std::string Lines(const PSource::_PFunction& function)
{
    std::string text;
    for (int i = 0; i < function.GetLineCount(); ++i)
    {
        if (i > 0)
            text += '|';
        text += function.GetLine(i).GetBuffer();
    }
    return text;
}

}  // namespace

// Loads the project together with one include file and follows the result from identifiers to
// blocks to declarations. DEBUG is not set here, which decides the body expected of Constructor
// below.
TEST(PSourceProject, LoadsIdentifiersBlocksAndDeclarations)
{
    PSource source;
    SStringArray includes;
    includes.Insert(Fixture("include\\common.src").c_str(), -1, 1);
    ErrorList errors;
    ASSERT_TRUE(source.LoadSources(Fixture("project\\demo.mvk").c_str(), &includes, &errors))
        << Describe(errors);
    EXPECT_EQ(errors.GetCount(), 0) << Describe(errors);

    EXPECT_EQ(source.GetIdentifierCount(), 6);
    EXPECT_EQ(ValueOf(source, "ID_OK"), "1");
    EXPECT_EQ(ValueOf(source, "ID_TITLE"), "\"Hello world\"");
    EXPECT_EQ(ValueOf(source, "id_small"), "2");
    EXPECT_EQ(ValueOf(source, "ID_HEX"), "0x10");
    // Two slashes inside quotes start no comment, and %2C stays encoded in an identifier's value,
    // unlike in the default value of a parameter further down.
    EXPECT_EQ(ValueOf(source, "ID_TEXT"), "\"a//b%2Cc\"");
    EXPECT_EQ(ValueOf(source, "ID_MORE"), "-2.5");
    // Both names break the rule that AddIdentifier applies: ID_BAD_ ends with an underscore and
    // NAME_X does not start with ID_.
    EXPECT_EQ(ValueOf(source, "ID_BAD_"), "<absent>");
    EXPECT_EQ(ValueOf(source, "NAME_X"), "<absent>");

    // One block per declaration of the three files: the include comes first.
    EXPECT_EQ(source.GetItemCount(), 8);
    EXPECT_STREQ(source.GetItem(0)->Header.GetBuffer(), "object Common");
    ASSERT_EQ(source.GetObjectCount(), 3);
    ASSERT_NE(source.FindObject("Common"), nullptr);

    const PSource::_PObject* app = source.FindObject("Application");
    ASSERT_NE(app, nullptr);
    // The expected path goes through SPath as well, so both sides have the same form. It is copied
    // into a std::string because the temporary objects, and the buffer with them, are gone after
    // this statement.
    const std::string mainFile = SPath(Fixture("project\\res\\source\\main.src").c_str()).Get().GetBuffer();
    EXPECT_STREQ(app->GetFileName().GetBuffer(), mainFile.c_str());
    EXPECT_EQ(app->GetStartLine(), 2);
    ASSERT_EQ(app->GetMemberLineCount(), 2);
    EXPECT_STREQ(app->GetMemberLine(0).GetBuffer(), "Integer count");
    EXPECT_STREQ(app->GetMemberLine(1).GetBuffer(), "constant  LIMIT = 10");
    // Member lines carry no instruction, so the upper half is zero and the position equals the
    // line in the file.
    EXPECT_EQ(app->GetLinePosition(1), 5u);

    ASSERT_EQ(app->GetFunctionCount(), 4);
    const PSource::_PFunction* constructor = app->FindFunction("Constructor");
    ASSERT_NE(constructor, nullptr);
    // Only the release line is left of the two regions. Its position is still 14, because lines
    // are numbered as in the file and not by what remains after the directives.
    EXPECT_EQ(Lines(*constructor), "count=count+1|Trace(\"release\")");
    EXPECT_EQ(constructor->GetLinePosition(1), 14u);
    EXPECT_EQ(constructor->GetStartLine(), 8);

    const PSource::_PFunction* add = app->FindFunction("Add");
    ASSERT_NE(add, nullptr);
    EXPECT_TRUE(add->IsHidden());
    EXPECT_STREQ(add->GetReturnType().GetBuffer(), "Integer");
    EXPECT_EQ(Params(*add), "Integer a, Integer b=16, String s=x,y");
    // The source text keeps %2C while the value compared above has a real comma: "x%2Cy" turns
    // into x,y.
    EXPECT_STREQ(add->GetDefaultSource(2).GetBuffer(), "\"x%2Cy\"");
    EXPECT_EQ(Lines(*add), "return a+b");

    const PSource::_PFunction* done = app->FindFunction("OnDone");
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(done->GetKind(), 2);
    EXPECT_EQ(done->GetLineCount(), 0);
    const PSource::_PFunction* click = app->FindFunction("Button.OnClick");
    ASSERT_NE(click, nullptr);
    EXPECT_EQ(click->GetKind(), 3);
    EXPECT_EQ(Params(*click), "Button b");
    // A comment on a line of its own stays in the body, with its slashes replaced by @.
    EXPECT_EQ(Lines(*click), "@ pressed|count=0");

    // A function declared above its object, in another file, still belongs to it.
    const PSource::_PObject* window = source.FindObject("Window");
    ASSERT_NE(window, nullptr);
    EXPECT_STREQ(window->GetBaseName().GetBuffer(), "Dialog");
    ASSERT_EQ(window->GetFunctionCount(), 1);
    // The first two defaults keep a name behind an ampersand instead of a number, so loading does
    // not replace them by a value. The third is a plain value.
    EXPECT_EQ(Params(*window->GetFunction(0)), "Integer mode=&MODE, Integer d=&Window.MAX, Integer f=1");
}

// The same project as above gives the debug line once the symbol is set. The symbol has to be
// added before LoadSources, since it decides which lines enter the blocks. No include list is
// passed, so Common does not exist.
TEST(PSourceProject, SymbolsChooseTheRegionsOfAProject)
{
    PSource source;
    source.AddSymbol("DEBUG");
    ErrorList errors;
    ASSERT_TRUE(source.LoadSources(Fixture("project\\demo.mvk").c_str(), nullptr, &errors));
    const PSource::_PFunction* constructor =
        source.FindObject("Application")->FindFunction("Constructor");
    ASSERT_NE(constructor, nullptr);
    EXPECT_EQ(Lines(*constructor), "count=count+1|Trace(\"debug\")");
    EXPECT_EQ(source.FindObject("Common"), nullptr);
}

// A load that finds no files must fail before it touches what the source already holds. The first
// load gives two objects, and both have to be there after the second one fails.
TEST(PSourceProject, ProjectWithoutSourcesGivesOnlyNoFiles)
{
    PSource source;
    ErrorList errors;
    ASSERT_TRUE(source.LoadSources(Fixture("project\\demo.mvk").c_str(), nullptr, &errors));
    ASSERT_EQ(source.GetObjectCount(), 2);

    EXPECT_FALSE(source.LoadSources(Fixture("empty_project\\empty.mvk").c_str(), nullptr, &errors));
    ASSERT_EQ(errors.GetCount(), 1);
    EXPECT_EQ(errors.Get(0)->Kind, PBug::KIND_FILE);
    EXPECT_EQ(errors.Get(0)->Code, 1000);
    // The error concerns the project as a whole, so the record names no file.
    EXPECT_EQ(errors.Get(0)->File.Get().GetLength(), 0);
    EXPECT_STREQ(errors.Get(0)->GetMessageText().GetBuffer(), "No files");
    EXPECT_EQ(source.GetObjectCount(), 2) << "the previous load stays";
}

// LoadSources still answers true here although it has recorded an error, so a caller who needs to
// know about a lost include has to look at the list. The two objects are those of the project
// itself.
TEST(PSourceProject, MissingIncludeIsRecordedAndLoadingGoesOn)
{
    PSource source;
    SStringArray includes;
    const std::string missing = Fixture("include\\missing.src");
    includes.Insert(missing.c_str(), -1, 1);
    ErrorList errors;
    EXPECT_TRUE(source.LoadSources(Fixture("project\\demo.mvk").c_str(), &includes, &errors));
    ASSERT_EQ(errors.GetCount(), 1);
    EXPECT_EQ(errors.Get(0)->Code, 1001);
    EXPECT_STREQ(errors.Get(0)->File.Get().GetBuffer(), SPath(missing.c_str()).Get().GetBuffer());
    EXPECT_STREQ(errors.Get(0)->GetMessageText().GetBuffer(), "File not found");
    EXPECT_EQ(source.GetObjectCount(), 2);
}

TEST(PSourceProject, EachBrokenSourceGivesItsRecord)
{
    // Each row gives the first record expected for one file. Names are compared as raw text: a
    // blank around a symbol belongs to the name and makes it invalid, as in "DEBUG " and " DEBUG".
    // In the binary row the escape \xFE ends before the g, which is no hex digit.
    const struct
    {
        const char* file;
        int code;
        int line;
        const char* name;
        const char* text;
    } cases[] = {
        {"unknown_block.src", 2005, 4, "x", "The [x] block is unknown"},
        {"binary.src", 2005, 1, "\x01\x02\xFF\xFEgarbage\x7F",
         "The [\x01\x02\xFF\xFEgarbage\x7F] block is unknown"},
        {"second_brace.src", 2006, 3, "object", "The [object] block is already opened"},
        {"close_before_open.src", 2007, 2, "function", "The [function] block is not opened"},
        {"brace_comment.src", 2007, 3, "object", "The [object] block is not opened"},
        {"else_alone.src", 2008, 4, "_else", "[_else] needs <_ifdef> or <_ifndef> keyword"},
        {"second_else.src", 2008, 3, "_else", "[_else] needs <_ifdef> or <_ifndef> keyword"},
        {"end_alone.src", 2008, 1, "_end", "[_end] needs <_ifdef> or <_ifndef> keyword"},
        {"end_missing.src", 2009, 3, "", "The <_end> keyword is missing"},
        {"symbol_comment.src", 2010, 1, "DEBUG ", "The [DEBUG ] expression is not valid"},
        {"symbol_blanks.src", 2010, 1, " DEBUG", "The [ DEBUG] expression is not valid"},
        {"block_unclosed.src", 2000, 1, "", "Syntax Error"},
        {"lf_only.src", 2000, 1, "", "Syntax Error"},
        {"header_bad.src", 2000, 4, "", "Syntax Error"},
        {"event_hidden.src", 2000, 4, "", "Syntax Error"},
        {"function_alone.src", 2000, 4, "", "Syntax Error"},
        {"object_keyword.src", 2040, 1, "while", "[while] is not a valid object name"},
        {"object_twice.src", 2040, 4, "Main", "[Main] is not a valid object name"},
        {"base_application.src", 2040, 1, "Application",
         "[Application] is not a valid object name"},
        {"owner_unknown.src", 2040, 1, "Other", "[Other] is not a valid object name"},
        {"message_keyword.src", 2040, 4, "if", "[if] is not a valid object name"},
        {"function_twice.src", 2081, 7, "Run", "[Run] is already used by another function"},
        {"param_twice.src", 2100, 4, "a", "[a] is already used in the parameter list"},
    };
    for (const auto& c : cases)
    {
        const std::string path = Fixture(std::string("broken\\") + c.file);
        // Source and list are new for each row, so a block or record of one file cannot reach the
        // next.
        PSource source;
        ErrorList errors;
        source.LoadSourceFile(path.c_str(), &errors);
        // The declarations are built whatever the load answered, because the errors come from two
        // stages: a second brace (2006) is found while reading, a repeated function (2081) or
        // parameter (2100) only while building.
        source.BuildDeclarations(&errors, false);
        // One mistake may lead to further records, so only a minimum is asked for and the first is
        // compared. The assertion also protects Get(0) from an empty list.
        ASSERT_GE(errors.GetCount(), 1) << "file: " << c.file;
        const PBug* bug = errors.Get(0);
        EXPECT_EQ(bug->Code, c.code) << "file: " << c.file << " " << Describe(errors);
        EXPECT_EQ(bug->Kind, PBug::KIND_COMPILE) << "file: " << c.file;
        EXPECT_EQ(bug->Line, c.line) << "file: " << c.file;
        EXPECT_EQ(bug->Instruction, 0) << "file: " << c.file;
        EXPECT_STREQ(bug->Name.GetBuffer(), c.name) << "file: " << c.file;
        EXPECT_STREQ(bug->File.Get().GetBuffer(), SPath(path.c_str()).Get().GetBuffer())
            << "file: " << c.file;
        EXPECT_STREQ(bug->GetMessageText().GetBuffer(), c.text) << "file: " << c.file;
    }
}

// A file without content succeeds in both stages and yields no blocks. This differs from a project
// without sources, which is error 1000.
TEST(PSourceProject, EmptySourceFileIsNoError)
{
    PSource source;
    ErrorList errors;
    EXPECT_TRUE(source.LoadSourceFile(Fixture("broken\\empty.src").c_str(), &errors));
    EXPECT_TRUE(source.BuildDeclarations(&errors, false));
    EXPECT_EQ(errors.GetCount(), 0) << Describe(errors);
    EXPECT_EQ(source.GetItemCount(), 0);
}

#endif

#if MIVOKA_DIAGNOSTIC

#include <windows.h>

TEST(PSourceProject, IdentifierFilesOfAnyBytesGiveOnlyAcceptableNames)
{
    const std::string folder = testpaths::TempDir() + "hostile_ids\\";
    CreateDirectoryA(folder.c_str(), nullptr);
    // The line with the NUL bytes is built with its length, 12: two NULs, eight characters and the
    // line end. Without the length the string would stop at the first NUL and be empty. The last
    // line has no line end on purpose, to see that its identifier is still taken.
    const std::string text = std::string("ID_GOOD 1\r\n") +
        std::string("ID_QUOTE \"never closed\r\n") +
        std::string("\0\0ID_NUL 2\r\n", 12) +
        "ID_LONG " + std::string(100000, '9') + "\r\n" +
        "\xFF\xFE ID_X\r\n" +
        "ID_LF 3\nID_AFTER_LF 4\r\n" +
        "ID_TAB\t\"a b\"\t// c\r\n" +
        "ID_LAST 5";
    SFileMem file;
    // The size is passed along because the data contains NUL bytes.
    file.SetData(text.data(), static_cast<int>(text.size()));
    ASSERT_TRUE(file.SavePath((folder + "hostile.id").c_str()));

    PSource source;
    // The loader gets the folder and finds the identifier file in it by itself.
    source.LoadIdentifiers(folder.c_str());
    EXPECT_EQ(ValueOf(source, "ID_GOOD"), "1");
    // A quote that is not closed on its line drops that identifier only; the lines after it are
    // still read.
    EXPECT_EQ(ValueOf(source, "ID_QUOTE"), "<absent>");
    EXPECT_EQ(ValueOf(source, "ID_LONG"), std::string(100000, '9'));
    // The disk reader drops a lone LF: the two names run into one line.
    EXPECT_EQ(ValueOf(source, "ID_LF"), "<absent>");
    // A tab separates name and value as a blank does, the blank inside the quotes stays, and the
    // comment behind the value is cut off.
    EXPECT_EQ(ValueOf(source, "ID_TAB"), "\"a b\"");
    EXPECT_EQ(ValueOf(source, "ID_LAST"), "5");
    for (int i = 0; i < source.GetIdentifierCount(); ++i)
    {
        const SString name = source.GetIdentifierName(i);
        // Looks at the names that nobody asked for by name. A name that began with a NUL byte
        // would read as an empty string here and fail the comparison.
        EXPECT_STREQ(name.Left(3).GetBuffer(), "ID_") << "name " << name.GetBuffer();
    }
}

#endif
