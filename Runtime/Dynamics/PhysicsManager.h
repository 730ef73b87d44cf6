// The project's 3D physics settings and the owner of the running scene: its
// class start-up starts the kit once per process and creates the scene every
// collider joins; it answers the scene queries, decides which shape pairs
// collide, steps the scene in every fixed step (writing poses back parents
// first), interpolates bodies between steps, and turns the kit's pair
// reports into messages after the step.
#pragma once

#include <cstdint>
#include <vector>

#include "Platform/Native/PhysicsKit/PhysicsKit.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/ObjectDefines.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/BaseClasses/MessageParameters.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Containers/LinkedList.h"
#include "Runtime/Containers/dynamic_array.h"
#include "Runtime/Interfaces/IRaycast.h"
#include "Runtime/Math/Vector3.h"

#include <map>
#include <string>
#include <utility>

class Collider;
class PhysicMaterial;
class SkinnedMeshRenderer;
class Ray;
class Rigidbody;
struct RigidbodyInterpolationInfo;

// A creation error a collider could not report where it happened: logged
// once, with the object's place, at the next fixed step.
struct PhysicsSetupError
{
    explicit PhysicsSetupError(Object* owner = nullptr) : object(owner), node(this) {}
    const char* text = nullptr;
    Object* object;
    ListNode<PhysicsSetupError> node;
};

// A reported contact pair, the argument of the collision messages (the
// script bridge reads it as its CollisionRecord); its script form comes from
// ConvertContactToKelto with reportFirstPair telling whose view (true while
// side 1 hears it).
struct Collision : CollisionRecord
{
    int32_t status = 0;  // the kit's events: 4 found, 8 persists, 16 lost
    Vector3f impulse = Vector3f(0, 0, 0);
    bool GetFlipped() const { return reportFirstPair; }
};

// A trigger pair as the kit reported it during the step.
struct RecordedTrigger
{
    int32_t status;
    Collider* trigger;
    Collider* other;
};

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

    // The frame's hooks: the step with its write-back and reports, the
    // interpolation between steps, cloth, and the undoing of the last
    // frame's interpolated poses before new steps.
    void FixedUpdate();
    void Update();
    void UpdateCloths();
    void FinishUpdatingCloths();
    // The scene cloths step in, made on first use; null without the kit.
    PxScene* GetClothingScene();
    // A renderer whose cloth is updated (and uploaded) this frame; once a frame.
    void AddClothRenderer(SkinnedMeshRenderer& renderer);
    // Steps the clothing scene by the frame's time and reads every cloth back.
    void SimulateClothingScene(PxScene& scene, float dt);
    void ResetInterpolatedTransformPosition();
    // One fixed step of dt, as FixedUpdate runs it with the time manager's step.
    void Step(float dt);
    // Moves interpolating bodies to a frame time after the last step, as Update does.
    void Interpolate(double now, double lastStep, float fixedStep);
    // The wheel vehicles' rays and update, before the simulation.
    void UpdateVehicles(float dt);

    // A body's place in the write-back order: depths above 62 share the last list.
    void AddBody(int depth, ListNode<Rigidbody>& node);
    void AddInterpolation(RigidbodyInterpolationInfo& info);
    void AddSetupError(PhysicsSetupError& error);
    // Off while the step writes poses back: colliders then ignore transform changes.
    void SetTransformMessageEnabled(bool enabled) { m_TransformMessageEnabled = enabled; }
    bool GetTransformMessageEnabled() const { return m_TransformMessageEnabled; }
    // TransformMessagesOff (BaseClasses) turns them off for a scope.
    // Off while interpolated poses are written: bodies then ignore them.
    bool GetBodyTransformMessageEnabled() const { return m_BodyTransformMessageEnabled; }
    double GetPhysicsTime() const { return m_PhysicsTime; }
    // With immediate destruction forbidden: triggers, stays, contacts, joint
    // breaks, each broken joint destroyed after its message.
    void ProcessRecordedReports();
    // A collider losing its shape or going away: its stay entries and its
    // recorded trigger pairs are dropped, so no report names it after.
    void ForgetCollider(const Collider& collider);
    // The interpolation factor at a frame time after the last step: in [0, 1].
    static float InterpolationFactor(double now, double lastStep, float fixedStep, float& elapsed);

    // The kit's reports during fetchResults: recorded, sent after the step.
    void onConstraintBreak(PxConstraintInfo* constraints, uint32_t count) override;
    void onWake(PxRigidActor**, uint32_t) override {}
    void onSleep(PxRigidActor**, uint32_t) override {}
    void onContact(const PxContactPairHeader& header, const PxContactPair* pairs, uint32_t count) override;
    void onTrigger(PxTriggerPair* pairs, uint32_t count) override;

    // After a scene unload that left the scene without actors: a new scene.
    void RecreateScene();
    void SetupDefaultMaterial();

    // What the kit's start-up left: null when it failed.
    static PxPhysics* GetDynamicsSDK();
    static PxScene* GetDynamicsScene();
    static PxMaterial* GetDefaultPxMaterial();
    static PxCooking* GetCooking();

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

    void ProcessTriggerEnterExits();
    void ProcessTriggerStays();
    void ProcessContacts();
    void ProcessJointBreaks();
    void SendTriggerEvent(Collider& trigger, Collider& other, const MessageIdentifier& message);
    void ReportSetupErrors();

    static constexpr int kDepthListCount = 64;
    List<ListNode<Rigidbody>> m_SortedBodies[kDepthListCount];
    List<ListNode<RigidbodyInterpolationInfo>> m_InterpolatedBodies;
    List<ListNode<PhysicsSetupError>> m_SetupErrors;
    bool m_TransformMessageEnabled = true;
    bool m_BodyTransformMessageEnabled = true;
    double m_PhysicsTime = 0;

    struct TriggerStay
    {
        uint8_t isNew;
        Collider* trigger;
        Collider* other;
    };
    std::map<std::pair<PxShape*, PxShape*>, TriggerStay> m_TriggerStays;
    dynamic_array<RecordedTrigger> m_RecordedTriggers;
    // Reused between steps: the first m_ContactCount entries are this step's.
    std::vector<Collision> m_Contacts;
    size_t m_ContactCount = 0;
    // A pair's points as the kit hands them over: kept here, a buffer made
    // for each pair would be initialised for each pair.
    static constexpr uint32_t kMaxContactPoints = 16;
    PxContactPairPoint m_PairPoints[kMaxContactPoints];
    // Joints the kit broke in the step, then those being dispatched.
    std::vector<int32_t> m_BrokenJoints;
    std::vector<int32_t> m_JointsToDestroy;
    // Instance identifiers: a renderer destroyed between the late update that
    // queued it and the clothing step is left out of the step.
    dynamic_array<int32_t> m_ClothRenderers;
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

// For a setup error's message: a mesh collider's mesh asset path and mesh
// name, empty for other objects.
std::string SetupErrorMeshDescription(Object& object);

void RegisterClass_PhysicsManager();
