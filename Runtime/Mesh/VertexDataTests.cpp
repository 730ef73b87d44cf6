/*
 * Checks vertex layouts, storage and the strided transform by building small meshes with known
 * values and reading single components back at computed offsets. One group describes its vertices
 * by hand in a VertexBufferData and passes it to TransformVerticesStrided with a layout from
 * BuildSingleStreamChannelInfo. The other resizes a VertexData, fills it through the float helpers
 * and compares what survives a resize, copy, clear or byte swap. Tests that expect or exclude log
 * messages run on a fixture that records the log.
 */
#include "Runtime/Mesh/TransformVertices.h"
#include "Runtime/Mesh/VertexData.h"
#include "Runtime/Math/Matrix4x4.h"

#include <gtest/gtest.h>

#include "Tests/Runtime/Core/LogCapture.h"

#include <cstring>
#include <vector>

namespace
{
// Position (3 floats), normal (3 floats), colour (4 bytes), uv (2 floats): 36 bytes.
struct Mesh
{
    std::vector<uint8_t> bytes;
    VertexBufferData data;

    // Values depend on the vertex index in position x, colour alpha and uv y, so a test can tell
    // which source vertex reached an output slot. The view points into this object's own vector,
    // so copying a Mesh would leave the copy viewing the original's bytes.
    explicit Mesh(uint32_t vertices)
    {
        data.channels[kShaderChannelVertex] = {0, 0, kChannelFormatFloat, 3};
        data.channels[kShaderChannelNormal] = {0, 12, kChannelFormatFloat, 3};
        data.channels[kShaderChannelColor] = {0, 24, kChannelFormatColor, 4};
        data.channels[kShaderChannelTexCoord0] = {0, 28, kChannelFormatFloat, 2};
        data.streams[0].stride = 36;
        // Bits 0 to 3: position, normal, colour and the first uv.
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

// Position and uv come from the mesh and the tangent from the extra layout. Normal and colour
// exist in the mesh but not in the mask, so they must come out absent and leave no gap.
TEST(VertexData, SingleStreamLayoutTakesChannelsInOrderFromTheLayoutThatHoldsThem)
{
    Mesh mesh(1);
    ChannelInfo extra[kShaderChannelCount];
    // Stream 1 is deliberate: the result has to say stream 0, which shows that the source's stream
    // is not carried over.
    extra[kShaderChannelTangent] = {1, 0, kChannelFormatFloat, 4};
    ChannelInfo out[kShaderChannelCount];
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

// Starts at source vertex 2, so the second output vertex, at byte 36, must hold source vertex 3.
// Its position x is 3 + 10 = 13.
TEST(VertexData, StridedTransformMovesPositionsTurnsNormalsAndCopiesTheRest)
{
    Mesh mesh(4);
    const ShaderChannelMask mask = 0xF;
    ChannelInfo layout[kShaderChannelCount];
    const uint32_t stride = BuildSingleStreamChannelInfo(mask, mesh.data.channels, 0, nullptr, layout);
    ASSERT_EQ(stride, 36u);
    // The 0xEE fill makes a channel that was not written stand out from a plausible zero.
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

// Under a non-uniform scale the caller hands the inverse transpose for the
// normals; tangents lie along the surface and take the matrix itself.
TEST(VertexData, StridedTransformTurnsTangentsByTheMatrixNotTheNormalMatrix)
{
    struct Vertex
    {
        float p[3], n[3], t[4];
    } vertex = {{1, 1, 1}, {1, 0, 0}, {1, 0, 0, -1}};
    VertexBufferData source;
    source.channels[kShaderChannelVertex] = {0, 0, kChannelFormatFloat, 3};
    source.channels[kShaderChannelNormal] = {0, 12, kChannelFormatFloat, 3};
    source.channels[kShaderChannelTangent] = {0, 24, kChannelFormatFloat, 4};
    source.streams[0].stride = sizeof(Vertex);
    source.streams[0].channelMask = 0x83;
    source.buffer = reinterpret_cast<uint8_t*>(&vertex);
    source.bufferSize = sizeof(Vertex);
    source.vertexCount = 1;
    ChannelInfo layout[kShaderChannelCount];
    const uint32_t stride = BuildSingleStreamChannelInfo(0x83, source.channels, 0, nullptr, layout);
    Matrix4x4f m;
    m.SetScale(Vector3f(2, 1, 1));
    Matrix4x4f inverseTranspose;
    inverseTranspose.SetScale(Vector3f(0.5f, 1, 1));
    std::vector<uint8_t> out(stride);
    StridedTransformTarget target {out.data(), layout, stride};
    ASSERT_EQ(TransformVerticesStrided(target, m, inverseTranspose, source, 0, 1, 0x83), 1u);
    Vertex written;
    // The packed layout of mask 0x83 has offsets 0, 12 and 24 and stride 40, the same as Vertex,
    // so the whole output can be copied into the struct.
    std::memcpy(&written, out.data(), sizeof(written));
    EXPECT_FLOAT_EQ(written.p[0], 2.0f);
    EXPECT_FLOAT_EQ(written.n[0], 0.5f);
    EXPECT_FLOAT_EQ(written.t[0], 2.0f);
    EXPECT_FLOAT_EQ(written.t[3], -1.0f);
}

TEST(VertexData, StridedTransformRefusesRangesOutsideTheSource)
{
    Mesh mesh(4);
    ChannelInfo layout[kShaderChannelCount];
    const uint32_t stride = BuildSingleStreamChannelInfo(1, mesh.data.channels, 0, nullptr, layout);
    // Room for eight vertices, more than any call here asks for, so the refusals come from the
    // source's limits.
    std::vector<uint8_t> out(stride * 8);
    StridedTransformTarget target {out.data(), layout, stride};
    // Vertices 3 and 4 are asked for, but the last one is 3. Nothing is written, not even the
    // vertex that does exist.
    EXPECT_EQ(TransformVerticesStrided(target, Matrix4x4f::identity, Matrix4x4f::identity, mesh.data, 3, 2, 1), 0u);
    mesh.data.bufferSize = 36 * 3;  // claims four vertices but holds three
    EXPECT_EQ(TransformVerticesStrided(target, Matrix4x4f::identity, Matrix4x4f::identity, mesh.data, 0, 4, 1), 0u);
}

namespace
{
constexpr ShaderChannelMask kPosNormal = 0x3;
constexpr ShaderChannelMask kColor = 0x4;

// Stream 0 takes 24 bytes per vertex and stream 1 takes 4, which gives the tests a second stream
// whose offset depends on the vertex count.
VertexStreamsLayout PositionNormalThenColor()
{
    return VertexStreamsLayout{{kPosNormal, kColor, 0, 0}};
}

// Clears the recorded lines before each test and removes the handler afterwards, so messages from
// one test cannot satisfy or break another.
class VertexDataLog : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testlog::Clear();
        SetLogEntryHandler(&testlog::Record<false>);
    }
    void TearDown() override { SetLogEntryHandler(nullptr); }
};

// Writes base + 10 x vertex + component, so each value names its own place: with base 7, component
// 1 of vertex 2 is 28. The channel must be present and in float format, as neither is checked.
void FillFloats(VertexData& data, int channel, float base)
{
    const uint32_t dims = data.GetChannel(channel).dimension;
    for (uint32_t v = 0; v < data.GetVertexCount(); ++v)
        for (uint32_t k = 0; k < dims; ++k)
        {
            const float f = base + float(v) * 10.0f + float(k);
            std::memcpy(data.GetChannelPointer(channel, v) + 4 * k, &f, 4);
        }
}

// Copies the bytes out instead of casting the pointer, so the read does not depend on alignment or
// aliasing. The channel must exist, since a null pointer is not handled.
float ReadFloat(const VertexData& data, int channel, uint32_t v, int k)
{
    float f;
    std::memcpy(&f, data.GetChannelPointer(channel, v) + 4 * k, 4);
    return f;
}
}  // namespace

TEST(VertexData, StreamsStartAtMultiplesOf16)
{
    struct Case
    {
        uint32_t vertices, stream1Offset, dataSize;
    };
    // Stream 0 ends at 240, 264 and 24 bytes. The first is already a multiple of 16, the others
    // move up to 272 and 32. Adding 4 bytes per vertex gives the data sizes.
    for (const Case& c : {Case{10, 240, 280}, Case{11, 272, 316}, Case{1, 32, 36}})
    {
        VertexData data;
        data.Resize(c.vertices, kPosNormal | kColor, 0, PositionNormalThenColor(), VertexLayouts::kVertexChannelsDefault);
        EXPECT_EQ(data.GetStream(0).stride, 24u) << c.vertices;
        EXPECT_EQ(data.GetStream(0).offset, 0u);
        EXPECT_EQ(data.GetStream(1).stride, 4u);
        EXPECT_EQ(data.GetStream(1).offset, c.stream1Offset) << c.vertices;
        EXPECT_EQ(data.GetDataSize(), c.dataSize) << c.vertices;
        EXPECT_EQ(data.GetVertexSize(), 28u);
        EXPECT_EQ(data.GetChannel(kShaderChannelColor).stream, 1);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(data.GetDataPtr()) % 32, 0u);
    }
}

// Covers both ways a resize can keep data: copying into a new buffer when the layout changes, and
// reallocating when it does not.
TEST(VertexData, ResizeKeepsSharedChannelsAndClearsWhatIsNew)
{
    VertexData data;
    data.Resize(10, 0x1, 0, VertexLayouts::kVertexStreamsDefault, VertexLayouts::kVertexChannelsDefault);
    FillFloats(data, kShaderChannelVertex, 1.0f);
    // Adding the normal widens stream 0 from 12 to 24 bytes, so each kept position has to move.
    // The first 10 vertices keep their values, the rest become zero, and the new colours are
    // white.
    data.Resize(20, kPosNormal | kColor, 0, PositionNormalThenColor(), VertexLayouts::kVertexChannelsDefault);
    for (uint32_t v = 0; v < 20; ++v)
    {
        const float expected = v < 10 ? 1.0f + float(v) * 10.0f : 0.0f;
        EXPECT_EQ(ReadFloat(data, kShaderChannelVertex, v, 0), expected) << v;
        EXPECT_EQ(ReadFloat(data, kShaderChannelNormal, v, 2), 0.0f) << v;
        EXPECT_EQ(data.GetChannelPointer(kShaderChannelColor, v)[0], 0xFF) << v;
    }
    // Growing in place (same layout) clears the new vertices too.
    VertexData single;
    single.Resize(2, 0x1, 0, VertexLayouts::kVertexStreamsDefault, VertexLayouts::kVertexChannelsDefault);
    FillFloats(single, kShaderChannelVertex, 5.0f);
    // Empty add and remove masks keep the current channels and formats. With one stream at offset
    // 0 nothing moves, so this takes the reallocation path.
    single.Resize(4, 0, 0, VertexLayouts::kVertexStreamsDefault, VertexLayouts::kVertexChannelsDefault);
    EXPECT_EQ(ReadFloat(single, kShaderChannelVertex, 1, 0), 15.0f);
    EXPECT_EQ(ReadFloat(single, kShaderChannelVertex, 3, 1), 0.0f);
    // No vertices means no buffer, though the channel remains in the mask.
    single.Resize(0, 0, 0, VertexLayouts::kVertexStreamsDefault, VertexLayouts::kVertexChannelsDefault);
    EXPECT_EQ(single.GetDataPtr(), nullptr);
    EXPECT_EQ(single.GetDataSize(), 0u);
}

TEST(VertexData, CopyWithAMaskTakesOnlyThoseChannels)
{
    VertexData data;
    data.Resize(3, kPosNormal | kColor, 0, PositionNormalThenColor(), VertexLayouts::kVertexChannelsDefault);
    FillFloats(data, kShaderChannelNormal, 7.0f);
    // Just the normal is kept, so its offset falls from 12 to 0 and the stride from 24 to 12. The
    // values have to be moved channel by channel.
    VertexData copy(data, 0x2);
    EXPECT_EQ(copy.GetChannelMask(), 0x2u);
    EXPECT_EQ(copy.GetStream(0).stride, 12u);
    EXPECT_EQ(ReadFloat(copy, kShaderChannelNormal, 2, 1), 28.0f);
    // Mask bits the source lacks are ignored, so this is a full copy. The comparison includes the
    // 8 alignment bytes between the 72 bytes of stream 0 and the start of stream 1 at 80.
    VertexData whole(data, 0xFF);
    EXPECT_EQ(std::memcmp(whole.GetDataPtr(), data.GetDataPtr(), data.GetDataSize()), 0);
}

// Describes local arrays as single channels, so conversions are tested without any owned buffer.
// Supported pairs must leave the log empty, which is checked before the unsupported pair is tried.
TEST_F(VertexDataLog, ConversionsBetweenFormats)
{
    struct Case
    {
        ChannelFormatDimension from, to;
        std::vector<float> in;
        std::vector<int> out;  // bytes read back (signed for format 3)
    };
    // The rows cover clamping above and below the range, rounding (0.5 x 255 + 0.5 gives 128, -0.5
    // x 127 + 0.5 gives -63) and a destination with more components than the source.
    const Case cases[] = {
        {{kChannelFormatFloat, 4}, {kChannelFormatColor, 4}, {1.2f, 0.5f, -0.1f, 1.0f}, {255, 128, 0, 255}},
        {{kChannelFormatFloat, 3}, {kChannelFormatByte, 3}, {-1.0f, 0.5f, 2.0f}, {-127, 64, 127}},
        {{kChannelFormatFloat, 2}, {kChannelFormatByte, 4}, {-0.5f, 0.0f}, {-63, 0, 0, 0}},
    };
    for (const Case& c : cases)
    {
        VertexDataInfo src, dst;
        std::vector<float> in = c.in;
        // Without the 0xAA fill, the last row could not show that the two extra components are set
        // to 0.
        std::vector<uint8_t> out(16, 0xAA);
        src.SetAsSingleChannel(in.data(), 1, kShaderChannelNormal, c.from);
        dst.SetAsSingleChannel(out.data(), 1, kShaderChannelNormal, c.to);
        CopyVertexDataChannels(1, 0x2, src, dst);
        for (size_t k = 0; k < c.out.size(); ++k)
        {
            // The signed format has to be read as int8_t, or -127 would appear as 129.
            const int got = c.to.format == kChannelFormatByte ? int(int8_t(out[k])) : int(out[k]);
            EXPECT_EQ(got, c.out[k]) << k;
        }
    }
    // Bytes back to floats, and halves widened.
    uint8_t colour[4] = {255, 0, 51, 0};
    float back[4] = {9, 9, 9, 9};
    VertexDataInfo src, dst;
    src.SetAsSingleChannel(colour, 1, kShaderChannelColor, {kChannelFormatColor, 4});
    dst.SetAsSingleChannel(back, 1, kShaderChannelColor, {kChannelFormatFloat, 4});
    CopyVertexDataChannels(1, 0x4, src, dst);
    EXPECT_EQ(back[0], 1.0f);
    // Exact equality holds because 51 / 255 is 0.2, and a correctly rounded division gives the
    // float nearest to it.
    EXPECT_EQ(back[2], 0.2f);
    uint16_t half[2] = {0x3C00, 0xC000};  // 1, -2
    float wide[2];
    src.SetAsSingleChannel(half, 1, kShaderChannelTexCoord0, {kChannelFormatFloat16, 2});
    dst.SetAsSingleChannel(wide, 1, kShaderChannelTexCoord0, {kChannelFormatFloat, 2});
    CopyVertexDataChannels(1, 0x8, src, dst);
    EXPECT_EQ(wide[0], 1.0f);
    EXPECT_EQ(wide[1], -2.0f);
    EXPECT_TRUE(testlog::Lines().empty());

    // No conversion into halves: the channel stays as it was.
    float f[2] = {1, 2};
    uint16_t untouched[2] = {7, 7};
    src.SetAsSingleChannel(f, 1, kShaderChannelTexCoord0, {kChannelFormatFloat, 2});
    dst.SetAsSingleChannel(untouched, 1, kShaderChannelTexCoord0, {kChannelFormatFloat16, 2});
    CopyVertexDataChannels(1, 0x8, src, dst);
    EXPECT_TRUE(testlog::Contains("Unsupported conversion of vertex formats"));
    EXPECT_EQ(untouched[0], 7);
}

// Goes through six entries, none, and an unsupported five. The same object is reused, so each call
// must also discard the layout left by the one before.
TEST_F(VertexDataLog, StoredChannelListsOfEveryForm)
{
    ChannelInfo six[6] = {{0, 0, 0, 3}, {0, 12, 0, 3}, {0, 24, kChannelFormatColor, 1}, {0, 28, 0, 2},
                          {0, 36, 0, 2}, {0, 44, 0, 4}};
    VertexData data;
    // Entries 0 to 4 keep their channel and the sixth becomes the tangent, giving bits 0x1F and
    // 0x80. The colour is stored with dimension 1 and must widen to 4, otherwise the tangent would
    // not land at 44.
    data.SetStoredLayout(0x3F, 2, six, 6);
    EXPECT_EQ(data.GetChannelMask(), 0x9Fu);
    EXPECT_EQ(data.GetChannel(kShaderChannelColor).dimension, 4);
    EXPECT_EQ(data.GetChannel(kShaderChannelTangent).dimension, 4);
    EXPECT_EQ(data.GetChannel(kShaderChannelTangent).offset, 44);
    EXPECT_EQ(data.GetStream(0).stride, 60u);

    data.SetStoredLayout(0x21, 2, nullptr, 0);  // position and the old tangent bit
    // Bit 5 moves to bit 7, and the default formats give 12 + 16 = 28 bytes.
    EXPECT_EQ(data.GetChannelMask(), 0x81u);
    EXPECT_EQ(data.GetStream(0).stride, 28u);

    // Must come before the five-entry call, which is expected to log.
    EXPECT_TRUE(testlog::Lines().empty());
    ChannelInfo five[5] = {};
    data.SetStoredLayout(0x1, 2, five, 5);
    EXPECT_TRUE(testlog::Contains("Unknown shader channel count"));
    EXPECT_EQ(data.GetChannelMask(), 0u);
}

// Position takes bytes 0 to 11, colour 12 to 15 and the half uv 16 to 19. Position bytes are
// reversed in fours and uv bytes in pairs, while the colour stays as it was.
TEST(VertexData, SwapEndianessTurnsFloatsAndHalvesOnly)
{
    VertexData data;
    VertexChannelsLayout layout = VertexLayouts::kVertexChannelsDefault;
    layout.channels[kShaderChannelTexCoord0] = {kChannelFormatFloat16, 2};
    data.Resize(2, 0x1 | 0x4 | 0x8, 0, VertexLayouts::kVertexStreamsDefault, layout);
    // The second vertex is used so that the walk by stride is tested along with the swap itself.
    uint8_t* v1 = data.GetDataPtr() + data.GetStream(0).stride;
    const uint8_t vertex[20] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
    std::memcpy(v1, vertex, 20);
    data.SwapEndianess();
    const uint8_t swapped[20] = {4, 3, 2, 1, 8, 7, 6, 5, 12, 11, 10, 9, 13, 14, 15, 16, 18, 17, 20, 19};
    EXPECT_EQ(std::memcmp(v1, swapped, 20), 0);
}

// Clears vertices 1 and 2 in two channels that lie in different streams. Vertex 0 must keep its
// values, which shows that the range start is applied in both.
TEST(VertexData, ClearingMakesColoursWhiteAndTheRestZero)
{
    VertexData data;
    data.Resize(3, kPosNormal | kColor, 0, PositionNormalThenColor(), VertexLayouts::kVertexChannelsDefault);
    FillFloats(data, kShaderChannelVertex, 1.0f);
    // Colour is alone in stream 1 with stride 4, so the three vertices' colours are 12 consecutive
    // bytes and one memset reaches them all. Starting from 0 makes the later 0xFF meaningful.
    std::memset(data.GetChannelPointer(kShaderChannelColor, 0), 0, 12);
    ClearVertexDataChannels(1, 2, 0x5, data);
    EXPECT_EQ(data.GetChannelPointer(kShaderChannelColor, 0)[0], 0);
    EXPECT_EQ(data.GetChannelPointer(kShaderChannelColor, 2)[3], 0xFF);
    EXPECT_EQ(ReadFloat(data, kShaderChannelVertex, 0, 0), 1.0f);
    EXPECT_EQ(ReadFloat(data, kShaderChannelVertex, 1, 0), 0.0f);
}

// Checks the packed size for a mask with gaps, then the iterators, which must be empty both when
// there is no buffer and when the buffer lacks the channel.
TEST(VertexData, VertexSizeAndStrideIterators)
{
    uint32_t offsets[kShaderChannelCount] = {};
    EXPECT_EQ(CalculateVertexSize(0x85, VertexLayouts::kVertexChannelsDefault, offsets), 12u + 4u + 16u);
    EXPECT_EQ(offsets[kShaderChannelTangent], 16u);
    VertexData data;
    EXPECT_TRUE(data.MakeStrideIterator<float>(kShaderChannelVertex).IsNull());
    data.Resize(2, 0x3, 0, VertexLayouts::kVertexStreamsDefault, VertexLayouts::kVertexChannelsDefault);
    StrideIterator<float> normals = data.MakeStrideIterator<float>(kShaderChannelNormal);
    // The normal follows the 12 position bytes, and both channels share a stream, so the iterator
    // steps over 24 bytes.
    EXPECT_EQ(normals.GetPointer(), data.GetDataPtr() + 12);
    EXPECT_EQ(normals.GetStride(), 24u);
    EXPECT_TRUE(data.MakeStrideIterator<float>(kShaderChannelColor).IsNull());
}

// Uses a matrix with no zero or one in its 3x3 part, so a swapped row and column or a missed term
// changes the result. The same matrix serves for the normals.
TEST(VertexData, StridedTransformThroughTheKernelsMatchesTheFormula)
{
    Mesh mesh(5);
    const ShaderChannelMask mask = 0xF;  // position, normal, colour, uv: the XYZN kernel with three words
    ChannelInfo layout[kShaderChannelCount];
    const uint32_t stride = BuildSingleStreamChannelInfo(mask, mesh.data.channels, 0, nullptr, layout);
    Matrix4x4f m;
    // Stored column by column, with the translation (4, 5, 6) in elements 12 to 14.
    const float values[16] = {0.5f, 1.5f, -2, 0, 3, 0.25f, 1, 0, -1, 2, 0.75f, 0, 4, 5, 6, 1};
    std::memcpy(m.m_Data, values, sizeof(values));
    std::vector<uint8_t> out(stride * 5, 0xEE);
    StridedTransformTarget target {out.data(), layout, stride};
    ASSERT_EQ(TransformVerticesStrided(target, m, m, mesh.data, 0, 5, mask), 5u);
    for (uint32_t v = 0; v < 5; ++v)
    {
        float in[6], got[6];
        std::memcpy(in, &mesh.bytes[v * 36], 24);
        std::memcpy(got, &out[v * stride], 24);
        const float* d = m.m_Data;
        for (int r = 0; r < 3; ++r)
        {
            // Compared exactly, so the order of the additions is part of the expectation: a
            // different grouping may round differently. For vertex 1, at (1, 1, 2), x is 0.5 + 3 -
            // 2 + 4 = 5.5.
            EXPECT_EQ(got[r], ((d[r] * in[0] + d[4 + r] * in[1]) + d[8 + r] * in[2]) + d[12 + r]);
            // Normals take no translation. The input (0, 1, 0) picks out the second column, (3,
            // 0.25, 1).
            EXPECT_EQ(got[3 + r], (d[r] * in[3] + d[4 + r] * in[4]) + d[8 + r] * in[5]);
        }
        // Colour and uv are compared as raw bytes, since they must pass through unchanged.
        EXPECT_EQ(std::memcmp(&out[v * stride + 24], &mesh.bytes[v * 36 + 24], 12), 0);
    }
}
