/*
 * Works out the wind that zones make at a bounding box and keeps the list they are found through.
 * Enabling a zone puts its node on the manager's list and disabling takes it off, and both move
 * the change count. WindManager::ComputeWindForce reads the level time once and adds up what each
 * listed zone gives for the box. The manager is a single object, made at start-up or by the first
 * call of GetInstance.
 */
#include "Runtime/Wind/WindZone.h"

#include <cmath>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/BaseClasses/ObjectDefines.h"
#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Runtime/Wind/WindManager.h"

namespace
{
WindManager* gWindManager = nullptr;
RegisterRuntimeInitializeAndCleanup gWindManagerLifetime(&WindManager::StaticInitialize, &WindManager::StaticDestroy,
                                                         0);

// The phase puts trees at different places out of step with each other.
float PulseFactor(const AABB& bounds, float time, float magnitude, float frequency)
{
    const Vector3f& c = bounds.GetCenter();
    // The phase grows by pi times the frequency each second: at the default 0.01 the fastest
    // cosine takes 200 seconds to come round.
    const float phase = c.z * 0.1f + (c.x * 0.1f + time * 3.1415927f * frequency);
    // At phase 0 the cosines add up to 3, so a magnitude of 0.5 gives 1 + 0.5 * 0.999 = 1.4995.
    return 1.0f + magnitude * (((std::cos(phase) + std::cos(0.375f * phase)) + std::cos(0.05f * phase)) * 0.333f);
}

// A quarter of the bounds' height above their centre.
Vector3f TargetPoint(const AABB& bounds)
{
    const Vector3f& c = bounds.GetCenter();
    const float height = (c.y + bounds.GetExtent().y) - (c.y - bounds.GetExtent().y);
    return Vector3f(c.x, c.y + height * 0.25f, c.z);
}
}  // namespace

template <class TransferFunction>
void WindZone::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // The order of these calls is the order of the stored fields, so moving one would misread data
    // already written.
    transfer.Transfer(m_Mode, "m_Mode");
    transfer.Transfer(m_Radius, "m_Radius");
    transfer.Transfer(m_WindMain, "m_WindMain");
    transfer.Transfer(m_WindTurbulence, "m_WindTurbulence");
    transfer.Transfer(m_WindPulseMagnitude, "m_WindPulseMagnitude");
    transfer.Transfer(m_WindPulseFrequency, "m_WindPulseFrequency");
}
const ObjectTransferRedirects<WindZone> WindZone::kTransferRedirects;

void WindZone::AddToManager()
{
    WindManager::GetInstance().GetList().push_back(m_Node);
    WindManager::NoteListChange();
}

void WindZone::RemoveFromManager()
{
    m_Node.RemoveFromList();
    WindManager::NoteListChange();
}

WindZone::~WindZone()
{
    // The node unlinks itself; readers of the list hear of it all the same.
    if (m_Node.IsInList())
        WindManager::NoteListChange();
}

Vector3f WindZone::GetPosition() const
{
    const Transform* transform = QueryComponent<Transform>();
    return transform != nullptr ? transform->GetPosition() : Vector3f::zero;
}

Vector3f WindZone::GetForward() const
{
    const Transform* transform = QueryComponent<Transform>();
    const Vector3f forward(0.0f, 0.0f, 1.0f);
    const Vector3f world = transform != nullptr ? transform->TransformDirection(forward) : forward;
    return world / Magnitude(world);
}

float WindZone::ComputeFalloff(const AABB& bounds) const
{
    const Vector3f p = GetPosition();
    float d2 = 0.0f;
    for (int axis = 0; axis < 3; ++axis)
    {
        // Only the part outside the box counts on an axis. A box at z = 11 with extent 1 is 10
        // from a zone at the origin; at radius 20 that gives 1 - 100 / 400 = 0.75.
        const float excess = std::fabs(p[axis] - bounds.GetCenter()[axis]) - bounds.GetExtent()[axis];
        if (excess > 0.0f)
            d2 += excess * excess;
    }
    return 1.0f - d2 / (m_Radius * m_Radius);
}

// A zone sitting exactly on the target point has no way to blow: zero, so
// that only its turbulence remains.
Vector3f WindZone::DirectionTo(const AABB& bounds) const
{
    const Vector3f v = TargetPoint(bounds) - GetPosition();
    const float length = Magnitude(v);
    return length > 0.0f ? v / length : Vector3f::zero;
}

bool WindZone::ComputeWindVector(const AABB& bounds, Vector4f& out) const
{
    if (IsDirectional())
    {
        out = Vector4f(GetForward(), m_WindMain);
        return true;
    }
    // Written as a negated > so that nan, from a radius of 0 with the zone inside the box, also
    // counts as out of reach.
    if (!(ComputeFalloff(bounds) > 0.0f))
        return false;
    out = Vector4f(DirectionTo(bounds), m_WindMain);
    return true;
}

Vector4f WindZone::ComputeWindForce(const AABB& bounds, float time) const
{
    const float pulse = PulseFactor(bounds, time, m_WindPulseMagnitude, m_WindPulseFrequency);
    if (IsDirectional())
        return Vector4f(GetForward() * m_WindMain, m_WindTurbulence) * pulse;
    const float falloff = ComputeFalloff(bounds);
    if (!(falloff > 0.0f))
        return Vector4f();
    return Vector4f(DirectionTo(bounds) * m_WindMain, m_WindTurbulence) * (pulse * falloff);
}

void WindZone::RegisterClass()
{
    RegisterObjectClass<WindZone>("WindZone", false);
}

void RegisterClass_WindZone()
{
    if (HasInitializeClassCallback(ClassID_WindZone))
        return;
    RegisterInitializeClassCallback(ClassID_WindZone, &WindZone::RegisterClass, nullptr, nullptr, nullptr);
}

WindManager& WindManager::GetInstance()
{
    if (gWindManager == nullptr)
        StaticInitialize();
    return *gWindManager;
}

Vector4f WindManager::ComputeWindForce(const AABB& bounds)
{
    const TimeManager* time = GetTimeManagerPtr();
    const float t = time != nullptr ? float(time->GetTimeSinceLevelLoad()) : 0.0f;
    Vector4f force;
    // Turbulence in w adds up as well, so two opposite winds cancel in x, y and z but not in w.
    for (ListNode<WindZone>& node : m_Zones)
        force = force + node->ComputeWindForce(bounds, t);
    return force;
}

void WindManager::StaticInitialize()
{
    if (gWindManager == nullptr)
        gWindManager = NewWithLabel<WindManager>(kMemPhysics);
}

void WindManager::StaticDestroy()
{
    if (gWindManager == nullptr)
        return;
    // Zones may outlive the manager, so their nodes have to leave the list before it is freed.
    gWindManager->m_Zones.clear();
    NoteListChange();
    DeleteWithLabel(gWindManager, kMemPhysics);
    gWindManager = nullptr;
}
