// A small blocking POP3 client: log in with USER and PASS, count the
// messages, copy one raw into a stream, delete messages and quit.
#pragma once

#include <cstdint>
#include <string>

#include "SNetwork.h"
#include "SSocket.h"
#include "SString.h"

class SFile;
class SMailMsg;

class SMailPop {
public:
    static const int kDefaultPort = 110;

    SMailPop();
    virtual ~SMailPop();

    // A login or password holding CR or LF is refused before any byte is
    // sent.
    bool Connect(const char* server, const char* login, const char* password, int port = kDefaultPort);
    bool Disconnect();
    bool IsConnected() const { return m_socket.IsConnected(); }
    // 0 when not connected; -1 when the server does not tell.
    int GetMessageCount();
    // Copies message index (from 0) to target, its dot-stuffing undone and
    // every line ended by CR LF; true only once the final "." came.
    bool GetRawMessage(int index, SFile* target);
    bool DeleteMessage(int index);
    // Reads message index as GetRawMessage does, at most kMaxMessage bytes,
    // into msg (SMailReader). Not connected, a failed or cut-short copy, or
    // a longer message: false, msg unchanged.
    bool GetMessage(int index, SMailMsg* msg);

    static constexpr int kMaxMessage = 64 * 1024 * 1024;

    SString GetServer() const { return m_server; }
    int GetPort() const { return m_port; }
    SString GetLogin() const { return m_login; }
    SString GetPassword() const { return m_password; }
    const std::string& GetLastReply() const { return m_lastReply; }

private:
    SMailPop(const SMailPop&) = delete;
    SMailPop& operator=(const SMailPop&) = delete;

    // Sends line and reads the one-line reply; false for none or "-ERR".
    bool Command(const std::string& line);
    bool ReadReply();
    // RETR and the message's lines into target; false past limit bytes.
    bool ReceiveMessage(int index, SFile* target, int64_t limit);

    SNetwork m_network;
    SSocket m_socket;
    SString m_server;
    int m_port = kDefaultPort;
    SString m_login;
    SString m_password;
    std::string m_lastReply;
};
