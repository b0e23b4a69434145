// SMediaLayout: the text of the media view parsed in its small tag language
// (bold, italic, underline, colours, links, images from the resource
// package, per-line alignment) and laid out into lines of runs, or measured
// as one plain block when tags are off. The view window draws the lines.
//
// Tags are the text from "<" to the next ">" on one line; opening and closing
// tags are counted, not matched; unknown tags stay in the text as written.
#pragma once

#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include <memory>
#include <vector>

#include "SString.h"

class SImage;
class SResourceEntries;

class SMediaLayout {
public:
    enum TagKind {
        TAG_START = 0,
        TAG_BOLD,
        TAG_ITALIC,
        TAG_UNDERLINE,
        TAG_COLOR,
        TAG_LINK,
        TAG_IMAGE,
        TAG_LEFT,
        TAG_CENTER,
        TAG_RIGHT,
    };

    // One recognised tag and the pieces of text that follow it, one pair of
    // positions (end exclusive) per text line; an end of -1 is an empty line.
    struct Tag {
        int kind;
        bool opening;
        std::vector<int> starts;
        std::vector<int> ends;
        Gdiplus::ARGB color;
    };

    // One run: a piece of text in one style, or one image.
    struct Run {
        int start;
        int length;
        Gdiplus::RectF rect;
        LOGFONTA font;
        Gdiplus::ARGB color;
        bool link;
        SImage* image;  // owned by the image cache
        int align;      // 0 near, 1 centre, 2 far
    };

    struct Line {
        int width;
        int height;
        int align;  // -1: the control's own flags
        std::vector<std::unique_ptr<Run>> runs;
    };

    // A link run as drawn by the last paint, in client coordinates.
    struct Link {
        SString text;
        RECT rect;
    };

    // Where and how the text is drawn: the text area in client coordinates,
    // the scroll offsets, which axes scroll automatically, ellipsis trimming.
    struct View {
        RECT area;
        int scrollX;
        int scrollY;
        bool autoScrollX;
        bool autoScrollY;
        bool trimming;
    };

    SMediaLayout();
    ~SMediaLayout();

    // Inputs; none of them lays out again on its own.
    void SetText(const char* text);
    const SString& GetText() const { return text; }
    const wchar_t* GetWideText() const { return wide.data(); }
    int GetWideLength() const { return int(wide.size()) - 1; }
    void SetFont(HFONT font) { windowFont = font; }
    void SetTextColor(Gdiplus::ARGB color) { textColor = color; }
    Gdiplus::ARGB GetTextColor() const { return textColor; }
    void SetLinkColor(Gdiplus::ARGB color) { linkColor = color; }
    Gdiplus::ARGB GetLinkColor() const { return linkColor; }
    void SetAlign(int flags) { alignFlags = flags; }
    int GetAlign() const { return alignFlags; }
    void SetWrapping(bool on) { wrapping = on; }
    bool IsWrapping() const { return wrapping; }
    void SetAreaWidth(int width) { areaWidth = width < 0 ? 0 : width; }
    void SetResource(SResourceEntries* package) { resource = package; }

    // The tag records of a text, in order (the parse's first half).
    static std::vector<Tag> ParseTags(const SString& text);
    // Parses and lays out the text into lines (tags on).
    void Parse();
    // Measures the whole text as one block (tags off).
    void MeasurePlain();

    int GetTextWidth() const { return textWidth; }
    int GetTextHeight() const { return textHeight; }
    int GetLineCount() const { return int(lines.size()); }
    const Line* GetLine(int index) const;
    int GetLineWidth(int index) const;
    int GetLineHeight(int index) const;
    void Clear();

    // Draws the laid-out lines (tags on) or the plain text (tags off);
    // links drawn are listed in links (tags on only).
    void Draw(Gdiplus::Graphics* graphics, const View& view, bool tags, std::vector<Link>* links) const;
    // Index of the first link whose rectangle holds the point; -1 for none.
    static int HitTestLink(const std::vector<Link>& links, int x, int y);

    // Colours of the view carry the alpha 0xFE.
    static Gdiplus::ARGB ViewColor(COLORREF rgb);
    static COLORREF RgbOf(Gdiplus::ARGB color);

    // Horizontal alignment of the control's flags (0 near, 1 centre, 2 far).
    static int HorizontalOf(int flags);
    // The string format the view measures and draws with; the caller deletes it.
    Gdiplus::StringFormat* MakeFormat(int horizontal, int vertical) const;

private:
    SMediaLayout(const SMediaLayout&) = delete;
    SMediaLayout& operator=(const SMediaLayout&) = delete;

    struct Style;
    void BuildLines(const std::vector<Tag>& tags, const LOGFONTA& base, int fontHeight);
    void AddRun(const Style& style, const LOGFONTA& base, int start, int end);
    void NewLine(int align, int fontHeight);
    void MeasureLines(Gdiplus::Graphics* graphics);
    void PlaceRuns();
    SImage* FindImage(const SString& name);
    void DrawLines(Gdiplus::Graphics* graphics, const View& view, std::vector<Link>* links) const;
    void DrawPlain(Gdiplus::Graphics* graphics, const View& view) const;
    HFONT FontOrDefault() const;

    SString text;
    std::vector<wchar_t> wide;
    HFONT windowFont;
    Gdiplus::ARGB textColor;
    Gdiplus::ARGB linkColor;
    int alignFlags;
    bool wrapping;
    int areaWidth;
    SResourceEntries* resource;
    int textWidth;
    int textHeight;
    std::vector<std::unique_ptr<Line>> lines;
    std::vector<std::unique_ptr<SImage>> imageCache;
};
