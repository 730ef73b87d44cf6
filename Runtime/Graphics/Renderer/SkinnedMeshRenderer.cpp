/*
 * Skins a mesh to its bones, its blend shapes or an animator's pose and draws the result from a
 * vertex buffer the renderer owns. Visible renderers sit in a global active list;
 * UpdateAllSkinnedMeshes walks it, lets PrepareSkin gather matrices and weights for those without
 * a cloth, then SkinMesh sends the work to the GPU or to geometry jobs. Render draws that buffer
 * and skins on the spot when it is missing or stale. With a cloth, SkinForCloth and UploadCloth
 * replace this path. Jobs read the renderer's arrays and write its buffer, so they are waited for
 * before either is dropped.
 */
#include "Runtime/Graphics/Renderer/SkinnedMeshRenderer.h"

#include "Runtime/Graphics/Renderer/BlendshapePropertyBinding.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/GameObjectUtility.h"
#include "Runtime/BaseClasses/MessageIdentifiers.h"
#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/Core/RenderStateVersion.h"
#include "Runtime/GfxDevice/ChannelAssigns.h"
#include "Runtime/GfxDevice/GeometryJobs.h"
#include "Runtime/GfxDevice/GfxBuffer.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GraphicsCaps/GraphicsCaps.h"
#include "Runtime/Graphics/Mesh/Asset/DrawUtil.h"
#include "Runtime/Graphics/Mesh/Asset/Mesh.h"
#include "Runtime/Graphics/Mesh/SkinMeshInfo.h"
#include "Runtime/Interfaces/IAnimation.h"
#include "Runtime/Interfaces/IPhysics.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Serialize/SerializeMathTypes.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"
#include "Runtime/Shaders/MaterialPropertyBlock.h"
#include "Runtime/Utilities/CRC.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// Weights at or below this are not applied.
constexpr float kBlendShapeEpsilon = 0.0001f;
// Pose and instruction arrays up to this many bytes live on the stack.
constexpr size_t kStackBytes = 2000;

// Hooks that may be unset: without them the bone count falls back to 4 and GPU skinning stays off.
SkinnedMeshSettings gSettings;

// Gives a times b, so b acts first on a point. The result is built in a copy, so it may be
// assigned back to one of the operands.
Matrix4x4f Multiply(const Matrix4x4f& a, const Matrix4x4f& b)
{
    Matrix4x4f out = a;
    out *= b;
    return out;
}
// Holds the renderers that are visible, enabled and on an active object. The nodes live inside the
// renderers, so a renderer must unlink before it goes.
List<ListNode<SkinnedMeshRenderer>> gActiveSkinnedMeshes;

void SkinnedBecameVisible(Object* receiver, int, MessageData&)
{
    static_cast<SkinnedMeshRenderer*>(receiver)->BecameVisible();
}
void SkinnedBecameInvisible(Object* receiver, int, MessageData&)
{
    static_cast<SkinnedMeshRenderer*>(receiver)->BecameInvisible();
}
void SkinnedMeshDeleted(Object* receiver, int, MessageData&)
{
    static_cast<SkinnedMeshRenderer*>(receiver)->MeshWasDeleted();
}

// The first animator, of exactly that class, on the game object or above it.
Object* FindAnimator(const Transform* transform)
{
    for (; transform != nullptr; transform = transform->GetParent())
        if (const GameObject* go = transform->GetGameObjectPtr())
            if (Component* animator = go->QueryComponentExactTypeImplementation(ClassID_Animator))
                return animator;
    return nullptr;
}
}  // namespace

// The record of one animator skin-matrices job, from the temporary job
// allocator; the job frees it (and lets go of the mesh's data) once run.
struct AnimatorSkinJob
{
    CalculateSkinMatricesTask task;
    CalculateAnimatorSkinMatricesFunc function = nullptr;
    // Reference taken on the mesh's data so the bind poses stay in place until the job has run;
    // null when plain poses are wanted.
    SharedMeshData* meshData = nullptr;

    static void Run(void* data)
    {
        auto* job = static_cast<AnimatorSkinJob*>(data);
        job->function(job->task);
        if (job->meshData != nullptr)
            job->meshData->Release();
        // The record came from placement new, so it is destroyed by hand before its memory is
        // freed. Nobody may touch it once Run has returned.
        job->~AnimatorSkinJob();
        free_alloc_internal(job, kMemTempJobAlloc);
    }
};

namespace
{
// Stack memory for small arrays, the temporary allocator for larger ones.
template <class T>
class ScratchArray
{
public:
    // With 64-byte elements 31 fit, 1984 bytes, while 32 need 2048 and go to the vector. Stack
    // elements are left uninitialised, so callers fill the array before they read it.
    explicit ScratchArray(size_t n)
    {
        if (n * sizeof(T) <= sizeof(m_Stack))
            m_Data = reinterpret_cast<T*>(m_Stack);
        else
        {
            m_Heap.resize(n);
            m_Data = m_Heap.data();
        }
    }
    T* get() { return m_Data; }

private:
    alignas(64) unsigned char m_Stack[kStackBytes];
    std::vector<T> m_Heap;
    T* m_Data = nullptr;
};
}  // namespace

void SetSkinnedMeshSettings(const SkinnedMeshSettings& settings)
{
    gSettings = settings;
}

SkinnedMeshRenderer::SkinnedMeshRenderer(MemLabelId label, ObjectCreationMode mode)
    : Renderer(kRendererSkinnedMesh, label, mode), m_MeshNode(this), m_ActiveNode(this)
{
}

SkinnedMeshRenderer::~SkinnedMeshRenderer()
{
    WaitForSkinMatrices();
}

// The geometry job that writes m_SkinnedVertices is synced before that buffer is deleted, and
// clearing the binding waits for the matrix job and removes the animator's callback. Both list
// nodes go as well, so neither the mesh nor the active list keeps a pointer here.
void SkinnedMeshRenderer::MainThreadCleanup()
{
    EndCurrentSkinningInstance();
    ClearCachedAnimatorBinding();
    m_MeshNode.RemoveFromList();
    m_ActiveNode.RemoveFromList();
    if (IsGfxDevice())
    {
        GfxDevice& device = GetGfxDevice();
        if (m_PoseBuffer != nullptr)
            device.DeleteGPUSkinPoseBuffer(m_PoseBuffer);
        if (m_SkinnedVertices != nullptr)
            device.DeleteVertexBuffer(m_SkinnedVertices);
    }
    m_PoseBuffer = nullptr;
    m_SkinnedVertices = nullptr;
    Super::MainThreadCleanup();
}

void SkinnedMeshRenderer::AwakeFromLoad(AwakeFromLoadMode mode)
{
    // Made once, on the first awake with a device. Without it DoesQualifyForGPUSkinning stays
    // false and the CPU does the work.
    if (m_PoseBuffer == nullptr && IsGfxDevice())
        m_PoseBuffer = GetGfxDevice().CreateGPUSkinPoseBuffer();
    Super::AwakeFromLoad(mode);
    UpdateCachedMesh();
    UpdateVisibleSkinnedMeshQueue();
    TransformChanged(43);
}

void SkinnedMeshRenderer::Reset()
{
    Super::Reset();
    m_Quality = 0;
    m_UpdateWhenOffscreen = false;
    m_AABB = AABB::zero;
}

void SkinnedMeshRenderer::Deactivate(DeactivateOperation operation)
{
    Super::Deactivate(operation);
    m_ActiveNode.RemoveFromList();
    ClearCachedAnimatorBinding();
}

void SkinnedMeshRenderer::SetMesh(PPtr<Mesh> mesh)
{
    m_Mesh = mesh;
    UpdateCachedMesh();
}

void SkinnedMeshRenderer::SetBones(const dynamic_array<PPtr<Transform>>& bones)
{
    m_Bones = bones;
    m_DirtyAABB = true;
    m_TransformDirty = true;
    BoundsChanged();
}

void SkinnedMeshRenderer::SetRootBone(PPtr<Transform> root)
{
    m_RootBone = root;
    m_TransformDirty = true;
    BoundsChanged();
}

void SkinnedMeshRenderer::SetQuality(int32_t quality)
{
    m_Quality = quality;
    m_TransformDirty = true;
    MarkRenderStateChanged();
}

void SkinnedMeshRenderer::SetUpdateWhenOffscreen(bool update)
{
    m_UpdateWhenOffscreen = update;
    m_TransformDirty = true;
    BoundsChanged();
}

void SkinnedMeshRenderer::UpdateCachedMesh()
{
    Mesh* mesh = m_Mesh;
    if (mesh != m_CachedMesh)
    {
        m_CachedMesh = mesh;
        BoundsChanged();
        m_TransformDirty = true;
        m_DirtyAABB = true;
        m_MeshNode.RemoveFromList();
        if (mesh != nullptr)
            mesh->AddObjectUser(m_MeshNode);
        MarkRenderStateChanged();
    }
    // Done even when the pointer is the same, since the mesh's channels or bone names may have
    // changed in place. The animator binding is rebuilt at its next use.
    m_ChannelCount = m_CachedMesh != nullptr ? uint32_t(m_CachedMesh->GetBlendShapeData().channels.size()) : 0;
    ClearCachedAnimatorBinding();
}

void SkinnedMeshRenderer::WaitForSkinMatrices()
{
    if (m_SkinMatricesFence.group != nullptr)
        CompleteFenceInternal(m_SkinMatricesFence);
}

void SkinnedMeshRenderer::AnimatorModified(void* userData, Object*, int32_t eventKind)
{
    if (eventKind == kAnimatorClearEvent)
        static_cast<SkinnedMeshRenderer*>(userData)->ClearCachedAnimatorBinding();
}

void SkinnedMeshRenderer::ClearCachedAnimatorBinding()
{
    if (m_Animator == nullptr)
        return;
    m_Animator->RemoveEvent(&SkinnedMeshRenderer::AnimatorModified, this);
    // A scheduled job holds raw pointers to the animator and to m_AnimatorBinding's elements, so
    // both are kept until it has finished.
    WaitForSkinMatrices();
    m_AnimatorBinding.clear();
    m_Animator = nullptr;
}

// All or nothing: each failure leaves m_AnimatorBinding empty and m_Animator null, which
// HasAnimatorBinding reads as unbound. Success stores one skeleton index per bone name hash, in
// the order of the mesh's bind poses.
void SkinnedMeshRenderer::CreateCachedAnimatorBinding()
{
    ClearCachedAnimatorBinding();
    m_AnimatorBinding.clear();
    const Mesh* mesh = m_CachedMesh;
    if (mesh == nullptr)
        return;
    const dynamic_array<uint32_t>& hashes = mesh->GetBoneNameHashes();
    if (hashes.size() != mesh->GetBindPoses().size())
    {
        ErrorStringObject("Bones do not match bindpose.", mesh->GetInstanceID());
        return;
    }
    const Transform* transform = QueryComponent<Transform>();
    Object* animator = FindAnimator(transform);
    IAnimation* animation = GetIAnimation();
    if (animator == nullptr || animation == nullptr)
        return;
    WaitForSkinMatrices();
    uint16_t root = 0;
    const Component& animatorComponent = static_cast<const Component&>(*animator);
    // An animator on the same object makes the root index 0. Otherwise the root is looked up by
    // the mesh's stored hash or, when that is 0, by the hash of the path from the animator down to
    // this renderer.
    if (animatorComponent.GetGameObjectPtr() != GetGameObjectPtr())
    {
        uint32_t hash = mesh->GetRootBoneNameHash();
        if (hash == 0)
        {
            const std::string path = CalculateTransformPath(transform, animatorComponent.QueryComponent<Transform>());
            hash = CRCDone(CRCFeed(CRCBegin(), path.data(), path.size()));
        }
        if (hash == 0 || !animation->PathHashesToIndices(*animator, &hash, 1, &root))
            return;
    }
    // Sized without values because the lookup fills it; when the lookup fails the array is
    // cleared, as a non-empty one counts as bound.
    m_AnimatorBinding.resize_uninitialized(hashes.size());
    if (!animation->PathHashesToIndices(*animator, hashes.data(), hashes.size(), m_AnimatorBinding.data()))
    {
        m_AnimatorBinding.clear();
        return;
    }
    m_AnimatorRootIndex = root;
    m_Animator = animator;
    // On kAnimatorClearEvent the binding is dropped, so indices into a skeleton the animator has
    // let go are not used again. ClearCachedAnimatorBinding removes the callback.
    animator->AddEvent(&SkinnedMeshRenderer::AnimatorModified, this);
}

bool SkinnedMeshRenderer::HasAnimatorBinding()
{
    // Binding is lazy: a failed attempt leaves the array empty, so the next call tries again.
    if (m_AnimatorBinding.empty())
        CreateCachedAnimatorBinding();
    return !m_AnimatorBinding.empty();
}

// Builds the record without running it. It holds raw pointers to out and to m_AnimatorBinding, so
// both must outlive the run. Null means no binding, no job function, more matrices than bound
// bones, or no memory.
AnimatorSkinJob* SkinnedMeshRenderer::CreateSkinMatricesJob(Matrix4x4f* out, size_t n, bool withMeshData)
{
    const CalculateAnimatorSkinMatricesFunc function = GetCalculateAnimatorSkinMatricesFunc();
    if (!HasAnimatorBinding() || function == nullptr || n > m_AnimatorBinding.size())
        return nullptr;
    void* memory = malloc_internal(sizeof(AnimatorSkinJob), alignof(AnimatorSkinJob), kMemTempJobAlloc,
                                   kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__);
    if (memory == nullptr)
        return nullptr;
    auto* job = new (memory) AnimatorSkinJob();
    job->function = function;
    job->task.animator = m_Animator;
    job->task.boneIndices = m_AnimatorBinding.data();
    job->task.rootBoneIndex = m_AnimatorRootIndex;
    job->task.boneCount = int32_t(n);
    job->task.outPose = out;
    if (withMeshData)
    {
        job->meshData = m_CachedMesh->AcquireSharedMeshData();
        job->task.bindPoses = job->meshData->m_SkinningData.m_BindPose.data();
    }
    return job;
}

void SkinnedMeshRenderer::MeshWasDeleted()
{
    m_CachedMesh = nullptr;
    m_ChannelCount = 0;
    MarkRenderStateChanged();
}

// A root bone whose ID no longer resolves to a Transform falls back to the renderer's own, as does
// an unset one.
Transform* SkinnedMeshRenderer::GetActualRootBone() const
{
    if (m_RootBone.GetInstanceID() != 0)
        if (Transform* root = dynamic_cast<Transform*>(Object::IDToPointer(m_RootBone.GetInstanceID())))
            return root;
    return QueryComponent<Transform>();
}

float SkinnedMeshRenderer::GetBlendShapeWeight(uint32_t index) const
{
    // The stored list can be longer or shorter than the mesh's channels: with five weights and
    // three channels, index 3 reads 0.
    return index < std::min<uint32_t>(uint32_t(m_BlendShapeWeights.size()), m_ChannelCount) ? m_BlendShapeWeights[index]
                                                                                             : 0.0f;
}

void SkinnedMeshRenderer::SetBlendShapeWeight(uint32_t index, float weight)
{
    if (index >= m_ChannelCount)
    {
        ErrorStringObject("Array index (" + std::to_string(index) + ") is out of bounds (size=" +
                              std::to_string(m_BlendShapeWeights.size()) + ")",
                          GetInstanceID());
        return;
    }
    // The first write beyond the list grows it to the full channel count in one go: with none
    // stored and four channels, setting index 2 gives 0, 0, weight, 0.
    if (index >= m_BlendShapeWeights.size())
        m_BlendShapeWeights.resize_initialized(m_ChannelCount, 0.0f);
    m_BlendShapeWeights[index] = weight;
}

int32_t SkinnedMeshRenderer::GetActiveBlendShapeCount() const
{
    const size_t n = std::min<size_t>(m_BlendShapeWeights.size(), m_ChannelCount);
    // Finds the end of the used weights, not their number: 0, 50, 0 gives 2, so channel 0 is still
    // carried and indices keep matching the mesh's channels.
    for (size_t i = n; i > 0; --i)
        if (m_BlendShapeWeights[i - 1] > kBlendShapeEpsilon)
            return int32_t(i);
    return 0;
}

int SkinnedMeshRenderer::BonesPerVertex() const
{
    // 1, 2 and 4 on the renderer win over the settings. From the settings 1 and 2 are taken and
    // the rest becomes 4, so a 3 gives 4.
    if (m_Quality == 1 || m_Quality == 2 || m_Quality == 4)
        return m_Quality;
    const int fromSettings = gSettings.bonesPerVertex != nullptr ? gSettings.bonesPerVertex() : 4;
    return fromSettings == 1 || fromSettings == 2 ? fromSettings : 4;
}

// Fills poses from the animator when the renderer has no bone list but the mesh has bind poses,
// and from the bone transforms otherwise. The animator job is not scheduled here but run on the
// calling thread.
bool SkinnedMeshRenderer::CalculateAnimatedPoses(Matrix4x4f* poses, size_t n)
{
    if (m_Bones.empty() && m_CachedMesh != nullptr && !m_CachedMesh->GetBindPoses().empty())
    {
        AnimatorSkinJob* job = CreateSkinMatricesJob(poses, n, false);
        if (job == nullptr)
            return false;
        AnimatorSkinJob::Run(job);
        return true;
    }
    if (n < 1 || n > m_Bones.size())
        return false;
    bool any = false;
    for (size_t i = 0; i < n; ++i)
    {
        const Transform* bone = m_Bones[i];
        // A missing bone gets the identity and does not fail the call; false comes back when all n
        // are missing.
        if (bone != nullptr)
        {
            poses[i] = bone->GetLocalToWorldMatrix();
            any = true;
        }
        else
            poses[i] = Matrix4x4f::identity;
    }
    return any;
}

bool SkinnedMeshRenderer::CalculateAnimatedPosesWithRoot(const Matrix4x4f& root, Matrix4x4f* poses, size_t n)
{
    if (!CalculateAnimatedPoses(poses, n))
        return false;
    for (size_t i = 0; i < n; ++i)
        poses[i] = Multiply(root, poses[i]);
    return true;
}

bool SkinnedMeshRenderer::CalculateSkinningMatrices(const Matrix4x4f& root, Matrix4x4f* matrices, size_t n)
{
    if (m_CachedMesh == nullptr || m_CachedMesh->GetBindPoses().size() < n || !CalculateAnimatedPoses(matrices, n))
        return false;
    const Matrix4x4f* bind = m_CachedMesh->GetBindPoses().data();
    // Read right to left for bone transforms: the bind pose takes a vertex into its bone's space,
    // the bone's matrix takes it to the world, and root brings it into the root's space. The
    // result overwrites the poses in place.
    for (size_t i = 0; i < n; ++i)
        matrices[i] = Multiply(Multiply(root, matrices[i]), bind[i]);
    return true;
}

bool SkinnedMeshRenderer::CalculateBoneBasedBounds(const Matrix4x4f* poses, size_t n, MinMaxAABB& out) const
{
    if (m_CachedMesh == nullptr || !m_CachedMesh->VerifyBoneIndices(int32_t(n)))
        return false;
    const dynamic_array<MinMaxAABB>& boxes = m_CachedMesh->GetCachedBonesBounds();
    if (boxes.size() < n)
        return false;
    MinMaxAABB result;
    // Each bone's box is moved by that bone's pose and its two corners are joined into the result;
    // invalid boxes add nothing.
    for (size_t i = 0; i < n; ++i)
    {
        if (!boxes[i].IsValid())
            continue;
        AABB moved;
        TransformAABB(AABB(boxes[i]), poses[i], moved);
        result.Encapsulate(moved.GetMin());
        result.Encapsulate(moved.GetMax());
    }
    out = result;
    return true;
}

bool SkinnedMeshRenderer::CalculateRootLocalSpaceBounds(MinMaxAABB& out)
{
    if (m_CachedMesh == nullptr)
        return false;
    const size_t n = m_CachedMesh->GetBindPoses().size();
    const Transform* root = GetActualRootBone();
    if (root == nullptr || n == 0)
        return false;
    ScratchArray<Matrix4x4f> poses(n);
    return CalculateAnimatedPosesWithRoot(root->GetWorldToLocalMatrix(), poses.get(), n) &&
           CalculateBoneBasedBounds(poses.get(), n, out);
}

// Fills m_TransformInfo relative to the root bone, which may be another transform than the
// renderer's own. With m_UpdateWhenOffscreen a skinned mesh without cloth gets its box from the
// current poses each time; otherwise the cached m_AABB is used, rebuilt when dirty and moved along
// with the root.
void SkinnedMeshRenderer::UpdateTransformInfo()
{
    TransformInfo& info = m_TransformInfo;
    const Transform* root = GetActualRootBone();
    if (root == nullptr)
    {
        Super::UpdateTransformInfo();
        return;
    }
    Vector3f position;
    Quaternionf rotation;
    int type = root->GetPositionAndRotationWithTransformType(position, rotation);
    const bool skinned = m_CachedMesh == nullptr || !m_CachedMesh->GetBoneWeights().empty();
    const Matrix4x4f rootMatrix = root->GetLocalToWorldMatrix();
    if (!skinned && type != 0)
    {
        info.worldMatrix = rootMatrix;
        type = int(ComputeTransformType(rootMatrix, 0.00001f));
        info.transformType = type;
    }
    else
    {
        // The scale is in the skinning matrices.
        info.worldMatrix.SetTR(position, rotation);
        info.transformType = type & 4;
    }
    if (BonesPerVertex() != 1)
        info.transformType |= 2;
    // A cloth moves its vertices away from where the bones put them, so the
    // box it reports (UploadCloth) stands in for the bones' box: culling by
    // the bones would hide a cloth that is in view.
    if (m_UpdateWhenOffscreen && skinned && m_CachedMesh != nullptr && m_Cloth == nullptr)
    {
        const size_t n = m_CachedMesh->GetBindPoses().size();
        if (n > 0)
        {
            ScratchArray<Matrix4x4f> poses(n);
            MinMaxAABB box;
            if (CalculateAnimatedPoses(poses.get(), n) && CalculateBoneBasedBounds(poses.get(), n, box))
            {
                // The poses are used without a root matrix here, so the world box comes first and
                // the local one is derived from it by undoing the root's position and rotation.
                info.worldAABB = AABB(box);
                InverseTransformAABB(info.worldAABB, position, rotation, info.localAABB);
                return;
            }
        }
    }
    // A failed calculation leaves a zero box and the dirty flag set, so the next update tries
    // again.
    if (m_DirtyAABB)
    {
        MinMaxAABB box;
        if (!skinned && m_CachedMesh != nullptr)
        {
            m_AABB = m_CachedMesh->GetLocalAABB();
            m_DirtyAABB = false;
        }
        else if (skinned && CalculateRootLocalSpaceBounds(box))
        {
            m_AABB = AABB(box);
            m_DirtyAABB = false;
        }
        else
            m_AABB = AABB::zero;
    }
    if (type != 0)
    {
        TransformAABB(m_AABB, rootMatrix, info.worldAABB);
        // Undoing position and rotation but not scale leaves the scale in the local box: under a
        // root scaled by 2, extents of 1 become 2.
        Matrix4x4f toRoot;
        toRoot.SetTRInverse(position, rotation);
        TransformAABB(m_AABB, Multiply(toRoot, rootMatrix), info.localAABB);
    }
    else
    {
        info.localAABB = m_AABB;
        TransformAABB(m_AABB, position, rotation, info.worldAABB);
    }
}

void SkinnedMeshRenderer::UpdateRenderer()
{
    GameObject* go = GetGameObjectPtr();
    // Bones and root can move without this object's own transform changing, so such renderers ask
    // for fresh transform info at each update.
    if (GetEnabled() && go != nullptr && go->IsActive() && (m_UpdateWhenOffscreen || m_RootBone.GetInstanceID() != 0))
    {
        UpdateManagerState(true);
        TransformChanged(11);
    }
    UpdateVisibleSkinnedMeshQueue();
    Super::UpdateRenderer();
}

void SkinnedMeshRenderer::BecameVisible()
{
    m_IsVisible = true;
    if (m_UpdateWhenOffscreen || m_RootBone.GetInstanceID() != 0)
        m_TransformDirty = true;
    UpdateVisibleSkinnedMeshQueue();
    // Its vertex buffer holds an old pose.
    m_NeedsSkinningBeforeDraw = true;
}

void SkinnedMeshRenderer::BecameInvisible()
{
    m_IsVisible = false;
    UpdateVisibleSkinnedMeshQueue();
}

void SkinnedMeshRenderer::UpdateVisibleSkinnedMeshQueue()
{
    const GameObject* go = GetGameObjectPtr();
    const bool active = m_IsVisible && GetEnabled() && go != nullptr && go->IsActive();
    // Membership itself is the state, so repeated calls neither link a node twice nor unlink a
    // free one.
    if (active == m_ActiveNode.IsInList())
        return;
    if (active)
        gActiveSkinnedMeshes.push_back(m_ActiveNode);
    else
        m_ActiveNode.RemoveFromList();
}

size_t SkinnedMeshRenderer::GetActiveSkinnedMeshCount()
{
    return gActiveSkinnedMeshes.size_slow();
}

bool SkinnedMeshRenderer::DoesQualifyForGPUSkinning() const
{
    return m_PoseBuffer != nullptr && gSettings.gpuSkinning != nullptr && gSettings.gpuSkinning() &&
           gGraphicsCaps.hasGPUSkinning;
}

// Collects matrices, weights and source layout into a SkinMeshInfo, which the caller owns from
// then on; null means there is nothing to skin or a step failed. The matrices may still be in the
// making when it returns, so whoever reads cachedPose has to wait for info->fence first.
SkinMeshInfo* SkinnedMeshRenderer::PrepareSkin(uint32_t flags, JobBatchDispatcher* dispatcher)
{
    m_NeedsSkinningBeforeDraw = false;
    Mesh* mesh = m_CachedMesh;
    if (mesh == nullptr || mesh->GetSubMeshCount() == 0)
        return nullptr;
    const int32_t shapes = GetActiveBlendShapeCount();
    int32_t bones = int32_t(mesh->GetBindPoses().size());
    // Checked before anything is allocated: a vertex that names a bone past the bind poses would
    // read beyond the matrix array.
    if (bones >= 1 && !mesh->VerifyBoneIndices(bones))
    {
        ErrorStringObject("Bone influences do not match bones.", GetInstanceID());
        return nullptr;
    }
    const bool skinned =
        bones >= 1 && !mesh->GetBoneWeights().empty() && (!m_Bones.empty() || HasAnimatorBinding());
    bool gpu = false;
    bool copyWeights = shapes > 0;
    // The GPU path takes bones alone, so one active blend shape sends the whole mesh to the CPU. A
    // mesh that is not skinned goes on with zero bones and can still carry shapes.
    if (skinned)
        gpu = shapes == 0 && (flags & kAllowGPUSkinning) != 0 && DoesQualifyForGPUSkinning();
    else
        bones = 0;
    SkinMeshInfo* info = SkinMeshInfo::Allocate(bones, copyWeights ? shapes : 0);
    if (info == nullptr)
        return nullptr;
    info->boneCount = bones;
    info->blendshapeCount = copyWeights ? shapes : 0;
    info->vertexCount = int32_t(mesh->GetVertexCount());
    info->useGPUSkinning = gpu;
    if (skinned)
    {
        info->bonesPerVertex = BonesPerVertex();
        info->influences = mesh->GetSkinInfluence(info->bonesPerVertex);
        const Transform* root = GetActualRootBone();
        const Matrix4x4f rootMatrix = root != nullptr ? root->GetWorldToLocalMatrixNoScale() : Matrix4x4f::identity;
        if (info->influences == nullptr)
        {
            SkinMeshInfo::Deallocate(info);
            return nullptr;
        }
        if (m_Bones.empty())
        {
            // The matrices come from the animator's pose once its write is
            // done; its next write waits for them in turn.
            AnimatorSkinJob* job = CreateSkinMatricesJob(info->cachedPose, size_t(bones), true);
            if (job == nullptr)
            {
                SkinMeshInfo::Deallocate(info);
                return nullptr;
            }
            JobFence* poseFence = GetIAnimation()->GetReadWriteGlobalSpaceSkeletonPoseFence(*m_Animator);
            // Without worker threads the animator's pending write is finished here and the
            // matrices are computed at once, with no job scheduled.
            if (GetJobQueueThreadCount() == 0)
            {
                if (poseFence != nullptr && poseFence->group != nullptr)
                    CompleteFenceInternal(*poseFence);
                AnimatorSkinJob::Run(job);
            }
            else
            {
                const JobFence dependsOn = poseFence != nullptr ? *poseFence : JobFence();
                if (dispatcher != nullptr)
                    dispatcher->ScheduleJobDependsInternal(info->fence, &AnimatorSkinJob::Run, job, dependsOn);
                else
                    ScheduleJobDependsInternal(info->fence, &AnimatorSkinJob::Run, job, dependsOn);
                if (poseFence != nullptr)
                {
                    // Dropping the old fence without waiting loses nothing, because the job just
                    // scheduled depends on the copy in dependsOn. From here on the animator's
                    // fence is this job's.
                    ClearFenceWithoutSync(*poseFence);
                    *poseFence = info->fence;
                }
                // Kept so that ClearCachedAnimatorBinding and the destructor can wait for the job.
                m_SkinMatricesFence = info->fence;
            }
        }
        else if (!CalculateSkinningMatrices(rootMatrix, info->cachedPose, size_t(bones)))
        {
            SkinMeshInfo::Deallocate(info);
            return nullptr;
        }
        if (gpu)
            info->gpuSkinSource = mesh->QueryGpuSkinSourceBuffer(info->bonesPerVertex);
    }
    else if (m_Cloth != nullptr && info->cachedPose != nullptr)
    {
        // Without skinning matrices to carry it, the root's scale reaches
        // the cloth's vertices through the item's one matrix slot.
        const Transform* root = GetActualRootBone();
        *info->cachedPose = root != nullptr ? Matrix4x4f(root->GetWorldScale()) : Matrix4x4f::identity;
    }
    else
        info->cachedPose = nullptr;
    if (copyWeights)
    {
        // Weights are copied, so SetBlendShapeWeight may change the member while the job runs; the
        // shapes themselves are referred to by pointer.
        std::memcpy(info->blendshapeWeights, m_BlendShapeWeights.data(), size_t(shapes) * sizeof(float));
        info->blendshapes = &mesh->GetBlendShapeData();
    }
    const VertexData& vertices = mesh->GetVertexData();
    if (!SetSkinSourceLayout(*info, vertices))
    {
        SkinMeshInfo::Deallocate(info);
        return nullptr;
    }
    const size_t bytes = size_t(info->inStride) * size_t(info->vertexCount);
    if ((flags & kLeaveDeviceBuffer) == 0 && IsGfxDevice())
    {
        GfxDevice& device = GetGfxDevice();
        if (m_SkinnedVertices == nullptr)
            m_SkinnedVertices = device.CreateVertexBuffer();
        const GfxBufferMode mode = gpu ? GfxBufferMode(3) : GfxBufferMode(int(device.GetRenderer()) == 0 ? 2 : 1);
        // The buffer is specified anew just when mode or size differs, so in a steady state frames
        // reuse it. Null data reserves the storage and leaves the contents to skinning.
        if (m_SkinnedVertices != nullptr &&
            (m_SkinnedVertices->GetBufferMode() != mode || m_SkinnedVertices->GetBufferSize() != bytes))
            device.UpdateVertexBuffer(m_SkinnedVertices, mode, kGfxBufferLabelDefault, bytes, nullptr, 0);
    }
    return info;
}

// Takes over info: the GPU path and the path without a buffer free it here, while the CPU path
// hands it on through the instruction. One call adds at most one instruction at count, so the
// array needs room for it.
void SkinnedMeshRenderer::SkinMesh(SkinMeshInfo* info, bool lastGPU, GfxDevice& device,
                                   GeometryJobInstruction* instructions, uint32_t& count)
{
    // The last job may still be writing m_SkinnedVertices, which this call is about to have filled
    // again.
    EndCurrentSkinningInstance();
    if (info->useGPUSkinning)
    {
        // The pose upload reads cachedPose on this thread, so the matrix job has to be finished
        // first.
        if (info->fence.group != nullptr)
            CompleteFenceInternal(info->fence);
        device.UpdateSkinPoseBuffer(m_PoseBuffer, info->cachedPose, info->boneCount);
        MeshBuffers buffers;
        const ShaderChannelMask channels = m_CachedMesh->GetVertexData().GetStream(0).channelMask;
        if (m_CachedMesh->GetMeshBuffers(buffers, channels) && buffers.vertexStreamCount > 0)
        {
            device.SkinOnGPU(buffers.vertexStreams[0], info->gpuSkinSource, m_PoseBuffer, m_SkinnedVertices,
                             info->vertexCount, info->bonesPerVertex, uint32_t(channels), lastGPU);
            device.GetFrameStats().AddSkinnedMesh(uint32_t(info->vertexCount));
        }
        SkinMeshInfo::Deallocate(info);
        return;
    }
    if (m_SkinnedVertices == nullptr)
    {
        SkinMeshInfo::Deallocate(info);
        return;
    }
    // The geometry job works on the mesh's data after this call has returned, so info takes a
    // reference to it along.
    info->sharedMeshData = m_CachedMesh->AcquireSharedMeshData();
    m_GeometryJobID = device.GetGeometryJobIDGenerator().CreateID();
    GeometryJobInstruction& instruction = instructions[count++];
    instruction.id = m_GeometryJobID;
    instruction.data = info;
    instruction.buffer = m_SkinnedVertices;
    instruction.offset = 0;
    instruction.size = m_SkinnedVertices->GetBufferSize();
}

bool SkinnedMeshRenderer::SkinMeshImmediate()
{
    if (!IsGfxDevice())
        return false;
    SkinMeshInfo* info = PrepareSkin(0);
    if (info == nullptr)
        return false;
    GfxDevice& device = GetGfxDevice();
    GeometryJobInstruction instruction;
    uint32_t count = 0;
    SkinMesh(info, true, device, &instruction, count);
    if (count > 0)
        device.ScheduleGeometryJobsInternal(&DeformSkinnedMeshJob, &instruction, count);
    return true;
}

void SkinnedMeshRenderer::EndCurrentSkinningInstance()
{
    // 0 stands for no job, so a second call in a row does nothing.
    if (m_GeometryJobID == 0)
        return;
    if (IsGfxDevice())
        GetGfxDevice().SyncGeometryJob(m_GeometryJobID);
    m_GeometryJobID = 0;
}

namespace
{
// The frame batch's items and instructions, kept from frame to frame so that
// a frame allocates neither once they have grown to the visible count.
struct SkinBatchItem
{
    SkinnedMeshRenderer* renderer;
    SkinMeshInfo* info;
};
struct SkinBatchScratch
{
    std::vector<SkinBatchItem> items;
    std::vector<GeometryJobInstruction> instructions;
};
SkinBatchScratch gSkinBatchScratch;
}  // namespace

// Two passes over the frame's items: the first prepares them and queues the animator jobs, the
// second starts the skinning. KickJobs stands between them because the GPU path in SkinMesh waits
// for those jobs, which must have been handed out by then.
void SkinnedMeshRenderer::UpdateAllSkinnedMeshes()
{
    if (!IsGfxDevice() || gActiveSkinnedMeshes.empty())
        return;
    GfxDevice& device = GetGfxDevice();
    // Taken out for the call: a nested batch (none is known) would start from
    // empty arrays of its own instead of writing into these.
    SkinBatchScratch scratch = std::move(gSkinBatchScratch);
    std::vector<SkinBatchItem>& items = scratch.items;
    items.clear();
    size_t lastGPU = size_t(-1);
    // The animator matrix jobs of the batch, handed to the workers together.
    std::optional<JobBatchDispatcher> dispatcher;
    if (GetJobQueueThreadCount() > 0)
        dispatcher.emplace();
    for (auto it = gActiveSkinnedMeshes.begin(); it != gActiveSkinnedMeshes.end(); ++it)
    {
        SkinnedMeshRenderer* renderer = it->GetData();
        // Its cloth has it skinned and simulated in the cloth update.
        if (renderer->m_Cloth != nullptr)
            continue;
        SkinMeshInfo* info = renderer->PrepareSkin(kAllowGPUSkinning, dispatcher ? &*dispatcher : nullptr);
        if (info == nullptr)
            continue;
        // This is the index the item is about to get. With GPU items at 0 and 2 and a CPU item at
        // 1 it ends as 2; with none it stays at a value no index reaches.
        if (info->useGPUSkinning)
            lastGPU = items.size();
        items.push_back({renderer, info});
    }
    if (dispatcher)
        dispatcher->KickJobs();
    // Sized for one instruction per item before the pointer is taken; GPU items add none, so count
    // can end lower.
    scratch.instructions.resize(items.size());
    uint32_t count = 0;
    for (size_t i = 0; i < items.size(); ++i)
        items[i].renderer->SkinMesh(items[i].info, i == lastGPU, device, scratch.instructions.data(), count);
    if (count > 0)
        device.ScheduleGeometryJobsInternal(&DeformSkinnedMeshJob, scratch.instructions.data(), count);
    gSkinBatchScratch = std::move(scratch);
}

void SkinnedMeshRenderer::Render(int subsetIndex, const ChannelAssigns& channels)
{
    if (m_CachedMesh == nullptr)
        return;
    // With a cloth, only what the cloth wrote back is drawn.
    if (m_Cloth == nullptr && (m_NeedsSkinningBeforeDraw || m_SkinnedVertices == nullptr) && !SkinMeshImmediate())
        return;
    if (m_SkinnedVertices == nullptr)
        return;
    GfxDevice& device = GetGfxDevice();
    if (m_CustomProperties != nullptr)
        device.SetMaterialProperties(*m_CustomProperties);
    // The draw reads the buffer, so the job that fills it must be done, including one that
    // SkinMeshImmediate has just scheduled.
    EndCurrentSkinningInstance();
    MeshBuffers buffers;
    if (!m_CachedMesh->GetMeshBuffers(buffers, channels.GetSourceMap()) || buffers.vertexStreamCount == 0)
        return;
    // Stream 0 is replaced by the skinned vertices; further streams still come from the mesh.
    buffers.vertexStreams[0].buffer = m_SkinnedVertices;
    DrawUtil::DrawMeshBuffersRaw(buffers, *m_CachedMesh, channels, subsetIndex);
}

// --- Cloth ---

void SkinnedMeshRenderer::SetCloth(Ludra::Cloth* cloth)
{
    if (cloth == m_Cloth)
        return;
    m_Cloth = cloth;
    m_HasClothBounds = false;
    // The vertex buffer stays: a cloth rebuilt during the exchange unlinks
    // and links again while it holds pointers into it.
    if (cloth == nullptr)
    {
        // Without the cloth the bones decide again, so both its box and its vertices are out of
        // date.
        m_DirtyAABB = true;
        m_NeedsSkinningBeforeDraw = true;
    }
}

void SkinnedMeshRenderer::SetClothWorldBounds(const AABB& bounds)
{
    m_ClothWorldBounds = bounds;
    m_HasClothBounds = true;
}

void SkinnedMeshRenderer::SkinForCloth()
{
    if (m_Cloth == nullptr)
        return;
    EndCurrentSkinningInstance();
    SkinMeshInfo* info = PrepareSkin(kLeaveDeviceBuffer);
    if (info == nullptr)
        return;
    // The animator's matrices first, then the vertices at once: the cloth
    // reads them in the same frame.
    if (info->fence.group != nullptr)
        CompleteFenceInternal(info->fence);
    m_ClothVertices.resize_uninitialized(size_t(info->outStride) * size_t(info->vertexCount));
    info->outVertices = m_ClothVertices.data();
    DeformSkinnedMesh(*info);
    // Offsets and stride are copied out before info is freed, and the vertices stay in
    // m_ClothVertices, which outlives it. A channel that was not skinned is passed as null.
    uint8_t* vertices = m_ClothVertices.data();
    void* normals = info->skinNormals ? vertices + info->normalOffset : nullptr;
    void* tangents = info->skinTangents ? vertices + info->tangentOffset : nullptr;
    const unsigned long stride = (unsigned long)(info->outStride);
    SkinMeshInfo::Deallocate(info);
    if (IPhysics* physics = GetIPhysics())
        physics->SetUpSkinnedBuffersOnSkinnedCloth(*m_Cloth, vertices, normals, tangents, stride, false);
}

// Second half of the cloth path: SkinForCloth must have filled m_ClothVertices, otherwise this
// returns. Bounds are updated even without a device; the vertex upload needs one.
void SkinnedMeshRenderer::UploadCloth()
{
    if (m_Cloth == nullptr || m_ClothVertices.empty())
        return;
    if (m_HasClothBounds)
    {
        const Transform* root = GetActualRootBone();
        // In the root's full local space: the transform update shows it
        // again through the root's full matrix.
        if (root != nullptr)
            TransformAABB(m_ClothWorldBounds, root->GetWorldToLocalMatrix(), m_AABB);
        else
            m_AABB = m_ClothWorldBounds;
        m_DirtyAABB = false;
        BoundsChanged();
    }
    if (!IsGfxDevice())
        return;
    GfxDevice& device = GetGfxDevice();
    if (m_SkinnedVertices == nullptr)
        m_SkinnedVertices = device.CreateVertexBuffer();
    if (m_SkinnedVertices == nullptr)
        return;
    const GfxBufferMode mode = GfxBufferMode(int(device.GetRenderer()) == 0 ? 2 : 1);
    device.UpdateVertexBuffer(m_SkinnedVertices, mode, kGfxBufferLabelDefault, m_ClothVertices.size(),
                              m_ClothVertices.data(), 0);
}

void SkinnedMeshRenderer::UpdateAllSkinnedMeshes(int updateType, const dynamic_array<SkinnedMeshRenderer*>& renderers)
{
    if (updateType != 0)
        return;
    for (SkinnedMeshRenderer* renderer : renderers)
        renderer->SkinForCloth();
}

void SkinnedMeshRenderer::UploadCloths(const dynamic_array<SkinnedMeshRenderer*>& renderers)
{
    for (SkinnedMeshRenderer* renderer : renderers)
        renderer->UploadCloth();
}

// Base fields come first, and the order below is the stored order. Weights are saved as they
// stand, so their number may differ from the mesh's channels; GetBlendShapeWeight and
// GetActiveBlendShapeCount clamp for that.
template <class TransferFunction>
void SkinnedMeshRenderer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_Quality, "m_Quality", 2048);
    transfer.Transfer(m_UpdateWhenOffscreen, "m_UpdateWhenOffscreen", 2048);
    transfer.Align();
    transfer.Transfer(m_Mesh, "m_Mesh");
    transfer.Transfer(m_Bones, "m_Bones", 1);
    transfer.Align();
    transfer.Transfer(m_BlendShapeWeights, "m_BlendShapeWeights");
    transfer.Transfer(m_RootBone, "m_RootBone");
    transfer.Transfer(m_AABB, "m_AABB");
    transfer.Transfer(m_DirtyAABB, "m_DirtyAABB", 1);
    transfer.Align();
}
const ObjectTransferRedirects<SkinnedMeshRenderer> SkinnedMeshRenderer::kTransferRedirects;

void SkinnedMeshRenderer::InitializeClass()
{
    // Data stored under the first field name is read into the second, so a saved m_LodMesh fills
    // m_Mesh.
    RegisterAllowNameConversion("SkinnedMeshRenderer", "m_LodMesh", "m_Mesh");
    RegisterAllowNameConversion("SkinnedMeshRenderer", "m_Animation", "m_DisableAnimationWhenOffscreen");
    // The two visibility messages drive m_IsVisible and with it the active list; the mesh message
    // drops the cached pointer so that skinning and drawing stop.
    GameObject::RegisterMessageHandler(kClassID, kBecameVisible, &SkinnedBecameVisible, kMessageParameterNone);
    GameObject::RegisterMessageHandler(kClassID, kBecameInvisible, &SkinnedBecameInvisible, kMessageParameterNone);
    GameObject::RegisterMessageHandler(kClassID, kDidDeleteMesh, &SkinnedMeshDeleted, ClassID_Mesh);
    InitializeBlendShapeAnimationBindingInterface();
}

void SkinnedMeshRenderer::CleanupClass()
{
    CleanupBlendShapeAnimationBindingInterface();
}

void RegisterClass_SkinnedMeshRenderer()
{
    RegisterInitializeClassCallback(ClassID_SkinnedMeshRenderer, &SkinnedMeshRenderer::RegisterClass,
                                    &SkinnedMeshRenderer::InitializeClass, &SkinnedMeshRenderer::CleanupClass,
                                    nullptr);
}
