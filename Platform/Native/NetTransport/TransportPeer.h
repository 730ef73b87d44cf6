// A transport peer over ENet: one UDP socket, its connections, and the
// notifications, calls and timestamps the multiplayer layer reads.
//
// Every ENet connection begins with our own handshake on a control channel:
// the connecting side sends its GUID, its clock and the password; the
// accepting side compares the password in constant time, answers with its
// GUID, its clock and the address it sees, and only then do both sides hand
// up "accepted" (14) and "new incoming connection" (17). A refusal is the
// ENet disconnect's data: 18 no free slots, 23 wrong password, 22 banned;
// 1 is an ordinary disconnect (19), and a silent drop is a lost connection
// (20), or a failed attempt (15) before the handshake ended.
//
// Timestamped packets (first byte 27, then the sender's uint64 clock) and
// calls with a timestamp are converted to this peer's clock on arrival by
// the clock difference measured in the handshake.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Native/NetTransport/BitStream.h"
#include "Platform/Native/NetTransport/SystemAddress.h"
#include "Platform/Native/NetTransport/TransportMessages.h"

struct _ENetHost;
struct _ENetPeer;
struct _ENetEvent;
class TransportPeer;
class NatPunchthroughClient;

struct Packet
{
    SystemAddress systemAddress;
    uint64_t guid = 0;
    std::vector<uint8_t> data;
    size_t length() const { return data.size(); }
};

// What a call's handler receives.
struct RPCParameters
{
    const uint8_t* input = nullptr;
    size_t numberOfBitsOfData = 0;
    SystemAddress sender;
    uint64_t remoteTimestamp = 0;
    bool hasTimestamp = false;
    const char* functionName = "";
    TransportPeer* recipient = nullptr;
};
using RPCHandler = void (*)(RPCParameters* parameters);

class TransportPeer
{
public:
    static constexpr unsigned kOrderingChannels = 8;

    TransportPeer();
    ~TransportPeer();
    TransportPeer(const TransportPeer&) = delete;
    TransportPeer& operator=(const TransportPeer&) = delete;

    // Binds 127.0.0.1 unless bindAddress says otherwise; port 0 picks a free
    // one. maxConnections bounds every connection, both ways.
    bool Startup(unsigned maxConnections, uint16_t port, const char* bindAddress = "127.0.0.1");
    void SetMaximumIncomingConnections(unsigned count) { m_MaxIncoming = count; }
    unsigned GetMaximumIncomingConnections() const { return m_MaxIncoming; }
    // Sends disconnects and waits up to blockMilliseconds for them to go out.
    void Shutdown(unsigned blockMilliseconds);
    bool IsActive() const { return m_Host != nullptr; }

    // Dotted text only (host names are resolved by the caller). The attempt
    // runs for attempts × interval before it reports 15.
    bool Connect(const char* host, uint16_t port, const std::string& password, unsigned attempts = 12,
                 unsigned intervalMilliseconds = 500);
    void CloseConnection(const SystemAddress& address, bool notify);
    bool IsConnected(const SystemAddress& address) const;
    unsigned NumberOfConnections() const;
    unsigned GetMaximumNumberOfPeers() const { return m_MaxConnections; }

    void SetIncomingPassword(const std::string& password) { m_IncomingPassword = password; }
    bool HasIncomingPassword() const { return !m_IncomingPassword.empty(); }
    // Connections from the address are refused with 22 while it is listed.
    void AddToBanList(const SystemAddress& address) { m_Banned.push_back(address.binaryAddress); }

    // Broadcast sends to every connection but target; otherwise to target.
    bool Send(const BitStream& stream, PacketPriority priority, PacketReliability reliability, uint8_t channel,
              const SystemAddress& target, bool broadcast);
    bool Send(const uint8_t* data, size_t size, PacketPriority priority, PacketReliability reliability, uint8_t channel,
              const SystemAddress& target, bool broadcast);

    // An unconnected ping to a peer at the dotted address: outside every
    // connection, answered by any started peer there. Its pong arrives as a
    // packet of 9 bytes from that address: 28 (pong), then the uint64 time
    // of this peer's clock (GetTime) at which the ping left. False when this
    // peer is not started, the address is not dotted text or the send fails.
    bool Ping(const char* host, uint16_t port);

    // Takes the next packet; calls (11) are run by their handlers first.
    Packet* Receive();
    // Takes the next packet, calls included, so that they keep their order
    // with the other messages (HandleRPCPacket runs them).
    Packet* ReceiveIgnoreRPC();
    void DeallocatePacket(Packet* packet);

    void RegisterAsRemoteProcedureCall(const std::string& name, RPCHandler handler);
    void UnregisterAsRemoteProcedureCall(const std::string& name);
    // A call: 11, the name, a timestamp bit and the uint64 time when set, the
    // payload's bit count and its bits.
    bool RPC(const std::string& name, const BitStream& payload, PacketPriority priority, PacketReliability reliability,
             uint8_t channel, const SystemAddress& target, bool broadcast, const uint64_t* timestamp);
    static void WriteRPC(BitStream& out, const std::string& name, const BitStream& payload, const uint64_t* timestamp);
    // Runs the handler of a received call; false with a reason when the call
    // is malformed or its name unknown.
    bool HandleRPCPacket(const uint8_t* data, size_t size, const SystemAddress& sender, std::string& error);

    // Milliseconds of this peer's clock.
    static uint64_t GetTime();
    uint64_t GetGuid() const { return m_Guid; }
    static std::string GuidToString(uint64_t guid);
    // The address that peers see for this one: what the last accepting side
    // reported, else the bound address.
    SystemAddress GetExternalID() const;
    SystemAddress GetInternalID() const { return m_BoundAddress; }
    uint16_t GetPort() const { return m_Host != nullptr ? m_BoundAddress.port : 0; }
    // The owner of the peer, for call handlers that reach it through
    // RPCParameters::recipient.
    void SetUserData(void* data) { m_UserData = data; }
    // While attached, the facilitator's go-ahead arrives as the result it
    // stands for (NatPunchthrough.h).
    void SetNatPunchthroughClient(NatPunchthroughClient* client) { m_NatClient = client; }
    void* GetUserData() const { return m_UserData; }

private:
    struct Connection;
    void Pump();
    // ENet's hook for raw datagrams: answers pings, queues pongs, and leaves
    // every other datagram to ENet.
    static int InterceptUnconnected(_ENetHost* host, _ENetEvent* event);
    void HandleEvent(_ENetEvent& event);
    void HandleControl(Connection& connection, const uint8_t* data, size_t size);
    void HandleData(Connection& connection, const uint8_t* data, size_t size);
    void PushNotification(uint8_t id, const SystemAddress& address, uint64_t guid);
    Connection* FindConnection(const SystemAddress& address) const;
    bool SendTo(Connection& connection, const uint8_t* data, size_t size, PacketReliability reliability,
                uint8_t channel);
    void SendHandshake(Connection& connection, uint8_t kind, const uint64_t* echo);

    _ENetHost* m_Host = nullptr;
    SystemAddress m_BoundAddress;
    SystemAddress m_ReportedAddress;
    unsigned m_MaxConnections = 0;
    unsigned m_MaxIncoming = 0;
    uint64_t m_Guid = 0;
    std::string m_IncomingPassword;
    std::vector<uint32_t> m_Banned;
    std::map<_ENetPeer*, std::unique_ptr<Connection>> m_Connections;
    std::deque<Packet*> m_Queue;
    std::map<std::string, RPCHandler> m_Calls;
    void* m_UserData = nullptr;
    NatPunchthroughClient* m_NatClient = nullptr;
};
