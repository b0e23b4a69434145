// The routine view's drawing into an off-screen picture: colour roles read
// back at cells computed from the measured font, the header band, marks,
// guides and the token extents; the picture is kept as a build artefact.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "PObjectDefinition.h"
#include "PVisualCode.h"
#include "PVisualDlg.h"
#include "PVisualRou.h"
#include "PVisualView.h"
#include "SCanvas.h"
#include "SdkStartup.h"
#include "TestPaths.h"
#include "VisualTestSupport.h"

using namespace visualtest;

namespace {

// Width in pixels of the pictures and of the view's client area.
const int kWidth = 640;

// Writes red, green, blue, although a COLORREF keeps red in its lowest byte: 0x000000FF becomes
// "FF0000". Comparing these strings makes a failed check print readable colours.
std::string Hex(COLORREF c)
{
    char text[16];
    snprintf(text, sizeof text, "%02X%02X%02X", GetRValue(c), GetGValue(c), GetBValue(c));
    return text;
}

// Every test gets its own SDK start and a freshly loaded routine, so breakpoints, selection flags,
// scrolling or a replaced routine in one test do not reach the next. The helpers turn a code line
// into pixel positions by their own arithmetic, and the tests then look for the view's colours
// there.
class VisualCodeDraw : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitSdk(GetModuleHandleA(nullptr), SW_SHOWNORMAL, false, false, false);
        shown = new ShownRoutine("codedraw", "basic.src", "Total");
        ASSERT_TRUE(shown->Ready());
        model = &shown->model;
        routine = shown->routine;
        view = &shown->view;
        cw = shown->cw;
        lh = shown->lh;
        header = shown->header;
        // One row more than the routine has lines, so that blank background is left below the last
        // line.
        height = header + (routine->CountLines() + 1) * lh;
        view->SetClientSize(kWidth, height);
    }
    void TearDown() override
    {
        // The routine and its view go before the SDK they were created under.
        delete shown;
        UninitSdk();
    }

    void Paint(bool showMarks = true)
    {
        // A new picture of the present height is made on each call. A test that changes the height
        // must do so before painting, and one that compares two paintings must copy the first.
        ASSERT_TRUE(picture.Create(kWidth, height, view->GetBackground()));
        SCanvas canvas(picture.GetDC());
        view->Paint(&canvas, {0, 0, kWidth, height}, showMarks);
    }
    // The line's top and its text's x, from the line's display position and
    // depth.
    int Top(PVisualCode* node) { return header - view->GetVScroll() + routine->GetLineIndex(node) * lh; }
    // Counts the enclosing lines by walking up the parents; a top-level line has depth 0. Left()
    // moves the text four cells per level, so a line inside two blocks starts eight cells right of
    // the code's left edge.
    int Depth(PVisualCode* node)
    {
        int depth = 0;
        for (PVisualCode* p = routine->FindParent(node, nullptr); p; p = routine->FindParent(p, nullptr))
            ++depth;
        return depth;
    }
    int Left(PVisualCode* node) { return view->GetCodeLeft() + Depth(node) * 4 * cw; }
    // Searches in display order. The count nth starts at 0 and goes down only on lines of the
    // wanted kind, because the second condition is not evaluated for others. Gives null when there
    // are too few.
    PVisualCode* FindLine(int kind, int nth = 0)
    {
        for (int i = 0; i < routine->CountLines(); ++i) {
            PVisualCode* node = routine->GetLine(i, false);
            if (node->GetKind() == kind && nth-- == 0)
                return node;
        }
        return nullptr;
    }
    // How many pixels of the box have the colour.
    int Count(int left, int top, int right, int bottom, COLORREF colour)
    {
        // Right and bottom are exclusive. A pixel counts only on an exact match, so the blended
        // edges of smoothed text are not counted.
        int count = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                count += picture.GetPixel(x, y) == colour;
        return count;
    }
    // Cells are counted from the start of the line's text, keyword included, and toCell is
    // exclusive: 0 to 2 covers "if".
    int CountLine(PVisualCode* node, int fromCell, int toCell, COLORREF colour)
    {
        const int x = Left(node);
        return Count(x + fromCell * cw, Top(node), x + toCell * cw, Top(node) + lh, colour);
    }

    // Owns the loaded model and the view; model, routine and view point into it and are invalid
    // once TearDown has deleted it.
    ShownRoutine* shown = nullptr;
    LoadedModel* model = nullptr;
    PVisualRou* routine = nullptr;
    PVisualView* view = nullptr;
    SCanvasBitmap picture;
    int cw = 0;
    int lh = 0;
    int header = 0;
    int height = 0;
};

}  // namespace

TEST_F(VisualCodeDraw, CellComesFromTheFontAndTheHeaderHasARowPerParameterAndTheReturn)
{
    EXPECT_GT(cw, 0);
    EXPECT_GT(lh, cw);
    // Integer pA, Integer pB and the Integer return value.
    EXPECT_EQ(header, 3 * lh + 1);
    Paint();
    EXPECT_TRUE(picture.SavePng((testpaths::TempDir() + "visual-routine.png").c_str()));
    const COLORREF row = view->GetColour(VC_HEADER_ROW);
    // x = 3 lies left of the text, which is searched from x = 10 on, so the sample shows the row's
    // background.
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(Hex(picture.GetPixel(3, r * lh + lh / 2)), Hex(row)) << "row " << r;
    // The rule is the single pixel row after the three header rows, the 1 in the header's height.
    EXPECT_EQ(Hex(picture.GetPixel(kWidth / 2, 3 * lh)), Hex(view->GetColour(VC_HEADER_RULE)));
    // Header text and class names are drawn in their own colours.
    EXPECT_GT(Count(10, 0, kWidth, lh, view->GetColour(VC_HEADER_TEXT)), 0);
    EXPECT_GT(Count(10, 0, kWidth, lh, view->GetColour(VC_BUILTIN_CLASS)), 0);
    // "true, false" is not drawn: no parameter carries the bool hint.
    EXPECT_EQ(Count(kWidth / 2, 0, kWidth, 3 * lh, view->GetColour(VC_HEADER_TEXT)), 0);
}

TEST_F(VisualCodeDraw, RoutineWithoutSignatureHasNoHeaderAndStartsAtTheTop)
{
    PVisualRou plain(PVisualRou::KIND_FUNCTION);
    PVisualCode* node = new PVisualCode();
    node->SetKind(VCK_BREAK);
    plain.GetCode().Add(node);
    // Without parameters and return value even the rule is dropped. The shown routine at a line
    // height of 0 keeps it: 3 * 0 + 1 = 1.
    EXPECT_EQ(plain.GetHeaderHeight(lh), 0);
    EXPECT_EQ(routine->GetHeaderHeight(0), 1);
    view->SetRoutine(model->Dlg(), nullptr, &plain);
    // One row for the single line and one empty row below it, where the margin strip must have
    // ended.
    height = 2 * lh;
    Paint();
    EXPECT_EQ(Hex(picture.GetPixel(5, 0)), Hex(view->GetColour(VC_MARGIN)));
    EXPECT_GT(Count(view->GetCodeLeft(), 0, view->GetCodeLeft() + 5 * cw, lh,
                    view->GetColour(VC_KEYWORD)),
              0);
    EXPECT_EQ(Hex(picture.GetPixel(5, lh + 1)), Hex(view->GetBackground()));
    // The view outlives this test body, while plain is destroyed at its end, so the view must let
    // go of it here.
    view->SetRoutine(nullptr, nullptr, nullptr);
}

TEST_F(VisualCodeDraw, ColourRolesAtComputedCells)
{
    Paint();
    PVisualCode* comment = FindLine(VCK_COMMENT);
    PVisualCode* ifLine = FindLine(VCK_IF);
    // The line shown directly below the comment is expected to be an assignment; its first five
    // cells hold object names.
    PVisualCode* assign = routine->GetLine(routine->GetLineIndex(comment) + 1, false);
    ASSERT_TRUE(comment && ifLine && assign);
    // Each probe names a range of cells and a colour role that must leave at least one pixel of
    // its exact colour there. The ranges may be generous: 3 to 40 takes in everything after "if ",
    // whatever else is drawn in it.
    struct Probe
    {
        const char* what;
        PVisualCode* node;
        int from, to;
        int role;
    } probes[] = {
        {"comment text", comment, 0, 3 + comment->GetText().GetLength(), VC_COMMENT},
        {"if keyword", ifLine, 0, 2, VC_KEYWORD},
        {"keyword 'and' of the if", ifLine, 3, 40, VC_KEYWORD},
        {"object names", assign, 0, 5, VC_PLAIN},
        {"constant MAX", ifLine, 3, 40, VC_CONSTANT_NAME},
    };
    for (const Probe& probe : probes)
        EXPECT_GT(CountLine(probe.node, probe.from, probe.to, view->GetColour(probe.role)), 0)
            << probe.what;
    // The keyword cell has no black ink; the margin strip is on every line.
    EXPECT_EQ(CountLine(ifLine, 0, 2, view->GetColour(VC_PLAIN)), 0);
    for (int i = 0; i < routine->CountLines(); ++i)
        EXPECT_EQ(Hex(picture.GetPixel(5, header + i * lh + 1)), Hex(view->GetColour(VC_MARGIN)))
            << "line " << i;
}

TEST_F(VisualCodeDraw, DisabledLinesAreHatchedOverSelectionOrBackground)
{
    PVisualCode* disabled = FindLine(VCK_WHILE);
    ASSERT_NE(disabled, nullptr);
    ASSERT_FALSE(disabled->IsEnabled());
    const COLORREF hatch = view->GetColour(VC_DISABLED_HATCH);
    const COLORREF selection = view->GetColour(VC_SELECTION);
    // The samples below start 20 cells right of this, where hatching and background are both
    // expected to show.
    const int x = Left(disabled);
    const int right = kWidth - 1;
    // The third case is the point of the table: a selected line painted without marks must look
    // unselected.
    struct Case
    {
        bool selected;
        bool marks;
        COLORREF back;
    } cases[] = {{false, true, view->GetBackground()},
                 {true, true, selection},
                 {true, false, view->GetBackground()}};
    for (const Case& c : cases) {
        // The flag stays on the node from one case to the next, so it is set in every round.
        disabled->SetSelectedFlag(c.selected);
        Paint(c.marks);
        const int top = Top(disabled);
        EXPECT_GT(Count(x + 20 * cw, top, right, top + lh, hatch), 0) << c.selected << c.marks;
        EXPECT_GT(Count(x + 20 * cw, top, right, top + lh, c.back), 0) << c.selected << c.marks;
        // Whichever of the two backgrounds is not expected must be missing altogether.
        EXPECT_EQ(Count(x + 20 * cw, top, right, top + lh,
                        c.back == selection ? view->GetBackground() : selection),
                  0)
            << c.selected << c.marks;
    }
}

TEST_F(VisualCodeDraw, BreakpointStopLineAndCurrentLineMarks)
{
    PVisualCode* ifLine = FindLine(VCK_IF);
    PVisualCode* forLine = FindLine(VCK_FOR);
    ASSERT_TRUE(ifLine && forLine);
    ifLine->SetBreakpoint(true);
    view->SetStopLine(forLine);
    routine->SetCurrentLine(ifLine);
    Paint();
    const int top = Top(ifLine);
    // The breakpoint covers x = 10 but not x = 1, so the mark sits inside the margin strip and
    // does not fill it.
    EXPECT_EQ(Hex(picture.GetPixel(10, top + lh / 2)), Hex(view->GetColour(VC_BREAKPOINT)));
    EXPECT_EQ(Hex(picture.GetPixel(1, top + lh / 2)), Hex(view->GetColour(VC_MARGIN)));
    // Sampled near the right edge, as the stop line's colour has to run across the full width.
    EXPECT_EQ(Hex(picture.GetPixel(kWidth - 2, Top(forLine) + lh / 2)),
              Hex(view->GetColour(VC_STOP_LINE)));
    // The frame is looked for half a cell left of the text, a place the line's own letters do not
    // reach.
    EXPECT_EQ(Hex(picture.GetPixel(Left(ifLine) - cw / 2, top + lh / 2)),
              Hex(view->GetColour(VC_CURRENT_FRAME)));
    // Marks off (a copy as picture): no frame.
    Paint(false);
    EXPECT_NE(Hex(picture.GetPixel(Left(ifLine) - cw / 2, top + lh / 2)),
              Hex(view->GetColour(VC_CURRENT_FRAME)));
}

TEST_F(VisualCodeDraw, GuidesAreDrawnForEveryLevelButASwitch)
{
    Paint();
    PVisualCode* caseLine = FindLine(VCK_CASE);
    ASSERT_NE(caseLine, nullptr);
    PVisualCode* inCase = caseLine->GetChild(0);
    PVisualCode* ifLine = FindLine(VCK_IF);
    PVisualCode* inIf = ifLine->GetChild(0);
    const COLORREF guide = view->GetColour(VC_GUIDE);
    // A level's guide stands half a cell and one pixel left of the text of the lines in that
    // level. The sample is taken one pixel below the line's top.
    const int inIfGuide = Left(inIf) - cw / 2 - 1;
    EXPECT_EQ(Hex(picture.GetPixel(inIfGuide, Top(inIf) + 1)), Hex(guide));
    // Directly inside a case: the case level has a guide, the switch level none.
    const int caseLevel = Left(inCase) - cw / 2 - 1;
    EXPECT_EQ(Hex(picture.GetPixel(caseLevel, Top(inCase) + 1)), Hex(guide));
    // One level further out is four cells to the left; that is where the switch's guide would be.
    EXPECT_NE(Hex(picture.GetPixel(caseLevel - 4 * cw, Top(inCase) + 1)), Hex(guide));
    // A top-level line has no guide.
    EXPECT_NE(Hex(picture.GetPixel(view->GetCodeLeft() - cw / 2 - 1, Top(ifLine) + 1)), Hex(guide));
}

TEST_F(VisualCodeDraw, DropMarkBelowABlockLineIsDottedAndAboveWithShiftIsSolid)
{
    PVisualCode* ifLine = FindLine(VCK_IF);
    view->SetDraggingLines(true);
    // Hovering needs a point on the line itself: one cell into its text and half way down. The
    // next check makes sure the hover took hold before its mark is examined.
    view->UpdateHover(Left(ifLine) + cw, Top(ifLine) + lh / 2);
    ASSERT_EQ(view->GetHoverNode(), ifLine);
    Paint();
    const COLORREF red = view->GetColour(VC_HOVER_FRAME);
    const int bottom = Top(ifLine) + lh - 1;
    // The dots are two pixels on and two off, starting at x = 20: 20 and 21 are red, 22 and 23 are
    // not, 24 is red again.
    for (int x = 20; x < 40; ++x)
        EXPECT_EQ(picture.GetPixel(x, bottom) == red, (x - 20) % 4 < 2) << "x " << x;
    view->SetShiftAlone(true);
    Paint();
    // With Shift the mark moves from the line's last pixel row to its first and has no gaps: all
    // 620 pixels from x = 20 to the edge are red.
    EXPECT_EQ(Count(20, Top(ifLine), kWidth, Top(ifLine) + 1, red), kWidth - 20);
}

TEST_F(VisualCodeDraw, ScrolledLinesKeepTheirPositions)
{
    Paint();
    SCanvasBitmap first;
    ASSERT_TRUE(first.Create(kWidth, height, 0));
    // Painting again replaces the picture, so the unscrolled one has to be copied out first.
    BitBlt(first.GetDC(), 0, 0, kWidth, height, picture.GetDC(), 0, 0, SRCCOPY);
    // The header scrolls along with the lines, so after this row y must show what row y + 2 * lh
    // showed before.
    view->SetScroll(0, 2 * lh);
    Paint();
    int differing = 0;
    // The hatching keeps its phase to the picture, not to the line, and
    // text over it blends with it: rows of disabled lines are left out.
    const COLORREF hatch = view->GetColour(VC_DISABLED_HATCH);
    auto hatched = [&](SCanvasBitmap& p, int y) {
        for (int x = 0; x < kWidth; ++x)
            if (p.GetPixel(x, y) == hatch)
                return true;
        return false;
    };
    std::string rows;
    int compared = 0;
    // Stops four line heights before the bottom, which keeps both the compared row and its
    // counterpart inside the picture.
    for (int y = 0; y + 2 * lh < height - 2 * lh; ++y) {
        if (hatched(first, y + 2 * lh) || hatched(picture, y))
            continue;
        ++compared;
        for (int x = 0; x < kWidth; ++x) {
            const bool differs = first.GetPixel(x, y + 2 * lh) != picture.GetPixel(x, y);
            // Collects the first differing positions for the failure message and stops at about
            // 300 characters; the count below goes on.
            if (differs && rows.size() < 300)
                rows += std::to_string(x) + "," + std::to_string(y) + " ";
            differing += differs;
        }
    }
    // Guards against a hollow pass: if hatching ruled out nearly every row, no difference could be
    // found.
    EXPECT_GT(compared, height / 3);
    EXPECT_EQ(differing, 0) << rows;
}

TEST_F(VisualCodeDraw, SeparatorsBeforeTheCallCloseShowOnlyInTheInstructionLine)
{
    // Total(MAX,2) in another routine calls with every argument; make a
    // call that leaves its optional argument out.
    PVisualCode* node = FindLine(VCK_INSTRUCTION);
    ASSERT_NE(node, nullptr);
    PVisualDlg* dlg = model->Dlg();
    const int row = dlg->GetDefinition()->FindFunction("Total");
    ASSERT_GE(row, 0);
    PVisualCode line;
    line.SetKind(VCK_INSTRUCTION);
    // The tokens are numbered in the order they are added: 0 the call, 1 the constant, 2 the
    // separator, 3 the closing bracket.
    line.AddCall(nullptr, "Total", dlg->GetDefinition(), row);
    line.AddConstant("1");
    line.AddToken(VTT_ARGUMENT_SEPARATOR, ", ");
    line.AddToken(VTT_CALL_CLOSE, ")");
    ASSERT_TRUE(picture.Create(kWidth, lh * 2, view->GetBackground()));
    SCanvas canvas(picture.GetDC());
    canvas.SetFont(&view->GetFont());
    RECT rect = {30, 0, kWidth, lh * 2};
    line.Draw(view, routine, &canvas, &rect, nullptr, false);
    // In the routine view a separator with no argument after it takes no width. Draw also moves
    // rect.top down by the one line it used.
    EXPECT_EQ(line.GetToken(2)->drawnRight - line.GetToken(2)->drawnLeft, 0);
    EXPECT_EQ(rect.top, lh);
    // Set again because Draw has moved the top.
    rect = {30, 0, kWidth, lh};
    line.DrawLine(view, &canvas, &rect, 0xFFFF0001, false);
    // The instruction line does show the separator, two cells for ", ". The bracket follows after
    // "Total(" with 6 cells, "1" with 1 and the separator with 2, hence nine cells from 30.
    EXPECT_EQ(line.GetToken(2)->drawnRight - line.GetToken(2)->drawnLeft, 2 * cw);
    EXPECT_EQ(line.GetToken(3)->drawnLeft, 30 + (6 + 1 + 2) * cw);
}

// Works without a canvas: the cell width of 7 is passed in and positions are counted in characters
// from the base rectangle's left edge.
TEST_F(VisualCodeDraw, TokenExtentsCountCellsFromTheKeyword)
{
    PVisualCode line;
    line.SetKind(VCK_IF);
    line.AddConstant("12");
    line.AddToken(VTT_COMPARISON, "==");
    line.AddConstant("\"ab\"");
    PVisualCode assign;
    assign.SetKind(VCK_INSTRUCTION);
    assign.AddConstant("x");
    assign.AddToken(VTT_ASSIGN, "=");
    assign.AddConstant("1");
    PVisualCode bad;
    bad.SetKind(VCK_RETURN);
    bad.AddToken(VTT_NONE, "?");
    const RECT base = {100, 5, 500, 21};
    // Index -1 asks for the keyword. "if " takes three cells, 100 to 121, so "12" lies at 121 to
    // 135; after the two cells of "==" the quoted text covers cells 7 to 11, 149 to 177. An
    // assignment line has no keyword, and its "=" takes three cells, 107 to 128. Indexes outside
    // the tokens and a token of kind VTT_NONE are refused.
    struct Case
    {
        PVisualCode* node;
        int index;
        bool ok;
        int left, right;
    } cases[] = {
        {&line, -1, true, 100, 100 + 3 * 7},       {&line, 0, true, 100 + 3 * 7, 100 + 5 * 7},
        {&line, 2, true, 100 + 7 * 7, 100 + 11 * 7}, {&line, 3, false, 0, 0},
        {&line, -2, false, 0, 0},                   {&assign, 1, true, 107, 107 + 3 * 7},
        {&bad, 0, false, 0, 0},
    };
    for (const Case& c : cases) {
        RECT out = {};
        EXPECT_EQ(c.node->GetTokenExtent(c.index, &base, &out, 7), c.ok) << c.index;
        if (!c.ok)
            continue;
        EXPECT_EQ(out.left, c.left) << c.index;
        EXPECT_EQ(out.right, c.right) << c.index;
        EXPECT_EQ(out.top, 5);
        EXPECT_EQ(out.bottom, 21);
    }
    EXPECT_FALSE(line.GetTokenExtent(0, nullptr, nullptr, 7));
    // "return" has six letters; the space after it counts only when a token follows, so the bare
    // line below gives 6.
    EXPECT_EQ(bad.GetKeywordColumns(), 7);
    PVisualCode bare;
    bare.SetKind(VCK_RETURN);
    EXPECT_EQ(bare.GetKeywordColumns(), 6);
}
