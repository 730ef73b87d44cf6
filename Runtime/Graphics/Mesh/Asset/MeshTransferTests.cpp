/*
 * Checks that a stored mesh comes back as it was written, and that damaged data loads as a mesh
 * without geometry and with one error. Round trips go through a serialized file or through the
 * safe reader and a type tree, then compare source and copy channel by channel. Damaged data is
 * built byte by byte in the order Mesh::Transfer reads it, starting from a valid triangle with one
 * part spoiled. Older layouts are imitated by small structs that write the former fields under the
 * former version numbers. The tests share a fixture that records log lines and owns the meshes, so
 * the log has to be cleared before a read whose messages are counted.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/recording/RecordingGfxDevice.h"
#include "Runtime/Graphics/Mesh/Asset/CompressedMesh.h"
#include "Runtime/Graphics/Mesh/Asset/Mesh.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Serialize/Persistent/SerializedFile.h"
#include "Runtime/Serialize/SerializeMathTypes.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryWrite.h"
#include "Runtime/Serialize/TransferFunctions/StreamedReadFromMemory.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Serialize/TransferUtilityObject.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Tests/Runtime/Core/LogCapture.h"
#include "tools/assetwriter/AssetWriter/SerializedFileWriter.h"

namespace
{
// Records log output during a test and destroys the meshes made through Make.
class MeshLoadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testlog::Clear();
        SetLogEntryHandler(&testlog::Record<false>);
    }
    void TearDown() override
    {
        // The meshes go first, while the log handler is still installed.
        for (Mesh* m : m_Made)
            DestroySingleObject(m);
        SetLogEntryHandler(nullptr);
    }
    // The fixture keeps ownership. A test that destroys its meshes earlier must also empty m_Made,
    // or TearDown would destroy them twice.
    Mesh* Make()
    {
        Mesh* m = static_cast<Mesh*>(Object::Produce(ClassID_Mesh, 0, kMemBaseObject, kCreateAndRegister));
        m_Made.push_back(m);
        return m;
    }
    // Positions, normals, tangents, two uv sets, colours, weights, two sub-meshes.
    Mesh* MakeRich()
    {
        Mesh* m = Make();
        m->SetName("rich");
        const Vector3f p[4] = {{-1, 0.5f, 2}, {3, -2, 0.25f}, {0, 1, -1}, {2, 2, 2}};
        const Vector3f n[4] = {{0, 0, 1}, {0, 1, 0}, {0.6f, 0, 0.8f}, {0, -1, 0}};
        const Vector4f t[4] = {{1, 0, 0, 1}, {0, 0, 1, -1}, {0, 1, 0, 1}, {1, 0, 0, -1}};
        // The values are multiples of a quarter, which floats hold exactly, so the uncompressed
        // case can be compared with a tolerance of 0.
        const Vector2f uv[4] = {{0, 0}, {1, 0}, {0, 1}, {0.5f, 0.25f}};
        const ColorRGBA32 c[4] = {{255, 0, 0, 255}, {0, 255, 0, 128}, {0, 0, 255, 0}, {10, 20, 30, 40}};
        m->SetVertices(p, 4);
        m->SetNormals(n, 4);
        m->SetTangents(t, 4);
        m->SetUv(0, uv, 4);
        m->SetUv(1, uv, 4);
        m->SetColors(c, 4);
        // Each vertex is bound half to bone i and half to bone 1. The other two slots have weight
        // 0, which lets the comparison cover unused influences too.
        BoneInfluence b[4];
        for (int i = 0; i < 4; ++i)
            b[i] = {{0.5f, 0.5f, 0, 0}, {i, 1, 0, 0}};
        m->SetBoneWeights(b, 4);
        m->SetSubMeshCount(2, false);
        // The sub-meshes differ in topology and length, so mixing them up on reading would show.
        const uint16_t first[3] = {0, 1, 2}, second[4] = {0, 1, 2, 3};
        m->SetIndices(first, 3, 0, kPrimitiveTriangles);
        m->SetIndices(second, 4, 1, kPrimitiveQuads);
        return m;
    }
    std::vector<Mesh*> m_Made;
};

// Decodes one channel into tightly packed floats, whatever format the mesh stores it in, so that
// colours and quantised channels compare like positions. The destination points into the vector's
// memory, which therefore must not be resized before the copy.
std::vector<float> Floats(const Mesh& m, ShaderChannel channel, int components)
{
    std::vector<float> out(size_t(m.GetVertexCount()) * components);
    VertexDataInfo destination;
    destination.SetAsSingleChannel(out.data(), m.GetVertexCount(), channel,
                                   {kChannelFormatFloat, uint8_t(components)});
    CopyVertexDataChannels(m.GetVertexCount(), 1u << channel, m.GetVertexData(), destination);
    return out;
}

// tolerance: of the quantised channels (0 for a raw mesh); colours take the
// step of their own bit size.
void ExpectSameGeometry(const Mesh& a, const Mesh& b, float tolerance, float colorTolerance, const std::string& what)
{
    // A fatal check, because the loops below index both meshes with the counts of the first. It
    // leaves this helper but not the calling test.
    ASSERT_EQ(a.GetVertexCount(), b.GetVertexCount()) << what;
    EXPECT_EQ(a.GetAvailableChannels(), b.GetAvailableChannels()) << what;
    EXPECT_EQ(std::vector<uint8_t>(a.GetIndexBuffer().begin(), a.GetIndexBuffer().end()),
              std::vector<uint8_t>(b.GetIndexBuffer().begin(), b.GetIndexBuffer().end()))
        << what;
    ASSERT_EQ(a.GetSubMeshCount(), b.GetSubMeshCount()) << what;
    for (uint32_t s = 0; s < a.GetSubMeshCount(); ++s)
    {
        EXPECT_EQ(a.GetSubMesh(s).topology, b.GetSubMesh(s).topology) << what;
        EXPECT_EQ(a.GetSubMesh(s).firstByte, b.GetSubMesh(s).firstByte) << what;
        EXPECT_EQ(a.GetSubMesh(s).indexCount, b.GetSubMesh(s).indexCount) << what;
    }
    struct Channel
    {
        ShaderChannel channel;
        int components;
    };
    for (const Channel& c : {Channel{kShaderChannelVertex, 3}, Channel{kShaderChannelNormal, 3},
                             Channel{kShaderChannelTangent, 4}, Channel{kShaderChannelTexCoord0, 2},
                             Channel{kShaderChannelTexCoord1, 2}, Channel{kShaderChannelColor, 4}})
    {
        const std::vector<float> x = Floats(a, c.channel, c.components), y = Floats(b, c.channel, c.components);
        // Colours have a tolerance of their own because their bit count is chosen separately from
        // that of the other channels.
        const float allowed = c.channel == kShaderChannelColor ? colorTolerance : tolerance;
        for (size_t i = 0; i < x.size(); ++i)
            EXPECT_NEAR(x[i], y[i], allowed) << what << " channel " << c.channel << " item " << i;
    }
    ASSERT_EQ(a.GetBoneWeights().size(), b.GetBoneWeights().size()) << what;
    for (size_t i = 0; i < a.GetBoneWeights().size(); ++i)
        for (int k = 0; k < 4; ++k)
        {
            EXPECT_NEAR(a.GetBoneWeights()[i].weight[k], b.GetBoneWeights()[i].weight[k], 0.02f) << what;
            // The bone index of a slot with weight 0 has no effect on the mesh, so a difference
            // there is accepted.
            if (a.GetBoneWeights()[i].weight[k] != 0.0f)
            {
                EXPECT_EQ(a.GetBoneWeights()[i].boneIndex[k], b.GetBoneWeights()[i].boneIndex[k]) << what;
            }
        }
    // Compared exactly even for compressed meshes, since Mesh::Transfer stores the bounds as plain
    // floats and reads them after decompression.
    EXPECT_TRUE(a.GetLocalAABB() == b.GetLocalAABB()) << what;
}
}  // namespace

// Runs four compression levels in two byte orders, eight files in total, each read into a new
// mesh.
TEST_F(MeshLoadTest, WrittenMeshesReadBackInEveryByteOrderAndCompression)
{
    Mesh* source = MakeRich();
    for (int compression = 0; compression <= 3; ++compression)
        for (bool bigEndian : {false, true})
        {
            const std::string what = "compression " + std::to_string(compression) + (bigEndian ? " big" : " little");
            source->SetMeshCompression(uint8_t(compression));
            SerializedFileWriter writer;
            // The number identifies the object within the file; ReadObject below asks for the same
            // one.
            writer.AddObject(7, *source);
            SerializedFileWriteOptions options;
            options.bigEndian = bigEndian;
            options.typeTrees = true;
            dynamic_array<uint8_t> bytes(kMemTempAlloc);
            ASSERT_TRUE(writer.Write(bytes, options)) << what;
            SerializedFile* file = SerializedFile::Create();
            ASSERT_TRUE(file->InitializeReadFromMemory("mesh.assets", bytes.data(), bytes.size(), 0)) << what;
            Mesh* copy = Make();
            const TypeTree* oldType = nullptr;
            bool changed = false;
            // Cleared right before the read, so a line found afterwards comes from reading and not
            // from writing.
            testlog::Clear();
            file->ReadObject(7, kCreateAndRegister, true, &oldType, &changed, *copy);
            // The file is released before the comparison, so the copy has to stand on its own
            // data.
            file->Release();
            EXPECT_TRUE(testlog::Lines().empty()) << what << ": " << (testlog::Lines().empty() ? "" : testlog::Lines()[0]);
            EXPECT_STREQ(copy->GetName(), "rich");
            // Compressed positions keep 10 bits at least over a range of 5.
            const float colorStep =
                compression == 0 ? 0.0f : 1.0f / float((1 << CompressedMesh::GetQuality(compression).colors) - 1);
            // Ten bits over a range of 5 give steps of 5 / 1023, about 0.005, well inside 0.02. A
            // colour channel of n bits has steps of 1 / (2^n - 1), for example 1 / 15 with 4 bits.
            // Uncompressed meshes must match exactly.
            ExpectSameGeometry(*source, *copy, compression == 0 ? 0.0f : 0.02f, colorStep, what);
        }
}

namespace
{
// The stored form of a mesh, field by field, for readers of damaged data.
struct Stored
{
    std::vector<uint8_t> bytes;
    // Writes the lowest byte first on every host: 70000, which is 0x11170, becomes 70 11 01 00.
    void U32(uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(uint8_t(v >> (8 * i)));
    }
    void F(float f)
    {
        uint32_t u;
        // Copies the bit pattern, so 1.0 is stored as 0x3F800000 rather than converted to the
        // integer 1.
        std::memcpy(&u, &f, 4);
        U32(u);
    }
    void Byte(uint8_t v) { bytes.push_back(v); }
    // Pads with zeros to a multiple of four, counted from the start of the object. An aligned
    // position gets no padding.
    void Align()
    {
        while (bytes.size() % 4 != 0)
            bytes.push_back(0);
    }
    // An array is its length, its bytes and padding: six index bytes take 4 + 6 + 2 = 12 bytes.
    // The length does not include the padding.
    void Bytes(const std::vector<uint8_t>& b)
    {
        U32(uint32_t(b.size()));
        bytes.insert(bytes.end(), b.begin(), b.end());
        Align();
    }
};

// The defaults describe a valid mesh of one triangle. A test changes single members and leaves the
// rest valid, so the error can be traced to that change.
struct MeshParts
{
    std::vector<std::vector<uint32_t>> subMeshes = {{0, 3, 0, 0, 3}};  // firstByte, count, topology, first, count
    // Three 16-bit indices, 0, 1 and 2, with the low byte first.
    std::vector<uint8_t> indices = {0, 0, 1, 0, 2, 0};
    uint32_t skinCount = 0;
    // The mask has bit 0 set, matching the one entry of channels with a dimension.
    uint32_t mask = 1, vertexCount = 3;
    std::vector<ChannelInfo> channels = {{0, 0, 0, 3}, {}, {}, {}, {}, {}, {}, {}};
    // Three vertices of three floats, 3 * 3 * 4 bytes. A change to the vertex count or the first
    // channel has to be matched here unless the mismatch is the point.
    uint32_t dataSize = 36;
    uint32_t shapeIndex = 0;  // index of the one blend-shape vertex
    uint8_t compression = 0;
    // Takes effect together with a non-zero compression, as the bit size of the packed positions.
    uint8_t packedBits = 0;

    // Has to follow Mesh::Transfer field by field, because the streamed reader has no names to
    // find fields by. A field added there and not here would shift everything after it.
    std::vector<uint8_t> Write() const
    {
        Stored s;
        // The name is a length and its characters. Four characters need no padding.
        s.U32(4);
        s.bytes.insert(s.bytes.end(), {'b', 'a', 'd', '!'});
        s.U32(uint32_t(subMeshes.size()));
        for (const std::vector<uint32_t>& m : subMeshes)
        {
            for (uint32_t v : m)
                s.U32(v);
            // Six floats of bounds close each sub-mesh, after its five integers.
            for (int k = 0; k < 6; ++k)
                s.F(0.0f);
        }
        // Blend shapes: one delta, one shape, no channel, one full weight.
        s.U32(1);
        for (int k = 0; k < 9; ++k)
            s.F(0.0f);
        s.U32(shapeIndex);
        s.U32(1);
        s.U32(0);
        s.U32(1);
        s.Byte(0);
        s.Byte(0);
        s.Align();
        s.U32(0);
        s.U32(1);
        s.F(100.0f);
        s.U32(0);  // bind poses
        s.U32(0);  // bone name hashes
        s.U32(0);  // root bone
        // Compression, readable, keep vertices and keep indices take one byte each. Together they
        // fill four bytes, so the alignment adds nothing.
        s.Byte(compression);
        s.Byte(1);
        s.Byte(0);
        s.Byte(0);
        s.Align();
        // A compressed mesh has its raw fields present but empty, as the writer leaves them.
        s.Bytes(compression != 0 ? std::vector<uint8_t>() : indices);
        s.U32(compression != 0 ? 0 : skinCount);
        // One vertex takes eight 32-bit values, four weights and four bone indices. Their zeros
        // read the same as floats and as integers.
        for (uint32_t i = 0; i < (compression != 0 ? 0 : skinCount); ++i)
            for (int k = 0; k < 8; ++k)
                s.U32(0);
        s.U32(compression != 0 ? 0 : mask);
        s.U32(compression != 0 ? 0 : vertexCount);
        s.U32(uint32_t(channels.size()));
        for (const ChannelInfo& c : channels)
        {
            // The number of channel entries stays the same for a compressed mesh; the entries
            // themselves are blank.
            const ChannelInfo e = compression != 0 ? ChannelInfo() : c;
            s.bytes.insert(s.bytes.end(), {e.stream, e.offset, e.format, e.dimension});
        }
        const uint32_t size = compression != 0 ? 0 : dataSize;
        s.U32(size);
        for (uint32_t i = 0; i < size; ++i)
            s.Byte(uint8_t(i < 4 ? 0 : i));
        s.Align();
        // Stands for the Align in Mesh::Transfer that follows the geometry. The position is
        // already aligned, so it adds no bytes.
        s.Align();
        // The compressed mesh: ten packed vectors, then m_UVInfo.
        for (int v = 0; v < 10; ++v)
        {
            const bool floats = v < 4 || v == 7;  // vertices, uv, normals, tangents, float colours
            const bool vertices = v == 0 && compression != 0;
            // Nine items are three positions of three components. The vectors other than the first
            // are empty in both forms.
            s.U32(vertices ? 9 : 0);
            if (floats)
            {
                s.F(vertices ? 1.0f : 0.0f);
                s.F(0.0f);
            }
            // Nine data bytes allow 8 bits per item. With packedBits at 40 the nine items would
            // need 45 bytes.
            s.Bytes(vertices ? std::vector<uint8_t>(9, 0) : std::vector<uint8_t>());
            if (v != 10)
            {
                s.Byte(vertices ? packedBits : 0);
                s.Align();
            }
        }
        s.U32(0);
        // From here on come the fields after the compressed mesh: bounds, usage flags and the two
        // empty collision arrays.
        for (int k = 0; k < 6; ++k)
            s.F(0.0f);
        s.U32(0);
        s.Bytes({});
        s.Bytes({});
        return s.bytes;
    }
};

// Calls Mesh::Transfer directly, without a file or AwakeFromLoad, so the tests see the mesh as
// CheckLoadedGeometry left it. The lambda is generic because the helper chooses the reader type.
void Read(Mesh& mesh, const std::vector<uint8_t>& bytes)
{
    ReadStreamedFromMemory(bytes.data(), bytes.size(), [&](auto& read) { mesh.Transfer(read); });
}
}  // namespace

// The unspoiled parts are read first. If they failed, the errors expected below would prove
// nothing about the spoiled member.
TEST_F(MeshLoadTest, DamagedStoredGeometryLoadsWithoutIt)
{
    Mesh* good = Make();
    Read(*good, MeshParts().Write());
    // The message is evaluated just when the check fails, and then there is a first line to show.
    EXPECT_TRUE(testlog::Lines().empty()) << testlog::Lines()[0];
    EXPECT_EQ(good->GetVertexCount(), 3u);
    EXPECT_EQ(good->GetTotalIndexCount(), 3u);

    struct Case
    {
        // Compared as a substring, since the logged line can also carry the mesh's name and other
        // text.
        const char* check;
        void (*spoil)(MeshParts&);
    };
    // Each case breaks one rule of the triangle. Four indices need 8 of 6 bytes, a start at byte 1
    // is odd, and a third index of 3 is not below three vertices. Two bone weights do not match
    // three vertices either. The first three cases share a text because one message covers stream,
    // format and dimension.
    const Case cases[] = {
        {"a vertex channel has a stream above 3", [](MeshParts& p) { p.channels[0].stream = 4; }},
        {"a vertex channel has a stream above 3", [](MeshParts& p) { p.channels[0].dimension = 5; }},
        {"a vertex channel has a stream above 3", [](MeshParts& p) { p.channels[0].format = 5; }},
        {"the vertex data's byte count does not match its layout", [](MeshParts& p) { p.dataSize = 40; }},
        {"the index buffer holds an odd number of bytes",
         [](MeshParts& p) {
             // Seven bytes are odd, while the sub-mesh's six still fit, so the range check is not
             // what fails.
             p.indices.push_back(0);
             p.subMeshes[0][1] = 3;
         }},
        {"a sub-mesh's index range lies outside the index buffer", [](MeshParts& p) { p.subMeshes[0][1] = 4; }},
        {"a sub-mesh's index range lies outside the index buffer", [](MeshParts& p) { p.subMeshes[0][0] = 1; }},
        {"an index is not below the vertex count", [](MeshParts& p) { p.indices[4] = 3; }},
        {"the bone weights are neither empty nor one per vertex", [](MeshParts& p) { p.skinCount = 2; }},
        {"a blend-shape vertex index is not below the vertex count", [](MeshParts& p) { p.shapeIndex = 3; }},
        {"the vertex count is above 65535",
         [](MeshParts& p) {
             p.vertexCount = 70000;
             // Kept in step with the count, 12 bytes per vertex, so that the count is the one
             // thing wrong and the reader has the stated bytes to pass over.
             p.dataSize = 70000 * 12;
         }},
        {"Corrupt compressed mesh",
         [](MeshParts& p) {
             p.compression = 1;
             p.packedBits = 40;
         }},
    };
    for (const Case& c : cases)
    {
        MeshParts parts;
        c.spoil(parts);
        Mesh* mesh = Make();
        testlog::Clear();
        Read(*mesh, parts.Write());
        const std::vector<std::string> lines = testlog::Lines();
        // Exactly one line: a failure found early must not be reported again by a later check, and
        // a corrupt compressed mesh is logged just where it is decompressed. Being fatal, the
        // check also guards lines[0].
        ASSERT_EQ(lines.size(), 1u) << c.check;
        EXPECT_NE(lines[0].find(c.check), std::string::npos) << lines[0];
        EXPECT_EQ(mesh->GetVertexCount(), 0u) << c.check;
        EXPECT_TRUE(mesh->GetIndexBuffer().empty()) << c.check;
        EXPECT_TRUE(mesh->GetBlendShapeData().vertices.empty()) << c.check;
        // A dropped mesh keeps a single empty sub-mesh, as DropGeometry leaves it.
        EXPECT_EQ(mesh->GetSubMeshCount(), 1u) << c.check;
        EXPECT_EQ(mesh->GetSubMesh(0).indexCount, 0u) << c.check;
    }
}

TEST_F(MeshLoadTest, ANonReadableMeshFromAFileKeepsOnlyItsCounts)
{
    // The device has to exist before AwakeFromLoad, which creates the index buffer object checked
    // below.
    InstallRecordingGfxDevice();
    Mesh* source = Make();
    const Vector3f p[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    source->SetVertices(p, 3);
    const uint16_t tri[3] = {0, 1, 2};
    source->SetIndices(tri, 3, 0, kPrimitiveTriangles);
    source->SetIsReadable(false);
    SerializedFileWriter writer;
    writer.AddObject(3, *source);
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    ASSERT_TRUE(writer.Write(bytes, SerializedFileWriteOptions()));
    SerializedFile* file = SerializedFile::Create();
    ASSERT_TRUE(file->InitializeReadFromMemory("mesh.assets", bytes.data(), bytes.size(), 0));
    Mesh* copy = Make();
    file->ReadObject(3, kCreateAndRegister, true, nullptr, nullptr, *copy);
    file->Release();
    // ReadObject fills in the mesh; the bytes in memory are given up in this step, while vertex
    // and index counts remain.
    copy->AwakeFromLoad(kDidLoadFromDisk);
    EXPECT_EQ(copy->GetVertexData().GetDataPtr(), nullptr);
    EXPECT_TRUE(copy->GetIndexBuffer().empty());
    EXPECT_EQ(copy->GetVertexCount(), 3u);
    EXPECT_EQ(copy->GetSubMesh(0).indexCount, 3u);
    EXPECT_NE(copy->GetIndexBufferObject(), nullptr);
    // The copy holds a device buffer, so the meshes are destroyed while the device still exists.
    // Emptying the list keeps TearDown from destroying them again.
    for (Mesh* m : m_Made)
        DestroySingleObject(m);
    m_Made.clear();
    DestroyRealGfxDevice();
}

TEST_F(MeshLoadTest, TheSafeReaderReadsWhatTheWriterWrote)
{
    // One raw and one compressed mesh, so both geometry branches of Mesh::Transfer run with the
    // safe reader.
    for (int compression : {0, 2})
    {
        Mesh* source = MakeRich();
        source->SetMeshCompression(uint8_t(compression));
        TypeTree tree(kMemTypeTree);
        // The tree is generated from the same mesh, so it describes the current layout and no
        // conversion should be needed.
        GenerateTypeTree(*source, tree, 0);
        dynamic_array<uint8_t> bytes(kMemTempAlloc);
        WriteObjectToVector(*source, bytes);
        Mesh* copy = Make();
        testlog::Clear();
        SafeReadObjectFromVector(*copy, tree, bytes);
        EXPECT_TRUE(testlog::Lines().empty()) << (testlog::Lines().empty() ? "" : testlog::Lines()[0]);
        const float colorStep =
            compression == 0 ? 0.0f : 1.0f / float((1 << CompressedMesh::GetQuality(compression).colors) - 1);
        ExpectSameGeometry(*source, *copy, compression == 0 ? 0.0f : 0.02f, colorStep,
                           "safe, compression " + std::to_string(compression));
    }
}

namespace
{
// The layouts of older files: sub-meshes of version 1 (a trailing strip flag
// in place of the topology) and meshes of version 5 (one array per channel in
// place of the vertex data).
struct OldSubMesh
{
    // The strip flag is stored last, although SubMesh::Transfer asks for it right after the index
    // count. This works because the safe reader finds fields by name.
    uint32_t firstByte = 0, indexCount = 0, firstVertex = 0, vertexCount = 0, isTriStrip = 0;
    AABB localAABB = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    // The old struct presents itself under the type name of the present one, as an old file would.
    static const char* GetTypeString() { return "SubMesh"; }
    template <class T>
    void Transfer(T& transfer)
    {
        // Version 1 is what makes IsOldVersion(1) true in SubMesh::Transfer.
        transfer.SetVersion(1);
        transfer.Transfer(firstByte, "firstByte");
        transfer.Transfer(indexCount, "indexCount");
        transfer.Transfer(firstVertex, "firstVertex");
        transfer.Transfer(vertexCount, "vertexCount");
        transfer.Transfer(localAABB, "localAABB");
        transfer.Transfer(isTriStrip, "isTriStrip");
    }
};

// Writes a subset of the fields. There are no tangents, colours or bone weights, so the test also
// covers fields that the reader does not find.
struct OldMesh
{
    std::string name = "old";
    std::vector<OldSubMesh> subMeshes;
    std::vector<uint8_t> indices;
    std::vector<Vector3f> vertices, normals;
    std::vector<Vector2f> uv, uv1;
    static const char* GetTypeString() { return "Mesh"; }
    template <class T>
    void Transfer(T& transfer)
    {
        // Version 5 is the highest that Mesh::Transfer still sends to TransferOldVertexArrays.
        transfer.SetVersion(5);
        transfer.Transfer(name, "m_Name");
        transfer.Transfer(subMeshes, "m_SubMeshes");
        transfer.Transfer(indices, "m_IndexBuffer");
        transfer.Transfer(vertices, "m_Vertices");
        transfer.Transfer(uv, "m_UV");
        transfer.Transfer(uv1, "m_UV1");
        transfer.Transfer(normals, "m_Normals");
    }
};
}  // namespace

TEST_F(MeshLoadTest, TheSafeReaderConvertsOlderLayouts)
{
    OldMesh old;
    for (uint32_t strip : {0u, 1u})
    {
        OldSubMesh s;
        // The second sub-mesh starts at byte 6, after three indices of two bytes.
        s.firstByte = strip * 6;
        s.indexCount = 3;
        s.isTriStrip = strip;
        old.subMeshes.push_back(s);
    }
    // The indices are 0, 1, 2 for the triangle list and 2, 1, 0 for the strip, 12 bytes in total.
    old.indices = {0, 0, 1, 0, 2, 0, 2, 0, 1, 0, 0, 0};
    old.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    old.normals = {{0, 0, 1}, {0, 0, 1}, {0, 0, -1}};
    // The second uv set is filled and the first left empty, so the channel mask must contain the
    // one without the other.
    old.uv1 = {{0.25f, 0.5f}, {1, 1}, {0, 0}};
    TypeTree tree(kMemTypeTree);
    // Tree and bytes both come from the old struct, so the reader sees an old layout from start to
    // end.
    GenerateTypeTree(old, tree, 0);
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    WriteObjectToVector(old, bytes);
    Mesh* mesh = Make();
    SafeReadObjectFromVector(*mesh, tree, bytes);
    EXPECT_TRUE(testlog::Lines().empty()) << (testlog::Lines().empty() ? "" : testlog::Lines()[0]);
    EXPECT_STREQ(mesh->GetName(), "old");
    ASSERT_EQ(mesh->GetSubMeshCount(), 2u);
    EXPECT_EQ(mesh->GetSubMesh(0).topology, kPrimitiveTriangles);
    EXPECT_EQ(mesh->GetSubMesh(1).topology, kPrimitiveTriangleStrip);
    EXPECT_EQ(mesh->GetVertexCount(), 3u);
    EXPECT_EQ(mesh->GetAvailableChannels(),
              (1u << kShaderChannelVertex) | (1u << kShaderChannelNormal) | (1u << kShaderChannelTexCoord1));
    std::vector<float> uv(6);
    mesh->ExtractUvArray(1, uv.data(), 2);
    // Two floats per vertex, so element 1 is the second component of the first vertex.
    EXPECT_EQ(uv[1], 0.5f);
    StrideIterator<Vector3f> n = mesh->GetChannelBegin<Vector3f>(kShaderChannelNormal, kChannelFormatFloat, 3);
    // The third normal points the other way from the first two, so this fails if the stride or the
    // order of the copy is wrong.
    EXPECT_EQ((n + 2)->z, -1.0f);
}
