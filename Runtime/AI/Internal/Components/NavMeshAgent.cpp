/*
 * Keeps a game object and its agent in the crowd in step, in both directions. Joining the manager
 * registers the component and asks the crowd for an agent; the crowd handle is -1 while there is
 * none, and settings are then merely stored. Settings and scale go out through
 * UpdateActiveAgentParameters, which clamps them first. Position and yaw come back through
 * UpdateTransformGetMessageMask, while transform changes reported by message arrive in
 * OnTransformChanged and shift the agent or make the cached yaw stale.
 */
#include "Runtime/AI/Internal/Components/NavMeshAgent.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/AI/Internal/Crowd/Crowd.h"
#include "Runtime/AI/NavMeshManager.h"
#include "Runtime/AI/NavMeshSettings.h"
#include "Runtime/BaseClasses/GameObjectUtility.h"
#include "Runtime/BaseClasses/MessageIdentifiers.h"
#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
const float kAgentPi = 3.14159265358979f;
const float kAgentTwoPi = 2.0f * kAgentPi;
// Marks the cached yaw as stale. A heading worked out from finite input never equals infinity, so
// UpdateRotation can test for it and read the transform again.
const float kUnknownYaw = std::numeric_limits<float>::infinity();

void OnAgentTransformChanged(Object* receiver, int, MessageData& data)
{
    static_cast<NavMeshAgent*>(receiver)->OnTransformChanged(data.GetInt() & 0xff);
}

// Not above the floor (NaN included) becomes the floor.
float AtLeast(float v, float floor)
{
    return v > floor ? v : floor;
}

dtCrowd* Crowd()
{
    NavMeshManager* manager = GetNavMeshManagerPtr();
    return manager != nullptr ? manager->GetCrowdSystem() : nullptr;
}
} // namespace

void NavMeshAgent::RegisterClass()
{
    RegisterObjectClass<NavMeshAgent>("NavMeshAgent", false);
}

void NavMeshAgent::InitializeClass()
{
    GameObject::RegisterMessageHandler(kClassID, kTransformChanged, &OnAgentTransformChanged, kMessageParameterInt);
}

void RegisterClass_NavMeshAgent()
{
    RegisterInitializeClassCallback(ClassID_NavMeshAgent, &NavMeshAgent::RegisterClass,
                                    &NavMeshAgent::InitializeClass, nullptr, &NavMeshAgent::CleanupClass);
}

NavMeshAgent::NavMeshAgent(MemLabelId label, ObjectCreationMode mode) : Behaviour(label, mode)
{
    // Reset leaves the handles alone: clearing them on a registered component would lose track of
    // its crowd agent and its registration.
    m_CrowdHandle = -1;
    m_ManagerHandle = -1;
    Reset();
}

void NavMeshAgent::Reset()
{
    Super::Reset();
    m_Radius = 0.5f;
    m_Height = 2.0f;
    m_BaseOffset = 0.0f;
    m_Speed = 3.5f;
    m_AngularSpeed = 120.0f;
    m_CachedYaw = kUnknownYaw;
    m_Acceleration = 8.0f;
    m_StoppingDistance = 0.0f;
    m_ObstacleAvoidanceType = 4;
    m_WalkableMask = 0xFFFFFFFFu;
    m_AvoidancePriority = 50;
    m_AutoTraverseOffMeshLink = true;
    m_AutoBraking = true;
    m_AutoRepath = true;
    m_UpdatePosition = true;
    m_UpdateRotation = true;
}

// The order and the names are the stored layout. The switches for updating position and rotation
// are not stored.
template <class TransferFunction>
void NavMeshAgent::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Radius, "m_Radius");
    transfer.Transfer(m_Speed, "m_Speed");
    transfer.Transfer(m_Acceleration, "m_Acceleration");
    transfer.Transfer(m_AvoidancePriority, "avoidancePriority");
    transfer.Transfer(m_AngularSpeed, "m_AngularSpeed");
    transfer.Transfer(m_StoppingDistance, "m_StoppingDistance");
    transfer.Transfer(m_AutoTraverseOffMeshLink, "m_AutoTraverseOffMeshLink");
    transfer.Transfer(m_AutoBraking, "m_AutoBraking");
    transfer.Transfer(m_AutoRepath, "m_AutoRepath");
    transfer.Align();
    transfer.Transfer(m_Height, "m_Height");
    transfer.Transfer(m_BaseOffset, "m_BaseOffset");
    transfer.Transfer(m_WalkableMask, "m_WalkableMask");
    transfer.Transfer(m_ObstacleAvoidanceType, "m_ObstacleAvoidanceType");
}
const ObjectTransferRedirects<NavMeshAgent> NavMeshAgent::kTransferRedirects;

void NavMeshAgent::CheckConsistency()
{
    Super::CheckConsistency();
    // FillAgentParams sends 99 minus this as a byte, so 0 goes out as 99 and 99 as 0; outside the
    // range the byte could wrap.
    m_AvoidancePriority = std::min(std::max(m_AvoidancePriority, 0), 99);
    // Negated so that NaN, for which the comparison is false, ends as 0; infinity ends as 1e15.
    if (!(m_Speed >= 0.0f))
        m_Speed = 0.0f;
    else if (m_Speed > 1e15f)
        m_Speed = 1e15f;
    m_StoppingDistance = AtLeast(m_StoppingDistance, 0.0f);
    m_Acceleration = AtLeast(m_Acceleration, 0.0f);
    m_AngularSpeed = AtLeast(m_AngularSpeed, 0.0f);
    m_Height = AtLeast(m_Height, 1e-5f);
    m_Radius = AtLeast(m_Radius, 1e-5f);
    // The crowd has avoidance sets 0 to 4 only.
    m_ObstacleAvoidanceType = std::min(std::max(m_ObstacleAvoidanceType, 0), 4);
    // A stored offset that is not a number would put the agent's point nowhere.
    if (!std::isfinite(m_BaseOffset))
        m_BaseOffset = 0.0f;
}

// Fits the agent to the object's local bounds. A box centred on the origin with extent (0.5, 1,
// 0.3) gives radius 0.5, height 2 and base offset 1, which puts the agent's point at the bottom of
// the box. Without bounds the defaults of Reset apply.
void NavMeshAgent::SmartReset()
{
    Super::SmartReset();
    AABB bounds;
    if (GetGameObjectPtr() != nullptr && CalculateLocalAABB(GetGameObject(), bounds))
    {
        const Vector3f& c = bounds.GetCenter();
        const Vector3f& e = bounds.GetExtent();
        m_Radius = std::max(c.x + e.x, c.z + e.z);
        UpdateActiveAgentParameters();
        m_Height = 2.0f * (c.y + e.y);
        UpdateActiveAgentParameters();
        SetBaseOffset(c.y + e.y);
        return;
    }
    m_Radius = 0.5f;
    UpdateActiveAgentParameters();
    m_Height = 2.0f;
    UpdateActiveAgentParameters();
    SetBaseOffset(0.0f);
}

void NavMeshAgent::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Super::AwakeFromLoad(mode);
    UpdateActiveAgentParameters();
}

// One radius has to cover both ground axes, so the larger scale wins, and mirrored axes count by
// size: a scale of (-2, 1, 3) gives 3 and 1.
void NavMeshAgent::CalculateDimensionScales(float& horizontal, float& vertical) const
{
    const Transform* transform = GetGameObject().QueryComponentTransform();
    const Vector3f s = transform != nullptr ? transform->GetWorldScaleLossy() : Vector3f::one;
    horizontal = std::max(std::fabs(s.x), std::fabs(s.z));
    vertical = std::fabs(s.y);
}

void NavMeshAgent::FillAgentParams(dtCrowdAgentParams& params) const
{
    float horizontal, vertical;
    CalculateDimensionScales(horizontal, vertical);
    // The floor is applied again after scaling, since an object scaled to 0 would otherwise get a
    // radius of 0.
    params.radius = AtLeast(m_Radius * horizontal, 1e-5f);
    params.height = AtLeast(m_Height * vertical, 1e-5f);
    params.maxAcceleration = m_Acceleration;
    params.maxSpeed = m_Speed;
    params.stoppingDistance = m_StoppingDistance;
    params.includeFlags = m_WalkableMask;
    params.avoidancePriority = uint8_t(99 - m_AvoidancePriority);
    params.obstacleAvoidanceType = uint8_t(m_ObstacleAvoidanceType);
    params.updateFlags = uint8_t((m_ObstacleAvoidanceType != 0 ? DT_CROWD_OBSTACLE_AVOIDANCE : 0) |
                                 (m_AutoTraverseOffMeshLink ? DT_CROWD_AUTO_TRAVERSE_OFFMESH : 0) |
                                 (m_AutoBraking ? DT_CROWD_AUTO_BRAKING : 0) |
                                 (m_AutoRepath ? DT_CROWD_AUTO_REPATH : 0));
}

// Clamping comes before the handle check, so a setter that ends here leaves valid fields even with
// no agent to send them to.
void NavMeshAgent::UpdateActiveAgentParameters()
{
    CheckConsistency();
    dtCrowd* crowd = Crowd();
    if (m_CrowdHandle == -1 || crowd == nullptr)
        return;
    dtCrowdAgentParams params;
    FillAgentParams(params);
    crowd->updateAgentParameters(m_CrowdHandle, &params);
}

Vector3f NavMeshAgent::GetAgentPoint() const
{
    const Transform* transform = GetGameObject().QueryComponentTransform();
    if (transform == nullptr)
        return Vector3f(0.0f, -m_BaseOffset, 0.0f);
    return transform->TransformPoint(Vector3f(0.0f, -m_BaseOffset, 0.0f));
}

// Needs m_CrowdHandle to be -1 on entry, because a new handle overwrites it. A stopped world or a
// disabled component returns silently; a missing mesh or crowd gives a warning.
void NavMeshAgent::AddToCrowdSystem()
{
    if (!IsWorldPlaying() || !GetEnabled())
        return;
    NavMeshManager* manager = GetNavMeshManagerPtr();
    if (manager == nullptr || manager->GetInternalNavMeshQuery() == nullptr || manager->GetCrowdSystem() == nullptr)
    {
        WarningString("Failed to create agent because there is no valid NavMesh");
        return;
    }
    dtCrowd& crowd = *manager->GetCrowdSystem();
    dtCrowdAgentParams params;
    FillAgentParams(params);
    const Vector3f point = GetAgentPoint();
    if (!crowd.addAgent(m_CrowdHandle, point.GetPtr(), &params))
    {
        m_CrowdHandle = -1;
        WarningStringObject("Failed to create agent because it is not close enough to the NavMesh", GetInstanceID());
        return;
    }
    // The first turn then starts from the object's actual rotation instead of a yaw kept from an
    // earlier agent.
    m_CachedYaw = kUnknownYaw;
    float costs[32];
    const NavMeshAreas* areas = GetNavMeshAreasPtr();
    for (int i = 0; i < 32; ++i)
        costs[i] = areas != nullptr ? areas->GetAreaCost(i) : 1.0f;
    crowd.initializeAgentFilter(m_CrowdHandle, costs, 32);
}

// Forgets the handle even when the crowd is already gone; a second call finds -1 and returns.
void NavMeshAgent::RemoveFromCrowdSystem()
{
    if (m_CrowdHandle == -1)
        return;
    if (dtCrowd* crowd = Crowd())
        crowd->removeAgent(m_CrowdHandle);
    m_CrowdHandle = -1;
}

void NavMeshAgent::OnNavMeshAdded()
{
    if (m_CrowdHandle == -1)
        AddToCrowdSystem();
}

void NavMeshAgent::AddToManager()
{
    GetNavMeshManager().RegisterAgent(*this, m_ManagerHandle);
    AddToCrowdSystem();
}

void NavMeshAgent::RemoveFromManager()
{
    RemoveFromCrowdSystem();
    if (NavMeshManager* manager = GetNavMeshManagerPtr())
        manager->UnregisterAgent(m_ManagerHandle);
}

// The bits used are 1 for position, 2 for rotation, 8 for scale and 0x20 for a new parent. The
// parent comes before the crowd check, so the manager hears of it even when the component has no
// agent.
void NavMeshAgent::OnTransformChanged(int mask)
{
    if ((mask & 0x20) && m_ManagerHandle != -1)
        GetNavMeshManager().AgentParentChanged();
    dtCrowd* crowd = Crowd();
    if (m_CrowdHandle == -1 || crowd == nullptr)
        return;
    if (m_UpdatePosition && (mask & 1))
    {
        const Vector3f point = GetAgentPoint();
        crowd->updateAgentPosition(m_CrowdHandle, point.GetPtr());
    }
    if (m_UpdateRotation && (mask & 2))
        m_CachedYaw = kUnknownYaw;
    if (mask & 8)
        UpdateActiveAgentParameters();
}

// The agent stays where it is and the object moves, placed so that the point offset below its
// origin falls on the agent's position. With position updates off, the value is just stored.
void NavMeshAgent::SetBaseOffset(float offset)
{
    m_BaseOffset = offset;
    dtCrowd* crowd = Crowd();
    if (m_CrowdHandle == -1 || crowd == nullptr || !m_UpdatePosition)
        return;
    Transform* transform = GetGameObject().QueryComponentTransform();
    const dtCrowdAgent* agent = crowd->getAgent(m_CrowdHandle);
    if (transform != nullptr && agent != nullptr)
        transform->SetPositionWithLocalOffset(Vector3f(agent->npos), Vector3f(0.0f, -offset, 0.0f));
}

// Returns 1 for position plus 2 for rotation, so 3 with both on. The early returns of 0 leave out
// unset, so the caller must look at the mask first.
int NavMeshAgent::UpdateTransformGetMessageMask(float deltaTime, Transform*& out)
{
    dtCrowd* crowd = Crowd();
    if (m_CrowdHandle == -1 || crowd == nullptr)
        return 0;
    const dtCrowdAgent* agent = crowd->getAgent(m_CrowdHandle);
    Transform* transform = GetGameObject().QueryComponentTransform();
    if (agent == nullptr || transform == nullptr)
        return 0;
    int mask = 0;
    if (m_UpdatePosition)
    {
        transform->SetPositionWithoutNotification(
            transform->TransformPointWithLocalOffset(Vector3f(agent->npos), Vector3f(0.0f, -m_BaseOffset, 0.0f)));
        mask |= 1;
    }
    if (m_UpdateRotation)
    {
        UpdateRotation(*transform, deltaTime);
        mask |= 2;
    }
    out = transform;
    return mask;
}

void NavMeshAgent::UpdateRotation(Transform& transform, float dt)
{
    float yaw = m_CachedYaw;
    if (yaw == kUnknownYaw)
        yaw = QuaternionToEuler(transform.GetRotation()).y;
    const dtCrowd* crowd = Crowd();
    const dtCrowdAgent* agent = crowd != nullptr && m_CrowdHandle != -1 ? crowd->getAgent(m_CrowdHandle) : nullptr;
    const float vx = agent != nullptr ? agent->vel[0] : 0.0f;
    const float vz = agent != nullptr ? agent->vel[2] : 0.0f;
    const float speed2 = vx * vx + vz * vz;
    // Below about 0.03 units per second the direction of the velocity means little, so the yaw is
    // held.
    if (speed2 > 0.001f)
    {
        const float target = std::atan2(vx, vz);
        float diff = target - yaw;
        // Wraps the difference for the shorter way round: from yaw 3.0 to target -3.0 it is -6.0,
        // which becomes 0.283.
        diff -= kAgentTwoPi * std::floor(diff / kAgentTwoPi);
        if (diff > kAgentPi)
            diff -= kAgentTwoPi;
        const float size = std::fabs(diff);
        // The rate slows as the gap closes, is capped by the angular speed and never passes the
        // target. With a gap of 1, speed 3, 120 degrees per second and dt 0.1, the rate 4 is
        // capped to 2.094 and the step is 0.209.
        float step = std::min(std::min(size * (std::sqrt(speed2) + 1.0f), m_AngularSpeed * kAgentPi / 180.0f) * dt, size);
        if (diff < 0.0f)
            step = -step;
        yaw += step;
        // The sum stays a sum, but never so large that turning loses precision.
        if (yaw > kAgentTwoPi)
            yaw -= kAgentTwoPi;
        else if (yaw < -kAgentTwoPi)
            yaw += kAgentTwoPi;
    }
    m_CachedYaw = yaw;
    // The quaternion turns about the up axis alone, so pitch and roll are dropped; a yaw that is
    // not finite leaves the rotation as it was.
    if (std::isfinite(yaw))
        transform.SetRotationWithoutNotification(Quaternionf(0.0f, std::sin(yaw * 0.5f), 0.0f, std::cos(yaw * 0.5f)));
}

// 0 stands for no polygon: no agent, no crowd or no animation record.
dtPolyRef NavMeshAgent::GetInternalAnimationPolyRef() const
{
    const dtCrowd* crowd = Crowd();
    if (m_CrowdHandle == -1 || crowd == nullptr)
        return 0;
    const dtCrowdAgentAnimation* anim = crowd->getAgentAnimation(m_CrowdHandle);
    return anim != nullptr ? anim->polyRef : 0;
}

void NavMeshAgent::SetInternalAnimationPolyRef(dtPolyRef ref)
{
    dtCrowd* crowd = Crowd();
    if (m_CrowdHandle != -1 && crowd != nullptr)
        crowd->setAgentAnimationPolyRef(m_CrowdHandle, ref);
}
