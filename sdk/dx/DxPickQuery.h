// The record of a ray query against scene objects: filled by the caller,
// read and completed by the objects' Pick.
#pragma once

#include <d3dx9math.h>

#include <cfloat>
#include <cstdint>

class SDxObject;
class SDxEntity;

struct DxPickQuery {
    D3DXVECTOR3 origin;
    D3DXVECTOR3 direction;
    float minDistanceSq = 0.0f;
    float maxDistanceSq = FLT_MAX;
    uint8_t collisionFilter = 255;
    uint8_t includeHidden = 0;
    int kindFilter = 0;
    int maskFilter = 0;
    uint8_t includeFree = 1;
    uint8_t includeEntityObjects = 1;
    SDxObject* excludedObject = nullptr;
    SDxEntity* excludedOwner = nullptr;
    SDxObject* hitObject = nullptr;
    uint8_t hitCollision = 0;
    float hitDistance = -1.0f;
    float hitDistanceSq = -1.0f;
    int hitFace = -1;
    float hitU = 0.0f;
    float hitV = 0.0f;
};
