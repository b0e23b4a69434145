// Splash and TrayIcon through the engine: pictures the test writes as PNG
// files are loaded by the program, the splash is placed, closed by clicks,
// its delay and Stop, and photographed; the tray icon talks to a fake shell
// and its callbacks come back as OnButton.
#include <windows.h>

#include <string>
#include <vector>

#include "ClassProgramFixture.h"
#include "PObjSplash.h"
#include "DialogBuilder.h"
#include "FakeWebBrowser.h"
#include "SOcxHost.h"
#include "PObjTrayIcon.h"
#include "SFileMem.h"
#include "SResource.h"
#include "SImage.h"
#include "RealInput.h"

using scripthost::Int;
using scripthost::Text;

using realinput::Pump;

namespace {

// The splash's time in milliseconds, moved only by the tests. It keeps its value from one test to
// the next, so a test that measures a delay sets it first.
DWORD g_now = 1000;
DWORD SteppedClock()
{
    return g_now;
}

// Keeps copies of what the tests compare, because the shell data belongs to the caller and need
// not outlive the call.
struct ShellCall {
    DWORD message;
    DWORD size;
    std::string tip;
    bool hasIcon;
};
// Every call the tray icon makes to the shell, in order. SetUp empties it, as it would otherwise
// carry over from an earlier test.
std::vector<ShellCall> g_shell;

// Stands in for the system's notification call and reports success each time, so no icon appears
// in the real taskbar.
BOOL FakeShell(DWORD message, NOTIFYICONDATAA* data)
{
    g_shell.push_back({message, data->cbSize, data->szTip, data->hIcon != nullptr});
    return TRUE;
}

// Joins the recorded calls into one text so that their number and order are compared at once.
// Whatever is neither an add nor a modify is shown as a delete.
std::string ShellMessages()
{
    std::string text;
    for (const ShellCall& call : g_shell)
        text += call.message == NIM_ADD ? "add " : call.message == NIM_MODIFY ? "modify " : "delete ";
    return text;
}

// A 60 x 40 PNG: the left half opaque red, the right half half-transparent
// blue.
std::string WriteAlphaPng(const char* name)
{
    SImage picture;
    EXPECT_TRUE(picture.Create(60, 40, PixelFormat32bppARGB));
    // Colours are written as alpha, red, green, blue. The whole picture is red at full alpha, then
    // the right 30 columns are replaced by blue at alpha 0x80, about half.
    picture.Erase(0xFFFF0000);
    Gdiplus::Rect right(30, 0, 30, 40);
    picture.Erase(0x800000FF, &right);
    SFileMem bytes;
    EXPECT_TRUE(picture.Save(&bytes, IMAGE_PNG, 32));
    std::string path = testpaths::TempDir() + name;
    EXPECT_TRUE(bytes.SavePath(path.c_str()));
    return path;
}

// Writes plain text under whatever name the caller gives, so a file may carry a picture's
// extension without being one.
std::string WriteText(const char* name)
{
    SFileMem bytes;
    bytes.Write("this is no picture");
    std::string path = testpaths::TempDir() + name;
    EXPECT_TRUE(bytes.SavePath(path.c_str()));
    return path;
}

// Borrowed from the test that declares the browser. TearDown clears it, since that object is gone
// by then; while it is null, FakeCreate refuses every request.
FakeWebBrowser* g_browser = nullptr;

// Answers "class not registered" for other interfaces, the way a missing control does.
// QueryInterface adds a reference for the caller, which the browser test counts at its end.
HRESULT FakeCreate(REFCLSID clsid, REFIID iid, HWND window, void** control)
{
    if (!g_browser || !IsEqualIID(iid, IID_IWebBrowser2))
        return REGDB_E_CLASSNOTREG;
    return g_browser->QueryInterface(iid, control);
}

// The variant only points at the target: the receiver writes its answer there, so the target must
// live until the call returns. Nothing has to be freed.
VARIANT ByRef(VARTYPE type, void* target)
{
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BYREF | type;
    v.byref = target;
    return v;
}

VARIANT Long(long value)
{
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = value;
    return v;
}

// Arguments must come last one first, as IDispatch::Invoke expects them. Without a connected sink
// the call fails, so a test cannot mistake silence for a handled event.
HRESULT Fire(FakeWebBrowser& browser, DISPID id, std::vector<VARIANT> args)
{
    if (!browser.sink)
        return E_FAIL;
    DISPPARAMS params = {args.empty() ? nullptr : args.data(), nullptr, UINT(args.size()), 0};
    return browser.sink->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr);
}

// BeforeNavigate2 to the URL; answers the cancel flag it left.
VARIANT_BOOL FireBegin(FakeWebBrowser& browser, const wchar_t* address)
{
    VARIANT url;
    VariantInit(&url);
    url.vt = VT_BSTR;
    url.bstrVal = SysAllocString(address);
    // The handler's answer is written into this local through the reference. It starts as false,
    // so an event that nobody handles reads as not cancelled.
    VARIANT_BOOL cancel = VARIANT_FALSE;
    VARIANT empty;
    VariantInit(&empty);
    // In reversed order: the cancel flag is the event's last argument and so comes first, and the
    // URL, its second, stands second from the end.
    Fire(browser, 250, {ByRef(VT_BOOL, &cancel), empty, empty, empty, empty, ByRef(VT_VARIANT, &url), empty});
    VariantClear(&url);
    return cancel;
}

// Runs the "hosts" program with a fake shell in place, and reaches the native splash and tray
// objects behind its script objects to drive them directly.
class HostsProgramTest : public classprogram::ClassProgramTest {
protected:
    HostsProgramTest() : ClassProgramTest("hosts") {}

    // The hosted controls' dialog file needs the program's resources and
    // the system's dialog builder.
    void SetUp() override
    {
        // The fake shell is installed before the program starts, so not even its first call
        // reaches the real taskbar.
        g_shell.clear();
        SetTrayNotifyFunction(FakeShell);
        InitSdk(GetModuleHandleA(nullptr), SW_SHOWNORMAL, false, false, false);
        InstallDialogBuilder();
        std::string folder = testpaths::DataDir() + "programs\\hosts\\";
        package.SetFolder((folder + "res\\").c_str());
        package.AddEntry("dialog\\hosts.dlg");
        ASSERT_TRUE(host.Load(folder)) << host.Errors();
        ASSERT_TRUE(host.Start(&package)) << host.Errors();
        ASSERT_GT(Number("MakeControls"), 0) << host.Errors();
        png = WriteAlphaPng("splash.png");
        // The script gives out the addresses of its native objects as integers, and they are cast
        // back here. Both pointers are valid only as long as the program keeps those objects.
        splash = &reinterpret_cast<PObjSplash*>((intptr_t)host.Member("splash").GetInteger())->GetSplash();
        splash->SetClock(SteppedClock);
        tray = reinterpret_cast<PObjTrayIcon*>((intptr_t)host.Member("tray").GetInteger());
    }

    void TearDown() override
    {
        // The base goes first, so whatever the program still closes meets the fakes. The hooks are
        // shared by the process and are removed afterwards.
        ClassProgramTest::TearDown();
        SetOcxCreateFunction(nullptr);
        g_browser = nullptr;
        SetDialogBuilder(nullptr);
        SetTrayNotifyFunction(nullptr);
    }

    // Needs a splash that has been started, since it reads the position of its window on the
    // screen.
    RECT SplashRect()
    {
        RECT rect = {};
        GetWindowRect(splash->GetWindow()->GetHandle(), &rect);
        return rect;
    }

    SResource package;
    std::string png;
    SSplash* splash = nullptr;
    PObjTrayIcon* tray = nullptr;
};

}  // namespace

TEST_F(HostsProgramTest, SplashIsPlacedAndClosedByItsMode)
{
    EXPECT_EQ("012", Answer("SplashModes"));
    EXPECT_EQ(0, Number("StartCentred")) << "no picture yet";
    ASSERT_EQ(1, Number("LoadSplash", {Text(png.c_str()), Int(0), Int(0)})) << host.Errors();

    ASSERT_EQ(1, Number("StartAt", {Int(10), Int(20), Int(1), Int(0)}));
    RECT at = SplashRect();
    EXPECT_EQ(at.left, 10);
    EXPECT_EQ(at.top, 20);
    EXPECT_EQ(at.right - at.left, 60);
    // The refused start must also leave the running splash alone: it stays at 10 and does not move
    // to 300.
    EXPECT_EQ(0, Number("StartAt", {Int(300), Int(300), Int(1), Int(0)})) << "already running";
    EXPECT_EQ(SplashRect().left, 10);
    SendMessageA(splash->GetWindow()->GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
    EXPECT_EQ(0, Number("SplashRunning")) << "a click closes the auto mode";

    ASSERT_EQ(1, Number("StartAt", {Int(10), Int(20), Int(2), Int(0)})) << "closed: no Stop needed";
    SendMessageA(splash->GetWindow()->GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
    EXPECT_EQ(1, Number("SplashRunning")) << "not in the static mode";
    Answer("StopSplash");
    EXPECT_EQ(0, Number("SplashRunning"));

    ASSERT_EQ(1, Number("StartCentred"));
    RECT centred = SplashRect();
    // Half the picture's size of 60 x 40 is taken from the middle of the screen.
    EXPECT_EQ(centred.left, GetSystemMetrics(SM_CXSCREEN) / 2 - 30);
    EXPECT_EQ(centred.top, GetSystemMetrics(SM_CYSCREEN) / 2 - 20);
    EXPECT_EQ(0, host.ErrorCount()) << host.Errors();
}

TEST_F(HostsProgramTest, SplashDelayRunsOnTheSteppedClock)
{
    ASSERT_EQ(1, Number("LoadSplash", {Text(png.c_str()), Int(0), Int(0)}));
    // Set before the start, because the delay is counted from the clock's value at that moment.
    g_now = 1000;
    ASSERT_EQ(1, Number("StartAt", {Int(100), Int(100), Int(0), Int(1500)}));
    // Pumping lets the real timer tick, while the time that has passed comes from the stepped
    // clock: 2400 - 1000 = 1400 ms, short of 1500.
    g_now = 2400;
    Pump(300);
    EXPECT_EQ(1, Number("SplashRunning")) << "1,400 ms in";
    g_now = 2500;
    Pump(300);
    EXPECT_EQ(1, Number("SplashRunning")) << "exactly the delay";
    // The delay must be exceeded, not just reached: 1500 ms leave the splash open, and 1501 close
    // it.
    g_now = 2501;
    Pump(400);
    EXPECT_EQ(0, Number("SplashRunning")) << "closed on the tick after the delay";
}

TEST_F(HostsProgramTest, LayeredSplashFromAPngShowsItsPixels)
{
    ASSERT_EQ(1, Number("LoadSplash", {Text(png.c_str()), Int(1), Int(0)}));
    ASSERT_EQ(1, Number("StartAt", {Int(200), Int(200), Int(0), Int(0)}));
    HWND window = splash->GetWindow()->GetHandle();
    EXPECT_TRUE(GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_LAYERED);
    Pump(200);

    RECT rect = SplashRect();
    SImage shot;
    ASSERT_TRUE(shot.LoadScreen(&rect));
    SFileMem bytes;
    ASSERT_TRUE(shot.Save(&bytes, IMAGE_BMP, 24));
    EXPECT_TRUE(bytes.SavePath((testpaths::TempDir() + "splash-shot.bmp").c_str()));
    Gdiplus::ARGB opaque = 0;
    // The point (10, 20) lies in the opaque left half, so the screen behind the splash cannot mix
    // into it. The mask drops the alpha before comparing.
    ASSERT_TRUE(shot.GetPixel(10, 20, &opaque));
    EXPECT_EQ(opaque & 0xFFFFFF, 0xFF0000u) << "the opaque half on the screen";

    // A text file is no picture: the layered picture stays.
    std::string text = WriteText("not-a-picture.png");
    Answer("StopSplash");
    EXPECT_EQ(0, Number("LoadSplash", {Text(text.c_str()), Int(0), Int(0)}));
    ASSERT_EQ(1, Number("StartCentred"));
    // The failed load asked for a splash without layering. The window is layered all the same, so
    // the refused file changed neither the picture nor its mode.
    EXPECT_TRUE(GetWindowLongA(splash->GetWindow()->GetHandle(), GWL_EXSTYLE) & WS_EX_LAYERED);
}

TEST_F(HostsProgramTest, KeyColourFromAColor)
{
    // The last argument is the key colour as a COLORREF, where 255 is pure red, the colour of the
    // picture's left half.
    ASSERT_EQ(1, Number("LoadSplash", {Text(png.c_str()), Int(0), Int(255)}));
    ASSERT_EQ(1, Number("StartAt", {Int(100), Int(100), Int(0), Int(0)}));
    // GetWindowRgn copies into a region that must already exist. It answers ERROR for a window
    // without one, so the check below also proves that the splash has been given a shape.
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(GetWindowRgn(splash->GetWindow()->GetHandle(), region), ERROR);
    EXPECT_FALSE(PtInRegion(region, 5, 5)) << "red is the key";
    DeleteObject(region);
}

TEST_F(HostsProgramTest, TrayIconReportsAndTips)
{
    EXPECT_EQ("0[]", Answer("TrayBeforeNew")) << "nothing before New";
    EXPECT_TRUE(g_shell.empty());
    ASSERT_EQ(1, Number("NewTray")) << host.Errors();
    EXPECT_EQ(0, Number("TrayNewTwice"));
    // Read only after New, since the icon's window does not exist before it.
    HWND icon = tray->GetIcon().GetHandle();
    ASSERT_TRUE(icon);

    // Longer than the tip the shell receives: the script gets all 100 characters back, but the
    // shell sees only the first 63.
    std::string hundred;
    for (int i = 0; i < 100; i++)
        hundred += char('a' + i % 26);
    Answer("TrayText", {Text(hundred.c_str())});
    EXPECT_EQ(hundred, Answer("TrayGetText"));
    EXPECT_EQ(1, Number("TrayLoadIcon", {Text(png.c_str())}));
    EXPECT_EQ(0, Number("TrayLoadIcon", {Text((testpaths::TempDir() + "missing.png").c_str())}));
    Answer("ShowTrayDefault");
    Answer("ShowTray", {Int(1)});
    // Two calls to show the icon lead to one add, and the text and picture set before that cause
    // no call of their own.
    ASSERT_EQ("add ", ShellMessages());
    EXPECT_EQ(g_shell[0].size, DWORD(sizeof(NOTIFYICONDATAA)));
    EXPECT_EQ(g_shell[0].tip, hundred.substr(0, 63));
    // The load from a missing file failed after a good one, and the good icon is still in use.
    EXPECT_TRUE(g_shell[0].hasIcon);

    struct Case {
        std::vector<UINT> mouse;
        const char* want;
    } cases[] = {
        {{WM_LBUTTONDOWN, WM_LBUTTONUP}, "9;17;33;"},
        {{WM_RBUTTONDOWN, WM_RBUTTONUP}, "12;20;36;"},
        {{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP}, "9;17;33;65;17;33;"},
        {{WM_MOUSEMOVE}, ""},
    };
    // The shell reports the mouse by posting a message with the icon's id and the mouse message.
    // The log is emptied before each row, so its text holds that row alone.
    for (const Case& c : cases) {
        Answer("ClearLog");
        for (UINT m : c.mouse)
            PostMessageA(icon, STRAY_CALLBACK, STRAY_ICON_ID, m);
        Pump(50);
        EXPECT_EQ(c.want, Answer("Log"));
    }

    Answer("CloseTray");
    EXPECT_EQ("add delete ", ShellMessages());
    ASSERT_EQ(1, Number("NewTray")) << "New again after Close";
    Answer("ShowTray", {Int(1)});
    Answer("DeleteTray");
    // The first "add delete add" is complete before DeleteTray runs, so the last "add delete" is
    // what that function causes.
    EXPECT_EQ("add delete add add delete ", ShellMessages()) << "deleting an object removes its icon";
    EXPECT_EQ(0, host.ErrorCount()) << host.Errors();
}

// The platform's own path: no Flash player is installed here, so the
// dialog opens without it and everything else in it works.
TEST_F(HostsProgramTest, MissingHostedControlsFailAlone)
{
    ASSERT_GT(Number("OpenHostDialog"), 0) << host.Errors();
    HWND dialog = (HWND)(intptr_t)Number("HostHandle", {Int(0)});
    HWND ok = (HWND)(intptr_t)Number("HostHandle", {Int(1)});
    ASSERT_TRUE(IsWindow(dialog));
    ASSERT_TRUE(IsWindow(ok));
    EXPECT_EQ(GetDlgItem(dialog, 9), nullptr) << "no Flash player, no Flash window";
    EXPECT_EQ(GetDlgItem(dialog, 18), nullptr) << "no media player host";
    HWND browser = GetDlgItem(dialog, 2);
    // Whether a browser control can be created depends on the machine, so its type is checked only
    // if the window is there.
    if (browser) {
        EXPECT_EQ(SWnd::FromHandle(browser)->GetControlType(), SCT_BROWSER);
    }
    Answer("ClearLog");
    SendMessageA(ok, BM_CLICK, 0, 0);
    Pump(100);
    EXPECT_EQ("click;", Answer("Log")) << "the button's handler runs";
    EXPECT_EQ("0000", Answer("FlashFailsSoft")) << "Create false, later members 0";
    EXPECT_EQ(0, host.ErrorCount()) << host.Errors();
}

TEST_F(HostsProgramTest, BrowserEventsOnAFakeBrowser)
{
    // Lives on the test's stack, so the program must have let go of it before the test ends; the
    // checks of the sink and the reference count below make sure of that.
    FakeWebBrowser browser;
    g_browser = &browser;
    SetOcxCreateFunction(FakeCreate);
    ASSERT_EQ(1, Number("MakeBrowser")) << host.Errors();
    HWND window = (HWND)(intptr_t)Number("BrowserHandle");
    ASSERT_TRUE(IsWindow(window));
    char caption[32] = "x";
    GetWindowTextA(window, caption, sizeof caption);
    EXPECT_STREQ(caption, "") << "the caption is not used";
    EXPECT_EQ("1010", Answer("BrowserStates"));
    EXPECT_EQ(1, Number("OpenUrl", {Text("http://127.0.0.1:9/page")}));
    EXPECT_EQ("http://127.0.0.1:9/page", Answer("BrowserUrl"));
    EXPECT_EQ(0, Number("BrowserLoadPath", {Text((testpaths::TempDir() + "missing.htm").c_str())}))
        << "a missing file is no page";

    Answer("ClearLog");
    // The first argument makes the script's handler refuse the page, the second makes it destroy
    // the browser.
    Answer("BrowserRefuse", {Int(1), Int(0)});
    EXPECT_EQ(VARIANT_TRUE, FireBegin(browser, L"http://127.0.0.1:9/refused"));
    Answer("BrowserRefuse", {Int(0), Int(0)});
    EXPECT_EQ(VARIANT_FALSE, FireBegin(browser, L"http://127.0.0.1:9/taken"));
    // Given last argument first, so 5 is the first value in the log. The -2 arrives as an unsigned
    // 32-bit number: 4294967296 - 2 = 4294967294.
    Fire(browser, 108, {Long(-2), Long(5)});
    VARIANT empty;
    VariantInit(&empty);
    // This event has to reach the script as "end:1", and the next one as "end:0".
    Fire(browser, 271, {empty, empty, empty, empty, empty});
    Fire(browser, 259, {empty, empty});
    EXPECT_EQ("begin:http://127.0.0.1:9/refused;begin:http://127.0.0.1:9/taken;opening:5,4294967294;end:1;end:0;",
              Answer("Log"));

    // A handler that destroys the browser inside its own event: the window
    // goes once the event is over, and the browser is let go.
    Answer("ClearLog");
    Answer("BrowserRefuse", {Int(1), Int(1)});
    // The refusal must still come back to the browser, although the handler has destroyed the
    // control in the meantime.
    EXPECT_EQ(VARIANT_TRUE, FireBegin(browser, L"about:blank"));
    Pump(100);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(browser.sink, nullptr);
    // One reference is the fake's own; more would mean that the host still holds the browser.
    EXPECT_EQ(browser.references, 1);
    EXPECT_EQ("begin:about:blank;", Answer("Log"));
    EXPECT_EQ(0, host.ErrorCount()) << host.Errors();
}

#if MIVOKA_DIAGNOSTIC
TEST_F(HostsProgramTest, ChecksOfTheDiagnosticBuild)
{
    struct Case {
        const char* function;
        int code;
    } cases[] = {
        {"SplashFromClosedFile", 3022},
        {"TrayTextBeforeNew", 3013},
        {"TrayGetText", 3013},
        {"FlashFailsSoft", 3013},
    };
    // None of these functions may depend on an earlier New: the tray calls are made before there
    // is an icon, and that state is what gives their code.
    for (const Case& c : cases)
        EXPECT_EQ(c.code, ErrorOfCall(c.function)) << c.function;
}
#endif
