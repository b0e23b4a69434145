#include "DialogBuilder.h"

#include <commctrl.h>

#include <cstdlib>

#include "ColorValue.h"
#include "ControlFactory.h"
#include "SBuiltDialog.h"
#include "SDialogEditor.h"
#include "SFileMem.h"
#include "SImage.h"
#include "SResourceEntries.h"
#include "SStringParser.h"

namespace {

using Record = SDialogEditor::_SCtrl;

const DWORD kFrameBits = 0x00CF0000;  // caption, system menu, sizing and the two boxes
const DWORD kEdgeExBits = 0x20200;

DWORD WindowStyle(const Record* r, bool popup, HWND parent, bool layered)
{
    DWORD style = (r->Style & ~WS_VISIBLE) | ((popup || !parent) ? WS_POPUP : WS_CHILD);
    return layered ? style & ~kFrameBits : style;
}

void SetIconFromResources(SBuiltDialog* dialog, const Record* r, SResourceEntries* resources)
{
    SString name = r->GetProperty("DIALOG_ICON");
    SFileMem file;
    if (!resources || name.IsEmpty() || !resources->ReadEntry(name.GetBuffer(), &file))
        return;
    file.Begin();
    SImage image;
    if (!image.Load(&file))
        return;
    HICON icon = image.CreateIcon();
    if (icon)
        dialog->SetIcon(icon);
}

// TAB records are made in reverse order among themselves, each in the place
// of a TAB record of the list; every other record keeps its place.
bool CreateControls(SBuiltDialog* dialog, const SDialogEditor& document, SResourceEntries* resources)
{
    int cursor = document.GetControlCount();
    for (int i = 0; i < document.GetControlCount(); ++i) {
        const Record* record = document.GetControl(i);
        if (record->Kind == KIND_TAB) {
            int j = cursor - 1;
            while (j >= 0 && document.GetControl(j)->Kind != KIND_TAB)
                --j;
            cursor = j;
            record = document.GetControl(j);
        }
        SWnd* window = CreateControl(resources, dialog, dialog->GetHandle(), record, true);
        if (!window) {
            if (IsActiveXKind(record->Kind))
                continue;
            return false;
        }
        dialog->AddControl(record, window);
    }
    return true;
}

void ApplyTabOrder(SBuiltDialog* dialog, const SDialogEditor& document)
{
    for (int i = 0; i < document.GetControlCount(); ++i) {
        const Record* r = document.GetControl(i);
        SWnd* window = dialog->FindControl(r->Id);
        if (!window || !r->GetBoolProperty("TABENABLED"))
            continue;
        window->SetTabGroup(r->GetIntProperty("TABGROUP"));
        int index = r->GetIntProperty("TABINDEX");
        if (index != -1)
            window->SetCreationIndex(index < 0 ? 0 : index);
    }
}

void CreateStatusBar(SBuiltDialog* dialog, const Record* r)
{
    SStringArray parts;
    SplitItems(r->GetProperty("DIALOG_STATUSBARTEXT"), &parts);
    int n = parts.GetCount();
    if (n < 1)
        return;
    HWND bar = CreateWindowExA(0, STATUSCLASSNAMEA, "", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, dialog->GetHandle(),
                               nullptr, GetModuleHandleA(nullptr), nullptr);
    if (!bar)
        return;
    dialog->SetStatusBar(bar);
    SArray<int> edges;
    int width = r->Width / n;
    for (int j = 0; j < n; ++j)
        edges.Add(j + 1 < n ? (j + 1) * width : -1);
    SendMessageA(bar, SB_SETPARTS, WPARAM(n), LPARAM(edges.GetBuffer()));
    for (int j = 0; j < n; ++j)
        SendMessageA(bar, SB_SETTEXTA, WPARAM(j), LPARAM(parts.Get(j).GetBuffer()));
}

// A tab shows the windows of its selected page and hides those of the
// others; pairs of page and identifier name them.
void LinkTabPages(SBuiltDialog* dialog, const Record* tab, SWnd* tabWindow)
{
    SStringParser numbers;
    numbers.SetAndParse(tab->GetProperty("TAB_CHILDREN_PRIVATE").GetBuffer(), " ", 0, 0);
    int pages = int(tabWindow->SendMessage(TCM_GETITEMCOUNT));
    int shown = int(tabWindow->SendMessage(TCM_GETCURSEL));
    for (int i = 0; i + 1 < numbers.GetCount(); i += 2) {
        int page = numbers.GetInt(i);
        SWnd* child = dialog->FindControl(numbers.GetInt(i + 1));
        if (page < 0 || page >= pages || !child || child == tabWindow)
            continue;
        child->ShowWindow(page == shown ? SW_SHOWNA : SW_HIDE);
    }
}

void ApplyLinks(SBuiltDialog* dialog, const SDialogEditor& document)
{
    for (int i = 0; i < document.GetControlCount(); ++i) {
        const Record* r = document.GetControl(i);
        SWnd* window = dialog->FindControl(r->Id);
        if (window && r->Kind == KIND_TAB)
            LinkTabPages(dialog, r, window);
    }
}

void ApplyAnchors(SBuiltDialog* dialog, const SDialogEditor& document)
{
    for (int i = 0; i < document.GetControlCount(); ++i) {
        const Record* r = document.GetControl(i);
        SWnd* window = dialog->FindControl(r->Id);
        if (window)
            window->SetAnchor(r->GetIntProperty("HALIGN") | r->GetIntProperty("VALIGN"));
    }
}

void ApplySizeLimits(SBuiltDialog* dialog, const Record* r)
{
    RECT frame;
    int w = 0, h = 0;
    if (GetWindowRect(dialog->GetHandle(), &frame)) {
        w = std::abs(int(frame.right - frame.left));
        h = std::abs(int(frame.bottom - frame.top));
    }
    if (r->GetBoolProperty("DIALOG_MINSIZE")) {
        dialog->SetMinSize(w, h);
        dialog->SetMinClientSize(-1, -1);
    }
    if (r->GetBoolProperty("DIALOG_MAXSIZE")) {
        dialog->SetMaxSize(w, h);
        dialog->SetMaxClientSize(-1, -1);
    }
}

void DeliverLoaded(SBuiltDialog* dialog, LPARAM creationParameter)
{
    WPARAM wParam = 0;
    LPARAM lParam = creationParameter;
    LRESULT result = 0;
    if (dialog->OnPreMessage(SWM_DIALOGLOADED, &wParam, &lParam, &result))
        dialog->OnMessage(SWM_DIALOGLOADED, wParam, lParam);
}

bool BuildFrom(SBuiltDialog* dialog, const SDialogEditor& document, HWND parent, SResourceEntries* resources,
               bool popup, LPARAM creationParameter, bool deferShow)
{
    const Record* r = document.GetDialogRecord();
    bool layered = r->GetBoolProperty("DIALOG_LAYER");
    DWORD style = WindowStyle(r, popup, parent, layered);
    DWORD exStyle = layered ? r->ExStyle & ~kEdgeExBits : r->ExStyle;
    if (!dialog->Create(style, r->Caption.GetBuffer(), exStyle, nullptr, parent, nullptr, creationParameter,
                        GetModuleHandleA(nullptr), r->GetBoolProperty("DIALOG_NOCLOSE")))
        return false;
    dialog->SetClientSize(r->Width, r->Height);
    dialog->Center(parent != nullptr);
    if (r->GetBoolProperty("DIALOG_DRAGFILES"))
        dialog->DragAcceptFiles(true);
    SetIconFromResources(dialog, r, resources);
    if (!CreateControls(dialog, document, resources))
        return false;
    ApplyTabOrder(dialog, document);
    if (!layered)
        CreateStatusBar(dialog, r);
    ApplyLinks(dialog, document);
    if (r->BackColor != kColorDefault)
        dialog->SetBackColor(ResolveColorValue(r->BackColor));
    ApplySizeLimits(dialog, r);
    ApplyAnchors(dialog, document);
    if (r->GetBoolProperty("DIALOG_MAXIMIZED"))
        dialog->ShowWindow(SW_SHOWMAXIMIZED);
    if (r->GetBoolProperty("DIALOG_MINIMIZED"))
        dialog->ShowWindow(dialog->IsVisible() ? SW_MINIMIZE : SW_SHOWMINIMIZED);
    if (r->GetBoolProperty("DIALOG_MOVEWITHMOUSE"))
        dialog->SetMoveWithMouse(true);
    dialog->SetModalKeyOptions(!r->GetBoolProperty("DIALOG_NOMODALRETURN"),
                               !r->GetBoolProperty("DIALOG_NOMODALESCAPE"));
    if (layered && dialog->MakeLayered())
        dialog->UpdateLayered(dialog->RenderLayered());
    const Record* focus = document.FindControl(r->GetIntProperty("DIALOG_FOCUS"));
    SWnd* focusWindow = focus ? dialog->FindControl(focus->Id) : nullptr;
    if (focusWindow)
        focusWindow->SetFocus();
    if (!deferShow && (r->Style & WS_VISIBLE))
        dialog->ShowWindow(SW_SHOW);
    DeliverLoaded(dialog, creationParameter);
    return true;
}

}  // namespace

bool BuildDialog(SBuiltDialog* dialog, SFile* stream, HWND parent, SResourceEntries* resources, bool popup,
                 LPARAM creationParameter, bool deferShow)
{
    if (!stream || !dialog || dialog->GetHandle())
        return false;
    // A designer without a window reads the file; it makes no previews.
    SDialogEditor document;
    document.Reset(false);
    stream->Begin();
    if (!document.Load(stream) || !document.GetDialogRecord())
        return false;
    return BuildFrom(dialog, document, parent, resources, popup, creationParameter, deferShow);
}
