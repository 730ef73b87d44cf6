// Shared by the player's serialized classes (included by their .cpp files
// only): the object base's transfer slots enter the root node themselves, and
// persistent references are stored as file index and local identifier.
#pragma once

#include <type_traits>

#include "Runtime/BaseClasses/PersistentManagerInterface.h"
#include "Runtime/Misc/PlayerSerialized.h"
#include "Runtime/Serialize/TransferFunctions/ProxyTransfer.h"
#include "Runtime/Serialize/TransferFunctions/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TransferFunctions/SafeBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions/StreamedBinaryWrite.h"
#include "Runtime/Serialize/TransferFunctions/TransferPPtr.h"

// Chooses at compile time how the object's root is entered. ProxyTransfer and SafeBinaryRead get
// an explicit Base node around the fields; the streamed transfers and the reference remapper go
// straight to the object's own Transfer.
template <class T, class Transfer>
void PlayerTransferRoot(T& self, Transfer& transfer, const char* typeName)
{
    if constexpr (std::is_same_v<Transfer, ProxyTransfer>)
    {
        transfer.BeginTransfer("Base", typeName, reinterpret_cast<char*>(&self), 0);
        self.Transfer(transfer);
        transfer.EndTransfer();
    }
    else if constexpr (std::is_same_v<Transfer, SafeBinaryRead>)
    {
        ConversionFunction converter = nullptr;
        // A zero result means the root was not entered: the object's Transfer is skipped, its
        // fields keep their values, and EndTransfer must not be called for a node that was never
        // begun.
        if (transfer.BeginTransfer("Base", typeName, &converter, true) == 0)
            return;
        self.Transfer(transfer);
        transfer.EndTransfer();
    }
    else
    {
        self.Transfer(transfer);
    }
}

// The six overrides differ only in the transfer type. A template cannot be virtual, so each
// virtual slot casts to Derived and calls its Transfer template through PlayerTransferRoot. The
// cast is valid only if the object really is a Derived, which is why a class must pass itself as
// the first argument.
template <class Derived, class Base>
void PlayerSerialized<Derived, Base>::VirtualRedirectTransfer(StreamedBinaryWrite<false>& t)
{
    PlayerTransferRoot(static_cast<Derived&>(*this), t, Object::ClassIDToString(Derived::kClassID));
}
template <class Derived, class Base>
void PlayerSerialized<Derived, Base>::VirtualRedirectTransfer(StreamedBinaryRead<false>& t)
{
    PlayerTransferRoot(static_cast<Derived&>(*this), t, Object::ClassIDToString(Derived::kClassID));
}
template <class Derived, class Base>
void PlayerSerialized<Derived, Base>::VirtualRedirectTransfer(StreamedBinaryRead<true>& t)
{
    PlayerTransferRoot(static_cast<Derived&>(*this), t, Object::ClassIDToString(Derived::kClassID));
}
template <class Derived, class Base>
void PlayerSerialized<Derived, Base>::VirtualRedirectTransfer(RemapPPtrTransfer& t)
{
    PlayerTransferRoot(static_cast<Derived&>(*this), t, Object::ClassIDToString(Derived::kClassID));
}
template <class Derived, class Base>
void PlayerSerialized<Derived, Base>::VirtualRedirectTransfer(ProxyTransfer& t)
{
    PlayerTransferRoot(static_cast<Derived&>(*this), t, Object::ClassIDToString(Derived::kClassID));
}
// Only this form and the ProxyTransfer one use the type name; for the other four
// PlayerTransferRoot ignores it.
template <class Derived, class Base>
void PlayerSerialized<Derived, Base>::VirtualRedirectTransfer(SafeBinaryRead& t)
{
    PlayerTransferRoot(static_cast<Derived&>(*this), t, Object::ClassIDToString(Derived::kClassID));
}

// A persistent reference field (PPtr<T>) held as an instance identifier.
struct PlayerObjectRef
{
    int32_t instanceID = 0;
    // The type name is the same whatever class the field refers to, since only an identifier is
    // held.
    static const char* GetTypeString() { return "PPtr<Object>"; }
    template <class T>
    void Transfer(T& transfer)
    {
        TransferPersistentReference<LocalSerializedObjectIdentifier>(instanceID, transfer);
    }
};
