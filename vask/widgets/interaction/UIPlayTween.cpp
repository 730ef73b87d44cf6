/*
 * Input events reach a handler, which checks its trigger and calls Play with a direction flag.
 * UIPlayTween gathers the target's tweens, counts those of its group in mActive and hooks
 * OnFinished to each; Update then watches mTweens to decide whether to deactivate the target.
 * UIPlayAnimation hands both the motion and the disable condition to ActiveAnimation.
 * TriggerEvents serves both classes, so each must offer OnHover, OnToggle, trigger, mStarted and
 * mActivated. While finish callbacks run, the static current is set, and another report of the
 * same class arriving then is dropped.
 */
#include "vask/widgets/interaction/UIPlayTween.h"

#include "LudraEngine/Animation.h"
#include "LudraEngine/Animator.h"
#include "LudraEngine/GameObject.h"
#include "vask/widgets/core/WexoTools.h"
#include "vask/widgets/input/UICamera.h"
#include "vask/widgets/interaction/UIButton.h"
#include "vask/widgets/interaction/UIToggle.h"
#include "vask/widgets/tween/UITweener.h"

namespace vask::widgets
{
using LudraEngine::GameObject;
using Trigger = AnimationOrTween::Trigger;
using Direction = AnimationOrTween::Direction;

namespace
{
// A two-way trigger, or the one-way kind whose side the event is on.
bool Matches(Trigger trigger, Trigger both, Trigger onTrue, Trigger onFalse, bool state)
{
    // With OnHoverFalse, leaving gives state false and matches; the handler then passes that false
    // on to Play, so the motion runs against playDirection.
    return trigger == both || (trigger == onTrue && state) || (trigger == onFalse && !state);
}

// A trigger that starts on press or hover remembers it, so that a drag out
// can undo it.
void NoteTouch(Trigger trigger, GameObject* self, bool& activated)
{
    UICamera::MouseOrTouch* touch = UICamera::currentTouch;
    // Without a current touch the flag keeps the value the caller passed in.
    if (touch == nullptr)
        return;
    if (trigger == Trigger::OnPress || trigger == Trigger::OnPressTrue)
        activated = Same(touch->pressed.Get(), self);
    if (trigger == Trigger::OnHover || trigger == Trigger::OnHoverTrue)
        activated = Same(touch->current.Get(), self);
}

// The older notification: a message to a receiver, sent once.
void SendFinished(Kelto::Ref<GameObject>& receiver, System::String* method)
{
    if (Alive(receiver) && !NoText(method))
        receiver->SendMessage(method, nullptr, LudraEngine::SendMessageOptions::DontRequireReceiver);
    // Cleared even when nothing was sent, so one assigned receiver gets at most one message.
    receiver = nullptr;
}
}  // namespace

// What the two triggers do alike: on enable they take up the hover and the
// touch they start under and follow the toggle on their object; a toggle's
// change plays them when their trigger is on its side.
template <class T>
struct TriggerEvents
{
    static void OnEnable(T* self)
    {
        // The first enable comes before Start and skips this. A later enable reports the hover
        // state either way, so a two-way hover trigger that is not highlighted gets
        // OnHover(false).
        if (self->mStarted)
            self->OnHover(UICamera::IsHighlighted(self->get_gameObject()));
        // Read after OnHover, which may have just changed the flag; NoteTouch overwrites it only
        // for press and hover triggers under a touch.
        bool activated = self->mActivated;
        NoteTouch(self->trigger, self->get_gameObject(), activated);
        self->mActivated = activated;
        if (UIToggle* toggle = self->template GetComponent<UIToggle>(); toggle != nullptr)
            EventDelegate::Add(toggle->onChange, EventDelegate::Callback::template Bind<&T::OnToggle>(self));
    }
    static void OnDisable(T* self)
    {
        // Removal builds its callback from the same method and object as OnEnable did; change the
        // two together or the toggle keeps calling a disabled trigger.
        if (UIToggle* toggle = self->template GetComponent<UIToggle>(); toggle != nullptr)
            EventDelegate::Remove(toggle->onChange, EventDelegate::Callback::template Bind<&T::OnToggle>(self));
    }
    // The toggle's new value, when it plays the trigger.
    static bool Toggled(T* self, bool& value)
    {
        UIToggle* toggle = UIToggle::current;
        if (!self->get_enabled() || toggle == nullptr)
            return false;
        // Written before the trigger is compared, so value may be set although the result is
        // false; callers use it only on true.
        value = toggle->get_value();
        return Matches(self->trigger, Trigger::OnActivate, Trigger::OnActivateTrue, Trigger::OnActivateFalse, value);
    }
};

void UIPlayTween::Ctor()
{
    KeltoBehaviour::Ctor();
    trigger = Trigger::OnClick;
    playDirection = Direction::Forward;
    onFinished = Kelto::New<EventDelegate::List>();
}

void UIPlayTween::Awake()
{
    // When both ways of reporting are set up, the delegate list wins and the old receiver is
    // dropped, so one finish is not reported twice.
    if (Alive(eventReceiver) && EventDelegate::IsValid(onFinished))
    {
        eventReceiver = nullptr;
        callWhenFinished = nullptr;
    }
}

void UIPlayTween::Start()
{
    mStarted = true;
    if (!Alive(tweenTarget))
        tweenTarget = get_gameObject();
}

void UIPlayTween::OnEnable() { TriggerEvents<UIPlayTween>::OnEnable(this); }

void UIPlayTween::OnDisable() { TriggerEvents<UIPlayTween>::OnDisable(this); }

void UIPlayTween::OnDragOver()
{
    if (trigger == Trigger::OnHover)
        OnHover(true);
}

void UIPlayTween::OnHover(bool isOver)
{
    if (!get_enabled() || !Matches(trigger, Trigger::OnHover, Trigger::OnHoverTrue, Trigger::OnHoverFalse, isOver))
        return;
    // OnHoverTrue also plays on entry but leaves the flag false, so a later drag out does not
    // reverse it.
    mActivated = isOver && trigger == Trigger::OnHover;
    Play(isOver);
}

void UIPlayTween::OnDragOut()
{
    if (get_enabled() && mActivated)
    {
        // Cleared before playing, so a second drag out without a new hover or press does nothing.
        mActivated = false;
        Play(false);
    }
}

void UIPlayTween::OnPress(bool isPressed)
{
    if (!get_enabled() || !Matches(trigger, Trigger::OnPress, Trigger::OnPressTrue, Trigger::OnPressFalse, isPressed))
        return;
    mActivated = isPressed && trigger == Trigger::OnPress;
    Play(isPressed);
}

void UIPlayTween::OnClick()
{
    if (get_enabled() && trigger == Trigger::OnClick)
        Play(true);
}

void UIPlayTween::OnDoubleClick()
{
    if (get_enabled() && trigger == Trigger::OnDoubleClick)
        Play(true);
}

void UIPlayTween::OnSelect(bool isSelected)
{
    if (!get_enabled() ||
        !Matches(trigger, Trigger::OnSelect, Trigger::OnSelectTrue, Trigger::OnSelectFalse, isSelected))
        return;
    mActivated = isSelected && trigger == Trigger::OnSelect;
    Play(isSelected);
}

void UIPlayTween::OnToggle()
{
    if (bool value = false; TriggerEvents<UIPlayTween>::Toggled(this, value))
        Play(value);
}

void UIPlayTween::Update()
{
    if (disableWhenFinished == DisableCondition::DoNotDisable || mTweens == nullptr)
        return;
    bool properDirection = true;
    for (int32_t i = 0; i < mTweens->get_Length(); ++i)
    {
        UITweener* tw = (*mTweens)[i];
        if (!Alive(tw) || tw->tweenGroup != tweenGroup)
            continue;
        // One tween still running postpones the decision: mTweens is kept and the next update
        // looks again from the start.
        if (tw->get_enabled())
            return;
        // The two enums are compared by number, so the disable conditions must keep the same
        // values as the directions they stand for. A single tween of the group that differs keeps
        // the target active.
        if (static_cast<int32_t>(tw->get_direction()) != static_cast<int32_t>(disableWhenFinished))
            properDirection = false;
    }
    if (properDirection)
        WexoTools::SetActive(tweenTarget, false);
    // Dropped whatever the outcome, so each play is judged once. After a forward run under
    // DisableAfterReverse the target stays, and nothing is checked until Play fills the array
    // again.
    mTweens = nullptr;
}

void UIPlayTween::Play(bool forward)
{
    mActive = 0;
    GameObject* go = Alive(tweenTarget) ? tweenTarget.Get() : get_gameObject();
    if (!go->get_activeInHierarchy())
    {
        if (ifDisabledOnPlay != EnableCondition::EnableThenPlay)
            return;
        WexoTools::SetActive(go, true);
    }
    mTweens = includeChildren ? go->GetComponentsInChildren<UITweener>() : go->GetComponents<UITweener>();
    if (mTweens->get_Length() == 0)
    {
        // With no tweens there is no run for Update to wait for, so the target is deactivated at
        // once, whichever direction was asked for.
        if (disableWhenFinished != DisableCondition::DoNotDisable)
            WexoTools::SetActive(tweenTarget, false);
        return;
    }
    // Under Reverse, Play(true) runs the tweens backwards and Play(false) forwards.
    if (playDirection == Direction::Reverse)
        forward = !forward;
    for (int32_t i = 0; i < mTweens->get_Length(); ++i)
    {
        UITweener* tw = (*mTweens)[i];
        if (tw->tweenGroup != tweenGroup)
            continue;
        // Checked again for each tween, because starting an earlier one may have run code that
        // deactivated the target.
        if (!go->get_activeInHierarchy())
            WexoTools::SetActive(go, true);
        // Counted and hooked before it starts, so that an end reported from inside the play finds
        // its count already there.
        ++mActive;
        EventDelegate::Add(tw->onFinished, EventDelegate::Callback::Bind<&UIPlayTween::OnFinished>(this), true);
        if (playDirection == Direction::Toggle)
        {
            // Toggling lets each tween choose its own direction; forward and the reset settings
            // play no part.
            tw->Toggle();
            continue;
        }
        if (resetOnPlay || (resetIfDisabled && !tw->get_enabled()))
        {
            // Played before the reset so that the new direction is set when the tween returns to
            // its beginning.
            tw->Play(forward);
            tw->ResetToBeginning();
        }
        tw->Play(forward);
    }
}

// Every tween of the play adds this once; the last to end reports.
void UIPlayTween::OnFinished()
{
    // With two tweens the first end takes the count from 2 to 1 and returns; the second takes it
    // to 0 and reports.
    if (--mActive != 0 || current != nullptr)
        return;
    current = this;
    EventDelegate::Execute(onFinished);
    SendFinished(eventReceiver, callWhenFinished);
    current = nullptr;
}

void UIPlayAnimation::Ctor()
{
    KeltoBehaviour::Ctor();
    trigger = Trigger::OnClick;
    playDirection = Direction::Forward;
    onFinished = Kelto::New<EventDelegate::List>();
}

void UIPlayAnimation::Awake()
{
    if (UIButton* btn = GetComponent<UIButton>(); btn != nullptr)
        dragHighlight = btn->dragHighlight;
    if (Alive(eventReceiver) && EventDelegate::IsValid(onFinished))
    {
        eventReceiver = nullptr;
        callWhenFinished = nullptr;
    }
}

// The player samples by hand, so the components' own playing stops.
void UIPlayAnimation::Start()
{
    mStarted = true;
    // An Animation is searched for only when no Animator was assigned or found, so an Animator in
    // the children wins if both fields are empty.
    if (!Alive(target) && !Alive(animator))
        animator = GetComponentInChildren<LudraEngine::Animator>();
    if (Alive(animator))
    {
        if (animator->get_enabled())
            animator->set_enabled(false);
        return;
    }
    if (!Alive(target))
        target = GetComponentInChildren<LudraEngine::Animation>();
    if (Alive(target) && target->get_enabled())
        target->set_enabled(false);
}

void UIPlayAnimation::OnEnable() { TriggerEvents<UIPlayAnimation>::OnEnable(this); }

void UIPlayAnimation::OnDisable() { TriggerEvents<UIPlayAnimation>::OnDisable(this); }

bool UIPlayAnimation::OtherButton()
{
    // Touch -1 passes, while -2 and below are refused; ids from 0 up pass too.
    return UICamera::currentTouchID < -1 && UICamera::get_currentScheme() != UICamera::ControlScheme::Controller;
}

void UIPlayAnimation::OnHover(bool isOver)
{
    if (get_enabled() && Matches(trigger, Trigger::OnHover, Trigger::OnHoverTrue, Trigger::OnHoverFalse, isOver))
        Play(isOver, get_dualState());
}

void UIPlayAnimation::OnPress(bool isPressed)
{
    if (!get_enabled() || OtherButton())
        return;
    if (Matches(trigger, Trigger::OnPress, Trigger::OnPressTrue, Trigger::OnPressFalse, isPressed))
        Play(isPressed, get_dualState());
}

void UIPlayAnimation::OnClick()
{
    // Passing false skips the comparison with the last direction, so each click plays again.
    if (!OtherButton() && get_enabled() && trigger == Trigger::OnClick)
        Play(true, false);
}

void UIPlayAnimation::OnDoubleClick()
{
    if (!OtherButton() && get_enabled() && trigger == Trigger::OnDoubleClick)
        Play(true, false);
}

void UIPlayAnimation::OnSelect(bool isSelected)
{
    if (get_enabled() &&
        Matches(trigger, Trigger::OnSelect, Trigger::OnSelectTrue, Trigger::OnSelectFalse, isSelected))
        Play(isSelected, get_dualState());
}

void UIPlayAnimation::OnToggle()
{
    if (bool value = false; TriggerEvents<UIPlayAnimation>::Toggled(this, value))
        Play(value, get_dualState());
}

void UIPlayAnimation::OnDragOver()
{
    if (!get_enabled() || !get_dualState())
        return;
    UICamera::MouseOrTouch* touch = UICamera::currentTouch;
    // A drag that began here plays forwards on its return under either two-way trigger; one from
    // elsewhere does so only for OnPress with the button's dragHighlight.
    if (touch != nullptr && Same(touch->dragged.Get(), get_gameObject()))
        Play(true, true);
    else if (dragHighlight && trigger == Trigger::OnPress)
        Play(true, true);
}

void UIPlayAnimation::OnDragOut()
{
    if (get_enabled() && get_dualState() && !Same(UICamera::get_hoveredObject(), get_gameObject()))
        Play(false, true);
}

void UIPlayAnimation::OnDrop(GameObject*)
{
    if (!get_enabled() || trigger != Trigger::OnPress)
        return;
    UICamera::MouseOrTouch* touch = UICamera::currentTouch;
    // Something else dropped here undoes the forward play OnDragOver may have started; a missing
    // touch is treated the same way.
    if (touch == nullptr || !Same(touch->dragged.Get(), get_gameObject()))
        Play(false, true);
}

void UIPlayAnimation::Play(bool forward, bool onlyIfDifferent)
{
    if (!Alive(target) && !Alive(animator))
        return;
    if (onlyIfDifferent)
    {
        // Here mActivated holds the last direction played in this mode. It starts false, so a
        // release before any press does nothing, and clicks leave it alone.
        if (mActivated == forward)
            return;
        mActivated = forward;
    }
    if (clearSelection && Same(UICamera::get_selectedObject(), get_gameObject()))
        UICamera::set_selectedObject(nullptr);
    // Negating the number swaps forward and reverse, which relies on the two having opposite
    // values.
    const Direction dir = forward ? playDirection : static_cast<Direction>(-static_cast<int32_t>(playDirection));
    ActiveAnimation* anim =
        Alive(target) ? ActiveAnimation::Play(target, clipName, dir, ifDisabledOnPlay, disableWhenFinished)
                      : ActiveAnimation::Play(animator, clipName, dir, ifDisabledOnPlay, disableWhenFinished);
    if (anim == nullptr)
        return;
    if (resetOnPlay)
        anim->Reset();
    if (onFinished->get_Count() > 0)
        EventDelegate::Add(anim->onFinished, EventDelegate::Callback::Bind<&UIPlayAnimation::OnFinished>(this), true);
}

void UIPlayAnimation::OnFinished()
{
    if (current != nullptr)
        return;
    current = this;
    EventDelegate::Execute(onFinished);
    SendFinished(eventReceiver, callWhenFinished);
    current = nullptr;
}
}  // namespace vask::widgets

KELTO_DEFINE(vask::widgets::UIPlayTween)
KELTO_DEFINE(vask::widgets::UIPlayAnimation)
