// The transfer slots of the player's serialized classes: a class derives from
// PlayerSerialized<Itself, Base> and provides a Transfer template; its .cpp
// file includes PlayerTransfer.h and instantiates the slots once with
// `template class PlayerSerialized<Class, Base>;`.
#pragma once

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ObjectDefines.h"

template <class Derived, class Base>
class PlayerSerialized : public Base
{
public:
    PlayerSerialized(MemLabelId label, ObjectCreationMode mode) : Base(label, mode) {}

    void VirtualRedirectTransfer(StreamedBinaryWrite<false>& transfer) override;
    void VirtualRedirectTransfer(StreamedBinaryRead<false>& transfer) override;
    void VirtualRedirectTransfer(StreamedBinaryRead<true>& transfer) override;
    void VirtualRedirectTransfer(RemapPPtrTransfer& transfer) override;
    void VirtualRedirectTransfer(ProxyTransfer& transfer) override;
    void VirtualRedirectTransfer(SafeBinaryRead& transfer) override;
};
