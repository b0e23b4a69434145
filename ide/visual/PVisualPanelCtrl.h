// The visual code document's command panel: the tool palette in the IDE's
// panel host whose buttons export, purge and create model elements. The
// document creates it (PVisual::CreatePanels), fills its groups and owns it.
#pragma once

#include "PVisual.h"
#include "SPanelCtrl.h"

class PVisual::_PPanelCtrl : public SPanelCtrl {
public:
    explicit _PPanelCtrl(PVisual* owner) : m_owner(owner) {}
    PVisual* GetOwner() const { return m_owner; }

    void OnButtonClick(int groupId, int buttonId, _SButton* button) override;

private:
    PVisual* m_owner;
};
