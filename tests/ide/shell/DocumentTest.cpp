// The main window's documents in this process under Xvfb: a fixture project
// with a file of every kind opened in tabs, one tab per file whatever the
// letter case, files that cannot be read or written, the save questions of
// closing, the modified mark of a background tab, and the saved tab list.
#include <gtest/gtest.h>
#include <windows.h>
#include <gdiplus.h>

#include <deque>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FakeMediaPlayer.h"
#include "MainWindowFixture.h"
#include "PDoc.h"
#include "PResourceCtrl.h"
#include "PWndApp.h"
#include "SDisk.h"
#include "SFilePath.h"
#include "SImage.h"
#include "SMessageBox.h"
#include "SVersettaCtrl.h"
#include "SdkStartup.h"
#include "TestPaths.h"
#include "TestFiles.h"
#include "TestText.h"

namespace {

using mainwindow::Pump;
using testfiles::ReadAll;
using testfiles::WriteAll;

using testtext::Text;

// Boxes answer from a queue (then No) and are recorded as "caption|text".
std::deque<int> g_answers;
std::vector<std::string> g_boxes;
// The caption comes first so a test can tell which file a question was about, as in "a.txt|Do you
// want to save the file?". A null caption or text is recorded as empty, because building a
// std::string from a null pointer is undefined. The owner and type are ignored, so a test must
// queue an answer that fits the buttons the box would have shown.
int FakeBox(HWND owner, const char* text, const char* caption, UINT type)
{
    g_boxes.push_back(std::string(caption ? caption : "") + "|" + (text ? text : ""));
    // With nothing queued the box returns No at once, so an unexpected question cannot hang the
    // run. It still lands in g_boxes, where a size check finds it.
    if (g_answers.empty())
        return IDNO;
    int answer = g_answers.front();
    g_answers.pop_front();
    return answer;
}

// Reports success without starting anything, so a document handed to the shell leaves no outside
// program running.
bool FakeShellStart(const char* path, const char*)
{
    return true;
}

// A project with a file of every kind (and "vcg.gen"), and a gui element
// when given.
struct Fixture {
    // Both folder and res end with a backslash, so tests append relative paths to them directly.
    std::string folder;
    std::string project;
    std::string res;
};

// The name serves as scratch folder, project file name and application name, so each test passes
// its own to stay apart from the others. The gui text goes into the project file unchanged. Left
// empty, the project has no saved tabs and opens with none.
Fixture MakeProject(const std::string& name, const std::string& gui = "")
{
    Fixture f;
    f.folder = testpaths::TempDir() + name + "\\";
    f.res = f.folder + "res\\";
    SDisk disk;
    // An earlier run may have left edited files under the same name, and the tests compare exact
    // contents, so the folder is built anew. Anything a test adds to it must therefore be written
    // after this function returns.
    disk.DeleteFolder(f.folder.c_str(), true);
    const char* const folders[] = {"id", "source", "dialog", "menu", "toolbar", "image", "imagelist",
                                   "wave", "sound", "table", "text", "binary", "dll"};
    // Nothing else creates the project folder or its res folder, so these calls have to make the
    // parents as well.
    for (const char* folder : folders)
        disk.CreateFolder((f.res + folder).c_str(), true);
    WriteAll(f.res + "id\\a.id", "ID_A 1\r\n");
    WriteAll(f.res + "source\\main.src", "object Application\r\n{\r\nInteger n\r\n}\r\n");
    WriteAll(f.res + "dialog\\d.dlg", "MIVOKA DIALOG 1.0.0.0\r\n");
    WriteAll(f.res + "menu\\m.mnu", "MIVOKA MENU 1.0.0.0\r\n[]\r\ncount=0\r\n");
    WriteAll(f.res + "toolbar\\t.tlb", "MIVOKA TOOLBAR 1.0.0.0\r\n[]\r\nwidth=16\r\nheight=16\r\ncount=0\r\n");
    // The hex escape ends at 89 because P is not a hex digit. The content is no decodable picture,
    // which is enough for tests that expect a placeholder for this kind.
    WriteAll(f.res + "image\\a.png", "\x89PNG not really");
    WriteAll(f.res + "imagelist\\l.img", "MIVOKA IMAGELIST 1.0.0.0\r\n[]\r\nalpha=1\r\ncount=1\r\n");
    WriteAll(f.res + "wave\\w.wav", "RIFF");
    WriteAll(f.res + "sound\\s.mid", "MThd");
    // The table comes from the program's own template writer, so
    // ATableDocumentSavesThroughItsSheet can compare a saved sheet with it byte for byte.
    PResourceCtrl::WriteTemplate(RESOURCE_TABLE, (f.res + "table\\t.tbl").c_str());
    WriteAll(f.res + "text\\a.txt", "first\r\n");
    WriteAll(f.res + "text\\b.txt", "second\r\n");
    WriteAll(f.res + "text\\c.txt", "third\r\n");
    WriteAll(f.res + "binary\\b.bin", std::string("\x01\x02\x03", 3));
    // The visual code of a new project: no classes yet.
    WriteAll(f.res + "vcg.gen", "[main]\r\nversion=1.0.0.0\r\n");
    f.project = f.folder + name + ".mvk";
    // The default version refers to the listed one by name, so the two Version1 strings must stay
    // equal.
    WriteAll(f.project, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<xml><general><version value=\"1.0.0.0\"/>"
                        "</general><application><name value=\"" + name + "\"/></application><versions>"
                        "<version><name value=\"Version1\"/><type value=\"0\"/></version>"
                        "<default value=\"Version1\"/></versions>" + gui + "</xml>\r\n");
    return f;
}

// Builds the saved tab list that MakeProject puts into the project file. Entries are paths
// relative to the res folder and are not escaped, so they must not hold quotes, ampersands or
// angle brackets. The selected number is written as given, with no check against the number of
// entries.
std::string Gui(const std::vector<std::string>& entries, int selected)
{
    std::string text = "<gui><files>";
    for (const std::string& entry : entries)
        text += "<path value=\"" + entry + "\"/>";
    return text + "</files><selectedFile value=\"" + std::to_string(selected) + "\"/></gui>";
}

class DocumentTest : public mainwindow::MainWindowFixture {
protected:
    // The fakes are installed and the globals emptied before the window opens, so a box shown
    // during opening is already answered and recorded. The queues outlive a test, and without
    // clearing them one test's leftovers would answer the next one's questions. If opening fails
    // fatally, googletest skips the test body.
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        SetSdkMessageBoxFunction(FakeBox);
        SetShellStartFunction(FakeShellStart);
        g_boxes.clear();
        g_answers.clear();
        ASSERT_NO_FATAL_FAILURE(OpenWindow());
    }
    void TearDown() override
    {
        // Replaces whatever the test left in the queue, so a leftover Yes or Cancel cannot save a
        // file or stop the closing while the base class tears down.
        g_answers.assign(20, IDNO);
        MainWindowFixture::TearDown();
    }
    // A fatal assertion in a helper ends the helper, not the test that called it, so the lines
    // after a failed Open still run.
    void Open(const Fixture& f)
    {
        ASSERT_TRUE(app->OpenProject(f.project.c_str()));
        Pump();
    }
    // The kind check is what makes the downcast valid: the window is taken for a text editor when
    // the document is DOC_TEXT. Any other kind, or an index without a document, gives null.
    SVersettaCtrl* TextEditor(int index)
    {
        PDoc* document = app->GetDoc(index);
        return document && document->GetKind() == DOC_TEXT ? static_cast<SVersettaCtrl*>(document->GetWnd())
                                                           : nullptr;
    }
    // Types into the document at the index, whichever tab is current. On a freshly opened file the
    // text lands at the very start, so "x" typed into "first" is later saved as "xfirst".
    void Edit(int index, const char* text)
    {
        SVersettaCtrl* editor = TextEditor(index);
        ASSERT_NE(editor, nullptr);
        ASSERT_TRUE(editor->InsertText(text));
        Pump();
    }
};

}  // namespace

TEST_F(DocumentTest, EveryKindOpensInItsEditorOrAReadOnlyStandIn)
{
    Fixture f = MakeProject("DocKinds");
    Open(f);
    struct Row {
        int kind;
        const char* path;
        bool saves;
        bool standIn;
    };
    // Each document is appended as the last tab, so a row's position is also its document index,
    // and the checks after the loop rely on that for 0, 9 and 11. The sound and binary rows can
    // neither be saved nor count as placeholders, which is why the two flags are separate columns.
    const Row rows[] = {
        {0, "vcg.gen", true, false},         {1, "id\\a.id", false, true},
        {2, "source\\main.src", false, true}, {3, "dialog\\d.dlg", false, true},
        {4, "menu\\m.mnu", false, true},      {5, "toolbar\\t.tlb", false, true},
        {6, "image\\a.png", false, true},     {7, "imagelist\\l.img", false, true},
        {8, "wave\\w.wav", false, true},      {9, "sound\\s.mid", false, false},
        {10, "table\\t.tbl", true, false},    {11, "text\\a.txt", true, false},
        {12, "binary\\b.bin", false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path);
        ASSERT_TRUE(app->OpenDocument(row.kind, (f.res + row.path).c_str()));
        PDoc* document = app->GetDoc(app->GetDocumentCount() - 1);
        EXPECT_EQ(document->GetKind(), row.kind);
        EXPECT_EQ(document->CanSave(), row.saves);
        EXPECT_EQ(document->IsPlaceholder(), row.standIn);
        ASSERT_NE(document->GetWnd(), nullptr);
        EXPECT_TRUE(document->GetWnd()->IsVisible());
        // Save File follows the current document.
        EXPECT_EQ(!app->GetMenu(MENU_FILE)->IsDisabled(5005), row.saves);
        // Unlike Save File, this command stays enabled for kinds that cannot be saved.
        EXPECT_FALSE(app->GetMenu(MENU_FILE)->IsDisabled(5006));
    }
    EXPECT_EQ(app->GetDocumentStrip()->GetItemCount(), 13);
    // The visual code is titled by its role, while the text document further down shows its file
    // name.
    EXPECT_EQ(Text(app->GetDoc(0)->GetTitle()), "Visual Code");
    EXPECT_EQ(Text(app->GetDocumentStrip()->GetTabText(0)), "Visual Code");
    EXPECT_EQ(Text(app->GetDocumentStrip()->GetTabText(11)), "a.txt");
    // No fake player is installed in this test, so the sound's window shows a notice instead.
    SString notice = app->GetDoc(9)->GetWnd()->GetText();
    EXPECT_EQ(Text(notice), "Media player not available");
    // Opening tabs by hand changes the list the project saves, so the project counts as modified.
    // Reopening saved tabs does not, as SavedTabsReopenOnlyInsideTheResFolder checks.
    EXPECT_EQ(app->GetProject()->IsModified(), true);
    EXPECT_TRUE(g_boxes.empty());

    // The document strip's picture: the text editor's white page under the
    // tab row, the current tab last.
    app->SelectDocument(11);
    Pump();
    SWnd* editor = app->GetDoc(11)->GetWnd();
    RECT rect;
    GetWindowRect(editor->GetHandle(), &rect);
    HDC screen = GetDC(nullptr);
    // The file has a single line of text, so a point in the middle of the width and five pixels
    // above the bottom edge falls on empty page. It is read from the screen, not the window, so it
    // proves the editor is really visible there and not covered.
    COLORREF inside = GetPixel(screen, (rect.left + rect.right) / 2, rect.bottom - 5);
    ReleaseDC(nullptr, screen);
    EXPECT_EQ(inside, RGB(255, 255, 255));
    EXPECT_EQ(app->GetDocumentStrip()->GetCurrent(), 11);
    EXPECT_EQ(app->GetActiveDocumentWindow(), editor->GetHandle());
}

// Where the system has a media player, a sound opens in it and plays at
// once; it cannot be saved, and closing lets the player go.
TEST_F(DocumentTest, ASoundPlaysInThePlayerWhereThereIsOne)
{
    Fixture f = MakeProject("DocSound");
    Open(f);
    // Has to exist before the document is opened, since that is when the sound gets its player. As
    // a local it is gone before TearDown runs, so the document is removed within the test.
    mediatest::FakePlayers players;
    std::string path = f.res + "sound\\s.mid";
    ASSERT_TRUE(app->OpenDocument(DOC_SOUND, path.c_str()));
    PDoc* document = app->GetDoc(app->GetDocumentCount() - 1);
    ASSERT_NE(players->last, nullptr);
    EXPECT_EQ(players->last->url, path);
    // Play being the last call means the address was set first and nothing stopped the player
    // afterwards.
    EXPECT_EQ(players->last->calls.back(), "play");
    EXPECT_NE(Text(document->GetWnd()->GetText()), "Media player not available");
    EXPECT_FALSE(document->CanSave());
    EXPECT_FALSE(document->Save());
    app->RemoveDocument(app->GetDocumentCount() - 1);
    EXPECT_EQ(players->last, nullptr) << "the player went with its document";
}

TEST_F(DocumentTest, TheSameFileTwiceKeepsOneTabAndTheCurrentOne)
{
    Fixture f = MakeProject("DocTwice");
    Open(f);
    ASSERT_TRUE(app->OpenDocument(DOC_TEXT, (f.res + "text\\a.txt").c_str()));
    ASSERT_TRUE(app->OpenDocument(DOC_TEXT, (f.res + "text\\b.txt").c_str()));
    // Opening a file that is already open returns false and does not switch to its tab: b.txt at
    // index 1 stays current.
    EXPECT_FALSE(app->OpenDocument(DOC_TEXT, (f.res + "text\\a.txt").c_str()));
    EXPECT_FALSE(app->OpenDocument(DOC_TEXT, (f.res + "TEXT\\A.TXT").c_str()));
    // The path is reduced before it is compared, so a detour through the parent folder still finds
    // the open tab.
    EXPECT_FALSE(app->OpenDocument(DOC_TEXT, (f.res + "text\\..\\text\\a.txt").c_str()));
    EXPECT_EQ(app->GetDocumentCount(), 2);
    EXPECT_EQ(app->GetDocumentStrip()->GetItemCount(), 2);
    EXPECT_EQ(app->GetDocumentStrip()->GetCurrent(), 1);
    EXPECT_EQ(app->FindDocument((f.res + "TEXT\\B.txt").c_str()), 1);
    EXPECT_EQ(app->FindDocument(""), -1);
    // The source editor learns a document's file through the host.
    IdeHost* host = app;
    EXPECT_EQ(Text(host->GetDocFile(1)), f.res + "text\\b.txt");
    // With two documents open, index 2 is one past the end. It and -1 give empty text.
    EXPECT_EQ(Text(host->GetDocFile(2)), "");
    EXPECT_EQ(Text(host->GetDocFile(-1)), "");
}

TEST_F(DocumentTest, AFileThatCannotBeReadOpensNoTab)
{
    Fixture f = MakeProject("DocUnreadable");
    Open(f);
    std::string missing = f.res + "text\\missing.txt";
    EXPECT_FALSE(app->OpenDocument(DOC_TEXT, missing.c_str()));
    // A folder in place of a file is refused like a missing one.
    EXPECT_FALSE(app->OpenDocument(DOC_SOURCE, (f.res + "source").c_str()));
    // The file is readable here, so it is the kind that gets refused.
    EXPECT_FALSE(app->OpenDocument(DOC_KIND_COUNT, (f.res + "text\\a.txt").c_str()));
    EXPECT_EQ(app->GetDocumentCount(), 0);
    EXPECT_EQ(app->GetDocumentStrip()->GetItemCount(), 0);
    // The first two failures each have to report a box, while a box for the invalid kind is
    // neither required nor forbidden.
    ASSERT_GE(g_boxes.size(), 2u);
    EXPECT_EQ(g_boxes[0], "Mivoka|Cannot open " + missing + ".");
    // With nothing open there is nothing that can fail, so Save All succeeds.
    EXPECT_TRUE(app->SaveAllDocuments());
    SDisk disk;
    // Neither the failed open nor Save All may create the missing file as a side effect.
    EXPECT_FALSE(disk.IsFile(missing.c_str()));
    // Nothing open: every document command is grey.
    EXPECT_TRUE(app->GetMenu(MENU_FILE)->IsDisabled(5005));
    EXPECT_TRUE(app->GetMenu(MENU_FILE)->IsDisabled(5006));
    EXPECT_TRUE(app->GetMenu(MENU_EDIT)->IsDisabled(5053));
}

TEST_F(DocumentTest, AReadOnlyFileAnsweredYesStaysOpenMarkedAndUnchanged)
{
    Fixture f = MakeProject("DocReadOnly");
    Open(f);
    std::string path = f.res + "text\\a.txt";
    ASSERT_TRUE(app->OpenDocument(DOC_TEXT, path.c_str()));
    Edit(0, "edited ");
    ASSERT_TRUE(app->IsDocumentModified(0));
    SDisk disk;
    ASSERT_TRUE(disk.SetAttribute(path.c_str(), SDisk::ATTRIBUTE_READONLY));
    g_answers = {IDYES};
    // The Yes goes to the save question. The failure message that follows finds the queue empty
    // and gets No, so two boxes are recorded. Closing is refused because the edit exists nowhere
    // but in the editor.
    EXPECT_FALSE(app->QueryCloseDocument(0, true));
    ASSERT_EQ(g_boxes.size(), 2u);
    EXPECT_EQ(g_boxes[0], "a.txt|Do you want to save the file?");
    EXPECT_EQ(g_boxes[1], "a.txt|Cannot save " + path + ".");
    EXPECT_EQ(app->GetDocumentCount(), 1);
    EXPECT_TRUE(app->IsDocumentModified(0));
    EXPECT_EQ(ReadAll(path), "first\r\n");

    // Save File names the file too; closing the project stops the same way.
    g_boxes.clear();
    EXPECT_FALSE(app->SaveDocument(0));
    // A direct save asks no question first, so the failure message is the one box.
    ASSERT_EQ(g_boxes.size(), 1u);
    g_answers = {IDYES};
    EXPECT_FALSE(app->CloseProject());
    EXPECT_TRUE(app->GetProject()->IsOpen());
    EXPECT_EQ(app->GetDocumentCount(), 1);
    // Clearing the attribute lets the same question and the same Yes succeed, which shows the
    // failed attempts left the document in a state that can still be saved.
    disk.SetAttribute(path.c_str(), 0);
    g_answers = {IDYES};
    EXPECT_TRUE(app->QueryCloseDocument(0, true));
    EXPECT_EQ(app->GetDocumentCount(), 0);
    // Searching backwards from position 0 can match at the start alone, so this tests for a
    // prefix.
    EXPECT_EQ(ReadAll(path).rfind("edited ", 0), 0u);
}

TEST_F(DocumentTest, ClosingWithThreeModifiedYesThenCancelSavesTheFirstAndKeepsAll)
{
    Fixture f = MakeProject("DocThree");
    Open(f);
    const char* const names[] = {"a.txt", "b.txt", "c.txt"};
    for (int i = 0; i < 3; i++) {
        ASSERT_TRUE(app->OpenDocument(DOC_TEXT, (f.res + "text\\" + names[i]).c_str()));
        Edit(i, "x");
    }
    g_boxes.clear();
    // Yes answers for a.txt and Cancel for b.txt. The question for c.txt is not reached, hence two
    // boxes.
    g_answers = {IDYES, IDCANCEL};
    EXPECT_FALSE(app->CloseProject());
    EXPECT_EQ(g_boxes.size(), 2u);
    EXPECT_TRUE(app->GetProject()->IsOpen());
    // Even the saved a.txt keeps its tab: documents are removed after all questions are answered,
    // so a late Cancel leaves the whole set open.
    EXPECT_EQ(app->GetDocumentCount(), 3);
    EXPECT_FALSE(app->IsDocumentModified(0));
    EXPECT_TRUE(app->IsDocumentModified(1));
    EXPECT_TRUE(app->IsDocumentModified(2));
    EXPECT_EQ(ReadAll(f.res + "text\\a.txt"), "xfirst\r\n");
    EXPECT_EQ(ReadAll(f.res + "text\\b.txt"), "second\r\n");

    // No everywhere closes everything and discards the edits.
    g_boxes.clear();
    // The empty queue answers No to everything. a.txt was saved by the cancelled attempt and is no
    // longer modified, so it is not asked about again.
    g_answers.clear();
    EXPECT_TRUE(app->CloseProject());
    EXPECT_EQ(g_boxes.size(), 3u);  // two files, then the project
    EXPECT_FALSE(app->GetProject()->IsOpen());
    EXPECT_EQ(app->GetDocumentCount(), 0);
    EXPECT_EQ(app->GetDocumentStrip()->GetItemCount(), 0);
    EXPECT_EQ(ReadAll(f.res + "text\\c.txt"), "third\r\n");
}

TEST_F(DocumentTest, ABackgroundEditorsChangeMarksItsOwnTab)
{
    Fixture f = MakeProject("DocBackground");
    Open(f);
    ASSERT_TRUE(app->OpenDocument(DOC_TEXT, (f.res + "text\\a.txt").c_str()));
    ASSERT_TRUE(app->OpenDocument(DOC_TEXT, (f.res + "text\\b.txt").c_str()));
    ASSERT_EQ(app->GetDocumentStrip()->GetCurrent(), 1);
    // Tab 1 is current while tab 0 is edited, so a mark set on the current tab instead of the
    // editor's own would show up here.
    Edit(0, "y");
    EXPECT_TRUE(app->IsDocumentModified(0));
    EXPECT_FALSE(app->IsDocumentModified(1));
    EXPECT_TRUE(app->GetDocumentStrip()->IsTabModified(0));

    // Save All writes the marked one only and clears its mark.
    EXPECT_TRUE(app->SaveAllDocuments());
    EXPECT_FALSE(app->IsDocumentModified(0));
    EXPECT_EQ(ReadAll(f.res + "text\\a.txt"), "yfirst\r\n");
}

TEST_F(DocumentTest, ATableDocumentSavesThroughItsSheet)
{
    Fixture f = MakeProject("DocTable");
    Open(f);
    std::string before = ReadAll(f.res + "table\\t.tbl");
    ASSERT_TRUE(app->OpenDocument(DOC_TABLE, (f.res + "table\\t.tbl").c_str()));
    // Nothing was edited, so saving must succeed and give back the same bytes that were loaded.
    EXPECT_TRUE(app->SaveDocument(0));
    EXPECT_EQ(ReadAll(f.res + "table\\t.tbl"), before);
}

TEST_F(DocumentTest, RemovingTheOnlyDocumentGreysTheDocumentCommands)
{
    Fixture f = MakeProject("DocRemove");
    Open(f);
    ASSERT_TRUE(app->OpenDocument(DOC_TEXT, (f.res + "text\\a.txt").c_str()));
    // Checks that the command is enabled while a document is open, so finding it grey later is the
    // work of the removal.
    EXPECT_FALSE(app->GetMenu(MENU_EDIT)->IsDisabled(5053));
    // Puts text in the status bar so that an empty pane after the removal means it was cleared.
    app->SetStatusText("busy");
    app->UpdateTitle(false);
    app->RemoveDocument(0);
    EXPECT_EQ(app->GetDocumentCount(), 0);
    EXPECT_EQ(Text(app->GetStatusBar()->GetText(1)), "");
    EXPECT_TRUE(app->GetMenu(MENU_FILE)->IsDisabled(5005));
    EXPECT_TRUE(app->GetMenu(MENU_FILE)->IsDisabled(5007));
    EXPECT_TRUE(app->GetMenu(MENU_EDIT)->IsDisabled(5053));
    EXPECT_TRUE(app->GetProject()->IsModified());
}

TEST_F(DocumentTest, SavedTabsReopenOnlyInsideTheResFolder)
{
    SDisk disk;
    // The outside file really exists, so its entry is refused for where it lies and not for being
    // missing. It sits beside the project folder, so MakeProject does not delete it.
    disk.CreateFolder((testpaths::TempDir() + "docsoutside\\source").c_str(), true);
    WriteAll(testpaths::TempDir() + "docsoutside\\source\\x.src", "");
    // Entries are resolved from the res folder. The first climbs two levels to the docsoutside
    // folder, and the second enters source and climbs out to x.src in the project folder. Then
    // come a deleted file, a folder that stands for no kind, a dll, which has no document kind,
    // and an absolute path. That leaves text\a.txt, vcg.gen and text\b.txt, in that order.
    Fixture f = MakeProject("DocSaved", Gui({"..\\..\\docsoutside\\source\\x.src", "source\\..\\..\\x.src",
                                             "text\\deleted.txt", "text\\a.txt", "nokind\\a.txt",
                                             "dll\\x.dll", "vcg.gen", "text\\b.txt", "C:\\windows\\win.ini"},
                                            2));
    // Written after MakeProject, which would have deleted it. Like the dll below, it exists so
    // that a missing file cannot be the reason its entry is dropped.
    WriteAll(f.folder + "x.src", "");
    WriteAll(f.res + "dll\\x.dll", "MZ");
    Open(f);
    ASSERT_EQ(app->GetDocumentCount(), 3);
    EXPECT_EQ(Text(app->GetDoc(0)->GetPath()), f.res + "text\\a.txt");
    EXPECT_EQ(app->GetDoc(1)->GetKind(), DOC_VISUAL);
    EXPECT_EQ(Text(app->GetDoc(2)->GetPath()), f.res + "text\\b.txt");
    // The saved number is 2, but entry 2 of the list is the deleted file. Document 2 is b.txt, the
    // last of the three that opened.
    EXPECT_EQ(app->GetDocumentStrip()->GetCurrentDocIndex(), 2);
    // Entries are dropped silently: no box appears and the project is not marked as changed.
    EXPECT_FALSE(app->GetProject()->IsModified());
    EXPECT_TRUE(g_boxes.empty());

    // Saving the project writes back the tabs that opened, the current one
    // selected.
    app->SelectDocument(0);
    ASSERT_TRUE(app->SaveProject());
    SStringArray entries;
    // Starts at a value that is no valid index, so the 0 expected below must come from the
    // project.
    int selected = -1;
    ASSERT_TRUE(app->GetProject()->ReadOpenDocuments(&entries, &selected));
    ASSERT_EQ(entries.GetCount(), 3);
    // Paths are written back relative to the res folder, in tab order.
    EXPECT_EQ(Text(entries.Get(0)), "text\\a.txt");
    EXPECT_EQ(Text(entries.Get(1)), "vcg.gen");
    EXPECT_EQ(selected, 0);
}

TEST_F(DocumentTest, PrepareBuildSavesTheModifiedDocumentsAndStopsOnAFailedSave)
{
    Fixture f = MakeProject("DocPrepare");
    Open(f);
    ASSERT_TRUE(app->OpenDocument(DOC_TEXT, (f.res + "text\\a.txt").c_str()));
    Edit(0, "z");
    EXPECT_TRUE(app->PrepareBuild());
    EXPECT_EQ(ReadAll(f.res + "text\\a.txt"), "zfirst\r\n");
    EXPECT_FALSE(app->IsDocumentModified(0));

    Edit(0, "w");
    SDisk disk;
    disk.SetAttribute((f.res + "text\\a.txt").c_str(), SDisk::ATTRIBUTE_READONLY);
    // The modified file cannot be written, so the build must not go ahead with the old contents on
    // disk, and the edit stays marked.
    EXPECT_FALSE(app->PrepareBuild());
    EXPECT_TRUE(app->IsDocumentModified(0));
    // Leaves the file writable again, since a read-only file can resist the deletion with which
    // the next run's MakeProject begins.
    disk.SetAttribute((f.res + "text\\a.txt").c_str(), 0);
}

TEST_F(DocumentTest, TheSampleOpensWithItsSavedTab)
{
    char full[MAX_PATH];
    // Turns the path with its parent steps into a plain absolute one for the copy. A result of
    // zero means failure and ends the test.
    ASSERT_TRUE(GetFullPathNameA((testpaths::DataDir() + "..\\..\\..\\samples\\sample").c_str(), MAX_PATH, full,
                                 nullptr));
    std::string folder = testpaths::TempDir() + "DocSample\\";
    SDisk disk;
    disk.DeleteFolder(folder.c_str(), true);
    // The test works on a copy, so opening the project cannot change the sample itself.
    ASSERT_TRUE(disk.CopyFolder(full, folder.c_str()));
    ASSERT_TRUE(app->OpenProject((folder + "sample.mvk").c_str()));
    Pump();
    ASSERT_EQ(app->GetDocumentCount(), 1);
    EXPECT_EQ(app->GetDoc(0)->GetKind(), DOC_SOURCE);
    EXPECT_EQ(Text(app->GetDocumentStrip()->GetTabText(0)), "main.src");
    EXPECT_EQ(app->GetDocumentStrip()->GetCurrentDocIndex(), 0);
    // The re-parse ran before the tab reopened: the document has the pair.
    EXPECT_NE(app->GetApp(), nullptr);
    EXPECT_EQ(app->GetDoc(0)->GetParseApp(), app->GetApp());
    EXPECT_FALSE(app->GetProject()->IsModified());
    EXPECT_TRUE(g_boxes.empty());
}

TEST_F(DocumentTest, ShowSourceFileOpensOnlyProjectSourcesAndTheVisualCode)
{
    Fixture f = MakeProject("DocShow");
    Open(f);
    PDoc* source = app->ShowSourceFile("main.src", RESOURCE_SOURCE);
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->GetKind(), DOC_SOURCE);
    // Asking again in another letter case returns the same document, not a second tab.
    EXPECT_EQ(app->ShowSourceFile("MAIN.SRC", RESOURCE_SOURCE), source);
    // The file exists in the text folder, so the refusal is due to its resource kind.
    EXPECT_EQ(app->ShowSourceFile("a.txt", RESOURCE_TEXT), nullptr);
    EXPECT_EQ(app->ShowSourceFile("missing.src", RESOURCE_SOURCE), nullptr);
    // The visual code lies directly in the res folder and belongs to no resource kind, so it is
    // asked for with -1.
    PDoc* visual = app->ShowSourceFile("vcg.gen", -1);
    ASSERT_NE(visual, nullptr);
    EXPECT_EQ(visual->GetKind(), DOC_VISUAL);
    EXPECT_EQ(app->GetVisualDoc(), visual);
    EXPECT_EQ(app->GetDocumentStrip()->GetCurrentDoc(), visual);
    // Unlike OpenDocument, which leaves the current tab alone for a file already open, this brings
    // the existing tab to the front. The count stays at two.
    EXPECT_EQ(app->ShowSourceFile("main.src", RESOURCE_SOURCE), source);
    EXPECT_EQ(app->GetDocumentStrip()->GetCurrentDoc(), source);
    EXPECT_EQ(app->GetDocumentCount(), 2);
}
