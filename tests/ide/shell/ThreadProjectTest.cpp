// The background re-parse: a save wakes the worker and every open source
// document receives the new pair; quick saves leave one pair; a version
// change re-parses at once with its keywords; closing waits for a parse in
// progress; and the engine compiles one project on eight threads at once
// with the same result as one compile.
#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "PApp.h"
#include "PDoc.h"
#include "PObjectDefinition.h"
#include "PSource.h"
#include "PThreadProject.h"
#include "PWndApp.h"
#include "SDisk.h"
#include "SMessageBox.h"
#include "SdkStartup.h"
#include "TestPaths.h"
#include "TestFiles.h"

namespace {

using testfiles::WriteAll;

// Empties the queue without blocking, then sleeps 10 ms; that pause is what turns the 2000 rounds
// of WaitForDeliveries into about 20 seconds.
void PumpOnce()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    Sleep(10);
}

// Answers No at once, so no SDK message box can hold up an unattended run.
int FakeBox(HWND owner, const char* text, const char* caption, UINT type)
{
    return IDNO;
}

const char kMain[] = "object PokApplication\r\n{\r\nInteger n\r\n}\r\n";
// Assigns n, which kMain declares, so this text compiles only together with kMain.
const char kHello[] = "function PokApplication.Hello()\r\n{\r\nn = 1\r\n}\r\n";
// The _ifdef keeps Extra out of the program unless the selected version carries the keyword EXTRA.
const char kExtra[] = "_ifdef EXTRA\r\nfunction PokApplication.Extra()\r\n{\r\nn = 2\r\n}\r\n_end\r\n";

// Builds a project under the temp folder and returns the path of its .mvk file. The name serves as
// folder, file and application name, so each test passes its own to keep their files apart.
std::string MakeProject(const std::string& name, const std::string& main, int moreSources = 0)
{
    std::string folder = testpaths::TempDir() + name + "\\";
    SDisk disk;
    // Removes what an earlier run left, since an old part file would otherwise still lie among the
    // sources.
    disk.DeleteFolder(folder.c_str(), true);
    disk.CreateFolder((folder + "res\\source").c_str(), true);
    WriteAll(folder + "res\\source\\main.src", main);
    for (int i = 0; i < moreSources; i++) {
        // Each part holds one object with 20 functions, so 60 parts give the compiler 1200
        // functions and 12 parts give 240.
        std::string text = "object Part" + std::to_string(i) + "\r\n{\r\nInteger a\r\nString s\r\n}\r\n";
        for (int f = 0; f < 20; f++) {
            text += "function Integer Part" + std::to_string(i) + ".F" + std::to_string(f) +
                    "(Integer x)\r\n{\r\nInteger y = x * " + std::to_string(f) +
                    "\r\nif y > 10\r\ny = y - 1\r\nend\r\nreturn y + a\r\n}\r\n";
        }
        WriteAll(folder + "res\\source\\part" + std::to_string(i) + ".src", text);
    }
    // Version1 is the default and has no keywords; only Version2 defines EXTRA.
    WriteAll(folder + name + ".mvk",
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<xml><general><version value=\"1.0.0.0\"/>"
             "</general><application><name value=\"" + name + "\"/></application><versions>"
             "<version><name value=\"Version1\"/></version>"
             "<version><name value=\"Version2\"/><keywords value=\"EXTRA\"/></version>"
             "<default value=\"Version1\"/></versions></xml>\r\n");
    return folder + name + ".mvk";
}

// A null program or an absent class also answers false, so a false result alone does not prove
// that a program was compiled.
bool Knows(PApp* app, const char* function)
{
    PObjectDefinition* cls = app ? app->FindDefinitionByName("PokApplication") : nullptr;
    return cls && cls->FindFunction(function) >= 0;
}

class ThreadProjectTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitSdk(GetModuleHandleA(nullptr), SW_SHOWNORMAL, false, false, false);
        SetSdkMessageBoxFunction(FakeBox);
        app = new PWndApp();
        ASSERT_TRUE(app->Create());
        app->ShowWindow(SW_SHOW);
        PumpOnce();
    }
    // The window goes while the SDK is still up, the reverse of the order in SetUp.
    void TearDown() override
    {
        delete app;
        app = nullptr;
        SetSdkMessageBoxFunction(nullptr);
        UninitSdk();
    }
    // Pumps until the document has had count deliveries, at most 20 s.
    bool WaitForDeliveries(PDoc* document, int count)
    {
        // The count is a running total, so callers pass an earlier reading plus the deliveries
        // they expect.
        for (int i = 0; i < 2000 && document->GetParseDeliveries() < count; i++)
            PumpOnce();
        return document->GetParseDeliveries() >= count;
    }

    PWndApp* app = nullptr;
};

}  // namespace

TEST_F(ThreadProjectTest, ASavedFunctionReachesTheProgramAndEverySourceDocument)
{
    std::string project = MakeProject("ParseSave", kMain);
    ASSERT_TRUE(app->OpenProject(project.c_str()));
    ASSERT_NE(app->GetApp(), nullptr);
    EXPECT_FALSE(Knows(app->GetApp(), "Hello"));
    std::string res = testpaths::TempDir() + "ParseSave\\res\\";
    WriteAll(res + "source\\other.src", "");
    // other.src was written after the project was opened, so the resources are read again before
    // it is opened as a document.
    app->GetResourceCtrl()->RefreshAll();
    ASSERT_TRUE(app->OpenDocument(DOC_SOURCE, (res + "source\\main.src").c_str()));
    ASSERT_TRUE(app->OpenDocument(DOC_SOURCE, (res + "source\\other.src").c_str()));
    PDoc* first = app->GetDoc(0);
    PDoc* second = app->GetDoc(1);
    EXPECT_EQ(first->GetParseApp(), app->GetApp());
    // Read before the wake; a later reading could already include the new delivery, and the wait
    // would then run out.
    int before = first->GetParseDeliveries();

    WriteAll(res + "source\\main.src", std::string(kMain) + kHello);
    app->WakeParser();
    ASSERT_TRUE(WaitForDeliveries(first, before + 1));
    EXPECT_TRUE(Knows(app->GetApp(), "Hello"));
    EXPECT_EQ(first->GetParseApp(), app->GetApp());
    EXPECT_EQ(second->GetParseApp(), app->GetApp());
    EXPECT_EQ(first->GetParseSource(), app->GetSource());
    EXPECT_EQ(app->GetParser()->GetPairCount(), 1);

    // Three quick saves: each is delivered, one pair stays.
    int delivered = first->GetParseDeliveries();
    for (int i = 0; i < 3; i++)
        app->WakeParser();
    // Expects one delivery for each wake: were two wakes merged into one parse, the total would
    // stop at delivered + 2 and the wait would fail.
    ASSERT_TRUE(WaitForDeliveries(first, delivered + 3));
    EXPECT_EQ(app->GetParser()->GetPairCount(), 1);
    EXPECT_EQ(first->GetParseApp(), app->GetApp());
}

TEST_F(ThreadProjectTest, AnotherVersionReparsesAtOnceWithItsKeywords)
{
    std::string project = MakeProject("ParseVersion", std::string(kMain) + kExtra);
    ASSERT_TRUE(app->OpenProject(project.c_str()));
    EXPECT_FALSE(Knows(app->GetApp(), "Extra"));
    ASSERT_TRUE(app->SelectVersion("Version2"));
    // No messages are pumped after SelectVersion, so the new program must be in place when the
    // call returns.
    EXPECT_TRUE(Knows(app->GetApp(), "Extra"));
    ASSERT_TRUE(app->SelectVersion("Version1"));
    EXPECT_FALSE(Knows(app->GetApp(), "Extra"));
    EXPECT_EQ(app->GetParser()->GetPairCount(), 1);
}

TEST_F(ThreadProjectTest, StoppingWaitsForTheParseInProgress)
{
    std::string project = MakeProject("ParseStop", kMain, 60);
    ASSERT_TRUE(app->OpenProject(project.c_str()));
    PThreadProject* parser = app->GetParser();
    int before = parser->GetParseCount();
    app->WakeParser();
    // Gives the worker time to begin on the 60 parts, so that Stop meets a parse under way.
    Sleep(20);
    ASSERT_TRUE(parser->Stop());
    // Exactly one more parse is counted once Stop returns, so the one begun by the wake was not
    // dropped.
    EXPECT_EQ(parser->GetParseCount(), before + 1);
    EXPECT_FALSE(parser->IsRunning());
}

// Compiles on several threads at once must not share mutable state.
TEST(EngineThreadsTest, EightParallelCompilesMatchASerialOne)
{
    std::string project = MakeProject("ParseParallel", std::string(kMain) + kHello, 12);
    std::string folder = testpaths::TempDir() + "ParseParallel\\";
    // Each call has its own source, program and lists and writes only to its own string; the
    // captured paths are just read. Any difference between threads must therefore come from state
    // inside the engine.
    auto compile = [&](std::string* out) {
        PSource source;
        PApp program;
        SStringArray includes, modules;
        source.LoadSources(project.c_str(), &includes, nullptr);
        program.LoadProgram(folder.c_str(), &source, &modules, false, false, false, nullptr);
        std::string text;
        // The summary lists class names and function counts in definition order, so a changed
        // order fails the comparison too.
        for (int i = 0; i < program.GetDefinitionCount(); i++) {
            PObjectDefinition* cls = program.GetDefinition(i);
            text += std::string(cls->GetName().GetBuffer() ? cls->GetName().GetBuffer() : "") + ":" +
                    std::to_string(cls->GetFunctionCount()) + ";";
        }
        *out = text;
    };
    std::string serial;
    compile(&serial);
    // Parts are numbered from 0, so Part11 is the last of 12. Without this check, compiles that
    // all produced nothing would still match each other.
    ASSERT_NE(serial.find("Part11:"), std::string::npos);
    // Sized before the threads start, so the element addresses handed to them stay valid.
    std::vector<std::string> results(8);
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; i++)
        threads.emplace_back(compile, &results[i]);
    // All threads are joined before the results are read; destroying a thread that is still
    // joinable would end the process.
    for (std::thread& thread : threads)
        thread.join();
    for (const std::string& result : results)
        EXPECT_EQ(result, serial);
}
