/*
 * Runs the 3D physics of the game: starts and stops the physics kit, owns its scenes and shared
 * materials, and steps them from the player loop. A fixed step simulates the scene while the main
 * thread helps with queued jobs, writes the resulting poses to the transforms, and then sends the
 * trigger, contact and joint-break messages. The kit's callbacks just record what happened,
 * because handlers may change the scene, which the kit forbids while it is reporting. Between
 * steps, transforms are interpolated or extrapolated for display. Filters built on shape filter
 * words decide which pairs collide and which shapes a ray may hit.
 */
#include "Runtime/Dynamics/PhysicsManager.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <thread>
#include <type_traits>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/BaseClasses/GameObjectUtility.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/MessageIdentifiers.h"
#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/BaseClasses/TransformMessagesOff.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Dynamics/CharacterController.h"
#include "Runtime/Dynamics/Cloth.h"
#include "Runtime/Dynamics/Collider.h"
#include "Runtime/Dynamics/Joint.h"
#include "Runtime/Dynamics/PhysicMaterial.h"
#include "Runtime/Dynamics/PhysicsFlags.h"
#include "Runtime/Dynamics/PhysXRaycast.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Dynamics/VehicleRegistry.h"
#include "Runtime/GameCode/DestroyObject.h"
#include "Runtime/Geometry/Ray.h"
#include "Runtime/Graphics/Renderer/SkinnedMeshRenderer.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Player/PlayerLoopSteps.h"
#include "Runtime/Serialize/SerializeMathTypes.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/Word.h"

// The kit's objects live for the process between the class start-up and
// shut-down; every operation that needs them tests gPhysics first, so a kit
// that failed to start leaves the game running without 3D physics.

namespace
{
constexpr int kLayerCount = 32;
// Size of one batch of touches, not a limit on results: 300 touches reach RaycastCallback in at
// least three calls and are appended one batch after another.
constexpr uint32_t kRaycastHitBufferSize = 128;
// Position, normal, distance and UV are the parts that PxLocationHitToRaycastHit copies; a part
// not asked for here may come back unset.
constexpr uint16_t kRaycastHitFlags = PxHitFlag::ePOSITION | PxHitFlag::eNORMAL | PxHitFlag::eDISTANCE | PxHitFlag::eUV;
constexpr uint16_t kRaycastQueryFlags =
    PxQueryFlag::eSTATIC | PxQueryFlag::eDYNAMIC | PxQueryFlag::ePREFILTER | PxQueryFlag::ePOSTFILTER;

class NovodexAllocator final : public PxAllocatorCallback
{
public:
    void* allocate(size_t size, const char*, const char* file, int line) override
    {
        // The kit requires memory aligned to 16 bytes.
        return malloc_internal(size, 16, kMemPhysics, 0, file, line);
    }
    void deallocate(void* pointer) override { free_alloc_internal(pointer, kMemPhysics); }
};

class ErrorStream final : public PxErrorCallback
{
public:
    void reportError(int32_t code, const char* message, const char* file, int line) override
    {
        // These two kinds of warning are dropped and do not reach the log.
        if (code == PxErrorCode::ePERF_WARNING || code == PxErrorCode::eDEBUG_WARNING)
            return;
        if (code == PxErrorCode::eDEBUG_INFO)
            DebugStringToFile(message, 0, file, line, 4, 0, 0, nullptr);
        DebugStringToFile(message, 0, file, line, 1, 0, 0, nullptr);
    }
};

// The foundation keeps references to the allocator and the error callback, so both are globals
// that outlive it.
NovodexAllocator gAllocator;
ErrorStream gErrorStream;
PxFoundation* gFoundation = nullptr;
PxPhysics* gPhysics = nullptr;
PxScene* gScene = nullptr;
PxScene* gClothingScene = nullptr;
PxMaterial* gDefaultMaterial = nullptr;
PxMaterial* gHoleMaterial = nullptr;
PxMaterial* gWheelMaterial = nullptr;
PxCooking* gCooking = nullptr;

// The kit's tasks run as jobs of the engine's queue; the main thread runs
// queued jobs while it waits for the step. Without workers a task runs at once.
class JobQueueDispatcher final : public PxCpuDispatcher
{
public:
    void submitTask(PxBaseTask& task) override
    {
        // With no worker threads the task runs on the calling thread before submitTask returns.
        if (GetJobQueueThreadCount() == 0)
        {
            Run(&task);
            return;
        }
        JobFence fence;
        ScheduleJobInternal(fence, &Run, &task);
        // Nobody waits on this fence; the kit tracks the task through its own references, and the
        // end of a step shows in the completion task.
        ClearFenceWithoutSync(fence);
    }
    uint32_t getWorkerCount() const override { return uint32_t(GetJobQueueThreadCount()); }

private:
    static void Run(void* data)
    {
        auto* task = static_cast<PxBaseTask*>(data);
        task->run();
        // Must follow run: releasing the task is what lets the tasks that depend on it start, the
        // completion task in the end.
        task->release();
    }
};
JobQueueDispatcher gDispatcher;

// Runs when the step let go of it: the main thread polls its flag.
class CompletionTask final : public PxLightCpuTask
{
public:
    void run() override { m_Done.store(true); }
    const char* getName() const override { return "Completion Task"; }
    void Arm(PxScene& scene)
    {
        // Cleared before the step starts, or the flag left by the previous step would end the wait
        // at once.
        m_Done.store(false);
        // Gives the task its first reference, which SimulateAndWait holds until simulate has taken
        // its own.
        setContinuation(*scene.getTaskManager(), nullptr);
    }
    bool IsDone() const { return m_Done.load(); }

private:
    std::atomic<bool> m_Done{false};
};
CompletionTask gCompletion;
CompletionTask gClothCompletion;

// The main thread runs queued jobs while it waits, so a step still finishes
// when every worker is busy or there are none.
void SimulateAndWait(PxScene& scene, CompletionTask& completion, float dt)
{
    completion.Arm(scene);
    scene.simulate(dt, &completion, nullptr, 0, true);
    // Drops the reference taken in Arm. Until then the completion task cannot run, so without this
    // line the loop below would not end.
    completion.removeReference();
    while (!completion.IsDone())
    {
        // Yields when the queue has nothing to run, as the remaining work is then on other
        // threads.
        if (!ExecuteOneJobQueueJob())
            std::this_thread::yield();
    }
}

// The clothing scene goes with the main scene; a step of it still under way
// is waited for.
void ReleaseClothingScene()
{
    if (gClothingScene == nullptr)
        return;
    gClothingScene->fetchResults(true);
    gClothingScene->release();
    gClothingScene = nullptr;
}

// Builds the main scene with the default gravity; the manager's stored gravity and bounce
// threshold are applied afterwards by AwakeFromLoad. The adaptive-force choice is handed over
// here, at creation. Returns null when the kit refuses the scene.
PxScene* CreateDynamicsScene(bool adaptiveForce)
{
    PxSceneDesc desc(gPhysics->getTolerancesScale());
    desc.gravity = PxVec3{0, -9.81f, 0};
    desc.filterShader = &_SimulationFilterShader;
    desc.cpuDispatcher = &gDispatcher;
    desc.flags = PxSceneFlag::eENABLE_CCD | (adaptiveForce ? uint32_t(PxSceneFlag::eADAPTIVE_FORCE) : 0u);
    PxScene* scene = gPhysics->createScene(desc);
    if (scene == nullptr)
        return nullptr;
    scene->setGravity(PxVec3{0, -9.81f, 0});
    // The hole and wheel materials belong to the kit, not to the scene, so they survive a rebuild.
    // A second scene resets their values instead of creating further materials.
    if (gHoleMaterial != nullptr)
    {
        gHoleMaterial->setStaticFriction(1.0f);
        gHoleMaterial->setDynamicFriction(1.0f);
        gHoleMaterial->setRestitution(0.01f);
    }
    else
        gHoleMaterial = gPhysics->createMaterial(1.0f, 1.0f, 0.01f);
    if (gWheelMaterial != nullptr)
    {
        gWheelMaterial->setStaticFriction(0);
        gWheelMaterial->setDynamicFriction(0);
        gWheelMaterial->setRestitution(1.0f);
    }
    else
        gWheelMaterial = gPhysics->createMaterial(0, 0, 1.0f);
    if (gWheelMaterial != nullptr)
        gWheelMaterial->setFlag(PxMaterialFlag::eDISABLE_FRICTION, true);
    // Vehicle support is tied to this scene, so CleanupVehicleSupport has to run before the scene
    // is released.
    CreateVehicleSupport(*scene);
    return scene;
}

std::vector<PhysicMaterial*> LoadedMaterials()
{
    std::vector<Object*> objects;
    Object::FindObjectsOfType(ClassID_PhysicMaterial, &objects);
    std::vector<PhysicMaterial*> materials;
    for (Object* object : objects)
        materials.push_back(static_cast<PhysicMaterial*>(object));
    return materials;
}

void ReleasePxMaterials(const std::vector<PhysicMaterial*>& materials)
{
    for (PhysicMaterial* material : materials)
        material->ReleasePxMaterial();
}

// True unless a type-tree read found the field missing from the file.
template <class TransferFunction>
bool FieldWasRead(TransferFunction& transfer)
{
    // SafeBinaryRead is the one transfer that can tell a missing field. For the others the answer
    // is true, and the value is taken as read.
    if constexpr (std::is_same_v<TransferFunction, SafeBinaryRead>)
        return transfer.WasLastFieldRead();
    else
        return true;
}

// The hooks of the frame.
void PhysicsFixedUpdate()
{
    if (PhysicsManager* manager = GetPhysicsManagerPtr())
        manager->FixedUpdate();
}
void PhysicsUpdate()
{
    if (PhysicsManager* manager = GetPhysicsManagerPtr())
        manager->Update();
}
void PhysicsRefreshWhenPaused() {}
void PhysicsSkinnedClothUpdate()
{
    if (PhysicsManager* manager = GetPhysicsManagerPtr())
    {
        // Simulating and uploading happen in one hook, ahead of the renderer update, so renderers
        // get this frame's cloth.
        manager->UpdateCloths();
        manager->FinishUpdatingCloths();
    }
}
void PhysicsResetInterpolatedTransformPosition()
{
    if (PhysicsManager* manager = GetPhysicsManagerPtr())
        manager->ResetInterpolatedTransformPosition();
}

void RegisterPhysicsLoopSteps()
{
    // Over a frame, transforms are first put back to the body poses, then come the fixed steps,
    // then one interpolation pass for display.
    RegisterPlayerLoopStep(PlayerLoopPhase::kFixedStepPhysics, PlayerLoopStep::PhysicsFixedUpdate, &PhysicsFixedUpdate);
    RegisterPlayerLoopStep(PlayerLoopPhase::kAfterFixedSteps, PlayerLoopStep::PhysicsUpdate, &PhysicsUpdate);
    RegisterPlayerLoopStep(PlayerLoopPhase::kTimeStopped, PlayerLoopStep::PhysicsRefreshWhenPaused,
                           &PhysicsRefreshWhenPaused);
    RegisterPlayerLoopStep(PlayerLoopPhase::kBeforeRendererUpdate, PlayerLoopStep::PhysicsSkinnedClothUpdate,
                           &PhysicsSkinnedClothUpdate);
    RegisterPlayerLoopStep(PlayerLoopPhase::kFirstFixedStep, PlayerLoopStep::PhysicsResetInterpolatedTransformPosition,
                           &PhysicsResetInterpolatedTransformPosition);
}

void DidUnloadScene()
{
    if (PhysicsManager* manager = GetPhysicsManagerPtr())
        manager->RecreateScene();
}

// Scene-query filter: layers, triggers and ignored pairs; a hit at distance 0
// (a ray starting inside or on a shape) is not reported.
class CastFilter final : public PxQueryFilterCallback
{
public:
    CastFilter(const PhysicsManager& manager, PxQueryHitType::Enum postResult, uint32_t layerMask, bool blocking)
        : m_Manager(manager), m_PostResult(postResult), m_LayerMask(layerMask), m_Blocking(blocking)
    {
    }
    PxQueryHitType::Enum preFilter(const PxFilterData& filterData, const PxShape* shape, const PxRigidActor* actor,
                                   uint16_t&) override
    {
        // The tests go from cheap to costly; the pair test may have to ask the colliders
        // themselves.
        if (actor == m_IgnoredActor)
            return PxQueryHitType::eNONE;
        if (!m_Manager.GetRaycastsHitTriggers() && (shape->getFlags() & PxShapeFlag::eTRIGGER_SHAPE) != 0)
            return PxQueryHitType::eNONE;
        const PxFilterData shapeData = shape->getQueryFilterData();
        if (m_Manager.GetIgnoreCollision(filterData, shapeData))
            return PxQueryHitType::eNONE;
        const uint32_t layer = shapeData.word0 & 0xFF;
        // A layer of 32 or more matches no mask. The check also keeps the shift defined.
        if (layer < 32 && (m_LayerMask & (1u << layer)) != 0)
            return m_Blocking ? PxQueryHitType::eBLOCK : PxQueryHitType::eTOUCH;
        return PxQueryHitType::eNONE;
    }
    // Only ray casts ask for it: their hits are location hits.
    PxQueryHitType::Enum postFilter(const PxFilterData&, const PxQueryHit& hit) override
    {
        // The hit type was fixed at construction. For a nearest-hit cast, refusing a hit at
        // distance 0 lets the kit go on to the next shape, so a ray that starts inside a collider
        // can still hit what lies beyond.
        return static_cast<const PxLocationHit&>(hit).distance > 0 ? m_PostResult : PxQueryHitType::eNONE;
    }

private:
    const PhysicsManager& m_Manager;
    PxQueryHitType::Enum m_PostResult;
    const PxRigidActor* m_IgnoredActor = nullptr;
    uint32_t m_LayerMask;
    bool m_Blocking;
};

void PxLocationHitToRaycastHit(const PxRaycastHit& from, RaycastHit& to)
{
    to.collider = static_cast<Collider*>(from.shape->userData);
    to.point = Vector3f(from.position.x, from.position.y, from.position.z);
    to.normal = Vector3f(from.normal.x, from.normal.y, from.normal.z);
    to.distance = from.distance;
    // Only triangle meshes have face numbers: the source mesh's.
    PxTriangleMeshGeometry mesh;
    // Cooking may reorder triangles, so the kit's face index is mapped back through the remap
    // table. The range check comes first, as it guards the table access; a hit without a usable
    // face index gets -1.
    if (from.shape->getTriangleMeshGeometry(mesh) && from.faceIndex < mesh.triangleMesh->getNbTriangles())
        to.faceID = int32_t(mesh.triangleMesh->getTrianglesRemap()[from.faceIndex]);
    else
        to.faceID = -1;
    to.uv = Vector2f(from.u, from.v);
}

// Appends every batch of touches the kit hands over.
class RaycastCallback final : public PxRaycastCallback
{
public:
    RaycastCallback(PxRaycastHit* buffer, uint32_t size, dynamic_array<RaycastHit>& results)
        : PxRaycastCallback(buffer, size), m_Results(results)
    {
    }
    bool processTouches(const PxRaycastHit* hits, uint32_t count) override
    {
        m_Results.reserve(m_Results.size() + count);
        for (uint32_t i = 0; i < count; ++i)
            PxLocationHitToRaycastHit(hits[i], m_Results.push_back());
        // True asks the kit to continue with the next batch; false would end the query early.
        return true;
    }

private:
    dynamic_array<RaycastHit>& m_Results;
};

// +infinity reaches the kit as the largest finite float.
float KitDistance(float maxDistance)
{
    // Negative infinity and nan are passed on unchanged.
    return std::isinf(maxDistance) && maxDistance > 0 ? std::numeric_limits<float>::max() : maxDistance;
}
}  // namespace

// --- Process start-up and shut-down ---

void PhysicsManager::RegisterClass()
{
    RegisterObjectClass<PhysicsManager>("PhysicsManager", false);
}

void RegisterClass_PhysicsManager()
{
    RegisterInitializeClassCallback(ClassID_PhysicsManager, &PhysicsManager::RegisterClass,
                                    &PhysicsManager::InitializeClass, nullptr, &PhysicsManager::CleanupClass);
}

void PhysicsManager::InitializeClass()
{
    // Lets data stored under the misspelt name load into m_BounceThreshold.
    RegisterAllowNameConversion("PhysicsManager", "m_BounceTreshold", "m_BounceThreshold");
    // Installed even if the kit fails to start: its casts go through the manager, which reports no
    // hit without a scene.
    PhysXRaycast::InitializeClass();
    gFoundation = PxCreateFoundation(kPxKitVersion, gAllocator, gErrorStream);
    if (gFoundation == nullptr)
        ErrorString("Couldn't load physics");
    else
    {
        PxTolerancesScale scale;
        scale.length = 1.0f;
        scale.mass = 1000.0f;
        scale.speed = 10.0f;
        gPhysics = PxCreateBasePhysics(kPxKitVersion, *gFoundation, scale, false, nullptr);
        if (gPhysics == nullptr)
            ErrorString("Couldn't load physics");
    }
    if (gPhysics != nullptr)
    {
        if (!PxInitExtensions(*gPhysics))
            ErrorString("PxInitExtensions failed!");
        PxInitVehicleSDK(*gPhysics, nullptr);
        // The kit's first material is every plain shape's: the project's
        // default material is copied into it.
        gDefaultMaterial = gPhysics->createMaterial(0.6f, 0.6f, 0);
        // Comes after the default material, because the scene set-up creates the hole and wheel
        // materials and GetDefaultPxMaterial takes the kit's first one.
        gScene = CreateDynamicsScene(false);
        if (gScene != nullptr)
            CharacterController::CreateControllerManager(*gScene);
        PxCookingParams params(gPhysics->getTolerancesScale());
        params.targetPlatform = 3;
        gCooking = PxCreateCooking(kPxKitVersion, *gFoundation, params);
        if (gCooking == nullptr)
            ErrorString("PxCreateCooking failed!");
    }
    static bool stepsRegistered = false;
    // The player-loop steps and the unload callback are not removed in CleanupClass, so a second
    // start must not register them again.
    if (!stepsRegistered)
    {
        RegisterPhysicsLoopSteps();
        GlobalCallbacks::Get().didUnloadScene.Register(&DidUnloadScene);
        stepsRegistered = true;
    }
}

void PhysicsManager::CleanupClass()
{
    // The cast interface goes first, so no query can arrive while the kit is being taken down.
    PhysXRaycast::CleanupClass();
    if (gPhysics == nullptr)
    {
        if (gFoundation != nullptr)
            gFoundation->release();
        gFoundation = nullptr;
        return;
    }
    // Done while gPhysics is still set, as ReleasePxMaterial skips the release otherwise. It also
    // nulls the pointer in each loaded material, so their later destructors do not touch the kit.
    ReleasePxMaterials(LoadedMaterials());
    // The controller manager was created on the scene and therefore goes before it.
    CharacterController::CleanupControllerManager();
    if (gScene != nullptr)
    {
        CleanupVehicleSupport();
        ReleaseClothingScene();
        // Unhooked before the release, so that nothing the release reports reaches the manager
        // object.
        gScene->setSimulationEventCallback(nullptr);
        gScene->release();
    }
    if (gCooking != nullptr)
        gCooking->release();
    gCooking = nullptr;
    PxCloseExtensions();
    PxCloseVehicleSDK(nullptr);
    // Releases the default, hole and wheel materials with it.
    gPhysics->release();
    // Last of the kit's objects, since the others were created on top of it.
    gFoundation->release();
    gScene = nullptr;
    gPhysics = nullptr;
    gFoundation = nullptr;
    gDefaultMaterial = gHoleMaterial = gWheelMaterial = nullptr;
}

PxPhysics* PhysicsManager::GetDynamicsSDK()
{
    return gPhysics;
}

PxScene* PhysicsManager::GetDynamicsScene()
{
    return gScene;
}

PxCooking* PhysicsManager::GetCooking()
{
    return gCooking;
}

PxMaterial* PhysicsManager::GetDefaultPxMaterial()
{
    // Reads the first entry of the kit's material list on each call. Null before start-up, after
    // shut-down or when the list is empty, so callers have to test it.
    if (gPhysics == nullptr || gPhysics->getNbMaterials() == 0)
        return nullptr;
    PxMaterial* first = nullptr;
    gPhysics->getMaterials(&first, 1);
    return first;
}

// --- The manager object ---

PhysicsManager::PhysicsManager(MemLabelId label, ObjectCreationMode mode)
    : Super(label, mode),
      m_Gravity(0, -9.81f, 0),
      m_SleepThreshold(0.005f),
      m_DefaultContactOffset(0.01f),
      m_BounceThreshold(2.0f),
      m_RaycastsHitTriggers(true),
      m_EnableAdaptiveForce(false),
      m_SolverIterationCount(6),
      m_LayerCollisionMatrix(kLayerCount, 0xFFFFFFFFu)
{
    // Left uninitialised on purpose: the kit fills entries before it hands them to
    // RaycastCallback, which reads just the count it is given.
    m_RaycastHitBuffer.resize_uninitialized(kRaycastHitBufferSize);
    m_RaycastHits.reserve(kRaycastHitBufferSize);
    // Without the kit the object still exists with its default values, so settings can be loaded
    // and stored.
    if (gPhysics == nullptr)
        return;
    SetupDefaultMaterial();
    if (gScene != nullptr)
        gScene->setSimulationEventCallback(this);
    Object::FindAllDerivedClasses(ClassID_Collider, m_ColliderClasses, false);
    m_HasRigidbodies = Object::ClassIDToRTTI(ClassID_Rigidbody) != nullptr;
}

PhysicsManager::~PhysicsManager()
{
    // Another manager may have installed itself in the meantime; its callback must not be removed.
    if (gScene != nullptr && gScene->getSimulationEventCallback() == this)
        gScene->setSimulationEventCallback(nullptr);
}

void PhysicsManager::MainThreadCleanup()
{
    if (gScene != nullptr && gScene->getSimulationEventCallback() == this)
        gScene->setSimulationEventCallback(nullptr);
    // The lists link nodes that live inside the bodies and interpolation records, so clearing them
    // frees no body.
    for (auto& list : m_SortedBodies)
        list.clear();
    m_InterpolatedBodies.clear();
    m_SetupErrors.clear();
    Super::MainThreadCleanup();
}

template <class TransferFunction>
void PhysicsManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Gravity, "m_Gravity", kSimpleEditorMask);
    transfer.Transfer(m_DefaultMaterial, "m_DefaultMaterial", kSimpleEditorMask);
    transfer.Transfer(m_BounceThreshold, "m_BounceThreshold", kSimpleEditorMask);
    if constexpr (TransferFunction::kIsReading)
    {
        // Read into a local first, so a field missing from the data keeps the current value. Both
        // branches transfer the same three fields in the same order, which plain binary data
        // depends on.
        float sleepThreshold = m_SleepThreshold;
        transfer.Transfer(sleepThreshold, "m_SleepThreshold");
        if (FieldWasRead(transfer) && gPhysics != nullptr)
            m_SleepThreshold = sleepThreshold;
        float contactOffset = m_DefaultContactOffset;
        transfer.Transfer(contactOffset, "m_DefaultContactOffset");
        if (FieldWasRead(transfer))
            SetDefaultContactOffset(contactOffset);
        int32_t iterations = m_SolverIterationCount;
        transfer.Transfer(iterations, "m_SolverIterationCount");
        if (FieldWasRead(transfer) && gPhysics != nullptr)
            m_SolverIterationCount = std::clamp(iterations, 1, 100);
    }
    else
    {
        transfer.Transfer(m_SleepThreshold, "m_SleepThreshold");
        transfer.Transfer(m_DefaultContactOffset, "m_DefaultContactOffset");
        transfer.Transfer(m_SolverIterationCount, "m_SolverIterationCount");
    }
    transfer.Transfer(m_RaycastsHitTriggers, "m_RaycastsHitTriggers");
    transfer.Transfer(m_EnableAdaptiveForce, "m_EnableAdaptiveForce");
    // Pads after the two one-byte flags, so the matrix starts aligned. Reader and writer must
    // agree on this.
    transfer.Align();
    transfer.Transfer(m_LayerCollisionMatrix, "m_LayerCollisionMatrix");
    // A matrix of another length collides the layers it leaves out.
    if constexpr (TransferFunction::kIsReading)
        m_LayerCollisionMatrix.resize(kLayerCount, 0xFFFFFFFFu);
}
const ObjectTransferRedirects<PhysicsManager> PhysicsManager::kTransferRedirects;

void PhysicsManager::SetGravity(const Vector3f& gravity)
{
    m_Gravity = gravity;
    if (gScene != nullptr)
        gScene->setGravity(PxVec3{gravity.x, gravity.y, gravity.z});
}

void PhysicsManager::SetDefaultContactOffset(float offset)
{
    if (gPhysics == nullptr)
        return;
    // Written so that nan fails too.
    if (!(offset > 0))
    {
        ErrorString("The default contact offset must be greater than zero");
        return;
    }
    m_DefaultContactOffset = offset;
}

void PhysicsManager::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Super::AwakeFromLoad(mode);
    if (gScene != nullptr)
    {
        gScene->setGravity(PxVec3{m_Gravity.x, m_Gravity.y, m_Gravity.z});
        gScene->setBounceThresholdVelocity(m_BounceThreshold);
    }
    // Just the manager in the context slot may write the shared default material and take over the
    // reports; another instance being loaded must leave both alone.
    if (GetManagerPtrFromContext(ManagerContext::kPhysicsManager) == this)
    {
        SetupDefaultMaterial();
        // The manager in its slot hears the running scene's reports.
        if (gScene != nullptr)
            gScene->setSimulationEventCallback(this);
    }
}

void PhysicsManager::SetupDefaultMaterial()
{
    PhysicMaterial* material = m_DefaultMaterial;
    // Remembers the object that the reference resolved to at this moment.
    m_DefaultMaterialObject = material;
    if (material != nullptr)
    {
        material->CopyMaterialToDefault();
        return;
    }
    // With no material assigned, the kit's default goes back to friction 0.6 and no bounce,
    // undoing what a previously assigned material had copied in.
    if (PxMaterial* kitDefault = GetDefaultPxMaterial())
    {
        kitDefault->setDynamicFriction(0.6f);
        kitDefault->setStaticFriction(0.6f);
        kitDefault->setRestitution(0);
    }
}

void PhysicsManager::Reset()
{
    Super::Reset();
    m_TriggerStays.clear();
    if (gPhysics == nullptr)
        return;
    m_BounceThreshold = 2.0f;
    m_Gravity = Vector3f(0, -9.81f, 0);
    m_LayerCollisionMatrix.assign(kLayerCount, 0xFFFFFFFFu);
    m_SolverIterationCount = 6;
}

// Replaces the main scene with a new one after a scene unload, provided no rigid actor is left in
// it; otherwise the running scene stays. Materials, vehicle support and the clothing scene are
// released before the old scene, and materials, controllers and settings are attached again
// afterwards.
void PhysicsManager::RecreateScene()
{
    if (gPhysics == nullptr || gScene == nullptr)
        return;
    // The stays of pairs that outlive the unload are kept (emptied, a trigger
    // still overlapping would stop hearing OnTriggerStay); the unloaded
    // colliders took their entries with them (ForgetCollider).
    gScene->fetchResults(true);
    if (gScene->getNbActors(PxActorTypeSelection::eRIGID_DYNAMIC) != 0)
        return;
    if (gScene->getNbActors(PxActorTypeSelection::eRIGID_STATIC) != 0)
        return;
    // The list is taken once, so the same materials that lose their kit material here are awakened
    // again below.
    const std::vector<PhysicMaterial*> materials = LoadedMaterials();
    ReleasePxMaterials(materials);
    CleanupVehicleSupport();
    ReleaseClothingScene();
    gScene->setSimulationEventCallback(nullptr);
    gScene->release();
    // The keys are shapes of the released scene, so none of them may be left.
    m_TriggerStays.clear();
    gScene = CreateDynamicsScene(m_EnableAdaptiveForce);
    if (gScene != nullptr)
        gScene->setSimulationEventCallback(this);
    CharacterController::UpdateControllerManager(gScene);
    // Each awake creates a new kit material, as ReleasePxMaterial left the pointer null. The
    // manager awakes last: it copies the default material and applies gravity and bounce threshold
    // to the new scene.
    for (PhysicMaterial* material : materials)
        material->AwakeFromLoad(kDefaultAwakeFromLoad);
    AwakeFromLoad(kDefaultAwakeFromLoad);
}

// --- The step ---

void PhysicsManager::AddBody(int depth, ListNode<Rigidbody>& node)
{
    // The last list is kept for overflow: with N lists, depths 0 to N-2 have their own and
    // anything deeper shares list N-1, where parent-before-child order is no longer assured.
    if (depth > kDepthListCount - 2)
    {
        ErrorString("Too deep hierarchy to perform rigidbody ordering. Nested rigidbodies might look strange");
        depth = kDepthListCount - 1;
    }
    m_SortedBodies[std::max(depth, 0)].push_back(node);
}

void PhysicsManager::AddInterpolation(RigidbodyInterpolationInfo& info)
{
    m_InterpolatedBodies.push_back(info.node);
}

void PhysicsManager::AddSetupError(PhysicsSetupError& error)
{
    // Unlinking first means that an error added twice before the next report is listed once.
    error.node.RemoveFromList();
    m_SetupErrors.push_back(error.node);
}

void PhysicsManager::ReportSetupErrors()
{
    while (!m_SetupErrors.empty())
    {
        PhysicsSetupError& error = **m_SetupErrors.begin();
        // Removed before the checks below, so the loop advances even when an entry without object
        // or text is skipped.
        error.node.RemoveFromList();
        if (error.object == nullptr || error.text == nullptr)
            continue;
        std::string description = GetSceneHierarchyPathDescriptive(error.object);
        description = std::string(ConcatWithSeparator(description, ", ", SetupErrorMeshDescription(*error.object)));
        ErrorStringObject(std::string(ConcatWithSeparator(error.text, " ", description)), error.object->GetInstanceID());
    }
}

void PhysicsManager::UpdateVehicles(float dt)
{
    if (gScene != nullptr)
        UpdateVehicleRegistry(*gScene, dt);
}

void PhysicsManager::FixedUpdate()
{
    Step(GetTimeManager().GetFixedDeltaTime());
}

// One fixed step: report set-up errors, save poses for interpolation, move vehicles, simulate,
// copy poses back, send messages. Set-up errors are reported even when there is no scene.
void PhysicsManager::Step(float dt)
{
    ReportSetupErrors();
    if (gScene == nullptr)
        return;
    for (ListNode<RigidbodyInterpolationInfo>& node : m_InterpolatedBodies)
    {
        RigidbodyInterpolationInfo& info = *node.GetData();
        info.disabled = 0;
        // Mode 1 blends from the pose before the step, so that pose has to be saved before
        // simulating. Other modes do not need it.
        if (info.body->GetInterpolation() == 1)
        {
            info.position = info.body->GetPosition();
            info.rotation = info.body->GetRotation();
        }
    }
    UpdateVehicles(dt);
    SimulateAndWait(*gScene, gCompletion, dt);
    // Publishes the results and makes the kit call onTrigger, onContact and onConstraintBreak,
    // which fill the lists processed at the end of this method.
    gScene->fetchResults(true);
    m_PhysicsTime += dt;

    {
        TransformMessagesOff off(*this);
        // Lists go from shallow to deep, so a parent's transform is set before its children's. The
        // other way round, moving the parent would shift a child that had already been placed.
        for (auto& list : m_SortedBodies)
        {
            for (ListNode<Rigidbody>& node : list)
            {
                Rigidbody& body = *node.GetData();
                PxRigidDynamic* actor = body.GetActor();
                // A sleeping body has not moved, so its transform is left alone.
                if (actor == nullptr || actor->isSleeping())
                    continue;
                if (body.GetConstraints() != 0)
                    body.ApplyConstraints();
                // When this returns true the transform drives the body, so the simulated pose is
                // not written over it.
                if (body.GetKinematicTargetFromTransform())
                    continue;
                const PxTransform pose = actor->getGlobalPose();
                GameObject& gameObject = body.GetGameObject();
                gameObject.QueryComponentTransform()->SetPositionAndRotationSafe(
                    Vector3f(pose.p.x, pose.p.y, pose.p.z), Quaternionf(pose.q.x, pose.q.y, pose.q.z, pose.q.w));
                if ((gameObject.GetSupportedMessages() & 0x20) != 0)
                {
                    const PxVec3 v = actor->getLinearVelocity();
                    Vector3f velocity(v.x, v.y, v.z);
                    MessageData data;
                    // Points at a local variable: a handler must copy the velocity if it needs it
                    // after the call, and the later receivers see what an earlier one wrote.
                    data.SetPointer(&velocity, kMessageParameterVelocityChange);
                    gameObject.SendMessageAny(kDidVelocityChange, data);
                }
            }
        }
    }
    // Sent after the loop, so handlers find the transforms of this step already in place for all
    // bodies.
    ProcessRecordedReports();
}

float PhysicsManager::InterpolationFactor(double now, double lastStep, float fixedStep, float& elapsed)
{
    // The difference in double first: at large times a float's spacing is a
    // good part of a step.
    elapsed = float(now - lastStep);
    // With a step of 0.02 and 0.01 seconds since the last one, t is 0.5.
    const float t = elapsed / fixedStep;
    // Catches a time before the last step as well as the nan from 0 / 0 when the step is zero. The
    // elapsed value is handed out as computed, without a limit.
    if (!(t >= 0))
        return 0;
    return std::min(1.0f, t);
}

void PhysicsManager::Update()
{
    if (!m_HasRigidbodies || m_InterpolatedBodies.empty())
        return;
    const TimeManager& time = GetTimeManager();
    Interpolate(time.GetCurTime(), time.GetFixedTime(), time.GetFixedDeltaTime());
}

void PhysicsManager::Interpolate(double now, double lastStep, float fixedStep)
{
    float s;
    const float t = InterpolationFactor(now, lastStep, fixedStep, s);
    TransformMessagesOff off(*this);
    m_BodyTransformMessageEnabled = false;
    for (ListNode<RigidbodyInterpolationInfo>& node : m_InterpolatedBodies)
    {
        RigidbodyInterpolationInfo& info = *node.GetData();
        Rigidbody& body = *info.body;
        // The flag is cleared at the next Step, so a disabled body goes without interpolation
        // until then.
        if (info.disabled != 0 || body.IsSleeping())
            continue;
        Vector3f position;
        Quaternionf rotation;
        if (body.GetInterpolation() == 2)
        {
            // Mode 2 extrapolates from the last simulated pose using the elapsed seconds, not the
            // capped factor: at 5 units per second and 0.01 s the body is shown 0.05 ahead.
            position = body.GetPosition() + body.GetVelocity() * s;
            const Vector3f w = body.GetAngularVelocity();
            const float omega = Magnitude(w);
            Quaternionf delta(0, 0, 0, 1);
            // Dividing by a speed near zero is avoided; such a body keeps the identity as its
            // extra rotation.
            if (omega > Vector3f::epsilon)
            {
                // Half the angle turned, as a quaternion needs: 2 rad/s over 0.01 s turns 0.02
                // rad, so a is 0.01.
                const float a = s * omega * 0.5f;
                const Vector3f axis = w * (std::sin(a) / omega);
                const Quaternionf q(axis.x, axis.y, axis.z, std::cos(a));
                const float length = Magnitude(q);
                if (length >= 1e-5f)
                    delta = q / length;
            }
            // The extra turn goes on the left because the kit's angular velocity is in world
            // space.
            rotation = delta * body.GetRotation();
        }
        else
        {
            // Shows the body between its last two poses, so it trails the simulation by up to one
            // step. From 2 to 4 with t = 0.25 gives 2.5.
            position = info.position * (1.0f - t) + body.GetPosition() * t;
            rotation = Slerp(info.rotation, body.GetRotation(), t);
        }
        body.GetGameObject().QueryComponentTransform()->SetPositionAndRotationSafe(position, rotation);
    }
    // Has to be restored on the way out, so the loop above must not return early.
    m_BodyTransformMessageEnabled = true;
}

// Undoes the displayed offset before the first fixed step of a frame, so that step starts from
// transforms that match the bodies. Sent without notification, since the bodies are already at
// these poses.
void PhysicsManager::ResetInterpolatedTransformPosition()
{
    for (ListNode<RigidbodyInterpolationInfo>& node : m_InterpolatedBodies)
    {
        RigidbodyInterpolationInfo& info = *node.GetData();
        Rigidbody& body = *info.body;
        if (body.IsSleeping())
            continue;
        body.GetGameObject().QueryComponentTransform()->SetPositionAndRotationSafeWithoutNotification(
            body.GetPosition(), body.GetRotation());
    }
}

// --- Cloth ---

PxScene* PhysicsManager::GetClothingScene()
{
    // Created on first use and returned from then on; null when the kit is not running or refuses
    // the scene. UpdateCloths releases it once it holds no cloth, so callers should fetch it again
    // rather than keep the pointer.
    if (gClothingScene != nullptr || gPhysics == nullptr)
        return gClothingScene;
    PxSceneDesc desc(gPhysics->getTolerancesScale());
    desc.gravity = PxVec3{m_Gravity.x, m_Gravity.y, m_Gravity.z};
    desc.filterShader = nullptr;
    desc.cpuDispatcher = &gDispatcher;
    desc.flags = 0;
    gClothingScene = gPhysics->createScene(desc);
    return gClothingScene;
}

void PhysicsManager::AddClothRenderer(SkinnedMeshRenderer& renderer)
{
    // Instance IDs are stored instead of pointers, so a renderer destroyed before the cloth update
    // is simply not found. A renderer added twice is listed once.
    const int32_t instanceID = renderer.GetInstanceID();
    if (std::find(m_ClothRenderers.begin(), m_ClothRenderers.end(), instanceID) == m_ClothRenderers.end())
        m_ClothRenderers.push_back(instanceID);
}

namespace
{
dynamic_array<SkinnedMeshRenderer*> LiveClothRenderers(const dynamic_array<int32_t>& instanceIDs)
{
    dynamic_array<SkinnedMeshRenderer*> renderers(kMemTempAlloc);
    renderers.reserve(instanceIDs.size());
    for (int32_t instanceID : instanceIDs)
    {
        Object* object = Object::IDToPointer(instanceID);
        // The ID may no longer resolve, or resolve to an object of another class; both are left
        // out.
        if (object != nullptr && object->IsDerivedFrom(ClassID_SkinnedMeshRenderer))
            renderers.push_back(static_cast<SkinnedMeshRenderer*>(object));
    }
    return renderers;
}
}  // namespace

void PhysicsManager::UpdateCloths()
{
    if (gClothingScene == nullptr)
        return;
    SkinnedMeshRenderer::UpdateAllSkinnedMeshes(0, LiveClothRenderers(m_ClothRenderers));
    // Counted after the skinning update, so cloth added or removed by it is taken into account.
    if (gClothingScene->getNbActors(PxActorTypeSelection::eCLOTH) == 0)
    {
        ReleaseClothingScene();
        return;
    }
    const TimeManager* time = GetTimeManagerPtr();
    SimulateClothingScene(*gClothingScene, time != nullptr ? time->GetDeltaTime() : 0.0f);
}

void PhysicsManager::SimulateClothingScene(PxScene& scene, float dt)
{
    // With no time passed the scene is not stepped, but the buffers are still read back below.
    if (dt > 0)
        SimulateAndWait(scene, gClothCompletion, dt);
    scene.fetchResults(true);
    // Kept between frames: the step runs every frame.
    static std::vector<PxCloth*> cloths;
    cloths.resize(scene.getNbActors(PxActorTypeSelection::eCLOTH));
    // First sized for the number of cloth actors, then cut to the number the kit wrote, so the
    // loop meets no unfilled pointer.
    cloths.resize(scene.getCloths(cloths.data(), uint32_t(cloths.size())));
    for (PxCloth* cloth : cloths)
    {
        if (cloth->userData != nullptr)
            static_cast<Ludra::Cloth*>(cloth->userData)->ReadBackSkinnedBuffers();
    }
}

void PhysicsManager::FinishUpdatingCloths()
{
    if (m_ClothRenderers.empty())
        return;
    SkinnedMeshRenderer::UploadCloths(LiveClothRenderers(m_ClothRenderers));
    // The list holds for one frame: a renderer has to be added again to be updated in the next
    // one.
    m_ClothRenderers.clear();
}

// --- Reports ---

void PhysicsManager::onTrigger(PxTriggerPair* pairs, uint32_t count)
{
    for (uint32_t i = 0; i < count; ++i)
    {
        const PxTriggerPair& pair = pairs[i];
        // A removed shape ends the stay without an exit being recorded, and its pointers serve as
        // map keys here without being followed.
        if ((pair.flags & (PxTriggerPairFlag::eREMOVED_SHAPE_TRIGGER | PxTriggerPairFlag::eREMOVED_SHAPE_OTHER)) != 0)
        {
            m_TriggerStays.erase({pair.triggerShape, pair.otherShape});
            continue;
        }
        m_RecordedTriggers.push_back(RecordedTrigger{pair.status, static_cast<Collider*>(pair.triggerShape->userData),
                                                     static_cast<Collider*>(pair.otherShape->userData)});
    }
}

void PhysicsManager::onContact(const PxContactPairHeader& header, const PxContactPair* pairs, uint32_t count)
{
    constexpr uint16_t kRemovedActors = PxContactPairHeaderFlag::eREMOVED_ACTOR_0 | PxContactPairHeaderFlag::eREMOVED_ACTOR_1;
    // Actors removed since the step may already be freed, so nothing in such a header is followed.
    // Removed shapes are skipped below for the same reason.
    if ((header.flags & kRemovedActors) != 0 || count == 0)
        return;
    for (uint32_t i = 0; i < count; ++i)
    {
        const PxContactPair& pair = pairs[i];
        if ((pair.flags & (PxContactPairFlag::eREMOVED_SHAPE_0 | PxContactPairFlag::eREMOVED_SHAPE_1)) != 0)
            continue;
        // The records are a pool: m_ContactCount says how many are in use, and the vector does not
        // shrink. After a step with 5 pairs, one with 3 reuses the first 3 and the other 2 are not
        // read.
        if (m_ContactCount == m_Contacts.size())
            m_Contacts.emplace_back();
        Collision& collision = m_Contacts[m_ContactCount++];
        collision.status = pair.events;
        // A reused record still holds the old sum, and the impulses below are added to it.
        collision.impulse = Vector3f(0, 0, 0);
        CollisionRecord& record = collision;
        record.reportFirstPair = false;
        for (int side = 0; side < 2; ++side)
        {
            PxRigidActor* actor = header.actors[side];
            // Static actors leave the rigidbody null, and ProcessContacts then sends the message
            // to the collider instead.
            record.rigidbody[side] = actor->isRigidDynamic() != nullptr ? static_cast<Rigidbody*>(actor->userData)
                                                                         : nullptr;
            record.collider[side] = static_cast<Collider*>(pair.shapes[side]->userData);
        }
        record.contacts.clear();
        if (pair.contactCount > 0)
        {
            const PxContactPairPoint* points = m_PairPoints;
            // Takes at most kMaxContactPoints points; the return value tells how many of
            // m_PairPoints were filled.
            const uint32_t extracted = pair.extractContacts(m_PairPoints, kMaxContactPoints);
            // Impulses are valid just when this flag is set; otherwise the total stays zero.
            const bool impulses = (pair.flags & PxContactPairFlag::eINTERNAL_HAS_IMPULSES) != 0;
            for (uint32_t p = 0; p < extracted; ++p)
            {
                CollisionContactRecord contact;
                contact.point[0] = points[p].position.x;
                contact.point[1] = points[p].position.y;
                contact.point[2] = points[p].position.z;
                contact.normal[0] = points[p].normal.x;
                contact.normal[1] = points[p].normal.y;
                contact.normal[2] = points[p].normal.z;
                contact.thisCollider = record.collider[0];
                contact.otherCollider = record.collider[1];
                record.contacts.push_back(contact);
                if (impulses)
                    collision.impulse += Vector3f(points[p].impulse.x, points[p].impulse.y, points[p].impulse.z);
            }
        }
        Vector3f velocity[2];
        for (int side = 0; side < 2; ++side)
        {
            const PxRigidDynamic* dynamic = header.actors[side]->isRigidDynamic();
            // A static actor counts as standing still: a body moving at (3, 0, 0) as side 0
            // against a wall gives a relative velocity of (3, 0, 0).
            const PxVec3 v = dynamic != nullptr ? dynamic->getLinearVelocity() : PxVec3{};
            velocity[side] = Vector3f(v.x, v.y, v.z);
        }
        const Vector3f relative = velocity[0] - velocity[1];
        for (int k = 0; k < 3; ++k)
            record.relativeVelocity[k] = relative[k];
    }
}

void PhysicsManager::onConstraintBreak(PxConstraintInfo* constraints, uint32_t count)
{
    for (uint32_t i = 0; i < count; ++i)
    {
        const auto* joint = static_cast<const PxJoint*>(constraints[i].externalReference);
        // Stored as an ID because handlers run later and may destroy the joint first;
        // ProcessJointBreaks looks it up again.
        if (joint != nullptr && joint->userData != nullptr)
            m_BrokenJoints.push_back(static_cast<Joint*>(joint->userData)->GetInstanceID());
    }
}

void PhysicsManager::ProcessRecordedReports()
{
    // Held over the four passes below, because the recorded lists contain plain pointers to
    // colliders and bodies that a handler may try to destroy.
    ImmediateDestructionScope deferred(true);
    // Enters and exits go first, so a pair that separated in this step has lost its entry before
    // the stay pass.
    ProcessTriggerEnterExits();
    ProcessTriggerStays();
    ProcessContacts();
    ProcessJointBreaks();
}

// Has to be called before a collider goes away, since both lists hold plain pointers to it. The
// two pointers of an entry are cleared together, which is why the passes test the trigger alone.
void PhysicsManager::ForgetCollider(const Collider& collider)
{
    // Emptied, not erased: the stay pass may be stepping through the map
    // (a handler disabling a collider), and erases the entry when it gets there.
    for (auto& entry : m_TriggerStays)
    {
        TriggerStay& stay = entry.second;
        if (stay.trigger == &collider || stay.other == &collider)
            stay.trigger = stay.other = nullptr;
    }
    for (RecordedTrigger& recorded : m_RecordedTriggers)
    {
        if (recorded.trigger == &collider || recorded.other == &collider)
            recorded.trigger = recorded.other = nullptr;
    }
}

// Tells both sides of a trigger pair about each other. The trigger hears of the other collider;
// the other side's rigidbody, or the collider itself if it has none, hears of the trigger. Two
// more messages cover bodies on a different game object: one to the other collider if it is a
// trigger too, one to the trigger's own body.
void PhysicsManager::SendTriggerEvent(Collider& trigger, Collider& other, const MessageIdentifier& message)
{
    MessageData toTrigger;
    toTrigger.SetObject(&other, ClassID_Collider);
    trigger.SendMessageAny(message, toTrigger);
    MessageData toOther;
    toOther.SetObject(&trigger, ClassID_Collider);
    Rigidbody* otherBody = other.GetRigidbody();
    Component& target = otherBody != nullptr ? static_cast<Component&>(*otherBody) : static_cast<Component&>(other);
    target.SendMessageAny(message, toOther);
    // The object test avoids telling the same game object twice.
    if (target.GetGameObjectPtr() != other.GetGameObjectPtr() && other.GetIsTrigger())
    {
        MessageData again;
        again.SetObject(&trigger, ClassID_Collider);
        other.SendMessageAny(message, again);
    }
    Rigidbody* triggerBody = trigger.GetRigidbody();
    if (triggerBody != nullptr && triggerBody->GetGameObjectPtr() != trigger.GetGameObjectPtr())
    {
        MessageData toBody;
        toBody.SetObject(&other, ClassID_Collider);
        triggerBody->SendMessageAny(message, toBody);
    }
}

void PhysicsManager::ProcessTriggerEnterExits()
{
    for (size_t i = 0; i < m_RecordedTriggers.size(); ++i)
    {
        // Copied, because a handler can reach ForgetCollider, which clears entries of this list
        // while the loop runs.
        const RecordedTrigger recorded = m_RecordedTriggers[i];
        if (recorded.trigger == nullptr)
            continue;
        Collider& trigger = *recorded.trigger;
        Collider& other = *recorded.other;
        // Without a shape there is no key for the stay map, so the record is passed over.
        if (trigger.GetShape() == nullptr || other.GetShape() == nullptr)
            continue;
        const std::pair<PxShape*, PxShape*> key(trigger.GetShape(), other.GetShape());
        const MessageIdentifier* message = nullptr;
        if (recorded.status == PxPairFlag::eNOTIFY_TOUCH_LOST)
        {
            message = &kExitTrigger;
            m_TriggerStays.erase(key);
        }
        else if (recorded.status == PxPairFlag::eNOTIFY_TOUCH_FOUND)
        {
            message = &kEnterTrigger;
            // Stored before the message goes out, so a handler that disables one of the colliders
            // can have the entry emptied again.
            m_TriggerStays[key] = TriggerStay{1, &trigger, &other};
        }
        if (message != nullptr)
            SendTriggerEvent(trigger, other, *message);
    }
    m_RecordedTriggers.clear();
}

void PhysicsManager::ProcessTriggerStays()
{
    for (auto it = m_TriggerStays.begin(); it != m_TriggerStays.end();)
    {
        TriggerStay& stay = it->second;
        stay.isNew = 0;
        // The key must still match the current shapes. A collider that was given a new shape fails
        // the test, and its old entry is erased.
        if (stay.trigger != nullptr && stay.trigger->GetShape() == it->first.first &&
            stay.other->GetShape() == it->first.second)
        {
            // A handler may end this very entry: step past it first.
            Collider& trigger = *stay.trigger;
            Collider& other = *stay.other;
            ++it;
            SendTriggerEvent(trigger, other, kStayTrigger);
        }
        else
            it = m_TriggerStays.erase(it);
    }
}

void PhysicsManager::ProcessContacts()
{
    // Sends the same record to both sides in turn. reportFirstPair tells the receiver which half
    // is its own: false while side 0 is told, true for side 1.
    auto tell = [](Collision& collision, const MessageIdentifier& message) {
        for (int side = 0; side < 2; ++side)
        {
            collision.reportFirstPair = side == 1;
            Object* body = collision.rigidbody[side];
            Component* target = body != nullptr ? static_cast<Component*>(body)
                                                : static_cast<Component*>(collision.collider[side]);
            MessageData data;
            data.SetPointer(&collision, kMessageParameterCollision);
            target->SendMessageAny(message, data);
        }
    };
    for (size_t i = 0; i < m_ContactCount; ++i)
    {
        Collision& collision = m_Contacts[i];
        // The status is a set of bits, so one record can send more than one message; the order is
        // then enter, exit, stay.
        if ((collision.status & PxPairFlag::eNOTIFY_TOUCH_FOUND) != 0)
            tell(collision, kEnterContact);
        if ((collision.status & PxPairFlag::eNOTIFY_TOUCH_LOST) != 0)
            tell(collision, kExitContact);
        if ((collision.status & PxPairFlag::eNOTIFY_TOUCH_PERSISTS) != 0)
            tell(collision, kStayContact);
    }
    // Resets the count alone; the records and their contact arrays are kept for the next step.
    m_ContactCount = 0;
}

// Each joint goes right after its message, with immediate destruction
// allowed for that call alone: a later joint's handler no longer finds it.
void PhysicsManager::ProcessJointBreaks()
{
    m_JointsToDestroy.clear();
    // Leaves m_BrokenJoints empty before any handler runs, so the loop works on a list that new
    // breaks are not added to.
    m_JointsToDestroy.swap(m_BrokenJoints);
    for (int32_t instanceID : m_JointsToDestroy)
    {
        Joint* joint = PPtr<Joint>::FromInstanceID(instanceID);
        // Inactive joints get no message but are still destroyed below.
        if (joint != nullptr && joint->GetGameObjectPtr() != nullptr && joint->IsActive())
        {
            Vector3f force, torque;
            joint->GetCurrentForces(force, torque);
            MessageData data;
            data.SetFloat(Magnitude(force));
            joint->SendMessageAny(kJointBreak, data);
        }
        // The handler may have destroyed the joint or its game object.
        joint = PPtr<Joint>::FromInstanceID(instanceID);
        if (joint != nullptr && joint->GetGameObjectPtr() != nullptr)
        {
            ImmediateDestructionScope now(false);
            DestroyObjectHighLevel(joint);
        }
    }
    m_JointsToDestroy.clear();
}

uint32_t PhysicsManager::GetLayerCollisionMask(int layer) const
{
    // A layer out of range reads as colliding with everything, the same as the default rows.
    return layer >= 0 && layer < kLayerCount ? m_LayerCollisionMatrix[layer] : 0xFFFFFFFFu;
}

void PhysicsManager::SetLayerCollisionMask(int layer, uint32_t mask)
{
    // Replaces the row of this layer alone; the bits that other rows hold for it are not changed.
    if (layer >= 0 && layer < kLayerCount)
        m_LayerCollisionMatrix[layer] = mask;
}

// --- Pair filtering ---

bool PhysicsManager::GetIgnoreCollision(int a, int b) const
{
    // Also keeps the shift below defined. A bad number is logged and the pair is treated as
    // colliding.
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount)
    {
        ErrorString(Format("layer numbers must be between 0 and %d", kLayerCount - 1).c_str());
        return false;
    }
    // A set bit means that the layers collide. If row 8 is 0xFFFFFDFF, bit 9 is clear, so layer 8
    // ignores layer 9. Row a is read, not row b.
    return (m_LayerCollisionMatrix[a] & (1u << b)) == 0;
}

bool PhysicsManager::GetIgnoreCollision(const PxFilterData& a, const PxFilterData& b) const
{
    const Collider* first = WordsToPointer(a.word1, a.word3);
    const Collider* second = WordsToPointer(b.word1, b.word3);
    // Words without a collider pointer ignore nothing, so the layers decide alone.
    if (first == nullptr || second == nullptr)
        return false;
    return first->ShouldIgnoreCollision(*second);
}

void SelfPointerToWords(const Collider* collider, uint32_t& word1, uint32_t& word3)
{
    const auto bits = reinterpret_cast<uintptr_t>(collider);
    // Splits the pointer over two 32-bit filter words: 0x7F1234567890 becomes word1 0x34567890 and
    // word3 0x7F12. WordsToPointer joins them again, so both must change together.
    word1 = uint32_t(bits & 0xFFFFFFFFu);
    // Widened to 64 bits first, because shifting a 32-bit pointer value by 32 would be undefined.
    word3 = uint32_t(uint64_t(bits) >> 32);
}

Collider* WordsToPointer(uint32_t word1, uint32_t word3)
{
    return reinterpret_cast<Collider*>(uintptr_t((uint64_t(word3) << 32) | word1));
}

// Decides for the kit whether two shapes interact. It returns kSuppress if a collider has its
// collisions off, the layer matrix separates them or the colliders ignore each other; otherwise it
// returns 0 with the pair's flags filled in. It relies on a manager being in the context slot.
uint16_t _SimulationFilterShader(PxFilterObjectAttributes attributes0, PxFilterData filterData0,
                                 PxFilterObjectAttributes attributes1, PxFilterData filterData1, uint16_t& pairFlags,
                                 const void*, uint32_t)
{
    constexpr uint16_t kSuppress = 2;
    const PhysicsManager& manager = GetPhysicsManager();
    // The bit that PhysicsFlags.h names kCollisionDisabledBit; one side having it is enough.
    if ((filterData0.word2 & 0x10) != 0 || (filterData1.word2 & 0x10) != 0)
        return kSuppress;
    if (manager.GetIgnoreCollision(int(filterData0.word0 & 0xFF), int(filterData1.word0 & 0xFF)))
        return kSuppress;
    if (manager.GetIgnoreCollision(filterData0, filterData1))
        return kSuppress;
    // Above the layer byte, word0 carries the pair flags a shape asks for, and either shape's
    // request counts: 0x0305 and 0x0402 combine to 0x0707, which gives flags 0x7.
    pairFlags = uint16_t((filterData0.word0 | filterData1.word0) >> 8);
    if (((attributes0.bits | attributes1.bits) & kPxFilterObjectFlagTrigger) != 0)
        pairFlags |= 0x14;
    else
        pairFlags |= 0x401;
    const uint32_t w0 = filterData0.word2, w1 = filterData1.word2;
    // Matches the bits of one shape, shifted down by two, against the bits of the other, in both
    // directions. With w0 = 4 and w1 = 1, w0 >> 2 is 1 and meets w1. The mask leaves out bits 2
    // and 3, where bits 4 and 5 land after the shift.
    if (((w1 & (w0 >> 2)) | (w0 & (w1 >> 2))) & 0x3FF3)
        pairFlags |= 0x801;
    return 0;
}

// --- Scene queries ---

bool PhysicsManager::Raycast(const Ray& ray, float maxDistance, RaycastHit& hit, int32_t layerMask)
{
    if (gScene == nullptr)
        return false;
    // Accepted shapes block, so the kit keeps the nearest hit alone. The hit argument is not
    // written when the cast misses.
    CastFilter filter(*this, PxQueryHitType::eBLOCK, uint32_t(layerMask), true);
    PxRaycastBuffer buffer;
    PxQueryFilterData data;
    data.flags = kRaycastQueryFlags;
    const Vector3f& o = ray.GetOrigin();
    const Vector3f& d = ray.GetDirection();
    gScene->raycast(PxVec3{o.x, o.y, o.z}, PxVec3{d.x, d.y, d.z}, KitDistance(maxDistance), buffer, kRaycastHitFlags,
                    data, &filter);
    if (!buffer.hasBlock)
        return false;
    PxLocationHitToRaycastHit(buffer.block, hit);
    return true;
}

const dynamic_array<RaycastHit>& PhysicsManager::RaycastAll(const Ray& ray, float maxDistance, int32_t layerMask)
{
    // Returns a reference to a member array that the next call clears, so callers copy what they
    // want to keep.
    m_RaycastHits.clear();
    if (gScene == nullptr)
        return m_RaycastHits;
    // Shapes are accepted as touches, so none of them cuts the ray short. Hits come in the order
    // the kit hands them over; nothing here sorts them by distance.
    CastFilter filter(*this, PxQueryHitType::eTOUCH, uint32_t(layerMask), false);
    RaycastCallback callback(m_RaycastHitBuffer.data(), kRaycastHitBufferSize, m_RaycastHits);
    PxQueryFilterData data;
    data.flags = kRaycastQueryFlags;
    const Vector3f& o = ray.GetOrigin();
    const Vector3f& d = ray.GetDirection();
    gScene->raycast(PxVec3{o.x, o.y, o.z}, PxVec3{d.x, d.y, d.z}, KitDistance(maxDistance), callback,
                    kRaycastHitFlags, data, &filter);
    return m_RaycastHits;
}

PhysicsManager& GetPhysicsManager()
{
    // For callers that know the manager exists; the others use GetPhysicsManagerPtr and test for
    // null.
    return static_cast<PhysicsManager&>(*GetManagerFromContext(ManagerContext::kPhysicsManager));
}

PhysicsManager* GetPhysicsManagerPtr()
{
    return static_cast<PhysicsManager*>(GetManagerPtrFromContext(ManagerContext::kPhysicsManager));
}
