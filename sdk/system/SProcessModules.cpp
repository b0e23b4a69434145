/*
 * Counts where a file is loaded by listing the modules of each process and comparing full paths,
 * and builds a polling wait on that count. A process that cannot be opened adds nothing, so a
 * count of 0 speaks only for the processes this one could read. Starting a program is a separate
 * service that shares no state with the rest.
 */
#include "SProcessModules.h"

#include <psapi.h>

#include <cstring>
#include <string>

namespace {

const DWORD kMaxProcesses = 1024;
const DWORD kMaxModules = 1024;

int CountInProcess(DWORD id, const char* path)
{
    HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, id);
    if (!process)
        return 0;
    HMODULE modules[kMaxModules];
    DWORD needed = 0;
    int count = 0;
    if (EnumProcessModules(process, modules, sizeof modules, &needed)) {
        // The size reported is that of the full list, which may exceed the array, so the count is
        // cut to what was stored.
        DWORD listed = needed / sizeof(HMODULE);
        if (listed > kMaxModules)
            listed = kMaxModules;
        for (DWORD i = 0; i < listed; ++i) {
            char name[MAX_PATH + 1] = {0};
            if (GetModuleFileNameExA(process, modules[i], name, MAX_PATH) && _stricmp(name, path) == 0)
                ++count;
        }
    }
    CloseHandle(process);
    return count;
}

}  // namespace

int GetModuleProcessCount(const char* path)
{
    if (!path || !*path)
        return 0;
    DWORD ids[kMaxProcesses];
    DWORD needed = 0;
    if (!EnumProcesses(ids, sizeof ids, &needed))
        return 0;
    int count = 0;
    for (DWORD i = 0; i < needed / sizeof(DWORD); ++i)
        count += CountInProcess(ids[i], path);
    return count;
}

bool WaitUntilModuleUnloaded(const char* path, DWORD timeoutMs, DWORD stepMs)
{
    DWORD start = GetTickCount();
    for (;;) {
        if (GetModuleProcessCount(path) == 0)
            return true;
        // Unsigned subtraction survives the wrap of the tick count: from 0xFFFFFFF0 to 0x10 it
        // gives 32 ms. As the count is tested first, a timeout of 0 still makes one check.
        if (GetTickCount() - start >= timeoutMs)
            return false;
        Sleep(stepMs);
    }
}

bool StartProgramProcess(const char* path)
{
    if (!path || !*path)
        return false;
    std::string folder(path);
    size_t slash = folder.find_last_of('\\');
    // The backslash is kept because "C:" alone would not mean the root folder of the drive.
    folder = slash == std::string::npos ? std::string() : folder.substr(0, slash + 1);
    // The quotes keep a path with spaces together as the program's first argument.
    std::string line = std::string("\"") + path + "\"";
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION info = {};
    if (!CreateProcessA(path, &line[0], nullptr, nullptr, FALSE, 0, nullptr,
                        folder.empty() ? nullptr : folder.c_str(), &startup, &info))
        return false;
    // Closing the handles does not end the new process.
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
    return true;
}
