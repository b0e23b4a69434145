// The SDK's client-side internet services. Names resolve through one
// replaceable resolver, so that a test (or another name service) can stand
// in for the system's.
#pragma once

#include "SString.h"
#include "SStringArray.h"

// Appends the addresses of host as dotted IPv4 texts (an IPv6 result reads
// "0.0.0.0"); family 0 any, 2 IPv4. Answers the count appended, 0 on failure.
typedef int (*SHostResolver)(const char* host, SStringArray* list, int family);

class SNetwork {
public:
    SNetwork();
    virtual ~SNetwork();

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
};
