// What the Transfer functions of engine objects need: the transfer kinds,
// the stored form of object references and of object names. Included by the
// files that define Transfer functions, never by class headers.
#pragma once

#include "Runtime/BaseClasses/ObjectDefines.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/BaseClasses/PersistentManagerInterface.h"
#include "Runtime/Containers/ConstantString.h"
#include "Runtime/Containers/LudraStr.h"
#include "Runtime/Serialize/SerializeTraits.h"
#include "Runtime/Serialize/TransferFunctions/ProxyTransfer.h"
#include "Runtime/Serialize/TransferFunctions/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryWrite.h"
#include "Runtime/Serialize/TransferFunctions/TransferPPtr.h"

template <class T>
template <class TransferFunction>
void PPtr<T>::Transfer(TransferFunction& transfer)
{
    TransferPersistentReference<LocalSerializedObjectIdentifier>(m_InstanceID, transfer);
}

// The object an immediate reference holds after reading identifier id.
template <class T>
T* ResolveImmediatePtr(int32_t instanceID, uint32_t transferFlags)
{
    if (instanceID == 0)
        return nullptr;
    constexpr uint32_t kThreaded = kTransferFileLocalReferences | kTransferThreadedLoad;
    Object* object = PreallocateObjectFromPersistentManager(instanceID, (transferFlags & kThreaded) == kThreaded);
    if constexpr (!std::is_same_v<std::remove_cv_t<T>, Object>)
        object = CheckPPtrClass(object, instanceID, T::kClassID);
    return static_cast<T*>(object);
}

template <class T>
template <class TransferFunction>
void ImmediatePtr<T>::Transfer(TransferFunction& transfer)
{
    int32_t instanceID = GetInstanceID();
    const int32_t before = instanceID;
    TransferPersistentReference<LocalSerializedObjectIdentifier>(instanceID, transfer);
    // A safe read that found no field, or a remap that kept the identifier,
    // keeps the object held (it may not be registered yet).
    if (transfer.IsReadingPPtr() && (instanceID != before || m_Target == nullptr))
        m_Target = ResolveImmediatePtr<T>(instanceID, transfer.GetFlags());
}

// An object name is stored as a "string"; reading takes the label String.
template <>
class SerializeTraits<ConstantString>
{
public:
    typedef ConstantString value_type;
    static const char* GetTypeString(const void* = nullptr) { return Ludra::CommonString::gLiteral_string; }
    static constexpr bool kIsBasicType = false;
    static constexpr bool kAllowTypeCheckOff = true;
    static constexpr bool kIsPlainData = false;
    static constexpr bool kIsArray = true;

    template <class TransferFunction>
    static void Transfer(ConstantString& data, TransferFunction& transfer)
    {
        if constexpr (RemappingTransfer<TransferFunction>)
            return;
        LudraStr text(data.c_str() != nullptr ? data.c_str() : "");
        SerializeTraits<LudraStr>::Transfer(text, transfer);
        if constexpr (TransferFunction::kIsReading)
            data.assign(text.c_str(), kMemString);
    }
};
