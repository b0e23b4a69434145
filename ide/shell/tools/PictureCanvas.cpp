/*
 * Pictures are built here as straight ARGB pixels, read from image files or drawn from shapes,
 * where a shape is just a function telling whether a point lies inside. Draw turns a shape into
 * pixels by testing sample points, and sends the resulting coverage with a colour through Blend;
 * Over and Text end in Blend too, so they share its compositing and its clipping at the borders.
 * Scaled and Strip return new canvases, while Fade, RoundCorners and Dim rewrite the opacity in
 * place and add up when called again.
 */
#include "PictureCanvas.h"

#include <math.h>
#include <string.h>

#include "SFilePath.h"
#include "SImage.h"

namespace {

// Sample points per pixel side, so coverage moves in steps of 1/16. Raising it smooths edges at a
// quadratic cost.
const int kSamples = 4;

int Channel(uint32_t color, int shift) { return int((color >> shift) & 0xFF); }

// Rounds each channel and clamps it to 0 to 255, so callers may pass fractions or slightly
// overshooting values without one channel spilling into the next. Alpha comes first.
uint32_t Pack(double a, double r, double g, double b)
{
    auto clamp = [](double v) { return uint32_t(v < 0 ? 0 : (v > 255 ? 255 : lround(v))); };
    return (clamp(a) << 24) | (clamp(r) << 16) | (clamp(g) << 8) | clamp(b);
}

// The samples sit at the middle of each sub-cell, at 0.125, 0.375, 0.625 and 0.875. A shape whose
// left edge is at 0.5 holds the last two columns of pixel 0, so 8 of 16 samples and a coverage of
// 0.5.
double Coverage(const Shape& shape, int x, int y)
{
    int inside = 0;
    for (int sy = 0; sy < kSamples; sy++) {
        for (int sx = 0; sx < kSamples; sx++) {
            if (shape(x + (sx + 0.5) / kSamples, y + (sy + 0.5) / kSamples))
                inside++;
        }
    }
    return double(inside) / (kSamples * kSamples);
}

// The shape shrunk by the width: a point stays when the points around it
// at that distance are inside too.
Shape Inset(const Shape& shape, double width)
{
    return [shape, width](double x, double y) {
        // The diagonal points use width divided by the square root of 2, so all eight lie on one
        // circle around the point. Each test may call the shape nine times, and an inset of an
        // inset up to 81 times.
        const double d = width * 0.7071;
        return shape(x, y) && shape(x - width, y) && shape(x + width, y) && shape(x, y - width) &&
               shape(x, y + width) && shape(x - d, y - d) && shape(x + d, y - d) && shape(x - d, y + d) &&
               shape(x + d, y + d);
    };
}

// The generator's type: each glyph rows of '#' (ink) and '.' (none), all
// seven rows high, as wide as its rows.
struct Glyph {
    // Rows of a glyph must be equally long: the width is taken from the first row alone, and Text
    // indexes the other rows up to it.
    char letter;
    const char* rows[7];
};

// Lookup is case-sensitive, and a character without an entry is skipped without taking up room.
// The blank needs its two empty columns to advance the text.
const Glyph kGlyphs[] = {
    {'0', {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."}},
    {'1', {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'2', {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"}},
    {'8', {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."}},
    {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'B', {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."}},
    {'C', {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."}},
    {'D', {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."}},
    {'F', {"#####", "#....", "#....", "####.", "#....", "#....", "#...."}},
    {'I', {"###", ".#.", ".#.", ".#.", ".#.", ".#.", "###"}},
    {'M', {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"}},
    {'N', {"#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#", "#...#"}},
    {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    {'a', {"....", "....", ".##.", "...#", ".###", "#..#", ".###"}},
    {'b', {"#...", "#...", "###.", "#..#", "#..#", "#..#", "###."}},
    {'c', {"....", "....", ".###", "#...", "#...", "#...", ".###"}},
    {'e', {"....", "....", ".##.", "#..#", "####", "#...", ".###"}},
    {'f', {"..##", ".#..", "####", ".#..", ".#..", ".#..", ".#.."}},
    {'h', {"#...", "#...", "###.", "#..#", "#..#", "#..#", "#..#"}},
    {'i', {".#", "..", "##", ".#", ".#", ".#", ".#"}},
    {'k', {"#...", "#...", "#..#", "#.#.", "##..", "#.#.", "#..#"}},
    {'l', {"#", "#", "#", "#", "#", "#", "#"}},
    {'n', {"....", "....", "###.", "#..#", "#..#", "#..#", "#..#"}},
    {'o', {"....", "....", ".##.", "#..#", "#..#", "#..#", ".##."}},
    {'r', {"...", "...", "#.#", "##.", "#..", "#..", "#.."}},
    {'s', {"....", "....", ".###", "#...", ".##.", "...#", "###."}},
    {'t', {".#.", ".#.", "###", ".#.", ".#.", ".#.", "..#"}},
    {'u', {"....", "....", "#..#", "#..#", "#..#", "#..#", ".###"}},
    {'v', {".....", ".....", "#...#", "#...#", ".#.#.", ".#.#.", "..#.."}},
    {'/', {"....#", "...#.", "...#.", "..#..", ".#...", ".#...", "#...."}},
    {'|', {"#", "#", "#", "#", "#", "#", "#"}},
    {'&', {".#..", "#.#.", ".#..", "#.#.", "#..#", "#.#.", ".#.#"}},
    {' ', {"..", "..", "..", "..", "..", "..", ".."}},
};

const Glyph* FindGlyph(char letter)
{
    for (const Glyph& glyph : kGlyphs) {
        if (glyph.letter == letter)
            return &glyph;
    }
    return nullptr;
}

}  // namespace

// Blends all four channels, alpha included: t = 0 gives a, t = 1 gives b. Opaque black and white
// at 0.5 give 127.5 per colour channel, rounded to 0xFF808080.
uint32_t Mix(uint32_t a, uint32_t b, double t)
{
    return Pack(Channel(a, 24) + (Channel(b, 24) - Channel(a, 24)) * t,
                Channel(a, 16) + (Channel(b, 16) - Channel(a, 16)) * t,
                Channel(a, 8) + (Channel(b, 8) - Channel(a, 8)) * t, Channel(a, 0) + (Channel(b, 0) - Channel(a, 0)) * t);
}

Shape RoundRect(double left, double top, double right, double bottom, double radius)
{
    return [=](double x, double y) {
        if (x < left || x > right || y < top || y > bottom)
            return false;
        // Finds the nearest point of the rectangle shrunk by the radius; only near a corner do
        // both coordinates differ from it. For a 10 by 10 square with radius 3, point (1, 1) is
        // measured from (3, 3): 8 is within 9, so inside, while (0.5, 0.5) gives 12.5 and is
        // outside.
        double cx = x < left + radius ? left + radius : (x > right - radius ? right - radius : x);
        double cy = y < top + radius ? top + radius : (y > bottom - radius ? bottom - radius : y);
        return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius;
    };
}

Shape Disc(double cx, double cy, double radius)
{
    return [=](double x, double y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius; };
}

Shape Ring(double cx, double cy, double outer, double inner)
{
    return Minus(Disc(cx, cy, outer), Disc(cx, cy, inner));
}

Shape Polygon(std::vector<double> points)
{
    return [points](double x, double y) {
        bool inside = false;
        size_t n = points.size() / 2;
        // Starting j at the last point closes the polygon. With no points the loop does not run
        // and nothing is inside.
        for (size_t i = 0, j = n - 1; i < n; j = i++) {
            double xi = points[2 * i], yi = points[2 * i + 1], xj = points[2 * j], yj = points[2 * j + 1];
            // Counts the edges crossed by a ray going right; an odd number means inside. The first
            // test passes only edges whose ends lie on different sides of y, which also keeps yj -
            // yi from being zero in the division.
            if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi)
                inside = !inside;
        }
        return inside;
    };
}

Shape Segment(double x0, double y0, double x1, double y1, double width)
{
    return [=](double x, double y) {
        double dx = x1 - x0, dy = y1 - y0;
        double length = dx * dx + dy * dy;
        // Despite its name, length is the squared length, which makes t the position of the
        // nearest point along the segment. Clamping t gives the stroke round ends, and a segment
        // of no length becomes a disc of diameter width.
        double t = length > 0 ? ((x - x0) * dx + (y - y0) * dy) / length : 0;
        t = t < 0 ? 0 : (t > 1 ? 1 : t);
        double px = x0 + t * dx - x, py = y0 + t * dy - y;
        return px * px + py * py <= width * width / 4;
    };
}

Shape Union(Shape a, Shape b)
{
    return [a, b](double x, double y) { return a(x, y) || b(x, y); };
}

Shape Minus(Shape a, Shape b)
{
    return [a, b](double x, double y) { return a(x, y) && !b(x, y); };
}

Shape Shifted(Shape shape, double dx, double dy)
{
    // The point is moved back instead of the shape forward, so positive offsets shift the shape
    // right and down.
    return [shape, dx, dy](double x, double y) { return shape(x - dx, y - dy); };
}

Paint Body(const uint32_t shades[3])
{
    // Light shade at the top, middle at the bottom, dark as the outline; shades must hold three
    // entries in that order.
    return Paint{shades[0], shades[1], shades[2], 1.0, true};
}

Paint Flat(uint32_t color)
{
    return Paint{color, color, 0, 0, false};
}

PictureCanvas::PictureCanvas(int width, int height)
    : m_width(width), m_height(height), m_pixels(size_t(width) * height, 0)
{
}

// A failure to open or decode leaves the canvas as it was, but a pixel that cannot be read midway
// leaves it already resized and partly filled.
bool PictureCanvas::Load(const char* path)
{
    SFilePath file;
    if (!file.Open(path, false, false, true, true))
        return false;
    SImage image;
    if (!image.Load(&file, -1) || image.GetWidth() <= 0 || image.GetHeight() <= 0)
        return false;
    *this = PictureCanvas(image.GetWidth(), image.GetHeight());
    for (int y = 0; y < m_height; y++) {
        for (int x = 0; x < m_width; x++) {
            Gdiplus::ARGB color = 0;
            if (!image.GetPixel(x, y, &color))
                return false;
            Set(x, y, color);
        }
    }
    return true;
}

PictureCanvas PictureCanvas::Scaled(int width, int height) const
{
    PictureCanvas out(width, height);
    if (IsEmpty())
        return out;
    const double sx = double(m_width) / width, sy = double(m_height) / height;
    for (int y = 0; y < height; y++) {
        for (int x = 0; x < width; x++) {
            double a = 0, r = 0, g = 0, b = 0, weight = 0;
            // Colours are summed weighted by their alpha, then divided by the alpha sum below.
            // Half opaque red and half clear give an alpha of 128 and still full red, where a
            // plain average would darken it.
            auto add = [&](uint32_t c, double w) {
                double alpha = Channel(c, 24) * w;
                a += alpha;
                r += Channel(c, 16) * alpha;
                g += Channel(c, 8) * alpha;
                b += Channel(c, 0) * alpha;
                weight += w;
            };
            // Area averaging needs both directions to shrink or stay equal; when one grows,
            // bilinear sampling is used for both.
            if (sx >= 1 && sy >= 1) {
                // Area average over the source pixels the target pixel covers.
                for (int v = int(y * sy); v < int(ceil((y + 1) * sy)) && v < m_height; v++) {
                    // The part of source row v that the target row covers. Going from 3 rows to 2,
                    // target row 0 spans 0 to 1.5 and takes row 0 with weight 1 and row 1 with
                    // weight 0.5.
                    double wy = fmin(v + 1, (y + 1) * sy) - fmax(v, y * sy);
                    for (int u = int(x * sx); u < int(ceil((x + 1) * sx)) && u < m_width; u++) {
                        add(At(u, v), wy * (fmin(u + 1, (x + 1) * sx) - fmax(u, x * sx)));
                    }
                }
            } else {
                // Maps pixel centre to pixel centre. When doubling, target column 0 lands at
                // -0.25, between columns -1 and 0.
                double fx = (x + 0.5) * sx - 0.5, fy = (y + 0.5) * sy - 0.5;
                int x0 = int(floor(fx)), y0 = int(floor(fy));
                for (int k = 0; k < 4; k++) {
                    int u = x0 + (k & 1), v = y0 + (k >> 1);
                    double w = (1 - fabs(fx - u)) * (1 - fabs(fy - v));
                    // Clamped only after the weight is worked out, so the border pixel stands in
                    // for its absent neighbour and the four weights still sum to 1.
                    u = u < 0 ? 0 : (u >= m_width ? m_width - 1 : u);
                    v = v < 0 ? 0 : (v >= m_height ? m_height - 1 : v);
                    add(At(u, v), w);
                }
            }
            // The target starts out clear, so skipping leaves a clear pixel and avoids dividing by
            // zero.
            if (a <= 0 || weight <= 0)
                continue;
            out.Set(x, y, Pack(a / weight, r / a, g / a, b / a));
        }
    }
    return out;
}

// Source-over compositing on straight colours. Pixels outside the canvas are ignored, so pictures
// and shapes may hang over the border; At and Set do no such check.
void PictureCanvas::Blend(int x, int y, uint32_t color, double coverage)
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height || coverage <= 0)
        return;
    uint32_t below = At(x, y);
    double top = Channel(color, 24) / 255.0 * (coverage > 1 ? 1 : coverage);
    double under = Channel(below, 24) / 255.0;
    double alpha = top + under * (1 - top);
    if (alpha <= 0)
        return;
    auto mix = [&](int shift) {
        // Dividing by the resulting alpha turns the weighted sum back into a straight colour.
        // White at half coverage over a clear pixel stays white with alpha 128; over opaque black
        // it becomes mid grey.
        return (Channel(color, shift) * top + Channel(below, shift) * under * (1 - top)) / alpha;
    };
    Set(x, y, Pack(alpha * 255, mix(16), mix(8), mix(0)));
}

void PictureCanvas::Over(const PictureCanvas& picture, int x, int y)
{
    for (int v = 0; v < picture.Height(); v++) {
        for (int u = 0; u < picture.Width(); u++) {
            uint32_t c = picture.At(u, v);
            // The alpha is passed as coverage and the colour made opaque, so that opacity counts
            // once. Passing both would square it.
            Blend(x + u, y + v, c | 0xFF000000u, Channel(c, 24) / 255.0);
        }
    }
}

void PictureCanvas::Draw(const Shape& shape, const Paint& paint, double top, double bottom)
{
    if (top == 0 && bottom == 0)
        bottom = m_height;
    // The body is inset by the outline width, and the highlight lies within another such width
    // inside the body.
    Shape inner = paint.outline ? Inset(shape, paint.width) : shape;
    Shape light = Inset(inner, paint.width);
    for (int y = 0; y < m_height; y++) {
        // Measured at the row's middle and clamped, so rows outside the range take the end
        // colours. An empty or reversed range uses the top colour throughout.
        double t = bottom > top ? (y + 0.5 - top) / (bottom - top) : 0;
        t = t < 0 ? 0 : (t > 1 ? 1 : t);
        uint32_t body = Mix(paint.top, paint.bottom, t);
        for (int x = 0; x < m_width; x++) {
            double all = Coverage(shape, x, y);
            if (all <= 0)
                continue;
            double in = paint.outline ? Coverage(inner, x, y) : all;
            // The outline colour fills the whole shape first and the body goes on top. Pixels
            // partly covered by the body then mix with the outline, not with what was behind the
            // shape.
            if (paint.outline)
                Blend(x, y, paint.outline, all);
            Blend(x, y, body, in);
            if (paint.highlight && in > 0) {
                // The light shape lies within the inner one, so the difference is never negative
                // and leaves just the ring. Its strength falls from 0.45 at the gradient's top to
                // 0.2 at its bottom.
                double ring = in - Coverage(light, x, y);
                Blend(x, y, 0xFFFFFFFFu, ring * (0.45 - 0.25 * t));
            }
        }
    }
}

double PictureCanvas::TextWidth(const char* text, double size)
{
    double width = 0;
    for (const char* c = text; *c; c++) {
        const Glyph* glyph = FindGlyph(*c);
        if (glyph)
            width += (strlen(glyph->rows[0]) + 1) * size;
    }
    // Each glyph was counted with a gap of one square after it, and the last gap is dropped: "Ti"
    // at size 1 is 6 + 3 - 1 = 8 wide.
    return width > 0 ? width - size : 0;
}

void PictureCanvas::Text(const char* text, double x, double y, double size, uint32_t color)
{
    for (const char* c = text; *c; c++) {
        const Glyph* glyph = FindGlyph(*c);
        if (!glyph)
            continue;
        const int columns = int(strlen(glyph->rows[0]));
        const double left = x;
        Shape ink = [glyph, columns, left, y, size](double px, double py) {
            // Rounding down matters: a cast alone would turn -0.5 into column 0 and smear ink to
            // the left of and above the glyph.
            int column = int(floor((px - left) / size)), row = int(floor((py - y) / size));
            return column >= 0 && column < columns && row >= 0 && row < 7 && glyph->rows[row][column] == '#';
        };
        Draw(ink, Flat(color));
        x += (columns + 1) * size;
    }
}

void PictureCanvas::Fade()
{
    for (uint32_t& c : m_pixels) {
        double grey = 0.3 * Channel(c, 16) + 0.59 * Channel(c, 8) + 0.11 * Channel(c, 0);
        // Alpha is made opaque for the mix and put back from the original pixel at 55 percent.
        // Opaque blue 0xFF0000FF has grey 28 and becomes 0x8C0D0D99.
        uint32_t faded = Mix(c | 0xFF000000u, Pack(255, grey, grey, grey), 0.45);
        c = (faded & 0x00FFFFFFu) | (uint32_t(lround(Channel(c, 24) * 0.55)) << 24);
    }
}

void PictureCanvas::RoundCorners(int tileWidth)
{
    auto scale = [this](int x, int y, double factor) {
        uint32_t c = At(x, y);
        Set(x, y, (c & 0x00FFFFFFu) | (uint32_t(lround(Channel(c, 24) * factor)) << 24));
    };
    // Columns left over after the last whole tile stay untouched. The tile width must be positive
    // or the loop would not advance, and tiles need at least two columns and two rows because the
    // pixel access is unchecked.
    for (int left = 0; left + tileWidth <= m_width; left += tileWidth) {
        const int right = left + tileWidth - 1, bottom = m_height - 1;
        const int xs[2] = {left, right}, ys[2] = {0, bottom}, dx[2] = {1, -1}, dy[2] = {1, -1};
        for (int i = 0; i < 2; i++) {
            for (int j = 0; j < 2; j++) {
                scale(xs[i], ys[j], 0);
                scale(xs[i] + dx[i], ys[j], 0.5);
                scale(xs[i], ys[j] + dy[j], 0.5);
            }
        }
    }
}

void PictureCanvas::Dim(double factor)
{
    // The factor must lie between 0 and 1, since the product is shifted into the top byte without
    // clamping.
    for (uint32_t& c : m_pixels)
        c = (c & 0x00FFFFFFu) | (uint32_t(lround(Channel(c, 24) * factor)) << 24);
}

PictureCanvas PictureCanvas::Strip(const std::vector<PictureCanvas>& tiles)
{
    int width = 0, height = 0;
    for (const PictureCanvas& tile : tiles) {
        width += tile.Width();
        height = tile.Height() > height ? tile.Height() : height;
    }
    // As tall as the tallest tile; shorter ones sit at the top with clear rows below. No tiles
    // give an empty canvas.
    PictureCanvas strip(width, height);
    int x = 0;
    for (const PictureCanvas& tile : tiles) {
        strip.Over(tile, x, 0);
        x += tile.Width();
    }
    return strip;
}
