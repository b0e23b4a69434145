// A small blocking SMTP client: logs in (AUTH LOGIN when given a login)
// and sends an SMailMsg as a MIME multipart message, reporting its steps.
#pragma once

#include <string>

#include "SMailMsg.h"
#include "SNetwork.h"
#include "SSocket.h"
#include "SString.h"

// Called at each step of a sending; false stops it.
typedef bool (*SMailProgress)(int step, int totalSteps, void* user);

class SMailSmtp {
public:
    static const int kDefaultPort = 25;
    static const char kBoundary[];

    SMailSmtp();
    virtual ~SMailSmtp();

    // A login, password or server holding CR or LF is refused before any
    // byte is sent.
    bool Connect(const char* server, const char* login, const char* password, int port = kDefaultPort);
    bool Disconnect();
    bool IsConnected() const { return m_socket.IsConnected(); }
    // False when the server refuses it, a text would break a command or
    // header line (nothing is sent then), or the progress callback stops it.
    // A failure before the data leaves the connection ready for the next
    // message; one after it closes the connection, so that the server drops
    // the part it got.
    bool SendMessage(const SMailMsg& message);

    void SetProgress(SMailProgress progress, void* user)
    {
        m_progress = progress;
        m_user = user;
    }

    SString GetServer() const { return m_server; }
    int GetPort() const { return m_port; }
    SString GetLogin() const { return m_login; }
    SString GetPassword() const { return m_password; }
    const std::string& GetLastReply() const { return m_lastReply; }

private:
    SMailSmtp(const SMailSmtp&) = delete;
    SMailSmtp& operator=(const SMailSmtp&) = delete;

    bool SendBytes(const std::string& bytes);
    // Reads one whole reply; false for none or a 4xx/5xx code.
    bool ReadReply();
    bool Command(const std::string& line);
    bool Step(int step, int total);
    bool SendEnvelope(const SMailMsg& message, int total);
    bool SendContent(const SMailMsg& message, int total);
    bool SendStuffed(const std::string& text);
    void DropAfterData();

    SNetwork m_network;
    SSocket m_socket;
    SString m_server;
    int m_port = kDefaultPort;
    SString m_login;
    SString m_password;
    std::string m_lastReply;
    SMailProgress m_progress = nullptr;
    void* m_user = nullptr;
    bool m_atLineStart = true;
};
