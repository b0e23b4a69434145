// The fixture of the control class programs: the SDK started as a
// program's GUI thread has it, the program loaded and started, and its
// controls made; members are called by name and native windows read and
// driven directly.
#pragma once

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "ProgramTestSupport.h"
#include "SWnd.h"
#include "SdkStartup.h"

namespace classprogram {

class ClassProgramTest : public ::testing::Test {
protected:
    explicit ClassProgramTest(const char* folder) : m_folder(folder) {}

    void SetUp() override
    {
        InitSdk(GetModuleHandleA(nullptr), SW_SHOWNORMAL, false, false, false);
        ASSERT_TRUE(host.Load(testpaths::DataDir() + "programs\\" + m_folder)) << host.Errors();
        ASSERT_TRUE(host.Start()) << host.Errors();
        ASSERT_GT(Number("MakeControls"), 0) << host.Errors();
    }

    void TearDown() override
    {
        host.Stop();
        UninitSdk();
    }

    std::string Answer(const char* function, std::initializer_list<SValue> args = {})
    {
        SValue got;
        EXPECT_TRUE(host.Call(function, args, &got)) << function << ": " << host.Errors();
        return got.GetString().GetBuffer() ? got.GetString().GetBuffer() : "";
    }

    long long Number(const char* function, std::initializer_list<SValue> args = {})
    {
        SValue got;
        EXPECT_TRUE(host.Call(function, args, &got)) << function << ": " << host.Errors();
        return got.GetInteger();
    }

    // The window of control number which of the program (Handle).
    HWND Handle(int which) { return (HWND)(intptr_t)Number("Handle", {scripthost::Int(which)}); }

    // What the events wrote since the log was cleared, after one message.
    std::string LogAfter(HWND target, UINT msg, WPARAM wParam, LPARAM lParam)
    {
        Answer("ClearLog");
        SendMessageA(target, msg, wParam, lParam);
        return Answer("Log");
    }

    // A child's notification as its parent receives it.
    std::string LogAfterCommand(HWND parent, HWND child, WORD code)
    {
        return LogAfter(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(child), code), (LPARAM)child);
    }

#if MIVOKA_DIAGNOSTIC
    // The code of the one error a function records in a fresh run of the
    // program with every check on (the first error stops a program), 0
    // when the call succeeds without one.
    int ErrorOfCall(const char* function)
    {
        const int allChecks = 31;
        scripthost::ScriptHost fresh;
        SValue got;
        if (!fresh.Load(testpaths::DataDir() + "programs\\" + m_folder) || !fresh.Start() ||
            !fresh.Call("MakeControls", {}, &got))
            return -1;
        fresh.App().SetOptions(allChecks);
        bool called = fresh.Call(function, {}, &got);
        if (fresh.ErrorCount() != 1)
            return called && fresh.ErrorCount() == 0 ? 0 : -1;
        return called ? -1 : fresh.ErrorCode(0);
    }
#endif

    scripthost::ScriptHost host;

private:
    const char* m_folder;
};

}  // namespace classprogram
