// How long a built executable takes from its process's creation to its first
// dialog on the screen, beside a plain Win32 program that shows the same
// dialog from a resource. Each program is started in turn; the time runs
// from the creation time the system keeps for the process to the moment a
// visible top-level window of that process with the title shows.
//   start_bench <built.exe> <plain.exe> [title] [rounds]
// The rounds alternate between the two. Prints the best and the median of
// the rounds for each, and their ratio.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ProcessWindow.h"

namespace {

ULONGLONG FileTimeValue(const FILETIME& time)
{
    return (ULONGLONG(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

// Milliseconds from the process's creation to its window, or -1.
double TimeToWindow(const std::string& program, const char* title)
{
    std::string commandLine = "\"" + program + "\"";
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA(program.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process))
        return -1;
    bool found = false;
    FILETIME shown = {};
    for (int waited = 0; waited < 60000 && !found; waited++) {
        found = processwindow::FindShown(process.dwProcessId, title) != nullptr;
        GetSystemTimeAsFileTime(&shown);
        if (!found)
            Sleep(1);
    }
    FILETIME created, exited, kernel, user;
    bool timed = GetProcessTimes(process.hProcess, &created, &exited, &kernel, &user) != 0;
    TerminateProcess(process.hProcess, 0);
    WaitForSingleObject(process.hProcess, 10000);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    if (!found || !timed)
        return -1;
    return double(FileTimeValue(shown) - FileTimeValue(created)) / 10000.0;
}

struct Figures {
    double best;
    double median;
};

Figures Summary(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return {times.front(), times[times.size() / 2]};
}

// Rounds alternate between the two programs, so that a load on the machine
// that comes and goes weighs on both alike.
bool Measure(const std::string& built, const std::string& plain, const char* title, int rounds, Figures* builtFigures,
             Figures* plainFigures)
{
    std::vector<double> builtTimes, plainTimes;
    for (int i = 0; i < rounds; i++) {
        double builtTime = TimeToWindow(built, title);
        double plainTime = TimeToWindow(plain, title);
        if (builtTime < 0 || plainTime < 0)
            return false;
        builtTimes.push_back(builtTime);
        plainTimes.push_back(plainTime);
    }
    *builtFigures = Summary(builtTimes);
    *plainFigures = Summary(plainTimes);
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        fprintf(stderr, "usage: start_bench <built.exe> <plain.exe> [title] [rounds]\n");
        return 2;
    }
    const char* title = argc > 3 ? argv[3] : "Sample";
    int rounds = argc > 4 ? std::max(1, atoi(argv[4])) : 9;
    Figures built = {}, plain = {};
    // One start of each first, so that neither pays for loading the system's
    // libraries from disk alone.
    TimeToWindow(argv[1], title);
    TimeToWindow(argv[2], title);
    if (!Measure(argv[1], argv[2], title, rounds, &built, &plain)) {
        fprintf(stderr, "a program did not show its window \"%s\"\n", title);
        return 1;
    }
    printf("start to first dialog, %d rounds (best / median, ms)\n", rounds);
    printf("  built executable      %8.1f / %8.1f\n", built.best, built.median);
    printf("  plain Win32 program   %8.1f / %8.1f\n", plain.best, plain.median);
    printf("  ratio (best)          %8.2f   goal: at most 1.1\n", built.best / plain.best);
    printf("  ratio (median)        %8.2f\n", built.median / plain.median);
    return 0;
}
