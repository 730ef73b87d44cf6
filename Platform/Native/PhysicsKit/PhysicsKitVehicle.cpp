/*
 * Simulates wheeled vehicles on rigid bodies with ray-cast suspension. Setup code allocates
 * vehicles, wheel data and friction tables from one shared physics object, so the support must be
 * started before they are made and closed after they are freed. In a step, the suspension ray
 * casts queue one ray per wheel, run the batch and leave the vehicle pointing at its slice of
 * results; the update then consumes that slice, turns it into spring and tyre impulses over
 * several sub-steps, and writes new velocities to the actor for the scene's own step to integrate.
 * A separate solver splits a body's mass over its wheels.
 */
#include "Platform/Native/PhysicsKit/PhysicsKitVehicle.h"

#include "Platform/Native/PhysicsKit/PhysicsKitMath.h"

#include <algorithm>
#include <cmath>
#include <new>

// Vehicles and their data live in memory of the physics object the support
// was started with; the engine frees them before it closes the support.

namespace
{
// Shared by the allocation helpers below. While it is null, allocation yields null and freeing
// releases nothing, so the start and close functions bracket the life of what is allocated here.
PxPhysics* gVehiclePhysics = nullptr;

// Yields null for a count of zero as well as for failed memory, and callers use that to refuse
// empty vehicles and tables without a separate check.
template <class T>
T* AllocateArray(uint32_t count)
{
    if (gVehiclePhysics == nullptr || count == 0)
        return nullptr;
    void* memory = gVehiclePhysics->Allocate(sizeof(T) * count);
    if (memory == nullptr)
        return nullptr;
    T* items = static_cast<T*>(memory);
    // The empty parentheses value-initialise, so plain types start at zero and pointers at null;
    // the surface table counts on this for its materials and surface types.
    for (uint32_t i = 0; i < count; ++i)
        new (items + i) T();
    return items;
}
// Runs no destructors, so a type that needs one must be destroyed by the caller first. The pointer
// is taken by reference and cleared, which makes a second call on it harmless.
template <class T>
void FreeArray(T*& items)
{
    if (items != nullptr && gVehiclePhysics != nullptr)
        gVehiclePhysics->Free(items);
    items = nullptr;
}

using pxmath::Add;
using pxmath::Cross;
using pxmath::Dot;
using pxmath::Multiply;
using pxmath::Rotate;
using pxmath::RotateInverse;
using pxmath::Scale;
using pxmath::Sub;


// Passes the candidate shape's query filter data to the batch's shader.
class BatchQueryFilter final : public PxQueryFilterCallback
{
public:
    // Keeps a reference, so the description must outlive the filter; execute builds the filter on
    // the stack from the batch's own copy.
    explicit BatchQueryFilter(const PxBatchQueryDesc& desc) : m_Desc(desc) {}
    PxQueryHitType::Enum preFilter(const PxFilterData& filterData, const PxShape* shape, const PxRigidActor*,
                                   uint16_t& queryFlags) override
    {
        // Without a shader a shape counts as a blocking hit, which is the plain closest-hit
        // behaviour.
        if (m_Desc.preFilterShader == nullptr)
            return PxQueryHitType::eBLOCK;
        return m_Desc.preFilterShader(filterData, shape->getQueryFilterData(), m_Desc.filterShaderData,
                                      m_Desc.filterShaderDataSize, queryFlags);
    }
    PxQueryHitType::Enum postFilter(const PxFilterData& filterData, const PxQueryHit& hit) override
    {
        if (m_Desc.postFilterShader == nullptr)
            return PxQueryHitType::eBLOCK;
        return m_Desc.postFilterShader(filterData, hit.shape->getQueryFilterData(), m_Desc.filterShaderData,
                                       m_Desc.filterShaderDataSize, hit);
    }

private:
    const PxBatchQueryDesc& m_Desc;
};

// Symmetric 3 × 3 eigen decomposition by Jacobi rotations: a = v diag(d) vᵀ.
void SymmetricEigen3(double a[3][3], double d[3], double v[3][3])
{
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            v[i][j] = i == j ? 1 : 0;
    for (int sweep = 0; sweep < 32; ++sweep)
    {
        // The squared size of what is left off the diagonal. The limit is absolute, and the cap of
        // 32 sweeps ends the loop for large matrices whose rounding error stays above it.
        const double off = a[0][1] * a[0][1] + a[0][2] * a[0][2] + a[1][2] * a[1][2];
        if (off < 1e-30)
            break;
        for (int p = 0; p < 2; ++p)
        {
            for (int q = p + 1; q < 3; ++q)
            {
                // An entry that is already practically zero needs no rotation, and dividing by it
                // below could overflow.
                if (std::fabs(a[p][q]) < 1e-300)
                    continue;
                // Picks the rotation that zeroes a[p][q], taking the smaller of the two possible
                // angles, at most 45 degrees, for accuracy. With a[p][p] = a[q][q] = 2 and a[p][q]
                // = 1, theta is 0, t is 1 and c = s = 0.707, and the diagonal becomes 1 and 3.
                const double theta = (a[q][q] - a[p][p]) / (2 * a[p][q]);
                const double t = (theta >= 0 ? 1 : -1) / (std::fabs(theta) + std::sqrt(theta * theta + 1));
                const double c = 1 / std::sqrt(t * t + 1), s = t * c;
                // Columns first, then rows: together they form the two-sided product that keeps a
                // symmetric. Both old values are read before either is written, since each new one
                // needs both.
                for (int k = 0; k < 3; ++k)
                {
                    const double akp = a[k][p], akq = a[k][q];
                    a[k][p] = c * akp - s * akq;
                    a[k][q] = s * akp + c * akq;
                }
                for (int k = 0; k < 3; ++k)
                {
                    const double apk = a[p][k], aqk = a[q][k];
                    a[p][k] = c * apk - s * aqk;
                    a[q][k] = s * apk + c * aqk;
                }
                // Gathers the same rotation into v, so that its columns follow the axes as they
                // turn.
                for (int k = 0; k < 3; ++k)
                {
                    const double vkp = v[k][p], vkq = v[k][q];
                    v[k][p] = c * vkp - s * vkq;
                    v[k][q] = s * vkp + c * vkq;
                }
            }
        }
    }
    for (int i = 0; i < 3; ++i)
        d[i] = a[i][i];
}
}  // namespace

// The per-wheel settings, copied as a whole between data sets. The defaults give a suspension that
// travels down the negative Y axis and a wheel mapped to no shape.
struct PxVehicleWheelSim
{
    PxVehicleSuspensionData suspension;
    PxVehicleWheelData wheel;
    PxVehicleTireData tire;
    PxVec3 travelDirection{0, -1, 0};
    PxVec3 centreOffset;
    PxVec3 suspensionForcePoint;
    PxVec3 tireForcePoint;
    PxFilterData queryFilter;
    int32_t shapeMapping = -1;
    bool disabled = false;
};

// The per-wheel state that changes as the vehicle runs. The two pointers are just carried: resting
// the vehicle leaves them alone, and tireForceData is handed to the tyre force shader.
struct PxVehicleWheelDyn
{
    float rotationSpeed = 0;
    float rotationAngle = 0;
    void* userData = nullptr;
    const void* tireForceData = nullptr;
};

// Gives the free functions in this file a way to the wheel arrays and the ray slice. The indices
// are not checked here, so callers stay below the wheel count.
struct PxVehicleAccess
{
    static PxVehicleWheelSim& Sim(PxVehicleWheels& vehicle, uint32_t wheel)
    {
        return vehicle.mWheelsSimData.m_Wheels[wheel];
    }
    static PxVehicleWheelDyn& Dyn(PxVehicleWheels& vehicle, uint32_t wheel)
    {
        return vehicle.mWheelsDynData.m_Wheels[wheel];
    }
    static PxRaycastQueryResult*& Rays(PxVehicleWheels& vehicle) { return vehicle.m_Rays; }
    // The settings and the wheels' data of source, into target's own wheels.
    static void CopyInto(PxVehicleWheelsSimData& target, const PxVehicleWheelsSimData& source)
    {
        // The assignment below also copies the source's array pointer and count. Target's own are
        // saved and put back, or both objects would own one array and target's would be lost. The
        // element copy uses target's count, so source must have at least as many wheels.
        PxVehicleWheelSim* wheels = target.m_Wheels;
        const uint32_t count = target.m_WheelCount;
        std::copy(source.m_Wheels, source.m_Wheels + count, wheels);
        target = source;
        target.m_Wheels = wheels;
        target.m_WheelCount = count;
    }
};

// --- Batch queries ---

PxBatchQuery* PxScene::createBatchQuery(const PxBatchQueryDesc& desc)
{
    // Results are written straight to the caller's buffer, so a batch without one is refused
    // before anything is allocated.
    if (desc.queryMemory.userRaycastResultBuffer == nullptr || desc.queryMemory.raycastResultBufferSize == 0)
    {
        getPhysics().getFoundation().report(PxErrorCode::eINVALID_PARAMETER,
                                            "createBatchQuery: the batch needs a ray-cast result buffer", __FILE__,
                                            __LINE__);
        return nullptr;
    }
    void* memory = getPhysics().Allocate(sizeof(PxBatchQuery));
    if (memory == nullptr)
        return nullptr;
    auto* query = new (memory) PxBatchQuery(*this, desc);
    // The queue gets as many places as the result buffer, so a queued ray has a result slot with
    // the same index.
    query->m_Rays = static_cast<PxBatchQuery::Ray*>(
        getPhysics().Allocate(sizeof(PxBatchQuery::Ray) * desc.queryMemory.raycastResultBufferSize));
    if (query->m_Rays == nullptr)
    {
        // Release copes with a queue that is still null, so it also serves to undo a half-made
        // batch.
        query->release();
        return nullptr;
    }
    return query;
}

PxBatchQuery::PxBatchQuery(PxScene& scene, const PxBatchQueryDesc& desc) : m_Scene(&scene), m_Desc(desc) {}

// Just queues the ray; nothing is cast until execute. A ray beyond the buffer's size is reported
// and dropped, and those queued before it stay valid.
void PxBatchQuery::raycast(const PxVec3& origin, const PxVec3& unitDirection, float distance, uint16_t hitFlags,
                           const PxQueryFilterData& filterData, void* userData)
{
    if (m_RayCount >= m_Desc.queryMemory.raycastResultBufferSize)
    {
        m_Scene->getPhysics().getFoundation().report(PxErrorCode::eINVALID_OPERATION,
                                                     "PxBatchQuery::raycast: the result buffer is full", __FILE__,
                                                     __LINE__);
        return;
    }
    m_Rays[m_RayCount++] = Ray{origin, unitDirection, distance, hitFlags, filterData, userData};
}

// Casts the queued rays in order, ray i filling result i, then empties the queue. The next batch
// starts again at slot 0 and overwrites these results, so they must be read or copied before then.
void PxBatchQuery::execute()
{
    BatchQueryFilter filter(m_Desc);
    for (uint32_t i = 0; i < m_RayCount; ++i)
    {
        const Ray& ray = m_Rays[i];
        PxRaycastQueryResult& result = m_Desc.queryMemory.userRaycastResultBuffer[i];
        PxRaycastBuffer hit;
        PxQueryFilterData data = ray.filter;
        // The filter callbacks are asked for when there is a shader to serve them. The flags go on
        // a copy, so the queued ray keeps its own.
        if (m_Desc.preFilterShader != nullptr)
            data.flags |= PxQueryFlag::ePREFILTER;
        if (m_Desc.postFilterShader != nullptr)
            data.flags |= PxQueryFlag::ePOSTFILTER;
        m_Scene->raycast(ray.origin, ray.direction, ray.distance, hit, ray.hitFlags, data, &filter);
        result.hasBlock = hit.hasBlock;
        result.block = hit.block;
        result.userData = ray.userData;
    }
    m_RayCount = 0;
}

void PxBatchQuery::release()
{
    // Fetched first because the scene pointer is a member and is gone once the destructor has run,
    // while the physics object is still needed to free the memory.
    PxPhysics& physics = m_Scene->getPhysics();
    if (m_Rays != nullptr)
        physics.Free(m_Rays);
    this->~PxBatchQuery();
    physics.Free(this);
}

// --- Simulation data ---

PxVehicleWheelsSimData* PxVehicleWheelsSimData::allocate(uint32_t wheelCount)
{
    PxVehicleWheelsSimData* data = AllocateArray<PxVehicleWheelsSimData>(1);
    if (data == nullptr)
        return nullptr;
    data->m_Wheels = AllocateArray<PxVehicleWheelSim>(wheelCount);
    if (data->m_Wheels == nullptr)
    {
        FreeArray(data);
        return nullptr;
    }
    data->m_WheelCount = wheelCount;
    return data;
}

void PxVehicleWheelsSimData::free()
{
    FreeArray(m_Wheels);
    // FreeArray needs a pointer it can clear, and this cannot be assigned to, hence the local
    // copy. The wheels go first, since their pointer lives in the object.
    PxVehicleWheelsSimData* self = this;
    FreeArray(self);
}

// Copies one wheel's full settings, also between different data sets. If either index is out of
// range, nothing changes.
void PxVehicleWheelsSimData::copy(const PxVehicleWheelsSimData& source, uint32_t sourceWheel, uint32_t targetWheel)
{
    if (sourceWheel < source.m_WheelCount && targetWheel < m_WheelCount)
        m_Wheels[targetWheel] = source.m_Wheels[sourceWheel];
}

// Makes a setter and getter pair for one wheel field. A setter ignores a wheel out of range. A
// getter returns a reference and so must name a real element: it clamps to the last wheel, so
// asking a four-wheel vehicle for wheel 9 reads wheel 3.
#define PX_WHEEL_FIELD(Setter, Getter, Type, field)                         \
    void PxVehicleWheelsSimData::Setter(uint32_t wheel, const Type& value) \
    {                                                                        \
        if (wheel < m_WheelCount)                                            \
            m_Wheels[wheel].field = value;                                   \
    }                                                                        \
    const Type& PxVehicleWheelsSimData::Getter(uint32_t wheel) const        \
    {                                                                        \
        return m_Wheels[std::min(wheel, m_WheelCount - 1)].field;            \
    }
PX_WHEEL_FIELD(setSuspensionData, getSuspensionData, PxVehicleSuspensionData, suspension)
PX_WHEEL_FIELD(setWheelData, getWheelData, PxVehicleWheelData, wheel)
PX_WHEEL_FIELD(setTireData, getTireData, PxVehicleTireData, tire)
PX_WHEEL_FIELD(setSuspTravelDirection, getSuspTravelDirection, PxVec3, travelDirection)
PX_WHEEL_FIELD(setWheelCentreOffset, getWheelCentreOffset, PxVec3, centreOffset)
PX_WHEEL_FIELD(setSuspForceAppPointOffset, getSuspForceAppPointOffset, PxVec3, suspensionForcePoint)
PX_WHEEL_FIELD(setTireForceAppPointOffset, getTireForceAppPointOffset, PxVec3, tireForcePoint)
PX_WHEEL_FIELD(setSceneQueryFilterData, getSceneQueryFilterData, PxFilterData, queryFilter)
#undef PX_WHEEL_FIELD

void PxVehicleWheelsSimData::setWheelShapeMapping(uint32_t wheel, int32_t shapeIndex)
{
    if (wheel < m_WheelCount)
        m_Wheels[wheel].shapeMapping = shapeIndex;
}
int32_t PxVehicleWheelsSimData::getWheelShapeMapping(uint32_t wheel) const
{
    return wheel < m_WheelCount ? m_Wheels[wheel].shapeMapping : -1;
}
void PxVehicleWheelsSimData::enableWheel(uint32_t wheel)
{
    if (wheel < m_WheelCount)
        m_Wheels[wheel].disabled = false;
}
void PxVehicleWheelsSimData::disableWheel(uint32_t wheel)
{
    if (wheel < m_WheelCount)
        m_Wheels[wheel].disabled = true;
}
// A wheel out of range reports as disabled, so callers can skip it without a separate range check.
bool PxVehicleWheelsSimData::getIsWheelDisabled(uint32_t wheel) const
{
    return wheel >= m_WheelCount || m_Wheels[wheel].disabled;
}
// Both counts are raised to at least 1, because the update divides the elapsed time by the one
// chosen.
void PxVehicleWheelsSimData::setSubStepCount(float thresholdSpeed, uint32_t below, uint32_t above)
{
    m_ThresholdSpeed = thresholdSpeed;
    m_StepsBelow = std::max(1u, below);
    m_StepsAbove = std::max(1u, above);
}
// Compares the size of the speed, so reversing counts like driving forward. With a threshold of 5,
// a speed of -3 takes the lower-speed count, and exactly 5 takes the other.
uint32_t PxVehicleWheelsSimData::getSubStepCount(float forwardSpeed) const
{
    return std::fabs(forwardSpeed) < m_ThresholdSpeed ? m_StepsBelow : m_StepsAbove;
}
// This value is the floor of a divisor in the slip calculation, so zero and negative values are
// ignored and the previous one stays.
void PxVehicleWheelsSimData::setMinLongSlipDenominator(float denominator)
{
    if (denominator > 0)
        m_MinLongSlipDenominator = denominator;
}

// --- Dynamic data ---

void PxVehicleWheelsDynData::setToRestState()
{
    for (uint32_t i = 0; i < m_WheelCount; ++i)
    {
        m_Wheels[i].rotationSpeed = 0;
        m_Wheels[i].rotationAngle = 0;
    }
}

// Makes a setter and getter pair for one field of wheel state. These getters return by value, so a
// wheel out of range can read as zero or null instead of a neighbour's value.
#define PX_DYN_FIELD(Setter, Getter, Type, field)               \
    void PxVehicleWheelsDynData::Setter(uint32_t wheel, Type value) \
    {                                                           \
        if (wheel < m_WheelCount)                               \
            m_Wheels[wheel].field = value;                      \
    }                                                           \
    Type PxVehicleWheelsDynData::Getter(uint32_t wheel) const   \
    {                                                           \
        Type none{};                                            \
        return wheel < m_WheelCount ? m_Wheels[wheel].field : none; \
    }
PX_DYN_FIELD(setWheelRotationSpeed, getWheelRotationSpeed, float, rotationSpeed)
PX_DYN_FIELD(setWheelRotationAngle, getWheelRotationAngle, float, rotationAngle)
PX_DYN_FIELD(setUserData, getUserData, void*, userData)
PX_DYN_FIELD(setTireForceShaderData, getTireForceShaderData, const void*, tireForceData)
#undef PX_DYN_FIELD

// --- Vehicles ---

bool PxVehicleWheels::AllocateWheels(uint32_t wheelCount)
{
    mWheelsSimData.m_Wheels = AllocateArray<PxVehicleWheelSim>(wheelCount);
    mWheelsDynData.m_Wheels = AllocateArray<PxVehicleWheelDyn>(wheelCount);
    if (mWheelsSimData.m_Wheels == nullptr || mWheelsDynData.m_Wheels == nullptr)
    {
        FreeWheels();
        return false;
    }
    mWheelsSimData.m_WheelCount = mWheelsDynData.m_WheelCount = wheelCount;
    return true;
}

void PxVehicleWheels::FreeWheels()
{
    FreeArray(mWheelsSimData.m_Wheels);
    FreeArray(mWheelsDynData.m_Wheels);
    mWheelsSimData.m_WheelCount = mWheelsDynData.m_WheelCount = 0;
}

PxVehicleNoDrive* PxVehicleNoDrive::allocate(uint32_t wheelCount)
{
    // Asking for zero objects makes the helper return null, so a vehicle without wheels is refused
    // before any memory is taken.
    PxVehicleNoDrive* vehicle = AllocateArray<PxVehicleNoDrive>(wheelCount > 0 ? 1 : 0);
    if (vehicle == nullptr)
        return nullptr;
    vehicle->m_Type = PxVehicleTypes::eNODRIVE;
    if (!vehicle->AllocateWheels(wheelCount))
    {
        FreeArray(vehicle);
        return nullptr;
    }
    return vehicle;
}

void PxVehicleNoDrive::free()
{
    // The wheel arrays are reached through the vehicle, so they go before it. The destructor is
    // called by hand because the object was built with placement new and FreeArray just returns
    // memory.
    FreeWheels();
    PxVehicleNoDrive* self = this;
    self->~PxVehicleNoDrive();
    FreeArray(self);
}

// Checks everything before changing anything, so a refused setup leaves the vehicle as it was. The
// wheel counts must match because the copy fills the existing arrays and cannot resize them. Wheel
// speeds and angles are not touched.
bool PxVehicleNoDrive::setup(PxPhysics*, PxRigidDynamic* actor, const PxVehicleWheelsSimData& wheelsData)
{
    if (actor == nullptr || wheelsData.getNbWheels() != mWheelsSimData.getNbWheels())
        return false;
    m_Actor = actor;
    PxVehicleAccess::CopyInto(mWheelsSimData, wheelsData);
    return true;
}

void PxVehicleNoDrive::setToRestState()
{
    mWheelsDynData.setToRestState();
    // Drops pending ray results as well, so an update without new ray casts treats the wheels as
    // being in the air rather than using old contacts.
    m_Rays = nullptr;
}

// --- Surfaces ---

PxVehicleDrivableSurfaceToTireFrictionPairs* PxVehicleDrivableSurfaceToTireFrictionPairs::allocate(
    uint32_t tireTypes, uint32_t surfaceTypes)
{
    // The condition converts to a count of 1 or 0, so an empty table is refused by the helper.
    auto* pairs = AllocateArray<PxVehicleDrivableSurfaceToTireFrictionPairs>(tireTypes > 0 && surfaceTypes > 0);
    if (pairs == nullptr)
        return nullptr;
    pairs->m_Friction = AllocateArray<float>(tireTypes * surfaceTypes);
    pairs->m_Materials = AllocateArray<const PxMaterial*>(surfaceTypes);
    pairs->m_MaterialTypes = AllocateArray<uint32_t>(surfaceTypes);
    if (pairs->m_Friction == nullptr || pairs->m_Materials == nullptr || pairs->m_MaterialTypes == nullptr)
    {
        pairs->release();
        return nullptr;
    }
    pairs->m_TireTypes = tireTypes;
    pairs->m_SurfaceTypes = surfaceTypes;
    // The neutral friction of 1, matching what the getter returns for pairs out of range. Until
    // setup runs, the materials are null and so match nothing.
    std::fill(pairs->m_Friction, pairs->m_Friction + tireTypes * surfaceTypes, 1.0f);
    return pairs;
}

// Fills the material lookup but not the frictions, so values set earlier survive. Surfaces beyond
// the allocated count are ignored. The material pointers are stored as given and later just
// compared, and a null array stands for no materials or for type 0.
void PxVehicleDrivableSurfaceToTireFrictionPairs::setup(uint32_t tireTypes, uint32_t surfaceTypes,
                                                        const PxMaterial** surfaceMaterials,
                                                        const PxVehicleDrivableSurfaceType* surfaceTypeOfMaterial)
{
    const uint32_t surfaces = std::min(surfaceTypes, m_SurfaceTypes);
    (void)tireTypes;
    for (uint32_t i = 0; i < surfaces; ++i)
    {
        m_Materials[i] = surfaceMaterials != nullptr ? surfaceMaterials[i] : nullptr;
        m_MaterialTypes[i] = surfaceTypeOfMaterial != nullptr ? surfaceTypeOfMaterial[i].mType : 0;
    }
}

// The table is stored row by row, one row per surface type. With 3 tyre types, surface 2 and tyre
// 1 land at 2 * 3 + 1 = 7. Pairs out of range are ignored.
void PxVehicleDrivableSurfaceToTireFrictionPairs::setTypePairFriction(uint32_t surfaceType, uint32_t tireType,
                                                                      float friction)
{
    if (surfaceType < m_SurfaceTypes && tireType < m_TireTypes)
        m_Friction[surfaceType * m_TireTypes + tireType] = friction;
}

float PxVehicleDrivableSurfaceToTireFrictionPairs::getTypePairFriction(uint32_t surfaceType, uint32_t tireType) const
{
    if (surfaceType >= m_SurfaceTypes || tireType >= m_TireTypes)
        return 1.0f;
    return m_Friction[surfaceType * m_TireTypes + tireType];
}

// Searches in order, so the first entry wins if a material is listed twice. A null or unknown
// material gives type 0, the same as an unlisted surface.
uint32_t PxVehicleDrivableSurfaceToTireFrictionPairs::getSurfaceType(const PxMaterial* material) const
{
    for (uint32_t i = 0; i < m_SurfaceTypes; ++i)
    {
        if (m_Materials[i] != nullptr && m_Materials[i] == material)
            return m_MaterialTypes[i];
    }
    return 0;
}

// Also used by allocate to undo a partial table, which works because freeing a null array does
// nothing.
void PxVehicleDrivableSurfaceToTireFrictionPairs::release()
{
    FreeArray(m_Friction);
    FreeArray(m_Materials);
    FreeArray(m_MaterialTypes);
    PxVehicleDrivableSurfaceToTireFrictionPairs* self = this;
    FreeArray(self);
}

// --- The support ---

bool PxInitVehicleSDK(PxPhysics& physics, void*)
{
    gVehiclePhysics = &physics;
    return true;
}

void PxCloseVehicleSDK(void*)
{
    gVehiclePhysics = nullptr;
}

// Casts the wheels of many vehicles as one batch and gives each accepted vehicle its run of
// consecutive results. The batch should hold no earlier rays, since result positions are counted
// from its first slot. Results must stay alive until the update has used them.
void PxVehicleSuspensionRaycasts(PxBatchQuery* batchQuery, uint32_t vehicleCount, PxVehicleWheels** vehicles,
                                 uint32_t resultCount, PxRaycastQueryResult* results, const bool* vehiclesToRaycast)
{
    if (batchQuery == nullptr || results == nullptr)
        return;
    uint32_t used = 0;
    for (uint32_t v = 0; v < vehicleCount; ++v)
    {
        PxVehicleWheels& vehicle = *vehicles[v];
        // Cleared before the checks, so a vehicle skipped below has no contacts in the next update
        // instead of stale ones.
        PxVehicleAccess::Rays(vehicle) = nullptr;
        const uint32_t wheels = vehicle.mWheelsSimData.getNbWheels();
        PxRigidDynamic* actor = vehicle.getRigidDynamicActor();
        // A vehicle whose wheels don't fit whole is skipped and uses no slots, so a smaller one
        // may still follow. With 6 results and vehicles of 4, 4 and 2 wheels, the first gets slots
        // 0 to 3, the second none and the third 4 and 5.
        if ((vehiclesToRaycast != nullptr && !vehiclesToRaycast[v]) || actor == nullptr || used + wheels > resultCount)
            continue;
        const PxTransform pose = PxTransformMultiply(actor->getGlobalPose(), actor->getCMassLocalPose());
        const PxTransform actorPose = actor->getGlobalPose();
        PxVehicleAccess::Rays(vehicle) = results + used;
        for (uint32_t w = 0; w < wheels; ++w)
        {
            const PxVehicleWheelSim& sim = PxVehicleAccess::Sim(vehicle, w);
            // From above the wheel at full compression to below it at full
            // droop; a disabled wheel keeps its place with a ray of no length.
            const PxVec3 direction = pxmath::Normalised(Rotate(actorPose.q, sim.travelDirection));
            // Wheel offsets start at the centre of mass but are given along the actor's axes,
            // hence the position from one pose and the rotation from the other.
            const PxVec3 centre = Add(pose.p, Rotate(actorPose.q, sim.centreOffset));
            // The start is the top of the wheel at full compression. With compression 0.3, droop
            // 0.1 and radius 0.5, back is 0.8 and the ray is 0.8 + 0.1 + 0.5 = 1.4 long. The
            // update repeats this geometry to read the hit distance, so the two must change
            // together.
            const float back = sim.suspension.mMaxCompression + sim.wheel.mRadius;
            const PxVec3 start = Sub(centre, Scale(direction, back));
            const float length = sim.disabled ? 0.0f : back + sim.suspension.mMaxDroop + sim.wheel.mRadius;
            PxQueryFilterData filter;
            filter.data = sim.queryFilter;
            batchQuery->raycast(start, direction, length,
                                PxHitFlag::ePOSITION | PxHitFlag::eNORMAL | PxHitFlag::eDISTANCE, filter, nullptr);
        }
        used += wheels;
    }
    batchQuery->execute();
    const PxRaycastQueryResult* buffer = batchQuery->getDesc().queryMemory.userRaycastResultBuffer;
    // Vehicles already point into results, so a batch that writes elsewhere has to be copied over.
    // The smaller count avoids reading past the batch's own buffer.
    if (buffer != results)
        std::copy(buffer, buffer + std::min(used, batchQuery->getDesc().queryMemory.raycastResultBufferSize), results);
}

namespace
{
// Limits the tyre load to a range and maps it linearly inside. With input limits 0 and 3 and
// outputs 0.2 and 2, a load of 1.5 gives t = 0.5 and returns 1.1. Equal input limits cause no
// division by zero, as one of the early returns then applies.
float FilteredTireLoad(const PxVehicleTireLoadFilterData& filter, float normalised)
{
    if (normalised <= filter.mMinNormalisedLoad)
        return filter.mMinFilteredNormalisedLoad;
    if (normalised >= filter.mMaxNormalisedLoad)
        return filter.mMaxFilteredNormalisedLoad;
    const float t = (normalised - filter.mMinNormalisedLoad) / (filter.mMaxNormalisedLoad - filter.mMinNormalisedLoad);
    return filter.mMinFilteredNormalisedLoad + t * (filter.mMaxFilteredNormalisedLoad - filter.mMinFilteredNormalisedLoad);
}

// The body as the sub-steps see it: velocities change, the pose does not.
struct VehicleBody
{
    PxVec3 centre;
    PxQuat inertiaFrame;
    PxVec3 inverseInertia;
    float inverseMass = 0;
    PxVec3 linear, angular;

    PxVec3 VelocityAt(const PxVec3& point) const { return Add(linear, Cross(angular, Sub(point, centre))); }
    // How fast the point moves along the unit direction per unit impulse there.
    float InverseMassAlong(const PxVec3& point, const PxVec3& direction) const
    {
        // The lever arm adds to the plain inverse mass: an impulse through the centre gives a zero
        // arm and just inverseMass, while one further out also spins the body and so moves the
        // point more.
        const PxVec3 arm = RotateInverse(inertiaFrame, Cross(Sub(point, centre), direction));
        return inverseMass + arm.x * arm.x * inverseInertia.x + arm.y * arm.y * inverseInertia.y +
               arm.z * arm.z * inverseInertia.z;
    }
    // Takes effect at once, so wheels handled later in the same sub-step see the changed
    // velocities.
    void Apply(const PxVec3& impulse, const PxVec3& point)
    {
        linear = Add(linear, Scale(impulse, inverseMass));
        const PxVec3 local = RotateInverse(inertiaFrame, Cross(Sub(point, centre), impulse));
        const PxVec3 turn{local.x * inverseInertia.x, local.y * inverseInertia.y, local.z * inverseInertia.z};
        angular = Add(angular, Rotate(inertiaFrame, turn));
    }
};

// Zero and negative values give 0, so a zero mass or inertia acts as one that impulses cannot
// move, instead of producing infinities.
float SafeReciprocal(float value)
{
    return value > 0 ? 1.0f / value : 0.0f;
}

void UpdateOneVehicle(float elapsed, const PxVec3& gravityVector,
                      const PxVehicleDrivableSurfaceToTireFrictionPairs& frictionPairs,
                   PxVehicleWheels& vehicle, PxWheelQueryResult* results, uint32_t resultCount)
{
    PxRigidDynamic* actor = vehicle.getRigidDynamicActor();
    const float gravity = std::sqrt(Dot(gravityVector, gravityVector));
    const PxVehicleWheelsSimData& simData = vehicle.mWheelsSimData;
    const uint32_t wheels = simData.getNbWheels();
    const PxRaycastQueryResult* rays = PxVehicleAccess::Rays(vehicle);
    // The ray slice is used once. Another update without new ray casts finds no contacts, rather
    // than reading results that may have been overwritten.
    PxVehicleAccess::Rays(vehicle) = nullptr;
    // A sleeping body keeps what its wheels last found.
    if (actor != nullptr && actor->isSleeping())
        return;
    // A body outside a scene or moved kinematically gets no forces. Its results are still reset
    // below, unlike those of a sleeping body, which returned earlier.
    const bool moving = actor != nullptr && actor->getScene() != nullptr &&
                        (actor->getRigidDynamicFlags() & PxRigidDynamicFlag::eKINEMATIC) == 0;
    for (uint32_t w = 0; w < std::min(wheels, resultCount); ++w)
        results[w] = PxWheelQueryResult();
    if (!moving)
        return;

    const PxTransform actorPose = actor->getGlobalPose();
    const PxTransform cmass = actor->getCMassLocalPose();
    const PxTransform centrePose = PxTransformMultiply(actorPose, cmass);
    VehicleBody body;
    body.centre = centrePose.p;
    body.inertiaFrame = Multiply(actorPose.q, cmass.q);
    const PxVec3 inertia = actor->getMassSpaceInertiaTensor();
    // Inverted per principal axis, so an axis with zero inertia simply does not turn.
    body.inverseInertia = {SafeReciprocal(inertia.x), SafeReciprocal(inertia.y), SafeReciprocal(inertia.z)};
    body.inverseMass = SafeReciprocal(actor->getMass());
    body.linear = actor->getLinearVelocity();
    body.angular = actor->getAngularVelocity();
    const PxVec3 forward = Rotate(actorPose.q, PxVec3{0, 0, 1});
    // Chosen once from the speed along the actor's Z axis at the start, and kept even if the speed
    // crosses the threshold during the sub-steps.
    const uint32_t steps = simData.getSubStepCount(Dot(body.linear, forward));
    const float h = elapsed / float(steps);
    // The sub-steps see gravity as they go; the scene's step adds it again,
    // so it is taken out at the end.
    const PxVec3 fall = (actor->getActorFlags() & PxActorFlag::eDISABLE_GRAVITY) != 0 ? PxVec3{} : gravityVector;

    for (uint32_t step = 0; step < steps; ++step)
    {
        // Gravity goes in before the wheels, so the springs push against the speed it has just
        // added. Over the sub-steps this sums to fall times elapsed, the amount removed at the
        // end.
        body.linear = Add(body.linear, Scale(fall, h));
        for (uint32_t w = 0; w < wheels; ++w)
        {
            const PxVehicleWheelSim& sim = PxVehicleAccess::Sim(vehicle, w);
            PxVehicleWheelDyn& dyn = PxVehicleAccess::Dyn(vehicle, w);
            // Skips the report too, so a disabled wheel keeps the default result written above,
            // and its spin does not change.
            if (sim.disabled)
                continue;
            const float radius = sim.wheel.mRadius;
            const PxVec3 direction = pxmath::Normalised(Rotate(actorPose.q, sim.travelDirection));
            const PxVec3 centre = Add(centrePose.p, Rotate(actorPose.q, sim.centreOffset));
            const float back = sim.suspension.mMaxCompression + radius;
            PxWheelQueryResult report;
            report.suspLineStart = Sub(centre, Scale(direction, back));
            report.suspLineDir = direction;
            report.suspLineLength = back + sim.suspension.mMaxDroop + radius;
            report.localPose.p = Add(cmass.p, sim.centreOffset);
            const PxRaycastQueryResult* ray = rays != nullptr ? rays + w : nullptr;
            // Stays 0 for a wheel in the air, which then just loses speed to its damping.
            float wheelTorque = 0;
            if (ray != nullptr && ray->hasBlock)
            {
                // Compression is measured from the wheel's rest position. With back 0.8 and radius
                // 0.5, a hit at 1.3 gives jounce 0, one at 1.1 gives 0.2, and one at the ray's
                // end, 1.4, gives -0.1, full droop. Closer hits are capped at full compression.
                // The pose is fixed, so jounce is the same in each sub-step.
                const PxRaycastHit& hit = ray->block;
                // The wheel rests where its rim meets the hit; compression positive.
                const float jounce = std::min(sim.suspension.mMaxCompression, back - (hit.distance - radius));
                const PxVec3 suspensionPoint = Add(centrePose.p, Rotate(actorPose.q, sim.suspensionForcePoint));
                // Travel points away from the body, so a body sinking towards the ground gives a
                // positive speed, matching positive compression.
                const float jounceSpeed = Dot(body.VelocityAt(suspensionPoint), direction);
                const PxVec3 normal = hit.normal;
                // Spring and damper taken at the sub-step's end (the speed
                // the impulse itself leaves): stiff springs on light bodies
                // stay stable.
                const float k = sim.suspension.mSpringStrength, c = sim.suspension.mSpringDamperRate;
                // The impulse slows the very motion that feeds spring and damper; solving for that
                // moves the effect into this divisor. With h 0.01, k 30000, c 4000 and an inverse
                // mass of 0.002, c + h * k is 4300 and soft is 0.01 * 4300 * 0.002 = 0.086.
                const float soft = h * (c + h * k) * body.InverseMassAlong(suspensionPoint, normal);
                // At rest the spring already carries its share of the weight, so that load is
                // added to the compression terms. Continuing the numbers with sprung mass 400,
                // gravity 10, jounce 0.02 and speed 0.1: (4000 + 600 + 430) / 1.086 is about 4632
                // of force. The lower limit of zero stops the suspension pulling the body to the
                // ground.
                const float impulse =
                    std::max(0.0f, h * (sim.suspension.mSprungMass * gravity + k * jounce + (c + h * k) * jounceSpeed) /
                                       (1.0f + soft));
                const float spring = impulse / h;
                body.Apply(Scale(normal, impulse), suspensionPoint);

                const float restLoad = sim.suspension.mSprungMass * gravity;
                const float normalised = FilteredTireLoad(simData.getTireLoadFilterData(), spring * SafeReciprocal(restLoad));
                // The filter may return a nonzero load for an input of zero, so a spring that does
                // not push is given no tyre load explicitly.
                const float load = spring > 0 ? normalised * restLoad : 0.0f;
                // The forward axis flattened onto the ground plane, so tyre forces act along the
                // slope and not into it. On level ground with Y up and forward along Z, the
                // lateral direction comes out as X.
                const PxVec3 longDir = pxmath::Normalised(Sub(forward, Scale(normal, Dot(forward, normal))));
                const PxVec3 latDir = Cross(normal, longDir);
                const PxVec3 tirePoint = Add(centrePose.p, Rotate(actorPose.q, sim.tireForcePoint));
                // Read after the spring impulse was applied, so the slip includes the effect of
                // the suspension in this sub-step.
                const PxVec3 groundVelocity = body.VelocityAt(hit.position);
                const float vLong = Dot(groundVelocity, longDir);
                const float vLat = Dot(groundVelocity, latDir);
                // The floor keeps the slip finite near standstill. With a wheel speed of 22,
                // radius 0.5 and ground speed 10, the rim moves at 11 and the slip is (11 - 10) /
                // 10 = 0.1. A positive denominator also keeps the lateral angle within a quarter
                // turn either way.
                const float denominator = std::max(std::fabs(vLong), simData.getMinLongSlipDenominator());
                const float longSlip = (dyn.rotationSpeed * radius - vLong) / denominator;
                const float latSlip = std::atan2(vLat, denominator);
                const uint32_t surface = frictionPairs.getSurfaceType(hit.shape != nullptr ? hit.shape->getMaterial()
                                                                                            : nullptr);
                const float friction = frictionPairs.getTypePairFriction(surface, sim.tire.mType);
                float longForce = 0, latForce = 0, align = 0;
                // The shader is called when the tyre carries load; otherwise forces and torque
                // keep their zeros. It gets the wheel's own data pointer and the filtered load.
                if (PxVehicleComputeTireForce shader = vehicle.mWheelsDynData.getTireForceShaderFunction();
                    shader != nullptr && load > 0)
                    shader(dyn.tireForceData, friction, longSlip, latSlip, 0.0f, dyn.rotationSpeed, radius,
                           SafeReciprocal(radius), restLoad, normalised, load, gravity, SafeReciprocal(gravity), wheelTorque,
                           longForce, latForce, align);
                // A force that is not finite is dropped here, because once in the body's velocity
                // it would spread to the other wheels and sub-steps.
                if (std::isfinite(longForce) && std::isfinite(latForce))
                    body.Apply(Scale(Add(Scale(longDir, longForce), Scale(latDir, latForce)), h), tirePoint);
                if (!std::isfinite(wheelTorque))
                    wheelTorque = 0;

                report.isInAir = false;
                report.tireContactActor = hit.actor;
                report.tireContactShape = hit.shape;
                report.tireSurfaceMaterial = hit.shape != nullptr ? hit.shape->getMaterial() : nullptr;
                report.tireSurfaceType = surface;
                report.tireContactPoint = hit.position;
                report.tireContactNormal = normal;
                report.tireFriction = friction;
                report.suspJounce = jounce;
                report.suspSpringForce = spring;
                report.tireLongitudinalDir = longDir;
                report.tireLateralDir = latDir;
                report.longitudinalSlip = longSlip;
                report.lateralSlip = latSlip;
                // The wheel's local position starts at its rest offset and moves against the
                // travel direction by the compression, so a compressed wheel is drawn closer to
                // the body. The direction is turned back into the actor's frame first.
                report.localPose.p = Add(report.localPose.p, RotateInverse(actorPose.q, Scale(direction, -jounce)));
            }
            // The tyre's torque and the wheel's own damping, the damping implicit.
            const float inverseMoment = SafeReciprocal(sim.wheel.mMOI);
            // Dividing by the damping term can slow the wheel but not reverse it, however long the
            // sub-step. With speed 10, no torque, h 0.01, damping 0.25 and moment 1, the result is
            // 10 / 1.0025, about 9.975. A zero moment leaves the speed unchanged.
            dyn.rotationSpeed = (dyn.rotationSpeed + h * wheelTorque * inverseMoment) /
                                (1.0f + h * sim.wheel.mDampingRate * inverseMoment);
            // Wraps to within half a turn either side of zero, so the angle keeps its precision on
            // long drives. An angle of 4 becomes about -2.28.
            dyn.rotationAngle = std::remainder(dyn.rotationAngle + dyn.rotationSpeed * h, 6.28318531f);
            // The report describes the final sub-step, and wheels beyond the caller's result array
            // are simulated but not reported.
            if (step + 1 == steps && w < resultCount)
                results[w] = report;
        }
    }
    body.linear = Sub(body.linear, Scale(fall, elapsed));
    // One sum tests all six components, since a single infinity or NaN makes it not finite. The
    // actor then keeps its previous velocities.
    if (std::isfinite(body.linear.x + body.linear.y + body.linear.z + body.angular.x + body.angular.y + body.angular.z))
    {
        actor->setLinearVelocity(body.linear, false);
        actor->setAngularVelocity(body.angular, false);
    }
}
}  // namespace

// Advances each vehicle's wheels and body velocities. Run the suspension ray casts before it, as
// vehicles without fresh results behave as airborne, and the scene's step after it, as that step
// applies the gravity removed here.
void PxVehicleUpdates(float elapsed, const PxVec3& gravity,
                      const PxVehicleDrivableSurfaceToTireFrictionPairs& frictionPairs, uint32_t vehicleCount,
                      PxVehicleWheels** vehicles, PxVehicleWheelQueryResult* results, void*)
{
    // Written as a negation so that a NaN time is refused along with zero and negative ones; the
    // sub-steps divide by it.
    if (!(elapsed > 0))
        return;
    for (uint32_t v = 0; v < vehicleCount; ++v)
    {
        // Results are optional, both as a whole and per vehicle; a missing array counts as zero
        // wheels to report.
        PxWheelQueryResult* wheelResults = results != nullptr ? results[v].wheelQueryResults : nullptr;
        const uint32_t count = wheelResults != nullptr ? results[v].nbWheelQueryResults : 0;
        UpdateOneVehicle(elapsed, gravity, frictionPairs, *vehicles[v], wheelResults, count);
    }
}

// Splits the mass so that the wheels' shares sum to the total and balance about the centre of
// mass. For wheels at x = 1 and -1, two at z = 1 and two at z = -2, and 1200 in total with the
// centre at the origin, the front wheels get 400 each and the rear ones 200. Nothing is written
// for a count of zero.
void PxVehicleComputeSprungMasses(uint32_t count, const PxVec3* coordinates, const PxVec3& centreOfMass,
                                  float totalMass, uint32_t gravityDirection, float* sprungMasses)
{
    if (count == 0)
        return;
    // Rows: the sum of the masses, and their moments about the centre along
    // the two axes across gravity. m = Aᵀ (A Aᵀ)⁺ b, the smallest solution.
    const uint32_t across[2] = {gravityDirection == 0 ? 1u : 0u, gravityDirection == 2 ? 1u : 2u};
    // Entry i of row r of A: 1 for the mass sum, otherwise the wheel's offset from the centre
    // along one of the two axes. Components are read by index, which relies on x, y and z lying
    // next to each other.
    auto row = [&](int r, uint32_t i) -> double {
        if (r == 0)
            return 1.0;
        const float* c = &coordinates[i].x;
        const float* o = &centreOfMass.x;
        return double(c[across[r - 1]]) - double(o[across[r - 1]]);
    };
    // G = A Aᵀ, 3 × 3 whatever the number of wheels. The decomposition overwrites it, and from
    // then on just d and v are used.
    double g[3][3] = {};
    for (int r = 0; r < 3; ++r)
        for (int s = 0; s < 3; ++s)
            for (uint32_t i = 0; i < count; ++i)
                g[r][s] += row(r, i) * row(s, i);
    double d[3], v[3][3];
    SymmetricEigen3(g, d, v);
    const double largest = std::max({std::fabs(d[0]), std::fabs(d[1]), std::fabs(d[2])});
    // The wanted sums: the full mass, and zero moment about both axes.
    const double b[3] = {double(totalMass), 0, 0};
    // y = G⁺ b through the eigen basis, small eigenvalues dropped.
    double y[3] = {0, 0, 0};
    for (int k = 0; k < 3; ++k)
    {
        // Wheels standing in one line leave a direction in which balance cannot be set, seen as an
        // eigenvalue near zero. Dividing by it would blow up the masses, so it is skipped. The
        // limit is relative to the largest eigenvalue, so it does not depend on the units used.
        if (std::fabs(d[k]) <= largest * 1e-9)
            continue;
        const double projection = (v[0][k] * b[0] + v[1][k] * b[1] + v[2][k] * b[2]) / d[k];
        for (int r = 0; r < 3; ++r)
            y[r] += v[r][k] * projection;
    }
    // Multiplies by Aᵀ to go from the three multipliers back to one mass per wheel, so a share
    // varies linearly with the wheel's position.
    for (uint32_t i = 0; i < count; ++i)
        sprungMasses[i] = float(row(0, i) * y[0] + row(1, i) * y[1] + row(2, i) * y[2]);
}
