/*
 * Sends what the player typed to the selected channel and then blocks the send button for TimeGap
 * seconds, counting down in its caption. The owner sets the channel, which decides the inputs
 * shown and how a tap is sent. A post stores its server time in lastSendTime and the seconds left
 * in limitTime; the counting coroutine lowers limitTime until the button is enabled again. As
 * lastSendTime survives closing, OnEnable can work out the rest of a pause on reopening.
 */
#include "vask/zuv/chat/ui/ChatSendMessageController.h"

#include <string>

#include "LudraEngine/GameObject.h"
#include "LudraEngine/YieldInstructions.h"
#include "vask/widgets/input/UIInput.h"
#include "vask/widgets/interaction/UIButton.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/Properties.h"
#include "vask/zuv/basal/server/Services.h"
#include "vask/zuv/basal/shared/MainEvents.h"
#include "vask/zuv/basal/shared/ZuvAudioName.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/chat/ui/ChatScreenParts.h"
#include "vask/zuv/chat/ZuvChatLiterals.h"
#include "vask/zuv/common/ScreenSteps.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/player/module/Player.h"
#include "vask/zuv/ZuvClock.h"

namespace vask::zuv::chat
{
namespace L = LudraLiterals;
using basal::domain::DomainUtil;

using parts::Channels;
using parts::Live;
using parts::PartOf;

namespace
{
constexpr const char* kSendCaption = "Send";
constexpr const char* kNeedText = "Type something to say first";
constexpr const char* kNeedName = "Type the name of the player to talk to";
constexpr int32_t kDefaultMaxLength = 120;

// Gives null for a missing or destroyed object as well as for one without an input. The helpers
// below build on that: reading yields an empty text, and writing does nothing.
vask::widgets::UIInput* InputOf(LudraEngine::GameObject* obj)
{
    return LudraEngine::Object::op_Implicit(obj) ? obj->GetComponent<vask::widgets::UIInput>() : nullptr;
}

std::string ValueOf(LudraEngine::GameObject* obj)
{
    vask::widgets::UIInput* input = InputOf(obj);
    System::String* value = input != nullptr ? input->get_value() : nullptr;
    return value != nullptr ? value->ToUTF8() : "";
}

void Clear(LudraEngine::GameObject* obj)
{
    if (vask::widgets::UIInput* input = InputOf(obj))
        input->set_value(System::String::Empty());
}

void Limit(LudraEngine::GameObject* obj, int32_t most)
{
    if (vask::widgets::UIInput* input = InputOf(obj))
        input->characterLimit = most;
}

void Caption(LudraEngine::GameObject* button, const std::string& text)
{
    auto* label = LudraEngine::Object::op_Implicit(button) ? button->GetComponentInChildren<vask::widgets::UILabel>() : nullptr;
    if (label != nullptr)
        label->set_text(Kelto::Str(text));
}

void EnableButton(LudraEngine::GameObject* button, bool on)
{
    auto* ub = LudraEngine::Object::op_Implicit(button) ? button->GetComponent<vask::widgets::UIButton>() : nullptr;
    if (ub != nullptr)
        ub->set_isEnabled(on);
}

}  // namespace

// Accepts only plain digits, at most six, so the conversion can neither throw nor overflow. "200"
// gives 200, while "-5", "1234567", "0" and a missing value all give 120.
int32_t ChatSendMessageController::MaxLength()
{
    basal::Properties* values = Zuv::GetPValue();
    System::String* text = values != nullptr ? values->GetText(Kelto::Str(L::kChatMaxLengthKey), nullptr) : nullptr;
    const std::string digits = text != nullptr ? text->ToUTF8() : "";
    if (digits.empty() || digits.size() > 6 || digits.find_first_not_of("0123456789") != std::string::npos)
        return kDefaultMaxLength;
    const int32_t most = std::stoi(digits);
    return most > 0 ? most : kDefaultMaxLength;
}

void ChatSendMessageController::Awake()
{
    common::SetOnClick(sendBtn, common::ClickHandler::Bind<&ChatSendMessageController::SendMessage>(this));
    const int32_t most = MaxLength();
    // Only the two message inputs are limited; the name input keeps its own limit.
    Limit(commonInput, most);
    Limit(privateChatInput, most);
}

void ChatSendMessageController::OnEnable()
{
    // Whole seconds, rounded down. With a TimeGap of 10, 9.9 s after a post counts as 9 and leaves
    // a pause of 1; from 10 s on the button is enabled. The cast below is reached only with a
    // small value, as a panel that never sent has returned by then.
    const int64_t elapsed = (ZuvClock::GetServerTime() - lastSendTime) / 1000;
    if (elapsed > TimeGap - 1)
    {
        EnableSendBtn();
        return;
    }
    limitTime = TimeGap - static_cast<int32_t>(elapsed);
    DisableSendBtn();
    StartCoroutine(SendTimeCount().Get());
}

// A system channel hides the whole panel, a private one shows the name and private inputs, and any
// other shows the common input. Showing the panel again runs OnEnable, which picks up a pause
// still running.
void ChatSendMessageController::set_ChatChannelType(ChatChannelType type)
{
    channelType = type;
    common::SetShown(get_gameObject(), !IsSystemChat());
    common::SetShown(nameInput, IsPrivateChat());
    common::SetShown(privateChatInput, IsPrivateChat());
    common::SetShown(commonInput, !IsPrivateChat());
}

void ChatSendMessageController::SetSendName(System::String* name)
{
    if (vask::widgets::UIInput* input = InputOf(nameInput))
        input->set_value(name != nullptr ? name : System::String::Empty());
}

int64_t ChatSendMessageController::get_Time()
{
    return Channels()->GetChannelTime(channelType);
}

void ChatSendMessageController::SendMessage(LudraEngine::GameObject*)
{
    // Taps during the pause reach a disabled button and do nothing.
    if (limitTime > 0)
        return;
    basal::Properties* values = Zuv::GetPValue();
    // Without settings the limit is 0, and without a player the check is skipped. The level is
    // tested before the text, so a player below the limit gets the level tip even with an empty
    // input.
    const int32_t levelLimit = values != nullptr ? values->GetInt(Kelto::Str(L::kChatLevelLimitKey), 0) : 0;
    auto* player = DomainUtil::GD<player::Player>();
    if (player != nullptr && player->get_Level() < levelLimit)
    {
        const std::string tip = "Chat opens at level " + std::to_string(levelLimit);
        MainEvents::get_INS()->onRequestTipBoxOpen->Trigger(this, TipBoxArgs::Create(Kelto::Str(tip), 1.5f));
        return;
    }
    auto* chat = Kelto::NotNull(Zuv::GetService<server::ChatService>());
    if (IsPrivateChat())
    {
        const std::string name = ValueOf(nameInput), text = ValueOf(privateChatInput);
        if (name.empty() || text.empty())
        {
            // With both inputs empty, the tip asks for the name first.
            basal::ZuvLudraUtil::ShowLabelTip(Kelto::Str(name.empty() ? kNeedName : kNeedText));
            return;
        }
        // The text goes out before the pause starts and before the input is cleared. The name
        // stays, so the next message can go to the same player.
        chat->SpeakToOther(Kelto::Str(name), Kelto::Str(text), get_Time(), nullptr);
        StartTimeLimit();
        common::PlaySound(main::ZuvAudioName::COMMON_CLICK());
        Clear(privateChatInput);
        return;
    }
    const std::string text = ValueOf(commonInput);
    if (text.empty())
    {
        basal::ZuvLudraUtil::ShowLabelTip(Kelto::Str(kNeedText));
        return;
    }
    chat->Speak(static_cast<int32_t>(channelType), Kelto::Str(text), get_Time(), nullptr);
    StartTimeLimit();
    common::PlaySound(main::ZuvAudioName::COMMON_CLICK());
    Clear(commonInput);
}

void ChatSendMessageController::StartTimeLimit()
{
    // The new time also ends a count still waiting from an earlier post. limitTime must be set
    // before the button is disabled, because the caption is taken from it.
    lastSendTime = ZuvClock::GetServerTime();
    limitTime = TimeGap;
    DisableSendBtn();
    StartCoroutine(SendTimeCount().Get());
}

void ChatSendMessageController::DisableSendBtn()
{
    EnableButton(sendBtn, false);
    Caption(sendBtn, std::to_string(limitTime));
}

void ChatSendMessageController::EnableSendBtn()
{
    // Zero is what lets SendMessage through again, and it ends a count that is still waiting.
    limitTime = 0;
    EnableButton(sendBtn, true);
    Caption(sendBtn, kSendCaption);
}

// Takes one step a second. From 10 the captions run 9, 8 and so on to 1, and the tenth step
// enables the button instead of showing 0.
Kelto::Enumerator ChatSendMessageController::SendTimeCount()
{
    Kelto::Ref<ChatSendMessageController> self = this;
    // One count at a time: a step that finds the pause restarted ends.
    while (true)
    {
        // Read before the wait and compared after it, so a post made meanwhile is noticed and only
        // the newer count goes on lowering limitTime.
        const int64_t started = self->lastSendTime;
        co_yield Kelto::New<LudraEngine::WaitForSeconds>(1.0f);
        if (started != self->lastSendTime || self->limitTime <= 0)
            co_return;
        const int32_t t = self->limitTime;
        self->limitTime = t - 1;
        if (t <= 1)
        {
            self->EnableSendBtn();
            co_return;
        }
        Caption(self->sendBtn, std::to_string(self->limitTime));
    }
}
}  // namespace vask::zuv::chat

KELTO_DEFINE_NAMED(vask::zuv::chat::ChatSendMessageController, "vask.zuv.chat", "ChatSendMessageController")
