// The script classes "SocketClient" and "SocketServer": two programs talking
// over TCP with the framed protocol, their events fired from the creating
// thread's message loop.
#pragma once

#include "PValueClass.h"
#include "SSocketServer.h"

class PObjSocketClient : public PValueClass<PObjSocketClient> {
public:
    enum { ON_DISCONNECT = 6, ON_RECEIVE_MESSAGE = 7 };

    class _PSocketClient : public SSocketClient {
    public:
        explicit _PSocketClient(PObjSocketClient* owner) : m_owner(owner) {}
        void OnDisconnect() override;
        void OnReceiveMessage(const char* name, const char* text) override;

    private:
        PObjSocketClient* m_owner;
    };

    explicit PObjSocketClient(PObjectDefinition* definition) : PValueClass(definition), m_client(this) {}

    _PSocketClient& Client() { return m_client; }
    // Disconnects while the object is alive, so OnDisconnect can run.
    bool Release() override;

private:
    _PSocketClient m_client;
};

class PObjSocketServer : public PValueClass<PObjSocketServer> {
public:
    enum {
        ON_BEGIN_CONNECT_CLIENT = 10, ON_CLOSE = 11, ON_DISCONNECT_CLIENT = 12,
        ON_END_CONNECT_CLIENT = 13, ON_RECEIVE_MESSAGE = 14
    };

    class _PSocketServer : public SSocketServer {
    public:
        explicit _PSocketServer(PObjSocketServer* owner) : m_owner(owner) {}
        void OnClose() override;
        int OnBeginConnectClient(uint64_t id, const char* address, uint32_t version) override;
        void OnEndConnectClient(uint64_t id, const char* address, uint32_t version) override;
        void OnDisconnectClient(uint64_t id) override;
        void OnReceiveMessage(uint64_t id, const char* name, const char* text) override;

    private:
        PObjSocketServer* m_owner;
    };

    explicit PObjSocketServer(PObjectDefinition* definition) : PValueClass(definition), m_server(this) {}

    _PSocketServer& Server() { return m_server; }
    // Closes while the object is alive, so OnClose can run.
    bool Release() override;

private:
    _PSocketServer m_server;
};

template <>
const PValueClass<PObjSocketClient>::Table PValueClass<PObjSocketClient>::kTable;
template <>
const PValueClass<PObjSocketServer>::Table PValueClass<PObjSocketServer>::kTable;
