// The base of the toolkit's tweens: a behaviour that moves a factor from 0
// to 1 over its duration (once, looping or back and forth, forwards or in
// reverse, after a delay, on scaled or unscaled time), shapes it with an
// easing method and a curve, and hands it to the kind that blends its own
// start and end values. Finishing a single run fires its finished list.
#pragma once

#include <cstdint>

#include "LudraEngine/AnimationCurve.h"
#include "LudraEngine/Component.h"
#include "LudraEngine/Debug.h"
#include "LudraEngine/GameObject.h"
#include "vask/widgets/core/WexoTools.h"
#include "vask/widgets/core/WidgetSupport.h"
#include "vask/widgets/input/EventDelegate.h"

namespace vask::widgets
{
namespace AnimationOrTween
{
// The playing direction, shared with the controls that trigger tweens.
enum class Direction : int32_t
{
    Reverse = -1,
    Toggle = 0,
    Forward = 1,
};
KELTO_ENUM(Direction)
}  // namespace AnimationOrTween

class UITweener : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    enum class Method : int32_t
    {
        Linear = 0,
        EaseIn = 1,
        EaseOut = 2,
        EaseInOut = 3,
        BounceIn = 4,
        BounceOut = 5,
    };
    enum class Style : int32_t
    {
        Once = 0,
        Loop = 1,
        PingPong = 2,
    };

    // The tween whose finish notifications are running.
    KELTO_STATIC_MEMBER(UITweener*, current);

    KELTO_MEMBER(Method, method);
    KELTO_MEMBER(Style, style);
    KELTO_MEMBER(LudraEngine::AnimationCurve*, animationCurve);
    KELTO_MEMBER(bool, ignoreTimeScale);
    KELTO_MEMBER(float, delay);
    KELTO_MEMBER(float, duration);
    KELTO_MEMBER(bool, steeperCurves);
    KELTO_MEMBER(int32_t, tweenGroup);
    KELTO_MEMBER(EventDelegate::List*, onFinished);
    // The older notification: a message sent to this object when a run ends.
    KELTO_MEMBER(LudraEngine::GameObject*, eventReceiver);
    KELTO_MEMBER(System::String*, callWhenFinished);

    KELTO_METHOD_DECL(void, Ctor, ());
    // Signed factor change per second: 1 / duration (1000 for none).
    KELTO_PROPERTY_GET_DECL(float, amountPerDelta, ;)
    // Clamped to 0..1, not sampled.
    KELTO_PROPERTY_DECL(float, tweenFactor, { return mFactor; }, ;)
    KELTO_PROPERTY_GET_DECL(AnimationOrTween::Direction, direction, ;)

    // Its own slots, in order.
    KELTO_METHOD_DECL(virtual void, Start, ()) { Update(); }
    KELTO_METHOD_DECL(virtual void, OnUpdate, (float factor, bool isFinished)) = 0;
    KELTO_METHOD_DECL(virtual void, SetStartToCurrentValue, ()) {}
    KELTO_METHOD_DECL(virtual void, SetEndToCurrentValue, ()) {}

    KELTO_METHOD_DECL(void, Update, ());
    KELTO_METHOD_DECL(void, OnDisable, ()) { mStarted = false; }
    KELTO_METHOD_DECL(void, Reset, ());
    // Shapes the factor by the method and the curve, and applies it.
    KELTO_METHOD_DECL(void, Sample, (float factor, bool isFinished));
    KELTO_OVERLOAD_DECL(void, Play, ()) { Play(true); }
    KELTO_OVERLOAD_DECL(void, Play, (bool forward));
    KELTO_METHOD_DECL(void, PlayForward, ()) { Play(true); }
    KELTO_METHOD_DECL(void, PlayReverse, ()) { Play(false); }
    KELTO_METHOD_DECL(void, Toggle, ());
    KELTO_METHOD_DECL(void, ResetToBeginning, ());
    KELTO_OVERLOAD_DECL(void, SetOnFinished, (EventDelegate::Callback * del)) { EventDelegate::Set(Finished(), del); }
    KELTO_OVERLOAD_DECL(void, SetOnFinished, (EventDelegate * del)) { EventDelegate::Set(Finished(), del); }
    KELTO_OVERLOAD_DECL(void, AddOnFinished, (EventDelegate::Callback * del)) { EventDelegate::Add(Finished(), del); }
    KELTO_OVERLOAD_DECL(void, AddOnFinished, (EventDelegate * del)) { EventDelegate::Add(Finished(), del); }
    KELTO_METHOD_DECL(void, RemoveOnFinished, (EventDelegate * del));
    KELTO_METHOD_DECL(static float, BounceLogic, (float val));

    // The first T of go in group 0, else a new one, set to play once from 0
    // over the duration.
    template <class T>
    static T* Begin(LudraEngine::GameObject* go, float duration);

    // The run-time state a kind's Begin sets up.
    KELTO_MEMBER(bool, mStarted, WEXO_STATE);
    KELTO_MEMBER(float, mFactor, WEXO_STATE);

protected:
    // The obsolete note of the kinds' older value properties.
    static System::Object* UseValueInstead();
    // What the kind set, for the screen tests' tween log: one line per update.
    void Report(const char* property, const float* values, int count, float factor);

private:
    KELTO_MEMBER(float, mStartTime, WEXO_STATE);
    KELTO_MEMBER(float, mDuration, WEXO_STATE);
    KELTO_MEMBER(float, mAmountPerDelta, WEXO_STATE);
    KELTO_MEMBER(EventDelegate::List*, mTemp, WEXO_STATE);
    EventDelegate::List* Finished();
    void Configure(float duration);
    static void LogNoTween(LudraEngine::GameObject* go, System::String* typeName);
    static LudraEngine::AnimationCurve* IdentityCurve();
};
KELTO_ENUM(UITweener::Method)
KELTO_ENUM(UITweener::Style)

template <class T>
T* UITweener::Begin(LudraEngine::GameObject* go, float duration)
{
    T* comp = go->GetComponent<T>();
    if (comp != nullptr && comp->tweenGroup != 0)
    {
        comp = nullptr;
        Kelto::Array<T*>* all = go->GetComponents<T>();
        for (int32_t i = 0; all != nullptr && i < all->m_Length; ++i)
            if (T* t = (*all)[i]; t != nullptr && t->tweenGroup == 0)
            {
                comp = t;
                break;
            }
    }
    if (comp == nullptr)
    {
        comp = go->AddComponent<T>();
        if (comp == nullptr)
        {
            LogNoTween(go, WexoTools::GetTypeName<T>());
            return nullptr;
        }
    }
    comp->Configure(duration);
    return comp;
}
}  // namespace vask::widgets
