// The shape builders without a device: exact corners, texture coordinates
// and facing, polygon counts, the texture rule and the polygon cap.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

#include "SDx.h"
#include "SDxLayer.h"
#include "SDxShape.h"

namespace {

// Builds polygons into a shape of an engine that has no device and compares them with corners,
// texture coordinates and normals worked out by hand. Each test starts with a fresh, empty shape;
// builders append to it, so a test calls Clear before it reads polygons by index again. The
// indices in the checks rely on the order in which a builder emits its faces. Refused calls must
// return false and leave the polygon count as it was, which is why several tests check the count
// after a run of them.
class BuilderTest : public testing::Test {
protected:
    SDx engine;
    // The members depend on their order: the layer needs the engine's address and the shape comes
    // from the layer.
    SDxLayer layer{&engine};
    SDxShape* shape = layer.NewShape();
    // Made-up addresses that serve as identities. They may be stored and compared, but a builder
    // that read through one would crash.
    SDxTexture* a = reinterpret_cast<SDxTexture*>(0x1000);
    SDxTexture* b = reinterpret_cast<SDxTexture*>(0x2000);

    void ExpectCorner(int poly, int corner, float x, float y, float z)
    {
        const D3DXVECTOR3& p = shape->GetPolygon(poly)->triangle.p[corner];
        EXPECT_NEAR(p.x, x, 1e-5) << poly << "/" << corner;
        EXPECT_NEAR(p.y, y, 1e-5) << poly << "/" << corner;
        EXPECT_NEAR(p.z, z, 1e-5) << poly << "/" << corner;
    }
    void ExpectUv(int poly, int corner, float u, float v)
    {
        const D3DXVECTOR2& t = shape->GetPolygon(poly)->uv.uv[corner];
        EXPECT_NEAR(t.x, u, 1e-5) << poly << "/" << corner;
        EXPECT_NEAR(t.y, v, 1e-5) << poly << "/" << corner;
    }
    // +1 when every polygon faces away from the origin, -1 when every one
    // faces it, 0 otherwise.
    int Facing(int first, int count)
    {
        // The sign of normal times centroid tells the side, which works for bodies around the
        // origin. A polygon whose plane passes through the origin counts for neither side and so
        // makes the answer 0. With a count of 0 the answer is 1.
        int out = 0, in = 0;
        for (int i = first; i < first + count; ++i) {
            const SDxPoly* poly = shape->GetPolygon(i);
            D3DXVECTOR3 c = (poly->triangle.p[0] + poly->triangle.p[1] + poly->triangle.p[2]) / 3.0f;
            D3DXVECTOR3 n = poly->GetNormal();
            float d = D3DXVec3Dot(&n, &c);
            if (d > 1e-4f)
                out++;
            else if (d < -1e-4f)
                in++;
        }
        return out == count ? 1 : (in == count ? -1 : 0);
    }
};

}  // namespace

TEST_F(BuilderTest, GridCellCornersUvAndFacing)
{
    // Width 4 and length 2 around the origin give x = -2 to 2 and z = -1 to 1. The two triangles
    // of the cell share the diagonal from (2, -1) to (-2, 1), and v is 1 at the -z edge and 0 at
    // the far one.
    ASSERT_TRUE(shape->CreateGridPolygons(a, 4, 2, 1, 1, 1, 1));
    ASSERT_EQ(shape->GetPolygonCount(), 2);
    ExpectCorner(0, 0, -2, 0, -1);
    ExpectCorner(0, 1, 2, 0, -1);
    ExpectCorner(0, 2, -2, 0, 1);
    ExpectCorner(1, 0, 2, 0, -1);
    ExpectCorner(1, 1, 2, 0, 1);
    ExpectCorner(1, 2, -2, 0, 1);
    ExpectUv(0, 0, 0, 1);
    ExpectUv(0, 1, 1, 1);
    ExpectUv(1, 1, 1, 0);
    for (int i = 0; i < 2; ++i) {
        EXPECT_NEAR(shape->GetPolygon(i)->GetNormal().y, 1.0f, 1e-5);
        EXPECT_EQ(shape->GetPolygon(i)->collision, DXCOLLISION_PLATFORM);
        EXPECT_EQ(shape->GetPolygon(i)->texture, a);
    }
    EXPECT_EQ(shape->GetTexture(), a);

    // Rows run from the far edge towards -z, cells from -x to +x; u and v
    // repeat the texture per cell.
    shape->Clear();
    // Three columns and two rows of two triangles make 12 polygons in cells of 2 x 2. Cell k
    // starts at polygon 2k, so polygon 6 opens the second row, whose far edge is at z = 0.
    ASSERT_TRUE(shape->CreateGridPolygons(a, 6, 4, 3, 2, 2, 3));
    EXPECT_EQ(shape->GetPolygonCount(), 12);
    ExpectCorner(0, 2, -3, 0, 2);
    ExpectCorner(2, 2, -1, 0, 2);
    ExpectCorner(6, 2, -3, 0, 0);
    ExpectUv(11, 0, 2, 3);

    const struct {
        float width, length;
        int columns, rows;
    } refused[] = {{4, 2, 0, 1}, {4, 2, 1, 0}, {-1, 2, 1, 1}, {4, -1, 1, 1}};
    // In turn: no columns, no rows, a negative width and a negative length.
    for (const auto& r : refused) {
        EXPECT_FALSE(shape->CreateGridPolygons(a, r.width, r.length, r.columns, r.rows, 1, 1));
        EXPECT_EQ(shape->GetPolygonCount(), 12);
    }
}

TEST_F(BuilderTest, DiscAndRing)
{
    const float pi = 3.14159265f;
    // Sizes are full widths, so 2 means radius 1, and each of the 4 segments gives two triangles.
    // Here u falls as x grows: the point at x = 1 has u = 0.
    ASSERT_TRUE(shape->CreateEllipsePolygons(a, 2, 2, 0, 0, 2 * pi, 4, true));
    ASSERT_EQ(shape->GetPolygonCount(), 8);
    ExpectCorner(0, 0, 0, 0, 0);
    ExpectCorner(0, 1, 1, 0, 0);
    ExpectCorner(0, 2, 0, 0, 1);
    ExpectUv(0, 0, 0.5f, 0.5f);
    ExpectUv(0, 1, 0, 0.5f);
    ExpectUv(0, 2, 0.5f, 1);
    // The second triangle of a disc is degenerate and kept.
    ExpectCorner(1, 0, 0, 0, 1);
    ExpectCorner(1, 1, 0, 0, 0);
    ExpectCorner(1, 2, 0, 0, 0);
    EXPECT_NEAR(shape->GetPolygon(0)->GetNormal().y, 1.0f, 1e-5);
    EXPECT_EQ(shape->GetPolygon(0)->collision, DXCOLLISION_PLATFORM);

    // Facing down; a ring's inner edge samples nearer the texture's centre.
    shape->Clear();
    ASSERT_TRUE(shape->CreateEllipsePolygons(a, 4, 4, 2, 2, 2 * pi, 4, false));
    // Facing down reverses the winding: corner 1 is now the outer point at the segment's far
    // angle, (0, 0, 2), where the disc above had the near one.
    EXPECT_NEAR(shape->GetPolygon(0)->GetNormal().y, -1.0f, 1e-5);
    ExpectCorner(0, 0, 1, 0, 0);
    ExpectCorner(0, 1, 0, 0, 2);
    // Inner factor (2 / 2) / 4 * 0.25 = 0.0625 at angle 3 pi.
    ExpectUv(0, 0, 0.5f - 0.0625f, 0.5f);

    // A ring without an outer size puts its inner points at the centre.
    shape->Clear();
    // The inner factor divides by the outer size, which is 0 here, so this case needs its own
    // answer instead of a division.
    ASSERT_TRUE(shape->CreateEllipsePolygons(a, 0, 0, 2, 2, pi, 2, true));
    ExpectUv(0, 0, 0.5f, 0.5f);

    // One segment, a negative outer size, a negative inner size and a negative angle are refused;
    // the 4 polygons are the two segments of the ring above.
    EXPECT_FALSE(shape->CreateEllipsePolygons(a, 2, 2, 0, 0, 2 * pi, 1, true));
    EXPECT_FALSE(shape->CreateEllipsePolygons(a, -2, 2, 0, 0, 2 * pi, 4, true));
    EXPECT_FALSE(shape->CreateEllipsePolygons(a, 2, 2, 0, -1, 2 * pi, 4, true));
    EXPECT_FALSE(shape->CreateEllipsePolygons(a, 2, 2, 0, 0, -1, 4, true));
    EXPECT_EQ(shape->GetPolygonCount(), 4);
}

TEST_F(BuilderTest, PipeWallsCapsAndDefaults)
{
    const float pi = 3.14159265f;
    // A size of -1 after the first asks for the default, as the next build shows, but a first
    // width or a height of -2 is refused, and so is a single segment.
    EXPECT_FALSE(shape->CreatePipePolygons(a, 2, -1, -1, -1, 2, 2 * pi, false, 1, 1, 0, 1, false, false, 0, 0));
    EXPECT_FALSE(shape->CreatePipePolygons(a, -2, -1, -1, -1, 2, 2 * pi, false, 4, 1, 0, 1, false, false, 0, 0));
    EXPECT_FALSE(shape->CreatePipePolygons(a, 2, -1, -1, -1, -2, 2 * pi, false, 4, 1, 0, 1, false, false, 0, 0));
    EXPECT_EQ(shape->GetPolygonCount(), 0);

    // The missing sizes follow the first width, so the radius is 1 at both ends and height 4 runs
    // from y = -2 to 2. The texture repeats twice around 8 segments, hence a u step of 2 / 8 =
    // 0.25.
    ASSERT_TRUE(shape->CreatePipePolygons(a, 2, -1, -1, -1, 4, 2 * pi, false, 8, 2, 0, 1, false, false, 0, 0));
    ASSERT_EQ(shape->GetPolygonCount(), 16);
    EXPECT_EQ(Facing(0, 16), 1) << "walls face outwards";
    ExpectCorner(0, 0, 1, -2, 0);
    ExpectCorner(0, 2, float(std::cos(pi / 4)), 2, float(std::sin(pi / 4)));
    ExpectUv(0, 0, 0, 1);
    ExpectUv(0, 1, 0.25f, 1);
    ExpectUv(0, 2, 0.25f, 0);
    EXPECT_EQ(shape->GetPolygon(0)->collision, DXCOLLISION_OBSTACLE);

    // Inside, with caps: the walls face the axis, the bottom cap up, the
    // top cap down, each with its own texture; the shape-wide texture goes.
    shape->Clear();
    ASSERT_TRUE(shape->CreatePipePolygons(a, 2, -1, 4, -1, 4, 2 * pi, true, 8, 1, 0, 1, true, true, b, nullptr));
    // 16 wall polygons come first, then 16 for the bottom cap from index 16 and 16 for the top cap
    // from 32.
    ASSERT_EQ(shape->GetPolygonCount(), 48);
    EXPECT_EQ(Facing(0, 16), -1);
    EXPECT_NEAR(shape->GetPolygon(16)->GetNormal().y, 1.0f, 1e-5);
    EXPECT_NEAR(shape->GetPolygon(16)->triangle.p[1].y, -2.0f, 1e-5);
    EXPECT_EQ(shape->GetPolygon(16)->texture, b);
    EXPECT_EQ(shape->GetPolygon(16)->collision, DXCOLLISION_PLATFORM);
    EXPECT_NEAR(shape->GetPolygon(32)->GetNormal().y, -1.0f, 1e-5);
    EXPECT_NEAR(shape->GetPolygon(32)->triangle.p[2].x, 2.0f, 1e-5) << "the top ring takes width2";
    // The top cap was given no texture and falls back to that of the walls.
    EXPECT_EQ(shape->GetPolygon(32)->texture, a);
    EXPECT_EQ(shape->GetTexture(), nullptr);

    // A half pipe ends at angle pi.
    shape->Clear();
    ASSERT_TRUE(shape->CreatePipePolygons(a, 2, -1, -1, -1, 2, pi, false, 4, 1, 0, 1, false, false, 0, 0));
    // Four segments make polygons 0 to 7, so the last one touches the end angle, where x = -1, at
    // the top, y = 1.
    ExpectCorner(7, 0, -1, 1, 0);
}

TEST_F(BuilderTest, BallHalvesAndDefaults)
{
    // Sizes 2, 4 and 6 give half axes 1, 2 and 3. Only the top half is built, with four triangles
    // that meet at the pole (0, 2, 0), where the texture's centre lies.
    ASSERT_TRUE(shape->CreateBallPolygons(a, 2, 4, 6, a, true, false, false, 2, 1));
    ASSERT_EQ(shape->GetPolygonCount(), 4);
    ExpectCorner(0, 0, 0, 0, -3);
    ExpectCorner(0, 1, 1, 0, 0);
    ExpectCorner(0, 2, 0, 2, 0);
    ExpectUv(0, 2, 0.5f, 0.5f);
    EXPECT_EQ(Facing(0, 4), 1);

    // The bottom half is the top turned about z; inside swaps the facing.
    shape->Clear();
    ASSERT_TRUE(shape->CreateBallPolygons(a, 2, -1, -1, b, true, true, true, 1, 3));
    // Two halves of 4 columns, each with 5 triangles: one at the pole and two in each of the other
    // 2 rows. A column setting of 1 thus builds as many columns as the 2 above.
    EXPECT_EQ(shape->GetPolygonCount(), 2 * 2 * 2 * 5);
    EXPECT_EQ(Facing(0, 40), -1);
    for (int i = 0; i < 40; ++i) {
        for (const D3DXVECTOR3& p : shape->GetPolygon(i)->triangle.p)
            EXPECT_NEAR(D3DXVec3Length(&p), 1.0f, 1e-5) << "a sphere of radius 1";
    }
    // The bottom half starts after the 20 polygons of the top and takes the second texture.
    EXPECT_EQ(shape->GetPolygon(20)->texture, b);
    EXPECT_LT(shape->GetPolygon(20)->triangle.p[0].y, 1e-5f);

    size_t count = size_t(shape->GetPolygonCount());
    // Refused for having neither half to build, and then for a width of 0.
    EXPECT_FALSE(shape->CreateBallPolygons(a, 2, 2, 2, a, false, false, false, 4, 4));
    EXPECT_FALSE(shape->CreateBallPolygons(a, 0, 2, 2, a, true, true, false, 4, 4));
    EXPECT_EQ(size_t(shape->GetPolygonCount()), count);
}

TEST_F(BuilderTest, BoxAndWedgeTables)
{
    SDxTexture* faces[6] = {a, b, a, b, a, b};
    ASSERT_TRUE(shape->CreateBoxPolygons(D3DXVECTOR3(2, 4, 6), faces, false));
    ASSERT_EQ(shape->GetPolygonCount(), 12);
    EXPECT_EQ(Facing(0, 12), 1);
    ExpectCorner(0, 0, -1, -2, -3);
    ExpectCorner(2, 0, -1, 2, 3);
    ExpectUv(2, 0, 1, 0);
    for (int face = 0; face < 6; ++face) {
        // Face f owns polygons 2f and 2f + 1. Face 4 is the top, the one to stand on, so it alone
        // is a platform.
        EXPECT_EQ(shape->GetPolygon(2 * face)->texture, faces[face]);
        EXPECT_EQ(shape->GetPolygon(2 * face)->collision, face == 4 ? DXCOLLISION_PLATFORM : DXCOLLISION_OBSTACLE);
    }
    EXPECT_NEAR(shape->GetPolygon(8)->GetNormal().y, 1.0f, 1e-5);
    EXPECT_EQ(shape->GetTexture(), nullptr);

    shape->Clear();
    ASSERT_TRUE(shape->CreateBoxPolygons(D3DXVECTOR3(2, 2, 2), nullptr, true));
    EXPECT_EQ(Facing(0, 12), -1);
    // Turning the box inside out swaps the facing but not the kind: polygon 9 belongs to face 4
    // and stays a platform.
    EXPECT_EQ(shape->GetPolygon(9)->collision, DXCOLLISION_PLATFORM);
    EXPECT_EQ(shape->GetPolygon(0)->texture, nullptr);

    shape->Clear();
    SDxTexture* wedge[4] = {a, b, a, b};
    ASSERT_TRUE(shape->CreateWedgePolygons(D3DXVECTOR3(2, 4, 6), wedge));
    ASSERT_EQ(shape->GetPolygonCount(), 8);
    // Finds the ridge without relying on polygon order. Unlike the box, the wedge stands on y = 0,
    // so its height of 4 is also its highest y, reached at the far edge z = 3.
    float highest = -1, highestZ = 0;
    for (int i = 0; i < 8; ++i) {
        for (const D3DXVECTOR3& p : shape->GetPolygon(i)->triangle.p) {
            EXPECT_GE(p.y, 0.0f);
            if (p.y > highest) {
                highest = p.y;
                highestZ = p.z;
            }
        }
    }
    EXPECT_EQ(highest, 4.0f);
    EXPECT_EQ(highestZ, 3.0f);
    // The slope faces up and back towards -z; the base faces down.
    D3DXVECTOR3 slope = shape->GetPolygon(4)->GetNormal();
    EXPECT_GT(slope.y, 0.0f);
    EXPECT_LT(slope.z, 0.0f);
    EXPECT_NEAR(shape->GetPolygon(6)->GetNormal().y, -1.0f, 1e-5);
    EXPECT_NEAR(shape->GetPolygon(0)->GetNormal().z, 1.0f, 1e-5);
    EXPECT_NEAR(shape->GetPolygon(2)->GetNormal().x, -1.0f, 1e-5);
    EXPECT_NEAR(shape->GetPolygon(3)->GetNormal().x, 1.0f, 1e-5);
    EXPECT_EQ(shape->GetPolygon(4)->collision, DXCOLLISION_PLATFORM);
    EXPECT_EQ(shape->GetPolygon(3)->texture, b);
}

TEST_F(BuilderTest, SharedTextureRule)
{
    ASSERT_TRUE(shape->CreateGridPolygons(a, 1, 1, 1, 1, 1, 1));
    EXPECT_EQ(shape->GetTexture(), a);
    ASSERT_TRUE(shape->CreateEllipsePolygons(a, 1, 1, 0, 0, 1, 2, true));
    EXPECT_EQ(shape->GetTexture(), a) << "the same texture stays";
    // A second, different texture means that no single one fits the whole shape, so the shared one
    // becomes null.
    ASSERT_TRUE(shape->CreateGridPolygons(b, 1, 1, 1, 1, 1, 1));
    EXPECT_EQ(shape->GetTexture(), nullptr);
    // A ball with two textures leaves the shape-wide one as it is.
    shape->Clear();
    shape->SetTexture(b);
    // Only the top half is built, so b must survive on the strength of the two texture arguments
    // differing, not of the polygons made.
    ASSERT_TRUE(shape->CreateBallPolygons(a, 1, 1, 1, nullptr, true, false, false, 2, 1));
    EXPECT_EQ(shape->GetTexture(), b);
}

TEST_F(BuilderTest, CapsAnswerFalseQuicklyWithoutChanges)
{
    ASSERT_TRUE(shape->CreateGridPolygons(a, 1, 1, 1, 1, 1, 1));
    // The time limit shows that the size is checked before any polygon is made; a builder that
    // found the cap along the way could take far longer.
    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(shape->CreateGridPolygons(a, 1, 1, 100000, 100000, 1, 1));
    // The counts are chosen to overflow: 2 * 100000 * 100000 passes 32 bits, the largest ball
    // passes even 64, and 2 * 0x7FFFFFFF would wrap to -2 in an int and look small.
    EXPECT_FALSE(shape->CreateGridPolygons(a, 1, 1, 0x7FFFFFFF, 0x7FFFFFFF, 1, 1));
    EXPECT_FALSE(shape->CreateBallPolygons(a, 1, 1, 1, a, true, true, false, 0x7FFFFFFF, 0x7FFFFFFF));
    EXPECT_FALSE(shape->CreateBallPolygons(a, 1, 1, 1, a, true, false, false, 1 << 20, 1 << 20));
    EXPECT_FALSE(shape->CreateEllipsePolygons(a, 1, 1, 0, 0, 1, 0x7FFFFFFF, true));
    // Nothing overflows here: walls and two caps of 800000 polygons each make 2400000, which is
    // simply above the cap.
    EXPECT_FALSE(shape->CreatePipePolygons(a, 1, 1, 1, 1, 1, 1, false, 400000, 1, 0, 1, true, true, 0, 0));
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(seconds, 1.0);
    EXPECT_EQ(shape->GetPolygonCount(), 2);
    EXPECT_EQ(shape->GetTexture(), a);
    // Just at the cap it still builds.
    int room = int(SDxShape::kMaxPolygons) - 2;
    EXPECT_FALSE(shape->CreateGridPolygons(a, 1, 1, room / 2 + 1, 1, 1, 1));
    EXPECT_EQ(shape->GetPolygonCount(), 2);
}
