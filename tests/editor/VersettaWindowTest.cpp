// Versetta's main window in this process under Xvfb, with the message boxes
// and the file dialogs answered by fakes: opening from the command line,
// every way a change could be dropped or a file lost (cancelled questions,
// failed saves, files that do not load, reloads), line ends through a save,
// Align with its undo, and the keys sent as a user's.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "PWndApp.h"
#include "RealInput.h"
#include "SMessageBox.h"
#include "SStringArray.h"
#include "SdkMessages.h"
#include "SdkStartup.h"
#include "SelectorFakes.h"
#include "StreamFixtures.h"
#include "VersettaTestFiles.h"
#include "TestText.h"

using namespace versettatest;

namespace {

// Drives one real PWndApp per test and checks what is left in the editor, the title, the path and
// the file on disk. The fixture puts fakes in place of the message box, the file selectors and the
// print function, so nothing waits for a user. A test sets g_answer and the selector's reply
// first, then acts through OpenFromArguments, Command, Drop or sent keys, and then reads g_boxes.
// These logs are globals because the hooks are plain functions; SetUp resets them, and a test that
// counts the boxes of a later step clears them again.
struct Box {
    std::string text;
    std::string caption;
};
// Kept in the order shown: after a failed save or load the question is at index 0 and the error at
// index 1.
std::vector<Box> g_boxes;
// Given to questions and error boxes alike. IDNO, the start value, lets an action go on without
// saving.
int g_answer = IDNO;

// A null text or caption is stored as an empty string, since a std::string must not be built from
// a null pointer.
int FakeBox(HWND, const char* text, const char* caption, UINT)
{
    g_boxes.push_back({text ? text : "", caption ? caption : ""});
    return g_answer;
}

int g_printed = 0;
// Answers true so that the window sees a print that worked; the count is all that is kept.
bool FakePrint(SFile*, const char*, HWND)
{
    g_printed++;
    return true;
}

using testtext::Text;

// Builds the list OpenFromArguments takes: the path first, then up to four numbers as text.
SStringArray Arguments(const std::vector<std::string>& values)
{
    SStringArray arguments;
    for (const std::string& value : values)
        arguments.Add(value.c_str());
    return arguments;
}

class VersettaWindowTest : public ::testing::Test {
public:
    void SetUp() override
    {
        InitSdk(GetModuleHandleA(nullptr), SW_SHOWNORMAL, false, false, false);
        // The fakes go in before the window exists, so that a box raised while it is created is
        // answered too.
        SetSdkMessageBoxFunction(FakeBox);
        selectorfakes::Install();
        SVersettaCtrl::SetPrintFunction(FakePrint);
        g_boxes.clear();
        g_answer = IDNO;
        g_printed = 0;
        folder = BlankFolder();
        file = folder + "f.src";
        // Written anew for each test, because tests save over this file, change it or delete it.
        WriteAll(file, NumberedLines(20));
        app = new PWndApp();
        // If this fails, GoogleTest skips the test body but still runs TearDown.
        ASSERT_TRUE(app->Create());
        app->ShowWindow(SW_SHOW);
        realinput::Pump(50);
    }
    void TearDown() override
    {
        // A test may have closed the window itself, as the one ending with Ctrl+Q does, so Destroy
        // is called only while a handle remains.
        if (app->GetHandle())
            app->Destroy();
        delete app;
        // The fakes are taken out after the window is deleted and the SDK ends last, so nothing
        // the window does while closing reaches a real box.
        SVersettaCtrl::SetPrintFunction(nullptr);
        selectorfakes::Remove();
        SetSdkMessageBoxFunction(nullptr);
        UninitSdk();
    }

    // The assert returns from this helper only; the calling test goes on after a failure.
    void OpenFixture()
    {
        app->OpenFromArguments(Arguments({file}));
        ASSERT_EQ(Text(app->GetPath().Get()), file);
    }
    // A change the user made: the editor tells the window.
    void Edit(const char* text = "typed ")
    {
        // An end of -1, -1 places a bare caret, so the text goes in before the first line and
        // replaces nothing.
        app->GetEditor()->SetSelection(0, 0, -1, -1);
        app->GetEditor()->InsertText(text);
        ASSERT_TRUE(app->IsModified());
    }
    std::string Title() const { return Text(app->GetText()); }
    std::string EditorText() const { return Text(app->GetEditor()->GetAllText()); }
    void ChooseFile(const std::string& path)
    {
        selectorfakes::g_fake.confirm = true;
        // Two zero characters close the path, the end mark of the buffer that GetOpenFileName
        // fills.
        selectorfakes::g_fake.fileBuffer = path + std::string(2, '\0');
    }
    // SendMessage returns once the window has handled the command, so a test can check the outcome
    // on its next line.
    void Command(int id) { SendMessageA(app->GetHandle(), SCM_MENU, 0, id); }
    void Drop(const std::string& path)
    {
        SStringArray files;
        files.Add(path.c_str());
        // The message carries the address of a local list. That holds because SendMessage waits
        // for the handler; a posted message would arrive after the list is gone.
        SendMessageA(app->GetHandle(), SWM_FILES_DROPPED, reinterpret_cast<WPARAM>(&files), 0);
    }

    // Owned by the fixture: made in SetUp, deleted in TearDown.
    PWndApp* app = nullptr;
    // Ends with a backslash, so file names are appended directly.
    std::string folder;
    std::string file;
};

TEST_F(VersettaWindowTest, CommandLinePlacesTheCaretOrSelection)
{
    struct Row {
        std::vector<std::string> numbers;
        int caretLine, caretCol;
        bool selection;
        int endLine, endCol;
    } rows[] = {
        {{}, 0, 0, false, 0, 0},
        {{"12"}, 11, 0, false, 0, 0},
        {{"12", "5", "17", "3"}, 11, 5, true, 16, 3},
        {{"999"}, 19, 0, false, 0, 0},        // past the end: the last line
        {{"3", "-4"}, 2, 0, false, 0, 0},     // a negative column counts as 0
        {{"12", "5", "17"}, 11, 5, false, 0, 0},  // no end column: no selection
        {{"0", "5"}, 0, 0, false, 0, 0},      // line 0: the caret stays at the start
    };
    // The rows share one window, so each also shows that the caret and selection of the row before
    // are gone.
    for (const Row& row : rows) {
        std::vector<std::string> values = {file};
        values.insert(values.end(), row.numbers.begin(), row.numbers.end());
        app->OpenFromArguments(Arguments(values));
        // Labels a failure with the row's first number; the three rows that begin with 12 share a
        // label.
        SCOPED_TRACE(values.size() > 1 ? values[1] : "file only");
        EXPECT_EQ(Title(), "f.src - Versetta");
        EXPECT_FALSE(app->IsModified());
        int sl, sc, el, ec;
        app->GetEditor()->GetSelection(&sl, &sc, &el, &ec);
        EXPECT_EQ(app->GetEditor()->GetCaretLine(), row.caretLine);
        EXPECT_EQ(app->GetEditor()->GetCaretColumn(), row.caretCol);
        EXPECT_EQ(app->GetEditor()->HasSelection(), row.selection);
        if (row.selection) {
            // The caret stands at the start of the selection, not at its end, so caretLine serves
            // for both checks.
            EXPECT_EQ(sl, row.caretLine);
            EXPECT_EQ(el, row.endLine);
            EXPECT_EQ(ec, row.endCol);
        }
    }
    // The caret's place reaches the status bar with the next repaint.
    app->OpenFromArguments(Arguments({file, "12", "5", "17", "3"}));
    UpdateWindow(app->GetEditor()->GetHandle());
    realinput::Pump(50);
    EXPECT_EQ(Text(app->GetStatusBar()->GetText(0)), "Ln 12, Col 6");
    // The start line lies in view.
    int first = app->GetEditor()->GetFirstVisibleLine();
    EXPECT_LE(first, 11);
    EXPECT_GT(first + app->GetEditor()->GetMaxFullViewLines(), 11);

    // A missing file gives an empty untitled document; the path of the file open before is
    // dropped, so a later save cannot hit it.
    app->OpenFromArguments(Arguments({folder + "missing.src", "3"}));
    EXPECT_EQ(Title(), "Untitled - Versetta");
    EXPECT_FALSE(app->GetPath().IsValid());
    EXPECT_EQ(EditorText(), "");
}

TEST_F(VersettaWindowTest, MenusHoldTheCommands)
{
    HMENU bar = GetMenu(app->GetHandle());
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(GetMenuItemCount(bar), 3);
    const struct {
        int position;
        const char* name;
        // Separators are included, because GetMenuItemCount counts them as items.
        int items;
    } menus[] = {{0, "File", 8}, {1, "Edit", 15}, {2, "Help", 1}};
    for (const auto& menu : menus) {
        char text[64] = "";
        GetMenuStringA(bar, menu.position, text, sizeof text, MF_BYPOSITION);
        EXPECT_STREQ(text, menu.name);
        EXPECT_EQ(GetMenuItemCount(GetSubMenu(bar, menu.position)), menu.items);
    }
    const struct {
        // Literal ids, so a renumbered command fails here even if the menu and the PWndApp
        // constant change together.
        int id;
        const char* text;
    } items[] = {
        {1001, "New\tCtrl+N"},     {1005, "Print...\tCtrl+P"}, {1006, "Quit\tCtrl+Q"}, {2001, "Undo\tCtrl+Z"},
        {2005, "Delete\tDel"},     {2008, "Go To...\tCtrl+G"}, {2010, "Center"},       {2012, "Justify"},
        {3001, "About"},
    };
    for (const auto& item : items) {
        char text[64] = "";
        // By command, Windows searches the submenus as well, so the bar's handle is enough to
        // reach an item.
        GetMenuStringA(bar, item.id, text, sizeof text, MF_BYCOMMAND);
        EXPECT_STREQ(text, item.text);
    }
    Command(PWndApp::CMD_ABOUT);
    ASSERT_EQ(g_boxes.size(), 1u);
    EXPECT_EQ(g_boxes[0].caption, "About...");
    // With position 0, rfind can match only at the start, so this asks for a prefix and leaves the
    // rest of the text open.
    EXPECT_EQ(g_boxes[0].text.rfind("Versetta", 0), 0u);
    Command(PWndApp::CMD_PRINT);
    EXPECT_EQ(g_printed, 1);
}

// Cancel on "Do you want to save the document?" leaves text, path, title and
// the modified mark as they were, whatever asked.
TEST_F(VersettaWindowTest, CancelOnTheSaveQuestionChangesNothing)
{
    std::string other = folder + "other.src";
    WriteAll(other, "other text");
    struct Row {
        const char* name;
        // A plain function pointer, so the lambdas cannot capture; the test and the other file's
        // path are handed in.
        void (*act)(VersettaWindowTest* test, const std::string& other);
    } rows[] = {
        {"new", [](VersettaWindowTest* t, const std::string&) { t->Command(PWndApp::CMD_NEW); }},
        {"open", [](VersettaWindowTest* t, const std::string& o) { t->ChooseFile(o); t->Command(PWndApp::CMD_OPEN); }},
        {"drop", [](VersettaWindowTest* t, const std::string& o) { t->Drop(o); }},
        {"close", [](VersettaWindowTest* t, const std::string&) { SendMessageA(t->app->GetHandle(), WM_CLOSE, 0, 0); }},
        {"quit", [](VersettaWindowTest* t, const std::string&) { t->Command(PWndApp::CMD_QUIT); }},
    };
    OpenFixture();
    Edit();
    // Taken once for all rows: a row must leave the document as it found it, and the next one
    // starts from that same modified state.
    std::string text = EditorText();
    std::string title = Title();
    EXPECT_EQ(title, "f.src* - Versetta");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        g_boxes.clear();
        g_answer = IDCANCEL;
        // Zeroed before the action, so a size still 0 afterwards shows that the question came
        // before the file dialog.
        selectorfakes::g_fake.seenFile = OPENFILENAMEA();
        row.act(this, other);
        ASSERT_EQ(g_boxes.size(), 1u);
        EXPECT_EQ(g_boxes[0].text, "Do you want to save the document?");
        EXPECT_EQ(g_boxes[0].caption, "Modified");
        EXPECT_EQ(selectorfakes::g_fake.seenFile.lStructSize, 0u);  // no dialog
        EXPECT_TRUE(IsWindow(app->GetHandle()));
        EXPECT_EQ(EditorText(), text);
        EXPECT_EQ(Text(app->GetPath().Get()), file);
        EXPECT_EQ(Title(), title);
        EXPECT_TRUE(app->IsModified());
    }
    // The typed text never reached the disk, which still holds the 20 lines from SetUp.
    EXPECT_EQ(ReadAll(file), NumberedLines(20));
}

// Yes on the question with a save that cannot happen: "Cannot save it", the
// file as it was, the document still modified and the window still open.
TEST_F(VersettaWindowTest, AFailedSaveStopsWhatAskedAndKeepsTheFile)
{
    std::string readOnly = folder + "readonly.src";
    struct Row {
        const char* name;
        std::string target;
        bool readOnlyFile;
    } rows[] = {
        {"read-only file", readOnly, true},
        {"full device", streamtest::FullDevice(), false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.readOnlyFile) {
            WriteAll(readOnly, NumberedLines(3));
            // Marked only after the write, since WriteAll takes the mark off and needs a writable
            // file.
            SetFileAttributesA(readOnly.c_str(), FILE_ATTRIBUTE_READONLY);
        }
        app->GetEditor()->LoadPath(row.target.c_str());  // the device loads empty
        app->OpenFromArguments(Arguments({row.target}));
        ASSERT_EQ(Text(app->GetPath().Get()), row.target);
        Edit();
        g_boxes.clear();
        g_answer = IDYES;
        SendMessageA(app->GetHandle(), WM_CLOSE, 0, 0);
        // The save question, then the error: Yes turns the close into a save, and its failure ends
        // the close.
        ASSERT_EQ(g_boxes.size(), 2u);
        EXPECT_EQ(g_boxes[1].text, "Cannot save it");
        EXPECT_EQ(g_boxes[1].caption, "Error");
        EXPECT_TRUE(IsWindow(app->GetHandle()));
        EXPECT_TRUE(app->IsModified());
        EXPECT_NE(Title().find("* - Versetta"), std::string::npos);
        // Save itself, and New after Yes, stop the same way.
        g_boxes.clear();
        Command(PWndApp::CMD_SAVE);
        Command(PWndApp::CMD_NEW);
        // One box from Save, which has nothing to ask first, and two from New: the question and
        // the error.
        EXPECT_EQ(g_boxes.size(), 3u);
        EXPECT_EQ(Text(app->GetPath().Get()), row.target);
        EXPECT_TRUE(app->IsModified());
        if (row.readOnlyFile) {
            EXPECT_EQ(ReadAll(readOnly), NumberedLines(3));
        }
    }
    // The mark is taken off so that the file left behind can be overwritten or deleted.
    SetFileAttributesA(readOnly.c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(VersettaWindowTest, ACancelledSaveAsOfAnUntitledDocumentKeepsTheWindow)
{
    app->OpenFromArguments(SStringArray());
    EXPECT_EQ(Title(), "Untitled - Versetta");
    Edit("draft");
    EXPECT_EQ(Title(), "Untitled* - Versetta");
    g_answer = IDYES;
    // Without a path, Yes leads to the file selector. A false confirm plays its Cancel, and the
    // close must stop there with the draft kept.
    selectorfakes::g_fake.confirm = false;
    SendMessageA(app->GetHandle(), WM_CLOSE, 0, 0);
    EXPECT_TRUE(IsWindow(app->GetHandle()));
    EXPECT_TRUE(app->IsModified());
    EXPECT_EQ(EditorText(), "draft");

    // Confirmed, the document takes the chosen name.
    std::string chosen = folder + "draft.txt";
    // Removed first, so the text read back below must come from this save and not from an earlier
    // run.
    DeleteFileA(chosen.c_str());
    selectorfakes::g_fake.confirm = true;
    selectorfakes::g_fake.fileBuffer = chosen + std::string(2, '\0');
    Command(PWndApp::CMD_SAVE_AS);
    EXPECT_EQ(ReadAll(chosen), "draft");
    EXPECT_EQ(Title(), "draft.txt - Versetta");
    EXPECT_FALSE(app->IsModified());
}

// A file that does not load keeps the former text, path and title.
TEST_F(VersettaWindowTest, AFileThatDoesNotLoadKeepsTheDocument)
{
    std::string locked = folder + "locked.src";
    WriteAll(locked, "locked text");
    // Share mode 0 refuses other opens while this handle lives, so the file exists but cannot be
    // read by the editor.
    HANDLE lock = CreateFileA(locked.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(lock, INVALID_HANDLE_VALUE);
    OpenFixture();
    Edit();
    std::string text = EditorText();
    struct Row {
        const char* name;
        std::string path;
        bool dropped;
    } rows[] = {
        {"open a locked file", locked, false},
        {"drop a locked file", locked, true},
        {"drop a folder", folder, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        g_boxes.clear();
        g_answer = IDNO;  // do not save the changes
        if (row.dropped) {
            Drop(row.path);
        } else {
            ChooseFile(row.path);
            Command(PWndApp::CMD_OPEN);
        }
        // The save question, answered No, and then the load error. No lets the open go on, but the
        // old text may be dropped only once the new file has loaded.
        ASSERT_EQ(g_boxes.size(), 2u);
        EXPECT_EQ(g_boxes[1].text, "Cannot open " + row.path + ".");
        EXPECT_EQ(EditorText(), text);
        EXPECT_EQ(Text(app->GetPath().Get()), file);
        EXPECT_EQ(Title(), "f.src* - Versetta");
        EXPECT_TRUE(app->IsModified());
    }
    CloseHandle(lock);
    // Once free, the same file opens.
    g_boxes.clear();
    ChooseFile(locked);
    // The document is still modified, so the question comes again, and the IDNO left from the loop
    // lets the open go on.
    Command(PWndApp::CMD_OPEN);
    EXPECT_EQ(EditorText(), "locked text");
    EXPECT_EQ(Title(), "locked.src - Versetta");
}

// ReloadDocument gives true only where the text was read again; an untitled document, a No and a
// missing file each give false.
TEST_F(VersettaWindowTest, ReloadAsksOnlyWhenModifiedAndKeepsEditsItCannotReplace)
{
    // Untitled: nothing at all.
    app->OpenFromArguments(SStringArray());
    Edit("draft");
    EXPECT_FALSE(app->ReloadDocument());
    EXPECT_TRUE(g_boxes.empty());
    EXPECT_EQ(EditorText(), "draft");

    // Unchanged: reloads without a question, the caret back in place.
    OpenFixture();
    app->GetEditor()->SetSelection(4, 3, -1, -1);
    WriteAll(file, NumberedLines(6) + "\r\nnew");
    EXPECT_TRUE(app->ReloadDocument());
    // The log was not cleared since the draft, so this also shows that OpenFromArguments replaced
    // the modified draft without asking.
    EXPECT_TRUE(g_boxes.empty());
    EXPECT_EQ(EditorText(), NumberedLines(6) + "\r\nnew");
    EXPECT_EQ(app->GetEditor()->GetCaretLine(), 4);
    EXPECT_EQ(app->GetEditor()->GetCaretColumn(), 3);
    EXPECT_FALSE(app->GetEditor()->HasSelection());

    // Modified and No: nothing.
    Edit();
    std::string edited = EditorText();
    g_answer = IDNO;
    EXPECT_FALSE(app->ReloadDocument());
    ASSERT_EQ(g_boxes.size(), 1u);
    EXPECT_EQ(g_boxes[0].text, "Are you sure to want to reload the document?");
    EXPECT_EQ(g_boxes[0].caption, "Modified");
    EXPECT_EQ(EditorText(), edited);

    // Modified, Yes, and the file gone: the edits stay, still modified.
    g_boxes.clear();
    g_answer = IDYES;
    // Yes agrees to lose the edits, yet they may go only if the file can be read in their place.
    DeleteFileA(file.c_str());
    EXPECT_FALSE(app->ReloadDocument());
    EXPECT_EQ(EditorText(), edited);
    EXPECT_TRUE(app->IsModified());
    EXPECT_EQ(Title(), "f.src* - Versetta");
}

TEST_F(VersettaWindowTest, LineEndsSurviveOpenAndSave)
{
    // Three lines: two CR LF, none after the last.
    WriteAll(file, "a\r\nb\r\nc");
    OpenFixture();
    Edit("x");
    Command(PWndApp::CMD_SAVE);
    EXPECT_EQ(ReadAll(file), "xa\r\nb\r\nc");
    EXPECT_FALSE(app->IsModified());
    EXPECT_EQ(Title(), "f.src - Versetta");

    // LF only: every line kept, saved with CR LF.
    std::string unix = folder + "unix.src";
    WriteAll(unix, "one\ntwo\n\nfour");
    app->OpenFromArguments(Arguments({unix}));
    // The empty line between the two line feeds counts as the third.
    EXPECT_EQ(app->GetEditor()->GetLineCount(), 4);
    Command(PWndApp::CMD_SAVE);  // unmodified: saved as it stands
    EXPECT_EQ(ReadAll(unix), "one\r\ntwo\r\n\r\nfour");
}

TEST_F(VersettaWindowTest, AlignReplacesTheTextAsOneUndoStep)
{
    WriteAll(file, "left\r\n  words here");
    OpenFixture();
    // Compared as a difference, so the test does not depend on what opening the file leaves in the
    // undo list.
    int undo = app->GetEditor()->GetUndoCount();
    Command(PWndApp::CMD_ALIGN_RIGHT);
    ASSERT_EQ(app->GetEditor()->GetLineCount(), 2);
    std::string first = Text(*app->GetEditor()->GetLine(0));
    // 76 blanks and the four letters of the word make 80, so the right edge lies at column 80.
    EXPECT_EQ(first, std::string(76, ' ') + "left");
    EXPECT_EQ(app->GetEditor()->GetUndoCount(), undo + 1);
    EXPECT_TRUE(app->IsModified());
    // A single undo brings back both lines with their own leading blanks, so the align must have
    // been one step.
    Command(PWndApp::CMD_UNDO);
    EXPECT_EQ(EditorText(), "left\r\n  words here");
}

// The keys, sent through the system's input queue to the editor, do what
// the menu items do.
TEST_F(VersettaWindowTest, KeysActAsTheMenuItems)
{
    auto press = [this](std::vector<WORD> keys) {
        // Sent input goes to the window that has the focus, so the editor is focused before each
        // press and the pump lets the change take effect.
        SetForegroundWindow(app->GetHandle());
        app->GetEditor()->SetFocus();
        realinput::Pump(50);
        PressKeys(keys, realinput::Pump);
    };
    OpenFixture();
    Edit("keyed ");
    press({VK_CONTROL, 'S'});
    // Twelve characters: the six typed ones and the six of the old first line.
    EXPECT_EQ(ReadAll(file).substr(0, 12), "keyed line 1");
    EXPECT_FALSE(app->IsModified());

    WriteAll(file, "changed on disk");
    // The save just before left the document unmodified, so F5 reloads without a question.
    press({VK_F5});
    EXPECT_EQ(EditorText(), "changed on disk");

    press({VK_CONTROL, 'P'});
    EXPECT_EQ(g_printed, 1);

    std::string other = folder + "other.src";
    WriteAll(other, "other text");
    ChooseFile(other);
    press({VK_CONTROL, 'O'});
    EXPECT_EQ(EditorText(), "other text");
    EXPECT_EQ(Title(), "other.src - Versetta");

    press({VK_CONTROL, 'N'});
    EXPECT_EQ(Title(), "Untitled - Versetta");
    // Each step began on an unmodified document, so no box came up in the whole run.
    EXPECT_TRUE(g_boxes.empty());

    press({VK_CONTROL, 'Q'});
    EXPECT_FALSE(IsWindow(app->GetHandle()));
}

}  // namespace
