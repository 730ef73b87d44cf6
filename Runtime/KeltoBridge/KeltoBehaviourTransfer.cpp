#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/KeltoBridge/KeltoBehaviour.h"
#include "Runtime/KeltoBridge/KeltoScript.h"

// The engine part of the record; the script instance's fields follow it once
// the script-field serializer exists. Reading binds the script before those
// fields would be read, so they land in an instance of the class the record
// names (an unchanged record keeps its instance).
template <class TransferFunction>
void KeltoBehaviour::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    PPtr<KeltoScript> script = m_Script;
    transfer.Transfer(script, "m_Script");
    transfer.Transfer(m_Name, "m_Name");
    transfer.Align();
    if (transfer.IsReadingPPtr())
        SetScript(dynamic_pptr_cast<KeltoScript*>(script));
}
const ObjectTransferRedirects<KeltoBehaviour> KeltoBehaviour::kTransferRedirects;
