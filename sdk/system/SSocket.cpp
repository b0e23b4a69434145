// Winsock must come before windows.h.
#include <winsock2.h>

#include "SSocket.h"

#include <cstdlib>
#include <cstring>

namespace {

// kReceiveMs is the time budget that the receiving methods hand to Fill or TakeByte;
// kSocketTimeoutMs limits a single recv inside it.
const DWORD kReceiveMs = 5000;
const DWORD kSocketTimeoutMs = 1000;
const size_t kBufferSize = 64 * 1024;

}  // namespace

SSocket::SSocket()
{
    // Ending the program here means that m_buffer is never null, so the other methods use it
    // unchecked.
    m_buffer = static_cast<BYTE*>(malloc(kBufferSize));
    if (!m_buffer)
        abort();
}

SSocket::~SSocket()
{
    Close();
    free(m_buffer);
}

bool SSocket::Connect(const char* host, int port)
{
    // An open connection is not replaced: a second Connect returns false and leaves it as it is
    // until Close is called.
    if (m_socket || !host || !*host || port < 0 || port > 65535)
        return false;
    SString ip = SNetwork::GetHostIP(host);
    if (ip.IsEmpty())
        return false;
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (s == INVALID_SOCKET)
        return false;
    DWORD timeout = kSocketTimeoutMs;
    // Limits recv only; the connect below still waits as long as the system lets it.
    setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&timeout), sizeof timeout);
    sockaddr_in to;
    memset(&to, 0, sizeof to);
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = inet_addr(ip.GetBuffer());
    to.sin_port = htons((u_short)port);
    if (connect(s, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
        closesocket(s);
        return false;
    }
    // Stored only once the connection stands, so elsewhere a nonzero m_socket means connected and
    // zero means none.
    m_socket = s;
    m_port = port;
    m_start = m_end = 0;
    return true;
}

// Also throws away received bytes that nobody has read yet, so they cannot turn up in the next
// connection's data.
void SSocket::Close()
{
    if (m_socket)
        closesocket(m_socket);
    m_socket = 0;
    m_port = 0;
    m_start = m_end = 0;
}

int SSocket::Send(const void* bytes, int count)
{
    if (!m_socket)
        return -1;
    if (count <= 0 || !bytes)
        return 0;
    return (int)SendAll(bytes, (size_t)count, m_socket);
}

bool SSocket::SendText(const char* text)
{
    if (!m_socket)
        return false;
    if (!text || !*text)
        return true;
    return SendAll(text, strlen(text), m_socket) > 0;
}

// Does at most one recv and appends its bytes to the unread ones between m_start and m_end. False
// can mean a timeout, an error, a connection closed by the peer or a full buffer; the socket stays
// open in each case.
bool SSocket::Fill(DWORD ms)
{
    if (m_start == m_end)
        m_start = m_end = 0;
    // Unread bytes are moved to the front once the end is reached: with m_start at 60000, the last
    // 5536 bytes move and 60000 become free. If m_start was 0, nothing is gained and the next
    // check returns false.
    if (m_end == kBufferSize) {
        memmove(m_buffer, m_buffer + m_start, Buffered());
        m_end -= m_start;
        m_start = 0;
    }
    if (m_end == kBufferSize || !WaitReadable(m_socket, ms))
        return false;
    int n = recv(m_socket, reinterpret_cast<char*>(m_buffer + m_end), (int)(kBufferSize - m_end), 0);
    if (n <= 0)
        return false;
    m_end += (size_t)n;
    return true;
}

size_t SSocket::Take(void* to, size_t size)
{
    size_t n = Buffered() < size ? Buffered() : size;
    memcpy(to, m_buffer + m_start, n);
    m_start += n;
    return n;
}

bool SSocket::TakeByte(BYTE* byte, DWORD ms)
{
    DWORD start = GetTickCount();
    while (Buffered() == 0) {
        // Each Fill gets only what is left of the budget: after 1200 of 5000 ms, 3800 remain. The
        // unsigned subtraction stays right when the tick count wraps to zero.
        DWORD spent = GetTickCount() - start;
        if (spent >= ms || !Fill(ms - spent))
            return false;
    }
    *byte = m_buffer[m_start++];
    return true;
}

int SSocket::Receive(void* buffer, int size)
{
    if (!m_socket || size <= 0 || !buffer)
        return 0;
    BYTE* to = static_cast<BYTE*>(buffer);
    // Buffered bytes are used first, so a request they can cover never waits on the socket.
    size_t got = Take(to, (size_t)size);
    DWORD start = GetTickCount();
    while (got < (size_t)size) {
        DWORD spent = GetTickCount() - start;
        // On a timeout or a closed connection the bytes received so far are returned, so callers
        // must compare the count with size.
        if (spent >= kReceiveMs || !Fill(kReceiveMs - spent))
            break;
        got += Take(to + got, (size_t)size - got);
    }
    return (int)got;
}

SString SSocket::ReceiveText(int size, bool* ok)
{
    if (ok)
        *ok = true;
    if (!m_socket)
        return SString();
    // A size of zero or more asks for up to that many bytes and cuts the text at the first NUL. A
    // negative size collects until nothing arrives for kReceiveMs or the connection ends.
    if (size >= 0) {
        // The extra byte keeps a size of 0 from asking malloc for nothing.
        BYTE* bytes = static_cast<BYTE*>(malloc((size_t)size + 1));
        if (!bytes)
            abort();
        int got = Receive(bytes, size);
        SString text;
        text.Set(reinterpret_cast<char*>(bytes), (int)strnlen(reinterpret_cast<char*>(bytes), (size_t)got));
        free(bytes);
        return text;
    }
    SString text;
    size_t total = 0;
    // Each piece is what waited at once; a NUL ends what a piece adds.
    while (Buffered() > 0 || Fill(kReceiveMs)) {
        size_t n = Buffered();
        total += n;
        // The piece that passes the limit is dropped whole; the text gathered before it is still
        // returned, with ok set to false.
        if (total > kMaxTextAll) {
            if (ok)
                *ok = false;
            m_start = m_end = 0;
            break;
        }
        const char* piece = reinterpret_cast<const char*>(m_buffer + m_start);
        SString part;
        part.Set(piece, (int)strnlen(piece, n));
        text += part;
        m_start = m_end = 0;
    }
    return text;
}

bool SSocket::ReceiveLine(SString& line)
{
    if (!m_socket)
        return false;
    SString read;
    size_t length = 0;
    BYTE byte = 0;
    bool ended = false;
    // The wait applies to each byte and not to the line, so a slow sender can stretch the call far
    // beyond kReceiveMs.
    while (TakeByte(&byte, kReceiveMs)) {
        if (byte == 13) {
            ended = true;
            break;
        }
        if (++length > kMaxLine)
            break;
        read += (char)byte;
    }
    // Appends to what the caller's string already holds, and does so even when the line did not
    // end and the result is false.
    line += read;
    if (!ended)
        return false;
    // The LF of a CR LF, taken unchecked.
    TakeByte(&byte, kReceiveMs);
    return true;
}

// Here ms covers the whole line, and LF ends it with or without a CR before it. After a false
// result, line holds the partial text, which has already left the buffer.
bool SSocket::ReceiveLineWithin(std::string* line, DWORD ms)
{
    line->clear();
    if (!m_socket)
        return false;
    DWORD start = GetTickCount();
    for (;;) {
        const BYTE* from = m_buffer + m_start;
        size_t n = Buffered();
        const BYTE* lf = static_cast<const BYTE*>(memchr(from, '\n', n));
        // Takes the LF along but nothing after it: from "ab\r\ncd" four bytes are taken, line
        // becomes "ab", and "cd" stays buffered for the next call.
        size_t take = lf ? (size_t)(lf - from) + 1 : n;
        line->append(reinterpret_cast<const char*>(from), take);
        m_start += take;
        if (lf) {
            line->pop_back();
            if (!line->empty() && line->back() == '\r')
                line->pop_back();
            return true;
        }
        if (line->size() > kMaxLine)
            return false;
        DWORD spent = GetTickCount() - start;
        if (spent >= ms || !Fill(ms - spent))
            return false;
    }
}
