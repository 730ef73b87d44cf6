// The chat screen's send panel: a text input for the public channels, an
// addressee and a text input for the private one, and the send button.
// Posting needs the chat level and a text (and an addressee); after a post
// the button counts the ten-second pause down on its caption, a pause that
// goes on while the screen is closed and resumes when it opens again.
#pragma once

#include <cstdint>

#include "LudraEngine/Component.h"
#include "vask/zuv/chat/ChatDomain.h"

namespace LudraEngine
{
class GameObject;
}

namespace vask::zuv::chat
{
class ChatSendMessageController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    static constexpr int32_t kDefaultTimeGap = 10;

    void Ctor()
    {
        TimeGap = kDefaultTimeGap;
        channelType = ChatChannelType::WORLD;
    }
    KELTO_METHOD_DECL(void, Awake, ());
    KELTO_METHOD_DECL(void, OnEnable, ());
    // The panel is hidden on NOTICE; the private inputs show on PERSON only.
    KELTO_METHOD_DECL(void, set_ChatChannelType, (ChatChannelType type));
    KELTO_METHOD_DECL(ChatChannelType, get_ChatChannelType, ()) { return channelType; }
    KELTO_METHOD_DECL(void, SetSendName, (System::String * name));
    KELTO_METHOD_DECL(int64_t, get_Time, ());
    KELTO_METHOD_DECL(bool, IsSystemChat, ()) { return channelType == ChatChannelType::NOTICE; }
    KELTO_METHOD_DECL(bool, IsPrivateChat, ()) { return channelType == ChatChannelType::PERSON; }
    KELTO_METHOD_DECL(void, SendMessage, (LudraEngine::GameObject * button));
    KELTO_METHOD_DECL(void, StartTimeLimit, ());
    KELTO_METHOD_DECL(void, DisableSendBtn, ());
    KELTO_METHOD_DECL(void, EnableSendBtn, ());
    Kelto::Enumerator SendTimeCount();
    // Each input holds at most ChatMaxLength characters (120 without it).
    KELTO_METHOD_DECL(static int32_t, MaxLength, ());

    KELTO_MEMBER(LudraEngine::GameObject*, commonInput);
    KELTO_MEMBER(LudraEngine::GameObject*, nameInput);
    KELTO_MEMBER(LudraEngine::GameObject*, privateChatInput);
    KELTO_MEMBER(LudraEngine::GameObject*, sendBtn);
    KELTO_MEMBER(int32_t, TimeGap);
    KELTO_MEMBER(ChatChannelType, channelType);
    KELTO_MEMBER(int32_t, limitTime);
    KELTO_MEMBER(int64_t, lastSendTime);
};
}  // namespace vask::zuv::chat
