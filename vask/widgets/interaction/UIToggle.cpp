/*
 * Keeps an on/off state, lets toggles of one group switch each other off, and passes changes on to
 * components and game objects. After Start, a change runs through Set in a fixed order: validator,
 * the rest of the group, own state, sprite, callbacks, animation. Before Start the value is only
 * held in startsActive. The two helper components hook Toggle into onChange in Awake and read
 * UIToggle::current, so their Toggle depends on being called from within a toggle's callbacks.
 */
#include "vask/widgets/interaction/UIToggle.h"

#include "LudraEngine/Animation.h"
#include "LudraEngine/Animator.h"
#include "LudraEngine/GameObject.h"
#include "LudraEngine/Physics.h"
#include "vask/widgets/core/WexoTools.h"
#include "vask/widgets/input/UICamera.h"
#include "vask/widgets/interaction/ActiveAnimation.h"
#include "vask/widgets/render/UIWidget.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/widgets/tween/UITweens.h"

namespace vask::widgets
{
using AnimationOrTween::Direction;
using AnimationOrTween::DisableCondition;
using AnimationOrTween::EnableCondition;

BetterList<UIToggle*>* UIToggle::Enabled()
{
    // Created on first use, so callers can walk the list without a null test.
    if (list == nullptr)
        list = Kelto::New<BetterList<UIToggle*>>();
    return list;
}

void UIToggle::Ctor()
{
    UIWidgetContainer::Ctor();
    onChange = Kelto::New<EventDelegate::List>();
    functionName = Kelto::Str("OnActivate");
    mIsActive = true;
}

bool UIToggle::get_value()
{
    // Until Start has run, mIsActive does not yet hold the chosen state.
    return mStarted ? mIsActive : startsActive;
}

void UIToggle::set_value(bool value)
{
    // Once started, a grouped toggle cannot be switched off through its value unless
    // optionCanBeNone is set. The group walk in Set calls Set(false) directly and so is not held
    // back by this rule.
    if (!mStarted)
        startsActive = value;
    else if (group == 0 || value || optionCanBeNone)
        Set(value);
}

bool UIToggle::get_isColliderEnabled()
{
    return UICamera::HasCollider(get_gameObject());
}

UIToggle* UIToggle::GetActiveToggle(int32_t group)
{
    BetterList<UIToggle*>* toggles = Enabled();
    // Returns the first match in list order. Group 0 gets no special treatment, so asking for it
    // finds an active toggle that belongs to no group.
    for (int32_t i = 0; i < toggles->size; ++i)
        if (UIToggle* t = toggles->get_Item(i); t != nullptr && t->group == group && t->mIsActive)
            return t;
    return nullptr;
}

// The first Set is a change, shown at once with its animation finished.
void UIToggle::Start()
{
    // The older fields are moved over once and then cleared. A sprite or animation already present
    // in the newer field wins, and the older one is left alone.
    if (startsChecked)
    {
        startsChecked = false;
        startsActive = true;
    }
    if (activeSprite == nullptr && checkSprite != nullptr)
    {
        activeSprite = checkSprite.Get();
        checkSprite = nullptr;
    }
    if (activeAnimation == nullptr && checkAnimation != nullptr)
    {
        activeAnimation = checkAnimation;
        checkAnimation = nullptr;
    }
    // Set returns early when the state is unchanged, so the opposite state is stored first.
    // mStarted must also be true by then, or Set would take its branch for toggles not yet started
    // and run no callbacks.
    mIsActive = !startsActive;
    mStarted = true;
    const bool instant = instantTween;
    // Forced on for this one call and restored after it, so later changes fade again if they did
    // before.
    instantTween = true;
    Set(startsActive);
    instantTween = instant;
}

// The right mouse button does not flip a toggle.
void UIToggle::OnClick()
{
    // Clicking the active toggle of a group asks for false, which set_value refuses unless
    // optionCanBeNone is set.
    if (get_enabled() && get_isColliderEnabled() && UICamera::currentTouchID != -2)
        set_value(!get_value());
}

void UIToggle::Set(bool state)
{
    // Asked before anything is touched, so a refusal leaves state, group and visuals as they were.
    if (validator != nullptr && !validator->Invoke(state))
        return;
    // Only the state and the sprite's alpha are updated here; the group, the callbacks and the
    // animation wait for the Set made by Start.
    if (!mStarted)
    {
        mIsActive = state;
        startsActive = state;
        if (activeSprite != nullptr)
            activeSprite->set_alpha(state ? 1.0f : 0.0f);
        return;
    }
    if (mIsActive == state)
        return;
    // Switching the others off runs their whole change first; a list that
    // changed under the walk is walked again.
    if (group != 0 && state)
    {
        // This toggle's own state is still off while the others run their callbacks. On a repeated
        // walk, started toggles that are already off return early from Set, so their callbacks do
        // not run again.
        BetterList<UIToggle*>* toggles = Enabled();
        for (int32_t i = 0, n = toggles->size; i < n;)
        {
            UIToggle* other = toggles->get_Item(i);
            if (other != this && other->group == group)
                other->Set(false);
            if (toggles->size != n)
            {
                n = toggles->size;
                i = 0;
            }
            else
                ++i;
        }
    }
    mIsActive = state;
    // An inactive object gets its final look directly instead of a fade. Decided before the
    // callbacks, so the sprite and the animation follow the same choice even if a callback changes
    // the object's activity.
    const bool atOnce = instantTween || !WexoTools::GetActive(this);
    if (activeSprite != nullptr)
    {
        if (atOnce)
            activeSprite->set_alpha(state ? 1.0f : 0.0f);
        else
            TweenAlpha::Begin(activeSprite->get_gameObject(), 0.15f, state ? 1.0f : 0.0f);
    }
    // A change made inside another toggle's callbacks runs none of its own.
    if (current == nullptr)
    {
        // Lets listeners find out which toggle changed; mIsActive already holds the new state by
        // now.
        current = this;
        // The message to eventReceiver is a fallback, sent only when onChange holds nothing valid.
        if (EventDelegate::IsValid(onChange))
            EventDelegate::Execute(onChange);
        else if (Alive(eventReceiver) && !NoText(functionName))
            eventReceiver->SendMessage(functionName, Kelto::Box(mIsActive),
                                       LudraEngine::SendMessageOptions::DontRequireReceiver);
        current = nullptr;
    }
    const Direction dir = state ? Direction::Forward : Direction::Reverse;
    ActiveAnimation* player = nullptr;
    // The animator takes precedence; activeAnimation plays only without one.
    if (animator != nullptr)
        player = ActiveAnimation::Play(animator, nullptr, dir, EnableCondition::IgnoreDisabledState,
                                       DisableCondition::DoNotDisable);
    else if (activeAnimation != nullptr)
        player = ActiveAnimation::Play(activeAnimation, nullptr, dir, EnableCondition::IgnoreDisabledState,
                                       DisableCondition::DoNotDisable);
    // Finishing the playback brings the animation to its end state together with the sprite.
    if (player != nullptr && atOnce)
        player->Finish();
}

void UIToggledComponents::Ctor()
{
    KeltoBehaviour::Ctor();
    activate = Kelto::New<Behaviours>();
    deactivate = Kelto::New<Behaviours>();
}

void UIToggledComponents::Awake()
{
    // A single target moves into a list only while both lists are empty. With inverse set it goes
    // to deactivate, so it is on while the toggle is off.
    if (target != nullptr && activate->get_Count() == 0 && deactivate->get_Count() == 0)
        (inverse ? deactivate : activate)->Add(target);
    else
        target = nullptr;
    // Hooked in Awake so that the first Set, made in the toggle's Start, already reaches Toggle
    // and applies the initial state.
    if (UIToggle* toggle = GetComponent<UIToggle>(); toggle != nullptr)
        EventDelegate::Add(toggle->onChange, EventDelegate::Callback::Bind<&UIToggledComponents::Toggle>(this));
}

void UIToggledComponents::Toggle()
{
    if (!get_enabled())
        return;
    // When the toggle is on, activate entries are enabled and deactivate entries disabled; off
    // reverses both. Empty entries are skipped.
    const bool on = Kelto::NotNull(UIToggle::current.Get())->get_value();
    for (int32_t i = 0; i < activate->get_Count(); ++i)
        if (LudraEngine::KeltoBehaviour* b = activate->get_Item(i); b != nullptr)
            b->set_enabled(on);
    for (int32_t i = 0; i < deactivate->get_Count(); ++i)
        if (LudraEngine::KeltoBehaviour* b = deactivate->get_Item(i); b != nullptr)
            b->set_enabled(!on);
}

void UIToggledObjects::Ctor()
{
    KeltoBehaviour::Ctor();
    activate = Kelto::New<Objects>();
    deactivate = Kelto::New<Objects>();
}

void UIToggledObjects::Awake()
{
    // Lists that are already filled take precedence: the single target is then cleared and has no
    // effect.
    if (target != nullptr && activate->get_Count() == 0 && deactivate->get_Count() == 0)
        (inverse ? deactivate : activate)->Add(target);
    else
        target = nullptr;
    if (UIToggle* toggle = GetComponent<UIToggle>(); toggle != nullptr)
        EventDelegate::Add(toggle->onChange, EventDelegate::Callback::Bind<&UIToggledObjects::Toggle>(this));
}

void UIToggledObjects::Toggle()
{
    // While this component is disabled, a change of the toggle leaves the objects as they are.
    if (!get_enabled())
        return;
    const bool on = Kelto::NotNull(UIToggle::current.Get())->get_value();
    for (int32_t i = 0; i < activate->get_Count(); ++i)
        Set(activate->get_Item(i), on);
    // Runs second, so an object present in both lists ends up with the deactivate state.
    for (int32_t i = 0; i < deactivate->get_Count(); ++i)
        Set(deactivate->get_Item(i), !on);
}

void UIToggledObjects::Set(LudraEngine::GameObject* go, bool state)
{
    // List entries may be empty or destroyed, so each is tested before its activity is changed.
    if (Alive(go))
        WexoTools::SetActive(go, state);
}
}  // namespace vask::widgets

KELTO_DEFINE(vask::widgets::UIToggle)
KELTO_DEFINE(vask::widgets::UIToggledComponents)
KELTO_DEFINE(vask::widgets::UIToggledObjects)
