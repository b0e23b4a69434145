// Sprites, texts and the mouse cursor, read back from the back buffer of an
// 800 x 600 engine on the 100 x 100 board.
#include <cstring>

#include "OverlayFixture.h"
#include "SDxSprite.h"
#include "SDxText.h"

namespace {

// Each test starts with a fresh engine, its first layer and a plain red texture. Positions and
// sizes are in board units, so on this back buffer one unit is 8 pixels across and 6 pixels down.
// The expected pixel numbers below all follow from that.
class SpriteTest : public DxTest {
protected:
    void SetUp() override
    {
        DxTest::SetUp();
        engine = MakeEngine(800, 600, &window);
        ASSERT_NE(engine, nullptr);
        layer = engine->GetFirstLayer();
        red = LoadColorTexture(*engine, 0xFF0000);
    }

    SDx* engine = nullptr;
    SWnd* window = nullptr;
    SDxLayer* layer = nullptr;
    SDxTexture* red = nullptr;
};

}  // namespace

TEST_F(SpriteTest, NewSpriteCoversTheBackBuffer)
{
    // The numbers after the texture are the columns and rows of the frame grid, the frame count,
    // where -1 takes the whole grid, and the inset of each frame.
    SDxSprite* sprite = layer->NewSprite(red, 1, 1, -1, 0, nullptr);
    ASSERT_NE(sprite, nullptr);
    Step(engine);
    ASSERT_EQ(frame.width, 800);
    // The last pixels, 799 and 599, are included so that a sprite ending one pixel short is caught
    // as well as one that starts late.
    for (POINT p : {POINT{0, 0}, POINT{799, 0}, POINT{0, 599}, POINT{799, 599}, POINT{400, 300}})
        EXPECT_TRUE(NearColor(frame.At(p.x, p.y), 0xFF0000)) << p.x << "," << p.y;
    EXPECT_EQ(sprite->GetAlpha(), 255);
    EXPECT_FLOAT_EQ(sprite->GetX(), 50.0f);
}

TEST_F(SpriteTest, DerivedHeightFollowsTheImageRatio)
{
    SDxTexture* wide = LoadColorTexture(*engine, 0xFF0000, 8, 4);
    ASSERT_FLOAT_EQ(wide->GetImageRatio(), 2.0f);
    SDxSprite* sprite = layer->NewSprite(wide, 1, 1, -1, 0, nullptr);
    sprite->SetSize(50, -1);
    // A negative height asks for one derived from the image, and GetHeight goes on returning a
    // negative number, not the drawn size. The drawn box is 50 units = 400 pixels wide and, at
    // ratio 2, 200 pixels high. Centred on (400, 300) that is x 200 to 600 and y 200 to 400.
    EXPECT_FLOAT_EQ(sprite->GetHeight(), -100.0f);
    Step(engine);
    auto isRed = [](uint32_t c) { return Red(c) > 128; };
    RECT box = BoxOf(frame, isRed);
    EXPECT_NEAR(box.left, 200, 1);
    EXPECT_NEAR(box.right, 600, 1);
    EXPECT_NEAR(box.top, 200, 1);
    EXPECT_NEAR(box.bottom, 400, 1);
}

TEST_F(SpriteTest, HotSpotAndAngle)
{
    SDxSprite* sprite = layer->NewSprite(red, 1, 1, -1, 0, nullptr);
    sprite->SetSize(20, 20);
    sprite->SetHotSpot(0, 0);
    // The angle is in radians and turns clockwise on the screen. The 160 pixel side then points
    // down from the hot spot, 300 + 160 = 460, and the 120 pixel side points left, 400 - 120 =
    // 280.
    sprite->SetAngle(3.14159265f / 2);
    Step(engine);
    // 160 x 120 pixels hanging from (400, 300), turned a quarter clockwise:
    // it now covers x 280..400 and y 300..460.
    RECT box = BoxOf(frame, [](uint32_t c) { return Red(c) > 128; });
    EXPECT_NEAR(box.left, 280, 1);
    EXPECT_NEAR(box.right, 400, 1);
    EXPECT_NEAR(box.top, 300, 1);
    EXPECT_NEAR(box.bottom, 460, 1);
}

TEST_F(SpriteTest, AlphaAndAdditiveBlending)
{
    SDxSprite* half = layer->NewSprite(red, 1, 1, -1, 0, nullptr);
    half->SetSize(50, 100);
    // The position is the sprite's centre, so 50 units around 25 fill the left half, pixels 0 to
    // 400. The additive pair around 75 fills the right half, and the two tests do not mix.
    half->SetPosition(25, 50);
    half->SetAlpha(128);
    SDxTexture* dim = LoadColorTexture(*engine, 0x640000);
    // Both sprites lie on the same place, so their reds add up: 0x64 + 0x64 = 0xC8. Ordinary
    // blending would leave 0x64. In the left half, alpha 128 over black leaves 0x80 of the full
    // red.
    for (int i = 0; i < 2; ++i) {
        SDxSprite* add = layer->NewSprite(dim, 1, 1, -1, 0, nullptr);
        add->SetSize(50, 100);
        add->SetPosition(75, 50);
        add->SetAdditive(true);
    }
    Step(engine);
    EXPECT_TRUE(NearColor(frame.At(200, 300), 0x800000)) << std::hex << frame.At(200, 300);
    EXPECT_TRUE(NearColor(frame.At(600, 300), 0xC80000)) << std::hex << frame.At(600, 300);

    // Alpha is clamped to 0 to 255 and not wrapped: 300 would otherwise become 44. It is the top
    // byte of the colour, so alpha 0 leaves the white below it as 0x00FFFFFF.
    half->SetAlpha(300);
    EXPECT_EQ(half->GetAlpha(), 255);
    half->SetAlpha(-5);
    EXPECT_EQ(half->GetAlpha(), 0);
    EXPECT_EQ(half->GetColor(), 0x00FFFFFFu);
}

TEST_F(SpriteTest, FadeStepsWithEngineTime)
{
    SDxSprite* sprite = layer->NewSprite(red, 1, 1, -1, 0, nullptr);
    Step(engine);
    // A start of -1 means the current alpha, here 255, so a fade to 255 has nothing to do and is
    // refused. A fade lasting 0 seconds is refused too.
    EXPECT_FALSE(sprite->Fade(-1, 255, 0, 1.0f, false, 0.0f)) << "already there";
    EXPECT_FALSE(sprite->Fade(-1, 128, 0, 0.0f, false, 0.0f));
    ASSERT_TRUE(sprite->Fade(-1, 128, 0, 1.0f, false, 0.0f));
    // 20 steps of 0.025 s are half of the one second fade: 255 - 127 / 2 = 191.5, which rounds to
    // 192 or 0xC0.
    for (int i = 0; i < 20; ++i)
        Step(engine, 0.025);
    EXPECT_EQ(sprite->GetAlpha(), 192);
    EXPECT_TRUE(NearColor(frame.At(400, 300), 0xC00000)) << std::hex << frame.At(400, 300);
    // These 30 steps bring the total to 1.25 s, past the end of the fade, so the alpha must stop
    // at its target and not run on below it.
    for (int i = 0; i < 30; ++i)
        Step(engine, 0.025);
    EXPECT_EQ(sprite->GetAlpha(), 128);
    EXPECT_FALSE(sprite->IsFading());

    // One loop runs back and stops at the start; hideAtEnd then hides it.
    ASSERT_TRUE(sprite->Fade(255, 0, 1, 0.5f, true, 0.0f));
    // Each direction takes 0.5 s, so the way to 0 and back is over after 40 steps, and the
    // remaining 20 show that it does not start again.
    for (int i = 0; i < 60; ++i)
        Step(engine, 0.025);
    EXPECT_EQ(sprite->GetAlpha(), 255);
    EXPECT_FALSE(sprite->IsFading());
    EXPECT_FALSE(sprite->IsVisible());
}

TEST_F(SpriteTest, FrameAnimationLoopsOrEnds)
{
    // Each of the four frames is 64 / 4 = 16 pixels wide and has one colour, so the colour on the
    // screen tells which frame was drawn.
    std::vector<uint32_t> colours = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
    SDxTexture* strip = LoadBmpTexture(*engine, MakeColumnsBmp(64, 16, colours, 16));
    ASSERT_NE(strip, nullptr);
    SDxSprite* sprite = layer->NewSprite(strip, 4, 1, -1, 0, nullptr);
    ASSERT_EQ(sprite->GetFrameCount(), 4);
    sprite->SetLoop(true);
    sprite->Play();
    // 10 frames a second, 0.025 s a step: frame k lasts four steps.
    int seen[5] = {-1, -1, -1, -1, -1};
    for (int step = 0; step < 20; ++step) {
        Step(engine, 0.025);
        // Only the second step of each group of four is sampled, which keeps the check away from
        // the moments when the frame changes. Steps 1, 5, 9, 13 and 17 fill seen[0] to seen[4],
        // and the last one shows the wrap back to frame 0.
        if (step % 4 != 1)
            continue;
        seen[step / 4] = sprite->GetFrame();
        EXPECT_TRUE(NearColor(frame.At(400, 300), colours[size_t(sprite->GetFrame())], 8))
            << step << " " << std::hex << frame.At(400, 300);
    }
    EXPECT_EQ(seen[0], 0);
    EXPECT_EQ(seen[1], 1);
    EXPECT_EQ(seen[2], 2);
    EXPECT_EQ(seen[3], 3);
    EXPECT_EQ(seen[4], 0);

    // Without loop the animation ends past its last frame, undrawn.
    sprite->SetLoop(false);
    sprite->Play();
    // Four frames last 0.4 s and 17 steps make 0.425 s, just enough to pass the end. The frame
    // number is then 4, one past the last frame, and the sprite leaves the background black.
    for (int step = 0; step < 17; ++step)
        Step(engine, 0.025);
    EXPECT_EQ(sprite->GetFrame(), 4);
    EXPECT_FALSE(sprite->IsPlaying());
    EXPECT_EQ(frame.At(400, 300), 0u);

    // SetFrame accepts the frame count itself, not beyond.
    sprite->SetFrame(2);
    Step(engine);
    EXPECT_TRUE(NearColor(frame.At(400, 300), colours[2], 8));
    sprite->SetFrame(4);
    EXPECT_EQ(sprite->GetFrame(), 4);
    // A frame number out of range is ignored and not clamped or wrapped, so the earlier 4 stays.
    sprite->SetFrame(5);
    EXPECT_EQ(sprite->GetFrame(), 4);
}

TEST_F(SpriteTest, FrameGridAndRefusals)
{
    SDxTexture* sheet = LoadColorTexture(*engine, 0xFF0000, 256, 128);
    SDxSprite* sprite = layer->NewSprite(sheet, 4, 2, -1, 0, nullptr);
    ASSERT_EQ(sprite->GetFrameCount(), 8);
    // Frames are numbered row by row. The sheet's frames are 256 / 4 = 64 by 128 / 2 = 64 pixels,
    // and frame 5 is column 1 of row 1, which starts at (64, 64).
    const RECT* five = sprite->GetFrameRect(5);
    ASSERT_NE(five, nullptr);
    EXPECT_EQ(five->left, 64);
    EXPECT_EQ(five->top, 64);
    EXPECT_EQ(five->right, 128);
    EXPECT_EQ(five->bottom, 128);
    EXPECT_FALSE(sprite->SetTexture(sheet, 2, 2, -1, 0, nullptr)) << "the texture it has";

    // Frame sizes round halves up: a function of the texture's own width.
    const struct {
        int width, columns, expected;
    } table[] = {{100, 3, 33}, {102, 5, 20}, {105, 2, 53}, {100, 6, 17}};
    // 105 / 2 = 52.5 is the case that tells this rounding from truncation or rounding to even,
    // both of which give 52.
    for (const auto& row : table)
        EXPECT_EQ(int(DxRoundHalfUp(float(row.width) / float(row.columns))), row.expected) << row.width;
    SDxSprite* other = layer->NewSprite(nullptr, 1, 1, -1, 0, nullptr);
    SDxTexture* odd = LoadColorTexture(*engine, 0xFF0000, 100, 4);
    // The frame count may exceed the grid: 3 columns and 1 row with 6 frames leaves frames 3 to 5
    // counted but without a rectangle, so GetFrameRect can return null for a valid frame number.
    ASSERT_TRUE(other->SetTexture(odd, 3, 1, 6, 1, nullptr));
    // The expected width is taken from the loaded texture and not from the 100 asked for, so the
    // check holds even if the texture gets another size.
    EXPECT_EQ(other->GetFrameWidth(), int(DxRoundHalfUp(float(odd->GetWidth()) / 3.0f)));
    EXPECT_EQ(other->GetFrameCount(), 6);
    EXPECT_EQ(other->GetFrameRect(3), nullptr) << "frames beyond the grid have no rectangle";
    EXPECT_EQ(other->GetFrameRect(1)->left, other->GetFrameWidth() + 1) << "inset";

    // A grid finer than the texture's pixels is refused.
    EXPECT_EQ(layer->NewSprite(sheet, 257, 1, -1, 0, nullptr), nullptr);
    EXPECT_EQ(layer->NewSprite(sheet, 1, 129, -1, 0, nullptr), nullptr);
    // A frame count of 0 is refused as well, and the sprite keeps the texture it had, as the check
    // on odd further down confirms.
    EXPECT_FALSE(other->SetTexture(sheet, 1, 1, 0, 0, nullptr));

    // Removing the texture leaves the sprite with no texture, one frame.
    EXPECT_TRUE(engine->RemoveTexture(sheet));
    EXPECT_EQ(sprite->GetTexture(), nullptr);
    EXPECT_EQ(sprite->GetFrameCount(), 8 - 7);
    EXPECT_EQ(sprite->GetFrameRect(0), nullptr);
    EXPECT_EQ(other->GetTexture(), odd);
    Step(engine);
    // Only the two successful NewSprite calls count: the refused ones left nothing in the layer.
    EXPECT_EQ(layer->GetSprites().GetCount(), 2);
    EXPECT_TRUE(engine->RemoveSprite(sprite));
    EXPECT_FALSE(engine->RemoveSprite(nullptr));
    EXPECT_EQ(layer->GetSprites().GetCount(), 1);
}

namespace {

// Holds screen coordinates, as a real mouse position would. The test writes a client position into
// it and converts it with ClientToScreen before each step.
POINT fakeMouse = {0, 0};
bool FakeMouse(POINT* screen)
{
    *screen = fakeMouse;
    return true;
}

}  // namespace

TEST_F(SpriteTest, CursorLiesUnderTheMouse)
{
    engine->SetCursor(red, 3, 0, 0);
    ASSERT_NE(engine->GetCursor(), nullptr);
    engine->SetCursorSource(FakeMouse);
    fakeMouse = {400, 300};
    ClientToScreen(window->GetHandle(), &fakeMouse);
    Step(engine);
    EXPECT_FLOAT_EQ(engine->GetCursor()->GetX(), 50.0f);
    EXPECT_FLOAT_EQ(engine->GetCursor()->GetY(), 50.0f);
    // Pixels 4 to each side of the mouse tell where the picture hangs: red below and to the right,
    // background above and to the left, so the mouse is at its top left corner.
    EXPECT_TRUE(NearColor(frame.At(404, 304), 0xFF0000));
    EXPECT_EQ(frame.At(396, 296), 0u);

    // The window's client area at half the back buffer's size: the mouse
    // at client (100, 75) is back-buffer pixel (200, 150).
    window->SetClientSize(400, 300);
    fakeMouse = {100, 75};
    ClientToScreen(window->GetHandle(), &fakeMouse);
    // The cursor is placed in units of the client area: 100 of 400 pixels is 25, and 25 units on
    // the 800 wide back buffer are pixel 200.
    Step(engine);
    EXPECT_FLOAT_EQ(engine->GetCursor()->GetX(), 25.0f);
    EXPECT_FLOAT_EQ(engine->GetCursor()->GetY(), 25.0f);
    EXPECT_TRUE(NearColor(frame.At(204, 154), 0xFF0000));
    EXPECT_EQ(frame.At(196, 146), 0u);

    // The cursor goes with its texture.
    EXPECT_TRUE(engine->RemoveTexture(red));
    EXPECT_EQ(engine->GetCursor(), nullptr);
    // One more frame shows that the engine draws without the cursor it has just dropped.
    Step(engine);
}

TEST_F(SpriteTest, TextZoneShadowAndFace)
{
    SDxText* text = layer->NewText("Arial", 10, 0, true, SDxText::kCentredLine);
    ASSERT_NE(text, nullptr);
    // The zone is in board units too: 50 across is 400 pixels and 100 down is 600.
    text->SetZone(0, 0, 50, 100);
    RECT zone;
    text->GetPixelZone(&zone);
    EXPECT_EQ(zone.left, 0);
    EXPECT_EQ(zone.top, 0);
    EXPECT_EQ(zone.right, 400);
    EXPECT_EQ(zone.bottom, 600);
    EXPECT_EQ(text->GetShadowPixels(), 1);
    EXPECT_FLOAT_EQ(text->GetFontHeight(), 10.0f);

    text->SetText("HHHH");
    text->SetColor(0xFFFFFFFF);
    text->SetShadowColor(0xFFFF0000);
    Step(engine);
    int whites = 0, reds = 0;
    // White and red both have a full red channel, so green is what separates the text from its
    // shadow.
    RECT white = BoxOf(frame, [](uint32_t c) { return Green(c) > 128; }, &whites);
    RECT shadow = BoxOf(frame, [](uint32_t c) { return Red(c) > 128 && Green(c) < 64; }, &reds);
    // Enough pixels of both colours must exist before their boxes are compared, since the edges of
    // an empty box would mean nothing.
    ASSERT_GT(whites, 20);
    ASSERT_GT(reds, 10);
    EXPECT_LT(white.right, 400) << "inside its zone";
    // The shadow is the same text moved one pixel right and down, as GetShadowPixels says. It
    // therefore shows exactly one pixel beyond the white box on those two sides.
    EXPECT_EQ(shadow.right, white.right + 1);
    EXPECT_EQ(shadow.bottom, white.bottom + 1);

    // Without shadow no red pixel is left.
    text->EnableShadow(false);
    Step(engine);
    BoxOf(frame, [](uint32_t c) { return Red(c) > 128 && Green(c) < 64; }, &reds);
    EXPECT_EQ(reds, 0);
    text->Show(false);
    Step(engine);
    BoxOf(frame, [](uint32_t c) { return c != 0; }, &whites);
    EXPECT_EQ(whites, 0);

    // A 40-character face reaches the font cut to 31 characters.
    const char* longFace = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmn";
    ASSERT_EQ(strlen(longFace), 40u);
    ASSERT_TRUE(text->SetFont(longFace, 5, 1));
    D3DXFONT_DESCA desc;
    ASSERT_EQ(text->GetFont()->GetDescA(&desc), D3D_OK);
    // The descriptor's name field has 32 characters including the closing zero. The text object
    // itself still returns the full 40 character name, so the two names can differ.
    EXPECT_EQ(strlen(desc.FaceName), 31u);
    EXPECT_EQ(strncmp(desc.FaceName, longFace, 31), 0);
    EXPECT_EQ(desc.Weight, 700u);
    EXPECT_STREQ(text->GetFontName().GetBuffer(), longFace);
    // Changing the font must not lose the text that was set before.
    EXPECT_STREQ(text->GetText().GetBuffer(), "HHHH");

    // SetAlign replaces the whole format; removal finds the text.
    text->SetAlign(1);
    EXPECT_EQ(text->GetAlign(), 1);
    SDxText* second = layer->NewText("Arial", 5, 0, false, 0);
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(second->HasShadow());
    EXPECT_TRUE(engine->RemoveText(text));
    EXPECT_FALSE(engine->RemoveText(nullptr));
    // The refused null removal took nothing away, so the second text is still there.
    EXPECT_EQ(layer->GetTexts().GetCount(), 1);
}
