#include "tools/fakeservers/NetServices/FakeMasterServer.h"

#include <algorithm>

#include "Platform/Native/NetTransport/StringCompressor.h"

namespace fakenet
{
namespace
{
constexpr size_t kMaxText = StringCompressor::kMaxCharacters;

bool ReadString(BitStream& in, std::string& text, size_t max = kMaxText)
{
    return StringCompressor::Instance().DecodeString(text, max, in);
}

// The columns of a query's answer: four of the master server's own, the
// eight a server registers, and the host's GUID.
DatabaseTable::Column Column(const char* name, DatabaseCellType type)
{
    return DatabaseTable::Column{name, type};
}
}  // namespace

FakeMasterServer::FakeMasterServer(MasterServerScenario scenario) : m_Scenario(std::move(scenario)) {}

bool FakeMasterServer::Start(uint16_t port, unsigned connections)
{
    if (!m_Peer.Startup(connections, port))
        return false;
    m_Peer.SetMaximumIncomingConnections(connections);
    return true;
}

void FakeMasterServer::Stop()
{
    m_Peer.Shutdown(100);
}

void FakeMasterServer::Update()
{
    if (!m_Peer.IsActive())
        return;
    while (Packet* packet = m_Peer.Receive())
    {
        Answer(*packet);
        m_Peer.DeallocatePacket(packet);
    }
}

const std::vector<FakeMasterServer::Row>* FakeMasterServer::Table(const std::string& gameType) const
{
    auto it = m_Tables.find(gameType);
    return it != m_Tables.end() ? &it->second : nullptr;
}

void FakeMasterServer::Send(const BitStream& stream, const SystemAddress& target)
{
    m_Peer.Send(stream, PacketPriority::kHigh, PacketReliability::kReliableOrdered, 0, target, false);
}

bool FakeMasterServer::Redirected(const SystemAddress& peer)
{
    if (m_Scenario.redirectMaster.IsUnassigned() ||
        std::find(m_RedirectedPeers.begin(), m_RedirectedPeers.end(), peer) != m_RedirectedPeers.end())
        return false;
    m_RedirectedPeers.push_back(peer);
    BitStream redirect;
    redirect.Write8(201);
    redirect.WriteAddress(m_Scenario.redirectMaster);
    redirect.WriteAddress(m_Scenario.redirectFacilitator);
    Send(redirect, peer);
    return true;
}

void FakeMasterServer::Answer(const Packet& packet)
{
    if (packet.data.empty())
        return;
    BitStream in;
    in.SetData(packet.data.data(), packet.data.size());
    in.IgnoreBits(8);
    switch (packet.data[0])
    {
    case TransportMessage::kNewIncomingConnection:
        if (!m_Scenario.greeting.empty())
        {
            BitStream text;
            text.Write8(202);
            text.WriteInt32(int32_t(m_Scenario.greeting.size()));
            text.WriteBytes(m_Scenario.greeting.data(), m_Scenario.greeting.size());
            Send(text, packet.systemAddress);
        }
        return;
    case DatabaseMessage::kUpdateRow:
        UpdateRow(packet, in);
        return;
    case DatabaseMessage::kQueryTable:
        Query(packet, in);
        return;
    case DatabaseMessage::kRemoveRow:
        RemoveRow(packet, in);
        return;
    default:
        return;
    }
}

void FakeMasterServer::UpdateRow(const Packet& packet, BitStream& in)
{
    uint8_t version[3];
    std::string table, password;
    uint8_t mode = 0, count = 0;
    bool hasRowID = false;
    uint32_t rowID = 0;
    if (!in.ReadBytes(version, 3) || !ReadString(in, table) || !ReadString(in, password) || !in.Read8(mode) ||
        !in.ReadBit(hasRowID) || (hasRowID && !in.Read32(rowID)) || !in.Read8(count))
        return;
    std::vector<DatabaseCellUpdate> cells(count);
    for (DatabaseCellUpdate& update : cells)
    {
        uint8_t type = 0;
        if (!ReadString(in, update.columnName, DatabaseCellUpdate::kMaxColumnName + 1) || !in.Read8(type) ||
            type > uint8_t(DatabaseCellType::kBinary) ||
            !TableSerializer::ReadCell(DatabaseCellType(type), in, update.cell))
            return;
    }
    ++m_Updates;
    if (Redirected(packet.systemAddress))
        return;
    if (password != m_Scenario.password)
    {
        BitStream refusal;
        refusal.Write8(DatabaseMessage::kIncorrectPassword);
        Send(refusal, packet.systemAddress);
        return;
    }
    std::vector<Row>& rows = m_Tables[table];
    if (hasRowID)
        for (Row& row : rows)
            if (row.id == rowID && row.owner == packet.systemAddress)
            {
                row.cells = std::move(cells);
                return;
            }
    Row row;
    row.id = m_NextRowID++;
    row.owner = packet.systemAddress;
    row.guid = packet.guid;
    row.cells = std::move(cells);
    rows.push_back(std::move(row));
    BitStream identifier;
    identifier.Write8(200);
    identifier.Write32(rows.back().id);
    Send(identifier, packet.systemAddress);
}

void FakeMasterServer::Query(const Packet& packet, BitStream& in)
{
    uint8_t version[3];
    std::string table, password;
    if (!in.ReadBytes(version, 3) || !ReadString(in, table) || !ReadString(in, password))
        return;
    ++m_Queries;
    if (Redirected(packet.systemAddress))
        return;
    BitStream answer;
    if (password != m_Scenario.password)
    {
        answer.Write8(DatabaseMessage::kIncorrectPassword);
        Send(answer, packet.systemAddress);
        return;
    }
    const std::vector<Row>* rows = Table(table);
    if (rows == nullptr)
    {
        answer.Write8(DatabaseMessage::kUnknownTable);
        Send(answer, packet.systemAddress);
        return;
    }
    DatabaseTable result;
    result.columns = {Column("Row ID", DatabaseCellType::kNumeric), Column("Last ping", DatabaseCellType::kNumeric),
                      Column("System address", DatabaseCellType::kText),
                      Column("External port", DatabaseCellType::kNumeric)};
    static const DatabaseCellType kTypes[8] = {DatabaseCellType::kNumeric, DatabaseCellType::kText,
                                               DatabaseCellType::kNumeric, DatabaseCellType::kNumeric,
                                               DatabaseCellType::kNumeric, DatabaseCellType::kBinary,
                                               DatabaseCellType::kNumeric, DatabaseCellType::kText};
    static const char* const kNames[8] = {"NAT",  "Game name", "Connected players", "Player limit",
                                          "Password protected", "IP address", "Port", "Comment"};
    for (int i = 0; i < 8; ++i)
        result.columns.push_back(Column(kNames[i], kTypes[i]));
    result.columns.push_back(Column("GUID", DatabaseCellType::kText));
    for (const Row& stored : *rows)
    {
        DatabaseRow row;
        row.rowId = stored.id;
        row.cells.resize(result.columns.size());
        row.cells[0].SetNumber(stored.id);
        row.cells[1].SetNumber(0);
        row.cells[2].SetText(stored.owner.ToStringNoPort());
        row.cells[3].SetNumber(stored.owner.port);
        for (const DatabaseCellUpdate& update : stored.cells)
            for (int i = 0; i < 8; ++i)
                if (update.columnName == kNames[i])
                    row.cells[4 + i] = update.cell;
        row.cells[12].SetText(TransportPeer::GuidToString(stored.guid));
        result.rows.push_back(std::move(row));
    }
    answer.Write8(DatabaseMessage::kQueryReply);
    TableSerializer::SerializeTable(result, answer);
    Send(answer, packet.systemAddress);
}

void FakeMasterServer::RemoveRow(const Packet& packet, BitStream& in)
{
    std::string table, password;
    uint32_t rowID = 0;
    if (!ReadString(in, table) || !ReadString(in, password) || !in.Read32(rowID))
        return;
    auto it = m_Tables.find(table);
    if (it == m_Tables.end())
        return;
    std::vector<Row>& rows = it->second;
    rows.erase(std::remove_if(rows.begin(), rows.end(),
                              [&](const Row& row) { return row.id == rowID && row.owner == packet.systemAddress; }),
               rows.end());
}
}  // namespace fakenet
