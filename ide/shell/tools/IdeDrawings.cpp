/*
 * Draws icons and larger pictures from geometry in code: tool buttons, control kinds, code and
 * file symbols, program icons. Each public function makes a canvas, lays shapes on it from back to
 * front, so that a later Draw covers an earlier one, and returns it by value. A shape is a
 * yes-or-no test of a point, which Union and Minus combine before painting. Several pictures are
 * put together from others with Over. Many scalable ones are laid out on a grid of 16 or 48 units,
 * multiplied by k, the pixels per unit. The functions keep no state between calls.
 */
#include "IdeDrawings.h"

#include <math.h>

using namespace Tango;

namespace drawings {

namespace {

const double kPi = 3.14159265358979;

// A sheet of paper with a folded top-right corner.
void Page(PictureCanvas* c, double l, double t, double r, double b)
{
    // The fold is 30% of the width and is used both across and down, so the cut runs at 45
    // degrees. A page from x 2 to 14 with its top at 1 has a fold of 3.6: the corner is cut from
    // (10.4, 1) to (14, 4.6).
    double fold = (r - l) * 0.3;
    Shape sheet = Polygon({l, t, r - fold, t, r, t + fold, r, b, l, b});
    c->Draw(sheet, Paint{kWhite, kAluminium[1], kAluminium[3], 1.0, true}, t, b);
    // The turned-down flap fills the inner side of the cut. It has to follow the sheet, which
    // would otherwise cover it.
    c->Draw(Polygon({r - fold, t, r, t + fold, r - fold, t + fold}),
            Paint{kAluminium[1], kAluminium[2], kAluminium[3], 1.0, false});
}

// Lines of text as thin bars, each line a little shorter than the one above.
void Lines(PictureCanvas* c, double l, double t, double r, int count, double step, const uint32_t* colors)
{
    // The shortening starts again after three lines: from 11 to 32 the bars end at 32, 27.8 and
    // 23.6, and the fourth ends at 32 again. The colours follow the same cycle, so the table needs
    // three entries once count is 3 or more. A bar is half a step high, which leaves the other
    // half as the gap.
    for (int i = 0; i < count; i++) {
        double right = r - (i % 3) * (r - l) * 0.2;
        c->Draw(RoundRect(l, t + i * step, right, t + i * step + step * 0.5, 0.2), Flat(colors[i % 3]));
    }
}

// A window: dark frame, a blue caption bar, a white client area.
void Window(PictureCanvas* c, double l, double t, double r, double b, double caption)
{
    // The caption argument is a height measured from t, not a coordinate. With t = 1, b = 15 and a
    // caption of 4, the bar covers y 2 to 5 and the client area 6 to 14. The inset of 1 is in
    // pixels and does not grow with the picture, so a caller that scales must scale the caption
    // itself.
    c->Draw(RoundRect(l, t, r, b, 1.0), Paint{kAluminium[0], kAluminium[1], kAluminium[4], 1.0, false});
    c->Draw(RoundRect(l + 1, t + 1, r - 1, t + caption, 0.5), Paint{kSky[0], kSky[1], 0, 0, false}, t, t + caption);
    c->Draw(RoundRect(l + 1, t + caption + 1, r - 1, b - 1, 0), Paint{kWhite, kAluminium[0], 0, 0, false});
}

// A raised button face.
void Button(PictureCanvas* c, double l, double t, double r, double b)
{
    c->Draw(RoundRect(l, t, r, b, 2.0), Paint{kWhite, kAluminium[2], kAluminium[4], 1.0, true}, t, b);
}

// A white field with a dark edge, as edit boxes and lists have.
void Field(PictureCanvas* c, double l, double t, double r, double b)
{
    c->Draw(RoundRect(l, t, r, b, 0.5), Paint{kWhite, kWhite, kAluminium[4], 1.0, false});
}

// Draws a straight arrow from (x0, y0) to its point at (x1, y1). The two ends must differ, since
// the direction is divided by their distance, and the distance should exceed 1.8 times the width,
// or no room is left for the shaft.
void Arrow(PictureCanvas* c, double x0, double y0, double x1, double y1, double width, const uint32_t shades[3])
{
    double dx = x1 - x0, dy = y1 - y0, length = sqrt(dx * dx + dy * dy);
    // The head is as long as its base is wide to each side of the axis. An arrow from (24, 1) to
    // (24, 30) of width 9 gets a head of 16.2: the shaft stops at y 13.8 and the base runs from x
    // 7.8 to 40.2.
    double ux = dx / length, uy = dy / length, head = width * 1.8;
    double bx = x1 - ux * head, by = y1 - uy * head;
    Shape shaft = Segment(x0, y0, bx, by, width);
    // (-uy, ux) is the direction turned by a right angle; going head units along it and against it
    // from the shaft's end gives the two base corners.
    Shape tip = Polygon({x1, y1, bx - uy * head, by + ux * head, bx + uy * head, by - ux * head});
    c->Draw(Union(shaft, tip), Body(shades));
}

// Draws a tick mark scaled to a square of the given size at (l, t). The shades are used as two
// fill colours and an edge colour, so three entries are needed.
void Check(PictureCanvas* c, double l, double t, double size, const uint32_t shades[3])
{
    // The two strokes share their lower point, which closes the corner. For a size of 8 at (4, 4)
    // they run from (4, 8.4) down to (6.8, 11.2) and up to (12, 4.8), 1.76 wide.
    Shape tick = Union(Segment(l, t + size * 0.55, l + size * 0.35, t + size * 0.9, size * 0.22),
                       Segment(l + size * 0.35, t + size * 0.9, l + size, t + size * 0.1, size * 0.22));
    c->Draw(tick, Paint{shades[0], shades[1], shades[2], 0.8, false});
}

// A lightning flash inside the square (l, t) to (l + s, t + s).
Shape Flash(double l, double t, double s)
{
    // The zigzag uses the full height but only the middle 70% of the width: at (4, 3) with s = 9
    // it spans x 5.35 to 11.65 and y 3 to 12. A caller that centres it should reckon with the
    // square, not with the visible flash.
    return Polygon({l + s * 0.55, t, l + s * 0.15, t + s * 0.58, l + s * 0.45, t + s * 0.58, l + s * 0.3, t + s,
                    l + s * 0.85, t + s * 0.4, l + s * 0.55, t + s * 0.4, l + s * 0.75, t});
}

PictureCanvas Blank(int size) { return PictureCanvas(size, size); }

}  // namespace

// ---------------------------------------------------------------- marks

PictureCanvas PlusBadge(int size)
{
    // The bars are 36% of the size thick and centred: at size 16 they cover 5.12 to 10.88. They
    // are joined before painting, so that the edge follows the plus and does not cross its middle.
    PictureCanvas c = Blank(size);
    double s = size, w = s * 0.36;
    Shape plus = Union(RoundRect(0, (s - w) / 2, s, (s + w) / 2, 0.5), RoundRect((s - w) / 2, 0, (s + w) / 2, s, 0.5));
    c.Draw(plus, Body(kChameleon));
    return c;
}

PictureCanvas PlayBadge(int size)
{
    // The triangle's left side stands at a tenth of the size and its point touches the right edge.
    // At size 8, as Misc lays it over a window, the corners are (0.8, 0), (8, 4) and (0.8, 8).
    PictureCanvas c = Blank(size);
    double s = size;
    c.Draw(Polygon({s * 0.1, 0, s, s / 2, s * 0.1, s}), Body(kChameleon));
    return c;
}

// Both directions use the same centre line with its ends swapped, as Arrow puts the head at its
// second point. A width of 0.38 makes the head 0.38 * 1.8, or about 68% of the height.
PictureCanvas ArrowBadge(int size, bool down)
{
    PictureCanvas c = Blank(size);
    double s = size;
    if (down)
        Arrow(&c, s / 2, 0, s / 2, s, s * 0.38, kChameleon);
    else
        Arrow(&c, s / 2, s, s / 2, 0, s * 0.38, kChameleon);
    return c;
}

PictureCanvas Pointer(int size)
{
    PictureCanvas c = Blank(size);
    // The outline is given in units of a 16-pixel picture; at size 24 k is 1.5 and the tip at (3,
    // 1) moves to (4.5, 1.5).
    double k = size / 16.0;
    Shape arrow = Polygon({3 * k, 1 * k, 3 * k, 13.5 * k, 6 * k, 10.5 * k, 8.5 * k, 15 * k, 10.5 * k, 14 * k,
                           8.3 * k, 9.6 * k, 12.2 * k, 9.6 * k});
    c.Draw(arrow, Paint{kWhite, kAluminium[1], kAluminium[5], 1.0, false});
    return c;
}

PictureCanvas Separator()
{
    // Fixed at 16 pixels: a raised bar with a thin groove along its middle, y 7.5 to 8.5 within 5
    // to 11. The bar's own top and bottom are handed to Draw.
    PictureCanvas c = Blank(16);
    c.Draw(RoundRect(0.5, 5, 15.5, 11, 1.5), Paint{kWhite, kAluminium[3], kAluminium[4], 1.0, true}, 5, 11);
    c.Draw(RoundRect(2, 7.5, 14, 8.5, 0), Paint{kAluminium[5], kAluminium[3], 0, 0, false});
    return c;
}

// Draws three code lines with an arrow beside them: 0 gives an arc that ends in a downward head, 1
// a straight arrow down, and every other value an orange arrow up.
PictureCanvas Step(int which)
{
    PictureCanvas c = Blank(16);
    const uint32_t grey[3] = {kAluminium[3], kAluminium[2], kAluminium[3]};
    // Lines of code, the current one marked.
    for (int i = 0; i < 3; i++)
        c.Draw(RoundRect(7, 3 + i * 4, 15, 5 + i * 4, 0.5), Flat(i == 1 ? kAluminium[4] : grey[i]));
    if (which == 0) {
        // Cutting away everything from y 9 down leaves the upper half of the ring. Its right end
        // stands at x 10 to 12, and the head starts at y 8, one unit above the cut, so that the
        // two overlap and leave no gap.
        Shape arc = Minus(Ring(6.5, 9, 5.5, 3.5), RoundRect(0, 9, 16, 16, 0));
        c.Draw(Union(arc, Polygon({10, 8, 14, 8, 12, 12})), Body(kSky));
    } else if (which == 1) {
        Arrow(&c, 3.5, 1, 3.5, 14, 3, kSky);
    } else {
        Arrow(&c, 3.5, 14, 3.5, 1, 3, kOrange);
    }
    return c;
}

// The discs share one centre and are painted from the largest to the smallest; in another order
// the big one would hide the rest.
PictureCanvas DebugWatch()
{
    PictureCanvas c = Blank(16);
    c.Draw(Disc(8, 8, 7), Paint{kWhite, kAluminium[1], kAluminium[4], 1.0, true});
    c.Draw(Disc(8, 8, 3.5), Body(kSky));
    c.Draw(Disc(8, 8, 1.5), Flat(kAluminium[5]));
    return c;
}

// ---------------------------------------------------------------- toolbox

PictureCanvas ControlKind(int kind)
{
    PictureCanvas c = Blank(16);
    const uint32_t text[3] = {kAluminium[4], kAluminium[3], kAluminium[4]};
    switch (kind) {
    case 1:  // binary
        c.Draw(RoundRect(1, 2, 15, 14, 1.5), Paint{kAluminium[4], kAluminium[5], kAluminium[5], 1.0, true});
        c.Text("01", 3, 4.5, 1, kChameleon[0]);
        break;
    case 3:  // button
        Button(&c, 0.5, 3, 15.5, 13);
        c.Draw(RoundRect(4, 7.5, 12, 8.5, 0), Flat(kAluminium[4]));
        break;
    case 4:  // check
        Field(&c, 2, 2, 14, 14);
        Check(&c, 4, 4, 8, kChameleon);
        break;
    case 6:  // combo
        Field(&c, 1, 4, 15, 12);
        // The drop button lies half a unit inside the field on three sides, which keeps the
        // field's edge visible round it.
        c.Draw(RoundRect(9.5, 4.5, 14.5, 11.5, 0.5), Body(kSky));
        c.Draw(Polygon({10.5, 7, 13.5, 7, 12, 9.5}), Flat(kWhite));
        c.Draw(RoundRect(3, 7.5, 8, 8.5, 0), Flat(kAluminium[4]));
        break;
    case 7:  // edit
        Field(&c, 1, 4, 15, 12);
        c.Text("ab", 3, 4.5, 1, kSky[2]);
        c.Draw(RoundRect(12, 5, 13, 11, 0), Flat(kAluminium[5]));
        break;
    case 8: {  // extended list: a header row and rows with pictures
        Field(&c, 1, 1, 15, 15);
        c.Draw(RoundRect(2, 2, 14, 5, 0), Paint{kAluminium[0], kAluminium[2], 0, 0, false});
        // Rows are three units apart: the row pictures start at y 6.5, 9.5 and 12.5 and the last
        // ends at 14.5, just inside the field's bottom at 15. A fourth row would not fit.
        for (int i = 0; i < 3; i++) {
            c.Draw(RoundRect(3, 6.5 + i * 3, 5, 8.5 + i * 3, 0), Flat(i == 1 ? kOrange[1] : kSky[1]));
            c.Draw(RoundRect(6.5, 7 + i * 3, 13, 8 + i * 3, 0), Flat(kAluminium[3]));
        }
        break;
    }
    case 9:  // flash
        c.Draw(RoundRect(1, 1, 15, 15, 3), Body(kScarlet));
        c.Draw(Flash(4, 3, 9), Paint{kWhite, kButter[0], 0, 0, false});
        break;
    case 10:  // group
        // Taking a rectangle one unit smaller on each side out of the outer one leaves a frame one
        // unit thick.
        c.Draw(Minus(RoundRect(1, 4, 15, 15, 1), RoundRect(2, 5, 14, 14, 0.5)), Flat(kAluminium[3]));
        c.Draw(RoundRect(3, 2, 10, 6, 0), Flat(0));
        c.Text("ab", 3, 1, 0.7, kSky[2]);
        c.Draw(RoundRect(4, 8, 12, 12, 1), Body(kSky));
        break;
    case 11:  // GUI: a window with a gear-like wheel
        Window(&c, 1, 1, 15, 15, 4);
        c.Draw(Ring(8, 10, 3.5, 1.5), Body(kOrange));
        break;
    case 13:  // label
        c.Text("A", 2, 2, 1.6, kAluminium[5]);
        c.Draw(RoundRect(11, 11, 15, 14, 0), Flat(kAluminium[3]));
        break;
    case 14:  // lcd
        c.Draw(RoundRect(0.5, 2, 15.5, 14, 1.5), Paint{0xFF3E4A2Eu, 0xFF1F2A12u, kAluminium[5], 1.0, false});
        c.Text("88", 2, 4.5, 1, kChameleon[0]);
        break;
    case 15:  // level: a meter of bars
        // Each bar starts 2.4 units higher than the one before, with tops at 13, 10.6, 8.2, 5.8
        // and 3.4, while all stand on y 15. The first three share one colour and the last two
        // change it, like a meter nearing its limit.
        for (int i = 0; i < 5; i++) {
            const uint32_t* shades = i < 3 ? kChameleon : (i == 3 ? kButter : kScarlet);
            c.Draw(RoundRect(1 + i * 3, 13 - i * 2.4, 3.5 + i * 3, 15, 0.5), Body(shades));
        }
        break;
    case 16:  // list
        Field(&c, 2, 1, 14, 15);
        for (int i = 0; i < 4; i++)
            c.Draw(RoundRect(4, 3.5 + i * 3, 12 - (i % 2) * 3, 4.5 + i * 3, 0), Flat(kAluminium[4]));
        // The mask limits the top byte of the colour, its opacity, to 0x80. The band at y 6 to 8.5
        // therefore tints the second text line, at 6.5 to 7.5, instead of hiding it.
        c.Draw(RoundRect(3, 6, 13, 8.5, 0), Flat(kSky[0] & 0x80FFFFFFu));
        break;
    case 19:  // panel: two groups with headers
        c.Draw(RoundRect(2, 1, 14, 5, 1), Body(kSky));
        c.Draw(RoundRect(2, 6, 14, 10, 1), Body(kSky));
        c.Draw(RoundRect(2, 11, 14, 15, 0.5), Paint{kWhite, kAluminium[1], kAluminium[3], 1.0, false});
        break;
    case 20:  // progress
        c.Draw(RoundRect(0.5, 5, 15.5, 11, 1), Paint{kAluminium[0], kAluminium[1], kAluminium[4], 1.0, false});
        c.Draw(RoundRect(1.5, 6, 10, 10, 0), Paint{kChameleon[0], kChameleon[2], 0, 0, false}, 6, 10);
        break;
    case 21:  // property grid
        Field(&c, 1, 1, 15, 15);
        // A step of 3.3 puts the four rows at y 2, 5.3, 8.6 and 11.9; the last name cell ends at
        // 14.4, inside the field. Every second value is two units shorter so that the column looks
        // like text.
        for (int i = 0; i < 4; i++) {
            c.Draw(RoundRect(2, 2 + i * 3.3, 7, 4.5 + i * 3.3, 0), Flat(kAluminium[1]));
            c.Draw(RoundRect(8, 2.5 + i * 3.3, 13.5 - (i % 2) * 2, 3.8 + i * 3.3, 0), Flat(kSky[1]));
        }
        break;
    case 22:  // radio
        c.Draw(Disc(8, 8, 6.5), Paint{kWhite, kAluminium[1], kAluminium[4], 1.0, false});
        c.Draw(Disc(8, 8, 3), Body(kSky));
        break;
    case 24:  // scroll bar
        c.Draw(RoundRect(4, 0.5, 12, 15.5, 1), Paint{kAluminium[1], kAluminium[0], kAluminium[4], 1.0, false});
        // The two end arrows mirror each other about y 8, the middle of the bar: 2 and 5 against
        // 14 and 11.
        c.Draw(Polygon({8, 2, 11, 5, 5, 5}), Flat(kAluminium[5]));
        c.Draw(Polygon({8, 14, 11, 11, 5, 11}), Flat(kAluminium[5]));
        c.Draw(RoundRect(5, 6.5, 11, 9.5, 1), Body(kSky));
        break;
    case 25:  // slider
        c.Draw(RoundRect(1, 7, 15, 9, 0.5), Flat(kAluminium[4]));
        c.Draw(Polygon({6, 3, 11, 3, 11, 10, 8.5, 13, 6, 10}), Paint{kWhite, kAluminium[2], kAluminium[5], 1.0, false});
        break;
    case 26:  // splitter
        c.Draw(RoundRect(1, 1, 7, 15, 0.5), Paint{kWhite, kAluminium[1], kAluminium[3], 1.0, false});
        c.Draw(RoundRect(9, 1, 15, 15, 0.5), Paint{kWhite, kAluminium[1], kAluminium[3], 1.0, false});
        // The arrow bases stand at x 7 and 9, the edges of the gap between the panes, and the
        // points lie on the panes, showing that the gap can be dragged either way.
        c.Draw(Union(Polygon({4, 8, 7, 5, 7, 11}), Polygon({12, 8, 9, 5, 9, 11})), Flat(kSky[2]));
        break;
    case 28:  // static: a sunken frame
        // The frame goes from dark to white, the reverse of Button's white to dark, and that
        // reversal makes it look sunken instead of raised.
        c.Draw(Minus(RoundRect(1, 2, 15, 14, 0), RoundRect(3, 4, 13, 12, 0)),
               Paint{kAluminium[3], kWhite, 0, 0, false});
        c.Draw(RoundRect(3, 4, 13, 12, 0), Paint{kAluminium[0], kAluminium[1], 0, 0, false});
        break;
    case 29:  // tab
        c.Draw(RoundRect(1, 5, 15, 15, 0.5), Paint{kWhite, kAluminium[1], kAluminium[4], 1.0, false});
        c.Draw(RoundRect(1, 1, 7, 6, 1), Paint{kWhite, kWhite, kAluminium[4], 1.0, false});
        c.Draw(RoundRect(8, 2, 14, 6, 1), Paint{kAluminium[1], kAluminium[2], kAluminium[4], 1.0, false});
        // This strip paints over the page's top edge beneath the first tab, so that the tab and
        // the page run together. The second tab keeps its edge and so appears to lie behind. The
        // strip must come after both the page and the tab.
        c.Draw(RoundRect(2, 5, 6, 6.5, 0), Flat(kWhite));
        break;
    case 31:  // tool bar
        c.Draw(RoundRect(0.5, 4, 15.5, 12, 1), Paint{kAluminium[0], kAluminium[2], kAluminium[4], 1.0, false});
        c.Draw(RoundRect(2, 5.5, 5.5, 10.5, 0.5), Body(kSky));
        c.Draw(RoundRect(6.5, 5.5, 10, 10.5, 0.5), Body(kChameleon));
        c.Draw(RoundRect(11, 5.5, 14.5, 10.5, 0.5), Body(kOrange));
        break;
    case 32: {  // tree
        // The connecting lines come first so that the nodes cover their ends. The branches at y 8
        // to 9 and 12 to 13 meet the middles of the child nodes, which are at 8.5 and 12.5.
        c.Draw(RoundRect(3.5, 4, 4.5, 13, 0), Flat(kAluminium[3]));
        c.Draw(RoundRect(3.5, 8, 8, 9, 0), Flat(kAluminium[3]));
        c.Draw(RoundRect(3.5, 12, 8, 13, 0), Flat(kAluminium[3]));
        c.Draw(RoundRect(1, 1, 7, 5, 1), Body(kSky));
        c.Draw(RoundRect(8, 6.5, 14, 10.5, 1), Body(kButter));
        c.Draw(RoundRect(8, 10.5, 14, 14.5, 1), Body(kChameleon));
        break;
    }
    case 33: {  // wave editor: a waveform on a dark screen
        c.Draw(RoundRect(0.5, 2, 15.5, 14, 1), Paint{kAluminium[5], kAluminium[4], kAluminium[5], 1.0, false});
        // A shape written directly as a point test: a point belongs to the curve if it lies less
        // than one unit above or below v. The second factor varies the height between 0.4 and 1 of
        // the amplitude, so v stays within 3.5 to 12.5 and the stroke within 2.5 to 13.5, inside
        // the screen's 2 to 14.
        Shape wave = [](double x, double y) {
            double v = 8 + 4.5 * sin((x - 1) * 0.9) * (0.4 + 0.6 * fabs(sin(x * 0.35)));
            return x > 1.5 && x < 14.5 && fabs(y - v) < 1.0;
        };
        c.Draw(wave, Flat(kChameleon[0]));
        break;
    }
    case 35:  // external control
        // Puzzle makes a canvas of its own, so the one begun above is dropped.
        return Puzzle(16);
    default:
        break;
    }
    (void)text;
    return c;
}

// Draws one alignment button. The controls are boxes of unequal size, so that what they share
// stands out, and the red guide marks the line, gap or measure that the command makes equal. Every
// value above 12, and any negative one, gives the crop picture.
PictureCanvas Alignment(int button)
{
    PictureCanvas c = Blank(16);
    const Paint box = Body(kSky);
    const Paint guide = Flat(kScarlet[1]);
    switch (button) {
    case 0:  // left
        c.Draw(RoundRect(1, 1, 2, 15, 0), guide);
        // The guide ends at x 2 and both boxes start at 3, while their right ends differ: 14 and
        // 10. The next three cases turn the same arrangement to the other sides.
        c.Draw(RoundRect(3, 2, 14, 6, 0.5), box);
        c.Draw(RoundRect(3, 9, 10, 14, 0.5), box);
        break;
    case 1:  // right
        c.Draw(RoundRect(14, 1, 15, 15, 0), guide);
        c.Draw(RoundRect(2, 2, 13, 6, 0.5), box);
        c.Draw(RoundRect(6, 9, 13, 14, 0.5), box);
        break;
    case 2:  // top
        c.Draw(RoundRect(1, 1, 15, 2, 0), guide);
        c.Draw(RoundRect(2, 3, 6, 14, 0.5), box);
        c.Draw(RoundRect(9, 3, 14, 10, 0.5), box);
        break;
    case 3:  // bottom
        c.Draw(RoundRect(1, 14, 15, 15, 0), guide);
        c.Draw(RoundRect(2, 2, 6, 13, 0.5), box);
        c.Draw(RoundRect(9, 6, 14, 13, 0.5), box);
        break;
    case 4:  // horizontal centres
        c.Draw(RoundRect(7.5, 0, 8.5, 16, 0), guide);
        // Both boxes have their middle at x 8, the guide's middle: 2 to 14 and 4.5 to 11.5. They
        // are painted over the guide, which stays visible above, between and below them.
        c.Draw(RoundRect(2, 2, 14, 6, 0.5), box);
        c.Draw(RoundRect(4.5, 9, 11.5, 14, 0.5), box);
        break;
    case 5:  // vertical centres
        c.Draw(RoundRect(0, 7.5, 16, 8.5, 0), guide);
        c.Draw(RoundRect(2, 2, 6, 14, 0.5), box);
        c.Draw(RoundRect(9, 4.5, 14, 11.5, 0.5), box);
        break;
    case 6:  // equal horizontal spacing
        // Bars 3.5 wide at a step of 5.5 leave equal gaps of 2, at x 4 to 6 and 9.5 to 11.5; the
        // guide strokes underneath mark these gaps.
        for (int i = 0; i < 3; i++)
            c.Draw(RoundRect(0.5 + i * 5.5, 4, 4 + i * 5.5, 12, 0.5), box);
        c.Draw(Union(Segment(4, 14.5, 6.5, 14.5, 1), Segment(9.5, 14.5, 12, 14.5, 1)), guide);
        break;
    case 7:  // equal vertical spacing
        for (int i = 0; i < 3; i++)
            c.Draw(RoundRect(4, 0.5 + i * 5.5, 12, 4 + i * 5.5, 0.5), box);
        c.Draw(Union(Segment(14.5, 4, 14.5, 6.5, 1), Segment(14.5, 9.5, 14.5, 12, 1)), guide);
        break;
    case 8:  // no horizontal space
        c.Draw(RoundRect(1, 4, 8, 12, 0.5), box);
        // The boxes touch at x 8, so the second one has another colour to keep the join visible.
        c.Draw(RoundRect(8, 4, 15, 12, 0.5), Body(kChameleon));
        c.Draw(Union(Polygon({0, 14, 3, 12.5, 3, 15.5}), Polygon({16, 14, 13, 12.5, 13, 15.5})), guide);
        break;
    case 9:  // no vertical space
        c.Draw(RoundRect(4, 1, 12, 8, 0.5), box);
        c.Draw(RoundRect(4, 8, 12, 15, 0.5), Body(kChameleon));
        c.Draw(Union(Polygon({14, 0, 12.5, 3, 15.5, 3}), Polygon({14, 16, 12.5, 13, 15.5, 13})), guide);
        break;
    case 10:  // same width
        c.Draw(RoundRect(2, 2, 14, 6, 0.5), box);
        c.Draw(RoundRect(2, 9, 14, 13, 0.5), Body(kButter));
        c.Draw(Segment(1, 15, 15, 15, 1), guide);
        break;
    case 11:  // same height
        c.Draw(RoundRect(2, 2, 6, 14, 0.5), box);
        c.Draw(RoundRect(9, 2, 13, 14, 0.5), Body(kButter));
        c.Draw(Segment(15, 1, 15, 15, 1), guide);
        break;
    case 12:  // same size
        c.Draw(RoundRect(1, 1, 7, 7, 0.5), box);
        c.Draw(RoundRect(9, 9, 15, 15, 0.5), Body(kButter));
        // Both boxes measure 6 by 6. The arrow goes last because its head reaches into the second
        // box, which begins at 9.
        Arrow(&c, 7.5, 7.5, 11, 11, 1.2, kScarlet);
        break;
    default:  // crop: the dialog fitted round its controls
        c.Draw(Minus(RoundRect(1, 1, 15, 15, 0), RoundRect(2, 2, 14, 14, 0)), Flat(kAluminium[4]));
        c.Draw(RoundRect(4, 4, 12, 12, 0.5), box);
        // The two strokes lie one unit outside the box's left and bottom sides and run across the
        // whole picture, like crop marks.
        c.Draw(Union(Segment(3, 0, 3, 16, 1), Segment(0, 13, 16, 13, 1)), guide);
        break;
    }
    return c;
}

// Draws one stacking button. The orange box is the one being moved, and the order of the Draw
// calls is the picture's meaning: painted last it lies in front, painted first it lies behind.
// Swapping two calls would make a button show the opposite command.
PictureCanvas Order(int button)
{
    PictureCanvas c = Blank(16);
    switch (button) {
    case 0:  // to the front
        c.Draw(RoundRect(1, 1, 10, 10, 0.5), Body(kSky));
        c.Draw(RoundRect(6, 6, 15, 15, 0.5), Body(kOrange));
        break;
    case 1:  // to the back
        c.Draw(RoundRect(6, 1, 15, 10, 0.5), Body(kOrange));
        c.Draw(RoundRect(1, 6, 10, 15, 0.5), Body(kSky));
        break;
    case 2:  // one forward
        // The offset hands Body the shades from index 1 on, a neutral grey for the box that stays
        // in place.
        c.Draw(RoundRect(1, 5, 9, 13, 0.5), Body(kAluminium + 1));
        c.Draw(RoundRect(4, 8, 12, 15, 0.5), Body(kOrange));
        Arrow(&c, 13, 9, 13, 1, 2.2, kChameleon);
        break;
    default:  // one backward
        c.Draw(RoundRect(4, 1, 12, 8, 0.5), Body(kOrange));
        c.Draw(RoundRect(1, 4, 9, 12, 0.5), Body(kAluminium + 1));
        Arrow(&c, 13, 7, 13, 15, 2.2, kScarlet);
        break;
    }
    return c;
}

// Draws the grid button for 0, the magnet for 1 and the test button for any other value.
PictureCanvas Misc(int button)
{
    PictureCanvas c = Blank(16);
    if (button == 0) {  // grid
        c.Draw(RoundRect(1, 1, 15, 15, 1), Paint{kWhite, kAluminium[0], kAluminium[3], 1.0, false});
        // The dots are one unit wide and three apart, at 3, 6, 9 and 12, so the last ends at 13
        // and the margins on both sides are equal.
        for (int y = 0; y < 4; y++) {
            for (int x = 0; x < 4; x++)
                c.Draw(RoundRect(3 + x * 3, 3 + y * 3, 4 + x * 3, 4 + y * 3, 0), Flat(kSky[2]));
        }
    } else if (button == 1) {  // snap: a magnet
        // A ring and a block below its centre make a solid arch; removing x 5 to 11 from y 7 down
        // opens it into a horseshoe with legs 3.5 wide, as thick as the ring itself.
        Shape magnet = Minus(Union(Ring(8, 7, 6.5, 3), RoundRect(1.5, 7, 14.5, 13, 0)), RoundRect(5, 7, 11, 16, 0));
        c.Draw(magnet, Body(kScarlet));
        // The pole caps cover the lower ends of the legs at exactly their widths, 1.5 to 5 and 11
        // to 14.5, so they must be painted after the magnet.
        c.Draw(Union(RoundRect(1.5, 11, 5, 14.5, 0), RoundRect(11, 11, 14.5, 14.5, 0)),
               Paint{kAluminium[0], kAluminium[2], kAluminium[4], 1.0, false});
    } else {  // test: a dialog being run
        Window(&c, 0.5, 1, 13, 12, 3);
        c.Over(PlayBadge(8), 8, 8);
    }
    return c;
}

PictureCanvas CodeButton(int button)
{
    PictureCanvas c = Blank(16);
    // Lines picks its colours from a table of three, so an even grey is given as the same value
    // three times.
    const uint32_t grey[3] = {kAluminium[3], kAluminium[3], kAluminium[3]};
    Page(&c, 2, 1, 14, 15);
    switch (button) {
    case 0:  // comment
        c.Text("/", 3.5, 4, 1, kChameleon[2]);
        c.Text("/", 6.5, 4, 1, kChameleon[2]);
        break;
    case 1:  // uncomment
        c.Text("/", 3.5, 4, 1, kAluminium[3]);
        c.Text("/", 6.5, 4, 1, kAluminium[3]);
        c.Draw(Segment(3, 13, 13, 3, 1.6), Flat(kScarlet[1]));
        break;
    case 5:  // syntax checking
        Lines(&c, 4, 4, 11, 3, 3, grey);
        Check(&c, 6, 7, 8, kChameleon);
        break;
    default:  // automatic member list: a list popping out of a line
        Lines(&c, 4, 3.5, 11, 1, 3, grey);
        // The list starts at y 6, below the single line of code, and reaches x 15, one unit past
        // the page's right side, which lets it appear to float above the sheet.
        c.Draw(RoundRect(5, 6, 15, 15, 0.5), Paint{kWhite, kAluminium[0], kSky[2], 1.0, false});
        for (int i = 0; i < 3; i++)
            c.Draw(RoundRect(6.5, 7.5 + i * 2.4, 13.5 - i, 8.7 + i * 2.4, 0), Flat(i == 0 ? kSky[1] : kAluminium[3]));
        break;
    }
    return c;
}

// Draws one tool of the image editor. Numbers without a case of their own, 2 among them, get the
// square pen.
PictureCanvas ImageTool(int button)
{
    PictureCanvas c = Blank(16);
    switch (button) {
    case 0:
        return Pointer(16);
    case 1: {  // select: a dashed frame
        // The edge test keeps points within 0.6 of the four sides at 2 and 14. The dashes depend
        // on x + y, so they alternate every two units along each side: sums from 8 to just under
        // 10 are painted, those from 10 to just under 12 are not. A single test thus serves all
        // four sides.
        Shape dashes = [](double x, double y) {
            bool edge = (fabs(x - 2) < 0.6 || fabs(x - 14) < 0.6) && y > 1.4 && y < 14.6;
            edge = edge || ((fabs(y - 2) < 0.6 || fabs(y - 14) < 0.6) && x > 1.4 && x < 14.6);
            return edge && (int(floor(x + y)) / 2) % 2 == 0;
        };
        c.Draw(RoundRect(2.5, 2.5, 13.5, 13.5, 0), Flat(kSky[0] & 0x60FFFFFFu));
        c.Draw(dashes, Flat(kAluminium[5]));
        break;
    }
    case 3: {  // dropper
        c.Draw(Segment(3, 13, 10, 6, 2.2), Paint{kWhite, kAluminium[1], kAluminium[4], 0.8, false});
        // The bulb's shades start at index 3 and go up to 5, the highest index of this table used
        // here; a larger offset would read past it.
        c.Draw(Segment(9.5, 6.5, 13, 3, 4), Body(kAluminium + 3));
        c.Draw(Disc(3, 13, 1.6), Body(kSky));
        break;
    }
    default:  // square pen
        c.Draw(RoundRect(1, 8, 8, 15, 0), Body(kScarlet));
        c.Draw(Segment(7, 9, 14, 2, 3), Body(kButter));
        c.Draw(Polygon({5.5, 10.5, 8.5, 7.5, 6, 12}), Flat(kAluminium[5]));
        break;
    }
    return c;
}

// ---------------------------------------------------------------- code elements

PictureCanvas Member(int id, int size)
{
    PictureCanvas c = Blank(size);
    double k = size / 16.0;
    // Set in just the two cases that have an inherited form; the other cases name their colours
    // directly and must not read it.
    const uint32_t* shades = nullptr;
    bool inherited = id == 242 || id == 244;
    const uint32_t grey[3] = {kAluminium[1], kAluminium[3], kAluminium[4]};
    switch (id) {
    case 241:
    case 242:
        shades = inherited ? grey : kSky;
        c.Draw(RoundRect(3 * k, 3 * k, 13 * k, 13 * k, 1.5 * k), Body(shades));
        c.Draw(RoundRect(6 * k, 6 * k, 10 * k, 10 * k, 0.5 * k), Flat(inherited ? kAluminium[0] : kSky[0]));
        break;
    case 243:
    case 244:
        shades = inherited ? grey : kPlum;
        c.Draw(Polygon({8 * k, 1 * k, 15 * k, 8 * k, 8 * k, 15 * k, 1 * k, 8 * k}), Body(shades));
        c.Draw(Polygon({8 * k, 5 * k, 11 * k, 8 * k, 8 * k, 11 * k, 5 * k, 8 * k}), Flat(inherited ? kWhite : kPlum[0]));
        break;
    case 245:
        c.Draw(Flash(1 * k, 1 * k, 14 * k), Body(kButter));
        break;
    case 246:  // message handler: an envelope with a flash
        c.Draw(RoundRect(1 * k, 4 * k, 15 * k, 14 * k, 1 * k), Paint{kWhite, kAluminium[1], kAluminium[4], k, false});
        c.Draw(Union(Segment(1.5 * k, 4.5 * k, 8 * k, 9.5 * k, k), Segment(8 * k, 9.5 * k, 14.5 * k, 4.5 * k, k)),
               Flat(kAluminium[3]));
        // The flash goes over the envelope and its flap lines, in the lower right quarter from (8,
        // 7) to (16, 15).
        c.Draw(Flash(8 * k, 7 * k, 8 * k), Body(kOrange));
        break;
    default:  // resource file: a sheet with an orange picture on it
        Page(&c, 3 * k, 1 * k, 13 * k, 15 * k);
        c.Draw(RoundRect(5 * k, 7 * k, 11 * k, 13 * k, 0.5 * k), Body(kOrange));
        c.Draw(Disc(9.5 * k, 9 * k, 1 * k), Flat(kButter[0]));
        break;
    }
    return c;
}

// Draws a cube in the caller's colour, which must supply three shades. Each face has a single
// tone, the first on top, the second on the left and the third on the right, as if lit from the
// upper left.
PictureCanvas ClassCube(int size, const uint32_t shades[3])
{
    PictureCanvas c = Blank(size);
    double k = size / 16.0;
    Shape top = Polygon({8 * k, 1 * k, 15 * k, 4.5 * k, 8 * k, 8 * k, 1 * k, 4.5 * k});
    Shape left = Polygon({1 * k, 4.5 * k, 8 * k, 8 * k, 8 * k, 15 * k, 1 * k, 11.5 * k});
    Shape right = Polygon({8 * k, 8 * k, 15 * k, 4.5 * k, 15 * k, 11.5 * k, 8 * k, 15 * k});
    c.Draw(left, Paint{shades[1], shades[1], shades[2], 0.8 * k, false});
    c.Draw(right, Paint{shades[2], shades[2], shades[2], 0.8 * k, false});
    // The three faces meet at (8, 8) and share their sides. The top is painted last, so its edge
    // lies over the joints with the other two.
    c.Draw(top, Paint{shades[0], shades[0], shades[2], 0.8 * k, false});
    return c;
}

PictureCanvas Connection(int size)
{
    PictureCanvas c = Blank(size);
    double k = size / 16.0;
    // Each link is a rounded box with a smaller one cut out. The second is the first moved by (6,
    // 2), so they overlap at x 7 to 9, and joining them before painting avoids an edge across that
    // overlap.
    c.Draw(Union(Minus(RoundRect(1 * k, 4 * k, 9 * k, 10 * k, 3 * k), RoundRect(3 * k, 6 * k, 7 * k, 8 * k, 1 * k)),
                 Minus(RoundRect(7 * k, 6 * k, 15 * k, 12 * k, 3 * k), RoundRect(9 * k, 8 * k, 13 * k, 10 * k, 1 * k))),
           Body(kAluminium + 2));
    return c;
}

PictureCanvas DialogWindow(int size)
{
    PictureCanvas c = Blank(size);
    double k = size / 16.0;
    // Positions and caption height are scaled here, while Window's one-pixel inset is not: at size
    // 32 the caption bar covers y 3 to 10 in a frame that starts at 2.
    Window(&c, 1 * k, 1 * k, 15 * k, 15 * k, 4 * k);
    Button(&c, 7 * k, 10 * k, 14 * k, 14 * k);
    c.Draw(RoundRect(2.5 * k, 6.5 * k, 9 * k, 7.5 * k, 0), Flat(kAluminium[3]));
    return c;
}

PictureCanvas IdTag(int size)
{
    PictureCanvas c = Blank(size);
    double k = size / 16.0;
    // The disc is cut out of the tag rather than painted on it, so the hole shows whatever is
    // beneath the picture.
    c.Draw(Minus(Polygon({1 * k, 4 * k, 11 * k, 4 * k, 15 * k, 8 * k, 11 * k, 12 * k, 1 * k, 12 * k}),
                 Disc(12 * k, 8 * k, 1 * k)),
           Body(kButter));
    // Letters are seven units high at scale 1, so a scale of k * 6 / 7 makes them 6 * k high: y 5
    // to 11, leaving one unit to the tag's top and bottom.
    c.Text("ID", 2.5 * k, 5 * k, k * 6 / 7, kChocolate[2]);
    return c;
}

PictureCanvas Puzzle(int size)
{
    PictureCanvas c = Blank(size);
    // At size 16 the body covers x 1 to 12 and y 4 to 15, with knobs of radius 2. Each knob's
    // centre lies half a radius outside the body, at y 3 and x 13, so the discs overlap the body
    // and stick out by three units.
    double s = size, knob = s / 8, low = s / 4, high = s - s / 16;
    Shape body = RoundRect(s / 16, low, s - low, high, s / 24);
    Shape top = Disc((s - low) / 2, low - knob / 2, knob);
    Shape right = Disc(s - low + knob / 2, (low + high) / 2, knob);
    c.Draw(Union(body, Union(top, right)), Body(kChameleon));
    return c;
}

PictureCanvas MenuFile(int size)
{
    PictureCanvas c = Blank(size);
    double k = size / 16.0;
    c.Draw(RoundRect(0.5 * k, 1 * k, 15.5 * k, 5 * k, 0.5 * k), Paint{kAluminium[0], kAluminium[2], kAluminium[4], k, false});
    c.Draw(RoundRect(2 * k, 2 * k, 7 * k, 4.5 * k, 0), Flat(kSky[1]));
    // The open menu starts at y 5, where the bar ends, and shares its left side at x 2 with the
    // highlighted entry, so it seems to hang from that entry.
    c.Draw(RoundRect(2 * k, 5 * k, 12 * k, 15 * k, 0.5 * k), Paint{kWhite, kAluminium[0], kAluminium[4], k, false});
    for (int i = 0; i < 3; i++)
        c.Draw(RoundRect(4 * k, (7 + i * 2.6) * k, (10 - i) * k, (8 + i * 2.6) * k, 0), Flat(kAluminium[4]));
    return c;
}

PictureCanvas ToolBarFile(int size)
{
    PictureCanvas c = Blank(size);
    double k = size / 16.0;
    c.Draw(RoundRect(0.5 * k, 3 * k, 15.5 * k, 13 * k, k), Paint{kAluminium[0], kAluminium[2], kAluminium[4], k, false});
    // The three buttons differ in shape as well as in colour, which keeps them apart at small
    // sizes.
    c.Draw(Disc(4 * k, 8 * k, 2.2 * k), Body(kScarlet));
    c.Draw(RoundRect(6.3 * k, 5.8 * k, 10.3 * k, 10.2 * k, 0.5 * k), Body(kButter));
    c.Draw(Polygon({11.5 * k, 5.5 * k, 15 * k, 8 * k, 11.5 * k, 10.5 * k}), Body(kChameleon));
    return c;
}

PictureCanvas BinaryFile(int size)
{
    PictureCanvas c = Blank(size);
    double k = size / 16.0;
    Page(&c, 2 * k, 1 * k, 14 * k, 15 * k);
    c.Text("01", 3.5 * k, 4 * k, k * 0.9, kSky[2]);
    // The second row is smaller so that it fits: at 0.6 it ends at y 13.7, whereas at the first
    // row's 0.9 it would end at 15.8, below the page's bottom at 15.
    c.Text("10", 3.5 * k, 9.5 * k, k * 0.6, kAluminium[4]);
    return c;
}

// ---------------------------------------------------------------- instruction editor

PictureCanvas Keyword(int id)
{
    PictureCanvas c = Blank(24);
    struct Look {
        int id;
        const uint32_t* shades;
        const char* word;
        double size;
    } looks[] = {
        {255, kSky, "if", 2},       {256, kScarlet, "ret", 1.4}, {257, kChameleon, "", 0}, {258, kPlum, "case", 1},
        {261, kChocolate, "this", 1}, {262, kOrange, "&&", 1.4}, {263, kChameleon, "T", 2}, {264, kScarlet, "F", 2},
        {265, kAluminium + 2, "0", 2},
    };
    for (const Look& look : looks) {
        if (look.id != id)
            continue;
        c.Draw(RoundRect(1, 1, 23, 23, 4), Body(look.shades));
        if (id == 257) {  // a plain instruction: lines of code
            for (int i = 0; i < 3; i++)
                c.Draw(RoundRect(5, 6 + i * 5, 19 - i * 4, 8.5 + i * 5, 0.5), Flat(kWhite));
        } else if (id == 265) {  // null: a crossed-out zero
            c.Text("0", 7, 5, 2, kWhite);
            c.Draw(Segment(6, 19, 18, 5, 1.8), Flat(kAluminium[5]));
        } else {
            // The word is centred by its measured width and by a letter height of seven times the
            // scale: at scale 2 it is 14 high and starts at y 5, the same place as the zero above.
            // A new word must fit the tile at its scale, as nothing shrinks it.
            double width = PictureCanvas::TextWidth(look.word, look.size);
            c.Text(look.word, (24 - width) / 2, (24 - 7 * look.size) / 2, look.size, kWhite);
        }
    }
    return c;
}

// Builds a 48-pixel group picture from the smaller symbols, so a change to one of those shows here
// too. Ids other than 266 and 267 give the group of three files.
PictureCanvas Category(int id)
{
    PictureCanvas c = Blank(48);
    if (id == 266) {  // constants: blocks
        // Three 24-pixel blocks climb to the right from (2, 22) through (13, 13) to (24, 4); the
        // last one ends exactly at the right edge, 48.
        for (int i = 0; i < 3; i++)
            c.Over(Member(241, 24), 2 + i * 11, 22 - i * 9);
    } else if (id == 267) {
        c.Over(IdTag(40), 4, 4);
    } else {
        c.Over(MenuFile(24), 2, 4);
        c.Over(ToolBarFile(24), 22, 10);
        c.Over(Member(247, 24), 12, 22);
    }
    return c;
}

// ---------------------------------------------------------------- program pictures

PictureCanvas IdeIcon(int size)
{
    PictureCanvas c = Blank(size);
    // The layout is made for 48 pixels. Edge widths scale as well but never drop below one pixel:
    // at size 16 the tile's edge would be 0.5 and is held at 1, at 128 it is 4.
    double k = size / 48.0;
    // A blue tile with braces of code and an orange run mark: writing and
    // running programs in one place.
    c.Draw(RoundRect(2 * k, 2 * k, 46 * k, 46 * k, 8 * k), Paint{kSky[0], kSky[2], kSky[2], fmax(1.0, 1.5 * k), true},
           2 * k, 46 * k);
    // Each brace is two strokes that meet at its outer point, and the right one mirrors the left
    // about x 24.
    Shape left = Union(Segment(18 * k, 10 * k, 10 * k, 24 * k, 5 * k), Segment(10 * k, 24 * k, 18 * k, 38 * k, 5 * k));
    Shape right = Union(Segment(30 * k, 10 * k, 38 * k, 24 * k, 5 * k), Segment(38 * k, 24 * k, 30 * k, 38 * k, 5 * k));
    c.Draw(Union(left, right), Paint{kWhite, kAluminium[1], 0, 0, false}, 10 * k, 38 * k);
    c.Draw(Polygon({20 * k, 16 * k, 31 * k, 24 * k, 20 * k, 32 * k}),
           Paint{kOrange[0], kOrange[1], kOrange[2], fmax(1.0, k), false});
    return c;
}

PictureCanvas EditorIcon(int size)
{
    PictureCanvas c = Blank(size);
    double k = size / 48.0;
    Page(&c, 6 * k, 3 * k, 38 * k, 45 * k);
    const uint32_t colours[3] = {kSky[1], kChameleon[2], kPlum[1]};
    Lines(&c, 11 * k, 12 * k, 32 * k, 8, 3.8 * k, colours);
    Shape pencil = Segment(24 * k, 40 * k, 43 * k, 17 * k, 7 * k);
    c.Draw(pencil, Body(kButter));
    c.Draw(Polygon({20 * k, 45 * k, 21 * k, 36 * k, 27 * k, 41 * k}), Flat(kChocolate[2]));
    return c;
}

PictureCanvas UpdateIcon(int size)
{
    PictureCanvas c = Blank(size);
    double k = size / 48.0;
    c.Draw(Disc(24 * k, 24 * k, 22 * k), Paint{kSky[0], kSky[2], kSky[2], fmax(1.0, 1.5 * k), true});
    // The ring, 9 to 15 units from the centre, is cut at y 24 into an upper and a lower half,
    // which the Draw calls below cut again at x 24 into quarters.
    Shape upper = Minus(Ring(24 * k, 24 * k, 15 * k, 9 * k), RoundRect(0, 24 * k, 48 * k, 48 * k, 0));
    Shape lower = Minus(Ring(24 * k, 24 * k, 15 * k, 9 * k), RoundRect(0, 0, 48 * k, 24 * k, 0));
    // The heads sit where the halves meet: the right one points down and the left one up, so both
    // arrows turn clockwise.
    Shape heads = Union(Polygon({33 * k, 23 * k, 45 * k, 23 * k, 39 * k, 31 * k}),
                        Polygon({3 * k, 25 * k, 15 * k, 25 * k, 9 * k, 17 * k}));
    // Green takes the upper right and lower left quarters together with both heads; white takes
    // the other two. The two colours read as two arrows chasing each other.
    c.Draw(Union(Union(Minus(upper, RoundRect(0, 0, 24 * k, 48 * k, 0)), Minus(lower, RoundRect(24 * k, 0, 48 * k, 48 * k, 0))), heads),
           Paint{kChameleon[0], kChameleon[1], kChameleon[2], fmax(1.0, k), false});
    c.Draw(Union(Minus(upper, RoundRect(24 * k, 0, 48 * k, 48 * k, 0)), Minus(lower, RoundRect(0, 0, 24 * k, 48 * k, 0))),
           Paint{kWhite, kAluminium[1], kAluminium[3], fmax(1.0, k), false});
    return c;
}

PictureCanvas SetupIcon(int size)
{
    PictureCanvas c = Blank(size);
    double k = size / 48.0;
    // A box being unpacked, a green arrow going into it.
    c.Draw(RoundRect(4 * k, 20 * k, 44 * k, 45 * k, 2 * k), Paint{kChocolate[0], kChocolate[1], kChocolate[2], fmax(1.0, k), true});
    c.Draw(Polygon({4 * k, 20 * k, 12 * k, 12 * k, 36 * k, 12 * k, 44 * k, 20 * k}),
           Paint{kChocolate[0], kChocolate[0], kChocolate[2], fmax(1.0, k), false});
    // The tape keeps at most 0xC0 of its opacity, so that the box shows through a little.
    c.Draw(RoundRect(20 * k, 20 * k, 28 * k, 45 * k, 0), Flat(kButter[0] & 0xC0FFFFFFu));
    // The arrow is painted last and its point reaches y 30, ten units below the front's upper edge
    // at 20, so it appears to enter the box.
    Arrow(&c, 24 * k, 1 * k, 24 * k, 30 * k, 9 * k, kChameleon);
    return c;
}

PictureCanvas ProgramIcon(int size)
{
    PictureCanvas c = Blank(size);
    double k = size / 48.0;
    c.Draw(RoundRect(2 * k, 5 * k, 46 * k, 43 * k, 3 * k), Paint{kAluminium[0], kAluminium[2], kAluminium[5], fmax(1.0, k), false});
    // Unlike in the Window helper, the insets here are multiplied by k, so the frame keeps its
    // proportions in large icons.
    c.Draw(RoundRect(3 * k, 6 * k, 45 * k, 14 * k, 2 * k), Paint{kSky[0], kSky[2], 0, 0, false}, 6 * k, 14 * k);
    c.Draw(RoundRect(5 * k, 16 * k, 43 * k, 41 * k, 0), Paint{kWhite, kAluminium[0], kAluminium[3], fmax(1.0, k * 0.7), false});
    c.Draw(Disc(40 * k, 10 * k, 2.5 * k), Body(kScarlet));
    Button(&c, 28 * k, 32 * k, 40 * k, 38 * k);
    c.Draw(RoundRect(9 * k, 20 * k, 32 * k, 22.5 * k, 0), Flat(kAluminium[3]));
    c.Draw(RoundRect(9 * k, 25 * k, 26 * k, 27.5 * k, 0), Flat(kAluminium[3]));
    return c;
}

PictureCanvas Logo()
{
    PictureCanvas c(64, 64);
    // A 44-pixel icon at x 10 leaves 10 pixels on each side of the 64; the name below is centred
    // by its measured width and, at scale 1.5, covers y 50 to 60.5.
    c.Over(IdeIcon(44), 10, 0);
    const char* name = "Mivoka";
    double width = PictureCanvas::TextWidth(name, 1.5);
    c.Text(name, (64 - width) / 2, 50, 1.5, kSky[2]);
    return c;
}

PictureCanvas Splash()
{
    PictureCanvas c(480, 300);
    c.Draw(RoundRect(0, 0, 480, 300, 10), Paint{kSky[0], kSky[2], kSky[2], 2.0, true});
    // A sheen over the lower half: white that goes from fully transparent at y 150 to 0x30, about
    // 19% opaque, at the bottom. It must precede the icon and the name, or it would veil them.
    c.Draw(RoundRect(2, 150, 478, 298, 8), Paint{0x00FFFFFFu, 0x30FFFFFFu, 0, 0, false}, 150, 300);
    // The 128-pixel icon covers y 86 to 214, so it is centred in the height of 300.
    c.Over(IdeIcon(128), 40, 86);
    c.Text("Mivoka", 200, 112, 7, kWhite);
    c.Draw(RoundRect(200, 182, 440, 184, 0), Flat(0xB0FFFFFFu));
    return c;
}

PictureCanvas Balloon()
{
    PictureCanvas c(420, 120);
    c.Draw(RoundRect(0, 0, 420, 120, 16), Paint{kScarlet[1], kScarlet[2], 0xFF5A0000u, 2.0, true});
    c.Draw(Disc(42, 60, 26), Paint{kWhite, kAluminium[1], kAluminium[3], 1.0, false});
    // The exclamation mark takes the balloon's darker red and must follow the white disc it stands
    // on. To the right of the disc, from x 68 on, the balloon stays plain.
    c.Draw(Union(RoundRect(39, 42, 45, 64, 2), Disc(42, 72, 3.5)), Flat(kScarlet[2]));
    return c;
}

PictureCanvas Skin()
{
    PictureCanvas c(64, 64);
    // The box stays one pixel inside the canvas on every side, which leaves room for its edge.
    c.Draw(RoundRect(1, 1, 63, 63, 6), Paint{kWhite, kAluminium[2], kAluminium[4], 1.0, true});
    return c;
}

}  // namespace drawings
