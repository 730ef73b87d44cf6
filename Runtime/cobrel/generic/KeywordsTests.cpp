/*
 * Compares the keyword table with zlib's CRC-32 as an independent reference, and checks that
 * threads racing for the first use read finished keys.
 */
#include <cstring>
#include <set>
#include <thread>
#include <vector>

#include <zlib.h>

#include "Runtime/cobrel/generic/Keywords.h"

namespace
{
uint32_t ZlibCRC(const char* text)
{
    return uint32_t(crc32(0L, reinterpret_cast<const Bytef*>(text), uInt(std::strlen(text))));
}
}  // namespace

TEST(KeywordTableTest, KeysAreTheCRCsOfTheirTexts)
{
    EXPECT_EQ(cobrel::CRCKey(cobrel::eT), 0xBE047A60u);
    EXPECT_EQ(cobrel::CRCKey(cobrel::ePositionX), ZlibCRC("PositionX"));
    const cobrel::KeywordEntry* table = cobrel::ReserveKeywordTable();
    EXPECT_STREQ(table[cobrel::eGravityWeight].keyword, "GravityWeight");
    EXPECT_STREQ(table[102].keyword, "DynamicCurve");
    // Layouts identify names by key alone, so two texts sharing a key could not be told apart.
    std::set<uint32_t> keys;
    for (int i = 0; i < cobrel::eLastString; ++i)
    {
        EXPECT_EQ(table[i].key, ZlibCRC(table[i].keyword)) << table[i].keyword;
        keys.insert(table[i].key);
    }
    EXPECT_EQ(keys.size(), size_t(cobrel::eLastString));
}

// First users on several threads all see the finished table.
TEST(KeywordTableTest, ConcurrentFirstUsersSeeOneTable)
{
    std::vector<std::thread> threads;
    // Sized up front: each thread writes its own element, so no lock is needed and nothing
    // reallocates.
    std::vector<uint32_t> seen(4);
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&seen, t] { seen[size_t(t)] = cobrel::CRCKey(cobrel::eQuaternionX); });
    // Joining first makes the threads' writes visible to the checks below.
    for (std::thread& thread : threads)
        thread.join();
    for (uint32_t key : seen)
        EXPECT_EQ(key, ZlibCRC("QuaternionX"));
}
