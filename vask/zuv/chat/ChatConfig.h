// The chat module's configuration: the notice table read on a worker while
// the pipeline waits, the channel store, the reply handler with the chat red
// dot's check, and the two views (the chat screen, the ticker over the city).
// Its event handler opens the screen for a private conversation, hands a
// tapped link to the text operations and keeps the ticker open over the
// city whenever no full-screen view covers it outside a battle.
#pragma once

#include "LudraEngine/GameObject.h"
#include "vask/zuv/basal/fiber/Config.h"
#include "vask/zuv/basal/view/ViewEvents.h"
#include "vask/zuv/chat/ChatEvents.h"
#include "vask/zuv/context/DomainPhase.h"
#include "vask/zuv/context/ZuvEventHandler.h"

namespace vask::zuv::basal
{
class ViewManager;
}

namespace vask::zuv::chat
{
class ChatAssetBundleName : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_STATIC_PROPERTY_GET_DECL(System::String*, CHAT, ;)
};

class ChatConfig : public basal::Config
{
    KELTO_SCRIPT_CLASS(basal::Config)
public:
    KELTO_METHOD_DECL(void, ConfigEventHandler, ()) override;
    KELTO_METHOD_DECL(Steps*, ConfigDomainAsync, ()) override;
    KELTO_METHOD_DECL(void, ConfigSOHandler, ()) override;
    KELTO_METHOD_DECL(void, ConfigView, ()) override;

    // The notice table's owner, then the channel store. A table that cannot
    // be read is logged and leaves the owner empty: notices then show their
    // own content.
    static void LoadDomains(DomainPhase::Registration* registration);
    static void RegisterViews(basal::ViewManager* views);
    // The red dot of chat: a private message not yet read.
    static void InstallContentTip();
};

class ChatEventHandler : public ZuvEventHandler
{
    KELTO_SCRIPT_CLASS(ZuvEventHandler)
public:
    using ViewInfo = basal::ViewEvents::ArgsEvent::Info;
    using Fetch = Kelto::Delegate<void(LudraEngine::GameObject*)>;

    KELTO_METHOD_DECL(void, AfterAdded, ()) override;
    KELTO_METHOD_DECL(void, ViewOpenedHandler, (ViewInfo * info));
    KELTO_METHOD_DECL(void, ViewClosedHandler, (ViewInfo * info));
    KELTO_METHOD_DECL(void, ChatOperationHandler, (ChatEvents::E<ChatOperationEventArgs*>::Info * info));
    KELTO_METHOD_DECL(void, SpeakToSomeoneHandler, (ChatEvents::E<SecretChatEventArgs*>::Info * info));
    KELTO_METHOD_DECL(void, FirstDramaCompletedHandler, (vask::core::Event<vask::core::EventArgs*, System::Object*>::Info * info));
    // Opens the ticker when no panel view is open and no battle runs.
    KELTO_METHOD_DECL(static void, OpenPromptOverCity, ());

    // How the chat screen on a view root fetches its channel; the screen
    // sets it when its behaviour first wakes.
    KELTO_STATIC_MEMBER(Fetch*, fetchChannel);
    KELTO_MEMBER(bool, listeningToClose);
};
}  // namespace vask::zuv::chat
