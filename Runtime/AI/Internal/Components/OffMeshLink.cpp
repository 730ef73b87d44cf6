/*
 * Keeps one navmesh connection in step with two end transforms. Changes are handled by removing
 * the connection and adding it anew: UpdatePositions does both, and UpdateMovedPositions calls it
 * when an update is pending or, with auto update on, when an end has moved too far.
 * m_ConnectionRef is 0 whenever there is no connection, and the cached ends are what later moves
 * are measured against.
 */
#include "Runtime/AI/Internal/Components/OffMeshLink.h"

#include "Runtime/AI/NavMeshManager.h"
#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/Serialize/SerializeMathTypes.h"
#include "Runtime/Serialize/TransferFunctions/TransferPPtr.h"

void OffMeshLink::RegisterClass()
{
    RegisterObjectClass<OffMeshLink>("OffMeshLink", false);
}

void OffMeshLink::InitializeClass() {}

void RegisterClass_OffMeshLink()
{
    RegisterInitializeClassCallback(ClassID_OffMeshLink, &OffMeshLink::RegisterClass, &OffMeshLink::InitializeClass,
                                    nullptr, nullptr);
}

OffMeshLink::OffMeshLink(MemLabelId label, ObjectCreationMode mode) : Behaviour(label, mode) {}

OffMeshLink::~OffMeshLink()
{
    RemoveConnection();
}

template <class TransferFunction>
void OffMeshLink::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(3);
    transfer.Transfer(m_AreaIndex, "m_AreaIndex");
    if constexpr (std::is_same_v<TransferFunction, SafeBinaryRead>)
    {
        // Version 2 stored the area under another name, so the read above finds no such field and
        // this one fills the same member.
        if (transfer.IsOldVersion(2))
            transfer.Transfer(m_AreaIndex, "m_NavMeshLayer");
    }
    transfer.Transfer(m_Start, "m_Start");
    transfer.Transfer(m_End, "m_End");
    transfer.Transfer(m_CostOverride, "m_CostOverride");
    transfer.Align();
    transfer.Transfer(m_BiDirectional, "m_BiDirectional");
    transfer.Transfer(m_Activated, "m_Activated");
    transfer.Transfer(m_AutoUpdatePositions, "m_AutoUpdatePositions");
}
const ObjectTransferRedirects<OffMeshLink> OffMeshLink::kTransferRedirects;

void OffMeshLink::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Super::AwakeFromLoad(mode);
    UpdatePositions();
}

void OffMeshLink::AddToManager()
{
    // A handle other than -1 means the link is already registered; a second registration would
    // lose the first handle.
    if (m_ManagerHandle != -1)
        return;
    GetNavMeshManager().RegisterOffMeshLink(*this, m_ManagerHandle);
    m_NeedsUpdate = true;
}

void OffMeshLink::RemoveFromManager()
{
    // The connection goes first and regardless of the handle, since a link can hold one through
    // UpdatePositions without being registered.
    RemoveConnection();
    if (m_ManagerHandle == -1)
        return;
    if (NavMeshManager* manager = GetNavMeshManagerPtr())
        manager->UnregisterOffMeshLink(m_ManagerHandle);
    m_ManagerHandle = -1;
}

void OffMeshLink::UpdatePositions()
{
    if (GetGameObjectPtr() == nullptr || !GetGameObject().IsActive() || !GetEnabled())
        return;
    // AddConnection relies on the ref being 0 when it starts, so removal has to come first.
    RemoveConnection();
    AddConnection();
    // The flag is cleared even if no connection came about. A link updated before there is a mesh
    // therefore waits for a new request or, with auto update, for a move of its ends.
    m_NeedsUpdate = false;
}

void OffMeshLink::UpdateMovedPositions()
{
    if (m_NeedsUpdate || (m_AutoUpdatePositions && HasEndpointsMoved()))
        UpdatePositions();
}

void OffMeshLink::AddConnection()
{
    Transform* start = m_Start;
    Transform* end = m_End;
    // Area 1 is "Not Walkable": such a link joins nothing.
    if (start == nullptr || end == nullptr || m_AreaIndex == 1)
        return;
    const Vector3f a = start->GetPosition();
    const Vector3f b = end->GetPosition();
    NavMeshManager* manager = GetNavMeshManagerPtr();
    if (manager != nullptr)
        m_ConnectionRef = manager->AddOffMeshConnection(a, b, uint32_t(GetInstanceID()), m_BiDirectional,
                                                        uint8_t(m_AreaIndex & 0xff));
    // Covers a missing manager as well as a refused connection, so manager is not null below this
    // point. The raw positions are cached so that auto update tries again only after an end moves.
    if (m_ConnectionRef == 0)
    {
        m_CachedStart = a;
        m_CachedEnd = b;
        return;
    }
    manager->SetOffMeshConnectionCostOverride(m_ConnectionRef, m_CostOverride);
    manager->SetOffMeshConnectionActive(m_ConnectionRef, m_Activated);
    // Reads back the ends as the navmesh holds them, together with the distance an end may stray
    // before a rebuild.
    manager->GetOffMeshConnection(m_ConnectionRef, m_CachedStart, m_CachedEnd, m_MoveThreshold);
}

void OffMeshLink::RemoveConnection()
{
    if (m_ConnectionRef == 0)
        return;
    if (NavMeshManager* manager = GetNavMeshManagerPtr())
        manager->RemoveOffMeshConnection(m_ConnectionRef);
    // Cleared even when the manager is already gone, so a second call, such as the one from the
    // destructor, does nothing.
    m_ConnectionRef = 0;
}

bool OffMeshLink::HasEndpointsMoved() const
{
    const Transform* start = m_Start;
    const Transform* end = m_End;
    if (start == nullptr || end == nullptr)
        return false;
    const float t2 = m_MoveThreshold * m_MoveThreshold;
    // Squared distances avoid the root. An end exactly at the threshold has not moved: with 0.5, a
    // shift of 0.3 stays and 0.7 rebuilds.
    return SqrMagnitude(start->GetPosition() - m_CachedStart) > t2 ||
           SqrMagnitude(end->GetPosition() - m_CachedEnd) > t2;
}
