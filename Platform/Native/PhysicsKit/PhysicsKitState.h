// What the kit's files share: the state behind its handles (shapes, bodies,
// scenes, meshes, height fields), the call recorder, the Bullet conversions
// and the shape steps the scenes, bodies and queries take. Not for other
// libraries.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <LinearMath/btConvexHull.h>

#include "Platform/Native/PhysicsKit/PhysicsKit.h"
#include "Platform/Native/PhysicsKit/PhysicsKitMath.h"

namespace pxkit
{
using pxmath::Add;
using pxmath::Cross;
using pxmath::Dot;
using pxmath::Inverse;
using pxmath::Multiply;
using pxmath::Rotate;
using pxmath::RotateInverse;
using pxmath::Scale;
using pxmath::Sub;

// The recorder the tests read the kit's calls through (PxSetCallRecorder).
extern PxCallRecorder gRecorder;
extern PxFoundation* gFoundation;
void Record(const char* format, ...) __attribute__((format(printf, 1, 2)));

inline float Component(const PxVec3& v, int i)
{
    return i == 0 ? v.x : (i == 1 ? v.y : v.z);
}

inline btTransform ToBullet(const PxTransform& t)
{
    return btTransform(btQuaternion(t.q.x, t.q.y, t.q.z, t.q.w), btVector3(t.p.x, t.p.y, t.p.z));
}

inline btVector3 ToBullet(const PxVec3& v)
{
    return btVector3(v.x, v.y, v.z);
}

inline PxTransform FromBullet(const btTransform& t)
{
    const btQuaternion q = t.getRotation();
    const btVector3& p = t.getOrigin();
    return {PxQuat{float(q.x()), float(q.y()), float(q.z()), float(q.w())},
            PxVec3{float(p.x()), float(p.y()), float(p.z())}};
}

inline PxVec3 FromBullet(const btVector3& v)
{
    return {float(v.x()), float(v.y()), float(v.z())};
}

inline const char* GeometryName(PxGeometryType::Enum type)
{
    switch (type)
    {
    case PxGeometryType::eBOX:
        return "box";
    case PxGeometryType::eSPHERE:
        return "sphere";
    case PxGeometryType::eCAPSULE:
        return "capsule";
    case PxGeometryType::eCONVEXMESH:
        return "convex";
    case PxGeometryType::eTRIANGLEMESH:
        return "trianglemesh";
    default:
        return "other";
    }
}
}  // namespace pxkit

struct PxTriangleMeshState
{
    PxPhysics* physics = nullptr;
    std::vector<PxVec3> vertices;
    std::vector<uint32_t> indices;    // three a triangle, always 32 bits here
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
        case PxGeometryType::eSPHERE:
            return sphere;
        case PxGeometryType::eCAPSULE:
            return capsule;
        case PxGeometryType::eCONVEXMESH:
            return convex;
        case PxGeometryType::eTRIANGLEMESH:
            return triangles;
        case PxGeometryType::eHEIGHTFIELD:
            return heightField;
        default:
            return box;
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

namespace pxkit
{
// Shapes (PhysicsKitShapes.cpp).
btCollisionShape* MakeBulletShape(const PxShapeState& state);
void ReleaseMeshes(PxShapeState& state);
bool StoreGeometry(PxShapeState& state, const PxGeometry& geometry);
PxTransform WorldPose(const PxShapeState& state);
void EnterScene(PxSceneState& scene, PxShapeState& state);
void LeaveScene(PxSceneState& scene, PxShapeState& state);
void RefreshShape(PxShapeState& state, PxScene* scene);
void FlushQueryShapes(PxSceneState& scene);
void SetObjectFlags(PxShapeState& state);
void GeometryText(const PxGeometry& geometry, char* text, size_t size);

// Dynamic actors (PhysicsKitBodies.cpp).
void RebuildBody(PxRigidDynamic& actor);
void ForgetTouches(PxScene& scene, const PxShape& shape);
bool PairFlagsOf(const PxSceneState& scene, const PxShapeState& a, const PxShapeState& b, uint16_t& pairFlags);
PxShape* ShapeOfContact(const btCollisionObject& object, int childIndex);
}  // namespace pxkit
