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

    static int GetHostIPs(const char* host, SStringArray* list, int family);
    // The first IPv4 address of host; empty when it has none.
    static SString GetHostIP(const char* host);
    // One address of this computer: a private one (192, 172, 169) when local,
    // else the first that is none of these.
    static SString GetIPAddress(bool local);

    // Replaces the resolver for the whole process; null restores the
    // system's. Answers the previous one.
    static SHostResolver SetHostResolver(SHostResolver resolver);
    static int SystemResolver(const char* host, SStringArray* list, int family);

private:
    bool DownloadFrom(const char* url, SFile* target, const char* user, int chunkSize, bool localFallback);
    int CopyLocalFile(const char* path, SFile* target);
    int ReadChunks(void* request, SFile* target, const char* user, int chunkSize, int64_t total);
};
