/*
 * Holds everything a dialog owns: controls, menus, image lists, icon, and the control, tool and
 * status bars. The four control lists run in parallel, one index meaning the same control in each,
 * so they are filled and emptied together. A registered builder creates the dialog from a file,
 * AddControl hands windows over to it, and Clear takes all of it apart. The tool bar lives in a
 * band of the control bar, which therefore has to be created first; when the control bar changes
 * height, the dialog grows or shrinks and its controls move along.
 */
#include "SDialog.h"

#include <commctrl.h>

#include <vector>

#include "FontFunctions.h"
#include "ResourceIni.h"
#include "SFile.h"
#include "SFileMem.h"
#include "SControlBarCtrl.h"
#include "SResourceEntries.h"
#include "SStatusBarCtrl.h"
#include "SToolBarCtrl.h"

namespace {

// The first line of a tool bar file must equal this text; the rest is read as INI text.
const char kToolBarMagic[] = "MIVOKA TOOLBAR 1.0.0.0";
const long long kMaxToolBarButtons = 4096;
// One builder serves all dialogs. Until it is set, CreateFromFile returns false.
SDialogBuilder g_builder = nullptr;

}  // namespace

void SetDialogBuilder(SDialogBuilder builder)
{
    g_builder = builder;
}

SDialog::SDialog() : controlBarHeight(0), controlBar(nullptr), statusBar(nullptr), toolBar(nullptr), icon(nullptr)
{
}

SDialog::~SDialog()
{
    Clear();
    menuImages.Destroy();
    toolBarImages.Destroy();
}

// Runs on WM_DESTROY and again from the destructor. Pointers are set to null and lists emptied, so
// a second pass finds nothing to delete twice. The tool bar goes before the control bar because
// its window is a child of that one.
void SDialog::Clear()
{
    if (m_hwnd)
        ShowWindow(SW_HIDE);
    delete toolBar;
    toolBar = nullptr;
    delete statusBar;
    statusBar = nullptr;
    delete controlBar;
    controlBar = nullptr;
    // The window lets go of its menu before the menu objects are deleted.
    if (m_hwnd && ::GetMenu(m_hwnd))
        SetMenu(nullptr, true);
    for (int i = 0; i < menus.GetCount(); ++i)
        delete menus.Get(i);
    menus.RemoveAll();
    menuImages.Destroy();
    for (int i = 0; i < controls.GetCount(); ++i)
        delete controls.Get(i);
    controls.RemoveAll();
    controlIds.RemoveAll();
    controlNames.RemoveAll();
    // Fonts are deleted only after the controls that draw with them.
    for (int i = 0; i < controlFonts.GetCount(); ++i) {
        if (controlFonts.Get(i))
            DeleteObject(controlFonts.Get(i));
    }
    controlFonts.RemoveAll();
    if (icon)
        DestroyIcon(icon);
    icon = nullptr;
}

void SDialog::SetIcon(HICON handle)
{
    SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(handle));
    SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(handle));
    // The old icon goes only once the window has the new one, and setting the same handle again
    // must not destroy it. The dialog owns the handle from here on and Clear destroys it, so a
    // shared icon does not belong here.
    if (icon && icon != handle)
        DestroyIcon(icon);
    icon = handle;
}

bool SDialog::CreateFromFile(SFile* file, SIdentifierResolver resolver, HWND parent, SResourceEntries* package,
                             bool popup, LPARAM creationValue, void* owner, SMenuFactory menuFactory,
                             SToolBarFactory toolBarFactory, bool flag)
{
    if (m_hwnd || !g_builder)
        return false;
    return g_builder(package, creationValue, file, this, parent, popup, owner, menuFactory, toolBarFactory,
                     resolver, flag);
}

// ---------------------------------------------------------------- controls

HFONT CreateControlFont(const SDialogControlRecord* record)
{
    // Without a font name there is no font, and AddControl then leaves the window's own font
    // alone.
    if (!record || record->fontName.IsEmpty())
        return nullptr;
    return CreatePointFont(record->fontStyle, nullptr, nullptr, record->fontName.GetBuffer(),
                           double(record->fontSize));
}

bool SDialog::AddControl(const SDialogControlRecord* record, SWnd* window)
{
    // Checked before the font is created, since the other overload would return false and leave a
    // new font without an owner.
    if (!record || !window)
        return false;
    return AddControl(record, window, CreateControlFont(record));
}

// On success the dialog takes over window and font, and Clear deletes both. On false they stay
// with the caller.
bool SDialog::AddControl(const SDialogControlRecord* record, SWnd* window, HFONT font)
{
    if (!record || !window)
        return false;
    // A hidden dialog draws everything when it shows; redrawing each control
    // while it is built only costs time. So does sending a window the font
    // it was made with: a native control lays itself out again for it.
    if (font && window->GetFont() != font)
        window->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font), IsVisible() ? TRUE : FALSE);
    controls.Add(window);
    // FindControlId converts in the same way, so negative ids are found too: -2 is stored as
    // 4294967294.
    controlIds.Add((unsigned int)(int)record->id);
    controlNames.Add(record->name.GetBuffer());
    // A null font is stored as well, to keep the lists in step.
    controlFonts.Add(font);
    return true;
}

int SDialog::FindControl(const SWnd* window) const
{
    for (int i = 0; i < controls.GetCount(); ++i) {
        if (controls.Get(i) == window)
            return i;
    }
    return -1;
}

// The first match wins when several controls share an id; the search by name does the same.
int SDialog::FindControlId(int id) const
{
    for (int i = 0; i < controlIds.GetCount(); ++i) {
        if (controlIds.Get(i) == (unsigned int)id)
            return i;
    }
    return -1;
}

SWnd* SDialog::GetControlById(int id) const
{
    int index = FindControlId(id);
    return index < 0 ? nullptr : controls.Get(index);
}

int SDialog::FindControlName(const char* name) const
{
    if (!name)
        return -1;
    for (int i = 0; i < controlNames.GetCount(); ++i) {
        if (controlNames.Get(i) == name)
            return i;
    }
    return -1;
}

SWnd* SDialog::GetControlByName(const char* name) const
{
    int index = FindControlName(name);
    return index < 0 ? nullptr : controls.Get(index);
}

SString SDialog::GetControlName(const SWnd* window) const
{
    int index = FindControl(window);
    return index < 0 ? SString("") : controlNames.Get(index);
}

// ---------------------------------------------------------------- messages

LRESULT SDialog::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_DESTROY:
        Clear();
        break;
    case SCM_BUTTON + 1:
        OnButtonClicked(reinterpret_cast<SWnd*>(wParam));
        break;
    case SCM_CONTROLBAR:
        OnControlBarResized(wParam);
        break;
    default:
        break;
    }
    return SWnd::OnMessage(msg, wParam, lParam);
}

void SDialog::OnButtonClicked(SWnd* button)
{
    // Only a modal dialog reacts, and only to its own registered controls; other buttons go no
    // further here.
    if (!IsModal() || FindControl(button) < 0)
        return;
    // The name is a copy, so the second comparison does not touch the lists, even if handling the
    // first has cleared them.
    SString name = GetControlName(button);
    if (name == "OK")
        SdkWindowProc(m_hwnd, SWM_MODAL_ENTER, 0, 0);
    if (name == "CANCEL")
        SdkWindowProc(m_hwnd, SWM_MODAL_ESCAPE, 0, 0);
}

void SDialog::OnControlBarResized(WPARAM bar)
{
    // The message carries the bar as an SWnd pointer, so the member is converted to that base
    // class before the addresses are compared.
    if (!controlBar || bar != reinterpret_cast<WPARAM>(static_cast<SWnd*>(controlBar)))
        return;
    int height = controlBar->GetHeight();
    // When the bar grows from 28 to 52, delta is 24: the client area gets 24 higher and the
    // controls move 24 down. The new height is stored before anything is resized, so a repeated
    // message for the same height ends at the zero test.
    int delta = height - controlBarHeight;
    controlBarHeight = height;
    if (delta == 0)
        return;
    SetClientHeight(GetClientHeight() + delta);
    for (int i = 0; i < controls.GetCount(); ++i) {
        SWnd* control = controls.Get(i);
        // A control inside another window moves with that window; shifting it here would move it
        // twice.
        if (!control->GetHandle() || control->GetParent() != m_hwnd)
            continue;
        RECT rect = {};
        control->GetScreenRect(&rect);
        ScreenToClientRect(&rect);
        control->SetWindowPos(nullptr, rect.left, rect.top + delta, 0, 0,
                              SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

// ---------------------------------------------------------------- control bar and tool bar

bool SDialog::CreateControlBar()
{
    // Both bars live inside the dialog's window; without one there is
    // nothing to attach them to.
    if (controlBar || !m_hwnd)
        return false;
    // Starting at 0 makes the first resize message move the controls by the bar's full height.
    controlBarHeight = 0;
    controlBar = new SControlBarCtrl();
    if (controlBar->Create("", WS_VISIBLE, 0, nullptr, m_hwnd, 0))
        return true;
    delete controlBar;
    controlBar = nullptr;
    return false;
}

void SDialog::DeleteControlBar()
{
    delete controlBar;
    controlBar = nullptr;
}

void SDialog::AddControlBarBand(SWnd* window, int height, int width)
{
    if (!controlBar || !window)
        return;
    window->SetAnchor(0);
    window->SetParent(controlBar->GetHandle());
    // The window's width becomes the smallest child width, 50 is the width of the band itself, and
    // the band starts a new row at the end.
    controlBar->InsertBand(-1, RBBS_NOGRIPPER, nullptr, window, width, height, 50, true);
}

bool SDialog::LoadToolBar(void* owner, SToolBarFactory factory, SFile* file, SResourceEntries* package,
                          SIdentifierResolver resolver)
{
    // The new bar is built aside and replaces the old one only once it is
    // complete: a file that is refused leaves the dialog's bar as it was.
    if (!controlBar || !file || file->ReadLine(true, int(sizeof kToolBarMagic) + 1) != kToolBarMagic)
        return false;
    ResourceIni ini(file->Read(-1));
    long long count = ini.GetInt("", "count");
    // Every button has a section of its own, so a count beyond them is
    // damage; and no tool bar a person uses has thousands of buttons.
    if (count > (long long)ini.GetSectionCount() || count > kMaxToolBarButtons)
        return false;
    SToolBarCtrl* bar = factory ? factory(owner) : new SToolBarCtrl();
    if (!bar)
        return false;
    SImageList images;
    DWORD style = TBSTYLE_FLAT | TBSTYLE_TOOLTIPS | CCS_NOPARENTALIGN | CCS_NORESIZE;
    // The buttons are filled in only if the window was created. Either failure deletes the new bar
    // before the dialog's members were touched.
    if (!bar->Create(style, 0, nullptr, controlBar->GetHandle(), 0) ||
        !FillToolBar(bar, &images, ini, int(count), package, owner, resolver)) {
        delete bar;
        return false;
    }
    ReplaceToolBar(bar, images);
    return true;
}

void SDialog::ReplaceToolBar(SToolBarCtrl* bar, SImageList& images)
{
    // The band goes with its bar: a band left without its window stays in
    // the control bar, and every later load would add one more.
    if (toolBar)
        controlBar->DeleteBand(toolBar);
    delete toolBar;
    // After the swap, images holds the old list. It can be destroyed now because the old bar that
    // drew from it is already gone.
    toolBarImages.Swap(images);
    images.Destroy();
    toolBar = bar;
    AddControlBarBand(bar, bar->GetMaxHeight(), bar->GetMaxWidth());
}

bool SDialog::FillToolBar(SToolBarCtrl* bar, SImageList* images, const ResourceIni& ini, int count,
                          SResourceEntries* package, void* owner, SIdentifierResolver resolver)
{
    bar->SetTransparent(true);
    long long width = ini.GetInt("", "width"), height = ini.GetInt("", "height");
    // A size outside 1 to 256 becomes 16, each side on its own: 300 x 24 gives 16 x 24.
    images->Create(width < 1 || width > 256 ? 16 : int(width), height < 1 || height > 256 ? 16 : int(height),
                   ILC_COLOR32);
    bar->SetImageList(images->GetHandle());
    std::vector<TBBUTTON> buttons(count > 0 ? size_t(count) : 0);
    for (int i = 0; i < count; ++i) {
        SString section;
        section.Format("%d", i);
        const char* s = section.GetBuffer();
        TBBUTTON& button = buttons[size_t(i)];
        button = TBBUTTON();
        int id = resolver ? resolver(owner, ini.Get(s, "name")) : 0;
        int image = -1;
        SFileMem entry;
        if (package && package->ReadEntry(ini.Get(s, "image"), &entry)) {
            entry.Begin();
            // The index comes from the list and not from the button number, because entries
            // without a picture take no place: if only buttons 0 and 2 have one, they get 0 and 1.
            // Without a picture it stays -1.
            if (images->AddImageFile(&entry, false))
                image = images->GetImageCount() - 1;
        }
        if (ini.GetFlag(s, "separator")) {
            button.idCommand = id;
            button.fsState = TBSTATE_ENABLED;
            button.fsStyle = TBSTYLE_SEP;
            // A separator keeps the remaining fields at zero; its iBitmap would be taken as a
            // width, not as a picture.
            continue;
        }
        button.iBitmap = image;
        // A button without an id gets a negative one of its own, -2 for button 0 and -5 for button
        // 3, so that such buttons can still be told apart.
        button.idCommand = id == 0 ? -2 - i : id;
        button.fsState = ini.GetFlag(s, "disabled") ? 0 : TBSTATE_ENABLED;
        button.fsStyle = BTNS_AUTOSIZE | BTNS_SHOWTEXT;
        button.dwData = DWORD_PTR(INT_PTR(ini.GetInt(s, "data")));
        // The INI document keeps its texts for as long as it lives, which is
        // past the one call that hands all buttons to the control.
        button.iString = reinterpret_cast<INT_PTR>(ini.Get(s, "text"));
    }
    return bar->AddButtons(buttons.data(), int(buttons.size()));
}

// ---------------------------------------------------------------- status bar

bool SDialog::CreateStatusBar(int parts)
{
    if (statusBar || !m_hwnd)
        return false;
    statusBar = new SStatusBarCtrl();
    if (!statusBar->Create("", WS_VISIBLE, 0, nullptr, m_hwnd, 0)) {
        delete statusBar;
        statusBar = nullptr;
        return false;
    }
    statusBar->SetParts(parts < 1 ? 1 : parts);
    // The client area grows by the bar's height, so the controls keep their room. DestroyStatusBar
    // takes the same amount back.
    SetClientHeight(GetClientHeight() + statusBar->GetHeight());
    return true;
}

void SDialog::DestroyStatusBar()
{
    if (!statusBar)
        return;
    // Read before the deletion, as the height is still needed afterwards.
    int height = statusBar->GetHeight();
    delete statusBar;
    statusBar = nullptr;
    SetClientHeight(GetClientHeight() - height);
}

bool SDialog::SetStatusBarPos(int part, int right)
{
    // Without a status bar the calls from here on do nothing and answer false, 0 or empty text, so
    // callers need not check for one.
    return statusBar && statusBar->SetPartRight(part, right);
}

int SDialog::GetStatusBarPos(int part) const
{
    return statusBar ? statusBar->GetPartRight(part) : 0;
}

void SDialog::SetStatusBarText(int part, const char* text)
{
    if (statusBar)
        statusBar->SetText(text, part);
}

SString SDialog::GetStatusBarText(int part) const
{
    return statusBar ? statusBar->GetText(part) : SString("");
}
