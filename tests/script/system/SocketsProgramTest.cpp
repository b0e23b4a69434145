// Socket, SocketClient and SocketServer through the engine, against Python
// peers that play the other side byte by byte.
#include <winsock2.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../sdk/system/sockets/PeerProcess.h"
#include "ProgramTestSupport.h"
#include "SdkStartup.h"

using namespace scripthost;

namespace {

// Lets the binary traffic be written as peer steps and compared with the peer's log, which holds
// what each recv step read as two lowercase digits per byte: "hello" is 68656c6c6f.
std::string Hex(const std::string& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    // Unsigned, because a plain char of 0x80 or more may be negative and would index before the
    // table.
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// Builds the expected bytes independently of the sockets code, so one layout checks both what the
// program sends and what it accepts.
std::string TextFrame(const std::string& name, const std::string& text)
{
    std::string body = name + '\0' + text + '\0';
    // The total covers the whole frame: 6 bytes of "mivoka", two 4-byte numbers and the byte 1
    // make 15. For ping and hi the body is 5 + 3 = 8, so the total is 23, the count the peer must
    // read. The name size includes its terminating zero.
    uint32_t total = 15 + (uint32_t)body.size(), nameSize = (uint32_t)name.size() + 1;
    std::string frame = "mivoka";
    // Low byte first, whatever the byte order of the machine: 23 goes out as 17 00 00 00.
    for (uint32_t v : {total, nameSize})
        for (int i = 0; i < 4; i++) frame += (char)(v >> (8 * i));
    return frame + '\1' + body;
}

class SocketsProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitSdk(GetModuleHandleA(nullptr), SW_SHOWNORMAL, true, false, false);
        // A fatal failure here skips the test body, but TearDown still runs.
        ASSERT_TRUE(host.Load(testpaths::DataDir() + "programs\\sockets")) << host.Errors();
        ASSERT_TRUE(host.Start()) << host.Errors();
    }

    void TearDown() override
    {
        host.Stop();
        UninitSdk();
    }

    // A failed call is recorded and the test goes on with whatever the result holds, so later
    // expectations may fail as a consequence.
    SValue Call(const char* function, std::initializer_list<SValue> args = {})
    {
        SValue got;
        EXPECT_TRUE(host.Call(function, args, &got)) << function << ": " << host.Errors();
        return got;
    }

    // Each call hands over the events since the previous one, so a test that waits must append the
    // pieces. The text is copied into the string before the temporary value dies.
    std::string Events() { return Call("Events").GetString().GetBuffer(); }

    scripthost::ScriptHost host;
};

TEST_F(SocketsProgramTest, SocketSendsAndReceivesTexts)
{
    peers::Peer peer;
    // The peer reads the five bytes of "hello" before it answers; the pause keeps the connection
    // open while the script reads the six bytes as abcd and ef.
    ASSERT_TRUE(peer.Start("server", {"recv:5", "send:" + Hex("abcdef"), "sleep:300", "close"}));
    EXPECT_STREQ(Call("SocketTalk", {Int(peer.Port())}).GetString().GetBuffer(), "101111|abcd|ef|000|");
    std::vector<std::string> log;
    ASSERT_TRUE(peer.WaitLog(&log, 10000));
    EXPECT_EQ(log[0], Hex("hello"));
}

TEST_F(SocketsProgramTest, ClientHandshakeMessagesAndDisconnect)
{
    peers::Peer peer;
    // The recv counts are the exact sizes: 10 for the client's opening packet, then 23 and 22 for
    // the two text frames. A changed name or text needs a new count.
    ASSERT_TRUE(peer.Start("server", {"greet", "recv:10", "send:0000", "recv:23", "recv:22",
                                      "send:" + Hex(TextFrame("srv", "ok")), "sleep:300", "close"}));
    EXPECT_EQ(Call("ClientConnect", {Int(peer.Port()), Text("1.2.3.4")}).GetInteger(), 0);
    EXPECT_STREQ(Call("ClientSend").GetString().GetBuffer(), "111");
    std::vector<std::string> log;
    ASSERT_TRUE(peer.WaitLog(&log, 10000));
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0], "01000403020100000000");
    EXPECT_EQ(log[1], Hex(TextFrame("ping", "hi")));
    EXPECT_EQ(log[2], Hex(TextFrame("empty", "")));
    std::string events;
    peers::PumpUntil([&] { events += Events(); return events.find("disconnect") != std::string::npos; }, 5000);
    EXPECT_EQ(events, "|srv=ok|disconnect");

    // Any version text that is not four numbers travels as 1.0.0.0.
    peers::Peer second;
    ASSERT_TRUE(second.Start("server", {"greet", "recv:10", "send:00ff"}));
    // The second byte of the two-byte reply comes back as the result: 00ff gives 255, while 0000
    // above gave 0.
    EXPECT_EQ(Call("ClientConnect", {Int(second.Port()), Text("2.5")}).GetInteger(), 255);
    log.clear();
    ASSERT_TRUE(second.WaitLog(&log, 10000));
    EXPECT_EQ(log[0], "01000000000100000000");
}

TEST_F(SocketsProgramTest, ServerAdmitsExchangesAndRefuses)
{
    int port = (int)Call("ServerListen", {Int(0)}).GetInteger();
    ASSERT_GT(port, 0);
    peers::Peer peer;
    // The peer plays the client's side of the same handshake. Its last two reads fit the text
    // frame (15 + 3 + 4 = 22) and the data frame (14).
    ASSERT_TRUE(peer.Start("client", {std::to_string(port), "skip:1", "send:01000403020100000000", "recv:2",
                                      "send:" + Hex(TextFrame("ping", "hi")), "recv:22", "recv:14", "close"}));
    std::string events;
    peers::PumpUntil([&] { events += Events(); return events.find("ping") != std::string::npos; }, 5000);
    EXPECT_EQ(events, "|begin 1 127.0.0.1 1.2.3.4|end 1|1:ping=hi");
    EXPECT_STREQ(Call("ServerState").GetString().GetBuffer(), "1:1:127.0.0.1:0");
    EXPECT_EQ(Call("ServerSend").GetInteger(), 2);
    std::vector<std::string> log;
    ASSERT_TRUE(peer.WaitLog(&log, 10000));
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0], "0000");
    EXPECT_EQ(log[1], Hex(TextFrame("to", "you")));
    // This frame has another layout: a size that counts the payload alone, "mivoka", then the
    // payload, here "txt" and its zero. The explicit length 14 keeps the zeros, at which a plain
    // literal would end the string.
    EXPECT_EQ(log[2], Hex(std::string("\4\0\0\0mivokatxt\0", 14)));
    events.clear();
    peers::PumpUntil([&] { events += Events(); return events.find("gone") != std::string::npos; }, 5000);
    EXPECT_EQ(events, "|gone 1");

    // A refusing handler: the client reads 255, and the next listening
    // period numbers from 1 again.
    port = (int)Call("ServerListen", {Int(1)}).GetInteger();
    ASSERT_GT(port, 0);
    peers::Peer refused;
    ASSERT_TRUE(refused.Start("client", {std::to_string(port), "skip:1", "send:01000403020100000000", "recv:2"}));
    log.clear();
    ASSERT_TRUE(refused.WaitLog(&log, 10000));
    EXPECT_EQ(log[0], "00ff");
    // The close belongs to the earlier listening period. The refused client has a begin but no
    // end.
    EXPECT_EQ(Events(), "|close|begin 1 127.0.0.1 1.2.3.4");
    EXPECT_STREQ(Call("ServerState").GetString().GetBuffer(), "0:0::0");
}

TEST_F(SocketsProgramTest, SocketSendsAndReceivesFiles)
{
    std::string all;
    // Every byte value once, so a lost, repeated or translated byte shows up in the comparison.
    for (int i = 0; i < 256; i++)
        all += (char)i;
    peers::Peer peer;
    // 240 is the 256 bytes less the 16 before the stream's position; the script reports them as
    // 100 and 140.
    ASSERT_TRUE(peer.Start("server", {"recv:240", "send:" + Hex("abcdef"), "sleep:300", "close"}));
    EXPECT_STREQ(Call("SocketFiles", {Int(peer.Port())}).GetString().GetBuffer(), "1 100 140 -1 4 2 8 XYabcdef -1");
    std::vector<std::string> log;
    ASSERT_TRUE(peer.WaitLog(&log, 10000));
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0], Hex(all.substr(16))) << "the bytes from the stream's position on, in order";
}

TEST_F(SocketsProgramTest, DataModeClientReceivesFrames)
{
    // The size 6 covers "data!" and its zero; with 4 bytes of size and 6 of "mivoka" the frame is
    // 16 bytes long.
    std::string frame = std::string("\6\0\0\0mivokadata!\0", 16);
    std::string empty = std::string("\0\0\0\0mivoka", 10);
    peers::Peer peer;
    // The pause separates the two frames in time, and the last one comes well before the peer's
    // own close.
    ASSERT_TRUE(peer.Start("server", {"greet", "recv:10", "send:0000", "send:" + Hex(frame), "sleep:100",
                                      "send:" + Hex(empty), "sleep:300", "close"}));
    EXPECT_STREQ(Call("DataModeReceive", {Int(peer.Port())}).GetString().GetBuffer(), "01|data!||0");
    EXPECT_EQ(Events(), "|disconnect") << "the frame without payload ended the connection";
    std::vector<std::string> log;
    ASSERT_TRUE(peer.WaitLog(&log, 10000));
    EXPECT_EQ(log[0], "01000000000100000000");
}

TEST_F(SocketsProgramTest, DisconnectClientDropsItWithoutTheEvent)
{
    int port = (int)Call("ServerListen", {Int(0)}).GetInteger();
    ASSERT_GT(port, 0);
    peers::Peer peer;
    // After the two-byte reply the peer reads until the connection ends, so its second log entry
    // would show anything sent before the drop.
    ASSERT_TRUE(peer.Start("client", {std::to_string(port), "skip:1", "send:01000403020100000000", "recv:2",
                                      "recvall"}));
    std::string events;
    peers::PumpUntil([&] { events += Events(); return events.find("end 1") != std::string::npos; }, 5000);
    EXPECT_EQ(events, "|begin 1 127.0.0.1 1.2.3.4|end 1");
    EXPECT_STREQ(Call("DropFirstClient").GetString().GetBuffer(), "1000");
    std::vector<std::string> log;
    ASSERT_TRUE(peer.WaitLog(&log, 10000));
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0], "0000");
    EXPECT_EQ(log[1], "") << "the client saw its connection close with nothing more";
    events.clear();
    // The condition is never true, so this pumps for the full 500 ms and gives a late event time
    // to arrive.
    peers::PumpUntil([&] { events += Events(); return false; }, 500);
    EXPECT_EQ(events, "") << "no OnDisconnectClient for a client the server dropped";
    EXPECT_STREQ(Call("ServerState").GetString().GetBuffer(), "0:0::0");
}

}  // namespace
