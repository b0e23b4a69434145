/*
 * Shows a modal list of classes, grouped by category buttons, and returns the chosen class with a
 * name typed by the user. Run creates the window, whose creation message builds the controls and
 * fills the list; a category click fills it again. Accepting stores the class and the name in the
 * window, and Run reads them after the modal loop has ended. Offers decides which classes appear,
 * depending on whether a reference or a real object is wanted.
 */
#include "PVisualObjects.h"

#include "PApp.h"
#include "PObjectDefinition.h"
#include "PVisual.h"
#include "SdkMessages.h"

namespace {

const char* const kCategoryNames[PVisualObjects::kCategoryCount] = {
    "System", "General", "Data",   "Array",  "Math",   "File", "Multimedia",
    "Network", "3D",     "Control", "Editor", "Plugin", "User"};

const ClassTypeCode kDialogType = 0x02444C47;  // DLG
const int kUserCategory = 13;
const int kListBottom = 410;

}  // namespace

PVisualObjects::PVisualObjects(PVisual* document, bool referenceMode, PObjectDefinition* excluded,
                               int startCategory, HIMAGELIST images)
    : PVisualModal(kOkId, kCancelId), m_document(document), m_images(images), m_referenceMode(referenceMode),
      m_excluded(excluded), m_startCategory(startCategory), m_chosen(nullptr)
{
}

PVisualObjects::~PVisualObjects()
{
    Destroy();
}

// The category goes both ways: it selects the first button, 1 when null, and receives the last one
// used even if the user cancels. The class and the name are written only on success.
bool PVisualObjects::Run(PVisual* document, bool referenceMode, PObjectDefinition* excluded,
                         HIMAGELIST images, HWND owner, int* category, PObjectDefinition** cls,
                         SString* name)
{
    PVisualObjects window(document, referenceMode, excluded, category ? *category : 1, images);
    if (!window.CreateFrameWindow("Object List", nullptr, owner, 0, false))
        return false;
    const bool accepted = window.DoModal(0, 0, false, nullptr, true) == 0;
    if (category)
        *category = window.GetCategory();
    if (!accepted || !window.GetClass())
        return false;
    if (cls)
        *cls = window.GetClass();
    if (name)
        *name = window.GetName();
    return true;
}

int PVisualObjects::GetCategory() const
{
    // Falls back to category 1 while the bar has no window or no button is checked, as after a
    // start category outside the range.
    for (int c = 1; m_bar.GetHandle() && c <= kCategoryCount; ++c) {
        if (m_bar.IsButtonChecked(kBarId + c))
            return c;
    }
    return 1;
}

bool PVisualObjects::Offers(const PObjectDefinition* cls) const
{
    if (!cls || cls->GetName().IsEmpty() || cls->IsGlobal() || cls->IsVoid())
        return false;
    // A reference needs no instance, so classes that cannot be created and the user's own are
    // offered too.
    if (m_referenceMode)
        return !cls->IsBasicValue();
    // Objects of the model's own classes are made at run time and held by
    // connections; a class never holds an object of itself.
    return cls != m_excluded && cls->IsCreatable() && cls->GetCategory() != kUserCategory &&
           cls->GetTypeCode() != kDialogType;
}

void PVisualObjects::Fill()
{
    m_list.DeleteAllItems();
    PApp* app = m_document->EnsureApp();
    const int category = GetCategory();
    // Shows only the checked category. Outside reference mode category 13, "User", therefore stays
    // empty, because Offers rejects it.
    for (int i = 0; i < app->GetDefinitionCount(); ++i) {
        PObjectDefinition* cls = app->GetDefinition(i);
        if (!cls || cls->GetCategory() != category || !Offers(cls))
            continue;
        const int row = m_list.InsertItem(m_list.GetItemCount(), -1, TextOf(cls->GetName()));
        m_list.SetItemText(row, 1, TextOf(cls->GetBaseName()));
        m_list.SetItemText(row, 2, cls->IsCreatable() ? "Yes" : "No");
    }
    m_list.SortItems(0, true, false, false);
}

bool PVisualObjects::Accept()
{
    // Cleared first, so a refused attempt leaves no earlier choice behind.
    m_chosen = nullptr;
    const int row = m_list.GetFocusedSelection();
    if (row < 0)
        return false;
    PApp* app = m_document->EnsureApp();
    // The list is sorted, so a row number says nothing about the definition's index; the class is
    // found again by the name in column 0.
    PObjectDefinition* cls = app->FindDefinitionByName(TextOf(m_list.GetItemText(row, 0)));
    if (!cls)
        return false;
    m_chosenName = m_name.GetText();
    m_chosen = cls;
    return true;
}

// Order matters: the bar's measured size sets the window width and the top of the list, and Fill
// needs both the checked button and the columns.
void PVisualObjects::Build()
{
    RECT bar = {0, 0, 100, 40};
    m_bar.Create(WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT | CCS_NORESIZE, WS_EX_STATICEDGE, &bar,
                 GetHandle(), kBarId);
    if (m_images)
        m_bar.SetImageList(m_images);
    for (int c = 1; c <= kCategoryCount; ++c) {
        const BYTE state = BYTE(TBSTATE_ENABLED | (c == m_startCategory ? TBSTATE_CHECKED : 0));
        m_bar.AddButton(c, kBarId + c, kCategoryNames[c - 1], BTNS_CHECKGROUP, state, 0);
    }
    // The buttons side by side, one button high.
    const SIZE size = m_bar.GetMaxSize();
    const int barWidth = size.cx > 0 ? int(size.cx) : 600;
    const int height = size.cy > 0 ? int(size.cy) : 40;
    m_bar.Move(0, 0, barWidth, height);
    SetText("Object List");
    SetClientSize(barWidth, 450);
    Center(true);

    RECT list = {0, height, barWidth, kListBottom};
    m_list.Create("", WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL |
                          LVS_SHOWSELALWAYS | LVS_SORTASCENDING,
                  WS_EX_CLIENTEDGE, &list, GetHandle(), kListId);
    m_list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    RECT inside = {};
    m_list.GetClientRect(&inside);
    // Leaves 50 pixels free and splits the rest in three: an inner width of 590 gives columns of
    // 180.
    const int column = (inside.right - inside.left - 50) / 3;
    m_list.InsertColumn(0, "Name", column);
    m_list.InsertColumn(1, "Derived from", column);
    m_list.InsertColumn(2, "Instantiatable", column, LVCFMT_CENTER);
    Fill();

    RECT label = {5, 415, 50, 435};
    m_nameLabel.Create("Name", WS_CHILD | WS_VISIBLE, 0, &label, GetHandle(), 1003);
    RECT name = {50, 415, 250, 435};
    m_name.Create("", WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, &name,
                  GetHandle(), kNameId);
    // Both buttons are placed from the right edge: at a width of 600, Cancel spans 500 to 590 and
    // OK 405 to 495.
    RECT cancel = {barWidth - 100, 415, barWidth - 10, 440};
    m_cancel.Create("Cancel", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, &cancel, GetHandle(), kCancelId);
    RECT ok = {barWidth - 195, 415, barWidth - 105, 440};
    m_ok.Create("OK", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, &ok, GetHandle(), kOkId);
}

LRESULT PVisualObjects::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case SWM_CREATED:
        m_chosen = nullptr;
        Build();
        break;
    // Ends the window as OK does, so with no row selected it stays open.
    case SCM_EXLIST + 3:
        AcceptAndEnd();
        return 0;
    case SCM_TOOLBAR:
        Fill();
        break;
    default:
        break;
    }
    return PVisualModal::OnMessage(msg, wParam, lParam);
}
