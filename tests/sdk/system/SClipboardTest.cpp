/*
 * Puts text, a private data block, a bitmap and a RIFF wave block on the Windows clipboard and
 * reads them back through the same wrapper. The clipboard is shared by the whole desktop session,
 * so another program that writes to it during a run can upset the results. Refusals are checked by
 * leaving a known text there first and finding it unchanged afterwards.
 */
#include "SClipboard.h"

#include "SFileMem.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

namespace {

std::string Str(const SString& s)
{
    return s.GetBuffer() ? std::string(s.GetBuffer(), s.GetLength()) : "";
}

// A picture holder as the clipboard sees one: a 2 x 2 image of four colours.
class TestImage {
public:
    explicit TestImage(bool hasPicture) : made(0), picture(hasPicture) {}
    bool HasImage() const { return picture; }
    HBITMAP GetHBitmap()
    {
        ++made;
        const DWORD pixels[4] = {0x00FF0000, 0x0000FF00, 0x000000FF, 0x00FFFFFF};
        return CreateBitmap(2, 2, 1, 32, pixels);
    }
    int made;

private:
    bool picture;
};

std::vector<DWORD> PixelsOf(HBITMAP bitmap)
{
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = 2;
    // A negative height asks GetDIBits for rows from the top down, so the pixels come back in the
    // order TestImage lists them.
    info.bmiHeader.biHeight = -2;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    std::vector<DWORD> pixels(4, 0xDEADBEEF);
    HDC dc = GetDC(nullptr);
    int lines = GetDIBits(dc, bitmap, 0, 2, pixels.data(), &info, DIB_RGB_COLORS);
    ReleaseDC(nullptr, dc);
    // A failed or partial read returns an empty vector, which cannot equal the four expected
    // pixels.
    if (lines != 2) pixels.clear();
    // The top byte of a 32-bit BI_RGB pixel carries no colour, so it is masked off before
    // comparing.
    for (DWORD& p : pixels) p &= 0x00FFFFFF;
    return pixels;
}

// Builds a block whose size field need not match its real length. Riff(12, 20) gives "RIFF", the
// bytes 0C 00 00 00 (low byte first) and the twelve letters 'i' to 't'.
std::string Riff(uint32_t sizeField, size_t total)
{
    std::string block = "RIFF";
    for (int i = 0; i < 4; ++i) block += char(sizeField >> (8 * i));
    while (block.size() < total) block += char('a' + block.size() % 26);
    return block;
}

}  // namespace

TEST(SClipboard, TextRoundTrip)
{
    const char* texts[] = {"plain", "", "two\r\nlines \xe9", "a much longer text that goes on and on"};
    for (const char* text : texts) {
        ASSERT_TRUE(SClipboard::SetText(text)) << text;
        EXPECT_EQ(Str(SClipboard::GetText()), text);
    }
}

TEST(SClipboard, PrivateDataBlock)
{
    SFileMem source;
    source.SetData("0123456789", 10);
    struct Case {
        int position;
        int count;
        bool ok;
        const char* put;
    };
    // A count of -1 takes the rest of the stream: from position 7 of 10 that is "789". Nothing
    // left, a count of 0, or more than remains (3 bytes from position 8) is refused.
    const Case cases[] = {
        {0, -1, true, "0123456789"}, {3, 4, true, "3456"},  {7, -1, true, "789"},
        {10, -1, false, nullptr},    {8, 3, false, nullptr}, {0, 0, false, nullptr},
        {2, 8, true, "23456789"},
    };
    for (const Case& c : cases) {
        // Putting a text before each case removes the block of the case before, so GetData cannot
        // return old bytes after a refusal.
        ASSERT_TRUE(SClipboard::SetText("before"));
        source.Seek(c.position);
        EXPECT_EQ(SClipboard::SetData(c.count, &source), c.ok) << c.position << "," << c.count;
        SFileMem out;
        int got = SClipboard::GetData(&out);
        if (!c.ok) {
            EXPECT_EQ(got, 0);
            EXPECT_EQ(Str(SClipboard::GetText()), "before") << "a refused put changes nothing";
            continue;
        }
        EXPECT_EQ(std::string(out.GetData(), out.GetSize()), c.put);
        EXPECT_EQ(got, int(strlen(c.put)));
        EXPECT_EQ(source.GetPosition(), c.position + got) << "the stream advances";
    }
    EXPECT_FALSE(SClipboard::SetData(-1, nullptr));
    EXPECT_EQ(SClipboard::GetData(nullptr), 0);
}

TEST(SClipboard, ImageRoundTripAndRefusals)
{
    ASSERT_TRUE(SClipboard::SetText("kept"));
    TestImage empty(false);
    EXPECT_FALSE(SClipboard::SetImage(&empty));
    EXPECT_FALSE(SClipboard::SetImage(static_cast<TestImage*>(nullptr)));
    EXPECT_EQ(empty.made, 0);
    EXPECT_EQ(Str(SClipboard::GetText()), "kept");

    TestImage image(true);
    ASSERT_TRUE(SClipboard::SetImage(&image));
    HBITMAP onClipboard = SClipboard::GetBitmap();
    ASSERT_NE(onClipboard, nullptr);
    EXPECT_EQ(PixelsOf(onClipboard),
              (std::vector<DWORD>{0x00FF0000, 0x0000FF00, 0x000000FF, 0x00FFFFFF}));
    EXPECT_EQ(Str(SClipboard::GetText()), "") << "a bitmap is no text";
    EXPECT_FALSE(SClipboard::SetBitmap(nullptr));
}

TEST(SClipboard, WaveBlock)
{
    std::string block = Riff(12, 20);
    ASSERT_TRUE(SClipboard::SetWave(int(block.size()), block.data()));
    EXPECT_EQ(SClipboard::GetWaveSize(), 12);
    // The buffer is larger than the 20 bytes expected, so the '#' at index 20 shows that the copy
    // stopped there.
    std::vector<char> dest(32, '#');
    ASSERT_TRUE(SClipboard::GetWave(dest.data()));
    // The size field's bytes and the chunk's 8-byte header, from the start.
    EXPECT_EQ(std::string(dest.data(), 20), block);
    EXPECT_EQ(dest[20], '#');

    // A size field larger than the block is cut to the block.
    std::string lying = Riff(1000, 16);
    ASSERT_TRUE(SClipboard::SetWave(int(lying.size()), lying.data()));
    EXPECT_EQ(SClipboard::GetWaveSize(), 1000);
    // 1008 is the stated 1000 plus the 8-byte header, so even a copy that believed the size field
    // would stay inside the buffer.
    std::vector<char> room(1008, '#');
    ASSERT_TRUE(SClipboard::GetWave(room.data()));
    EXPECT_EQ(std::string(room.data(), 16), lying);
    EXPECT_EQ(room[16], '#');

    ASSERT_TRUE(SClipboard::SetText("no sound"));
    EXPECT_EQ(SClipboard::GetWaveSize(), 0);
    EXPECT_FALSE(SClipboard::GetWave(room.data()));
}
