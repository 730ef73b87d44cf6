#include <gtest/gtest.h>

#include <fstream>

#include "Runtime/GI/ChartMask.h"
#include "Runtime/GI/Enlighten/RadiosityDataManager.h"
#include "Tests/GITestSupport.h"

namespace
{
using gitest::GITest;

TEST_F(GITest, TheStreamServesReadsFromItsPageAndPastItFromTheFile)
{
    const std::string path = m_Folder + "/bytes";
    {
        std::ofstream out(path, std::ios::binary);
        for (int i = 0; i < 5000; ++i)
            out.put(static_cast<char>(i * 7));
    }
    FileAccessor file;
    ASSERT_TRUE(file.Open(path.c_str(), kReadPermission, kFileAutoBehaviorNone));
    LudraGeoStream stream(file);
    struct Case
    {
        int64_t at;
        size_t size, count;
    };
    // Inside the first page; straddling two pages; a whole page and more.
    for (const Case& c : {Case {10, 2, 3}, Case {4090, 1, 12}, Case {100, 4, 1200}})
    {
        std::vector<uint8_t> bytes(c.size * c.count);
        stream.SetPosition(c.at);
        ASSERT_EQ(stream.Read(bytes.data(), c.size, c.count), c.count) << c.at;
        for (size_t i = 0; i < bytes.size(); ++i)
            ASSERT_EQ(bytes[i], static_cast<uint8_t>((c.at + int64_t(i)) * 7)) << c.at << "+" << i;
        EXPECT_EQ(stream.GetPosition(), c.at + int64_t(bytes.size()));
    }
    EXPECT_TRUE(stream.IsOk());
    uint32_t words[4];
    stream.SetPosition(4990);
    EXPECT_EQ(stream.Read(words, 4, 4), 2u) << "the whole items that arrived";
    EXPECT_FALSE(stream.IsOk());
    EXPECT_FALSE(stream.IsEof());
    file.Close();
}

TEST_F(GITest, HashFilesAreNamedByTheirHashUnderItsFirstTwoDigits)
{
    Hash128 hash;
    hash.bytes[0] = 0xAB;
    hash.bytes[15] = 0x01;
    EXPECT_EQ(std::string(GetRelativeHashFilePath(hash, "rsc.neo").c_str()),
              "ab/ab000000000000000000000000000001.rsc.neo");
    struct Case
    {
        int index;
        const char* tag;
    };
    for (const Case& c : {Case {-1, "neo"}, Case {0, "ref"}, Case {3, "ps3"}, Case {5, "neo"}, Case {6, "nil"}})
        EXPECT_STREQ(GetCurrentPlatformExtension(c.index), c.tag) << c.index;
}

TEST_F(GITest, AChartMaskOfNoSizeLoadsWithoutData)
{
    GISystemFixture system = Plane(1);
    system.chartMaskWidth = 0;
    const Hash128 hash = WriteGISystem(m_Folder, system);
    RadiosityDataManager& data = Runtime().GetPrecomputedData();
    ASSERT_TRUE(data.AddRadiosityData(m_Folder.c_str(), hash));
    ASSERT_NE(data.GetSystemData(hash)->chartMask, nullptr);
    EXPECT_EQ(data.GetSystemData(hash)->chartMask->data, nullptr);
    EXPECT_EQ(data.GetSystemHashes().size(), 1u);
}
}  // namespace
