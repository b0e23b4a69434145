// Settings, the clipboard, the keyboard, the mouse and worker threads
// through the engine, with the SDK started as a program's GUI thread has it.
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <string>

#include "ProgramTestSupport.h"
#include "SDisk.h"
#include "SdkStartup.h"

#if MIVOKA_DIAGNOSTIC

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

    std::string Text(const char* function)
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

    // Dispatches this thread's messages until done holds or 5 s have passed.
    static bool PumpUntil(const std::function<bool()>& done)
    {
        DWORD start = GetTickCount();
        while (!done()) {
            if (GetTickCount() - start > 5000)
                return false;
            MSG msg;
            while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
            }
            Sleep(5);
        }
        return true;
    }

    static void Pump(DWORD ms)
    {
        DWORD start = GetTickCount();
        PumpUntil([&] { return GetTickCount() - start >= ms; });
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
    SHDeleteKeyA(HKEY_CURRENT_USER, key);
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

// A drag: the left button held, the capture taken, moves, and the release;
// then a capture cancelled from the script.
TEST_F(ServicesProgramTest, MouseCaptureFiresItsEvents)
{
    SetCursorPos(50, 50);
    EXPECT_EQ(11, Number("PressAndCapture"));
    EXPECT_EQ(0, Number("CaptureAgain"));
    Pump(50);
    SetCursorPos(60, 70);
    Pump(50);
    host.Call("ReleaseLeft");
    ASSERT_TRUE(PumpUntil([&] { return Text("Drags").find('r') != std::string::npos; }))
        << Text("Drags");
    std::string drags = Text("Drags");
    EXPECT_EQ(drags.substr(0, 2), "u1") << drags;
    EXPECT_EQ(drags.substr(drags.size() - 4), "u1r1") << drags;
    EXPECT_EQ(drags.find('c'), std::string::npos) << drags;
    EXPECT_EQ(0, Number("CancelDrag"));

    EXPECT_EQ(11, Number("PressAndCapture"));
    EXPECT_EQ(1, Number("CancelDrag"));
    EXPECT_EQ("c1", Text("Drags"));
    EXPECT_EQ(0, Number("CancelDrag"));
    host.Call("ReleaseLeft");
    Pump(20);
    EXPECT_EQ(0, host.ErrorCount()) << host.Errors();
}

TEST_F(ServicesProgramTest, ThreadRunsTasksAndReportsBack)
{
    EXPECT_EQ(1, Number("Start", {Int(0)}));
    EXPECT_EQ(0, Number("Start", {Int(0)})) << "a worker still lives";
    host.Call("Send", {Int(5)});
    host.Call("SendText", {Int(-1), scripthost::Text("x")});
    host.Call("Send", {Int(9)});
    ASSERT_TRUE(PumpUntil([&] { return Text("Log").find("/p7") != std::string::npos; })) << Text("Log");
    EXPECT_EQ("s0t5:0t4294967295:xt9:01e/p7:0", Text("Log"));

    // A handler of OnStart that refuses: no task loop, OnEnd at once.
    ASSERT_TRUE(PumpUntil([&] { return Number("Start", {Int(1)}) == 1; }));
    ASSERT_TRUE(PumpUntil([&] { return Text("Log").find("/p7") != std::string::npos; })) << Text("Log");
    EXPECT_EQ("se/p7:0", Text("Log"));

    // Waiting for the worker dispatches nothing: its parent task comes after.
    ASSERT_TRUE(PumpUntil([&] { return Number("StartAndWait") == 1; }));
    EXPECT_EQ("se/", Text("Log"));
    ASSERT_TRUE(PumpUntil([&] { return Text("Log") == "se/p7:0"; })) << Text("Log");
    EXPECT_EQ(0, host.ErrorCount()) << host.Errors();
}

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

}  // namespace

#endif  // MIVOKA_DIAGNOSTIC
