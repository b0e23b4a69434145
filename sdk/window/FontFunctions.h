// Fonts from the SDK's compact description (style flags, face name, point
// size), text measuring, GDI+ text drawing with an optional shadow, string
// format alignment and two-colour gradients.
//
// Style flags: bit 0 bold, 1 italic, 2 underline, 3 strike-out. Alignment
// flags: bits 0-3 horizontal (1 centre, 2 far, else near), bits 4-7 vertical
// (0x10 centre, 0x20 far, else near).
#pragma once

#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

enum SFontStyle {
    FONT_BOLD = 1,
    FONT_ITALIC = 2,
    FONT_UNDERLINE = 4,
    FONT_STRIKEOUT = 8,
};

void MakeLogFont(int style, LOGFONTA* font, const char* faceName, double points);
int GetLogFontStyle(const LOGFONTA& font);
bool IsStyleBold(int style);
bool IsStyleItalic(int style);
bool IsStyleUnderline(int style);
bool IsStyleStrikeOut(int style);

// Point size and pixel height on a device (null: the screen); heights are
// negative character heights, halves rounded toward positive infinity.
int PointsToHeight(HDC dc, double points);
double HeightToPoints(HDC dc, int height);
// The rounding of PointsToHeight for a given vertical resolution.
int PointsToHeightAt(int pixelsPerInch, double points);

// The caller deletes the returned fonts with DeleteObject.
HFONT CreateHeightFont(int style, const char* faceName, int height);
HFONT CreatePointFont(int style, int* height, HDC dc, const char* faceName, double points);
SIZE GetFontCharSize(HFONT font);
SIZE MeasureText(HFONT font, const char* text, int count = -1);

void DrawTextPlus(Gdiplus::Rect* measured, const Gdiplus::Rect& layout, Gdiplus::Graphics* graphics,
                  const char* text, const Gdiplus::Font* font,
                  const Gdiplus::StringFormat* format = nullptr, const Gdiplus::Brush* brush = nullptr,
                  const Gdiplus::Brush* shadow = nullptr);
void SetStringFormatAlign(int align, Gdiplus::StringFormat* format, bool wrap);

// An 8-bit channel as a 16-bit gradient vertex channel.
COLOR16 GradientChannel(BYTE channel);
bool GradientFillRect(COLORREF start, const RECT& rect, HDC dc, COLORREF end, bool vertical);
bool GradientFillGraphics(const Gdiplus::Color& start, const Gdiplus::Color& end,
                          const Gdiplus::Rect& layout, Gdiplus::Graphics* graphics);
