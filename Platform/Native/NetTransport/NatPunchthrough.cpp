/*
 * Sends the request for a path to another peer and rewrites the facilitator's go-ahead into the
 * success packet handed up, with the attached peer holding a pointer back to this client.
 */
#include "Platform/Native/NetTransport/NatPunchthrough.h"

#include "Platform/Native/NetTransport/BitStream.h"
#include "Platform/Native/NetTransport/TransportPeer.h"

void NatPunchthroughClient::Attach(TransportPeer* peer)
{
    // Unhooks the client from its former peer first, so that peer does not keep pointing here.
    Detach();
    m_Peer = peer;
    if (m_Peer != nullptr)
        m_Peer->SetNatPunchthroughClient(this);
}

void NatPunchthroughClient::Detach()
{
    if (m_Peer != nullptr)
        m_Peer->SetNatPunchthroughClient(nullptr);
    m_Peer = nullptr;
}

bool NatPunchthroughClient::OpenNAT(uint64_t target, const SystemAddress& facilitator)
{
    if (m_Peer == nullptr)
        return false;
    BitStream request;
    request.Write8(NatMessage::kOpenRequest);
    request.Write64(target);
    return m_Peer->Send(request, PacketPriority::kHigh, PacketReliability::kReliableOrdered, 0, facilitator, false);
}

bool NatPunchthroughClient::Translate(Packet& packet)
{
    if (packet.data.empty() || packet.data[0] != NatMessage::kGoAhead)
        return false;
    BitStream in(packet.data.data(), packet.data.size());
    in.IgnoreBits(8);
    SystemAddress other;
    bool asked = false;
    // Both fields are read into locals before the packet is touched, so a short go-ahead stays
    // unchanged.
    if (!in.ReadAddress(other) || !in.ReadBit(asked))
        return false;
    packet.systemAddress = other;
    packet.data = {NatMessage::kPunchthroughSucceeded, uint8_t(asked ? 1 : 0)};
    return true;
}
