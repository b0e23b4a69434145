// The document's window over a loaded routine: the key table through
// WM_KEYDOWN with the modifier seam, clicks and the selection they make,
// the edit commands and the undo, the wheel, and the predefined-code menus.
#include <gtest/gtest.h>

#include <windows.h>

#include <set>
#include <string>
#include <vector>

#include "PVisualCode.h"
#include "RealInput.h"
#include "RecordingWnd.h"
#include "PVisualDlg.h"
#include "PVisualRou.h"
#include "PVisualView.h"
#include "SDisk.h"
#include "SdkStartup.h"
#include "VisualEditor.h"
#include "VisualTestSupport.h"
#include "VisualText.h"

using namespace visualtest;

namespace {

// Modifier state handed to the window under test in place of the real keyboard: 0 none, 1 Shift, 2
// Ctrl, 3 both. Key and Click set it just before sending their message and put it back to 0
// afterwards, so a value never leaks into the next step.
int g_modifiers = 0;
int Modifiers()
{
    return g_modifiers;
}
// Answers yes for whatever window is asked about, so the tests that send messages don't depend on
// which window the desktop has in front.
bool InFront(HWND)
{
    return true;
}

// The menu a right click opens is closed as soon as it runs its loop.
void CALLBACK CloseMenu(HWND, UINT, UINT_PTR id, DWORD)
{
    // The menu's own message loop dispatches this timer, so EndMenu runs while the menu is up and
    // lets the blocked right-click message return. Killing the timer by the id it was called with
    // makes it fire once; otherwise it would go on closing later menus every 100 ms.
    EndMenu();
    KillTimer(nullptr, id);
}

// Builds a fresh document window for each test over the routine "Total" of basic.src. The parent
// is a recording window, so notices can be counted, and the geometry (cw, lh, H) is read from the
// live view rather than assumed, so click points follow the font in use. Tests work with display
// line indexes, which Line and Index translate to and from nodes. Nodes belong to the routine's
// body, so after a change or an undo they have to be fetched again by index.
class VisualWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitSdk(GetModuleHandleA(nullptr), SW_SHOWNORMAL, false, false, false);
        model = new LoadedModel("window", Fixture("basic.src"));
        ASSERT_TRUE(model->loaded);
        routine = model->Routine("Total");
        ASSERT_NE(routine, nullptr);
        RECT box = {0, 0, 600, 500};
        ASSERT_TRUE(parent.Create(WS_POPUP | WS_VISIBLE, "parent", 0, &box, nullptr, nullptr, 0,
                                  nullptr));
        ASSERT_TRUE(Visual().CreateChild(WS_CHILD | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL, 0, &box,
                                         parent.GetHandle(), 1));
        hwnd = Visual().GetHandle();
        // The cell sizes come from the view, so they can be read only once the child window
        // exists; H in turn needs lh.
        cw = Visual().GetView()->GetCellWidth();
        lh = Visual().GetView()->GetLineHeight();
        H = routine->GetHeaderHeight(lh);
        // Eight lines below the header band.
        ASSERT_TRUE(Visual().SetClientSize(500, H + 8 * lh));
        ASSERT_EQ(Visual().GetClientHeight(), H + 8 * lh);
        Visual().Show(model->Dlg(), nullptr, routine, false);
        PVisual::SetModifierReader(Modifiers);
        PVisual::SetForegroundReader(InFront);
        g_modifiers = 0;
    }
    // The readers are static to PVisual and would outlive this test, so they are taken out first.
    // The model, which holds the child window's object, goes before the parent, and the SDK is
    // closed last.
    void TearDown() override
    {
        PVisual::SetModifierReader(nullptr);
        PVisual::SetForegroundReader(nullptr);
        delete model;
        parent.Destroy();
        UninitSdk();
    }
    PVisual& Visual() { return model->Visual(); }
    PVisualCode* Line(int n) { return routine->GetLine(n, false); }
    int Index(PVisualCode* node) { return routine->GetLineIndex(node); }
    // Collects the selected lines by display index, in ascending order whatever order they were
    // selected in.
    std::set<int> Selected()
    {
        std::set<int> lines;
        for (int i = 0; i < routine->CountLines(); ++i)
            if (Line(i)->IsSelected())
                lines.insert(i);
        return lines;
    }
    // Puts a case at a known start: scroll 0, which LineY counts on, and the given line both
    // selected and current. The key table relies on the old selection being replaced, as when {1}
    // is expected right after a case that ended on 8 to 11.
    void Start(int line)
    {
        Visual().SetScrollPos(0, true, true);
        Visual().SelectLine(Line(line), true, false);
        Visual().SetCurrentLine(Line(line));
    }
    void Key(int key, int modifiers)
    {
        g_modifiers = modifiers;
        // SendMessageA returns only after the window has handled the key, so the modifiers are
        // still in place while it reads them.
        SendMessageA(hwnd, WM_KEYDOWN, key, 0);
        g_modifiers = 0;
    }
    // A point on display line n (scroll 0): on its text, or on its keyword.
    int LineY(int n) { return H + n * lh + lh / 2; }
    void Click(int x, int y, bool left, int modifiers)
    {
        g_modifiers = modifiers;
        // The timer has to be set before the click, because a right click that opens a menu
        // doesn't return from SendMessageA until that menu closes.
        if (!left)
            SetTimer(nullptr, 0, 100, CloseMenu);
        SendMessageA(hwnd, left ? WM_LBUTTONDOWN : WM_RBUTTONDOWN, left ? MK_LBUTTON : MK_RBUTTON,
                     MAKELPARAM(x, y));
        g_modifiers = 0;
    }

    LoadedModel* model = nullptr;
    // Borrowed from the model and gone with it; never deleted here.
    PVisualRou* routine = nullptr;
    // Counts the change notices of the document's window.
    RecordingWnd parent;
    HWND hwnd = nullptr;
    int cw = 0;
    int lh = 0;
    int H = 0;
};

// Writes a set as text, {1, 9} as "1 9 ", so a failed comparison prints the line numbers.
std::string Lines(const std::set<int>& lines)
{
    std::string text;
    for (int n : lines)
        text += std::to_string(n) + " ";
    return text;
}

// Both ends are included: Range(2, 7) is an if at 2 with its elseif, its else and their blocks.
std::set<int> Range(int from, int to)
{
    std::set<int> lines;
    for (int n = from; n <= to; ++n)
        lines.insert(n);
    return lines;
}

}  // namespace

// Display lines of Total: 0 comment, 1 total=pA+pB, 2 if (3), 4 elseif (5),
// 6 else (7), 8 for (9, 10 if (11)), 12 disabled while, 15 switch, ...,
// 30 return.
TEST_F(VisualWindow, KeyTableThroughKeyDown)
{
    struct Case
    {
        const char* name;
        int start;
        int key;
        int modifiers;
        int current;
        std::set<int> selected;
        // Expected scroll position in lines; the checks multiply it by lh to get pixels.
        int scrollLines;
    };
    const Case cases[] = {
        {"Down selects the next line with its chain", 1, VK_DOWN, 0, 2, Range(2, 7), 0},
        {"Up from a child selects its if", 3, VK_UP, 0, 2, Range(2, 7), 0},
        {"Shift+Down adds the next line", 1, VK_DOWN, 1, 2, Range(1, 7), 0},
        {"Up on the first line does nothing", 0, VK_UP, 0, 0, {0}, 0},
        {"Down on the last line does nothing", 30, VK_DOWN, 0, 30, {30}, 0},
        {"Down out of a block", 7, VK_DOWN, 0, 8, Range(8, 11), 1},
        {"Ctrl+Down scrolls a line", 1, VK_DOWN, 2, 1, {1}, 1},
        {"Ctrl+Up at the top stays", 1, VK_UP, 2, 1, {1}, 0},
        {"Ctrl+Shift+Down does nothing", 1, VK_DOWN, 3, 1, {1}, 0},
        {"a letter alone does nothing", 1, 'E', 0, 1, {1}, 0},
    };
    for (const Case& c : cases) {
        Start(c.start);
        Key(c.key, c.modifiers);
        EXPECT_EQ(Index(Visual().GetCurrentLine()), c.current) << c.name;
        EXPECT_EQ(Lines(Selected()), Lines(c.selected)) << c.name;
        // The scroll bar and the view each hold a position, and the two must agree.
        EXPECT_EQ(Visual().GetVScrollPos(), c.scrollLines * lh) << c.name;
        EXPECT_EQ(Visual().GetView()->GetVScroll(), c.scrollLines * lh) << c.name;
    }
    // F9 toggles the current line's breakpoint, whatever the modifiers.
    Start(9);
    Key(VK_F9, 0);
    EXPECT_TRUE(Line(9)->HasBreakpoint());
    // Pressed with Ctrl and Shift, the key must clear the breakpoint the first press set.
    Key(VK_F9, 3);
    EXPECT_FALSE(Line(9)->HasBreakpoint());
}

TEST_F(VisualWindow, ClicksSelectThroughTheSeam)
{
    // Every line in view.
    ASSERT_TRUE(Visual().SetClientSize(500, H + 32 * lh));
    // Two x positions on the same line, 12 cells and 1 cell from a common origin. With a cell 8
    // pixels wide they are 121 and 33; the first counts as the line's text, the second as its
    // keyword.
    const int text = 21 + cw / 2 + 12 * cw;
    const int keyword = 21 + cw / 2 + cw;
    struct Case
    {
        const char* name;
        std::set<int> before;
        int current;  // before the click, -1 none
        int line;     // clicked display line; -1 the header band, -2 the margin
        int x;
        bool left;
        int modifiers;
        std::set<int> selected;
        int after;
    };
    // A keyword click leaves out the clicked line and makes the block's first line current: 3 for
    // the if at 2, 9 for the for at 8. A right click inside the selection moves only the current
    // line.
    const Case cases[] = {
        {"left on an if selects it with its chain", {}, -1, 2, text, true, 0, Range(2, 7), 2},
        {"left on the if's keyword selects its block only", {}, -1, 2, keyword, true, 0, {3}, 3},
        {"right inside a selection keeps it", Range(2, 7), 2, 5, text, false, 0, Range(2, 7), 5},
        {"right outside a selection selects that line", Range(2, 7), 2, 9, text, false, 0, {9}, 9},
        {"the right button ignores Ctrl", Range(2, 7), 2, 9, text, false, 2, {9}, 9},
        {"Ctrl adds a line", {1}, 1, 9, text, true, 2, {1, 9}, 9},
        {"Ctrl on a keyword adds the block", {1}, 1, 8, keyword, true, 2, {1, 9, 10, 11}, 9},
        {"Shift from a later line", {28}, 28, 25, text, true, 1, Range(25, 28), 25},
        {"Shift from an earlier line", {25}, 25, 28, text, true, 1, Range(25, 28), 28},
        {"Shift without a current line", {}, -1, 9, text, true, 1, {9}, 9},
        {"Ctrl+Shift does nothing", {1}, 1, 9, text, true, 3, {1}, 1},
        {"the header band clears", {1}, 1, -1, text, true, 0, {}, -1},
        {"the margin clears", {1}, 1, -2, 5, true, 0, {}, -1},
    };
    for (const Case& c : cases) {
        routine->DeselectAll();
        for (int n : c.before)
            Line(n)->SetSelectedFlag(true);
        if (c.current >= 0)
            Visual().SetCurrentLine(Line(c.current));
        const int y = c.line == -1 ? H / 2 : LineY(c.line < 0 ? 1 : c.line);
        Click(c.x, y, c.left, c.modifiers);
        EXPECT_EQ(Lines(Selected()), Lines(c.selected)) << c.name;
        // With no current line, Index has to give -1 for the null node.
        EXPECT_EQ(Index(Visual().GetCurrentLine()), c.after) << c.name;
        EXPECT_FALSE(Visual().IsDraggingLines()) << c.name << ": no button is held";
    }
}

TEST_F(VisualWindow, EditCommandsUndoAndWheel)
{
    // Select All, Escape and Copy of the outermost lines.
    Visual().OnSelectAll();
    EXPECT_EQ(int(Selected().size()), routine->CountLines());
    EXPECT_EQ(Index(Visual().GetCurrentLine()), 0);
    Visual().OnCopy();
    // The clipboard counts outermost pieces, not display lines: nested lines travel inside their
    // parent.
    EXPECT_EQ(Visual().GetCodeClipboardCount(), routine->GetCodeCount());
    SendMessageA(hwnd, WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_TRUE(Selected().empty());
    EXPECT_EQ(Visual().GetCurrentLine(), nullptr);
    // Copy without a selection keeps the clipboard.
    Visual().OnCopy();
    EXPECT_EQ(Visual().GetCodeClipboardCount(), routine->GetCodeCount());
    Start(8);
    Visual().OnCopy();
    EXPECT_EQ(Visual().GetCodeClipboardCount(), 1);

    // Undo without a snapshot does nothing and tells nobody.
    const std::string before = Text(routine->GetText(false, 0, VTM_PLAIN, false, false, nullptr));
    // Notices may have come in already, so the checks compare against this count rather than zero.
    const int notes = parent.Count(SWM_NOTIFY_PARENT);
    Visual().OnUndo();
    EXPECT_EQ(parent.Count(SWM_NOTIFY_PARENT), notes);
    // A snapshot, then a change: undo puts the body back and tells the tab.
    Visual().UpdateHover(21 + cw, LineY(0));
    // The hover must rest on a node of the present body before that body is replaced, or the hover
    // check after the undo would prove nothing.
    ASSERT_EQ(Visual().GetView()->GetHoverNode(), Line(0));
    routine->PushUndo();
    routine->ClearBody();
    Visual().OnUndo();
    EXPECT_EQ(Text(routine->GetText(false, 0, VTM_PLAIN, false, false, nullptr)), before);
    EXPECT_EQ(parent.Count(SWM_NOTIFY_PARENT), notes + 1);
    EXPECT_EQ(routine->GetUndoCount(), 0);
    // The hover names no node of the body that went.
    PVisualCode* hover = Visual().GetView()->GetHoverNode();
    // Index finds no place for a node outside the routine's current body, so a hover left on a
    // replaced node comes out negative.
    EXPECT_TRUE(!hover || Index(hover) >= 0);

    // The wheel toward the user scrolls down five lines, away up again.
    Visual().SetScrollPos(0, true, true);
    // The high word carries the signed wheel distance, so the negative delta is cast to WORD to
    // keep its bits without spilling over.
    SendMessageA(hwnd, WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(-WHEEL_DELTA)), MAKELPARAM(10, 10));
    EXPECT_EQ(Visual().GetVScrollPos(), 5 * lh);
    SendMessageA(hwnd, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), MAKELPARAM(10, 10));
    EXPECT_EQ(Visual().GetVScrollPos(), 0);

    // The vertical range covers the header band and every line.
    SCROLLINFO info = {sizeof(info), SIF_RANGE | SIF_PAGE};
    ASSERT_TRUE(GetScrollInfo(hwnd, SB_VERT, &info));
    // With the 31 lines of Total this is H + 31 * lh, against a page equal to the client height,
    // which leaves 23 lines to scroll.
    EXPECT_EQ(info.nMax, H + lh * routine->CountLines());
    EXPECT_EQ(int(info.nPage), H + 8 * lh);
}

TEST_F(VisualWindow, CodeMenuFollowsTheCurrentLine)
{
    SMenu* menu = Visual().GetMenu(PVisual::POPUP_CODE);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->GetItemCount(), 21);
    EXPECT_EQ(Text(menu->GetItemText(2006)), "Insert comment\tCtrl+Ins");
    EXPECT_EQ(Visual().GetMenu(PVisual::POPUP_GROUP)->GetItemCount(), 8);
    EXPECT_EQ(Text(Visual().GetMenu(PVisual::POPUP_KEYWORD)->GetItemText(2202)), "continue");
    struct Case
    {
        // Line -1 runs the update with nothing selected: item 2001 and the line items must then be
        // disabled, while 2012 stays enabled in every case.
        int line;  // -1 none
        bool edit;
        bool lineItems;
    } cases[] = {{1, true, true}, {6, false, true}, {11, false, true}, {22, false, true},
                 {30, true, true}, {-1, false, false}};
    for (const Case& c : cases) {
        routine->DeselectAll();
        if (c.line >= 0)
            Visual().SelectLine(Line(c.line), true, false);
        // Called directly, so the item states can be checked without opening the menu.
        Visual().UpdateCodeMenu();
        EXPECT_EQ(!menu->IsDisabled(2001), c.edit) << c.line;
        for (int id : {2008, 2009, 2010, 2011, 2013, 2500, 2600})
            EXPECT_EQ(!menu->IsDisabled(id), c.lineItems) << c.line << " item " << id;
        EXPECT_FALSE(menu->IsDisabled(2012)) << c.line;
    }
}

// A folder of 150 pieces: the menu lists 99 of them (ids up to 2399, the
// copy commands' ids never taken) and each item inserts its own piece.
TEST_F(VisualWindow, PredefinedCodeMenusInsertTheirOwnPiece)
{
    const std::string folder = MakeResFolder("precode150") + "pieces\\";
    SDisk disk;
    ASSERT_TRUE(disk.CreateFolder(folder.c_str(), true));
    for (int i = 0; i < 150; ++i) {
        char name[32];
        // The zero padding makes the names sort in number order; unpadded, "10.pc" would come
        // before "2.pc" and the ids would not match the piece numbers.
        snprintf(name, sizeof(name), "%03d.pc", i);
        // The second line is the title the menu shows; the last is the code that gets inserted,
        // with a number that tells the pieces apart.
        const std::string piece = std::string("MIVOKA VCGPRECODE 1.0.0.0\r\nPiece ") +
                                  std::to_string(i) + "\r\n0\r\ntotal=" + std::to_string(i) +
                                  "\r\n";
        ASSERT_TRUE(WriteFile(folder + name, piece));
    }
    Visual().SetPreCodeFolders(folder.c_str(), "");
    Visual().FillPredefinedCodeMenus();
    SMenu* menu = Visual().GetMenu(PVisual::POPUP_PRECODE);
    // Ids start at 2301, so 99 items end at 2399 with piece 98, and pieces 99 to 149 are left out.
    EXPECT_EQ(menu->GetItemCount(), 99);
    EXPECT_EQ(Text(menu->GetItemText(2301)), "Piece 0");
    EXPECT_EQ(Text(menu->GetItemText(2399)), "Piece 98");
    EXPECT_LT(menu->FindItem(2400), 0);
    EXPECT_EQ(Visual().GetMenu(PVisual::POPUP_USERCODE)->GetItemCount(), 0);
    // First, middle and last id: 2350 must insert piece 49, "total = 49".
    for (int id : {2301, 2350, 2399}) {
        Start(30);
        SendMessageA(hwnd, SCM_MENU, 0, id);
        PVisualCode* inserted = routine->GetLine(31, false);
        ASSERT_NE(inserted, nullptr) << id;
        EXPECT_EQ(Text(inserted->GetLineText(routine, VTM_PLAIN, true)),
                  "total = " + std::to_string(id - 2301))
            << id;
        // Makes sure the last outermost node is the inserted one before it is deleted, so that the
        // next id starts from the same 31 lines.
        ASSERT_EQ(routine->GetCodeAt(routine->GetCodeCount() - 1), inserted) << id;
        routine->GetCode().DeleteAt(routine->GetCodeCount() - 1);
    }
}

// One drag by real input: the mouse held on a selected line and let go on
// it changes nothing; let go on another line, the line moves after it as
// one undo step.
TEST_F(VisualWindow, DragLinesByRealInput)
{
    ASSERT_TRUE(Visual().SetClientSize(500, H + 32 * lh));
    // Real input goes through the desktop rather than straight to hwnd, so the window has to be in
    // front and hold the focus.
    SetForegroundWindow(parent.GetHandle());
    Visual().SetFocus();
    PVisual::SetModifierReader(nullptr);
    const std::string moved = Text(Line(28)->GetLineText(routine, VTM_PLAIN, true));
    const std::string body = Text(routine->GetText(false, 0, VTM_PLAIN, false, false, nullptr));
    // Turns a display line and a text column into the screen coordinates real input needs; correct
    // only at scroll 0.
    auto At = [&](int line, int column) {
        POINT point = {21 + cw / 2 + column * cw, LineY(line)};
        ClientToScreen(hwnd, &point);
        return point;
    };
    Start(1);
    ASSERT_TRUE(realinput::RealDrag(At(28, 2), At(28, 6)));
    EXPECT_FALSE(Visual().IsDraggingLines());
    EXPECT_EQ(Text(routine->GetText(false, 0, VTM_PLAIN, false, false, nullptr)), body);
    EXPECT_EQ(routine->GetUndoCount(), 0) << "a drop on the pressed line records nothing";
    EXPECT_EQ(Index(Visual().GetCurrentLine()), 28) << "the press selected the line";

    ASSERT_TRUE(realinput::RealDrag(At(28, 2), At(1, 4)));
    EXPECT_FALSE(Visual().IsDraggingLines());
    EXPECT_EQ(Text(Line(2)->GetLineText(routine, VTM_PLAIN, true)), moved);
    EXPECT_EQ(routine->GetUndoCount(), 1);
    EXPECT_EQ(Index(Visual().GetCurrentLine()), 2);
    EXPECT_EQ(routine->CountLines(), 31);
    Visual().OnUndo();
    EXPECT_EQ(Text(routine->GetText(false, 0, VTM_PLAIN, false, false, nullptr)), body);
}

// The keys and commands that change lines, each an undo step of its own.
TEST_F(VisualWindow, KeysAndCommandsThatChangeLines)
{
    ASSERT_TRUE(Visual().SetClientSize(500, H + 32 * lh));
    const std::string body = Text(routine->GetText(false, 0, VTM_PLAIN, false, false, nullptr));
    const std::string caption = Text(Line(28)->GetLineText(routine, VTM_PLAIN, true));
    const int lines = routine->CountLines();
    // Undoes one step and expects both the original text and an empty undo stack, which together
    // show that the command recorded exactly one step.
    auto Undo = [&](const char* name) {
        Visual().OnUndo();
        EXPECT_EQ(Text(routine->GetText(false, 0, VTM_PLAIN, false, false, nullptr)), body) << name;
        EXPECT_EQ(routine->GetUndoCount(), 0) << name;
    };

    Start(1);
    Key(VK_SPACE, 0);
    EXPECT_EQ(routine->CountLines(), lines + 1);
    EXPECT_EQ(Line(2)->GetKind(), VCK_COMMENT);
    EXPECT_EQ(Text(Line(2)->GetText()), "");
    Undo("Space");
    Start(1);
    Key(VK_SPACE, 1);
    // With Shift the comment goes in before the current line, pushing the instruction from 1 to 2;
    // without it, the comment goes in after.
    EXPECT_EQ(Line(1)->GetKind(), VCK_COMMENT);
    EXPECT_EQ(Line(2)->GetKind(), VCK_INSTRUCTION);
    Undo("Shift+Space");

    Start(8);
    Key('D', 2);
    for (int n = 8; n <= 11; ++n)
        EXPECT_FALSE(Line(n)->IsEnabled()) << "Ctrl+D line " << n;
    Start(8);
    Key('E', 3);
    EXPECT_TRUE(Line(8)->IsEnabled());
    EXPECT_FALSE(Line(9)->IsEnabled()) << "Ctrl+Shift+E enables the line only";
    // Two commands ran, so this takes back the enabling and the next call takes back the disabling
    // and checks the text.
    Visual().OnUndo();
    Undo("Ctrl+D");

    // Delete: the line after the one before the selection takes it.
    Start(1);
    Visual().OnDelete();
    EXPECT_EQ(routine->CountLines(), lines - 1);
    EXPECT_EQ(Visual().GetCurrentLine(), Line(1));
    EXPECT_EQ(Line(1)->GetKind(), VCK_IF);
    Undo("Delete");

    // Cut and Paste: the line goes and comes back after the current one.
    Start(28);
    Visual().OnCut();
    EXPECT_EQ(routine->CountLines(), lines - 1);
    EXPECT_EQ(Visual().GetCodeClipboardCount(), 1);
    Start(0);
    Visual().OnPaste();
    EXPECT_EQ(Text(Line(1)->GetLineText(routine, VTM_PLAIN, true)), caption);
    EXPECT_EQ(Visual().GetCurrentLine(), Line(1));
    // The cut and the paste are separate steps, so two undos are needed to get the original body
    // back.
    EXPECT_EQ(routine->GetUndoCount(), 2);
    Visual().OnUndo();
    Undo("Cut");
}
