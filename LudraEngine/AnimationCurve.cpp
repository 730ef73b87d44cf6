#include "LudraEngine/LudraEngineAssembly.h"
#include "LudraEngine/AnimationCurve.h"

#include "LudraEngine/InternalCall.h"

namespace LudraEngine
{
void AnimationCurve::Init(Kelto::Array<Keyframe>* keys)
{
    LUDRA_ICALL(fn, void (*)(AnimationCurve*, Kelto::Array<Keyframe>*), "LudraEngine.AnimationCurve::Init(LudraEngine.Keyframe[])");
    fn(this, keys);
}
void AnimationCurve::Cleanup()
{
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
void AnimationCurve::Finalize()
{
    FinalizeAfter(this, [this] { Cleanup(); });
}
}  // namespace LudraEngine

KELTO_DEFINE(LudraEngine::Keyframe)
KELTO_DEFINE(LudraEngine::AnimationCurve)
