// The calendar window: a month of days in SMediaCtrl cells for picking a
// day, run modally; it ends with 1 when a day was chosen (the date is then
// GetDate()) and -1 on Escape.
#pragma once

#include "SMediaCtrl.h"
#include "STimer.h"
#include "SWnd.h"

class SWndDate : public SWnd {
public:
    enum { CELL_COUNT = 42, ID_DAY = 1200, ID_BACK = 1201, ID_FORWARD = 1202 };

    SWndDate();
    ~SWndDate() override;

    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

    // The window, its client area 210 x 161, centred on the owner; the
    // initial date or none (today).
    bool CreateCalendar(HWND owner, const STimer* initial);
    const STimer& GetDate() const { return date; }
    void Refresh();
    void SelectCell(int index);
    // The cell showing day n of the shown month; -1 when none does.
    int FindDayCell(int day) const;
    int GetMarker(int index) const { return markers[index]; }
    int GetNumber(int index) const { return numbers[index]; }
    SMediaCtrl* GetCell(int index) { return &days[index]; }
    SMediaCtrl* GetBackButton() { return &back; }
    SMediaCtrl* GetForwardButton() { return &forward; }
    SMediaCtrl* GetTitle() { return &title; }

private:
    void Build();
    void MakeView(SMediaCtrl* view, const RECT& rect, int id, int backColor, int textColor, const char* text);
    void Paint(SMediaCtrl* view, int backColor, int textColor);
    void OnViewMouse(SWnd* view, const MouseEventRecord* record);
    int CellIndexOf(SWnd* view) const;
    void MoveMonth(int months);

    STimer date;
    SMediaCtrl title;
    SMediaCtrl back;
    SMediaCtrl forward;
    SMediaCtrl headers[7];
    SMediaCtrl days[CELL_COUNT];
    int markers[CELL_COUNT];
    int numbers[CELL_COUNT];
    SWnd separator;
    STimer initialDate;
    bool hasInitial;
};
