// A plain blocking TCP client connection with fixed waits: bytes, texts and
// CR-terminated lines. Reads go through a buffer of its own, so that bytes
// that came beyond what a call asked for stay for the next call.
#pragma once

#include "SocketFrames.h"

#include "SNetwork.h"
#include "SString.h"

#include <string>

class SSocket {
public:
    SSocket();
    virtual ~SSocket();

    bool Connect(const char* host, int port);
    void Close();
    bool IsConnected() const { return m_socket != 0; }
    int GetPort() const { return m_port; }

    // Bytes sent; -1 without a socket; 0 for a count of 0 or less.
    int Send(const void* bytes, int count);
    bool SendText(const char* text);
    // Up to size bytes within 5000 ms; 0 without a socket.
    int Receive(void* buffer, int size);
    // size < 0: everything that comes until the peer is silent for 5000 ms
    // (at most kMaxTextAll bytes; beyond, ok becomes false). The text ends at
    // a piece's first NUL.
    SString ReceiveText(int size, bool* ok = nullptr);
    // Appends up to the CR; the byte after the CR (the LF) is dropped.
    bool ReceiveLine(SString& line);
    // One line ended by LF (a CR before it dropped), the whole of it within
    // ms; false when the time runs out, the peer closes or the line grows
    // past kMaxLine (what came stays in line).
    bool ReceiveLineWithin(std::string* line, DWORD ms);

    static const size_t kMaxLine = 1024 * 1024;
    static const size_t kMaxTextAll = 64 * 1024 * 1024;

private:
    // Fills the buffer with what arrives within ms; false when nothing came.
    bool Fill(DWORD ms);
    size_t Buffered() const { return m_end - m_start; }
    size_t Take(void* to, size_t size);
    bool TakeByte(BYTE* byte, DWORD ms);

    SNetwork m_network;
    SOCKET m_socket = 0;
    int m_port = 0;
    BYTE* m_buffer = nullptr;
    size_t m_start = 0;
    size_t m_end = 0;
};
