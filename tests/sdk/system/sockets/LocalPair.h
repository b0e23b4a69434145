// A connected pair of TCP sockets on 127.0.0.1, both blocking.
#pragma once

#include <winsock2.h>
#include <windows.h>

#include <cstring>
#include <string>

// Connects two loopback sockets within one thread and offers helpers that build or print raw bytes
// for the socket tests. Winsock must already be started, since nothing here does it. The pair owns
// both sockets, so a test that closes one itself must set it to INVALID_SOCKET.
struct LocalPair {
    SOCKET a = INVALID_SOCKET;  // the connecting side
    SOCKET b = INVALID_SOCKET;  // the accepted side

    LocalPair()
    {
        SOCKET listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in at;
        memset(&at, 0, sizeof at);
        at.sin_family = AF_INET;
        at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        int size = sizeof at;
        bind(listener, reinterpret_cast<sockaddr*>(&at), sizeof at);
        listen(listener, 1);
        // Port 0 was bound, so the port actually chosen must be read back before connecting.
        getsockname(listener, reinterpret_cast<sockaddr*>(&at), &size);
        a = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        // Returns before accept is called, because the system completes the connection in the
        // listener's queue.
        connect(a, reinterpret_cast<sockaddr*>(&at), sizeof at);
        b = accept(listener, nullptr, nullptr);
        closesocket(listener);
    }
    ~LocalPair()
    {
        if (a != INVALID_SOCKET) closesocket(a);
        if (b != INVALID_SOCKET) closesocket(b);
    }
    bool Ok() const { return a != INVALID_SOCKET && b != INVALID_SOCKET; }
};

inline std::string Bytes(const void* data, size_t n)
{
    return std::string(static_cast<const char*>(data), n);
}

inline void WriteRaw(SOCKET s, const std::string& bytes)
{
    send(s, bytes.data(), (int)bytes.size(), 0);
}

inline std::string Hex(const std::string& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    // Unsigned, so that bytes from 0x80 up don't give a negative index.
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

inline std::string U32(uint32_t v)
{
    std::string out(4, '\0');
    // Lowest byte first: 15 becomes 0f 00 00 00.
    for (int i = 0; i < 4; i++) out[i] = (char)(v >> (8 * i));
    return out;
}

// A NamedMessageFrame with the given fields, right or wrong.
inline std::string Frame(uint32_t total, uint32_t nameSize, char flag, const std::string& rest)
{
    return std::string("mivoka") + U32(total) + U32(nameSize) + std::string(1, flag) + rest;
}
