// Property through the engine: the fixture program loads a dialog file with
// a property grid, fills it with an item of every kind and answers the
// class's member table as data; the tests edit values with real input and
// let the script's OnEditingItem keep or refuse the change, and photograph
// the grid.
#include <windows.h>

#include <string>

#include "ClassProgramFixture.h"
#include "DialogBuilder.h"
#include "SFileMem.h"
#include "SImage.h"
#include "SPropertyCtrl.h"
#include "SResource.h"
#include "RealInput.h"

using scripthost::Int;

using realinput::Pump;
using realinput::Mouse;
using realinput::RealDoubleClick;

namespace {

// A real double click at a screen point, its messages handled.
void Type(const char* keys)
{
    // Types the characters one at a time into the window with the focus, handling messages after
    // each, so the edit box has dealt with one key before the next arrives.
    for (const char* p = keys; *p; ++p) {
        // A line feed stands for Enter. For other characters the low byte of VkKeyScanA is the key
        // and the high byte the Shift state, which is dropped: a capital would arrive as a small
        // letter, so the tests type small letters and digits.
        WORD vk = *p == '\n' ? VK_RETURN : WORD(VkKeyScanA(*p) & 0xFF);
        INPUT input[2] = {};
        input[0].type = input[1].type = INPUT_KEYBOARD;
        input[0].ki.wVk = input[1].ki.wVk = vk;
        input[1].ki.dwFlags = KEYEVENTF_KEYUP;
        SendInput(2, input, sizeof(INPUT));
        Pump(40);
    }
    Pump(100);
}

// Keeps the native grid next to the script program, so a test can find a cell and read the control
// directly, and ask the script for its view of the same value. SetUp() replaces the base class's
// start, because the dialog comes from a resource package.
class PropertyControlTest : public classprogram::ClassProgramTest {
protected:
    PropertyControlTest() : ClassProgramTest("property") {}

    void SetUp() override
    {
        // The SDK and the builder come first: the dialog file is loaded once the script runs, and
        // that needs both.
        InitSdk(GetModuleHandleA(nullptr), SW_SHOWNORMAL, false, false, false);
        InstallDialogBuilder();
        std::string folder = testpaths::DataDir() + "programs\\property\\";
        package.SetFolder((folder + "res\\").c_str());
        package.AddEntry("dialog\\property.dlg");
        ASSERT_TRUE(host.Load(folder)) << host.Errors();
        ASSERT_TRUE(host.Start(&package)) << host.Errors();
        ASSERT_GT(Number("MakeControls"), 0) << host.Errors();
        dialog = Handle(0);
        grid = static_cast<SPropertyCtrl*>(SWnd::FromHandle(Handle(1)));
        // The cast above checks nothing. This line rules out a handle without an object, and the
        // next one confirms the type before a test relies on it.
        ASSERT_NE(grid, nullptr);
        ASSERT_EQ(grid->GetControlType(), SCT_PROPERTY);
        // Topmost and in the foreground, so that real clicks and keys reach the grid and the
        // photograph shows it uncovered.
        SetWindowPos(dialog, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
        SetForegroundWindow(dialog);
        Pump(100);
    }

    void TearDown() override
    {
        ClassProgramTest::TearDown();
        // The builder goes after the base class has taken the program down, so it is still there
        // while the program ends.
        SetDialogBuilder(nullptr);
    }

    // Finds the screen point for a click into an item's value cell, for items of the first group.
    // The name gives the index in the group, the index gives the row on the grid, and the row
    // gives the cell; 20 pixels from its left edge and half way down is the point. The item has to
    // exist, so ask before a handler empties the grid.
    POINT ValuePoint(const char* name)
    {
        int index = grid->GetItemIndex(0, name);
        RECT cell;
        EXPECT_TRUE(grid->GetValueRect(grid->GetItemRow(0, index), &cell)) << name;
        POINT point = {cell.left + 20, (cell.top + cell.bottom) / 2};
        grid->ClientToScreen(&point);
        return point;
    }

    std::string EditValue(const char* name) { return Answer("Value", {scripthost::Text(name)}); }

    SResource package;
    HWND dialog = nullptr;
    SPropertyCtrl* grid = nullptr;
};

TEST_F(PropertyControlTest, TheDialogFileMakesTheGrid)
{
    EXPECT_EQ(grid->GetGroupCount(), 2);
    EXPECT_EQ(grid->GetGroup(0)->items.GetCount(), 8);
    EXPECT_TRUE(grid->GetExStyle() & WS_EX_CLIENTEDGE);
    EXPECT_EQ(0, host.ErrorCount()) << host.Errors();
}

// One string holds the results of many member calls in a fixed order, so a change in any of them
// shows as a difference at its place.
TEST_F(PropertyControlTest, MemberTable)
{
    EXPECT_EQ("-1 00120 -1012 2013 530-1-1 43-1 -1-1 10 05 11255 100 [1b] 12.57-1 -14 [0] 1-10 0-1 -1-10",
              Answer("PropertyCases"));
    EXPECT_EQ(0, host.ErrorCount()) << host.Errors();
}

#if MIVOKA_DIAGNOSTIC
TEST_F(PropertyControlTest, MembersWithoutWindowAreErrorsWithTheCheckOn)
{
    // The options have to be set before the call whose checks they govern.
    host.App().SetOptions(31);
    SValue got;
    // Uses Call() and not Number(), because here the failure of the call is itself a result to
    // check.
    EXPECT_FALSE(host.Call("BareCall", {}, &got));
    ASSERT_EQ(host.ErrorCount(), 1) << host.Errors();
    EXPECT_EQ(host.ErrorCode(0), 3013);
}
#else
// The counterpart for builds without the diagnostic checks: the same script function runs through
// and answers 0.
TEST_F(PropertyControlTest, MembersWithoutWindowAnswerNothing)
{
    EXPECT_EQ(Number("BareCall"), 0);
}
#endif

// Goes through three answers of the handler: keep the change, refuse it, and empty the grid while
// the change is under way. Refuse's first number is the handler's answer, its second what else the
// handler does: 1 empties the grid, 2 destroys it.
TEST_F(PropertyControlTest, TypingIntoAValueCellAsksTheScript)
{
    Answer("ClearLog");
    RealDoubleClick(ValuePoint("int"));
    ASSERT_NE(grid->GetEditBox()->GetHandle(), nullptr) << "the double click opens the edit box";
    // The x is not part of a number: the handler is given 34, and 34 is what the item holds
    // afterwards.
    Type("34x\n");
    // Searches the log instead of comparing all of it, so other entries may stand beside this one.
    EXPECT_NE(std::string::npos, Answer("Log").find("editing:0,int=34;")) << Answer("Log");
    EXPECT_EQ("34", EditValue("int"));

    Number("Refuse", {Int(1), Int(0)});
    Answer("ClearLog");
    RealDoubleClick(ValuePoint("edit"));
    Type("new\n");
    EXPECT_NE(std::string::npos, Answer("Log").find("editing:0,edit=new;")) << "the handler sees the new text";
    EXPECT_EQ("text", EditValue("edit")) << "an answer of 1 puts the old text back";

    // A handler that empties the grid ends the change quietly.
    Number("Refuse", {Int(0), Int(1)});
    RealDoubleClick(ValuePoint("float"));
    Type("7\n");
    // The items are gone now, so ValuePoint() can find no cell after this point.
    EXPECT_EQ(grid->GetGroupCount(), 0);
    EXPECT_EQ(0, host.ErrorCount()) << host.Errors();
}

TEST_F(PropertyControlTest, AHandlerThatDestroysTheGridEndsTheChange)
{
    // Taken before the edit, because the object gives up its window during the change and could
    // not name it afterwards.
    HWND window = grid->GetHandle();
    Number("Refuse", {Int(0), Int(2)});
    Answer("ClearLog");
    RealDoubleClick(ValuePoint("edit"));
    Type("gone\n");
    Pump(100);
    EXPECT_NE(std::string::npos, Answer("Log").find("editing:0,edit=gone;")) << Answer("Log");
    // The grid of a dialog file belongs to the dialog: the object lets go of it.
    EXPECT_TRUE(IsWindow(window));
    EXPECT_EQ(grid->GetOwner(), nullptr);
    EXPECT_EQ(0, host.ErrorCount()) << host.Errors();
}

TEST_F(PropertyControlTest, TheGridShowsEveryKind)
{
    // The selected row draws its name cell in the highlight colour, which one of the checks below
    // looks for.
    grid->SetSel(grid->GetItemRow(0, grid->GetItemIndex(0, "color")), true);
    RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    Pump(200);
    RECT screen;
    grid->GetScreenRect(&screen);
    SImage shot;
    ASSERT_TRUE(shot.LoadScreen(&screen));
    std::string path = testpaths::TempDir() + "property-grid.png";
    SFileMem png;
    // Saved before the colours are compared, so the photograph is there to look at when one of
    // them fails.
    ASSERT_TRUE(shot.Save(&png, IMAGE_PNG, 24));
    ASSERT_TRUE(png.SavePath(path.c_str())) << path;

    RECT client;
    // The photograph holds the whole window with its border, so the client area's offset inside
    // the window is added to each point read.
    grid->GetClientRectInWindow(&client);
    auto at = [&](int x, int y) {
        Gdiplus::ARGB pixel = 0;
        shot.GetPixel(client.left + x, client.top + y, &pixel);
        // The picture has red in bits 16 to 23, a COLORREF has it in the lowest byte. So
        // 0xFFFF0000 becomes RGB(255, 0, 0), which is 0x000000FF.
        return COLORREF(RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF));
    };
    int h = grid->GetRowHeight();
    int w = grid->GetCellWidth();
    int colorRow = grid->GetItemRow(0, grid->GetItemIndex(0, "color"));
    EXPECT_EQ(at(0, h / 2), GetSysColor(COLOR_HIGHLIGHT)) << "the first header";
    // Aims at the middle of a square of side h - 4 that starts 2 pixels into the value cell. With
    // rows 20 high that is w + 10, and half the row height down from the row's top. Multiplying
    // the row by h holds while the grid is not scrolled.
    EXPECT_EQ(at(w + 2 + (h - 4) / 2, colorRow * h + h / 2), RGB(255, 0, 0)) << "the red swatch";
    EXPECT_EQ(at(w - 3, colorRow * h + h / 2), GetSysColor(COLOR_HIGHLIGHT)) << "selected name cell";
    // The first item of the second group. Group headers take up rows too, so the row is asked for
    // and not counted from the items.
    int sysRow = grid->GetItemRow(1, 0);
    EXPECT_EQ(at(w + 2 + (h - 4) / 2, sysRow * h + h / 2), GetSysColor(COLOR_BTNFACE)) << "system colour 15";
    EXPECT_STREQ(grid->GetValueText(grid->FindItem(0, "font")).GetBuffer(), "Arial, 10 B.I.");
    EXPECT_STREQ(grid->GetValueText(grid->FindItem(0, "list")).GetBuffer(), "On");
}

}  // namespace
