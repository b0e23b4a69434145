// Winsock must come before windows.h.
#include <winsock2.h>

// Both servers against hostile client patterns on 127.0.0.1 (played by
// tests/peers/hostile_peer.py), each with a probe connection every 0.5 s
// that must be answered within 1 s: no pattern may make a server stop
// answering the others.
#include "SHttpServer.h"
#include "SSocketServer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "LocalPair.h"
#include "PeerProcess.h"
#include "SdkMessages.h"

using peers::Peer;

namespace {

// The process's committed private memory: what a frame's block takes as
// soon as it is allocated, touched or not.
size_t CommittedBytes()
{
    size_t total = 0;
    BYTE* at = nullptr;
    MEMORY_BASIC_INFORMATION info;
    while (VirtualQuery(at, &info, sizeof info) == sizeof info) {
        if (info.State == MEM_COMMIT && info.Type == MEM_PRIVATE)
            total += info.RegionSize;
        BYTE* next = static_cast<BYTE*>(info.BaseAddress) + info.RegionSize;
        if (next <= at)
            break;
        at = next;
    }
    return total;
}

struct Pattern {
    const char* name;
    std::vector<std::string> args;
    double tail;  // seconds of probes after the pattern
};

struct Outcome {
    std::map<std::string, long> values;
    int mostOpen = 0;         // the server's connections, sampled
    size_t memoryGrowth = 0;  // the most committed beyond the start
    bool finished = false;

    long Get(const char* key) const
    {
        auto found = values.find(key);
        return found == values.end() ? -999999 : found->second;
    }
    std::string Text() const
    {
        std::ostringstream out;
        for (const auto& value : values) out << value.first << "=" << value.second << " ";
        out << "most_open=" << mostOpen << " memory_growth=" << memoryGrowth;
        return out.str();
    }
};

// Runs a pattern against the server on this thread, pumping its messages;
// count answers the server's open connections.
template <typename Count>
Outcome RunPattern(const char* protocol, int port, const Pattern& pattern, Count count)
{
    Outcome outcome;
    std::vector<std::string> args = {protocol, std::to_string(port), std::to_string(pattern.tail), pattern.name};
    args.insert(args.end(), pattern.args.begin(), pattern.args.end());
    Peer peer;
    DWORD began = GetTickCount();
    size_t start = CommittedBytes();
    if (!peer.StartScript("hostile_peer.py", args))
        return outcome;
    std::string text;
    DWORD lastSample = 0;
    outcome.finished = peers::PumpUntil(
        [&] {
            if (GetTickCount() - lastSample >= 100) {
                lastSample = GetTickCount();
                size_t now = CommittedBytes();
                if (now > start && now - start > outcome.memoryGrowth)
                    outcome.memoryGrowth = now - start;
                if (count() > outcome.mostOpen)
                    outcome.mostOpen = count();
            }
            return !peer.LogNow().empty();
        },
        100000);
    std::vector<std::string> lines;
    outcome.finished = outcome.finished && peer.WaitLog(&lines, 1000);
    outcome.values["ms"] = (long)(GetTickCount() - began);
    for (const std::string& line : lines) {
        std::istringstream fields(line);
        std::string key;
        long value = 0;
        if (line.compare(0, 11, "peer_error ") == 0)
            ADD_FAILURE() << pattern.name << ": " << line;
        else if (fields >> key >> value)
            outcome.values[key] = value;
    }
    return outcome;
}

// Every pattern: the probes came at their pace and each was answered within
// the second. Beside bursts, a probe may come while the kernel's queue of
// four waiting connections is full, and the kernel makes it try again a
// second later: none may go unanswered and every normal client beside the
// burst is answered, but up to one in three may be late (rounded up: a
// burst of a second meets two probes, and on two busy cores both have come
// at a full queue). On a loaded machine (the tests run side by side) a
// probe or the server's thread may wait for a core past the second: one in
// ten may be late in any pattern. A server held up by the pattern has most
// probes late.
void ExpectProbesAnswered(const Outcome& outcome, const Pattern& pattern)
{
    ASSERT_TRUE(outcome.finished) << pattern.name;
    EXPECT_GE(outcome.Get("probes"), 4) << pattern.name << ": " << outcome.Text();
    EXPECT_EQ(outcome.Get("lost"), 0) << pattern.name << ": " << outcome.Text();
    bool burst = std::string(pattern.name) == "burst";
    long probes = outcome.Get("probes");
    long lateAllowed = burst ? (probes + 2) / 3 : probes / 10;
    EXPECT_LE(outcome.Get("late"), lateAllowed) << pattern.name << ": " << outcome.Text();
    if (burst) {
        EXPECT_EQ(outcome.Get("normal_lost"), 0) << outcome.Text();
    }
}

// Silent clients arriving 40 ms apart: each closed 5 s after it came, give
// or take the server's 250 ms check and what a loaded machine delays (its
// timer and the peer's own clock run late: up to 1.1 s seen on two busy
// cores, hence 2.5 s allowed); without expiry they stayed 31 s.
void ExpectSilentExpired(const Outcome& outcome)
{
    EXPECT_EQ(outcome.Get("unclosed"), 0) << outcome.Text();
    EXPECT_GE(outcome.Get("life_min"), 4950) << outcome.Text();
    EXPECT_LE(outcome.Get("life_max"), 7500) << outcome.Text();
    EXPECT_LE(outcome.Get("open_max"), 160) << outcome.Text();
}

std::string TempFolder(const char* name)
{
    std::string path = testpaths::TempDir() + name + "\\";
    CreateDirectoryA(path.c_str(), nullptr);
    return path;
}

TEST(HostileClients, HttpServerKeepsAnswering)
{
    std::string root = TempFolder("hostile_www");
    {
        std::ofstream(root + "probe.txt", std::ios::binary) << "probe";
        std::string big(8 * 1024 * 1024, 'b');
        std::ofstream(root + "big.bin", std::ios::binary) << big;
    }
    const Pattern patterns[] = {
        {"burst", {"100", "12", "0", "4"}, 3},
        {"burst", {"200", "1", "5", "0"}, 3},
        {"silent", {"200", "40"}, 0},
        {"hoard", {"20", "/big.bin"}, 1},
        {"stream", {"5"}, 1},
    };
    for (const Pattern& pattern : patterns) {
        SHttpServer server;
        server.SetRoot(root.c_str());
        ASSERT_TRUE(server.Listen(0));
        Outcome outcome = RunPattern("http", server.GetPort(), pattern, [&] { return server.GetConnectionCount(); });
        printf("http %s: %s\n", pattern.name, outcome.Text().c_str());
        ExpectProbesAnswered(outcome, pattern);
        if (std::string(pattern.name) == "silent") {
            ExpectSilentExpired(outcome);
        }
        // Whatever the pattern left is gone within the bounds.
        EXPECT_TRUE(peers::PumpUntil([&] { return server.GetConnectionCount() == 0; }, 6000))
            << pattern.name << ": " << server.GetConnectionCount();
    }
}

struct CountingServer : SSocketServer {
    long messages = 0;
    void OnReceiveMessage(uint64_t id, const char* name, const char* text) override { messages++; }
};

TEST(HostileClients, FramedServerKeepsAnswering)
{
    const Pattern patterns[] = {
        {"burst", {"100", "12", "0", "4"}, 3},
        {"burst", {"200", "1", "5", "0"}, 3},
        {"silent", {"200", "40"}, 0},
        {"frames", {"5"}, 1},
        {"headers", {"200"}, 0},
    };
    for (const Pattern& pattern : patterns) {
        CountingServer server;
        ASSERT_TRUE(server.Listen(0));
        Outcome outcome = RunPattern("framed", server.GetPort(), pattern, [&] { return server.GetClientCount(); });
        printf("framed %s: %s messages=%ld\n", pattern.name, outcome.Text().c_str(), server.messages);
        ExpectProbesAnswered(outcome, pattern);
        std::string name = pattern.name;
        if (name == "silent") {
            ExpectSilentExpired(outcome);
        }
        if (name == "frames") {
            EXPECT_GT(server.messages, 1000) << outcome.Text();
        }
        if (name == "headers") {
            // Each header holds its 15 bytes, not the 16 MB it announces,
            // and its connection goes once the frame has stood for 10 s.
            // The 200 headers come at once, so on a loaded machine the
            // server reads the last of them late and its stall clock starts
            // late with it: up to 3.3 s past the limit seen on a slow host,
            // hence 5 s allowed; without expiry they stayed past the watch.
            EXPECT_EQ(outcome.Get("admitted"), 200) << outcome.Text();
            EXPECT_EQ(outcome.Get("unclosed"), 0) << outcome.Text();
            EXPECT_GE(outcome.Get("life_min"), 9950) << outcome.Text();
            EXPECT_LE(outcome.Get("life_max"), 15000) << outcome.Text();
            EXPECT_LT(outcome.memoryGrowth, (size_t)64 * 1024 * 1024) << outcome.Text();
        }
        EXPECT_TRUE(peers::PumpUntil([&] { return server.GetClientCount() == 0; }, 6000))
            << pattern.name << ": " << server.GetClientCount();
    }
}

// Pumps the thread's messages but drops every accept notice, as the
// platform does in some bursts, until the peer has logged or ms have passed.
bool PumpDroppingAccepts(Peer& peer, DWORD ms)
{
    DWORD start = GetTickCount();
    while (peer.LogNow().empty()) {
        if (GetTickCount() - start > ms)
            return false;
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            if (msg.message != SWM_SOCKET_LISTEN)
                DispatchMessageA(&msg);
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    }
    return true;
}

// With no accept notice at all, both servers still take the connection
// (their timer tries an accept each quarter second) and answer it.
TEST(HostileClients, LostAcceptNoticesStopNoListener)
{
    std::string root = TempFolder("lost_accept_www");
    std::ofstream(root + "probe.txt", std::ios::binary) << "probe";
    SHttpServer http;
    http.SetRoot(root.c_str());
    ASSERT_TRUE(http.Listen(0));
    SSocketServer framed;
    ASSERT_TRUE(framed.Listen(0));
    struct Case {
        int port;
        std::vector<std::string> steps;
        std::string answer;
    } cases[] = {
        {http.GetPort(), {"send:" + Hex("GET /probe.txt HTTP/1.0\r\n\r\n"), "recvall"},
         Hex("HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 5\r\n\r\nprobe")},
        {framed.GetPort(), {"recv:1", "send:01000000000100000000", "recv:2"}, "00|0000"},
    };
    for (const Case& c : cases) {
        for (int round = 0; round < 3; round++) {
            Peer peer;
            std::vector<std::string> args = {std::to_string(c.port)};
            args.insert(args.end(), c.steps.begin(), c.steps.end());
            ASSERT_TRUE(peer.Start("client", args));
            DWORD start = GetTickCount();
            ASSERT_TRUE(PumpDroppingAccepts(peer, 5000)) << c.port;
            EXPECT_LT(GetTickCount() - start, 1500u);
            std::vector<std::string> log;
            ASSERT_TRUE(peer.WaitLog(&log, 1000));
            std::string joined;
            for (const std::string& line : log) joined += (joined.empty() ? "" : "|") + line;
            EXPECT_EQ(joined, c.answer) << c.port;
        }
    }
}

}  // namespace
