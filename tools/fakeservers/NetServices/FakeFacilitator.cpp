#include "tools/fakeservers/NetServices/FakeFacilitator.h"

#include "Platform/Native/NetTransport/NatPunchthrough.h"

namespace fakenet
{
bool FakeFacilitator::Start(uint16_t port, unsigned connections)
{
    if (!m_Peer.Startup(connections, port))
        return false;
    m_Peer.SetMaximumIncomingConnections(connections);
    return true;
}

void FakeFacilitator::Update()
{
    if (!m_Peer.IsActive())
        return;
    while (Packet* packet = m_Peer.Receive())
    {
        Answer(*packet);
        m_Peer.DeallocatePacket(packet);
    }
}

void FakeFacilitator::Send(const BitStream& stream, const SystemAddress& target)
{
    m_Peer.Send(stream, PacketPriority::kHigh, PacketReliability::kReliableOrdered, 0, target, false);
}

void FakeFacilitator::Answer(const Packet& packet)
{
    if (packet.data.empty())
        return;
    switch (packet.data[0])
    {
    case TransportMessage::kNewIncomingConnection:
        m_Peers[packet.guid] = packet.systemAddress;
        return;
    case TransportMessage::kDisconnectionNotification:
    case TransportMessage::kConnectionLost:
        m_Peers.erase(packet.guid);
        return;
    case NatMessage::kOpenRequest:
        break;
    default:
        return;
    }
    BitStream in(packet.data.data(), packet.data.size());
    in.IgnoreBits(8);
    uint64_t target = 0;
    if (!in.Read64(target))
        return;
    ++m_Requests;
    auto found = m_Peers.find(target);
    BitStream toAsker, toTarget;
    if (found == m_Peers.end() || m_Outcome == PunchthroughOutcome::kLoseTarget)
    {
        toAsker.Write8(found == m_Peers.end() ? NatMessage::kTargetNotConnected : NatMessage::kConnectionToTargetLost);
        toAsker.Write64(target);
        Send(toAsker, packet.systemAddress);
        return;
    }
    const bool open = m_Outcome == PunchthroughOutcome::kOpen;
    const uint8_t id = open ? NatMessage::kGoAhead : NatMessage::kPunchthroughFailed;
    toAsker.Write8(id);
    toTarget.Write8(id);
    if (open)
    {
        toAsker.WriteAddress(found->second);
        toTarget.WriteAddress(packet.systemAddress);
    }
    toAsker.WriteBit(true);
    toTarget.WriteBit(false);
    Send(toAsker, packet.systemAddress);
    Send(toTarget, found->second);
}
}  // namespace fakenet
