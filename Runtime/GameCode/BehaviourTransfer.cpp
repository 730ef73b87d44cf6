/*
 * Serializes a behaviour's enabled flag after the base component's data. The registration flag is
 * not transferred, because AwakeFromLoad derives it again from the enabled flag and the
 * GameObject.
 */
#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/GameCode/Behaviour.h"

template <class TransferFunction>
void Behaviour::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Enabled, "m_Enabled", 0x101);
    // The flag is a single byte, so the stream is realigned before a derived class's fields
    // follow.
    transfer.Align();
}
const ObjectTransferRedirects<Behaviour> Behaviour::kTransferRedirects;
// Derived classes in other files start their Transfer with this one.
template void Behaviour::Transfer(StreamedBinaryWrite<false>&);
template void Behaviour::Transfer(StreamedBinaryRead<false>&);
template void Behaviour::Transfer(RemapPPtrTransfer&);
template void Behaviour::Transfer(ProxyTransfer&);
template void Behaviour::Transfer(StreamedBinaryRead<true>&);
template void Behaviour::Transfer(SafeBinaryRead&);
