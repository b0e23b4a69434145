/*
 * Hands a click's group and button ids to the document, then to the base class.
 */
#include "PVisualPanelCtrl.h"

void PVisual::_PPanelCtrl::OnButtonClick(int groupId, int buttonId, _SButton* button)
{
    m_owner->RunPanelCommand(groupId, buttonId);
    SPanelCtrl::OnButtonClick(groupId, buttonId, button);
}
