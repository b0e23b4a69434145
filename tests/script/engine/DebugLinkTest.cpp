// The program side of the debugger link against a window that plays the
// IDE's debug window on its own thread: it records every report and answers
// each stop with the next command of its list, the way the link's receiver
// stores the IDE's command while the program thread waits.
#include <gtest/gtest.h>

#if MIVOKA_DIAGNOSTIC

#include <windows.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "PApp.h"
#include "PCodeInfo.h"
#include "SFileMem.h"
#include "SThreadWindows.h"
#include "SWnd.h"
#include "ScriptCall.h"
#include "ScriptHost.h"
#include "SdkMessages.h"
#include "SdkStartup.h"
#include "TestPaths.h"
#include "WindowChannel.h"

namespace {

struct Report {
    int code;
    LPARAM value;
    std::string text;
};

class IdeWindow : public SWnd {
public:
    PApp* app = nullptr;
    HWND stranger = nullptr;   // also answers each stop, with "continue"
    HANDLE unanswered = nullptr;   // set at a stop past the last command
    std::vector<int> commands;
    std::vector<Report> reports;

    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        if (msg == SWM_CHANNEL_VALUE)
            reports.push_back({static_cast<int>(wParam), lParam, ""});
        if (msg == SWM_CHANNEL_BLOCK) {
            const char* text = reinterpret_cast<const char*>(
                ChannelBlockData(reinterpret_cast<const void*>(lParam)));
            reports.push_back({static_cast<int>(wParam), 0, text});
            if (wParam == PApp::DEBUG_BREAK_SOURCE || wParam == PApp::DEBUG_BREAK_VISUAL)
                Answer();
        }
        return SWnd::OnMessage(msg, wParam, lParam);
    }

private:
    void Answer()
    {
        if (next >= commands.size()) {
            if (unanswered)
                SetEvent(unanswered);
            return;
        }
        app->SetDebugCommand(GetHandle(), commands[next++]);
        if (stranger)
            app->SetDebugCommand(stranger, PApp::DEBUG_CONTINUE);
    }
    size_t next = 0;
};

// The IDE side runs on a thread of its own: the program thread holds still
// while it waits for a command.
class IdeThread {
public:
    explicit IdeThread(IdeWindow* window) : m_window(window)
    {
        m_ready = CreateEventA(nullptr, TRUE, FALSE, nullptr);
        m_thread = CreateThread(nullptr, 0, Main, this, 0, &m_id);
        WaitForSingleObject(m_ready, 10000);
    }
    ~IdeThread()
    {
        PostThreadMessageA(m_id, WM_QUIT, 0, 0);
        WaitForSingleObject(m_thread, 10000);
        CloseHandle(m_thread);
        CloseHandle(m_ready);
    }

private:
    static DWORD WINAPI Main(void* param)
    {
        IdeThread* self = static_cast<IdeThread*>(param);
        AddThreadWindowTable();
        RECT rect = {0, 0, 100, 100};
        self->m_window->Create(WS_POPUP, "debug", 0, &rect, nullptr, nullptr, 0,
                               GetModuleHandleA(nullptr));
        MSG msg;
        PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);   // the thread's queue
        SetEvent(self->m_ready);
        while (GetMessageA(&msg, nullptr, 0, 0) > 0)
            DispatchMessageA(&msg);
        self->m_window->Destroy();
        RemoveThreadWindowTable();
        return 0;
    }
    IdeWindow* m_window;
    HANDLE m_ready;
    HANDLE m_thread;
    DWORD m_id = 0;
};

std::string Locals(const std::string& base64)
{
    SFileMem text, block;
    text.Write(base64.c_str(), static_cast<int>(base64.size()));
    text.Begin();
    if (!text.FromBase64(&block))
        return "(bad Base64)";
    return std::string(block.GetData(), block.GetSize());
}

// Outer's locals before "a = a + 1": numbers, texts between quotes, a float
// without its trailing zeros; the StringArray is left out.
std::string OuterLocals()
{
    return std::string("a\0" "6\0" "s\0" "\"He said hi\"\0" "f\0" "2.5\0", 25);
}

std::vector<std::string> Split(const std::string& text)
{
    std::vector<std::string> parts;
    size_t start = 0, bar;
    while ((bar = text.find('|', start)) != std::string::npos) {
        parts.push_back(text.substr(start, bar - start));
        start = bar + 1;
    }
    parts.push_back(text.substr(start));
    return parts;
}

std::vector<Report> Only(const std::vector<Report>& reports, int code)
{
    std::vector<Report> found;
    for (const Report& report : reports)
        if (report.code == code)
            found.push_back(report);
    return found;
}

class DebugLinkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitSdk(GetModuleHandleA(nullptr), SW_SHOWNORMAL, false, false, false);
        ASSERT_TRUE(host.Load(testpaths::DataDir() + "programs\\debug")) << host.Errors();
        ASSERT_TRUE(host.Start()) << host.Errors();
        ide.app = &host.App();
    }
    void TearDown() override
    {
        host.App().SetDebugWindow(nullptr);
        host.Stop();
        UninitSdk();
    }
    // Runs Outer under the debugger, stopped before its first statement.
    std::vector<std::string> StepThroughOuter(int* result)
    {
        IdeThread thread(&ide);
        host.App().SetDebugWindow(ide.GetHandle());
        host.App().SetDebugMode(true);
        SValue value;
        EXPECT_TRUE(host.Call("Outer", {}, &value));
        *result = static_cast<int>(value.GetInteger());
        std::vector<std::string> stops;
        for (const Report& stop : Only(ide.reports, PApp::DEBUG_BREAK_SOURCE))
            stops.push_back(Split(stop.text)[1]);
        return stops;
    }

    scripthost::ScriptHost host;
    IdeWindow ide;
};

TEST_F(DebugLinkTest, StepOverIntoAndOutThenContinue)
{
    // Reported lines are the source lines less one: 19 is "a = 3".
    ide.commands = {PApp::DEBUG_STEP_OVER, PApp::DEBUG_STEP_OVER, PApp::DEBUG_STEP_OVER,
                    PApp::DEBUG_STEP_INTO,   // into Twice at "a = Twice(a)"
                    PApp::DEBUG_STEP_OUT,    // back where the call returns
                    PApp::DEBUG_STEP_OVER,   // over the second Twice
                    PApp::DEBUG_STEP_OVER, PApp::DEBUG_CONTINUE};
    int result = 0;
    std::vector<std::string> stops = StepThroughOuter(&result);
    EXPECT_EQ(14, result);
    std::vector<std::string> want = {"18", "19", "20", "21", "8", "22", "23", "24"};
    EXPECT_EQ(want, stops);
    EXPECT_FALSE(host.App().IsDebugMode());

    std::vector<Report> modes = Only(ide.reports, PApp::DEBUG_MODE);
    ASSERT_EQ(2u, modes.size());
    EXPECT_EQ(1, modes[0].value);
    EXPECT_EQ(0, modes[1].value) << "continue ends debug mode";

    // The stop in the callee names its own frame; its locals are the
    // parameter, then the local.
    std::vector<Report> breaks = Only(ide.reports, PApp::DEBUG_BREAK_SOURCE);
    ASSERT_EQ(want.size(), breaks.size());
    std::vector<std::string> inCallee = Split(breaks[4].text);
    ASSERT_EQ(4u, inCallee.size());
    EXPECT_EQ("main.src", inCallee[0]);
    EXPECT_NE(Split(breaks[3].text)[2], inCallee[2]);
    EXPECT_EQ(std::string("x\0" "3\0" "y\0" "0\0", 8), Locals(inCallee[3]));
    EXPECT_EQ(OuterLocals(),
              Locals(Split(breaks[5].text)[3]));
}

// A breakpoint on "a = a + 1" turns debug mode on when that line comes.
class DebugBreakpointTest : public DebugLinkTest {
protected:
    void SetUp() override
    {
        host.AddBreakpoint("0*23*" + testpaths::DataDir() + "programs\\debug\\res\\source\\main.src");
        DebugLinkTest::SetUp();
        host.App().SetBreakpointsArmed(true);
    }
};

TEST_F(DebugBreakpointTest, ABreakpointStopsOnlyAtItsLine)
{
    IdeThread thread(&ide);
    host.App().SetDebugWindow(ide.GetHandle());
    ide.commands = {PApp::DEBUG_CONTINUE};
    SValue value;
    ASSERT_TRUE(host.Call("Outer", {}, &value));
    EXPECT_EQ(14, value.GetInteger());
    std::vector<Report> stops = Only(ide.reports, PApp::DEBUG_BREAK_SOURCE);
    ASSERT_EQ(1u, stops.size());
    std::vector<std::string> stop = Split(stops[0].text);
    ASSERT_EQ(4u, stop.size());
    EXPECT_EQ("22", stop[1]);
    EXPECT_EQ(OuterLocals(), Locals(stop[3]));
    std::vector<Report> modes = Only(ide.reports, PApp::DEBUG_MODE);
    ASSERT_EQ(2u, modes.size());
    EXPECT_EQ(1, modes[0].value);
    EXPECT_EQ(0, modes[1].value);
}

// Breakpoints in a loop "for i = 0; i < 3; i += 1" whose end is a line of
// its jump alone: the line with the loop's step and test stops at each of
// them (the start, four tests and three steps), the end line at each turn.
struct LoopBreakpoint {
    int line;       // in the source, from 1
    size_t stops;
    const char* function = "Count";
};

class DebugLoopBreakpointTest : public DebugLinkTest,
                                public ::testing::WithParamInterface<LoopBreakpoint> {
protected:
    void SetUp() override
    {
        host.AddBreakpoint("0*" + std::to_string(GetParam().line) + "*" + testpaths::DataDir() +
                           "programs\\debug\\res\\source\\main.src");
        DebugLinkTest::SetUp();
        host.App().SetBreakpointsArmed(true);
    }
};

TEST_P(DebugLoopBreakpointTest, StopsEveryTimeItsLineComes)
{
    IdeThread thread(&ide);
    host.App().SetDebugWindow(ide.GetHandle());
    ide.commands.assign(GetParam().stops + 1, PApp::DEBUG_CONTINUE);
    SValue value;
    ASSERT_TRUE(host.Call(GetParam().function, {}, &value));
    EXPECT_EQ(3, value.GetInteger());
    std::vector<Report> stops = Only(ide.reports, PApp::DEBUG_BREAK_SOURCE);
    ASSERT_EQ(GetParam().stops, stops.size());
    for (const Report& stop : stops)
        EXPECT_EQ(std::to_string(GetParam().line - 1), Split(stop.text)[1]);
}

INSTANTIATE_TEST_SUITE_P(Lines, DebugLoopBreakpointTest,
                         ::testing::Values(LoopBreakpoint{42, 8}, LoopBreakpoint{43, 3},
                                           LoopBreakpoint{44, 3}, LoopBreakpoint{56, 3, "Fill"},
                                           LoopBreakpoint{57, 3, "Fill"},
                                           LoopBreakpoint{55, 8, "Fill"}));

// Stepping goes through every line of a loop, the end line too: the
// counting loop, one whose lines are an IntegerArray's and one whose lines
// are a list's step (each answers 3);
// each stop shows the locals' values as they are at that line, in a call
// after one without the debugger.
struct SteppedLoop {
    const char* function;
    const char* lines;    // the stops' lines, from 0
    const char* locals;   // each stop's locals, "name=value," each
};

// A stop's locals as "name=value," each.
std::string LocalsText(const std::string& base64)
{
    const std::string block = Locals(base64);
    std::string text;
    bool name = true;
    for (char c : block) {
        if (c != '\0')
            text += c;
        else
            text += name ? "=" : ",";
        if (c == '\0')
            name = !name;
    }
    return text;
}

// Each source stop as "line:locals " in order; a report of another shape
// fails the test and stands as "? ".
std::string StopsText(const std::vector<Report>& reports)
{
    std::string stops;
    for (const Report& stop : reports) {
        const std::vector<std::string> parts = Split(stop.text);
        EXPECT_EQ(4u, parts.size()) << stop.text;
        stops += parts.size() == 4 ? parts[1] + ":" + LocalsText(parts[3]) + " " : "? ";
    }
    return stops;
}

class DebugSteppedLoopTest : public DebugLinkTest,
                             public ::testing::WithParamInterface<SteppedLoop> {};

TEST_P(DebugSteppedLoopTest, SteppingStopsAtEveryLine)
{
    // A call before: the stepped call's locals start again, as new ones do.
    SValue first;
    ASSERT_TRUE(host.Call(GetParam().function, {}, &first));
    IdeThread thread(&ide);
    host.App().SetDebugWindow(ide.GetHandle());
    host.App().SetDebugMode(true);
    ide.commands.assign(30, PApp::DEBUG_STEP_OVER);
    SValue value;
    ASSERT_TRUE(host.Call(GetParam().function, {}, &value));
    EXPECT_EQ(3, value.GetInteger());
    std::string lines, locals;
    for (const Report& stop : Only(ide.reports, PApp::DEBUG_BREAK_SOURCE)) {
        const std::vector<std::string> parts = Split(stop.text);
        ASSERT_EQ(4u, parts.size());
        lines += parts[1] + " ";
        locals += LocalsText(parts[3]) + " ";
    }
    EXPECT_EQ(GetParam().lines, lines);
    EXPECT_EQ(GetParam().locals, locals);
}

INSTANTIATE_TEST_SUITE_P(
    Loops, DebugSteppedLoopTest,
    ::testing::Values(
        SteppedLoop{"Count", "41 41 42 43 41 41 42 43 41 41 42 43 41 41 44 ",
                    "i=0,s=0, i=0,s=0, i=0,s=0, i=0,s=0, i=0,s=0, i=1,s=0, i=1,s=0, i=1,s=1, "
                    "i=1,s=1, i=2,s=1, i=2,s=1, i=2,s=3, i=2,s=3, i=3,s=3, i=3,s=3, "},
        SteppedLoop{"Fill", "53 54 54 55 56 57 54 54 55 56 57 54 54 55 56 57 54 54 58 ",
                    "i=0,s=0, i=0,s=0, i=0,s=0, i=0,s=0, i=0,s=0, i=0,s=0, i=0,s=0, i=1,s=0, "
                    "i=1,s=0, i=1,s=0, i=1,s=1, i=1,s=1, i=2,s=1, i=2,s=1, i=2,s=1, i=2,s=3, "
                    "i=2,s=3, i=3,s=3, i=3,s=3, "},
        SteppedLoop{"Links",
                    "130 131 131 132 133 134 135 136 137 131 131 132 133 134 135 136 137 131 131 "
                    "132 133 134 135 136 137 131 131 138 ",
                    "i=0,s=0, i=0,s=0, i=0,s=0, i=0,s=0, i=0,s=0, i=0,s=0, i=0,s=0, i=0,s=0, "
                    "i=0,s=1, i=0,s=1, i=1,s=1, i=1,s=1, i=1,s=1, i=1,s=1, i=1,s=1, i=1,s=1, "
                    "i=1,s=2, i=1,s=2, i=2,s=2, i=2,s=2, i=2,s=2, i=2,s=2, i=2,s=2, i=2,s=2, "
                    "i=2,s=3, i=2,s=3, i=3,s=3, i=3,s=3, "}));

// A recursion under the debugger, after a call without it (from which on
// its depths may be entered the quick way): a breakpoint in it stops at
// every depth, stepping into the recursive call stops at every line of
// every depth, stepping over it stays in the first depth; each stop shows
// the parameter of its own depth ("line:n").
struct DebuggedRecursion {
    int breakpoint;   // in the source, from 1; 0: stepping from the start
    int command;
    const char* stops;
};

class DebugRecursionTest : public DebugLinkTest,
                           public ::testing::WithParamInterface<DebuggedRecursion> {
protected:
    void SetUp() override
    {
        if (GetParam().breakpoint)
            host.AddBreakpoint("0*" + std::to_string(GetParam().breakpoint) + "*" +
                               testpaths::DataDir() + "programs\\debug\\res\\source\\main.src");
        DebugLinkTest::SetUp();
    }
};

TEST_P(DebugRecursionTest, EveryDepthShowsItsOwnParameter)
{
    SValue value;
    ASSERT_TRUE(host.Call("Down", {scripthost::Int(5)}, &value)) << host.Errors();
    EXPECT_EQ(5, value.GetInteger());
    IdeThread thread(&ide);
    host.App().SetDebugWindow(ide.GetHandle());
    if (GetParam().breakpoint)
        host.App().SetBreakpointsArmed(true);
    else
        host.App().SetDebugMode(true);
    ide.commands.assign(40, GetParam().command);
    ASSERT_TRUE(host.Call("Down", {scripthost::Int(3)}, &value));
    EXPECT_EQ(3, value.GetInteger());
    std::string stops;
    for (const Report& stop : Only(ide.reports, PApp::DEBUG_BREAK_SOURCE)) {
        std::vector<std::string> parts = Split(stop.text);
        ASSERT_EQ(4u, parts.size());
        const std::string locals = Locals(parts[3]);
        ASSERT_GT(locals.size(), 2u) << locals;
        ASSERT_EQ(std::string("n", 2), locals.substr(0, 2));
        stops += parts[1] + ":" + std::string(locals.c_str() + 2) + " ";
    }
    EXPECT_EQ(GetParam().stops, stops);
}

INSTANTIATE_TEST_SUITE_P(
    Depths, DebugRecursionTest,
    ::testing::Values(
        DebuggedRecursion{65, PApp::DEBUG_CONTINUE, "64:3 64:2 64:1 64:0 "},
        DebuggedRecursion{0, PApp::DEBUG_STEP_INTO, "64:3 67:3 64:2 67:2 64:1 67:1 64:0 65:0 "},
        DebuggedRecursion{0, PApp::DEBUG_STEP_OVER, "64:3 67:3 "}));

// A breakpoint in a function of Integers called twice by Outer, in a run
// after one without the debugger (from which on its calls may take the
// quick way in): it stops at both calls, each showing its own argument
// and the local as new.
class DebugCalleeBreakpointTest : public DebugLinkTest {
protected:
    void SetUp() override
    {
        host.AddBreakpoint("0*9*" + testpaths::DataDir() + "programs\\debug\\res\\source\\main.src");
        DebugLinkTest::SetUp();
    }
};

TEST_F(DebugCalleeBreakpointTest, EveryCallStopsWithItsOwnValues)
{
    SValue value;
    ASSERT_TRUE(host.Call("Outer", {}, &value)) << host.Errors();
    IdeThread thread(&ide);
    host.App().SetDebugWindow(ide.GetHandle());
    host.App().SetBreakpointsArmed(true);
    ide.commands.assign(3, PApp::DEBUG_CONTINUE);
    ASSERT_TRUE(host.Call("Outer", {}, &value));
    EXPECT_EQ(14, value.GetInteger());
    const std::string stops = StopsText(Only(ide.reports, PApp::DEBUG_BREAK_SOURCE));
    EXPECT_EQ("8:x=3,y=0, 8:x=7,y=0, ", stops);
}

// Breakpoints in Down and in Plus, which Walks calls round after round in
// one run (from the third round on, both calls and Down's own at the depths
// walked before are entered the quick way): every stop shows the argument
// of its own call.
class DebugQuickCallsTest : public DebugLinkTest {
protected:
    void SetUp() override
    {
        const std::string source = testpaths::DataDir() + "programs\\debug\\res\\source\\main.src";
        host.AddBreakpoint("0*65*" + source);
        host.AddBreakpoint("0*100*" + source);
        DebugLinkTest::SetUp();
    }
};

TEST_F(DebugQuickCallsTest, EveryStopShowsItsOwnArgument)
{
    IdeThread thread(&ide);
    host.App().SetDebugWindow(ide.GetHandle());
    host.App().SetBreakpointsArmed(true);
    ide.commands.assign(40, PApp::DEBUG_CONTINUE);
    SValue value;
    ASSERT_TRUE(host.Call("Walks", {scripthost::Int(4)}, &value)) << host.Errors();
    EXPECT_EQ((0 + 1 + 2 + 3) * 2 + 4, value.GetInteger());
    const std::string stops = StopsText(Only(ide.reports, PApp::DEBUG_BREAK_SOURCE));
    std::string expected;
    for (int round = 0; round < 4; round++) {
        for (int n = round; n >= 0; n--)
            expected += "64:n=" + std::to_string(n) + ", ";
        expected += "99:x=" + std::to_string(round) + ", ";
    }
    EXPECT_EQ(expected, stops);
}

// A breakpoint in Plus, which Walks calls round after round, and a step out
// of the third round's call, which was entered the quick way: the stop after
// it falls in the caller, on the line after the call's, as after a call
// entered the general way; the next round's call stops at the breakpoint.
class DebugQuickStepOutTest : public DebugLinkTest {
protected:
    void SetUp() override
    {
        host.AddBreakpoint("0*100*" + testpaths::DataDir() + "programs\\debug\\res\\source\\main.src");
        DebugLinkTest::SetUp();
    }
};

TEST_F(DebugQuickStepOutTest, TheStopAfterTheCallIsInTheCaller)
{
    IdeThread thread(&ide);
    host.App().SetDebugWindow(ide.GetHandle());
    host.App().SetBreakpointsArmed(true);
    ide.commands = {PApp::DEBUG_CONTINUE, PApp::DEBUG_CONTINUE, PApp::DEBUG_STEP_OUT};
    ide.commands.resize(10, PApp::DEBUG_CONTINUE);
    SValue value;
    ASSERT_TRUE(host.Call("Walks", {scripthost::Int(4)}, &value)) << host.Errors();
    EXPECT_EQ((0 + 1 + 2 + 3) * 2 + 4, value.GetInteger());
    const std::string stops = StopsText(Only(ide.reports, PApp::DEBUG_BREAK_SOURCE));
    EXPECT_EQ("99:x=0, 99:x=1, 99:x=2, 93:k=4,i=2,s=9, 99:x=3, ", stops);
}

// Breakpoints on two whole Float lines ("v += w * 0.5", "w = v * 2.0",
// each run as one line handler once its holders were found alive): a call
// after rounds that made the lines' forms stops at both in every round,
// each stop with the values the line has not yet changed.
class DebugFloatLineTest : public DebugLinkTest {
protected:
    void SetUp() override
    {
        const std::string source = testpaths::DataDir() + "programs\\debug\\res\\source\\main.src";
        host.AddBreakpoint("0*112*" + source);
        host.AddBreakpoint("0*113*" + source);
        DebugLinkTest::SetUp();
    }
};

TEST_F(DebugFloatLineTest, EveryRoundStopsBeforeTheLine)
{
    IdeThread thread(&ide);
    host.App().SetDebugWindow(ide.GetHandle());
    SValue value;
    ASSERT_TRUE(host.Call("FloatRounds", {scripthost::Int(3)}, &value)) << host.Errors();
    host.App().SetBreakpointsArmed(true);
    ide.commands.assign(10, PApp::DEBUG_CONTINUE);
    ASSERT_TRUE(host.Call("FloatRounds", {scripthost::Int(3)}, &value)) << host.Errors();
    EXPECT_EQ(6.0, value.GetFloat());
    const std::string stops = StopsText(Only(ide.reports, PApp::DEBUG_BREAK_SOURCE));
    EXPECT_EQ("111:n=3,i=0,v=0,w=1, 112:n=3,i=0,v=0.5,w=1, "
              "111:n=3,i=1,v=0.5,w=1, 112:n=3,i=1,v=1,w=1, "
              "111:n=3,i=2,v=1,w=2, 112:n=3,i=2,v=2,w=2, ",
              stops);
}

// The debugger's stepping or its breakpoints turned on while a loop of
// frame locals runs round after round (CountUntilStopped's "for i = 0;
// i < 1; i += 0 / s += 1", which ends only with the program): the stops
// fall on the loop's lines from the next line on, each round's in their
// order (its step and test line twice, the body, the end), with the values
// the locals have there.
// The program waits at the first stop the debugger has no command for
// until it is stopped, and reports no stop after that one.
class DebugLaterTest : public DebugLinkTest {
protected:
    void SetUp() override
    {
        host.AddBreakpoint("0*78*" + testpaths::DataDir() +
                           "programs\\debug\\res\\source\\main.src");
        DebugLinkTest::SetUp();
        ide.unanswered = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    }
    void TearDown() override
    {
        CloseHandle(ide.unanswered);
        DebugLinkTest::TearDown();
    }

    // Runs CountUntilStopped while another thread turns the debugger's work
    // on, and stops the program once the debugger met a stop without a
    // command; the stops up to that one, each as "line:locals ".
    std::string RunTurnedOnLater(bool stepping)
    {
        IdeThread thread(&ide);
        host.App().SetDebugWindow(ide.GetHandle());
        Later later = {&host.App(), ide.unanswered, stepping};
        HANDLE turner = CreateThread(nullptr, 0, TurnOnLater, &later, 0, nullptr);
        EXPECT_NE(nullptr, turner);
        SValue value;
        host.Call("CountUntilStopped", {}, &value);
        EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(turner, 20000));
        CloseHandle(turner);
        const std::vector<Report> reports = Only(ide.reports, PApp::DEBUG_BREAK_SOURCE);
        EXPECT_EQ(ide.commands.size() + 1, reports.size());
        return StopsText(reports);
    }

private:
    struct Later {
        PApp* app;
        HANDLE unanswered;
        bool stepping;
    };
    static DWORD WINAPI TurnOnLater(void* param)
    {
        const Later* later = static_cast<const Later*>(param);
        Sleep(300);
        if (later->stepping)
            later->app->SetDebugMode(true);
        else
            later->app->SetBreakpointsArmed(true);
        WaitForSingleObject(later->unanswered, 15000);
        later->app->Quit();
        return 0;
    }
};

// Rounds of CountUntilStopped's loop from s = first on, as the stops show
// them (all its lines, or its body's alone).
std::string UntilStoppedRounds(long long first, int rounds, bool bodyOnly)
{
    std::string text;
    for (long long s = first; s < first + rounds; s++) {
        const std::string at = "i=0,s=" + std::to_string(s) + ", ";
        const std::string after = "i=0,s=" + std::to_string(s + 1) + ", ";
        text += bodyOnly ? "77:" + at : "76:" + at + "76:" + at + "77:" + at + "78:" + after;
    }
    return text;
}

// The value of s at the first stop of "line:i=0,s=<n>, ...".
long long FirstS(const std::string& stops)
{
    const size_t at = stops.find("s=");
    return at == std::string::npos ? -1 : atoll(stops.c_str() + at + 2);
}

TEST_F(DebugLaterTest, SteppingTurnedOnInARunningLoopStopsAtItsLines)
{
    ide.commands.assign(6, PApp::DEBUG_STEP_OVER);
    const std::string stops = RunTurnedOnLater(true);
    ASSERT_EQ(7, std::count(stops.begin(), stops.end(), ' ')) << stops;
    const long long first = FirstS(stops);
    ASSERT_GE(first, 0) << stops;
    const std::string rounds = UntilStoppedRounds(first > 0 ? first - 1 : 0, 4, false);
    EXPECT_NE(std::string::npos, rounds.find(stops)) << stops << " not in " << rounds;
}

TEST_F(DebugLaterTest, ABreakpointArmedInARunningLoopStopsEveryRound)
{
    ide.commands.assign(3, PApp::DEBUG_CONTINUE);
    const std::string stops = RunTurnedOnLater(false);
    const long long first = FirstS(stops);
    ASSERT_GE(first, 0) << stops;
    EXPECT_EQ(UntilStoppedRounds(first, 4, true), stops);
}

TEST_F(DebugLinkTest, ACommandFromAnotherWindowIsIgnored)
{
    HWND stranger = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                    GetModuleHandleA(nullptr), nullptr);
    ide.stranger = stranger;
    ide.commands = {PApp::DEBUG_STEP_OVER, PApp::DEBUG_STEP_OVER, PApp::DEBUG_CONTINUE};
    int result = 0;
    std::vector<std::string> stops = StepThroughOuter(&result);
    EXPECT_EQ(14, result);
    EXPECT_EQ((std::vector<std::string>{"18", "19", "20"}), stops);
    DestroyWindow(stranger);
}

TEST_F(DebugLinkTest, DebugModeHidesThePopupWindowsAndShowsThemAgain)
{
    IdeWindow popup;   // any SDK popup of the program's thread
    RECT rect = {0, 0, 50, 50};
    ASSERT_TRUE(popup.Create(WS_POPUP | WS_VISIBLE, "popup", 0, &rect, nullptr, nullptr, 0,
                             GetModuleHandleA(nullptr)));
    host.App().SetDebugMode(true);
    EXPECT_FALSE(IsWindowVisible(popup.GetHandle()));
    host.App().SetDebugMode(false);
    EXPECT_TRUE(IsWindowVisible(popup.GetHandle()));
    popup.Destroy();
}

TEST_F(DebugLinkTest, ObjectsTracesAndClear)
{
    IdeThread thread(&ide);
    host.App().SetDebugWindow(ide.GetHandle());
    ASSERT_TRUE(host.Call("Outer", {}));
    ASSERT_TRUE(host.Call("Report", {}));

    const std::regex created("[0-9]+,StringArray,[0-9]{2}:[0-9]{2}:[0-9]{2}\\.[0-9]{3}");
    const std::regex deleted("[0-9]+ StringArray");
    int creates = 0, deletes = 0;
    for (size_t i = 0; i < ide.reports.size(); i++) {
        const Report& report = ide.reports[i];
        if (report.code != PApp::DEBUG_OBJECT_CREATED && report.code != PApp::DEBUG_OBJECT_DELETED)
            continue;
        // Each object report follows the new count.
        ASSERT_GT(i, 0u);
        EXPECT_EQ(PApp::DEBUG_OBJECT_COUNT, ide.reports[i - 1].code);
        if (report.code == PApp::DEBUG_OBJECT_CREATED && report.text.find(",StringArray,") != std::string::npos) {
            EXPECT_TRUE(std::regex_match(report.text, created)) << report.text;
            creates++;
        }
        if (report.code == PApp::DEBUG_OBJECT_DELETED && report.text.find(" StringArray") != std::string::npos) {
            EXPECT_TRUE(std::regex_match(report.text, deleted)) << report.text;
            deletes++;
        }
    }
    EXPECT_EQ(1, creates);
    EXPECT_EQ(1, deletes);

    std::vector<Report> traces = Only(ide.reports, PApp::DEBUG_TRACE);
    ASSERT_EQ(1u, traces.size());
    EXPECT_TRUE(std::regex_match(traces[0].text, std::regex("[0-9:.]{12}\\|traced")))
        << traces[0].text;
    std::vector<Report> clears = Only(ide.reports, PApp::DEBUG_CLEARED);
    ASSERT_EQ(1u, clears.size());
    EXPECT_EQ(0, clears[0].value);

    // An object that was never reported: nothing is sent.
    size_t before = ide.reports.size();
    int never = 0;
    EXPECT_FALSE(host.App().DebugObjectDeleted(reinterpret_cast<PObject*>(&never)));
    EXPECT_EQ(before, ide.reports.size());
}

TEST_F(DebugLinkTest, StopsInGeneratedVisualCodeAreReportedByInstruction)
{
    IdeThread thread(&ide);
    host.App().SetDebugWindow(ide.GetHandle());
    ide.commands = {PApp::DEBUG_STEP_INTO};
    PCodeInfo::_PData item;
    item.File = "C:\\project\\VisualCodeGenerator";
    item.ClassName = "Main";
    item.ObjectName = "ok";
    item.FunctionName = "Clicked";
    host.App().SetDebugMode(true);

    // Instruction 0: no report and no wait.
    item.Instruction = 0;
    host.App().DebugWaitCommand("x = 1", nullptr, &item);
    EXPECT_TRUE(Only(ide.reports, PApp::DEBUG_BREAK_VISUAL).empty());

    item.Instruction = 4;
    host.App().DebugWaitCommand("x = 1", nullptr, &item);
    std::vector<Report> stops = Only(ide.reports, PApp::DEBUG_BREAK_VISUAL);
    ASSERT_EQ(1u, stops.size());
    EXPECT_EQ("Main|ok|Clicked|3|0|", stops[0].text);
    EXPECT_TRUE(host.App().IsDebugMode()) << "step into keeps stepping";

    // A label line (no text) never stops.
    host.App().DebugWaitCommand(nullptr, nullptr, &item);
    EXPECT_EQ(1u, Only(ide.reports, PApp::DEBUG_BREAK_VISUAL).size());
}

}  // namespace

#endif  // MIVOKA_DIAGNOSTIC
