/*
 * Carries an accepted grid edit into the model: the owning document applies it to the selected
 * element, then the edited row and the rows it affects take the resulting texts before the tree is
 * refreshed.
 */
#include "PVisualPropertyCtrl.h"

#include "VisualProperties.h"

bool PVisual::_PPropertyCtrl::OnPropertyChanged(int group, _SItem* item)
{
    if (!item)
        return false;
    const VisualElement element = m_owner->GetSelectedElement();
    VisualPropertyEdit edit;
    if (!m_owner->ApplyPropertyChange(element, item->name.GetBuffer(), item->text.GetBuffer(), &edit))
        return false;
    item->text = edit.shown;
    for (int i = 0; i < edit.otherKeys.GetCount(); ++i) {
        _SItem* other = FindItem(group, edit.otherKeys.Get(i).GetBuffer());
        if (other)
            other->text = edit.otherValues.Get(i);
    }
    m_owner->OnPropertiesApplied();
    Redraw();
    return true;
}
