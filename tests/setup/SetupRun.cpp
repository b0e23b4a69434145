/*
 * Starts a program as a child process, finds its top-level window by process id and works its
 * controls through window messages. The constructor launches it and keeps the process handle; if
 * the launch fails the handle stays null, and the wait methods then answer null or -1 at once. The
 * free functions need just a window handle, so they come after a successful WaitForWindow. The
 * destructor ends a program that still runs, so a test that stops early does not leave it behind.
 */
#include "SetupRun.h"

#include "ProcessWindow.h"

namespace setuptest {

namespace {

const DWORD kRunLimitMs = 60000;

BOOL CALLBACK CollectVisible(HWND child, LPARAM texts)
{
    if (!IsWindowVisible(child))
        return TRUE;
    char text[512] = {};
    GetWindowTextA(child, text, sizeof text);
    *reinterpret_cast<std::string*>(texts) += std::string(text) + "|";
    return TRUE;
}

}  // namespace

SetupRun::SetupRun(const std::string& exe, const std::string& arguments,
                   const std::string& stdoutFile)
{
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    HANDLE output = INVALID_HANDLE_VALUE;
    if (!stdoutFile.empty()) {
        // The child can write to this file only because the handle is inheritable here and
        // CreateProcessA is told below to pass handles on.
        SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
        output = CreateFileA(stdoutFile.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit,
                             CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdOutput = output;
        startup.hStdError = output;
        startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    }
    std::string command = "\"" + exe + "\"" + (arguments.empty() ? "" : " " + arguments);
    PROCESS_INFORMATION info = {};
    if (CreateProcessA(exe.c_str(), &command[0], nullptr, nullptr, output != INVALID_HANDLE_VALUE,
                       0, nullptr, nullptr, &startup, &info)) {
        CloseHandle(info.hThread);
        process = info.hProcess;
        processId = info.dwProcessId;
    }
    // The child holds its own inherited copy, so closing this one does not cut off its output.
    if (output != INVALID_HANDLE_VALUE)
        CloseHandle(output);
}

SetupRun::~SetupRun()
{
    if (!process)
        return;
    if (WaitForSingleObject(process, 0) != WAIT_OBJECT_0)
        TerminateProcess(process, 99);
    CloseHandle(process);
}

HWND SetupRun::WaitForWindow(const char* className, const char* title)
{
    if (!process)
        return nullptr;
    for (int waited = 0; waited < 600; waited++) {
        if (HWND found = processwindow::Find({processId, title, 0, 0, className, nullptr, nullptr}))
            return found;
        // This wait is also the pause between tries: 600 times 50 ms make 30 seconds, and a
        // program that has ended stops the search early.
        if (WaitForSingleObject(process, 50) == WAIT_OBJECT_0)
            return nullptr;
    }
    return nullptr;
}

int SetupRun::WaitForEnd()
{
    if (!process)
        return -1;
    // Stays -2 unless the program ends in time; the 99 given to TerminateProcess is not what the
    // caller sees.
    DWORD code = DWORD(-2);
    if (WaitForSingleObject(process, kRunLimitMs) == WAIT_OBJECT_0)
        GetExitCodeProcess(process, &code);
    else
        TerminateProcess(process, 99);
    return int(code);
}

HWND FindChild(HWND window, const char* className, const char* text)
{
    return FindWindowExA(window, nullptr, className, text);
}

std::string VisibleTexts(HWND window)
{
    std::string texts;
    EnumChildWindows(window, CollectVisible, reinterpret_cast<LPARAM>(&texts));
    return texts;
}

bool WaitForEnabled(HWND window, int id)
{
    for (int waited = 0; waited < 1200; waited++) {
        HWND control = GetDlgItem(window, id);
        if (control && IsWindowEnabled(control))
            return true;
        Sleep(50);
    }
    return false;
}

void SendCommand(HWND window, int id)
{
    DWORD_PTR result = 0;
    SendMessageTimeoutA(window, WM_COMMAND, WPARAM(id), 0, SMTO_NORMAL, 60000, &result);
}

void SetText(HWND control, const std::string& text)
{
    SendMessageA(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

}  // namespace setuptest
