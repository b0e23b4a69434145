// PVisualModal: the modal windows of the visual code document that end on
// OK or Cancel. OK, its button or Enter in the modal loop, ends the window
// only when the window accepts what it shows; Cancel and the close box
// always end it.
#pragma once

#include "SWnd.h"

class PVisualModal : public SWnd
{
public:
    PVisualModal(int okId, int cancelId) : m_okId(okId), m_cancelId(cancelId) {}

    // Takes what the window shows; false keeps the window open.
    virtual bool AcceptModal() = 0;

    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

protected:
    // OK's ending, for other controls that accept (a double click).
    void AcceptAndEnd();

private:
    int m_okId;
    int m_cancelId;
};
