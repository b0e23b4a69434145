#include "DialogBuilder.h"

#include <cstdlib>
#include <unordered_map>

#include "ColorValue.h"
#include "ControlFactory.h"
#include "SDialogEditor.h"
#include "SFileMem.h"
#include "SImage.h"
#include "SResourceEntries.h"
#include "SStringParser.h"
#include "SLevelCtrl.h"
#include "STabCtrl.h"
#include "SWaveEditor.h"
#include "SdkInstance.h"

namespace {

using Record = SDialogEditor::_SCtrl;

const DWORD kFrameBits = 0x00CF0000;  // caption, system menu, sizing and the two boxes
const DWORD kEdgeExBits = 0x20200;

// What every step needs besides the document and the dialog.
struct BuildArguments {
    SResourceEntries* resources;
    void* context;
    SMenuFactory menuFactory;
    SToolBarFactory toolBarFactory;
    SIdentifierResolver valueLookup;
};

DWORD WindowStyle(const Record* r, bool popup, HWND parent, bool layered)
{
    DWORD style = (r->Style & ~WS_VISIBLE) | ((popup || !parent) ? WS_POPUP : WS_CHILD);
    return layered ? style & ~kFrameBits : style;
}

// The entry a property names; false without resources, name or entry.
bool ReadNamedEntry(SResourceEntries* resources, const Record* r, const char* key, SFileMem* file)
{
    SString name = r->GetProperty(key);
    if (!resources || name.IsEmpty() || !resources->ReadEntry(name.GetBuffer(), file))
        return false;
    file->Begin();
    return true;
}

void SetIconFromResources(SDialog* dialog, const Record* r, SResourceEntries* resources)
{
    SFileMem file;
    if (!ReadNamedEntry(resources, r, "DIALOG_ICON", &file))
        return;
    SImage image;
    if (!image.Load(&file))
        return;
    HICON icon = image.CreateIcon();
    if (icon)
        dialog->SetIcon(icon);
}

// The first control of each identifier, read off once (the factory gives
// each window its record's identifier, which the dialog lists it under): the
// steps after the controls are made look up a control per record, which
// along the dialog's whole list would grow with the square of a long
// dialog's length. An identifier missing here is asked of the dialog.
class ControlIndex {
public:
    explicit ControlIndex(SDialog* dialog) : m_dialog(dialog)
    {
        for (int i = 0; i < dialog->GetControlCount(); ++i)
            m_first.emplace(dialog->GetControl(i)->GetIdentifier(), dialog->GetControl(i));
    }
    SWnd* Find(int id) const
    {
        auto known = m_first.find(id);
        return known != m_first.end() ? known->second : m_dialog->GetControlById(id);
    }

private:
    SDialog* m_dialog;
    std::unordered_map<int, SWnd*> m_first;
};

// TAB records are made in reverse order among themselves, each in the place
// of a TAB record of the list; every other record keeps its place.
bool CreateControls(SDialog* dialog, const SDialogEditor& document, SResourceEntries* resources)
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
        if (!AddDialogControl(resources, dialog, record) && !IsActiveXKind(record->Kind))
            return false;
    }
    return true;
}

void ApplyTabOrder(const ControlIndex& controls, const SDialogEditor& document)
{
    for (int i = 0; i < document.GetControlCount(); ++i) {
        const Record* r = document.GetControl(i);
        SWnd* window = controls.Find(r->Id);
        if (!window || !r->GetBoolProperty("TABENABLED"))
            continue;
        window->SetTabGroup(r->GetIntProperty("TABGROUP"));
        int index = r->GetIntProperty("TABINDEX");
        if (index != -1)
            window->SetCreationIndex(index < 0 ? 0 : index);
    }
}

void CreateStatusBar(SDialog* dialog, const Record* r)
{
    SStringArray parts;
    SplitItems(r->GetProperty("DIALOG_STATUSBARTEXT"), &parts);
    int n = parts.GetCount();
    if (n < 1 || !dialog->CreateStatusBar(n))
        return;
    for (int j = 0; j < n; ++j)
        dialog->SetStatusBarText(j, parts.Get(j).GetBuffer());
    int width = r->Width / n;
    for (int j = 0; j + 1 < n; ++j)
        dialog->SetStatusBarPos(j, (j + 1) * width);
}

// A tab shows the windows of its selected page and hides those of the
// others; pairs of page and identifier name them.
void LinkTabPages(const ControlIndex& controls, const Record* r, STabCtrl* tab)
{
    SStringParser numbers;
    numbers.SetAndParse(r->GetProperty("TAB_CHILDREN_PRIVATE").GetBuffer(), " ", 0, 0);
    for (int i = 0; i + 1 < numbers.GetCount(); i += 2) {
        SWnd* child = controls.Find(numbers.GetInt(i + 1));
        if (child && child != tab)
            tab->AttachWindow(child, numbers.GetInt(i));
    }
    tab->ShowPages(tab->GetCurSel());
}

// The meter must be a level control of the file; an identifier of another
// kind changes nothing.
void LinkWaveLevel(const ControlIndex& controls, const SDialogEditor& document, const Record* r,
                   SWaveEditor* editor)
{
    const Record* level = document.FindControlById(r->GetIntProperty("WAVEEDITOR_LEVEL"));
    if (!level || level->Kind != KIND_LEVEL)
        return;
    SWnd* window = controls.Find(level->Id);
    editor->SetLevelControl(window && window->GetControlType() == SCT_LEVEL ? static_cast<SLevelCtrl*>(window)
                                                                             : nullptr);
}

void ApplyLinks(const ControlIndex& controls, const SDialogEditor& document)
{
    for (int i = 0; i < document.GetControlCount(); ++i) {
        const Record* r = document.GetControl(i);
        SWnd* window = controls.Find(r->Id);
        // Identifiers may repeat: the first control with this one must be the tab.
        if (window && r->Kind == KIND_TAB && window->GetControlType() == SCT_TAB)
            LinkTabPages(controls, r, static_cast<STabCtrl*>(window));
        if (window && r->Kind == KIND_WAVEEDITOR && window->GetControlType() == SCT_WAVEEDITOR)
            LinkWaveLevel(controls, document, r, static_cast<SWaveEditor*>(window));
    }
}

void LoadToolBar(SDialog* dialog, const Record* r, const BuildArguments& a)
{
    SFileMem file;
    if (!ReadNamedEntry(a.resources, r, "DIALOG_TOOLBAR", &file))
        return;
    dialog->CreateControlBar();
    dialog->LoadToolBar(a.context, a.toolBarFactory, &file, a.resources, a.valueLookup);
}

// The menu bar comes out of the client area's height otherwise.
void LoadMenu(SDialog* dialog, const Record* r, const BuildArguments& a)
{
    SFileMem file;
    if (!ReadNamedEntry(a.resources, r, "DIALOG_MENU", &file))
        return;
    SArray<SMenu*>& menus = dialog->GetMenus();
    if (!ReadMenuFile(&menus, a.resources, true, dialog->GetHandle(), &file, &dialog->GetMenuImages(), a.context,
                      a.menuFactory, a.valueLookup) ||
        menus.GetCount() == 0)
        return;
    dialog->SetMenu(menus.Get(0)->GetHandle(), true);
}

void ApplyAnchors(const ControlIndex& controls, const SDialogEditor& document)
{
    for (int i = 0; i < document.GetControlCount(); ++i) {
        const Record* r = document.GetControl(i);
        SWnd* window = controls.Find(r->Id);
        if (window)
            window->SetAnchor(r->GetIntProperty("HALIGN") | r->GetIntProperty("VALIGN"));
    }
}

void ApplySizeLimits(SDialog* dialog, const Record* r)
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

void DeliverLoaded(SDialog* dialog, LPARAM creationParameter)
{
    WPARAM wParam = 0;
    LPARAM lParam = creationParameter;
    LRESULT result = 0;
    if (dialog->OnPreMessage(SWM_DIALOGLOADED, &wParam, &lParam, &result))
        dialog->OnMessage(SWM_DIALOGLOADED, wParam, lParam);
}

bool BuildFrom(SDialog* dialog, const SDialogEditor& document, HWND parent, bool popup, LPARAM creationParameter,
               bool deferShow, const BuildArguments& a)
{
    const Record* r = document.GetDialogRecord();
    bool layered = r->GetBoolProperty("DIALOG_LAYER");
    DWORD style = WindowStyle(r, popup, parent, layered);
    DWORD exStyle = layered ? r->ExStyle & ~kEdgeExBits : r->ExStyle;
    // The SDK's window classes belong to the module that started it, which
    // inside a plug-in module is not the process's program.
    if (!dialog->Create(style, r->Caption.GetBuffer(), exStyle, nullptr, parent, nullptr, creationParameter,
                        GetInstanceHandle(), r->GetBoolProperty("DIALOG_NOCLOSE")))
        return false;
    dialog->SetClientSize(r->Width, r->Height);
    dialog->Center(parent != nullptr);
    if (r->GetBoolProperty("DIALOG_DRAGFILES"))
        dialog->DragAcceptFiles(true);
    SetIconFromResources(dialog, r, a.resources);
    ApplyBackgroundImage(dialog, a.resources, r, "DIALOG_IMAGEDRAWMODE", "DIALOG_IMAGE",
                         r->GetBoolProperty("DIALOG_SHAPE"));
    if (!CreateControls(dialog, document, a.resources))
        return false;
    ControlIndex controls(dialog);
    ApplyTabOrder(controls, document);
    if (!layered)
        CreateStatusBar(dialog, r);
    ApplyLinks(controls, document);
    if (!layered) {
        LoadToolBar(dialog, r, a);
        LoadMenu(dialog, r, a);
    }
    if (r->BackColor != kColorDefault)
        dialog->SetBackColor(ResolveColorValue(r->BackColor));
    ApplySizeLimits(dialog, r);
    ApplyAnchors(controls, document);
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
    const Record* focus = document.FindControlById(r->GetIntProperty("DIALOG_FOCUS"));
    SWnd* focusWindow = focus ? dialog->GetControlById(focus->Id) : nullptr;
    if (focusWindow)
        focusWindow->SetFocus();
    if (!deferShow && (r->Style & WS_VISIBLE))
        dialog->ShowWindow(SW_SHOW);
    DeliverLoaded(dialog, creationParameter);
    return true;
}

}  // namespace

bool BuildDialog(SResourceEntries* resources, LPARAM creationParameter, SFile* stream, SDialog* dialog,
                 HWND parent, bool popup, void* context, SMenuFactory menuFactory, SToolBarFactory toolBarFactory,
                 SIdentifierResolver valueLookup, bool deferShow)
{
    if (!stream || !dialog || dialog->GetHandle())
        return false;
    // A designer without a window reads the file; it makes no previews.
    SDialogEditor document;
    document.Reset(false);
    stream->Begin();
    if (!document.Load(stream) || !document.GetDialogRecord())
        return false;
    BuildArguments arguments = {resources, context, menuFactory, toolBarFactory, valueLookup};
    return BuildFrom(dialog, document, parent, popup, creationParameter, deferShow, arguments);
}

void InstallDialogBuilder()
{
    SetDialogBuilder(BuildDialog);
}
