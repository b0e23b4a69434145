// Winsock must come before windows.h.
#include <winsock2.h>
#include <ws2tcpip.h>

#include <wininet.h>
#include <mapi.h>

#include "SNetwork.h"

#include <cstring>
#include <string>
#include <vector>

#include "NetReplies.h"
#include "SDisk.h"
#include "SFile.h"
#include "SFilePath.h"
#include "LinkLaunch.h"
#include "SSocket.h"

namespace {

SHostResolver g_resolver = nullptr;

bool IsPrivateFirstPart(const SString& address)
{
    SString first = address.LeftTo('.');
    return first == "192" || first == "172" || first == "169";
}

// A chunk larger than this is read in this size: the caller's number only
// bounds how much one progress report covers.
const int kMaxChunk = 16 * 1024 * 1024;
const int kMaxFailuresInARow = 10;
const int kMaxRecoveries = 5;

const DWORD kUrlFlags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_NO_COOKIES |
                        INTERNET_FLAG_NO_UI | INTERNET_FLAG_NEED_FILE;

// One WinINet handle, closed by its owner.
class InternetHandle {
public:
    explicit InternetHandle(HINTERNET handle) : m_handle(handle) {}
    ~InternetHandle()
    {
        if (m_handle)
            InternetCloseHandle(m_handle);
    }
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

HINTERNET OpenRequest(HINTERNET session, const char* url)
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

const int kFormPiece = 512;
const int kMaxFormFailures = 4;
const size_t kMaxFormPostBody = 64 * 1024 * 1024;

bool HasBreakOrBlank(const char* text)
{
    return strpbrk(text, "\r\n ") != nullptr;
}

// A writable copy for the MAPI structures, which take non-const texts.
std::vector<char> Writable(const char* text)
{
    std::vector<char> copy(text ? text : "", text ? text + strlen(text) + 1 : nullptr);
    if (copy.empty())
        copy.push_back(0);
    return copy;
}

}  // namespace

SNetwork::SNetwork() = default;
SNetwork::~SNetwork() = default;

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
            InternetHandle request(OpenRequest(session.Get(), url));
            if (request.IsOpen()) {
                if (AnswerIsGood(request.Get(), url))
                    code = ReadChunks(request.Get(), target, user, chunkSize, AnnouncedLength(request.Get(), url));
            } else if (localFallback) {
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
    if (copied < 1 || copied != size)
        return kErrorUrl;
    return kEndOk;
}

int SNetwork::ReadChunks(void* request, SFile* target, const char* user, int chunkSize, int64_t announced)
{
    if (chunkSize < 1)
        chunkSize = 1;
    if (chunkSize > kMaxChunk)
        chunkSize = kMaxChunk;
    std::vector<char> chunk(static_cast<size_t>(chunkSize));
    int64_t total = announced < 0 ? 0 : announced;
    int64_t received = 0;
    int failures = 0;
    int recoveries = 0;
    for (;;) {
        DWORD got = 0;
        if (!InternetReadFile(static_cast<HINTERNET>(request), chunk.data(), static_cast<DWORD>(chunkSize), &got)) {
            if (++failures >= kMaxFailuresInARow)
                return kErrorAbort;
            continue;
        }
        if (failures > 0) {
            failures = 0;
            if (++recoveries >= kMaxRecoveries)
                return kErrorAbort;
        }
        if (got == 0)
            break;
        int length = static_cast<int>(got);
        int64_t before = received;
        received += length;
        int answer = OnDownloadProgress(total, before, length, chunk.data(), target, user);
        if (answer == kProgressStop)
            return kErrorAbort;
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
    memset(&hints, 0, sizeof hints);
    hints.ai_family = family;
    addrinfo* results = nullptr;
    int error = getaddrinfo(host, "", &hints, &results);
    if (error != 0) {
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
    if (gethostname(name, sizeof name) != 0)
        return SString();
    name[sizeof name - 1] = 0;
    SStringArray list;
    if (GetHostIPs(name, &list, 0) <= 0)
        return SString();
    return ChooseAddress(list, local);
}

SString SNetwork::ChooseAddress(const SStringArray& addresses, bool local)
{
    for (int i = 0; i < addresses.GetCount(); i++) {
        SString address = addresses.Get(i);
        if (address == "0.0.0.0")
            continue;
        if (IsPrivateFirstPart(address) == local)
            return address;
    }
    return SString();
}

int SNetwork::OnUploadProgress(int64_t, int64_t, const char*)
{
    return kProgressOk;
}

void SNetwork::OnUploadEnd(int, const char*) {}

bool SNetwork::Upload(SFile* source, const char* path, const char* server, const char* login,
                      const char* password, const char* user, int port, int chunkSize)
{
    if (!user)
        user = "";
    int code = UploadTo(source, path, server, login, password, user, port, chunkSize);
    OnUploadEnd(code, user);
    return code == kEndOk;
}

int SNetwork::UploadTo(SFile* source, const char* path, const char* server, const char* login,
                       const char* password, const char* user, int port, int chunkSize)
{
    if (!source)
        return kErrorFile;
    InternetHandle session(OpenSession());
    if (!session.IsOpen())
        return kErrorSession;
    if (!server || !*server || port < 1 || port > 65535)
        return kErrorConnection;
    // Passive: the server never has to reach back through a firewall or NAT.
    InternetHandle connection(InternetConnectA(session.Get(), server, static_cast<INTERNET_PORT>(port),
                                               login ? login : "", password ? password : "",
                                               INTERNET_SERVICE_FTP, INTERNET_FLAG_PASSIVE, 0));
    if (!connection.IsOpen())
        return kErrorConnection;
    if (!path || !*path)
        return kErrorUrl;
    InternetHandle remote(FtpOpenFileA(connection.Get(), path, GENERIC_WRITE, FTP_TRANSFER_TYPE_BINARY, 0));
    if (!remote.IsOpen())
        return kErrorUrl;
    return SendChunks(remote.Get(), source, user, chunkSize);
}

int SNetwork::SendChunks(void* remote, SFile* source, const char* user, int chunkSize)
{
    if (chunkSize < 1)
        chunkSize = 1;
    if (chunkSize > kMaxChunk)
        chunkSize = kMaxChunk;
    std::vector<char> chunk(static_cast<size_t>(chunkSize));
    int64_t total = source->GetRemainingSize();
    int start = source->GetPosition();
    int failures = 0;
    while (!source->IsEnd() && failures < kMaxFailuresInARow) {
        int64_t taken = source->GetPosition() - start;
        int length = source->ReadBytes(chunk.data(), chunkSize);
        if (length <= 0)
            break;
        int answer = OnUploadProgress(total, taken, user);
        if (answer == kProgressStop) {
            failures = kMaxFailuresInARow;
            break;
        }
        if (answer == kProgressSkip)
            continue;
        int sent = 0;
        while (sent < length) {
            DWORD wrote = 0;
            if (!InternetWriteFile(static_cast<HINTERNET>(remote), chunk.data() + sent,
                                   static_cast<DWORD>(length - sent), &wrote) ||
                wrote == 0)
                break;
            sent += static_cast<int>(wrote);
        }
        // What did not go out is read again, and only that: a part already
        // sent must not reach the server twice.
        if (sent < length) {
            failures++;
            source->SeekBack(length - sent);
        }
    }
    if (failures >= kMaxFailuresInARow || !source->IsEnd())
        return kErrorAbort;
    return kEndOk;
}

SString SNetwork::FormGet(const char* url, const char* query)
{
    if (!url || !*url)
        return SString();
    SString full(url);
    if (query && *query) {
        full += "?";
        full += query;
    }
    return ReadUrlText(full.GetBuffer(), kMaxFormBody);
}

SString SNetwork::ReadUrlText(const char* url, size_t limit)
{
    InternetHandle session(OpenSession());
    if (!session.IsOpen() || !url)
        return SString();
    InternetHandle request(OpenRequest(session.Get(), url));
    if (!request.IsOpen() || !AnswerIsGood(request.Get(), url))
        return SString();
    std::string text;
    char piece[kFormPiece];
    int failures = 0;
    for (;;) {
        DWORD got = 0;
        if (!InternetReadFile(request.Get(), piece, sizeof piece, &got)) {
            if (++failures >= kMaxFormFailures)
                return SString();
            continue;
        }
        if (got == 0)
            break;
        // A piece is taken as text: a zero byte ends what it adds.
        text.append(piece, strnlen(piece, got));
        if (text.size() > limit)
            return SString();
    }
    SString result;
    result.Set(text.data(), static_cast<int>(text.size()));
    return result;
}

int64_t SNetwork::GetUrlSize(const char* url)
{
    if (!url || !*url)
        return -1;
    InternetHandle session(OpenSession());
    if (!session.IsOpen())
        return -1;
    InternetHandle request(OpenRequest(session.Get(), url));
    if (!request.IsOpen()) {
        SDisk disk;
        if (!disk.IsFile(url))
            return -1;
        return disk.GetFileSize(url);
    }
    if (!AnswerIsGood(request.Get(), url))
        return -1;
    return AnnouncedLength(request.Get(), url);
}

SString SNetwork::FormPost(const char* host, const char* path, const char* body, int port)
{
    if (!host || !*host || !path || HasBreakOrBlank(host) || HasBreakOrBlank(path))
        return SString();
    if (!body)
        body = "";
    size_t length = strlen(body);
    if (length > kMaxFormPostBody)
        return SString();
    SString request("POST ");
    request += path;
    request += " HTTP/1.0\r\nHost: ";
    request += host;
    request += "\r\nContent-Type: application/x-www-form-urlencoded\r\nContent-Length: ";
    request += std::to_string(length).c_str();
    request += "\r\n\r\n";
    request += body;
    request += "\r\n";
    SSocket socket;
    if (!socket.Connect(host, port))
        return SString();
    if (!socket.SendText(request.GetBuffer()))
        return SString();
    bool whole = true;
    SString answer = socket.ReceiveText(-1, &whole);
    socket.Close();
    std::string content;
    if (!whole || !netreplies::SplitHttpBody(std::string(answer.GetBuffer(), answer.GetLength()), &content))
        return SString();
    SString result;
    result.Set(content.data(), static_cast<int>(content.size()));
    return result;
}

bool SNetwork::OpenUrl(const char* address)
{
    if (!address || !*address)
        return false;
    return LaunchShell("open", address);
}

void SNetwork::OpenMail(const char* address, const char* subject, const char* message)
{
    SString url("mailto:");
    url += address ? address : "";
    bool hasSubject = subject && *subject;
    bool hasMessage = message && *message;
    if (hasSubject || hasMessage)
        url += "?";
    if (hasSubject) {
        SString encoded(subject);
        url += "SUBJECT=";
        url += encoded.ToUrl(false);
    }
    if (hasSubject && hasMessage)
        url += "&";
    if (hasMessage) {
        SString encoded(message);
        url += "BODY=";
        url += encoded.ToUrl(false);
    }
    LaunchShell("open", url.GetBuffer(), "");
}

bool SNetwork::OpenModalMail(const char* address, const char* subject, const char* message,
                             const char* attachment)
{
    HMODULE mapi = LoadLibraryA("MAPI32.DLL");
    if (!mapi)
        return false;
    LPMAPISENDMAIL send = reinterpret_cast<LPMAPISENDMAIL>(
        reinterpret_cast<void*>(GetProcAddress(mapi, "MAPISendMail")));
    if (!send) {
        FreeLibrary(mapi);
        return false;
    }
    std::vector<char> subjectText = Writable(subject);
    std::vector<char> noteText = Writable(message);
    std::vector<char> addressText = Writable(address);
    std::vector<char> pathText = Writable(attachment);
    MapiRecipDesc recipient;
    memset(&recipient, 0, sizeof recipient);
    recipient.ulRecipClass = MAPI_TO;
    recipient.lpszName = addressText.data();
    recipient.lpszAddress = addressText.data();
    MapiFileDesc file;
    memset(&file, 0, sizeof file);
    file.nPosition = 0xFFFFFFFF;
    file.lpszPathName = pathText.data();
    MapiMessage mail;
    memset(&mail, 0, sizeof mail);
    mail.lpszSubject = subjectText.data();
    mail.lpszNoteText = noteText.data();
    if (address && *address) {
        mail.nRecipCount = 1;
        mail.lpRecips = &recipient;
    }
    if (attachment && *attachment) {
        mail.nFileCount = 1;
        mail.lpFiles = &file;
    }
    ULONG result = send(0, 0, &mail, MAPI_DIALOG, 0);
    FreeLibrary(mapi);
    return result == SUCCESS_SUCCESS;
}
