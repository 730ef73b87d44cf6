#include "Runtime/Animation/AnimationBinder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Allocator/MemoryReport.h"

TEST(CurveIDLookup, KeysKeepTheirFirstPlaceAndAbsentOnesAreNotFound)
{
    CurveIDLookup lookup;
    const CurveID position("root/arm", 4, "m_LocalPosition", 0);
    const CurveID rotation("root/arm", 4, "m_LocalRotation", 0);
    const CurveID scripted("root/arm", 114, "speed", 77);
    EXPECT_EQ(lookup.Insert(position), 0);
    EXPECT_EQ(lookup.Insert(rotation), 1);
    EXPECT_EQ(lookup.Insert(position), 0);
    EXPECT_EQ(lookup.Insert(scripted), 2);
    EXPECT_EQ(lookup.size(), 3u);
    EXPECT_EQ(lookup.Find(rotation), 1);
    EXPECT_EQ(lookup.Find(CurveID("root/arm", 114, "speed", 78)), -1);
    EXPECT_EQ(lookup.Find(CurveID("root/leg", 4, "m_LocalPosition", 0)), -1);
    // A key made without its hash is neither of the map's reserved keys.
    CurveID unhashed;
    EXPECT_EQ(lookup.Find(unhashed), -1);
    EXPECT_EQ(lookup.Insert(unhashed), 3);
    EXPECT_EQ(lookup.Find(CurveID()), 3);
    EXPECT_STREQ(lookup.KeyAt(2).attribute, "speed");
}

// One binding pass keeps its keys in temporary memory: no heap block a key.
TEST(CurveIDLookup, ABindingPassTakesNoHeapBlockPerKey)
{
    constexpr int kKeys = 2000;
    std::vector<std::string> paths;
    for (int i = 0; i < kKeys; ++i)
        paths.push_back("root/bone" + std::to_string(i));
    const uint64_t before = GetThreadHeapAllocationCount();
    {
        CurveIDLookup lookup;
        for (const std::string& path : paths)
            lookup.Insert(CurveID(path.c_str(), 4, "m_LocalPosition", 0));
        EXPECT_EQ(lookup.size(), size_t(kKeys));
        EXPECT_EQ(lookup.Find(CurveID(paths[1234].c_str(), 4, "m_LocalPosition", 0)), 1234);
    }
    EXPECT_LT(GetThreadHeapAllocationCount() - before, uint64_t(kKeys / 10));
}
