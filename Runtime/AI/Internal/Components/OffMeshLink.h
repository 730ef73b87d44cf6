// Joins two points of the navigation mesh that no polygon path joins (a
// ladder, a gap, a drop): while registered, enabled and active it owns one
// off-mesh connection between its two end transforms, made again whenever it
// must follow them. The connection carries the link's instance identifier, so
// an agent on the way across keeps the new connection when it is remade.
#pragma once

#include "Runtime/AI/Internal/NavMesh/NavMeshStatus.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/Math/Vector3.h"

class OffMeshLink final : public Behaviour
{
public:
    static constexpr int32_t kClassID = ClassID_OffMeshLink;
    using Super = Behaviour;
    static const ObjectTransferRedirects<OffMeshLink> kTransferRedirects;
    static void RegisterClass();
    static void InitializeClass();

    OffMeshLink(MemLabelId label, ObjectCreationMode mode);
    ~OffMeshLink() override;
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void AddToManager() override;
    void RemoveFromManager() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void UpdatePositions();
    void UpdateMovedPositions();
    void OnNavMeshCleanup() { RemoveConnection(); }
    bool HasEndpointsMoved() const;

    dtPolyRef GetConnectionRef() const { return m_ConnectionRef; }
    int& GetManagerHandle() { return m_ManagerHandle; }
    float GetMoveThreshold() const { return m_MoveThreshold; }

    unsigned GetAreaIndex() const { return m_AreaIndex; }
    void SetAreaIndex(unsigned area) { m_AreaIndex = area; m_NeedsUpdate = true; }
    void SetStartTransform(Transform* t) { m_Start = t; m_NeedsUpdate = true; }
    void SetEndTransform(Transform* t) { m_End = t; m_NeedsUpdate = true; }
    float GetCostOverride() const { return m_CostOverride; }
    void SetCostOverride(float cost) { m_CostOverride = cost; m_NeedsUpdate = true; }
    bool GetBiDirectional() const { return m_BiDirectional; }
    void SetBiDirectional(bool v) { m_BiDirectional = v; m_NeedsUpdate = true; }
    bool GetActivated() const { return m_Activated; }
    void SetActivated(bool v) { m_Activated = v; m_NeedsUpdate = true; }
    bool GetAutoUpdatePositions() const { return m_AutoUpdatePositions; }
    void SetAutoUpdatePositions(bool v) { m_AutoUpdatePositions = v; }

private:
    void AddConnection();
    void RemoveConnection();

    unsigned m_AreaIndex = 0;
    PPtr<Transform> m_Start;
    PPtr<Transform> m_End;
    float m_CostOverride = -1.0f;
    bool m_BiDirectional = true;
    bool m_Activated = true;
    bool m_AutoUpdatePositions = false;

    dtPolyRef m_ConnectionRef = 0;
    Vector3f m_CachedStart = Vector3f::infinityVec;
    Vector3f m_CachedEnd = Vector3f::infinityVec;
    float m_MoveThreshold = 0.5f;
    int m_ManagerHandle = -1;
    bool m_NeedsUpdate = false;
};

void RegisterClass_OffMeshLink();
