// PictureCanvas: the picture generator's drawing surface, straight ARGB
// pixels (alpha in the top byte, not premultiplied) with the few operations
// the IDE's pictures are made of: reading a picture of the icon set, scaling
// it, laying one picture over another, and drawing shapes the way the set
// draws them (a gradient body, a darker outline, a light inner edge).
//
// Shapes are tested at 4 x 4 points per pixel, so edges come out smooth and
// every run of the generator gives the same pixels.
#pragma once

#include <stdint.h>

#include <functional>
#include <vector>

// The set's palette: three shades (light, middle, dark) per hue and six
// greys from near white to near black.
namespace Tango {
const uint32_t kButter[3] = {0xFFFCE94Fu, 0xFFEDD400u, 0xFFC4A000u};
const uint32_t kOrange[3] = {0xFFFCAF3Eu, 0xFFF57900u, 0xFFCE5C00u};
const uint32_t kChocolate[3] = {0xFFE9B96Eu, 0xFFC17D11u, 0xFF8F5902u};
const uint32_t kChameleon[3] = {0xFF8AE234u, 0xFF73D216u, 0xFF4E9A06u};
const uint32_t kSky[3] = {0xFF729FCFu, 0xFF3465A4u, 0xFF204A87u};
const uint32_t kPlum[3] = {0xFFAD7FA8u, 0xFF75507Bu, 0xFF5C3566u};
const uint32_t kScarlet[3] = {0xFFEF2929u, 0xFFCC0000u, 0xFFA40000u};
const uint32_t kAluminium[6] = {0xFFEEEEECu, 0xFFD3D7CFu, 0xFFBABDB6u, 0xFF888A85u, 0xFF555753u, 0xFF2E3436u};
const uint32_t kWhite = 0xFFFFFFFFu;
}  // namespace Tango

// A shape: true for the points (in pixel units, 0,0 the top-left corner of
// the top-left pixel) that lie inside it.
using Shape = std::function<bool(double x, double y)>;

Shape RoundRect(double left, double top, double right, double bottom, double radius);
Shape Disc(double cx, double cy, double radius);
Shape Ring(double cx, double cy, double outer, double inner);
// A closed polygon of n points given as x0, y0, x1, y1, ...
Shape Polygon(std::vector<double> points);
// A stroke of the given width along the segment.
Shape Segment(double x0, double y0, double x1, double y1, double width);
Shape Union(Shape a, Shape b);
Shape Minus(Shape a, Shape b);
Shape Shifted(Shape shape, double dx, double dy);

struct Paint {
    uint32_t top;      // body colour at the shape's top row
    uint32_t bottom;   // body colour at its bottom row
    uint32_t outline;  // 0: no outline
    double width;      // outline width in pixels
    bool highlight;    // a light ring just inside the outline
};

Paint Body(const uint32_t shades[3]);
Paint Flat(uint32_t color);

class PictureCanvas {
public:
    PictureCanvas() : m_width(0), m_height(0) {}
    PictureCanvas(int width, int height);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    const std::vector<uint32_t>& Pixels() const { return m_pixels; }
    uint32_t At(int x, int y) const { return m_pixels[size_t(y) * m_width + x]; }
    void Set(int x, int y, uint32_t color) { m_pixels[size_t(y) * m_width + x] = color; }
    bool IsEmpty() const { return m_width == 0; }

    // Reads a PNG file; false when it cannot be read.
    bool Load(const char* path);
    // This picture scaled to the size: area-averaged down, bilinear up,
    // in premultiplied colour so that clear pixels do not darken edges.
    PictureCanvas Scaled(int width, int height) const;
    // Lays the picture over this one with its top-left corner at (x, y).
    void Over(const PictureCanvas& picture, int x, int y);
    // Lays a colour over the pixel with the given coverage (0 to 1).
    void Blend(int x, int y, uint32_t color, double coverage);
    // Draws the shape with the paint; the gradient runs over the rows
    // between top and bottom (the whole picture when both are 0).
    void Draw(const Shape& shape, const Paint& paint, double top = 0, double bottom = 0);
    // Draws text in the generator's small type, each type pixel a square
    // of the given size, with its top-left corner at (x, y).
    void Text(const char* text, double x, double y, double size, uint32_t color);
    static double TextWidth(const char* text, double size);
    // Greys the colours and takes nearly half the opacity away.
    void Fade();
    // Rounds off each tile's corners (tiles of the given width side by
    // side): the corner pixel clear, its two neighbours half as opaque, so
    // that pictures of the set that fill their square still sit apart.
    void RoundCorners(int tileWidth);
    // Multiplies every opacity by the factor.
    void Dim(double factor);
    // The picture as a strip of the given tiles, side by side.
    static PictureCanvas Strip(const std::vector<PictureCanvas>& tiles);

private:
    int m_width;
    int m_height;
    std::vector<uint32_t> m_pixels;
};

uint32_t Mix(uint32_t a, uint32_t b, double t);
