/*
 * Runs an emitter frame by frame: Update ages and moves the living particles, then adds new ones,
 * and Render copies them all into the vertex buffer and draws them in one call. CreateBuffer has
 * to succeed first, since it sets the capacity that limits both births and drawing.
 * SetRenderStates(true) belongs before the drawing and SetRenderStates(false) after it. Stopping
 * an emitter ends only the births; particles already alive live out their time.
 */
#include "SDxParticle.h"

#include <cstring>

#include "RandomNumbers.h"
#include "SDx.h"
#include "SDxLayer.h"
#include "SDxShape.h"
#include "SDxTexture.h"

namespace {

// The layout must match kPointFormat: 12 bytes of position, then 4 of diffuse colour.
struct PointVertex {
    D3DXVECTOR3 position;
    D3DCOLOR colour;
};
const DWORD kPointFormat = D3DFVF_XYZ | D3DFVF_DIFFUSE;

// Float render states travel as the raw bits in a DWORD: 1.0f must arrive as 0x3F800000, where a
// plain cast would pass 1.
DWORD FloatBits(float value)
{
    DWORD bits;
    memcpy(&bits, &value, sizeof bits);
    return bits;
}

}  // namespace

SDxParticle::SDxParticle(SDxLayer* owner)
    : engine(owner->GetEngine()), layer(owner), device(owner->GetEngine()->GetDevice())
{
}

// The end call sets fixed values, not the ones found at the begin call. Blend 2 adds to the
// picture, blend 1 covers it by alpha, and 0 switches blending off.
void SDxParticle::SetRenderStates(bool begin)
{
    if (!begin) {
        device->SetRenderState(D3DRS_ZENABLE, D3DZB_USEW);
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
        device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        return;
    }
    device->SetRenderState(D3DRS_ZENABLE, depthTest ? D3DZB_USEW : D3DZB_FALSE);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, blend == 1 || blend == 2);
    if (blend == 1 || blend == 2)
        device->SetRenderState(D3DRS_DESTBLEND, blend == 2 ? D3DBLEND_ONE : D3DBLEND_INVSRCALPHA);
}

void SDxParticle::SetDirectionRange(const D3DXVECTOR3* min, const D3DXVECTOR3* max)
{
    minDirection = min ? *min : D3DXVECTOR3(-1, -1, -1);
    maxDirection = max ? *max : D3DXVECTOR3(1, 1, 1);
}

// A null position keeps the present one. Negative seconds run until Stop or Reset, as Update only
// tests durations from 0 up; 0 ends at the next Update without a birth.
void SDxParticle::Start(const D3DXVECTOR3* at, float seconds)
{
    if (at)
        position = *at;
    startTime = engine->GetTime();
    running = 1;
    duration = seconds;
}

SDxParticlePoint::SDxParticlePoint(SDxLayer* owner) : SDxParticle(owner)
{
    kind = DXPARTICLE_POINT;
    blend = 2;
}

SDxParticlePoint::~SDxParticlePoint()
{
    particles.RemoveAll();
    if (vertexBuffer)
        vertexBuffer->Release();
}

bool SDxParticlePoint::CreateBuffer(int maxCount)
{
    // An existing buffer is kept and reported as success, whatever count is asked for.
    if (vertexBuffer || !device)
        return vertexBuffer != nullptr;
    int count = maxCount >= 1 ? maxCount : kDefaultCapacity;
    // Far beyond any system a program runs; keeps the byte count in range.
    if (size_t(count) > size_t(64) * 1024 * 1024 / sizeof(PointVertex))
        return false;
    if (FAILED(device->CreateVertexBuffer(UINT(size_t(count) * sizeof(PointVertex)),
                                          D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY | D3DUSAGE_POINTS, kPointFormat,
                                          D3DPOOL_DEFAULT, &vertexBuffer, nullptr))) {
        vertexBuffer = nullptr;
        return false;
    }
    capacity = count;
    return true;
}

// The buffer and the capacity stay, so Start can follow at once.
void SDxParticlePoint::Reset()
{
    running = 0;
    particles.RemoveAll();
    bornRemainder = 0.0f;
}

void SDxParticlePoint::SetColors(const D3DXCOLOR& min, const D3DXCOLOR& max, bool fixed, bool set)
{
    minColor = min;
    maxColor = max;
    fixedColor = fixed ? 1 : 0;
    colorSet = set ? 1 : 0;
}

// Removes the dead in one pass by moving each survivor down to the next free place, which keeps
// their order, and then cuts the array to the kept count.
void SDxParticlePoint::AgeParticles()
{
    double now = engine->GetTime();
    // Only a fixed colour without the set flag keeps its birth colour for life.
    bool blendColours = !(fixedColor && !colorSet);
    int kept = 0;
    int count = particles.GetCount();
    SDxParticleAtom* atoms = particles.GetBuffer();
    for (int i = 0; i < count; ++i) {
        SDxParticleAtom& atom = atoms[i];
        double age = now - atom.birthTime;
        // This test also guards the division below: a lifetime of 0 is dropped here and never
        // divides.
        if (age >= atom.lifeTime)
            continue;
        // The direction is not normalised, so a particle's real pace is speed times the
        // direction's length.
        atom.position += atom.direction * float(engine->GetFrameTime() * atom.speed);
        if (blendColours) {
            float t = float(age / atom.lifeTime);
            atom.color = atom.startColor + (atom.endColor - atom.startColor) * t;
        }
        if (kept != i)
            atoms[kept] = atom;
        ++kept;
    }
    if (kept != count)
        particles.Resize(kept, true);
}

// Does not check the capacity; Update has already cut the count to the free room.
void SDxParticlePoint::GiveBirth(int count)
{
    double now = engine->GetTime();
    for (int i = 0; i < count; ++i) {
        SDxParticleAtom atom;
        atom.birthTime = now;
        atom.lifeTime = lifeTime;
        atom.speed = speed;
        atom.direction.x = RandomFloat(minDirection.x, maxDirection.x);
        atom.direction.y = RandomFloat(minDirection.y, maxDirection.y);
        atom.direction.z = RandomFloat(minDirection.z, maxDirection.z);
        atom.position = position;
        // A fixed colour is drawn once at random between the two limits and only fades to alpha 0.
        // Otherwise every particle runs from minColor to maxColor.
        if (fixedColor) {
            D3DXCOLOR c;
            c.r = RandomFloat(minColor.r, maxColor.r);
            c.g = RandomFloat(minColor.g, maxColor.g);
            c.b = RandomFloat(minColor.b, maxColor.b);
            c.a = RandomFloat(minColor.a, maxColor.a);
            atom.color = atom.startColor = c;
            atom.endColor = D3DXCOLOR(c.r, c.g, c.b, 0.0f);
        } else {
            atom.color = atom.startColor = minColor;
            atom.endColor = maxColor;
        }
        particles.Add(atom);
    }
}

void SDxParticlePoint::Update()
{
    // Comes before the running test so that a stopped system still empties, and before the births
    // so that the dead free their room.
    AgeParticles();
    if (!running)
        return;
    if (duration >= 0.0f && engine->GetTime() - startTime >= duration) {
        running = 0;
        return;
    }
    double amount = engine->GetFrameTime() * double(RandomFloat(minBornRate, maxBornRate));
    // Only whole particles are born; the fraction is carried over. At 1.5 a frame from an empty
    // remainder, the births are 1, 1 and 2: the remainder goes 0.5, 1.0, then 1.5, which passes 1
    // and gives one back. The 1e15 limit keeps the cast in range.
    double births = amount >= 0.0 ? double((long long)(amount < 1e15 ? amount : 1e15)) : 0.0;
    bornRemainder += float(amount - births);
    if (bornRemainder > 1.0f) {
        float whole = float(int(bornRemainder));
        births += whole;
        bornRemainder -= whole;
    }
    // Births beyond the free room are lost, not saved for later frames.
    double room = double(capacity) - double(particles.GetCount());
    if (births > room)
        births = room;
    if (births <= 0.0)
        return;
    GiveBirth(int(births));
}

// Returns true only if the draw call succeeded. More particles than the capacity, as after a
// lowered SetCapacity, draw nothing until enough have died.
bool SDxParticlePoint::Render()
{
    int count = particles.GetCount();
    if (count == 0 || !texture || !vertexBuffer || hidden || count > capacity)
        return false;
    void* data = nullptr;
    // Discarding gives fresh memory, so the device may still be reading the last frame's points;
    // all of them must be written anew.
    if (FAILED(vertexBuffer->Lock(0, 0, &data, D3DLOCK_DISCARD)))
        return false;
    PointVertex* out = static_cast<PointVertex*>(data);
    const SDxParticleAtom* atoms = particles.GetBuffer();
    for (int i = 0; i < count; ++i) {
        out[i].position = atoms[i].position;
        out[i].colour = D3DCOLOR(atoms[i].color);
    }
    vertexBuffer->Unlock();
    device->SetTexture(0, texture->GetTexture());
    device->SetStreamSource(0, vertexBuffer, 0, sizeof(PointVertex));
    device->SetFVF(kPointFormat);
    // Particle positions are already in scene coordinates, so no object's world matrix may remain
    // in force.
    device->SetTransform(D3DTS_WORLD, &engine->GetIdentity());
    bool drawn = SUCCEEDED(device->DrawPrimitive(D3DPT_POINTLIST, 0, UINT(count)));
    return drawn;
}

void SDxParticlePoint::SetRenderStates(bool begin)
{
    if (begin) {
        SDxParticle::SetRenderStates(true);
        device->SetRenderState(D3DRS_LIGHTING, FALSE);
        device->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
        device->SetRenderState(D3DRS_POINTSPRITEENABLE, TRUE);
        device->SetRenderState(D3DRS_POINTSCALEENABLE, TRUE);
        // With A and B at 0 and C at 1, the size on screen falls with distance: twice as far is
        // half as large.
        device->SetRenderState(D3DRS_POINTSCALE_A, FloatBits(0.0f));
        device->SetRenderState(D3DRS_POINTSCALE_B, FloatBits(0.0f));
        device->SetRenderState(D3DRS_POINTSCALE_C, FloatBits(1.0f));
        device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
        device->SetRenderState(D3DRS_POINTSIZE, FloatBits(size));
        return;
    }
    device->SetRenderState(D3DRS_LIGHTING, DWORD(engine->GetLighting()));
    device->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
    device->SetRenderState(D3DRS_POINTSPRITEENABLE, FALSE);
    device->SetRenderState(D3DRS_POINTSCALEENABLE, FALSE);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    device->SetFVF(DX_VERTEX_FORMAT);
    SDxParticle::SetRenderStates(false);
}
