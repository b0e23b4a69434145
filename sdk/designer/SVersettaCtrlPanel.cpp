// SVersettaCtrl: the side panel with the Find, Replace, Go To and Print
// buttons, which callers extend with their own groups.
#include "SVersettaCtrl.h"

// The panel reports its clicks to the control it belongs to.
class SVersettaCtrl::_SPanelCtrl : public SPanelCtrl {
public:
    explicit _SPanelCtrl(SVersettaCtrl* control) : m_control(control) {}

    void OnButtonClick(int groupId, int buttonId, _SButton*) override
    {
        m_control->PanelButton(this, groupId, buttonId);
    }

private:
    SVersettaCtrl* m_control;
};

namespace {

const int kGeneralGroup = 0;
const int kPanelImageSize = 16;

}  // namespace

SPanelCtrl* SVersettaCtrl::GetPanel() const
{
    return m_panel;
}

void SVersettaCtrl::DeletePanel()
{
    _SPanelCtrl* panel = m_panel;
    m_panel = nullptr;
    delete panel;
}

void SVersettaCtrl::CreatePanel(HWND parentWindow)
{
    SetDefaultLabels();
    DeletePanel();
    m_panelParent = parentWindow;
    if (!parentWindow || !IsWindow(parentWindow))
        return;
    RECT client;
    ::GetClientRect(parentWindow, &client);
    _SPanelCtrl* panel = new _SPanelCtrl(this);
    if (!panel->Create("", WS_CHILD, 0, &client, parentWindow, 0)) {
        delete panel;
        return;
    }
    m_panel = panel;
    panel->SetAnchor(0x44);
    FillPanel(panel);
    if (m_panelImages.GetHandle())
        panel->SetGroupImageList(kGeneralGroup, m_panelImages.GetHandle());
    OnPanelFilled(panel);
    // The filled hook may have made the panel again.
    if (m_panel == panel)
        panel->ShowWindow(SW_SHOWNA);
}

void SVersettaCtrl::FillPanel(SPanelCtrl* panel)
{
    if (!panel)
        return;
    panel->AddGroup(kGeneralGroup, GetLabel("#GENERAL").GetBuffer());
    static const char* const kKeys[] = {"#FIND", "#REPLACE", "#GOTO", "#PRINT"};
    for (int i = 0; i < 4; i++)
        panel->AddButton(kGeneralGroup, i, GetLabel(kKeys[i]).GetBuffer());
}

bool SVersettaCtrl::LoadPanelImages(SFile* stream)
{
    if (!m_panel || !stream)
        return false;
    // The panel keeps showing the old list until the new one is complete.
    SImageList strip;
    if (!strip.LoadStrip(stream, kPanelImageSize, kPanelImageSize))
        return false;
    m_panelImages.Swap(strip);
    m_panel->SetGroupImageList(kGeneralGroup, m_panelImages.GetHandle());
    if (m_panel->GetHandle())
        m_panel->Redraw();
    return true;
}

bool SVersettaCtrl::RefreshPanel()
{
    if (!m_panel || !m_panel->GetHandle())
        return false;
    OnPanelFilled(m_panel);
    return true;
}

void SVersettaCtrl::PanelButton(_SPanelCtrl* panel, int group, int button)
{
    if (group == kGeneralGroup) {
        switch (button) {
        case 0: OnFind(); break;
        case 1: OnReplace(); break;
        case 2: OnGoTo(); break;
        case 3: OnPrintKey(); break;
        default: break;
        }
    }
    // The action may have run a modal loop in which the panel was made
    // again or its button went away.
    if (m_panel != panel)
        return;
    SPanelCtrl::_SButton* record = panel->FindButton(group, button);
    if (record)
        OnPanelButton(panel, group, button, record);
}
