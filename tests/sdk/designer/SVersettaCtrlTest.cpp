// The source editor control: keystrokes typed on the test display, byte
// round trips, find and replace, the go-to box and what it paints.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "ByteMutation.h"
#include "PrintedClient.h"
#include "RealInput.h"
#include "RecordingWnd.h"
#include "ScreenCopy.h"
#include "SClipboard.h"
#include "SFileMem.h"
#include "SImage.h"
#include "SThreadWindows.h"
#include "SVersettaCtrl.h"
#include "MetafilePrintDevice.h"
#include "SdkFixture.h"
#include "StreamFixtures.h"

namespace {

using realinput::Key;
using realinput::TypeKeys;

// One string for each line of the text, without its line end.
typedef std::vector<std::string> Lines;

Lines LinesOf(const SVersettaCtrl& editor)
{
    Lines lines;
    for (int i = 0; i < editor.GetLineCount(); i++) {
        const SString* line = editor.GetLine(i);
        lines.emplace_back(line->GetBuffer(), size_t(line->GetLength()));
    }
    return lines;
}

// The bar stands between lines, so {"a", "", "b"} reads "a||b". No line at all and one empty line
// look alike here, which is why the byte round trips compare the vectors themselves.
std::string Joined(const Lines& lines)
{
    std::string text;
    for (size_t i = 0; i < lines.size(); i++)
        text += (i ? "|" : "") + lines[i];
    return text;
}

// Replaces the whole text. Each line is set with its length, so a NUL inside it is kept.
void Load(SVersettaCtrl& editor, const Lines& lines)
{
    SStringArray strings;
    for (const std::string& line : lines) {
        SString text;
        text.Set(line.data(), int(line.size()));
        strings.Add(text);
    }
    editor.LoadArray(&strings);
}

// A keystroke script: plain characters are typed; "{X}" names a key, with
// "^" for Ctrl and "+" for Shift before the name.
std::vector<Key> ParseScript(const std::string& script)
{
    static const struct {
        const char* name;
        WORD vk;
    } kNames[] = {
        {"ENTER", VK_RETURN}, {"TAB", VK_TAB},   {"HOME", VK_HOME},   {"END", VK_END},   {"UP", VK_UP},
        {"DOWN", VK_DOWN},    {"LEFT", VK_LEFT}, {"RIGHT", VK_RIGHT}, {"BACK", VK_BACK}, {"DEL", VK_DELETE},
        {"SPACE", VK_SPACE},  {"Y", 'Y'},        {"U", 'U'},          {"Z", 'Z'},        {"V", 'V'},
        {"C", 'C'},           {"A", 'A'},        {"X", 'X'},
    };
    std::vector<Key> keys;
    for (size_t i = 0; i < script.size(); i++) {
        if (script[i] != '{') {
            // VkKeyScanA returns the key in the low byte and the Shift state in bit 0 of the high
            // byte: "X" becomes the X key with Shift, "x" the same key without. Other modifier
            // bits are not looked at, so a script holds only characters that need at most Shift.
            SHORT scan = VkKeyScanA(script[i]);
            keys.push_back({WORD(LOBYTE(scan)), false, (HIBYTE(scan) & 1) != 0});
            continue;
        }
        // For "{+TAB}" the name is "+TAB"; the loop takes off the "+" and sets shift, and "TAB" is
        // looked up in the table. Each brace needs its closing one, and a name missing from the
        // table leaves the key code at 0. Moving i to the closing brace lets the outer loop go on
        // behind it.
        size_t close = script.find('}', i);
        std::string name = script.substr(i + 1, close - i - 1);
        Key key = {0, false, false};
        while (!name.empty() && (name[0] == '^' || name[0] == '+')) {
            (name[0] == '^' ? key.ctrl : key.shift) = true;
            name.erase(0, 1);
        }
        for (const auto& entry : kNames) {
            if (name == entry.name)
                key.vk = entry.vk;
        }
        keys.push_back(key);
        i = close;
    }
    return keys;
}

class Parent : public RecordingWnd {};

// The editor with its panel and context-menu hooks recorded.
class ProbedEditor : public SVersettaCtrl {
public:
    // The base class runs first and adds its General group. With ownGroup set, group 5 with button
    // 9 follows, titled by the label "#CODE". This happens while a panel is created or refreshed,
    // so ownGroup has to be set before that.
    void FillPanel(SPanelCtrl* panel) override
    {
        SVersettaCtrl::FillPanel(panel);
        if (!ownGroup)
            return;
        panel->AddGroup(5, GetLabel("#CODE").GetBuffer());
        panel->AddButton(5, 9, "nine");
    }
    void OnPanelFilled(SPanelCtrl* panel) override { filled.push_back(panel); }
    // The hook gets the panel and the button's record; both are checked against what the editor
    // and the panel answer for the same numbers. The pairs are kept in the order of the presses.
    void OnPanelButton(SPanelCtrl* panel, int group, int button, SPanelCtrl::_SButton* record) override
    {
        EXPECT_EQ(panel, GetPanel());
        EXPECT_EQ(record, panel->FindButton(group, button));
        presses.push_back({group, button});
    }
    // The call is counted before it is answered, so a refused menu still shows in menus. Returning
    // false keeps the menu from opening.
    bool OnContextMenu(int, int) override
    {
        menus++;
        return allowMenu;
    }

    bool ownGroup = false;
    std::vector<SPanelCtrl*> filled;
    std::vector<std::pair<int, int>> presses;
    int menus = 0;
    bool allowMenu = true;
};

class SVersettaCtrlTest : public SdkTest {
protected:
    // Foreground and focus are set last, as typed keys go to the focused window of the foreground
    // window. The final Pump handles what creation and focus caused before a test starts to count.
    void SetUp() override
    {
        SdkTest::SetUp();
        ASSERT_TRUE(parent.CreatePopup(40, 40, 420, 320, nullptr, WS_POPUP | WS_VISIBLE));
        RECT box = {0, 0, 400, 300};
        ASSERT_TRUE(editor.CreateChild(WS_VISIBLE, 0, &box, parent.GetHandle(), 100));
        SetForegroundWindow(parent.GetHandle());
        editor.SetFocus();
        Pump();
    }
    void TearDown() override
    {
        editor.Destroy();
        parent.Destroy();
        SdkTest::TearDown();
    }

    // Typing and the dialogs' replacements raise this count. Loading by SetText does not, as the
    // window text test shows.
    int Changes() const { return parent.Count(SVM_CHANGED); }

    Parent parent;
    ProbedEditor editor;
};

// ---------------------------------------------------------------- keystrokes

struct KeyCase {
    const char* name;
    Lines before;
    // An anchor of -1, -1 means that there is no range, only a caret. With a range, the caret may
    // be at either end of it.
    int caretLine, caretCol, anchorLine, anchorCol;
    const char* keys;
    Lines after;
    int wantLine, wantCol;
    bool readOnly;
};

TEST_F(SVersettaCtrlTest, KeystrokeScripts)
{
    const KeyCase cases[] = {
        {"typing", {""}, 0, 0, -1, -1, "abc", {"abc"}, 0, 3, false},
        {"typing replaces the range", {"hello"}, 0, 4, 0, 1, "X", {"hXo"}, 0, 2, false},
        {"Enter copies the leading tabs", {"\t\tfoo"}, 0, 5, -1, -1, "{ENTER}", {"\t\tfoo", "\t\t"}, 1, 2, false},
        {"Enter copies no spaces", {"  x"}, 0, 3, -1, -1, "{ENTER}", {"  x", ""}, 1, 0, false},
        {"Enter in the indentation", {"\t\tab"}, 0, 1, -1, -1, "{ENTER}", {"\t", "\t\tab"}, 1, 1, false},
        {"Tab indents a block", {"a", "b", "c"}, 0, 0, 2, 0, "{TAB}", {"\ta", "\tb", "c"}, 0, 0, false},
        {"Shift+Tab unindents", {"\ta", "b", "\tc"}, 2, 2, 0, 0, "{+TAB}", {"a", "b", "c"}, 0, 0, false},
        {"Tab in a line", {"ab"}, 0, 1, -1, -1, "{TAB}", {"a\tb"}, 0, 2, false},
        {"Home goes to the indentation", {"\t\tabc"}, 0, 5, -1, -1, "{HOME}", {"\t\tabc"}, 0, 2, false},
        {"Home twice goes to column 0", {"\t\tabc"}, 0, 5, -1, -1, "{HOME}{HOME}", {"\t\tabc"}, 0, 0, false},
        {"Home three times", {"\t\tabc"}, 0, 5, -1, -1, "{HOME}{HOME}{HOME}", {"\t\tabc"}, 0, 2, false},
        {"Ctrl+Right over a word", {"foo_bar("}, 0, 0, -1, -1, "{^RIGHT}", {"foo_bar("}, 0, 7, false},
        {"Ctrl+Right over a sign", {"foo_bar("}, 0, 7, -1, -1, "{^RIGHT}", {"foo_bar("}, 0, 8, false},
        {"Ctrl+Left back over a word and a space", {"ab cd"}, 0, 3, -1, -1, "{^LEFT}", {"ab cd"}, 0, 0, false},
        {"Up into a tab line", {"\tabcdef", "abcdefg"}, 1, 5, -1, -1, "{UP}", {"\tabcdef", "abcdefg"}, 0, 2, false},
        {"Down past the end of a short line", {"abcdef", "ab"}, 0, 5, -1, -1, "{DOWN}", {"abcdef", "ab"}, 1, 2,
         false},
        {"Ctrl+Y comments the lines", {"a", "", "\tb"}, 0, 0, 2, 2, "{^Y}", {"//a", "", "\t//b"}, 0, 0, false},
        {"Ctrl+U uncomments", {"//a", "\t//b"}, 0, 0, 1, 5, "{^U}", {"a", "\tb"}, 0, 0, false},
        {"Ctrl+Z undoes each typed key", {"x"}, 0, 1, -1, -1, "ab{^Z}{^Z}", {"x"}, 0, 1, false},
        {"Ctrl+Z undoes Enter", {"ab"}, 0, 1, -1, -1, "{ENTER}{^Z}", {"ab"}, 0, 1, false},
        {"Ctrl+Space inserts nothing", {"x"}, 0, 1, -1, -1, "{^SPACE}", {"x"}, 0, 1, false},
        {"Backspace joins lines", {"ab", "cd"}, 1, 0, -1, -1, "{BACK}", {"abcd"}, 0, 2, false},
        {"Backspace at the start does nothing", {"ab"}, 0, 0, -1, -1, "{BACK}{^Z}", {"ab"}, 0, 0, false},
        {"Delete joins the next line", {"ab", "cd"}, 0, 2, -1, -1, "{DEL}", {"abcd"}, 0, 2, false},
        {"Shift+Delete deletes the line", {"ab", "cd", "ef"}, 1, 1, -1, -1, "{+DEL}", {"ab", "ef"}, 1, 0, false},
        {"Ctrl+A then typing", {"ab", "cd"}, 0, 0, -1, -1, "{^A}z", {"z"}, 0, 1, false},
        {"read-only ignores typing", {"ab"}, 0, 1, -1, -1, "xy{ENTER}{BACK}{DEL}{TAB}", {"ab"}, 0, 1, true},
        {"read-only ignores Ctrl+V and Ctrl+Y", {"ab"}, 0, 0, 0, 2, "{^C}{^V}{^X}{^Y}", {"ab"}, 0, 0, true},
        {"read-only moves the caret", {"ab"}, 0, 0, -1, -1, "{END}", {"ab"}, 0, 2, true},
    };
    for (const KeyCase& c : cases) {
        // The text goes in before the selection, because SetSelection clamps to the lines that
        // exist. The focus is taken anew for each case, so that a case does not depend on where
        // the one before left it.
        Load(editor, c.before);
        editor.SetReadOnly(c.readOnly);
        editor.SetSelection(c.caretLine, c.caretCol, c.anchorLine, c.anchorCol);
        SetForegroundWindow(parent.GetHandle());
        editor.SetFocus();
        TypeKeys(ParseScript(c.keys));
        EXPECT_EQ(Joined(LinesOf(editor)), Joined(c.after)) << c.name;
        EXPECT_EQ(editor.GetCaretLine(), c.wantLine) << c.name;
        EXPECT_EQ(editor.GetCaretColumn(), c.wantCol) << c.name;
        // One editor serves the whole table, so the state is put back for the next case and its
        // Load.
        editor.SetReadOnly(false);
    }
}

TEST_F(SVersettaCtrlTest, TypingNotifiesTheParentAndReadOnlyDoesNot)
{
    Load(editor, {""});
    editor.SetSelection(0, 0, -1, -1);
    // Two typed keys make two notifications, one for each change of the text and not one for the
    // batch. The two keys typed while read-only change nothing and add none.
    TypeKeys(ParseScript("ab"));
    EXPECT_EQ(Changes(), 2);
    editor.SetReadOnly(true);
    TypeKeys(ParseScript("cd"));
    EXPECT_EQ(Changes(), 2);
    EXPECT_EQ(Joined(LinesOf(editor)), "ab");
}

// ---------------------------------------------------------------- the model

TEST_F(SVersettaCtrlTest, SelectionIsNormalisedAndClamped)
{
    Load(editor, {"abcdef", "xyz", "12345"});
    int sl, sc, el, ec;
    // The caret is given first and the anchor second. GetSelection answers in text order instead:
    // the range starts at the anchor (1, 0) and ends at the caret (2, 5).
    editor.SetSelection(2, 5, 1, 0, -1);
    EXPECT_FALSE(editor.GetSelection(&sl, &sc, &el, &ec));
    EXPECT_EQ(std::vector<int>({sl, sc, el, ec}), std::vector<int>({1, 0, 2, 5}));
    EXPECT_EQ(editor.GetCaretLine(), 2);
    editor.SetSelection(1, 0, 1, 0, -1);
    EXPECT_FALSE(editor.HasSelection());
    editor.SetSelection(9, 99, 0, 0, 0);
    EXPECT_TRUE(editor.GetSelection(&sl, &sc, &el, &ec));
    EXPECT_EQ(std::vector<int>({sl, sc, el, ec}), std::vector<int>({0, 0, 2, 5}));
    EXPECT_EQ(editor.GetSelectedText(), "abcdef\r\nxyz\r\n12345");
    editor.SetSelection(-1, -1, -1, -1);
    EXPECT_TRUE(editor.GetSelection(&sl, &sc, &el, &ec));
    EXPECT_EQ(std::vector<int>({sl, sc, el, ec}), std::vector<int>({-1, -1, -1, -1}));
}

TEST_F(SVersettaCtrlTest, PastedTextUndoesExactly)
{
    Load(editor, {"one", "two", "three"});
    // The range runs from (0, 1) to (1, 2), so "ne" and "tw" go with the break between them. The
    // "o" in front joins the A and the "o" behind joins the C; CR LF and a bare LF both break
    // lines. Removing and inserting are a single step: one Undo restores text and caret, and a
    // second finds nothing.
    editor.SetSelection(1, 2, 0, 1);
    ASSERT_TRUE(editor.InsertText("A\r\nB\nC"));
    EXPECT_EQ(Joined(LinesOf(editor)), "oA|B|Co|three");
    EXPECT_EQ(editor.GetCaretLine(), 2);
    EXPECT_EQ(editor.GetCaretColumn(), 1);
    ASSERT_TRUE(editor.Undo());
    EXPECT_EQ(Joined(LinesOf(editor)), "one|two|three");
    EXPECT_EQ(editor.GetCaretLine(), 1);
    EXPECT_EQ(editor.GetCaretColumn(), 2);
    EXPECT_FALSE(editor.Undo());
}

TEST_F(SVersettaCtrlTest, UndoLimitAndStoreChangesWithoutSteps)
{
    Load(editor, {""});
    editor.SetSelection(0, 0, -1, -1);
    // With room for two steps, the third insertion pushes out the oldest. Undoing "c" and "b" uses
    // up the list, so the "a" cannot be taken back any more.
    editor.SetMaxUndoCount(2);
    editor.InsertText("a");
    editor.InsertText("b");
    editor.InsertText("c");
    EXPECT_EQ(editor.GetUndoCount(), 2);
    EXPECT_TRUE(editor.Undo());
    EXPECT_TRUE(editor.Undo());
    EXPECT_FALSE(editor.Undo());
    EXPECT_EQ(Joined(LinesOf(editor)), "a");

    // A maximum of 0 keeps one step.
    editor.SetMaxUndoCount(0);
    editor.InsertText("x");
    editor.InsertText("y");
    EXPECT_EQ(editor.GetUndoCount(), 1);

    // A line removed behind the list's back clears it: no step may land on
    // the wrong lines.
    editor.InsertText("\r\nz");
    editor.RemoveLine(0);
    EXPECT_EQ(editor.GetUndoCount(), 0);
    EXPECT_FALSE(editor.Undo());
}

TEST_F(SVersettaCtrlTest, SingleLineRefusesBreaksWithoutLosingTheSelection)
{
    Load(editor, {"first", "second", "third"});
    editor.SetSingleLine(true);
    EXPECT_EQ(Joined(LinesOf(editor)), "first");
    // The whole line is selected, so an insertion that removed the range before looking for breaks
    // would lose "first". The refusal has to come first, leaving text, range and undo list
    // untouched.
    editor.SetSelection(0, 5, 0, 0);
    EXPECT_FALSE(editor.InsertText("a\r\nb"));
    EXPECT_FALSE(editor.PutText("a\nb"));
    EXPECT_EQ(Joined(LinesOf(editor)), "first");
    EXPECT_TRUE(editor.HasSelection());
    EXPECT_EQ(editor.GetUndoCount(), 0);

    // Loading a file keeps its last line, where SetSingleLine kept the first line of the text
    // already there. A file that ends with a break has an empty last line, so "one" followed by CR
    // LF leaves an empty text.
    SFileMem two;
    two.Write("one\r\ntwo");
    two.Begin();
    editor.LoadFile(&two);
    EXPECT_EQ(Joined(LinesOf(editor)), "two");
    SFileMem ending;
    ending.Write("one\r\n");
    ending.Begin();
    editor.LoadFile(&ending);
    EXPECT_EQ(Joined(LinesOf(editor)), "");
}

TEST_F(SVersettaCtrlTest, MarksAndLineData)
{
    Load(editor, {"a", "b", "c"});
    editor.CheckLine(-1, true, true);
    EXPECT_TRUE(editor.IsLineChecked(0) && editor.IsLineChecked(2));
    editor.CheckLine(3, false, true);
    EXPECT_TRUE(editor.IsLineChecked(2));
    EXPECT_FALSE(editor.IsLineChecked(-1));
    editor.MarkLine(1, true, false);
    EXPECT_TRUE(editor.IsLineMarked(1));
    EXPECT_FALSE(editor.IsLineMarked(0));
    editor.SetLineData(2, 7);
    EXPECT_EQ(editor.FindLineData(7, -3), 2);
    EXPECT_EQ(editor.FindLineData(0, 2), -1);

    // Undo after deleting a checked line brings the text back unchecked.
    editor.SetSelection(1, 0, 2, 0);
    editor.InsertText("");
    EXPECT_EQ(Joined(LinesOf(editor)), "a|c");
    ASSERT_TRUE(editor.Undo());
    EXPECT_EQ(Joined(LinesOf(editor)), "a|b|c");
    EXPECT_TRUE(editor.IsLineChecked(0));
    EXPECT_FALSE(editor.IsLineChecked(1));
}

TEST_F(SVersettaCtrlTest, WindowText)
{
    editor.SetText("a\r\nb\nc");
    EXPECT_EQ(Joined(LinesOf(editor)), "a|b|c");
    // The control reports its breaks as CR LF although the text came in with a bare LF too: three
    // letters and two breaks of two characters make 7.
    EXPECT_EQ(editor.SendMessage(WM_GETTEXTLENGTH), 7);
    char buffer[16];
    memset(buffer, 'z', sizeof buffer);
    // A buffer size of 0 writes nothing, not even the closing NUL, so the fill byte stays. A size
    // of 4 leaves room for three characters and the NUL, which cuts the text right after the first
    // break.
    EXPECT_EQ(editor.SendMessage(WM_GETTEXT, 0, LPARAM(buffer)), 0);
    EXPECT_EQ(buffer[0], 'z');
    EXPECT_EQ(editor.SendMessage(WM_GETTEXT, 4, LPARAM(buffer)), 3);
    EXPECT_STREQ(buffer, "a\r\n");
    EXPECT_EQ(editor.SendMessage(WM_GETTEXT, sizeof buffer, LPARAM(buffer)), 7);
    EXPECT_STREQ(buffer, "a\r\nb\r\nc");
    EXPECT_EQ(Changes(), 0);
}

// ---------------------------------------------------------------- bytes in and out

std::string SavedBytes(SVersettaCtrl& editor)
{
    SFileMem out;
    EXPECT_TRUE(editor.SaveFile(&out));
    // Taken by size, so NUL bytes are compared as well. An empty text may leave the stream without
    // a buffer, which is read as an empty string.
    return std::string(out.GetData() ? out.GetData() : "", size_t(out.GetSize()));
}

// Begin rewinds the stream, as the load reads from the current position. The function returns
// nothing because ASSERT_TRUE leaves it with a bare return.
void LoadBytes(SVersettaCtrl& editor, const std::string& bytes)
{
    SFileMem in;
    in.WriteBytes(bytes.data(), int(bytes.size()));
    in.Begin();
    ASSERT_TRUE(editor.LoadFile(&in));
}

TEST_F(SVersettaCtrlTest, ByteRoundTrips)
{
    struct Case {
        const char* name;
        std::string bytes;
        Lines lines;
        std::string saved;
    };
    // Holds the byte values 1 to 255 except LF. The CR among them is followed by byte 14, so it is
    // no line end and has to stay inside the line.
    std::string every;
    for (int b = 1; b < 256; b++) {
        if (b != '\n')
            every += char(b);
    }
    // Text after the last break is a line even when it is empty, so "a", "bc" and a closing break
    // load as three lines, and an empty file as one. The case with a NUL passes its length of 9
    // because the literal would otherwise end at the NUL.
    const Case cases[] = {
        {"CR LF", "a\r\nbc\r\n", {"a", "bc", ""}, "a\r\nbc\r\n"},
        {"CR LF without a last break", "a\r\n\r\nb", {"a", "", "b"}, "a\r\n\r\nb"},
        {"empty", "", {""}, ""},
        {"LF only", "a\nb\n\nc", {"a", "b", "", "c"}, "a\r\nb\r\n\r\nc"},
        {"mixed", "a\r\nb\nc\r\n", {"a", "b", "c", ""}, "a\r\nb\r\nc\r\n"},
        {"lone CR and NUL stay", std::string("a\rb\0c\r\r\nd", 9), {"a\rb" + std::string(1, '\0') + "c\r", "d"},
         std::string("a\rb\0c\r\r\nd", 9)},
        {"every byte", every + "\r\n" + every, {every, every}, every + "\r\n" + every},
    };
    for (const Case& c : cases) {
        LoadBytes(editor, c.bytes);
        EXPECT_EQ(LinesOf(editor), c.lines) << c.name;
        EXPECT_EQ(SavedBytes(editor), c.saved) << c.name;
    }
}

// Whatever the bytes, a save gives them back with each line end as CR LF,
// and editing through the whole text keeps the line arrays in step.
TEST_F(SVersettaCtrlTest, MutatedSourcesRoundTrip)
{
    const std::string seed = "if a\r\n\t\"s // x\"\r\nb\n\r\n\rc\r";
    const char special[] = {'\r', '\n', '\0', '"', '/', '\t'};
    // The round number seeds the generator, so the round printed by a failure brings back the same
    // input.
    for (uint32_t round = 1; round <= 300; ++round) {
        MutationRandom random(round);
        std::string input = Mutate(seed, random, special, sizeof special);
        std::string want;
        for (size_t i = 0; i < input.size(); ++i) {
            // Builds the expected bytes. A CR LF pair is copied whole and its LF skipped, a bare
            // LF gets a CR in front, and a lone CR is kept. LF, CR, CR, LF thus becomes CR, LF,
            // CR, CR, LF.
            bool crlf = input[i] == '\r' && i + 1 < input.size() && input[i + 1] == '\n';
            if (input[i] == '\n' && !(i > 0 && input[i - 1] == '\r'))
                want += '\r';
            want += input[i];
            if (crlf)
                want += input[++i];
        }
        LoadBytes(editor, input);
        ASSERT_EQ(SavedBytes(editor), want) << "round " << round;
        editor.SelectAll();
        std::string all(editor.GetSelectedText().GetBuffer(), size_t(editor.GetSelectedText().GetLength()));
        EXPECT_EQ(all, want) << "round " << round;
        // The selected text replaces itself, which takes the lines apart and joins them again
        // through insertion. The length is passed so that a NUL does not end the text early.
        // Neither the insertion nor its undo may change the saved bytes.
        ASSERT_TRUE(editor.InsertText(all.data(), int(all.size())));
        EXPECT_EQ(SavedBytes(editor), want) << "round " << round;
        ASSERT_TRUE(editor.Undo());
        EXPECT_EQ(SavedBytes(editor), want) << "round " << round;
    }
}

TEST_F(SVersettaCtrlTest, FailedSavesAnswerFalseAndKeepTheFile)
{
    Load(editor, {"new", "text"});
    EXPECT_FALSE(editor.SavePath(streamtest::FullDevice()));

    std::string path = streamtest::ScratchPath("versetta-readonly.txt");
    // A file left read-only by an earlier run could not be written, so the attribute is cleared
    // first. It is cleared again after the refused save, so that the scratch file can be reused.
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    streamtest::WriteRawFile(path, "old\r\n");
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY);
    EXPECT_FALSE(editor.SavePath(path.c_str()));
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    SFilePath check;
    ASSERT_TRUE(check.Open(path.c_str(), false, false, true, true));
    EXPECT_EQ(check.Read(), "old\r\n");
    check.Close();

    // A save that reaches the disk is read back line for line.
    std::string good = streamtest::ScratchPath("versetta-saved.txt");
    ASSERT_TRUE(editor.SavePath(good.c_str()));
    // The text is closed before loading, so "new|text" can only have come from the file. The
    // missing file after it is refused and must leave this text in place.
    editor.Close(false);
    ASSERT_TRUE(editor.LoadPath(good.c_str()));
    EXPECT_EQ(Joined(LinesOf(editor)), "new|text");
    EXPECT_FALSE(editor.LoadPath(streamtest::ScratchPath("missing.txt").c_str()));
    EXPECT_EQ(Joined(LinesOf(editor)), "new|text");

    class Refusing : public SFileMem {
    public:
        // A stream that takes no bytes at all: the save has to look at the count written and
        // answer false.
        int WriteBytes(const char*, int) override { return 0; }
    } refusing;
    EXPECT_FALSE(editor.SaveFile(&refusing));

    // A read that stops part way loads nothing: the cut text would be
    // written over the file by the next save.
    class ShortReading : public SFileMem {
    public:
        // At most 4 bytes come back however many are asked for, so the load gets less than the
        // stream's size and has to refuse. The editor still shows the text loaded before.
        int ReadBytes(char* buffer, int n) override { return SFileMem::ReadBytes(buffer, n > 4 ? 4 : n); }
    } shortReading;
    shortReading.Write("one\r\ntwo\r\nthree");
    shortReading.Begin();
    EXPECT_FALSE(editor.LoadFile(&shortReading));
    EXPECT_EQ(Joined(LinesOf(editor)), "new|text");
}

// ---------------------------------------------------------------- find, replace, go to

TEST_F(SVersettaCtrlTest, FindTable)
{
    struct Case {
        const char* name;
        const char* what;
        bool down, matchCase, wrap;
        int caretLine, caretCol;
        bool found;
        int line, col;
    };
    const Case cases[] = {
        {"down from the caret", "ab", true, false, true, 0, 1, true, 0, 4},
        {"down to a later line", "zz", true, false, true, 0, 0, true, 2, 0},
        {"down wraps", "ab", true, false, true, 2, 1, true, 0, 0},
        {"down without wrap", "ab", true, false, false, 2, 1, false, 0, 0},
        {"up takes the nearest before the caret", "ab", false, false, true, 0, 7, true, 0, 4},
        {"up to an earlier line", "AB", false, true, true, 2, 0, true, 1, 2},
        {"up wraps to the last match", "zz", false, false, true, 0, 0, true, 2, 0},
        {"case differs", "AB", true, true, true, 0, 0, true, 1, 2},
        {"no case", "AB", true, false, true, 0, 0, true, 0, 0},
        {"absent", "q", true, false, true, 0, 0, false, 0, 0},
        {"empty", "", true, false, true, 0, 0, false, 0, 0},
    };
    // The editor gets its own find text here. Without this, SetFindText would change the text
    // shared by the controls.
    editor.EnableFindReplaceLocal(true);
    for (const Case& c : cases) {
        Load(editor, {"ab..ab.", "x AB", "zz"});
        editor.SetFindText(c.what);
        editor.SetSearchOptions(c.down, c.matchCase, c.wrap);
        editor.SetSelection(c.caretLine, c.caretCol, -1, -1);
        ASSERT_EQ(editor.FindNext(false), c.found) << c.name;
        if (!c.found)
            continue;
        int sl, sc, el, ec;
        editor.GetSelection(&sl, &sc, &el, &ec);
        EXPECT_EQ(std::vector<int>({sl, sc}), std::vector<int>({c.line, c.col})) << c.name;
        // After a hit the match is selected with the caret at its end, which is where a further
        // search goes on from.
        EXPECT_EQ(editor.GetCaretColumn(), c.col + int(strlen(c.what))) << c.name;
    }
}

TEST_F(SVersettaCtrlTest, ReplaceAllEndsAndIsOneUndoStep)
{
    Load(editor, {"a b a", "", "aaa"});
    editor.EnableFindReplaceLocal(true);
    editor.SetFindText("a");
    editor.SetReplaceText("aa");
    editor.SetSelection(1, 0, -1, -1);
    ASSERT_TRUE(editor.ReplaceAll());
    EXPECT_EQ(Joined(LinesOf(editor)), "aa b aa||aaaaaa");
    EXPECT_EQ(editor.GetUndoCount(), 1);
    editor.SetFocus();
    TypeKeys(ParseScript("{^Z}"));
    EXPECT_EQ(Joined(LinesOf(editor)), "a b a||aaa");
    EXPECT_EQ(editor.GetCaretLine(), 1);

    // Replace finds the selected match again and leaves the new text selected.
    editor.SetFindText("b");
    editor.SetReplaceText("xyz");
    editor.SetSelection(0, 0, -1, -1);
    ASSERT_TRUE(editor.ReplaceNext());
    EXPECT_EQ(editor.GetSelectedText(), "xyz");
    EXPECT_EQ(Joined(LinesOf(editor)), "a xyz a||aaa");
}

TEST_F(SVersettaCtrlTest, SharedFindTextBetweenControls)
{
    // A second control without a window is enough, since the find text is shared between controls
    // until one of them asks for its own. Labels are looked up by exact case, and an unknown key
    // gives an empty text.
    SVersettaCtrl other;
    editor.SetFindText("shared");
    EXPECT_STREQ(other.GetFindText(), "shared");
    other.EnableFindReplaceLocal(true);
    other.SetFindText("own");
    EXPECT_STREQ(editor.GetFindText(), "shared");
    EXPECT_EQ(editor.GetLabel("#GOTO"), "Go To...");
    EXPECT_EQ(editor.GetLabel("#goto"), "");
}

TEST_F(SVersettaCtrlTest, FindDialogTakesTheFirst256Characters)
{
    Load(editor, {std::string(300, 'q')});
    // OnFind takes the selected text as the text to find. The selection has 300 characters, and
    // the find text ends after 256.
    editor.SetSelection(0, 300, 0, 0);
    editor.OnFind();
    ASSERT_NE(editor.GetFindDialog(), nullptr);
    EXPECT_EQ(strlen(editor.GetFindText()), 256u);
    editor.CloseFindDialog();
    EXPECT_EQ(editor.GetFindDialog(), nullptr);
}

// The box is modal: a timer finds it, reads its title and fills it in.
struct GoToScript {
    std::string title;
    const char* entry;
    // A timer callback has no parameter for the caller's data, so the running script is reached
    // through this pointer. It has to be set before the timer starts.
    static GoToScript* current;
    // Runs inside the box's own message loop, on the thread that opened it. Until a window fits,
    // it returns and waits for the next tick. Once found, the timer goes first, so that the box is
    // not filled in twice; then the entry is set and the command of button 1 sent, which closes
    // the box.
    static void CALLBACK Tick(HWND, UINT, UINT_PTR id, DWORD)
    {
        HWND box = nullptr;
        EnumThreadWindows(GetCurrentThreadId(), Find, LPARAM(&box));
        if (!box)
            return;
        KillTimer(nullptr, id);
        char text[64] = {};
        GetWindowTextA(box, text, sizeof text);
        current->title = text;
        HWND edit = FindWindowExA(box, nullptr, "Edit", nullptr);
        SetWindowTextA(edit, current->entry);
        HWND ok = GetDlgItem(box, 1);
        SendMessageA(box, WM_COMMAND, MAKEWPARAM(1, BN_CLICKED), LPARAM(ok));
    }
    // Takes the first visible window of this thread whose title begins with "1 - ", the range of
    // lines the box offers. Returning TRUE goes on to the next window, FALSE ends the search.
    static BOOL CALLBACK Find(HWND hwnd, LPARAM found)
    {
        char text[64] = {};
        GetWindowTextA(hwnd, text, sizeof text);
        if (strncmp(text, "1 - ", 4) != 0 || !IsWindowVisible(hwnd))
            return TRUE;
        *reinterpret_cast<HWND*>(found) = hwnd;
        return FALSE;
    }
};
GoToScript* GoToScript::current = nullptr;

TEST_F(SVersettaCtrlTest, GoToBox)
{
    Lines lines(42, "line");
    Load(editor, lines);
    struct Case {
        const char* entry;
        int line;
    };
    const Case cases[] = {{"17", 16}, {"43", 16}, {"0", 16}, {"x", 16}, {"42", 41}};
    for (const Case& c : cases) {
        GoToScript script = {"", c.entry};
        GoToScript::current = &script;
        // GoToLine returns only when the box is closed, so the timer must be running before the
        // call. The KillTimer behind it ends a timer that never found a box.
        UINT_PTR timer = SetTimer(nullptr, 0, 50, GoToScript::Tick);
        editor.GoToLine();
        KillTimer(nullptr, timer);
        EXPECT_EQ(script.title, "1 - 42") << c.entry;
        EXPECT_EQ(editor.GetCaretLine(), c.line) << c.entry;
        EXPECT_EQ(editor.GetGoToWindow(), nullptr);
    }
}

// ---------------------------------------------------------------- painting

TEST_F(SVersettaCtrlTest, TheFaceIsFixedPitch)
{
    HDC screen = GetDC(nullptr);
    // The old font is selected back before the device context is released, as the font belongs to
    // the editor. Four narrow and four wide letters must have the same extent, and the width the
    // editor calculates with must be a quarter of it.
    HGDIOBJ old = SelectObject(screen, editor.GetNormalFont());
    TEXTMETRICA metrics = {};
    GetTextMetricsA(screen, &metrics);
    SIZE narrow, wide;
    GetTextExtentPoint32A(screen, "iiii", 4, &narrow);
    GetTextExtentPoint32A(screen, "WWWW", 4, &wide);
    SelectObject(screen, old);
    ReleaseDC(nullptr, screen);
    EXPECT_EQ(narrow.cx, wide.cx);
    EXPECT_EQ(narrow.cx, 4 * editor.GetCharWidth());
}

TEST_F(SVersettaCtrlTest, BarWidthFollowsTheLineNumbers)
{
    editor.ShowNumbers(true);
    Load(editor, Lines(99, ""));
    // The bar widens with the number of digits: 99 lines need two, the line break inserted at the
    // end makes 100 lines and needs three, and 1000 lines need four. An edit has to update the
    // width just as a load does.
    EXPECT_EQ(editor.GetBarWidth(), 20);
    editor.SetSelection(98, 0, -1, -1);
    editor.InsertText("\r\n");
    EXPECT_EQ(editor.GetBarWidth(), 24);
    Load(editor, Lines(1000, ""));
    EXPECT_EQ(editor.GetBarWidth(), 32);
}

// Whether a character cell of a row holds pixels of a colour.
bool CellHas(const PrintedClient& shot, const SVersettaCtrl& editor, int row, int column, COLORREF color)
{
    // Row and column count cells of the view, not characters of the line, and the view is taken to
    // be scrolled to its start. A tab ahead of the wanted glyph would have to be counted with its
    // full width.
    int left = editor.GetMarginWidth() + column * editor.GetCharWidth();
    int top = row * editor.GetCharHeight();
    return shot.Count({left, top, left + editor.GetCharWidth(), top + editor.GetCharHeight()}, color) > 0;
}

TEST_F(SVersettaCtrlTest, ColoursAndMarksOnScreen)
{
    editor.EnableComment(true);
    editor.EnableStrings(true);
    editor.EnableUpperWords(true);
    editor.NewKeyword("while", SDK_COLOR_NONE, false, 0);
    // Probed glyphs have upright stems: antialiased diagonals hold no pixel
    // of the pure colour.
    Load(editor, {"while \"M\" // M", "MAX m", "\"//\" m", "sel", "", "end"});
    editor.CheckLine(1, true, false);
    editor.MarkLine(2, true, false);
    editor.SetSelection(3, 3, 3, 0);
    editor.Redraw();
    PrintedClient shot(editor);
    struct Probe {
        const char* what;
        int row, column;
        COLORREF color;
        bool present;
    };
    // A COLORREF holds blue in its high byte, so 0xFF0000 is pure blue. Columns count from 0 with
    // the quotes: in the first line the M of the string is at 7 and the M of the comment at 13.
    // The pairs with false prove that a colour is missing where another rule wins.
    const Probe probes[] = {
        {"keyword", 0, 0, 0xFF0000, true},          {"keyword not black", 0, 0, 0x000000, false},
        {"string", 0, 7, 0x808080, true},           {"comment", 0, 13, 0x008000, true},
        {"upper word", 1, 0, 0x800080, true},       {"plain", 1, 4, 0x000000, true},
        {"slashes in a string", 2, 1, 0x808080, true}, {"no comment in a string", 2, 1, 0x008000, false},
        {"after the string", 2, 5, 0x000000, true},
    };
    for (const Probe& probe : probes)
        EXPECT_EQ(CellHas(shot, editor, probe.row, probe.column, probe.color), probe.present) << probe.what;

    // The samples are taken by row height: row 1 is checked, row 2 is marked, and row 7 lies below
    // the six lines of text. The box of a marked line leaves a rim, so a point at the edge still
    // shows the bar's colour.
    int h = editor.GetCharHeight();
    int bar = editor.GetBarWidth();
    EXPECT_EQ(shot.At(1, h + 1), 0x0000FFu) << "checked line";
    EXPECT_EQ(shot.At(1, 2 * h + 1), 0xEDE4D7u) << "marked line: the bar around the box";
    EXPECT_EQ(shot.At(bar / 2, 2 * h + h / 2), 0x00C000u) << "marked line: the box";
    EXPECT_EQ(shot.At(bar / 2, 0), 0xEDE4D7u) << "bar";
    EXPECT_EQ(shot.At(bar / 2, 7 * h), 0xD0D0D0u) << "bar below the text";
    // The selection inverts the caret's row background (0xF5F5F5).
    int left = editor.GetMarginWidth();
    // The selection covers three characters of the caret's row. Inverting 0xF5 gives 0x0A in each
    // channel, so the inverted colour must be there and the plain one gone. Column 5, right of the
    // range, keeps the plain one.
    RECT selected = {left, 3 * h, left + 3 * editor.GetCharWidth(), 4 * h};
    EXPECT_GT(shot.Count(selected, 0x0A0A0A), 0) << "selection";
    EXPECT_EQ(shot.Count(selected, 0xF5F5F5), 0) << "selection";
    EXPECT_EQ(shot.At(editor.GetMarginWidth() + 5 * editor.GetCharWidth(), 3 * h + 1), 0xF5F5F5u)
        << "caret row right of the selection";
}

TEST_F(SVersettaCtrlTest, KeywordHookSeesWordBounds)
{
    class Hooked : public SVersettaCtrl {
    public:
        // Returning 0 lets the keyword be coloured; another answer refuses it. The calls are only
        // recorded here, with the keyword's number, its line and its bounds.
        int OnDrawKeyword(int keyword, int line, int startCol, int endCol) override
        {
            seen.push_back({keyword, line, startCol, endCol});
            return refuse ? 1 : 0;
        }
        std::vector<std::vector<int>> seen;
        bool refuse = false;
    } hooked;
    RECT box = {0, 0, 300, 100};
    ASSERT_TRUE(hooked.CreateChild(WS_VISIBLE, 0, &box, parent.GetHandle(), 101));
    hooked.EnableComment(true);
    hooked.NewKeyword("if", SDK_COLOR_NONE, true, 0);
    Load(hooked, {"if x if", "\"if\" // if"});
    hooked.Redraw();
    {
        PrintedClient shot(hooked);
    }
    // Printing may repaint rows already painted, so there can be more than two calls, and only the
    // first two are compared in full. The bounds lie outside the word: the "if" at columns 0 and 1
    // gives -1 and 2, the one at 5 and 6 gives 4 and 7.
    ASSERT_GE(hooked.seen.size(), 2u);
    std::vector<std::vector<int>> first(hooked.seen.begin(), hooked.seen.begin() + 2);
    EXPECT_EQ(first, (std::vector<std::vector<int>>{{0, 0, -1, 2}, {0, 0, 4, 7}}));
    for (const auto& call : hooked.seen)
        EXPECT_EQ(call[1], 0) << "a keyword inside a string or a comment is not offered";
    hooked.Destroy();
}

// The lines an editor paints, as its keyword hook sees them: every line of
// these tests starts with the keyword.
class RowCounter : public SVersettaCtrl {
public:
    // The lines loaded start with "if", so a painted row calls this at least once and leaves its
    // number. Returning 0 keeps the usual colouring, which the comparison with a whole repaint
    // needs.
    int OnDrawKeyword(int keyword, int line, int startCol, int endCol) override
    {
        painted.push_back(line);
        return 0;
    }
    std::vector<int> painted;
};

// A key repaints the rows whose text or caret changed and no other: the
// colouring keeps no state across a line end, so an opened string or
// comment recolours nothing below it. A mark drawn onto the screen in
// another row survives the key, and the rows the key did paint look as a
// whole repaint draws them.
TEST_F(SVersettaCtrlTest, AKeyRepaintsOnlyTheRowsItChanged)
{
    struct Case {
        const char* name;
        const char* typed;
        int caretLine, caretColumn;
        std::vector<int> painted;
    };
    const Case cases[] = {
        {"a letter", "x", 2, 5, {2}},
        {"an opened string", "\"", 2, 5, {2}},
        {"an opened comment", "//", 2, 5, {2}},
        {"a move down", "{DOWN}", 2, 5, {2, 3}},
    };
    // The fixture's editor lies under the one counted here.
    editor.ShowWindow(SW_HIDE);
    int h = 0;
    for (const Case& c : cases) {
        RowCounter counted;
        RECT box = {0, 0, 400, 300};
        ASSERT_TRUE(counted.CreateChild(WS_VISIBLE, 0, &box, parent.GetHandle(), 102));
        counted.EnableComment(true);
        counted.EnableStrings(true);
        counted.NewKeyword("if", SDK_COLOR_NONE, false, 0);
        Load(counted, {"if a", "if b", "if c c", "if d", "if e", "if f"});
        counted.SetFocus();
        counted.SetSelection(c.caretLine, c.caretColumn, -1, -1);
        // The first paint must be over before the mark is drawn and the list cleared. Otherwise it
        // would wipe the mark and its rows would count as painted by the key.
        counted.Redraw();
        Pump();
        h = counted.GetCharHeight();
        // A mark on the screen in row 5, which the key must leave alone.
        HDC dc = GetDC(counted.GetHandle());
        RECT mark = {counted.GetMarginWidth() + 40, 5 * h + 2, counted.GetMarginWidth() + 60, 5 * h + 8};
        HBRUSH magenta = CreateSolidBrush(0xFF00FF);
        FillRect(dc, &mark, magenta);
        DeleteObject(magenta);
        ReleaseDC(counted.GetHandle(), dc);
        counted.painted.clear();

        TypeKeys(ParseScript(c.typed));
        Pump();
        // A row may be painted more than once while the key is handled, so the numbers are sorted
        // and doubles dropped. Only which rows were painted matters, not how often.
        std::vector<int> lines = counted.painted;
        std::sort(lines.begin(), lines.end());
        lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
        EXPECT_EQ(lines, c.painted) << c.name;

        screencopy::ScreenCopy screen;
        ASSERT_TRUE(screencopy::CopyClient(counted.GetHandle(), std::string("versetta-key-rows-") +
                                                                    std::to_string(&c - cases) + ".png",
                                           &screen));
        // The mask drops the alpha byte. Magenta reads the same in both byte orders, so the
        // screen's value can be compared directly here, unlike the pixels further down.
        EXPECT_EQ(screen.At(mark.left + 5, mark.top + 2) & 0xFFFFFF, 0xFF00FFu) << c.name << ": row 5 was repainted";
        // The reference is a full paint of the same state. Only rows 0 to 4 are compared, as row 5
        // holds the mark that a full paint does not know.
        PrintedClient whole(counted);
        // The system caret blinks on the screen only.
        POINT caret = counted.PositionToPoint(counted.GetCaretLine(), counted.GetCaretColumn());
        int differing = 0;
        for (int row = 0; row < 5; row++) {
            for (int y = row * h; y < (row + 1) * h; y++) {
                for (int x = 0; x < whole.width; x++) {
                    if (x == caret.x && y >= caret.y && y < caret.y + h)
                        continue;
                    COLORREF printed = whole.At(x, y);
                    Gdiplus::ARGB shown = screen.At(x, y);
                    // The screen copy keeps red in the high byte and a COLORREF keeps it in the
                    // low one, so the channels are taken apart and put together again before
                    // comparing.
                    COLORREF seen = RGB((shown >> 16) & 0xFF, (shown >> 8) & 0xFF, shown & 0xFF);
                    // Every difference is counted, but only the first is printed with its place. A
                    // shifted row would otherwise report thousands of points.
                    if (printed != seen && differing++ == 0)
                        ADD_FAILURE() << c.name << ": first difference at " << x << "," << y;
                }
            }
        }
        EXPECT_EQ(differing, 0) << c.name << ": the screen's rows 0-4 differ from a whole repaint";
        counted.Destroy();
    }
}

// The points of the screen that differ from a whole repaint of the editor,
// the system caret's column left out (it blinks on the screen only); the
// first difference is reported.
int DifferingFromWholeRepaint(SVersettaCtrl& editor, const screencopy::ScreenCopy& screen, const char* name)
{
    // Compares the full client area, unlike the loop of the test above, which has to stop before
    // its mark. The screen has to be copied before the call, with the keys already handled, since
    // the caret position and the repaint are taken from the editor as it is now.
    PrintedClient whole(editor);
    POINT caret = editor.PositionToPoint(editor.GetCaretLine(), editor.GetCaretColumn());
    int h = editor.GetCharHeight();
    int differing = 0;
    for (int y = 0; y < whole.height; y++) {
        for (int x = 0; x < whole.width; x++) {
            if (x == caret.x && y >= caret.y && y < caret.y + h)
                continue;
            Gdiplus::ARGB shown = screen.At(x, y);
            bool differs = whole.At(x, y) != RGB((shown >> 16) & 0xFF, (shown >> 8) & 0xFF, shown & 0xFF);
            if (differs && differing++ == 0)
                ADD_FAILURE() << name << ": first difference at " << x << "," << y;
        }
    }
    return differing;
}

// Typing past the right edge scrolls the view a column a key by moving its
// pixels: what the screen then shows is what a whole repaint draws.
TEST_F(SVersettaCtrlTest, TypingPastTheRightEdgeScrollsAsAWholeRepaintDraws)
{
    editor.EnableComment(true);
    editor.NewKeyword("while", SDK_COLOR_NONE, true, 0);
    Lines lines;
    for (int i = 0; i < 30; i++)
        lines.push_back("while (x" + std::to_string(i) + " < 10) y = \"s\" + z; // note " + std::to_string(i));
    Load(editor, lines);
    editor.SetFocus();
    editor.SetSelection(12, 0, -1, -1);
    editor.Redraw();
    Pump();
    // With N full columns in view, N + 6 letters put the caret at column N + 6. To show it as the
    // last full column the view must start at 7, since 7 + N - 1 is N + 6.
    std::string typed(editor.GetMaxFullViewChars() + 6, 'm');
    TypeKeys(ParseScript(typed));
    realinput::Pump(100);
    EXPECT_EQ(editor.GetFirstVisibleColumn(), 7);
    screencopy::ScreenCopy screen;
    ASSERT_TRUE(screencopy::CopyClient(editor.GetHandle(), "versetta-scrolled-by-typing.png", &screen));
    EXPECT_EQ(DifferingFromWholeRepaint(editor, screen, "typed"), 0);
    // The scroll bar is asked separately, because it is not part of the client area compared
    // above.
    SCROLLINFO info = {};
    info.cbSize = sizeof(info);
    info.fMask = SIF_POS;
    GetScrollInfo(editor.GetHandle(), SB_HORZ, &info);
    EXPECT_EQ(info.nPos, 7) << "the bar follows once the keys are handled";
}

// Past the right edge of a long line among short, empty and highlighted
// ones, the rows whose lines end left of the view stay as they are and the
// long lines' rows move: the screen is still what a whole repaint draws,
// whether the keys type on the long line or only move the caret along it.
TEST_F(SVersettaCtrlTest, ScrollingPastShortLinesShowsWhatAWholeRepaintDraws)
{
    struct Case {
        const char* name;
        bool typing;
    };
    const Case cases[] = {{"typed on the long line", true}, {"the caret moved along it", false}};
    editor.EnableComment(true);
    editor.EnableStrings(true);
    editor.NewKeyword("while", SDK_COLOR_NONE, true, 0);
    std::string tail;
    for (int i = 0; i < 4; i++)
        tail += " y = \"s\" + z; // more";
    for (const Case& c : cases) {
        Lines lines;
        for (int i = 0; i < 24; i++) {
            const std::string kinds[] = {"x" + std::to_string(i), "", "\tshort", "while (x" + std::to_string(i) + ")" + tail};
            lines.push_back(kinds[i % 4]);
        }
        Load(editor, lines);
        editor.SetHighlightedLine(8);
        editor.CheckLine(4, true, false);
        editor.SetFocus();
        editor.SetSelection(11, 0, -1, -1);
        editor.Redraw();
        Pump();
        // By the same count as for typing past the edge, a caret 20 columns beyond the N in view
        // makes the view start at column 21. Moving with the Right key must end at the same place
        // as typing.
        int past = editor.GetMaxFullViewChars() + 20;
        std::string keys;
        for (int i = 0; i < past; i++)
            keys += c.typing ? "m" : "{RIGHT}";
        TypeKeys(ParseScript(keys));
        realinput::Pump(100);
        EXPECT_EQ(editor.GetFirstVisibleColumn(), 21) << c.name;
        screencopy::ScreenCopy screen;
        ASSERT_TRUE(screencopy::CopyClient(editor.GetHandle(),
                                           std::string("versetta-scrolled-past-short-lines-") +
                                               std::to_string(&c - cases) + ".png",
                                           &screen));
        EXPECT_EQ(DifferingFromWholeRepaint(editor, screen, c.name), 0) << c.name;
    }
}

// The widest line is kept through every kind of edit without a recount:
// after each step it is what counting every line gives.
TEST_F(SVersettaCtrlTest, TheWidestLineFollowsEveryEdit)
{
    Load(editor, {"\tab", "abcdefghij", "abc", "\t\tx", "", "abcdefghij"});
    // The reference is counted afresh over the lines, with tabs at their full width, and is
    // compared with the number the editor keeps.
    auto widest = [&] {
        int most = 0;
        for (int i = 0; i < editor.GetLineCount(); i++)
            most = std::max(most, editor.GetLineColumns(i, false));
        return most;
    };
    struct Step {
        const char* name;
        std::function<void()> edit;
    };
    const Step steps[] = {
        {"typed on a short line", [&] { editor.SetSelection(2, 3, -1, -1); editor.InsertText("0123456789"); }},
        {"deleted back", [&] { editor.SetSelection(2, 3, 2, 13); editor.DeleteSelection(); }},
        {"one of two widest narrower", [&] { editor.SetSelection(1, 10, -1, -1); editor.Backspace(); }},
        {"the last widest narrower", [&] { editor.SetSelection(5, 10, -1, -1); editor.Backspace(); }},
        {"lines joined", [&] { editor.SetSelection(0, 3, -1, -1); editor.DeleteForward(); }},
        {"undone", [&] { editor.Undo(); }},
        {"lines deleted", [&] { editor.SetSelection(1, 2, 5, 1); editor.DeleteSelection(); }},
        {"pasted lines", [&] { editor.InsertText("\t\t\t\tz\r\nqq\r\n"); }},
        {"undone again", [&] { editor.Undo(); }},
        {"indented", [&] { editor.SelectAll(); editor.SendMessage(WM_KEYDOWN, VK_TAB, 0); }},
        {"commented", [&] { editor.SelectAll(); editor.CommentLines(); }},
        {"line removed", [&] { editor.RemoveLine(0); }},
    };
    for (const Step& step : steps) {
        step.edit();
        EXPECT_EQ(editor.GetMaxLineColumns(), widest()) << step.name;
    }
}

TEST_F(SVersettaCtrlTest, PointsAndPositions)
{
    Load(editor, {"\tab", "xy"});
    int cw = editor.GetCharWidth(), h = editor.GetCharHeight(), left = editor.GetMarginWidth();
    // The tab fills four columns, so the character behind it starts at left + 4 widths.
    POINT at = editor.PositionToPoint(0, 1);
    EXPECT_EQ(at.x, left + 4 * cw);
    EXPECT_EQ(at.y, 0);
    int line, col;
    // One pixel into column 5 is the left part of the "b", so the position is before it, at index
    // 2. Far right of "xy" gives that line's end. Below the text gives the end of the last line
    // even at the left edge, and a point in the bar gives -1 for both.
    editor.PointToPosition(left + 5 * cw + 1, 1, true, &line, &col);
    EXPECT_EQ(std::vector<int>({line, col}), std::vector<int>({0, 2}));
    editor.PointToPosition(left + 30 * cw, h + 1, true, &line, &col);
    EXPECT_EQ(std::vector<int>({line, col}), std::vector<int>({1, 2}));
    editor.PointToPosition(left + 1, 10 * h, true, &line, &col);
    EXPECT_EQ(std::vector<int>({line, col}), std::vector<int>({1, 2}));
    editor.PointToPosition(2, 1, true, &line, &col);
    EXPECT_EQ(std::vector<int>({line, col}), std::vector<int>({-1, -1}));
}

TEST_F(SVersettaCtrlTest, PrintWithoutAPrinterAnswersFalse)
{
    Load(editor, {"a", "b"});
    EXPECT_FALSE(editor.Print());
    // Print functions are plain function pointers, so the lambda may capture nothing; a static
    // variable can be used without a capture. The text printed has its lines joined by CR LF with
    // none at the end.
    static std::string printed;
    SVersettaCtrl::SetPrintFunction([](SFile* text, const char*, HWND) {
        printed = text->Read().GetBuffer();
        return true;
    });
    EXPECT_TRUE(editor.Print());
    EXPECT_EQ(printed, "a\r\nb");
    // Passing null brings the default print function back. The pointer is shared by the class, so
    // leaving the lambda in place would reach into other tests.
    SVersettaCtrl::SetPrintFunction(nullptr);
}

// The default print function is a print job owned by the editor's window,
// in "courier new" at 9 points, ended once the text is out.
TEST_F(SVersettaCtrlTest, PrintRunsAPrintJob)
{
    Load(editor, {"alpha", "\tbeta", "gamma"});
    // The device takes the place of the printer for as long as it lives, so it is set up before
    // Print and read afterwards. Pages come back as metafiles, whose text and font records
    // ReadPage lists.
    printtest::MetafilePrintDevice device;
    EXPECT_TRUE(editor.Print());
    EXPECT_EQ(device.dialogOwner, editor.GetHandle());
    EXPECT_EQ(device.ended, 1);
    // A print dialog disables its owner while it is up. The editor must be usable again once the
    // job is over.
    EXPECT_TRUE(IsWindowEnabled(editor.GetHandle()));
    ASSERT_EQ(device.pages.size(), 1u);
    printtest::PageRecords page = printtest::ReadPage(device.pages[0]);
    ASSERT_EQ(page.texts.size(), 3u);
    EXPECT_EQ(page.texts[0].text, "alpha");
    // The tab is printed as four spaces, the same width it has on the screen.
    EXPECT_EQ(page.texts[1].text, "    beta");
    EXPECT_EQ(page.texts[2].text, "gamma");
    ASSERT_FALSE(page.fonts.empty());
    EXPECT_EQ(page.fonts[0].face, "courier new");
    EXPECT_EQ(page.fonts[0].height, -75);  // 9 points at 600 dpi
    device.cancel = true;
    EXPECT_FALSE(editor.Print());
}

// ---------------------------------------------------------------- mouse, menu, dialogs

void MouseEvent(DWORD flags, DWORD data = 0)
{
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flags;
    input.mi.mouseData = data;
    SendInput(1, &input, sizeof input);
}

// Sends a single event, down or up. Holding a key over other steps means sending the two as
// separate calls.
void KeyEvent(WORD vk, bool up)
{
    std::vector<INPUT> inputs;
    realinput::PushKey(&inputs, vk, up);
    SendInput(1, inputs.data(), sizeof(INPUT));
}

// This thread's messages, the keys offered to the modeless dialogs first as
// the SDK's loops do.
void PumpWithDialogs()
{
    MSG msg;
    // The dialogs see each message first, which is how Return and Escape work in a modeless
    // dialog. A message one of them has taken is already handled and must not be dispatched again.
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        bool taken = false;
        const SArray<HWND>& dialogs = GetDialogWindows();
        for (int i = 0; i < dialogs.GetCount() && !taken; i++)
            taken = IsDialogMessageA(dialogs.Get(i), &msg) != 0;
        if (taken)
            continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

// Steps a helper thread takes one after another (input goes through
// SendInput) while this thread handles what they cause.
typedef std::function<void()> Step;

void RunSteps(const std::vector<Step>& steps)
{
    // The helper thread sends input while this thread handles it. The two are apart because a menu
    // or modal box keeps this thread inside its own loop, and the steps have to go on meanwhile.
    // The helper uses the steps and the flag by reference, which holds because it is joined before
    // the function returns.
    std::atomic<bool> done(false);
    std::thread helper([&steps, &done] {
        for (const Step& step : steps) {
            step();
            Sleep(40);
        }
        done = true;
    });
    while (!done) {
        PumpWithDialogs();
        Sleep(2);
    }
    helper.join();
    // The last input may arrive after the helper has finished, so messages are handled for another
    // 100 ms or so before the caller checks anything.
    for (int i = 0; i < 10; i++) {
        Sleep(10);
        PumpWithDialogs();
    }
}

// Nothing moves yet: this only makes the step that RunSteps carries out later. The point is
// captured by value, since the step outlives the call that made it.
Step MoveTo(POINT at)
{
    return [at] { SetCursorPos(at.x, at.y); };
}

Step Wait(int ms)
{
    return [ms] { Sleep(DWORD(ms)); };
}

Step Do(DWORD flags)
{
    return [flags] { MouseEvent(flags); };
}

Step KeyStep(WORD vk, bool up)
{
    return [vk, up] { KeyEvent(vk, up); };
}

// A click at a screen point.
std::vector<Step> ClickAt(POINT at, bool right = false)
{
    return {MoveTo(at), Do(right ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_LEFTDOWN),
            Do(right ? MOUSEEVENTF_RIGHTUP : MOUSEEVENTF_LEFTUP)};
}

// Puts the parts one behind the other, so that ready-made clicks and single steps can form one
// list.
std::vector<Step> Join(std::initializer_list<std::vector<Step>> parts)
{
    std::vector<Step> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// The screen point in the left quarter of a character cell (a click there
// lands before the character), or right of its middle with after.
POINT CellPoint(const SVersettaCtrl& editor, int line, int col, bool after = false)
{
    // With a cell 8 pixels wide, the point lies 2 pixels in, or 6 with after, on either side of
    // the middle at 4 that decides between the two caret positions. It depends on the current
    // scroll position, so it has to be worked out with the view the click will meet.
    POINT at = editor.PositionToPoint(line, col);
    at.x += after ? editor.GetCharWidth() * 3 / 4 : editor.GetCharWidth() / 4;
    at.y += editor.GetCharHeight() / 2;
    editor.ClientToScreen(&at);
    return at;
}

std::vector<int> SelectionOf(const SVersettaCtrl& editor)
{
    // Gives caret line and column, then the anchor's. Without a range the anchor equals the caret,
    // so a plain click at column 3 reads 0, 3, 0, 3.
    int caretLine, caretCol, anchorLine, anchorCol;
    editor.GetCaretPosition(&caretLine, &caretCol, false);
    editor.GetCaretPosition(&anchorLine, &anchorCol, true);
    return {caretLine, caretCol, anchorLine, anchorCol};
}

// Wine here leaves MK_SHIFT out of the button messages of SendInput clicks
// made while a sent Shift is down, so the Shift+click comes as messages.
void PostShiftClick(const SVersettaCtrl& editor, POINT screen)
{
    editor.ScreenToClient(&screen);
    // Messages carry client coordinates, so the copied point is converted first. The release
    // leaves out MK_LBUTTON, because the button is up by then, while Shift is still held.
    PostMessageA(editor.GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, MAKELPARAM(screen.x, screen.y));
    PostMessageA(editor.GetHandle(), WM_LBUTTONUP, MK_SHIFT, MAKELPARAM(screen.x, screen.y));
}

TEST_F(SVersettaCtrlTest, ClicksAndDragsPlaceTheCaretAndTheRange)
{
    Load(editor, {"alpha beta", "\tgamma", "delta", "epsilon"});
    int h = editor.GetCharHeight();
    auto bar = [&](int line) {
        POINT at = {editor.GetBarWidth() / 2, line * h + h / 2};
        editor.ClientToScreen(&at);
        return at;
    };
    struct Case {
        const char* name;
        int caretLine, caretCol;  // before
        std::vector<Step> steps;
        std::vector<int> want;  // caret line, col, anchor line, col
    };
    const Case cases[] = {
        {"a click before a character", 0, 0, ClickAt(CellPoint(editor, 0, 3)), {0, 3, 0, 3}},
        {"a click past a cell's middle lands after it", 0, 0, ClickAt(CellPoint(editor, 0, 3, true)), {0, 4, 0, 4}},
        {"past a tab's middle", 0, 0,
         ClickAt([&] {
             POINT at = editor.PositionToPoint(1, 0);
             at.x += 3 * editor.GetCharWidth();
             at.y += h / 2;
             editor.ClientToScreen(&at);
             return at;
         }()),
         {1, 1, 1, 1}},
        {"right of a line's end", 0, 0,
         ClickAt([&] {
             POINT at = CellPoint(editor, 2, 5);
             at.x += 20 * editor.GetCharWidth();
             return at;
         }()),
         {2, 5, 2, 5}},
        {"Shift+click extends from the caret", 0, 2,
         {[&] { PostShiftClick(editor, CellPoint(editor, 2, 3)); }},
         {2, 3, 0, 2}},
        {"a drag selects", 0, 0,
         {MoveTo(CellPoint(editor, 0, 1)), Do(MOUSEEVENTF_LEFTDOWN), Wait(60), MoveTo(CellPoint(editor, 2, 2)),
          Wait(60), MoveTo(CellPoint(editor, 3, 4)), Wait(80), Do(MOUSEEVENTF_LEFTUP)},
         {3, 4, 0, 1}},
        {"a drag back above its start", 0, 0,
         {MoveTo(CellPoint(editor, 2, 3)), Do(MOUSEEVENTF_LEFTDOWN), Wait(60), MoveTo(CellPoint(editor, 0, 6)),
          Wait(80), Do(MOUSEEVENTF_LEFTUP)},
         {0, 6, 2, 3}},
        {"a click in the bar selects the line", 0, 0, ClickAt(bar(2)), {2, 5, 2, 0}},
        {"a drag in the bar selects whole lines", 0, 0,
         {MoveTo(bar(3)), Do(MOUSEEVENTF_LEFTDOWN), Wait(60), MoveTo(bar(1)), Wait(80), Do(MOUSEEVENTF_LEFTUP)},
         {3, 7, 1, 0}},
        {"a double click selects the word", 0, 0,
         Join({ClickAt(CellPoint(editor, 0, 7)), {Do(MOUSEEVENTF_LEFTDOWN), Do(MOUSEEVENTF_LEFTUP)}}),
         {0, 10, 0, 6}},
    };
    for (const Case& c : cases) {
        // Each case starts from its own caret with no range. The Shift+click needs it, because the
        // caret at (0, 2) becomes the anchor of its range.
        editor.SetSelection(c.caretLine, c.caretCol, -1, -1);
        SetForegroundWindow(parent.GetHandle());
        editor.SetFocus();
        // No click of one case makes a double click with the last one's.
        Sleep(GetDoubleClickTime() + 50);
        RunSteps(c.steps);
        EXPECT_EQ(SelectionOf(editor), c.want) << c.name;
        // The mouse is captured during a drag. A capture still held after the release would send
        // later clicks to this window.
        EXPECT_EQ(GetCapture(), nullptr) << c.name;
        EXPECT_EQ(Joined(LinesOf(editor)), "alpha beta|\tgamma|delta|epsilon") << c.name;
    }
}

// The view scrolls by the time the mouse is held outside the text: 20 lines
// a second close below it, 60 further out, 100 columns a second beside it,
// also while the mouse stands still; the release stops it.
TEST_F(SVersettaCtrlTest, DraggingOutsideScrollsByTime)
{
    // 600 lines leave enough room to scroll down, and a first line of 600 letters gives the same
    // room to the right.
    Lines lines(600, "line");
    lines[0] = std::string(600, 'w');
    Load(editor, lines);
    RECT text = editor.GetTextArea();
    struct Case {
        const char* name;
        POINT outside;  // client coordinates
        int holdMs;
        int linesPerSecond, columnsPerSecond;
    };
    const Case cases[] = {
        {"close below", {text.left + 40, text.bottom + 12}, 900, 20, 0},
        {"far below", {text.left + 40, text.bottom + 120}, 900, 60, 0},
        {"right of the text", {text.right + 12, text.top + 5}, 600, 0, 100},
    };
    for (const Case& c : cases) {
        editor.SetSelection(0, 0, -1, -1);
        // Both directions go back to 0, because the view is compared with the time held from a
        // start at the first line and column.
        editor.SetScrollPos(0, true, true);
        editor.SetScrollPos(0, false, true);
        SetForegroundWindow(parent.GetHandle());
        POINT outside = c.outside;
        editor.ClientToScreen(&outside);
        DWORD held = 0;
        // The helper measures how long the mouse was really held outside, as Sleep may last longer
        // than asked. The short wait after the press lets the drag begin inside the text before
        // the cursor leaves it.
        RunSteps({MoveTo(CellPoint(editor, 0, 1)), Do(MOUSEEVENTF_LEFTDOWN), Wait(60), [&held, outside, c] {
                      SetCursorPos(outside.x, outside.y);
                      DWORD start = GetTickCount();
                      Sleep(DWORD(c.holdMs));
                      MouseEvent(MOUSEEVENTF_LEFTUP);
                      held = GetTickCount() - start;
                  }});
        int firstLine = editor.GetFirstVisibleLine(), firstColumn = editor.GetFirstVisibleColumn();
        // At 20 lines a second held for 900 ms, 18 lines are due. The lower bound is 18 * 0.6 cut
        // to 10, less 2, so 8. The upper one counts 1000 ms, so 20 * 1.25 + 3, which is 28. For a
        // direction that must not scroll the bounds are -2 and 3.
        double lineWant = c.linesPerSecond * held / 1000.0, columnWant = c.columnsPerSecond * held / 1000.0;
        // The release reaches the control a moment after it was sent (longer
        // on a busy machine): the upper bounds allow 100 ms for it.
        double lineMost = c.linesPerSecond * (held + 100) / 1000.0;
        double columnMost = c.columnsPerSecond * (held + 100) / 1000.0;
        EXPECT_GE(firstLine, int(lineWant * 0.6) - 2) << c.name << " after " << held << " ms";
        EXPECT_LE(firstLine, int(lineMost * 1.25) + 3) << c.name << " after " << held << " ms";
        EXPECT_GE(firstColumn, int(columnWant * 0.6) - 2) << c.name;
        EXPECT_LE(firstColumn, int(columnMost * 1.25) + 3) << c.name;
        // The caret end followed the mouse to the edge of the view.
        if (c.linesPerSecond) {
            // The range grows with the view: its caret end sits on the last line that is fully
            // visible, and for the sideways drag on the last full column.
            EXPECT_EQ(editor.GetCaretLine(), firstLine + editor.GetMaxFullViewLines() - 1) << c.name;
        }
        if (c.columnsPerSecond) {
            EXPECT_EQ(editor.GetCaretColumn(), firstColumn + editor.GetMaxFullViewChars() - 1) << c.name;
        }
        // Released: the view stays.
        for (int i = 0; i < 20; i++) {
            // 200 ms more would bring several lines if scrolling still went on, so an unchanged
            // view shows that the release stopped it.
            Sleep(10);
            PumpWithDialogs();
        }
        EXPECT_EQ(editor.GetFirstVisibleLine(), firstLine) << c.name;
        EXPECT_EQ(editor.GetFirstVisibleColumn(), firstColumn) << c.name;
    }

    // A wheel notch scrolls five lines, down for a negative turn.
    editor.SetSelection(12, 1, -1, -1);
    editor.SetScrollPos(10, true, true);
    // The turn is in the high word of wParam. A notch of -WHEEL_DELTA takes the first line from 10
    // to 15, and the opposite one back to 10.
    editor.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(-WHEEL_DELTA)), 0);
    EXPECT_EQ(editor.GetFirstVisibleLine(), 15);
    editor.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0);
    EXPECT_EQ(editor.GetFirstVisibleLine(), 10);
}

// The context menu: a right click places the caret unless it falls inside
// the range, the hook may refuse the menu, and the items act (or, read-only,
// do not).
struct MenuPick {
    const char* item = nullptr;  // the text before the tab; null: expect no menu
    std::string seenText;
    bool shown = false;
};

Step PickFromMenu(MenuPick* pick)
{
    // The step runs on the helper thread while the menu's loop holds the main one. It writes
    // through the pointer, so the MenuPick has to live until RunSteps has returned.
    return [pick] {
        HWND menu = nullptr;
        for (int i = 0; i < 60 && !menu; i++) {
            // Goes through the top-level windows of the menu class, as a hidden one may come
            // before the one on screen. After 60 rounds of 10 ms without a visible one, no menu is
            // taken to have opened.
            for (HWND found = FindWindowExA(nullptr, nullptr, "#32768", nullptr); found && !menu;
                 found = FindWindowExA(nullptr, found, "#32768", nullptr))
                menu = IsWindowVisible(found) ? found : nullptr;
            if (!menu)
                Sleep(10);
        }
        pick->shown = menu != nullptr;
        if (!menu)
            return;
        HMENU handle = reinterpret_cast<HMENU>(SendMessageA(menu, MN_GETHMENU, 0, 0));
        int count = GetMenuItemCount(handle);
        int chosen = -1;
        for (int i = 0; i < count; i++) {
            char text[64] = {};
            GetMenuStringA(handle, UINT(i), text, sizeof text, MF_BYPOSITION);
            std::string label = text;
            // A separator has no text and shows as an empty part, hence the double bars in the
            // expected list. The wanted item is compared up to its tab, so "Cut" fits the entry
            // that also names its key.
            pick->seenText += (i ? "|" : "") + label;
            if (pick->item && label.substr(0, label.find('\t')) == pick->item)
                chosen = i;
        }
        RECT item;
        // The item is clicked in its middle, after a pause in which the menu can follow the cursor
        // to it.
        if (chosen >= 0 && GetMenuItemRect(nullptr, handle, UINT(chosen), &item)) {
            SetCursorPos((item.left + item.right) / 2, (item.top + item.bottom) / 2);
            Sleep(60);
            MouseEvent(MOUSEEVENTF_LEFTDOWN);
            MouseEvent(MOUSEEVENTF_LEFTUP);
            return;
        }
        // Nothing fitting was found, so Escape closes the menu. Left open, it would hold the main
        // thread in its loop and RunSteps would not return.
        KeyEvent(VK_ESCAPE, false);
        KeyEvent(VK_ESCAPE, true);
    };
}

TEST_F(SVersettaCtrlTest, ContextMenu)
{
    struct Case {
        const char* name;
        bool readOnly, allow;
        int caretLine, caretCol, anchorLine, anchorCol;
        int line, col;  // the right click
        const char* item;
        const char* lines;
        std::vector<int> selection;
        const char* clipboard;
    };
    // In the first case the right click at (1, 2) moves the caret, and Select All then puts the
    // anchor at the start and the caret at (1, 3). In the Cut case the click at column 2 falls
    // inside the range from 1 to 3, so the range stays and "bc" is cut. Deleting from (0, 0) to
    // (1, 1) takes "abc", the break and "d", leaving "ef".
    const Case cases[] = {
        {"outside the range the caret moves; Select All", false, true, 0, 0, -1, -1, 1, 2, "Select All", "abc|def",
         {1, 3, 0, 0}, nullptr},
        {"inside the range it stays; Cut", false, true, 0, 1, 0, 3, 0, 2, "Cut", "a|def", {0, 1, 0, 1}, "bc"},
        {"Delete", false, true, 0, 0, 1, 1, 0, 1, "Delete", "ef", {0, 0, 0, 0}, nullptr},
        {"Paste", false, true, 1, 3, -1, -1, 1, 3, "Paste", "abc|defpasted", {1, 9, 1, 9}, nullptr},
        {"Undo", false, true, 0, 0, -1, -1, 0, 0, "Undo", "abc|def", {0, 0, 0, 0}, nullptr},
        {"read-only: Paste does nothing", true, true, 0, 1, -1, -1, 0, 1, "Paste", "abc|def", {0, 1, 0, 1}, nullptr},
        {"read-only: Cut does nothing", true, true, 0, 0, 0, 2, 0, 1, "Cut", "abc|def", {0, 0, 0, 2}, nullptr},
        {"read-only: Delete does nothing", true, true, 0, 0, 0, 2, 0, 1, "Delete", "abc|def", {0, 0, 0, 2},
         nullptr},
        {"read-only: Copy works", true, true, 0, 0, 1, 2, 0, 1, "Copy", "abc|def", {0, 0, 1, 2}, "abc\r\nde"},
        {"the hook refuses the menu", false, false, 0, 0, -1, -1, 1, 1, nullptr, "abc|def", {1, 1, 1, 1}, nullptr},
        {"no menu over the bar", false, true, 0, 0, -1, -1, -1, 0, nullptr, "abc|def", {0, 0, 0, 0}, nullptr},
    };
    for (const Case& c : cases) {
        Load(editor, {"abc", "def"});
        // Only this case needs something to undo. The insertion comes before the caret and
        // read-only state are set, so those are as the table says when the menu opens.
        if (strcmp(c.name, "Undo") == 0) {
            editor.SetSelection(0, 0, -1, -1);
            editor.InsertText("xy");
        }
        editor.SetReadOnly(c.readOnly);
        editor.allowMenu = c.allow;
        editor.SetSelection(c.caretLine, c.caretCol, c.anchorLine, c.anchorCol);
        // The clipboard gets a known text before each case: Paste has something to insert, and the
        // text that Cut or Copy leaves cannot come from an earlier case.
        SClipboard::SetText("pasted");
        int menus = editor.menus;
        POINT at;
        if (c.line < 0) {
            at = {editor.GetBarWidth() / 2, editor.GetCharHeight() / 2};
            editor.ClientToScreen(&at);
        } else {
            at = CellPoint(editor, c.line, c.col);
        }
        MenuPick pick;
        pick.item = c.item;
        SetForegroundWindow(parent.GetHandle());
        RunSteps(Join({ClickAt(at, true), {PickFromMenu(&pick)}}));
        EXPECT_EQ(pick.shown, c.item != nullptr) << c.name;
        // The hook is asked once for a right click in the text, also when it refuses. Over the bar
        // it is not asked at all.
        EXPECT_EQ(editor.menus - menus, c.line >= 0 ? 1 : 0) << c.name;
        EXPECT_EQ(Joined(LinesOf(editor)), c.lines) << c.name;
        EXPECT_EQ(SelectionOf(editor), c.selection) << c.name;
        if (c.clipboard) {
            EXPECT_EQ(std::string(SClipboard::GetText().GetBuffer()), c.clipboard) << c.name;
        }
        if (c.item) {
            // The list of items is the same when read-only: the items are shown, and the commands
            // that would change the text do nothing.
            EXPECT_EQ(pick.seenText, "Undo\tCtrl+Z||Cut\tCtrl+X|Copy\tCtrl+C|Paste\tCtrl+V|Delete\tDel||Select "
                                     "All\tCtrl+A")
                << c.name;
        }
        editor.SetReadOnly(false);
    }
}

// The find dialog driven by the keyboard: its messages set the search and
// move the selection; its end gives the focus back.
TEST_F(SVersettaCtrlTest, FindDialogMessages)
{
    Load(editor, {"one Two", "two TWO", "two"});
    // The find text is shared between controls and outlasts a test, so text and options are set to
    // known values before the dialog opens.
    editor.SetFindText("");
    editor.SetSearchOptions(true, false, true);
    editor.SetSelection(0, 0, -1, -1);
    editor.OnFind();
    HWND dialog = editor.GetFindDialog();
    ASSERT_NE(dialog, nullptr);
    // Turns each character into one step that presses and releases its key, with Shift around it
    // when needed. Ctrl is not handled, so it is for plain text only.
    auto typed = [](const char* text) {
        std::vector<Step> steps;
        for (const Key& key : ParseScript(text))
            steps.push_back([key] {
                if (key.shift)
                    KeyEvent(VK_SHIFT, false);
                KeyEvent(key.vk, false);
                KeyEvent(key.vk, true);
                if (key.shift)
                    KeyEvent(VK_SHIFT, true);
            });
        return steps;
    };
    SetForegroundWindow(dialog);
    // The focus goes to the dialog's text field, since typed keys follow the focus.
    SetFocus(GetDlgItem(dialog, 0x480));
    // "two", Enter: the first match after the caret, case ignored.
    RunSteps(Join({typed("two"), {KeyStep(VK_RETURN, false), KeyStep(VK_RETURN, true)}}));
    EXPECT_STREQ(editor.GetFindText(), "two");
    EXPECT_EQ(SelectionOf(editor), (std::vector<int>{0, 7, 0, 4}));
    // Match case ticked by the mouse, then Enter twice: only the lower-case ones.
    RECT box;
    GetWindowRect(GetDlgItem(dialog, 0x411), &box);
    RunSteps(Join({ClickAt({box.left + 6, (box.top + box.bottom) / 2}),
                   {Wait(50), KeyStep(VK_RETURN, false), KeyStep(VK_RETURN, true), Wait(50), KeyStep(VK_RETURN, false),
                    KeyStep(VK_RETURN, true)}}));
    EXPECT_EQ(SelectionOf(editor), (std::vector<int>{2, 3, 2, 0}));
    EXPECT_EQ(Changes(), 0) << "finding changes nothing";
    // Opening it again only focuses it.
    editor.OnFind();
    EXPECT_EQ(editor.GetFindDialog(), dialog);
    // Escape ends it: the control is told and takes the focus.
    RunSteps({KeyStep(VK_ESCAPE, false), KeyStep(VK_ESCAPE, true)});
    // The dialog has to leave the list of modeless dialogs as well. The message loops offer their
    // keys to the windows on that list, and this one no longer exists.
    EXPECT_EQ(editor.GetFindDialog(), nullptr);
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_TRUE(editor.HasFocus());
    EXPECT_EQ(GetDialogWindows().GetCount(), 0);
}

TEST_F(SVersettaCtrlTest, ReplaceDialogMessages)
{
    Load(editor, {"a b a", "ba"});
    editor.SetFindText("");
    editor.SetReplaceText("");
    editor.SetSearchOptions(true, false, true);
    editor.SetSelection(0, 0, -1, -1);
    // Replacing would change the text, so the command opens nothing while the editor is read-only.
    // The same call works once that is lifted.
    editor.SetReadOnly(true);
    editor.OnReplace();
    EXPECT_EQ(editor.GetFindDialog(), nullptr) << "read-only";
    editor.SetReadOnly(false);
    editor.OnReplace();
    HWND dialog = editor.GetFindDialog();
    ASSERT_NE(dialog, nullptr);
    SetWindowTextA(GetDlgItem(dialog, 0x480), "a");
    SetWindowTextA(GetDlgItem(dialog, 0x481), "xy");
    // The button's place is read when the step list is made, so the dialog must already be open
    // and must not move before the click.
    auto press = [dialog](int id) {
        RECT box;
        GetWindowRect(GetDlgItem(dialog, id), &box);
        return ClickAt({(box.left + box.right) / 2, (box.top + box.bottom) / 2});
    };
    SetForegroundWindow(dialog);
    // Replace: the match after the caret is replaced and stays selected.
    RunSteps(press(0x400));
    // The caret is at (0, 0) and the first "a" starts right there, so that one is replaced. The
    // other two are left for Replace All.
    EXPECT_EQ(Joined(LinesOf(editor)), "xy b a|ba");
    EXPECT_STREQ(editor.GetReplaceText(), "xy");
    int changes = Changes();
    EXPECT_GE(changes, 1);
    // Replace All: every one, and one undo step takes them back.
    RunSteps(press(0x401));
    EXPECT_EQ(Joined(LinesOf(editor)), "xy b xy|bxy");
    EXPECT_GT(Changes(), changes);
    RunSteps({KeyStep(VK_ESCAPE, false), KeyStep(VK_ESCAPE, true)});
    EXPECT_EQ(editor.GetFindDialog(), nullptr);
    // Replace All is a step of its own: undoing it brings back two letters, and the single
    // replacement made before it stays.
    ASSERT_TRUE(editor.Undo());
    EXPECT_EQ(Joined(LinesOf(editor)), "xy b a|ba");
}

// ---------------------------------------------------------------- side panel

class PanelHost : public RecordingWnd {};

// A strip of four 16 x 16 squares: red, green, blue, yellow.
void WriteStrip(SFile* stream)
{
    const Gdiplus::ARGB colours[] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00};
    std::vector<Gdiplus::ARGB> pixels(64 * 16);
    // x / 16 picks the colour: columns 0 to 15 are red, 16 to 31 green, and so on to yellow from
    // 48. The strip is saved as a PNG and the stream rewound, ready to be loaded.
    for (int y = 0; y < 16; y++)
        for (int x = 0; x < 64; x++)
            pixels[size_t(y * 64 + x)] = colours[x / 16];
    SImage strip;
    ASSERT_TRUE(strip.SetPixels(64, 16, pixels.data()));
    ASSERT_TRUE(strip.Save(stream, IMAGE_PNG, 32));
    stream->Begin();
}

// The record holds client coordinates, which are converted for the cursor. The button has to
// exist, as its record is used without a test for null.
POINT ButtonCentre(SPanelCtrl* panel, int group, int button)
{
    RECT r = panel->FindButton(group, button)->rect;
    POINT at = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    panel->ClientToScreen(&at);
    return at;
}

TEST_F(SVersettaCtrlTest, SidePanel)
{
    PanelHost host;
    ASSERT_TRUE(host.CreatePopup(480, 40, 220, 300, nullptr, WS_POPUP | WS_VISIBLE));
    Load(editor, Lines(42, "two"));
    SFileMem strip;
    WriteStrip(&strip);
    EXPECT_FALSE(editor.LoadPanelImages(&strip)) << "no panel yet";
    EXPECT_FALSE(editor.RefreshPanel());

    // Set before the panel is made, because creation fills it and FillPanel reads the flag then.
    editor.ownGroup = true;
    editor.CreatePanel(host.GetHandle());
    SPanelCtrl* panel = editor.GetPanel();
    ASSERT_NE(panel, nullptr);
    // One entry shows that creation ran the hook exactly once, with the panel that GetPanel
    // answers.
    EXPECT_EQ(editor.filled, std::vector<SPanelCtrl*>{panel});
    EXPECT_EQ(GetParent(panel->GetHandle()), host.GetHandle());
    EXPECT_TRUE(IsWindowVisible(panel->GetHandle()));
    EXPECT_EQ(panel->GetClientWidth(), host.GetClientWidth());
    EXPECT_EQ(panel->GetClientHeight(), host.GetClientHeight());
    ASSERT_EQ(panel->GetGroupCount(), 2);
    EXPECT_EQ(std::string(panel->FindGroup(0)->title.GetBuffer()), "General");
    EXPECT_EQ(std::string(panel->FindGroup(5)->title.GetBuffer()), "Code");
    const char* names[] = {"Find...", "Replace...", "Go To...", "Print..."};
    for (int i = 0; i < 4; i++) {
        ASSERT_NE(panel->FindButton(0, i), nullptr) << i;
        EXPECT_EQ(std::string(panel->FindButton(0, i)->name.GetBuffer()), names[i]);
    }

    // It follows its parent's size.
    SetWindowPos(host.GetHandle(), nullptr, 0, 0, 240, 330, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    Pump();
    EXPECT_EQ(panel->GetClientWidth(), host.GetClientWidth());
    EXPECT_EQ(panel->GetClientHeight(), host.GetClientHeight());

    // The buttons, clicked: each General button runs its command, and every
    // press reaches the hook.
    static int printed = 0;
    SVersettaCtrl::SetPrintFunction([](SFile*, const char*, HWND) {
        printed++;
        return true;
    });
    // Clicks on one button stand apart, so that none is a double click.
    auto click = [panel](int group, int button) {
        // The centre is looked up when the list is made, which is after the resize, so the click
        // hits the button where it is now.
        return Join({{Wait(int(GetDoubleClickTime()) + 50)}, ClickAt(ButtonCentre(panel, group, button))});
    };
    RunSteps(click(0, 0));
    EXPECT_NE(editor.GetFindDialog(), nullptr) << "Find";
    editor.CloseFindDialog();
    editor.SetReadOnly(true);
    // No dialog opens here, yet the press still reaches the hook. That is why the list checked
    // below holds the pair 0, 1 twice.
    RunSteps(click(0, 1));
    EXPECT_EQ(editor.GetFindDialog(), nullptr) << "no Replace when read-only";
    editor.SetReadOnly(false);
    RunSteps(click(0, 1));
    EXPECT_NE(editor.GetFindDialog(), nullptr) << "Replace";
    editor.CloseFindDialog();
    RunSteps(click(0, 3));
    EXPECT_EQ(printed, 1) << "Print";
    SVersettaCtrl::SetPrintFunction(nullptr);
    RunSteps(click(5, 9));
    GoToScript script = {"", "7"};
    GoToScript::current = &script;
    UINT_PTR timer = SetTimer(nullptr, 0, 50, GoToScript::Tick);
    RunSteps(click(0, 2));
    KillTimer(nullptr, timer);
    EXPECT_EQ(script.title, "1 - 42") << "Go To";
    EXPECT_EQ(editor.GetCaretLine(), 6);
    EXPECT_EQ(editor.presses, (std::vector<std::pair<int, int>>{{0, 0}, {0, 1}, {0, 1}, {0, 3}, {5, 9}, {0, 2}}));
    EXPECT_EQ(host.Count(SPanelCtrl::NOTIFY_SELECT), 6) << "the panel's parent hears of them too";

    // The images: a strip cut into the General group's buttons.
    SFileMem junk;
    junk.Write("not a picture");
    junk.Begin();
    EXPECT_FALSE(editor.LoadPanelImages(&junk));
    ASSERT_TRUE(editor.LoadPanelImages(&strip));
    // The strip of 64 by 16 pixels is cut into four images of 16. The list's handle is kept to
    // show later that neither a failed load nor a new panel replaces it.
    HIMAGELIST list = panel->FindGroup(0)->source;
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(ImageList_GetImageCount(list), 4);
    EXPECT_FALSE(editor.LoadPanelImages(&junk));
    EXPECT_EQ(panel->FindGroup(0)->source, list) << "a failed load keeps the images";
    {
        PrintedClient shot(*panel);
        const COLORREF shown[] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(255, 255, 0)};
        // Each button must show at least 144 pixels in its own colour, out of the 256 of its
        // square. This proves that the images are in the right order without asking for exact
        // edges.
        for (int i = 0; i < 4; i++) {
            RECT r = panel->FindButton(0, i)->rect;
            EXPECT_GE(shot.Count(r, shown[i]), 12 * 12) << "button " << i;
        }
    }

    // Refresh runs the filled hook again; a new panel replaces the old and
    // keeps the images.
    EXPECT_TRUE(editor.RefreshPanel());
    EXPECT_EQ(editor.filled.size(), 2u);
    // With the flag off, the new panel has only the General group, so a count of 1 shows that it
    // was filled afresh and took nothing over from the old one but the images.
    editor.ownGroup = false;
    editor.CreatePanel(host.GetHandle());
    ASSERT_NE(editor.GetPanel(), nullptr);
    EXPECT_EQ(editor.GetPanel()->GetGroupCount(), 1);
    EXPECT_EQ(editor.GetPanel()->FindGroup(0)->source, list);
    // The handle is read while the window exists, because destroying the host destroys its child
    // windows as well. After that the refresh answers false, and a null parent drops the panel
    // itself.
    HWND panelWindow = editor.GetPanel()->GetHandle();
    // The parent gone, the panel has no window: nothing to refresh.
    host.Destroy();
    EXPECT_FALSE(IsWindow(panelWindow));
    EXPECT_FALSE(editor.RefreshPanel());
    editor.CreatePanel(nullptr);
    EXPECT_EQ(editor.GetPanel(), nullptr);
    EXPECT_FALSE(editor.LoadPanelImages(&strip));
}

}  // namespace
