// Point, Size, Rectangle, Rectangle2D, the vectors and the triangles through
// their dispatchers.
#include <math.h>
#include <stdint.h>

#include "ValueTestSupport.h"

namespace valuetest {
namespace {

// Exercises the geometry classes by creating objects by name, calling members through the
// dispatcher and comparing the integer or floating-point field of the result. Getters for points
// and sizes write into an object passed by the caller, which the tests then read back with further
// calls. Most tests walk a table and set the shape again for each row, because edits stay in the
// object. Exact comparison is used where the arithmetic has no rounding, or where the rounding
// itself is the point. The last groups switch check bits to compare tolerated bad arguments with
// reported ones.
const double kPi = 3.14159265358979323846;

class GeometryTest : public ValueClassTest {
protected:
    // x and y of a Point, Size or Vector2D.
    std::pair<double, double> XY(PObject* object, bool integer)
    {
        Result x = Call(object, "GetX");
        Result y = Call(object, "GetY");
        // Point and Size answer in the integer field, Vector2D in the floating-point one; a wrong
        // flag would read the field the call did not answer in.
        if (integer)
            return {(double)x.i, (double)y.i};
        return {x.f, y.f};
    }
};

TEST_F(GeometryTest, NewObjectsReadZero)
{
    struct Case {
        const char* className;
        const char* getter;
        bool integer;
    } cases[] = {
        {"Point", "GetX", true},          {"Size", "GetY", true},
        {"Rectangle", "GetLeft", true},   {"Rectangle", "GetBottom", true},
        {"Rectangle2D", "GetRight", false}, {"Rectangle2D", "GetArea", false},
        {"Vector2D", "GetY", false},      {"Vector3D", "GetZ", false},
        {"Triangle2D", "GetPerimeter", false},
    };
    for (const Case& c : cases) {
        Result r = Call(Make(c.className), c.getter);
        EXPECT_TRUE(r.ok) << c.className << "." << c.getter;
        EXPECT_EQ(c.integer ? (double)r.i : r.f, 0.0) << c.className << "." << c.getter;
    }
    PObject* corner = Make("Triangle3D");
    EXPECT_EQ(Call(corner, "GetZ", {2}).f, 0.0);
}

TEST_F(GeometryTest, PointKeepsTheLow32BitsAndReadsASize)
{
    PObject* point = Make("Point");
    PObject* size = Make("Size");
    // 0x1FFFFFFFF has 33 bits set; its low 32 bits are 0xFFFFFFFF, which reads as -1 when signed.
    Call(point, "Set", {0x1FFFFFFFFLL, -5});
    EXPECT_EQ(Call(point, "GetX").i, -1) << "sign-extended low 32 bits";
    EXPECT_EQ(Call(point, "GetY").i, -5);
    Call(size, "Set", {640, 480});
    EXPECT_TRUE(Call(point, "Copy", {size}).ok);
    EXPECT_EQ(XY(point, true), std::make_pair(640.0, 480.0));
    Call(point, "SetY", {7});
    EXPECT_TRUE(Call(size, "Copy", {point}).ok);
    EXPECT_EQ(XY(size, true), std::make_pair(640.0, 7.0));
}

TEST_F(GeometryTest, RectangleEdgesAndPoints)
{
    PObject* rect = Make("Rectangle");
    PObject* point = Make("Point");
    // Set takes left, top, width and height, but edges are what the getters report: right is 10 +
    // 30 = 40 and bottom is 20 + 40 = 60.
    Call(rect, "Set", {10, 20, 30, 40});
    struct Case {
        const char* getter;
        int64_t want;
    } edges[] = {
        {"GetLeft", 10}, {"GetTop", 20}, {"GetRight", 40}, {"GetBottom", 60},
        {"GetArea", 1200}, {"GetWidth", 30}, {"GetHeight", 40},
    };
    for (const Case& c : edges)
        EXPECT_EQ(Call(rect, c.getter).i, c.want) << c.getter;

    struct PointCase {
        const char* getter;
        double x, y;
    } points[] = {
        {"GetCenter", 25, 40}, {"GetTopLeft", 10, 20}, {"GetTopRight", 40, 20},
        {"GetBottomLeft", 10, 60}, {"GetBottomRight", 40, 60}, {"GetSize", 30, 40},
    };
    for (const PointCase& c : points) {
        // The point is overwritten by each getter, and GetSize also accepts it, leaving the width
        // in x and the height in y.
        EXPECT_TRUE(Call(rect, c.getter, {point}).ok) << c.getter;
        EXPECT_EQ(XY(point, true), std::make_pair(c.x, c.y)) << c.getter;
    }
    EXPECT_EQ(Call(rect, "IsInside", {40, 20}).i, 0) << "the right edge is outside";
    EXPECT_EQ(Call(rect, "IsInside", {10, 20}).i, 1);
    EXPECT_EQ(Call(rect, "IsInside", {10, 60}).i, 0) << "the bottom edge is outside";
}

TEST_F(GeometryTest, RectangleReversedEdgesAndUpdate)
{
    PObject* rect = Make("Rectangle");
    PObject* size = Make("Size");
    // Each setter moves one edge of the empty rectangle, giving left 5, right 1, top 0 and bottom
    // 3. GetWidth answers the distance 4, while GetSize and GetArea keep the sign: 1 - 5 = -4 and
    // -4 * 3 = -12. Update then exchanges the reversed edges.
    Call(rect, "SetLeft", {5});
    Call(rect, "SetRight", {1});
    Call(rect, "SetBottom", {3});
    EXPECT_EQ(Call(rect, "GetWidth").i, 4);
    Call(rect, "GetSize", {size});
    EXPECT_EQ(XY(size, true), std::make_pair(-4.0, 3.0));
    EXPECT_EQ(Call(rect, "GetArea").i, -12);
    Call(rect, "Update");
    EXPECT_EQ(Call(rect, "GetLeft").i, 1);
    EXPECT_EQ(Call(rect, "GetRight").i, 5);
}

TEST_F(GeometryTest, RectangleEditsTable)
{
    struct Case {
        const char* member;
        std::vector<Arg> args;
        // Expected values are edges, not the width and height that Set takes. In the wrapping row
        // the right edge is 10 + 2147483647, which is 2147483657 and becomes -2147483639, or
        // INT32_MIN + 9.
        int32_t left, top, right, bottom;
    } cases[] = {
        {"Inflate", {Arg(2), Arg(3)}, -2, -3, 12, 13},
        {"SetLeft", {Arg(4)}, 4, 0, 10, 10},  // keeps the right edge: width 6
        {"SetTop", {Arg(4)}, 0, 4, 10, 10},
        {"SetWidth", {Arg(3)}, 0, 0, 3, 10},
        {"SetHeight", {Arg(7)}, 0, 0, 10, 7},
        {"Inflate", {Arg(INT32_MAX), Arg(0)}, -INT32_MAX, 0, INT32_MIN + 9, 10},  // wraps
    };
    PObject* rect = Make("Rectangle");
    for (const Case& c : cases) {
        Call(rect, "Set", {0, 0, 10, 10});
        EXPECT_TRUE(Call(rect, c.member, c.args).ok) << c.member;
        int64_t got[] = {Call(rect, "GetLeft").i, Call(rect, "GetTop").i, Call(rect, "GetRight").i,
                         Call(rect, "GetBottom").i};
        int64_t want[] = {c.left, c.top, c.right, c.bottom};
        for (int i = 0; i < 4; i++)
            EXPECT_EQ(got[i], want[i]) << c.member << " edge " << i;
    }
    PObject* other = Make("Rectangle");
    Call(other, "Set", {0, 0, 10, 7});
    // rect still holds the wrapped edges of the last table row here, so the two differ.
    EXPECT_EQ(Call(rect, "IsEqual", {other}).i, 0);
    Call(rect, "Set", {0, 0, 10, 7});
    EXPECT_EQ(Call(rect, "IsEqual", {other}).i, 1);
}

TEST_F(GeometryTest, Rectangle2DKeepsTheExtent)
{
    PObject* rect = Make("Rectangle2D");
    PObject* point = Make("Vector2D");
    Call(rect, "Set", {0.0, 0.0, 10.0, 10.0});
    struct Case {
        double x, y;
        // 2 means on an edge or corner, 1 strictly inside and 0 outside, unlike Rectangle, whose
        // right and bottom edges count as outside.
        int64_t want;
    } positions[] = {
        {10, 5, 2}, {5, 5, 1}, {10.5, 5, 0}, {0, 0, 2}, {5, -0.1, 0},
    };
    for (const Case& c : positions) {
        Call(point, "Set", {c.x, c.y});
        EXPECT_EQ(Call(rect, "TestPointPosition", {point}).i, c.want) << c.x << ", " << c.y;
    }
    // Moving the left edge shifts the whole rectangle: the width stays 10 and the right edge goes
    // to 14. In Rectangle the same member keeps the right edge and changes the width.
    Call(rect, "SetLeft", {4.0});
    EXPECT_EQ(Call(rect, "GetWidth").f, 10.0);
    EXPECT_EQ(Call(rect, "GetRight").f, 14.0);
    Call(rect, "SetBottom", {4.0});
    EXPECT_EQ(Call(rect, "GetHeight").f, 4.0);
    // Grows each side: x runs from 3 to 15 and y from -0.5 to 4.5, so the centre is (9, 2).
    Call(rect, "Inflate", {1.0, 0.5});
    Call(rect, "GetCenter", {point});
    EXPECT_EQ(XY(point, false), std::make_pair(9.0, 2.0));
    Call(rect, "GetBottomRight", {point});
    EXPECT_EQ(XY(point, false), std::make_pair(15.0, 4.5));

    // The negative extents reach back from (10, 10) to (6, 8). The point (8, 9) lies in that area
    // but counts as inside only after Update has made the extents positive.
    Call(rect, "Set", {10.0, 10.0, -4.0, -2.0});
    Call(point, "Set", {8.0, 9.0});
    EXPECT_EQ(Call(rect, "TestPointPosition", {point}).i, 0) << "a negative extent holds nothing";
    Call(rect, "Update");
    EXPECT_EQ(Call(rect, "GetLeft").f, 6.0);
    EXPECT_EQ(Call(rect, "GetTop").f, 8.0);
    EXPECT_EQ(Call(rect, "TestPointPosition", {point}).i, 1);
}

TEST_F(GeometryTest, MissingObjectArgumentsAreErrorsOnlyWhenChecked)
{
    struct Case {
        const char* className;
        const char* member;
        std::vector<Arg> args;
        // Zero-based place of the missing object in the argument list. Triangle2D.GetPoint takes
        // the object before the index, Triangle3D.GetPoint the index before the object.
        int position;
    } cases[] = {
        {"Point", "Copy", {Arg((PObject*)nullptr)}, 0},
        {"Rectangle", "GetCenter", {Arg((PObject*)nullptr)}, 0},
        {"Rectangle", "IsEqual", {Arg((PObject*)nullptr)}, 0},
        {"Rectangle2D", "TestPointPosition", {Arg((PObject*)nullptr)}, 0},
        {"Vector3D", "Add", {Arg((PObject*)nullptr)}, 0},
        {"Triangle2D", "GetPoint", {Arg((PObject*)nullptr), Arg(1)}, 0},
        {"Triangle2D", "SetPoint", {Arg(1), Arg((PObject*)nullptr)}, 1},
        {"Triangle3D", "GetPoint", {Arg(1), Arg((PObject*)nullptr)}, 1},
    };
    for (const Case& c : cases) {
        PObject* self = Make(c.className);
        // With no check bits set a null object is tolerated and the call still succeeds; the same
        // call is then repeated with bit 2 on and must fail.
        SetChecks(0);
        EXPECT_TRUE(Call(self, c.member, c.args).ok) << c.className << "." << c.member;
        SetChecks(2);
        Result r = Call(self, c.member, c.args);
        EXPECT_CHECK_ERROR(r, 3002);
#if MIVOKA_DIAGNOSTIC
        EXPECT_EQ(LastErrorArgument(), c.position) << c.className << "." << c.member;
#endif
    }
    // An object of another class is no point either.
    SetChecks(2);
    // Point.Copy accepts a Size as well as a Point, so a Rectangle is used to get the refusal,
    // which has the same code as a null object.
    Result r = Call(Make("Point"), "Copy", {Make("Rectangle")});
    EXPECT_CHECK_ERROR(r, 3002);
}

TEST_F(GeometryTest, VectorsChain)
{
    PObject* v = Make("Vector3D");
    PObject* w = Make("Vector3D");
    EXPECT_EQ(Call(v, "Set", {1.0, 2.0, 3.0}).i, (int64_t)(intptr_t)v) << "answers itself";
    // v becomes (1, 2, 3) * 2 + 1 = (3, 5, 7), and w, a copy with v added, becomes (6, 10, 14).
    Call(v, "MultValue", {2.0});
    Call(v, "AddValue", {1.0});
    Call(w, "Copy", {v});
    Call(w, "Add", {v});
    EXPECT_EQ(Call(w, "GetX").f, 6.0);
    EXPECT_EQ(Call(w, "GetY").f, 10.0);
    EXPECT_EQ(Call(w, "GetZ").f, 14.0);
    PObject* p = Make("Vector2D");
    EXPECT_EQ(Call(p, "SetY", {2.5}).i, (int64_t)(intptr_t)p);
    EXPECT_EQ(XY(p, false), std::make_pair(0.0, 2.5));
}

TEST_F(GeometryTest, RightTriangleMeasures)
{
    PObject* tri = Make("Triangle2D");
    PObject* point = Make("Vector2D");
    Call(tri, "Set", {0.0, 0.0, 4.0, 0.0, 0.0, 3.0});
    // A side is numbered by the vertex opposite it, so side 0 joins P1 and P2 and is the
    // hypotenuse, 5.
    EXPECT_EQ(Call(tri, "GetLength", {0}).f, 5.0);
    EXPECT_EQ(Call(tri, "GetPerimeter").f, 12.0);
    EXPECT_NEAR(Call(tri, "GetArea").f, 6.0, 1e-12);
    EXPECT_EQ(Call(tri, "GetRectanglePoint").i, 0);
    EXPECT_EQ(Call(tri, "IsRectangle").i, 1);
    EXPECT_EQ(Call(tri, "IsIsoceles").i, 0);
    Call(tri, "GetCenter", {point});
    EXPECT_NEAR(Call(point, "GetX").f, 4.0 / 3, 1e-15);
    EXPECT_EQ(Call(point, "GetY").f, 1.0);
    EXPECT_EQ(Call(tri, "GetPerpendicularPoint", {point, 0}).i, 1);
    EXPECT_NEAR(Call(point, "GetX").f, 1.44, 1e-12);
    EXPECT_NEAR(Call(point, "GetY").f, 1.92, 1e-12);
    EXPECT_EQ(Call(tri, "GetPerpendicularPoint", {point, 3}).i, 0);

    // The hypotenuse of these squares to just above 2: no exact right angle.
    Call(tri, "Set", {0.0, 0.0, 1.0, 0.0, 0.0, 1.0});
    // One floating-point step above pi / 2, so the right-angle search answers -1. The isosceles
    // search still finds P0, because both legs are exactly 1.
    EXPECT_EQ(Call(tri, "GetAngle", {0}).f, 1.5707963267948968);
    EXPECT_EQ(Call(tri, "GetRectanglePoint").i, -1);
    EXPECT_EQ(Call(tri, "GetIsocelesPoint").i, 0);
    Call(tri, "Set", {0.0, 0.0, 2.0, 0.0, 0.0, 2.0});
    EXPECT_EQ(Call(tri, "IsRectangle").i, 0);
}

TEST_F(GeometryTest, TriangleShapes)
{
    PObject* tri = Make("Triangle2D");
    // The rounded square root leaves the legs slightly off 2, and the equilateral test has no
    // tolerance, so that row expects 0 although the shape is equilateral on paper.
    double h = sqrt(3.0);
    struct Case {
        double x1, y1, x2, y2, x3, y3;
        // apex is the vertex where the two equal sides meet, or -1 when there is none.
        int64_t isoceles, equilateral, apex;
    } cases[] = {
        {0, 0, 2, 0, 1, 5, 1, 0, 2},
        {0, 0, 2, 0, 0, 2, 1, 0, 0},
        {-1, 0, 1, 0, 0, h, 1, 0, 2},  // the base is not exactly as long as the legs
        {0, 0, 1, 0, 0, 2, 0, 0, -1},
    };
    for (const Case& c : cases) {
        Call(tri, "Set", {c.x1, c.y1, c.x2, c.y2, c.x3, c.y3});
        EXPECT_EQ(Call(tri, "IsIsoceles").i, c.isoceles) << c.x3 << "," << c.y3;
        EXPECT_EQ(Call(tri, "IsEquilateral").i, c.equilateral) << c.x3 << "," << c.y3;
        EXPECT_EQ(Call(tri, "GetIsocelesPoint").i, c.apex) << c.x3 << "," << c.y3;
    }
    Call(tri, "Set", {0.0, 0.0, 2.0, 0.0, 1.0, 0.0});
    EXPECT_NEAR(Call(tri, "GetArea").f, 0.0, 1e-12) << "a flat triangle";
    // With all three vertices in one place the area is -1, which a caller must keep apart from the
    // 0 of a flat triangle.
    Call(tri, "Set", {1.0, 1.0, 1.0, 1.0, 1.0, 1.0});
    EXPECT_EQ(Call(tri, "GetArea").f, -1.0) << "no altitude exists";
}

TEST_F(GeometryTest, TriangleMovesTable)
{
    struct Case {
        const char* member;
        std::vector<Arg> args;
        // Coordinates in the order x0, y0, x1, y1, x2, y2. The start triangle has its centroid at
        // (1, 1): Center moves that to the origin, Mirror turns x into 2 - x, Flip turns y into 2
        // - y, and Inflate pushes each coordinate away from it, so 0 becomes -1 and 3 becomes 4.
        double want[6];
    } cases[] = {
        {"Move", {Arg(1.0), Arg(-1.0)}, {1, -1, 4, -1, 1, 2}},
        {"Center", {}, {-1, -1, 2, -1, -1, 2}},
        {"Mirror", {}, {2, 0, -1, 0, 2, 3}},
        {"Flip", {}, {0, 2, 3, 2, 0, -1}},
        {"Inflate", {Arg(1.0), Arg(1.0)}, {-1, -1, 4, -1, -1, 4}},
        {"Rotate", {Arg(0.0), Arg((PObject*)nullptr)}, {0, 0, 3, 0, 0, 3}},
    };
    PObject* tri = Make("Triangle2D");
    for (const Case& c : cases) {
        Call(tri, "Set", {0.0, 0.0, 3.0, 0.0, 0.0, 3.0});
        EXPECT_TRUE(Call(tri, c.member, c.args).ok) << c.member;
        for (int i = 0; i < 3; i++) {
            EXPECT_NEAR(Call(tri, "GetX", {i}).f, c.want[2 * i], 1e-12) << c.member << " x" << i;
            EXPECT_NEAR(Call(tri, "GetY", {i}).f, c.want[2 * i + 1], 1e-12) << c.member << " y" << i;
        }
    }
    // A quarter turn about the origin takes +y to +x.
    PObject* origin = Make("Vector2D");
    Call(tri, "Set", {0.0, 1.0, 0.0, 0.0, 2.0, 0.0});
    // Positive angles turn clockwise when y points up: (0, 1) goes to (1, 0) and (2, 0) to (0,
    // -2). The cosine of the rounded quarter turn is not exactly 0, hence the tolerances.
    Call(tri, "Rotate", {kPi / 2, origin});
    EXPECT_NEAR(Call(tri, "GetX", {0}).f, 1.0, 1e-12);
    EXPECT_NEAR(Call(tri, "GetY", {0}).f, 0.0, 1e-12);
    EXPECT_EQ(Call(tri, "GetX", {1}).f, 0.0) << "the vertex on the centre stays";
    EXPECT_NEAR(Call(tri, "GetY", {2}).f, -2.0, 1e-12);
}

TEST_F(GeometryTest, PointInTriangleTurnsAClockwiseTriangle)
{
    PObject* tri = Make("Triangle2D");
    PObject* point = Make("Vector2D");
    Call(tri, "Set", {0.0, 0.0, 0.0, 4.0, 4.0, 0.0});  // clockwise
    struct Case {
        double x, y;
        int64_t want;
    } cases[] = {{1, 1, 1}, {2, 2, 1}, {0, 2, 1}, {3, 3, 0}, {-0.1, 1, 0}};
    for (const Case& c : cases) {
        Call(point, "Set", {c.x, c.y});
        EXPECT_EQ(Call(tri, "TestPointPosition", {point}).i, c.want) << c.x << ", " << c.y;
    }
    // The position test is not a pure read: it reorders a clockwise triangle in place, so vertex
    // indexes a caller held before it may now name other vertices.
    EXPECT_EQ(Call(tri, "GetX", {1}).f, 4.0) << "P1 and P2 stay exchanged";
    EXPECT_EQ(Call(tri, "GetY", {2}).f, 4.0);
}

TEST_F(GeometryTest, SpaceTrianglesLieFlat)
{
    PObject* space = Make("Triangle3D");
    PObject* flat = Make("Triangle2D");
    PObject* centre = Make("Vector2D");
    Call(space, "Set", {1.0, 2.0, 3.0, 4.0, 6.0, 3.0, 1.0, 2.0, 8.0});
    // Lays the triangle in the plane with its side lengths kept and its centroid at the origin. P0
    // to P1 is (3, 4, 0), length 5; P0 to P2 is (0, 0, 5), length 5; P1 to P2 is (-3, -4, 5),
    // length sqrt(50).
    EXPECT_TRUE(Call(flat, "Copy3D", {space}).ok);
    double want[] = {sqrt(25.0 + 25.0), 5.0, 5.0};  // opposite P0, P1, P2
    for (int i = 0; i < 3; i++)
        EXPECT_NEAR(Call(flat, "GetLength", {i}).f, want[i], 1e-12) << i;
    Call(flat, "GetCenter", {centre});
    EXPECT_NEAR(Call(centre, "GetX").f, 0.0, 1e-12);
    EXPECT_NEAR(Call(centre, "GetY").f, 0.0, 1e-12);

    struct Case {
        const char* member;
        // Each projection drops the named axis. From P1 = (4, 6, 3), dropping x gives (z, y),
        // dropping y gives (x, z) and dropping z gives (x, y).
        double x2, y2;  // P1 after the projection
    } projections[] = {{"Copy3DFromX", 3, 6}, {"Copy3DFromY", 4, 3}, {"Copy3DFromZ", 4, 6}};
    for (const Case& c : projections) {
        Call(flat, c.member, {space});
        EXPECT_EQ(Call(flat, "GetX", {1}).f, c.x2) << c.member;
        EXPECT_EQ(Call(flat, "GetY", {1}).f, c.y2) << c.member;
    }
    PObject* corner = Make("Vector3D");
    // Adding 1 to each coordinate takes the z of P2 from 8 to 9.
    Call(space, "Move", {1.0, 1.0, 1.0});
    Call(space, "GetPoint", {2, corner});
    EXPECT_EQ(Call(corner, "GetZ").f, 9.0);
    Call(corner, "SetX", {-1.0});
    Call(space, "SetPoint", {0, corner});
    EXPECT_EQ(Call(space, "GetX", {0}).f, -1.0);
}

TEST_F(GeometryTest, VertexIndexesOutsideTheTriangle)
{
    PObject* tri = Make("Triangle2D");
    PObject* space = Make("Triangle3D");
    Call(tri, "Set", {1.0, 2.0, 3.0, 4.0, 5.0, 6.0});
    // Unchecked, a bad index reads as 0 and a write to it is ignored while the call succeeds.
    SetChecks(0);
    EXPECT_EQ(Call(tri, "GetX", {3}).f, 0.0);
    EXPECT_EQ(Call(tri, "GetAngle", {-1}).f, 0.0);
    EXPECT_TRUE(Call(tri, "SetY", {3, 9.0}).ok);
    // The low 32 bits of this index are 0, so the range must be tested on the full 64-bit value;
    // cutting it first would overwrite vertex 0.
    EXPECT_TRUE(Call(space, "SetZ", {0x100000000LL, 9.0}).ok) << "no 32-bit wrap onto vertex 0";
    EXPECT_EQ(Call(space, "GetZ", {0}).f, 0.0);

    // Bit 16 turns on the index check, which reports 3011 and the position of the index argument,
    // 1 for GetPoint because the object comes first.
    SetChecks(16);
    struct Case {
        PObject* self;
        const char* member;
        std::vector<Arg> args;
        int position;
    } cases[] = {
        {tri, "GetY", {Arg(3)}, 0},
        {tri, "GetLength", {Arg(-1)}, 0},
        {tri, "SetX", {Arg(5), Arg(1.0)}, 0},
        {tri, "GetPoint", {Arg(Make("Vector2D")), Arg(3)}, 1},
        {space, "GetZ", {Arg(4)}, 0},
    };
    for (const Case& c : cases) {
        Result r = Call(c.self, c.member, c.args);
        EXPECT_CHECK_ERROR(r, 3011);
#if MIVOKA_DIAGNOSTIC
        EXPECT_EQ(LastErrorArgument(), c.position) << c.member;
#endif
    }
    EXPECT_EQ(Call(tri, "GetY", {2}).f, 6.0) << "nothing was written";
}

}  // namespace
}  // namespace valuetest
