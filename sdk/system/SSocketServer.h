// The SDK's event-driven server of the framed protocol: listens on a port,
// admits clients through the handshake (one state per connection, driven by
// read notices, so a silent client holds up nobody), numbers each admitted
// connection with a 64-bit identifier and exchanges named messages with them.
#pragma once

#include "SSocketClient.h"

class SSocketServer {
public:
    class _SWnd : public SWnd {
    public:
        explicit _SWnd(SSocketServer* server) : m_server(server) {}
        LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

    private:
        SSocketServer* m_server;
    };

    SSocketServer();
    // Closes without OnClose: the derived owner is gone by then.
    virtual ~SSocketServer();

    virtual void OnClose() {}
    // 0 admits; another value refuses with that code (sent as 1..255).
    virtual int OnBeginConnectClient(uint64_t id, const char* address, uint32_t version) { return 0; }
    virtual void OnEndConnectClient(uint64_t id, const char* address, uint32_t version) {}
    virtual void OnDisconnectClient(uint64_t id) {}
    virtual void OnReceiveData(uint64_t id, const char* name, const BYTE* data, size_t length) {}
    virtual void OnReceiveMessage(uint64_t id, const char* name, const char* text) {}

    // Port 0 binds a free port; GetPort then answers it.
    bool Listen(int port);
    void Close();
    bool IsListening() const { return m_listener != 0; }
    int GetPort() const { return m_port; }
    int GetClientCount() const;
    uint64_t GetClientID(int index) const;
    SString GetClientIP(uint64_t id) const;
    bool DisconnectClient(uint64_t id);
    // A frame that went out in part closes its connection (with
    // OnDisconnectClient): its stream has lost its framing.
    bool SendMessage(uint64_t id, const char* name, const void* data, int64_t length);
    void SendMessageToAll(const char* name, const void* data, int64_t length);
    bool SendText(uint64_t id, const char* text, DWORD timeoutMs);

private:
    struct Connection {
        SOCKET socket;
        SString address;
        uint64_t id;
        BYTE* frame;
        size_t position;
        DWORD progress;  // when a byte of the unfinished frame last came
        DWORD stepped;   // when a read was last tried
        bool closing;    // its close notice has come
    };
    // A connection between the greeting and the end of its hello.
    struct Pending {
        SOCKET socket;
        BYTE hello[10];
        size_t received;
        DWORD since;
    };

    void OnListenEvent(int event);
    void OnConnectionEvent(SOCKET s, int event);
    void Accept();
    bool AcceptOne();
    void ReadHello(int index);
    void Admit(SOCKET s, const BYTE* hello);
    void OnTimer();
    void ExpirePending();
    void ExpireFrames();
    void ClosePending(int index);
    int FindConnection(uint64_t id) const;
    int FindSocket(SOCKET s) const;
    int FindPending(SOCKET s) const;
    // One read of at most 64 KB and the events of the frames it completes;
    // the connection goes when its peer has gone.
    void Serve(uint64_t id);
    void Consume(uint64_t id, const BYTE* bytes, size_t count);
    void PollConnections();
    // Removes the connection; fires OnDisconnectClient when told to.
    void Remove(int index, bool notify);
    void CloseAll();

    SNetwork m_network;
    _SWnd m_window;
    SOCKET m_listener = 0;
    int m_port = 0;
    uint64_t m_nextId = 1;
    SArray<Connection*> m_connections;
    SArray<Pending> m_pending;
    SArray<BYTE> m_key;  // nothing fills it: every connection uses the empty key
};
