// Winsock must come before windows.h.
#include <winsock2.h>

#include "SSocketClient.h"

#include <cstdlib>
#include <cstring>

#include "SCrc32.h"
#include "SdkMessages.h"

namespace {

const DWORD kHandshakeMs = 5000;

// Least significant byte first whatever the host's order: 0x01020304 goes out as 04 03 02 01,
// which the server's ReadU32 puts together again.
void WriteU32(BYTE* at, uint32_t value)
{
    for (int i = 0; i < 4; i++)
        at[i] = (BYTE)(value >> (8 * i));
}

bool ParseVersionPart(const char* from, const char* to, uint32_t* value)
{
    // Nine digits at most keep the sum below within 32 bits (999999999 fits); an empty part, as in
    // "1..2.3", is refused too.
    if (from == to || to - from > 9)
        return false;
    uint32_t number = 0;
    for (const char* at = from; at < to; at++) {
        if (*at < '0' || *at > '9')
            return false;
        number = number * 10 + (uint32_t)(*at - '0');
    }
    *value = number % 256;
    return true;
}

}  // namespace

uint32_t PackClientVersion(const char* text)
{
    const uint32_t fallback = 0x01000000;
    if (!text)
        return fallback;
    uint32_t packed = 0;
    const char* from = text;
    for (int part = 0; part < 4; part++) {
        const char* to = strchr(from, '.');
        if (part == 3) {
            if (to)
                return fallback;
            to = from + strlen(from);
        } else if (!to) {
            return fallback;
        }
        uint32_t value = 0;
        if (!ParseVersionPart(from, to, &value))
            return fallback;
        packed = (packed << 8) | value;
        from = to + 1;
    }
    return packed;
}

SString UnpackClientVersion(uint32_t version)
{
    SString text;
    text.Format("%u.%u.%u.%u", version >> 24, (version >> 16) & 255, (version >> 8) & 255, version & 255);
    return text;
}

uint32_t ConnectionKeyCheck(const SArray<BYTE>& key)
{
    SCrc32 crc;
    if (key.GetCount() > 0)
        crc.Update(key.GetBuffer(), (size_t)key.GetCount());
    return crc.GetValue();
}

bool SendKeyedMessage(SOCKET s, const char* name, const void* data, int64_t length,
                      const SArray<BYTE>& key, size_t* sent)
{
    *sent = 0;
    bool isText = length < 0;
    if (isText && !data)
        data = "";
    // The final NUL counts as data: it is scrambled and sent with the text, and OpenKeyedMessage
    // checks for it on arrival. A null text thus goes out as one byte.
    size_t size = isText ? strlen(static_cast<const char*>(data)) + 1 : (size_t)length;
    if (!isText && (uint64_t)length > kFrameMaxLength)
        return false;
    size_t frameLength = 0;
    BYTE* frame = BuildMessageFrame(name, data, size, isText, &frameLength);
    if (!frame)
        return false;
    // Only the data is scrambled, in the frame's copy: the caller's buffer
    // stays as it was.
    EncryptBytes(frame + frameLength - size, size, key.GetBuffer(), (size_t)key.GetCount());
    *sent = SendAll(frame, frameLength, s);
    free(frame);
    // With false, a sent of 0 means the stream is untouched, while anything above it means the
    // peer now holds a broken frame.
    return *sent == frameLength;
}

// Unscrambles in place, so a frame may be opened only once. The name and data in out point into
// the frame and last only as long as it does.
bool OpenKeyedMessage(BYTE* frame, size_t length, const SArray<BYTE>& key, SReceivedMessage* out)
{
    size_t nameSize = 0;
    if (!ParseMessageFrame(length, frame, &out->name, &nameSize, &out->data, &out->size, &out->isText))
        return false;
    DecryptBytes(const_cast<BYTE*>(out->data), out->size, key.GetBuffer(), (size_t)key.GetCount());
    // Unscrambling may have changed the text's final NUL.
    return !out->isText || out->data[out->size - 1] == 0;
}

SSocketClient::SSocketClient() : m_window(this)
{
    m_window.SetOwner(this);
    m_window.CreateMessageWindow();
}

SSocketClient::~SSocketClient()
{
    // The window goes last, because CloseSocket still needs its handle to cancel the notices.
    CloseSocket();
    m_window.Destroy();
}

void SSocketClient::CloseSocket()
{
    if (m_socket) {
        WSAAsyncSelect(m_socket, m_window.GetHandle(), 0, 0);
        closesocket(m_socket);
    }
    m_socket = 0;
    // Part of a frame from this connection must not become the start of the next connection's
    // first frame.
    FreeFrame(&m_frame);
    m_framePosition = 0;
}

// Blocks the calling thread through the whole handshake: the server sends one greeting byte, the
// client its ten-byte hello, the server a two-byte answer. Members change only on success, so a
// failed attempt leaves the client unconnected.
int SSocketClient::Connect(const char* address, int port, bool messageMode, uint32_t version)
{
    if (m_socket)
        return -1;
    uint32_t keyCheck = ConnectionKeyCheck(m_key);
    if (!address || !*address || port < 0 || port > 65535)
        return -1;
    SString ip = SNetwork::GetHostIP(address);
    if (ip.IsEmpty())
        return -1;
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (s == INVALID_SOCKET)
        return -1;
    sockaddr_in to;
    memset(&to, 0, sizeof to);
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = inet_addr(ip.GetBuffer());
    to.sin_port = htons((u_short)port);
    BYTE greeting = 0;
    // Byte 0 must be 1 or the server refuses; the version fills bytes 2 to 5 and the key check
    // bytes 6 to 9.
    BYTE hello[10] = {1, 0};
    WriteU32(hello + 2, version);
    WriteU32(hello + 6, keyCheck);
    BYTE answer[2] = {0, 0};
    // The && chain keeps the steps in order and stops at the first failure. A nonzero answer[0] is
    // a refusal by the protocol and ends as -1; answer[1] carries the server owner's own code,
    // which is returned as it is.
    bool ok = connect(s, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0 &&
              ReceiveAll(&greeting, 1, s, kHandshakeMs) == 1 && SendAll(hello, sizeof hello, s) == sizeof hello &&
              ReceiveAll(answer, 2, s, kHandshakeMs) == 2 && answer[0] == 0;
    if (!ok || answer[1] != 0) {
        closesocket(s);
        return ok ? answer[1] : -1;
    }
    long events = FD_CLOSE | (messageMode ? FD_READ : 0);
    // WSAAsyncSelect makes the socket non-blocking, so it has to wait until the handshake is over.
    // Text mode asks for no FD_READ because ReceiveText does the reading there.
    if (WSAAsyncSelect(s, m_window.GetHandle(), SWM_SOCKET_CONNECTION, events) != 0) {
        closesocket(s);
        return -1;
    }
    m_socket = s;
    m_address = address;
    m_port = port;
    m_messageMode = messageMode;
    return 0;
}

void SSocketClient::Disconnect()
{
    bool wasConnected = m_socket != 0;
    CloseSocket();
    // The event comes after the close, so IsConnected is already false in the handler, while
    // address and port can still be read.
    if (wasConnected)
        OnDisconnect();
    m_address = "";
    m_port = 0;
}

bool SSocketClient::SendMessage(const char* name, const void* data, int64_t length)
{
    if (!m_socket)
        return false;
    size_t sent = 0;
    if (SendKeyedMessage(m_socket, name, data, length, m_key, &sent))
        return true;
    if (sent > 0)
        Disconnect();
    return false;
}

SString SSocketClient::ReceiveText(DWORD timeoutMs)
{
    if (!m_socket || m_messageMode)
        return SString();
    BYTE* payload = nullptr;
    int size = ReceiveDataFrame(m_socket, &payload, timeoutMs);
    // Any result of 0 or less ends the connection and fires OnDisconnect. Past this point size is
    // at least 1, which the size - 1 below relies on.
    if (size <= 0) {
        Disconnect();
        return SString();
    }
    DecryptBytes(payload, (size_t)size, m_key.GetBuffer(), (size_t)m_key.GetCount());
    SString text;
    // The last byte is never taken as text: a payload of 5 bytes gives at most 4 characters, fewer
    // if a NUL comes earlier.
    text.Set(reinterpret_cast<const char*>(payload), (int)strnlen(reinterpret_cast<const char*>(payload), (size_t)size - 1));
    free(payload);
    return text;
}

void SSocketClient::ReceiveFrames()
{
    // Checks the socket again on every round, since an event handler may have disconnected. An
    // incomplete frame stays in m_frame and m_framePosition until the next notice.
    while (m_socket) {
        int step = ReceiveMessageFrame(&m_frame, &m_framePosition, m_socket);
        if (step == FRAME_NOTHING || step == FRAME_INCOMPLETE)
            return;
        if (step == FRAME_ERROR) {
            Disconnect();
            return;
        }
        // The owner may disconnect (and so free the buffer) inside the event.
        BYTE* frame = m_frame;
        size_t length = m_framePosition;
        m_frame = nullptr;
        m_framePosition = 0;
        SReceivedMessage message;
        // A frame that does not open is dropped without disconnecting: its end was found, so the
        // next frame can still be read.
        if (OpenKeyedMessage(frame, length, m_key, &message)) {
            if (message.isText)
                OnReceiveMessage(message.name, reinterpret_cast<const char*>(message.data));
            else
                OnReceiveData(message.name, message.data, message.size);
        }
        // Handlers that want to keep the name or data must copy them before they return.
        free(frame);
    }
}

void SSocketClient::OnSocketEvent(SOCKET s, int event)
{
    // Notices already queued when a socket was closed still arrive; they are recognised by their
    // handle and ignored.
    if (s != m_socket || !m_socket)
        return;
    if (event == FD_READ) {
        if (m_messageMode)
            ReceiveFrames();
        return;
    }
    if (event != FD_CLOSE)
        return;
    // Frames that came before the close are delivered first. That may already disconnect, hence
    // the new check of m_socket below.
    if (m_messageMode)
        ReceiveFrames();
    if (m_socket && SocketPeerClosed(m_socket))
        Disconnect();
}

LRESULT SSocketClient::_SWnd::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == SWM_SOCKET_CONNECTION) {
        m_client->OnSocketEvent((SOCKET)wParam, WSAGETSELECTEVENT(lParam));
        return 0;
    }
    return SWnd::OnMessage(msg, wParam, lParam);
}
