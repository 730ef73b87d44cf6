// A collider shaped like a mesh: a kit convex mesh when convex, else a kit
// triangle mesh. The cooked meshes are the mesh's own, shared by every
// collider at a scale the kit applies; a sheared or mirrored scale gets a
// private mesh with the scale baked in. Non-convex colliders cannot be
// triggers or sit on a moving body: such a creation leaves no shape and an
// error the manager logs at the next fixed step.
#pragma once

#include "Runtime/Dynamics/Collider.h"
#include "Runtime/Dynamics/PhysicsManager.h"

class Mesh;

class MeshCollider final : public Collider
{
public:
    static constexpr int32_t kClassID = ClassID_MeshCollider;
    using Super = Collider;
    static const ObjectTransferRedirects<MeshCollider> kTransferRedirects;
    static void RegisterClass();
    static void InitializeClass();

    MeshCollider(MemLabelId label, ObjectCreationMode mode);
    ~MeshCollider() override;
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }
    void MainThreadCleanup() override;
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void Reset() override;
    void SetIsTrigger(bool trigger) override;
    void Create(const Rigidbody* ignoreBody) override;
    void ScaleChanged() override;
    void Cleanup() override;
    void TransformChanged(int flags) override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void SetConvex(bool convex);
    bool GetConvex() const { return m_Convex; }
    void SetSharedMesh(PPtr<Mesh> mesh);
    PPtr<Mesh> GetSharedMesh() const { return m_Mesh; }
    bool IsShared() const { return m_Shared; }
    // The kit mesh for the current scale and the scale to give it; null for none.
    void* ExtractMeshGeometry(Vector3f& scale);
    bool IsScaleBakingRequired() const;
    // For the setup error's message: the mesh asset path and the mesh name.
    std::string GetMeshDescription() const;

private:
    void CreateShape(void* kitMesh, const Rigidbody* ignoreBody, const Vector3f& scale);

    bool m_Convex = false;
    bool m_Shared = false;
    PPtr<Mesh> m_Mesh;
    int32_t m_CreatedMesh = 0;
    ListNode<Object> m_MeshNode;
    PhysicsSetupError m_SetupError;
};

void RegisterClass_MeshCollider();
