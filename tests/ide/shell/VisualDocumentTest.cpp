// The "Visual Code" document inside the IDE's main window: a project made
// from the Visual template beside the IDE, its visual code opened from the
// project tree's node, edited, saved, closed and opened again.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "MainWindowFixture.h"
#include "ProcessWindow.h"
#include "PBug.h"
#include "PDoc.h"
#include "PObjectDefinition.h"
#include "PResourceCtrl.h"
#include "PVisual.h"
#include "PVisualCode.h"
#include "PVisualDialogEditor.h"
#include "PVisualDocument.h"
#include "SDialogEditor.h"
#include "PPreference.h"
#include "PVisualDlg.h"
#include "PVisualObj.h"
#include "PVisualPanelCtrl.h"
#include "PVisualPropertyCtrl.h"
#include "PVisualRou.h"
#include "PVisualView.h"
#include "PWndAlerts.h"
#include "PWndApp.h"
#include "SDisk.h"
#include "SMessageBox.h"
#include "SSplash.h"
#include "STreeCtrl.h"
#include "SdkMessages.h"
#include "TestFiles.h"
#include "TestPaths.h"
#include "VisualTemplate.h"
#include "TestText.h"

namespace {

using mainwindow::Pump;
using mainwindow::TreeItems;
using testfiles::ReadAll;

using testtext::Text;

int QuietBox(HWND, const char*, const char*, UINT)
{
    return IDNO;
}

class VisualDocumentTest : public mainwindow::MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        SetSdkMessageBoxFunction(QuietBox);
        ASSERT_NO_FATAL_FAILURE(OpenWindow());
    }
    // A copy of the template under the scratch folder's name, its visual
    // code opened.
    void OpenTemplate(const std::string& name)
    {
        ASSERT_NO_FATAL_FAILURE(visualtemplate::Copy(name, &folder));
        ASSERT_NO_FATAL_FAILURE(visualtemplate::Open(app, folder));
    }

    std::string folder;
};

}  // namespace

TEST_F(VisualDocumentTest, TemplateProjectEditsSavesClosesAndReopens)
{
    // The template stands beside the IDE program, as the build put it.
    const std::string source = visualtemplate::Source();
    ASSERT_TRUE(SDisk().IsFile((source + "Default.mvk").c_str())) << source;
    ASSERT_NO_FATAL_FAILURE(OpenTemplate("visual-document"));
    const std::string res = folder + "res\\";

    PDoc* document = app->GetVisualDoc();
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(Text(document->GetTitle()), "Visual Code");
    PVisual* visual = document->GetVisual();
    ASSERT_NE(visual, nullptr);
    ASSERT_NE(visual->GetPropertyCtrl(), nullptr);
    ASSERT_NE(visual->GetPanelCtrl(), nullptr);
    EXPECT_EQ(visual->GetPanelCtrl()->GetGroupCount(), 4);
    STreeCtrl* tree = app->GetResourceCtrl()->GetTree();
    HTREEITEM root = app->GetResourceCtrl()->FindVisualCodeNode();
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(visual->GetClassCount(), 1);
    EXPECT_EQ(tree->GetChildItem(root), visual->GetClass(0)->GetItem());

    // A button with its handlers, made through the model: the tree shows
    // it and the tab is marked modified.
    int index = app->IndexOfDocument(document);
    EXPECT_FALSE(app->IsDocumentModified(index));
    PVisualDlg* dlg = visual->GetClass(0);
    PVisualObj* button =
        visual->CreateObject(dlg, nullptr, false, visual->FindClassDefinition("Button"), "go", false);
    ASSERT_NE(button, nullptr);
    ASSERT_NE(button->GetItem(), nullptr);
    EXPECT_GT(tree->GetChildCount(button->GetItem(), false), 0);
    EXPECT_TRUE(app->IsDocumentModified(index));

    // Selecting the button's item in the tree shows it in the document.
    tree->SelectItem(button->GetItem());
    Pump();
    EXPECT_EQ(visual->GetCurrentObject(), button);

    const std::string items = TreeItems(tree, root);
    ASSERT_TRUE(app->SaveDocument(index));
    const std::string saved = ReadAll(res + "vcg\\source.dat");
    const std::string dialogs = ReadAll(res + "vcg\\dialog.dat");
    EXPECT_NE(saved.find("m_go"), std::string::npos);

    // Closing takes the model's items out of the tree.
    app->RemoveDocument(index);
    EXPECT_EQ(app->GetVisualDoc(), nullptr);
    EXPECT_EQ(tree->GetChildItem(root), nullptr);

    ASSERT_TRUE(app->OpenDocument(DOC_VISUAL, (res + "vcg.gen").c_str()));
    document = app->GetVisualDoc();
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(TreeItems(tree, root), items);
    ASSERT_TRUE(app->SaveDocument(app->IndexOfDocument(document)));
    EXPECT_EQ(ReadAll(res + "vcg\\source.dat"), saved);
    EXPECT_EQ(ReadAll(res + "vcg\\dialog.dat"), dialogs);
}

TEST_F(VisualDocumentTest, AVisualCodeThatCannotBeReadOpensNoDocument)
{
    ASSERT_NO_FATAL_FAILURE(visualtemplate::Copy("visual-document-broken", &folder));
    std::ofstream(folder + "res\\vcg\\source.dat", std::ios::binary) << "object Main\r\n{\r\n";
    ASSERT_TRUE(app->OpenProject((folder + "Default.mvk").c_str()));
    EXPECT_FALSE(app->OpenDocument(DOC_VISUAL, (folder + "res\\vcg.gen").c_str()));
    EXPECT_EQ(app->GetVisualDoc(), nullptr);
    HTREEITEM root = app->GetResourceCtrl()->FindVisualCodeNode();
    EXPECT_EQ(app->GetResourceCtrl()->GetTree()->GetChildItem(root), nullptr);
}

TEST_F(VisualDocumentTest, FoundCodeNodesFillTheAlertsAndOpenAtTheirPlace)
{
    ASSERT_NO_FATAL_FAILURE(OpenTemplate("visual-document-find"));
    PVisual* visual = app->GetVisualDoc()->GetVisual();
    ASSERT_NE(visual, nullptr);
    // The template's close button closes the dialog in its click handler.
    PVisualObj* button = nullptr;
    PVisualRou* handler = visualtemplate::CodeHandler(visual, &button);
    ASSERT_NE(handler, nullptr);
    ASSERT_EQ(Text(button->GetName()), "m_close");
    PVisualCode* node = handler->GetCodeAt(0);
    const std::string place = "Main.m_close." + Text(handler->GetName()) + "()";
    // A routine that no class holds (deleted meanwhile) gives no row.
    PVisualRou loose(PVisualRou::KIND_FUNCTION);

    struct Case {
        const char* name;
        std::vector<PVisualRou*> routines;  // empty: the one common routine
        PVisualRou* routine;
        int rows;
    } cases[] = {
        {"a routine per node", {handler, &loose}, nullptr, 1},
        {"one routine for all", {}, handler, 2},
        {"a routine per node, the list short", {handler}, nullptr, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rows of an earlier search go first.
        app->GetAlerts()->AddVisualMessage("earlier", "Main", "", "Constructor", 0);
        SArray<PVisualCode*> nodes;
        nodes.Add(node);
        nodes.Add(node);
        SArray<PVisualRou*> routines;
        for (PVisualRou* routine : c.routines)
            routines.Add(routine);
        app->ShowFindResults("Main.MAX", nodes, c.routines.empty() ? nullptr : &routines, c.routine);
        nodes.RemoveAll();
        routines.RemoveAll();
        ASSERT_EQ(app->GetAlertCount(), c.rows);
        for (int row = 0; row < c.rows; row++) {
            EXPECT_EQ(Text(app->GetAlertText(row, 0)), "Main.MAX");
            EXPECT_EQ(Text(app->GetAlertText(row, 1)), place);
            EXPECT_EQ(Text(app->GetAlertText(row, 2)), "1");
            EXPECT_EQ(app->GetAlerts()->GetRowType(row), PWndAlerts::ROW_VISUAL);
        }
    }
    // A run-time error there goes to the same place (its balloon has a test
    // of its own).
    PBug bug(PBug::KIND_RUN, 3001);
    bug.ClassName = "Main";
    bug.ObjectName = "m_close";
    bug.FunctionName = handler->GetName();
    bug.Instruction = 1;
    app->ShowVisualRunError(bug);
    EXPECT_EQ(visual->GetCurrentRoutine(), handler);
    EXPECT_EQ(visual->GetCurrentLine(), node);

    // A breakpoint on the node goes to the start-up file as the line of the
    // generated source that holds the node's text.
    node->SetBreakpoint(true);
    SStringArray breakpoints;
    ASSERT_EQ(app->ListBreakpoints(&breakpoints), 1);
    const std::string entry = Text(breakpoints.Get(0));
    const std::string file = folder + "res\\source\\VisualCodeGenerator.src";
    ASSERT_GT(entry.size(), file.size() + 3);
    EXPECT_EQ(entry.substr(0, 2), "1*");
    EXPECT_EQ(entry.substr(entry.size() - file.size() - 1), "*" + file);
    int line = std::atoi(entry.c_str() + 2);
    ASSERT_TRUE(app->SaveDocument(app->IndexOfDocument(app->GetVisualDoc())));
    std::string generated = ReadAll(folder + "res\\vcg\\source.dat");
    size_t start = 0;
    for (int i = 1; i < line && start != std::string::npos; i++)
        start = generated.find('\n', start) == std::string::npos ? std::string::npos
                                                                 : generated.find('\n', start) + 1;
    ASSERT_NE(start, std::string::npos) << entry;
    EXPECT_EQ(generated.substr(start, generated.find('\r', start) - start), "\t_00000001.Close()") << entry;

    // Delete All Breakpoints takes the visual code's as well.
    app->OnCommand(5252);
    EXPECT_FALSE(node->HasBreakpoint());

    // The row opens at its routine and instruction.
    app->GetAlerts()->OpenRow(0);
    EXPECT_EQ(visual->GetCurrentRoutine(), handler);
    EXPECT_EQ(Text(app->GetStatusBar()->GetText(1)), place + " at instruction 1");
}

namespace {

// The pop-up menu the menu loop shows, read on the loop's first tick and
// then closed.
HMENU g_shownMenu = nullptr;

void CALLBACK ReadShownMenu(HWND, UINT, UINT_PTR timer, DWORD)
{
    HWND popup = processwindow::Find({GetCurrentProcessId(), nullptr, 0, 0, "#32768", nullptr, nullptr});
    if (!popup)
        return;
    KillTimer(nullptr, timer);
    g_shownMenu = reinterpret_cast<HMENU>(SendMessageA(popup, MN_GETHMENU, 0, 0));
    EndMenu();
}

// The first item of each kind below item, by kind.
void FirstItemsByKind(STreeCtrl* tree, PVisual* visual, HTREEITEM item, HTREEITEM* byKind)
{
    for (HTREEITEM child = tree->GetChildItem(item); child; child = tree->GetNextSibling(child)) {
        const int kind = visual->GetItemKind(child);
        if (kind > 0 && kind < 10 && !byKind[kind])
            byKind[kind] = child;
        FirstItemsByKind(tree, visual, child, byKind);
    }
}

}  // namespace

// A right click on an item below "Visual Code" shows the menu of the item's
// model element; a folder has none.
TEST_F(VisualDocumentTest, RightClickOnAVisualItemShowsTheMenuOfItsKind)
{
    ASSERT_NO_FATAL_FAILURE(OpenTemplate("visual-document-menus"));
    PVisual* visual = app->GetVisualDoc()->GetVisual();
    ASSERT_NE(visual, nullptr);
    PVisualDlg* dlg = visual->GetClass(0);
    ASSERT_NE(visual->CreateObject(dlg, nullptr, false, visual->FindClassDefinition("StringArray"), "list", false),
              nullptr);
    STreeCtrl* tree = app->GetResourceCtrl()->GetTree();
    HTREEITEM byKind[10] = {};
    FirstItemsByKind(tree, visual, app->GetResourceCtrl()->FindVisualCodeNode(), byKind);

    struct Case {
        int kind;
        bool menu;
    } cases[] = {
        {PVisual::ITEM_CLASS, true},  {PVisual::ITEM_FOLDER, false},  {PVisual::ITEM_DIALOG_OBJECT, true},
        {PVisual::ITEM_OBJECT, true}, {PVisual::ITEM_HANDLER, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        HTREEITEM item = byKind[c.kind];
        ASSERT_NE(item, nullptr);
        tree->SelectItem(item);
        Pump();
        RECT box = {};
        tree->GetItemRect(item, &box, true);
        g_shownMenu = nullptr;
        const UINT_PTR timer = SetTimer(nullptr, 0, 40, ReadShownMenu);
        // What the tree tells its parent of a right press on the item.
        MouseEventRecord press = {4 | 8, (box.left + box.right) / 2, (box.top + box.bottom) / 2, 0, 0};
        SendMessageA(GetParent(tree->GetHandle()), SCM_TREE + STN_MOUSE, reinterpret_cast<WPARAM>(tree),
                     reinterpret_cast<LPARAM>(&press));
        // The menu follows once the press is handled.
        Pump();
        realinput::Pump(200);
        KillTimer(nullptr, timer);
        EXPECT_EQ(g_shownMenu, c.menu ? visual->GetMenu(c.kind - 1)->GetHandle() : nullptr);
        Pump();
    }
}

TEST_F(VisualDocumentTest, ARunTimeErrorInTheVisualCodeShowsItsBalloonAtTheInstruction)
{
    // The balloon's picture is among the IDE program's resources.
    HMODULE images = LoadLibraryExA(testpaths::IdeProgram().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(images, nullptr);
    app->SetResourceModule(images);
    ASSERT_NO_FATAL_FAILURE(OpenTemplate("visual-document-balloon"));
    PVisual* visual = app->GetVisualDoc()->GetVisual();
    ASSERT_NE(visual, nullptr);
    PVisualRou* handler = visualtemplate::CodeHandler(visual);
    ASSERT_NE(handler, nullptr);
    // Far more lines than the view holds: the instruction lies below it.
    for (int i = 0; i < 80; i++) {
        PVisualCode* copy = new PVisualCode();
        copy->CopyFrom(handler->GetCodeAt(0));
        handler->GetCode().Add(copy);
    }
    // Another routine is shown first, scrolled to its top.
    visual->GoToRoutine("Main", "", "Constructor");

    struct Case {
        const char* name;
        const char* object;
        const char* routine;
        int instruction;  // from 1
        bool shown;
    } cases[] = {
        {"below the view", "m_close", TextOf(handler->GetName()), 70, true},
        {"the first line", "m_close", TextOf(handler->GetName()), 1, true},
        {"past the routine's end", "m_close", TextOf(handler->GetName()), 500, false},
        {"no such routine", "m_close", "NoSuchHandler", 1, false},
        {"no instruction", "m_close", TextOf(handler->GetName()), 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PBug bug(PBug::KIND_RUN, 3001);
        bug.ClassName = "Main";
        bug.ObjectName = c.object;
        bug.FunctionName = c.routine;
        bug.Instruction = c.instruction;
        if (app->GetErrorBalloon())
            app->GetErrorBalloon()->Stop();
        ASSERT_EQ(app->ShowVisualRunError(bug), c.shown);
        SSplash* balloon = app->GetErrorBalloon();
        if (!c.shown) {
            EXPECT_TRUE(!balloon || !balloon->IsRunning());
            continue;
        }
        PVisualCode* line = handler->GetLine(c.instruction - 1, false);
        EXPECT_EQ(visual->GetCurrentRoutine(), handler);
        EXPECT_EQ(visual->GetCurrentLine(), line);
        PVisualView* view = visual->GetView();
        EXPECT_TRUE(view->IsLineVisible(line));
        EXPECT_EQ(view->GetVScroll(), visual->GetVScrollPos()) << "the view and its window agree";
        int top = view->GetLineTop(line);
        ASSERT_GE(top, 0);
        ASSERT_NE(balloon, nullptr);
        ASSERT_TRUE(balloon->IsRunning());
        // The tip points at the middle of the row's left edge.
        POINT row = {0, top};
        ClientToScreen(visual->GetHandle(), &row);
        RECT rect;
        GetWindowRect(balloon->GetWindow()->GetHandle(), &rect);
        EXPECT_EQ(rect.left, row.x - 100);
        EXPECT_EQ(rect.top, row.y + view->GetLineHeight() / 2 - 152);
        EXPECT_EQ(Text(app->GetStatusBar()->GetText(1)),
                  "Main.m_close." + Text(handler->GetName()) + "() at instruction " + std::to_string(c.instruction));
    }
    app->GetErrorBalloon()->Stop();
    app->SetResourceModule(nullptr);
    FreeLibrary(images);
}

namespace {

std::vector<std::string> g_boxes;

int RecordingBox(HWND, const char* text, const char* title, UINT)
{
    g_boxes.push_back(std::string(title ? title : "") + ": " + (text ? text : ""));
    return IDOK;
}

// Waits a bounded time for the first box, then a moment for a second.
void WaitForBoxes()
{
    for (int waited = 0; waited < 200 && g_boxes.empty(); waited++)
        realinput::Pump(20);
    realinput::Pump(300);
}

// Every file below folder with its bytes, to tell that nothing was written.
std::string FolderBytes(const std::string& folder)
{
    SStringArray files;
    SDisk().FindEx(&files, (folder + "*").c_str(), true, false, true, true, false);
    files.Sort();
    std::string all;
    for (int i = 0; i < files.GetCount(); ++i)
        all += Text(files.Get(i)) + "\n" + ReadAll(Text(files.Get(i))) + "\n";
    return all;
}

}  // namespace

// The Visual Code node of a project without visual code, and a visual code
// whose stored source is damaged, double-clicked with the mouse: one box
// each that tells the cause, no tab, nothing written.
TEST_F(VisualDocumentTest, AFailedOpenOfTheVisualCodeShowsOneBoxWithItsCause)
{
    folder = testpaths::TempDir() + "visual-none\\";
    SDisk disk;
    disk.DeleteFolder(folder.c_str(), true);
    ASSERT_TRUE(disk.CopyFolder((testpaths::DataDir() + "..\\..\\..\\samples\\sample\\").c_str(),
                                folder.c_str()));
    ASSERT_TRUE(app->OpenProject((folder + "sample.mvk").c_str()));
    const std::string before = FolderBytes(folder + "res\\");
    const int tabs = app->GetDocumentCount();
    SetSdkMessageBoxFunction(RecordingBox);
    g_boxes.clear();
    ASSERT_TRUE(mainwindow::ClickTreeItem(app->GetResourceCtrl()->GetTree(),
                                          app->GetResourceCtrl()->FindVisualCodeNode(), true));
    WaitForBoxes();
    ASSERT_EQ(g_boxes.size(), 1u);
    EXPECT_EQ(g_boxes[0], "Mivoka: This project has no visual code.");
    EXPECT_EQ(app->GetDocumentCount(), tabs);
    EXPECT_EQ(app->GetVisualDoc(), nullptr);
    EXPECT_EQ(FolderBytes(folder + "res\\"), before);

    ASSERT_NO_FATAL_FAILURE(visualtemplate::Copy("visual-damaged", &folder));
    std::ofstream(folder + "res\\vcg\\source.dat", std::ios::binary) << "object Main\r\n{\r\n";
    ASSERT_TRUE(app->OpenProject((folder + "Default.mvk").c_str()));
    const std::string damaged = FolderBytes(folder + "res\\");
    g_boxes.clear();
    ASSERT_TRUE(mainwindow::ClickTreeItem(app->GetResourceCtrl()->GetTree(),
                                          app->GetResourceCtrl()->FindVisualCodeNode(), true));
    WaitForBoxes();
    SetSdkMessageBoxFunction(QuietBox);
    ASSERT_EQ(g_boxes.size(), 1u);
    EXPECT_EQ(g_boxes[0].rfind("Visual Code: The file ", 0), 0u) << g_boxes[0];
    EXPECT_NE(g_boxes[0].find("source.dat cannot be read"), std::string::npos) << g_boxes[0];
    EXPECT_EQ(app->GetVisualDoc(), nullptr);
    EXPECT_EQ(app->GetDocumentCount(), tabs);
    EXPECT_EQ(FolderBytes(folder + "res\\"), damaged);
}

// The designer of the dialog pages follows the preferences' snap switch
// at once, as every dialog editor does.
TEST_F(VisualDocumentTest, APreferencesChangeReachesTheOpenDesigner)
{
    CloseWindow();
    PVisualDocument::SetDesignerMaker(&PVisualDialogEditor::Make);
    ASSERT_NO_FATAL_FAILURE(OpenWindow());
    ASSERT_NO_FATAL_FAILURE(OpenTemplate("visual-preferences"));
    PVisual* visual = app->GetVisualDoc()->GetVisual();
    SDialogEditor* designer = dynamic_cast<SDialogEditor*>(visual->GetDesigner());
    PVisualDocument::SetDesignerMaker(nullptr);
    ASSERT_NE(designer, nullptr);
    for (bool snap : {true, false, true}) {
        app->GetPreferences()->snap = snap;
        app->ApplyPreferences(true);
        EXPECT_EQ(designer->GetStepX(false) > 1, snap) << snap;
    }
}
