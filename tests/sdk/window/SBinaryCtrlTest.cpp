/*
 * Drives a hex view control through its window and checks what it loads, saves, scrolls and
 * paints. Painting is compared by pixels: the control prints itself onto one canvas through
 * WM_PRINTCLIENT, the test draws the expected lines onto a second canvas of the same size with
 * plain GDI calls, and no pixel may differ. The test data count up from 0, so the byte at any
 * offset is that offset modulo 256. The expected text comes from the control's own FormatLine, so
 * a separate test pins that function to literal strings.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ControlFixture.h"
#include "SBinaryCtrl.h"
#include "SFileMem.h"

namespace {

// A memory stream holding bytes 0, 1, 2, ... (modulo 256), at position 0.
void FillCounting(SFileMem* stream, int count)
{
    std::vector<char> bytes(count);
    for (int i = 0; i < count; i++)
        bytes[i] = static_cast<char>(i);
    stream->SetData(bytes.data(), count);
    stream->Seek(0);
}

// A bitmap of a size to print into, read back pixel by pixel.
class Canvas {
public:
    Canvas(int width, int height) : width(width), height(height)
    {
        HDC screen = GetDC(nullptr);
        dc = CreateCompatibleDC(screen);
        // Made from the screen, not from dc: a new memory DC holds a monochrome bitmap, and one
        // made compatible with it would have no colours.
        bitmap = CreateCompatibleBitmap(screen, width, height);
        ReleaseDC(nullptr, screen);
        old = SelectObject(dc, bitmap);
    }
    ~Canvas()
    {
        // A bitmap still selected into a DC cannot be deleted, so the first one goes back before
        // the handles are released.
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    // Pixels that differ from another canvas of the same size.
    int Differences(const Canvas& other) const
    {
        std::vector<DWORD> mine = Pixels(), theirs = other.Pixels();
        int count = 0;
        for (size_t i = 0; i < mine.size(); i++)
            count += mine[i] != theirs[i];
        return count;
    }

    int width, height;
    HDC dc;

private:
    std::vector<DWORD> Pixels() const
    {
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = width;
        // A negative height asks for the top row first; with 32 bits a pixel the rows need no
        // padding, so pixel (x, y) is at y * width + x.
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        std::vector<DWORD> pixels(static_cast<size_t>(width) * height);
        // GetDIBits requires a bitmap that is not selected into a DC, so it is taken out for the
        // read and put back for later drawing.
        SelectObject(dc, old);
        GetDIBits(dc, bitmap, 0, height, pixels.data(), &info, DIB_RGB_COLORS);
        SelectObject(dc, bitmap);
        return pixels;
    }

    HBITMAP bitmap;
    HGDIOBJ old;
};

class SBinaryCtrlTest : public ControlTest {
protected:
    // A view of the given number of whole lines, 40 characters wide.
    void Make(int lines)
    {
        RECT rect = Box(0, 0, 40 * view.GetCharWidth(), lines * view.GetLineHeight());
        // A failure here ends only Make, not the test that called it.
        ASSERT_TRUE(view.CreateChild(WS_CHILD | WS_VISIBLE, 0, &rect, Parent(), 4));
    }

    void Print(Canvas* canvas) { view.SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas->dc), PRF_CLIENT); }

    // What the view should show: the lines of the counting data from a
    // first line on, drawn in the view's font and colours.
    void DrawExpected(Canvas* canvas, int firstLine, int rows, int firstChar)
    {
        RECT all = {0, 0, canvas->width, canvas->height};
        HBRUSH brush = CreateSolidBrush(GetSysColor(COLOR_WINDOW));
        FillRect(canvas->dc, &all, brush);
        DeleteObject(brush);
        HGDIOBJ oldFont = SelectObject(canvas->dc, view.GetViewFont());
        SetBkMode(canvas->dc, TRANSPARENT);
        SetTextColor(canvas->dc, GetSysColor(COLOR_WINDOWTEXT));
        for (int row = 0; row < rows; row++) {
            unsigned char bytes[16];
            for (int i = 0; i < 16; i++)
                bytes[i] = static_cast<unsigned char>((firstLine + row) * 16 + i);
            SString line = SBinaryCtrl::FormatLine(firstLine + row, bytes);
            TextOutA(canvas->dc, -firstChar * view.GetCharWidth(), row * view.GetLineHeight(), line.GetBuffer(),
                     line.GetLength());
        }
        SelectObject(canvas->dc, oldFont);
    }

    void ExpectShows(int firstLine, int rows, int firstChar)
    {
        // Both canvases have the size of the client area, so rows below its edge are cut off on
        // both, and where fewer rows are expected the rest must be plain background.
        Canvas got(view.GetClientWidth(), view.GetClientHeight());
        Canvas want(got.width, got.height);
        Print(&got);
        DrawExpected(&want, firstLine, rows, firstChar);
        EXPECT_EQ(got.Differences(want), 0) << "first line " << firstLine << ", rows " << rows << ", first character "
                                             << firstChar;
    }

    void Wheel(int delta) { view.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, delta), 0); }

    SBinaryCtrl view;
};

TEST(SBinaryCtrlLine, LayoutOfOneLine)
{
    // The second case probes the text column: the space 0x20, 0x7F, 0x80 and 0xFF show as dots,
    // while 0x21 and 0x7E stand for themselves. The third has the offset 0x12345678 * 16 =
    // 0x123456780, which needs a ninth digit and does not fit 32 bits.
    struct Case {
        int line;
        std::vector<int> bytes;
        const char* text;
    } cases[] = {
        {0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15},
         "00000000  00 01 02 03 04 05 06 07 08  09 0A 0B 0C 0D 0E 0F   ................"},
        {1, {0x41, 0x20, 0x7F, 0x21, 0x7E, 0x80, 0xFF, 0x61, 0x30, 0x2E, 0x0A, 0x09, 0x5A, 0x7B, 0x22, 0xAB},
         "00000010  41 20 7F 21 7E 80 FF 61 30  2E 0A 09 5A 7B 22 AB   A..!~..a0...Z{\"."},
        {0x12345678, std::vector<int>(16, 0xC3),
         "123456780  C3 C3 C3 C3 C3 C3 C3 C3 C3  C3 C3 C3 C3 C3 C3 C3   ................"},
    };
    for (const Case& c : cases) {
        unsigned char bytes[16];
        for (int i = 0; i < 16; i++)
            bytes[i] = static_cast<unsigned char>(c.bytes[i]);
        SString line = SBinaryCtrl::FormatLine(c.line, bytes);
        EXPECT_STREQ(line.GetBuffer(), c.text) << "line " << c.line;
    }
    unsigned char zeros[16] = {};
    EXPECT_EQ(SBinaryCtrl::FormatLine(7, zeros).GetLength(), SBinaryCtrl::kLineLength);
}

TEST_F(SBinaryCtrlTest, LoadsFromTheStreamPositionAndSavesTheWholeCopy)
{
    Make(10);
    EXPECT_EQ(view.GetControlType(), SCT_BINARY);
    EXPECT_EQ(view.GetBackColor(), GetSysColor(COLOR_WINDOW));
    SFileMem target;
    EXPECT_FALSE(view.SaveFile(&target)) << "nothing loaded yet";
    EXPECT_FALSE(view.LoadFile(nullptr));

    SFileMem source;
    FillCounting(&source, 50);
    // Loading starts here, so the copy holds the 40 bytes 10 to 49: two lines of 16 and 8 bytes
    // over, which SaveFile still writes.
    source.Seek(10);
    ASSERT_TRUE(view.LoadFile(&source));
    EXPECT_EQ(view.GetLineCount(), 2) << "40 bytes: the partial third line is not counted";
    EXPECT_FALSE(view.SaveFile(nullptr));

    target.Write("head");
    ASSERT_TRUE(view.SaveFile(&target));
    ASSERT_EQ(target.GetSize(), 44) << "written at the stream's position, all 40 bytes";
    target.Seek(0);
    EXPECT_EQ(target.Read(4), SString("head"));
    for (int i = 0; i < 40; i++)
        ASSERT_EQ(target.ReadByte(), 10 + i) << "byte " << i;

    // A second load replaces the copy.
    SFileMem small;
    FillCounting(&small, 32);
    ASSERT_TRUE(view.LoadFile(&small));
    EXPECT_EQ(view.GetLineCount(), 2);
    SFileMem again;
    ASSERT_TRUE(view.SaveFile(&again));
    EXPECT_EQ(again.GetSize(), 32);
}

TEST_F(SBinaryCtrlTest, ScrollBarsFollowTheDataAndTheSize)
{
    Make(10);
    SFileMem source;
    FillCounting(&source, 100 * 16);
    ASSERT_TRUE(view.LoadFile(&source));
    SCROLLINFO info = {};
    info.cbSize = sizeof(info);
    info.fMask = SIF_ALL;
    GetScrollInfo(view.GetHandle(), SB_VERT, &info);
    // The vertical range ends at the number of lines, the horizontal one below at 76, the last
    // index of a line of 77 characters.
    EXPECT_EQ(info.nMax, 100);
    EXPECT_EQ(static_cast<int>(info.nPage), view.GetClientHeight() / view.GetLineHeight())
        << "the scroll bars take their share of the window";
    GetScrollInfo(view.GetHandle(), SB_HORZ, &info);
    EXPECT_EQ(info.nMax, 76);
    EXPECT_EQ(static_cast<int>(info.nPage), view.GetClientWidth() / view.GetCharWidth());

    view.SetClientSize(view.GetClientWidth(), 5 * view.GetLineHeight());
    GetScrollInfo(view.GetHandle(), SB_VERT, &info);
    EXPECT_EQ(info.nPage, 5u);
}

TEST_F(SBinaryCtrlTest, ShowsTheLinesInView)
{
    Make(6);
    SFileMem source;
    FillCounting(&source, 100 * 16);
    ASSERT_TRUE(view.LoadFile(&source));
    ExpectShows(0, 6, 0);

    Wheel(-WHEEL_DELTA);
    EXPECT_EQ(view.GetVScrollPos(), 16) << "one notch down is sixteen lines";
    ExpectShows(16, 6, 0);

    // SB_LINEDOWN has the same value as SB_LINERIGHT, so in WM_HSCROLL it moves one character to
    // the right.
    view.SendMessage(WM_HSCROLL, SB_LINEDOWN, 0);
    view.SendMessage(WM_HSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(view.GetHScrollPos(), 2);
    ExpectShows(16, 6, 2);

    view.SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(view.GetVScrollPos(), 17);
    ExpectShows(17, 6, 2);

    Wheel(WHEEL_DELTA);
    Wheel(WHEEL_DELTA);
    EXPECT_EQ(view.GetVScrollPos(), 0) << "stops at the top";
    ExpectShows(0, 6, 2);
}

TEST_F(SBinaryCtrlTest, ShortDataAndTheEndOfTheData)
{
    Make(6);
    SFileMem source;
    // Two whole lines and 5 bytes over: the partial line is not drawn, and the rows below the
    // second stay empty.
    FillCounting(&source, 2 * 16 + 5);
    ASSERT_TRUE(view.LoadFile(&source));
    ExpectShows(0, 2, 0);

    FillCounting(&source, 20 * 16);
    ASSERT_TRUE(view.LoadFile(&source));
    view.SendMessage(WM_VSCROLL, SB_BOTTOM, 0);
    int first = view.GetVScrollPos();
    // How many rows fit depends on the scroll bars, so the top line is taken from the control;
    // more than 14 means that at most 5 of the 20 lines are left to show.
    EXPECT_GT(first, 14);
    ExpectShows(first, 20 - first, 0);

    SFileMem empty;
    empty.New(0);
    ASSERT_TRUE(view.LoadFile(&empty));
    EXPECT_EQ(view.GetLineCount(), 0);
    ExpectShows(0, 0, 0);
}

TEST_F(SBinaryCtrlTest, ClickTakesTheFocus)
{
    Make(4);
    parent.SetFocus();
    ASSERT_FALSE(view.HasFocus());
    Click(view, 5, 5);
    EXPECT_TRUE(view.HasFocus());
}

}  // namespace
