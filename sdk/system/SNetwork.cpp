// Winsock must come before windows.h.
#include <winsock2.h>
#include <ws2tcpip.h>

#include <wininet.h>

#include "SNetwork.h"

#include <cstring>
#include <vector>

#include "NetReplies.h"
#include "SDisk.h"
#include "SFile.h"
#include "SFilePath.h"

namespace {

// Null stands for SystemResolver; GetHostIPs makes that choice at each call.
SHostResolver g_resolver = nullptr;

bool IsPrivateFirstPart(const SString& address)
{
    SString first = address.LeftTo('.');
    return first == "192" || first == "172" || first == "169";
}

// A chunk larger than this is read in this size: the caller's number only
// bounds how much one progress report covers.
const int kMaxChunk = 16 * 1024 * 1024;
// The two limits work together in ReadChunks: nine failed reads in a row are survived and the
// tenth ends the transfer, while each good read after a failure counts as one recovery, and the
// fifth recovery ends it too.
const int kMaxFailuresInARow = 10;
const int kMaxRecoveries = 5;

const DWORD kUrlFlags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_NO_COOKIES |
                        INTERNET_FLAG_NO_UI | INTERNET_FLAG_NEED_FILE;

// One WinINet handle, closed by its owner.
class InternetHandle {
public:
    // Takes over the handle, which may be null when the open failed; IsOpen tells.
    explicit InternetHandle(HINTERNET handle) : m_handle(handle) {}
    ~InternetHandle()
    {
        if (m_handle)
            InternetCloseHandle(m_handle);
    }
    // A copy would close the same handle twice.
    InternetHandle(const InternetHandle&) = delete;
    InternetHandle& operator=(const InternetHandle&) = delete;

    HINTERNET Get() const { return m_handle; }
    bool IsOpen() const { return m_handle != nullptr; }

private:
    HINTERNET m_handle;
};

HINTERNET OpenSession()
{
    return InternetOpenA("Mivoka", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
}

HINTERNET OpenUrl(HINTERNET session, const char* url)
{
    return InternetOpenUrlA(session, url, nullptr, 0, kUrlFlags, 0);
}

// WinINet hands an HTTP error page over as a good answer: only a 2xx status
// is the resource asked for. Other schemes have no status to check.
bool AnswerIsGood(HINTERNET request, const char* url)
{
    if (!netreplies::IsHttpUrl(url))
        return true;
    DWORD status = 0;
    DWORD size = sizeof status;
    // The number flag makes WinINet write a DWORD; without it the status would arrive as text.
    if (!HttpQueryInfoA(request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size, nullptr))
        return false;
    return status >= 200 && status <= 299;
}

// The announced length, or -1 when there is none (or it cannot be read).
int64_t AnnouncedLength(HINTERNET request, const char* url)
{
    if (!netreplies::IsHttpUrl(url))
        return -1;
    char text[64];
    // In: the room in the buffer, one byte held back. Out: the length of the text, which is what
    // the parser gets.
    DWORD size = sizeof text - 1;
    if (!HttpQueryInfoA(request, HTTP_QUERY_CONTENT_LENGTH, text, &size, nullptr))
        return -1;
    if (size >= sizeof text)
        return -1;
    int64_t length = 0;
    if (!netreplies::ParseContentLength(text, size, &length))
        return -1;
    return length;
}

}  // namespace

SNetwork::SNetwork() = default;
SNetwork::~SNetwork() = default;

// By default every chunk is accepted and written; a derived class overrides this to watch, stop or
// filter a transfer.
int SNetwork::OnDownloadProgress(int64_t, int64_t, int, const char*, SFile*, const char*)
{
    return kProgressOk;
}

void SNetwork::OnDownloadEnd(int, const char*) {}

bool SNetwork::Download(const char* url, SFile* target, const char* user, int chunkSize)
{
    return DownloadFrom(url, target, user, chunkSize, true);
}

bool SNetwork::DownloadRemote(const char* url, SFile* target, const char* user, int chunkSize)
{
    return DownloadFrom(url, target, user, chunkSize, false);
}

// Every path through here reaches OnDownloadEnd once, with the code that also decides the result.
// The code starts as kErrorUrl, so a URL that does not open or an HTTP answer outside 2xx needs no
// assignment of its own.
bool SNetwork::DownloadFrom(const char* url, SFile* target, const char* user, int chunkSize, bool localFallback)
{
    if (!user)
        user = "";
    int code = kErrorUrl;
    if (!target) {
        code = kErrorFile;
    } else if (!url || !*url) {
        code = kErrorUrl;
    } else {
        InternetHandle session(OpenSession());
        if (!session.IsOpen()) {
            code = kErrorSession;
        } else {
            // Declared after the session, so it is closed before it. Both are closed by the time
            // OnDownloadEnd runs.
            InternetHandle request(OpenUrl(session.Get(), url));
            if (request.IsOpen()) {
                if (AnswerIsGood(request.Get(), url))
                    code = ReadChunks(request.Get(), target, user, chunkSize, AnnouncedLength(request.Get(), url));
            } else if (localFallback) {
                // Reached only when the URL did not open; an HTTP error page does not lead to the
                // local file.
                code = CopyLocalFile(url, target);
            }
        }
    }
    OnDownloadEnd(code, user);
    return code == kEndOk;
}

int SNetwork::CopyLocalFile(const char* path, SFile* target)
{
    SDisk disk;
    if (!disk.IsFile(path))
        return kErrorUrl;
    SFilePath source(path, false, false, true);
    if (!source.IsOpen())
        return kErrorUrl;
    int size = source.GetSize();
    int copied = target->WriteFile(&source);
    // The copy must be complete and hold at least one byte, so an empty local file also ends as
    // kErrorUrl.
    if (copied < 1 || copied != size)
        return kErrorUrl;
    return kEndOk;
}

int SNetwork::ReadChunks(void* request, SFile* target, const char* user, int chunkSize, int64_t announced)
{
    // The size becomes both the buffer and the read length, so it is held between 1 byte and
    // kMaxChunk.
    if (chunkSize < 1)
        chunkSize = 1;
    if (chunkSize > kMaxChunk)
        chunkSize = kMaxChunk;
    std::vector<char> chunk(static_cast<size_t>(chunkSize));
    // The hook sees 0 for an unknown length, while announced keeps its -1 so that the check after
    // the loop can tell unknown from an announced 0.
    int64_t total = announced < 0 ? 0 : announced;
    int64_t received = 0;
    int failures = 0;
    int recoveries = 0;
    for (;;) {
        DWORD got = 0;
        if (!InternetReadFile(static_cast<HINTERNET>(request), chunk.data(), static_cast<DWORD>(chunkSize), &got)) {
            if (++failures >= kMaxFailuresInARow)
                return kErrorAbort;
            // The same read is tried again at once; nothing was received, so the counters of bytes
            // stay as they are.
            continue;
        }
        if (failures > 0) {
            failures = 0;
            if (++recoveries >= kMaxRecoveries)
                return kErrorAbort;
        }
        // A successful read of no bytes is the end of the body.
        if (got == 0)
            break;
        int length = static_cast<int>(got);
        // With 2500 bytes announced and reads of 1024, 1024 and 452, the hook sees 0, 1024 and
        // 2048 as received. If the body ended after the second read, 2048 < 2500 would give
        // kErrorAbort.
        int64_t before = received;
        received += length;
        int answer = OnDownloadProgress(total, before, length, chunk.data(), target, user);
        if (answer == kProgressStop)
            return kErrorAbort;
        // A skipped chunk is already counted in received, so skipping does not make the body look
        // cut short.
        if (answer == kProgressSkip)
            continue;
        // A chunk that does not reach the target is lost data, not a download.
        if (target->WriteBytes(chunk.data(), length) != length)
            return kErrorAbort;
    }
    // WinINet ends a body the server cut short with an ordinary empty read.
    if (announced >= 0 && received < announced)
        return kErrorAbort;
    return kEndOk;
}

int SNetwork::SystemResolver(const char* host, SStringArray* list, int family)
{
    addrinfo hints;
    // getaddrinfo wants the unused hint fields zero or null.
    memset(&hints, 0, sizeof hints);
    hints.ai_family = family;
    addrinfo* results = nullptr;
    int error = getaddrinfo(host, "", &hints, &results);
    if (error != 0) {
        // Callers see only a count of 0; the reason is left for WSAGetLastError.
        WSASetLastError(error);
        return 0;
    }
    int count = 0;
    for (addrinfo* at = results; at; at = at->ai_next) {
        in_addr address;
        memset(&address, 0, sizeof address);
        if (at->ai_family == AF_INET && at->ai_addrlen >= sizeof(sockaddr_in))
            address = reinterpret_cast<sockaddr_in*>(at->ai_addr)->sin_addr;
        list->Add(inet_ntoa(address));
        count++;
    }
    freeaddrinfo(results);
    return count;
}

SHostResolver SNetwork::SetHostResolver(SHostResolver resolver)
{
    // Answers SystemResolver rather than null, so the caller can call the result or hand it back
    // later to restore it.
    SHostResolver previous = g_resolver ? g_resolver : SystemResolver;
    g_resolver = resolver;
    return previous;
}

int SNetwork::GetHostIPs(const char* host, SStringArray* list, int family)
{
    if (!host || !list)
        return 0;
    SHostResolver resolver = g_resolver ? g_resolver : SystemResolver;
    return resolver(host, list, family);
}

SString SNetwork::GetHostIP(const char* host)
{
    if (!host || !*host)
        return SString();
    SStringArray list;
    if (GetHostIPs(host, &list, AF_INET) <= 0)
        return SString();
    return list.Get(0);
}

SString SNetwork::GetIPAddress(bool local)
{
    char name[128];
    // Winsock must already be started in the process; otherwise this fails and the answer is
    // empty.
    if (gethostname(name, sizeof name) != 0)
        return SString();
    name[sizeof name - 1] = 0;
    SStringArray list;
    int count = GetHostIPs(name, &list, 0);
    for (int i = 0; i < count; i++) {
        SString address = list.Get(i);
        // Family 0 also brings IPv6 results, which stand in the list as this text.
        if (address == "0.0.0.0")
            continue;
        if (IsPrivateFirstPart(address) == local)
            return address;
    }
    return SString();
}
