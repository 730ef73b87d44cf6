// The script-facing values of the multiplayer layer: the remote-call marker,
// a player, a view's name, what a received message carries, and the stream
// a script's state serialisation is handed. Their layouts are the engine's
// (a player is its index; a view name its three words).
#pragma once

#include "Runtime/Kelto/System/Attribute.h"

namespace LudraEngine
{
// On a script method: other peers may call it through the method's view.
class RPC : public System::Attribute
{
    KELTO_SCRIPT_CLASS(System::Attribute)
public:
    void Ctor() {}
};

struct NetworkPlayer
{
    KELTO_SCRIPT_VALUE()
    KELTO_CLASS_OPTIONS(.PointerFree())
public:
    KELTO_MEMBER(int32_t, index);
};

struct NetworkViewID
{
    KELTO_SCRIPT_VALUE()
    KELTO_CLASS_OPTIONS(.PointerFree())
public:
    KELTO_MEMBER(int32_t, a);
    KELTO_MEMBER(int32_t, b);
    KELTO_MEMBER(int32_t, c);
};

struct NetworkMessageInfo
{
    KELTO_SCRIPT_VALUE()
    KELTO_CLASS_OPTIONS(.PointerFree())
public:
    KELTO_MEMBER(double, m_TimeStamp, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(NetworkPlayer, m_Sender, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(NetworkViewID, m_ViewID, .Flags(Kelto::kFieldPrivate));
    // Seconds; -1 when the message carried no time.
    KELTO_PROPERTY_GET_DECL(double, timestamp, const { return m_TimeStamp; })
    KELTO_PROPERTY_GET_DECL(NetworkPlayer, sender, const { return m_Sender; })
    KELTO_PROPERTY_GET_DECL(NetworkViewID, networkView, const { return m_ViewID; })
};

// Bound by the engine to its packer for one OnSerializeNetworkView call
// only; every member raises InvalidOperationException outside that call.
class BitStream : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Sealed())
public:
    KELTO_MEMBER(void*, m_Ptr, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    KELTO_MEMBER(bool, m_IsReading, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));
    KELTO_PROPERTY_GET_DECL(bool, isReading, const;)
    KELTO_PROPERTY_GET_DECL(bool, isWriting, const;)

private:
    void CheckBound() const;
};
}  // namespace LudraEngine
