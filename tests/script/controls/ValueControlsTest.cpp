// Progress, Scroll, Slider, Label and Binary through the engine: the fixture
// program makes them on a dialog, the tests compare what the members do
// with the native windows and drive their events with the messages Windows
// sends.
#include <windows.h>
#include <commctrl.h>

#include <fstream>
#include <string>

#include "ClassProgramFixture.h"
#include "SBinaryCtrl.h"
#include "SDisk.h"
#include "SFileMem.h"
#include "SLabelCtrl.h"
#include "SResource.h"

using scripthost::Int;
using scripthost::Text;

namespace {

// Gives the parts in decimal in the order red, green, blue, so that expected strings can be built
// from a COLORREF: RGB(255, 0, 0) becomes "255,0,0".
std::string Rgb(COLORREF color)
{
    return std::to_string(GetRValue(color)) + "," + std::to_string(GetGValue(color)) + "," +
           std::to_string(GetBValue(color));
}

// A file of the test's scratch folder holding text, as the script names it.
std::string ScratchFile(const char* name, const char* text)
{
    // The name is appended as it is, so TempDir() has to end with a separator.
    std::string path = testpaths::TempDir() + name;
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before the path is returned. Binary mode keeps the byte count equal to the length of the
    // text.
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

// Holds the windows of the "values" program. The numbers given to Handle have to match the order
// in which that program hands out its windows, since each test sends native messages straight to
// these handles.
class ValueControlsTest : public classprogram::ClassProgramTest {
protected:
    ValueControlsTest() : ClassProgramTest("values") {}

    void SetUp() override
    {
        ClassProgramTest::SetUp();
        // A failed ASSERT in the base SetUp only leaves that function, so the failure is checked
        // here before any handle is read.
        if (HasFatalFailure())
            return;
        dialog = Handle(0);
        bar = Handle(1);
        scroll = Handle(2);
        slider = Handle(3);
        label = Handle(4);
        viewer = Handle(5);
        // A fatal failure here keeps the test body from running, so the tests use the handles
        // without checking them again.
        ASSERT_TRUE(IsWindow(dialog) && IsWindow(bar) && IsWindow(scroll) && IsWindow(slider) && IsWindow(label) &&
                    IsWindow(viewer));
    }

    // Sends the message to the dialog, because Windows reports a scroll bar control's actions to
    // its parent, with the control's handle in lParam. The action goes in the low word of wParam
    // and the thumb position in the high word. The answer is what the program logged for this one
    // message, empty if no event fired.
    std::string Scroll(WORD code, WORD thumb = 0)
    {
        return LogAfter(dialog, WM_HSCROLL, MAKEWPARAM(code, thumb), (LPARAM)scroll);
    }

    HWND dialog = nullptr, bar = nullptr, scroll = nullptr, slider = nullptr, label = nullptr, viewer = nullptr;
};

TEST_F(ValueControlsTest, ProgressMembersAreTheBarState)
{
    EXPECT_EQ("0,100,0 30,35 10,20,20 -5,5000000", Answer("ProgressMembers"));
    // TRUE asks for the low limit of the range. The high limit set by the script, 5000000, does
    // not fit in 16 bits, so the range has to survive as 32-bit values.
    EXPECT_EQ(-5, (int)SendMessageA(bar, PBM_GETRANGE, TRUE, 0));
    Answer("ProgressColors", {Int(1)});
    EXPECT_EQ(RGB(1, 2, 3), (COLORREF)SendMessageA(bar, PBM_GETBARCOLOR, 0, 0));
    EXPECT_EQ(RGB(1, 2, 3), (COLORREF)SendMessageA(bar, PBM_GETBKCOLOR, 0, 0));
    Answer("ProgressColors", {Int(0)});
    EXPECT_EQ(CLR_DEFAULT, (COLORREF)SendMessageA(bar, PBM_GETBARCOLOR, 0, 0)) << "no Color: the system's";
    EXPECT_EQ(CLR_DEFAULT, (COLORREF)SendMessageA(bar, PBM_GETBKCOLOR, 0, 0));

    std::string log = LogAfter(bar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 5));
    // Searches the log instead of comparing all of it, so other events fired by the same message
    // do not fail the test.
    EXPECT_NE(std::string::npos, log.find("pbutton9,4,5;")) << log;
    log = LogAfter(bar, WM_MOUSEMOVE, 0, MAKELPARAM(6, 7));
    EXPECT_NE(std::string::npos, log.find("pmove6,7;")) << log;
    EXPECT_EQ(0, host.ErrorCount()) << host.Errors();
}

TEST_F(ValueControlsTest, ScrollMovesByTheDialogStepsAndReportsChanges)
{
    EXPECT_EQ("0,100,95 50", Answer("ScrollMembers"));
    Answer("ScrollTo", {Int(95)});
    EXPECT_EQ("", Answer("Log")) << "SetValue fires nothing";
    // The record holds the old position and then the new one. A page down from 95 stops at 100,
    // the end of the range, and the next one changes nothing and so logs nothing.
    EXPECT_EQ("change95,100;", Scroll(SB_PAGEDOWN));
    EXPECT_EQ("", Scroll(SB_PAGEDOWN)) << "already at the end";
    EXPECT_EQ(100, SendMessageA(scroll, SBM_GETPOS, 0, 0));

    // From here on positions are cut down to multiples of 5. A line down from 12 gives 13, which
    // is cut to 10, so the bar ends below where it began.
    SWnd::FromHandle(dialog)->SetScrollSteps(1, 10, 5, false);
    Answer("ScrollTo", {Int(12)});
    EXPECT_EQ("change12,10;", Scroll(SB_LINEDOWN)) << "13 cut to the unit";
    EXPECT_EQ("change10,40;", Scroll(SB_THUMBTRACK, 40));
    // Tracking has already moved the bar to 40, so releasing the thumb there is no change and
    // fires no event.
    EXPECT_EQ("", Scroll(SB_THUMBPOSITION, 40));
    EXPECT_EQ("", Scroll(SB_ENDSCROLL));
    EXPECT_EQ("change40,0;", Scroll(SB_TOP));

    std::string log = LogAfter(scroll, WM_RBUTTONUP, 0, MAKELPARAM(1, 1));
    EXPECT_NE(std::string::npos, log.find("sbutton20;")) << log;
    EXPECT_EQ(0, host.ErrorCount()) << host.Errors();
}

TEST_F(ValueControlsTest, SliderMembersAndEveryScrollAction)
{
    EXPECT_EQ("0,10,10 3,4 4,5,-1 2", Answer("SliderMembers"));
    EXPECT_EQ(10, SendMessageA(slider, TBM_GETPOS, 0, 0));
    // TBM_SETPOS does not notify the parent, so the scroll message is sent by hand afterwards. Its
    // thumb word is 0, yet the event reports 6: the position is read from the control and not from
    // the message.
    SendMessageA(slider, TBM_SETPOS, TRUE, 6);
    EXPECT_EQ("slide6;", LogAfter(dialog, WM_HSCROLL, SB_THUMBTRACK, (LPARAM)slider));
    EXPECT_EQ("slide6;", LogAfter(dialog, WM_HSCROLL, SB_ENDSCROLL, (LPARAM)slider)) << "also without a change";
    EXPECT_EQ("sfocus0;", LogAfter(slider, WM_SETFOCUS, 0, 0));
    EXPECT_EQ(0, host.ErrorCount()) << host.Errors();
}

TEST_F(ValueControlsTest, LabelAlignmentColoursAndText)
{
    EXPECT_EQ("16,0,16 3 32 34 2 16", Answer("LabelAlign"));
    // The window text colour depends on the system's colour scheme, so the expected value is read
    // at run time.
    EXPECT_EQ("1" + Rgb(GetSysColor(COLOR_WINDOWTEXT)) + " 1255,0,0 10,0,0", Answer("LabelColors"));
    SLabelCtrl* window = static_cast<SLabelCtrl*>(SWnd::FromHandle(label));
    ASSERT_NE(nullptr, window);
    EXPECT_EQ(RGB(255, 0, 0), window->GetTextColor());
    EXPECT_EQ(SDK_COLOR_NONE, window->GetBackColor());

    std::string path = ScratchFile("label.txt", "from disk");
    std::string missing = testpaths::TempDir() + "no such file.txt";
    // Each group is the result of a load followed by the label's text. The missing file answers 0
    // and leaves the earlier text in place, then the file on disk replaces it.
    EXPECT_EQ("1Body & more 0Body & more 1from disk",
              Answer("LabelLoads", {Text(path.c_str()), Text(missing.c_str())}));
    char caption[64] = "";
    GetWindowTextA(label, caption, sizeof(caption));
    EXPECT_STREQ("from disk", caption);
    EXPECT_EQ(0, host.ErrorCount()) << host.Errors();
}

TEST_F(ValueControlsTest, LabelEventsFromItsWindowAndTheDialog)
{
    // The cases run in this order on one label, each with a wParam of 0. Where a position is
    // reported, it comes from lParam: MAKELPARAM(3, 4) is logged as 3,4.
    struct Case {
        UINT msg;
        LPARAM lParam;
        const char* want;
    } cases[] = {
        {WM_LBUTTONDOWN, MAKELPARAM(3, 4), "lbutton9,3,4;"},
        {SWM_LCLICK, MAKELPARAM(3, 4), "lbutton33,3,4;"},
        {SWM_MOUSE_ENTER, MAKELPARAM(1, 2), "lenter1,2;"},
        {SWM_MOUSE_LEAVE, 0, "lexit;"},
    };
    for (const Case& c : cases) {
        std::string log = LogAfter(label, c.msg, 0, c.lParam);
        EXPECT_NE(std::string::npos, log.find(c.want)) << "message 0x" << std::hex << c.msg << ": " << log;
    }
}

TEST_F(ValueControlsTest, BinaryShowsTheBytesAfterTheFilePosition)
{
    std::string path = ScratchFile("bytes.bin", "0123456789abcdef0123456789abcdef");
    std::string empty = ScratchFile("empty.bin", "");
    std::string missing = testpaths::TempDir() + "no such file.bin";
    SBinaryCtrl* window = static_cast<SBinaryCtrl*>(SWnd::FromHandle(viewer));
    ASSERT_NE(nullptr, window);

    EXPECT_EQ(1, Number("BinaryLoadFile"));
    EXPECT_EQ(2, window->GetLineCount()) << "42 bytes after position 10";
    SFileMem copy;
    ASSERT_TRUE(window->SaveFile(&copy));
    // Rewinds so that the read starts at the first saved byte. The saved text begins with "a" and
    // is 42 bytes long, so the ten bytes before the load position are not part of it.
    copy.Seek(0);
    EXPECT_EQ(SString("abcdefghijklmnopqrstuvwxyz0123456789ABCDEF"), copy.Read(-1));

    // The second LoadFile finds the File at its end; a missing path keeps
    // what is shown.
    EXPECT_EQ("152 1 0 1 1", Answer("BinaryLoads", {Text(path.c_str()), Text(empty.c_str()),
                                                    Text(missing.c_str())}));
    EXPECT_EQ(0, window->GetLineCount()) << "the empty file is shown last";
    // Starts as "x" so that an empty caption afterwards is known to come from the window.
    char caption[16] = "x";
    GetWindowTextA(viewer, caption, sizeof(caption));
    EXPECT_STREQ("", caption) << "the caption argument is not used";
    EXPECT_EQ(0, host.ErrorCount()) << host.Errors();
}

#if MIVOKA_DIAGNOSTIC
// Each member fails with its record when the program asks for every check.
TEST_F(ValueControlsTest, ChecksReportWhenAsked)
{
    // These functions run again in UnusableSourcesAndMissingWindowsDoNothing with the options at
    // 0, where they give plain failure results. A change to one of them affects both tests.
    struct Case {
        const char* function;
        int code;
    } cases[] = {
        {"BinaryClosedFile", 3022},
        {"BinaryMissingResource", 3021},
        {"LabelMissingResource", 3021},
        {"NoWindow", 3013},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.code, ErrorOfCall(c.function)) << c.function;
}
#endif

// The label's and the binary view's resource of a package found by name.
TEST_F(ValueControlsTest, ResourcesOfANamedPackage)
{
    std::string folder = testpaths::TempDir() + "pack\\";
    SDisk disk;
    // Removes what an earlier run may have left. The next call then has to create both levels,
    // pack and text.
    disk.DeleteFolder(folder.c_str(), true);
    ASSERT_TRUE(disk.CreateFolder((folder + "text").c_str(), true));
    SFileMem text;
    text.Write("from pack");
    ASSERT_TRUE(text.SavePath((folder + "text\\none").c_str()));
    SResource pack;
    pack.SetFolder(folder.c_str());
    // The entry's name is relative to the folder, so SetFolder has to come first.
    ASSERT_TRUE(pack.AddEntry("text\\none"));
    host.App().SetNamedPackage("pack", &pack);
    EXPECT_EQ("1from pack", Answer("LabelMissingResource"));
    EXPECT_EQ(1, Number("BinaryMissingResource"));
    // The host was given the address of a local package, so the name is withdrawn before that
    // object goes out of scope.
    host.App().SetNamedPackage("pack", nullptr);
    EXPECT_EQ(0, host.ErrorCount()) << host.Errors();
}

TEST_F(ValueControlsTest, UnusableSourcesAndMissingWindowsDoNothing)
{
    // With no check options the same calls that are reported elsewhere answer 0, or keep the
    // label's text, and record no error.
    host.SetOptions(0);
    EXPECT_EQ(0, Number("BinaryClosedFile"));
    EXPECT_EQ(0, Number("BinaryMissingResource"));
    EXPECT_EQ("0Label & text", Answer("LabelMissingResource"));
    EXPECT_EQ("000", Answer("NoWindow"));
    EXPECT_EQ(0, host.ErrorCount()) << host.Errors();
}

}  // namespace
