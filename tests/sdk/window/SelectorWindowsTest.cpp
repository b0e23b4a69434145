/*
 * Drives the colour picker and the calendar through their real windows and messages, with no user
 * present. Some checks send a message straight to the window and read its state afterwards. The
 * checks on a modal result go through RunModalWith, which starts a timer and enters DoModal, so
 * that the timer's callback delivers the message from inside the loop. That message waits in one
 * global record, so only one such run can be pending at a time.
 */
#include <gtest/gtest.h>

#include "SWndColor.h"
#include "SWndDate.h"
#include "SdkFixture.h"

namespace {

// Sends one message to a window from inside its modal loop.
struct Delayed {
    HWND target;
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
};
Delayed g_delayed;

void CALLBACK SendDelayed(HWND, UINT, UINT_PTR id, DWORD)
{
    // SetTimer makes a repeating timer, so it is stopped before the send; otherwise a handler that
    // pumps messages could deliver the message twice.
    KillTimer(nullptr, id);
    SendMessageA(g_delayed.target, g_delayed.msg, g_delayed.wParam, g_delayed.lParam);
}

// The window must exist already, as its handle is stored before the loop starts. The timer has no
// window and fires through whichever loop dispatches this thread's messages.
int RunModalWith(SWnd& window, UINT msg, WPARAM wParam, LPARAM lParam)
{
    g_delayed = {window.GetHandle(), msg, wParam, lParam};
    SetTimer(nullptr, 0, 10, SendDelayed);
    return window.DoModal(0, 0, false, nullptr, true);
}

class SelectorWindowsTest : public SdkTest {};

TEST_F(SelectorWindowsTest, ColourPickerPicksBySystemIndex)
{
    SWndColor picker;
    ASSERT_TRUE(picker.CreatePicker(nullptr));
    SWnd* list = picker.GetList();
    ASSERT_EQ(list->SendMessage(CB_GETCOUNT), 30);
    char first[40] = {};
    list->SendMessage(CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(first));
    EXPECT_STREQ(first, "3DDKSHADOW");
    int menu = int(list->SendMessage(CB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>("MENU")));
    ASSERT_GE(menu, 0);
    // CB_SETCURSEL sends no CBN_SELCHANGE, so the notification has to follow by hand.
    list->SendMessage(CB_SETCURSEL, WPARAM(menu));
    picker.SendMessage(WM_COMMAND, MAKEWPARAM(SWndColor::ID_LIST, CBN_SELCHANGE),
                       reinterpret_cast<LPARAM>(list->GetHandle()));
    EXPECT_EQ(picker.GetPreview()->GetBackColor(), GetSysColor(COLOR_MENU));
    // OK returns the system colour index, not the list position: COLOR_MENU is 4.
    EXPECT_EQ(RunModalWith(picker, WM_COMMAND, MAKEWPARAM(SWndColor::ID_OK, BN_CLICKED), 0), 4);
    EXPECT_EQ(RunModalWith(picker, SWM_MODAL_ESCAPE, 0, 0), -1);
}

// Sends a view's mouse notification to the calendar.
void Mouse(SWndDate& calendar, SWnd* view, int code)
{
    MouseEventRecord record = {code, 3, 3, 0, 0};
    calendar.SendMessage(SCM_MEDIA, reinterpret_cast<WPARAM>(view), reinterpret_cast<LPARAM>(&record));
}

TEST_F(SelectorWindowsTest, CalendarShowsTheMonthAroundItsDays)
{
    STimer start;
    start.SetDateTime(10, 2, 2024, 13, 0, 0, 0);  // February of a leap year
    SWndDate calendar;
    ASSERT_TRUE(calendar.CreateCalendar(nullptr, &start));
    STimer first;
    first.SetDateTime(1, 2, 2024, 0, 0, 0, 0);
    // The weekday of the 1st is also the number of January cells before it. If w is 4, cells 0 to
    // 3 read 28 to 31.
    int w = first.GetWeekDay();
    for (int k = 0; k < w; ++k) {
        EXPECT_EQ(calendar.GetMarker(k), -1) << "cell " << k;
        EXPECT_EQ(calendar.GetNumber(k), 31 - w + 1 + k) << "last days of January";
    }
    EXPECT_EQ(calendar.GetNumber(w), 1);
    // Day d sits in cell w + d - 1, so the 29th is in w + 28 and 1 March follows.
    EXPECT_EQ(calendar.GetNumber(w + 28), 29);
    EXPECT_EQ(calendar.GetMarker(w + 29), 1);
    EXPECT_EQ(calendar.GetNumber(w + 29), 1);
    EXPECT_EQ(calendar.GetCell(calendar.FindDayCell(10))->GetBackColor(), GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(calendar.GetCell(w + 29)->GetBackColor(), GetSysColor(COLOR_WINDOW));

    // A grey day of the next month moves the calendar on with that day chosen.
    Mouse(calendar, calendar.GetCell(w + 30), 9);
    EXPECT_EQ(calendar.GetDate().GetMonth(), 3);
    EXPECT_EQ(calendar.GetDate().GetDay(), 2);
    EXPECT_EQ(calendar.GetDate().GetHour(), 0);
    Mouse(calendar, calendar.GetBackButton(), 9);
    EXPECT_EQ(calendar.GetDate().GetMonth(), 2);
    Mouse(calendar, calendar.GetForwardButton(), 9);
    Mouse(calendar, calendar.GetForwardButton(), 9);
    EXPECT_EQ(calendar.GetDate().GetMonth(), 4);
}

TEST_F(SelectorWindowsTest, CalendarEndsWithADoubleClickedDayOrEscape)
{
    STimer start;
    start.SetDateTime(15, 6, 2025, 0, 0, 0, 0);
    SWndDate calendar;
    ASSERT_TRUE(calendar.CreateCalendar(nullptr, &start));
    int cell = calendar.FindDayCell(20);
    ASSERT_GE(cell, 0);
    // The message carries only a pointer to this record, which stays alive because RunModalWith
    // returns after the loop has ended.
    MouseEventRecord record = {65, 3, 3, 0, 0};
    EXPECT_EQ(RunModalWith(calendar, SCM_MEDIA, reinterpret_cast<WPARAM>(calendar.GetCell(cell)),
                           reinterpret_cast<LPARAM>(&record)),
              1);
    EXPECT_EQ(calendar.GetDate().GetDay(), 20);
    EXPECT_EQ(RunModalWith(calendar, SWM_MODAL_ESCAPE, 0, 0), -1);
}

}  // namespace
