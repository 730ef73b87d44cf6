#include "vask/zuv/login/dev/VaskAuthController.h"

#include <string>

#include "LudraEngine/GameObject.h"
#include "vask/dto/LoginDTO.h"
#include "vask/zuv/basal/catcher/Catcher.h"
#include "vask/zuv/basal/domain/Vocabularies.h"
#include "vask/zuv/basal/netx/NetClient.h"
#include "vask/zuv/basal/netx/ZuvResponse.h"
#include "vask/zuv/basal/server/Services.h"
#include "vask/zuv/basal/server/ZuvServer.h"
#include "vask/zuv/basal/shared/AudioManager.h"
#include "vask/zuv/basal/shared/ZuvAudioName.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/Logging.h"
#include "vask/zuv/login/ChannelTypes.h"
#include "vask/zuv/login/dev/DevLoginForm.h"
#include "vask/zuv/util/Enums.h"
#include "vask/zuv/ZuvClock.h"

namespace vask::zuv::login
{
using namespace vask::zuv::main;

namespace
{
Kelto::Ref<vask::zuv::InnerLogger> DevAuthLog()
{
    return vask::zuv::LogContext::GetLogger(Kelto::Str("VaskAuthController"));
}

System::Collections::IEnumerator* DevAuthSteps(Kelto::Enumerator steps)
{
    return static_cast<System::Collections::IEnumerator*>(steps);
}

basal::SimpleCResult* Succeeded()
{
    auto* result = Kelto::New<basal::SimpleCResult>();
    result->SetSucceed();
    return result;
}

void PlayEnterSound()
{
    if (AudioManager* audio = Zuv::AudioManager)
        audio->PlayAudio(ZuvAudioName::COMMON_ENTER(), false);
}

AuthController* AddVaskAuthController(LudraEngine::GameObject* go)
{
    return go->AddComponent<VaskAuthController>();
}
}  // namespace

void VaskAuthController::Install()
{
    ChannelTypes::SetDeveloperController(&AddVaskAuthController);
}

void VaskAuthController::Ctor()
{
    pfToken = PFToken::ForValues(0, System::String::Empty(), System::String::Empty(), 0, System::String::Empty(),
                                 System::String::Empty());
    entry = GameEntry::ForValues(0, ChannelTypes::GetDesc(ChannelType::CHANNEL_VASK),
                                 static_cast<int32_t>(EntryState::ONLINE), static_cast<int32_t>(OnlineType::NEW));
}

System::String* VaskAuthController::get_LastEntryIDKey()
{
    return Kelto::Str(LAST_ENTRY_ID_KEY);
}

basal::CResult* VaskAuthController::GetPFToken()
{
    return Succeeded();
}

basal::CResult* VaskAuthController::GetGameEntry(int32_t)
{
    DevLoginValues::LoadRemembered();
    gettingEntry = true;
    getEntryResult = Kelto::New<basal::SimpleCResult>();
    return getEntryResult;
}

basal::CResult* VaskAuthController::GetGamesToken()
{
    return Succeeded();
}

basal::CResult* VaskAuthController::EnterGame()
{
    auto* result = Kelto::New<basal::SimpleCResult>();
    Zuv::RunFiber(DevAuthSteps(DoEnterGame(result)));
    return result;
}

void VaskAuthController::OnGUI()
{
    if (!gettingEntry)
        return;
    DevLoginForm::BeginForm();
    if (DevLoginForm::OpenIDRow())
        OnClickNewOpenID();
    if (System::String* port = DevLoginForm::AddressRow())
        SetPortText(port);
    LudraEngine::GUILayout::BeginHorizontal(nullptr);
    LudraEngine::GUILayout::FlexibleSpace();
    if (DevLoginForm::EnterButton(Kelto::Str("Enter, new role")))
        OnClickEntry(true, false);
    if (DevLoginForm::EnterButton(Kelto::Str("Enter, new role, story")))
        OnClickEntry(true, true);
    if (DevLoginForm::EnterButton(Kelto::Str("Enter as it is")))
        OnClickEntry(false, true);
    LudraEngine::GUILayout::EndHorizontal();
    DevLoginForm::EndForm();
}

void VaskAuthController::OnClickNewOpenID()
{
    PlayEnterSound();
    Zuv::OpenID = DevLoginValues::NewOpenID(true);
}

void VaskAuthController::SetPortText(System::String* text)
{
    int32_t port = 0;
    Zuv::Port = DevLoginValues::ParsePort(text, port) ? port : 0;
}

void VaskAuthController::OnClickEntry(bool autoCreateRole, bool dramaEnable)
{
    PlayEnterSound();
    Zuv::AutoCreateRole = autoCreateRole;
    Zuv::DramaAndGuideEnable = dramaEnable;
    gettingEntry = false;
    gamesToken = DevLoginValues::MakeGamesToken();
    if (getEntryResult == nullptr)
        return;
    getEntryResult->SetSucceed();
    getEntryResult = nullptr;
}

Kelto::Enumerator VaskAuthController::DoEnterGame(basal::SimpleCResult* result)
{
    Kelto::Ref<basal::SimpleCResult> done = result;
    if (basal::ZuvServer* server = Zuv::get_Server())
        DevAuthLog()->Info(Kelto::Str("Game server " + server->get_Client()->get_Host()->ToUTF8() + ":" +
                                      std::to_string(server->get_Client()->get_Port())),
                           nullptr);
    Kelto::Ref<basal::SimpleCResult> entered = Kelto::New<basal::SimpleCResult>();
    co_yield DevAuthSteps(AuthController::DoEnterGame(entered));
    if (!entered->get_IsSucceed())
    {
        done->SetError();
        co_return;
    }
    DevLoginValues::Remember();
    if (Zuv::HasRole || !Zuv::AutoCreateRole)
    {
        done->SetSucceed();
        co_return;
    }
    Kelto::Ref<basal::ServiceCatcher> catcher = basal::Catcher::ForService();
    catcher->set_AutoDispose(false);
    Kelto::NotNull(Zuv::GetService<server::PlayerService>())
        ->CreatePlayer(Zuv::OpenID, util::Enums::GetName(basal::domain::Gender::MALE), catcher->get_ResponseCallback());
    co_yield static_cast<System::Object*>(catcher.Get());
    Kelto::Ref<basal::ZuvResponse> response = catcher->Response;
    catcher->Dispose();
    dto::LoginDTO* loginDTO = response != nullptr && response->get_Succeed() ? response->GetDTO<dto::LoginDTO>() : nullptr;
    if (loginDTO == nullptr)
    {
        DevAuthLog()->Warn(Kelto::Str("Creating the role failed"), nullptr);
        done->SetError();
        co_return;
    }
    Zuv::HasRole = true;
    ZuvClock::set_ServerStartTime(loginDTO->get_serverTime());
    done->SetSucceed();
}
}  // namespace vask::zuv::login

KELTO_DEFINE(vask::zuv::login::VaskAuthController)
