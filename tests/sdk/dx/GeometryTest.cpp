// Device-free cases of the box, angle, rounding and ray-box functions.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

#include "DxGeometry.h"

// Checks the device-free geometry functions against results worked out by hand. Scalar functions
// run through small tables of input and expected value, and the failure message names the input.
// Box tests build a box, pass it through corner, transform or ray functions and compare the
// outcome. Exact comparison is used where no rounding is expected, a tolerance where trigonometry
// is involved.
TEST(DxGeometry, RoundHalfUp)
{
    // Halves go towards positive infinity, not away from zero: 2.5 gives 3, but -2.5 gives -2.
    const struct {
        float in, want;
    } cases[] = {{2.5f, 3}, {2.4999f, 2}, {-2.5f, -2}, {-2.6f, -3}, {0, 0}, {7.0f, 7}};
    for (const auto& c : cases)
        EXPECT_EQ(DxRoundHalfUp(c.in), c.want) << "input " << c.in;
}

TEST(DxGeometry, NormalizeAngle)
{
    // Results lie from 0 up to but not including a full turn: a full turn becomes 0, and 7.0
    // becomes about 0.717.
    const struct {
        float in, want;
    } cases[] = {
        {-DX_HALF_PI, 3 * DX_HALF_PI}, {DX_TWO_PI, 0}, {7.0f, 7.0f - DX_TWO_PI}, {0, 0}, {1.0f, 1.0f}, {-DX_PI, DX_PI},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(DxNormalizeAngle(c.in), c.want, 1e-4) << "input " << c.in;
}

TEST(DxGeometry, AnglesOfDirections)
{
    // Equal points have no direction; -1 marks this and cannot be mistaken for a normalized angle.
    EXPECT_EQ(DxAngle2D(1, 2, 1, 2), -1.0f);
    EXPECT_NEAR(DxAngle2D(0, 0, 1, 0), DX_HALF_PI, 1e-6);
    EXPECT_NEAR(DxAngle2D(0, 0, 0, 1), 0.0f, 1e-6);

    // Odd starting values show that a refused call leaves both outputs untouched.
    float yaw = 123, pitch = 456;
    EXPECT_FALSE(DxDirectionAngles(D3DXVECTOR3(1, 2, 3), D3DXVECTOR3(1, 2, 3), &yaw, &pitch));
    EXPECT_EQ(yaw, 123);
    EXPECT_EQ(pitch, 456);
    ASSERT_TRUE(DxDirectionAngles(D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(0, 5, 0), &yaw, &pitch));
    EXPECT_EQ(yaw, 0.0f);
    // Straight up is a pitch of minus a quarter turn, wrapped to three quarters.
    EXPECT_NEAR(pitch, DX_TWO_PI - DX_HALF_PI, 1e-5);
    ASSERT_TRUE(DxDirectionAngles(D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(3, 0, 3), &yaw, &pitch));
    EXPECT_NEAR(yaw, DX_QUARTER_PI, 1e-6);
    EXPECT_NEAR(pitch, 0.0f, 1e-6);
}

TEST(DxGeometry, BoxCornersExtendAndTransform)
{
    SDxBox box;
    box.SetEmpty();
    box.Extend(D3DXVECTOR3(1, 2, 3));
    EXPECT_EQ(box.min, D3DXVECTOR3(1, 2, 3));
    EXPECT_EQ(box.max, D3DXVECTOR3(1, 2, 3));
    // The two points give min (-1, 2, 0) and max (1, 5, 3), so corners 0 to 3 are the lower face
    // and 4 to 7 the upper.
    box.Extend(D3DXVECTOR3(-1, 5, 0));
    D3DXVECTOR3 c[8];
    box.GetCorners(c);
    EXPECT_EQ(c[0], D3DXVECTOR3(-1, 2, 0));
    EXPECT_EQ(c[2], D3DXVECTOR3(1, 2, 3));
    EXPECT_EQ(c[4], D3DXVECTOR3(1, 5, 3));
    EXPECT_EQ(c[6], D3DXVECTOR3(-1, 5, 0));
    EXPECT_EQ(box.GetWidth(), 2.0f);
    EXPECT_EQ(box.GetDepth(), 3.0f);

    D3DXMATRIX turn;
    D3DXMatrixRotationY(&turn, DX_HALF_PI);
    SDxBox turned;
    box.Transform(&turned, turn);
    // x becomes z and z becomes -x under a quarter turn about y.
    EXPECT_NEAR(turned.min.x, 0, 1e-5);
    EXPECT_NEAR(turned.max.x, 3, 1e-5);
    EXPECT_NEAR(turned.min.z, -1, 1e-5);
    EXPECT_NEAR(turned.max.z, 1, 1e-5);
}

TEST(DxGeometry, OrientedBoxFromCornersOfBox)
{
    SDxBox box;
    // The edges are 5, 1 and 6 long, all different, so swapped axes would show in the extents.
    box.min = D3DXVECTOR3(-1, 2, 3);
    box.max = D3DXVECTOR3(4, 3, 9);
    SDxOrientedBox oriented;
    oriented.FromBox(box);
    D3DXVECTOR3 c[8];
    oriented.GetCorners(c);
    SDxOrientedBox back;
    back.FromCorners(c);
    for (int a = 0; a < 3; ++a) {
        EXPECT_NEAR(back.extent[a], oriented.extent[a], 1e-5) << "axis " << a;
        D3DXVECTOR3 d = back.axis[a] - oriented.axis[a];
        EXPECT_NEAR(D3DXVec3Length(&d), 0, 1e-5) << "axis " << a;
    }
    D3DXVECTOR3 d = back.center - oriented.center;
    EXPECT_NEAR(D3DXVec3Length(&d), 0, 1e-5);
}

TEST(DxGeometry, RayAgainstBox)
{
    SDxBox box;
    box.min = D3DXVECTOR3(-1, -1, -1);
    box.max = D3DXVECTOR3(1, 1, 1);
    // "Diagonal past" misses because the ray leaves the y range at 1 but enters the x range only
    // at 2. "Diagonal through" is inside x from 2 to 4 and leaves y at 5.
    const struct {
        D3DXVECTOR3 direction, origin;
        float maxDistance;
        bool fromOrigin, hit;
        const char* what;
    } cases[] = {
        {D3DXVECTOR3(0, 0, 1), D3DXVECTOR3(0, 0, -5), FLT_MAX, true, true, "straight in"},
        {D3DXVECTOR3(0, 0, 1), D3DXVECTOR3(2, 0, -5), FLT_MAX, true, false, "parallel outside x"},
        {D3DXVECTOR3(0, 0, 1), D3DXVECTOR3(0, 0, 5), FLT_MAX, true, false, "box behind a ray"},
        {D3DXVECTOR3(0, 0, 1), D3DXVECTOR3(0, 0, 5), FLT_MAX, false, true, "box behind on a line"},
        {D3DXVECTOR3(0, 0, 1), D3DXVECTOR3(0, 0, -5), 3.0f, true, false, "too short"},
        {D3DXVECTOR3(0, 0, 1), D3DXVECTOR3(1, 1, -5), FLT_MAX, true, true, "grazing an edge"},
        {D3DXVECTOR3(1, 1, 0), D3DXVECTOR3(-3, 0, 0), FLT_MAX, true, false, "diagonal past"},
        {D3DXVECTOR3(1, 0.2f, 0), D3DXVECTOR3(-3, 0, 0), FLT_MAX, true, true, "diagonal through"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DxRayHitsBox(c.direction, c.origin, box, c.maxDistance, c.fromOrigin), c.hit) << c.what;
}
