// Winsock must come before windows.h.
#include <winsock2.h>

#include "SMailPop.h"

#include "MailTexts.h"
#include "NetReplies.h"
#include "SFile.h"
#include "SFileMem.h"
#include "SMailReader.h"

namespace {

// The wait allowed for one reply line, not for a whole command or message.
const DWORD kReplyMs = 5000;

}  // namespace

SMailPop::SMailPop() = default;

SMailPop::~SMailPop()
{
    // Sends QUIT when still connected, so destruction can wait for the server's reply.
    Disconnect();
}

bool SMailPop::ReadReply()
{
    if (!m_socket.ReceiveLineWithin(&m_lastReply, kReplyMs))
        return false;
    return !netreplies::IsPopNegative(m_lastReply);
}

bool SMailPop::Command(const std::string& line)
{
    if (m_socket.Send(line.data(), static_cast<int>(line.size())) != static_cast<int>(line.size()))
        return false;
    return ReadReply();
}

bool SMailPop::Connect(const char* server, const char* login, const char* password, int port)
{
    // An open session is ended first, even when the new login is then refused.
    Disconnect();
    std::string host = server ? server : "";
    std::string user = login ? login : "";
    std::string secret = password ? password : "";
    if (mailtexts::HasBreak(user) || mailtexts::HasBreak(secret))
        return false;
    // The server speaks first: its greeting has to be read before USER is sent, or it would be
    // taken for the reply to USER.
    if (!m_socket.Connect(host.c_str(), port) || !ReadReply() || !Command("USER " + user + "\r\n") ||
        !Command("PASS " + secret + "\r\n")) {
        m_socket.Close();
        return false;
    }
    // The details are stored only after the login succeeded, so a failed try keeps those of the
    // last session.
    m_server = host.c_str();
    m_port = port;
    m_login = user.c_str();
    m_password = secret.c_str();
    return true;
}

bool SMailPop::Disconnect()
{
    if (!m_socket.IsConnected())
        return false;
    bool ok = Command("QUIT\r\n");
    m_socket.Close();
    return ok;
}

int SMailPop::GetMessageCount()
{
    if (!m_socket.IsConnected())
        return 0;
    if (!Command("STAT\r\n"))
        return -1;
    return netreplies::ReadPopCount(m_lastReply);
}

bool SMailPop::GetRawMessage(int index, SFile* target)
{
    return ReceiveMessage(index, target, INT64_MAX);
}

bool SMailPop::GetMessage(int index, SMailMsg* msg)
{
    if (!msg)
        return false;
    // The message is collected in memory first; msg is not touched until the end has come.
    SFileMem raw;
    if (!ReceiveMessage(index, &raw, kMaxMessage))
        return false;
    SMailReader::Read(std::string_view(raw.GetData() ? raw.GetData() : "", size_t(raw.GetSize())), msg);
    return true;
}

bool SMailPop::ReceiveMessage(int index, SFile* target, int64_t limit)
{
    if (!m_socket.IsConnected() || !target || index < 0)
        return false;
    // POP3 numbers messages from 1. Widening before the addition keeps the largest int from
    // overflowing.
    if (!Command("RETR " + std::to_string(static_cast<long long>(index) + 1) + "\r\n"))
        return false;
    std::string line;
    int64_t written = 0;
    for (;;) {
        // A message cut short is no message: the server never sent its end.
        if (!m_socket.ReceiveLineWithin(&line, kReplyMs))
            return false;
        if (line == ".")
            return true;
        // The server puts an extra dot before a line that starts with one, so "..a" is written as
        // ".a". The single dot that ends the message was caught above, before this step.
        size_t skip = (!line.empty() && line[0] == '.') ? 1 : 0;
        line += "\r\n";
        int length = static_cast<int>(line.size() - skip);
        // The count includes the CR LF and is tested before the write, so target never receives
        // more than limit bytes.
        written += length;
        // The rest of a refused message would be read as the next replies:
        // the session ends with it.
        if (written > limit) {
            m_socket.Close();
            return false;
        }
        if (target->WriteBytes(line.data() + skip, length) != length)
            return false;
    }
}

bool SMailPop::DeleteMessage(int index)
{
    if (!m_socket.IsConnected() || index < 0)
        return false;
    // The server only marks the message and removes it after QUIT; a session that ends otherwise
    // keeps it.
    return Command("DELE " + std::to_string(static_cast<long long>(index) + 1) + "\r\n");
}
