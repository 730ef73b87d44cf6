/*
 * Runs the developer login from game start to the hand-over to the loading screen. Awake starts
 * the initialisation, whose completion runs Prepare, and only then does OnGUI draw the form. The
 * form's fields write the context directly, and an enter button starts Authorized as a fiber that
 * connects, logs in and, if needed, waits for a role. The boolean members link these parts: they
 * gate the drawing and carry the role callback's outcome back to the waiting fiber.
 */
#include "vask/zuv/login/dev/DevLoginController.h"

#include <string>

#include "LudraEngine/GameObject.h"
#include "LudraEngine/GUI.h"
#include "LudraEngine/Screen.h"
#include "vask/dto/LoginDTO.h"
#include "vask/widgets/input/UIEventListener.h"
#include "vask/zuv/basal/domain/Vocabularies.h"
#include "vask/zuv/basal/netx/NetClient.h"
#include "vask/zuv/basal/netx/ZuvResponse.h"
#include "vask/zuv/basal/Properties.h"
#include "vask/zuv/basal/server/Services.h"
#include "vask/zuv/basal/server/ZuvServer.h"
#include "vask/zuv/basal/shared/AccessModels.h"
#include "vask/zuv/basal/shared/AccessTokens.h"
#include "vask/zuv/basal/shared/AudioManager.h"
#include "vask/zuv/basal/shared/ZuvAudioName.h"
#include "vask/zuv/context/GameInitiator.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/Logging.h"
#include "vask/zuv/login/AccessService.h"
#include "vask/zuv/login/AuthController.h"
#include "vask/zuv/login/dev/DevLoginForm.h"
#include "vask/zuv/login/dev/VaskAuthController.h"
#include "vask/zuv/login/entry/AuthEntry.h"
#include "vask/zuv/login/EntryControllers.h"
#include "vask/zuv/util/Enums.h"
#include "vask/zuv/ZuvClock.h"

namespace vask::zuv::login
{
using namespace vask::zuv::main;

namespace
{
constexpr const char* kDemoEntryName = "Demo server";

Kelto::Ref<vask::zuv::InnerLogger> DevLoginLog()
{
    return vask::zuv::LogContext::GetLogger(Kelto::Str("DevLoginController"));
}

System::Collections::IEnumerator* DevLoginSteps(Kelto::Enumerator steps)
{
    return static_cast<System::Collections::IEnumerator*>(steps);
}

// The form can be used without an audio manager; the sound is then skipped.
void PlayDevLoginSound(System::String* sound)
{
    if (AudioManager* audio = Zuv::AudioManager)
        audio->PlayAudio(sound, false);
}
}  // namespace

void DevLoginController::Awake()
{
    // The system configuration goes in before Init, which brings the game up on it.
    AuthEntry::InstallSystemConfig();
    GameInitiator::Init(GameInitiator::Callback::Bind<&DevLoginController::OnGameInited>(this));
}

void DevLoginController::OnGameInited()
{
    Zuv::RunFiber(DevLoginSteps(Prepare()));
}

Kelto::Enumerator DevLoginController::Prepare()
{
    // The first start's defaults and the check keys are settings of the
    // tables, so the form waits for them.
    if (Zuv::ConfigManager == nullptr && Zuv::get_AS() != nullptr)
        co_yield DevLoginSteps(AuthEntry::AppendConfigs());
    // Settings are applied before the remembered values load, because the host shown when nothing
    // is stored comes from them.
    if (basal::Properties* settings = Zuv::GetPValue())
        AuthEntry::ApplySettings(settings);
    DevLoginValues::LoadRemembered();
    // Set last: OnGUI draws nothing until then, so the form never shows half-prepared values.
    gameInitiatorOK = true;
}

void DevLoginController::Start()
{
    vask::widgets::UIEventListener::Get(Kelto::NotNull(static_cast<LudraEngine::GameObject*>(entryContainer)))->onClick =
        vask::widgets::UIEventListener::VoidDelegate::Bind<&DevLoginController::EntryContainerClickHandler>(this);
}

void DevLoginController::OnGUI()
{
    // Hiding the form while a login runs also keeps a second enter press from starting another one
    // beside it.
    if (!gameInitiatorOK || authorizeStart)
        return;
    const float w = static_cast<float>(LudraEngine::Screen::get_width());
    const float h = static_cast<float>(LudraEngine::Screen::get_height());
    // The switch sits at the lower left and is drawn whether or not the form is on. On a 1280 by
    // 720 screen it starts at y 576 and is 320 by 144, clear of the form's area, which ends at
    // 504.
    if (LudraEngine::GUI::Button(LudraEngine::Rect(1, h - 0.2f * h, 0.25f * w, 0.2f * h), Kelto::Str("Developer login")))
        OnClickToggleForm();
    if (!devLogin)
        return;
    DevLoginForm::BeginForm();
    if (DevLoginForm::OpenIDRow())
        OnClickNewOpenID();
    // Null means the field was not edited, so the port is parsed only after a change.
    if (System::String* port = DevLoginForm::AddressRow())
        SetPortText(port);
    LudraEngine::GUILayout::BeginHorizontal(nullptr);
    LudraEngine::GUILayout::FlexibleSpace();
    if (DevLoginForm::EnterButton(Kelto::Str("Enter, no story")))
        OnClickEnter(true);
    if (DevLoginForm::EnterButton(Kelto::Str("Enter")))
        OnClickEnter(false);
    if (LudraEngine::GUILayout::Button(Kelto::Str("Access test"), nullptr))
        Zuv::RunFiber(DevLoginSteps(TestGetAllEntries()));
    LudraEngine::GUILayout::EndHorizontal();
    DevLoginForm::EndForm();
}

void DevLoginController::OnClickToggleForm()
{
    devLogin = !devLogin;
    PlayDevLoginSound(ZuvAudioName::COMMON_CLICK());
}

void DevLoginController::OnClickNewOpenID()
{
    Zuv::OpenID = DevLoginValues::NewOpenID(false);
}

void DevLoginController::SetPortText(System::String* text)
{
    // Parsing goes into a local, so a rejected text never touches the context: from 16800, "abc"
    // leaves 16800 and "0000016802" gives 16802.
    int32_t port = 0;
    if (DevLoginValues::ParsePort(text, port))
        Zuv::Port = port;
}

void DevLoginController::OnClickEnter(bool withoutDramaAndGuide)
{
    if (withoutDramaAndGuide)
        Zuv::DramaAndGuideEnable = false;
    // Set before the login starts, since the fiber reads it once the server has accepted the
    // player.
    Zuv::AutoCreateRole = true;
    LoginBtnClickHandler(nullptr);
}

void DevLoginController::LoginBtnClickHandler(LudraEngine::GameObject*)
{
    PlayDevLoginSound(ZuvAudioName::COMMON_ENTER());
    Zuv::RunFiber(DevLoginSteps(Authorized()));
}

// Each way out of this fiber clears authorizeStart, which brings the form back after a failure. A
// new early return must do the same, or the screen stays without a form.
Kelto::Enumerator DevLoginController::Authorized()
{
    basal::ZuvServer* server = Kelto::NotNull(Zuv::get_Server());
    basal::netx::NetClient* client = server->get_Client();
    // The game server's login reads the games token's open key and ticket.
    AuthController::UseGamesToken(DevLoginValues::MakeGamesToken());
    authorizeStart = true;
    // A connection that already stands is reused; Connect is tried only when there is none.
    if (!client->get_Connected() && !client->Connect())
    {
        DevLoginLog()->Warn(Kelto::Str("Connecting to the game server failed"), nullptr);
        authorizeStart = false;
        co_return;
    }
    // The reference keeps the result alive while the fiber is suspended on it.
    Kelto::Ref<basal::SimpleCResult> authResult = server->Authorized();
    co_yield Kelto::ToObject(authResult.Get());
    if (!authResult->get_IsSucceed())
    {
        DevLoginLog()->Warn(Kelto::Str("The game server refused the login"), nullptr);
        // Dropping the connection makes the next try open a new one.
        client->Disconnect();
        authorizeStart = false;
        co_return;
    }
    // Only an accepted login is stored. This comes before the role's creation, so the values stay
    // remembered even if that step fails.
    DevLoginValues::Remember();
    if (!Zuv::HasRole && Zuv::AutoCreateRole)
    {
        // Both flags are cleared before the request, because a failed earlier try leaves
        // createRoleFailed set and would end this wait at once.
        createRoleOK = false;
        createRoleFailed = false;
        CreateRole();
        while (!createRoleOK)
        {
            if (createRoleFailed)
            {
                // The form comes back for another try on a fresh connection.
                DevLoginLog()->Warn(Kelto::Str("Creating the role failed"), nullptr);
                client->Disconnect();
                authorizeStart = false;
                co_return;
            }
            // Gives control back between checks, so the response callback can run and set one of
            // the two flags.
            co_yield nullptr;
        }
    }
    // The loading screen is switched on before this object is destroyed, so one of them is there
    // throughout.
    Kelto::NotNull(static_cast<LudraEngine::GameObject*>(gameLoader))->SetActive(true);
    LudraEngine::Object::Destroy(get_gameObject());
    authorizeStart = false;
}

void DevLoginController::CreateRole()
{
    // The role is named by the open id, and the gender travels as the enum value's name, "MALE".
    Kelto::NotNull(Zuv::GetService<server::PlayerService>())
        ->CreatePlayer(Zuv::OpenID, util::Enums::GetName(basal::domain::Gender::MALE),
                       basal::ZuvRequest::ResponseCallback::Bind<&DevLoginController::CreateRoleCallback>(this));
}

void DevLoginController::CreateRoleCallback(basal::ZuvResponse* response)
{
    // No response, a refused one and one without the login data all end as null here and count as
    // the same failure.
    auto* login = response != nullptr && response->get_Succeed() ? response->GetDTO<dto::LoginDTO>() : nullptr;
    if (login == nullptr)
    {
        createRoleFailed = true;
        return;
    }
    // The role flag and the server time are in place before createRoleOK lets the waiting fiber go
    // on to the loading screen.
    Zuv::HasRole = true;
    ZuvClock::set_ServerStartTime(login->get_serverTime());
    createRoleOK = true;
}

void DevLoginController::EntryContainerClickHandler(LudraEngine::GameObject*)
{
    auto* list = Kelto::NotNull(static_cast<LudraEngine::GameObject*>(entryListContainer));
    list->SetActive(true);
    // A new list is built on each click, with ids 0 to 9 under one shared name, and the same
    // entries fill both the late and the full list.
    auto* entries = Kelto::New<EntryList>();
    for (int32_t id = 0; id < DEMO_ENTRIES; ++id)
        entries->Add(GameEntry::ForValues(id, Kelto::Str(kDemoEntryName), static_cast<int32_t>(EntryState::ONLINE),
                                          static_cast<int32_t>(OnlineType::IDLE)));
    EntryListController* controller = Kelto::NotNull(list->GetComponent<EntryListController>());
    controller->UpdateLateEntryList(entries);
    controller->UpdateEntryList(entries);
}

Kelto::Enumerator DevLoginController::TestGetAllEntries()
{
    // The test overwrites the context's access-server host and name with its own settings before
    // it asks the service, and does not put the old values back.
    Zuv::AccessServerHost = DevLoginValues::Setting(ACCESS_TEST_HOST_SETTING);
    Zuv::AccessServerName = DevLoginValues::Setting(ACCESS_TEST_NAME_SETTING);
    AccessService* service = Zuv::GetService<AccessService>();
    if (service == nullptr)
    {
        DevLoginLog()->Warn(Kelto::Str("No access service to try"), nullptr);
        co_return;
    }
    Kelto::Ref<GamesTokenResult> result =
        service->GamesAuth(1, DevLoginValues::Setting(ACCESS_TEST_PF_TOKEN_SETTING));
    co_yield Kelto::ToObject(result.Get());
    // Success has two levels: this check covers the request itself, while the reply below carries
    // its own result code and may still be a refusal.
    if (!result->get_IsSucceed() || result->get_Result() == nullptr)
    {
        DevLoginLog()->Warn(Kelto::Str("The access server's test request failed"), nullptr);
        co_return;
    }
    WebResult<GamesTokenDTO*>* reply = result->get_Result();
    DevLoginLog()->Info(Kelto::Str("The access server answered " + std::to_string(reply->result)), nullptr);
    if (reply->get_IsSucceed() && reply->body != nullptr && !System::String::IsNullOrEmpty(reply->body->ticket))
        DevLoginLog()->Info(Kelto::Str("A game ticket came"), nullptr);
}

void DeclareDevLoginClasses()
{
    Kelto::ClassOf<DevLoginController>();
    Kelto::ClassOf<VaskAuthController>();
}
}  // namespace vask::zuv::login

KELTO_DEFINE(vask::zuv::login::DevLoginController)
