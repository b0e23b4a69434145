// The visual code document's property pane: the property grid in the IDE's
// property-pane host that shows and edits the selected model element. The
// document creates it (PVisual::CreatePanels) and owns it.
#pragma once

#include "PVisual.h"
#include "SPropertyCtrl.h"

class PVisual::_PPropertyCtrl : public SPropertyCtrl {
public:
    explicit _PPropertyCtrl(PVisual* owner) : m_owner(owner) {}
    PVisual* GetOwner() const { return m_owner; }

    // The user changed the row's value (item holds it): the model follows,
    // the row may show a rewritten text; false puts the old value back.
    bool OnPropertyChanged(int group, _SItem* item);
    bool OnEditingItem(int group, _SItem* item) override { return OnPropertyChanged(group, item); }

private:
    PVisual* m_owner;
};
