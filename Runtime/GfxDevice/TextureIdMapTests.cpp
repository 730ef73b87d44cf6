#include "Runtime/GfxDevice/TextureIdMap.h"

#include <gtest/gtest.h>

#include <set>

TEST(TextureIdMap, InsertOverwriteEraseAndReuse)
{
    TextureIdMap::Initialize();
    TextureIdMap::UpdateTexture(5000, 7);
    TextureIdMap::UpdateTexture(5000, 9);
    EXPECT_EQ(TextureIdMap::QueryNativeTexture(5000), 9u);
    TextureIdMap::RemoveTexture(5000);
    EXPECT_EQ(TextureIdMap::QueryNativeTexture(5000), 0u);
    // The reserved keys are never entries.
    TextureIdMap::UpdateTexture(TextureID(-1), 3);
    TextureIdMap::UpdateTexture(TextureID(-2), 3);
    EXPECT_EQ(TextureIdMap::QueryNativeTexture(TextureID(-1)), 0u);

    const size_t before = TextureIdMap::Size();
    for (int round = 0; round < 5; ++round)
    {
        for (TextureID id = 10000; id < 13000; ++id)
            TextureIdMap::UpdateTexture(id, id * 2 + uint32_t(round));
        for (TextureID id = 10000; id < 13000; id += 2)
            TextureIdMap::RemoveTexture(id);
        for (TextureID id = 10000; id < 13000; ++id)
            ASSERT_EQ(TextureIdMap::QueryNativeTexture(id), id % 2 == 0 ? 0u : id * 2 + uint32_t(round));
        for (TextureID id = 10001; id < 13000; id += 2)
            TextureIdMap::RemoveTexture(id);
    }
    EXPECT_EQ(TextureIdMap::Size(), before);
}

// Identifiers that differ only in their high bits must not share the buckets
// of a small table (a plain multiplication leaves their low bits equal).
TEST(TextureIdMap, TheHashSpreadsIdentifiersThatDifferInHighBits)
{
    const TextureIdMap::TextureIDHashFunctor hash;
    EXPECT_EQ(hash(0), 0x6b4ed927u);  // the integer mix of 0, not 0
    std::set<size_t> buckets;
    for (TextureID high = 1; high <= 8; ++high)
        buckets.insert(hash(high << 24) & 31);
    EXPECT_GE(buckets.size(), 6u);
}
