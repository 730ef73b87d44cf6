// Internal calls of LudraEngine.AnimationCurve: the native float curve its
// handle owns.
#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Runtime/Kelto/System/Object.h"
#include "Runtime/Math/AnimationCurve.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/Scripting.h"

namespace
{
// Init and GetKeys copy keys as raw blocks, and GetKeys passes this size as the script array's
// element size, so a field added on one side alone would shift the keys that follow.
static_assert(sizeof(AnimationCurve::Keyframe) == 16, "a script key is four floats");

// Borrows the curve that the script object owns; the reference is good until Cleanup runs.
AnimationCurve& CurveOf(ScriptingObject* self)
{
    return *ScriptingObjectWithIntPtrField<AnimationCurve>(self);
}

ScriptingClass* KeyframeClass()
{
    // Looked up once, at the first call, and kept from then on, so the engine's script assembly
    // has to be loaded by that time.
    static ScriptingClass* const klass = scripting_class_from_fullname("LudraEngine.dll", "LudraEngine", "Keyframe");
    return klass;
}

// Builds the native curve and leaves its ownership with the script object. A null array gives a
// curve to which no keys are assigned.
void AnimationCurve_CUSTOM_Init(ScriptingObject* self, System::Array* keys)
{
    // Memory and object are made separately here, so Cleanup has to undo both steps, with the same
    // kMemAnimation label.
    void* memory =
        malloc_internal(sizeof(AnimationCurve), alignof(AnimationCurve), kMemAnimation, 0, __FILE__, __LINE__);
    auto* curve = new (memory) AnimationCurve();
    if (keys != nullptr)
    {
        // Script keys have the native key's layout: copied as a block, then
        // put in time order (keys of equal times in no set order).
        const auto* first =
            reinterpret_cast<const AnimationCurve::Keyframe*>(reinterpret_cast<const char*>(keys) + Kelto::kArrayDataOffset);
        curve->Assign(first, first + keys->get_Length());
        // The sort works on a copy, so the script's own array keeps the order its caller gave it.
        std::vector<AnimationCurve::Keyframe> sorted(curve->GetKeys().begin(), curve->GetKeys().end());
        // Stable and by time alone: keys at times 1, 0, 1 come out as the second, the first, the
        // third.
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const AnimationCurve::Keyframe& a, const AnimationCurve::Keyframe& b) { return a.time < b.time; });
        curve->Assign(sorted.data(), sorted.data() + sorted.size());
    }
    // The handle is set last, when the curve is complete and its keys are in order.
    ScriptingObjectWithIntPtrField<AnimationCurve>(self).SetPtr(curve);
}

// Ends the curve's life. As the handle is not cleared, this must run at most once for a curve, and
// no other call may use the object afterwards.
void AnimationCurve_CUSTOM_Cleanup(ScriptingObject* self)
{
    // The handle keeps its address afterwards, as the finaliser is its last use.
    AnimationCurve* curve = ScriptingObjectWithIntPtrField<AnimationCurve>(self).GetPtr();
    if (curve == nullptr)
        return;
    // The curve was built by placement new in labelled memory, so the destructor is called by hand
    // and the block goes back to its allocator; a plain delete would not match.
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

// Makes a new array on each call, so a script that edits the result does not change the curve;
// edited keys have to be given back to take effect.
ScriptingArray* AnimationCurve_CUSTOM_GetKeys(ScriptingObject* self)
{
    const AnimationCurve& curve = CurveOf(self);
    const size_t count = size_t(curve.GetKeyCount());
    ScriptingArray* array = scripting_array_new(KeyframeClass(), sizeof(AnimationCurve::Keyframe), count);
    // An empty curve has no element 0 to take the address of, so the copy is skipped and the new
    // array of length 0 is returned.
    if (count != 0)
        std::memcpy(scripting_array_element_ptr(array, 0, sizeof(AnimationCurve::Keyframe)), curve.GetKeys().data(),
                    count * sizeof(AnimationCurve::Keyframe));
    return array;
}

AnimationCurve::Keyframe AnimationCurve_CUSTOM_GetKey_Internal(ScriptingObject* self, int32_t index)
{
    const AnimationCurve& curve = CurveOf(self);
    // Valid indices run from 0 to the count less one: with three keys, -1 and 3 both raise, and
    // with none, even 0 does.
    if (index < 0 || index >= curve.GetKeyCount())
        Scripting::RaiseOutOfRangeException("GetKey");
    return curve.GetKey(index);
}

// The script's wrap mode is the native curve's infinity setting. It crosses as a plain integer,
// and this layer does no mapping or range check in either direction.
int32_t AnimationCurve_Get_Custom_PropPreWrapMode(ScriptingObject* self)
{
    return CurveOf(self).GetPreInfinity();
}

void AnimationCurve_Set_Custom_PropPreWrapMode(ScriptingObject* self, int32_t mode)
{
    CurveOf(self).SetPreInfinity(mode);
}

int32_t AnimationCurve_Get_Custom_PropPostWrapMode(ScriptingObject* self)
{
    return CurveOf(self).GetPostInfinity();
}

void AnimationCurve_Set_Custom_PropPostWrapMode(ScriptingObject* self, int32_t mode)
{
    CurveOf(self).SetPostInfinity(mode);
}
}  // namespace

// Each call has a registration function of its own, with external linkage, while the bindings stay
// private to the file. The pointer loses its type here, so a binding's parameters and return type
// must be kept in step with the script declaration by hand; the compiler cannot notice a mismatch.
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
void Register_LudraEngine_AnimationCurve_GetKeys()
{
    Kelto::AddInternalCall("LudraEngine.AnimationCurve::GetKeys", reinterpret_cast<const void*>(&AnimationCurve_CUSTOM_GetKeys));
}
// This name carries the _Internal suffix: the text has to be the script method's own name, not the
// native function's.
void Register_LudraEngine_AnimationCurve_GetKey_Internal()
{
    Kelto::AddInternalCall("LudraEngine.AnimationCurve::GetKey_Internal",
                           reinterpret_cast<const void*>(&AnimationCurve_CUSTOM_GetKey_Internal));
}
void Register_LudraEngine_AnimationCurve_get_preWrapMode()
{
    Kelto::AddInternalCall("LudraEngine.AnimationCurve::get_preWrapMode",
                           reinterpret_cast<const void*>(&AnimationCurve_Get_Custom_PropPreWrapMode));
}
void Register_LudraEngine_AnimationCurve_set_preWrapMode()
{
    Kelto::AddInternalCall("LudraEngine.AnimationCurve::set_preWrapMode",
                           reinterpret_cast<const void*>(&AnimationCurve_Set_Custom_PropPreWrapMode));
}
void Register_LudraEngine_AnimationCurve_get_postWrapMode()
{
    Kelto::AddInternalCall("LudraEngine.AnimationCurve::get_postWrapMode",
                           reinterpret_cast<const void*>(&AnimationCurve_Get_Custom_PropPostWrapMode));
}
void Register_LudraEngine_AnimationCurve_set_postWrapMode()
{
    Kelto::AddInternalCall("LudraEngine.AnimationCurve::set_postWrapMode",
                           reinterpret_cast<const void*>(&AnimationCurve_Set_Custom_PropPostWrapMode));
}
