// The property rows of the selected element.
#include "PVisual.h"

#include "PVisualPropertyCtrl.h"

void PVisual::FillPropertyRows()
{
    if (m_propertyCtrl)
        m_propertyCtrl->RemoveAll();
}
