/*
 * Converts database tables and cells to bits and back, and builds the update, query and remove
 * requests that a client sends through its attached peer. A value carries no type of its own on
 * the wire: the reader learns it from the column list of a table, or from the byte before the
 * value in an update. Writer and reader therefore have to keep the same field order bit for bit,
 * since nothing marks where a field begins. Tables are read into a local copy and handed over only
 * when complete. The requests share one send path, which also refuses them while no peer is
 * attached.
 */
#include "Platform/Native/NetTransport/LightweightDatabase.h"

#include <cstring>

#include "Platform/Native/NetTransport/StringCompressor.h"
#include "Platform/Native/NetTransport/TransportPeer.h"

namespace
{
constexpr size_t kMaxText = StringCompressor::kMaxCharacters;

// One comparison is enough because the cell types run from 0 to kBinary without gaps; a type added
// after kBinary needs this bound moved. The byte is tested before it is cast, so only known types
// reach the column list.
bool ValidType(uint8_t type)
{
    return type <= uint8_t(DatabaseCellType::kBinary);
}
}  // namespace

void DatabaseCell::SetNumber(double value)
{
    // Starting from a fresh cell drops the text or bytes of an earlier value. Cell equality
    // compares every field, so leftovers would make two cells with the same number differ.
    Clear();
    isEmpty = false;
    type = DatabaseCellType::kNumeric;
    number = value;
}

void DatabaseCell::SetText(const std::string& value)
{
    Clear();
    isEmpty = false;
    type = DatabaseCellType::kText;
    text = value;
}

// Copies the bytes. A size of 0 still gives a present cell, which is not equal to an empty one.
void DatabaseCell::SetBytes(const void* data, size_t size)
{
    Clear();
    isEmpty = false;
    type = DatabaseCellType::kBinary;
    const auto* first = static_cast<const uint8_t*>(data);
    bytes.assign(first, first + size);
}

// Writes the value alone, without its type or a present bit, so the caller has to send whatever
// the reader needs to choose the right form. The empty flag is not looked at: a default cell goes
// out as the number 0.
void TableSerializer::WriteCell(const DatabaseCell& cell, BitStream& out)
{
    switch (cell.type)
    {
    case DatabaseCellType::kNumeric:
    {
        uint64_t bits = 0;
        // Copying the bit pattern keeps the double exact, and sending it as an integer gives it
        // the stream's fixed byte order.
        std::memcpy(&bits, &cell.number, sizeof bits);
        out.Write64(bits);
        return;
    }
    case DatabaseCellType::kText:
        StringCompressor::Instance().EncodeString(cell.text, kMaxText, out);
        return;
    case DatabaseCellType::kBinary:
        out.Write32(uint32_t(cell.bytes.size()));
        out.WriteBytes(cell.bytes.data(), cell.bytes.size());
        return;
    }
}

// Clears the cell first, so a failed read leaves it empty. The stream is not rewound on every
// failure: a refused byte count has already been consumed.
bool TableSerializer::ReadCell(DatabaseCellType type, BitStream& in, DatabaseCell& cell)
{
    cell.Clear();
    switch (type)
    {
    case DatabaseCellType::kNumeric:
    {
        uint64_t bits = 0;
        if (!in.Read64(bits))
            return false;
        double value;
        std::memcpy(&value, &bits, sizeof value);
        cell.SetNumber(value);
        return true;
    }
    case DatabaseCellType::kText:
    {
        std::string text;
        if (!StringCompressor::Instance().DecodeString(text, kMaxText, in))
            return false;
        cell.SetText(text);
        return true;
    }
    case DatabaseCellType::kBinary:
    {
        uint32_t size = 0;
        // The count is checked before the buffer is allocated, so a huge count costs no memory.
        // Dividing the bits left, rather than multiplying the count by 8, also avoids overflow.
        // With 7 bits left, a count of 1 is refused because 7 / 8 is 0.
        if (!in.Read32(size) || in.GetNumberOfUnreadBits() / 8 < size)
            return false;
        std::vector<uint8_t> bytes(size);
        in.ReadBytes(bytes.data(), size);
        cell.SetBytes(bytes.data(), bytes.size());
        return true;
    }
    }
    return false;
}

void TableSerializer::SerializeTable(const DatabaseTable& table, BitStream& out)
{
    out.Write16(uint16_t(table.columns.size()));
    for (const DatabaseTable::Column& column : table.columns)
    {
        StringCompressor::Instance().EncodeString(column.name, DatabaseCellUpdate::kMaxColumnName + 1, out);
        out.Write8(uint8_t(column.type));
    }
    out.Write32(uint32_t(table.rows.size()));
    for (const DatabaseRow& row : table.rows)
    {
        out.Write32(row.rowId);
        for (size_t c = 0; c < table.columns.size(); ++c)
        {
            // The reader decodes by the column's type, so a cell of another type would shift every
            // bit after it. Such a cell is sent as absent, as are empty cells and those beyond the
            // end of a short row.
            const bool present =
                c < row.cells.size() && !row.cells[c].isEmpty && row.cells[c].type == table.columns[c].type;
            out.WriteBit(present);
            if (present)
                WriteCell(row.cells[c], out);
        }
    }
}

bool TableSerializer::DeserializeTable(BitStream& in, DatabaseTable& table)
{
    // Emptied before the first read, so that each early return leaves the caller with an empty
    // table.
    table = DatabaseTable();
    DatabaseTable read;
    uint16_t columns = 0;
    if (!in.Read16(columns))
        return false;
    for (uint16_t c = 0; c < columns; ++c)
    {
        DatabaseTable::Column column;
        uint8_t type = 0;
        if (!StringCompressor::Instance().DecodeString(column.name, DatabaseCellUpdate::kMaxColumnName + 1, in) ||
            !in.Read8(type) || !ValidType(type))
            return false;
        column.type = DatabaseCellType(type);
        read.columns.push_back(std::move(column));
    }
    uint32_t rows = 0;
    // Each row takes at least its identifier and one bit per column.
    if (!in.Read32(rows) || uint64_t(rows) * (32 + columns) > in.GetNumberOfUnreadBits())
        return false;
    // The row count has been checked against the bits left, which bounds this reservation. With 3
    // columns a row takes at least 35 bits, so 70 unread bits allow 2 rows at most. The product is
    // formed in 64 bits and cannot wrap.
    read.rows.reserve(rows);
    for (uint32_t r = 0; r < rows; ++r)
    {
        DatabaseRow row;
        if (!in.Read32(row.rowId))
            return false;
        // Cells whose present bit is 0 simply stay in this default, empty state.
        row.cells.resize(columns);
        for (uint16_t c = 0; c < columns; ++c)
        {
            bool present = false;
            if (!in.ReadBit(present))
                return false;
            if (present && !ReadCell(read.columns[c].type, in, row.cells[c]))
                return false;
        }
        read.rows.push_back(std::move(row));
    }
    table = std::move(read);
    return true;
}

bool LightweightDatabaseClient::Send(const BitStream& request, const SystemAddress& target)
{
    return m_Peer != nullptr &&
           m_Peer->Send(request, PacketPriority::kHigh, PacketReliability::kReliableOrdered, 0, target, false);
}

bool LightweightDatabaseClient::UpdateRow(const uint8_t version[3], const std::string& table,
                                          const std::string& password, uint8_t mode, const uint32_t* rowId,
                                          const DatabaseCellUpdate* cells, size_t count, const SystemAddress& target)
{
    BitStream request;
    request.Write8(DatabaseMessage::kUpdateRow);
    request.WriteBytes(version, 3);
    StringCompressor::Instance().EncodeString(table, kMaxText, request);
    StringCompressor::Instance().EncodeString(password, kMaxText, request);
    request.Write8(mode);
    // The bit tells the reader whether an identifier follows; a null rowId sends a 0 and nothing
    // more.
    request.WriteBit(rowId != nullptr);
    if (rowId != nullptr)
        request.Write32(*rowId);
    request.Write8(uint8_t(count));
    for (size_t i = 0; i < count; ++i)
    {
        StringCompressor::Instance().EncodeString(cells[i].columnName, DatabaseCellUpdate::kMaxColumnName + 1, request);
        // The type has to come before the value, as the value does not name it. There is no
        // present bit here, unlike in a table.
        request.Write8(uint8_t(cells[i].cell.type));
        TableSerializer::WriteCell(cells[i].cell, request);
    }
    return Send(request, target);
}

bool LightweightDatabaseClient::QueryTable(const uint8_t version[3], const std::string& table,
                                           const std::string& password, const SystemAddress& target)
{
    BitStream request;
    request.Write8(DatabaseMessage::kQueryTable);
    request.WriteBytes(version, 3);
    StringCompressor::Instance().EncodeString(table, kMaxText, request);
    StringCompressor::Instance().EncodeString(password, kMaxText, request);
    // Zero columns, zero filters and, in 16 bits, zero row identifiers. No list follows a zero
    // count, so the request ends here.
    request.Write8(0);
    request.Write8(0);
    request.Write16(0);
    return Send(request, target);
}

// Unlike the other two requests, this one carries no protocol version: the table name directly
// follows the message byte.
bool LightweightDatabaseClient::RemoveRow(const std::string& table, const std::string& password, uint32_t rowId,
                                          const SystemAddress& target)
{
    BitStream request;
    request.Write8(DatabaseMessage::kRemoveRow);
    StringCompressor::Instance().EncodeString(table, kMaxText, request);
    StringCompressor::Instance().EncodeString(password, kMaxText, request);
    request.Write32(rowId);
    return Send(request, target);
}
