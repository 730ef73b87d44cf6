/*
 * Connects chat to the game's startup and then reacts to its events. The Config steps register the
 * domain owners, the event handler, the server handler with the unread mark, and the two views.
 * After that ChatEventHandler carries the traffic: a wish to talk to a player arrives as
 * OnSpeakToSomeone and opens the chat panel with the name as parameter, and the opened panel
 * raises the same event again for whoever shows the conversation. The small prompt view is kept up
 * whenever no panel is open and no battle runs.
 */
#include "vask/zuv/chat/ChatConfig.h"

#include <string>

#include "LudraEngine/Debug.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/server/ZuvServer.h"
#include "vask/zuv/basal/shared/MainEvents.h"
#include "vask/zuv/basal/view/View.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/chat/ChatDomain.h"
#include "vask/zuv/chat/ChatSOHandler.h"
#include "vask/zuv/chat/ZuvChatLiterals.h"
#include "vask/zuv/contentTip/ContentTip.h"
#include "vask/zuv/context/EventSets.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/player/module/ZuvPlayerLiterals.h"

namespace vask::zuv::chat
{
namespace L = LudraLiterals;
using basal::ViewKeys;
using basal::domain::DomainUtil;

namespace
{
// A missing view or key counts as no match. The key is compared by its characters, not by object
// identity.
bool Is(basal::View* view, const char* key)
{
    return view != nullptr && view->get_Key() != nullptr && view->get_Key()->ToUTF8() == key;
}

basal::ViewManager* Views()
{
    return Kelto::NotNull(Zuv::get_ViewManager());
}
}  // namespace

System::String* ChatAssetBundleName::get_CHAT()
{
    return Kelto::Str(L::kChatBundle);
}

// A failure to read the notice table must not stop the loading, so the owner is then built over an
// empty list and both owners are registered either way. Only script exceptions are caught here.
void ChatConfig::LoadDomains(DomainPhase::Registration* registration)
{
    ChatSystemNoticeModelOwner* notices = nullptr;
    try
    {
        notices = Kelto::New<ChatSystemNoticeModelOwner>();
    }
    catch (const Kelto::ScriptThrow& e)
    {
        LudraEngine::Debug::LogException(e.Get());
        LudraEngine::Debug::LogError(Kelto::Str(std::string("chat: the notice table ") + L::kChatNoticeTableName +
                                                " cannot be read; notices show their own content"));
        notices = Kelto::New<ChatSystemNoticeModelOwner>(Kelto::New<System::Collections::Generic::List<ChatSystemNoticeModel*>>());
    }
    DomainPhase::Register(registration, notices);
    DomainPhase::Register(registration, Kelto::New<ChatChannelOwner>());
}

void ChatConfig::InstallContentTip()
{
    using contentTip::ZuvContentTipTypes;
    // The owner is looked up at each check and not captured, so the check may be installed before
    // the domains are loaded and answers false until then. Only unread private messages count;
    // other channels raise no mark.
    ZuvContentTipTypes::GetCheckMap()->set_Item(contentTip::ContentTipType::CHAT, ZuvContentTipTypes::Check::FromLambda([]() {
        auto* channels = DomainUtil::GD<ChatChannelOwner>();
        return channels != nullptr && channels->HasNewMessage(ChatChannelType::PERSON);
    }));
}

void ChatConfig::ConfigEventHandler()
{
    Config::ConfigEventHandler();
    Zuv::AddEventHandler(Kelto::New<ChatEventHandler>());
}

basal::Config::Steps* ChatConfig::ConfigDomainAsync()
{
    Config::ConfigDomainAsync();
    return DomainPhase::Run(DomainPhase::Loader::FromLambda(&LoadDomains));
}

void ChatConfig::ConfigSOHandler()
{
    Config::ConfigSOHandler();
    Kelto::NotNull(Zuv::get_Server())->AddSOHandler(Kelto::New<ChatSOHandler>());
    InstallContentTip();
}

void ChatConfig::ConfigView()
{
    Config::ConfigView();
    RegisterViews(Zuv::get_ViewManager());
}

void ChatConfig::RegisterViews(basal::ViewManager* views)
{
    using basal::ViewType;
    Kelto::NotNull(views);
    // Both views share the chat bundle and the camera attribute, and differ only in key, prefab
    // and type.
    auto add = [views](const char* key, const char* prefab, ViewType type) {
        auto* view = Kelto::New<basal::View>(
            Kelto::Str(key), Kelto::New<basal::PrefabViewRootLoader>(ChatAssetBundleName::get_CHAT(), Kelto::Str(prefab)), type);
        view->SetAttr(Kelto::Str(L::kMainKeepCameraAttr), Kelto::Box(true));
        views->Register(view);
    };
    add(ViewKeys::CHAT_VIEW, L::kChatPanelPrefab, ViewType::PANEL);
    // The prompt is BASE and not PANEL, because OpenPromptOverCity takes an open PANEL as a reason
    // to stay away and must not count the prompt itself.
    add(ViewKeys::CHAT_PROMPT_VIEW, L::kChatPromptPrefab, ViewType::BASE);
}

// Closing of views is not subscribed here: FirstDramaCompletedHandler adds it on the first entry
// to the manor, so no prompt appears through a closed view before that.
void ChatEventHandler::AfterAdded()
{
    ZuvEventHandler::AfterAdded();
    basal::ViewEvents* views = basal::ViewEvents::get_Instance();
    views->onOpened->Add(basal::ViewEvents::ArgsEvent::Handler::Bind<&ChatEventHandler::ViewOpenedHandler>(this));
    ChatEvents* events = ChatEvents::get_INS();
    events->OnChatOperation->Add(
        ChatEvents::E<ChatOperationEventArgs*>::Handler::Bind<&ChatEventHandler::ChatOperationHandler>(this));
    events->OnSpeakToSomeone->Add(
        ChatEvents::E<SecretChatEventArgs*>::Handler::Bind<&ChatEventHandler::SpeakToSomeoneHandler>(this));
    MainEvents::get_INS()->onWillEnterManor->Add(
        MainEvents::E<vask::core::EventArgs*>::Handler::Bind<&ChatEventHandler::FirstDramaCompletedHandler>(this));
    // The player menus' private conversation is this module's.
    MenuTypes::secretChat = MenuTypes::SecretChat::FromLambda([](System::String* name) {
        ChatEvents::get_INS()->OnSpeakToSomeone->Trigger(nullptr, SecretChatEventArgs::Create(name));
    });
}

void ChatEventHandler::ViewOpenedHandler(ViewInfo* info)
{
    basal::View* view = Kelto::NotNull(info)->Sender;
    if (view == nullptr)
        return;
    LudraEngine::GameObject* root = view->get_ViewRoot();
    if (Is(view, ViewKeys::CHAT_VIEW))
    {
        if (root != nullptr)
            basal::ZuvLudraUtil::AddChildAndReset(root, nullptr);
        // The cast gives null for a parameter of another type, and the panel then opens as a plain
        // one on its fetched channel. A conversation is announced even without a view root, while
        // fetching the channel needs one.
        auto* open = info->Args != nullptr ? dynamic_cast<OpenChatEventArgs*>(info->Args->Param.Get()) : nullptr;
        // The conversation goes to the private channel whatever channel the
        // parameter names.
        if (open != nullptr)
            ChatEvents::get_INS()->OnSpeakToSomeone->Trigger(this, SecretChatEventArgs::Create(open->SpeakToName));
        else if (fetchChannel != nullptr && root != nullptr)
            fetchChannel->Invoke(root);
    }
    else if (Is(view, ViewKeys::CHAT_PROMPT_VIEW) && root != nullptr)
    {
        basal::ZuvLudraUtil::AddChildAndReset(root, nullptr);
    }
}

// Runs for any closed view, so it leaves the decision to the checks in OpenPromptOverCity. With
// two panels open, closing the first changes nothing and closing the second brings the prompt
// back.
void ChatEventHandler::ViewClosedHandler(ViewInfo*)
{
    OpenPromptOverCity();
}

void ChatEventHandler::OpenPromptOverCity()
{
    basal::ViewManager* views = Views();
    if (views->HasOpened(basal::ViewType::PANEL) || Zuv::IsInBattle)
        return;
    // Every closed view and manor entry leads here, so an already open prompt has to be left
    // alone.
    if (!views->IsOpened(Kelto::Str(ViewKeys::CHAT_PROMPT_VIEW)))
        views->OpenView(Kelto::Str(ViewKeys::CHAT_PROMPT_VIEW), nullptr);
}

void ChatEventHandler::ChatOperationHandler(ChatEvents::E<ChatOperationEventArgs*>::Info* info)
{
    ChatOperationEventArgs* args = Kelto::NotNull(info)->Args;
    if (args == nullptr)
        return;
    main::TextOperationTypes::DoOperation(args->OperationType, args->ParamList);
}

// ViewOpenedHandler raises this same event once the panel is up. The IsOpened check ends that
// second round; without it the two handlers could keep calling each other.
void ChatEventHandler::SpeakToSomeoneHandler(ChatEvents::E<SecretChatEventArgs*>::Info* info)
{
    SecretChatEventArgs* args = Kelto::NotNull(info)->Args;
    basal::ViewManager* views = Views();
    if (args == nullptr || views->IsOpened(Kelto::Str(ViewKeys::CHAT_VIEW)))
        return;
    views->OpenView(Kelto::Str(ViewKeys::CHAT_VIEW), OpenChatEventArgs::Create(ChatChannelType::PERSON, args->SpeakToName));
}

// Bound to onWillEnterManor, which can fire many times. The prompt is tried at each entry, but the
// flag lets the close handler be added only once; otherwise each closed view would run it once per
// entry.
void ChatEventHandler::FirstDramaCompletedHandler(vask::core::Event<vask::core::EventArgs*, System::Object*>::Info*)
{
    OpenPromptOverCity();
    if (listeningToClose)
        return;
    listeningToClose = true;
    basal::ViewEvents::get_Instance()->onClosed->Add(
        basal::ViewEvents::ArgsEvent::Handler::Bind<&ChatEventHandler::ViewClosedHandler>(this));
}
}  // namespace vask::zuv::chat

KELTO_DEFINE_NAMED(vask::zuv::chat::ChatAssetBundleName, "", "ChatAssetBundleName")
KELTO_DEFINE_NAMED(vask::zuv::chat::ChatConfig, "vask.zuv.chat", "ChatConfig")
KELTO_DEFINE_NAMED(vask::zuv::chat::ChatEventHandler, "vask.zuv.chat", "ChatEventHandler")
