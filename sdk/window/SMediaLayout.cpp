/*
 * Turns single-byte text into one measured block or into lines of styled runs, and draws either
 * with GDI+. Tagged text passes through ParseTags, BuildLines, MeasureLines and PlaceRuns, in that
 * order, since each step uses the results of the one before; plain text is measured and drawn as a
 * single string. Font, area width, wrapping and alignment must be set before measuring, because
 * drawing relies on the stored sizes and positions. Scrolling and vertical alignment are applied
 * only while drawing, which also reports where the links ended up.
 */
#include "SMediaLayout.h"

#include <cstring>

#include "SFileMem.h"
#include "SImage.h"
#include "SResourceEntries.h"

using namespace Gdiplus;

namespace {

// Measuring rectangles are this wide or high when nothing limits them.
const REAL kUnlimited = 2147483648.0f;

struct TagName {
    const char* name;
    int kind;
};

// Names are compared whole and without regard to case, so L, LEFT and LINK cannot be confused and
// the order of the entries does not matter.
const TagName kTagNames[] = {
    {"B", SMediaLayout::TAG_BOLD},       {"I", SMediaLayout::TAG_ITALIC},
    {"U", SMediaLayout::TAG_UNDERLINE},  {"LINK", SMediaLayout::TAG_LINK},
    {"IMG", SMediaLayout::TAG_IMAGE},    {"LEFT", SMediaLayout::TAG_LEFT},
    {"L", SMediaLayout::TAG_LEFT},       {"CENTER", SMediaLayout::TAG_CENTER},
    {"C", SMediaLayout::TAG_CENTER},     {"RIGHT", SMediaLayout::TAG_RIGHT},
    {"R", SMediaLayout::TAG_RIGHT},
};

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Two hexadecimal characters at a fixed place of the tag; 0 when they are not.
int HexPair(const char* tag, int length, int at)
{
    if (at + 1 >= length)
        return 0;
    int high = HexDigit(tag[at]), low = HexDigit(tag[at + 1]);
    return high < 0 || low < 0 ? 0 : high * 16 + low;
}

// Digits sit at fixed places after "<#": red at 2, green at 4, blue at 6 and, only in a tag of
// exactly 11 characters, alpha at 8. "<#FF8000>" gives 0xFEFF8000 and "<#FF800080>" gives
// 0x80FF8000. Alpha is capped at 254, and a missing or unreadable pair counts as 0.
ARGB ColorOfTag(const char* tag, int length)
{
    ARGB alpha = 254;
    if (length == 11) {
        int read = HexPair(tag, length, 8);
        alpha = ARGB(read > 254 ? 254 : read);
    }
    return alpha << 24 | ARGB(HexPair(tag, length, 2)) << 16 | ARGB(HexPair(tag, length, 4)) << 8 |
           ARGB(HexPair(tag, length, 6));
}

// Recognises the tag text from "<" to ">" inclusive; false for an unknown tag.
bool RecogniseTag(const char* tag, int length, SMediaLayout::Tag* out)
{
    out->opening = !(length > 1 && tag[1] == '/');
    out->color = 0;
    const char* name = tag + (out->opening ? 1 : 2);
    // Leaves out the brackets and the slash: "<B>" has 3 characters and "</B>" has 4, and both
    // give a name length of 1. For "<>" the length is 0, which matches nothing.
    int nameLength = length - (out->opening ? 2 : 3);
    // Whatever follows the "#" is accepted, so a closing colour tag need not repeat its digits.
    if (nameLength >= 0 && name[0] == '#') {
        out->kind = SMediaLayout::TAG_COLOR;
        if (out->opening)
            out->color = ColorOfTag(tag, length);
        return true;
    }
    for (const TagName& known : kTagNames) {
        if (int(strlen(known.name)) == nameLength && _strnicmp(known.name, name, size_t(nameLength)) == 0) {
            out->kind = known.kind;
            return true;
        }
    }
    return false;
}

// The end is exclusive and the result counts from the start of s, not from the search position; -1
// means not found.
int FindIn(const char* s, int from, int end, char c)
{
    const void* hit = memchr(s + from, c, size_t(end - from));
    return hit ? int(static_cast<const char*>(hit) - s) : -1;
}

}  // namespace

// The style while the tag records are walked.
struct SMediaLayout::Style {
    // Counters let tags of one kind nest: after "<B><B>" a single "</B>" leaves the text bold.
    // Link and image are plain switches that the first closing tag turns off.
    int bold = 0, italic = 0, underline = 0;
    int left = 0, center = 0, right = 0;
    bool link = false, image = false;
    std::vector<ARGB> colors;

    // A closing tag without an opening one is ignored, so the counter cannot go negative and
    // swallow a later opening tag.
    static void Count(int* counter, bool opening)
    {
        if (opening)
            ++*counter;
        else if (*counter > 0)
            --*counter;
    }

    void Apply(const Tag& tag)
    {
        switch (tag.kind) {
        case TAG_BOLD: Count(&bold, tag.opening); break;
        case TAG_ITALIC: Count(&italic, tag.opening); break;
        case TAG_UNDERLINE: Count(&underline, tag.opening); break;
        case TAG_LEFT: Count(&left, tag.opening); break;
        case TAG_CENTER: Count(&center, tag.opening); break;
        case TAG_RIGHT: Count(&right, tag.opening); break;
        case TAG_LINK: link = tag.opening; break;
        case TAG_IMAGE: image = tag.opening; break;
        case TAG_COLOR:
            // BuildLines puts the default text colour at the bottom. It is never popped, so
            // colors.back() is valid however many closing tags follow.
            if (tag.opening)
                colors.push_back(tag.color);
            else if (colors.size() > 1)
                colors.pop_back();
            break;
        default: break;
        }
    }

    // Right beats centre and centre beats left, whatever the nesting; -1 means that no alignment
    // tag is open and the view's own setting applies.
    int Alignment() const { return right > 0 ? 2 : (center > 0 ? 1 : (left > 0 ? 0 : -1)); }
};

ARGB SMediaLayout::ViewColor(COLORREF rgb)
{
    // COLORREF keeps red in the lowest byte and ARGB keeps blue there, so the parts are moved one
    // by one: RGB(255, 128, 0) becomes 0xFEFF8000.
    return 0xFE000000u | ARGB(GetRValue(rgb)) << 16 | ARGB(GetGValue(rgb)) << 8 | GetBValue(rgb);
}

COLORREF SMediaLayout::RgbOf(ARGB color)
{
    return RGB((color >> 16) & 0xFF, (color >> 8) & 0xFF, color & 0xFF);
}

SMediaLayout::SMediaLayout()
    : windowFont(nullptr), textColor(ViewColor(GetSysColor(COLOR_WINDOWTEXT))),
      linkColor(ViewColor(GetSysColor(COLOR_HIGHLIGHT))), alignFlags(0x10), wrapping(false),
      areaWidth(0), resource(nullptr), textWidth(0), textHeight(0)
{
    // Gives the wide buffer its terminator, so measuring or drawing before any text is set finds a
    // valid empty string.
    SetText("");
}

SMediaLayout::~SMediaLayout() = default;

void SMediaLayout::SetText(const char* value)
{
    text = value ? value : "";
    // One UTF-16 unit per byte of the single-byte text, so run positions index both.
    int length = text.GetLength();
    wide.assign(size_t(length) + 1, L'\0');
    for (int i = 0; i < length; ++i) {
        char c = text.GetBuffer()[i];
        // Stays in place when the byte cannot be converted on its own, which keeps the positions
        // aligned.
        wchar_t w = L'?';
        MultiByteToWideChar(CP_ACP, 0, &c, 1, &w, 1);
        wide[size_t(i)] = w;
    }
}

void SMediaLayout::Clear()
{
    // Runs point into the image cache without owning the images, so lines and cache have to be
    // emptied together.
    lines.clear();
    imageCache.clear();
    textWidth = textHeight = 0;
}

const SMediaLayout::Line* SMediaLayout::GetLine(int index) const
{
    return index >= 0 && index < int(lines.size()) ? lines[size_t(index)].get() : nullptr;
}

int SMediaLayout::GetLineWidth(int index) const
{
    const Line* line = GetLine(index);
    return line ? line->width : 0;
}

int SMediaLayout::GetLineHeight(int index) const
{
    const Line* line = GetLine(index);
    return line ? line->height : 0;
}

int SMediaLayout::HorizontalOf(int flags)
{
    // When both bits are set, right wins: 3 gives 2.
    return (flags & 2) ? 2 : ((flags & 1) ? 1 : 0);
}

StringFormat* SMediaLayout::MakeFormat(int horizontal, int vertical) const
{
    // The generic format is an object shared by the whole process, so a copy is changed instead.
    // The caller owns the copy and must delete it.
    StringFormat* format = StringFormat::GenericTypographic()->Clone();
    // Trailing spaces must count, or a run ending in a space would measure too narrow and the next
    // run would move up against it. SetFormatFlags replaces the flags of the copied format.
    INT flags = StringFormatFlagsMeasureTrailingSpaces | (wrapping ? 0 : StringFormatFlagsNoWrap);
    format->SetFormatFlags(flags);
    static const StringAlignment kAlign[3] = {StringAlignmentNear, StringAlignmentCenter,
                                              StringAlignmentFar};
    format->SetAlignment(kAlign[horizontal < 0 || horizontal > 2 ? 0 : horizontal]);
    format->SetLineAlignment(kAlign[vertical < 0 || vertical > 2 ? 0 : vertical]);
    return format;
}

HFONT SMediaLayout::FontOrDefault() const
{
    return windowFont ? windowFont : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

// Each record holds the text spans that follow its tag, as paired starts and ends; a further pair
// in the same record begins a new line. For "a<B>b</B>", CR LF, "c" the start record gets 0-1, the
// opening tag 4-5, and the closing tag 9-9 and 11-12. While a line is scanned, the last record has
// exactly one start still waiting for its end.
std::vector<SMediaLayout::Tag> SMediaLayout::ParseTags(const SString& source)
{
    std::vector<Tag> tags;
    tags.push_back({TAG_START, true, {0}, {}, 0});
    const char* s = source.GetBuffer();
    int length = source.GetLength();
    int pos = 0;
    while (pos < length) {
        int lineEnd = pos;
        while (lineEnd < length && s[lineEnd] != '\r' && s[lineEnd] != '\n')
            ++lineEnd;
        int scan = pos;
        while (scan < lineEnd) {
            int open = FindIn(s, scan, lineEnd, '<');
            int close = FindIn(s, scan, lineEnd, '>');
            // Without a "<" followed by a ">" the rest of the line is ordinary text. Tags cannot
            // reach across a line break.
            if (open < 0 || close < 0 || close < open)
                break;
            Tag tag;
            // An unknown tag closes no span, so it stays in the text and is shown as written.
            if (RecogniseTag(s + open, close - open + 1, &tag)) {
                tags.back().ends.push_back(open);
                tag.starts.push_back(close + 1);
                tags.push_back(std::move(tag));
            }
            scan = close + 1;
        }
        // -1 marks an empty line, to tell it from an empty span beside a tag, where start and end
        // are merely equal.
        tags.back().ends.push_back(lineEnd == pos ? -1 : lineEnd);
        int next = lineEnd;
        // CR LF counts as one break, and a lone CR or LF as one as well.
        if (next < length && s[next] == '\r')
            ++next;
        if (next < length && s[next] == '\n' && (next == lineEnd || s[lineEnd] == '\r'))
            ++next;
        // A break at the very end opens no further span, so "a" followed by a break gives one
        // line.
        if (next < length)
            tags.back().starts.push_back(next);
        pos = next;
    }
    // Reached with an open start only for empty text, where the loop never ran.
    if (tags.back().ends.size() < tags.back().starts.size())
        tags.back().ends.push_back(length);
    return tags;
}

void SMediaLayout::NewLine(int align, int fontHeight)
{
    std::unique_ptr<Line> line(new Line());
    line->width = 0;
    // Starting from the font height keeps empty lines from collapsing.
    line->height = fontHeight;
    line->align = align;
    lines.push_back(std::move(line));
}

// The end is exclusive, and the run goes to the last line, which must exist. The base font
// supplies face and size, while weight, italic and underline come from the tags alone.
void SMediaLayout::AddRun(const Style& style, const LOGFONTA& base, int start, int end)
{
    std::unique_ptr<Run> run(new Run());
    run->start = start;
    run->length = end - start;
    run->rect = RectF(0, 0, 0, 0);
    run->font = base;
    run->font.lfWeight = style.bold > 0 ? 700 : 400;
    run->font.lfItalic = style.italic > 0 ? 1 : 0;
    run->font.lfUnderline = (style.underline > 0 || style.link) ? 1 : 0;
    // Inside a link the link colour overrides any colour tag.
    run->color = style.link ? linkColor : style.colors.back();
    run->link = style.link;
    // The text between image tags is the name of the image. If it cannot be loaded the pointer
    // stays null and the name is drawn as text.
    run->image = style.image ? FindImage(text.Mid(start, end - start)) : nullptr;
    run->align = 0;
    lines.back()->runs.push_back(std::move(run));
}

void SMediaLayout::BuildLines(const std::vector<Tag>& tags, const LOGFONTA& base, int fontHeight)
{
    // The first line has to exist before the loop, which reads lines.back() for every tag.
    NewLine(-1, fontHeight);
    Style style;
    style.colors.push_back(textColor);
    for (const Tag& tag : tags) {
        style.Apply(tag);
        int align = style.Alignment();
        // Alignment belongs to a whole line and can only rise there, so "<C>a</C>b" centres both
        // letters. The line after it starts with the alignment in force by then.
        if (align > lines.back()->align)
            lines.back()->align = align;
        size_t pairs = tag.starts.size() < tag.ends.size() ? tag.starts.size() : tag.ends.size();
        for (size_t i = 0; i < pairs; ++i) {
            int start = tag.starts[i], end = tag.ends[i];
            if (end == -1) {
                // The empty line is the one already open, so only its successor is added. "a", two
                // breaks and "b" therefore give three lines.
                NewLine(align, fontHeight);
                continue;
            }
            if (end - start > 0)
                AddRun(style, base, start, end);
            // Only a following span in the same record means a line break; spans of different
            // records share a line.
            if (i + 1 < pairs)
                NewLine(align, fontHeight);
        }
    }
}

void SMediaLayout::MeasureLines(Graphics* graphics)
{
    // The limit applies to each run by itself, not to the line as a whole.
    REAL width = wrapping ? REAL(areaWidth) : kUnlimited;
    HDC dc = graphics->GetHDC();
    for (auto& line : lines) {
        int horizontal = HorizontalOf(line->align >= 0 ? line->align : alignFlags);
        for (auto& run : line->runs) {
            run->align = horizontal;
            if (run->image) {
                run->rect.Width = REAL(run->image->GetWidth());
                run->rect.Height = REAL(run->image->GetHeight());
            } else {
                Font font(dc, &run->font);
                StringFormat* format = MakeFormat(horizontal, 0);
                RectF bounds;
                graphics->MeasureString(wide.data() + run->start, run->length, &font,
                                        RectF(0, 0, width, kUnlimited), format, &bounds);
                delete format;
                run->rect.Width = REAL(int(bounds.Width));
                run->rect.Height = REAL(int(bounds.Height));
            }
            // A line is as wide as its runs together and as high as the tallest of them, but never
            // lower than the font height set in NewLine.
            line->width += int(run->rect.Width);
            if (int(run->rect.Height) > line->height)
                line->height = int(run->rect.Height);
        }
    }
    graphics->ReleaseHDC(dc);
}

void SMediaLayout::PlaceRuns()
{
    for (auto& line : lines) {
        int horizontal = line->align >= 0 ? line->align : HorizontalOf(alignFlags);
        if (horizontal == 2) {
            // Laid out from the right edge backwards: in an area of 100, runs of 30 and 20 start
            // at 50 and 80.
            REAL x = REAL(areaWidth);
            for (size_t i = line->runs.size(); i-- > 0;) {
                x -= line->runs[i]->rect.Width;
                line->runs[i]->rect.X = x;
            }
            continue;
        }
        // The same runs centred start at 25 and 55. A line wider than the area gets a negative
        // start and sticks out on both sides.
        REAL x = horizontal == 1 ? REAL(int(areaWidth / 2.0 - line->width / 2.0)) : 0;
        for (auto& run : line->runs) {
            run->rect.X = x;
            x += run->rect.Width;
        }
    }
}

void SMediaLayout::Parse()
{
    Clear();
    HFONT font = FontOrDefault();
    LOGFONTA base = {};
    GetObjectA(font, sizeof base, &base);
    HDC screen = GetDC(nullptr);
    int fontHeight;
    {
        // The inner block destroys the GDI+ objects before the screen context they were made from
        // is released.
        Graphics graphics(screen);
        Font measureFont(screen, font);
        fontHeight = int(measureFont.GetHeight(&graphics));
        BuildLines(ParseTags(text), base, fontHeight);
        MeasureLines(&graphics);
    }
    ReleaseDC(nullptr, screen);
    textWidth = textHeight = 0;
    // The text is as wide as its widest line and as high as all lines together. PlaceRuns comes
    // afterwards because it needs the measured widths.
    for (auto& line : lines) {
        textWidth = line->width > textWidth ? line->width : textWidth;
        textHeight += line->height;
    }
    PlaceRuns();
}

void SMediaLayout::MeasurePlain()
{
    // Plain text keeps no lines, so line width and height queries answer 0 in this mode.
    Clear();
    HDC screen = GetDC(nullptr);
    {
        Graphics graphics(screen);
        Font font(screen, FontOrDefault());
        int vertical = (alignFlags & 0x20) ? 2 : ((alignFlags & 0x10) ? 1 : 0);
        StringFormat* format = MakeFormat(HorizontalOf(alignFlags), vertical);
        RectF bounds;
        graphics.MeasureString(wide.data(), -1, &font,
                               RectF(0, 0, wrapping ? REAL(areaWidth) : kUnlimited, kUnlimited),
                               format, &bounds);
        delete format;
        // Adding one makes up for the fraction the conversion cuts off: 41.6 becomes 42.
        textWidth = int(bounds.Width) + 1;
        textHeight = int(bounds.Height) + 1;
    }
    ReleaseDC(nullptr, screen);
}

// The cache owns the images, and a returned pointer is good until Clear. Pointers survive growth
// of the vector because it holds the images indirectly. A failed load is not remembered, so the
// next run with that name tries again.
SImage* SMediaLayout::FindImage(const SString& name)
{
    if (!resource)
        return nullptr;
    for (auto& cached : imageCache) {
        if (cached->GetName().CompareNoCase(name.GetBuffer()) == 0)
            return cached.get();
    }
    std::unique_ptr<SImage> image(new SImage());
    image->SetName(name.GetBuffer());
    SFileMem entry;
    if (!resource->ReadEntry((SString("image\\") + name).GetBuffer(), &entry))
        return nullptr;
    entry.Begin();
    if (!image->Load(&entry, -1))
        return nullptr;
    imageCache.push_back(std::move(image));
    return imageCache.back().get();
}

// Coordinates are those used for drawing. The right and bottom edges do not count as inside, and
// the first match wins where rectangles overlap.
int SMediaLayout::HitTestLink(const std::vector<Link>& links, int x, int y)
{
    POINT point = {x, y};
    for (size_t i = 0; i < links.size(); ++i) {
        if (PtInRect(&links[i].rect, point))
            return int(i);
    }
    return -1;
}

void SMediaLayout::Draw(Graphics* graphics, const View& view, bool tags, std::vector<Link>* links) const
{
    // Emptied before anything else, so a plain or skipped drawing leaves no links from an earlier
    // one.
    if (links)
        links->clear();
    if (!graphics)
        return;
    const RECT& a = view.area;
    // Clip region and text rendering hint are put back at the end, so the caller's graphics object
    // keeps its own settings.
    GraphicsState saved = graphics->Save();
    graphics->SetClip(Rect(a.left, a.top, a.right > a.left ? a.right - a.left : 0,
                           a.bottom > a.top ? a.bottom - a.top : 0));
    graphics->SetTextRenderingHint(TextRenderingHintSingleBitPerPixelGridFit);
    if (tags)
        DrawLines(graphics, view, links);
    else
        DrawPlain(graphics, view);
    graphics->Restore(saved);
}

void SMediaLayout::DrawLines(Graphics* graphics, const View& view, std::vector<Link>* links) const
{
    const RECT& a = view.area;
    int originX = a.left + view.scrollX;
    int originY = a.top + view.scrollY;
    // Vertical alignment holds only for text at rest. The automatic flag is tested too, because a
    // running scroll may pass through offset 0 and would jump to the aligned place there. In an
    // area from 0 to 100, text 30 high starts at 35 when centred and at 70 at the bottom.
    if (view.scrollY == 0 && !view.autoScrollY) {
        if (alignFlags & 0x20)
            originY = a.bottom - textHeight;
        else if (alignFlags & 0x10)
            originY = (a.top + a.bottom) / 2 - textHeight / 2;
    }
    HDC screen = GetDC(nullptr);
    int lineTop = originY;
    for (const auto& line : lines) {
        // Lines run downwards, so none after this one can be visible.
        if (lineTop >= a.bottom)
            break;
        if (lineTop + line->height < 0) {
            lineTop += line->height;
            continue;
        }
        for (const auto& run : line->runs) {
            RectF box(run->rect.X + REAL(originX), REAL(lineTop) + run->rect.Y, run->rect.Width,
                      run->rect.Height + 1);
            if (run->image) {
                run->image->DrawAt(graphics, int(box.X), int(box.Y), -1, -1);
            } else {
                Font font(screen, &run->font);
                SolidBrush brush((Color(run->color)));
                StringFormat* format = MakeFormat(run->align, 0);
                graphics->DrawString(wide.data() + run->start, run->length, &font, box, format, &brush);
                delete format;
            }
            if (run->link && links) {
                // One entry is made per run, so a link that spans several runs is reported in
                // pieces, each with its own text and rectangle.
                Link link;
                link.text = text.Mid(run->start, run->length);
                link.rect = {LONG(box.X), LONG(box.Y), LONG(box.X + box.Width),
                             LONG(box.Y + run->rect.Height + 1)};
                links->push_back(link);
            }
        }
        lineTop += line->height;
    }
    ReleaseDC(nullptr, screen);
}

void SMediaLayout::DrawPlain(Graphics* graphics, const View& view) const
{
    const RECT& a = view.area;
    REAL width = REAL(a.right - a.left), height = REAL(a.bottom - a.top);
    if (view.scrollX < 0)
        width += REAL(-view.scrollX);
    if (view.scrollY < 0)
        height += REAL(-view.scrollY);
    // An automatic scroll counts as scrolled even at offset 0, so the text does not snap to its
    // alignment while passing through it.
    bool scrolledX = view.scrollX != 0 || view.autoScrollX;
    bool scrolledY = view.scrollY != 0 || view.autoScrollY;
    int vertical = (alignFlags & 0x20) ? 2 : ((alignFlags & 0x10) ? 1 : 0);
    // On a scrolled axis the offset counts from the left or top edge, so alignment there is
    // dropped: centred text with scrollX 5 starts 5 pixels right of the area's left edge.
    StringFormat* format = MakeFormat(scrolledX ? 0 : HorizontalOf(alignFlags), scrolledY ? 0 : vertical);
    if (scrolledX)
        width = REAL(a.right - a.left);
    else if (view.trimming)
        format->SetTrimming(StringTrimmingEllipsisCharacter);
    // Lines below the area must stay in the box so that scrolling can bring them up; the clip set
    // in Draw hides what lies outside.
    if (scrolledY)
        height = kUnlimited;
    RectF box(REAL(a.left + view.scrollX), REAL(a.top + view.scrollY), width, height);
    HDC screen = GetDC(nullptr);
    {
        Font font(screen, FontOrDefault());
        SolidBrush brush((Color(textColor)));
        graphics->DrawString(wide.data(), -1, &font, box, format, &brush);
    }
    ReleaseDC(nullptr, screen);
    delete format;
}
