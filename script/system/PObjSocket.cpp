// Winsock must come before windows.h.
#include <winsock2.h>

#include "PObjSocket.h"

#include <cstdlib>

#include "SFile.h"
#include "SystemClassSupport.h"

namespace {

typedef PObjSocket P;

// One receive or send of the File members moves at most this much at once.
const int kFileChunk = 16 * 1024 * 1024;

const PMemberParam kConnect[] = {Param(TYPE_STRING, "nameOrIP"), Param(TYPE_INTEGER, "port")};
const PMemberParam kFileSize[] = {Param(TYPE_FILE, "buffer"), Param(TYPE_INTEGER, "size")};
const PMemberParam kSize[] = {IntParam("size", "-1", -1)};
const PMemberParam kText[] = {Param(TYPE_STRING, "text")};

// Indexes are member numbers of compiled programs: rows are never moved.
const PMemberRow kMembers[] = {
    Method("Connect", TYPE_INTEGER, "bool", kConnect),       // 0
    Method("Disconnect", TYPE_VOID),                         // 1
    Method("GetPort", TYPE_INTEGER),                         // 2
    Method("IsConnected", TYPE_INTEGER, "bool"),             // 3
    Method("ReceiveFile", TYPE_INTEGER, nullptr, kFileSize), // 4
    Method("ReceiveText", TYPE_STRING, nullptr, kSize),      // 5
    Method("SendFile", TYPE_INTEGER, nullptr, kFileSize),    // 6
    Method("SendText", TYPE_INTEGER, "bool", kText),         // 7
};

const int kMemberCount = sizeof kMembers / sizeof kMembers[0];

// Ends the process when memory runs out, so callers use the block without a null test. The block
// comes from malloc and the caller must give it back with free.
char* AllocOrEnd(int size)
{
    char* block = static_cast<char*>(malloc((size_t)size));
    if (!block)
        abort();
    return block;
}

bool Connect(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.Socket().Connect(PObject::GetArgString(args, 0), ArgInt32(args, 1)));
}

bool Disconnect(P& self, ArgCell* args, void** result)
{
    self.Socket().Close();
    return true;
}

bool GetPort(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnInt(result, self.Socket().GetPort());
}

bool IsConnected(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.Socket().IsConnected());
}

// Nothing arrived: no result.
bool ReceiveFile(P& self, ArgCell* args, void** result)
{
    SFile* stream = PObject::GetOpenFileStream(PObject::GetArgObject(args, 0));
    int size = ArgInt32(args, 1);
    if (!stream)
        return CheckFailed(&self, CHECK_FILE, RUN_ERROR_FILE_NOT_VALID, 0);
    // A size below 1 succeeds without touching the result, and before the buffer is allocated.
    if (size < 1)
        return true;
    // The buffer is never larger than the request: 1000 bytes allocate 1000, while 40 MB allocate
    // 16 MB and take passes of 16, 16 and 8 MB.
    int chunk = size < kFileChunk ? size : kFileChunk;
    char* buffer = AllocOrEnd(chunk);
    int64_t written = 0;
    while (written < size) {
        int want = size - written < chunk ? (int)(size - written) : chunk;
        int got = self.Socket().Receive(buffer, want);
        if (got > 0)
            written += stream->WriteData(buffer, got);
        // Any short receive ends the loop, including an answer of 0 or less. What was written up
        // to then still counts, so a script must compare the returned number with the size it
        // asked for.
        if (got < want)
            break;
    }
    free(buffer);
    if (written == 0)
        return true;
    return PObject::ReturnInt(result, written);
}

bool ReceiveText(P& self, ArgCell* args, void** result)
{
    // The returned text lasts to the end of this statement, long enough for ReturnString to read
    // its buffer.
    return PObject::ReturnString(result, self.Socket().ReceiveText(ArgInt32(args, 0)).GetBuffer());
}

bool SendFile(P& self, ArgCell* args, void** result)
{
    SFile* stream = PObject::GetOpenFileStream(PObject::GetArgObject(args, 0));
    int size = ArgInt32(args, 1);
    if (!stream)
        return CheckFailed(&self, CHECK_FILE, RUN_ERROR_FILE_NOT_VALID, 0);
    if (size < 1)
        return true;
    // Tested before the file is read, so a call without a connection answers -1 and takes nothing
    // from the stream.
    if (!self.Socket().IsConnected())
        return PObject::ReturnInt(result, -1);
    int chunk = size < kFileChunk ? size : kFileChunk;
    char* buffer = AllocOrEnd(chunk);
    int64_t sent = 0;
    for (int64_t left = size; left > 0;) {
        int read = stream->ReadData(buffer, left < chunk ? (int)left : chunk);
        // The file may end before size bytes are read; the count then covers only what was sent.
        if (read <= 0)
            break;
        int out = self.Socket().Send(buffer, read);
        if (out > 0)
            sent += out;
        if (out < read)
            break;
        // Reached only after a complete send, so left falls by exactly the bytes that went out.
        left -= read;
    }
    free(buffer);
    // Zero is turned into -1: an empty file and a first send that fails give the same answer.
    return PObject::ReturnInt(result, sent > 0 ? sent : -1);
}

bool SendText(P& self, ArgCell* args, void** result)
{
    return PObject::ReturnBool(result, self.Socket().SendText(PObject::GetArgString(args, 0)));
}

const PMemberFunction<P> kHandlers[] = {
    Connect, Disconnect, GetPort, IsConnected, ReceiveFile, ReceiveText, SendFile, SendText,
};

// This compares counts only. A handler's position in kHandlers is its member number, so two
// swapped entries would still compile and answer for each other.
static_assert(sizeof kHandlers / sizeof kHandlers[0] == kMemberCount, "one handler per row");

}  // namespace

bool PObjSocket::Release()
{
    m_socket.Close();
    return PValueClass::Release();
}

template <>
const PValueClass<P>::Table PValueClass<P>::kTable = {
    "Socket", 0x0253434B, nullptr, kMembers, kMemberCount, kHandlers,
};

template class PValueClass<P>;
