// How a message travels: the pre-handler, OnMessage, the private messages
// it produces, and the relays between a child and its parent.
#include "PictureProbe.h"
#include "RecordingWnd.h"
#include "SdkFixture.h"
#include "TestPaths.h"

#include <commctrl.h>

#include <string>

namespace {

// One message to send and what must come of it. An entry with an empty name carries on the entry
// above it.
struct RouteCase {
    const char* what;
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
    bool reachesOnMessage;
    UINT produced;  // a private message the window sends itself, or 0
};

}  // namespace

using RoutingTest = SdkTest;

// The cases share one window and run in order, because several depend on the state left by those
// before. Restoring, for example, produces SWM_RESTORED just after the window was minimised, and a
// second restore produces nothing.
TEST_F(RoutingTest, WhoSeesAMessage)
{
    const RouteCase cases[] = {
        {"an ordinary message", WM_USER + 7, 1, 2, true, 0},
        {"a channel begin", SWM_CHANNEL_BEGIN, 1, 4, false, 0},
        {"a channel group of no transfer", SWM_CHANNEL_GROUP, 9, 0, true, 0},
        {"maximised", WM_SIZE, SIZE_MAXIMIZED, 0, true, SWM_MAXIMIZED},
        {"minimised", WM_SIZE, SIZE_MINIMIZED, 0, true, SWM_MINIMIZED},
        {"restored after minimised", WM_SIZE, SIZE_RESTORED, 0, true, SWM_RESTORED},
        {"restored again", WM_SIZE, SIZE_RESTORED, 0, true, 0},
        {"a tab character to a plain window", WM_CHAR, '\t', 0, true, 0},
        {"left button down and up", WM_LBUTTONDOWN, 0, MAKELPARAM(3, 4), true, 0},
        {"", WM_LBUTTONUP, 0, MAKELPARAM(5, 6), true, SWM_LCLICK},
        {"right button up without its down", WM_RBUTTONUP, 0, 0, true, 0},
        {"mouse move", WM_MOUSEMOVE, 0, MAKELPARAM(1, 1), true, SWM_MOUSE_ENTER},
        {"a second move", WM_MOUSEMOVE, 0, MAKELPARAM(2, 1), true, 0},
        {"mouse leave", WM_MOUSELEAVE, 0, 0, true, SWM_MOUSE_LEAVE},
        {"a modal start outside DoModal", SWM_MODAL_START, 0, 0, true, 0},
    };
    RecordingWnd wnd;
    ASSERT_TRUE(wnd.CreatePopup(50, 50, 200, 150, nullptr, WS_POPUP | WS_VISIBLE));
    for (const RouteCase& c : cases) {
        // Cleared for each case, so the counts below belong to a single message.
        wnd.seen.clear();
        SendMessageA(wnd.GetHandle(), c.msg, c.wParam, c.lParam);
        EXPECT_EQ(wnd.Count(c.msg), c.reachesOnMessage ? 1 : 0) << c.what;
        // All six private messages are counted in every case, not just the expected one. A message
        // that produces a wrong or an extra one therefore fails too, and with produced at 0 all
        // six must be absent.
        for (UINT produced : {SWM_MAXIMIZED, SWM_MINIMIZED, SWM_RESTORED, SWM_LCLICK, SWM_MOUSE_ENTER,
                              SWM_MOUSE_LEAVE})
            EXPECT_EQ(wnd.Count(produced), produced == c.produced ? 1 : 0)
                << c.what << ": private message 0x" << std::hex << produced;
    }
}

TEST_F(RoutingTest, CreationAndDefaults)
{
    RecordingWnd plain;
    // An answer of 0 to SWM_CREATED lets the creation go on; the refusing window further down
    // answers 1.
    plain.answers[SWM_CREATED] = 0;
    ASSERT_TRUE(plain.CreatePopup(0, 0, 100, 100, nullptr, WS_POPUP | WS_VISIBLE));
    ASSERT_EQ(plain.Count(SWM_CREATED), 1);
    EXPECT_TRUE(plain.IsVisible());
    EXPECT_EQ(plain.GetBackColor(), GetSysColor(COLOR_BTNFACE)) << "a plain window gets the button face";
    EXPECT_EQ(plain.GetFont(), GetDefaultControlFont());
    EXPECT_EQ(plain.GetStyle() & WS_POPUP, static_cast<DWORD>(WS_POPUP));

    // A control type other than plain: the colour set before there is a window must survive
    // creation, where the plain window took the system's button face.
    RecordingWnd control(SCT_BUTTON);
    control.SetBackColor(RGB(1, 2, 3));
    ASSERT_TRUE(control.CreateChildAt(plain.GetHandle(), 0, 0, 10, 10));
    EXPECT_EQ(control.GetBackColor(), RGB(1, 2, 3)) << "a control keeps its colour";
    EXPECT_EQ(control.GetId(), 100);

    // A refusal takes back a window that already exists: it is destroyed, with one WM_DESTROY seen
    // on the way, and the object ends without a handle.
    RecordingWnd refusing;
    refusing.answers[SWM_CREATED] = 1;
    EXPECT_FALSE(refusing.CreatePopup(0, 0, 10, 10, nullptr, WS_POPUP | WS_VISIBLE));
    EXPECT_EQ(refusing.GetHandle(), nullptr);
    EXPECT_EQ(refusing.Count(WM_DESTROY), 1);
    EXPECT_FALSE(plain.Create(WS_POPUP, "", 0, nullptr, nullptr, nullptr, 0, nullptr)) << "already has a window";
}

TEST_F(RoutingTest, VisibleOnlyAfterCreatedIsAnswered)
{
    struct Probe : RecordingWnd {
        // Starts as true so that the test also fails if SWM_CREATED never arrives.
        bool visibleAtCreated = true;
        LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override
        {
            // Asks Windows for the state while the message is being handled, since the window is
            // visible by the time CreatePopup returns.
            if (msg == SWM_CREATED)
                visibleAtCreated = IsWindowVisible(GetHandle()) != 0;
            return RecordingWnd::OnMessage(msg, wParam, lParam);
        }
    } probe;
    ASSERT_TRUE(probe.CreatePopup(0, 0, 50, 50, nullptr, WS_POPUP | WS_VISIBLE));
    EXPECT_FALSE(probe.visibleAtCreated);
    EXPECT_TRUE(probe.IsVisible());
}

// The parent is destroyed behind the back of its object, and Windows takes the child with it. Both
// objects must notice, drop their handles and be ready to make a new window.
TEST_F(RoutingTest, WindowDestroyedByWindowsCanBeCreatedAgain)
{
    RecordingWnd parent, child;
    ASSERT_TRUE(parent.CreatePopup());
    ASSERT_TRUE(child.CreateChildAt(parent.GetHandle(), 0, 0, 20, 20));
    // Kept in a variable because the object forgets its handle; the lookup below needs the old
    // value to show that it no longer leads to the child.
    HWND old = child.GetHandle();
    DestroyWindow(parent.GetHandle());
    EXPECT_EQ(child.GetHandle(), nullptr);
    EXPECT_EQ(parent.GetHandle(), nullptr);
    EXPECT_EQ(SWnd::FromHandle(old), nullptr);
    ASSERT_TRUE(parent.CreatePopup());
    ASSERT_TRUE(child.CreateChildAt(parent.GetHandle(), 0, 0, 20, 20));
    // After the second creation the lookup must find the same object under its new handle.
    EXPECT_EQ(SWnd::FromHandle(child.GetHandle()), &child);
}

TEST_F(RoutingTest, NativeControlIsSubclassedAndCleansUp)
{
    RecordingWnd parent;
    ASSERT_TRUE(parent.CreatePopup());
    RecordingWnd edit(SCT_EDIT);
    RECT rect = {0, 0, 100, 20};
    ASSERT_TRUE(edit.CreateNative("EDIT", "abc", WS_CHILD | WS_VISIBLE, 0, &rect, parent.GetHandle(), 5, 0,
                                  GetModuleHandleA(nullptr)));
    EXPECT_TRUE(edit.IsSubclassed());
    EXPECT_EQ(edit.GetText(), "abc") << "the control's own procedure answers";
    // Creation sends messages of its own; clearing them leaves just the typed characters to count.
    edit.seen.clear();
    SendMessageA(edit.GetHandle(), WM_CHAR, '\t', 0);
    EXPECT_EQ(edit.Count(WM_CHAR), 0) << "a tab typed into an edit is swallowed";
    EXPECT_EQ(edit.GetText(), "abc");
    // An ordinary character goes through, so the tab above was stopped for being a tab and not
    // because characters are blocked in general.
    SendMessageA(edit.GetHandle(), WM_CHAR, 'x', 0);
    EXPECT_EQ(edit.Count(WM_CHAR), 1);
    EXPECT_TRUE(edit.Destroy());
}

TEST_F(RoutingTest, CommandRelayToParent)
{
    RecordingWnd parent;
    ASSERT_TRUE(parent.CreatePopup());
    RecordingWnd button(SCT_BUTTON), check(SCT_CHECK);
    RECT rect = {0, 0, 80, 20};
    ASSERT_TRUE(button.CreateNative("BUTTON", "b", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 0, &rect,
                                    parent.GetHandle(), 1, 0, GetModuleHandleA(nullptr)));
    ASSERT_TRUE(check.CreateNative("BUTTON", "c", WS_CHILD | WS_VISIBLE | BS_CHECKBOX, 0, &rect,
                                   parent.GetHandle(), 2, 0, GetModuleHandleA(nullptr)));
    SendMessageA(button.GetHandle(), BM_CLICK, 0, 0);
    const SeenMessage* clicked = parent.Last(SCM_BUTTON + 1);
    ASSERT_NE(clicked, nullptr);
    // The relayed message names the sender by its SWnd object, not by its window handle.
    EXPECT_EQ(clicked->wParam, reinterpret_cast<WPARAM>(&button));
    EXPECT_EQ(parent.Count(WM_COMMAND), 1) << "the command itself still reaches OnMessage";

    // A BS_CHECKBOX button does not change its own check mark when clicked, unlike the automatic
    // style. The relay has to set it, and the parent gets the new state in lParam.
    SendMessageA(check.GetHandle(), BM_CLICK, 0, 0);
    const SeenMessage* checked = parent.Last(SCM_CHECK + 1);
    ASSERT_NE(checked, nullptr);
    EXPECT_EQ(checked->lParam, BST_CHECKED) << "toggled before the parent hears of it";
    EXPECT_EQ(SendMessageA(check.GetHandle(), BM_GETCHECK, 0, 0), BST_CHECKED);
}

TEST_F(RoutingTest, ColourBrushFromTheChild)
{
    RecordingWnd parent, child(SCT_STATIC);
    ASSERT_TRUE(parent.CreatePopup());
    ASSERT_TRUE(child.CreateChildAt(parent.GetHandle(), 0, 0, 10, 10));
    HBRUSH brush = CreateSolidBrush(RGB(9, 9, 9));
    // The parent receives the colour message, but the child it is about supplies the brush.
    child.staticBrush = brush;
    HDC dc = GetDC(child.GetHandle());
    LRESULT answer = SendMessageA(parent.GetHandle(), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                                  reinterpret_cast<LPARAM>(child.GetHandle()));
    EXPECT_EQ(answer, reinterpret_cast<LRESULT>(brush));
    EXPECT_EQ(parent.Count(WM_CTLCOLORSTATIC), 0) << "answered by the pre-handler";
    // With no brush from the child the pre-handler lets the message pass, and the parent's
    // OnMessage sees it for the first time.
    child.staticBrush = nullptr;
    SendMessageA(parent.GetHandle(), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                 reinterpret_cast<LPARAM>(child.GetHandle()));
    EXPECT_EQ(parent.Count(WM_CTLCOLORSTATIC), 1);
    ReleaseDC(child.GetHandle(), dc);
    // The brush is the test's own and is deleted last, when the child no longer hands it out and
    // its DC is released.
    DeleteObject(brush);
}

TEST_F(RoutingTest, KeysGoToTheEnclosingPopup)
{
    // Both windows record, so the test can see the popup being told of a key and the child still
    // getting it.
    RecordingWnd popup, child;
    ASSERT_TRUE(popup.CreatePopup());
    ASSERT_TRUE(child.CreateChildAt(popup.GetHandle(), 0, 0, 10, 10));
    SendMessageA(child.GetHandle(), WM_KEYDOWN, 'Q', 0);
    const SeenMessage* key = popup.Last(SWM_KEY_DOWN);
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->wParam, static_cast<WPARAM>('Q'));
    // lParam carries the object of the window that had the key, which lets the popup tell its
    // children apart.
    EXPECT_EQ(key->lParam, reinterpret_cast<LPARAM>(&child));
    EXPECT_EQ(child.Count(WM_KEYDOWN), 1);

    SendMessageA(child.GetHandle(), WM_SYSKEYDOWN, 'F', 0);
    EXPECT_EQ(popup.Count(SWM_SYSTEM_KEY), 1);
    EXPECT_EQ(child.Count(WM_SYSKEYDOWN), 1);
    // The popup is asked before the child handles the key. This answer stops it there, so the
    // child's count stays at the 1 from the key before.
    popup.answers[SWM_SYSTEM_KEY] = -1;
    SendMessageA(child.GetHandle(), WM_SYSKEYDOWN, 'F', 0);
    EXPECT_EQ(child.Count(WM_SYSKEYDOWN), 1) << "-1 swallows the key";
}

// Three ways a press and a release can meet: split over two windows, broken off by a move, and a
// proper pair in the caption.
TEST_F(RoutingTest, ClickNeedsDownAndUpOnTheSameWindow)
{
    RecordingWnd a, b;
    ASSERT_TRUE(a.CreatePopup());
    ASSERT_TRUE(b.CreatePopup());
    SendMessageA(a.GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON, 0);
    SendMessageA(b.GetHandle(), WM_LBUTTONUP, 0, 0);
    // The release on the other window has already ended the press, so this late release on the
    // first one makes no click either.
    SendMessageA(a.GetHandle(), WM_LBUTTONUP, 0, 0);
    EXPECT_EQ(a.Count(SWM_LCLICK) + b.Count(SWM_LCLICK), 0);

    SendMessageA(a.GetHandle(), WM_RBUTTONDOWN, MK_RBUTTON, 0);
    SendMessageA(a.GetHandle(), WM_MOUSEMOVE, 0, 0);  // the button is no longer down
    SendMessageA(a.GetHandle(), WM_RBUTTONUP, 0, 0);
    EXPECT_EQ(a.Count(SWM_RCLICK), 0);

    // The release is one pixel away from the press and still counts as a click. The click reports
    // the place of the release, (151, 111), not that of the press.
    SendMessageA(a.GetHandle(), WM_NCMBUTTONDOWN, HTCAPTION, MAKELPARAM(150, 110));
    SendMessageA(a.GetHandle(), WM_NCMBUTTONUP, HTCAPTION, MAKELPARAM(151, 111));
    const SeenMessage* click = a.Last(SWM_NC_MCLICK);
    ASSERT_NE(click, nullptr);
    EXPECT_EQ(click->lParam, MAKELPARAM(151, 111));
}

TEST_F(RoutingTest, CommandKeysAndTabGroups)
{
    RecordingWnd popup;
    ASSERT_TRUE(popup.CreatePopup(0, 0, 300, 200, nullptr, WS_POPUP | WS_VISIBLE));
    RecordingWnd a, b, c, outside;
    for (RecordingWnd* w : {&a, &b, &c, &outside})
        ASSERT_TRUE(w->CreateChildAt(popup.GetHandle(), 0, 0, 10, 10));
    for (RecordingWnd* w : {&a, &b, &c})
        w->SetTabGroup(1);

    // Under this mask Delete calls OnDelete while Escape does not call OnEscape, so one command is
    // recorded for the two keys.
    a.SetCommandMask(0x4 | 0x10);
    SendMessageA(a.GetHandle(), WM_KEYDOWN, VK_DELETE, 0);
    SendMessageA(a.GetHandle(), WM_KEYDOWN, VK_ESCAPE, 0);
    ASSERT_EQ(a.commands.size(), 1u);
    EXPECT_STREQ(a.commands[0], "delete");
    EXPECT_EQ(a.Count(WM_KEYDOWN), 2) << "the key-down reaches OnMessage in every case";

    // The order within the group is a, b, c, as created; the window outside the group is passed
    // over although it is a sibling.
    EXPECT_EQ(a.GetNextInTabGroup(), &b);
    EXPECT_EQ(c.GetNextInTabGroup(), &a) << "wraps to the start of the group";
    b.ShowWindow(SW_HIDE);
    EXPECT_EQ(a.GetNextInTabGroup(), &c) << "a hidden window is skipped";
    // Shown again before it is disabled, so the next check rests on the disabled state alone.
    b.ShowWindow(SW_SHOW);
    b.Enable(false);
    EXPECT_EQ(a.GetNextInTabGroup(), &c) << "a disabled window is skipped";
    // A window without a group has no next one and gets itself back.
    EXPECT_EQ(outside.GetNextInTabGroup(), &outside);

    // The window b is still disabled here, so Tab must carry the focus from a straight to c.
    a.SetFocus();
    a.seen.clear();
    SendMessageA(a.GetHandle(), WM_KEYDOWN, VK_TAB, 0);
    EXPECT_EQ(GetFocus(), c.GetHandle());
    EXPECT_EQ(a.Count(WM_KEYDOWN), 0) << "the tab group handled the key";
    outside.SetFocus();
    SendMessageA(outside.GetHandle(), WM_KEYDOWN, VK_TAB, 0);
    EXPECT_EQ(outside.Count(WM_KEYDOWN), 1) << "a window without a group keeps the Tab key";
}

TEST_F(RoutingTest, BackgroundIsPaintedDoubleBuffered)
{
    RecordingWnd wnd;
    ASSERT_TRUE(wnd.CreatePopup(0, 0, 40, 30, nullptr, WS_POPUP));
    wnd.SetBackColor(RGB(200, 10, 20));
    HDC screen = GetDC(nullptr);
    HDC target = CreateCompatibleDC(screen);
    // The bitmap is made from the screen DC because a new memory DC holds a one-bit bitmap, and
    // one compatible with that could not show the colour.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 40, 30);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(target, bitmap);
    EXPECT_EQ(SendMessageA(wnd.GetHandle(), WM_ERASEBKGND, reinterpret_cast<WPARAM>(target), 0), 1);
    // The off-screen picture must have reached the DC that was passed in: the middle of the 40 by
    // 30 area has the back colour.
    EXPECT_EQ(GetPixel(target, 20, 15), RGB(200, 10, 20));
    const SeenMessage* erase = wnd.Last(WM_ERASEBKGND);
    ASSERT_NE(erase, nullptr);
    EXPECT_NE(erase->lParam, 0) << "OnMessage gets the drawing DC";
    EXPECT_NE(erase->lParam, reinterpret_cast<LPARAM>(target)) << "an off-screen DC";

    // A nested erase (a child's while the parent paints) paints nothing itself.
    struct Nested : RecordingWnd {
        HDC target = nullptr;
        // Tells the handler whether the nested message has been sent: -1 means not yet. Later it
        // holds the lParam that the nested erase received.
        LPARAM inner = -1;
        LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override
        {
            if (msg == WM_ERASEBKGND && inner == -1) {
                // Changed before the nested message goes out; otherwise that message would send
                // another one, and so on without end.
                inner = 0;
                ::SendMessageA(GetHandle(), WM_ERASEBKGND, reinterpret_cast<WPARAM>(target), 0);
                // The outer message is recorded only by the return line below, so the last erase
                // on record at this point is the nested one.
                inner = Last(WM_ERASEBKGND)->lParam;
            }
            return RecordingWnd::OnMessage(msg, wParam, lParam);
        }
    } nested;
    ASSERT_TRUE(nested.CreatePopup(0, 0, 40, 30, nullptr, WS_POPUP));
    // Setting this after creation is early enough, because the hidden popup has not been asked to
    // erase anything yet.
    nested.target = target;
    SendMessageA(nested.GetHandle(), WM_ERASEBKGND, reinterpret_cast<WPARAM>(target), 0);
    EXPECT_EQ(nested.inner, 0) << "no drawing DC at a nested level";
    // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back first.
    SelectObject(target, old);
    DeleteObject(bitmap);
    DeleteDC(target);
}

// The off-screen buffer is kept from one window's paint to the next: what one
// painter leaves in it (its drawing state, its pixels) shows nowhere else. A
// window that paints no background shows black, as a fresh buffer is.
TEST_F(RoutingTest, APaintShowsNothingOfTheOnePaintedBefore)
{
    struct Messy : RecordingWnd {
        LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override
        {
            // A zero lParam means there is no drawing DC, so there is nothing to spoil.
            if (msg == WM_ERASEBKGND && lParam) {
                HDC dc = reinterpret_cast<HDC>(lParam);
                RECT all = {0, 0, 60, 40};
                FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
                // The moved origin and the small clip are left in the DC on purpose. If they
                // lasted into the next paint, that window would be drawn shifted by (20, 15) and
                // only in a 5 by 5 corner.
                SetViewportOrgEx(dc, 20, 15, nullptr);
                SelectClipRgn(dc, nullptr);
                IntersectClipRect(dc, 0, 0, 5, 5);
            }
            return RecordingWnd::OnMessage(msg, wParam, lParam);
        }
    } messy;
    RecordingWnd red, none;
    ASSERT_TRUE(messy.CreatePopup(0, 0, 60, 40, nullptr, WS_POPUP | WS_VISIBLE));
    ASSERT_TRUE(red.CreatePopup(100, 0, 60, 40, nullptr, WS_POPUP | WS_VISIBLE));
    ASSERT_TRUE(none.CreatePopup(200, 0, 60, 40, nullptr, WS_POPUP | WS_VISIBLE));
    messy.SetBackColor(RGB(0, 0, 200));
    red.SetBackColor(RGB(200, 10, 20));
    // This window paints no background, so any white or blue left in the buffer would show through
    // here.
    none.SetBackColor(SDK_COLOR_NONE);
    Pump();
    struct Step {
        SWnd* window;
        const char* name;
        uint32_t colour;
    };
    // The messy window paints before red and again before none, so both kinds of window follow it.
    // Colours are alpha, red, green, blue: RGB(200, 10, 20) is 0xFFC80A14. A colour of 0 marks a
    // step whose picture is not checked.
    const Step steps[] = {
        {&messy, "messy", 0}, {&red, "red", 0xFFC80A14}, {&messy, "messy again", 0},
        {&none, "none", 0xFF000000}, {&red, "red again", 0xFFC80A14},
    };
    for (const Step& step : steps) {
        // The loop variable is a reference into the array, so its distance from the start is the
        // step number and each picture gets a file name of its own.
        pictureprobe::Screen shot = pictureprobe::CaptureClient(
            step.window->GetHandle(), testpaths::TempDir() + "kept-buffer-" + std::to_string(&step - steps) + ".png");
        // What the messy painter itself shows is its own doing.
        if (!step.colour)
            continue;
        int wrong = 0;
        // Every third point each way is enough to find a shifted or clipped paint: a 60 by 40
        // client area gives 20 times 14, or 280 points.
        for (int y = 0; y < shot.height; y += 3)
            for (int x = 0; x < shot.width; x += 3)
                wrong += shot.At(x, y) != step.colour;
        EXPECT_EQ(wrong, 0) << step.name << ": points not in its own colour";
    }
}

// Without a window the redraw state is still kept and can be set, while calls that need a window
// answer false or 0.
TEST_F(RoutingTest, RedrawStateWithoutWindow)
{
    SWnd wnd;
    EXPECT_TRUE(wnd.SetRedraw(false, false));
    EXPECT_TRUE(wnd.SetRedraw(false, false)) << "unchanged without a window";
    EXPECT_FALSE(wnd.Redraw());
    EXPECT_EQ(wnd.GetWidth(), 0);
    EXPECT_FALSE(wnd.Destroy());
    EXPECT_FALSE(wnd.Close());
}

// A redraw paints a window on the screen at once; one of a hidden parent
// is painted when the parent shows.
TEST_F(RoutingTest, RedrawPaintsWhatIsOnTheScreen)
{
    RecordingWnd parent, child;
    ASSERT_TRUE(parent.CreatePopup(0, 0, 120, 80, nullptr, WS_POPUP));
    // The child has the visible style from the start, but it is not on the screen as long as its
    // parent is hidden.
    ASSERT_TRUE(child.CreateChildAt(parent.GetHandle(), 10, 10, 40, 30));
    Pump();
    child.seen.clear();
    // The call succeeds although nothing is painted yet; the painting is left for the moment the
    // parent shows.
    EXPECT_TRUE(child.Redraw());
    EXPECT_EQ(child.Count(WM_PAINT), 0) << "parent hidden";

    parent.ShowWindow(SW_SHOW);
    UpdateWindow(parent.GetHandle());
    // The list was last cleared before the Redraw on the hidden parent, so this 1 is the total for
    // both steps.
    EXPECT_EQ(child.Count(WM_PAINT), 1) << "painted as the parent shows";

    child.seen.clear();
    EXPECT_TRUE(child.Redraw());
    EXPECT_EQ(child.Count(WM_PAINT), 1) << "parent shown";
    EXPECT_EQ(child.Count(WM_ERASEBKGND), 1) << "parent shown";
}

TEST_F(RoutingTest, MessageBoxesGoThroughTheReplaceableFunction)
{
    // Static because the replacement is a lambda without captures, which cannot reach the test's
    // local variables.
    static UINT s_type;
    static HWND s_owner;
    SetSdkMessageBoxFunction([](HWND owner, const char*, const char*, UINT type) {
        s_type = type;
        s_owner = owner;
        // A real box with just an OK button does not answer IDCANCEL, so getting it back shows
        // that the replacement was called.
        return IDCANCEL;
    });
    SMessageBox box;
    box.SetText("text");
    EXPECT_EQ(box.Show(), IDCANCEL);
    EXPECT_EQ(s_type, static_cast<UINT>(MB_OK | MB_ICONEXCLAMATION)) << "warning icon and OK button";
    EXPECT_EQ(box.GetResult(), IDCANCEL);
    RecordingWnd wnd;
    ASSERT_TRUE(wnd.CreatePopup());
    // The member function of a window goes the same way and passes that window as the owner.
    wnd.MessageBox("t", "c", MB_YESNO);
    EXPECT_EQ(s_owner, wnd.GetHandle());
    EXPECT_EQ(s_type, static_cast<UINT>(MB_YESNO));
}

TEST_F(RoutingTest, ListLabelEditAsksTheParent)
{
    // The list-view class must be registered before a window of that class can be created.
    INITCOMMONCONTROLSEX init = {sizeof(init), ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&init);
    RecordingWnd parent, list(SCT_EXLIST);
    ASSERT_TRUE(parent.CreatePopup());
    RECT rect = {0, 0, 100, 100};
    ASSERT_TRUE(list.CreateNative(WC_LISTVIEWA, "", WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_EDITLABELS, 0, &rect,
                                  parent.GetHandle(), 3, 0, GetModuleHandleA(nullptr)));
    // What the control sends, what the parent answers to the private message, and what the control
    // must get back, which is not always the same value.
    struct Case {
        const char* what;
        UINT code;
        char* text;
        LRESULT parentAnswer;
        LRESULT relayAnswer;
        UINT produced;
    };
    char newText[] = "renamed";
    // The parent answers 0 to agree and 1 to refuse, but Windows reads the two notifications in
    // opposite ways. At the end of an edit TRUE accepts the text, so the answer is turned round;
    // at the beginning TRUE prevents the edit, so 1 becomes TRUE. A null text means the edit was
    // cancelled and has its own message.
    const Case cases[] = {
        {"end with a new text, parent accepts", LVN_ENDLABELEDITA, newText, 0, TRUE, SCM_EXLIST + 6},
        {"end with a new text, parent rejects", LVN_ENDLABELEDITA, newText, 1, FALSE, SCM_EXLIST + 6},
        {"editing cancelled", LVN_ENDLABELEDITA, nullptr, 0, 0, SCM_EXLIST + 7},
        {"begin, parent allows", LVN_BEGINLABELEDITA, nullptr, 0, 0, SCM_EXLIST + 5},
        {"begin, parent refuses", LVN_BEGINLABELEDITA, nullptr, 1, TRUE, SCM_EXLIST + 5},
    };
    for (const Case& c : cases) {
        parent.seen.clear();
        parent.answers[c.produced] = c.parentAnswer;
        // The notification is filled in by hand, so no real label edit is needed; the sender's
        // handle, id and code are set as the control would set them.
        NMLVDISPINFOA info = {};
        info.hdr.hwndFrom = list.GetHandle();
        info.hdr.idFrom = 3;
        info.hdr.code = c.code;
        info.item.iItem = 4;
        info.item.pszText = c.text;
        LRESULT answer = SendMessageA(parent.GetHandle(), WM_NOTIFY, 3, reinterpret_cast<LPARAM>(&info));
        EXPECT_EQ(answer, c.relayAnswer) << c.what;
        const SeenMessage* relayed = parent.Last(c.produced);
        ASSERT_NE(relayed, nullptr) << c.what;
        EXPECT_EQ(relayed->wParam, reinterpret_cast<WPARAM>(&list)) << c.what;
        // Removed again so that the answer of one case cannot affect a later one.
        parent.answers.erase(c.produced);
    }
}
