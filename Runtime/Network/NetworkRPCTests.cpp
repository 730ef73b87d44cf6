/*
 * Runs a server and its clients in one process and checks how remote calls are relayed, buffered,
 * forwarded and refused. A recording function takes the place of the script invoker, so an
 * invocation shows up as an entry in one list shared by all managers. SetUp empties that list and
 * installs the recorder, the tests send calls through a client's peer or feed packets straight to
 * the server's handler, and pumping runs until the expected entries or log lines appear. Entries
 * are told apart by the manager of the view they arrived at, so a peer needs its own view with the
 * common ID before it can record anything.
 */
#include <tuple>
#include <vector>

#include "Runtime/Network/BitstreamPacker.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkView.h"
#include "Tests/Runtime/Network/NetworkTestSupport.h"

using namespace nettest;

namespace
{
struct Invoked
{
    NetworkManager* manager;
    std::string name;
    int sender;
    double timestamp;
    uint32_t argument;
};
// The list is a function-local static and outlives a test, which is why SetUp has to clear it.
// Entries lie in the order of invocation across all peers.
std::vector<Invoked>& InvokedCalls()
{
    static std::vector<Invoked> calls;
    return calls;
}

// Stands in for the script bridge: one uint32 argument.
bool RecordInvocation(GameObject&, const char* name, BitStream& payload, const NetworkMessageInfo& info,
                      NetworkView& view)
{
    // The payload arrives here with view, mode and relay part already consumed, so the next 32
    // bits are the argument.
    uint32_t argument = 0;
    payload.Read32(argument);
    InvokedCalls().push_back({view.GetManager(), name, info.sender, info.timestamp, argument});
    return true;
}

int CountInvoked(NetworkManager& manager)
{
    int count = 0;
    for (const Invoked& call : InvokedCalls())
        count += call.manager == &manager ? 1 : 0;
    return count;
}

class NetworkRPCTest : public NetworkTest
{
protected:
    void SetUp() override
    {
        NetworkTest::SetUp();
        InvokedCalls().clear();
        // The invoker and the registered name are set through static functions, not per manager,
        // so one setup serves the server and all clients of a test.
        NetworkManager::SetRPCInvoker(&RecordInvocation);
        NetworkManager::RegisterScriptRPC("Hit");
    }
    void TearDown() override
    {
        // Removed so that no later test still calls into this recorder.
        NetworkManager::SetRPCInvoker(nullptr);
        NetworkTest::TearDown();
    }
    void View(NetworkManager& manager)
    {
        // The context must name this manager before the view is created and woken, because
        // CountInvoked relies on view.GetManager() to tell the peers apart.
        SetManagerPtrInContext(ManagerContext::kNetworkManager, &manager);
        GameObject* go = Make<GameObject>();
        GameObject::AddComponentInternal(*go, *Make<Transform>());
        NetworkView* view = Make<NetworkView>();
        GameObject::AddComponentInternal(*go, *view);
        view->Reset();
        view->AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        go->Activate();
        // Every peer gives its view the same ID, so a call sent by one finds its counterpart on
        // the others.
        view->SetViewID(kViewID);
        m_Objects.push_back(go);
    }
    // A call's payload: the view, the mode, the relay part, one uint32.
    static BitStream Payload(uint32_t mode, uint32_t argument, int relayTo = -1)
    {
        BitStream payload;
        kViewID.Write(payload);
        // The low two bits choose the target and bit 4 asks for buffering: 0 is the server alone,
        // 3 is one player, and 6 is 4 + 2, everyone else and buffered.
        payload.WriteRaw(mode, 3);
        // Only target 3 carries a relay part. With relayTo 2 it is a set bit and then the 32-bit
        // player number; with -1 it is a single clear bit.
        if ((mode & 3) == 3)
        {
            payload.WriteBit(relayTo >= 0);
            if (relayTo >= 0)
                payload.Write32(uint32_t(relayTo));
        }
        payload.Write32(argument);
        return payload;
    }
    static void Call(NetworkManager& client, uint32_t mode, uint32_t argument, int relayTo = -1)
    {
        const uint64_t now = client.GetTimestamp();
        // A failed ASSERT returns from this helper only; the calling test runs on, already marked
        // as failed.
        ASSERT_TRUE(client.GetPeer().RPC("Hit", Payload(mode, argument, relayTo), PacketPriority::kHigh,
                                         PacketReliability::kReliableOrdered, 0, client.GetServerAddress(), false,
                                         &now));
    }
    // A server and two clients, each with the view.
    std::tuple<NetworkManager&, NetworkManager&, NetworkManager&> ServerAndTwoClients()
    {
        NetworkManager& server = Server();
        // The order of connecting matters: the first client becomes player 1, the number the tests
        // expect as sender.
        NetworkManager& first = ConnectedClient(server);
        NetworkManager& second = ConnectedClient(server);
        View(server);
        View(first);
        View(second);
        return {server, first, second};
    }
    static inline const NetworkViewID kViewID = NetworkViewID(0, 3, NetworkViewID::kScene);
};
}  // namespace

TEST_F(NetworkRPCTest, ABufferedCallToEveryoneIsRelayedBufferedInvokedAndReachesALateJoiner)
{
    auto [server, first, second] = ServerAndTwoClients();
    Call(first, 6, 41);
    ASSERT_TRUE(PumpUntil([&] { return CountInvoked(server) == 1 && CountInvoked(second) == 1; }));
    // The caller does not get its own call back from the relay.
    EXPECT_EQ(CountInvoked(first), 0);
    ASSERT_EQ(server.GetBufferedRPCs().size(), 1u);
    EXPECT_EQ(server.GetBufferedRPCs()[0].sender, 1);
    EXPECT_EQ(InvokedCalls()[0].sender, 1);
    EXPECT_EQ(InvokedCalls()[0].argument, 41u);

    // The scene's views exist before the player connects.
    NetworkManager& late = NewManager();
    // The buffered call is delivered on joining and needs a view to land on, so the view has to
    // come before Connect.
    View(late);
    // GetTime counts milliseconds while the recorded timestamps are in seconds, hence the
    // division.
    const double joined = double(TransportPeer::GetTime()) / 1000.0;
    ASSERT_EQ(late.Connect("127.0.0.1", server.GetPort(), ""), 0);
    ASSERT_TRUE(PumpUntil([&] { return CountInvoked(late) == 1; }));
    const Invoked& buffered = InvokedCalls().back();
    EXPECT_EQ(buffered.argument, 41u);
    EXPECT_NEAR(buffered.timestamp, joined, 1.0);
    EXPECT_EQ(buffered.sender, 0);  // from the server

    // Removing every call of every player empties the buffer.
    server.RemoveRPCs(-1, NetworkViewID(), 0xFFFFFFFFu);
    EXPECT_TRUE(server.GetBufferedRPCs().empty());
}

TEST_F(NetworkRPCTest, ACallToTheServerAloneIsNeitherRelayedNorBuffered)
{
    auto [server, first, second] = ServerAndTwoClients();
    Call(first, 0, 1);
    Call(first, 4, 2);  // the server alone, buffered
    ASSERT_TRUE(PumpUntil([&] { return CountInvoked(server) == 2; }));
    // The condition never holds, so this pumps for the whole limit and gives a wrongly relayed
    // call time to arrive before the count is checked.
    PumpUntil([] { return false; }, 100);
    EXPECT_EQ(CountInvoked(second), 0);
    // Two calls ran on the server but one entry is kept: mode 4 has the buffering bit, mode 0 does
    // not.
    ASSERT_EQ(server.GetBufferedRPCs().size(), 1u);
}

TEST_F(NetworkRPCTest, TheServerForwardsACallToOnePlayerWithoutRunningIt)
{
    auto [server, first, second] = ServerAndTwoClients();
    Call(first, 3, 77, second.GetPlayerID());
    ASSERT_TRUE(PumpUntil([&] { return CountInvoked(second) == 1; }));
    EXPECT_EQ(CountInvoked(server), 0);
    EXPECT_EQ(InvokedCalls()[0].argument, 77u);
    // No player 9 exists, so the server can only log the failed forwarding.
    Call(first, 3, 78, 9);
    ASSERT_TRUE(PumpUntil([&] { return testlog::Contains("because the player 9 is not connected"); }));
}

TEST_F(NetworkRPCTest, TheBufferIsBoundedAndAClientRemovesOnlyItsOwnCalls)
{
    NetworkManager& server = Server();
    NetworkManager& first = ConnectedClient(server);
    NetworkManager& second = ConnectedClient(server);
    View(server);
    const SystemAddress firstAddress = server.GetSystemAddressFromIndex(1);
    BitStream call;
    // One packet is built once and handed to the server's handler repeatedly as if the first
    // client had sent it, which avoids sending thousands of real messages.
    TransportPeer::WriteRPC(call, "Hit", Payload(4, 5), nullptr);
    std::string error;
    // The loop runs kMaxBufferedRPCs + 1 times, so the last call meets a full buffer and is the
    // one refused.
    for (size_t i = 0; i <= NetworkManager::kMaxBufferedRPCs; ++i)
        server.GetPeer().HandleRPCPacket(call.GetData(), call.GetNumberOfBytesUsed(), firstAddress, error);
    EXPECT_EQ(server.GetBufferedRPCs().size(), NetworkManager::kMaxBufferedRPCs);
    EXPECT_TRUE(testlog::Contains("calls; 'Hit' was not buffered"));

    // The second client asks to remove the first one's calls: refused.
    second.RemoveRPCs(1, NetworkViewID(), 0xFFFFFFFFu);
    ASSERT_TRUE(PumpUntil([&] { return testlog::Contains("may not remove the buffered RPCs of player 1"); }));
    EXPECT_EQ(server.GetBufferedRPCs().size(), NetworkManager::kMaxBufferedRPCs);
    // The first removes its own ("every player" from a client is itself).
    first.RemoveRPCs(-1, NetworkViewID(), 0xFFFFFFFFu);
    ASSERT_TRUE(PumpUntil([&] { return server.GetBufferedRPCs().empty(); }));
}

TEST_F(NetworkRPCTest, MalformedCallsAndUnknownViewsAreDroppedWithTheirErrors)
{
    NetworkManager& server = Server();
    NetworkManager& first = ConnectedClient(server);
    (void)first;
    const SystemAddress firstAddress = server.GetSystemAddressFromIndex(1);
    std::string error;
    BitStream shortPayload;
    // A single bit is too short even for the view ID that opens a payload.
    shortPayload.WriteBit(true);
    BitStream call;
    TransportPeer::WriteRPC(call, "Hit", shortPayload, nullptr);
    server.GetPeer().HandleRPCPacket(call.GetData(), call.GetNumberOfBytesUsed(), firstAddress, error);
    EXPECT_TRUE(testlog::Contains("Malformed RPC 'Hit'"));
    BitStream noView;
    // This payload is well formed, but the test never creates a view, so looking up scene ID 3
    // fails.
    TransportPeer::WriteRPC(noView, "Hit", Payload(2, 1), nullptr);
    server.GetPeer().HandleRPCPacket(noView.GetData(), noView.GetNumberOfBytesUsed(), firstAddress, error);
    EXPECT_TRUE(testlog::Contains("because the networkView 'SceneID: 3 Level Prefix: 0' doesn't exist"));
    EXPECT_TRUE(InvokedCalls().empty());
}
