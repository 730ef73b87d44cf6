#include "Runtime/Network/NetworkManager.h"

#include <vector>

#include "Runtime/Network/NetworkUtility.h"
#include "Tests/Runtime/Network/NetworkTestSupport.h"

using namespace nettest;

namespace
{
using NetworkManagerTest = NetworkTest;

// A global because RealTimeSource is a plain function pointer: the clock cannot carry captured
// state, so tests set the time here.
double gClock = 0;
double FakeClock()
{
    return gClock;
}

// A packet as the transport hands one up, from a fixed sender.
Packet MakePacket(const std::vector<uint8_t>& bytes)
{
    // The manager keeps only a pointer to the current packet, so the caller must hold the returned
    // value in a local that outlives ProcessPacket.
    Packet packet;
    packet.systemAddress = SystemAddress(0x7f000001, 4000);
    packet.data = bytes;
    return packet;
}
}  // namespace

TEST_F(NetworkManagerTest, PlayersGetIndicesAndInitIndicesAndAFreedInitIndexIsReused)
{
    // The server itself is player 0, which is why the message below carries 0 and clients are
    // numbered from 1. Init indices are a separate count that starts at 0 for the first client.
    NetworkManager& server = Server();
    EXPECT_EQ(CountHeard("OnServerInitialized", 0), 1);
    NetworkManager& first = ConnectedClient(server);
    NetworkManager& second = ConnectedClient(server);
    ASSERT_TRUE(PumpUntil([&] { return server.GetConnectionCount() == 2; }));
    EXPECT_EQ(first.GetPlayerID(), 1);
    EXPECT_EQ(second.GetPlayerID(), 2);
    std::vector<PlayerTable> players = server.GetPlayerAddresses();
    ASSERT_EQ(players.size(), 2u);
    EXPECT_EQ(players[0].initIndex, 0);
    EXPECT_EQ(players[1].initIndex, 1);
    EXPECT_EQ(CountHeard("OnPlayerConnected", 1), 1);
    EXPECT_EQ(CountHeard("OnPlayerConnected", 2), 1);
    EXPECT_EQ(CountHeard("OnConnectedToServer"), 2);
    // The client's one entry is the server.
    ASSERT_EQ(first.GetConnectionCount(), 1);
    EXPECT_EQ(first.GetPlayerAddresses()[0].playerIndex, 0);

    first.Disconnect(200);
    // The server learns of the departure from the transport some frames later, so the entry's
    // removal has to be awaited before the messages are counted.
    ASSERT_TRUE(PumpUntil([&] { return server.GetConnectionCount() == 1; }));
    EXPECT_EQ(CountHeard("OnPlayerDisconnected", 1), 1);
    EXPECT_EQ(CountHeard("OnDisconnectedFromServer", 19), 1);
    NetworkManager& third = ConnectedClient(server);
    ASSERT_TRUE(PumpUntil([&] { return server.GetConnectionCount() == 2; }));
    // Player numbers move on, 1, 2, then 3, although player 1 has left, while init index 0, freed
    // by that player, is handed out again.
    EXPECT_EQ(third.GetPlayerID(), 3);
    EXPECT_EQ(server.GetPlayerEntry(3)->initIndex, 0);

    // The server going away reaches the clients as 19, and they leave the client role.
    server.Disconnect(200);
    ASSERT_TRUE(PumpUntil([&] { return !second.IsClient() && !third.IsClient(); }));
    EXPECT_EQ(second.GetConnectionCount(), 0);
}

TEST_F(NetworkManagerTest, InitializationMessagesAreLaidOutByteForByte)
{
    NetworkManager& server = Server();
    // A bare transport peer stands in for the client because a manager would consume the
    // initialisation itself; here the bytes can be copied as they arrived.
    TransportPeer raw;
    ASSERT_TRUE(raw.Startup(1, 0));
    ASSERT_TRUE(raw.Connect("127.0.0.1", server.GetPort(), ""));
    const SystemAddress serverAddress(0x7f000001, server.GetPort());
    std::vector<uint8_t> init;
    bool requested = false;
    ASSERT_TRUE(PumpUntil([&] {
        while (Packet* packet = raw.Receive())
        {
            // The request may go out only once the connection is accepted, and the flag keeps it
            // to a single one, so the server assigns one player and one pair of batches.
            if (packet->data[0] == TransportMessage::kConnectionRequestAccepted && !requested)
            {
                // 131 and the protocol version 1.
                const uint8_t request[] = {131, 0, 0, 0, 1};
                requested = raw.Send(request, sizeof(request), PacketPriority::kHigh,
                                     PacketReliability::kReliableOrdered, 0, serverAddress, false);
            }
            if (packet->data[0] == NetworkManager::kClientInit)
                init = packet->data;
            // Each packet returns to the peer that handed it out, after its bytes have been copied
            // to init.
            raw.DeallocatePacket(packet);
        }
        return !init.empty();
    }));
    // The server holds batches 0 and 1 itself: the first player gets 2 and 3.
    const std::vector<uint8_t> expected = {129, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0,
                                           50,  0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 3};
    // After the identifier come big-endian 32-bit numbers. The third is the player, 1, then the
    // batch size, 50, the batch count, 2, and that many batch numbers, 2 and 3.
    EXPECT_EQ(init, expected);
    // With 50 numbers to a batch, 100 is the first of batch 2 and belongs to player 1, while 99 is
    // the last of batch 1, which the server holds.
    EXPECT_EQ(server.GetNetworkViewIDOwner(NetworkViewID::Allocated(100)), 1);
    EXPECT_EQ(server.GetNetworkViewIDOwner(NetworkViewID::Allocated(99)), 0);
}

TEST_F(NetworkManagerTest, ClientInitialisationIsBoundedByTheBytesThatFollow)
{
    struct Case
    {
        std::vector<uint8_t> bytes;
        // Whether the manager must have taken the client role after the packet; a refused message
        // leaves it without one.
        bool initialised;
    };
    const Case cases[] = {
        // Two batches announced, two numbers present.
        {{129, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 4, 0, 0, 0, 50, 0, 0, 0, 2, 0, 0, 0, 7, 0, 0, 0, 9}, true},
        // Three announced, two present.
        {{129, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 4, 0, 0, 0, 50, 0, 0, 0, 3, 0, 0, 0, 7, 0, 0, 0, 9}, false},
        // Zero batches: initialised with nothing to draw from.
        {{129, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 4, 0, 0, 0, 50, 0, 0, 0, 0}, true},
        // Cut inside the header.
        {{129, 0, 0, 0, 1, 0, 0}, false},
    };
    for (const Case& c : cases)
    {
        // A fresh manager for each case, since a role left over from an accepted message would
        // hide a refusal in the next one.
        NetworkManager& client = NewManager();
        Packet packet = MakePacket(c.bytes);
        client.SetCurrentPacket(&packet);
        client.ProcessPacket(NetworkManager::kClientInit);
        EXPECT_EQ(client.IsClient(), c.initialised) << c.bytes.size();
        if (c.initialised)
        {
            EXPECT_EQ(client.GetPlayerID(), 4);
        }
    }
    // The manager of the first case, which received batches 7 and 9 as player 4. Number 360 lies
    // in batch 7 (350 to 399), so it is its own; 300 opens batch 6, which it was not given, and is
    // reported as owned by 0.
    NetworkManager& client = *m_Managers[0];
    EXPECT_EQ(client.GetNetworkViewIDOwner(NetworkViewID::Allocated(360)), 4);
    EXPECT_EQ(client.GetNetworkViewIDOwner(NetworkViewID::Allocated(300)), 0);
    EXPECT_TRUE(testlog::Contains("announces 3 batches"));
}

TEST_F(NetworkManagerTest, TheSendPassRunsAtTheSendRateAndFirstWithAConnection)
{
    NetworkManager& server = Server();
    // From here time moves only when the test sets gClock, so pumping any number of frames leaves
    // the clock at 5.0 and the send time can be compared exactly.
    server.SetRealTimeSource(&FakeClock);
    gClock = 5.0;
    server.NetworkUpdate();
    EXPECT_EQ(server.GetLastSendTime(), -1);  // no player yet
    // The first frame that has a player sends: the last send time was -1.
    ConnectedClient(server);
    ASSERT_TRUE(PumpUntil([&] { return server.GetConnectionCount() == 1; }));
    EXPECT_EQ(server.GetLastSendTime(), 5.0);
    // 15 a second with frames 0.02 s apart: every fourth frame.
    std::vector<double> passes;
    // The interval is 1/15, about 0.0667 s. Frame 3 at 0.06 is too early and frame 4 at 0.08
    // sends; counted from there the next pass is due at about 0.147, so frame 7 at 0.14 waits and
    // frame 8 at 0.16 sends.
    for (int frame = 1; frame <= 8; ++frame)
    {
        gClock = 5.0 + 0.02 * frame;
        const double before = server.GetLastSendTime();
        server.NetworkUpdate();
        // The clock differs in every frame, so a pass always changes the last send time and an
        // unchanged value means that none ran.
        if (server.GetLastSendTime() != before)
            passes.push_back(gClock - 5.0);
    }
    ASSERT_EQ(passes.size(), 2u);
    EXPECT_NEAR(passes[0], 0.08, 1e-9);
    EXPECT_NEAR(passes[1], 0.16, 1e-9);
    server.Disconnect(0);
    // Disconnecting puts the mark back to -1, so a later session again sends in its first frame
    // with a player.
    EXPECT_EQ(server.GetLastSendTime(), -1);
}

TEST_F(NetworkManagerTest, TimestampedPacketsDispatchOnTheirTenthByte)
{
    NetworkManager& server = Server();
    // 27, eight clock bytes and nothing else: dispatched as 27, unhandled.
    Packet bare = MakePacket({27, 0, 0, 0, 0, 0, 0, 0, 1});
    server.SetCurrentPacket(&bare);
    // The identifier is an argument here, so this covers only the unhandled case; choosing byte 9
    // of a longer packet is left to the pumped packet below.
    server.ProcessPacket(27);
    EXPECT_TRUE(testlog::Contains("Unhandled message 27 from 127.0.0.1|4000"));
    // The same through the frame, from a raw peer: a longer one takes byte 9.
    TransportPeer raw;
    ASSERT_TRUE(raw.Startup(1, 0));
    ASSERT_TRUE(raw.Connect("127.0.0.1", server.GetPort(), ""));
    const SystemAddress serverAddress(0x7f000001, server.GetPort());
    bool accepted = false;
    ASSERT_TRUE(PumpUntil([&] {
        while (Packet* packet = raw.Receive())
        {
            accepted = accepted || packet->data[0] == TransportMessage::kConnectionRequestAccepted;
            raw.DeallocatePacket(packet);
        }
        return accepted;
    }));
    // The bare packet above has already logged an unhandled message, which would fail the last
    // expectation if it stayed.
    testlog::Clear();
    // Byte 9 is a state update's 127 (for view AllocatedID: 5, which the
    // server lacks): only a dispatch on it reaches the state's reader.
    const uint8_t timestamped[] = {27, 0, 0, 0, 0, 0, 0, 0, 1, 127, 0x41, 0x40};
    ASSERT_TRUE(raw.Send(timestamped, sizeof(timestamped), PacketPriority::kHigh,
                         PacketReliability::kReliableOrdered, 0, serverAddress, false));
    ASSERT_TRUE(PumpUntil([&] { return testlog::Contains("Received state update"); }));
    EXPECT_TRUE(testlog::Contains("Received state update for view id' AllocatedID: 5' but the NetworkView doesn't"));
    EXPECT_FALSE(testlog::Contains("Unhandled message"));
}

TEST_F(NetworkManagerTest, FailuresOfConnectingAreReportedAndDisconnectIsQuietWhenIdle)
{
    NetworkManager& idle = NewManager();
    idle.Disconnect(0);
    EXPECT_TRUE(HeardMessages().empty());

    NetworkManager& named = NewManager();
    // Connect takes dotted text and resolves no names, so a host name fails at once with -3
    // instead of through a later message.
    EXPECT_EQ(named.Connect("server.example", 25000, ""), -3);
    EXPECT_TRUE(testlog::Contains("Failed to connect. This is caused by an incorrect parameters"));

    NetworkManager& server = Server();
    server.SetIncomingPassword("letmein");
    EXPECT_TRUE(server.IsPasswordProtected());
    NetworkManager& client = NewManager();
    // The result 0 says only that the attempt started. The wrong password is known once the server
    // answers, and then arrives as OnFailedToConnect with 23.
    ASSERT_EQ(client.Connect("127.0.0.1", server.GetPort(), "guess"), 0);
    ASSERT_TRUE(PumpUntil([&] { return CountHeard("OnFailedToConnect", 23) == 1; }));
    EXPECT_FALSE(client.IsClient());
    EXPECT_TRUE(testlog::Contains("did not set the correct password"));
    // Passwords never reach the log.
    for (const std::string& line : testlog::Lines())
    {
        EXPECT_EQ(line.find("letmein"), std::string::npos) << line;
        EXPECT_EQ(line.find("guess"), std::string::npos) << line;
    }
}

TEST_F(NetworkManagerTest, AClientAsksForABatchBelowItsMinimumAndTheServerRecordsTheOwner)
{
    NetworkManager& server = Server();
    NetworkManager& client = ConnectedClient(server);
    // Two batches of 50 give exactly the minimum of 100, so nothing is requested until the first
    // number is drawn.
    ASSERT_EQ(client.GetAllocator().GetAvailableCount(), 100u);
    NetworkViewID id;
    ASSERT_TRUE(client.AllocateViewID(id));
    EXPECT_EQ(id, NetworkViewID::Allocated(100));
    EXPECT_TRUE(client.WasViewIdAllocatedByMe(id));
    // 99 free numbers: one batch asked for, and it arrives.
    EXPECT_EQ(client.GetAllocator().GetBatchesRequested(), 1);
    ASSERT_TRUE(PumpUntil([&] { return client.GetAllocator().GetBatchesRequested() == 0; }));
    // The 99 numbers left plus a new batch of 50. The server holds batches 0 and 1 and the client
    // 2 and 3, so the new one is batch 4, which starts at 200.
    EXPECT_EQ(client.GetAllocator().GetAvailableCount(), 149u);
    EXPECT_EQ(server.GetNetworkViewIDOwner(NetworkViewID::Allocated(200)), 1);
    EXPECT_EQ(client.GetNetworkViewIDOwner(NetworkViewID::Allocated(200)), 1);

    // A batch from anyone but the server is refused.
    BitStream payload;
    // A well-formed batch number, so the sender's address is the only ground for refusing the
    // call.
    payload.Write32(9);
    RPCParameters forged;
    forged.input = payload.GetData();
    forged.numberOfBitsOfData = 32;
    forged.sender = SystemAddress(0x7f000001, 1);
    forged.recipient = &client.GetPeer();
    BitStream call;
    TransportPeer::WriteRPC(call, "__RPCReceiveViewIDBatch", payload, nullptr);
    std::string error;
    // True means that the transport found and ran the registered call; the refusal happens inside
    // the handler, and shows in the log and in the unchanged count.
    ASSERT_TRUE(client.GetPeer().HandleRPCPacket(call.GetData(), call.GetNumberOfBytesUsed(), forged.sender, error));
    EXPECT_TRUE(testlog::Contains("Failed receiving RPC batch index"));
    EXPECT_EQ(client.GetAllocator().GetAvailableCount(), 149u);
}

namespace
{
// An echo socket that never answers, for pings on the ping thread.
class UnansweredSocket final : public IcmpSocket
{
public:
    bool Open() override { return true; }
    bool SetReceiveTimeout(int) override { return true; }
    bool Connect(const std::string&) override { return true; }
    bool Send(const uint8_t*, size_t) override { return true; }
    // The failed receive is what ends a ping with the time -1, without any real echo traffic.
    int Receive(uint8_t*, size_t) override { return -1; }
    bool Close() override { return true; }
    std::string LastError() const override { return "timed out"; }
};
IcmpSocket* MakeUnansweredSocket()
{
    return new UnansweredSocket;
}
}  // namespace

TEST_F(NetworkManagerTest, QueuedPingsRunOneAtATimeOnThePingThread)
{
    // Installed before any ping can start, and put back with null at the end so that later tests
    // do not inherit it.
    SetIcmpSocketFactory(&MakeUnansweredSocket);
    NetworkManager& manager = NewManager();
    // The queue takes a reference of its own, so the test's reference keeps each ping readable
    // after the manager has finished with it, until the Release calls below.
    Ping* first = new Ping("127.0.0.1");
    Ping* second = new Ping("127.0.0.1");
    manager.QueuePing(first);
    manager.QueuePing(second);
    EXPECT_EQ(manager.GetQueuedPingCount(), 2u);
    // One frame takes only the first ping off the queue. The second starts in a later frame, which
    // is why the wait below has to go on pumping.
    manager.NetworkUpdate();
    EXPECT_EQ(manager.GetQueuedPingCount(), 1u);  // one at a time
    ASSERT_TRUE(PumpUntil([&] { return first->IsDone() && second->IsDone(); }));
    EXPECT_EQ(first->GetTime(), -1);
    EXPECT_EQ(second->GetTime(), -1);
    first->Release();
    second->Release();
    SetIcmpSocketFactory(nullptr);
}

TEST_F(NetworkManagerTest, TheProxysAnswerAndRelayedMessagesDispatchByTheirLayout)
{
    NetworkManager& server = Server();
    // The packets below come from the proxy this server uses.
    server.SetProxy(true, MakePacket({}).systemAddress, "");
    // Starting the server has already raised OnServerInitialized; clearing leaves only what the
    // proxy's answers raise.
    HeardMessages().clear();
    struct Answer
    {
        std::vector<uint8_t> bytes;
        // The value OnServerInitialized carries: -1 when the reported relay port is 0, -2 when
        // there is one. The port is the last two bytes, high byte first: 0x13 0x88 is 5000.
        int heard;
    };
    const Answer answers[] = {
        {{136, 0, 0, 0, 1, 0x00, 0x00}, -1},  // no relay port
        {{136, 0, 0, 0, 1, 0x13, 0x88}, -2},  // port 5000
    };
    for (const Answer& answer : answers)
    {
        Packet packet = MakePacket(answer.bytes);
        server.SetCurrentPacket(&packet);
        server.ProcessPacket(136);
        EXPECT_EQ(CountHeard("OnServerInitialized", answer.heard), 1) << answer.heard;
    }
    EXPECT_EQ(server.GetRelayPort(), 5000);

    // The player's address (127.0.0.1:6000 inverted), then its message: the
    // identifier is byte 7, or byte 16 when byte 7 is the timestamp marker.
    const std::vector<uint8_t> address = {0x80, 0xff, 0xff, 0xfe, 0x17, 0x70};
    std::vector<uint8_t> plain = {135};
    plain.insert(plain.end(), address.begin(), address.end());
    // The address takes bytes 1 to 6, so this lands on byte 7. Only the four IP bytes are
    // inverted, 7f 00 00 01 to 80 ff ff fe; the port 0x1770 is sent as it is.
    plain.push_back(200);
    std::vector<uint8_t> stamped = {135};
    stamped.insert(stamped.end(), address.begin(), address.end());
    // Here byte 7 is the marker 27 and the clock fills bytes 8 to 15, which puts the state
    // update's 127 at byte 16.
    stamped.insert(stamped.end(), {27, 0, 0, 0, 0, 0, 0, 0, 1, 127, 0x41, 0x40});
    testlog::Clear();
    Packet first = MakePacket(plain);
    server.SetCurrentPacket(&first);
    server.ProcessPacket(135);
    // The log names port 6000, the player behind the proxy, and not port 4000, from which the
    // packet itself came.
    EXPECT_TRUE(testlog::Contains("Unhandled relayed message 200 from 127.0.0.1|6000"));
    Packet second = MakePacket(stamped);
    server.SetCurrentPacket(&second);
    server.ProcessPacket(135);
    EXPECT_TRUE(testlog::Contains("Received state update for view id' AllocatedID: 5' but the NetworkView doesn't"));
    // Two of the six address bytes are present, so the message is dropped before any identifier is
    // looked for.
    Packet cut = MakePacket({135, 0x80, 0xff});
    server.SetCurrentPacket(&cut);
    server.ProcessPacket(135);
    EXPECT_TRUE(testlog::Contains("Malformed relayed message"));

    // A client is not the proxy: what it sends as relayed, or as the proxy's
    // answer, is ignored.
    testlog::Clear();
    HeardMessages().clear();
    // Both are byte sequences that were accepted above, so the sender's port, 4001 instead of
    // 4000, is all that can cause the refusal.
    const std::vector<uint8_t>* forgedBytes[] = {&stamped, &answers[1].bytes};
    for (const std::vector<uint8_t>* bytes : forgedBytes)
    {
        Packet forged = MakePacket(*bytes);
        forged.systemAddress = SystemAddress(0x7f000001, 4001);
        server.SetCurrentPacket(&forged);
        server.ProcessPacket(forged.data[0]);
    }
    EXPECT_TRUE(testlog::Contains("Relay message 135 from 127.0.0.1|4001, which is not the proxy in use; ignored"));
    EXPECT_TRUE(testlog::Contains("Relay message 136 from 127.0.0.1|4001, which is not the proxy in use; ignored"));
    EXPECT_FALSE(testlog::Contains("Received state update"));
    EXPECT_EQ(CountHeard("OnServerInitialized", -2), 0);
}

TEST_F(NetworkManagerTest, GroupTestsNeedAnEntryAndTakeTheGroupModulo256)
{
    NetworkManager& server = Server();
    NetworkManager& client = ConnectedClient(server);
    ASSERT_TRUE(PumpUntil([&] { return server.GetConnectionCount() == 1; }));
    const SystemAddress player = server.GetPlayerAddresses()[0].address;
    // The mask is set through GetPlayerEntry because GetPlayerAddresses returns copies, and a
    // change to one would not reach the manager.
    server.GetPlayerEntry(player)->mayReceiveGroups = 1u << 3;
    EXPECT_TRUE(server.MayReceiveFromPlayer(player, 3));
    // 259 modulo 256 is 3, the allowed group. 35 stays 35 and is refused for being 32 or more; a
    // shift that wrapped at 32 would have taken it for group 3.
    EXPECT_TRUE(server.MayReceiveFromPlayer(player, 259));
    EXPECT_FALSE(server.MayReceiveFromPlayer(player, 4));
    EXPECT_FALSE(server.MayReceiveFromPlayer(player, 35));
    // Although a new entry's masks admit groups 0 to 31, an address without an entry is refused in
    // both directions.
    EXPECT_FALSE(server.MayReceiveFromPlayer(SystemAddress(0x7f000001, 1), 3));
    EXPECT_FALSE(server.MaySendToPlayer(SystemAddress(0x7f000001, 1), 0));
    (void)client;
}

TEST_F(NetworkManagerTest, QuittingPutsTheServiceSettingsBackToTheirDefaults)
{
    NetworkManager& manager = NewManager();
    EXPECT_EQ(manager.GetConnectionTesterAddress(), SystemAddress(0, 10737));
    const SystemAddress elsewhere(0x7f000001, 7000);
    manager.SetProxy(true, elsewhere, "relay");
    manager.SetFacilitatorAddress(elsewhere);
    manager.SetConnectionTesterAddress(elsewhere);
    // The quit handler consults the input manager to learn whether the quit goes ahead, so the
    // test installs one and runs the handler before and after SetShouldQuit.
    auto* input = static_cast<InputManager*>(Object::Produce(ClassID_InputManager, 0, kMemBaseObject, kCreateAndRegister));
    SetManagerPtrInContext(ManagerContext::kInputManager, input);
    // Only a quit the player goes through with resets anything.
    manager.NetworkOnApplicationQuit();
    EXPECT_TRUE(manager.GetUseProxy());
    input->SetShouldQuit(true);
    manager.NetworkOnApplicationQuit();
    // The context lets go of the pointer before the object is destroyed, so nothing can reach a
    // dead input manager through it.
    SetManagerPtrInContext(ManagerContext::kInputManager, nullptr);
    DestroySingleObject(input);
    EXPECT_FALSE(manager.GetUseProxy());
    EXPECT_EQ(manager.GetProxyAddress(), SystemAddress(0, 10746));
    EXPECT_TRUE(manager.GetProxyPassword().empty());
    EXPECT_EQ(manager.GetFacilitatorAddress(), SystemAddress(0, 50005));
    EXPECT_EQ(manager.GetConnectionTesterAddress(), SystemAddress(0, 10737));
}
