// A NAT facilitator on 127.0.0.1: it knows its connected peers by GUID and
// answers a peer's request for a path to another (70) with the scenario's
// outcome: the go-ahead to both sides (72), a failure (73) to both, the
// connection to the target lost (71), or, for a target it does not know,
// 69.
#pragma once

#include <cstdint>
#include <map>

#include "Platform/Native/NetTransport/SystemAddress.h"
#include "Platform/Native/NetTransport/TransportPeer.h"

namespace fakenet
{
enum class PunchthroughOutcome
{
    kOpen,
    kFail,
    kLoseTarget,
};

class FakeFacilitator
{
public:
    explicit FakeFacilitator(PunchthroughOutcome outcome = PunchthroughOutcome::kOpen) : m_Outcome(outcome) {}
    bool Start(uint16_t port = 0, unsigned connections = 32);
    uint16_t GetPort() const { return m_Peer.GetPort(); }
    SystemAddress GetAddress() const { return SystemAddress(0x7f000001u, GetPort()); }
    void Update();
    int GetRequestCount() const { return m_Requests; }

private:
    void Answer(const Packet& packet);
    void Send(const BitStream& stream, const SystemAddress& target);

    PunchthroughOutcome m_Outcome;
    TransportPeer m_Peer;
    std::map<uint64_t, SystemAddress> m_Peers;
    int m_Requests = 0;
};
}  // namespace fakenet
