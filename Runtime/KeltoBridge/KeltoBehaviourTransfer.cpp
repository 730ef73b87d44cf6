#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/KeltoBridge/KeltoBehaviour.h"
#include "Runtime/KeltoBridge/KeltoScript.h"

// The engine part of the record; the script instance's fields follow it once
// the script-field serializer exists.
template <class TransferFunction>
void KeltoBehaviour::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Script, "m_Script");
    transfer.Transfer(m_Name, "m_Name");
    transfer.Align();
}
const ObjectTransferRedirects<KeltoBehaviour> KeltoBehaviour::kTransferRedirects;
