/*
 * Runs a server and clients through an in-process fake proxy and checks that joining, state and
 * remote calls all pass through it. The fixture swaps the process-wide RPC invoker for a recorder,
 * so a test can see at which manager a call arrived, from whom and with what argument. The proxy
 * moves when it is updated, so waits go through the fixture's Pump, not PumpUntil directly.
 * Further tests cover a proxy that is connected but not enabled, and the log lines of relayed
 * state sends, including those that fail.
 */
#include <cmath>
#include <string>
#include <vector>

#include "Runtime/Network/BitstreamPacker.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkView.h"
#include "Tests/Runtime/Network/NetworkTestSupport.h"
#include "tools/fakeservers/NetServices/FakeProxy.h"

using namespace nettest;

namespace
{
// One delivered call. The manager is recorded because server and client live in the same process
// and share the recorder.
struct Arrived
{
    NetworkManager* manager;
    int sender;
    uint32_t argument;
};
std::vector<Arrived>& ArrivedCalls()
{
    static std::vector<Arrived> calls;
    return calls;
}

// Stands in for the script invoker. The payload arrives with its read position already past the
// call's header, so the first 32 bits read are the test's argument.
bool RecordArrival(GameObject&, const char*, BitStream& payload, const NetworkMessageInfo& info, NetworkView& view)
{
    uint32_t argument = 0;
    payload.Read32(argument);
    ArrivedCalls().push_back({view.GetManager(), info.sender, argument});
    return true;
}

class NetworkProxyTest : public NetworkTest
{
protected:
    void SetUp() override
    {
        NetworkTest::SetUp();
        ArrivedCalls().clear();
        NetworkManager::SetRPCInvoker(&RecordArrival);
        // Registered before any test makes its managers, so that those made later know the name as
        // well.
        NetworkManager::RegisterScriptRPC("Relayed");
        ASSERT_TRUE(m_Proxy.Start());
    }
    void TearDown() override
    {
        // Null brings back the default invoker. The setting is static, so without this later tests
        // in the process would still record here.
        NetworkManager::SetRPCInvoker(nullptr);
        NetworkTest::TearDown();
    }
    bool Pump(const std::function<bool()>& done)
    {
        return PumpUntil([&] {
            m_Proxy.Update();
            return done();
        });
    }
    // The same scene view ID on every manager makes the objects at server and client two ends of
    // one view.
    NetworkView& View(NetworkManager& manager)
    {
        return ViewObject(manager, NetworkViewID(0, 3, NetworkViewID::kScene));
    }
    // Manager, sender and argument must all match, so waiting for exactly 1 also notices a call
    // that went to the wrong side.
    static int CountArrived(NetworkManager& manager, int sender, uint32_t argument)
    {
        int count = 0;
        for (const Arrived& call : ArrivedCalls())
            count += call.manager == &manager && call.sender == sender && call.argument == argument ? 1 : 0;
        return count;
    }
    fakenet::FakeProxy m_Proxy;
};
}  // namespace

TEST_F(NetworkProxyTest, AClientJoinsThroughTheProxyAndEverythingGoesThroughIt)
{
    NetworkManager& server = NewManager();
    server.SetProxy(true, m_Proxy.GetAddress());
    server.SetDebugLevel(1);
    ASSERT_EQ(server.InitializeServer(4, 0), 0);
    ASSERT_TRUE(Pump([&] { return CountHeard("OnServerInitialized", -2) == 1; }));
    EXPECT_EQ(server.GetRelayPort(), 10747);

    NetworkManager& client = NewManager();
    client.SetProxy(true, m_Proxy.GetAddress());
    client.SetDebugLevel(1);
    // Cleared so that the log checks below can match nothing from the server's start.
    testlog::Clear();
    ASSERT_EQ(client.Connect("127.0.0.1", server.GetPort(), ""), 0);
    EXPECT_TRUE(testlog::Contains("Running as client. No player ID set yet."));
    ASSERT_TRUE(Pump([&] { return client.IsClient() && client.GetPlayerID() == 1; }));
    // Connect was given the server's own port, yet the client records the proxy as its server:
    // that is the peer it talks to.
    EXPECT_EQ(client.GetServerAddress(), m_Proxy.GetAddress());
    EXPECT_TRUE(testlog::Contains("Connected to " + m_Proxy.GetAddress().ToString()));
    ASSERT_EQ(server.GetPlayers().size(), 1u);
    EXPECT_TRUE(server.GetPlayers()[0].relayed);
    EXPECT_TRUE(testlog::Contains("Registering new proxied client " + server.GetPlayers()[0].address.ToString()));
    // The server knows the player by an address it has no connection to, which is why its sends
    // must be wrapped for the proxy.
    EXPECT_FALSE(server.GetPeer().IsConnected(server.GetPlayers()[0].address));

    // The server's state reaches the client behind 134, and calls go both ways.
    NetworkView& atServer = View(server);
    NetworkView& atClient = View(client);
    atServer.GetGameObject().QueryComponentTransform()->SetLocalPosition(Vector3f(4, 5, 6));
    ASSERT_TRUE(Pump([&] {
        return std::fabs(atClient.GetGameObject().QueryComponentTransform()->GetLocalPosition().y - 5) < 1e-5f;
    }));
    BitStream argument;
    argument.Write32(7);
    // Mode 0 addresses the server. It sees the call from player 1, although the packet came by way
    // of the proxy.
    client.SendRPC("Relayed", atClient, 0, argument);
    ASSERT_TRUE(Pump([&] { return CountArrived(server, 1, 7) == 1; }));
    argument.Reset();
    argument.Write32(8);
    // Mode 1 means everyone but the sender, so the server does not run the call itself and the
    // client records sender 0.
    server.SendRPC("Relayed", atServer, 1, argument);
    ASSERT_TRUE(Pump([&] { return CountArrived(client, 0, 8) == 1; }));

    // The client leaves: the proxy tells the server.
    client.Disconnect(100);
    ASSERT_TRUE(Pump([&] { return server.GetConnectionCount() == 0; }));
    EXPECT_EQ(CountHeard("OnPlayerDisconnected", 1), 1);
}

TEST_F(NetworkProxyTest, AServerConnectedToAProxyItDoesNotUseAsksForNothing)
{
    NetworkManager& server = Server();
    // Connects the peer directly, beneath the manager, so the connection exists while proxy use is
    // off. The address is still handed over below, so the manager can tell whose connection it is.
    ASSERT_TRUE(server.GetPeer().Connect("127.0.0.1", m_Proxy.GetPort(), ""));
    server.SetProxy(false, m_Proxy.GetAddress());
    ASSERT_TRUE(Pump([&] { return testlog::Contains("Connected to proxy server but proxy support not enabled."); }));
    EXPECT_EQ(server.GetRelayPort(), 0);
}

// A server's state sends to a relayed player say that they go through the
// proxy, and say so when they fail.
TEST_F(NetworkProxyTest, RelayedStateSendsNameTheProxyAndTheirFailures)
{
    NetworkManager& server = NewManager();
    server.SetProxy(true, m_Proxy.GetAddress());
    ASSERT_EQ(server.InitializeServer(4, 0), 0);
    ASSERT_TRUE(Pump([&] { return CountHeard("OnServerInitialized", -2) == 1; }));
    NetworkManager& client = NewManager();
    client.SetProxy(true, m_Proxy.GetAddress());
    ASSERT_EQ(client.Connect("127.0.0.1", server.GetPort(), ""), 0);
    ASSERT_TRUE(Pump([&] { return client.IsClient() && client.GetPlayerID() == 1; }));
    ASSERT_EQ(server.GetPlayers().size(), 1u);
    const std::string player = server.GetPlayers()[0].address.ToString();

    // Raised after the join, so the relay lines counted below come from these state sends.
    server.SetDebugLevel(2);
    NetworkView& atServer = View(server);
    NetworkView& atClient = View(client);
    Transform& sent = *atServer.GetGameObject().QueryComponentTransform();
    const Transform& heard = *atClient.GetGameObject().QueryComponentTransform();
    for (float y : {5.0f, 6.0f})  // the initial state, then an update
    {
        sent.SetLocalPosition(Vector3f(4, y, 6));
        ASSERT_TRUE(Pump([&] { return std::fabs(heard.GetLocalPosition().y - y) < 1e-5f; })) << y;
    }
    // The initial state goes out once for this player, so its count is exact; updates may repeat
    // while the pump runs, so theirs is a minimum.
    EXPECT_EQ(testlog::Count("Sending initial state relay message through proxy, destination is " + player), 1);
    EXPECT_GE(testlog::Count("Sending state update relay message through proxy, destination is " + player), 1);

    // Without the proxy's connection every relayed send fails.
    server.GetPeer().CloseConnection(m_Proxy.GetAddress(), false);
    testlog::Clear();
    // A new position gives the update something to send. Nothing is pumped from here on: both
    // sends below are made directly and fail on the spot.
    sent.SetLocalPosition(Vector3f(4, 7, 6));
    atServer.SendToAllButOwner();
    // View 4 has sent this player nothing yet and so takes the initial path, while view 3 is past
    // it and takes the update path.
    ViewObject(server, NetworkViewID(0, 4, NetworkViewID::kScene)).SendToAllButOwner();
    EXPECT_EQ(testlog::Count("Failed to send relayed state update"), 1);
    EXPECT_EQ(testlog::Count("Failed to send relayed initial update"), 1);
    // The texts for direct players must stay absent; they are no substrings of the relayed ones,
    // so these checks are independent of the counts above.
    EXPECT_FALSE(testlog::Contains("Failed to send state update"));
    EXPECT_FALSE(testlog::Contains("Failed to send initial update"));
}
