// The layer's blobs, particle systems, sprites and texts: making, removing,
// forgetting a texture, the per-frame particle step and their drawing
// passes.
#include "SDx.h"
#include "SDxBlob.h"
#include "SDxLayer.h"
#include "SDxParticle.h"
#include "SDxShape.h"
#include "SDxSprite.h"
#include "SDxText.h"
#include "SDxTexture.h"

SDxBlob* SDxLayer::NewBlob(SDxTexture* texture, int columns, int rows, int frameCount)
{
    SDxBlob* blob = new SDxBlob(this);
    // The texture is set before the blob enters the list, so a refusal leaves no counter or index
    // to undo.
    if (!blob->SetTexture(texture, columns, rows, frameCount, true)) {
        delete blob;
        return nullptr;
    }
    // The newest blob comes first in its zone.
    objects.Insert(blob, shapeCount + meshCount);
    blobCount++;
    return blob;
}

SDxParticlePoint* SDxLayer::NewParticle(SDxTexture* texture, int blend, int maxCount)
{
    SDxParticlePoint* system = new SDxParticlePoint(this);
    system->SetTexture(texture);
    // Without its buffer the system keeps no capacity: it never gives birth.
    system->CreateBuffer(maxCount);
    system->SetBlend(blend);
    // Point systems fill the tail of the list, behind the first otherParticleCount entries, so
    // appending keeps the two groups apart.
    particles.Add(system);
    pointParticleCount++;
    return system;
}

SDxSprite* SDxLayer::NewSprite(SDxTexture* texture, int columns, int rows, int frameCount, int inset,
                               SDxTexture* second)
{
    SDxSprite* sprite = new SDxSprite(this);
    // A failed SetTexture alone does not refuse the sprite; the grid must also exceed the
    // texture's pixels. For a texture 64 pixels wide, 65 columns give null, while a null texture
    // still yields a sprite.
    if (!sprite->SetTexture(texture, columns, rows, frameCount, inset, second) && texture &&
        (columns > texture->GetWidth() || rows > texture->GetHeight())) {
        delete sprite;
        return nullptr;
    }
    sprites.Add(sprite);
    return sprite;
}

SDxText* SDxLayer::NewText(const char* face, float height, int styles, bool shadow, int format)
{
    SDxText* text = new SDxText(this);
    if (!text->SetFont(face, height, styles)) {
        delete text;
        return nullptr;
    }
    text->EnableShadow(shadow);
    text->SetAlign(format);
    // RemoveText looks the text up with FindSorted, so the list must stay in sorted order; a plain
    // Add could make that search miss entries.
    texts.InsertSorted(text);
    return text;
}

bool SDxLayer::RemoveParticle(SDxParticle* particle)
{
    if (!particle)
        return false;
    bool point = particle->GetKind() == DXPARTICLE_POINT;
    // With 2 other systems and 3 point systems, a point system is searched at indices 2 to 4 and
    // any other at 0 to 1.
    int start = point ? otherParticleCount : 0;
    int end = point ? particles.GetCount() : otherParticleCount;
    int index = -1;
    for (int i = start; i < end; ++i) {
        if (particles.Get(i) == particle) {
            index = i;
            break;
        }
    }
    if (index < 0)
        return false;
    (point ? pointParticleCount : otherParticleCount)--;
    // The engine receives the pointer itself, so it is told while the system still exists.
    engine->OnParticleRemoved(particle);
    delete particle;
    particles.Remove(index);
    return true;
}

bool SDxLayer::RemoveSprite(SDxSprite* sprite)
{
    int index = sprite ? sprites.Find(sprite) : -1;
    if (index < 0)
        return false;
    engine->OnSpriteRemoved(sprite);
    delete sprite;
    sprites.Remove(index);
    return true;
}

bool SDxLayer::RemoveText(SDxText* text)
{
    int index = text ? texts.FindSorted(text) : -1;
    if (index < 0)
        return false;
    engine->OnTextRemoved(text);
    delete text;
    texts.Remove(index);
    return true;
}

void SDxLayer::RemoveAllDecals()
{
    // The first shapeCount entries of the list are shapes, which is what makes the cast valid.
    for (int i = 0; i < shapeCount; ++i)
        static_cast<SDxShape*>(objects.Get(i))->RemoveAllDecals();
}

void SDxLayer::DeleteOverlays()
{
    for (int i = 0; i < texts.GetCount(); ++i)
        delete texts.Get(i);
    texts.RemoveAll();
    for (int i = 0; i < sprites.GetCount(); ++i)
        delete sprites.Get(i);
    sprites.RemoveAll();
    for (int i = 0; i < particles.GetCount(); ++i)
        delete particles.Get(i);
    particles.RemoveAll();
    // ForgetOverlayTexture starts its particle walk at otherParticleCount, so a count left over
    // here would make it pass over systems added later.
    otherParticleCount = pointParticleCount = 0;
}

void SDxLayer::ForgetOverlayTexture(SDxTexture* texture)
{
    for (int i = shapeCount + meshCount; i < shapeCount + meshCount + blobCount; ++i) {
        SDxBlob* blob = static_cast<SDxBlob*>(objects.Get(i));
        if (blob->GetTexture() == texture)
            blob->ForgetTexture();
    }
    // Starts behind the other kinds because the cast holds only for point systems.
    for (int i = otherParticleCount; i < particles.GetCount(); ++i) {
        SDxParticlePoint* system = static_cast<SDxParticlePoint*>(particles.Get(i));
        if (system->GetTexture() == texture)
            system->SetTexture(nullptr);
    }
    for (int i = 0; i < sprites.GetCount(); ++i) {
        SDxSprite* sprite = sprites.Get(i);
        // Either match resets the whole sprite: when only the second texture goes, the first is
        // dropped too. The sprite itself stays in the list.
        if (sprite->GetTexture() == texture || sprite->GetSecondTexture() == texture)
            sprite->SetTexture(nullptr, 1, 1, -1, 0, nullptr);
    }
}

void SDxLayer::UpdateParticles()
{
    for (int i = 0; i < particles.GetCount(); ++i)
        particles.Get(i)->Update();
}

void SDxLayer::DrawParticles(bool latePass)
{
    if (!visible)
        return;
    for (int i = 0; i < particles.GetCount(); ++i) {
        SDxParticle* system = particles.Get(i);
        // A system belongs to one of the two passes, so drawing them all takes one call with false
        // and one with true.
        if (system->IsLatePass() != latePass)
            continue;
        system->SetRenderStates(true);
        system->Render();
        system->SetRenderStates(false);
    }
}

void SDxLayer::DrawBlobs()
{
    if (!visible || blobCount == 0)
        return;
    device->SetTransform(D3DTS_WORLD, &transform);
    // Without depth writes, the transparent parts of one picture cannot hide another that is drawn
    // later.
    device->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    // The quads face the camera from either side and carry no normals.
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    // No sprite batch around the pictures: a batch may put its own view and
    // projection in place when it begins. Each blob's text opens its own.
    int first = shapeCount + meshCount;
    for (int i = first; i < first + blobCount; ++i)
        objects.Get(i)->Render();
    // Lighting returns to the engine's own setting rather than simply to on. The blend states
    // below get fixed values, whatever the blobs' Render calls left.
    device->SetRenderState(D3DRS_LIGHTING, DWORD(engine->GetLighting()));
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    device->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device->SetMaterial(&engine->GetDefaultMaterial());
    device->SetTexture(0, nullptr);
}

void SDxLayer::DrawSpritesAndTexts()
{
    if (!visible)
        return;
    // The loops test both this count and the current one: a sprite or text added during the pass
    // waits for the next frame, and one removed during it does not send the index past the end.
    int spriteCount = sprites.GetCount(), textCount = texts.GetCount();
    device->SetTransform(D3DTS_WORLD, &transform);
    device->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    ID3DXSprite* sprite = engine->GetSprite();
    if (spriteCount > 0) {
        for (int i = 0; i < spriteCount && i < sprites.GetCount(); ++i) {
            // One batch per sprite: End flushes it, so device states set for this sprite cannot
            // affect the pictures of another. The texts below share a single batch.
            sprite->Begin(0);
            sprites.Get(i)->Draw();
            sprite->End();
        }
        // Whatever destination factor the sprites' Draw calls left, the texts start from inverse
        // source alpha.
        device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    }
    if (textCount > 0) {
        sprite->Begin(0);
        for (int i = 0; i < textCount && i < texts.GetCount(); ++i)
            texts.Get(i)->Draw();
        sprite->End();
    }
    device->SetRenderState(D3DRS_ZENABLE, D3DZB_USEW);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
}
