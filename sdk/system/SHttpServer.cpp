// Winsock must come before windows.h.
#include <winsock2.h>

#include "SHttpServer.h"

#include <cstdlib>
#include <cstring>

#include "SdkMessages.h"

namespace {

const DWORD kRequestMs = 5000;
const UINT_PTR kRequestTimer = 1;
const UINT kRequestTimerMs = 250;
const size_t kChunk = 1024 * 1024;
const char kServerError[] = "HTTP/1.0 500 Server Error";

const char* const kDevices[] = {"CON", "NUL", "AUX", "PRN", "CONIN$", "CONOUT$", "CLOCK$"};

void ShutAndClose(SOCKET s, HWND window)
{
    WSAAsyncSelect(s, window, 0, 0);
    shutdown(s, SD_BOTH);
    closesocket(s);
}

// Reads what the client sent beyond its request line, so that closing the
// socket ends the connection in order instead of resetting it.
void DrainInput(SOCKET s)
{
    char discard[4096];
    u_long available = 0;
    while (ioctlsocket(s, FIONREAD, &available) == 0 && available > 0)
        if (recv(s, discard, sizeof discard, 0) <= 0)
            return;
}

// A name Windows opens as a device whatever its extension or folder.
bool IsDeviceName(const char* segment, size_t length)
{
    size_t base = 0;
    while (base < length && segment[base] != '.')
        base++;
    for (const char* device : kDevices)
        if (strlen(device) == base && _strnicmp(segment, device, base) == 0)
            return true;
    if (base == 4 && (_strnicmp(segment, "COM", 3) == 0 || _strnicmp(segment, "LPT", 3) == 0))
        return segment[3] >= '0' && segment[3] <= '9';
    return false;
}

bool IsRefusedSegment(const char* segment, size_t length)
{
    if (IsDeviceName(segment, length))
        return true;
    // Windows drops trailing dots and blanks when it opens a name, so "..."
    // or ".. " would climb like "..".
    char last = segment[length - 1];
    bool dots = length <= 2 && strspn(segment, ".") >= length;
    return !dots && (last == '.' || last == ' ');
}

SString ContentHeaders(const SString& extension)
{
    if (extension == "htm")
        return "Content-Type: text/html\r\n";
    if (extension == "css" || extension == "txt")
        return "Content-Type: text/plain\r\n";
    return "Content-Type: application/octet-stream\r\nContent-Transfer-Encoding: 8bit\r\n";
}

// The parts of a request line split at every blank (two blanks in a row
// make an empty part).
int SplitLine(const char* line, SString parts[3])
{
    int count = 0;
    const char* from = line;
    for (;;) {
        const char* blank = strchr(from, ' ');
        size_t length = blank ? (size_t)(blank - from) : strlen(from);
        if (count < 3)
            parts[count].Set(from, (int)length);
        count++;
        if (!blank)
            return count;
        from = blank + 1;
    }
}

}  // namespace

SHttpServer::SHttpServer() : m_window(this)
{
    m_window.SetOwner(this);
    m_window.CreateMessageWindow();
}

SHttpServer::~SHttpServer()
{
    Close();
    while (m_connections.GetCount() > 0)
        Finish(m_connections.GetCount() - 1);
    m_window.Destroy();
}

bool SHttpServer::Listen(int port)
{
    Close();
    m_port = port;
    int bound = 0;
    m_listener = OpenListener(port, m_window.GetHandle(), SWM_SOCKET_LISTEN, &bound);
    if (!m_listener)
        return false;
    m_port = bound;
    return true;
}

bool SHttpServer::Close()
{
    if (m_listener)
        ShutAndClose(m_listener, m_window.GetHandle());
    m_listener = 0;
    m_port = 0;
    return true;
}

void SHttpServer::SetRoot(const char* folder)
{
    m_root.SetAsFolder(folder ? folder : "");
}

SString SHttpServer::GetRoot() const
{
    return m_root.Get();
}

bool SHttpServer::ResolveTarget(const char* root, const char* target, SString* path)
{
    size_t rootLength = strlen(root);
    if (rootLength == 0 || root[rootLength - 1] != '\\')
        return false;
    for (const char* at = target; *at; at++)
        if ((unsigned char)*at < 32 || *at == ':' || *at == 127)
            return false;
    // Segments of the target as a stack: ".." may only climb back what the
    // target itself went down, so the path stays under the root.
    SString joined;
    SArray<int> marks;
    const char* from = target;
    while (*from) {
        size_t length = strcspn(from, "/\\");
        if (length > 0) {
            if (IsRefusedSegment(from, length))
                return false;
            if (length == 2 && from[0] == '.' && from[1] == '.') {
                if (marks.GetCount() == 0)
                    return false;
                joined = joined.Left(marks.GetLast());
                marks.Remove(marks.GetCount() - 1);
            } else if (!(length == 1 && from[0] == '.')) {
                marks.Add(joined.GetLength());
                if (!joined.IsEmpty())
                    joined += "\\";
                SString segment;
                segment.Set(from, (int)length);
                joined += segment;
            }
        }
        from += length;
        if (*from)
            from++;
    }
    if (joined.IsEmpty())
        return false;
    *path = SString(root) + joined;
    return true;
}

HANDLE SHttpServer::BuildAnswer(const char* line, SString* head)
{
    *head = "";
    SString rootText = m_root.Get();
    if (!m_root.IsValid() || !m_root.IsLocalOrNetwork() || rootText.IsEmpty())
        return INVALID_HANDLE_VALUE;
    SString answer;
    if (!OnRequest(line, answer)) {
        *head = answer.IsEmpty() ? SString(kServerError) : answer;
        return INVALID_HANDLE_VALUE;
    }
    SString parts[3];
    if (SplitLine(line, parts) != 3 || parts[0] != "GET") {
        *head = kServerError;
        return INVALID_HANDLE_VALUE;
    }
    SString version = parts[2] + " ";
    if (version.Left(7) != "HTTP/1.") {
        *head = version + "500 Server Error";
        return INVALID_HANDLE_VALUE;
    }
    SString target = parts[1];
    if (target.GetLength() > 0 && target.GetAt(target.GetLength() - 1) == '/')
        target += "index.htm";
    SString path;
    HANDLE file = INVALID_HANDLE_VALUE;
    if (ResolveTarget(rootText.GetBuffer(), target.GetBuffer(), &path))
        file = CreateFileA(path.GetBuffer(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    LARGE_INTEGER size;
    if (file != INVALID_HANDLE_VALUE &&
        (GetFileType(file) != FILE_TYPE_DISK || !GetFileSizeEx(file, &size))) {
        CloseHandle(file);
        file = INVALID_HANDLE_VALUE;
    }
    if (file == INVALID_HANDLE_VALUE) {
        *head = version + "404 Not Found";
        return INVALID_HANDLE_VALUE;
    }
    SPath named(path.GetBuffer());
    SString length;
    length.Format("Content-Length: %I64d\r\n\r\n", (long long)size.QuadPart);
    *head = version + "200 OK\r\n" + ContentHeaders(named.GetFileExtension(false, true)) + length;
    return file;
}

void SHttpServer::SendFile(SOCKET s, const SString& head, HANDLE file)
{
    size_t headLength = (size_t)head.GetLength();
    BYTE* buffer = static_cast<BYTE*>(malloc(kChunk + headLength));
    if (!buffer)
        abort();
    memcpy(buffer, head.GetBuffer(), headLength);
    size_t filled = headLength;
    for (;;) {
        DWORD read = 0;
        if (file != INVALID_HANDLE_VALUE && !ReadFile(file, buffer + filled, (DWORD)kChunk, &read, nullptr))
            read = 0;
        filled += read;
        if (filled == 0)
            break;
        if (SendAll(buffer, filled, s) != filled)
            break;
        if (read == 0)
            break;
        filled = 0;
    }
    free(buffer);
}

void SHttpServer::Accept()
{
    // One notice may stand for several waiting connections: take them all
    // (the listening socket does not block).
    while (m_listener && AcceptOne()) {
    }
}

bool SHttpServer::AcceptOne()
{
    SOCKET s = accept(m_listener, nullptr, nullptr);
    if (s == INVALID_SOCKET)
        return false;
    if (WSAAsyncSelect(s, m_window.GetHandle(), SWM_SOCKET_CONNECTION, FD_READ | FD_CLOSE) != 0) {
        ShutAndClose(s, m_window.GetHandle());
        return true;
    }
    Connection* connection = static_cast<Connection*>(malloc(sizeof(Connection)));
    if (!connection)
        abort();
    connection->socket = s;
    connection->since = GetTickCount();
    connection->received = 0;
    m_connections.Add(connection);
    m_window.SetTimer(kRequestTimerMs, kRequestTimer);
    return true;
}

void SHttpServer::Read(int index)
{
    Connection* connection = m_connections.Get(index);
    size_t room = kMaxRequestLine - connection->received;
    int n = recv(connection->socket, connection->line + connection->received, (int)room, 0);
    if (n == 0 || (n < 0 && WSAGetLastError() != WSAEWOULDBLOCK)) {
        Finish(index);
        return;
    }
    if (n < 0)
        return;
    size_t before = connection->received;
    connection->received += (size_t)n;
    for (size_t i = before; i < connection->received; i++)
        if (connection->line[i] == '\r' || connection->line[i] == '\n' || connection->line[i] == 0) {
            connection->received = i;
            Answer(index, true);
            return;
        }
    if (connection->received == kMaxRequestLine)
        Answer(index, false);
}

void SHttpServer::Answer(int index, bool complete)
{
    Connection* connection = m_connections.Get(index);
    SOCKET s = connection->socket;
    SString head = kServerError;
    HANDLE file = INVALID_HANDLE_VALUE;
    if (complete) {
        SString line;
        line.Set(connection->line, (int)connection->received);
        file = BuildAnswer(line.GetBuffer(), &head);
    }
    DrainInput(s);
    // The owner's event may have closed the server; the connection is ours.
    if (!head.IsEmpty())
        SendFile(s, head, file);
    if (file != INVALID_HANDLE_VALUE)
        CloseHandle(file);
    Finish(Find(s));
}

void SHttpServer::Finish(int index)
{
    if (index < 0)
        return;
    Connection* connection = m_connections.Get(index);
    m_connections.Remove(index);
    DrainInput(connection->socket);
    ShutAndClose(connection->socket, m_window.GetHandle());
    free(connection);
    if (m_connections.GetCount() == 0)
        m_window.KillTimer(kRequestTimer);
}

void SHttpServer::Expire()
{
    for (int i = m_connections.GetCount() - 1; i >= 0; i--) {
        Connection* connection = m_connections.Get(i);
        if (GetTickCount() - connection->since < kRequestMs)
            continue;
        if (connection->received > 0)
            Answer(i, false);
        else
            Finish(i);
    }
}

int SHttpServer::Find(SOCKET s) const
{
    for (int i = 0; i < m_connections.GetCount(); i++)
        if (m_connections.Get(i)->socket == s)
            return i;
    return -1;
}

void SHttpServer::OnListenEvent(int event)
{
    if (event == FD_ACCEPT && m_listener)
        Accept();
}

void SHttpServer::OnConnectionEvent(SOCKET s, int event)
{
    int index = Find(s);
    if (index < 0)
        return;
    if (event == FD_READ) {
        Read(index);
        return;
    }
    if (event != FD_CLOSE)
        return;
    u_long available = 0;
    if (ioctlsocket(s, FIONREAD, &available) == 0 && available > 0)
        Read(index);
    index = Find(s);
    if (index >= 0 && SocketPeerClosed(s))
        Finish(index);
}

LRESULT SHttpServer::_SWnd::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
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
        if (wParam == kRequestTimer) {
            m_server->Expire();
            return 0;
        }
        break;
    default:
        break;
    }
    return SWnd::OnMessage(msg, wParam, lParam);
}
