// The project model and its file: the XML reader's refusals and defaults,
// a save and reload, the version list operations and the older INI form.
#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>
#include <string>

#include "PProject.h"
#include "TestPaths.h"
#include "TestFiles.h"
#include "TestText.h"

namespace {

using testfiles::ReadAll;

using testtext::Text;

// Writes the text in binary mode, so that \r\n and cut-off input reach the file unchanged. The
// stream is a temporary that closes at the end of its statement, so the file is complete before
// the path goes to Load. A name used again replaces the earlier file.
std::string Write(const std::string& name, const std::string& text)
{
    std::string path = testpaths::TempDir() + name;
    std::ofstream(path.c_str(), std::ios::binary) << text;
    return path;
}

// The body of one version element with every value the XML tests check. The two shortcut flags
// differ (1 and 0), so a reader that mixed them up would show.
const char* const kVersionBody =
    "<name value=\"Full\"/><type value=\"1\"/><compress value=\"1\"/>"
    "<keywords value=\"A|B\"/><commandLine value=\"-x\"/><verify value=\"7\"/>"
    "<setupFolder value=\"C:\\App\"/><setupStartMenu value=\"1\"/><setupDesktop value=\"0\"/>"
    "<pokName value=\"Widget\"/><pokControl value=\"1\"/>";

// Builds a whole project file around the two parts a test varies. The general element comes first
// after the root, which the cut cases rely on, and the default version is "Full" even when no such
// version is passed in.
std::string Project(const std::string& general, const std::string& versions)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<xml>" + general +
           "<application><name value=\"App\"/><version value=\"2.1\"/><author value=\"Me\"/>"
           "<copyright value=\"(c) Me\"/><includes><path value=\"C:\\lib\\a.src\"/></includes>"
           "</application><versions><default value=\"Full\"/>" + versions +
           "</versions></xml>\r\n";
}

const std::string kGeneral = "<general><version value=\"1.0.0.0\"/></general>";

}  // namespace

TEST(PProjectTest, ReadsEveryValueOfTheXmlForm)
{
    PProject project;
    ASSERT_TRUE(project.Load(Write("full.mvk", Project(kGeneral,
        std::string("<version>") + kVersionBody + "</version>")).c_str()));
    EXPECT_EQ(Text(project.name), "App");
    EXPECT_EQ(Text(project.version), "2.1");
    EXPECT_EQ(Text(project.copyright), "(c) Me");
    ASSERT_EQ(project.includes.GetCount(), 1);
    EXPECT_EQ(Text(project.includes.Get(0)), "C:\\lib\\a.src");
    // The title comes from the file name without its extension, not from the application name:
    // full.mvk gives "full" while the name is "App".
    EXPECT_EQ(Text(project.GetTitle()), "full");
    // The project folder already ends in a backslash, so "res\" is appended directly.
    EXPECT_EQ(Text(project.GetResFolder()), Text(project.GetFolder()) + "res\\");
    ASSERT_EQ(project.GetVersionCount(), 1);
    const PProjectVersion* v = project.GetVersion(0);
    EXPECT_EQ(Text(v->name), "Full");
    EXPECT_EQ(v->type, VERSION_MODULE);
    EXPECT_TRUE(v->compress);
    EXPECT_EQ(v->verify, 7u);
    EXPECT_EQ(Text(v->setupFolder), "C:\\App");
    EXPECT_TRUE(v->setupStartMenu);
    EXPECT_FALSE(v->setupDesktop);
    EXPECT_EQ(Text(v->pokName), "Widget");
    EXPECT_TRUE(v->pokControl);
    // Filling the fields from the file must not count as a change by the user.
    EXPECT_FALSE(project.IsModified());
}

TEST(PProjectTest, OpensOrRefusesByTheGeneralElement)
{
    struct Case {
        const char* what;
        std::string text;
        bool opens;
    };
    // The cuts are counted from a tag. "<general>" has 9 characters, so 12 keep "<general><ve" and
    // the format version is lost. "<application>" has 13, so 20 keep "<application><name v": the
    // general element is whole and the project opens, though the version list is never reached.
    const Case cases[] = {
        {"another format version", Project("<general><version value=\"1.0.0.1\"/></general>", ""), false},
        {"no general element", Project("", "<version><name value=\"V\"/></version>"), false},
        {"names in other letter case, elements in another order",
         "<?xml version=\"1.0\"?><xml><VERSIONS><Version><NAME value=\"V\"/></Version></VERSIONS>"
         "<GENERAL><VERSION value=\"1.0.0.0\"/></GENERAL></xml>", true},
        {"an empty file, which is no INI project either", "", false},
        {"cut before the format version", Project(kGeneral, "").substr(0, Project(kGeneral, "").find("<general>") + 12), false},
        {"cut after the general element: the rest reads as defaults",
         Project(kGeneral, "<version><name value=\"V").substr(0, Project(kGeneral, "").find("<application>") + 20), true},
    };
    for (const Case& c : cases) {
        // Each row gets a fresh project, so that nothing loaded by the row before can make IsOpen
        // true.
        PProject project;
        bool opened = project.Load(Write("case.mvk", c.text).c_str());
        EXPECT_EQ(opened, c.opens) << c.what;
        EXPECT_EQ(project.IsOpen(), c.opens) << c.what << ": a failed load leaves no project open";
    }
}

TEST(PProjectTest, MissingVersionValuesReadAsTheirDefaults)
{
    PProject project;
    ASSERT_TRUE(project.Load(Write("sparse.mvk", Project(kGeneral,
        "<version><name value=\"A\"/><type value=\"2\"/></version>"
        "<version><type value=\"x\"/></version>")).c_str()));
    // A version element without a name still counts, so the second one is kept with an empty name
    // instead of being dropped.
    ASSERT_EQ(project.GetVersionCount(), 2);
    EXPECT_EQ(project.GetVersion(0)->type, VERSION_MODULE) << "any type but 0 is a module";
    EXPECT_EQ(project.GetVersion(0)->verify, 0u) << "a missing verify is 0, not 31";
    EXPECT_FALSE(project.GetVersion(0)->setupStartMenu);
    EXPECT_EQ(Text(project.GetVersion(1)->name), "");
    EXPECT_EQ(project.GetVersion(1)->type, VERSION_EXECUTABLE) << "a non-numeric value is 0";
}

TEST(PProjectTest, SaveAndReloadKeepEverySetting)
{
    std::string path = Write("round.mvk", Project(kGeneral,
        std::string("<version>") + kVersionBody + "</version>"));
    PProject project;
    ASSERT_TRUE(project.Load(path.c_str()));
    project.AddResource("dialog\\main.dlg");
    project.GetResource(0)->keys = "A";
    project.GetResource(0)->notKeys = "B|C";
    // Sets the flag explicitly, so that the check after Save sees it go from true to false.
    project.SetModified(true);
    SStringArray documents;
    documents.Add("source\\main.src");
    // Save writes back to the path given to Load and stores the listed documents as path elements.
    ASSERT_TRUE(project.Save(&documents, 0));
    EXPECT_FALSE(project.IsModified());
    // The searched text stops at the closing quote, so it does not depend on how the writer ends
    // the element.
    EXPECT_NE(ReadAll(path).find("<path value=\"source\\main.src\""), std::string::npos);

    // A second object, so that the values checked come from the file and not from the memory of
    // the first.
    PProject again;
    ASSERT_TRUE(again.Load(path.c_str()));
    const PProjectVersion* v = again.GetVersion(0);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(Text(v->keywords), "A|B");
    EXPECT_EQ(Text(v->commandLine), "-x");
    EXPECT_EQ(v->verify, 7u);
    EXPECT_TRUE(v->pokControl);
    EXPECT_EQ(Text(again.defaultVersion), "Full");
    ASSERT_EQ(again.GetResourceCount(), 1);
    EXPECT_EQ(Text(again.GetResource(0)->notKeys), "B|C");
}

TEST(PProjectTest, AFailedSaveKeepsTheOldFileAndTheModifiedFlag)
{
    std::string path = Write("locked.mvk", Project(kGeneral, ""));
    PProject project;
    ASSERT_TRUE(project.Load(path.c_str()));
    // The bytes before the attempt; the failed save must leave exactly these behind.
    std::string before = ReadAll(path);
    project.name = "Changed";
    project.SetModified(true);
    // A project file held open without any sharing cannot be replaced.
    HANDLE hold = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(hold, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(project.Save());
    // The handle has to go before the file is read again, because it shares nothing and ReadAll
    // could not open the file while it is held.
    CloseHandle(hold);
    EXPECT_TRUE(project.IsModified());
    EXPECT_EQ(ReadAll(path), before);
}

TEST(PProjectTest, VersionListOperations)
{
    // No file is loaded here: the version list also works on a project that was never opened.
    PProject project;
    // An empty or unusable name is replaced by "Version", then by the first free number after it:
    // Version, Version1, Version2.
    EXPECT_EQ(Text(project.AddVersion("")), "Version");
    EXPECT_EQ(Text(project.AddVersion("")), "Version1");
    EXPECT_EQ(Text(project.AddVersion("9lives")), "Version2") << "not an identifier";
    EXPECT_EQ(Text(project.AddVersion("Demo")), "Demo");
    // Index 3 is Demo, since versions keep the order in which they were added. A version added
    // here starts with all checks on, whereas one read from a file without a verify value gets 0.
    EXPECT_EQ(project.GetVersion(3)->verify, unsigned(CHECK_VERIFYALL));
    EXPECT_TRUE(project.GetVersion(3)->setupDesktop);
    EXPECT_EQ(project.GetVersionType("Demo"), VERSION_EXECUTABLE);
    EXPECT_EQ(project.GetVersionType("demo"), -1) << "names compare with case";

    project.defaultVersion = "Version";
    // Removing the default version hands the default to Version1, which now stands first in the
    // list.
    project.RemoveVersion("Version");
    EXPECT_EQ(Text(project.defaultVersion), "Version1");
    // An unknown name removes nothing, so three of the four versions remain.
    project.RemoveVersion("nothing");
    EXPECT_EQ(project.GetVersionCount(), 3);
    project.RemoveVersion("Version1");
    project.RemoveVersion("Version2");
    // Demo is the last version left; once it is removed there is nothing to take over and the
    // default becomes empty.
    project.defaultVersion = "Demo";
    project.RemoveVersion("Demo");
    EXPECT_EQ(Text(project.defaultVersion), "");

    // The result is the index of the new resource, or -1 when the name is already listed.
    EXPECT_EQ(project.AddResource("text\\a.txt"), 0);
    EXPECT_EQ(project.AddResource("text\\a.txt"), -1);
}

TEST(PProjectTest, KeywordsOfOneVersionAndOfAll)
{
    PProject project;
    project.AddVersion("One");
    project.AddVersion("Two");
    project.GetVersion(0)->keywords = "A|B";
    project.GetVersion(1)->keywords = "B|C";
    SStringArray own;
    EXPECT_EQ(project.GetVersionKeywords("One", &own), 2);
    ASSERT_EQ(own.GetCount(), 2);
    EXPECT_EQ(Text(own.Get(1)), "B");
    SStringArray all;
    // The result is 2 although the list holds three: One's own keywords A and B come first, and C
    // from the other version follows at index 2. B belongs to both versions but is listed once.
    EXPECT_EQ(project.GetAllKeywords("One", &all), 2);
    ASSERT_EQ(all.GetCount(), 3);
    EXPECT_EQ(Text(all.Get(2)), "C");
    SStringArray none;
    EXPECT_EQ(project.GetVersionKeywords("Three", &none), 0);
}

TEST(PProjectTest, ReadsTheOlderIniForm)
{
    // Numbered keys list the names, and each name leads to a section of its own. The section for
    // "Has blank" exists, so it is the name itself that gets that version skipped, and Lib moves
    // up to index 1.
    std::string ini =
        "[main]\r\nversion=1.0.0.0\r\n"
        "[application]\r\nname=Old\r\nincludes=a.src|b.src\r\n"
        "[version]\r\ndefault=Main\r\ncount=3\r\n0=Main\r\n1=Has blank\r\n2=Lib\r\n"
        "[version:Main]\r\nname=Main\r\ntype=0\r\ncompress=yes\r\nverify=5\r\nsetupDesktop=1\r\n"
        "[version:Has blank]\r\nname=Has blank\r\n"
        "[version:Lib]\r\nname=Lib\r\ntype=3\r\ncompress=1\r\npokName=Lib\r\n"
        "[resource]\r\ncount=1\r\n0=text\\a.txt\r\n"
        "[resource:text\\a.txt]\r\nname=text\\a.txt\r\nkeys=X\r\nnkeys=Y\r\n";
    PProject project;
    // Both forms use the same extension, so Load has to tell them apart by their content.
    ASSERT_TRUE(project.Load(Write("old.mvk", ini).c_str()));
    EXPECT_EQ(Text(project.name), "Old");
    EXPECT_EQ(project.includes.GetCount(), 2);
    ASSERT_EQ(project.GetVersionCount(), 2) << "the name with a blank is skipped";
    EXPECT_FALSE(project.GetVersion(0)->compress) << "only the text 1 is true";
    EXPECT_EQ(project.GetVersion(0)->verify, 5u);
    EXPECT_TRUE(project.GetVersion(0)->setupDesktop);
    EXPECT_EQ(project.GetVersion(1)->type, VERSION_MODULE);
    EXPECT_TRUE(project.GetVersion(1)->compress);
    EXPECT_FALSE(project.GetVersion(1)->pokControl);
    ASSERT_EQ(project.GetResourceCount(), 1);
    EXPECT_EQ(Text(project.GetResource(0)->notKeys), "Y");

    // The INI form is held to its format version as well: 2.0 is refused.
    PProject wrong;
    EXPECT_FALSE(wrong.Load(Write("old2.mvk", "[main]\r\nversion=2.0\r\n").c_str()));
}
