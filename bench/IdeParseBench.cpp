// The IDE's background re-parse of a generated project (200 sources, about
// 40,000 lines) through PThreadProject's worker, beside the same project
// loaded and compiled directly with LoadSources and LoadProgram, in one run.
//
//   bench/run-ide.sh [sources rounds]   (default 200 3)
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "RuntimeClasses.h"
#include "BenchClock.h"
#include "PApp.h"
#include "PProject.h"
#include "PSource.h"
#include "PThreadProject.h"
#include "PWndApp.h"
#include "SDisk.h"
#include "SdkStartup.h"

namespace {

// About 200 lines a source: a class with two members and 22 functions.
std::string MakeSource(int index)
{
    // With index 7 the class is Part7 and its functions Part7.F0 to Part7.F21. The five header
    // lines and 22 times nine function lines make 203 lines a source.
    std::string name = "Part" + std::to_string(index);
    std::string text = "object " + name + "\r\n{\r\nInteger a\r\nString s\r\n}\r\n";
    for (int f = 0; f < 22; f++) {
        text += "function Integer " + name + ".F" + std::to_string(f) + "(Integer x)\r\n{\r\n";
        text += "Integer y = x * " + std::to_string(f) + "\r\n";
        text += "if y > 10\r\ny = y - 1\r\nend\r\n";
        text += "s = \"value\"\r\n";
        text += "return y + a\r\n}\r\n";
    }
    return text;
}

// The folder must end in a backslash, because the names below are appended to it directly. It is
// deleted first, so files of an earlier run with more sources cannot stay behind. The line total
// goes to *lines, the project file's path is returned.
std::string MakeProject(const std::string& folder, int sources, int* lines)
{
    SDisk disk;
    disk.DeleteFolder(folder.c_str(), true);
    disk.CreateFolder((folder + "res\\source").c_str(), true);
    *lines = 0;
    for (int i = 0; i < sources; i++) {
        // Source 0 declares PokApplication in four lines instead of a part, so the default 200
        // sources give 199 * 203 + 4 = 40,401 lines.
        std::string text = i == 0 ? "object PokApplication\r\n{\r\nInteger n\r\n}\r\n" : MakeSource(i);
        for (char c : text)
            *lines += c == '\n';
        // Binary mode keeps the \r\n pairs as they are; text mode would write \r\r\n. The unnamed
        // stream closes at the end of the statement, so the file is complete before anything reads
        // it.
        std::ofstream(folder + "res\\source\\part" + std::to_string(i) + ".src", std::ios::binary) << text;
    }
    std::string path = folder + "bench.mvk";
    std::ofstream(path, std::ios::binary)
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<xml><general><version value=\"1.0.0.0\"/></general>"
           "<application><name value=\"bench\"/></application><versions><version><name value=\"Release\"/>"
           "</version><default value=\"Release\"/></versions></xml>\r\n";
    return path;
}

void Pump()
{
    MSG msg;
    // The null window takes the messages of all windows of this thread, so the loop also serves
    // windows created inside the classes under test.
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    RegisterRuntimeClasses();
    int sources = argc > 1 ? atoi(argv[1]) : 200;
    int rounds = argc > 2 ? atoi(argv[2]) : 3;
    InitSdk(GetModuleHandleA(nullptr), SW_HIDE, false, false, false);
    SDisk disk;
    std::string folder = std::string(disk.GetTempFolder().GetBuffer()) + "mivoka-ide-bench\\";
    int lines = 0;
    std::string path = MakeProject(folder, sources, &lines);
    PProject project;
    if (!project.Load(path.c_str())) {
        printf("The generated project cannot be read.\n");
        return 1;
    }
    SStringArray modules;
    // Both start far above a real time, so the first round replaces them.
    double direct = 1e9, worker = 1e9;
    {
        // The block destroys the parser and then its owner before UninitSdk runs.
        PWndApp owner;
        PThreadProject parser(&owner);
        parser.Start(false);
        // Waiting here keeps the worker thread's start-up out of the first round's time.
        while (!parser.IsLoopRunning())
            Sleep(1);
        for (int round = 0; round < rounds; round++) {
            double start = Now();
            // Constructed after the clock starts, so setting them up counts; their destruction at
            // the end of the round falls outside both times.
            PSource source;
            PApp program;
            source.LoadSources(path.c_str(), &project.includes, nullptr);
            program.LoadProgram(folder.c_str(), &source, &modules, false, false, false, nullptr);
            double took = Now() - start;
            direct = took < direct ? took : direct;

            parser.TakeSnapshot(project, "Release", modules);
            // Read before the task is posted: a count taken afterwards could already include this
            // parse, and the loop below would wait for one more that never comes.
            int before = parser.GetParseCount();
            start = Now();
            parser.PostTask(0LL, 0);
            // Delivered: the worker's pair reached the GUI thread.
            while (parser.GetParseCount() == before || parser.GetPairCount() > 1) {
                // The wait must pump, since the result is handed over on this thread. Sleep(0)
                // only gives up the time slice; a longer sleep would be added to the worker's
                // time.
                Pump();
                Sleep(0);
            }
            took = Now() - start;
            worker = took < worker ? took : worker;
        }
        parser.Stop();
    }
    printf("re-parse of %d sources, %d lines (best of %d)\n", sources, lines, rounds);
    printf("  PThreadProject worker:        %8.1f ms\n", worker * 1000);
    printf("  LoadSources + LoadProgram:    %8.1f ms\n", direct * 1000);
    printf("  ratio:                        %8.2f (goal at most 1.10)\n", worker / direct);
    disk.DeleteFolder(folder.c_str(), true);
    UninitSdk();
    return 0;
}
