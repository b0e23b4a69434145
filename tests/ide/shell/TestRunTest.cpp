// The test run from the IDE's side: the debug window played by a scripted
// fake program (a table of the link's codes), the error balloon's text, the
// start-up file element by element, and F5 on fixture projects with the real
// test-run program: a stop that moves the editor, the stepping keys, a
// run-time error in the alerts, Stop, closing during a run, and test-run
// programs that ignore everything or end without a word.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "ByteMutation.h"
#include "DebugStartup.h"
#include "FakeIdeHost.h"
#include "IdeVisualDebugLink.h"
#include "PBug.h"
#include "PDoc.h"
#include "PSourceEditors.h"
#include "PWndApp.h"
#include "PWndDebug.h"
#include "SDisk.h"
#include "SFileMem.h"
#include "SMessageBox.h"
#include "SVersettaCtrl.h"
#include "SXml.h"
#include "SFilePath.h"
#include "SdkMessages.h"
#include "SdkStartup.h"
#include "TestPaths.h"
#include "WindowChannel.h"
#include "TestText.h"

namespace {

using testtext::Text;

// Drains the thread's message queue in five rounds with a 10 ms pause after each, so messages
// posted while earlier ones are handled, or shortly after, are still dispatched before the caller
// goes on.
void Pump()
{
    MSG msg;
    for (int round = 0; round < 5; round++) {
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // PeekMessageA has already removed the quit message, so skipping it drops it and the
            // draining goes on. Left in the queue, it could end a message loop run later on this
            // thread.
            if (msg.message == WM_QUIT)
                continue;
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        Sleep(10);
    }
}

// The length comes from the std::string, so embedded zero bytes are encoded too. The locals blocks
// below need that, because their names and values are separated by zeros.
std::string Base64(const std::string& bytes)
{
    SFileMem block;
    block.New(0);
    block.WriteData(bytes.data(), int(bytes.size()));
    block.Begin();
    return Text(block.ToBase64String());
}

// A window of this process that records what the debug window sends it.
class FakeProgramWindow : public SWnd {
public:
    // Each channel message becomes one "code:content" string, such as "53:121" for a value or
    // "52:|App||Run|2|0" for a block, so a test can compare the whole traffic in order. Block data
    // is read as a C string, up to its first zero. The base class still handles the message
    // afterwards.
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        if (msg == SWM_CHANNEL_VALUE)
            received.push_back(std::to_string(wParam) + ":" + std::to_string(lParam));
        if (msg == SWM_CHANNEL_BLOCK)
            received.push_back(std::to_string(wParam) + ":" +
                               reinterpret_cast<const char*>(ChannelBlockData(reinterpret_cast<void*>(lParam))));
        return SWnd::OnMessage(msg, wParam, lParam);
    }
    std::vector<std::string> received;
};

// One process plays both sides: the debug window is told that the started process is this one, so
// a message window created here can pass as the program's. SetUp does not announce that window;
// each test calls Announce when it wants the link to exist.
class DebugWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitSdk(GetModuleHandleA(nullptr), SW_SHOWNORMAL, false, false, false);
        debug = new PWndDebug(nullptr);
        ASSERT_TRUE(debug->CreateWindowAtEdge());
        debug->SetProcessId(GetCurrentProcessId());
        ASSERT_TRUE(program.CreateMessageWindow());
    }
    void TearDown() override
    {
        // Process id 0 takes the debug window out of the run before it is deleted. Both windows
        // are then gone before Pump dispatches what is left in the queue, and that has to happen
        // while the SDK is still initialised.
        debug->SetProcessId(0);
        delete debug;
        program.Destroy();
        Pump();
        UninitSdk();
    }
    // Value and Send are followed directly by checks, with no Pump between, so the tests rely on a
    // message having been handled when the send returns.
    void Value(int code, long long value) { SendChannelValue(debug->GetHandle(), code, LPARAM(value)); }
    void Send(int code, const std::string& text) { SendChannelText(text.c_str(), debug->GetHandle(), code, 0); }
    // Code 1 carries the window handle as a number. Windows keeps only 32 significant bits in a
    // window handle, also in 64-bit processes, so the cut to int32_t loses nothing and widening it
    // again extends the sign.
    void Announce() { Value(1, static_cast<int32_t>(reinterpret_cast<intptr_t>(program.GetHandle()))); }
    // Joins a row's columns with commas. The instance list has a third column, giving
    // "String,100,10:00:00.001", while an info row has two, giving "hello,10:00:01.000".
    std::string Row(SExListCtrl* list, int row)
    {
        return Text(list->GetItemText(row, 0)) + "," + Text(list->GetItemText(row, 1)) +
               (list == debug->GetInstances() ? "," + Text(list->GetItemText(row, 2)) : "");
    }

    PWndDebug* debug = nullptr;
    FakeProgramWindow program;
};

}  // namespace

TEST_F(DebugWindowTest, StandsAtTheWorkAreasRightEdge)
{
    // The window is expected to fill the full height of the work area, which leaves out the
    // taskbar, and to be 250 pixels wide. The expected edges are read from the system, so the test
    // does not depend on the screen size.
    RECT area, rect;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    GetWindowRect(debug->GetHandle(), &rect);
    EXPECT_EQ(rect.right, area.right);
    EXPECT_EQ(rect.right - rect.left, 250);
    EXPECT_EQ(rect.top, area.top);
    EXPECT_EQ(rect.bottom - rect.top, area.bottom - area.top);
    EXPECT_EQ(Text(debug->GetText()), "Debug");
    EXPECT_EQ(Text(debug->GetStatusText()), "0 instance");
}

TEST_F(DebugWindowTest, TheProgramsCodesFillTheLists)
{
    struct Case {
        int code;
        const char* text;   // null: a value message with value
        long long value;
        const char* status; // expected afterwards (null: unchecked)
        std::vector<std::string> instances;
        std::vector<std::string> info;
    };
    // The cases run in order on one window, so each row states the lists as left by all messages
    // before it. Code 4 sends "id,class,time" and is shown as class, id, time; a second 100 adds a
    // row instead of replacing one. Code 5 with "100 String" removes the String row and keeps
    // Float, which has the same id. An info text without a bar still adds a row, with both columns
    // empty, and code 6 empties that list.
    const std::vector<Case> cases = {
        {3, nullptr, 0, "0 instance", {}, {}},
        {3, nullptr, 1, "1 instance", {}, {}},
        {3, nullptr, 2, "2 instances", {}, {}},
        {4, "100,String,10:00:00.001", 0, nullptr, {"String,100,10:00:00.001"}, {}},
        {4, "200,Integer,10:00:00.002", 0, nullptr, {"String,100,10:00:00.001", "Integer,200,10:00:00.002"}, {}},
        {4, "100,Float,10:00:00.003", 0, nullptr,
         {"String,100,10:00:00.001", "Integer,200,10:00:00.002", "Float,100,10:00:00.003"}, {}},
        {4, "two,fields", 0, nullptr,
         {"String,100,10:00:00.001", "Integer,200,10:00:00.002", "Float,100,10:00:00.003"}, {}},
        {5, "300 String", 0, nullptr,
         {"String,100,10:00:00.001", "Integer,200,10:00:00.002", "Float,100,10:00:00.003"}, {}},
        {5, "100 String", 0, nullptr, {"Integer,200,10:00:00.002", "Float,100,10:00:00.003"}, {}},
        {5, "200 Integer extra", 0, nullptr, {"Integer,200,10:00:00.002", "Float,100,10:00:00.003"}, {}},
        {7, "10:00:01.000|hello", 0, nullptr, {"Integer,200,10:00:00.002", "Float,100,10:00:00.003"},
         {"hello,10:00:01.000"}},
        {7, "no bar here", 0, nullptr, {"Integer,200,10:00:00.002", "Float,100,10:00:00.003"},
         {"hello,10:00:01.000", ","}},
        {6, nullptr, 0, nullptr, {"Integer,200,10:00:00.002", "Float,100,10:00:00.003"}, {}},
    };
    for (size_t i = 0; i < cases.size(); i++) {
        const Case& c = cases[i];
        if (c.text)
            Send(c.code, c.text);
        else
            Value(c.code, c.value);
        // The count in the status text comes from code 3, not from the rows, so it is checked just
        // for those messages.
        if (c.status) {
            EXPECT_EQ(Text(debug->GetStatusText()), c.status) << i;
        }
        std::vector<std::string> instances, info;
        for (int row = 0; row < debug->GetInstances()->GetItemCount(); row++)
            instances.push_back(Row(debug->GetInstances(), row));
        for (int row = 0; row < debug->GetInfo()->GetItemCount(); row++)
            info.push_back(Row(debug->GetInfo(), row));
        EXPECT_EQ(instances, c.instances) << i;
        EXPECT_EQ(info, c.info) << i;
    }
}

TEST_F(DebugWindowTest, OnlyAWindowOfTheStartedProcessIsTheProgram)
{
    // Any id other than this process's will do here: the announced window is real, but it belongs
    // to the wrong process and has to be refused.
    debug->SetProcessId(GetCurrentProcessId() + 4);
    Announce();
    EXPECT_EQ(debug->GetProgramWindow(), nullptr) << "another process's window";
    debug->SetProcessId(GetCurrentProcessId());
    Value(1, 0x7FFF0);
    EXPECT_EQ(debug->GetProgramWindow(), nullptr) << "no window";
    // The same announcement that was refused above is accepted once the process id fits, so a
    // refusal does not block a later valid one.
    Announce();
    EXPECT_EQ(debug->GetProgramWindow(), program.GetHandle());
}

TEST_F(DebugWindowTest, CommandsAndBreakpointsGoToTheProgramUntilItEnds)
{
    debug->SendCommand(116);
    EXPECT_TRUE(program.received.empty()) << "no program window yet";
    Announce();
    debug->SendCommand(121);
    // A breakpoint travels as six fields joined by bars: the file, three names, the line, and 1 or
    // 0 for on or off. Empty fields keep their place, so the second call arrives as
    // "|App||Run|2|0".
    debug->SendBreakpoint("C:\\p\\res\\source\\main.src", "", "", "", 4, true);
    debug->SendBreakpoint("", "App", "", "Run", 2, false);
    debug->SendClearBreakpoints();
    EXPECT_EQ(program.received, (std::vector<std::string>{"53:121", "52:C:\\p\\res\\source\\main.src||||4|1",
                                                           "52:|App||Run|2|0", "51:0"}));
    program.received.clear();
    // Code 2 ends the run. The window forgets the program, sends nothing more, and refuses even a
    // valid new announcement under the same process id.
    Value(2, 0);
    EXPECT_TRUE(debug->HasProgramEnded());
    EXPECT_EQ(debug->GetProgramWindow(), nullptr);
    debug->SendCommand(116);
    debug->SendCommand(122);
    debug->SendClearBreakpoints();
    EXPECT_TRUE(program.received.empty()) << "nothing after the end";
    Announce();
    EXPECT_EQ(debug->GetProgramWindow(), nullptr) << "nothing accepted after the end";
}

TEST_F(DebugWindowTest, AStopKeepsItsVariablesForTheHoverTips)
{
    Announce();
    SString value;
    EXPECT_FALSE(debug->GetVariableValue(&value, "a")) << "before a stop";
    // The block is a sequence of zero-terminated names and values. The explicit length 19 is 4
    // bytes for a and 3, 2 for s and 13 for the quoted text; without it the string would stop at
    // the first zero. The literal is split after "a\0" because "\03" would be read as one octal
    // escape.
    std::string locals = Base64(std::string("a\0" "3\0" "s\0" "\"He said hi\"\0", 19));
    Send(10, "main.src|4|1234|" + locals);
    ASSERT_TRUE(debug->GetVariableValue(&value, "a"));
    EXPECT_EQ(Text(value), "3");
    ASSERT_TRUE(debug->GetVariableValue(&value, "s"));
    EXPECT_EQ(Text(value), "\"He said hi\"");
    EXPECT_FALSE(debug->GetVariableValue(&value, "b"));
    EXPECT_EQ(Text(debug->GetStopFile()), "main.src");
    EXPECT_EQ(debug->GetStopLine(), 4);

    // Garbage locals, a name without its value, a wrong field count.
    const std::string garbage[] = {"main.src|5|1|@@@@", "main.src|5|1|" + Base64(std::string("a\0" "3", 3)),
                                   "main.src|5|1|" + Base64(std::string("x\0", 2))};
    // The good stop above left two variables, so a count of 0 after the first bad block shows that
    // a new stop drops the old values even when its own cannot be read.
    for (const std::string& stop : garbage) {
        Send(10, stop);
        EXPECT_EQ(debug->GetVariableCount(), 0) << stop;
    }
    Send(10, "main.src|5|" + locals);
    EXPECT_EQ(debug->GetStopLine(), 5) << "three fields are no stop";
    // These locals gave a value for a when sent with marker 1234; with marker 0 the stop must
    // offer none, although the block itself is sound.
    Send(10, "main.src|6|0|" + locals);
    EXPECT_FALSE(debug->GetVariableValue(&value, "a")) << "marker 0";
}

TEST_F(DebugWindowTest, TheRoutineViewsLinkGoesThroughTheCurrentDebugWindow)
{
    idefakes::FakeIdeHost ide;
    IdeVisualDebugLink link(&ide);
    SString value;
    // Phases of a run: no debug window, one without a program, the program
    // announced, stopped with its locals, ended.
    struct Phase {
        const char* name;
        bool linked;
        bool sent;
        bool watched;
    };
    // The phases build on one another and must stay in this order: the announcement made in
    // "running" still holds in "stopped", and the end cannot be undone within the test.
    const Phase phases[] = {
        {"no debug window", false, false, false},
        {"no program yet", false, false, false},
        {"running", true, true, false},
        {"stopped", true, true, true},
        {"ended", false, false, false},
    };
    std::string locals = Base64(std::string("total\0" "5\0", 8));
    for (const Phase& phase : phases) {
        SCOPED_TRACE(phase.name);
        std::string name = phase.name;
        ide.debugWindow = name == "no debug window" ? nullptr : debug;
        if (name == "running")
            Announce();
        // Code 11 is the stop in a routine: three names, the line, the marker and the locals,
        // where code 10 has a file name in place of the three names.
        if (name == "stopped")
            Send(11, "Main|m_close|OnClick|1|77|" + locals);
        if (name == "ended")
            Value(2, 0);
        program.received.clear();
        EXPECT_EQ(link.IsLinked(), phase.linked);
        link.SendBreakpoint("", "Main", "m_close", "OnClick", 3, true);
        EXPECT_EQ(program.received, phase.sent ? std::vector<std::string>{"52:|Main|m_close|OnClick|3|1"}
                                               : std::vector<std::string>{});
        // Reset in each phase, so the "5" read while stopped cannot pass for an answer in the
        // phase after the end.
        value = "";
        EXPECT_EQ(link.GetWatchValue(&value, "total"), phase.watched);
        EXPECT_EQ(Text(value), phase.watched ? "5" : "");
        EXPECT_FALSE(link.GetWatchValue(&value, "other")) << "a name the stop did not report";
    }
}

TEST_F(DebugWindowTest, RecordsArriveWhole)
{
    PBug bug(PBug::KIND_RUN, 3001);
    bug.File.Set("C:\\p\\res\\source\\main.src");
    bug.Line = 1500;
    SFileMem block;
    block.New(0);
    int size = bug.WriteToBlock(&block);
    // The steps below overwrite the first byte and send half of the record, so it has to be longer
    // than a few bytes for the damaged copy to mean anything.
    ASSERT_GT(size, 4);
    // A record is binary and may contain zero bytes, so it is sent with its size and not through
    // Send, which passes a C string.
    SendChannelData(debug->GetHandle(), 8, block.GetData(), size, 0);
    ASSERT_EQ(debug->GetBugs().GetCount(), 1);
    EXPECT_EQ(debug->GetBugs().Get(0)->Line, 1500);
    EXPECT_EQ(Text(debug->GetBugs().Get(0)->File.Get()), "C:\\p\\res\\source\\main.src");
    // A record claiming more than its message holds, and plain garbage.
    std::string cut(block.GetData(), size_t(size));
    cut[0] = char(0x7F);
    SendChannelData(debug->GetHandle(), 8, cut.data(), size / 2, 0);
    SendChannelData(debug->GetHandle(), 8, "\x01\x02\x03", 3, 0);
    // Whether a damaged record is kept or dropped is left open. The bound is the good record plus
    // at most one for each of the two bad messages, and whatever is kept must be a real object.
    EXPECT_LE(debug->GetBugs().GetCount(), 3);
    for (int i = 1; i < debug->GetBugs().GetCount(); i++)
        EXPECT_NE(debug->GetBugs().Get(i), nullptr);
}

// Damaged blocks of every text code and of the records: the window takes
// what parses and drops the rest, never reading past a block.
TEST_F(DebugWindowTest, MutatedBlocksAreTakenOrDropped)
{
    Announce();
    PBug bug(PBug::KIND_RUN, 3001);
    bug.File.Set("C:\\p\\res\\source\\main.src");
    bug.Line = 12;
    bug.TargetClass = "StringArray";
    SFileMem block;
    block.New(0);
    int size = bug.WriteToBlock(&block);
    ASSERT_GT(size, 4);
    const std::string record(block.GetData(), size_t(size));
    const std::string locals = Base64(std::string("a\0" "3\0", 4));
    struct Source {
        int code;
        std::string text;
    };
    // Codes 1 and 2 are left out on purpose of the final check: with no announcement or end among
    // the sources, the program window must still be the announced one after all rounds.
    const Source sources[] = {{4, "100,String,10:00:00.001"}, {5, "100 String"}, {7, "10:00:01.000|hello"},
                              {8, record}, {10, "main.src|4|1234|" + locals},
                              {11, "App|m_button|OnClick|3|99|" + locals}};
    // Holds the separators the texts are built with, the zero byte and the Base64 padding sign, so
    // mutations can hit field borders. As it contains a zero, its length is passed with sizeof.
    const char special[] = {'|', ',', ' ', '"', '\0', '0', '9', '-', '='};
    MutationRandom random(2718);
    for (int round = 0; round < 400; round++) {
        // The 6 is the number of entries in sources; a new entry is not picked until this number
        // grows with it.
        const Source& source = sources[random.Below(6)];
        std::string text = Mutate(source.text, random, special, int(sizeof special));
        SendChannelData(debug->GetHandle(), WPARAM(source.code), text.data(), int(text.size()), 0);
    }
    EXPECT_LE(debug->GetBugs().GetCount(), 400);
    for (int i = 0; i < debug->GetBugs().GetCount(); i++)
        EXPECT_NE(debug->GetBugs().Get(i), nullptr);
    // Still the program's window, still taking good texts.
    int rows = debug->GetInstances()->GetItemCount();
    Send(4, "900,Last,10:00:09.000");
    EXPECT_EQ(debug->GetInstances()->GetItemCount(), rows + 1);
    EXPECT_EQ(debug->GetProgramWindow(), program.GetHandle());
}

TEST_F(DebugWindowTest, NothingIsTakenOutsideARun)
{
    // Id 0 stands for no run. Even this process's own window is then refused, and counts and
    // instances leave the status text and the list as they were at creation.
    debug->SetProcessId(0);
    Announce();
    Value(3, 5);
    Send(4, "1,A,t");
    EXPECT_EQ(debug->GetProgramWindow(), nullptr);
    EXPECT_EQ(Text(debug->GetStatusText()), "0 instance");
    EXPECT_EQ(debug->GetInstances()->GetItemCount(), 0);
}

TEST(RunErrorTextTest, TheBalloonTextNamesCodeLineTextAndFailedCall)
{
    InitSdk(GetModuleHandleA(nullptr), SW_SHOWNORMAL, false, false, false);
    {
        // The inner block destroys the application window object and the PBug objects before
        // UninitSdk is called.
        PWndApp app;
        char separator[8] = {};
        // Line numbers are shown with the user's own thousands separator, so 1500 may read "1,500"
        // or "1.500". The expected text takes the separator from the same setting.
        GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_STHOUSAND, separator, sizeof separator);
        PBug bug(PBug::KIND_RUN, 3001);
        bug.Line = 1500;
        std::string text = Text(app.GetRunErrorText(bug, false));
        std::string expected = std::string("Error 3001 at line 1") + separator + "500\r\n";
        EXPECT_EQ(text.substr(0, expected.size()), expected);
        EXPECT_NE(text.find(Text(app.GetErrorText(3001, nullptr))), std::string::npos);

        PBug call(PBug::KIND_RUN, 3001);
        call.Line = 0;
        call.TargetClass = "StringArray";
        call.TargetMember = "Insert";
        call.Argument = 1;
        text = Text(app.GetRunErrorText(call, false));
        EXPECT_EQ(text.substr(0, 12), "Error 3001\r\n");
        EXPECT_NE(text.find("\r\nStringArray.Insert( #2 )"), std::string::npos) << text;
        call.Argument = -1;
        EXPECT_NE(Text(app.GetRunErrorText(call, false)).find("StringArray.Insert()"), std::string::npos);

        PBug visual(PBug::KIND_RUN, 3001);
        // With the second parameter true, the number in the text comes from Instruction, not from
        // Line.
        visual.Instruction = 7;
        EXPECT_EQ(Text(app.GetRunErrorText(visual, true)).substr(0, 22), "Error 3001 at line 7\r\n");
    }
    UninitSdk();
}

TEST(DebugStartupTest, TheFileReadsBackElementByElement)
{
    std::string path = testpaths::TempDir() + "startup.xml";
    DebugStartup written;
    written.path = "C:\\p\\p.mvk";
    written.version = "Version1";
    written.window = reinterpret_cast<HWND>(uintptr_t(0x12345678));
    written.verify = 31;
    written.resources.Add("dialog\\main.dlg");
    written.includes.Add("C:\\inc\\lib.src");
    ASSERT_TRUE(WriteDebugStartup(path.c_str(), written));

    // The file is first read as plain XML, without ReadDebugStartup. A wrong name or order that
    // writer and reader happened to share would pass a pure round trip.
    SXml xml;
    SFilePath file;
    ASSERT_TRUE(file.Open(path.c_str(), false, false, true, true));
    ASSERT_TRUE(xml.LoadFile(&file));
    file.Close();
    SXmlItem* root = xml.GetRoot();
    EXPECT_EQ(Text(root->GetName()), "xml");
    SXmlItem* item = root->GetChild("startup");
    ASSERT_NE(item, nullptr);
    const char* const order[] = {"path", "version", "hWnd", "verify", "keywords", "resources", "includes",
                                 "modules", "breakpoints"};
    // This has to be an ASSERT, because the loop below uses each child without a null check. Nine
    // elements are expected even though keywords, modules and breakpoints were not filled: an
    // empty list is still written as an element without children.
    ASSERT_EQ(item->GetChildCount(), 9);
    for (int i = 0; i < 9; i++)
        EXPECT_EQ(Text(item->GetChildAt(i)->GetName()), order[i]);
    // The handle is stored as a decimal number, here 305419896, and must come back below as the
    // same handle.
    EXPECT_EQ(Text(item->GetChildValue("hWnd")), std::to_string(0x12345678));
    EXPECT_EQ(item->GetChild("keywords")->GetChildCount(), 0);
    EXPECT_EQ(item->GetChild("breakpoints")->GetChildCount(), 0);
    EXPECT_EQ(Text(item->GetChild("resources")->GetChildAt(0)->GetAttribute("value")), "dialog\\main.dlg");

    DebugStartup read;
    ASSERT_TRUE(ReadDebugStartup(path.c_str(), &read));
    EXPECT_EQ(read.window, written.window);
    EXPECT_EQ(read.verify, 31u);
    EXPECT_EQ(Text(read.path), "C:\\p\\p.mvk");
    EXPECT_EQ(read.resources.GetCount(), 1);
    EXPECT_EQ(read.includes.GetCount(), 1);
}
