// Internal calls of LudraEngine.AnimationCurve: the native float curve its
// handle owns.
#include <new>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Runtime/Kelto/System/Object.h"
#include "Runtime/Math/AnimationCurve.h"
#include "Runtime/Scripting/Scripting.h"

namespace
{
// A script key: time, value, in and out tangents, four floats in a row.
constexpr int kKeyFloats = 4;

void AnimationCurve_CUSTOM_Init(ScriptingObject* self, System::Array* keys)
{
    void* memory =
        malloc_internal(sizeof(AnimationCurve), alignof(AnimationCurve), kMemAnimation, 0, __FILE__, __LINE__);
    auto* curve = new (memory) AnimationCurve();
    if (keys != nullptr)
    {
        const auto* floats = reinterpret_cast<const float*>(reinterpret_cast<const char*>(keys) + Kelto::kArrayDataOffset);
        for (int32_t i = 0; i < keys->get_Length(); ++i)
        {
            const float* k = floats + i * kKeyFloats;
            curve->AddKey(AnimationCurve::Keyframe(k[0], k[1], k[2], k[3]));
        }
    }
    ScriptingObjectWithIntPtrField<AnimationCurve>(self).SetPtr(curve);
}

void AnimationCurve_CUSTOM_Cleanup(ScriptingObject* self)
{
    // The handle keeps its address afterwards, as the finaliser is its last use.
    AnimationCurve* curve = ScriptingObjectWithIntPtrField<AnimationCurve>(self).GetPtr();
    if (curve == nullptr)
        return;
    curve->~AnimationCurve();
    free_alloc_internal(curve, kMemAnimation);
}

float AnimationCurve_CUSTOM_Evaluate(ScriptingObject* self, float time)
{
    return ScriptingObjectWithIntPtrField<AnimationCurve>(self)->Evaluate(time);
}

int32_t AnimationCurve_Get_Custom_PropLength(ScriptingObject* self)
{
    return int32_t(ScriptingObjectWithIntPtrField<AnimationCurve>(self)->GetKeyCount());
}
}  // namespace

void Register_LudraEngine_AnimationCurve_Init()
{
    Kelto::AddInternalCall("LudraEngine.AnimationCurve::Init", reinterpret_cast<const void*>(&AnimationCurve_CUSTOM_Init));
}
void Register_LudraEngine_AnimationCurve_Cleanup()
{
    Kelto::AddInternalCall("LudraEngine.AnimationCurve::Cleanup",
                           reinterpret_cast<const void*>(&AnimationCurve_CUSTOM_Cleanup));
}
void Register_LudraEngine_AnimationCurve_Evaluate()
{
    Kelto::AddInternalCall("LudraEngine.AnimationCurve::Evaluate",
                           reinterpret_cast<const void*>(&AnimationCurve_CUSTOM_Evaluate));
}
void Register_LudraEngine_AnimationCurve_get_length()
{
    Kelto::AddInternalCall("LudraEngine.AnimationCurve::get_length",
                           reinterpret_cast<const void*>(&AnimationCurve_Get_Custom_PropLength));
}
