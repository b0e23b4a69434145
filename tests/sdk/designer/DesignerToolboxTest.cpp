// The designer's toolbox states and images, its context menu with the
// tab-page commands (a tab of five pages), the test of the dialog, the
// identifier lookup, and the WINDOW kind printing its background.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <string>

#include "DesignerFiles.h"
#include "DesignerWindow.h"
#include "SImage.h"

namespace {

// A null buffer counts as an empty text here, because building a std::string from a null pointer
// is undefined.
std::string Str(const SString& text) { return text.GetBuffer() ? text.GetBuffer() : ""; }

// Menus and modal dialogs run their own loops: a thread timer ends them.
HWND s_testDialog = nullptr;

// "#32768" is the system's window class for pop-up menus. The flag is only ever set to true, so
// the caller must start it at false; answering TRUE keeps the enumeration going.
BOOL CALLBACK FindShownMenu(HWND window, LPARAM found)
{
    char name[16] = "";
    GetClassNameA(window, name, sizeof name);
    if (std::string(name) == "#32768" && IsWindowVisible(window))
        *reinterpret_cast<bool*>(found) = true;
    return TRUE;
}

// Ends this thread's pop-up menu once it shows. The timer is set before the
// real click that opens the menu, and the click's steps pump messages: on a
// loaded machine the first tick came before the menu, and the menu then
// waited for ever. Gives up after 15 s, so that no tick is left to close a
// later test's menu.
int s_endMenuTicks = 0;
void CALLBACK EndMenuSoon(HWND, UINT, UINT_PTR id, DWORD)
{
    bool shown = false;
    EnumThreadWindows(GetCurrentThreadId(), FindShownMenu, reinterpret_cast<LPARAM>(&shown));
    if (!shown && ++s_endMenuTicks < 100)
        return;
    // The count is shared by each use of this timer, so it goes back to zero before the next menu
    // is awaited.
    s_endMenuTicks = 0;
    KillTimer(nullptr, id);
    EndMenu();
}

// Matches a visible window by its caption "Dialog"; host names a window to leave out, and 0 leaves
// out none.
BOOL CALLBACK FindDialog(HWND window, LPARAM host)
{
    char text[64] = "";
    GetWindowTextA(window, text, sizeof text);
    if (window != HWND(host) && IsWindowVisible(window) && std::string(text) == "Dialog")
        s_testDialog = window;
    return TRUE;
}

// Polls until the dialog shows, then ends its modal loop so that TestDialog can return.
// s_testDialog must be null before the timer starts, or an old handle would be taken for the new
// dialog.
void CALLBACK EndTestDialog(HWND, UINT, UINT_PTR id, DWORD)
{
    EnumThreadWindows(GetCurrentThreadId(), FindDialog, 0);
    if (!s_testDialog)
        return;
    KillTimer(nullptr, id);
    if (SWnd* dialog = SWnd::FromHandle(s_testDialog))
        dialog->EndModal(0);
}

std::string s_drawnBlock;
void* s_drawnContext = nullptr;

// The properties come as null-terminated strings one after the other, closed by an empty one.
// "EXTERN_NAME" followed by "Gauge" is kept as "EXTERN_NAME|Gauge|", which a test can search as
// plain text.
void DrawModule(HDC, void*, void* context, const char* properties)
{
    s_drawnContext = context;
    s_drawnBlock.clear();
    for (const char* p = properties; *p; p += strlen(p) + 1)
        s_drawnBlock += std::string(p) + "|";
}

// Answers null when no item has the title, and also when the matching item opens no submenu.
HMENU FindPage(HMENU menu, const char* title)
{
    for (int i = 0; i < GetMenuItemCount(menu); i++) {
        char text[64] = "";
        GetMenuStringA(menu, UINT(i), text, sizeof text, MF_BYPOSITION);
        if (std::string(text) == title)
            return GetSubMenu(menu, i);
    }
    return nullptr;
}

class ToolboxTest : public DesignerWindowTest {
protected:
    // Opens the context menu, lets it close, and answers its handle.
    HMENU OpenMenu()
    {
        HMENU handle = nullptr;
        // The hook runs while the designer is inside ShowContextMenu, which returns only after the
        // menu closes, so the closing timer has to be started from here.
        designer.onMenu = [&handle](SMenu* menu) {
            handle = menu->GetHandle();
            SetTimer(nullptr, 0, 150, EndMenuSoon);
        };
        POINT p = designer.DialogToWindow(300, 300);
        designer.ShowContextMenu(p);
        designerinput::PumpFor(50);
        return handle;
    }
};

}  // namespace

TEST_F(ToolboxTest, ButtonsFollowTheSelection)
{
    SPanelCtrl* box = designer.GetToolbox();
    ASSERT_TRUE(box && box->GetHandle());
    // Looks the button up afresh at each call, so it sees the state left by the latest selection
    // change.
    auto on = [box](int group, int button) { return box->FindButton(group, button)->enabled; };
    EXPECT_FALSE(on(1, 0)) << "the dialog alone";
    EXPECT_TRUE(on(1, 13)) << "crop also fits the dialog";
    EXPECT_FALSE(on(2, 0));
    Record* a = Add(KIND_BUTTON, 10, 10);
    Record* b = Add(KIND_EDIT, 10, 60);
    designer.SelectOnly(a);
    EXPECT_TRUE(on(1, 5));
    EXPECT_FALSE(on(1, 6));
    EXPECT_FALSE(on(1, 10));
    EXPECT_TRUE(on(1, 13));
    EXPECT_TRUE(on(2, 3));
    designer.AddToSelection(b);
    ASSERT_TRUE(designer.RefreshToolbox());
    EXPECT_TRUE(on(1, 6));
    EXPECT_TRUE(on(1, 12));
    EXPECT_TRUE(on(2, 1));
    EXPECT_FALSE(on(2, 2)) << "forward and backward take one control";
    EXPECT_TRUE(box->IsButtonChecked(3, 0)) << "grid shown";
    EXPECT_TRUE(box->IsButtonChecked(3, 1)) << "snapping";
    designer.SetSnap(false);
    EXPECT_FALSE(box->IsButtonChecked(3, 1));
    EXPECT_TRUE(box->IsButtonChecked(0, 0)) << "the selection tool";

    SImage strip;
    // 16 * 36 = 576 pixels hold 36 square images of 16 pixels, the count the image list must
    // report at the end.
    ASSERT_TRUE(strip.Create(16 * 36, 16, PixelFormat32bppARGB));
    SFileMem png;
    ASSERT_TRUE(strip.Save(&png, 0, 32));
    // Back to the start, so that the picture just written can be read.
    png.Begin();
    EXPECT_TRUE(designer.SetToolboxImages(&png, nullptr, nullptr, nullptr));
    EXPECT_EQ(box->FindGroup(0)->source != nullptr, true);
    EXPECT_EQ(ImageList_GetImageCount(box->FindGroup(0)->source), 36);
}

TEST_F(ToolboxTest, ContextMenuServesEveryPageOfATab)
{
    HMENU menu = OpenMenu();
    ASSERT_TRUE(menu);
    EXPECT_TRUE(GetMenuState(menu, 10, MF_BYCOMMAND) & MF_GRAYED) << "Cut with the dialog selected";
    EXPECT_FALSE(GetMenuState(menu, 13, MF_BYCOMMAND) & MF_GRAYED);

    Record* tab = Add(KIND_TAB, 10, 10, 300, 200);
    Record* button = Add(KIND_BUTTON, 20, 40);
    ASSERT_TRUE(tab && button);
    tab->SetProperty("TAB_CONTENT", "One | Two | Three | Four | Five");
    designer.SelectOnly(tab);
    menu = OpenMenu();
    ASSERT_TRUE(menu);
    EXPECT_FALSE(GetMenuState(menu, 10, MF_BYCOMMAND) & MF_GRAYED);
    HMENU fifth = FindPage(menu, "Five");
    ASSERT_TRUE(fifth) << "page titles are trimmed";
    ASSERT_EQ(GetMenuItemCount(fifth), 3) << "select, separator, the button";
    char name[32] = "";
    GetMenuStringA(fifth, 2, name, sizeof name, MF_BYPOSITION);
    EXPECT_EQ(std::string(name), Str(button->Name));
    UINT toggle = GetMenuItemID(fifth, 2);
    // The menu has already closed, so its command is sent by hand, as if the item had been chosen.
    designer.SendMessage(SCM_MENU, 0, toggle);
    SString expected;
    // The property holds pairs of a zero-based page and a control id, each number followed by a
    // space. Page "Five" is 4, so a button with id 2 would give "4 2 ".
    expected.Format("4 %d ", button->Id);
    EXPECT_EQ(Str(tab->GetProperty("TAB_CHILDREN_PRIVATE")), Str(expected));
    EXPECT_TRUE(designer.IsHidden(button)) << "the button is on page 5, page 1 is shown";

    // The menu is opened again because the check mark has to show the pair stored since the last
    // one.
    menu = OpenMenu();
    fifth = FindPage(menu, "Five");
    ASSERT_TRUE(fifth);
    EXPECT_TRUE(GetMenuState(fifth, 2, MF_BYPOSITION) & MF_CHECKED);
    designer.SendMessage(SCM_MENU, 0, GetMenuItemID(fifth, 0));
    EXPECT_EQ(tab->GetIntProperty("TAB_SELECTION"), 4) << "the page's select item";
    EXPECT_FALSE(designer.IsHidden(button));
    designer.SendMessage(SCM_MENU, 0, GetMenuItemID(fifth, 2));
    EXPECT_EQ(Str(tab->GetProperty("TAB_CHILDREN_PRIVATE")), "") << "a checked control leaves the page";
    EXPECT_EQ(designer.GetUndoCount(), 0) << "tab-page commands record no step";
}

TEST_F(ToolboxTest, SetTabChildDropsPairsOfVanishedPagesAndControls)
{
    Record* tab = Add(KIND_TAB, 10, 10, 300, 200);
    Record* a = Add(KIND_BUTTON, 20, 40);
    Record* b = Add(KIND_BUTTON, 20, 80);
    tab->SetProperty("TAB_CONTENT", "A|B");
    SString pairs;
    // Page 7 does not exist on a tab with pages 0 and 1, and no control has the id 9999. With ids
    // 2 and 3 for a and b, "0 2 7 2 1 9999 " becomes "0 2 1 3 " once b joins page 1.
    pairs.Format("0 %d 7 %d 1 9999 ", a->Id, a->Id);
    tab->SetProperty("TAB_CHILDREN_PRIVATE", pairs.GetBuffer());
    designer.SelectOnly(tab);
    designer.SetTabChild(1, b, true);
    SString expected;
    expected.Format("0 %d 1 %d ", a->Id, b->Id);
    EXPECT_EQ(Str(tab->GetProperty("TAB_CHILDREN_PRIVATE")), Str(expected));
}

TEST_F(ToolboxTest, TestDialogShowsTheDocumentAndLooksUpIdentifiers)
{
    Add(KIND_BUTTON, 10, 10);
    std::string before = SaveText(designer);
    s_testDialog = nullptr;
    UINT_PTR timer = SetTimer(nullptr, 0, 100, EndTestDialog);
    EXPECT_TRUE(designer.TestDialog());
    // The callback normally killed the timer already; this stops it when TestDialog returned
    // without showing a dialog.
    KillTimer(nullptr, timer);
    EXPECT_TRUE(s_testDialog) << "the built dialog was shown";
    EXPECT_EQ(SaveText(designer), before) << "a test changes nothing";
    EXPECT_EQ(SDialogEditor::LookupIdValue(&designer, "IDM_OPEN"), 4711);
    // The list covers the whole test, so a size of one also shows that the test dialog asked for
    // no identifier.
    ASSERT_EQ(designer.askedIds.size(), 1u);
    EXPECT_EQ(designer.askedIds[0], "IDM_OPEN");
}

TEST_F(ToolboxTest, WindowKindPrintsItsBackground)
{
    designer.SetShowGrid(false);
    Record* window = Add(KIND_WINDOW, 40, 40, 60, 40);
    ASSERT_TRUE(window && window->Window);
    window->BackColor = RGB(0, 0, 255);
    // Add made a preview before the colour was set, so it is made again to take the colour.
    window->CreatePreviewWindow(&designer);
    // Nothing stays selected, so that no selection marks are drawn over the probed pixel.
    designer.Select(nullptr, false);
    SurfaceShot shot(designer);
    // The window covers 40 to 100 across and 40 to 80 down, so 70, 60 is its centre.
    POINT p = designer.DialogToWindow(70, 60);
    EXPECT_EQ(shot.At(p.x, p.y), RGB(0, 0, 255));
}

TEST_F(ToolboxTest, ModuleControlsArePlacedFromTheirMenu)
{
    using namespace designerinput;
    s_boxes = 0;
    designer.SetTool(KIND_EXTERN);
    RunSteps(Click(Screen(40, 40)));
    EXPECT_EQ(s_boxes, 1) << "no module controls: a warning";
    EXPECT_EQ(designer.GetTool(), -1);
    EXPECT_EQ(designer.GetControlCount(), 0);

    SStringArray entries;
    entries.Add("Gauge|gauge.dll");
    int value = 99;
    void* context = &value;
    designer.SetExternControls(&entries, nullptr, DrawModule, &context);
    designer.SetTool(KIND_EXTERN);
    SetTimer(nullptr, 0, 150, EndMenuSoon);
    RunSteps(Click(Screen(42, 43)));
    // The timer ended the menu without a choice; sending command 1000 then picks its one entry,
    // Gauge.
    designer.SendMessage(SCM_MENU, 0, 1000);
    ASSERT_EQ(designer.GetControlCount(), 1);
    Record* module = designer.GetControl(0);
    EXPECT_EQ(module->Kind, KIND_EXTERN);
    EXPECT_EQ(module->X, 40) << "placed at the menu's point, on the grid";
    EXPECT_EQ(module->Y, 40);
    EXPECT_EQ(Str(module->GetProperty("EXTERN_NAME")), "Gauge");
    EXPECT_EQ(Str(module->GetProperty("EXTERN_FILENAME")), "gauge.dll");
    EXPECT_EQ(designer.GetUndoCount(), 1);
    if (!module->Window)
        GTEST_SKIP() << "no module control window here";
    // Drops what earlier paints recorded, so that the block checked below comes from this shot.
    s_drawnBlock.clear();
    SurfaceShot shot(designer);
    EXPECT_EQ(s_drawnContext, &value) << "the callback gets the value the context points to";
    EXPECT_NE(s_drawnBlock.find("EXTERN_NAME|Gauge|"), std::string::npos) << s_drawnBlock;
}
