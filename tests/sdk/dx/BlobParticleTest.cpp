// Billboards and particle systems: frame grids, animation, blending and
// depth read back from the back buffer; the particle births, colours and
// ageing by the engine clock with a seeded generator.
#include <cstdlib>

#include "OverlayFixture.h"
#include "SDxBlob.h"
#include "SDxParticle.h"

namespace {

// Drives blobs and particle systems through an engine with an 800 x 600 picture and checks them by
// their getters and by pixels. The base fixture makes the engine and takes its first layer before
// each test; a test then creates objects in that layer, sets them up and calls Step, whose time in
// seconds moves animation and particles on, before it reads pixels from frame. Expected screen
// places come from Projected, which uses the engine's own camera matrices. The particle fixture
// adds systems with a fixed birth rate, so that births per frame can be worked out by hand.
class BlobTest : public DxTest {
protected:
    void SetUp() override
    {
        DxTest::SetUp();
        engine = MakeEngine(800, 600);
        // A fatal failure here leaves SetUp before the null engine is used, and gtest then skips
        // the test body.
        ASSERT_NE(engine, nullptr);
        layer = engine->GetFirstLayer();
    }

    // The screen rectangle of the square of half size s around centre,
    // upright and facing the camera.
    RECT Projected(const D3DXVECTOR3& centre, float s)
    {
        SDxCamera* camera = engine->GetCamera(-1);
        // The size must match the one given to MakeEngine, or the projected corners no longer line
        // up with the pixels read back.
        D3DVIEWPORT9 viewport = {0, 0, 800, 600, 0, 1};
        D3DXMATRIX world;
        D3DXMatrixIdentity(&world);
        // World y points up and screen y down, so the corner at (-s, +s) gives left and top, and
        // the one at (+s, -s) gives right and bottom.
        D3DXVECTOR3 a = centre + D3DXVECTOR3(-s, s, 0), b = centre + D3DXVECTOR3(s, -s, 0), pa, pb;
        D3DXVec3Project(&pa, &a, &viewport, &camera->GetProjection(), &camera->GetView(), &world);
        D3DXVec3Project(&pb, &b, &viewport, &camera->GetProjection(), &camera->GetView(), &world);
        // Adding 0.5 before the cast rounds to the nearest pixel, which holds for coordinates from
        // 0 up, as the cast cuts towards zero.
        RECT r = {LONG(pa.x + 0.5f), LONG(pa.y + 0.5f), LONG(pb.x + 0.5f), LONG(pb.y + 0.5f)};
        return r;
    }

    SDx* engine = nullptr;
    SDxLayer* layer = nullptr;
};

}  // namespace

TEST_F(BlobTest, FrameGridAnimationAndSettings)
{
    SDxTexture* sheet = LoadColorTexture(*engine, 0xFF0000, 256, 128);
    // 256 x 128 pixels in 4 columns and 2 rows give 8 frames of 64 x 64. Frames count along the
    // rows: frame 5 is column 5 % 4 = 1, row 5 / 4 = 1, so its rectangle starts at (64, 64).
    SDxBlob* blob = layer->NewBlob(sheet, 4, 2, -1);
    ASSERT_NE(blob, nullptr);
    EXPECT_EQ(blob->GetFrameCount(), 8);
    EXPECT_EQ(blob->GetFrameWidth(), 64);
    const RECT* five = blob->GetFrameRect(5);
    ASSERT_NE(five, nullptr);
    EXPECT_EQ(five->left, 64);
    EXPECT_EQ(five->top, 64);
    EXPECT_EQ(five->right, 128);
    EXPECT_EQ(five->bottom, 128);
    EXPECT_FLOAT_EQ(blob->GetCentre().x, 32.0f);
    // 300 columns over 256 pixels would leave less than a pixel per frame, so no blob is made; the
    // count of 2 further down shows that none was left in the layer.
    EXPECT_EQ(layer->NewBlob(sheet, 300, 1, -1), nullptr) << "finer than the texture's pixels";

    // Setters given a value out of range don't keep it: blend 3 ends as DXBLEND_NONE and a width
    // of -5 as 0.
    blob->SetBlend(3);
    EXPECT_EQ(blob->GetBlend(), DXBLEND_NONE);
    blob->SetBlend(2);
    EXPECT_EQ(blob->GetBlend(), DXBLEND_ADD);
    blob->SetSize(-5, 2);
    EXPECT_EQ(blob->GetWidth(), 0.0f);

    // Three blobs: the newest first in the blob zone.
    SDxBlob* second = layer->NewBlob(sheet, 1, 1, 1);
    // Blobs follow the shapes in the object list, so the index equal to the shape count is the
    // first blob.
    EXPECT_EQ(layer->GetObjects().Get(layer->GetShapeCount()), second);
    EXPECT_EQ(layer->GetBlobCount(), 2);

    // Rate 10 with 4 frames and no loop: hidden, stopped, at frame 4 after
    // 0.4 s of frames.
    ASSERT_TRUE(blob->SetTexture(sheet, 4, 1, 4, true));
    blob->SetSize(2, 2);
    blob->SetPosition(0, 0, 10);
    blob->Play();
    // 15 steps of 0.025 s make 0.375 s, which at rate 10 is 3.75 frames, so frame 3 is still
    // showing. The sixteenth step reaches 0.4 s and frame 4, one past the last index, which marks
    // the end.
    for (int i = 0; i < 15; ++i)
        Step(engine, 0.025);
    EXPECT_EQ(blob->GetFrame(), 3);
    EXPECT_TRUE(blob->IsPlaying());
    Step(engine, 0.025);
    EXPECT_EQ(blob->GetFrame(), 4);
    EXPECT_FALSE(blob->IsPlaying());
    EXPECT_TRUE(blob->IsHidden());

    // Looping past the end wraps; a jump beyond a whole cycle lands on 0.
    blob->SetLoop(true);
    blob->Play();
    // 360 frames a second for 0.025 s is a jump of 9, more than the 4 frames of a cycle. The
    // result is 0 and not 9 % 4 = 1.
    blob->SetRate(360);
    Step(engine, 0.025);
    EXPECT_EQ(blob->GetFrame(), 0);
    EXPECT_FALSE(blob->IsHidden());
    // The end position 4 can be set although the frames are 0 to 3; asking for 5 leaves the blob
    // at 4.
    blob->SetFrame(4);
    EXPECT_EQ(blob->GetFrame(), 4);
    blob->SetFrame(5);
    EXPECT_EQ(blob->GetFrame(), 4);

    // Removing its texture leaves it with one empty frame.
    EXPECT_TRUE(engine->RemoveTexture(sheet));
    EXPECT_EQ(blob->GetTexture(), nullptr);
    EXPECT_EQ(blob->GetFrameCount(), 1);
    EXPECT_EQ(blob->GetFrameRect(0), nullptr);
    // A step with the texture gone checks that a blob without one gets through an update and a
    // draw.
    Step(engine);
    EXPECT_TRUE(layer->RemoveObject(second));
    EXPECT_EQ(layer->GetBlobCount(), 1);
}

TEST_F(BlobTest, BlobFillsItsProjectedRectangle)
{
    SDxTexture* red = LoadColorTexture(*engine, 0xFF0000);
    SDxBlob* blob = layer->NewBlob(red, 1, 1, -1);
    blob->SetSize(2, 2);
    blob->SetPosition(0, 0, 10);
    Step(engine);
    // Projected takes half the side, so 1 stands for the blob's size of 2.
    RECT want = Projected(D3DXVECTOR3(0, 0, 10), 1);
    RECT got = BoxOf(frame, [](uint32_t c) { return Red(c) > 128; });
    EXPECT_NEAR(got.left, want.left, 1);
    EXPECT_NEAR(got.top, want.top, 1);
    EXPECT_NEAR(got.right, want.right, 1);
    EXPECT_NEAR(got.bottom, want.bottom, 1);
    // Guards the four comparisons above: they would also pass on a rectangle shrunk to a few
    // pixels.
    EXPECT_GT(want.right - want.left, 50);

    // Seen from the side, with the camera turned to it, it still faces it.
    SDxCamera* camera = engine->GetCamera(-1);
    // The camera now looks along +x from 10 units away. A blob that kept its old facing would be
    // seen edge-on and cover next to no pixels, so the count proves the turn, and its forward
    // vector points back at the camera.
    camera->SetPosition(-10, 0, 10);
    camera->TurnTo(D3DXVECTOR3(0, 0, 10), true, true);
    Step(engine);
    int count = 0;
    BoxOf(frame, [](uint32_t c) { return Red(c) > 128; }, &count);
    EXPECT_GT(count, 1000);
    EXPECT_NEAR(blob->GetForward().x, -1.0f, 1e-4);
}

TEST_F(BlobTest, EachBlobBlendsItsOwnWayAndDepthHides)
{
    SDxTexture* dimRed = LoadColorTexture(*engine, 0x640000);
    SDxTexture* green = LoadColorTexture(*engine, 0x006400);
    SDxTexture* blue = LoadColorTexture(*engine, 0x0000C8);
    SDxShape* wall = layer->NewShape();
    AddSquare(wall, 5, dimRed);
    // The wall is the backdrop of both near blobs at z = 10, so their blending shows against a
    // known colour instead of black.
    wall->SetPosition(0, 0, 30);
    SDxBlob* add = layer->NewBlob(green, 1, 1, -1);
    add->SetSize(1, 1);
    add->SetPosition(-1, 0, 10);
    add->SetBlend(DXBLEND_ADD);
    SDxBlob* alpha = layer->NewBlob(blue, 1, 1, -1);
    alpha->SetSize(1, 1);
    alpha->SetPosition(1, 0, 10);
    // Behind the wall, its lower part hidden by depth.
    SDxBlob* behind = layer->NewBlob(green, 1, 1, -1);
    behind->SetSize(10, 10);
    // With size 10 around y = 6 the far blob spans y from 1 to 11, so its bottom edge lies behind
    // the wall and its top edge rises above it.
    behind->SetPosition(0, 6, 40);
    Step(engine);
    RECT a = Projected(D3DXVECTOR3(-1, 0, 10), 0.5f), b = Projected(D3DXVECTOR3(1, 0, 10), 0.5f);
    RECT c = Projected(D3DXVECTOR3(0, 6, 40), 5);
    uint32_t added = frame.At((a.left + a.right) / 2, (a.top + a.bottom) / 2);
    uint32_t covered = frame.At((b.left + b.right) / 2, (b.top + b.bottom) / 2);
    uint32_t hidden = frame.At((c.left + c.right) / 2, c.bottom - 3);
    // Adding green to the wall gives 0x640000 + 0x006400 = 0x646400, while the blob left at its
    // default blend replaces the wall's colour with its own blue.
    EXPECT_TRUE(NearColor(added, 0x646400)) << std::hex << added;
    EXPECT_TRUE(NearColor(covered, 0x0000C8)) << std::hex << covered;
    EXPECT_TRUE(NearColor(hidden, 0x640000)) << std::hex << hidden;
    // Above the wall the far blob shows.
    uint32_t above = frame.At((c.left + c.right) / 2, c.top + 3);
    EXPECT_TRUE(NearColor(above, 0x006400)) << std::hex << above;
}

namespace {

class ParticleTest : public BlobTest {
protected:
    SDxParticlePoint* MakeSystem(int capacity, float rate)
    {
        SDxTexture* white = LoadColorTexture(*engine, 0xFFFFFF);
        SDxParticlePoint* system = layer->NewParticle(white, 2, capacity);
        // Equal limits take the chance out of the birth rate, and a life of 100 seconds outlasts
        // the tests that keep it.
        system->minBornRate = system->maxBornRate = rate;
        system->lifeTime = 100;
        return system;
    }
    // Births in each of n frames of the given length.
    std::vector<int> Births(SDxParticlePoint* system, int n, double step)
    {
        std::vector<int> out;
        for (int i = 0; i < n; ++i) {
            // The difference in count equals the births only while no particle dies, so lifeTime
            // must exceed the time stepped here.
            int before = system->GetParticleCount();
            Step(engine, step);
            out.push_back(system->GetParticleCount() - before);
        }
        return out;
    }
};

}  // namespace

TEST_F(ParticleTest, BirthTables)
{
    srand(7);
    Step(engine);
    SDxParticlePoint* system = MakeSystem(1000, 50);
    EXPECT_EQ(system->GetCapacity(), 1000);
    system->Start(nullptr, -1);
    // 50 a second for 0.035 s is 1.75 births a frame, with the fraction carried over: 1.75 gives
    // 1, 0.75 + 1.75 = 2.5 gives 2, 0.5 + 1.75 = 2.25 gives 2 and leaves 0.25.
    std::vector<int> births = Births(system, 3, 0.035);
    EXPECT_EQ(births, (std::vector<int>{1, 2, 2}));
    EXPECT_NEAR(system->GetBornRemainder(), 0.25f, 1e-3);
    // 1000 / 35 is 28 in whole numbers, so 25 more frames make 28 in all, or 0.98 s and 28 * 1.75
    // = 49 births.
    births = Births(system, 1000 / 35 - 3, 0.035);
    EXPECT_NEAR(system->GetParticleCount(), 50, 2) << "about 50 in one second";

    SDxParticlePoint* other = MakeSystem(1000, 48);
    other->Start(nullptr, -1);
    // 48 * 0.03125 is exactly 1.5 a frame. The second frame reaches 0.5 + 1.5 = 2 but bears one: a
    // remainder of exactly 1 is carried on, not born. The third then has 2.5 and bears 2, and the
    // pattern repeats.
    EXPECT_EQ(Births(other, 7, 0.03125), (std::vector<int>{1, 1, 2, 1, 2, 1, 2}));

    // A full system gives no births until one dies.
    SDxParticlePoint* full = MakeSystem(5, 1000);
    full->Start(nullptr, -1);
    Births(full, 3, 0.03);
    EXPECT_EQ(full->GetParticleCount(), 5);
    // A blend of 7 ends as 0 and a capacity of 0 as 200. This is the fourth system made, hence
    // index 3 in the next line.
    EXPECT_EQ(layer->NewParticle(nullptr, 7, 0)->GetCapacity(), 200);
    EXPECT_EQ(layer->GetParticles().Get(3)->GetBlend(), 0);

    // A rate far beyond any capacity stays within it.
    SDxParticlePoint* flood = MakeSystem(10, 3.0e38f);
    flood->Start(nullptr, -1);
    Births(flood, 2, 0.03);
    EXPECT_EQ(flood->GetParticleCount(), 10);
}

TEST_F(ParticleTest, ColoursDurationAgeingAndHiding)
{
    srand(11);
    Step(engine);
    SDxParticlePoint* system = MakeSystem(100, 60);
    system->lifeTime = 1;
    system->SetColors(D3DXCOLOR(1, 0, 0, 1), D3DXCOLOR(0, 0, 1, 1), false, true);
    system->Start(nullptr, -1);
    // 60 * 0.025 = 1.5 gives a single birth, and Stop then prevents more while the living particle
    // goes on ageing. Twenty further steps bring it to 0.5 s of its 1 s life, halfway from red to
    // blue.
    Step(engine, 0.025);
    ASSERT_EQ(system->GetParticleCount(), 1);
    system->Stop();
    for (int i = 0; i < 20; ++i)
        Step(engine, 0.025);
    const D3DXCOLOR& c = system->GetParticle(0).color;
    EXPECT_NEAR(c.r, 0.5f, 1e-3);
    EXPECT_NEAR(c.g, 0.0f, 1e-3);
    EXPECT_NEAR(c.b, 0.5f, 1e-3);
    EXPECT_NEAR(c.a, 1.0f, 1e-3);
    // A hidden system keeps ageing: the particle dies at the end of its life.
    system->hidden = 1;
    // 21 steps rather than 20 take the age to 1.025 s, clear of rounding at exactly 1 s.
    for (int i = 0; i < 21; ++i)
        Step(engine, 0.025);
    EXPECT_EQ(system->GetParticleCount(), 0);

    // Fixed colours: the hue stays, the alpha fades; with colorSet clear the
    // start colour stays for the whole life.
    SDxParticlePoint* fixed = MakeSystem(100, 60);
    fixed->lifeTime = 1;
    fixed->SetColors(D3DXCOLOR(0.2f, 0.4f, 0.6f, 1), D3DXCOLOR(0.2f, 0.4f, 0.6f, 1), true, true);
    D3DXVECTOR3 upwards(0, 1, 0);
    // Equal limits leave a single direction, so the path is exact: 0.5 s at speed 100 is 50 units.
    // The step of its birth does not move the particle.
    fixed->SetDirectionRange(&upwards, &upwards);
    fixed->speed = 100;
    fixed->Start(nullptr, -1);
    Step(engine, 0.025);
    fixed->Stop();
    for (int i = 0; i < 20; ++i)
        Step(engine, 0.025);
    EXPECT_NEAR(fixed->GetParticle(0).color.g, 0.4f, 1e-3);
    EXPECT_NEAR(fixed->GetParticle(0).color.a, 0.5f, 1e-3);
    EXPECT_NEAR(fixed->GetParticle(0).position.y, 20 * 0.025 * 100, 1e-2) << "straight up at full speed";
    EXPECT_EQ(fixed->GetParticle(0).position.x, 0.0f);
    fixed->SetColors(D3DXCOLOR(0.2f, 0.4f, 0.6f, 1), D3DXCOLOR(0.2f, 0.4f, 0.6f, 1), true, false);
    // Had the fade gone on, the alpha would now be about 0.475.
    Step(engine, 0.025);
    EXPECT_NEAR(fixed->GetParticle(0).color.a, 0.5f, 1e-3) << "no longer blended";

    // Duration 0: stopped at the next update, without a birth.
    SDxParticlePoint* brief = MakeSystem(100, 1000);
    brief->Start(nullptr, 0);
    // At this rate 25 particles would be due in the step, so a count of 0 shows that the duration
    // is tested before the births.
    Step(engine, 0.025);
    EXPECT_FALSE(brief->IsRunning());
    EXPECT_EQ(brief->GetParticleCount(), 0);

    // The engine counts systems, not particles, and stopped or hidden ones are included.
    EXPECT_EQ(engine->GetParticleCount(), 3);
    EXPECT_TRUE(engine->RemoveParticle(brief));
    EXPECT_FALSE(engine->RemoveParticle(nullptr));
    EXPECT_EQ(engine->GetParticleCount(), 2);
}

TEST_F(ParticleTest, PointsShowAroundTheEmitterUntilReset)
{
    srand(3);
    Step(engine);
    SDxParticlePoint* system = MakeSystem(50, 200);
    system->speed = 0;
    system->size = 0.05f;
    D3DXVECTOR3 at(0, 0, 10);
    system->Start(&at, -1);
    // Two steps at 200 a second bear about 12 particles. With speed 0 they stay near the emitter,
    // which projects to the middle of the picture, (400, 300).
    Step(engine, 0.03);
    Step(engine, 0.03);
    ASSERT_GT(system->GetParticleCount(), 0);
    int lit = 0;
    RECT box = BoxOf(frame, [](uint32_t c) { return c != 0; }, &lit);
    EXPECT_GT(lit, 0);
    EXPECT_NEAR((box.left + box.right) / 2, 400, 3);
    EXPECT_NEAR((box.top + box.bottom) / 2, 300, 3);
    EXPECT_LT(box.right - box.left, 20);

    // Unlike Stop, which lets living particles finish, Reset also clears them from the next
    // picture.
    system->Reset();
    EXPECT_FALSE(system->IsRunning());
    Step(engine, 0.03);
    BoxOf(frame, [](uint32_t c) { return c != 0; }, &lit);
    EXPECT_EQ(lit, 0);
}

TEST_F(BlobTest, PickingAndText)
{
    SDxTexture* red = LoadColorTexture(*engine, 0xFF0000);
    SDxBlob* blob = layer->NewBlob(red, 1, 1, -1);
    blob->SetSize(4, 2);
    blob->SetPosition(0, 0, 10);
    DxPickQuery query;
    // The quad covers x from -2 to 2 and y from -1 to 1, so a ray along +z hits at x = 1.5 after
    // 10 units and misses at x = 2.5. The hit needs no polygons, as the blob reports none.
    query.origin = D3DXVECTOR3(1.5f, 0.5f, 0);
    query.direction = D3DXVECTOR3(0, 0, 1);
    ASSERT_TRUE(blob->Pick(query));
    EXPECT_EQ(query.hitObject, blob);
    EXPECT_NEAR(query.hitDistance, 10.0f, 1e-4);
    DxPickQuery miss;
    miss.origin = D3DXVECTOR3(2.5f, 0, 0);
    miss.direction = D3DXVECTOR3(0, 0, 1);
    EXPECT_FALSE(blob->Pick(miss)) << "outside the 4 x 2 quad";
    EXPECT_EQ(blob->GetPolygonCount(), 0);

    // A label drawn with the blob's font leaves the picture in place.
    ASSERT_TRUE(blob->SetFont(12));
    blob->SetText("label");
    Step(engine);
    EXPECT_NE(blob->GetFont(), nullptr);
    // The square of half size 1 shares its top edge and middle with the 4 x 2 blob, though not its
    // sides, so a point just below the top is valid for both.
    RECT want = Projected(D3DXVECTOR3(0, 0, 10), 1);
    EXPECT_TRUE(NearColor(frame.At((want.left + want.right) / 2, want.top + 2), 0xFF0000, 8));
}
