/*
 * Passes a message down from the row to the look that fits it, then sizes that look from its body
 * upward. The row switches on one of three child objects and gives it the message, and that
 * child's coroutine fills the body and measures it around a one-frame wait. Heights therefore
 * settle later than set_Message returns, and the row's own height is right only once UpdateHeight
 * runs after that wait. Player bubbles also share two event sources, one that closes open player
 * menus and one that reports a chosen menu entry, and they stay subscribed from Awake to
 * OnDestroy.
 */
#include "vask/zuv/chat/ui/ChatMessageRows.h"

#include <string>

#include "LudraEngine/GameObject.h"
#include "LudraEngine/Transform.h"
#include "vask/widgets/render/UIWidget.h"
#include "vask/widgets/sprite/UISprite.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/chat/ChatMessageProcessor.h"
#include "vask/zuv/chat/ui/ChatMessageLayout.h"
#include "vask/zuv/chat/ui/ChatScreenParts.h"
#include "vask/zuv/common/ScreenSteps.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/player/module/PlayerHeadController.h"

namespace vask::zuv::chat
{
using basal::ZuvLudraUtil;
using basal::domain::ZuvColor;
using LudraEngine::GameObject;
using Effect = vask::widgets::UILabel::Effect;

using parts::Channels;
using parts::Live;
using parts::PartOf;

namespace
{
// An object without a widget counts as 0 high; the setters below leave such an object as it is.
int32_t HeightOf(GameObject* obj)
{
    auto* widget = PartOf<vask::widgets::UIWidget>(obj);
    return widget != nullptr ? widget->get_height() : 0;
}

void SetHeight(GameObject* obj, int32_t height)
{
    if (auto* widget = PartOf<vask::widgets::UIWidget>(obj))
        widget->set_height(height);
}

void SetWidth(GameObject* obj, int32_t width)
{
    if (auto* widget = PartOf<vask::widgets::UIWidget>(obj))
        widget->set_width(width);
}

void Sprite(GameObject* obj, const std::string& name)
{
    if (auto* sprite = PartOf<vask::widgets::UISprite>(obj))
        sprite->set_spriteName(Kelto::Str(name));
}
}  // namespace

void ChatMessageTitleController::set_Message(ChatMessage* value)
{
    message = value;
    UpdateTitle();
}

// The sprites are named by the bare digit: level 7 puts "7" on the first and hides the second,
// level 12 puts "1" and "2". Both branches set the second one's visibility, because a reused row
// may still show it from an earlier speaker.
void ChatMessageTitleController::SetVip(GameObject* first, GameObject* second, int32_t level)
{
    const std::string digits = std::to_string(level);
    if (level > 9)
    {
        Sprite(first, digits.substr(0, 1));
        Sprite(second, digits.substr(1, 1));
        common::SetShown(second, true);
        return;
    }
    Sprite(first, digits);
    common::SetShown(second, false);
}

void ChatMessageTitleController::UpdateTitle()
{
    if (message == nullptr)
        return;
    // The label is set to grow with its text before it gets the text, as GetWidth later reads its
    // printed size.
    if (auto* label = PartOf<vask::widgets::UILabel>(name))
        label->set_overflowMethod(vask::widgets::UILabel::Overflow::ResizeFreely);
    const ZuvColor color = message->IsMyMessage() ? ZuvColor::PALE_GREEN : ZuvColor::PALE_BLUE;
    if (Live(time))
        ZuvLudraUtil::SetLabelText(time, ChatMessageProcessor::GetMessageTime(message), color, Effect::Shadow);
    if (Live(name))
        ZuvLudraUtil::SetLabelText(name, ChatMessageProcessor::GetMessageSpeakerInfo(message), color, Effect::Shadow);
    // A message without a speaker shows level 0.
    SetVip(vipLevel1, vipLevel2, message->Speaker != nullptr ? message->Speaker->get_VipLevel() : 0);
}

// The width the title needs, which becomes the least width of the bubble below it. A name printed
// 120 wide at local x 40 gives 120 + 40 + 50 = 210; without a label only the margin of 50 is left.
int32_t ChatMessageTitleController::GetWidth()
{
    auto* label = PartOf<vask::widgets::UILabel>(name);
    if (label == nullptr)
        return 50;
    return static_cast<int32_t>(label->get_printedSize().x + name->get_transform()->get_localPosition().x) + 50;
}

// Every handler added to a shared event here has its matching Remove in OnDestroy; a new
// subscription needs both.
void ChatMessageInfoController::Awake()
{
    common::SetOnClick(headIcon, common::ClickHandler::Bind<&ChatMessageInfoController::HeadClickHandler>(this));
    common::SetOnClick(bg, common::ClickHandler::Bind<&ChatMessageInfoController::BubbleClickHandler>(this));
    ChatEvents::get_INS()->OnHideSecretMenu->Add(
        ChatEvents::E<vask::core::EventArgs*>::Handler::Bind<&ChatMessageInfoController::HideMenuHandler>(this));
    MenuEventsEx::GetMenuEvents(nullptr)->OnClickMenu->Add(
        MenuEvents::ClickEvent::Handler::Bind<&ChatMessageInfoController::MenuClickHandler>(this));
}

void ChatMessageInfoController::OnDestroy()
{
    ChatEvents::get_INS()->OnHideSecretMenu->Remove(
        ChatEvents::E<vask::core::EventArgs*>::Handler::Bind<&ChatMessageInfoController::HideMenuHandler>(this));
    MenuEventsEx::GetMenuEvents(nullptr)->OnClickMenu->Remove(
        MenuEvents::ClickEvent::Handler::Bind<&ChatMessageInfoController::MenuClickHandler>(this));
}

// A row that is hidden and shown again starts with its player menu closed.
void ChatMessageInfoController::OnEnable()
{
    common::SetShown(menu, false);
}

// The layout runs as a fiber of Zuv because the list gives a row its message before it shows the
// row.
void ChatMessageInfoController::set_Message(ChatMessage* value)
{
    message = value;
    Zuv::RunFiber(static_cast<System::Collections::IEnumerator*>(UpdateMessage()));
}

Kelto::Enumerator ChatMessageInfoController::UpdateMessage()
{
    // The references keep the controller and its message alive across the yield; Live below still
    // tells whether the component was destroyed meanwhile.
    Kelto::Ref<ChatMessageInfoController> self = this;
    Kelto::Ref<ChatMessage> shown = self->message;
    if (shown == nullptr)
        co_return;
    auto* titleController = PartOf<ChatMessageTitleController>(self->title);
    if (titleController != nullptr)
        titleController->set_Message(shown);
    if (auto* head = PartOf<player::PlayerHeadController>(self->headIcon))
        head->SetIcon(Kelto::NotNull(shown->Speaker.Get())->GetHeadID(), true);
    // The title has its text by now and is measured only after this frame.
    co_yield nullptr;
    // A newer message given meanwhile lays itself out.
    if (!Live(self.Get()) || self->message != shown.Get())
        co_return;
    if (auto* body = PartOf<ChatMessageContentController>(self->contentContainer))
    {
        // MinWidth has to be in place before UpdateLocation asks the body for its line width, or a
        // short message under a long name would get too narrow a bubble.
        body->MinWidth = titleController != nullptr ? titleController->GetWidth() : 0;
        body->set_Message(shown);
    }
    self->UpdateLocation();
}

int32_t ChatMessageInfoController::get_Height()
{
    return HeightOf(get_gameObject());
}

void ChatMessageInfoController::set_Height(int32_t value)
{
    SetHeight(get_gameObject(), value);
}

// Copies the body's measured height to this object and its background and sets the background 30
// wider than the body's line. Call it only after the body has its message, since all sizes come
// from there.
void ChatMessageInfoController::UpdateLocation()
{
    auto* body = PartOf<ChatMessageContentController>(contentContainer);
    if (body == nullptr || message == nullptr)
        return;
    const int32_t height = body->get_Height();
    set_Height(height);
    SetHeight(bg, height);
    const int32_t width = body->get_LineWidth() + 30;
    SetWidth(bg, width);
    if (!Live(headIcon))
        return;
    LudraEngine::Transform* head = headIcon->get_transform();
    const LudraEngine::Vector3 at = head->get_localPosition();
    // An own bubble grows to the left of the head: with the head at x 300 and a width of 200 the
    // container goes to x 50. The head moves down by half the height in whole numbers, so a height
    // of 75 puts it at y -37.
    if (message->IsMyMessage())
    {
        SetHeight(container, height);
        if (Live(container))
        {
            LudraEngine::Transform* box = container->get_transform();
            box->set_localPosition(LudraEngine::Vector3(at.x - static_cast<float>(width) - 50, box->get_localPosition().y, 0));
        }
        head->set_localPosition(LudraEngine::Vector3(at.x, static_cast<float>(-(height / 2)), at.z));
        return;
    }
    // Another player's head returns to the top; only y changes, so running this again moves
    // nothing further.
    head->set_localPosition(LudraEngine::Vector3(at.x, 0, at.z));
}

// The event closes the open menus of all bubbles, this one's too, so the own menu is shown after
// it and not before.
void ChatMessageInfoController::HeadClickHandler(GameObject*)
{
    ChatEvents::get_INS()->OnHideSecretMenu->Trigger(this, nullptr);
    common::SetShown(menu, true);
}

void ChatMessageInfoController::BubbleClickHandler(GameObject*)
{
    ChatEvents::get_INS()->OnHideSecretMenu->Trigger(this, nullptr);
}

void ChatMessageInfoController::HideMenuHandler(HideInfo*)
{
    common::SetShown(menu, false);
}

// Every bubble hears every menu click. Only the one whose menu is open acts on it, with its own
// speaker's name, and then closes the menu; without arguments it just closes.
void ChatMessageInfoController::MenuClickHandler(MenuInfo* info)
{
    if (!Live(menu) || !menu->get_activeSelf() || message == nullptr || message->Speaker == nullptr)
        return;
    MenuEventArgs* args = Kelto::NotNull(info)->Args;
    if (args != nullptr)
        MenuTypes::DoOperation(args->Type, message->Speaker->get_Name());
    common::SetShown(menu, false);
}

void ChatSystemMessageInfoController::set_Message(ChatMessage* value)
{
    message = value;
    Zuv::RunFiber(static_cast<System::Collections::IEnumerator*>(UpdateMessage()));
}

// The body is filled before the yield and measured after it, so the sizes come from a body that
// has had a frame to settle.
Kelto::Enumerator ChatSystemMessageInfoController::UpdateMessage()
{
    Kelto::Ref<ChatSystemMessageInfoController> self = this;
    if (auto* body = PartOf<ChatMessageContentController>(self->contentContainer))
        body->set_Message(self->message);
    co_yield nullptr;
    if (Live(self.Get()))
        self->UpdateLocation();
}

int32_t ChatSystemMessageInfoController::get_Height()
{
    return HeightOf(get_gameObject());
}

void ChatSystemMessageInfoController::set_Height(int32_t value)
{
    SetHeight(get_gameObject(), value);
}

void ChatSystemMessageInfoController::UpdateLocation()
{
    auto* body = PartOf<ChatMessageContentController>(contentContainer);
    if (body == nullptr)
        return;
    const int32_t height = body->get_Height();
    set_Height(height);
    // The row keeps the body's height and only the background may exceed it: a body 100 high gives
    // a row of 100 and a background of 112, while 80 stays 80.
    SetHeight(bg, BackgroundHeight(height));
}

// The list passes every visible row its message on each redraw, so this test spares unchanged rows
// a new layout. It compares objects, not contents: a message edited in place needs UpdateMessage.
// Null clears the message and leaves the looks as they are.
void ChatMessageController::set_Message(ChatMessage* value)
{
    if (value == message.Get())
        return;
    message = value;
    UpdateMessage();
}

void ChatMessageController::UpdateMessage()
{
    if (message == nullptr)
        return;
    if (message->IsSystemChat())
    {
        common::SetShown(myChat, false);
        common::SetShown(otherChat, false);
        common::SetShown(systemChat, true);
        if (auto* notice = PartOf<ChatSystemMessageInfoController>(systemChat))
            notice->set_Message(message);
    }
    else
    {
        const bool mine = message->IsMyMessage();
        common::SetShown(systemChat, false);
        common::SetShown(myChat, mine);
        common::SetShown(otherChat, !mine);
        if (auto* bubble = PartOf<ChatMessageInfoController>(mine ? myChat : otherChat))
            bubble->set_Message(message);
    }
    // The look lays itself out after a yield, so this takes over the height of its previous
    // layout; the chat screen calls UpdateHeight again a frame later.
    UpdateHeight();
}

// Has to pick the same look as UpdateMessage, or the row would take its height from a hidden
// child.
void ChatMessageController::UpdateHeight()
{
    if (message == nullptr)
        return;
    GameObject* shown = message->IsSystemChat() ? systemChat.Get() : (message->IsMyMessage() ? myChat.Get() : otherChat.Get());
    SetHeight(get_gameObject(), HeightOf(shown));
}
}  // namespace vask::zuv::chat

KELTO_DEFINE_NAMED(vask::zuv::chat::ChatMessageTitleController, "vask.zuv.chat", "ChatMessageTitleController")
KELTO_DEFINE_NAMED(vask::zuv::chat::ChatMessageInfoController, "vask.zuv.chat", "ChatMessageInfoController")
KELTO_DEFINE_NAMED(vask::zuv::chat::ChatSystemMessageInfoController, "vask.zuv.chat", "ChatSystemMessageInfoController")
KELTO_DEFINE_NAMED(vask::zuv::chat::ChatMessageController, "vask.zuv.chat", "ChatMessageController")
