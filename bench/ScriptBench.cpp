// The script benchmark: the programs of bench/script/project, loaded,
// compiled and run by the runtimes' engine (the release build), timed from
// inside the process so that Wine's start-up is not counted. Each program
// runs five times and its best time counts. Prints one line per step: name,
// seconds, result. bench/run-script.sh puts the figures beside Lua's and
// Python's. A program name as the second argument runs that one alone (for
// a profiler), a count after it runs it that many rounds (a profile of a
// short program needs more samples than five rounds give).
//
//   script_bench.exe <project folder> [program [rounds]]
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <windows.h>

#include <string>

#include "BenchClock.h"
#include "PObjGlobal.h"
#include "ScriptCall.h"
#include "ScriptHost.h"

using namespace scripthost;

namespace {


int g_rounds = 5;

struct Program {
    const char* name;
    const char* function;
    long long n;
};

const Program kPrograms[] = {
    {"fib", "Fib", 27},           {"loop", "CountLoop", 10000000}, {"concat", "Concat", 100000},
    {"sort", "SortBench", 200000}, {"calls", "Calls", 1000000},    {"calls3", "Calls3", 1000000},
    {"deep", "Deep", 20000},
};

bool Run(ScriptHost& host, const Program& program)
{
    SValue result;
    double seconds = 0;
    for (int round = 0; round < g_rounds; round++) {
        double start = Now();
        bool ok = host.Call(program.function, {Int(program.n)}, &result);
        double took = Now() - start;
        if (!ok) {
            printf("%s failed\n", program.name);
            return false;
        }
        if (round == 0 || took < seconds)
            seconds = took;
    }
    const char* name = program.name;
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
    // The first read has the program stored for the release engine; the
    // timed one reads the stored program as a runtime does.
    if (!host.Read(argv[1])) {
        fprintf(stderr, "cannot store %s: %s\n", argv[1], host.Errors().c_str());
        return 1;
    }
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
    // Seen at once through a pipe (the sampling profiler counts from here).
    fflush(stdout);
    if (argc > 3 && atoi(argv[3]) > 0)
        g_rounds = atoi(argv[3]);
    bool ok = true;
    for (const Program& program : kPrograms) {
        if (argc > 2 && strcmp(argv[2], program.name) != 0)
            continue;
        if (!Run(host, program)) {
            ok = false;
            break;
        }
    }
    host.Stop();
    return ok ? 0 : 1;
}
