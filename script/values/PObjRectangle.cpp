/*
 * Implements "Rectangle", stored as four 32-bit edges, and "Rectangle2D", stored as a corner with
 * width and height in doubles. The storage decides what a setter does: moving the left edge of a
 * Rectangle changes its width, while in a Rectangle2D it shifts the whole rectangle. Members that
 * yield a point or a size write it into the object passed as argument 0. Neither class keeps its
 * sides in order by itself; a script calls Update for that. Member numbers lead through the two
 * tables at the end to the handlers.
 */
#include "PObjRectangle.h"

#include "ObjectArguments.h"
#include "PObjMath.h"
#include "PObjPoint.h"
#include "PObjVector.h"
#include "PObjectDefinition.h"

namespace {

typedef PObjRectangle R;
typedef PObjRectangle2D R2;

// Integer edges wrap at 32 bits as the processor's arithmetic does.
int32_t Wrap(int64_t value)
{
    // Keeps the low 32 bits, so 2147483648 becomes -2147483648. Going through unsigned types makes
    // the cut a plain reduction modulo 2 to the 32nd.
    return (int32_t)(uint32_t)(uint64_t)value;
}

int32_t Difference(int32_t a, int32_t b)
{
    // Widened before subtracting, because overflow of signed 32-bit arithmetic is undefined in
    // C++. 2147483647 minus -1 is computed as 2147483648 and then wraps to -2147483648.
    return Wrap((int64_t)a - b);
}

// The absolute value, negated in 64 bits. -2147483648 has no positive counterpart in 32 bits and
// comes back unchanged, so this one result is still negative.
int32_t Magnitude(int32_t value)
{
    return Wrap(value < 0 ? -(int64_t)value : value);
}

// Writes x and y into the Point or Size argument 0.
bool ReturnPair(R& self, ArgCell* args, int32_t x, int32_t y)
{
    // Takes a Point or a Size whichever the row declares, so GetSize can fill a Point and
    // GetCenter a Size. With neither, nothing is written and the error names argument 0.
    PointPair* pair = PointPairOf(PObject::GetArgObject(args, 0));
    if (!pair)
        return MissingObject(&self, 0);
    *pair = PointPair{x, y};
    return true;
}

const PMemberParam kRect[] = {Param(TYPE_RECTANGLE, "rect")};
const PMemberParam kPoint[] = {Param(TYPE_POINT, "point")};
const PMemberParam kSize[] = {Param(TYPE_SIZE, "size")};
// Shared by Inflate, where the numbers are distances, and IsInside, where they are a position.
const PMemberParam kXY[] = {Param(TYPE_INTEGER, "x"), Param(TYPE_INTEGER, "y")};
// Scripts give width and height, although the object stores right and bottom; Set converts them.
const PMemberParam kSet[] = {
    Param(TYPE_INTEGER, "x"), Param(TYPE_INTEGER, "y"), Param(TYPE_INTEGER, "width"),
    Param(TYPE_INTEGER, "height"),
};
const PMemberParam kBottom[] = {Param(TYPE_INTEGER, "bottom")};
const PMemberParam kHeight[] = {Param(TYPE_INTEGER, "height")};
const PMemberParam kLeft[] = {Param(TYPE_INTEGER, "left")};
const PMemberParam kRight[] = {Param(TYPE_INTEGER, "right")};
const PMemberParam kTop[] = {Param(TYPE_INTEGER, "top")};
const PMemberParam kWidth[] = {Param(TYPE_INTEGER, "width")};

// Indexes are member numbers of compiled programs: rows are never moved.
const PMemberRow kMembers[] = {
    Method("Copy", TYPE_VOID, nullptr, kRect),            // 0
    Method("GetArea", TYPE_INTEGER),                      // 1
    Method("GetBottom", TYPE_INTEGER),                    // 2
    Method("GetBottomLeft", TYPE_VOID, nullptr, kPoint),  // 3
    Method("GetBottomRight", TYPE_VOID, nullptr, kPoint), // 4
    Method("GetCenter", TYPE_VOID, nullptr, kPoint),      // 5
    Method("GetHeight", TYPE_INTEGER),                    // 6
    Method("GetLeft", TYPE_INTEGER),                      // 7
    Method("GetRight", TYPE_INTEGER),                     // 8
    Method("GetSize", TYPE_VOID, nullptr, kSize),         // 9
    Method("GetTop", TYPE_INTEGER),                       // 10
    Method("GetTopLeft", TYPE_VOID, nullptr, kPoint),     // 11
    Method("GetTopRight", TYPE_VOID, nullptr, kPoint),    // 12
    Method("GetWidth", TYPE_INTEGER),                     // 13
    Method("Inflate", TYPE_VOID, nullptr, kXY),           // 14
    Method("IsEqual", TYPE_INTEGER, "bool", kRect),       // 15
    Method("IsInside", TYPE_INTEGER, "bool", kXY),        // 16
    Method("Set", TYPE_VOID, nullptr, kSet),              // 17
    Method("SetBottom", TYPE_VOID, nullptr, kBottom),     // 18
    Method("SetHeight", TYPE_VOID, nullptr, kHeight),     // 19
    Method("SetLeft", TYPE_VOID, nullptr, kLeft),         // 20
    Method("SetRight", TYPE_VOID, nullptr, kRight),       // 21
    Method("SetTop", TYPE_VOID, nullptr, kTop),           // 22
    Method("SetWidth", TYPE_VOID, nullptr, kWidth),       // 23
    Method("Update", TYPE_VOID),                          // 24
};

// 25 rows. Rectangle2D has as many, but the numbers do not match throughout: it lacks IsInside, so
// its Set is 16 where this one is 17, and its TestPointPosition at 23 brings Update back to 24 in
// both.
const int kMemberCount = sizeof kMembers / sizeof kMembers[0];

bool Copy(R& self, ArgCell* args, void** result)
{
    R* source = ArgAs<R>(args, 0, TYPE_RECTANGLE);
    if (!source)
        return MissingObject(&self, 0);
    // Copies the four edges as they are, reversed ones included.
    self.Rect() = source->Rect();
    return true;
}

bool GetArea(R& self, ArgCell* args, void** result)
{
    RectEdges& r = self.Rect();
    // The sides keep their signs: edges 0, 0, -4, 5 give -20, and a rectangle reversed on both
    // axes gives a positive area. The product of two 32-bit numbers fits in 64 bits; only the low
    // 32 bits are returned, so 65536 by 65536 gives 0.
    int64_t area = (int64_t)Difference(r.right, r.left) * Difference(r.bottom, r.top);
    return PObject::ReturnInt(result, Wrap(area));
}

bool GetBottom(R& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Rect().bottom);
}

bool GetBottomLeft(R& self, ArgCell* args, void** result)
{
    return ReturnPair(self, args, self.Rect().left, self.Rect().bottom);
}

bool GetBottomRight(R& self, ArgCell* args, void** result)
{
    return ReturnPair(self, args, self.Rect().right, self.Rect().bottom);
}

// The sum is wrapped before it is halved, and the division drops the fraction toward zero: edges 1
// and 4 give 2, edges -4 and -1 give -2.
bool GetCenter(R& self, ArgCell* args, void** result)
{
    RectEdges& r = self.Rect();
    int32_t x = Wrap((int64_t)r.left + r.right) / 2;
    int32_t y = Wrap((int64_t)r.top + r.bottom) / 2;
    return ReturnPair(self, args, x, y);
}

// Takes the absolute value, unlike GetSize: with top 10 and bottom 4 this answers 6, while GetSize
// writes -6.
bool GetHeight(R& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, Magnitude(Difference(self.Rect().bottom, self.Rect().top)));
}

bool GetLeft(R& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Rect().left);
}

bool GetRight(R& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Rect().right);
}

// The differences keep their signs, so a negative value tells the script that the edges are
// reversed and Update has not been called.
bool GetSize(R& self, ArgCell* args, void** result)
{
    RectEdges& r = self.Rect();
    return ReturnPair(self, args, Difference(r.right, r.left), Difference(r.bottom, r.top));
}

bool GetTop(R& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Rect().top);
}

bool GetTopLeft(R& self, ArgCell* args, void** result)
{
    return ReturnPair(self, args, self.Rect().left, self.Rect().top);
}

bool GetTopRight(R& self, ArgCell* args, void** result)
{
    return ReturnPair(self, args, self.Rect().right, self.Rect().top);
}

// As with GetHeight, the order of the two edges does not matter to the answer.
bool GetWidth(R& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, Magnitude(Difference(self.Rect().right, self.Rect().left)));
}

// Each edge moves outward by the given distance, so the width grows by twice x: 10 to 20 with x 3
// becomes 7 to 23. Negative values shrink, and more than half the width makes the edges cross: 10
// to 20 with -6 becomes 16 to 14. They stay crossed until Update.
bool Inflate(R& self, ArgCell* args, void** result)
{
    RectEdges& r = self.Rect();
    int32_t x = ArgInt32(args, 0);
    int32_t y = ArgInt32(args, 1);
    r = RectEdges{Difference(r.left, x), Difference(r.top, y), Wrap((int64_t)r.right + x),
                  Wrap((int64_t)r.bottom + y)};
    return true;
}

// Compares the stored edges, not the area covered, so a reversed rectangle differs from its
// ordered twin until Update has been called on it.
bool IsEqual(R& self, ArgCell* args, void** result)
{
    R* other = ArgAs<R>(args, 0, TYPE_RECTANGLE);
    if (!other)
        return MissingObject(&self, 0);
    const RectEdges& a = self.Rect();
    const RectEdges& b = other->Rect();
    bool equal = a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
    return PObject::ReturnBool(result, equal);
}

// Left and top belong to the rectangle, right and bottom do not: from 0 to 10, position 0 and 9
// are inside and 10 is not. Rectangles side by side therefore never share a point. An empty or
// reversed rectangle contains nothing.
bool IsInside(R& self, ArgCell* args, void** result)
{
    const RectEdges& r = self.Rect();
    int32_t x = ArgInt32(args, 0);
    int32_t y = ArgInt32(args, 1);
    return PObject::ReturnBool(result, r.left <= x && x < r.right && r.top <= y && y < r.bottom);
}

// Turns the size into edges: x 5 with width 10 stores left 5 and right 15. A negative width is
// accepted and leaves right below left.
bool Set(R& self, ArgCell* args, void** result)
{
    int32_t x = ArgInt32(args, 0);
    int32_t y = ArgInt32(args, 1);
    self.Rect() = RectEdges{x, y, Wrap((int64_t)x + ArgInt32(args, 2)),
                            Wrap((int64_t)y + ArgInt32(args, 3))};
    return true;
}

// Moves one edge and leaves the opposite one, so the height changes with it. The setters of the
// other three edges work the same way.
bool SetBottom(R& self, ArgCell* args, void** result)
{
    self.Rect().bottom = ArgInt32(args, 0);
    return true;
}

// The top stays and the bottom moves. A later SetTop changes the height again, so set the top
// first when both are wanted.
bool SetHeight(R& self, ArgCell* args, void** result)
{
    self.Rect().bottom = Wrap((int64_t)self.Rect().top + ArgInt32(args, 0));
    return true;
}

bool SetLeft(R& self, ArgCell* args, void** result)
{
    self.Rect().left = ArgInt32(args, 0);
    return true;
}

bool SetRight(R& self, ArgCell* args, void** result)
{
    self.Rect().right = ArgInt32(args, 0);
    return true;
}

bool SetTop(R& self, ArgCell* args, void** result)
{
    self.Rect().top = ArgInt32(args, 0);
    return true;
}

// The left edge is the anchor, as the top is in SetHeight.
bool SetWidth(R& self, ArgCell* args, void** result)
{
    self.Rect().right = Wrap((int64_t)self.Rect().left + ArgInt32(args, 0));
    return true;
}

// Puts the edges in order, each axis by itself: 20, 5, 10, 8 becomes 10, 5, 20, 8. Afterwards left
// is at most right and top at most bottom, which IsInside needs to find anything. A second call
// changes nothing.
bool Update(R& self, ArgCell* args, void** result)
{
    RectEdges& r = self.Rect();
    if (r.right < r.left) {
        int32_t swap = r.left;
        r.left = r.right;
        r.right = swap;
    }
    if (r.bottom < r.top) {
        int32_t swap = r.top;
        r.top = r.bottom;
        r.bottom = swap;
    }
    return true;
}

// In the order of kMembers.
const PMemberFunction<R> kHandlers[] = {
    Copy, GetArea, GetBottom, GetBottomLeft, GetBottomRight, GetCenter, GetHeight, GetLeft,
    GetRight, GetSize, GetTop, GetTopLeft, GetTopRight, GetWidth, Inflate, IsEqual, IsInside,
    Set, SetBottom, SetHeight, SetLeft, SetRight, SetTop, SetWidth, Update,
};

// Guards the number of handlers, not their order; an entry in the wrong place is not noticed here.
static_assert(sizeof kHandlers / sizeof kHandlers[0] == kMemberCount, "one handler per member row");

double ArgFloat(ArgCell* args, int i)
{
    return PObject::GetArgFloat(args, i);
}

// Writes x and y into the Vector2D argument 0.
bool ReturnVector(R2& self, ArgCell* args, double x, double y)
{
    // Narrower than ReturnPair: the object is asked for as a Vector2D alone, since the integer
    // pair of a Point could not hold the fractions.
    PObjVector2D* vector = ArgAs<PObjVector2D>(args, 0, TYPE_VECTOR2D);
    if (!vector)
        return MissingObject(&self, 0);
    vector->Set(x, y);
    return true;
}

const PMemberParam kRect2D[] = {Param(TYPE_RECTANGLE2D, "rect")};
const PMemberParam kVector[] = {Param(TYPE_VECTOR2D, "point")};
// Same type as kVector; only the parameter's name differs, for GetSize.
const PMemberParam kVectorSize[] = {Param(TYPE_VECTOR2D, "size")};
const PMemberParam kFloatXY[] = {Param(TYPE_FLOAT, "x"), Param(TYPE_FLOAT, "y")};
const PMemberParam kFloatSet[] = {
    Param(TYPE_FLOAT, "x"), Param(TYPE_FLOAT, "y"), Param(TYPE_FLOAT, "width"),
    Param(TYPE_FLOAT, "height"),
};
const PMemberParam kFloatBottom[] = {Param(TYPE_FLOAT, "bottom")};
const PMemberParam kFloatHeight[] = {Param(TYPE_FLOAT, "height")};
const PMemberParam kFloatLeft[] = {Param(TYPE_FLOAT, "left")};
const PMemberParam kFloatRight[] = {Param(TYPE_FLOAT, "right")};
const PMemberParam kFloatTop[] = {Param(TYPE_FLOAT, "top")};
const PMemberParam kFloatWidth[] = {Param(TYPE_FLOAT, "width")};

// Indexes are member numbers of compiled programs: rows are never moved.
const PMemberRow kMembers2D[] = {
    Method("Copy", TYPE_VOID, nullptr, kRect2D),                        // 0
    Method("GetArea", TYPE_FLOAT),                                      // 1
    Method("GetBottom", TYPE_FLOAT),                                    // 2
    Method("GetBottomLeft", TYPE_VOID, nullptr, kVector),               // 3
    Method("GetBottomRight", TYPE_VOID, nullptr, kVector),              // 4
    Method("GetCenter", TYPE_VOID, nullptr, kVector),                   // 5
    Method("GetHeight", TYPE_FLOAT),                                    // 6
    Method("GetLeft", TYPE_FLOAT),                                      // 7
    Method("GetRight", TYPE_FLOAT),                                     // 8
    Method("GetSize", TYPE_VOID, nullptr, kVectorSize),                 // 9
    Method("GetTop", TYPE_FLOAT),                                       // 10
    Method("GetTopLeft", TYPE_VOID, nullptr, kVector),                  // 11
    Method("GetTopRight", TYPE_VOID, nullptr, kVector),                 // 12
    Method("GetWidth", TYPE_FLOAT),                                     // 13
    Method("Inflate", TYPE_VOID, nullptr, kFloatXY),                    // 14
    Method("IsEqual", TYPE_INTEGER, "bool", kRect2D),                   // 15
    Method("Set", TYPE_VOID, nullptr, kFloatSet),                       // 16
    Method("SetBottom", TYPE_VOID, nullptr, kFloatBottom),              // 17
    Method("SetHeight", TYPE_VOID, nullptr, kFloatHeight),              // 18
    Method("SetLeft", TYPE_VOID, nullptr, kFloatLeft),                  // 19
    Method("SetRight", TYPE_VOID, nullptr, kFloatRight),                // 20
    Method("SetTop", TYPE_VOID, nullptr, kFloatTop),                    // 21
    Method("SetWidth", TYPE_VOID, nullptr, kFloatWidth),                // 22
    Method("TestPointPosition", TYPE_INTEGER, "Math.POS_*", kVector),   // 23
    Method("Update", TYPE_VOID),                                        // 24
};

const int kMemberCount2D = sizeof kMembers2D / sizeof kMembers2D[0];

bool Copy2D(R2& self, ArgCell* args, void** result)
{
    R2* source = ArgAs<R2>(args, 0, TYPE_RECTANGLE2D);
    if (!source)
        return MissingObject(&self, 0);
    self.Rect() = source->Rect();
    return true;
}

// Width and height are used with their signs, so one negative side gives a negative area. There is
// no wrapping as in the integer class.
bool GetArea2D(R2& self, ArgCell* args, void** result)
{
    return PObject::ReturnFloat(result, self.Rect().width * self.Rect().height);
}

// Bottom and right are not stored but added up on each call, so they follow every change of the
// corner or the size.
bool GetBottom2D(R2& self, ArgCell* args, void** result)
{
    return PObject::ReturnFloat(result, self.Rect().y + self.Rect().height);
}

bool GetBottomLeft2D(R2& self, ArgCell* args, void** result)
{
    const RectExtent& r = self.Rect();
    return ReturnVector(self, args, r.x, r.y + r.height);
}

bool GetBottomRight2D(R2& self, ArgCell* args, void** result)
{
    const RectExtent& r = self.Rect();
    return ReturnVector(self, args, r.x + r.width, r.y + r.height);
}

// Needs no ordered sides: x 10 with width -4 gives 8, the same as x 6 with width 4. The half is
// kept, unlike in the integer GetCenter.
bool GetCenter2D(R2& self, ArgCell* args, void** result)
{
    const RectExtent& r = self.Rect();
    return ReturnVector(self, args, r.x + r.width / 2, r.y + r.height / 2);
}

// Returns the stored height with its sign, where the integer class gives the absolute value. It
// can be negative until Update.
bool GetHeight2D(R2& self, ArgCell* args, void** result)
{
    return PObject::ReturnFloat(result, self.Rect().height);
}

bool GetLeft2D(R2& self, ArgCell* args, void** result)
{
    return PObject::ReturnFloat(result, self.Rect().x);
}

bool GetRight2D(R2& self, ArgCell* args, void** result)
{
    return PObject::ReturnFloat(result, self.Rect().x + self.Rect().width);
}

bool GetSize2D(R2& self, ArgCell* args, void** result)
{
    return ReturnVector(self, args, self.Rect().width, self.Rect().height);
}

bool GetTop2D(R2& self, ArgCell* args, void** result)
{
    return PObject::ReturnFloat(result, self.Rect().y);
}

bool GetTopLeft2D(R2& self, ArgCell* args, void** result)
{
    return ReturnVector(self, args, self.Rect().x, self.Rect().y);
}

bool GetTopRight2D(R2& self, ArgCell* args, void** result)
{
    return ReturnVector(self, args, self.Rect().x + self.Rect().width, self.Rect().y);
}

bool GetWidth2D(R2& self, ArgCell* args, void** result)
{
    return PObject::ReturnFloat(result, self.Rect().width);
}

bool Inflate2D(R2& self, ArgCell* args, void** result)
{
    RectExtent& r = self.Rect();
    double x = ArgFloat(args, 0);
    double y = ArgFloat(args, 1);
    // The corner moves by x, so the width must grow by 2 * x for the far edge to move out as well:
    // x 10 and width 20 inflated by 3 become 7 and 26, and the right edge goes from 30 to 33.
    r = RectExtent{r.x - x, r.y - y, r.width + 2 * x, r.height + 2 * y};
    return true;
}

bool IsEqual2D(R2& self, ArgCell* args, void** result)
{
    R2* other = ArgAs<R2>(args, 0, TYPE_RECTANGLE2D);
    if (!other)
        return MissingObject(&self, 0);
    const RectExtent& a = self.Rect();
    const RectExtent& b = other->Rect();
    // Exact comparison without tolerance: a width computed as 0.1 + 0.2 is not equal to 0.3, and a
    // NaN in any field makes even a rectangle unequal to itself.
    bool equal = a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
    return PObject::ReturnBool(result, equal);
}

bool Set2D(R2& self, ArgCell* args, void** result)
{
    self.Rect() = RectExtent{ArgFloat(args, 0), ArgFloat(args, 1), ArgFloat(args, 2),
                             ArgFloat(args, 3)};
    return true;
}

// Stored as a height measured from the current top: with y 5, a bottom of 12 gives 7. A bottom
// above the top gives a negative height, which Update can turn round.
bool SetBottom2D(R2& self, ArgCell* args, void** result)
{
    self.Rect().height = ArgFloat(args, 0) - self.Rect().y;
    return true;
}

bool SetHeight2D(R2& self, ArgCell* args, void** result)
{
    self.Rect().height = ArgFloat(args, 0);
    return true;
}

// Shifts the rectangle, because the width stays: x 0 and width 10 with a new left of 4 puts the
// right edge at 14, where the integer class would keep it at 10.
bool SetLeft2D(R2& self, ArgCell* args, void** result)
{
    self.Rect().x = ArgFloat(args, 0);
    return true;
}

// Uses the x stored at this moment, so SetLeft has to come before SetRight when both edges are
// given; the other way round, SetLeft carries the right edge along.
bool SetRight2D(R2& self, ArgCell* args, void** result)
{
    self.Rect().width = ArgFloat(args, 0) - self.Rect().x;
    return true;
}

// Shifts the rectangle vertically with its height unchanged, so the bottom moves too.
bool SetTop2D(R2& self, ArgCell* args, void** result)
{
    self.Rect().y = ArgFloat(args, 0);
    return true;
}

bool SetWidth2D(R2& self, ArgCell* args, void** result)
{
    self.Rect().width = ArgFloat(args, 0);
    return true;
}

bool TestPointPosition2D(R2& self, ArgCell* args, void** result)
{
    PObjVector2D* point = ArgAs<PObjVector2D>(args, 0, TYPE_VECTOR2D);
    if (!point)
        return MissingObject(&self, 0);
    const RectExtent& r = self.Rect();
    // The point test takes edges, so the extent is converted first. Negative sides are not turned
    // round here; they would reach the test with right below left or bottom below top.
    SRect2D edges = {r.x, r.y, r.x + r.width, r.y + r.height};
    return PObject::ReturnInt(result, IsPointInRect(edges, point->Point()));
}

bool Update2D(R2& self, ArgCell* args, void** result)
{
    RectExtent& r = self.Rect();
    if (r.width < 0) {
        // The corner must move while the width is still negative: x 10 with width -4 becomes x 6
        // with width 4 and covers the same span. Negating first would move x to 14.
        r.x += r.width;
        r.width = -r.width;
    }
    if (r.height < 0) {
        r.y += r.height;
        r.height = -r.height;
    }
    return true;
}

// In the order of kMembers2D.
const PMemberFunction<R2> kHandlers2D[] = {
    Copy2D, GetArea2D, GetBottom2D, GetBottomLeft2D, GetBottomRight2D, GetCenter2D, GetHeight2D,
    GetLeft2D, GetRight2D, GetSize2D, GetTop2D, GetTopLeft2D, GetTopRight2D, GetWidth2D,
    Inflate2D, IsEqual2D, Set2D, SetBottom2D, SetHeight2D, SetLeft2D, SetRight2D, SetTop2D,
    SetWidth2D, TestPointPosition2D, Update2D,
};

// The same count check as for the integer class, made separately because the two lists differ.
static_assert(sizeof kHandlers2D / sizeof kHandlers2D[0] == kMemberCount2D,
              "one handler per member row");
// TestPointPosition returns the number from IsPointInRect without translating it, while its row
// promises the Math constants. The build stops if the values for "on" and "in" are changed there.
static_assert(PObjMath::POS_ON == 2 && PObjMath::POS_IN == 1,
              "the SDK's point test answers in the Math class's positions");

}  // namespace

// The null entry stands where Path passes its constants function: neither rectangle class
// registers constants of its own.
template <>
const PValueClass<R>::Table PValueClass<R>::kTable = {
    "Rectangle", TYPE_RECTANGLE, nullptr, kMembers, kMemberCount, kHandlers,
};

template <>
const PValueClass<R2>::Table PValueClass<R2>::kTable = {
    "Rectangle2D", TYPE_RECTANGLE2D, nullptr, kMembers2D, kMemberCount2D, kHandlers2D,
};

// Both classes are instantiated here, where their tables, rows and handlers are defined.
template class PValueClass<PObjRectangle>;
template class PValueClass<PObjRectangle2D>;
