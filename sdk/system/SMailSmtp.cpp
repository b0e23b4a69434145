// Winsock must come before windows.h.
#include <winsock2.h>

#include "SMailSmtp.h"

#include <cstring>

#include "MailBase64.h"
#include "MailTexts.h"
#include "NetReplies.h"

namespace {

const DWORD kReplyMs = 5000;
const size_t kMaxReply = 64 * 1024;

std::string Quoted(const SString& text)
{
    return "\"" + mailtexts::EscapeQuoted(mailtexts::Std(text)) + "\"";
}

// Nothing goes out when a text of the envelope or the headers would end its
// line early: the rest of it would be a command or header of its own.
bool IsSendable(const SMailMsg& message)
{
    using mailtexts::HasBreak;
    using mailtexts::Std;
    // Addresses, names, subject and file names each end up inside one command or header line, so
    // each is tested here before SendMessage sends a byte.
    if (HasBreak(Std(message.GetSenderAddress())) || HasBreak(Std(message.GetSenderName())) ||
        HasBreak(Std(message.GetSubject())))
        return false;
    for (int i = 0; i < message.GetRecipientCount(); i++) {
        if (HasBreak(Std(message.GetRecipientAddress(i))) || HasBreak(Std(message.GetRecipientName(i))))
            return false;
    }
    for (int i = 0; i < message.GetFileCount(); i++) {
        if (HasBreak(Std(message.GetFileName(i))))
            return false;
    }
    // The body is not tested: line breaks belong there, and SendStuffed takes care of its dots.
    return true;
}

}  // namespace

const char SMailSmtp::kBoundary[] = "NEXTPART_G74F9VX5FA184JJIA493FGVO44OAQKOVRESPLTR4XZ";

SMailSmtp::SMailSmtp() = default;

SMailSmtp::~SMailSmtp()
{
    Disconnect();
}

// A short count from the socket is a failure; the rest is not sent again.
bool SMailSmtp::SendBytes(const std::string& bytes)
{
    if (bytes.empty())
        return true;
    return m_socket.Send(bytes.data(), static_cast<int>(bytes.size())) == static_cast<int>(bytes.size());
}

bool SMailSmtp::ReadReply()
{
    m_lastReply.clear();
    // One deadline covers the whole reply, however many lines it has. The unsigned subtraction
    // stays right when the tick count wraps: from 0xFFFFFF00 to 0x00000100 it gives 0x200, 512 ms.
    DWORD start = GetTickCount();
    for (;;) {
        DWORD spent = GetTickCount() - start;
        std::string line;
        if (spent >= kReplyMs || !m_socket.ReceiveLineWithin(&line, kReplyMs - spent))
            return false;
        if (m_lastReply.size() + line.size() > kMaxReply)
            return false;
        m_lastReply += line + "\r\n";
        // A reply may run over several lines. All are gathered in m_lastReply up to the last one,
        // and the verdict is taken on the whole.
        if (netreplies::IsSmtpLastLine(line))
            return !netreplies::IsSmtpFailure(m_lastReply);
    }
}

// The line must bring its own CR LF. Waiting for the reply here keeps commands and answers in
// step.
bool SMailSmtp::Command(const std::string& line)
{
    return SendBytes(line) && ReadReply();
}

bool SMailSmtp::Connect(const char* server, const char* login, const char* password, int port)
{
    Disconnect();
    std::string host = server ? server : "";
    std::string user = login ? login : "";
    std::string secret = password ? password : "";
    if (mailtexts::HasBreak(host) || mailtexts::HasBreak(user) || mailtexts::HasBreak(secret))
        return false;
    // The server speaks first. Its greeting must be read before any command, or each later reply
    // would be taken for the answer to the wrong command.
    if (!m_socket.Connect(host.c_str(), port) || !ReadReply()) {
        m_socket.Close();
        return false;
    }
    // AUTH belongs to the extended protocol, so a login needs EHLO; without one, plain HELO is
    // enough.
    bool ok = Command((user.empty() ? "HELO " : "EHLO ") + host + "\r\n");
    if (ok && !user.empty()) {
        // The server asks for login and password in turn with 3xx replies, which ReadReply
        // accepts. The chain stops at the first refusal, so the password is not sent after a
        // refused login.
        ok = Command("AUTH LOGIN\r\n") && Command(mailbase64::Encode(user.data(), user.size()) + "\r\n") &&
             Command(mailbase64::Encode(secret.data(), secret.size()) + "\r\n");
    }
    if (!ok) {
        m_socket.Close();
        return false;
    }
    // Stored only once the session stands: after a failed call the getters still give the values
    // of the last good one.
    m_server = host.c_str();
    m_port = port;
    m_login = user.c_str();
    m_password = secret.c_str();
    return true;
}

bool SMailSmtp::Disconnect()
{
    if (!m_socket.IsConnected())
        return false;
    // The socket is closed whatever the answer to QUIT; only the result tells whether the server
    // agreed.
    bool ok = Command("QUIT\r\n");
    m_socket.Close();
    return ok;
}

bool SMailSmtp::Step(int step, int total)
{
    return !m_progress || m_progress(step, total, m_user);
}

bool SMailSmtp::SendMessage(const SMailMsg& message)
{
    if (!m_socket.IsConnected() || !IsSendable(message))
        return false;
    // Four fixed steps (sender, recipients, header, body) and one for each file: two files make 6.
    int total = message.GetFileCount() + 4;
    if (!SendEnvelope(message, total)) {
        // The server forgets the envelope, and the next message starts clean.
        if (m_socket.IsConnected() && !Command("RSET\r\n"))
            m_socket.Close();
        return false;
    }
    if (!SendContent(message, total)) {
        DropAfterData();
        return false;
    }
    return true;
}

bool SMailSmtp::SendEnvelope(const SMailMsg& message, int total)
{
    // One refused recipient fails the whole message.
    if (!Command("MAIL FROM: <" + mailtexts::Std(message.GetSenderAddress()) + ">\r\n") || !Step(1, total))
        return false;
    for (int i = 0; i < message.GetRecipientCount(); i++) {
        if (!Command("RCPT TO: <" + mailtexts::Std(message.GetRecipientAddress(i)) + ">\r\n"))
            return false;
    }
    // The callback is asked before DATA goes out, because up to that point RSET can still undo the
    // envelope.
    return Step(2, total) && Command("DATA\r\n");
}

bool SMailSmtp::SendContent(const SMailMsg& message, int total)
{
    // The flag runs on through the SendStuffed calls of one message, so a dot that opens a new
    // piece is judged by how the previous piece ended.
    m_atLineStart = true;
    std::string header = "To: ";
    for (int i = 0; i < message.GetRecipientCount(); i++)
        header += (i ? ", <" : "<") + mailtexts::Std(message.GetRecipientAddress(i)) + ">";
    std::string sender = Quoted(message.GetSenderName()) + " <" + mailtexts::Std(message.GetSenderAddress()) + ">";
    // Indexed directly by the priority, which must be 0 to 2: 0 gives "5", the lowest in
    // X-Priority, and 2 gives "1", the highest.
    static const char* const kPriority[] = {"5", "3", "1"};
    header += "\r\nSubject: " + mailtexts::Std(message.GetSubject()) + "\r\nFrom: " + sender + "\r\nReply-To: " +
              sender + "\r\nX-Mailer: Mivoka\r\nX-Priority: " + kPriority[message.GetPriority()] +
              "\r\nMIME-Version: 1.0\r\nContent-Type: multipart/mixed; boundary=\"" + kBoundary +
              "\"\r\n\r\nThis is a multi-part message in MIME format.\r\n\r\n";
    if (!SendStuffed(header) || !Step(3, total))
        return false;
    std::string opener = std::string("--") + kBoundary + "\r\n";
    std::string text = opener + "Content-Type: text/" + (message.IsHtmlEnabled() ? "html" : "plain") +
                       "; charset=\"iso-8859-1\"\r\nContent-Transfer-Encoding: 7bit\r\n\r\n" +
                       mailtexts::ToCrLf(mailtexts::Std(message.GetBody())) + "\r\n\r\n";
    if (!SendStuffed(text) || !Step(4, total))
        return false;
    for (int i = 0; i < message.GetFileCount(); i++) {
        std::string encoded;
        // A file with no text stops the message in the middle of the data, so SendMessage then
        // closes the connection.
        if (!message.GetFileText(i, &encoded) || encoded.empty())
            return false;
        std::string name = Quoted(message.GetFileName(i));
        std::string part = opener + "Content-Type: application/octet-stream; name=" + name +
                           "\r\nContent-Transfer-Encoding: base64\r\nContent-Disposition: attachment; filename=" +
                           name + "\r\n\r\n";
        if (!SendStuffed(part) || !SendStuffed(encoded) ||
            !Step(5 + i, total))
            return false;
    }
    // The final dot goes through Command, not SendStuffed, which would double it. Its reply is the
    // server's verdict on the whole message.
    return SendStuffed(std::string("--") + kBoundary + "--\r\n\r\n") && Command("\r\n.\r\n");
}

bool SMailSmtp::SendStuffed(const std::string& text)
{
    return SendBytes(mailtexts::StuffDots(text, &m_atLineStart));
}

void SMailSmtp::DropAfterData()
{
    // Without the final dot the server still reads data: only closing the
    // connection makes it drop the partial message.
    m_socket.Close();
}
