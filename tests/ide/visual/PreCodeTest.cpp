// Predefined code: the nesting rule, the listing of a folder's pieces, and
// inserting a piece into a routine: its locals made (renamed where taken),
// its lines rebuilt and placed, and a piece that cannot be met leaving the
// routine and its locals as they were.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <windows.h>

#include "CodeWindow.h"
#include "SdkStartup.h"
#include "VisualEditor.h"
#include "TestPaths.h"
#include "VisualText.h"

using namespace visualtest;

namespace {

// The match against this first line is exact: with one blank before it, the listing skips the file
// and the insertion refuses it.
const char kHeader[] = "MIVOKA VCGPRECODE 1.0.0.0";

// Builds the text of a piece file: header, name, number of declarations, the declarations, then
// the code lines, each ended by newline. The number is taken from the declarations unless count is
// given, so a case can write "5000" or "-1" over a list of one or none. Passing "\n" as newline
// gives a file without carriage returns.
std::string Piece(const std::string& name, const std::vector<std::string>& declarations,
                  const std::vector<std::string>& code, const char* count = nullptr,
                  const char* newline = "\r\n")
{
    std::string text = std::string(kHeader) + newline + name + newline;
    text += (count ? std::string(count) : std::to_string(declarations.size())) + newline;
    for (const std::string& line : declarations)
        text += line + newline;
    for (const std::string& line : code)
        text += line + newline;
    return text;
}

}  // namespace

TEST(VisualPreCode, NestingRule)
{
    // Rows: current kind; columns: new kind 2 to 14.
    struct Row
    {
        int current;
        const char* nests;  // one character per new kind 2..14
    };
    // Each string is read by new kind minus 2. In the VCK_IF row, "1110011111111", the characters
    // at index 3 and 4 are 0, so the new kinds 5 and 6 do not nest in an if while the other eleven
    // do.
    const Row rows[] = {
        {VCK_COMMENT, "0000000000000"},     {VCK_INSTRUCTION, "0000000000000"},
        {VCK_IF, "1110011111111"},          {VCK_ELSE, "1111111111111"},
        {VCK_ELSEIF, "1110011111111"},      {VCK_WHILE, "1111111111111"},
        {VCK_FOR, "1111111111111"},         {VCK_SWITCH, "0000000011000"},
        {VCK_CASE, "1111111100111"},        {VCK_DEFAULT, "1111111100111"},
        {VCK_BREAK, "0000000000000"},       {VCK_CONTINUE, "0000000000000"},
        {VCK_RETURN, "0000000000000"},
    };
    for (const Row& row : rows) {
        for (int added = 2; added <= 14; ++added) {
            const bool want = row.nests[added - 2] == '1';
            EXPECT_EQ(PVisual::NestsInside(row.current, added, false), want)
                << "current " << row.current << " new " << added;
            // With the last argument true nothing nests, not even a pair whose table entry is 1.
            EXPECT_FALSE(PVisual::NestsInside(row.current, added, true));
        }
    }
}

TEST(VisualPreCode, FolderListingSkipsFilesWithoutTheHeader)
{
    const std::string folder = MakeResFolder("precode-list");
    ASSERT_TRUE(WriteFile(folder + "a.pc", Piece("First", {}, {"Sleep(1)"})));
    // The blank in front spoils the header, so this file must be missing from the list although
    // the rest of it is well formed.
    ASSERT_TRUE(WriteFile(folder + "b.pc", std::string(" ") + Piece("Blank", {}, {"Sleep(1)"})));
    // Line feeds alone must be enough to read the header and the name.
    ASSERT_TRUE(WriteFile(folder + "c.pc", Piece("Third", {}, {"Sleep(1)"}, nullptr, "\n")));
    ASSERT_TRUE(WriteFile(folder + "d.pc", Piece("Fourth", {}, {"Sleep(1)"})));
    ASSERT_TRUE(WriteFile(folder + "e.pc", Piece("Fifth", {}, {"Sleep(1)"})));
    // The content is a valid piece, so it is the extension that keeps this file out.
    ASSERT_TRUE(WriteFile(folder + "f.txt", Piece("Other", {}, {"Sleep(1)"})));
    SArray<int> ids;
    SStringArray names;
    SStringArray paths;
    // The result counts the pieces listed, not the files in the folder: six files are written and
    // four come back.
    EXPECT_EQ(PVisual::ListPredefinedCode(folder.c_str(), 2301, &ids, &names, &paths), 4);
    ASSERT_EQ(ids.GetCount(), 4);
    // A skipped .pc file still uses up its id. Starting at 2301, a.pc gets 2301, b.pc is passed
    // over at 2302, and c.pc gets 2303. Numbering the listed pieces without a gap would break
    // this.
    const int wantIds[] = {2301, 2303, 2304, 2305};
    const char* const wantNames[] = {"First", "Third", "Fourth", "Fifth"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(ids.Get(i), wantIds[i]);
        EXPECT_EQ(Text(names.Get(i)), wantNames[i]);
    }
    // The three lists run in parallel: entry 1 is "Third" in the names, 2303 in the ids and c.pc
    // in the paths.
    EXPECT_EQ(Text(paths.Get(1)), folder + "c.pc");
}

TEST(VisualPreCode, PiecesAreInsertedOrRefusedWhole)
{
    const std::string folder = MakeResFolder("precode-insert");
    Editor e;
    PVisualDlg* dlg = e.visual.CreateClass();
    PVisualRou* f = e.Function(dlg, "Void", {});
    ASSERT_TRUE(f);
    // This local takes the name "button" in advance, so that the first case's declaration of the
    // same name has to be renamed.
    ASSERT_TRUE(e.visual.CreateObject(dlg, f, false, e.Class("Button"), "button", true));
    ASSERT_EQ(Locals(f), "button ");
    struct Case
    {
        const char* what;
        std::string file;
        bool inserted;
        // The cases run in order on one routine, so these two fields hold the total left by all
        // cases so far, not what one case added. Moving or removing an accepted case changes the
        // expected text of those after it.
        const char* locals;  // after the case
        const char* body;    // after the case
    };
    // In the first case the name "button" is taken, so the local becomes button1 and the code line
    // that uses it is rewritten to button1.SetCaption. The second shows that lines are rebuilt and
    // not copied: "//world" goes in as "// world". In the refused cases with a valid "Timer t",
    // that local must not be left behind, which is why their expected locals stay at "button
    // button1 ". A null body leaves the text unchecked for the accepted case; refused cases are
    // compared with the body before the call.
    const Case cases[] = {
        {"taken name renamed", Piece("One", {"Button button"}, {"button.SetCaption(\"x\")"}), true,
         "button button1 ", "button1.SetCaption(\"x\")"},
        {"count 0", Piece("Two", {}, {"// hello", "//world", "Sleep(2)"}), true,
         "button button1 ", "button1.SetCaption(\"x\")\r\n// hello\r\n// world\r\nSleep(2)"},
        {"count 2, one valid declaration", Piece("Three", {"Timer t", "x"}, {"Sleep(3)"}, "2"),
         false, "button button1 ", nullptr},
        {"count beyond the file", Piece("Four", {"Timer t"}, {}, "5000"), false,
         "button button1 ", nullptr},
        {"negative count", Piece("Five", {}, {"Sleep(5)"}, "-1"), false, "button button1 ",
         nullptr},
        {"unknown class", Piece("Six", {"NoSuch thing"}, {"Sleep(6)"}), false,
         "button button1 ", nullptr},
        {"no code line", Piece("Seven", {"Timer t"}, {"", "   "}), false, "button button1 ",
         nullptr},
        {"code that does not rebuild", Piece("Eight", {"Timer t"}, {"t.NoSuchMember(", "Sleep(8)"}),
         false, "button button1 ", nullptr},
        {"an else without its if", Piece("Nine", {}, {"else", "end"}), false, "button button1 ",
         nullptr},
        {"header differs by a blank", std::string(" ") + Piece("Ten", {}, {"Sleep(10)"}), false,
         "button button1 ", nullptr},
        {"LF-only file", Piece("Eleven", {"Timer timer"}, {"timer.SetDateValueInDays(3)"}, nullptr, "\n"), true,
         "button button1 timer ", nullptr},
    };
    int index = 0;
    for (const Case& c : cases) {
        // Each case gets a file of its own, numbered from piece0.pc.
        const std::string path = folder + "piece" + std::to_string(index++) + ".pc";
        ASSERT_TRUE(WriteFile(path, c.file)) << c.what;
        const std::string before = Body(f);
        // This overload reports a refusal through its result alone: the number of alerts must be
        // the same after each case, accepted or refused.
        const int alerts = e.host.alerts.GetCount();
        SArray<PVisualCode*> inserted;
        // The routine is passed in directly and the current line is null, so accepted lines go to
        // the end of the routine. That is why the second case's text follows the first's.
        EXPECT_EQ(e.visual.InsertPredefinedCode(dlg, nullptr, f, nullptr, path.c_str(), false,
                                                &inserted),
                  c.inserted)
            << c.what;
        EXPECT_EQ(Locals(f), c.locals) << c.what;
        if (c.body)
            EXPECT_EQ(Body(f), c.body) << c.what;
        if (!c.inserted) {
            EXPECT_EQ(Body(f), before) << c.what;
            // A refused piece must not hand back lines, since the caller would take them for part
            // of the routine.
            EXPECT_EQ(inserted.GetCount(), 0) << c.what;
        }
        EXPECT_EQ(e.host.alerts.GetCount(), alerts) << c.what;
        // An empty result means the model came through the round trip unchanged; it is checked
        // after refusals too, as these could leave damage that the body text does not show.
        EXPECT_EQ(Trip(e.visual, "precode"), "") << c.what;
    }
    // A file that does not exist is refused like a bad one, here with a null list for the inserted
    // lines.
    EXPECT_FALSE(e.visual.InsertPredefinedCode(dlg, nullptr, f, nullptr,
                                               (folder + "missing.pc").c_str(), false, nullptr));
}

TEST(VisualPreCode, PlacementFollowsTheCurrentLine)
{
    const std::string folder = MakeResFolder("precode-place");
    const std::string path = folder + "sleep.pc";
    ASSERT_TRUE(WriteFile(path, Piece("Sleep", {}, {"Sleep(9)"})));
    Editor e;
    PVisualDlg* dlg = e.visual.CreateClass();
    PVisualRou* f = e.Function(dlg, "Void", {{"Integer", "x"}});
    ASSERT_TRUE(f);
    ASSERT_TRUE(e.AddLines(dlg, nullptr, f,
                           {"if pX=1", "Sleep(1)", "else", "Sleep(2)", "end", "switch pX", "case 1",
                            "Sleep(3)", "break", "end", "Sleep(4)"}));
    // The top level holds four entries: the if, its else, the switch and Sleep(4). The else is a
    // sibling of the if, not its child, so the switch is at index 2. The pointers are taken before
    // the first insertion because the indexes shift with each case while the nodes stay the same.
    PVisualCode* ifNode = f->GetCodeAt(0);
    PVisualCode* switchNode = f->GetCodeAt(2);
    PVisualCode* caseNode = switchNode->GetChildren().Get(0);
    PVisualCode* last = f->GetCodeAt(3);
    struct Case
    {
        const char* what;
        PVisualCode* current;
        bool noNesting;
        PVisualCode* parent;  // null: the top level
        int position;
    };
    // Positions count the pieces put in by earlier cases. The second case inserts after the else,
    // at 2, which moves the switch to 3 and Sleep(4) to 4. The fourth then inserts after the
    // switch, at 4, moving Sleep(4) to 5, so the fifth lands at 6 and the last at 7. The first and
    // third go into blocks and leave the top level alone.
    const Case cases[] = {
        {"into the if's block", ifNode, false, ifNode, 1},
        {"after the whole chain", ifNode, true, nullptr, 2},
        {"into the case's block, before its break", caseNode, false, caseNode, 1},
        {"after the switch of a case", caseNode, true, nullptr, 4},
        {"after a plain line", last, false, nullptr, 6},
        {"at the end without a current line", nullptr, false, nullptr, 7},
    };
    for (const Case& c : cases) {
        SArray<PVisualCode*> inserted;
        ASSERT_TRUE(e.visual.InsertPredefinedCode(dlg, nullptr, f, c.current, path.c_str(),
                                                  c.noNesting, &inserted))
            << c.what;
        ASSERT_EQ(inserted.GetCount(), 1) << c.what;
        SArray<PVisualCode*>& list = c.parent ? c.parent->GetChildren() : f->GetCode();
        // Stops the test before the next line reads past the end of the list.
        ASSERT_GT(list.GetCount(), c.position) << c.what;
        // Compares the node itself, not its text: each case inserts the same Sleep(9), so equal
        // text would not tell which insertion is being looked at.
        EXPECT_EQ(list.Get(c.position), inserted.Get(0)) << c.what;
        EXPECT_EQ(Trip(e.visual, "precode-placed"), "") << c.what;
    }
}

// A piece that cannot go in says why, once, and leaves the routine, its
// locals and its undo list as they were; the compiler, not only the token
// checks, decides, so a call with too many arguments never reaches the build.
TEST(VisualPreCode, RefusalsTellWhyAndChangeNothing)
{
    const std::string folder = MakeResFolder("precode-refused");
    Editor e;
    PVisualDlg* dlg = e.visual.CreateClass();
    PVisualRou* f = e.Function(dlg, "Void", {});
    ASSERT_TRUE(f);
    ASSERT_TRUE(e.visual.CreateObject(dlg, f, false, e.Class("Integer"), "count", true));
    ASSERT_TRUE(e.AddLines(dlg, nullptr, f, {"count=1"}));
    // Puts one step on the undo list, so that a refusal which added or dropped a step would show
    // as a count other than 1.
    f->PushUndo();
    struct Case
    {
        const char* what;
        std::string file;
        const char* message;
    };
    // A null message means that just the start of the text is compared. The last case declares a
    // valid "Integer n" before its blank lines, so the locals check shows that this declaration is
    // not kept either.
    const Case cases[] = {
        {"too many arguments", Piece("Five", {"Point n"}, {"n.Set(1,2,3,4,5)"}),
         "Error: The code \"Five\" cannot be inserted: 2102: The [Set] function has too many "
         "parameters"},
        {"a missing argument", Piece("Nap", {}, {"Sleep()"}), nullptr},
        {"a class that does not exist", Piece("Ghost", {"NoSuch thing"}, {"Sleep(1)"}),
         "Error: The code \"Ghost\" cannot be inserted: the class \"NoSuch\" does not exist or "
         "cannot be created."},
        {"no code line", Piece("Empty", {"Integer n"}, {"", "  "}),
         "Error: The code \"Empty\" cannot be inserted: it holds no code line."},
    };
    // The short overload of InsertPredefinedCode takes no class, routine or line: it works on the
    // routine shown here and on its current line. Both calls must come before the loop.
    e.visual.Show(dlg, nullptr, f, false);
    e.visual.SetCurrentLine(f->GetCodeAt(0));
    int index = 0;
    for (const Case& c : cases) {
        const std::string path = folder + "refused" + std::to_string(index++) + ".pc";
        ASSERT_TRUE(WriteFile(path, c.file)) << c.what;
        const std::string before = Snapshot(e.visual);
        const int messages = e.host.messages.GetCount();
        EXPECT_FALSE(e.visual.InsertPredefinedCode(path.c_str(), false)) << c.what;
        // Exactly one message per refusal: none would leave the user without a reason, and two
        // would repeat it.
        EXPECT_EQ(e.host.messages.GetCount(), messages + 1) << c.what;
        const std::string shown = e.LastMessage();
        if (c.message) {
            EXPECT_EQ(shown, c.message) << c.what;
        } else {
            // rfind from position 0 tests for a prefix. The text must go on with a number that
            // begins with 2, as in the 2102 of the first case, and the rest is left open.
            EXPECT_EQ(shown.rfind(std::string("Error: The code \"Nap\" cannot be inserted: 2"), 0), 0u)
                << c.what << ": " << shown;
        }
        // The snapshot covers the model as a whole; the locals and the undo count are then checked
        // by themselves.
        EXPECT_EQ(Snapshot(e.visual), before) << c.what;
        EXPECT_EQ(Locals(f), "count ") << c.what;
        EXPECT_EQ(f->GetUndoCount(), 1) << c.what;
    }
}

// The shipped pieces, each inserted into the template's button handler
// after its line: one undo step, the new lines selected and the first
// current, the model round-trips and the program builds.
TEST(VisualPreCode, ShippedPiecesGoIntoTheTemplateAndBuild)
{
    const std::string templateRes =
        testpaths::DataDir() + "..\\..\\..\\ide\\visual\\Templates\\Visual\\Default\\res\\";
    const std::string shipped = testpaths::DataDir() + "..\\..\\..\\ide\\visual\\DefPreCode\\";
    SArray<int> ids;
    SStringArray names;
    SStringArray paths;
    // The number, the names and their order are fixed here, so a piece added to or renamed in the
    // shipped folder needs a change in this test.
    ASSERT_EQ(PVisual::ListPredefinedCode(shipped.c_str(), 2301, &ids, &names, &paths), 6);
    const char* const expected[] = {"Show a message", "Ask yes or no", "Wait one second",
                                    "Number to text", "Text to number", "Quit the application"};
    for (int i = 0; i < paths.GetCount(); ++i) {
        const std::string what = Text(names.Get(i));
        EXPECT_EQ(what, expected[i]);
        // Each piece starts from a fresh copy of the template with its own host and model, so no
        // piece can build thanks to the locals or lines of another.
        const std::string res = MakeResFolder("precode-shipped" + std::to_string(i));
        ASSERT_TRUE(WriteFile(res + "vcg\\source.dat", ReadFile(templateRes + "vcg\\source.dat")));
        ASSERT_TRUE(WriteFile(res + "vcg\\dialog.dat", ReadFile(templateRes + "vcg\\dialog.dat")));
        // The host is declared before the editor that keeps a pointer to it, so it is destroyed
        // after it.
        RecordingVisualHost host(res.c_str());
        PVisual visual(&host);
        visual.SetClockYear(kTestYear);
        ASSERT_TRUE(LoadModel(visual, res)) << what;
        PVisualRou* handler = visual.FindRoutine("Main", "m_close", "OnClick");
        ASSERT_TRUE(handler) << what << ModelText(visual).substr(0, 600);
        PVisualDlg* dlg = visual.GetClass(0);
        visual.Show(dlg, dlg->FindObject("m_close", true), handler, false);
        visual.SetCurrentLine(handler->GetCodeAt(0));
        const std::string before = Body(handler);
        const int lines = handler->GetCodeCount();
        // On failure the first message the host recorded is printed, as it holds the reason for
        // the refusal.
        ASSERT_TRUE(visual.InsertPredefinedCode(Text(paths.Get(i)).c_str(), false))
            << what << ": " << (host.messages.GetCount() ? Text(host.messages.Get(0)) : "");
        // Locals and lines together must make one undo step, however many lines the piece has.
        EXPECT_EQ(handler->GetUndoCount(), 1) << what;
        ASSERT_GT(handler->GetCodeCount(), lines) << what;
        EXPECT_EQ(visual.GetCurrentLine(), handler->GetCodeAt(1)) << what;
        // The bound picks out the inserted lines. With one line before and two inserted the count
        // is 3, so k runs over 1 and 2; any handler lines that followed the first are left out.
        for (int k = 1; k < handler->GetCodeCount() - (lines - 1); ++k)
            EXPECT_TRUE(handler->GetCodeAt(k)->IsSelected()) << what << " line " << k;
        EXPECT_FALSE(handler->GetCodeAt(0)->IsSelected()) << what;
        EXPECT_EQ(Trip(visual, "precode-shipped"), "") << what;
        // The generated classes are compiled together with the template's own Application.src; an
        // empty result means no error.
        EXPECT_EQ(CompileWithApplication(ReadFile(templateRes + "source\\Application.src"),
                                         Generate(visual)),
                  "")
            << what;
        visual.OnUndo();
        EXPECT_EQ(Body(handler), before) << what;
    }
}

namespace {

// Keys for a popup menu, sent from a helper thread once the menu is up:
// the menu's own loop runs on this thread while it is open.
DWORD WINAPI KeysIntoMenu(void* param)
{
    // The list belongs to the caller and is read until the thread ends, so it has to outlive the
    // thread.
    const std::vector<WORD>* keys = static_cast<const std::vector<WORD>*>(param);
    // "#32768" is the window class Windows gives to menus. The wait ends after about 3 seconds
    // (300 times 10 ms) even if no menu came up.
    for (int wait = 0; wait < 300 && !FindWindowA("#32768", nullptr); ++wait)
        Sleep(10);
    Sleep(100);
    for (WORD key : *keys) {
        std::vector<INPUT> press;
        realinput::PushKey(&press, key, false);
        realinput::PushKey(&press, key, true);
        // Press and release go in with one call, so no other input can fall between them. The
        // pause afterwards gives the menu time to act on one key before the next.
        SendInput(UINT(press.size()), press.data(), sizeof(INPUT));
        Sleep(80);
    }
    return 0;
}

}  // namespace

// A right click on the first line, "Insert code...", "Ask yes or no": the
// local and the line after the clicked one, selected and current on the
// screen; Ctrl+Z takes the routine's text back byte for byte.
TEST(VisualPreCode, AShippedPieceByRealInputAndItsUndo)
{
    // The block that follows ends the life of the editor and its window before UninitSdk is
    // called.
    InitSdk(GetModuleHandleA(nullptr), SW_SHOWNORMAL, false, false, false);
    {
        Editor e;
        PVisualDlg* dlg = e.visual.CreateClass();
        PVisualRou* f = e.Function(dlg, "Void", {});
        ASSERT_TRUE(f);
        ASSERT_TRUE(e.visual.CreateObject(dlg, f, false, e.Class("Integer"), "count", false));
        ASSERT_TRUE(e.AddLines(dlg, nullptr, f, {"count=1", "count=2"}));
        // Kept to compare with the program text at the end, once the insertion has been undone and
        // its local purged.
        const std::string generated = Generate(e.visual);
        CodeWindow window(e.visual);
        e.visual.Show(dlg, nullptr, f, false);
        ASSERT_TRUE(window.Open());
        const std::string shipped = testpaths::DataDir() + "..\\..\\..\\ide\\visual\\DefPreCode\\";
        e.visual.SetPreCodeFolders(shipped.c_str(), "");
        // Must come after the folders are set, because the menu entries are made from the pieces
        // found in them.
        e.visual.FillPredefinedCodeMenus();

        // Edit, Insert, Insert group..., Insert keyword..., Insert code...;
        // its second piece.
        const std::vector<WORD> keys = {VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN,
                                        VK_RIGHT, VK_DOWN, VK_RETURN};
        // The thread has to start before the right click: once the menu is open, its loop holds
        // this thread and no key could be sent from here. Five Downs reach "Insert code...", Right
        // opens it on its first piece, and one more Down moves to the second.
        HANDLE typist = CreateThread(nullptr, 0, KeysIntoMenu, (void*)&keys, 0, nullptr);
        const POINT at = window.LineAt(f, 0);
        SetCursorPos(at.x, at.y);
        realinput::Pump(50);
        realinput::Mouse(MOUSEEVENTF_RIGHTDOWN);
        realinput::Mouse(MOUSEEVENTF_RIGHTUP);
        // Messages must be pumped while waiting, or the click would not be handled and the menu
        // would not open. The loop gives up after 300 rounds.
        for (int wait = 0; wait < 300 && WaitForSingleObject(typist, 0) == WAIT_TIMEOUT; ++wait)
            realinput::Pump(10);
        WaitForSingleObject(typist, 2000);
        CloseHandle(typist);
        realinput::Pump(100);
        EXPECT_EQ(e.LastMessage(), "");
        EXPECT_EQ(Locals(f), "count answer ");
        // Two lines before, plus one from the piece.
        ASSERT_EQ(f->GetCodeCount(), 3);
        EXPECT_EQ(Text(f->GetCodeAt(1)->GetLineText(f, VTM_PLAIN, true)),
                  "answer = MessageBox(\"Do you want to go on?\", \"Question\", MB_YESNO, "
                  "MBI_QUESTION)");
        EXPECT_EQ(e.visual.GetCurrentLine(), f->GetCodeAt(1));
        EXPECT_TRUE(f->GetCodeAt(1)->IsSelected());
        EXPECT_FALSE(f->GetCodeAt(0)->IsSelected());
        EXPECT_EQ(f->GetUndoCount(), 1);

        e.visual.Redraw();
        realinput::Pump(100);
        SCanvasBitmap picture;
        ASSERT_TRUE(picture.CaptureWindow(window.hwnd));
        EXPECT_TRUE(picture.SavePng((testpaths::TempDir() + "visual-precode.png").c_str()));
        const COLORREF selection = e.visual.GetView()->GetColour(VC_SELECTION);
        // Looks at the pixels, since a line can be marked as selected in the model without being
        // painted so. The line after it must hold no pixel of that colour.
        EXPECT_GT(window.CountOnLine(picture, f, 1, selection), 0) << "the inserted line";
        EXPECT_EQ(window.CountOnLine(picture, f, 2, selection), 0) << "the line after it";

        // Typed keys go to the window in front, so the code window has to be brought there before
        // Ctrl+Z.
        window.Front();
        realinput::TypeKeys({{'Z', true, false}});
        EXPECT_EQ(f->GetCodeCount(), 2);
        // The local stays for a purge; the routine's lines are as they were.
        EXPECT_EQ(Body(f), "count = 1\r\ncount = 2");
        // One local goes: "answer", which lost its last use with the undone line. "count" is still
        // used by both remaining lines, and the program text can then equal the one taken at the
        // start.
        EXPECT_EQ(e.visual.PurgeLocals(), 1);
        EXPECT_EQ(Generate(e.visual), generated);
    }
    UninitSdk();
}
