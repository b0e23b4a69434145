/*
 * Draws one flat picture in the scene, either a whole texture or one cell of a grid cut from it,
 * with optional text on top. SetTexture cuts the grid and SetSize derives the scale from it.
 * BuildSpriteMatrix then joins scale, rotation and position into the one matrix that the quad and
 * the text share. Render advances the animation, turns the blob towards the current camera and
 * draws. The texture is borrowed, so ForgetTexture has to run before it is deleted, while the font
 * and the frame rectangles belong to the blob.
 */
#include "SDxBlob.h"

#include "FontFunctions.h"
#include "SDx.h"
#include "SDxCamera.h"
#include "SDxLayer.h"
#include "SDxTexture.h"

namespace {

struct QuadVertex {
    D3DXVECTOR3 position;
    D3DCOLOR colour;
    float u, v;
};
const DWORD kQuadFormat = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;

}  // namespace

SDxBlob::SDxBlob(SDxLayer* owner) : SDxObject(owner), sprite(owner->GetEngine()->GetSprite())
{
    kind = DXKIND_BLOB;
    D3DXMatrixIdentity(&spriteMatrix);
    Reset();
}

SDxBlob::~SDxBlob()
{
    Reset();
}

void SDxBlob::FreeFrames()
{
    delete[] frames;
    frames = nullptr;
    gridFrames = 0;
}

void SDxBlob::ReleaseFont()
{
    if (font)
        font->Release();
    font = nullptr;
}

// Also runs from the constructor, where the member initialisers have already made font and frames
// null, and from the destructor, which relies on it to release both. Blend mode, text and text
// colour survive it.
void SDxBlob::Reset()
{
    width = height = 0.0f;
    texture = nullptr;
    for (D3DXTRI3& t : pickTriangles)
        t = D3DXTRI3{};
    columns = rows = frameCount = 1;
    scaleX = scaleY = 0.0f;
    rate = 10.0f;
    loop = 0;
    faceYaw = facePitch = 1;
    ReleaseFont();
    frameTime = 0.0;
    frame = 0;
    playing = 0;
    FreeFrames();
    BuildSpriteMatrix();
}

bool SDxBlob::SetTexture(SDxTexture* newTexture, int newColumns, int newRows, int newFrameCount, bool centred)
{
    // Counts below 1 become 1, so the later divisions by columns and rows cannot divide by zero.
    newColumns = newColumns < 1 ? 1 : newColumns;
    newRows = newRows < 1 ? 1 : newRows;
    // A frame narrower than a pixel has no size to scale by.
    if (newTexture && (newColumns > newTexture->GetWidth() || newRows > newTexture->GetHeight()))
        return false;
    texture = newTexture;
    FreeFrames();
    columns = newColumns;
    rows = newRows;
    frameCount = newFrameCount < 0 ? columns * rows : newFrameCount;
    frameTime = 0.0;
    frame = 0;
    if (!texture) {
        frameWidth = frameHeight = 0;
    } else if (frameCount <= 1) {
        frameWidth = texture->GetWidth();
        frameHeight = texture->GetHeight();
    } else {
        // Frame sizes are whole pixels: 100 pixels over 3 columns give frames 33 wide, starting at
        // 0, 33 and 66.
        frameWidth = int(DxRoundHalfUp(float(texture->GetWidth()) / float(columns)));
        frameHeight = int(DxRoundHalfUp(float(texture->GetHeight()) / float(rows)));
        int grid = columns * rows;
        // Frames past the grid get no rectangle: 10 frames on a 4 by 2 grid make 8, and DrawQuad
        // refuses frames 8 and 9.
        gridFrames = frameCount < grid ? frameCount : grid;
        frames = new RECT[size_t(gridFrames)];
        for (int i = 0; i < gridFrames; ++i) {
            // Frames run row by row: with 4 columns, frame 6 is column 2 of row 1.
            int column = i % columns, row = i / columns;
            SetRect(&frames[i], column * frameWidth, row * frameHeight, column * frameWidth + frameWidth,
                    row * frameHeight + frameHeight);
        }
    }
    centre = centred ? D3DXVECTOR3(frameWidth * 0.5f, frameHeight * 0.5f, 0) : D3DXVECTOR3(0, 0, 0);
    // The size stays the same, but the scale depends on the new texture and grid and has to be
    // worked out again.
    SetSize(width, height);
    return true;
}

void SDxBlob::ForgetTexture()
{
    texture = nullptr;
    FreeFrames();
    columns = rows = frameCount = 1;
    frameWidth = frameHeight = 0;
    centre = D3DXVECTOR3(0, 0, 0);
    frame = 0;
    frameTime = 0.0;
    SetSize(width, height);
}

const RECT* SDxBlob::GetFrameRect(int index) const
{
    if (!frames || index < 0 || index >= gridFrames)
        return nullptr;
    return &frames[index];
}

void SDxBlob::SetSize(float newWidth, float newHeight)
{
    width = newWidth < 0.0f ? 0.0f : newWidth;
    height = newHeight < 0.0f ? 0.0f : newHeight;
    if (texture) {
        // A texture without pixels gives no scale.
        float across = float(texture->GetWidth()) / float(columns);
        float down = float(texture->GetHeight()) / float(rows);
        // The scale stretches one frame's pixels to the wanted size: 256 pixels over 4 columns
        // make 64, so a width of 128 gives scaleX 2.
        scaleX = across > 0.0f ? width / across : 0.0f;
        scaleY = down > 0.0f ? height / down : 0.0f;
    } else {
        scaleX = scaleY = 1.0f;
    }
    BuildSpriteMatrix();
}

void SDxBlob::Play()
{
    frameTime = 0.0;
    frame = 0;
    playing = 1;
    hidden = 0;
}

// Unlike Play, this leaves hidden alone, so a one-shot animation that has run out stays invisible
// after Stop.
void SDxBlob::Stop()
{
    frameTime = 0.0;
    frame = 0;
    playing = 0;
}

// The end position, index equal to frameCount, is accepted too, and a textured blob then draws
// nothing. frameTime follows the index so that a playing animation goes on from there.
void SDxBlob::SetFrame(int index)
{
    if (index < 0 || index > frameCount)
        return;
    frame = index;
    frameTime = index;
}

void SDxBlob::SetFacing(bool yaw, bool pitch)
{
    faceYaw = yaw ? 1 : 0;
    facePitch = pitch ? 1 : 0;
}

bool SDxBlob::SetFont(float fontHeight)
{
    // The old font goes first, so a failure below leaves the blob without a font and Render skips
    // the text.
    ReleaseFont();
    LOGFONTA logFont;
    MakeLogFont(0, &logFont, "verdana", int(fontHeight));
    int pixels = logFont.lfHeight < 0 ? -logFont.lfHeight : logFont.lfHeight;
    if (!device || FAILED(D3DXCreateFontA(device, pixels, UINT(logFont.lfWidth), UINT(logFont.lfWeight), 0,
                                          logFont.lfItalic != 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                          DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, logFont.lfFaceName, &font))) {
        font = nullptr;
        return false;
    }
    if (text.GetLength() > 0)
        font->PreloadTextA(text.GetBuffer(), text.GetLength());
    return true;
}

void SDxBlob::SetText(const char* value)
{
    text = value ? value : "";
}

void SDxBlob::PreloadText()
{
    if (font && text.GetLength() > 0)
        font->PreloadTextA(text.GetBuffer(), text.GetLength());
}

void SDxBlob::UpdateTransform(int what)
{
    SDxObject::UpdateTransform(what);
    BuildSpriteMatrix();
}

void SDxBlob::BuildSpriteMatrix()
{
    D3DXMATRIX scale, turn;
    D3DXMatrixScaling(&scale, scaleX, scaleY, 1.0f);
    D3DXQUATERNION qa, qb, q = rotation;
    D3DXQuaternionRotationAxis(&qa, &right, DX_PI);
    D3DXQuaternionRotationAxis(&qb, &up, DX_PI);
    // Two half turns, about up and then right, reverse the picture's x and y but not its depth.
    // This stands the y-down pixel space upright.
    D3DXQuaternionMultiply(&q, &q, &qb);
    D3DXQuaternionMultiply(&q, &q, &qa);
    D3DXMatrixRotationQuaternion(&turn, &q);
    // D3DX multiplies row vectors, so the scale acts before the rotation and the translation
    // belongs in the fourth row.
    spriteMatrix = scale * turn;
    spriteMatrix._41 = position.x;
    spriteMatrix._42 = position.y;
    spriteMatrix._43 = position.z;
    float w = width / 2, h = height / 2;
    pickTriangles[0] = {{D3DXVECTOR3(-w, -h, 0), D3DXVECTOR3(w, -h, 0), D3DXVECTOR3(-w, h, 0)}};
    pickTriangles[1] = {{D3DXVECTOR3(w, -h, 0), D3DXVECTOR3(w, h, 0), D3DXVECTOR3(-w, h, 0)}};
}

void SDxBlob::StepAnimation()
{
    // frameTime counts frames, not seconds: at rate 10, a frame time of 0.05 adds 0.5.
    frameTime += engine->GetFrameTime() * rate;
    // Converting a double beyond the int range is undefined, so the value is capped first.
    frame = frameTime < 2147483647.0 ? int(frameTime) : 2147483647;
    if (frame < frameCount)
        return;
    if (loop && frameCount > 0) {
        // A small overshoot carries over and a large one restarts: with 8 frames, 9 becomes 1, but
        // 20 becomes 12 and then 0.
        frame -= frameCount;
        if (frame >= frameCount)
            frame = 0;
    } else {
        // A one-shot animation ends past its last frame and hides the blob; Play shows it again.
        frame = frameCount;
        playing = 0;
        hidden = 1;
    }
    frameTime = frame;
}

// False means that nothing was drawn, and Render then leaves out the text as well. The corners are
// transformed here, not by the device, so the device's world matrix has to be the identity.
bool SDxBlob::DrawQuad()
{
    IDirect3DTexture9* picture = texture->GetTexture();
    float textureWidth = float(texture->GetWidth()), textureHeight = float(texture->GetHeight());
    if (!picture || textureWidth <= 0.0f || textureHeight <= 0.0f)
        return false;
    RECT source = {0, 0, texture->GetWidth(), texture->GetHeight()};
    if (frames) {
        // Frames beyond the grid have no picture.
        if (frame >= gridFrames)
            return false;
        source = frames[frame];
    }
    float w = float(source.right - source.left), h = float(source.bottom - source.top);
    // The frame in the sprite's pixel space (y down), its centre at the
    // origin, mapped like a sprite drawn with spriteMatrix.
    const float corners[4][2] = {{0, 0}, {w, 0}, {0, h}, {w, h}};
    QuadVertex quad[4];
    for (int i = 0; i < 4; ++i) {
        D3DXVECTOR3 local(corners[i][0] - centre.x, corners[i][1] - centre.y, 0.0f);
        D3DXVec3TransformCoord(&quad[i].position, &local, &spriteMatrix);
        quad[i].colour = 0xFFFFFFFF;
        quad[i].u = (float(source.left) + corners[i][0]) / textureWidth;
        quad[i].v = (float(source.top) + corners[i][1]) / textureHeight;
    }
    device->SetTexture(0, picture);
    device->SetFVF(kQuadFormat);
    HRESULT hr = device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(QuadVertex));
    // Puts back the engine's usual vertex format. DrawPrimitiveUP also clears stream 0, so later
    // buffer drawing must set its stream again.
    device->SetFVF(DX_VERTEX_FORMAT);
    return SUCCEEDED(hr);
}

void SDxBlob::Render()
{
    if (texture) {
        // Stepping comes before the visibility test, so a one-shot animation that ends now is not
        // drawn in this frame.
        if (playing)
            StepAnimation();
        if (frame >= frameCount || hidden)
            return;
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, blend != DXBLEND_NONE);
        if (blend != DXBLEND_NONE)
            device->SetRenderState(D3DRS_DESTBLEND, blend == DXBLEND_ADD ? D3DBLEND_ONE : D3DBLEND_INVSRCALPHA);
    } else if (hidden) {
        return;
    }
    SDxCamera* camera = engine->GetCamera(-1);
    if ((faceYaw || facePitch) && camera)
        TurnTo(camera->GetPosition(), faceYaw != 0, facePitch != 0);
    if (texture && !DrawQuad())
        return;
    if (font && text.GetLength() > 0) {
        // The rectangle is centred on the blob's origin: a size of 100 by 40 gives -50, -20, 50,
        // 20.
        int left = int(-width / 2), top = int(-height / 2);
        RECT rect = {left, top, left + int(width), top + int(height)};
        // The picture may have left blending off or additive, and the text needs ordinary alpha
        // blending.
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
        device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        sprite->Begin(D3DXSPRITE_OBJECTSPACE);
        sprite->SetTransform(&spriteMatrix);
        font->DrawTextA(sprite, text.GetBuffer(), text.GetLength(), &rect, textFormat, textColour);
        sprite->End();
    }
    if (!hidden)
        SDxMotion::Render();
}

bool SDxBlob::Pick(DxPickQuery& query)
{
    if (!MatchesQuery(query))
        return false;
    for (int face = 0; face < 2; ++face) {
        D3DXVECTOR3 p[3];
        for (int c = 0; c < 3; ++c)
            p[c] = pickTriangles[face].p[c] + position;
        float dist = 0.0f;
        if (!D3DXIntersectTri(&p[0], &p[1], &p[2], &query.origin, &query.direction, &query.hitU, &query.hitV,
                              &dist))
            continue;
        // The query's limits are squared distances, so the hit distance is squared before it is
        // compared.
        float squared = dist * dist;
        if (squared < query.minDistanceSq || squared > query.maxDistanceSq)
            continue;
        query.hitDistance = dist;
        query.hitObject = this;
        query.hitFace = face;
        query.hitDistanceSq = squared;
        return true;
    }
    return false;
}
