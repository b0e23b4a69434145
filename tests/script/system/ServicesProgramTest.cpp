// Settings, the clipboard, the keyboard, the mouse and worker threads
// through the engine, with the SDK started as a program's GUI thread has it.
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <string>

#include "ProgramTestSupport.h"
#include "SDisk.h"
#include "SdkStartup.h"

using namespace scripthost;

namespace {

class ServicesProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitSdk(GetModuleHandleA(nullptr), SW_SHOWNORMAL, false, false, false);
        ASSERT_TRUE(host.Load(testpaths::DataDir() + "programs\\services")) << host.Errors();
        ASSERT_TRUE(host.Start()) << host.Errors();
    }

    void TearDown() override
    {
        host.Stop();
        UninitSdk();
    }

    std::string Answer(const char* function)
    {
        SValue got;
        EXPECT_TRUE(host.Call(function, {}, &got)) << function << ": " << host.Errors();
        return got.GetString().GetBuffer();
    }

    long long Number(const char* function, std::initializer_list<SValue> args = {})
    {
        SValue got;
        EXPECT_TRUE(host.Call(function, args, &got)) << function << ": " << host.Errors();
        return got.GetInteger();
    }

    scripthost::ScriptHost host;
};

TEST_F(ServicesProgramTest, IniInMemoryAndOnDisk)
{
    std::string path = testpaths::TempDir() + "settings.ini";
    DeleteFileA(path.c_str());
    programtest::ExpectResults(host, {
        {"IniInMemory", {},
         Text("1111101 al5111 [main]|ratio=2.5|count=5|NAME=al||[next]|k=v| 110 [main]||")},
        {"IniOnDisk", {Text(path.c_str())}, Text("010111 1v-71 11|00")},
    });
}

// Only what the script names is touched: one key of the test prefix.
TEST_F(ServicesProgramTest, RegistryRoundTripUnderTheTestKey)
{
    const char* key = "Software\\MivokaTest\\ScriptSystem";
    RegDeleteTreeA(HKEY_CURRENT_USER, key);
    programtest::ExpectResults(host, {
        {"RegistryRoundTrip", {Text(key)}, Text("14294967295 16513249abc 012 0100 110")},
    });
}

TEST_F(ServicesProgramTest, ClipboardTextAndFileBytes)
{
    programtest::ExpectResults(host, {
        {"ClipboardRoundTrip", {}, Text("1hello 11||30<xyz 10 0")},
    });
}

TEST_F(ServicesProgramTest, KeyAndMouseStates)
{
    programtest::ExpectResults(host, {
        {"KeyStates", {}, Text("0000 1130 00")},
        {"MouseMoves", {Int(100), Int(120)}, Text("100,120 1100,120 000")},
    });
}

// One capture at a time, and a capture the script cancels fires its event
// before the call returns. (Injected moves and releases do not reach a
// capture under the virtual display, so a whole drag is not played here.)
TEST_F(ServicesProgramTest, MouseCaptureIsCancelledWithItsEvent)
{
    EXPECT_EQ(11, Number("PressAndCapture"));
    EXPECT_EQ(0, Number("CaptureAgain"));
    EXPECT_EQ(1, Number("CancelDrag"));
    EXPECT_EQ("c1", Answer("Drags"));
    EXPECT_EQ(0, Number("CancelDrag"));
    host.Call("ReleaseLeft");
    EXPECT_EQ(0, host.ErrorCount()) << host.Errors();
}

TEST_F(ServicesProgramTest, ThreadRunsTasksAndReportsBack)
{
    EXPECT_EQ(1, Number("Start", {Int(0)}));
    EXPECT_EQ(0, Number("RunAgain")) << "a worker still lives";
    // Tasks reach a worker whose window exists: from OnStart on.
    ASSERT_TRUE(programtest::PumpUntil([&] { return Answer("Log").find("s0") == 0; })) << Answer("Log");
    host.Call("Send", {Int(5)});
    host.Call("SendText", {Int(-1), Text("x")});
    host.Call("Send", {Int(9)});
    ASSERT_TRUE(programtest::PumpUntil([&] { return Answer("Log").find("/p7") != std::string::npos; })) << Answer("Log");
    EXPECT_EQ("s0t5:0t4294967295:xt9:01e/p7:0", Answer("Log"));

    // A handler of OnStart that refuses: no task loop, OnEnd at once.
    ASSERT_TRUE(programtest::PumpUntil([&] { return Number("Start", {Int(1)}) == 1; }));
    ASSERT_TRUE(programtest::PumpUntil([&] { return Answer("Log").find("/p7") != std::string::npos; })) << Answer("Log");
    EXPECT_EQ("se/p7:0", Answer("Log"));

    // Waiting for the worker dispatches nothing: its parent task comes after.
    ASSERT_TRUE(programtest::PumpUntil([&] { return Number("StartAndWait") == 1; }));
    EXPECT_EQ("se/", Answer("Log"));
    ASSERT_TRUE(programtest::PumpUntil([&] { return Answer("Log") == "se/p7:0"; })) << Answer("Log");
    EXPECT_EQ(0, host.ErrorCount()) << host.Errors();
}

#if MIVOKA_DIAGNOSTIC
TEST_F(ServicesProgramTest, ChecksStopTheProgram)
{
    struct Case {
        int options;
        const char* function;
        int code;
    } cases[] = {
        {1, "ClosedIni", 3013},
        {0, "RegistryBadRoot", 3011},
    };
    for (const Case& c : cases) {
        scripthost::ScriptHost fresh;
        ASSERT_TRUE(fresh.Load(testpaths::DataDir() + "programs\\services")) << fresh.Errors();
        ASSERT_TRUE(fresh.Start()) << fresh.Errors();
        fresh.App().SetOptions(c.options);
        EXPECT_FALSE(fresh.Call(c.function)) << c.function;
        ASSERT_EQ(1, fresh.ErrorCount()) << fresh.Errors();
        EXPECT_EQ(c.code, fresh.ErrorCode(0)) << c.function;
    }
}
#endif

}  // namespace
