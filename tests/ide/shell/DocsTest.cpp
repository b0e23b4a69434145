// The documentation folder: the class and member pages against golden files,
// the writer replacing a folder and refusing page names that differ only in
// case (the old folder kept), and the folder the build wrote beside the IDE
// holding a page for every class the IDE's parser knows.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <string>

#include "CompiledSource.h"
#include "PApp.h"
#include "PBug.h"
#include "PDocsWriter.h"
#include "PHelpPages.h"
#include "PObjectDefinition.h"
#include "PSource.h"
#include "SDisk.h"
#include "SFileMem.h"
#include "SStringArray.h"
#include "TestFiles.h"
#include "TestPaths.h"
#include "TestText.h"

namespace {

using testfiles::ReadAll;
using testfiles::WriteAll;

using testtext::Text;

const char* const kShapes =
    "object Application\r\n{\r\nInteger n\r\n}\r\n\r\n"
    "object Shape\r\n{\r\nconstant BIG 2\r\nconstant NAME \"a<b\"\r\nInteger size\r\n}\r\n\r\n"
    "function Shape.Clear()\r\n{\r\n}\r\n\r\n"
    "function String Shape.Label(String unit = \"cm\", Integer mode = BIG)\r\n{\r\nreturn unit\r\n}\r\n\r\n"
    "event Shape.OnResize(Integer size)\r\n{\r\n}\r\n\r\n"
    "object Square from Shape\r\n{\r\nInteger side\r\n}\r\n\r\n"
    "function Integer Square.Area()\r\n{\r\nreturn side * side\r\n}\r\n";

bool Load(PApp* app, const char* program, std::string* errors)
{
    return compiledsource::Compile(app, program, errors);
}

HINSTANCE IdeResources()
{
    static HMODULE module = nullptr;
    if (!module)
        module = LoadLibraryExA(testpaths::IdeProgram().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    return module;
}

std::string BuiltDocs()
{
    const char* path = std::getenv("MIVOKA_DOCS");
    return path ? std::string(path) + "\\" : "";
}

}  // namespace

// A page that differs from its golden file is written beside the test's
// scratch files, for a look and, when the change is meant, a copy.
TEST(DocsPagesTest, ClassAndMemberPagesMatchTheirGoldenFiles)
{
    PApp app;
    std::string errors;
    ASSERT_TRUE(Load(&app, kShapes, &errors)) << errors;
    PObjectDefinition* shape = app.FindDefinitionByName("Shape");
    PObjectDefinition* square = app.FindDefinitionByName("Square");
    ASSERT_NE(shape, nullptr);
    ASSERT_NE(square, nullptr);
    int label = shape->FindFunction("Label");
    ASSERT_GE(label, 0);
    struct Case {
        const char* golden;
        std::string page;
    };
    const Case cases[] = {
        {"Shape.htm", Text(HelpClassPage(shape))},
        {"Square.htm", Text(HelpClassPage(square))},
        {"Shape-Label.htm", Text(HelpDocsMemberPage(shape, label))},
    };
    for (const Case& c : cases) {
        std::string want = ReadAll(testpaths::DataDir() + "golden\\" + c.golden);
        EXPECT_FALSE(want.empty()) << c.golden;
        if (c.page != want)
            WriteAll(testpaths::TempDir() + "got-" + c.golden, c.page);
        EXPECT_EQ(c.page, want) << c.golden;
    }
    EXPECT_EQ(Text(HelpMemberPageName(square, square->FindFunction("Area"))), "Square-Area.htm");
    EXPECT_EQ(Text(HelpClassPageName(shape)), "Shape.htm");
}

TEST(DocsWriterTest, TheFolderIsReplacedWholeAndCaseClashesKeepTheOldOne)
{
    ASSERT_NE(IdeResources(), nullptr) << testpaths::IdeProgram();
    PApp app;
    std::string errors;
    Load(&app, "", &errors);
    ASSERT_NE(app.FindDefinitionByName("StringArray"), nullptr);
    SDisk disk;
    std::string folder = testpaths::TempDir() + "WrittenDocs\\";
    disk.DeleteFolder(folder.c_str(), true);
    ASSERT_TRUE(disk.CreateFolder(folder.c_str(), true));
    ASSERT_TRUE(WriteAll(folder + "stale.htm", "old"));

    PDocsWriter writer(IdeResources());
    SString error;
    ASSERT_TRUE(writer.Write(&app, folder.c_str(), &error)) << Text(error);
    EXPECT_FALSE(disk.IsFile((folder + "stale.htm").c_str())) << "the folder holds only what was written";
    const char* const files[] = {"index.htm", "StringArray.htm", "StringArray-Insert.htm", "help.css",
                                 "help.js", "icon.gif", "icon2.gif", "icon3.gif", "icon4.gif", "icon5.gif"};
    for (const char* file : files)
        EXPECT_GT(ReadAll(folder + file).size(), 20u) << file;
    SFileMem css;
    ASSERT_TRUE(css.LoadResource("BINARY", 130, IdeResources()));
    std::string sheet = ReadAll(folder + "help.css");
    EXPECT_EQ(sheet.substr(0, css.GetSize()), std::string(css.GetData(), css.GetSize()))
        << "the index's style sheet comes first";
    for (const char* rule : {"functionPage", "classPage", "div.navigator", "div.indent", "div.code", "div.cleaner"})
        EXPECT_NE(sheet.find(rule), std::string::npos) << rule;
    EXPECT_EQ(ReadAll(folder + "icon3.gif").substr(0, 6), "GIF89a");

    // A member whose page name differs from another's only in case: the run
    // fails naming both, the folder written before stays, nothing is left
    // half-made beside it.
    PObjectDefinition* strings = app.FindDefinitionByName("StringArray");
    SStringArray names;
    names.Add("insert");
    SArray<ClassTypeCode> types;
    types.Add(TYPE_VOID);
    ASSERT_TRUE(strings->AddUserFunction(ROW_FUNCTION, 900, names, types, nullptr, nullptr, false));
    SStringArray pages;
    EXPECT_FALSE(PDocsWriter::ListPages(&app, &pages, &error));
    EXPECT_FALSE(writer.Write(&app, folder.c_str(), &error));
    EXPECT_EQ(Text(error), "Two help pages differ only in case: StringArray-Insert.htm and StringArray-insert.htm");
    EXPECT_NE(ReadAll(folder + "StringArray-Insert.htm").find("<h1>Insert&nbsp;"), std::string::npos);
    EXPECT_FALSE(disk.IsFolder((testpaths::TempDir() + "WrittenDocs.new").c_str()));
    disk.DeleteFolder(folder.c_str(), true);
}

// The folder the build wrote: a page for every class the index lists and
// for each of their members, read through the IDE's own class set.
TEST(DocsFolderTest, EveryClassTheParserKnowsHasItsPageBesideTheIde)
{
    std::string docs = BuiltDocs();
    ASSERT_FALSE(docs.empty()) << "MIVOKA_DOCS names the built folder";
    PApp app;
    std::string errors;
    Load(&app, "", &errors);
    SStringArray pages;
    SString error;
    ASSERT_TRUE(PDocsWriter::ListPages(&app, &pages, &error)) << Text(error);
    ASSERT_GT(pages.GetCount(), 1000);
    SDisk disk;
    int missing = 0;
    for (int i = 0; i < pages.GetCount(); ++i) {
        if (!disk.IsFile((docs + Text(pages.Get(i))).c_str()) && missing++ < 10)
            ADD_FAILURE() << "no page " << Text(pages.Get(i));
    }
    EXPECT_EQ(missing, 0);
    for (const char* name : {"StringArray.htm", "StringArray-Insert.htm", "Dx.htm", "Dialog-MessageBox.htm"})
        EXPECT_TRUE(disk.IsFile((docs + name).c_str())) << name;
}
