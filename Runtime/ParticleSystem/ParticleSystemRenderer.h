// The renderer of a particle system: its drawing settings, up to four
// particle meshes, the local bounds of the particles it draws, and the
// drawing itself (quads in view space through the device's dynamic buffer,
// or baked meshes). One renderer draws its own system and, recursively, the
// systems of child game objects that have no renderer of their own.
#pragma once

#include <cstdint>

#include "Runtime/Containers/LinkedList.h"
#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Graphics/Renderer/Renderer.h"
#include "Runtime/ParticleSystem/ParticleSystemSort.h"

class Mesh;
class ParticleSystem;
struct BatchInstanceData;
struct ParticleSystemParticles;
struct ParticleSystemParticlesTempData;

enum ParticleSystemRenderMode : int32_t
{
    kRenderCameraBillboard = 0,
    kRenderStretchedBillboard = 1,
    kRenderHorizontalBillboard = 2,
    kRenderVerticalBillboard = 3,
    kRenderMeshParticle = 4,
};

struct ParticleSystemRendererData
{
    int32_t renderMode = kRenderCameraBillboard;
    int32_t sortMode = kSortUnsorted;
    float maxParticleSize = 0.5f;
    float cameraVelocityScale = 0.0f;
    float velocityScale = 0.0f;
    float lengthScale = 2.0f;
    float sortingFudge = 0.0f;
    float normalDirection = 1.0f;
};

// The renderer kind the batcher keys on.
inline constexpr uint8_t kRendererParticleSystem = 8;

class ParticleSystemRenderer : public Renderer
{
public:
    static constexpr int32_t kClassID = ClassID_ParticleSystemRenderer;
    static constexpr int kMaxMeshes = 4;
    // Particles of one quad chunk or batch: four 52-byte corners each.
    static constexpr uint32_t kMaxParticlesPerChunk = 5333;
    using Super = Renderer;
    static void RegisterClass() { RegisterObjectClass<ParticleSystemRenderer>("ParticleSystemRenderer", false); }
    static void InitializeClass();

    ParticleSystemRenderer(MemLabelId label, ObjectCreationMode mode);
    ~ParticleSystemRenderer() override;
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }

    void MainThreadCleanup() override;
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    void Reset() override;
    void RendererBecameVisible() override;
    void RendererBecameInvisible() override;
    void UpdateLocalAABB() override;
    void UpdateTransformInfo() override;
    void UpdateRenderer() override;
    void Render(int subsetIndex, const ChannelAssigns& channels) override;
    bool AllowsBatching() const override { return m_Data.renderMode != kRenderMeshParticle; }
    void RenderMultiple(const void* batchData, const ChannelAssigns& channels) override;
    float GetSortingFudge() const override { return m_Data.sortingFudge; }

    // From the system's last update stage: the local bounds of the drawn tree.
    void Update(const AABB& localBounds);
    const AABB& GetLocalAABB() const { return m_LocalBounds; }
    void UpdateCachedMesh();
    void OnDidDeleteMesh(const Mesh* mesh);

    ParticleSystemRendererData& GetData() { return m_Data; }
    const ParticleSystemRendererData& GetData() const { return m_Data; }
    ParticleSystemRenderMode GetRenderMode() const { return ParticleSystemRenderMode(m_Data.renderMode); }
    void SetMesh(int slot, PPtr<Mesh> mesh) { m_Mesh[slot] = mesh; }
    PPtr<Mesh> GetMesh(int slot) const { return m_Mesh[slot]; }
    Mesh* GetCachedMesh(int slot) const { return m_CachedMesh[slot]; }
    const dynamic_array<uint16_t>& GetCachedIndices(int slot) const { return m_CachedIndices[slot]; }
    bool IsMeshNodeLinked(int slot) const { return m_MeshNodes[slot].IsInList(); }

    // The tree this renderer draws: the root system and every descendant
    // reached without passing a game object that has a renderer of its own.
    static void CalculateTotalParticleCount(uint32_t& count, const ParticleSystem& system, bool isRoot);
    static void SetUsesAxisOfRotationRec(ParticleSystem& system, bool isRoot);
    static void CombineBoundsRec(const ParticleSystem& system, MinMaxAABB& bounds, bool isRoot);
    static void CombineParticleBuffersRec(size_t& offset, ParticleSystemParticles& combined,
                                          ParticleSystemParticlesTempData& temp, const ParticleSystem& system,
                                          bool isRoot, bool needsAxisOfRotation);
    // One renderer's draw; with a destination the quads go there instead of
    // into chunks of their own.
    static void RenderInternal(ParticleSystem& system, ParticleSystemRenderer& renderer,
                               const ChannelAssigns& channels, uint8_t* destination, uint32_t totalParticles);

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    static const ObjectTransferRedirects<ParticleSystemRenderer> kTransferRedirects;

private:
    void RenderBatch(const BatchInstanceData* instances, uint32_t count, uint32_t totalParticles,
                     const ChannelAssigns& channels);
    bool AskChunk(uint32_t vertices, void** out);
    void CatchUpAfterCulling();

    ParticleSystemRendererData m_Data;
    Mesh* m_CachedMesh[kMaxMeshes] = {};
    ListNode<Object> m_MeshNodes[kMaxMeshes];
    dynamic_array<uint16_t> m_CachedIndices[kMaxMeshes];
    PPtr<Mesh> m_Mesh[kMaxMeshes];
    AABB m_LocalBounds = AABB::zero;
    // A buffer that refused a chunk twice is told once per renderer.
    bool m_WarnedChunkRefused = false;
};

void RegisterClass_ParticleSystemRenderer();
