/*
 * Checks the skinning item from allocation to job: the block's layout, blending by one, two and
 * four bones, blend shapes, the path without bones, and how a mesh's first stream is described to
 * the item. Most tests allocate an item, fill in pose and influences, call SetLayout and run
 * DeformSkinnedMesh on small arrays whose results can be worked out by hand. The packed and
 * strided loops are also compared with each other. Influences, inputs and outputs belong to the
 * test and must stay alive until the deformation has run.
 */
#include "Runtime/Graphics/Mesh/SkinMeshInfo.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/GameCode/DestroyObject.h"
#include "Runtime/Graphics/Mesh/Asset/BlendShapes.h"
#include "Runtime/Graphics/Mesh/Asset/Mesh.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Mesh/BoneInfluence.h"

namespace
{
// Frees the item through Deallocate even when a failed ASSERT leaves the test early. The block
// comes from the engine's allocator, so plain delete would be wrong.
struct ItemDeleter
{
    void operator()(SkinMeshInfo* info) const { SkinMeshInfo::Deallocate(info); }
};
using Item = std::unique_ptr<SkinMeshInfo, ItemDeleter>;

// Vertices of `stride` bytes: position at 0, normal at 12, tangent at 24 (as
// far as the stride reaches), the rest filled with a marker.
std::vector<float> Vertices(int count, int stride, float seed)
{
    // Each float depends on both its vertex and its place in the vertex, so a mixed-up offset or
    // index shows. With seed 1, vertex 0 holds 1, 0.89, 0.56 and so on. At a stride of 44 the
    // eleventh float keeps the marker.
    std::vector<float> v(size_t(count) * size_t(stride) / 4, -7.5f);
    for (int i = 0; i < count; ++i)
        for (int k = 0; k < std::min(stride / 4, 10); ++k)
            v[size_t(i) * size_t(stride) / 4 + size_t(k)] = seed + 0.37f * float(i) - 0.11f * float(k * k);
    return v;
}

// The offsets are set even when the stride does not reach them; they matter only when the matching
// flag is on.
void SetLayout(SkinMeshInfo& info, const void* in, void* out, int stride, int count, bool normals, bool tangents)
{
    info.inVertices = in;
    info.outVertices = out;
    info.inStride = info.outStride = stride;
    info.vertexCount = count;
    info.normalOffset = 12;
    info.tangentOffset = 24;
    info.skinNormals = normals;
    info.skinTangents = tangents;
}
}  // namespace

TEST(SkinMeshInfoTest, OneBlockHoldsTheItemItsMatricesAndItsWeights)
{
    struct Case
    {
        int32_t bones, shapes;
        bool matrices, weights;
    };
    // Covers both counts zero, both set, and each alone. Zero bones and shapes still get one
    // matrix, whereas shapes alone get none.
    for (const Case& c : {Case{0, 0, true, false}, Case{3, 2, true, true}, Case{0, 2, false, true}, Case{5, 0, true, false}})
    {
        Item info(SkinMeshInfo::Allocate(c.bones, c.shapes));
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->cachedPose != nullptr, c.matrices) << c.bones << c.shapes;
        EXPECT_EQ(info->blendshapeWeights != nullptr, c.weights) << c.bones << c.shapes;
        // Holds for a null pose as well, since 0 is a multiple of 64.
        EXPECT_EQ(reinterpret_cast<uintptr_t>(info->cachedPose) % 64, 0u);
        EXPECT_EQ(info->outputOverride, nullptr);
        EXPECT_EQ(info->sharedMeshData, nullptr);
        const int32_t slots = c.bones == 0 && c.shapes == 0 ? 1 : c.bones;
        if (c.weights)
        {
            // The weights start right behind the matrices: at byte 128 + 192 = 320 for three
            // bones, and at 128 when there are none.
            EXPECT_EQ(reinterpret_cast<uint8_t*>(info->blendshapeWeights),
                      reinterpret_cast<uint8_t*>(info.get()) + 128 + 64 * slots);
        }
    }
    EXPECT_EQ(SkinMeshInfo::Allocate(-1, 0), nullptr);
    EXPECT_EQ(SkinMeshInfo::Allocate(0, -1), nullptr);
    SkinMeshInfo::Deallocate(nullptr);
}

// Each rotated normal keeps z = cos 45° while the y parts cancel, so the blend is shorter than one
// unit; a loop that renormalised would give 1 instead of 0.7071.
TEST(SkinMeshInfoTest, TwoHalfBonesBlendPositionsAndNormalsWithoutRenormalising)
{
    // Translations (2, 0, 0) and (0, 2, 0) take the origin to (1, 1, 0);
    // rotations of +45 and -45 degrees about x leave (0, 0, 0.7071) of the
    // normal (0, 0, 1). Packed (24 bytes) and strided (32 bytes) alike.
    for (int stride : {24, 32})
    {
        Item info(SkinMeshInfo::Allocate(2, 0));
        ASSERT_NE(info, nullptr);
        const float angle = 3.14159265f / 4.0f;
        info->cachedPose[0].SetTRS(Vector3f(2, 0, 0), AxisAngleToQuaternion(Vector3f(1, 0, 0), angle), Vector3f::one);
        info->cachedPose[1].SetTRS(Vector3f(0, 2, 0), AxisAngleToQuaternion(Vector3f(1, 0, 0), -angle), Vector3f::one);
        BoneInfluence2 influence;
        influence.weight[0] = influence.weight[1] = 0.5f;
        influence.boneIndex[0] = 0;
        influence.boneIndex[1] = 1;
        std::vector<float> in(size_t(stride) / 4, 0.0f), out(size_t(stride) / 4, 9.0f);
        // Float 5 is the z of the normal, which starts at byte 12. The position stays at the
        // origin.
        in[5] = 1.0f;
        info->boneCount = 2;
        info->bonesPerVertex = 2;
        info->influences = &influence;
        SetLayout(*info, in.data(), out.data(), stride, 1, true, false);
        DeformSkinnedMesh(*info);
        EXPECT_NEAR(out[0], 1.0f, 1e-6f) << stride;
        EXPECT_NEAR(out[1], 1.0f, 1e-6f) << stride;
        EXPECT_NEAR(out[2], 0.0f, 1e-6f) << stride;
        EXPECT_NEAR(out[3], 0.0f, 1e-6f) << stride;
        EXPECT_NEAR(out[4], 0.0f, 1e-6f) << stride;
        EXPECT_NEAR(out[5], 0.70710678f, 1e-6f) << stride;
        // Bytes past the skinned channels are left as they were.
        for (size_t k = 6; k < out.size(); ++k)
            EXPECT_EQ(out[k], 9.0f) << stride << " " << k;
    }
}

// Runs each bone count with each channel set through both loops and demands exactly equal floats,
// so the loop a mesh happens to take cannot change its shape.
TEST(SkinMeshInfoTest, PackedAndStridedLoopsGiveTheSameBits)
{
    // Not a multiple of 2 or 4, so a loop that handles vertices in such groups also has a
    // remainder to get right.
    constexpr int kVertices = 37;
    constexpr int kBones = 5;
    std::vector<BoneInfluence> four(kVertices);
    std::vector<BoneInfluence2> two(kVertices);
    std::vector<int32_t> one(kVertices);
    for (int i = 0; i < kVertices; ++i)
    {
        for (int k = 0; k < 4; ++k)
        {
            // The bones wrap around: vertex 4 uses 4, 0, 1 and 2.
            four[size_t(i)].boneIndex[k] = (i + k) % kBones;
            // The sums are 1.00, 1.04 and 1.08 in turn, so a loop that normalised the weights
            // would disagree with one that uses them as stored.
            four[size_t(i)].weight[k] = 0.1f * float(k + 1) + 0.01f * float(i % 3);
        }
        two[size_t(i)].boneIndex[0] = i % kBones;
        two[size_t(i)].boneIndex[1] = (i + 2) % kBones;
        two[size_t(i)].weight[0] = 0.3f;
        two[size_t(i)].weight[1] = 0.7f;
        one[size_t(i)] = (3 * i) % kBones;
    }
    const void* influences[3] = {one.data(), two.data(), four.data()};
    const int bonesPerVertex[3] = {1, 2, 4};
    struct Variant
    {
        bool normals, tangents;
        int packed;
    };
    for (int b = 0; b < 3; ++b)
        for (const Variant& v : {Variant{false, false, 12}, Variant{true, false, 24}, Variant{true, true, 40}})
        {
            const std::vector<float> packedIn = Vertices(kVertices, v.packed, float(b));
            std::vector<float> packedOut(packedIn.size(), 0.0f);
            // 44 bytes is one float more than position, normal and tangent need, so it matches
            // none of the packed sizes while the skinned floats hold the same values.
            const std::vector<float> wideIn = Vertices(kVertices, 44, float(b));
            std::vector<float> wideOut(wideIn.size(), 0.0f);
            std::vector<float>* outs[2] = {&packedOut, &wideOut};
            const std::vector<float>* ins[2] = {&packedIn, &wideIn};
            const int strides[2] = {v.packed, 44};
            for (int form = 0; form < 2; ++form)
            {
                Item info(SkinMeshInfo::Allocate(kBones, 0));
                ASSERT_NE(info, nullptr);
                for (int k = 0; k < kBones; ++k)
                    info->cachedPose[k].SetTRS(Vector3f(float(k), -0.5f * float(k), 2.0f),
                                               AxisAngleToQuaternion(Vector3f(0, 0.6f, 0.8f), 0.3f * float(k)),
                                               Vector3f(1.0f + 0.1f * float(k), 1.0f, 0.9f));
                info->boneCount = kBones;
                info->bonesPerVertex = bonesPerVertex[b];
                info->influences = influences[b];
                SetLayout(*info, ins[form]->data(), outs[form]->data(), strides[form], kVertices, v.normals,
                          v.tangents);
                // The packed layout takes the packed loops; the wide one can't.
                SkinMeshInfo probe = *info;
                std::vector<float> scratch(outs[form]->size());
                probe.outVertices = scratch.data();
                EXPECT_EQ(SkinMeshOptimizedMobile(probe), form == 0) << b << v.packed;
                DeformSkinnedMesh(*info);
            }
            const int floats = v.packed / 4;
            for (int i = 0; i < kVertices; ++i)
                for (int k = 0; k < floats; ++k)
                    ASSERT_EQ(packedOut[size_t(i * floats + k)], wideOut[size_t(i * 11 + k)])
                        << bonesPerVertex[b] << " bones, " << v.packed << " bytes, vertex " << i << " float " << k;
        }
}

// No packed kernel covers this pair of flags, so the item must be refused although its 40-byte
// layout is the full packed one.
TEST(SkinMeshInfoTest, TangentsWithoutNormalsTakeTheStridedLoop)
{
    Item info(SkinMeshInfo::Allocate(1, 0));
    ASSERT_NE(info, nullptr);
    // A pure translation moves positions but must leave directions alone, which lets the tangent
    // be compared exactly.
    info->cachedPose[0].SetTranslate(Vector3f(1, 2, 3));
    const int32_t bone = 0;
    std::vector<float> in = Vertices(1, 40, 1.0f), out(10, 4.0f);
    info->boneCount = 1;
    info->bonesPerVertex = 1;
    info->influences = &bone;
    SetLayout(*info, in.data(), out.data(), 40, 1, false, true);
    EXPECT_FALSE(SkinMeshOptimizedMobile(*info));
    DeformSkinnedMesh(*info);
    EXPECT_EQ(out[0], in[0] + 1.0f);
    EXPECT_EQ(out[1], in[1] + 2.0f);
    EXPECT_EQ(out[2], in[2] + 3.0f);
    // The normal is not touched; the tangent is turned (here: kept) and its w
    // copied.
    for (int k = 3; k < 6; ++k)
        EXPECT_EQ(out[size_t(k)], 4.0f) << k;
    for (int k = 6; k < 10; ++k)
        EXPECT_EQ(out[size_t(k)], in[size_t(k)]) << k;
}

// The shape moves the second vertex by 10 in y at full weight. It is run without bones, where the
// blended copy goes straight to the output, and with one bone, where that copy becomes the input
// of skinning.
TEST(SkinMeshInfoTest, BlendShapesAloneReachTheOutputUnskinned)
{
    BlendShapeData data;
    BlendShapeVertex d;
    d.vertex = Vector3f(0, 10, 0);
    d.index = 1;
    data.vertices.push_back(d);
    data.shapes.push_back(BlendShape{0, 1, false, false});
    data.fullWeights.push_back(100.0f);
    BlendShapeChannel channel;
    channel.name.assign("smile", kMemString);
    channel.frameIndex = 0;
    channel.frameCount = 1;
    data.channels.push_back(channel);
    for (bool bones : {false, true})
    {
        Item info(SkinMeshInfo::Allocate(bones ? 1 : 0, 1));
        ASSERT_NE(info, nullptr);
        // Set by hand, as Allocate only reserves room for the weights; left at 0, the shapes would
        // be skipped.
        info->blendshapeCount = 1;
        info->blendshapeWeights[0] = 50.0f;
        info->blendshapes = &data;
        // With one bone per vertex an influence is a bare index, so the two vertices need two
        // entries.
        const int32_t bone[2] = {0, 0};
        if (bones)
        {
            info->boneCount = 1;
            info->bonesPerVertex = 1;
            info->influences = bone;
            info->cachedPose[0].SetTranslate(Vector3f(0, 0, 1));
        }
        const float in[6] = {1, 2, 3, 4, 5, 6};
        float out[6] = {};
        SetLayout(*info, in, out, 12, 2, false, false);
        DeformSkinnedMesh(*info);
        // The bone adds 1 in z to both vertices, so a result with both changes shows that skinning
        // read the blended positions.
        const float z = bones ? 1.0f : 0.0f;
        EXPECT_EQ(out[0], 1.0f) << bones;
        EXPECT_EQ(out[2], 3.0f + z) << bones;
        EXPECT_EQ(out[4], 10.0f) << bones;  // 5 + half of 10
        EXPECT_EQ(out[5], 6.0f + z) << bones;
        // The source is left as it was.
        EXPECT_EQ(in[4], 5.0f);
    }
}

// The fourth float of each 16-byte vertex lies outside the position: it must arrive by the copy
// and not be scaled.
TEST(SkinMeshInfoTest, AnItemWithoutBonesOrShapesIsCopiedAndScaled)
{
    for (bool scale : {false, true})
    {
        Item info(SkinMeshInfo::Allocate(0, 0));
        ASSERT_NE(info, nullptr);
        if (scale)
            info->cachedPose->SetScale(Vector3f(2, 3, 4));
        else
            info->cachedPose = nullptr;
        const float in[8] = {1, 1, 1, 7, 2, 2, 2, 8};
        float out[8] = {};
        SetLayout(*info, in, out, 16, 2, false, false);
        DeformSkinnedMesh(*info);
        EXPECT_EQ(out[0], scale ? 2.0f : 1.0f);
        // Float 6 is the z of the second vertex: 2 times 4.
        EXPECT_EQ(out[6], scale ? 8.0f : 2.0f);
        EXPECT_EQ(out[3], 7.0f);
        EXPECT_EQ(out[7], 8.0f);
    }
}

TEST(SkinMeshInfoTest, TheJobWritesToTheDevicesPointerAndFreesTheItem)
{
    // Bones per vertex other than 1, 2 or 4 skin nothing.
    for (int bonesPerVertex : {1, 3})
    {
        // A raw pointer here, because the job frees the item and an owning one would free it
        // again.
        SkinMeshInfo* info = SkinMeshInfo::Allocate(1, 0);
        ASSERT_NE(info, nullptr);
        info->cachedPose[0].SetTranslate(Vector3f(5, 0, 0));
        const int32_t bone = 0;
        const float in[3] = {1, 2, 3};
        float mapped[3] = {0, 0, 0};
        float own[3] = {0, 0, 0};
        info->boneCount = 1;
        info->bonesPerVertex = bonesPerVertex;
        info->influences = &bone;
        SetLayout(*info, in, own, 12, 1, false, false);
        info->outputOverride = mapped;
        DeformSkinnedMeshJob(info);
        // One bone moves x from 1 to 6 in the mapped array. With three bones per vertex neither
        // loop writes, so it stays 0.
        EXPECT_EQ(mapped[0], bonesPerVertex == 1 ? 6.0f : 0.0f) << bonesPerVertex;
        // The override replaces the item's output before deforming, so the item's own array stays
        // untouched in both cases.
        EXPECT_EQ(own[0], 0.0f) << bonesPerVertex;
    }
}

TEST(SkinMeshInfoTest, TheSourceLayoutIsTheMeshsFirstStreamOfFloats)
{
    Mesh* mesh = static_cast<Mesh*>(Object::Produce(ClassID_Mesh, 0, kMemBaseObject, kCreateAndRegister));
    Item info(SkinMeshInfo::Allocate(1, 0));
    ASSERT_NE(info, nullptr);
    // No vertices: nothing to skin from.
    EXPECT_FALSE(SetSkinSourceLayout(*info, mesh->GetVertexData()));
    // A refused layout must not leave half its values in the item.
    EXPECT_EQ(info->inVertices, nullptr);
    const Vector3f points[2] = {{1, 2, 3}, {4, 5, 6}};
    mesh->SetVertices(points, 2);
    ASSERT_TRUE(SetSkinSourceLayout(*info, mesh->GetVertexData()));
    EXPECT_FALSE(info->skinNormals);
    EXPECT_FALSE(info->skinTangents);
    const Vector3f normals[2] = {{0, 0, 1}, {0, 1, 0}};
    mesh->SetNormals(normals, 2);
    // The layout has to be read again: adding normals changes the vertex layout, which the item
    // recorded from the positions alone.
    ASSERT_TRUE(SetSkinSourceLayout(*info, mesh->GetVertexData()));
    EXPECT_TRUE(info->skinNormals);
    EXPECT_EQ(info->normalOffset, 12);
    EXPECT_EQ(info->inStride, info->outStride);
    // At least 24, since the normal's three floats at byte 12 must fit inside the stride.
    EXPECT_GE(info->inStride, 24);
    // Float 3 is the x of the first normal, 0; positions alone would put the second vertex's 4
    // there.
    EXPECT_EQ(static_cast<const float*>(info->inVertices)[3], 0.0f);
    // The item outlives the mesh here and still points at its vertices, but Deallocate does not
    // read them, and no shared mesh data was attached for it to release.
    DestroySingleObject(mesh);
}
