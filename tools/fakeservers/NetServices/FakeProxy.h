// A relay proxy on 127.0.0.1. A server connected to it asks for relaying
// (136) and is answered with the proxy version and a relay port (0 when the
// scenario has none). A client asks to be joined to a server (132): the
// proxy tells that server of the new player (135, the player's address,
// then 131 with the proxy version and the protocol version), and from then
// on hands the server every message of the client (its state messages
// without their 133 prefix) behind 135 and the client's address, and the
// client every message the server sends it behind 134 and its address. A
// client that goes is reported to its server as 19.
#pragma once

#include <cstdint>
#include <map>

#include "Platform/Native/NetTransport/SystemAddress.h"
#include "Platform/Native/NetTransport/TransportPeer.h"

namespace fakenet
{
class FakeProxy
{
public:
    static constexpr int32_t kVersion = 1;
    explicit FakeProxy(uint16_t relayPort = 10747) : m_RelayPort(relayPort) {}
    bool Start(uint16_t port = 0, unsigned connections = 32);
    uint16_t GetPort() const { return m_Peer.GetPort(); }
    SystemAddress GetAddress() const { return SystemAddress(0x7f000001u, GetPort()); }
    void Update();
    int GetRelayedCount() const { return m_Relayed; }

private:
    void Answer(const Packet& packet);
    void ToServer(uint64_t client, const uint8_t* message, size_t size);
    void Send(const BitStream& stream, const SystemAddress& target);

    uint16_t m_RelayPort;
    TransportPeer m_Peer;
    // Each relayed client's server.
    std::map<uint64_t, SystemAddress> m_ServerOf;
    std::map<uint64_t, SystemAddress> m_ClientAddress;
    int m_Relayed = 0;
};
}  // namespace fakenet
