// Built programs end once their last dialog window is gone: WM_CLOSE or a
// real click on the caption's close button ends them within two seconds
// with exit code 0 and their Destructor run, and meanwhile they take no CPU.
// Programs that keep a window, or never had one, go on. A check that stops a
// program shows one "Fatal Error" box and ends it with code 3. The CPU is
// read from the host's /proc (Wine's GetProcessTimes reads 0 here).
#include <gtest/gtest.h>
#include <windows.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "BuiltPrograms.h"
#include "RealInput.h"

using builtprograms::Executable;
using builtprograms::Result;

namespace {

// The same two seconds serve both ways: a program that should end must be gone within them, and
// one that should go on must still be running after them.
const DWORD kEndLimitMs = 2000;

// Owns the process handle for as long as started is true; Start has already closed the thread
// handle. The destructor kills what is left, so an ASSERT that leaves a test early leaves no
// program behind. Hand it on by pointer or reference: a copy would close the same handle again.
struct Program {
    PROCESS_INFORMATION info = {};
    bool started = false;

    ~Program() { Kill(); }
    void Kill()
    {
        if (!started)
            return;
        // TerminateProcess returns before the process is gone. The wait matters because CpuTicks
        // picks processes by executable name, so a leftover would be counted in the next case's
        // share.
        TerminateProcess(info.hProcess, 99);
        WaitForSingleObject(info.hProcess, 5000);
        CloseHandle(info.hProcess);
        started = false;
    }
    // The exit code once the program ended within the time, else -1.
    int WaitForEnd(DWORD limitMs)
    {
        // A timeout leaves the handle and started untouched, so the call can be repeated: a case
        // with a second window first expects -1 here and later 0.
        if (WaitForSingleObject(info.hProcess, limitMs) != WAIT_OBJECT_0)
            return -1;
        DWORD code = 0;
        GetExitCodeProcess(info.hProcess, &code);
        CloseHandle(info.hProcess);
        started = false;
        return int(code);
    }
    // started is tested first because the handle is closed once WaitForEnd has succeeded. The zero
    // timeout only polls.
    bool IsRunning() const { return started && WaitForSingleObject(info.hProcess, 0) == WAIT_TIMEOUT; }
};

// On failure the program stays not started, so its destructor has nothing to do.
bool Start(const std::string& exe, const std::string& argument, Program* program)
{
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    // The quotes keep a path with spaces together as one argument; the mode follows after a space,
    // or nothing when it is empty.
    std::string command = "\"" + exe + "\"" + (argument.empty() ? "" : " " + argument);
    if (!CreateProcessA(exe.c_str(), &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &program->info))
        return false;
    CloseHandle(program->info.hThread);
    program->started = true;
    return true;
}

// Carries the question into MatchWindow and the answer back through the LPARAM. It can live on the
// caller's stack because EnumWindows returns only after the last callback.
struct WindowSearch {
    DWORD process;
    const char* title;
    HWND found;
};

BOOL CALLBACK MatchWindow(HWND window, LPARAM context)
{
    WindowSearch* search = reinterpret_cast<WindowSearch*>(context);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    char text[256] = "";
    GetWindowTextA(window, text, sizeof text);
    // Comparing the owner keeps out a window of the same title from another process. TRUE goes on
    // to the next window, FALSE below stops at the first match.
    if (owner != search->process || std::string(text) != search->title)
        return TRUE;
    search->found = window;
    return FALSE;
}

// The program's top-level window of that title, shown or hidden, waiting up
// to half a minute for it.
HWND WaitForWindow(const Program& program, const char* title)
{
    for (int waited = 0; waited < 600; waited++) {
        WindowSearch search = {program.info.dwProcessId, title, nullptr};
        // The result is not checked: EnumWindows also returns FALSE when the callback stops it,
        // which here means success.
        EnumWindows(MatchWindow, reinterpret_cast<LPARAM>(&search));
        if (search.found)
            return search.found;
        Sleep(50);
    }
    return nullptr;
}

// Reads until no bytes come instead of asking for the size, since files under /proc report a size
// of 0. Zero bytes, which separate the arguments in cmdline, are kept. A file that can't be opened
// gives an empty text, as when a process ends between listing and reading.
std::string ReadWholeFile(const std::string& path)
{
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return "";
    std::string text;
    char block[4096];
    DWORD got = 0;
    while (ReadFile(file, block, sizeof block, &got, nullptr) && got > 0)
        text.append(block, got);
    CloseHandle(file);
    return text;
}

std::string Lower(std::string text)
{
    // The cast is needed because tolower is undefined for negative char values other than EOF.
    for (char& c : text)
        c = char(std::tolower((unsigned char)c));
    return text;
}

// User and system clock ticks (1/100 s) of the host processes whose command
// line names the executable.
long long CpuTicks(const std::string& exeName)
{
    long long ticks = 0;
    WIN32_FIND_DATAA entry;
    HANDLE find = FindFirstFileA("Z:\\proc\\*", &entry);
    if (find == INVALID_HANDLE_VALUE)
        return -1;
    do {
        // Process folders are named by their number; the other entries of /proc are passed over.
        if (!std::isdigit((unsigned char)entry.cFileName[0]))
            continue;
        std::string folder = std::string("Z:\\proc\\") + entry.cFileName + "\\";
        if (Lower(ReadWholeFile(folder + "cmdline")).find(Lower(exeName)) == std::string::npos)
            continue;
        std::string stat = ReadWholeFile(folder + "stat");
        // The name stands in parentheses and may itself hold spaces or parentheses, so the fields
        // are counted from the last one.
        size_t close = stat.rfind(')');
        if (close == std::string::npos)
            continue;
        // After the name: state, then fields 4 to 13, then utime and stime.
        std::vector<long long> fields;
        const char* p = stat.c_str() + close + 2;
        while (*p) {
            char* end = nullptr;
            fields.push_back(std::strtoll(p, &end, 10));
            // The state is a letter, on which strtoll does not advance. It is stored as 0 to keep
            // the positions right, and one character is skipped by hand, else the loop would never
            // end.
            if (end == p)
                fields.back() = 0, end = const_cast<char*>(p) + 1;
            p = end;
            while (*p == ' ')
                p++;
        }
        // Index 0 is field 3 of the line, so utime, field 14, is at 11 and stime, field 15, at 12.
        if (fields.size() > 12)
            ticks += fields[11] + fields[12];
    } while (FindNextFileA(find, &entry));
    FindClose(find);
    return ticks;
}

// The share of one core the program's processes took over the time; 1 when
// no such process is found (a started program has taken some ticks).
double CpuShare(const std::string& exeName, DWORD ms)
{
    long long before = CpuTicks(exeName);
    // A share of 1 fails the callers' limit of 0.05, so a process that was not found or an
    // unreadable /proc can't pass for an idle program.
    if (before <= 0)
        return 1.0;
    Sleep(ms);
    long long after = CpuTicks(exeName);
    // A tick is 10 ms, so ms / 10 ticks are one full core: over 1000 ms that is 100 ticks, and a
    // share below 0.05 means fewer than 5.
    return double(after - before) / (ms / 10.0);
}

// Without a backslash rfind gives npos, which plus 1 is 0, so the whole text is returned.
std::string BaseName(const std::string& path)
{
    return path.substr(path.rfind('\\') + 1);
}

// Each line is followed by "; ", the last one too, which is why the expected texts end that way.
std::string Report(const std::string& name, const std::string& file)
{
    std::string joined;
    for (const std::string& line : builtprograms::ReportLines(Result(name, file)))
        joined += line + "; ";
    return joined;
}

// Call it before the program starts, so that a report left by an earlier run can't satisfy the
// test.
void ResetReport(const std::string& name, const std::string& file)
{
    std::string exe = Executable(name);
    DeleteFileA((exe.substr(0, exe.rfind('\\') + 1) + file).c_str());
}

// The screen point of the caption's close button, found by the window's
// own hit test along the caption row.
bool CloseButtonPoint(HWND window, POINT* at)
{
    RECT frame;
    GetWindowRect(window, &frame);
    RECT client = {0, 0, 0, 0};
    GetClientRect(window, &client);
    POINT origin = {0, 0};
    ClientToScreen(window, &origin);
    for (int y = frame.top + 2; y < origin.y; y++) {
        // Going from right to left, the first hit is the button's right edge in that row. If hits
        // run from 380 down to 361, the middle is 370.
        for (int x = frame.right - 2; x > frame.left; x--) {
            LRESULT hit = SendMessageA(window, WM_NCHITTEST, 0, MAKELPARAM(x, y));
            if (hit == HTCLOSE) {
                // The middle of the button's row of hits.
                int left = x;
                while (left > frame.left &&
                       SendMessageA(window, WM_NCHITTEST, 0, MAKELPARAM(left - 1, y)) == HTCLOSE)
                    left--;
                *at = {(left + x) / 2, y + 4};
                // The point lies four pixels below the row just searched, so it is tested again
                // before it is used.
                return SendMessageA(window, WM_NCHITTEST, 0, MAKELPARAM(at->x, at->y)) == HTCLOSE;
            }
        }
    }
    return false;
}

}  // namespace

TEST(LastWindowTest, ClosingTheLastDialogEndsTheProgram)
{
    struct Case {
        const char* mode;
        const char* title;          // the window closed first
        bool realClick;             // by the caption's close button, else WM_CLOSE
        const char* left;           // the window still open then, null: the program ends
        const char* report;
    };
    // Where a window is left, the program must outlast the full limit first and end only after
    // that second window is closed too.
    const Case cases[] = {
        {"one", "LW One", false, nullptr, "mode one; destructed; "},
        {"one", "LW One", true, nullptr, "mode one; destructed; "},
        {"two", "LW One", false, "LW Two", "mode two; destructed; "},
        {"hide", "LW Hidden", false, nullptr, "mode hide; destructed; "},
        {"reopen", "LW One", false, "LW Two", "mode reopen; reopened; destructed; "},
    };
    const std::string exe = Executable("lastwindow");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + (c.realClick ? " by a click" : " by WM_CLOSE"));
        ResetReport("lastwindow", "lastwindow.txt");
        Program program;
        ASSERT_TRUE(Start(exe, c.mode, &program));
        HWND window = WaitForWindow(program, c.title);
        ASSERT_NE(nullptr, window);
        Sleep(300);
        // Measured before anything is closed, as the share needs a living process.
        EXPECT_LT(CpuShare(BaseName(exe), 1000), 0.05) << "waiting for messages";
        if (c.realClick) {
            POINT at;
            ASSERT_TRUE(CloseButtonPoint(window, &at));
            // A real click goes to whatever window lies at that screen point, so this one is
            // brought to the front first.
            SetForegroundWindow(window);
            realinput::RealClick(at);
        } else {
            // Posting returns at once, so the time the program takes to close counts against the
            // limit below.
            PostMessageA(window, WM_CLOSE, 0, 0);
        }
        if (c.left) {
            HWND other = WaitForWindow(program, c.left);
            ASSERT_NE(nullptr, other);
            EXPECT_EQ(-1, program.WaitForEnd(kEndLimitMs)) << "a window is left";
            PostMessageA(other, WM_CLOSE, 0, 0);
        }
        EXPECT_EQ(0, program.WaitForEnd(kEndLimitMs));
        EXPECT_EQ(c.report, Report("lastwindow", "lastwindow.txt"));
    }
}

// Neither program ends by itself here; the Program destructor stops each at the end of its round.
TEST(LastWindowTest, ProgramsThatKeepAWindowOrNeverHadOneGoOn)
{
    struct Case {
        const char* mode;
        const char* title;   // closed by WM_CLOSE; null: none to close
    };
    const Case cases[] = {{"cancel", "LW One"}, {"none", nullptr}};
    const std::string exe = Executable("lastwindow");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        Program program;
        ASSERT_TRUE(Start(exe, c.mode, &program));
        if (c.title) {
            HWND window = WaitForWindow(program, c.title);
            ASSERT_NE(nullptr, window);
            PostMessageA(window, WM_CLOSE, 0, 0);
            Sleep(kEndLimitMs);
            EXPECT_TRUE(IsWindow(window));
        } else {
            Sleep(kEndLimitMs);
        }
        EXPECT_TRUE(program.IsRunning());
        EXPECT_LT(CpuShare(BaseName(exe), 1000), 0.05);
    }
}

TEST(LastWindowTest, ACallOnADeletedDialogShowsOneFatalErrorBoxAndEndsWithThree)
{
    ResetReport("lastwindow", "lastwindow.txt");
    Program program;
    ASSERT_TRUE(Start(Executable("lastwindow"), "stale", &program));
    // The box is answered before the wait for the end, and the bars around the expected text make
    // it match one whole text, not a part.
    std::string texts = builtprograms::AnswerFatalErrorBox(program.info.dwProcessId);
    EXPECT_NE(std::string::npos,
              texts.find("|The program stopped: Dialog.Center was called on an object that no longer exists.|"))
        << texts;
    EXPECT_EQ(3, program.WaitForEnd(10000));
    EXPECT_EQ("mode stale; destructed; ", Report("lastwindow", "lastwindow.txt"))
        << "no later line ran; the Destructor did";
}

TEST(LastWindowTest, RuntimeDxWithoutDeviceWaitsAndEndsWithItsWindow)
{
    const std::string exe = Executable("dxidle");
    ResetReport("dxidle", "dxidle.txt");
    Program program;
    ASSERT_TRUE(Start(exe, "", &program));
    HWND window = WaitForWindow(program, "DX Idle");
    ASSERT_NE(nullptr, window);
    Sleep(300);
    // Over 5000 ms the limit of 0.05 allows fewer than 25 ticks of 500.
    EXPECT_LT(CpuShare(BaseName(exe), 5000), 0.05);
    PostMessageA(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(0, program.WaitForEnd(kEndLimitMs));
    EXPECT_EQ("destructed; ", Report("dxidle", "dxidle.txt"));
}

// No CPU share is checked, since this sample draws frames while it runs.
TEST(LastWindowTest, TheDxSampleEndsWithItsWindow)
{
    const std::string exe = Executable("dx");
    Program program;
    ASSERT_TRUE(Start(exe, "", &program));
    HWND window = WaitForWindow(program, "Dx Sample");
    ASSERT_NE(nullptr, window);
    Sleep(1000);
    PostMessageA(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(0, program.WaitForEnd(kEndLimitMs));
}

// Closes the dialog by WM_CLOSE, not by its own Close button, and expects the same exit code 0.
TEST(LastWindowTest, TheSampleEndsWithItsWindow)
{
    const std::string exe = Executable("sample");
    Program program;
    ASSERT_TRUE(Start(exe, "", &program));
    HWND window = WaitForWindow(program, "Sample");
    ASSERT_NE(nullptr, window);
    Sleep(300);
    EXPECT_LT(CpuShare(BaseName(exe), 1000), 0.05);
    PostMessageA(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(0, program.WaitForEnd(kEndLimitMs));
}

TEST(LastWindowTest, AStaleSpriteStopsRuntimeDxWithOneBox)
{
    ResetReport("dxidle", "dxidle.txt");
    Program program;
    ASSERT_TRUE(Start(Executable("dxidle"), "stale", &program));
    std::string texts = builtprograms::AnswerFatalErrorBox(program.info.dwProcessId);
    // Skips only when there was no box and the report names the missing device; no box without
    // that line goes on and fails. On a skip the destructor stops a program still running.
    if (texts.empty() && Report("dxidle", "dxidle.txt").find("no device") != std::string::npos)
        GTEST_SKIP() << "no Direct3D device here";
    EXPECT_NE(std::string::npos,
              texts.find("|The program stopped: DxSprite.SetPosition was called on an object that no longer "
                         "exists.|"))
        << texts;
    EXPECT_EQ(3, program.WaitForEnd(10000));
    EXPECT_EQ("destructed; ", Report("dxidle", "dxidle.txt"));
}
