// Stored layout of the transform: local rotation, position and scale, then
// the hierarchy links.
#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/Serialize/SerializeMathTypes.h"

template <class TransferFunction>
void Transform::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    constexpr uint32_t kLocalValueFlags = 0x800;
    transfer.Transfer(m_LocalRotation, "m_LocalRotation", kLocalValueFlags);
    transfer.Transfer(m_LocalPosition, "m_LocalPosition", kLocalValueFlags);
    transfer.Transfer(m_LocalScale, "m_LocalScale", kLocalValueFlags);
    if constexpr (TransferFunction::kIsReading)
    {
        RecalculateTransformType();
        // The cached matrix described the values just replaced.
        m_CacheValid = false;
        m_HasChanged = true;
    }
    // Copies relink the hierarchy themselves.
    if ((transfer.GetFlags() & kTransferCloning) == 0)
    {
        transfer.Transfer(m_Children, "m_Children", 0x10041);
        transfer.Transfer(m_Father, "m_Father", 0x10001);
    }
}
const ObjectTransferRedirects<Transform> Transform::kTransferRedirects;
// Derived classes in other files start their Transfer with this one.
template void Transform::Transfer(StreamedBinaryWrite<false>&);
template void Transform::Transfer(StreamedBinaryRead<false>&);
template void Transform::Transfer(RemapPPtrTransfer&);
template void Transform::Transfer(ProxyTransfer&);
template void Transform::Transfer(StreamedBinaryRead<true>&);
template void Transform::Transfer(SafeBinaryRead&);
