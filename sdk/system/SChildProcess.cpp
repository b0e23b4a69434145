/*
 * Runs one program at a time and owns its process handle from a successful Start until Release. A
 * null handle means that nothing is started, and the waiting and ending methods test for it first.
 * HasEnded polls without blocking, and GetExitCode and WaitPumping build on it. GetSystemErrorText
 * supplies the reason when Start fails.
 */
#include "SChildProcess.h"

#include <string.h>

#include <vector>

SChildProcess::SChildProcess() : m_process(nullptr), m_id(0)
{
}

SChildProcess::~SChildProcess()
{
    Release();
}

bool SChildProcess::Start(const char* program, const char* commandLine, const char* folder, SString* error)
{
    // An earlier process is let go before the arguments are checked, so a failed Start leaves the
    // object empty.
    Release();
    if (!program || !*program) {
        if (error)
            *error = GetSystemErrorText(ERROR_FILE_NOT_FOUND);
        return false;
    }
    const char* text = commandLine ? commandLine : "";
    // CreateProcessA takes a writable line, so it gets a copy, terminating zero included.
    std::vector<char> line(text, text + strlen(text) + 1);
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info = {};
    if (!CreateProcessA(program, line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        folder && *folder ? folder : nullptr, &startup, &info)) {
        if (error)
            *error = GetSystemErrorText(GetLastError());
        return false;
    }
    CloseHandle(info.hThread);
    m_process = info.hProcess;
    m_id = info.dwProcessId;
    return true;
}

bool SChildProcess::HasEnded() const
{
    return !m_process || WaitForSingleObject(m_process, 0) == WAIT_OBJECT_0;
}

bool SChildProcess::GetExitCode(DWORD* code) const
{
    // For a running process GetExitCodeProcess succeeds with STILL_ACTIVE, which would look like a
    // real code, so HasEnded is asked first.
    if (!m_process || !code || !HasEnded())
        return false;
    return GetExitCodeProcess(m_process, code) != 0;
}

bool SChildProcess::WaitPumping(DWORD timeoutMs)
{
    if (!m_process)
        return true;
    DWORD start = GetTickCount();
    for (;;) {
        // Unsigned subtraction stays right when the tick counter wraps: from 0xFFFFFFF0 to 0x10 is
        // 32 ms.
        DWORD spent = GetTickCount() - start;
        if (spent >= timeoutMs)
            return HasEnded();
        DWORD result = MsgWaitForMultipleObjects(1, &m_process, FALSE, timeoutMs - spent, QS_ALLINPUT);
        if (result == WAIT_OBJECT_0)
            return true;
        if (result != WAIT_OBJECT_0 + 1)
            return HasEnded();
        MSG msg;
        // The queue is emptied before the next wait, because MsgWaitForMultipleObjects does not
        // wake again for messages it has already reported.
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // A quit belongs to the loop around the wait: keep it for that.
            if (msg.message == WM_QUIT) {
                PostQuitMessage(static_cast<int>(msg.wParam));
                // Past the deadline this wraps to a huge number: 1000 - 1010 becomes 4294967286.
                // The comparison below turns that into a wait of 0.
                DWORD left = timeoutMs - (GetTickCount() - start);
                return WaitForSingleObject(m_process, left > timeoutMs ? 0 : left) == WAIT_OBJECT_0;
            }
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
}

void SChildProcess::Terminate()
{
    if (!m_process)
        return;
    // TerminateProcess only requests the end, hence the wait of up to five seconds. The handle
    // stays open, so the exit code can still be read.
    TerminateProcess(m_process, 1);
    WaitForSingleObject(m_process, 5000);
}

void SChildProcess::Release()
{
    if (m_process)
        CloseHandle(m_process);
    m_process = nullptr;
    m_id = 0;
}

SString GetSystemErrorText(DWORD code)
{
    char* buffer = nullptr;
    // With inserts ignored, placeholders such as %1 stay in the text instead of asking for
    // arguments that are not passed. The system allocates the buffer, which LocalFree must
    // release.
    DWORD length = FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                      FORMAT_MESSAGE_IGNORE_INSERTS,
                                  nullptr, code, 0, reinterpret_cast<char*>(&buffer), 0, nullptr);
    SString text;
    if (length && buffer) {
        while (length > 0 && (buffer[length - 1] == '\r' || buffer[length - 1] == '\n' || buffer[length - 1] == ' '))
            length--;
        buffer[length] = 0;
        text = buffer;
    }
    if (buffer)
        LocalFree(buffer);
    if (text.IsEmpty()) {
        char number[32];
        wsprintfA(number, "Error %lu", static_cast<unsigned long>(code));
        text = number;
    }
    return text;
}
