// F1 and Help in the main window under Wine, whose browser control has no
// page engine: with the documentation the build wrote beside the IDE, F1
// pressed in the sample's source opens exactly the page of the word at the
// caret in the system's browser (the replaceable shell start receives it),
// and Help runs only where there is no such word; without the pages Help
// says so in a box.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "MainWindowFixture.h"
#include "PDoc.h"
#include "PHelpPages.h"
#include "PSourceEditors.h"
#include "PWndApp.h"
#include "RealInput.h"
#include "SDisk.h"
#include "SMessageBox.h"
#include "SStringArray.h"
#include "SVersettaCtrl.h"
#include "TestPaths.h"
#include "TestText.h"

namespace {

using testtext::Text;

std::vector<std::string> g_boxes;
int FakeBox(HWND, const char* text, const char*, UINT)
{
    g_boxes.push_back(text ? text : "");
    return IDOK;
}

std::vector<std::string> g_started;
bool FakeStart(const char* path, const char* arguments)
{
    g_started.push_back(std::string(path ? path : "") + (arguments && *arguments ? std::string("|") + arguments : ""));
    return true;
}

class HelpKeyTest : public mainwindow::MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        SetSdkMessageBoxFunction(FakeBox);
        SetShellStartFunction(FakeStart);
        PDoc::SetSourceEditorMaker(&editors);
        g_boxes.clear();
        g_started.clear();
        ASSERT_NO_FATAL_FAILURE(OpenWindow());
        docs = Text(app->GetDocsFolder());
        const char* built = std::getenv("MIVOKA_DOCS");
        ASSERT_NE(built, nullptr);
        // The pages the presses below open, from the folder the build
        // wrote (the whole folder takes the test long to copy under Wine).
        disk.DeleteFolder(docs.c_str(), true);
        ASSERT_TRUE(disk.CreateFolder(docs.c_str(), true));
        for (const char* page : {"index.htm", "StringArray.htm", "StringArray-Insert.htm", "Keyboard.htm", "help.css"})
            ASSERT_TRUE(disk.CopyFile((std::string(built) + "\\" + page).c_str(), (docs + page).c_str())) << page;
    }
    void TearDown() override
    {
        CloseWindow();
        PDoc::SetSourceEditorMaker(nullptr);
        disk.DeleteFolder(docs.c_str(), true);
        MainWindowFixture::TearDown();
    }

    SVersettaCtrl* OpenSample()
    {
        char full[MAX_PATH];
        if (!GetFullPathNameA((testpaths::DataDir() + "..\\..\\..\\samples\\sample").c_str(), MAX_PATH, full,
                              nullptr))
            return nullptr;
        std::string folder = testpaths::TempDir() + "HelpKeySample\\";
        disk.DeleteFolder(folder.c_str(), true);
        if (!disk.CopyFolder(full, folder.c_str()) || !app->OpenProject((folder + "sample.mvk").c_str()))
            return nullptr;
        mainwindow::Pump();
        PDoc* document = app->GetDocumentCount() > 0 ? app->GetDoc(0) : nullptr;
        return document ? document->GetTextEditor() : nullptr;
    }

    // The first line holding text, and the column of the text in it.
    static bool FindText(SVersettaCtrl* editor, const char* text, int* line, int* col)
    {
        for (int i = 0; i < editor->GetLineCount(); i++) {
            std::string shown = Text(*editor->GetLine(i));
            size_t at = *text ? shown.find(text) : (shown.empty() ? 0 : std::string::npos);
            if (at != std::string::npos) {
                *line = i;
                *col = int(at);
                return true;
            }
        }
        return false;
    }

    // F1 pressed as the user presses it, the caret in the editor at the place.
    void PressF1At(SVersettaCtrl* editor, int line, int col)
    {
        g_started.clear();
        g_boxes.clear();
        editor->SetSelection(line, col, line, col);
        editor->SetFocus();
        realinput::TypeKeys({{VK_F1, false, false}});
        realinput::Pump(200);
    }

    PSourceEditors editors;
    SDisk disk;
    std::string docs;
};

}  // namespace

TEST_F(HelpKeyTest, F1OpensThePageOfTheWordAndHelpOnlyWithoutOne)
{
    ASSERT_FALSE(app->GetHelpBrowser()->HasPageEngine()) << "this test is of the browser control without a page engine";
    SVersettaCtrl* editor = OpenSample();
    ASSERT_NE(editor, nullptr);
    ASSERT_NE(app->GetApp(), nullptr) << "the sample was parsed";

    struct Case {
        const char* line;  // the first line holding it; "" the first empty line
        const char* word;  // the caret goes inside it
        std::string opened;
    };
    const Case cases[] = {
        {"StringArray report new", "StringArray", docs + "StringArray.htm"},
        {"report.Insert(\"constructed\")", "Insert", docs + "StringArray-Insert.htm"},
        {"", "", docs + "index.htm"},
    };
    for (const Case& c : cases) {
        int line = -1, col = -1;
        ASSERT_TRUE(FindText(editor, c.line, &line, &col)) << c.line;
        col += int(std::string(c.line).find(c.word)) + int(strlen(c.word) / 2);
        PressF1At(editor, line, col);
        EXPECT_EQ(g_started, std::vector<std::string>{c.opened}) << "F1 on line " << line << " col " << col;
        EXPECT_TRUE(g_boxes.empty()) << c.line;
    }

    // The instruction editor's F1 goes through the same rule; a class page
    // at a constant's anchor goes as a file URL (a path holds no anchor).
    struct Lookup {
        const char* name;
        std::function<void()> showPage;
        std::string opened;
    };
    const Lookup lookups[] = {
        {"no page", [] {}, docs + "index.htm"},
        {"a class", [&] { app->ShowClassHelpByName(nullptr, "StringArray", "", true); }, docs + "StringArray.htm"},
        {"a constant", [&] { app->ShowClassHelpByName(nullptr, "Keyboard", "_A", true); },
         Text(HelpFolderUrl(docs.c_str())) + "Keyboard.htm#_A"},
    };
    for (const Lookup& lookup : lookups) {
        g_started.clear();
        app->RunHelpKey(lookup.showPage);
        EXPECT_EQ(g_started, std::vector<std::string>{lookup.opened}) << lookup.name;
    }

    // Help from its menu item: the index.
    g_started.clear();
    app->OnCommand(5401);
    EXPECT_EQ(g_started, std::vector<std::string>{docs + "index.htm"});

    // The folder emptied: without a page for the word Help runs, and says
    // that the pages are missing; a member's page is made from its class.
    SStringArray files;
    disk.Find(&files, (docs + "*").c_str(), SDisk::FILES);
    for (int i = 0; i < files.GetCount(); i++)
        disk.DeleteFile(files.Get(i).GetBuffer());
    const std::string generated = Text(SDisk().GetTempFolder()) + "Mivoka help page.htm";
    for (const Case& c : cases) {
        int line = -1, col = -1;
        ASSERT_TRUE(FindText(editor, c.line, &line, &col));
        col += int(std::string(c.line).find(c.word)) + int(strlen(c.word) / 2);
        PressF1At(editor, line, col);
        bool member = std::string(c.word) == "Insert";
        EXPECT_EQ(g_started, member ? std::vector<std::string>{generated} : std::vector<std::string>{}) << c.line;
        EXPECT_EQ(g_boxes, member ? std::vector<std::string>{} : std::vector<std::string>{"The help pages are not installed."})
            << c.line;
    }
    std::ifstream page(generated, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(page)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("<h1>Insert&nbsp;&nbsp;<span style=\"color:#C0C0C0\">StringArray</span>"), std::string::npos)
        << text;
}
