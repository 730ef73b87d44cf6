/*
 * Runs the channel's part of the login as coroutines on the context's fibers. SubInit sets the
 * access server, makes sure the hub object exists, subscribes the handlers and waits for the SDK's
 * init. GetPFToken then starts DoGetPFToken, which logs the player in where needed, trades the
 * session and user id for a platform token and settles the result its caller holds. The event
 * handlers are static and reach the SDK and the context without a controller.
 */
#include "vask/zuv/login/VaskSDKAuthController.h"

#include <string>

#include "LudraEngine/GameObject.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/zuv/basal/catcher/Catcher.h"
#include "vask/zuv/basal/domain/DomainHost.h"
#include "vask/zuv/basal/shared/MainEvents.h"
#include "vask/zuv/context/EventSets.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/context/ZuvContextLiterals.h"
#include "vask/zuv/Logging.h"
#include "vask/zuv/login/AccessService.h"
#include "vask/zuv/login/ChannelTypes.h"
#include "vask/zuv/login/EntryControllers.h"
#include "vask/zuv/login/LoginProgress.h"
#include "vask/zuv/login/VaskSDK.h"
#include "vask/zuv/util/Enums.h"

namespace vask::zuv::login
{
using namespace vask::zuv::main;

namespace
{
Kelto::Ref<vask::zuv::InnerLogger> SDKAuthLog()
{
    return vask::zuv::LogContext::GetLogger(Kelto::Str("VaskSDKAuthController"));
}

void Note(const char* line)
{
    SDKAuthLog()->Info(Kelto::Str(line), nullptr);
}

// Subscribes once: a later login scene's controller finds it there.
template <class E>
void Subscribe(E* event, typename E::Handler* handler)
{
    // Relies on two handlers bound to the same function comparing equal. Without the check, a
    // second login scene would add OnLogout again, and one logout would restart the game twice.
    if (!event->Contains(handler))
        event->Add(handler);
}
}  // namespace

void VaskSDKAuthController::SetAccessServer(System::String* host, System::String* name)
{
    // Takes effect at the next SubInit, which copies the values into the context.
    accessServerHost = host;
    accessServerName = name;
}

System::String* VaskSDKAuthController::get_LastEntryIDKey()
{
    // Gives "LAST_ENTRY_ID_KEY_CHANNEL_TARNWEL_IOS", whatever channel type the context holds.
    return System::String::Concat(Kelto::Str(LAST_ENTRY_ID_KEY),
                                  util::Enums::GetName(ChannelType::CHANNEL_TARNWEL_IOS));
}

// Static, like the two handlers below, so the subscription stays valid after the controller that
// made it is gone.
void VaskSDKAuthController::OnWillEnterManor(vask::core::Event<vask::core::EventArgs*, System::Object*>::Info*)
{
    VaskSDK::OnEnterGameSucceed(Kelto::Str(std::to_string(basal::domain::DomainHost::GetPlayerID())));
}

void VaskSDKAuthController::OnLogout(vask::zuv::StringEvent::Info*)
{
    VaskSDK::HideToolBar();
    Zuv::ReStartGame();
}

void VaskSDKAuthController::OnClickLoginStateMark(vask::core::Event<System::Object*, System::Object*>::Info*)
{
    // Lets the player open the login screens again while DoGetPFToken still waits for
    // onLoginSuccess; once logged in, the click does nothing.
    if (!VaskSDK::get_Logined())
        VaskSDK::Login();
}

Kelto::Enumerator VaskSDKAuthController::SubInit()
{
    Zuv::AccessServerHost = accessServerHost != nullptr ? accessServerHost.Get() : Kelto::Str(LudraLiterals::kAccessServerHost).Get();
    Zuv::AccessServerName = accessServerName != nullptr ? accessServerName.Get() : Kelto::Str(LudraLiterals::kAccessServerName).Get();
    // The hub has to exist before Init and Login, since the native side addresses its words to
    // this object name. An existing one is reused, so a later login scene adds no second hub.
    if (LudraEngine::GameObject::Find(Kelto::Str(VaskSDK::HUB_NAME)) == nullptr)
        Kelto::New<LudraEngine::GameObject>(Kelto::Str(VaskSDK::HUB_NAME))->AddComponent<VaskSDKCallbackHub>();
    vask::zuv::VaskSDKEvents* sdk = vask::zuv::VaskSDKEvents::get_Instance();
    MainEvents* me = MainEventsEx::GetMainEvents(dynamic_cast<System::Object*>(Zuv::get_Context()));
    using EnterEvent = MainEvents::E<vask::core::EventArgs*>;
    Subscribe(static_cast<EnterEvent*>(me->onWillEnterManor),
              EnterEvent::Handler::Bind<&VaskSDKAuthController::OnWillEnterManor>());
    Subscribe(static_cast<vask::zuv::StringEvent*>(sdk->onLogoutSucceed),
              vask::zuv::StringEvent::Handler::Bind<&VaskSDKAuthController::OnLogout>());
    using MarkEvent = MainEvents::E<System::Object*>;
    Subscribe(static_cast<MarkEvent*>(me->onClickLoginStateMark),
              MarkEvent::Handler::Bind<&VaskSDKAuthController::OnClickLoginStateMark>());
    // An SDK that is already initialised is not waited for: without a new Init call there is no
    // initSucceed word to expect.
    if (!VaskSDK::get_Inited())
    {
        VaskSDK::Init();
        // The wait may start after Init returns because the hub gets its words in a later frame.
        // The login wait in DoGetPFToken relies on the same.
        co_yield basal::Catcher::ForEvent(static_cast<vask::zuv::StringEvent*>(sdk->onInitSuccess));
        Note("Channel initialised");
    }
    ReportLoginProgress("channel init");
}

basal::CResult* VaskSDKAuthController::GetPFToken()
{
    // The caller gets this object right away and waits on it; each way out of DoGetPFToken ends it
    // with SetError or SetSucceed.
    auto* result = Kelto::New<basal::SimpleCResult>();
    Zuv::RunFiber(static_cast<System::Collections::IEnumerator*>(DoGetPFToken(result)));
    return result;
}

Kelto::Enumerator VaskSDKAuthController::DoGetPFToken(basal::SimpleCResult* result)
{
    AuthSundryData* data = get_SundryData();
    if (data != nullptr && data->get_LoginStateContainer() != nullptr)
        data->get_LoginStateContainer()->SetActive(true);
    // Shows the state before the login; the second call further down picks up the account name a
    // fresh login brought.
    UpdateLoginState();
    if (!VaskSDK::get_Logined())
    {
        VaskSDK::Login();
        co_yield basal::Catcher::ForEvent(
            static_cast<vask::zuv::StringEvent*>(vask::zuv::VaskSDKEvents::get_Instance()->onLoginSuccess));
        Note("Channel login");
        VaskSDK::ShowToolBar();
    }
    else
        Note("Channel logged in already");
    ReportLoginProgress("channel login");
    AccessService* service = Zuv::GetService<AccessService>();
    if (service == nullptr)
    {
        SDKAuthLog()->Warn(Kelto::Str("No access service for the platform token"), nullptr);
        result->SetError();
        co_return;
    }
    // The session and user id are read only here, after the wait, because a login that has just
    // happened decides them.
    PFTokenResult* authResult =
        service->VaskSDKAuth(ChannelType::CHANNEL_TARNWEL_IOS, VaskSDK::get_SessionID(), VaskSDK::get_UserID());
    co_yield Kelto::ToObject(authResult);
    // The order matters: the request itself, then the status inside the reply, then the body. A
    // failed request stops the test before its result is touched, and a missing body never reaches
    // ForDTO.
    if (!authResult->get_IsSucceed() || !authResult->get_Result()->get_IsSucceed() ||
        authResult->get_Result()->body == nullptr)
    {
        SDKAuthLog()->Warn(Kelto::Str("The platform token was refused"), nullptr);
        result->SetError();
        co_return;
    }
    UpdateLoginState();
    // Set before SetSucceed, so whoever waits on the result finds get_PFToken filled.
    pfToken = PFToken::ForDTO(authResult->get_Result()->body);
    SDKAuthLog()->Info(System::String::Concat(Kelto::Str("Platform token: "), pfToken->ToString()), nullptr);
    result->SetSucceed();
}

void VaskSDKAuthController::UpdateLoginState()
{
    System::String* text = nullptr;
    if (VaskSDK::get_Logined())
    {
        System::String* account = VaskSDK::get_Account();
        // Logged in as "bob" shows "bob"; logged in with a null or empty account shows
        // NAMELESS_ACCOUNT.
        text = System::String::IsNullOrEmpty(account) ? Kelto::Str(NAMELESS_ACCOUNT).Get() : account;
    }
    else
        text = Kelto::Str(NOT_LOGGED_IN);
    AuthSundryData* data = get_SundryData();
    if (data != nullptr && data->get_LoginStateLabel() != nullptr)
        SetLoginLabelText(data->get_LoginStateLabel()->get_gameObject(), text);
}

void VaskSDKAuthController::OnGetPFTokenSucceed()
{
    VaskSDK::OnGetPFTokenSucceed();
}

void VaskSDKAuthController::OnGetGamesTokenSucceed()
{
    // Needs the games token in the context already. The SDK takes the entry id as decimal text, so
    // entry 1 is sent as "1".
    GamesToken* token = Kelto::NotNull(static_cast<GamesToken*>(Zuv::GamesToken));
    VaskSDK::OnGetGamesTokenSucceed(Kelto::Str(std::to_string(token->EntryID)), token->EntryName);
}

void VaskSDKAuthController::OnEnterGameSucceed()
{
    // Kept in the context on entering the game; without the bridge function the value is false.
    Zuv::DramaAndGuideEnable = VaskSDK::get_DramaAndGuideEnable();
}
}  // namespace vask::zuv::login

KELTO_DEFINE(vask::zuv::login::VaskSDKAuthController)
