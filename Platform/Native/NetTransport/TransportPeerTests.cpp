/*
 * Exercises the transport with real sockets on the loopback address, both ends living in one
 * thread. Nothing moves unless a peer is polled, so Loopback's Drain polls the two in turn and
 * files their messages by side, and WaitFor repeats that until an expected identifier shows up or
 * time runs out. The tests cover the handshake and its refusals, clock conversion, remote calls,
 * closing, and pings outside a connection; the last one also uses a plain UDP socket to send
 * datagrams byte by byte.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "Platform/Native/NetTransport/TransportPeer.h"

namespace
{
// Two peers on 127.0.0.1 with system-picked ports, pumped until the awaited
// packet turns up on one of them.
struct Loopback
{
    TransportPeer server;
    TransportPeer client;
    std::vector<std::vector<uint8_t>> serverGot, clientGot;
    std::vector<SystemAddress> serverFrom;

    // The server's incoming limit has to be raised because it starts at 0, which would refuse
    // every connection. The client keeps 0, as it only dials out.
    Loopback()
    {
        EXPECT_TRUE(server.Startup(4, 0));
        server.SetMaximumIncomingConnections(4);
        EXPECT_TRUE(client.Startup(2, 0));
    }
    // Receive also runs registered calls, so those reach their handler and do not show up in the
    // lists. Contents are copied before the packet is given back.
    void Drain()
    {
        while (Packet* packet = server.Receive())
        {
            serverGot.push_back(packet->data);
            serverFrom.push_back(packet->systemAddress);
            server.DeallocatePacket(packet);
        }
        while (Packet* packet = client.Receive())
        {
            clientGot.push_back(packet->data);
            client.DeallocatePacket(packet);
        }
    }
    static bool Has(const std::vector<std::vector<uint8_t>>& got, uint8_t id)
    {
        for (const auto& packet : got)
            if (!packet.empty() && packet[0] == id)
                return true;
        return false;
    }
    // Looks through everything collected so far, not just new arrivals. To await a second message
    // of the same kind, clear the list first.
    bool WaitFor(std::vector<std::vector<uint8_t>>& got, uint8_t id, unsigned milliseconds = 3000)
    {
        const uint64_t until = TransportPeer::GetTime() + milliseconds;
        while (TransportPeer::GetTime() < until)
        {
            Drain();
            if (Has(got, id))
                return true;
            enet_sleep(2);
        }
        return false;
    }
    static void enet_sleep(unsigned ms) { usleep(ms * 1000); }
    // With an interval of 100 ms, the default 12 attempts allow 1200 ms, which is within WaitFor's
    // usual 3000.
    bool ConnectWith(const std::string& password, unsigned attempts = 12)
    {
        return client.Connect("127.0.0.1", server.GetPort(), password, attempts, 100);
    }
};

// A handler is a plain function pointer and can capture nothing, so its results go through
// globals.
std::string gCallText;
uint64_t gCallTime = 0;
bool gCallHadTime = false;
void RecordCall(RPCParameters* parameters)
{
    // Rounds the bit count up to whole bytes: 32 bits give (32 + 7) / 8 = 4.
    BitStream payload(parameters->input, (parameters->numberOfBitsOfData + 7) / 8);
    uint32_t value = 0;
    payload.Read32(value);
    gCallText = std::string(parameters->functionName) + ":" + std::to_string(value);
    gCallHadTime = parameters->hasTimestamp;
    gCallTime = parameters->remoteTimestamp;
}
}  // namespace

TEST(TransportPeer, AHandshakeWithThePasswordConnectsBothSides)
{
    Loopback net;
    net.server.SetIncomingPassword("secret");
    ASSERT_TRUE(net.ConnectWith("secret"));
    ASSERT_TRUE(net.WaitFor(net.clientGot, TransportMessage::kConnectionRequestAccepted));
    ASSERT_TRUE(net.WaitFor(net.serverGot, TransportMessage::kNewIncomingConnection));
    EXPECT_EQ(net.server.NumberOfConnections(), 1u);
    const SystemAddress serverAddress(0x7f000001, net.server.GetPort());
    EXPECT_TRUE(net.client.IsConnected(serverAddress));
    // The client learns the address the server sees for it.
    EXPECT_EQ(net.client.GetExternalID(), net.serverFrom.back());

    // Connecting again to a connected server reports 16.
    ASSERT_TRUE(net.ConnectWith("secret"));
    EXPECT_TRUE(net.WaitFor(net.clientGot, TransportMessage::kAlreadyConnected));
}

TEST(TransportPeer, RefusalsArriveAsTheirMessages)
{
    {
        Loopback net;
        net.server.SetIncomingPassword("secret");
        // Connect succeeds even with the wrong password, since it only starts the attempt; the
        // refusal comes later as a message. Each case has its own Loopback, so no message from an
        // earlier case can satisfy a wait.
        ASSERT_TRUE(net.ConnectWith("guess"));
        EXPECT_TRUE(net.WaitFor(net.clientGot, TransportMessage::kInvalidPassword));
        EXPECT_FALSE(Loopback::Has(net.serverGot, TransportMessage::kNewIncomingConnection));
    }
    {
        Loopback net;
        net.server.SetMaximumIncomingConnections(0);
        ASSERT_TRUE(net.ConnectWith(""));
        EXPECT_TRUE(net.WaitFor(net.clientGot, TransportMessage::kNoFreeIncomingConnections));
    }
    {
        Loopback net;
        // The port is irrelevant here: a ban stores and compares only the IP address.
        net.server.AddToBanList(SystemAddress(0x7f000001, 0));
        ASSERT_TRUE(net.ConnectWith(""));
        EXPECT_TRUE(net.WaitFor(net.clientGot, TransportMessage::kConnectionBanned));
    }
    {
        // Nobody listens on the port: the attempt fails after its span.
        Loopback net;
        // Read before the shutdown, because GetPort returns 0 once the host is gone.
        const uint16_t port = net.server.GetPort();
        net.server.Shutdown(0);
        // Two attempts of 100 ms give a span of 200 ms, so the wait of 5000 leaves plenty of room.
        ASSERT_TRUE(net.client.Connect("127.0.0.1", port, "", 2, 100));
        EXPECT_TRUE(net.WaitFor(net.clientGot, TransportMessage::kConnectionAttemptFailed, 5000));
    }
    EXPECT_FALSE(TransportPeer().Connect("127.0.0.1", 1, "", 1, 1));  // not started
}

TEST(TransportPeer, DataAndTimestampsArriveInOurClock)
{
    Loopback net;
    ASSERT_TRUE(net.ConnectWith(""));
    ASSERT_TRUE(net.WaitFor(net.serverGot, TransportMessage::kNewIncomingConnection));
    ASSERT_TRUE(net.WaitFor(net.clientGot, TransportMessage::kConnectionRequestAccepted));
    const SystemAddress serverAddress(0x7f000001, net.server.GetPort());
    BitStream message;
    message.Write8(TransportMessage::kTimestamp);
    // Taken just before sending, as the reference for the converted stamp. The message is 1 + 8 +
    // 1 + 4 = 14 bytes, long enough for HandleData to convert it.
    const uint64_t sentAt = TransportPeer::GetTime();
    message.Write64(sentAt);
    message.Write8(127);
    message.Write32(0xdeadbeef);
    ASSERT_TRUE(
        net.client.Send(message, PacketPriority::kHigh, PacketReliability::kReliableOrdered, 0, serverAddress, false));
    ASSERT_TRUE(net.WaitFor(net.serverGot, TransportMessage::kTimestamp));
    BitStream got(net.serverGot.back().data(), net.serverGot.back().size());
    uint8_t id = 0;
    uint64_t at = 0;
    // The identifier has to be read first, so that the next read starts at the stamp in bytes 1 to
    // 8.
    got.Read8(id);
    got.Read64(at);
    // One process, one clock: the conversion leaves it within the round trip.
    EXPECT_LE(at > sentAt ? at - sentAt : sentAt - at, 50u);
    // A send to an address without a connection fails.
    EXPECT_FALSE(net.client.Send(message, PacketPriority::kHigh, PacketReliability::kReliableOrdered, 0,
                                 SystemAddress(0x7f000001, 1), false));
}

TEST(TransportPeer, CallsRunTheirHandlersAndMalformedOnesAreRefused)
{
    Loopback net;
    net.server.RegisterAsRemoteProcedureCall("Hello", RecordCall);
    ASSERT_TRUE(net.ConnectWith(""));
    ASSERT_TRUE(net.WaitFor(net.clientGot, TransportMessage::kConnectionRequestAccepted));
    BitStream payload;
    payload.Write32(42);
    const uint64_t now = TransportPeer::GetTime();
    ASSERT_TRUE(net.client.RPC("Hello", payload, PacketPriority::kHigh, PacketReliability::kReliableOrdered, 0,
                               SystemAddress(0x7f000001, net.server.GetPort()), false, &now));
    // Clearing after the send loses nothing: the handler runs only when the server is polled,
    // which first happens in the loop below.
    gCallText.clear();
    // WaitFor would not do here, because Receive consumes the call and it never reaches serverGot.
    const uint64_t until = TransportPeer::GetTime() + 3000;
    while (gCallText.empty() && TransportPeer::GetTime() < until)
        net.Drain();
    // The name comes from the server's own table and 42 from the payload, so both survived the
    // packing into bits.
    EXPECT_EQ(gCallText, "Hello:42");
    EXPECT_TRUE(gCallHadTime);
    EXPECT_LE(gCallTime > now ? gCallTime - now : now - gCallTime, 50u);

    std::string error;
    BitStream unknown;
    // Handed straight to the parser without the network, so the returned reason can be checked;
    // Receive would discard it.
    TransportPeer::WriteRPC(unknown, "Nobody", payload, nullptr);
    EXPECT_FALSE(net.server.HandleRPCPacket(unknown.GetData(), unknown.GetNumberOfBytesUsed(), SystemAddress(), error));
    EXPECT_NE(error.find("Nobody"), std::string::npos);
    BitStream call;
    TransportPeer::WriteRPC(call, "Hello", payload, nullptr);
    // Cut inside the payload: its bit count passes the packet.
    EXPECT_FALSE(net.server.HandleRPCPacket(call.GetData(), call.GetNumberOfBytesUsed() - 1, SystemAddress(), error));
}

TEST(TransportPeer, ClosingNotifiesThePeerAndShutdownEndsEverything)
{
    Loopback net;
    ASSERT_TRUE(net.ConnectWith(""));
    ASSERT_TRUE(net.WaitFor(net.serverGot, TransportMessage::kNewIncomingConnection));
    net.client.CloseConnection(SystemAddress(0x7f000001, net.server.GetPort()), true);
    EXPECT_TRUE(net.WaitFor(net.serverGot, TransportMessage::kDisconnectionNotification));
    // The side that closes hears nothing of its own disconnect, since CloseConnection marks the
    // connection as closing.
    EXPECT_FALSE(Loopback::Has(net.clientGot, TransportMessage::kDisconnectionNotification));
    EXPECT_EQ(net.server.NumberOfConnections(), 0u);

    // Shutting down says goodbye to every connection on its way out.
    ASSERT_TRUE(net.ConnectWith(""));
    ASSERT_TRUE(net.WaitFor(net.serverGot, TransportMessage::kNewIncomingConnection));
    // The first half left a disconnection notice in the list, which the wait below would otherwise
    // accept at once.
    net.serverGot.clear();
    net.client.Shutdown(100);
    EXPECT_TRUE(net.WaitFor(net.serverGot, TransportMessage::kDisconnectionNotification));
    EXPECT_FALSE(net.client.IsActive());
    EXPECT_EQ(net.client.GetPort(), 0u);
}

TEST(TransportPeer, UnconnectedPingsArePongedOutsideAnyConnection)
{
    Loopback net;
    const uint64_t before = TransportPeer::GetTime();
    ASSERT_TRUE(net.client.Ping("127.0.0.1", net.server.GetPort()));
    ASSERT_TRUE(net.WaitFor(net.clientGot, TransportMessage::kPong));
    const std::vector<uint8_t>& pong = net.clientGot.back();
    ASSERT_EQ(pong.size(), 9u);
    uint64_t sent = 0;
    // The time follows the identifier, most significant byte first, as WriteTime stores it.
    for (int i = 1; i < 9; ++i)
        sent = (sent << 8) | pong[i];
    // The pong returns the client's own send time, so it has to lie between the clock read before
    // the ping and the clock now.
    EXPECT_GE(sent, before);
    EXPECT_LE(sent, TransportPeer::GetTime());
    EXPECT_TRUE(net.serverGot.empty()) << "the pinged side hands nothing up";
    EXPECT_EQ(net.client.NumberOfConnections() + net.server.NumberOfConnections(), 0u);

    // Never started, so it has no socket to send from.
    TransportPeer stopped;
    EXPECT_FALSE(stopped.Ping("127.0.0.1", net.server.GetPort()));
    EXPECT_FALSE(net.client.Ping("localhost", net.server.GetPort())) << "names are resolved by the caller";
    EXPECT_FALSE(net.client.Ping("127.0.0.1", 0));

    // Any sender is answered with the echo; a datagram of another kind or
    // length is not a ping, and the peer still takes connections after them.
    const int raw = socket(AF_INET, SOCK_DGRAM, 0);
    ASSERT_GE(raw, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(net.server.GetPort());
    to.sin_addr.s_addr = htonl(0x7f000001);
    // Three marker bytes, kind 1 for a ping, then eight bytes of time. The second datagram has the
    // marker but an unknown kind, so the hook swallows it; the third is 13 bytes long, so it is
    // left to ENet.
    const uint8_t ping[12] = {0xFE, 0x4C, 0x50, 1, 1, 2, 3, 4, 5, 6, 7, 8};
    const uint8_t otherKind[12] = {0xFE, 0x4C, 0x50, 9, 1, 2, 3, 4, 5, 6, 7, 8};
    const uint8_t longer[13] = {0xFE, 0x4C, 0x50, 1, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    for (const auto& [bytes, size] :
         {std::pair{otherKind, sizeof(otherKind)}, std::pair{longer, sizeof(longer)}, std::pair{ping, sizeof(ping)}})
        sendto(raw, bytes, size, 0, reinterpret_cast<const sockaddr*>(&to), sizeof(to));
    uint8_t answer[64] = {};
    ssize_t got = -1;
    // Allows about a second, 500 rounds of 2 ms. The drain inside is needed, because the server
    // answers only while it is polled.
    for (int i = 0; i < 500 && got < 0; ++i)
    {
        net.Drain();
        got = recv(raw, answer, sizeof(answer), MSG_DONTWAIT);
        usleep(2000);
    }
    ASSERT_EQ(got, 12) << "only the ping is answered";
    // The time comes back byte for byte, though it is no real clock value: the answering side does
    // not interpret it.
    EXPECT_EQ(std::vector<uint8_t>(answer + 4, answer + 12), std::vector<uint8_t>(ping + 4, ping + 12));
    // Kind 2 marks a pong.
    EXPECT_EQ(answer[3], 2);
    // Gives a second answer time to appear before the socket is checked once more.
    usleep(20000);
    net.Drain();
    EXPECT_LT(recv(raw, answer, sizeof(answer), MSG_DONTWAIT), 0) << "one answer, to the ping alone";
    close(raw);
    EXPECT_TRUE(net.serverGot.empty());
    ASSERT_TRUE(net.ConnectWith(""));
    EXPECT_TRUE(net.WaitFor(net.serverGot, TransportMessage::kNewIncomingConnection));
}
