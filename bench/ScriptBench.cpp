// The script benchmark: the programs of bench/script/project, loaded,
// compiled and run by the runtimes' engine (script_bench, the release build)
// or by the engine the tests run (script_bench_diag, the diagnostic build),
// timed from inside the process so that Wine's start-up is not counted. Each program
// runs its rounds (five, three for the long ones) and its best time counts.
// Prints one line per step: name, seconds, result. bench/run-script.sh puts
// the figures beside Lua's and Python's. A program name as the second
// argument runs that one alone (run-script.sh runs the languages program by
// program; a profiler), a count after it runs it that many rounds (a profile
// of a short program needs more samples than five rounds give).
//
//   script_bench[_diag].exe <project folder> [program [rounds]]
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


// A count of rounds from the command line, for every program (0: each its
// own).
int g_rounds = 0;

// The sizes and rounds are those of bench.lua and bench.py.
struct Program {
    const char* name;
    const char* function;
    long long n;
    int rounds;
};

const Program kPrograms[] = {
    {"fib", "Fib", 27, 5},
    {"loop", "CountLoop", 10000000, 5},
    {"loopinc", "CountLoopInc", 10000000, 5},
    {"concat", "Concat", 100000, 5},
    {"join", "Join", 100000, 5},
    {"sort", "SortBench", 200000, 5},
    {"sort20k", "SortBench", 20000, 5},
    {"calls", "Calls", 1000000, 5},
    {"calls3", "Calls3", 1000000, 5},
    {"deep", "Deep", 20000, 5},
    {"nbody", "NBody", 500000, 3},
    {"spectral", "Spectral", 500, 3},
    {"trees", "BinaryTrees", 16, 3},
    {"fannkuch", "Fannkuch", 9, 3},
    {"words", "WordCount", 200000, 5},
    {"dispatch", "Dispatch", 1000000, 5},
};

bool Run(ScriptHost& host, const Program& program)
{
    SValue result;
    double seconds = 0;
    int rounds = g_rounds > 0 ? g_rounds : program.rounds;
    for (int round = 0; round < rounds; round++) {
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
    // The text programs answer their text, whose length the twins give; a
    // Float result is compared to nine decimals.
    if (result.IsString())
        printf("%s %.4f %d\n", program.name, seconds, result.GetString().GetLength());
    else if (result.IsFloat())
        printf("%s %.4f %.9f\n", program.name, seconds, result.GetFloat());
    else
        printf("%s %.4f %lld\n", program.name, seconds, result.GetInteger());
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
#if !MIVOKA_DIAGNOSTIC
    // The first read has the program stored for the release engine; the
    // timed one reads the stored program as a runtime does. The diagnostic
    // engine reads the sources themselves, once.
    if (!host.Read(argv[1])) {
        fprintf(stderr, "cannot store %s: %s\n", argv[1], host.Errors().c_str());
        return 1;
    }
#endif
    double start = Now();
    if (!host.Read(argv[1])) {
        fprintf(stderr, "cannot read %s: %s\n", argv[1], host.Errors().c_str());
        return 1;
    }
    double read = Now();
    if (!host.Compile()) {
        fprintf(stderr, "the program does not compile: %s\n", host.Errors().c_str());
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
