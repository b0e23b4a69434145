// The document's two panes in the IDE's hosts: the property pane and the
// command panel, created afresh by every CreatePanels.
#include "PVisual.h"
#include "PVisualDesigner.h"

#include "PVisualPanelCtrl.h"
#include "PVisualPropertyCtrl.h"

namespace {

const int kAnchorAll = 68;
const int kNameColumnWidth = 100;
// The panel's default text colour for a button.
const COLORREF kPanelTextColor = 0xFF000000;

// A row of the button table. Its group must be an id from kPanelGroups, and a separator row
// carries a null text that is never read.
struct PanelButton
{
    int group;
    int id;  // 0: a separator
    const char* text;
};

const struct
{
    int id;
    const char* title;
} kPanelGroups[] = {{10, "General"}, {20, "Classes"}, {30, "Member Items"}, {40, "Local Items"}};

// Rows are added in this order, so a separator lands between the buttons around it. Group and id
// together go to RunPanelCommand on a click.
const PanelButton kPanelButtons[] = {
    {10, 11, "Export HTML references"},
    {10, 12, "Export HTML code"},
    {10, 0, nullptr},
    {10, 13, "Purge the local objects"},
    {20, 21, "Create class"},
    {30, 31, "Create object"},
    {30, 32, "Create connection"},
    {30, 33, "Create constant"},
    {30, 34, "Create function"},
    {30, 35, "Create event"},
    {40, 41, "Create local object"},
    {40, 42, "Create local connection"},
};

// The rectangle stays empty when the handle belongs to no SWnd.
RECT HostClientRect(HWND host)
{
    RECT client = {};
    SWnd* window = SWnd::FromHandle(host);
    if (window)
        window->GetClientRect(&client);
    return client;
}

}  // namespace

// The pointers are cleared so that a second call, or one before any pane exists, deletes nothing.
void PVisual::DeletePanels()
{
    delete m_propertyCtrl;
    m_propertyCtrl = nullptr;
    delete m_panelCtrl;
    m_panelCtrl = nullptr;
}

bool PVisual::CreatePanels(HWND propertyHost, HWND panelHost)
{
    // The old panes go even when a host is null, so calling with two null hosts just closes them.
    DeletePanels();
    m_propertyHost = propertyHost;
    m_panelHost = panelHost;
    if (propertyHost) {
        RECT client = HostClientRect(propertyHost);
        m_propertyCtrl = new _PPropertyCtrl(this);
        // A pane whose window cannot be created is dropped and its pointer left null; the other
        // pane is still tried and the result stays true.
        if (!m_propertyCtrl->Create("", WS_CHILD, 0, &client, propertyHost, 0)) {
            delete m_propertyCtrl;
            m_propertyCtrl = nullptr;
        } else {
            m_propertyCtrl->SetAnchor(kAnchorAll);
            m_propertyCtrl->SetCellWidth(kNameColumnWidth);
            m_propertyCtrl->ShowWindow(SW_SHOWNA);
        }
    }
    if (panelHost) {
        RECT client = HostClientRect(panelHost);
        m_panelCtrl = new _PPanelCtrl(this);
        if (!m_panelCtrl->Create("", WS_CHILD, 0, &client, panelHost, 0)) {
            delete m_panelCtrl;
            m_panelCtrl = nullptr;
        } else {
            m_panelCtrl->SetAnchor(kAnchorAll);
            // The groups and buttons are in place before the panel is shown. FillPanel uses
            // m_panelCtrl unchecked, so it may run only after a successful Create.
            FillPanel();
            m_panelCtrl->ShowWindow(SW_SHOWNA);
        }
    }
    // The designer gets the hosts here only if the document already has its window.
    if (m_designer && GetHandle())
        m_designer->SetPaneHosts(m_propertyHost, m_panelHost);
    return true;
}

void PVisual::FillPanel()
{
    // Groups come first because the buttons and separators below refer to them by id.
    for (const auto& group : kPanelGroups)
        m_panelCtrl->AddGroup(group.id, group.title);
    for (const PanelButton& button : kPanelButtons) {
        if (button.id == 0)
            m_panelCtrl->AddSeparator(button.group);
        else
            m_panelCtrl->AddButton(button.group, button.id, button.text, kPanelTextColor);
    }
}
