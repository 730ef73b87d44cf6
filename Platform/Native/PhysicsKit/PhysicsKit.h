// Our stand-in for the 3D physics kit, with the calls the engine makes of it:
// the foundation, the physics object, scenes, static and dynamic actors,
// shapes with their flags and filter data, materials, ray casts and overlaps
// with pre- and post-filters, world bounds, the simulation step with its
// pair reports, and the cooking of convex and triangle meshes. Scenes are
// Bullet dynamics worlds with a dynamic-tree broadphase; the exact ray and
// bounds tests of the primitive shapes are ours. Every call can be written to
// a recorder as one text line.
#pragma once

#include <cstddef>
#include <cstdint>

// The one kit version this kit is: 3.3.1.
inline constexpr uint32_t kPxKitVersion = 0x03030100;

struct PxVec3
{
    float x = 0, y = 0, z = 0;
};
struct PxQuat
{
    float x = 0, y = 0, z = 0, w = 1;
};
// A rigid frame: rotation q, then translation p.
struct PxTransform
{
    PxQuat q;
    PxVec3 p;
};
struct PxBounds3
{
    PxVec3 minimum;
    PxVec3 maximum;
};
struct PxFilterData
{
    uint32_t word0 = 0, word1 = 0, word2 = 0, word3 = 0;
};
struct PxTolerancesScale
{
    float length = 1.0f;
    float mass = 1000.0f;
    float speed = 10.0f;
};

class PxConvexMesh;
class PxTriangleMesh;
class PxHeightField;
struct PxHeightFieldDesc;
class PxInputStream;

// The composition of two frames: b applied first.
PxTransform PxTransformMultiply(const PxTransform& a, const PxTransform& b);

namespace PxGeometryType
{
enum Enum : int32_t
{
    eSPHERE = 0,
    ePLANE = 1,
    eCAPSULE = 2,
    eBOX = 3,
    eCONVEXMESH = 4,
    eTRIANGLEMESH = 5,
    eHEIGHTFIELD = 6,
    eINVALID = -1
};
}

struct PxGeometry
{
    PxGeometryType::Enum getType() const { return type; }

protected:
    explicit PxGeometry(PxGeometryType::Enum kind) : type(kind) {}
    PxGeometryType::Enum type;
};
struct PxBoxGeometry : PxGeometry
{
    PxBoxGeometry() : PxGeometry(PxGeometryType::eBOX) {}
    explicit PxBoxGeometry(const PxVec3& half) : PxGeometry(PxGeometryType::eBOX), halfExtents(half) {}
    PxVec3 halfExtents;
};
struct PxSphereGeometry : PxGeometry
{
    PxSphereGeometry() : PxGeometry(PxGeometryType::eSPHERE) {}
    explicit PxSphereGeometry(float r) : PxGeometry(PxGeometryType::eSPHERE), radius(r) {}
    float radius = 0;
};
// Along the local X axis: two half spheres of the radius around a straight
// part of twice the half height.
struct PxCapsuleGeometry : PxGeometry
{
    PxCapsuleGeometry() : PxGeometry(PxGeometryType::eCAPSULE) {}
    PxCapsuleGeometry(float r, float half) : PxGeometry(PxGeometryType::eCAPSULE), radius(r), halfHeight(half) {}
    float radius = 0;
    float halfHeight = 0;
};
// A scale along the axes of the rotation.
struct PxMeshScale
{
    PxMeshScale() = default;
    PxMeshScale(const PxVec3& s, const PxQuat& r) : scale(s), rotation(r) {}
    PxVec3 scale{1, 1, 1};
    PxQuat rotation;
};
struct PxConvexMeshGeometry : PxGeometry
{
    PxConvexMeshGeometry() : PxGeometry(PxGeometryType::eCONVEXMESH) {}
    PxConvexMeshGeometry(PxConvexMesh* mesh, const PxMeshScale& s)
        : PxGeometry(PxGeometryType::eCONVEXMESH), scale(s), convexMesh(mesh)
    {
    }
    PxMeshScale scale;
    PxConvexMesh* convexMesh = nullptr;
};
struct PxTriangleMeshGeometry : PxGeometry
{
    PxTriangleMeshGeometry() : PxGeometry(PxGeometryType::eTRIANGLEMESH) {}
    PxTriangleMeshGeometry(PxTriangleMesh* mesh, const PxMeshScale& s)
        : PxGeometry(PxGeometryType::eTRIANGLEMESH), scale(s), triangleMesh(mesh)
    {
    }
    PxMeshScale scale;
    PxTriangleMesh* triangleMesh = nullptr;
};
// Sample (row, column) of the field lies at (row × rowScale, its height ×
// heightScale, column × columnScale) of the shape's frame.
struct PxHeightFieldGeometry : PxGeometry
{
    PxHeightFieldGeometry() : PxGeometry(PxGeometryType::eHEIGHTFIELD) {}
    PxHeightFieldGeometry(PxHeightField* field, uint8_t flags, float height, float row, float column)
        : PxGeometry(PxGeometryType::eHEIGHTFIELD), heightField(field), heightScale(height), rowScale(row),
          columnScale(column), heightFieldFlags(flags)
    {
    }
    PxHeightField* heightField = nullptr;
    float heightScale = 1.0f;
    float rowScale = 1.0f;
    float columnScale = 1.0f;
    uint8_t heightFieldFlags = 0;
};

namespace PxShapeFlag
{
enum Enum : uint8_t
{
    eSIMULATION_SHAPE = 0x1,
    eSCENE_QUERY_SHAPE = 0x2,
    eTRIGGER_SHAPE = 0x4,
    eVISUALIZATION = 0x8
};
}
namespace PxHitFlag
{
enum Enum : uint16_t
{
    ePOSITION = 0x1,
    eNORMAL = 0x2,
    eDISTANCE = 0x4,
    eUV = 0x8
};
}
namespace PxQueryFlag
{
enum Enum : uint16_t
{
    eSTATIC = 0x1,
    eDYNAMIC = 0x2,
    ePREFILTER = 0x4,
    ePOSTFILTER = 0x8
};
}
namespace PxQueryHitType
{
enum Enum : int32_t
{
    eNONE = 0,
    eTOUCH = 1,
    eBLOCK = 2
};
}
namespace PxActorType
{
enum Enum : int32_t
{
    eRIGID_STATIC = 0,
    eRIGID_DYNAMIC = 1
};
}
namespace PxCombineMode
{
enum Enum : int32_t
{
    eAVERAGE = 0,
    eMIN = 1,
    eMULTIPLY = 2,
    eMAX = 3
};
}
namespace PxMaterialFlag
{
enum Enum : uint16_t
{
    eDISABLE_FRICTION = 0x1,
    eDISABLE_STRONG_FRICTION = 0x2
};
}
namespace PxActorTypeSelection
{
enum Enum : uint16_t
{
    eRIGID_STATIC = 0x1,
    eRIGID_DYNAMIC = 0x2,
    eCLOTH = 0x20
};
}

namespace PxForceMode
{
enum Enum : int32_t
{
    eFORCE = 0,
    eIMPULSE = 1,
    eVELOCITY_CHANGE = 2,
    eACCELERATION = 3
};
}
namespace PxActorFlag
{
enum Enum : uint8_t
{
    eDISABLE_GRAVITY = 0x2
};
}
namespace PxRigidDynamicFlag
{
enum Enum : uint8_t
{
    eKINEMATIC = 0x1
};
}
namespace PxRigidBodyFlag
{
enum Enum : uint8_t
{
    eENABLE_CCD = 0x4
};
}
// What the filter shader asks of a pair.
namespace PxPairFlag
{
enum Enum : uint16_t
{
    eSOLVE_CONTACT = 0x1,
    eNOTIFY_TOUCH_FOUND = 0x4,
    eNOTIFY_TOUCH_PERSISTS = 0x8,
    eNOTIFY_TOUCH_LOST = 0x10,
    eNOTIFY_CONTACT_POINTS = 0x200,
    eDETECT_DISCRETE_CONTACT = 0x400
};
}
// What the filter shader returns: a suppressed pair never touches.
namespace PxFilterFlag
{
enum Enum : uint16_t
{
    eDEFAULT = 0,
    eKILL = 0x1,
    eSUPPRESS = 0x2
};
}

class PxShape;
class PxRigidActor;
class PxRigidDynamic;
class PxScene;
class PxPhysics;
class PxBatchQuery;
struct PxBatchQueryDesc;
class PxCloth;
class PxClothFabric;
struct PxClothParticle;

struct PxQueryHit
{
    PxRigidActor* actor = nullptr;
    PxShape* shape = nullptr;
    uint32_t faceIndex = 0xFFFFFFFFu;
};
struct PxLocationHit : PxQueryHit
{
    uint16_t flags = 0;
    PxVec3 position;
    PxVec3 normal;
    float distance = 0;
};
struct PxRaycastHit : PxLocationHit
{
    float u = 0, v = 0;
};
struct PxOverlapHit : PxQueryHit
{
};
struct PxSweepHit : PxLocationHit
{
};

// Receives a query's hits: the closest blocking hit, and touches in a buffer
// of the caller's, handed to processTouches whenever it is full and once at
// the end (the last batch stays in the buffer). processTouches returning
// false ends the query.
template <class Hit>
struct PxHitCallback
{
    PxHitCallback(Hit* touchBuffer, uint32_t touchCount) : touches(touchBuffer), maxNbTouches(touchCount) {}
    virtual ~PxHitCallback() = default;
    virtual bool processTouches(const Hit* buffer, uint32_t count) = 0;
    virtual void finalizeQuery() {}

    Hit block;
    bool hasBlock = false;
    Hit* touches;
    uint32_t maxNbTouches;
    uint32_t nbTouches = 0;
};
template <class Hit>
struct PxHitBuffer : PxHitCallback<Hit>
{
    explicit PxHitBuffer(Hit* touchBuffer = nullptr, uint32_t touchCount = 0) : PxHitCallback<Hit>(touchBuffer, touchCount)
    {
    }
    bool processTouches(const Hit*, uint32_t) override { return false; }
};
using PxRaycastCallback = PxHitCallback<PxRaycastHit>;
using PxRaycastBuffer = PxHitBuffer<PxRaycastHit>;
using PxOverlapCallback = PxHitCallback<PxOverlapHit>;
using PxOverlapBuffer = PxHitBuffer<PxOverlapHit>;
using PxSweepCallback = PxHitCallback<PxSweepHit>;
using PxSweepBuffer = PxHitBuffer<PxSweepHit>;

struct PxQueryFilterData
{
    PxFilterData data;
    uint16_t flags = PxQueryFlag::eSTATIC | PxQueryFlag::eDYNAMIC;
};

// Decides per candidate shape (before the exact test) and per hit (after it).
class PxQueryFilterCallback
{
public:
    virtual PxQueryHitType::Enum preFilter(const PxFilterData& filterData, const PxShape* shape,
                                           const PxRigidActor* actor, uint16_t& queryFlags) = 0;
    virtual PxQueryHitType::Enum postFilter(const PxFilterData& filterData, const PxQueryHit& hit) = 0;
    virtual ~PxQueryFilterCallback() = default;
};

// 16-byte aligned memory for everything the kit and Bullet under it allocate.
class PxAllocatorCallback
{
public:
    virtual ~PxAllocatorCallback() = default;
    virtual void* allocate(size_t size, const char* typeName, const char* file, int line) = 0;
    virtual void deallocate(void* pointer) = 0;
};

namespace PxErrorCode
{
enum Enum : int32_t
{
    eNO_ERROR = 0,
    eDEBUG_INFO = 1,
    eDEBUG_WARNING = 2,
    eINVALID_PARAMETER = 4,
    eINVALID_OPERATION = 8,
    eOUT_OF_MEMORY = 16,
    eINTERNAL_ERROR = 32,
    eABORT = 64,
    ePERF_WARNING = 128,
    eMASK_ALL = -1
};
}
class PxErrorCallback
{
public:
    virtual ~PxErrorCallback() = default;
    virtual void reportError(int32_t code, const char* message, const char* file, int line) = 0;
};

// One text line per kit call while a recorder is installed (null: none).
using PxCallRecorder = void (*)(void* user, const char* line);
void PxSetCallRecorder(PxCallRecorder recorder, void* user);

class PxFoundation
{
public:
    // Which error codes reach the error callback.
    void setErrorLevel(int32_t mask);
    int32_t getErrorLevel() const { return m_ErrorLevel; }
    void release();

    PxAllocatorCallback& allocator() const { return *m_Allocator; }
    void report(int32_t code, const char* message, const char* file, int line) const;

private:
    friend PxFoundation* PxCreateFoundation(uint32_t, PxAllocatorCallback&, PxErrorCallback&);
    PxFoundation(PxAllocatorCallback& allocator, PxErrorCallback& errors) : m_Allocator(&allocator), m_Errors(&errors) {}
    PxAllocatorCallback* m_Allocator;
    PxErrorCallback* m_Errors;
    int32_t m_ErrorLevel = PxErrorCode::eMASK_ALL;
};

// Null when the version is not this kit's, when a foundation already exists
// (one a process), or when the allocator gives no memory.
PxFoundation* PxCreateFoundation(uint32_t version, PxAllocatorCallback& allocator, PxErrorCallback& errors);

class PxMaterial
{
public:
    void setStaticFriction(float value);
    void setDynamicFriction(float value);
    void setRestitution(float value);
    void setFrictionCombineMode(PxCombineMode::Enum mode);
    void setRestitutionCombineMode(PxCombineMode::Enum mode);
    void setFlag(PxMaterialFlag::Enum flag, bool value);
    float getStaticFriction() const { return m_StaticFriction; }
    float getDynamicFriction() const { return m_DynamicFriction; }
    float getRestitution() const { return m_Restitution; }
    PxCombineMode::Enum getFrictionCombineMode() const { return m_FrictionCombine; }
    PxCombineMode::Enum getRestitutionCombineMode() const { return m_RestitutionCombine; }
    uint16_t getFlags() const { return m_Flags; }
    void release();

private:
    friend class PxPhysics;
    explicit PxMaterial(PxPhysics& physics) : m_Physics(&physics) {}
    PxPhysics* m_Physics;
    float m_StaticFriction = 0, m_DynamicFriction = 0, m_Restitution = 0;
    PxCombineMode::Enum m_FrictionCombine = PxCombineMode::eAVERAGE;
    PxCombineMode::Enum m_RestitutionCombine = PxCombineMode::eAVERAGE;
    uint16_t m_Flags = 0;
};

struct PxShapeState;
class PxShape
{
public:
    void setFlags(uint8_t flags);
    uint8_t getFlags() const;
    void setSimulationFilterData(const PxFilterData& data);
    PxFilterData getSimulationFilterData() const;
    void setQueryFilterData(const PxFilterData& data);
    PxFilterData getQueryFilterData() const;
    void setRestOffset(float offset);
    float getRestOffset() const;
    void setContactOffset(float offset);
    float getContactOffset() const;
    void setMaterials(PxMaterial* const* materials, uint16_t count);
    PxMaterial* getMaterial() const;
    // Replaces the geometry by one of the same kind; refreshes the bounds.
    void setGeometry(const PxGeometry& geometry);
    PxGeometryType::Enum getGeometryType() const;
    bool getBoxGeometry(PxBoxGeometry& out) const;
    bool getSphereGeometry(PxSphereGeometry& out) const;
    bool getCapsuleGeometry(PxCapsuleGeometry& out) const;
    bool getConvexMeshGeometry(PxConvexMeshGeometry& out) const;
    bool getTriangleMeshGeometry(PxTriangleMeshGeometry& out) const;
    bool getHeightFieldGeometry(PxHeightFieldGeometry& out) const;
    void setLocalPose(const PxTransform& pose);
    PxTransform getLocalPose() const;
    PxRigidActor* getActor() const;

    void* userData = nullptr;

private:
    friend class PxRigidActor;
    friend class PxScene;
    friend struct PxGeometryQuery;
    friend class PxRigidDynamic;
    friend struct PxRigidBodyExt;
    friend struct PxKitAccess;
    PxShape() = default;
    PxShapeState* m_State = nullptr;
};

class PxRigidActor
{
public:
    PxActorType::Enum getType() const { return m_Type; }
    void setGlobalPose(const PxTransform& pose, bool autowake = true);
    PxTransform getGlobalPose() const { return m_Pose; }
    PxShape* createShape(const PxGeometry& geometry, const PxMaterial& material, uint8_t flags);
    // The shape goes; the actor stays.
    void detachShape(PxShape& shape, bool wakeOnLostTouch = true);
    uint32_t getNbShapes() const { return m_ShapeCount; }
    PxShape* getShape(uint32_t index) const { return index < m_ShapeCount ? m_Shapes[index] : nullptr; }
    PxScene* getScene() const { return m_Scene; }
    // Null for a static actor.
    PxRigidDynamic* isRigidDynamic() const;
    // Releases the actor with its shapes, out of its scene first.
    void release();

    void* userData = nullptr;

protected:
    friend class PxPhysics;
    friend class PxScene;
    friend class PxShape;
    friend struct PxKitAccess;
    PxRigidActor(PxPhysics& physics, PxActorType::Enum type, const PxTransform& pose)
        : m_Physics(&physics), m_Type(type), m_Pose(pose)
    {
    }
    void RefreshShapes();
    PxPhysics* m_Physics;
    PxActorType::Enum m_Type;
    PxTransform m_Pose;
    PxScene* m_Scene = nullptr;
    PxShape** m_Shapes = nullptr;
    uint32_t m_ShapeCount = 0;
    uint32_t m_ShapeCapacity = 0;
};
using PxRigidStatic = PxRigidActor;

struct PxBodyState;
// A moving actor: a Bullet rigid body whose frame is the centre of mass, with
// the simulation shapes as the children of one compound shape. Its global
// pose is the actor frame; the centre-of-mass pose is relative to it.
class PxRigidDynamic : public PxRigidActor
{
public:
    void setMass(float mass);
    float getMass() const;
    void setMassSpaceInertiaTensor(const PxVec3& inertia);
    PxVec3 getMassSpaceInertiaTensor() const;
    void setCMassLocalPose(const PxTransform& pose);
    PxTransform getCMassLocalPose() const;
    void setLinearDamping(float damping);
    float getLinearDamping() const;
    void setAngularDamping(float damping);
    float getAngularDamping() const;
    void setLinearVelocity(const PxVec3& velocity, bool autowake = true);
    PxVec3 getLinearVelocity() const;
    void setAngularVelocity(const PxVec3& velocity, bool autowake = true);
    PxVec3 getAngularVelocity() const;
    void addForce(const PxVec3& force, PxForceMode::Enum mode = PxForceMode::eFORCE, bool autowake = true);
    void addTorque(const PxVec3& torque, PxForceMode::Enum mode = PxForceMode::eFORCE, bool autowake = true);
    void setActorFlag(PxActorFlag::Enum flag, bool value);
    uint8_t getActorFlags() const;
    void setRigidDynamicFlag(PxRigidDynamicFlag::Enum flag, bool value);
    uint8_t getRigidDynamicFlags() const;
    void setRigidBodyFlag(PxRigidBodyFlag::Enum flag, bool value);
    uint8_t getRigidBodyFlags() const;
    // Where a kinematic actor is at the end of the next step.
    void setKinematicTarget(const PxTransform& target);
    bool getKinematicTarget(PxTransform& target) const;
    // The mass-normalised kinetic energy below which the actor may sleep.
    void setSleepThreshold(float threshold);
    float getSleepThreshold() const;
    void setSolverIterationCounts(uint32_t positionIterations, uint32_t velocityIterations = 1);
    void getSolverIterationCounts(uint32_t& positionIterations, uint32_t& velocityIterations) const;
    bool isSleeping() const;
    void wakeUp();
    void putToSleep();

private:
    friend class PxPhysics;
    friend class PxScene;
    friend class PxRigidActor;
    friend class PxShape;
    friend struct PxKitAccess;
    PxRigidDynamic(PxPhysics& physics, const PxTransform& pose);
    PxBodyState* m_Body = nullptr;
};

// Mass properties from the shapes, and forces at points of the body.
struct PxRigidBodyExt
{
    // Uniform density over the simulation shapes (and the others unless
    // excluded): centre of mass, principal axes and inertia. False when no
    // shape has volume.
    static bool setMassAndUpdateInertia(PxRigidDynamic& body, float mass, const PxVec3* massLocalPose = nullptr,
                                        bool includeNonSimShapes = false);
    // A force given in the actor frame, at a point of the actor frame.
    static void addLocalForceAtLocalPos(PxRigidDynamic& body, const PxVec3& force, const PxVec3& position,
                                        PxForceMode::Enum mode = PxForceMode::eFORCE, bool autowake = true);
};

struct PxFilterObjectAttributes
{
    uint32_t bits = 0;
};
// Trigger shapes carry this bit in their filter object attributes.
inline constexpr uint32_t kPxFilterObjectFlagTrigger = 0x20;

using PxSimulationFilterShader = uint16_t (*)(PxFilterObjectAttributes attributes0, PxFilterData filterData0,
                                              PxFilterObjectAttributes attributes1, PxFilterData filterData1,
                                              uint16_t& pairFlags, const void* constantBlock,
                                              uint32_t constantBlockSize);

namespace PxTriggerPairFlag
{
enum Enum : uint8_t
{
    eREMOVED_SHAPE_TRIGGER = 0x1,
    eREMOVED_SHAPE_OTHER = 0x2
};
}
namespace PxContactPairFlag
{
enum Enum : uint16_t
{
    eREMOVED_SHAPE_0 = 0x1,
    eREMOVED_SHAPE_1 = 0x2,
    eINTERNAL_HAS_IMPULSES = 0x4
};
}
namespace PxContactPairHeaderFlag
{
enum Enum : uint16_t
{
    eREMOVED_ACTOR_0 = 0x1,
    eREMOVED_ACTOR_1 = 0x2
};
}

struct PxTriggerPair
{
    PxShape* triggerShape = nullptr;
    PxShape* otherShape = nullptr;
    int32_t status = 0;  // PxPairFlag: touch found or lost
    uint8_t flags = 0;   // PxTriggerPairFlag
};

// One contact of a pair, as the stream of the pair gives it back.
struct PxContactPairPoint
{
    PxVec3 position;
    float separation = 0;
    PxVec3 normal;  // from shape 1 towards shape 0
    uint32_t internalFaceIndex0 = 0xFFFFFFFFu;
    uint32_t internalFaceIndex1 = 0xFFFFFFFFu;
    PxVec3 impulse;
};

struct PxContactPair
{
    PxShape* shapes[2] = {nullptr, nullptr};
    // The pair's contacts: contactCount records of this kit's stream layout.
    const uint8_t* contactStream = nullptr;
    uint32_t contactStreamSize = 0;
    uint16_t contactCount = 0;
    uint16_t flags = 0;   // PxContactPairFlag
    uint16_t events = 0;  // PxPairFlag: touch found, persists, lost
    // Copies up to bufferSize contacts out of the stream; returns how many.
    uint32_t extractContacts(PxContactPairPoint* buffer, uint32_t bufferSize) const;
};

struct PxContactPairHeader
{
    PxRigidActor* actors[2] = {nullptr, nullptr};
    uint16_t flags = 0;  // PxContactPairHeaderFlag
};

struct PxConstraintInfo
{
    void* constraint = nullptr;
    void* externalReference = nullptr;
    uint32_t type = 0;
};

// What a scene reports about its simulation, called during fetchResults on
// the thread that fetches: touching pairs compared with the step before.
class PxSimulationEventCallback
{
public:
    virtual ~PxSimulationEventCallback() = default;
    virtual void onConstraintBreak(PxConstraintInfo* constraints, uint32_t count) = 0;
    virtual void onWake(PxRigidActor** actors, uint32_t count) = 0;
    virtual void onSleep(PxRigidActor** actors, uint32_t count) = 0;
    virtual void onContact(const PxContactPairHeader& header, const PxContactPair* pairs, uint32_t count) = 0;
    virtual void onTrigger(PxTriggerPair* pairs, uint32_t count) = 0;
};

// Work the kit hands to the caller's dispatcher.
class PxBaseTask
{
public:
    virtual ~PxBaseTask() = default;
    virtual void run() = 0;
    virtual const char* getName() const = 0;
    // After run, on the same thread.
    virtual void release() {}
};
class PxCpuDispatcher
{
public:
    virtual ~PxCpuDispatcher() = default;
    virtual void submitTask(PxBaseTask& task) = 0;
    virtual uint32_t getWorkerCount() const = 0;
};
class PxTaskManager
{
public:
    PxCpuDispatcher* getCpuDispatcher() const { return m_Dispatcher; }

private:
    friend class PxPhysics;
    friend class PxScene;
    PxCpuDispatcher* m_Dispatcher = nullptr;
};
// A task that is submitted to its task manager's dispatcher when the last
// reference is removed; references are counted atomically.
class PxLightCpuTask : public PxBaseTask
{
public:
    // One reference, held by the caller.
    void setContinuation(PxTaskManager& manager, PxBaseTask* continuation);
    void addReference();
    void removeReference();
    int32_t getReference() const;

private:
    PxTaskManager* m_Manager = nullptr;
    int32_t m_References = 0;
};

namespace PxSceneFlag
{
enum Enum : uint32_t
{
    eENABLE_CCD = 0x4,
    eADAPTIVE_FORCE = 0x10
};
}

struct PxSceneDesc
{
    explicit PxSceneDesc(const PxTolerancesScale& scale);
    PxVec3 gravity;
    PxSimulationFilterShader filterShader = nullptr;
    PxCpuDispatcher* cpuDispatcher = nullptr;
    uint32_t flags = 0;
    float bounceThresholdVelocity;
    float meshContactMargin;
    float contactCorrelationDistance;
    float frictionOffsetThreshold;
};

struct PxSceneState;
class PxScene
{
public:
    void addActor(PxRigidActor& actor);
    void removeActor(PxRigidActor& actor);
    // Actors of the selected kinds, cloths among them (eCLOTH).
    uint32_t getNbActors(uint16_t selection) const;
    // Cloths (PhysicsKitCloth.h) step with the scene.
    void addActor(PxCloth& cloth);
    void removeActor(PxCloth& cloth);
    // Copies up to size of the scene's cloths; returns how many.
    uint32_t getCloths(PxCloth** buffer, uint32_t size) const;
    void setGravity(const PxVec3& gravity);
    PxVec3 getGravity() const;
    void setBounceThresholdVelocity(float velocity);
    float getBounceThresholdVelocity() const;
    uint32_t getFlags() const;
    PxSimulationFilterShader getFilterShader() const;
    void setSimulationEventCallback(PxSimulationEventCallback* callback);
    PxSimulationEventCallback* getSimulationEventCallback() const;
    // One step of elapsed seconds (no sub-steps), run as one task through the
    // scene's dispatcher (inline without one); the completion task loses the
    // reference the step took when the step is done.
    void simulate(float elapsed, PxBaseTask* completion = nullptr, void* scratch = nullptr, uint32_t scratchSize = 0,
                  bool controlSimulation = true);
    // After the step: the event callback hears the step's pairs. With block
    // false and the step still running, false and nothing delivered.
    bool fetchResults(bool block = false);
    bool checkResults(bool block = false) const;
    PxTaskManager* getTaskManager() const;
    PxPhysics& getPhysics() const;

    // The ray from origin along the unit direction up to distance, against
    // every scene-query shape the filter lets through. A ray that starts
    // inside a shape meets it at distance 0.
    bool raycast(const PxVec3& origin, const PxVec3& unitDirection, float distance, PxRaycastCallback& hits,
                 uint16_t hitFlags, const PxQueryFilterData& filterData, PxQueryFilterCallback* filter);
    // The scene-query shapes that overlap the geometry (a box) at the pose.
    bool overlap(const PxGeometry& geometry, const PxTransform& pose, PxOverlapCallback& hits,
                 const PxQueryFilterData& filterData, PxQueryFilterCallback* filter);

    // The geometry (a capsule, sphere or box) moved from the pose along the
    // unit direction up to distance: the closest shape the filter lets
    // through, with the point and normal of first contact. Shapes it
    // overlaps at the start are not met.
    bool sweep(const PxGeometry& geometry, const PxTransform& pose, const PxVec3& unitDirection, float distance,
               PxSweepCallback& hits, uint16_t hitFlags, const PxQueryFilterData& filterData,
               PxQueryFilterCallback* filter);

    // Ray casts run together (PhysicsKitVehicle.h); null (reported) without
    // a result buffer.
    PxBatchQuery* createBatchQuery(const PxBatchQueryDesc& desc);

    // The collision world under the scene, for comparisons with Bullet's own queries.
    void* getBulletWorld() const;
    void release();

private:
    friend class PxPhysics;
    friend class PxRigidActor;
    friend struct PxKitAccess;
    friend class PxShape;
    PxScene() = default;
    PxSceneState* m_State = nullptr;
};

class PxPhysics
{
public:
    PxScene* createScene(const PxSceneDesc& desc);
    PxRigidStatic* createRigidStatic(const PxTransform& pose);
    PxRigidDynamic* createRigidDynamic(const PxTransform& pose);
    // Null (reported) when the bytes are not a cooked mesh of this kit.
    PxConvexMesh* createConvexMesh(PxInputStream& stream);
    PxTriangleMesh* createTriangleMesh(PxInputStream& stream);
    // Null (reported) for a description that is not valid, or whose cells
    // do not all split along the same diagonal.
    PxHeightField* createHeightField(const PxHeightFieldDesc& desc);
    PxMaterial* createMaterial(float staticFriction, float dynamicFriction, float restitution);
    // A cloth at the pose with the fabric's constraints and one particle a
    // fabric particle (PhysicsKitCloth.h); null (reported) without particles.
    PxCloth* createCloth(const PxTransform& pose, PxClothFabric& fabric, const PxClothParticle* particles,
                         uint16_t flags);
    uint32_t getNbMaterials() const { return m_MaterialCount; }
    // Copies up to `size` materials, oldest first; returns how many.
    uint32_t getMaterials(PxMaterial** buffer, uint32_t size) const;
    const PxTolerancesScale& getTolerancesScale() const { return m_Scale; }
    PxFoundation& getFoundation() const { return *m_Foundation; }
    void release();

    // The kit's own allocations, through the foundation's allocator.
    void* Allocate(size_t size) const;
    void Free(void* pointer) const;

private:
    friend PxPhysics* PxCreateBasePhysics(uint32_t, PxFoundation&, const PxTolerancesScale&, bool, void*);
    friend class PxMaterial;
    friend class PxRigidDynamic;
    PxPhysics(PxFoundation& foundation, const PxTolerancesScale& scale) : m_Foundation(&foundation), m_Scale(scale) {}
    void ForgetMaterial(PxMaterial& material);
    PxFoundation* m_Foundation;
    PxTolerancesScale m_Scale;
    PxMaterial** m_Materials = nullptr;
    uint32_t m_MaterialCount = 0;
    uint32_t m_MaterialCapacity = 0;
};

// --- Meshes and cooking ---

class PxOutputStream
{
public:
    virtual ~PxOutputStream() = default;
    virtual uint32_t write(const void* source, uint32_t count) = 0;
};
class PxInputStream
{
public:
    virtual ~PxInputStream() = default;
    // Returns how many bytes were copied: fewer at the end of the stream.
    virtual uint32_t read(void* destination, uint32_t count) = 0;
};

struct PxBoundedData
{
    uint32_t stride = 0;
    uint32_t count = 0;
    const void* data = nullptr;
};
namespace PxConvexFlag
{
enum Enum : uint16_t
{
    eCOMPUTE_CONVEX = 0x4
};
}
namespace PxMeshFlag
{
enum Enum : uint16_t
{
    eFLIPNORMALS = 0x1,
    e16_BIT_INDICES = 0x2
};
}
struct PxConvexMeshDesc
{
    PxBoundedData points;
    PxBoundedData triangles;
    PxBoundedData polygons;
    uint16_t flags = 0;
    uint16_t vertexLimit = 256;
};
struct PxTriangleMeshDesc
{
    PxBoundedData points;
    PxBoundedData triangles;  // three indices a triangle
    uint16_t flags = 0;
    const void* materialIndices = nullptr;
    float convexEdgeThreshold = 0.001f;
};
struct PxCookingParams
{
    explicit PxCookingParams(const PxTolerancesScale& s) : scale(s) {}
    PxTolerancesScale scale;
    uint32_t targetPlatform = 3;
};

// A hull of at most 255 + 1 vertices; shapes hold references, and the
// creator's reference goes with release.
class PxConvexMesh
{
public:
    uint32_t getNbVertices() const { return m_VertexCount; }
    const PxVec3* getVertices() const { return m_Vertices; }
    void release();
    uint32_t getReferenceCount() const { return m_References; }

private:
    friend class PxPhysics;
    friend struct PxKitAccess;
    PxConvexMesh() = default;
    PxPhysics* m_Physics = nullptr;
    PxVec3* m_Vertices = nullptr;
    uint32_t m_VertexCount = 0;
    uint32_t m_References = 1;
    void* m_Bullet = nullptr;
};

struct PxTriangleMeshState;
class PxTriangleMesh
{
public:
    uint32_t getNbVertices() const;
    const PxVec3* getVertices() const;
    uint32_t getNbTriangles() const;
    // Three indices a triangle, 16 or 32 bits wide as the flags say.
    const void* getTriangles() const;
    uint16_t getTriangleMeshFlags() const;
    // For each triangle, its index in the description it was cooked from.
    const uint32_t* getTrianglesRemap() const;
    void release();
    uint32_t getReferenceCount() const;

private:
    friend class PxPhysics;
    friend struct PxKitAccess;
    PxTriangleMesh() = default;
    PxTriangleMeshState* m_State = nullptr;
};

// --- Height fields ---

namespace PxHeightFieldFormat
{
enum Enum : int32_t
{
    // A 16-bit signed height and two triangle material bytes a sample.
    eS16_TM = 1
};
}
namespace PxHeightFieldFlag
{
enum Enum : uint16_t
{
    eNO_BOUNDARY_EDGES = 0x1
};
}
// One sample word: the height, then the materials of the cell's two
// triangles; the top bit of the first is the tessellation flag, set when the
// cell splits along the diagonal from (row, column) to (row + 1, column + 1).
struct PxHeightFieldSample
{
    int16_t height = 0;
    uint8_t materialIndex0 = 0;
    uint8_t materialIndex1 = 0;
    bool tessFlag() const { return (materialIndex0 & 0x80) != 0; }
};
static_assert(sizeof(PxHeightFieldSample) == 4, "a sample is one 32-bit word");
struct PxStridedData
{
    uint32_t stride = 0;
    const void* data = nullptr;
};
struct PxHeightFieldDesc
{
    uint32_t nbRows = 0;
    uint32_t nbColumns = 0;
    PxHeightFieldFormat::Enum format = PxHeightFieldFormat::eS16_TM;
    // nbRows × nbColumns samples, row after row.
    PxStridedData samples;
    // How far below (negative) or above the surface the field is solid.
    float thickness = -1.0f;
    float convexEdgeThreshold = 0.0f;
    uint16_t flags = 0;
    // At least 2 × 2 samples of at least 4 bytes each, with samples given.
    bool isValid() const;
};
struct PxHeightFieldState;
// The samples, copied at creation; shapes hold references, and the
// creator's reference goes with release.
class PxHeightField
{
public:
    uint32_t getNbRows() const;
    uint32_t getNbColumns() const;
    PxHeightFieldFormat::Enum getFormat() const;
    float getThickness() const;
    float getConvexEdgeThreshold() const;
    uint16_t getFlags() const;
    // The sample at (row, column), clamped to the field.
    PxHeightFieldSample getSample(uint32_t row, uint32_t column) const;
    void release();
    uint32_t getReferenceCount() const;

private:
    friend class PxPhysics;
    friend struct PxKitAccess;
    PxHeightField() = default;
    PxHeightFieldState* m_State = nullptr;
};

// Cooked bytes are this kit's own: a magic, a version and the payload's
// size, then counts that must account for that size exactly.
class PxCooking
{
public:
    bool cookConvexMesh(const PxConvexMeshDesc& desc, PxOutputStream& stream) const;
    bool cookTriangleMesh(const PxTriangleMeshDesc& desc, PxOutputStream& stream) const;
    void setParams(const PxCookingParams& params) { m_Params = params; }
    const PxCookingParams& getParams() const { return m_Params; }
    void release();

private:
    friend PxCooking* PxCreateCooking(uint32_t, PxFoundation&, const PxCookingParams&);
    PxCooking(PxFoundation& foundation, const PxCookingParams& params) : m_Foundation(&foundation), m_Params(params)
    {
    }
    PxFoundation* m_Foundation;
    PxCookingParams m_Params;
};
PxCooking* PxCreateCooking(uint32_t version, PxFoundation& foundation, const PxCookingParams& params);

PxPhysics* PxCreateBasePhysics(uint32_t version, PxFoundation& foundation, const PxTolerancesScale& scale,
                               bool trackOutstandingAllocations, void* profileZoneManager);
// Extensions over the physics object; this kit needs none, so it succeeds.
bool PxInitExtensions(PxPhysics& physics);
void PxCloseExtensions();

struct PxGeometryQuery
{
    // Bounds of a geometry at a pose, the extents scaled by inflation.
    static PxBounds3 getWorldBounds(const PxGeometry& geometry, const PxTransform& pose, float inflation = 1.01f);
    static PxBounds3 getWorldBounds(const PxShape& shape, const PxTransform& pose, float inflation = 1.01f);
    // At most one hit (maxHits 1) of the ray with the geometry at the pose.
    static uint32_t raycast(const PxVec3& origin, const PxVec3& unitDirection, const PxGeometry& geometry,
                            const PxTransform& pose, float maxDistance, uint16_t hitFlags, uint32_t maxHits,
                            PxRaycastHit* hit);
    static uint32_t raycast(const PxVec3& origin, const PxVec3& unitDirection, const PxShape& shape,
                            const PxTransform& pose, float maxDistance, uint16_t hitFlags, uint32_t maxHits,
                            PxRaycastHit* hit);
};
