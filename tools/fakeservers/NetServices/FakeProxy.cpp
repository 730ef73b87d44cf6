#include "tools/fakeservers/NetServices/FakeProxy.h"

namespace fakenet
{
namespace
{
constexpr uint8_t kRequestClientInit = 131;
constexpr uint8_t kClientConnect = 132;
constexpr uint8_t kClientRelay = 133;
constexpr uint8_t kServerRelay = 134;
constexpr uint8_t kRelayedToServer = 135;
constexpr uint8_t kServerInit = 136;
constexpr int32_t kProtocolVersion = 1;
}  // namespace

bool FakeProxy::Start(uint16_t port, unsigned connections)
{
    if (!m_Peer.Startup(connections, port))
        return false;
    m_Peer.SetMaximumIncomingConnections(connections);
    return true;
}

void FakeProxy::Update()
{
    if (!m_Peer.IsActive())
        return;
    while (Packet* packet = m_Peer.ReceiveIgnoreRPC())
    {
        Answer(*packet);
        m_Peer.DeallocatePacket(packet);
    }
}

void FakeProxy::Send(const BitStream& stream, const SystemAddress& target)
{
    m_Peer.Send(stream, PacketPriority::kHigh, PacketReliability::kReliableOrdered, 0, target, false);
}

void FakeProxy::ToServer(uint64_t client, const uint8_t* message, size_t size)
{
    auto server = m_ServerOf.find(client);
    if (server == m_ServerOf.end())
        return;
    BitStream relayed;
    relayed.Write8(kRelayedToServer);
    relayed.WriteAddress(m_ClientAddress[client]);
    relayed.WriteBytes(message, size);
    Send(relayed, server->second);
    ++m_Relayed;
}

void FakeProxy::Answer(const Packet& packet)
{
    const std::vector<uint8_t>& data = packet.data;
    if (data.empty())
        return;
    BitStream in(data.data(), data.size());
    in.IgnoreBits(8);
    switch (data[0])
    {
    case kServerInit:
    {
        BitStream answer;
        answer.Write8(kServerInit);
        answer.WriteInt32(kVersion);
        answer.Write16(m_RelayPort);
        Send(answer, packet.systemAddress);
        return;
    }
    case kClientConnect:
    {
        int32_t one = 0;
        SystemAddress server;
        if (!in.ReadInt32(one) || !in.ReadAddress(server))
            return;
        m_ServerOf[packet.guid] = server;
        m_ClientAddress[packet.guid] = packet.systemAddress;
        BitStream request;
        request.Write8(kRequestClientInit);
        request.WriteInt32(kVersion);
        request.WriteInt32(kProtocolVersion);
        ToServer(packet.guid, request.GetData(), request.GetNumberOfBytesUsed());
        return;
    }
    case kServerRelay:
    {
        SystemAddress player;
        if (!in.ReadAddress(player) || data.size() <= 7)
            return;
        m_Peer.Send(data.data() + 7, data.size() - 7, PacketPriority::kHigh, PacketReliability::kReliableOrdered,
                    0, player, false);
        ++m_Relayed;
        return;
    }
    case TransportMessage::kDisconnectionNotification:
    case TransportMessage::kConnectionLost:
        if (m_ServerOf.count(packet.guid) != 0)
        {
            const uint8_t gone = TransportMessage::kDisconnectionNotification;
            ToServer(packet.guid, &gone, 1);
            m_ServerOf.erase(packet.guid);
            m_ClientAddress.erase(packet.guid);
        }
        return;
    case TransportMessage::kNewIncomingConnection:
        return;
    case kClientRelay:
        if (data.size() > 1)
            ToServer(packet.guid, data.data() + 1, data.size() - 1);
        return;
    default:
        // Any other message of a relayed client (its calls) goes to its server.
        if (m_ServerOf.count(packet.guid) != 0)
            ToServer(packet.guid, data.data(), data.size());
        return;
    }
}
}  // namespace fakenet
