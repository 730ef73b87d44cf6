// Makes the mesh of the skinned renderer on its game object behave like
// cloth: one kit cloth in the manager's clothing scene, built from the
// renderer's mesh welded into particles. Every frame the renderer hands over
// its freshly skinned vertices, which become the cloth's target pose and its
// motion and separation constraints; after the clothing scene's step the
// simulated vertices (blended in after enabling) and their normals go back
// into the renderer's buffers. Sphere and capsule colliders it names push
// the particles away.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "Platform/Native/PhysicsKit/PhysicsKitCloth.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Math/Vector3.h"

class CapsuleCollider;
class Mesh;
class SkinnedMeshRenderer;
class SphereCollider;
class Transform;

// Per particle: how far it may leave its skinned place (0 or less pins it)
// and how far behind the skinned surface it is held.
struct ClothConstrainCoefficients
{
    float maxDistance = 3.4028235e38f;
    float collisionSphereDistance = 3.4028235e38f;

    static const char* GetTypeString() { return "ClothConstrainCoefficients"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(maxDistance, "maxDistance");
        transfer.Transfer(collisionSphereDistance, "collisionSphereDistance");
    }
};

// Two sphere colliders: a capsule between them, or one sphere.
struct ClothSphereColliderPair
{
    PPtr<SphereCollider> first;
    PPtr<SphereCollider> second;

    static const char* GetTypeString() { return "ClothSphereColliderPair"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(first, "first");
        transfer.Transfer(second, "second");
    }
};

namespace Ludra
{
class Cloth final : public Behaviour
{
public:
    static constexpr int32_t kClassID = ClassID_Cloth;
    using Super = Behaviour;
    static const ObjectTransferRedirects<Cloth> kTransferRedirects;
    static void RegisterClass();

    // Longest lists a file may give.
    static constexpr uint32_t kMaxColliderEntries = 1024;

    Cloth(MemLabelId label, ObjectCreationMode mode);
    ~Cloth() override;
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void Reset() override;
    void CheckConsistency() override;
    void Deactivate(DeactivateOperation operation) override;
    void LateUpdate() override;
    void SetEnabled(bool enabled) override;
    void AddToManager() override;
    void RemoveFromManager() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Builds the simulation mesh and the kit cloth from the renderer's mesh.
    void Create();
    void Cleanup();
    void ApplyConfiguration();
    // Adds 1 (true) or -1 to the suspension count; a suspended cloth sleeps.
    void SetSuspended(bool suspended);

    // One frame's skinned vertices (indexed by mesh vertex, stride bytes
    // apart; normals may be absent), and the simulated ones written back.
    void SetUpSkinnedBuffers(void* positions, void* normals, void* tangents, size_t stride);
    void ReadBackSkinnedBuffers();

    void SetStretchingStiffness(float value);
    void SetBendingStiffness(float value);
    void SetUseTethers(bool value);
    void SetUseGravity(bool value);
    void SetDamping(float value);
    void SetExternalAcceleration(const Vector3f& value) { m_ExternalAcceleration = value; }
    void SetRandomAcceleration(const Vector3f& value) { m_RandomAcceleration = value; }
    void SetWorldVelocityScale(float value) { m_WorldVelocityScale = value; }
    void SetWorldAccelerationScale(float value);
    void SetFriction(float value);
    void SetCollisionMassScale(float value);
    void SetUseContinuousCollision(bool value);
    void SetUseVirtualParticles(bool value);
    void SetSolverFrequency(uint32_t value);
    void SetSleepThreshold(float value);
    void SetCoefficients(const std::vector<ClothConstrainCoefficients>& coefficients);
    void SetSphereColliders(const std::vector<ClothSphereColliderPair>& pairs);
    void SetCapsuleColliders(const std::vector<PPtr<CapsuleCollider>>& capsules);

    float GetStretchingStiffness() const { return m_StretchingStiffness; }
    float GetBendingStiffness() const { return m_BendingStiffness; }
    float GetDamping() const { return m_Damping; }
    float GetFriction() const { return m_Friction; }
    uint32_t GetSolverFrequency() const { return m_SolverFrequency; }
    float GetSleepThreshold() const { return m_SleepThreshold; }
    const std::vector<ClothConstrainCoefficients>& GetCoefficients() const { return m_Coefficients; }
    const std::vector<ClothSphereColliderPair>& GetSphereColliders() const { return m_SphereColliders; }
    const std::vector<PPtr<CapsuleCollider>>& GetCapsuleColliders() const { return m_CapsuleColliders; }

    PxCloth* GetKitCloth() const { return m_Cloth; }
    uint32_t GetParticleCount() const { return m_ParticleCount; }
    // For each mesh vertex, its particle.
    const std::vector<uint16_t>& GetVertexMap() const { return m_VertexMap; }
    const std::vector<PxVec3>& GetParticleNormals() const { return m_Normals; }
    // The collision shapes of the kit cloth: distinct spheres and the
    // capsules' sphere pairs.
    uint32_t GetSphereCount() const { return uint32_t(m_Spheres.size()); }
    const std::vector<std::pair<uint32_t, uint32_t>>& GetCapsules() const { return m_CapsulePairs; }
    float GetBlendWeight() const { return m_BlendWeight; }
    bool HasPinnedParticles() const { return m_HasPinnedParticles; }
    // The acceleration the last late update gave the kit cloth.
    const Vector3f& GetAppliedAcceleration() const { return m_AppliedAcceleration; }
    const AABB& GetWorldBounds() const { return m_WorldBounds; }

private:
    SkinnedMeshRenderer* FindRenderer() const;
    void LinkRenderer(SkinnedMeshRenderer& renderer);
    Transform* RootBone() const;
    void SetupColliders();
    void UpdateColliders();
    void UpdateNormals();
    void RefreshWorldBounds();

    float m_StretchingStiffness = 1;
    float m_BendingStiffness = 0;
    bool m_UseTethers = true;
    bool m_UseGravity = true;
    float m_Damping = 0;
    Vector3f m_ExternalAcceleration = Vector3f(0, 0, 0);
    Vector3f m_RandomAcceleration = Vector3f(0, 0, 0);
    float m_WorldVelocityScale = 0.5f;
    float m_WorldAccelerationScale = 1;
    float m_Friction = 0.5f;
    float m_CollisionMassScale = 0;
    bool m_UseContinuousCollision = true;
    bool m_UseVirtualParticles = true;
    uint32_t m_SolverFrequency = 120;
    float m_SleepThreshold = 0.1f;
    std::vector<ClothConstrainCoefficients> m_Coefficients;
    std::vector<PPtr<CapsuleCollider>> m_CapsuleColliders;
    std::vector<ClothSphereColliderPair> m_SphereColliders;

    PxCloth* m_Cloth = nullptr;
    PxClothFabric* m_Fabric = nullptr;
    BehaviourListNode m_LateUpdateNode;
    PPtr<SkinnedMeshRenderer> m_LinkedRenderer;
    // The simulation mesh.
    Mesh* m_Mesh = nullptr;
    uint32_t m_MeshVertexCount = 0;
    uint32_t m_ParticleCount = 0;
    std::vector<uint16_t> m_VertexMap;
    std::vector<uint16_t> m_Triangles;
    std::vector<PxVec3> m_Positions;
    std::vector<PxVec3> m_Normals;
    // This frame's skinned targets, handed to the kit at set-up and blended
    // with at read-back; kept so neither allocates a frame.
    std::vector<PxClothParticleMotionConstraint> m_MotionConstraints;
    std::vector<PxClothParticleSeparationConstraint> m_SeparationConstraints;
    uint8_t* m_SkinnedPositions = nullptr;
    uint8_t* m_SkinnedNormals = nullptr;
    size_t m_SkinnedStride = 0;
    // Collision shapes.
    std::vector<PPtr<SphereCollider>> m_Spheres;
    std::vector<std::pair<uint32_t, uint32_t>> m_CapsulePairs;
    std::vector<PxClothCollisionSphere> m_SphereBuffer;
    // Blending in, suspension and requests.
    float m_BlendWeight = 1;
    float m_BlendTarget = 1;
    float m_BlendTime = 0;
    int m_SuspendCount = 0;
    bool m_AsleepBySuspension = false;
    bool m_WakeUpRequest = false;
    bool m_ResetRequest = true;
    bool m_HasPinnedParticles = false;
    Vector3f m_PreviousRootPosition = Vector3f(0, 0, 0);
    Vector3f m_AppliedAcceleration = Vector3f(0, 0, 0);
    AABB m_WorldBounds = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
};
}  // namespace Ludra

// The cloth's random numbers: one xorshift128 state for every cloth.
uint32_t ClothRandomNext();
void ClothRandomReset();

void RegisterClass_Cloth();
