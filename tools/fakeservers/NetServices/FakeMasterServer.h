// A master server on 127.0.0.1 for the multiplayer layer's tests and demo:
// one table per game type of the rows servers register, their identifiers
// (200), the whole table for a query (78, or 79 for a type it has no table
// of), a password it may require (80), and a scenario of its own answers: a
// redirect (201) to another master server and facilitator instead of the
// next answers, and a text (202) greeting every connection.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Native/NetTransport/LightweightDatabase.h"
#include "Platform/Native/NetTransport/SystemAddress.h"
#include "Platform/Native/NetTransport/TransportPeer.h"

namespace fakenet
{
struct MasterServerScenario
{
    std::string password;
    // When set, the next request of each peer is answered by this redirect.
    SystemAddress redirectMaster;
    SystemAddress redirectFacilitator;
    std::string greeting;
};

class FakeMasterServer
{
public:
    struct Row
    {
        uint32_t id = 0;
        SystemAddress owner;
        uint64_t guid = 0;
        std::vector<DatabaseCellUpdate> cells;
    };

    explicit FakeMasterServer(MasterServerScenario scenario = {});
    // Port 0: the system picks.
    bool Start(uint16_t port = 0, unsigned connections = 32);
    void Stop();
    uint16_t GetPort() const { return m_Peer.GetPort(); }
    SystemAddress GetAddress() const { return SystemAddress(0x7f000001u, GetPort()); }
    // Answers every packet waiting.
    void Update();

    int GetUpdateCount() const { return m_Updates; }
    int GetQueryCount() const { return m_Queries; }
    const std::vector<Row>* Table(const std::string& gameType) const;
    TransportPeer& GetPeer() { return m_Peer; }

private:
    void Answer(const Packet& packet);
    void UpdateRow(const Packet& packet, BitStream& in);
    void Query(const Packet& packet, BitStream& in);
    void RemoveRow(const Packet& packet, BitStream& in);
    bool Redirected(const SystemAddress& peer);
    void Send(const BitStream& stream, const SystemAddress& target);

    MasterServerScenario m_Scenario;
    TransportPeer m_Peer;
    std::map<std::string, std::vector<Row>> m_Tables;
    std::vector<SystemAddress> m_RedirectedPeers;
    uint32_t m_NextRowID = 1;
    int m_Updates = 0;
    int m_Queries = 0;
};
}  // namespace fakenet
