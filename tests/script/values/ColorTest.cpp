// The Color class through its dispatcher: its three formats, the
// conversions between them and the values other classes read from it.
#include <windows.h>

#include <stdint.h>

#include "PObjColor.h"
#include "ValueTestSupport.h"

namespace valuetest {
namespace {

// Drives one Color object, made by class name for each test, by calling its members through the
// dispatcher and reading integer, float or text results. Its format number (0 RGB, 1 ARGB, 2 YUV)
// decides what is stored, so the same getter may convert first. The tests depend on call order:
// choosing a format resets the colour to black, so components are set after it.
class ColorTest : public ValueClassTest {
protected:
    void SetUp() override
    {
        ValueClassTest::SetUp();
        color = Make("Color");
    }

    int64_t Get(const char* getter) { return Call(color, getter).i; }

    PObject* color = nullptr;
};

TEST_F(ColorTest, NewColorIsOpaqueBlack)
{
    EXPECT_EQ(Get("GetFormat"), 0);
    EXPECT_EQ(Get("GetRGB"), 0);
    EXPECT_EQ(Get("GetARGB"), 0xFF000000LL);
    EXPECT_EQ(Get("GetAlpha"), 255);
    EXPECT_EQ(Call(color, "GetHtmlRGB").s, "#000000");
}

TEST_F(ColorTest, SettersAnswerTheColorAndCutToBytes)
{
    // 0x1FF loses its high bit and becomes 255. GetRGB holds red in the lowest byte, as a Windows
    // COLORREF does, while GetARGB holds it in bits 16 to 23.
    Result r = Call(color, "ToRGB", {0x1FF, 0, 0});
    EXPECT_EQ(r.i, (int64_t)(intptr_t)color) << "answers itself for chaining";
    EXPECT_EQ(Get("GetRGB"), 255);
    EXPECT_EQ(Get("GetARGB"), 0xFFFF0000LL);
    EXPECT_EQ(Get("GetU"), 255) << "red difference";
    EXPECT_EQ(Get("GetV"), 85) << "blue difference";
    EXPECT_EQ(Call(color, "SetAlpha", {10}).i, (int64_t)(intptr_t)color);
    EXPECT_EQ(Get("GetAlpha"), 255) << "an RGB colour has no alpha of its own";
}

TEST_F(ColorTest, ArgbKeepsItsAlpha)
{
    Call(color, "SetFormat", {1});
    Call(color, "ToARGB", {128, 1, 2, 3});
    EXPECT_EQ(Get("GetARGB"), 0x80010203LL);
    EXPECT_EQ(Get("GetRGB"), 0x030201);
    EXPECT_EQ(Get("GetAlpha"), 128);
    // The RGB value brings no alpha, so the earlier 128 gives way to 255 although the format is
    // still ARGB.
    Call(color, "SetRGB", {0x030201});
    EXPECT_EQ(Get("GetAlpha"), 255);
    Call(color, "SetARGB", {0x7F102030LL});
    EXPECT_EQ(Get("GetAlpha"), 0x7F);
    EXPECT_EQ(Get("GetRed"), 0x10);
    EXPECT_EQ(Get("GetBlue"), 0x30);
    Call(color, "SetFormat", {5});
    EXPECT_EQ(Get("GetFormat"), 0) << "an unknown format is RGB";
    EXPECT_EQ(Get("GetARGB"), 0xFF000000LL);
}

TEST_F(ColorTest, YuvFormatConvertsOnRead)
{
    Call(color, "SetFormat", {2});
    EXPECT_EQ(Get("GetRGB"), 0) << "reset to black";
    Call(color, "ToYUV", {100, 128, 128});
    EXPECT_EQ(Get("GetRed"), 99) << "the conversions truncate";
    EXPECT_EQ(Get("GetGreen"), 100);
    EXPECT_EQ(Get("GetBlue"), 100);
    EXPECT_EQ(Get("GetYUV"), 100 << 16 | 128 << 8 | 128);
    Call(color, "SetYUV", {0x40A020});
    EXPECT_EQ(Get("GetY"), 0x40);
    EXPECT_EQ(Get("GetU"), 0xA0);
    EXPECT_EQ(Get("GetV"), 0x20);
    EXPECT_EQ(Get("GetYUV"), 0x40A020);
    // Red is not stored in this format: setting it converts to RGB and back, hence the tolerance
    // of 2 below.
    Call(color, "SetRed", {200});
    EXPECT_NE(Get("GetYUV"), 0x40A020) << "a red component changes the stored Y, U and V";
    EXPECT_NEAR((double)Get("GetRed"), 200, 2);
}

TEST_F(ColorTest, ComponentOfTheOtherSpaceKeepsItsNeighbours)
{
    Call(color, "ToRGB", {100, 150, 200});
    int64_t u = Get("GetU");
    int64_t y = Get("GetY");
    Call(color, "SetV", {100});
    EXPECT_NEAR((double)Get("GetV"), 100, 1);
    EXPECT_NEAR((double)Get("GetU"), (double)u, 1);
    EXPECT_NEAR((double)Get("GetY"), (double)y, 1);
    // Starts again from the same RGB values, since SetV has already altered them and u and y were
    // read before that.
    Call(color, "ToRGB", {100, 150, 200});
    Call(color, "SetY", {y - 20});
    EXPECT_NEAR((double)Get("GetY"), (double)(y - 20), 1);
    EXPECT_NEAR((double)Get("GetU"), (double)u, 1);
}

TEST_F(ColorTest, FloatComponents)
{
    Call(color, "SetFormat", {2});
    Call(color, "ToFloatYUV", {1.5, 0.0, -0.5});
    EXPECT_EQ(Get("GetY"), 255) << "clamped";
    EXPECT_EQ(Get("GetU"), 127) << "0 + 0.5 scales to 127";
    EXPECT_EQ(Get("GetV"), 0);
    EXPECT_DOUBLE_EQ(Call(color, "GetFloatY").f, 1.0);
    // Reading maps the middle byte 128 to 0.0, but writing computes (0 + 0.5) * 255 = 127.5 and
    // cuts it to 127, so a read followed by a write is not neutral.
    Call(color, "SetU", {128});
    EXPECT_EQ(Call(color, "GetFloatU").f, 0.0);
    Call(color, "SetFloatU", {Call(color, "GetFloatU").f});
    EXPECT_EQ(Get("GetU"), 127) << "the round trip moves down by one";
    Call(color, "SetFloatV", {0.5});
    EXPECT_EQ(Get("GetV"), 255);
}

TEST_F(ColorTest, TextSystemColoursAndCopies)
{
    Call(color, "SetHtmlRGB", {"#FF8000"});
    EXPECT_EQ(Get("GetRGB"), 0x0080FF);
    EXPECT_EQ(Call(color, "GetHtmlRGB").s, "#FF8000");
    // Text that is not read as a colour gives black and does not keep the orange set before.
    Call(color, "SetHtmlRGB", {"orange"});
    EXPECT_EQ(Get("GetRGB"), 0);

    Call(color, "System", {5});
    EXPECT_EQ(Get("GetRGB"), (int64_t)GetSysColor(COLOR_WINDOW));

    PObject* other = Make("Color");
    Call(other, "SetFormat", {1});
    Call(other, "ToARGB", {9, 8, 7, 6});
    // Copy takes the format along with the components; color was RGB until here.
    EXPECT_TRUE(Call(color, "Copy", {other}).ok);
    EXPECT_EQ(Get("GetFormat"), 1);
    EXPECT_EQ(Get("GetARGB"), 0x09080706);

    // The unchecked downcast holds because Make("Color") created the object.
    PObjColor* typed = static_cast<PObjColor*>(color);
    EXPECT_EQ(typed->ToColorRef(), 0x060708u);
    EXPECT_EQ(typed->ToARGB(), 0x09080706u);
    typed->SetColor(1, 2, 3, 4);
    EXPECT_EQ(typed->ToARGB(), 0x01020304u);
    typed->SetColorRef(0x112233);
    EXPECT_EQ(typed->ToARGB(), 0xFF332211u);

    // Bit 2 turns on the check for missing object arguments; the refused Copy must leave the
    // colour as SetColorRef left it.
    SetChecks(2);
    Result r = Call(color, "Copy", {(PObject*)nullptr});
    EXPECT_CHECK_ERROR(r, 3002);
    EXPECT_EQ(Get("GetARGB"), 0xFF332211LL) << "unchanged";
}

}  // namespace
}  // namespace valuetest
