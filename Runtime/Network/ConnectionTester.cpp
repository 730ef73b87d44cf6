/*
 * Runs one test from connect to final status on a peer of its own. The constructor starts
 * connecting, Update then takes packets each frame, and an accepted connection makes HandlePacket
 * call StartTest, which sends the request for the test kind. A result, an error or the timeout
 * goes through EndTest, which sets m_TestKind to 0; from then on Update returns the stored status
 * without work. A test can also be ended from outside, through ReportConnectedBack.
 */
#include "Runtime/Network/ConnectionTester.h"

#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
std::time_t SystemClock()
{
    return std::time(nullptr);
}
// Shared by all testers. Each keeps a start time taken from it, so a clock swapped during a test
// would make the elapsed time meaningless.
ConnectionTester::Clock gClock = &SystemClock;
}  // namespace

void ConnectionTester::SetClock(Clock clock)
{
    gClock = clock != nullptr ? clock : &SystemClock;
}

ConnectionTester::ConnectionTester(NetworkManager& manager, const SystemAddress& tester, int testKind)
    : m_Manager(manager), m_Address(tester), m_TestKind(testKind), m_StartTime(gClock())
{
    if (!m_Peer.Startup(1, 0) ||
        !m_Peer.Connect(tester.ToStringNoPort().c_str(), tester.port, std::string(), 12, 500))
    {
        manager.NetworkError(nullptr, "Failed to connect to connection tester at %s", tester.ToString().c_str());
        // With the kind at 0, Update skips both the timeout and the receive loop and returns -2
        // from the first frame.
        m_Status = -2;
        m_TestKind = 0;
    }
}

ConnectionTester::~ConnectionTester()
{
    m_Peer.Shutdown(0);
}

void ConnectionTester::EndTest(int status)
{
    m_Status = status;
    m_TestKind = 0;
    m_Peer.Shutdown(200);
}

void ConnectionTester::ReportConnectedBack()
{
    EndTest(2);
}

void ConnectionTester::StartTest()
{
    if (m_TestKind == kNatTypeTest)
    {
        m_Manager.NetworkInfo(nullptr, "Starting NAT connection test.");
        const uint8_t request = TransportMessage::kNatTypeDetectionRequest;
        m_Peer.Send(&request, 1, PacketPriority::kHigh, PacketReliability::kReliableOrdered, 0, m_Address, false);
        return;
    }
    // The port sent is the game peer's, not this peer's: it is the one to be reached from outside.
    BitStream request;
    request.Write8(253);
    request.WriteInt32(m_Manager.GetPort());
    m_Peer.Send(request, PacketPriority::kHigh, PacketReliability::kReliableOrdered, 0, m_Address, false);
    m_Manager.NetworkInfo(nullptr, "Connection Tester requesting test on external IP and port %d",
                          int(m_Manager.GetPort()));
}

int ConnectionTester::Update()
{
    // Started at 1000, the test still runs at 1060 and ends at 1061. The check comes before the
    // packets, so a reply still queued in that frame is not read.
    if (m_TestKind > 0 && gClock() - m_StartTime > kTimeoutSeconds)
    {
        LogString("Timeout during connection test");
        EndTest(-2);
        return m_Status;
    }
    // The kind is tested again after each packet because HandlePacket may have ended the test.
    while (m_TestKind > 0 && m_Peer.IsActive())
    {
        Packet* packet = m_Peer.Receive();
        if (packet == nullptr)
            break;
        HandlePacket(*packet);
        m_Peer.DeallocatePacket(packet);
    }
    return m_Status;
}

void ConnectionTester::HandlePacket(const Packet& packet)
{
    const std::string from = packet.systemAddress.ToString();
    switch (packet.data[0])
    {
    case TransportMessage::kConnectionRequestAccepted:
        StartTest();
        return;
    case TransportMessage::kAlreadyConnected:
        m_Manager.NetworkInfo(nullptr, "Already connected to connection tester, attempting to trigger new test.");
        StartTest();
        return;
    case TransportMessage::kConnectionAttemptFailed:
        m_Manager.NetworkInfo(nullptr, "Failed to connect to connection tester at %s", from.c_str());
        EndTest(-2);
        return;
    case TransportMessage::kNoFreeIncomingConnections:
        m_Manager.NetworkError(nullptr, "The connection tester is not accepting new connections, test finished.");
        EndTest(-2);
        return;
    case TransportMessage::kDisconnectionNotification:
        m_Manager.NetworkInfo(nullptr, "Disconnected from connection tester.");
        EndTest(-2);
        return;
    case TransportMessage::kConnectionLost:
        m_Manager.NetworkError(nullptr, "Lost connection to connection tester.");
        EndTest(-2);
        return;
    case TransportMessage::kConnectionBanned:
        m_Manager.NetworkInfo(nullptr, "The connection tester has banned this connection.");
        EndTest(-2);
        return;
    case TransportMessage::kNatTypeDetectionResult:
    {
        // NAT types 0 to 4 (none, full cone, address-restricted, port-restricted, symmetric).
        static const int kStatusOfType[] = {2, 7, 8, 5, 6};
        // A reply without a type byte becomes -1 and fails the range check below just as type 5
        // does. Type 3, for example, gives status 5.
        const int type = packet.data.size() > 1 ? packet.data[1] : -1;
        if (type < 0 || type > 4)
        {
            m_Manager.NetworkError(nullptr, "Connection Tester returned invalid NAT type.");
            EndTest(-2);
            return;
        }
        EndTest(kStatusOfType[type]);
        return;
    }
    case 254:
        EndTest(3);
        return;
    default:
        // The test goes on after an unknown message; the timeout still limits it.
        m_Manager.NetworkInfo(nullptr, "Received invalid message type %d from connection tester at %s",
                              int(packet.data[0]), from.c_str());
        return;
    }
}
