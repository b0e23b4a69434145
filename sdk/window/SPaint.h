// SPaint: a drawing surface on a device context or on an SImage's bitmap,
// with a pen, a fill colour, a font and a text layout that stay between
// calls and across attachments. Shapes, text and pictures go through GDI+;
// edges, and pixels of a device context, through GDI.
#pragma once

#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

class SImage;

class SPaint {
public:
    SPaint();
    virtual ~SPaint();
    SPaint(const SPaint&) = delete;
    SPaint& operator=(const SPaint&) = delete;

    // Pen, colours, font and layout back to their first values; detached.
    void Reset();

    bool AttachDC(HDC dc);
    bool AttachImage(SImage* image);
    void Detach();
    bool IsAttached() const { return m_graphics != nullptr; }
    SImage* GetImage() const { return m_image; }

    void SetPenColor(Gdiplus::ARGB color);
    Gdiplus::ARGB GetPenColor() const { return m_penColor; }
    void SetPenSize(int size);
    int GetPenSize() const { return m_penSize; }
    void SetWrite(int align, bool wrap);
    int GetWriteAlign() const { return m_align; }
    bool GetWriteWrapping() const { return m_wrap; }
    // The font of a GDI font handle; null returns to the default font.
    void SetFont(HFONT font);

    // Rectangles are x, y, width, height; back null draws no filling.
    void Line(int x, int y, int x2, int y2);
    void Rectangle(const Gdiplus::Rect& rect, const Gdiplus::ARGB* back);
    void Ellipse(const Gdiplus::Rect& rect, const Gdiplus::ARGB* back);
    void Erase(const Gdiplus::Rect& rect, Gdiplus::ARGB color);
    void Edge(const RECT& rect, UINT edge, UINT border);
    void SetPixel(int x, int y, Gdiplus::ARGB color, COLORREF gdiColor);
    // On a device context the pixel as a COLORREF in gdiColor (true); on an
    // image the ARGB pixel in color, false outside the picture.
    bool GetPixel(int x, int y, Gdiplus::ARGB* color, COLORREF* gdiColor, bool* fromDc) const;
    // Draws text in layout; measured (when given) receives its box.
    void Write(const char* text, const Gdiplus::Rect& layout, Gdiplus::Rect* measured);
    void DrawPicture(SImage* picture, int x, int y, int width, int height, const Gdiplus::Rect* source);

private:
    void FreeGraphics();
    const Gdiplus::Font* TextFont() const;

    Gdiplus::Graphics* m_graphics;
    HDC m_dc;
    SImage* m_image;
    int m_penSize;
    Gdiplus::ARGB m_penColor;
    Gdiplus::Pen* m_pen;
    Gdiplus::ARGB m_fillColor;
    Gdiplus::SolidBrush* m_fill;
    Gdiplus::Font* m_defaultFont;
    Gdiplus::SolidBrush* m_textBrush;
    Gdiplus::Font* m_selectedFont;
    int m_align;
    bool m_wrap;
};
