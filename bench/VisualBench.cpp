// Opening a visual model of 200 classes with 20 routines each, beside the
// engine's plain compile of the same stored source in the same run.
//
//   visual_bench.exe [classes routines rounds]   (default 200 20 3)
#include <cstdio>
#include <cstdlib>
#include <string>

#include "RuntimeClasses.h"
#include "BenchClock.h"
#include "PApp.h"
#include "PBug.h"
#include "PSource.h"
#include "PVisual.h"
#include "SDisk.h"
#include "SFileMem.h"
#include "TestFiles.h"
#include "VisualHost.h"

namespace {

// Names are built from the two indexes, as in Class3.Routine1, so none repeats. All routines share
// one body, and the source grows evenly: the default 200 by 20 gives 4,000 routines.
std::string ClassSource(int c, int routines)
{
    const std::string name = "Class" + std::to_string(c);
    std::string text = "object " + name + "\r\n{\r\n\tconstant LIMIT 10 hidden\r\n"
                       "\t//00000001 m_dlg\r\n\tDialog _00000001 new hidden\r\n}\r\n";
    for (int r = 0; r < routines; ++r) {
        text += "function Integer " + name + ".Routine" + std::to_string(r) +
                "(Integer pA, Integer pB = 2)\r\n{\r\n\tInteger total new\r\n\t// User\r\n"
                "\t//=adds up\r\n\ttotal=pA+pB\r\n\tif total>LIMIT\r\n\t\ttotal=LIMIT\r\n"
                "\telse\r\n\t\ttotal=total*2\r\n\tend\r\n\twhile total>0\r\n\t\ttotal--\r\n"
                "\tend\r\n\treturn total\r\n}\r\n";
    }
    return text;
}

// The document carries only a section and a version. The classes are not passed in here: main puts
// them in vcg\source.dat under the folder it gives the host.
bool LoadVisual(const std::string& res, PVisual& visual)
{
    SFileMem document;
    document.New(0);
    document.WriteLine("[main]");
    document.WriteLine("version=1.0.0.0");
    document.Begin();
    return visual.Load(&document);
}

// True only if the program loads and the list of bugs stays empty, so a load that succeeds but
// reports something still counts as a failure.
bool PlainCompile(const std::string& source)
{
    SFileMem stream;
    stream.New(0);
    stream.Write(source.data(), int(source.size()));
    stream.Begin();
    PSource reader;
    SArray<PBug*> bugs;
    reader.LoadSourceStream(&stream, nullptr, &bugs, "VisualCodeGenerator.src", true);
    PApp app;
    const bool ok = app.LoadProgram(nullptr, &reader, nullptr, false, false, true, &bugs);
    // Read before DeleteAll, which empties the list the answer depends on.
    const bool clean = bugs.GetCount() == 0;
    bugs.DeleteAll();
    return ok && clean;
}

}  // namespace

int main(int argc, char** argv)
{
    RegisterRuntimeClasses();
    const int classes = argc > 1 ? atoi(argv[1]) : 200;
    const int routines = argc > 2 ? atoi(argv[2]) : 20;
    const int rounds = argc > 3 ? atoi(argv[3]) : 3;
    SDisk disk;
    const std::string res = std::string(disk.GetTempFolder().GetBuffer()) + "visual_bench\\res\\";
    disk.CreateFolder((res + "vcg").c_str(), true);
    // A backup left by an earlier run must not lie beside the new source.
    disk.DeleteFile((res + "vcg\\source.bak").c_str());
    std::string raw;
    for (int c = 0; c < classes; ++c)
        raw += ClassSource(c, routines);
    testfiles::WriteAll(res + "vcg\\source.dat", raw);
    testfiles::WriteAll(res + "vcg\\dialog.dat", "");

    // The stored form is what the generator writes: load the raw text once
    // and store it back.
    NullVisualHost host(res.c_str());
    std::string stored;
    {
        PVisual visual(&host);
        if (!LoadVisual(res, visual)) {
            fprintf(stderr, "the benchmark model does not load\n");
            return 1;
        }
        SFileMem out;
        out.New(0);
        visual.GenerateSource(&out, nullptr);
        // The size is passed along, so the copy does not depend on a terminator in the stream's
        // buffer.
        stored.assign(out.GetData(), size_t(out.GetSize()));
        testfiles::WriteAll(res + "vcg\\source.dat", stored);
    }
    // The rounds below ignore what PlainCompile returns, so a source that fails has to be caught
    // here, before any time is taken.
    if (!PlainCompile(stored)) {
        fprintf(stderr, "the stored source does not compile cleanly\n");
        return 1;
    }
    double open = 1e9;
    double compile = 1e9;
    for (int round = 0; round < rounds; ++round) {
        double start = Now();
        {
            PVisual visual(&host);
            LoadVisual(res, visual);
        }
        const double opened = Now() - start;
        start = Now();
        PlainCompile(stored);
        const double compiled = Now() - start;
        // The two minimums are kept apart, so the best open and the best compile may come from
        // different rounds.
        open = opened < open ? opened : open;
        compile = compiled < compile ? compiled : compile;
    }
    printf("visual model of %d classes x %d routines (%zu bytes of source), best of %d:\n", classes,
           routines, stored.size(), rounds);
    printf("  open the model (read, compile, rebuild)  %8.3f s\n", open);
    printf("  plain compile of the same source         %8.3f s\n", compile);
    // Opening in 0.9 s against a compile of 0.5 s prints 1.80, which meets the goal.
    printf("  ratio                                    %8.2f (goal: at most 2)\n", open / compile);
    return 0;
}
