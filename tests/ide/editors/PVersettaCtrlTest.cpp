// The script source editor: colouring, indentation, syntax marks, the
// options, breakpoints, insertions and the routine list, with the fake host.
#include "EditorFixture.h"

#include "SImage.h"

using namespace editortest;

namespace {

// The colour expected for a class that the loaded source declares, such as Ticker. The rendering
// test searches a picture for exactly this value, so a palette change in the editor has to be
// repeated here.
const COLORREF kSourceClass = RGB(192, 96, 0);
const COLORREF kBuiltinClass = RGB(192, 0, 0);

// Whether a picture holds a pixel of exactly this colour.
bool HasColor(const SImage& image, COLORREF color)
{
    // The scan stops at the first match; a picture without pixels yields false.
    for (int y = 0; y < image.GetHeight(); y++) {
        for (int x = 0; x < image.GetWidth(); x++) {
            Gdiplus::ARGB pixel = 0;
            image.GetPixel(x, y, &pixel);
            // GDI+ keeps red in bits 16 to 23 while a COLORREF keeps it in the lowest byte, so the
            // channels are repacked before comparing. The source class colour arrives as
            // 0xFFC06000 and becomes 0x0060C0; compared raw, red and blue would be swapped. Alpha
            // is dropped.
            COLORREF seen = RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
            // The match is exact, so pixels blended with the background at smoothed glyph edges do
            // not count.
            if (seen == color)
                return true;
        }
    }
    return false;
}

}  // namespace

// ---------------------------------------------------------------- colouring

TEST_F(EditorTest, KeywordTableHoldsLanguageWordsThenClassesWithTheirColours)
{
    struct Case {
        const char* word;
        COLORREF color;
        int data;
    } cases[] = {
        {"if", editor->GetColor(SVersettaCtrl::ROLE_KEYWORD), 0},
        {"object", editor->GetColor(SVersettaCtrl::ROLE_KEYWORD), 0},
        {"_ifdef", editor->GetColor(SVersettaCtrl::ROLE_KEYWORD), 0},
        {"Integer", kBuiltinClass, PVersettaCtrl::KEYWORD_CLASS},
        {"Application", kBuiltinClass, PVersettaCtrl::KEYWORD_CLASS},
        {"Ticker", kSourceClass, PVersettaCtrl::KEYWORD_CLASS},
    };
    for (const Case& c : cases) {
        // A missing word gives a negative index, which must not reach GetKeywordData; hence the
        // ASSERT before the lookup.
        int k = editor->FindKeyword(c.word);
        ASSERT_GE(k, 0) << c.word;
        EXPECT_EQ(c.data, editor->GetKeywordData(k)) << c.word;
    }
    EXPECT_TRUE(editor->IsUpperWordsEnabled());
    EXPECT_TRUE(editor->IsStringsEnabled());

    // Switching colouring off takes both kinds of class names out of the table but leaves the
    // language words. It also turns off the upper-word and string options and writes the choice
    // back to the shared preferences.
    editor->SetAutoColor(false);
    EXPECT_GE(editor->FindKeyword("if"), 0);
    EXPECT_LT(editor->FindKeyword("Ticker"), 0);
    EXPECT_LT(editor->FindKeyword("Integer"), 0);
    EXPECT_FALSE(editor->IsUpperWordsEnabled());
    EXPECT_FALSE(editor->IsStringsEnabled());
    EXPECT_FALSE(preferences.autoColor);
}

TEST_F(EditorTest, ClassNameBeforeAParenthesisIsLeftPlain)
{
    // What counts is the next character after the name that is not a blank or tab: an opening
    // parenthesis leaves the name plain, while a dot or another word lets it take the class
    // colour.
    struct Case {
        const char* line;
        bool coloured;
    } cases[] = {
        {"Ticker t", true},
        {"x = Ticker(1)", false},
        {"x = Ticker \t (1)", false},
        {"x = Ticker.Add(1, 2)", true},
    };
    // The index is fetched once because Load replaces the text, not the keyword table.
    int k = editor->FindKeyword("Ticker");
    ASSERT_GE(k, 0);
    for (const Case& c : cases) {
        Load(*editor, {c.line});
        int at = int(std::string(c.line).find("Ticker"));
        // The hook answers 0 to let the keyword colour apply and 1 to keep the word plain. The end
        // column is exclusive: in "x = Ticker(1)" the name starts at 4, so the range is 4 to 10.
        EXPECT_EQ(c.coloured ? 0 : 1, editor->OnDrawKeyword(k, 0, at, at + 6)) << c.line;
        // The rendered picture confirms that the hook's answer reaches the drawing code. The
        // caller owns the image, so each round deletes it.
        SImage* image = editor->RenderLinesToImage(0, 1);
        ASSERT_NE(nullptr, image);
        EXPECT_EQ(c.coloured, HasColor(*image, kSourceClass)) << c.line;
        delete image;
    }
}

TEST_F(EditorTest, NewCompletionDataRecolours)
{
    PApp other;
    PSource empty;
    SArray<PBug*> none;
    // An empty program still loads, which gives completion data without any source classes.
    ASSERT_TRUE(other.LoadProgram("", &empty, nullptr, false, false, false, &none));
    editor->SetCompletionData(&empty, &other);
    editor->RefreshKeywords();
    // Ticker came from the fixture's source and goes with it; Integer is built in and does not
    // depend on the source.
    EXPECT_LT(editor->FindKeyword("Ticker"), 0);
    EXPECT_GE(editor->FindKeyword("Integer"), 0);
    // The editor is pointed back at the fixture's objects before the two local ones are destroyed.
    editor->SetCompletionData(&source, &app);
    editor->RefreshKeywords();
    EXPECT_GE(editor->FindKeyword("Ticker"), 0);
}

// ---------------------------------------------------------------- indentation

TEST_F(EditorTest, IndentSourceGivesEveryLineItsBlockDepth)
{
    // Joined puts "|" between lines. Leading tabs are replaced by the block depth, but leading
    // spaces stay behind the new tab. A case label sits one level below its switch and its
    // statements one further, so "a" gets three tabs inside the braces. Conditional lines such as
    // _ifdef go to column 0 without changing the depth of the code around them. An "end" with
    // nothing open keeps its tabs, and a first line that already has a tab sets the starting depth
    // for the next one.
    struct Case {
        Lines in;
        const char* want;
    } cases[] = {
        {{"function A.f()", "{", "if a", "b = 1", "else", "b = 2", "end", "}"},
         "function A.f()|{|\tif a|\t\tb = 1|\telse|\t\tb = 2|\tend|}"},
        {{"{", "\t\tif a", "elseif b", "c", "end"}, "{|\tif a|\telseif b|\t\tc|\tend"},
        {{"{", "switch x", "case 1", "a", "case 2", "b", "end", "}"},
         "{|\tswitch x|\t\tcase 1|\t\t\ta|\t\tcase 2|\t\t\tb|\tend|}"},
        {{"{", "while a", "for i = 0 to 3", "b", "end", "end"}, "{|\twhile a|\t\tfor i = 0 to 3|\t\t\tb|\t\tend|\tend"},
        {{"{", "a", "\t_ifdef X", "b", "\t_end", "c"}, "{|\ta|_ifdef X|\tb|_end|\tc"},
        {{"{", "// note", "", "x"}, "{|\t// note|\t|\tx"},
        {{"{", "  x"}, "{|\t  x"},
        {{"x", "\t\tend"}, "x|\t\tend"},
        {{"\tx", "y", "}"}, "\tx|\ty|}"},
    };
    for (const Case& c : cases) {
        Load(*editor, c.in);
        editor->IndentAll();
        EXPECT_EQ(c.want, Joined(LinesOf(*editor))) << Joined(c.in);
    }
}

TEST_F(EditorTest, TypingIndentsOnlyCodeLinesAndTheFirstLineGoesFlushLeft)
{
    // Single-line indenting differs from IndentAll in two ways: a comment line is left as it is,
    // even as the first line, and a first line of code loses its tabs. Surplus tabs are removed
    // too, so three become one inside a brace.
    struct Case {
        Lines in;
        int line;
        const char* want;
    } cases[] = {
        {{"{", "// c"}, 1, "{|// c"},
        {{"\t\tx", "y"}, 0, "x|y"},
        {{"\t// c", "y"}, 0, "\t// c|y"},
        {{"{", "x"}, 1, "{|\tx"},
        {{"{", "\t\t\tx"}, 1, "{|\tx"},
    };
    for (const Case& c : cases) {
        Load(*editor, c.in);
        editor->IndentLine(c.line, false, true);
        EXPECT_EQ(c.want, Joined(LinesOf(*editor))) << Joined(c.in) << " line " << c.line;
    }
}

TEST_F(EditorTest, IndentingKeepsTheCaretOnItsCharacter)
{
    Load(*editor, {"{", "abc"});
    // The caret sits between "b" and "c". One tab goes in front of the line, so column 2 has to
    // become 3 to stay there.
    editor->SetSelection(1, 2, -1, -1);
    editor->IndentLine(1, false, true);
    EXPECT_EQ(1, editor->GetCaretLine());
    EXPECT_EQ(3, editor->GetCaretColumn());
    EXPECT_TRUE(editor->Undo());
    EXPECT_EQ("{|abc", Joined(LinesOf(*editor)));
}

TEST_F(EditorTest, OneUndoTakesBackIndentSourceOfALargeSource)
{
    Lines lines = {"function A.f()", "{"};
    // Two opening lines, 666 blocks of three and the closing brace make 2001 lines. That is far
    // above the 256 undo steps kept, so one step per line would lose the oldest changes and one
    // Undo could not restore the text.
    for (int i = 0; i < 666; i++) {
        lines.push_back("if a");
        lines.push_back("b = " + std::to_string(i));
        lines.push_back("end");
    }
    lines.push_back("}");
    ASSERT_EQ(2001u, lines.size());
    Load(*editor, lines);
    // The count is compared with its earlier value, so the test does not depend on what Load
    // leaves in the undo list.
    int before = editor->GetUndoCount();
    editor->IndentAll();
    EXPECT_EQ(before + 1, editor->GetUndoCount());
    EXPECT_EQ("\t\tb = 0", LinesOf(*editor)[3]);
    EXPECT_TRUE(editor->Undo());
    EXPECT_EQ(Joined(lines), Joined(LinesOf(*editor)));
}

TEST_F(EditorTest, UndoKeepsTheLast256Steps)
{
    EXPECT_EQ(256, editor->GetMaxUndoCount());
    Load(*editor, {""});
    editor->SetSelection(0, 0, -1, -1);
    // Each insertion is its own undo step. With 300 insertions and room for 256, the first 44 can
    // no longer be undone, which is why 44 characters remain at the end.
    for (int i = 0; i < 300; i++)
        ASSERT_TRUE(editor->InsertText("x"));
    EXPECT_EQ(256, editor->GetUndoCount());
    int undone = 0;
    // Undo returns false once the list is empty, which ends the loop.
    while (editor->Undo())
        undone++;
    EXPECT_EQ(256, undone);
    EXPECT_EQ(std::string(44, 'x'), LinesOf(*editor)[0]) << "the oldest steps are gone";
}

// ---------------------------------------------------------------- syntax marks

TEST_F(EditorTest, SyntaxMarksFollowTheLineRules)
{
    // True means the line gets an error mark. _else and _end accept nothing after them; a constant
    // needs a name and a value, and "hidden" alone does not serve as the value; a declaration
    // takes "new" once and no initial value; names may not start with a digit. A "//" inside a
    // string does not start a comment.
    struct Case {
        const char* line;
        bool error;
    } cases[] = {
        {"", false},
        {"   ", false},
        {"{", false},
        {"\t}", false},
        {"// free text here", false},
        {"a = 1 // and a comment", false},
        {"_else", false},
        {"_end", false},
        {"_end X", true},
        {"_else X", true},
        {"_ifdef DEBUG", false},
        {"_ifndef DEBUG", false},
        {"_ifdef 1X", true},
        {"constant X", true},
        {"constant X 10", false},
        {"constant X 10 hidden", false},
        {"constant X \"a b\" hidden", false},
        {"constant X hidden", true},
        {"constant 1X 10", true},
        {"Integer n", false},
        {"Integer n new hidden", false},
        {"Ticker t new", false},
        {"Integer n = 5", true},
        {"Integer n new new", true},
        {"Integer 5", true},
        {"function Integer Ticker.Add(Integer a, Integer b)", false},
        {"object Ticker", false},
        {"function Ticker.(", true},
        {"a = b + 1", false},
        {"s = \"// not a comment\"", false},
        {"a + b = 1", true},
        {"x = (1", true},
        {"x = 1 2", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.error, editor->IsSyntaxError(SString(c.line))) << c.line;
}

TEST_F(EditorTest, VisibleLinesGetMarksAndHiddenOnesKeepTheirs)
{
    Lines lines;
    // Odd lines are wrong and even lines are right, so the expected mark follows from the line
    // number.
    for (int i = 0; i < 300; i++)
        lines.push_back(i % 2 ? "a + b = 1" : "a = 1");
    Load(*editor, lines);
    // Both hidden lines get the opposite of what their text deserves: 250 is correct but marked,
    // 251 is wrong but unmarked. If CheckVisibleLines also looked at them, both would flip. This
    // needs a view shorter than 250 lines.
    editor->CheckLine(250, true, false);
    editor->CheckLine(251, false, false);
    editor->CheckVisibleLines();
    int visible = editor->GetMaxViewLines();
    // At least four lines must be in view, so that right and wrong ones are both covered.
    ASSERT_GT(visible, 3);
    for (int i = 0; i < visible && i < 300; i++)
        EXPECT_EQ(i % 2 == 1, editor->IsLineChecked(i)) << "line " << i;
    EXPECT_TRUE(editor->IsLineChecked(250));
    EXPECT_FALSE(editor->IsLineChecked(251));

    // A repaint checks the lines too; switching the option off clears all.
    editor->CheckLine(1, false, false);
    // UpdateWindow makes Windows deliver the pending paint at once instead of waiting for an idle
    // queue, so the marks can be read right afterwards.
    editor->Redraw();
    UpdateWindow(editor->GetHandle());
    Pump();
    EXPECT_TRUE(editor->IsLineChecked(1));
    // Unlike a check of the visible lines, switching off also removes marks outside the view, and
    // the choice is stored in the preferences.
    editor->SetSyntaxChecking(false);
    EXPECT_FALSE(editor->IsLineChecked(1));
    EXPECT_FALSE(editor->IsLineChecked(250));
    EXPECT_FALSE(preferences.autoSyntax);
}

TEST_F(EditorTest, RepaintShowsTheCaretPositionOnTheStatusBar)
{
    Load(*editor, {"abc", "\tdef"});
    editor->SetSelection(1, 2, -1, -1);
    // Earlier paints may have reported a position already; clearing the log leaves just the calls
    // from this repaint.
    host.calls.clear();
    editor->Redraw();
    UpdateWindow(editor->GetHandle());
    Pump();
    // The editor counts from 0 and the status bar from 1. The tab counts as one column: the caret
    // after the tab and "d" is at column 2 and shows as 3.
    EXPECT_NE(std::string::npos, host.Calls().find("SetStatusText(Ln 2, Col 3)")) << host.Calls();
}

// ---------------------------------------------------------------- options and panel

TEST_F(EditorTest, PreferencesSetTheOptionsAndAutoIndentOffKeepsEnterIndent)
{
    preferences.autoColor = true;
    preferences.autoIndent = false;
    preferences.autoSyntax = false;
    preferences.autoList = false;
    editor->ApplyPreferences(&preferences);
    EXPECT_TRUE(editor->IsAutoColor());
    EXPECT_FALSE(editor->IsAutoIndent());
    EXPECT_FALSE(editor->IsSyntaxChecking());
    EXPECT_FALSE(editor->IsAutoList());
    // The control's own indent on Enter is separate from the auto-indent option and stays on when
    // that option is off.
    EXPECT_TRUE(editor->IsIndentEnabled());
}

// ---------------------------------------------------------------- breakpoints

TEST_F(EditorTest, F9TogglesTheMarkAndTellsARunningTest)
{
    Load(*editor, {"a = 1", "b = 2", "c = 3"});
    editor->SetSelection(1, 0, -1, -1);
    editor->ToggleBreakpoint();
    EXPECT_TRUE(editor->IsLineMarked(1));
    // Without a debug window the mark changes but nothing is sent.
    EXPECT_EQ(std::string::npos, host.Calls().find("SendBreakpoint")) << "no test run";

    // The pointer serves just as a non-null sign that a test is running. The host is not a
    // PWndDebug, so nothing may be called through it.
    host.debugWindow = reinterpret_cast<PWndDebug*>(&host);
    host.calls.clear();
    // The mark is already set from the first toggle, so these two send "off" and then "on" and
    // leave it set. The line number is sent counted from 0.
    editor->ToggleBreakpoint();
    editor->ToggleBreakpoint();
    EXPECT_TRUE(editor->IsLineMarked(1));
    std::vector<std::string> sent;
    for (const std::string& call : host.calls) {
        // The host logs other calls too; rfind with position 0 tests for the prefix alone.
        if (call.rfind("SendBreakpoint", 0) == 0)
            sent.push_back(call);
    }
    EXPECT_EQ((std::vector<std::string>{"SendBreakpoint(C:\\project\\main.src,1,off)",
                                        "SendBreakpoint(C:\\project\\main.src,1,on)"}),
              sent);
    editor->ClearBreakpointMarks();
    EXPECT_FALSE(editor->IsLineMarked(1));
}

// ---------------------------------------------------------------- insertions and routines

TEST_F(EditorTest, InsertionsWriteTheirSkeletonsAndPlaceTheCaret)
{
    Load(*editor, {"object Ticker", ""});
    editor->SetSelection(1, 0, -1, -1);
    editor->InsertTitle();
    Lines lines = LinesOf(*editor);
    ASSERT_GE(lines.size(), 4u);
    // The rules are 103 characters wide: "// " and 100 fill characters. The caret lands on the
    // middle line at column 3, right after "// ", ready for the title.
    EXPECT_EQ("// " + std::string(100, '_'), lines[1]);
    EXPECT_EQ("// ", lines[2]);
    EXPECT_EQ("// " + std::string(100, '\xAF'), lines[3]);
    EXPECT_EQ(2, editor->GetCaretLine());
    EXPECT_EQ(3, editor->GetCaretColumn());
    // The whole title is one undo step.
    EXPECT_TRUE(editor->Undo());
    EXPECT_EQ("object Ticker|", Joined(LinesOf(*editor)));

    editor->SetSelection(1, 0, -1, -1);
    // True writes an event and false a function. The class name comes from the object line above,
    // and the caret goes to column 13, just after the dot in "event Ticker.", where the routine
    // name belongs.
    editor->InsertRoutine(true);
    EXPECT_EQ("object Ticker|event Ticker.()|{|}|", Joined(LinesOf(*editor)));
    EXPECT_EQ(1, editor->GetCaretLine());
    EXPECT_EQ(13, editor->GetCaretColumn());

    Load(*editor, {""});
    editor->SetSelection(0, 0, -1, -1);
    editor->InsertRoutine(false);
    // With no object in the source the class part stays empty. The skeleton ends with an empty
    // line, index 3, which then receives the separator, as wide as the title's rules.
    EXPECT_EQ("function .()|{|}|", Joined(LinesOf(*editor)));
    editor->SetSelection(3, 0, -1, -1);
    editor->InsertSeparator();
    EXPECT_EQ(std::string(103, '/'), LinesOf(*editor)[3]);
}

TEST_F(EditorTest, RoutineListIsSortedByKindAndJumpsToTheFirstDeclaration)
{
    Load(*editor, {"function Ticker.Zed()", "object Ticker", "{", "}", "function Ticker.Beta()", "{", "}",
                   "event Ticker.Alpha()", "function Ticker.Alpha()", "message Ticker.Application.OnX()",
                   "function Other.Gamma()"});
    // Other.Gamma belongs to a different class than the object and is left out, which leaves five
    // entries.
    EXPECT_EQ(5, editor->FillGotoMenu());
    SMenu& menu = editor->GetGotoMenu();
    struct Item {
        int id;
        const char* text;
        int line;
    } items[] = {
        {5401, "Alpha", 8}, {5402, "Beta", 5}, {5403, "Zed", 1}, {5404, "Alpha", 8}, {5405, "Application.OnX", 10},
    };
    for (const Item& item : items) {
        EXPECT_EQ(item.text, std::string(menu.GetItemText(item.id).GetBuffer())) << item.id;
        EXPECT_EQ(item.line, int(menu.GetItemData(item.id))) << item.id;
    }
    editor->JumpToRoutine(5403);
    EXPECT_EQ(0, editor->GetCaretLine());
    editor->JumpToRoutine(5402);
    EXPECT_EQ(4, editor->GetCaretLine());
    // An id without an entry leaves the caret where it was.
    editor->JumpToRoutine(5499);
    EXPECT_EQ(4, editor->GetCaretLine());
}

TEST_F(EditorTest, CodeGroupButtonsShowAndFlipTheOptions)
{
    editor->CreatePanel(parent.GetHandle());
    SPanelCtrl* panel = editor->GetPanel();
    ASSERT_NE(nullptr, panel);
    EXPECT_EQ(7, panel->GetButtonCount(PVersettaCtrl::CODE_GROUP));
    // Buttons 3 to 6 show the four options, which are on at the start of this test.
    for (int button = 3; button <= 6; button++)
        EXPECT_TRUE(panel->IsButtonChecked(PVersettaCtrl::CODE_GROUP, button)) << button;

    host.calls.clear();
    // The handler is called directly, without a mouse click. Flipping button 6 has to reach four
    // places: the editor, the preferences, the button's own state and, through the host, the other
    // documents.
    editor->OnPanelButton(panel, PVersettaCtrl::CODE_GROUP, 6, panel->FindButton(PVersettaCtrl::CODE_GROUP, 6));
    EXPECT_FALSE(editor->IsAutoList());
    EXPECT_FALSE(preferences.autoList);
    EXPECT_FALSE(panel->IsButtonChecked(PVersettaCtrl::CODE_GROUP, 6));
    EXPECT_NE(std::string::npos, host.Calls().find("ApplyPreferencesToDocs(kind)")) << host.Calls();

    Load(*editor, {"{", "x"});
    // Button 2 is an action, not an option: it indents the whole source.
    editor->OnPanelButton(panel, PVersettaCtrl::CODE_GROUP, 2, panel->FindButton(PVersettaCtrl::CODE_GROUP, 2));
    EXPECT_EQ("{|\tx", Joined(LinesOf(*editor)));
}
