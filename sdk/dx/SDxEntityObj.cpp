/*
 * Ties scene objects to one entity and finds their contacts with other scene objects.
 * TestCollision narrows each pair from flags and owner through grid cells and boxes to Touches,
 * which picks the final test by the candidate's kind. The stored position is the one SyncPosition
 * last copied, so its distance from the reference object's present position is the move that the
 * mesh test traces back. Results travel in the query record.
 */
#include "SDxEntityObj.h"

#include <cmath>

#include "DxContact.h"
#include "SDx.h"
#include "SDxLayer.h"
#include "SDxMesh.h"
#include "SDxShape.h"

SDxEntityObj::SDxEntityObj(SDxLayer* owner, SDxObject* reference) : SDxEntity(owner)
{
    objects.Add(reference);
    if (reference && !reference->GetOwner())
        reference->SetOwner(this);
}

SDxEntityObj::~SDxEntityObj()
{
    for (int i = 0; i < objects.GetCount(); ++i) {
        SDxObject* object = objects.Get(i);
        if (!object)
            continue;
        // Cleared even for objects that stay in the scene, so that none in the list keeps a
        // pointer to this entity.
        object->SetOwner(nullptr);
        if (removeObjects)
            layer->RemoveObject(object);
    }
    objects.RemoveAll();
}

void SDxEntityObj::SyncPosition()
{
    SDxObject* reference = GetReference();
    if (reference)
        position = reference->GetPosition();
}

void SDxEntityObj::SetMass(float value)
{
    mass = value < 0.0f ? 0.0f : value;
    inverseMass = 1.0f / mass;
}

int SDxEntityObj::SetVisible(bool visible)
{
    for (int i = 0; i < objects.GetCount(); ++i) {
        if (objects.Get(i))
            objects.Get(i)->SetHidden(!visible);
    }
    // Null entries count too: this is the length of the list, not the number of objects changed.
    return objects.GetCount();
}

void SDxEntityObj::CheckCollisions()
{
    DxCollisionQuery query;
    query.reportAll = 1;
    query.candidates = const_cast<SArray<SDxObject*>*>(&layer->GetReferences());
    TestCollision(query);
}

bool SDxEntityObj::Admits(const DxCollisionQuery& query, SDxObject* object) const
{
    if (!object)
        return false;
    if (!query.includeInactive && (object->GetCollisionKind() == 0 || !object->IsCollidable()))
        return false;
    return query.includeHidden || !object->IsHidden();
}

// Cells 3 and 4 on an axis are near, 3 and 5 are not; one axis too far apart rejects the pair.
bool SDxEntityObj::CellsNear(SDxObject* a, SDxObject* b) const
{
    int ax, ay, az, bx, by, bz;
    a->GetCell(&ax, &ay, &az);
    b->GetCell(&bx, &by, &bz);
    // In 64 bits: cells at the ends of the int range must not overflow.
    auto close = [](int p, int q) {
        long long d = static_cast<long long>(p) - static_cast<long long>(q);
        return d >= -1 && d <= 1;
    };
    return close(ax, bx) && close(ay, by) && close(az, bz);
}

// True comes back only with reportAll at 0; otherwise contacts are told through OnCollision alone
// and the answer is false even when there were some.
bool SDxEntityObj::TestCollision(DxCollisionQuery& query)
{
    const SArray<SDxObject*>& own = query.ownObjects ? *query.ownObjects : objects;
    if (!query.candidates || own.GetCount() == 0)
        return false;
    D3DXVECTOR3 moveDir(0, 0, 0);
    float moveDist = 0.0f;
    SDxObject* reference = GetReference();
    if (reference) {
        // Runs from the present position back to the synced one: a move from x = 2 to x = 5 gives
        // moveDir (-1, 0, 0) and moveDist 3.
        D3DXVECTOR3 back = position - reference->GetPosition();
        D3DXVec3Normalize(&moveDir, &back);
        moveDist = D3DXVec3Length(&back);
    }
    bool gridOn = engine->HasGrid();
    const SArray<SDxObject*>& candidates = *query.candidates;
    for (int i = 0; i < own.GetCount(); ++i) {
        SDxObject* o = own.Get(i);
        if (!Admits(query, o))
            continue;
        SDxBox boxO;
        o->GetWorldBox(&boxO);
        SDxOrientedBox obbO;
        obbO.FromBox(o->GetBox());
        obbO.Transform(o->GetWorld());
        for (int k = 0; k < candidates.GetCount(); ++k) {
            SDxObject* c = candidates.Get(k);
            if (!c || c->GetOwner() == this || !Admits(query, c))
                continue;
            if (gridOn && !CellsNear(o, c))
                continue;
            SDxBox boxC;
            c->GetWorldBox(&boxC);
            SDxOrientedBox obbC;
            obbC.FromBox(c->GetBox());
            obbC.Transform(c->GetWorld());
            // The oriented boxes are compared only when the world boxes already overlap.
            if (!DxBoxesOverlap(boxC, boxO) || !DxOrientedBoxesOverlap(obbC, obbO))
                continue;
            query.hitObject = c;
            query.hitOwner = c->GetOwner();
            if (!Touches(o, c, query, moveDir, moveDist))
                continue;
            if (!query.reportAll)
                return true;
            if (!OnCollision(query))
                return false;
        }
    }
    return false;
}

bool SDxEntityObj::Touches(SDxObject* own, SDxObject* candidate, DxCollisionQuery& query,
                           const D3DXVECTOR3& moveDir, float moveDist)
{
    switch (candidate->GetKind()) {
    case DXKIND_SHAPE:
        return TouchesShape(own, candidate, query);
    case DXKIND_MESH:
        return TouchesMesh(own, candidate, query, moveDir, moveDist);
    default:
        query.hitPoint = position;
        return true;
    }
}

bool SDxEntityObj::TouchesShape(SDxObject* own, SDxObject* candidate, DxCollisionQuery& query)
{
    SDxShape* shape = static_cast<SDxShape*>(candidate);
    float radius = own->GetMaxExtent();
    int count = shape->GetPolygonCount();
    for (int j = 0; j < count; ++j) {
        D3DXTRI3 triangle;
        if (!shape->GetWorldTriangle(j, &triangle))
            continue;
        // The object counts as a sphere of its largest extent. The first polygon hit in index
        // order ends the search, so it need not be the nearest.
        if (DxSphereHitsTriangle(triangle.p, &query.hitPoint, own->GetPosition(), radius)) {
            query.hitTriangle = j;
            return true;
        }
    }
    return false;
}

bool SDxEntityObj::TouchesMesh(SDxObject* own, SDxObject* candidate, DxCollisionQuery& query,
                               const D3DXVECTOR3& moveDir, float moveDist)
{
    struct Probe {
        D3DXVECTOR3 origin, direction;
        float limit;
    };
    const D3DXVECTOR3& p = own->GetPosition();
    float r = own->GetMaxExtent();
    // Three rays cross the object's extent along the axes, the fourth goes back over the move to
    // catch a mesh passed through in one step, and the fifth looks ahead by r. With p.x = 10 and r
    // = 2 the first starts at x = 8, and a hit at distance 3 gives x = 11.
    Probe probes[5] = {
        {p - D3DXVECTOR3(r, 0, 0), D3DXVECTOR3(1, 0, 0), 2 * r},
        {p - D3DXVECTOR3(0, r, 0), D3DXVECTOR3(0, 1, 0), 2 * r},
        {p - D3DXVECTOR3(0, 0, r), D3DXVECTOR3(0, 0, 1), 2 * r},
        {p, moveDir, moveDist},
        {p, -moveDir, r},
    };
    // Without a move moveDir has no direction, so the last two rays are left out.
    int count = moveDist != 0.0f ? 5 : 3;
    DxPickQuery pick;
    for (int i = 0; i < count; ++i) {
        pick.origin = probes[i].origin;
        pick.direction = probes[i].direction;
        if (!candidate->Pick(pick) || !(pick.hitDistance < probes[i].limit))
            continue;
        query.hitPoint = pick.origin + pick.direction * pick.hitDistance;
        return true;
    }
    return false;
}
