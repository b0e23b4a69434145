// SImage drawing with the draw modes, the key colour and the background fill.
#include "SImage.h"

using namespace Gdiplus;

namespace {

// The top byte of rgb is dropped: IMAGE_COLOR_NONE would come out as opaque black, so callers test
// for it first.
Color OpaqueOf(uint32_t rgb)
{
    return Color(255, GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
}

Rect Intersection(const Rect& a, const Rect& b)
{
    int left = a.X > b.X ? a.X : b.X;
    int top = a.Y > b.Y ? a.Y : b.Y;
    int right = a.GetRight() < b.GetRight() ? a.GetRight() : b.GetRight();
    int bottom = a.GetBottom() < b.GetBottom() ? a.GetBottom() : b.GetBottom();
    // Rectangles that do not meet give a size of 0, not a negative one: spans 0..10 and 20..30
    // yield left 20 and right 10, and right is raised to 20.
    if (right < left)
        right = left;
    if (bottom < top)
        bottom = top;
    return Rect(left, top, right - left, bottom - top);
}

void SetKey(ImageAttributes* attributes, uint32_t key)
{
    // Lower and upper bound are the same colour, so only exact matches are left out.
    if (key != IMAGE_COLOR_NONE)
        attributes->SetColorKey(OpaqueOf(key), OpaqueOf(key));
}

}  // namespace

void SImage::DrawAt(Graphics* graphics, int x, int y, int width, int height, const Rect* source)
{
    if (!bitmap)
        return;
    Rect dest(x, y, width == -1 ? GetWidth() : width, height == -1 ? GetHeight() : height);
    Draw(source, &dest, nullptr, graphics);
}

// Draws the picture first and fills the background around it afterwards. Tile and stretch cover
// the whole destination and return before that fill, so the background colour plays no part in
// them.
void SImage::Draw(const Rect* source, const Rect* dest, Image* image, Graphics* graphics)
{
    if (!image)
        image = bitmap;
    // DrawNatural indexes its tables with the draw mode, so a value outside the enum has to stop
    // here.
    if (!image || !graphics || drawMode > DRAW_FITZOOM || drawMode < 0)
        return;
    int width = int(image->GetWidth()), height = int(image->GetHeight());
    Rect src = source ? *source : Rect(0, 0, width, height);
    Rect dst = dest ? *dest : Rect(0, 0, width, height);
    if (drawMode == DRAW_TILE) {
        DrawTiled(src, dst, image, graphics);
        return;
    }
    ImageAttributes attributes;
    SetKey(&attributes, transparentColor);
    // Scaled drawings sample past the picture's edges: mirroring there keeps
    // the edges from fading into transparency.
    attributes.SetWrapMode(WrapModeTileFlipXY);
    Rect drawn = dst;
    if (drawMode == DRAW_STRETCH) {
        graphics->DrawImage(image, dst, src.X, src.Y, src.Width, src.Height, UnitPixel, &attributes);
        return;
    }
    if (drawMode == DRAW_FIT || drawMode == DRAW_FITZOOM) {
        drawn = FitRect(src, dst);
        graphics->DrawImage(image, drawn, src.X, src.Y, src.Width, src.Height, UnitPixel,
                            &attributes);
    } else {
        DrawNatural(src, dst, image, graphics, &attributes, &drawn);
    }
    FillBackground(dst, drawn, graphics);
}

// Modes 0..8: the picture at natural size, placed in the destination and cut to it.
void SImage::DrawNatural(const Rect& src, const Rect& dst, Image* image, Graphics* graphics,
                         ImageAttributes* attributes, Rect* drawn)
{
    // Both tables are indexed by the draw mode: DRAW_MIDDLERIGHT (4) reads column 2 and row 1.
    static const int kColumn[9] = {0, 1, 2, 0, 2, 0, 1, 2, 1};  // 0 left, 1 centre, 2 right
    static const int kRow[9] = {0, 0, 0, 1, 1, 2, 2, 2, 1};     // 0 top, 1 middle, 2 bottom
    int w = src.Width, h = src.Height;
    int left = dst.X, top = dst.Y, right = dst.GetRight(), bottom = dst.GetBottom();
    int column = kColumn[drawMode], row = kRow[drawMode];
    // A picture larger than the destination starts outside it: width 140 centred in 0..100 gives x
    // = 50 - 70 = -20.
    int x = column == 0 ? left : (column == 1 ? (left + right) / 2 - w / 2 : right - w);
    int y = row == 0 ? top : (row == 1 ? (top + bottom) / 2 - h / 2 : bottom - h);
    *drawn = Intersection(Rect(x, y, w, h), dst);
    if (drawn->Width <= 0 || drawn->Height <= 0)
        return;
    // The source starts as far in as the placement was cut off: with x = -20 and drawn->X = 0,
    // drawing begins 20 columns into src.
    graphics->DrawImage(image, *drawn, src.X + drawn->X - x, src.Y + drawn->Y - y, drawn->Width,
                        drawn->Height, UnitPixel, attributes);
}

// The image must be a Bitmap, because it is cast to one unchecked.
void DrawImageTiled(Graphics* graphics, Image* image, const Rect& src, const Rect& dst, uint32_t key)
{
    if (src.Width <= 0 || src.Height <= 0 || dst.Width <= 0 || dst.Height <= 0)
        return;
    // The tile wrap mode repeats the whole image, so the tile is cut out first.
    Bitmap* whole = static_cast<Bitmap*>(image);
    Bitmap* copy = CloneBitmapArea(whole, src.X, src.Y, src.Width, src.Height, whole->GetPixelFormat());
    if (!copy)
        return;
    ImageAttributes attributes;
    attributes.SetWrapMode(WrapModeTile);
    SetKey(&attributes, key);
    // The source area is as large as the destination and runs past the tile, where the wrap mode
    // repeats it: a 16 pixel tile over 40 pixels appears two and a half times.
    graphics->DrawImage(copy, dst, 0, 0, dst.Width, dst.Height, UnitPixel, &attributes);
    delete copy;
}

void DrawImageUnscaled(Graphics* graphics, Image* image, const Rect& src, int x, int y, uint32_t key)
{
    if (src.Width <= 0 || src.Height <= 0)
        return;
    ImageAttributes attributes;
    SetKey(&attributes, key);
    graphics->DrawImage(image, Rect(x, y, src.Width, src.Height), src.X, src.Y, src.Width, src.Height,
                        UnitPixel, &attributes);
}

void SImage::DrawTiled(const Rect& src, const Rect& dst, Image* image, Graphics* graphics)
{
    DrawImageTiled(graphics, image, src, dst, transparentColor);
}

// Finds the largest centred rectangle of the picture's proportions. DRAW_FIT first cuts dst down
// to the natural height or width so that nothing is enlarged: 100 x 50 in 200 x 400 stays 100 x 50
// at (50, 175), while DRAW_FITZOOM gives 200 x 100 at (0, 150).
Rect SImage::FitRect(const Rect& src, const Rect& dst) const
{
    int w = src.Width, h = src.Height;
    double ratio = h > 0 ? double(w) / double(h) : 1.0;
    Rect d = dst;
    if (drawMode == DRAW_FIT) {
        if (ratio < 1 && h < d.Height) {
            d.Y = dst.Y + dst.Height / 2 - h / 2;
            d.Height = h;
        } else if (ratio >= 1 && w < d.Width) {
            d.X = dst.X + dst.Width / 2 - w / 2;
            d.Width = w;
        }
    }
    // f is the height the full width calls for; when dst is lower than that, the width follows
    // from the height instead.
    int f = int(d.Width / ratio);
    if (d.Height < f) {
        int g = int(ratio * d.Height);
        return Rect(d.X + d.Width / 2 - g / 2, d.Y, g, d.Height);
    }
    return Rect(d.X, d.Y + d.Height / 2 - f / 2, d.Width, f);
}

void SImage::FillBackground(const Rect& dst, const Rect& drawn, Graphics* graphics)
{
    if (backColor == IMAGE_COLOR_NONE || backColor == IMAGE_COLOR_TRANSPARENT)
        return;
    Region saved;
    graphics->GetClip(&saved);
    // Keeps the fill off the picture just drawn. An empty rectangle excludes nothing, so dst is
    // then filled whole.
    graphics->ExcludeClip(drawn);
    SolidBrush brush(OpaqueOf(backColor));
    graphics->FillRectangle(&brush, dst);
    graphics->SetClip(&saved);
}
