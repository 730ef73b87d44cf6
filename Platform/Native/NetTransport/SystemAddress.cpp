/*
 * Converts IPv4 addresses between dotted text and a host-order number; parsing leaves the port
 * alone.
 */
#include "Platform/Native/NetTransport/SystemAddress.h"

#include <arpa/inet.h>
#include <cstdio>

bool SystemAddress::SetBinaryAddress(const char* text)
{
    in_addr parsed{};
    if (text == nullptr || inet_pton(AF_INET, text, &parsed) != 1)
    {
        binaryAddress = 0;
        return false;
    }
    binaryAddress = ntohl(parsed.s_addr);
    return true;
}

std::string SystemAddress::ToStringNoPort() const
{
    char text[16];
    std::snprintf(text, sizeof(text), "%u.%u.%u.%u", (binaryAddress >> 24) & 0xffu, (binaryAddress >> 16) & 0xffu,
                  (binaryAddress >> 8) & 0xffu, binaryAddress & 0xffu);
    return text;
}

std::string SystemAddress::ToString() const
{
    return ToStringNoPort() + "|" + std::to_string(port);
}
