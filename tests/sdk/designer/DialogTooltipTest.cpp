// The tool tips of a built dialog: its controls are tools of one tool-tip
// window, each answering its own text, and taking one control's tip away
// or changing it leaves the others as they were. Hovering shows each
// control's tip after the same delay a tip window of its own waited.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "DesignerFiles.h"
#include "DialogBuilder.h"
#include "RealInput.h"
#include "SCanvas.h"
#include "SDialog.h"
#include "SDialogEditor.h"
#include "SFileMem.h"
#include "SdkStartup.h"
#include "TestPaths.h"

namespace {

const int kKinds[] = {KIND_BUTTON, KIND_EDIT, KIND_LABEL, KIND_CHECK, KIND_COMBO, KIND_LIST,
                      KIND_RADIO,  KIND_GROUP, KIND_PROGRESS, KIND_SLIDER, KIND_PANEL, KIND_STATIC};

std::string TipOf(int index) { return "tip of control " + std::to_string(index); }

// A dialog of a mix of kinds in rows, each control with a tip text of its
// own.
std::string DialogWithTips(int controls, int width = 45, int height = 22)
{
    SDialogEditor designer;
    designer.Reset(true);
    designer.NewDocument();
    for (int i = 0; i < controls; ++i) {
        SDialogEditor::_SCtrl fresh;
        fresh.Kind = short(kKinds[i % (sizeof kKinds / sizeof kKinds[0])]);
        SDialogEditor::_SCtrl* r = designer.AddControl(&fresh, true, false, false);
        r->X = short(5 + (i % 10) * (width + 5));
        r->Y = short(5 + (i / 10) * (height + 5));
        r->Width = short(width);
        r->Height = short(height);
        r->SetProperty("TOOLTIP", TipOf(i).c_str());
    }
    return SaveText(designer);
}

class DialogTooltipTest : public testing::Test {
protected:
    void SetUp() override
    {
        InitSdk(GetModuleHandleA(nullptr), SW_SHOWNORMAL, false, false, false);
        InstallDialogBuilder();
    }
    void TearDown() override
    {
        SetDialogBuilder(nullptr);
        UninitSdk();
    }
    bool Build(SDialog& dialog, const std::string& text)
    {
        SFileMem memory;
        memory.SetData(text.data(), int(text.size()));
        return BuildDialog(nullptr, 0, &memory, &dialog, nullptr, true, nullptr, nullptr, nullptr, nullptr, false);
    }
};

// The text the tip window shows for the window's tool, asked of the window
// as a hover asks it; "(none)" when the window is no tool of it.
std::string ToolText(HWND tip, HWND window)
{
    // The ANSI message writes up to 80 bytes whatever the buffer.
    char text[128] = "";
    TTTOOLINFOA tool = {};
    tool.cbSize = sizeof tool;
    tool.hwnd = window;
    tool.lpszText = text;
    if (!SendMessageA(tip, TTM_GETTOOLINFOA, 0, LPARAM(&tool)))
        return "(none)";
    tool.lpszText = text;
    SendMessageA(tip, TTM_GETTEXTA, 80, LPARAM(&tool));
    return text;
}

int ToolCount(HWND tip) { return int(SendMessageA(tip, TTM_GETTOOLCOUNT, 0, 0)); }

// The tool-tip windows of this thread that the window owns.
struct TipCount {
    HWND owner;
    int found;
};

// A named CALLBACK, since a lambda does not convert to the 32-bit build's
// stdcall WNDENUMPROC.
BOOL CALLBACK CountTipWindow(HWND window, LPARAM param)
{
    auto* count = reinterpret_cast<TipCount*>(param);
    char name[64] = "";
    GetClassNameA(window, name, sizeof name);
    if (lstrcmpiA(name, TOOLTIPS_CLASSA) == 0 && GetWindow(window, GW_OWNER) == count->owner)
        ++count->found;
    return TRUE;
}

int TipWindowsOwnedBy(HWND owner)
{
    TipCount count = {owner, 0};
    EnumThreadWindows(GetCurrentThreadId(), CountTipWindow, LPARAM(&count));
    return count.found;
}

}  // namespace

TEST_F(DialogTooltipTest, ManyControlsAreToolsOfOneTipWindowEachWithItsText)
{
    const int kControls = 120;
    SDialog dialog;
    ASSERT_TRUE(Build(dialog, DialogWithTips(kControls)));
    ASSERT_EQ(dialog.GetControlCount(), kControls);
    HWND tip = dialog.GetControl(0)->GetTooltip();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(TipWindowsOwnedBy(dialog.GetHandle()), 1);
    EXPECT_TRUE(GetWindowLongPtrA(tip, GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_EQ(ToolCount(tip), kControls);
    for (int i = 0; i < kControls; ++i) {
        SWnd* control = dialog.GetControl(i);
        EXPECT_EQ(control->GetTooltip(), tip) << i;
        EXPECT_EQ(ToolText(tip, control->GetHandle()), TipOf(i)) << i;
        TTTOOLINFOA tool = {};
        tool.cbSize = sizeof tool;
        tool.hwnd = control->GetHandle();
        ASSERT_TRUE(SendMessageA(tip, TTM_GETTOOLINFOA, 0, LPARAM(&tool))) << i;
        EXPECT_EQ(tool.rect.right, control->GetClientWidth()) << i;
        EXPECT_EQ(tool.rect.bottom, control->GetClientHeight()) << i;
    }
    // Moving straight from one control to the next waits as long as
    // entering the first did.
    EXPECT_EQ(SendMessageA(tip, TTM_GETDELAYTIME, TTDT_RESHOW, 0), SendMessageA(tip, TTM_GETDELAYTIME, TTDT_INITIAL, 0));

    // The dialog's own tip is a window of its own, beside its controls' one.
    ASSERT_TRUE(dialog.EnableTooltip(true));
    EXPECT_NE(dialog.GetTooltip(), nullptr);
    EXPECT_NE(dialog.GetTooltip(), tip);
    EXPECT_EQ(ToolCount(tip), kControls);
    ASSERT_TRUE(dialog.EnableTooltip(false));
    EXPECT_EQ(TipWindowsOwnedBy(dialog.GetHandle()), 1);

    // The tip window goes with the dialog.
    ASSERT_TRUE(dialog.Destroy());
    EXPECT_FALSE(IsWindow(tip));
}

TEST_F(DialogTooltipTest, ChangingOrRemovingOneControlsTipKeepsTheOthers)
{
    const int kControls = 12;
    struct Case {
        const char* name;
        void (*change)(SWnd* control);
        int toolsAfter;
        const char* textAfter;  // null: unchanged
    };
    const Case cases[] = {
        {"new text", [](SWnd* c) { c->SetTooltipText("changed"); }, kControls, "changed"},
        {"enabled again", [](SWnd* c) { EXPECT_TRUE(c->EnableTooltip(true)); }, kControls, nullptr},
        {"disabled", [](SWnd* c) { EXPECT_TRUE(c->EnableTooltip(false)); }, kControls - 1, "(none)"},
        {"window destroyed", [](SWnd* c) { EXPECT_TRUE(c->Destroy()); }, kControls - 1, "(none)"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        SDialog dialog;
        ASSERT_TRUE(Build(dialog, DialogWithTips(kControls)));
        HWND tip = dialog.GetControl(0)->GetTooltip();
        ASSERT_NE(tip, nullptr);
        const int changed = 5;
        SWnd* control = dialog.GetControl(changed);
        HWND handle = control->GetHandle();
        test.change(control);
        EXPECT_EQ(ToolCount(tip), test.toolsAfter);
        EXPECT_EQ(ToolText(tip, handle), test.textAfter ? test.textAfter : TipOf(changed));
        EXPECT_EQ(control->GetTooltip(), test.toolsAfter == kControls ? tip : nullptr);
        for (int i = 0; i < kControls; ++i) {
            if (i != changed) {
                EXPECT_EQ(ToolText(tip, dialog.GetControl(i)->GetHandle()), TipOf(i)) << i;
            }
        }
        EXPECT_EQ(TipWindowsOwnedBy(dialog.GetHandle()), 1);
    }
}

TEST_F(DialogTooltipTest, TheTipWindowGoesWithItsLastToolAndComesBack)
{
    SDialog dialog;
    ASSERT_TRUE(Build(dialog, DialogWithTips(3)));
    HWND tip = dialog.GetControl(0)->GetTooltip();
    ASSERT_NE(tip, nullptr);
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(dialog.GetControl(i)->EnableTooltip(false));
    EXPECT_FALSE(IsWindow(tip));
    EXPECT_EQ(TipWindowsOwnedBy(dialog.GetHandle()), 0);
    SWnd* control = dialog.GetControl(1);
    ASSERT_TRUE(control->EnableTooltip(true));
    HWND again = control->GetTooltip();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(ToolText(again, control->GetHandle()), TipOf(1));
    EXPECT_EQ(TipWindowsOwnedBy(dialog.GetHandle()), 1);
}

// Dialogs built and tipped in turn each keep their own tip window, also
// when the tip window one of them had is gone without its tools taken out.
TEST_F(DialogTooltipTest, DialogsTippedInTurnKeepTheirOwnTipWindows)
{
    SDialog first, second;
    ASSERT_TRUE(Build(first, DialogWithTips(3)));
    ASSERT_TRUE(Build(second, DialogWithTips(3)));
    HWND firstTip = first.GetControl(0)->GetTooltip();
    HWND secondTip = second.GetControl(0)->GetTooltip();
    ASSERT_TRUE(firstTip && secondTip);
    EXPECT_NE(firstTip, secondTip);
    for (SDialog* dialog : {&first, &second, &first}) {
        HWND expected = dialog == &first ? firstTip : secondTip;
        SWnd* control = dialog->GetControl(2);
        ASSERT_TRUE(control->EnableTooltip(true));
        EXPECT_EQ(control->GetTooltip(), expected);
        EXPECT_EQ(ToolText(expected, control->GetHandle()), TipOf(2));
        EXPECT_EQ(TipWindowsOwnedBy(dialog->GetHandle()), 1);
    }
    // The first dialog's tip window goes behind the SDK's back: the next tip
    // of that dialog is a tool of a new window of its own.
    ASSERT_TRUE(DestroyWindow(firstTip));
    SWnd* control = first.GetControl(1);
    ASSERT_TRUE(control->EnableTooltip(true));
    HWND fresh = control->GetTooltip();
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(IsWindow(fresh));
    EXPECT_NE(fresh, secondTip);
    EXPECT_EQ(ToolText(fresh, control->GetHandle()), TipOf(1));
    EXPECT_EQ(TipWindowsOwnedBy(first.GetHandle()), 1);
    EXPECT_EQ(ToolText(secondTip, second.GetControl(1)->GetHandle()), TipOf(1));
}

namespace {

void MoveMouse(POINT at)
{
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dx = LONG(at.x * 65535 / (GetSystemMetrics(SM_CXSCREEN) - 1));
    input.mi.dy = LONG(at.y * 65535 / (GetSystemMetrics(SM_CYSCREEN) - 1));
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    SendInput(1, &input, sizeof input);
}

POINT CentreOf(HWND window)
{
    RECT r;
    GetWindowRect(window, &r);
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// Moves the pointer onto the window and waits for the tip to show over it:
// the milliseconds it took, or -1 when it did not show within 5 s.
int HoverUntilShown(HWND tip, HWND window)
{
    DWORD start = GetTickCount();
    MoveMouse(CentreOf(window));
    while (GetTickCount() - start < 5000) {
        realinput::Pump(10);
        TTTOOLINFOA tool = {};
        tool.cbSize = sizeof tool;
        if (IsWindowVisible(tip) && SendMessageA(tip, TTM_GETCURRENTTOOLA, 0, LPARAM(&tool)) && tool.hwnd == window)
            return int(GetTickCount() - start);
    }
    return -1;
}

// The share of the rectangle's screen pixels in the colour.
double ShareOfColour(const SCanvasBitmap& screen, const RECT& r, COLORREF colour)
{
    int inColour = 0, all = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x, ++all)
            inColour += screen.GetPixel(x, y) == colour;
    return all ? double(inColour) / all : 0;
}

}  // namespace

TEST_F(DialogTooltipTest, HoveringShowsEachControlsTipAfterTheInitialDelay)
{
    std::string text = DialogWithTips(2, 120, 40);
    // A dialog big enough for two controls side by side, shown.
    size_t position = text.find("POSITION=");
    ASSERT_NE(position, std::string::npos);
    text.replace(position, text.find("\r\n", position) - position, "POSITION=100 100 300 120");
    SDialog dialog;
    ASSERT_TRUE(Build(dialog, text));
    dialog.ShowWindow(SW_SHOW);
    SetForegroundWindow(dialog.GetHandle());
    HWND first = dialog.GetControl(0)->GetHandle();
    HWND second = dialog.GetControl(1)->GetHandle();
    HWND tip = dialog.GetControl(0)->GetTooltip();
    ASSERT_NE(tip, nullptr);
    int initial = int(SendMessageA(tip, TTM_GETDELAYTIME, TTDT_INITIAL, 0));
    MoveMouse({20, 20});
    realinput::Pump(300);

    int tookFirst = HoverUntilShown(tip, first);
    ASSERT_GE(tookFirst, 0) << "the first control's tip shows";
    EXPECT_GE(tookFirst, initial - 50);
    int tookSecond = HoverUntilShown(tip, second);
    ASSERT_GE(tookSecond, 0) << "the second control's tip shows";
    EXPECT_GE(tookSecond, initial - 50) << "not sooner than a tip window of its own";
    realinput::Pump(100);

    // The tip stands on the screen, in the tip colour, beside the pointer.
    RECT shown;
    ASSERT_TRUE(GetWindowRect(tip, &shown));
    SCanvasBitmap screen;
    int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    ASSERT_TRUE(screen.Create(width, height, RGB(0, 0, 0)));
    HDC display = GetDC(nullptr);
    BitBlt(screen.GetDC(), 0, 0, width, height, display, 0, 0, SRCCOPY);
    ReleaseDC(nullptr, display);
    const std::string path = testpaths::TempDir() + "dialog-tooltip.png";
    EXPECT_TRUE(screen.SavePng(path.c_str()));
    EXPECT_GT(shown.right - shown.left, 20);
    EXPECT_GT(ShareOfColour(screen, shown, GetSysColor(COLOR_INFOBK)), 0.5);
    POINT pointer = CentreOf(second);
    EXPECT_LT(abs(shown.top - pointer.y), 60);
}
