// A connection test against the tester service: a NAT type test (kind 1)
// or a test of the game peer's port (any other positive kind), run on a
// transport peer of its own. The status it returns each frame becomes the
// network manager's test status.
//
// Status: -2 error or timeout, -1 no result yet, 2 reachable (the tester
// connected back, or NAT type 0), 3 the tester answered 254, 5 to 8 the NAT
// types 3, 4, 1 and 2.
#pragma once

#include <cstdint>
#include <ctime>

#include "Platform/Native/NetTransport/SystemAddress.h"
#include "Platform/Native/NetTransport/TransportPeer.h"

class NetworkManager;

class ConnectionTester
{
public:
    static constexpr int kNatTypeTest = 1;
    static constexpr int kTimeoutSeconds = 60;

    // Starts the tester's peer and connects it to the tester address.
    ConnectionTester(NetworkManager& manager, const SystemAddress& tester, int testKind);
    ~ConnectionTester();
    ConnectionTester(const ConnectionTester&) = delete;
    ConnectionTester& operator=(const ConnectionTester&) = delete;

    int Update();
    void StartTest();
    // The tester reached the game peer from outside.
    void ReportConnectedBack();
    // One packet from the tester's peer (Update takes them all).
    void HandlePacket(const Packet& packet);
    const SystemAddress& GetAddress() const { return m_Address; }
    int GetStatus() const { return m_Status; }

    // Seconds since the epoch; tests give their own clock.
    using Clock = std::time_t (*)();
    static void SetClock(Clock clock);

private:
    void EndTest(int status);

    NetworkManager& m_Manager;
    TransportPeer m_Peer;
    SystemAddress m_Address;
    int m_Status = -1;
    int m_TestKind;
    std::time_t m_StartTime;
};
