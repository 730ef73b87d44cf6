/*
 * Runs network managers over loopback against an in-process fake facilitator and checks the ways a
 * client gets to its server: a path opened by the facilitator, pings to a list of internal
 * addresses, and a plain connect. The fixture's helpers configure a server or client for NAT and
 * leave the rest to the pump. The facilitator is advanced by hand, so each wait that involves it
 * calls its Update inside the condition. Results are read from the managers' state, the messages
 * heard and the test log.
 */
#include "Platform/Native/NetTransport/NatPunchthrough.h"
#include "Runtime/Network/NetworkManager.h"
#include "Tests/Runtime/Network/NetworkTestSupport.h"
#include "tools/fakeservers/NetServices/FakeFacilitator.h"

using namespace nettest;

namespace
{
// Seconds, set by hand, which a manager given NatClock takes for real time, so a timeout can be
// tested without waiting.
double gNatClock = 0;
double NatClock()
{
    return gNatClock;
}

class NetworkNatTest : public NetworkTest
{
protected:
    // A server connected to the facilitator with NAT on, and a client that
    // asks for a path to the target.
    NetworkManager& ClientOf(fakenet::FakeFacilitator& facilitator, uint64_t target)
    {
        NetworkManager& client = NewManager();
        client.SetFacilitatorAddress(facilitator.GetAddress());
        client.SetNatTarget(target);
        // Address and target are set before NAT is switched on, so both are known once the attempt
        // begins. No Connect call follows; the tests just pump.
        client.SetUseNat(true);
        return client;
    }
    NetworkManager& ServerAt(fakenet::FakeFacilitator& facilitator)
    {
        NetworkManager& server = Server();
        server.SetFacilitatorAddress(facilitator.GetAddress());
        server.SetUseNat(true);
        // The server must be connected to the facilitator before a client names its GUID, or the
        // target would count as unknown. EXPECT is used since ASSERT cannot return from a function
        // that has a result.
        EXPECT_TRUE(PumpUntil([&] {
            facilitator.Update();
            return server.GetPeer().IsConnected(facilitator.GetAddress());
        }));
        return server;
    }
};
}  // namespace

TEST_F(NetworkNatTest, AClientJoinsItsTargetThroughTheFacilitator)
{
    fakenet::FakeFacilitator facilitator;
    ASSERT_TRUE(facilitator.Start());
    NetworkManager& server = ServerAt(facilitator);
    NetworkManager& client = ClientOf(facilitator, server.GetPeer().GetGuid());
    ASSERT_TRUE(PumpUntil([&] {
        facilitator.Update();
        return client.IsClient() && client.GetPlayerID() == 1;
    }));
    // Once joined, the client holds the server's own loopback endpoint, not the facilitator's.
    EXPECT_EQ(client.GetServerAddress(), SystemAddress(0x7f000001u, server.GetPort()));
    EXPECT_EQ(facilitator.GetRequestCount(), 1);
    EXPECT_EQ(server.GetConnectionCount(), 1);
}

TEST_F(NetworkNatTest, APathTheFacilitatorCannotOpenFailsTheAttempt)
{
    struct Case
    {
        const char* what;
        fakenet::PunchthroughOutcome outcome;
        // False swaps the server's GUID for 12345, which no peer registered; that row keeps the
        // outcome kOpen, so the failure comes from the target alone.
        bool knownTarget;
        int message;
        // A fragment is enough, as it is looked up with Contains; the text may stop before a part
        // that varies.
        const char* error;
    };
    const Case cases[] = {
        {"a failed attempt", fakenet::PunchthroughOutcome::kFail, true, 73,
         "Initiating NAT punchthrough attempt to target"},
        {"a lost target", fakenet::PunchthroughOutcome::kLoseTarget, true, 71, "Connection to target "},
        {"a target unknown to the facilitator", fakenet::PunchthroughOutcome::kOpen, false, 69,
         "NAT target 12345 not connected to NAT facilitator"},
    };
    for (const Case& c : cases)
    {
        // The rows share one fixture, so what the previous row logged and heard is dropped before
        // the next is judged.
        testlog::Clear();
        HeardMessages().clear();
        fakenet::FakeFacilitator facilitator(c.outcome);
        ASSERT_TRUE(facilitator.Start());
        NetworkManager& server = ServerAt(facilitator);
        const uint64_t target = c.knownTarget ? server.GetPeer().GetGuid() : 12345;
        NetworkManager& client = ClientOf(facilitator, target);
        EXPECT_TRUE(PumpUntil([&] {
            facilitator.Update();
            return CountHeard("OnFailedToConnect", c.message) == 1;
        })) << c.what;
        EXPECT_FALSE(client.IsClient()) << c.what;
        EXPECT_TRUE(testlog::Contains(c.error)) << c.what;
        // The facilitator is destroyed at the end of each pass, so both managers are disconnected
        // before the next row starts.
        server.Disconnect(0);
        client.Disconnect(0);
    }
}

TEST_F(NetworkNatTest, AnInternalConnectWaitsFiveSecondsForAPong)
{
    NetworkManager& server = Server();
    NetworkManager& waiting = NewManager();
    // The clock is installed and set to 100 before the wait begins, so the wait is measured from
    // there: at 104.9 it is 4.9 seconds old and still pending, at 105.1 it is 5.1 and has failed.
    waiting.SetRealTimeSource(&NatClock);
    gNatClock = 100;
    waiting.SetNatConnectPending({SystemAddress(0x7f000001u, server.GetPort())});
    gNatClock = 104.9;
    waiting.NetworkUpdate();
    EXPECT_TRUE(waiting.IsNatConnectPending());
    gNatClock = 105.1;
    waiting.NetworkUpdate();
    EXPECT_FALSE(waiting.IsNatConnectPending());
    EXPECT_EQ(CountHeard("OnFailedToConnect", -5), 1);
    EXPECT_TRUE(testlog::Contains("Unable to connect internally to NAT target(s), no response."));

    // A pong in time connects to where it came from, when that is one of
    // the addresses waited for; one from anywhere else changes nothing.
    NetworkManager& answered = NewManager();
    answered.SetNatConnectPending({SystemAddress(0x7f000001u, server.GetPort())});
    Packet pong;
    pong.data = {TransportMessage::kPong};
    // The manager gets a pointer to this packet, so changing the address below changes what the
    // next ProcessPacket sees.
    answered.SetCurrentPacket(&pong);
    // One port off the awaited address. The sum is an int, hence the cast back to 16 bits.
    pong.systemAddress = SystemAddress(0x7f000001u, uint16_t(server.GetPort() + 1));
    answered.ProcessPacket(TransportMessage::kPong);
    EXPECT_TRUE(answered.IsNatConnectPending());
    EXPECT_EQ(answered.GetPeer().NumberOfConnections(), 0u);
    pong.systemAddress = SystemAddress(0x7f000001u, server.GetPort());
    answered.ProcessPacket(TransportMessage::kPong);
    // The packet is a local, so the manager lets go of it before the pump runs on.
    answered.SetCurrentPacket(nullptr);
    EXPECT_FALSE(answered.IsNatConnectPending());
    EXPECT_TRUE(PumpUntil([&] { return answered.IsClient() && answered.GetPlayerID() == 1; }));
}

TEST_F(NetworkNatTest, AnInternalConnectPingsTheServersAddressesAndJoinsTheOneThatAnswers)
{
    NetworkManager& server = Server();
    NetworkManager& client = NewManager();
    // Nothing listens on 127.0.0.2; the name is no internal address.
    ASSERT_TRUE(client.ConnectInternally({"127.0.0.2", "server.lan", "127.0.0.1"}, server.GetPort(), ""));
    EXPECT_TRUE(client.IsNatConnectPending());
    EXPECT_TRUE(testlog::Contains("Unable to ping internal address server.lan"));
    ASSERT_TRUE(PumpUntil([&] { return client.IsClient() && client.GetPlayerID() == 1; }));
    EXPECT_FALSE(client.IsNatConnectPending());
    EXPECT_EQ(client.GetServerAddress(), SystemAddress(0x7f000001u, server.GetPort()));
    EXPECT_EQ(server.GetConnectionCount(), 1);

    NetworkManager& nowhere = NewManager();
    // With no address to ping the call fails at once and starts no wait, so no timeout has to end
    // it.
    EXPECT_FALSE(nowhere.ConnectInternally({"not an address"}, server.GetPort(), ""));
    EXPECT_FALSE(nowhere.IsNatConnectPending());
    EXPECT_TRUE(testlog::Contains("no internal address could be pinged"));
}

TEST_F(NetworkNatTest, AConnectSwitchesNatOff)
{
    NetworkManager& server = Server();
    NetworkManager& client = NewManager();
    // Nothing answers on the discard port: the facilitator stays silent.
    client.SetFacilitatorAddress(SystemAddress(0x7f000001u, 9));
    client.SetUseNat(true);
    ASSERT_TRUE(client.GetUseNat());
    // An explicit connect goes straight to the given address although NAT was on, and clears the
    // flag; the join then completes without a facilitator.
    ASSERT_EQ(client.Connect("127.0.0.1", server.GetPort(), ""), 0);
    EXPECT_FALSE(client.GetUseNat());
    EXPECT_TRUE(PumpUntil([&] { return client.IsClient() && client.GetPlayerID() == 1; }));
}
