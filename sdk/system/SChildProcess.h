// A program started as a child process that its starter waits for: started
// by full path with its own current folder and no inherited handles, waited
// for while the starter's window messages go on, and ended when it does not
// end by itself.
#pragma once

#include <windows.h>

#include "SString.h"

class SChildProcess {
public:
    SChildProcess();
    ~SChildProcess();

    SChildProcess(const SChildProcess&) = delete;
    SChildProcess& operator=(const SChildProcess&) = delete;

    // commandLine is the whole line (the program in quotes first); folder
    // the current folder. False with the system's reason in error.
    bool Start(const char* program, const char* commandLine, const char* folder, SString* error);
    bool IsStarted() const { return m_process != nullptr; }
    DWORD GetId() const { return m_id; }
    // Whether the process has ended (true when none was started).
    bool HasEnded() const;
    // The exit code once the process has ended; false before.
    bool GetExitCode(DWORD* code) const;
    // Waits until the process ends or timeoutMs pass, dispatching this
    // thread's messages meanwhile; true when it ended.
    bool WaitPumping(DWORD timeoutMs);
    // Ends the process at once and waits until it is gone.
    void Terminate();
    // Closes the handles; the process itself is not touched.
    void Release();

private:
    HANDLE m_process;
    DWORD m_id;
};

// The system's text for an error code, without its trailing line break.
SString GetSystemErrorText(DWORD code);
