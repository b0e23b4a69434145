// The routine view's geometry: hit tests from the measured cell, scrolling
// a line into view, breakpoints sent to a fake debug window, value tips.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "PVisualCode.h"
#include "PVisualDlg.h"
#include "PVisualRou.h"
#include "PVisualView.h"
#include "SCanvas.h"
#include "SdkStartup.h"
#include "VisualTestSupport.h"
#include "TestText.h"

using namespace visualtest;

namespace {

using testtext::Text;

// Debug link that records breakpoints and knows the value of one variable, so the view can be
// tested without a running program.
class FakeDebug : public PVisualDebugLink
{
public:
    bool IsLinked() const override { return linked; }
    void SendBreakpoint(const char* file, const char* className, const char* objectName,
                        const char* routineName, int line, bool on) override
    {
        sent.push_back(std::string(file) + "|" + className + "|" + objectName + "|" +
                       routineName + "|" + std::to_string(line) + "|" + (on ? "on" : "off"));
    }
    // Any name but "total" is reported as having no value, and then the output is left untouched.
    bool GetWatchValue(SString* value, const char* name) const override
    {
        if (std::string(name) != "total")
            return false;
        *value = "5";
        return true;
    }

    // The view asks for this at each use, so a test can change it after SetDebugLink.
    bool linked = true;
    std::vector<std::string> sent;
};

// Shows the routine Total of basic.src in a view with a known client size. Coordinates in the
// tests are built from the measured header height H, line height lh and cell width cw, so they
// hold for any font.
class VisualRoutineView : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitSdk(GetModuleHandleA(nullptr), SW_SHOWNORMAL, false, false, false);
        shown = new ShownRoutine("routineview", "basic.src", "Total");
        // A failure here skips the test body, but TearDown still runs and deletes what was
        // created.
        ASSERT_TRUE(shown->Ready());
        routine = shown->routine;
        view = &shown->view;
        cw = shown->cw;
        lh = shown->lh;
        view->SetDebugLink(&debug);
        H = shown->header;
        view->SetClientSize(500, H + 8 * lh);
    }
    void TearDown() override
    {
        // The view goes before the SDK is shut down, the reverse of the order in SetUp.
        delete shown;
        UninitSdk();
    }
    // Draws the whole client area into a bitmap. Tests that ask for tokens need this first,
    // because the view finds tokens from its last drawing.
    void Paint()
    {
        SCanvasBitmap picture;
        ASSERT_TRUE(picture.Create(view->GetClientWidth(), view->GetClientHeight(), 0xFFFFFF));
        SCanvas canvas(picture.GetDC());
        view->Paint(&canvas, {0, 0, view->GetClientWidth(), view->GetClientHeight()}, true);
    }
    // Returns the first display line of the kind, nested lines included, or null if there is none.
    PVisualCode* FindLine(int kind)
    {
        for (int i = 0; i < routine->CountLines(); ++i)
            if (routine->GetLine(i, false)->GetKind() == kind)
                return routine->GetLine(i, false);
        return nullptr;
    }

    ShownRoutine* shown = nullptr;
    PVisualRou* routine = nullptr;
    PVisualView* view = nullptr;
    FakeDebug debug;
    int cw = 0;
    int lh = 0;
    int H = 0;
};

}  // namespace

TEST_F(VisualRoutineView, HitTestFlagsAndLines)
{
    // One half cell into a line's area, right of the margin.
    const int x = 21 + cw / 2;
    const int w = view->GetClientWidth();
    const int h = view->GetClientHeight();
    struct Case
    {
        int x, y;
        int line;  // display line hit, -1 none
        bool inLines, above, below, left, right;
    } cases[] = {
        {5, H + lh / 2, -1, false, false, false, true, false},   // the margin
        {x, 1, -1, false, true, false, false, false},            // the header band
        {5, 1, -1, false, true, false, true, false},
        {x, H, 0, true, false, false, false, false},
        {x, H + lh - 1, 0, true, false, false, false, false},
        {x, H + 3 * lh + 1, 3, true, false, false, false, false},
        {-1, H, -1, false, false, false, true, false},
        {w, H, -1, false, false, false, false, true},
        {x, h, -1, false, false, true, false, false},
        {x, -1, -1, false, true, false, false, false},
    };
    for (const Case& c : cases) {
        PVisualView::Hit hit = view->HitTest(c.x, c.y);
        const std::string at = std::to_string(c.x) + "," + std::to_string(c.y);
        EXPECT_EQ(hit.node, c.line < 0 ? nullptr : routine->GetLine(c.line, false)) << at;
        EXPECT_EQ(hit.inLines, c.inLines) << at;
        EXPECT_EQ(hit.above, c.above) << at;
        EXPECT_EQ(hit.below, c.below) << at;
        EXPECT_EQ(hit.left, c.left) << at;
        EXPECT_EQ(hit.right, c.right) << at;
        // The routine is reported even where no line is hit.
        EXPECT_EQ(hit.routine, routine) << at;
    }
    // Scrolled by one line, H + lh/2 hits display line 1.
    view->SetScroll(0, lh);
    EXPECT_EQ(view->HitTest(x, H + lh / 2).node, routine->GetLine(1, false));
    // A nested line reports its parent and position.
    view->SetScroll(0, 0);
    PVisualCode* ifLine = FindLine(VCK_IF);
    const int ifIndex = routine->GetLineIndex(ifLine);
    // A block's first child is displayed directly under it, so it has the index of the "if" plus
    // one.
    PVisualView::Hit child = view->HitTest(x, H + (ifIndex + 1) * lh + 1);
    EXPECT_EQ(child.node, ifLine->GetChild(0));
    EXPECT_EQ(child.parent, ifLine);
    EXPECT_EQ(child.position, 0);
    // Without a routine nothing is hit.
    view->SetRoutine(nullptr, nullptr, nullptr);
    EXPECT_EQ(view->HitTest(x, H + 1).node, nullptr);
}

TEST_F(VisualRoutineView, KeywordAreaAndTokensUnderThePoint)
{
    PVisualCode* elseifLine = FindLine(VCK_ELSEIF);
    ASSERT_NE(elseifLine, nullptr);
    const int y = H + routine->GetLineIndex(elseifLine) * lh + 1;
    const int x0 = 21 + cw / 2;
    // The keyword area is the six letters of "elseif" plus half a cell, and this is the first x
    // outside it.
    const int end = x0 + 6 * cw + cw / 2;
    EXPECT_TRUE(view->HitTest(x0 - cw / 2, y).onKeyword);
    EXPECT_TRUE(view->HitTest(end - 1, y).onKeyword);
    EXPECT_FALSE(view->HitTest(end, y).onKeyword);
    // Tokens cover what the drawing last drew.
    EXPECT_EQ(view->HitTest(x0 + 8 * cw, y).token, -1);
    Paint();
    // Cells are counted from x0. "elseif" and a blank take cells 0 to 6, "total" takes 7 to 11,
    // and "<" is in 12. The keyword itself is not a token.
    EXPECT_EQ(view->HitTest(x0 + 7 * cw + 1, y).token, 0);  // total
    EXPECT_EQ(view->HitTest(x0 + 12 * cw + 1, y).token, 1);  // <
    EXPECT_EQ(view->HitTest(x0 + 3 * cw, y).token, -1);      // the keyword
    view->UpdateHover(x0 + 7 * cw + 1, y);
    EXPECT_EQ(view->GetHoverNode(), elseifLine);
    EXPECT_EQ(view->GetHoverToken(), 0);
    // y was chosen one pixel below the line's top edge.
    EXPECT_EQ(view->GetLineTop(elseifLine), y - 1);
}

TEST_F(VisualRoutineView, ScrollingBringsALineIntoView)
{
    const int lines = routine->CountLines();
    ASSERT_GT(lines, 20);
    PVisualCode* first = routine->GetLine(0, false);
    PVisualCode* distant = routine->GetLine(20, false);
    EXPECT_TRUE(view->IsLineVisible(first));
    EXPECT_FALSE(view->IsLineVisible(distant));
    view->ScrollToLine(first, -1);
    EXPECT_EQ(view->GetVScroll(), 0);
    const int top = H + 20 * lh;
    const int client = view->GetClientHeight();
    struct Case
    {
        int placement;
        int scroll;
    } cases[] = {{0, top}, {1, top + lh - client}, {-1, top - client / 2}, {7, top - client / 2}};
    for (const Case& c : cases) {
        // The view must start away from the line each time, since a visible line would not scroll
        // it.
        view->SetScroll(0, 0);
        view->ScrollToLine(distant, c.placement);
        EXPECT_EQ(view->GetVScroll(), c.scroll / lh * lh) << c.placement;
        EXPECT_EQ(view->GetVScroll() % lh, 0);
    }
    // Visible lines do not move the view; a foreign node does nothing.
    const int scroll = view->GetVScroll();
    view->ScrollToLine(distant, 0);
    EXPECT_EQ(view->GetVScroll(), scroll);
    PVisualCode stranger;
    view->ScrollToLine(&stranger, 0);
    EXPECT_EQ(view->GetVScroll(), scroll);
    EXPECT_FALSE(view->IsLineVisible(&stranger));
}

TEST_F(VisualRoutineView, BreakpointsReachTheDebugWindowAsDisplayLines)
{
    view->ToggleBreakpoint();
    EXPECT_TRUE(debug.sent.empty()) << "no current line";
    PVisualCode* ifLine = FindLine(VCK_IF);
    const int line = routine->GetLineIndex(ifLine);
    routine->SetCurrentLine(ifLine);
    view->ToggleBreakpoint();
    EXPECT_TRUE(ifLine->HasBreakpoint());
    view->ToggleBreakpoint();
    EXPECT_FALSE(ifLine->HasBreakpoint());
    // Two toggles send two entries. File and object are empty because the routine belongs to the
    // class Main itself.
    const std::vector<std::string> want = {"|Main||Total|" + std::to_string(line) + "|on",
                                           "|Main||Total|" + std::to_string(line) + "|off"};
    EXPECT_EQ(debug.sent, want);
    // Unlinked: the flag still changes, nothing is sent.
    debug.linked = false;
    view->ToggleBreakpoint();
    EXPECT_TRUE(ifLine->HasBreakpoint());
    EXPECT_EQ(debug.sent.size(), 2u);
    routine->GetLine(0, false)->SetBreakpoint(true);
    // Two lines lose their breakpoint here, yet the result is 1, so it is not a count of lines.
    EXPECT_EQ(view->ClearBreakpoints(), 1);
    EXPECT_FALSE(ifLine->HasBreakpoint());
    EXPECT_FALSE(routine->GetLine(0, false)->HasBreakpoint());
}

TEST_F(VisualRoutineView, ValueTipsOnlyDuringAStop)
{
    // The tip depends on the token under the pointer, which is known only after a drawing.
    Paint();
    PVisualCode* assign = routine->GetLine(1, false);  // total=pA+pB
    const int y = H + lh + 1;
    const int x0 = 21 + cw / 2;
    // A tip can be shown with empty text, as over the assignment, which differs from no tip at
    // all. Columns are those of the drawing, where the assignment is wider than in the source: pA
    // is stored at column 6 but is hit at column 9.
    struct Case
    {
        int x;
        bool linked;
        bool shown;
        const char* text;
    } cases[] = {
        {x0 + 1, true, true, "total = 5"},          // reported by the program
        {x0 + 9 * cw, true, false, ""},             // pA: not reported
        {x0 + 7 * cw + 1, true, true, ""},          // the assignment: empty tip
        {x0 + 1, false, false, ""},                 // no test run
        {view->GetClientWidth() - 2, true, false, ""},  // no token: past the line's end
    };
    for (const Case& c : cases) {
        debug.linked = c.linked;
        view->UpdateHover(c.x, y);
        ASSERT_EQ(view->GetHoverNode(), assign) << c.x << " " << y;
        // A value no case expects, so an empty tip passes only if GetValueTip really cleared the
        // text.
        SString text = "unchanged";
        EXPECT_EQ(view->GetValueTip(&text), c.shown) << c.x;
        if (c.shown) {
            EXPECT_EQ(Text(text), c.text) << c.x;
        }
    }
}

// The view may still hold pointers to a line that has been freed. It must find out that the line
// is gone without reading through them.
TEST_F(VisualRoutineView, ALineDeletedSinceItWasCurrentIsNotTouched)
{
    PVisualCode* last = routine->GetCodeAt(routine->GetCodeCount() - 1);
    // Tall enough to show the last line, which the pointer has to reach.
    view->SetClientSize(500, H + (routine->CountLines() + 1) * lh);
    routine->SetCurrentLine(last);
    view->UpdateHover(21 + cw / 2, H + routine->GetLineIndex(last) * lh + 1);
    ASSERT_EQ(view->GetHoverNode(), last);
    // The line is taken out of the routine directly, without telling the view, and then freed.
    // Both the current line and the hover line now point to freed memory.
    routine->GetCode().Remove(routine->GetCodeCount() - 1);
    delete last;
    view->ToggleBreakpoint();
    EXPECT_TRUE(debug.sent.empty());
    SString text;
    EXPECT_FALSE(view->GetValueTip(&text));
}
