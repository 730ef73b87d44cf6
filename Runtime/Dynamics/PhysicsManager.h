// The project's 3D physics settings and the owner of the running scene: its
// class start-up starts the kit once per process and creates the scene every
// collider joins; it answers the scene queries and decides which shape
// pairs collide.
#pragma once

#include <cstdint>
#include <vector>

#include "Platform/Native/PhysicsKit/PhysicsKit.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/ObjectDefines.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Interfaces/IRaycast.h"
#include "Runtime/Math/Vector3.h"

class Collider;
class PhysicMaterial;
class Ray;

class PhysicsManager final : public GlobalGameManager, public PxSimulationEventCallback
{
public:
    static constexpr int32_t kClassID = ClassID_PhysicsManager;
    using Super = GlobalGameManager;
    static const ObjectTransferRedirects<PhysicsManager> kTransferRedirects;
    static void RegisterClass();
    // Once a process: the kit, the main scene, the player-loop hooks and the
    // ray-cast interface; CleanupClass undoes it.
    static void InitializeClass();
    static void CleanupClass();

    PhysicsManager(MemLabelId label, ObjectCreationMode mode);
    ~PhysicsManager() override;
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void Reset() override;
    void MainThreadCleanup() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    const Vector3f& GetGravity() const { return m_Gravity; }
    // Stored, and given to the running scene.
    void SetGravity(const Vector3f& gravity);
    float GetSleepThreshold() const { return m_SleepThreshold; }
    float GetDefaultContactOffset() const { return m_DefaultContactOffset; }
    // Logs and keeps the old value unless the offset is above zero.
    void SetDefaultContactOffset(float offset);
    float GetBounceThreshold() const { return m_BounceThreshold; }
    int32_t GetSolverIterationCount() const { return m_SolverIterationCount; }
    bool GetRaycastsHitTriggers() const { return m_RaycastsHitTriggers; }
    void SetRaycastsHitTriggers(bool value) { m_RaycastsHitTriggers = value; }
    bool GetEnableAdaptiveForce() const { return m_EnableAdaptiveForce; }
    PPtr<PhysicMaterial> GetDefaultMaterial() const { return m_DefaultMaterial; }
    PhysicMaterial* GetDefaultMaterialObject() const { return m_DefaultMaterialObject; }
    // Entry i, bit j: layers i and j collide.
    uint32_t GetLayerCollisionMask(int layer) const;
    void SetLayerCollisionMask(int layer, uint32_t mask);

    // True when the two layers must not collide; a layer outside 0..31 is
    // logged and collides. Only entry a is read.
    bool GetIgnoreCollision(int a, int b) const;
    // True when the colliders the filter words name ignore each other.
    bool GetIgnoreCollision(const PxFilterData& a, const PxFilterData& b) const;

    // The closest hit within the distance among shapes of the masked layers;
    // the direction is unit length.
    bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit, int32_t layerMask);
    // Every such hit, in the kit's order, in the manager's own list, which the
    // next call overwrites.
    const dynamic_array<RaycastHit>& RaycastAll(const Ray& ray, float maxDistance, int32_t layerMask);

    // The frame's hooks. Bodies, the simulation step, its reports and
    // interpolation come with the rigid body; until then a step moves nothing.
    void FixedUpdate();
    void Update();
    void UpdateCloths();
    void ResetInterpolatedTransformPosition();

    // After a scene unload that left the scene without actors: a new scene.
    void RecreateScene();
    void SetupDefaultMaterial();

    // What the kit's start-up left: null when it failed.
    static PxPhysics* GetDynamicsSDK();
    static PxScene* GetDynamicsScene();
    static PxMaterial* GetDefaultPxMaterial();

private:
    Vector3f m_Gravity;
    float m_SleepThreshold;
    float m_DefaultContactOffset;
    float m_BounceThreshold;
    bool m_RaycastsHitTriggers;
    bool m_EnableAdaptiveForce;
    PPtr<PhysicMaterial> m_DefaultMaterial;
    PhysicMaterial* m_DefaultMaterialObject = nullptr;
    int32_t m_SolverIterationCount;
    std::vector<int32_t> m_ColliderClasses;
    std::vector<uint32_t> m_LayerCollisionMatrix;
    dynamic_array<PxRaycastHit> m_RaycastHitBuffer;
    dynamic_array<RaycastHit> m_RaycastHits;
    bool m_HasRigidbodies = false;
};

PhysicsManager& GetPhysicsManager();
PhysicsManager* GetPhysicsManagerPtr();

// The shape-pair filter of the main scene: layers, ignored pairs, triggers
// and the notifications either shape asked for.
uint16_t _SimulationFilterShader(PxFilterObjectAttributes attributes0, PxFilterData filterData0,
                                 PxFilterObjectAttributes attributes1, PxFilterData filterData1, uint16_t& pairFlags,
                                 const void* constantBlock, uint32_t constantBlockSize);

// A collider's identity in two filter words (low and high 32 bits of its
// address: this host's pointers need both), and back.
void SelfPointerToWords(const Collider* collider, uint32_t& word1, uint32_t& word3);
Collider* WordsToPointer(uint32_t word1, uint32_t word3);

void RegisterClass_PhysicsManager();
