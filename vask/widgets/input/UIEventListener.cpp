/*
 * Turns the input messages sent to one object into delegate calls that pass the object first and
 * then the event's own argument. Most handlers share one macro, which stops when the collider test
 * fails or no delegate is assigned; the three drag handlers test the delegate alone.
 */
#include "vask/widgets/input/UIEventListener.h"

#include "LudraEngine/GameObject.h"
#include "LudraEngine/Physics.h"
#include "vask/widgets/input/UICamera.h"

namespace vask::widgets
{
UIEventListener* UIEventListener::Get(GameObject* go)
{
    // The lookup comes first so that a second call on the same object returns the same listener,
    // with the delegates already assigned to it. go must not be null.
    UIEventListener* listener = Kelto::NotNull(go)->GetComponent<UIEventListener>();
    return listener != nullptr ? listener : go->AddComponent<UIEventListener>();
}

bool UIEventListener::get_isColliderEnabled()
{
    // Asked anew for each event, so switching the collider takes effect at the next message.
    return UICamera::HasCollider(get_gameObject());
}

// The collider test comes first, whether or not the callback is set.
#define WEXO_FORWARD(Callback_, ...)               \
    if (!get_isColliderEnabled() || Callback_ == nullptr) \
        return;                                     \
    Callback_->Invoke(get_gameObject() __VA_OPT__(, ) __VA_ARGS__)

void UIEventListener::OnSubmit()
{
    // The macro's return leaves the handler itself, so code placed after it would run only once
    // the delegate has been invoked.
    WEXO_FORWARD(onSubmit);
}
void UIEventListener::OnClick()
{
    WEXO_FORWARD(onClick);
}
void UIEventListener::OnDoubleClick()
{
    WEXO_FORWARD(onDoubleClick);
}
void UIEventListener::OnHover(bool isOver)
{
    WEXO_FORWARD(onHover, isOver);
}
void UIEventListener::OnPress(bool isPressed)
{
    WEXO_FORWARD(onPress, isPressed);
}
void UIEventListener::OnSelect(bool selected)
{
    WEXO_FORWARD(onSelect, selected);
}
void UIEventListener::OnScroll(float delta)
{
    WEXO_FORWARD(onScroll, delta);
}
void UIEventListener::OnDragOver()
{
    WEXO_FORWARD(onDragOver);
}
void UIEventListener::OnDragOut()
{
    WEXO_FORWARD(onDragOut);
}
void UIEventListener::OnDrop(GameObject* go)
{
    // The listener's own object goes first and go second.
    WEXO_FORWARD(onDrop, go);
}
void UIEventListener::OnKey(LudraEngine::KeyCode key)
{
    WEXO_FORWARD(onKey, key);
}
void UIEventListener::OnTooltip(bool show)
{
    WEXO_FORWARD(onTooltip, show);
}
#undef WEXO_FORWARD

// A drag begun goes on whatever the collider does.
void UIEventListener::OnDragStart()
{
    if (onDragStart != nullptr)
        onDragStart->Invoke(get_gameObject());
}
void UIEventListener::OnDrag(LudraEngine::Vector2 delta)
{
    if (onDrag != nullptr)
        onDrag->Invoke(get_gameObject(), delta);
}
void UIEventListener::OnDragEnd()
{
    if (onDragEnd != nullptr)
        onDragEnd->Invoke(get_gameObject());
}
}  // namespace vask::widgets

KELTO_DEFINE(vask::widgets::UIEventListener)
