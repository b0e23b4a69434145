// Winsock must come before windows.h.
#include <winsock2.h>

#include "SocketFrames.h"

#include <climits>
#include <cstdlib>
#include <cstring>

const char kFrameMagic[6] = {'m', 'i', 'v', 'o', 'k', 'a'};

namespace {

// One recv or send call takes at most this much, so the count fits an int.
const size_t kMaxCall = 1 << 30;
// A step of ReceiveMessageFrame reads at most this much of a body, and a
// body's block starts at this size.
const size_t kFrameStep = 64 * 1024;

BYTE* AllocOrEnd(size_t size)
{
    BYTE* block = static_cast<BYTE*>(malloc(size ? size : 1));
    if (!block)
        abort();
    return block;
}

uint32_t ReadU32(const BYTE* at)
{
    return (uint32_t)at[0] | ((uint32_t)at[1] << 8) | ((uint32_t)at[2] << 16) | ((uint32_t)at[3] << 24);
}

void WriteU32(BYTE* at, uint32_t value)
{
    at[0] = (BYTE)value;
    at[1] = (BYTE)(value >> 8);
    at[2] = (BYTE)(value >> 16);
    at[3] = (BYTE)(value >> 24);
}

DWORD Elapsed(DWORD since)
{
    return GetTickCount() - since;
}

bool WaitFor(SOCKET s, DWORD ms, bool write)
{
    fd_set set;
    FD_ZERO(&set);
    FD_SET(s, &set);
    timeval limit;
    limit.tv_sec = (long)(ms / 1000);
    limit.tv_usec = (long)((ms % 1000) * 1000);
    int ready = write ? select(0, nullptr, &set, nullptr, &limit) : select(0, &set, nullptr, nullptr, &limit);
    return ready > 0;
}

bool WouldBlock()
{
    int error = WSAGetLastError();
    return error == WSAEWOULDBLOCK || error == WSAENOBUFS || error == WSAEINTR || error == WSAETIMEDOUT;
}

bool MagicPrefixMatches(const BYTE* frame, size_t count)
{
    size_t n = count < sizeof kFrameMagic ? count : sizeof kFrameMagic;
    return memcmp(frame, kFrameMagic, n) == 0;
}

// Reads exactly size bytes; the time-out counts from the last progress when
// sinceProgress, else from the start.
size_t ReceiveExact(BYTE* buffer, size_t size, SOCKET s, DWORD timeoutMs, bool sinceProgress)
{
    size_t got = 0;
    DWORD start = GetTickCount();
    while (got < size) {
        DWORD spent = Elapsed(start);
        if (spent >= timeoutMs)
            break;
        if (!WaitReadable(s, timeoutMs - spent))
            break;
        size_t want = size - got < kMaxCall ? size - got : kMaxCall;
        int n = recv(s, reinterpret_cast<char*>(buffer + got), (int)want, 0);
        if (n == 0)
            break;  // the peer has closed
        if (n < 0) {
            if (WouldBlock())
                continue;
            break;
        }
        got += (size_t)n;
        if (sinceProgress)
            start = GetTickCount();
    }
    return got;
}

// Builds the DataFrame header and payload in one block so that one send
// call carries a small frame whole.
BYTE* BuildDataFrame(size_t size, const void* payload)
{
    BYTE* frame = AllocOrEnd(size + kDataFrameHeader);
    WriteU32(frame, (uint32_t)size);
    memcpy(frame + 4, kFrameMagic, sizeof kFrameMagic);
    if (size)
        memcpy(frame + kDataFrameHeader, payload, size);
    return frame;
}

// Whether the header bytes in so far can start a frame: FRAME_COMPLETE once
// the header is whole and its length acceptable.
int CheckHeader(const BYTE* frame, size_t received)
{
    if (!MagicPrefixMatches(frame, received))
        return FRAME_ERROR;
    if (received < (size_t)kFrameHeader)
        return FRAME_INCOMPLETE;
    uint64_t total = ReadU32(frame + 6);
    if (total < (uint64_t)kFrameHeader || total > kFrameMaxLength)
        return FRAME_ERROR;
    return FRAME_COMPLETE;
}

// Reads the rest of a frame header that arrives in pieces. The block stays
// the header's size: the body's room grows with what arrives.
int GatherHeader(BYTE** frame, size_t* received, SOCKET s, u_long* available)
{
    size_t want = kFrameHeader - *received;
    if (want > *available)
        want = *available;
    int n = recv(s, reinterpret_cast<char*>(*frame + *received), (int)want, 0);
    if (n <= 0)
        return FRAME_ERROR;
    *received += (size_t)n;
    *available -= (u_long)n;
    return CheckHeader(*frame, *received);
}

// The size of a frame's block once received bytes of it are in: the header
// alone, then a first step, then doubling, never beyond the frame. The
// block's size follows from received alone, so the callers keep no more
// state than before, and a header that announces 16 MB holds 15 bytes
// until the body's bytes come.
size_t FrameRoom(size_t received, size_t total)
{
    if (received <= (size_t)kFrameHeader)
        return kFrameHeader;
    size_t room = kFrameStep;
    while (room < received)
        room *= 2;
    return room < total ? room : total;
}

// Grows the block for the body's next bytes; answers how many fit now.
size_t MakeRoom(BYTE** frame, size_t received, size_t total)
{
    size_t room = FrameRoom(received + 1, total);
    if (room > FrameRoom(received, total)) {
        BYTE* grown = static_cast<BYTE*>(realloc(*frame, room));
        if (!grown)
            abort();
        *frame = grown;
    }
    return room - received;
}

size_t Smaller(size_t a, size_t b)
{
    return a < b ? a : b;
}

}  // namespace

SString GetPeerAddress(SOCKET s)
{
    if (s == 0)
        return SString();
    sockaddr_in peer;
    int size = sizeof peer;
    memset(&peer, 0, sizeof peer);
    if (getpeername(s, reinterpret_cast<sockaddr*>(&peer), &size) != 0 || peer.sin_family != AF_INET)
        return SString();
    return SString(inet_ntoa(peer.sin_addr));
}

void EncryptBytes(BYTE* buffer, size_t length, const BYTE* key, size_t keyLength)
{
    if (!buffer || !key || keyLength == 0)
        return;
    for (size_t i = 0; i < length; i++)
        buffer[i] = (BYTE)(buffer[i] + key[i % keyLength]);
}

void DecryptBytes(BYTE* buffer, size_t length, const BYTE* key, size_t keyLength)
{
    if (!buffer || !key || keyLength == 0)
        return;
    for (size_t i = 0; i < length; i++)
        buffer[i] = (BYTE)(buffer[i] - key[i % keyLength]);
}

bool WaitReadable(SOCKET s, DWORD ms)
{
    return WaitFor(s, ms, false);
}

bool WaitWritable(SOCKET s, DWORD ms)
{
    return WaitFor(s, ms, true);
}

size_t SendAllWithin(const void* data, size_t length, SOCKET s, DWORD stallMs)
{
    const char* bytes = static_cast<const char*>(data);
    size_t sent = 0;
    DWORD lastProgress = GetTickCount();
    while (sent < length) {
        size_t want = length - sent < kMaxCall ? length - sent : kMaxCall;
        int n = send(s, bytes + sent, (int)want, 0);
        if (n > 0) {
            sent += (size_t)n;
            lastProgress = GetTickCount();
            continue;
        }
        if (n < 0 && !WouldBlock())
            break;
        DWORD stalled = Elapsed(lastProgress);
        if (stalled >= stallMs)
            break;
        WaitWritable(s, stallMs - stalled);
    }
    return sent;
}

size_t SendAll(const void* data, size_t length, SOCKET s)
{
    return SendAllWithin(data, length, s, kSendStallMs);
}

size_t SendText(const char* text, SOCKET s)
{
    if (!text || !*text)
        return 0;
    return SendAll(text, strlen(text), s);
}

size_t ReceiveAll(void* buffer, size_t size, SOCKET s, DWORD timeoutMs)
{
    return ReceiveExact(static_cast<BYTE*>(buffer), size, s, timeoutMs, false);
}

int WaitAvailable(SOCKET s)
{
    u_long available = 0;
    if (ioctlsocket(s, FIONREAD, &available) != 0)
        return 0;
    if (available > 0)
        return available > INT_MAX ? INT_MAX : (int)available;
    if (!WaitReadable(s, kWaitAvailableMs))
        return 0;
    // Readable with nothing to read: the peer has closed.
    if (ioctlsocket(s, FIONREAD, &available) != 0)
        return 0;
    return available > INT_MAX ? INT_MAX : (int)available;
}

size_t ReceiveAvailableText(SString& out, SOCKET s, DWORD timeoutMs)
{
    out = "";
    int n = WaitAvailable(s);
    if (n <= 0)
        return 0;
    BYTE* buffer = AllocOrEnd((size_t)n + 1);
    size_t got = ReceiveAll(buffer, (size_t)n, s, timeoutMs);
    buffer[got] = 0;
    out = reinterpret_cast<char*>(buffer);
    free(buffer);
    return got;
}

BYTE* BuildMessageFrame(const char* name, const void* data, size_t dataSize, bool isText,
                        size_t* length)
{
    size_t nameSize = strlen(name ? name : "") + 1;
    if (nameSize > kFrameMaxLength || dataSize > kFrameMaxLength ||
        nameSize + dataSize + kFrameHeader > kFrameMaxLength)
        return nullptr;
    size_t total = kFrameHeader + nameSize + dataSize;
    BYTE* frame = AllocOrEnd(total);
    memcpy(frame, kFrameMagic, sizeof kFrameMagic);
    WriteU32(frame + 6, (uint32_t)total);
    WriteU32(frame + 10, (uint32_t)nameSize);
    frame[14] = isText ? 1 : 0;
    memcpy(frame + kFrameHeader, name ? name : "", nameSize);
    if (dataSize)
        memcpy(frame + kFrameHeader + nameSize, data, dataSize);
    *length = total;
    return frame;
}

bool SendMessageFrame(int64_t dataSize, SOCKET s, const char* name, const void* data, size_t* sent)
{
    if (sent)
        *sent = 0;
    bool isText = dataSize < 0;
    size_t size = isText ? strlen(data ? static_cast<const char*>(data) : "") + 1 : (size_t)dataSize;
    if (!isText && (uint64_t)dataSize > kFrameMaxLength)
        return false;
    const void* bytes = isText && !data ? "" : data;
    size_t length = 0;
    BYTE* frame = BuildMessageFrame(name, bytes, size, isText, &length);
    if (!frame)
        return false;
    size_t out = SendAll(frame, length, s);
    free(frame);
    if (sent)
        *sent = out;
    return out == length;
}

int ReceiveMessageFrame(BYTE** frame, size_t* received, SOCKET s)
{
    if (*frame && !MagicPrefixMatches(*frame, *received))
        return FRAME_ERROR;
    u_long available = 0;
    if (ioctlsocket(s, FIONREAD, &available) != 0)
        return FRAME_ERROR;
    if (available == 0)
        return FRAME_NOTHING;
    if (!*frame) {
        *frame = AllocOrEnd(kFrameHeader);
        *received = 0;
    }
    if (*received < (size_t)kFrameHeader) {
        int header = GatherHeader(frame, received, s, &available);
        if (header != FRAME_COMPLETE)
            return header;
    }
    size_t total = ReadU32(*frame + 6);
    if (*received < total && available > 0) {
        size_t want = Smaller(Smaller(MakeRoom(frame, *received, total), available), kFrameStep);
        int n = recv(s, reinterpret_cast<char*>(*frame + *received), (int)want, 0);
        if (n <= 0)
            return FRAME_ERROR;
        *received += (size_t)n;
    }
    return *received >= total ? FRAME_COMPLETE : FRAME_INCOMPLETE;
}

int GatherMessageFrame(BYTE** frame, size_t* received, const BYTE* bytes, size_t count, size_t* used)
{
    *used = 0;
    if (*frame && !MagicPrefixMatches(*frame, *received))
        return FRAME_ERROR;
    if (!*frame) {
        *frame = AllocOrEnd(kFrameHeader);
        *received = 0;
    }
    if (*received < (size_t)kFrameHeader) {
        size_t want = Smaller(kFrameHeader - *received, count);
        memcpy(*frame + *received, bytes, want);
        *received += want;
        *used = want;
        int header = CheckHeader(*frame, *received);
        if (header != FRAME_COMPLETE)
            return header;
    }
    size_t total = ReadU32(*frame + 6);
    while (*received < total && *used < count) {
        size_t want = Smaller(MakeRoom(frame, *received, total), count - *used);
        memcpy(*frame + *received, bytes + *used, want);
        *received += want;
        *used += want;
    }
    return *received >= total ? FRAME_COMPLETE : FRAME_INCOMPLETE;
}

bool ParseMessageFrame(size_t length, const BYTE* frame, const char** name, size_t* nameSize,
                       const BYTE** data, size_t* dataSize, bool* isText)
{
    if (!frame || length < (size_t)kFrameHeader || memcmp(frame, kFrameMagic, sizeof kFrameMagic) != 0)
        return false;
    if ((uint64_t)ReadU32(frame + 6) != (uint64_t)length)
        return false;
    uint64_t size = ReadU32(frame + 10);
    *nameSize = (size_t)size;
    // At least one data byte must follow the name.
    if (size < 1 || size + kFrameHeader + 1 > (uint64_t)length)
        return false;
    if (frame[kFrameHeader + size - 1] != 0)
        return false;
    bool text = frame[14] != 0;
    if (text && frame[length - 1] != 0)
        return false;
    *name = reinterpret_cast<const char*>(frame + kFrameHeader);
    *data = frame + kFrameHeader + size;
    *dataSize = length - (size_t)size - kFrameHeader;
    *isText = text;
    return true;
}

bool SendDataFrame(size_t size, SOCKET s, const void* payload, DWORD timeoutMs, size_t* sent)
{
    if (sent)
        *sent = 0;
    if (s == 0)
        return false;
    if (payload && size == 0)
        return false;
    if (!payload)
        size = 0;
    if (size > kFrameMaxLength)
        size = kFrameMaxLength;
    BYTE* frame = BuildDataFrame(size, payload);
    size_t length = size + kDataFrameHeader;
    size_t out = SendAllWithin(frame, length, s, timeoutMs);
    free(frame);
    if (sent)
        *sent = out;
    return out == length;
}

int ReceiveDataFrame(SOCKET s, BYTE** payload, DWORD timeoutMs)
{
    *payload = nullptr;
    if (s == 0)
        return -1;
    BYTE header[kDataFrameHeader];
    if (ReceiveExact(header, sizeof header, s, timeoutMs, false) != sizeof header)
        return -1;
    if (memcmp(header + 4, kFrameMagic, sizeof kFrameMagic) != 0)
        return -1;
    uint64_t size = ReadU32(header);
    if (size == 0)
        return 0;
    if (size > kFrameMaxLength)
        return -1;
    BYTE* block = AllocOrEnd((size_t)size);
    if (ReceiveExact(block, (size_t)size, s, timeoutMs, true) != size) {
        free(block);
        return -1;
    }
    *payload = block;
    return (int)size;
}

int ReceiveDataFrameText(DWORD timeoutMs, SOCKET s, SString& out)
{
    out = "";
    BYTE* payload = nullptr;
    int size = ReceiveDataFrame(s, &payload, timeoutMs);
    if (size <= 0)
        return size;
    // The sender's frames end with the text's NUL.
    size_t textLength = strnlen(reinterpret_cast<const char*>(payload), (size_t)size - 1);
    out.Set(reinterpret_cast<const char*>(payload), (int)textLength);
    free(payload);
    return size;
}

bool SocketPeerClosed(SOCKET s)
{
    char byte;
    int n = recv(s, &byte, 1, MSG_PEEK);
    if (n > 0)
        return false;
    if (n == 0)
        return true;
    return WSAGetLastError() != WSAEWOULDBLOCK;
}

void FreeFrame(BYTE** frame)
{
    free(*frame);
    *frame = nullptr;
}

SOCKET OpenListener(int port, HWND window, UINT message, int* boundPort)
{
    if (port < 0 || port > 65535)
        return 0;
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (s == INVALID_SOCKET)
        return 0;
    sockaddr_in at;
    memset(&at, 0, sizeof at);
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_ANY);
    at.sin_port = htons((u_short)port);
    int size = sizeof at;
    bool ok = bind(s, reinterpret_cast<sockaddr*>(&at), sizeof at) == 0 && listen(s, 4) == 0 &&
              getsockname(s, reinterpret_cast<sockaddr*>(&at), &size) == 0 &&
              WSAAsyncSelect(s, window, message, FD_ACCEPT | FD_CLOSE) == 0;
    if (!ok) {
        closesocket(s);
        return 0;
    }
    *boundPort = ntohs(at.sin_port);
    return s;
}
