// The contact tests without a device: regions of the closest point, the
// sphere touching a triangle, box and oriented-box overlaps, and seeded
// properties against brute force.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

#include "ByteMutation.h"
#include "DxContact.h"

namespace {

// Checks the closest-point, sphere and box tests on cases worked out by hand, then on seeded
// random ones. The random tests build on each other's references: the closest point is measured
// against a grid of samples, and then itself decides what the sphere test must answer. In the same
// way the axis-aligned box test is the reference for oriented boxes that are not turned. Each
// random test owns one generator, so adding or moving a draw changes every case after it.
float Distance(const D3DXVECTOR3& a, const D3DXVECTOR3& b)
{
    D3DXVECTOR3 d = a - b;
    return D3DXVec3Length(&d);
}

// Scales one of 100,000 even steps into the range: from -5 to 5, a step of 25,000 gives -2.5. low
// can occur, while the largest fraction is 0.99999, just short of high.
float Uniform(MutationRandom& random, float low, float high)
{
    return low + (high - low) * float(random.Next() % 100000u) / 100000.0f;
}

D3DXVECTOR3 RandomPoint(MutationRandom& random, float range)
{
    return D3DXVECTOR3(Uniform(random, -range, range), Uniform(random, -range, range), Uniform(random, -range, range));
}

// Stores the corners as given, without sorting them, so the smaller coordinates must come first.
SDxBox MakeBox(float x0, float y0, float z0, float x1, float y1, float z1)
{
    SDxBox box;
    box.min = D3DXVECTOR3(x0, y0, z0);
    box.max = D3DXVECTOR3(x1, y1, z1);
    return box;
}

// With all angles zero the box skips the matrices, so no rounding enters and boxes that exactly
// touch can be compared with the axis-aligned test.
SDxOrientedBox Oriented(const SDxBox& box, float yaw = 0, float pitch = 0, float roll = 0)
{
    SDxOrientedBox oriented;
    oriented.FromBox(box);
    if (yaw != 0 || pitch != 0 || roll != 0) {
        // About the box's own centre.
        D3DXMATRIX to, turn, back, all;
        // D3DX multiplies row vectors, so the product acts from left to right: centre to the
        // origin, turn, then back. In another order the turn would also swing the centre around
        // the origin.
        D3DXMatrixTranslation(&to, -oriented.center.x, -oriented.center.y, -oriented.center.z);
        D3DXMatrixRotationYawPitchRoll(&turn, yaw, pitch, roll);
        D3DXMatrixTranslation(&back, oriented.center.x, oriented.center.y, oriented.center.z);
        all = to * turn * back;
        oriented.Transform(all);
    }
    return oriented;
}

}  // namespace

TEST(DxContact, ClosestPointInEachRegion)
{
    const D3DXVECTOR3 a(0, 0, 0), b(4, 0, 0), c(0, 4, 0);
    // The triangle lies in z = 0, so the z of p never moves the answer. For edge bc, the line x +
    // y = 4, the point (3, 3, 0) drops straight onto (2, 2, 0).
    const struct {
        D3DXVECTOR3 p, want;
        const char* region;
    } cases[] = {
        {D3DXVECTOR3(-1, -1, 3), a, "corner a"},
        {D3DXVECTOR3(6, -1, -2), b, "corner b"},
        {D3DXVECTOR3(-1, 7, 0), c, "corner c"},
        {D3DXVECTOR3(2, -3, 1), D3DXVECTOR3(2, 0, 0), "edge ab"},
        {D3DXVECTOR3(-2, 1, 5), D3DXVECTOR3(0, 1, 0), "edge ac"},
        {D3DXVECTOR3(3, 3, 0), D3DXVECTOR3(2, 2, 0), "edge bc"},
        {D3DXVECTOR3(1, 1, 7), D3DXVECTOR3(1, 1, 0), "face"},
        {D3DXVECTOR3(1, 2, 0), D3DXVECTOR3(1, 2, 0), "in the triangle"},
    };
    for (const auto& c0 : cases) {
        D3DXVECTOR3 got;
        DxClosestPointOnTriangle(c0.p, a, b, c, &got);
        EXPECT_LT(Distance(got, c0.want), 1e-5f) << c0.region << ": got " << got.x << ", " << got.y << ", " << got.z;
    }
}

TEST(DxContact, CollinearTriangleAnswersItsLongestEdge)
{
    // c lies between a and b; the interior step would divide by zero.
    const struct {
        D3DXVECTOR3 a, b, c, p, want;
        const char* what;
    } cases[] = {
        {D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(4, 0, 0), D3DXVECTOR3(1, 0, 0), D3DXVECTOR3(3, 2, 0), D3DXVECTOR3(3, 0, 0),
         "middle corner"},
        {D3DXVECTOR3(1, 0, 0), D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(4, 0, 0), D3DXVECTOR3(3, 0, 5), D3DXVECTOR3(3, 0, 0),
         "longest edge from b to c"},
        {D3DXVECTOR3(2, 2, 2), D3DXVECTOR3(2, 2, 2), D3DXVECTOR3(2, 2, 2), D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(2, 2, 2),
         "one point"},
    };
    for (const auto& c0 : cases) {
        D3DXVECTOR3 got;
        DxClosestPointOnTriangle(c0.p, c0.a, c0.b, c0.c, &got);
        ASSERT_TRUE(std::isfinite(got.x) && std::isfinite(got.y) && std::isfinite(got.z)) << c0.what;
        EXPECT_LT(Distance(got, c0.want), 1e-5f) << c0.what << ": got " << got.x << ", " << got.y << ", " << got.z;
        D3DXVECTOR3 triangle[3] = {c0.a, c0.b, c0.c};
        float d = Distance(c0.p, c0.want);
        // A thousandth either side of the true distance must flip the answer: in the first case p
        // is 2 away, so radius 2.001 hits and 1.999 misses.
        EXPECT_TRUE(DxSphereHitsTriangle(triangle, nullptr, c0.p, d + 1e-3f)) << c0.what;
        EXPECT_FALSE(DxSphereHitsTriangle(triangle, nullptr, c0.p, d - 1e-3f)) << c0.what;
    }
}

TEST(DxContact, SphereTouchingTriangle)
{
    D3DXVECTOR3 triangle[3] = {D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(4, 0, 0), D3DXVECTOR3(0, 4, 0)};
    // A start value far from the right answer, so the check below passes only if the call wrote
    // the point.
    D3DXVECTOR3 closest(9, 9, 9);
    // Exactly the radius above the interior: touching counts.
    EXPECT_TRUE(DxSphereHitsTriangle(triangle, &closest, D3DXVECTOR3(1, 1, 2), 2.0f));
    EXPECT_LT(Distance(closest, D3DXVECTOR3(1, 1, 0)), 1e-6f);
    EXPECT_FALSE(DxSphereHitsTriangle(triangle, &closest, D3DXVECTOR3(1, 1, 2.001f), 2.0f));
    EXPECT_TRUE(DxSphereHitsTriangle(triangle, nullptr, D3DXVECTOR3(-3, 0, 0), 3.0f)) << "touching corner a";
    // The centre is sqrt(2), about 1.4142, from edge bc, so 1.4 falls short and 1.42 reaches it.
    EXPECT_FALSE(DxSphereHitsTriangle(triangle, nullptr, D3DXVECTOR3(3, 3, 0), 1.4f)) << "short of edge bc";
    EXPECT_TRUE(DxSphereHitsTriangle(triangle, nullptr, D3DXVECTOR3(3, 3, 0), 1.42f)) << "over edge bc";
}

TEST(DxContact, BoxOverlaps)
{
    const struct {
        SDxBox a, b;
        bool overlap;
        const char* what;
    } cases[] = {
        {MakeBox(0, 0, 0, 1, 1, 1), MakeBox(1, 0, 0, 2, 1, 1), true, "sharing a face"},
        {MakeBox(0, 0, 0, 1, 1, 1), MakeBox(1.001f, 0, 0, 2, 1, 1), false, "apart in x"},
        {MakeBox(0, 0, 0, 1, 1, 1), MakeBox(0, 0, 1.5f, 1, 1, 2), false, "apart in z only"},
        {MakeBox(0, 0, 0, 4, 4, 4), MakeBox(1, 1, 1, 2, 2, 2), true, "one inside the other"},
        {MakeBox(0, 0, 0, 1, 0, 1), MakeBox(0, 0, 0, 1, 0, 1), true, "flat on flat"},
    };
    for (const auto& c : cases) {
        // Overlap does not depend on the order of the boxes, and the oriented test must agree when
        // nothing is turned, also for touching and flat boxes.
        EXPECT_EQ(DxBoxesOverlap(c.a, c.b), c.overlap) << c.what;
        EXPECT_EQ(DxBoxesOverlap(c.b, c.a), c.overlap) << c.what;
        EXPECT_EQ(DxOrientedBoxesOverlap(Oriented(c.a), Oriented(c.b)), c.overlap) << c.what;
    }
}

TEST(DxContact, OrientedBoxOverlaps)
{
    SDxBox unit = MakeBox(-1, -1, -1, 1, 1, 1);
    // A box turned 45 degrees about y reaches sqrt(2) along x.
    EXPECT_TRUE(DxOrientedBoxesOverlap(Oriented(unit), Oriented(MakeBox(1.3f, -1, -1, 3.3f, 1, 1), DX_QUARTER_PI)));
    // The turned box is centred at x = 2.5 and reaches down to 2.5 - 1.414 = 1.086, past the unit
    // box's face at 1. Centred at 2.3 above, it reached 0.886 and overlapped.
    EXPECT_FALSE(DxOrientedBoxesOverlap(Oriented(unit), Oriented(MakeBox(1.5f, -1, -1, 3.5f, 1, 1), DX_QUARTER_PI)));
    // Corner to corner: the axis-aligned boxes around them overlap, the
    // turned boxes do not.
    SDxOrientedBox a = Oriented(unit, DX_QUARTER_PI);
    // Centred at (2.6, 0, 2.6), it starts at 1.186 in x and z while a reaches 1.414, so the
    // surrounding boxes overlap. Along the diagonal the centres are 3.68 apart and the half sizes
    // add up to only 2.
    SDxOrientedBox b = Oriented(MakeBox(1.6f, -1, 1.6f, 3.6f, 1, 3.6f), DX_QUARTER_PI);
    EXPECT_FALSE(DxOrientedBoxesOverlap(a, b));
    // Two turned boxes sharing a face (up to the rounding of the turn).
    SDxOrientedBox c = a;
    // The copy keeps the axes and the half size of 1, so the faces meet when the centres are 2
    // apart; the offsets lie just either side of that.
    c.center = a.center + a.axis[0] * 1.9999f;
    EXPECT_TRUE(DxOrientedBoxesOverlap(a, c));
    c.center = a.center + a.axis[0] * 2.0001f;
    EXPECT_FALSE(DxOrientedBoxesOverlap(a, c));

    // A flat box (no height) has a zero edge: its axis must still separate
    // a turned box above it.
    D3DXVECTOR3 corners[8];
    MakeBox(-10, 0, -10, 10, 0, 10).GetCorners(corners);
    SDxOrientedBox flat;
    flat.FromCorners(corners);
    // A zero edge has no direction to normalise, and a zero axis would project everything to 0 and
    // separate nothing. The axis must have unit length even though the extent along it is 0.
    EXPECT_FLOAT_EQ(D3DXVec3Length(&flat.axis[1]), 1.0f);
    EXPECT_EQ(flat.extent[1], 0.0f);
    // Its centre is at y = 5 and its corners are sqrt(3), about 1.73, away, so however it is
    // turned it stays above y = 3.2.
    SDxOrientedBox above = Oriented(MakeBox(-1, 4, -1, 1, 6, 1), 0.7f, 0.6f, 0.5f);
    EXPECT_FALSE(DxOrientedBoxesOverlap(flat, above));
    EXPECT_FALSE(DxOrientedBoxesOverlap(above, flat));
    // A cube of half size 1 reaches at least 1 in every direction, and more when tilted like this,
    // so from y = 1 it crosses the flat box's plane.
    above.center.y = 1.0f;
    EXPECT_TRUE(DxOrientedBoxesOverlap(flat, above));
}

TEST(DxContact, SeededClosestPointsBeatBruteSampling)
{
    MutationRandom random(5401);
    const int steps = 60;
    for (int round = 0; round < 200; ++round) {
        D3DXVECTOR3 a = RandomPoint(random, 5), b = RandomPoint(random, 5), c = RandomPoint(random, 5);
        D3DXVECTOR3 p = RandomPoint(random, 8);
        D3DXVECTOR3 got;
        DxClosestPointOnTriangle(p, a, b, c, &got);
        float best = FLT_MAX;
        for (int i = 0; i <= steps; ++i) {
            // Keeping i + j within steps keeps u + v at most 1, so each sample lies on the
            // triangle and none can be nearer to p than the true closest point.
            for (int j = 0; i + j <= steps; ++j) {
                float u = float(i) / steps, v = float(j) / steps;
                D3DXVECTOR3 q = a + (b - a) * u + (c - a) * v;
                float d = Distance(p, q);
                if (d < best)
                    best = d;
            }
        }
        // Only an upper limit: answering p itself would pass with distance 0, which is why the
        // second sampling below must show that the point is on the triangle.
        EXPECT_LE(Distance(p, got), best + 1e-4f) << "round " << round;
        // The answer lies on the triangle: no sample point is nearer to it
        // than the sampling step allows.
        float onTriangle = FLT_MAX;
        for (int i = 0; i <= steps; ++i) {
            for (int j = 0; i + j <= steps; ++j) {
                D3DXVECTOR3 q = a + (b - a) * (float(i) / steps) + (c - a) * (float(j) / steps);
                float d = Distance(got, q);
                if (d < onTriangle)
                    onTriangle = d;
            }
        }
        // The samples cut the triangle into small ones whose edges are at most a sixtieth of the
        // longest edge, and a point in such a piece is no farther than that from one of its
        // corners. A longest edge of 6 allows 0.1.
        float edge = std::fmax(std::fmax(Distance(a, b), Distance(b, c)), Distance(c, a));
        EXPECT_LE(onTriangle, edge / steps + 1e-4f) << "round " << round;
    }
}

// The sphere test turns most spheres away by the triangle's box before the
// closest point is sought: its answer must still be the closest point's, at
// every scale, also for spheres that only just touch and flat triangles.
TEST(DxContact, SeededSphereTestAgreesWithTheClosestPoint)
{
    MutationRandom random(79);
    const float scales[] = {0.01f, 1.0f, 1000.0f};
    for (float scale : scales) {
        for (int i = 0; i < 4000; ++i) {
            D3DXVECTOR3 t[3] = {RandomPoint(random, 4 * scale), RandomPoint(random, 4 * scale),
                                RandomPoint(random, 4 * scale)};
            // Every tenth triangle is flat: the third corner lies on the line through the first
            // two, between them for a factor below 1 and beyond t[1] above it.
            if (i % 10 == 0)
                t[2] = t[0] + (t[1] - t[0]) * Uniform(random, 0, 2);
            D3DXVECTOR3 centre = RandomPoint(random, 6 * scale);
            D3DXVECTOR3 q;
            DxClosestPointOnTriangle(centre, t[0], t[1], t[2], &q);
            D3DXVECTOR3 d = q - centre;
            float squared = d.x * d.x + d.y * d.y + d.z * d.z;
            // Exactly touching (as the test itself measures), then a radius
            // anywhere from far short to far beyond the distance.
            float radii[] = {std::sqrt(squared), Uniform(random, 0, 3) * std::sqrt(squared)};
            for (float radius : radii) {
                // Squaring the rounded root can land just below the start value: for 2 the float
                // root gives about 1.9999999, a miss. So the expected answer comes from this
                // comparison and is not assumed to be a hit.
                bool want = squared <= radius * radius;
                D3DXVECTOR3 closest(0, 0, 0);
                ASSERT_EQ(DxSphereHitsTriangle(t, &closest, centre, radius), want)
                    << "scale " << scale << ", case " << i << ", radius " << radius;
                // On a hit the point must equal the closest point exactly, without tolerance;
                // after a miss the output is not checked.
                if (want)
                    EXPECT_EQ(Distance(closest, q), 0.0f) << "scale " << scale << ", case " << i;
            }
        }
    }
}

TEST(DxContact, SeededOrientedBoxProperties)
{
    MutationRandom random(1230);
    int overlaps = 0;
    for (int round = 0; round < 2000; ++round) {
        // On a half-unit grid, so that touching boxes occur.
        auto half = [&](int range) { return float(random.Below(4 * range + 1) - 2 * range) * 0.5f; };
        float x0 = half(4), y0 = half(4), z0 = half(4);
        // Each size is at least half a unit, so no box is flat and every edge has a direction for
        // the corner round trip below.
        SDxBox a = MakeBox(x0, y0, z0, x0 + 0.5f * (1 + random.Below(6)), y0 + 0.5f * (1 + random.Below(6)),
                           z0 + 0.5f * (1 + random.Below(6)));
        float x1 = half(4), y1 = half(4), z1 = half(4);
        SDxBox b = MakeBox(x1, y1, z1, x1 + 0.5f * (1 + random.Below(6)), y1 + 0.5f * (1 + random.Below(6)),
                           z1 + 0.5f * (1 + random.Below(6)));
        bool aligned = DxBoxesOverlap(a, b);
        overlaps += aligned ? 1 : 0;
        // Multiples of a half, and their halves, are exact in float, so even boxes that share only
        // a face must get the same answer from both tests.
        EXPECT_EQ(DxOrientedBoxesOverlap(Oriented(a), Oriented(b)), aligned) << "round " << round;

        // Turned boxes have no simpler reference here, so only the symmetry of the answer is
        // checked.
        SDxOrientedBox ta = Oriented(a, Uniform(random, 0, 6.28f), Uniform(random, 0, 6.28f), 0);
        SDxOrientedBox tb = Oriented(b, 0, Uniform(random, 0, 6.28f), Uniform(random, 0, 6.28f));
        EXPECT_EQ(DxOrientedBoxesOverlap(ta, tb), DxOrientedBoxesOverlap(tb, ta)) << "round " << round;

        SDxOrientedBox fromBox;
        fromBox.FromBox(a);
        D3DXVECTOR3 corners[8];
        fromBox.GetCorners(corners);
        SDxOrientedBox back;
        back.FromCorners(corners);
        EXPECT_LT(Distance(back.center, fromBox.center), 1e-5f) << "round " << round;
        // Axes are compared by index and direction, so a swapped or flipped axis fails even though
        // it would describe the same box.
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(back.extent[k], fromBox.extent[k], 1e-5f) << "round " << round << " axis " << k;
            EXPECT_LT(Distance(back.axis[k], fromBox.axis[k]), 1e-5f) << "round " << round << " axis " << k;
        }
    }
    // Guards the test itself: at least 101 of the 2,000 pairs must overlap and at least 101 must
    // be apart, or the agreement above would say little.
    EXPECT_GT(overlaps, 100);
    EXPECT_LT(overlaps, 1900);
}
