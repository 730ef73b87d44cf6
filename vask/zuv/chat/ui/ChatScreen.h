// The chat screen: a tab per channel (a red dot on each with unread
// messages), the scrolling table of message rows of the selected channel
// and the send panel. While open it asks for the selected channel every
// TimeGap seconds (each answer restarts the wait); an answer rebuilds the
// list only when the channel has new messages or the tab just changed.
// Rows are made on demand, never destroyed, and reused for their channel.
#pragma once

#include <cstdint>

#include "LudraEngine/Component.h"
#include "vask/zuv/chat/ChatEvents.h"
#include "vask/zuv/contentTip/ContentTip.h"

namespace LudraEngine
{
class GameObject;
}

namespace vask::zuv::chat
{
class ChatSendMessageController;

class ChatController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using Objects = System::Collections::Generic::List<LudraEngine::GameObject*>;
    using Types = System::Collections::Generic::List<ChatChannelType>;
    using TipInfo = contentTip::ContentTipEvents::E::Info;
    static constexpr int32_t kDefaultTimeGap = 5;

    void Ctor();
    KELTO_METHOD_DECL(void, Awake, ());
    KELTO_METHOD_DECL(void, OnEnable, ());
    KELTO_METHOD_DECL(void, OnDestroy, ());
    KELTO_METHOD_DECL(void, Update, ());

    KELTO_METHOD_DECL(int32_t, GetSelectTabIndex, ());
    KELTO_METHOD_DECL(ChatChannelType, get_ChatChannelType, ());
    KELTO_METHOD_DECL(int64_t, get_Time, ());
    KELTO_METHOD_DECL(void, GetChannelMessage, ());
    KELTO_METHOD_DECL(void, SpeakToSomeone, (System::String * name));
    KELTO_METHOD_DECL(void, UpdateChannel, ());
    Kelto::Enumerator UpdateMessage();
    Kelto::Enumerator RefreshMessage();
    KELTO_METHOD_DECL(void, UpdateBtnLabel, ());
    KELTO_METHOD_DECL(void, UpdateRedPoint, ());
    KELTO_METHOD_DECL(void, UpdateScrollBarPosition, ());
    KELTO_METHOD_DECL(ChatSendMessageController*, GetSendPanel, ());

    KELTO_METHOD_DECL(void, UpdateHandler, (ChatEvents::E<ChatEventArgs*>::Info * info));
    KELTO_METHOD_DECL(void, SpeadToSomeoneHandler, (ChatEvents::E<SecretChatEventArgs*>::Info * info));
    KELTO_METHOD_DECL(void, ContentTipHandler, (TipInfo * info));
    KELTO_METHOD_DECL(void, ClickTabBtnHandler, (LudraEngine::GameObject * tab));
    KELTO_METHOD_DECL(void, ClickCloseBtnHandler, (LudraEngine::GameObject * button));
    KELTO_METHOD_DECL(void, HideMenuHandler, (LudraEngine::GameObject * bg));

    KELTO_MEMBER(int32_t, TimeGap);
    KELTO_MEMBER(LudraEngine::GameObject*, closeBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, scrollView);
    KELTO_MEMBER(LudraEngine::GameObject*, table);
    KELTO_MEMBER(LudraEngine::GameObject*, messageItemIns);
    KELTO_MEMBER(LudraEngine::GameObject*, sendPanel);
    KELTO_MEMBER(LudraEngine::GameObject*, scrollBar);
    KELTO_MEMBER(LudraEngine::GameObject*, clickBg);
    KELTO_MEMBER(LudraEngine::GameObject*, bg);
    KELTO_MEMBER(LudraEngine::GameObject*, societyBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, societyBtnHighLight);
    KELTO_MEMBER(Objects*, btnList);
    KELTO_MEMBER(Objects*, redPointList);
    KELTO_MEMBER(Types*, typeList);
    KELTO_MEMBER(Objects*, itemList);
    KELTO_MEMBER(bool, changeChannel);
    KELTO_MEMBER(bool, updateScrollView);
    KELTO_MEMBER(System::String*, secretSpeakToName);
    // The running wait before the next fetch, none while none runs.
    KELTO_MEMBER(System::Collections::IEnumerator*, refresh);
};
}  // namespace vask::zuv::chat
