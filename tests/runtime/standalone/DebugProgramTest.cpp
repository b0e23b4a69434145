// The test-run program Debug.exe as a process against a window of this
// process that plays the IDE's debug window: the link's codes at a
// breakpoint with the decoded locals, stepping and continuing, the end,
// compile and run-time errors as records, a debug.xml that is outside input
// (a table of bad files and a seeded mutation run), breakpoints and commands
// over the link, and quitting once the debug window is gone.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <cstring>
#include <string>
#include <vector>

#include "ByteMutation.h"
#include "DebugStartup.h"
#include "SChildProcess.h"
#include "SDisk.h"
#include "SFileMem.h"
#include "SWnd.h"
#include "SdkMessages.h"
#include "SdkStartup.h"
#include "TestPaths.h"
#include "WindowChannel.h"
#include "TestFiles.h"

namespace {

using testfiles::ReadAll;
using testfiles::WriteAll;

const DWORD kRunLimitMs = 30000;

// Without the environment variable the bare file name is used, which leaves finding the program to
// the process start.
std::string DebugProgram()
{
    const char* path = std::getenv("MIVOKA_DEBUG_PROGRAM");
    return path ? path : "Debug.exe";
}

// Lines counted from 1: the breakpoint fixture stops at line 18.
const char kStepProgram[] =
    "object Application\r\n"              // 1
    "{\r\n"                               // 2
    "}\r\n"                               // 3
    "\r\n"                                // 4
    "function Integer Application.Twice(Integer x)\r\n"  // 5
    "{\r\n"                               // 6
    "Integer y\r\n"                       // 7
    "y = x * 2\r\n"                       // 8
    "return y\r\n"                        // 9
    "}\r\n"                               // 10
    "\r\n"                                // 11
    "function Application.Constructor()\r\n"  // 12
    "{\r\n"                               // 13
    "Integer a\r\n"                       // 14
    "String s\r\n"                        // 15
    "a = 3\r\n"                           // 16
    "s = \"He said hi\"\r\n"              // 17
    "a = Twice(a)\r\n"                    // 18
    "DebugInfo(\"traced\")\r\n"           // 19
    "StringArray list\r\n"                // 20
    "list = new StringArray\r\n"          // 21
    "QuitApplication()\r\n"               // 22
    "}\r\n";                              // 23

// Runs until its window is gone: a stop at line 8 holds it.
const char kWaitingProgram[] =
    "object Application\r\n{\r\nInteger n\r\nStringArray list\r\n}\r\n\r\n"
    "function Application.Constructor()\r\n{\r\nn = 1\r\nlist = new StringArray\r\nEnableApplicationLoop(true)\r\n}\r\n\r\n"
    "function Application.Loop()\r\n{\r\nn = n + 1\r\n}\r\n";

const char kRunErrorProgram[] =
    "object Application\r\n{\r\n}\r\n\r\n"
    "function Application.Constructor()\r\n{\r\nStringArray list\r\nlist.Insert(\"x\")\r\n"
    "QuitApplication()\r\n}\r\n";

const char kBrokenProgram[] =
    "object Application\r\n{\r\n}\r\n\r\n"
    "function Application.Constructor()\r\n{\r\nundeclared = 3\r\n}\r\n";

// Shows a dialog and waits; its Destructor writes a file beside the source.
const char kWindowProgram[] =
    "object Application\r\n{\r\nDialog dlg\r\nRectangle r new\r\nStringArray report new\r\n}\r\n\r\n"
    "function Application.Constructor()\r\n{\r\ndlg = new Dialog\r\nr.Set(30, 30, 300, 200)\r\n"
    "dlg.New(r, \"Test Run Last Window\")\r\n}\r\n\r\n"
    "function Application.Destructor()\r\n{\r\nreport.Insert(\"destructed\")\r\n"
    "report.SavePath(GetApplicationFolder() + \"destructed.txt\")\r\n}\r\n";

// One arrival on the link. A plain value fills code and value; a block fills code, text and data,
// and leaves value 0.
struct Message {
    int code;
    long long value;
    std::string text;
    std::vector<char> data;
};

// The IDE's debug window as far as the link needs it: it records what
// arrives and answers stops from a script of commands.
class FakeIde : public SWnd {
public:
    // Runs while this thread pumps messages or waits in a send. Both kinds of link message are
    // recorded in order of arrival, and other messages go on to SWnd.
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        if (msg == SWM_CHANNEL_VALUE) {
            messages.push_back({int(wParam), (long long)lParam, "", {}});
            // Code 1 carries the program's own window, to which the answers are sent. The handle
            // travels as 32 bits and is sign-extended to pointer size, the way Windows widens
            // window handles.
            if (wParam == 1)
                program = reinterpret_cast<HWND>(static_cast<intptr_t>(static_cast<int32_t>(lParam)));
            return 0;
        }
        if (msg == SWM_CHANNEL_BLOCK) {
            // The length comes with the block and its NUL may be missing, so strnlen bounds the
            // text. The data vector keeps the bytes behind the first NUL too, which records with
            // several fields need.
            const void* block = reinterpret_cast<const void*>(lParam);
            const char* data = reinterpret_cast<const char*>(ChannelBlockData(block));
            int length = ChannelBlockLength(block);
            Message m = {int(wParam), 0, std::string(data, strnlen(data, size_t(length))),
                         std::vector<char>(data, data + length)};
            messages.push_back(m);
            // The handler gets a reference into the messages vector. It has to read what it needs
            // before it sends or pumps, because another arrival may move the vector's storage.
            if (onBlock)
                onBlock(messages.back());
            return 0;
        }
        return SWnd::OnMessage(msg, wParam, lParam);
    }
    int Count(int code) const
    {
        int n = 0;
        for (const Message& m : messages)
            n += m.code == code ? 1 : 0;
        return n;
    }
    // The pointer goes into the messages vector, so it holds only until the next arrival or clear.
    // Null means that no message had the code.
    const Message* First(int code) const
    {
        for (const Message& m : messages) {
            if (m.code == code)
                return &m;
        }
        return nullptr;
    }

    std::vector<Message> messages;
    // Null until code 1 has arrived; tests that send on their own account wait for it first.
    HWND program = nullptr;
    std::function<void(const Message&)> onBlock;
};

// Empty fields are kept, so n separators give n + 1 parts: "a||b" gives "a", "" and "b", and an
// empty text gives one empty part.
std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t at = text.find(separator, start);
        parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos)
            return parts;
        start = at + 1;
    }
}

// The locals of a stop: name=value pairs from the Base64 block.
std::string DecodeLocals(const std::string& base64)
{
    SFileMem text, bytes;
    text.New(0);
    bytes.New(0);
    text.WriteData(base64.data(), int(base64.size()));
    text.Begin();
    if (!text.FromBase64(&bytes))
        return "<bad>";
    std::string joined;
    std::vector<std::string> fields;
    const char* at = bytes.GetData();
    const char* end = at + bytes.GetSize();
    // The decoded bytes are NUL-terminated strings, names and values in turn. Adding 1 to the size
    // steps over the NUL: the fields a, 3, s and "He said hi" come out as a=3;s="He said hi";.
    while (at < end) {
        std::string field(at);
        fields.push_back(field);
        at += field.size() + 1;
    }
    // Goes in pairs; a name at the end without a value is left out.
    for (size_t i = 0; i + 1 < fields.size(); i += 2)
        joined += fields[i] + "=" + fields[i + 1] + ";";
    return joined;
}

// A test calls MakeProject, adds breakpoints or other settings to startup, and then calls Start,
// which writes debug.xml from it. Finish waits for the end while pumping messages, so the messages
// of the program reach ide on this same thread.
class DebugProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitSdk(GetModuleHandleA(nullptr), SW_SHOWNORMAL, false, false, false);
        // The window has to exist before MakeProject runs, because its handle goes into the
        // startup data.
        ASSERT_TRUE(ide.CreateMessageWindow());
    }
    void TearDown() override
    {
        // A failed ASSERT leaves the test early with the program perhaps still running or held at
        // a stop; it is ended here so that it does not outlive the test.
        if (process.IsStarted() && !process.HasEnded())
            process.Terminate();
        ide.Destroy();
        UninitSdk();
    }

    // A project folder with main.src and a debug.xml naming this window.
    std::string MakeProject(const std::string& name, const std::string& source)
    {
        folder = testpaths::TempDir() + name + "\\";
        SDisk disk;
        // Removes a debug.xml from an earlier run as well. The case that starts the program
        // without one depends on this.
        disk.DeleteFolder(folder.c_str(), true);
        disk.CreateFolder((folder + "res\\source").c_str(), true);
        WriteAll(folder + "res\\source\\main.src", source);
        // The project file is named here but not created; main.src is the one file this function
        // writes.
        startup.path = (folder + name + ".mvk").c_str();
        startup.version = "Version1";
        startup.window = ide.GetHandle();
        startup.verify = 0x1F;
        return folder;
    }
    std::string SourcePath() const { return folder + "res\\source\\main.src"; }

    // Writes debug.xml anew from startup each time, so changes to startup after this call do not
    // reach the program.
    bool Start()
    {
        if (!WriteDebugStartup((folder + "debug.xml").c_str(), startup))
            return false;
        // The quotes keep a program path with spaces together as one argument.
        std::string line = "\"" + DebugProgram() + "\"";
        SString reason;
        return process.Start(DebugProgram().c_str(), line.c_str(), folder.c_str(), &reason);
    }
    // The exit code once the program ended, -1 when it did not in time.
    int Finish(DWORD limit = kRunLimitMs)
    {
        // A plain wait would block this thread, and the program's sends to the window here would
        // then never return, so neither side could go on.
        if (!process.WaitPumping(limit))
            return -1;
        // Messages sent just before the end are already handled: SendMessage
        // waits for them.
        DWORD code = 0;
        return process.GetExitCode(&code) ? int(code) : -1;
    }

    FakeIde ide;
    DebugStartup startup;
    SChildProcess process;
    std::string folder;
};

}  // namespace

TEST_F(DebugProgramTest, StopsAtABreakpointStepsOverAndContinuesToTheEnd)
{
    MakeProject("steps", kStepProgram);
    // Written as kind, line and file with "*" between them. The line counts from 1 here, while the
    // link counts from 0, so 18 comes back as 17.
    startup.breakpoints.Add(("0*18*" + SourcePath()).c_str());
    std::vector<std::string> stops;
    // The answers in order, one for each stop: 121 steps over the call and 116 lets the program
    // continue.
    std::vector<int> commands = {121, 116};
    // Code 10 reports a stop. The program waits there for a command, so the handler answers at
    // once with code 53.
    ide.onBlock = [&](const Message& m) {
        if (m.code != 10)
            return;
        stops.push_back(m.text);
        // Once the script is used up every further stop is continued, so an unexpected one shows
        // up as a wrong count and not as a program that hangs until the limit.
        int command = commands.empty() ? 116 : commands.front();
        if (!commands.empty())
            commands.erase(commands.begin());
        SendChannelValue(ide.program, 53, command);
    };
    ASSERT_TRUE(Start());
    EXPECT_EQ(Finish(), 0);

    ASSERT_FALSE(ide.messages.empty());
    EXPECT_EQ(ide.messages.front().code, 1) << "the link window comes first";
    EXPECT_NE(ide.program, nullptr);
    EXPECT_EQ(ide.messages.back().code, 2) << "the end comes last";
    EXPECT_EQ(ide.Count(2), 1);
    EXPECT_GT(ide.Count(3), 0);
    EXPECT_GT(ide.Count(4), 0);
    EXPECT_EQ(ide.Count(8), 0) << "no errors";

    // A stop's text has four fields: the file name, the line counted from 0, a value that must not
    // be "0", and the locals in Base64.
    ASSERT_EQ(stops.size(), 2u);
    std::vector<std::string> first = Split(stops[0], '|');
    ASSERT_EQ(first.size(), 4u) << stops[0];
    EXPECT_EQ(first[0], "main.src");
    EXPECT_EQ(first[1], "17") << "line 18 counted from 0";
    EXPECT_NE(first[2], "0");
    EXPECT_EQ(DecodeLocals(first[3]), "a=3;s=\"He said hi\";");
    std::vector<std::string> second = Split(stops[1], '|');
    ASSERT_EQ(second.size(), 4u);
    EXPECT_EQ(second[1], "18") << "step over does not stop inside Twice";
    EXPECT_EQ(DecodeLocals(second[3]), "a=6;s=\"He said hi\";");
    const Message* trace = ide.First(7);
    ASSERT_NE(trace, nullptr);
    EXPECT_EQ(Split(trace->text, '|').back(), "traced");
    // Debug mode went on at the stop and off with the continue.
    std::vector<long long> modes;
    for (const Message& m : ide.messages) {
        if (m.code == 9)
            modes.push_back(m.value);
    }
    // One pair for the whole run: the step from the first stop to the second does not switch debug
    // mode off and on again.
    EXPECT_EQ(modes, (std::vector<long long>{1, 0}));
}

TEST_F(DebugProgramTest, StepIntoAndStepOutFollowTheCalls)
{
    MakeProject("stepinto", kStepProgram);
    startup.breakpoints.Add(("0*18*" + SourcePath()).c_str());
    std::vector<std::string> lines;
    // 122 steps into the call, 123 steps out of it and 116 continues.
    std::vector<int> commands = {122, 123, 116};
    ide.onBlock = [&](const Message& m) {
        if (m.code != 10)
            return;
        // The second field is the line counted from 0, kept as text. It is read before the answer
        // is sent.
        lines.push_back(Split(m.text, '|')[1]);
        int command = commands.empty() ? 116 : commands.front();
        if (!commands.empty())
            commands.erase(commands.begin());
        SendChannelValue(ide.program, 53, command);
    };
    ASSERT_TRUE(Start());
    EXPECT_EQ(Finish(), 0);
    // 18 (0-based 17), into Twice at line 8 (7), out to the line after the call.
    EXPECT_EQ(lines, (std::vector<std::string>{"17", "7", "18"}));
}

TEST_F(DebugProgramTest, BreakpointsAndCommandsOverTheLinkWhileRunning)
{
    MakeProject("link", kWaitingProgram);
    bool sent = false;
    int stops = 0;
    // Stops are counted but not answered, so the program stays held until the test sends the
    // commands itself.
    ide.onBlock = [&](const Message& m) {
        if (m.code == 10)
            stops++;
    };
    ASSERT_TRUE(Start());
    // Once the program runs, a breakpoint at the Loop line (16, 0-based 15)
    // from the IDE stops it; then all are deleted and it runs on.
    DWORD start = GetTickCount();
    while (GetTickCount() - start < kRunLimitMs && stops == 0) {
        // Waits until the program's window is known and a message with code 3 has come. The flag
        // keeps the breakpoint from being sent again in the next rounds.
        if (ide.program && !sent && ide.Count(3) > 0) {
            // The folder is not the project's, yet the stop is expected: the path's folder does
            // not decide whether a breakpoint matches. 15 is the line counted from 0.
            SendChannelText("C:\\elsewhere\\main.src||||15|1", ide.program, 52, 0);
            sent = true;
        }
        process.WaitPumping(20);
    }
    // The loop also ends at the time limit, so this tells a stop from a timeout.
    ASSERT_EQ(stops, 1);
    // Deleting comes before continuing. The other way round, the program could reach the
    // breakpoint in its next Loop before the deletion arrives.
    SendChannelValue(ide.program, 51, 0);
    SendChannelValue(ide.program, 53, 116);
    // Loop runs over and over, so a breakpoint that was left would be hit within this half second.
    process.WaitPumping(500);
    EXPECT_EQ(stops, 1) << "no breakpoint is left";
    EXPECT_FALSE(process.HasEnded());
    // The debug window goes: the program quits by itself.
    ide.Destroy();
    EXPECT_EQ(Finish(10000), 0);
}

TEST_F(DebugProgramTest, AStopEndsWhenTheDebugWindowIsGone)
{
    MakeProject("gone", kStepProgram);
    startup.breakpoints.Add(("0*18*" + SourcePath()).c_str());
    int stops = 0;
    // Gives no answer, so the program is still waiting for a command when its debug window goes
    // away.
    ide.onBlock = [&](const Message& m) { stops += m.code == 10 ? 1 : 0; };
    ASSERT_TRUE(Start());
    DWORD start = GetTickCount();
    while (GetTickCount() - start < kRunLimitMs && stops == 0)
        process.WaitPumping(20);
    ASSERT_EQ(stops, 1);
    ide.Destroy();
    start = GetTickCount();
    // Any exit code will do, as Finish returns -1 when the program does not end in time. The wait
    // allows 10 seconds, so an end that is merely slow is reported by the check for 5 seconds.
    EXPECT_GE(Finish(10000), 0);
    EXPECT_LT(GetTickCount() - start, 5000u);
}

// The test run ends as a built program does once its last dialog window
// is gone.
TEST_F(DebugProgramTest, TheTestRunEndsWithItsLastWindow)
{
    MakeProject("lastwindow", kWindowProgram);
    ASSERT_TRUE(Start());
    HWND window = nullptr;
    // The dialog is found by its title among the top-level windows, so no other window may bear
    // that title. Pumping in between lets the program's messages through while it starts.
    for (DWORD start = GetTickCount(); !window && GetTickCount() - start < kRunLimitMs;) {
        process.WaitPumping(20);
        window = FindWindowA(nullptr, "Test Run Last Window");
    }
    ASSERT_NE(nullptr, window);
    // Posted and not sent, so this thread is free to pump while the dialog closes.
    PostMessageA(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(0, Finish(2000));
    // A saved StringArray holds each line in Base64, so the search is for the encoded form of
    // "destructed" without its padding.
    EXPECT_NE(std::string::npos, ReadAll(folder + "destructed.txt").find("ZGVzdHJ1Y3RlZA"))
        << "the Destructor ran";
}

TEST_F(DebugProgramTest, CompileErrorsGoAsRecordsThenTheEnd)
{
    MakeProject("broken", kBrokenProgram);
    ASSERT_TRUE(Start());
    // Exit code 1 stands for a program that did not compile; a normal end gives 0.
    EXPECT_EQ(Finish(), 1);
    ASSERT_GE(ide.Count(8), 1);
    EXPECT_EQ(ide.messages.back().code, 2);
    // No stop is reported, since no code ran.
    EXPECT_EQ(ide.Count(10), 0);
}

TEST_F(DebugProgramTest, ARunTimeErrorGoesAsARecordWithItsFileAndLine)
{
    MakeProject("runerror", kRunErrorProgram);
    ASSERT_TRUE(Start());
    // The exit code is left unchecked here; what counts is what arrived before the end.
    Finish();
    const Message* record = ide.First(8);
    ASSERT_NE(record, nullptr);
    // The record's fields hold the file's path and its line (8).
    std::string bytes(record->data.begin(), record->data.end());
    // Searched in the raw data, because the text member ends at the block's first NUL and would
    // hide later fields.
    EXPECT_NE(bytes.find("main.src"), std::string::npos);
    EXPECT_EQ(ide.messages.back().code, 2);
}

TEST_F(DebugProgramTest, ABadStartupFileEndsItBeforeAnythingIsSent)
{
    struct Case {
        const char* name;
        std::function<void(DebugStartup&)> damage;
        bool write;
    };
    // Each entry changes the startup data before it is written; the entry with write set to false
    // leaves the folder without a debug.xml.
    const Case cases[] = {
        {"no file", [](DebugStartup&) {}, false},
        {"no window", [](DebugStartup& s) { s.window = reinterpret_cast<HWND>(uintptr_t(0x7FFF0)); }, true},
        {"resource leaving res", [](DebugStartup& s) { s.resources.Add("..\\secret.txt"); }, true},
        {"rooted resource", [](DebugStartup& s) { s.resources.Add("\\windows\\win.ini"); }, true},
        {"drive resource", [](DebugStartup& s) { s.resources.Add("C:boot.ini"); }, true},
        {"breakpoint kind", [](DebugStartup& s) { s.breakpoints.Add("2*1*main.src"); }, true},
        {"breakpoint line 0", [](DebugStartup& s) { s.breakpoints.Add("0*0*main.src"); }, true},
        {"breakpoint text", [](DebugStartup& s) { s.breakpoints.Add("0*x*main.src"); }, true},
    };
    for (const Case& c : cases) {
        MakeProject("bad", kStepProgram);
        c.damage(startup);
        if (c.write) {
            ASSERT_TRUE(WriteDebugStartup((folder + "debug.xml").c_str(), startup)) << c.name;
        }
        // Started directly and not through Start, which would write a debug.xml even for the case
        // that must have none.
        std::string line = "\"" + DebugProgram() + "\"";
        SString reason;
        ASSERT_TRUE(process.Start(DebugProgram().c_str(), line.c_str(), folder.c_str(), &reason))
            << c.name << ": " << reason.GetBuffer();
        int code = Finish();
        // Exit code 3 marks a refused startup file, apart from 0 for a normal end and 1 for
        // compile errors.
        EXPECT_EQ(code, 3) << c.name;
        EXPECT_TRUE(ide.messages.empty()) << c.name;
        ide.messages.clear();
    }
    // Text values that are not plain numbers.
    const char* const texts[] = {"-1", "12abc", " 5", "99999999999999999999999", ""};
    for (const char* text : texts) {
        MakeProject("badnumber", kStepProgram);
        ASSERT_TRUE(WriteDebugStartup((folder + "debug.xml").c_str(), startup));
        std::ifstream in((folder + "debug.xml").c_str(), std::ios::binary);
        std::string xml((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Closed before the same file is written again below.
        in.close();
        size_t at = xml.find("<hWnd value=\"");
        ASSERT_NE(at, std::string::npos);
        // 13 is the length of the text searched for, so the position is now the first character of
        // the value. The replacement runs up to the closing quote.
        at += 13;
        xml.replace(at, xml.find('"', at) - at, text);
        WriteAll(folder + "debug.xml", xml);
        // Read in this process, so the reader's own answer is checked without starting the
        // program.
        DebugStartup read;
        EXPECT_FALSE(ReadDebugStartup((folder + "debug.xml").c_str(), &read)) << text;
    }
}

TEST_F(DebugProgramTest, MutatedStartupFilesNeverHangOrCrashIt)
{
    MakeProject("mutated", kStepProgram);
    startup.keywords.Add("DEBUG");
    startup.breakpoints.Add(("0*18*" + SourcePath()).c_str());
    ASSERT_TRUE(WriteDebugStartup((folder + "debug.xml").c_str(), startup));
    std::ifstream in((folder + "debug.xml").c_str(), std::ios::binary);
    std::string original((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    // A mutated file may still hold a working breakpoint. Its stop is continued at once, or the
    // round would last until the time limit.
    ide.onBlock = [&](const Message& m) {
        if (m.code == 10)
            SendChannelValue(ide.program, 53, 116);
    };
    // Characters with a meaning in XML, in breakpoint texts, in paths or in numbers, so that
    // mutations hit the parsers' decisions more often.
    const char special[] = {'<', '>', '"', '/', '*', '\\', '.', '0', '9', '-'};
    // The seed is fixed, so a failing round comes up again with the same bytes in the next run.
    MutationRandom random(4711);
    for (int round = 0; round < 12; round++) {
        // Starts from the intact text in every round, so damage does not pile up; the random state
        // moves on and makes the rounds differ.
        WriteAll(folder + "debug.xml", Mutate(original, random, special, int(sizeof special)));
        std::string line = "\"" + DebugProgram() + "\"";
        SString reason;
        ASSERT_TRUE(process.Start(DebugProgram().c_str(), line.c_str(), folder.c_str(), &reason))
            << "round " << round << ": " << reason.GetBuffer();
        // A hang gives -1. A crash ends a process with a code such as 0xC0000005, negative as an
        // int, so both fall outside 0 to 3.
        int code = Finish();
        // Any outcome but a hang or a crash; a refused file sends nothing.
        EXPECT_TRUE(code >= 0 && code <= 3) << "round " << round << " code " << code;
        if (code == 3) {
            EXPECT_TRUE(ide.messages.empty()) << "round " << round;
        }
        // Emptied so that the check for a refused file sees this round's messages alone.
        ide.messages.clear();
    }
}

// Damaged link blocks from the IDE while the program runs: breakpoint texts
// cut, flipped and padded, blocks without their NUL, unknown codes and
// command words. Afterwards the link still works: a good breakpoint stops
// the program, and it ends once the debug window is gone.
TEST_F(DebugProgramTest, MutatedLinkBlocksNeverHangOrCrashIt)
{
    MakeProject("linkmutation", kWaitingProgram);
    int stops = 0;
    // Damaged texts can still set breakpoints that work, so every stop is counted and continued.
    ide.onBlock = [&](const Message& m) {
        if (m.code == 10) {
            stops++;
            SendChannelValue(ide.program, 53, 116);
        }
    };
    ASSERT_TRUE(Start());
    DWORD start = GetTickCount();
    // Sending starts once the program's window is known and code 3 has arrived, as in the test
    // with intact breakpoints.
    while (GetTickCount() - start < kRunLimitMs && !(ide.program && ide.Count(3) > 0))
        process.WaitPumping(20);
    ASSERT_NE(ide.program, nullptr);

    const std::string texts[] = {SourcePath() + "||||15|1", "|Application||Loop|0|1", "main.src||||7|0",
                                 "\"a|b\"||||15|1"};
    const char special[] = {'|', '"', '0', '1', '-', '9', '\\', '\0'};
    MutationRandom random(9173);
    // Ends early when the program is gone, so the check after the loop reports it without more
    // sends to a dead window.
    for (int round = 0; round < 300 && !process.HasEnded(); round++) {
        std::string text = Mutate(texts[random.Below(4)], random, special, int(sizeof special));
        // One block in eight takes a code from 50 to 55; the others use 52, the code that sets a
        // breakpoint.
        int code = random.Below(8) == 0 ? 50 + random.Below(6) : 52;
        // Now and then a block whose NUL is missing.
        bool withNul = random.Below(4) != 0;
        // The length is passed along because a mutation can put a NUL inside the text. Adding 1
        // includes the string's own NUL; without it the block ends at the last character.
        SendChannelData(ide.program, WPARAM(code), text.c_str(), int(text.size() + (withNul ? 1 : 0)), 0);
        if (random.Below(10) == 0)
            SendChannelValue(ide.program, 53, LPARAM(int(random.Next())));
        // Lets messages from the program in now and then, so its stops are counted and answered
        // between the sends.
        if (round % 20 == 0)
            process.WaitPumping(10);
    }
    ASSERT_FALSE(process.HasEnded()) << "the program survived the damaged blocks";

    // Every breakpoint goes, the program runs on; a good one stops it again.
    SendChannelValue(ide.program, 51, 0);
    SendChannelValue(ide.program, 53, 116);
    process.WaitPumping(300);
    // Stops caused by the damaged blocks are already counted, so the check below looks for an
    // increase over this number.
    int before = stops;
    SendChannelText((SourcePath() + "||||15|1").c_str(), ide.program, 52, 0);
    start = GetTickCount();
    while (GetTickCount() - start < kRunLimitMs && stops == before)
        process.WaitPumping(20);
    EXPECT_GT(stops, before) << "the link still sets breakpoints";
    // The breakpoint is removed and the program continued before the window goes, so it ends from
    // its running state and not from a stop.
    SendChannelValue(ide.program, 51, 0);
    SendChannelValue(ide.program, 53, 116);
    ide.Destroy();
    EXPECT_EQ(Finish(10000), 0);
}
