// A script handle on a native colour gradient (created with its default
// keys, freed by the collector's finaliser), and the gradient's key values.
#pragma once

#include "LudraEngine/Color.h"

namespace LudraEngine
{
struct GradientColorKey
{
    KELTO_SCRIPT_VALUE()
    KELTO_CLASS_OPTIONS(.PointerFree())
public:
    KELTO_MEMBER(Color, color);
    KELTO_MEMBER(float, time);

    GradientColorKey() = default;
    constexpr GradientColorKey(Color col, float inTime) : color(col), time(inTime) {}
};

struct GradientAlphaKey
{
    KELTO_SCRIPT_VALUE()
    KELTO_CLASS_OPTIONS(.PointerFree())
public:
    KELTO_MEMBER(float, alpha);
    KELTO_MEMBER(float, time);

    GradientAlphaKey() = default;
    constexpr GradientAlphaKey(float inAlpha, float inTime) : alpha(inAlpha), time(inTime) {}
};

class Gradient : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_FINALIZER()
public:
    void Ctor() { Init(); }
    KELTO_METHOD_DECL(void, Finalize, ()) override;

    // The native gradient; a script reference would not be scanned here.
    KELTO_MEMBER(void*, m_Ptr, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));

private:
    KELTO_METHOD_DECL(void, Init, ());
    KELTO_METHOD_DECL(void, Cleanup, ());
};
}  // namespace LudraEngine
