// Winsock must come before windows.h.
#include <winsock2.h>

#include "SHttpServer.h"

#include <cstdlib>
#include <cstring>

#include "CharClass.h"
#include "SdkMessages.h"

namespace {

const DWORD kRequestMs = 5000;
// A client that takes no byte of its answer for this long is dropped: it
// would hold the answer's file and buffer, and a transfer is data that moves.
const DWORD kStallMs = 1000;
// The one timer of the server: expiry, the accept retry, and a send retry
// for answers whose write notice may be late.
const UINT_PTR kRequestTimer = 1;
const UINT kRequestTimerMs = 250;
// Bounds of the work one notice may do before the loop gets back to the
// other clients.
const int kAcceptsPerEvent = 64;
const size_t kDrainPerCall = 64 * 1024;
const size_t kSentPerEvent = 1024 * 1024;
const size_t kPiece = 256 * 1024;
const char kServerError[] = "HTTP/1.0 500 Server Error";

const wchar_t* const kDevices[] = {L"CON", L"NUL", L"AUX", L"PRN", L"CONIN$", L"CONOUT$", L"CLOCK$"};

void ShutAndClose(SOCKET s, HWND window)
{
    WSAAsyncSelect(s, window, 0, 0);
    shutdown(s, SD_BOTH);
    closesocket(s);
}

// Reads what the client sent beyond its request line, so that closing the
// socket ends the connection in order instead of resetting it. One read of
// a bounded amount: a client that streams cannot keep the server here, and
// each read re-enables the read notice that brings the server back.
void DrainInput(SOCKET s)
{
    u_long available = 0;
    if (ioctlsocket(s, FIONREAD, &available) != 0 || available == 0)
        return;
    char* discard = static_cast<char*>(malloc(kDrainPerCall));
    if (!discard)
        abort();
    recv(s, discard, (int)kDrainPerCall, 0);
    free(discard);
}

// Windows takes COM and LPT followed by a superscript one, two or three
// for devices too.
bool IsPortDigit(wchar_t c)
{
    return (c >= L'0' && c <= L'9') || c == 0x00B9 || c == 0x00B2 || c == 0x00B3;
}

// A name Windows opens as a device whatever its extension or folder (blanks
// before the extension are dropped as well).
bool IsDeviceName(const wchar_t* segment, size_t length)
{
    size_t base = 0;
    while (base < length && segment[base] != L'.')
        base++;
    while (base > 0 && segment[base - 1] == L' ')
        base--;
    for (const wchar_t* device : kDevices)
        if (wcslen(device) == base && _wcsnicmp(segment, device, base) == 0)
            return true;
    if (base == 4 && (_wcsnicmp(segment, L"COM", 3) == 0 || _wcsnicmp(segment, L"LPT", 3) == 0))
        return IsPortDigit(segment[3]);
    return false;
}

bool IsRefusedSegment(const wchar_t* segment, size_t length)
{
    if (IsDeviceName(segment, length))
        return true;
    // Windows drops trailing dots and blanks when it opens a name, so "..."
    // or ".. " would climb like "..".
    wchar_t last = segment[length - 1];
    bool dots = length <= 2 && wcsspn(segment, L".") >= length;
    return !dots && (last == L'.' || last == L' ');
}

// The target's bytes up to "?" with each %XX decoded once; "+" is a plus in
// a path. False for a bad escape, a NUL or another control byte.
bool DecodeEscapes(const char* target, SString* bytes)
{
    *bytes = "";
    for (const char* at = target; *at && *at != '?'; at++) {
        int c = (unsigned char)*at;
        if (c == '%') {
            int high = charclass::HexDigitValue(at[1]);
            int low = high < 0 ? -1 : charclass::HexDigitValue(at[2]);
            if (low < 0)
                return false;
            c = high * 16 + low;
            at += 2;
        }
        if (c < 32 || c == 127)
            return false;
        *bytes += (char)c;
    }
    return true;
}

// Browsers send names as UTF-8; bytes that are not UTF-8 are taken as the
// system's 8-bit text.
SUniString WideName(const SString& bytes)
{
    int length = bytes.GetLength();
    int wide = length > 0 ? MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bytes.GetBuffer(), length, nullptr, 0) : 0;
    if (wide <= 0)
        return SUniString(bytes.GetBuffer());
    SUniString name;
    name.Resize(wide, false);
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bytes.GetBuffer(), length, name.GetBuffer(), wide);
    return name;
}

SString ContentHeaders(const SUniString& path)
{
    const wchar_t* name = path.GetBuffer();
    const wchar_t* slash = wcsrchr(name, L'\\');
    const wchar_t* dot = wcsrchr(slash ? slash : name, L'.');
    const wchar_t* extension = dot ? dot + 1 : L"";
    if (_wcsicmp(extension, L"htm") == 0)
        return "Content-Type: text/html\r\n";
    if (_wcsicmp(extension, L"css") == 0 || _wcsicmp(extension, L"txt") == 0)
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
    // Started once: a timer set again per connection would restart its
    // period, and arrivals closer than that would keep expiry from running.
    m_window.SetTimer(kRequestTimerMs, kRequestTimer);
    return true;
}

bool SHttpServer::Close()
{
    if (m_listener)
        ShutAndClose(m_listener, m_window.GetHandle());
    m_listener = 0;
    m_port = 0;
    StopTimerWhenIdle();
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

bool SHttpServer::ResolveTarget(const wchar_t* root, const char* target, SUniString* path)
{
    size_t rootLength = wcslen(root);
    if (rootLength == 0 || root[rootLength - 1] != L'\\')
        return false;
    SString bytes;
    if (!DecodeEscapes(target, &bytes))
        return false;
    SUniString name = WideName(bytes);
    if (name.GetLength() > 0 && name.GetAt(name.GetLength() - 1) == L'/')
        name += L"index.htm";
    for (const wchar_t* at = name.GetBuffer(); at && *at; at++)
        if (*at < 32 || *at == L':' || *at == 127)
            return false;
    // Segments of the name as a stack: ".." may only climb back what the
    // name itself went down, so the path stays under the root.
    SUniString joined;
    SArray<int> marks;
    const wchar_t* from = name.GetBuffer() ? name.GetBuffer() : L"";
    while (*from) {
        size_t length = wcscspn(from, L"/\\");
        if (length > 0) {
            if (IsRefusedSegment(from, length))
                return false;
            if (length == 2 && from[0] == L'.' && from[1] == L'.') {
                if (marks.GetCount() == 0)
                    return false;
                joined = joined.Left(marks.GetLast());
                marks.Remove(marks.GetCount() - 1);
            } else if (!(length == 1 && from[0] == L'.')) {
                marks.Add(joined.GetLength());
                if (!joined.IsEmpty())
                    joined += L"\\";
                SUniString segment;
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
    *path = SUniString(root) + joined;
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
    SUniString root(rootText.GetBuffer());
    SUniString path;
    HANDLE file = INVALID_HANDLE_VALUE;
    if (ResolveTarget(root.GetBuffer(), parts[1].GetBuffer(), &path))
        file = CreateFileW(path.GetBuffer(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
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
    SString length;
    length.Format("Content-Length: %I64d\r\n\r\n", (long long)size.QuadPart);
    *head = version + "200 OK\r\n" + ContentHeaders(path) + length;
    return file;
}

void SHttpServer::Accept()
{
    // One notice may stand for several waiting connections: take them all
    // (the listening socket does not block). A connection reset before it
    // was taken fails alone; the ones behind it still wait.
    for (int i = 0; i < kAcceptsPerEvent && m_listener; i++)
        if (!AcceptOne())
            return;
}

bool SHttpServer::AcceptOne()
{
    SOCKET s = accept(m_listener, nullptr, nullptr);
    if (s == INVALID_SOCKET)
        return WSAGetLastError() != WSAEWOULDBLOCK;
    if (WSAAsyncSelect(s, m_window.GetHandle(), SWM_SOCKET_CONNECTION, FD_READ | FD_WRITE | FD_CLOSE) != 0) {
        ShutAndClose(s, m_window.GetHandle());
        return true;
    }
    Connection* connection = static_cast<Connection*>(malloc(sizeof(Connection)));
    if (!connection)
        abort();
    connection->socket = s;
    connection->since = GetTickCount();
    connection->received = 0;
    connection->answering = false;
    connection->file = INVALID_HANDLE_VALUE;
    connection->out = nullptr;
    connection->outLength = 0;
    connection->outSent = 0;
    m_connections.Add(connection);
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
    SOCKET s = m_connections.Get(index)->socket;
    SString head = kServerError;
    HANDLE file = INVALID_HANDLE_VALUE;
    if (complete) {
        Connection* connection = m_connections.Get(index);
        SString line;
        line.Set(connection->line, (int)connection->received);
        file = BuildAnswer(line.GetBuffer(), &head);
    }
    // The owner's event may have closed the server; the connection is ours.
    index = Find(s);
    if (index < 0 || head.IsEmpty()) {
        if (file != INVALID_HANDLE_VALUE)
            CloseHandle(file);
        Finish(index);
        return;
    }
    DrainInput(s);
    Connection* connection = m_connections.Get(index);
    size_t headLength = (size_t)head.GetLength();
    connection->out = static_cast<BYTE*>(malloc(headLength > kPiece ? headLength : kPiece));
    if (!connection->out)
        abort();
    memcpy(connection->out, head.GetBuffer(), headLength);
    connection->outLength = headLength;
    connection->outSent = 0;
    connection->file = file;
    connection->answering = true;
    connection->since = GetTickCount();
    Transfer(index);
}

bool SHttpServer::Refill(Connection* connection)
{
    connection->outLength = 0;
    connection->outSent = 0;
    DWORD read = 0;
    if (connection->file == INVALID_HANDLE_VALUE ||
        !ReadFile(connection->file, connection->out, (DWORD)kPiece, &read, nullptr))
        return false;
    connection->outLength = read;
    return read > 0;
}

void SHttpServer::Transfer(int index)
{
    Connection* connection = m_connections.Get(index);
    size_t moved = 0;
    while (moved < kSentPerEvent) {
        if (connection->outSent == connection->outLength && !Refill(connection)) {
            Finish(index);
            return;
        }
        size_t want = connection->outLength - connection->outSent;
        int n = send(connection->socket, reinterpret_cast<const char*>(connection->out + connection->outSent),
                     (int)want, 0);
        if (n < 0 && WSAGetLastError() == WSAEWOULDBLOCK)
            return;  // the write notice, or the timer, brings it back
        if (n <= 0) {
            Finish(index);
            return;
        }
        connection->outSent += (size_t)n;
        connection->since = GetTickCount();
        moved += (size_t)n;
    }
    // A fast client gets its next share after the others' notices.
    PostMessage(m_window.GetHandle(), SWM_SOCKET_CONNECTION, (WPARAM)connection->socket,
                WSAMAKESELECTREPLY(FD_WRITE, 0));
}

void SHttpServer::Finish(int index)
{
    if (index < 0)
        return;
    Connection* connection = m_connections.Get(index);
    m_connections.Remove(index);
    if (connection->file != INVALID_HANDLE_VALUE)
        CloseHandle(connection->file);
    free(connection->out);
    DrainInput(connection->socket);
    ShutAndClose(connection->socket, m_window.GetHandle());
    free(connection);
    StopTimerWhenIdle();
}

void SHttpServer::StopTimerWhenIdle()
{
    if (!m_listener && m_connections.GetCount() == 0)
        m_window.KillTimer(kRequestTimer);
}

void SHttpServer::OnTimer()
{
    // Some platforms lose the accept notice of a connection that came
    // beside others closed at once; a listener must not wait for it.
    if (m_listener)
        Accept();
    Expire();
}

void SHttpServer::Expire()
{
    for (int i = m_connections.GetCount() - 1; i >= 0; i--) {
        if (i >= m_connections.GetCount())
            continue;
        Connection* connection = m_connections.Get(i);
        if (connection->answering) {
            // An answer that moves has its own turns; one that stopped gets
            // a try here in case its write notice was lost.
            if (GetTickCount() - connection->since < kRequestTimerMs)
                continue;
            Transfer(i);
            if (i < m_connections.GetCount() && m_connections.Get(i) == connection &&
                GetTickCount() - connection->since >= kStallMs)
                Finish(i);
            continue;
        }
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
    if (m_connections.Get(index)->answering) {
        // What the client sends meanwhile is dropped; its close is seen
        // when a send fails or it stops taking bytes.
        if (event == FD_WRITE)
            Transfer(index);
        else
            DrainInput(s);
        return;
    }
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
    if (index >= 0 && !m_connections.Get(index)->answering && SocketPeerClosed(s))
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
            m_server->OnTimer();
            return 0;
        }
        break;
    default:
        break;
    }
    return SWnd::OnMessage(msg, wParam, lParam);
}
