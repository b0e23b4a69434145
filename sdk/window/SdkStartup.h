// SDK start-up and shutdown, and the process-wide values that the rest of
// the SDK reads between the two. The thread that calls InitSdk is the GUI
// thread: it owns slot 0 of the thread window table.
#pragma once

#include <windows.h>

#include "SdkCommandLine.h"
#include "SdkInstance.h"

class SWndApp;
class SCursor;
struct IDirectSound8;

void InitSdk(HINSTANCE instance, int showCommand, bool network, bool sound, bool inModule);
void InitSdkCore(HINSTANCE instance, int showCommand, bool inModule);
void UninitSdk();

void CreateSoundDevice(HWND window);
// The sound device of a start that asked for sound, opened at the first call
// (once: a failed open is not tried again before the next start); null when
// the start did not ask for sound or the machine has none.
// Tries create until it succeeds, fails with an error other than a busy
// device, or has run tries times; waits waitMs between tries. A machine
// without a sound driver ends the tries at once. Answers the tries made.
int RetrySoundCreation(HRESULT (*create)(void* context), void* context, int tries, DWORD waitMs);
IDirectSound8* GetSoundDevice();
// Loads the rich edit control's library at its first call; false when the
// system has none.
bool LoadRichEditLibrary();
// Loads the common controls library and registers its window classes at the
// first call; false when that failed.
bool LoadCommonControls();
// Before a window of the class is made: a class the process does not know
// yet may be a common control's, whose library is then loaded.
void PrepareWindowClass(const char* className, HINSTANCE instance);

// Drops the cursors made so far; each is made again at its first
// GetSystemCursorHandle.
void CreateSystemCursors();

int GetShowCommand();
DWORD GetSdkProcessId();
bool IsSdkInModule();
// Whether sockets can be used: a start that asked for the network starts the
// socket library here at the latest (else at its first call).
bool IsNetworkStarted();
int GetScreenDepth();
// Plays another display depth (a test of the 16-bit picture path).
void SetScreenDepth(int bits);
UINT GetFindReplaceMessage();

SWndApp* GetAppWindow();
HWND GetAppWindowHandle();

HFONT GetMessageFont();
HFONT GetMenuFont();
HFONT GetStatusFont();
HFONT GetCaptionFont();
HFONT GetSmallCaptionFont();
// The font every SDK window receives when it is created.
HFONT GetDefaultControlFont();
// The default control font's height for a vertical resolution: 8 points,
// halves rounded up (-11 at 96 pixels per inch).
int DefaultFontHeight(int pixelsPerInch);

// The handle of system cursor index (0 .. 20); null outside the list.
HCURSOR GetSystemCursorHandle(int index);
int PixelsToTwips(int pixels);

void SetApplicationIcons(HICON smallIcon, HICON largeIcon);
// The icons InitSdk registers the window classes with, set before it:
// giving them to classes whose windows exist costs a start milliseconds
// under Wine. UninitSdk forgets them.
void SetStartIcons(HICON smallIcon, HICON largeIcon);
void LoadApplicationIcons(int largeId, int smallId);

// Clears the six remembered button-down windows of the pre-handler.
void ForgetButtonDownWindows();
// Clears them when the focus goes elsewhere than to the pressed window.
void ForgetButtonDownWindowsOnFocusChange(HWND gaining);
