// SDxText: a line or block of text drawn over the scene with a D3DX font
// inside a zone of the board, optionally with a drop shadow. The zone and
// the font height are kept as fractions of the board and become back-buffer
// pixels in UpdateLayout.
#pragma once

#include <d3d9.h>
#include <d3dx9.h>

#include <cstdint>

#include "SString.h"

class SDx;
class SDxLayer;

class SDxText {
public:
    // DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP: the layer's
    // default for new texts.
    static const int kCentredLine = 0x125;

    explicit SDxText(SDxLayer* layer);
    virtual ~SDxText();
    SDxText(const SDxText&) = delete;
    SDxText& operator=(const SDxText&) = delete;

    void Reset();
    // height in board units; a negative height is 0. On failure every field
    // is back at its default.
    bool SetFont(const char* face, float height, int styles);
    void SetText(const char* value);
    void SetZone(float left, float top, float right, float bottom);
    void SetAlign(int value);
    void EnableShadow(bool on);
    void SetColor(D3DCOLOR value) { colour = value; }
    void SetShadowColor(D3DCOLOR value) { shadowColour = value; }
    void Show(bool on) { visible = on ? 1 : 0; }
    void UpdateLayout();
    // The frame pass; false when nothing was drawn.
    bool Draw();

    SString GetText() const { return text; }
    SString GetFontName() const { return fontName; }
    float GetFontHeight() const;
    int GetStyles() const { return styles; }
    int GetAlign() const { return format; }
    bool HasShadow() const { return shadow != 0; }
    bool IsVisible() const { return visible != 0; }
    D3DCOLOR GetColor() const { return colour; }
    D3DCOLOR GetShadowColor() const { return shadowColour; }
    ID3DXFont* GetFont() const { return font; }
    void GetPixelZone(RECT* out) const { SetRect(out, pixelLeft, pixelTop, pixelRight, pixelBottom); }
    int GetShadowPixels() const { return shadowPixels; }
    SDxLayer* GetLayer() const { return layer; }
    intptr_t GetLinkWord() const { return linkWord; }
    void SetLinkWord(intptr_t value) { linkWord = value; }

private:
    void ReleaseFont();

    intptr_t linkWord = 0;
    SDx* engine;
    SDxLayer* layer;
    ID3DXFont* font = nullptr;
    uint8_t visible = 1;
    SString fontName;
    float height = 0.0f;
    int styles = 0;
    SString text;
    D3DCOLOR colour = 0xFFFFFFFF;
    D3DCOLOR shadowColour = 0xFF000000;
    int format = 0;
    float zoneLeft = 0.0f, zoneTop = 0.0f, zoneRight = 1.0f, zoneBottom = 1.0f;
    int pixelLeft = 0, pixelTop = 0, pixelRight = 0, pixelBottom = 0;
    uint8_t shadow = 1;
    float shadowOffset = 1.0f;
    int shadowPixels = 0;
    // Hundredths of a second; no operation sets them yet, so texts never
    // blink.
    int blinkPeriod = 0, blinkOffTime = 0;
};
