// Our lightweight database plug-in: tables of rows of typed cells that a
// remote table service keeps, the requests that write, remove and query its
// rows over a transport peer, and the table form its answers carry.
//
// Requests (first byte, then the fields in order; strings as the string
// compressor writes them):
//   75 update row: protocol version (3 bytes), table, password, uint8 mode,
//      bit row identifier present, [uint32 row identifier], uint8 cell count,
//      each cell: column name (at most 64 bytes), uint8 type, value
//   76 query: protocol version (3 bytes), table, password, uint8 column count
//      (0 = all) and the names, uint8 filter count (always 0), uint16 row
//      identifier count and the uint32 identifiers
//   77 remove row: table, password, uint32 row identifier
// A value: numeric, the double's 64 bits; text, a string (at most 4,095
// bytes); raw bytes, a uint32 count and the bytes.
// A table: uint16 column count, each column's name and uint8 type; uint32
// row count, each row's uint32 identifier and, per column, a present bit
// and then the value. Every read is bounded by the bits left: a count that
// the rest cannot hold refuses the whole table.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Platform/Native/NetTransport/BitStream.h"
#include "Platform/Native/NetTransport/SystemAddress.h"

class TransportPeer;

namespace DatabaseMessage
{
inline constexpr uint8_t kUpdateRow = 75;
inline constexpr uint8_t kQueryTable = 76;
inline constexpr uint8_t kRemoveRow = 77;
inline constexpr uint8_t kQueryReply = 78;
inline constexpr uint8_t kUnknownTable = 79;
inline constexpr uint8_t kIncorrectPassword = 80;
}  // namespace DatabaseMessage

enum class DatabaseCellType : uint8_t
{
    kNumeric = 0,
    kText = 1,
    kBinary = 2,
};

struct DatabaseCell
{
    bool isEmpty = true;
    DatabaseCellType type = DatabaseCellType::kNumeric;
    double number = 0;
    std::string text;
    std::vector<uint8_t> bytes;

    void SetNumber(double value);
    void SetText(const std::string& value);
    void SetBytes(const void* data, size_t size);
    void Clear() { *this = DatabaseCell(); }
    bool operator==(const DatabaseCell& other) const = default;
};

struct DatabaseCellUpdate
{
    static constexpr size_t kMaxColumnName = 64;
    std::string columnName;
    DatabaseCell cell;
};

struct DatabaseRow
{
    uint32_t rowId = 0;
    std::vector<DatabaseCell> cells;
};

struct DatabaseTable
{
    struct Column
    {
        std::string name;
        DatabaseCellType type = DatabaseCellType::kNumeric;
    };
    std::vector<Column> columns;
    std::vector<DatabaseRow> rows;
};

namespace TableSerializer
{
void SerializeTable(const DatabaseTable& table, BitStream& out);
// False, and the table empty, when the bits do not hold a whole table.
bool DeserializeTable(BitStream& in, DatabaseTable& table);
void WriteCell(const DatabaseCell& cell, BitStream& out);
bool ReadCell(DatabaseCellType type, BitStream& in, DatabaseCell& cell);
}  // namespace TableSerializer

// The requests of one peer to a table service. Attached to a peer while in
// use; every request fails while detached.
class LightweightDatabaseClient
{
public:
    void Attach(TransportPeer* peer) { m_Peer = peer; }
    void Detach() { m_Peer = nullptr; }
    bool IsAttached() const { return m_Peer != nullptr; }

    bool UpdateRow(const uint8_t version[3], const std::string& table, const std::string& password, uint8_t mode,
                   const uint32_t* rowId, const DatabaseCellUpdate* cells, size_t count, const SystemAddress& target);
    // All columns, no filters, no row identifiers: the whole table.
    bool QueryTable(const uint8_t version[3], const std::string& table, const std::string& password,
                    const SystemAddress& target);
    bool RemoveRow(const std::string& table, const std::string& password, uint32_t rowId, const SystemAddress& target);

private:
    bool Send(const BitStream& request, const SystemAddress& target);
    TransportPeer* m_Peer = nullptr;
};
