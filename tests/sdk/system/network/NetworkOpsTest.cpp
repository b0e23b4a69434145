// Winsock must come before windows.h.
#include <winsock2.h>

#include "SNetwork.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CheckForUpdates.h"
#include "LinkLaunch.h"
#include "LocalPair.h"
#include "NetworkPeers.h"
#include "SFileMem.h"
#include "SMessageBox.h"
#include "SdkCommandLine.h"

using netpeers::Contents;
using netpeers::HttpPeer;
using netpeers::Pattern;
using peers::Peer;

namespace {

// The stored length bounds the copy, not the first zero byte. Anything kept after a zero would
// therefore show up in the comparison for zero.txt.
std::string Text(const SString& text)
{
    return std::string(text.GetBuffer() ? text.GetBuffer() : "", (size_t)text.GetLength());
}

// One HTTP peer serves all tests of a suite. ShellFakes inherits these functions and is a suite of
// its own, so the peer is started and deleted again for it; the shared pointer must not outlive
// the peer it points to.
class NetworkOps : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        peer = new HttpPeer;
        ASSERT_TRUE(peer->Start());
    }
    static void TearDownTestSuite()
    {
        delete peer;
        peer = nullptr;
    }

    static HttpPeer* peer;
};

HttpPeer* NetworkOps::peer = nullptr;

TEST_F(NetworkOps, FormGetReadsGoodAnswersOnly)
{
    SNetwork net;
    ASSERT_TRUE(peer->Put("ini.txt", "[videos]\r\nfirst=a b\r\n"));
    EXPECT_EQ(Text(net.FormGet(peer->Url("/file/ini.txt").c_str())), "[videos]\r\nfirst=a b\r\n");
    // The second argument is appended as a query after a question mark; the log check below looks
    // for "?a=1&b=x".
    EXPECT_EQ(Text(net.FormGet(peer->Url("/file/ini.txt").c_str(), "a=1&b=x")), "[videos]\r\nfirst=a b\r\n");
    // An error status gives an empty text, whatever body came with it.
    EXPECT_EQ(Text(net.FormGet(peer->Url("/status/404").c_str())), "");
    EXPECT_EQ(Text(net.FormGet(peer->Url("/status/500").c_str(), "q=1")), "");
    // A zero byte ends what its piece adds: the text stops there.
    ASSERT_TRUE(peer->Put("zero.txt", std::string("ab\0cd", 5)));
    EXPECT_EQ(Text(net.FormGet(peer->Url("/file/zero.txt").c_str())), "ab");
    std::string log = peer->Log();
    // These lines must follow the request line directly and end with an empty line, so an extra or
    // a missing header makes the search fail.
    const std::string headers = "Accept: */*\nHost: 127.0.0.1:" + std::to_string(peer->Port()) + "\nUser-Agent: Mivoka\n\n";
    for (const char* line : {"GET /file/ini.txt HTTP/1.1\n", "GET /file/ini.txt?a=1&b=x HTTP/1.1\n",
                             "GET /status/500?q=1 HTTP/1.1\n"})
        EXPECT_NE(log.find(line + headers), std::string::npos) << line << log;
}

TEST_F(NetworkOps, UrlSizes)
{
    SNetwork net;
    std::string local = netpeers::Folder("sizes") + "five.bin";
    ASSERT_TRUE(netpeers::WriteBytes(local, "12345"));
    // -1 stands for a size that cannot be told: a reply without a length, an error status, a
    // missing file or an empty address. A plain path is measured as a local file.
    struct Case {
        std::string url;
        int64_t size;
    } cases[] = {
        {peer->Url("/data/123456"), 123456},
        {peer->Url("/nolength/10"), -1},
        {peer->Url("/status/404"), -1},
        {local, 5},
        {local + ".missing", -1},
        {"", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(net.GetUrlSize(c.url.c_str()), c.size) << c.url;
}

TEST_F(NetworkOps, FormPostSendsTheExactRequestAndReturnsTheBody)
{
    // The body starts after the first empty line. A reply without one, or a close without a reply,
    // gives an empty text.
    struct Case {
        const char* reply;
        const char* body;
    } cases[] = {
        {"HTTP/1.0 200 OK\r\nX: y\r\n\r\nthe body\r\n", "the body\r\n"},
        {"HTTP/1.0 200 OK\r\nno blank line\r\n", ""},
        {"", ""},
    };
    // Content-Length counts the 7 characters of "a=1&b=2" and leaves out the line break sent after
    // them. The Host line names no port, although the server listens on its own.
    const std::string request =
        "POST /cgi/post.php HTTP/1.0\r\nHost: 127.0.0.1\r\n"
        "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: 7\r\n\r\na=1&b=2\r\n";
    for (const Case& c : cases) {
        Peer server;
        // The peer answers only after it has read as many bytes as the expected request has, so a
        // shorter request would get no reply.
        ASSERT_TRUE(server.Start("server", {"recv:" + std::to_string(request.size()), "send:" + Hex(c.reply), "close"}));
        SNetwork net;
        EXPECT_EQ(Text(net.FormPost("127.0.0.1", "/cgi/post.php", "a=1&b=2", server.Port())), c.body) << c.reply;
        std::vector<std::string> log;
        ASSERT_TRUE(server.WaitLog(&log, 10000));
        // Stops the test before log[0] would read from an empty vector.
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log[0], Hex(request));
    }
}

TEST_F(NetworkOps, FormPostRefusesTextsThatWouldChangeTheRequest)
{
    // A line break could add a header, and a blank could end the path early and alter the request
    // line. Host and path are both covered, down to a single trailing blank or LF.
    const char* bad[][2] = {
        {"127.0.0.1\r\nX: 1", "/p"}, {"127.0.0.1", "/p HTTP/1.0\r\nX: 1"}, {"127.0.0.1", "/a b"}, {"127.0.0.1 ", "/p"},
        {"127.0.0.1", "/p\n"},
    };
    for (auto& c : bad) {
        Peer server;
        ASSERT_TRUE(server.Start("server", {"recvall"}));
        SNetwork net;
        EXPECT_EQ(Text(net.FormPost(c[0], c[1], "x=1", server.Port())), "") << c[0] << c[1];
        // Nothing reached the server: its wait for a connection runs out.
        server.End();
    }
    SNetwork net;
    EXPECT_EQ(Text(net.FormPost("127.0.0.1", "/p", "x=1", 1)), "");
}

// The shell and box stand-ins: what was launched and asked.
std::vector<std::string> g_launched;
// What RecordLaunch reports back; false plays a program that could not be started.
bool g_launchResult = true;
std::vector<std::string> g_boxes;
int g_boxAnswer = IDYES;

// Null parameters are written as "(null)", which keeps them apart from an empty string: OpenMail
// passes "", OpenUrl passes null. The call is recorded even when the result is set to false.
bool RecordLaunch(const char* verb, const char* target, const char* parameters)
{
    g_launched.push_back(std::string(verb) + "|" + target + "|" + (parameters ? parameters : "(null)"));
    return g_launchResult;
}

// Caption, text and type are joined in one string, so a single comparison also covers buttons and
// icon. The return value plays the user's answer.
int RecordBox(HWND, const char* text, const char* caption, UINT type)
{
    g_boxes.push_back(std::string(caption) + "|" + text + "|" + std::to_string(type));
    return g_boxAnswer;
}

// Replaces the shell launcher and the message box by recorders, so that no program starts and no
// box waits for a click. Both hooks outlive a single test, so TearDown must take them out again,
// and SetUp resets the recorded calls and answers.
class ShellFakes : public NetworkOps {
protected:
    void SetUp() override
    {
        g_launched.clear();
        g_boxes.clear();
        g_launchResult = true;
        g_boxAnswer = IDYES;
        oldLauncher = SetShellLauncher(RecordLaunch);
        SetSdkMessageBoxFunction(RecordBox);
    }
    void TearDown() override
    {
        SetShellLauncher(oldLauncher);
        SetSdkMessageBoxFunction(nullptr);
    }
    SShellLauncher oldLauncher = nullptr;
};

TEST_F(ShellFakes, OpenMailAndOpenUrlGoThroughTheLauncher)
{
    SNetwork net;
    net.OpenMail("a@b.c", "two words", "");
    net.OpenMail("a@b.c", "", "");
    // The line break, "&" and "=" must be percent-encoded. A raw "&" would end the body and begin
    // another field of the mailto address.
    net.OpenMail("a@b.c", "", "l1\r\nx&y=z");
    net.OpenMail("a@b.c", "s", "m");
    EXPECT_TRUE(net.OpenUrl("http://127.0.0.1/x"));
    g_launchResult = false;
    EXPECT_FALSE(net.OpenUrl("http://127.0.0.1/y"));
    // An empty address fails before it reaches the launcher, so the list below has no entry for
    // it.
    EXPECT_FALSE(net.OpenUrl(""));
    std::vector<std::string> want = {
        "open|mailto:a@b.c?SUBJECT=two%20words|",
        "open|mailto:a@b.c|",
        "open|mailto:a@b.c?BODY=l1%0D%0Ax%26y%3Dz|",
        "open|mailto:a@b.c?SUBJECT=s&BODY=m|",
        "open|http://127.0.0.1/x|(null)",
        "open|http://127.0.0.1/y|(null)",
    };
    EXPECT_EQ(g_launched, want);
    EXPECT_FALSE(net.OpenModalMail("a@b.c", "s", "m", ""));
}

TEST_F(ShellFakes, UpdateCheckOffersOnlyANewerVersionOfTheSameLine)
{
    const std::string question = "Check for Updates|Would you like to download and install the latest updates?|" +
                                 std::to_string(MB_YESNO | MB_ICONQUESTION);
    const std::string failed = "Check for Updates|Connection failed.|" + std::to_string(MB_ICONINFORMATION);
    const std::string latest =
        "Check for Updates|You have the latest updates installed.|" + std::to_string(MB_ICONINFORMATION);
    // Quiet suppresses the failure and "latest" boxes, but not the question. Without ask, a newer
    // version returns true and starts nothing. "launched" counts attempts, so "start fails" has it
    // true while its result is false.
    struct Case {
        const char* name;
        std::string reply;
        const char* current;
        bool quiet;
        bool ask;
        int answer;
        bool launchWorks;
        bool result;
        std::vector<std::string> boxes;
        bool launched;
    } cases[] = {
        {"newer lf", "OK\n1.2.0.0\n123\nhttp://h/p.zip\n", "1.1.9.9", false, true, IDYES, true, true, {question}, true},
        {"newer cr", "OK\r1.2.0.0\r123\rhttp://h/p.zip", "1.1.9.9", false, true, IDYES, true, true, {question}, true},
        {"newer crlf", "OK\r\n1.2.0.0\r\n123\r\nhttp://h/p.zip\r\nmore", "1.1.9.9", true, true, IDYES, true, true,
         {question}, true},
        {"numeric", "OK\n1.10\n1\nhttps://h/p", "1.9.0.0", true, true, IDYES, true, true, {question}, true},
        {"answered no", "OK\n1.2\n1\nhttp://h/p", "1.1", true, true, IDNO, true, false, {question}, false},
        {"no ask", "OK\n1.2\n1\nhttp://h/p", "1.1", true, false, IDNO, true, true, {}, false},
        {"start fails", "OK\n1.2\n1\nhttp://h/p", "1.1", true, true, IDYES, false, false, {question}, true},
        {"equal", "OK\n1.2.0.0\n1\nhttp://h/p", "1.2.0.0", false, true, IDYES, true, false, {latest}, false},
        {"equal padded", "OK\n1.2\n1\nhttp://h/p", "1.2.0.0", false, true, IDYES, true, false, {latest}, false},
        {"older", "OK\n1.1.0.0\n1\nhttp://h/p", "1.2.0.0", false, true, IDYES, true, false, {latest}, false},
        {"other major", "OK\n2.0.0.0\n1\nhttp://h/p", "1.1.9.9", false, true, IDYES, true, false, {latest}, false},
        {"not a version", "OK\n1.2.x\n1\nhttp://h/p", "1.1", false, true, IDYES, true, false, {latest}, false},
        {"five numbers", "OK\n1.2.3.4.5\n1\nhttp://h/p", "1.1", true, true, IDYES, true, false, {}, false},
        {"lower case ok", "ok\n1.2\n1\nhttp://h/p", "1.1", false, true, IDYES, true, false, {failed}, false},
        {"empty", "", "1.1", false, true, IDYES, true, false, {failed}, false},
        {"bad size", "OK\n1.2\n12a\nhttp://h/p", "1.1", false, true, IDYES, true, false, {failed}, false},
        {"long size", "OK\n1.2\n12345678901234567890\nhttp://h/p", "1.1", true, true, IDYES, true, false, {}, false},
        {"quote in url", "OK\n1.2\n1\nhttp://h/p\" -x \"", "1.1", false, true, IDYES, true, false, {failed}, false},
        {"blank in url", "OK\n1.2\n1\nhttp://h/a b", "1.1", false, true, IDYES, true, false, {failed}, false},
        {"nul in url", "OK\n1.2\n1\nhttp://h/a%00", "1.1", false, true, IDYES, true, false, {failed}, false},
        {"file url", "OK\n1.2\n1\nfile://C:/x", "1.1", false, true, IDYES, true, false, {failed}, false},
    };
    for (const Case& c : cases) {
        g_launched.clear();
        g_boxes.clear();
        g_boxAnswer = c.answer;
        g_launchResult = c.launchWorks;
        // The row's index gives each reply a file name of its own, so no case can be served the
        // answer of another.
        std::string name = std::string("update_") + std::to_string(&c - cases) + ".txt";
        ASSERT_TRUE(peer->Put(name, c.reply));
        bool result = CheckForUpdates(nullptr, peer->Url("/file/" + name).c_str(), c.current, c.quiet, c.ask);
        EXPECT_EQ(result, c.result) << c.name;
        EXPECT_EQ(g_boxes, c.boxes) << c.name;
        EXPECT_EQ(g_launched.size(), c.launched ? 1u : 0u) << c.name;
    }
    // A service that does not answer fails like a wrong answer.
    g_boxes.clear();
    EXPECT_FALSE(CheckForUpdates(nullptr, peer->Url("/status/404").c_str(), "1.1", false, true));
    EXPECT_EQ(g_boxes, std::vector<std::string>{failed});
}

TEST_F(ShellFakes, TheUpdaterGetsItsExactCommandLine)
{
    ASSERT_TRUE(peer->Put("update.txt", "OK\n1.2.0.0\n4567\nhttp://127.0.0.1/pkg.zip?v=1.2\n"));
    EXPECT_TRUE(CheckForUpdates(nullptr, peer->Url("/file/update.txt").c_str(), "1.1.9.9", true, true));
    // The expected command line is built from the running program's own folder and path, since
    // these differ between machines. The folder must end in a backslash, because Update.exe is
    // appended directly.
    std::string folder = Text(GetAppFolder());
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), '\\');
    // Must hold before g_launched[0] is read.
    ASSERT_EQ(g_launched.size(), 1u);
    // The size from the third line of the reply comes first and unquoted, followed by the address,
    // the folder and the program path, each in quotes so that blanks in a path do not split it.
    EXPECT_EQ(g_launched[0], "open|" + folder + "Update.exe|4567 \"http://127.0.0.1/pkg.zip?v=1.2\" \"" + folder +
                                 "\" \"" + Text(GetAppPath()) + "\"");
}

}  // namespace

namespace {

TEST(ChooseAddress, PrivateOrOtherAddressesOfThisComputer)
{
    struct Case {
        const char* addresses;
        bool local;
        const char* chosen;
    } cases[] = {
        {"10.1.2.3", true, ""},
        {"10.1.2.3", false, "10.1.2.3"},
        {"0.0.0.0,192.168.1.5,8.8.4.4", true, "192.168.1.5"},
        {"0.0.0.0,192.168.1.5,8.8.4.4", false, "8.8.4.4"},
        {"172.16.0.1,169.254.3.3", true, "172.16.0.1"},
        {"1920.1.1.1,17.2.0.1", false, "1920.1.1.1"},
        {"0.0.0.0", false, ""},
        {"", false, ""},
    };
    for (const Case& c : cases) {
        SStringArray list;
        // The row with an empty text skips Split and passes a list without items.
        if (*c.addresses)
            list.Split(c.addresses, ",");
        EXPECT_EQ(Text(SNetwork::ChooseAddress(list, c.local)), c.chosen) << c.addresses << " " << c.local;
    }
}

}  // namespace
