/*
 * Runs a common-controls rebar whose bands hold windows made elsewhere. Bands are added by index
 * and found again by the handle of the window they hold. They are deleted both in the destructor
 * and on WM_DESTROY, so the bar has let go of its children before its own window is gone.
 */
#include "SControlBarCtrl.h"

#include <commctrl.h>
#include <cstring>

#include "ControlSupport.h"

SControlBarCtrl::SControlBarCtrl()
{
    m_controlType = SCT_CONTROLBAR;
}

SControlBarCtrl::~SControlBarCtrl()
{
    DeleteAllBands();
    Destroy();
}

bool SControlBarCtrl::Create(const char* text, DWORD style, DWORD exStyle, const RECT* rect, HWND parent, int id)
{
    return CreateControl(this, REBARCLASSNAMEA, "", style | CCS_NODIVIDER, exStyle, nullptr, parent, id);
}

int SControlBarCtrl::GetBandCount() const
{
    return static_cast<int>(SendMessage(RB_GETBANDCOUNT, 0, 0));
}

bool SControlBarCtrl::SetBandChildSize(int index, int minChildWidth, int childHeight)
{
    REBARBANDINFOA band = {};
    band.cbSize = sizeof(band);
    // With only this mask bit set, the band keeps its text, style and child window.
    band.fMask = RBBIM_CHILDSIZE;
    band.cxMinChild = minChildWidth;
    band.cyMinChild = childHeight;
    band.cyChild = childHeight;
    band.cyMaxChild = childHeight;
    band.cyIntegral = 1;
    return m_hwnd && SendMessage(RB_SETBANDINFOA, index, reinterpret_cast<LPARAM>(&band)) != 0;
}

void SControlBarCtrl::DeleteAllBands()
{
    // Band 0 is deleted each time because the later bands move down by one. The break prevents an
    // endless loop when the control refuses a deletion.
    while (GetBandCount() > 0) {
        if (!SendMessage(RB_DELETEBAND, 0, 0))
            break;
    }
}

bool SControlBarCtrl::DeleteBand(const SWnd* child)
{
    HWND window = child ? child->GetHandle() : nullptr;
    if (!m_hwnd || !window)
        return false;
    // Deleting shifts the indices of the later bands, which does no harm here because the search
    // ends with the first match.
    for (int i = 0; i < GetBandCount(); ++i) {
        REBARBANDINFOA band = {};
        band.cbSize = sizeof(band);
        band.fMask = RBBIM_CHILD;
        if (SendMessage(RB_GETBANDINFOA, i, reinterpret_cast<LPARAM>(&band)) && band.hwndChild == window)
            return SendMessage(RB_DELETEBAND, i, 0) != 0;
    }
    return false;
}

bool SControlBarCtrl::InsertBand(int index, UINT style, const char* text, SWnd* child, int minChildWidth,
                                 int childHeight, int width, bool lineBreak)
{
    REBARBANDINFOA band = {};
    band.cbSize = sizeof(band);
    // The rebar reads only the fields named in the mask, so text and width add their bits below
    // when they are given.
    band.fMask = RBBIM_STYLE | RBBIM_CHILD | RBBIM_CHILDSIZE;
    band.fStyle = style | RBBS_CHILDEDGE | (lineBreak ? RBBS_BREAK : 0);
    band.hwndChild = child ? child->GetHandle() : nullptr;
    band.cxMinChild = minChildWidth;
    band.cyMinChild = childHeight;
    // The rebar uses cyChild, cyMaxChild and cyIntegral only for bands with RBBS_VARIABLEHEIGHT;
    // for other bands cyMinChild sets the height.
    band.cyChild = childHeight;
    band.cyMaxChild = childHeight;
    band.cyIntegral = 1;
    if (text && *text) {
        band.fMask |= RBBIM_TEXT;
        band.lpText = const_cast<char*>(text);
        band.cch = static_cast<UINT>(strlen(text));
    }
    if (width >= 0) {
        band.fMask |= RBBIM_SIZE | RBBIM_IDEALSIZE;
        band.cx = width;
        band.cxIdeal = width;
    }
    // An index of -1 puts the band at the end.
    return SendMessage(RB_INSERTBANDA, index, reinterpret_cast<LPARAM>(&band)) != 0;
}

LRESULT SControlBarCtrl::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case SWM_CREATED: {
        // RBS_VARHEIGHT lets each row be as high as its own bands need instead of as high as the
        // tallest band.
        SetStyle(GetStyle() | RBS_VARHEIGHT | RBS_AUTOSIZE);
        REBARINFO info = {};
        info.cbSize = sizeof(info);
        SendMessage(RB_SETBARINFO, 0, reinterpret_cast<LPARAM>(&info));
        break;
    }
    case SWM_PARENT_RESIZED:
        // This also brings back a band that was hidden by other means.
        for (int i = 0; i < GetBandCount(); i++)
            SendMessage(RB_SHOWBAND, i, TRUE);
        break;
    case SCM_TOOLBAR:
        // Returns at once, so the base class does not handle the command as well.
        return SendToParent(msg, wParam, lParam);
    case WM_DESTROY:
        DeleteAllBands();
        break;
    default:
        break;
    }
    return SWnd::OnMessage(msg, wParam, lParam);
}
