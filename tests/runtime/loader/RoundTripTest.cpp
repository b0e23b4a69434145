// Every runnable fixture program of the engine's tests makes the round trip:
// the diagnostic build compiles it and writes a built file around a small
// stand-in runtime image; the release build loads that file and must find
// the same members and give the same call results and run-time failures.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "BuiltFile.h"
#include "LoadBuiltProject.h"
#include "PApp.h"
#include "PObjectDefinition.h"
#include "RoundTrip.h"
#include "SDisk.h"
#include "SFileMem.h"
#include "SResource.h"
#include "TestPaths.h"

#if MIVOKA_DIAGNOSTIC
#include "ScriptHost.h"
#endif

using namespace roundtrip;

namespace {

const char kStandInImage[] = "MZ stand-in runtime image";

// The writing and the loading test both take the path from here: the program "basics" becomes
// basics.exe in the shared folder, with basics.expect beside it.
std::string BuiltPath(const Program& program)
{
    return SharedFolder() + program.name + ".exe";
}

std::string ExpectPath(const Program& program)
{
    return SharedFolder() + program.name + ".expect";
}

#if MIVOKA_DIAGNOSTIC

std::string SourceFolder(const Program& program)
{
    return testpaths::DataDir() + "..\\..\\" + program.folder;
}

// The program's outcomes in the diagnostic build; a call that stops the
// program is followed by a fresh start.
std::string RunCalls(const Program& program, const std::string& folder,
                     const std::vector<std::string>& storedNames)
{
    std::ostringstream out;
    scripthost::ScriptHost* host = nullptr;
    for (size_t i = 0; i < program.calls.size(); i++) {
        // A host is made for the first call and again after a call that stopped the program;
        // otherwise the state carries over. The release test restarts at the same points, so both
        // sides see the same history.
        if (!host || !host->App().IsRunning()) {
            delete host;
            host = new scripthost::ScriptHost;
            host->SetModule(program.module);
            EXPECT_TRUE(host->Load(folder) && host->Start()) << program.name << host->Errors();
        }
        const Call& call = program.calls[i];
        // The call uses the source name, because this host was loaded from source, while the line
        // records the stored name the release test has to call. A program without calls, such as
        // "module", gives an empty text.
        out << storedNames[i] << "\t" << Outcome(host->App(), call.function, call.args) << "\n";
    }
    delete host;
    return out.str();
}

// The stored name of each called function, found by its row in the main
// class before and after the writer renamed the rows.
std::vector<std::string> StoredNames(const Program& program, PObjectDefinition* main,
                                     const std::vector<int>& rows)
{
    // A row index stays valid when the row's name changes, which is why it links the two names. A
    // function that was not found has a negative row and gives "?".
    std::vector<std::string> names;
    for (size_t i = 0; i < program.calls.size(); i++)
        names.push_back(rows[i] < 0 ? "?" : main->GetFunctionName(rows[i]).GetBuffer());
    return names;
}

// For each program the steps depend on one another: copy the project, add the note, load, remember
// the rows, write the program block, then the resource package, then the built file. The
// expectation file comes last and holds the class description, a line "--" and one line per call.
TEST(RoundTripTest, TheDiagnosticBuildWritesEachProgramAsABuiltFile)
{
    SDisk disk;
    ASSERT_TRUE(disk.CreateFolder(SharedFolder().c_str(), true));
    for (const Program& program : Programs()) {
        std::string folder = testpaths::TempDir() + program.name + "\\";
        ASSERT_TRUE(CopyProject(SourceFolder(program), folder)) << program.name;
        disk.CreateFolder((folder + "res\\text").c_str(), true);
        ASSERT_TRUE(WriteFileText(folder + "res\\" + kNoteEntry, kNoteText)) << program.name;

        scripthost::ScriptHost host;
        host.SetModule(program.module);
        ASSERT_TRUE(host.Load(folder)) << program.name << ": " << host.Errors();
        PObjectDefinition* main = host.App().GetMainDefinition();
        ASSERT_NE(nullptr, main) << program.name;
        // Taken before WriteProgram, since afterwards the source names may no longer be found.
        std::vector<int> rows;
        for (const Call& call : program.calls)
            rows.push_back(main->FindFunction(call.function));

        SFileMem key, block, package, image;
        ASSERT_TRUE(builtfile::MakeKeyBlock(&key));
        ASSERT_TRUE(host.App().WriteProgram(&block, &key)) << program.name;
        // Names and members are read after WriteProgram, so that they show the replaced names the
        // release build will find.
        std::vector<std::string> names = StoredNames(program, main, rows);
        std::string members = Describe(host.App());

        SResource resources;
        resources.SetFolder((folder + "res").c_str());
        ASSERT_TRUE(resources.AddEntry(kNoteEntry));
        // The same key block serves the program block and the resource package and then goes into
        // the built file, so it is set to its beginning before the second use.
        key.Begin();
        ASSERT_TRUE(resources.SetKey(&key));
        ASSERT_TRUE(resources.WritePackage(&package, program.compress, "source\\"));
        image.Write(kStandInImage);
        // The parts hold only pointers to the local blocks, which must live until WriteBuiltFile
        // returns.
        builtfile::Parts parts;
        parts.runtimeImage = &image;
        parts.keyBlock = &key;
        parts.resourcePackage = &package;
        parts.programBlock = &block;
        ASSERT_TRUE(builtfile::WriteBuiltFile(BuiltPath(program).c_str(), parts)) << program.name;

        // RunCalls loads the folder again into hosts of its own, because the names in this host
        // have already been replaced.
        std::string expect = members + "--\n" + RunCalls(program, folder, names);
        ASSERT_TRUE(WriteFileText(ExpectPath(program), expect)) << program.name;
    }
}

#else

// One built file loaded and started, together with the temporary files the load lists in temps.
// Load can be called again on the same object: it unloads the previous program first. The test
// reads app and resources directly.
class LoadedProgram {
public:
    ~LoadedProgram() { Unload(); }

    // StartApplication runs only when the load succeeded. After a failure temps may already have
    // entries; the next Unload or the destructor deletes those files.
    bool Load(const std::string& path, bool module)
    {
        Unload();
        return LoadBuiltFile(path.c_str(), &disk, &app, &resources, &temps, module) &&
               app.StartApplication(&resources);
    }
    // The program is stopped before its temporary files are deleted, as it may still be using
    // them. Emptying the list keeps a second call from deleting the same paths again.
    void Unload()
    {
        if (app.IsRunning())
            app.StopApplication(false);
        for (int i = 0; i < temps.GetCount(); i++)
            disk.DeleteFile(temps.Get(i).GetBuffer());
        temps.DeleteAll();
    }

    SDisk disk;
    PApp app;
    SResource resources;
    SStringArray temps;
};

// Needs the files of the diagnostic test, so that one has to run first.
TEST(RoundTripTest, TheReleaseBuildLoadsEachBuiltFileAsTheSameProgram)
{
    for (const Program& program : Programs()) {
        std::string expect = ReadFileText(ExpectPath(program));
        ASSERT_FALSE(expect.empty()) << "no built file for " << program.name
                                     << " (written by runtime_loader_diag_tests)";
        // The first "--" line ends the class description; adding 3 skips the two dashes and the
        // line feed, leaving the call lines.
        size_t split = expect.find("--\n");
        ASSERT_NE(std::string::npos, split);
        std::istringstream calls(expect.substr(split + 3));

        LoadedProgram loaded;
        ASSERT_TRUE(loaded.Load(BuiltPath(program), program.module)) << program.name;
        EXPECT_EQ(expect.substr(0, split), Describe(loaded.app)) << program.name;
        SFileMem note;
        EXPECT_TRUE(loaded.resources.ReadEntry(&note, kNoteEntry, true)) << program.name;
        // Built with an explicit size, so a missing or additional byte at the end is noticed as
        // well.
        EXPECT_EQ(kNoteText, std::string(note.GetData(), note.GetSize())) << program.name;

        for (const Call& call : program.calls) {
            // Lines and calls advance together. When the file has too few lines, getline leaves an
            // empty text, no tab is found and the test stops here.
            std::string line;
            std::getline(calls, line);
            size_t tab = line.find('\t');
            ASSERT_NE(std::string::npos, tab) << program.name << " " << call.function;
            std::string stored = line.substr(0, tab);
            if (!loaded.app.IsRunning()) {
                ASSERT_TRUE(loaded.Load(BuiltPath(program), program.module)) << program.name;
            }
            EXPECT_EQ(line.substr(tab + 1), Outcome(loaded.app, stored.c_str(), call.args))
                << program.name << "." << call.function << " stored as " << stored;
        }
    }
}

#endif

}  // namespace
