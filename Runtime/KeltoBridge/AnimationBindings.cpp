// Internal calls of LudraEngine.Animation and LudraEngine.AnimationState: the
// legacy component by its wrapper, a state by the record its tracked
// reference names (gone: the null-reference error "GetRef").
#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Runtime/KeltoBridge/CommonScriptingClasses.h"
#include "Runtime/KeltoBridge/KeltoBridge.h"
#include "Runtime/KeltoBridge/ScriptingWrappers.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/Scripting.h"

namespace
{
::Animation& LegacyComponentOf(ScriptingObject* self)
{
    // A wrapper whose component has been destroyed raises NullReferenceException inside this
    // lookup, so the calls below use the reference without a check of their own.
    return *ReadOnlyScriptingObjectOfType<::Animation>(self);
}

::AnimationState& LegacyStateOf(ScriptingObject* self)
{
    // Looked up afresh in each call and not kept, because the component can release its states
    // while a script still holds the object for one.
    return *ScriptingObjectWithIntPtrField<::AnimationState>(self);
}


bool Animation_CUSTOM_PlayDefaultAnimation(ScriptingObject* self, int32_t mode)
{
    // The play mode passes through as a plain integer. The result is false when nothing could be
    // started, for example when the component has no default clip.
    return LegacyComponentOf(self).Play(mode);
}

bool Animation_CUSTOM_Play(ScriptingObject* self, ScriptingString* name, int32_t mode)
{
    ::Animation& animation = LegacyComponentOf(self);
    // The converted string is a temporary that lives until the end of this statement, so its UTF-8
    // pointer is valid for the whole of Play but must not be kept after it.
    return animation.Play(ICallString(name).AsUTF8(), mode);
}

bool Animation_Get_Custom_PropIsPlaying(ScriptingObject* self)
{
    return LegacyComponentOf(self).IsPlaying();
}

bool Animation_CUSTOM_IsPlaying(ScriptingObject* self, ScriptingString* name)
{
    ::Animation& animation = LegacyComponentOf(self);
    return animation.IsPlaying(ICallString(name).AsUTF8());
}

void Animation_CUSTOM_INTERNAL_CALL_Sample(ScriptingObject* self)
{
    LegacyComponentOf(self).Sample();
}

int32_t Animation_CUSTOM_GetStateCount(ScriptingObject* self)
{
    return LegacyComponentOf(self).GetStateCount();
}

ScriptingObject* Animation_CUSTOM_GetStateAtIndex(ScriptingObject* self, int32_t index)
{
    ::Animation& animation = LegacyComponentOf(self);
    // With three states, indices 0 to 2 pass, while 3 and -1 raise. The raise has to leave the
    // function, since the next line uses the index with no further test.
    if (index < 0 || index >= animation.GetStateCount())
        Scripting::RaiseKeltoException("Animation State out of bounds!");
    // Asking twice for the same state gives the same script object, so scripts can compare states
    // by reference.
    return Scripting::TrackedReferenceBaseToScriptingObjectImpl(animation.GetStateAtIndex(index),
                                                           GetCommonScriptingClasses().animationState);
}

float AnimationState_Get_Custom_PropTime(ScriptingObject* self)
{
    // The engine's time is narrowed to the float the script property has. A time of 1.5 comes back
    // exactly, but one that needs more digits than a float holds is rounded.
    return float(LegacyStateOf(self).GetTime());
}

void AnimationState_Set_Custom_PropTime(ScriptingObject* self, float value)
{
    LegacyStateOf(self).SetTime(value);
}

float AnimationState_Get_Custom_PropSpeed(ScriptingObject* self)
{
    return LegacyStateOf(self).GetSpeed();
}

void AnimationState_Set_Custom_PropSpeed(ScriptingObject* self, float value)
{
    // The value is passed on without clamping, so a negative speed such as -2 is stored and reads
    // back as -2.
    LegacyStateOf(self).SetSpeed(value);
}

float AnimationState_Get_Custom_PropLength(ScriptingObject* self)
{
    return LegacyStateOf(self).GetLength();
}

ScriptingString* AnimationState_Get_Custom_PropName(ScriptingObject* self)
{
    // A script string is made from the name on each read, so a script that needs the name often
    // does better to keep it.
    return scripting_string_new(LegacyStateOf(self).GetName().c_str());
}

// Pairs a call's script name with its function. The pointer is untyped so that functions of
// different signatures fit one table, which also means nothing checks a signature against the
// script's declaration.
struct AnimationCallEntry
{
    const char* name;
    const void* function;
};

// The names carry no parameter lists, although callers may resolve with one, as in
// "GetStateAtIndex(System.Int32)". Two overloads of one name could not be told apart here, so the
// default clip has its own entry, PlayDefaultAnimation, beside Play.
const AnimationCallEntry kAnimationCalls[] = {
    {"LudraEngine.Animation::PlayDefaultAnimation", reinterpret_cast<const void*>(&Animation_CUSTOM_PlayDefaultAnimation)},
    {"LudraEngine.Animation::Play", reinterpret_cast<const void*>(&Animation_CUSTOM_Play)},
    {"LudraEngine.Animation::get_isPlaying", reinterpret_cast<const void*>(&Animation_Get_Custom_PropIsPlaying)},
    {"LudraEngine.Animation::IsPlaying", reinterpret_cast<const void*>(&Animation_CUSTOM_IsPlaying)},
    {"LudraEngine.Animation::INTERNAL_CALL_Sample", reinterpret_cast<const void*>(&Animation_CUSTOM_INTERNAL_CALL_Sample)},
    {"LudraEngine.Animation::GetStateCount", reinterpret_cast<const void*>(&Animation_CUSTOM_GetStateCount)},
    {"LudraEngine.Animation::GetStateAtIndex", reinterpret_cast<const void*>(&Animation_CUSTOM_GetStateAtIndex)},
    {"LudraEngine.AnimationState::get_time", reinterpret_cast<const void*>(&AnimationState_Get_Custom_PropTime)},
    {"LudraEngine.AnimationState::set_time", reinterpret_cast<const void*>(&AnimationState_Set_Custom_PropTime)},
    {"LudraEngine.AnimationState::get_speed", reinterpret_cast<const void*>(&AnimationState_Get_Custom_PropSpeed)},
    {"LudraEngine.AnimationState::set_speed", reinterpret_cast<const void*>(&AnimationState_Set_Custom_PropSpeed)},
    {"LudraEngine.AnimationState::get_length", reinterpret_cast<const void*>(&AnimationState_Get_Custom_PropLength)},
    {"LudraEngine.AnimationState::get_name", reinterpret_cast<const void*>(&AnimationState_Get_Custom_PropName)},
};
}  // namespace

// The functions above are local to this translation unit and are reached only through the names
// added here, so this has to run before a script makes one of these calls.
void RegisterAnimationInternalCalls()
{
    for (const AnimationCallEntry& call : kAnimationCalls)
        Kelto::AddInternalCall(call.name, call.function);
}
