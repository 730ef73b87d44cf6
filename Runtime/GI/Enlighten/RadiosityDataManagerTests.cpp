/*
 * Checks how GI blocks come off the disk: the paged file stream, the hash-based file names and the
 * readers that turn bytes into blocks. Damaged headers are built in memory and handed to each
 * reader while a recording allocator stands in front of the kit's own, so a refusal has to come
 * before large memory is asked for. The visibility block and the empty chart mask go through the
 * data manager and files in the fixture's folder instead.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <initializer_list>

#include "Runtime/GI/ChartMask.h"
#include "Runtime/GI/Enlighten/RadiosityDataManager.h"
#include "Tests/Runtime/GI/GITestSupport.h"

namespace
{
using gitest::GITest;

TEST_F(GITest, TheStreamServesReadsFromItsPageAndPastItFromTheFile)
{
    const std::string path = m_Folder + "/bytes";
    {
        // The inner block closes the writer, so all 5000 bytes have left its buffer before the
        // accessor opens the file.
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
        // The cases cover bytes 10 to 15, then 4090 to 4101 across the page edge at 4096, then
        // 4800 bytes from 100 to 4899, more than one page can hold.
        std::vector<uint8_t> bytes(c.size * c.count);
        stream.SetPosition(c.at);
        ASSERT_EQ(stream.Read(bytes.data(), c.size, c.count), c.count) << c.at;
        for (size_t i = 0; i < bytes.size(); ++i)
            ASSERT_EQ(bytes[i], static_cast<uint8_t>((c.at + int64_t(i)) * 7)) << c.at << "+" << i;
        EXPECT_EQ(stream.GetPosition(), c.at + int64_t(bytes.size()));
    }
    EXPECT_TRUE(stream.IsOk());
    // From 4990 only 10 of the 16 bytes asked for exist, so two whole words count and the odd 2
    // bytes do not. The short read clears the ok flag but does not set the end flag.
    uint32_t words[4];
    stream.SetPosition(4990);
    EXPECT_EQ(stream.Read(words, 4, 4), 2u) << "the whole items that arrived";
    EXPECT_FALSE(stream.IsOk());
    EXPECT_FALSE(stream.IsEof());
    file.Close();
}

TEST_F(GITest, HashFilesAreNamedByTheirHashUnderItsFirstTwoDigits)
{
    // The other 14 bytes stay zero from construction, so the name shows that bytes are printed in
    // order, two digits each, with leading zeros kept.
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

// Records the largest allocation asked of the kit while it is installed.
class LargestAllocation final : public Geo::IGeoMemoryAllocator
{
public:
    // The allocator in place is remembered before this one replaces it, and the destructor puts it
    // back, so recorders must end in the reverse order of their making.
    LargestAllocation() : m_Previous(Geo::GetMemoryAllocator()) { Geo::SetMemoryAllocator(this); }
    ~LargestAllocation() override { Geo::SetMemoryAllocator(m_Previous); }
    void* AlignedMalloc(size_t size, size_t alignment, const char* tag) override
    {
        // Noted before the request is passed on, so one that fails is counted as well.
        largest = std::max(largest, size);
        return m_Previous->AlignedMalloc(size, alignment, tag);
    }
    void AlignedFree(void* memory) override { m_Previous->AlignedFree(memory); }
    size_t largest = 0;

private:
    Geo::IGeoMemoryAllocator* m_Previous;
};

// Lays each word out lowest byte first, as the readers expect: 64u << 20 becomes 00 00 00 04.
std::vector<uint8_t> Words(std::initializer_list<uint32_t> words)
{
    std::vector<uint8_t> bytes;
    for (uint32_t word : words)
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(uint8_t(word >> shift));
    return bytes;
}

// A header promising far more than the few bytes after it is refused before
// anything is allocated for it, by every reader of the GI folder's blocks.
TEST_F(GITest, ACountPastTheBytesLeftIsRefusedBeforeAnyAllocation)
{
    using namespace Enlighten;
    constexpr uint32_t kMillion = 1000000;
    struct Case
    {
        const char* what;
        std::vector<uint8_t> bytes;
        std::function<bool(Geo::IGeoStream&)> read;  // whether a block came
    };
    // Frees a block that was wrongly accepted, so a failing case does not leak; the return
    // compares only the pointer's value and never reads the freed memory.
    auto block = [](void* read) {
        FreeBlock(read);
        return read != nullptr;
    };
    const Case cases[] = {
        {"input workspace points", Words({kInputWorkspaceMagic, kPlatformIndex, 1, 0, 0, 0, kMillion, 0}),
         [&](Geo::IGeoStream& s) { return block(ReadInputWorkspace(s, 4)); }},
        {"radiosity core samples", Words({kRadSystemCoreMagic, kPlatformIndex, 1, 0, 0, 0, 4, 4, 8, 4, 4, 0, kMillion, 0}),
         [&](Geo::IGeoStream& s) { return block(ReadRadSystemCore(s, 0)); }},
        {"probe positions", Words({kRadProbeSetCoreMagic, kPlatformIndex, 1, 0, 0, 0, 8, kMillion, 0}),
         [&](Geo::IGeoStream& s) { return block(ReadRadProbeSetCore(s, 0)); }},
        {"albedo texels", Words({kAlbedoWorkspaceMagic, 1, 0, 0, 0, 4096, 4096, 0, 0}),
         [&](Geo::IGeoStream& s) { return block(ReadTextureAlbedoWorkspaceMaterialData(s, 1)); }},
        {"albedo instances", Words({kAlbedoWorkspaceMagic, 1, 0, 0, 0, 1, 1, kMillion, 0}),
         [&](Geo::IGeoStream& s) { return block(ReadTextureAlbedoWorkspaceMaterialData(s, 1)); }},
        {"normal texels", Words({4096, 4096, 0}),
         [](Geo::IGeoStream& s) {
             RadiosityNormalTexture* texture = ReadRadiosityNormalTexture(s);
             DeleteRadiosityNormalTexture(texture);
             return texture != nullptr;
         }},
        {"chart mask texels", Words({4096, 4096, 0}),
         [](Geo::IGeoStream& s) {
             ChartMask* mask = ChartMask::Create(0, 0);
             const bool loaded = mask->Load(s);
             mask->Release();
             return loaded;
         }},
        {"a chart mask of negative width", Words({uint32_t(-3), 5}),
         [](Geo::IGeoStream& s) {
             // The width word is 0xFFFFFFFD, the bits of −3 as a signed number.
             ChartMask* mask = ChartMask::Create(0, 0);
             const bool loaded = mask->Load(s);
             mask->Release();
             return loaded;
         }},
    };
    for (const Case& c : cases)
    {
        // Made before the recorder, so that setting up the input is not measured.
        Geo::MemoryStream stream(c.bytes);
        LargestAllocation allocation;
        EXPECT_FALSE(c.read(stream)) << c.what;
        // A million items or 4096 × 4096 texels would need far more than 1024 bytes, while a small
        // working allocation still passes.
        EXPECT_LT(allocation.largest, 1024u) << c.what;
    }

    // A visibility block's length, read through the file stream.
    const Hash128 hash = WriteGISystem(m_Folder, Plane(1));
    {
        // Truncating replaces the fixture's good block under the same name, leaving 8 bytes whose
        // first word promises 67108864.
        std::ofstream out(m_Folder + "/" + GIHashFilePath(hash, "vis"), std::ios::binary | std::ios::trunc);
        const std::vector<uint8_t> bytes = Words({64u << 20, 0});
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    LargestAllocation allocation;
    EXPECT_FALSE(Runtime().GetPrecomputedData().AddVisibilityData(m_Folder.c_str(), hash));
    EXPECT_LT(allocation.largest, 1024u) << "visibility";
}

TEST_F(GITest, AChartMaskOfNoSizeLoadsWithoutData)
{
    GISystemFixture system = Plane(1);
    // A mask without texels still counts as loaded, so the system keeps all three of its parts and
    // stays registered.
    system.chartMaskWidth = 0;
    const Hash128 hash = WriteGISystem(m_Folder, system);
    RadiosityDataManager& data = Runtime().GetPrecomputedData();
    ASSERT_TRUE(data.AddRadiosityData(m_Folder.c_str(), hash));
    ASSERT_NE(data.GetSystemData(hash)->chartMask, nullptr);
    EXPECT_EQ(data.GetSystemData(hash)->chartMask->data, nullptr);
    EXPECT_EQ(data.GetSystemHashes().size(), 1u);
}
}  // namespace
