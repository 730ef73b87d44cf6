/*
 * Runs connection tests inside a NetworkManager against FakeTester, a real transport peer on the
 * loopback address. Each test starts a connection test on a manager and then pumps frames while
 * calling Serve, since the fake answers only when polled. Time comes from gNow, which stands still
 * unless a test moves it, so the 60 second limit is reached without waiting.
 */
#include "Runtime/Network/ConnectionTester.h"

#include "Tests/Runtime/Network/NetworkTestSupport.h"

using namespace nettest;

namespace
{
std::time_t gNow = 1000;
std::time_t FakeNow()
{
    return gNow;
}

// The tester service on 127.0.0.1: answers the NAT type request with a type
// code, and a port test by connecting back (or with 254).
struct FakeTester
{
    enum class PortAnswer
    {
        kConnectBack,
        k254,
        kNothing,
    };
    TransportPeer peer;
    int natType = 0;
    PortAnswer portAnswer = PortAnswer::kConnectBack;
    FakeTester()
    {
        EXPECT_TRUE(peer.Startup(4, 0));
        peer.SetMaximumIncomingConnections(4);
    }
    // The port is read from the peer, so this needs the Startup made in the constructor.
    SystemAddress Address() const { return SystemAddress(0x7f000001, peer.GetPort()); }
    // Answers what is queued and returns; a request that arrives later waits for the next call.
    void Serve()
    {
        while (Packet* packet = peer.Receive())
        {
            BitStream in(packet->data.data(), packet->data.size());
            uint8_t id = 0;
            in.Read8(id);
            if (id == TransportMessage::kNatTypeDetectionRequest)
            {
                const uint8_t answer[2] = {TransportMessage::kNatTypeDetectionResult, uint8_t(natType)};
                peer.Send(answer, 2, PacketPriority::kHigh, PacketReliability::kReliableOrdered, 0,
                          packet->systemAddress, false);
            }
            int32_t port = 0;
            if (id == 253 && in.ReadInt32(port))
            {
                // The answer is the new connection itself, made to the port named in the request;
                // no message is sent back.
                if (portAnswer == PortAnswer::kConnectBack)
                    peer.Connect("127.0.0.1", uint16_t(port), "");
                else if (portAnswer == PortAnswer::k254)
                {
                    const uint8_t answer = 254;
                    peer.Send(&answer, 1, PacketPriority::kHigh, PacketReliability::kReliableOrdered, 0,
                              packet->systemAddress, false);
                }
            }
            peer.DeallocatePacket(packet);
        }
    }
};

class ConnectionTesterTest : public NetworkTest
{
protected:
    void SetUp() override
    {
        NetworkTest::SetUp();
        // Reset for each test, because another may have moved it on by 61.
        gNow = 1000;
        ConnectionTester::SetClock(&FakeNow);
    }
    void TearDown() override
    {
        // The clock is global to the process, so leaving the fake in place would carry it into
        // later tests.
        ConnectionTester::SetClock(nullptr);
        NetworkTest::TearDown();
    }
    bool RunUntilResult(NetworkManager& manager, FakeTester& tester)
    {
        return PumpUntil([&] {
            tester.Serve();
            // -1 is the status of an unfinished test, so any result, an error included, ends the
            // pumping.
            return manager.GetTestStatus() != -1;
        });
    }
};
}  // namespace

TEST_F(ConnectionTesterTest, NatTypesMapToTheirStatusAndAnUnknownTypeIsAnError)
{
    const struct
    {
        int type;
        int status;
    } cases[] = {{0, 2}, {1, 7}, {2, 8}, {3, 5}, {4, 6}, {5, -2}};
    for (const auto& c : cases)
    {
        // A message left in the log by an earlier case would upset the Contains check below.
        testlog::Clear();
        FakeTester tester;
        tester.natType = c.type;
        NetworkManager& manager = NewManager();
        manager.StartConnectionTest(tester.Address(), ConnectionTester::kNatTypeTest);
        ASSERT_TRUE(RunUntilResult(manager, tester)) << c.type;
        EXPECT_EQ(manager.GetTestStatus(), c.status) << c.type;
        EXPECT_EQ(testlog::Contains("Connection Tester returned invalid NAT type."), c.status == -2) << c.type;
    }
}

TEST_F(ConnectionTesterTest, APortTestEndsWithTheConnectionBackOr254)
{
    {
        FakeTester tester;
        NetworkManager& server = Server();
        // Any positive kind other than 1 asks for a port test; 2 is such a kind.
        server.StartConnectionTest(tester.Address(), 2);
        ASSERT_TRUE(RunUntilResult(server, tester));
        EXPECT_EQ(server.GetTestStatus(), 2);
        EXPECT_EQ(server.GetConnectionCount(), 0);  // the tester is no player
    }
    {
        FakeTester tester;
        tester.portAnswer = FakeTester::PortAnswer::k254;
        NetworkManager& server = Server();
        server.StartConnectionTest(tester.Address(), 2);
        ASSERT_TRUE(RunUntilResult(server, tester));
        EXPECT_EQ(server.GetTestStatus(), 3);
    }
}

TEST_F(ConnectionTesterTest, SixtyOneSecondsWithoutAReplyEndTheTestWithAnError)
{
    FakeTester tester;
    tester.portAnswer = FakeTester::PortAnswer::kNothing;
    NetworkManager& server = Server();
    server.StartConnectionTest(tester.Address(), 2);
    // The condition stays false, so the pump runs to its limit. The clock stands still meanwhile,
    // which keeps the status at -1.
    PumpUntil([&] {
        tester.Serve();
        return false;
    }, 200);
    EXPECT_EQ(server.GetTestStatus(), -1);
    // 1061 - 1000 = 61, the first whole second past the limit of 60.
    gNow += 61;
    server.NetworkUpdate();
    EXPECT_EQ(server.GetTestStatus(), -2);
    EXPECT_TRUE(testlog::Contains("Timeout during connection test"));
    // The test is over: later frames keep the status.
    server.NetworkUpdate();
    EXPECT_EQ(server.GetTestStatus(), -2);
}
