/*
 * Checks that a table survives serializing and reading back, absent cells included, and that
 * damaged input is refused. One sample table with a column of each cell type serves both tests.
 * Refusal is tried by cutting the sample at every bit length and by hand-made bytes whose counts
 * or types cannot be right.
 */
#include "Platform/Native/NetTransport/LightweightDatabase.h"

#include <gtest/gtest.h>

namespace
{
DatabaseTable SampleTable()
{
    DatabaseTable table;
    table.columns = {{"Port", DatabaseCellType::kNumeric},
                     {"Game name", DatabaseCellType::kText},
                     {"IP address", DatabaseCellType::kBinary}};
    for (uint32_t id : {7u, 9u})
    {
        DatabaseRow row;
        row.rowId = id;
        row.cells.resize(3);
        row.cells[0].SetNumber(25000 + id);
        // Row 9 gets no name, which gives the tests an absent cell between two present ones.
        if (id == 7)
            row.cells[1].SetText("Ludra Demo");
        // The zero in the middle would expose code that treated raw bytes as terminated text.
        const uint8_t bytes[3] = {1, 0, 2};
        row.cells[2].SetBytes(bytes, sizeof bytes);
        table.rows.push_back(row);
    }
    return table;
}
}  // namespace

TEST(TableSerializer, ATableRoundTripsWithItsAbsentCells)
{
    const DatabaseTable table = SampleTable();
    BitStream stream;
    TableSerializer::SerializeTable(table, stream);
    DatabaseTable read;
    ASSERT_TRUE(TableSerializer::DeserializeTable(stream, read));
    ASSERT_EQ(read.columns.size(), 3u);
    EXPECT_EQ(read.columns[1].name, "Game name");
    EXPECT_EQ(read.columns[2].type, DatabaseCellType::kBinary);
    ASSERT_EQ(read.rows.size(), 2u);
    for (size_t r = 0; r < 2; ++r)
    {
        EXPECT_EQ(read.rows[r].rowId, table.rows[r].rowId);
        EXPECT_EQ(read.rows[r].cells, table.rows[r].cells);
    }
    EXPECT_TRUE(read.rows[1].cells[1].isEmpty);
}

TEST(TableSerializer, EveryCutOfATableAndCountsPastItsBytesAreRefused)
{
    BitStream whole;
    TableSerializer::SerializeTable(SampleTable(), whole);
    for (size_t bits = 0; bits < whole.GetNumberOfBitsUsed(); ++bits)
    {
        BitStream cut;
        cut.SetDataBits(whole.GetData(), bits);
        // Starts filled, so the emptiness check below proves that a failed read clears the old
        // contents.
        DatabaseTable read = SampleTable();
        EXPECT_FALSE(TableSerializer::DeserializeTable(cut, read)) << bits;
        EXPECT_TRUE(read.rows.empty() && read.columns.empty()) << bits;
    }
    struct Case
    {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    // In the second case the present bit takes the top bit of 0x80, so the byte count straddles
    // bytes and reads as 1 with only 7 bits left.
    const Case cases[] = {
        {"a row count of 2^32 - 1", {0, 0, 0xFF, 0xFF, 0xFF, 0xFF}},
        {"a byte count past the end", {0, 1, 0, 1, 'x', 2, 0, 0, 0, 1, 0, 0, 0, 0, 0x80, 0, 0, 0, 0xFF}},
        {"an unknown column type", {0, 1, 0, 1, 'x', 9, 0, 0, 0, 0}},
    };
    for (const Case& c : cases)
    {
        BitStream stream;
        stream.WriteBytes(c.bytes.data(), c.bytes.size());
        DatabaseTable read;
        EXPECT_FALSE(TableSerializer::DeserializeTable(stream, read)) << c.what;
    }
}
