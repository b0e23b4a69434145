// SDxObject: the common base of every drawn 3D scene object (shapes, and
// later meshes and blobs). Layers create and own them.
#pragma once

#include <cstdint>

#include "DxPickQuery.h"
#include "SDxMotion.h"

class SDxEntity;

class SDxObject : public SDxMotion {
public:
    explicit SDxObject(SDxLayer* layer);

    void Render() override;
    virtual void OnFrame() {}
    virtual void OnEvent(intptr_t argument) {}
    virtual int GetPolygonCount() = 0;
    virtual bool Pick(DxPickQuery& query) = 0;

    bool MatchesQuery(const DxPickQuery& query) const;
    // The query's ray in the object's local space; the direction keeps the
    // scale of the world matrix, so distances along it stay comparable.
    void RayToLocal(const DxPickQuery& query, D3DXVECTOR3* origin, D3DXVECTOR3* direction) const;

    SDxEntity* GetOwner() const { return owner; }
    void SetOwner(SDxEntity* entity) { owner = entity; }
    bool IsHidden() const { return hidden != 0; }
    void SetHidden(bool on) { hidden = on ? 1 : 0; }
    bool IsAlphaSorted() const { return alphaSorted != 0; }
    int GetCollisionMask() const { return collisionMask; }
    void SetCollisionMask(int mask) { collisionMask = mask; }
    int GetCollisionKind() const { return collisionKind; }
    void SetCollisionKind(int value) { collisionKind = uint8_t(value); }
    bool IsCollidable() const { return collidable != 0; }
    void SetCollidable(bool on) { collidable = on ? 1 : 0; }

protected:
    SDxEntity* owner = nullptr;
    int collisionMask = 0;
    uint8_t hidden = 0;
    uint8_t alphaSorted = 0;
    uint8_t collisionKind = 0;
    uint8_t collidable = 1;
};
