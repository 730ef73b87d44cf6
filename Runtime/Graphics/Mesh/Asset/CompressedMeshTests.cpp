/*
 * Checks the packed mesh form by round trips and by damaged input. Meshes are made through the
 * fixture, which records log messages and destroys the meshes afterwards. Fill supplies a small
 * mesh with known values, Compress packs it, and Decompress must either restore it within the
 * quantisation step or refuse and leave its target alone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "Runtime/Graphics/Mesh/Asset/CompressedMesh.h"
#include "Runtime/Graphics/Mesh/Asset/Mesh.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector4.h"
#include "Tests/Runtime/Core/LogCapture.h"

namespace
{
// Owns the meshes that Make returns; tests must not destroy them. The log is cleared before each
// test so that a message from an earlier one cannot satisfy a check.
class CompressedMeshTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testlog::Clear();
        SetLogEntryHandler(&testlog::Record<false>);
    }
    void TearDown() override
    {
        // The meshes go while the recording handler is still installed.
        for (Mesh* m : m_Made)
            DestroySingleObject(m);
        SetLogEntryHandler(nullptr);
    }
    Mesh* Make()
    {
        Mesh* m = static_cast<Mesh*>(Object::Produce(ClassID_Mesh, 0, kMemBaseObject, kCreateAndRegister));
        m_Made.push_back(m);
        return m;
    }
    std::vector<Mesh*> m_Made;
};

std::vector<uint32_t> Unpacked(const PackedIntVector& v)
{
    std::vector<uint32_t> out(v.m_NumItems);
    EXPECT_TRUE(v.UnpackInts(out.data()));
    return out;
}

// A mesh with every channel the compressed form keeps.
Mesh* Fill(Mesh* m)
{
    const Vector3f p[3] = {{-1.5f, 0.25f, 3}, {2, -4, 0.5f}, {0.125f, 1, -2}};
    // Unit vectors with z positive, negative and zero, so both sign flags and the rebuilt z are
    // exercised. The tangents below do the same and mix w = -1 with w = 1.
    const Vector3f n[3] = {{0, 0, 1}, {0.6f, 0, -0.8f}, {0, 1, 0}};
    const Vector4f t[3] = {{1, 0, 0, -1}, {0, 0.6f, 0.8f, 1}, {0, 0, -1, 1}};
    const Vector2f uv[3] = {{0, 0}, {0.5f, 1}, {1, 0.25f}};
    const ColorRGBA32 c[3] = {{255, 0, 0, 255}, {0, 128, 0, 255}, {10, 20, 30, 40}};
    m->SetVertices(p, 3);
    m->SetNormals(n, 3);
    m->SetTangents(t, 3);
    m->SetUv(0, uv, 3);
    m->SetColors(c, 3);
    const uint16_t tri[3] = {0, 2, 1};
    m->SetIndices(tri, 3, 0, kPrimitiveTriangles);
    return m;
}
}  // namespace

TEST_F(CompressedMeshTest, QualitiesBySetting)
{
    // The samples take different rows and columns of the table, so a shifted row or swapped field
    // would show.
    EXPECT_EQ(CompressedMesh::GetQuality(0).positions, -1);
    EXPECT_EQ(CompressedMesh::GetQuality(1).positions, 20);
    EXPECT_EQ(CompressedMesh::GetQuality(2).uvs, 10);
    EXPECT_EQ(CompressedMesh::GetQuality(3).colors, 4);
}

TEST_F(CompressedMeshTest, SkinWeightsInThirtyFirsts)
{
    Mesh* m = Make();
    const Vector3f p[2] = {{0, 0, 0}, {1, 0, 0}};
    m->SetVertices(p, 2);
    BoneInfluence b[2];
    b[0] = {{0.5f, 0.5f, 0, 0}, {1, 2, 0, 0}};
    b[1] = {{0.25f, 0.25f, 0.25f, 0.25f}, {3, 4, 5, 6}};
    ASSERT_TRUE(m->SetBoneWeights(b, 2));
    CompressedMesh compressed;
    compressed.Compress(*m, CompressedMesh::GetQuality(1));
    // 0.5 * 31 truncates to 15; two of them make 30, and the missing 1 goes to the second code.
    // 0.25 * 31 truncates to 7, and three of those make 21, so the second vertex stores three
    // codes but four bones.
    EXPECT_EQ(Unpacked(compressed.m_Weights), (std::vector<uint32_t>{15, 16, 7, 7, 7}));
    EXPECT_EQ(Unpacked(compressed.m_BoneIndices), (std::vector<uint32_t>{1, 2, 3, 4, 5, 6}));

    Mesh* back = Make();
    ASSERT_TRUE(compressed.Decompress(*back));
    ASSERT_EQ(back->GetBoneWeights().size(), 2u);
    const BoneInfluence& four = back->GetBoneWeights()[1];
    // Exact comparison works because the decoder performs the same double division and float
    // conversion.
    EXPECT_EQ(four.weight[0], float(7.0 / 31.0));
    EXPECT_EQ(four.weight[2], float(7.0 / 31.0));
    // The derived weight collects the truncation loss of the other three: 31 - 21 = 10, although
    // 0.25 went in.
    EXPECT_EQ(four.weight[3], float(10.0 / 31.0));
    EXPECT_EQ(four.boneIndex[3], 6);
    EXPECT_EQ(back->GetBoneWeights()[0].weight[1], float(16.0 / 31.0));
}

TEST_F(CompressedMeshTest, EveryLevelReadsBackWithinItsQuantisation)
{
    Mesh* source = Fill(Make());
    for (int level = 1; level <= 3; ++level)
    {
        CompressedMesh compressed;
        const CompressedMeshQuality q = CompressedMesh::GetQuality(level);
        compressed.Compress(*source, q);
        Mesh* back = Make();
        ASSERT_TRUE(compressed.Decompress(*back)) << level;
        ASSERT_EQ(back->GetVertexCount(), 3u);
        EXPECT_EQ(back->GetAvailableChannels(), source->GetAvailableChannels());
        std::vector<Vector3f> a(3), b(3);
        source->ExtractVertexArray(a.data());
        back->ExtractVertexArray(b.data());
        // One quantisation step is the tolerance. At level 3, with 10 bits, it is 6 / 1023, or
        // about 0.006.
        const float step = 6.0f / float((1 << q.positions) - 1);  // the widest range is 6
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_NEAR(a[i].x, b[i].x, step) << level;
            EXPECT_NEAR(a[i].y, b[i].y, step) << level;
            EXPECT_NEAR(a[i].z, b[i].z, step) << level;
        }
        StrideIterator<Vector3f> n = back->GetChannelBegin<Vector3f>(kShaderChannelNormal, kChannelFormatFloat, 3);
        // At level 3 a normal component has 6 bits. The x and y values of the test normals span 0
        // to 1, so a step is 1/63, about 0.016, which is within the tolerance.
        EXPECT_NEAR((n + 1)->x, 0.6f, 0.02f);
        EXPECT_NEAR((n + 1)->z, -0.8f, 0.02f);
        StrideIterator<Vector4f> t = back->GetChannelBegin<Vector4f>(kShaderChannelTangent, kChannelFormatFloat, 4);
        // Exact at every level, because w is stored as a sign and not quantised.
        EXPECT_EQ(t->w, -1.0f);
        EXPECT_EQ((t + 1)->w, 1.0f);
        std::vector<ColorRGBA32> c(3);
        back->ExtractColorArray(c.data());
        // The tolerance is one step in byte units: 17 for the 4 bits of level 3.
        EXPECT_NEAR(c[2].a, 40, 255.0 / ((1 << q.colors) - 1));
        EXPECT_EQ(c[0].r, 255);
        std::vector<uint32_t> tris;
        back->SetSubMeshCount(1, false);
        // Three indices of two bytes each.
        EXPECT_EQ(back->GetIndexBuffer().size(), 6u);
    }
}

TEST_F(CompressedMeshTest, ACountThatDoesNotFitLeavesTheMeshUnchanged)
{
    Mesh* source = Fill(Make());
    CompressedMesh compressed;
    compressed.Compress(*source, CompressedMesh::GetQuality(2));
    // Three tangents need six flags, so two flags must fail Validate.
    compressed.m_TangentSigns.PackInts(std::vector<uint32_t>{1, 0}.data(), 2);
    Mesh* target = Make();
    // One vertex, unlike the source's three, so a target that was overwritten would be noticed.
    const Vector3f p[1] = {{7, 7, 7}};
    target->SetVertices(p, 1);
    EXPECT_FALSE(compressed.Decompress(*target));
    EXPECT_TRUE(testlog::Contains("Corrupt compressed mesh"));
    EXPECT_EQ(target->GetVertexCount(), 1u);

    // Bit sizes above 32 or too few bytes, and codes that run past the vertices.
    struct Case
    {
        const char* name;
        void (*spoil)(CompressedMesh&);
    };
    // The lambdas capture nothing and so convert to the plain function pointer in Case. The
    // texture coordinate case declares a one-component set 1 that was never packed: 6 + 3 = 9
    // items would be needed and 6 are there.
    const Case cases[] = {
        {"bit size", [](CompressedMesh& c) { c.m_Vertices.m_BitSize = 33; }},
        {"bytes", [](CompressedMesh& c) { c.m_Vertices.m_Data.resize(1); }},
        {"uv items", [](CompressedMesh& c) { c.m_UVInfo |= 4u << 4; }},
        {"weights past the vertices",
         [](CompressedMesh& c) {
             // Each code of 31 completes a vertex. Eight codes and eight bones pass Validate's
             // limits of 9 and 12 for three vertices, so it is DecodeSkin that rejects the fourth
             // code.
             const std::vector<uint32_t> w(8, 31), b(8, 0);
             c.m_Weights.PackInts(w.data(), 8);
             c.m_BoneIndices.PackInts(b.data(), 8);
         }},
        // Found by the mesh fuzz target (Tests/fuzz/mesh/oom-688f...): a count
        // of bit size 0 needs no bytes, so only a bound keeps it from sizing
        // a 2 GB array.
        {"weights of bit size 0 beyond the vertices",
         [](CompressedMesh& c) {
             c.m_Weights = PackedIntVector();
             c.m_Weights.m_NumItems = 500000000;
         }},
        {"indices of bit size 0 beyond any mesh",
         [](CompressedMesh& c) {
             c.m_Triangles = PackedIntVector();
             c.m_Triangles.m_NumItems = 1u << 30;
         }},
        {"weights without bones",
         [](CompressedMesh& c) {
             // Validate limits the bone count only from above, so this too gets as far as
             // DecodeSkin.
             const std::vector<uint32_t> w(1, 31);
             c.m_Weights.PackInts(w.data(), 1);
             c.m_BoneIndices = PackedIntVector();
         }},
    };
    for (const Case& c : cases)
    {
        // Packed afresh for each case, so that one kind of damage cannot hide another.
        CompressedMesh spoilt;
        spoilt.Compress(*source, CompressedMesh::GetQuality(1));
        c.spoil(spoilt);
        // Otherwise the message of the previous case would satisfy the check below.
        testlog::Clear();
        EXPECT_FALSE(spoilt.Decompress(*target)) << c.name;
        EXPECT_TRUE(testlog::Contains("Corrupt compressed mesh")) << c.name;
        EXPECT_EQ(target->GetVertexCount(), 1u) << c.name;
    }
}
