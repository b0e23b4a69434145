// The visual code in the IDE's main window as a user works it, with the
// mouse and the keys through the system's input queue under Xvfb: lines
// copied and pasted between routines and classes, the command panel's
// create buttons, the Visual Code node of a project without visual code, a
// predefined piece from the code menu; each result saved, checked and
// kept as a screen copy.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "IdeRun.h"
#include "MainWindowFixture.h"
#include "PDoc.h"
#include "PObjectDefinition.h"
#include "PResourceCtrl.h"
#include "PVisual.h"
#include "PVisualCode.h"
#include "PVisualDlg.h"
#include "PVisualObj.h"
#include "PVisualObjects.h"
#include "PVisualPanelCtrl.h"
#include "PVisualPropertyCtrl.h"
#include "PVisualRou.h"
#include "PVisualRouProperty.h"
#include "PVisualView.h"
#include "PWndApp.h"
#include "ProcessWindow.h"
#include "RealInput.h"
#include "SDisk.h"
#include "SMessageBox.h"
#include "STabDocCtrl.h"
#include "STreeCtrl.h"
#include "ScreenCopy.h"
#include "SdkMessages.h"
#include "TestFiles.h"
#include "TestPaths.h"
#include "VisualProperties.h"
#include "VisualEditor.h"
#include "VisualTemplate.h"
#include "VisualTestSupport.h"
#include "VisualText.h"
#include "TestText.h"

namespace {

using mainwindow::Pump;
using mainwindow::TreeItems;
using screencopy::CopyClient;
using screencopy::ScreenCopy;
using testfiles::ReadAll;
using testfiles::WriteAll;
using visualtest::Body;
using visualtest::Locals;
using visualtest::Members;

using testtext::Text;

std::vector<std::string> g_boxes;
int RecordingBox(HWND, const char* text, const char* caption, UINT)
{
    g_boxes.push_back(std::string(caption ? caption : "") + ": " + (text ? text : ""));
    return IDOK;
}

// Waits, handling this thread's messages, until the condition holds or the
// limit passes; the condition's last answer.
bool WaitFor(const std::function<bool()>& condition, int milliseconds = 15000)
{
    DWORD end = GetTickCount() + DWORD(milliseconds);
    while (!condition()) {
        if (int(end - GetTickCount()) <= 0)
            return condition();
        realinput::Pump(20);
    }
    return true;
}

POINT Centre(HWND window, const RECT& r)
{
    POINT at = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    ClientToScreen(window, &at);
    return at;
}

// A left click at a screen point with Shift held down through the input
// queue; the key goes up once the click is handled.
void ShiftClick(POINT at)
{
    realinput::Pump(GetDoubleClickTime() + 50);
    SetCursorPos(at.x, at.y);
    realinput::Pump(50);
    INPUT shift = {};
    shift.type = INPUT_KEYBOARD;
    shift.ki.wVk = VK_SHIFT;
    SendInput(1, &shift, sizeof shift);
    WaitFor([] { return (GetAsyncKeyState(VK_SHIFT) & 0x8000) != 0; }, 2000);
    realinput::Pump(30);
    realinput::Mouse(MOUSEEVENTF_LEFTDOWN);
    realinput::Pump(50);
    realinput::Mouse(MOUSEEVENTF_LEFTUP);
    realinput::Pump(150);
    shift.ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(1, &shift, sizeof shift);
    WaitFor([] { return (GetAsyncKeyState(VK_SHIFT) & 0x8000) == 0; }, 2000);
    realinput::Pump(50);
}

// A modal window of this process answered from a helper thread as a user
// answers it: once the window with the title is shown, prepare runs (on
// the helper thread; it may send the window's controls messages), then the
// button is clicked with the mouse. The modal loop of this thread handles
// the input meanwhile.
class ModalAnswer {
public:
    ModalAnswer(const char* title, int buttonId, std::function<void(HWND)> prepare = nullptr)
        : m_title(title), m_buttonId(buttonId), m_prepare(std::move(prepare))
    {
        m_thread = std::thread([this] { Run(); });
    }
    ~ModalAnswer()
    {
        m_stop = true;
        m_thread.join();
    }
    ModalAnswer(const ModalAnswer&) = delete;
    ModalAnswer& operator=(const ModalAnswer&) = delete;
    bool Clicked() const { return m_clicked; }

private:
    void Run()
    {
        for (int waited = 0; waited < 1200 && !m_stop; waited++) {
            HWND window = processwindow::FindShown(GetCurrentProcessId(), m_title);
            HWND button = window ? GetDlgItem(window, m_buttonId) : nullptr;
            if (!button || !IsWindowVisible(button)) {
                Sleep(25);
                continue;
            }
            Sleep(100);
            if (m_prepare)
                m_prepare(window);
            RECT r;
            GetClientRect(button, &r);
            POINT at = Centre(button, r);
            SetCursorPos(at.x, at.y);
            Sleep(50);
            realinput::Mouse(MOUSEEVENTF_LEFTDOWN);
            Sleep(50);
            // Counted before the button goes up: the window may close and
            // the test read the count before this thread runs again.
            m_clicked = true;
            realinput::Mouse(MOUSEEVENTF_LEFTUP);
            return;
        }
    }

    const char* m_title;
    int m_buttonId;
    std::function<void(HWND)> m_prepare;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_clicked{false};
    std::thread m_thread;
};

// The current year, as the generator writes it into its banner.
std::string Year()
{
    SYSTEMTIME now;
    GetLocalTime(&now);
    return std::to_string(now.wYear);
}

class VisualByHandTest : public mainwindow::MainWindowFixture {
protected:
    void SetUp() override
    {
        // What earlier tests of the thread left in its queue.
        MSG left;
        while (PeekMessageA(&left, nullptr, 0, 0, PM_REMOVE)) {
        }
        MainWindowFixture::SetUp();
        g_boxes.clear();
        SetSdkMessageBoxFunction(RecordingBox);
        ASSERT_NO_FATAL_FAILURE(OpenWindow());
        tree = app->GetResourceCtrl()->GetTree();
    }

    PVisual* Visual()
    {
        PDoc* document = app->GetVisualDoc();
        return document ? document->GetVisual() : nullptr;
    }

    // The side tab of the value shown in its strip.
    void ShowSideTab(int value)
    {
        for (int strip = 0; strip < 3; strip++) {
            STabDocCtrl* side = app->GetSideStrip(strip);
            int tab = side ? side->FindTab(value) : -1;
            if (tab >= 0 && side->GetCurrent() != tab)
                side->SetCurrent(tab);
        }
        Pump();
    }

    // The item clicked on its text, its tab shown first.
    void ClickItem(HTREEITEM item, bool twice = false)
    {
        ShowSideTab(TAB_RESOURCES);
        ASSERT_TRUE(mainwindow::ClickTreeItem(tree, item, twice));
    }

    // A screen point on display line n of the shown routine.
    POINT LineAt(PVisual* visual, PVisualRou* routine, int n, int column = 3)
    {
        const int cw = visual->GetView()->GetCellWidth();
        const int lh = visual->GetView()->GetLineHeight();
        POINT at = {21 + cw / 2 + column * cw, routine->GetHeaderHeight(lh) + n * lh + lh / 2};
        ClientToScreen(visual->GetHandle(), &at);
        return at;
    }

    // The pixels of colour on display line n of the routine in a copy of
    // the document's client area.
    int CountOnLine(PVisual* visual, const ScreenCopy& copy, PVisualRou* routine, int n, COLORREF colour)
    {
        const int lh = visual->GetView()->GetLineHeight();
        const int cw = visual->GetView()->GetCellWidth();
        const int top = routine->GetHeaderHeight(lh) + n * lh;
        const Gdiplus::ARGB wanted = 0xFF000000u | (GetRValue(colour) << 16) | (GetGValue(colour) << 8) |
                                     GetBValue(colour);
        int found = 0;
        for (int y = top; y < top + lh; ++y)
            for (int x = 21 + cw / 2; x < 300; ++x)
                found += copy.At(x, y) == wanted;
        return found;
    }

    // A routine of the class made through the routine properties window,
    // accepted with its OK button clicked.
    PVisualRou* NewFunction(PVisual* visual, PVisualDlg* dlg)
    {
        ModalAnswer ok("Properties", PVisualRouProperty::kOkId);
        PVisualRou* routine = visual->CreateFunction(dlg);
        EXPECT_TRUE(ok.Clicked());
        return routine;
    }

    STreeCtrl* tree = nullptr;
    std::string folder;
};

}  // namespace

// Main.Function1 has the local count, Main the constant MAX = 7 and the
// member m_total, and the lines count=MAX, m_total=count+1, Function2().
// The first two lines clicked and Shift+clicked, Ctrl+C; Ctrl+V into
// Main.Function2 makes only the local; into Other.Function1 the constant,
// the member and the local, and a second paste nothing more. Saved,
// closed, reopened: the tree and the generated bytes hold, the bytes equal
// the golden file, the round trip holds and the command line builds it.
// A call of Main's Function2 pasted into Other is refused with one box.
TEST_F(VisualByHandTest, LinesCopiedAndPastedBetweenRoutinesAndClasses)
{
    ASSERT_NO_FATAL_FAILURE(visualtemplate::Copy("visual-by-hand-paste", &folder));
    const std::string project = folder + "Default.mvk";
    const std::string res = folder + "res\\";
    ASSERT_NO_FATAL_FAILURE(visualtemplate::Open(app, folder));
    PVisual* visual = Visual();
    ASSERT_NE(visual, nullptr);

    // The fixture: classes Main and Other, their routines made through the
    // routine properties window.
    PVisualDlg* main = visual->FindClass("Main");
    ASSERT_NE(main, nullptr);
    PVisualDlg* other = visual->CreateClass();
    ASSERT_NE(other, nullptr);
    ASSERT_TRUE(visual->RenameClass(other, "Other"));
    PVisualRou* source = NewFunction(visual, main);
    PVisualRou* sibling = NewFunction(visual, main);
    PVisualRou* target = NewFunction(visual, other);
    ASSERT_TRUE(source && sibling && target);
    PObjectDefinition* integer = visual->FindClassDefinition("Integer");
    ASSERT_TRUE(visual->CreateConstant(main, "7", "MAX", false));
    ASSERT_TRUE(visual->CreateObject(main, nullptr, false, integer, "m_total", false));
    ASSERT_TRUE(visual->CreateObject(main, source, false, integer, "count", false));
    SStringArray lines;
    for (const char* line : {"@ User", "count=MAX", "m_total=count+1", "Function2()"})
        lines.Add(SString(line));
    ASSERT_TRUE(visual->RebuildCode(main, nullptr, source, lines));
    ASSERT_EQ(Text(source->GetName()), "Function1");
    ASSERT_EQ(Text(sibling->GetName()), "Function2");
    ASSERT_EQ(Text(target->GetName()), "Function1");
    ASSERT_EQ(g_boxes.size(), 0u) << g_boxes[0];
    ASSERT_TRUE(app->SaveDocument(app->IndexOfDocument(app->GetVisualDoc())));

    // Main.Function1 shown from its item; its first line clicked, the second
    // Shift+clicked, Ctrl+C.
    ASSERT_NO_FATAL_FAILURE(ClickItem(source->GetItem()));
    ASSERT_TRUE(WaitFor([&] { return visual->GetCurrentRoutine() == source; }));
    realinput::RealClick(LineAt(visual, source, 0));
    EXPECT_TRUE(WaitFor([&] { return source->GetCodeAt(0)->IsSelected(); })) << "the click";
    ShiftClick(LineAt(visual, source, 1));
    EXPECT_TRUE(WaitFor([&] { return source->GetCodeAt(1)->IsSelected(); })) << "the Shift+click";
    EXPECT_TRUE(source->GetCodeAt(0)->IsSelected());
    EXPECT_FALSE(source->GetCodeAt(2)->IsSelected());
    realinput::TypeKeys({{'C', true, false}});
    EXPECT_TRUE(WaitFor([&] { return visual->GetCodeClipboardCount() == 2; }));
    ScreenCopy copied;
    ASSERT_TRUE(CopyClient(visual->GetHandle(), "visual-by-hand-copied.png", &copied));
    const COLORREF selection = visual->GetView()->GetColour(VC_SELECTION);
    EXPECT_GT(CountOnLine(visual, copied, source, 0, selection), 0);
    EXPECT_GT(CountOnLine(visual, copied, source, 1, selection), 0);
    EXPECT_EQ(CountOnLine(visual, copied, source, 2, selection), 0);

    // Into Main.Function2: the class has the constant and the member, the
    // routine gets its own count.
    const std::string mainMembers = Members(main);
    ASSERT_NO_FATAL_FAILURE(ClickItem(sibling->GetItem()));
    ASSERT_TRUE(WaitFor([&] { return visual->GetCurrentRoutine() == sibling; }));
    realinput::RealClick(LineAt(visual, sibling, 2));
    realinput::TypeKeys({{'V', true, false}});
    EXPECT_TRUE(WaitFor([&] { return sibling->GetCodeCount() == 2; }));
    EXPECT_EQ(Locals(sibling), "count ");
    EXPECT_EQ(Members(main), mainMembers);
    EXPECT_EQ(Body(sibling), "count = MAX\r\nm_total = count+1");

    // Into Other.Function1, twice.
    const std::string otherBefore = Members(other);
    ASSERT_NO_FATAL_FAILURE(ClickItem(target->GetItem()));
    ASSERT_TRUE(WaitFor([&] { return visual->GetCurrentRoutine() == target; }));
    realinput::RealClick(LineAt(visual, target, 2));
    realinput::TypeKeys({{'V', true, false}});
    EXPECT_TRUE(WaitFor([&] { return target->GetCodeCount() == 2; }));
    EXPECT_EQ(Members(other), otherBefore + "MAX=7 m_total:Integer ");
    EXPECT_EQ(Locals(target), "count ");
    EXPECT_EQ(Body(target), "count = MAX\r\nm_total = count+1");
    realinput::TypeKeys({{'V', true, false}});
    EXPECT_TRUE(WaitFor([&] { return target->GetCodeCount() == 4; }));
    EXPECT_EQ(Members(other), otherBefore + "MAX=7 m_total:Integer ");
    EXPECT_EQ(Locals(target), "count ");
    EXPECT_EQ(g_boxes.size(), 0u) << g_boxes[0];
    visual->Redraw();
    Pump();
    ScreenCopy pasted;
    ASSERT_TRUE(CopyClient(visual->GetHandle(), "visual-by-hand-pasted.png", &pasted));
    // The second paste went in after the first pasted line, the current
    // one: its lines are the selection.
    EXPECT_EQ(Body(target), "count = MAX\r\ncount = MAX\r\nm_total = count+1\r\nm_total = count+1");
    EXPECT_EQ(CountOnLine(visual, pasted, target, 0, selection), 0) << "the first paste's first line";
    EXPECT_GT(CountOnLine(visual, pasted, target, 1, selection), 0) << "the second paste's lines";
    EXPECT_GT(CountOnLine(visual, pasted, target, 2, selection), 0);
    EXPECT_EQ(CountOnLine(visual, pasted, target, 3, selection), 0) << "the first paste's second line";

    // Saved, closed, reopened.
    HTREEITEM root = app->GetResourceCtrl()->FindVisualCodeNode();
    ASSERT_NE(root, nullptr);
    const std::string items = TreeItems(tree, root);
    ASSERT_TRUE(app->SaveDocument(app->IndexOfDocument(app->GetVisualDoc())));
    const std::string generated = ReadAll(res + "vcg\\source.dat");
    const std::string dialogs = ReadAll(res + "vcg\\dialog.dat");
    app->RemoveDocument(app->IndexOfDocument(app->GetVisualDoc()));
    ASSERT_EQ(app->GetVisualDoc(), nullptr);
    ASSERT_NO_FATAL_FAILURE(ClickItem(root, true));
    ASSERT_TRUE(WaitFor([&] { return Visual() != nullptr; })) << "the node's double-click opens it";
    visual = Visual();
    EXPECT_EQ(TreeItems(tree, root), items);
    ASSERT_TRUE(app->SaveDocument(app->IndexOfDocument(app->GetVisualDoc())));
    EXPECT_EQ(ReadAll(res + "vcg\\source.dat"), generated);
    EXPECT_EQ(ReadAll(res + "vcg\\dialog.dat"), dialogs);

    // The golden file carries the year of the banner as YEAR.
    std::string golden = ReadAll(testpaths::DataDir() + "golden\\visual-paste-source.dat");
    const size_t year = golden.find("YEAR");
    if (year != std::string::npos)
        golden.replace(year, 4, Year());
    EXPECT_EQ(generated, golden);
    if (generated != golden)
        WriteAll(testpaths::TempDir() + "visual-paste-source.dat", generated);
    visualtest::RoundTrip trip = visualtest::CheckRoundTrip("visual-by-hand-trip", generated, dialogs);
    ASSERT_TRUE(trip.loaded) << trip.alerts;
    EXPECT_EQ(trip.regenerated, trip.generated);
    EXPECT_EQ(trip.reloaded, trip.model);
    EXPECT_EQ(trip.alerts, "");
    EXPECT_EQ(trip.forbidden, "");
    EXPECT_EQ(trip.instructions, "");

    // A line that calls Main's own Function2 has no meaning in Other: one
    // box, and Other as it was.
    main = visual->FindClass("Main");
    other = visual->FindClass("Other");
    ASSERT_TRUE(main && other);
    source = visual->FindRoutine("Main", "", "Function1");
    target = visual->FindRoutine("Other", "", "Function1");
    ASSERT_TRUE(source && target);
    ASSERT_NO_FATAL_FAILURE(ClickItem(source->GetItem()));
    ASSERT_TRUE(WaitFor([&] { return visual->GetCurrentRoutine() == source; }));
    realinput::RealClick(LineAt(visual, source, 2));
    EXPECT_TRUE(WaitFor([&] { return source->GetCodeAt(2)->IsSelected(); }));
    realinput::TypeKeys({{'C', true, false}});
    EXPECT_TRUE(WaitFor([&] { return visual->GetCodeClipboardCount() == 1; }));
    const std::string otherMembers = Members(other);
    const std::string otherBody = Body(target);
    ASSERT_NO_FATAL_FAILURE(ClickItem(target->GetItem()));
    ASSERT_TRUE(WaitFor([&] { return visual->GetCurrentRoutine() == target; }));
    realinput::RealClick(LineAt(visual, target, 5));
    g_boxes.clear();
    realinput::TypeKeys({{'V', true, false}});
    EXPECT_TRUE(WaitFor([] { return !g_boxes.empty(); }));
    ASSERT_EQ(g_boxes.size(), 1u);
    EXPECT_NE(g_boxes[0].find("You cannot paste the code here."), std::string::npos) << g_boxes[0];
    EXPECT_EQ(Members(other), otherMembers);
    EXPECT_EQ(Body(target), otherBody);
    EXPECT_EQ(Locals(target), "count ");
    EXPECT_EQ(target->GetUndoCount(), 0);

    // The command line builds the saved project without an error record.
    EndSdk();
    iderun::BuildRun run = iderun::RunIde("/build " + iderun::Quoted(project));
    EXPECT_EQ(run.code, 0u) << run.out << run.err;
    EXPECT_EQ(run.err.find("error"), std::string::npos) << run.err;
}

namespace {

// The item of the menu whose text (before its key's tab) is text; -1.
int MenuPosition(HMENU menu, const char* text)
{
    for (int i = 0; i < GetMenuItemCount(menu); i++) {
        char item[256] = "";
        GetMenuStringA(menu, UINT(i), item, sizeof item, MF_BYPOSITION);
        std::string label = item;
        if (label.substr(0, label.find('\t')) == text)
            return i;
    }
    return -1;
}

// Clicks its way through a pop-up menu from a helper thread once the menu
// is up (the menu's own loop runs on the test's thread): each item of the
// path, by its text, at the place the shown menu has it.
class MenuClicks {
public:
    MenuClicks(HMENU menu, std::vector<std::string> path) : m_menu(menu), m_path(std::move(path))
    {
        m_thread = std::thread([this] { Run(); });
    }
    ~MenuClicks() { m_thread.join(); }
    MenuClicks(const MenuClicks&) = delete;
    MenuClicks& operator=(const MenuClicks&) = delete;
    // The items clicked, as many as the path has when all went well.
    int Clicked() const { return m_clicked; }
    // Whether the menu's first item came on the screen.
    bool Shown() const { return m_shown; }

private:
    // Whether the item at the position is on the screen, waited for up to
    // limitMs. A menu shown before keeps its items' places after it closed
    // (at the screen's corner then), so the place must lie on a shown menu
    // window.
    static bool ItemShown(HMENU menu, int position, int limitMs, RECT* r)
    {
        for (int waited = 0; position >= 0 && waited < limitMs; waited += 10) {
            if (GetMenuItemRect(nullptr, menu, UINT(position), r) && r->right > r->left && OnMenuWindow(*r))
                return true;
            Sleep(10);
        }
        return false;
    }

    static bool OnMenuWindow(const RECT& r)
    {
        const POINT centre = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        HWND window = WindowFromPoint(centre);
        char name[16] = "";
        return window && IsWindowVisible(window) && GetClassNameA(window, name, sizeof name) &&
               strcmp(name, "#32768") == 0;
    }

    static void Hover(const RECT& r)
    {
        Sleep(150);
        SetCursorPos((r.left + r.right) / 2 - 2, (r.top + r.bottom) / 2);
        Sleep(50);
        SetCursorPos((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }

    // A click on the item; the count, when given, grows before the button
    // goes up, since the menu's command may run and the test read the count
    // before this thread runs again.
    static void Click(const RECT& r, std::atomic<int>* counted = nullptr)
    {
        Sleep(150);
        SetCursorPos((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        Sleep(100);
        realinput::Mouse(MOUSEEVENTF_LEFTDOWN);
        Sleep(50);
        if (counted)
            (*counted)++;
        realinput::Mouse(MOUSEEVENTF_LEFTUP);
    }

    // A press the tree still follows, or a menu left open, would hold the
    // test's thread for good: the button goes up (the tree's loop ends on it
    // and may show the menu then), and Escape closes whatever menu is open,
    // twice over.
    static void GiveUp()
    {
        realinput::Mouse(MOUSEEVENTF_RIGHTUP);
        for (int round = 0; round < 2; round++) {
            Sleep(500);
            std::vector<INPUT> escape;
            for (int i = 0; i < 3; i++) {
                realinput::PushKey(&escape, VK_ESCAPE, false);
                realinput::PushKey(&escape, VK_ESCAPE, true);
            }
            SendInput(UINT(escape.size()), escape.data(), sizeof(INPUT));
        }
    }

    void Run()
    {
        HMENU menu = m_menu;
        for (size_t step = 0; step < m_path.size(); step++) {
            const int position = menu ? MenuPosition(menu, m_path[step].c_str()) : -1;
            RECT r = {};
            if (!ItemShown(menu, position, 10000, &r)) {
                GiveUp();
                return;
            }
            m_shown = true;
            HMENU sub = GetSubMenu(menu, position);
            const int next = sub && step + 1 < m_path.size() ? MenuPosition(sub, m_path[step + 1].c_str()) : -1;
            if (next < 0) {
                Click(r, &m_clicked);
                menu = sub;
                continue;
            }
            // A submenu opens as soon as the mouse moves onto its item, and
            // a click on an item whose submenu is open closes it again: the
            // mouse goes there, and only a submenu that does not come is
            // clicked open.
            RECT nextRect = {};
            Hover(r);
            bool opened = ItemShown(sub, next, 3000, &nextRect);
            for (int attempt = 0; attempt < 3 && !opened; attempt++) {
                Click(r);
                opened = ItemShown(sub, next, 3000, &nextRect);
            }
            if (!opened) {
                GiveUp();
                return;
            }
            m_clicked++;
            menu = sub;
        }
    }

    HMENU m_menu;
    std::vector<std::string> m_path;
    std::atomic<int> m_clicked{0};
    std::atomic<bool> m_shown{false};
    std::thread m_thread;
};

}  // namespace

namespace {

// The keys that type text as itself.
std::vector<realinput::Key> Typed(const std::string& text)
{
    std::vector<realinput::Key> keys;
    for (char c : text)
        keys.push_back({0, false, false, wchar_t(c)});
    return keys;
}

// The row of the property pane's first group with that caption, -1 when
// none is shown.
int RowOf(SPropertyCtrl* grid, const char* caption)
{
    for (int i = 0; grid->GetItem(0, i); i++) {
        if (Text(grid->GetItem(0, i)->caption) == caption)
            return grid->GetItemRow(0, i);
    }
    return -1;
}

std::string RowText(SPropertyCtrl* grid, const char* caption)
{
    for (int i = 0; grid->GetItem(0, i); i++) {
        if (Text(grid->GetItem(0, i)->caption) == caption)
            return Text(grid->GetItem(0, i)->text);
    }
    return "<no row>";
}

// A parameter row of the routine properties window set: its class chosen
// in the row's list, its name written.
void SetParameter(HWND window, int row, const char* cls, const char* name)
{
    SendMessageA(GetDlgItem(window, 3200 + row), CB_SELECTSTRING, WPARAM(-1), LPARAM(cls));
    SetWindowTextA(GetDlgItem(window, 3100 + row), name);
}

// The object browser's first class chosen when none is.
void ChooseFirstClass(HWND browser)
{
    HWND list = GetDlgItem(browser, PVisualObjects::kListId);
    if (SendMessageA(list, LVM_GETNEXTITEM, WPARAM(-1), LVNI_SELECTED) >= 0)
        return;
    LVITEMA item = {};
    item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    item.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageA(list, LVM_SETITEMSTATE, 0, LPARAM(&item));
}

}  // namespace

// Each create button of the command panel clicked with the mouse (its
// window answered with OK where it has one): the new element's item is
// selected, the tree has the focus, the property pane shows the element's
// rows, and a name typed into its Name row renames it.
TEST_F(VisualByHandTest, TheCreateButtonsSelectTheNewElementAndItsRowsRenameIt)
{
    ASSERT_NO_FATAL_FAILURE(visualtemplate::Copy("visual-by-hand-create", &folder));
    ASSERT_NO_FATAL_FAILURE(visualtemplate::Open(app, folder));
    PVisual* visual = Visual();
    ASSERT_NE(visual, nullptr);
    PVisualDlg* main = visual->FindClass("Main");
    ASSERT_NE(main, nullptr);
    struct Case {
        const char* what;
        int group, button;
        const char* window;  // the modal window it opens, null: none
        int ok;
        std::function<void(HWND)> prepare;
        const char* typed;    // into the Name row
        const char* renamed;  // the element's name afterwards
    };
    const Case cases[] = {
        {"class", 20, 21, nullptr, 0, nullptr, "Report", "Report"},
        {"object", 30, 31, "Object List", PVisualObjects::kOkId, ChooseFirstClass, "m_picked", "m_picked"},
        {"constant", 30, 33, nullptr, 0, nullptr, "LIMIT", "LIMIT"},
        {"function", 30, 34, "Properties", PVisualRouProperty::kOkId, [](HWND w) { SetParameter(w, 0, "Integer", "a"); },
         "Compute", "Compute"},
        {"event", 30, 35, "Properties", PVisualRouProperty::kOkId, nullptr, "OnDone", "OnDone"},
    };
    SPropertyCtrl* grid = visual->GetPropertyCtrl();
    ASSERT_NE(grid, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Main's item selected: the panel's commands act on its class.
        ASSERT_NO_FATAL_FAILURE(ClickItem(main->GetItem()));
        ASSERT_EQ(tree->GetSelectedItem(), main->GetItem());
        ShowSideTab(TAB_TOOLS);
        SPanelCtrl* panel = visual->GetPanelCtrl();
        ASSERT_TRUE(IsWindowVisible(panel->GetHandle()));
        SPanelCtrl::_SButton* button = panel->FindButton(c.group, c.button);
        ASSERT_NE(button, nullptr);
        const HTREEITEM before = tree->GetSelectedItem();
        {
            std::unique_ptr<ModalAnswer> answer;
            if (c.window)
                answer.reset(new ModalAnswer(c.window, c.ok, c.prepare));
            realinput::RealClick(Centre(panel->GetHandle(), button->rect));
            ASSERT_TRUE(WaitFor([&] { return tree->GetSelectedItem() != before; })) << "a new item is selected";
            if (answer) {
                EXPECT_TRUE(answer->Clicked());
            }
        }
        const VisualElement element = visual->GetSelectedElement();
        std::string name;
        if (std::string(c.what) == "class")
            name = element.dlg ? Text(element.dlg->GetName()) : "";
        else if (element.routine)
            name = Text(element.routine->GetName());
        else if (element.object)
            name = Text(element.object->GetName());
        ASSERT_FALSE(name.empty());
        EXPECT_EQ(GetFocus(), tree->GetHandle()) << "the tree has the focus";
        EXPECT_EQ(RowText(grid, "Name"), name) << "the pane shows the new element's rows";

        // The Name row clicked (selected), then double-clicked (its editor
        // opened), the new name typed, Enter.
        ShowSideTab(TAB_PROPERTIES);
        ASSERT_TRUE(IsWindowVisible(grid->GetHandle()));
        const int row = RowOf(grid, "Name");
        ASSERT_GE(row, 0);
        RECT cell;
        ASSERT_TRUE(grid->GetValueRect(row, &cell));
        POINT at = {cell.left + 20, (cell.top + cell.bottom) / 2};
        ClientToScreen(grid->GetHandle(), &at);
        realinput::RealClick(at);
        EXPECT_EQ(grid->GetSel(), row);
        realinput::RealDoubleClick(at);
        ASSERT_TRUE(WaitFor([&] { return GetParent(GetFocus()) == grid->GetHandle(); }))
            << "the row's editor; selected row " << grid->GetSel() << " of " << row << ", focus "
            << GetFocus() << " grid " << grid->GetHandle();
        std::vector<realinput::Key> keys = Typed(c.typed);
        keys.push_back({VK_RETURN, false, false});
        realinput::TypeKeys(keys);
        const VisualElement renamed = visual->GetSelectedElement();
        std::string now;
        if (std::string(c.what) == "class")
            now = renamed.dlg ? Text(renamed.dlg->GetName()) : "";
        else if (renamed.routine)
            now = Text(renamed.routine->GetName());
        else if (renamed.object)
            now = Text(renamed.object->GetName());
        EXPECT_EQ(now, c.renamed);
        EXPECT_EQ(Text(tree->GetItemText(tree->GetSelectedItem())).find(c.renamed), 0u)
            << Text(tree->GetItemText(tree->GetSelectedItem()));
        ScreenCopy pane;
        EXPECT_TRUE(CopyClient(grid->GetHandle(), std::string("visual-by-hand-create-") + c.what + ".png", &pane));
    }
    EXPECT_EQ(g_boxes.size(), 0u) << g_boxes[0];

    // The function of one parameter given a second through "Properties" of
    // its item's menu, opened with a right click: the pane shows the
    // routine's two rows and three for each parameter.
    PVisualRou* function = visual->FindRoutine("Main", "", "Compute");
    ASSERT_NE(function, nullptr);
    ASSERT_EQ(function->GetParamCount(), 1);
    ASSERT_NO_FATAL_FAILURE(ClickItem(function->GetItem()));
    ASSERT_EQ(tree->GetSelectedItem(), function->GetItem());
    {
        ModalAnswer ok("Properties", PVisualRouProperty::kOkId, [](HWND w) { SetParameter(w, 1, "String", "b"); });
        MenuClicks clicks(visual->GetMenu(PVisual::POPUP_FUNCTION)->GetHandle(), {"Properties"});
        RECT r;
        *reinterpret_cast<HTREEITEM*>(&r) = function->GetItem();
        ASSERT_TRUE(tree->SendMessage(TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&r)));
        const POINT at = Centre(tree->GetHandle(), r);
        realinput::Pump(GetDoubleClickTime() + 50);
        SetCursorPos(at.x, at.y);
        realinput::Pump(50);
        // Both at once: the tree follows a pressed button in a loop of its
        // own until the button is up.
        realinput::Mouse(MOUSEEVENTF_RIGHTDOWN);
        realinput::Mouse(MOUSEEVENTF_RIGHTUP);
        WaitFor([&] { return function->GetParamCount() == 2; }, 30000);
        realinput::Pump(100);
        EXPECT_EQ(clicks.Clicked(), 1) << "the menu's Properties";
        EXPECT_TRUE(ok.Clicked());
    }
    ASSERT_EQ(function->GetParamCount(), 2);
    EXPECT_EQ(Text(function->GetParam(1)->GetClass()->GetName()), "String");
    int rows = 0;
    while (grid->GetItem(0, rows))
        rows++;
    EXPECT_EQ(rows, 8);
    ShowSideTab(TAB_PROPERTIES);
    ScreenCopy pane;
    EXPECT_TRUE(CopyClient(grid->GetHandle(), "visual-by-hand-properties.png", &pane));
    EXPECT_EQ(g_boxes.size(), 0u) << g_boxes[0];
}


// A right click on the close button's handler's line, "Insert code...",
// "Ask yes or no", all with the mouse: the local answer and the piece's line
// after the clicked one, selected and current on the screen. Ctrl+Z takes
// the line back; the purge button takes the local; saved, the visual code
// is byte for byte what it was.
TEST_F(VisualByHandTest, APredefinedPieceFromTheCodeMenuAndItsUndo)
{
    ASSERT_NO_FATAL_FAILURE(visualtemplate::Copy("visual-by-hand-precode", &folder));
    ASSERT_NO_FATAL_FAILURE(visualtemplate::Open(app, folder));
    PVisual* visual = Visual();
    ASSERT_NE(visual, nullptr);
    PVisualRou* handler = visualtemplate::CodeHandler(visual);
    ASSERT_NE(handler, nullptr);
    ASSERT_EQ(handler->GetCodeCount(), 1);
    ASSERT_GT(visual->GetPreCodePaths(false).GetCount(), 0) << "the shipped pieces beside the program";
    const std::string res = folder + "res\\";
    const std::string stored = ReadAll(res + "vcg\\source.dat");
    const std::string body = Body(handler);
    const std::string locals = Locals(handler);

    ASSERT_NO_FATAL_FAILURE(ClickItem(handler->GetItem()));
    ASSERT_TRUE(WaitFor([&] { return visual->GetCurrentRoutine() == handler; }));
    {
        MenuClicks clicks(visual->GetMenu(PVisual::POPUP_CODE)->GetHandle(), {"Insert code...", "Ask yes or no"});
        const POINT at = LineAt(visual, handler, 0);
        // A loaded machine now and then loses a right click before the
        // code window takes it: a menu that does not come within three
        // seconds is asked for again, twice at most.
        for (int attempt = 0; attempt < 3 && !clicks.Shown(); attempt++) {
            SetCursorPos(at.x, at.y);
            realinput::Pump(50);
            realinput::Mouse(MOUSEEVENTF_RIGHTDOWN);
            realinput::Mouse(MOUSEEVENTF_RIGHTUP);
            WaitFor([&] { return clicks.Shown(); }, 3000);
        }
        WaitFor([&] { return handler->GetCodeCount() == 2; }, 8000);
        realinput::Pump(100);
        EXPECT_EQ(clicks.Clicked(), 2);
    }
    EXPECT_EQ(g_boxes.size(), 0u) << g_boxes[0];
    EXPECT_EQ(Locals(handler), locals + "answer ");
    ASSERT_EQ(handler->GetCodeCount(), 2);
    EXPECT_EQ(Text(handler->GetCodeAt(1)->GetLineText(handler, VTM_PLAIN, true)),
              "answer = MessageBox(\"Do you want to go on?\", \"Question\", MB_YESNO, MBI_QUESTION)");
    EXPECT_EQ(visual->GetCurrentLine(), handler->GetCodeAt(1));
    EXPECT_TRUE(handler->GetCodeAt(1)->IsSelected());
    EXPECT_FALSE(handler->GetCodeAt(0)->IsSelected());
    visual->Redraw();
    Pump();
    ScreenCopy inserted;
    ASSERT_TRUE(CopyClient(visual->GetHandle(), "visual-by-hand-precode.png", &inserted));
    const COLORREF selection = visual->GetView()->GetColour(VC_SELECTION);
    EXPECT_EQ(CountOnLine(visual, inserted, handler, 0, selection), 0) << "the clicked line";
    EXPECT_GT(CountOnLine(visual, inserted, handler, 1, selection), 0) << "the inserted line";

    realinput::TypeKeys({{'Z', true, false}});
    EXPECT_TRUE(WaitFor([&] { return handler->GetCodeCount() == 1; }));
    EXPECT_EQ(Body(handler), body);
    EXPECT_EQ(Locals(handler), locals + "answer ") << "the local stays for a purge";

    // "Purge the local objects" clicked in the command panel.
    ShowSideTab(TAB_TOOLS);
    SPanelCtrl* panel = visual->GetPanelCtrl();
    SPanelCtrl::_SButton* purge = panel->FindButton(10, 13);
    ASSERT_NE(purge, nullptr);
    realinput::RealClick(Centre(panel->GetHandle(), purge->rect));
    EXPECT_TRUE(WaitFor([&] { return Locals(handler) == locals; }));
    ASSERT_TRUE(app->SaveDocument(app->IndexOfDocument(app->GetVisualDoc())));
    EXPECT_EQ(ReadAll(res + "vcg\\source.dat"), stored);
}
