/*
 * Builds on the SDK's dialog designer by overriding its hooks and adding what the IDE host knows.
 * ApplyPreferences acquires the module controls and registers DrawModuleControl; the designer then
 * calls back to paint a module control, which is drawn by the module's own library or, failing
 * that, by the placeholder picture. Clicks on the grid and snap buttons go the other way, into the
 * host's preferences and from there to the documents. Names set with SetTypeDisplayName are kept
 * in m_displayNames, so a refilled toolbox gets them back. Most host access is guarded, because
 * the editor can exist without a host.
 */
#include "PDialogEditor.h"

#include <climits>
#include <cstdlib>
#include <cstring>

#include "IdeHost.h"
#include "PApp.h"
#include "PDoc.h"
#include "PModuleControls.h"
#include "PPreference.h"
#include "PResourceCtrl.h"
#include "PSource.h"
#include "SDll.h"
#include "SPath.h"
#include "SdkMessages.h"

namespace {

const int kPlaceholderResource = 118;

typedef bool (*DrawModuleFn)(HDC dc, int left, int top, int right, int bottom);

// Ties one property to the file kind it accepts. A control kind appears once for each such
// property, so a lookup by kind must go through the whole table.
struct ResourceRow {
    int kind;
    const char* key;
    int resourceKind;
};

// The properties that name a project file, with the file kind they take.
const ResourceRow kResourceRows[] = {
    {KIND_DIALOG, "DIALOG_ICON", DOC_IMAGE},
    {KIND_DIALOG, "DIALOG_IMAGE", DOC_IMAGE},
    {KIND_DIALOG, "DIALOG_MENU", DOC_MENU},
    {KIND_DIALOG, "DIALOG_TOOLBAR", DOC_TOOLBAR},
    {KIND_BINARY, "BINARY_FILE", DOC_BINARY},
    {KIND_BROWSER, "BROWSER_FILE", DOC_TEXT},
    {KIND_VERSETTA, "VERSETTA_FILE", DOC_TEXT},
    {KIND_COMBO, "COMBO_FILE", DOC_TEXT},
    {KIND_EDIT, "EDIT_TEXT", DOC_TEXT},
    {KIND_IMAGEEDITOR, "IMAGEEDITOR_FILE", DOC_IMAGE},
    {KIND_LABEL, "LABEL_TEXT", DOC_TEXT},
    {KIND_LABEL, "LABEL_IMAGE", DOC_IMAGE},
    {KIND_LCD, "LCD_TEXT", DOC_TEXT},
    {KIND_LIST, "LIST_FILE", DOC_TEXT},
    {KIND_MEDIA, "MEDIA_TEXT", DOC_TEXT},
    {KIND_MEDIA, "MEDIA_IMAGE", DOC_IMAGE},
    {KIND_MEDIA, "MEDIA_BUTTONNORMAL", DOC_IMAGE},
    {KIND_MEDIA, "MEDIA_BUTTONOVER", DOC_IMAGE},
    {KIND_MEDIA, "MEDIA_BUTTONPUSH", DOC_IMAGE},
    {KIND_MEDIA, "MEDIA_BUTTONCHECK", DOC_IMAGE},
    {KIND_MEDIA, "MEDIA_BUTTONDISABLED", DOC_IMAGE},
    {KIND_RICHEDIT, "RICHEDIT_FILE", DOC_BINARY},
    {KIND_SPREAD, "SPREAD_FILE", DOC_TABLE},
    {KIND_STATIC, "STATIC_IMAGE", DOC_IMAGE},
    {KIND_TREE, "TREE_FILE", DOC_TEXT},
    {KIND_WAVEEDITOR, "WAVEEDITOR_FILE", DOC_WAVE},
};

// Clamps instead of truncating: 4294967297 becomes 2147483647, where a plain cast would usually
// keep the low 32 bits and give 1.
int Saturated(long long value)
{
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return int(value);
}

// Hexadecimal text is read as unsigned, so it needs an upper limit only: "0x10" gives 16, and
// "0xFFFFFFFF" gives 2147483647 rather than -1.
int IntegerOfText(const SString& text)
{
    if (text.IsHexNumber("0x", false)) {
        unsigned long long value = text.GetHexValue();
        return value > (unsigned long long)INT_MAX ? INT_MAX : int(value);
    }
    // strtoll stops at the first character that is not part of the number, so "12abc" gives 12 and
    // empty text gives 0. Text beyond the long long range comes back as its nearest limit, which
    // Saturated then brings down to the int limit.
    return Saturated(strtoll(text.GetBuffer() ? text.GetBuffer() : "", nullptr, 10));
}

}  // namespace

const char PDialogEditor::kModuleKindName[] = "Pok-Apps && Extensions";

PDialogEditor::PDialogEditor(IdeHost* host) : m_host(host), m_modules(nullptr), m_self(this)
{
    // A failed load is no error here; DrawModule asks HasImage before it uses the picture.
    if (m_placeholder.LoadResource("BINARY", kPlaceholderResource, GetModuleHandleA(nullptr)))
        m_placeholder.SetDrawMode(DRAW_FIT);
}

PDialogEditor::~PDialogEditor()
{
    // The designer must not paint with a module after it is let go.
    SetExternControls(nullptr, nullptr, nullptr, nullptr);
    // Gives back what ApplyPreferences acquired. The pointer is still null if that never happened.
    PModuleControls::Release(m_modules);
    m_modules = nullptr;
}

// May run repeatedly. Null preferences leave the grid and snap as they are, but the modules are
// still registered and the toolbox refreshed.
void PDialogEditor::ApplyPreferences(PPreference* preferences)
{
    if (preferences) {
        SetShowGrid(preferences->grid);
        SetSnap(preferences->snap);
    }
    // Acquired on the first call that has a host and then kept until the destructor, so later
    // calls reuse the same object.
    if (!m_modules && m_host)
        m_modules = PModuleControls::Acquire(m_host->GetModuleList());
    if (m_modules)
        SetExternControls(&m_modules->GetEntries(), &m_modules->GetDefinitions(), &DrawModuleControl, &m_self);
    RefreshToolbox();
    if (GetHandle())
        Redraw();
}

void PDialogEditor::DrawModuleControl(HDC dc, void* record, void* context, const char* properties)
{
    if (context && record)
        static_cast<PDialogEditor*>(context)->DrawModule(dc, static_cast<_SCtrl*>(record));
}

void PDialogEditor::DrawModule(HDC dc, _SCtrl* record)
{
    // The size in the record serves until the control has a window; after that the client area
    // counts, which leaves out the window's borders.
    RECT rect = {0, 0, record->Width, record->Height};
    if (record->Window && record->Window->GetHandle())
        record->Window->GetClientRect(&rect);
    SString name = record->GetProperty("EXTERN_NAME");
    SDll* library = m_modules ? m_modules->FindLibrary(name.GetBuffer()) : nullptr;
    // A null draw covers several cases at once: no module controls, no library under that name, or
    // a library without this export. Each ends at the placeholder, as does a draw function that
    // returns false.
    DrawModuleFn draw = library ? (DrawModuleFn)library->GetProc("Mivoka_Draw") : nullptr;
    if (draw && draw(dc, rect.left, rect.top, rect.right, rect.bottom))
        return;
    if (!m_placeholder.HasImage())
        return;
    Gdiplus::Graphics graphics(dc);
    m_placeholder.DrawAt(&graphics, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
}

void PDialogEditor::FillResourceList(SPropertyCtrl* grid, int group, const char* key, int kind)
{
    if (!grid)
        return;
    SStringArray choices;
    choices.Add("|\x97\x97");
    SStringArray files;
    PResourceCtrl* tree = m_host ? m_host->GetResourceCtrl() : nullptr;
    if (tree)
        tree->ListFiles(&files, kind);
    for (int i = 0; i < files.GetCount(); i++) {
        SPath path(files.Get(i).GetBuffer());
        // The text before the bar is the value and the text after it is what the list shows. A
        // file logo.png in a folder images gives "images\logo.png|images\logo.png".
        SString shown = path.GetLastSubFolder(true) + "\\" + path.GetFile();
        choices.Add(shown + "|" + shown);
    }
    grid->SetItemList(group, key, nullptr, &choices);
}

void PDialogEditor::OnFillProperties(SPropertyCtrl* sheet, _SCtrl* record)
{
    SDialogEditor::OnFillProperties(sheet, record);
    int group = sheet && record ? sheet->FindGroup("$RESOURCE") : -1;
    if (group < 0)
        return;
    // The loop does not stop at the first match, because a kind may own several rows: KIND_MEDIA
    // has seven, and each gets its own list.
    for (const ResourceRow& row : kResourceRows) {
        if (row.kind == record->Kind)
            FillResourceList(sheet, group, row.key, row.resourceKind);
    }
}

// Null or empty text clears the stored name, after which GetTypeDisplayName answers with the
// caption from the kind table again.
void PDialogEditor::SetTypeDisplayName(int kind, const char* text)
{
    if (kind < 0 || kind >= KIND_COUNT)
        return;
    m_displayNames[kind] = text ? text : "";
    SPanelCtrl* panel = GetToolbox();
    // Toolbox buttons of group 0 are looked up by control kind. Kind 0 can hold a name but has no
    // button looked up, which matches FillToolbox starting at 1.
    SPanelCtrl::_SButton* button = panel && kind > 0 ? panel->FindButton(0, kind) : nullptr;
    if (button) {
        button->name = m_displayNames[kind];
        if (panel->GetHandle())
            panel->Redraw();
    }
}

SString PDialogEditor::GetTypeDisplayName(int kind) const
{
    if (kind < 0 || kind >= KIND_COUNT)
        return SString();
    if (!m_displayNames[kind].IsEmpty())
        return m_displayNames[kind];
    return SString(kControlKindTable[kind].caption);
}

// The base class fills in its own names first, so the stored ones must be put over them after each
// fill.
void PDialogEditor::FillToolbox(SPanelCtrl* panel)
{
    SDialogEditor::FillToolbox(panel);
    for (int kind = 1; panel && kind < KIND_COUNT; kind++) {
        SPanelCtrl::_SButton* button = panel->FindButton(0, kind);
        if (button && !m_displayNames[kind].IsEmpty())
            button->name = m_displayNames[kind];
    }
}

LRESULT PDialogEditor::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // The base class handles creation first, so whatever it builds is there when the name is set.
    // Without a toolbox the name is still stored, and FillToolbox applies it later.
    LRESULT result = SDialogEditor::OnMessage(msg, wParam, lParam);
    if (msg == SWM_CREATED)
        SetTypeDisplayName(KIND_EXTERN, kModuleKindName);
    return result;
}

void PDialogEditor::OnSelectionChanged(_SCtrl* previous, _SCtrl* current)
{
    if (m_host) {
        if (current) {
            const ControlKindEntry* entry = FindControlKind(current->Kind);
            // A control named Save whose kind has the key KEY reads "Save (KEY)"; a kind missing
            // from the table leaves the brackets empty.
            SString text = current->Name + " (" + (entry ? entry->key : "") + ")";
            m_host->SetStatusText(text.GetBuffer());
        } else {
            m_host->SetStatusText("");
        }
        // With nothing selected, or no class for the control's kind, the class help stays on what
        // it showed before.
        PApp* app = current ? m_host->GetApp() : nullptr;
        PObjectDefinition* cls = app ? app->FindDefinitionByControlIndex(current->Kind) : nullptr;
        if (cls)
            m_host->ShowClassHelp(nullptr, cls, nullptr, false);
    }
    SDialogEditor::OnSelectionChanged(previous, current);
}

void PDialogEditor::OnControlDoubleClick(_SCtrl* record)
{
    if (m_host)
        m_host->ShowPropertiesTab();
}

// The grid and snap buttons are preferences: every other dialog editor
// follows them.
void PDialogEditor::OnToolboxClick(SPanelCtrl* panel, int group, int button, SPanelCtrl::_SButton* record)
{
    SDialogEditor::OnToolboxClick(panel, group, button, record);
    // Only group 3 matters here: button 0 is the grid and button 1 the snap. Other clicks are
    // finished once the base class has handled them.
    if (group != 3 || (button != 0 && button != 1) || !panel || !m_host)
        return;
    PPreference* preferences = m_host->GetPreferences();
    if (!preferences)
        return;
    // Takes the button's state after the base class has handled the click, rather than flipping
    // the stored preference, so the two cannot drift apart.
    bool checked = panel->IsButtonChecked(3, button);
    if (button == 0)
        preferences->grid = checked;
    else
        preferences->snap = checked;
    m_host->ApplyPreferencesToDocs(false);
}

int PDialogEditor::GetIdValue(const char* name)
{
    PSource* source = m_host && name ? m_host->GetSource() : nullptr;
    if (!source)
        return 0;
    // Names are compared case-sensitively and the first match wins when a name occurs twice. The
    // result 0 can mean an unknown name or an identifier whose value is 0.
    for (int i = 0; i < source->GetIdentifierCount(); i++) {
        if (strcmp(source->GetIdentifierName(i).GetBuffer(), name) == 0)
            return IntegerOfText(source->GetIdentifierValue(i));
    }
    return 0;
}
