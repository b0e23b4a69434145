// The array benchmark: a million integers in the script's IntegerArray,
// sorted by the array's own Sort and by the merge sort of
// bench/script/arrays, run by the runtimes' engine (array_bench, the release
// build, whose test host has store_program compile the source) or by the
// engine the tests run (array_bench_diag) and timed from inside the
// process. Prints one line per sort: name, seconds
// (the sort alone), checksum of the sorted numbers. bench/run-arrays.sh puts
// the figures beside Lua's and Python's.
//
//   array_bench[_diag].exe <project folder> [count]
#include <stdio.h>
#include <stdlib.h>
#include <windows.h>

#include "BenchClock.h"
#include "ScriptCall.h"
#include "ScriptHost.h"

using namespace scripthost;

namespace {


// Fills the array, times the sort, then checks what it left.
bool Run(ScriptHost& host, const char* name, const char* function, long long n)
{
    SValue checksum;
    if (!host.Call("Fill", {Int(n)})) {
        printf("%s failed\n", name);
        return false;
    }
    double start = Now();
    bool ok = host.Call(function, {Int(n)});
    double seconds = Now() - start;
    if (!ok || !host.Call("Checksum", {}, &checksum)) {
        printf("%s failed\n", name);
        return false;
    }
    printf("%s %.4f %lld\n", name, seconds, checksum.GetInteger());
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        fprintf(stderr, "usage: array_bench <project folder> [count]\n");
        return 2;
    }
    long long n = argc > 2 ? atoll(argv[2]) : 1000000;
    ScriptHost host;
    if (!host.Load(argv[1]) || !host.Start()) {
        fprintf(stderr, "cannot run %s\n", argv[1]);
        return 1;
    }
    // The profiler (bench/profile.sh merge) samples from this line on.
    printf("start 0 0\n");
    fflush(stdout);
    bool ok = Run(host, "native", "NativeSort", n) && Run(host, "merge", "MergeSort", n);
    host.Stop();
    return ok ? 0 : 1;
}
