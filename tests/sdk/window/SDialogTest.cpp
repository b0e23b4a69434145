// The dialog window: its registered controls, modal ending by its OK and
// CANCEL buttons or its close box, the status bar, the control bar with the
// tool bar read from a tool-bar file, and building from a dialog file.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "FontFunctions.h"
#include "ImageFixtures.h"
#include "MemoryPackage.h"
#include "RecordingWnd.h"
#include "SDialog.h"
#include "SFileMem.h"
#include "SToolBarCtrl.h"
#include "SdkFixture.h"

namespace {

// A native push button sends its parent a WM_COMMAND when BM_CLICK reaches it, as after a real
// click. The control type is set by hand, since CreateNative is given just a Windows class name.
class TestButton : public SWnd {
public:
    TestButton() { m_controlType = SCT_BUTTON; }
    bool Make(HWND parent, const char* text, int x, int y)
    {
        RECT rect = {x, y, x + 80, y + 24};
        return CreateNative("BUTTON", text, WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 0, &rect, parent, 0, 0,
                            GetModuleHandleA(nullptr));
    }
};

SDialogControlRecord Record(const char* name, short id, const char* font = "", short size = 0, int style = 0)
{
    SDialogControlRecord record;
    record.type = 1;
    record.id = id;
    record.name = name;
    record.fontName = font;
    record.fontSize = size;
    record.fontStyle = style;
    return record;
}

class SDialogTest : public SdkTest {
protected:
    bool MakeDialog(SDialog& dialog, DWORD extra = 0)
    {
        RECT rect = {50, 50, 450, 350};
        if (!dialog.Create(WS_POPUP | WS_CAPTION | WS_SYSMENU | extra, "dialog", 0, &rect, nullptr, nullptr, 0,
                           GetModuleHandleA(nullptr)))
            return false;
        // The rectangle above includes the caption and borders, so the client area is set
        // afterwards; the tests count from its height of 300.
        return dialog.SetClientSize(400, 300);
    }

    // The name serves both as the caption and as the registered name. The button is made on the
    // heap because the dialog deletes its controls when its window ends.
    TestButton* AddButton(SDialog& dialog, const char* name, int x = 10, int y = 10)
    {
        TestButton* button = new TestButton();
        button->Make(dialog.GetHandle(), name, x, y);
        SDialogControlRecord record = Record(name, short(dialog.GetControlCount() + 1));
        dialog.AddControl(&record, button);
        return button;
    }
};

// ---------------------------------------------------------------- controls

TEST_F(SDialogTest, ControlsAreFoundByWindowIdAndName)
{
    SDialog dialog;
    ASSERT_TRUE(MakeDialog(dialog));
    // The negative identifier tests the sign of a short, and the repeated name shows which of two
    // equal ones a search finds.
    struct Entry {
        const char* name;
        short id;
        const char* font;
    } entries[] = {{"first", 7, "Arial"}, {"second", -5, ""}, {"first", 9, ""}};
    std::vector<SWnd*> windows;
    for (const Entry& e : entries) {
        SWnd* window = new SWnd();
        ASSERT_TRUE(window->CreateNative("STATIC", "s", WS_CHILD | WS_VISIBLE, 0, nullptr, dialog.GetHandle(), 0, 0,
                                         GetModuleHandleA(nullptr)));
        SDialogControlRecord record = Record(e.name, e.id, e.font, 12, 1);
        ASSERT_TRUE(dialog.AddControl(&record, window));
        windows.push_back(window);
    }
    SDialogControlRecord spare = Record("x", 1);
    EXPECT_FALSE(dialog.AddControl(&spare, nullptr));
    EXPECT_FALSE(dialog.AddControl(nullptr, windows[0]));

    ASSERT_EQ(dialog.GetControlCount(), 3);
    EXPECT_EQ(dialog.GetControl(1), windows[1]);
    EXPECT_EQ(dialog.FindControl(windows[2]), 2);
    EXPECT_EQ(dialog.FindControl(&dialog), -1);
    EXPECT_EQ(dialog.FindControlId(-5), 1) << "identifiers are sign-extended";
    // 65531 is 65536 - 5, the same 16 bits as -5 read without a sign; it must not match.
    EXPECT_EQ(dialog.FindControlId(65531), -1);
    EXPECT_EQ(dialog.FindControlId(42), -1);
    EXPECT_EQ(dialog.FindControlName("first"), 0) << "the first of two equal names";
    EXPECT_EQ(dialog.GetControlByName("second"), windows[1]);
    EXPECT_EQ(dialog.FindControlName("First"), -1) << "names are compared exactly";
    EXPECT_EQ(dialog.GetControlByName("none"), nullptr);
    EXPECT_STREQ(dialog.GetControlName(windows[2]).GetBuffer(), "first");
    EXPECT_STREQ(dialog.GetControlName(&dialog).GetBuffer(), "");

    // A named font is made for the control and handed to it; none otherwise.
    HFONT font = dialog.GetControlFont(0);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(HFONT(windows[0]->SendMessage(WM_GETFONT)), font);
    LOGFONTA described = {};
    ASSERT_TRUE(GetObjectA(font, sizeof described, &described));
    EXPECT_EQ(described.lfWeight, 700);
    EXPECT_STREQ(described.lfFaceName, "Arial");
    HDC screen = GetDC(nullptr);
    int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    // The record gives points while lfHeight is in pixels, so the expected value depends on the
    // screen: 12 points at 96 dpi are 16 pixels.
    EXPECT_EQ(described.lfHeight, PointsToHeightAt(dpi, 12));
    EXPECT_EQ(dialog.GetControlFont(1), nullptr);

    // The window's end deletes the controls; the dialog can be built again.
    ASSERT_TRUE(dialog.Destroy());
    EXPECT_EQ(dialog.GetControlCount(), 0);
    ASSERT_TRUE(MakeDialog(dialog));
    AddButton(dialog, "again");
    EXPECT_EQ(dialog.FindControlName("again"), 0);
}

// ---------------------------------------------------------------- modal ending

// The steps a test takes inside a modal loop, one per timer tick.
struct ModalScript {
    SDialog* dialog;
    std::vector<HWND> clicks;  // null: the close box
    size_t next;
    // One entry per click, taken at the tick after it: whether the dialog was still modal then.
    // The last is missing if no tick follows the ending click.
    std::vector<bool> modalAfter;
};
// Global because a timer procedure is not given a pointer of the caller's own.
ModalScript g_script;

// One tick does one step: note how the last click turned out, then make the next. Clicks are sent,
// not posted, so each is handled before the call returns.
void CALLBACK ModalStep(HWND, UINT, UINT_PTR id, DWORD)
{
    if (g_script.next > 0)
        g_script.modalAfter.push_back(g_script.dialog->IsModal());
    if (g_script.next >= g_script.clicks.size() || !g_script.dialog->IsModal()) {
        KillTimer(nullptr, id);
        // 99 is no case's expected result, so a script that did not end the dialog fails the test
        // instead of hanging it.
        if (g_script.dialog->IsModal())
            g_script.dialog->EndModal(99);  // the script ran out: never wait for a person
        return;
    }
    // The index moves on before the message is sent, so a tick that arrives while it is being
    // handled would not repeat the click.
    HWND target = g_script.clicks[g_script.next++];
    if (target)
        SendMessageA(target, BM_CLICK, 0, 0);
    else
        SendMessageA(g_script.dialog->GetHandle(), WM_CLOSE, 0, 0);
}

// Returns what DoModal returns. The timer must be set first, because DoModal comes back only when
// the dialog has ended, and its message loop is what runs ModalStep.
int RunScripted(SDialog& dialog, std::vector<HWND> clicks)
{
    g_script = {&dialog, std::move(clicks), 0, {}};
    // Without a window Windows ignores the 0 and picks a timer number itself, which ModalStep
    // receives and uses to stop the timer.
    SetTimer(nullptr, 0, 20, ModalStep);
    return dialog.DoModal(0, 0, false, nullptr, true);
}

TEST_F(SDialogTest, ModalDialogEndsByItsButtonsAndCloseBox)
{
    SDialog dialog;
    ASSERT_TRUE(MakeDialog(dialog));
    HWND ok = AddButton(dialog, "OK", 10, 10)->GetHandle();
    HWND cancel = AddButton(dialog, "CANCEL", 100, 10)->GetHandle();
    HWND mixed = AddButton(dialog, "Ok", 190, 10)->GetHandle();
    HWND lower = AddButton(dialog, "ok", 280, 10)->GetHandle();
    TestButton stranger;  // a button of the dialog's window that is none of its controls
    ASSERT_TRUE(stranger.Make(dialog.GetHandle(), "OK", 10, 50));
    // The result tells which way the dialog ended: 0 for OK, -1 for CANCEL and the close box. The
    // last case ends by its close box, so -1 also shows that no button before it ended the dialog
    // as OK.
    const struct {
        const char* what;
        std::vector<HWND> clicks;
        int result;
    } cases[] = {
        {"OK", {ok}, 0},
        {"CANCEL", {cancel}, -1},
        {"the close box", {nullptr}, -1},
        {"Ok, ok and an unregistered OK do nothing special", {mixed, lower, stranger.GetHandle(), nullptr}, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RunScripted(dialog, c.clicks), c.result) << c.what;
        // The last entry is left out, since it may come from the tick after the ending click, when
        // the dialog is no longer modal.
        for (size_t i = 0; i + 1 < g_script.modalAfter.size(); ++i)
            EXPECT_TRUE(g_script.modalAfter[i]) << c.what << ", step " << i;
        EXPECT_NE(dialog.GetHandle(), nullptr) << "a modal end keeps the window";
    }
    // The stranger is not counted: being a child window does not make it a control of the dialog.
    EXPECT_EQ(dialog.GetControlCount(), 4);
}

TEST_F(SDialogTest, ModelessDialogIgnoresOkAndCancel)
{
    SDialog dialog;
    ASSERT_TRUE(MakeDialog(dialog));
    // Shown first, since the test reads visibility as the sign that neither click closed the
    // dialog.
    dialog.ShowWindow(SW_SHOW);
    TestButton* ok = AddButton(dialog, "OK");
    TestButton* cancel = AddButton(dialog, "CANCEL", 100);
    ok->SendMessage(BM_CLICK);
    cancel->SendMessage(BM_CLICK);
    Pump();
    EXPECT_TRUE(dialog.IsVisible());
    EXPECT_FALSE(dialog.IsModal());
}

// ---------------------------------------------------------------- status bar

TEST_F(SDialogTest, StatusBarAddsToTheClientHeight)
{
    SDialog dialog;
    EXPECT_FALSE(dialog.SetStatusBarPos(0, 5));
    EXPECT_EQ(dialog.GetStatusBarPos(0), 0);
    EXPECT_STREQ(dialog.GetStatusBarText(0).GetBuffer(), "");
    ASSERT_TRUE(MakeDialog(dialog));
    dialog.ShowWindow(SW_SHOW);
    ASSERT_TRUE(dialog.CreateStatusBar(0));
    EXPECT_FALSE(dialog.CreateStatusBar(2));
    SWnd* bar = dialog.GetStatusBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetControlType(), SCT_STATUSBAR);
    int barHeight = bar->GetHeight();
    EXPECT_GT(barHeight, 0);
    EXPECT_EQ(dialog.GetClientHeight(), 300 + barHeight) << "the area above the bar keeps its size";
    EXPECT_EQ(dialog.GetStatusBarPos(0), -1) << "no parts given: one part to the right end";
    // Asking beyond the last part gives 0, which differs from the -1 of a part running to the
    // right edge.
    EXPECT_EQ(dialog.GetStatusBarPos(1), 0);
    dialog.SetStatusBarText(0, "Ready");
    EXPECT_STREQ(dialog.GetStatusBarText(0).GetBuffer(), "Ready");
    dialog.DestroyStatusBar();
    EXPECT_EQ(dialog.GetStatusBar(), nullptr);
    // Removing the bar takes its height away again, so the client area is back at 300 and a new
    // bar can be made.
    EXPECT_EQ(dialog.GetClientHeight(), 300);

    ASSERT_TRUE(dialog.CreateStatusBar(4));
    // Four parts start out with their right edges 100 apart, except the last, which runs to the
    // end of the bar.
    const int edges[] = {100, 200, 300, -1};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(dialog.GetStatusBarPos(i), edges[i]) << "part " << i;
    EXPECT_TRUE(dialog.SetStatusBarPos(1, 150));
    EXPECT_EQ(dialog.GetStatusBarPos(1), 150);
    EXPECT_FALSE(dialog.SetStatusBarPos(4, 10));
    dialog.SetStatusBarText(2, "third");
    EXPECT_STREQ(dialog.GetStatusBarText(2).GetBuffer(), "third");
}

// ---------------------------------------------------------------- control bar

TEST_F(SDialogTest, ControlBarGrowthMovesTheDirectChildren)
{
    SDialog dialog;
    EXPECT_FALSE(dialog.CreateControlBar()) << "a bar that cannot be made is reported";
    EXPECT_EQ(dialog.GetControlBar(), nullptr);
    ASSERT_TRUE(MakeDialog(dialog));
    dialog.ShowWindow(SW_SHOW);
    TestButton* direct = AddButton(dialog, "direct", 10, 60);
    RecordingWnd* box = new RecordingWnd();
    ASSERT_TRUE(box->CreateChildAt(dialog.GetHandle(), 200, 100, 150, 100));
    SDialogControlRecord boxRecord = Record("box", 50);
    dialog.AddControl(&boxRecord, box);
    // Registered with the dialog but a child of box: were every registered control moved, its top
    // would go from 5 to 5 + grown.
    TestButton* nested = new TestButton();
    ASSERT_TRUE(nested->Make(box->GetHandle(), "nested", 5, 5));
    SDialogControlRecord nestedRecord = Record("nested", 51);
    dialog.AddControl(&nestedRecord, nested);

    ASSERT_TRUE(dialog.CreateControlBar());
    EXPECT_FALSE(dialog.CreateControlBar());
    SWnd* bar = dialog.GetControlBar();
    EXPECT_EQ(bar->GetControlType(), SCT_CONTROLBAR);
    // Top edge in the client coordinates of the window's own parent: the dialog for direct and
    // box, box for nested.
    auto topOf = [&](SWnd* w) {
        RECT r;
        w->GetScreenRect(&r);
        POINT p = {r.left, r.top};
        ::ScreenToClient(w->GetParent(), &p);
        return p.y;
    };
    // The size change the bar reports is the one seen since its creation.
    int startBar = bar->GetHeight();
    // Sent by hand, with the bar as wParam, so the result does not depend on when the bar itself
    // reports. The dialog grows by the bar's height and moves its children down as much: with a
    // bar of 30, direct goes from 60 to 90 and the client height from 300 to 330.
    dialog.SendMessage(SCM_CONTROLBAR, reinterpret_cast<WPARAM>(bar));
    EXPECT_EQ(topOf(direct), 60 + startBar);
    EXPECT_EQ(dialog.GetClientHeight(), 300 + startBar);

    RecordingWnd* strip = new RecordingWnd();
    ASSERT_TRUE(strip->CreateChildAt(dialog.GetHandle(), 0, 0, 100, 8));
    // A nonzero anchor, so that the 0 found below must have been set by AddControlBarBand.
    strip->SetAnchor(5);
    dialog.AddControlBarBand(strip, 8, 100);
    EXPECT_EQ(strip->GetParent(), bar->GetHandle());
    EXPECT_EQ(strip->GetAnchor(), 0);
    Pump();
    // A repeated report must change nothing while the height stays the same, otherwise the sums
    // below would count the growth twice.
    dialog.SendMessage(SCM_CONTROLBAR, reinterpret_cast<WPARAM>(bar));  // settled, in case the bar said nothing
    int grown = bar->GetHeight();
    EXPECT_GE(grown, startBar + 8);
    EXPECT_EQ(topOf(direct), 60 + grown) << "a direct child moves with the bar";
    EXPECT_EQ(dialog.GetClientHeight(), 300 + grown);
    EXPECT_EQ(topOf(box), 100 + grown);
    EXPECT_EQ(topOf(nested), 5) << "children of other containers stay";

    // Another window's bar is not ours.
    RecordingWnd other;
    dialog.SendMessage(SCM_CONTROLBAR, reinterpret_cast<WPARAM>(&other));
    EXPECT_EQ(dialog.GetClientHeight(), 300 + grown);
    // The strip was added as a band, not as a control, so the test itself deletes it.
    delete strip;
}

// Here owner is the test's call counter. The identifier is 500 plus the first letter's code, so
// 'n' gives 610; an empty name gives 0.
int ResolveToolName(void* owner, const char* name)
{
    ++*static_cast<int*>(owner);
    return name[0] ? 500 + name[0] : 0;
}

// The stream lives only for this call, so LoadToolBar must have read what it needs by the time it
// returns.
bool LoadToolBarText(SDialog& dialog, const std::string& text, SResourceEntries* package = nullptr,
                     SIdentifierResolver resolver = nullptr, void* owner = nullptr)
{
    SFileMem file;
    file.SetData(text.data(), int(text.size()));
    file.Begin();
    return dialog.LoadToolBar(owner, nullptr, &file, package, resolver);
}

// A tool-bar file of that many text buttons, each in its own section.
std::string ToolBarText(int buttons)
{
    // ToolBarText(2), for example, has count=2 and the sections [0] and [1] with the texts Button
    // 0 and Button 1.
    std::string text = "MIVOKA TOOLBAR 1.0.0.0\r\n[]\r\ncount=" + std::to_string(buttons) + "\r\n";
    for (int i = 0; i < buttons; ++i)
        text += "[" + std::to_string(i) + "]\r\ntext=Button " + std::to_string(i) + "\r\ndata=" +
                std::to_string(i) + "\r\n";
    return text;
}

std::vector<int> ButtonIds(SToolBarCtrl* bar)
{
    std::vector<int> ids;
    for (int i = 0; i < bar->GetButtonCount(); ++i)
        ids.push_back(bar->GetButtonId(i));
    return ids;
}

TEST_F(SDialogTest, ToolBarFilesFillTheControlBar)
{
    SDialog dialog;
    ASSERT_TRUE(MakeDialog(dialog));
    dialog.ShowWindow(SW_SHOW);
    const std::string buttons =
        "MIVOKA TOOLBAR 1.0.0.0\r\n[]\r\ncount=3\r\nwidth=300\r\nheight=20\r\n"
        "[0]\r\ntext=New\r\n[1]\r\nseparator=1\r\n[2]\r\ntext=Save\r\ndisabled=1\r\ndata=8\r\n";
    EXPECT_FALSE(LoadToolBarText(dialog, buttons)) << "no control bar";
    ASSERT_TRUE(dialog.CreateControlBar());

    ASSERT_TRUE(LoadToolBarText(dialog, buttons));
    SToolBarCtrl* bar = dialog.GetToolBar();
    ASSERT_NE(bar, nullptr);
    // Neither names nor a resolver are given, so identifiers come from the position as -(index +
    // 2): 0 gives -2 and 2 gives -4. The separator at 1 has 0.
    EXPECT_EQ(ButtonIds(bar), (std::vector<int>{-2, 0, -4}));
    // TB_GETSTATE gives -1 for an unknown button, so 0 also shows that -4 exists.
    EXPECT_EQ(bar->SendMessage(TB_GETSTATE, WPARAM(-4)), 0) << "disabled";
    EXPECT_EQ(bar->SendMessage(TB_GETSTATE, WPARAM(-2)), TBSTATE_ENABLED);
    EXPECT_TRUE(bar->GetStyle() & TBSTYLE_TRANSPARENT);
    EXPECT_EQ(bar->GetParent(), dialog.GetControlBar()->GetHandle());
    int cx, cy;
    dialog.GetToolBarImages().GetIconSize(&cx, &cy);
    EXPECT_EQ(cx, 16) << "a width outside 1..256 becomes 16";
    EXPECT_EQ(cy, 20);
    EXPECT_EQ(dialog.GetControlBar()->SendMessage(RB_GETBANDCOUNT), 1);

    // A button command of the tool bar in its band reaches the dialog.
    struct Watch : SDialog {
        // Notes the identifier in lParam and then passes the message on, so the dialog still does
        // its own work.
        LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override
        {
            if (msg == SCM_TOOLBAR)
                commands.push_back(int(lParam));
            return SDialog::OnMessage(msg, wParam, lParam);
        }
        std::vector<int> commands;
    } watched;
    ASSERT_TRUE(MakeDialog(watched));
    watched.ShowWindow(SW_SHOW);
    ASSERT_TRUE(watched.CreateControlBar());
    std::vector<int> asked;
    int resolved = 0;
    MemoryPackage package;
    package.Put("new.png", SolidPng(16, 16, 0xFFFF0000u));
    package.Put("open.png", SolidPng(16, 16, 0xFF00FF00u));
    // Each button has a name, so the resolver is asked once for each and its answers become the
    // identifiers; none.png is not in the package.
    ASSERT_TRUE(LoadToolBarText(watched,
                                "MIVOKA TOOLBAR 1.0.0.0\r\n[]\r\ncount=3\r\n"
                                "[0]\r\nname=n\r\ntext=New\r\nimage=new.png\r\n"
                                "[1]\r\nname=m\r\ntext=Missing\r\nimage=none.png\r\n"
                                "[2]\r\nname=o\r\ntext=Open\r\nimage=open.png\r\n",
                                &package, ResolveToolName, &resolved));
    SToolBarCtrl* tools = watched.GetToolBar();
    ASSERT_NE(tools, nullptr);
    EXPECT_EQ(resolved, 3);
    EXPECT_EQ(ButtonIds(tools), (std::vector<int>{500 + 'n', 500 + 'm', 500 + 'o'}));
    EXPECT_EQ(watched.GetToolBarImages().GetImageCount(), 2) << "a missing picture adds nothing";
    // Indexes count loaded pictures, not buttons: new.png is 0, Missing has -1, and open.png is 1
    // although its button is at 2.
    const int pictures[] = {0, -1, 1};
    for (int i = 0; i < 3; ++i) {
        TBBUTTON button = {};
        tools->SendMessage(TB_GETBUTTON, WPARAM(i), reinterpret_cast<LPARAM>(&button));
        EXPECT_EQ(button.iBitmap, pictures[i]) << "button " << i;
    }
    RECT rect = {};
    ASSERT_TRUE(tools->SendMessage(TB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&rect)));
    // A tool bar sends its command on release over the pressed button, so both messages aim at the
    // middle of Open. The bar's parent is the control bar, so the command has to get from there to
    // the dialog.
    LPARAM at = MAKELPARAM((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    tools->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
    tools->SendMessage(WM_LBUTTONUP, 0, at);
    Pump();
    EXPECT_EQ(watched.commands, (std::vector<int>{500 + 'o'}));
}

TEST_F(SDialogTest, ToolBarFilesThatAreRefused)
{
    // The magic line must match exactly up to its CR LF. An absent header or a negative count
    // means no buttons and is accepted, and count=2 passes although [0] is absent, while a count
    // far beyond the sections is refused. The file of 4097 buttons has all its sections, so only
    // their number can cause its refusal.
    const struct {
        const char* what;
        std::string text;
        bool ok;
        int buttons;
    } cases[] = {
        {"a blank after the magic", "MIVOKA TOOLBAR 1.0.0.0 \r\n[]\r\ncount=1\r\n[0]\r\ntext=a\r\n", false, 0},
        {"lines ending in LF alone", "MIVOKA TOOLBAR 1.0.0.0\n[]\ncount=1\n[0]\ntext=a\n", false, 0},
        {"no header section: an empty tool bar", "MIVOKA TOOLBAR 1.0.0.0\r\n[0]\r\ntext=a\r\n", true, 0},
        {"a count of no buttons", "MIVOKA TOOLBAR 1.0.0.0\r\n[]\r\ncount=-4\r\n", true, 0},
        {"a count beyond the sections", "MIVOKA TOOLBAR 1.0.0.0\r\n[]\r\ncount=2000000000\r\n[0]\r\n", false, 0},
        {"a missing section is an empty button", "MIVOKA TOOLBAR 1.0.0.0\r\n[]\r\ncount=2\r\n[1]\r\n", true, 2},
        {"more buttons than a tool bar holds", ToolBarText(4097), false, 0},
    };
    for (const auto& c : cases) {
        // A fresh dialog each time: a refused file keeps the bar that was there.
        SDialog dialog;
        ASSERT_TRUE(MakeDialog(dialog));
        ASSERT_TRUE(dialog.CreateControlBar());
        EXPECT_EQ(LoadToolBarText(dialog, c.text), c.ok) << c.what;
        SToolBarCtrl* bar = dialog.GetToolBar();
        EXPECT_EQ(bar != nullptr, c.ok) << c.what;
        if (bar) {
            EXPECT_EQ(bar->GetButtonCount(), c.buttons) << c.what;
        }
        int cx = 0, cy = 0;
        dialog.GetToolBarImages().GetIconSize(&cx, &cy);
        if (c.ok) {
            EXPECT_EQ(cx, 16) << c.what;
        } else {
            EXPECT_EQ(dialog.GetToolBarImages().GetHandle(), nullptr) << c.what;
        }
        EXPECT_EQ(dialog.GetControlBar()->GetBandCount(), c.ok ? 1 : 0) << c.what;
    }
}

// A new tool-bar file takes the place of the bar before it, band and all;
// a refused one leaves that bar, its band and its images as they were.
TEST_F(SDialogTest, ToolBarReloadsReplaceTheBarAndItsBand)
{
    SDialog dialog;
    ASSERT_TRUE(MakeDialog(dialog));
    dialog.ShowWindow(SW_SHOW);
    ASSERT_TRUE(dialog.CreateControlBar());
    SControlBarCtrl* controlBar = dialog.GetControlBar();
    MemoryPackage package;
    package.Put("a.png", SolidPng(16, 16, 0xFFFF0000u));
    const std::string two = "MIVOKA TOOLBAR 1.0.0.0\r\n[]\r\ncount=2\r\n[0]\r\ntext=A\r\nimage=a.png\r\n"
                            "[1]\r\ntext=B\r\n";
    ASSERT_TRUE(LoadToolBarText(dialog, two, &package));
    // Kept to compare identity: after a refused file the dialog must hold these same objects, not
    // equal new ones.
    SToolBarCtrl* kept = dialog.GetToolBar();
    HIMAGELIST keptImages = dialog.GetToolBarImages().GetHandle();

    // A wrong version in the magic line, a count of 3 with one button section, and an empty file.
    const char* refused[] = {
        "MIVOKA TOOLBAR 1.0.0.1\r\n[]\r\ncount=1\r\n[0]\r\ntext=a\r\n",
        "MIVOKA TOOLBAR 1.0.0.0\r\n[]\r\ncount=3\r\n[0]\r\n",
        "",
    };
    for (const char* text : refused) {
        EXPECT_FALSE(LoadToolBarText(dialog, text)) << text;
        EXPECT_EQ(dialog.GetToolBar(), kept) << text;
        EXPECT_EQ(kept->GetButtonCount(), 2) << text;
        EXPECT_EQ(kept->GetParent(), controlBar->GetHandle()) << text;
        EXPECT_EQ(dialog.GetToolBarImages().GetHandle(), keptImages) << text;
        EXPECT_EQ(dialog.GetToolBarImages().GetImageCount(), 1) << text;
        EXPECT_EQ(kept->GetImageList(), keptImages) << text;
        EXPECT_EQ(controlBar->GetBandCount(), 1) << text;
    }
    EXPECT_FALSE(dialog.LoadToolBar(nullptr, nullptr, nullptr, &package, nullptr)) << "no file";
    EXPECT_EQ(dialog.GetToolBar(), kept);

    // One hundred loads: still one band, holding the newest bar, and the last
    // load no slower than the first ones.
    const std::string file = ToolBarText(40);
    std::vector<double> seconds;
    for (int i = 0; i < 100; ++i) {
        auto start = std::chrono::steady_clock::now();
        ASSERT_TRUE(LoadToolBarText(dialog, file)) << "load " << i;
        seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        ASSERT_EQ(controlBar->GetBandCount(), 1) << "load " << i;
    }
    REBARBANDINFOA band = {};
    band.cbSize = sizeof band;
    band.fMask = RBBIM_CHILD;
    ASSERT_TRUE(controlBar->SendMessage(RB_GETBANDINFOA, 0, reinterpret_cast<LPARAM>(&band)));
    EXPECT_EQ(band.hwndChild, dialog.GetToolBar()->GetHandle());
    EXPECT_EQ(dialog.GetToolBar()->GetButtonCount(), 40);
    // The fastest of the first twenty against the fastest of the last twenty,
    // so that a slow moment of a busy machine does not decide; a machine
    // running every test at once still made five loads in a row 7 times
    // slower than a 4 ms one.
    double first = *std::min_element(seconds.begin(), seconds.begin() + 20);
    double last = *std::min_element(seconds.end() - 20, seconds.end());
    // If the first loads took 4 ms, the last may take 4 * 2.5 + 5 = 15 ms; the fixed 5 ms keep
    // very short times from failing on clock noise.
    EXPECT_LE(last, first * 2.5 + 0.005) << "first loads " << first << " s, last loads " << last << " s";
}

// All buttons reach the control in one call, so a big file costs in
// proportion to its buttons; a file beyond the bound is refused before any
// window is made.
TEST_F(SDialogTest, ToolBarFilesLoadInLinearTime)
{
    SDialog dialog;
    ASSERT_TRUE(MakeDialog(dialog));
    dialog.ShowWindow(SW_SHOW);
    ASSERT_TRUE(dialog.CreateControlBar());
    // The checks inside are EXPECT, since ASSERT works only in functions that return void. Taking
    // the best of three rounds leaves out those the machine disturbed.
    auto fastestLoad = [&](const std::string& text, int buttons) {
        double best = 1e9;
        for (int round = 0; round < 3; ++round) {
            auto start = std::chrono::steady_clock::now();
            EXPECT_TRUE(LoadToolBarText(dialog, text)) << buttons << " buttons";
            double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            best = std::min(best, took);
            EXPECT_EQ(dialog.GetToolBar()->GetButtonCount(), buttons);
        }
        return best;
    };
    double small = fastestLoad(ToolBarText(100), 100);
    double large = fastestLoad(ToolBarText(2000), 2000);
    // Twenty times the buttons may take forty times as long plus 10 ms: with 1 ms for the small
    // file, 50 ms. A cost growing with the square would be 400 ms and fail.
    EXPECT_LE(large, 2 * 20 * small + 0.01) << "100 buttons " << small << " s, 2000 buttons " << large << " s";

    SToolBarCtrl* kept = dialog.GetToolBar();
    const std::string huge = ToolBarText(100000);
    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(LoadToolBarText(dialog, huge));
    double refused = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(refused, 2.0) << "100,000 button sections took " << refused << " s to refuse";
    EXPECT_EQ(dialog.GetToolBar(), kept);
    EXPECT_EQ(dialog.GetControlBar()->GetBandCount(), 1);
}

// ---------------------------------------------------------------- building

int g_builds = 0;

// Builds a fixed dialog with one control instead of reading the file, so the test sees just what
// CreateFromFile does around the builder.
bool FakeBuilder(SResourceEntries*, LPARAM, SFile*, SDialog* dialog, HWND parent, bool popup, void*, SMenuFactory,
                 SToolBarFactory, SIdentifierResolver, bool)
{
    ++g_builds;
    RECT rect = {0, 0, 200, 100};
    // A child window cannot exist without a parent, so without one the dialog becomes a popup
    // whatever popup says.
    DWORD style = popup || !parent ? WS_POPUP | WS_CAPTION : WS_CHILD;
    if (!dialog->Create(style, "built", 0, &rect, parent, nullptr, 0, GetModuleHandleA(nullptr)))
        return false;
    SWnd* control = new SWnd();
    control->CreateNative("STATIC", "x", WS_CHILD, 0, nullptr, dialog->GetHandle(), 0, 0, nullptr);
    SDialogControlRecord record = Record("label", 3);
    return dialog->AddControl(&record, control);
}

TEST_F(SDialogTest, BuildingFromAFileNeedsNoWindowYet)
{
    SFileMem file;
    SDialog dialog;
    // The builder is set for the whole program, not for one dialog, so the test clears it first
    // and again at the end.
    SetDialogBuilder(nullptr);
    EXPECT_FALSE(dialog.CreateFromFile(&file, nullptr, nullptr, nullptr, true, 0, nullptr, nullptr, nullptr, false))
        << "no builder installed";
    SetDialogBuilder(FakeBuilder);
    g_builds = 0;
    ASSERT_TRUE(dialog.CreateFromFile(&file, nullptr, nullptr, nullptr, true, 0, nullptr, nullptr, nullptr, false));
    EXPECT_EQ(dialog.GetControlCount(), 1);
    EXPECT_FALSE(dialog.CreateFromFile(&file, nullptr, nullptr, nullptr, true, 0, nullptr, nullptr, nullptr, false));
    EXPECT_EQ(g_builds, 1) << "a second build while the window exists changes nothing";
    EXPECT_EQ(dialog.GetControlCount(), 1);
    ASSERT_TRUE(dialog.Destroy());
    ASSERT_TRUE(dialog.CreateFromFile(&file, nullptr, nullptr, nullptr, true, 0, nullptr, nullptr, nullptr, false));
    EXPECT_EQ(g_builds, 2);
    EXPECT_EQ(dialog.FindControlName("label"), 0);
    SetDialogBuilder(nullptr);
}

}  // namespace
