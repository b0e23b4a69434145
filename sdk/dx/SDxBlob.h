// SDxBlob: a flat picture standing in the scene (a billboard): a texture or
// one frame of a grid cut from it, usually turned towards the camera every
// frame, with a frame animation, a blend mode and an optional line of text
// on its face. The picture is drawn as the engine's own textured quad
// through the scene's view and projection, so that depth and each blob's
// blend mode act as for any scene object.
#pragma once

#include <d3dx9.h>

#include "SDxObject.h"
#include "SDxShape.h"
#include "SString.h"

class SDxTexture;

enum SDxBlend { DXBLEND_NONE = 0, DXBLEND_ALPHA = 1, DXBLEND_ADD = 2 };

class SDxBlob : public SDxObject {
public:
    explicit SDxBlob(SDxLayer* layer);
    ~SDxBlob() override;

    void UpdateTransform(int what) override;
    void Render() override;
    int GetPolygonCount() override { return 0; }
    bool Pick(DxPickQuery& query) override;

    void Reset();
    // frameCount < 0: the whole grid. Refused (false, nothing changed) for
    // a grid with more columns or rows than the texture has pixels.
    bool SetTexture(SDxTexture* texture, int columns, int rows, int frameCount, bool centred);
    // Drops the texture the engine is about to delete.
    void ForgetTexture();
    void SetSize(float width, float height);
    void SetBlend(int mode) { blend = (mode == DXBLEND_ALPHA || mode == DXBLEND_ADD) ? mode : DXBLEND_NONE; }
    void Play();
    void Pause() { playing = 0; }
    void Resume() { playing = 1; }
    void Stop();
    void SetFrame(int index);
    void SetRate(float fps) { rate = fps; }
    void SetLoop(bool on) { loop = on ? 1 : 0; }
    void SetFacing(bool yaw, bool pitch);
    bool SetFont(float height);
    void SetText(const char* value);
    // Makes the font's glyphs of the text ready before the first drawing.
    void PreloadText();
    void SetTextColor(uint32_t value) { textColour = value; }
    void BuildSpriteMatrix();

    float GetWidth() const { return width; }
    float GetHeight() const { return height; }
    int GetBlend() const { return blend; }
    float GetRate() const { return rate; }
    int GetFrame() const { return frame; }
    int GetFrameCount() const { return frameCount; }
    int GetFrameWidth() const { return frameWidth; }
    int GetFrameHeight() const { return frameHeight; }
    bool IsLooping() const { return loop != 0; }
    bool IsPlaying() const { return playing != 0 && frame < frameCount; }
    SDxTexture* GetTexture() const { return texture; }
    // Null when the whole texture is one frame or the index lies beyond the
    // grid.
    const RECT* GetFrameRect(int index) const;
    const D3DXMATRIX& GetSpriteMatrix() const { return spriteMatrix; }
    const D3DXVECTOR3& GetCentre() const { return centre; }
    ID3DXFont* GetFont() const { return font; }

private:
    void FreeFrames();
    void ReleaseFont();
    void StepAnimation();
    bool DrawQuad();

    ID3DXSprite* sprite;
    SDxTexture* texture = nullptr;
    int blend = DXBLEND_ALPHA;
    float width = 0.0f, height = 0.0f;
    D3DXTRI3 pickTriangles[2] = {};
    int columns = 1, rows = 1, frameCount = 1;
    float scaleX = 0.0f, scaleY = 0.0f;
    int frameWidth = 0, frameHeight = 0;
    RECT* frames = nullptr;
    int gridFrames = 0;
    uint8_t loop = 0;
    float rate = 10.0f;
    uint8_t faceYaw = 1, facePitch = 1;
    ID3DXFont* font = nullptr;
    SString text;
    uint32_t textColour = 0xFFFFFFFF;
    uint32_t textFormat = 0x125;
    D3DXMATRIX spriteMatrix;
    D3DXVECTOR3 centre = D3DXVECTOR3(0, 0, 0);
    int frame = 0;
    double frameTime = 0.0;
    uint8_t playing = 0;
};
