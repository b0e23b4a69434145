// ExList, Tab and RichEdit through the engine, and the background-picture
// draw modes of Dialog, Label, Static and Window: the fixture program loads
// a dialog file with one control of each class and makes more of them; the
// member tables run as data, the events come from real input.
#include <windows.h>
#include <commctrl.h>
#include <richedit.h>

#include <stdio.h>

#include <string>

#include "ClassProgramFixture.h"
#include "DialogBuilder.h"
#include "PObjImageList.h"
#include "SResource.h"
#include "RealInput.h"

using scripthost::Int;
using scripthost::Text;

using realinput::Pump;
using realinput::Mouse;
using realinput::RealClick;

namespace {

// Sends a press and a release of one virtual key through SendInput, so the key goes to the window
// with the focus in the foreground, as a person's would. A test must therefore bring the dialog
// forward and set the focus first. The pump at the end lets the window handle the messages before
// the caller looks at the result.
void Key(WORD key)
{
    INPUT input[2] = {};
    input[0].type = input[1].type = INPUT_KEYBOARD;
    input[0].ki.wVk = input[1].ki.wVk = key;
    // Without the release the key would stay down for whatever input follows.
    input[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, input, sizeof input[0]);
    Pump(50);
}

// Replaces the clipboard's content with text. A failed ASSERT returns from this helper alone: the
// test is marked failed, but its next lines still run.
void PutClipboard(const char* text)
{
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    // The terminating zero is counted in, because CF_TEXT readers look for it.
    size_t size = strlen(text) + 1;
    // SetClipboardData wants a movable block. Once it accepts the block the system owns it, so it
    // is not freed here.
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, size);
    memcpy(GlobalLock(memory), text, size);
    GlobalUnlock(memory);
    SetClipboardData(CF_TEXT, memory);
    CloseClipboard();
}

// Returns the clipboard's text, "(closed)" when the clipboard cannot be opened, and an empty
// string when it holds no text. The marker keeps a failed open from passing for an empty
// clipboard.
std::string ClipboardText()
{
    if (!OpenClipboard(nullptr))
        return "(closed)";
    std::string text;
    HANDLE data = GetClipboardData(CF_TEXT);
    if (data) {
        // The handle belongs to the clipboard: the text is copied while the block is locked, and
        // the block is unlocked but never freed.
        text = static_cast<const char*>(GlobalLock(data));
        GlobalUnlock(data);
    }
    CloseClipboard();
    return text;
}

// Reads the start of a file for a comparison: at most 255 bytes, up to the first zero byte. The
// last byte of the zeroed buffer is never written, so the string always ends. A file that cannot
// be opened gives "(none)", which differs from the empty string of an empty file.
std::string FileText(const std::string& path)
{
    FILE* file = fopen(path.c_str(), "rb");
    if (!file)
        return "(none)";
    char buffer[256] = {};
    fread(buffer, 1, sizeof buffer - 1, file);
    fclose(file);
    return buffer;
}

// Shares its name with the Windows function; the argument types pick this one. The binary mode
// keeps line ends as given.
void WriteFile(const std::string& path, const char* text)
{
    FILE* file = fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    fputs(text, file);
    fclose(file);
}

// The colour the window paints its background with at a client point.
COLORREF BackgroundAt(HWND handle, int x, int y)
{
    // The window paints into a bitmap in memory instead of the screen being read, so other windows
    // and child controls on top do not change the answer. A handle without an SWnd, or a point
    // outside the client area, gives CLR_INVALID.
    SWnd* window = SWnd::FromHandle(handle);
    if (!window)
        return CLR_INVALID;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    // Made to match the screen and not the memory DC: a new memory DC holds a monochrome bitmap,
    // and one compatible with it would lose the colours.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, window->GetClientWidth(), window->GetClientHeight());
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(memory, bitmap);
    window->PaintBackground(memory, memory);
    COLORREF color = GetPixel(memory, x, y);
    // The old bitmap goes back first, since a bitmap still selected into a DC cannot be deleted.
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    return color;
}

// The numbers passed to Handle(), from DIALOG as 0 to MADE_NOTES as 13. They have to agree with
// the numbering the fixture program uses, so a name put in the middle would shift those after it.
enum Which { DIALOG, ITEMS, PAGES, NOTES, FIRST, SECOND, MADE_TAB, C1, C2, LATER, LABEL, STATIC, WINDOW, MADE_NOTES };

// Each test gets a freshly loaded program with its dialog in front, ready for real mouse and
// keyboard input. SetUp() does the start by its own steps instead of calling the base class's,
// because the program needs a resource package; TearDown() does hand over to the base.
class NativeControlsTest : public classprogram::ClassProgramTest {
protected:
    NativeControlsTest() : ClassProgramTest("natives") {}

    // The dialog file needs the program's resources and the system's
    // dialog builder.
    void SetUp() override
    {
        // The SDK and the dialog builder have to stand before the script starts and MakeControls
        // loads the dialog file. An ASSERT that fails in here skips the test's body, but
        // TearDown() still runs.
        InitSdk(GetModuleHandleA(nullptr), SW_SHOWNORMAL, false, false, false);
        InstallDialogBuilder();
        std::string folder = testpaths::DataDir() + "programs\\natives\\";
        package.SetFolder((folder + "res\\").c_str());
        package.AddEntry("dialog\\natives.dlg");
        package.AddEntry("image\\red.bmp");
        package.AddEntry("binary\\notes.rtf");
        ASSERT_TRUE(host.Load(folder)) << host.Errors();
        ASSERT_TRUE(host.Start(&package)) << host.Errors();
        // Must come before the first Handle() call, since this call makes the controls the handles
        // belong to.
        ASSERT_EQ(Number("MakeControls"), 12) << host.Errors();
        dialog = Handle(DIALOG);
        ASSERT_TRUE(IsWindow(dialog));
        // Topmost, so that a real click at a screen point lands on the dialog and not on a window
        // lying over it.
        SetWindowPos(dialog, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
        // SendInput's keys go to the foreground window, so the dialog has to be that window.
        SetForegroundWindow(dialog);
        Pump(100);
    }

    void TearDown() override
    {
        // The rich edit library goes with the SDK; its window class can
        // only go too once no window of it is left.
        Answer("CloseDialog");
        // Lets the messages of the closing dialog be handled before the base class takes the
        // program down.
        Pump(20);
        ClassProgramTest::TearDown();
        SetDialogBuilder(nullptr);
    }

    // Turns a client point of window into the screen point that real mouse input needs.
    POINT ScreenOf(HWND window, int x, int y)
    {
        POINT point = {x, y};
        ClientToScreen(window, &point);
        return point;
    }

    // host.Start() gets its address, so it lives in the fixture and not in SetUp(), where it would
    // end before the test's body runs.
    SResource package;
    HWND dialog = nullptr;
};

TEST_F(NativeControlsTest, TheDialogFileGivesEachControlItsScriptObject)
{
    const struct {
        Which which;
        int type;
    } controls[] = {{ITEMS, SCT_EXLIST}, {PAGES, SCT_TAB}, {NOTES, SCT_RICHEDIT}};
    // The ASSERT ends the test at a missing window because the next lines use the pointer; the
    // EXPECTs let the remaining controls be checked.
    for (const auto& c : controls) {
        SWnd* window = SWnd::FromHandle(Handle(c.which));
        ASSERT_NE(window, nullptr) << c.which;
        EXPECT_EQ(window->GetControlType(), c.type) << c.which;
        EXPECT_NE(window->GetOwner(), nullptr) << "a script object owns control " << c.which;
    }
    EXPECT_EQ(GetParent(Handle(ITEMS)), dialog);
    EXPECT_EQ(2, SendMessageA(Handle(PAGES), TCM_GETITEMCOUNT, 0, 0)) << "the file's tabs";
    EXPECT_EQ(2, SendMessageA(Handle(ITEMS), LVM_GETITEMCOUNT, 0, 0)) << "the items the program added";
    EXPECT_EQ(0, host.ErrorCount()) << host.Errors();
}

// Each script function runs a whole group of member calls and packs their results into one string,
// so a single changed result shows as a difference in the text. The functions share the program's
// controls and run in the order of the table.
TEST_F(NativeControlsTest, MemberTables)
{
    struct Case {
        const char* function;
        const char* want;
    };
    // RichFormats has to stay last: the checks after the loop look at the format it leaves behind.
    const Case cases[] = {
        {"ExListColumns", "0123 -1,-1,50 B1Bee[] 1801 000-1-1-1"},
        {"ExListItems", "00first[]2 1sub0[] 01-101 3 2324 2 21i33 -100 1-1-1-1"},
        {"ExListLongText", "200389end0"},
        {"ExListSorts", "1bac qspr prqs bb"},
        {"TabCases", "00A2 010 011101 01 001 []B0 -1[]0 1 2011"},
        {"TabDeadControl", "010"},
        // A selection to the end takes in the control's final paragraph mark.
        {"RichSelection", "1 23cde 45 80 20 adefgh XYdefgh adefgh XYdefgh"},
        {"RichFormats", "0111 Arial,5,255,0 10 0 1Courier New,2"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.want, Answer(c.function)) << c.function;
    EXPECT_EQ(0, host.ErrorCount()) << host.Errors();

    // The format the last case left on the first four characters.
    HWND notes = Handle(MADE_NOTES);
    // SCF_SELECTION below asks about the selected text, so the four characters are selected first.
    SendMessageA(notes, EM_SETSEL, 0, 4);
    CHARFORMATA format = {};
    format.cbSize = sizeof(format);
    format.dwMask = CFM_FACE | CFM_SIZE | CFM_ITALIC;
    SendMessageA(notes, EM_GETCHARFORMAT, SCF_SELECTION, (LPARAM)&format);
    EXPECT_STREQ("Courier New", format.szFaceName);
    // A twip is a twentieth of a point: 20 points * 20 = 400.
    EXPECT_EQ(400, format.yHeight) << "20 points in twips";
    EXPECT_TRUE(format.dwEffects & CFE_ITALIC);
}

// The view shows the ImageList's native list; a list closed while the view
// shows it is taken from the view first.
TEST_F(NativeControlsTest, AClosedImageListLeavesTheView)
{
    // Follows one native list through three steps: shown as both the normal and the small list,
    // taken away as the small one, then closed while it is still the normal one. The view is asked
    // directly with LVM_GETIMAGELIST, so the script object's own idea of the list plays no part.
    HWND view = Handle(ITEMS);
    ASSERT_EQ(1, Number("ShowImages")) << host.Errors();
    // The script variable's integer value is the address of its native object, hence the cast back
    // to a pointer.
    PObjImageList* images = reinterpret_cast<PObjImageList*>((intptr_t)host.Member("imgs").GetInteger());
    ASSERT_NE(images, nullptr);
    // Kept from before the close; the later lines compare its value with what the view answers.
    HIMAGELIST list = images->GetList().GetHandle();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list, (HIMAGELIST)SendMessageA(view, LVM_GETIMAGELIST, LVSIL_NORMAL, 0));
    EXPECT_EQ(list, (HIMAGELIST)SendMessageA(view, LVM_GETIMAGELIST, LVSIL_SMALL, 0));
    Answer("NoImages");
    EXPECT_EQ(nullptr, (HIMAGELIST)SendMessageA(view, LVM_GETIMAGELIST, LVSIL_SMALL, 0)) << "no list removes one";
    // The two lists are set apart from each other: taking away the small one leaves the normal
    // one, which the close below then needs.
    EXPECT_EQ(list, (HIMAGELIST)SendMessageA(view, LVM_GETIMAGELIST, LVSIL_NORMAL, 0));
    Answer("CloseImages");
    EXPECT_EQ(nullptr, (HIMAGELIST)SendMessageA(view, LVM_GETIMAGELIST, LVSIL_NORMAL, 0));
    EXPECT_EQ(0, host.ErrorCount()) << host.Errors();
}

// Label editing started by the script, a new text typed and Enter: the
// handler sees the old and the new text, and its answer decides.
TEST_F(NativeControlsTest, LabelEditingAsksTheScript)
{
    // With refuse 0 the item must take the typed text, with refuse 1 it must keep the one it had.
    // Both rounds edit item 0, so the second starts from the text the first one left.
    const struct {
        int refuse;
        const char* text;
    } cases[] = {{0, "xy"}, {1, "xy"}};
    for (const auto& c : cases) {
        Answer("Refuse", {Int(c.refuse)});
        Answer("ClearLog");
        // Read before the editing starts, because the handler's log entry and the refused case are
        // both compared with it.
        std::string old = Answer("ItemText", {Int(0)});
        ASSERT_EQ(1, Number("EditItem", {Int(0)})) << host.Errors();
        // The view has this edit box only while a label is being edited, so it is asked for after
        // EditItem.
        HWND edit = (HWND)SendMessageA(Handle(ITEMS), LVM_GETEDITCONTROL, 0, 0);
        ASSERT_TRUE(IsWindow(edit));
        SetForegroundWindow(dialog);
        SetFocus(edit);
        // Selects the whole label, so the first key replaces the old text instead of adding to it.
        SendMessageA(edit, EM_SETSEL, 0, -1);
        // The virtual key of a letter is its capital's character code; without Shift it types the
        // small letter, which is why the log shows "xy".
        Key('X');
        Key('Y');
        // Enter ends the editing and commits the text, which brings the handler's end entry.
        Key(VK_RETURN);
        Pump(100);
        std::string want = "begin0;end0," + old + ",xy;";
        EXPECT_EQ(want, Answer("Log")) << "refuse " << c.refuse;
        EXPECT_EQ(c.refuse ? old : std::string("xy"), Answer("ItemText", {Int(0)})) << "refuse " << c.refuse;
    }
}

TEST_F(NativeControlsTest, AClickOnAColumnHeaderNamesTheColumn)
{
    // The header is a child window of its own. HDM_GETITEMRECT answers in the header's client
    // coordinates, so the click point is converted from the header and not from the list view.
    HWND header = (HWND)SendMessageA(Handle(ITEMS), LVM_GETHEADER, 0, 0);
    ASSERT_TRUE(IsWindow(header));
    RECT rect = {};
    ASSERT_TRUE(SendMessageA(header, HDM_GETITEMRECT, 1, (LPARAM)&rect));
    Answer("ClearLog");
    // Aims at the middle of the column, away from the dividers at its edges, where a press would
    // start a change of width. Columns count from 0, so index 1 is the second.
    RealClick(ScreenOf(header, (rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2));
    EXPECT_EQ("column1;", Answer("Log"));
}

// The pages change before the script hears of the new tab.
TEST_F(NativeControlsTest, AClickOnATabShowsItsPageThenTellsTheScript)
{
    // Runs before the FIRST and SECOND handles are asked for, because it puts the buttons on the
    // pages.
    Answer("PageButtons");
    HWND first = Handle(FIRST), second = Handle(SECOND);
    EXPECT_TRUE(IsWindowVisible(first));
    EXPECT_FALSE(IsWindowVisible(second));
    Answer("ClearLog");
    RECT rect = {};
    ASSERT_TRUE(SendMessageA(Handle(PAGES), TCM_GETITEMRECT, 1, (LPARAM)&rect));
    RealClick(ScreenOf(Handle(PAGES), (rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2));
    // The digits after the colon are the two pages' state as the handler found it: 01 has the
    // first hidden and the second shown, as the window checks below confirm. A handler called
    // before the change would have logged 10.
    EXPECT_EQ("select1:01;", Answer("Log"));
    EXPECT_FALSE(IsWindowVisible(first));
    EXPECT_TRUE(IsWindowVisible(second));
    // The way back is tested too, so that hiding and showing work in both directions.
    ASSERT_TRUE(SendMessageA(Handle(PAGES), TCM_GETITEMRECT, 0, (LPARAM)&rect));
    Answer("ClearLog");
    RealClick(ScreenOf(Handle(PAGES), (rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2));
    EXPECT_EQ("select0:10;", Answer("Log"));
}

TEST_F(NativeControlsTest, OneCharacterTypedIntoTheRichEditChangesItOnce)
{
    HWND notes = Handle(NOTES);
    SetForegroundWindow(dialog);
    SetFocus(notes);
    Pump(50);
    // Cleared after the focus has moved, so the log holds what the typing alone caused.
    Answer("ClearLog");
    Key('A');
    Pump(100);
    EXPECT_EQ("change;", Answer("Log"));
    // A length of 1 shows that the control was empty before and took the key a single time.
    EXPECT_EQ(1, GetWindowTextLengthA(notes));
}

// Runs the script's load and save round first, then saves that must fail, and ends with one that
// must succeed, so a failure is shown to leave the control usable.
TEST_F(NativeControlsTest, RichEditFilesResourcesAndFailedSaves)
{
    std::string path = testpaths::TempDir() + "notes.txt";
    EXPECT_EQ("111first line 111first line 0first line 11first line 1from the package 0from the package",
              Answer("RichFiles", {Text(path.c_str())}));
    EXPECT_EQ(0, host.ErrorCount()) << host.Errors();

    // A save that cannot complete answers false; one over a read-only file
    // leaves the file as it was.
    EXPECT_EQ(0, Number("RichSaveTo", {Text("Z:\\dev\\full")}));
    std::string locked = testpaths::TempDir() + "locked-notes.txt";
    WriteFile(locked, "old");
    // The read-only attribute makes Windows refuse to open the file for writing.
    ASSERT_TRUE(SetFileAttributesA(locked.c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(0, Number("RichSaveTo", {Text(locked.c_str())}));
    // Taken off again before the deletion, since DeleteFileA refuses a read-only file.
    SetFileAttributesA(locked.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ("old", FileText(locked));
    DeleteFileA(locked.c_str());
    EXPECT_EQ(1, Number("RichSaveTo", {Text(path.c_str())}));
    // The control still holds the text RichFiles loaded last, so the two failed saves did not
    // change it.
    EXPECT_EQ("from the package", FileText(path));
}

// Cutting nothing leaves the user's clipboard alone; cutting text puts it
// there.
TEST_F(NativeControlsTest, RichEditCutsOnlyWhatIsSelected)
{
    // Called for the text it leaves in the control, "XYdefgh", the last word of its answer in
    // MemberTables. Of this, (2, 0) selects nothing and (0, 2) selects "XY", so the cut leaves
    // "defgh".
    Answer("RichSelection");
    PutClipboard("kept");
    Answer("RichCut", {Int(2), Int(0)});
    EXPECT_EQ("kept", ClipboardText());
    Answer("RichCopy", {Int(2), Int(0)});
    EXPECT_EQ("kept", ClipboardText());
    Answer("RichCut", {Int(0), Int(2)});
    EXPECT_EQ("XY", ClipboardText());
    EXPECT_EQ("defgh", Answer("RichText"));
}

TEST_F(NativeControlsTest, BackgroundDrawModesReadBack)
{
    // Has to be asked first, before DrawModes gives the controls other modes.
    EXPECT_EQ(3, Number("DialogDrawMode")) << "the dialog file's mode";
    // Of the modes tried, 12 is accepted, while 13 and -1 read back as 0. The order matters: 13
    // follows 5, so its 0 shows that a mode out of range resets the old one instead of leaving it
    // in place.
    const struct {
        int mode;
        const char* want;
    } cases[] = {{5, "5,5,5,5"}, {13, "0,0,0,0"}, {12, "12,12,12,12"}, {-1, "0,0,0,0"}, {3, "3,3,3,3"}};
    for (const auto& c : cases)
        EXPECT_EQ(c.want, Answer("DrawModes", {Int(c.mode)})) << "mode " << c.mode;
    EXPECT_EQ(0, host.ErrorCount()) << host.Errors();
}

// The dialog file's picture stands at the middle of the left edge; the
// script's pictures fill the controls; SetBackImage() takes both away.
TEST_F(NativeControlsTest, SetBackImageWithoutAnImageRemovesThePicture)
{
    // The left edge is at x 0, so a point 4 pixels in and half way down lies inside the file's
    // picture. The same x near the top lies outside it, which shows that the picture is placed
    // once and not stretched or tiled over the dialog.
    RECT client;
    GetClientRect(dialog, &client);
    const COLORREF red = RGB(255, 0, 0), blue = RGB(0, 0, 255);
    EXPECT_EQ(red, BackgroundAt(dialog, 4, client.bottom / 2)) << "the file's picture";
    EXPECT_NE(red, BackgroundAt(dialog, 4, 4));
    Answer("DressControls");
    // One mode for the four classes, so that the same point can be checked in each of the three
    // controls below.
    Answer("DrawModes", {Int(9)});
    for (Which which : {LABEL, STATIC, WINDOW})
        EXPECT_EQ(blue, BackgroundAt(Handle(which), 20, 20)) << which;
    Answer("DropPictures");
    EXPECT_NE(red, BackgroundAt(dialog, 4, client.bottom / 2));
    for (Which which : {LABEL, STATIC, WINDOW})
        EXPECT_NE(blue, BackgroundAt(Handle(which), 20, 20)) << which;
    EXPECT_EQ("9,9,9,9", Answer("DrawModes", {Int(9)})) << "the modes stay for the next picture";
}

#if MIVOKA_DIAGNOSTIC
// Calls the functions that use a member wrongly and compares the error code of each call; 0 stands
// for a call that must report nothing, as with RichUndoWithoutWindow.
TEST_F(NativeControlsTest, ChecksReportTheirErrors)
{
    const struct {
        const char* function;
        int code;
    } cases[] = {
        {"ListWithoutWindow", 3013},     {"ListAllSelWithoutArray", 3002}, {"TabAddNothing", 3002},
        {"TabAddWithoutWindow", 3013},   {"TabAreaWithoutRectangle", 3002}, {"RichLoadClosedFile", 3022},
        {"RichSaveClosedFile", 3022},    {"RichMissingResource", 3021},   {"RichWithoutWindow", 3013},
        {"RichUndoWithoutWindow", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.code, ErrorOfCall(c.function)) << c.function;
}
#endif

}  // namespace
