// Particle systems: an emitter at a point of the scene that gives birth to
// short-lived particles at a random rate, sends each off in a random
// direction and runs its colour from a start to an end colour over its life.
// SDxParticle holds the emitter's settings; SDxParticlePoint draws its
// particles as textured point sprites from one dynamic vertex buffer.
#pragma once

#include <d3d9.h>
#include <d3dx9.h>

#include <cstdint>

#include "SArray.h"

class SDx;
class SDxLayer;
class SDxTexture;

enum SDxParticleKind { DXPARTICLE_BASE = 0, DXPARTICLE_POINT = 1 };

class SDxParticle {
public:
    // The capacity a layer gives a system when asked for none.
    static constexpr int kDefaultCapacity = 200;

    explicit SDxParticle(SDxLayer* layer);
    virtual ~SDxParticle() {}
    SDxParticle(const SDxParticle&) = delete;
    SDxParticle& operator=(const SDxParticle&) = delete;

    virtual void Update() = 0;
    // Draws nothing here; answers whether the system is visible.
    virtual bool Render() { return !hidden; }
    virtual void SetRenderStates(bool begin);
    virtual void Reset() = 0;

    void SetDirectionRange(const D3DXVECTOR3* min, const D3DXVECTOR3* max);
    void Start(const D3DXVECTOR3* at, float seconds);
    void Stop() { running = 0; }

    int GetKind() const { return kind; }
    SDxLayer* GetLayer() const { return layer; }
    bool IsRunning() const { return running != 0; }
    bool IsLatePass() const { return latePass != 0; }
    int GetCapacity() const { return capacity; }
    void SetCapacity(int value) { capacity = value < 0 ? 0 : value; }
    int GetBlend() const { return blend; }
    void SetBlend(int mode) { blend = (mode == 1 || mode == 2) ? mode : 0; }
    intptr_t GetLinkWord() const { return linkWord; }
    void SetLinkWord(intptr_t value) { linkWord = value; }

    // Read and written directly by the script class.
    int userData = 0;
    uint8_t hidden = 0;
    uint8_t depthTest = 1;
    float speed = 1000.0f;
    float minBornRate = 50.0f, maxBornRate = 50.0f;
    float lifeTime = 3.0f;
    D3DXVECTOR3 position = D3DXVECTOR3(0, 0, 0);

protected:
    SDx* engine;
    SDxLayer* layer;
    IDirect3DDevice9* device;
    int kind = DXPARTICLE_BASE;
    intptr_t linkWord = 0;
    int capacity = 0;
    uint8_t latePass = 0;
    int blend = 0;
    D3DXVECTOR3 minDirection = D3DXVECTOR3(-1, -1, -1);
    D3DXVECTOR3 maxDirection = D3DXVECTOR3(1, 1, 1);
    uint8_t running = 0;
    float duration = 0.0f;
    double startTime = 0.0;
};

// One particle.
struct SDxParticleAtom {
    double birthTime;
    float lifeTime;
    D3DXCOLOR color, startColor, endColor;
    D3DXVECTOR3 position, direction;
    float speed;
};

class SDxParticlePoint : public SDxParticle {
public:
    explicit SDxParticlePoint(SDxLayer* layer);
    ~SDxParticlePoint() override;

    void Update() override;
    bool Render() override;
    void SetRenderStates(bool begin) override;
    void Reset() override;

    // The layer's part of creating a system: a dynamic buffer of capacity
    // points; false (and no capacity) when the device refuses it.
    bool CreateBuffer(int maxCount);
    void SetColors(const D3DXCOLOR& min, const D3DXCOLOR& max, bool fixed, bool set);
    void SetTexture(SDxTexture* value) { texture = value; }
    SDxTexture* GetTexture() const { return texture; }
    const D3DXCOLOR& GetMinColor() const { return minColor; }
    const D3DXCOLOR& GetMaxColor() const { return maxColor; }
    bool IsColorFixed() const { return fixedColor != 0; }
    int GetParticleCount() const { return particles.GetCount(); }
    const SDxParticleAtom& GetParticle(int index) const { return particles.Get(index); }
    float GetBornRemainder() const { return bornRemainder; }
    IDirect3DVertexBuffer9* GetVertexBuffer() const { return vertexBuffer; }

    float size = 100.0f;
    float minSize = 0.0f;

private:
    void AgeParticles();
    void GiveBirth(int count);

    SDxTexture* texture = nullptr;
    IDirect3DVertexBuffer9* vertexBuffer = nullptr;
    D3DXCOLOR minColor = D3DXCOLOR(1, 1, 1, 1), maxColor = D3DXCOLOR(1, 1, 1, 1);
    uint8_t fixedColor = 1, colorSet = 1;
    SArray<SDxParticleAtom> particles;
    float bornRemainder = 0.0f;
};
