// The source editor driven by real keystrokes on the test display: typing
// re-indents a line, F9 sends breakpoints during a test run, Ctrl+T places
// the caret.
#include "EditorFixture.h"

#include "SdkMessages.h"

#include <algorithm>

#include "RealInput.h"

using namespace editortest;
using realinput::Key;
using realinput::TypeKeys;

namespace {

std::vector<Key> Chars(const std::string& text)
{
    std::vector<Key> keys;
    for (char ch : text) {
        // Shifted punctuation depends on the display's key map: it is sent as
        // the character itself.
        bool plain = isalnum((unsigned char)ch) || ch == ' ' || ch == '.';
        // The low byte is the virtual key and bit 0 of the high byte says that Shift is needed.
        SHORT scan = VkKeyScanA(ch);
        // The fields are key code, Ctrl, Shift and literal character. "L" goes as its key with
        // Shift and no character, while "(" goes without Shift and carries the character itself.
        keys.push_back({WORD(LOBYTE(scan)), false, plain && (HIBYTE(scan) & 1) != 0, plain ? L'\0' : wchar_t(ch)});
    }
    return keys;
}

}  // namespace

TEST_F(EditorTest, TypingElseLinesItUpWithItsIf)
{
    Load(*editor, {"{", "\tif a", "\t\tb = 1", "\t\t"});
    // The caret starts behind the two tabs of the last line. The -1 pair means that no text is
    // selected.
    editor->SetSelection(3, 2, -1, -1);
    editor->SetFocus();
    TypeKeys(Chars("else"));
    EXPECT_EQ("{|\tif a|\t\tb = 1|\telse", Joined(LinesOf(*editor)));
    EXPECT_EQ(3, editor->GetCaretLine());
    // The line lost one of its two tabs, so the caret stands behind one tab and four letters: 1 +
    // 4 = 5.
    EXPECT_EQ(5, editor->GetCaretColumn());
}

TEST_F(EditorTest, OneCtrlZTakesBackIndentSourceOfA2000LineSource)
{
    Lines lines = {"function Ticker.f()", "{"};
    // Even rounds add "if a" and "c", odd rounds an assignment and "end". With the two lines
    // before and the brace after, that makes 2 + 999 * 2 + 1 = 2001 lines.
    for (int i = 0; i < 999; i++) {
        lines.push_back(i % 2 ? "b = " + std::to_string(i) : "if a");
        lines.push_back(i % 2 ? "end" : "c");
    }
    lines.push_back("}");
    ASSERT_EQ(2001u, lines.size());
    Load(*editor, lines);
    editor->SetSelection(0, 0, -1, -1);
    editor->SetFocus();
    SPanelCtrl* panel = nullptr;
    editor->CreatePanel(parent.GetHandle());
    panel = editor->GetPanel();
    ASSERT_NE(nullptr, panel);
    editor->OnPanelButton(panel, PVersettaCtrl::CODE_GROUP, 2, panel->FindButton(PVersettaCtrl::CODE_GROUP, 2));
    // Proves that the command did indent the lines. Without this, the comparison after the undo
    // would also hold if nothing had happened.
    ASSERT_EQ("\tif a", LinesOf(*editor)[2]);
    ASSERT_EQ("\t\tc", LinesOf(*editor)[3]);
    editor->SetFocus();
    // A single Ctrl+Z has to restore all lines, so the command must be recorded as one undo step
    // and not as one per line.
    TypeKeys({{'Z', true, false}});
    EXPECT_EQ(Joined(lines), Joined(LinesOf(*editor)));
}

TEST_F(EditorTest, F9TwiceDuringATestRunSendsTwoBreakpoints)
{
    Load(*editor, {"a = 1", "b = 2"});
    editor->SetSelection(1, 0, -1, -1);
    // A debug window that is not null stands for a running test. The fake host's address is
    // borrowed for it and is not a real PWndDebug.
    host.debugWindow = reinterpret_cast<PWndDebug*>(&host);
    editor->SetFocus();
    host.calls.clear();
    TypeKeys({{VK_F9, false, false}, {VK_F9, false, false}});
    int sent = 0;
    // rfind with position 0 tests whether the call starts with this text, so the last argument may
    // be anything. Lines count from 0: the 1 is the line "b = 2".
    for (const std::string& call : host.calls)
        sent += call.rfind("SendBreakpoint(C:\\project\\main.src,1,", 0) == 0 ? 1 : 0;
    EXPECT_EQ(2, sent) << host.Calls();
    // The first F9 sets the mark and the second takes it away, yet both have to be sent to the
    // running program.
    EXPECT_FALSE(editor->IsLineMarked(1));
}

TEST_F(EditorTest, CtrlTInsertsATitleWithTheCaretOnItsMiddleLine)
{
    Load(*editor, {""});
    editor->SetSelection(0, 0, -1, -1);
    editor->SetFocus();
    TypeKeys({{'T', true, false}, {'X', false, false}});
    Lines lines = LinesOf(*editor);
    ASSERT_GE(lines.size(), 3u);
    // The x was typed straight after Ctrl+T, so finding it behind "// " on the middle line shows
    // where the caret was put.
    EXPECT_EQ("// x", lines[1]);
}

// ---------------------------------------------------------------- member list and call tip

namespace {

// Index 7 is the empty line inside the function, where the tests type, and t is declared just
// above it. Add, LIMIT and OnTick are not declared here: they come from the compiled fixture
// program.
const Lines kRoutine = {"object Ticker", "{", "Integer count", "}", "function Ticker.Run(Ticker other)", "{",
                        "Ticker t", "", "}"};

// A closed list is a null pointer and gives an empty result, so callers need no check of their
// own.
std::vector<std::string> ListItems(const PVersettaCtrl& editor)
{
    std::vector<std::string> items;
    SListCtrl* list = editor.GetMemberList();
    for (int i = 0; list && i < list->GetCount(); i++)
        items.push_back(list->GetItemText(i).GetBuffer());
    return items;
}

bool Has(const std::vector<std::string>& items, const char* name)
{
    return std::find(items.begin(), items.end(), name) != items.end();
}

}  // namespace

TEST_F(EditorTest, DotAfterADeclaredVariableListsItsClassAndTypingSelectsByPrefix)
{
    Load(*editor, kRoutine);
    editor->SetSelection(7, 0, -1, -1);
    editor->SetFocus();
    TypeKeys(Chars("t."));
    std::vector<std::string> items = ListItems(*editor);
    ASSERT_FALSE(items.empty()) << Joined(LinesOf(*editor));
    EXPECT_TRUE(Has(items, "Add"));
    EXPECT_TRUE(Has(items, "count"));
    EXPECT_TRUE(Has(items, "LIMIT"));
    EXPECT_FALSE(Has(items, "OnTick")) << "events only for the current object";
    // The order ignores case: count stands before LIMIT, while a plain byte comparison would put
    // the capital first.
    EXPECT_TRUE(std::is_sorted(items.begin(), items.end(), [](const std::string& a, const std::string& b) {
        return _stricmp(a.c_str(), b.c_str()) < 0;
    }));
    // The list must not take the focus, or the letters typed next would no longer reach the
    // editor.
    EXPECT_EQ(GetFocus(), editor->GetHandle());

    TypeKeys(Chars("co"));
    SListCtrl* list = editor->GetMemberList();
    ASSERT_NE(nullptr, list);
    ASSERT_GE(list->GetSelection(), 0);
    EXPECT_EQ("count", std::string(list->GetItemText(list->GetSelection()).GetBuffer()));
    TypeKeys({{VK_RETURN, false, false}});
    EXPECT_EQ(nullptr, editor->GetMemberList());
    // Accepting replaces the typed beginning "co" with the whole entry instead of adding the entry
    // behind it.
    EXPECT_EQ("t.count", LinesOf(*editor)[7]);
    EXPECT_EQ(9u, LinesOf(*editor).size()) << "Enter accepted, no line break";

    // A space accepts too and is not typed; other signs are typed after the
    // entry; with nothing selected the sign is typed and the list closes.
    struct Case {
        std::vector<Key> keys;
        const char* want;
    } cases[] = {
        {Chars("t.LI "), "t.LIMIT"},
        {Chars("t.ad+"), "t.Add+"},
        {Chars("t.qq+"), "t.qq+"},
    };
    for (const Case& c : cases) {
        editor->SetSelection(7, 0, 7, int(LinesOf(*editor)[7].size()));
        editor->DeleteSelection();
        TypeKeys(c.keys);
        EXPECT_EQ(c.want, LinesOf(*editor)[7]);
        EXPECT_EQ(nullptr, editor->GetMemberList()) << c.want;
    }
}

TEST_F(EditorTest, AnUnknownWordOpensNoListAndCtrlSpaceListsTheCurrentObject)
{
    Load(*editor, kRoutine);
    editor->SetSelection(7, 0, -1, -1);
    editor->SetFocus();
    TypeKeys(Chars("zz."));
    EXPECT_EQ(nullptr, editor->GetMemberList());

    // Enter first moves to a new empty line, away from the unknown "zz.", so that Ctrl+Space has
    // no word before it and falls back to the object of the function, Ticker.
    TypeKeys({{VK_RETURN, false, false}, {VK_SPACE, true, false}});
    std::vector<std::string> items = ListItems(*editor);
    // Events appear here because the list is for the current object. The list behind a variable of
    // the same class leaves them out.
    EXPECT_TRUE(Has(items, "OnTick"));
    EXPECT_TRUE(Has(items, "count"));
    EXPECT_TRUE(Has(items, "Add"));
    TypeKeys({{VK_ESCAPE, false, false}});
    EXPECT_EQ(nullptr, editor->GetMemberList());

    // With Shift added, the list shows the global names instead, so the object's count is absent.
    TypeKeys({{VK_SPACE, true, true}});
    items = ListItems(*editor);
    EXPECT_TRUE(Has(items, "ID_BUTTON"));
    EXPECT_FALSE(Has(items, "count"));
    TypeKeys({{VK_ESCAPE, false, false}});

    // The "List..." menu's command does the same.
    editor->SendMessage(SCM_MENU, 0, PVersettaCtrl::CMD_LIST_GLOBAL);
    items = ListItems(*editor);
    EXPECT_TRUE(Has(items, "ID_BUTTON"));
    EXPECT_EQ("zz.", LinesOf(*editor)[7]) << "nothing typed by the shortcuts";
}

TEST_F(EditorTest, CallTipTextComesFromTheResolvedClass)
{
    Load(*editor, kRoutine);
    editor->SetSelection(7, 0, -1, -1);
    editor->InsertText("x = t.Add");
    PVersettaCtrl::TipText tip;
    // In "x = t.Add" the t stands at column 4 and the text ends at column 9, so 4 to 9 spans
    // "t.Add".
    ASSERT_TRUE(editor->GetTipText(7, 4, 9, true, &tip));
    EXPECT_EQ("Integer Ticker.Add(Integer a, Integer b)", std::string(tip.text.GetBuffer()));
    EXPECT_TRUE(tip.callForm);
    EXPECT_EQ("Add", std::string(tip.functionName.GetBuffer()));
    const SArray<uint32_t>& ranges = tip.ranges;
    // There is one range for each of the two parameters. Index 1 below therefore makes the second
    // one bold.
    ASSERT_EQ(2, ranges.GetCount());
    EXPECT_EQ("Integer Ticker.Add(Integer a, <b>Integer b</b>)",
              std::string(PVersettaCtrl::GetCallTipMarkup("Integer Ticker.Add(Integer a, Integer b)", ranges, 1).GetBuffer()));
    EXPECT_TRUE(editor->ShowCallTip());
    EXPECT_EQ("Integer Ticker.Add(<b>Integer a</b>, Integer b)", std::string(editor->GetCallTipShown().GetBuffer()));
    EXPECT_TRUE(editor->OpenMemberList(false, app.GetGlobalDefinition()));
    EXPECT_TRUE(Has(ListItems(*editor), "ID_BUTTON"));
}

TEST_F(EditorTest, CallTipBoldMovesOnCommaAndCloses)
{
    Load(*editor, kRoutine);
    editor->SetSelection(7, 0, -1, -1);
    editor->SetFocus();
    TypeKeys(Chars("x = t.Add("));
    ASSERT_FALSE(editor->GetCallTipShown().IsEmpty()) << Joined(LinesOf(*editor));
    EXPECT_EQ("Integer Ticker.Add(<b>Integer a</b>, Integer b)", std::string(editor->GetCallTipShown().GetBuffer()));
    // The comma in f(1, 2) belongs to the inner call, and the inner closing bracket must not close
    // the tip of the outer one.
    TypeKeys(Chars("f(1, 2)"));
    EXPECT_EQ("Integer Ticker.Add(<b>Integer a</b>, Integer b)", std::string(editor->GetCallTipShown().GetBuffer()))
        << "a comma inside a nested call";
    // The first comma separates the arguments of Add and moves the bold part on. The one between
    // the quotes is text and does not count.
    TypeKeys(Chars(", \"a,b\""));
    EXPECT_EQ("Integer Ticker.Add(Integer a, <b>Integer b</b>)", std::string(editor->GetCallTipShown().GetBuffer()));
    TypeKeys(Chars(")"));
    EXPECT_TRUE(editor->GetCallTipShown().IsEmpty());
    EXPECT_EQ("x = t.Add(f(1, 2), \"a,b\")", LinesOf(*editor)[7]);
}


TEST_F(EditorTest, F1OpensTheHelpPageOfTheWordAtTheCaretOrOfTheListEntry)
{
    struct Case {
        const char* line;
        int col;
        const char* want;
    } cases[] = {
        {"x = t.Add(1, 2)", 7, "ShowMemberHelp(Add)"},
        {"Ticker u", 3, "ShowClassHelp()"},
        {"t.count = 1", 4, "ShowClassHelp()"},
        {"zz = 1", 1, ""},
    };
    for (const Case& c : cases) {
        Lines lines = kRoutine;
        lines[7] = c.line;
        Load(*editor, lines);
        editor->SetSelection(7, c.col, -1, -1);
        host.calls.clear();
        editor->ShowHelpAtCaret();
        std::string help;
        for (const std::string& call : host.calls) {
            // Other calls may be logged as well, so just those that start with "Show" are joined
            // and compared.
            if (call.rfind("Show", 0) == 0)
                help += call;
        }
        EXPECT_EQ(c.want, help) << c.line;
    }

    Load(*editor, kRoutine);
    editor->SetSelection(7, 0, -1, -1);
    editor->SetFocus();
    TypeKeys(Chars("t.Ad"));
    ASSERT_NE(nullptr, editor->GetMemberList());
    host.calls.clear();
    // With the list open, F1 goes by the selected entry: "Ad" is no member, but it has selected
    // Add.
    TypeKeys({{VK_F1, false, false}});
    EXPECT_NE(std::string::npos, host.Calls().find("ShowMemberHelp(Add)")) << host.Calls();
    EXPECT_EQ(nullptr, editor->GetMemberList());
}

TEST_F(EditorTest, HoverTipsDescribeTheWordAndShowSourceTextLiterally)
{
    // TAG is declared in this text and not in the compiled program, so its tip has to come from
    // what the editor holds. The tip leaves out the comment behind the value and keeps the markup
    // as plain characters.
    Lines lines = {"object Ticker", "{", "Integer count", "constant TAG \"<b>x</b>\" // markup", "}",
                   "function Ticker.Run(Ticker other)", "{", "Ticker t", "x = TAG + t.Add(1, 2) + other.count + count",
                   "}"};
    Load(*editor, lines);
    struct Case {
        const char* word;
        int offset;  // into the word
        const char* want;
    } cases[] = {
        {"TAG", 1, "Ticker.TAG = \"<b>x</b>\""},
        {"Add", 1, "Integer Ticker.Add(Integer a, Integer b)"},
        {"t.", 0, "Ticker t"},
        {"other", 2, "Ticker other"},
        {"count", 2, "Integer Ticker.count"},
        {"x =", 0, ""},
        {"+ count", 3, "Integer Ticker.count"},
    };
    for (const Case& c : cases) {
        // find gives the first match, so "count" is the one behind "other.", while "+ count"
        // reaches the last word; its offset 3 skips the sign and the blank and lands on the "o".
        int col = int(lines[8].find(c.word)) + c.offset;
        POINT at = editor->PositionToPoint(8, col);
        // The tip of the case before is closed first, so the text read below cannot be left over
        // from it.
        editor->CloseTips(true, true);
        // One pixel further in each direction puts the point inside the character and not on its
        // edge.
        bool shown = editor->ShowHoverTip(at.x + 1, at.y + 1);
        EXPECT_EQ(*c.want != 0, shown) << c.word;
        SString text = editor->GetHoverTipShown();
        EXPECT_EQ(c.want, std::string(text.GetBuffer() ? text.GetBuffer() : "")) << c.word;
    }
    POINT at = editor->PositionToPoint(7, 1);
    ASSERT_TRUE(editor->ShowHoverTip(at.x + 1, at.y + 1));
    EXPECT_EQ("object Ticker", std::string(editor->GetHoverTipShown().GetBuffer()).substr(0, 13));

    // During a test run only the values the program reported are shown.
    host.debugWindow = reinterpret_cast<PWndDebug*>(&host);
    host.watches.push_back({"t", "<i>v</i>"});
    int col = int(lines[8].find("t.")) ;
    at = editor->PositionToPoint(8, col);
    editor->CloseTips(true, true);
    ASSERT_TRUE(editor->ShowHoverTip(at.x + 1, at.y + 1));
    EXPECT_EQ("t = <i>v</i>", std::string(editor->GetHoverTipShown().GetBuffer()));
    at = editor->PositionToPoint(8, int(lines[8].find("other")));
    editor->CloseTips(true, true);
    // The same word had a tip before the test run. Now it has no reported value, so none is shown,
    // not even its declaration.
    EXPECT_FALSE(editor->ShowHoverTip(at.x + 1, at.y + 1));
}
