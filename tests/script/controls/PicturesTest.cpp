// Pictures on controls through the engine: one dialog dressed with
// background pictures, image lists, an icon, a font and a cursor. The test
// photographs the dialog (the picture stays in the build tree), finds each
// picture's colour where it belongs and asks the windows for their font,
// cursor and icon.
#include <atomic>
#include <string>
#include <thread>

#include "ClassProgramFixture.h"
#include "PObjCursor.h"
#include "PObjFont.h"
#include "PObjImageList.h"
#include "SFilePath.h"
#include "SImage.h"

using scripthost::Text;

namespace {

// Each picture has a colour of its own, so finding a colour in a photograph tells which picture
// was drawn there. The comparisons are exact: a blended or scaled edge pixel does not count.
const COLORREF kYellow = RGB(255, 255, 0), kRed = RGB(255, 0, 0), kGreen = RGB(0, 255, 0),
               kBlue = RGB(0, 0, 255), kMagenta = RGB(255, 0, 255), kCyan = RGB(0, 255, 255),
               kTeal = RGB(0, 128, 128), kOrange = RGB(255, 128, 0), kPurple = RGB(128, 0, 128);

// A real left click at a screen point. It sleeps and does not pump messages, because it runs on
// the helper thread of OpenMenuPixels() while the main thread handles the dialog's messages.
void Click(POINT at)
{
    SetCursorPos(at.x, at.y);
    Sleep(50);
    INPUT input[2] = {};
    input[0].type = input[1].type = INPUT_MOUSE;
    input[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    input[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(2, input, sizeof(INPUT));
}

// "#32768" is the system's window class for menus. Such windows can exist without being shown, so
// the search goes on from each hidden one to the next and gives null when none is visible.
HWND ShownMenuWindow()
{
    for (HWND found = FindWindowExA(nullptr, nullptr, "#32768", nullptr); found;
         found = FindWindowExA(nullptr, found, "#32768", nullptr)) {
        if (IsWindowVisible(found))
            return found;
    }
    return nullptr;
}

// The tests share one way of looking: Settle() brings the screen up to date, Photograph() takes
// the picture and notes where the dialog stood, and CountColour() and CentreOf() read from it at a
// control's place. Keep to that order.
class PicturesTest : public classprogram::ClassProgramTest {
protected:
    PicturesTest() : ClassProgramTest("pictures") {}

    void SetUp() override
    {
        ClassProgramTest::SetUp();
        // A fatal failure in the base class's SetUp() returns only from that function, so it has
        // to be asked for here before the program is used.
        if (HasFatalFailure())
            return;
        // Dress makes the dialog and its controls, so no handle can be asked for before it.
        ASSERT_EQ("1111 1 11", Answer("Dress")) << host.Errors();
        dialog = Handle(0);
        ASSERT_TRUE(IsWindow(dialog));
        // The photographs are taken from the screen, so a window lying over the dialog would be in
        // them.
        SetWindowPos(dialog, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
        Settle();
    }

    // RDW_UPDATENOW paints the dialog and its children at once; the 300 milliseconds of handling
    // messages after it give the screen time to show the result before a photograph.
    void Settle()
    {
        RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        DWORD until = GetTickCount() + 300;
        programtest::PumpUntil([&] { return GetTickCount() > until; });
    }

    // A photograph of the dialog as the screen shows it.
    void Photograph(SImage* shot)
    {
        // The frame is kept for the counting methods, which subtract it to get from screen to
        // picture coordinates. It belongs to the latest photograph: if the dialog moved after
        // that, they would look in the wrong place.
        GetWindowRect(dialog, &frame);
        ASSERT_TRUE(shot->LoadScreen(&frame));
    }

    // The pixels of a colour inside the window of control which.
    int CountColour(SImage& shot, int which, COLORREF colour)
    {
        RECT area;
        GetWindowRect(Handle(which), &area);
        int count = 0;
        for (int y = area.top; y < area.bottom; ++y) {
            for (int x = area.left; x < area.right; ++x) {
                Gdiplus::ARGB pixel = 0;
                // Adds 1 for a match and 0 otherwise. A point outside the photograph makes
                // GetPixel fail and adds nothing.
                count += shot.GetPixel(x - frame.left, y - frame.top, &pixel) && ColorToRgb(pixel) == colour;
            }
        }
        return count;
    }

    // Whether the colour shows anywhere inside the window of control which.
    bool ShowsColour(SImage& shot, int which, COLORREF colour) { return CountColour(shot, which, colour) > 0; }

    // The colour at the middle of a control, for pictures that cover it. If the point lies outside
    // the photograph, the pixel stays 0 and the answer is black.
    COLORREF CentreOf(SImage& shot, int which)
    {
        RECT area;
        GetWindowRect(Handle(which), &area);
        Gdiplus::ARGB pixel = 0;
        shot.GetPixel((area.left + area.right) / 2 - frame.left, (area.top + area.bottom) / 2 - frame.top, &pixel);
        return ColorToRgb(pixel);
    }

    // Opens the dialog's File menu by a click on the bar, photographs the
    // first item of the open menu and closes it again; the pixels of the colour
    // in that photograph.
    int OpenMenuPixels(COLORREF colour)
    {
        // While a menu is open, Windows runs its own message loop inside the thread that owns the
        // window, and this thread cannot go on until the menu closes. So a helper thread clicks,
        // photographs and closes the menu while this one handles messages. The answer is -1 if the
        // menu bar has no first item, -2 if no photograph was made, and otherwise the count, which
        // can be 0.
        HMENU bar = GetMenu(dialog);
        RECT title;
        if (!GetMenuItemRect(dialog, bar, 0, &title))
            return -1;
        // Written by the helper and read by this thread, hence atomic.
        std::atomic<bool> done(false);
        std::atomic<int> count(-2);
        HMENU popup = GetSubMenu(bar, 0);
        POINT outside = {480, 380};
        ClientToScreen(dialog, &outside);
        std::thread helper([&] {
            Click({(title.left + title.right) / 2, (title.top + title.bottom) / 2});
            HWND menu = nullptr;
            // Looks up to 100 times, 20 milliseconds apart, so it gives up after about two
            // seconds.
            for (int i = 0; i < 100 && !menu; i++) {
                Sleep(20);
                menu = ShownMenuWindow();
            }
            RECT entry;
            // An open popup menu has a window of its own, so no owner is named here; the rectangle
            // comes in screen coordinates.
            if (menu && GetMenuItemRect(nullptr, popup, 0, &entry)) {
                // Gives the menu time to finish drawing before it is photographed.
                Sleep(200);
                SImage shot;
                // The photograph covers just the menu item, so its pixels are read from 0 with no
                // frame to subtract.
                if (shot.LoadScreen(&entry)) {
                    int found = 0;
                    for (int y = 0; y < shot.GetHeight(); ++y) {
                        for (int x = 0; x < shot.GetWidth(); ++x) {
                            Gdiplus::ARGB pixel = 0;
                            found += shot.GetPixel(x, y, &pixel) && ColorToRgb(pixel) == colour;
                        }
                    }
                    count = found;
                }
            }
            // A click on the dialog's empty background ends the menu mode.
            Click(outside);
            Sleep(100);
            // Set last, when the count is stored and the closing click is sent, because it ends
            // the wait below.
            done = true;
        });
        programtest::PumpUntil([&] { return done.load(); });
        // The helper uses this method's locals by reference, so it must have ended before they go.
        helper.join();
        return count;
    }

    // The native object behind a script variable, whose integer value is the object's address.
    // Nothing checks the type: T has to be the class the variable really holds.
    template <class T>
    T* Object(const char* member)
    {
        return reinterpret_cast<T*>((intptr_t)host.Member(member).GetInteger());
    }

    HWND dialog = nullptr;
    RECT frame = {};
};

TEST_F(PicturesTest, EveryPictureShowsWhereItBelongs)
{
    SImage shot;
    Photograph(&shot);
    // The file is written before the colours are checked, so a failing run leaves a photograph to
    // look at.
    SFilePath file((testpaths::TempDir() + "pictures-dialog.bmp").c_str(), true, true, false);
    EXPECT_TRUE(file.IsOpen() && shot.Save(&file, IMAGE_BMP, 0)) << "the photograph is kept for people to see";
    file.Close();

    EXPECT_EQ(CentreOf(shot, 1), kRed) << "label";
    EXPECT_EQ(CentreOf(shot, 2), kGreen) << "static";
    EXPECT_EQ(CentreOf(shot, 3), kBlue) << "window";
    EXPECT_TRUE(ShowsColour(shot, 4, kMagenta)) << "list images";
    EXPECT_TRUE(ShowsColour(shot, 5, kCyan)) << "tree images";
    HIMAGELIST toolImages = Object<PObjImageList>("toolImages")->GetList().GetHandle();
    EXPECT_EQ((HIMAGELIST)SendMessageA(Handle(6), TB_GETIMAGELIST, 0, 0), toolImages);
    // Two buttons with pictures of 16 by 16 pixels make exactly 512. A picture cut off, or drawn
    // over in part, gives fewer.
    EXPECT_EQ(CountColour(shot, 6, kOrange), 2 * 16 * 16) << "both tool bar buttons show their whole picture";
    POINT empty = {400, 300};
    ClientToScreen(dialog, &empty);
    Gdiplus::ARGB pixel = 0;
    shot.GetPixel(empty.x - frame.left, empty.y - frame.top, &pixel);
    EXPECT_EQ(ColorToRgb(pixel), kYellow) << "dialog background";

    MENUITEMINFOA item = {};
    item.cbSize = sizeof item;
    item.fMask = MIIM_BITMAP;
    // TRUE makes the 0 a position in the menu and not a command number.
    ASSERT_TRUE(GetMenuItemInfoA(GetSubMenu(GetMenu(dialog), 0), 0, TRUE, &item));
    EXPECT_NE(item.hbmpItem, nullptr) << "the menu item took its picture from the list";
    // Half the picture, 128 of its 256 pixels, is enough here. The negative answers of
    // OpenMenuPixels() fail this check as well.
    EXPECT_GE(OpenMenuPixels(kPurple), 16 * 16 / 2) << "the menu item's picture on the open menu";

    HICON icon = (HICON)SendMessageA(dialog, WM_GETICON, ICON_BIG, 0);
    ICONINFO info = {};
    ASSERT_TRUE(icon && GetIconInfo(icon, &info));
    SImage iconPicture;
    // An icon in black and white has no colour bitmap, so its mask is used instead.
    ASSERT_TRUE(iconPicture.FromHBitmap(info.hbmColor ? info.hbmColor : info.hbmMask));
    ASSERT_TRUE(iconPicture.GetPixel(iconPicture.GetWidth() / 2, iconPicture.GetHeight() / 4, &pixel));
    EXPECT_EQ(ColorToRgb(pixel), kTeal) << "icon";
    // GetIconInfo makes new copies of both bitmaps, and the caller has to delete them.
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
}

TEST_F(PicturesTest, FontAndCursorReachTheirControls)
{
    HFONT font = Object<PObjFont>("font")->GetHandle();
    ASSERT_NE(font, nullptr);
    EXPECT_EQ((HFONT)SendMessageA(Handle(7), WM_GETFONT, 0, 0), font);
    // A changed font moves its windows to the new handle before the old goes.
    Answer("GrowFont");
    // Asked for again because growing the font gives it a new handle. The control has to report
    // the new one, not the one it was first given.
    HFONT grown = Object<PObjFont>("font")->GetHandle();
    EXPECT_NE(grown, font);
    EXPECT_EQ((HFONT)SendMessageA(Handle(7), WM_GETFONT, 0, 0), grown);
    // From here on the grown handle is the one the control must let go of after DropFontAndCursor.
    font = grown;

    HCURSOR cursor = Object<PObjCursor>("cur")->GetCursor().GetHandle();
    ICONINFO info = {};
    ASSERT_TRUE(cursor && GetIconInfo(cursor, &info));
    EXPECT_EQ(info.xHotspot, 11u) << "the pen's tip";
    EXPECT_EQ(info.yHotspot, 22u);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    RECT area;
    GetWindowRect(Handle(8), &area);
    // The mouse is put over the control and WM_SETCURSOR is also sent by hand, so the result does
    // not depend on a mouse message arriving in time. HTCLIENT says that the mouse is over the
    // client area.
    SetCursorPos((area.left + area.right) / 2, (area.top + area.bottom) / 2);
    SendMessageA(Handle(8), WM_SETCURSOR, (WPARAM)Handle(8), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(GetCursor(), cursor);

    // Gone, they leave their windows the defaults instead of a freed handle.
    Answer("DropFontAndCursor");
    EXPECT_NE((HFONT)SendMessageA(Handle(7), WM_GETFONT, 0, 0), font);
    SendMessageA(Handle(8), WM_SETCURSOR, (WPARAM)Handle(8), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_NE(GetCursor(), cursor);
    EXPECT_EQ(0, host.ErrorCount()) << host.Errors();
}

TEST_F(PicturesTest, ClosedListLeavesTheTreeUntilANewOneComes)
{
    // Checks two things at each step: the list the tree holds and what the screen shows. A tree
    // that dropped its list but did not repaint would pass the first check and fail the second.
    HWND tree = Handle(5);
    ASSERT_NE((HIMAGELIST)SendMessageA(tree, TVM_GETIMAGELIST, TVSIL_NORMAL, 0), nullptr);
    Answer("CloseTreeList");
    EXPECT_EQ((HIMAGELIST)SendMessageA(tree, TVM_GETIMAGELIST, TVSIL_NORMAL, 0), nullptr);
    // The tree has to repaint before the photograph, or the old images would still be in it.
    Settle();
    SImage without;
    Photograph(&without);
    EXPECT_FALSE(ShowsColour(without, 5, kCyan)) << "the tree repaints without images";

    EXPECT_EQ(1, Number("NewTreeList"));
    EXPECT_NE((HIMAGELIST)SendMessageA(tree, TVM_GETIMAGELIST, TVSIL_NORMAL, 0), nullptr);
    Settle();
    SImage with;
    Photograph(&with);
    EXPECT_TRUE(ShowsColour(with, 5, kCyan)) << "a new list shows again";
    EXPECT_EQ(0, host.ErrorCount()) << host.Errors();
}

}  // namespace
