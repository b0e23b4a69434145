// The document's window on the screen for real input: a visible popup
// parent with the document's window over its client, in front and focused.
#pragma once

#include <windows.h>

#include "PVisual.h"
#include "PVisualRou.h"
#include "PVisualView.h"
#include "RealInput.h"
#include "SCanvas.h"
#include "SWnd.h"

namespace visualtest {

class CodeWindow
{
public:
    explicit CodeWindow(PVisual& visual) : m_visual(visual) {}
    ~CodeWindow()
    {
        m_visual.Destroy();
        m_parent.Destroy();
    }
    CodeWindow(const CodeWindow&) = delete;
    CodeWindow& operator=(const CodeWindow&) = delete;

    bool Open()
    {
        RECT box = {20, 20, 620, 420};
        if (!m_parent.Create(WS_POPUP | WS_VISIBLE, "code", 0, &box, nullptr, nullptr, 0, nullptr))
            return false;
        RECT client = {0, 0, 600, 400};
        if (!m_visual.CreateChild(WS_CHILD | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL, 0, &client,
                                  m_parent.GetHandle(), 1))
            return false;
        hwnd = m_visual.GetHandle();
        cw = m_visual.GetView()->GetCellWidth();
        lh = m_visual.GetView()->GetLineHeight();
        Front();
        return true;
    }

    void Front()
    {
        SetForegroundWindow(m_parent.GetHandle());
        SetFocus(hwnd);
        realinput::Pump(50);
    }

    // A screen point on display line n of routine (scrolled to its top).
    POINT LineAt(PVisualRou* routine, int n, int column = 3) const
    {
        POINT at = {21 + cw / 2 + column * cw, routine->GetHeaderHeight(lh) + n * lh + lh / 2};
        ClientToScreen(hwnd, &at);
        return at;
    }

    // The pixels of colour on display line n of routine in a copy of the window.
    int CountOnLine(const SCanvasBitmap& picture, PVisualRou* routine, int n, COLORREF colour) const
    {
        const int top = routine->GetHeaderHeight(lh) + n * lh;
        int found = 0;
        for (int y = top; y < top + lh; ++y)
            for (int x = 21 + cw / 2; x < 300; ++x)
                found += picture.GetPixel(x, y) == colour;
        return found;
    }

    HWND hwnd = nullptr;
    int cw = 0;
    int lh = 0;

private:
    PVisual& m_visual;
    SWnd m_parent;
};

}  // namespace visualtest
