/*
 * Makes mouse cursors from system cursors, from built-in drawings and from pixels of a device
 * context or picture. All but the system cursors go through CreateFromPixels, which asks a reader
 * callback for each colour, maps it to mask bits and a possible hot spot, and hands the two bit
 * planes to CreateCursor. Each way of making a cursor first destroys the one held, so a failure
 * leaves the object empty and not with its old cursor. m_shared marks the handles from
 * LoadCursorA, which must not be destroyed.
 */
#include "SCursor.h"

#include "SImage.h"
#include "SdkInstance.h"

#include <cmath>
#include <cstring>
#include <initializer_list>

namespace {

// Indexed by SCursorKind from CURSOR_ARROW to CURSOR_WAIT, so the order here must follow the enum.
const LPCSTR kSystemCursors[14] = {IDC_ARROW,  IDC_APPSTARTING, IDC_CROSS,    IDC_HAND,     IDC_HELP,
                                   IDC_IBEAM,  IDC_NO,          IDC_SIZEALL,  IDC_SIZENESW, IDC_SIZENS,
                                   IDC_SIZENWSE, IDC_SIZEWE,    IDC_UPARROW,  IDC_WAIT};

// The drawings use these colours, and MapPixel spells out the same values in its cases; a change
// must be made in both places.
const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kTransparent = RGB(255, 0, 255);
const COLORREF kInverted = RGB(255, 0, 0);
const COLORREF kBlack = RGB(0, 0, 0);

// AND and XOR bits of a pixel colour, and whether it marks the hot spot.
void MapPixel(COLORREF color, bool* andBit, bool* xorBit, bool* hot)
{
    *hot = false;
    // Windows shows AND 0 with XOR 0 as black, 0 with 1 as white, 1 with 0 as the screen itself
    // and 1 with 1 as the inverted screen. The blues 255 down to 252 stand for a hot spot on
    // black, white, transparent and inverted. Any other colour counts as black.
    switch (color) {
    case RGB(255, 255, 255): *andBit = false; *xorBit = true; return;
    case RGB(255, 0, 255): *andBit = true; *xorBit = false; return;
    case RGB(255, 0, 0): *andBit = true; *xorBit = true; return;
    case RGB(0, 0, 255): *andBit = false; *xorBit = false; *hot = true; return;
    case RGB(0, 0, 254): *andBit = false; *xorBit = true; *hot = true; return;
    case RGB(0, 0, 253): *andBit = true; *xorBit = false; *hot = true; return;
    case RGB(0, 0, 252): *andBit = true; *xorBit = true; *hot = true; return;
    default: *andBit = false; *xorBit = false; return;
    }
}

// ---------------------------------------------------------------- own drawings

const int kSize = 32;

// A 32 x 32 drawing in cursor colours.
struct Drawing {
    // The row comes first: pixels[y][x].
    COLORREF pixels[kSize][kSize];

    Drawing()
    {
        for (auto& row : pixels)
            for (COLORREF& pixel : row)
                pixel = kTransparent;
    }

    void Set(int x, int y, COLORREF color)
    {
        // Clipping here lets Art and Box run past the edge. The round shapes and strokes need no
        // check, as they walk over the grid itself.
        if (x >= 0 && x < kSize && y >= 0 && y < kSize)
            pixels[y][x] = color;
    }

    // Art rows: 'X' black, 'o' white, anything else left as it is.
    void Art(int left, int top, const char* const* rows, int count)
    {
        for (int y = 0; y < count; y++)
            for (int x = 0; rows[y][x]; x++) {
                if (rows[y][x] == 'X') Set(left + x, top + y, kBlack);
                if (rows[y][x] == 'o') Set(left + x, top + y, kWhite);
            }
    }

    void Disc(double cx, double cy, double radius, COLORREF color)
    {
        for (int y = 0; y < kSize; y++)
            for (int x = 0; x < kSize; x++)
                if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius)
                    pixels[y][x] = color;
    }

    void Ring(double cx, double cy, double inner, double outer, COLORREF color)
    {
        for (int y = 0; y < kSize; y++)
            for (int x = 0; x < kSize; x++) {
                // The distance from the centre must lie between both radii, so whatever is inside
                // the ring stays as it was.
                double d = std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy));
                if (d >= inner && d <= outer)
                    pixels[y][x] = color;
            }
    }

    // A stroke of the given half-width from (x0, y0) to (x1, y1).
    void Stroke(double x0, double y0, double x1, double y1, double half, COLORREF color)
    {
        double dx = x1 - x0, dy = y1 - y0;
        double length2 = dx * dx + dy * dy;
        for (int y = 0; y < kSize; y++)
            for (int x = 0; x < kSize; x++) {
                // t tells where on the line the point nearest to the pixel lies, 0 at the start
                // and 1 at the end. Limiting it to that range gives round ends, and a line without
                // length becomes a dot. From (24, 5) to (28, 9), pixel (26, 7) gives t = 16 / 32 =
                // 0.5, exactly on the line, so it is painted.
                double t = length2 > 0 ? ((x - x0) * dx + (y - y0) * dy) / length2 : 0;
                t = t < 0 ? 0 : (t > 1 ? 1 : t);
                double ex = x0 + t * dx - x, ey = y0 + t * dy - y;
                if (ex * ex + ey * ey <= half * half)
                    pixels[y][x] = color;
            }
    }

    void Box(int left, int top, int right, int bottom, COLORREF color)
    {
        for (int y = top; y <= bottom; y++)
            for (int x = left; x <= right; x++)
                Set(x, y, color);
    }

    // White pixels next to a transparent one (or the edge) become black: a
    // white shape gets its black outline.
    void OutlineWhite()
    {
        Drawing before = *this;
        for (int y = 0; y < kSize; y++)
            for (int x = 0; x < kSize; x++) {
                if (before.pixels[y][x] != kWhite)
                    continue;
                for (int k = 0; k < 4; k++) {
                    // k runs through the right, left, lower and upper neighbour; diagonal ones do
                    // not count.
                    int nx = x + (k == 0) - (k == 1), ny = y + (k == 2) - (k == 3);
                    bool outside = nx < 0 || ny < 0 || nx >= kSize || ny >= kSize ||
                                   before.pixels[ny][nx] == kTransparent;
                    if (outside) {
                        pixels[y][x] = kBlack;
                        break;
                    }
                }
            }
    }

    // Marks the hot spot with the hot variant of the pixel's own colour.
    void HotSpot(int x, int y)
    {
        // Must come last in a drawing, since a later shape would paint over the mark. The position
        // is not clipped and has to lie within 0 to 31.
        COLORREF& pixel = pixels[y][x];
        pixel = pixel == kWhite ? RGB(0, 0, 254)
                : pixel == kTransparent ? RGB(0, 0, 253)
                : pixel == kInverted ? RGB(0, 0, 252)
                                     : RGB(0, 0, 255);
    }
};

// The tip is the first character of the first row, so the place where the art is put is also the
// hot spot. Blanks keep what is below.
const char* const kArrow[] = {
    "X",           "XX",          "XoX",          "XooX",         "XoooX",         "XooooX",
    "XoooooX",     "XooooooX",    "XoooooooX",    "XooooooooX",   "XoooooooooX",   "XooooooXXXX",
    "XoooXooX",    "XooXXooX",    "XoX  XooX",    "XX   XooX",    "X     XooX",    "      XooX",
    "       XX",
};

const char* const kSquare[] = {
    "XXXXXXXXXXX", "XoooooooooX", "XoooooooooX", "XoooooooooX", "XoooooooooX", "XoooooooooX",
    "XoooooooooX", "XoooooooooX", "XoooooooooX", "XoooooooooX", "XXXXXXXXXXX",
};

void DrawArrowWithSquare(Drawing* d, bool plus)
{
    d->Art(7, 0, kArrow, sizeof(kArrow) / sizeof(kArrow[0]));
    // The 11 x 11 square covers x 18 to 28 and y 19 to 29, which puts its centre at (23, 24),
    // where the two bars of the plus cross.
    d->Art(18, 19, kSquare, sizeof(kSquare) / sizeof(kSquare[0]));
    if (plus) {
        d->Box(23, 21, 23, 27, kBlack);
        d->Box(20, 24, 26, 24, kBlack);
    }
    d->HotSpot(7, 0);
}

void DrawDropper(Drawing* d)
{
    // Wide white shapes go first and narrower black ones on top. The difference of 1.2 in both
    // pairs (2.6 to 1.4, 4.6 to 3.4) remains as a white rim that keeps the cursor visible on dark
    // ground.
    d->Stroke(9, 22, 21, 10, 2.6, kWhite);
    d->Disc(24, 7, 4.6, kWhite);
    d->Stroke(9, 22, 21, 10, 1.4, kBlack);
    d->Disc(24, 7, 3.4, kBlack);
    d->Stroke(17, 10, 21, 14, 1.2, kBlack);
    d->Set(9, 22, kBlack);
    d->HotSpot(9, 22);
}

void DrawFill(Drawing* d)
{
    // The bucket: a square standing on one corner, tilted to the left.
    for (int y = 0; y < kSize; y++)
        for (int x = 0; x < kSize; x++) {
            // u and v are the axes turned by 45 degrees around (19, 14). Holding both within 9
            // gives a square on its corner that reaches 9 pixels each way, from (10, 14) to (28,
            // 14) and from (19, 5) to (19, 23).
            int u = (x - 19) + (y - 14), v = (y - 14) - (x - 19);
            if (u >= -9 && u <= 9 && v >= -9 && v <= 9)
                d->Set(x, y, kWhite);
        }
    d->OutlineWhite();
    d->Stroke(14, 6, 22, 2, 0.7, kBlack);   // handle
    d->Disc(9, 19, 3.2, kInverted);          // paint pouring out
    d->Stroke(9, 19, 9, 22, 1.2, kInverted);
    // This pixel lies on the inverted stroke, so it becomes RGB(0, 0, 252) and still inverts the
    // screen.
    d->HotSpot(9, 22);
}

void DrawHandMove(Drawing* d)
{
    d->Box(9, 14, 22, 24, kWhite);            // palm
    d->Disc(15.5, 24, 6.5, kWhite);
    const int fingers[4][2] = {{10, 6}, {13, 3}, {17, 3}, {20, 6}};
    for (const auto& finger : fingers)
        d->Stroke(finger[0] + 0.5, finger[1] + 1.5, finger[0] + 0.5, 15, 1.6, kWhite);
    d->Stroke(24, 15, 27, 11, 1.6, kWhite);   // thumb
    // Palm, fingers and thumb are all white by now, so the outline runs around the joined shape.
    // Lines between the fingers would not come from it and are drawn afterwards.
    d->OutlineWhite();
    for (int x : {12, 15, 19})
        d->Box(x, 9, x, 14, kBlack);          // gaps between the fingers
    d->HotSpot(15, 15);
}

void DrawPen(Drawing* d)
{
    d->Stroke(11, 22, 26, 7, 3.0, kWhite);
    d->Stroke(12, 21, 26, 7, 1.8, kBlack);
    d->Stroke(24, 5, 28, 9, 0.8, kWhite);     // where the eraser meets the wood
    d->Set(11, 22, kBlack);
    d->HotSpot(11, 22);
}

void DrawZoom(Drawing* d)
{
    d->Stroke(19, 20, 27, 28, 3.0, kWhite);
    // The black ring from 6.5 to 8.5 lies within this white one, leaving a rim of one pixel inside
    // and outside. The glass stays transparent, and so does the hot spot at its centre.
    d->Ring(13, 14, 5.5, 9.5, kWhite);
    d->Stroke(20, 21, 27, 28, 1.8, kBlack);
    d->Ring(13, 14, 6.5, 8.5, kBlack);
    d->HotSpot(13, 14);
}

bool ReadDrawing(void* context, int x, int y, COLORREF* color)
{
    *color = static_cast<Drawing*>(context)->pixels[y][x];
    return true;
}

bool ReadDc(void* context, int x, int y, COLORREF* color)
{
    *color = GetPixel(static_cast<HDC>(context), x, y);
    // GetPixel answers CLR_INVALID for a point outside the clipping region; CreateFromPixels then
    // takes the pixel as black.
    return *color != CLR_INVALID;
}

}  // namespace

SCursor::SCursor() : m_shared(0), m_cursor(nullptr)
{
}

SCursor::~SCursor()
{
    Destroy();
}

// TRUE only when a cursor was really destroyed; FALSE also for an empty object or a shared cursor,
// whose handle is merely forgotten. Calling it again does nothing.
BOOL SCursor::Destroy()
{
    HCURSOR cursor = m_cursor;
    bool shared = m_shared != 0;
    m_cursor = nullptr;
    m_shared = 0;
    if (!cursor || shared)
        return FALSE;
    return DestroyCursor(cursor);
}

bool SCursor::SetStandard(int kind)
{
    Destroy();
    // Kinds 14 to 20 are drawn here. Below that the number picks a system cursor, and one outside
    // the enum, such as -1 or 21, falls back to the arrow.
    if (kind < CURSOR_ARROWADD || kind >= CURSOR_KIND_COUNT) {
        int system = kind >= 0 && kind < CURSOR_ARROWADD ? kind : CURSOR_ARROW;
        m_cursor = LoadCursorA(nullptr, kSystemCursors[system]);
        m_shared = 1;
        return true;
    }
    Drawing drawing;
    switch (kind) {
    case CURSOR_ARROWADD: DrawArrowWithSquare(&drawing, true); break;
    case CURSOR_ARROWMOVE: DrawArrowWithSquare(&drawing, false); break;
    case CURSOR_DROPPER: DrawDropper(&drawing); break;
    case CURSOR_FILL: DrawFill(&drawing); break;
    case CURSOR_HANDMOVE: DrawHandMove(&drawing); break;
    case CURSOR_PEN: DrawPen(&drawing); break;
    default: DrawZoom(&drawing); break;
    }
    CreateFromPixels(kSize, kSize, ReadDrawing, &drawing);
    return true;
}

bool SCursor::CreateFromPixels(int width, int height, CursorPixelReader reader, void* context)
{
    Destroy();
    // CreateCursor expects rows that fill whole 16-bit words. With such widths a row is exactly
    // width / 8 bytes and needs no padding.
    if (width < 1 || height < 1 || width % 16 != 0)
        return false;
    size_t rowBytes = static_cast<size_t>(width) / 8;
    size_t planeBytes = rowBytes * static_cast<size_t>(height);
    // The parentheses clear the planes, so the loop only has to set bits.
    BYTE* andPlane = new BYTE[planeBytes]();
    BYTE* xorPlane = new BYTE[planeBytes]();
    POINT hot = {0, 0};
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++) {
            COLORREF color = kBlack;
            if (!reader(context, x, y, &color))
                color = kBlack;
            bool andBit, xorBit, isHot;
            MapPixel(color, &andBit, &xorBit, &isHot);
            // The leftmost pixel is the highest bit of its byte. For x = 10, y = 2 and width 32, a
            // row has 4 bytes, the byte is 4 * 2 + 1 = 9 and the bit 128 >> 2 = 32.
            BYTE bit = static_cast<BYTE>(128 >> (x % 8));
            size_t at = rowBytes * static_cast<size_t>(y) + static_cast<size_t>(x / 8);
            if (andBit) andPlane[at] |= bit;
            if (xorBit) xorPlane[at] |= bit;
            // With several marks the last one in reading order wins; with none the hot spot stays
            // at (0, 0).
            if (isHot) hot = {x, y};
        }
    // CreateCursor takes its own copy of the bits, so both planes can be freed right after it,
    // whether it worked or not.
    m_cursor = CreateCursor(GetInstanceHandle(), hot.x, hot.y, width, height, andPlane, xorPlane);
    delete[] andPlane;
    delete[] xorPlane;
    return m_cursor != nullptr;
}

bool SCursor::CreateFromDC(HDC dc, int width, int height)
{
    if (!dc) {
        Destroy();
        return false;
    }
    return CreateFromPixels(width, height, ReadDc, dc);
}

namespace {

// A picture's pixels as read once (B, G, R, A rows); none when the picture
// could not be read, so that every pixel counts as black.
struct PicturePixels {
    const uint8_t* pixels;
    int width;
};

bool ReadPicturePixel(void* context, int x, int y, COLORREF* color)
{
    const PicturePixels* picture = static_cast<const PicturePixels*>(context);
    if (!picture->pixels)
        return false;
    // Four bytes per pixel without row padding: (3, 1) in a picture 32 wide starts at (32 + 3) * 4
    // = 140. Blue comes first, hence the reversed order for RGB. Alpha is not looked at, so
    // transparent parts must be painted magenta.
    const uint8_t* pixel = picture->pixels + (static_cast<size_t>(y) * static_cast<size_t>(picture->width) +
                                              static_cast<size_t>(x)) * 4;
    *color = RGB(pixel[2], pixel[1], pixel[0]);
    return true;
}

}  // namespace

bool SCursor::CreateFromImage(const SImage* picture)
{
    int width = picture ? picture->GetWidth() : 0;
    int height = picture ? picture->GetHeight() : 0;
    // Checked before the pixels are read: a picture that can never be a
    // cursor is not worth copying.
    if (width < 1 || height < 1 || width % 16 != 0) {
        Destroy();
        return false;
    }
    // The buffer belongs to this function and is freed below. If it is null, the reader refuses
    // every pixel and the cursor comes out black.
    uint8_t* pixels = picture->GetPixelBuffer();
    PicturePixels source = {pixels, width};
    bool made = CreateFromPixels(width, height, ReadPicturePixel, &source);
    delete[] pixels;
    return made;
}

bool SCursor::CreateFromFile(SFile* stream)
{
    SImage picture;
    if (!stream || !picture.Load(stream, -1)) {
        Destroy();
        return false;
    }
    // The decoded picture is needed only until the cursor is made and goes with this call.
    return CreateFromImage(&picture);
}
