// SCanvas: plain GDI drawing on a device context for views that lay out
// text in fixed character cells (the visual code view): solid and hatched
// fills, one-pixel frames, single pixels and single-line text in one font.
// SCanvasFont owns the font and knows its cell size; SCanvasBitmap is an
// off-screen 32-bit picture with its own device context, for copies as
// pictures and for reading back what was drawn.
#pragma once

#include <windows.h>

#include <cstdint>

#include "SString.h"

class SCanvasFont {
public:
    SCanvasFont();
    ~SCanvasFont();
    SCanvasFont(const SCanvasFont&) = delete;
    SCanvasFont& operator=(const SCanvasFont&) = delete;

    // A face at a point size on the screen; the cell is measured at once
    // from the font's metrics (average character width, height).
    bool Create(const char* faceName, double points);
    HFONT GetHandle() const { return m_font; }
    int GetCellWidth() const { return m_cellWidth; }
    int GetLineHeight() const { return m_lineHeight; }

private:
    HFONT m_font;
    int m_cellWidth;
    int m_lineHeight;
};

class SCanvas {
public:
    // The context stays the caller's; the canvas restores what it selected.
    explicit SCanvas(HDC dc);
    ~SCanvas();
    SCanvas(const SCanvas&) = delete;
    SCanvas& operator=(const SCanvas&) = delete;

    HDC GetDC() const { return m_dc; }
    void SetFont(const SCanvasFont* font);

    // Colours are RGB values (red in the low byte). Empty rectangles draw
    // nothing.
    void Fill(const RECT& rect, COLORREF colour);
    // Back-diagonal hatch lines over a solid background.
    void FillHatch(const RECT& rect, COLORREF lines, COLORREF back);
    // The outline of rect: its top and bottom rows, its left and right
    // columns.
    void Frame(const RECT& rect, COLORREF colour);
    void SetPixel(int x, int y, COLORREF colour);
    // One line of text in rect, transparent background, no prefix
    // characters; align 0 left, 2 right.
    void Text(const char* text, int length, const RECT& rect, COLORREF colour, int align = 0);

private:
    HDC m_dc;
    HGDIOBJ m_oldFont;
    int m_oldMode;
};

class SCanvasBitmap {
public:
    SCanvasBitmap();
    ~SCanvasBitmap();
    SCanvasBitmap(const SCanvasBitmap&) = delete;
    SCanvasBitmap& operator=(const SCanvasBitmap&) = delete;

    // A width x height picture filled with colour; false (nothing made)
    // for a size that is not positive or a failed allocation.
    bool Create(int width, int height, COLORREF colour);
    HDC GetDC() const { return m_dc; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    // The RGB pixel at x, y; CLR_INVALID outside the picture.
    COLORREF GetPixel(int x, int y) const;
    // The picture as a PNG file.
    bool SavePng(const char* path) const;
    // Paints a window (its client area included) into a new picture of its
    // size.
    bool CaptureWindow(HWND window);

private:
    void Free();

    HDC m_dc;
    HBITMAP m_bitmap;
    HGDIOBJ m_oldBitmap;
    uint32_t* m_bits;
    int m_width;
    int m_height;
};
