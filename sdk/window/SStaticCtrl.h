// SStaticCtrl: an owner-drawn "STATIC" whose background the SDK paints
// (colour and picture of SWnd) and around which it draws an edge.
#pragma once

#include "SWnd.h"

class SStaticCtrl : public SWnd {
public:
    SStaticCtrl();
    ~SStaticCtrl() override;

    bool Create(const char* text, DWORD style, DWORD exStyle, const RECT* rect, HWND parent, int id);
    // A DrawEdge edge kind (1, 2, 4, 5, 6, 8, 9, 10); anything else is no edge.
    void SetEdge(int kind);
    int GetEdge() const { return m_edge; }
    // DrawEdge border flags (BF_*).
    void SetEdgeFlags(int flags) { m_edgeFlags = flags; }
    int GetEdgeFlags() const { return m_edgeFlags; }

    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    void DrawEdgeInto(HDC dc);

    int m_edge;
    int m_edgeFlags;
};
