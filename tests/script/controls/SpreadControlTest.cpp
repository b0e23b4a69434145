// Spread through the engine: the fixture program makes a grid on a dialog;
// the tests run its members over tables of edge cases and load and save
// through files, paths and resources.
#include <windows.h>

#include <stdio.h>

#include <string>

#include "ClassProgramFixture.h"
#include "DialogBuilder.h"
#include "SResource.h"
#include "SSpreadCtrl.h"
#include "SdkStartup.h"

using scripthost::Int;
using scripthost::Text;

namespace {

// Starts the fixture program with a grid on a dialog for each test. The tests go through the
// script's members and work with cells, files and messages from there, so the dialog is not
// brought to the front as it would have to be for real input.
class SpreadControlTest : public classprogram::ClassProgramTest {
protected:
    SpreadControlTest() : ClassProgramTest("spread") {}

    // The fixture's steps, with the program's resources as its package.
    void SetUp() override
    {
        // SDK, builder and package have to be ready before the program starts, because its script
        // loads the dialog and the table from them.
        InitSdk(GetModuleHandleA(nullptr), SW_SHOWNORMAL, false, false, false);
        InstallDialogBuilder();
        std::string folder = testpaths::DataDir() + "programs\\spread\\";
        package.SetFolder((folder + "res\\").c_str());
        package.AddEntry("table\\pair.csv");
        package.AddEntry("dialog\\grid.dlg");
        ASSERT_TRUE(host.Load(folder)) << host.Errors();
        ASSERT_TRUE(host.Start(&package)) << host.Errors();
        ASSERT_GT(Number("MakeControls"), 0) << host.Errors();
        grid = Handle(1);
        ASSERT_TRUE(IsWindow(grid));
        // Comes after the controls are made and leaves the script's checks off for the tests,
        // which MissingArgumentsDoNothingWithTheChecksOff relies on.
        host.SetOptions(0);
    }

    void TearDown() override
    {
        ClassProgramTest::TearDown();
        // Done after the base class's steps, so the builder is still in place while the program is
        // taken down.
        SetDialogBuilder(nullptr);
    }

    SResource package;
    HWND grid = nullptr;
};

// Writes a colour the way the script's answers do: RGB(10, 20, 30) becomes "10,20,30".
std::string Rgb(COLORREF color)
{
    return std::to_string(GetRValue(color)) + "," + std::to_string(GetGValue(color)) + "," +
           std::to_string(GetBValue(color));
}

// Writes the bytes exactly as given, with no change to line ends, and answers true only if they
// all reached the file.
bool WriteText(const std::string& path, const std::string& text)
{
    FILE* file = fopen(path.c_str(), "wb");
    if (!file)
        return false;
    bool ok = fwrite(text.data(), 1, text.size(), file) == text.size();
    // The file is closed even after a short write, so fclose stands before ok. Its own result
    // counts too, because buffered bytes may not be written until then.
    return fclose(file) == 0 && ok;
}

// Reads a file of any length in blocks, zero bytes and line ends included. "(none)" stands for a
// file that cannot be opened, so it is not mistaken for an empty one.
std::string ReadText(const std::string& path)
{
    std::string text;
    FILE* file = fopen(path.c_str(), "rb");
    if (!file)
        return "(none)";
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, file)) > 0)
        text.append(buffer, n);
    fclose(file);
    return text;
}

TEST_F(SpreadControlTest, MembersTable)
{
    // The default colours are taken from the system at run time, so the expected texts hold under
    // any colour scheme.
    std::string window = Rgb(GetSysColor(COLOR_WINDOW));
    std::string text = Rgb(GetSysColor(COLOR_BTNTEXT));
    struct Case {
        const char* function;
        std::string want;
    };
    // Each function runs a group of calls and answers their results as one text. In Colors the
    // same colour appears in two forms: 10,20,30 in decimal is #0A141E in hexadecimal.
    const Case cases[] = {
        {"Fresh", "0000,-1,-1,wide"},
        {"Inserts", "012 20 412"},
        {"Blocks", ".../.xx/.xx .../.xx/.xx aa./.xx/.xx d|| right||||"},
        {"Sizes", "80,20,80,20 80,120,80,33,20 Name||| cdrdvw||"},
        {"Colors", "1:" + window + " 111 1:10,20,30 #0A141E#0A141E|| 1:" + text},
        {"Ranges", "6@2,3 100 16@1,1 011 16@1,1 17@0,0 13@0,0 120110"},
        {"Singles", "1@2,2 2@1,0 1@2,2 1@2,2 1@0,01"},
        {"Deletes", "kkk/vvv 6d 331 200 20"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Answer(c.function), c.want) << c.function;
    RECT client;
    GetClientRect(grid, &client);
    // The client area starts at 0, so its right edge is its width; the widths the script adds up
    // have to fill it exactly.
    EXPECT_EQ(Number("Widths"), client.right) << "the grid's width beside the row numbers";
    EXPECT_EQ(0, host.ErrorCount()) << host.Errors();
}

TEST_F(SpreadControlTest, ARangeTakesAtMostAMillionCells)
{
    // Two columns of 500,001 rows: the whole grid is 1,000,002 cells, the
    // rows from 1 on exactly a million.
    std::string path = testpaths::TempDir() + "spread-big.csv";
    std::string rows;
    // A row is 5 bytes long, the two letters, the comma, the carriage return and the line feed, so
    // about 2.5 million bytes are set aside at once.
    rows.reserve(500001 * 5);
    for (int i = 0; i < 500001; i++)
        rows += "a,b\r\n";
    // The grid is filled from a file, which spares the script half a million calls to add rows.
    ASSERT_TRUE(WriteText(path, rows));
    EXPECT_EQ(Answer("BigRange", {Text(path.c_str())}),
              "1 500001 1@0,0 1@0,0 1000001@0,1 1000000@0,1 1000000@0,1 1@0,0");
    DeleteFileA(path.c_str());
    EXPECT_EQ(0, host.ErrorCount()) << host.Errors();
}

TEST_F(SpreadControlTest, FilesPathsAndResources)
{
    // The script gets the path and writes and reads the file itself; the test removes it at the
    // end.
    std::string path = testpaths::TempDir() + "spread-table.txt";
    EXPECT_EQ(Answer("Files", {Text(path.c_str())}),
              "11 ab;c/1.5. ||center|Second 1@0,0 11 ab;c/1.5. hidden|rowdata|center|Second 1| 000ab;c/1.5. "
              "0ab;c/1.5.");
    std::string words = testpaths::TempDir() + "spread-words.csv";
    // A small table from outside the program, two rows of two cells, for the loader of separated
    // text.
    ASSERT_TRUE(WriteText(words, "one,two\r\nthree,four\r\n"));
    EXPECT_EQ(Answer("Separated", {Text(words.c_str())}),
              "1 22 two 1@0,0 1 redgreen/bluewhite 0 redgreen/bluewhite");
    DeleteFileA(path.c_str());
    DeleteFileA(words.c_str());
    EXPECT_EQ(0, host.ErrorCount()) << host.Errors();
}

// Saves a known table, then makes damaged files from its bytes and tries to load each. After every
// attempt the grid must still show the sample, so a loader that cleared the cells before it had
// read the file would fail here.
TEST_F(SpreadControlTest, AFailedLoadKeepsTheCellsAndAFailedSaveTheFile)
{
    const std::string shown = "ab;c/1.5. hidden|rowdata|center|Second";
    std::string path = testpaths::TempDir() + "spread-cut.txt";
    Answer("Sample");
    ASSERT_EQ(1, Number("Save", {Text(path.c_str())}));
    std::string whole = ReadText(path);
    // Makes sure that the first 5 bytes taken below are a real cut and not the whole file.
    ASSERT_GT(whole.size(), 20u);
    // Files the table reader refuses: cut inside the heading, a negative
    // count, another format.
    const std::string refused[] = {whole.substr(0, 5), whole.substr(0, whole.find('\n') + 1) + "-1\r\n1\r\n",
                                   "MIVOKA TREE 1.0.0.0\r\n", ""};
    for (const std::string& bytes : refused) {
        ASSERT_TRUE(WriteText(path, bytes));
        EXPECT_EQ(0, Number("Load", {Text(path.c_str())})) << bytes;
        // Checked inside the loop, so the message names the file that did the damage.
        EXPECT_EQ(Answer("State"), shown) << bytes;
    }

    EXPECT_EQ(0, Number("Save", {Text("Z:\\dev\\full")}));
    std::string locked = testpaths::TempDir() + "spread-locked.txt";
    ASSERT_TRUE(WriteText(locked, "old"));
    // With this attribute the file cannot be opened for writing, so the save has to fail without
    // touching what is in it.
    ASSERT_TRUE(SetFileAttributesA(locked.c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(0, Number("Save", {Text(locked.c_str())}));
    // Has to come before the deletion below, because a read-only file cannot be deleted.
    SetFileAttributesA(locked.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(ReadText(locked), "old");
    EXPECT_EQ(Answer("State"), shown);
    DeleteFileA(locked.c_str());
    DeleteFileA(path.c_str());
    EXPECT_EQ(0, host.ErrorCount()) << host.Errors();
}

TEST_F(SpreadControlTest, ADialogFileSpreadsheetIsASpread)
{
    EXPECT_EQ(Answer("FromDialog"), "1 00 00 q 0");
    // The script can pass a window handle only as a number, so it is turned back into a handle by
    // way of a pointer-sized integer.
    SWnd* window = SWnd::FromHandle((HWND)(intptr_t)Number("SheetHandle"));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetControlType(), SCT_SPREAD);
    // Reads the cell from the native control, so the "q" is seen to be in the grid itself and not
    // just in the script's answer.
    EXPECT_STREQ(static_cast<SSpreadCtrl*>(window)->GetCellValue(0, 0).GetBuffer(), "q");
    EXPECT_EQ(0, host.ErrorCount()) << host.Errors();
}

// The same six functions appear in the diagnostic test below with their error codes. Here each
// must answer 0 and leave the error count at 0.
TEST_F(SpreadControlTest, MissingArgumentsDoNothingWithTheChecksOff)
{
    for (const char* function : {"LoadClosedFile", "SaveClosedFile", "ColorWithoutColor", "SetColorWithoutColor",
                                 "MissingResource", "NoWindow"})
        EXPECT_EQ(0, Number(function)) << function;
    EXPECT_EQ(0, host.ErrorCount()) << host.Errors();
}

#if MIVOKA_DIAGNOSTIC
TEST_F(SpreadControlTest, MissingArgumentsAreReportedWhenAsked)
{
    struct Case {
        const char* function;
        int code;
    };
    // The codes follow the kind of mistake: 3022 for a closed file, 3002 for an argument left out,
    // 3021 for a resource that is not there and 3013 for a control without a window.
    const Case cases[] = {
        {"LoadClosedFile", 3022},    {"SaveClosedFile", 3022},  {"ColorWithoutColor", 3002},
        {"SetColorWithoutColor", 3002}, {"MissingResource", 3021}, {"NoWindow", 3013},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.code, ErrorOfCall(c.function)) << c.function;
}
#endif

}  // namespace
