// One row of the chat screen's list in one of three looks: the own
// player's bubble, another player's bubble (title, head portrait with its
// player menu, body) and a system notice's block; each sizes itself to its
// body. A row lays out only a message it does not show already.
#pragma once

#include <cstdint>

#include "LudraEngine/Component.h"
#include "vask/zuv/chat/ChatEvents.h"
#include "vask/zuv/context/EventSets.h"

namespace LudraEngine
{
class GameObject;
}

namespace vask::zuv::chat
{
class ChatMessageContentController;

class ChatMessageTitleController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_METHOD_DECL(void, set_Message, (ChatMessage * value));
    KELTO_METHOD_DECL(void, UpdateTitle, ());
    KELTO_METHOD_DECL(int32_t, GetWidth, ());
    // The digit sprites of a VIP level: one for 0 to 9, two above.
    KELTO_METHOD_DECL(static void, SetVip, (LudraEngine::GameObject * first, LudraEngine::GameObject* second, int32_t level));

    KELTO_MEMBER(LudraEngine::GameObject*, time);
    KELTO_MEMBER(LudraEngine::GameObject*, vipLevel1);
    KELTO_MEMBER(LudraEngine::GameObject*, vipLevel2);
    KELTO_MEMBER(LudraEngine::GameObject*, name);
    KELTO_MEMBER(ChatMessage*, message);
};

class ChatMessageInfoController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using MenuInfo = MenuEvents::ClickEvent::Info;
    using HideInfo = ChatEvents::E<vask::core::EventArgs*>::Info;

    KELTO_METHOD_DECL(void, Awake, ());
    KELTO_METHOD_DECL(void, OnEnable, ());
    KELTO_METHOD_DECL(void, OnDestroy, ());
    KELTO_METHOD_DECL(void, set_Message, (ChatMessage * value));
    Kelto::Enumerator UpdateMessage();
    KELTO_METHOD_DECL(void, UpdateLocation, ());
    KELTO_METHOD_DECL(int32_t, get_Height, ());
    KELTO_METHOD_DECL(void, set_Height, (int32_t value));
    KELTO_METHOD_DECL(void, HeadClickHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, BubbleClickHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, HideMenuHandler, (HideInfo * info));
    KELTO_METHOD_DECL(void, MenuClickHandler, (MenuInfo * info));

    KELTO_MEMBER(LudraEngine::GameObject*, bg);
    KELTO_MEMBER(LudraEngine::GameObject*, title);
    KELTO_MEMBER(LudraEngine::GameObject*, contentContainer);
    KELTO_MEMBER(LudraEngine::GameObject*, container);
    KELTO_MEMBER(LudraEngine::GameObject*, labelIns);
    KELTO_MEMBER(LudraEngine::GameObject*, faceIns);
    KELTO_MEMBER(LudraEngine::GameObject*, headIcon);
    KELTO_MEMBER(LudraEngine::GameObject*, menu);
    KELTO_MEMBER(LudraEngine::GameObject*, menuItem);
    KELTO_MEMBER(ChatMessage*, message);
};

class ChatSystemMessageInfoController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    // A block above 80 high has its background 12 higher.
    static constexpr int32_t kGrowFrom = 80;
    static constexpr int32_t kGrowth = 12;

    KELTO_METHOD_DECL(void, set_Message, (ChatMessage * value));
    Kelto::Enumerator UpdateMessage();
    KELTO_METHOD_DECL(void, UpdateLocation, ());
    KELTO_METHOD_DECL(int32_t, get_Height, ());
    KELTO_METHOD_DECL(void, set_Height, (int32_t value));
    KELTO_METHOD_DECL(static int32_t, BackgroundHeight, (int32_t height))
    {
        return height > kGrowFrom ? height + kGrowth : height;
    }

    KELTO_MEMBER(LudraEngine::GameObject*, bg);
    KELTO_MEMBER(LudraEngine::GameObject*, contentContainer);
    KELTO_MEMBER(ChatMessage*, message);
};

class ChatMessageController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    // The same message object again does nothing.
    KELTO_METHOD_DECL(void, set_Message, (ChatMessage * value));
    KELTO_METHOD_DECL(ChatMessage*, get_Message, ()) { return message; }
    KELTO_METHOD_DECL(void, UpdateMessage, ());
    // The row's height as its shown look last measured it.
    KELTO_METHOD_DECL(void, UpdateHeight, ());

    KELTO_MEMBER(LudraEngine::GameObject*, myChat);
    KELTO_MEMBER(LudraEngine::GameObject*, otherChat);
    KELTO_MEMBER(LudraEngine::GameObject*, systemChat);
    KELTO_MEMBER(ChatMessage*, message);
};
}  // namespace vask::zuv::chat
