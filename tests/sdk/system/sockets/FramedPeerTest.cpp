// Winsock must come before windows.h.
#include <winsock2.h>

// The framed client and server against Python peers that play the other
// side byte by byte, and against each other across two threads.
#include "SSocketServer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "ByteMutation.h"
#include "LocalPair.h"
#include "PeerProcess.h"
#include "SThreadWindows.h"

using peers::Peer;
using peers::PumpUntil;

namespace {

// The framed client and server are driven by Python peers that follow a list of steps such as
// recv, send and sleep, and log what they receive as hex. Subclasses of both sides turn their
// callbacks into short strings, which the tests join and compare as one text, so the order of
// events is checked too. Callbacks arrive while the test's thread pumps messages, hence the
// pumping waits before many checks. The last tests put the real server on a second thread and
// steer it through atomics.
const std::string kHelloOk = "01" "00" "04030201" "00000000";  // version 1.2.3.4, empty key

// Records messages as "name=text" and data as "name#length", so the two kinds cannot be mistaken
// for each other in the joined events.
struct Client : SSocketClient {
    std::vector<std::string> events;
    void OnDisconnect() override { events.push_back("disconnect"); }
    void OnReceiveMessage(const char* name, const char* text) override
    {
        events.push_back(std::string(name) + "=" + text);
    }
    void OnReceiveData(const char* name, const BYTE* data, size_t length) override
    {
        events.push_back(std::string(name) + "#" + std::to_string(length));
    }
};

struct Server : SSocketServer {
    std::vector<std::string> events;
    // The answer to a client that asks to connect: 0 lets it in, another value turns it away with
    // that code.
    int refuse = 0;
    // When set, messages go back to their sender and are not recorded in events.
    bool echo = false;
    // Counted apart from events, so clearing those does not lose the number.
    int disconnects = 0;
    int OnBeginConnectClient(uint64_t id, const char* address, uint32_t version) override
    {
        events.push_back("begin " + std::to_string(id) + " " + address + " " +
                         UnpackClientVersion(version).GetBuffer());
        // A refused client leaves a "begin" event but neither "end" nor "gone".
        return refuse;
    }
    void OnEndConnectClient(uint64_t id, const char* address, uint32_t version) override
    {
        events.push_back("end " + std::to_string(id));
    }
    void OnDisconnectClient(uint64_t id) override
    {
        disconnects++;
        events.push_back("gone " + std::to_string(id));
    }
    void OnReceiveMessage(uint64_t id, const char* name, const char* text) override
    {
        if (echo)
            SendMessage(id, name, text, -1);
        else
            events.push_back(std::to_string(id) + ":" + name + "=" + text);
    }
    void OnClose() override { events.push_back("close"); }
};

// Each line is followed by a bar, so an empty list gives an empty text and {"a", "b"} gives
// "a|b|".
std::string Join(const std::vector<std::string>& lines)
{
    std::string all;
    for (const std::string& line : lines) all += line + "|";
    return all;
}

// Knows localhost alone and returns the number of addresses added, which keeps the name tests
// independent of the machine's DNS.
int FakeResolver(const char* host, SStringArray* list, int family)
{
    if (strcmp(host, "localhost") == 0) {
        list->Add("127.0.0.1");
        return 1;
    }
    return 0;
}

TEST(FramedClient, HandshakeAndFramesAreByteExact)
{
    Peer peer;
    // The frame is 23 bytes: 6 of magic, 4 for the total, 4 for the name size with its NUL (5), 1
    // type byte and 8 for "ping" and "hi" with their NULs. The explicit length 8 keeps those NULs
    // in the string.
    ASSERT_TRUE(peer.Start("server", {"greet", "recv:10", "send:0000", "recv:23",
                                      "send:" + Hex(std::string("mivoka") + U32(23) + U32(5) + "\1" +
                                                    std::string("ping\0hi\0", 8)),
                                      "sleep:300", "close"}));
    Client client;
    EXPECT_EQ(client.Connect("127.0.0.1", peer.Port(), true, PackClientVersion("1.2.3.4")), 0);
    EXPECT_TRUE(client.IsConnected());
    EXPECT_EQ(client.GetPort(), peer.Port());
    EXPECT_TRUE(client.SendMessage("ping", "hi", -1));
    std::vector<std::string> log;
    ASSERT_TRUE(peer.WaitLog(&log, 10000));
    // One log line for each recv step: the 10-byte hello, then the 23-byte frame.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0], kHelloOk);
    EXPECT_EQ(log[1], Hex(std::string("mivoka") + U32(23) + U32(5) + "\1" + std::string("ping\0hi\0", 8)));
    // The peer closes after its frame; the client has to be pumped to notice it.
    EXPECT_TRUE(PumpUntil([&] { return !client.IsConnected(); }, 5000));
    EXPECT_EQ(Join(client.events), "ping=hi|disconnect|");
    EXPECT_EQ(client.GetPort(), 0);
}

TEST(FramedClient, AnswersOfTheServer)
{
    // With a first byte of 0 the second byte is the server's own code and Connect returns it, so
    // "00ff" gives 255. A first byte other than 0 gives -1.
    struct Case {
        const char* answer;
        int result;
    } cases[] = {{"0007", 7}, {"00ff", 255}, {"0100", -1}, {"0200", -1}};
    for (const Case& c : cases) {
        Peer peer;
        ASSERT_TRUE(peer.Start("server", {"greet", "recv:10", std::string("send:") + c.answer, "sleep:200"}));
        Client client;
        EXPECT_EQ(client.Connect("127.0.0.1", peer.Port(), true, 0x01000000), c.result) << c.answer;
        EXPECT_FALSE(client.IsConnected());
        EXPECT_TRUE(client.events.empty());
    }
}

TEST(FramedClient, NamesAndModes)
{
    // The replaced resolver is kept, since the setting is shared by the whole process and has to
    // be put back.
    SHostResolver previous = SNetwork::SetHostResolver(FakeResolver);
    Client client;
    EXPECT_EQ(client.Connect("nowhere.example", 1, true, 0), -1);
    EXPECT_EQ(client.Connect("", 1, true, 0), -1);
    EXPECT_EQ(client.Connect(nullptr, 1, true, 0), -1);
    EXPECT_TRUE(SNetwork::GetHostIP("nowhere.example").IsEmpty());
    EXPECT_EQ(SNetwork::SetHostResolver(previous), FakeResolver);
    EXPECT_STREQ(SNetwork::GetHostIP("127.0.0.1").GetBuffer(), "127.0.0.1");

    EXPECT_EQ(PackClientVersion("1.2.3.4"), 0x01020304u);
    // Anything but four numeric parts falls back to 1.0.0.0.
    EXPECT_EQ(PackClientVersion("2.5"), 0x01000000u);
    EXPECT_EQ(PackClientVersion("1.2.3.4.5"), 0x01000000u);
    EXPECT_EQ(PackClientVersion("1.2.x.4"), 0x01000000u);
    // A part keeps its low byte: 257 & 255 is 1, which gives 1.0.0.1.
    EXPECT_EQ(PackClientVersion("257.0.0.1"), 0x01000001u);
    EXPECT_STREQ(UnpackClientVersion(0x01020304u).GetBuffer(), "1.2.3.4");

    // Text mode: a DataFrame's text, then silence disconnects after the
    // time-out; message mode answers at once.
    Peer peer;
    // In text mode the length comes before the magic and counts the text with its NUL: 4 for
    // "abc".
    ASSERT_TRUE(peer.Start("server", {"greet", "recv:10", "send:0000",
                                      "send:" + Hex(U32(4) + "mivoka" + std::string("abc\0", 4)),
                                      "sleep:3000"}));
    SNetwork::SetHostResolver(FakeResolver);
    int connected = client.Connect("localhost", peer.Port(), false, 0);
    // Put back before the assertion, which would otherwise leave the test with the fake resolver
    // still set.
    SNetwork::SetHostResolver(previous);
    ASSERT_EQ(connected, 0);
    EXPECT_STREQ(client.ReceiveText(2000).GetBuffer(), "abc");
    DWORD start = GetTickCount();
    EXPECT_TRUE(client.ReceiveText(300).IsEmpty());
    // The bound lies below the 300 ms asked for because GetTickCount advances in steps of several
    // milliseconds.
    EXPECT_GE(GetTickCount() - start, 250u);
    EXPECT_FALSE(client.IsConnected());
    // Connects that failed earlier added no event, and the received text did not go through
    // OnReceiveMessage.
    EXPECT_EQ(Join(client.events), "disconnect|");
}

TEST(FramedClient, MessageModeReceiveTextAnswersAtOnce)
{
    Peer peer;
    ASSERT_TRUE(peer.Start("server", {"greet", "recv:10", "send:0000", "sleep:2000"}));
    Client client;
    ASSERT_EQ(client.Connect("127.0.0.1", peer.Port(), true, 0), 0);
    DWORD start = GetTickCount();
    EXPECT_TRUE(client.ReceiveText(3000).IsEmpty());
    EXPECT_LT(GetTickCount() - start, 500u);
    EXPECT_TRUE(client.IsConnected());
    // A second Connect on an open connection is refused and leaves that connection alone, so just
    // one disconnect follows.
    EXPECT_EQ(client.Connect("127.0.0.1", peer.Port(), true, 0), -1);
    client.Disconnect();
    EXPECT_EQ(Join(client.events), "disconnect|");
}

// Runs a client script against the server, pumping the server's messages
// until the peer has finished.
std::vector<std::string> RunClient(Server& server, const std::vector<std::string>& steps, DWORD ms = 15000)
{
    Peer peer;
    std::vector<std::string> args = {std::to_string(server.GetPort())};
    args.insert(args.end(), steps.begin(), steps.end());
    std::vector<std::string> log;
    if (!peer.Start("client", args) || !peer.WaitLog(&log, ms))
        log.push_back("peer failed");
    return log;
}

TEST(FramedServer, HandshakeAnswersAndIdentifiers)
{
    Server server;
    ASSERT_TRUE(server.Listen(0));
    ASSERT_NE(server.GetPort(), 0);
    // A server that is already listening refuses another Listen.
    EXPECT_FALSE(server.Listen(0));

    // A hello whose first field is 2 instead of 1 is answered "0100"; in the next line a key that
    // is not zero is answered "0200". Neither gets as far as OnBeginConnectClient.
    EXPECT_EQ(Join(RunClient(server, {"skip:1", "send:0200" "04030201" "00000000", "recv:2"})), "0100|");
    EXPECT_EQ(Join(RunClient(server, {"skip:1", "send:0100" "04030201" "12345678", "recv:2"})), "0200|");
    EXPECT_TRUE(server.events.empty());

    EXPECT_EQ(Join(RunClient(server, {"skip:1", "send:" + kHelloOk, "recv:2", "sleep:200"})), "0000|");
    EXPECT_EQ(Join(RunClient(server, {"skip:1", "send:" + kHelloOk, "recv:2", "sleep:200"})), "0000|");
    // The peers are gone by now, but their disconnects reach the server only through its message
    // loop.
    PumpUntil([&] { return server.disconnects == 2; }, 3000);
    EXPECT_EQ(Join(server.events),
              "begin 1 127.0.0.1 1.2.3.4|end 1|gone 1|begin 2 127.0.0.1 1.2.3.4|end 2|gone 2|");
    server.events.clear();

    server.Close();
    EXPECT_EQ(Join(server.events), "close|");
    EXPECT_EQ(server.GetPort(), 0);
    // Closing a closed server is allowed and reports nothing more.
    server.Close();
    EXPECT_EQ(Join(server.events), "close|");
    // The server can listen again after Close, and its client numbers restart at 1, as the last
    // check shows.
    ASSERT_TRUE(server.Listen(0));
    server.events.clear();
    server.refuse = 7;
    EXPECT_EQ(Join(RunClient(server, {"skip:1", "send:" + kHelloOk, "recv:2"})), "0007|");
    EXPECT_EQ(server.GetClientCount(), 0);
    // Only one byte carries the code. 256 is sent as 255, since its low byte alone would be 0 and
    // mean acceptance.
    server.refuse = 256;
    EXPECT_EQ(Join(RunClient(server, {"skip:1", "send:" + kHelloOk, "recv:2"})), "00ff|");
    EXPECT_EQ(Join(server.events), "begin 1 127.0.0.1 1.2.3.4|begin 2 127.0.0.1 1.2.3.4|");
}

TEST(FramedServer, MessagesInPiecesAndMalformedFramesThenAHealthyClient)
{
    Server server;
    server.echo = true;
    ASSERT_TRUE(server.Listen(0));
    // The header takes 15 bytes, so substr(0, 15) below is the header and the rest is the name and
    // text.
    std::string ping = std::string("mivoka") + U32(23) + U32(5) + "\1" + std::string("ping\0hi\0", 8);
    // A header in three pieces 50 ms apart.
    EXPECT_EQ(Join(RunClient(server, {"skip:1", "send:" + kHelloOk, "recv:2",
                                      "sendslow:" + Hex(ping.substr(0, 15)) + ":3:50",
                                      "send:" + Hex(ping.substr(15)), "recv:23"})),
              "0000|" + Hex(ping) + "|");
    // The cases break the frame in different places. A correct total is 15 plus the payload, as in
    // 18, 20 and 22; a total of 10 is even smaller than the header.
    struct Case {
        const char* what;
        std::string frame;
    } cases[] = {
        {"name size 0", Frame(18, 0, 1, std::string("ab\0", 3))},
        {"name beyond the frame", Frame(20, 50, 1, std::string("ping\0", 5))},
        {"missing name NUL", Frame(23, 5, 1, std::string("pingXhi\0", 8))},
        {"text without NUL", Frame(22, 5, 1, std::string("ping\0hi", 7))},
        {"wrong length field", Frame(10, 5, 1, std::string("ping\0hi\0", 8))},
        {"total 0xFFFFFFFF", Frame(0xFFFFFFFFu, 5, 1, std::string("ping\0hi\0", 8))},
        {"wrong magic", std::string("MIVOKA") + ping.substr(6)},
    };
    for (const Case& c : cases) {
        std::vector<std::string> log = RunClient(server, {"skip:1", "send:" + kHelloOk, "recv:2",
                                                          "send:" + Hex(c.frame), "sleep:300"});
        EXPECT_EQ(Join(log), "0000|") << c.what;
    }
    // All the clients must be gone, the malformed ones included, before a well-behaved one shows
    // that the server still works.
    EXPECT_TRUE(PumpUntil([&] { return server.GetClientCount() == 0; }, 3000));
    EXPECT_EQ(Join(RunClient(server, {"skip:1", "send:" + kHelloOk, "recv:2", "send:" + Hex(ping), "recv:23"})),
              "0000|" + Hex(ping) + "|");
}

TEST(FramedServer, SilentClientsDoNotDelayAnother)
{
    Server server;
    ASSERT_TRUE(server.Listen(0));
    Peer silent;
    ASSERT_TRUE(silent.Start("silent", {std::to_string(server.GetPort()), "5", "4"}));
    // Lets the silent clients connect first, so that the measured one really comes after them.
    peers::Pump(300);
    DWORD start = GetTickCount();
    EXPECT_EQ(Join(RunClient(server, {"skip:1", "send:" + kHelloOk, "recv:2"})), "0000|");
    EXPECT_LT(GetTickCount() - start, 3000u);
    std::vector<std::string> log;
    EXPECT_TRUE(silent.WaitLog(&log, 10000));
}

TEST(FramedServer, SeededMutationOfHellosAndFrames)
{
    Server server;
    ASSERT_TRUE(server.Listen(0));
    std::string ping = std::string("mivoka") + U32(23) + U32(5) + "\1" + std::string("ping\0hi\0", 8);
    std::string hello = std::string("\1\0", 2) + U32(0x01000000) + U32(0);
    MutationRandom random(35);
    for (int round = 0; round < 12; round++) {
        std::string mutated = MutateBytes(hello + ping, random);
        if (mutated.empty())
            continue;
        // The log is ignored because the answer depends on what the mutation hit. What counts is
        // that the clients go away and a healthy one is served afterwards.
        RunClient(server, {"skip:1", "send:" + Hex(mutated), "sleep:100"}, 15000);
    }
    PumpUntil([&] { return server.GetClientCount() == 0; }, 7000);
    EXPECT_EQ(server.GetClientCount(), 0);
    // Turned on only now: until here, messages that survived mutation were recorded, not sent
    // back.
    server.echo = true;
    EXPECT_EQ(Join(RunClient(server, {"skip:1", "send:" + kHelloOk, "recv:2", "send:" + Hex(ping), "recv:23"})),
              "0000|" + Hex(ping) + "|");
}

TEST(FramedServer, LoadOfThirtyClientsHalfResetting)
{
    Server server;
    server.echo = true;
    ASSERT_TRUE(server.Listen(0));
    DWORD start = GetTickCount();
    Peer load;
    ASSERT_TRUE(load.Start("load", {std::to_string(server.GetPort()), "30", "200", "35"}));
    std::vector<std::string> log;
    ASSERT_TRUE(load.WaitLog(&log, 90000));
    EXPECT_TRUE(PumpUntil([&] { return server.GetClientCount() == 0; }, 10000));
    EXPECT_LT(GetTickCount() - start, 60000u);
    ASSERT_EQ(log.size(), 30u);
    for (size_t i = 0; i < log.size(); i++)
        EXPECT_EQ(log[i], i % 2 ? "reset" : "ok") << "client " << i;
    // A reset must be reported like a normal close, once for each client.
    EXPECT_EQ(server.disconnects, 30);
}

// The server on a thread of its own with its message loop; the client here.
struct ServerThread {
    std::thread thread;
    // 0 until the server listens; the tests wait for it before they connect.
    std::atomic<int> port{0};
    std::atomic<bool> stop{false};
    // A request from the test's thread: the server's thread carries it out and sets it back to 0.
    std::atomic<int> disconnectId{0};
    // The text size to send, or 0 for no request. It returns to 0 after largeSent is stored, so
    // seeing 0 again means the result can be read.
    std::atomic<int> sendLarge{0};
    std::atomic<bool> largeSent{false};

    void Run()
    {
        thread = std::thread([this] {
            // The server is created, pumped and closed on this one thread, and the thread needs
            // its window table before the server exists.
            AddThreadWindowTable();
            Server server;
            server.Listen(0);
            port = server.GetPort();
            while (!stop) {
                peers::Pump(5);
                if (disconnectId) {
                    server.DisconnectClient((uint64_t)disconnectId.load());
                    disconnectId = 0;
                }
                if (sendLarge) {
                    std::string text((size_t)sendLarge.load(), 'x');
                    // A repeating alphabet, so that a lost or shifted piece shows up at the
                    // receiver.
                    for (size_t i = 0; i < text.size(); i++) text[i] = (char)('a' + i % 26);
                    largeSent = server.SendMessage(1, "big", text.c_str(), -1);
                    sendLarge = 0;
                }
            }
            server.Close();
            RemoveThreadWindowTable();
        });
    }
    ~ServerThread()
    {
        // The loop looks at stop after each 5 ms pump, so the join is short. A thread that was
        // never started is not joined.
        stop = true;
        if (thread.joinable()) thread.join();
    }
};

TEST(FramedPair, DisconnectByTheServerReachesTheClient)
{
    ServerThread server;
    server.Run();
    ASSERT_TRUE(PumpUntil([&] { return server.port != 0; }, 5000));
    Client client;
    ASSERT_EQ(client.Connect("127.0.0.1", server.port, true, 0), 0);
    // The first client of a fresh server has number 1.
    server.disconnectId = 1;
    EXPECT_TRUE(PumpUntil([&] { return !client.IsConnected(); }, 5000));
    EXPECT_EQ(Join(client.events), "disconnect|");
}

TEST(FramedPair, LargeMessageToASlowReaderArrivesWhole)
{
    ServerThread server;
    server.Run();
    ASSERT_TRUE(PumpUntil([&] { return server.port != 0; }, 5000));
    Client client;
    ASSERT_EQ(client.Connect("127.0.0.1", server.port, true, 0), 0);
    // 12582912 bytes, far more than a socket normally buffers, so the send cannot finish before
    // the client reads.
    const int size = 12 * 1024 * 1024;
    server.sendLarge = size;
    // A slow reader: the client's thread handles its notices only now and then.
    for (int i = 0; i < 20; i++) {
        Sleep(20);
        peers::Pump(5);
    }
    // Waits for both sides: the client's event alone would not prove that largeSent has been
    // stored.
    EXPECT_TRUE(PumpUntil([&] { return !client.events.empty() && server.sendLarge == 0; }, 30000));
    ASSERT_FALSE(client.events.empty());
    std::string event = client.events[0];
    // Two outcomes are valid: the server gives up on the slow client and its send reports failure,
    // or the message arrives whole. A part of it must never be delivered as a message.
    if (event == "disconnect") {
        EXPECT_FALSE(server.largeSent);
    } else {
        // Four more than the text, for the "big=" that the client puts in front.
        ASSERT_EQ(event.size(), (size_t)size + 4);
        EXPECT_EQ(event.substr(0, 4), "big=");
        // One flag instead of an expectation per character, which would mean over twelve million
        // checks.
        bool shifted = false;
        for (size_t i = 0; i < (size_t)size && !shifted; i++)
            shifted = event[4 + i] != (char)('a' + i % 26);
        EXPECT_FALSE(shifted);
        EXPECT_TRUE(server.largeSent);
    }
}

}  // namespace
