// SDK start-up and shutdown: what start-up provides, and that shutdown
// leaves no window, class or GDI object behind, also when started twice.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "ChildRun.h"
#include "RegionalSettings.h"
#include "SStringArray.h"
#include "SThreadWindows.h"
#include "SWnd.h"
#include "SWndApp.h"
#include "SdkStartup.h"

namespace {

// Set for the child process of the common controls test (also read by the
// test environment, which then leaves the common controls alone).
const char* const kCommonControlsChild = "MIVOKA_COMMON_CONTROLS_CHILD";

BOOL CALLBACK CountWindow(HWND, LPARAM count)
{
    ++*reinterpret_cast<int*>(count);
    return TRUE;
}

int ThreadWindowCount()
{
    int count = 0;
    EnumThreadWindows(GetCurrentThreadId(), CountWindow, reinterpret_cast<LPARAM>(&count));
    return count;
}

bool ClassRegistered(const char* name)
{
    WNDCLASSA wc;
    return GetClassInfoA(GetModuleHandleA(nullptr), name, &wc) != 0;
}

DWORD GdiObjects()
{
    return GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
}

HRESULT BusyTwice(void* context)
{
    int* calls = static_cast<int*>(context);
    return ++*calls <= 2 ? static_cast<HRESULT>(0x8878000A) : S_OK;
}

HRESULT AlwaysBusy(void* context)
{
    ++*static_cast<int*>(context);
    return static_cast<HRESULT>(0x8878000A);
}

HRESULT NoDriver(void* context)
{
    ++*static_cast<int*>(context);
    return static_cast<HRESULT>(0x88780078);
}

}  // namespace

TEST(SdkStartup, StartsTwiceAndLeavesNothingBehind)
{
    // A first start and stop settles what the system caches once per process.
    InitSdk(GetModuleHandleA(nullptr), SW_SHOW, false, false, false);
    UninitSdk();
    int windowsBefore = ThreadWindowCount();
    DWORD gdiBefore = GdiObjects();

    for (int round = 0; round < 2; round++) {
        InitSdk(GetModuleHandleA(nullptr), SW_SHOWMAXIMIZED, true, false, false);
        EXPECT_EQ(GetShowCommand(), SW_SHOWMAXIMIZED);
        EXPECT_TRUE(IsNetworkStarted());
        EXPECT_TRUE(ClassRegistered("MIVOKA")) << "round " << round;
        EXPECT_TRUE(ClassRegistered("MIVOKA2"));
        ASSERT_NE(GetAppWindowHandle(), nullptr);
        EXPECT_EQ(SWnd::FromHandle(GetAppWindowHandle()), GetAppWindow());
        EXPECT_FALSE(IsWindowVisible(GetAppWindowHandle()));
        EXPECT_NE(GetDefaultControlFont(), nullptr);
        EXPECT_NE(GetMessageFont(), nullptr);
        for (int i = 0; i < 21; i++)
            EXPECT_NE(GetSystemCursorHandle(i), nullptr) << "cursor " << i;
        EXPECT_EQ(GetSystemCursorHandle(21), nullptr);
        EXPECT_EQ(GetSoundDevice(), nullptr) << "sound was not asked for";
        EXPECT_NE(GetFindReplaceMessage(), 0u);

        SWnd window;
        ASSERT_TRUE(window.CreateFrameWindow("frame", nullptr, nullptr, 0, true));
        HFONT control = GetDefaultControlFont();
        HCURSOR ownCursor = GetSystemCursorHandle(20);
        EXPECT_TRUE(window.Destroy());
        UninitSdk();
        EXPECT_EQ(GetObjectType(control), 0u) << "fonts are deleted";
        ICONINFO info;
        EXPECT_FALSE(GetIconInfo(ownCursor, &info)) << "the SDK's own cursors are destroyed";
        EXPECT_FALSE(ClassRegistered("MIVOKA"));
        EXPECT_FALSE(ClassRegistered("MIVOKA2"));
        EXPECT_EQ(GetAppWindow(), nullptr);
        EXPECT_EQ(GetInstanceHandle(), GetModuleHandleA(nullptr)) << "falls back to the program";
    }
    EXPECT_EQ(ThreadWindowCount(), windowsBefore);
    // Wine counts no GDI objects (always 0); the objects start-up makes are
    // checked one by one above and below.
    EXPECT_EQ(GdiObjects(), gdiBefore);
}

// Runs only as the child of CommonControlsLoadAtTheirFirstWindow, in a
// process that has not loaded the common controls; its exit code counts the
// failed checks.
TEST(SdkStartup, CommonControlsChild)
{
    if (GetEnvironmentVariableA(kCommonControlsChild, nullptr, 0) == 0)
        GTEST_SKIP() << "runs as a child process only";
    InitSdk(GetModuleHandleA(nullptr), SW_SHOW, false, false, false);
    EXPECT_EQ(GetModuleHandleA("comctl32.dll"), nullptr) << "start-up loaded the common controls";
    SWnd frame;
    ASSERT_TRUE(frame.CreateFrameWindow("frame", nullptr, nullptr, 0, false));
    SWnd button;
    RECT rect = {0, 0, 80, 20};
    EXPECT_TRUE(button.CreateNative("BUTTON", "OK", WS_CHILD, 0, &rect, frame.GetHandle(), 1, 0,
                                    GetInstanceHandle()));
    EXPECT_EQ(GetModuleHandleA("comctl32.dll"), nullptr) << "a button needs no common control";
    // The control classes by name, as the SDK's controls create them.
    for (const char* name : {WC_LISTVIEWA, WC_TREEVIEWA}) {
        SWnd control;
        EXPECT_TRUE(control.CreateNative(name, "", WS_CHILD, 0, &rect, frame.GetHandle(), 2, 0,
                                         GetInstanceHandle()))
            << name;
        EXPECT_TRUE(control.Destroy()) << name;
    }
    EXPECT_NE(GetModuleHandleA("comctl32.dll"), nullptr);
    EXPECT_TRUE(frame.EnableTooltip(true)) << "the tooltip class is there too";
    EXPECT_TRUE(frame.Destroy());
    UninitSdk();
}

TEST(SdkStartup, CommonControlsLoadAtTheirFirstWindow)
{
    DWORD code = 1;
    ASSERT_TRUE(childrun::RunSelf("SdkStartup.CommonControlsChild", kCommonControlsChild, 60000, &code));
    EXPECT_EQ(code, 0u) << "the child's checks failed (its output names them)";
}

TEST(SdkStartup, DefaultControlFontIsEightPoints)
{
    struct Case {
        int dpi;
        int height;
    };
    for (Case c : {Case{96, -11}, Case{120, -13}, Case{72, -8}, Case{144, -16}})
        EXPECT_EQ(DefaultFontHeight(c.dpi), c.height) << "dpi " << c.dpi;
}

TEST(SdkStartup, SoundRetriesOnlyWhileTheDeviceIsBusy)
{
    int calls = 0;
    EXPECT_EQ(RetrySoundCreation(BusyTwice, &calls, 10, 0), 3);
    calls = 0;
    EXPECT_EQ(RetrySoundCreation(AlwaysBusy, &calls, 10, 0), 10);
    EXPECT_EQ(calls, 10);
    calls = 0;
    EXPECT_EQ(RetrySoundCreation(NoDriver, &calls, 10, 0), 1) << "no driver: no waiting";
}

TEST(SdkStartup, SoundOnWithoutDriverStartsAtOnce)
{
    DWORD start = GetTickCount();
    InitSdk(GetModuleHandleA(nullptr), SW_SHOW, false, true, false);
    // The device opens at its first use.
    GetSoundDevice();
    GetSoundDevice();
    DWORD elapsed = GetTickCount() - start;
    UninitSdk();
    EXPECT_LT(elapsed, 3000u) << "a missing sound driver must not be waited for";
    EXPECT_EQ(GetSoundDevice(), nullptr) << "stopped: no device";
}

namespace {

// The application window's class and a fresh window of the second class
// carry the icons; the second keeps its procedure and style, and its window
// goes again.
void ExpectBothClassesCarry(HICON small, HICON large)
{
    EXPECT_EQ(GetClassLongPtrA(GetAppWindowHandle(), GCLP_HICON), reinterpret_cast<LONG_PTR>(large));
    EXPECT_EQ(GetClassLongPtrA(GetAppWindowHandle(), GCLP_HICONSM), reinterpret_cast<LONG_PTR>(small));
    int windowsBefore = ThreadWindowCount();
    SWnd second;
    ASSERT_TRUE(second.Create(WS_POPUP, nullptr, 0, nullptr, nullptr, nullptr, 0, GetInstanceHandle(), true));
    EXPECT_EQ(GetClassLongPtrA(second.GetHandle(), GCLP_HICON), reinterpret_cast<LONG_PTR>(large));
    EXPECT_EQ(GetClassLongPtrA(second.GetHandle(), GCLP_HICONSM), reinterpret_cast<LONG_PTR>(small));
    LONG_PTR proc = GetWindowLongPtrA(second.GetHandle(), GWLP_WNDPROC);
    EXPECT_EQ(proc, GetClassLongPtrA(second.GetHandle(), GCLP_WNDPROC)) << "the class keeps its procedure";
    EXPECT_TRUE(GetClassLongPtrA(second.GetHandle(), GCL_STYLE) & CS_NOCLOSE) << "and its style";
    EXPECT_TRUE(second.Destroy());
    EXPECT_EQ(ThreadWindowCount(), windowsBefore);
}

}  // namespace

// Icons given before the start are the classes' own from their
// registration; the next start without them has none.
TEST(SdkStartup, StartIconsAreTheWindowClassesIconsFromTheirRegistration)
{
    HICON large = LoadIconA(nullptr, MAKEINTRESOURCEA(32516));  // IDI_INFORMATION
    HICON small = LoadIconA(nullptr, MAKEINTRESOURCEA(32515));  // IDI_WARNING
    ASSERT_TRUE(large && small);
    SetStartIcons(small, large);
    InitSdk(GetModuleHandleA(nullptr), SW_SHOW, false, false, false);
    ExpectBothClassesCarry(small, large);
    UninitSdk();

    InitSdk(GetModuleHandleA(nullptr), SW_SHOW, false, false, false);
    ExpectBothClassesCarry(nullptr, nullptr);
    UninitSdk();
}

// The icons reach the application window's class and the second class,
// whether or not a window of the second class exists yet, and leave no
// window behind.
TEST(SdkStartup, ApplicationIconsReachBothWindowClasses)
{
    InitSdk(GetModuleHandleA(nullptr), SW_SHOW, false, false, false);
    int windowsBefore = ThreadWindowCount();
    HICON large = LoadIconA(nullptr, MAKEINTRESOURCEA(32516));  // IDI_INFORMATION
    HICON small = LoadIconA(nullptr, MAKEINTRESOURCEA(32515));  // IDI_WARNING
    ASSERT_TRUE(large && small);

    SetApplicationIcons(small, large);
    EXPECT_EQ(ThreadWindowCount(), windowsBefore);
    ExpectBothClassesCarry(small, large);

    // With a window of the class alive, the icons change through it.
    SWnd second;
    ASSERT_TRUE(second.Create(WS_POPUP, nullptr, 0, nullptr, nullptr, nullptr, 0, GetInstanceHandle(), true));
    SetApplicationIcons(large, small);
    EXPECT_EQ(GetClassLongPtrA(second.GetHandle(), GCLP_HICON), reinterpret_cast<LONG_PTR>(small));
    EXPECT_EQ(GetClassLongPtrA(second.GetHandle(), GCLP_HICONSM), reinterpret_cast<LONG_PTR>(large));
    EXPECT_TRUE(second.Destroy());
    EXPECT_EQ(ThreadWindowCount(), windowsBefore);
    UninitSdk();
}

TEST(SdkStartup, RegionAndCommandLineReadThroughTheSdk)
{
    InitSdk(GetModuleHandleA(nullptr), SW_SHOW, false, false, false);
    SetRegion(2);
    EXPECT_EQ(GetRegionalSettings().decimalSeparator, ',');
    UninitSdk();
    InitSdk(GetModuleHandleA(nullptr), SW_SHOW, false, false, false);
    EXPECT_EQ(GetRegion(), 0) << "start-up selects the user's record";
    EXPECT_FALSE(GetAppPath().IsEmpty());
    EXPECT_EQ(GetAppFolder().GetAt(GetAppFolder().GetLength() - 1), '\\');
    EXPECT_TRUE(GetModulePath().IsEmpty()) << "not in a module";
    EXPECT_EQ(GetArgument(-1, true), "");
    EXPECT_EQ(GetArgument(GetArgumentCount(), true), "");
    UninitSdk();
}

TEST(SdkStartup, CommandLineSplitting)
{
    struct Case {
        const char* line;
        std::vector<const char*> arguments;
    };
    const Case cases[] = {
        {"prog.exe", {"prog.exe"}},
        {"\"C:\\My Programs\\prog.exe\" one two", {"C:\\My Programs\\prog.exe", "one", "two"}},
        {"prog.exe \"C:\\Some Folder\\\" next", {"prog.exe", "C:\\Some Folder\\", "next"}},
        {"prog.exe a\\\\b \"x y\"", {"prog.exe", "a\\\\b", "x y"}},
    };
    for (const Case& c : cases) {
        SStringArray arguments;
        ASSERT_TRUE(SplitCommandLineText(c.line, &arguments)) << c.line;
        ASSERT_EQ(arguments.GetCount(), static_cast<int>(c.arguments.size())) << c.line;
        for (size_t i = 0; i < c.arguments.size(); i++)
            EXPECT_EQ(arguments.Get(static_cast<int>(i)), c.arguments[i]) << c.line;
    }
}
