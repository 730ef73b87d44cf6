/*
 * Advances a factor by a signed rate from update to update and passes the shaped result to the
 * derived kind's OnUpdate. Update waits out the delay, steps and wraps mFactor according to style,
 * then calls Sample, which applies easing and curve. The sign of mAmountPerDelta is the playing
 * direction, changed by Play, Toggle and ping-pong turns, while its size follows duration through
 * get_amountPerDelta. Code that needs the rate after a change of duration therefore goes through
 * that getter, not the field.
 */
#include "vask/widgets/tween/UITweener.h"

#include <cmath>
#include <string>

#include "LudraEngine/Mathf.h"
#include "LudraEngine/Time.h"
#include "LudraEngine/TweenReport.h"
#include "Runtime/Kelto/System/Attribute.h"
#include "vask/widgets/VaskWidgetsLiterals.h"

namespace vask::widgets
{
using LudraEngine::Mathf;

namespace
{
constexpr float kPi = 3.14159265f;
}  // namespace

System::Object* UITweener::UseValueInstead()
{
    return Kelto::New<System::ObsoleteAttribute>(Kelto::Str("Use 'value' instead"));
}

LudraEngine::AnimationCurve* UITweener::IdentityCurve()
{
    auto* keys = Kelto::Array<LudraEngine::Keyframe>::New(2);
    (*keys)[0] = LudraEngine::Keyframe(0, 0, 0, 1);
    (*keys)[1] = LudraEngine::Keyframe(1, 1, 1, 0);
    return Kelto::New<LudraEngine::AnimationCurve>(keys);
}

void UITweener::Ctor()
{
    KeltoBehaviour::Ctor();
    animationCurve = IdentityCurve();
    ignoreTimeScale = true;
    duration = 1.0f;
    onFinished = Kelto::New<EventDelegate::List>();
    // mDuration starts at 0, so a tween given duration 0 matches the cached value and runs at this
    // rate without a recalculation.
    mAmountPerDelta = 1000.0f;
}

EventDelegate::List* UITweener::Finished()
{
    if (onFinished == nullptr)
        onFinished = Kelto::New<EventDelegate::List>();
    return onFinished;
}

float UITweener::get_amountPerDelta()
{
    // A duration from a bundle that is no number, or below 0, counts as 0.
    const float d = std::isfinite(duration) ? duration : 0.0f;
    // Recalculated when duration has changed, keeping the direction: 0.5 seconds while playing in
    // reverse gives -2 per second.
    if (mDuration != d)
    {
        mDuration = d;
        mAmountPerDelta = Mathf::Abs(d > 0.0f ? 1.0f / d : 1000.0f) * Mathf::Sign(mAmountPerDelta);
    }
    return mAmountPerDelta;
}

void UITweener::set_tweenFactor(float value)
{
    const float v = Mathf::Clamp01(value);
    if (!std::isnan(v))
        mFactor = v;
}

AnimationOrTween::Direction UITweener::get_direction()
{
    return get_amountPerDelta() < 0.0f ? AnimationOrTween::Direction::Reverse : AnimationOrTween::Direction::Forward;
}

void UITweener::Reset()
{
    if (mStarted)
        return;
    SetStartToCurrentValue();
    SetEndToCurrentValue();
}

void UITweener::Update()
{
    const float delta = ignoreTimeScale ? LudraEngine::Time::get_unscaledDeltaTime() : LudraEngine::Time::get_deltaTime();
    const float time = ignoreTimeScale ? LudraEngine::Time::get_unscaledTime() : LudraEngine::Time::get_time();
    if (!mStarted)
    {
        mStarted = true;
        // The delay counts from the first update of a run; OnDisable clears mStarted, so enabling
        // again waits it out anew.
        mStartTime = time + (std::isfinite(delay) ? delay : 0.0f);
    }
    if (time < mStartTime)
        return;
    mFactor += get_amountPerDelta() * delta;
    if (!std::isfinite(mFactor))
        mFactor = mAmountPerDelta < 0 ? 0.0f : 1.0f;
    if (style == Style::Loop)
    {
        if (mFactor > 1.0f)
            mFactor -= Mathf::Floor(mFactor);
    }
    else if (style == Style::PingPong)
    {
        if (mFactor > 1.0f)
        {
            mFactor = 1.0f - (mFactor - Mathf::Floor(mFactor));
            mAmountPerDelta = -mAmountPerDelta;
        }
        else if (mFactor < 0.0f)
        {
            mFactor = -mFactor;
            mFactor -= Mathf::Floor(mFactor);
            mAmountPerDelta = -mAmountPerDelta;
        }
    }
    // The bounds are strict, so a factor landing exactly on 1 is finished by the next update;
    // mDuration, refreshed by the getter above, ends a zero-length run at once.
    if (style == Style::Once && (mDuration == 0.0f || mFactor > 1.0f || mFactor < 0.0f))
    {
        mFactor = Mathf::Clamp01(mFactor);
        Sample(mFactor, true);
        // Disabled before listeners run, so one that plays this tween again leaves it enabled.
        set_enabled(false);
        if (current != nullptr)
            return;
        current = this;
        if (onFinished != nullptr)
        {
            // The list is set aside and replaced before it runs, so entries added by listeners
            // land in the new one. Lasting entries are then added back, one-shots fall away, and
            // mTemp lets RemoveOnFinished reach the list still being run.
            mTemp = onFinished;
            onFinished = Kelto::New<EventDelegate::List>();
            EventDelegate::Execute(mTemp);
            for (int32_t i = 0; i < mTemp->get_Count(); ++i)
                if (EventDelegate* ed = mTemp->get_Item(i); ed != nullptr && !ed->oneShot)
                    EventDelegate::Add(onFinished, ed, false);
            mTemp = nullptr;
        }
        if (Alive(eventReceiver) && callWhenFinished != nullptr && callWhenFinished->get_Length() > 0)
            eventReceiver->SendMessage(callWhenFinished, this, LudraEngine::SendMessageOptions::DontRequireReceiver);
        current = nullptr;
        return;
    }
    Sample(mFactor, false);
}

void UITweener::Sample(float factor, bool isFinished)
{
    float v = Mathf::Clamp01(factor);
    switch (method)
    {
    case Method::EaseIn:
        // At 0.5 this gives 1 - sin(45 degrees), about 0.293, and squaring lowers it to about
        // 0.086.
        v = 1.0f - std::sin(0.5f * kPi * (1.0f - v));
        if (steeperCurves)
            v *= v;
        break;
    case Method::EaseOut:
        v = std::sin(0.5f * kPi * v);
        if (steeperCurves)
        {
            v = 1.0f - v;
            v = 1.0f - v * v;
        }
        break;
    case Method::EaseInOut:
        v = v - std::sin(2.0f * kPi * v) / (2.0f * kPi);
        if (steeperCurves)
        {
            // Steepens both halves around the middle: 0.25 eases to about 0.091, maps to -0.818,
            // and comes out at about 0.017.
            v = v * 2.0f - 1.0f;
            const float sign = Mathf::Sign(v);
            v = 1.0f - Mathf::Abs(v);
            v = 1.0f - v * v;
            v = sign * v * 0.5f + 0.5f;
        }
        break;
    case Method::BounceIn:
        v = BounceLogic(v);
        break;
    case Method::BounceOut:
        v = 1.0f - BounceLogic(1.0f - v);
        break;
    default:
        break;
    }
    // The curve comes last and its result is not clamped, so it can send OnUpdate values outside
    // 0..1.
    if (animationCurve != nullptr)
        v = animationCurve->Evaluate(v);
    OnUpdate(v, isFinished);
}

float UITweener::BounceLogic(float val)
{
    // Four parabolas that meet at about 1 on their borders: at 0.363636 the first gives 7.5625 *
    // 0.1322 = 1 and the next 0.25 + 0.75 = 1.
    if (val < 0.363636f)
        return 7.5625f * val * val;
    if (val < 0.727272f)
    {
        val -= 0.545454f;
        return 7.5625f * val * val + 0.75f;
    }
    if (val < 0.90909f)
    {
        val -= 0.818181f;
        return 7.5625f * val * val + 0.9375f;
    }
    val -= 0.9545454f;
    return 7.5625f * val * val + 0.984375f;
}

void UITweener::Play(bool forward)
{
    mAmountPerDelta = Mathf::Abs(get_amountPerDelta());
    if (!forward)
        mAmountPerDelta = -mAmountPerDelta;
    set_enabled(true);
    Update();
}

void UITweener::Toggle()
{
    // At 0 there is nothing to turn back from, so the direction becomes forward; elsewhere it
    // flips.
    mAmountPerDelta = mFactor > 0.0f ? -get_amountPerDelta() : Mathf::Abs(get_amountPerDelta());
    set_enabled(true);
}

void UITweener::ResetToBeginning()
{
    mStarted = false;
    mFactor = get_amountPerDelta() < 0.0f ? 1.0f : 0.0f;
    Sample(mFactor, false);
}

void UITweener::RemoveOnFinished(EventDelegate* del)
{
    if (onFinished != nullptr)
        onFinished->Remove(del);
    if (mTemp != nullptr)
        mTemp->Remove(del);
}

void UITweener::Configure(float d)
{
    mStarted = false;
    duration = d;
    mFactor = 0.0f;
    // Read after duration is set, so the new rate is in place and a reused tween loses its
    // reversed direction.
    mAmountPerDelta = Mathf::Abs(get_amountPerDelta());
    style = Style::Once;
    animationCurve = IdentityCurve();
    eventReceiver = nullptr;
    callWhenFinished = nullptr;
    set_enabled(true);
}

void UITweener::LogNoTween(LudraEngine::GameObject* go, System::String* typeName)
{
    LudraEngine::Debug::LogError(Kelto::Str(std::string(LudraLiterals::kWidgetTweenAddFailed) + typeName->ToUTF8() +
                                            LudraLiterals::kWidgetTweenAddFailedOn +
                                            WexoTools::GetHierarchy(go)->ToUTF8()),
                                 go);
}

void UITweener::Report(const char* property, const float* values, int count, float factor)
{
    // The hierarchy path is built only when something listens, which spares ordinary updates that
    // cost.
    if (!LudraEngine::IsTweenListened())
        return;
    const std::string target = WexoTools::GetHierarchy(get_gameObject())->ToUTF8();
    LudraEngine::ReportTween({target.c_str(), property, factor, values, count});
}
}  // namespace vask::widgets

KELTO_DEFINE(vask::widgets::UITweener)
namespace vask::widgets
{
KELTO_DEFINE_ENUM(UITweener::Method, ::Kelto::kGameAssembly, "vask.widgets", "UITweener/Method")
KELTO_DEFINE_ENUM(UITweener::Style, ::Kelto::kGameAssembly, "vask.widgets", "UITweener/Style")
}
namespace vask::widgets::AnimationOrTween
{
KELTO_DEFINE_ENUM(Direction, ::Kelto::kGameAssembly, "AnimationOrTween", "Direction")
}
