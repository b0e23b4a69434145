// The image editor: pen and dropper clicks through the real input queue on
// a zoomed picture, saving and loading back, palette pictures, pictures
// whose header claims too much, the encoders present, and the tools panel.
#include <gtest/gtest.h>
#include <windows.h>

#include <stdio.h>

#include <algorithm>
#include <string>
#include <vector>

#include "RealInput.h"
#include "RecordingWnd.h"
#include "SFileMem.h"
#include "SImageEditor.h"
#include "SdkFixture.h"

using Gdiplus::ARGB;

namespace {

// A picture of w x h whose pixel (x, y) is a colour made of x and y.
ARGB PatternColor(int x, int y)
{
    // A 20 x 20 picture has no two equal pixels: x * 10 and y * 10 reach only 190, below the mask.
    // Pixel (5, 7) gives red 50, green 70, blue 0x40, opaque.
    return 0xFF000000 | (ARGB(x * 10 & 0xFF) << 16) | (ARGB(y * 10 & 0xFF) << 8) | 0x40;
}

// Fills a picture with PatternColor, saves it into out in the given format and ends with Begin, so
// a caller can pass out straight to a load. False means that setting the pixels or saving failed.
bool EncodedPicture(int width, int height, int format, SFileMem* out)
{
    SImage image;
    std::vector<ARGB> pixels(size_t(width) * height);
    // Pixels are laid out row by row, (x, y) at y * width + x; Pixels() below collects them in the
    // same order.
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++)
            pixels[size_t(y) * width + x] = PatternColor(x, y);
    if (!image.SetPixels(width, height, pixels.data()))
        return false;
    out->New(0);
    if (!image.Save(out, format, 0))
        return false;
    out->Begin();
    return true;
}

std::vector<ARGB> Pixels(SImage* image)
{
    std::vector<ARGB> all;
    for (int y = 0; y < image->GetHeight(); y++)
        for (int x = 0; x < image->GetWidth(); x++) {
            // Starting from 0 for each pixel keeps a GetPixel that fails without writing from
            // repeating its neighbour's colour.
            ARGB c = 0;
            image->GetPixel(x, y, &c);
            all.push_back(c);
        }
    return all;
}

// A 16 x 16 GIF of four palette colours, pixel (x, y) colour (x + y) % 4.
// Written by hand: the codes are never allowed to widen past 3 bits (a
// clear code before every pair of pixels), so no compression is needed.
const ARGB kGifColors[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF808080};

// Builds the file front to back: header, palette, image header, packed codes in counted blocks,
// end marks. Code 4 clears the code table, 5 ends the data, and 0 to 3 are the palette colours
// themselves.
std::string HandMadeGif()
{
    std::string gif = "GIF89a";
    // The length is passed because the literal holds zero bytes; without it the string would stop
    // at the first one.
    gif += std::string("\x10\x00\x10\x00\x81\x00\x00", 7);  // 16 x 16, 4-entry table
    for (ARGB c : kGifColors) {
        gif += char((c >> 16) & 0xFF);
        gif += char((c >> 8) & 0xFF);
        gif += char(c & 0xFF);
    }
    gif += std::string("\x2C\x00\x00\x00\x00\x10\x00\x10\x00\x00\x02", 11);
    std::vector<int> codes;
    // Index i counts the 256 pixels row by row, so i % 16 is x and i / 16 is y. For i = 18 the
    // pair is (2, 1) and (3, 1): codes 4, 3, 0.
    for (int i = 0; i < 256; i += 2) {
        codes.push_back(4);
        codes.push_back((i % 16 + i / 16) % 4);
        codes.push_back(((i + 1) % 16 + (i + 1) / 16) % 4);
    }
    codes.push_back(5);
    std::string data;
    unsigned bits = 0, count = 0;
    // Codes are 3 bits each, packed from the low bit up. The first three, 4, 0, 1, make 4 + (1 <<
    // 6) = 0x44 as the first byte, with one bit carried into the next.
    for (int code : codes) {
        bits |= unsigned(code) << count;
        count += 3;
        while (count >= 8) {
            data += char(bits & 0xFF);
            bits >>= 8;
            count -= 8;
        }
    }
    // 128 groups of three codes and the end code are 385 codes, or 1,155 bits: 144 full bytes and
    // 3 bits that would be lost without this last byte.
    if (count)
        data += char(bits & 0xFF);
    // GIF data goes in blocks led by a length byte, hence at most 255 bytes each. The 145 bytes
    // here fit into one.
    for (size_t at = 0; at < data.size(); at += 255) {
        size_t n = std::min<size_t>(255, data.size() - at);
        gif += char(n);
        gif += data.substr(at, n);
    }
    // A block of length zero closes the data before the file's end mark.
    gif += std::string("\x00\x3B", 2);
    return gif;
}

// Counts the panel presses the editor hands on.
class CountingEditor : public SImageEditor {
public:
    void OnToolsButton(SPanelCtrl* panel, int groupId, int buttonId) override { presses++; }
    int presses = 0;
};

// Puts the editor and its tools window side by side in a visible popup at a fixed place, since
// real mouse input goes to whatever window lies at that point of the screen.
class SImageEditorTest : public SdkTest {
protected:
    void SetUp() override
    {
        SdkTest::SetUp();
        ASSERT_TRUE(parent.CreatePopup(40, 40, 460, 330, nullptr, WS_POPUP | WS_VISIBLE));
        RECT box = {0, 0, 300, 300};
        ASSERT_TRUE(editor.Create(WS_VISIBLE, 0, &box, parent.GetHandle(), 100));
        RECT toolsBox = {310, 0, 450, 300};
        ASSERT_TRUE(tools.CreateChild(WS_VISIBLE, 0, &toolsBox, parent.GetHandle(), 101));
        // The tools window must have a handle by now, so it is created first. The editor keeps a
        // panel there until it is given nullptr.
        ASSERT_TRUE(editor.SetToolsWindow(tools.GetHandle()));
        SetForegroundWindow(parent.GetHandle());
    }
    void TearDown() override
    {
        // Children go before their parent, because destroying a parent window destroys its child
        // windows too. The base class comes last, undoing SetUp in reverse.
        editor.Destroy();
        tools.Destroy();
        parent.Destroy();
        SdkTest::TearDown();
    }

    // A real press of a button at the client point of pixel (x, y) + (dx, dy).
    void PressAt(int dx, int dy, bool right)
    {
        // The offsets count screen pixels from the picture's corner, not picture pixels, so
        // callers multiply by the zoom themselves. Asking for the rectangle on each press takes in
        // the current zoom and centring.
        RECT rect = editor.GetImageRect();
        POINT at = {rect.left + dx, rect.top + dy};
        editor.ClientToScreen(&at);
        // Waiting past the double-click time keeps this press from joining an earlier one into a
        // double click.
        realinput::Pump(GetDoubleClickTime() + 50);
        SetCursorPos(at.x, at.y);
        realinput::Pump(50);
        // Press and release are sent apart, with messages handled in between, so the editor sees
        // the button held before it is let go.
        realinput::Mouse(right ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_LEFTDOWN);
        realinput::Pump(80);
        realinput::Mouse(right ? MOUSEEVENTF_RIGHTUP : MOUSEEVENTF_LEFTUP);
        realinput::Pump(150);
    }

    // Members are destroyed in reverse order, so the parent, which counts the messages it gets,
    // outlives both windows inside it.
    RecordingWnd parent;
    SWnd tools;
    CountingEditor editor;
};

TEST_F(SImageEditorTest, APenClickAtZoomFourSetsThePixelAndTheSavedPictureKeepsIt)
{
    SFileMem png;
    ASSERT_TRUE(EncodedPicture(20, 20, IMAGE_PNG, &png));
    ASSERT_TRUE(editor.LoadImage(&png));
    // The zoom has to follow the load, which sets it back to 1.
    editor.SetZoom(4);
    editor.PressPanelButton(SImageEditor::GROUP_TOOLS, 4);
    ASSERT_EQ(editor.GetTool(), SImageEditor::TOOL_PEN);
    int notes = parent.Count(SWM_NOTIFY_PARENT);
    editor.SetNotifyParent(true);
    // At zoom 4, offset 9 falls in picture pixel 9 / 4 = 2 on both axes.
    PressAt(9, 9, false);
    ARGB got = 0;
    ASSERT_TRUE(editor.GetImage()->GetPixel(2, 2, &got));
    EXPECT_EQ(got, 0xFF000000u) << "pixel (2, 2) takes the main colour";
    EXPECT_TRUE(editor.GetImage()->GetPixel(3, 2, &got));
    EXPECT_EQ(got, PatternColor(3, 2)) << "its neighbour stays";
    EXPECT_GT(parent.Count(SWM_NOTIFY_PARENT), notes) << "the stroke tells the parent";

    // The edited pixels are copied now because the load below replaces the picture they are
    // compared with.
    std::vector<ARGB> edited = Pixels(editor.GetImage());
    SFileMem saved;
    ASSERT_TRUE(editor.SaveImage(&saved, IMAGE_PNG));
    saved.Begin();
    ASSERT_TRUE(editor.LoadImage(&saved));
    EXPECT_EQ(editor.GetZoom(), 1) << "a load resets the view";
    EXPECT_TRUE(Pixels(editor.GetImage()) == edited) << "the PNG brings back every pixel";
}

TEST_F(SImageEditorTest, TheDropperWithTheRightButtonTakesTheSecondColour)
{
    SFileMem png;
    ASSERT_TRUE(EncodedPicture(20, 20, IMAGE_PNG, &png));
    ASSERT_TRUE(editor.LoadImage(&png));
    editor.SetZoom(4);
    editor.PressPanelButton(SImageEditor::GROUP_TOOLS, 3);
    ASSERT_EQ(editor.GetTool(), SImageEditor::TOOL_DROPPER);
    // Offsets 21 and 29 divided by 4 give pixel (5, 7), one screen pixel inside its 4 x 4 square.
    PressAt(5 * 4 + 1, 7 * 4 + 1, true);
    EXPECT_EQ(editor.GetSecondColor(), PatternColor(5, 7));
    EXPECT_EQ(editor.GetMainColor(), 0xFF000000u) << "the main colour stays";
    // The panel holds a COLORREF, whose red is the low byte, while the editor uses ARGB with blue
    // there. The check therefore names the parts through RGB instead of comparing numbers.
    COLORREF shown = editor.GetToolsPanel()->GetButtonColor(SImageEditor::GROUP_COLORS, 1);
    EXPECT_EQ(shown, RGB(50, 70, 0x40)) << "the second colour button shows it";
}

TEST_F(SImageEditorTest, ThePenWorksOnAPalettePicture)
{
    std::string bytes = HandMadeGif();
    SFileMem gif;
    gif.WriteData(bytes.data(), int(bytes.size()));
    gif.Begin();
    ASSERT_TRUE(editor.LoadImage(&gif));
    EXPECT_EQ(editor.GetImage()->GetBitmap()->GetPixelFormat(), PixelFormat32bppARGB)
        << "a loaded picture is a 32-bit copy";
    // (5 + 6) % 4 = 3 selects the last palette entry.
    ARGB got = 0;
    ASSERT_TRUE(editor.GetImage()->GetPixel(5, 6, &got));
    EXPECT_EQ(got, kGifColors[3]) << "the palette colour of (5, 6)";
    editor.SetZoom(4);
    editor.PressPanelButton(SImageEditor::GROUP_TOOLS, 4);
    // Offset 26 is pixel 6 on both axes. That pixel starts red, since (6 + 6) % 4 = 0, so white
    // can only come from the stroke.
    PressAt(4 * 6 + 2, 4 * 6 + 2, true);
    ASSERT_TRUE(editor.GetImage()->GetPixel(6, 6, &got));
    EXPECT_EQ(got, 0xFFFFFFFFu) << "the right button draws the second colour";
}

// Hand-made headers: each claims a size, with nothing decodable after it.
TEST_F(SImageEditorTest, AHeaderClaimingTooMuchIsRefusedBeforeDecoding)
{
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        int64_t width, height;
    };
    // 0xEA60 is 60,000. PNG and JPEG store it high byte first, GIF and BMP low byte first, so the
    // same size is spelt both ways. At 4 bytes a pixel it would need 14.4 GB.
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                0, 0, 0xEA, 0x60, 0, 0, 0xEA, 0x60, 8, 6, 0, 0, 0};
    std::vector<uint8_t> gif = {'G', 'I', 'F', '8', '9', 'a', 0x60, 0xEA, 0x60, 0xEA, 0, 0, 0};
    std::vector<uint8_t> bmp(54, 0);
    bmp[0] = 'B';
    bmp[1] = 'M';
    bmp[14] = 40;
    bmp[18] = 0x60, bmp[19] = 0xEA;
    bmp[22] = 0xA0, bmp[23] = 0x15, bmp[24] = 0xFF, bmp[25] = 0xFF;  // -60,000: top-down
    bmp[26] = 1, bmp[28] = 32;
    std::vector<uint8_t> jpeg = {0xFF, 0xD8, 0xFF, 0xE0, 0, 4, 0, 0, 0xFF, 0xC0, 0, 11, 8, 0xEA, 0x60, 0xEA, 0x60, 3};
    std::vector<uint8_t> wide = png;  // 16,385 x 1: one side too long
    // The width becomes 0x4001 = 16,385 and the height 1. So few pixels would pass a limit on area
    // alone; the length of the side is what counts.
    wide[18] = 0x40, wide[19] = 0x01, wide[22] = 0, wide[23] = 1;
    const Case cases[] = {
        {"png", png, 60000, 60000},
        {"gif", gif, 60000, 60000},
        {"bmp", bmp, 60000, 60000},
        {"jpeg", jpeg, 60000, 60000},
        {"png 16,385 x 1", wide, 16385, 1},
    };
    for (const Case& c : cases) {
        int64_t w = 0, h = 0;
        // Peeking succeeds even for sizes that are refused: it only reports what the header
        // claims, and the limit is applied by LoadImage. The BMP's negative height comes back as
        // 60,000.
        EXPECT_TRUE(SImageEditor::PeekImageSize(c.bytes.data(), c.bytes.size(), &w, &h)) << c.name;
        EXPECT_EQ(w, c.width) << c.name;
        EXPECT_EQ(h, c.height) << c.name;
        SFileMem stream;
        stream.WriteData(c.bytes.data(), int(c.bytes.size()));
        stream.Begin();
        // The unsigned difference stays right even if the tick count wraps around between the two
        // readings.
        DWORD start = GetTickCount();
        EXPECT_FALSE(editor.LoadImage(&stream)) << c.name;
        EXPECT_LT(GetTickCount() - start, 1000u) << c.name << ": refused at once";
        EXPECT_EQ(editor.GetImage(), nullptr) << c.name;
    }
    int64_t w, h;
    const uint8_t text[] = "not a picture at all";
    // The size includes the closing zero, 21 bytes in all.
    EXPECT_FALSE(SImageEditor::PeekImageSize(text, sizeof text, &w, &h));
}

TEST_F(SImageEditorTest, EachFormatSavesWhereItsEncoderIsInstalled)
{
    SFileMem png;
    ASSERT_TRUE(EncodedPicture(8, 8, IMAGE_PNG, &png));
    ASSERT_TRUE(editor.LoadImage(&png));
    struct Format {
        int format;
        const char* mime;
    };
    const Format formats[] = {{IMAGE_BMP, "image/bmp"}, {IMAGE_JPEG, "image/jpeg"}, {IMAGE_PNG, "image/png"},
                              {IMAGE_GIF, "image/gif"}};
    std::string found;
    for (const Format& f : formats) {
        CLSID clsid;
        // What the system offers decides the expected result, so the test holds on a machine that
        // lacks an encoder. A missing one must make the save fail and leave the output empty.
        bool installed = GetEncoderClsid(f.mime, &clsid);
        found += std::string(" ") + f.mime + (installed ? "" : " (missing)");
        SFileMem out;
        EXPECT_EQ(editor.SaveImage(&out, f.format), installed) << f.mime;
        EXPECT_EQ(out.GetSize() > 0, installed) << f.mime;
    }
    printf("encoders:%s\n", found.c_str());
    SImageEditor empty;
    SFileMem out;
    EXPECT_FALSE(empty.SaveImage(&out, IMAGE_PNG)) << "no picture, no save";
    EXPECT_FALSE(editor.SaveImage(nullptr, IMAGE_PNG));
}

TEST_F(SImageEditorTest, ZoomGeometryAndTheToolsPanel)
{
    SFileMem png;
    ASSERT_TRUE(EncodedPicture(20, 10, IMAGE_PNG, &png));
    ASSERT_TRUE(editor.LoadImage(&png));
    // Zoom is held between 1 and 32, tried here from both sides.
    editor.SetZoom(40);
    EXPECT_EQ(editor.GetZoom(), 32);
    editor.SetZoom(0);
    EXPECT_EQ(editor.GetZoom(), 1);
    editor.SetZoom(2);
    RECT rect = editor.GetImageRect();
    int width = editor.GetClientWidth(), height = editor.GetClientHeight();
    // At zoom 2 the 20 x 10 picture takes 40 x 20 screen pixels, and half of the remaining space
    // lies before it.
    EXPECT_EQ(rect.left, (width - 40) / 2) << "a small picture is centred";
    EXPECT_EQ(rect.top, (height - 20) / 2);
    int px = -1, py = -1;
    // Offsets 5 and 3 at zoom 2 round down to pixel (2, 1).
    EXPECT_TRUE(editor.PointToPixel(rect.left + 5, rect.top + 3, &px, &py));
    EXPECT_EQ(px, 2);
    EXPECT_EQ(py, 1);
    EXPECT_FALSE(editor.PointToPixel(rect.left - 1, rect.top, &px, &py));
    editor.SetZoom(32);
    // 20 pixels at zoom 32 are 640 wide, more than the 300 the window was given.
    EXPECT_EQ(editor.GetImageRect().left, 0) << "a picture wider than the window scrolls from its edge";

    SPanelCtrl* panel = editor.GetToolsPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetGroupCount(), 2);
    EXPECT_EQ(panel->GetButtonCount(SImageEditor::GROUP_TOOLS), 5);
    EXPECT_TRUE(panel->IsButtonChecked(SImageEditor::GROUP_TOOLS, 0));
    editor.PressPanelButton(SImageEditor::GROUP_TOOLS, 2);
    EXPECT_EQ(editor.GetTool(), SImageEditor::TOOL_ZOOM);
    editor.PressPanelButton(SImageEditor::GROUP_TOOLS, 2);
    EXPECT_EQ(editor.GetTool(), SImageEditor::TOOL_ZOOM) << "the checked button again changes nothing";
    EXPECT_EQ(editor.presses, 2) << "but the hook hears both presses";

    SImageEditor bare;
    SFileMem icons;
    // 80 x 16 makes five squares of 16 pixels, as many as the panel has tool buttons.
    ASSERT_TRUE(EncodedPicture(80, 16, IMAGE_PNG, &icons));
    EXPECT_FALSE(bare.SetToolIcons(&icons)) << "no panel, no icons";
    EXPECT_TRUE(editor.SetToolIcons(&icons));
    EXPECT_TRUE(editor.SetToolsWindow(nullptr));
    EXPECT_EQ(editor.GetToolsPanel(), nullptr);
}

}  // namespace
