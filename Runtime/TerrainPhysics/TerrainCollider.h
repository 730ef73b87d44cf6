// A collider shaped by a terrain's heightmap (class 154): one kit height-field
// shape at the terrain's position, never rotated or scaled, and, while the
// world plays, static actors that carry the box, sphere and capsule
// colliders of the terrain's tree prototypes, grouped into a square grid of
// cells of about 64 trees each.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Dynamics/Collider.h"
#include "Runtime/Terrain/Heightmap.h"

class TerrainData;

class TerrainCollider final : public Collider, public HeightmapCollider
{
public:
    static constexpr int32_t kClassID = ClassID_TerrainCollider;
    using Super = Collider;
    static const ObjectTransferRedirects<TerrainCollider> kTransferRedirects;
    static void RegisterClass();
    static void InitializeClass();

    TerrainCollider(MemLabelId label, ObjectCreationMode mode);
    ~TerrainCollider() override;
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }
    void MainThreadCleanup() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    bool SupportsTrigger() const override { return false; }
    void SetIsTrigger(bool trigger) override;
    bool GetIsTrigger() const override { return false; }
    void Create(const Rigidbody* ignoreBody) override;
    void ScaleChanged() override {}
    void Cleanup() override;
    void GetPositionAndRotation(const Transform& transform, Matrix4x4f& frame) const override;
    void TransformChanged(int flags) override;
    void FetchPoseFromTransform() override;
    void RebuildFromHeightmap() override { Create(nullptr); }

    void SetTerrainData(TerrainData* terrainData);
    TerrainData* GetTerrainData() const;
    void SetEnableTreeColliders(bool enable) { m_EnableTreeColliders = enable; }
    bool GetEnableTreeColliders() const { return m_EnableTreeColliders; }
    // The grid of tree actors, row by row; entries without trees are null.
    const std::vector<PxRigidActor*>& GetTreeActors() const { return m_TreeActors; }

    void CreateTrees();
    void CleanupTreeColliders();
    // The terrain data's change flags: 256 (going away) releases everything.
    void OnTerrainChanged(int32_t flags);

private:
    PPtr<TerrainData> m_TerrainData;
    bool m_EnableTreeColliders = true;
    std::vector<PxRigidActor*> m_TreeActors;
};

void RegisterClass_TerrainCollider();
