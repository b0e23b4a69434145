// The end of a program: the objects a script made with new and never deleted
// go with the stop (no script code runs, but windows and files close), and
// the check that stopped a program is named for the user.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "PApp.h"
#include "ScriptCall.h"
#include "ScriptHost.h"
#include "SdkStartup.h"
#include "TestPaths.h"
#if MIVOKA_DIAGNOSTIC
#include "PBug.h"
#endif

using scripthost::Int;
using scripthost::ScriptHost;
using scripthost::Text;

namespace {

class ProgramStopTest : public testing::Test {
protected:
    void SetUp() override
    {
        InitSdk(GetModuleHandleA(nullptr), SW_SHOWNORMAL, false, false, false);
        ASSERT_TRUE(host.Load(testpaths::DataDir() + "programs\\leftovers")) << host.Errors();
        ASSERT_TRUE(host.Start()) << host.Errors();
    }
    void TearDown() override
    {
        host.Stop();
        UninitSdk();
    }

    std::string MemberText(const char* name)
    {
        SValue value = host.Member(name);
        return value.GetString().GetBuffer() ? value.GetString().GetBuffer() : "";
    }

    ScriptHost host;
};

bool Exists(const std::string& path)
{
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

TEST_F(ProgramStopTest, TheStopDeletesWhatNewMadeWithoutRunningScriptCode)
{
    std::string path = testpaths::TempDir() + "leftover-file.txt";
    std::string mark = testpaths::TempDir() + "leftover-mark.txt";
    DeleteFileA(path.c_str());
    DeleteFileA(mark.c_str());
    SValue handle;
    ASSERT_TRUE(host.Call("Leave", {Text(path.c_str()), Text(mark.c_str())}, &handle)) << host.Errors();
    HWND dialog = (HWND)(intptr_t)handle.GetInteger();
    ASSERT_TRUE(IsWindow(dialog));
    EXPECT_EQ(3, host.App().GetNewObjectCount()) << "the deleted Keeper is unlisted";

    ASSERT_TRUE(host.Stop());
    EXPECT_EQ(0, host.App().GetNewObjectCount());
    EXPECT_FALSE(IsWindow(dialog)) << "the Dialog's window closed";
    HANDLE exclusive = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                   FILE_ATTRIBUTE_NORMAL, nullptr);
    EXPECT_NE(INVALID_HANDLE_VALUE, exclusive) << "the File closed: " << GetLastError();
    char bytes[16] = {};
    DWORD got = 0;
    ReadFile(exclusive, bytes, sizeof bytes - 1, &got, nullptr);
    CloseHandle(exclusive);
    EXPECT_STREQ("written", bytes);
    EXPECT_FALSE(Exists(mark)) << "no Destructor ran at the stop";
    DeleteFileA(path.c_str());
}

TEST_F(ProgramStopTest, ObjectsDeletedByTheScriptAreNotDeletedAgain)
{
    // Many objects made and deleted in turn: the list packs its gaps and
    // the stop finds only the one left.
    ASSERT_TRUE(host.Call("Churn", {Int(5000)})) << host.Errors();
    EXPECT_EQ(1, host.App().GetNewObjectCount());
    ASSERT_TRUE(host.Call("Churn", {Int(3)})) << host.Errors();
    EXPECT_EQ(1, host.App().GetNewObjectCount());
    ASSERT_TRUE(host.Stop());
    EXPECT_EQ(0, host.App().GetNewObjectCount());
}

struct StopCase {
    const char* function;
    int code;
    const char* targetClass;
    const char* targetMember;
    const char* text;
};

DWORD WINAPI StopAfterAWhile(void* app)
{
    Sleep(200);
    static_cast<PApp*>(app)->Quit();
    return 0;
}

// A program stopped from another thread ends a loop whose lines only count
// (one of several lines and one of a single line, on frame locals) or only
// change an IntegerArray (the lines go on without the stop check,
// the loop's test still checks), and one that runs a recursion each round.
class ProgramStopLoopTest : public ProgramStopTest,
                            public testing::WithParamInterface<const char*> {};

TEST_P(ProgramStopLoopTest, AStopFromAnotherThreadEndsTheLoop)
{
    HANDLE stopper = CreateThread(nullptr, 0, StopAfterAWhile, &host.App(), 0, nullptr);
    ASSERT_NE(nullptr, stopper);
    SValue count;
    host.Call(GetParam(), {}, &count);
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(stopper, 10000));
    CloseHandle(stopper);
    EXPECT_FALSE(host.App().IsRunning());
}

INSTANTIATE_TEST_SUITE_P(Loops, ProgramStopLoopTest,
                         testing::Values("CountUntilStopped", "CountOneLineUntilStopped",
                                         "FillUntilStopped", "RecurseUntilStopped"));

// A call on an object deleted meanwhile names the class and member the
// call was compiled against; another check names its own text.
TEST_F(ProgramStopTest, TheStoppingCheckIsNamed)
{
    const StopCase cases[] = {
        {"CallDeletedDialog", 3010, "Dialog", "Center",
         "The program stopped: Dialog.Center was called on an object that no longer exists."},
        {"CallDeletedKeeper", 3010, "Keeper", "Note", nullptr},
        {"Divide", 3012, "", "", "The program stopped: Division by zero not allowed."},
    };
    for (const StopCase& c : cases) {
        ScriptHost run;
        ASSERT_TRUE(run.Load(testpaths::DataDir() + "programs\\leftovers")) << run.Errors();
        ASSERT_TRUE(run.Start()) << run.Errors();
        EXPECT_EQ("", std::string(run.App().GetStopText().GetBuffer() ? run.App().GetStopText().GetBuffer() : ""));
        EXPECT_FALSE(run.Call(c.function, {Int(0)})) << c.function;
        EXPECT_FALSE(run.App().IsRunning()) << c.function;
        EXPECT_EQ(c.code, run.App().GetStopCode()) << c.function;
        SValue mark = run.Member("mark");
        EXPECT_TRUE(mark.GetString().IsEmpty()) << c.function << ": no later line runs";
        SString text = run.App().GetStopText();
        std::string shown = text.GetBuffer() ? text.GetBuffer() : "";
        if (c.text)
            EXPECT_EQ(c.text, shown) << c.function;
#if MIVOKA_DIAGNOSTIC
        ASSERT_GT(run.App().GetBugList().GetCount(), 0) << c.function;
        const PBug* bug = run.App().GetBugList().Get(0);
        EXPECT_EQ(c.code, bug->Code) << c.function;
        EXPECT_GT(bug->Line, 0) << c.function;
        EXPECT_STREQ(c.targetClass, bug->TargetClass.GetBuffer() ? bug->TargetClass.GetBuffer() : "")
            << c.function;
        EXPECT_STREQ(c.targetMember, bug->TargetMember.GetBuffer() ? bug->TargetMember.GetBuffer() : "")
            << c.function;
#else
        // Source functions carry generated names in a built program; the
        // class is named all the same.
        if (!c.text)
            EXPECT_EQ(0u, shown.find(std::string("The program stopped: ") + c.targetClass + "."))
                << shown;
#endif
        run.Stop();
    }
}

}  // namespace
