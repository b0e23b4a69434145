// Entities that carry objects: the collision test with queries the tests
// fill (candidates and collision kinds set here, since nothing in the system
// sets them), the entity's lifetime, and entity churn during frames.
#include <cmath>
#include <memory>
#include <vector>

#include "ByteMutation.h"
#include "DxFixture.h"
#include "MeshFixtures.h"
#include "SDxEntityObj.h"
#include "SDxMesh.h"

namespace {

// A scene object of no drawn kind with a box of half size h: any contact
// with it is at the entity's position.
class PlainObject : public SDxObject {
public:
    PlainObject(SDxLayer* layer, float h, float x, float y, float z) : SDxObject(layer)
    {
        box.min = D3DXVECTOR3(-h, -h, -h);
        box.max = D3DXVECTOR3(h, h, h);
        // Kind 0 would make a test skip this object unless the query sets includeInactive.
        collisionKind = 1;
        SetPosition(x, y, z);
    }
    int GetPolygonCount() override { return 0; }
    bool Pick(DxPickQuery& query) override { return false; }
};

// Keeps what OnCollision is told, in call order. The hook runs for queries with reportAll set; a
// query without it returns its first contact through the query alone.
class RecordingEntity : public SDxEntityObj2D {
public:
    RecordingEntity(SDxLayer* layer, SDxObject* reference) : SDxEntityObj2D(layer, reference) {}
    bool OnCollision(DxCollisionQuery& query) override
    {
        hits.push_back(query.hitObject);
        owners.push_back(query.hitOwner);
        // True lets the test go on to the next candidate, false ends it.
        return answer;
    }
    std::vector<SDxObject*> hits;
    std::vector<SDxEntity*> owners;
    bool answer = true;
};

class RemovalEngine : public SDx {
public:
    // The pointers are kept for comparison only, since the object may be gone by the time a test
    // looks at them.
    void OnObjectRemoved(SDxObject* object) override { removed.push_back(object); }
    std::vector<SDxObject*> removed;
};

// Half size 0.1 gives a largest extent of 0.2, small against the walls and boxes it is tested
// with. The kind is set because only active objects take part by default.
SDxShape* SmallShape(SDxLayer* layer)
{
    SDxShape* shape = layer->NewShape();
    AddSquare(shape, 0.1f, nullptr);
    shape->SetCollisionKind(1);
    return shape;
}

SDxMesh* MeshOf(SDxLayer* layer, const std::string& x)
{
    SDxMesh* mesh = layer->NewMesh();
    mesh->LoadBytes(x.data(), x.size());
    mesh->SetCollisionKind(1);
    return mesh;
}

}  // namespace

TEST_F(DxTest, MeshProbesFindMeshesNearOrCrossedThisFrame)
{
    SDx* engine = MakeEngine();
    ASSERT_NE(engine, nullptr);
    SDxLayer* layer = engine->GetFirstLayer();
    // A hollow box from -5 to 5: its box holds the object, its faces are far.
    SDxMesh* room = MeshOf(layer, meshtest::MakeBoxX(5));
    // Six faces of two triangles each: this also confirms that the mesh was loaded from its bytes.
    ASSERT_EQ(room->GetPolygonCount(), 12);
    SDxShape* shape = SmallShape(layer);
    ASSERT_FLOAT_EQ(shape->GetMaxExtent(), 0.2f);
    // The layer holds the entity from here on and frees it with the scene, so the test does not
    // delete it.
    RecordingEntity* entity = new RecordingEntity(layer, shape);
    EXPECT_EQ(shape->GetOwner(), entity);
    SArray<SDxObject*> candidates;
    candidates.Add(room);

    const struct {
        float endY;
        bool touched;
        const char* what;
    } cases[] = {
        // Moved by (3, 4, 0): the way back, along (-0.6, -0.8, 0) for 5
        // units, meets the wall y = -5 after 4.9 units.
        {-1.08f, true, "wall crossed this frame"},
        {-0.92f, false, "wall 5.1 units back: not crossed"},
    };
    for (const auto& c : cases) {
        D3DXVECTOR3 end(0, c.endY, 0);
        // The motion of a frame is the step from the synced position to the current one.
        // SyncPosition therefore has to run between the two SetPosition calls; after the second,
        // the motion would be zero. With endY -1.08 the start is y = -5.08, outside the room; with
        // -0.92 it is -4.92, still inside.
        shape->SetPosition(end - D3DXVECTOR3(3, 4, 0));
        entity->SyncPosition();
        shape->SetPosition(end);
        DxCollisionQuery query;
        query.candidates = &candidates;
        ASSERT_EQ(entity->TestCollision(query), c.touched) << c.what;
        if (!c.touched)
            continue;
        EXPECT_EQ(query.hitObject, room);
        // No entity was given the room, so the contact has no owner to name.
        EXPECT_EQ(query.hitOwner, nullptr);
        // From the end point, 4.9 units along (-0.6, -0.8, 0) lead to x = -2.94 and y = -1.08 -
        // 3.92 = -5.
        EXPECT_NEAR(query.hitPoint.x, -0.6f * 4.9f, 1e-3) << c.what;
        EXPECT_NEAR(query.hitPoint.y, -5.0f, 1e-3) << c.what;
        EXPECT_NEAR(query.hitPoint.z, 0.0f, 1e-3) << c.what;
    }
    // Not moving, in the middle of the room: beyond 2r of every face.
    shape->SetPosition(0, 0, 0);
    entity->SyncPosition();
    DxCollisionQuery still;
    still.candidates = &candidates;
    EXPECT_FALSE(entity->TestCollision(still));
    // Next to a wall: the probe along x reaches it.
    shape->SetPosition(4.85f, 0, 0);
    // Synced again so that the jump from the middle of the room does not count as motion. Only
    // nearness can find the wall now, 0.15 away against an extent of 0.2.
    entity->SyncPosition();
    EXPECT_TRUE(entity->TestCollision(still));
    EXPECT_NEAR(still.hitPoint.x, 5.0f, 1e-4);
}

TEST_F(DxTest, GridCellsLimitTheCandidates)
{
    SDx* engine = MakeEngine();
    ASSERT_NE(engine, nullptr);
    SDxLayer* layer = engine->GetFirstLayer();
    engine->SetGridSize(10);
    RecordingEntity* entity = new RecordingEntity(layer, SmallShape(layer));
    // With half size 15 this box spans -10 to 20 on each axis. It overlaps the neighbour (x 0 to
    // 30, y -30 to 0, z 0 to 30) and the farther one (x 10 to 40), so only the grid can keep
    // either from being a contact.
    PlainObject own(layer, 15, 5, 5, 5);
    PlainObject neighbour(layer, 15, 15, -15, 15);
    PlainObject farther(layer, 15, 25, 5, 5);
    int x, y, z;
    neighbour.GetCell(&x, &y, &z);
    // Cells drop the fraction towards zero: 15 / 10 gives 1 and -15 / 10 gives -1, where rounding
    // down would give -2. Seen from cell 0 of own, the neighbour is one cell away on every axis
    // and the farther object two on x.
    ASSERT_TRUE(x == 1 && y == -1 && z == 1) << x << " " << y << " " << z;
    farther.GetCell(&x, &y, &z);
    ASSERT_EQ(x, 2);
    SArray<SDxObject*> owns;
    owns.Add(&own);
    for (SDxObject* candidate : {static_cast<SDxObject*>(&neighbour), static_cast<SDxObject*>(&farther)}) {
        SArray<SDxObject*> candidates;
        candidates.Add(candidate);
        DxCollisionQuery query;
        // A list given here stands in for the entity's own objects; left null, as in the other
        // tests, the entity's reference object is used.
        query.ownObjects = &owns;
        query.candidates = &candidates;
        bool compared = candidate == &neighbour;
        EXPECT_EQ(entity->TestCollision(query), compared) << "grid on, neighbour " << compared;
        engine->EnableGrid(false);
        // The same query without the grid finds both, which shows that the refusal above came from
        // the cells and not from the boxes.
        EXPECT_TRUE(entity->TestCollision(query)) << "grid off, neighbour " << compared;
        EXPECT_EQ(query.hitPoint, entity->GetSyncedPosition()) << "a plain object is met at the entity";
        // Back on for the second candidate, whose first check relies on it.
        engine->EnableGrid(true);
    }
}

TEST_F(DxTest, ContactsReportedOnceOrAll)
{
    SDx* engine = MakeEngine();
    ASSERT_NE(engine, nullptr);
    SDxLayer* layer = engine->GetFirstLayer();
    SDxShape* reference = SmallShape(layer);
    RecordingEntity* entity = new RecordingEntity(layer, reference);
    SDxShape* otherShape = SmallShape(layer);
    RecordingEntity* other = new RecordingEntity(layer, otherShape);
    // All boxes but the distant one reach the small shape at the origin, so any of them left out
    // of the hits was left out by a filter.
    PlainObject a(layer, 1, 0, 0, 0), b(layer, 1, 0.5f, 0, 0), hidden(layer, 1, 0, 0.5f, 0);
    PlainObject inactive(layer, 1, 0, 0, 0.5f), distant(layer, 1, 50, 0, 0);
    hidden.SetHidden(true);
    inactive.SetCollisionKind(0);
    SArray<SDxObject*> candidates;
    // The reference comes first, so a test that failed to skip it would report it before a.
    // Contacts are expected in the order of this list.
    for (SDxObject* c : std::vector<SDxObject*>{reference, &a, &distant, &hidden, otherShape, &inactive, &b})
        candidates.Add(c);

    DxCollisionQuery first;
    first.candidates = &candidates;
    EXPECT_TRUE(entity->TestCollision(first));
    EXPECT_EQ(first.hitObject, &a) << "its own reference object is never a contact";
    EXPECT_TRUE(entity->hits.empty());

    DxCollisionQuery all;
    all.reportAll = 1;
    all.candidates = &candidates;
    // With reportAll the contacts go to OnCollision and the result is false, even though three
    // were found.
    EXPECT_FALSE(entity->TestCollision(all));
    ASSERT_EQ(entity->hits, (std::vector<SDxObject*>{&a, otherShape, &b}));
    // A contact with another entity's object names that entity; the plain objects have no owner.
    EXPECT_EQ(entity->owners[1], other);
    EXPECT_EQ(entity->owners[0], nullptr);

    entity->hits.clear();
    all.includeHidden = 1;
    all.includeInactive = 1;
    EXPECT_FALSE(entity->TestCollision(all));
    // Both filters are lifted, yet the distant object and the entity's own reference are still
    // missing: distance and identity are not filters.
    EXPECT_EQ(entity->hits, (std::vector<SDxObject*>{&a, &hidden, otherShape, &inactive, &b}));

    entity->hits.clear();
    entity->answer = false;
    EXPECT_FALSE(entity->TestCollision(all));
    EXPECT_EQ(entity->hits.size(), 1u) << "OnCollision's false stops the test";

    // Nothing to test against, or nothing of its own: no contact.
    DxCollisionQuery none;
    EXPECT_FALSE(entity->TestCollision(none));
    SArray<SDxObject*> empty;
    none.candidates = &candidates;
    // An empty list is not the same as a null one: it leaves the entity with nothing to test, and
    // the reference is not used in its place.
    none.ownObjects = &empty;
    EXPECT_FALSE(entity->TestCollision(none));
    // Its own object filtered out: no contact either.
    reference->SetCollidable(false);
    // The same query found a at the start of the test, so the reference's flag alone makes the
    // difference.
    EXPECT_FALSE(entity->TestCollision(first));
}

TEST_F(DxTest, ShapeContactNamesTheTriangle)
{
    SDx* engine = MakeEngine();
    ASSERT_NE(engine, nullptr);
    SDxLayer* layer = engine->GetFirstLayer();
    RecordingEntity* entity = new RecordingEntity(layer, SmallShape(layer));
    SDxShape* wall = layer->NewShape();
    AddSquare(wall, 2, nullptr);
    wall->SetCollisionKind(1);
    wall->SetPosition(0, 0, 10);
    SArray<SDxObject*> candidates;
    candidates.Add(wall);
    // Over the second triangle, 0.3 in front of the wall, reach 1.
    PlainObject own(layer, 0.5f, 1.5f, 1.5f, 9.7f);
    SArray<SDxObject*> owns;
    owns.Add(&own);
    DxCollisionQuery query;
    query.ownObjects = &owns;
    query.candidates = &candidates;
    ASSERT_TRUE(entity->TestCollision(query));
    EXPECT_EQ(query.hitTriangle, 1);
    EXPECT_NEAR(query.hitPoint.x, 1.5f, 1e-5);
    EXPECT_NEAR(query.hitPoint.y, 1.5f, 1e-5);
    EXPECT_NEAR(query.hitPoint.z, 10.0f, 1e-5);
    // Over the first one: its edge is the nearest.
    own.SetPosition(-1.5f, -1.5f, 9.7f);
    // Cleared so that the 0 expected below can only come from this call.
    query.hitTriangle = -1;
    ASSERT_TRUE(entity->TestCollision(query));
    EXPECT_EQ(query.hitTriangle, 0);
    // Out of reach of both, though the boxes overlap.
    own.SetPosition(1.5f, 1.5f, 9.4f);
    wall->SetPosition(0, 0, 10);
    EXPECT_FALSE(entity->TestCollision(query));
}

TEST_F(DxTest, EntityLifetimeMassVisibilityAndFrames)
{
    RemovalEngine* engine = MakeEngine<RemovalEngine>();
    ASSERT_NE(engine, nullptr);
    SDxLayer* layer = engine->GetFirstLayer();
    SDxShape* shape = SmallShape(layer);
    RecordingEntity* entity = new RecordingEntity(layer, shape);
    EXPECT_TRUE(entity->IsObjectEntity());
    EXPECT_EQ(entity->GetMass(), 1.0f);
    entity->SetMass(-5);
    // Negative masses are clamped to 0, whose inverse is infinite rather than an error; code that
    // divides by mass has to expect this.
    EXPECT_EQ(entity->GetMass(), 0.0f);
    EXPECT_TRUE(std::isinf(entity->GetInverseMass()));
    entity->SetMass(4);
    EXPECT_EQ(entity->GetInverseMass(), 0.25f);
    EXPECT_EQ(entity->SetVisible(false), 1);
    // Visibility set on the entity is passed on to the object it carries.
    EXPECT_TRUE(shape->IsHidden());
    entity->SetVisible(true);
    EXPECT_EQ(entity->GetUserData(), 0);

    // A frame syncs the position and runs CheckCollisions over the empty
    // references list: nothing is reported.
    shape->SetPosition(1, 2, 3);
    Step(engine);
    EXPECT_EQ(entity->GetSyncedPosition(), D3DXVECTOR3(1, 2, 3));
    EXPECT_TRUE(entity->hits.empty());

    // Deleting the entity removes its shape, and the engine hears of it.
    ASSERT_EQ(layer->GetShapeCount(), 1);
    // No walk is running, so the entity and its shape go at once and the counts can be checked
    // right away.
    ASSERT_TRUE(layer->DeleteEntity(entity));
    EXPECT_EQ(layer->GetShapeCount(), 0);
    EXPECT_EQ(layer->GetObjects().GetCount(), 0);
    ASSERT_EQ(engine->removed.size(), 1u);
    EXPECT_EQ(engine->removed[0], shape);
    // An entity told to keep its objects lets go of them.
    SDxMesh* mesh = MeshOf(layer, meshtest::MakeBoxX(1));
    RecordingEntity* keeper = new RecordingEntity(layer, mesh);
    keeper->SetRemoveObjects(false);
    EXPECT_EQ(mesh->GetOwner(), keeper);
    ASSERT_TRUE(layer->DeleteEntity(keeper));
    EXPECT_EQ(layer->GetMeshCount(), 1);
    // The mesh stays in the layer with its owner cleared, which leaves it free for the next entity
    // to claim.
    EXPECT_EQ(mesh->GetOwner(), nullptr);
    // An object that already has an owner keeps it.
    RecordingEntity* first = new RecordingEntity(layer, mesh);
    RecordingEntity* second = new RecordingEntity(layer, mesh);
    EXPECT_EQ(mesh->GetOwner(), first);
    // Without this, deleting second could take along a mesh that first still owns.
    second->SetRemoveObjects(false);
    layer->DeleteEntity(second);
    EXPECT_EQ(layer->GetMeshCount(), 1);
}

namespace {

// Goes up in the constructor and down in the destructor, so it includes entities that are removed
// but not yet freed.
int g_liveChurn = 0;

// Each frame it takes itself out and leaves up to two new entities.
class ChurnEntity : public SDxEntityObj {
public:
    ChurnEntity(SDxLayer* layer, SDxObject* reference, int frame, MutationRandom* random)
        : SDxEntityObj(layer, reference), born(frame), random(random)
    {
        g_liveChurn++;
    }
    ~ChurnEntity() override { g_liveChurn--; }
    static int frameNumber;
    void Execute() override
    {
        // Entities added during a walk are visited in the same walk. Without this check the
        // newborns would multiply again at once, and one frame would run through many generations.
        if (born == frameNumber)
            return;
        // During a walk the deletion is put off until the walk ends, so the members used below are
        // still valid after this call.
        layer->DeleteEntity(this);
        // If Below(n) is even over 0 to n - 1, a quarter leave no children and the rest 1.5 on
        // average: 1.125 each, slow growth from the 20 at the start.
        int children = random->Below(4) == 0 ? 0 : 1 + random->Below(2);
        // The cap is checked before each child, so the live count never passes 1000 and later
        // entities in a full frame leave fewer children or none.
        for (int i = 0; i < children && g_liveChurn < 1000; ++i) {
            SDxObject* object = random->Below(2) ? static_cast<SDxObject*>(layer->NewShape())
                                                 : static_cast<SDxObject*>(layer->NewMesh());
            // The layer takes the new entity, so the pointer is not kept. It carries the current
            // frame number and acts from the next frame on.
            new ChurnEntity(layer, object, frameNumber, random);
        }
    }

private:
    int born;
    MutationRandom* random;
};

int ChurnEntity::frameNumber = 0;

// Run between frames, when no walk is active. An ASSERT leaves only this function, so the caller
// has to ask HasFatalFailure afterwards.
void CheckInvariants(SDxLayer* layer, int frame)
{
    SDxManager* manager = layer->GetManager();
    // Strictly rising ids mean that the list is sorted and holds no entity twice. Writing the
    // bound as i + 1 lets an empty list pass without a comparison.
    for (int i = 0; i + 1 < manager->GetCount(); ++i)
        ASSERT_LT(manager->GetId(i), manager->GetId(i + 1)) << "frame " << frame;
    for (int i = 0; i < manager->GetCount(); ++i) {
        ASSERT_EQ(manager->Get(i)->GetId(), manager->GetId(i)) << "frame " << frame;
        // Whatever was removed during the walk must have left the list by its end.
        ASSERT_FALSE(manager->Get(i)->IsRemovePending()) << "frame " << frame;
    }
    ASSERT_EQ(manager->GetCursor(), -1);
    const SArray<SDxObject*>& objects = layer->GetObjects();
    ASSERT_EQ(objects.GetCount(), layer->GetShapeCount() + layer->GetMeshCount() + layer->GetBlobCount());
    for (int i = 0; i < objects.GetCount(); ++i) {
        // The object list keeps shapes before meshes. These tests make no blobs, so everything
        // past the last shape has to be a mesh.
        int want = i < layer->GetShapeCount() ? DXKIND_SHAPE : DXKIND_MESH;
        ASSERT_EQ(objects.Get(i)->GetKind(), want) << "frame " << frame << " object " << i;
        SDxEntity* owner = objects.Get(i)->GetOwner();
        ASSERT_NE(owner, nullptr);
        bool listed = false;
        // A search through the whole list for each object is affordable because the cap keeps it
        // to 1000 entities.
        for (int k = 0; k < manager->GetCount() && !listed; ++k)
            listed = manager->Get(k) == owner;
        ASSERT_TRUE(listed) << "frame " << frame << " object " << i;
    }
    // One object per entity, none left behind.
    ASSERT_EQ(objects.GetCount(), manager->GetCount()) << "frame " << frame;
    // Removed entities must be freed as well as unlisted; a leaked one would keep the live count
    // above the manager's.
    ASSERT_EQ(g_liveChurn, manager->GetCount()) << "frame " << frame;
}

}  // namespace

TEST_F(DxTest, EntityChurnKeepsManagerAndZonesConsistent)
{
    SDx* engine = MakeEngine();
    ASSERT_NE(engine, nullptr);
    SDxLayer* layer = engine->GetFirstLayer();
    MutationRandom random(5454);
    // Both statics outlive a test, so they are set here and not left to their initial values.
    g_liveChurn = 0;
    ChurnEntity::frameNumber = 0;
    for (int i = 0; i < 20; ++i)
        new ChurnEntity(layer, layer->NewShape(), -1, &random);
    int most = 0;
    for (int frame = 1; frame <= 300; ++frame) {
        ChurnEntity::frameNumber = frame;
        Step(engine, 0.001);
        CheckInvariants(layer, frame);
        if (HasFatalFailure())
            return;
        most = std::max(most, layer->GetManager()->GetCount());
        // If every line dies out, there is nothing left to churn; the check on most then decides
        // whether the run was large enough.
        if (layer->GetManager()->GetCount() == 0)
            break;
    }
    // The cap counts the entities still waiting for the end of the walk.
    EXPECT_GT(most, 300);
    EXPECT_LE(most, 1000);
}
