// ToolBar through the engine: a tool bar the program makes on a dialog, and
// the two a dialog file gives (the dialog's own, inside its control bar, and
// one placed as a control). The tests compare the members with the native
// buttons and click buttons the way the control reports a click.
#include <windows.h>
#include <commctrl.h>

#include <string>

#include "ClassProgramFixture.h"
#include "DialogBuilder.h"
#include "SDialog.h"
#include "SResource.h"
#include "SToolBarCtrl.h"

using scripthost::Int;
using scripthost::Text;

namespace {

class ToolBarTest : public classprogram::ClassProgramTest {
protected:
    ToolBarTest() : ClassProgramTest("toolbars") {}

    // The dialog file needs the program's resources and the system's
    // dialog builder.
    void SetUp() override
    {
        InitSdk(GetModuleHandleA(nullptr), SW_SHOWNORMAL, false, false, false);
        InstallDialogBuilder();
        std::string folder = testpaths::DataDir() + "programs\\toolbars\\";
        package.SetFolder((folder + "res\\").c_str());
        package.AddEntry("dialog\\tools.dlg");
        package.AddEntry("toolbar\\tools.tbr");
        ASSERT_TRUE(host.Load(folder)) << host.Errors();
        ASSERT_TRUE(host.Start(&package)) << host.Errors();
        ASSERT_GT(Number("MakeControls"), 0) << host.Errors();
        dialog = Handle(0);
        bar = Handle(1);
        ASSERT_TRUE(IsWindow(dialog) && IsWindow(bar));
    }

    void TearDown() override
    {
        ClassProgramTest::TearDown();
        SetDialogBuilder(nullptr);
    }

    TBBUTTON Button(HWND toolBar, int index)
    {
        TBBUTTON button = {};
        EXPECT_TRUE(SendMessageA(toolBar, TB_GETBUTTON, index, (LPARAM)&button)) << "button " << index;
        return button;
    }

    // A click as the user makes it: the button goes down and up under the
    // pointer, and the control sends its command.
    std::string LogAfterClick(HWND toolBar, int id)
    {
        RECT rect = {};
        int index = (int)SendMessageA(toolBar, TB_COMMANDTOINDEX, id, 0);
        EXPECT_TRUE(SendMessageA(toolBar, TB_GETITEMRECT, index, (LPARAM)&rect)) << "id " << id;
        LPARAM point = MAKELPARAM((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
        Answer("ClearLog");
        SendMessageA(toolBar, WM_LBUTTONDOWN, MK_LBUTTON, point);
        SendMessageA(toolBar, WM_LBUTTONUP, 0, point);
        return Answer("Log");
    }

    HWND LoadedBar(int which)
    {
        EXPECT_EQ(1, Number("LoadFile")) << host.Errors();
        HWND handle = (HWND)(intptr_t)Number("BarHandle", {Int(which)});
        EXPECT_TRUE(IsWindow(handle)) << "tool bar " << which;
        return handle;
    }

    SResource package;
    HWND dialog = nullptr, bar = nullptr;
};

TEST_F(ToolBarTest, ButtonsStandInOrderAndAreFoundById)
{
    EXPECT_EQ("111 3,0,6,-1,2,Open,.", Answer("Fill"));
    TBBUTTON open = Button(bar, 0);
    EXPECT_EQ(-1, open.iBitmap);
    EXPECT_EQ(BTNS_SHOWTEXT | BTNS_AUTOSIZE, open.fsStyle);
    EXPECT_EQ(TBSTATE_ENABLED, open.fsState);
    EXPECT_TRUE(Button(bar, 1).fsStyle & BTNS_SEP);

    EXPECT_EQ(1, Number("AddSeparator", {Int(20)}));
    TBBUTTON wide = Button(bar, 3);
    EXPECT_TRUE(wide.fsStyle & BTNS_SEP);
    EXPECT_EQ(20, wide.iBitmap) << "the separator's width";
    EXPECT_EQ(0, wide.idCommand);

    EXPECT_EQ(1, Number("AddItem", {Int(7), Int(2), Text(""), Int(0), Int(0)}));
    TBBUTTON plain = Button(bar, 4);
    EXPECT_EQ(7, plain.idCommand);
    EXPECT_EQ(2, plain.iBitmap);
    EXPECT_EQ(BTNS_SHOWTEXT, plain.fsStyle) << "no auto size";
    EXPECT_EQ(0, plain.fsState) << "disabled";
    EXPECT_EQ(0, host.ErrorCount()) << host.Errors();
}

TEST_F(ToolBarTest, StatesFollowTheButtonAndAnUnknownIdHasNone)
{
    Answer("Fill");
    EXPECT_EQ("1011 1110 10311", Answer("States", {Int(5)}));
    EXPECT_FALSE(SendMessageA(bar, TB_ISBUTTONHIDDEN, 5, 0));
    // An id without a button: nothing to set, and no state reads as set.
    EXPECT_EQ("0000 0000 00300", Answer("States", {Int(99)}));
    EXPECT_EQ("106 0-1 03 12-10", Answer("Reorder"));
    EXPECT_EQ(0, host.ErrorCount()) << host.Errors();
}

TEST_F(ToolBarTest, AClickFiresOnSelectItemWithTheButtonsId)
{
    Answer("Fill");
    EXPECT_EQ("tool:5;", LogAfterClick(bar, 5));
    EXPECT_EQ("tool:6;", LogAfterClick(bar, 6));
    // The click reaches the dialog as the tool bar's notification; one
    // naming a window that is no child of the dialog fires nothing.
    Answer("ClearLog");
    SendMessageA(dialog, 0x8CE4, (WPARAM)bar, 5);
    EXPECT_EQ("", Answer("Log")) << "the notification carries the SDK window, not a handle";
}

TEST_F(ToolBarTest, AToolBarWithoutObjectChoosesTheDialogsMenuItem)
{
    SToolBarCtrl loose;
    RECT place = {0, 40, 200, 70};
    ASSERT_TRUE(loose.Create(0, 0, &place, dialog, 0));
    ASSERT_TRUE(loose.AddButton(-1, 9, "Loose", BTNS_SHOWTEXT, TBSTATE_ENABLED, 0));
    EXPECT_EQ("menu:9;", LogAfterClick(loose.GetHandle(), 9));
}

TEST_F(ToolBarTest, TheDialogFilesOwnToolBarReachesOnlyTheObjectThatInterceptsIt)
{
    HWND own = LoadedBar(0);
    ASSERT_EQ("3,40,41,Save 2,Copy", Answer("FileBars")) << host.Errors();
    EXPECT_EQ("", LogAfterClick(own, 41)) << "neither the ToolBar's event nor the dialog's menu item";
    Answer("InterceptOwnBar");
    EXPECT_EQ("tool:41;", LogAfterClick(own, 41));

    // The placed tool bar's object was bound by the load.
    HWND placed = (HWND)(intptr_t)Number("BarHandle", {Int(1)});
    EXPECT_EQ("tool:1;", LogAfterClick(placed, 1));

    EXPECT_EQ(0, host.ErrorCount()) << host.Errors();
}

TEST_F(ToolBarTest, AToolBarButtonMayCloseItsDialog)
{
    HWND own = LoadedBar(0);
    ASSERT_EQ("3,40,41,Save 2,Copy", Answer("FileBars")) << host.Errors();
    Answer("InterceptOwnBar");
    EXPECT_EQ("tool:40;closed:1;", LogAfterClick(own, 40));
    EXPECT_FALSE(IsWindow(own));
    host.SetOptions(0);
    EXPECT_EQ(0, Number("HasToolBar"));
    EXPECT_EQ(0, host.ErrorCount()) << host.Errors();
}

TEST_F(ToolBarTest, MembersWithoutWindow)
{
    host.SetOptions(0);
    EXPECT_EQ("00-1.", Answer("WithoutWindow"));
    Answer("DropImages");
    EXPECT_EQ(nullptr, (HIMAGELIST)SendMessageA(bar, TB_GETIMAGELIST, 0, 0));
    Answer("DestroyMine");
    EXPECT_FALSE(IsWindow(bar));

#if MIVOKA_DIAGNOSTIC
    struct Case {
        const char* function;
        int code;
    };
    const Case cases[] = {
        {"CountWithoutWindow", 3013},
        {"SecondCreate", 3014},
        {"CreateWithoutDialog", 3002},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.code, ErrorOfCall(c.function)) << c.function;
#endif
}

}  // namespace
