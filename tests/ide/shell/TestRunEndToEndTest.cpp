// F5 in the IDE with the real test-run program on fixture projects: a stop
// at a breakpoint that moves the editor, F10 and F5 going on, the IDE back
// with empty alerts; stops in an include, open or not, and at a breakpoint
// of the visual code; a run-time error's row that opens at its line; Stop,
// closing during a run and the greyed menus; and test-run programs that
// ignore everything (ended after the limit with a message) or end without a
// word (the run ends). The last two are this test program itself, started
// with a filter that runs one of its disabled tests.
#include <gtest/gtest.h>
#include <windows.h>
#include <shlobj.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "DebugStartup.h"
#include "PBug.h"
#include "PDoc.h"
#include "PResourceCtrl.h"
#include "ProcessWindow.h"
#include "PSourceEditors.h"
#include "PWndApp.h"
#include "PVisual.h"
#include "PVisualCode.h"
#include "PVisualDlg.h"
#include "PVisualObj.h"
#include "PVisualRou.h"
#include "PVisualView.h"
#include "PWndDebug.h"
#include "SDisk.h"
#include "SFileMem.h"
#include "SImage.h"
#include "SSplash.h"
#include "SMessageBox.h"
#include "SVersettaCtrl.h"
#include "SdkStartup.h"
#include "SXml.h"
#include "SFilePath.h"
#include "TestPaths.h"
#include "TestFiles.h"
#include "VisualTemplate.h"
#include "WindowChannel.h"
#include "SdkMessages.h"
#include "TestText.h"

namespace {

using testfiles::WriteAll;
using testpaths::IdeProgram;

using testtext::Text;

std::string DebugProgram()
{
    const char* path = std::getenv("MIVOKA_DEBUG_PROGRAM");
    return path ? path : "Debug.exe";
}

std::string OwnProgram()
{
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    return path;
}

// A screen capture, kept in the test folder for a look.
bool Capture(const RECT& rect, const std::string& name, SImage* shot)
{
    if (!shot->LoadScreen(&rect))
        return false;
    SFileMem bytes;
    bytes.New(0);
    return shot->Save(&bytes, IMAGE_BMP, 24) && bytes.SavePath((testpaths::TempDir() + name).c_str());
}

std::vector<std::string> g_boxes;
std::vector<std::string> g_captions;
int FakeBox(HWND, const char* text, const char* caption, UINT)
{
    g_boxes.push_back(text ? text : "");
    g_captions.push_back(caption ? caption : "");
    return IDOK;
}

// A drop of files on a window as the shell posts it.
void PostFileDrop(HWND window, const std::string& path)
{
    HGLOBAL memory = GlobalAlloc(GHND, sizeof(DROPFILES) + path.size() + 2);
    DROPFILES* drop = static_cast<DROPFILES*>(GlobalLock(memory));
    drop->pFiles = sizeof(DROPFILES);
    memcpy(reinterpret_cast<char*>(drop) + sizeof(DROPFILES), path.c_str(), path.size() + 1);
    GlobalUnlock(memory);
    PostMessageA(window, WM_DROPFILES, reinterpret_cast<WPARAM>(memory), 0);
}

// Lines from 1; the breakpoint goes on line 18.
const char kStepProgram[] =
    "object Application\r\n{\r\n}\r\n\r\n"
    "function Integer Application.Twice(Integer x)\r\n{\r\nInteger y\r\ny = x * 2\r\nreturn y\r\n}\r\n\r\n"
    "function Application.Constructor()\r\n{\r\nInteger a\r\nString s\r\na = 3\r\ns = \"He said hi\"\r\n"
    "a = Twice(a)\r\nDebugInfo(\"traced\")\r\nStringArray list\r\nlist = new StringArray\r\nQuitApplication()\r\n}\r\n";

const char kWaitingProgram[] =
    "object Application\r\n{\r\nInteger n\r\nStringArray list\r\n}\r\n\r\n"
    "function Application.Constructor()\r\n{\r\nn = 1\r\nlist = new StringArray\r\nEnableApplicationLoop(true)\r\n}\r\n\r\n"
    "function Application.Loop()\r\n{\r\nn = n + 1\r\n}\r\n";

// The error is on line 8.
const char kRunErrorProgram[] =
    "object Application\r\n{\r\n}\r\n\r\n"
    "function Application.Constructor()\r\n{\r\nStringArray list\r\nlist.Insert(\"x\")\r\n"
    "QuitApplication()\r\n}\r\n";

// The error is on line 1500.
std::string FarRunErrorProgram()
{
    std::string text = "object Application\r\n{\r\n}\r\n\r\nfunction Application.Constructor()\r\n{\r\n"
                       "StringArray list\r\n";
    for (int line = 8; line < 1500; line++)
        text += "\r\n";
    return text + "list.Insert(\"x\")\r\nQuitApplication()\r\n}\r\n";
}

// Steps of a run, called from a timer while the IDE's test-run loop runs.
std::function<void()> g_step;
void CALLBACK OnStepTimer(HWND, UINT, UINT_PTR, DWORD)
{
    if (g_step)
        g_step();
}

class TestRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitSdk(GetModuleHandleA(nullptr), SW_SHOWNORMAL, false, false, false);
        // The quit that an earlier test's main window posted when it was
        // destroyed would end the next test run's loop at once.
        MSG quit;
        while (PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
        SetSdkMessageBoxFunction(FakeBox);
        PDoc::SetSourceEditorMaker(&editors);
        g_boxes.clear();
        g_captions.clear();
        app = new PWndApp();
        ASSERT_TRUE(app->Create());
        app->ShowWindow(SW_SHOW);
        app->SetTestRunProgram(DebugProgram().c_str());
        timer = SetTimer(nullptr, 0, 50, OnStepTimer);
    }
    void TearDown() override
    {
        KillTimer(nullptr, timer);
        g_step = nullptr;
        delete app;
        PDoc::SetSourceEditorMaker(nullptr);
        SetSdkMessageBoxFunction(nullptr);
        UninitSdk();
    }
    // An include text goes to inc\\lib.src beside the project, outside its
    // sources, listed as the project's include.
    std::string Open(const std::string& name, const std::string& source, const std::string& commandLine = "",
                     int type = 0, const std::string& include = "")
    {
        folder = testpaths::TempDir() + name + "\\";
        SDisk disk;
        disk.DeleteFolder(folder.c_str(), true);
        disk.CreateFolder((folder + "res\\source").c_str(), true);
        WriteAll(folder + "res\\source\\main.src", source);
        std::string includes;
        if (!include.empty()) {
            disk.CreateFolder((folder + "inc").c_str(), true);
            WriteAll(folder + "inc\\lib.src", include);
            includes = "<includes><path value=\"" + folder + "inc\\lib.src\"/></includes>";
        }
        std::string project = folder + name + ".mvk";
        WriteAll(project, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<xml><general><version value=\"1.0.0.0\"/>"
                          "</general><application><name value=\"" + name + "\"/>" + includes + "</application><versions>"
                          "<default value=\"Exe\"/><version><name value=\"Exe\"/><type value=\"" + std::to_string(type) + "\"/>"
                          "<verify value=\"31\"/><commandLine value=\"" + commandLine + "\"/></version></versions></xml>\r\n");
        EXPECT_TRUE(app->OpenProject(project.c_str()));
        return folder + "res\\source\\main.src";
    }

    PSourceEditors editors;
    PWndApp* app = nullptr;
    UINT_PTR timer = 0;
    std::string folder;
};

}  // namespace

TEST_F(TestRunTest, F5StopsAtTheBreakpointStepsAndComesBack)
{
    std::string source = Open("f5", kStepProgram);
    SDisk().CreateFolder((folder + "res\\text").c_str(), true);
    WriteAll(folder + "res\\text\\notes.txt", "notes");
    app->GetResourceCtrl()->RefreshKind(RESOURCE_TEXT);
    ASSERT_TRUE(app->OpenDocument(DOC_SOURCE, source.c_str()));
    PDoc* document = app->GetDoc(app->FindDocument(source.c_str()));
    ASSERT_NE(document, nullptr);
    SVersettaCtrl* editor = document->GetTextEditor();
    ASSERT_NE(editor, nullptr);
    // The Debug menu's Toggle Breakpoint on line 18.
    editor->SetSelection(17, 0, 17, 0);
    app->OnCommand(5251);
    ASSERT_TRUE(editor->IsLineMarked(17));

    std::vector<int> stops;
    const std::vector<WPARAM> keys = {VK_F11, VK_F12, VK_F10, VK_F10, VK_F5};
    bool hiddenAtStart = false, greyed = false, atEdge = false, painted = false;
    int caretAtStop = -1, markAtStop = -1, instances = 0;
    std::string statusAtStop;
    HWND debugWindow = nullptr;
    g_step = [&]() {
        PWndDebug* debug = app->GetDebugWindow();
        if (!debug)
            return;
        if (!debug->GetHandle())
            return;
        debugWindow = debug->GetHandle();
        if (debug->GetInstances()->GetItemCount() > instances)
            instances = debug->GetInstances()->GetItemCount();
        if (stops.empty() && debug->GetStopLine() < 0) {
            hiddenAtStart = hiddenAtStart || !IsWindowVisible(app->GetHandle());
            greyed = app->GetMenu(MENU_BAR)->IsDisabled(5000) && !app->GetMenu(MENU_DEBUG)->IsDisabled(5254) &&
                     !app->GetMainToolBar()->IsButtonEnabled(5152);
            RECT area, rect;
            SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
            GetWindowRect(debug->GetHandle(), &rect);
            atEdge = rect.right == area.right && rect.right - rect.left == 250;
            return;
        }
        int line = debug->GetStopLine();
        if (line < 0 || (!stops.empty() && stops.back() == line))
            return;
        stops.push_back(line);
        if (stops.size() == 1) {
            // The editor repaints after the stop: its caret text does not
            // cover the stop's.
            RedrawWindow(editor->GetHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
            statusAtStop = Text(app->GetStatusBar()->GetText(1));
            caretAtStop = editor->GetCaretLine();
            markAtStop = editor->GetHighlightedLine();
            // The window on the screen in the work area's right 250 pixels:
            // its instances list shows its background there, wherever the
            // IDE (shown at a stop) does not cover it.
            RECT area;
            SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
            RECT strip = {area.right - 250, area.top, area.right, area.bottom};
            RECT list, ide = {};
            GetWindowRect(debug->GetInstances()->GetHandle(), &list);
            if (IsWindowVisible(app->GetHandle()))
                GetWindowRect(app->GetHandle(), &ide);
            SImage shot;
            int seen = 0, background = 0;
            if (Capture(strip, "debug-window.bmp", &shot)) {
                for (int y = list.top + 30; y < list.bottom - 5; y += 3) {
                    for (int x = list.left + 5; x < list.right - 5; x += 3) {
                        POINT at = {x, y};
                        Gdiplus::ARGB pixel = 0;
                        if (PtInRect(&ide, at) || !shot.GetPixel(x - strip.left, y - strip.top, &pixel))
                            continue;
                        seen++;
                        background += (pixel & 0xFFFFFF) == 0xFFFFFF;
                    }
                }
            }
            painted = seen > 100 && background * 2 > seen;
        }
        if (stops.size() <= keys.size())
            app->HandleKey(keys[stops.size() - 1], false);
    };
    ASSERT_TRUE(app->RunDebug());
    EXPECT_TRUE(hiddenAtStart);
    EXPECT_TRUE(greyed);
    EXPECT_TRUE(atEdge);
    EXPECT_TRUE(painted) << "the debug window's list on the screen";
    EXPECT_GT(instances, 0) << "instance rows";
    // 18, into Twice at 8, out to 19, over the declaration to 21 and on to
    // 22, then to the end.
    EXPECT_EQ(stops, (std::vector<int>{17, 7, 18, 20, 21}));
    EXPECT_EQ(caretAtStop, 17);
    EXPECT_EQ(markAtStop, 17);
    EXPECT_EQ(statusAtStop, "Stopped in main.src at line 18");
    EXPECT_EQ(Text(app->GetStatusBar()->GetText(1)).find("Stopped in"), std::string::npos)
        << "no stop text after the run";
    EXPECT_EQ(app->GetDebugWindow(), nullptr);
    EXPECT_TRUE(IsWindowVisible(app->GetHandle()));
    EXPECT_EQ(app->GetAlertCount(), 0);
    EXPECT_EQ(editor->GetHighlightedLine(), -1) << "the stop mark goes with the run";
    EXPECT_FALSE(app->GetMenu(MENU_BAR)->IsDisabled(5000));
    EXPECT_TRUE(g_boxes.empty());

    // The start-up file as the run left it.
    DebugStartup startup;
    ASSERT_TRUE(ReadDebugStartup((folder + "debug.xml").c_str(), &startup));
    EXPECT_EQ(startup.window, debugWindow) << "hWnd reads back to the debug window";
    EXPECT_EQ(Text(startup.version), "Exe");
    EXPECT_EQ(startup.keywords.GetCount(), 0);
    ASSERT_EQ(startup.breakpoints.GetCount(), 1);
    EXPECT_EQ(Text(startup.breakpoints.Get(0)), "0*18*" + source);
    std::vector<std::string> resources;
    for (int i = 0; i < startup.resources.GetCount(); i++)
        resources.push_back(Text(startup.resources.Get(i)));
    EXPECT_EQ(resources, (std::vector<std::string>{"text\\notes.txt"})) << "no source\\ entry";
}

TEST_F(TestRunTest, StopAndClosingTheDebugWindowAtABreakpointEndBothSides)
{
    const char* const ways[] = {"Stop", "close"};
    for (const char* way : ways) {
        std::string source = Open(std::string("stopped-") + way, kStepProgram);
        g_boxes.clear();
        ASSERT_TRUE(app->OpenDocument(DOC_SOURCE, source.c_str()));
        app->GetDoc(app->FindDocument(source.c_str()))->GetTextEditor()->MarkLine(17, true, false);
        DWORD stopAt = 0;
        g_step = [&]() {
            PWndDebug* debug = app->GetDebugWindow();
            if (!debug || debug->GetStopLine() != 17 || stopAt)
                return;
            stopAt = GetTickCount();
            if (std::string(way) == "Stop")
                app->OnCommand(5254);
            else
                PostMessageA(debug->GetHandle(), WM_CLOSE, 0, 0);
        };
        ASSERT_TRUE(app->RunDebug()) << way;
        EXPECT_NE(stopAt, 0u) << way;
        EXPECT_LT(GetTickCount() - stopAt, 5000u) << way;
        EXPECT_TRUE(g_boxes.empty()) << way << ": the program ended by itself; "
                                     << (g_boxes.empty() ? "" : g_boxes[0]);
        EXPECT_EQ(app->GetDebugWindow(), nullptr);
        g_step = nullptr;
        app->CloseProject();
    }
}

TEST_F(TestRunTest, ARunTimeErrorShowsItsBalloonAtTheLine)
{
    HMODULE images = LoadLibraryExA(IdeProgram().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(images, nullptr);
    app->SetResourceModule(images);
    std::string source = Open("balloon", FarRunErrorProgram());
    ASSERT_TRUE(app->RunDebug());
    ASSERT_GE(app->GetAlertCount(), 1);
    EXPECT_EQ(Text(app->GetAlertText(0, 1)), "main.src");
    EXPECT_EQ(Text(app->GetAlertText(0, 2)), "1500");

    SSplash* balloon = app->GetErrorBalloon();
    ASSERT_NE(balloon, nullptr);
    ASSERT_TRUE(balloon->IsRunning());
    PDoc* document = app->GetDoc(app->FindDocument(source.c_str()));
    ASSERT_NE(document, nullptr);
    SVersettaCtrl* editor = document->GetTextEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->GetCaretLine(), 1499);
    // The balloon stands just above the line, its text in white with a black
    // shadow over the red picture.
    RECT rect;
    GetWindowRect(balloon->GetWindow()->GetHandle(), &rect);
    POINT line = {0, (1499 - editor->GetFirstVisibleLine()) * editor->GetCharHeight()};
    ClientToScreen(editor->GetHandle(), &line);
    EXPECT_EQ(rect.left, line.x - 100);
    EXPECT_LE(rect.bottom, line.y + editor->GetCharHeight());
    EXPECT_GT(rect.bottom, line.y - 60);
    for (int i = 0; i < 10; i++) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
        Sleep(30);
    }
    ASSERT_TRUE(balloon->IsRunning());
    EXPECT_TRUE(IsWindowVisible(balloon->GetWindow()->GetHandle()));
    SImage shot;
    ASSERT_TRUE(Capture(rect, "error-balloon.bmp", &shot));
    int white = 0, black = 0, red = 0;
    for (int y = 16; y < 16 + 85 && y < shot.GetHeight(); y++) {
        for (int x = 83; x < 83 + 323 && x < shot.GetWidth(); x++) {
            Gdiplus::ARGB pixel = 0;
            shot.GetPixel(x, y, &pixel);
            int r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
            white += r > 230 && g > 230 && b > 230;
            black += r < 30 && g < 30 && b < 30;
            red += r > 120 && g < 80 && b < 80;
        }
    }
    EXPECT_GT(white, 100) << "the text";
    EXPECT_GT(black, 50) << "its shadow";
    EXPECT_GT(red, 10000) << "the picture";

    // The first click closes it.
    PostMessageA(balloon->GetWindow()->GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageA(&msg);
    EXPECT_FALSE(balloon->IsRunning());

    // Shown again, it goes when the focus goes elsewhere.
    PBug again(PBug::KIND_RUN, 3001);
    again.File.Set(source.c_str());
    again.Line = 1500;
    ASSERT_TRUE(app->ShowRunError(again));
    ASSERT_TRUE(balloon->IsRunning());
    app->GetAlertsList()->SetFocus();
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageA(&msg);
    EXPECT_FALSE(balloon->IsRunning());

    // Enter on the row opens the line again from elsewhere.
    editor->SetSelection(0, 0, 0, 0);
    SExListCtrl* list = app->GetAlertsList();
    list->SetSelection(0);
    SendMessageA(list->GetHandle(), WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_EQ(editor->GetCaretLine(), 1499);
    app->SetResourceModule(nullptr);
    FreeLibrary(images);
}

TEST_F(TestRunTest, AModuleVersionRunsAndReportsTheMissingApplication)
{
    Open("module", "object PokApplication\r\n{\r\n}\r\n\r\nfunction PokApplication.Constructor()\r\n{\r\n}\r\n", "",
         1);
    ASSERT_TRUE(app->RunDebug());
    ASSERT_EQ(app->GetAlertCount(), 1);
    EXPECT_EQ(Text(app->GetAlertText(0, 0)).substr(0, 6), "2003: ");
    EXPECT_TRUE(g_boxes.empty());
}

// Lines from 1: the breakpoint goes on line 4 of the include, in Thrice.
const char kIncludeProgram[] =
    "function Integer Application.Thrice(Integer x)\r\n{\r\nInteger y\r\ny = x * 3\r\nreturn y\r\n}\r\n";
const char kIncludeMain[] =
    "object Application\r\n{\r\n}\r\n\r\n"
    "function Application.Constructor()\r\n{\r\nInteger a\r\na = 2\r\na = Thrice(a)\r\na = a + 1\r\n"
    "DebugInfo(\"done\")\r\nQuitApplication()\r\n}\r\n";

TEST_F(TestRunTest, AStopInAnIncludeShowsItsPlaceAndTheStepsGoOn)
{
    // A breakpoint the user set in the open include, and a step into the
    // include from the project's source while the include is not open: the
    // status bar names the file and line either way, and an open include's
    // editor moves as a source's does. Lines from 0.
    struct Stop {
        std::string file;
        int line;
    };
    struct Case {
        const char* name;
        bool breakInInclude;
        int breakLine;
        std::vector<WPARAM> keys;
        std::vector<Stop> stops;
    } cases[] = {
        // Thrice's line 4, over to 5, out to the caller's next line 11, into
        // 12, on to the end.
        {"include-open", true, 3, {VK_F10, VK_F12, VK_F11, VK_F5},
         {{"lib.src", 3}, {"lib.src", 4}, {"main.src", 9}, {"main.src", 10}}},
        // The call at 9, into Thrice at 4, over to 5, out to 10, on.
        {"include-shut", false, 8, {VK_F11, VK_F10, VK_F12, VK_F5},
         {{"main.src", 8}, {"lib.src", 3}, {"lib.src", 4}, {"main.src", 9}}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        g_boxes.clear();
        std::string source = Open(test.name, kIncludeMain, "", 0, kIncludeProgram);
        std::string include = folder + "inc\\lib.src";
        std::string marked = test.breakInInclude ? include : source;
        ASSERT_TRUE(app->OpenDocument(DOC_SOURCE, marked.c_str()));
        PDoc* document = app->GetDoc(app->FindDocument(marked.c_str()));
        ASSERT_NE(document, nullptr);
        ASSERT_NE(document->GetTextEditor(), nullptr);
        document->GetTextEditor()->SetSelection(test.breakLine, 0, test.breakLine, 0);
        app->OnCommand(5251);
        ASSERT_TRUE(document->GetTextEditor()->IsLineMarked(test.breakLine));

        struct Seen {
            Stop stop;
            std::string status;
            int caret;
            int mark;
        };
        std::vector<Seen> seen;
        g_step = [&]() {
            PWndDebug* debug = app->GetDebugWindow();
            if (!debug || !debug->GetHandle() || debug->GetStopLine() < 0)
                return;
            Stop stop = {Text(debug->GetStopFile()), debug->GetStopLine()};
            if (!seen.empty() && seen.back().stop.file == stop.file && seen.back().stop.line == stop.line)
                return;
            PDoc* shown = app->GetDoc(app->FindDocument((stop.file == "lib.src" ? include : source).c_str()));
            SVersettaCtrl* at = shown ? shown->GetTextEditor() : nullptr;
            seen.push_back({stop, Text(app->GetStatusBar()->GetText(1)), at ? at->GetCaretLine() : -1,
                            at ? at->GetHighlightedLine() : -1});
            if (seen.size() <= test.keys.size())
                app->HandleKey(test.keys[seen.size() - 1], false);
        };
        ASSERT_TRUE(app->RunDebug());
        g_step = nullptr;
        ASSERT_EQ(seen.size(), test.stops.size());
        for (size_t i = 0; i < seen.size(); i++) {
            const Stop& want = test.stops[i];
            SCOPED_TRACE(i);
            EXPECT_EQ(seen[i].stop.file, want.file);
            EXPECT_EQ(seen[i].stop.line, want.line);
            // The include that is not open shows nowhere but the status bar
            // (and is not opened for it); elsewhere the editor moves and the
            // status bar shows its caret.
            int moved = want.file == "lib.src" && !test.breakInInclude ? -1 : want.line;
            EXPECT_EQ(seen[i].caret, moved);
            EXPECT_EQ(seen[i].mark, moved);
            if (moved < 0) {
                EXPECT_EQ(seen[i].status, "Stopped in " + want.file + " at line " + std::to_string(want.line + 1));
            }
        }
        if (!test.breakInInclude) {
            EXPECT_LT(app->FindDocument(include.c_str()), 0);
        }
        EXPECT_EQ(app->GetDebugWindow(), nullptr);
        EXPECT_EQ(app->GetAlertCount(), 0);
        EXPECT_TRUE(g_boxes.empty()) << (g_boxes.empty() ? "" : g_boxes[0]);
        app->CloseProject();
    }
}

TEST_F(TestRunTest, ABreakpointInTheVisualCodeStopsThereAndGoesOn)
{
    // The Visual template: its dialog's close button closes it, and the
    // program ends with it. The breakpoint is on the click handler's line.
    ASSERT_NO_FATAL_FAILURE(visualtemplate::Copy("visual-run", &folder));
    ASSERT_NO_FATAL_FAILURE(visualtemplate::Open(app, folder));
    PVisual* visual = app->GetVisualDoc()->GetVisual();
    PVisualRou* handler = visualtemplate::CodeHandler(visual);
    ASSERT_NE(handler, nullptr);
    handler->GetCodeAt(0)->SetBreakpoint(true);

    bool clicked = false, stopped = false;
    std::string status;
    PVisualRou* shown = nullptr;
    PVisualCode* marked = nullptr;
    PVisualCode* markedAfterF5 = nullptr;
    g_step = [&]() {
        PWndDebug* debug = app->GetDebugWindow();
        if (!debug || !debug->GetHandle() || !debug->GetProgramWindow())
            return;
        if (!clicked) {
            // The first button of a shown top-level window of the program.
            DWORD process = 0;
            GetWindowThreadProcessId(debug->GetProgramWindow(), &process);
            HWND window = processwindow::Find({process, nullptr, 0, 0, nullptr, "Button", nullptr});
            HWND button = window ? FindWindowExA(window, nullptr, "Button", nullptr) : nullptr;
            if (!button)
                return;
            // Posted: the program stops inside the click and answers no
            // sent message until it goes on.
            RECT rect;
            GetWindowRect(button, &rect);
            SetCursorPos((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
            PostMessageA(button, BM_CLICK, 0, 0);
            clicked = true;
            return;
        }
        if (stopped || debug->GetStopLine() < 0)
            return;
        stopped = true;
        status = Text(app->GetStatusBar()->GetText(1));
        shown = visual->GetCurrentRoutine();
        marked = visual->GetView()->GetStopLine();
        app->HandleKey(VK_F5, false);
        markedAfterF5 = visual->GetView()->GetStopLine();
    };
    DWORD start = GetTickCount();
    ASSERT_TRUE(app->RunDebug());
    g_step = nullptr;
    EXPECT_LT(GetTickCount() - start, 30000u);
    EXPECT_TRUE(clicked);
    ASSERT_TRUE(stopped) << "no stop in the visual code";
    EXPECT_EQ(shown, handler);
    EXPECT_EQ(marked, handler->GetCodeAt(0)) << "the stop marks its line";
    EXPECT_EQ(markedAfterF5, nullptr) << "going on takes the mark";
    EXPECT_EQ(visual->GetView()->GetStopLine(), nullptr);
    EXPECT_EQ(status, "Stopped in Main.m_close." + Text(handler->GetName()) + "() at instruction 1");
    EXPECT_EQ(app->GetDebugWindow(), nullptr);
    EXPECT_EQ(app->GetAlertCount(), 0) << Text(app->GetAlertText(0, 0));
    EXPECT_TRUE(g_boxes.empty()) << (g_boxes.empty() ? "" : g_boxes[0]);
}

TEST_F(TestRunTest, AVisualStopMarksItsLineUntilTheRunGoesOnOrEnds)
{
    // A scripted program stops at the third line of the close button's
    // handler, then waits for a command, ends, or dies.
    ASSERT_NO_FATAL_FAILURE(visualtemplate::Copy("visual-stop", &folder));
    std::string text = testfiles::ReadAll(folder + "Default.mvk");
    // The template's version has an empty command line; the fake's filter
    // takes its place.
    const std::string empty = "<commandLine value=\"\"/>";
    size_t line = text.find(empty);
    ASSERT_NE(line, std::string::npos);
    text.replace(line, empty.size(), "<commandLine value=\"--gtest_also_run_disabled_tests "
                                     "--gtest_filter=FakeTestRun.DISABLED_StopsInTheVisualCode\"/>");
    WriteAll(folder + "Default.mvk", text);
    ASSERT_NO_FATAL_FAILURE(visualtemplate::Open(app, folder));
    app->SetTestRunProgram(OwnProgram().c_str());
    PVisual* visual = app->GetVisualDoc()->GetVisual();
    PVisualRou* handler = visualtemplate::CodeHandler(visual);
    ASSERT_NE(handler, nullptr);
    for (int i = 0; i < 3; i++) {
        PVisualCode* copy = new PVisualCode();
        copy->CopyFrom(handler->GetCodeAt(0));
        handler->GetCode().Add(copy);
    }
    PVisualCode* third = handler->GetLine(2, false);
    ASSERT_NE(third, nullptr);
    std::string stop = "Main|m_close|" + Text(handler->GetName()) + "|2|1|YQAxAA==";
    SetEnvironmentVariableA("MIVOKA_FAKE_STOP", stop.c_str());

    struct Case {
        const char* mode;   // what the program does after its stop
        int key;            // sent at the stop (0: none)
    } cases[] = {
        {"command", VK_F10},
        {"command", VK_F5},
        {"end", 0},
        {"die", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + std::to_string(c.key));
        SetEnvironmentVariableA("MIVOKA_FAKE_STOP_MODE", c.mode);
        visual->GoToRoutine("Main", "", "Constructor");
        PVisualCode* marked = nullptr;
        PVisualCode* current = nullptr;
        bool visible = false;
        PVisualCode* afterKey = third;
        g_step = [&]() {
            if (marked || !visual->GetView()->GetStopLine())
                return;
            marked = visual->GetView()->GetStopLine();
            current = visual->GetCurrentLine();
            visible = visual->GetView()->IsLineVisible(third);
            if (c.key) {
                app->HandleKey(c.key, false);
                afterKey = visual->GetView()->GetStopLine();
            }
        };
        DWORD start = GetTickCount();
        ASSERT_TRUE(app->RunDebug());
        g_step = nullptr;
        EXPECT_LT(GetTickCount() - start, 15000u);
        EXPECT_EQ(marked, third) << "the stop marks its line";
        EXPECT_EQ(current, third);
        EXPECT_TRUE(visible);
        if (c.key) {
            EXPECT_EQ(afterKey, nullptr) << "going on takes the mark at once";
        }
        EXPECT_EQ(visual->GetView()->GetStopLine(), nullptr) << "the end of the run takes the mark";
        EXPECT_TRUE(g_boxes.empty()) << (g_boxes.empty() ? "" : g_boxes[0]);
    }
    SetEnvironmentVariableA("MIVOKA_FAKE_STOP", nullptr);
    SetEnvironmentVariableA("MIVOKA_FAKE_STOP_MODE", nullptr);
}

TEST_F(TestRunTest, AStopOutsideTheProjectsSourcesGoesToTheStatusBar)
{
    Open("include", kStepProgram);
    app->ShowStop("C:\\elsewhere\\inc.src", 4);
    EXPECT_EQ(Text(app->GetStatusBar()->GetText(1)), "Stopped in C:\\elsewhere\\inc.src at line 5");
    EXPECT_EQ(app->GetDocumentCount(), 0);
}

TEST_F(TestRunTest, ARunTimeErrorGivesARowThatOpensAtItsLine)
{
    Open("runerror", kRunErrorProgram);
    ASSERT_TRUE(app->RunDebug());
    ASSERT_GE(app->GetAlertCount(), 1);
    EXPECT_EQ(Text(app->GetAlertText(0, 1)), "main.src");
    EXPECT_EQ(Text(app->GetAlertText(0, 2)), "8");
    // Enter on the selected row opens it, as the list's key event brings it.
    SExListCtrl* list = app->GetAlertsList();
    list->SetSelection(0);
    SendMessageA(list->GetHandle(), WM_KEYDOWN, VK_RETURN, 0);
    PDoc* document = app->GetDoc(app->FindDocument((folder + "res\\source\\main.src").c_str()));
    ASSERT_NE(document, nullptr);
    ASSERT_NE(document->GetTextEditor(), nullptr);
    EXPECT_EQ(document->GetTextEditor()->GetCaretLine(), 7);
}

TEST_F(TestRunTest, StopEndsTheRunAndClosingWarnsMeanwhile)
{
    // Another project, dropped on the IDE during the run.
    Open("stop-other", kWaitingProgram);
    std::string otherProject = folder + "stop-other.mvk";
    Open("stop", kWaitingProgram);
    std::string project = Text(app->GetProject()->GetPath());
    bool dropped = false, stopped = false, stillOpen = false, keptProject = false, keptRun = false;
    DWORD stopAt = 0;
    g_step = [&]() {
        PWndDebug* debug = app->GetDebugWindow();
        if (!debug || !debug->GetProgramWindow() || stopped)
            return;
        if (!dropped) {
            PostFileDrop(app->GetHandle(), otherProject);
            dropped = true;
            return;
        }
        keptProject = Text(app->GetProject()->GetPath()) == project;
        keptRun = app->GetDebugWindow() == debug;
        app->Close();
        stillOpen = app->GetHandle() != nullptr;
        stopped = true;
        stopAt = GetTickCount();
        app->OnCommand(5254);
    };
    ASSERT_TRUE(app->RunDebug());
    EXPECT_TRUE(stopped);
    EXPECT_TRUE(keptProject) << "the drop did not close the project";
    EXPECT_TRUE(keptRun);
    EXPECT_TRUE(stillOpen);
    EXPECT_LT(GetTickCount() - stopAt, 5000u);
    ASSERT_EQ(g_boxes.size(), 1u) << "the warning alone, no save question";
    EXPECT_EQ(g_boxes[0], "You cannot close it while debugging.");
    EXPECT_EQ(g_captions[0], "Warning");
    EXPECT_EQ(app->GetDebugWindow(), nullptr);
    EXPECT_EQ(Text(app->GetProject()->GetPath()), project);
}

TEST_F(TestRunTest, AProgramThatIgnoresEverythingIsEndedAfterTheLimit)
{
    Open("ignore", kWaitingProgram,
         "--gtest_also_run_disabled_tests --gtest_filter=FakeTestRun.DISABLED_IgnoresEverything");
    app->SetTestRunProgram(OwnProgram().c_str());
    DWORD start = GetTickCount();
    DWORD stopAt = 0;
    g_step = [&]() {
        if (app->GetDebugWindow() && !stopAt && GetTickCount() - start > 1000) {
            stopAt = GetTickCount();
            app->StopTestRun();
        }
    };
    ASSERT_TRUE(app->RunDebug());
    DWORD waited = GetTickCount() - stopAt;
    EXPECT_GE(waited, 4500u);
    EXPECT_LT(waited, 9000u);
    EXPECT_EQ(g_boxes, (std::vector<std::string>{"The test-run program did not end and was stopped."}));
}

TEST_F(TestRunTest, AProgramThatEndsWithoutAWordEndsTheRun)
{
    Open("crash", kWaitingProgram, "--gtest_also_run_disabled_tests --gtest_filter=FakeTestRun.DISABLED_EndsAtOnce");
    app->SetTestRunProgram(OwnProgram().c_str());
    DWORD start = GetTickCount();
    ASSERT_TRUE(app->RunDebug());
    EXPECT_LT(GetTickCount() - start, 10000u);
    EXPECT_TRUE(g_boxes.empty());
    EXPECT_TRUE(IsWindowVisible(app->GetHandle()));
}

TEST_F(TestRunTest, AMissingProgramIsReportedWithTheSystemsReason)
{
    Open("missing", kWaitingProgram);
    app->SetTestRunProgram((folder + "NoSuchDebug.exe").c_str());
    ASSERT_TRUE(app->RunDebug());
    ASSERT_EQ(g_boxes.size(), 1u);
    EXPECT_NE(g_boxes[0].find("could not be started: "), std::string::npos) << g_boxes[0];
    EXPECT_TRUE(IsWindowVisible(app->GetHandle()));
    EXPECT_EQ(app->GetDebugWindow(), nullptr);
}

// The fake test-run programs: never run but by the tests above.
TEST(FakeTestRun, DISABLED_IgnoresEverything)
{
    Sleep(60000);
}

TEST(FakeTestRun, DISABLED_EndsAtOnce)
{
    ExitProcess(5);
}

// Tells whether the IDE sent a command to go on.
class CommandWatch : public SWnd {
public:
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        if (msg == SWM_CHANNEL_VALUE && wParam == 53)
            commands++;
        return SWnd::OnMessage(msg, wParam, lParam);
    }
    int commands = 0;
};

// Announces itself, stops in the visual code where MIVOKA_FAKE_STOP says,
// then waits for a command ("command"), or not ("end"), and ends with its
// code for the end, or dies without it ("die").
TEST(FakeTestRun, DISABLED_StopsInTheVisualCode)
{
    InitSdk(GetModuleHandleA(nullptr), SW_SHOWNORMAL, false, false, false);
    DebugStartup startup;
    if (!ReadDebugStartup(kDebugStartupName, &startup))
        ExitProcess(3);
    CommandWatch link;
    if (!link.CreateMessageWindow())
        ExitProcess(4);
    SendChannelValue(startup.window, 1, static_cast<int32_t>(reinterpret_cast<intptr_t>(link.GetHandle())));
    const char* stop = std::getenv("MIVOKA_FAKE_STOP");
    const char* mode = std::getenv("MIVOKA_FAKE_STOP_MODE");
    std::string how = mode ? mode : "";
    SendChannelText(stop ? stop : "", startup.window, 11, 0);
    DWORD start = GetTickCount();
    while (how == "command" && link.commands == 0 && GetTickCount() - start < 10000) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
        Sleep(10);
    }
    if (how != "command")
        Sleep(500);
    if (how == "die")
        ExitProcess(5);
    SendChannelValue(startup.window, 2, 0);
    ExitProcess(0);
}
