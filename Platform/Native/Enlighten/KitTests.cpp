/*
 * Builds binary blocks byte by byte, feeds them to the kit's readers and checks both the accepted
 * and the refused cases. CoreBytes is the shared source: the reader test damages its output in
 * several ways, and SolveOnce reads it intact to run a whole add, light, solve and copy cycle
 * through a manager. The pixel test compares solves without a thread group and with one or four
 * workers, which must agree byte for byte. The last test paints emission through a small
 * hand-written albedo workspace.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

#include "Platform/Native/Enlighten/Enlighten.h"

namespace
{
using namespace Enlighten;
using Geo::MemoryStream;

template <class T>
void Put(std::vector<uint8_t>& out, const T& value)
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(&value);
    out.insert(out.end(), bytes, bytes + sizeof(T));
}

const GeoGuid kSystem = {1, 2, 3, 4};

// A 4 × 2 output, one upward sample per texel of the first row.
std::vector<uint8_t> CoreBytes(uint32_t promisedSamples, int32_t environment = 8)
{
    std::vector<uint8_t> out;
    Put(out, kRadSystemCoreMagic);
    Put(out, kPlatformIndex);
    Put(out, kSystem);
    // Output width and height come first, then the environment resolution, then a 2 × 2 albedo
    // size, which the reader test gets back from GetTextureAlbedoSize.
    for (int32_t v : {4, 2, environment, 2, 2})
        Put(out, v);
    Put(out, uint32_t(0));
    // Four samples always follow, so a promise other than 4 makes the header disagree with the
    // bytes behind it.
    Put(out, promisedSamples);
    for (int32_t x = 0; x < 4; ++x)
    {
        const RadSample sample = {{float(x), 0, 0}, {0, 1, 0}, x, 0};
        Put(out, sample);
    }
    return out;
}

TEST(EnlightenKit, ReadersTakeWholeBlocksAndRefuseCountsPastTheirBytes)
{
    MemoryStream whole(CoreBytes(4));
    RadSystemCore* core = ReadRadSystemCore(whole, 0);
    ASSERT_NE(core, nullptr);
    EXPECT_EQ(core->m_Guid, kSystem);
    EXPECT_EQ(core->m_NumSamples, 4u);
    EXPECT_EQ(core->m_Samples[3].texelX, 3);
    int32_t w = 0, h = 0;
    EXPECT_TRUE(GetTextureAlbedoSize(core, w, h));
    EXPECT_EQ(w, 2);
    FreeBlock(core);

    struct Case
    {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<uint8_t> wrongMagic = CoreBytes(4);
    // Flipping every bit of the first byte makes the magic differ whatever its value is.
    wrongMagic[0] ^= 0xFF;
    std::vector<uint8_t> texelOutside = CoreBytes(4);
    const std::vector<uint8_t> full = CoreBytes(4);
    // A sample ends in two four-byte texel coordinates, so eight bytes from the end starts texelX
    // of the last sample. The value 9 lies outside the output width of 4.
    texelOutside[texelOutside.size() - 8] = 9;
    const Case cases[] = {{"more samples than bytes", CoreBytes(5)},
                          {"a count of four billion", CoreBytes(0xFFFFFFFFu)},
                          {"another block's magic", wrongMagic},
                          {"a texel outside the output", texelOutside},
                          {"cut in the header", std::vector<uint8_t>(full.begin(), full.begin() + 20)}};
    for (const Case& c : cases)
    {
        MemoryStream stream(c.bytes);
        EXPECT_EQ(ReadRadSystemCore(stream, 0), nullptr) << c.what;
    }
}

// Runs each share on a thread of its own.
class Threads final : public IThreadGroup
{
public:
    explicit Threads(int n) : m_Count(n) {}
    // The manager releases the group it was given, so a group has to be created with new and must
    // not be touched afterwards.
    void Release() override { delete this; }
    bool Init() override { return ++inits, true; }
    void Shutdown() override {}
    int GetNumThreads() const override { return m_Count; }
    void Run(TaskProcessor* processors, const wchar_t*) override
    {
        std::vector<std::thread> threads;
        for (int i = 0; i < m_Count; ++i)
            threads.emplace_back([=] { processors[i](); });
        // Run may return only when every share is done, because the processors point at work that
        // lives on the solving thread's stack.
        for (std::thread& t : threads)
            t.join();
    }
    int inits = 0;

private:
    int m_Count;
};

std::vector<uint8_t> SolveOnce(IThreadGroup* threads, const InputLight& light)
{
    MemoryStream stream(CoreBytes(4));
    RadSystemCore* core = ReadRadSystemCore(stream, 0);
    UpdateManagerProperties properties;
    properties.m_ThreadGroup = threads;
    auto* manager = new MultithreadCpuUpdateManager(properties, nullptr);
    BaseSystem* system = manager->AllocateSystem(core, nullptr, nullptr, 1);
    EXPECT_TRUE(manager->EnqueueAddSystem(system));
    EXPECT_FALSE(manager->EnqueueAddSystem(system)) << "a GUID is added once";
    manager->EnqueueUpdateLight(GeoGuid{9, 9, 9, 9}, light, true, false, 0, 1);
    // The solve queues behind the add and the light, so it sees both. The flush waits for its
    // result, and only the second Update copies that result into the output.
    manager->Update();  // queues the solve
    manager->FlushCommands();
    manager->Update();  // takes it
    const uint8_t* output = system->GetOutputPointer(kOutputIrradiance);
    std::vector<uint8_t> pixels(output, output + 4 * 4 * 2);
    // The pixels were copied out first because deleting the manager also frees the system and its
    // output. The core is freed last, since the system points at it.
    delete manager;
    FreeBlock(core);
    return pixels;
}

TEST(EnlightenKit, ALightSolvesToTheSamePixelsOnAnyWorkerCount)
{
    InputLight light;
    light.m_Type = kDirectionalLight;
    light.m_Direction = {0, -1, 0, 0};
    light.m_Colour = {1.0f, 0.5f, 0.0f, 1.0f};
    const std::vector<uint8_t> inline0 = SolveOnce(nullptr, light);
    // Upward normals under a downward light: 0.9 × (1, 0.5, 0) in RGBM range 5.
    EXPECT_EQ(inline0[3], 46);
    // The largest channel gives 0.9 / 5 × 255 = 45.9, rounded up to 46. Red is then 0.9 / (46 /
    // 255 × 5) = 0.998, stored as 254, and green is half of that, stored as 127.
    EXPECT_EQ(inline0[0], 254);
    EXPECT_EQ(inline0[1], 127);
    EXPECT_EQ(inline0[2], 0);
    EXPECT_EQ(inline0[4 * 4 + 3], 0) << "the second row has no samples";
    EXPECT_EQ(SolveOnce(new Threads(1), light), inline0);
    EXPECT_EQ(SolveOnce(new Threads(4), light), inline0);
}

TEST(EnlightenKit, EmissionOfOneInstanceReachesOnlyItsTexels)
{
    std::vector<uint8_t> bytes;
    Put(bytes, kAlbedoWorkspaceMagic);
    Put(bytes, kSystem);
    Put(bytes, int32_t(2));
    Put(bytes, int32_t(1));
    Put(bytes, uint32_t(2));
    Put(bytes, GeoGuid{5, 0, 0, 0});
    Put(bytes, GeoGuid{6, 0, 0, 0});
    // The first texel belongs to instance index 1, the GUID starting with 6, and the second to
    // index 0. Painting instance 6 must therefore change only the first four bytes, where 0.5
    // becomes 128.
    Put(bytes, int32_t(1));
    Put(bytes, int32_t(0));
    MemoryStream stream(bytes);
    TextureAlbedoWorkspaceMaterialData* workspace = ReadTextureAlbedoWorkspaceMaterialData(stream, 1);
    ASSERT_NE(workspace, nullptr);
    uint8_t emission[8] = {};
    const v128 none;
    const v128 colour = {0.5f, 0.0f, 1.0f, 1.0f};
    EXPECT_TRUE(UpdateMaterialInAlbedoTextures(workspace, nullptr, emission, none, 2, 1, GeoGuid{6, 0, 0, 0},
                                               GeoGuid::Invalid, GeoGuid::Invalid, none, colour, none, none, nullptr));
    const uint8_t expected[8] = {128, 0, 255, 255, 0, 0, 0, 0};
    EXPECT_EQ(std::memcmp(emission, expected, 8), 0);
    // No instance in the workspace has this GUID, so the call has to report that nothing matched.
    EXPECT_FALSE(UpdateMaterialInAlbedoTextures(workspace, nullptr, emission, none, 2, 1, GeoGuid{7, 0, 0, 0},
                                                GeoGuid::Invalid, GeoGuid::Invalid, none, colour, none, none, nullptr));
    FreeBlock(workspace);
}
}  // namespace
