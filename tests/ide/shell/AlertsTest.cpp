// The alerts pane: the rows that records and visual code messages make (a
// table), opening a row at its place (a project source, a file outside the
// project by its full path, the external editor for a file the IDE shows
// without a text editor, nothing for a row without a file), Enter without a
// selection, the visual code's location texts, the error marks of open
// sources, and the Debug menu's Toggle Breakpoint.
#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>
#include <string>
#include <vector>

#include "PBug.h"
#include "PDoc.h"
#include "PSourceEditors.h"
#include "PWndAlerts.h"
#include "PWndApp.h"
#include "SDisk.h"
#include "SMessageBox.h"
#include "SVersettaCtrl.h"
#include "SdkStartup.h"
#include "TestPaths.h"
#include "TestFiles.h"
#include "TestText.h"

namespace {

using testfiles::WriteAll;

using testtext::Text;

std::string Lines(int count)
{
    std::string text;
    for (int i = 1; i <= count; i++)
        text += "// line " + std::to_string(i) + "\r\n";
    return text;
}

// Answers a message box with OK at once, so that no test stops to wait for a click.
int QuietBox(HWND, const char*, const char*, UINT)
{
    return IDOK;
}

// The main window with its external editor recorded instead of started.
class RecordingApp : public PWndApp {
public:
    // Keeps each call as "file:line", for example "C:\x.src:12". A null file becomes an empty
    // name, because a std::string must not be built from a null pointer.
    void OpenInExternalEditor(const char* file, int line) override
    {
        external.push_back(std::string(file ? file : "") + ":" + std::to_string(line));
    }
    // The calls in the order they came; the tests compare the whole list, so an extra call fails
    // them too.
    std::vector<std::string> external;
};

// Gives each test its own main window and a project on disk whose files have twenty lines each.
// The settings made outside the window, such as the message box function and the editor maker, are
// undone in TearDown() so that they do not reach the next test.
class AlertsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitSdk(GetModuleHandleA(nullptr), SW_SHOWNORMAL, false, false, false);
        // Takes any pending quit message off this thread's queue. One left by an earlier window
        // would end the first message loop that meets it.
        MSG quit;
        while (PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
        SetSdkMessageBoxFunction(QuietBox);
        // The maker is a member of this fixture, so the pointer has to be withdrawn in TearDown()
        // before the fixture goes.
        PDoc::SetSourceEditorMaker(&editors);
        app = new RecordingApp();
        ASSERT_TRUE(app->Create());
        app->ShowWindow(SW_SHOW);
        folder = testpaths::TempDir() + "alerts\\";
        SDisk disk;
        // What an earlier run left behind goes first, so the project starts from exactly the files
        // written below.
        disk.DeleteFolder(folder.c_str(), true);
        disk.CreateFolder((folder + "res\\source").c_str(), true);
        disk.CreateFolder((folder + "res\\vcg").c_str(), true);
        disk.CreateFolder((folder + "lib").c_str(), true);
        // The assignment inside the call sets the member and writes the file in one step; the
        // tests use the same path later to find the document.
        WriteAll(source = folder + "res\\source\\main.src", Lines(20));
        WriteAll(outside = folder + "lib\\inc.src", Lines(20));
        // Stands in for the generated source: no VisualCodeGenerator.src is written to res\source,
        // and the external editor test expects this file instead.
        WriteAll(folder + "res\\vcg\\source.dat", Lines(20));
        std::string project = folder + "alerts.mvk";
        WriteAll(project, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<xml><general><version value=\"1.0.0.0\"/>"
                          "</general><application><name value=\"alerts\"/></application><versions>"
                          "<default value=\"Exe\"/><version><name value=\"Exe\"/><type value=\"0\"/>"
                          "</version></versions></xml>\r\n");
        ASSERT_TRUE(app->OpenProject(project.c_str()));
    }
    void TearDown() override
    {
        // The preference is reached through the window, so it has to be set before the window is
        // deleted.
        app->GetPreferences()->autoSyntax = true;
        delete app;
        PDoc::SetSourceEditorMaker(nullptr);
        SetSdkMessageBoxFunction(nullptr);
        UninitSdk();
    }
    // Makes a record for a table row. The line counts from 1, with -1 for none; an empty file name
    // leaves File as the constructor made it, which gives a row without a file.
    PBug Record(int kind, int code, const std::string& file, int line)
    {
        PBug bug(kind, code);
        if (!file.empty())
            bug.File.Set(file.c_str());
        bug.Line = line;
        return bug;
    }
    // Hands over heap copies, since the records the tests write in braces end with the statement
    // that calls this.
    void Show(const std::vector<PBug>& bugs)
    {
        SArray<PBug*> list;
        for (const PBug& bug : bugs)
            list.Add(new PBug(bug));
        app->ShowBugs(&list, true);
    }
    // Joins the row's type and its first three columns with "|", so that one comparison covers
    // text, source and line: "1|2001: ...|main.src|7".
    std::string Row(int row)
    {
        PWndAlerts* alerts = app->GetAlerts();
        return std::to_string(alerts->GetRowType(row)) + "|" + Text(alerts->GetRowText(row, 0)) + "|" +
               Text(alerts->GetRowText(row, 1)) + "|" + Text(alerts->GetRowText(row, 2));
    }
    // Finds the editor through the open document of that path. Null means that no document is open
    // or that it has no text editor, so callers check the result before they use it.
    SVersettaCtrl* EditorOf(const std::string& path)
    {
        PDoc* document = app->GetDoc(app->FindDocument(path.c_str()));
        return document ? document->GetTextEditor() : nullptr;
    }
    std::string Status() { return Text(app->GetStatusBar()->GetText(1)); }

    PSourceEditors editors;
    RecordingApp* app = nullptr;
    std::string folder, source, outside;
};

}  // namespace

TEST_F(AlertsTest, RecordsAndMessagesMakeTheirRows)
{
    PBug visual(PBug::KIND_RUN, 3001);
    visual.File.Set((folder + "res\\source\\VisualCodeGenerator.src").c_str());
    visual.ClassName = "App";
    visual.FunctionName = "Run";
    visual.Instruction = 4;
    visual.Line = 210;
    // The copy keeps file, class and instruction; the object name alone adds the middle part of
    // "App.m_button.OnClick()".
    PBug handler = visual;
    handler.ObjectName = "m_button";
    handler.FunctionName = "OnClick";
    // Without a code the row shows the name alone, with no "0: " in front.
    PBug named(PBug::KIND_NONE, 0);
    named.Name = "Line 12 could not be read";
    Show({Record(PBug::KIND_FILE, 1001, source, -1), Record(PBug::KIND_COMPILE, 2001, source, 7),
          Record(PBug::KIND_COMPILE, 2321, "", -1), Record(PBug::KIND_RUN, 3001, outside, 3), visual, handler,
          named});
    // The instruction counts from 0 here and is shown from 1, so 2 becomes 3 in the row; the
    // Instruction of a record, 4 above, is shown as it is.
    app->GetAlerts()->AddVisualMessage("This line does nothing", "App", "", "Run", 2);

    // The wording is asked from the window, so the expected rows hold whatever the error texts
    // say.
    const std::string text1001 = Text(app->GetErrorText(1001, nullptr));
    const std::string text2001 = Text(app->GetErrorText(2001, nullptr));
    const std::string text2321 = Text(app->GetErrorText(2321, nullptr));
    const std::string text3001 = Text(app->GetErrorText(3001, nullptr));
    const std::vector<std::string> expected = {
        "0|1001: " + text1001 + "|main.src|-1",
        "1|2001: " + text2001 + "|main.src|7",
        "1|2321: " + text2321 + "||-1",
        "1|3001: " + text3001 + "|" + outside + "|3",
        "2|3001: " + text3001 + "|App.Run()|4",
        "2|3001: " + text3001 + "|App.m_button.OnClick()|4",
        "1|Line 12 could not be read||-1",
        "2|This line does nothing|App.Run()|3",
    };
    // The count is asserted first because the loop reads a row for each expected text.
    ASSERT_EQ(app->GetAlertCount(), int(expected.size()));
    for (size_t i = 0; i < expected.size(); i++)
        EXPECT_EQ(Row(int(i)), expected[i]) << "row " << i;

    app->ClearAlerts();
    EXPECT_EQ(app->GetAlertCount(), 0);
}

TEST_F(AlertsTest, ARowOpensWhereItsRecordPoints)
{
    // Row 0 has no file, row 1 points into the project, row 2 outside it, and row 3 is a file
    // error that does have a file and a line.
    Show({Record(PBug::KIND_COMPILE, 2321, "", -1), Record(PBug::KIND_COMPILE, 2001, source, 7),
          Record(PBug::KIND_RUN, 3001, outside, 12), Record(PBug::KIND_FILE, 1001, source, 3)});
    PWndAlerts* alerts = app->GetAlerts();

    // A row without a file and a file error open nothing.
    alerts->OpenRow(0);
    alerts->OpenRow(3);
    // No row has the index -1; it must be passed over like the two rows above.
    alerts->OpenRow(-1);
    EXPECT_EQ(app->GetDocumentCount(), 0);
    EXPECT_TRUE(app->external.empty());

    // A project source by its name, at its line, with its error mark; the
    // editor's syntax checking, which redoes the marks of the lines it sees
    // on every paint, leaves it (the line itself is sound).
    alerts->OpenRow(1);
    SVersettaCtrl* editor = EditorOf(source);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->GetCaretLine(), 6);
    EXPECT_TRUE(editor->IsErrorLine(6)) << "the record's line is marked";
    // UpdateWindow() paints before it returns, so the syntax check has run by the time the mark is
    // looked at again.
    editor->Redraw();
    UpdateWindow(editor->GetHandle());
    EXPECT_TRUE(editor->IsErrorLine(6)) << "the mark outlives a syntax check";
    EXPECT_FALSE(editor->IsLineChecked(6)) << "no syntax error on the line";
    // It goes with its line when a line above goes.
    editor->RemoveLine(0);
    EXPECT_TRUE(editor->IsErrorLine(5));
    EXPECT_FALSE(editor->IsErrorLine(6));

    // A file outside the project: shown by its full path, opened by it.
    EXPECT_EQ(Text(alerts->GetRowText(2, PWndAlerts::COLUMN_SOURCE)), outside);
    alerts->OpenRow(2);
    editor = EditorOf(outside);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->GetCaretLine(), 11);
    EXPECT_TRUE(app->external.empty());

    // New alerts take the old marks away.
    app->ClearAlerts();
    EXPECT_FALSE(EditorOf(source)->IsErrorLine(5));
}

TEST_F(AlertsTest, EnterOpensTheSelectedRowAndNothingWithoutOne)
{
    Show({Record(PBug::KIND_COMPILE, 2001, source, 9)});
    SExListCtrl* list = app->GetAlertsList();
    // SendMessage() returns only after the list has handled the key, so the document count can be
    // read at once.
    SendMessageA(list->GetHandle(), WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_EQ(app->GetDocumentCount(), 0) << "no selection";
    list->SetSelection(0);
    SendMessageA(list->GetHandle(), WM_KEYDOWN, VK_RETURN, 0);
    SVersettaCtrl* editor = EditorOf(source);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->GetCaretLine(), 8);
}

TEST_F(AlertsTest, AFileWithoutATextEditorOpensInTheExternalEditor)
{
    // Without the source editor the IDE shows sources read-only, with no
    // line to go to.
    PDoc::SetSourceEditorMaker(nullptr);
    PBug generated = Record(PBug::KIND_RUN, 3001, folder + "res\\source\\VisualCodeGenerator.src", 5);
    Show({Record(PBug::KIND_RUN, 3001, outside, 12), generated,
          Record(PBug::KIND_RUN, 3001, folder + "lib\\gone.src", 2)});
    app->GetAlerts()->OpenRow(0);
    app->GetAlerts()->OpenRow(1);
    app->GetAlerts()->OpenRow(2);
    // Comparing the whole list checks the order as well, and that the third row, whose file was
    // never written, added nothing.
    EXPECT_EQ(app->external, (std::vector<std::string>{outside + ":12", folder + "res\\vcg\\source.dat:5"}))
        << "a file that is gone is not handed on";
}

TEST_F(AlertsTest, AVisualRowNamesItsPlace)
{
    // The three name fields count only where split is true; for a text that is no visual place the
    // output strings are not looked at.
    struct Case {
        const char* source;
        bool split;
        const char* className;
        const char* object;
        const char* routine;
    };
    const Case cases[] = {
        {"App.Run()", true, "App", "", "Run"},
        {"App.m_button.OnClick()", true, "App", "m_button", "OnClick"},
        {"App", false, "", "", ""},
        {"", false, "", "", ""},
    };
    for (const Case& c : cases) {
        SString className, object, routine;
        EXPECT_EQ(PWndAlerts::SplitVisualSource(c.source, &className, &object, &routine), c.split) << c.source;
        if (!c.split)
            continue;
        EXPECT_EQ(Text(className), c.className) << c.source;
        EXPECT_EQ(Text(object), c.object) << c.source;
        EXPECT_EQ(Text(routine), c.routine) << c.source;
    }
    // Instruction 6, counted from 0, reads as 7 in the status bar. Opening a visual row reports
    // its place there.
    app->GetAlerts()->AddVisualMessage("Unused", "App", "", "Run", 6);
    app->GetAlerts()->OpenRow(0);
    EXPECT_EQ(Status(), "App.Run() at instruction 7");
}

TEST_F(AlertsTest, ToggleBreakpointMarksTheCaretLineOfTheCurrentSource)
{
    // With no document open the command has nothing to mark and must simply return.
    app->OnCommand(5251);  // no document: nothing
    ASSERT_TRUE(app->OpenDocument(DOC_SOURCE, source.c_str()));
    SVersettaCtrl* editor = EditorOf(source);
    ASSERT_NE(editor, nullptr);
    editor->SetSelection(4, 0, 4, 0);
    app->OnCommand(5251);
    EXPECT_TRUE(editor->IsLineMarked(4));
    SStringArray breakpoints;
    EXPECT_EQ(app->ListBreakpoints(&breakpoints), 1);
    EXPECT_EQ(Text(breakpoints.Get(0)), "0*5*" + source);
    // The same command on a marked line takes the mark away again.
    app->OnCommand(5251);
    EXPECT_FALSE(editor->IsLineMarked(4));
}

TEST_F(AlertsTest, TheListFillsThePaneAndFollowsItsSize)
{
    PWndAlerts* alerts = app->GetAlerts();
    Show({Record(PBug::KIND_COMPILE, 2001, source, 7)});
    RECT pane, list;
    // Two widths, so that a list sized just once, when the pane was made, would fail on the
    // second.
    for (int width : {300, 700}) {
        alerts->Move(0, 0, width, 150, true);
        alerts->GetClientRect(&pane);
        // The window rectangle is in screen coordinates, so sizes are compared and not positions.
        // The pane's client area starts at 0, which makes its right and bottom its width and
        // height.
        GetWindowRect(alerts->GetList()->GetHandle(), &list);
        EXPECT_EQ(list.right - list.left, pane.right) << width;
        EXPECT_EQ(list.bottom - list.top, pane.bottom) << width;
    }
    EXPECT_EQ(alerts->GetList()->GetColumnCount(), 4);
    // Columns count from 0; index 2 is the one that Row() joins last.
    EXPECT_EQ(Text(alerts->GetList()->GetColumnText(2)), "Line");
}
