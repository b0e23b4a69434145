// Shared fixture of the tests that run a fixture program through the whole
// engine: the host loads and starts the program folder, and a table of
// function calls states what each answers.
#pragma once

#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <initializer_list>
#include <string>

#include "ScriptCall.h"
#include "ScriptHost.h"
#include "TestPaths.h"

namespace programtest {

struct Expectation {
    const char* function;
    std::initializer_list<SValue> args;
    SValue want;
};

// Each function of the table answers its value, of its kind, and the program
// records no error.
inline void ExpectResults(scripthost::ScriptHost& host, std::initializer_list<Expectation> table)
{
    for (const Expectation& e : table) {
        SValue got;
        EXPECT_TRUE(host.Call(e.function, e.args, &got)) << e.function << ": " << host.Errors();
        EXPECT_TRUE(got == e.want && got.GetKind() == e.want.GetKind())
            << e.function << "(" << (e.args.size() ? scripthost::Describe(*e.args.begin()) : "")
            << ", ...): got " << scripthost::Describe(got) << ", want "
            << scripthost::Describe(e.want);
    }
    EXPECT_EQ(0, host.ErrorCount()) << host.Errors();
}

// Dispatches this thread's messages until done holds or 5 s have passed.
inline bool PumpUntil(const std::function<bool()>& done)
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

// A fixture whose program is the folder programs\<name> of the test data.
template <const char* Folder>
class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(host.Load(testpaths::DataDir() + "programs\\" + Folder)) << host.Errors();
        ASSERT_TRUE(host.Start()) << host.Errors();
    }

    scripthost::ScriptHost host;
};

}  // namespace programtest
