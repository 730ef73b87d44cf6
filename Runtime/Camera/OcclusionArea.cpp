/*
 * Holds a box for occlusion data and its registration. One Transfer template both reads and writes
 * the fields, so their stored order is the order of its lines.
 */
#include "Runtime/Camera/OcclusionArea.h"

#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/Serialize/SerializeMathTypes.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"

const ObjectTransferRedirects<OcclusionArea> OcclusionArea::kTransferRedirects;

template <class TransferFunction>
void OcclusionArea::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_Size, "m_Size");
    transfer.Transfer(m_Center, "m_Center");
    transfer.Transfer(m_IsViewVolume, "m_IsViewVolume");
    // The bool is narrower than the stream's alignment, so padding goes in here before whatever
    // follows.
    transfer.Align();
}
template void OcclusionArea::Transfer(StreamedBinaryWrite<false>&);
template void OcclusionArea::Transfer(StreamedBinaryRead<false>&);

void OcclusionArea::RegisterClass()
{
    RegisterObjectClass<OcclusionArea>("OcclusionArea", false);
}

void RegisterClass_OcclusionArea()
{
    RegisterInitializeClassCallback(ClassID_OcclusionArea, &OcclusionArea::RegisterClass, nullptr, nullptr, nullptr);
}

void OcclusionArea::Reset()
{
    Super::Reset();
    // Reset gives a unit box, whereas a newly constructed area has zero size.
    m_Size = Vector3f(1, 1, 1);
    m_Center = Vector3f(0, 0, 0);
    m_IsViewVolume = true;
}
