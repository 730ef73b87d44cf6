// Our tweening kit for screens and the stage: a parameter set names a target
// property, the value to reach, a delay, an easing and a completion
// callback with a parameter list; a tween moves an object's property there
// over a duration, in unscaled time, driven by one hidden behaviour; a kill
// stops it without its completion.
//
// Properties (LudraLiterals::kTweenKit...): the transform's local scale,
// local position and local rotation angles (three values; each angle turns
// the short way round), and "alpha" or any other name: a settable
// float property of that name (its get_ and set_ accessors) on the first of
// the object's components that has one. Every update is reported to the tween log (LudraEngine/TweenReport.h).
//
// The game assembly declares TweenDriver, whose object the first tween makes.
#pragma once

#include <cstdint>

#include "LudraEngine/Component.h"
#include "LudraEngine/Vector3.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "Runtime/Kelto/System/Delegate.h"

namespace LudraEngine
{
class GameObject;
}
namespace TweenKit
{
enum class TweenEase : int32_t
{
    Linear = 0,
    EaseInQuad = 1,
    EaseOutQuad = 2,
    EaseInOutQuad = 3,
    EaseOutQuint = 4,
};
KELTO_ENUM(TweenEase)

// What a completion callback receives.
class TweenEvent : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_MEMBER(LudraEngine::GameObject*, Target);
    // The parameter list given with the callback, or none.
    KELTO_MEMBER(Kelto::Array<System::Object*>*, Params);
};

class TweenArgs : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using Complete = Kelto::Delegate<void(TweenEvent*)>;

    // The property and the value to reach (a float fills every component).
    KELTO_STATIC_OVERLOAD_DECL(TweenArgs*, Make, (System::String * name, LudraEngine::Vector3 value));
    KELTO_STATIC_OVERLOAD_DECL(TweenArgs*, Make, (System::String * name, float value));
    KELTO_METHOD_DECL(TweenArgs*, SetDelay, (float seconds));
    KELTO_METHOD_DECL(TweenArgs*, SetEase, (TweenEase curve));
    // Seconds of the tween per second of the driver's unscaled time: the
    // game's time scale at the start for a tween in game time; 1 at first.
    KELTO_METHOD_DECL(TweenArgs*, SetTimeScale, (float scale));
    // Runs the tween that many times, each run back the way the last came
    // (a shake: there and back ten times); 1 or less runs it once. The
    // completion comes after the last run.
    KELTO_METHOD_DECL(TweenArgs*, SetYoyoLoops, (int32_t count));
    // Called after every update of the property, with the tween's target.
    KELTO_METHOD_DECL(TweenArgs*, SetOnUpdate, (Complete * callback));
    KELTO_OVERLOAD_DECL(TweenArgs*, SetOnComplete, (Complete * callback));
    KELTO_OVERLOAD_DECL(TweenArgs*, SetOnComplete, (Complete * callback, Kelto::Array<System::Object*>* parameters));

    KELTO_MEMBER(System::String*, property);
    KELTO_MEMBER(LudraEngine::Vector3, to);
    KELTO_MEMBER(float, delay);
    KELTO_MEMBER(TweenEase, ease);
    KELTO_MEMBER(Complete*, onComplete);
    KELTO_MEMBER(Kelto::Array<System::Object*>*, onCompleteParams);
    KELTO_MEMBER(float, timeScale);
    KELTO_MEMBER(Complete*, onUpdate);
    KELTO_MEMBER(int32_t, loops);
};

// One tween under way.
class KitTween : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_PROPERTY_GET_DECL(bool, IsRunning, { return !finished; })
    // Moves the tween on by the seconds; true while it runs.
    bool Advance(float seconds);

    KELTO_MEMBER(LudraEngine::GameObject*, target);
    KELTO_MEMBER(TweenArgs*, args);
    KELTO_MEMBER(float, duration);
    KELTO_MEMBER(float, elapsed);
    KELTO_MEMBER(LudraEngine::Vector3, from);
    // What the property names (TweenKit.cpp's kinds), told once at the start.
    KELTO_MEMBER(int32_t, kind);
    KELTO_MEMBER(bool, started);
    KELTO_MEMBER(bool, finished);
    // A paused tween keeps its place and its time until it is let go.
    KELTO_MEMBER(bool, paused);

    // The component and its float or whole-number accessors (get_<name>,
    // set_<name>) a named tween uses, found at the tween's start; none for
    // scale and position.
    KELTO_MEMBER(System::Object*, owner);
    const Kelto::ScriptMethod* getter = nullptr;
    const Kelto::ScriptMethod* setter = nullptr;

private:
    void Begin();
    void Apply(float factor);
    void Finish();
};

// The hidden behaviour that moves every tween once a frame.
class TweenDriver : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_METHOD_DECL(void, Update, ());
};

class Tweens : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    // Starts moving target's property; an absent target or set raises
    // NullReferenceException, a duration of 0 or less ends at the next update.
    KELTO_METHOD_DECL(static KitTween*, Start, (LudraEngine::GameObject * target, float duration, TweenArgs* args));
    // Stops the tween where it is, without its completion; none is no error.
    KELTO_METHOD_DECL(static void, Kill, (KitTween * tween));
    // The running tweens.
    static int32_t Count();
    // Moves every tween by the seconds (the driver's update).
    static void Step(float seconds);

    using TweenList = System::Collections::Generic::List<KitTween*>;
    KELTO_STATIC_MEMBER(TweenDriver*, driver);
    KELTO_STATIC_MEMBER(TweenList*, running);
    // The copy of `running` a step walks, kept for the next step; null
    // while a step walks it.
    KELTO_STATIC_MEMBER(Kelto::Array<KitTween*>*, walk);
};
}  // namespace TweenKit
