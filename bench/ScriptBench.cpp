// The script benchmark: the five programs of bench/script/project, loaded,
// compiled and run by the runtimes' engine (the release build), timed from
// inside the process so that Wine's start-up is not counted. Prints one
// line per step: name, seconds, result. bench/run-script.sh puts the
// figures beside Lua's and Python's.
//
//   script_bench.exe <project folder>
#include <stdio.h>
#include <windows.h>

#include <string>

#include "PObjGlobal.h"
#include "ScriptCall.h"
#include "ScriptHost.h"

using namespace scripthost;

namespace {

double Now()
{
    static LARGE_INTEGER frequency;
    if (!frequency.QuadPart)
        QueryPerformanceFrequency(&frequency);
    LARGE_INTEGER count;
    QueryPerformanceCounter(&count);
    return (double)count.QuadPart / (double)frequency.QuadPart;
}

bool Run(ScriptHost& host, const char* name, const char* function, long long n)
{
    SValue result;
    double start = Now();
    bool ok = host.Call(function, {Int(n)}, &result);
    double seconds = Now() - start;
    if (!ok) {
        printf("%s failed\n", name);
        return false;
    }
    // The string program answers its text; the others a number.
    long long value = result.IsString() ? result.GetString().GetLength() : result.GetInteger();
    printf("%s %.4f %lld\n", name, seconds, value);
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        fprintf(stderr, "usage: script_bench <project folder>\n");
        return 2;
    }
    ScriptHost host;
    double start = Now();
    if (!host.Read(argv[1])) {
        fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    double read = Now();
    if (!host.Compile()) {
        fprintf(stderr, "the program does not compile\n");
        return 1;
    }
    double compiled = Now();
    if (!host.Start()) {
        fprintf(stderr, "the program does not start\n");
        return 1;
    }
    double started = Now();
    printf("load %.4f 0\ncompile %.4f 0\nstart %.4f 0\n", read - start, compiled - read,
           started - compiled);
    bool ok = Run(host, "fib", "Fib", 27) && Run(host, "loop", "CountLoop", 10000000) &&
              Run(host, "concat", "Concat", 100000) && Run(host, "sort", "SortBench", 200000) &&
              Run(host, "calls", "Calls", 1000000);
    host.Stop();
    return ok ? 0 : 1;
}
