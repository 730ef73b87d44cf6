// The city's notice ticker: system notices newer than the last one it took
// queue up as the chat replies bring them, and scroll by one at a time from
// the strip's right edge until they have left it on the left, at the speed
// of the game properties, never while a full-screen view is open.
#pragma once

#include <cstdint>

#include "LudraEngine/Component.h"
#include "vask/zuv/basal/view/ViewEvents.h"
#include "vask/zuv/chat/ChatEvents.h"

namespace LudraEngine
{
class GameObject;
}
namespace TweenKit
{
class TweenEvent;
}

namespace vask::zuv::chat
{
class ChatPromptsController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using Messages = System::Collections::Generic::List<ChatMessage*>;
    static constexpr float kDefaultSpeed = 100.0f;

    void Ctor() { list = Kelto::New<Messages>(); }
    KELTO_METHOD_DECL(void, OnEnable, ());
    KELTO_METHOD_DECL(void, OnDisable, ());
    KELTO_METHOD_DECL(void, ChannelChangeHandler, (ChatEvents::E<ChatEventArgs*>::Info * info));
    KELTO_METHOD_DECL(void, ViewClosedHandler, (basal::ViewEvents::ArgsEvent::Info * info));
    // The next notice, when one waits, none scrolls and no panel is open.
    KELTO_METHOD_DECL(void, CheckShowMessage, ());
    // Queues the notice channel's messages newer than the last taken and the
    // last queued, in the order the channel lists them.
    KELTO_METHOD_DECL(void, CollectNotices, ());
    Kelto::Enumerator ShowMessage();
    KELTO_METHOD_DECL(void, TweenComplete, (TweenKit::TweenEvent * e));
    // Pixels a second: the property, or 100 when it is missing or not positive.
    KELTO_METHOD_DECL(static float, GetSpeed, ());

    KELTO_MEMBER(LudraEngine::GameObject*, bg);
    KELTO_MEMBER(LudraEngine::GameObject*, label);
    KELTO_MEMBER(Messages*, list);
    KELTO_MEMBER(bool, showing);
    KELTO_MEMBER(int64_t, LastPromptMessageTime);
    // The text and the journey of the notice that scrolls now.
    KELTO_MEMBER(System::String*, shownText);
    KELTO_MEMBER(float, startX);
    KELTO_MEMBER(float, targetX);
    KELTO_MEMBER(float, duration);
};
}  // namespace vask::zuv::chat
