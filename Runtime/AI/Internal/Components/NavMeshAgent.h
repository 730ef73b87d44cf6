// Makes its game object an agent of the crowd while it is enabled in a
// playing world: the agent stands at the point a base offset below the
// object's origin, takes its parameters from the settings and the object's
// scale, and after each crowd update writes its position back and turns the
// object about the up axis towards where it walks. Destinations reach the
// crowd through the crowd itself.
#pragma once

#include "Runtime/AI/Internal/NavMesh/NavMeshStatus.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/Math/Vector3.h"

struct dtCrowdAgentParams;
class Transform;

class NavMeshAgent final : public Behaviour
{
public:
    static constexpr int32_t kClassID = ClassID_NavMeshAgent;
    using Super = Behaviour;
    static const ObjectTransferRedirects<NavMeshAgent> kTransferRedirects;
    static void RegisterClass();
    static void InitializeClass();
    static void CleanupClass() {}

    NavMeshAgent(MemLabelId label, ObjectCreationMode mode);
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    void Reset() override;
    void SmartReset() override;
    void AddToManager() override;
    void RemoveFromManager() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void AddToCrowdSystem();
    void RemoveFromCrowdSystem();
    void OnNavMeshAdded();

    void SetBaseOffset(float offset);
    void UpdateActiveAgentParameters();
    void FillAgentParams(dtCrowdAgentParams& params) const;
    void CalculateDimensionScales(float& horizontal, float& vertical) const;
    // The agent's point on the mesh for the object's current transform.
    Vector3f GetAgentPoint() const;

    // On a worker: writes the crowd's position and turn to the transform
    // without notification and returns the change mask to send.
    int UpdateTransformGetMessageMask(float deltaTime, Transform*& transform);
    void UpdateRotation(Transform& transform, float deltaTime);
    dtPolyRef GetInternalAnimationPolyRef() const;
    void SetInternalAnimationPolyRef(dtPolyRef ref);
    void OnTransformChanged(int mask);

    bool HasAgent() const { return m_CrowdHandle != -1; }
    int GetCrowdHandle() const { return m_CrowdHandle; }
    int& GetManagerHandle() { return m_ManagerHandle; }
    int GetManagerHandle() const { return m_ManagerHandle; }
    float GetCachedYaw() const { return m_CachedYaw; }
    void SetCachedYaw(float yaw) { m_CachedYaw = yaw; }

    float GetRadius() const { return m_Radius; }
    void SetRadius(float v) { m_Radius = v; UpdateActiveAgentParameters(); }
    float GetHeight() const { return m_Height; }
    void SetHeight(float v) { m_Height = v; UpdateActiveAgentParameters(); }
    float GetBaseOffset() const { return m_BaseOffset; }
    float GetSpeed() const { return m_Speed; }
    void SetSpeed(float v) { m_Speed = v; UpdateActiveAgentParameters(); }
    float GetAngularSpeed() const { return m_AngularSpeed; }
    void SetAngularSpeed(float v) { m_AngularSpeed = v; UpdateActiveAgentParameters(); }
    float GetAcceleration() const { return m_Acceleration; }
    void SetAcceleration(float v) { m_Acceleration = v; UpdateActiveAgentParameters(); }
    float GetStoppingDistance() const { return m_StoppingDistance; }
    void SetStoppingDistance(float v) { m_StoppingDistance = v; UpdateActiveAgentParameters(); }
    int GetObstacleAvoidanceType() const { return m_ObstacleAvoidanceType; }
    void SetObstacleAvoidanceType(int v) { m_ObstacleAvoidanceType = v; UpdateActiveAgentParameters(); }
    uint32_t GetWalkableMask() const { return m_WalkableMask; }
    void SetWalkableMask(uint32_t v) { m_WalkableMask = v; UpdateActiveAgentParameters(); }
    int GetAvoidancePriority() const { return m_AvoidancePriority; }
    void SetAvoidancePriority(int v) { m_AvoidancePriority = v; UpdateActiveAgentParameters(); }
    void SetAutoTraverseOffMeshLink(bool v) { m_AutoTraverseOffMeshLink = v; UpdateActiveAgentParameters(); }
    void SetAutoBraking(bool v) { m_AutoBraking = v; UpdateActiveAgentParameters(); }
    void SetAutoRepath(bool v) { m_AutoRepath = v; UpdateActiveAgentParameters(); }
    bool GetUpdatePosition() const { return m_UpdatePosition; }
    void SetUpdatePosition(bool v) { m_UpdatePosition = v; }
    bool GetUpdateRotation() const { return m_UpdateRotation; }
    void SetUpdateRotation(bool v) { m_UpdateRotation = v; }

private:
    float m_Radius;
    float m_Height;
    float m_BaseOffset;
    float m_Speed;
    float m_AngularSpeed;
    float m_CachedYaw;
    float m_Acceleration;
    float m_StoppingDistance;
    int m_CrowdHandle = -1;
    int m_ManagerHandle = -1;
    int m_ObstacleAvoidanceType;
    uint32_t m_WalkableMask;
    int m_AvoidancePriority;
    bool m_AutoTraverseOffMeshLink;
    bool m_AutoBraking;
    bool m_AutoRepath;
    bool m_UpdatePosition = true;
    bool m_UpdateRotation = true;
};

void RegisterClass_NavMeshAgent();
