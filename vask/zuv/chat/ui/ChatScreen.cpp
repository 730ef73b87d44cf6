/*
 * Drives the chat screen: it asks the server for the selected tab's channel and draws the messages
 * into pooled rows. A tab click or a private-chat request only marks the channel as changed and
 * fetches; the rows are redrawn when OnChannelChange arrives and UpdateChannel starts
 * UpdateMessage. UpdateChannel also restarts a wait of TimeGap seconds that ends in the next
 * fetch, so an open screen keeps polling. The tab, red point and channel type lists are parallel:
 * one index means the same channel in each of them.
 */
#include "vask/zuv/chat/ui/ChatScreen.h"

#include <string>

#include "LudraEngine/GameObject.h"
#include "LudraEngine/YieldInstructions.h"
#include "vask/widgets/interaction/UIProgressBar.h"
#include "vask/widgets/interaction/UIScrollView.h"
#include "vask/widgets/interaction/UITable.h"
#include "vask/widgets/interaction/UIToggle.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/Properties.h"
#include "vask/zuv/basal/server/Services.h"
#include "vask/zuv/basal/shared/MainEvents.h"
#include "vask/zuv/basal/shared/ZuvAudioName.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/chat/ChatConfig.h"
#include "vask/zuv/chat/ui/ChatMessageRows.h"
#include "vask/zuv/chat/ui/ChatScreenParts.h"
#include "vask/zuv/chat/ui/ChatSendMessageController.h"
#include "vask/zuv/chat/ZuvChatLiterals.h"
#include "vask/zuv/common/ScreenSteps.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/player/module/Player.h"

namespace vask::zuv::chat
{
namespace L = LudraLiterals;
using basal::ZuvLudraUtil;
using basal::domain::DomainUtil;
using basal::domain::ZuvColor;
using LudraEngine::GameObject;

using parts::Channels;
using parts::Live;
using parts::PartOf;

namespace
{
constexpr const char* kGuildTabTip = "Join a guild to talk in the guild channel";

// Without a player yet this is false, so the guild tab stays locked.
bool HasGuild()
{
    auto* player = DomainUtil::GD<player::Player>();
    return player != nullptr && player->HasUnion();
}

// The number of messages from which the list counts as long. A missing table, a missing key or a
// value that throws when read gives 0, and then every list counts as long.
int32_t ScrollThreshold()
{
    basal::Properties* values = Zuv::GetPValue();
    try
    {
        return values != nullptr ? values->GetInt(Kelto::Str(L::kChatScrollThresholdKey), 0) : 0;
    }
    catch (const Kelto::ScriptThrow&)
    {
        return 0;
    }
}

// The screen a view root carries fetches its channel when it opens.
void FetchOnRoot(GameObject* root)
{
    // Works from the root it is given and not from a captured screen, so the shared handler stays
    // usable after the screen that installed it is gone.
    if (auto* screen = PartOf<ChatController>(root))
        screen->GetChannelMessage();
}
}  // namespace

// Both flags start set so that the first UpdateMessage builds the rows and moves the scroll bar
// even if nothing is new.
void ChatController::Ctor()
{
    TimeGap = kDefaultTimeGap;
    btnList = Kelto::New<Objects>();
    redPointList = Kelto::New<Objects>();
    typeList = Kelto::New<Types>();
    itemList = Kelto::New<Objects>();
    changeChannel = true;
    updateScrollView = true;
}

void ChatController::Awake()
{
    // Without channels of their own the tabs are, in order, the world's, the
    // guild's, the private and the notices'.
    if (typeList->get_Count() == 0)
        for (ChatChannelType type : {ChatChannelType::WORLD, ChatChannelType::UNION, ChatChannelType::PERSON, ChatChannelType::NOTICE})
            typeList->Add(type);
    // The hook is static: the first screen installs it, later ones find it set, and OnDestroy
    // leaves it in place.
    if (ChatEventHandler::fetchChannel == nullptr)
        ChatEventHandler::fetchChannel = ChatEventHandler::Fetch::FromLambda(&FetchOnRoot);
    ChatEvents* events = ChatEvents::get_INS();
    // These three subscriptions are on shared event objects and are undone one by one in
    // OnDestroy; keep the two lists alike.
    events->OnChannelChange->Add(ChatEvents::E<ChatEventArgs*>::Handler::Bind<&ChatController::UpdateHandler>(this));
    events->OnSpeakToSomeone->Add(
        ChatEvents::E<SecretChatEventArgs*>::Handler::Bind<&ChatController::SpeadToSomeoneHandler>(this));
    contentTip::ContentTipEvents::get_INS()->onContentTip->Add(
        contentTip::ContentTipEvents::E::Handler::Bind<&ChatController::ContentTipHandler>(this));
    for (int32_t i = 0; i < btnList->get_Count(); ++i)
        common::SetOnClick(btnList->get_Item(i), common::ClickHandler::Bind<&ChatController::ClickTabBtnHandler>(this));
    common::SetOnClick(closeBtn, common::ClickHandler::Bind<&ChatController::ClickCloseBtnHandler>(this));
    common::SetOnClick(clickBg, common::ClickHandler::Bind<&ChatController::ClickCloseBtnHandler>(this));
    common::SetOnClick(bg, common::ClickHandler::Bind<&ChatController::HideMenuHandler>(this));
    UpdateBtnLabel();
}

void ChatController::OnDestroy()
{
    ChatEvents* events = ChatEvents::get_INS();
    events->OnChannelChange->Remove(ChatEvents::E<ChatEventArgs*>::Handler::Bind<&ChatController::UpdateHandler>(this));
    events->OnSpeakToSomeone->Remove(
        ChatEvents::E<SecretChatEventArgs*>::Handler::Bind<&ChatController::SpeadToSomeoneHandler>(this));
    contentTip::ContentTipEvents::get_INS()->onContentTip->Remove(
        contentTip::ContentTipEvents::E::Handler::Bind<&ChatController::ContentTipHandler>(this));
}

// Guild membership is read on each opening, so joining or leaving a guild shows the next time the
// screen opens. Setting both flags makes that opening redraw the list and move the scroll bar.
void ChatController::OnEnable()
{
    const bool guild = HasGuild();
    common::SetShown(societyBtnHighLight, guild);
    if (auto* toggle = PartOf<vask::widgets::UIToggle>(societyBtn))
        toggle->set_enabled(guild);
    changeChannel = true;
    updateScrollView = true;
    // The wait of an earlier opening stopped with the screen.
    refresh = nullptr;
}

// Carries out a request left in secretSpeakToName. SpeakToSomeone writes that field itself, so it
// is cleared after the call; cleared before, it would be filled again and the request would repeat
// on every update.
void ChatController::Update()
{
    if (System::String::IsNullOrEmpty(secretSpeakToName))
        return;
    System::String* name = secretSpeakToName;
    SpeakToSomeone(name);
    secretSpeakToName = nullptr;
}

int32_t ChatController::GetSelectTabIndex()
{
    return ZuvLudraUtil::GetSelectTabIndex(btnList);
}

// A tab past the end of the type list counts as the world channel: with four types, index 4 gives
// WORLD.
ChatChannelType ChatController::get_ChatChannelType()
{
    const int32_t index = GetSelectTabIndex();
    return index < typeList->get_Count() ? typeList->get_Item(index) : ChatChannelType::WORLD;
}

int64_t ChatController::get_Time()
{
    return Channels()->GetChannelTime(get_ChatChannelType());
}

ChatSendMessageController* ChatController::GetSendPanel()
{
    return PartOf<ChatSendMessageController>(sendPanel);
}

// Sends the selected channel with that channel's own time. The rows are not touched here.
void ChatController::GetChannelMessage()
{
    Kelto::NotNull(Zuv::GetService<server::ChatService>())
        ->GetChannel(static_cast<int32_t>(get_ChatChannelType()), get_Time(), nullptr);
}

// The private tab is selected first, because the scroll bar and the fetch below both take their
// channel from the selected tab. changeChannel makes the next UpdateMessage rebuild the rows even
// if that channel has nothing new.
void ChatController::SpeakToSomeone(System::String* name)
{
    secretSpeakToName = name;
    for (int32_t i = 0; i < btnList->get_Count() && i < typeList->get_Count(); ++i)
        if (typeList->get_Item(i) == ChatChannelType::PERSON)
            if (auto* toggle = PartOf<vask::widgets::UIToggle>(btnList->get_Item(i)))
                toggle->set_value(true);
    changeChannel = true;
    UpdateScrollBarPosition();
    if (ChatSendMessageController* panel = GetSendPanel())
        panel->SetSendName(name);
    GetChannelMessage();
}

// The rows are redrawn even on a hidden screen, but the wait for the next fetch starts only on an
// active one. A pending wait is stopped first, so there is one at a time: with a gap of 10, events
// at seconds 0 and 4 lead to one fetch, at second 14.
void ChatController::UpdateChannel()
{
    Zuv::RunFiber(static_cast<System::Collections::IEnumerator*>(UpdateMessage()));
    if (!get_gameObject()->get_activeInHierarchy())
        return;
    if (refresh != nullptr)
        StopCoroutine(refresh);
    refresh = RefreshMessage().Get();
    StartCoroutine(refresh);
}

Kelto::Enumerator ChatController::RefreshMessage()
{
    Kelto::Ref<ChatController> self = this;
    co_yield Kelto::New<LudraEngine::WaitForSeconds>(static_cast<float>(self->TimeGap));
    // Cleared before the fetch, so that a following UpdateChannel does not try to stop a wait that
    // is already over.
    self->refresh = nullptr;
    self->GetChannelMessage();
}

// Redraws the list in three steps with a frame between them: sort the pooled rows by channel, fill
// and place them, then place them again with their measured heights. After each yield the screen
// may be gone, hence the Live tests.
Kelto::Enumerator ChatController::UpdateMessage()
{
    Kelto::Ref<ChatController> self = this;
    // The channel is fixed here for the whole run, so a tab change during a yield cannot mix two
    // channels in one pass.
    const ChatChannelType type = self->get_ChatChannelType();
    ChatChannelOwner* channels = Channels();
    if (self->changeChannel || channels->HasNewMessage(type))
    {
        self->changeChannel = false;
        const bool posted = channels->HasMyNewMessage(type);
        Kelto::Ref<ChatChannel::Messages> messages = channels->GetMessageList(type);
        common::SetShown(self->messageItemIns, false);
        Kelto::Ref<Objects> rows = Kelto::New<Objects>();
        for (int32_t i = 0; i < self->itemList->get_Count(); ++i)
        {
            GameObject* row = self->itemList->get_Item(i);
            auto* controller = PartOf<ChatMessageController>(row);
            ChatMessage* shown = controller != nullptr ? controller->get_Message() : nullptr;
            // A row stays with the channel of its message. Rows of other channels are hidden but
            // kept in itemList, so going back to a tab finds its rows already laid out.
            if (shown != nullptr && shown->ChannelType == type)
                rows->Add(row);
            else
                common::SetShown(row, false);
        }
        co_yield nullptr;
        if (!Live(self.Get()))
            co_return;
        const int32_t count = messages->get_Count();
        for (int32_t i = 0; i < count; ++i)
        {
            // Clones only what the pool lacks: with 3 rows and 5 messages, rows 3 and 4 are new.
            // They go into itemList too, or the next redraw would not find them and would clone
            // again.
            if (rows->get_Count() < i + 1)
            {
                GameObject* row = ZuvLudraUtil::Clone(Kelto::NotNull(self->messageItemIns.Get()));
                self->itemList->Add(row);
                rows->Add(row);
                ZuvLudraUtil::AddChildAndReset(row, self->table);
            }
            if (auto* controller = PartOf<ChatMessageController>(rows->get_Item(i)))
                controller->set_Message(messages->get_Item(i));
        }
        // Spare rows are hidden, not destroyed: with 5 rows and 3 messages, rows 3 and 4 go dark.
        for (int32_t i = 0; i < rows->get_Count(); ++i)
            common::SetShown(rows->get_Item(i), i < count);
        // Places the rows by the heights they have so far; the second call below corrects this
        // once new messages are measured.
        if (auto* grid = PartOf<vask::widgets::UITable>(self->table))
            grid->Reposition();
        self->UpdateRedPoint();
        co_yield nullptr;
        if (!Live(self.Get()))
            co_return;
        // The bubbles have measured their bodies by now.
        for (int32_t i = 0; i < count && i < rows->get_Count(); ++i)
            if (auto* controller = PartOf<ChatMessageController>(rows->get_Item(i)))
                controller->UpdateHeight();
        if (auto* grid = PartOf<vask::widgets::UITable>(self->table))
            grid->Reposition();
        // The list jumps only for the player's own new message or the first redraw after opening;
        // otherwise the reader's place is kept when others write.
        if (posted || self->updateScrollView)
        {
            self->updateScrollView = false;
            self->UpdateScrollBarPosition();
            if (auto* view = PartOf<vask::widgets::UIScrollView>(self->scrollView))
                view->UpdatePosition();
        }
    }
    // Runs even when no row changed, so the send panel follows the tab in every case.
    if (ChatSendMessageController* panel = self->GetSendPanel())
        panel->set_ChatChannelType(type);
}

// Colours the selected tab's label brown and the others pale white; to be called after each tab
// click, since nothing else here refreshes the colours.
void ChatController::UpdateBtnLabel()
{
    const int32_t selected = GetSelectTabIndex();
    for (int32_t i = 0; i < btnList->get_Count(); ++i)
    {
        GameObject* tab = btnList->get_Item(i);
        auto* label = Live(tab) ? tab->GetComponentInChildren<vask::widgets::UILabel>() : nullptr;
        if (label != nullptr)
            label->set_color(basal::domain::ZuvColors::GetColor(i == selected ? ZuvColor::BROWN : ZuvColor::PALE_WHITE));
    }
}

// Sets each point from the channel's present state, so it may be called at any time and as often
// as needed.
void ChatController::UpdateRedPoint()
{
    ChatChannelOwner* channels = Channels();
    for (int32_t i = 0; i < redPointList->get_Count() && i < typeList->get_Count(); ++i)
        common::SetShown(redPointList->get_Item(i), channels->HasNewMessage(typeList->get_Item(i)));
}

// Moves the bar to the end that suits the list's order and length. With a threshold of 5 in
// ascending order, 3 messages give 0 and 5 give 1; in descending order the two values swap.
void ChatController::UpdateScrollBarPosition()
{
    const int32_t n = Channels()->GetMessageList(get_ChatChannelType())->get_Count();
    const int32_t threshold = ScrollThreshold();
    const bool ascending = ChatChannel::Ascending();
    const float value = ascending ? (n < threshold ? 0.0f : 1.0f) : (n < threshold ? 1.0f : 0.0f);
    if (auto* bar = PartOf<vask::widgets::UIProgressBar>(scrollBar))
        bar->set_value(value);
}

void ChatController::UpdateHandler(ChatEvents::E<ChatEventArgs*>::Info*)
{
    UpdateChannel();
}

void ChatController::SpeadToSomeoneHandler(ChatEvents::E<SecretChatEventArgs*>::Info* info)
{
    SecretChatEventArgs* args = Kelto::NotNull(info)->Args;
    if (args != nullptr)
        SpeakToSomeone(args->SpeakToName);
}

// The event serves other kinds of tips too, so those not of type CHAT are passed over.
void ChatController::ContentTipHandler(TipInfo* info)
{
    auto* args = Kelto::NotNull(info)->Args.Get();
    if (args != nullptr && args->Type == contentTip::ContentTipType::CHAT)
        UpdateRedPoint();
}

// Only the guild tab needs a guild. Without one its click shows the tip and leaves channel, rows
// and label colours alone.
void ChatController::ClickTabBtnHandler(GameObject* tab)
{
    common::PlaySound(main::ZuvAudioName::COMMON_TABLE());
    if (HasGuild() || tab != societyBtn.Get())
    {
        changeChannel = true;
        GetChannelMessage();
        UpdateBtnLabel();
        return;
    }
    MainEvents::get_INS()->onRequestTipBoxOpen->Trigger(this, TipBoxArgs::Create(Kelto::Str(kGuildTabTip), 1.5f));
}

void ChatController::ClickCloseBtnHandler(GameObject*)
{
    Kelto::NotNull(Zuv::get_ViewManager())->CloseView(Kelto::Str(basal::ViewKeys::CHAT_VIEW));
    common::PlaySound(main::ZuvAudioName::COMMON_CLOSEUI());
}

// A click on the screen's background closes whichever player menu is open; the bubbles listen for
// this event.
void ChatController::HideMenuHandler(GameObject*)
{
    ChatEvents::get_INS()->OnHideSecretMenu->Trigger(this, nullptr);
}
}  // namespace vask::zuv::chat

KELTO_DEFINE_NAMED(vask::zuv::chat::ChatController, "vask.zuv.chat", "ChatController")
