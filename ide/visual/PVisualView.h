// PVisualView: the code view of one routine as the visual editor shows it:
// the code font and its cell, the palette the lines are drawn with, the
// scroll positions, the hover and drag state, the debugger's stop line,
// and the geometry that maps a point of the view to a line and a token.
// The editor window owns one and hands it its client size and input.
#pragma once

#include <windows.h>

#include "SCanvas.h"
#include "SMillisecondClock.h"
#include "SString.h"

class PObjectDefinition;
class PVisual;
class PVisualCode;
class PVisualDlg;
class PVisualObj;
class PVisualRou;

// Colour roles of the code drawing.
enum PVisualColour
{
    VC_KEYWORD,
    VC_COMMENT,
    VC_BUILTIN_CLASS,
    VC_SOURCE_CLASS,
    VC_PLAIN,
    VC_CONSTANT_NAME,
    VC_STRING,
    VC_HEADER_TEXT,
    VC_HEADER_ROW,
    VC_HEADER_RULE,
    VC_MARGIN,
    VC_BREAKPOINT,
    VC_STOP_LINE,
    VC_DISABLED_HATCH,
    VC_SELECTION,
    VC_GUIDE,
    VC_KEYWORD_HOVER,
    VC_ARGUMENTS,
    VC_CARET,
    VC_CURRENT_FRAME,
    VC_HOVER_FRAME,
    VC_COLOUR_COUNT
};

// The debug window's side of a test run, as the view needs it.
class PVisualDebugLink
{
public:
    virtual ~PVisualDebugLink() = default;
    virtual bool IsLinked() const = 0;
    virtual void SendBreakpoint(const char* file, const char* className, const char* objectName,
                                const char* routineName, int line, bool on) = 0;
    virtual bool GetWatchValue(SString* value, const char* name) const = 0;
};

class PVisualView
{
public:
    // The hit record of HitTest.
    struct Hit
    {
        int x = 0;
        int y = 0;
        bool inLines = false;
        bool above = false;
        bool below = false;
        bool left = false;
        bool right = false;
        PVisualRou* routine = nullptr;
        PVisualCode* parent = nullptr;
        int position = -1;
        PVisualCode* node = nullptr;
        bool onKeyword = false;
        int token = -1;
    };

    static const int kMarginWidth = 21;

    explicit PVisualView(PVisual* document);
    ~PVisualView() = default;
    PVisualView(const PVisualView&) = delete;
    PVisualView& operator=(const PVisualView&) = delete;

    // The code font, Courier New at 10 points, and its measured cell.
    bool CreateFont();
    const SCanvasFont& GetFont() const { return m_font; }
    int GetCellWidth() const { return m_font.GetCellWidth(); }
    int GetLineHeight() const { return m_font.GetLineHeight(); }
    COLORREF GetColour(int role) const;
    COLORREF GetBackground() const { return m_background; }

    // The routine shown, with the class or object that holds it.
    void SetRoutine(PVisualDlg* dlg, PVisualObj* object, PVisualRou* routine);
    PVisualRou* GetRoutine() const { return m_routine; }
    PVisualDlg* GetDlg() const { return m_dlg; }
    PVisualObj* GetObject() const { return m_object; }
    // The class whose row describes the routine's signature.
    PObjectDefinition* GetHeaderClass() const;

    void SetClientSize(int width, int height);
    int GetClientWidth() const { return m_clientWidth; }
    int GetClientHeight() const { return m_clientHeight; }
    int GetHScroll() const { return m_hScroll; }
    int GetVScroll() const { return m_vScroll; }
    void SetScroll(int horizontal, int vertical);
    // The vertical scroll moves in steps of this many pixels (a line).
    int GetVScrollStep() const;

    // Hover and drag state, read by the drawing.
    PVisualCode* GetHoverNode() const { return m_hoverNode; }
    int GetHoverToken() const { return m_hoverToken; }
    bool IsHoverOnKeyword() const { return m_hoverKeyword; }
    bool IsDraggingLines() const { return m_draggingLines; }
    void SetDraggingLines(bool on) { m_draggingLines = on; }
    // Shift held without Ctrl: a drop goes above the hovered line.
    bool IsShiftAlone() const { return m_shiftAlone; }
    void SetShiftAlone(bool on) { m_shiftAlone = on; }
    PVisualCode* GetStopLine() const { return m_stopLine; }
    void SetStopLine(PVisualCode* node) { m_stopLine = node; }
    // The millisecond clock the caret blinks by; tests set it.
    void SetClock(SMillisecondClock clock) { m_clock = clock; }
    bool IsBlinkOn() const;

    // Draws the header and every line from the top of the view; showMarks
    // off gives the plain picture of a copy.
    void Paint(SCanvas* dc, const RECT& client, bool showMarks);

    Hit HitTest(int x, int y);
    int GetLineTop(PVisualCode* node);
    void UpdateHover(int x, int y);
    void ScrollToLine(PVisualCode* node, int placement);
    bool IsLineVisible(PVisualCode* node);
    int ClearBreakpoints();
    void ToggleBreakpoint();
    void SetDebugLink(PVisualDebugLink* link) { m_debug = link; }
    // The hover tip's text during a stop; false when none is shown.
    bool GetValueTip(SString* text);

    // The x of the code column of top-level lines.
    int GetCodeLeft() const;
    int GetKeywordLength(const PVisualCode* node) const;

private:
    PVisual* m_document;
    SCanvasFont m_font;
    COLORREF m_background;
    PVisualDlg* m_dlg;
    PVisualObj* m_object;
    PVisualRou* m_routine;
    int m_clientWidth;
    int m_clientHeight;
    int m_hScroll;
    int m_vScroll;
    PVisualCode* m_hoverNode;
    int m_hoverToken;
    bool m_hoverKeyword;
    bool m_draggingLines;
    bool m_shiftAlone;
    PVisualCode* m_stopLine;
    SMillisecondClock m_clock;
    PVisualDebugLink* m_debug;
};
