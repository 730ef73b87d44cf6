// A script handle on a native colour gradient (created with its default
// keys, freed by the collector's finaliser), and the gradient's key values.
#pragma once

#include "LudraEngine/Color.h"

namespace LudraEngine
{
struct GradientColorKey
{
    KELTO_VALUETYPE(GradientColorKey)
public:
    Color color;
    float time;

    GradientColorKey() = default;
    constexpr GradientColorKey(Color col, float inTime) : color(col), time(inTime) {}
};

struct GradientAlphaKey
{
    KELTO_VALUETYPE(GradientAlphaKey)
public:
    float alpha;
    float time;

    GradientAlphaKey() = default;
    constexpr GradientAlphaKey(float inAlpha, float inTime) : alpha(inAlpha), time(inTime) {}
};

class Gradient : public System::Object
{
    KELTO_CLASS(Gradient, System::Object)
    KELTO_FINALIZER()
public:
    void Ctor() { Init(); }
    void Finalize() override;

    // The native gradient; a script reference would not be scanned here.
    KELTO_MEMBER(void*, m_Ptr, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));

private:
    void Init();
    void Cleanup();
};
}  // namespace LudraEngine
