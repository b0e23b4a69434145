/*
 * Draws text with a D3DX font in a zone of the board, over an optional shadow. The setters store
 * settings and board fractions, and UpdateLayout turns the fractions into the pixel values that
 * Draw reads. Nothing is laid out or drawn until SetFont succeeds; text and zone set before that
 * are kept and take effect then. When the back buffer changes size, UpdateLayout must run again,
 * but it does not remake the font, whose pixel height is fixed in SetFont.
 */
#include "SDxText.h"

#include <cmath>

#include "FontFunctions.h"
#include "SDx.h"
#include "SDxLayer.h"

SDxText::SDxText(SDxLayer* owner) : engine(owner->GetEngine()), layer(owner)
{
    Reset();
}

SDxText::~SDxText()
{
    Reset();
}

void SDxText::ReleaseFont()
{
    if (font)
        font->Release();
    font = nullptr;
}

void SDxText::Reset()
{
    ReleaseFont();
    visible = 1;
    fontName = "";
    height = 0.0f;
    styles = 0;
    text = "";
    colour = 0xFFFFFFFF;
    shadowColour = 0xFF000000;
    format = 0;
    zoneLeft = zoneTop = 0.0f;
    zoneRight = zoneBottom = 1.0f;
    shadow = 1;
    shadowOffset = 1.0f;
    UpdateLayout();
}

bool SDxText::SetFont(const char* face, float newHeight, int newStyles)
{
    ReleaseFont();
    fontName = face ? face : "";
    // Example: 30 units on a board 600 high are kept as 0.05, which makes points 60 on a back
    // buffer 1200 high.
    height = newHeight < 0.0f ? 0.0f : newHeight / engine->GetBoardHeight();
    styles = newStyles;
    int points = int(height * float(engine->GetBufferHeight()));
    LOGFONTA logFont;
    MakeLogFont(styles, &logFont, fontName.GetBuffer() ? fontName.GetBuffer() : "", points);
    int pixels = logFont.lfHeight < 0 ? -logFont.lfHeight : logFont.lfHeight;
    IDirect3DDevice9* device = engine->GetDevice();
    if (!device || FAILED(D3DXCreateFontA(device, pixels, 0, UINT(logFont.lfWeight), 0, (styles & 2) != 0,
                                          DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                          DEFAULT_PITCH | FF_DONTCARE, logFont.lfFaceName, &font))) {
        font = nullptr;
        Reset();
        return false;
    }
    // SetText assigns to text, so it gets the buffer of a separate string. The call preloads the
    // glyphs into the new font and brings the layout up to date.
    SString copy = text;
    SetText(copy.GetBuffer());
    return true;
}

void SDxText::SetText(const char* value)
{
    text = value ? value : "";
    if (!font)
        return;
    if (text.GetLength() > 0)
        font->PreloadTextA(text.GetBuffer(), text.GetLength());
    UpdateLayout();
}

void SDxText::SetZone(float left, float top, float right, float bottom)
{
    zoneLeft = left / engine->GetBoardWidth();
    zoneTop = top / engine->GetBoardHeight();
    zoneRight = right / engine->GetBoardWidth();
    zoneBottom = bottom / engine->GetBoardHeight();
    UpdateLayout();
}

void SDxText::SetAlign(int value)
{
    format = value;
    UpdateLayout();
}

void SDxText::EnableShadow(bool on)
{
    shadow = on ? 1 : 0;
    UpdateLayout();
}

float SDxText::GetFontHeight() const
{
    return height * engine->GetBoardHeight();
}

void SDxText::UpdateLayout()
{
    if (!font)
        return;
    float w = float(engine->GetBufferWidth()), h = float(engine->GetBufferHeight());
    pixelLeft = int(zoneLeft * w);
    pixelTop = int(zoneTop * h);
    pixelRight = int(zoneRight * w);
    pixelBottom = int(zoneBottom * h);
    // Rounded up, so a positive offset gives at least one pixel: at offset 1, a width of 800 gives
    // 1 and 1024 gives 2.
    if (shadow)
        shadowPixels = int(std::ceil(double(w) * shadowOffset / 1000.0));
}

bool SDxText::Draw()
{
    if (!font || !visible)
        return false;
    if (blinkPeriod != 0 && blinkOffTime != 0) {
        // Each period begins with its hidden part: with period 100 and off time 30, 3.2 s gives
        // 320 % 100 = 20 and hides the text, 2.5 s gives 50 and shows it.
        long long hundredths = (long long)(engine->GetTime() * 100.0);
        if (hundredths % blinkPeriod < blinkOffTime)
            return false;
    }
    RECT zone = {pixelLeft, pixelTop, pixelRight, pixelBottom};
    const char* value = text.GetBuffer() ? text.GetBuffer() : "";
    if (shadow) {
        font->DrawTextA(nullptr, value, -1, &zone, DWORD(format), shadowColour);
        // The shadow stays in the zone itself; the text moves up and left from it and is drawn
        // second, so that it covers the shadow.
        OffsetRect(&zone, -shadowPixels, -shadowPixels);
    }
    font->DrawTextA(nullptr, value, -1, &zone, DWORD(format), colour);
    return true;
}
