// Runs a setup (or any program) as its own process and drives its window
// with messages, as a user's clicks would.
#pragma once

#include <windows.h>

#include <string>

namespace setuptest {

class SetupRun {
public:
    // Starts exe with the command line (after the program's own name);
    // stdoutFile, when given, receives its standard output.
    explicit SetupRun(const std::string& exe, const std::string& arguments = "",
                      const std::string& stdoutFile = "");
    ~SetupRun();

    bool Started() const { return process != nullptr; }
    // The program's visible top-level window of the class (null: any), or
    // null after half a minute.
    HWND WaitForWindow(const char* className, const char* title = nullptr);
    // The exit code, or -2 when the program did not end within a minute
    // (it is then ended).
    int WaitForEnd();

private:
    HANDLE process = nullptr;
    DWORD processId = 0;
};

// A child control with this text (class null: any), or null.
HWND FindChild(HWND window, const char* className, const char* text);
// Every child's text, "|"-separated, visible ones only.
std::string VisibleTexts(HWND window);
// Waits until the child with this id exists and is enabled; false after
// a minute.
bool WaitForEnabled(HWND window, int id);
// Sends a command synchronously (the window handles it before this returns).
void SendCommand(HWND window, int id);
void SetText(HWND control, const std::string& text);

}  // namespace setuptest
