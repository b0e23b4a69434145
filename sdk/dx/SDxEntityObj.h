// SDxEntityObj: the entity that carries scene objects. Its first object,
// the reference object, gives it its position; it can test its objects for
// contact with other scene objects (TestCollision). SDxEntityObj2D is the
// base of the script entity.
#pragma once

#include <d3dx9math.h>

#include <cstdint>

#include "SArray.h"
#include "SDxEntity.h"

class SDxObject;

// The record of one contact test.
struct DxCollisionQuery {
    // 0: the test answers true at the first contact; 1: each contact goes to
    // OnCollision.
    uint8_t reportAll = 0;
    // Null: the entity's own objects.
    SArray<SDxObject*>* ownObjects = nullptr;
    SArray<SDxObject*>* candidates = nullptr;
    // 0: only objects with a collision kind that are collidable take part.
    uint8_t includeInactive = 0;
    uint8_t includeHidden = 0;
    SDxObject* hitObject = nullptr;
    SDxEntity* hitOwner = nullptr;
    D3DXVECTOR3 hitPoint = D3DXVECTOR3(0, 0, 0);
    // The shape polygon touched (shapes only).
    int hitTriangle = -1;
};

class SDxEntityObj : public SDxEntity {
public:
    // reference: an object of the layer; it becomes the entity's when it has
    // no owner yet.
    SDxEntityObj(SDxLayer* layer, SDxObject* reference);
    ~SDxEntityObj() override;

    bool IsObjectEntity() const override { return true; }
    void SyncPosition() override;
    int ReceiveMessage(DXMSG* message) override { return 0; }
    void Execute() override {}
    void CheckCollisions() override;
    bool TestCollision(DxCollisionQuery& query) override;
    void HideObjects() override { SetVisible(false); }
    // Called for each contact when the query asks for all of them; false
    // stops the test.
    virtual bool OnCollision(DxCollisionQuery& query) { return true; }
    void SetMass(float value);
    int SetVisible(bool visible);

    SDxObject* GetReference() const { return objects.GetCount() > 0 ? objects.Get(0) : nullptr; }
    const SArray<SDxObject*>& GetObjects() const { return objects; }
    bool GetRemoveObjects() const { return removeObjects != 0; }
    void SetRemoveObjects(bool on) { removeObjects = on ? 1 : 0; }
    float GetMass() const { return mass; }
    float GetInverseMass() const { return inverseMass; }
    const D3DXVECTOR3& GetSyncedPosition() const { return position; }
    intptr_t GetUserData() const { return words[1]; }
    void SetUserData(intptr_t value) { words[1] = value; }

private:
    bool Admits(const DxCollisionQuery& query, SDxObject* object) const;
    bool CellsNear(SDxObject* a, SDxObject* b) const;
    bool Touches(SDxObject* own, SDxObject* candidate, DxCollisionQuery& query, const D3DXVECTOR3& moveDir,
                 float moveDist);
    bool TouchesShape(SDxObject* own, SDxObject* shape, DxCollisionQuery& query);
    bool TouchesMesh(SDxObject* own, SDxObject* mesh, DxCollisionQuery& query, const D3DXVECTOR3& moveDir,
                     float moveDist);

    SArray<SDxObject*> objects;
    uint8_t removeObjects = 1;
    float mass = 1.0f;
    float inverseMass = 1.0f;
    D3DXVECTOR3 position = D3DXVECTOR3(0, 0, 0);
};

class SDxEntityObj2D : public SDxEntityObj {
public:
    SDxEntityObj2D(SDxLayer* layer, SDxObject* reference) : SDxEntityObj(layer, reference) {}
};
