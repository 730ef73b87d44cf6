/*
 * Runs hand-built meshes, sprites and immediate-mode vertices through the batching code and checks
 * the draws, buffer bytes and statistics that come out. Instance packs a TestMesh and a transform
 * into batch input, and TestSource turns that input back into mesh buffers when the batcher asks
 * for them. TestSource also counts gets, releases and single draws, so a test can tell a batched
 * instance from one drawn alone and see that gets and releases pair up. The draws themselves are
 * read from a RecordingGfxDevice, which keeps their ranges, indices and buffers.
 */
#include "Runtime/GfxDevice/BatchRendering.h"
#include "Runtime/GfxDevice/ChannelAssigns.h"
#include "Runtime/GfxDevice/DrawImmediate.h"
#include "Runtime/GfxDevice/GfxBuffer.h"
#include "Runtime/GfxDevice/recording/RecordingGfxDevice.h"
#include "Runtime/GraphicsCaps/GraphicsCaps.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace
{
// A mesh of positions and colours in one stream (16 bytes a vertex) with
// 16-bit indices; instances name it through their renderer pointer.
struct TestMesh
{
    // data.buffer is a raw pointer into this vector, so the vector must not be resized once the
    // constructor has set that pointer.
    std::vector<uint8_t> bytes;
    std::vector<uint16_t> indices;
    VertexBufferData data;
    GfxPrimitiveType topology = kPrimitiveTriangles;
    int staticBatchIndex = 0;
    // Stays null in these tests; it only fills the stream entry that TestSource hands out.
    VertexBuffer* gpuVertices = nullptr;

    TestMesh(uint32_t vertices, uint32_t indexCount, GfxPrimitiveType type = kPrimitiveTriangles)
        : topology(type)
    {
        // Three floats take bytes 0 to 11 and the colour takes bytes 12 to 15, which gives the
        // stride of 16.
        data.channels[kShaderChannelVertex] = {0, 0, kChannelFormatFloat, 3};
        data.channels[kShaderChannelColor] = {0, 12, kChannelFormatColor, 4};
        data.streams[0].stride = 16;
        bytes.resize(size_t(vertices) * 16);
        for (uint32_t v = 0; v < vertices; ++v)
        {
            const float p[3] = {float(v), 0.0f, 0.0f};
            std::memcpy(&bytes[v * 16], p, 12);
            // The vertex number sits in the low bits of the colour, so vertex 1 holds 0xFF000001
            // and a batched vertex can be traced to its source.
            const uint32_t color = 0xFF000000u | v;
            std::memcpy(&bytes[v * 16 + 12], &color, 4);
        }
        data.buffer = bytes.data();
        data.bufferSize = uint32_t(bytes.size());
        data.vertexCount = vertices;
        // Indices wrap round the vertex count: 4 vertices and 6 indices give 0, 1, 2, 3, 0, 1.
        for (uint32_t i = 0; i < indexCount; ++i)
            indices.push_back(uint16_t(i % vertices));
    }
};

class TestSource final : public BatchInstanceSource
{
public:
    bool GetMeshBuffers(const BatchInstanceData& instance, ShaderChannelMask, BatchMeshBuffers& out) override
    {
        // Undoes the cast made in Instance. The pointer never refers to a real BaseRenderer, so
        // nothing may use it as one.
        const TestMesh* mesh = reinterpret_cast<const TestMesh*>(instance.renderer);
        if (mesh == nullptr)
            return false;
        // Starts from default values, so a field not set below carries nothing over from an
        // earlier instance.
        out = BatchMeshBuffers();
        out.mesh = mesh;
        out.staticBatchIndex = mesh->staticBatchIndex;
        out.vertexData = &mesh->data;
        out.streams[0].buffer = mesh->gpuVertices;
        out.streams[0].stride = 16;
        out.streamCount = 1;
        out.availableChannels = mesh->data.GetAvailableChannels();
        out.topology = mesh->topology;
        out.vertexCount = mesh->data.vertexCount;
        out.indices = mesh->indices.data();
        out.indexCount = uint32_t(mesh->indices.size());
        // Counts successful gets only, since a get that returns false has nothing to release; got
        // and released must therefore match after a render.
        ++got;
        return true;
    }
    void ReleaseMeshBuffers(BatchMeshBuffers&) override { ++released; }
    // Reports the whole mesh as its one sub-mesh and sets only three fields, so the others keep
    // the values the caller gave them.
    bool GetSubMeshDrawRange(const BatchInstanceData&, const BatchMeshBuffers& mesh, bool,
                             DrawBuffersRange& out) override
    {
        out.topology = mesh.topology;
        out.indexCount = mesh.indexCount;
        out.vertexCount = mesh.vertexCount;
        return true;
    }
    // Counts the draw without passing it to the device, which keeps the device's draw list free of
    // unbatched instances.
    void DrawMeshBuffersRaw(GfxDevice&, const BatchMeshBuffers&, const BatchInstanceData&,
                            const ChannelAssigns&) override
    {
        ++singleDraws;
    }

    int got = 0;
    int released = 0;
    int singleDraws = 0;
};

// The mesh must outlive the returned data, which holds only its address.
BatchInstanceData Instance(TestMesh& mesh, float x = 0.0f, int type = 0)
{
    BatchInstanceData data;
    data.xform.SetTranslate(Vector3f(x, 0.0f, 0.0f));
    data.renderer = reinterpret_cast<BaseRenderer*>(&mesh);
    data.xformType = type;
    return data;
}

ChannelAssigns PositionAndColor()
{
    ChannelAssigns channels;
    channels.Bind(kShaderChannelVertex, kVertexCompVertex);
    channels.Bind(kShaderChannelColor, kVertexCompColor);
    return channels;
}
}  // namespace

TEST(Batching, DynamicBatchingLimits)
{
    TestMesh mesh(10, 3);
    BatchMeshBuffers buffers;
    buffers.vertexData = &mesh.data;
    // The cases show two limits at work. 300 x 3 and 225 x 4 both come to 900 and pass, while 300
    // x 4 comes to 1200 and fails; 301 vertices fail even with a single channel. A count of zero
    // passes.
    const struct
    {
        uint32_t vertices;
        int channels;
        bool batched;
    } cases[] = {{301, 1, false}, {300, 3, true}, {300, 4, false}, {225, 4, true}, {1, 8, true}, {0, 3, true}};
    // Shifting and subtracting one sets as many low bits as there are channels: 3 channels give
    // binary 111.
    for (const auto& c : cases)
        EXPECT_EQ(CanUseDynamicBatching(buffers, (1u << c.channels) - 1, c.vertices), c.batched)
            << c.vertices << " x " << c.channels;
    // Vertex data that has no channels set up is refused, even though 3 vertices and one channel
    // are well inside the limits.
    VertexBufferData empty;
    buffers.vertexData = &empty;
    EXPECT_FALSE(CanUseDynamicBatching(buffers, 1, 3));
    // If some of bits 2 to 5 are asked for, all four come back: 0x25 becomes 0x3D. The mask 0x81
    // has none of them and comes back unchanged.
    EXPECT_EQ(GetDynamicBatchingChannelMask(0x01 | 0x04 | 0x20), 0x01u | 0x3Cu);
    EXPECT_EQ(GetDynamicBatchingChannelMask(0x81), 0x81u);
}

TEST(Batching, StripJoinsGetDegenerateIndicesAndAParityFix)
{
    const uint16_t four[4] = {0, 1, 2, 3};
    const uint16_t five[5] = {0, 1, 2, 3, 4};
    // The filler differs from the indices expected below, so a slot that was not written shows up
    // in the comparison.
    std::vector<uint16_t> out(32, 0xFFFF);
    uint32_t n = TransformIndices(out.data(), four, 4, 0, 0, true);
    ASSERT_EQ(n, 4u);
    // The join repeats the last index written, 3, and the first new one, 4. These two plus the
    // strip's own four make 6, for 10 in total.
    n += TransformIndices(out.data() + n, four, 4, 0, 4, true);
    EXPECT_EQ(n, 10u);
    EXPECT_EQ(std::vector<uint16_t>(out.begin(), out.begin() + 10),
              (std::vector<uint16_t> {0, 1, 2, 3, 3, 4, 4, 5, 6, 7}));
    // Two joining indices, five of the strip and a repeat of its last one make 8. The total is
    // then 18, an even number, so a strip appended next would start with its winding unflipped.
    const uint32_t m = TransformIndices(out.data() + n, five, 5, 0, 8, true);
    EXPECT_EQ(m, 8u);
    EXPECT_EQ(std::vector<uint16_t>(out.begin() + 10, out.begin() + 18),
              (std::vector<uint16_t> {7, 8, 8, 9, 10, 11, 12, 12}));
    // Offsets apply from the sub-mesh's first vertex.
    const uint16_t shifted[3] = {5, 6, 7};
    // Index 5 minus first vertex 5 plus offset 100 gives 100, and 7 gives 102. Without the strip
    // flag no joining indices are added.
    EXPECT_EQ(TransformIndices(out.data(), shifted, 3, 5, 100, false), 3u);
    EXPECT_EQ(out[0], 100);
    EXPECT_EQ(out[2], 102);
}

TEST(Batching, TwoSmallMeshesBecomeOneTransformedDraw)
{
    RecordingGfxDevice device;
    TestSource source;
    TestMesh mesh(4, 6);
    // The second instance is moved by 100 along x, so its vertices can be told from those of the
    // first after merging.
    BatchInstanceData instances[] = {Instance(mesh, 0.0f), Instance(mesh, 100.0f)};
    RenderMultipleMeshData data {instances, 2, true};
    device.ClearLog();
    RenderMultipleMeshes(device, data, PositionAndColor(), source);
    EXPECT_EQ(source.singleDraws, 0);
    EXPECT_EQ(source.got, source.released);
    ASSERT_EQ(device.GetDraws().size(), 1u);
    const RecordedDraw& draw = device.GetDraws()[0];
    ASSERT_EQ(draw.ranges.size(), 1u);
    EXPECT_EQ(draw.ranges[0].vertexCount, 8u);
    EXPECT_EQ(draw.ranges[0].indexCount, 12u);
    // The second copy's indices are raised by 4, the number of vertices the first copy put into
    // the shared buffer.
    EXPECT_EQ(draw.indices, (std::vector<uint16_t> {0, 1, 2, 3, 0, 1, 4, 5, 6, 7, 4, 5}));
    const std::vector<uint8_t>& vertices = RecordingGfxDevice::GetBufferBytes(draw.streams[0].buffer);
    ASSERT_GE(vertices.size(), 8u * 16u);
    // Vertex 5 of the batch is vertex 1 of the second instance: x is 1 in the mesh, plus 100 from
    // the transform.
    float x = 0.0f;
    std::memcpy(&x, &vertices[5 * 16], 4);
    EXPECT_FLOAT_EQ(x, 101.0f);
    uint32_t color = 0;
    std::memcpy(&color, &vertices[5 * 16 + 12], 4);
    EXPECT_EQ(color, 0xFF000001u);
    // The positions in the buffer are already in world space, so any other world matrix here would
    // move them a second time.
    EXPECT_TRUE(draw.world.IsIdentity());
    const GfxDeviceStats::DrawStats& stats = device.GetFrameStats().GetDrawStats();
    EXPECT_EQ(stats.dynamicBatches, 1);
    EXPECT_EQ(stats.dynamicBatchedObjects, 2);
    // 12 indices make 4 triangles, two from each instance.
    EXPECT_EQ(stats.dynamicBatchedTriangles, 4);
    EXPECT_EQ(stats.dynamicBatchedVertices, 8);
}

TEST(Batching, BatchedSpritesCarryTheirTurnedBasis)
{
    RecordingGfxDevice device;
    ChannelAssigns channels;
    channels.Bind(kShaderChannelVertex, kVertexCompVertex);
    channels.Bind(kShaderChannelNormal, kVertexCompNormal);
    channels.Bind(kShaderChannelColor, kVertexCompColor);
    channels.Bind(kShaderChannelTexCoord0, kVertexCompTexCoord0);
    channels.Bind(kShaderChannelTangent, kVertexCompTexCoord1);
    const ShaderChannelMask mask = channels.GetSourceMap();
    // position 12, normal 12, colour 4, uv 8, tangent 16
    const uint32_t stride = 52;
    const SpriteVertex quad[4] = {{{0, 0, 0}, {0, 0}}, {{1, 0, 0}, {1, 0}}, {{1, 1, 0}, {1, 1}}, {{0, 1, 0}, {0, 1}}};
    const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
    Matrix4x4f turned;  // a quarter turn about y: x goes to -z, z to x
    turned.SetIdentity();
    turned.Get(0, 0) = 0.0f;
    turned.Get(0, 2) = 1.0f;
    turned.Get(2, 0) = -1.0f;
    turned.Get(2, 2) = 0.0f;
    // The room asked for, 4 vertices and 6 indices, is exactly what the one quad below uses.
    device.BeginDynamicBatching(channels, mask, stride, nullptr, 4, 6, kPrimitiveTriangles);
    device.DynamicBatchSprite(turned, quad, 4, indices, 6, ColorRGBA32(255, 0, 0, 255));
    device.EndDynamicBatching(0);
    ASSERT_EQ(device.GetDraws().size(), 1u);
    const std::vector<uint8_t>& bytes = RecordingGfxDevice::GetBufferBytes(device.GetDraws()[0].streams[0].buffer);
    ASSERT_GE(bytes.size(), size_t(stride));
    float position[3], normal[3], tangent[4];
    // Reads vertex 1, which starts one stride into the buffer. Vertex 0 lies at the origin, where
    // a turn leaves its position unchanged.
    std::memcpy(position, &bytes[stride + 0], 12);
    std::memcpy(normal, &bytes[stride + 12], 12);
    // Position, normal, colour and uv come first, so the tangent starts at 12 + 12 + 4 + 8 = 36.
    std::memcpy(tangent, &bytes[stride + 36], 16);
    EXPECT_FLOAT_EQ(position[2], -1.0f);  // vertex 1 at x = 1 turned to -z
    // The sprite faces -z; turned, it faces -x, and its x axis points to -z.
    EXPECT_FLOAT_EQ(normal[0], -1.0f);
    EXPECT_FLOAT_EQ(normal[2], 0.0f);
    EXPECT_FLOAT_EQ(tangent[0], 0.0f);
    EXPECT_FLOAT_EQ(tangent[2], -1.0f);
    EXPECT_FLOAT_EQ(tangent[3], -1.0f);
}

TEST(Batching, MirroredOrLargeInstancesAreDrawnAlone)
{
    RecordingGfxDevice device;
    TestMesh mesh(4, 6);
    TestMesh large(301, 6);
    // Transform types that differ are tried in both orders, as either instance may come first. The
    // large mesh is one vertex over the limit of 300, and the last pair could be batched but for
    // the flag that forbids it.
    const struct
    {
        TestMesh* first;
        int firstType;
        TestMesh* second;
        int secondType;
        bool allow;
    } cases[] = {{&mesh, 0, &mesh, 4, true}, {&mesh, 4, &mesh, 0, true}, {&large, 0, &large, 0, true},
                 {&mesh, 0, &mesh, 0, false}};
    for (const auto& c : cases)
    {
        // A new source for each case starts the counts from zero.
        TestSource source;
        BatchInstanceData instances[] = {Instance(*c.first, 0.0f, c.firstType), Instance(*c.second, 1.0f, c.secondType)};
        device.ClearLog();
        RenderMultipleMeshes(device, {instances, 2, c.allow}, PositionAndColor(), source);
        EXPECT_EQ(source.singleDraws, 2);
        EXPECT_TRUE(device.GetDraws().empty());
        EXPECT_EQ(source.got, source.released);
    }
}

TEST(Batching, StaticBatchRunStopsBeforeTheIndexLimit)
{
    RecordingGfxDevice device;
    TestSource source;
    // 16383 indices each: three fit in 49152, a fourth does not.
    TestMesh mesh(300, 16383);
    // Tests that leave this at 0 get dynamic batches or single draws; with the nonzero index
    // shared here, the instances end up in static batches.
    mesh.staticBatchIndex = 7;
    std::vector<BatchInstanceData> instances(5, Instance(mesh));
    device.ClearLog();
    RenderMultipleMeshes(device, {instances.data(), uint32_t(instances.size()), true}, PositionAndColor(), source);
    // Three instances use 49149 indices, and a fourth would bring the run to 65532. The five
    // therefore split into 3 and 2, each instance keeping a range of its own within its draw.
    ASSERT_EQ(device.GetDraws().size(), 2u);
    EXPECT_EQ(device.GetDraws()[0].ranges.size(), 3u);
    EXPECT_EQ(device.GetDraws()[1].ranges.size(), 2u);
    EXPECT_EQ(device.GetFrameStats().GetDrawStats().staticBatches, 2);
    EXPECT_EQ(device.GetFrameStats().GetDrawStats().staticBatchedObjects, 5);
    EXPECT_EQ(source.got, source.released);
}

TEST(Batching, ImmediateStripsContinueAcrossFullBuffers)
{
    RecordingGfxDevice device;
    device.ClearLog();
    device.ImmediateBegin(kPrimitiveTriangleStrip, nullptr);
    for (int i = 0; i < 1000; ++i)
        device.ImmediateVertex(float(i), 0.0f, 0.0f);
    device.ImmediateEnd();
    ASSERT_EQ(device.GetDraws().size(), 2u);
    EXPECT_EQ(device.GetDraws()[0].ranges[0].vertexCount, 768u);
    EXPECT_EQ(device.GetDraws()[0].ranges[0].topology, kPrimitiveTriangleStrip);
    // The second buffer starts with a copy of the last two vertices of the first, 766 and 767, so
    // the triangles that span the break are not lost. The 232 others are what remains of 1000
    // after 768.
    EXPECT_EQ(device.GetDraws()[1].ranges[0].vertexCount, 2u + 232u);
    const std::vector<uint8_t>& bytes = RecordingGfxDevice::GetBufferBytes(device.GetDraws()[1].streams[0].buffer);
    float first = 0.0f, second = 0.0f, third = 0.0f;
    std::memcpy(&first, &bytes[0], 4);
    std::memcpy(&second, &bytes[DrawImmediate::kVertexSize], 4);
    std::memcpy(&third, &bytes[2 * DrawImmediate::kVertexSize], 4);
    EXPECT_EQ(first, 766.0f);
    EXPECT_EQ(second, 767.0f);
    EXPECT_EQ(third, 768.0f);
}

TEST(Batching, ImmediateQuadsDrawThroughTheQuadIndexBuffer)
{
    // The rest of the test holds only where quads have to be turned into triangles.
    ASSERT_FALSE(gGraphicsCaps.hasNativeQuad);
    RecordingGfxDevice device;
    device.ClearLog();
    device.ImmediateBegin(kPrimitiveQuads, nullptr);
    device.ImmediateColor(0.5f, 0.5f, 0.5f, 1.0f);
    for (int i = 0; i < 8; ++i)
        device.ImmediateVertex(float(i), 1.0f, 2.0f);
    device.ImmediateEnd();
    ASSERT_EQ(device.GetDraws().size(), 1u);
    const RecordedDraw& draw = device.GetDraws()[0];
    EXPECT_EQ(draw.ranges[0].topology, kPrimitiveTriangles);
    EXPECT_EQ(draw.ranges[0].indexCount, 12u);
    // Each quad becomes two triangles that end on its first vertex. 1, 2, 0 and 2, 3, 0 are 0, 1,
    // 2 and 0, 2, 3 rotated, so the winding is the same; the second quad adds 4.
    EXPECT_EQ(draw.indices, (std::vector<uint16_t> {1, 2, 0, 2, 3, 0, 5, 6, 4, 6, 7, 4}));

    // A shape draws through the same drawer; an unknown one draws nothing.
    device.ClearLog();
    device.ImmediateShape(0, 0, 0, 1, 0);
    device.ImmediateShape(0, 0, 0, 1, 1);
    device.ImmediateShape(0, 0, 0, 1, 7);
    // Three calls leave two draws, because shape 7 is not known.
    ASSERT_EQ(device.GetDraws().size(), 2u);
    EXPECT_EQ(device.GetDraws()[0].ranges[0].vertexCount, 24u);
    EXPECT_EQ(device.GetDraws()[1].ranges[0].vertexCount, 108u);
}
