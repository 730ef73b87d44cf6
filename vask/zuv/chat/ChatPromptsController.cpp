/*
 * Carries a notice from the chat store's NOTICE channel into a queue, from there into the label,
 * and across the strip with a linear tween. CheckShowMessage is the one gate to a scroll:
 * enabling, a notice reply, a closed view and the end of a scroll all go through it. The showing
 * flag is set there and cleared by TweenComplete or OnDisable, so one notice scrolls before the
 * next is taken. LastPromptMessageTime and the queue's last entry keep notices already taken or
 * waiting from being queued again.
 */
#include "vask/zuv/chat/ChatPromptsController.h"

#include "LudraEngine/GameObject.h"
#include "LudraEngine/Transform.h"
#include "Platform/Script/TweenKit/TweenKit.h"
#include "Runtime/Literals/LudraTweenkitLiterals.h"
#include "vask/widgets/render/UIWidget.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/Properties.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/chat/ChatDomain.h"
#include "vask/zuv/chat/ChatMessageProcessor.h"
#include "vask/zuv/chat/ZuvChatLiterals.h"
#include "vask/zuv/context/Zuv.h"

namespace vask::zuv::chat
{
namespace L = LudraLiterals;
using basal::ZuvLudraUtil;
using Effect = vask::widgets::UILabel::Effect;

namespace
{
void Show(LudraEngine::GameObject* obj, bool on)
{
    if (LudraEngine::Object::op_Implicit(obj))
        obj->SetActive(on);
}

float WidthOf(LudraEngine::GameObject* obj)
{
    auto* widget = LudraEngine::Object::op_Implicit(obj) ? obj->GetComponent<vask::widgets::UIWidget>() : nullptr;
    return widget != nullptr ? static_cast<float>(widget->get_width()) : 0.0f;
}

using ChannelEvent = ChatEvents::E<ChatEventArgs*>;
using ViewEvent = basal::ViewEvents::ArgsEvent;
}  // namespace

float ChatPromptsController::GetSpeed()
{
    basal::Properties* values = Zuv::GetPValue();
    System::String* text = values != nullptr ? values->GetText(Kelto::Str(L::kChatPromptSpeedKey), nullptr) : nullptr;
    float speed = 0;
    if (text != nullptr)
    {
        try
        {
            // Asked for only when the property has a text; a text it refuses with a throw counts
            // as 0.
            speed = values->GetFloat(Kelto::Str(L::kChatPromptSpeedKey), 0);
        }
        catch (const Kelto::ScriptThrow&)
        {
            speed = 0;
        }
    }
    // With "200" the speed is 200, with "0" or "-4" it is 100. The result is above zero, so
    // ShowMessage can divide by it.
    return speed > 0 ? speed : kDefaultSpeed;
}

void ChatPromptsController::OnEnable()
{
    Show(bg, false);
    ChatEvents::get_INS()->OnChannelChange->Add(ChannelEvent::Handler::Bind<&ChatPromptsController::ChannelChangeHandler>(this));
    basal::ViewEvents::get_Instance()->onClosed->Add(ViewEvent::Handler::Bind<&ChatPromptsController::ViewClosedHandler>(this));
    // The queue outlives a disable, so notices may be waiting already.
    CheckShowMessage();
}

void ChatPromptsController::OnDisable()
{
    Show(bg, false);
    showing = false;
    ChatEvents::get_INS()->OnChannelChange->Remove(ChannelEvent::Handler::Bind<&ChatPromptsController::ChannelChangeHandler>(this));
    basal::ViewEvents::get_Instance()->onClosed->Remove(ViewEvent::Handler::Bind<&ChatPromptsController::ViewClosedHandler>(this));
}

void ChatPromptsController::ChannelChangeHandler(ChatEvents::E<ChatEventArgs*>::Info* info)
{
    ChatEventArgs* args = Kelto::NotNull(info)->Args;
    if (args == nullptr || args->ChannelType != ChatChannelType::NOTICE)
        return;
    CollectNotices();
    CheckShowMessage();
}

void ChatPromptsController::ViewClosedHandler(basal::ViewEvents::ArgsEvent::Info*)
{
    CheckShowMessage();
}

void ChatPromptsController::CollectNotices()
{
    auto* channels = basal::domain::DomainUtil::GD<ChatChannelOwner>();
    if (channels == nullptr)
        return;
    // Reading the list also clears the channel's new-message flag.
    ChatChannel::Messages* notices = channels->GetMessageList(ChatChannelType::NOTICE);
    for (int32_t i = 0; i < notices->get_Count(); ++i)
    {
        ChatMessage* message = notices->get_Item(i);
        if (message == nullptr || message->Time <= LastPromptMessageTime)
            continue;
        // The list's order matters here: with times 3000, 2000 and an empty queue, 3000 is queued
        // and 2000 then fails this test.
        if (list->get_Count() > 0 && message->Time <= list->get_Item(list->get_Count() - 1)->Time)
            continue;
        list->Add(message);
    }
}

void ChatPromptsController::CheckShowMessage()
{
    if (list->get_Count() == 0 || showing)
        return;
    basal::ViewManager* views = Zuv::get_ViewManager();
    if (views != nullptr && views->HasOpened(basal::ViewType::PANEL))
        return;
    // Taken now, so that a second check before the fiber starts plays nothing.
    showing = true;
    // Run by Zuv and not by this component, so disabling the strip does not stop it.
    Zuv::RunFiber(static_cast<System::Collections::IEnumerator*>(ShowMessage()));
}

Kelto::Enumerator ChatPromptsController::ShowMessage()
{
    Kelto::Ref<ChatPromptsController> self = this;
    Kelto::Ref<ChatMessage> message = self->list->get_Item(0);
    self->list->RemoveAt(0);
    // Moved when the notice is taken, not when it has scrolled by: a reply that arrives meanwhile
    // and repeats it queues nothing.
    self->LastPromptMessageTime = message->Time;
    Show(self->label, false);
    Show(self->bg, false);
    self->shownText = ChatMessageProcessor::GetPromptMessageContent(message);
    ZuvLudraUtil::SetLabelText(self->label, self->shownText, Effect::Shadow);
    // The label measures its new text in the frame. A ticker disabled
    // meanwhile lets the notice run on (it has left the queue).
    co_yield nullptr;
    // The label can be destroyed during the frame that was yielded, and the lines below use it.
    if (!LudraEngine::Object::op_Implicit(self->label))
        co_return;
    Show(self->bg, true);
    LudraEngine::Transform* place = self->label->get_transform();
    LudraEngine::Vector3 at = place->get_localPosition();
    // A strip 400 wide and a label 150 wide give a journey from 400 to -150: 550 pixels, or 2.75
    // seconds at a speed of 200.
    self->startX = WidthOf(self->get_gameObject());
    self->targetX = -WidthOf(self->label);
    place->set_localPosition(LudraEngine::Vector3(self->startX, at.y, 0));
    Show(self->label, true);
    self->duration = (self->startX - self->targetX) / GetSpeed();
    auto* args = TweenKit::TweenArgs::Make(Kelto::Str(L::kTweenKitPosition), LudraEngine::Vector3(self->targetX, at.y, 0))
                     ->SetEase(TweenKit::TweenEase::Linear)
                     ->SetOnComplete(TweenKit::TweenArgs::Complete::Bind<&ChatPromptsController::TweenComplete>(self.Get()));
    TweenKit::Tweens::Start(self->label, self->duration, args);
}

void ChatPromptsController::TweenComplete(TweenKit::TweenEvent*)
{
    Show(bg, false);
    if (LudraEngine::Object::op_Implicit(label))
        ZuvLudraUtil::SetLabelText(label, System::String::Empty(), Effect::Shadow);
    // Cleared before the check, which would otherwise return at once and leave the queue standing.
    showing = false;
    CheckShowMessage();
}
}  // namespace vask::zuv::chat

KELTO_DEFINE_NAMED(vask::zuv::chat::ChatPromptsController, "vask.zuv.chat", "ChatPromptsController")
