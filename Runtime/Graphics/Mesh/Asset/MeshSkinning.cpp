// What a mesh supplies for skinning: influences for four, two and one bone per
// vertex, their device buffers, the bone index check and per-bone bounds.
#include <algorithm>
#include <cstring>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Mesh/Asset/Mesh.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// Takes the two influences in stored order, without looking for the heaviest, and rescales their
// weights to sum to 1: 0.6 and 0.2 become 0.75 and 0.25.
BoneInfluence2 FirstTwo(const BoneInfluence& b)
{
    BoneInfluence2 out;
    out.boneIndex[0] = b.boneIndex[0];
    out.boneIndex[1] = b.boneIndex[1];
    const float sum = b.weight[0] + b.weight[1];
    if (sum == 0.0f)
    {
        // Both weights zero would divide by zero; the first bone takes it all.
        out.weight[0] = 1.0f;
        out.weight[1] = 0.0f;
        return out;
    }
    out.weight[0] = b.weight[0] / sum;
    out.weight[1] = b.weight[1] / sum;
    return out;
}

// Any count other than 4 or 2 lands in slot 2, so callers must have refused counts such as 3
// first, as GetSkinInfluence does by returning null.
int SkinSlot(int bonesPerVertex)
{
    return bonesPerVertex == 4 ? 0 : bonesPerVertex == 2 ? 1 : 2;
}

// Four weights and four indices of 4 bytes each make 32; the one-bone form is an index alone, its
// weight implied.
uint32_t SkinSourceBytes(int bonesPerVertex)
{
    return bonesPerVertex == 4 ? 32 : bonesPerVertex == 2 ? 16 : 4;
}
}  // namespace

// The result points into the mesh's own lists, so it holds only until the weights change or
// ClearSkinCache runs.
const void* Mesh::GetSkinInfluence(int bonesPerVertex)
{
    MeshSkinningData& skin = m_SharedData->m_SkinningData;
    if (skin.m_Skin.empty())
        return nullptr;
    if (bonesPerVertex == 4)
        return skin.m_Skin.data();
    if (bonesPerVertex == 2)
    {
        // Equal length is the whole test for an up-to-date list; changed weights of the same count
        // are picked up only after ClearSkinCache.
        if (skin.m_Skin2Bones.size() != skin.m_Skin.size())
        {
            skin.m_Skin2Bones.resize_uninitialized(skin.m_Skin.size());
            for (size_t i = 0; i < skin.m_Skin.size(); ++i)
                skin.m_Skin2Bones[i] = FirstTwo(skin.m_Skin[i]);
        }
        return skin.m_Skin2Bones.data();
    }
    if (bonesPerVertex == 1)
    {
        if (skin.m_Skin1Bone.size() != skin.m_Skin.size())
        {
            skin.m_Skin1Bone.resize_uninitialized(skin.m_Skin.size());
            for (size_t i = 0; i < skin.m_Skin.size(); ++i)
                skin.m_Skin1Bone[i] = skin.m_Skin[i].boneIndex[0];
        }
        return skin.m_Skin1Bone.data();
    }
    return nullptr;
}

VertexBuffer* Mesh::QueryGpuSkinSourceBuffer(int bonesPerVertex)
{
    const void* influences = GetSkinInfluence(bonesPerVertex);
    if (influences == nullptr || !IsGfxDevice())
        return nullptr;
    MeshBuffers buffers;
    GetMeshBuffers(buffers, GetAvailableChannels());
    if (buffers.indexBuffer == nullptr)
        return nullptr;
    const int slot = SkinSlot(bonesPerVertex);
    if (m_GpuSkinSourceBuffers[slot] != nullptr)
        return m_GpuSkinSourceBuffers[slot];
    GfxDevice& device = GetGfxDevice();
    VertexBuffer* buffer = device.CreateVertexBuffer();
    if (buffer == nullptr)
        return nullptr;
    const int bones = slot == 0 ? 4 : slot == 1 ? 2 : 1;
    // The buffer is immutable and is filled with one influence per vertex, so the weights must
    // cover the vertex count. Four vertices with two bones take 64 bytes.
    device.UpdateVertexBuffer(buffer, kGfxBufferModeImmutable, kGfxBufferLabelDefault,
                              size_t(GetVertexCount()) * SkinSourceBytes(bones), influences, 0);
    // Stored only after creation worked, so a failed attempt is repeated on the next query.
    m_GpuSkinSourceBuffers[slot] = buffer;
    return buffer;
}

void Mesh::InvalidateGpuSkinSourceBuffers()
{
    for (VertexBuffer*& buffer : m_GpuSkinSourceBuffers)
    {
        if (buffer != nullptr && IsGfxDevice())
            GetGfxDevice().DeleteVertexBuffer(buffer);
        buffer = nullptr;
    }
}

// Drops what is derived from m_Skin and the bind poses but keeps those two; needed after either
// changes.
void Mesh::ClearSkinCache()
{
    m_CachedBonesAABB.clear();
    m_SharedData->m_SkinningData.m_Skin2Bones.clear();
    m_SharedData->m_SkinningData.m_Skin1Bone.clear();
    m_MaxBoneIndex = -1;
    InvalidateGpuSkinSourceBuffers();
}

// m_MaxBoneIndex is -1 before the scan, -2 once a negative index was found, else the largest
// index. All four indices count, even those with zero weight.
bool Mesh::VerifyBoneIndices(int32_t boneCount)
{
    if (m_MaxBoneIndex == -2)
        return false;
    if (m_MaxBoneIndex == -1)
    {
        // Set before the loop, so the early return leaves the failure on record and later calls
        // skip the scan.
        m_MaxBoneIndex = -2;
        int32_t largest = 0;
        for (const BoneInfluence& b : m_SharedData->m_SkinningData.m_Skin)
            for (int k = 0; k < 4; ++k)
            {
                if (b.boneIndex[k] < 0)
                    return false;
                largest = std::max(largest, b.boneIndex[k]);
            }
        m_MaxBoneIndex = largest;
    }
    return m_MaxBoneIndex < boneCount;
}

const dynamic_array<MinMaxAABB>& Mesh::GetCachedBonesBounds()
{
    const dynamic_array<Matrix4x4f>& poses = m_SharedData->m_SkinningData.m_BindPose;
    // With no bind poses and nothing cached both lengths are 0 and the call ends here, before the
    // index check can report anything.
    if (m_CachedBonesAABB.size() == poses.size())
        return m_CachedBonesAABB;
    // ComputeBoneBindPoseAABB indexes the boxes by bone without a check of its own, so this must
    // pass first.
    if (!VerifyBoneIndices(int32_t(poses.size())))
    {
        ErrorStringObject("Bone influences index is not within the number of bones.", GetInstanceID());
        m_CachedBonesAABB.clear();
        return m_CachedBonesAABB;
    }
    m_CachedBonesAABB.clear();
    m_CachedBonesAABB.resize_initialized(poses.size(), MinMaxAABB());
    ComputeBoneBindPoseAABB();
    return m_CachedBonesAABB;
}

void Mesh::ComputeBoneBindPoseAABB()
{
    const dynamic_array<Matrix4x4f>& poses = m_SharedData->m_SkinningData.m_BindPose;
    const dynamic_array<BoneInfluence>& skin = m_SharedData->m_SkinningData.m_Skin;
    const uint32_t count = GetVertexCount();
    StrideIterator<Vector3f> positions = GetChannelBegin<Vector3f>(kShaderChannelVertex, kChannelFormatFloat, 3);
    // Bind poses without bone weights have no influences to read: every box
    // stays empty.
    if (skin.size() != count || positions.IsNull())
        return;
    std::vector<Vector3f> low(count), high(count);
    for (uint32_t i = 0; i < count; ++i)
        low[i] = high[i] = *(positions + i);
    // Each delta is added to the rest position alone, never to another delta: rest y 0 with deltas
    // 10 and -3 gives the range -3 to 10.
    for (const BlendShapeVertex& d : m_Shapes.vertices)
    {
        if (d.index >= count)
            continue;
        const Vector3f moved = *(positions + d.index) + d.vertex;
        low[d.index] = Vector3f(std::min(low[d.index].x, moved.x), std::min(low[d.index].y, moved.y),
                                std::min(low[d.index].z, moved.z));
        high[d.index] = Vector3f(std::max(high[d.index].x, moved.x), std::max(high[d.index].y, moved.y),
                                 std::max(high[d.index].z, moved.z));
    }
    // Without blend shapes low equals high, so one point per influence is enough.
    const bool corners = !m_Shapes.vertices.empty();
    for (uint32_t i = 0; i < count; ++i)
        for (int k = 0; k < 4; ++k)
        {
            if (skin[i].weight[k] <= 0.0f)
                continue;
            const int32_t bone = skin[i].boneIndex[k];
            MinMaxAABB& box = m_CachedBonesAABB[size_t(bone)];
            box.Encapsulate(poses[size_t(bone)].MultiplyPoint3(low[i]));
            if (corners)
                box.Encapsulate(poses[size_t(bone)].MultiplyPoint3(high[i]));
        }
}
