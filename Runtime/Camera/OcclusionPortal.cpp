/*
 * Keeps a gate of the culling scene in step with the portal component. Loading and SetOpen both
 * end in UpdateGate, which pushes the computed state, while Deactivate forces the gate open.
 * Without a gate index or a scene, no gate is touched.
 */
#include "Runtime/Camera/OcclusionPortal.h"

#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/Culling/Scene.h"
#include "Runtime/Serialize/SerializeMathTypes.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"

const ObjectTransferRedirects<OcclusionPortal> OcclusionPortal::kTransferRedirects;

template <class TransferFunction>
void OcclusionPortal::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Open, "m_Open");
    // The flag is stored first, so the stream has to be padded before the vectors; reordering
    // these lines would change the stored layout.
    transfer.Align();
    transfer.Transfer(m_Center, "m_Center");
    transfer.Transfer(m_Size, "m_Size");
}
template void OcclusionPortal::Transfer(StreamedBinaryWrite<false>&);
template void OcclusionPortal::Transfer(StreamedBinaryRead<false>&);

void OcclusionPortal::RegisterClass()
{
    RegisterObjectClass<OcclusionPortal>("OcclusionPortal", false);
}

void RegisterClass_OcclusionPortal()
{
    RegisterInitializeClassCallback(ClassID_OcclusionPortal, &OcclusionPortal::RegisterClass, nullptr, nullptr,
                                    nullptr);
}

bool OcclusionPortal::CalculatePortalEnabled() const
{
    GameObject* gameObject = GetGameObjectPtr();
    // A portal without a game object also counts as open.
    return gameObject == nullptr || !gameObject->IsActive() || m_Open;
}

void OcclusionPortal::UpdateGate() const
{
    if (m_PortalIndex == -1)
        return;
    if (Ludra::Scene* scene = Ludra::GetScenePtr())
        scene->SetOcclusionPortalEnabled(m_PortalIndex, CalculatePortalEnabled());
}

void OcclusionPortal::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Super::AwakeFromLoad(mode);
    UpdateGate();
}

void OcclusionPortal::Deactivate(DeactivateOperation operation)
{
    Super::Deactivate(operation);
    if (m_PortalIndex == -1)
        return;
    // Opens the gate directly instead of through UpdateGate, so the result does not depend on
    // whether the game object still reports itself active here.
    if (Ludra::Scene* scene = Ludra::GetScenePtr())
        scene->SetOcclusionPortalEnabled(m_PortalIndex, true);
}

void OcclusionPortal::SetOpen(bool open)
{
    m_Open = open;
    UpdateGate();
}
