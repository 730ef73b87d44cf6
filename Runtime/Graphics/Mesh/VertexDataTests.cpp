/*
 * Checks the vertex layout packing and the strided transform on a small interleaved mesh whose
 * contents depend on the vertex index, so a result shows which source vertex it came from. The
 * layout made by BuildSingleStreamChannelInfo serves as the transform's target in the later tests,
 * which ties the two together.
 */
#include "Runtime/Graphics/Mesh/TransformVertices.h"
#include "Runtime/Graphics/Mesh/VertexData.h"
#include "Runtime/Math/Matrix4x4.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
// Position (3 floats), normal (3 floats), colour (4 bytes), uv (2 floats): 36 bytes.
struct Mesh
{
    std::vector<uint8_t> bytes;
    // Its buffer points into bytes, so a copied Mesh would still refer to the original's storage,
    // and resizing bytes would leave the pointer stale.
    VertexBufferData data;

    explicit Mesh(uint32_t vertices)
    {
        data.channels[kShaderChannelVertex] = {0, 0, kChannelFormatFloat, 3};
        data.channels[kShaderChannelNormal] = {0, 12, kChannelFormatFloat, 3};
        data.channels[kShaderChannelColor] = {0, 24, kChannelFormatColor, 4};
        data.channels[kShaderChannelTexCoord0] = {0, 28, kChannelFormatFloat, 2};
        data.streams[0].stride = 36;
        // Bits 0 to 3: position, normal, colour and the first texture coordinate.
        data.streams[0].channelMask = 0xF;
        bytes.resize(size_t(vertices) * 36);
        for (uint32_t v = 0; v < vertices; ++v)
        {
            const float p[3] = {float(v), 1.0f, 2.0f};
            const float n[3] = {0.0f, 1.0f, 0.0f};
            const uint8_t c[4] = {1, 2, 3, uint8_t(v)};
            const float uv[2] = {0.5f, float(v)};
            std::memcpy(&bytes[v * 36], p, 12);
            std::memcpy(&bytes[v * 36 + 12], n, 12);
            std::memcpy(&bytes[v * 36 + 24], c, 4);
            std::memcpy(&bytes[v * 36 + 28], uv, 8);
        }
        data.buffer = bytes.data();
        data.bufferSize = uint32_t(bytes.size());
        data.vertexCount = vertices;
    }
};
}  // namespace

TEST(VertexData, SingleStreamLayoutTakesChannelsInOrderFromTheLayoutThatHoldsThem)
{
    Mesh mesh(1);
    ChannelInfo extra[kShaderChannelCount];
    extra[kShaderChannelTangent] = {1, 0, kChannelFormatFloat, 4};
    ChannelInfo out[kShaderChannelCount];
    // 0x9 is bits 0 and 3, and 0x80 is bit 7. The mesh also has a normal and a colour, but neither
    // mask names them, so they must come out absent and take up no space.
    const uint32_t stride = BuildSingleStreamChannelInfo(0x9 /* VERTEX, TEXCOORD */, mesh.data.channels, 0x80,
                                                         extra, out);
    EXPECT_EQ(stride, 12u + 8u + 16u);
    EXPECT_EQ(out[kShaderChannelVertex].offset, 0);
    EXPECT_EQ(out[kShaderChannelTexCoord0].offset, 12);
    EXPECT_EQ(out[kShaderChannelTangent].offset, 20);
    EXPECT_EQ(out[kShaderChannelTangent].stream, 0);
    EXPECT_FALSE(out[kShaderChannelNormal].IsValid());
    EXPECT_FALSE(out[kShaderChannelColor].IsValid());
}

TEST(VertexData, StridedTransformMovesPositionsTurnsNormalsAndCopiesTheRest)
{
    Mesh mesh(4);
    const ShaderChannelMask mask = 0xF;
    ChannelInfo layout[kShaderChannelCount];
    const uint32_t stride = BuildSingleStreamChannelInfo(mask, mesh.data.channels, 0, nullptr, layout);
    ASSERT_EQ(stride, 36u);
    // Room for exactly the two vertices requested, filled with a pattern that the transform must
    // overwrite.
    std::vector<uint8_t> out(stride * 2, 0xEE);
    Matrix4x4f m;
    m.SetTranslate(Vector3f(10.0f, 0.0f, 0.0f));
    // A quarter turn about z as the normal matrix: (0, 1, 0) becomes (-1, 0, 0).
    Matrix4x4f n = Matrix4x4f::identity;
    n.Get(0, 0) = 0.0f;
    n.Get(0, 1) = -1.0f;
    n.Get(1, 0) = 1.0f;
    n.Get(1, 1) = 0.0f;
    StridedTransformTarget target {out.data(), layout, stride};
    // Starts at source vertex 2, so the output holds vertices 2 and 3. The reads at byte 36 below
    // see vertex 3, whose x of 3 moves by 10 to 13.
    ASSERT_EQ(TransformVerticesStrided(target, m, n, mesh.data, 2, 2, mask), 2u);
    float p[3], normal[3], uv[2];
    std::memcpy(p, &out[36], 12);
    std::memcpy(normal, &out[36 + 12], 12);
    std::memcpy(uv, &out[36 + 28], 8);
    EXPECT_FLOAT_EQ(p[0], 13.0f);
    EXPECT_FLOAT_EQ(p[1], 1.0f);
    EXPECT_FLOAT_EQ(normal[0], -1.0f);
    EXPECT_FLOAT_EQ(normal[1], 0.0f);
    EXPECT_EQ(out[36 + 27], 3);  // colour alpha of vertex 3
    EXPECT_FLOAT_EQ(uv[1], 3.0f);
}

TEST(VertexData, StridedTransformRefusesRangesOutsideTheSource)
{
    Mesh mesh(4);
    ChannelInfo layout[kShaderChannelCount];
    const uint32_t stride = BuildSingleStreamChannelInfo(1, mesh.data.channels, 0, nullptr, layout);
    std::vector<uint8_t> out(stride * 8);
    StridedTransformTarget target {out.data(), layout, stride};
    // The range 3 + 2 = 5 passes the four vertices there are.
    EXPECT_EQ(TransformVerticesStrided(target, Matrix4x4f::identity, Matrix4x4f::identity, mesh.data, 3, 2, 1), 0u);
    mesh.data.bufferSize = 36 * 3;  // claims four vertices but holds three
    // The count test passes here, so the buffer size has to stop it: vertex 3 starts at byte 108,
    // the very end of the 108 bytes.
    EXPECT_EQ(TransformVerticesStrided(target, Matrix4x4f::identity, Matrix4x4f::identity, mesh.data, 0, 4, 1), 0u);
}
