/*
 * Resolves a host name to one IPv4 address in host order, trying dotted text before asking the
 * system resolver.
 */
#include "Platform/Native/NetTransport/SocketLayer.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>

#include <cstring>

bool SocketLayer::DomainNameToIP(const char* name, uint32_t& address)
{
    if (name == nullptr || *name == 0)
        return false;
    in_addr dotted{};
    if (inet_pton(AF_INET, name, &dotted) == 1)
    {
        address = ntohl(dotted.s_addr);
        return true;
    }
    addrinfo hints{};
    // Restricting the answer to IPv4 is what makes copying it into a sockaddr_in below valid.
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(name, nullptr, &hints, &found) != 0 || found == nullptr)
        return false;
    sockaddr_in ipv4{};
    std::memcpy(&ipv4, found->ai_addr, sizeof ipv4);
    freeaddrinfo(found);
    address = ntohl(ipv4.sin_addr.s_addr);
    return true;
}
