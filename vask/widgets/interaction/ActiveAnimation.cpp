/*
 * Plays an Animation or an Animator by stepping it from Update. The static Play overloads find or
 * add the object's player and hand over to the member Play, which sets direction and start time
 * and arms mNotify. Update advances the time until nothing is left to play in that direction, then
 * disables the player and calls ReportEnd, which runs the callbacks and may deactivate the object.
 * mLastDirection decides which end counts as the finish, in the queries as well as in Reset and
 * Finish.
 */
#include "vask/widgets/interaction/ActiveAnimation.h"

#include <cmath>

#include "LudraEngine/Animation.h"
#include "LudraEngine/Animator.h"
#include "LudraEngine/GameObject.h"
#include "LudraEngine/Mathf.h"
#include "vask/widgets/core/WexoTools.h"
#include "vask/widgets/render/UIPanel.h"

namespace vask::widgets
{
using LudraEngine::AnimationState;
using LudraEngine::GameObject;
using System::String;
using Direction = AnimationOrTween::Direction;

namespace
{
// Calls f on every state of the animation, or only on the one named.
template <class F>
void EachState(LudraEngine::Animation* anim, F f)
{
    // Every state is visited; a caller that wants just one compares names inside f. The count is
    // read once, so f must not add or remove states.
    const int32_t n = anim->GetStateCount();
    for (int32_t i = 0; i < n; ++i)
        f(anim->GetStateAtIndex(i));
}
}  // namespace

void ActiveAnimation::Ctor()
{
    KeltoBehaviour::Ctor();
    onFinished = Kelto::New<EventDelegate::List>();
    mClip = String::Empty();
}

float ActiveAnimation::get_playbackTime()
{
    // Clamped so that a time stepped past either end compares equal to exactly 0 or 1 in
    // get_isPlaying.
    return LudraEngine::Mathf::Clamp01(Kelto::NotNull(mAnimator.Get())->GetCurrentAnimatorStateInfo(0).get_normalizedTime());
}

bool ActiveAnimation::get_isPlaying()
{
    if (mAnim == nullptr)
    {
        if (mAnimator == nullptr)
            return false;
        return get_playbackTime() != (mLastDirection == Direction::Reverse ? 0.0f : 1.0f);
    }
    bool playing = false;
    EachState(mAnim, [&](AnimationState* state) {
        if (playing || !mAnim->IsPlaying(state->get_name()))
            return;
        // A state that the animation still reports as playing counts only while it has time left
        // in the last direction.
        if (mLastDirection == Direction::Forward)
            playing = state->get_time() < state->get_length();
        else if (mLastDirection == Direction::Reverse)
            playing = state->get_time() > 0.0f;
        else
            playing = true;
    });
    return playing;
}

void ActiveAnimation::Reset()
{
    if (mAnim != nullptr)
    {
        // Moves the states to where a play in the last direction begins: their length for reverse,
        // 0 for forward. Toggle leaves the times alone.
        EachState(mAnim, [&](AnimationState* state) {
            if (mLastDirection == Direction::Reverse)
                state->set_time(state->get_length());
            else if (mLastDirection == Direction::Forward)
                state->set_time(0);
        });
    }
    else if (mAnimator != nullptr)
        mAnimator->Play(mClip, 0, mLastDirection == Direction::Reverse ? 1.0f : 0.0f);
}

// The end is reported by the next Update.
void ActiveAnimation::Finish()
{
    if (mAnim != nullptr)
    {
        EachState(mAnim, [&](AnimationState* state) {
            if (mLastDirection == Direction::Forward)
                state->set_time(state->get_length());
            else if (mLastDirection == Direction::Reverse)
                state->set_time(0);
        });
        // Applies the end pose at once instead of waiting for the next Update.
        mAnim->Sample();
    }
    else if (mAnimator != nullptr)
        mAnimator->Play(mClip, 0, mLastDirection == Direction::Forward ? 1.0f : 0.0f);
}

void ActiveAnimation::Start()
{
    // A valid delegate list replaces the receiver and its message, so an end is not reported both
    // ways.
    if (Alive(eventReceiver) && EventDelegate::IsValid(onFinished))
    {
        eventReceiver = nullptr;
        callWhenFinished = nullptr;
    }
}

void ActiveAnimation::Update()
{
    const float delta = RealTime::get_deltaTime();
    // A zero step must not reach the loop below: a reverse play starts at its length, and a
    // movement of 0 would take the forward branch and end it there.
    if (delta == 0.0f)
        return;
    if (mAnimator != nullptr)
    {
        mAnimator->Update(mLastDirection == Direction::Reverse ? -delta : delta);
        if (get_isPlaying())
            return;
        mAnimator->set_enabled(false);
    }
    else if (mAnim != nullptr)
    {
        bool playing = false;
        EachState(mAnim, [&](AnimationState* state) {
            if (!mAnim->IsPlaying(state->get_name()))
                return;
            // Play stores the direction in the sign of the speed, so movement is negative in
            // reverse.
            const float movement = state->get_speed() * delta;
            state->set_time(state->get_time() + movement);
            if (movement < 0.0f)
            {
                // Overshoot is clamped to the end: time 0.01 with a movement of -0.02 becomes 0,
                // and the state is done. One unfinished state keeps the whole player running.
                if (state->get_time() > 0.0f)
                    playing = true;
                else
                    state->set_time(0);
            }
            else if (state->get_time() < state->get_length())
                playing = true;
            else
                state->set_time(state->get_length());
        });
        // Sampled before the end is handled, so the final pose is in place when callbacks run.
        mAnim->Sample();
        if (playing)
            return;
    }
    else
    {
        set_enabled(false);
        return;
    }
    // Disabled before reporting, because a callback may call Play, which enables the player again.
    set_enabled(false);
    ReportEnd();
}

void ActiveAnimation::ReportEnd()
{
    if (!mNotify)
        return;
    // Cleared before the callbacks so that a new play started by one of them can arm its own
    // report.
    mNotify = false;
    // If another player's callbacks are running, this end skips its own but still goes on to the
    // deactivation check.
    if (current == nullptr)
    {
        current = this;
        EventDelegate::Execute(onFinished);
        if (Alive(eventReceiver) && !NoText(callWhenFinished))
            eventReceiver->SendMessage(callWhenFinished, nullptr, LudraEngine::SendMessageOptions::DontRequireReceiver);
        current = nullptr;
    }
    // Toggle, value 0, stands for DoNotDisable here. The direction is read after the callbacks, so
    // a replay they start the other way counts.
    if (mDisableDirection != Direction::Toggle && mLastDirection == mDisableDirection)
        WexoTools::SetActive(get_gameObject(), false);
}

void ActiveAnimation::Play(String* clipName, Direction playDirection)
{
    // Reverses the last direction; a player that last went anywhere but forward goes forward.
    if (playDirection == Direction::Toggle)
        playDirection = mLastDirection != Direction::Forward ? Direction::Forward : Direction::Reverse;
    if (mAnim != nullptr)
    {
        // The player samples the animation by hand.
        set_enabled(true);
        // Left enabled, the animation would also be advanced by the engine, on top of the steps in
        // Update.
        mAnim->set_enabled(false);
        const bool all = NoText(clipName);
        if (all)
        {
            // Update skips states that are not playing, so the animation has to be started even
            // though it is stepped by hand.
            if (!mAnim->get_isPlaying())
                mAnim->Play();
        }
        else if (!mAnim->IsPlaying(clipName))
            mAnim->Play(clipName);
        // Toggle was resolved above, so this is 1 or -1 and never a 0 that would freeze the
        // states.
        const float sign = static_cast<float>(static_cast<int32_t>(playDirection));
        EachState(mAnim, [&](AnimationState* state) {
            if (!all && !String::Equals(state->get_name(), clipName))
                return;
            // Taking the magnitude first keeps repeated plays from flipping the sign: -2 played
            // forward becomes 2.
            state->set_speed(std::fabs(state->get_speed()) * sign);
            // Only a state resting at the finishing end is moved to the opposite one. A state
            // stopped at 0.3 plays back from 0.3, so a reversal does not jump.
            if (playDirection == Direction::Reverse && state->get_time() == 0.0f)
                state->set_time(state->get_length());
            else if (playDirection == Direction::Forward && state->get_time() == state->get_length())
                state->set_time(0);
        });
        mLastDirection = playDirection;
        mNotify = true;
        mAnim->Sample();
        return;
    }
    if (mAnimator == nullptr)
        return;
    // The same clip still under way just turns round where it is; its end report is still armed.
    if (get_enabled() && get_isPlaying() && String::Equals(mClip, clipName))
    {
        mLastDirection = playDirection;
        return;
    }
    set_enabled(true);
    mNotify = true;
    mLastDirection = playDirection;
    mClip = clipName == nullptr ? String::Empty() : clipName;
    mAnimator->Play(mClip, 0, playDirection == Direction::Forward ? 0.0f : 1.0f);
}

bool ActiveAnimation::MakeActive(GameObject* go, EnableCondition enableBeforePlay)
{
    if (enableBeforePlay != EnableCondition::EnableThenPlay)
        return false;
    WexoTools::SetActive(go, true);
    Kelto::Array<UIPanel*>* panels = go->GetComponentsInChildren<UIPanel>();
    for (int32_t i = 0; i < panels->get_Length(); ++i)
        (*panels)[i]->Refresh();
    return true;
}

ActiveAnimation* ActiveAnimation::PlayerOn(GameObject* go, DisableCondition disableCondition)
{
    // Reusing the object's player keeps mLastDirection between calls, which Toggle depends on.
    ActiveAnimation* aa = go->GetComponent<ActiveAnimation>();
    if (aa == nullptr)
        aa = go->AddComponent<ActiveAnimation>();
    aa->mDisableDirection = static_cast<Direction>(static_cast<int32_t>(disableCondition));
    // Callers can add callbacks to the returned player, since the end is reported from a later
    // Update and not from Play.
    aa->onFinished->Clear();
    return aa;
}

ActiveAnimation* ActiveAnimation::Play(LudraEngine::Animation* anim, String* clipName, Direction playDirection,
                                       EnableCondition enableBeforePlay, DisableCondition disableCondition)
{
    GameObject* go = Kelto::NotNull(anim)->get_gameObject();
    // For a legacy animation IgnoreDisabledState does not help: an inactive object needs
    // EnableThenPlay.
    if (!go->get_activeInHierarchy() && !MakeActive(go, enableBeforePlay))
        return nullptr;
    ActiveAnimation* aa = PlayerOn(go, disableCondition);
    aa->mAnim = anim;
    aa->Play(clipName, playDirection);
    anim->Sample();
    return aa;
}

ActiveAnimation* ActiveAnimation::Play(LudraEngine::Animator* anim, String* clipName, Direction playDirection,
                                       EnableCondition enableBeforePlay, DisableCondition disableCondition)
{
    GameObject* go = Kelto::NotNull(anim)->get_gameObject();
    if (enableBeforePlay != EnableCondition::IgnoreDisabledState && !go->get_activeInHierarchy() &&
        !MakeActive(go, enableBeforePlay))
        return nullptr;
    ActiveAnimation* aa = PlayerOn(go, disableCondition);
    aa->mAnimator = anim;
    aa->Play(clipName, playDirection);
    // A step of 0 evaluates the starting pose without advancing the clip.
    anim->Update(0);
    return aa;
}
}  // namespace vask::widgets

KELTO_DEFINE(vask::widgets::ActiveAnimation)
namespace vask::widgets::AnimationOrTween
{
KELTO_DEFINE_ENUM(Trigger, ::Kelto::kGameAssembly, "AnimationOrTween", "Trigger")
KELTO_DEFINE_ENUM(EnableCondition, ::Kelto::kGameAssembly, "AnimationOrTween", "EnableCondition")
KELTO_DEFINE_ENUM(DisableCondition, ::Kelto::kGameAssembly, "AnimationOrTween", "DisableCondition")
}
