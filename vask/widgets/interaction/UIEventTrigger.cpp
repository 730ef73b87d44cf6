/*
 * Turns input events that arrive as method calls into callback lists or messages to another
 * object. The trigger's handlers end in Run, which holds the static `current` while a list
 * executes, so only one trigger's list runs at a time. The forwarder's handlers pass their flag,
 * event name and argument to Forward, which sends the message while the flag is set and the target
 * is alive.
 */
#include "vask/widgets/interaction/UIEventTrigger.h"

#include "LudraEngine/GameObject.h"
#include "LudraEngine/Physics.h"
#include "vask/widgets/input/UICamera.h"

namespace vask::widgets
{
void UIEventTrigger::Ctor()
{
    KeltoBehaviour::Ctor();
    // Each list exists from construction on, so callbacks can be added to it without a null check.
    onHoverOver = Kelto::New<EventDelegate::List>();
    onHoverOut = Kelto::New<EventDelegate::List>();
    onPress = Kelto::New<EventDelegate::List>();
    onRelease = Kelto::New<EventDelegate::List>();
    onSelect = Kelto::New<EventDelegate::List>();
    onDeselect = Kelto::New<EventDelegate::List>();
    onClick = Kelto::New<EventDelegate::List>();
    onDoubleClick = Kelto::New<EventDelegate::List>();
    onDragStart = Kelto::New<EventDelegate::List>();
    onDragEnd = Kelto::New<EventDelegate::List>();
    onDragOver = Kelto::New<EventDelegate::List>();
    onDragOut = Kelto::New<EventDelegate::List>();
    onDrag = Kelto::New<EventDelegate::List>();
}

bool UIEventTrigger::get_isColliderEnabled()
{
    return UICamera::HasCollider(get_gameObject());
}

void UIEventTrigger::Run(EventDelegate::List* list, bool needsCollider)
{
    // `current` is shared by every trigger, so this also stops a callback from re-entering its own
    // trigger.
    if (current != nullptr || (needsCollider && !get_isColliderEnabled()))
        return;
    current = this;
    // Clearing in a destructor resets `current` even when a callback throws; left set, it would
    // block every later event.
    struct Clear
    {
        ~Clear() { current = nullptr; }
    } clear;
    EventDelegate::Execute(list);
}

void UIForwardEvents::Forward(bool flag, System::String* message, System::Object* argument)
{
    // The arguments are already built by the time the flag is tested, so a switched-off event
    // still boxes its value.
    if (flag && Alive(target))
        target->SendMessage(message, argument, LudraEngine::SendMessageOptions::DontRequireReceiver);
}

void UIForwardEvents::OnHover(bool isOver)
{
    Forward(onHover, UICamera::NameOf(UICamera::Message::OnHover), Kelto::Box(isOver));
}

void UIForwardEvents::OnPress(bool pressed)
{
    Forward(onPress, UICamera::NameOf(UICamera::Message::OnPress), Kelto::Box(pressed));
}

void UIForwardEvents::OnClick()
{
    Forward(onClick, UICamera::NameOf(UICamera::Message::OnClick), nullptr);
}

void UIForwardEvents::OnDoubleClick()
{
    Forward(onDoubleClick, UICamera::NameOf(UICamera::Message::OnDoubleClick), nullptr);
}

void UIForwardEvents::OnSelect(bool selected)
{
    Forward(onSelect, UICamera::NameOf(UICamera::Message::OnSelect), Kelto::Box(selected));
}

void UIForwardEvents::OnDrag(LudraEngine::Vector2 delta)
{
    Forward(onDrag, UICamera::NameOf(UICamera::Message::OnDrag), Kelto::Box(delta));
}

void UIForwardEvents::OnDrop(GameObject* go)
{
    Forward(onDrop, UICamera::NameOf(UICamera::Message::OnDrop), go);
}

void UIForwardEvents::OnSubmit()
{
    // Tested before the call so that the name string is built only when it will be sent.
    if (onSubmit && Alive(target))
        Forward(true, Kelto::Str("OnSubmit"), nullptr);
}

void UIForwardEvents::OnScroll(float delta)
{
    Forward(onScroll, UICamera::NameOf(UICamera::Message::OnScroll), Kelto::Box(delta));
}
}  // namespace vask::widgets

KELTO_DEFINE(vask::widgets::UIEventTrigger)
KELTO_DEFINE(vask::widgets::UIForwardEvents)
