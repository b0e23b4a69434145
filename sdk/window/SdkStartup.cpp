// Winsock must come before windows.h.
#include <winsock2.h>

#include "SdkStartup.h"

#include "RegionalSettings.h"
#include "SCursor.h"
#include "STimer.h"
#include "SThreadWindows.h"
#include "SWndApp.h"

#include <commctrl.h>
#include <delayimp.h>
#include <dsound.h>
#include <gdiplus.h>
#include <objbase.h>
#include <mmsystem.h>

#include <cstdlib>

namespace {

const HRESULT kSoundBusy = static_cast<HRESULT>(0x8878000A);      // DSERR_ALLOCATED

struct SdkValues {
    DWORD processId = 0;
    int showCommand = 0;
    bool inModule = false;
    // The drawing and socket libraries are bound at their first call and
    // started as they are bound (NoteLateBinding), not at the start: loading
    // them costs a start milliseconds under Wine before its first window.
    bool networkWanted = false;
    bool networkStarted = false;
    bool gdiplusWanted = false;
    ULONG_PTR gdiplusToken = 0;
    int screenDepth = 0;
    HFONT messageFont = nullptr;
    HFONT menuFont = nullptr;
    HFONT statusFont = nullptr;
    HFONT captionFont = nullptr;
    HFONT smallCaptionFont = nullptr;
    HFONT controlFont = nullptr;
    UINT findReplaceMessage = 0;
    SCursor* cursors[CURSOR_KIND_COUNT] = {};
    // Between start-up and shutdown the cursors are made at their first use.
    bool cursorsWanted = false;
    SWndApp* appWindow = nullptr;
    IDirectSound8* sound = nullptr;
    // The device opens at the first sound, not at the start: opening it
    // loads the system's whole audio stack.
    bool soundWanted = false;
    bool soundTried = false;
    HMODULE richEdit = nullptr;
    // The common controls library is loaded at its first need, not with
    // the program: its load alone costs a start tens of milliseconds under
    // Wine, and a dialog of buttons and labels needs none of its classes.
    bool commonControls = false;
    bool comStarted = false;
    // The icons the window classes are registered with (SetStartIcons).
    HICON startSmallIcon = nullptr;
    HICON startLargeIcon = nullptr;
};

SdkValues g_sdk;
// Guards the late starts of the drawing and socket libraries. Of its own: a
// first drawing call may come while g_lateLock is held. The start and stop
// calls are bound late too, and their own binding must not start again the
// library that the thread holding the lock is starting or stopping.
SRWLOCK g_startLock = SRWLOCK_INIT;
volatile DWORD g_startThread = 0;

void LockStarts()
{
    AcquireSRWLockExclusive(&g_startLock);
    g_startThread = GetCurrentThreadId();
}

void UnlockStarts()
{
    g_startThread = 0;
    ReleaseSRWLockExclusive(&g_startLock);
}
// What opens at its first use (the sound device, the rich edit library) may
// first be used on any thread; it opens once.
SRWLOCK g_lateLock = SRWLOCK_INIT;

void CreateFonts()
{
    // The ANSI structure without the padded width of newer systems.
    NONCLIENTMETRICSA metrics = {};
    metrics.cbSize = sizeof(metrics);
    if (!SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0)) {
        metrics.cbSize = offsetof(NONCLIENTMETRICSA, lfMessageFont) + sizeof(LOGFONTA);
        SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, metrics.cbSize, &metrics, 0);
    }
    g_sdk.messageFont = CreateFontIndirectA(&metrics.lfMessageFont);
    g_sdk.menuFont = CreateFontIndirectA(&metrics.lfMenuFont);
    g_sdk.statusFont = CreateFontIndirectA(&metrics.lfStatusFont);
    g_sdk.captionFont = CreateFontIndirectA(&metrics.lfCaptionFont);
    g_sdk.smallCaptionFont = CreateFontIndirectA(&metrics.lfSmCaptionFont);
    HDC screen = GetDC(nullptr);
    int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    LOGFONTA control = {};
    control.lfHeight = DefaultFontHeight(dpi);
    control.lfWeight = FW_DONTCARE;
    control.lfCharSet = ANSI_CHARSET;
    control.lfOutPrecision = OUT_DEFAULT_PRECIS;
    control.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    control.lfQuality = DEFAULT_QUALITY;
    control.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
    lstrcpynA(control.lfFaceName, metrics.lfMessageFont.lfFaceName, LF_FACESIZE);
    g_sdk.controlFont = CreateFontIndirectA(&control);
}

void DeleteFonts()
{
    HFONT* fonts[] = {&g_sdk.messageFont, &g_sdk.menuFont,         &g_sdk.statusFont,
                      &g_sdk.captionFont, &g_sdk.smallCaptionFont, &g_sdk.controlFont};
    for (HFONT* font : fonts) {
        if (*font)
            DeleteObject(*font);
        *font = nullptr;
    }
}

void CreateAppWindow()
{
    g_sdk.appWindow = new SWndApp;
    if (!g_sdk.appWindow->Create(WS_POPUP, nullptr, 0, nullptr, nullptr, nullptr, 0, GetInstanceHandle())) {
        delete g_sdk.appWindow;
        g_sdk.appWindow = nullptr;
    }
}

HRESULT CreateDefaultSoundDevice(void* context)
{
    return DirectSoundCreate8(nullptr, static_cast<IDirectSound8**>(context), nullptr);
}

bool IsLoaded(const char* dll)
{
    return GetModuleHandleA(dll) != nullptr;
}

// The calls below run inside the first call into the library (its binding),
// which the library's own start must precede.
void StartGdiplus()
{
    LockStarts();
    if (g_sdk.gdiplusWanted && !g_sdk.gdiplusToken) {
        Gdiplus::GdiplusStartupInput input;
        if (Gdiplus::GdiplusStartup(&g_sdk.gdiplusToken, &input, nullptr) != Gdiplus::Ok)
            g_sdk.gdiplusToken = 0;
    }
    UnlockStarts();
}

bool StartNetwork()
{
    LockStarts();
    if (g_sdk.networkWanted && !g_sdk.networkStarted) {
        WSADATA data;
        g_sdk.networkStarted = WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }
    bool started = g_sdk.networkStarted;
    UnlockStarts();
    return started;
}

void StopLateLibraries()
{
    LockStarts();
    if (g_sdk.networkStarted)
        WSACleanup();
    g_sdk.networkStarted = false;
    g_sdk.networkWanted = false;
    if (g_sdk.gdiplusToken)
        Gdiplus::GdiplusShutdown(g_sdk.gdiplusToken);
    g_sdk.gdiplusToken = 0;
    g_sdk.gdiplusWanted = false;
    UnlockStarts();
}

// Every binding of a delay-loaded function ends here. Once a library is
// bound its functions are called directly, so a start after an earlier
// start and stop in the same process finds it loaded and starts it at once
// (InitSdk).
FARPROC WINAPI NoteLateBinding(unsigned note, PDelayLoadInfo info)
{
    if (note != dliNoteEndProcessing || !info || !info->szDll || g_startThread == GetCurrentThreadId())
        return nullptr;
    if (lstrcmpiA(info->szDll, "gdiplus.dll") == 0)
        StartGdiplus();
    else if (lstrcmpiA(info->szDll, "ws2_32.dll") == 0)
        StartNetwork();
    return nullptr;
}

// A class without windows (the second class at the start) takes the icons
// by being registered again with them: a window made only to reach the class
// costs a program's start a window's creation. A class with windows cannot
// be unregistered and is left as it was.
bool RegisterClassAgainWithIcons(const char* name, HICON smallIcon, HICON largeIcon)
{
    HINSTANCE instance = GetInstanceHandle();
    WNDCLASSEXA wc = {};
    wc.cbSize = sizeof wc;
    if (!GetClassInfoExA(instance, name, &wc) || !UnregisterClassA(name, instance))
        return false;
    WNDCLASSEXA withIcons = wc;
    withIcons.lpszClassName = name;
    withIcons.hIcon = largeIcon;
    withIcons.hIconSm = smallIcon;
    if (RegisterClassExA(&withIcons))
        return true;
    wc.lpszClassName = name;
    RegisterClassExA(&wc);
    return false;
}

}  // namespace


// ---------------------------------------------------------------- start-up

// The delay-load helper's notice of each binding (declared in delayimp.h
// with C linkage).
PfnDliHook __pfnDliNotifyHook2 = NoteLateBinding;

void InitSdkCore(HINSTANCE instance, int showCommand, bool inModule)
{
    g_sdk.processId = GetCurrentProcessId();
    SetInstanceHandle(instance);
    g_sdk.showCommand = showCommand;
    g_sdk.inModule = inModule;
    ClearThreadWindowTables();
    AddThreadWindowTable();
    InitRegionalSettings();
    SetRegion(0);
    CreateSystemCursors();
    srand(GetTickCount());
    InitClock();
    g_sdk.findReplaceMessage = RegisterWindowMessageA("commdlg_FindReplace");
    InitCommandLine(instance, inModule);
    HDC screen = GetDC(nullptr);
    g_sdk.screenDepth = GetDeviceCaps(screen, BITSPIXEL);
    ReleaseDC(nullptr, screen);
    CreateFonts();
    RegisterWindowClasses(g_sdk.startSmallIcon, g_sdk.startLargeIcon);
    CreateAppWindow();
    if (!inModule)
        g_sdk.comStarted = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
}

void InitSdk(HINSTANCE instance, int showCommand, bool network, bool sound, bool inModule)
{
    InitSdkCore(instance, showCommand, inModule);
    LockStarts();
    g_sdk.gdiplusWanted = true;
    g_sdk.networkWanted = network;
    UnlockStarts();
    if (IsLoaded("gdiplus.dll"))
        StartGdiplus();
    if (network && IsLoaded("ws2_32.dll"))
        StartNetwork();
    AcquireSRWLockExclusive(&g_lateLock);
    g_sdk.soundWanted = sound;
    g_sdk.soundTried = false;
    ReleaseSRWLockExclusive(&g_lateLock);
}

int RetrySoundCreation(HRESULT (*create)(void* context), void* context, int tries, DWORD waitMs)
{
    for (int tried = 1;; tried++) {
        HRESULT result = create(context);
        if (result != kSoundBusy || tried >= tries)
            return tried;
        Sleep(waitMs);
    }
}

void CreateSoundDevice(HWND window)
{
    // A busy device is worth waiting for; a machine without a sound driver
    // (DSERR_NODRIVER) stays without one, so every start would wait for
    // nothing.
    IDirectSound8* device = nullptr;
    RetrySoundCreation(CreateDefaultSoundDevice, &device, 10, 500);
    if (!device)
        return;
    g_sdk.sound = device;
    if (window)
        device->SetCooperativeLevel(window, DSSCL_PRIORITY);
}

bool LoadRichEditLibrary()
{
    // Only a rich edit control needs the library (and its script shaping
    // library): the first one loads it.
    AcquireSRWLockExclusive(&g_lateLock);
    if (!g_sdk.richEdit)
        g_sdk.richEdit = LoadLibraryA("Riched20.dll");
    bool loaded = g_sdk.richEdit != nullptr;
    ReleaseSRWLockExclusive(&g_lateLock);
    return loaded;
}

bool LoadCommonControls()
{
    AcquireSRWLockExclusive(&g_lateLock);
    if (!g_sdk.commonControls) {
        // Every class the common controls library offers to a program
        // without a version 6 manifest.
        INITCOMMONCONTROLSEX controls = {};
        controls.dwSize = sizeof controls;
        controls.dwICC = ICC_WIN95_CLASSES | ICC_DATE_CLASSES | ICC_USEREX_CLASSES | ICC_COOL_CLASSES |
                         ICC_INTERNET_CLASSES | ICC_PAGESCROLLER_CLASS | ICC_NATIVEFNTCTL_CLASS;
        g_sdk.commonControls = InitCommonControlsEx(&controls) != FALSE;
    }
    bool loaded = g_sdk.commonControls;
    ReleaseSRWLockExclusive(&g_lateLock);
    return loaded;
}

void PrepareWindowClass(const char* className, HINSTANCE instance)
{
    AcquireSRWLockShared(&g_lateLock);
    bool loaded = g_sdk.commonControls;
    ReleaseSRWLockShared(&g_lateLock);
    if (loaded || !className)
        return;
    WNDCLASSEXA wc = {};
    wc.cbSize = sizeof wc;
    if (GetClassInfoExA(instance, className, &wc) || GetClassInfoExA(nullptr, className, &wc))
        return;
    LoadCommonControls();
}

IDirectSound8* GetSoundDevice()
{
    AcquireSRWLockExclusive(&g_lateLock);
    // One try per start: a machine without a driver is not asked again.
    if (g_sdk.soundWanted && !g_sdk.soundTried) {
        g_sdk.soundTried = true;
        CreateSoundDevice(GetAppWindowHandle());
    }
    IDirectSound8* device = g_sdk.sound;
    ReleaseSRWLockExclusive(&g_lateLock);
    return device;
}

void CreateSystemCursors()
{
    AcquireSRWLockExclusive(&g_lateLock);
    for (int kind = 0; kind < CURSOR_KIND_COUNT; kind++) {
        delete g_sdk.cursors[kind];
        g_sdk.cursors[kind] = nullptr;
    }
    g_sdk.cursorsWanted = true;
    ReleaseSRWLockExclusive(&g_lateLock);
}

// ---------------------------------------------------------------- shutdown

void UninitSdk()
{
    AcquireSRWLockExclusive(&g_lateLock);
    if (g_sdk.sound)
        g_sdk.sound->Release();
    g_sdk.sound = nullptr;
    g_sdk.soundWanted = false;
    g_sdk.soundTried = false;
    ReleaseSRWLockExclusive(&g_lateLock);
    StopLateLibraries();
    AcquireSRWLockExclusive(&g_lateLock);
    if (g_sdk.richEdit)
        FreeLibrary(g_sdk.richEdit);
    g_sdk.richEdit = nullptr;
    ReleaseSRWLockExclusive(&g_lateLock);
    if (g_sdk.comStarted)
        CoUninitialize();
    g_sdk.comStarted = false;
    delete g_sdk.appWindow;
    g_sdk.appWindow = nullptr;
    UnregisterWindowClasses();
    SetStartIcons(nullptr, nullptr);
    ClearDialogWindows();
    DeleteFonts();
    ClearCommandLine();
    AcquireSRWLockExclusive(&g_lateLock);
    for (SCursor*& cursor : g_sdk.cursors) {
        delete cursor;
        cursor = nullptr;
    }
    g_sdk.cursorsWanted = false;
    ReleaseSRWLockExclusive(&g_lateLock);
    ClearThreadWindowTables();
    g_sdk.processId = 0;
    SetInstanceHandle(nullptr);
}

// ---------------------------------------------------------------- accessors

int GetShowCommand() { return g_sdk.showCommand; }
DWORD GetSdkProcessId() { return g_sdk.processId; }
bool IsSdkInModule() { return g_sdk.inModule; }
bool IsNetworkStarted() { return StartNetwork(); }
int GetScreenDepth() { return g_sdk.screenDepth; }
void SetScreenDepth(int bits) { g_sdk.screenDepth = bits; }
UINT GetFindReplaceMessage() { return g_sdk.findReplaceMessage; }
SWndApp* GetAppWindow() { return g_sdk.appWindow; }
HWND GetAppWindowHandle() { return g_sdk.appWindow ? g_sdk.appWindow->GetHandle() : nullptr; }
HFONT GetMessageFont() { return g_sdk.messageFont; }
HFONT GetMenuFont() { return g_sdk.menuFont; }
HFONT GetStatusFont() { return g_sdk.statusFont; }
HFONT GetCaptionFont() { return g_sdk.captionFont; }
HFONT GetSmallCaptionFont() { return g_sdk.smallCaptionFont; }
HFONT GetDefaultControlFont() { return g_sdk.controlFont; }

int DefaultFontHeight(int pixelsPerInch)
{
    return -((8 * pixelsPerInch + 36) / 72);
}

HCURSOR GetSystemCursorHandle(int index)
{
    if (index < 0 || index >= CURSOR_KIND_COUNT)
        return nullptr;
    // Each cursor is made at its first use: the SDK's own drawn cursors
    // cost a start tens of milliseconds under Wine, and most programs
    // never show them.
    AcquireSRWLockExclusive(&g_lateLock);
    if (g_sdk.cursorsWanted && !g_sdk.cursors[index]) {
        g_sdk.cursors[index] = new SCursor;
        g_sdk.cursors[index]->SetStandard(index);
    }
    HCURSOR cursor = g_sdk.cursors[index] ? g_sdk.cursors[index]->GetHandle() : nullptr;
    ReleaseSRWLockExclusive(&g_lateLock);
    return cursor;
}

int PixelsToTwips(int pixels)
{
    HDC screen = GetDC(nullptr);
    int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi > 0 ? pixels * 1440 / dpi : 0;
}

void SetStartIcons(HICON smallIcon, HICON largeIcon)
{
    g_sdk.startSmallIcon = smallIcon;
    g_sdk.startLargeIcon = largeIcon;
}

void SetApplicationIcons(HICON smallIcon, HICON largeIcon)
{
    HWND app = GetAppWindowHandle();
    if (app) {
        SetClassLongPtrA(app, GCLP_HICON, reinterpret_cast<LONG_PTR>(largeIcon));
        SetClassLongPtrA(app, GCLP_HICONSM, reinterpret_cast<LONG_PTR>(smallIcon));
    }
    if (RegisterClassAgainWithIcons(kSdkWindowClass2, smallIcon, largeIcon))
        return;
    SWnd second;
    if (!second.Create(WS_POPUP, nullptr, 0, nullptr, nullptr, nullptr, 0, GetInstanceHandle(), true))
        return;
    SetClassLongPtrA(second.GetHandle(), GCLP_HICON, reinterpret_cast<LONG_PTR>(largeIcon));
    SetClassLongPtrA(second.GetHandle(), GCLP_HICONSM, reinterpret_cast<LONG_PTR>(smallIcon));
}

void LoadApplicationIcons(int largeId, int smallId)
{
    HINSTANCE instance = GetInstanceHandle();
    HICON large = LoadIconA(instance, MAKEINTRESOURCEA(largeId));
    HICON smallIcon = static_cast<HICON>(LoadImageA(instance, MAKEINTRESOURCEA(smallId), IMAGE_ICON,
                                                    GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
    SetApplicationIcons(smallIcon, large);
}
