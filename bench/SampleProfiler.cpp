// A sampling profiler for the benchmarks under Wine, where no system
// profiler sees inside the Windows process: starts a program, reads its main
// thread's instruction pointer every millisecond and prints, per address,
// its module, its offset there and how often it was there. bench/profile.sh
// maps the program's own addresses to function names with nm. Samples
// count from the program's line "start ..." on.
//
//   sample_profiler.exe <program> [arguments...]
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <windows.h>
#include <psapi.h>

#include <map>
#include <string>

namespace {

struct Module {
    unsigned long long size;
    std::string name;
};

std::string CommandLine(int argc, char** argv)
{
    std::string line;
    for (int i = 1; i < argc; i++) {
        if (i > 1)
            line += ' ';
        line += '"';
        line += argv[i];
        line += '"';
    }
    return line;
}

// The process's modules by base address, added to what was found before
// (the list is read while the process runs: it is gone at the end).
void ReadModules(HANDLE process, std::map<unsigned long long, Module>* modules)
{
    HMODULE handles[512];
    DWORD needed = 0;
    if (!K32EnumProcessModules(process, handles, sizeof(handles), &needed))
        return;
    DWORD count = needed / sizeof(HMODULE);
    if (count > 512)
        count = 512;
    for (DWORD i = 0; i < count; i++) {
        MODULEINFO info = {};
        char name[MAX_PATH] = "?";
        if (!K32GetModuleInformation(process, handles[i], &info, sizeof(info)))
            continue;
        K32GetModuleFileNameExA(process, handles[i], name, sizeof(name));
        for (char* c = name; *c; c++) {
            if (*c == ' ')
                *c = '_';
        }
        (*modules)[(unsigned long long)info.lpBaseOfDll] = {info.SizeOfImage, name};
    }
}

// The program's output, passed on; sampling counts once the program has
// printed a line that starts with the mark (the benchmark's "start": its
// loading and Wine's own start are not counted).
struct OutputReader {
    HANDLE pipe;
    const char* mark;
    volatile LONG marked;
};

DWORD WINAPI ReadOutput(void* parameter)
{
    OutputReader* reader = (OutputReader*)parameter;
    std::string pending;
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(reader->pipe, buffer, sizeof(buffer), &got, nullptr) && got) {
        fwrite(buffer, 1, got, stdout);
        pending.append(buffer, got);
        size_t end;
        while ((end = pending.find('\n')) != std::string::npos) {
            if (pending.compare(0, strlen(reader->mark), reader->mark) == 0)
                InterlockedExchange(&reader->marked, 1);
            pending.erase(0, end + 1);
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        fprintf(stderr, "usage: sample_profiler <program> [arguments...]\n");
        return 2;
    }
    std::string line = CommandLine(argc, argv);
    SECURITY_ATTRIBUTES inherit = {sizeof(inherit), nullptr, TRUE};
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0))
        return 1;
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOA startup = {};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = writeEnd;
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA(nullptr, &line[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                        &process)) {
        fprintf(stderr, "cannot start %s\n", argv[1]);
        return 1;
    }
    CloseHandle(writeEnd);
    OutputReader reader = {readEnd, "start ", 0};
    HANDLE readerThread = CreateThread(nullptr, 0, ReadOutput, &reader, 0, nullptr);
    std::map<unsigned long long, unsigned> counts;
    std::map<unsigned long long, Module> modules;
    unsigned total = 0;
    while (WaitForSingleObject(process.hProcess, 1) == WAIT_TIMEOUT) {
        if (SuspendThread(process.hThread) == (DWORD)-1)
            break;
        CONTEXT context = {};
        context.ContextFlags = CONTEXT_CONTROL;
        if (reader.marked && GetThreadContext(process.hThread, &context)) {
            if (total % 100 == 0)
                ReadModules(process.hProcess, &modules);
#ifdef _WIN64
            counts[context.Rip]++;
#else
            counts[context.Eip]++;
#endif
            total++;
        }
        ResumeThread(process.hThread);
    }
    WaitForSingleObject(readerThread, INFINITE);
    CloseHandle(readerThread);
    CloseHandle(readEnd);
    fflush(stdout);
    // Each address as an offset into its module, named by the module's file,
    // so that the addresses of the program's image can be mapped with nm.
    fprintf(stderr, "samples %u\n", total);
    for (const auto& entry : counts) {
        const char* name = "?";
        unsigned long long base = 0;
        auto module = modules.upper_bound(entry.first);
        if (module != modules.begin()) {
            --module;
            if (entry.first - module->first < module->second.size) {
                name = module->second.name.c_str();
                base = module->first;
            }
        }
        printf("%s %llx %u\n", name, entry.first - base, entry.second);
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return 0;
}
