// A peer's IPv4 address and port, as the transport names peers.
#pragma once

#include <cstdint>
#include <string>

struct SystemAddress
{
    // Host order: 127.0.0.1 is 0x7f000001. Zero with port 0 is "unassigned".
    uint32_t binaryAddress = 0;
    uint16_t port = 0;

    SystemAddress() = default;
    SystemAddress(uint32_t address, uint16_t inPort) : binaryAddress(address), port(inPort) {}

    // Parses dotted text ("127.0.0.1"); anything else leaves the address 0
    // and returns false. Host names are never resolved here.
    bool SetBinaryAddress(const char* text);
    // "a.b.c.d" without the port; ToString adds "|port" as the logs show it.
    std::string ToStringNoPort() const;
    std::string ToString() const;
    bool IsUnassigned() const { return binaryAddress == 0 && port == 0; }

    friend bool operator==(const SystemAddress& a, const SystemAddress& b)
    {
        return a.binaryAddress == b.binaryAddress && a.port == b.port;
    }
    friend bool operator!=(const SystemAddress& a, const SystemAddress& b) { return !(a == b); }
};

inline const SystemAddress kUnassignedSystemAddress{};
