// Every standard control kind of the SDK on one window, saved as a picture
// (control-gallery.png in the test's scratch folder of the build tree).
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <cstdlib>
#include <set>
#include <string>

#include "ControlFixture.h"
#include "SButtonCtrl.h"
#include "SComboCtrl.h"
#include "SControlBarCtrl.h"
#include "SEditCtrl.h"
#include "SExListCtrl.h"
#include "SExternCtrl.h"
#include "SFileMem.h"
#include "SImage.h"
#include "SLabelCtrl.h"
#include "SListCtrl.h"
#include "SProgressCtrl.h"
#include "SRichEditCtrl.h"
#include "SScrollCtrl.h"
#include "SSliderCtrl.h"
#include "SStaticCtrl.h"
#include "SStatusBarCtrl.h"
#include "STabCtrl.h"

namespace {

class ControlGalleryTest : public SdkTest {
protected:
    static RECT Box(int x, int y, int width, int height) { return {x, y, x + width, y + height}; }
};

// Builds the window in one pass: each control is created on the host, given some content and
// placed below the bar. The window is then shown, copied from the screen, checked for size and
// colours, and saved. It is declared before the controls, so it is destroyed after them.
TEST_F(ControlGalleryTest, EveryControlKindOnOneWindowSavedAsPicture)
{
    RecordingWnd window;
    ASSERT_TRUE(window.CreatePopup(20, 20, 660, 470, nullptr, WS_POPUP | WS_CAPTION | WS_SYSMENU));
    window.SetText("Controls");
    HWND host = window.GetHandle();

    SControlBarCtrl bar;
    SButtonCtrl barButton;
    ASSERT_TRUE(bar.Create("", WS_VISIBLE, 0, nullptr, host, 1));
    RECT rect = Box(0, 0, 90, 22);
    // The button is a child of the bar and not of the host, because it is to sit inside a band.
    ASSERT_TRUE(barButton.Create("In a band", WS_VISIBLE, 0, &rect, bar.GetHandle(), 2));
    bar.InsertBand(-1, 0, "Bar", &barButton, 90, 22, 200, false);
    // The other rows are placed relative to this value, so the layout follows the height the bar
    // really has with its band in place.
    int top = bar.GetHeight() + 8;

    SButtonCtrl button;
    SCheckCtrl check;
    SRadioCtrl radioA, radioB;
    SGroupCtrl group;
    rect = Box(10, top, 190, 150);
    // The group box only draws around the button, check box and radio buttons. They are children
    // of the host like the box itself, so their positions are in host coordinates.
    ASSERT_TRUE(group.Create("Buttons", WS_VISIBLE, 0, &rect, host, 10));
    rect = Box(20, top + 20, 100, 26);
    ASSERT_TRUE(button.Create("Button", WS_VISIBLE, 0, &rect, host, 11));
    rect = Box(20, top + 52, 150, 20);
    ASSERT_TRUE(check.Create("Check box", WS_VISIBLE, 0, &rect, host, 12));
    check.SetCheck(1);
    rect = Box(20, top + 76, 150, 20);
    ASSERT_TRUE(radioA.Create("Radio one", WS_VISIBLE, 0, &rect, host, 13));
    rect = Box(20, top + 100, 150, 20);
    ASSERT_TRUE(radioB.Create("Radio two", WS_VISIBLE, 0, &rect, host, 14));
    // Both radio buttons get the same group number before one of them is selected.
    radioA.SetGroup(1);
    radioB.SetGroup(1);
    radioB.Select();

    SLabelCtrl label, upright;
    rect = Box(10, top + 158, 190, 22);
    ASSERT_TRUE(label.Create("Label, centred", WS_VISIBLE, 0, &rect, host, 15));
    label.SetAlign(0x11);
    label.SetTextColor(RGB(0, 0, 160));
    rect = Box(620, top, 24, 150);
    ASSERT_TRUE(upright.Create("Vertical label", WS_VISIBLE, 0, &rect, host, 16));
    upright.SetAlign(0x11);
    upright.SetVertical(true);

    SStaticCtrl frame;
    rect = Box(10, top + 186, 190, 40);
    ASSERT_TRUE(frame.Create("", WS_VISIBLE, 0, &rect, host, 17));
    frame.SetEdge(EDGE_ETCHED);
    frame.SetEdgeFlags(BF_RECT);

    SProgressCtrl progress;
    rect = Box(10, top + 234, 190, 18);
    ASSERT_TRUE(progress.Create("", WS_VISIBLE, 0, &rect, host, 18));
    progress.SendMessage(PBM_SETPOS, 60);

    SSliderCtrl slider;
    rect = Box(10, top + 258, 190, 30);
    ASSERT_TRUE(slider.Create("", WS_VISIBLE, 0, &rect, host, 19));
    slider.SetRange(0, 10, true);
    slider.SendMessage(TBM_SETPOS, TRUE, 3);

    SScrollCtrl scroll;
    rect = Box(10, top + 294, 190, 18);
    ASSERT_TRUE(scroll.Create("", WS_VISIBLE | SBS_HORZ, 0, &rect, host, 20));
    // A scroll bar control starts with an empty range and limits the position to it, so the range
    // of 0 to 100 must be set before the position of 40.
    scroll.SendMessage(SBM_SETRANGE, 0, 100);
    scroll.SetPos(40, true);

    SComboCtrl combo;
    // For a drop-down list the height includes the opened list. Closed, the box is much lower,
    // which leaves room for the edit control 30 pixels further down.
    rect = Box(210, top, 190, 150);
    ASSERT_TRUE(combo.Create("", WS_VISIBLE | CBS_DROPDOWNLIST, 0, &rect, host, 21));
    combo.InsertItem(-1, "Combo box");
    combo.InsertItem(-1, "Second");
    // A drop-down list shows no text until an item is selected.
    combo.SetCurSel(0);

    SEditCtrl edit;
    rect = Box(210, top + 30, 190, 24);
    ASSERT_TRUE(edit.Create("Edit control", WS_VISIBLE | WS_BORDER, 0, &rect, host, 22));

    SListCtrl list;
    rect = Box(210, top + 62, 190, 90);
    ASSERT_TRUE(list.Create("", WS_VISIBLE | WS_BORDER | LBS_EXTENDEDSEL, 0, &rect, host, 23));
    const char* items[] = {"Owner-drawn list", "Second item", "Third item", "Fourth item"};
    for (const char* item : items)
        list.InsertItem(-1, item);
    list.SetSelection(1);

    SRichEditCtrl rich;
    rect = Box(210, top + 160, 190, 70);
    ASSERT_TRUE(rich.Create("", WS_VISIBLE | WS_BORDER, 0, &rect, host, 24));
    SFileMem rtf;
    const char* text = "{\\rtf1\\ansi Rich edit: \\b bold\\b0 , \\i italic\\i0 , {\\cf1 colour}.\\par}";
    rtf.SetData(text, int(strlen(text)));
    // Goes back to the start of the data, so that Load reads the text from its first byte.
    rtf.Seek(0);
    rich.Load(&rtf, true);
    rich.SetSel(22, 6);
    // The colour applies to the selection, so SetSel has to come first.
    rich.SetSelFormat("", -1, -1, RGB(200, 0, 0));

    SExternCtrl external;
    rect = Box(210, top + 238, 190, 74);
    ASSERT_TRUE(external.Create("", WS_VISIBLE | WS_BORDER, 0, &rect, host, 25));

    SExListCtrl view;
    rect = Box(410, top, 200, 150);
    ASSERT_TRUE(view.Create("", WS_VISIBLE | WS_BORDER | LVS_REPORT, 0, &rect, host, 26));
    view.InsertColumn(-1, "List view", 110);
    view.InsertColumn(-1, "Size", 70);
    const char* rows[][2] = {{"alpha.txt", "1 200"}, {"beta.png", "20"}, {"gamma.dat", "3"}};
    for (int i = 0; i < 3; i++) {
        view.InsertItem(-1, -1, rows[i][0]);
        // Index -1 adds the row at the end, so row i is the one just inserted and its second
        // column can be filled by that index. Sorting waits until all rows are complete.
        view.SetItemText(i, 1, rows[i][1]);
    }
    view.SortItems(1, true, false, true);
    view.SetSelection(0);

    STabCtrl tab;
    rect = Box(410, top + 158, 230, 154);
    ASSERT_TRUE(tab.Create("", WS_VISIBLE, 0, &rect, host, 27));
    tab.InsertItem(-1, "Tab one", -1);
    tab.InsertItem(-1, "Tab two", -1);
    SLabelCtrl page;
    RECT display;
    // Asked for after the tabs are inserted, since the row of tabs takes its space from the
    // display area.
    tab.GetDisplayRect(&display);
    // The display area is relative to the tab control, while the page is a child of the host. The
    // tab's own origin of (410, top + 158) is therefore added, with a margin of 4 pixels: a
    // display.left of 4 gives x = 418.
    rect = Box(410 + display.left + 4, top + 158 + display.top + 4, 150, 20);
    ASSERT_TRUE(page.Create("Page of tab one", WS_VISIBLE, 0, &rect, host, 28));
    tab.AttachWindow(&page, 0);
    tab.SetCurSel(0);
    // Page and tab control are siblings that overlap. Moving the page to the top of the order
    // keeps the tab control from covering it; size and position stay as they are.
    SetWindowPos(page.GetHandle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);

    SStatusBarCtrl status;
    // Like the bar, the status bar is created without a rectangle, and no position is set for it
    // here.
    ASSERT_TRUE(status.Create("", WS_VISIBLE, 0, nullptr, host, 29));
    status.SetParts(3);
    status.SetText("Status bar", 0);
    status.SetText("part two", 1);

    window.ShowWindow(SW_SHOW);
    // RDW_UPDATENOW paints the window and its children before the call returns, and Pump handles
    // what is still queued. Without this the picture could be taken of half-drawn controls.
    window.Redraw(RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    Pump();

    RECT screen;
    window.GetScreenRect(&screen);
    SImage shot;
    // The picture is copied from the screen, so the window must be visible there, and anything
    // lying over it would show up in the file.
    ASSERT_TRUE(shot.LoadScreen(&screen));
    // The sizes equal those given to CreatePopup, which shows that they cover the whole window
    // with its caption.
    ASSERT_EQ(shot.GetWidth(), 660);
    ASSERT_EQ(shot.GetHeight(), 470);
    std::set<Gdiplus::ARGB> colours;
    // Looks at each third pixel in both directions, 157 rows of 220 points. A window with only its
    // background and caption would show few colours.
    for (int y = 0; y < 470; y += 3)
        for (int x = 0; x < 660; x += 3) {
            Gdiplus::ARGB pixel = 0;
            shot.GetPixel(x, y, &pixel);
            colours.insert(pixel);
        }
    EXPECT_GT(colours.size(), 8u) << "the controls are drawn";

    // Falls back to the current directory when the variable is not set.
    const char* folder = getenv("MIVOKA_TEST_TEMP");
    std::string path = std::string(folder ? folder : ".") + "\\control-gallery.png";
    SFileMem png;
    ASSERT_TRUE(shot.Save(&png, IMAGE_PNG, 24));
    ASSERT_TRUE(png.SavePath(path.c_str())) << path;
    SFileMem back;
    ASSERT_TRUE(back.LoadPath(path.c_str()));
    // A PNG file starts with one non-text byte followed by the letters "PNG", so the comparison
    // skips the first byte. It reads the file back from disk, not the buffer that was saved.
    EXPECT_EQ(std::string(back.GetData() + 1, 3), "PNG");
}

}  // namespace
