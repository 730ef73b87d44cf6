/*
 * Carries messages between peers over one ENet host and hands them up through a single queue of
 * packets. Connect, CloseConnection and Send only give work to ENet; Pump, reached through Receive
 * or ReceiveIgnoreRPC, services the host and passes its events to HandleEvent, which drives the
 * handshake, filters data and queues notifications. A peer that is not polled therefore neither
 * finishes a handshake nor answers a ping. The connection map, keyed by ENet's peer pointer, is
 * the state these paths share. Startup must succeed before connecting or sending, and after
 * Shutdown the peer can be started again.
 */
#include "Platform/Native/NetTransport/TransportPeer.h"

#include <enet/enet.h>

#include <arpa/inet.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <random>

#include "Platform/Native/NetTransport/NatPunchthrough.h"
#include "Platform/Native/NetTransport/StringCompressor.h"

namespace
{
// Data uses channels 0 to 7, so the handshake has channel 8 to itself and the host needs nine.
// Send clamps its channel so that no message from above lands here.
constexpr uint8_t kControlChannel = TransportPeer::kOrderingChannels;
constexpr size_t kChannelCount = TransportPeer::kOrderingChannels + 1;

// Handshake kinds on the control channel.
constexpr uint8_t kHello = 1;
// A hello comes from the side that called Connect and a welcome from the side that accepted;
// HandleControl ignores a kind that arrives at the wrong end.
constexpr uint8_t kWelcome = 2;

// Disconnect data: why a connection ended.
constexpr uint32_t kCloseNotify = 1;

// ENet's setup is global to the process, while several peers may live in it. The flag is therefore
// shared by all of them, and teardown waits for process exit instead of the end of one peer.
void InitializeENetOnce()
{
    static std::once_flag once;
    std::call_once(once, [] {
        enet_initialize();
        std::atexit(enet_deinitialize);
    });
}

SystemAddress FromENet(const ENetAddress& address)
{
    return SystemAddress(ntohl(address.host), address.port);
}

// Every byte is looked at whatever the lengths, so the time taken says
// nothing about how much of a guess was right.
bool SamePasswordConstantTime(const std::string& expected, const std::string& given)
{
    const size_t length = expected.size() > given.size() ? expected.size() : given.size();
    // The lengths count as a difference of their own because missing bytes are read as zero below.
    // Without this, "ab" would match "ab" followed by a zero byte; here 2 ^ 3 = 1 keeps the result
    // nonzero.
    unsigned difference = unsigned(expected.size() ^ given.size());
    for (size_t i = 0; i < length; ++i)
    {
        const uint8_t a = i < expected.size() ? uint8_t(expected[i]) : 0;
        const uint8_t b = i < given.size() ? uint8_t(given[i]) : 0;
        difference |= unsigned(a ^ b);
    }
    return difference == 0;
}

// Stores the time most significant byte first: 0x0102 puts 1 in at[6] and 2 in at[7]. HandleData
// uses this pair on bytes written by BitStream::Write64, so the two layouts have to agree.
void WriteTime(uint8_t* at, uint64_t time)
{
    for (int i = 7; i >= 0; --i, time >>= 8)
        at[i] = uint8_t(time);
}

uint64_t ReadTime(const uint8_t* at)
{
    uint64_t time = 0;
    for (int i = 0; i < 8; ++i)
        time = (time << 8) | at[i];
    return time;
}

// Unconnected pings travel outside ENet's protocol on the host's socket:
// three marker bytes, the kind, and the pinging side's clock, which the
// pong echoes. A datagram of any other length or marker is ENet's.
constexpr uint8_t kUnconnectedMarker[3] = {0xFE, 0x4C, 0x50};
constexpr uint8_t kUnconnectedPing = 1;
constexpr uint8_t kUnconnectedPong = 2;
constexpr size_t kUnconnectedSize = 12;

// The peer whose host is being serviced on this thread: ENet's intercept
// hook has no user data of its own.
thread_local TransportPeer* tServicing = nullptr;

// Bytes 0 to 2 hold the marker, byte 3 the kind and bytes 4 to 11 the time, 12 in all. True means
// that the socket took the whole datagram, not that it arrived.
bool SendUnconnected(ENetSocket socket, const ENetAddress& to, uint8_t kind, uint64_t time)
{
    uint8_t bytes[kUnconnectedSize] = {kUnconnectedMarker[0], kUnconnectedMarker[1], kUnconnectedMarker[2], kind};
    WriteTime(bytes + 4, time);
    ENetBuffer buffer;
    buffer.data = bytes;
    buffer.dataLength = sizeof(bytes);
    return enet_socket_send(socket, &to, &buffer, 1) == int(sizeof(bytes));
}
}  // namespace

// Returning 0 lets ENet parse the datagram; returning 1 tells it that the datagram is used up. The
// length is compared first, so the marker bytes are read only from a datagram that has them. One
// with the right marker but another kind is swallowed without an answer.
int TransportPeer::InterceptUnconnected(_ENetHost* host, _ENetEvent*)
{
    const uint8_t* bytes = host->receivedData;
    if (host->receivedDataLength != kUnconnectedSize || bytes[0] != kUnconnectedMarker[0] ||
        bytes[1] != kUnconnectedMarker[1] || bytes[2] != kUnconnectedMarker[2])
        return 0;
    // Pump sets this pointer, but the servicing loop in Shutdown does not, so pings and pongs that
    // arrive during a shutdown are consumed and dropped.
    TransportPeer* peer = tServicing;
    if (peer == nullptr || peer->m_Host != host)
        return 1;
    // A pong is no larger than its ping: answering never multiplies traffic.
    if (bytes[3] == kUnconnectedPing)
        SendUnconnected(host->socket, host->receivedAddress, kUnconnectedPong, ReadTime(bytes + 4));
    else if (bytes[3] == kUnconnectedPong)
    {
        // A pong gets no guid, since no handshake has told us whose address this is. The echoed
        // time is our own clock from when the ping left, so it needs no conversion, and the reader
        // can subtract it from GetTime() for the round trip.
        Packet* packet = new Packet;
        packet->systemAddress = FromENet(host->receivedAddress);
        packet->data.assign(9, 0);
        packet->data[0] = TransportMessage::kPong;
        WriteTime(packet->data.data() + 1, ReadTime(bytes + 4));
        peer->m_Queue.push_back(packet);
    }
    return 1;
}

// Success only says that the ping left. The answer, if one comes, is queued by
// InterceptUnconnected during a later Pump, and nothing reports a ping that stays unanswered.
bool TransportPeer::Ping(const char* host, uint16_t port)
{
    SystemAddress target;
    if (m_Host == nullptr || host == nullptr || !target.SetBinaryAddress(host) || port == 0)
        return false;
    ENetAddress address{};
    address.host = htonl(target.binaryAddress);
    address.port = port;
    return SendUnconnected(m_Host->socket, address, kUnconnectedPing, GetTime());
}

struct TransportPeer::Connection
{
    // Owned by the ENet host and valid only until enet_host_destroy, which is why Shutdown clears
    // the map right after it.
    ENetPeer* peer = nullptr;
    SystemAddress address;
    uint64_t guid = 0;
    // Decides which end of the handshake we play, and whether a failure before its end is
    // reported: only an attempt started here is known to the layer above.
    bool outgoing = false;
    // Set on the accepting side once the password matches, and on the connecting side once the
    // welcome is read. Until then Send skips the connection and its incoming data is dropped.
    bool established = false;
    // Set when this side ended the connection: ENet's own disconnect event
    // for it is then no news to the layer above.
    bool closing = false;
    // Remote clock minus ours, in milliseconds.
    int64_t clockOffset = 0;
    // Kept from Connect until the welcome arrives, because the hello that carries it can only go
    // out once ENet reports the connection.
    std::string password;
};

TransportPeer::TransportPeer()
{
    InitializeENetOnce();
    std::random_device device;
    // random_device yields 32 bits at a time, so two draws fill the 64-bit GUID. It is drawn once
    // per object and survives a Shutdown and a new Startup.
    m_Guid = (uint64_t(device()) << 32) | device();
}

TransportPeer::~TransportPeer()
{
    // With 0 the waiting loop does not run, but the disconnects are still flushed to the socket
    // once.
    Shutdown(0);
}

// The steady clock does not jump when the system time is set, but its starting point is arbitrary.
// Times from another machine mean nothing here until the connection's clockOffset has been
// applied.
uint64_t TransportPeer::GetTime()
{
    using namespace std::chrono;
    return uint64_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

std::string TransportPeer::GuidToString(uint64_t guid)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%llu", static_cast<unsigned long long>(guid));
    return text;
}

// Fails when already started, so a running host is not replaced. The incoming limit is left as it
// was, and it begins at 0: a peer that should accept connections also needs
// SetMaximumIncomingConnections.
bool TransportPeer::Startup(unsigned maxConnections, uint16_t port, const char* bindAddress)
{
    if (m_Host != nullptr || maxConnections == 0)
        return false;
    ENetAddress address{};
    if (enet_address_set_host_ip(&address, bindAddress != nullptr ? bindAddress : "127.0.0.1") != 0)
        return false;
    address.port = port;
    m_Host = enet_host_create(&address, maxConnections, kChannelCount, 0, 0);
    if (m_Host == nullptr)
        return false;
    m_Host->intercept = &TransportPeer::InterceptUnconnected;
    // Asked back from the socket because port 0 lets the system choose; GetPort and GetInternalID
    // must give the real number.
    ENetAddress bound{};
    enet_socket_get_address(m_Host->socket, &bound);
    m_BoundAddress = FromENet(bound);
    m_ReportedAddress = SystemAddress();
    m_MaxConnections = maxConnections;
    return true;
}

void TransportPeer::Shutdown(unsigned blockMilliseconds)
{
    if (m_Host == nullptr)
        return;
    // Only a connected peer has anyone to tell; attempts still under way end
    // at once, so that a shutdown never waits on them.
    for (auto it = m_Connections.begin(); it != m_Connections.end();)
    {
        if (it->first->state != ENET_PEER_STATE_CONNECTED)
        {
            // A reset raises no disconnect event, so the entry has to be removed here or the loop
            // below would wait for it until the deadline.
            enet_peer_reset(it->first);
            it = m_Connections.erase(it);
            continue;
        }
        it->second->closing = true;
        enet_peer_disconnect(it->first, kCloseNotify);
        ++it;
    }
    const uint64_t until = GetTime() + blockMilliseconds;
    ENetEvent event;
    while (!m_Connections.empty() && GetTime() < until)
    {
        // Waits at most 1 ms per pass, so the deadline is checked often. Each disconnect event
        // removes its entry, and the loop ends early once none are left.
        if (enet_host_service(m_Host, &event, 1) <= 0)
            continue;
        if (event.type == ENET_EVENT_TYPE_DISCONNECT)
            m_Connections.erase(event.peer);
        else if (event.type == ENET_EVENT_TYPE_RECEIVE)
            enet_packet_destroy(event.packet);
    }
    // Pushes out whatever is still queued; with a wait of 0 this is what sends the disconnects.
    enet_host_flush(m_Host);
    enet_host_destroy(m_Host);
    m_Host = nullptr;
    m_Connections.clear();
    // Only packets still in the queue are deleted. Those already handed out belong to the caller
    // until DeallocatePacket.
    for (Packet* packet : m_Queue)
        delete packet;
    m_Queue.clear();
    m_ReportedAddress = SystemAddress();
}

// True means that an attempt is under way or a connection already exists, not that it succeeded;
// the outcome arrives later as a notification.
bool TransportPeer::Connect(const char* host, uint16_t port, const std::string& password, unsigned attempts,
                            unsigned intervalMilliseconds)
{
    SystemAddress target;
    if (m_Host == nullptr || !target.SetBinaryAddress(host) || port == 0)
        return false;
    target.port = port;
    // An attempt still in its handshake is left to run, without a second one or a message.
    // Connections that are closing are not found, so reconnecting need not wait for the old
    // disconnect to finish.
    if (Connection* existing = FindConnection(target))
    {
        if (existing->established)
            PushNotification(TransportMessage::kAlreadyConnected, target, existing->guid);
        return true;
    }
    ENetAddress address{};
    address.host = htonl(target.binaryAddress);
    address.port = port;
    ENetPeer* peer = enet_host_connect(m_Host, &address, kChannelCount, 0);
    if (peer == nullptr)
        return false;
    // The defaults give 12 * 500 = 6000 ms. Minimum and maximum are equal, so elapsed time without
    // an acknowledgement decides. The setting is not changed after the handshake, so it also
    // governs how soon a silent drop is noticed.
    const unsigned span = (attempts > 0 ? attempts : 1) * (intervalMilliseconds > 0 ? intervalMilliseconds : 1);
    enet_peer_timeout(peer, 0, span, span);
    auto connection = std::make_unique<Connection>();
    connection->peer = peer;
    connection->address = target;
    connection->outgoing = true;
    connection->password = password;
    // The entry must exist before the next Pump: finding it is how HandleEvent tells our own
    // connection from an incoming one.
    m_Connections[peer] = std::move(connection);
    enet_host_flush(m_Host);
    return true;
}

void TransportPeer::CloseConnection(const SystemAddress& address, bool notify)
{
    Connection* connection = FindConnection(address);
    if (connection == nullptr)
        return;
    if (notify)
    {
        connection->closing = true;
        enet_peer_disconnect(connection->peer, kCloseNotify);
        enet_host_flush(m_Host);
        return;
    }
    // A reset tells the other side nothing, so it notices only by timeout. No event follows here
    // either, hence the entry is erased at once. The pointer is copied first because the erase
    // destroys the connection that holds it.
    ENetPeer* peer = connection->peer;
    enet_peer_reset(peer);
    m_Connections.erase(peer);
}

// Skips closing connections, so an address may have an old entry that is closing beside a new one.
// The result points into the map and is valid only until that entry is erased.
TransportPeer::Connection* TransportPeer::FindConnection(const SystemAddress& address) const
{
    for (const auto& [peer, connection] : m_Connections)
        if (connection->address == address && !connection->closing)
            return connection.get();
    return nullptr;
}

bool TransportPeer::IsConnected(const SystemAddress& address) const
{
    const Connection* connection = FindConnection(address);
    return connection != nullptr && connection->established;
}

unsigned TransportPeer::NumberOfConnections() const
{
    unsigned count = 0;
    for (const auto& [peer, connection] : m_Connections)
        count += connection->established && !connection->closing ? 1 : 0;
    return count;
}

SystemAddress TransportPeer::GetExternalID() const
{
    return m_ReportedAddress.IsUnassigned() ? m_BoundAddress : m_ReportedAddress;
}

bool TransportPeer::SendTo(Connection& connection, const uint8_t* data, size_t size, PacketReliability reliability,
                           uint8_t channel)
{
    const enet_uint32 flags = reliability == PacketReliability::kReliableOrdered ? ENET_PACKET_FLAG_RELIABLE : 0;
    ENetPacket* packet = enet_packet_create(data, size, flags);
    if (packet == nullptr)
        return false;
    // ENet takes ownership of the packet only when the send is accepted; on failure it is still
    // ours and would leak without the destroy. Success means queued, not delivered.
    if (enet_peer_send(connection.peer, channel, packet) != 0)
    {
        enet_packet_destroy(packet);
        return false;
    }
    return true;
}

bool TransportPeer::Send(const BitStream& stream, PacketPriority priority, PacketReliability reliability,
                         uint8_t channel, const SystemAddress& target, bool broadcast)
{
    return Send(stream.GetData(), stream.GetNumberOfBytesUsed(), priority, reliability, channel, target, broadcast);
}

bool TransportPeer::Send(const uint8_t* data, size_t size, PacketPriority, PacketReliability reliability,
                         uint8_t channel, const SystemAddress& target, bool broadcast)
{
    if (m_Host == nullptr || size == 0)
        return false;
    // Channel 8 is the handshake's, where the receiver would parse the message as control data. So
    // 8, or 200, becomes 7.
    if (channel >= kOrderingChannels)
        channel = kOrderingChannels - 1;
    // A broadcast reports true even with nobody to send to or when a single send fails. A directed
    // send stays false unless its target is found and takes the packet.
    bool sent = broadcast;
    for (auto& [peer, connection] : m_Connections)
    {
        if (!connection->established || connection->closing)
            continue;
        const bool isTarget = connection->address == target;
        // One test serves both modes: a broadcast skips the connection that is the target, and a
        // directed send skips all that are not.
        if (broadcast == isTarget)
            continue;
        const bool one = SendTo(*connection, data, size, reliability, channel);
        if (!broadcast)
        {
            sent = one;
            break;
        }
    }
    enet_host_flush(m_Host);
    return sent;
}

// Both kinds start with kind, GUID and clock, and HandleControl reads them in this order. A hello
// then carries the password; a welcome carries the hello's clock, for timing the round trip, and
// the address from which we see the other side.
void TransportPeer::SendHandshake(Connection& connection, uint8_t kind, const uint64_t* echo)
{
    BitStream out;
    out.Write8(kind);
    out.Write64(m_Guid);
    out.Write64(GetTime());
    if (kind == kHello)
        StringCompressor::Instance().EncodeString(connection.password, StringCompressor::kMaxCharacters, out);
    else
    {
        out.Write64(echo != nullptr ? *echo : 0);
        out.WriteAddress(connection.address);
    }
    SendTo(connection, out.GetData(), out.GetNumberOfBytesUsed(), PacketReliability::kReliableOrdered, kControlChannel);
    enet_host_flush(m_Host);
}

void TransportPeer::PushNotification(uint8_t id, const SystemAddress& address, uint64_t guid)
{
    Packet* packet = new Packet;
    packet->systemAddress = address;
    packet->guid = guid;
    packet->data.assign(1, id);
    m_Queue.push_back(packet);
}

void TransportPeer::Pump()
{
    if (m_Host == nullptr)
        return;
    ENetEvent event;
    // Tells InterceptUnconnected which peer owns the host being serviced. The former value is put
    // back afterwards, not cleared, so an enclosing Pump on the same thread would keep its own.
    TransportPeer* const outer = tServicing;
    tServicing = this;
    // A timeout of 0 takes what has already arrived and does not wait, so polling does not block
    // on the network.
    while (m_Host != nullptr && enet_host_service(m_Host, &event, 0) > 0)
        HandleEvent(event);
    tServicing = outer;
}

void TransportPeer::HandleEvent(ENetEvent& event)
{
    auto found = m_Connections.find(event.peer);
    switch (event.type)
    {
    case ENET_EVENT_TYPE_CONNECT:
        if (found != m_Connections.end())
        {
            SendHandshake(*found->second, kHello, nullptr);
            return;
        }
        {
            const SystemAddress address = FromENet(event.peer->address);
            bool banned = false;
            for (uint32_t entry : m_Banned)
                banned = banned || entry == address.binaryAddress;
            // Counts incoming entries in any state, including those still in their handshake, so
            // unfinished connections use up the limit as well.
            unsigned incoming = 0;
            for (const auto& [peer, connection] : m_Connections)
                incoming += connection->outgoing ? 0 : 1;
            auto connection = std::make_unique<Connection>();
            connection->peer = event.peer;
            connection->address = address;
            if (banned || incoming >= m_MaxIncoming)
            {
                connection->closing = true;
                enet_peer_disconnect(event.peer, banned ? TransportMessage::kConnectionBanned
                                                        : TransportMessage::kNoFreeIncomingConnections);
            }
            // A refused connection is recorded too, marked as closing: its data is then ignored,
            // and its disconnect event passes without a notification.
            m_Connections[event.peer] = std::move(connection);
        }
        return;
    case ENET_EVENT_TYPE_DISCONNECT:
        if (found != m_Connections.end())
        {
            Connection& connection = *found->second;
            // The order of the cases matters. A close from our side is silent whatever data comes
            // back, then a reason given by the other side wins, and only without one do the
            // connection's own flags choose between lost and failed.
            uint8_t id = 0;
            if (connection.closing)
                id = 0;
            else if (event.data == kCloseNotify)
                id = TransportMessage::kDisconnectionNotification;
            else if (event.data == TransportMessage::kNoFreeIncomingConnections ||
                     event.data == TransportMessage::kInvalidPassword ||
                     event.data == TransportMessage::kConnectionBanned)
                id = uint8_t(event.data);
            else if (connection.established)
                id = TransportMessage::kConnectionLost;
            else if (connection.outgoing)
                id = TransportMessage::kConnectionAttemptFailed;
            if (id != 0 && (connection.established || connection.outgoing))
                PushNotification(id, connection.address, connection.guid);
            // ENet uses its peer slots again, so a leftover entry would make the next incoming
            // connection in this slot look like one of ours. The notification above must come
            // first, as it reads the entry.
            m_Connections.erase(found);
        }
        return;
    case ENET_EVENT_TYPE_RECEIVE:
        if (found != m_Connections.end() && !found->second->closing)
        {
            if (event.channelID == kControlChannel)
                HandleControl(*found->second, event.packet->data, event.packet->dataLength);
            else if (found->second->established)
                HandleData(*found->second, event.packet->data, event.packet->dataLength);
        }
        // HandleControl and HandleData copy what they keep, so the packet is released on every
        // path, including those that ignored it.
        enet_packet_destroy(event.packet);
        return;
    default:
        return;
    }
}

void TransportPeer::HandleControl(Connection& connection, const uint8_t* data, size_t size)
{
    BitStream in(data, size);
    uint8_t kind = 0;
    uint64_t guid = 0, clock = 0;
    // An established connection ignores further control messages, so a repeated hello can change
    // neither its GUID nor its clock offset.
    if (!in.Read8(kind) || !in.Read64(guid) || !in.Read64(clock) || connection.established)
        return;
    const uint64_t now = GetTime();
    if (kind == kHello && !connection.outgoing)
    {
        std::string password;
        if (!StringCompressor::Instance().DecodeString(password, StringCompressor::kMaxCharacters, in) ||
            !SamePasswordConstantTime(m_IncomingPassword, password))
        {
            connection.closing = true;
            enet_peer_disconnect(connection.peer, TransportMessage::kInvalidPassword);
            enet_host_flush(m_Host);
            return;
        }
        connection.guid = guid;
        // The subtraction wraps and the cast gives it a sign: clock 1000 and now 5000 give -4000.
        // The hello's travel time is part of the result, since this side has no round trip to
        // measure.
        connection.clockOffset = int64_t(clock - now);
        connection.established = true;
        SendHandshake(connection, kWelcome, &clock);
        PushNotification(TransportMessage::kNewIncomingConnection, connection.address, guid);
        return;
    }
    uint64_t echo = 0;
    SystemAddress seen;
    if (kind == kWelcome && connection.outgoing && in.Read64(echo) && in.ReadAddress(seen))
    {
        // The echo is our own clock from when the hello left, so no remote time enters this
        // difference.
        const uint64_t roundTrip = now >= echo ? now - echo : 0;
        connection.guid = guid;
        // Assumes that the welcome took half the round trip. With echo 1000, now 1040 and clock
        // 9000, the round trip is 40 and the offset 9000 + 20 - 1040 = 7980.
        connection.clockOffset = int64_t(clock + roundTrip / 2 - now);
        connection.established = true;
        connection.password.clear();
        m_ReportedAddress = seen;
        PushNotification(TransportMessage::kConnectionRequestAccepted, connection.address, guid);
    }
}

void TransportPeer::HandleData(Connection& connection, const uint8_t* data, size_t size)
{
    // Every reader above takes the first byte as the message's identifier; a
    // peer's empty packet has none and carries nothing (our sends refuse one).
    if (size == 0)
        return;
    Packet* packet = new Packet;
    packet->systemAddress = connection.address;
    packet->guid = connection.guid;
    packet->data.assign(data, data + size);
    // Times are rewritten in place, and only when all eight bytes are present: 1 + 8 for a
    // timestamped message, 2 + 8 for a call. With offset 7980, a stamp of 9100 becomes 1120. Only
    // other messages are offered to the NAT client.
    uint8_t* bytes = packet->data.data();
    // The sender's clock becomes ours.
    if (size >= 9 && bytes[0] == TransportMessage::kTimestamp)
        WriteTime(bytes + 1, ReadTime(bytes + 1) - uint64_t(connection.clockOffset));
    else if (size >= 10 && bytes[0] == TransportMessage::kRemoteProcedureCall && (bytes[1] & 1) != 0)
        WriteTime(bytes + 2, ReadTime(bytes + 2) - uint64_t(connection.clockOffset));
    else if (m_NatClient != nullptr)
        NatPunchthroughClient::Translate(*packet);
    m_Queue.push_back(packet);
}

Packet* TransportPeer::ReceiveIgnoreRPC()
{
    Pump();
    if (m_Queue.empty())
        return nullptr;
    Packet* packet = m_Queue.front();
    m_Queue.pop_front();
    return packet;
}

Packet* TransportPeer::Receive()
{
    while (Packet* packet = ReceiveIgnoreRPC())
    {
        // Reading the first byte needs no size check: notifications have one byte, pongs nine, and
        // HandleData turns empty messages away.
        if (packet->data[0] != TransportMessage::kRemoteProcedureCall)
            return packet;
        std::string error;
        // The packet has already left the queue, so a handler that calls Shutdown does not delete
        // it under us. A call that is refused is dropped together with its reason, and the loop
        // goes on to the next packet.
        HandleRPCPacket(packet->data.data(), packet->data.size(), packet->systemAddress, error);
        DeallocatePacket(packet);
    }
    return nullptr;
}

void TransportPeer::DeallocatePacket(Packet* packet)
{
    delete packet;
}

void TransportPeer::RegisterAsRemoteProcedureCall(const std::string& name, RPCHandler handler)
{
    // Registering a name again replaces its handler.
    m_Calls[name] = handler;
}

void TransportPeer::UnregisterAsRemoteProcedureCall(const std::string& name)
{
    m_Calls.erase(name);
}

void TransportPeer::WriteRPC(BitStream& out, const std::string& name, const BitStream& payload,
                             const uint64_t* timestamp)
{
    // The flags byte keeps the timestamp at a fixed byte, so that arrival
    // can convert it in place.
    out.Write8(TransportMessage::kRemoteProcedureCall);
    out.Write8(timestamp != nullptr ? 1 : 0);
    if (timestamp != nullptr)
        out.Write64(*timestamp);
    StringCompressor::Instance().EncodeString(name, StringCompressor::kMaxCharacters, out);
    // The length is sent in bits because the stream is padded to whole bytes when sent; the count
    // tells the receiver where the payload really ends.
    out.Write32(uint32_t(payload.GetNumberOfBitsUsed()));
    out.WriteBitsFrom(payload, 0, payload.GetNumberOfBitsUsed());
}

bool TransportPeer::RPC(const std::string& name, const BitStream& payload, PacketPriority priority,
                        PacketReliability reliability, uint8_t channel, const SystemAddress& target, bool broadcast,
                        const uint64_t* timestamp)
{
    BitStream out;
    WriteRPC(out, name, payload, timestamp);
    return Send(out, priority, reliability, channel, target, broadcast);
}

bool TransportPeer::HandleRPCPacket(const uint8_t* data, size_t size, const SystemAddress& sender, std::string& error)
{
    BitStream in(data, size);
    uint8_t id = 0, flags = 0;
    uint64_t timestamp = 0;
    std::string name;
    uint32_t bits = 0;
    // The fields are read in the order WriteRPC wrote them, and any short read refuses the call
    // before a handler is looked up. The bit count comes from the sender, so it is held against
    // the bits left before the copy below relies on it.
    if (!in.Read8(id) || id != TransportMessage::kRemoteProcedureCall || !in.Read8(flags) ||
        ((flags & 1) != 0 && !in.Read64(timestamp)) ||
        !StringCompressor::Instance().DecodeString(name, StringCompressor::kMaxCharacters, in) || !in.Read32(bits) ||
        bits > in.GetNumberOfUnreadBits())
    {
        error = "Malformed remote procedure call packet";
        return false;
    }
    auto handler = m_Calls.find(name);
    if (handler == m_Calls.end())
    {
        error = "Unregistered remote procedure call " + name;
        return false;
    }
    BitStream payload;
    // The payload may begin in the middle of a byte, after the encoded name. Copying it to a fresh
    // stream makes it start at bit 0, so that the handler gets a plain byte pointer.
    payload.WriteBitsFrom(in, in.GetReadOffset(), bits);
    RPCParameters parameters;
    parameters.input = payload.GetData();
    parameters.numberOfBitsOfData = bits;
    parameters.sender = sender;
    parameters.remoteTimestamp = timestamp;
    parameters.hasTimestamp = (flags & 1) != 0;
    // This points at the map's key and input at the local payload, so a handler must copy what it
    // wants to keep.
    parameters.functionName = handler->first.c_str();
    parameters.recipient = this;
    handler->second(&parameters);
    return true;
}
