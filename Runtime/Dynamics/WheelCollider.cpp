/*
 * Puts a wheel into the kit vehicle of the rigid body above it and keeps that slot in step with
 * the component's fields. Creation finds the body, makes sure it has an actor, then either takes
 * over a disabled slot or builds a vehicle one slot larger and carries the old wheels across. From
 * then on, setters, transform messages and loading write through to the vehicle's simulation data,
 * while the friction curves are read in place by the tyre force function. Wheels on one body share
 * its vehicle, so adding or moving one recomputes the load split for the others too. Cleanup gives
 * the slot back, and the last wheel to leave takes the vehicle with it.
 */
#include "Runtime/Dynamics/WheelCollider.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/BaseClasses/MessageIdentifiers.h"
#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/Dynamics/KitConversions.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Dynamics/VehicleRegistry.h"
#include "Runtime/Serialize/SerializeMathTypes.h"
#include "Runtime/Utilities/LogAssert.h"

// Invariants: a wheel index is set exactly while the wheel holds a slot of
// its body's vehicle; that slot's user data is this component and its tyre
// data points at m_Friction. A body's vehicle has every slot either enabled
// with a wheel or disabled without one.

namespace
{
// Straight down in the body's own space. It serves both as the kit's suspension travel direction
// and as the direction the wheel offsets are computed along, and the two have to agree.
const PxVec3 kTravelDirection{0, -1, 0};

// Defaults shared by the constructor, both resets and the repair of non-finite loaded values, so a
// change here reaches all of them.
const WheelFrictionCurve kForwardFriction{0.4f, 1.0f, 0.8f, 0.5f, 1.0f};
const WheelFrictionCurve kSidewaysFriction{0.2f, 1.0f, 0.5f, 0.75f, 1.0f};

void OnWheelLayerChanged(Object* receiver, int, MessageData&)
{
    static_cast<WheelCollider*>(receiver)->SetupWheelLayer();
}
void OnWheelForceRecreate(Object* receiver, int, MessageData&)
{
    static_cast<WheelCollider*>(receiver)->Create(nullptr);
}
void OnWheelTransformChanged(Object* receiver, int, MessageData& data)
{
    // The step writes simulated poses back with collider messages off.
    const PhysicsManager* manager = GetPhysicsManagerPtr();
    // With no manager the message is still handled; only a manager that has turned transform
    // messages off stops it. Without this test each pose written back by the step would recompute
    // the offsets and wake the body.
    if (manager != nullptr && !manager->GetTransformMessageEnabled())
        return;
    static_cast<WheelCollider*>(receiver)->TransformChanged(data.GetInt());
}

float FiniteOrDefault(float value, float fallback)
{
    return std::isfinite(value) ? value : fallback;
}

// Repairs field by field, so one bad number in a curve does not discard the other four.
void MakeFinite(WheelFrictionCurve& curve, const WheelFrictionCurve& fallback)
{
    curve.m_ExtremumSlip = FiniteOrDefault(curve.m_ExtremumSlip, fallback.m_ExtremumSlip);
    curve.m_ExtremumValue = FiniteOrDefault(curve.m_ExtremumValue, fallback.m_ExtremumValue);
    curve.m_AsymptoteSlip = FiniteOrDefault(curve.m_AsymptoteSlip, fallback.m_AsymptoteSlip);
    curve.m_AsymptoteValue = FiniteOrDefault(curve.m_AsymptoteValue, fallback.m_AsymptoteValue);
    curve.m_Stiffness = FiniteOrDefault(curve.m_Stiffness, fallback.m_Stiffness);
}

// Exact comparison, used to make a repeated set of the same curve a no-op that leaves a sleeping
// body asleep.
bool SameCurve(const WheelFrictionCurve& a, const WheelFrictionCurve& b)
{
    return a.m_ExtremumSlip == b.m_ExtremumSlip && a.m_ExtremumValue == b.m_ExtremumValue &&
           a.m_AsymptoteSlip == b.m_AsymptoteSlip && a.m_AsymptoteValue == b.m_AsymptoteValue &&
           a.m_Stiffness == b.m_Stiffness;
}

// The slot's user data is the only link from a vehicle slot back to its component; it is null once
// the wheel has been cleaned up.
WheelCollider* WheelOfSlot(const PxVehicleWheelsDynData& dynData, uint32_t wheel)
{
    return static_cast<WheelCollider*>(dynData.getUserData(wheel));
}

PxVec3 Plus(const PxVec3& a, const PxVec3& b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
PxVec3 Times(const PxVec3& a, float s)
{
    return {a.x * s, a.y * s, a.z * s};
}
}  // namespace

// --- Friction curves and the tyre force ---

float WheelFrictionCurve::Evaluate(float slip) const
{
    // The curve is odd in slip: it is evaluated on the magnitude and the sign is put back at the
    // end. Stiffness is not applied here, so callers must scale by it themselves.
    const float a = std::fabs(slip);
    float value;
    if (m_ExtremumSlip > 0 && a < m_ExtremumSlip)
    {
        const float t = a / m_ExtremumSlip;
        // The cubic is 0 at t = 0 and 1 at t = 1, where its slope is 0, so it meets the easing
        // part without a kink. With the forward defaults, slip 0.2 gives t = 0.5 and 1.0 * (0.5 +
        // 0.25 - 0.125) = 0.625.
        value = m_ExtremumValue * (t + t * t - t * t * t);
    }
    else if (m_AsymptoteSlip > m_ExtremumSlip && a < m_AsymptoteSlip)
    {
        const float t = (a - m_ExtremumSlip) / (m_AsymptoteSlip - m_ExtremumSlip);
        // Smooth step from the extremum value to the asymptote value. With the forward defaults,
        // slip 0.6 gives t = 0.5, a blend of 0.5 and a value of 1.0 - 0.5 * 0.5 = 0.75; from slip
        // 0.8 on it stays at 0.5.
        value = m_ExtremumValue + (m_AsymptoteValue - m_ExtremumValue) * (3 * t * t - 2 * t * t * t);
    }
    else
        value = m_AsymptoteValue;
    return slip >= 0 ? value : -value;
}

// Turns the two slips into forces by scaling each curve's value by the tyre load, then limits the
// pair together. Of the kit's inputs only the slips, the wheel radius and the load are used;
// friction, camber and gravity have no effect on the result.
void VehicleComputeTireForce(const void* shaderData, float, float longSlip, float latSlip, float, float,
                             float wheelRadius, float, float, float, float tireLoad, float, float, float& wheelTorque,
                             float& tireLongForceMag, float& tireLatForceMag, float& tireAlignMoment)
{
    // The pointer must lead to two adjacent curves, forward first, which is the layout of
    // m_Friction. A null or single curve would be read out of bounds.
    const auto* curves = static_cast<const WheelFrictionCurve*>(shaderData);
    const WheelFrictionCurve& forward = curves[0];
    const WheelFrictionCurve& sideways = curves[1];
    const float f = forward.Evaluate(longSlip);
    const float s = sideways.Evaluate(latSlip);
    // A curve whose extremum value is 0 gives no share of the friction circle.
    const float normalLong = forward.m_ExtremumValue != 0 ? f / forward.m_ExtremumValue : 0.0f;
    // The sideways share and force are negated because the lateral force opposes the lateral slip.
    const float normalLat = sideways.m_ExtremumValue != 0 ? -s / sideways.m_ExtremumValue : 0.0f;
    float longForce = f * tireLoad;
    float latForce = -s * tireLoad;
    const float circle = normalLong * normalLong + normalLat * normalLat;
    // Each share is the force relative to its own curve's peak, so a tyre cannot give full grip
    // both ways at once. With the default curves, long slip 0.4 and lateral slip 0.2 both sit at
    // the peak: the circle is 2, the root about 1.414, and a load of 1000 gives about 707 forward
    // and -707 sideways instead of 1000 each.
    if (circle > 1)
    {
        const float root = std::sqrt(circle);
        longForce /= root;
        latForce /= root;
    }
    // Stiffness comes after the limit, so it scales the final force and does not change how grip
    // is shared between the two directions.
    tireLongForceMag = longForce * forward.m_Stiffness;
    tireLatForceMag = latForce * sideways.m_Stiffness;
    // The reaction of the ground force on the wheel: a forward force of 707 at radius 0.5 slows
    // the spin with a torque of about -353.5.
    wheelTorque = -(tireLongForceMag * wheelRadius);
    tireAlignMoment = 0;
}

// Returns null when the allocation fails, and callers must check. The block is raw memory, so each
// element is constructed in place; it has to be released with FreeWheelQueryResults, which uses
// the same memory label.
PxWheelQueryResult* AllocateWheelQueryResults(uint32_t count)
{
    void* memory = malloc_internal(sizeof(PxWheelQueryResult) * count, 16, kMemPhysics, 0, __FILE__, __LINE__);
    if (memory == nullptr)
        return nullptr;
    auto* results = static_cast<PxWheelQueryResult*>(memory);
    for (uint32_t i = 0; i < count; ++i)
        new (results + i) PxWheelQueryResult();
    return results;
}

// Accepts null. It clears only the pointer variable passed in, so other copies of the pointer must
// be replaced by the caller.
void FreeWheelQueryResults(PxWheelQueryResult*& results)
{
    if (results != nullptr)
        free_alloc_internal(results, kMemPhysics);
    results = nullptr;
}

// --- Class ---

void WheelCollider::RegisterClass()
{
    RegisterObjectClass<WheelCollider>("WheelCollider", false);
}

void WheelCollider::InitializeClass()
{
    GameObject::RegisterMessageHandler(kClassID, kLayerChanged, &OnWheelLayerChanged, 0);
    GameObject::RegisterMessageHandler(kClassID, kForceRecreateCollider, &OnWheelForceRecreate, 0);
    // The transform handler reads its change mask with GetInt, so it is registered with an int
    // parameter; the other two ignore their data.
    GameObject::RegisterMessageHandler(kClassID, kTransformChanged, &OnWheelTransformChanged, kMessageParameterInt);
}

void RegisterClass_WheelCollider()
{
    RegisterInitializeClassCallback(ClassID_WheelCollider, &WheelCollider::RegisterClass,
                                    &WheelCollider::InitializeClass, nullptr, nullptr);
}

WheelCollider::WheelCollider(MemLabelId label, ObjectCreationMode mode) : Collider(label, mode)
{
    // The curve type's own defaults are all zero, which would give a tyre without any force.
    m_Friction[0] = kForwardFriction;
    m_Friction[1] = kSidewaysFriction;
}

WheelCollider::~WheelCollider()
{
    // Frees the slot while m_Friction still exists, since the vehicle points into this object.
    // After an earlier Cleanup this does nothing.
    WheelCollider::Cleanup();
}

template <class TransferFunction>
void WheelCollider::Transfer(TransferFunction& transfer)
{
    // Calls the component's transfer directly, passing over Collider's, and therefore handles
    // m_Enabled itself below. The names and their order form the serialized layout, so changing
    // them affects stored data.
    Ludra::Component::Transfer(transfer);
    transfer.Transfer(m_Center, "m_Center", TransferMetaFlags(0x200000));
    transfer.Transfer(m_Radius, "m_Radius", TransferMetaFlags(2048));
    transfer.Transfer(m_SuspensionSpring, "m_SuspensionSpring", TransferMetaFlags(2048));
    transfer.Transfer(m_SuspensionDistance, "m_SuspensionDistance", TransferMetaFlags(2048));
    transfer.Transfer(m_ForceAppPointDistance, "m_ForceAppPointDistance", TransferMetaFlags(2048));
    transfer.Transfer(m_Mass, "m_Mass", TransferMetaFlags(2048));
    transfer.Transfer(m_WheelDampingRate, "m_WheelDampingRate", TransferMetaFlags(2048));
    transfer.Transfer(m_Friction[0], "m_ForwardFriction");
    transfer.Transfer(m_Friction[1], "m_SidewaysFriction");
    transfer.Transfer(m_Enabled, "m_Enabled", TransferMetaFlags(257));
    transfer.Align();
}
const ObjectTransferRedirects<WheelCollider> WheelCollider::kTransferRedirects;

// Writes the fields directly and does not touch a live vehicle. SmartReset sets the same values
// through the setters, so the two lists have to be kept equal.
void WheelCollider::Reset()
{
    Super::Reset();
    m_Center = Vector3f(0, 0, 0);
    m_Radius = 0.5f;
    m_SuspensionSpring.spring = 35000;
    m_SuspensionSpring.damper = 4500;
    m_SuspensionSpring.targetPosition = 0.5f;
    m_SuspensionDistance = 0.3f;
    m_ForceAppPointDistance = 0;
    m_Mass = 20;
    m_WheelDampingRate = 0.25f;
    m_Friction[0] = kForwardFriction;
    m_Friction[1] = kSidewaysFriction;
}

void WheelCollider::SmartReset()
{
    Super::SmartReset();
    SetCenter(Vector3f(0, 0, 0));
    SetRadius(0.5f);
    JointSpring spring;
    spring.spring = 35000;
    spring.damper = 4500;
    spring.targetPosition = 0.5f;
    SetSuspensionSpring(spring);
    SetSuspensionDistance(0.3f);
    SetForceAppPointDistance(0);
    SetMass(20);
    SetWheelDampingRate(0.25f);
    SetForwardFriction(kForwardFriction);
    SetSidewaysFriction(kSidewaysFriction);
}

void WheelCollider::CheckConsistency()
{
    Super::CheckConsistency();
    // A file's nan would reach the kit's suspension and spread through the body.
    if (!IsFinite(m_Center))
        m_Center = Vector3f(0, 0, 0);
    m_Radius = FiniteOrDefault(m_Radius, 0.5f);
    m_SuspensionSpring.spring = FiniteOrDefault(m_SuspensionSpring.spring, 35000);
    m_SuspensionSpring.damper = FiniteOrDefault(m_SuspensionSpring.damper, 4500);
    m_SuspensionSpring.targetPosition = FiniteOrDefault(m_SuspensionSpring.targetPosition, 0.5f);
    m_SuspensionDistance = FiniteOrDefault(m_SuspensionDistance, 0.3f);
    m_ForceAppPointDistance = FiniteOrDefault(m_ForceAppPointDistance, 0);
    // The non-finite test has to come before the floor: an infinite mass becomes 20, while a mass
    // of 0 or less becomes 1e-5, which keeps the wheel's inertia above zero.
    m_Mass = std::max(1e-5f, FiniteOrDefault(m_Mass, 20));
    m_WheelDampingRate = std::max(0.001f, FiniteOrDefault(m_WheelDampingRate, 0.25f));
    MakeFinite(m_Friction[0], kForwardFriction);
    MakeFinite(m_Friction[1], kSidewaysFriction);
    // The target is the fraction of the travel given to droop, so a value outside 0 to 1 would
    // make either the compression or the droop limit negative.
    m_SuspensionSpring.targetPosition = std::clamp(m_SuspensionSpring.targetPosition, 0.0f, 1.0f);
}

// --- Life ---

void WheelCollider::AwakeFromLoad(AwakeFromLoadMode mode)
{
    // Loading changes the fields without going through the setters, so a wheel that already has a
    // slot needs them pushed into the vehicle.
    if (m_WheelIndex != -1)
        ApplyAll();
    Super::AwakeFromLoad(mode);
}

// Friction is missing here because the vehicle reads the curves straight from m_Friction.
void WheelCollider::ApplyAll()
{
    PxVehicleNoDrive* vehicle = LiveVehicle();
    if (vehicle == nullptr)
        return;
    PxVehicleWheelsSimData& simData = vehicle->mWheelsSimData;
    const uint32_t wheel = uint32_t(m_WheelIndex);
    ApplyForcePoints(simData);
    ApplySuspension(simData);
    PxVehicleWheelData data = simData.getWheelData(wheel);
    data.mRadius = GetGlobalRadius();
    data.mMass = m_Mass;
    // Moment of inertia of a solid cylinder about its axle, half the mass times the radius
    // squared: 20 and 0.5 give 2.5. It depends on both values, so it is recomputed wherever either
    // one changes.
    data.mMOI = 0.5f * m_Mass * data.mRadius * data.mRadius;
    data.mDampingRate = m_WheelDampingRate;
    simData.setWheelData(wheel, data);
    WakeBody();
}

void WheelCollider::MainThreadCleanup()
{
    Cleanup();
    Super::MainThreadCleanup();
}

void WheelCollider::Deactivate(DeactivateOperation operation)
{
    Super::Deactivate(operation);
    Cleanup();
}

void WheelCollider::CreatePhysXObjIfNeeded()
{
    CreateWheelIfNeeded();
}

// Does nothing for a wheel that already has a slot. The result is still -1 when the component is
// inactive or disabled, or when creation fails.
int WheelCollider::CreateWheelIfNeeded()
{
    if (m_WheelIndex == -1 && GetGameObjectPtr() != nullptr && IsActive() && m_Enabled)
        Create(nullptr);
    return m_WheelIndex;
}

// Gives up any current slot before looking for a body, so a failed call leaves the wheel without a
// vehicle rather than attached to the old one.
void WheelCollider::Create(const Rigidbody* ignoreBody)
{
    Cleanup();
    if (FindNewAttachedRigidbody(ignoreBody) == nullptr)
    {
        ErrorStringObject("WheelCollider requires an attached Rigidbody to function.", GetInstanceID());
        return;
    }
    FinalizeCreate(ignoreBody);
}

void WheelCollider::FinalizeCreate(const Rigidbody* ignoreBody)
{
    Rigidbody* body = FindNewAttachedRigidbody(ignoreBody);
    if (body == nullptr || PhysicsManager::GetDynamicsSDK() == nullptr)
        return;
    // The vehicle is set up on the body's actor, so the actor has to exist first; the body may
    // have had none until now.
    body->Create(true);
    // Set before the wheel is added because the offset and mass code reads m_Body. Every failure
    // from here on must clear it by hand, as Cleanup returns early while the index is -1.
    m_Body = body;
    if (body->GetActor() == nullptr)
    {
        ErrorStringObject("Could not create actor. Maybe you are using too many colliders or rigidbodies in your scene?",
                          GetInstanceID());
        m_Body = nullptr;
        return;
    }
    PxVehicleNoDrive* vehicle = body->GetVehicle();
    if (vehicle != nullptr)
    {
        PxVehicleWheelsSimData& simData = vehicle->mWheelsSimData;
        // A disabled slot left by a removed wheel is reused before the vehicle is grown, which
        // avoids rebuilding it. With slots 0 to 3 and slot 1 disabled, the new wheel gets index 1.
        for (uint32_t slot = 0; slot < simData.getNbWheels(); ++slot)
        {
            if (simData.getIsWheelDisabled(slot))
            {
                AddWheelToExistingVehicle(*body, simData, vehicle->mWheelsDynData, body->GetVehicleIndex(), slot);
                WakeBody();
                return;
            }
        }
    }
    AddWheelToRecreatedVehicle(*body);
}

// Grows the body's vehicle by one slot, or makes its first one. The new vehicle is built beside
// the old one, which is freed only after its wheels' data has been copied. Three existing wheels
// give n = 3, four slots in the new vehicle and index 3 for this wheel; the others keep their
// indices, so their m_WheelIndex stays right.
void WheelCollider::AddWheelToRecreatedVehicle(Rigidbody& body)
{
    PxVehicleNoDrive* old = body.GetVehicle();
    const uint32_t n = old != nullptr ? old->mWheelsSimData.getNbWheels() : 0;
    if (n >= kMaxWheelsPerActor)
    {
        ErrorStringObject("Could not create wheel collider.  Maximum number of wheels per actor is 20.",
                          GetInstanceID());
        m_Body = nullptr;
        return;
    }
    PxVehicleNoDrive* vehicle = PxVehicleNoDrive::allocate(n + 1);
    PxVehicleWheelsSimData* simData = PxVehicleWheelsSimData::allocate(n + 1);
    PxWheelQueryResult* results = AllocateWheelQueryResults(n + 1);
    // Nothing on the body has changed yet, so on failure the partial allocations are released and
    // the other wheels go on with the old vehicle.
    if (vehicle == nullptr || simData == nullptr || results == nullptr)
    {
        if (vehicle != nullptr)
            vehicle->free();
        if (simData != nullptr)
            simData->free();
        FreeWheelQueryResults(results);
        m_Body = nullptr;
        return;
    }
    // The old index and results have to be fetched before SetVehicle replaces them on the body.
    const int oldIndex = body.GetVehicleIndex();
    PxWheelQueryResult* oldResults = body.GetWheelQueryResults();
    if (oldResults != nullptr)
        std::copy(oldResults, oldResults + n, results);
    FreeWheelQueryResults(oldResults);
    // Registering comes before the wheel data is filled in, because the index it returns goes into
    // every wheel's query filter.
    const int index = AddVehicle(*vehicle, n + 1, results);
    body.SetVehicle(vehicle, results, index);

    simData->setMinLongSlipDenominator(4.0f);
    if (old != nullptr)
    {
        simData->setTireLoadFilterData(old->mWheelsSimData.getTireLoadFilterData());
        for (uint32_t i = 0; i < n; ++i)
        {
            simData->copy(old->mWheelsSimData, i, i);
            vehicle->mWheelsDynData.setUserData(i, old->mWheelsDynData.getUserData(i));
            PxFilterData filter = old->mWheelsSimData.getSceneQueryFilterData(i);
            // The copied filter still names the old vehicle's index, so its identifier is
            // rewritten; the layer and component pointer in the other words carry over.
            filter.word2 = VehicleIdentifierWord(filter.word2, index);
            simData->setSceneQueryFilterData(i, filter);
        }
    }
    // Works on the separate simulation data that setup is about to take in. The user data of the
    // old slots is already in place, so the load split covers every wheel.
    AddWheelToExistingVehicle(body, *simData, vehicle->mWheelsDynData, index, n);

    vehicle->setup(PhysicsManager::GetDynamicsSDK(), body.GetActor(), *simData);
    // Setup copies the simulation data into the vehicle, so this block is no longer needed.
    simData->free();
    vehicle->setToRestState();
    if (old != nullptr)
    {
        for (uint32_t i = 0; i < n; ++i)
        {
            // Restored after setToRestState, which clears the wheels' rotation; in the other order
            // the existing wheels would stop spinning and jump back to angle 0 whenever a wheel is
            // added.
            vehicle->mWheelsDynData.setWheelRotationSpeed(i, old->mWheelsDynData.getWheelRotationSpeed(i));
            vehicle->mWheelsDynData.setWheelRotationAngle(i, old->mWheelsDynData.getWheelRotationAngle(i));
            // Each old slot goes on pointing at the curves of its own component, not at this
            // one's.
            vehicle->mWheelsDynData.setTireForceShaderData(i, old->mWheelsDynData.getTireForceShaderData(i));
        }
    }
    vehicle->mWheelsDynData.setTireForceShaderData(n, m_Friction);
    vehicle->mWheelsDynData.setTireForceShaderFunction(&VehicleComputeTireForce);
    if (old != nullptr)
    {
        // The old vehicle is last needed by the loop above. It leaves the registry before it is
        // freed, so the registry does not keep a dead vehicle.
        RemoveVehicle(*old, oldIndex);
        old->free();
    }
    WakeBody();
}

// Fills one slot from this component, for a reused slot as well as for a new one. The caller must
// have set m_Body, since the offsets are measured from that body.
void WheelCollider::AddWheelToExistingVehicle(Rigidbody& body, PxVehicleWheelsSimData& simData,
                                              PxVehicleWheelsDynData& dynData, int vehicleIndex, uint32_t wheel)
{
    simData.enableWheel(wheel);
    // Five substeps per update below a forward speed of 5, one above it. The setting belongs to
    // the whole vehicle, and each added wheel writes the same values.
    simData.setSubStepCount(5.0f, 5, 1);
    // Needed before the Apply calls below, which use m_WheelIndex as the slot to write.
    m_WheelIndex = int(wheel);

    ApplySuspension(simData);
    PxVehicleSuspensionData suspension = simData.getSuspensionData(wheel);
    // Only a starting value: UpdateSpringsAndMasses at the end replaces it with this wheel's
    // share.
    suspension.mSprungMass = body.GetMass();
    suspension.mCamberAtRest = suspension.mCamberAtMaxCompression = suspension.mCamberAtMaxDroop = 0;
    simData.setSuspensionData(wheel, suspension);

    const float radius = GetGlobalRadius();
    PxVehicleWheelData data;
    data.mRadius = radius;
    data.mWidth = 0.1f;
    data.mMass = std::max(1e-5f, m_Mass);
    data.mMOI = 0.5f * data.mMass * radius * radius;
    data.mDampingRate = 0.25f;
    data.mMaxBrakeTorque = 1500;
    data.mMaxHandBrakeTorque = data.mMaxSteer = data.mToeAngle = 0;
    simData.setWheelData(wheel, data);

    // VehicleComputeTireForce takes none of these stiffness values; grip is tuned through the
    // friction curves.
    PxVehicleTireData tire;
    tire.mLatStiffX = 2.0f;
    tire.mLatStiffY = 17.904930f;
    tire.mLongitudinalStiffnessPerUnitGravity = 1000.0f;
    tire.mCamberStiffnessPerUnitGravity = 5.7295775f;
    tire.mType = 0;
    simData.setTireData(wheel, tire);

    simData.setSuspTravelDirection(wheel, kTravelDirection);
    ApplyForcePoints(simData);
    // Must precede UpdateSpringsAndMasses, which finds wheels through this pointer and would
    // otherwise leave the new one out of the split.
    dynData.setUserData(wheel, this);
    // -1 tells the kit that no shape on the actor belongs to this wheel, so it has no shape pose
    // to update.
    simData.setWheelShapeMapping(wheel, -1);

    PxFilterData filter;
    filter.word0 = GetGameObject().GetLayer();
    // The component's address is split over words 1 and 3, with word 0 holding the layer and word
    // 2 the vehicle.
    SelfPointerToWords(this, filter.word1, filter.word3);
    // The upper 16 bits hold the index plus one, so the first vehicle is not 0: index 0 gives
    // 0x10000 and index 2 gives 0x30000.
    filter.word2 = uint32_t(vehicleIndex + 1) << 16;
    simData.setSceneQueryFilterData(wheel, filter);

    UpdateSpringsAndMasses(body, simData, dynData, body.GetMass());
    dynData.setTireForceShaderData(wheel, m_Friction);
}

// May be called repeatedly; without a slot it returns at once. The slot is disabled, not removed,
// so the other wheels keep their indices and a later wheel can take it over.
void WheelCollider::Cleanup()
{
    if (m_WheelIndex == -1)
        return;
    const uint32_t wheel = uint32_t(m_WheelIndex);
    // The members are cleared first and the work goes on with local copies, so the wheel counts as
    // detached even when the body has no vehicle left.
    Rigidbody* body = m_Body;
    m_Body = nullptr;
    m_WheelIndex = -1;
    PxVehicleNoDrive* vehicle = body != nullptr ? body->GetVehicle() : nullptr;
    if (vehicle == nullptr)
        return;
    vehicle->mWheelsDynData.setUserData(wheel, nullptr);
    vehicle->mWheelsSimData.disableWheel(wheel);
    bool anyEnabled = false;
    for (uint32_t i = 0; i < vehicle->mWheelsSimData.getNbWheels() && !anyEnabled; ++i)
        anyEnabled = !vehicle->mWheelsSimData.getIsWheelDisabled(i);
    if (!anyEnabled)
    {
        // Unregister, free, then forget: the index is read from the body, so ForgetVehicle has to
        // come last.
        RemoveVehicle(*vehicle, body->GetVehicleIndex());
        vehicle->free();
        body->ForgetVehicle();
    }
    else if (body->GetActor() != nullptr && body->GetActor()->getScene() != nullptr)
        body->GetActor()->wakeUp();
}

void WheelCollider::TransformChanged(int mask)
{
    if ((mask & kParentingChanged) != 0)
    {
        // Reparenting matters only when it leads to a different body; then the slot must move to
        // that body's vehicle.
        if (FindNewAttachedRigidbody(nullptr) != m_Body)
            RecreateCollider(nullptr);
        return;
    }
    PxVehicleNoDrive* vehicle = LiveVehicle();
    if (vehicle == nullptr)
        return;
    PxVehicleWheelsSimData& simData = vehicle->mWheelsSimData;
    ApplyForcePoints(simData);
    // Moving one wheel shifts how the weight rests on all of them, so every wheel's sprung mass is
    // solved again.
    UpdateVehicleSpringCMOffsetsAndMasses(*m_Body, *vehicle, m_Body->GetMass());
    // This bit gates the values that depend on world scale but not on position: radius, inertia
    // and suspension travel.
    if ((mask & 0x8) != 0)
    {
        const uint32_t wheel = uint32_t(m_WheelIndex);
        PxVehicleWheelData data = simData.getWheelData(wheel);
        data.mRadius = GetGlobalRadius();
        data.mMOI = 0.5f * data.mMass * data.mRadius * data.mRadius;
        simData.setWheelData(wheel, data);
        ApplySuspension(simData);
    }
    WakeBody();
}

void WheelCollider::SetupWheelLayer()
{
    if (PxVehicleNoDrive* vehicle = LiveVehicle())
    {
        const uint32_t wheel = uint32_t(m_WheelIndex);
        // Read, change one word and write back, so the vehicle identifier and component pointer
        // survive.
        PxFilterData filter = vehicle->mWheelsSimData.getSceneQueryFilterData(wheel);
        filter.word0 = GetGameObject().GetLayer();
        vehicle->mWheelsSimData.setSceneQueryFilterData(wheel, filter);
    }
}

// --- Offsets and masses ---

float WheelCollider::GetGlobalRadius() const
{
    const float s = GetGameObject().QueryComponentTransform()->GetWorldScaleLossy().y;
    // The absolute value handles mirrored scales, and the floor keeps a flattened object from
    // giving a zero radius: 0.5 at a y scale of -2 gives 1, at 0 it gives 1e-5.
    return std::max(1e-5f, std::fabs(m_Radius * s));
}

float WheelCollider::GetGlobalSuspensionDistance() const
{
    const float s = GetGameObject().QueryComponentTransform()->GetWorldScaleLossy().y;
    return std::max(1e-5f, std::fabs(m_SuspensionDistance * s));
}

float WheelCollider::GetGlobalForceAppPointDistance() const
{
    const float s = GetGameObject().QueryComponentTransform()->GetWorldScaleLossy().y;
    return std::max(1e-5f, std::fabs(m_ForceAppPointDistance * s));
}

void WheelCollider::ComputeWheelCentreOfMassOffset(const Rigidbody& body, const PxVec3& direction, float target,
                                                   float distance, float forcePoint, float radius,
                                                   PxVec3& centreOffset, PxVec3& forceOffset) const
{
    const Transform& own = *GetGameObject().QueryComponentTransform();
    const Transform& bodyTransform = *body.GetGameObject().QueryComponentTransform();
    const Vector3f world = own.TransformPoint(m_Center);
    // The unscaled matrix takes out the body's position and rotation but not its scale, so the
    // offsets stay in world units, as the kit's simulation needs.
    const Vector3f p = bodyTransform.GetWorldToLocalMatrixNoScale().MultiplyPoint3(world);
    const Vector3f c = body.GetCenterOfMass();
    // The rest position lies below m_Center by the compression part of the travel. With target 0.5
    // and distance 0.3 that is 0.15, the same as mMaxCompression in ApplySuspension, so a fully
    // compressed wheel sits exactly at m_Center.
    centreOffset = Plus(ToKit(p - c), Times(direction, (1 - target) * distance));
    // With a force point distance near 0 the force acts one radius below the wheel centre, at the
    // tyre's lowest point; a larger distance raises it towards and past the centre.
    forceOffset = Plus(centreOffset, Times(direction, radius - forcePoint));
}

void WheelCollider::ApplySuspension(PxVehicleWheelsSimData& simData) const
{
    const uint32_t wheel = uint32_t(m_WheelIndex);
    PxVehicleSuspensionData suspension = simData.getSuspensionData(wheel);
    const float distance = GetGlobalSuspensionDistance();
    suspension.mSpringStrength = m_SuspensionSpring.spring;
    suspension.mSpringDamperRate = m_SuspensionSpring.damper;
    // The two limits always add up to the whole distance. A target of 0.25 with distance 0.3 gives
    // 0.225 of compression and 0.075 of droop.
    suspension.mMaxCompression = distance * (1 - m_SuspensionSpring.targetPosition);
    suspension.mMaxDroop = distance * m_SuspensionSpring.targetPosition;
    simData.setSuspensionData(wheel, suspension);
}

// Depends on the centre, target, distance, force point and radius, so a change to any of them must
// come through here. Needs both m_Body and m_WheelIndex set.
void WheelCollider::ApplyForcePoints(PxVehicleWheelsSimData& simData) const
{
    const uint32_t wheel = uint32_t(m_WheelIndex);
    PxVec3 centre, force;
    ComputeWheelCentreOfMassOffset(*m_Body, kTravelDirection, m_SuspensionSpring.targetPosition,
                                   GetGlobalSuspensionDistance(), GetGlobalForceAppPointDistance(), GetGlobalRadius(),
                                   centre, force);
    simData.setWheelCentreOffset(wheel, centre);
    simData.setSuspForceAppPointOffset(wheel, force);
    simData.setTireForceAppPointOffset(wheel, force);
}

void WheelCollider::UpdateVehicleSpringCMOffsetsAndMasses(Rigidbody& body, PxVehicleWheels& vehicle, float mass)
{
    UpdateSpringsAndMasses(body, vehicle.mWheelsSimData, vehicle.mWheelsDynData, mass);
}

void WheelCollider::UpdateSpringsAndMasses(Rigidbody& body, PxVehicleWheelsSimData& simData,
                                           const PxVehicleWheelsDynData& dynData, float mass)
{
    std::vector<uint32_t> slots;
    std::vector<PxVec3> offsets;
    // Takes in only enabled slots whose component belongs to this body, and refreshes their
    // offsets first so that the solve sees current positions.
    for (uint32_t i = 0; i < simData.getNbWheels(); ++i)
    {
        WheelCollider* wheel = WheelOfSlot(dynData, i);
        if (simData.getIsWheelDisabled(i) || wheel == nullptr || wheel->m_Body != &body)
            continue;
        wheel->ApplyForcePoints(simData);
        slots.push_back(i);
        offsets.push_back(simData.getWheelCentreOffset(i));
    }
    if (slots.empty())
        return;
    std::vector<float> masses(slots.size());
    // Splits the mass so that the wheels balance about the origin, which is the centre of mass
    // because the offsets are measured from it. The 1 selects y as the gravity axis.
    PxVehicleComputeSprungMasses(uint32_t(slots.size()), offsets.data(), PxVec3{0, 0, 0}, mass, 1, masses.data());
    // A balance can need negative masses, for example when the centre of mass lies outside the
    // wheels. The split then becomes even: 1500 over four wheels is 375 each.
    if (std::any_of(masses.begin(), masses.end(), [](float m) { return m < 0; }))
        std::fill(masses.begin(), masses.end(), mass / float(slots.size()));
    for (size_t k = 0; k < slots.size(); ++k)
    {
        // Results are packed by position in the list, not by slot: with slots 0, 2 and 3 in use,
        // masses[1] belongs to slot 2.
        PxVehicleSuspensionData suspension = simData.getSuspensionData(slots[k]);
        suspension.mSprungMass = std::max(1e-5f, masses[k]);
        simData.setSuspensionData(slots[k], suspension);
    }
}

// --- Setters ---

PxVehicleNoDrive* WheelCollider::LiveVehicle() const
{
    if (m_WheelIndex == -1 || m_Body == nullptr || m_Body->GetActor() == nullptr)
        return nullptr;
    return m_Body->GetVehicle();
}

void WheelCollider::WakeBody() const
{
    if (LiveVehicle() == nullptr)
        return;
    PxRigidDynamic* actor = m_Body->GetActor();
    // The kit allows waking only for a dynamic actor that is in a scene, so kinematic bodies and
    // actors outside a scene are left alone.
    if (actor->getScene() != nullptr && (actor->getRigidDynamicFlags() & PxRigidDynamicFlag::eKINEMATIC) == 0)
        actor->wakeUp();
}

void WheelCollider::SetCenter(const Vector3f& centre)
{
    if (centre == m_Center)
        return;
    m_Center = centre;
    if (LiveVehicle() != nullptr)
        TransformChanged(3);
}

void WheelCollider::SetRadius(float radius)
{
    if (radius == m_Radius)
        return;
    m_Radius = radius;
    if (PxVehicleNoDrive* vehicle = LiveVehicle())
    {
        PxVehicleWheelsSimData& simData = vehicle->mWheelsSimData;
        // The force point lies one radius below the wheel centre, so it moves with the radius.
        ApplyForcePoints(simData);
        const uint32_t wheel = uint32_t(m_WheelIndex);
        PxVehicleWheelData data = simData.getWheelData(wheel);
        data.mRadius = GetGlobalRadius();
        data.mMOI = 0.5f * data.mMass * data.mRadius * data.mRadius;
        simData.setWheelData(wheel, data);
        WakeBody();
    }
}

void WheelCollider::SetSuspensionSpring(const JointSpring& spring)
{
    if (spring.spring == m_SuspensionSpring.spring && spring.damper == m_SuspensionSpring.damper &&
        spring.targetPosition == m_SuspensionSpring.targetPosition)
        return;
    m_SuspensionSpring = spring;
    if (PxVehicleNoDrive* vehicle = LiveVehicle())
    {
        // Target position enters both the rest offset and the travel limits; updating only one
        // would shift the wheel's range away from m_Center. The same holds for the suspension
        // distance.
        ApplyForcePoints(vehicle->mWheelsSimData);
        ApplySuspension(vehicle->mWheelsSimData);
        WakeBody();
    }
}

void WheelCollider::SetSuspensionDistance(float distance)
{
    if (distance == m_SuspensionDistance)
        return;
    m_SuspensionDistance = distance;
    if (PxVehicleNoDrive* vehicle = LiveVehicle())
    {
        ApplyForcePoints(vehicle->mWheelsSimData);
        ApplySuspension(vehicle->mWheelsSimData);
        WakeBody();
    }
}

void WheelCollider::SetForceAppPointDistance(float distance)
{
    if (distance == m_ForceAppPointDistance)
        return;
    m_ForceAppPointDistance = distance;
    if (PxVehicleNoDrive* vehicle = LiveVehicle())
    {
        ApplyForcePoints(vehicle->mWheelsSimData);
        WakeBody();
    }
}

void WheelCollider::SetMass(float mass)
{
    // The floor is applied before the comparison, so setting 0 twice stores 1e-5 once and the
    // second call does nothing.
    const float stored = std::max(1e-5f, mass);
    if (stored == m_Mass)
        return;
    m_Mass = stored;
    if (PxVehicleNoDrive* vehicle = LiveVehicle())
    {
        const uint32_t wheel = uint32_t(m_WheelIndex);
        PxVehicleWheelData data = vehicle->mWheelsSimData.getWheelData(wheel);
        const float radius = GetGlobalRadius();
        data.mMass = m_Mass;
        data.mMOI = 0.5f * m_Mass * radius * radius;
        vehicle->mWheelsSimData.setWheelData(wheel, data);
        WakeBody();
    }
}

void WheelCollider::SetWheelDampingRate(float rate)
{
    const float stored = std::max(0.001f, rate);
    if (stored == m_WheelDampingRate)
        return;
    m_WheelDampingRate = stored;
    if (PxVehicleNoDrive* vehicle = LiveVehicle())
    {
        const uint32_t wheel = uint32_t(m_WheelIndex);
        PxVehicleWheelData data = vehicle->mWheelsSimData.getWheelData(wheel);
        data.mDampingRate = m_WheelDampingRate;
        vehicle->mWheelsSimData.setWheelData(wheel, data);
        WakeBody();
    }
}

void WheelCollider::SetForwardFriction(const WheelFrictionCurve& curve)
{
    if (SameCurve(curve, m_Friction[0]))
        return;
    // The vehicle's tyre data points at this array, so the next step uses the new curve without a
    // write to the vehicle. Waking is still needed, or a sleeping body would not react.
    m_Friction[0] = curve;
    WakeBody();
}

void WheelCollider::SetSidewaysFriction(const WheelFrictionCurve& curve)
{
    if (SameCurve(curve, m_Friction[1]))
        return;
    m_Friction[1] = curve;
    WakeBody();
}
