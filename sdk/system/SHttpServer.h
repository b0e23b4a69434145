// A minimal HTTP file server: one GET per connection, answered from one root
// folder and then closed. Runs on the creating thread, driven by socket
// notices on a hidden message-only window; an answer goes out as the client
// takes it, so a client that reads nothing holds up nobody. Targets are
// decoded (the query cut off, %XX escapes) and contained: a target that
// would leave the root, or that names a stream, a drive or a device, is not
// found.
#pragma once

#include "SocketFrames.h"

#include "SArray.h"
#include "SNetwork.h"
#include "SPath.h"
#include "SString.h"
#include "SUniString.h"
#include "SWnd.h"

class SHttpServer {
public:
    class _SWnd : public SWnd {
    public:
        explicit _SWnd(SHttpServer* server) : m_server(server) {}
        LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

    private:
        SHttpServer* m_server;
    };

    SHttpServer();
    virtual ~SHttpServer();

    // The request line as received; false refuses it with answer (or a 500
    // when empty).
    virtual bool OnRequest(const char* line, SString& answer) { return true; }

    // Port 0 binds a free port; GetPort then answers it.
    bool Listen(int port);
    bool Close();
    bool IsListening() const { return m_listener != 0; }
    int GetPort() const { return m_port; }
    // Connections accepted and not yet answered and closed.
    int GetConnectionCount() const { return m_connections.GetCount(); }
    void SetRoot(const char* folder);
    SString GetRoot() const;

    // The file a target names below root (which ends with a backslash): the
    // target up to "?", each %XX decoded once, the bytes read as UTF-8 when
    // they are UTF-8, else as 8-bit text; a decoded target ending in "/"
    // names its folder's index.htm. False for a bad escape, a NUL or control
    // byte, a ':', a device name, or a path that would leave the root.
    static bool ResolveTarget(const wchar_t* root, const char* target, SUniString* path);
    // The answer to a request line: head gets what to send first (empty
    // for nothing at all); the result is the open file whose bytes follow,
    // or INVALID_HANDLE_VALUE.
    HANDLE BuildAnswer(const char* line, SString* head);

    static const size_t kMaxRequestLine = 8 * 1024;

private:
    struct Connection {
        SOCKET socket;
        // When it came; once answering, when the client last took a byte.
        DWORD since;
        size_t received;
        bool answering;
        HANDLE file;  // the rest of the answer, INVALID_HANDLE_VALUE for none
        BYTE* out;    // what was read to go next: the head, then the file's pieces
        size_t outLength;
        size_t outSent;
        char line[kMaxRequestLine];
    };

    void OnListenEvent(int event);
    void OnConnectionEvent(SOCKET s, int event);
    void OnTimer();
    void Accept();
    bool AcceptOne();
    void Read(int index);
    void Answer(int index, bool complete);
    // Sends what the client takes, up to a bound; finishes the connection
    // once all is out or the client has gone.
    void Transfer(int index);
    bool Refill(Connection* connection);
    void Finish(int index);
    void Expire();
    void StopTimerWhenIdle();
    int Find(SOCKET s) const;

    SNetwork m_network;
    SPath m_root;
    _SWnd m_window;
    SOCKET m_listener = 0;
    int m_port = 0;
    SArray<Connection*> m_connections;
};
