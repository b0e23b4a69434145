/*
 * Lets the user pick a display mode in a modal dialog and remembers the choice in the registry.
 * Ask creates the window, whose creation message reads the stored values and fills the controls. A
 * button, a double click or the modal enter message then runs Store, which puts the choice into
 * the window's fields and the registry. Ask copies those fields out once the modal loop has
 * returned, so Store has to come before the loop ends.
 */
#include "SDxSettings.h"

#include "DxSettingsModes.h"
#include "SRegistry.h"
#include "SdkMessages.h"
#include "SystemFunctions.h"

namespace {

const int kClientWidth = 405;
const int kClientHeight = 330;

const char* const kResFull = "DxResFull";
const char* const kResWindow = "DxResWindow";
// Stored as negatives, so that a value read as 0 means the feature is on.
const char* const kNoLights = "DxNoLights";
const char* const kNoShaders = "DxNoShaders";

}  // namespace

// Fills result only when the dialog answers 0; after a failed creation or another answer it is
// untouched. A null or empty key means nothing is read or remembered.
bool SDxSettings::Ask(const char* titleText, DxDisplaySettings& result, const char* key, bool sameAspect)
{
    registryKey = key ? key : "";
    title = titleText ? titleText : "";
    _SWndSettings dialog(registryKey.GetBuffer(), sameAspect);
    RECT box = {0, 0, kClientWidth, kClientHeight};
    const char* caption = title.IsEmpty() ? "DirectX" : title.GetBuffer();
    if (!dialog.Create(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, caption, 0, &box, nullptr, nullptr, 0,
                       nullptr))
        return false;
    int answer = dialog.DoModal(0, 0, true, nullptr, true);
    if (answer == 0)
        dialog.CopyChoice(result);
    return answer == 0;
}

// ---------------------------------------------------------------- window

SDxSettings::_SWndSettings::_SWndSettings(const char* key, bool sameAspect)
    : registryKey(key ? key : ""), sameAspectOnly(sameAspect ? 1 : 0)
{
}

// The controls go before the window that holds them, and all of them while the members still
// exist.
SDxSettings::_SWndSettings::~_SWndSettings()
{
    lightsCheck.Destroy();
    shadersCheck.Destroy();
    fullScreenList.Destroy();
    windowList.Destroy();
    fullScreenButton.Destroy();
    windowButton.Destroy();
    Destroy();
}

void SDxSettings::_SWndSettings::CopyChoice(DxDisplaySettings& result) const
{
    result.width = width;
    result.height = height;
    result.full = full != 0;
    result.lights = lights != 0;
    result.shaders = shaders != 0;
}

// Without a key it answers 0, which gives lights and shaders on and no remembered size.
int SDxSettings::_SWndSettings::ReadValue(const char* name) const
{
    if (registryKey.IsEmpty())
        return 0;
    return SRegistry::ReadInt(HKEY_CURRENT_USER, registryKey.GetBuffer(), name);
}

void SDxSettings::_SWndSettings::WriteValue(const char* name, int value)
{
    if (!registryKey.IsEmpty())
        SRegistry::WriteInt(HKEY_CURRENT_USER, registryKey.GetBuffer(), name, value);
}

// The lists must exist before FillLists puts rows into them, and the focus comes last, when there
// is a selection to show.
void SDxSettings::_SWndSettings::OnCreated()
{
    int storedFull = ReadValue(kResFull);
    int storedWindow = ReadValue(kResWindow);
    lights = ReadValue(kNoLights) == 0;
    shaders = ReadValue(kNoShaders) == 0;
    SetClientSize(kClientWidth, kClientHeight);
    Center(false);
    HWND self = GetHandle();
    RECT lightsBox = {5, 5, 200, 25}, shadersBox = {205, 5, 400, 25};
    lightsCheck.Create("Lights (hardware only)", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, &lightsBox, self, LIGHTS_CHECK_ID);
    shadersCheck.Create("Shaders (hardware only)", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, &shadersBox, self,
                        SHADERS_CHECK_ID);
    lightsCheck.SetCheck(lights);
    shadersCheck.SetCheck(shaders);
    DWORD listStyle = WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_OWNERDRAWVARIABLE;
    RECT fullBox = {5, 35, 200, 295}, windowBox = {205, 35, 400, 295};
    fullScreenList.Create("", listStyle, WS_EX_CLIENTEDGE, &fullBox, self, FULL_SCREEN_LIST_ID);
    windowList.Create("", listStyle, WS_EX_CLIENTEDGE, &windowBox, self, WINDOW_LIST_ID);
    RECT fullButton = {5, 302, 200, 325}, windowButtonBox = {205, 302, 400, 325};
    fullScreenButton.Create("Fullscreen Mode", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0,
                            &fullButton, self, FULL_SCREEN_BUTTON_ID);
    windowButton.Create("Windowed Mode", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, &windowButtonBox,
                        self, WINDOW_BUTTON_ID);
    FillLists(storedFull, storedWindow);
    fullScreenList.SetFocus();
}

// Rows of the full screen list follow the order of modes, because Store uses the selected row as
// an index into it.
void SDxSettings::_SWndSettings::FillLists(int storedFull, int storedWindow)
{
    int desktopWidth = GetMonitorWidth(nullptr);
    int desktopHeight = GetMonitorHeight(nullptr);
    SArray<int> offered;
    SDx::GetDisplayModes(offered);
    int defaultRow = FilterDisplayModes(offered, desktopWidth, desktopHeight, sameAspectOnly != 0, &modes);
    for (int i = 0; i < modes.GetCount(); i++) {
        // A mode packs its width in the high 16 bits and its height in the low 16: 1920 x 1080 is
        // 1920 * 65536 + 1080 = 125830200. The unsigned cast keeps a width of 32768 or more from
        // turning negative.
        int w = int(unsigned(modes.Get(i)) >> 16), h = modes.Get(i) & 0xFFFF;
        fullScreenList.InsertItem(-1, DisplayModeRow(w, h, w == desktopWidth && h == desktopHeight).GetBuffer());
    }
    int fullRow = FindDisplayMode(modes, storedFull, defaultRow);
    // A negative row, as with no modes to offer, leaves the list without a selection.
    if (fullRow >= 0)
        fullScreenList.SetSelection(fullRow);
    int windowRow = DX_DEFAULT_WINDOW_ROW;
    // Counting down lets the lowest matching row win; with no match the default row stays.
    for (int i = DX_WINDOW_SIZE_COUNT - 1; i >= 0; i--) {
        int h;
        int w = GetWindowSize(i, &h);
        if (PackDisplaySize(w, h) == storedWindow)
            windowRow = i;
    }
    for (int i = 0; i < DX_WINDOW_SIZE_COUNT; i++) {
        int h;
        int w = GetWindowSize(i, &h);
        windowList.InsertItem(-1, DisplayModeRow(w, h, false).GetBuffer());
    }
    windowList.SetSelection(windowRow);
}

// The check boxes and the full flag are taken over even if no row is selected; then the width,
// height and stored size keep their former values.
void SDxSettings::_SWndSettings::Store(bool fullScreen)
{
    lights = lightsCheck.IsChecked() ? 1 : 0;
    shaders = shadersCheck.IsChecked() ? 1 : 0;
    WriteValue(kNoLights, lights ? 0 : 1);
    WriteValue(kNoShaders, shaders ? 0 : 1);
    full = fullScreen ? 1 : 0;
    if (fullScreen) {
        int row = fullScreenList.GetSelection();
        if (row < 0 || row >= modes.GetCount())
            return;
        width = int(unsigned(modes.Get(row)) >> 16);
        height = modes.Get(row) & 0xFFFF;
        WriteValue(kResFull, modes.Get(row));
        return;
    }
    int row = windowList.GetSelection();
    int w, h;
    // The window size is read back from the row's own text, so the format of DisplayModeRow must
    // stay one that ParseDisplayModeRow understands.
    if (row < 0 || !ParseDisplayModeRow(windowList.GetItemText(row).GetBuffer(), &w, &h))
        return;
    width = w;
    height = h;
    WriteValue(kResWindow, PackDisplaySize(w, h));
}

// Returns false for other controls, so that their clicks go on to SWnd::OnMessage.
bool SDxSettings::_SWndSettings::OnButton(int id)
{
    if (id != FULL_SCREEN_BUTTON_ID && id != WINDOW_BUTTON_ID)
        return false;
    Store(id == FULL_SCREEN_BUTTON_ID);
    EndModalOk();
    return true;
}

// Handled clicks and double clicks return 0 here; the creation and modal enter messages do their
// work and still reach the base class.
LRESULT SDxSettings::_SWndSettings::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case SWM_CREATED:
        OnCreated();
        break;
    case WM_COMMAND:
        if (HIWORD(wParam) == BN_CLICKED && OnButton(LOWORD(wParam)))
            return 0;
        break;
    // A double click confirms the list's own kind: a window size chosen in
    // the window list is a windowed choice.
    case SCM_LIST + 3:
        // The message carries the sending list's address in wParam, which tells the two lists
        // apart.
        Store(reinterpret_cast<SListCtrl*>(wParam) == &fullScreenList);
        EndModalOk();
        return 0;
    case SWM_MODAL_ENTER:
        // This message names no list, so it always counts as the full screen choice, in line with
        // the default button.
        Store(true);
        break;
    default:
        break;
    }
    return SWnd::OnMessage(msg, wParam, lParam);
}
