// Inserting, editing, deleting, enabling and copying the lines of a
// routine through the document: where a new line goes, which placements
// are refused, what a kind change does to the blocks around it, and the
// copies in every text mode.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PVisualInstruction.h"
#include "SClipboard.h"
#include "SDisk.h"
#include "TestPaths.h"
#include "VisualEditor.h"
#include "VisualLineEditor.h"
#include "VisualText.h"

using namespace visualtest;

namespace {

// Indexed directly by GetKind(), so the order must follow the VCK_ values. The 15 entries cover
// kinds 0 to 14, the first two without a name; a further kind needs its entry here before a body
// with it can be printed.
const char* const kKindNames[] = {"", "", "//", "i", "if", "else", "elseif", "while", "for",
                                  "switch", "case", "default", "break", "continue", "return"};

// Writes the node first and then its children one level deeper, which gives display order. The
// marks follow the name in the fixed order "?", "-", "*", so a disabled new else reads "else-*",
// and expected shapes must keep that order.
void AppendShape(PVisualCode* node, int depth, const PVisualCode* fresh, std::string* out)
{
    if (!out->empty())
        *out += ' ';
    *out += std::string(size_t(depth), '.') + kKindNames[node->GetKind()];
    // Recognised by its text alone: a line whose one token was written as false by hand would get
    // the same mark.
    if (node->GetTokenCount() == 1 && Text(node->GetToken(0)->text) == "false")
        *out += '?';
    if (!node->IsEnabled())
        *out += '-';
    // Compared by address, so the mark proves that the very node handed in stands there, not just
    // one of the same kind. With no fresh node nothing is marked.
    if (node == fresh)
        *out += '*';
    for (int i = 0; i < node->GetChildCount(); ++i)
        AppendShape(node->GetChild(i), depth + 1, fresh, out);
}

// The body as kinds in display order, one dot per level: "?" marks a
// placeholder (its expression the single token false), "-" a disabled line and "*" the line just added.
std::string Shape(PVisualRou* routine, const PVisualCode* fresh = nullptr)
{
    std::string out;
    for (int i = 0; i < routine->GetCodeCount(); ++i)
        AppendShape(routine->GetCodeAt(i), 0, fresh, &out);
    return out;
}

// Answers the document's editors as a user would: kind and tokens set by
// the test before each call.
class ScriptedLineEditor : public VisualLineEditor
{
public:
    // Replays the script on the node: counts the call, notes the start token, then either refuses
    // with the node untouched or sets the kind and replaces the tokens. The count and start token
    // are kept for a refusal too, so a test can tell a cancelled editor from one that was not
    // asked.
    bool EditLine(PVisualDlg* dlg, PVisualObj* object, PVisualRou* routine, PVisualCode* node,
                  int startToken) override
    {
        ++lines;
        lastStart = startToken;
        if (!accept)
            return false;
        // Kind 0 means the line keeps the kind it came with.
        if (kind)
            node->SetKind(kind);
        // The old tokens go even when the script has none to add, so an empty list leaves a line
        // without an expression.
        while (node->GetTokenCount() > 0)
            node->RemoveToken(0);
        for (const std::string& token : tokens)
            node->AddConstant(token.c_str());
        return true;
    }
    bool EditComment(SString* text) override
    {
        ++comments;
        if (!accept)
            return false;
        *text = comment.c_str();
        return true;
    }

    bool accept = true;
    int kind = 0;
    // One token "1" by default, so an accepted line has an expression and its shape shows no "?".
    std::vector<std::string> tokens = {"1"};
    std::string comment = "note";
    int lines = 0;
    int comments = 0;
    // Neither -1 nor 3, the start tokens the tests pass, so the value before a call can't be taken
    // for one of them.
    int lastStart = -2;
};

// Display lines count from 0 and leave out each "end": the if is 0, the elseif 2, the else 4, the
// switch 6, the case 7, its break 9, the default 10, the while 12 and the last assignment 14. The
// line numbers in the placement cases rest on this, so a line added here shifts them.
const std::vector<std::string> kFixture = {
    "if pX=1", "pX=2", "elseif pX=3", "pX=4", "else", "pX=5", "end",
    "switch pX", "case 1", "pX=6", "break", "default", "pX=7", "end",
    "while pX<9", "pX++", "end", "pX=8"};
// Must be changed together with kFixture. Each case on the full fixture compares it first, so a
// fixture built wrongly stops the test before a placement is judged.
const char kFixtureShape[] =
    "if .i elseif .i else .i switch .case ..i ..break .default ..i while .i i";

// A document with one class, one function and the scripted editor. Open has to succeed before
// Current or the tests use f, which is null until then.
struct LinesEditor : Editor
{
    PVisualDlg* dlg = nullptr;
    PVisualRou* f = nullptr;
    ScriptedLineEditor lineEditor;

    // Builds the function with a parameter x, which the lines write as pX, shows it and puts the
    // scripted editor in place. An empty list skips AddLines and leaves an empty body. The return
    // type matters to the tests of return lines.
    bool Open(const std::vector<std::string>& lines, const char* returns = "Void")
    {
        dlg = visual.CreateClass();
        f = Function(dlg, returns, {{"Integer", "x"}});
        if (!f || (!lines.empty() && !AddLines(dlg, nullptr, f, lines)))
            return false;
        visual.Show(dlg, nullptr, f, false);
        visual.SetLineEditor(&lineEditor);
        return true;
    }

    // Drops the whole selection first, so the given line is the only one selected; -1 leaves none,
    // which the placement cases use for a new line at the end.
    void Current(int line)
    {
        f->DeselectAll();
        if (line >= 0)
            f->Select(f->GetLine(line, false), true, false);
    }
};

}  // namespace

TEST(VisualCodeLines, PlacementFollowsTheKindOfTheCurrentAndTheNewLine)
{
    struct Case
    {
        const char* what;
        bool full;        // the fixture, else an empty routine
        int current;      // display line, -1 none
        int kind;
        // Set, the new line stays out of the current line's block and goes beside it; clear, it
        // may go inside.
        bool noNesting;
        // Picks the side of the current line or, when the new line is nested, the end of its
        // block: an instruction at the if gives "if .i .i*", and before the else a nested elseif
        // comes ahead of the block's line.
        bool after;
        const char* want; // empty: refused, the body unchanged
    };
    // Three rules run through the rows. A chain or switch is not split by a foreign line: an
    // instruction after the elseif lands behind the else, one before the else lands ahead of the
    // if. A member that finds nothing to join gets a placeholder head, "if?" for else and elseif,
    // "switch?" for case and default. Breaks, continues, returns and lines after a break are
    // refused where they couldn't run or would cut off others, though a comment may follow a
    // break.
    const Case cases[] = {
        {"else into an empty routine", false, -1, VCK_ELSE, false, true, "if? else*"},
        {"case into an empty routine", false, -1, VCK_CASE, false, true, "switch? .case*"},
        {"elseif after an if is its chain's first", true, 0, VCK_ELSEIF, false, true,
         "if .i elseif* elseif .i else .i switch .case ..i ..break .default ..i while .i i"},
        {"else after an if that has a chain", true, 0, VCK_ELSE, false, true,
         "if .i elseif .i else .i if? else* switch .case ..i ..break .default ..i while .i i"},
        {"else before an if", true, 0, VCK_ELSE, true, false,
         "if? else* if .i elseif .i else .i switch .case ..i ..break .default ..i while .i i"},
        {"else after an elseif whose chain has one", true, 2, VCK_ELSE, false, true,
         "if .i elseif .i else .i if? else* switch .case ..i ..break .default ..i while .i i"},
        {"else before an elseif goes before the head", true, 2, VCK_ELSE, false, false,
         "if? else* if .i elseif .i else .i switch .case ..i ..break .default ..i while .i i"},
        {"elseif nested into an else", true, 4, VCK_ELSEIF, false, false,
         "if .i elseif .i else .if? .elseif* .i switch .case ..i ..break .default ..i while .i i"},
        {"elseif before an else with Shift", true, 4, VCK_ELSEIF, true, false,
         "if .i elseif .i elseif* else .i switch .case ..i ..break .default ..i while .i i"},
        {"elseif after an else without nesting", true, 4, VCK_ELSEIF, true, true,
         "if .i elseif .i else .i if? elseif* switch .case ..i ..break .default ..i while .i i"},
        {"else nested into a while", true, 12, VCK_ELSE, false, true,
         "if .i elseif .i else .i switch .case ..i ..break .default ..i while .i .if? .else* i"},
        {"else after a case goes after its switch", true, 7, VCK_ELSE, true, true,
         "if .i elseif .i else .i switch .case ..i ..break .default ..i if? else* while .i i"},
        {"instruction into an if's block", true, 0, VCK_INSTRUCTION, false, true,
         "if .i .i* elseif .i else .i switch .case ..i ..break .default ..i while .i i"},
        {"if after an if goes after its chain", true, 0, VCK_IF, true, true,
         "if .i elseif .i else .i if* switch .case ..i ..break .default ..i while .i i"},
        {"instruction before an else goes before the head", true, 4, VCK_INSTRUCTION, true,
         false, "i* if .i elseif .i else .i switch .case ..i ..break .default ..i while .i i"},
        {"instruction after an elseif keeps the chain whole", true, 2, VCK_INSTRUCTION,
         true, true, "if .i elseif .i else .i i* switch .case ..i ..break .default ..i while .i i"},
        {"instruction after a case goes into its block, before the break", true, 7,
         VCK_INSTRUCTION, false, true,
         "if .i elseif .i else .i switch .case ..i ..i* ..break .default ..i while .i i"},
        {"instruction before a case with Shift goes before the switch", true, 7,
         VCK_INSTRUCTION, true, false,
         "if .i elseif .i else .i i* switch .case ..i ..break .default ..i while .i i"},
        {"case after a case", true, 7, VCK_CASE, false, true,
         "if .i elseif .i else .i switch .case ..i ..break .case* .default ..i while .i i"},
        {"default after a case of a switch that has one", true, 7, VCK_DEFAULT, false,
         true, "if .i elseif .i else .i switch .case ..i ..break .default ..i switch? .default* "
               "while .i i"},
        {"default into a switch that has one", true, 6, VCK_DEFAULT, false, true,
         "if .i elseif .i else .i switch .case ..i ..break .default ..i switch? .default* "
         "while .i i"},
        {"case nested into a while", true, 12, VCK_CASE, false, true,
         "if .i elseif .i else .i switch .case ..i ..break .default ..i while .i .switch? ..case* i"},
        {"case after an if goes after its chain", true, 0, VCK_CASE, true, true,
         "if .i elseif .i else .i switch? .case* switch .case ..i ..break .default ..i while .i i"},
        {"case at the end without a current line", true, -1, VCK_CASE, false, true,
         "if .i elseif .i else .i switch .case ..i ..break .default ..i while .i i switch? .case*"},
        {"break inside a loop", true, 13, VCK_BREAK, false, true,
         "if .i elseif .i else .i switch .case ..i ..break .default ..i while .i .break* i"},
        {"break outside any loop or case", true, 17, VCK_BREAK, false, true, ""},
        {"continue inside a case but no loop", true, 8, VCK_CONTINUE, false, true, ""},
        {"a line after the break of a case", true, 9, VCK_INSTRUCTION, false, true, ""},
        {"a return before the lines of a case", true, 8, VCK_RETURN, false, false, ""},
        {"a second break of a case", true, 7, VCK_BREAK, false, true, ""},
        {"a comment may follow the break", true, 9, VCK_COMMENT, false, true,
         "if .i elseif .i else .i switch .case ..i ..break ..//* .default ..i while .i i"},
    };
    // Each row gets its own document, so no selection or placed line carries over to the next.
    for (const Case& c : cases) {
        LinesEditor e;
        ASSERT_TRUE(e.Open(c.full ? kFixture : std::vector<std::string>())) << c.what;
        if (c.full)
            ASSERT_EQ(Shape(e.f), kFixtureShape);
        const std::string before = Shape(e.f);
        e.Current(c.current);
        PVisualCode* node = new PVisualCode();
        node->SetKind(c.kind);
        const bool placed = e.visual.InsertCode(node, c.noNesting, c.after);
        if (!*c.want) {
            EXPECT_FALSE(placed) << c.what;
            EXPECT_EQ(Shape(e.f), before) << c.what;
            // A refused node still belongs to the caller. A placed one is part of the routine's
            // body and isn't deleted here.
            delete node;
            continue;
        }
        ASSERT_TRUE(placed) << c.what;
        EXPECT_EQ(Shape(e.f, node), c.want) << c.what;
        EXPECT_EQ(e.f->GetCurrentLine(), node) << c.what;
        // The new line must also be the whole selection, replacing the line made current before
        // the call.
        SArray<PVisualCode*> selected;
        EXPECT_EQ(e.f->CollectSelected(&selected, false), 1) << c.what;
    }
}

TEST(VisualCodeLines, ChainMembersFollowTheFlagOfWhatTheyAttachTo)
{
    LinesEditor e;
    ASSERT_TRUE(e.Open({"if pX=1", "pX=2", "elseif pX=3", "pX=4", "end", "pX=8"}));
    // An else after the last elseif of a chain without one joins the chain,
    // disabled when that elseif is.
    e.Current(2);
    // Only the elseif itself is disabled; its block stays enabled, as the "elseif- .i" in the
    // expected shape shows.
    e.f->GetLine(2, false)->SetEnabled(false, false);
    PVisualCode* node = new PVisualCode();
    node->SetKind(VCK_ELSE);
    ASSERT_TRUE(e.visual.InsertCode(node, false, true));
    EXPECT_EQ(Shape(e.f, node), "if .i elseif- .i else-* i");
    // A placeholder takes the new line's flag, not the current one's.
    e.Current(5);
    PVisualCode* second = new PVisualCode();
    second->SetKind(VCK_ELSEIF);
    second->AddConstant("1");
    ASSERT_TRUE(e.visual.InsertCode(second, true, true));
    EXPECT_EQ(Shape(e.f, second), "if .i elseif- .i else- i if? elseif*");
    EXPECT_EQ(Trip(e.visual, "lines-chain"), "");
}

TEST(VisualCodeLines, InsertInstructionOpensTheEditorOnlyWhereTheKindTakesAnExpression)
{
    struct Case
    {
        const char* what;
        const char* returns;
        int kind;
        // Doesn't keep the expression editor away: the return with a value and the if are asked
        // for once with it set. For a comment it decides whether the comment's editor opens, as
        // the call after the loop shows with false.
        bool noDialog;
        bool accept;
        int asked;       // lines the editor was asked for
        const char* want; // shape, empty when nothing was added
    };
    // Whether a return needs an expression depends on the routine: the Void one gets a bare return
    // unasked, the Integer one asks once. A refused editor and an unknown kind both leave the body
    // empty.
    const Case cases[] = {
        {"a bare return in a Void routine", "Void", VCK_RETURN, false, true, 0, "return*"},
        {"a return with a value", "Integer", VCK_RETURN, true, true, 1, "return*"},
        {"an if through the editor", "Void", VCK_IF, true, true, 1, "if*"},
        {"a cancelled while adds nothing", "Void", VCK_WHILE, false, false, 1, ""},
        {"a space needs no editor", "Void", VCK_COMMENT, true, true, 0, "//*"},
        {"else without the editor", "Void", VCK_ELSE, false, true, 0, "if? else*"},
        {"a kind outside the lines", "Void", 15, true, true, 0, ""},
    };
    for (const Case& c : cases) {
        LinesEditor e;
        ASSERT_TRUE(e.Open({}, c.returns)) << c.what;
        e.lineEditor.accept = c.accept;
        const bool added = e.visual.InsertInstruction(c.kind, false, true, c.noDialog, true, true);
        EXPECT_EQ(added, *c.want != 0) << c.what;
        EXPECT_EQ(e.lineEditor.lines, c.asked) << c.what;
        // The current line is handed over as the fresh one, so the "*" also proves that the added
        // line became current. When nothing was added the body is empty and so is the shape.
        EXPECT_EQ(Shape(e.f, e.f->GetCurrentLine()), c.want) << c.what;
        // One step for each insertion, even for the else, which adds two lines, itself and its
        // placeholder if.
        EXPECT_EQ(e.f->GetUndoCount(), added ? 1 : 0) << c.what;
    }
    // A for line comes with its two separators.
    LinesEditor e;
    ASSERT_TRUE(e.Open({}));
    e.lineEditor.kind = 0;
    // With an empty script the editor strips whatever tokens the for line came with, which is why
    // none are left below.
    e.lineEditor.tokens.clear();
    ASSERT_TRUE(e.visual.InsertInstruction(VCK_FOR, false, true, true, false, false));
    PVisualCode* line = e.f->GetCodeAt(0);
    ASSERT_EQ(line->GetTokenCount(), 0);
    // (the scripted editor emptied it; a comment keeps its editor)
    ASSERT_TRUE(e.visual.InsertInstruction(VCK_COMMENT, false, true, false, false, false));
    EXPECT_EQ(e.lineEditor.comments, 1);
    EXPECT_EQ(Text(e.f->GetCurrentLine()->GetText()), "note");
}

TEST(VisualCodeLines, AKindChangeRehomesTheBlockAndDissolvesTheChain)
{
    struct Case
    {
        const char* what;
        std::vector<std::string> lines;
        int line;
        int kind;
        const char* want; // empty: refused
    };
    // In the first row the while keeps pX=2 as its block. The elseif and else lines vanish, and
    // pX=4 and pX=5 move out behind the while, ahead of pX=8: "i while* .i i i i". A kind without
    // a block sends its own lines out as well. Changes that would leave a break without its loop,
    // or a return before other lines of a case, are refused.
    const Case cases[] = {
        {"if into while keeps its block; the chain's lines follow",
         {"pX=0", "if pX=1", "pX=2", "elseif pX=3", "pX=4", "else", "pX=5", "end", "pX=8"}, 1,
         VCK_WHILE, "i while* .i i i i"},
        {"at any depth",
         {"while pX<9", "if pX=1", "pX=2", "else", "pX=5", "end", "end"}, 1, VCK_WHILE,
         "while .while* ..i .i"},
        {"if into an instruction moves its block after it",
         {"if pX=1", "pX=2", "else", "pX=5", "end"}, 0, VCK_INSTRUCTION, "i* i i"},
        {"instruction into if", {"pX=1", "pX=2"}, 0, VCK_IF, "if* i"},
        {"a loop with a break may not stop being a loop",
         {"while pX<9", "if pX=1", "break", "end", "end"}, 0, VCK_IF, ""},
        {"a line of a case may not become a return before others",
         {"switch pX", "case 1", "pX=6", "pX=7", "break", "end"}, 2, VCK_RETURN, ""},
    };
    for (const Case& c : cases) {
        LinesEditor e;
        ASSERT_TRUE(e.Open(c.lines)) << c.what;
        const std::string before = Shape(e.f);
        PVisualCode* node = e.f->GetLine(c.line, false);
        e.Current(c.line);
        e.lineEditor.kind = c.kind;
        const bool edited = e.visual.EditInstruction(node, true, 3);
        // Holds for the refused rows too: the editor is asked first and the new kind judged
        // afterwards.
        EXPECT_EQ(e.lineEditor.lastStart, 3) << c.what;
        if (!*c.want) {
            EXPECT_FALSE(edited) << c.what;
            // The editor had already changed the node's kind by then, so a refusal has to put the
            // old one back, and it must not leave an undo step behind.
            EXPECT_EQ(Shape(e.f), before) << c.what;
            EXPECT_EQ(e.f->GetUndoCount(), 0) << c.what;
            continue;
        }
        ASSERT_TRUE(edited) << c.what;
        EXPECT_EQ(Shape(e.f, node), c.want) << c.what;
        EXPECT_EQ(e.f->GetCurrentLine(), node) << c.what;
        EXPECT_EQ(Trip(e.visual, "lines-kind"), "") << c.what;
        // A single undo has to restore everything, the kind together with the dissolved chain and
        // the moved blocks.
        ASSERT_TRUE(e.f->Undo()) << c.what;
        EXPECT_EQ(Shape(e.f), before) << c.what;
    }
    // A cancelled editor changes nothing and takes no undo step.
    LinesEditor e;
    ASSERT_TRUE(e.Open({"pX=1"}));
    e.lineEditor.accept = false;
    EXPECT_FALSE(e.visual.EditInstruction(e.f->GetCodeAt(0), true, -1));
    EXPECT_EQ(e.f->GetUndoCount(), 0);
    EXPECT_EQ(Shape(e.f), "i");
}

TEST(VisualCodeLines, EnablingAndDeletingFollowTheChains)
{
    LinesEditor e;
    ASSERT_TRUE(e.Open({"if pX=1", "pX=2", "elseif pX=3", "pX=4", "else", "pX=5", "end", "pX=8"}));
    // Disabling an if with its children takes the chain along; enabling only
    // the else enables the if again but not the if's own block.
    e.Current(0);
    // The first argument is the new state, the second takes the children along. The last line lies
    // outside the chain and stays enabled.
    e.visual.EnableLines(false, true);
    EXPECT_EQ(Shape(e.f), "if- .i- elseif- .i- else- .i- i");
    e.Current(4);
    // Without the children, only the else and the if it depends on come back; the elseif between
    // them and all three blocks stay disabled.
    e.visual.EnableLines(true, false);
    EXPECT_EQ(Shape(e.f), "if .i- elseif- .i- else .i- i");
    e.Current(2);
    e.visual.EnableLines(true, false);
    EXPECT_EQ(Shape(e.f), "if .i- elseif .i- else .i- i");
    EXPECT_EQ(e.f->GetUndoCount(), 3);
    EXPECT_EQ(Trip(e.visual, "lines-enable"), "");
    // A selection that holds the if and its chain: the members go with
    // their head and are not touched again.
    e.Current(0);
    // Only the if is selected, yet its block, the elseif and the else go too, since they can't
    // stand without it. One undo brings all of it back with the flags as they were.
    ASSERT_TRUE(e.visual.DeleteSelectedCode());
    EXPECT_EQ(Shape(e.f), "i");
    EXPECT_EQ(e.f->GetCurrentLine(), nullptr);
    ASSERT_TRUE(e.f->Undo());
    EXPECT_EQ(Shape(e.f), "if .i- elseif .i- else .i- i");
    // An elseif alone goes without its if.
    e.Current(2);
    // The elseif takes its own block with it, and the else then follows the if directly.
    ASSERT_TRUE(e.visual.DeleteCode(e.f->GetLine(2, false)));
    EXPECT_EQ(Shape(e.f), "if .i- else .i- i");
    EXPECT_EQ(Trip(e.visual, "lines-delete"), "");
    EXPECT_FALSE(e.visual.DeleteCode(nullptr));
}

TEST(VisualCodeLines, CopiesInEveryTextModeAndAsAPicture)
{
    LinesEditor e;
    ASSERT_TRUE(e.Open({"@=A <note> & more", "if pX>1", "pX=\"a b\"", "end", "pX=8"}));
    // Only the if is selected, but the copies that aren't whole hold its block and its "end" as
    // well.
    e.Current(1);
    struct Case
    {
        int mode;
        bool whole;
        const char* want;
    };
    // Indentation counts from the copied part: the if starts at the margin when copied alone and
    // one tab in when the whole function is copied. The plain text uses a tab for each level, the
    // phpBB text four blanks, and there the keywords and the string also carry colour tags.
    const Case cases[] = {
        {VTM_PLAIN, false, "if pX>1\r\n\tpX = \"a b\"\r\nend"},
        {VTM_PLAIN, true,
         "function Function1(Integer pX)\r\n{\r\n\t// A <note> & more\r\n\tif pX>1\r\n"
         "\t\tpX = \"a b\"\r\n\tend\r\n\tpX = 8\r\n}"},
        {VTM_PHPBB, false,
         "[quote][color=#0000FF]if[/color] pX>1\r\n    pX = [color=#808080]\"a b\"[/color]\r\n"
         "[color=#0000FF]end[/color][/quote]"},
    };
    for (const Case& c : cases) {
        SString text;
        ASSERT_TRUE(e.visual.CopyCodeText(c.mode, c.whole, &text)) << c.mode;
        EXPECT_EQ(Text(text), c.want) << c.mode << (c.whole ? " whole" : "");
    }
    // The HTML copies, for Python's parser to read back as the plain one.
    const std::string folder = testpaths::TempDir() + "visual-html\\";
    SDisk().CreateFolder(folder.c_str(), true);
    for (int whole = 0; whole < 2; ++whole) {
        SString plain;
        // Taken once for each range and written beside both HTML forms, so every .html file has a
        // .src file of the same name to be compared with.
        ASSERT_TRUE(e.visual.CopyCodeText(VTM_PLAIN, whole != 0, &plain));
        for (int mode : {VTM_HTML, VTM_HTML_GUIDES}) {
            // Without a text to fill, the copy goes to the clipboard, from where the next line
            // reads it.
            ASSERT_TRUE(e.visual.CopyCodeText(mode, whole != 0));
            const std::string html = Text(SClipboard::GetText());
            const std::string name = folder + "html-" + std::to_string(mode) + "-" +
                                     std::to_string(whole);
            ASSERT_TRUE(WriteFile(name + ".html", html));
            ASSERT_TRUE(WriteFile(name + ".src", Text(plain)));
        }
    }
    // Nothing selected, nothing copied.
    e.f->DeselectAll();
    EXPECT_FALSE(e.visual.CopyCodeText(VTM_PLAIN, false));
    EXPECT_FALSE(e.visual.CopyCodeImage(false));
    // A picture as large as the display text of the lines.
    ASSERT_TRUE(e.visual.CopyCodeImage(true));
    HBITMAP bitmap = SClipboard::GetBitmap();
    ASSERT_NE(bitmap, nullptr);
    BITMAP info = {};
    ASSERT_NE(GetObject(bitmap, sizeof info, &info), 0);
    EXPECT_GT(info.bmWidth, 0);
    EXPECT_EQ(info.bmHeight % 5, 0) << info.bmHeight;
}

TEST(VisualCodeLines, APictureBeyondTheLimitIsRefusedWithAMessage)
{
    LinesEditor e;
    std::vector<std::string> lines;
    for (int i = 0; i < 2100; ++i)
        lines.push_back("pX=" + std::to_string(i));
    ASSERT_TRUE(e.Open(lines));
    // Known content on the clipboard shows that the refused copy neither replaces nor empties it.
    SClipboard::SetText("kept");
    // Counted before the copy, so that messages from building the document don't matter and
    // exactly one new one is required.
    const int messages = e.host.messages.GetCount();
    EXPECT_FALSE(e.visual.CopyCodeImage(true));
    ASSERT_EQ(e.host.messages.GetCount(), messages + 1);
    EXPECT_EQ(e.LastMessage(), "Error: The code is too large to be copied as an image.");
    EXPECT_EQ(Text(SClipboard::GetText()), "kept");
    // Short enough once most lines are gone.
    e.Current(0);
    for (int i = 1; i < 5; ++i)
        e.f->Select(e.f->GetLine(i, false), false, false);
    EXPECT_TRUE(e.visual.CopyCodeImage(false));
}
