// The command panel's exports on disk: the class reference with the support
// files the IDE carries as resources, the exports' refusals when the
// references folder cannot take them, and the application page that
// check_application_page.py reads back with Python's HTML parser.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "SDisk.h"
#include "TestPaths.h"
#include "VisualEditor.h"
#include "VisualText.h"

using namespace visualtest;

namespace {

const char* const kSupportNames[] = {"help.css", "help.js", "icon.gif", "icon2.gif"};

std::string ResourceSource(const char* file)
{
    return testpaths::DataDir() + "..\\..\\..\\ide\\visual\\resources\\" + file;
}

// Every value of attr="..." in the page, once each.
std::vector<std::string> AttributeValues(const std::string& page, const std::string& attr)
{
    std::vector<std::string> values;
    const std::string key = attr + "=\"";
    for (size_t at = page.find(key); at != std::string::npos; at = page.find(key, at + 1)) {
        const size_t start = at + key.size();
        const size_t end = page.find('"', start);
        if (end == std::string::npos)
            break;
        const std::string value = page.substr(start, end - start);
        if (std::find(values.begin(), values.end(), value) == values.end())
            values.push_back(value);
    }
    return values;
}

}  // namespace

TEST(VisualExport, ReferencesCarryTheIdesSupportFiles)
{
    Editor e;
    PVisualDlg* dlg = e.visual.CreateClass();
    e.visual.CreateConstant(dlg, "3", "LIMIT", false);
    ASSERT_TRUE(e.Function(dlg, "Integer", {{"String", "text"}}));
    const std::string folder = MakeResFolder("export-support");
    ASSERT_TRUE(e.visual.ExportReferences(folder.c_str()));
    const std::string references = folder + "references\\";

    // Byte for byte the files the IDE's resources are made from.
    const char* const sources[] = {"130.css", "131.js", "132.gif", "133.gif"};
    for (int i = 0; i < 4; ++i) {
        const std::string written = ReadFile(references + kSupportNames[i]);
        EXPECT_FALSE(written.empty()) << kSupportNames[i];
        EXPECT_EQ(written, ReadFile(ResourceSource(sources[i]))) << kSupportNames[i];
    }
    // The member marks the page links come from the IDE's pictures.
    const char* const marks[] = {"icon3.gif", "icon4.gif", "icon5.gif"};
    for (int i = 0; i < 3; ++i) {
        const std::string written = ReadFile(references + marks[i]);
        EXPECT_FALSE(written.empty()) << marks[i];
        EXPECT_EQ(written, ReadFile(testpaths::DataDir() + "..\\..\\..\\ide\\shell\\pictures\\" +
                                    std::to_string(134 + i) + ".gif"))
            << marks[i];
    }
    // The pictures are what the style sheet draws them as: 32 by 16.
    for (const char* picture : {"icon.gif", "icon2.gif", "icon3.gif", "icon4.gif", "icon5.gif"}) {
        const std::string gif = ReadFile(references + picture);
        ASSERT_GE(gif.size(), 10u);
        EXPECT_EQ(gif.substr(0, 6), "GIF89a") << picture;
        EXPECT_EQ(std::string(gif, 6, 4), std::string("\x20\x00\x10\x00", 4)) << picture;
    }

    // Whatever the page asks of its style sheet and script is there: every
    // class it uses, the toggle it calls with the ids it gives, both pictures.
    const std::string page = ReadFile(references + "index.htm");
    const std::string css = ReadFile(references + "help.css");
    const std::string js = ReadFile(references + "help.js");
    const std::vector<std::string> classes = AttributeValues(page, "class");
    EXPECT_GE(classes.size(), 6u) << page;
    for (const std::string& name : classes)
        EXPECT_NE(css.find("." + name + " "), std::string::npos) << name;
    EXPECT_NE(css.find("div.details { display: none;"), std::string::npos);
    EXPECT_NE(page.find("onclick=\"toggleDetails("), std::string::npos) << page;
    EXPECT_NE(js.find("function toggleDetails(n)"), std::string::npos);
    for (const char* piece : {"\"details_\" + n", "\"img_\" + n", "\"icon.gif\"", "\"icon2.gif\""})
        EXPECT_NE(js.find(piece), std::string::npos) << piece;
    EXPECT_NE(page.find("id=\"details_"), std::string::npos);
    EXPECT_NE(page.find("id=\"img_"), std::string::npos);

    // A second run overwrites what an older one left.
    ASSERT_TRUE(WriteFile(references + "help.css", "stale"));
    ASSERT_TRUE(e.visual.ExportReferences(folder.c_str()));
    EXPECT_EQ(ReadFile(references + "help.css"), css);
    EXPECT_EQ(e.host.opened.GetCount(), 2);
}

// A references folder that takes no file: the failure is shown, nothing is
// opened, and what was there is left as it was.
TEST(VisualExport, AReferencesFolderThatTakesNothingIsReportedAndNothingOpens)
{
    struct Case
    {
        const char* what;
        const char* locked;  // a file made read-only after a first export
        const char* message;
    };
    const Case cases[] = {
        {"references is a file", nullptr, "could not be created"},
        {"the style sheet is read-only", "help.css", "could not be written"},
        {"a picture is read-only", "icon2.gif", "could not be written"},
        {"the page is read-only", "index.htm", "could not be written"},
    };
    SDisk disk;
    for (const Case& c : cases) {
        Editor e;
        e.visual.CreateClass();
        const std::string folder = MakeResFolder("export-refused");
        const std::string references = folder + "references\\";
        if (c.locked) {
            ASSERT_TRUE(e.visual.ExportReferences(folder.c_str())) << c.what;
            ASSERT_TRUE(disk.SetAttribute((references + c.locked).c_str(), SDisk::ATTRIBUTE_READONLY));
        } else {
            ASSERT_TRUE(WriteFile(folder + "references", "not a folder"));
        }
        const std::string before = c.locked ? ReadFile(references + c.locked) : "";
        const int opened = e.host.opened.GetCount();
        e.visual.CreateClass();
        EXPECT_FALSE(e.visual.ExportReferences(folder.c_str())) << c.what;
        EXPECT_EQ(e.host.opened.GetCount(), opened) << c.what;
        EXPECT_NE(e.LastMessage().find(c.message), std::string::npos) << c.what << ": " << e.LastMessage();
        if (c.locked) {
            EXPECT_EQ(ReadFile(references + c.locked), before) << c.what;
            disk.SetAttribute((references + c.locked).c_str(), 0);
        } else {
            EXPECT_EQ(ReadFile(folder + "references"), "not a folder");
        }
    }
}

// The page for the Python reader: application.htm as the panel writes it
// and, beside it, the plain text of the same classes with the page's
// separator between them (three line breaks).
TEST(VisualExport, ApplicationPageBesideItsPlainText)
{
    std::string source = Fixture("twoclasses.src");
    const size_t second = source.find("\r\nobject Second");
    ASSERT_NE(second, std::string::npos);
    source.insert(second,
                  "function Integer Main.Run(Integer pCount, String pName)\r\n{\r\n"
                  "\tInteger total new\r\n\t// User\r\n"
                  "\t//=a comment with <angle> & ampersand\r\n\ttotal=0\r\n"
                  "\tif pCount<2\r\n\t\ttotal=pCount*2\r\n\t//-else\r\n\t\t//+total=1\r\n\tend\r\n"
                  "\twhile total>0\r\n\t\ttotal--\r\n\t\tif total=3\r\n\t\t\tbreak\r\n\t\tend\r\n"
                  "\tend\r\n\t//=\r\n\tpName=\"a&b  <c>\"\r\n\treturn total\r\n}\r\n");
    LoadedModel model("app-page-model", source);
    ASSERT_TRUE(model.loaded);
    PVisual& visual = model.Visual();
    ASSERT_EQ(visual.GetClassCount(), 2);
    ASSERT_NE(model.Routine("Run"), nullptr);

    const std::string folder = MakeResFolder("app-page");
    ASSERT_TRUE(visual.ExportApplicationPage(folder.c_str()));
    std::string plain;
    for (int i = 0; i < visual.GetClassCount(); ++i) {
        if (i > 0)
            plain += "\r\n\r\n\r\n";
        plain += Text(visual.GetClass(i)->GetText(VTM_PLAIN, false));
    }
    ASSERT_TRUE(WriteFile(folder + "application.txt", plain));
    // The page's reader has something to tell apart: markup-like text, a
    // left-out disabled line, nested blocks.
    EXPECT_NE(plain.find("a comment with <angle> & ampersand"), std::string::npos) << plain;
    EXPECT_NE(plain.find("a&b  <c>"), std::string::npos) << plain;
    EXPECT_EQ(plain.find("total = 1"), std::string::npos) << plain;
    EXPECT_NE(plain.find("\t\t\tbreak"), std::string::npos) << plain;
}
