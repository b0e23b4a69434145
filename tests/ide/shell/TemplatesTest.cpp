// The project templates the build puts beside the IDE, as a new user meets
// them: New Project driven by real clicks and keys lists Expert's Default
// first, then Direct3D Game; each template gives "<name>\<name>.mvk" under
// the typed name, opens, is built by "Mivoka /build" and runs: Default's
// button shows its message and closing its dialog ends it; Direct3D Game
// draws a scene whose sprite the Right arrow moves, and its caption's close
// button ends it. The Visual Default still runs. Screen copies of the
// programs stay in the test's scratch folder as PNG files.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "DialogDriver.h"
#include "MainWindowFixture.h"
#include "PDlgNewProject.h"
#include "PDoc.h"
#include "PProject.h"
#include "PShellDialogs.h"
#include "PSourceEditors.h"
#include "PWndApp.h"
#include "ProcessWindow.h"
#include "RealInput.h"
#include "SDisk.h"
#include "SFileMem.h"
#include "SImage.h"
#include "SStringArray.h"
#include "SdkStartup.h"
#include "TestFiles.h"
#include "TestPaths.h"

using namespace dialogtest;

namespace {

POINT Middle(const RECT& rect)
{
    return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

// A real click in the middle of an item of the dialog's own controls.
void ClickClientRect(HWND window, RECT rect)
{
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&rect), 2);
    realinput::RealClick(Middle(rect));
}

std::vector<realinput::Key> Typed(const std::string& text)
{
    std::vector<realinput::Key> keys;
    for (char c : text)
        keys.push_back({0, false, false, wchar_t(c)});
    return keys;
}

// What the screen shows of a rectangle, kept as a PNG file for a look.
bool Capture(const RECT& rect, const std::string& name, SImage* shot)
{
    if (!shot->LoadScreen(&rect))
        return false;
    SFileMem bytes;
    bytes.New(0);
    return shot->Save(&bytes, IMAGE_PNG, 24) && bytes.SavePath((testpaths::TempDir() + name).c_str());
}

RECT ClientOnScreen(HWND window)
{
    RECT rect;
    GetClientRect(window, &rect);
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

HANDLE StartProgram(const std::string& exe)
{
    STARTUPINFOA startup = {};
    startup.cb = sizeof(startup);
    std::string command = "\"" + exe + "\"";
    std::vector<char> line(command.begin(), command.end());
    line.push_back('\0');
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return nullptr;
    CloseHandle(process.hThread);
    return process.hProcess;
}

HWND WaitForWindow(HANDLE process, const char* title, int limitMs = 20000)
{
    for (int waited = 0; waited < limitMs; waited += 50) {
        HWND window = processwindow::FindShown(GetProcessId(process), title);
        if (window)
            return window;
        // The IDE's windows of this process answer what a starting program
        // sends to every top-level window.
        realinput::Pump(50);
    }
    return nullptr;
}

HWND WaitForChild(HWND parent, const char* className, const char* text)
{
    for (int waited = 0; parent && waited < 5000; waited += 50) {
        HWND child = FindWindowExA(parent, nullptr, className, text);
        if (child)
            return child;
        Sleep(50);
    }
    return nullptr;
}

// Where on the screen the caption's close button of a window is, found by
// asking the window what lies under points of its caption.
bool FindCloseButton(HWND window, POINT* at)
{
    RECT rect;
    GetWindowRect(window, &rect);
    for (int y = rect.top + 2; y < rect.top + 40; y += 2) {
        for (int x = rect.right - 2; x > rect.right - 80; x -= 2) {
            if (SendMessageA(window, WM_NCHITTEST, 0, MAKELPARAM(x, y)) == HTCLOSE) {
                *at = {x - 3, y + 3};
                return SendMessageA(window, WM_NCHITTEST, 0, MAKELPARAM(at->x, at->y)) == HTCLOSE;
            }
        }
    }
    return false;
}

// Clicks the caption's close button and answers whether the process ended
// within the time, with its exit code.
bool CloseByCaption(HANDLE process, HWND window, DWORD limitMs, DWORD* code)
{
    POINT close;
    if (!FindCloseButton(window, &close))
        return false;
    realinput::RealClick(close);
    DWORD start = GetTickCount();
    bool ended = WaitForSingleObject(process, limitMs) == WAIT_OBJECT_0;
    if (ended)
        GetExitCodeProcess(process, code);
    return ended && GetTickCount() - start <= limitMs;
}

DWORD RunIdeBuild(const std::string& project)
{
    std::string command = "\"" + testpaths::IdeProgram() + "\" /build \"" + project + "\" /silent";
    std::vector<char> line(command.begin(), command.end());
    line.push_back('\0');
    STARTUPINFOA startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return 1001;
    DWORD code = 1002;
    if (WaitForSingleObject(process.hProcess, 60000) == WAIT_OBJECT_0)
        GetExitCodeProcess(process.hProcess, &code);
    else
        TerminateProcess(process.hProcess, 1002);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return code;
}

// The program a build wrote below the project's folder.
std::string BuiltProgram(const std::string& folder)
{
    SStringArray found;
    SDisk().Find(&found, (folder + "*.exe").c_str(), SDisk::SUBDIRS | SDisk::FILES);
    return found.GetCount() == 1 ? Text(found.Get(0)) : "";
}

// The centre of the sprite's yellow pixels in a picture, x; -1 without any.
double YellowCentre(const SImage& shot, int* count)
{
    double sum = 0;
    *count = 0;
    for (int y = 0; y < shot.GetHeight(); y++) {
        for (int x = 0; x < shot.GetWidth(); x++) {
            Gdiplus::ARGB color = 0;
            shot.GetPixel(x, y, &color);
            int r = color >> 16 & 0xFF, g = color >> 8 & 0xFF, b = color & 0xFF;
            if (r > 200 && g > 170 && b < 120) {
                sum += x;
                ++*count;
            }
        }
    }
    return *count ? sum / *count : -1;
}

int NonBlackPixels(const SImage& shot)
{
    int count = 0;
    for (int y = 0; y < shot.GetHeight(); y++) {
        for (int x = 0; x < shot.GetWidth(); x++) {
            Gdiplus::ARGB color = 0;
            shot.GetPixel(x, y, &color);
            count += (color & 0xFFFFFF) > 0x101010 ? 1 : 0;
        }
    }
    return count;
}

class TemplatesTest : public mainwindow::MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        InstallDialogBuilder();
        RecordBoxes();
        PWndApp::SetDialogMaker(&dialogs);
        PDoc::SetSourceEditorMaker(&editors);
        ASSERT_NE(IdeModule(), nullptr);
        ASSERT_NO_FATAL_FAILURE(OpenWindow(IdeModule()));
        const char* built = std::getenv("MIVOKA_TEMPLATES");
        ASSERT_NE(built, nullptr);
        // The templates stand beside the program that runs the IDE: here the
        // test program, so the built ones are copied there.
        expert = Text(app->GetTemplatesFolder(false));
        disk.DeleteFolder(expert.c_str(), true);
        ASSERT_TRUE(disk.CopyFolder((std::string(built) + "\\Expert").c_str(), expert.c_str()));
        visual = Text(app->GetTemplatesFolder(true));
        addedVisual = !disk.IsFolder((visual + "Default").c_str());
        if (addedVisual) {
            ASSERT_TRUE(disk.CopyFolder((std::string(built) + "\\Visual\\Default").c_str(), (visual + "Default").c_str()));
        }
    }
    void TearDown() override
    {
        CloseWindow();
        disk.DeleteFolder(expert.c_str(), true);
        if (addedVisual)
            disk.DeleteFolder((visual + "Default").c_str(), true);
        PDoc::SetSourceEditorMaker(nullptr);
        PWndApp::SetDialogMaker(nullptr);
        MainWindowFixture::TearDown();
    }

    // New Project by real input: the family's button, the template's icon,
    // the typed name and Create. Answers the listed templates.
    std::vector<std::string> CreateByHand(bool visual, const std::string& templateName, const std::string& name)
    {
        std::vector<std::string> listed;
        RunScripted(nullptr, [this] {
            app->OnCommand(5001);
            return 0;
        }, {
            [&] {
                PDlgNewProject* dialog = static_cast<PDlgNewProject*>(ThreadModalWindow());
                SToolBarCtrl& bar = dialog->GetFamilyBar();
                RECT button = {};
                bar.SendMessage(TB_GETITEMRECT, visual ? 0 : 1, reinterpret_cast<LPARAM>(&button));
                ClickClientRect(bar.GetHandle(), button);
            },
            [&] {
                PDlgNewProject* dialog = static_cast<PDlgNewProject*>(ThreadModalWindow());
                SExListCtrl& list = dialog->GetTemplateList();
                for (int i = 0; i < list.GetItemCount(); i++)
                    listed.push_back(Text(list.GetItemText(i, 0)));
                for (int i = 0; i < list.GetItemCount(); i++) {
                    if (Text(list.GetItemText(i, 0)) != templateName)
                        continue;
                    RECT item = {};
                    item.left = LVIR_ICON;
                    list.SendMessage(LVM_GETITEMRECT, i, reinterpret_cast<LPARAM>(&item));
                    ClickClientRect(list.GetHandle(), item);
                }
                RECT box;
                GetClientRect(dialog->GetNameBox().GetHandle(), &box);
                ClickClientRect(dialog->GetNameBox().GetHandle(), box);
                dialog->GetNameBox().SetSel(0, -1);
                realinput::TypeKeys(Typed(name));
                RECT create;
                GetClientRect(dialog->GetCreateButton().GetHandle(), &create);
                ClickClientRect(dialog->GetCreateButton().GetHandle(), create);
            },
        });
        return listed;
    }

    std::string ProjectFolder(const std::string& name) { return Text(app->GetProjectsFolder()) + name + "\\"; }

    // A project made by hand from a template, checked, closed and built as
    // the command line builds it; answers the built program's path.
    std::string MakeAndBuild(bool visual, const std::string& templateName, const std::string& name,
                             std::vector<std::string>* listed = nullptr)
    {
        std::string folder = ProjectFolder(name);
        disk.DeleteFolder(folder.c_str(), true);
        std::vector<std::string> shown = CreateByHand(visual, templateName, name);
        if (listed)
            *listed = shown;
        std::string project = folder + name + ".mvk";
        EXPECT_EQ(Text(app->GetProject()->GetPath()), project) << (g_boxes.empty() ? "" : g_boxes[0]);
        EXPECT_EQ(Text(app->GetProject()->name), name) << "the application is named as the project";
        EXPECT_EQ(Text(app->GetProject()->author), "");
        EXPECT_EQ(Text(app->GetProject()->copyright), "");
        if (!app->CloseProject())
            return "";
        EXPECT_EQ(RunIdeBuild(project), 0u) << project;
        return BuiltProgram(folder);
    }

    PShellDialogs dialogs;
    PSourceEditors editors;
    SDisk disk;
    std::string expert, visual;
    bool addedVisual = false;
};

}  // namespace

TEST_F(TemplatesTest, ExpertDefaultShowsItsMessageAndEndsWithItsDialog)
{
    const std::string name = "Hello Tool";
    std::vector<std::string> listed;
    std::string exe = MakeAndBuild(false, "Default", name, &listed);
    EXPECT_EQ(listed, (std::vector<std::string>{"Default", "Direct3D Game"}));
    ASSERT_FALSE(exe.empty()) << "one program built";
    HANDLE process = StartProgram(exe);
    ASSERT_NE(process, nullptr) << exe;
    HWND dialog = WaitForWindow(process, "Main");
    ASSERT_NE(dialog, nullptr);
    HWND hello = WaitForChild(dialog, nullptr, "Say Hello");
    ASSERT_NE(hello, nullptr);
    WaitForInputIdle(process, 10000);
    SImage shot;
    RECT rect;
    GetWindowRect(dialog, &rect);
    EXPECT_TRUE(Capture(rect, "template-default.png", &shot));

    // The click shows the message in a box of the program's own.
    HWND box = nullptr;
    for (int click = 0; click < 3 && !box; click++) {
        GetWindowRect(hello, &rect);
        realinput::RealClick(Middle(rect));
        box = WaitForWindow(process, "Hello", 3000);
    }
    ASSERT_NE(box, nullptr) << "no message box after the click";
    std::string message;
    for (HWND child = FindWindowExA(box, nullptr, "Static", nullptr); child;
         child = FindWindowExA(box, child, "Static", nullptr)) {
        char text[256] = "";
        GetWindowTextA(child, text, sizeof text);
        if (*text)
            message = text;
    }
    EXPECT_EQ(message, "Hello from your new program.");
    GetWindowRect(box, &rect);
    Capture(rect, "template-default-message.png", &shot);
    HWND ok = FindWindowExA(box, nullptr, "Button", nullptr);
    ASSERT_NE(ok, nullptr);
    GetWindowRect(ok, &rect);
    realinput::RealClick(Middle(rect));
    for (int waited = 0; IsWindow(box) && waited < 3000; waited += 50)
        Sleep(50);

    DWORD code = 1000;
    EXPECT_TRUE(CloseByCaption(process, dialog, 2000, &code)) << "closing the dialog ends the program in 2 s";
    EXPECT_EQ(code, 0u);
    TerminateProcess(process, 99);
    CloseHandle(process);
    disk.DeleteFolder(ProjectFolder(name).c_str(), true);
}

TEST_F(TemplatesTest, Direct3DGameMovesItsSpriteAndEndsByItsCloseButton)
{
    const std::string name = "Space Run";
    std::string exe = MakeAndBuild(false, "Direct3D Game", name);
    ASSERT_FALSE(exe.empty()) << "one program built";
    HANDLE process = StartProgram(exe);
    ASSERT_NE(process, nullptr) << exe;
    // Direct3D's first start in a fresh prefix beside thirty other test
    // programs may take a while.
    HWND window = WaitForWindow(process, "Direct3D Game", 60000);
    ASSERT_NE(window, nullptr) << processwindow::Describe(process);
    WaitForInputIdle(process, 10000);
    realinput::Pump(1000);
    // Seen once on a loaded two-core machine: the window first found was
    // gone a second later. The game's window is looked for again then, and
    // a program that ended says how.
    if (!IsWindow(window))
        window = WaitForWindow(process, "Direct3D Game", 10000);
    ASSERT_TRUE(window && IsWindow(window)) << "the game's window; " << processwindow::Describe(process);
    RECT client = ClientOnScreen(window);
    EXPECT_EQ(client.right - client.left, 640);
    EXPECT_EQ(client.bottom - client.top, 480);

    // A loaded machine may show the window, still its empty grey, well
    // before its first frame: the shot waits for the sprite.
    SImage before, after;
    int seenBefore = 0, seenAfter = 0;
    double x0 = 0;
    for (int tries = 0; tries < 100; tries++) {
        ASSERT_TRUE(Capture(client, "template-direct3d-before.png", &before));
        x0 = YellowCentre(before, &seenBefore);
        if (seenBefore > 50)
            break;
        realinput::Pump(200);
    }
    EXPECT_GT(NonBlackPixels(before), 640 * 480 / 100) << "the scene is drawn";
    ASSERT_GT(seenBefore, 50) << "the sprite is seen";

    SetForegroundWindow(window);
    realinput::RealClick({client.left + 600, client.top + 440});
    realinput::TypeKeys({{VK_RIGHT, false, false}, {VK_RIGHT, false, false}, {VK_RIGHT, false, false}});
    realinput::Pump(500);
    ASSERT_TRUE(Capture(client, "template-direct3d-after.png", &after));
    double x1 = YellowCentre(after, &seenAfter);
    EXPECT_GT(seenAfter, 50);
    EXPECT_GE(x1 - x0, 16.0) << "three Right presses move the sprite right";

    DWORD code = 1000;
    EXPECT_TRUE(CloseByCaption(process, window, 2000, &code)) << "the close button ends the game in 2 s";
    TerminateProcess(process, 99);
    CloseHandle(process);
    disk.DeleteFolder(ProjectFolder(name).c_str(), true);
}

TEST_F(TemplatesTest, VisualDefaultStillRuns)
{
    const std::string name = "Visual Run";
    ASSERT_TRUE(disk.IsFolder((visual + "Default").c_str())) << visual;
    std::string exe = MakeAndBuild(true, "Default", name);
    ASSERT_FALSE(exe.empty()) << "one program built";
    HANDLE process = StartProgram(exe);
    ASSERT_NE(process, nullptr);
    HWND window = nullptr;
    for (int waited = 0; !window && waited < 20000; waited += 50) {
        window = processwindow::FindShown(GetProcessId(process), nullptr);
        Sleep(50);
    }
    ASSERT_NE(window, nullptr) << "the visual program shows its dialog";
    WaitForInputIdle(process, 10000);
    SImage shot;
    RECT rect;
    GetWindowRect(window, &rect);
    Capture(rect, "template-visual.png", &shot);
    DWORD code = 1000;
    EXPECT_TRUE(CloseByCaption(process, window, 2000, &code));
    TerminateProcess(process, 99);
    CloseHandle(process);
    disk.DeleteFolder(ProjectFolder(name).c_str(), true);
}
