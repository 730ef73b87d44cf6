#include <type_traits>

#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/Kelto/SerializationBackend_DirectMemoryAccess/SerializationBackend.h"
#include "Runtime/KeltoBridge/KeltoBehaviour.h"
#include "Runtime/KeltoBridge/KeltoScript.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"

// The engine part of the record, then the script instance's fields. Reading
// binds the script before those fields are read, so they land in an instance
// of the class the record names (an unchanged record keeps its instance).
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
    if constexpr (kTransfersScriptFields<TransferFunction>)
    {
        ScriptingObject* instance = GetInstance();
        if (instance != nullptr && m_ScriptCache != nullptr)
        {
            // The script's fields are read as its class's: the renames
            // registered for that class, not for the behaviour, apply to them.
            if constexpr (std::is_same_v<TransferFunction, SafeBinaryRead>)
                transfer.OverrideRootTypeName(scripting_class_get_name(m_ScriptCache->klass));
            TransferScriptingObject(transfer, instance, m_ScriptCache->klass, &m_ScriptCache->serializationData);
        }
    }
}
const ObjectTransferRedirects<KeltoBehaviour> KeltoBehaviour::kTransferRedirects;
// Out-of-line copies for the readers and writers that call them directly.
template void KeltoBehaviour::Transfer(StreamedBinaryWrite<false>&);
template void KeltoBehaviour::Transfer(StreamedBinaryRead<false>&);
template void KeltoBehaviour::Transfer(StreamedBinaryRead<true>&);
template void KeltoBehaviour::Transfer(SafeBinaryRead&);
template void KeltoBehaviour::Transfer(RemapPPtrTransfer&);
template void KeltoBehaviour::Transfer(ProxyTransfer&);
