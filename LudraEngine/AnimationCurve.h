// A script handle on a native float curve (created from its keys, freed by
// the collector's finaliser), the curve's key value type, and the wrap modes
// clips, states and curves share.
#pragma once

#include "Runtime/Kelto/System/Object.h"

namespace LudraEngine
{
// Clamp is Once by another name; curves store the modes other than Loop and
// PingPong as ClampForever.
enum class WrapMode : int32_t
{
    Once = 1,
    Loop = 2,
    PingPong = 4,
    Default = 0,
    ClampForever = 8,
    Clamp = 1,
};
KELTO_ENUM(WrapMode)

struct Keyframe
{
    KELTO_SCRIPT_VALUE()
    KELTO_CLASS_OPTIONS(.PointerFree())
public:
    KELTO_MEMBER(float, m_Time, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(float, m_Value, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(float, m_InTangent, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(float, m_OutTangent, .Flags(Kelto::kFieldPrivate));

    Keyframe() = default;
    constexpr Keyframe(float time, float value) : m_Time(time), m_Value(value), m_InTangent(0.0f), m_OutTangent(0.0f)
    {
    }
    constexpr Keyframe(float time, float value, float inTangent, float outTangent)
        : m_Time(time), m_Value(value), m_InTangent(inTangent), m_OutTangent(outTangent)
    {
    }
    KELTO_PROPERTY_GET_DECL(float, time, const { return m_Time; })
    KELTO_PROPERTY_GET_DECL(float, value, const { return m_Value; })
    KELTO_PROPERTY_GET_DECL(float, inTangent, const { return m_InTangent; })
    KELTO_PROPERTY_GET_DECL(float, outTangent, const { return m_OutTangent; })
};

class AnimationCurve : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_FINALIZER()
public:
    KELTO_OVERLOAD_DECL(void, Ctor, ()) { Init(nullptr); }
    KELTO_OVERLOAD_DECL(void, Ctor, (Kelto::Array<Keyframe> * keys)) { Init(keys); }
    KELTO_METHOD_DECL(void, Finalize, ()) override;
    KELTO_METHOD_DECL(float, Evaluate, (float time));
    // Copies of the keys, in time order; empty without keys.
    KELTO_PROPERTY_GET_DECL(Kelto::Array<Keyframe>*, keys, { return GetKeys(); })
    // An index outside the keys raises the out-of-range error.
    KELTO_METHOD_DECL(Keyframe, get_Item, (int32_t index)) { return GetKey_Internal(index); }
    KELTO_PROPERTY_GET_DECL(int32_t, length, ;)
    KELTO_PROPERTY_DECL(WrapMode, preWrapMode, ;, ;)
    KELTO_PROPERTY_DECL(WrapMode, postWrapMode, ;, ;)
    // Flat at both ends: every tangent 0.
    KELTO_METHOD_DECL(static AnimationCurve*, EaseInOut, (float timeStart, float valueStart, float timeEnd,
                                                           float valueEnd));

    // The native curve; a script reference would not be scanned here.
    KELTO_MEMBER(void*, m_Ptr, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));

private:
    KELTO_METHOD_DECL(void, Init, (Kelto::Array<Keyframe> * keys));
    KELTO_METHOD_DECL(void, Cleanup, ());
    KELTO_METHOD_DECL(Kelto::Array<Keyframe>*, GetKeys, ());
    KELTO_METHOD_DECL(Keyframe, GetKey_Internal, (int32_t index));
};
}  // namespace LudraEngine
