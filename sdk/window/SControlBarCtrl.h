// SControlBarCtrl: the common-controls rebar that holds tool bars and other
// windows in bands at the top of its parent. Commands of the tool bars in
// its bands are passed on to its own parent unchanged.
#pragma once

#include "SWnd.h"

class SControlBarCtrl : public SWnd {
public:
    SControlBarCtrl();
    ~SControlBarCtrl() override;

    bool Create(const char* text, DWORD style, DWORD exStyle, const RECT* rect, HWND parent, int id);
    // A negative width keeps the band's own width.
    bool InsertBand(int index, UINT style, const char* text, SWnd* child, int minChildWidth, int childHeight,
                    int width, bool lineBreak);
    int GetBandCount() const;
    // The child size of a band: its minimum width and one height as the
    // minimum, current and maximum, in steps of one pixel.
    bool SetBandChildSize(int index, int minChildWidth, int childHeight);
    // Removes the band that holds the window; the window itself stays.
    // False when no band holds it.
    bool DeleteBand(const SWnd* child);

    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    void DeleteAllBands();
};
