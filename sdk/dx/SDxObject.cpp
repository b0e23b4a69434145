/*
 * Adds the hidden flag to drawing and supplies two steps for picking: MatchesQuery rules an object
 * out by its owner, flags, kind and mask, and RayToLocal carries the ray through the inverse world
 * matrix.
 */
#include "SDxObject.h"

SDxObject::SDxObject(SDxLayer* owner) : SDxMotion(owner) {}

void SDxObject::Render()
{
    if (!hidden)
        SDxMotion::Render();
}

bool SDxObject::MatchesQuery(const DxPickQuery& query) const
{
    if (!owner && !query.includeFree)
        return false;
    if (owner && !query.includeEntityObjects)
        return false;
    if (query.excludedObject == this)
        return false;
    if (query.excludedOwner && query.excludedOwner == owner)
        return false;
    if (query.collisionFilter != 255 && collisionKind == 0)
        return false;
    if (!query.includeHidden && hidden)
        return false;
    if (query.kindFilter != 0 && query.kindFilter != kind)
        return false;
    // Every bit of the object's mask must lie in the filter: filter 6 accepts masks 2 and 6, but
    // not 3 or 0.
    if (query.maskFilter != 0) {
        if (collisionMask == 0 || (collisionMask & ~query.maskFilter) != 0)
            return false;
    }
    return true;
}

void SDxObject::RayToLocal(const DxPickQuery& query, D3DXVECTOR3* origin, D3DXVECTOR3* direction) const
{
    D3DXMATRIX inverse;
    D3DXMatrixInverse(&inverse, nullptr, &world);
    D3DXVec3TransformCoord(origin, &query.origin, &inverse);
    // TransformCoord applies the translation, so two points are transformed and subtracted, which
    // cancels it out of the direction.
    D3DXVECTOR3 end = query.origin + query.direction;
    D3DXVECTOR3 localEnd;
    D3DXVec3TransformCoord(&localEnd, &end, &inverse);
    *direction = localEnd - *origin;
}
