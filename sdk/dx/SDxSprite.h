// SDxSprite: a 2D picture drawn over the scene through the engine's shared
// D3DX sprite interface: one texture cut into a grid of frames, placed,
// sized, turned and faded in board units, with a frame animation. Positions
// and sizes are kept as fractions of the board and become pixels of the back
// buffer when the transform is built.
#pragma once

#include <d3d9.h>
#include <d3dx9.h>

#include <cstdint>

class SDx;
class SDxLayer;
class SDxTexture;

class SDxSprite {
public:
    explicit SDxSprite(SDxLayer* layer);
    virtual ~SDxSprite();
    SDxSprite(const SDxSprite&) = delete;
    SDxSprite& operator=(const SDxSprite&) = delete;

    void Reset();
    // Refused for the current texture, an empty grid, a grid with more
    // columns or rows than the texture has pixels, or a texture without its
    // Direct3D texture. frameCount < 0: the whole grid.
    bool SetTexture(SDxTexture* texture, int columns, int rows, int frameCount, int inset, SDxTexture* second);
    // Board units; exactly -1 lets the dimension follow the image ratio.
    void SetSize(float width, float height);
    void SetPosition(float x, float y);
    void SetHotSpot(float xPercent, float yPercent);
    void SetAngle(float radians);
    void SetAlpha(int a);
    bool Fade(int from, int to, int loops, float duration, bool hideAtEnd, float delay);
    void SetFrame(int index);
    void Play();
    void SetFps(float value) { fps = value; }
    void SetLoop(bool on) { loop = on ? 1 : 0; }
    void SetAdditive(bool on) { additive = on ? 1 : 0; }
    void Show(bool visible) { hidden = visible ? 0 : 1; }
    void UpdateTransform();

    // The frame pass: advances the animation and the fade and draws into
    // an open sprite batch; false when nothing was drawn.
    bool Draw();
    void StepFade();

    float GetX() const;
    float GetY() const;
    float GetWidth() const;
    float GetHeight() const;
    float GetHotSpotX() const { return hotSpot.x * 100.0f; }
    float GetHotSpotY() const { return hotSpot.y * 100.0f; }
    float GetAngle() const { return angle; }
    int GetAlpha() const { return alpha; }
    D3DCOLOR GetColor() const { return colour; }
    bool IsVisible() const { return hidden == 0; }
    bool IsAdditive() const { return additive != 0; }
    bool IsFading() const { return fading != 0; }
    bool IsPlaying() const { return playing != 0 && frame < frameCount; }
    bool IsLooping() const { return loop != 0; }
    float GetFps() const { return fps; }
    int GetFrame() const { return frame; }
    int GetFrameCount() const { return frameCount; }
    int GetFrameWidth() const { return frameWidth; }
    int GetFrameHeight() const { return frameHeight; }
    // Null when the whole texture is one frame or the index lies beyond the
    // grid.
    const RECT* GetFrameRect(int index) const;
    SDxTexture* GetTexture() const { return texture; }
    SDxTexture* GetSecondTexture() const { return secondTexture; }
    const D3DXMATRIX& GetTransform() const { return transform; }
    SDxLayer* GetLayer() const { return layer; }
    intptr_t GetLinkWord() const { return linkWord; }
    void SetLinkWord(intptr_t value) { linkWord = value; }

private:
    void FreeFrames();
    void StepAnimation();

    intptr_t linkWord = 0;
    SDx* engine;
    SDxLayer* layer;
    IDirect3DDevice9* device;
    ID3DXSprite* spriteInterface;
    SDxTexture* texture = nullptr;
    SDxTexture* secondTexture = nullptr;
    int columns = 1, rows = 1;
    int frameCount = 1;
    int frameWidth = 0, frameHeight = 0;
    // One per frame of the grid (at most columns x rows); null for one frame.
    RECT* frames = nullptr;
    int gridFrames = 0;
    uint8_t hidden = 0;
    float angle = 0.0f;
    D3DXVECTOR2 position = D3DXVECTOR2(0.5f, 0.5f);
    D3DXVECTOR2 hotSpot = D3DXVECTOR2(0.5f, 0.5f);
    D3DXVECTOR2 size = D3DXVECTOR2(1.0f, 1.0f);
    uint8_t additive = 0;
    int alpha = 255;
    D3DCOLOR colour = 0xFFFFFFFF;
    D3DXMATRIX transform;
    uint8_t fading = 0;
    double fadeStart = 0.0;
    float fadeDelay = 0.0f;
    float fadeDuration = 0.0f;
    uint8_t hideAtEnd = 0;
    int fadeFrom = 0, fadeTo = 0;
    int fadeLoops = 0, fadeLoopsDone = 0;
    float fps = 10.0f;
    uint8_t loop = 0;
    int frame = 0;
    double framePosition = 0.0;
    uint8_t playing = 0;
};
