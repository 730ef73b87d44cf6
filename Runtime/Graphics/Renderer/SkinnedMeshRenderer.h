// A renderer that draws a mesh deformed every frame by bones (transforms of
// the scene) and blend shapes. The visible, enabled renderers on active game
// objects are skinned once a frame in one batch: each prepares a work item
// (SkinMeshInfo) that the device runs as a geometry job straight into the
// renderer's own vertex buffer, or that the device skins on the GPU; the
// draw then binds that buffer as the mesh's first vertex stream. Its bounds
// follow the bones so that culling works while the mesh moves.
//
// A renderer without bone transforms whose mesh names its bones by path
// takes them from the skeleton of the animator above it (one without
// transforms): a job computes the skin matrices from the animator's pose
// once its write is done, through the animation module's interface.
#pragma once

#include <cstdint>

#include "Runtime/Containers/LinkedList.h"
#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Graphics/Renderer/Renderer.h"
#include "Runtime/Jobs/JobTypes.h"

class GfxDevice;
class JobBatchDispatcher;
struct AnimatorSkinJob;
class GPUSkinPoseBuffer;
class Matrix4x4f;
class Mesh;
class VertexBuffer;
struct GeometryJobInstruction;
struct SkinMeshInfo;
namespace Ludra
{
class Cloth;
}

// What the renderer reads of the project's settings, given by their owner:
// the current quality level's bones per vertex (1, 2 or 4) and the player's
// GPU skinning switch. Unset, four bones and skinning on the CPU.
struct SkinnedMeshSettings
{
    int (*bonesPerVertex)() = nullptr;
    bool (*gpuSkinning)() = nullptr;
};
void SetSkinnedMeshSettings(const SkinnedMeshSettings& settings);

class SkinnedMeshRenderer : public Renderer
{
public:
    static constexpr int32_t kClassID = ClassID_SkinnedMeshRenderer;
    using Super = Renderer;
    static void RegisterClass() { RegisterObjectClass<SkinnedMeshRenderer>("SkinnedMeshRenderer", false); }
    static void InitializeClass();
    static void CleanupClass();

    // Flags of PrepareSkin.
    enum : uint32_t
    {
        kLeaveDeviceBuffer = 1,
        kSkinIntoCPUVertices = 2,
        kAllowGPUSkinning = 8,
    };

    SkinnedMeshRenderer(MemLabelId label, ObjectCreationMode mode);
    ~SkinnedMeshRenderer() override;

    int32_t GetClassIDVirtualInternal() const override { return kClassID; }
    void MainThreadCleanup() override;
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void Reset() override;
    void Deactivate(DeactivateOperation operation) override;
    void UpdateTransformInfo() override;
    void UpdateRenderer() override;
    void Render(int subsetIndex, const ChannelAssigns& channels) override;

    Mesh* GetMesh() const { return m_CachedMesh; }
    PPtr<Mesh> GetSharedMesh() const { return m_Mesh; }
    void SetMesh(PPtr<Mesh> mesh);
    const dynamic_array<PPtr<Transform>>& GetBones() const { return m_Bones; }
    void SetBones(const dynamic_array<PPtr<Transform>>& bones);
    void SetRootBone(PPtr<Transform> root);
    // The root bone when it is loaded, else the renderer's own transform; the
    // object table is read without loading anything.
    Transform* GetActualRootBone() const;
    int32_t GetQuality() const { return m_Quality; }
    void SetQuality(int32_t quality);
    bool GetUpdateWhenOffscreen() const { return m_UpdateWhenOffscreen; }
    void SetUpdateWhenOffscreen(bool update);
    const AABB& GetLocalBounds() const { return m_AABB; }

    // The weight when index < min(weights, channels), else 0.
    float GetBlendShapeWeight(uint32_t index) const;
    // Grows the weights to the mesh's channel count when needed; an index
    // past the channels logs the error and changes nothing.
    void SetBlendShapeWeight(uint32_t index, float weight);
    // 1 + the last weight above 0.0001 among the first min(weights, channels).
    int32_t GetActiveBlendShapeCount() const;

    // World poses of the first n bones (identity for a missing transform);
    // false unless 1 <= n <= the bone count and one transform exists.
    // Without bone transforms, the poses of the animator's skeleton nodes
    // the bones map onto (false when they map onto none).
    bool CalculateAnimatedPoses(Matrix4x4f* poses, size_t n);
    bool CalculateAnimatedPosesWithRoot(const Matrix4x4f& root, Matrix4x4f* poses, size_t n);
    // root x pose x bind pose, per bone.
    bool CalculateSkinningMatrices(const Matrix4x4f& root, Matrix4x4f* matrices, size_t n);
    bool CalculateBoneBasedBounds(const Matrix4x4f* poses, size_t n, MinMaxAABB& out) const;
    bool CalculateRootLocalSpaceBounds(MinMaxAABB& out);

    // Maps the mesh's bone path hashes onto the skeleton of the first
    // animator on this object or above it; the binding stays empty when the
    // hashes and bind poses differ in number (logged), without an animator
    // or the animation module, or when a bone is not in its skeleton.
    void CreateCachedAnimatorBinding();
    // Forgets the animator after its skin-matrices job has finished.
    void ClearCachedAnimatorBinding();
    const dynamic_array<uint16_t>& GetAnimatorBinding() const { return m_AnimatorBinding; }
    Object* GetBoundAnimator() const { return m_Animator; }

    bool DoesQualifyForGPUSkinning() const;
    // The item for this frame, or null (no mesh, no sub-meshes, influences
    // naming missing bones, no memory).
    // Animator matrix jobs go through the dispatcher when one is given.
    SkinMeshInfo* PrepareSkin(uint32_t flags, JobBatchDispatcher* dispatcher = nullptr);
    // Hands one prepared item on: a GPU item is skinned by the device now, a
    // CPU item becomes an instruction appended at instructions[count++].
    void SkinMesh(SkinMeshInfo* info, bool lastGPU, GfxDevice& device, GeometryJobInstruction* instructions,
                  uint32_t& count);
    // Prepares, submits and schedules this renderer's item at once.
    bool SkinMeshImmediate();
    // Waits for this renderer's skinning job, if one runs.
    void EndCurrentSkinningInstance();

    // Skins every renderer in the active list, in list order, through one
    // call to the device; a renderer with a cloth is skinned for its cloth
    // instead.
    static void UpdateAllSkinnedMeshes();

    // The cloth that simulates this renderer: while it is set, the mesh is
    // skinned on the CPU for the cloth, which writes its simulated vertices
    // back into the same buffer, and the renderer draws what was uploaded.
    void SetCloth(Ludra::Cloth* cloth);
    Ludra::Cloth* GetCloth() const { return m_Cloth; }
    // The interleaved vertices of the mesh's first stream handed to the cloth.
    const dynamic_array<uint8_t>& GetClothVertices() const { return m_ClothVertices; }
    // The cloth's world bounds after its read-back: the bounds from the next upload.
    void SetClothWorldBounds(const AABB& bounds);
    // Skins the listed renderers for their cloths (update type 0) and hands
    // each cloth its buffers through the physics interface.
    static void UpdateAllSkinnedMeshes(int updateType, const dynamic_array<SkinnedMeshRenderer*>& renderers);
    // Uploads what the cloths wrote back and takes their bounds.
    static void UploadCloths(const dynamic_array<SkinnedMeshRenderer*>& renderers);
    static size_t GetActiveSkinnedMeshCount();
    bool IsInActiveList() const { return m_ActiveNode.IsInList(); }

    void BecameVisible();
    void BecameInvisible();
    void MeshWasDeleted();
    void UpdateCachedMesh();

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    static const ObjectTransferRedirects<SkinnedMeshRenderer> kTransferRedirects;

private:
    int BonesPerVertex() const;
    void UpdateVisibleSkinnedMeshQueue();
    bool HasAnimatorBinding();
    void SkinForCloth();
    void UploadCloth();
    // The skin-matrices job's record for n bones into out, holding the
    // mesh's data (its bind poses) when asked; null without a binding.
    AnimatorSkinJob* CreateSkinMatricesJob(Matrix4x4f* out, size_t n, bool withMeshData);
    void WaitForSkinMatrices();
    static void AnimatorModified(void* userData, Object* sender, int32_t eventKind);

    // The last animator matrix job scheduled for this renderer.
    JobFence m_SkinMatricesFence;
    uint32_t m_GeometryJobID = 0;
    PPtr<Mesh> m_Mesh;
    Mesh* m_CachedMesh = nullptr;
    dynamic_array<PPtr<Transform>> m_Bones;
    PPtr<Transform> m_RootBone;
    // The animator's skeleton node of each mesh bone, and of the root bone.
    dynamic_array<uint16_t> m_AnimatorBinding;
    uint16_t m_AnimatorRootIndex = 0;
    Object* m_Animator = nullptr;
    uint32_t m_ChannelCount = 0;
    dynamic_array<float> m_BlendShapeWeights;
    AABB m_AABB = AABB::zero;
    int32_t m_Quality = 0;
    bool m_UpdateWhenOffscreen = false;
    bool m_DirtyAABB = true;
    bool m_IsVisible = false;
    VertexBuffer* m_SkinnedVertices = nullptr;
    bool m_NeedsSkinningBeforeDraw = false;
    GPUSkinPoseBuffer* m_PoseBuffer = nullptr;
    ListNode<Object> m_MeshNode;
    ListNode<SkinnedMeshRenderer> m_ActiveNode;
    Ludra::Cloth* m_Cloth = nullptr;
    dynamic_array<uint8_t> m_ClothVertices;
    AABB m_ClothWorldBounds = AABB::zero;
    bool m_HasClothBounds = false;
};

void RegisterClass_SkinnedMeshRenderer();
