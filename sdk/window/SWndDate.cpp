/*
 * Runs a modal month calendar in which date holds the current choice. Build creates the views on
 * SWM_CREATED, and Refresh fills the grid for the month of date, recording in markers and numbers
 * what each cell stands for. Mouse events from the views arrive as SCM_MEDIA and pass through
 * OnViewMouse to SelectCell or MoveMonth, which change date. The run ends with 1 for an accepted
 * date and -1 for Escape.
 */
#include "SWndDate.h"

namespace {

// The weekday names as the date services give them, by weekday number.
SString WeekdayName(int weekday)
{
    // Seven consecutive days contain each weekday once, so probing 1 to 7 January 2001 finds the
    // name for a number without a table. A number that matches no day gives an empty string.
    STimer probe;
    for (int day = 1; day <= 7; ++day) {
        probe.SetDateTime(day, 1, 2001, 0, 0, 0, 0);
        if (probe.GetWeekDay() == weekday)
            return probe.GetWeekDayName();
    }
    return SString("");
}

}  // namespace

SWndDate::SWndDate() : markers{}, numbers{}, hasInitial(false) {}

SWndDate::~SWndDate()
{
    Destroy();
}

bool SWndDate::CreateCalendar(HWND owner, const STimer* initial)
{
    // The start date is stored before Create because Build reads it when SWM_CREATED arrives. A
    // null initial makes Build start from the current time.
    hasInitial = initial != nullptr;
    if (initial) {
        initialDate.CopyDate(*initial);
        initialDate.CopyTime(*initial);
    }
    RECT rect = {0, 0, 210, 161};
    if (!Create(WS_POPUP | WS_BORDER, "", WS_EX_TOOLWINDOW, &rect, owner, nullptr, 0, nullptr))
        return false;
    // Seven columns of 30 give 210; the title, header and separator rows take 41, and six rows of
    // 20 bring the height to 161.
    SetClientSize(210, 161);
    Center(true);
    return true;
}

void SWndDate::MakeView(SMediaCtrl* view, const RECT& rect, int id, int backColor, int textColor,
                        const char* text)
{
    view->CreateChildWithText(text, WS_CHILD | WS_VISIBLE, 0, &rect, m_hwnd, id);
    view->SetAlign(17);
    view->SetMargins(0, 0, 0, 0);
    Paint(view, backColor, textColor);
}

// Both colours are system-colour indexes, not RGB values.
void SWndDate::Paint(SMediaCtrl* view, int backColor, int textColor)
{
    view->SetBackColor(GetSysColor(backColor));
    view->SetTextColor(GetSysColor(textColor));
    view->Redraw();
}

void SWndDate::Build()
{
    if (hasInitial) {
        date.CopyDate(initialDate);
        date.CopyTime(initialDate);
    } else {
        date.SetNow(true);
    }
    SetBackColor(GetSysColor(COLOR_HIGHLIGHT));
    // The window has no caption, so it is dragged by its body; OnViewMouse passes presses on the
    // title and headers on for this.
    SetMoveWithMouse(true);
    MakeView(&title, {30, 0, 180, 20}, 0, COLOR_HIGHLIGHT, COLOR_HIGHLIGHTTEXT, "");
    MakeView(&back, {0, 0, 30, 20}, ID_BACK, COLOR_HIGHLIGHT, COLOR_HIGHLIGHTTEXT, "<<");
    MakeView(&forward, {180, 0, 210, 20}, ID_FORWARD, COLOR_HIGHLIGHT, COLOR_HIGHLIGHTTEXT, ">>");
    for (int k = 0; k < 7; ++k) {
        SString name = WeekdayName(k).Left(3);
        MakeView(&headers[k], {30 * k, 20, 30 * k + 30, 40}, 0, COLOR_BTNFACE, COLOR_BTNTEXT,
                 name.GetBuffer());
    }
    RECT line = {2, 40, 208, 41};
    separator.CreateChild(WS_CHILD | WS_VISIBLE, 0, &line, m_hwnd, 0);
    separator.SetBackColor(0);
    for (int k = 0; k < CELL_COUNT; ++k) {
        // Cells run row by row: k = 9 gives column 2, row 1, and a rectangle from 60, 61 to 90,
        // 81.
        int c = k % 7, r = k / 7;
        MakeView(&days[k], {30 * c, 41 + 20 * r, 30 * c + 30, 61 + 20 * r}, ID_DAY, COLOR_WINDOW,
                 COLOR_WINDOWTEXT, "");
    }
    Refresh();
}

void SWndDate::Refresh()
{
    int month = date.GetMonth(), year = date.GetYear();
    STimer first;
    first.SetDateTime(1, month, year, 0, 0, 0, 0);
    int w = (month >= 1 && month <= 12) ? first.GetWeekDay() : -1;
    int n = GetDaysInMonth(month, year);
    // Steps first back into the previous month to get that month's length; w has to be read before
    // this.
    first.Subtract(0, 1, 0, 0, 0, 0, 0);
    int p = GetDaysInMonth(first.GetMonth(), first.GetYear());
    title.SetText(date.Format("#$M, #Y").GetBuffer());
    int remembered = -1;
    for (int k = 0; k < CELL_COUNT; ++k) {
        // Day 1 lands in the column of its weekday w. With w = 3, n = 30 and p = 31, cells 0 to 2
        // show 29 to 31 of the previous month, cell 3 shows 1, cell 32 shows 30, and cell 33 shows
        // 1 of the next month.
        int i = k + 1 - w;
        int shown = i, marker = 0;
        if (i > n) {
            shown = i - n;
            marker = 1;
        } else if (i < 1) {
            shown = i + p;
            marker = -1;
        } else if (i == date.GetDay()) {
            remembered = k;
        }
        markers[k] = marker;
        SString text;
        text.Format("%d", shown);
        days[k].SetText(text.GetBuffer());
        numbers[k] = shown;
        // Only the neighbouring months' days are greyed here; the shown month's cells get their
        // colours from SelectCell below.
        if (marker != 0)
            Paint(&days[k], COLOR_WINDOW, COLOR_GRAYTEXT);
    }
    if (remembered >= 0)
        SelectCell(remembered);
}

int SWndDate::FindDayCell(int day) const
{
    for (int k = 0; k < CELL_COUNT; ++k) {
        // The same number can appear twice in the grid, so the marker must confirm that the cell
        // belongs to the shown month.
        if (markers[k] == 0 && numbers[k] == day)
            return k;
    }
    return -1;
}

void SWndDate::SelectCell(int index)
{
    if (index < 0 || index >= CELL_COUNT)
        return;
    int day = numbers[index];
    if (markers[index] != 0) {
        // A neighbouring month's cell first moves date by its marker, then sets the clicked day.
        // Refresh rebuilds the grid and calls SelectCell again for the cell now holding that day;
        // its marker is 0, so the recursion ends there.
        MoveMonth(markers[index]);
        if (STimer::IsValidDate(date.GetMonth(), date.GetYear(), day))
            date.SetDateTime(day, date.GetMonth(), date.GetYear(), 0, 0, 0, 0);
        Refresh();
        return;
    }
    // Repainting all cells of the shown month removes the old highlight without having to remember
    // where it was.
    for (int k = 0; k < CELL_COUNT; ++k) {
        if (markers[k] != 0)
            continue;
        bool chosen = k == index;
        Paint(&days[k], chosen ? COLOR_HIGHLIGHT : COLOR_WINDOW, chosen ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
    }
    if (STimer::IsValidDate(date.GetMonth(), date.GetYear(), day))
        date.SetDateTime(day, date.GetMonth(), date.GetYear(), 0, 0, 0, 0);
}

void SWndDate::MoveMonth(int months)
{
    if (months > 0)
        date.Add(0, months, 0, 0, 0, 0, 0);
    else
        date.Subtract(0, -months, 0, 0, 0, 0, 0);
}

int SWndDate::CellIndexOf(SWnd* view) const
{
    for (int k = 0; k < CELL_COUNT; ++k) {
        if (view == &days[k])
            return k;
    }
    return -1;
}

void SWndDate::OnViewMouse(SWnd* view, const MouseEventRecord* record)
{
    int cell = CellIndexOf(view);
    if (cell >= 0) {
        if (record->code == 9)
            SelectCell(cell);
        else if (record->code == 65 && markers[cell] == 0) {
            SelectCell(cell);
            EndModal(1);
        }
        return;
    }
    if (view == &back || view == &forward) {
        if (record->code == 9) {
            MoveMonth(view == &back ? -1 : 1);
            Refresh();
        }
        return;
    }
    // Title and headers move the window like its own client area.
    if (record->code != 9 && record->code != 17)
        return;
    POINT point = {record->screenX, record->screenY};
    ScreenToClient(&point);
    SendMessage(record->code == 9 ? WM_LBUTTONDOWN : WM_LBUTTONUP, record->code == 9 ? MK_LBUTTON : 0,
                MAKELPARAM(point.x, point.y));
}

LRESULT SWndDate::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case SWM_CREATED:
        Build();
        break;
    case SWM_MODAL_ENTER:
        EndModal(1);
        break;
    case SWM_MODAL_ESCAPE:
        EndModal(-1);
        break;
    case SCM_MEDIA:
        if (wParam && lParam)
            OnViewMouse(reinterpret_cast<SWnd*>(wParam), reinterpret_cast<const MouseEventRecord*>(lParam));
        break;
    default:
        break;
    }
    return SWnd::OnMessage(msg, wParam, lParam);
}
