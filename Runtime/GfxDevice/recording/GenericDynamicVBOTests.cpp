/*
 * Checks where a dynamic vertex buffer places its chunks, which requests it refuses and how it
 * draws quads. The fixture supplies a recording device and restores the global capabilities after
 * each test. Its Chunk helper goes through get, fill and release in that order, after which a test
 * draws the chunk or asks for its offset.
 */
#include "Runtime/GfxDevice/GenericDynamicVBO.h"

#include <gtest/gtest.h>

#include <vector>

#include "Runtime/GfxDevice/ChannelAssigns.h"
#include "Runtime/GfxDevice/recording/RecordingGfxDevice.h"
#include "Runtime/GraphicsCaps/GraphicsCaps.h"

namespace
{
class DynamicVBOTest : public ::testing::Test
{
protected:
    // The capabilities are global and the quad test changes them, so a copy is put back to keep
    // that change out of other tests.
    void SetUp() override { m_Caps = gGraphicsCaps; }
    void TearDown() override { gGraphicsCaps = m_Caps; }
    // Opens, fills with zeros and releases a chunk; false when refused.
    static bool Chunk(GenericDynamicVBO& vbo, uint32_t stride, uint32_t vertices, uint32_t indices = 0,
                      GfxPrimitiveType topology = kPrimitiveTriangles, const std::vector<uint16_t>& written = {})
    {
        void* v = nullptr;
        void* i = nullptr;
        if (!vbo.GetChunk(stride, vertices, indices, topology, &v, &i))
            return false;
        std::fill_n(static_cast<uint8_t*>(v), size_t(stride) * vertices, uint8_t(0));
        // Written indices must not outnumber the indices asked for, since the chunk has room for
        // no more.
        for (size_t k = 0; k < written.size(); ++k)
            static_cast<uint16_t*>(i)[k] = written[k];
        vbo.ReleaseChunk(vertices, indices);
        return true;
    }
    RecordingGfxDevice device;
    GraphicsCaps m_Caps;
};

TEST_F(DynamicVBOTest, RingChunksFollowEachOtherOnStrideBoundaries)
{
    GenericDynamicVBO ring(device, kGfxBufferModeCircular, 4 * 1024 * 1024, 64 * 1024);
    ChannelAssigns channels;
    // Two chunks of 24 x 100 bytes end at 4800. The third has stride 28 and must start on a
    // multiple of it, so it moves up to 4816, which is vertex 172.
    const struct
    {
        uint32_t stride;
        uint32_t firstVertex;
    } cases[] = {{24, 0}, {24, 100}, {28, 4816 / 28}};
    for (const auto& c : cases)
    {
        ASSERT_TRUE(Chunk(ring, c.stride, 100));
        device.ClearLog();
        ring.DrawChunk(channels, nullptr);
        ASSERT_EQ(device.GetDraws().size(), 1u);
        EXPECT_EQ(device.GetDraws()[0].ranges[0].firstVertex, c.firstVertex) << c.stride;
        EXPECT_EQ(device.GetDraws()[0].streams[0].stride, c.stride);
    }
    EXPECT_EQ(ring.GetLastVertexOffset(), 4816u);
}

TEST_F(DynamicVBOTest, AChunkEndingAtTheRingsEndWraps)
{
    GenericDynamicVBO ring(device, kGfxBufferModeCircular, 4096, 64);
    // This takes 2048 bytes, half the ring. The next chunk takes 2032 and ends at 4080, 16 bytes
    // short of the end.
    ASSERT_TRUE(Chunk(ring, 16, 128));
    EXPECT_EQ(ring.GetLastVertexOffset(), 0u);
    ASSERT_TRUE(Chunk(ring, 16, 127));
    EXPECT_EQ(ring.GetLastVertexOffset(), 2048u);
    ASSERT_TRUE(Chunk(ring, 16, 1));  // 4080 + 16 would end exactly at the end
    EXPECT_EQ(ring.GetLastVertexOffset(), 0u);
}

TEST_F(DynamicVBOTest, QuadsWithoutNativeSupportDrawAsTriangles)
{
    gGraphicsCaps.hasNativeQuad = false;
    GenericDynamicVBO vbo(device, kGfxBufferModeDynamic, 0, 0);
    ChannelAssigns channels;
    // Without indices, each group of four vertices gives triangles 0, 1, 2 and 0, 2, 3, with 4
    // added for the second quad. Given indices go through the same pattern, so 7, 6, 5, 4 becomes
    // 7, 6, 5 and 7, 5, 4.
    const struct
    {
        uint32_t indexCount;
        std::vector<uint16_t> quadIndices;
        std::vector<uint16_t> drawn;
    } cases[] = {
        {0, {}, {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}},
        {4, {7, 6, 5, 4}, {7, 6, 5, 7, 5, 4}},
    };
    for (const auto& c : cases)
    {
        ASSERT_TRUE(Chunk(vbo, 20, 8, c.indexCount, kPrimitiveQuads, c.quadIndices));
        device.ClearLog();
        vbo.DrawChunk(channels, nullptr);
        ASSERT_EQ(device.GetDraws().size(), 1u);
        EXPECT_EQ(device.GetDraws()[0].ranges[0].topology, kPrimitiveTriangles);
        EXPECT_EQ(device.GetDraws()[0].indices, c.drawn) << c.indexCount;
    }
}

TEST_F(DynamicVBOTest, SizesAndRefusals)
{
    GenericDynamicVBO vbo(device, kGfxBufferModeDynamic, 0, 0);
    void* v = nullptr;
    void* i = nullptr;
    EXPECT_FALSE(vbo.GetChunk(24, 0, 0, kPrimitiveTriangles, &v, &i));
    // Beyond what a buffer can hold, computed without wrapping.
    EXPECT_FALSE(vbo.GetChunk(0x10000, 0x10000, 0, kPrimitiveTriangles, &v, &i));
    EXPECT_EQ(v, nullptr);
    // The dynamic mode follows each request, down as well as up.
    ASSERT_TRUE(Chunk(vbo, 24, 100));
    ASSERT_TRUE(Chunk(vbo, 24, 10));
    // The ring starts with sizes of 0 and still has to serve these requests.
    GenericDynamicVBO ring(device, kGfxBufferModeCircular, 0, 0);
    ASSERT_TRUE(Chunk(ring, 24, 100));
    ASSERT_TRUE(Chunk(ring, 24, 10));
    // Released with more than was asked: only what was asked counts.
    ASSERT_TRUE(ring.GetChunk(24, 4, 0, kPrimitiveTriangles, &v, &i));
    ring.ReleaseChunk(400, 0);
    EXPECT_EQ(ring.GetLastVertexCount(), 4u);
}
}  // namespace
