/*
 * Drives a target transform between rest, hovered and pressed poses, and fires a message or a
 * sound on a chosen event. The three transform classes forward their events to ButtonReaction,
 * which calls back into them for the pose values and the typed tween. The rest pose must be
 * captured before a tween begins, so hover and press run Start themselves if the engine has not
 * yet; mStarted keeps it to one capture. Disabling writes the rest pose back. The message and
 * sound classes compare the event with their trigger field, then call Send or Play.
 */
#include "vask/widgets/interaction/UIButtonReactions.h"

#include "LudraEngine/Audio.h"
#include "LudraEngine/GameObject.h"
#include "LudraEngine/Transform.h"
#include "vask/widgets/core/WexoTools.h"
#include "vask/widgets/input/UICamera.h"
#include "vask/widgets/interaction/UIButton.h"
#include "vask/widgets/tween/UITweens.h"

namespace vask::widgets
{
using LudraEngine::Quaternion;
using LudraEngine::Vector3;

// The event logic the transform reactions share: every tween runs from
// wherever the target is towards a value computed from the rest pose.
template <class R>
struct ButtonReaction
{
    static void Start(R* r)
    {
        // A second capture could read a target in mid-tween and make that displaced pose the new
        // rest, so later calls return here.
        if (r->mStarted)
            return;
        r->mStarted = true;
        // Has to precede Capture, which reads the pose through tweenTarget.
        if (r->tweenTarget == nullptr)
            r->tweenTarget = r->get_transform();
        r->Capture();
    }
    static void OnEnable(R* r)
    {
        // The first enable comes before Start, with no rest pose to compute from. A later enable
        // picks up a hover that began or ended while the component was off.
        if (r->mStarted)
            r->OnHover(UICamera::IsHighlighted(r->get_gameObject()));
    }
    static void OnHover(R* r, bool isOver)
    {
        if (!r->get_enabled())
            return;
        Start(r);
        r->TweenTo(isOver ? r->Hovered() : r->Rest());
    }
    static void OnPress(R* r, bool isPressed)
    {
        if (!r->get_enabled())
            return;
        Start(r);
        // A release goes to the hovered pose if the pointer is still over the object, otherwise to
        // rest.
        if (isPressed)
            r->TweenTo(r->Pushed());
        else
            r->TweenTo(UICamera::IsHighlighted(r->get_gameObject()) ? r->Hovered() : r->Rest());
    }
    // A selection gained by mouse or touch changes nothing.
    static void OnSelect(R* r, bool isSelected)
    {
        // Losing the selection passes under any control scheme, so a hovered look gained by
        // controller is undone even after a switch to the mouse.
        if (r->get_enabled() &&
            (!isSelected || UICamera::get_currentScheme() == UICamera::ControlScheme::Controller))
            r->OnHover(isSelected);
    }
    template <class Tween, class V>
    static void Begin(R* r, V value)
    {
        // The easing is set on the tween Begin returns, on each start, and so replaces whatever
        // method that tween had.
        Tween::Begin(r->tweenTarget->get_gameObject(), r->duration, value)->method = UITweener::Method::EaseInOut;
    }
    template <class Tween>
    static void Settle(R* r)
    {
        // Before Start the rest value has not been captured, and writing it would misplace the
        // target.
        if (!r->mStarted || r->tweenTarget == nullptr)
            return;
        if (Tween* tw = r->tweenTarget->template GetComponent<Tween>(); tw != nullptr)
        {
            // The value goes straight to the target, and the tween is then switched off so that it
            // cannot carry on towards its old goal. Without a tween component there is nothing to
            // undo.
            tw->set_value(r->Rest());
            tw->set_enabled(false);
        }
    }
};

void UIButtonOffset::Ctor()
{
    KeltoBehaviour::Ctor();
    // An offset added to the rest position: a target resting at (10, 0, 0) heads for (12, -2, 0)
    // when pressed.
    pressed = Vector3(2, -2, 0);
    duration = 0.2f;
}
void UIButtonOffset::Capture() { mPos = tweenTarget->get_localPosition(); }
void UIButtonOffset::TweenTo(Vector3 value) { ButtonReaction<UIButtonOffset>::Begin<TweenPosition>(this, value); }
void UIButtonOffset::Settle() { ButtonReaction<UIButtonOffset>::Settle<TweenPosition>(this); }
void UIButtonOffset::Start() { ButtonReaction<UIButtonOffset>::Start(this); }
void UIButtonOffset::OnEnable() { ButtonReaction<UIButtonOffset>::OnEnable(this); }
void UIButtonOffset::OnDisable() { Settle(); }
void UIButtonOffset::OnHover(bool isOver) { ButtonReaction<UIButtonOffset>::OnHover(this, isOver); }
void UIButtonOffset::OnSelect(bool isSelected) { ButtonReaction<UIButtonOffset>::OnSelect(this, isSelected); }
void UIButtonOffset::OnPress(bool isPressed)
{
    // Recorded even while the component is disabled, since the shared OnPress returns early then;
    // a release in that time still clears the flag the drag methods read.
    mPressed = isPressed;
    ButtonReaction<UIButtonOffset>::OnPress(this, isPressed);
}
// Only while this button is held: a drag leaving and coming back.
void UIButtonOffset::OnDragOver()
{
    if (!mPressed)
        return;
    ButtonReaction<UIButtonOffset>::Start(this);
    TweenTo(Hovered());
}
void UIButtonOffset::OnDragOut()
{
    if (!mPressed)
        return;
    ButtonReaction<UIButtonOffset>::Start(this);
    TweenTo(Rest());
}

void UIButtonRotation::Ctor()
{
    KeltoBehaviour::Ctor();
    duration = 0.2f;
}
// The product is in the target's own turned frame: resting at 90 degrees about z with a hover of
// (0, 0, 10), it heads for 100 degrees.
Quaternion UIButtonRotation::Hovered() const { return mRot * Quaternion::Euler(hover); }
Quaternion UIButtonRotation::Pushed() const { return mRot * Quaternion::Euler(pressed); }
void UIButtonRotation::Capture() { mRot = tweenTarget->get_localRotation(); }
void UIButtonRotation::TweenTo(Quaternion value) { ButtonReaction<UIButtonRotation>::Begin<TweenRotation>(this, value); }
void UIButtonRotation::Settle() { ButtonReaction<UIButtonRotation>::Settle<TweenRotation>(this); }
void UIButtonRotation::Start() { ButtonReaction<UIButtonRotation>::Start(this); }
void UIButtonRotation::OnEnable() { ButtonReaction<UIButtonRotation>::OnEnable(this); }
void UIButtonRotation::OnDisable() { Settle(); }
void UIButtonRotation::OnHover(bool isOver) { ButtonReaction<UIButtonRotation>::OnHover(this, isOver); }
void UIButtonRotation::OnPress(bool isPressed) { ButtonReaction<UIButtonRotation>::OnPress(this, isPressed); }
void UIButtonRotation::OnSelect(bool isSelected) { ButtonReaction<UIButtonRotation>::OnSelect(this, isSelected); }

void UIButtonScale::Ctor()
{
    KeltoBehaviour::Ctor();
    // Multiplied per axis with the rest scale: a target at 2 grows to 2.2 when hovered and to 2.1
    // when pressed, so a press on a hovered target shrinks it slightly.
    hover = Vector3(1.1f, 1.1f, 1.1f);
    pressed = Vector3(1.05f, 1.05f, 1.05f);
    duration = 0.2f;
}
void UIButtonScale::Capture() { mScale = tweenTarget->get_localScale(); }
void UIButtonScale::TweenTo(Vector3 value) { ButtonReaction<UIButtonScale>::Begin<TweenScale>(this, value); }
void UIButtonScale::Settle() { ButtonReaction<UIButtonScale>::Settle<TweenScale>(this); }
void UIButtonScale::Start() { ButtonReaction<UIButtonScale>::Start(this); }
void UIButtonScale::OnEnable() { ButtonReaction<UIButtonScale>::OnEnable(this); }
void UIButtonScale::OnDisable() { Settle(); }
void UIButtonScale::OnHover(bool isOver) { ButtonReaction<UIButtonScale>::OnHover(this, isOver); }
void UIButtonScale::OnPress(bool isPressed) { ButtonReaction<UIButtonScale>::OnPress(this, isPressed); }
void UIButtonScale::OnSelect(bool isSelected) { ButtonReaction<UIButtonScale>::OnSelect(this, isSelected); }

void UIButtonMessage::OnEnable()
{
    // Skipped on the first enable, before Start has set mStarted; later enables report the current
    // hover as if it had just happened, which can send the message.
    if (mStarted)
        OnHover(UICamera::IsHighlighted(get_gameObject()));
}

void UIButtonMessage::OnHover(bool isOver)
{
    if (get_enabled() && ((isOver && trigger == Trigger::OnMouseOver) || (!isOver && trigger == Trigger::OnMouseOut)))
        Send();
}

void UIButtonMessage::OnPress(bool isPressed)
{
    if (get_enabled() && ((isPressed && trigger == Trigger::OnPress) || (!isPressed && trigger == Trigger::OnRelease)))
        Send();
}

void UIButtonMessage::OnSelect(bool isSelected)
{
    // Selection is treated as hover, so it can fire the OnMouseOver and OnMouseOut triggers; a
    // selection gained outside the controller scheme is ignored.
    if (get_enabled() && (!isSelected || UICamera::get_currentScheme() == UICamera::ControlScheme::Controller))
        OnHover(isSelected);
}

void UIButtonMessage::OnClick()
{
    if (get_enabled() && trigger == Trigger::OnClick)
        Send();
}

void UIButtonMessage::OnDoubleClick()
{
    if (get_enabled() && trigger == Trigger::OnDoubleClick)
        Send();
}

void UIButtonMessage::Send()
{
    if (NoText(functionName))
        return;
    // The fallback is stored in the field, so later sends also go to this object until target is
    // set again.
    if (!Alive(target))
        target = get_gameObject();
    // The argument is this component's object, also when the receiver is another one.
    LudraEngine::GameObject* sender = get_gameObject();
    if (!includeChildren)
    {
        target->SendMessage(functionName, sender, LudraEngine::SendMessageOptions::DontRequireReceiver);
        return;
    }
    // Each object has exactly one Transform, so listing transforms visits an object once. The
    // target itself is in the list, while inactive objects are left out.
    Kelto::Array<LudraEngine::Transform*>* all = target->GetComponentsInChildren<LudraEngine::Transform>();
    for (int32_t i = 0; i < all->get_Length(); ++i)
        (*all)[i]->get_gameObject()->SendMessage(functionName, sender,
                                                 LudraEngine::SendMessageOptions::DontRequireReceiver);
}

void UIPlaySound::Ctor()
{
    KeltoBehaviour::Ctor();
    volume = 1.0f;
    pitch = 1.0f;
}

bool UIPlaySound::get_canPlay()
{
    if (!get_enabled())
        return false;
    // Looked up on each call, so the button's present state counts; an object without a UIButton
    // depends on the component's own flag alone.
    UIButton* button = GetComponent<UIButton>();
    return button == nullptr || button->get_isEnabled();
}

void UIPlaySound::OnEnable()
{
    if (trigger == Trigger::OnEnable)
        Play();
}

void UIPlaySound::OnDisable()
{
    // Plays without asking get_canPlay, which would be false here because the component is already
    // switched off.
    if (trigger == Trigger::OnDisable)
        Play();
}

// A repeated report of the same hover is no new hover.
void UIPlaySound::OnHover(bool isOver)
{
    // The last report is tracked for this trigger alone. Over, over, out, over plays on the first
    // and last: the repeat returns early, and the out resets mIsOver without a sound.
    if (trigger == Trigger::OnMouseOver)
    {
        if (mIsOver == isOver)
            return;
        mIsOver = isOver;
    }
    if (get_canPlay() && ((isOver && trigger == Trigger::OnMouseOver) || (!isOver && trigger == Trigger::OnMouseOut)))
        Play();
}

void UIPlaySound::OnPress(bool isPressed)
{
    // Here mIsOver holds the last press report, so a repeated press stays silent until a release
    // has come.
    if (trigger == Trigger::OnPress)
    {
        if (mIsOver == isPressed)
            return;
        mIsOver = isPressed;
    }
    if (get_canPlay() && ((isPressed && trigger == Trigger::OnPress) || (!isPressed && trigger == Trigger::OnRelease)))
        Play();
}

void UIPlaySound::OnClick()
{
    if (get_canPlay() && trigger == Trigger::OnClick)
        Play();
}

void UIPlaySound::OnSelect(bool isSelected)
{
    if (get_canPlay() && (!isSelected || UICamera::get_currentScheme() == UICamera::ControlScheme::Controller))
        OnHover(isSelected);
}

// Checks neither trigger nor enabled state; that is left to the callers. With Trigger::Custom no
// event method gets here, so the sound needs a direct call.
void UIPlaySound::Play()
{
    WexoTools::PlaySound(audioClip, volume, pitch);
}
}  // namespace vask::widgets

KELTO_DEFINE(vask::widgets::UIButtonOffset)
KELTO_DEFINE(vask::widgets::UIButtonRotation)
KELTO_DEFINE(vask::widgets::UIButtonScale)
KELTO_DEFINE(vask::widgets::UIButtonMessage)
KELTO_DEFINE(vask::widgets::UIPlaySound)
namespace vask::widgets
{
// A nested enum is registered under its outer class's name, joined by a slash.
KELTO_DEFINE_ENUM(UIButtonMessage::Trigger, ::Kelto::kGameAssembly, "vask.widgets", "UIButtonMessage/Trigger")
KELTO_DEFINE_ENUM(UIPlaySound::Trigger, ::Kelto::kGameAssembly, "vask.widgets", "UIPlaySound/Trigger")
}
