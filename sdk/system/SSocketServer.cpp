// Winsock must come before windows.h.
#include <winsock2.h>

#include "SSocketServer.h"

#include <cstdlib>
#include <cstring>

#include "SdkMessages.h"

namespace {

const DWORD kHandshakeMs = 5000;
// A frame begun and left without a byte for this long holds its block and
// its connection for nothing.
const DWORD kFrameStallMs = 10000;
// The one timer of a listening server: expiry, and the accept retry.
const UINT_PTR kHandshakeTimer = 1;
const UINT kHandshakeTimerMs = 250;
// The work one notice or tick may do before the loop gets back to the
// other clients.
const int kAcceptsPerEvent = 64;
const size_t kReadPerEvent = 64 * 1024;

uint32_t ReadU32(const BYTE* at)
{
    return (uint32_t)at[0] | ((uint32_t)at[1] << 8) | ((uint32_t)at[2] << 16) | ((uint32_t)at[3] << 24);
}

void ShutAndClose(SOCKET s, HWND window)
{
    WSAAsyncSelect(s, window, 0, 0);
    shutdown(s, SD_BOTH);
    closesocket(s);
}

BYTE RefusalByte(int code)
{
    return code >= 1 && code <= 255 ? (BYTE)code : 255;
}

}  // namespace

SSocketServer::SSocketServer() : m_window(this)
{
    m_window.SetOwner(this);
    m_window.CreateMessageWindow();
}

SSocketServer::~SSocketServer()
{
    CloseAll();
    m_window.Destroy();
}

bool SSocketServer::Listen(int port)
{
    if (m_listener)
        return false;
    m_port = 0;
    m_nextId = 1;
    int bound = 0;
    m_listener = OpenListener(port, m_window.GetHandle(), SWM_SOCKET_LISTEN, &bound);
    if (!m_listener)
        return false;
    m_port = bound;
    // Started once: a timer set again per connection would restart its
    // period, and arrivals closer than that would keep expiry from ever
    // running.
    m_window.SetTimer(kHandshakeTimerMs, kHandshakeTimer);
    return true;
}

void SSocketServer::CloseAll()
{
    HWND window = m_window.GetHandle();
    while (m_pending.GetCount() > 0)
        ClosePending(m_pending.GetCount() - 1);
    while (m_connections.GetCount() > 0)
        Remove(m_connections.GetCount() - 1, false);
    bool wasListening = m_listener != 0;
    if (m_listener)
        ShutAndClose(m_listener, window);
    m_listener = 0;
    m_port = 0;
    m_nextId = 1;
    if (wasListening)
        m_window.KillTimer(kHandshakeTimer);
}

void SSocketServer::Close()
{
    bool wasListening = m_listener != 0;
    CloseAll();
    if (wasListening)
        OnClose();
}

int SSocketServer::GetClientCount() const
{
    return m_listener ? m_connections.GetCount() : 0;
}

uint64_t SSocketServer::GetClientID(int index) const
{
    if (!m_listener || index < 0 || index >= m_connections.GetCount())
        return 0;
    return m_connections.Get(index)->id;
}

SString SSocketServer::GetClientIP(uint64_t id) const
{
    int index = FindConnection(id);
    if (index < 0)
        return SString();
    return GetPeerAddress(m_connections.Get(index)->socket);
}

bool SSocketServer::DisconnectClient(uint64_t id)
{
    int index = m_listener ? FindConnection(id) : -1;
    if (index < 0)
        return false;
    Remove(index, false);
    return true;
}

bool SSocketServer::SendMessage(uint64_t id, const char* name, const void* data, int64_t length)
{
    int index = m_listener ? FindConnection(id) : -1;
    if (index < 0)
        return false;
    size_t sent = 0;
    if (SendKeyedMessage(m_connections.Get(index)->socket, name, data, length, m_key, &sent))
        return true;
    if (sent > 0)
        Remove(FindConnection(id), true);
    return false;
}

void SSocketServer::SendMessageToAll(const char* name, const void* data, int64_t length)
{
    // A failed send may remove its connection (and its owner may do more in
    // the event): walk a copy of the identifiers.
    SArray<uint64_t> ids;
    for (int i = 0; i < m_connections.GetCount(); i++)
        ids.Add(m_connections.Get(i)->id);
    for (int i = 0; i < ids.GetCount(); i++)
        SendMessage(ids.Get(i), name, data, length);
}

bool SSocketServer::SendText(uint64_t id, const char* text, DWORD timeoutMs)
{
    int index = m_listener ? FindConnection(id) : -1;
    if (index < 0)
        return false;
    if (!text)
        text = "";
    size_t size = strlen(text) + 1;
    if (size > kFrameMaxLength)
        size = kFrameMaxLength;
    BYTE* payload = static_cast<BYTE*>(malloc(size));
    if (!payload)
        abort();
    memcpy(payload, text, size);
    EncryptBytes(payload, size, m_key.GetBuffer(), (size_t)m_key.GetCount());
    size_t sent = 0;
    bool whole = SendDataFrame(size, m_connections.Get(index)->socket, payload, timeoutMs, &sent);
    free(payload);
    if (!whole && sent > 0)
        Remove(FindConnection(id), true);
    return whole;
}

int SSocketServer::FindConnection(uint64_t id) const
{
    for (int i = 0; i < m_connections.GetCount(); i++)
        if (m_connections.Get(i)->id == id)
            return i;
    return -1;
}

int SSocketServer::FindSocket(SOCKET s) const
{
    for (int i = 0; i < m_connections.GetCount(); i++)
        if (m_connections.Get(i)->socket == s)
            return i;
    return -1;
}

int SSocketServer::FindPending(SOCKET s) const
{
    for (int i = 0; i < m_pending.GetCount(); i++)
        if (m_pending.Get(i).socket == s)
            return i;
    return -1;
}

void SSocketServer::Remove(int index, bool notify)
{
    Connection* connection = m_connections.Get(index);
    m_connections.Remove(index);
    ShutAndClose(connection->socket, m_window.GetHandle());
    uint64_t id = connection->id;
    FreeFrame(&connection->frame);
    delete connection;
    if (notify)
        OnDisconnectClient(id);
}

void SSocketServer::ClosePending(int index)
{
    SOCKET s = m_pending.Get(index).socket;
    m_pending.Remove(index);
    ShutAndClose(s, m_window.GetHandle());
}

void SSocketServer::Accept()
{
    // One notice may stand for several waiting connections: take them all
    // (the listening socket does not block). A connection reset before it
    // was taken fails alone; the ones behind it still wait.
    for (int i = 0; i < kAcceptsPerEvent && m_listener; i++)
        if (!AcceptOne())
            return;
}

bool SSocketServer::AcceptOne()
{
    SOCKET s = accept(m_listener, nullptr, nullptr);
    if (s == INVALID_SOCKET)
        return WSAGetLastError() != WSAEWOULDBLOCK;
    // The accepted socket inherits the listener's notices: replace them.
    BYTE greeting = 0;
    if (WSAAsyncSelect(s, m_window.GetHandle(), SWM_SOCKET_CONNECTION, FD_READ | FD_CLOSE) != 0 ||
        SendAll(&greeting, 1, s) != 1) {
        ShutAndClose(s, m_window.GetHandle());
        return true;
    }
    Pending pending;
    memset(&pending, 0, sizeof pending);
    pending.socket = s;
    pending.since = GetTickCount();
    m_pending.Add(pending);
    return true;
}

void SSocketServer::ReadHello(int index)
{
    Pending& pending = m_pending.Get(index);
    int n = recv(pending.socket, reinterpret_cast<char*>(pending.hello + pending.received),
                 (int)(sizeof pending.hello - pending.received), 0);
    if (n == 0 || (n < 0 && WSAGetLastError() != WSAEWOULDBLOCK)) {
        ClosePending(index);
        return;
    }
    if (n < 0)
        return;
    pending.received += (size_t)n;
    if (pending.received < sizeof pending.hello)
        return;
    SOCKET s = pending.socket;
    BYTE hello[10];
    memcpy(hello, pending.hello, sizeof hello);
    m_pending.Remove(index);
    Admit(s, hello);
}

void SSocketServer::Admit(SOCKET s, const BYTE* hello)
{
    HWND window = m_window.GetHandle();
    if (hello[0] != 1 || ReadU32(hello + 6) != ConnectionKeyCheck(m_key)) {
        BYTE answer[2] = {(BYTE)(hello[0] != 1 ? 1 : 2), 0};
        SendAll(answer, sizeof answer, s);
        ShutAndClose(s, window);
        return;
    }
    uint32_t version = ReadU32(hello + 2);
    uint64_t id = m_nextId++;
    SString address = GetPeerAddress(s);
    int code = OnBeginConnectClient(id, address.GetBuffer(), version);
    if (code != 0 || !m_listener) {
        BYTE answer[2] = {0, RefusalByte(code)};
        SendAll(answer, sizeof answer, s);
        ShutAndClose(s, window);
        return;
    }
    BYTE answer[2] = {0, 0};
    if (SendAll(answer, sizeof answer, s) != sizeof answer) {
        ShutAndClose(s, window);
        return;
    }
    Connection* connection = new Connection{s, address, id, nullptr, 0, GetTickCount(), GetTickCount(), false};
    m_connections.Add(connection);
    OnEndConnectClient(id, address.GetBuffer(), version);
    // Frames that came right behind the hello raised no notice of their own.
    Serve(id);
}

void SSocketServer::OnTimer()
{
    // Some platforms lose the accept notice of a connection that came
    // beside others closed at once; a listener must not wait for it.
    if (m_listener)
        Accept();
    ExpirePending();
    ExpireFrames();
    PollConnections();
}

void SSocketServer::ExpirePending()
{
    for (int i = m_pending.GetCount() - 1; i >= 0; i--)
        if (GetTickCount() - m_pending.Get(i).since >= kHandshakeMs)
            ClosePending(i);
}

void SSocketServer::ExpireFrames()
{
    for (int i = m_connections.GetCount() - 1; i >= 0; i--) {
        if (i >= m_connections.GetCount())
            continue;  // the owner's event removed more than one
        Connection* connection = m_connections.Get(i);
        if (connection->frame && GetTickCount() - connection->progress >= kFrameStallMs)
            Remove(i, true);
    }
}

void SSocketServer::PollConnections()
{
    // A connection whose bytes wait with no read for a whole tick has lost
    // its read notice, and one whose close notice came while bytes waited
    // has no notice left to come; one served by its notices is left to them
    // (a read here would start a second chain of notices beside theirs).
    SArray<uint64_t> ids;
    for (int i = 0; i < m_connections.GetCount(); i++) {
        Connection* connection = m_connections.Get(i);
        if (GetTickCount() - connection->stepped < kHandshakeTimerMs)
            continue;
        u_long available = 0;
        if (connection->closing ||
            (ioctlsocket(connection->socket, FIONREAD, &available) == 0 && available > 0))
            ids.Add(connection->id);
    }
    for (int i = 0; i < ids.GetCount(); i++)
        Serve(ids.Get(i));
}

void SSocketServer::Serve(uint64_t id)
{
    int index = FindConnection(id);
    if (index < 0)
        return;
    Connection* connection = m_connections.Get(index);
    connection->stepped = GetTickCount();
    // One read per notice: each read re-enables the notice, and Winsock
    // posts the next one while bytes wait, behind the other clients'. More
    // reads here would each post one more.
    BYTE* bytes = static_cast<BYTE*>(malloc(kReadPerEvent));
    if (!bytes)
        abort();
    int n = recv(connection->socket, reinterpret_cast<char*>(bytes), (int)kReadPerEvent, 0);
    if (n < 0 && WSAGetLastError() == WSAEWOULDBLOCK) {
        // Nothing waits: a close notice, if any, was for an earlier
        // connection of the same handle.
        connection->closing = false;
    } else if (n <= 0) {
        Remove(index, true);  // the peer has gone, all its bytes read
    } else {
        Consume(id, bytes, (size_t)n);
    }
    free(bytes);
}

void SSocketServer::Consume(uint64_t id, const BYTE* bytes, size_t count)
{
    size_t done = 0;
    while (done < count) {
        // The owner's event may have removed the connection.
        int index = FindConnection(id);
        if (index < 0)
            return;
        Connection* connection = m_connections.Get(index);
        size_t used = 0;
        int step = GatherMessageFrame(&connection->frame, &connection->position, bytes + done, count - done, &used);
        done += used;
        connection->progress = GetTickCount();
        if (step == FRAME_ERROR) {
            // A stream that lost its framing cannot be read on.
            Remove(index, true);
            return;
        }
        if (step == FRAME_INCOMPLETE)
            return;
        BYTE* frame = connection->frame;
        size_t length = connection->position;
        connection->frame = nullptr;
        connection->position = 0;
        SReceivedMessage message;
        if (OpenKeyedMessage(frame, length, m_key, &message)) {
            if (message.isText)
                OnReceiveMessage(id, message.name, reinterpret_cast<const char*>(message.data));
            else
                OnReceiveData(id, message.name, message.data, message.size);
        }
        free(frame);
    }
}

void SSocketServer::OnListenEvent(int event)
{
    if (!m_listener)
        return;
    if (event == FD_ACCEPT)
        Accept();
    else if (event == FD_CLOSE)
        Close();
}

void SSocketServer::OnConnectionEvent(SOCKET s, int event)
{
    int pending = FindPending(s);
    if (pending >= 0) {
        if (event == FD_READ)
            ReadHello(pending);
        else if (event == FD_CLOSE && SocketPeerClosed(s))
            ClosePending(pending);
        return;
    }
    int index = FindSocket(s);
    if (index < 0)
        return;
    Connection* connection = m_connections.Get(index);
    if (event == FD_CLOSE)
        connection->closing = true;
    Serve(connection->id);
}

LRESULT SSocketServer::_SWnd::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case SWM_SOCKET_LISTEN:
        if ((SOCKET)wParam == m_server->m_listener)
            m_server->OnListenEvent(WSAGETSELECTEVENT(lParam));
        return 0;
    case SWM_SOCKET_CONNECTION:
        m_server->OnConnectionEvent((SOCKET)wParam, WSAGETSELECTEVENT(lParam));
        return 0;
    case WM_TIMER:
        if (wParam == kHandshakeTimer) {
            m_server->OnTimer();
            return 0;
        }
        break;
    default:
        break;
    }
    return SWnd::OnMessage(msg, wParam, lParam);
}
