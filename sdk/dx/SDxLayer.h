// SDxLayer: one scene of the engine. It creates, owns and deletes the
// scene's objects and owns the scene's entity manager and dispatcher. The
// object list is kept in zones (shapes, then meshes, then blobs; opaque
// before alpha-sorted within shapes and meshes), so that the frame passes
// walk each kind as one range without sorting.
#pragma once

#include <d3d9.h>
#include <d3dx9math.h>

#include <cstdint>

#include "SArray.h"
#include "SDxEntity.h"

class SDx;
class SDxObject;
class SDxShape;
class SDxMesh;
class SDxTexture;
class SDxBlob;
class SDxParticle;
class SDxParticlePoint;
class SDxSprite;
class SDxText;

class SDxLayer {
public:
    explicit SDxLayer(SDx* engine);
    virtual ~SDxLayer();
    SDxLayer(const SDxLayer&) = delete;
    SDxLayer& operator=(const SDxLayer&) = delete;

    // Empties the layer without removal notifications.
    void Clear();
    SDxShape* NewShape();
    // At the end of the opaque meshes.
    SDxMesh* NewMesh();
    bool RemoveObject(SDxObject* object);
    // Deletes an entity of this layer; while the layer's entities are being
    // walked it is only marked and its objects hidden, and the end of the
    // walk deletes it. False for null or an entity of another layer.
    bool DeleteEntity(SDxEntity* entity);
    void OnTextureRemoved(SDxTexture* texture);

    // Blobs, particle systems, sprites and texts (SDxLayerOverlay.cpp).
    // NewBlob and NewSprite answer null for a grid finer than the texture's
    // pixels; NewText answers null when the font cannot be made.
    SDxBlob* NewBlob(SDxTexture* texture, int columns, int rows, int frameCount);
    SDxParticlePoint* NewParticle(SDxTexture* texture, int blend, int maxCount);
    SDxSprite* NewSprite(SDxTexture* texture, int columns, int rows, int frameCount, int inset, SDxTexture* second);
    SDxText* NewText(const char* face, float height, int styles, bool shadow, int format);
    bool RemoveParticle(SDxParticle* particle);
    bool RemoveSprite(SDxSprite* sprite);
    bool RemoveText(SDxText* text);
    void RemoveAllDecals();
    void UpdateParticles();
    void DrawParticles(bool latePass);
    void DrawBlobs();
    void DrawSpritesAndTexts();
    const SArray<SDxParticle*>& GetParticles() const { return particles; }
    const SArray<SDxSprite*>& GetSprites() const { return sprites; }
    const SArray<SDxText*>& GetTexts() const { return texts; }
    int GetParticleCount() const { return particles.GetCount(); }

    // The frame step of the layer: entities' hooks, pending deletions, due
    // messages.
    void Update();
    // The object passes of the frame drawing.
    void DrawObject(SDxObject* object);
    void DrawOpaque();
    void DrawTranslucent();

    SDx* GetEngine() const { return engine; }
    IDirect3DDevice9* GetDevice() const { return device; }
    SDxManager* GetManager() const { return manager; }
    SDxDispatcher* GetDispatcher() const { return dispatcher; }
    const SArray<SDxTrigger*>& GetTriggers() const { return triggers; }
    const SArray<SDxObject*>& GetObjects() const { return objects; }
    const SArray<SDxObject*>& GetReferences() const { return references; }
    const D3DXMATRIX& GetTransform() const { return transform; }
    bool IsVisible() const { return visible != 0; }
    void SetVisible(bool on) { visible = on ? 1 : 0; }
    int GetShapeCount() const { return shapeCount; }
    int GetOpaqueShapeCount() const { return opaqueShapeCount; }
    int GetAlphaShapeCount() const { return alphaShapeCount; }
    int GetMeshCount() const { return meshCount; }
    int GetBlobCount() const { return blobCount; }
    int GetCulledCount() const { return culledCount; }
    // A layer the engine let go of while a walk ran: it is freed after it.
    bool IsDetached() const { return detached; }
    void Detach() { detached = true; }
    bool IsWalking() const { return walking; }

private:
    void RunEntityWalk(void (SDxEntity::*hook)());
    void DeletePendingEntities();
    void DeleteOverlays();
    void ForgetOverlayTexture(SDxTexture* texture);

    SDx* engine;
    IDirect3DDevice9* device;
    D3DXMATRIX transform;
    uint8_t visible = 1;
    SArray<SDxObject*> objects;
    SArray<SDxTrigger*> triggers;
    SArray<SDxPreset*> presets;
    int shapeCount = 0, opaqueShapeCount = 0, alphaShapeCount = 0;
    int meshCount = 0, opaqueMeshCount = 0, alphaMeshCount = 0;
    int blobCount = 0;
    int culledCount = 0;
    SDxDispatcher* dispatcher;
    SDxManager* manager;
    SArray<SDxObject*> references;
    bool detached = false;
    bool walking = false;
    SArray<SDxParticle*> particles;
    int otherParticleCount = 0, pointParticleCount = 0;
    SArray<SDxSprite*> sprites;
    SArray<SDxText*> texts;
};
