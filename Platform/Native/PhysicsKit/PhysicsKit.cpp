#include "Platform/Native/PhysicsKit/PhysicsKit.h"

#include "Platform/Native/PhysicsKit/PhysicsKitInternal.h"
#include "Platform/Native/PhysicsKit/PhysicsKitMath.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <thread>
#include <vector>

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <LinearMath/btConvexHull.h>
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

// Invariants: a shape's collision object is in its actor's scene's world
// exactly while the actor is in a scene; its world transform is the actor's
// pose times the shape's local pose, refreshed (with its broadphase bounds)
// by every pose or geometry change and after every step, so the next query
// sees it. A dynamic actor's Bullet body (in the world while the actor is)
// carries the simulation shapes as compound children; the shape objects of
// a dynamic actor serve queries and triggers only, and the pair filter keeps
// them out of the simulation. Bullet allocates through the foundation's
// allocator while the foundation lives.

namespace
{
PxCallRecorder gRecorder = nullptr;
void* gRecorderUser = nullptr;
PxFoundation* gFoundation = nullptr;

void Record(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Record(const char* format, ...)
{
    if (gRecorder == nullptr)
        return;
    char line[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof(line), format, args);
    va_end(args);
    gRecorder(gRecorderUser, line);
}

void* BulletAlignedAllocate(size_t size, int alignment)
{
    // The engine's allocator gives 16-byte alignment, all Bullet asks for.
    (void)alignment;
    return gFoundation->allocator().allocate(size, "Bullet", __FILE__, __LINE__);
}
void BulletAlignedFree(void* pointer)
{
    if (pointer != nullptr)
        gFoundation->allocator().deallocate(pointer);
}
void* BulletAllocate(size_t size)
{
    return BulletAlignedAllocate(size, 16);
}

using pxmath::Add;
using pxmath::Cross;
using pxmath::Dot;
using pxmath::Inverse;
using pxmath::Multiply;
using pxmath::Rotate;
using pxmath::RotateInverse;
using pxmath::Scale;
using pxmath::Sub;
float Component(const PxVec3& v, int i)
{
    return i == 0 ? v.x : (i == 1 ? v.y : v.z);
}

btTransform ToBullet(const PxTransform& t)
{
    return btTransform(btQuaternion(t.q.x, t.q.y, t.q.z, t.q.w), btVector3(t.p.x, t.p.y, t.p.z));
}

const char* GeometryName(PxGeometryType::Enum type)
{
    switch (type)
    {
        case PxGeometryType::eBOX: return "box";
        case PxGeometryType::eSPHERE: return "sphere";
        case PxGeometryType::eCAPSULE: return "capsule";
        case PxGeometryType::eCONVEXMESH: return "convex";
        case PxGeometryType::eTRIANGLEMESH: return "trianglemesh";
        default: return "other";
    }
}
}  // namespace

PxTransform PxTransformMultiply(const PxTransform& a, const PxTransform& b)
{
    return {Multiply(a.q, b.q), Add(Rotate(a.q, b.p), a.p)};
}

void PxSetCallRecorder(PxCallRecorder recorder, void* user)
{
    gRecorder = recorder;
    gRecorderUser = user;
}

// --- Foundation ---

PxFoundation* PxCreateFoundation(uint32_t version, PxAllocatorCallback& allocator, PxErrorCallback& errors)
{
    Record("PxCreateFoundation 0x%08x", version);
    if (version != kPxKitVersion)
    {
        errors.reportError(PxErrorCode::eINVALID_PARAMETER, "Wrong version: the kit is 3.3.1", __FILE__, __LINE__);
        return nullptr;
    }
    if (gFoundation != nullptr)
    {
        errors.reportError(PxErrorCode::eINVALID_OPERATION, "Foundation object exists already. Only one is allowed.",
                           __FILE__, __LINE__);
        return nullptr;
    }
    void* memory = allocator.allocate(sizeof(PxFoundation), "PxFoundation", __FILE__, __LINE__);
    if (memory == nullptr)
        return nullptr;
    gFoundation = new (memory) PxFoundation(allocator, errors);
    btAlignedAllocSetCustomAligned(&BulletAlignedAllocate, &BulletAlignedFree);
    btAlignedAllocSetCustom(&BulletAllocate, &BulletAlignedFree);
    return gFoundation;
}

void PxFoundation::setErrorLevel(int32_t mask)
{
    Record("setErrorLevel 0x%x", unsigned(mask));
    m_ErrorLevel = mask;
}

void PxFoundation::report(int32_t code, const char* message, const char* file, int line) const
{
    if ((code & m_ErrorLevel) != 0)
        m_Errors->reportError(code, message, file, line);
}

void PxFoundation::release()
{
    Record("PxFoundation::release");
    PxAllocatorCallback* allocator = m_Allocator;
    btAlignedAllocSetCustomAligned(nullptr, nullptr);
    btAlignedAllocSetCustom(nullptr, nullptr);
    gFoundation = nullptr;
    this->~PxFoundation();
    allocator->deallocate(this);
}

// --- Physics object and materials ---

PxPhysics* PxCreateBasePhysics(uint32_t version, PxFoundation& foundation, const PxTolerancesScale& scale, bool,
                               void*)
{
    Record("PxCreateBasePhysics 0x%08x length %g mass %g speed %g", version, scale.length, scale.mass, scale.speed);
    if (version != kPxKitVersion)
        return nullptr;
    void* memory = foundation.allocator().allocate(sizeof(PxPhysics), "PxPhysics", __FILE__, __LINE__);
    return memory != nullptr ? new (memory) PxPhysics(foundation, scale) : nullptr;
}

bool PxInitExtensions(PxPhysics&)
{
    Record("PxInitExtensions");
    return true;
}

void PxCloseExtensions()
{
    Record("PxCloseExtensions");
}

void* PxPhysics::Allocate(size_t size) const
{
    return m_Foundation->allocator().allocate(size, "PxKit", __FILE__, __LINE__);
}

void PxPhysics::Free(void* pointer) const
{
    if (pointer != nullptr)
        m_Foundation->allocator().deallocate(pointer);
}

void PxPhysics::release()
{
    Record("PxPhysics::release");
    PxJointsPhysicsReleased(*this);
    PxClothsPhysicsReleased(*this);
    while (m_MaterialCount > 0)
        m_Materials[m_MaterialCount - 1]->release();
    Free(m_Materials);
    PxFoundation& foundation = *m_Foundation;
    this->~PxPhysics();
    foundation.allocator().deallocate(this);
}

PxMaterial* PxPhysics::createMaterial(float staticFriction, float dynamicFriction, float restitution)
{
    Record("createMaterial %g %g %g", staticFriction, dynamicFriction, restitution);
    // Material indices are 16 bits wide.
    if (m_MaterialCount >= 0xFFFF)
        return nullptr;
    if (m_MaterialCount == m_MaterialCapacity)
    {
        const uint32_t capacity = m_MaterialCapacity == 0 ? 8 : m_MaterialCapacity * 2;
        auto** grown = static_cast<PxMaterial**>(Allocate(capacity * sizeof(PxMaterial*)));
        if (grown == nullptr)
            return nullptr;
        std::copy(m_Materials, m_Materials + m_MaterialCount, grown);
        Free(m_Materials);
        m_Materials = grown;
        m_MaterialCapacity = capacity;
    }
    void* memory = Allocate(sizeof(PxMaterial));
    if (memory == nullptr)
        return nullptr;
    auto* material = new (memory) PxMaterial(*this);
    material->m_StaticFriction = staticFriction;
    material->m_DynamicFriction = dynamicFriction;
    material->m_Restitution = restitution;
    m_Materials[m_MaterialCount++] = material;
    return material;
}

uint32_t PxPhysics::getMaterials(PxMaterial** buffer, uint32_t size) const
{
    const uint32_t count = std::min(size, m_MaterialCount);
    std::copy(m_Materials, m_Materials + count, buffer);
    return count;
}

void PxPhysics::ForgetMaterial(PxMaterial& material)
{
    PxMaterial** end = m_Materials + m_MaterialCount;
    PxMaterial** found = std::find(m_Materials, end, &material);
    if (found != end)
    {
        std::copy(found + 1, end, found);
        --m_MaterialCount;
    }
}

void PxMaterial::setStaticFriction(float value)
{
    Record("setStaticFriction %g", value);
    m_StaticFriction = value;
}
void PxMaterial::setDynamicFriction(float value)
{
    Record("setDynamicFriction %g", value);
    m_DynamicFriction = value;
}
void PxMaterial::setRestitution(float value)
{
    Record("setRestitution %g", value);
    m_Restitution = value;
}
void PxMaterial::setFrictionCombineMode(PxCombineMode::Enum mode)
{
    Record("setFrictionCombineMode %d", int(mode));
    m_FrictionCombine = mode;
}
void PxMaterial::setRestitutionCombineMode(PxCombineMode::Enum mode)
{
    Record("setRestitutionCombineMode %d", int(mode));
    m_RestitutionCombine = mode;
}
void PxMaterial::setFlag(PxMaterialFlag::Enum flag, bool value)
{
    Record("setFlag 0x%x %d", unsigned(flag), value ? 1 : 0);
    m_Flags = value ? uint16_t(m_Flags | flag) : uint16_t(m_Flags & ~flag);
}
void PxMaterial::release()
{
    Record("PxMaterial::release");
    PxPhysics& physics = *m_Physics;
    physics.ForgetMaterial(*this);
    this->~PxMaterial();
    physics.Free(this);
}

// --- Shapes ---

struct PxTriangleMeshState
{
    PxPhysics* physics = nullptr;
    std::vector<PxVec3> vertices;
    std::vector<uint32_t> indices;  // three a triangle, always 32 bits here
    std::vector<uint16_t> indices16;  // the same, when the mesh was cooked with 16 bits
    std::vector<uint32_t> remap;
    uint16_t flags = 0;
    uint32_t references = 1;
    btTriangleIndexVertexArray* arrays = nullptr;
    btBvhTriangleMeshShape* bvh = nullptr;
};

// Heights in Bullet's order (column after column of rows: sample (row,
// column) at column × rows + row), so that Bullet's x is the kit's row axis
// and its z the column axis.
struct PxHeightFieldState
{
    PxPhysics* physics = nullptr;
    uint32_t rows = 0;
    uint32_t columns = 0;
    std::vector<PxHeightFieldSample> samples;  // the kit's order: row × columns + column
    std::vector<short> heights;
    short lowest = 0;
    short highest = 0;
    bool tessellated = false;
    float thickness = -1.0f;
    float convexEdgeThreshold = 0.0f;
    uint16_t flags = 0;
    uint32_t references = 1;
};

struct PxShapeState
{
    PxRigidActor* actor = nullptr;
    PxGeometryType::Enum type = PxGeometryType::eINVALID;
    PxBoxGeometry box;
    PxSphereGeometry sphere;
    PxCapsuleGeometry capsule;
    PxConvexMeshGeometry convex;
    PxTriangleMeshGeometry triangles;
    PxHeightFieldGeometry heightField;
    uint8_t flags = 0;
    PxFilterData simulation;
    PxFilterData query;
    float restOffset = 0;
    float contactOffset = 0.02f;
    PxMaterial* material = nullptr;
    PxTransform localPose;
    btCollisionObject object;
    btCollisionShape* bulletShape = nullptr;
    // In its actor's scene: in the simulation's world, or in the query tree.
    bool inWorld = false;
    bool inQueryTree = false;

    const PxGeometry& Geometry() const
    {
        switch (type)
        {
            case PxGeometryType::eSPHERE: return sphere;
            case PxGeometryType::eCAPSULE: return capsule;
            case PxGeometryType::eCONVEXMESH: return convex;
            case PxGeometryType::eTRIANGLEMESH: return triangles;
            case PxGeometryType::eHEIGHTFIELD: return heightField;
            default: return box;
        }
    }
    bool IsTrigger() const { return (flags & PxShapeFlag::eTRIGGER_SHAPE) != 0; }
    bool Simulates() const { return (flags & PxShapeFlag::eSIMULATION_SHAPE) != 0 && !IsTrigger(); }
};

// Which of our objects a Bullet collision object stands for.
enum : int
{
    kShapeObject = 1,
    kBodyObject = 2
};

struct PxBodyState
{
    btRigidBody* body = nullptr;
    btCompoundShape* compound = nullptr;
    btEmptyShape empty;
    float mass = 1.0f;
    PxVec3 inertia{1, 1, 1};
    PxTransform cmass;
    // Most bodies have their mass centre at the actor's frame, unturned: the
    // pose after a step then needs nothing undone.
    bool cmassAtActor = true;
    float linearDamping = 0;
    float angularDamping = 0.05f;
    uint8_t actorFlags = 0;
    uint8_t dynamicFlags = 0;
    uint8_t bodyFlags = 0;
    bool hasTarget = false;
    PxTransform target;
    float sleepThreshold = 0.005f;
    uint32_t positionIterations = 4;
    uint32_t velocityIterations = 1;
    bool Kinematic() const { return (dynamicFlags & PxRigidDynamicFlag::eKINEMATIC) != 0; }
};

// A touching pair of one step: its contacts are entries of the step's list.
struct TouchRecord
{
    PxShape* shapes[2];
    PxRigidActor* actors[2];
    uint16_t pairFlags;
    bool trigger;
    uint32_t firstPoint;
    uint32_t pointCount;
};

// Touching pairs by their shapes, to their record's index. Open addressing in
// one array that is kept between steps: a step finds and adds a few hundred
// pairs, and a node-based map allocated and freed one node for each.
class ShapePairIndex
{
public:
    static constexpr uint32_t kNone = 0xFFFFFFFFu;

    uint32_t Find(PxShape* a, PxShape* b) const
    {
        if (m_Count == 0)
            return kNone;
        for (size_t i = Home(a, b);; i = (i + 1) & m_Mask)
        {
            const Slot& slot = m_Slots[i];
            if (slot.generation != m_Generation)
                return kNone;
            if (slot.shapes[0] == a && slot.shapes[1] == b)
                return slot.value;
        }
    }
    bool Contains(PxShape* a, PxShape* b) const { return Find(a, b) != kNone; }
    // The pair must not be in yet.
    void Add(PxShape* a, PxShape* b, uint32_t value)
    {
        if ((m_Count + 1) * 2 > m_Slots.size())
            Grow();
        size_t i = Home(a, b);
        while (m_Slots[i].generation == m_Generation)
            i = (i + 1) & m_Mask;
        m_Slots[i] = Slot{{a, b}, value, m_Generation};
        ++m_Count;
    }
    void Clear()
    {
        m_Count = 0;
        // A new generation empties every slot at once; at the rare wrap they
        // are emptied by hand.
        if (++m_Generation == 0)
        {
            for (Slot& slot : m_Slots)
                slot.generation = 0;
            m_Generation = 1;
        }
    }
    void Swap(ShapePairIndex& other) noexcept
    {
        m_Slots.swap(other.m_Slots);
        std::swap(m_Mask, other.m_Mask);
        std::swap(m_Count, other.m_Count);
        std::swap(m_Generation, other.m_Generation);
    }

private:
    struct Slot
    {
        PxShape* shapes[2];
        uint32_t value;
        uint32_t generation;  // in the table while it is the table's
    };
    size_t Home(PxShape* a, PxShape* b) const
    {
        const uint64_t h = uint64_t(reinterpret_cast<uintptr_t>(a)) * 0x9E3779B97F4A7C15ull ^
                           uint64_t(reinterpret_cast<uintptr_t>(b)) * 0xC2B2AE3D27D4EB4Full;
        return size_t(h ^ (h >> 29)) & m_Mask;
    }
    void Grow()
    {
        std::vector<Slot> old;
        old.swap(m_Slots);
        const uint32_t generation = m_Generation;
        m_Slots.assign(std::max<size_t>(64, old.size() * 2), Slot{{nullptr, nullptr}, 0, 0});
        m_Mask = m_Slots.size() - 1;
        m_Count = 0;
        m_Generation = 1;
        for (const Slot& slot : old)
        {
            if (slot.generation == generation)
                Add(slot.shapes[0], slot.shapes[1], slot.value);
        }
    }

    std::vector<Slot> m_Slots;
    size_t m_Mask = 0;
    size_t m_Count = 0;
    uint32_t m_Generation = 1;
};

struct PxSceneState;
// Only pairs the simulation needs: bodies with bodies, static simulation
// shapes and triggers; a trigger shape with static simulation shapes. The
// filter shader can suppress a pair.
struct PairFilter : btOverlapFilterCallback
{
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;
    PxSceneState* scene = nullptr;
};

class StepTask final : public PxBaseTask
{
public:
    void run() override;
    const char* getName() const override { return "PxScene::simulate"; }
    void release() override;
    PxScene* scene = nullptr;
};

struct PxSceneState
{
    PxSceneState()
    {
        world.getPairCache()->setOverlapFilterCallback(&filter);
        // Its pairs are never wanted: none is made.
        queryTree.m_deferedcollide = true;
    }
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    // The shapes of moving actors that only queries see: out of the
    // simulation's broadphase, which then holds only what can touch.
    btDbvtBroadphase queryTree;
    // Set by a step that moved bodies without bringing their query-only
    // shapes along: the next query does that first (FlushQueryShapes), so a
    // scene that is not queried between steps never pays for it.
    bool queryShapesStale = false;
    PairFilter filter;
    PxVec3 gravity;
    float bounceThreshold = 2.0f;
    uint32_t flags = 0;
    PxSimulationFilterShader filterShader = nullptr;
    PxSimulationEventCallback* callback = nullptr;
    PxTaskManager taskManager;
    uint32_t staticActors = 0;
    uint32_t dynamicActors = 0;
    std::vector<PxRigidDynamic*> bodies;  // in the scene, in the order they joined
    PxPhysics* physics = nullptr;

    // The step between simulate and fetchResults.
    StepTask stepTask;
    float elapsed = 0;
    PxLightCpuTask* completion = nullptr;
    bool simulating = false;
    std::atomic<bool> stepDone{false};

    // Touching pairs of the last step, with their contacts, and the pairs
    // lost by removal since then.
    std::vector<TouchRecord> touching;
    std::vector<PxContactPairPoint> points;
    ShapePairIndex touchingIndex;
    ShapePairIndex nextIndex;
    std::vector<TouchRecord> nextTouching;
    std::vector<PxContactPairPoint> nextPoints;
    std::vector<PxTriggerPair> removedTriggers;
    // What fetchResults hands to the callback.
    std::vector<PxTriggerPair> triggerEvents;
    struct ContactEvent
    {
        PxContactPairHeader header;
        PxContactPair pair;
        uint32_t firstPoint;
    };
    std::vector<ContactEvent> contactEvents;
    std::vector<PxContactPairPoint> eventPoints;
};

struct PxKitAccess
{
    static PxShapeState& State(const PxShape& shape) { return *shape.m_State; }
    static PxBodyState& Body(const PxRigidDynamic& actor) { return *actor.m_Body; }
    static PxSceneState& Scene(const PxScene& scene) { return *scene.m_State; }
    static PxShape* const* Shapes(const PxRigidActor& actor) { return actor.m_Shapes; }
    static void SetPose(PxRigidActor& actor, const PxTransform& pose) { actor.m_Pose = pose; }
    static void RefreshShapes(PxRigidActor& actor) { actor.RefreshShapes(); }
    static PxTriangleMeshState& Mesh(const PxTriangleMesh& mesh) { return *mesh.m_State; }
    static btConvexHullShape* Hull(const PxConvexMesh& mesh) { return static_cast<btConvexHullShape*>(mesh.m_Bullet); }
    static void Acquire(PxConvexMesh& mesh) { ++mesh.m_References; }
    static void Acquire(PxTriangleMesh& mesh) { ++mesh.m_State->references; }
    static PxHeightFieldState& Field(const PxHeightField& field) { return *field.m_State; }
    static void Acquire(PxHeightField& field) { ++field.m_State->references; }
};

namespace
{
PxTransform FromBullet(const btTransform& t)
{
    const btQuaternion q = t.getRotation();
    const btVector3& p = t.getOrigin();
    return {PxQuat{float(q.x()), float(q.y()), float(q.z()), float(q.w())}, PxVec3{float(p.x()), float(p.y()), float(p.z())}};
}
btVector3 ToBullet(const PxVec3& v)
{
    return btVector3(v.x, v.y, v.z);
}
PxVec3 FromBullet(const btVector3& v)
{
    return {float(v.x()), float(v.y()), float(v.z())};
}

btVector3 MeshScaleOf(const PxMeshScale& scale)
{
    return btVector3(scale.scale.x, scale.scale.y, scale.scale.z);
}

// Bullet centres its height field on the middle of its bounds; the
// compound puts sample (0, 0) at height 0 on the shape's origin instead.
class HeightFieldShape final : public btCompoundShape
{
public:
    HeightFieldShape(const PxHeightFieldGeometry& geometry)
        : btCompoundShape(false, 1), m_Field(MakeField(PxKitAccess::Field(*geometry.heightField)))
    {
        const PxHeightFieldState& state = PxKitAccess::Field(*geometry.heightField);
        m_Field.setLocalScaling(btVector3(geometry.rowScale, geometry.heightScale, geometry.columnScale));
        btTransform offset;
        offset.setIdentity();
        offset.setOrigin(btVector3(0.5f * float(state.rows - 1) * geometry.rowScale,
                                   0.5f * (float(state.lowest) + float(Highest(state))) * geometry.heightScale,
                                   0.5f * float(state.columns - 1) * geometry.columnScale));
        addChildShape(offset, &m_Field);
        // Widens the bounds only, so that rays along the far borders are candidates.
        setMargin(0.01f);
    }
    ~HeightFieldShape() override { removeChildShapeByIndex(0); }

private:
    // A flat field gets one unit of height so that its bounds are not empty.
    static float Highest(const PxHeightFieldState& state)
    {
        return state.highest > state.lowest ? float(state.highest) : float(state.lowest) + 1.0f;
    }
    static btHeightfieldTerrainShape MakeField(const PxHeightFieldState& state)
    {
        return btHeightfieldTerrainShape(int(state.rows), int(state.columns), state.heights.data(), 1.0f,
                                         float(state.lowest), Highest(state), 1, state.tessellated);
    }
    btHeightfieldTerrainShape m_Field;
};

btCollisionShape* MakeBulletShape(const PxShapeState& state)
{
    btCollisionShape* shape = nullptr;
    switch (state.type)
    {
        case PxGeometryType::eSPHERE: shape = new btSphereShape(state.sphere.radius); break;
        case PxGeometryType::eCAPSULE:
            shape = new btCapsuleShapeX(state.capsule.radius, 2.0f * state.capsule.halfHeight);
            break;
        case PxGeometryType::eCONVEXMESH:
        {
            const PxConvexMesh& mesh = *state.convex.convexMesh;
            auto* hull = new btConvexHullShape(&mesh.getVertices()[0].x, int(mesh.getNbVertices()), sizeof(PxVec3));
            hull->setLocalScaling(MeshScaleOf(state.convex.scale));
            hull->setMargin(0.01f);
            shape = hull;
            break;
        }
        case PxGeometryType::eTRIANGLEMESH:
            shape = new btScaledBvhTriangleMeshShape(PxKitAccess::Mesh(*state.triangles.triangleMesh).bvh,
                                                     MeshScaleOf(state.triangles.scale));
            break;
        case PxGeometryType::eHEIGHTFIELD: shape = new HeightFieldShape(state.heightField); break;
        default:
        {
            const PxVec3& h = state.box.halfExtents;
            shape = new btBoxShape(btVector3(h.x, h.y, h.z));
            // Exact faces: Bullet's margin would round the box's edges.
            shape->setMargin(0);
            break;
        }
    }
    shape->setUserPointer(nullptr);
    return shape;
}

void ReleaseMeshes(PxShapeState& state)
{
    if (state.type == PxGeometryType::eCONVEXMESH && state.convex.convexMesh != nullptr)
        state.convex.convexMesh->release();
    if (state.type == PxGeometryType::eTRIANGLEMESH && state.triangles.triangleMesh != nullptr)
        state.triangles.triangleMesh->release();
    if (state.type == PxGeometryType::eHEIGHTFIELD && state.heightField.heightField != nullptr)
        state.heightField.heightField->release();
}

bool StoreGeometry(PxShapeState& state, const PxGeometry& geometry)
{
    switch (geometry.getType())
    {
        case PxGeometryType::eBOX: ReleaseMeshes(state); state.box = static_cast<const PxBoxGeometry&>(geometry); break;
        case PxGeometryType::eSPHERE:
            ReleaseMeshes(state);
            state.sphere = static_cast<const PxSphereGeometry&>(geometry);
            break;
        case PxGeometryType::eCAPSULE:
            ReleaseMeshes(state);
            state.capsule = static_cast<const PxCapsuleGeometry&>(geometry);
            break;
        case PxGeometryType::eCONVEXMESH:
        {
            const auto& convex = static_cast<const PxConvexMeshGeometry&>(geometry);
            if (convex.convexMesh == nullptr)
                return false;
            PxKitAccess::Acquire(*convex.convexMesh);
            ReleaseMeshes(state);
            state.convex = convex;
            break;
        }
        case PxGeometryType::eTRIANGLEMESH:
        {
            const auto& mesh = static_cast<const PxTriangleMeshGeometry&>(geometry);
            if (mesh.triangleMesh == nullptr)
                return false;
            PxKitAccess::Acquire(*mesh.triangleMesh);
            ReleaseMeshes(state);
            state.triangles = mesh;
            break;
        }
        case PxGeometryType::eHEIGHTFIELD:
        {
            const auto& field = static_cast<const PxHeightFieldGeometry&>(geometry);
            if (field.heightField == nullptr)
                return false;
            PxKitAccess::Acquire(*field.heightField);
            ReleaseMeshes(state);
            state.heightField = field;
            break;
        }
        default: return false;
    }
    state.type = geometry.getType();
    return true;
}

PxTransform WorldPose(const PxShapeState& state)
{
    return PxTransformMultiply(state.actor->getGlobalPose(), state.localPose);
}

bool QueryOnly(const PxShapeState& state)
{
    return state.actor->getType() == PxActorType::eRIGID_DYNAMIC && !state.IsTrigger();
}

void ShapeBounds(const PxShapeState& state, btVector3& low, btVector3& high)
{
    state.object.getCollisionShape()->getAabb(state.object.getWorldTransform(), low, high);
}

void EnterScene(PxSceneState& scene, PxShapeState& state)
{
    state.object.setWorldTransform(ToBullet(WorldPose(state)));
    if (QueryOnly(state))
    {
        btVector3 low, high;
        ShapeBounds(state, low, high);
        state.object.setBroadphaseHandle(scene.queryTree.createProxy(
            low, high, state.object.getCollisionShape()->getShapeType(), &state.object, 1, -1, &scene.dispatcher));
        state.inQueryTree = true;
    }
    else
        scene.world.addCollisionObject(&state.object);
    state.inWorld = true;
}

void LeaveScene(PxSceneState& scene, PxShapeState& state)
{
    if (state.inQueryTree)
    {
        scene.queryTree.destroyProxy(state.object.getBroadphaseHandle(), &scene.dispatcher);
        state.object.setBroadphaseHandle(nullptr);
    }
    else if (state.inWorld)
        scene.world.removeCollisionObject(&state.object);
    state.inQueryTree = false;
    state.inWorld = false;
}

void RefreshShape(PxShapeState& state, PxScene* scene)
{
    state.object.setWorldTransform(ToBullet(WorldPose(state)));
    if (scene == nullptr || !state.inWorld)
        return;
    PxSceneState& sceneState = PxKitAccess::Scene(*scene);
    if (state.inQueryTree)
    {
        btVector3 low, high;
        ShapeBounds(state, low, high);
        sceneState.queryTree.setAabb(state.object.getBroadphaseHandle(), low, high, &sceneState.dispatcher);
    }
    else
        sceneState.world.updateSingleAabb(&state.object);
}

// The query-only shapes of the scene's bodies after their actors, once a
// step has moved them.
void FlushQueryShapes(PxSceneState& scene)
{
    if (!scene.queryShapesStale)
        return;
    scene.queryShapesStale = false;
    for (PxRigidDynamic* actor : scene.bodies)
        for (uint32_t i = 0; i < actor->getNbShapes(); ++i)
        {
            PxShapeState& shape = PxKitAccess::State(*actor->getShape(i));
            if (shape.inQueryTree)
                RefreshShape(shape, actor->getScene());
        }
}

// Shape objects of dynamic actors and triggers never push; static
// simulation shapes do.
void SetObjectFlags(PxShapeState& state)
{
    int flags = state.object.getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (state.actor->getType() == PxActorType::eRIGID_STATIC)
        flags |= btCollisionObject::CF_STATIC_OBJECT;
    if (state.actor->getType() != PxActorType::eRIGID_STATIC || !state.Simulates())
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    state.object.setCollisionFlags(flags);
}

void GeometryText(const PxGeometry& geometry, char* text, size_t size)
{
    switch (geometry.getType())
    {
        case PxGeometryType::eBOX:
        {
            const PxVec3& h = static_cast<const PxBoxGeometry&>(geometry).halfExtents;
            std::snprintf(text, size, "box %.9g %.9g %.9g", h.x, h.y, h.z);
            break;
        }
        case PxGeometryType::eSPHERE:
            std::snprintf(text, size, "sphere %.9g", static_cast<const PxSphereGeometry&>(geometry).radius);
            break;
        case PxGeometryType::eCAPSULE:
        {
            const auto& c = static_cast<const PxCapsuleGeometry&>(geometry);
            std::snprintf(text, size, "capsule %.9g %.9g", c.radius, c.halfHeight);
            break;
        }
        case PxGeometryType::eCONVEXMESH:
        {
            const PxVec3& k = static_cast<const PxConvexMeshGeometry&>(geometry).scale.scale;
            std::snprintf(text, size, "convex scale %.9g %.9g %.9g", k.x, k.y, k.z);
            break;
        }
        case PxGeometryType::eTRIANGLEMESH:
        {
            const PxVec3& k = static_cast<const PxTriangleMeshGeometry&>(geometry).scale.scale;
            std::snprintf(text, size, "trianglemesh scale %.9g %.9g %.9g", k.x, k.y, k.z);
            break;
        }
        case PxGeometryType::eHEIGHTFIELD:
        {
            const auto& f = static_cast<const PxHeightFieldGeometry&>(geometry);
            std::snprintf(text, size, "heightfield scale %.9g %.9g %.9g", f.rowScale, f.heightScale, f.columnScale);
            break;
        }
        default: std::snprintf(text, size, "%s", GeometryName(geometry.getType())); break;
    }
}

void RebuildBody(PxRigidDynamic& actor);
void ForgetTouches(PxScene& scene, const PxShape& shape);
}  // namespace

void PxShape::setFlags(uint8_t flags)
{
    Record("setFlags 0x%x", unsigned(flags));
    const bool wasSimulating = m_State->Simulates();
    const bool wasTrigger = m_State->IsTrigger();
    m_State->flags = flags;
    if (wasSimulating == m_State->Simulates() && wasTrigger == m_State->IsTrigger())
        return;
    SetObjectFlags(*m_State);
    PxScene* scene = m_State->actor->getScene();
    if (scene != nullptr)
    {
        // The pairs the shape was in were made for its old kind.
        ForgetTouches(*scene, *this);
        if (m_State->inWorld)
        {
            LeaveScene(*scene->m_State, *m_State);
            EnterScene(*scene->m_State, *m_State);
        }
    }
    if (PxRigidDynamic* body = m_State->actor->isRigidDynamic())
        RebuildBody(*body);
}
uint8_t PxShape::getFlags() const
{
    return m_State->flags;
}
void PxShape::setSimulationFilterData(const PxFilterData& data)
{
    Record("setSimulationFilterData 0x%x 0x%x 0x%x 0x%x", data.word0, data.word1, data.word2, data.word3);
    m_State->simulation = data;
}
PxFilterData PxShape::getSimulationFilterData() const
{
    return m_State->simulation;
}
void PxShape::setQueryFilterData(const PxFilterData& data)
{
    Record("setQueryFilterData 0x%x 0x%x 0x%x 0x%x", data.word0, data.word1, data.word2, data.word3);
    m_State->query = data;
}
PxFilterData PxShape::getQueryFilterData() const
{
    return m_State->query;
}
void PxShape::setRestOffset(float offset)
{
    Record("setRestOffset %g", offset);
    m_State->restOffset = offset;
}
float PxShape::getRestOffset() const
{
    return m_State->restOffset;
}
void PxShape::setContactOffset(float offset)
{
    Record("setContactOffset %g", offset);
    m_State->contactOffset = offset;
}
float PxShape::getContactOffset() const
{
    return m_State->contactOffset;
}
void PxShape::setMaterials(PxMaterial* const* materials, uint16_t count)
{
    Record("setMaterials %u", unsigned(count));
    m_State->material = count > 0 ? materials[0] : nullptr;
}
PxMaterial* PxShape::getMaterial() const
{
    return m_State->material;
}
void PxShape::setGeometry(const PxGeometry& geometry)
{
    char text[160];
    GeometryText(geometry, text, sizeof(text));
    Record("setGeometry %s", text);
    // A shape keeps its kind of geometry.
    if (geometry.getType() != m_State->type)
        return;
    if (!StoreGeometry(*m_State, geometry))
        return;
    btCollisionShape* old = m_State->bulletShape;
    m_State->bulletShape = MakeBulletShape(*m_State);
    m_State->bulletShape->setUserPointer(this);
    m_State->object.setCollisionShape(m_State->bulletShape);
    PxScene* scene = m_State->actor->getScene();
    RefreshShape(*m_State, scene);
    if (PxRigidDynamic* body = m_State->actor->isRigidDynamic())
        RebuildBody(*body);
    delete old;
}
PxGeometryType::Enum PxShape::getGeometryType() const
{
    return m_State->type;
}
bool PxShape::getBoxGeometry(PxBoxGeometry& out) const
{
    if (m_State->type != PxGeometryType::eBOX)
        return false;
    out = m_State->box;
    return true;
}
bool PxShape::getSphereGeometry(PxSphereGeometry& out) const
{
    if (m_State->type != PxGeometryType::eSPHERE)
        return false;
    out = m_State->sphere;
    return true;
}
bool PxShape::getCapsuleGeometry(PxCapsuleGeometry& out) const
{
    if (m_State->type != PxGeometryType::eCAPSULE)
        return false;
    out = m_State->capsule;
    return true;
}
bool PxShape::getConvexMeshGeometry(PxConvexMeshGeometry& out) const
{
    if (m_State->type != PxGeometryType::eCONVEXMESH)
        return false;
    out = m_State->convex;
    return true;
}
bool PxShape::getTriangleMeshGeometry(PxTriangleMeshGeometry& out) const
{
    if (m_State->type != PxGeometryType::eTRIANGLEMESH)
        return false;
    out = m_State->triangles;
    return true;
}
bool PxShape::getHeightFieldGeometry(PxHeightFieldGeometry& out) const
{
    if (m_State->type != PxGeometryType::eHEIGHTFIELD)
        return false;
    out = m_State->heightField;
    return true;
}
void PxShape::setLocalPose(const PxTransform& pose)
{
    Record("setLocalPose %.9g %.9g %.9g", pose.p.x, pose.p.y, pose.p.z);
    const PxTransform& old = m_State->localPose;
    // A body's compound is rebuilt only for a pose that moved.
    if (std::memcmp(&old, &pose, sizeof(PxTransform)) == 0)
        return;
    m_State->localPose = pose;
    PxScene* scene = m_State->actor->getScene();
    RefreshShape(*m_State, scene);
    if (PxRigidDynamic* body = m_State->actor->isRigidDynamic())
        RebuildBody(*body);
}
PxTransform PxShape::getLocalPose() const
{
    return m_State->localPose;
}
PxRigidActor* PxShape::getActor() const
{
    return m_State->actor;
}

// --- Actors ---

PxRigidStatic* PxPhysics::createRigidStatic(const PxTransform& pose)
{
    Record("createRigidStatic %.9g %.9g %.9g", pose.p.x, pose.p.y, pose.p.z);
    void* memory = Allocate(sizeof(PxRigidActor));
    return memory != nullptr ? new (memory) PxRigidActor(*this, PxActorType::eRIGID_STATIC, pose) : nullptr;
}

PxShape* PxRigidActor::createShape(const PxGeometry& geometry, const PxMaterial& material, uint8_t flags)
{
    char text[160];
    GeometryText(geometry, text, sizeof(text));
    Record("createShape %s flags 0x%x", text, unsigned(flags));
    if (m_ShapeCount == m_ShapeCapacity)
    {
        const uint32_t capacity = m_ShapeCapacity == 0 ? 1 : m_ShapeCapacity * 2;
        auto** grown = static_cast<PxShape**>(m_Physics->Allocate(capacity * sizeof(PxShape*)));
        if (grown == nullptr)
            return nullptr;
        std::copy(m_Shapes, m_Shapes + m_ShapeCount, grown);
        m_Physics->Free(m_Shapes);
        m_Shapes = grown;
        m_ShapeCapacity = capacity;
    }
    void* shapeMemory = m_Physics->Allocate(sizeof(PxShape));
    void* stateMemory = m_Physics->Allocate(sizeof(PxShapeState));
    if (shapeMemory == nullptr || stateMemory == nullptr)
    {
        m_Physics->Free(shapeMemory);
        m_Physics->Free(stateMemory);
        return nullptr;
    }
    auto* shape = new (shapeMemory) PxShape();
    shape->m_State = new (stateMemory) PxShapeState();
    PxShapeState& state = *shape->m_State;
    if (!StoreGeometry(state, geometry))
    {
        state.~PxShapeState();
        m_Physics->Free(stateMemory);
        m_Physics->Free(shapeMemory);
        return nullptr;
    }
    state.actor = this;
    state.flags = flags;
    state.material = const_cast<PxMaterial*>(&material);
    state.bulletShape = MakeBulletShape(state);
    state.bulletShape->setUserPointer(shape);
    state.object.setCollisionShape(state.bulletShape);
    state.object.setUserPointer(shape);
    state.object.setUserIndex(kShapeObject);
    SetObjectFlags(state);
    m_Shapes[m_ShapeCount++] = shape;
    state.object.setWorldTransform(ToBullet(WorldPose(state)));
    if (m_Scene != nullptr)
        EnterScene(*m_Scene->m_State, state);
    if (PxRigidDynamic* body = isRigidDynamic())
        RebuildBody(*body);
    return shape;
}

void PxRigidActor::detachShape(PxShape& shape, bool)
{
    Record("detachShape");
    PxShape** end = m_Shapes + m_ShapeCount;
    PxShape** found = std::find(m_Shapes, end, &shape);
    if (found == end)
        return;
    std::copy(found + 1, end, found);
    --m_ShapeCount;
    PxShapeState* state = shape.m_State;
    if (m_Scene != nullptr)
        ForgetTouches(*m_Scene, shape);
    if (PxRigidDynamic* body = isRigidDynamic())
        RebuildBody(*body);
    if (m_Scene != nullptr)
        LeaveScene(*m_Scene->m_State, *state);
    delete state->bulletShape;
    ReleaseMeshes(*state);
    state->~PxShapeState();
    m_Physics->Free(state);
    shape.~PxShape();
    m_Physics->Free(&shape);
}

void PxRigidActor::setGlobalPose(const PxTransform& pose, bool autowake)
{
    Record("setGlobalPose %.9g %.9g %.9g", pose.p.x, pose.p.y, pose.p.z);
    m_Pose = pose;
    if (PxRigidDynamic* dynamic = isRigidDynamic())
    {
        PxBodyState& body = *dynamic->m_Body;
        const btTransform frame = ToBullet(PxTransformMultiply(pose, body.cmass));
        body.body->setWorldTransform(frame);
        body.body->setInterpolationWorldTransform(frame);
        if (m_Scene != nullptr)
            m_Scene->m_State->world.updateSingleAabb(body.body);
        if (autowake && m_Scene != nullptr && !body.Kinematic())
            body.body->activate(true);
    }
    RefreshShapes();
}

PxRigidDynamic* PxRigidActor::isRigidDynamic() const
{
    return m_Type == PxActorType::eRIGID_DYNAMIC ? static_cast<PxRigidDynamic*>(const_cast<PxRigidActor*>(this))
                                                 : nullptr;
}

void PxRigidActor::RefreshShapes()
{
    for (uint32_t i = 0; i < m_ShapeCount; ++i)
        RefreshShape(*m_Shapes[i]->m_State, m_Scene);
}

void PxRigidActor::release()
{
    Record("PxRigidActor::release");
    PxJointsActorReleased(*this);
    if (m_Scene != nullptr)
        m_Scene->removeActor(*this);
    while (m_ShapeCount > 0)
    {
        const bool recording = gRecorder != nullptr;
        PxCallRecorder recorder = gRecorder;
        // The shapes go with the actor: one line for the release, not one a shape.
        if (recording)
            gRecorder = nullptr;
        detachShape(*m_Shapes[m_ShapeCount - 1]);
        gRecorder = recorder;
    }
    m_Physics->Free(m_Shapes);
    PxPhysics& physics = *m_Physics;
    if (PxRigidDynamic* dynamic = isRigidDynamic())
    {
        PxBodyState* body = dynamic->m_Body;
        delete body->body;
        delete body->compound;
        body->~PxBodyState();
        physics.Free(body);
        dynamic->~PxRigidDynamic();
    }
    else
        this->~PxRigidActor();
    physics.Free(this);
}

// --- Scenes ---

PxSceneDesc::PxSceneDesc(const PxTolerancesScale& scale)
    : bounceThresholdVelocity(0.2f * scale.speed),
      meshContactMargin(0.01f * scale.length),
      contactCorrelationDistance(0.025f * scale.length),
      frictionOffsetThreshold(0.04f * scale.length)
{
}

PxScene* PxPhysics::createScene(const PxSceneDesc& desc)
{
    Record("createScene flags 0x%x", desc.flags);
    void* sceneMemory = Allocate(sizeof(PxScene));
    if (sceneMemory == nullptr)
        return nullptr;
    auto* scene = new (sceneMemory) PxScene();
    // Bullet's own objects come from the foundation's allocator through its hooks.
    scene->m_State = new PxSceneState();
    scene->m_State->gravity = desc.gravity;
    scene->m_State->physics = this;
    scene->m_State->bounceThreshold = desc.bounceThresholdVelocity;
    scene->m_State->flags = desc.flags;
    scene->m_State->filterShader = desc.filterShader;
    scene->m_State->filter.scene = scene->m_State;
    scene->m_State->taskManager.m_Dispatcher = desc.cpuDispatcher;
    scene->m_State->stepTask.scene = scene;
    scene->m_State->world.setGravity(ToBullet(desc.gravity));
    // No margin of our own on the solver's side; sleeping as the kit's
    // actors do: a short while below the threshold.
    scene->m_State->world.getSolverInfo().m_splitImpulse = 1;
    gDeactivationTime = 0.4f;
    return scene;
}

void PxScene::release()
{
    Record("PxScene::release");
    // Actors outlive the scene only in the caller's hands; take their shapes out.
    if (m_State->simulating)
        fetchResults(true);
    PxJointsSceneReleased(*this);
    PxClothsSceneReleased(*this);
    for (PxRigidDynamic* body : m_State->bodies)
    {
        for (uint32_t i = 0; i < body->getNbShapes(); ++i)
        {
            PxShapeState& state = *body->getShape(i)->m_State;
            if (state.inQueryTree)
                LeaveScene(*m_State, state);
        }
    }
    btCollisionObjectArray& objects = m_State->world.getCollisionObjectArray();
    while (objects.size() > 0)
    {
        btCollisionObject* object = objects[objects.size() - 1];
        if (object->getUserIndex() == kBodyObject)
            static_cast<PxRigidActor*>(object->getUserPointer())->m_Scene = nullptr;
        else
        {
            auto* shape = static_cast<PxShape*>(object->getUserPointer());
            shape->m_State->inWorld = false;
            shape->m_State->actor->m_Scene = nullptr;
        }
        m_State->world.removeCollisionObject(object);
    }
    delete m_State;
    this->~PxScene();
    gFoundation->allocator().deallocate(this);
}

void PxScene::addActor(PxRigidActor& actor)
{
    Record("addActor");
    if (actor.m_Scene != nullptr)
        return;
    actor.m_Scene = this;
    (actor.getType() == PxActorType::eRIGID_STATIC ? m_State->staticActors : m_State->dynamicActors) += 1;
    for (uint32_t i = 0; i < actor.m_ShapeCount; ++i)
    {
        EnterScene(*m_State, *actor.m_Shapes[i]->m_State);
    }
    if (PxRigidDynamic* dynamic = actor.isRigidDynamic())
    {
        m_State->bodies.push_back(dynamic);
        m_State->world.addRigidBody(dynamic->m_Body->body);
        if ((dynamic->m_Body->actorFlags & PxActorFlag::eDISABLE_GRAVITY) != 0)
            dynamic->m_Body->body->setGravity(btVector3(0, 0, 0));
    }
}

void PxScene::removeActor(PxRigidActor& actor)
{
    Record("removeActor");
    if (actor.m_Scene != this)
        return;
    for (uint32_t i = 0; i < actor.m_ShapeCount; ++i)
    {
        ForgetTouches(*this, *actor.m_Shapes[i]);
        LeaveScene(*m_State, *actor.m_Shapes[i]->m_State);
    }
    if (PxRigidDynamic* dynamic = actor.isRigidDynamic())
    {
        auto& bodies = m_State->bodies;
        bodies.erase(std::find(bodies.begin(), bodies.end(), dynamic));
        m_State->world.removeRigidBody(dynamic->m_Body->body);
    }
    (actor.getType() == PxActorType::eRIGID_STATIC ? m_State->staticActors : m_State->dynamicActors) -= 1;
    actor.m_Scene = nullptr;
}

uint32_t PxScene::getNbActors(uint16_t selection) const
{
    uint32_t count = 0;
    if ((selection & PxActorTypeSelection::eRIGID_STATIC) != 0)
        count += m_State->staticActors;
    if ((selection & PxActorTypeSelection::eRIGID_DYNAMIC) != 0)
        count += m_State->dynamicActors;
    if ((selection & PxActorTypeSelection::eCLOTH) != 0)
        count += PxKitClothCount(*this);
    return count;
}

void PxScene::setGravity(const PxVec3& gravity)
{
    Record("setGravity %g %g %g", gravity.x, gravity.y, gravity.z);
    m_State->gravity = gravity;
    m_State->world.setGravity(ToBullet(gravity));
}
PxVec3 PxScene::getGravity() const
{
    return m_State->gravity;
}
void PxScene::setBounceThresholdVelocity(float velocity)
{
    Record("setBounceThresholdVelocity %g", velocity);
    m_State->bounceThreshold = velocity;
}
float PxScene::getBounceThresholdVelocity() const
{
    return m_State->bounceThreshold;
}
uint32_t PxScene::getFlags() const
{
    return m_State->flags;
}
PxSimulationFilterShader PxScene::getFilterShader() const
{
    return m_State->filterShader;
}
void PxScene::setSimulationEventCallback(PxSimulationEventCallback* callback)
{
    Record("setSimulationEventCallback %s", callback != nullptr ? "set" : "null");
    m_State->callback = callback;
}
PxSimulationEventCallback* PxScene::getSimulationEventCallback() const
{
    return m_State->callback;
}
void* PxScene::getBulletWorld() const
{
    return static_cast<btCollisionWorld*>(&m_State->world);
}

// --- Queries ---

namespace
{
// Whether the candidate shape takes part in a query of these flags, and as what.
PxQueryHitType::Enum PreFilter(const PxShape& shape, const PxQueryFilterData& filterData,
                               PxQueryFilterCallback* filter)
{
    if ((shape.getFlags() & PxShapeFlag::eSCENE_QUERY_SHAPE) == 0)
        return PxQueryHitType::eNONE;
    const PxRigidActor* actor = shape.getActor();
    const uint16_t kind = actor->getType() == PxActorType::eRIGID_STATIC ? PxQueryFlag::eSTATIC : PxQueryFlag::eDYNAMIC;
    if ((filterData.flags & kind) == 0)
        return PxQueryHitType::eNONE;
    if (filter == nullptr || (filterData.flags & PxQueryFlag::ePREFILTER) == 0)
        return PxQueryHitType::eBLOCK;
    uint16_t flags = filterData.flags;
    return filter->preFilter(filterData.data, &shape, actor, flags);
}

template <class Hit>
class HitGatherer
{
public:
    HitGatherer(PxHitCallback<Hit>& callback) : m_Callback(callback)
    {
        m_Callback.hasBlock = false;
        m_Callback.nbTouches = 0;
    }
    // False once the receiver ended the query.
    bool Add(const Hit& hit, PxQueryHitType::Enum type, float distance)
    {
        if (type == PxQueryHitType::eBLOCK)
        {
            if (!m_Callback.hasBlock || distance < m_BlockDistance)
            {
                m_Callback.block = hit;
                m_Callback.hasBlock = true;
                m_BlockDistance = distance;
            }
            return true;
        }
        if (type != PxQueryHitType::eTOUCH || m_Callback.maxNbTouches == 0)
            return true;
        if (m_Callback.nbTouches == m_Callback.maxNbTouches)
        {
            DropTouchesBeyondBlock();
            if (m_Callback.nbTouches == m_Callback.maxNbTouches)
            {
                if (!m_Callback.processTouches(m_Callback.touches, m_Callback.nbTouches))
                {
                    m_Done = true;
                    return false;
                }
                m_Callback.nbTouches = 0;
            }
        }
        m_Callback.touches[m_Callback.nbTouches++] = hit;
        return true;
    }
    // Touches behind the closest blocking hit are not reported.
    void DropTouchesBeyondBlock()
    {
        if (!m_Callback.hasBlock)
            return;
        uint32_t kept = 0;
        for (uint32_t i = 0; i < m_Callback.nbTouches; ++i)
        {
            if (TouchDistance(m_Callback.touches[i]) <= m_BlockDistance)
                m_Callback.touches[kept++] = m_Callback.touches[i];
        }
        m_Callback.nbTouches = kept;
    }
    bool Finish()
    {
        if (!m_Done)
        {
            DropTouchesBeyondBlock();
            if (m_Callback.nbTouches > 0)
                m_Callback.processTouches(m_Callback.touches, m_Callback.nbTouches);
        }
        m_Callback.finalizeQuery();
        return m_Callback.hasBlock || m_Callback.nbTouches > 0;
    }
    bool Done() const { return m_Done; }
    float BlockDistance() const { return m_Callback.hasBlock ? m_BlockDistance : std::numeric_limits<float>::max(); }

private:
    static float TouchDistance(const PxRaycastHit& hit) { return hit.distance; }
    static float TouchDistance(const PxOverlapHit&) { return 0.0f; }
    static float TouchDistance(const PxSweepHit& hit) { return hit.distance; }
    PxHitCallback<Hit>& m_Callback;
    float m_BlockDistance = 0;
    bool m_Done = false;
};

struct SceneRayCallback : btBroadphaseRayCallback
{
    SceneRayCallback(const PxVec3& from, const PxVec3& direction, const btVector3& segment, float maxDistance,
                     uint16_t flags, const PxQueryFilterData& data, PxQueryFilterCallback* callback,
                     HitGatherer<PxRaycastHit>& hitGatherer)
        : origin(from), unitDirection(direction), distance(maxDistance), hitFlags(flags), filterData(data),
          filter(callback), gatherer(hitGatherer)
    {
        const btVector3 rayDirection = segment.normalized();
        for (int i = 0; i < 3; ++i)
        {
            m_rayDirectionInverse[i] = rayDirection[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : 1 / rayDirection[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0.0 ? 1 : 0;
        }
        m_lambda_max = rayDirection.dot(segment);
    }
    bool process(const btBroadphaseProxy* proxy) override
    {
        if (gatherer.Done())
            return false;
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (object->getUserIndex() != kShapeObject)
            return true;
        const auto* shape = static_cast<const PxShape*>(object->getUserPointer());
        PxQueryHitType::Enum type = PreFilter(*shape, filterData, filter);
        if (type == PxQueryHitType::eNONE)
            return true;
        PxRaycastHit hit;
        const PxTransform pose = PxTransformMultiply(shape->getActor()->getGlobalPose(), shape->getLocalPose());
        const float reach = std::min(distance, gatherer.BlockDistance());
        if (PxGeometryQuery::raycast(origin, unitDirection, *shape, pose, reach, hitFlags, 1, &hit) == 0)
            return true;
        hit.shape = const_cast<PxShape*>(shape);
        hit.actor = shape->getActor();
        if (filter != nullptr && (filterData.flags & PxQueryFlag::ePOSTFILTER) != 0)
        {
            const PxQueryHitType::Enum post = filter->postFilter(filterData.data, hit);
            if (post == PxQueryHitType::eNONE)
                return true;
            type = post;
        }
        return gatherer.Add(hit, type, hit.distance);
    }
    PxVec3 origin;
    PxVec3 unitDirection;
    float distance;
    uint16_t hitFlags;
    const PxQueryFilterData& filterData;
    PxQueryFilterCallback* filter;
    HitGatherer<PxRaycastHit>& gatherer;
};

struct OverlapContact : btCollisionWorld::ContactResultCallback
{
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override
    {
        touching = touching || point.getDistance() <= 0;
        return 0;
    }
    bool touching = false;
};

// A broadphase walk over the scene-query shapes the pre-filter lets
// through: Meet makes the exact test and fills the hit's own part.
template <class Hit>
struct SceneShapeWalk : btBroadphaseAabbCallback
{
    bool process(const btBroadphaseProxy* proxy) override
    {
        if (gatherer->Done())
            return false;
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (object->getUserIndex() != kShapeObject)
            return true;
        const auto* shape = static_cast<const PxShape*>(object->getUserPointer());
        PxQueryHitType::Enum type = PreFilter(*shape, *filterData, filter);
        if (type == PxQueryHitType::eNONE)
            return true;
        Hit hit;
        float distance = 0;
        if (!Meet(*object, hit, distance))
            return true;
        hit.shape = const_cast<PxShape*>(shape);
        hit.actor = shape->getActor();
        if (filter != nullptr && (filterData->flags & PxQueryFlag::ePOSTFILTER) != 0)
        {
            type = filter->postFilter(filterData->data, hit);
            if (type == PxQueryHitType::eNONE)
                return true;
        }
        return gatherer->Add(hit, type, distance);
    }
    virtual bool Meet(btCollisionObject& object, Hit& hit, float& distance) = 0;
    const PxQueryFilterData* filterData = nullptr;
    PxQueryFilterCallback* filter = nullptr;
    HitGatherer<Hit>* gatherer = nullptr;
};

struct SceneOverlapCallback : SceneShapeWalk<PxOverlapHit>
{
    bool Meet(btCollisionObject& object, PxOverlapHit&, float&) override
    {
        OverlapContact contact;
        world->contactPairTest(query, &object, contact);
        return contact.touching;
    }
    btCollisionWorld* world = nullptr;
    btCollisionObject* query = nullptr;
};

// The closest first contact of a convex shape cast against one candidate
// shape object; a start already touching it does not count.
struct SweepContact : btCollisionWorld::ClosestConvexResultCallback
{
    SweepContact() : ClosestConvexResultCallback(btVector3(0, 0, 0), btVector3(0, 0, 0)) {}
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override
    {
        if (result.m_hitFraction <= 0)
            return m_closestHitFraction;
        return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
    }
};

struct SceneSweepCallback : SceneShapeWalk<PxSweepHit>
{
    bool Meet(btCollisionObject& object, PxSweepHit& hit, float& met) override
    {
        SweepContact contact;
        btCollisionWorld::objectQuerySingle(cast, from, to, &object, object.getCollisionShape(),
                                            object.getWorldTransform(), contact, 0);
        if (!contact.hasHit())
            return false;
        met = hit.distance = float(contact.m_closestHitFraction) * distance;
        hit.position = FromBullet(contact.m_hitPointWorld);
        hit.normal = FromBullet(contact.m_hitNormalWorld.normalized());
        hit.flags = PxHitFlag::ePOSITION | PxHitFlag::eNORMAL | PxHitFlag::eDISTANCE;
        return true;
    }
    const btConvexShape* cast = nullptr;
    btTransform from, to;
    float distance = 0;
};

// Rays further than this are cut for the broadphase walk only: Bullet
// squares the segment's length, which must stay a finite float.
constexpr float kLongestBroadphaseRay = 1e18f;
}  // namespace

bool PxScene::raycast(const PxVec3& origin, const PxVec3& unitDirection, float distance, PxRaycastCallback& hits,
                      uint16_t hitFlags, const PxQueryFilterData& filterData, PxQueryFilterCallback* filter)
{
    Record("raycast %g %g %g dir %g %g %g distance %g hitFlags 0x%x queryFlags 0x%x", origin.x, origin.y, origin.z,
           unitDirection.x, unitDirection.y, unitDirection.z, distance, unsigned(hitFlags), unsigned(filterData.flags));
    HitGatherer<PxRaycastHit> gatherer(hits);
    if (!(distance >= 0.0f))
        return gatherer.Finish();
    FlushQueryShapes(*m_State);
    const float reach = std::min(distance, kLongestBroadphaseRay);
    const btVector3 from(origin.x, origin.y, origin.z);
    const btVector3 segment = btVector3(unitDirection.x, unitDirection.y, unitDirection.z) * reach;
    if (segment.length2() > 0)
    {
        SceneRayCallback callback(origin, unitDirection, segment, distance, hitFlags, filterData, filter, gatherer);
        m_State->broadphase.rayTest(from, from + segment, callback);
        m_State->queryTree.rayTest(from, from + segment, callback);
    }
    return gatherer.Finish();
}

bool PxScene::overlap(const PxGeometry& geometry, const PxTransform& pose, PxOverlapCallback& hits,
                      const PxQueryFilterData& filterData, PxQueryFilterCallback* filter)
{
    char text[160];
    GeometryText(geometry, text, sizeof(text));
    Record("overlap %s at %g %g %g queryFlags 0x%x", text, pose.p.x, pose.p.y, pose.p.z, unsigned(filterData.flags));
    HitGatherer<PxOverlapHit> gatherer(hits);
    if (geometry.getType() != PxGeometryType::eBOX)
        return gatherer.Finish();
    FlushQueryShapes(*m_State);
    const PxVec3& half = static_cast<const PxBoxGeometry&>(geometry).halfExtents;
    btBoxShape box(btVector3(half.x, half.y, half.z));
    box.setMargin(0);
    btCollisionObject query;
    query.setCollisionShape(&box);
    query.setWorldTransform(ToBullet(pose));
    const PxBounds3 bounds = PxGeometryQuery::getWorldBounds(geometry, pose, 1.0f);
    SceneOverlapCallback callback;
    callback.world = &m_State->world;
    callback.query = &query;
    callback.filterData = &filterData;
    callback.filter = filter;
    callback.gatherer = &gatherer;
    const btVector3 low(bounds.minimum.x, bounds.minimum.y, bounds.minimum.z);
    const btVector3 high(bounds.maximum.x, bounds.maximum.y, bounds.maximum.z);
    m_State->broadphase.aabbTest(low, high, callback);
    m_State->queryTree.aabbTest(low, high, callback);
    return gatherer.Finish();
}

bool PxScene::sweep(const PxGeometry& geometry, const PxTransform& pose, const PxVec3& unitDirection, float distance,
                    PxSweepCallback& hits, uint16_t, const PxQueryFilterData& filterData, PxQueryFilterCallback* filter)
{
    char text[160];
    GeometryText(geometry, text, sizeof(text));
    Record("sweep %s at %g %g %g dir %g %g %g distance %g queryFlags 0x%x", text, pose.p.x, pose.p.y, pose.p.z,
           unitDirection.x, unitDirection.y, unitDirection.z, distance, unsigned(filterData.flags));
    HitGatherer<PxSweepHit> gatherer(hits);
    FlushQueryShapes(*m_State);
    if (!(distance > 0.0f) || !(distance < kLongestBroadphaseRay))
        return gatherer.Finish();
    std::unique_ptr<btConvexShape> cast;
    switch (geometry.getType())
    {
        case PxGeometryType::eCAPSULE:
        {
            const auto& capsule = static_cast<const PxCapsuleGeometry&>(geometry);
            cast = std::make_unique<btCapsuleShapeX>(capsule.radius, 2 * capsule.halfHeight);
            break;
        }
        case PxGeometryType::eSPHERE:
            cast = std::make_unique<btSphereShape>(static_cast<const PxSphereGeometry&>(geometry).radius);
            break;
        case PxGeometryType::eBOX:
        {
            const PxVec3& half = static_cast<const PxBoxGeometry&>(geometry).halfExtents;
            cast = std::make_unique<btBoxShape>(btVector3(half.x, half.y, half.z));
            cast->setMargin(0);
            break;
        }
        default: return gatherer.Finish();
    }
    PxTransform end = pose;
    end.p = Add(pose.p, Scale(unitDirection, distance));
    const PxBounds3 a = PxGeometryQuery::getWorldBounds(geometry, pose, 1.0f);
    const PxBounds3 b = PxGeometryQuery::getWorldBounds(geometry, end, 1.0f);
    const btVector3 low(std::min(a.minimum.x, b.minimum.x), std::min(a.minimum.y, b.minimum.y),
                        std::min(a.minimum.z, b.minimum.z));
    const btVector3 high(std::max(a.maximum.x, b.maximum.x), std::max(a.maximum.y, b.maximum.y),
                         std::max(a.maximum.z, b.maximum.z));
    SceneSweepCallback callback;
    callback.cast = cast.get();
    callback.from = ToBullet(pose);
    callback.to = ToBullet(end);
    callback.distance = distance;
    callback.filterData = &filterData;
    callback.filter = filter;
    callback.gatherer = &gatherer;
    m_State->broadphase.aabbTest(low, high, callback);
    m_State->queryTree.aabbTest(low, high, callback);
    return gatherer.Finish();
}

// --- Geometry queries ---

namespace
{
// The entering distance of the ray into the local box, 0 from inside; false for a miss.
bool RayBox(const PxVec3& o, const PxVec3& d, const PxVec3& e, float& t, PxVec3& normal)
{
    float enter = -std::numeric_limits<float>::infinity();
    float leave = std::numeric_limits<float>::infinity();
    int axis = -1;
    float sign = 0;
    for (int i = 0; i < 3; ++i)
    {
        const float oi = Component(o, i), di = Component(d, i), ei = Component(e, i);
        if (std::fabs(di) < 1e-20f)
        {
            if (oi < -ei || oi > ei)
                return false;
            continue;
        }
        float t1 = (-ei - oi) / di;
        float t2 = (ei - oi) / di;
        if (t1 > t2)
            std::swap(t1, t2);
        if (t1 > enter)
        {
            enter = t1;
            axis = i;
            sign = di > 0 ? -1.0f : 1.0f;
        }
        leave = std::min(leave, t2);
        if (enter > leave)
            return false;
    }
    if (leave < 0)
        return false;
    if (enter <= 0 || axis < 0)
    {
        t = 0;
        normal = Scale(d, -1.0f);
        return true;
    }
    t = enter;
    normal = PxVec3{axis == 0 ? sign : 0.0f, axis == 1 ? sign : 0.0f, axis == 2 ? sign : 0.0f};
    return true;
}

bool RaySphere(const PxVec3& o, const PxVec3& d, const PxVec3& centre, float r, float& t, PxVec3& normal)
{
    const PxVec3 oc = Sub(o, centre);
    const float c = Dot(oc, oc) - r * r;
    if (c <= 0)
    {
        t = 0;
        normal = Scale(d, -1.0f);
        return true;
    }
    const float b = Dot(oc, d);
    const float discriminant = b * b - c;
    if (b > 0 || discriminant < 0)
        return false;
    t = -b - std::sqrt(discriminant);
    normal = Scale(Sub(Add(o, Scale(d, t)), centre), 1.0f / r);
    return true;
}

// Along local X, straight part from -h to h.
bool RayCapsule(const PxVec3& o, const PxVec3& d, float r, float h, float& t, PxVec3& normal)
{
    const float along = std::clamp(o.x, -h, h);
    const PxVec3 nearest = Sub(o, PxVec3{along, 0, 0});
    if (Dot(nearest, nearest) <= r * r)
    {
        t = 0;
        normal = Scale(d, -1.0f);
        return true;
    }
    bool found = false;
    const float a = d.y * d.y + d.z * d.z;
    if (a > 1e-12f)
    {
        const float b = o.y * d.y + o.z * d.z;
        const float c = o.y * o.y + o.z * o.z - r * r;
        const float discriminant = b * b - a * c;
        if (discriminant >= 0)
        {
            const float tc = (-b - std::sqrt(discriminant)) / a;
            const float x = o.x + tc * d.x;
            if (tc >= 0 && x >= -h && x <= h)
            {
                t = tc;
                normal = Scale(PxVec3{0, o.y + tc * d.y, o.z + tc * d.z}, 1.0f / r);
                found = true;
            }
        }
    }
    for (float end : {-h, h})
    {
        float te;
        PxVec3 ne;
        if (RaySphere(o, d, PxVec3{end, 0, 0}, r, te, ne) && (!found || te < t))
        {
            t = te;
            normal = ne;
            found = true;
        }
    }
    return found;
}

struct HeldGeometry
{
    PxGeometryType::Enum type;
    PxVec3 halfExtents;
    float radius;
    float halfHeight;
};

HeldGeometry Hold(const PxGeometry& geometry)
{
    HeldGeometry held{geometry.getType(), {}, 0, 0};
    if (held.type == PxGeometryType::eBOX)
        held.halfExtents = static_cast<const PxBoxGeometry&>(geometry).halfExtents;
    else if (held.type == PxGeometryType::eSPHERE)
        held.radius = static_cast<const PxSphereGeometry&>(geometry).radius;
    else if (held.type == PxGeometryType::eCAPSULE)
    {
        held.radius = static_cast<const PxCapsuleGeometry&>(geometry).radius;
        held.halfHeight = static_cast<const PxCapsuleGeometry&>(geometry).halfHeight;
    }
    return held;
}

PxBounds3 Bounds(const HeldGeometry& g, const PxTransform& pose, float inflation)
{
    PxVec3 extents;
    if (g.type == PxGeometryType::eBOX)
    {
        const PxVec3 columns[3] = {Rotate(pose.q, {1, 0, 0}), Rotate(pose.q, {0, 1, 0}), Rotate(pose.q, {0, 0, 1})};
        for (int i = 0; i < 3; ++i)
        {
            const float e = std::fabs(Component(columns[0], i)) * g.halfExtents.x +
                            std::fabs(Component(columns[1], i)) * g.halfExtents.y +
                            std::fabs(Component(columns[2], i)) * g.halfExtents.z;
            (i == 0 ? extents.x : (i == 1 ? extents.y : extents.z)) = e;
        }
    }
    else if (g.type == PxGeometryType::eSPHERE)
        extents = {g.radius, g.radius, g.radius};
    else if (g.type == PxGeometryType::eCAPSULE)
    {
        const PxVec3 axis = Rotate(pose.q, {1, 0, 0});
        extents = {std::fabs(axis.x) * g.halfHeight + g.radius, std::fabs(axis.y) * g.halfHeight + g.radius,
                   std::fabs(axis.z) * g.halfHeight + g.radius};
    }
    extents = Scale(extents, inflation);
    return {Sub(pose.p, extents), Add(pose.p, extents)};
}

uint32_t Raycast(const PxVec3& origin, const PxVec3& direction, const HeldGeometry& g, const PxTransform& pose,
                 float maxDistance, uint16_t hitFlags, uint32_t maxHits, PxRaycastHit* hit)
{
    if (maxHits == 0 || hit == nullptr)
        return 0;
    const PxVec3 o = RotateInverse(pose.q, Sub(origin, pose.p));
    const PxVec3 d = RotateInverse(pose.q, direction);
    float t = 0;
    PxVec3 normal;
    bool found = false;
    if (g.type == PxGeometryType::eBOX)
        found = RayBox(o, d, g.halfExtents, t, normal);
    else if (g.type == PxGeometryType::eSPHERE)
        found = RaySphere(o, d, PxVec3{}, g.radius, t, normal);
    else if (g.type == PxGeometryType::eCAPSULE)
        found = RayCapsule(o, d, g.radius, g.halfHeight, t, normal);
    if (!found || t > maxDistance)
        return 0;
    hit->distance = t;
    hit->position = Add(origin, Scale(direction, t));
    hit->normal = Rotate(pose.q, normal);
    hit->faceIndex = 0xFFFFFFFFu;
    hit->u = hit->v = 0;
    hit->flags = hitFlags;
    return 1;
}
}  // namespace

namespace
{
bool IsMesh(const PxGeometry& geometry)
{
    return geometry.getType() == PxGeometryType::eCONVEXMESH || geometry.getType() == PxGeometryType::eTRIANGLEMESH ||
           geometry.getType() == PxGeometryType::eHEIGHTFIELD;
}

// Mesh geometries are Bullet's to test: a shape made for the query.
btCollisionShape* MakeMeshShape(const PxGeometry& geometry)
{
    PxShapeState state;
    if (geometry.getType() == PxGeometryType::eCONVEXMESH)
        state.convex = static_cast<const PxConvexMeshGeometry&>(geometry);
    else if (geometry.getType() == PxGeometryType::eHEIGHTFIELD)
        state.heightField = static_cast<const PxHeightFieldGeometry&>(geometry);
    else
        state.triangles = static_cast<const PxTriangleMeshGeometry&>(geometry);
    state.type = geometry.getType();
    if ((state.type == PxGeometryType::eCONVEXMESH && state.convex.convexMesh == nullptr) ||
        (state.type == PxGeometryType::eTRIANGLEMESH && state.triangles.triangleMesh == nullptr) ||
        (state.type == PxGeometryType::eHEIGHTFIELD && state.heightField.heightField == nullptr))
        return nullptr;
    return MakeBulletShape(state);
}

PxBounds3 MeshBounds(const btCollisionShape& shape, const PxTransform& pose, float inflation)
{
    btVector3 low, high;
    shape.getAabb(ToBullet(pose), low, high);
    const btVector3 centre = (low + high) * 0.5f;
    const btVector3 extents = (high - low) * 0.5f * inflation;
    return {FromBullet(centre - extents), FromBullet(centre + extents)};
}

struct ClosestMeshHit : btCollisionWorld::RayResultCallback
{
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override
    {
        m_closestHitFraction = result.m_hitFraction;
        m_collisionObject = result.m_collisionObject;
        normal = normalInWorldSpace ? result.m_hitNormalLocal
                                    : m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        triangle = result.m_localShapeInfo != nullptr ? result.m_localShapeInfo->m_triangleIndex : -1;
        return result.m_hitFraction;
    }
    btVector3 normal;
    int triangle = -1;
};

uint32_t MeshRaycast(const PxVec3& origin, const PxVec3& direction, btCollisionShape& shape, const PxTransform& pose,
                     float maxDistance, uint16_t hitFlags, uint32_t maxHits, PxRaycastHit* hit)
{
    if (maxHits == 0 || hit == nullptr || !(maxDistance > 0))
        return 0;
    const float reach = std::min(maxDistance, 1e18f);
    btCollisionObject object;
    object.setCollisionShape(&shape);
    object.setWorldTransform(ToBullet(pose));
    btTransform from, to;
    from.setIdentity();
    to.setIdentity();
    from.setOrigin(ToBullet(origin));
    to.setOrigin(ToBullet(Add(origin, Scale(direction, reach))));
    ClosestMeshHit result;
    btCollisionWorld::rayTestSingle(from, to, &object, &shape, object.getWorldTransform(), result);
    if (!result.hasHit())
        return 0;
    hit->distance = float(result.m_closestHitFraction) * reach;
    hit->position = Add(origin, Scale(direction, hit->distance));
    hit->normal = FromBullet(result.normal.normalized());
    hit->faceIndex = result.triangle >= 0 ? uint32_t(result.triangle) : 0xFFFFFFFFu;
    hit->u = hit->v = 0;
    hit->flags = hitFlags;
    return 1;
}
}  // namespace

PxBounds3 PxGeometryQuery::getWorldBounds(const PxGeometry& geometry, const PxTransform& pose, float inflation)
{
    if (IsMesh(geometry))
    {
        btCollisionShape* shape = MakeMeshShape(geometry);
        if (shape == nullptr)
            return {pose.p, pose.p};
        const PxBounds3 bounds = MeshBounds(*shape, pose, inflation);
        delete shape;
        return bounds;
    }
    return Bounds(Hold(geometry), pose, inflation);
}

PxBounds3 PxGeometryQuery::getWorldBounds(const PxShape& shape, const PxTransform& pose, float inflation)
{
    if (IsMesh(shape.m_State->Geometry()))
        return MeshBounds(*shape.m_State->bulletShape, pose, inflation);
    return Bounds(Hold(shape.m_State->Geometry()), pose, inflation);
}

namespace
{
// The first crossing of the ray with the triangle, both sides; false for none.
bool RayTriangle(const PxVec3& o, const PxVec3& d, const PxVec3& a, const PxVec3& b, const PxVec3& c, float& t)
{
    const PxVec3 e1 = Sub(b, a), e2 = Sub(c, a);
    const PxVec3 p = Cross(d, e2);
    const float det = Dot(e1, p);
    if (std::fabs(det) < 1e-12f)
        return false;
    const float inverse = 1.0f / det;
    const PxVec3 s = Sub(o, a);
    const float u = Dot(s, p) * inverse;
    constexpr float kEdge = 1e-6f;
    if (u < -kEdge || u > 1 + kEdge)
        return false;
    const PxVec3 q = Cross(s, e1);
    const float v = Dot(d, q) * inverse;
    if (v < -kEdge || u + v > 1 + kEdge)
        return false;
    t = Dot(e2, q) * inverse;
    return t >= 0;
}

// Ours rather than Bullet's, whose grid walk misses rays on the far
// borders: the cells under the ray's track, nearest first, each tested as
// its two triangles.
uint32_t HeightFieldRaycast(const PxVec3& origin, const PxVec3& direction, const PxHeightFieldGeometry& g,
                            const PxTransform& pose, float maxDistance, uint16_t hitFlags, uint32_t maxHits,
                            PxRaycastHit* hit)
{
    if (maxHits == 0 || hit == nullptr || g.heightField == nullptr || !(maxDistance >= 0))
        return 0;
    const PxHeightFieldState& field = PxKitAccess::Field(*g.heightField);
    const PxVec3 o = RotateInverse(pose.q, Sub(origin, pose.p));
    const PxVec3 d = RotateInverse(pose.q, direction);
    const float last[2] = {float(field.rows - 1), float(field.columns - 1)};
    const float start[2] = {o.x / g.rowScale, o.z / g.columnScale};
    const float step[2] = {d.x / g.rowScale, d.z / g.columnScale};
    // The part of the ray over the field.
    float enter = 0, leave = std::min(maxDistance, 1e18f);
    for (int axis = 0; axis < 2; ++axis)
    {
        if (std::fabs(step[axis]) < 1e-12f)
        {
            if (start[axis] < 0 || start[axis] > last[axis])
                return 0;
            continue;
        }
        float t0 = (0 - start[axis]) / step[axis], t1 = (last[axis] - start[axis]) / step[axis];
        if (t0 > t1)
            std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
    }
    if (enter > leave)
        return 0;
    auto vertex = [&](uint32_t r, uint32_t c) {
        return PxVec3{float(r) * g.rowScale, float(field.heights[size_t(c) * field.rows + r]) * g.heightScale,
                      float(c) * g.columnScale};
    };
    int cell[2], direction2[2];
    float next[2], delta[2];
    for (int axis = 0; axis < 2; ++axis)
    {
        const float at = start[axis] + step[axis] * enter;
        cell[axis] = std::clamp(int(std::floor(at)), 0, int(last[axis]) - 1);
        direction2[axis] = step[axis] > 0 ? 1 : (step[axis] < 0 ? -1 : 0);
        if (direction2[axis] == 0)
        {
            next[axis] = delta[axis] = std::numeric_limits<float>::infinity();
            continue;
        }
        const float boundary = float(cell[axis] + (direction2[axis] > 0 ? 1 : 0));
        next[axis] = (boundary - start[axis]) / step[axis];
        delta[axis] = 1.0f / std::fabs(step[axis]);
    }
    for (;;)
    {
        const uint32_t r = uint32_t(cell[0]), c = uint32_t(cell[1]);
        const PxVec3 a = vertex(r, c), b = vertex(r + 1, c), e = vertex(r + 1, c + 1), f = vertex(r, c + 1);
        PxVec3 triangles[2][3] = {{a, b, e}, {a, e, f}};
        if (!field.tessellated)
        {
            triangles[0][0] = a, triangles[0][1] = b, triangles[0][2] = f;
            triangles[1][0] = b, triangles[1][1] = e, triangles[1][2] = f;
        }
        float best = std::numeric_limits<float>::infinity();
        PxVec3 normal;
        for (const auto& t : triangles)
        {
            float distance;
            if (RayTriangle(o, d, t[0], t[1], t[2], distance) && distance < best && distance <= maxDistance)
            {
                best = distance;
                normal = Cross(Sub(t[2], t[0]), Sub(t[1], t[0]));
            }
        }
        if (best < std::numeric_limits<float>::infinity())
        {
            if (normal.y < 0)
                normal = Scale(normal, -1);
            const float length = std::sqrt(Dot(normal, normal));
            hit->distance = best;
            hit->position = Add(origin, Scale(direction, best));
            hit->normal = Rotate(pose.q, length > 0 ? Scale(normal, 1.0f / length) : PxVec3{0, 1, 0});
            hit->faceIndex = 2 * (r * (field.columns - 1) + c);
            hit->u = hit->v = 0;
            hit->flags = hitFlags;
            return 1;
        }
        const int axis = next[0] < next[1] ? 0 : 1;
        if (next[axis] > leave)
            return 0;
        cell[axis] += direction2[axis];
        if (cell[axis] < 0 || cell[axis] > int(last[axis]) - 1)
            return 0;
        next[axis] += delta[axis];
    }
}
}  // namespace

uint32_t PxGeometryQuery::raycast(const PxVec3& origin, const PxVec3& unitDirection, const PxGeometry& geometry,
                                  const PxTransform& pose, float maxDistance, uint16_t hitFlags, uint32_t maxHits,
                                  PxRaycastHit* hit)
{
    if (geometry.getType() == PxGeometryType::eHEIGHTFIELD)
        return HeightFieldRaycast(origin, unitDirection, static_cast<const PxHeightFieldGeometry&>(geometry), pose,
                                  maxDistance, hitFlags, maxHits, hit);
    if (IsMesh(geometry))
    {
        btCollisionShape* shape = MakeMeshShape(geometry);
        if (shape == nullptr)
            return 0;
        const uint32_t count = MeshRaycast(origin, unitDirection, *shape, pose, maxDistance, hitFlags, maxHits, hit);
        delete shape;
        return count;
    }
    return Raycast(origin, unitDirection, Hold(geometry), pose, maxDistance, hitFlags, maxHits, hit);
}

uint32_t PxGeometryQuery::raycast(const PxVec3& origin, const PxVec3& unitDirection, const PxShape& shape,
                                  const PxTransform& pose, float maxDistance, uint16_t hitFlags, uint32_t maxHits,
                                  PxRaycastHit* hit)
{
    if (shape.m_State->type == PxGeometryType::eHEIGHTFIELD)
        return HeightFieldRaycast(origin, unitDirection, shape.m_State->heightField, pose, maxDistance, hitFlags,
                                  maxHits, hit);
    if (IsMesh(shape.m_State->Geometry()))
        return MeshRaycast(origin, unitDirection, *shape.m_State->bulletShape, pose, maxDistance, hitFlags, maxHits,
                           hit);
    return Raycast(origin, unitDirection, Hold(shape.m_State->Geometry()), pose, maxDistance, hitFlags, maxHits,
                   hit);
}

// --- Dynamic actors ---

namespace
{
// The compound's children: every simulation shape at its pose relative to
// the centre of mass. The body re-enters the world so that its pairs are
// made anew for the new children.
void RebuildBody(PxRigidDynamic& actor)
{
    PxBodyState& body = PxKitAccess::Body(actor);
    auto* compound = new btCompoundShape(false, int(actor.getNbShapes()));
    const PxTransform toBody = Inverse(body.cmass);
    btCollisionShape* only = nullptr;
    for (uint32_t i = 0; i < actor.getNbShapes(); ++i)
    {
        PxShapeState& state = PxKitAccess::State(*actor.getShape(i));
        if (!state.Simulates())
            continue;
        const btTransform child = ToBullet(PxTransformMultiply(toBody, state.localPose));
        compound->addChildShape(child, state.bulletShape);
        only = child.getOrigin().length2() < 1e-12f && child.getRotation().getW() > 1 - 1e-7f ? state.bulletShape
                                                                                               : nullptr;
    }
    PxScene* scene = actor.getScene();
    if (scene != nullptr)
        PxKitAccess::Scene(*scene).world.removeRigidBody(body.body);
    // One shape at the centre of mass is the body's shape itself: no
    // compound to dispatch through.
    btCollisionShape* shape = &body.empty;
    if (compound->getNumChildShapes() == 1 && only != nullptr)
        shape = only;
    else if (compound->getNumChildShapes() > 0)
        shape = compound;
    body.body->setCollisionShape(shape);
    delete body.compound;
    body.compound = compound;
    if (scene != nullptr)
    {
        PxKitAccess::Scene(*scene).world.addRigidBody(body.body);
        if ((body.actorFlags & PxActorFlag::eDISABLE_GRAVITY) != 0)
            body.body->setGravity(btVector3(0, 0, 0));
    }
}

// A shape leaving or changing: its pairs end now. Trigger pairs tell the
// callback at the next fetch, with the removal flag when it went.
void ForgetTouches(PxScene& scene, const PxShape& shape)
{
    PxSceneState& state = PxKitAccess::Scene(scene);
    bool changed = false;
    for (const TouchRecord& touch : state.touching)
    {
        if (touch.shapes[0] != &shape && touch.shapes[1] != &shape)
            continue;
        changed = true;
        if (!touch.trigger)
            continue;
        PxTriggerPair pair;
        const bool firstIsTrigger = PxKitAccess::State(*touch.shapes[0]).IsTrigger();
        pair.triggerShape = firstIsTrigger ? touch.shapes[0] : touch.shapes[1];
        pair.otherShape = firstIsTrigger ? touch.shapes[1] : touch.shapes[0];
        pair.status = PxPairFlag::eNOTIFY_TOUCH_LOST;
        pair.flags = pair.triggerShape == &shape ? PxTriggerPairFlag::eREMOVED_SHAPE_TRIGGER
                                                 : PxTriggerPairFlag::eREMOVED_SHAPE_OTHER;
        state.removedTriggers.push_back(pair);
    }
    if (!changed)
        return;
    state.touching.erase(std::remove_if(state.touching.begin(), state.touching.end(),
                                        [&](const TouchRecord& t) { return t.shapes[0] == &shape || t.shapes[1] == &shape; }),
                         state.touching.end());
    state.touchingIndex.Clear();
    for (uint32_t i = 0; i < state.touching.size(); ++i)
        state.touchingIndex.Add(state.touching[i].shapes[0], state.touching[i].shapes[1], i);
}

PxFilterObjectAttributes AttributesOf(const PxShapeState& shape)
{
    PxFilterObjectAttributes attributes;
    attributes.bits = (shape.IsTrigger() ? kPxFilterObjectFlagTrigger : 0u) |
                      (shape.actor->getType() == PxActorType::eRIGID_STATIC ? 0u : 1u);
    return attributes;
}

// The shader's verdict on a shape pair: false when suppressed, else its flags.
bool PairFlagsOf(const PxSceneState& scene, const PxShapeState& a, const PxShapeState& b, uint16_t& pairFlags)
{
    const bool trigger = a.IsTrigger() || b.IsTrigger();
    pairFlags = trigger ? uint16_t(PxPairFlag::eNOTIFY_TOUCH_FOUND | PxPairFlag::eNOTIFY_TOUCH_LOST)
                        : uint16_t(PxPairFlag::eSOLVE_CONTACT | PxPairFlag::eDETECT_DISCRETE_CONTACT);
    if (scene.filterShader == nullptr)
        return true;
    const uint16_t verdict =
        scene.filterShader(AttributesOf(a), a.simulation, AttributesOf(b), b.simulation, pairFlags, nullptr, 0);
    return (verdict & (PxFilterFlag::eKILL | PxFilterFlag::eSUPPRESS)) == 0;
}

bool IsKinematicActor(const PxRigidActor& actor)
{
    const PxRigidDynamic* dynamic = actor.isRigidDynamic();
    return dynamic != nullptr && PxKitAccess::Body(*dynamic).Kinematic();
}

// Any of the body's simulation shapes that the shader lets meet the shape.
bool AnyChildPairPasses(const PxSceneState& scene, const PxRigidActor& body, const PxShapeState& other)
{
    uint16_t flags;
    for (uint32_t i = 0; i < body.getNbShapes(); ++i)
    {
        const PxShapeState& child = PxKitAccess::State(*body.getShape(i));
        if (child.Simulates() && PairFlagsOf(scene, child, other, flags))
            return true;
    }
    return false;
}

// The kit shape of a contact's side: the compound's child, or the shape object's.
PxShape* ShapeOfContact(const btCollisionObject& object, int childIndex)
{
    if (object.getUserIndex() == kShapeObject)
        return static_cast<PxShape*>(object.getUserPointer());
    const btCollisionShape* shape = object.getCollisionShape();
    if (!shape->isCompound())
        return static_cast<PxShape*>(shape->getUserPointer());
    const auto* compound = static_cast<const btCompoundShape*>(shape);
    if (childIndex < 0 || childIndex >= compound->getNumChildShapes())
        return compound->getNumChildShapes() == 1
                   ? static_cast<PxShape*>(compound->getChildShape(0)->getUserPointer())
                   : nullptr;
    return static_cast<PxShape*>(compound->getChildShape(childIndex)->getUserPointer());
}
}  // namespace

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const
{
    const auto* a = static_cast<const btCollisionObject*>(proxy0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(proxy1->m_clientObject);
    const bool aBody = a->getUserIndex() == kBodyObject;
    const bool bBody = b->getUserIndex() == kBodyObject;
    if (aBody && bBody)
    {
        const auto& actorA = *static_cast<const PxRigidActor*>(a->getUserPointer());
        const auto& actorB = *static_cast<const PxRigidActor*>(b->getUserPointer());
        if (IsKinematicActor(actorA) && IsKinematicActor(actorB))
            return false;
        for (uint32_t i = 0; i < actorA.getNbShapes(); ++i)
        {
            const PxShapeState& child = PxKitAccess::State(*actorA.getShape(i));
            if (child.Simulates() && AnyChildPairPasses(*scene, actorB, child))
                return true;
        }
        return false;
    }
    if (aBody || bBody)
    {
        const auto& body = *static_cast<const PxRigidActor*>((aBody ? a : b)->getUserPointer());
        const PxShapeState& other = PxKitAccess::State(*static_cast<const PxShape*>((aBody ? b : a)->getUserPointer()));
        if (other.actor == &body)
            return false;
        const bool staticSolid = other.actor->getType() == PxActorType::eRIGID_STATIC && other.Simulates();
        if (!staticSolid && !other.IsTrigger())
            return false;
        // A kinematic actor does not touch the static world.
        if (staticSolid && IsKinematicActor(body))
            return false;
        return AnyChildPairPasses(*scene, body, other);
    }
    const PxShapeState& sa = PxKitAccess::State(*static_cast<const PxShape*>(a->getUserPointer()));
    const PxShapeState& sb = PxKitAccess::State(*static_cast<const PxShape*>(b->getUserPointer()));
    if (sa.actor == sb.actor || sa.IsTrigger() == sb.IsTrigger())
        return false;
    // A trigger of a moving actor against a static simulation shape.
    const PxShapeState& trigger = sa.IsTrigger() ? sa : sb;
    const PxShapeState& other = sa.IsTrigger() ? sb : sa;
    if (trigger.actor->getType() == PxActorType::eRIGID_STATIC || other.actor->getType() != PxActorType::eRIGID_STATIC ||
        !other.Simulates())
        return false;
    uint16_t flags;
    return PairFlagsOf(*scene, trigger, other, flags);
}

PxRigidDynamic::PxRigidDynamic(PxPhysics& physics, const PxTransform& pose)
    : PxRigidActor(physics, PxActorType::eRIGID_DYNAMIC, pose)
{
}

PxRigidDynamic* PxPhysics::createRigidDynamic(const PxTransform& pose)
{
    Record("createRigidDynamic %.9g %.9g %.9g", pose.p.x, pose.p.y, pose.p.z);
    void* memory = Allocate(sizeof(PxRigidDynamic));
    void* bodyMemory = Allocate(sizeof(PxBodyState));
    if (memory == nullptr || bodyMemory == nullptr)
    {
        Free(memory);
        Free(bodyMemory);
        return nullptr;
    }
    auto* actor = new (memory) PxRigidDynamic(*this, pose);
    actor->m_Body = new (bodyMemory) PxBodyState();
    PxBodyState& body = *actor->m_Body;
    btRigidBody::btRigidBodyConstructionInfo info(body.mass, nullptr, &body.empty, btVector3(1, 1, 1));
    info.m_linearSleepingThreshold = std::sqrt(2.0f * body.sleepThreshold);
    info.m_angularSleepingThreshold = std::sqrt(2.0f * body.sleepThreshold);
    body.body = new btRigidBody(info);
    body.body->setUserPointer(actor);
    body.body->setUserIndex(kBodyObject);
    body.body->setWorldTransform(ToBullet(pose));
    body.body->setInterpolationWorldTransform(ToBullet(pose));
    // Damping is ours (applied before each step): Bullet's clamps at 1.
    body.body->setDamping(0, 0);
    body.compound = nullptr;
    return actor;
}

namespace
{
void ApplyMassProperties(PxBodyState& body)
{
    if (body.Kinematic())
        body.body->setMassProps(0, btVector3(0, 0, 0));
    else
        body.body->setMassProps(body.mass, ToBullet(body.inertia));
    body.body->updateInertiaTensor();
}
}  // namespace

void PxRigidDynamic::setMass(float mass)
{
    Record("setMass %.9g", mass);
    m_Body->mass = mass;
    ApplyMassProperties(*m_Body);
}
float PxRigidDynamic::getMass() const
{
    return m_Body->mass;
}
void PxRigidDynamic::setMassSpaceInertiaTensor(const PxVec3& inertia)
{
    Record("setMassSpaceInertiaTensor %.9g %.9g %.9g", inertia.x, inertia.y, inertia.z);
    m_Body->inertia = inertia;
    ApplyMassProperties(*m_Body);
}
PxVec3 PxRigidDynamic::getMassSpaceInertiaTensor() const
{
    return m_Body->inertia;
}
void PxRigidDynamic::setCMassLocalPose(const PxTransform& pose)
{
    Record("setCMassLocalPose %.9g %.9g %.9g", pose.p.x, pose.p.y, pose.p.z);
    // The actor frame stays where it is; the body frame moves under it.
    const PxTransform actorPose = getGlobalPose();
    const btVector3 linear = m_Body->body->getLinearVelocity();
    const btVector3 angular = m_Body->body->getAngularVelocity();
    m_Body->cmass = pose;
    m_Body->cmassAtActor = pose.p.x == 0 && pose.p.y == 0 && pose.p.z == 0 && pose.q.x == 0 && pose.q.y == 0 &&
                           pose.q.z == 0 && pose.q.w == 1;
    const btTransform frame = ToBullet(PxTransformMultiply(actorPose, pose));
    m_Body->body->setWorldTransform(frame);
    m_Body->body->setInterpolationWorldTransform(frame);
    RebuildBody(*this);
    m_Body->body->setLinearVelocity(linear);
    m_Body->body->setAngularVelocity(angular);
}
PxTransform PxRigidDynamic::getCMassLocalPose() const
{
    return m_Body->cmass;
}
void PxRigidDynamic::setLinearDamping(float damping)
{
    Record("setLinearDamping %.9g", damping);
    m_Body->linearDamping = damping;
}
float PxRigidDynamic::getLinearDamping() const
{
    return m_Body->linearDamping;
}
void PxRigidDynamic::setAngularDamping(float damping)
{
    Record("setAngularDamping %.9g", damping);
    m_Body->angularDamping = damping;
}
float PxRigidDynamic::getAngularDamping() const
{
    return m_Body->angularDamping;
}
void PxRigidDynamic::setLinearVelocity(const PxVec3& velocity, bool autowake)
{
    Record("setLinearVelocity %.9g %.9g %.9g", velocity.x, velocity.y, velocity.z);
    m_Body->body->setLinearVelocity(ToBullet(velocity));
    if (autowake && getScene() != nullptr && !m_Body->Kinematic())
        m_Body->body->activate(true);
}
PxVec3 PxRigidDynamic::getLinearVelocity() const
{
    return FromBullet(m_Body->body->getLinearVelocity());
}
void PxRigidDynamic::setAngularVelocity(const PxVec3& velocity, bool autowake)
{
    Record("setAngularVelocity %.9g %.9g %.9g", velocity.x, velocity.y, velocity.z);
    m_Body->body->setAngularVelocity(ToBullet(velocity));
    if (autowake && getScene() != nullptr && !m_Body->Kinematic())
        m_Body->body->activate(true);
}
PxVec3 PxRigidDynamic::getAngularVelocity() const
{
    return FromBullet(m_Body->body->getAngularVelocity());
}

void PxRigidDynamic::addForce(const PxVec3& force, PxForceMode::Enum mode, bool autowake)
{
    Record("addForce %.9g %.9g %.9g mode %d", force.x, force.y, force.z, int(mode));
    if (m_Body->Kinematic() || getScene() == nullptr)
        return;
    btRigidBody& body = *m_Body->body;
    const btVector3 value = ToBullet(force);
    switch (mode)
    {
        case PxForceMode::eIMPULSE: body.applyCentralImpulse(value); break;
        case PxForceMode::eVELOCITY_CHANGE: body.setLinearVelocity(body.getLinearVelocity() + value); break;
        case PxForceMode::eACCELERATION: body.applyCentralForce(value * m_Body->mass); break;
        default: body.applyCentralForce(value); break;
    }
    if (autowake)
        body.activate(true);
}

void PxRigidDynamic::addTorque(const PxVec3& torque, PxForceMode::Enum mode, bool autowake)
{
    Record("addTorque %.9g %.9g %.9g mode %d", torque.x, torque.y, torque.z, int(mode));
    if (m_Body->Kinematic() || getScene() == nullptr)
        return;
    btRigidBody& body = *m_Body->body;
    const btVector3 value = ToBullet(torque);
    switch (mode)
    {
        case PxForceMode::eIMPULSE: body.applyTorqueImpulse(value); break;
        case PxForceMode::eVELOCITY_CHANGE: body.setAngularVelocity(body.getAngularVelocity() + value); break;
        case PxForceMode::eACCELERATION:
        {
            // The world inertia times the acceleration.
            const btMatrix3x3 basis = body.getWorldTransform().getBasis();
            const btVector3 local = value * basis;
            const btVector3 inertial(local.x() * m_Body->inertia.x, local.y() * m_Body->inertia.y,
                                     local.z() * m_Body->inertia.z);
            body.applyTorque(basis * inertial);
            break;
        }
        default: body.applyTorque(value); break;
    }
    if (autowake)
        body.activate(true);
}

void PxRigidDynamic::setActorFlag(PxActorFlag::Enum flag, bool value)
{
    Record("setActorFlag 0x%x %d", unsigned(flag), value ? 1 : 0);
    m_Body->actorFlags = value ? uint8_t(m_Body->actorFlags | flag) : uint8_t(m_Body->actorFlags & ~flag);
    if (flag != PxActorFlag::eDISABLE_GRAVITY)
        return;
    btRigidBody& body = *m_Body->body;
    body.setFlags(value ? (body.getFlags() | BT_DISABLE_WORLD_GRAVITY) : (body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY));
    const PxVec3 gravity = getScene() != nullptr ? getScene()->getGravity() : PxVec3{};
    body.setGravity(value ? btVector3(0, 0, 0) : ToBullet(gravity));
}
uint8_t PxRigidDynamic::getActorFlags() const
{
    return m_Body->actorFlags;
}

void PxRigidDynamic::setRigidDynamicFlag(PxRigidDynamicFlag::Enum flag, bool value)
{
    Record("setRigidDynamicFlag 0x%x %d", unsigned(flag), value ? 1 : 0);
    const bool was = m_Body->Kinematic();
    m_Body->dynamicFlags = value ? uint8_t(m_Body->dynamicFlags | flag) : uint8_t(m_Body->dynamicFlags & ~flag);
    if (was == m_Body->Kinematic())
        return;
    btRigidBody& body = *m_Body->body;
    PxScene* scene = getScene();
    if (scene != nullptr)
        PxKitAccess::Scene(*scene).world.removeRigidBody(&body);
    if (m_Body->Kinematic())
    {
        body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
        body.forceActivationState(DISABLE_DEACTIVATION);
    }
    else
    {
        body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        body.forceActivationState(ACTIVE_TAG);
        m_Body->hasTarget = false;
    }
    ApplyMassProperties(*m_Body);
    if (scene != nullptr)
    {
        PxKitAccess::Scene(*scene).world.addRigidBody(&body);
        if ((m_Body->actorFlags & PxActorFlag::eDISABLE_GRAVITY) != 0)
            body.setGravity(btVector3(0, 0, 0));
    }
}
uint8_t PxRigidDynamic::getRigidDynamicFlags() const
{
    return m_Body->dynamicFlags;
}

void PxRigidDynamic::setRigidBodyFlag(PxRigidBodyFlag::Enum flag, bool value)
{
    Record("setRigidBodyFlag 0x%x %d", unsigned(flag), value ? 1 : 0);
    m_Body->bodyFlags = value ? uint8_t(m_Body->bodyFlags | flag) : uint8_t(m_Body->bodyFlags & ~flag);
}
uint8_t PxRigidDynamic::getRigidBodyFlags() const
{
    return m_Body->bodyFlags;
}

void PxRigidDynamic::setKinematicTarget(const PxTransform& target)
{
    Record("setKinematicTarget %.9g %.9g %.9g", target.p.x, target.p.y, target.p.z);
    if (!m_Body->Kinematic())
        return;
    m_Body->target = target;
    m_Body->hasTarget = true;
}
bool PxRigidDynamic::getKinematicTarget(PxTransform& target) const
{
    if (!m_Body->Kinematic() || !m_Body->hasTarget)
        return false;
    target = m_Body->target;
    return true;
}

void PxRigidDynamic::setSleepThreshold(float threshold)
{
    Record("setSleepThreshold %.9g", threshold);
    m_Body->sleepThreshold = threshold;
    // Bullet asks for speeds: those of that energy per unit mass.
    const float speed = std::sqrt(2.0f * std::max(threshold, 0.0f));
    m_Body->body->setSleepingThresholds(speed, speed);
}
float PxRigidDynamic::getSleepThreshold() const
{
    return m_Body->sleepThreshold;
}
void PxRigidDynamic::setSolverIterationCounts(uint32_t positionIterations, uint32_t velocityIterations)
{
    Record("setSolverIterationCounts %u %u", positionIterations, velocityIterations);
    m_Body->positionIterations = std::clamp(positionIterations, 1u, 255u);
    m_Body->velocityIterations = std::clamp(velocityIterations, 1u, 255u);
}
void PxRigidDynamic::getSolverIterationCounts(uint32_t& positionIterations, uint32_t& velocityIterations) const
{
    positionIterations = m_Body->positionIterations;
    velocityIterations = m_Body->velocityIterations;
}
bool PxRigidDynamic::isSleeping() const
{
    return getScene() == nullptr || m_Body->body->getActivationState() == ISLAND_SLEEPING;
}
void PxRigidDynamic::wakeUp()
{
    Record("wakeUp");
    if (getScene() != nullptr && !m_Body->Kinematic())
        m_Body->body->activate(true);
}
void PxRigidDynamic::putToSleep()
{
    Record("putToSleep");
    if (m_Body->Kinematic())
        return;
    m_Body->body->setLinearVelocity(btVector3(0, 0, 0));
    m_Body->body->setAngularVelocity(btVector3(0, 0, 0));
    m_Body->body->forceActivationState(ISLAND_SLEEPING);
}

// --- Mass properties ---

namespace
{
struct ShapeMass
{
    float volume;
    PxVec3 centre;       // in the actor frame
    btMatrix3x3 inertia;  // per unit density, about the centre, in the actor frame
};

bool MassOfShape(const PxShapeState& state, ShapeMass& out)
{
    float volume = 0;
    btVector3 unitInertia(0, 0, 0);  // per unit mass, in the shape frame
    switch (state.type)
    {
        case PxGeometryType::eBOX:
        {
            const PxVec3& h = state.box.halfExtents;
            volume = 8.0f * h.x * h.y * h.z;
            unitInertia = btVector3(h.y * h.y + h.z * h.z, h.x * h.x + h.z * h.z, h.x * h.x + h.y * h.y) / 3.0f;
            break;
        }
        case PxGeometryType::eSPHERE:
        {
            const float r = state.sphere.radius;
            volume = 4.0f / 3.0f * float(M_PI) * r * r * r;
            unitInertia = btVector3(1, 1, 1) * (0.4f * r * r);
            break;
        }
        default:
        {
            // Capsules and meshes: Bullet's inertia of the shape and the
            // volume of its bounds, close enough for the kit's purposes.
            btVector3 low, high;
            btTransform identity;
            identity.setIdentity();
            state.bulletShape->getAabb(identity, low, high);
            const btVector3 size = high - low;
            volume = float(size.x() * size.y() * size.z());
            if (state.type == PxGeometryType::eCAPSULE)
            {
                const float r = state.capsule.radius, h = state.capsule.halfHeight;
                volume = float(M_PI) * r * r * (2.0f * h + 4.0f / 3.0f * r);
            }
            if (state.type != PxGeometryType::eTRIANGLEMESH && state.type != PxGeometryType::eHEIGHTFIELD)
                state.bulletShape->calculateLocalInertia(1.0f, unitInertia);
            else
                unitInertia = btVector3(size.y() * size.y() + size.z() * size.z(),
                                        size.x() * size.x() + size.z() * size.z(),
                                        size.x() * size.x() + size.y() * size.y()) / 12.0f;
            break;
        }
    }
    if (!(volume > 0))
        return false;
    const btMatrix3x3 rotation(btQuaternion(state.localPose.q.x, state.localPose.q.y, state.localPose.q.z,
                                            state.localPose.q.w));
    btMatrix3x3 diagonal;
    diagonal.setValue(unitInertia.x() * volume, 0, 0, 0, unitInertia.y() * volume, 0, 0, 0,
                      unitInertia.z() * volume);
    out.volume = volume;
    out.centre = state.localPose.p;
    out.inertia = rotation * diagonal * rotation.transpose();
    return true;
}
}  // namespace

bool PxRigidBodyExt::setMassAndUpdateInertia(PxRigidDynamic& actor, float mass, const PxVec3*, bool includeNonSimShapes)
{
    Record("setMassAndUpdateInertia %.9g", mass);
    float volume = 0;
    PxVec3 centre;
    std::vector<ShapeMass> parts;
    for (uint32_t i = 0; i < actor.getNbShapes(); ++i)
    {
        const PxShapeState& state = PxKitAccess::State(*actor.getShape(i));
        if (!state.Simulates() && !includeNonSimShapes)
            continue;
        ShapeMass part;
        if (!MassOfShape(state, part))
            continue;
        parts.push_back(part);
        volume += part.volume;
        centre = Add(centre, Scale(part.centre, part.volume));
    }
    const bool recorded = gRecorder != nullptr;
    PxCallRecorder recorder = gRecorder;
    // One line for the whole call.
    if (recorded)
        gRecorder = nullptr;
    bool done = false;
    if (volume > 0)
    {
        centre = Scale(centre, 1.0f / volume);
        const float density = mass / volume;
        btMatrix3x3 total;
        total.setValue(0, 0, 0, 0, 0, 0, 0, 0, 0);
        for (const ShapeMass& part : parts)
        {
            // Moved to the common centre (parallel axes).
            const btVector3 d = ToBullet(Sub(part.centre, centre));
            const float m = part.volume;
            btMatrix3x3 shift;
            shift.setValue(d.y() * d.y() + d.z() * d.z(), -d.x() * d.y(), -d.x() * d.z(), -d.x() * d.y(),
                           d.x() * d.x() + d.z() * d.z(), -d.y() * d.z(), -d.x() * d.z(), -d.y() * d.z(),
                           d.x() * d.x() + d.y() * d.y());
            for (int r = 0; r < 3; ++r)
                total[r] += (part.inertia[r] + shift[r] * m) * density;
        }
        btMatrix3x3 axes;
        axes.setIdentity();
        btMatrix3x3 diagonal = total;
        diagonal.diagonalize(axes, 1e-5f, 32);
        btQuaternion q;
        axes.getRotation(q);
        PxTransform cmass;
        cmass.q = PxQuat{float(q.x()), float(q.y()), float(q.z()), float(q.w())};
        cmass.p = centre;
        actor.setMass(mass);
        actor.setCMassLocalPose(cmass);
        actor.setMassSpaceInertiaTensor(PxVec3{std::max(float(diagonal[0][0]), 0.0f), std::max(float(diagonal[1][1]), 0.0f),
                                               std::max(float(diagonal[2][2]), 0.0f)});
        done = true;
    }
    gRecorder = recorder;
    return done;
}

void PxRigidBodyExt::addLocalForceAtLocalPos(PxRigidDynamic& actor, const PxVec3& force, const PxVec3& position,
                                             PxForceMode::Enum mode, bool autowake)
{
    Record("addLocalForceAtLocalPos %.9g %.9g %.9g at %.9g %.9g %.9g mode %d", force.x, force.y, force.z, position.x,
           position.y, position.z, int(mode));
    const PxTransform pose = actor.getGlobalPose();
    const PxVec3 worldForce = Rotate(pose.q, force);
    const PxVec3 worldPoint = PxTransformMultiply(pose, PxTransform{PxQuat{}, position}).p;
    const PxVec3 centre = PxTransformMultiply(pose, actor.getCMassLocalPose()).p;
    const PxVec3 torque = Cross(Sub(worldPoint, centre), worldForce);
    const bool recorded = gRecorder != nullptr;
    PxCallRecorder recorder = gRecorder;
    if (recorded)
        gRecorder = nullptr;
    actor.addForce(worldForce, mode, autowake);
    if (Dot(torque, torque) > 0)
        actor.addTorque(torque, mode, autowake);
    gRecorder = recorder;
}

// --- Tasks ---

void PxLightCpuTask::setContinuation(PxTaskManager& manager, PxBaseTask*)
{
    m_Manager = &manager;
    __atomic_store_n(&m_References, 1, __ATOMIC_SEQ_CST);
}
void PxLightCpuTask::addReference()
{
    __atomic_add_fetch(&m_References, 1, __ATOMIC_SEQ_CST);
}
void PxLightCpuTask::removeReference()
{
    if (__atomic_sub_fetch(&m_References, 1, __ATOMIC_SEQ_CST) != 0)
        return;
    PxCpuDispatcher* dispatcher = m_Manager != nullptr ? m_Manager->getCpuDispatcher() : nullptr;
    if (dispatcher != nullptr)
        dispatcher->submitTask(*this);
    else
    {
        run();
        release();
    }
}
int32_t PxLightCpuTask::getReference() const
{
    return __atomic_load_n(&m_References, __ATOMIC_SEQ_CST);
}

// --- The step ---

btRigidBody& PxKitBulletBody(const PxRigidDynamic& actor)
{
    return *PxKitAccess::Body(actor).body;
}
btDiscreteDynamicsWorld& PxKitBulletWorld(const PxScene& scene)
{
    return PxKitAccess::Scene(scene).world;
}
bool PxKitIsSimulating(const PxScene& scene)
{
    return PxKitAccess::Scene(scene).simulating;
}

PxPhysics& PxScene::getPhysics() const
{
    return *m_State->physics;
}

PxTaskManager* PxScene::getTaskManager() const
{
    return &m_State->taskManager;
}

void PxScene::simulate(float elapsed, PxBaseTask* completion, void*, uint32_t, bool)
{
    Record("simulate %.9g", elapsed);
    if (m_State->simulating)
        return;
    PxJointsBeforeStep(*this, elapsed);
    m_State->simulating = true;
    m_State->stepDone.store(false);
    m_State->elapsed = elapsed;
    m_State->completion = static_cast<PxLightCpuTask*>(completion);
    if (m_State->completion != nullptr)
        m_State->completion->addReference();
    PxCpuDispatcher* dispatcher = m_State->taskManager.getCpuDispatcher();
    if (dispatcher != nullptr)
        dispatcher->submitTask(m_State->stepTask);
    else
    {
        m_State->stepTask.run();
        m_State->stepTask.release();
    }
}

namespace
{
// Before the step: damping, kinematic targets as velocities, the solver's
// iterations (Bullet has one count for the world: the largest asked for).
void PrepareBodies(PxSceneState& scene, float elapsed)
{
    uint32_t iterations = 1;
    for (PxRigidDynamic* actor : scene.bodies)
    {
        PxBodyState& body = PxKitAccess::Body(*actor);
        btRigidBody& bullet = *body.body;
        iterations = std::max(iterations, body.positionIterations);
        if (body.Kinematic())
        {
            if (body.hasTarget && elapsed > 0)
            {
                const btTransform from = bullet.getWorldTransform();
                const btTransform to = ToBullet(PxTransformMultiply(body.target, body.cmass));
                btVector3 linear, angular;
                btTransformUtil::calculateVelocity(from, to, elapsed, linear, angular);
                bullet.setLinearVelocity(linear);
                bullet.setAngularVelocity(angular);
            }
            else
            {
                bullet.setLinearVelocity(btVector3(0, 0, 0));
                bullet.setAngularVelocity(btVector3(0, 0, 0));
            }
            continue;
        }
        if (!bullet.isActive())
            continue;
        bullet.setLinearVelocity(bullet.getLinearVelocity() * (1.0f / (1.0f + elapsed * body.linearDamping)));
        bullet.setAngularVelocity(bullet.getAngularVelocity() * (1.0f / (1.0f + elapsed * body.angularDamping)));
    }
    scene.world.getSolverInfo().m_numIterations = int(iterations);
}

// After the step: kinematic actors at their targets, actor poses from the
// bodies, shape objects after their actors, sleeping bodies at rest.
void FinishBodies(PxSceneState& scene)
{
    for (PxRigidDynamic* actor : scene.bodies)
    {
        PxBodyState& body = PxKitAccess::Body(*actor);
        btRigidBody& bullet = *body.body;
        if (body.Kinematic() && body.hasTarget)
        {
            const btTransform frame = ToBullet(PxTransformMultiply(body.target, body.cmass));
            bullet.setWorldTransform(frame);
            bullet.setInterpolationWorldTransform(frame);
            body.hasTarget = false;
        }
        if (bullet.getActivationState() == ISLAND_SLEEPING)
        {
            bullet.setLinearVelocity(btVector3(0, 0, 0));
            bullet.setAngularVelocity(btVector3(0, 0, 0));
        }
        const PxTransform frame = FromBullet(bullet.getWorldTransform());
        PxKitAccess::SetPose(*actor, body.cmassAtActor ? frame : PxTransformMultiply(frame, Inverse(body.cmass)));
        // The simulation's own shapes (triggers) now; query-only ones when a
        // query comes.
        for (uint32_t i = 0; i < actor->getNbShapes(); ++i)
        {
            PxShapeState& shape = PxKitAccess::State(*actor->getShape(i));
            if (shape.inQueryTree)
                scene.queryShapesStale = true;
            else
                RefreshShape(shape, actor->getScene());
        }
    }
}

void ComparePairs(PxSceneState& scene)
{
    scene.nextTouching.clear();
    scene.nextPoints.clear();
    auto& found = scene.nextIndex;
    found.Clear();
    const int manifolds = scene.dispatcher.getNumManifolds();
    for (int m = 0; m < manifolds; ++m)
    {
        btPersistentManifold* manifold = scene.dispatcher.getManifoldByIndexInternal(m);
        const btCollisionObject& a = *manifold->getBody0();
        const btCollisionObject& b = *manifold->getBody1();
        for (int c = 0; c < manifold->getNumContacts(); ++c)
        {
            const btManifoldPoint& point = manifold->getContactPoint(c);
            PxShape* shapeA = ShapeOfContact(a, point.m_index0);
            PxShape* shapeB = ShapeOfContact(b, point.m_index1);
            if (shapeA == nullptr || shapeB == nullptr)
                continue;
            const PxShapeState& sa = PxKitAccess::State(*shapeA);
            const PxShapeState& sb = PxKitAccess::State(*shapeB);
            const bool trigger = sa.IsTrigger() || sb.IsTrigger();
            const float reach = trigger ? 0.0f : sa.contactOffset + sb.contactOffset;
            if (point.getDistance() > reach)
                continue;
            // Pairs in the order of their actors' joining would not be
            // stable across removals; the manifold's order is.
            uint32_t index = found.Find(shapeA, shapeB);
            if (index == ShapePairIndex::kNone)
            {
                uint16_t pairFlags = 0;
                if (!PairFlagsOf(scene, sa, sb, pairFlags))
                    continue;
                TouchRecord record{{shapeA, shapeB}, {sa.actor, sb.actor}, pairFlags, trigger,
                                   uint32_t(scene.nextPoints.size()), 0};
                index = uint32_t(scene.nextTouching.size());
                found.Add(shapeA, shapeB, index);
                scene.nextTouching.push_back(record);
            }
            TouchRecord& record = scene.nextTouching[index];
            // A pair's points are together: manifolds of one pair follow each other.
            if (record.firstPoint + record.pointCount != scene.nextPoints.size())
                continue;
            PxContactPairPoint contact;
            contact.position = FromBullet(point.getPositionWorldOnB());
            contact.separation = float(point.getDistance());
            contact.normal = FromBullet(point.m_normalWorldOnB);
            contact.internalFaceIndex0 = sa.type == PxGeometryType::eTRIANGLEMESH ? uint32_t(point.m_index0) : 0xFFFFFFFFu;
            contact.internalFaceIndex1 = sb.type == PxGeometryType::eTRIANGLEMESH ? uint32_t(point.m_index1) : 0xFFFFFFFFu;
            contact.impulse = FromBullet(point.m_normalWorldOnB * point.getAppliedImpulse());
            scene.nextPoints.push_back(contact);
            ++record.pointCount;
        }
    }

    scene.triggerEvents.assign(scene.removedTriggers.begin(), scene.removedTriggers.end());
    scene.removedTriggers.clear();
    scene.contactEvents.clear();
    scene.eventPoints.clear();
    auto report = [&](const TouchRecord& touch, uint16_t event, const std::vector<PxContactPairPoint>& points) {
        if (touch.trigger)
        {
            if ((touch.pairFlags & event) == 0)
                return;
            PxTriggerPair pair;
            const bool firstIsTrigger = PxKitAccess::State(*touch.shapes[0]).IsTrigger();
            pair.triggerShape = firstIsTrigger ? touch.shapes[0] : touch.shapes[1];
            pair.otherShape = firstIsTrigger ? touch.shapes[1] : touch.shapes[0];
            pair.status = event;
            scene.triggerEvents.push_back(pair);
            return;
        }
        const uint16_t events = uint16_t(touch.pairFlags & event);
        if (events == 0)
            return;
        PxSceneState::ContactEvent contact;
        contact.header.actors[0] = touch.actors[0];
        contact.header.actors[1] = touch.actors[1];
        contact.pair.shapes[0] = touch.shapes[0];
        contact.pair.shapes[1] = touch.shapes[1];
        contact.pair.events = events;
        contact.pair.flags = PxContactPairFlag::eINTERNAL_HAS_IMPULSES;
        contact.firstPoint = uint32_t(scene.eventPoints.size());
        if ((touch.pairFlags & PxPairFlag::eNOTIFY_CONTACT_POINTS) != 0 && event != PxPairFlag::eNOTIFY_TOUCH_LOST)
        {
            scene.eventPoints.insert(scene.eventPoints.end(), points.begin() + touch.firstPoint,
                                     points.begin() + touch.firstPoint + touch.pointCount);
            contact.pair.contactCount = uint16_t(std::min<uint32_t>(touch.pointCount, 0xFFFF));
        }
        scene.contactEvents.push_back(contact);
    };
    for (const TouchRecord& touch : scene.nextTouching)
    {
        const bool persists = scene.touchingIndex.Contains(touch.shapes[0], touch.shapes[1]);
        report(touch, persists ? PxPairFlag::eNOTIFY_TOUCH_PERSISTS : PxPairFlag::eNOTIFY_TOUCH_FOUND,
               scene.nextPoints);
    }
    for (const TouchRecord& touch : scene.touching)
    {
        if (!found.Contains(touch.shapes[0], touch.shapes[1]))
            report(touch, PxPairFlag::eNOTIFY_TOUCH_LOST, scene.points);
    }
    scene.touching.swap(scene.nextTouching);
    scene.points.swap(scene.nextPoints);
    scene.touchingIndex.Swap(found);
}
}  // namespace

void StepTask::run()
{
    PxSceneState& state = PxKitAccess::Scene(*scene);
    PrepareBodies(state, state.elapsed);
    if (state.elapsed > 0)
        state.world.stepSimulation(state.elapsed, 0, state.elapsed);
    PxJointsAfterStep(*scene, state.elapsed);
    PxClothsStep(*scene, state.elapsed);
    FinishBodies(state);
    ComparePairs(state);
}

void StepTask::release()
{
    PxSceneState& state = PxKitAccess::Scene(*scene);
    PxLightCpuTask* completion = state.completion;
    state.completion = nullptr;
    state.stepDone.store(true);
    if (completion != nullptr)
        completion->removeReference();
}

bool PxScene::checkResults(bool block) const
{
    if (!m_State->simulating)
        return true;
    while (block && !m_State->stepDone.load())
        std::this_thread::yield();
    return m_State->stepDone.load();
}

bool PxScene::fetchResults(bool block)
{
    Record("fetchResults %d", block ? 1 : 0);
    if (!m_State->simulating)
        return true;
    if (!checkResults(block))
        return false;
    m_State->simulating = false;
    PxSimulationEventCallback* callback = m_State->callback;
    if (callback == nullptr)
        return true;
    PxJointsReportBreaks(*this, *callback);
    if (!m_State->triggerEvents.empty())
        callback->onTrigger(m_State->triggerEvents.data(), uint32_t(m_State->triggerEvents.size()));
    for (PxSceneState::ContactEvent& event : m_State->contactEvents)
    {
        event.pair.contactStream = reinterpret_cast<const uint8_t*>(m_State->eventPoints.data() + event.firstPoint);
        event.pair.contactStreamSize = uint32_t(event.pair.contactCount * sizeof(PxContactPairPoint));
        callback->onContact(event.header, &event.pair, 1);
    }
    m_State->triggerEvents.clear();
    m_State->contactEvents.clear();
    return true;
}

uint32_t PxContactPair::extractContacts(PxContactPairPoint* buffer, uint32_t bufferSize) const
{
    const uint32_t count = std::min<uint32_t>(contactCount, bufferSize);
    if (count > 0)
        std::memcpy(buffer, contactStream, count * sizeof(PxContactPairPoint));
    return count;
}

// --- Meshes and cooking ---

namespace
{
constexpr char kConvexMagic[4] = {'L', 'K', 'C', 'X'};
constexpr char kTriangleMagic[4] = {'L', 'K', 'T', 'R'};
constexpr uint32_t kCookedVersion = 1;
// Far above any mesh a collider needs; refuses sizes that only a damaged
// file would name before anything is allocated for them.
constexpr uint32_t kLargestPayload = 256u << 20;
constexpr uint32_t kLargestCount = 1u << 24;

struct ByteWriter
{
    std::vector<uint8_t> bytes;
    void Put(const void* data, size_t size)
    {
        const auto* p = static_cast<const uint8_t*>(data);
        bytes.insert(bytes.end(), p, p + size);
    }
    void Put32(uint32_t value) { Put(&value, 4); }
};

bool WriteCooked(const char (&magic)[4], const ByteWriter& payload, PxOutputStream& stream)
{
    if (payload.bytes.size() > kLargestPayload)
        return false;
    uint8_t header[12];
    std::memcpy(header, magic, 4);
    const uint32_t version = kCookedVersion;
    const uint32_t size = uint32_t(payload.bytes.size());
    std::memcpy(header + 4, &version, 4);
    std::memcpy(header + 8, &size, 4);
    return stream.write(header, 12) == 12 &&
           stream.write(payload.bytes.data(), size) == size;
}

// The payload after a checked header; false (reported) for anything else.
bool ReadCooked(const char (&magic)[4], PxInputStream& stream, std::vector<uint8_t>& payload)
{
    uint8_t header[12];
    if (stream.read(header, 12) != 12 || std::memcmp(header, magic, 4) != 0)
    {
        gFoundation->report(PxErrorCode::eINVALID_PARAMETER, "Cooked mesh: not a cooked mesh of this kind", __FILE__,
                            __LINE__);
        return false;
    }
    uint32_t version, size;
    std::memcpy(&version, header + 4, 4);
    std::memcpy(&size, header + 8, 4);
    if (version != kCookedVersion || size > kLargestPayload)
    {
        gFoundation->report(PxErrorCode::eINVALID_PARAMETER, "Cooked mesh: unknown version or size", __FILE__,
                            __LINE__);
        return false;
    }
    // Read as the bytes arrive: a short stream never makes a large buffer.
    payload.clear();
    uint8_t chunk[4096];
    while (payload.size() < size)
    {
        const uint32_t want = std::min<uint32_t>(sizeof(chunk), size - uint32_t(payload.size()));
        const uint32_t got = stream.read(chunk, want);
        payload.insert(payload.end(), chunk, chunk + got);
        if (got < want)
        {
            gFoundation->report(PxErrorCode::eINVALID_PARAMETER, "Cooked mesh: shorter than its header says",
                                __FILE__, __LINE__);
            return false;
        }
    }
    return true;
}

bool AllFinite(const PxVec3* points, uint32_t count)
{
    for (uint32_t i = 0; i < count; ++i)
    {
        if (!std::isfinite(points[i].x) || !std::isfinite(points[i].y) || !std::isfinite(points[i].z))
            return false;
    }
    return true;
}

void ReportCountMismatch()
{
    gFoundation->report(PxErrorCode::eINVALID_PARAMETER, "Cooked mesh: counts do not match its size", __FILE__,
                        __LINE__);
}

void PointAt(const PxBoundedData& data, uint32_t i, PxVec3& out)
{
    std::memcpy(&out, static_cast<const uint8_t*>(data.data) + size_t(i) * data.stride, sizeof(PxVec3));

}
}  // namespace

PxCooking* PxCreateCooking(uint32_t version, PxFoundation& foundation, const PxCookingParams& params)
{
    Record("PxCreateCooking 0x%08x", version);
    if (version != kPxKitVersion)
        return nullptr;
    void* memory = foundation.allocator().allocate(sizeof(PxCooking), "PxCooking", __FILE__, __LINE__);
    return memory != nullptr ? new (memory) PxCooking(foundation, params) : nullptr;
}

void PxCooking::release()
{
    Record("PxCooking::release");
    PxFoundation& foundation = *m_Foundation;
    this->~PxCooking();
    foundation.allocator().deallocate(this);
}

bool PxCooking::cookConvexMesh(const PxConvexMeshDesc& desc, PxOutputStream& stream) const
{
    Record("cookConvexMesh %u points flags 0x%x limit %u", desc.points.count, unsigned(desc.flags),
           unsigned(desc.vertexLimit));
    if (desc.points.count < 4 || desc.points.count > kLargestCount || desc.points.data == nullptr ||
        desc.points.stride < sizeof(PxVec3))
        return false;
    std::vector<PxVec3> points(desc.points.count);
    for (uint32_t i = 0; i < desc.points.count; ++i)
        PointAt(desc.points, i, points[i]);
    if (!AllFinite(points.data(), uint32_t(points.size())))
        return false;
    std::vector<btVector3> input;
    input.reserve(points.size());
    for (const PxVec3& p : points)
        input.push_back(ToBullet(p));
    HullDesc hullDesc(QF_TRIANGLES, unsigned(input.size()), input.data(), sizeof(btVector3));
    hullDesc.mMaxVertices = std::clamp<unsigned>(desc.vertexLimit, 4u, 256u);
    HullResult hull;
    HullLibrary library;
    if (library.CreateConvexHull(hullDesc, hull) != QE_OK || hull.mNumOutputVertices < 4)
    {
        library.ReleaseResult(hull);
        return false;
    }
    ByteWriter payload;
    const uint32_t count = std::min<uint32_t>(hull.mNumOutputVertices, hullDesc.mMaxVertices);
    payload.Put32(count);
    for (uint32_t i = 0; i < count; ++i)
    {
        const PxVec3 v = FromBullet(hull.m_OutputVertices[int(i)]);
        payload.Put(&v, sizeof(v));
    }
    library.ReleaseResult(hull);
    return WriteCooked(kConvexMagic, payload, stream);
}

bool PxCooking::cookTriangleMesh(const PxTriangleMeshDesc& desc, PxOutputStream& stream) const
{
    Record("cookTriangleMesh %u points %u triangles flags 0x%x", desc.points.count, desc.triangles.count,
           unsigned(desc.flags));
    const bool small = (desc.flags & PxMeshFlag::e16_BIT_INDICES) != 0;
    const uint32_t indexSize = small ? 2 : 4;
    if (desc.points.count == 0 || desc.points.count > kLargestCount || desc.points.data == nullptr ||
        desc.points.stride < sizeof(PxVec3) || desc.triangles.count == 0 || desc.triangles.count > kLargestCount ||
        desc.triangles.data == nullptr || desc.triangles.stride < 3 * indexSize)
        return false;
    ByteWriter payload;
    payload.Put32(desc.points.count);
    payload.Put32(desc.triangles.count);
    payload.Put32(small ? 1u : 0u);
    for (uint32_t i = 0; i < desc.points.count; ++i)
    {
        PxVec3 p;
        PointAt(desc.points, i, p);
        if (!AllFinite(&p, 1))
            return false;
        payload.Put(&p, sizeof(p));
    }
    const bool flip = (desc.flags & PxMeshFlag::eFLIPNORMALS) != 0;
    for (uint32_t t = 0; t < desc.triangles.count; ++t)
    {
        const uint8_t* triangle = static_cast<const uint8_t*>(desc.triangles.data) + size_t(t) * desc.triangles.stride;
        uint32_t index[3];
        for (int k = 0; k < 3; ++k)
        {
            if (small)
            {
                uint16_t value;
                std::memcpy(&value, triangle + k * 2, 2);
                index[k] = value;
            }
            else
                std::memcpy(&index[k], triangle + k * 4, 4);
            if (index[k] >= desc.points.count)
                return false;
        }
        if (flip)
            std::swap(index[1], index[2]);
        for (uint32_t value : index)
        {
            if (small)
            {
                const auto narrow = uint16_t(value);
                payload.Put(&narrow, 2);
            }
            else
                payload.Put32(value);
        }
    }
    for (uint32_t t = 0; t < desc.triangles.count; ++t)
        payload.Put32(t);
    return WriteCooked(kTriangleMagic, payload, stream);
}

PxConvexMesh* PxPhysics::createConvexMesh(PxInputStream& stream)
{
    Record("createConvexMesh");
    std::vector<uint8_t> payload;
    if (!ReadCooked(kConvexMagic, stream, payload))
        return nullptr;
    uint32_t count = 0;
    if (payload.size() >= 4)
        std::memcpy(&count, payload.data(), 4);
    if (payload.size() < 4 || count < 4 || count > 256 || payload.size() != 4 + size_t(count) * sizeof(PxVec3))
    {
        ReportCountMismatch();
        return nullptr;
    }
    void* memory = Allocate(sizeof(PxConvexMesh));
    auto* vertices = static_cast<PxVec3*>(Allocate(count * sizeof(PxVec3)));
    if (memory == nullptr || vertices == nullptr)
    {
        Free(memory);
        Free(vertices);
        return nullptr;
    }
    std::memcpy(vertices, payload.data() + 4, count * sizeof(PxVec3));
    if (!AllFinite(vertices, count))
    {
        Free(memory);
        Free(vertices);
        ReportCountMismatch();
        return nullptr;
    }
    auto* mesh = new (memory) PxConvexMesh();
    mesh->m_Physics = this;
    mesh->m_Vertices = vertices;
    mesh->m_VertexCount = count;
    mesh->m_Bullet = new btConvexHullShape(&vertices[0].x, int(count), sizeof(PxVec3));
    return mesh;
}

void PxConvexMesh::release()
{
    if (--m_References != 0)
        return;
    Record("PxConvexMesh::release");
    delete static_cast<btConvexHullShape*>(m_Bullet);
    PxPhysics& physics = *m_Physics;
    physics.Free(m_Vertices);
    this->~PxConvexMesh();
    physics.Free(this);
}

PxTriangleMesh* PxPhysics::createTriangleMesh(PxInputStream& stream)
{
    Record("createTriangleMesh");
    std::vector<uint8_t> payload;
    if (!ReadCooked(kTriangleMagic, stream, payload))
        return nullptr;
    uint32_t counts[3] = {0, 0, 0};
    if (payload.size() >= 12)
        std::memcpy(counts, payload.data(), 12);
    const uint32_t vertexCount = counts[0], triangleCount = counts[1];
    const bool small = counts[2] == 1;
    const size_t indexSize = small ? 2 : 4;
    if (payload.size() < 12 || counts[2] > 1 || vertexCount == 0 || vertexCount > kLargestCount ||
        triangleCount == 0 || triangleCount > kLargestCount || (small && vertexCount > 0x10000) ||
        payload.size() != 12 + size_t(vertexCount) * 12 + size_t(triangleCount) * (3 * indexSize + 4))
    {
        ReportCountMismatch();
        return nullptr;
    }
    auto state = std::make_unique<PxTriangleMeshState>();
    state->physics = this;
    state->flags = small ? uint16_t(PxMeshFlag::e16_BIT_INDICES) : uint16_t(0);
    state->vertices.resize(vertexCount);
    const uint8_t* cursor = payload.data() + 12;
    std::memcpy(state->vertices.data(), cursor, size_t(vertexCount) * 12);
    cursor += size_t(vertexCount) * 12;
    state->indices.resize(size_t(triangleCount) * 3);
    if (small)
        state->indices16.resize(size_t(triangleCount) * 3);
    for (size_t i = 0; i < state->indices.size(); ++i)
    {
        uint32_t value;
        if (small)
        {
            uint16_t narrow;
            std::memcpy(&narrow, cursor + i * 2, 2);
            state->indices16[i] = narrow;
            value = narrow;
        }
        else
            std::memcpy(&value, cursor + i * 4, 4);
        state->indices[i] = value;
    }
    cursor += state->indices.size() * indexSize;
    state->remap.resize(triangleCount);
    std::memcpy(state->remap.data(), cursor, size_t(triangleCount) * 4);
    const bool indicesValid = std::all_of(state->indices.begin(), state->indices.end(),
                                          [&](uint32_t index) { return index < vertexCount; });
    if (!indicesValid || !AllFinite(state->vertices.data(), vertexCount))
    {
        ReportCountMismatch();
        return nullptr;
    }
    void* memory = Allocate(sizeof(PxTriangleMesh));
    if (memory == nullptr)
        return nullptr;
    state->arrays = new btTriangleIndexVertexArray(int(triangleCount), reinterpret_cast<int*>(state->indices.data()),
                                                   12, int(vertexCount), &state->vertices[0].x, 12);
    state->bvh = new btBvhTriangleMeshShape(state->arrays, true);
    auto* mesh = new (memory) PxTriangleMesh();
    mesh->m_State = state.release();
    return mesh;
}

uint32_t PxTriangleMesh::getNbVertices() const
{
    return uint32_t(m_State->vertices.size());
}
const PxVec3* PxTriangleMesh::getVertices() const
{
    return m_State->vertices.data();
}
uint32_t PxTriangleMesh::getNbTriangles() const
{
    return uint32_t(m_State->remap.size());
}
const void* PxTriangleMesh::getTriangles() const
{
    if ((m_State->flags & PxMeshFlag::e16_BIT_INDICES) != 0)
        return m_State->indices16.data();
    return m_State->indices.data();
}
uint16_t PxTriangleMesh::getTriangleMeshFlags() const
{
    return m_State->flags;
}
const uint32_t* PxTriangleMesh::getTrianglesRemap() const
{
    return m_State->remap.data();
}
uint32_t PxTriangleMesh::getReferenceCount() const
{
    return m_State->references;
}
void PxTriangleMesh::release()
{
    if (--m_State->references != 0)
        return;
    Record("PxTriangleMesh::release");
    PxPhysics& physics = *m_State->physics;
    delete m_State->bvh;
    delete m_State->arrays;
    delete m_State;
    this->~PxTriangleMesh();
    physics.Free(this);
}

// --- Height fields ---

bool PxHeightFieldDesc::isValid() const
{
    return nbRows >= 2 && nbColumns >= 2 && format == PxHeightFieldFormat::eS16_TM && samples.data != nullptr &&
           samples.stride >= sizeof(PxHeightFieldSample) && std::isfinite(thickness) &&
           std::isfinite(convexEdgeThreshold);
}

PxHeightField* PxPhysics::createHeightField(const PxHeightFieldDesc& desc)
{
    Record("createHeightField %u x %u thickness %.9g", desc.nbRows, desc.nbColumns, desc.thickness);
    // Bullet indexes its samples with ints.
    if (!desc.isValid() || uint64_t(desc.nbRows) * desc.nbColumns > uint64_t(1) << 30)
    {
        gFoundation->report(PxErrorCode::eINVALID_PARAMETER, "createHeightField: invalid description", __FILE__,
                            __LINE__);
        return nullptr;
    }
    auto state = std::make_unique<PxHeightFieldState>();
    state->physics = this;
    state->rows = desc.nbRows;
    state->columns = desc.nbColumns;
    state->thickness = desc.thickness;
    state->convexEdgeThreshold = desc.convexEdgeThreshold;
    state->flags = desc.flags;
    const size_t count = size_t(desc.nbRows) * desc.nbColumns;
    state->samples.resize(count);
    state->heights.resize(count);
    const auto* bytes = static_cast<const uint8_t*>(desc.samples.data);
    for (size_t i = 0; i < count; ++i)
        std::memcpy(&state->samples[i], bytes + i * desc.samples.stride, sizeof(PxHeightFieldSample));
    state->tessellated = state->samples[0].tessFlag();
    state->lowest = state->highest = state->samples[0].height;
    for (uint32_t row = 0; row < state->rows; ++row)
    {
        for (uint32_t column = 0; column < state->columns; ++column)
        {
            const PxHeightFieldSample& sample = state->samples[size_t(row) * state->columns + column];
            // Bullet splits every cell the same way: a field whose cells
            // differ cannot be shown faithfully, so it is refused.
            if (sample.tessFlag() != state->tessellated && row + 1 < state->rows && column + 1 < state->columns)
            {
                gFoundation->report(PxErrorCode::eINVALID_PARAMETER,
                                    "createHeightField: cells with different tessellation flags", __FILE__, __LINE__);
                return nullptr;
            }
            state->heights[size_t(column) * state->rows + row] = sample.height;
            state->lowest = std::min(state->lowest, sample.height);
            state->highest = std::max(state->highest, sample.height);
        }
    }
    void* memory = Allocate(sizeof(PxHeightField));
    if (memory == nullptr)
        return nullptr;
    auto* field = new (memory) PxHeightField();
    field->m_State = state.release();
    return field;
}

uint32_t PxHeightField::getNbRows() const
{
    return m_State->rows;
}
uint32_t PxHeightField::getNbColumns() const
{
    return m_State->columns;
}
PxHeightFieldFormat::Enum PxHeightField::getFormat() const
{
    return PxHeightFieldFormat::eS16_TM;
}
float PxHeightField::getThickness() const
{
    return m_State->thickness;
}
float PxHeightField::getConvexEdgeThreshold() const
{
    return m_State->convexEdgeThreshold;
}
uint16_t PxHeightField::getFlags() const
{
    return m_State->flags;
}
PxHeightFieldSample PxHeightField::getSample(uint32_t row, uint32_t column) const
{
    row = std::min(row, m_State->rows - 1);
    column = std::min(column, m_State->columns - 1);
    return m_State->samples[size_t(row) * m_State->columns + column];
}
uint32_t PxHeightField::getReferenceCount() const
{
    return m_State->references;
}
void PxHeightField::release()
{
    if (--m_State->references != 0)
        return;
    Record("PxHeightField::release");
    PxPhysics& physics = *m_State->physics;
    delete m_State;
    this->~PxHeightField();
    physics.Free(this);
}
