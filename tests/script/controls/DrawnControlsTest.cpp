// Gui, Panel, Splitter, Lcd and Level through the engine: the fixture
// program loads a dialog file with one of each, docks dialogs into the
// layout and the grid, and answers its member tables as data; the tests
// drive the controls with real input and a stepped clock and read the
// screen.
#include <windows.h>

#include <stdio.h>

#include <string>
#include <thread>
#include <vector>

#include "ClassProgramFixture.h"
#include "DialogBuilder.h"
#include "SFileMem.h"
#include "SGuiCtrl.h"
#include "SImage.h"
#include "SLcdCtrl.h"
#include "SLevelCtrl.h"
#include "SPanelCtrl.h"
#include "SResource.h"
#include "SSplitterCtrl.h"
#include "RealInput.h"

using scripthost::Int;
using scripthost::Text;

using realinput::Pump;
using realinput::Mouse;
using realinput::RealClick;

namespace {

// The animated controls' time in milliseconds. It moves only when a test adds to it, so an
// expected position does not depend on how fast the machine is.
DWORD g_now = 5000;
DWORD SteppedClock()
{
    return g_now;
}

// A real drag: the button goes down at start, a helper thread moves the
// pointer by (dx, dy) in steps and releases it, while start() runs the
// control's loop on this thread.
template <class Start>
void RealDrag(POINT from, int dx, int dy, Start start)
{
    // The pointer has to be in place before the button goes down, because the press lands wherever
    // the pointer is.
    SetCursorPos(from.x, from.y);
    Mouse(MOUSEEVENTF_LEFTDOWN);
    // The helper is needed because start() does not return while the control follows the held
    // button. It captures its values by copy and touches no window, only the pointer and the
    // button.
    std::thread mover([from, dx, dy] {
        for (int step = 1; step <= 5; step++) {
            // The first pause gives start() time to enter the control's loop. Multiplying before
            // dividing makes the last step exact: a dx of 50 gives 10, 20, 30, 40 and 50.
            Sleep(120);
            SetCursorPos(from.x + dx * step / 5, from.y + dy * step / 5);
        }
        // Lets the control see the last position before the button comes up, so the drag ends at
        // the full distance.
        Sleep(250);
        Mouse(MOUSEEVENTF_LEFTUP);
    });
    start();
    // A std::thread must be joined before it is destroyed. The wait also makes sure that the
    // button is up again before the test goes on.
    mover.join();
    Pump(100);
}

// Starts the "drawn" program for each test and keeps the native controls behind its script
// objects. The script's Handle function gives the windows by number: 0 is the dialog, 1 to 5 the
// controls below, 6 to 8 the docked dialogs.
class DrawnControlsTest : public classprogram::ClassProgramTest {
protected:
    DrawnControlsTest() : ClassProgramTest("drawn") {}

    // The dialog file needs the program's resources and the system's
    // dialog builder.
    void SetUp() override
    {
        // The base SetUp is not called, because this program has to be started with the package.
        // The order matters: SDK, builder, load, start, and only then the script function that
        // makes the controls.
        InitSdk(GetModuleHandleA(nullptr), SW_SHOWNORMAL, false, false, false);
        InstallDialogBuilder();
        std::string folder = testpaths::DataDir() + "programs\\drawn\\";
        package.SetFolder((folder + "res\\").c_str());
        package.AddEntry("dialog\\drawn.dlg");
        package.AddEntry("text\\layout.txt");
        ASSERT_TRUE(host.Load(folder)) << host.Errors();
        ASSERT_TRUE(host.Start(&package)) << host.Errors();
        ASSERT_GT(Number("MakeControls"), 0) << host.Errors();
        dialog = Handle(0);
        // The casts from SWnd are unchecked, so the control types are compared below before a test
        // uses the pointers. The null check comes first because reading the type needs an object.
        gui = static_cast<SGuiCtrl*>(SWnd::FromHandle(Handle(1)));
        panel = static_cast<SPanelCtrl*>(SWnd::FromHandle(Handle(2)));
        splitter = static_cast<SSplitterCtrl*>(SWnd::FromHandle(Handle(3)));
        lcd = static_cast<SLcdCtrl*>(SWnd::FromHandle(Handle(4)));
        level = static_cast<SLevelCtrl*>(SWnd::FromHandle(Handle(5)));
        ASSERT_TRUE(gui && panel && splitter && lcd && level);
        ASSERT_EQ(gui->GetControlType(), SCT_GUI);
        ASSERT_EQ(panel->GetControlType(), SCT_PANEL);
        ASSERT_EQ(splitter->GetControlType(), SCT_SPLITTER);
        ASSERT_EQ(lcd->GetControlType(), SCT_LCD);
        ASSERT_EQ(level->GetControlType(), SCT_LEVEL);
        // Real clicks and the screen picture reach whatever window lies on top, so the dialog is
        // shown above all ordinary windows, without being moved or resized.
        SetWindowPos(dialog, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
        FreezeTime();
        Pump(100);
    }

    void TearDown() override
    {
        // The base ends the program first, while the builder is still installed. The builder is
        // shared by the whole process, so it is taken out for the next test.
        ClassProgramTest::TearDown();
        SetDialogBuilder(nullptr);
    }

    // Freezes the animated controls' time and restarts the LCD's scrolling on it.
    void FreezeTime()
    {
        g_now = 5000;
        // Both clocks are replaced after the time is reset and before the scrolling starts again,
        // so the scroll begins at exactly 5000.
        lcd->SetClock(SteppedClock);
        level->SetClock(SteppedClock);
        Answer("ScrollAgain");
    }

    // Real input works in screen coordinates, while the controls report their parts in client
    // coordinates.
    static POINT ScreenOf(SWnd* window, int x, int y)
    {
        POINT point = {x, y};
        window->ClientToScreen(&point);
        return point;
    }

    SResource package;
    HWND dialog = nullptr;
    // These pointers are borrowed from the running program. The fixture never deletes them, and
    // they are not to be used after the window is destroyed.
    SGuiCtrl* gui = nullptr;
    SPanelCtrl* panel = nullptr;
    SSplitterCtrl* splitter = nullptr;
    SLcdCtrl* lcd = nullptr;
    SLevelCtrl* level = nullptr;
};

TEST_F(DrawnControlsTest, TheDialogFileBuildsTheControls)
{
    EXPECT_EQ(gui->GetBarCount(), 2);
    // Docking is visible as parentage: the dialog's parent window must be the window of its bar or
    // pane.
    EXPECT_EQ(GetParent(Handle(6)), gui->GetBarWindow(1)->GetHandle()) << "docked into its bar";
    EXPECT_EQ(GetParent(Handle(7)), gui->GetBarWindow(2)->GetHandle());
    EXPECT_EQ(GetParent(Handle(8)), splitter->GetPane(1, 2)->GetHandle());
    EXPECT_EQ(splitter->GetPaneCount(), 6);
    EXPECT_TRUE(lcd->IsScrolling());
    EXPECT_EQ(lcd->GetCharCount(), 16);
    EXPECT_EQ(level->GetChannelCount(), 3);
    EXPECT_FALSE(level->IsVertical());
    EXPECT_EQ(level->GetValue(2), 1000);
    EXPECT_EQ(panel->GetGroupCount(), 1);
    RECT rect;
    GetClientRect(Handle(6), &rect);
    EXPECT_EQ(rect.right, gui->GetBarWindow(1)->GetClientWidth()) << "the docked dialog fills its bar";
    EXPECT_EQ(0, host.ErrorCount()) << host.Errors();
}

TEST_F(DrawnControlsTest, MemberTables)
{
    struct Case {
        const char* function;
        const char* want;
    };
    // Each function answers its results as one text, compared whole. All rows run in the same
    // program, so a function starts from the state the rows before it left, and the order of the
    // rows matters.
    const Case cases[] = {
        {"GuiCases", "101616 -10000 00100 000 0110 10,0 00 30 130 3527683"},
        {"PanelCases", "0010Seven 11114 1001 1010 1001 10210 1255[]"},
        {"SplitterCases", "1204,196,92 00600 400,0 300,100 1304101000 256,0 100110 116711680"},
        {"LcdCases", "16111696 32181616 5,2.5,0,0 10241113738571 11122867"},
        {"LevelCases", "101000500010 70070021000 10 012550 -10100 10-3 05001000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.want, Answer(c.function)) << c.function;
    EXPECT_EQ(0, host.ErrorCount()) << host.Errors();
}

TEST_F(DrawnControlsTest, ClicksOnThePanelFireSelectThenButton)
{
    // The rectangles are copied, so a change the click causes in the panel does not touch them.
    // The group 70000 does not fit in 16 bits, where it would become 4464, and the button's id is
    // negative; both have to reach the script unchanged.
    const RECT on = panel->FindButton(70000, -5)->rect;
    const RECT off = panel->FindButton(70000, 33)->rect;
    Answer("ClearLog");
    RealClick(ScreenOf(panel, (on.left + on.right) / 2, (on.top + on.bottom) / 2));
    EXPECT_EQ("button:9;select:70000,-5;button:33;button:17;", Answer("Log")) << "ids come whole";
    Answer("ClearLog");
    RealClick(ScreenOf(panel, (off.left + off.right) / 2, (off.top + off.bottom) / 2));
    // The same three button events arrive as for the enabled button; only the select entry between
    // them is gone.
    EXPECT_EQ("button:9;button:33;button:17;", Answer("Log")) << "a disabled button selects nothing";
}

TEST_F(DrawnControlsTest, DraggingResizesSplitterColumnsAndBars)
{
    int before = splitter->GetColumnWidth(0);
    // Read before the drag, because the bar moves with the pointer.
    RECT bar = splitter->GetColumnBarRect(0);
    POINT from = ScreenOf(splitter, bar.left + 2, 20);
    RealDrag(from, 50, 0, [&] {
        // The message is sent by hand at the same point where RealDrag holds the real button. The
        // call stays inside the control's drag loop until the helper thread releases the button.
        splitter->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(bar.left + 2, 20));
    });
    // The two columns share 300 pixels less the bar's 4. With a first column of 100, a drag by 50
    // must give 150 and 146.
    EXPECT_EQ(Answer("Widths"), std::to_string(before + 50) + "," + std::to_string(300 - 4 - before - 50));
    RECT pane;
    GetClientRect(Handle(8), &pane);
    EXPECT_EQ(pane.right, splitter->GetColumnWidth(1)) << "the docked dialog follows its pane";

    // The top bar's lower frame edge, dragged down by 30.
    RECT top;
    ASSERT_TRUE(gui->GetBarRect(1, &top));
    // The bottom of a RECT lies just outside it, so the last row of the bar is one pixel higher.
    POINT edge = {150, top.bottom - 1};
    gui->ClientToScreen(&edge);
    RealDrag(edge, 0, 30, [&] {
        // Unlike WM_LBUTTONDOWN, this message takes screen coordinates and the hit code of the
        // part pressed, hence the conversion of the edge above.
        gui->GetBarWindow(1)->SendMessage(WM_NCLBUTTONDOWN, HTBORDER, MAKELPARAM(edge.x, edge.y));
    });
    EXPECT_EQ(gui->GetBarHeight(1), 90);
    // Resizing must not recreate the control: the script still answers the same window.
    EXPECT_EQ(Number("Handle", {Int(1)}), (long long)(intptr_t)gui->GetHandle());
}

TEST_F(DrawnControlsTest, TheCloseButtonAsksTheScript)
{
    // Works out the point from the bar's present window rectangle at each call, since closing or
    // resizing one bar may move another.
    auto closeOf = [&](int key) {
        RECT window;
        GetWindowRect(gui->GetBarWindow(key)->GetHandle(), &window);
        // A column's caption is at its top with the button at the right, a row's at its left.
        bool column = gui->GetBarFlags(key) & SGuiCtrl::VERTICAL;
        return POINT{column ? window.right - 5 : window.left + 5, window.top + 5};
    };
    // The first argument makes the script's close handler refuse, the second makes it remove the
    // bars.
    Answer("Refuse", {Int(1), Int(0)});
    Answer("ClearLog");
    RealClick(closeOf(2));
    EXPECT_EQ("close:2;", Answer("Log"));
    EXPECT_EQ(gui->GetBarFlags(2) & SGuiCtrl::HIDDEN, 0) << "refused";

    Answer("Refuse", {Int(0), Int(0)});
    RealClick(closeOf(2));
    // Closing hides the bar and leaves it in the layout: the flags still hold its side, with only
    // HIDDEN added.
    EXPECT_EQ(gui->GetBarFlags(2), SGuiCtrl::LEFT | SGuiCtrl::HIDDEN);
    EXPECT_FALSE(IsWindowVisible(Handle(7)));

    // A handler that removes every bar ends the close quietly.
    Answer("Refuse", {Int(0), Int(1)});
    Answer("ClearLog");
    RealClick(closeOf(1));
    EXPECT_EQ("close:1;", Answer("Log"));
    // The bar being closed is itself removed during the handler's call, so the control must not
    // rely on it when the handler returns.
    EXPECT_EQ(gui->GetBarCount(), 0);
    EXPECT_TRUE(IsWindow(Handle(6))) << "the docked dialog survives";
    EXPECT_EQ(0, host.ErrorCount()) << host.Errors();
}

TEST_F(DrawnControlsTest, TheClockDrivesScrollingAndTheFall)
{
    FreezeTime();
    Answer("ClearLog");
    // Each step of 200 ms moves the text by one cell, and each redraw reports the new position
    // once. The text starts 16 cells out, so the first report is -15.
    for (int step = 0; step < 3; step++) {
        g_now += 200;
        lcd->Redraw();
    }
    EXPECT_EQ("scroll:0,-15;scroll:0,-14;scroll:0,-13;", Answer("Log"));

    level->EnableTick(true);
    // Setting the full value and then zero leaves the shown value to fall from 1000 on the stepped
    // clock.
    Number("SetMeter", {Int(1000)});
    Number("SetMeter", {Int(0)});
    struct Step {
        DWORD after;
        double shown;
        bool tick;
    };
    // The shown value falls by 0.5 each millisecond: 1000 - 499 * 0.5 = 750.5, and 1000 - 501 *
    // 0.5 = 749.5. The tick is still there at 499 ms and gone at 501 ms.
    const Step steps[] = {{499, 750.5, true}, {501, 749.5, false}, {1000, 500, false}};
    // The steps are offsets from this moment, not from each other.
    DWORD start = g_now;
    for (const Step& step : steps) {
        g_now = start + step.after;
        level->Redraw();
        EXPECT_DOUBLE_EQ(level->GetShownValue(0), step.shown) << step.after;
        EXPECT_EQ(level->GetTick(0).time != 0, step.tick) << step.after;
    }
    // Filled again so that a fresh fall starts here. The checks now read channels 1 and 2, so the
    // setting must reach those as well as channel 0.
    Number("SetMeter", {Int(1000)});
    Number("SetMeter", {Int(0)});
    g_now += 1000;
    level->Redraw();
    EXPECT_DOUBLE_EQ(level->GetShownValue(1), 500) << "half after a second";
    g_now += 1000;
    level->Redraw();
    EXPECT_DOUBLE_EQ(level->GetShownValue(2), 0) << "empty after two";
}

TEST_F(DrawnControlsTest, TheScreenShowsAllFiveControls)
{
    FreezeTime();
    // At 200 ms for each cell, 3200 ms are 16 steps, which bring the text from -16 to 0.
    g_now += 3200;  // the text has come in from the right to the first cell
    lcd->Redraw();
    // Paints everything at once with the frozen time, so the picture shows a known state of the
    // animated controls.
    RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    Pump(200);

    RECT client;
    GetClientRect(dialog, &client);
    POINT origin = {0, 0};
    ClientToScreen(dialog, &origin);
    // The picture covers just the dialog's client area, so the coordinates given to at() are the
    // dialog's client coordinates.
    RECT screen = {origin.x, origin.y, origin.x + client.right, origin.y + client.bottom};
    SImage shot;
    ASSERT_TRUE(shot.LoadScreen(&screen));
    std::string path = testpaths::TempDir() + "drawn-controls.png";
    SFileMem png;
    ASSERT_TRUE(shot.Save(&png, IMAGE_PNG, 24));
    ASSERT_TRUE(png.SavePath(path.c_str())) << path;

    // GDI+ keeps red in bits 16 to 23, while a COLORREF keeps it in the lowest byte, so the parts
    // are put together anew: ARGB 0xFF4BA2D1 becomes 0xD1A24B, the cell colour below.
    auto at = [&](int x, int y) {
        Gdiplus::ARGB pixel = 0;
        shot.GetPixel(x, y, &pixel);
        return COLORREF(RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF));
    };
    // LCD at (320, 220), 101 x 20, dots of one pixel: the grid from x = 3.
    const COLORREF dot = 0x0A0A0A, cell = 0xD1A24B;
    // A character is 5 dots wide and takes 6 with its gap. Offset 4 is thus the first character's
    // last column, and offset 6 the start of the second.
    for (int row = 0; row < 7; row++) {
        EXPECT_EQ(at(320 + 3 + 4, 220 + 6 + row), dot) << "the zero's last column, row " << row;
        for (int column = 0; column < 5; column++)
            EXPECT_EQ(at(320 + 3 + 6 + column, 220 + 6 + row), dot) << "byte 0x81 is a full block";
    }
    EXPECT_EQ(at(320 + 3, 220 + 6), cell) << "the zero's first column leaves its top dot";
    EXPECT_NE(at(320 + 2, 220 + 6), cell) << "the grid starts at x = 3";

    // Level at (320, 250), 100 x 100, three rows: separators above rows 2 and 3.
    const COLORREF back = 0x205C20;
    // Three rows in 100 pixels start at 0, 33 and 66, by whole division of 100 and 200 by 3. The
    // comparison also fails when another line has the separator's colour.
    for (int y = 0; y < 100; y++)
        EXPECT_EQ(at(330, 250 + y) == back, y == 33 || y == 66) << "level row line " << y;

    // The layout's view, the panel's header, the splitter's pane.
    RECT view;
    // The rectangle is in the layout's own coordinates, and the layout sits at (10, 10) in the
    // dialog, hence the added tens.
    gui->GetViewRect(&view);
    EXPECT_EQ(at(10 + view.left + 5, 10 + view.top + 5), GetSysColor(COLOR_APPWORKSPACE));
    EXPECT_EQ(at(320 + 2, 10 + 1), GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(at(10 + 5, 220 + 5), GetSysColor(COLOR_WINDOW));
    RECT bar = splitter->GetColumnBarRect(0);
    EXPECT_NE(at(10 + bar.left + 3, 220 + 5), GetSysColor(COLOR_WINDOW)) << "the splitter's bar";
}

TEST_F(DrawnControlsTest, LayoutsRoundTripAndAFailedSaveAnswersFalse)
{
    std::string path = testpaths::TempDir() + "layout.txt";
    // The process id keeps test runs that go on at the same time from sharing one stored layout.
    std::string company = "MivokaDrawn" + std::to_string(GetCurrentProcessId());
    EXPECT_EQ("1160 11600 116010 12:1,90,100;1:0,100,45;", Answer("Layouts", {Text(path.c_str()), Text(company.c_str())}));
    EXPECT_EQ("1120", Answer("LongRegistry", {Text(company.c_str())})) << "a text of more than 255 characters";

    // A bad middle line changes nothing.
    std::string bad = testpaths::TempDir() + "bad.txt";
    FILE* file = fopen(bad.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    // The count and the first line are good, and the second line has a letter where a number
    // belongs. A loader that applied lines as it read them would already have changed the bars.
    fputs("3\r\n1,0,10,10\r\n1,0,x,10\r\n2,0,10,10\r\n", file);
    fclose(file);
    std::string bars = Answer("Bars");
    EXPECT_EQ(0, Number("LoadFrom", {Text(bad.c_str())}));
    EXPECT_EQ(bars, Answer("Bars"));

    // A save that cannot complete answers false; so does one over a
    // read-only file, which stays as it was.
    EXPECT_EQ(0, Number("SaveTo", {Text("Z:\\dev\\full")}));
    std::string locked = testpaths::TempDir() + "locked.txt";
    file = fopen(locked.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    fputs("old", file);
    fclose(file);
    ASSERT_TRUE(SetFileAttributesA(locked.c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(0, Number("SaveTo", {Text(locked.c_str())}));
    // Windows refuses to delete a read-only file, so the attribute is reset before the clean-up
    // below.
    SetFileAttributesA(locked.c_str(), FILE_ATTRIBUTE_NORMAL);
    // Zero-filled, with at most 7 of its 8 bytes read, so the text is terminated whatever the file
    // holds.
    char kept[8] = {};
    file = fopen(locked.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    fread(kept, 1, sizeof kept - 1, file);
    fclose(file);
    EXPECT_STREQ("old", kept);
    DeleteFileA(locked.c_str());
}

TEST_F(DrawnControlsTest, DockedDialogsOutliveTheGrid)
{
    EXPECT_EQ("001111", Answer("RegridKeepsDialogs"));
    // The dialog was docked in pane (1, 2) at the start. After the grid is made again it must be a
    // child of pane (1, 1), so it was moved, not rebuilt.
    EXPECT_EQ(GetParent(Handle(8)), splitter->GetPane(1, 1)->GetHandle());
    EXPECT_EQ(0, host.ErrorCount()) << host.Errors();
}

}  // namespace
