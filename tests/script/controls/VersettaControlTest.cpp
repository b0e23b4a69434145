// Versetta through the engine: the fixture program makes a source editor on
// a dialog; the tests run its members and drive its hooks with the messages
// Windows sends.
#include <windows.h>

#include <string>

#include "ClassProgramFixture.h"
#include "SVersettaCtrl.h"

using scripthost::Int;
using scripthost::Text;

namespace {

class VersettaControlTest : public classprogram::ClassProgramTest {
protected:
    VersettaControlTest() : ClassProgramTest("versetta") {}

    void SetUp() override
    {
        ClassProgramTest::SetUp();
        if (HasFatalFailure())
            return;
        editor = Handle(1);
        ASSERT_TRUE(IsWindow(editor));
    }

    // Finds the control object behind the window, so that a test can place the caret or read a
    // line without going through the script.
    SVersettaCtrl* Editor() { return static_cast<SVersettaCtrl*>(SWnd::FromHandle(editor)); }

    // Handles what is in this thread's queue, for any of its windows, and returns once the queue
    // is empty instead of waiting. Messages posted by a handler during the loop are handled too.
    void PumpMessages()
    {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }

    HWND editor = nullptr;
};

TEST_F(VersettaControlTest, MembersTable)
{
    struct Case {
        const char* function;
        const char* want;
    };
    // The functions run in this order on one editor in one program, so each starts from the state
    // the one before it left.
    const Case cases[] = {
        {"Selections", "-1,-1,-1,-1,1 1,3,1,3,1 0,0,2,5,0 0,0,2,5,1 1,3,2,1,1 1,3 -1,-1,-1,-1,1"},
        {"Settings", "2,2,4 1010000 20,2,22 3:xa\r\nb\r\nc"},
        {"Keywords", "00101 2,1,-1 [][][if] 0"},
        {"Marks", "1101 100 11"},
        {"Pixels", "-1,-1 0,2 2,0 1,1 1"},
        {"NoWindow", "00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Answer(c.function), c.want) << c.function;
    EXPECT_EQ(0, host.ErrorCount()) << host.Errors();
}

TEST_F(VersettaControlTest, FilesAndPaths)
{
    std::string path = testpaths::TempDir() + "versetta-script.txt";
    std::string missing = testpaths::TempDir() + "versetta-missing.txt";
    // The parent folder does not exist, so a file cannot be created at this path.
    std::string unwritable = testpaths::TempDir() + "no-such-folder\\x.txt";
    EXPECT_EQ(Answer("Files", {Text(path.c_str()), Text(missing.c_str()), Text(unwritable.c_str())}),
              "1030 1113013 3:one\r\ntwo\r\n");
    EXPECT_EQ(Answer("Text"), "one\r\ntwo\r\n");
    EXPECT_EQ(Number("Print"), 0) << "no printer";
    EXPECT_EQ(0, host.ErrorCount()) << host.Errors();
}

TEST_F(VersettaControlTest, KeyAndCharacterHooks)
{
    // Together these two calls leave a first line of "a", which the checks below count on.
    Answer("Selections");
    Answer("Marks");
    SVersettaCtrl* window = Editor();
    ASSERT_NE(window, nullptr);
    window->SetSel(0, 0, -1, -1, -1, false);

    Answer("ClearLog");
    // Sent straight to the window procedure, so TranslateMessage never sees it and no character
    // message follows. The 39 in the log is VK_RIGHT.
    SendMessageA(editor, WM_KEYDOWN, VK_RIGHT, 0);
    EXPECT_EQ(Answer("Log"), "bk39;ek39;");
    EXPECT_EQ(window->GetCaretColumn(), 1);

    // The first flag refuses keys and the second characters. Each call sets all the flags, so a
    // zero lifts an earlier refusal.
    Number("Refuse", {Int(1), Int(0), Int(0)});
    Answer("ClearLog");
    SendMessageA(editor, WM_KEYDOWN, VK_RIGHT, 0);
    EXPECT_EQ(Answer("Log"), "bk39;") << "a refused key fires no OnEndKey";
    EXPECT_EQ(window->GetCaretColumn(), 1);

    Number("Refuse", {Int(0), Int(1), Int(0)});
    Answer("ClearLog");
    PostMessageA(editor, WM_CHAR, 'q', 0);
    PumpMessages();
    EXPECT_EQ(Answer("Log"), "bcq;") << "a refused character changes nothing and fires no OnChange";
    EXPECT_EQ(std::string(window->GetLine(0)->GetBuffer()), "a");

    Number("Refuse", {Int(0), Int(0), Int(0)});
    Answer("ClearLog");
    // The caret is still at column 1 after the refusals, so the accepted character lands behind
    // the "a" and gives "aq".
    PostMessageA(editor, WM_CHAR, 'q', 0);
    PumpMessages();
    EXPECT_EQ(Answer("Log"), "bcq;ecq;change;");
    EXPECT_EQ(std::string(window->GetLine(0)->GetBuffer()), "aq");
    EXPECT_EQ(0, host.ErrorCount()) << host.Errors();
}

TEST_F(VersettaControlTest, KeywordHookDuringPaint)
{
    Answer("Paint");
    SetWindowTextA(editor, "if x if\r\n\"if\"");
    SVersettaCtrl* window = Editor();
    ASSERT_NE(window, nullptr);

    Answer("ClearLog");
    // RDW_UPDATENOW paints before the call returns, so the log is complete when it is read.
    RedrawWindow(editor, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    // The last two numbers enclose the word: the column before its first character and the column
    // after its last. The "if" at columns 5 and 6 gives 4,7, and the one at the line start gives
    // -1,2. The quoted "if" on the second line fires nothing.
    EXPECT_EQ(Answer("Log"), "draw0,0,-1,2;draw0,0,4,7;");

    // A handler that edits while the line is drawn changes nothing.
    Number("EditWhileDrawing", {Int(1)});
    Number("Refuse", {Int(0), Int(0), Int(1)});
    RedrawWindow(editor, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    // Lets anything posted during the paint run before the text is compared.
    PumpMessages();
    EXPECT_EQ(Answer("Text"), "if x if\r\n\"if\"");
    EXPECT_TRUE(window->IsLoaded());
    EXPECT_EQ(0, host.ErrorCount()) << host.Errors();
}

#if MIVOKA_DIAGNOSTIC
TEST_F(VersettaControlTest, AMissingColourIsReportedWhenAsked)
{
    // The same function answers 0 in the next test, where the options are off.
    EXPECT_EQ(3002, ErrorOfCall("KeywordWithoutColor"));
}
#endif

TEST_F(VersettaControlTest, AMissingColourDoesNothingOtherwise)
{
    // Turns the checks off before the call, so the missing colour ends in a result of 0 and leaves
    // no error record.
    host.SetOptions(0);
    EXPECT_EQ(0, Number("KeywordWithoutColor"));
    EXPECT_EQ(0, host.ErrorCount()) << host.Errors();
}

}  // namespace
