// Seeded mutations of what internet peers answer, fed to the readers: none
// may crash, hang or read past its input, and what a reader accepts must
// hold together.
// Winsock must come before windows.h.
#include <winsock2.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>

#include "ByteMutation.h"
#include "NetReplies.h"
#include "SFileMem.h"
#include "SMailPop.h"
#include "SMailSmtp.h"

namespace {

// Mutated peer replies go to the parsing functions directly, and to the SMTP and POP clients
// through a scripted server on a loopback port. The tests do not predict exact results: they check
// properties that hold for any input, such as an accepted body being the tail of its answer. Each
// test has a generator with its own fixed seed, so a failing round gets the same bytes on the next
// run. The dialogue tests also limit the time from connecting to disconnecting.
const char kSpecial[] = "\r\n .-+0123456789:OKERR\0";

std::string Mutate(const std::string& input, MutationRandom& random)
{
    // The size drops the terminator the compiler adds but keeps the NUL written in the literal, so
    // a zero byte is among the special ones.
    return Mutate(input, random, kSpecial, int(sizeof kSpecial - 1));
}

// An empty text counts as no number. Comparing with '0' and '9' also works for negative chars, for
// which isdigit is undefined.
bool AllDigits(const std::string& text)
{
    if (text.empty())
        return false;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

std::string Trimmed(const std::string& text)
{
    // Strips spaces and tabs but leaves CR and LF, which AllDigits then rejects: " 1048576 " gives
    // "1048576", while "12\r" stays as it is.
    size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return "";
    size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

TEST(ReplyMutation, HttpHeaderValuesAndBodies)
{
    MutationRandom random(36001);
    for (int round = 0; round < 3000; round++) {
        std::string length = Mutate(round % 2 ? " 1048576 " : "123456789012", random);
        // An exact copy on the heap: a read past it shows.
        std::string copy(length);
        // A marker that no accepted length can equal: a failed parse must leave the output
        // untouched.
        int64_t value = -7;
        if (netreplies::ParseContentLength(copy.data(), copy.size(), &value)) {
            std::string digits = Trimmed(copy);
            ASSERT_TRUE(AllDigits(digits)) << copy;
            // Eighteen digits always fit into int64_t, so std::stoll below cannot throw for being
            // out of range.
            ASSERT_LE(digits.size(), 18u) << copy;
            ASSERT_EQ(value, std::stoll(digits)) << copy;
        } else {
            ASSERT_EQ(value, -7) << copy;
        }
        std::string answer = Mutate("HTTP/1.0 200 OK\r\nA: b\r\n\r\nbody\r\n\r\nmore", random);
        std::string body;
        if (netreplies::SplitHttpBody(answer, &body)) {
            // Must come before the comparison: with a longer body the unsigned subtraction would
            // wrap and compare would throw.
            ASSERT_LE(body.size() + 4, answer.size());
            ASSERT_EQ(answer.compare(answer.size() - body.size(), body.size(), body), 0);
        } else {
            ASSERT_EQ(answer.find("\r\n\r\n"), std::string::npos);
        }
    }
}

TEST(ReplyMutation, UpdateReplies)
{
    MutationRandom random(36002);
    for (int round = 0; round < 3000; round++) {
        std::string text = Mutate("OK\r\n1.2.0.0\r\n123456\r\nhttp://127.0.0.1/p.zip\r\nrest", random);
        netreplies::UpdateReply reply = netreplies::ParseUpdateReply(text);
        for (const std::string* line : {&reply.version, &reply.size, &reply.url})
            ASSERT_EQ(line->find_first_of("\r\n"), std::string::npos) << text;
        // One direction only: an accepted reply starts with OK, but a text starting with OK may
        // still be refused.
        if (reply.ok) {
            ASSERT_EQ(text.compare(0, 2, "OK"), 0);
        }
        if (netreplies::IsPackageSize(reply.size)) {
            ASSERT_TRUE(AllDigits(reply.size));
        }
        if (netreplies::IsPackageUrl(reply.url)) {
            ASSERT_EQ(reply.url.find_first_of(" \"\t"), std::string::npos) << reply.url;
            ASSERT_EQ(reply.url.find("%00"), std::string::npos) << reply.url;
        }
        std::string other = Mutate("1.2.0.0", random);
        // Newer is an order: never both ways, never against itself.
        ASSERT_FALSE(netreplies::IsNewerVersion(reply.version, other) && netreplies::IsNewerVersion(other, reply.version))
            << reply.version << " " << other;
        ASSERT_FALSE(netreplies::IsNewerVersion(other, other)) << other;
    }
}

TEST(ReplyMutation, ReplyLineRules)
{
    MutationRandom random(36003);
    for (int round = 0; round < 3000; round++) {
        std::string line = Mutate(round % 2 ? "250 OK" : "+OK 3 1200", random);
        if (netreplies::IsSmtpLastLine(line)) {
            // "250 OK" or a bare "250" ends a reply; "250-SIZE" announces more lines. The size
            // check also guards line[3].
            ASSERT_GE(line.size(), 3u);
            ASSERT_TRUE(line.size() == 3 || line[3] == ' ') << line;
        }
        int count = netreplies::ReadPopCount(line);
        ASSERT_GE(count, -1);
        // -1 means no count was found. Otherwise its decimal form must occur in the line, as 3
        // does in "+OK 3 1200".
        if (count >= 0) {
            ASSERT_NE(line.find(std::to_string(count)), std::string::npos) << line;
        }
    }
}

// A one-connection server on 127.0.0.1 that sends its bytes, then reads
// whatever comes until the client closes.
class ScriptedServer {
public:
    explicit ScriptedServer(const std::string& bytes)
    {
        m_listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in at;
        memset(&at, 0, sizeof at);
        at.sin_family = AF_INET;
        at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        int size = sizeof at;
        bind(m_listener, reinterpret_cast<sockaddr*>(&at), sizeof at);
        listen(m_listener, 1);
        // The bind to port 0 let the system choose a port; it is read back here. Listening starts
        // before the thread does, so a client may connect before accept runs.
        getsockname(m_listener, reinterpret_cast<sockaddr*>(&at), &size);
        m_port = ntohs(at.sin_port);
        m_thread = std::thread([this, bytes] { Serve(bytes); });
    }
    ~ScriptedServer()
    {
        // Serve returns only after accept has ended, so a client has to connect before this object
        // goes away. The listener is closed after the join because the thread uses it.
        m_thread.join();
        closesocket(m_listener);
    }
    int Port() const { return m_port; }

private:
    void Serve(const std::string& bytes)
    {
        SOCKET client = accept(m_listener, nullptr, nullptr);
        if (client == INVALID_SOCKET)
            return;
        send(client, bytes.data(), (int)bytes.size(), 0);
        // Ends the sending side only: the client sees the end of the replies while its commands
        // can still be read.
        shutdown(client, SD_SEND);
        char sink[4096];
        DWORD wait = 2000;
        setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&wait), sizeof wait);
        // Drains the input, since closing with unread bytes could reset the connection and lose
        // replies under way. The receive time-out ends the loop if the client stays silent.
        while (recv(client, sink, sizeof sink, 0) > 0) {
        }
        closesocket(client);
    }

    SOCKET m_listener;
    int m_port = 0;
    std::thread m_thread;
};

TEST(ReplyMutation, SmtpDialogues)
{
    MutationRandom random(36004);
    const std::string dialogue = "220 hi\r\n250-peer\r\n250-SIZE 1\r\n250 AUTH LOGIN\r\n334 VXNlcm5hbWU6\r\n"
                                 "334 UGFzc3dvcmQ6\r\n235 ok\r\n250 from\r\n250 to\r\n354 go\r\n250 taken\r\n221 bye\r\n";
    for (int round = 0; round < 150; round++) {
        std::string bytes = Mutate(dialogue, random);
        ScriptedServer server(bytes);
        SMailSmtp smtp;
        DWORD start = GetTickCount();
        if (smtp.Connect("127.0.0.1", "me", "pw", server.Port())) {
            SMailMsg message;
            message.SetSender("a@b", "");
            message.AddRecipient("c@d", "");
            message.SetBody("x");
            smtp.SendMessage(message);
            const std::string& reply = smtp.GetLastReply();
            // Allows two extra bytes for each of the dialogue's twelve lines.
            ASSERT_LE(reply.size(), bytes.size() + 2 * 12) << round;
        }
        smtp.Disconnect();
        // The peer closed after its bytes: no reply waits out its time.
        ASSERT_LT(GetTickCount() - start, 3000u) << round;
    }
}

TEST(ReplyMutation, PopDialogues)
{
    MutationRandom random(36005);
    // The doubled dot is POP3 escaping for a line that starts with a dot; the lone dot ends the
    // message.
    const std::string dialogue = "+OK ready\r\n+OK\r\n+OK in\r\n+OK 2 340\r\n+OK msg\r\nSubject: a\r\n\r\n..b\r\n.\r\n+OK\r\n";
    for (int round = 0; round < 150; round++) {
        std::string bytes = Mutate(dialogue, random);
        ScriptedServer server(bytes);
        SMailPop pop;
        DWORD start = GetTickCount();
        if (pop.Connect("127.0.0.1", "me", "pw", server.Port())) {
            int count = pop.GetMessageCount();
            ASSERT_GE(count, -1);
            SFileMem target;
            pop.GetRawMessage(0, &target);
            ASSERT_LE(target.GetSize(), (int)bytes.size() * 2) << round;
        }
        pop.Disconnect();
        ASSERT_LT(GetTickCount() - start, 3000u) << round;
    }
}

}  // namespace
