/*
 * Keeps a scene's objects in one list split into ranges by kind and opacity, which the two draw
 * passes walk by index. Update runs the particles, then the entities' hooks, then the messages
 * that are due. The ranges exist only as counts, so an insertion or removal must change the list
 * and its counters together. While entity code runs, walking postpones entity deletion, and
 * detached ends the walks early once the engine has let go of the layer.
 */
#include "SDxLayer.h"

#include "SDx.h"
#include "SDxMesh.h"
#include "SDxShape.h"
#include "SDxTexture.h"
#include "SDxTrigger.h"

SDxLayer::SDxLayer(SDx* owner) : engine(owner), device(owner->GetDevice())
{
    D3DXMatrixIdentity(&transform);
    dispatcher = new SDxDispatcher(engine, this, nullptr);
    manager = new SDxManager(engine, this);
    manager->SetDispatcher(dispatcher);
    // Clear calls into the dispatcher and the manager, so both have to exist by now; the
    // destructor deletes them after its own Clear for the same reason.
    Clear();
}

SDxLayer::~SDxLayer()
{
    Clear();
    delete dispatcher;
    delete manager;
}

void SDxLayer::Clear()
{
    dispatcher->Empty();
    manager->DeleteAll();
    for (int i = 0; i < presets.GetCount(); ++i)
        delete presets.Get(i);
    presets.Resize(0, false);
    for (int i = 0; i < triggers.GetCount(); ++i)
        delete triggers.Get(i);
    triggers.Resize(0, false);
    DeleteOverlays();
    // A mesh's destructor removes its textures from the engine, whose layers
    // then walk their objects: each object leaves the list before it goes.
    while (objects.GetCount() > 0) {
        SDxObject* object = objects.GetLast();
        objects.RemoveLast();
        delete object;
    }
    shapeCount = opaqueShapeCount = alphaShapeCount = 0;
    meshCount = opaqueMeshCount = alphaMeshCount = 0;
    blobCount = 0;
    culledCount = 0;
    references.RemoveAll();
}

SDxShape* SDxLayer::NewShape()
{
    SDxShape* shape = new SDxShape(this);
    // Goes in behind the last opaque shape: with 2 opaque and 1 alpha-sorted shape the new one
    // gets index 2, and everything from there on moves up by one.
    objects.Insert(shape, opaqueShapeCount);
    shapeCount++;
    opaqueShapeCount++;
    return shape;
}

SDxMesh* SDxLayer::NewMesh()
{
    SDxMesh* mesh = new SDxMesh(this);
    objects.Insert(mesh, shapeCount + opaqueMeshCount);
    meshCount++;
    opaqueMeshCount++;
    return mesh;
}

bool SDxLayer::RemoveObject(SDxObject* object)
{
    if (!object)
        return false;
    // Just the zone of the object's kind is searched, so an object of another layer is not found
    // and nothing changes.
    int start, end;
    switch (object->GetKind()) {
    case DXKIND_SHAPE:
        start = 0;
        end = shapeCount;
        break;
    case DXKIND_MESH:
        start = shapeCount;
        end = shapeCount + meshCount;
        break;
    case DXKIND_BLOB:
        start = shapeCount + meshCount;
        end = start + blobCount;
        break;
    default:
        return false;
    }
    int index = -1;
    for (int i = start; i < end; ++i) {
        if (objects.Get(i) == object) {
            index = i;
            break;
        }
    }
    if (index < 0)
        return false;
    engine->OnObjectRemoved(object);
    // Both are read before the delete because they choose the counters to lower afterwards.
    int kind = object->GetKind();
    bool alpha = object->IsAlphaSorted();
    references.RemoveFound(object);
    delete object;
    objects.Remove(index);
    if (kind == DXKIND_SHAPE) {
        shapeCount--;
        (alpha ? alphaShapeCount : opaqueShapeCount)--;
    } else if (kind == DXKIND_MESH) {
        meshCount--;
        (alpha ? alphaMeshCount : opaqueMeshCount)--;
    } else {
        blobCount--;
    }
    return true;
}

bool SDxLayer::DeleteEntity(SDxEntity* entity)
{
    if (!entity || entity->GetLayer() != this)
        return false;
    // A real deletion here would shift the list under the running loop, and the entity may be the
    // very one whose hook is executing.
    if (walking) {
        entity->SetRemovePending();
        entity->HideObjects();
        return true;
    }
    delete entity;
    return true;
}

void SDxLayer::OnTextureRemoved(SDxTexture* texture)
{
    for (int i = 0; i < objects.GetCount(); ++i) {
        if (objects.Get(i)->GetKind() == DXKIND_MESH)
            static_cast<SDxMesh*>(objects.Get(i))->ForgetTexture(texture);
    }
    for (int i = 0; i < objects.GetCount(); ++i) {
        SDxObject* object = objects.Get(i);
        if (object->GetKind() != DXKIND_SHAPE)
            continue;
        SDxShape* shape = static_cast<SDxShape*>(object);
        shape->ReplacePolygonTexture(texture, nullptr);
        if (shape->GetTexture() == texture)
            shape->SetTexture(nullptr);
    }
    for (int i = 0; i < presets.GetCount(); ++i) {
        if (presets.Get(i)->texture == texture)
            presets.Get(i)->texture = nullptr;
    }
    ForgetOverlayTexture(texture);
}

void SDxLayer::RunEntityWalk(void (SDxEntity::*hook)())
{
    // The position is kept in the manager, where code called from a hook can reach it, and the
    // count is read afresh at each step. The detached test stops the walk right after the hook
    // that let the layer go.
    for (manager->SetCursor(0); !detached && manager->GetCursor() < manager->GetCount();
         manager->SetCursor(manager->GetCursor() + 1)) {
        (manager->Get(manager->GetCursor())->*hook)();
    }
}

void SDxLayer::DeletePendingEntities()
{
    int i = 0;
    while (i < manager->GetCount()) {
        SDxEntity* entity = manager->Get(i);
        if (entity->IsRemovePending())
            delete entity;  // leaves the list: the next one slides onto i
        else
            ++i;
    }
}

void SDxLayer::Update()
{
    // Taken before the hooks run, so DeliverDue judges messages by the start of the step, however
    // long the hooks take.
    double now = engine->ReadClock();
    UpdateParticles();
    walking = true;
    for (int i = 0; !detached && i < manager->GetCount(); ++i)
        manager->Get(i)->SyncPosition();
    RunEntityWalk(&SDxEntity::Execute);
    RunEntityWalk(&SDxEntity::CheckCollisions);
    manager->SetCursor(-1);
    // A hook that cleared the scene let go of this layer: the engine frees
    // it, with its entities, once the walk has ended.
    if (detached) {
        walking = false;
        return;
    }
    walking = false;
    DeletePendingEntities();
    // Delivered messages can reach entity code as well, so deletions are postponed again. The
    // dispatcher gets the address of the flag, not its value, so that it can notice a detachment
    // during delivery.
    walking = true;
    dispatcher->DeliverDue(now, &detached);
    walking = false;
    if (!detached)
        DeletePendingEntities();
}

void SDxLayer::DrawObject(SDxObject* object)
{
    if (object->IsCulled(engine->GetCamera(-1))) {
        culledCount++;
        return;
    }
    object->Render();
    // Resets the device so that an object setting no material or texture of its own does not
    // inherit this one's.
    device->SetMaterial(&engine->GetDefaultMaterial());
    device->SetTexture(0, nullptr);
}

void SDxLayer::DrawOpaque()
{
    if (!visible)
        return;
    // DrawTranslucent adds to the same count without resetting it, so the total covers both passes
    // when this one runs first.
    culledCount = 0;
    for (int i = 0; i < opaqueShapeCount; ++i)
        DrawObject(objects.Get(i));
    for (int i = shapeCount; i < shapeCount + opaqueMeshCount; ++i)
        DrawObject(objects.Get(i));
}

void SDxLayer::DrawTranslucent()
{
    if (!visible || (alphaShapeCount == 0 && alphaMeshCount == 0))
        return;
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    for (int i = opaqueShapeCount; i < shapeCount; ++i)
        DrawObject(objects.Get(i));
    for (int i = shapeCount + opaqueMeshCount; i < shapeCount + meshCount; ++i)
        DrawObject(objects.Get(i));
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
}
