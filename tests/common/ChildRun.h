// A test program started again as a child that runs one of its own tests:
// for checks that need a process of their own (one that never loaded a
// library, a second owner of the clipboard).
//
// Header only, as the other helpers here.
#pragma once

#include <windows.h>

#include <string>

namespace childrun {

// Runs this program with --gtest_filter=<filter>, the environment variable
// set to "1" for the child alone (the child's test looks for it). False when
// the child could not start or did not end within the time (it is ended
// then); else true with its exit code.
inline bool RunSelf(const char* filter, const char* variable, DWORD timeoutMs, DWORD* exitCode)
{
    char exe[MAX_PATH];
    if (GetModuleFileNameA(nullptr, exe, MAX_PATH) == 0)
        return false;
    std::string command = std::string("\"") + exe + "\" --gtest_filter=" + filter;
    SetEnvironmentVariableA(variable, "1");
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    BOOL started = CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                                  &process);
    SetEnvironmentVariableA(variable, nullptr);
    if (!started)
        return false;
    const bool ended = WaitForSingleObject(process.hProcess, timeoutMs) == WAIT_OBJECT_0;
    if (!ended)
        TerminateProcess(process.hProcess, 1);
    else
        GetExitCodeProcess(process.hProcess, exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return ended;
}

}  // namespace childrun
