// The SDK's event-driven client of the framed protocol: connects to one
// server through the handshake, then either gets named messages as events
// (message mode) or polls for the texts the server sends as DataFrames
// (text mode). Socket notices arrive on a hidden message-only window of the
// creating thread.
#pragma once

#include "SocketFrames.h"

#include "SArray.h"
#include "SNetwork.h"
#include "SString.h"
#include "SWnd.h"

// The packed client version a.b.c.d -> a << 24 | b << 16 | c << 8 | d (each
// part modulo 256); anything but four dot-separated numbers gives 1.0.0.0.
uint32_t PackClientVersion(const char* text);
SString UnpackClientVersion(uint32_t version);
// The key check sent in the hello: the CRC-32 of the key's bytes.
uint32_t ConnectionKeyCheck(const SArray<BYTE>& key);
// Sends a NamedMessageFrame whose data is scrambled with the key; sent tells
// a frame that went out in part.
bool SendKeyedMessage(SOCKET s, const char* name, const void* data, int64_t length,
                      const SArray<BYTE>& key, size_t* sent);
// Hands a complete received frame to text or data, its data unscrambled;
// false for a frame that does not parse (it is dropped).
struct SReceivedMessage {
    const char* name;
    const BYTE* data;
    size_t size;
    bool isText;
};
bool OpenKeyedMessage(BYTE* frame, size_t length, const SArray<BYTE>& key, SReceivedMessage* out);

class SSocketClient {
public:
    class _SWnd : public SWnd {
    public:
        explicit _SWnd(SSocketClient* client) : m_client(client) {}
        LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

    private:
        SSocketClient* m_client;
    };

    SSocketClient();
    // Closes without OnDisconnect: a derived owner is gone by then, so it
    // disconnects itself first when it wants the event.
    virtual ~SSocketClient();

    virtual void OnDisconnect() {}
    virtual void OnReceiveData(const char* name, const BYTE* data, size_t length) {}
    virtual void OnReceiveMessage(const char* name, const char* text) {}

    // 0 connected, -1 failed, or the server owner's refusal code (1..255).
    int Connect(const char* address, int port, bool messageMode, uint32_t version);
    void Disconnect();
    bool IsConnected() const { return m_socket != 0; }
    int GetPort() const { return m_port; }
    const SString& GetAddress() const { return m_address; }
    bool IsMessageMode() const { return m_messageMode; }
    // length < 0: data is a NUL-terminated text. A frame that went out in
    // part disconnects (the stream has lost its framing).
    bool SendMessage(const char* name, const void* data, int64_t length);
    SString ReceiveText(DWORD timeoutMs);

private:
    void OnSocketEvent(SOCKET s, int event);
    void ReceiveFrames();
    bool PeerHasClosed() const;
    void CloseSocket();

    SNetwork m_network;
    _SWnd m_window;
    SString m_address;
    SOCKET m_socket = 0;
    int m_port = 0;
    bool m_messageMode = false;
    BYTE* m_frame = nullptr;
    size_t m_framePosition = 0;
    SArray<BYTE> m_key;  // nothing fills it: every connection uses the empty key
};
