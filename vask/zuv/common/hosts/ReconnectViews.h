// The two views of the game server's traffic: the waiting view, up while a
// request is unanswered, which stays all but invisible for its first five
// seconds so that a prompt reply passes unseen; and the reconnect prompt,
// opened when reconnecting keeps failing, whose button asks for another try.
#pragma once

#include "LudraEngine/Component.h"
#include "Runtime/Kelto/System/Collections/IEnumerator.h"

namespace LudraEngine
{
class GameObject;
}
namespace vask::widgets
{
class UISprite;
}

namespace vask::zuv::main
{
class ReconnectingController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    static constexpr float kShowDelaySeconds = 5.0f;
    static constexpr float kQuietAlpha = 0.01f;
    static constexpr float kShownAlpha = 0.7f;

    // Every activation starts quiet (the last deactivation left it so); the
    // delay is the behaviour's own coroutine, so it ends with deactivation.
    KELTO_METHOD_DECL(void, OnEnable, ());
    KELTO_METHOD_DECL(void, OnDisable, ());
    KELTO_METHOD_DECL(Kelto::Enumerator, DelayShowContent, ());

    KELTO_MEMBER(vask::widgets::UISprite*, bg);
    KELTO_MEMBER(LudraEngine::GameObject*, content);
};

class ReconnectController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_METHOD_DECL(void, Start, ()) { AddHandler(); }
    KELTO_METHOD_DECL(void, AddHandler, ());
    // Asks the reconnection for its next attempt and closes the prompt at
    // once, before that attempt has any outcome.
    KELTO_METHOD_DECL(void, ReconnectHandler, (LudraEngine::GameObject * button));
    // The game has no way back to the server choice once in: the button does nothing.
    KELTO_METHOD_DECL(void, BackToSelectServerHandler, (LudraEngine::GameObject*)) {}

    KELTO_MEMBER(LudraEngine::GameObject*, reconnectBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, backToSelectServerBtn);
};
}  // namespace vask::zuv::main
