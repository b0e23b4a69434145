// The engine's mouse cursor and its removals of layer things.
#include "SDx.h"
#include "SDxLayer.h"
#include "SDxParticle.h"
#include "SDxSprite.h"
#include "SDxText.h"

void SDx::SetCursor(SDxTexture* texture, float width, float hotX, float hotY)
{
    // The old cursor goes first, so a null texture or a failed SetTexture leaves no cursor at all.
    delete cursor;
    cursor = nullptr;
    if (!texture || !defaultLayer)
        return;
    SDxSprite* sprite = new SDxSprite(defaultLayer);
    if (!sprite->SetTexture(texture, 1, 1, -1, 0, nullptr)) {
        delete sprite;
        return;
    }
    sprite->SetSize(width, -1.0f);
    sprite->SetHotSpot(hotX, hotY);
    cursor = sprite;
}

void SDx::DrawCursor()
{
    device->SetTransform(D3DTS_WORLD, &identity);
    // With the depth test off, the cursor covers whatever the scene has drawn.
    device->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    // A mouse that cannot be read leaves the cursor where it was.
    float x = 0.0f, y = 0.0f;
    if (GetCursorBoardPosition(&x, &y, false))
        cursor->SetPosition(x, y);
    sprite->Begin(0);
    cursor->Draw();
    sprite->End();
    // Returns to w-based depth, no blending and the usual destination blend, so that the cursor's
    // settings do not leak into later drawing.
    device->SetRenderState(D3DRS_ZENABLE, D3DZB_USEW);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
}

// Each of these removals goes through the layer that holds the object, so it also reaches objects
// of the default layer. Null answers false.
bool SDx::RemoveParticle(SDxParticle* particle)
{
    return particle && particle->GetLayer()->RemoveParticle(particle);
}

bool SDx::RemoveSprite(SDxSprite* sprite)
{
    return sprite && sprite->GetLayer()->RemoveSprite(sprite);
}

bool SDx::RemoveText(SDxText* text)
{
    return text && text->GetLayer()->RemoveText(text);
}

// Counts by walking the list, so the cost grows with the number of layers.
int SDx::GetParticleCount() const
{
    int count = 0;
    for (int i = 0; i < layers.GetCount(); ++i)
        count += layers.Get(i)->GetParticleCount();
    return count;
}
