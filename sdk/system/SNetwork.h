// The SDK's client-side internet services. Names resolve through one
// replaceable resolver, so that a test (or another name service) can stand
// in for the system's.
#pragma once

#include <cstdint>

#include "SString.h"
#include "SStringArray.h"

class SFile;

// Appends the addresses of host as dotted IPv4 texts (an IPv6 result reads
// "0.0.0.0"); family 0 any, 2 IPv4. Answers the count appended, 0 on failure.
typedef int (*SHostResolver)(const char* host, SStringArray* list, int family);

class SNetwork {
public:
    // Answers of the progress hooks.
    static const int kProgressOk = 0;
    static const int kProgressStop = 1;
    static const int kProgressSkip = 2;

    // End codes of the transfers, reported once through the end hooks.
    static const int kEndOk = 0;
    static const int kErrorFile = 1;
    static const int kErrorSession = 2;
    static const int kErrorConnection = 3;
    static const int kErrorUrl = 4;
    static const int kErrorAbort = 5;

    static const int kDefaultChunk = 1024;
    static const int kFtpPort = 21;
    static const int kHttpPort = 80;
    // FormGet and FormPost answer nothing for a longer body.
    static const size_t kMaxFormBody = 64 * 1024 * 1024;

    SNetwork();
    virtual ~SNetwork();

    // Before each received chunk: total is the announced length (0 when the
    // server gave none), received what came before this chunk. Answers one
    // of the kProgress values; a skipped chunk is not written.
    virtual int OnDownloadProgress(int64_t total, int64_t received, int chunkLength, const char* bytes,
                                   SFile* target, const char* user);
    virtual void OnDownloadEnd(int code, const char* user);

    // Reads url (HTTP, HTTPS or FTP) into target at its position. An HTTP
    // answer other than 2xx fails with kErrorUrl; a body shorter than its
    // announced length fails with kErrorAbort. When the URL does not open
    // but names an existing local file, that file is copied instead.
    bool Download(const char* url, SFile* target, const char* user, int chunkSize = kDefaultChunk);
    // The same without the local-file fallback: only what the server sent
    // counts, whatever files lie on this disk.
    bool DownloadRemote(const char* url, SFile* target, const char* user,
                        int chunkSize = kDefaultChunk);

    // Before each chunk sent: total is what the source held when the upload
    // began, taken what was read from it before this chunk.
    virtual int OnUploadProgress(int64_t total, int64_t taken, const char* user);
    virtual void OnUploadEnd(int code, const char* user);

    // Sends source from its position to its end to path on an FTP server
    // (passive, binary).
    bool Upload(SFile* source, const char* path, const char* server, const char* login, const char* password,
                const char* user, int port = kFtpPort, int chunkSize = kDefaultChunk);

    // The body url answers (query appended after "?" when not empty); empty
    // for a failure, a status other than 2xx or a body over kMaxFormBody.
    SString FormGet(const char* url, const char* query = "");
    // The answer's Content-Length; -1 when it has none or the status is not
    // 2xx. A URL that does not open is measured as a local file.
    int64_t GetUrlSize(const char* url);
    // Posts body as a form over a plain TCP connection and answers what
    // follows the answer's header block. A host or path with a CR, LF or
    // blank is refused (empty): it would change the request.
    SString FormPost(const char* host, const char* path, const char* body, int port = kHttpPort);

    // Opens an address with the user's program for it.
    bool OpenUrl(const char* address);
    // Opens a mail draft through a "mailto:" address.
    void OpenMail(const char* address, const char* subject, const char* message);
    // Hands the message to the system's mail program (Simple MAPI) for the
    // user to edit and send; false when there is none or it refuses.
    bool OpenModalMail(const char* address, const char* subject, const char* message, const char* attachment);

    // The text FormGet reads, at most limit bytes (else empty).
    SString ReadUrlText(const char* url, size_t limit);

    static int GetHostIPs(const char* host, SStringArray* list, int family);
    // The first IPv4 address of host; empty when it has none.
    static SString GetHostIP(const char* host);
    // One address of this computer: a private one (192, 172, 169) when local,
    // else the first that is none of these.
    static SString GetIPAddress(bool local);
    // The rule GetIPAddress applies to this computer's addresses: the first
    // that is not "0.0.0.0" and whose first number is 192, 172 or 169 (local)
    // or none of these (not local); empty when there is none.
    static SString ChooseAddress(const SStringArray& addresses, bool local);

    // Replaces the resolver for the whole process; null restores the
    // system's. Answers the previous one.
    static SHostResolver SetHostResolver(SHostResolver resolver);
    static int SystemResolver(const char* host, SStringArray* list, int family);

private:
    bool DownloadFrom(const char* url, SFile* target, const char* user, int chunkSize, bool localFallback);
    int CopyLocalFile(const char* path, SFile* target);
    int ReadChunks(void* request, SFile* target, const char* user, int chunkSize, int64_t total);
    int UploadTo(SFile* source, const char* path, const char* server, const char* login, const char* password,
                 const char* user, int port, int chunkSize);
    int SendChunks(void* remote, SFile* source, const char* user, int chunkSize);
};
