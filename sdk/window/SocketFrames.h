// The two TCP frame layouts of the system's framed sockets, and the send and
// receive loops that every socket user shares. All integers little-endian.
//
// NamedMessageFrame: "mivoka", u32 total length (header included), u32 name
// size (with its NUL), u8 text flag, the name and its NUL, the data.
// DataFrame: u32 payload size (0 = keep-alive), "mivoka", the payload.
//
// Sockets may be non-blocking (window notification makes them so): every
// wait is a select with the time left, never a busy poll, and every send
// puts out all its bytes or gives up after a stall.
#pragma once

// Only the socket type here: a header that brought in Winsock would have to
// come before every windows.h of its includers. The sources include
// winsock2.h first.
#include <windows.h>

#include <psdk_inc/_socket_types.h>

#include <cstddef>
#include <cstdint>

#include "SString.h"

const int kFrameHeader = 15;
const int kDataFrameHeader = 10;
// Frames come from outside: neither kind may announce more than this.
const size_t kFrameMaxLength = 0xFFFFFF;
// A send that makes no progress for this long gives up.
const DWORD kSendStallMs = 5000;
const DWORD kWaitAvailableMs = 5000;

// Results of ReceiveMessageFrame.
enum { FRAME_COMPLETE = 0, FRAME_ERROR = 1, FRAME_NOTHING = 2, FRAME_INCOMPLETE = 3 };

extern const char kFrameMagic[6];

SString GetPeerAddress(SOCKET s);

// The payload scrambler: adds (or subtracts) the key's bytes, repeated from
// its first byte, modulo 256. Nothing happens for an empty key or buffer.
void EncryptBytes(BYTE* buffer, size_t length, const BYTE* key, size_t keyLength);
void DecryptBytes(BYTE* buffer, size_t length, const BYTE* key, size_t keyLength);

// Waits until the socket can be read (or written); false after ms.
bool WaitReadable(SOCKET s, DWORD ms);
bool WaitWritable(SOCKET s, DWORD ms);

// Sends every byte, waiting while the socket would block; stops after
// stallMs without progress or at a hard error. Answers the bytes sent.
size_t SendAllWithin(const void* data, size_t length, SOCKET s, DWORD stallMs);
size_t SendAll(const void* data, size_t length, SOCKET s);
size_t SendText(const char* text, SOCKET s);

// Receives up to size bytes within timeoutMs in all; answers the count. A
// peer that closes ends it early.
size_t ReceiveAll(void* buffer, size_t size, SOCKET s, DWORD timeoutMs);
// The bytes waiting to be read; 0 after 5000 ms without any, or at once when
// the peer has closed.
int WaitAvailable(SOCKET s);
size_t ReceiveAvailableText(SString& out, SOCKET s, DWORD timeoutMs);

// dataSize < 0: data is a NUL-terminated text, sent with its NUL and the text
// flag. True when the whole frame went out; sent (optional) tells a frame
// that went out in part (its connection has lost its framing).
bool SendMessageFrame(int64_t dataSize, SOCKET s, const char* name, const void* data,
                      size_t* sent = nullptr);
// Builds a frame in a heap block (the caller frees it); null when the frame
// would be longer than kFrameMaxLength.
BYTE* BuildMessageFrame(const char* name, const void* data, size_t dataSize, bool isText,
                        size_t* length);
// One step of receiving a NamedMessageFrame: a read of the header's rest and
// one of at most 64 KB of the body. The caller keeps frame (null before the
// first step) and received between calls and frees the frame. A header that
// arrives in pieces is gathered; the frame's block grows with the bytes that
// arrive, never at once to the length a header announces. FRAME_ERROR means
// the stream cannot be resynchronised.
int ReceiveMessageFrame(BYTE** frame, size_t* received, SOCKET s);
// The same assembly from bytes already read (count > 0): used answers how
// many of them went into the frame, the rest belongs to the frames after it.
int GatherMessageFrame(BYTE** frame, size_t* received, const BYTE* bytes, size_t count, size_t* used);
bool ParseMessageFrame(size_t length, const BYTE* frame, const char** name, size_t* nameSize,
                       const BYTE** data, size_t* dataSize, bool* isText);

// payload null: the 10-byte keep-alive. Sizes above kFrameMaxLength are cut.
bool SendDataFrame(size_t size, SOCKET s, const void* payload, DWORD timeoutMs,
                   size_t* sent = nullptr);
// The payload size, 0 for a keep-alive, -1 on failure; payload gets a heap
// block the caller frees (null unless the size is positive).
int ReceiveDataFrame(SOCKET s, BYTE** payload, DWORD timeoutMs);
int ReceiveDataFrameText(DWORD timeoutMs, SOCKET s, SString& out);

void FreeFrame(BYTE** frame);

// True when the peer of a socket whose waiting data has been read has gone:
// a close notice that was still queued for a handle since reused must not
// end the new connection.
bool SocketPeerClosed(SOCKET s);

// A socket listening on every address at port (0: a free one, whose number
// goes to *boundPort) that posts its accept and close notices to window as
// message; 0 when it cannot be made.
SOCKET OpenListener(int port, HWND window, UINT message, int* boundPort);
