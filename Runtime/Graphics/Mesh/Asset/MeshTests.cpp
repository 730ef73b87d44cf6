/*
 * Exercises mesh editing, index ranges, skinning, blend shapes, block sharing, upload and drawing
 * through gtest. A global environment registers the classes once, before the first test, and the
 * fixtures then produce meshes through the object system and destroy them after each test. Errors
 * are checked by their text in a captured log, so a test clears that log before a step whose
 * silence or single message matters. Tests on the plain fixture install no graphics device; those
 * on the device fixture install a recording one, whose draws and buffer bytes can be read back,
 * and may change the global caps, which are restored afterwards.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/GfxDevice/ChannelAssigns.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/recording/RecordingGfxDevice.h"
#include "Runtime/Graphics/Mesh/Asset/DrawUtil.h"
#include "Runtime/Graphics/Mesh/Asset/Mesh.h"
#include "Runtime/Graphics/Mesh/Asset/MeshClasses.h"
#include "Runtime/Graphics/Mesh/Asset/MeshVertexFormat.h"
#include "Runtime/GraphicsCaps/GraphicsCaps.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Tests/Runtime/Core/LogCapture.h"

namespace
{
// Runs once for the whole program. gtest takes ownership of the instance passed to
// AddGlobalTestEnvironment, so nothing here deletes it.
class MeshEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        RegisterRuntimeInitializeAndCleanup::ExecuteInitializations();
        // Has to precede RegisterAllClasses, which works from the module list; otherwise
        // Object::Produce in the fixture would have no Mesh class to make.
        RegisterMeshClasses();
        RegisterAllClasses();
        Object::InitializeAllClasses();
        Object::CallInitializeClass();
    }
};
::testing::Environment* const gEnvironment = ::testing::AddGlobalTestEnvironment(new MeshEnvironment);

// Owns each mesh listed in m_Made: a test must not destroy one itself, or TearDown would destroy
// it a second time.
class MeshTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testlog::Clear();
        SetLogEntryHandler(&testlog::Record<false>);
    }
    void TearDown() override
    {
        // The meshes go while the log handler is still installed, so messages from their
        // destruction are captured too.
        for (Mesh* m : m_Made)
            DestroySingleObject(m);
        SetLogEntryHandler(nullptr);
    }
    // Produces the mesh without AwakeFromLoad; tests that depend on what awakening does, such as
    // getting a mesh ID, call it themselves.
    Mesh* Make()
    {
        Mesh* m = static_cast<Mesh*>(Object::Produce(ClassID_Mesh, 0, kMemBaseObject, kCreateAndRegister));
        m_Made.push_back(m);
        return m;
    }
    // A square of n x n vertices in the z = 0 plane.
    Mesh* MakeQuad(uint32_t vertices = 4)
    {
        Mesh* m = Make();
        std::vector<Vector3f> p;
        // The argument is the total count, laid out in rows of two: index 3 lands at (1, 1, 0) and
        // index 5 at (1, 2, 0). No indices are set.
        for (uint32_t i = 0; i < vertices; ++i)
            p.emplace_back(float(i % 2), float(i / 2), 0.0f);
        m->SetVertices(p.data(), vertices);
        return m;
    }
    std::vector<Mesh*> m_Made;
};

// Reads the whole index buffer, with the ranges of all submeshes one after another, as 16-bit
// values.
std::vector<uint16_t> Indices(const Mesh& mesh)
{
    std::vector<uint16_t> out(mesh.GetIndexBuffer().size() / 2);
    std::memcpy(out.data(), mesh.GetIndexBuffer().data(), out.size() * 2);
    return out;
}
}  // namespace

// Even without geometry there is one submesh, and both dirty flags start set. Asking for submesh
// index 5 gives 0 instead of an error.
TEST_F(MeshTest, ANewMeshHasOneEmptySubMeshAndIsReadable)
{
    Mesh* m = Make();
    EXPECT_EQ(m->GetSubMeshCount(), 1u);
    EXPECT_EQ(m->GetSubMesh(0).indexCount, 0u);
    EXPECT_EQ(m->GetVertexCount(), 0u);
    EXPECT_TRUE(m->IsReadable());
    EXPECT_TRUE(m->GetVerticesDirty());
    EXPECT_TRUE(m->GetIndicesDirty());
    EXPECT_EQ(m->GetSubMeshBuffer16(0), nullptr);
    EXPECT_EQ(m->GetSubMeshIndex(5), 0);
}

// 65535 vertices are accepted and 65536 refused. A refused call changes nothing: the count stays 0
// in the first case and 4 in the shrink case below.
TEST_F(MeshTest, VertexCountLimitAndShrinkCheck)
{
    Mesh* m = Make();
    std::vector<Vector3f> many(65536, Vector3f(1, 2, 3));
    m->SetVertices(many.data(), 65536);
    EXPECT_TRUE(testlog::Contains("Mesh.vertices is too large. A mesh may not have more than 65000 vertices."));
    EXPECT_EQ(m->GetVertexCount(), 0u);
    m->SetVertices(many.data(), 65535);
    EXPECT_EQ(m->GetVertexCount(), 65535u);

    // The triangle uses vertex 3, so cutting the mesh to three vertices would leave that index
    // pointing past the end, and the call must be refused.
    Mesh* q = MakeQuad(4);
    const uint16_t tri[3] = {0, 1, 3};
    ASSERT_TRUE(q->SetIndices(tri, 3, 0, kPrimitiveTriangles));
    testlog::Clear();
    q->SetVertices(many.data(), 3);
    EXPECT_TRUE(testlog::Contains("Mesh.vertices is too small."));
    EXPECT_EQ(q->GetVertexCount(), 4u);
}

// Going from three to five vertices carries the other channels along: entries 0 to 2 keep their
// values, new colours are filled with 255 and new normals with 0. Asking for a channel in a format
// other than the stored one gives a null iterator.
TEST_F(MeshTest, GrowingKeepsOldVerticesAndClearsTheNewOnes)
{
    Mesh* m = MakeQuad(3);
    const ColorRGBA32 colors[3] = {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}};
    m->SetColors(colors, 3);
    const Vector3f normals[3] = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    m->SetNormals(normals, 3);
    const Vector3f five[5] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {2, 2, 0}};
    m->SetVertices(five, 5);
    ASSERT_EQ(m->GetVertexCount(), 5u);
    std::vector<ColorRGBA32> back(5);
    m->ExtractColorArray(back.data());
    EXPECT_EQ(back[2].b, 11);
    EXPECT_EQ(back[3].r, 255);
    EXPECT_EQ(back[4].a, 255);
    StrideIterator<Vector3f> n = m->GetChannelBegin<Vector3f>(kShaderChannelNormal, kChannelFormatFloat, 3);
    EXPECT_EQ((n + 1)->z, 1.0f);
    EXPECT_EQ((n + 4)->z, 0.0f);
    // An unchanged count keeps the bounds until they are recalculated.
    const AABB before = m->GetLocalAABB();
    // Only vertex 0 moves, to x = 9, while the smallest x stays 0; the recalculated centre is
    // therefore (0 + 9) / 2 = 4.5.
    const Vector3f moved[5] = {{9, 9, 9}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {2, 2, 0}};
    m->SetVertices(moved, 5);
    EXPECT_TRUE(m->GetLocalAABB() == before);
    m->RecalculateBounds();
    EXPECT_EQ(m->GetLocalAABB().GetCenter().x, 4.5f);
    // A float-colour query of byte colours finds nothing.
    EXPECT_TRUE(m->GetChannelBegin<Vector3f>(kShaderChannelNormal, kChannelFormatFloat16, 3).IsNull());
}

// A channel array must have exactly one entry per vertex, so three entries for four vertices are
// refused and the channel is not added. The message names the channel: set 1 is reported as uv2,
// set 2 as plain uv.
TEST_F(MeshTest, ChannelSettersRefuseWrongLengthsWithTheirNames)
{
    Mesh* m = MakeQuad(4);
    const Vector3f normals[3] = {};
    m->SetNormals(normals, 3);
    EXPECT_TRUE(testlog::Contains("Mesh.normals is out of bounds."));
    EXPECT_FALSE(m->GetVertexData().HasChannel(kShaderChannelNormal));
    const Vector2f uv[3] = {};
    m->SetUv(1, uv, 3);
    EXPECT_TRUE(testlog::Contains("Mesh.uv2 is out of bounds."));
    testlog::Clear();
    m->SetUv(2, uv, 3);
    EXPECT_TRUE(testlog::Contains("Mesh.uv is out of bounds."));
    const Vector2f uv4[4] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    m->SetUv(0, uv4, 4);
    EXPECT_TRUE(m->GetVertexData().HasChannel(kShaderChannelTexCoord0));
    // A count of zero is not a wrong length: it removes the channel from the layout.
    m->SetUv(0, static_cast<const Vector2f*>(nullptr), 0);
    EXPECT_FALSE(m->GetVertexData().HasChannel(kShaderChannelTexCoord0));
    testlog::Clear();
    m->SetUv(4, uv4, 4);  // no such set: refused silently
    EXPECT_TRUE(testlog::Lines().empty());
}

// Submesh ranges lie back to back in one buffer, so a change in the length of one shifts the start
// of those after it.
TEST_F(MeshTest, IndicesOfASubMeshMoveTheFollowingOnes)
{
    Mesh* m = MakeQuad(8);
    m->SetSubMeshCount(2, false);
    const uint16_t three[3] = {0, 1, 2}, six[6] = {0, 1, 2, 2, 1, 3};
    ASSERT_TRUE(m->SetIndices(three, 3, 0, kPrimitiveTriangles));
    ASSERT_TRUE(m->SetIndices(three, 3, 1, kPrimitiveTriangles));
    // Three 16-bit indices fill 6 bytes, so the second submesh starts there; once the first has
    // six indices, it starts at byte 12.
    EXPECT_EQ(m->GetSubMesh(1).firstByte, 6u);
    ASSERT_TRUE(m->SetIndices(six, 6, 0, kPrimitiveTriangles));
    EXPECT_EQ(m->GetSubMesh(1).firstByte, 12u);
    EXPECT_EQ(Indices(*m), (std::vector<uint16_t>{0, 1, 2, 2, 1, 3, 0, 1, 2}));
    const uint16_t four[4] = {0, 1, 2, 3};
    // Four indices are no whole number of triangles but exactly one quad, so only the topology
    // decides between refusal and success.
    EXPECT_FALSE(m->SetIndices(four, 4, 0, kPrimitiveTriangles));
    EXPECT_TRUE(m->SetIndices(four, 4, 0, kPrimitiveQuads));
    // With eight vertices the last valid index is 7, so 8 is the smallest value that must fail.
    const uint32_t outside[3] = {0, 1, 8};
    EXPECT_FALSE(m->SetIndices(outside, 3, 1, kPrimitiveTriangles));
    EXPECT_TRUE(testlog::Contains("IndexCount: 3, VertexCount: 8"));
    // Setting indices does not add submeshes: index 2 is out of bounds while the count is two.
    EXPECT_FALSE(m->SetIndices(three, 3, 2, kPrimitiveTriangles));
    EXPECT_TRUE(testlog::Contains("Submesh index is out of bounds."));
    // No indices: an empty range with a zero box.
    EXPECT_TRUE(m->SetIndices(static_cast<const uint16_t*>(nullptr), 0, 0, kPrimitiveTriangles));
    EXPECT_EQ(m->GetSubMesh(0).vertexCount, 0u);
    EXPECT_EQ(m->GetSubMesh(1).firstByte, 0u);
}

// Zero submeshes is a legal state, and the index lookup still answers 0 in it. Submeshes added
// afterwards are empty triangle lists starting at byte 0.
TEST_F(MeshTest, SubMeshCountZeroAndBack)
{
    Mesh* m = MakeQuad(4);
    m->SetSubMeshCount(0, false);
    EXPECT_EQ(m->GetSubMeshCount(), 0u);
    EXPECT_EQ(m->GetSubMeshIndex(3), 0);
    m->SetSubMeshCount(2, true);
    EXPECT_EQ(m->GetSubMeshCount(), 2u);
    EXPECT_EQ(m->GetSubMesh(1).topology, kPrimitiveTriangles);
    EXPECT_EQ(m->GetSubMesh(1).firstByte, 0u);
}

// Each topology is turned into a plain triangle list. The quad 3, 4, 5, 6 becomes 3, 4, 5 and 3,
// 5, 6, split along the diagonal from its first corner.
TEST_F(MeshTest, TrianglesOfEveryTopology)
{
    Mesh* m = MakeQuad(8);
    m->SetSubMeshCount(3, false);
    const uint16_t tri[3] = {0, 1, 2}, quad[4] = {3, 4, 5, 6}, strip[5] = {0, 1, 2, 2, 3};
    ASSERT_TRUE(m->SetIndices(tri, 3, 0, kPrimitiveTriangles));
    ASSERT_TRUE(m->SetIndices(quad, 4, 1, kPrimitiveQuads));
    std::vector<uint32_t> out;
    // Drops the third submesh, which has no indices yet, so GetTriangles sees just the triangle
    // and the quad.
    m->SetSubMeshCount(2, false);
    m->GetTriangles(out);
    EXPECT_EQ(out, (std::vector<uint32_t>{0, 1, 2, 3, 4, 5, 3, 5, 6}));
    m->SetSubMeshCount(3, false);
    // The strip 0, 1, 2, 2, 3 has three windows: (0, 1, 2), (1, 2, 2) and (2, 2, 3). The last two
    // repeat an index and yield no triangle, yet GetPrimitiveCount includes them, counting 5 - 2 =
    // 3.
    ASSERT_TRUE(m->SetIndices(strip, 5, 2, kPrimitiveTriangleStrip));
    out.clear();
    m->AppendTriangles(out, 2);
    EXPECT_EQ(out, (std::vector<uint32_t>{0, 1, 2}));
    // 7 + 5 + 4 triangles-worth of indices: 2 + 3 + 2 primitives for these three.
    EXPECT_EQ(m->GetPrimitiveCount(), 1 + 2 + 3);
    const uint16_t lines[2] = {0, 1};
    // Lines cannot be turned into triangles, so AppendTriangles reports an error for this submesh.
    ASSERT_TRUE(m->SetIndices(lines, 2, 2, kPrimitiveLines));
    m->AppendTriangles(out, 2);
    EXPECT_TRUE(testlog::Contains("Submesh topology is lines or points."));
}

// Counts with leftover indices: 7 / 3 gives 2 triangles, a strip of 5 gives 5 - 2 = 3, and 10 / 4
// gives 2 quads, which count as 4 triangles.
TEST_F(MeshTest, PrimitiveCountOfSevenFiveAndTen)
{
    Mesh* m = MakeQuad(4);
    m->SetSubMeshCount(3, false);
    const uint16_t idx[10] = {0, 1, 2, 3, 0, 1, 2, 3, 0, 1};
    // Seven indices go in as a strip because they are no whole number of triangles; the topology
    // is switched directly on the submesh further down.
    ASSERT_TRUE(m->SetIndicesComplex(idx, 7, 0, kPrimitiveTriangleStrip, k16BitIndices));
    ASSERT_TRUE(m->SetIndicesComplex(idx, 5, 1, kPrimitiveTriangleStrip, k16BitIndices));
    ASSERT_TRUE(m->SetIndicesComplex(idx, 10, 2, kPrimitiveQuads, k16BitIndices));
    // Triangles of 7 indices are what a stored mesh may hold; the count rule
    // divides as integers.
    const_cast<SubMesh&>(m->GetSubMesh(0)).topology = kPrimitiveTriangles;
    EXPECT_EQ(m->GetPrimitiveCount(), 2 + 3 + 4);
}

// The vertex and index data sit in a block that can have several holders. An edit while someone
// else holds it must move the mesh to a block of its own and leave the held one as it was.
TEST_F(MeshTest, AnEditLeavesAnotherHoldersBlockUnchanged)
{
    Mesh* m = MakeQuad(4);
    const uint16_t tri[3] = {0, 1, 2};
    ASSERT_TRUE(m->SetIndices(tri, 3, 0, kPrimitiveTriangles));
    // Makes the test a second holder; the matching Release below gives this reference back.
    SharedMeshData* held = m->AcquireSharedMeshData();
    const Vector3f moved[4] = {{5, 5, 5}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
    m->SetVertices(moved, 4);
    const uint16_t other[3] = {3, 2, 1};
    ASSERT_TRUE(m->SetIndices(other, 3, 0, kPrimitiveTriangles));
    // The mesh now uses another block, while the held one still has x = 0 for its first vertex and
    // 0 as its first index.
    EXPECT_NE(&m->GetSharedData(), held);
    EXPECT_EQ(held->m_VertexData.MakeStrideIterator<Vector3f>(kShaderChannelVertex)->x, 0.0f);
    uint16_t first;
    std::memcpy(&first, held->m_IndexBuffer.data(), 2);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(m->GetVertexData().MakeStrideIterator<Vector3f>(kShaderChannelVertex)->x, 5.0f);
    held->Release(kMemVertexData);
    // Nobody else holds it now: the next edit keeps the same block.
    const SharedMeshData* mine = &m->GetSharedData();
    m->SetVertices(moved, 4);
    EXPECT_EQ(&m->GetSharedData(), mine);
}

namespace
{
// Counts the notifications it gets and can leave the list from inside one, which removes the node
// the mesh is just visiting.
class Listener final : public IntermediateAssetUser
{
public:
    void OnAssetDeleted() override { ++deleted; }
    void OnAssetBoundsChanged() override
    {
        ++bounds;
        if (unlinkSelf)
            node.RemoveFromList();
    }
    // The node is built with the listener's address, so a listener has to stay where it is while
    // linked.
    IntermediateUsers::Node node{this};
    int deleted = 0, bounds = 0;
    bool unlinkSelf = false;
};
}  // namespace

// Listener a leaves during the first bounds notification, yet b, added after it, must still hear
// that one. After the second, a stands at 1 and b at 2.
TEST_F(MeshTest, IntermediateUsersHearBoundsAndDeletion)
{
    Mesh* m = MakeQuad(4);
    Listener a, b;
    a.unlinkSelf = true;
    m->GetIntermediateUsers().AddUser(a.node);
    m->GetIntermediateUsers().AddUser(b.node);
    m->RecalculateBounds();
    EXPECT_EQ(a.bounds, 1);
    EXPECT_EQ(b.bounds, 1);
    m->RecalculateBounds();
    EXPECT_EQ(a.bounds, 1);
    EXPECT_EQ(b.bounds, 2);
    // Cleanup reports the deletion and also empties the list. That matters here, since b is a
    // local and is gone before TearDown destroys the mesh.
    m->MainThreadCleanup();
    EXPECT_EQ(b.deleted, 1);
    EXPECT_FALSE(b.node.IsInList());
}

// Both forms remove the vertices and leave one submesh; the flag decides only whether the colour
// channel stays in the layout.
TEST_F(MeshTest, ClearKeepsOrDropsTheLayout)
{
    for (bool keep : {true, false})
    {
        Mesh* m = MakeQuad(4);
        const ColorRGBA32 c[4] = {};
        m->SetColors(c, 4);
        m->Clear(keep);
        EXPECT_EQ(m->GetVertexCount(), 0u);
        EXPECT_EQ(m->GetVertexData().HasChannel(kShaderChannelColor), keep);
        EXPECT_EQ(m->GetSubMeshCount(), 1u);
    }
}

// Scaling by 2 takes vertex 3 from (1, 1, 0) to (2, 2, 0), but the normals must come out with
// length 1, not 2.
TEST_F(MeshTest, CopyTransformedScalesPositionsAndKeepsUnitNormals)
{
    Mesh* source = MakeQuad(4);
    const Vector3f normals[4] = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    source->SetNormals(normals, 4);
    Matrix4x4f scale;
    scale.SetScale(Vector3f(2, 2, 2));
    Mesh* copy = Make();
    copy->CopyTransformed(*source, scale);
    std::vector<Vector3f> p(4);
    copy->ExtractVertexArray(p.data());
    EXPECT_EQ(p[3].x, 2.0f);
    EXPECT_EQ(p[3].y, 2.0f);
    StrideIterator<Vector3f> n = copy->GetChannelBegin<Vector3f>(kShaderChannelNormal, kChannelFormatFloat, 3);
    EXPECT_FLOAT_EQ(n->z, 1.0f);
    // The bounds are taken over from the source as they are, not computed from the scaled
    // positions.
    EXPECT_TRUE(copy->GetLocalAABB() == source->GetLocalAABB());
}

// Covers the reduced influence lists. For the first vertex 0.6 / 0.8 and 0.2 / 0.8 give 0.75 and
// 0.25, and the one-bone list holds just its first index, 3. Three bones per vertex is no
// supported form and gives null.
TEST_F(MeshTest, SkinInfluencesForTwoAndOneBones)
{
    Mesh* m = MakeQuad(2);
    BoneInfluence b[2];
    b[0] = {{0.6f, 0.2f, 0.2f, 0.0f}, {3, 5, 7, 0}};
    b[1] = {{0.0f, 0.0f, 1.0f, 0.0f}, {1, 2, 4, 0}};
    ASSERT_TRUE(m->SetBoneWeights(b, 2));
    const auto* two = static_cast<const BoneInfluence2*>(m->GetSkinInfluence(2));
    EXPECT_FLOAT_EQ(two[0].weight[0], 0.75f);
    EXPECT_FLOAT_EQ(two[0].weight[1], 0.25f);
    EXPECT_EQ(two[0].boneIndex[1], 5);
    // First two weights summing to 0: the first bone takes the whole weight.
    EXPECT_EQ(two[1].weight[0], 1.0f);
    EXPECT_EQ(two[1].weight[1], 0.0f);
    EXPECT_EQ(static_cast<const int32_t*>(m->GetSkinInfluence(1))[0], 3);
    EXPECT_EQ(m->GetSkinInfluence(3), nullptr);
}

// The index check runs over all four slots, so index 4 makes it fail with four bones although its
// weight is 0.
TEST_F(MeshTest, BoneBoundsCheckTheIndicesFirst)
{
    Mesh* m = MakeQuad(2);
    BoneInfluence b[2];
    b[0] = {{0.0f, 0.0f, 1.0f, 0.0f}, {0, 1, 2, 4}};  // weight only on bone 2
    b[1] = {{1.0f, 0.0f, 0.0f, 0.0f}, {3, 0, 0, 0}};
    ASSERT_TRUE(m->SetBoneWeights(b, 2));
    Matrix4x4f poses[4];
    for (Matrix4x4f& p : poses)
        p.SetIdentity();
    m->SetBindPoses(poses, 4);
    EXPECT_TRUE(m->GetCachedBonesBounds().empty());
    EXPECT_TRUE(testlog::Contains("Bone influences index is not within the number of bones."));
    // Index 3 is the largest allowed with four bones. Setting the weights again must also drop the
    // remembered result of the failed check, or the bounds would stay empty.
    b[0].boneIndex[3] = 3;
    ASSERT_TRUE(m->SetBoneWeights(b, 2));
    // A reference to the mesh's own cached list, so it is read before the weights of m change
    // again.
    const dynamic_array<MinMaxAABB>& boxes = m->GetCachedBonesBounds();
    ASSERT_EQ(boxes.size(), 4u);
    EXPECT_EQ(boxes[2].m_Min.x, 0.0f);   // vertex 0 at the origin
    EXPECT_EQ(boxes[3].m_Max.x, 1.0f);   // vertex 1 at (1, 0, 0)
    EXPECT_GT(boxes[0].m_Min.x, boxes[0].m_Max.x);  // bone 0 carries no weight: empty
    // Bind poses without weights leave every box empty.
    Mesh* bare = MakeQuad(2);
    bare->SetBindPoses(poses, 4);
    ASSERT_EQ(bare->GetCachedBonesBounds().size(), 4u);
    EXPECT_GT(bare->GetCachedBonesBounds()[1].m_Min.y, bare->GetCachedBonesBounds()[1].m_Max.y);
    // Weights without bind poses: no boxes to give, and nothing to report.
    Mesh* poseless = MakeQuad(2);
    ASSERT_TRUE(poseless->SetBoneWeights(b, 2));
    testlog::Clear();
    EXPECT_TRUE(poseless->GetCachedBonesBounds().empty());
    EXPECT_TRUE(testlog::Lines().empty());
    // A negative index fails until the cache is cleared.
    b[1].boneIndex[2] = -1;
    ASSERT_TRUE(m->SetBoneWeights(b, 2));
    EXPECT_FALSE(m->VerifyBoneIndices(100));
    EXPECT_FALSE(m->VerifyBoneIndices(100));
}

// One channel with two frames, reached at weights 50 and 100. The first frame moves the vertex by
// 10 in y, the second by 10 in z, so the output shows how much of each was applied.
TEST_F(MeshTest, BlendShapeFramesBlendByFullWeight)
{
    BlendShapeData data;
    BlendShapeVertex d;
    d.vertex = Vector3f(0, 10, 0);
    d.index = 0;
    data.vertices.push_back(d);
    d.vertex = Vector3f(0, 0, 10);
    data.vertices.push_back(d);
    data.shapes.push_back(BlendShape{0, 1, false, false});
    data.shapes.push_back(BlendShape{1, 1, false, false});
    data.fullWeights.push_back(50.0f);
    data.fullWeights.push_back(100.0f);
    BlendShapeChannel channel;
    channel.name.assign("smile", kMemString);
    // The hash is set by hand, so looking up 78 has to miss and return -1. An index of -1 in turn
    // gives an empty name, not null.
    channel.nameHash = 77;
    channel.frameIndex = 0;
    channel.frameCount = 2;
    data.channels.push_back(channel);
    EXPECT_EQ(GetChannelIndex(data, "smile"), 0);
    EXPECT_EQ(GetChannelIndex(data, uint32_t(78)), -1);
    EXPECT_STREQ(GetChannelName(data, -1), "");

    struct Case
    {
        float weight;
        float y, z;
    };
    // 75 lies halfway between the frames and takes half of each: y 5, z 5. 120 is past the last
    // frame and is held at it: z 10. 25 is half of the first frame's 50: y 5.
    for (const Case& c : {Case{75, 5, 5}, Case{120, 0, 10}, Case{25, 5, 0}})
    {
        const float source[3] = {0, 0, 0};
        // Left unset, so the expected values can come only from ApplyBlendShapes writing the whole
        // position.
        float out[3];
        BlendShapeApplyInfo info;
        info.vertices = reinterpret_cast<const uint8_t*>(source);
        // Three packed floats per vertex.
        info.stride = 12;
        info.vertexCount = 1;
        info.weights = &c.weight;
        info.weightCount = 1;
        info.data = &data;
        ApplyBlendShapes(info, reinterpret_cast<uint8_t*>(out));
        EXPECT_FLOAT_EQ(out[1], c.y) << c.weight;
        EXPECT_FLOAT_EQ(out[2], c.z) << c.weight;
    }
}

namespace
{
// Adds a recording device and saved caps to the base fixture, so a test may overwrite
// gGraphicsCaps without affecting the next one.
class MeshDeviceTest : public MeshTest
{
protected:
    void SetUp() override
    {
        MeshTest::SetUp();
        // Saved before the device is installed, so TearDown brings back the state from before both
        // the installation and the test.
        m_Caps = gGraphicsCaps;
        device = InstallRecordingGfxDevice();
    }
    void TearDown() override
    {
        // The order matters: meshes and vertex formats hold buffers and declarations made by the
        // device, so they go first, then the device, then the caps are put back.
        MeshTest::TearDown();
        DestroyMeshVertexFormatManager();
        DestroyRealGfxDevice();
        gGraphicsCaps = m_Caps;
    }
    RecordingGfxDevice* device = nullptr;
    GraphicsCaps m_Caps;
};

ChannelAssigns PositionAndColor()
{
    ChannelAssigns channels;
    channels.Bind(kShaderChannelVertex, kVertexCompVertex);
    channels.Bind(kShaderChannelColor, kVertexCompColor);
    return channels;
}
}  // namespace

// Quads are drawn from a triangle copy that the upload appends to the original indices. The four
// originals take 8 bytes, so the copy starts at byte 8 and has six indices, and the draw must read
// only those.
TEST_F(MeshDeviceTest, QuadsUploadATriangleCopyAndDrawIt)
{
    Mesh* m = MakeQuad(4);
    const uint16_t quad[4] = {0, 1, 2, 3};
    ASSERT_TRUE(m->SetIndices(quad, 4, 0, kPrimitiveQuads));
    m->CreateMesh();
    ASSERT_NE(m->GetIndexBufferObject(), nullptr);
    const std::vector<uint8_t>& bytes = RecordingGfxDevice::GetBufferBytes(m->GetIndexBufferObject());
    std::vector<uint16_t> uploaded(bytes.size() / 2);
    std::memcpy(uploaded.data(), bytes.data(), bytes.size());
    EXPECT_EQ(uploaded, (std::vector<uint16_t>{0, 1, 2, 3, 0, 1, 2, 0, 2, 3}));
    const DrawBuffersRange range = m->GetSubMeshDrawBuffersRange(0, false);
    EXPECT_EQ(range.topology, kPrimitiveTriangles);
    EXPECT_EQ(range.firstIndexByte, 8u);
    EXPECT_EQ(range.indexCount, 6u);

    // Leaves out anything recorded during the upload, so the log holds just the draw under test.
    device->ClearLog();
    DrawUtil::DrawMesh(PositionAndColor(), *m, Matrix4x4f::identity, -1);
    ASSERT_EQ(device->GetDraws().size(), 1u);
    EXPECT_EQ(device->GetDraws()[0].indices, (std::vector<uint16_t>{0, 1, 2, 0, 2, 3}));
}

// A stream has a buffer only while some channel uses it. Removing the colours empties stream 1,
// and the next CreateMesh must let its buffer go.
TEST_F(MeshDeviceTest, StreamsGetBuffersAndLoseThemWhenEmptied)
{
    Mesh* m = MakeQuad(4);
    BoneInfluence b[4];
    ASSERT_TRUE(m->SetBoneWeights(b, 4));
    const ColorRGBA32 c[4] = {};
    m->SetColors(c, 4);  // a skinned mesh splits colour into stream 1
    m->CreateMesh();
    EXPECT_NE(m->GetVertexStreamBuffer(0), nullptr);
    EXPECT_NE(m->GetVertexStreamBuffer(1), nullptr);
    EXPECT_EQ(m->GetVertexStreamBuffer(2), nullptr);
    m->SetColors(nullptr, 0);
    m->CreateMesh();
    EXPECT_EQ(m->GetVertexStreamBuffer(1), nullptr);
    VertexBuffer* skin = m->QueryGpuSkinSourceBuffer(4);
    // Asking twice must give the same result, not a second buffer.
    EXPECT_EQ(m->QueryGpuSkinSourceBuffer(4), skin);
}

// With a device present, loading uploads the mesh and then frees the vertex and index bytes. The
// vertex count and the submesh ranges must survive, because drawing still needs them.
TEST_F(MeshDeviceTest, NonReadableMeshesFreeTheirCopyAtUpload)
{
    Mesh* m = MakeQuad(4);
    const uint16_t tri[3] = {0, 1, 2};
    ASSERT_TRUE(m->SetIndices(tri, 3, 0, kPrimitiveTriangles));
    m->SetIsReadable(false);
    m->AwakeFromLoad(kDidLoadFromDisk);
    EXPECT_EQ(m->GetVertexData().GetDataPtr(), nullptr);
    EXPECT_TRUE(m->GetIndexBuffer().empty());
    EXPECT_EQ(m->GetVertexCount(), 4u);
    EXPECT_EQ(m->GetSubMesh(0).indexCount, 3u);
    EXPECT_NE(m->GetIndexBufferObject(), nullptr);
}

// Looks at how channels the mesh lacks are filled in: a missing second uv set reads the first one,
// and a missing but required colour reads a default stream.
TEST_F(MeshDeviceTest, DeclarationsFillMissingChannels)
{
    gGraphicsCaps.requiredShaderChannels = 1u << kShaderChannelColor;
    VertexChannelsInfo layout = {};
    layout.channels[kShaderChannelVertex] = {0, 0, kChannelFormatFloat, 3};
    layout.channels[kShaderChannelTexCoord0] = {0, 12, kChannelFormatFloat, 2};
    MeshVertexFormat* format = GetMeshVertexFormatManager().GetMeshVertexFormat(layout);
    // The same layout must give the same format object, since formats are shared between meshes
    // with equal layouts.
    EXPECT_EQ(GetMeshVertexFormatManager().GetMeshVertexFormat(layout), format);
    const VertexChannelsInfo out =
        format->BuildDeclarationLayout((1u << kShaderChannelTexCoord1) | (1u << kShaderChannelColor) | 1u, nullptr);
    EXPECT_EQ(out.channels[kShaderChannelTexCoord1], layout.channels[kShaderChannelTexCoord0]);
    // The mesh uses stream 0 alone, so the default data comes next as stream 1; the colour sits at
    // offset 4 in it.
    const ChannelInfo white = {1, 4, kChannelFormatColor, 4};
    EXPECT_EQ(out.channels[kShaderChannelColor], white);
    const VertexChannelsInfo only1 = format->BuildDeclarationLayout(1u << kShaderChannelTexCoord0, nullptr);
    EXPECT_TRUE(only1.channels[kShaderChannelTexCoord0].IsValid());
    // A format with nothing uses one stream; the same wanted mask with a
    // secondary format is another cache entry.
    EXPECT_EQ(MeshVertexFormat(9, VertexChannelsInfo{}, false).GetUsedStreamCount(), 1);
    // Declarations are cached by the wanted channels together with the secondary format, so a
    // repeated request returns the same pointer and a different secondary format another one.
    VertexDeclaration* plain = format->GetVertexDeclaration(0x9, nullptr);
    VertexDeclaration* withSecondary = format->GetVertexDeclaration(0x9, format);
    EXPECT_EQ(format->GetVertexDeclaration(0x9, nullptr), plain);
    EXPECT_NE(plain, withSecondary);
}

// The mesh has positions only. Its own data is stream 0, and the required colour adds stream 1,
// the device's default buffer with 8 bytes per vertex, requested for the mesh's four vertices.
TEST_F(MeshDeviceTest, MissingColourReadsTheDefaultStream)
{
    gGraphicsCaps.requiredShaderChannels = 1u << kShaderChannelColor;
    Mesh* m = MakeQuad(4);
    const uint16_t tri[3] = {0, 1, 2};
    ASSERT_TRUE(m->SetIndices(tri, 3, 0, kPrimitiveTriangles));
    MeshBuffers buffers;
    ASSERT_TRUE(m->GetMeshBuffers(buffers, 0x5));
    ASSERT_EQ(buffers.vertexStreamCount, 2);
    EXPECT_EQ(buffers.vertexStreams[1].stride, 8u);
    EXPECT_EQ(buffers.vertexStreams[1].buffer,
              device->GetDefaultVertexBuffer(kGfxDefaultVertexBufferBlackWhite, 4));
}

// The buffers are fetched while a submesh still exists, so at the draw they are valid but submesh
// 0 is gone; the draw has to check the current count.
TEST_F(MeshDeviceTest, AMeshWithoutSubMeshesDrawsNothing)
{
    Mesh* m = MakeQuad(4);
    const uint16_t tri[3] = {0, 1, 2};
    ASSERT_TRUE(m->SetIndices(tri, 3, 0, kPrimitiveTriangles));
    m->CreateMesh();
    MeshBuffers buffers;
    ASSERT_TRUE(m->GetMeshBuffers(buffers, 0x1));
    m->SetSubMeshCount(0, false);
    device->ClearLog();
    DrawUtil::DrawMeshBuffersRaw(buffers, *m, PositionAndColor(), 0);
    EXPECT_TRUE(device->GetDraws().empty());
}

// The buffer holds both forms: the strip in its first 8 bytes and a triangle copy after it. The
// flag selects the copy. Its second triangle is 2, 1, 3 and not 1, 2, 3, which keeps the winding
// the same along the strip.
TEST_F(MeshDeviceTest, StripsDrawAsStripsOrAsTheirTriangleCopy)
{
    Mesh* m = MakeQuad(4);
    const uint16_t strip[4] = {0, 1, 2, 3};
    ASSERT_TRUE(m->SetIndices(strip, 4, 0, kPrimitiveTriangleStrip));
    m->CreateMesh();
    const DrawBuffersRange asStrip = m->GetSubMeshDrawBuffersRange(0, false);
    EXPECT_EQ(asStrip.topology, kPrimitiveTriangleStrip);
    EXPECT_EQ(asStrip.indexCount, 4u);
    const DrawBuffersRange asTriangles = m->GetSubMeshDrawBuffersRange(0, true);
    EXPECT_EQ(asTriangles.topology, kPrimitiveTriangles);
    EXPECT_EQ(asTriangles.firstIndexByte, 8u);
    EXPECT_EQ(asTriangles.indexCount, 6u);
    const std::vector<uint8_t>& bytes = RecordingGfxDevice::GetBufferBytes(m->GetIndexBufferObject());
    std::vector<uint16_t> uploaded(bytes.size() / 2);
    std::memcpy(uploaded.data(), bytes.data(), bytes.size());
    EXPECT_EQ(uploaded, (std::vector<uint16_t>{0, 1, 2, 3, 0, 1, 2, 2, 1, 3}));
}

// The upload converts half floats only where the caps lack them. The stored format changes in that
// case, but the values read back must be equal in both.
TEST_F(MeshDeviceTest, HalfFloatChannelsBecomeFloatOnDevicesWithoutThem)
{
    for (bool halves : {false, true})
    {
        gGraphicsCaps.hasHalfFloatVertices = halves;
        Mesh* m = MakeQuad(2);
        VertexChannelsLayout layout = VertexLayouts::kVertexChannelsDefault;
        layout.channels[kShaderChannelTexCoord0] = {kChannelFormatFloat16, 2};
        // Keeps the two vertices and the existing channels and adds the first uv set in half-float
        // format.
        m->ResizeVertices(2, m->GetAvailableChannels() | (1u << kShaderChannelTexCoord0), 0, layout);
        ASSERT_EQ(m->GetVertexData().GetChannel(kShaderChannelTexCoord0).format, kChannelFormatFloat16);
        const uint16_t halfs[4] = {0x3800, 0x3C00, 0x4000, 0xBC00};  // 0.5, 1, 2, -1
        StrideIterator<uint16_t> it = m->GetVertexData().MakeStrideIterator<uint16_t>(kShaderChannelTexCoord0);
        // Each vertex takes two halves, 4 bytes; the iterator finds the place of the second
        // vertex, as the uv data need not be packed.
        std::memcpy(it.GetPointer(), halfs, 4);
        std::memcpy((it + 1).GetPointer(), halfs + 2, 4);
        m->UploadMeshData(false);
        EXPECT_EQ(m->GetVertexData().GetChannel(kShaderChannelTexCoord0).format,
                  halves ? kChannelFormatFloat16 : kChannelFormatFloat);
        std::vector<float> back(4);
        m->ExtractUvArray(0, back.data(), 2);
        // 2 and -1 are exact in both formats, so they can be compared without a tolerance.
        EXPECT_EQ(back[2], 2.0f);
        EXPECT_EQ(back[3], -1.0f);
    }
}

// Combining the mesh, a secondary mesh and default data would need more streams than the four
// allowed. The call must fail, log one message and report zero streams, not a partly filled set.
TEST_F(MeshDeviceTest, MoreThanFourStreamsAreRefused)
{
    gGraphicsCaps.requiredShaderChannels = (1u << kShaderChannelColor) | (1u << kShaderChannelNormal);
    Mesh* m = MakeQuad(4);
    BoneInfluence b[4];
    // The weights make the mesh a skinned one, whose uv goes into a stream apart from the
    // positions; the secondary mesh gets weights for the same reason.
    m->SetBoneWeights(b, 4);
    const Vector2f uv[4] = {};
    m->SetUv(0, uv, 4);  // positions in stream 0, uv in stream 1
    const uint16_t tri[3] = {0, 1, 2};
    ASSERT_TRUE(m->SetIndices(tri, 3, 0, kPrimitiveTriangles));
    Mesh* extra = MakeQuad(4);
    extra->SetBoneWeights(b, 4);
    extra->SetUv(1, uv, 4);
    extra->CreateMesh();
    MeshBuffers buffers;
    testlog::Clear();
    // Two streams of the mesh, two of the secondary, and normal and colour want two default streams.
    EXPECT_FALSE(m->GetMeshBuffers(buffers, 0x7, extra));
    EXPECT_EQ(testlog::Lines().size(), 1u);
    EXPECT_TRUE(testlog::Contains("more than four vertex streams"));
    EXPECT_EQ(buffers.vertexStreamCount, 0);
}

// A copy made for an owner gets " Instance" added to its name. Asking again with that copy and the
// same owner returns it unchanged, so repeated calls do not pile up copies.
TEST_F(MeshTest, InstantiatedCopiesBelongToTheirOwner)
{
    Mesh* source = MakeQuad(4);
    source->SetName("crate");
    Mesh* owner = Make();
    Mesh* copy = Mesh::GetInstantiatedMesh(source, *owner);
    // The copy did not come from Make, so it is listed by hand for TearDown to destroy.
    m_Made.push_back(copy);
    EXPECT_NE(copy, source);
    EXPECT_STREQ(copy->GetName(), "crate Instance");
    EXPECT_EQ(copy->GetVertexCount(), 4u);
    EXPECT_EQ(Mesh::GetInstantiatedMesh(copy, *owner), copy);
}

// Awakening hands out a mesh ID and cleanup returns it; 0 means the mesh has none. The next
// awakened mesh gets the returned ID again.
TEST_F(MeshTest, CleanupGivesTheMeshIdBack)
{
    Mesh* a = MakeQuad(1);
    a->AwakeFromLoad(kDidLoadFromDisk);
    const int32_t id = a->GetMeshID();
    EXPECT_NE(id, 0);
    a->MainThreadCleanup();
    EXPECT_EQ(a->GetMeshID(), 0);
    Mesh* b = MakeQuad(1);
    b->AwakeFromLoad(kDidLoadFromDisk);
    EXPECT_EQ(b->GetMeshID(), id);
}

// A submesh index of -1 draws all submeshes in order, here two draws. The view and world are set
// to values other than identity, so a draw that failed to restore them would show up.
TEST_F(MeshDeviceTest, DrawMeshDrawsEverySubMeshAndRestoresTheMatrices)
{
    Mesh* m = MakeQuad(4);
    m->SetSubMeshCount(2, false);
    const uint16_t a[3] = {0, 1, 2}, b[3] = {1, 3, 2};
    ASSERT_TRUE(m->SetIndices(a, 3, 0, kPrimitiveTriangles));
    ASSERT_TRUE(m->SetIndices(b, 3, 1, kPrimitiveTriangles));
    Matrix4x4f view, world, moved;
    view.SetTranslate(Vector3f(0, 0, -5));
    world.SetTranslate(Vector3f(1, 0, 0));
    moved.SetTranslate(Vector3f(0, 7, 0));
    device->SetViewMatrix(view);
    device->SetWorldMatrix(world);
    device->ClearLog();
    DrawUtil::DrawMesh(PositionAndColor(), *m, moved, -1);
    ASSERT_EQ(device->GetDraws().size(), 2u);
    EXPECT_EQ(device->GetDraws()[1].indices, (std::vector<uint16_t>{1, 3, 2}));
    // Element 13 is the y part of the translation in this column-major matrix, so 7 shows that the
    // draw used the matrix passed in and not the world set before.
    EXPECT_EQ(device->GetDraws()[0].world.m_Data[13], 7.0f);
    EXPECT_EQ(std::memcmp(device->GetViewMatrix().m_Data, view.m_Data, 64), 0);
    EXPECT_EQ(std::memcmp(device->GetWorldMatrix().m_Data, world.m_Data, 64), 0);
}

// Counterpart of the device test for non-readable meshes: with no device nothing is uploaded, so
// the copy in memory is the only one and must be kept.
TEST_F(MeshTest, WithoutADeviceANonReadableMeshKeepsItsCopy)
{
    Mesh* m = MakeQuad(4);
    m->SetIsReadable(false);
    m->AwakeFromLoad(kDidLoadFromDisk);
    EXPECT_NE(m->GetVertexData().GetDataPtr(), nullptr);
}
