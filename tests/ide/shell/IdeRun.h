// Mivoka.exe started as a build server starts it, with standard output and
// standard error on files of their own; what it wrote and its exit code.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "TestFiles.h"
#include "TestPaths.h"

namespace iderun {

struct BuildRun {
    DWORD code = 1000;
    std::string out;
    std::string err;
};

inline HANDLE InheritableFile(const std::string& path)
{
    SECURITY_ATTRIBUTES inherit = {sizeof(inherit), nullptr, TRUE};
    return CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Starts Mivoka.exe with the arguments; a build that waits for anybody
// fails after a minute.
inline BuildRun RunIde(const std::string& arguments)
{
    BuildRun run;
    std::string outPath = testpaths::TempDir() + "ide-out.txt";
    std::string errPath = testpaths::TempDir() + "ide-err.txt";
    HANDLE out = InheritableFile(outPath);
    HANDLE err = InheritableFile(errPath);
    STARTUPINFOA startup = {};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = out;
    startup.hStdError = err;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    std::string command = "\"" + testpaths::IdeProgram() + "\" " + arguments;
    std::vector<char> line(command.begin(), command.end());
    line.push_back('\0');
    PROCESS_INFORMATION process = {};
    if (CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process)) {
        if (WaitForSingleObject(process.hProcess, 60000) == WAIT_OBJECT_0)
            GetExitCodeProcess(process.hProcess, &run.code);
        else
            TerminateProcess(process.hProcess, 1002);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
    CloseHandle(out);
    CloseHandle(err);
    run.out = testfiles::ReadAll(outPath);
    run.err = testfiles::ReadAll(errPath);
    return run;
}

inline std::string Quoted(const std::string& text)
{
    return "\"" + text + "\"";
}

}  // namespace iderun
