// Vehicles without a drive train over the kit's bodies: wheels whose
// suspension rays go out in one batch query, whose springs hold the body up
// and whose tyres push it along the ground through a tyre-force function of
// the caller's. Our own model: each update integrates the body's velocities
// over a few sub-steps from the suspension and tyre forces and spins the
// wheels; the scene's step then moves the body.
#pragma once

#include <cstdint>

#include "Platform/Native/PhysicsKit/PhysicsKit.h"

// --- Batch queries ---

struct PxRaycastQueryResult
{
    PxRaycastHit block;
    bool hasBlock = false;
    void* userData = nullptr;
};

// Decides per candidate shape from the query's and the shape's filter data.
using PxBatchQueryPreFilterShader = PxQueryHitType::Enum (*)(PxFilterData queryFilterData,
                                                             PxFilterData objectFilterData,
                                                             const void* constantBlock, uint32_t constantBlockSize,
                                                             uint16_t& hitFlags);
using PxBatchQueryPostFilterShader = PxQueryHitType::Enum (*)(PxFilterData queryFilterData,
                                                              PxFilterData objectFilterData,
                                                              const void* constantBlock, uint32_t constantBlockSize,
                                                              const PxQueryHit& hit);

struct PxBatchQueryMemory
{
    PxRaycastQueryResult* userRaycastResultBuffer = nullptr;
    PxRaycastHit* userRaycastTouchBuffer = nullptr;
    uint32_t raycastResultBufferSize = 0;
    uint32_t raycastTouchBufferSize = 0;
};

struct PxBatchQueryDesc
{
    PxBatchQueryMemory queryMemory;
    PxBatchQueryPreFilterShader preFilterShader = nullptr;
    PxBatchQueryPostFilterShader postFilterShader = nullptr;
    const void* filterShaderData = nullptr;
    uint32_t filterShaderDataSize = 0;
};

// Ray casts gathered, then run together by execute into the result buffer,
// one result a ray in the order they were asked; rays beyond the buffer are
// refused (reported). Only the closest blocking hit is kept.
class PxBatchQuery
{
public:
    void raycast(const PxVec3& origin, const PxVec3& unitDirection, float distance, uint16_t hitFlags,
                 const PxQueryFilterData& filterData, void* userData = nullptr);
    void execute();
    const PxBatchQueryDesc& getDesc() const { return m_Desc; }
    void release();

private:
    friend class PxScene;
    PxBatchQuery(PxScene& scene, const PxBatchQueryDesc& desc);
    struct Ray
    {
        PxVec3 origin, direction;
        float distance;
        uint16_t hitFlags;
        PxQueryFilterData filter;
        void* userData;
    };
    PxScene* m_Scene;
    PxBatchQueryDesc m_Desc;
    Ray* m_Rays = nullptr;
    uint32_t m_RayCount = 0;
};

// --- Vehicle data ---

struct PxVehicleSuspensionData
{
    float mSpringStrength = 0;
    float mSpringDamperRate = 0;
    float mMaxCompression = 0.3f;
    float mMaxDroop = 0.1f;
    float mSprungMass = 0;
    float mCamberAtRest = 0;
    float mCamberAtMaxCompression = 0;
    float mCamberAtMaxDroop = 0;
};

struct PxVehicleWheelData
{
    float mRadius = 0;
    float mWidth = 0;
    float mMass = 20;
    float mMOI = 0;
    float mDampingRate = 0.25f;
    float mMaxBrakeTorque = 1500;
    float mMaxHandBrakeTorque = 0;
    float mMaxSteer = 0;
    float mToeAngle = 0;
};

struct PxVehicleTireData
{
    float mLatStiffX = 2.0f;
    float mLatStiffY = 17.904930f;
    float mLongitudinalStiffnessPerUnitGravity = 1000.0f;
    float mCamberStiffnessPerUnitGravity = 5.7295775f;
    // (slip, friction) at zero slip, at the peak and beyond it.
    float mFrictionVsSlipGraph[3][2] = {{0, 1}, {0.1f, 1}, {1, 1}};
    uint32_t mType = 0;
    float getRecipLongitudinalStiffnessPerUnitGravity() const { return 1.0f / mLongitudinalStiffnessPerUnitGravity; }
    float getFrictionVsSlipGraphRecipx1Minusx0() const
    {
        return 1.0f / (mFrictionVsSlipGraph[1][0] - mFrictionVsSlipGraph[0][0]);
    }
    float getFrictionVsSlipGraphRecipx2Minusx1() const
    {
        return 1.0f / (mFrictionVsSlipGraph[2][0] - mFrictionVsSlipGraph[1][0]);
    }
};

// The normalised tyre load (load over the rest load) is taken through a
// line from (min, minFiltered) to (max, maxFiltered), held at its ends.
struct PxVehicleTireLoadFilterData
{
    float mMinNormalisedLoad = 0;
    float mMinFilteredNormalisedLoad = 0.2308f;
    float mMaxNormalisedLoad = 3.0f;
    float mMaxFilteredNormalisedLoad = 3.0f;
};

struct PxVehicleWheelSim;
// Per wheel: suspension, wheel and tyre data, the suspension's travel
// direction and the wheel's, suspension's and tyre's points as offsets from
// the centre of mass in the actor's frame, the ray's filter data, and
// whether the wheel takes part. Every wheel starts enabled.
class PxVehicleWheelsSimData
{
public:
    // Made by allocate.
    PxVehicleWheelsSimData() = default;
    // Null when the vehicle support has not been started.
    static PxVehicleWheelsSimData* allocate(uint32_t wheelCount);
    void free();
    // Wheel sourceWheel of source becomes wheel targetWheel of this.
    void copy(const PxVehicleWheelsSimData& source, uint32_t sourceWheel, uint32_t targetWheel);
    uint32_t getNbWheels() const { return m_WheelCount; }

    void setSuspensionData(uint32_t wheel, const PxVehicleSuspensionData& data);
    const PxVehicleSuspensionData& getSuspensionData(uint32_t wheel) const;
    void setWheelData(uint32_t wheel, const PxVehicleWheelData& data);
    const PxVehicleWheelData& getWheelData(uint32_t wheel) const;
    void setTireData(uint32_t wheel, const PxVehicleTireData& data);
    const PxVehicleTireData& getTireData(uint32_t wheel) const;
    void setSuspTravelDirection(uint32_t wheel, const PxVec3& direction);
    const PxVec3& getSuspTravelDirection(uint32_t wheel) const;
    void setWheelCentreOffset(uint32_t wheel, const PxVec3& offset);
    const PxVec3& getWheelCentreOffset(uint32_t wheel) const;
    void setSuspForceAppPointOffset(uint32_t wheel, const PxVec3& offset);
    const PxVec3& getSuspForceAppPointOffset(uint32_t wheel) const;
    void setTireForceAppPointOffset(uint32_t wheel, const PxVec3& offset);
    const PxVec3& getTireForceAppPointOffset(uint32_t wheel) const;
    void setSceneQueryFilterData(uint32_t wheel, const PxFilterData& data);
    const PxFilterData& getSceneQueryFilterData(uint32_t wheel) const;
    // The actor's shape that shows the wheel; -1: none.
    void setWheelShapeMapping(uint32_t wheel, int32_t shapeIndex);
    int32_t getWheelShapeMapping(uint32_t wheel) const;
    void enableWheel(uint32_t wheel);
    void disableWheel(uint32_t wheel);
    bool getIsWheelDisabled(uint32_t wheel) const;

    // Below the threshold forward speed an update takes `below` sub-steps,
    // else `above` (at least 1 each).
    void setSubStepCount(float thresholdSpeed, uint32_t below, uint32_t above);
    uint32_t getSubStepCount(float forwardSpeed) const;
    // The smallest speed that divides the longitudinal slip.
    void setMinLongSlipDenominator(float denominator);
    float getMinLongSlipDenominator() const { return m_MinLongSlipDenominator; }
    void setTireLoadFilterData(const PxVehicleTireLoadFilterData& data) { m_TireLoadFilter = data; }
    const PxVehicleTireLoadFilterData& getTireLoadFilterData() const { return m_TireLoadFilter; }

private:
    friend class PxVehicleWheels;
    friend struct PxVehicleAccess;
    PxVehicleWheelSim* m_Wheels = nullptr;
    uint32_t m_WheelCount = 0;
    float m_ThresholdSpeed = 5.0f;
    uint32_t m_StepsBelow = 3;
    uint32_t m_StepsAbove = 1;
    float m_MinLongSlipDenominator = 4.0f;
    PxVehicleTireLoadFilterData m_TireLoadFilter;
};

// The tyre's forces for one wheel: the slips (longitudinal: the wheel's
// surface speed less the ground's over the ground's speed; lateral: the
// angle of the sideways speed, radians), the wheel, and the filtered load.
// The caller gives back the torque on the wheel and the forces along the
// ground's longitudinal and lateral directions.
using PxVehicleComputeTireForce = void (*)(const void* shaderData, float tireFriction, float longSlip,
                                           float latSlip, float camber, float wheelOmega, float wheelRadius,
                                           float recipWheelRadius, float restTireLoad, float normalisedTireLoad,
                                           float tireLoad, float gravity, float recipGravity, float& wheelTorque,
                                           float& tireLongForceMag, float& tireLatForceMag, float& tireAlignMoment);

struct PxVehicleWheelDyn;
class PxVehicleWheelsDynData
{
public:
    void setToRestState();
    void setWheelRotationSpeed(uint32_t wheel, float speed);
    float getWheelRotationSpeed(uint32_t wheel) const;
    void setWheelRotationAngle(uint32_t wheel, float angle);
    float getWheelRotationAngle(uint32_t wheel) const;
    void setUserData(uint32_t wheel, void* data);
    void* getUserData(uint32_t wheel) const;
    void setTireForceShaderData(uint32_t wheel, const void* data);
    const void* getTireForceShaderData(uint32_t wheel) const;
    void setTireForceShaderFunction(PxVehicleComputeTireForce function) { m_TireForce = function; }
    PxVehicleComputeTireForce getTireForceShaderFunction() const { return m_TireForce; }
    uint32_t getNbWheels() const { return m_WheelCount; }

private:
    friend class PxVehicleWheels;
    friend struct PxVehicleAccess;
    PxVehicleWheelDyn* m_Wheels = nullptr;
    uint32_t m_WheelCount = 0;
    PxVehicleComputeTireForce m_TireForce = nullptr;
};

// What an update found for one wheel.
struct PxWheelQueryResult
{
    PxVec3 suspLineStart;
    PxVec3 suspLineDir;
    float suspLineLength = 0;
    bool isInAir = true;
    PxRigidActor* tireContactActor = nullptr;
    PxShape* tireContactShape = nullptr;
    const PxMaterial* tireSurfaceMaterial = nullptr;
    uint32_t tireSurfaceType = 0;
    PxVec3 tireContactPoint;
    PxVec3 tireContactNormal;
    float tireFriction = 0;
    float suspJounce = 0;
    float suspSpringForce = 0;
    PxVec3 tireLongitudinalDir;
    PxVec3 tireLateralDir;
    float longitudinalSlip = 0;
    float lateralSlip = 0;
    float steerAngle = 0;
    // The wheel centre in the actor's frame.
    PxTransform localPose;
};
struct PxVehicleWheelQueryResult
{
    PxWheelQueryResult* wheelQueryResults = nullptr;
    uint32_t nbWheelQueryResults = 0;
};

namespace PxVehicleTypes
{
enum Enum : uint32_t
{
    eNODRIVE = 3
};
}

class PxVehicleWheels
{
public:
    PxVehicleWheels() = default;
    PxVehicleWheelsSimData mWheelsSimData;
    PxVehicleWheelsDynData mWheelsDynData;
    PxRigidDynamic* getRigidDynamicActor() const { return m_Actor; }
    uint32_t getVehicleType() const { return m_Type; }

protected:
    friend struct PxVehicleAccess;
    bool AllocateWheels(uint32_t wheelCount);
    void FreeWheels();
    PxRigidDynamic* m_Actor = nullptr;
    uint32_t m_Type = 0;
    // The rays of the last batch, one a wheel (null: none cast).
    PxRaycastQueryResult* m_Rays = nullptr;
};

// Wheels that roll free: no engine, no brakes, no steering.
class PxVehicleNoDrive : public PxVehicleWheels
{
public:
    // Made by allocate.
    PxVehicleNoDrive() = default;
    // Null when the vehicle support has not been started or for no wheels.
    static PxVehicleNoDrive* allocate(uint32_t wheelCount);
    void free();
    // Takes the actor and a copy of the simulation data (of as many wheels).
    bool setup(PxPhysics* physics, PxRigidDynamic* actor, const PxVehicleWheelsSimData& wheelsData);
    void setToRestState();

};

// --- Surfaces ---

struct PxVehicleDrivableSurfaceType
{
    uint32_t mType = 0;
};
// The friction of each tyre type on each surface type (1 to begin with); a
// shape's surface type is that of its material among the surfaces, else 0.
class PxVehicleDrivableSurfaceToTireFrictionPairs
{
public:
    // Made by allocate.
    PxVehicleDrivableSurfaceToTireFrictionPairs() = default;
    static PxVehicleDrivableSurfaceToTireFrictionPairs* allocate(uint32_t tireTypes, uint32_t surfaceTypes);
    void setup(uint32_t tireTypes, uint32_t surfaceTypes, const PxMaterial** surfaceMaterials,
               const PxVehicleDrivableSurfaceType* surfaceTypeOfMaterial);
    void setTypePairFriction(uint32_t surfaceType, uint32_t tireType, float friction);
    float getTypePairFriction(uint32_t surfaceType, uint32_t tireType) const;
    uint32_t getSurfaceType(const PxMaterial* material) const;
    void release();

private:
    uint32_t m_TireTypes = 0;
    uint32_t m_SurfaceTypes = 0;
    float* m_Friction = nullptr;
    const PxMaterial** m_Materials = nullptr;
    uint32_t* m_MaterialTypes = nullptr;
};

// --- The vehicle support ---

// Started once with the physics object whose allocator vehicles use.
bool PxInitVehicleSDK(PxPhysics& physics, void* serializationRegistry = nullptr);
void PxCloseVehicleSDK(void* serializationRegistry = nullptr);

// One ray a wheel of the chosen vehicles (all with no choice), through the
// batch query, into the results; wheels past the results' count cast none.
void PxVehicleSuspensionRaycasts(PxBatchQuery* batchQuery, uint32_t vehicleCount, PxVehicleWheels** vehicles,
                                 uint32_t resultCount, PxRaycastQueryResult* results,
                                 const bool* vehiclesToRaycast = nullptr);
// Advances every vehicle by the elapsed time from its last rays; the results
// of each vehicle, when given, hear what its wheels found.
void PxVehicleUpdates(float elapsed, const PxVec3& gravity,
                      const PxVehicleDrivableSurfaceToTireFrictionPairs& frictionPairs, uint32_t vehicleCount,
                      PxVehicleWheels** vehicles, PxVehicleWheelQueryResult* results,
                      void* concurrentUpdates = nullptr);
// The masses at the points (coordinates about the centre of mass) that sum
// to the total and hold no moment about the centre under gravity along the
// axis (0 x, 1 y, 2 z): the smallest such set, in the least-squares sense
// when the points cannot balance.
void PxVehicleComputeSprungMasses(uint32_t count, const PxVec3* coordinates, const PxVec3& centreOfMass,
                                  float totalMass, uint32_t gravityDirection, float* sprungMasses);
