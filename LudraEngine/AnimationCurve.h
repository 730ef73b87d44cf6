// A script handle on a native float curve (created from its keys, freed by
// the collector's finaliser), and the curve's key value type.
#pragma once

#include "Runtime/Kelto/System/Object.h"

namespace LudraEngine
{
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
    KELTO_PROPERTY_GET_DECL(int32_t, length, ;)

    // The native curve; a script reference would not be scanned here.
    KELTO_MEMBER(void*, m_Ptr, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));

private:
    KELTO_METHOD_DECL(void, Init, (Kelto::Array<Keyframe> * keys));
    KELTO_METHOD_DECL(void, Cleanup, ());
};
}  // namespace LudraEngine
