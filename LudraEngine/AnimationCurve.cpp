/*
 * Script-facing curve methods are carried out by engine functions: each body names its function by
 * script signature, gets it as a typed pointer and calls it with the curve first. Construction
 * goes through Init and collection through Finalize to Cleanup, so these two bracket every other
 * call on a curve. Only EaseInOut does work of its own, building keys before it constructs a
 * curve.
 */
#include "LudraEngine/LudraEngineAssembly.h"
#include "LudraEngine/AnimationCurve.h"

#include "LudraEngine/InternalCall.h"

namespace LudraEngine
{
// Both constructors end here; the one without arguments passes null for the keys.
void AnimationCurve::Init(Kelto::Array<Keyframe>* keys)
{
    LUDRA_ICALL(fn, void (*)(AnimationCurve*, Kelto::Array<Keyframe>*), "LudraEngine.AnimationCurve::Init(LudraEngine.Keyframe[])");
    fn(this, keys);
}
void AnimationCurve::Cleanup()
{
    // The signature text leaves out the receiver, while the pointer type must list it as first
    // parameter; the two have to be changed together.
    LUDRA_ICALL(fn, void (*)(AnimationCurve*), "LudraEngine.AnimationCurve::Cleanup()");
    fn(this);
}
float AnimationCurve::Evaluate(float time)
{
    LUDRA_ICALL(fn, float (*)(AnimationCurve*, float), "LudraEngine.AnimationCurve::Evaluate(System.Single)");
    return fn(this, time);
}
int32_t AnimationCurve::get_length()
{
    LUDRA_ICALL(fn, int32_t (*)(AnimationCurve*), "LudraEngine.AnimationCurve::get_length()");
    return fn(this);
}
Kelto::Array<Keyframe>* AnimationCurve::GetKeys()
{
    LUDRA_ICALL(fn, Kelto::Array<Keyframe>* (*)(AnimationCurve*), "LudraEngine.AnimationCurve::GetKeys()");
    return fn(this);
}
Keyframe AnimationCurve::GetKey_Internal(int32_t index)
{
    // The index goes on unchecked; the range error comes from the engine's side.
    LUDRA_ICALL(fn, Keyframe (*)(AnimationCurve*, int32_t), "LudraEngine.AnimationCurve::GetKey_Internal(System.Int32)");
    return fn(this, index);
}
WrapMode AnimationCurve::get_preWrapMode()
{
    LUDRA_ICALL(fn, WrapMode (*)(AnimationCurve*), "LudraEngine.AnimationCurve::get_preWrapMode()");
    return fn(this);
}
void AnimationCurve::set_preWrapMode(WrapMode value)
{
    LUDRA_ICALL(fn, void (*)(AnimationCurve*, WrapMode), "LudraEngine.AnimationCurve::set_preWrapMode(LudraEngine.WrapMode)");
    fn(this, value);
}
WrapMode AnimationCurve::get_postWrapMode()
{
    LUDRA_ICALL(fn, WrapMode (*)(AnimationCurve*), "LudraEngine.AnimationCurve::get_postWrapMode()");
    return fn(this);
}
void AnimationCurve::set_postWrapMode(WrapMode value)
{
    LUDRA_ICALL(fn, void (*)(AnimationCurve*, WrapMode), "LudraEngine.AnimationCurve::set_postWrapMode(LudraEngine.WrapMode)");
    fn(this, value);
}
AnimationCurve* AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd)
{
    // The two-argument Keyframe constructor zeroes both tangents, which makes the ends flat:
    // EaseInOut(0, 0, 2, 5) stores keys (0, 0) and (2, 5), all tangents 0. The times are stored in
    // the order given, without comparing them.
    auto* keys = Kelto::Array<Keyframe>::New(2);
    (*keys)[0] = Keyframe(timeStart, valueStart);
    (*keys)[1] = Keyframe(timeEnd, valueEnd);
    return Kelto::New<AnimationCurve>(keys);
}
KELTO_DEFINE_ENUM(WrapMode, "LudraEngine.dll", "LudraEngine", "WrapMode")
void AnimationCurve::Finalize()
{
    FinalizeAfter(this, [this] { Cleanup(); });
}
}  // namespace LudraEngine

KELTO_DEFINE(LudraEngine::Keyframe)
KELTO_DEFINE(LudraEngine::AnimationCurve)
