// Device-free cases of the transform base, the camera, the entity manager,
// the layer's object zones, shapes, the clock and the engine's pure helpers.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "SDx.h"
#include "SDxCamera.h"
#include "SDxEntity.h"
#include "SDxLayer.h"
#include "SDxShape.h"

namespace {

// Compares by the length of the difference, not per component. Callers widen the tolerance where
// several float rotations add up.
bool Near(const D3DXVECTOR3& a, const D3DXVECTOR3& b, float tolerance = 1e-5f)
{
    D3DXVECTOR3 d = a - b;
    return D3DXVec3Length(&d) <= tolerance;
}

std::string Text(const D3DXVECTOR3& v)
{
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}

// An engine without a device, with a layer of its own for the objects.
struct Scene {
    SDx engine;
    // Declared after the engine because members are destroyed in reverse order: the layer goes
    // first, while the engine it points to still exists.
    SDxLayer layer{&engine};
};

// Lets a test set the box by hand, which allows culling to be checked without building any
// geometry.
struct Plain : SDxMotion {
    explicit Plain(SDxLayer* layer) : SDxMotion(layer) {}
    void SetBox(const SDxBox& value) { box = value; }
};

}  // namespace

// Rotate adds to the present orientation, while SetYPR replaces it. A positive first angle turns
// forward from +z towards +x, and right from +x towards -z.
TEST(DxMotion, TurnsAboutOwnAxes)
{
    Scene scene;
    Plain a(&scene.layer);
    a.Rotate(DX_HALF_PI, 0, 0);
    EXPECT_TRUE(Near(a.GetForward(), D3DXVECTOR3(1, 0, 0))) << Text(a.GetForward());
    EXPECT_TRUE(Near(a.GetRight(), D3DXVECTOR3(0, 0, -1))) << Text(a.GetRight());

    Plain twice(&scene.layer), once(&scene.layer);
    twice.Rotate(0.3f, 0, 0);
    twice.Rotate(0.3f, 0, 0);
    once.Rotate(0.6f, 0, 0);
    EXPECT_TRUE(Near(twice.GetForward(), once.GetForward())) << Text(twice.GetForward());

    Plain absolute(&scene.layer);
    absolute.Rotate(1.0f, 0.5f, 0.2f);
    // The earlier three-angle turn must leave no trace: forward becomes (sin 0.4, 0, cos 0.4),
    // about (0.389, 0, 0.921), and a second identical call changes nothing.
    absolute.SetYPR(0.4f, 0, 0);
    D3DXVECTOR3 first = absolute.GetForward();
    absolute.SetYPR(0.4f, 0, 0);
    EXPECT_TRUE(Near(absolute.GetForward(), first));
    EXPECT_TRUE(Near(first, D3DXVECTOR3(std::sin(0.4f), 0, std::cos(0.4f)))) << Text(first);
}

// Each Rotate multiplies float quaternions, and over 100000 turns the rounding would pull the
// length away from 1 and scale the axes, unless the result is kept normalised.
TEST(DxMotion, QuaternionStaysUnitOverLongRuns)
{
    Scene scene;
    Plain a(&scene.layer);
    for (int i = 0; i < 100000; ++i)
        a.Rotate(0.0123f, 0.0071f, -0.0033f);
    const D3DXQUATERNION& q = a.GetRotation();
    float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    EXPECT_NEAR(length, 1.0f, 1e-5);
    EXPECT_NEAR(D3DXVec3Length(&a.GetForward()), 1.0f, 1e-5);
}

TEST(DxMotion, TurnTo)
{
    Scene scene;
    Plain a(&scene.layer);
    a.SetPosition(1, 1, 1);
    // The target lies straight above, with a difference of (0, 8, 0). There is no horizontal part
    // to take a heading from, yet forward must come out as +y.
    a.TurnTo(D3DXVECTOR3(1, 9, 1), true, true);
    EXPECT_TRUE(Near(a.GetForward(), D3DXVECTOR3(0, 1, 0), 1e-4f)) << Text(a.GetForward());

    // With the last flag off, the height is ignored: the difference (4, 2, 4) counts as (4, 0, 4),
    // which normalises to about (0.707, 0, 0.707).
    a.TurnTo(D3DXVECTOR3(5, 3, 5), true, false);
    EXPECT_TRUE(Near(a.GetForward(), D3DXVECTOR3(std::sqrt(0.5f), 0, std::sqrt(0.5f)), 1e-4f)) << Text(a.GetForward());
    D3DXVECTOR3 kept = a.GetForward();
    // Towards its own position there is no direction: nothing turns.
    a.TurnTo(D3DXVECTOR3(1, 1, 1), true, true);
    EXPECT_TRUE(Near(a.GetForward(), kept));

    // With both flags off the object does not keep its direction but returns to facing +z.
    a.TurnTo(D3DXVECTOR3(5, 3, 5), false, false);
    EXPECT_TRUE(Near(a.GetForward(), D3DXVECTOR3(0, 0, 1)));
}

TEST(DxMotion, MovesAndGridCells)
{
    Scene scene;
    Plain a(&scene.layer);
    // The direction is not normalised: (0, 0, 2) times 3 moves the object by 6. The world matrix
    // must show the move at once, _43 being its z translation.
    a.Move(D3DXVECTOR3(0, 0, 2), 3);
    EXPECT_TRUE(Near(a.GetPosition(), D3DXVECTOR3(0, 0, 6)));
    EXPECT_EQ(a.GetWorld()._43, 6.0f);

    scene.engine.SetGridSize(10);
    // A cell is the position divided by the grid size and cut towards zero, not rounded down: -5 /
    // 10 gives 0 and -15 / 10 gives -1. Quotients beyond the range of int end at INT_MAX or
    // INT_MIN, as a plain cast would be undefined there.
    const struct {
        D3DXVECTOR3 position;
        int x, y, z;
    } cases[] = {
        {D3DXVECTOR3(-5, 15, 25), 0, 1, 2},
        {D3DXVECTOR3(-15, -0.5f, 99), -1, 0, 9},
        {D3DXVECTOR3(3e38f, -3e38f, 0), INT_MAX, INT_MIN, 0},
    };
    for (const auto& c : cases) {
        a.SetPosition(c.position);
        int x, y, z;
        a.GetCell(&x, &y, &z);
        EXPECT_EQ(x, c.x) << Text(c.position);
        EXPECT_EQ(y, c.y) << Text(c.position);
        EXPECT_EQ(z, c.z) << Text(c.position);
    }
    // Stores the known cells 0, 1, 2 while the size is still 10. The sizes 0 and -4 must then
    // leave them alone: had the cells been computed again with 10, position 100 would give 10.
    a.SetPosition(-5, 15, 25);
    for (float size : {0.0f, -4.0f}) {
        scene.engine.SetGridSize(size);
        a.SetPosition(100, 100, 100);
        int x, y, z;
        a.GetCell(&x, &y, &z);
        EXPECT_EQ(x, 0) << "size " << size;
        EXPECT_EQ(y, 1) << "size " << size;
        EXPECT_EQ(z, 2) << "size " << size;
    }
    scene.engine.SetGridSize(10);
    scene.engine.EnableGrid(false);
    a.SetPosition(55, 55, 55);
    int x, y, z;
    a.GetCell(&x, &y, &z);
    EXPECT_EQ(x, 0) << "grid off: the cells keep their last values";
}

// Starts without a camera, then uses one at the origin that looks along +z, so an object at z =
// -50 is behind it and one at z = 50 in front.
TEST(DxMotion, ViewConeCulling)
{
    Scene scene;
    Plain a(&scene.layer);
    a.SetPosition(0, 0, -50);
    EXPECT_FALSE(a.IsCulled(nullptr)) << "method 0 is never culled";
    a.SetClipMethod(DXCLIP_SIMPLE);
    EXPECT_TRUE(a.IsCulled(nullptr)) << "no camera anywhere";
    // An unknown method is stored as DXCLIP_NONE, which means no culling at all.
    a.SetClipMethod(7);
    EXPECT_EQ(a.GetClipMethod(), DXCLIP_NONE);

    SDxCamera camera(&scene.layer);
    a.SetClipMethod(DXCLIP_SIMPLE);
    EXPECT_TRUE(a.IsCulled(&camera));
    a.SetPosition(0, 0, 50);
    EXPECT_FALSE(a.IsCulled(&camera));
    // Behind the camera, but a corner of its box reaches into the cone.
    SDxBox box;
    box.min = D3DXVECTOR3(-1, -1, -1);
    // The box is relative to the object: with its position at z = -50, the far corners lie at z =
    // 30, in front of the camera.
    box.max = D3DXVECTOR3(1, 1, 80);
    a.SetBox(box);
    a.SetPosition(0, 0, -50);
    EXPECT_FALSE(a.IsCulled(&camera));
    // The same place without a reaching box was culled under DXCLIP_SIMPLE; under DXCLIP_COMPLEX
    // IsCulled answers false.
    a.SetClipMethod(DXCLIP_COMPLEX);
    a.SetBox(SDxBox());
    EXPECT_FALSE(a.IsCulled(&camera));
}

TEST(DxCamera, DefaultsAndRays)
{
    Scene scene;
    SDxCamera camera(&scene.layer);
    EXPECT_EQ(camera.GetKind(), DXKIND_CAMERA);
    EXPECT_FLOAT_EQ(camera.GetFov(), 1.0f);
    EXPECT_FLOAT_EQ(camera.GetRatio(), 1.7777778f);
    EXPECT_FLOAT_EQ(camera.GetMinDistance(), 1.0f);
    EXPECT_FLOAT_EQ(camera.GetMaxDistance(), 65535.0f);
    camera.SetFov(0.5f);
    EXPECT_FLOAT_EQ(camera.GetFov(), 0.5f);
    // Without a device no matrix is built.
    EXPECT_EQ(camera.GetProjection()._11, 1.0f);

    camera.SetPosition(3, 4, 5);
    camera.Rotate(0.7f, 0.2f, 0);
    D3DXVECTOR3 origin, direction;
    // Ray coordinates are percentages of the view, so 50, 50 is its centre and gives the forward
    // vector, starting at the camera's position.
    camera.GetRay(&origin, &direction, 50, 50);
    EXPECT_TRUE(Near(origin, D3DXVECTOR3(3, 4, 5), 1e-4f)) << Text(origin);
    EXPECT_TRUE(Near(direction, camera.GetForward(), 1e-5f)) << Text(direction);
    camera.GetRay(&origin, &direction, 0, 0);
    D3DXVECTOR3 local;
    // Turning the direction into view space removes the camera's own rotation. There the corner 0,
    // 0 must lie left (x below 0) and up (y above 0).
    D3DXVec3TransformNormal(&local, &direction, &camera.GetView());
    EXPECT_LT(local.x, 0);
    EXPECT_GT(local.y, 0);
}

namespace {

// Log shared by all walkers. It must point to a live vector before any Execute runs, since the
// pointer is not checked.
std::vector<int>* g_visits = nullptr;

// Logs its tag first and runs the action afterwards, so an entity created by the action can only
// appear later in the log. The action is a plain function pointer without captures and therefore
// receives the walker itself.
struct Walker : SDxEntity {
    explicit Walker(SDxLayer* layer, int tag) : SDxEntity(layer), tag(tag) {}
    void Execute() override
    {
        g_visits->push_back(tag);
        if (action)
            action(this);
    }
    int tag;
    void (*action)(Walker*) = nullptr;
};

}  // namespace

// The manager's cursor is the index of the entity being visited. Removals at or before it shift it
// back by one, so that a walk neither skips an entity nor visits one twice while entities delete
// or create others.
TEST(DxManager, WalkKeepsItsPlaceWhileEntitiesComeAndGo)
{
    Scene scene;
    std::vector<int> visits;
    g_visits = &visits;
    SDxManager* manager = scene.layer.GetManager();
    // Constructing an entity registers it with the layer's manager, in order of creation, and
    // deleting it takes it out again.
    Walker* a = new Walker(&scene.layer, 1);
    Walker* b = new Walker(&scene.layer, 2);
    Walker* c = new Walker(&scene.layer, 3);
    ASSERT_EQ(manager->GetCount(), 3);
    EXPECT_EQ(manager->Get(0), a);
    EXPECT_EQ(manager->Get(2), c);
    EXPECT_LT(manager->GetId(0), manager->GetId(1));

    // B removed while the cursor is on C: the cursor moves back with C.
    manager->SetCursor(2);
    delete b;
    EXPECT_EQ(manager->GetCursor(), 1);
    EXPECT_EQ(manager->Get(1), c);
    // The entity at the cursor removed: the next one takes its index and
    // the cursor moves back so that the walk's step lands on it.
    Walker* d = new Walker(&scene.layer, 4);
    manager->SetCursor(1);
    // Before this the list is 1, 3, 4 with the cursor on 3. Afterwards it is 1, 4 with the cursor
    // at 0, and the walk's next step reaches 4 at index 1.
    delete c;
    EXPECT_EQ(manager->GetCursor(), 0);
    EXPECT_EQ(manager->Get(1), d);
    // Registration before the cursor moves it on.
    manager->SetCursor(0);
    // New entities go to the end, here index 2, which is behind the cursor's place, so the cursor
    // stays at 0.
    Walker* e = new Walker(&scene.layer, 5);
    EXPECT_EQ(manager->GetCursor(), 0);
    EXPECT_EQ(manager->Get(2), e);
    // Outside a walk the cursor rests at -1, and Update must bring it back there.
    manager->SetCursor(-1);

    // An entity created during the walk is visited in the same walk.
    a->action = [](Walker* self) {
        static bool once = false;
        if (!once) {
            once = true;
            new Walker(self->GetLayer(), 9);
        }
    };
    scene.layer.Update();
    // Entity 1 creates 9 during its own visit. It joins behind 5, so the running walk still
    // reaches it, last.
    EXPECT_EQ(visits, (std::vector<int>{1, 4, 5, 9}));
    EXPECT_EQ(manager->GetCount(), 4);
    EXPECT_EQ(manager->GetCursor(), -1);
    scene.layer.Clear();
    EXPECT_EQ(manager->GetCount(), 0);
    // The vector is a local of this test, so the pointer must not outlive it.
    g_visits = nullptr;
}

namespace {
// Counts the notifications that a layer sends to its engine when an object is removed.
struct CountingEngine : SDx {
    int removed = 0;
    void OnObjectRemoved(SDxObject*) override { removed++; }
};
}  // namespace

TEST(DxLayer, ShapeZoneAndRemovals)
{
    CountingEngine engine;
    SDxLayer layer(&engine), other(&engine);
    SDxShape* s1 = layer.NewShape();
    SDxShape* s2 = layer.NewShape();
    SDxShape* s3 = layer.NewShape();
    EXPECT_EQ(layer.GetShapeCount(), 3);
    EXPECT_EQ(layer.GetOpaqueShapeCount(), 3);
    EXPECT_EQ(layer.GetObjects().Get(0), s1);
    EXPECT_EQ(layer.GetObjects().Get(2), s3);
    SDxShape* foreign = other.NewShape();
    // Another layer's shape and null are both refused, and a refusal must not notify the engine.
    EXPECT_FALSE(layer.RemoveObject(foreign));
    EXPECT_FALSE(layer.RemoveObject(nullptr));
    EXPECT_EQ(engine.removed, 0);
    EXPECT_TRUE(layer.RemoveObject(s2));
    EXPECT_EQ(engine.removed, 1);
    EXPECT_EQ(layer.GetShapeCount(), 2);
    EXPECT_EQ(layer.GetObjects().GetCount(), 2);
    // The order survives a removal: s3 moves from index 2 to 1 instead of the gap staying open.
    EXPECT_EQ(layer.GetObjects().Get(1), s3);
    EXPECT_FALSE(layer.RemoveObject(s2 == s1 ? s1 : foreign));
}

TEST(DxShape, PolygonsWithoutDevice)
{
    Scene scene;
    SDxShape* shape = scene.layer.NewShape();
    // These addresses are only tokens for comparing pointers. No texture lives there, so nothing
    // called in this test may read through them.
    SDxTexture* t1 = reinterpret_cast<SDxTexture*>(0x1000);
    SDxTexture* t2 = reinterpret_cast<SDxTexture*>(0x2000);
    D3DXTRI3 tri = {{D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(1, 0, 0), D3DXVECTOR3(0, 1, 0)}};
    SDxPoly* p0 = shape->AddPolygon(tri, nullptr, t1, 1);
    SDxPoly* p1 = shape->AddPolygon(tri, nullptr, nullptr, 7);
    shape->AddPolygon(tri, nullptr, t1, 2);
    EXPECT_EQ(p0->collision, 1);
    EXPECT_EQ(p1->collision, 0) << "unknown collision kinds are stored as none";
    EXPECT_TRUE(Near(p0->GetNormal(), D3DXVECTOR3(0, 0, -1)));
    EXPECT_EQ(shape->GetPolygonCount(), 3);
    EXPECT_EQ(shape->GetPolygon(3), nullptr);
    EXPECT_EQ(shape->GetPolygon(-1), nullptr);
    // The search begins at the given index: from 1 it passes polygon 0 and finds polygon 2.
    // Starting at 3, behind the last polygon, gives -1.
    EXPECT_EQ(shape->FindPolygonTexture(1, t1), 2);
    EXPECT_EQ(shape->FindPolygonTexture(3, t1), -1);
    // Arguments are the old texture, then the new one, and the result is the number of polygons
    // changed: none used t2, two used t1.
    EXPECT_EQ(shape->ReplacePolygonTexture(t2, t1), 0);
    EXPECT_EQ(shape->ReplacePolygonTexture(t1, t2), 2);
    shape->MovePolygons(1, 2, 3);
    EXPECT_TRUE(Near(p1->triangle.p[1], D3DXVECTOR3(2, 2, 3)));
    // Unlike in Rotate, the second angle is the one about the y axis here. It turns the corners
    // about the shape's origin, which takes (2, 2, 3) to (3, 2, -2).
    shape->RotatePolygons(0, DX_HALF_PI, 0);
    EXPECT_TRUE(Near(p1->triangle.p[1], D3DXVECTOR3(3, 2, -2), 1e-4f)) << Text(p1->triangle.p[1]);
    // A shape's position leaves its stored corners as they are and is applied by GetWorldTriangle:
    // x becomes 3 + 10 = 13.
    shape->SetPosition(10, 0, 0);
    D3DXTRI3 world;
    EXPECT_TRUE(shape->GetWorldTriangle(1, &world));
    EXPECT_TRUE(Near(world.p[1], D3DXVECTOR3(13, 2, -2), 1e-4f));
    EXPECT_FALSE(shape->GetWorldTriangle(3, &world));
    EXPECT_TRUE(shape->RemovePolygon(p1));
    EXPECT_FALSE(shape->RemovePolygon(p1));
    EXPECT_EQ(shape->GetPolygonCount(), 2);
    // Never built: nothing to keep.
    EXPECT_FALSE(shape->DropPolygons());
    EXPECT_EQ(shape->GetPolygonCount(), 2);
}

TEST(DxShape, BallBuilder)
{
    Scene scene;
    SDxShape* shape = scene.layer.NewShape();
    SDxTexture* t = reinterpret_cast<SDxTexture*>(0x1000);
    // A first size of 0 is refused, and so is a ball with neither a top nor a bottom half. Both
    // must return before any polygon is added.
    EXPECT_FALSE(shape->CreateBallPolygons(t, 0, 1, 1, t, true, true, false, 4, 4));
    EXPECT_FALSE(shape->CreateBallPolygons(t, 10, 1, 1, t, false, false, false, 4, 4));
    EXPECT_EQ(shape->GetPolygonCount(), 0);
    // A negative size falls back on the first one: the equator point below sits at z = -5, half of
    // 10. The counts 1 and 0 are raised to 2 and 1, which gives 4 polygons a half.
    ASSERT_TRUE(shape->CreateBallPolygons(t, 10, -1, -1, t, true, true, false, 1, 0));
    // longCount 2 and latCount 1 at least: 2 * 2 * (2 * 1 - 1) a half.
    EXPECT_EQ(shape->GetPolygonCount(), 8);
    EXPECT_EQ(shape->GetTexture(), t);
    // The equator starts at (0, 0, -r); every top polygon faces outwards.
    SDxPoly* first = shape->GetPolygon(0);
    EXPECT_TRUE(Near(first->triangle.p[0], D3DXVECTOR3(0, 0, -5))) << Text(first->triangle.p[0]);
    for (int i = 0; i < 4; ++i) {
        SDxPoly* poly = shape->GetPolygon(i);
        D3DXVECTOR3 centre = (poly->triangle.p[0] + poly->triangle.p[1] + poly->triangle.p[2]) / 3.0f;
        D3DXVECTOR3 normal = poly->GetNormal();
        // A normal that points the same way as the polygon's centre, seen from the ball's middle,
        // faces outwards, so the dot product must be positive. The inside ball below needs it
        // negative.
        EXPECT_GT(D3DXVec3Dot(&centre, &normal), 0) << "polygon " << i;
        EXPECT_EQ(poly->collision, 2);
    }
    SDxShape* inside = scene.layer.NewShape();
    ASSERT_TRUE(inside->CreateBallPolygons(t, 10, 10, 10, nullptr, true, false, true, 8, 8));
    EXPECT_EQ(inside->GetPolygonCount(), 2 * 8 * 15);
    EXPECT_EQ(inside->GetTexture(), nullptr) << "different halves leave the shape-wide texture";
    SDxPoly* poly = inside->GetPolygon(5);
    D3DXVECTOR3 centre = (poly->triangle.p[0] + poly->triangle.p[1] + poly->triangle.p[2]) / 3.0f;
    D3DXVECTOR3 normal = poly->GetNormal();
    EXPECT_LT(D3DXVec3Dot(&centre, &normal), 0);
    // Beyond the polygon bound nothing is added.
    EXPECT_FALSE(inside->CreateBallPolygons(t, 10, 10, 10, t, true, true, false, 1000000, 2));
    EXPECT_EQ(inside->GetPolygonCount(), 2 * 8 * 15);
}

TEST(DxShape, PickFiltersAndNearestHit)
{
    Scene scene;
    SDxShape* shape = scene.layer.NewShape();
    shape->SetAutoRebuild(false);
    D3DXTRI3 nearTri = {{D3DXVECTOR3(-1, -1, 5), D3DXVECTOR3(1, -1, 5), D3DXVECTOR3(-1, 1, 5)}};
    D3DXTRI3 farTri = {{D3DXVECTOR3(-1, -1, 8), D3DXVECTOR3(1, -1, 8), D3DXVECTOR3(-1, 1, 8)}};
    shape->AddPolygon(farTri, nullptr, nullptr, 2);
    shape->AddPolygon(nearTri, nullptr, nullptr, 1);
    // Pick needs the box, which a build makes: none without a device.
    DxPickQuery query;
    query.origin = D3DXVECTOR3(-0.5f, -0.5f, 0);
    query.direction = D3DXVECTOR3(0, 0, 1);
    EXPECT_FALSE(shape->Pick(query));
    const struct {
        uint8_t includeFree;
        int maskFilter;
        int mask;
        bool match;
    } filters[] = {{0, 0, 0, false}, {1, 0x6, 0x2, true}, {1, 0x6, 0x3, false}, {1, 0x6, 0, false}, {1, 0, 0, true}};
    // A non-zero filter needs a non-zero mask with no bits outside it: 0x2 fits into 0x6, 0x3 does
    // not because of bit 0x1, and 0 never does. A zero filter accepts the shape as long as
    // includeFree is set.
    for (const auto& f : filters) {
        DxPickQuery q;
        q.includeFree = f.includeFree;
        q.maskFilter = f.maskFilter;
        shape->SetCollisionMask(f.mask);
        EXPECT_EQ(shape->MatchesQuery(q), f.match) << "mask " << f.mask << " filter " << f.maskFilter;
    }
    DxPickQuery filtered;
    filtered.collisionFilter = 2;
    EXPECT_FALSE(shape->MatchesQuery(filtered)) << "no object has a collision kind";
    // Hiding beats the other criteria: even a default query no longer matches.
    shape->SetHidden(true);
    EXPECT_FALSE(shape->MatchesQuery(DxPickQuery()));
}

TEST(DxEngine, StateWithoutDevice)
{
    SDx engine;
    EXPECT_FALSE(engine.IsInitialised());
    // A negative gravity is not taken over; the value reads 0 afterwards.
    engine.SetGravity(-5);
    EXPECT_EQ(engine.GetGravity(), 0.0f);
    engine.SetAmbientColor(0.5f, 0.5f, 0.5f);
    EXPECT_EQ(engine.GetAmbientColor().r, 0.0f) << "no device: nothing changes";
    EXPECT_FALSE(engine.OnInputMessage(WM_KEYDOWN, 'A', 0));
    EXPECT_FALSE(engine.IsKeyDown('A'));
    EXPECT_EQ(engine.GetFPS(), 0);
    EXPECT_EQ(engine.GetCamera(-1), nullptr);
    EXPECT_EQ(engine.NewCamera(), nullptr);
    engine.ClearScene(true);
    EXPECT_EQ(engine.GetLayerCount(), 0) << "no default layer: no defaults";
    EXPECT_EQ(engine.GetFirstLayer(), nullptr);
}

TEST(DxEngine, DepthFormatPreference)
{
    struct Accepting {
        std::vector<D3DFORMAT> formats;
        std::vector<D3DFORMAT> asked;
    };
    // The lambda has no captures; its state travels through the context pointer, which also
    // records the order of the questions.
    auto check = [](D3DFORMAT format, void* context) {
        Accepting* a = static_cast<Accepting*>(context);
        a->asked.push_back(format);
        for (D3DFORMAT f : a->formats)
            if (f == format)
                return true;
        return false;
    };
    // The function's own order decides, not the order of the accepted list: D24S8 wins although
    // D15S1 is listed first. D16 and D32 have no stencil bits, so a device that offers nothing
    // else gets D3DFMT_UNKNOWN.
    const struct {
        std::vector<D3DFORMAT> accepted;
        D3DFORMAT want;
    } cases[] = {
        {{D3DFMT_D24FS8, D3DFMT_D24S8}, D3DFMT_D24FS8},
        {{D3DFMT_D15S1, D3DFMT_D24S8}, D3DFMT_D24S8},
        {{D3DFMT_D15S1, D3DFMT_D24X4S4}, D3DFMT_D24X4S4},
        {{D3DFMT_D15S1, D3DFMT_D16}, D3DFMT_D15S1},
        {{D3DFMT_D16, D3DFMT_D32}, D3DFMT_UNKNOWN},
    };
    for (const auto& c : cases) {
        Accepting a{c.accepted, {}};
        EXPECT_EQ(DxChooseDepthFormat(check, &a), c.want);
    }
    Accepting none{{}, {}};
    DxChooseDepthFormat(check, &none);
    EXPECT_EQ(none.asked, (std::vector<D3DFORMAT>{D3DFMT_D24FS8, D3DFMT_D24S8, D3DFMT_D24X4S4, D3DFMT_D15S1}));
}

TEST(DxEngine, DisplayModesPacked)
{
    const D3DDISPLAYMODE modes[] = {
        {1024, 768, 60, D3DFMT_X8R8G8B8}, {800, 600, 60, D3DFMT_X8R8G8B8},  {1024, 768, 75, D3DFMT_X8R8G8B8},
        {800, 600, 85, D3DFMT_X8R8G8B8},  {1280, 720, 60, D3DFMT_X8R8G8B8}, {40000, 600, 60, D3DFMT_X8R8G8B8},
    };
    SArray<int> out;
    // Modes that differ only in refresh rate become one entry, so five give three, sorted upwards.
    // Each entry holds the width in the high 16 bits and the height in the low 16.
    EXPECT_EQ(DxPackDisplayModes(modes, 5, out), 3);
    ASSERT_EQ(out.GetCount(), 3);
    EXPECT_EQ(out.Get(0), (800 << 16) | 600);
    EXPECT_EQ(out.Get(1), (1024 << 16) | 768);
    EXPECT_EQ(out.Get(2), (1280 << 16) | 720);
    SArray<int> wide;
    EXPECT_EQ(DxPackDisplayModes(modes + 5, 1, wide), 1);
    // A width above 32767 reaches the sign bit of the int, so the packed value has to be compared
    // as unsigned.
    EXPECT_EQ(uint32_t(wide.Get(0)), (40000u << 16) | 600u);
    SArray<int> empty;
    EXPECT_EQ(DxPackDisplayModes(modes, 0, empty), 0);

    SArray<int> real;
    int count = SDx::GetDisplayModes(real);
    EXPECT_GE(count, 1);
    EXPECT_EQ(count, real.GetCount());
}

namespace {
// Hand-driven time in seconds. It keeps its value between tests, so each one sets it before the
// first UpdateClock.
double g_now = 0;
double TestClock()
{
    return g_now;
}
}  // namespace

TEST(DxClock, FrameTimeClampAndFps)
{
    SDx engine;
    engine.SetClock(TestClock);
    g_now = 0;
    // At clock value 0 this first frame adds no time, which is why the total below is exactly 61
    // frames of 0.035.
    engine.UpdateClock();
    EXPECT_EQ(engine.GetFPS(), 0);
    // A 200 ms stall: the engine moves by 35 ms only, the count sees 200.
    for (int i = 0; i < 61; ++i) {
        g_now += 0.2;
        engine.UpdateClock();
        EXPECT_NEAR(engine.GetFrameTime(), 0.035, 1e-12);
    }
    EXPECT_NEAR(engine.GetTime(), 61 * 0.035, 1e-9);
    // The count uses real time: 61 frames in 61 * 0.2 = 12.2 s give 5. The capped 2.135 s of scene
    // time would give about 28.
    EXPECT_EQ(engine.GetFPS(), 5);
    // 61 frames measured as no time leave the count as it was.
    for (int i = 0; i < 61; ++i)
        engine.UpdateClock();
    EXPECT_EQ(engine.GetFPS(), 5);
}

TEST(DxClock, TheFirstFrameStartsTheClockWhereverItsZeroIs)
{
    // A counter read long after its zero (the system's start): the first
    // frame moves the scene by the longest frame only and is left out of the
    // count, so 61 frames of 20 ms after it count 50 a second.
    SDx engine;
    engine.SetClock(TestClock);
    g_now = 5000.0;
    EXPECT_EQ(engine.GetFPS(), 0);
    engine.UpdateClock();
    EXPECT_NEAR(engine.GetFrameTime(), 0.035, 1e-12);
    for (int i = 0; i < 60; ++i) {
        g_now += 0.02;
        engine.UpdateClock();
    }
    EXPECT_EQ(engine.GetFPS(), 0) << "60 counted frames are not a window yet";
    // The 61st counted frame closes the window: 61 frames in 1.22 s give 50.
    g_now += 0.02;
    engine.UpdateClock();
    EXPECT_NEAR(engine.GetFPS(), 50, 1);

    engine.Pause();
    double before = engine.GetTime();
    // The 3 s spent paused must be dropped. If they were owed after Resume, the next frame would
    // be capped at 0.035 instead of measuring 0.01.
    g_now += 3;
    engine.UpdateClock();
    EXPECT_EQ(engine.GetFrameTime(), 0.0);
    EXPECT_EQ(engine.GetTime(), before);
    engine.Resume();
    g_now += 0.01;
    engine.UpdateClock();
    EXPECT_NEAR(engine.GetFrameTime(), 0.01, 1e-9) << "resuming causes no jump";
}

// At 2^17 s a float can only step by 1/64 s, about 0.0156, which is more than a frame of 1/240 s,
// about 0.0042. Times have to stay double up to the subtraction, or frames would come out as 0 or
// far too long.
TEST(DxClock, FarFromStartStillSteps)
{
    SDx engine;
    engine.SetClock(TestClock);
    g_now = 131072.0;  // 2^17 seconds
    engine.UpdateClock();
    // Read after the first frame, whose capped step would otherwise count towards the 10000 / 240
    // = 41.67 s checked at the end.
    double start = engine.GetTime();
    const double delta = 1.0 / 240;
    for (int i = 0; i < 10000; ++i) {
        g_now += delta;
        engine.UpdateClock();
        ASSERT_NEAR(engine.GetFrameTime(), delta, 1e-9) << "frame " << i;
    }
    EXPECT_NEAR(engine.GetTime() - start, 10000 * delta, 1e-6);
}
