// Host names to IPv4 addresses through the system's resolver. Callers pass
// a setting's host name; dotted text comes back as it is without a lookup.
#pragma once

#include <cstdint>

namespace SocketLayer
{
// The first IPv4 address of the name, in host order; false when the name is
// empty or does not resolve.
bool DomainNameToIP(const char* name, uint32_t& address);
}  // namespace SocketLayer
