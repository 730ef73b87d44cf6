/*
 * Ties server, login and view events to the client's general reactions: tips for failed requests,
 * reconnecting after a lost connection, parenting of guide and tip views, the main camera's
 * switching and the quit question. AfterAdded makes the subscriptions, and from then on the
 * handlers are driven by events. A lost connection starts a fiber that retries, asks the player
 * once the wait limit is reached, and then authorises again. That fiber and the reconnect request
 * share the retryAsked flag, while quitConfirming carries the quit question's state from one back
 * request to the next.
 */
#include "vask/zuv/main/handler/MainEventHandler.h"

#include "LudraEngine/Application.h"
#include "LudraEngine/GameObject.h"
#include "LudraEngine/YieldInstructions.h"
#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Runtime/Kelto/System/Text/CompositeFormat.h"
#include "vask/dto/TryToDoFailDTO.h"
#include "vask/zuv/basal/CommonUtil.h"
#include "vask/zuv/basal/demand/DemandTypes.h"
#include "vask/zuv/basal/domain/Awards.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/domain/ItemModelOwner.h"
#include "vask/zuv/basal/netx/NetClient.h"
#include "vask/zuv/basal/netx/ZuvResponse.h"
#include "vask/zuv/basal/Properties.h"
#include "vask/zuv/basal/server/Services.h"
#include "vask/zuv/basal/server/ZuvServer.h"
#include "vask/zuv/basal/shared/AudioManager.h"
#include "vask/zuv/basal/shared/ConfirmBoxManager.h"
#include "vask/zuv/basal/shared/ZuvAudioName.h"
#include "vask/zuv/basal/view/View.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/battlestage/BattleSetting.h"
#include "vask/zuv/common/hosts/ZuvUI.h"
#include "vask/zuv/contentTip/ContentTip.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/Logging.h"
#include "vask/zuv/main/handler/ZuvMainHandlerLiterals.h"
#include "vask/zuv/player/module/PlayerSysSet.h"
#include "vask/zuv/player/module/ZuvPlayerLiterals.h"
#include "vask/zuv/util/LocalData.h"

namespace vask::zuv::main
{
namespace
{
using basal::ViewKeys;
using basal::domain::DomainUtil;
namespace L = LudraLiterals;

MainEvents* Events()
{
    return MainEvents::get_INS();
}

// Compares by text, one key after another. The array arrives as a bare pointer, so the count must
// match its length; it cannot be checked here.
bool KeyIs(System::String* key, const char* const* keys, int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
        if (System::String::Equals(key, Kelto::Str(keys[i])))
            return true;
    return false;
}

// The result code's text, when the code has one.
SystemErrorModel* ErrorModel(int32_t code)
{
    // The registry also holds items, so the cast matters: a code that names some other kind of
    // model gives null, just as an unknown code or a missing registry does.
    basal::domain::ItemModelOwner* registry = DomainUtil::get_ItemModelOwner();
    return registry != nullptr && registry->HasModel(code) ? dynamic_cast<SystemErrorModel*>(registry->GetModel(code))
                                                           : nullptr;
}

void QuitGame()
{
    LudraEngine::Application::Quit();
}
}  // namespace

void MainEventHandler::AfterAdded()
{
    ZuvEventHandler::AfterAdded();
    // Read once, here. With the default of 0, a failed attempt whose connect time is 0 or more has
    // already reached the limit, so the player is asked after the first failure instead of after a
    // series of silent retries.
    reconnectWaitTime = Zuv::GetPValue()->GetFloat(Kelto::Str(L::kMainReconnectWaitKey), 0.0f);
    // The server and its client must exist before this handler is added, since both subscriptions
    // below go straight to them.
    basal::ZuvServer* server = Kelto::NotNull(Zuv::get_Server());
    server->get_Events()->onFaultResponse->Add(
        basal::ServerEvents::FaultEvent::Handler::Bind<&MainEventHandler::FaultResponseHandler>(this));
    Kelto::NotNull(server->get_Client())
        ->get_OnConnectionChanged()
        ->Add(basal::netx::NetClient::ConnectionEvent::Handler::Bind<&MainEventHandler::ConnectionChangedHandler>(this));
    MainEvents* events = Events();
    events->onLoginSuccessd->Add(MainEvents::E<System::Object*>::Handler::Bind<&MainEventHandler::LoginSuccessdHandler>(this));
    events->onGameInitCompleted->Add(
        MainEvents::E<vask::core::EventArgs*>::Handler::Bind<&MainEventHandler::GameInitCompletedHandler>(this));
    basal::ViewEvents* views = basal::ViewEvents::get_Instance();
    using ArgsHandler = basal::ViewEvents::ArgsEvent::Handler;
    views->onViewRootLoaded->Add(ArgsHandler::Bind<&MainEventHandler::ViewRootLoadedHandler>(this));
    // Opening and closing share one handler because the camera's state is worked out afresh from
    // the current panel, not from which event came.
    views->onOpened->Add(ArgsHandler::Bind<&MainEventHandler::ViewChangedHandler>(this));
    views->onClose->Add(ArgsHandler::Bind<&MainEventHandler::ViewChangedHandler>(this));
    views->onWakeUped->Add(basal::ViewEvents::WakeEvent::Handler::Bind<&MainEventHandler::ViewWakeUpedHandler>(this));
    events->onRequestBack->Add(MainEvents::E<System::Object*>::Handler::Bind<&MainEventHandler::RequestBackHandler>(this));
    events->onRequestReconnect->Add(
        MainEvents::E<System::Object*>::Handler::Bind<&MainEventHandler::RequestReconnectHandler>(this));
}

void MainEventHandler::FaultResponseHandler(FaultInfo* info)
{
    HandleRequestException(Kelto::NotNull(info)->Args);
}

void MainEventHandler::HandleRequestException(basal::ZuvResponse* response)
{
    Kelto::NotNull(response);
    // A reply the client refused (a value it cannot trust) says so.
    if (response->get_Refusal() != nullptr)
        return ShowTip(Kelto::Str(L::kMainRefusedReplyTip));
    const int32_t code = response->get_Result();
    basal::domain::ItemModelOwner* registry = DomainUtil::get_ItemModelOwner();
    // A code without a model ends here, before the system error event, so listeners to that event
    // hear only of codes the registry knows.
    if (registry == nullptr || !registry->HasModel(code))
        return;
    // Two kinds of failure part here. A reply with this DTO reports an unmet demand and does not
    // raise the system error event; any other reply raises it. Both then reach the code's own text
    // at the end, except for a cost demand, which returns earlier.
    if (auto* fail = response->GetDTO<dto::TryToDoFailDTO>())
    {
        // A lacking diamond takes the item tip like any other item: the
        // confirm box once named for it (kind 6) is no box type, so it would
        // show nothing at all.
        if (fail->get_demandType() == static_cast<int32_t>(basal::domain::ZuvDemandType::COST_DEMAND))
        {
            // An item the registry does not know gives no tip at all: the return below applies to
            // every cost demand, so the general error text never stands in for the item's name.
            if (registry->HasModel(fail->get_itemID()))
            {
                System::Object* name = registry->GetModel(fail->get_itemID())->get_Name();
                ShowTip(Kelto::FormatComposite(Kelto::Str(L::kMainLackingItemFormat), &name, 1));
            }
            return;
        }
    }
    else
    {
        Events()->onSystemErrorCode->Trigger(this, SystemErrorCodeArgs::Create(code));
    }
    if (SystemErrorModel* error = ErrorModel(code))
        ShowTip(error->get_Desc());
}

void MainEventHandler::ShowTip(System::String* text)
{
    Events()->onRequestTipBoxOpen->Trigger(this, TipBoxArgs::Create(text, kTipSeconds));
}

void MainEventHandler::ConnectionChangedHandler(ConnectionInfo* info)
{
    // The event also comes when the connection is made, so only a client that is now disconnected
    // leads to a reconnect. A sender of another type gives null and is ignored.
    auto* client = dynamic_cast<basal::netx::NetClient*>(static_cast<System::Object*>(Kelto::NotNull(info)->Sender));
    // The context's end drops the connection after its fibers have gone:
    // nothing is reconnected then.
    if (client != nullptr && !client->get_Connected() && Zuv::get_FiberManager() != nullptr)
        Zuv::RunFiber(DoReconnect());
}

Kelto::Enumerator MainEventHandler::DoReconnect()
{
    // The fiber runs on long after the event that started it, so it keeps its own reference to the
    // handler and reads the members through it after each wait.
    Kelto::Ref<MainEventHandler> self = this;
    // The first step only yields, so no connecting is done while the connection event is still
    // being handed out.
    co_yield nullptr;
    for (;;)
    {
        // Looked up again on every round, because the server or its client may have gone during a
        // wait; the fiber then ends without logging in.
        basal::ZuvServer* server = Zuv::get_Server();
        basal::netx::NetClient* client = server != nullptr ? server->get_Client() : nullptr;
        if (client == nullptr)
            co_return;
        if (client->get_Connected())
            break;
        // Holds this round's client across the wait, so that the socket is handed to the same
        // client that began the attempt, even if the server has changed meanwhile.
        Kelto::Ref<basal::netx::NetClient> attempt = client;
        attempt->BeginConnect();
        // The socket is opened on the pool: a server that does not answer
        // would otherwise hold the frame for the whole connect timeout.
        Kelto::Ref<basal::SimpleCResultOf<System::Net::Sockets::Socket*>> opening = basal::CommonUtil::InvokeAsync(
            Kelto::Delegate<System::Net::Sockets::Socket*()>::Bind<&basal::netx::NetClient::OpenSocket>(attempt.Get()));
        co_yield static_cast<basal::CResult*>(opening.Get());
        // A failed opening is passed on as null, so the client hears of the failure as well. Only
        // a true answer leaves the loop for the login below.
        if (attempt->TakeSocket(opening->get_IsSucceed() ? opening->get_Result() : nullptr))
            break;
        if (attempt->get_ConnectTime() >= self->reconnectWaitTime)
        {
            // Cleared before the view opens, so a request left over from earlier does not count as
            // an answer. The loop then looks once per step until RequestReconnectHandler sets the
            // flag.
            self->retryAsked = false;
            Kelto::NotNull(Zuv::get_ViewManager())->OpenView(Kelto::Str(ViewKeys::RECONNECT_VIEW), nullptr);
            while (!self->retryAsked)
                co_yield nullptr;
        }
        // The pause follows every failed round, including one where the player has just asked for
        // a retry, so attempts never follow each other without a gap.
        co_yield Kelto::New<LudraEngine::WaitForSeconds>(kRetrySeconds);
    }
    // Logging in again ends this fiber's work, so it runs here rather than
    // as a fiber of its own.
    Kelto::Ref<System::Collections::IEnumerator> login = self->DoAuthorized().Get();
    // The inner enumerator is stepped by hand and whatever it yields is passed on, so this fiber
    // waits for the same things the login waits for.
    while (login->MoveNext())
        co_yield login->get_Current();
}

void MainEventHandler::RequestReconnectHandler(AnyInfo*)
{
    // Only leaves a mark for DoReconnect to find. With no reconnect waiting it starts nothing, and
    // the mark is cleared before the next question.
    retryAsked = true;
}

Kelto::Enumerator MainEventHandler::DoAuthorized()
{
    basal::ZuvServer* server = Zuv::get_Server();
    // An authorisation already under way is left to finish, and no second one is started beside
    // it.
    if (server == nullptr || server->get_Authorizing())
        co_return;
    Kelto::Ref<basal::SimpleCResult> result = server->Authorized();
    if (result == nullptr)
        co_return;
    // Success or error is read only after this wait, when the result has been settled. Either way
    // only a log line follows; nothing is retried here.
    co_yield static_cast<basal::CResult*>(result.Get());
    Kelto::Ref<InnerLogger> log = LogContext::GetLogger(Kelto::Str("MainEventHandler"));
    if (result->get_IsError())
        log->Error(Kelto::Str(L::kMainReauthoriseFailedLog), nullptr);
    else
        log->Info(Kelto::Str(L::kMainReauthorisedLog), nullptr);
}

void MainEventHandler::LoginSuccessdHandler(AnyInfo*)
{
    // The local data belongs to one account, so OpenID must be set before the login event is
    // raised. Each login replaces the previous account's data.
    Zuv::LocalData = util::LocalData::Create(Zuv::OpenID);
    // The account's sound and reminder choices hold from its first frame.
    player::ZuvPlayerSysSetTypes::ApplyStoredStates();
}

void MainEventHandler::GameInitCompletedHandler(PlainInfo*)
{
    Kelto::NotNull(Zuv::GetService<server::PlayerService>())
        ->CheckRemind(basal::ZuvRequest::ResponseCallback::Bind<&MainEventHandler::CheckRemindCallback>(this));
    // Created whether or not the reminder request succeeds; its reply is dealt with separately in
    // CheckRemindCallback.
    Zuv::BattleSetting = battlestage::BattleSetting::Create();
}

void MainEventHandler::CheckRemindCallback(basal::ZuvResponse* response)
{
    if (response == nullptr || !response->get_Succeed())
        return;
    auto* owner = DomainUtil::GD<contentTip::ContentTipOwner>();
    if (owner == nullptr)
        return;
    contentTip::ContentTipOwner::Types* types = Kelto::NotNull(owner->typesList.Get());
    // The count is taken once before the loop, so types added while the events go out are not
    // visited, and a listener must not shorten the list.
    for (int32_t i = 0, n = types->get_Count(); i < n; ++i)
        owner->SendEvent(types->get_Item(i));
}

void MainEventHandler::ViewRootLoadedHandler(ViewInfo* info)
{
    basal::View* view = Kelto::NotNull(Kelto::NotNull(info)->Sender);
    ZuvUI* ui = ZuvUI::get_Current();
    if (ui == nullptr)
        return;
    // Views named in neither list keep the parent they have. The counts 3 and 4 passed to KeyIs
    // below are written by hand and must change together with these arrays.
    static constexpr const char* guides[] = {ViewKeys::GUIDE_VIEW, ViewKeys::GUIDE_MASK_VIEW, ViewKeys::GUIDE_ANIME_VIEW};
    static constexpr const char* tips[] = {ViewKeys::WAIT_LOADING_VIEW, ViewKeys::RECONNECTING_VIEW,
                                           ViewKeys::RECONNECT_VIEW, ViewKeys::UNLOCK_SKILL_TIPS_VIEW};
    System::String* key = view->get_Key();
    if (KeyIs(key, guides, 3))
        basal::ZuvLudraUtil::AddChildAndReset(view->get_ViewRoot(), ui->get_GuidePanel());
    else if (KeyIs(key, tips, 4))
        basal::ZuvLudraUtil::AddChildAndReset(view->get_ViewRoot(), ui->get_TipsPanel());
}

void MainEventHandler::ViewChangedHandler(ViewInfo*)
{
    SwitchMainCamera();
}

void MainEventHandler::ViewWakeUpedHandler(WakeInfo*)
{
    SwitchMainCamera();
}

void MainEventHandler::SwitchMainCamera()
{
    basal::ViewManager* views = Zuv::get_ViewManager();
    if (views == nullptr)
        return;
    System::String* tag = Kelto::Str(L::kMainCameraTag);
    basal::View* panel = views->get_CurrPanel();
    // The main camera is closed only while a current panel exists that does not ask to keep it. A
    // panel without the attribute counts as not asking, so a new full panel hides the camera
    // unless it sets the attribute to true; with no panel the camera is opened.
    if (panel != nullptr && !panel->GetAttr<bool>(Kelto::Str(L::kMainKeepCameraAttr), false))
        views->CloseMainCamera(tag);
    else
        views->OpenMainCamera(tag);
}

void MainEventHandler::RequestBackHandler(AnyInfo*)
{
    // Back requests alternate: the first opens the quit question and sets the flag, the next one
    // closes the box and clears it. Quitting itself happens only through the delegate given to the
    // box.
    if (!quitConfirming)
    {
        // The box takes its parameters by position: the question first, then the action for the
        // confirmation.
        auto* params = ConfirmBoxManager::Params::New(2);
        (*params)[0] = Kelto::Str(L::kMainQuitQuestion);
        (*params)[1] = Kelto::Delegate<void()>::FromLambda([] { QuitGame(); });
        ConfirmBoxManager::GetInstance()->OpenConfirmBox(ConfirmBoxType::DEFAULT_BOX, params);
        quitConfirming = true;
        return;
    }
    // The sound is optional: without an audio manager the box still closes.
    if (AudioManager* audio = Zuv::AudioManager)
        audio->PlayAudio(ZuvAudioName::COMMON_RETURN(), false);
    Events()->onRequestConfirmBoxClose->Trigger(this, Kelto::New<vask::core::EventArgs>());
    quitConfirming = false;
}
}  // namespace vask::zuv::main

KELTO_DEFINE(vask::zuv::main::MainEventHandler)
