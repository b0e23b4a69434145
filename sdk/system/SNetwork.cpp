// Winsock must come before windows.h.
#include <winsock2.h>
#include <ws2tcpip.h>

#include "SNetwork.h"

#include <cstring>

namespace {

SHostResolver g_resolver = nullptr;

bool IsPrivateFirstPart(const SString& address)
{
    SString first = address.LeftTo('.');
    return first == "192" || first == "172" || first == "169";
}

}  // namespace

SNetwork::SNetwork() = default;
SNetwork::~SNetwork() = default;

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
    int count = GetHostIPs(name, &list, 0);
    for (int i = 0; i < count; i++) {
        SString address = list.Get(i);
        if (address == "0.0.0.0")
            continue;
        if (IsPrivateFirstPart(address) == local)
            return address;
    }
    return SString();
}
