// Winsock must come before windows.h.
#include <winsock2.h>

#include "SMailPop.h"
#include "SMailSmtp.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "LocalPair.h"
#include "NetworkPeers.h"
#include "SFileMem.h"
#include "TestPaths.h"

using netpeers::Contents;
using netpeers::Pattern;
using peers::Peer;

namespace {

std::string Text(const SString& text)
{
    return std::string(text.GetBuffer() ? text.GetBuffer() : "", (size_t)text.GetLength());
}

// RecordStep appends here while SendMessage runs. The list is global because the progress callback
// is a plain function, so SetUp must clear it between tests.
std::vector<std::pair<int, int>> g_steps;
// Steps are numbered from 1, so 0 cancels nothing.
int g_cancelAt = 0;

// Returning false asks SendMessage to cancel. The step is stored first, so a cancelled step still
// appears in g_steps.
bool RecordStep(int step, int total, void*)
{
    g_steps.push_back({step, total});
    return step != g_cancelAt;
}

// The caller owns the returned file. It is rewound because writing leaves the position at the end,
// and AddFile reads from the current position.
SFileMem* Stream(const std::string& bytes)
{
    SFileMem* file = new SFileMem;
    file->WriteBytes(bytes.data(), (int)bytes.size());
    file->Seek(0);
    return file;
}

// One peer serves the whole suite, and its log keeps growing from test to test. A test therefore
// notes the log size as a mark before it acts and looks only at what follows, through LogSince and
// WaitFor.
class Smtp : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The folder must exist as a string before the peer starts, since its path is the script's
        // first argument. The remaining arguments are pairs of login and password that the tests
        // then use.
        root = new std::string(netpeers::Folder("smtp"));
        ASSERT_TRUE(peer.StartScript("smtp_peer.py", {peers::UnixPath(*root), "a", "b", "ab", "cd", "abc", "def",
                                                      "abcd", "efgh", "mivoka", "s3cret"}));
    }
    static void TearDownTestSuite()
    {
        peer.End();
        delete root;
    }
    void SetUp() override
    {
        g_steps.clear();
        g_cancelAt = 0;
    }
    // The log lines the peer wrote since mark.
    static std::string LogSince(size_t mark) { return peer.LogNow().substr(mark); }
    // Waits for the peer to log text after mark.
    static bool WaitFor(size_t mark, const std::string& text)
    {
        // A log line may turn up later than the client call returns, so the log is read again
        // until the text appears or the time runs out.
        return peers::PumpUntil([&] { return LogSince(mark).find(text) != std::string::npos; }, 10000);
    }

    static peers::Peer peer;
    static std::string* root;
};

peers::Peer Smtp::peer;
std::string* Smtp::root = nullptr;

TEST_F(Smtp, AuthLoginForShortLoginsAndPasswords)
{
    // Lengths one to four take base64 through its padding cases: "a" gives YQ==, "ab" gives YWI=,
    // "abc" gives YWJj without padding, and "abcd" needs a second group, YWJjZA==.
    const char* pairs[][2] = {{"a", "b"}, {"ab", "cd"}, {"abc", "def"}, {"abcd", "efgh"}};
    for (auto& pair : pairs) {
        // Taken before Connect, so that WaitFor cannot be satisfied by the line of an earlier
        // login.
        size_t mark = peer.LogNow().size();
        SMailSmtp smtp;
        EXPECT_TRUE(smtp.Connect("127.0.0.1", pair[0], pair[1], peer.Port())) << pair[0];
        EXPECT_TRUE(WaitFor(mark, std::string("auth ") + pair[0] + " ok")) << LogSince(mark);
        EXPECT_EQ(Text(smtp.GetLogin()), pair[0]);
        EXPECT_EQ(Text(smtp.GetPassword()), pair[1]);
        EXPECT_EQ(smtp.GetPort(), peer.Port());
        EXPECT_TRUE(smtp.Disconnect());
        EXPECT_FALSE(smtp.IsConnected());
    }
    SMailSmtp smtp;
    EXPECT_FALSE(smtp.Connect("127.0.0.1", "ab", "wrong", peer.Port()));
    EXPECT_FALSE(smtp.IsConnected());
    // After a failed Connect the port reads 25 again, not the port that was tried.
    EXPECT_EQ(smtp.GetPort(), 25);
    // A line break in the login would end its command and start a second one, so Connect has to
    // fail. With no connection open, Disconnect returns false as well.
    EXPECT_FALSE(smtp.Connect("127.0.0.1", "ab\r\nQUIT", "cd", peer.Port()));
    EXPECT_FALSE(smtp.Disconnect());
}

TEST_F(Smtp, AMessageWithTwoAttachmentsArrivesWhole)
{
    SMailMsg message;
    // The quotes and the backslash must be escaped inside the quoted name of the From line; the
    // expected log shows them as \" and \\.
    message.SetSender("me@here.test", "Me \"Myself\" \\ I");
    message.AddRecipient("you@there.test", "You");
    message.AddRecipient("other@there.test", "");
    message.SetSubject("Two files");
    // A line holding just a dot would end the SMTP data, so lines starting with a dot have to be
    // sent with an extra one. The peer must get back the single dot and "..two" unchanged, with
    // bare LF turned into CRLF and a line break after "end".
    message.SetBody("line one\n.\n..two\r\nend");
    message.SetPriority(SMailMsg::kPriorityHigh);
    // The explicit length 6 keeps the leading zero byte, which would otherwise end the literal.
    // The tail holds the very sequence that ends SMTP data, so it arrives whole only if the
    // attachment travels encoded.
    const std::string binary = Pattern(70000) + std::string("\0\r\n.\r\n", 6);
    std::unique_ptr<SFileMem> first(Stream(binary));
    std::unique_ptr<SFileMem> second(Stream("\x01"));
    ASSERT_TRUE(message.AddFile("data.bin", first.get()));
    ASSERT_TRUE(message.AddFile("one.txt", second.get()));
    size_t mark = peer.LogNow().size();
    SMailSmtp smtp;
    smtp.SetProgress(RecordStep, nullptr);
    ASSERT_TRUE(smtp.Connect("127.0.0.1", "", "", peer.Port()));
    ASSERT_TRUE(smtp.SendMessage(message));
    // "end" is the last thing logged for a message, so the log is complete for the comparisons
    // below once it shows up.
    ASSERT_TRUE(WaitFor(mark, "end\n"));
    std::string log = LogSince(mark);
    // The pieces are looked up separately, so a failure names the part that is missing. High
    // priority arrives as 1, and the To line carries addresses without the name "You".
    for (const std::string& want :
         {std::string("mail me@here.test\nrcpt you@there.test\nrcpt other@there.test\nmessage"),
          std::string("subject Two files\nfrom \"Me \\\"Myself\\\" \\\\ I\" <me@here.test>\n"
                      "to <you@there.test>, <other@there.test>\npriority 1\n"),
          "body " + Hex("line one\r\n.\r\n..two\r\nend\r\n"), "file data.bin " + Hex(binary) + "\n",
          "file one.txt " + Hex("\x01") + "\nend\n"})
        EXPECT_NE(log.find(want), std::string::npos) << want.substr(0, 200) << "\n" << log.substr(0, 600);
    // The total stays at 6 through the whole send, and the step rises by one with each report.
    std::vector<std::pair<int, int>> steps = {{1, 6}, {2, 6}, {3, 6}, {4, 6}, {5, 6}, {6, 6}};
    EXPECT_EQ(g_steps, steps);
}

TEST_F(Smtp, ARefusedRecipientOrACancelLeavesTheConnectionUsable)
{
    SMailSmtp smtp;
    smtp.SetProgress(RecordStep, nullptr);
    ASSERT_TRUE(smtp.Connect("127.0.0.1", "mivoka", "s3cret", peer.Port()));
    SMailMsg message;
    message.SetSender("me@here.test", "Me");
    message.AddRecipient("reject@there.test", "");
    message.SetSubject("refused");
    // This one mark covers the three sends that follow, so the log can show their commands in
    // sequence.
    size_t mark = peer.LogNow().size();
    EXPECT_FALSE(smtp.SendMessage(message));
    EXPECT_TRUE(smtp.IsConnected());
    // Step 1 is reported once MAIL FROM has gone through; the refused recipient then ends the send
    // before a second report.
    EXPECT_EQ(g_steps.size(), 1u);

    g_steps.clear();
    g_cancelAt = 1;
    // Sender and subject stay set, so the cancelled attempt still carries the subject "refused".
    message.ResetRecipients();
    message.AddRecipient("you@there.test", "");
    EXPECT_FALSE(smtp.SendMessage(message));
    EXPECT_TRUE(smtp.IsConnected());

    g_cancelAt = 0;
    message.SetSubject("accepted");
    EXPECT_TRUE(smtp.SendMessage(message));
    ASSERT_TRUE(WaitFor(mark, "end\n"));
    // The refused, the cancelled and the accepted send each log one "mail" line, which makes three
    // in a row apart from the rejected recipient after the first.
    std::string log = LogSince(mark);
    // The cancel came after MAIL FROM and before any recipient.
    EXPECT_NE(log.find("mail me@here.test\nrcpt reject@there.test\nmail me@here.test\nmail me@here.test\n"
                       "rcpt you@there.test\nmessage"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("subject accepted\n"), std::string::npos) << log;
    // The subject travels within the data, a stage that neither of the first two sends reached.
    EXPECT_EQ(log.find("subject refused"), std::string::npos) << log;

    // A cancel after the data began drops the connection and the message.
    g_cancelAt = 3;
    // Once the data has begun, ending it properly would deliver a truncated message, so a cancel
    // has to close the connection.
    EXPECT_FALSE(smtp.SendMessage(message));
    EXPECT_FALSE(smtp.IsConnected());
}

TEST_F(Smtp, TextsThatWouldBreakALineSendNothing)
{
    SMailSmtp smtp;
    ASSERT_TRUE(smtp.Connect("127.0.0.1", "", "", peer.Port()));
    // Each row puts its bad text in the named field, and the other fields get harmless values. A
    // refusal can then be traced to that single field.
    struct Case {
        const char* field;
        const char* text;
    } cases[] = {
        {"subject", "hi\r\nBcc: x@y.z"}, {"sender", "me@here.test>\r\nRCPT TO: <x@y.z"}, {"name", "Me\nX: 1"},
        {"recipient", "you@there.test\rDATA"}, {"file", "a\r\n.txt"},
    };
    std::unique_ptr<SFileMem> bytes(Stream("abc"));
    for (const Case& c : cases) {
        SMailMsg message;
        std::string field = c.field;
        message.SetSender(field == "sender" ? c.text : "me@here.test", field == "name" ? c.text : "Me");
        message.AddRecipient(field == "recipient" ? c.text : "you@there.test", "");
        message.SetSubject(field == "subject" ? c.text : "s");
        // The same file is attached in each round, and the round before has read it to its end.
        bytes->Seek(0);
        message.AddFile(field == "file" ? c.text : "f.txt", bytes.get());
        size_t mark = peer.LogNow().size();
        EXPECT_FALSE(smtp.SendMessage(message)) << c.field;
        EXPECT_TRUE(smtp.IsConnected());
        // That nothing arrives cannot be waited for, so a stray command gets a short while to
        // reach the log before the log is compared.
        peers::Pump(200);
        EXPECT_EQ(LogSince(mark), "") << c.field;
    }
}

// A scripted peer: the steps of socket_peer.py's server.
std::string Send(const std::string& text)
{
    return "send:" + Hex(text);
}

// Just the byte count goes into the script. What the client really sent is compared afterwards,
// from the peer's log.
std::string Recv(const std::string& text)
{
    return "recv:" + std::to_string(text.size());
}

TEST(Pop, ASessionWithDotStuffedLinesAndTheCommandsItSent)
{
    // The list serves twice: its lengths tell the peer how much to read at each step, and its
    // texts are the expected log.
    const std::vector<std::string> client = {"USER me\r\n", "PASS pw\r\n", "STAT\r\n", "RETR 1\r\n",
                                             "DELE 1\r\n", "QUIT\r\n"};
    Peer peer;
    ASSERT_TRUE(peer.Start("server", {Send("+OK ready\r\n"), Recv(client[0]), Send("+OK\r\n"), Recv(client[1]),
                                      Send("+OK logged in\r\n"), Recv(client[2]), Send("+OK 3 1200\r\n"),
                                      Recv(client[3]),
                                      "sendslow:" + Hex("+OK 40 octets\r\nSubject: x\r\n\r\n..\r\n..dot\r\nlf only\n.\r\n") + ":60:5",
                                      Recv(client[4]), Send("+OK deleted\r\n"), Recv(client[5]),
                                      Send("+OK bye\r\n"), "close"}));
    SMailPop pop;
    EXPECT_EQ(pop.GetMessageCount(), 0);
    ASSERT_TRUE(pop.Connect("127.0.0.1", "me", "pw", peer.Port()));
    // The count is the first number of the STAT answer "+OK 3 1200".
    EXPECT_EQ(pop.GetMessageCount(), 3);
    SFileMem target;
    // Messages are counted from 0 here and from 1 in the protocol, so index 0 sends RETR 1.
    EXPECT_TRUE(pop.GetRawMessage(0, &target));
    // One leading dot is removed from each stuffed line: ".." becomes "." and "..dot" becomes
    // ".dot". The bare LF becomes CRLF, and neither the status line nor the closing dot is stored.
    EXPECT_EQ(Contents(target), "Subject: x\r\n\r\n.\r\n.dot\r\nlf only\r\n");
    EXPECT_TRUE(pop.DeleteMessage(0));
    EXPECT_TRUE(pop.Disconnect());
    EXPECT_FALSE(pop.IsConnected());
    EXPECT_EQ(Text(pop.GetLogin()), "me");
    std::vector<std::string> log;
    // The log holds one hex entry for each receiving step, so it can be compared entry by entry
    // with the commands.
    ASSERT_TRUE(peer.WaitLog(&log, 10000));
    std::vector<std::string> want;
    for (const std::string& c : client)
        want.push_back(Hex(c));
    EXPECT_EQ(log, want);
}

TEST(Pop, RefusalsAndBrokenAnswers)
{
    {
        // A refused USER: the socket closes at once, without QUIT.
        Peer peer;
        ASSERT_TRUE(peer.Start("server", {Send("+OK\r\n"), Recv("USER me\r\n"), Send("-ERR who?\r\n"), "recvall"}));
        SMailPop pop;
        EXPECT_FALSE(pop.Connect("127.0.0.1", "me", "pw", peer.Port()));
        EXPECT_FALSE(pop.IsConnected());
        EXPECT_EQ(pop.GetPort(), 110);
        std::vector<std::string> log;
        ASSERT_TRUE(peer.WaitLog(&log, 10000));
        // The empty second entry comes from "recvall": after USER the client sent nothing more
        // before it closed.
        EXPECT_EQ(log, std::vector<std::string>({Hex("USER me\r\n"), ""}));
    }
    {
        // Nothing goes out for a login that would end its command early.
        SMailPop pop;
        EXPECT_FALSE(pop.Connect("127.0.0.1", "me\r\nDELE 1", "pw", 1));
    }
    {
        // STAT without a digit; a message that stalls before its end.
        Peer peer;
        ASSERT_TRUE(peer.Start("server", {Send("+OK\r\n"), Recv("USER me\r\n"), Send("+OK\r\n"), Recv("PASS pw\r\n"),
                                          Send("+OK\r\n"), Recv("STAT\r\n"), Send("+OK none\r\n"), Recv("RETR 2\r\n"),
                                          Send("+OK\r\nfirst line\r\nsecond"), "sleep:7000", "close"}));
        SMailPop pop;
        ASSERT_TRUE(pop.Connect("127.0.0.1", "me", "pw", peer.Port()));
        // An answer without a number gives -1, which differs from the 0 returned before a
        // connection exists.
        EXPECT_EQ(pop.GetMessageCount(), -1);
        SFileMem target;
        // The peer stays silent for 7000 ms before closing. Finishing in under 6500 ms means that
        // GetRawMessage gave up by its own time limit and did not wait for the close.
        DWORD start = GetTickCount();
        EXPECT_FALSE(pop.GetRawMessage(1, &target));
        EXPECT_LT(GetTickCount() - start, 6500u);
        // A failed read leaves the complete lines in the target. "second" had no line end yet, so
        // it is not stored.
        EXPECT_EQ(Contents(target), "first line\r\n");
    }
}

TEST(Pop, ATwoMegabyteMessageInBoundedTime)
{
    // A line is 98 + 2 = 100 bytes, so 20480 lines make 2048000 bytes.
    const std::string line = std::string(98, 'x') + "\r\n";
    const int lines = 20 * 1024;
    Peer peer;
    // After the closing dot the peer keeps the connection open for 3000 ms. The client must
    // recognise the end by the dot, because waiting for the close would break the time limit
    // below.
    ASSERT_TRUE(peer.Start("server", {Send("+OK\r\n"), Recv("USER me\r\n"), Send("+OK\r\n"), Recv("PASS pw\r\n"),
                                      Send("+OK\r\n"), Recv("RETR 1\r\n"), Send("+OK\r\n"),
                                      "repeat:" + Hex(line) + ":" + std::to_string(lines), Send(".\r\n"),
                                      "sleep:3000", "close"}));
    SMailPop pop;
    ASSERT_TRUE(pop.Connect("127.0.0.1", "me", "pw", peer.Port()));
    SFileMem target;
    DWORD start = GetTickCount();
    EXPECT_TRUE(pop.GetRawMessage(0, &target));
    EXPECT_LT(GetTickCount() - start, 3000u);
    EXPECT_EQ(target.GetSize(), (int)line.size() * lines);
}

// The POP3 peer serves files of a folder: a stored message fills a MailMsg,
// a message cut short (the peer closes halfway) and a session that is not
// connected leave it as it was.
TEST(PopPeer, GetMessageFillsAMailMsgOnlyFromAWholeMessage)
{
    std::string root = netpeers::Folder("pop3");
    // The first column names a mail in the test data, the second its name in the peer's folder.
    // The message stored as "2.cut" is the one the peer breaks off.
    const char* stored[][2] = {{"nested_alternatives.eml", "1.eml"}, {"qp_utf8.eml", "2.cut"}};
    for (auto& file : stored) {
        SFileMem bytes;
        ASSERT_TRUE(bytes.LoadPath((testpaths::DataDir() + "..\\mail\\" + file[0]).c_str())) << file[0];
        ASSERT_TRUE(bytes.SavePath((root + file[1]).c_str())) << file[1];
    }
    Peer peer;
    ASSERT_TRUE(peer.StartScript("pop3_peer.py", {peers::UnixPath(root), "me", "pw"}));
    SMailPop pop;
    SMailMsg msg;
    msg.SetSubject("before");
    // Not connected yet: the call must fail and leave the subject "before" in place.
    EXPECT_FALSE(pop.GetMessage(0, &msg));
    EXPECT_EQ(Text(msg.GetSubject()), "before");
    ASSERT_TRUE(pop.Connect("127.0.0.1", "me", "pw", peer.Port()));
    EXPECT_EQ(pop.GetMessageCount(), 2);
    EXPECT_FALSE(pop.GetMessage(0, nullptr));
    ASSERT_TRUE(pop.GetMessage(0, &msg));
    EXPECT_EQ(Text(msg.GetSubject()), "Nested");
    EXPECT_EQ(Text(msg.GetSenderName()), "Doe, Jane");
    // Of the alternative versions in the nested mail, the plain one becomes the body.
    EXPECT_EQ(Text(msg.GetBody()), "plain version\r\nline 2");
    ASSERT_EQ(msg.GetFileCount(), 2);
    EXPECT_EQ(Text(msg.GetFileName(1)), "report.pdf");
    // A fresh message with its own subject shows whether a broken transfer changes the target.
    SMailMsg kept;
    kept.SetSubject("kept");
    DWORD start = GetTickCount();
    EXPECT_FALSE(pop.GetMessage(1, &kept));
    EXPECT_LT(GetTickCount() - start, 6000u);
    EXPECT_EQ(Text(kept.GetSubject()), "kept");
    EXPECT_EQ(kept.GetFileCount(), 0);
}

TEST(SmtpScripted, RepliesSplitByteByByteAndALongEhloReply)
{
    // Forty lines of 56 bytes precede the last one. A hyphen after 250 announces another line and
    // a blank marks the final one, so the client has to read on until "250 AUTH LOGIN".
    std::string ehlo;
    for (int i = 0; i < 40; i++)
        ehlo += "250-" + std::string(50, 'a' + i % 26) + "\r\n";
    ehlo += "250 AUTH LOGIN\r\n";
    const std::string user = "AUTH LOGIN\r\n";
    Peer peer;
    // With a login the client opens with EHLO and sends "me" and "pw" as bWU= and cHc=. The
    // refused MAIL FROM is followed by RSET, which clears the transaction so that the session can
    // go on to QUIT.
    ASSERT_TRUE(peer.Start("server", {"sendslow:" + Hex("220 hi\r\n") + ":8:20", Recv("EHLO 127.0.0.1\r\n"),
                                      Send(ehlo), Recv(user), "sendslow:" + Hex("334 VXNlcm5hbWU6\r\n") + ":18:10",
                                      Recv("bWU=\r\n"), Send("334 UGFzc3dvcmQ6\r\n"), Recv("cHc=\r\n"),
                                      Send("235 ok\r\n"), Recv("MAIL FROM: <a@b>\r\n"), Send("451 later\r\n"),
                                      Recv("RSET\r\n"), Send("250 reset\r\n"), Recv("QUIT\r\n"),
                                      Send("221 bye\r\n"), "close"}));
    SMailSmtp smtp;
    DWORD start = GetTickCount();
    ASSERT_TRUE(smtp.Connect("127.0.0.1", "me", "pw", peer.Port()));
    // No reply waits out its time once it is whole.
    EXPECT_LT(GetTickCount() - start, 3000u);
    SMailMsg message;
    message.SetSender("a@b", "");
    message.AddRecipient("c@d", "");
    EXPECT_FALSE(smtp.SendMessage(message));
    EXPECT_TRUE(smtp.Disconnect());
    std::vector<std::string> log;
    ASSERT_TRUE(peer.WaitLog(&log, 10000));
    // Seven entries: EHLO, AUTH LOGIN, login, password, MAIL FROM, RSET and QUIT.
    EXPECT_EQ(log.size(), 7u);
}

}  // namespace

namespace {

TEST(SmtpScripted, TheWholeMessageByteForByte)
{
    // To lists bare addresses, and Reply-To repeats From. Low priority is written as 5. The text
    // set by SetHeader must not appear, which this exact comparison would reveal.
    const std::string data =
        "To: <a@x.test>, <b@y.test>\r\n"
        "Subject: Low\r\n"
        "From: \"S \\\"Q\\\"\" <s@z.test>\r\n"
        "Reply-To: \"S \\\"Q\\\"\" <s@z.test>\r\n"
        "X-Mailer: Mivoka\r\n"
        "X-Priority: 5\r\n"
        "MIME-Version: 1.0\r\n"
        "Content-Type: multipart/mixed; boundary=\"NEXTPART_G74F9VX5FA184JJIA493FGVO44OAQKOVRESPLTR4XZ\"\r\n"
        "\r\nThis is a multi-part message in MIME format.\r\n\r\n"
        "--NEXTPART_G74F9VX5FA184JJIA493FGVO44OAQKOVRESPLTR4XZ\r\n"
        "Content-Type: text/html; charset=\"iso-8859-1\"\r\n"
        "Content-Transfer-Encoding: 7bit\r\n\r\n"
        "<p>\r\n..\r\n...x\r\nlast\r\n\r\n"
        "--NEXTPART_G74F9VX5FA184JJIA493FGVO44OAQKOVRESPLTR4XZ--\r\n\r\n"
        "\r\n.\r\n";
    const std::vector<std::string> client = {"HELO 127.0.0.1\r\n", "MAIL FROM: <s@z.test>\r\n",
                                             "RCPT TO: <a@x.test>\r\n", "RCPT TO: <b@y.test>\r\n", "DATA\r\n",
                                             data, "QUIT\r\n"};
    // Entry i answers client[i], so both lists must keep the same length and order.
    const std::vector<std::string> replies = {"250 hello\r\n", "250 ok\r\n", "250 ok\r\n", "250 ok\r\n",
                                              "354 go on\r\n", "250 queued\r\n", "221 bye\r\n"};
    // The server speaks first in SMTP, so the greeting stands before the first receiving step.
    std::vector<std::string> steps = {Send("220 ready\r\n")};
    for (size_t i = 0; i < client.size(); i++) {
        steps.push_back(Recv(client[i]));
        steps.push_back(Send(replies[i]));
    }
    steps.push_back("close");
    Peer peer;
    ASSERT_TRUE(peer.Start("server", steps));
    SMailSmtp smtp;
    ASSERT_TRUE(smtp.Connect("127.0.0.1", "", "", peer.Port()));
    SMailMsg message;
    message.SetSender("s@z.test", "S \"Q\"");
    message.AddRecipient("a@x.test", "A");
    message.AddRecipient("b@y.test", "");
    message.SetSubject("Low");
    message.SetHeader("X-Not-Sent: 1");
    message.SetPriority(SMailMsg::kPriorityLow);
    message.EnableHtml(true);
    // A lone LF and a lone CR each become CRLF. The line "." is then sent as ".." and "..x" as
    // "...x", as the expected data shows.
    message.SetBody("<p>\n.\r..x\r\nlast");
    EXPECT_TRUE(smtp.SendMessage(message));
    // The reply is kept with its line end, and it is the one given to the data, the last command
    // of the send.
    EXPECT_EQ(smtp.GetLastReply(), "250 queued\r\n");
    EXPECT_TRUE(smtp.Disconnect());
    std::vector<std::string> log;
    ASSERT_TRUE(peer.WaitLog(&log, 10000));
    std::vector<std::string> want;
    for (const std::string& c : client)
        want.push_back(Hex(c));
    EXPECT_EQ(log, want);
}

}  // namespace
