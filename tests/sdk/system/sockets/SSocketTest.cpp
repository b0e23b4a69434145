// Winsock must come before windows.h.
#include <winsock2.h>

#include "SSocket.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LocalPair.h"
#include "PeerProcess.h"

using peers::Peer;

namespace {

// The peer sends 17 bytes in one go, and the socket calls take them apart: the line takes nine and
// its CR LF, the texts take four and two.
TEST(SSocket, LinesAndTextsLeaveTheRestForTheNextCall)
{
    Peer peer;
    ASSERT_TRUE(peer.Start("server", {"send:" + Hex("123456789\r\nabcdef"), "recv:5", "sleep:1500", "close"}));
    SSocket socket;
    ASSERT_TRUE(socket.Connect("127.0.0.1", peer.Port()));
    EXPECT_FALSE(socket.Connect("127.0.0.1", peer.Port()));
    EXPECT_TRUE(socket.IsConnected());
    EXPECT_EQ(socket.GetPort(), peer.Port());
    // The string starts as "x" to show that ReceiveLine appends to what it is given; the line end
    // is dropped.
    SString line = "x";
    EXPECT_TRUE(socket.ReceiveLine(line));
    EXPECT_STREQ(line.GetBuffer(), "x123456789");
    EXPECT_STREQ(socket.ReceiveText(4).GetBuffer(), "abcd");
    EXPECT_STREQ(socket.ReceiveText(2).GetBuffer(), "ef");
    // Sending nothing succeeds and puts no byte on the wire: the peer's log below holds "hello"
    // alone.
    EXPECT_EQ(socket.Send("hello", 0), 0);
    EXPECT_TRUE(socket.SendText(""));
    EXPECT_TRUE(socket.SendText("hello"));
    std::vector<std::string> log;
    ASSERT_TRUE(peer.WaitLog(&log, 10000));
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0], Hex("hello"));
    // The peer has closed: a line that never ends keeps what came.
    SString rest;
    EXPECT_FALSE(socket.ReceiveLine(rest));
    socket.Close();
    // After Close the calls fail in different ways: Send returns -1, while Receive returns 0.
    EXPECT_EQ(socket.GetPort(), 0);
    EXPECT_EQ(socket.Send("x", 1), -1);
    EXPECT_FALSE(socket.SendText("x"));
    EXPECT_TRUE(socket.ReceiveText(-1).IsEmpty());
    char buffer[4];
    EXPECT_EQ(socket.Receive(buffer, 4), 0);
}

TEST(SSocket, ReceiveTextOfEverythingEndsAfterFiveSilentSeconds)
{
    Peer peer;
    // The peer stays connected for seven seconds, so an end between 4.8 and 6.9 seconds comes from
    // the silence and not from the close.
    ASSERT_TRUE(peer.Start("server", {"send:" + Hex("0123456789"), "sleep:7000", "close"}));
    SSocket socket;
    ASSERT_TRUE(socket.Connect("127.0.0.1", peer.Port()));
    DWORD start = GetTickCount();
    EXPECT_STREQ(socket.ReceiveText(-1).GetBuffer(), "0123456789");
    DWORD spent = GetTickCount() - start;
    EXPECT_GE(spent, 4800u);
    EXPECT_LT(spent, 6900u);
}

TEST(SSocket, NamesThatDoNotResolveAndRefusedPorts)
{
    SHostResolver previous = SNetwork::SetHostResolver(
        [](const char*, SStringArray*, int) { return 0; });
    SSocket socket;
    EXPECT_FALSE(socket.Connect("nowhere.example", 80));
    // The previous resolver goes back before the empty and null names are tried, and so that later
    // tests resolve as usual.
    SNetwork::SetHostResolver(previous);
    EXPECT_FALSE(socket.Connect("", 80));
    EXPECT_FALSE(socket.Connect(nullptr, 80));
    // A port nothing listens on: bind one, close it, connect.
    SOCKET probe = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    int size = sizeof(sockaddr_in);
    sockaddr_in any = {};
    any.sin_family = AF_INET;
    any.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port is still 0 from the initialiser, so the system picks a free one and getsockname
    // tells which.
    bind(probe, reinterpret_cast<sockaddr*>(&any), sizeof any);
    getsockname(probe, reinterpret_cast<sockaddr*>(&any), &size);
    closesocket(probe);
    EXPECT_FALSE(socket.Connect("127.0.0.1", ntohs(any.sin_port)));
    EXPECT_FALSE(socket.IsConnected());
}

}  // namespace
