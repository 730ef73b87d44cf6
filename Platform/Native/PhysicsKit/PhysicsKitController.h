// The kit's character controllers: upright capsules that move by sweeps
// through the scene rather than by forces, sliding along what they meet,
// climbing steps up to a height, refusing slopes steeper than a limit and
// keeping a contact offset from every surface. Each has a kinematic actor
// with one capsule shape, so bodies meet it, and reports what it touched
// during a move to a hit report. A manager makes them on one scene.
#pragma once

#include <cstdint>

#include "Platform/Native/PhysicsKit/PhysicsKit.h"

// A world position in double precision.
struct PxExtendedVec3
{
    double x = 0, y = 0, z = 0;
};

namespace PxControllerShapeType
{
enum Enum : int32_t
{
    eBOX = 0,
    eCAPSULE = 1
};
}
namespace PxCapsuleClimbingMode
{
enum Enum : int32_t
{
    eEASY = 0,
    eCONSTRAINED = 1
};
}
// What a move touched: its sides, something above, something below.
namespace PxControllerCollisionFlag
{
enum Enum : uint8_t
{
    eCOLLISION_SIDES = 1,
    eCOLLISION_UP = 2,
    eCOLLISION_DOWN = 4
};
}

class PxController;

// One touch of a move: where, the surface's normal, and the direction and
// length of the part of the move that met it.
struct PxControllerHit
{
    PxController* controller = nullptr;
    PxExtendedVec3 worldPos;
    PxVec3 worldNormal;
    PxVec3 dir;
    float length = 0;
};
struct PxControllerShapeHit : PxControllerHit
{
    PxShape* shape = nullptr;
    PxRigidActor* actor = nullptr;
    uint32_t triangleIndex = 0xFFFFFFFFu;
};
struct PxControllersHit : PxControllerHit
{
    PxController* other = nullptr;
};
struct PxControllerObstacleHit : PxControllerHit
{
    const void* userData = nullptr;
};

class PxUserControllerHitReport
{
public:
    virtual ~PxUserControllerHitReport() = default;
    virtual void onShapeHit(const PxControllerShapeHit& hit) = 0;
    virtual void onControllersHit(const PxControllersHit& hit) = 0;
    virtual void onObstacleHit(const PxControllerObstacleHit& hit) = 0;
};

// Whether two controllers meet each other.
class PxControllerFilterCallback
{
public:
    virtual ~PxControllerFilterCallback() = default;
    virtual bool filter(const PxController& a, const PxController& b) = 0;
};

// What a move may meet: shapes through the query filter (the data, the
// callback and the query flags), controllers through the controller filter.
struct PxControllerFilters
{
    explicit PxControllerFilters(const PxFilterData* data = nullptr, PxQueryFilterCallback* callback = nullptr,
                                 PxControllerFilterCallback* controllerCallback = nullptr)
        : mFilterData(data), mFilterCallback(callback), mCCTFilterCallback(controllerCallback)
    {
    }
    const PxFilterData* mFilterData;
    PxQueryFilterCallback* mFilterCallback;
    uint16_t mFilterFlags = PxQueryFlag::eSTATIC | PxQueryFlag::eDYNAMIC | PxQueryFlag::ePREFILTER;
    PxControllerFilterCallback* mCCTFilterCallback;
};

// Obstacles outside the scene; this kit keeps none.
class PxObstacleContext;

struct PxCapsuleControllerDesc
{
    PxControllerShapeType::Enum getType() const { return PxControllerShapeType::eCAPSULE; }
    // The kit's own test of the settings: what createController refuses.
    bool isValid() const;

    PxExtendedVec3 position;  // the capsule's centre
    PxVec3 upDirection{0, 1, 0};
    float slopeLimit = 0.707f;  // cosine of the steepest walkable slope
    float contactOffset = 0.1f;
    float stepOffset = 0.5f;
    float density = 10.0f;
    float scaleCoeff = 0.8f;
    float volumeGrowth = 1.5f;
    PxUserControllerHitReport* reportCallback = nullptr;
    PxMaterial* material = nullptr;
    void* userData = nullptr;
    float radius = 0;
    float height = 0;  // of the straight part between the half spheres
    PxCapsuleClimbingMode::Enum climbingMode = PxCapsuleClimbingMode::eEASY;
};

class PxControllerManager;
struct PxControllerManagerState;
class PxController
{
public:
    PxControllerShapeType::Enum getType() const { return PxControllerShapeType::eCAPSULE; }
    // Moves by the displacement as far as the scene lets it, sliding along
    // what it meets; a displacement shorter than minDistance is not carried
    // out. The hit report hears every shape and controller touched.
    uint8_t move(const PxVec3& displacement, float minDistance, float elapsedTime, const PxControllerFilters& filters,
                 const PxObstacleContext* obstacles = nullptr);
    // A teleport of the capsule's centre.
    bool setPosition(const PxExtendedVec3& position);
    const PxExtendedVec3& getPosition() const { return m_Position; }
    PxRigidDynamic* getActor() const { return m_Actor; }
    void setStepOffset(float offset) { m_StepOffset = offset; }
    float getStepOffset() const { return m_StepOffset; }
    void setSlopeLimit(float slopeLimit) { m_SlopeLimit = slopeLimit; }
    float getSlopeLimit() const { return m_SlopeLimit; }
    void setContactOffset(float offset) { m_ContactOffset = offset; }
    float getContactOffset() const { return m_ContactOffset; }
    bool setRadius(float radius);
    float getRadius() const { return m_Radius; }
    bool setHeight(float height);
    float getHeight() const { return m_Height; }
    // The kit keeps no cache of the scene between moves.
    void invalidateCache() {}
    void release();

    void* userData = nullptr;

private:
    friend class PxControllerManager;
    friend struct PxControllerAccess;
    PxController() = default;
    bool UpdateShape();

    PxControllerManager* m_Manager = nullptr;
    PxRigidDynamic* m_Actor = nullptr;
    PxShape* m_Shape = nullptr;
    PxExtendedVec3 m_Position;
    PxVec3 m_Up{0, 1, 0};
    float m_SlopeLimit = 0.707f;
    float m_ContactOffset = 0.1f;
    float m_StepOffset = 0.5f;
    float m_Radius = 0;
    float m_Height = 0;
    PxUserControllerHitReport* m_Report = nullptr;
};
using PxCapsuleController = PxController;

class PxControllerManager
{
public:
    // Null (reported) for settings the descriptor's test refuses.
    PxController* createController(const PxCapsuleControllerDesc& desc);
    uint32_t getNbControllers() const;
    PxController* getController(uint32_t index) const;
    PxScene& getScene() const { return *m_Scene; }
    // Releases the controllers with it.
    void release();

private:
    friend PxControllerManager* PxCreateControllerManager(PxScene& scene, bool lockingEnabled);
    friend class PxController;
    friend struct PxControllerAccess;
    explicit PxControllerManager(PxScene& scene) : m_Scene(&scene) {}
    PxScene* m_Scene;
    PxControllerManagerState* m_State = nullptr;
};

PxControllerManager* PxCreateControllerManager(PxScene& scene, bool lockingEnabled = false);
