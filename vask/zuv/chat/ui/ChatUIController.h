// The chat entry button placed on other screens (the main city's Chat
// object): a tap opens the chat screen; its red dot follows the chat red
// dot's check while the button is enabled.
#pragma once

#include "LudraEngine/Component.h"
#include "vask/zuv/contentTip/ContentTip.h"

namespace LudraEngine
{
class GameObject;
}

namespace vask::zuv::chat
{
class ChatUIController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using TipInfo = contentTip::ContentTipEvents::E::Info;

    KELTO_METHOD_DECL(void, Awake, ());
    KELTO_METHOD_DECL(void, OnEnable, ());
    KELTO_METHOD_DECL(void, OnDisable, ());
    KELTO_METHOD_DECL(void, ContentTipHandler, (TipInfo * info));
    KELTO_METHOD_DECL(void, UpdateRedPoint, ());
    KELTO_METHOD_DECL(void, ChatBtnClickHandler, (LudraEngine::GameObject * button));

    KELTO_MEMBER(LudraEngine::GameObject*, redPoint);
};
}  // namespace vask::zuv::chat
