// Built executables started as processes: the sample's dialog answering a
// click, the Loop member as idle step, quitting from the Constructor or from
// Loop, and the exit codes.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "BuiltPrograms.h"
#include "TestPaths.h"

using builtprograms::Executable;
using builtprograms::Result;

namespace {

const DWORD kRunLimitMs = 60000;

// Starts the program; its exit code, or a negative number when it did not
// start or end in time.
int StartProgram(const std::string& exe, HANDLE* process = nullptr, const std::string& arguments = "")
{
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info = {};
    std::string command = "\"" + exe + "\"" + (arguments.empty() ? "" : " " + arguments);
    if (!CreateProcessA(exe.c_str(), &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &info))
        return -1;
    CloseHandle(info.hThread);
    if (process) {
        *process = info.hProcess;
        return 0;
    }
    DWORD code = DWORD(-2);
    if (WaitForSingleObject(info.hProcess, kRunLimitMs) == WAIT_OBJECT_0)
        GetExitCodeProcess(info.hProcess, &code);
    else
        TerminateProcess(info.hProcess, 99);
    CloseHandle(info.hProcess);
    return int(code);
}

std::string Report(const std::string& text)
{
    std::string joined;
    for (const std::string& line : builtprograms::ReportLines(text))
        joined += line + "; ";
    return joined;
}

BOOL CALLBACK CollectText(HWND child, LPARAM texts)
{
    char text[256] = {};
    GetWindowTextA(child, text, sizeof text);
    *reinterpret_cast<std::string*>(texts) += std::string(text) + "|";
    return TRUE;
}

// The exit code of a started program, or -2 when it does not end in time.
int WaitForExit(HANDLE process)
{
    DWORD code = DWORD(-2);
    if (WaitForSingleObject(process, kRunLimitMs) == WAIT_OBJECT_0)
        GetExitCodeProcess(process, &code);
    else
        TerminateProcess(process, 99);
    CloseHandle(process);
    return int(code);
}

// The text of the program's Fatal Error box, which is then answered.
std::string FatalErrorText(HANDLE process)
{
    std::string texts = builtprograms::AnswerFatalErrorBox(GetProcessId(process));
    size_t at = texts.find("The program stopped");
    return at == std::string::npos ? texts : texts.substr(at, texts.find('|', at) - at);
}

}  // namespace

TEST(RunTest, ProgramsEndWithTheirExitCodeAndReport)
{
    struct Case {
        const char* name;
        int exitCode;
        const char* file;
        const char* report;   // its lines; null: no file written
        const char* box;      // the Fatal Error box's text; null: no box
    };
    // A call through an empty variable is a check that stops the program:
    // the user is told, and the exit code says so.
    const char* missing = "The program stopped: Missing object.";
    const Case cases[] = {
        {"loopcount", 0, "result.txt", "loop calls 7; ", nullptr},
        {"loopfail", 3, "result.txt", "loop calls 1; ", missing},
        {"constructorquit", 0, "result.txt", "loop calls 0; ", nullptr},
        {"constructorfail", 3, "result.txt", nullptr, missing},
    };
    for (const Case& c : cases) {
        std::string folderFile = Executable(c.name);
        folderFile = folderFile.substr(0, folderFile.rfind('\\') + 1) + c.file;
        DeleteFileA(folderFile.c_str());
        if (c.box) {
            HANDLE process = nullptr;
            ASSERT_EQ(StartProgram(Executable(c.name), &process), 0) << c.name;
            EXPECT_EQ(c.box, FatalErrorText(process)) << c.name;
            EXPECT_EQ(WaitForExit(process), c.exitCode) << c.name;
        } else {
            EXPECT_EQ(StartProgram(Executable(c.name)), c.exitCode) << c.name;
        }
        std::string report = Result(c.name, c.file);
        if (c.report)
            EXPECT_EQ(Report(report), c.report) << c.name;
        else
            EXPECT_EQ(report, "") << c.name;
    }
}

namespace {

// A shown top-level window of the class (null: any) and title, or null
// after half a minute.
HWND WaitForWindow(const char* className, const char* title)
{
    for (int waited = 0; waited < 600; waited++) {
        HWND window = FindWindowA(className, title);
        if (window && IsWindowVisible(window))
            return window;
        Sleep(50);
    }
    return nullptr;
}

int WaitForEnd(HANDLE process)
{
    DWORD code = DWORD(-2);
    if (WaitForSingleObject(process, kRunLimitMs) == WAIT_OBJECT_0)
        GetExitCodeProcess(process, &code);
    else
        TerminateProcess(process, 99);
    CloseHandle(process);
    return int(code);
}

}  // namespace

TEST(RunTest, TheSampleShowsItsDialogAndEndsOnItsCloseButton)
{
    std::string output = Executable("sample");
    output = output.substr(0, output.rfind('\\') + 1) + "sample-output.txt";
    DeleteFileA(output.c_str());
    HANDLE process = nullptr;
    ASSERT_EQ(StartProgram(Executable("sample"), &process), 0);
    HWND dialog = WaitForWindow(nullptr, "Sample");
    HWND close = dialog ? FindWindowExA(dialog, nullptr, nullptr, "Close") : nullptr;
    HWND label = dialog ? FindWindowExA(dialog, nullptr, nullptr, "Hello from the sample program.") : nullptr;
    EXPECT_NE(nullptr, label) << "the dialog's label";
    if (!close) {
        TerminateProcess(process, 99);
        CloseHandle(process);
        FAIL() << "no dialog titled Sample with a Close button";
    }
    SendMessageA(close, BM_CLICK, 0, 0);
    EXPECT_EQ(WaitForEnd(process), 0);
    EXPECT_EQ(Report(Result("sample", "sample-output.txt")),
              "constructed; dialog shown; Close clicked; quitting; ");
}

TEST(RunTest, ATruncatedExecutableShowsCorruptedFileAndEndsWithOne)
{
    std::string bytes = builtprograms::ReadAll(Executable("sample"));
    ASSERT_GT(bytes.size(), 100u);
    std::string exe = testpaths::TempDir() + "truncated.exe";
    builtprograms::WriteAll(exe, bytes.substr(0, bytes.size() - 60));
    HANDLE process = nullptr;
    ASSERT_EQ(StartProgram(exe, &process), 0);
    HWND box = WaitForWindow("#32770", "Fatal Error");
    ASSERT_NE(box, nullptr) << "no message box titled Fatal Error";
    std::string texts;
    EnumChildWindows(box, CollectText, reinterpret_cast<LPARAM>(&texts));
    EXPECT_NE(texts.find("Corrupted File"), std::string::npos) << texts;
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    EXPECT_EQ(WaitForEnd(process), 1);
}

// Two running programs talk through AppCom: the receiver's id travels by a
// file, the sender's text arrives with its parameter and source id, and the
// receiver's answer reaches the sender while its send still waits.
TEST(RunTest, TwoProgramsTalkThroughAppCom)
{
    std::string exe = Executable("appcomtalk");
    std::string folder = exe.substr(0, exe.rfind('\\') + 1);
    for (const char* file : {"receiver.id", "receiver.txt", "sender.txt"})
        DeleteFileA((folder + file).c_str());
    HANDLE receiver = nullptr;
    ASSERT_EQ(StartProgram(exe, &receiver), 0);
    std::vector<std::string> id;
    for (int waited = 0; waited < 600 && id.empty(); waited++) {
        id = builtprograms::ReportLines(Result("appcomtalk", "receiver.id"));
        if (id.empty())
            Sleep(50);
    }
    ASSERT_EQ(id.size(), 1u);
    EXPECT_NE(id[0], "0");

    EXPECT_EQ(StartProgram(exe, nullptr, id[0]), 0);
    std::vector<std::string> sender = builtprograms::ReportLines(Result("appcomtalk", "sender.txt"));
    ASSERT_EQ(sender.size(), 3u);
    EXPECT_NE(sender[0], id[0]);
    EXPECT_EQ(sender[1], "sent 1");
    EXPECT_EQ(sender[2], "answer ack hello across:4294967290:1");

    DWORD code = DWORD(-2);
    if (WaitForSingleObject(receiver, kRunLimitMs) == WAIT_OBJECT_0)
        GetExitCodeProcess(receiver, &code);
    else
        TerminateProcess(receiver, 99);
    CloseHandle(receiver);
    EXPECT_EQ(code, 0u);
    std::vector<std::string> got = builtprograms::ReportLines(Result("appcomtalk", "receiver.txt"));
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[0], id[0]);
    EXPECT_EQ(got[1], "got hello across:4294967289");
    EXPECT_EQ(got[2], "from " + sender[0]) << "the source id is the sender's";
    EXPECT_EQ(got[3], "answered 1");
}
