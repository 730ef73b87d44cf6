/*
 * Forwards animation calls to the engine through internal calls. Each wrapper names the engine
 * method by its full signature, gives the matching function pointer type and passes its arguments
 * straight on. No animation state is kept here, so a getter asks the engine anew on each call.
 */
#include "LudraEngine/Animation.h"
#include "LudraEngine/LudraEngineAssembly.h"

#include "LudraEngine/InternalCall.h"

namespace LudraEngine
{
float AnimationState::get_time()
{
    // The pointer type and the signature text describe the same method and must change together.
    // The compiler cannot compare them, as one is only a string. The object goes first in the
    // pointer type but is not listed in the text.
    LUDRA_ICALL(fn, float (*)(AnimationState*), "LudraEngine.AnimationState::get_time()");
    return fn(this);
}
void AnimationState::set_time(float value)
{
    // The text uses the managed type names, so a float appears as System.Single.
    LUDRA_ICALL(fn, void (*)(AnimationState*, float), "LudraEngine.AnimationState::set_time(System.Single)");
    fn(this, value);
}
float AnimationState::get_speed()
{
    LUDRA_ICALL(fn, float (*)(AnimationState*), "LudraEngine.AnimationState::get_speed()");
    return fn(this);
}
void AnimationState::set_speed(float value)
{
    LUDRA_ICALL(fn, void (*)(AnimationState*, float), "LudraEngine.AnimationState::set_speed(System.Single)");
    fn(this, value);
}
float AnimationState::get_length()
{
    LUDRA_ICALL(fn, float (*)(AnimationState*), "LudraEngine.AnimationState::get_length()");
    return fn(this);
}
System::String* AnimationState::get_name()
{
    LUDRA_ICALL(fn, System::String* (*)(AnimationState*), "LudraEngine.AnimationState::get_name()");
    return fn(this);
}

bool Animation::Play(System::String* animation, PlayMode mode)
{
    // The parameter list is part of the name, with PlayMode written with its namespace.
    LUDRA_ICALL(fn, bool (*)(Animation*, System::String*, PlayMode),
                "LudraEngine.Animation::Play(System.String,LudraEngine.PlayMode)");
    return fn(this, animation, mode);
}
bool Animation::PlayDefaultAnimation(PlayMode mode)
{
    LUDRA_ICALL(fn, bool (*)(Animation*, PlayMode), "LudraEngine.Animation::PlayDefaultAnimation(LudraEngine.PlayMode)");
    return fn(this, mode);
}
bool Animation::get_isPlaying()
{
    LUDRA_ICALL(fn, bool (*)(Animation*), "LudraEngine.Animation::get_isPlaying()");
    return fn(this);
}
bool Animation::IsPlaying(System::String* name)
{
    LUDRA_ICALL(fn, bool (*)(Animation*, System::String*), "LudraEngine.Animation::IsPlaying(System.String)");
    return fn(this, name);
}
void Animation::INTERNAL_CALL_Sample(Animation* self)
{
    // Here the object is an explicit parameter, so it does appear in the signature text, unlike in
    // the methods that pass this.
    LUDRA_ICALL(fn, void (*)(Animation*), "LudraEngine.Animation::INTERNAL_CALL_Sample(LudraEngine.Animation)");
    fn(self);
}
int32_t Animation::GetStateCount()
{
    LUDRA_ICALL(fn, int32_t (*)(Animation*), "LudraEngine.Animation::GetStateCount()");
    return fn(this);
}
AnimationState* Animation::GetStateAtIndex(int32_t index)
{
    LUDRA_ICALL(fn, AnimationState* (*)(Animation*, int32_t), "LudraEngine.Animation::GetStateAtIndex(System.Int32)");
    return fn(this, index);
}
System::Collections::IEnumerator* Animation::GetEnumerator()
{
    // Each call makes a new enumerator over this animation, so two loops do not share one
    // enumerator object.
    return Kelto::New<Enumerator>(this);
}
KELTO_DEFINE_ENUM(PlayMode, "LudraEngine.dll", "LudraEngine", "PlayMode")
}  // namespace LudraEngine

// These registrations stand outside the namespace and use full names. The enumerator is a nested
// class, so it gives its managed name explicitly, with a slash after the outer class.
KELTO_DEFINE(LudraEngine::AnimationState)
KELTO_DEFINE_IN(LudraEngine::Animation::Enumerator, "LudraEngine.dll", "LudraEngine", "Animation/Enumerator")
KELTO_DEFINE(LudraEngine::Animation)
