// Decals: clipping a shape's triangles against the decal's box, the
// facing test, texture coordinates, placement on a shape, a decal with more
// vertices than 16-bit indices reach, and its colour on the screen.
#include <cmath>
#include <cstdlib>

#include "DxFixture.h"
#include "SDxDecal.h"
#include "SImage.h"

namespace {

class DecalTest : public testing::Test {
protected:
    SDx engine;
    SDxLayer layer{&engine};
    SDxShape* shape = layer.NewShape();
    SDxDecal decal;

    // A 2 x 2 decal box around the origin facing -z (tangent x, binormal -y).
    void InitBox() { decal.Init(D3DXVECTOR3(1, 0, 0), nullptr, D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(0, 0, -1), 2, 2, 0, 0); }

    // Adds the triangle facing -z whatever the order of its corners.
    void AddFacingTriangle(D3DXVECTOR3 p, D3DXVECTOR3 q, D3DXVECTOR3 r)
    {
        D3DXTRI3 t = {{p, q, r}};
        SDxPoly probe;
        probe.triangle = t;
        if (probe.GetNormal().z > 0)
            std::swap(t.p[1], t.p[2]);
        shape->AddPolygon(t, nullptr, nullptr, 0);
    }
    void ExpectInsideBox()
    {
        for (int i = 0; i < decal.GetVertexCount(); ++i) {
            const D3DXVECTOR3& p = decal.GetPosition(i);
            EXPECT_LE(std::fabs(p.x), 1.0f + 1e-4f) << i;
            EXPECT_LE(std::fabs(p.y), 1.0f + 1e-4f) << i;
            EXPECT_LE(std::fabs(p.z), 1.0f + 1e-4f) << i;
        }
    }
};

}  // namespace

TEST_F(DecalTest, ClippingCounts)
{
    InitBox();
    // Wholly inside: three vertices, one triangle.
    AddFacingTriangle(D3DXVECTOR3(-0.5f, -0.5f, 0), D3DXVECTOR3(0.5f, -0.5f, 0), D3DXVECTOR3(0, 0.5f, 0));
    decal.ClipShape(shape);
    EXPECT_EQ(decal.GetVertexCount(), 3);
    EXPECT_EQ(decal.GetTriangleCount(), 1);

    // Cutting three corners of the box: seven vertices, a fan of five.
    shape->Clear();
    InitBox();
    AddFacingTriangle(D3DXVECTOR3(1.5f, 0, 0), D3DXVECTOR3(-1.0f / 3, -11.0f / 6, 0), D3DXVECTOR3(-4, 5.5f, 0));
    decal.ClipShape(shape);
    EXPECT_EQ(decal.GetVertexCount(), 7);
    EXPECT_EQ(decal.GetTriangleCount(), 5);
    ExpectInsideBox();
    const SDxDecal::Triangle& last = decal.GetTriangle(4);
    EXPECT_EQ(last.index[0], 0u);
    EXPECT_EQ(last.index[1], 5u);
    EXPECT_EQ(last.index[2], 6u);

    // Wholly outside one plane: nothing, at once.
    SDxDecal::ClipVertex outside[SDxDecal::kMaxClipVertices] = {
        {D3DXVECTOR3(2, 0, 0), D3DXVECTOR3(0, 1, 0)},
        {D3DXVECTOR3(3, 0, 0), D3DXVECTOR3(0, 1, 0)},
        {D3DXVECTOR3(2, 1, 0), D3DXVECTOR3(0, 1, 0)}};
    EXPECT_EQ(decal.ClipPolygon(outside, 3), 0);

    // Random tilted triangles through the box never leave more than nine
    // corners, and every piece stays inside.
    srand(5);
    auto random = [] { return float(rand()) / RAND_MAX * 6.0f - 3.0f; };
    int most = 0;
    for (int i = 0; i < 300; ++i) {
        shape->Clear();
        InitBox();
        D3DXVECTOR3 p(random(), random(), random() * 0.5f), q(random(), random(), random() * 0.5f),
            r(random(), random(), random() * 0.5f);
        AddFacingTriangle(p, q, r);
        decal.ClipShape(shape);
        EXPECT_LE(decal.GetVertexCount(), SDxDecal::kMaxClipVertices);
        if (decal.GetVertexCount() > 0) {
            EXPECT_EQ(decal.GetTriangleCount(), decal.GetVertexCount() - 2);
        }
        most = decal.GetVertexCount() > most ? decal.GetVertexCount() : most;
        ExpectInsideBox();
    }
    EXPECT_GE(most, 6);
}

TEST_F(DecalTest, FacingTextureCoordinatesAndColours)
{
    // Edge-on to the decal: nothing; 76 degrees (cosine below 0.25):
    // nothing; 74 degrees: received.
    InitBox();
    shape->AddPolygon({{D3DXVECTOR3(0, -1, -1), D3DXVECTOR3(0, -1, 1), D3DXVECTOR3(0, 1, 0)}}, nullptr, nullptr, 0);
    decal.ClipShape(shape);
    EXPECT_EQ(decal.GetTriangleCount(), 0);
    const struct {
        float degrees;
        bool received;
    } angles[] = {{76, false}, {74, true}, {0, true}};
    for (const auto& row : angles) {
        shape->Clear();
        InitBox();
        float a = row.degrees * 3.14159265f / 180;
        // The square turned about the y axis by a.
        float c = std::cos(a) * 0.5f, s = std::sin(a) * 0.5f;
        AddFacingTriangle(D3DXVECTOR3(-c, -0.5f, -s), D3DXVECTOR3(c, -0.5f, s), D3DXVECTOR3(0, 0.5f, 0));
        decal.ClipShape(shape);
        EXPECT_EQ(decal.GetTriangleCount() > 0, row.received) << row.degrees;
        if (decal.GetVertexCount() > 0 && row.degrees == 0) {
            EXPECT_FLOAT_EQ(decal.GetColor(0).a, 0.0f) << "the clipped corners carry the normal (0, 1, 0)";
        }
    }

    // u = 1 at centre + T w / 2; the centre maps to (0.5, 0.5).
    decal.Init(D3DXVECTOR3(0, 1, 0), nullptr, D3DXVECTOR3(5, 5, 5), D3DXVECTOR3(1, 0, 0), 4, 2, 0, 0);
    SDxDecal::ClipVertex corners[3] = {{D3DXVECTOR3(5, 7, 5), D3DXVECTOR3(1, 0, 0)},
                                       {D3DXVECTOR3(5, 5, 5), D3DXVECTOR3(1, 0, 0)},
                                       {D3DXVECTOR3(5, 5, 6), D3DXVECTOR3(1, 0, 0)}};
    decal.AddPolygon(corners, 3);
    decal.ComputeTexCoords();
    EXPECT_FLOAT_EQ(decal.GetTexCoord(0).x, 1.0f);
    EXPECT_FLOAT_EQ(decal.GetTexCoord(1).x, 0.5f);
    EXPECT_FLOAT_EQ(decal.GetTexCoord(1).y, 0.5f);
    EXPECT_FLOAT_EQ(decal.GetBinormal().z, 1.0f);
    EXPECT_FLOAT_EQ(decal.GetTexCoord(2).y, 1.0f);
    EXPECT_FLOAT_EQ(decal.GetColor(0).a, 1.0f);
}

TEST_F(DecalTest, PlacingOnAShape)
{
    AddSquare(shape, 2, nullptr);
    shape->SetPosition(10, 0, 0);
    EXPECT_FALSE(shape->NewDecal(2, D3DXVECTOR3(10, 0, 0), 1, 1, nullptr, 0, 0, 0));
    ASSERT_TRUE(shape->NewDecal(0, D3DXVECTOR3(10, 0, 0), 1, 1, nullptr, 0, 1, 0));
    EXPECT_EQ(shape->GetDecalCount(), 1);
    EXPECT_FLOAT_EQ(shape->GetDecal(0)->GetCentre().x, 0.0f) << "kept in local space";
    EXPECT_FALSE(shape->NewDecal(0, D3DXVECTOR3(10.5f, 0, 0), 1, 1, nullptr, 0, 1, 0)) << "too close";
    EXPECT_TRUE(shape->NewDecal(0, D3DXVECTOR3(10, 0, 0), 1, 1, nullptr, 0, 0, 0));
    EXPECT_EQ(shape->GetDecal(1)->GetNumber(), 1);
    // Far from every polygon nothing is cut and nothing kept.
    EXPECT_FALSE(shape->NewDecal(0, D3DXVECTOR3(40, 0, 0), 1, 1, nullptr, 0, 0, 0));
    EXPECT_EQ(shape->GetDecalCount(), 2);

    // The angle turns the tangent about the normal, the same wherever the
    // polygon lies.
    ASSERT_TRUE(shape->NewDecal(0, D3DXVECTOR3(10, 0, 0), 1, 1, nullptr, 3.14159265f / 2, 0, 0));
    D3DXVECTOR3 t0 = shape->GetDecal(0)->GetTangent(), t2 = shape->GetDecal(2)->GetTangent();
    EXPECT_NEAR(D3DXVec3Dot(&t0, &t2), 0.0f, 1e-5);
    shape->MovePolygons(100, 0, 0);
    ASSERT_TRUE(shape->NewDecal(0, D3DXVECTOR3(110, 0, 0), 1, 1, nullptr, 3.14159265f / 2, 0, 0));
    D3DXVECTOR3 t3 = shape->GetDecal(3)->GetTangent();
    EXPECT_NEAR(D3DXVec3Dot(&t2, &t3), 1.0f, 1e-5);

    shape->RemoveAllDecals();
    EXPECT_EQ(shape->GetDecalCount(), 0);
    EXPECT_EQ(shape->GetDecalCounter(), 0);
}

TEST_F(DecalTest, MoreVerticesThanSixteenBitIndices)
{
    ASSERT_TRUE(shape->CreateGridPolygons(nullptr, 20, 20, 200, 200, 1, 1));
    ASSERT_TRUE(shape->NewDecal(0, D3DXVECTOR3(0, 0, 0), 100, 100, nullptr, 0, 0, 0));
    const SDxDecal* big = shape->GetDecal(0);
    ASSERT_EQ(big->GetTriangleCount(), 80000);
    ASSERT_EQ(big->GetVertexCount(), 240000);
    for (int i : {0, 21845, 21846, 79999}) {
        const SDxDecal::Triangle& t = big->GetTriangle(i);
        const SDxPoly* poly = shape->GetPolygon(i);
        EXPECT_EQ(t.index[0], uint32_t(3 * i));
        // Stored reversed: P0, P2, P1.
        EXPECT_EQ(big->GetPosition(int(t.index[0])), poly->triangle.p[0]) << i;
        EXPECT_EQ(big->GetPosition(int(t.index[1])), poly->triangle.p[2]) << i;
        EXPECT_EQ(big->GetPosition(int(t.index[2])), poly->triangle.p[1]) << i;
    }
}

TEST_F(DxTest, DecalShowsItsColourAtItsPlace)
{
    SDx* engine = MakeEngine(800, 600);
    ASSERT_NE(engine, nullptr);
    SDxTexture* red = LoadColorTexture(*engine, 0xFF0000);
    SDxTexture* green = LoadColorTexture(*engine, 0x00FF00);
    SDxShape* wall = engine->GetFirstLayer()->NewShape();
    AddSquare(wall, 4, red);
    wall->SetPosition(0, 0, 10);
    ASSERT_TRUE(wall->NewDecal(0, D3DXVECTOR3(-1, -1, 10), 1, 1, green, 0, 0, 0));
    ASSERT_NE(wall->GetDecalBuffer(), nullptr);
    Step(engine);
    // (-1, -1) at distance 10 lies left of and below the centre.
    int count = 0;
    int left = 800, right = 0, top = 600, bottom = 0;
    for (int y = 0; y < 600; ++y) {
        for (int x = 0; x < 800; ++x) {
            if (!NearColor(frame.At(x, y), 0x00FF00, 8))
                continue;
            count++;
            left = x < left ? x : left;
            right = x > right ? x : right;
            top = y < top ? y : top;
            bottom = y > bottom ? y : bottom;
        }
    }
    ASSERT_GT(count, 100);
    EXPECT_LT(right, 400);
    EXPECT_GT(top, 300);
    EXPECT_TRUE(NearColor(frame.At(420, 280), 0xFF0000));
    // Rebuilding the shape rebuilds the decal buffer too.
    wall->MovePolygons(0, 0, 0);
    ASSERT_NE(wall->GetDecalBuffer(), nullptr);
    Step(engine);
    EXPECT_TRUE(NearColor(frame.At((left + right) / 2, (top + bottom) / 2), 0x00FF00, 8));
}

TEST_F(DxTest, ImageCutOutShowsOnlyTheOpaquePixels)
{
    SDx* engine = MakeEngine(800, 600);
    ASSERT_NE(engine, nullptr);
    // 8 x 8, clear but for a 2 x 2 opaque red block in the lower left
    // quarter and a half transparent pixel.
    SImage image;
    ASSERT_TRUE(image.Create(8, 8, PixelFormat32bppARGB));
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x)
            image.SetPixel(x, y, 0x00000000);
    }
    for (int y = 4; y < 6; ++y) {
        for (int x = 2; x < 4; ++x)
            image.SetPixel(x, y, 0xFFFF0000);
    }
    image.SetPixel(6, 1, 0x80FF0000);
    SDxShape* cut = engine->GetFirstLayer()->NewShape();
    SDxTexture* texture = cut->CreateImagePolygons(8, 8, &image, nullptr);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(engine->GetTextureCount(), 1);
    EXPECT_EQ(cut->GetTexture(), texture);
    ASSERT_EQ(cut->GetPolygonCount(), 2);
    // Picture rows 4..5 from the top are rows 2..3 from the bottom.
    const SDxPoly* first = cut->GetPolygon(0);
    EXPECT_EQ(first->triangle.p[0], D3DXVECTOR3(-2, -2, 0));
    EXPECT_EQ(first->triangle.p[1], D3DXVECTOR3(0, -2, 0));
    EXPECT_EQ(first->triangle.p[2], D3DXVECTOR3(-2, 0, 0));
    EXPECT_EQ(first->uv.uv[0], D3DXVECTOR2(0.25f, 0.75f));
    EXPECT_EQ(first->collision, DXCOLLISION_OBSTACLE);
    EXPECT_LT(first->GetNormal().z, 0.0f) << "facing -z";
    cut->SetPosition(0, 0, 10);
    Step(engine);
    RECT want = {0, 0, 0, 0};
    int count = 0;
    for (int y = 0; y < 600; ++y) {
        for (int x = 0; x < 800; ++x) {
            if (!NearColor(frame.At(x, y), 0xFF0000, 40))
                continue;
            if (count++ == 0)
                SetRect(&want, x, y, x + 1, y + 1);
            want.right = x + 1 > want.right ? x + 1 : want.right;
            want.bottom = y + 1;
        }
    }
    ASSERT_GT(count, 100);
    EXPECT_LT(want.right, 401) << "left of the centre";
    EXPECT_GT(want.top, 299) << "below the centre";

    // A clear image, and no image, give nothing.
    SImage clear;
    ASSERT_TRUE(clear.Create(4, 4, PixelFormat32bppARGB));
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x)
            clear.SetPixel(x, y, 0);
    }
    EXPECT_EQ(cut->CreateImagePolygons(4, 4, &clear, nullptr), nullptr);
    EXPECT_EQ(cut->CreateImagePolygons(4, 4, nullptr, nullptr), nullptr);
    EXPECT_EQ(cut->GetPolygonCount(), 2);
}

TEST_F(DxTest, BoxSeenFromOutsideAndFromItsCentre)
{
    SDx* engine = MakeEngine(800, 600);
    ASSERT_NE(engine, nullptr);
    SDxTexture* red = LoadColorTexture(*engine, 0xFF0000);
    SDxTexture* green = LoadColorTexture(*engine, 0x00FF00);
    SDxTexture* faces[6] = {red, green, red, red, red, red};
    SDxShape* box = engine->GetFirstLayer()->NewShape();
    ASSERT_TRUE(box->CreateBoxPolygons(D3DXVECTOR3(4, 4, 4), faces, false));
    box->SetPosition(0, 0, 10);
    Step(engine);
    EXPECT_TRUE(NearColor(frame.At(400, 300), 0xFF0000)) << "the front face";

    // Around the camera, built inside: the back face is seen from within;
    // built outside, every face turns its back to the camera.
    box->Clear();
    ASSERT_TRUE(box->CreateBoxPolygons(D3DXVECTOR3(10, 10, 10), faces, true));
    box->SetPosition(0, 0, 0);
    Step(engine);
    EXPECT_TRUE(NearColor(frame.At(400, 300), 0x00FF00)) << std::hex << frame.At(400, 300);
    box->Clear();
    ASSERT_TRUE(box->CreateBoxPolygons(D3DXVECTOR3(10, 10, 10), faces, false));
    Step(engine);
    EXPECT_EQ(frame.At(400, 300), 0u);
}
