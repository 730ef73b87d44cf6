#include "vask/zuv/login/AuthController.h"

#include <string>

#include "LudraEngine/GameObject.h"
#include "LudraEngine/PlayerPrefs.h"
#include "LudraEngine/YieldInstructions.h"
#include "vask/widgets/text/UILabel.h"
#include "vask/zuv/basal/catcher/Catcher.h"
#include "vask/zuv/basal/netx/DefaultCheckKeyCreater.h"
#include "vask/zuv/basal/netx/NetClient.h"
#include "vask/zuv/basal/server/ZuvServer.h"
#include "vask/zuv/basal/shared/AccessTokens.h"
#include "vask/zuv/basal/shared/MainEvents.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/Logging.h"
#include "vask/zuv/login/AccessService.h"
#include "vask/zuv/login/EntryControllers.h"
#include "vask/zuv/login/LoginProgress.h"

namespace vask::zuv::login
{
using namespace vask::zuv::main;

namespace
{
Kelto::Ref<vask::zuv::InnerLogger> AuthLog()
{
    return vask::zuv::LogContext::GetLogger(Kelto::Str("AuthController"));
}

void Say(const std::string& line)
{
    AuthLog()->Info(Kelto::Str(line), nullptr);
}

void Complain(const std::string& line)
{
    AuthLog()->Warn(Kelto::Str(line), nullptr);
}

System::Collections::IEnumerator* Steps(Kelto::Enumerator steps)
{
    return static_cast<System::Collections::IEnumerator*>(steps);
}

LudraEngine::WaitForSeconds* Wait(float seconds)
{
    return Kelto::New<LudraEngine::WaitForSeconds>(seconds);
}
}  // namespace

void AuthSundryData::Ctor(LudraEngine::GameObject* currEntry, LudraEngine::GameObject* btn,
                          LudraEngine::GameObject* entryList, LudraEngine::GameObject* loginState,
                          vask::widgets::UILabel* stateLabel)
{
    currEntryContainer = currEntry;
    entryBtn = btn;
    entryListContainer = entryList;
    loginStateContainer = loginState;
    loginStateLabel = stateLabel;
}

CurrEntryController* AuthSundryData::get_CurrEntryController()
{
    return currEntryContainer->GetComponent<CurrEntryController>();
}

void AuthSundryData::Dispose()
{
    currEntryContainer = nullptr;
    entryBtn = nullptr;
    entryListContainer = nullptr;
    loginStateContainer = nullptr;
    loginStateLabel = nullptr;
}

Kelto::Enumerator AuthController::Init(AuthSundryData* data)
{
    sundryData = data;
    co_yield Steps(SubInit());
    co_yield nullptr;
}

basal::SimpleCResult* AuthController::StartAuth()
{
    auto* result = Kelto::New<basal::SimpleCResult>();
    Zuv::RunFiber(Steps(AuthFlow(result)));
    return result;
}

int32_t AuthController::LastEntryID()
{
    System::String* key = get_LastEntryIDKey();
    return LudraEngine::PlayerPrefs::HasKey(key) ? LudraEngine::PlayerPrefs::GetInt(key) : -1;
}

Kelto::Enumerator AuthController::AuthFlow(basal::SimpleCResult* result)
{
    float tokenWait = TOKEN_RETRY_FIRST_WAIT;
    for (;;)
    {
        basal::CResult* getPFTokenResult = GetPFToken();
        co_yield Kelto::ToObject(getPFTokenResult);
        if (getPFTokenResult->get_IsSucceed())
            break;
        Complain("Platform token failed; asking again in " + std::to_string(static_cast<int>(tokenWait)) + " s");
        co_yield Wait(tokenWait);
        tokenWait = tokenWait * 2 < TOKEN_RETRY_MOST_WAIT ? tokenWait * 2 : TOKEN_RETRY_MOST_WAIT;
    }
    Zuv::PFToken = get_PFToken();
    Zuv::OpenID = Zuv::PFToken->Account;
    Say("Platform token: " + Zuv::PFToken->ToString()->ToUTF8());
    ReportLoginProgress("platform token");
    OnGetPFTokenSucceed();

    for (;;)
    {
        const int32_t lastEntryID = LastEntryID();
        basal::CResult* getEntryResult = GetGameEntry(lastEntryID);
        co_yield Kelto::ToObject(getEntryResult);
        if (!getEntryResult->get_IsSucceed())
        {
            Complain("Game entry failed; trying again");
            co_yield Wait(ENTRY_RETRY_WAIT);
            continue;
        }
        LudraEngine::PlayerPrefs::SetInt(get_LastEntryIDKey(), get_GameEntry()->ID);
        Say("Game entry: " + std::to_string(get_GameEntry()->ID));
        ReportLoginProgress(("entry " + std::to_string(get_GameEntry()->ID)).c_str());

        basal::CResult* getGamesTokenResult = GetGamesToken();
        co_yield Kelto::ToObject(getGamesTokenResult);
        if (!getGamesTokenResult->get_IsSucceed())
        {
            Complain("Games token failed; back to the entry");
            continue;
        }
        UseGamesToken(get_GamesToken());
        Say("Games token: " + Zuv::GamesToken->ToString()->ToUTF8());
        ReportLoginProgress(("games token " + Zuv::GamesToken->IP->ToUTF8() + ":" +
                             std::to_string(Zuv::GamesToken->Port))
                                .c_str());
        OnGetGamesTokenSucceed();
        GameZone::AddLastEntry(get_GameEntry()->ID);

        basal::CResult* enterGameResult = EnterGame();
        co_yield Kelto::ToObject(enterGameResult);
        if (!enterGameResult->get_IsSucceed())
        {
            Complain("Entering the game failed; back to the entry");
            continue;
        }
        Say("Entered the game");
        ReportLoginProgress("authorised");
        OnEnterGameSucceed();
        result->SetSucceed();
        co_return;
    }
}

void AuthController::UseGamesToken(GamesToken* token)
{
    Zuv::GamesToken = Kelto::NotNull(token);
    if (basal::ZuvServer* server = Zuv::get_Server())
    {
        server->get_Client()->set_Host(token->IP);
        server->get_Client()->set_Port(token->Port);
        // Every request's check key is taken over this login's open id and key.
        if (auto* keys = dynamic_cast<basal::DefaultCheckKeyCreater*>(
                static_cast<System::Object*>(server->checkKeyCreater)))
        {
            keys->set_OpenID(Zuv::OpenID);
            keys->set_OpenKey(token->OpenKey);
        }
    }
}

basal::CResult* AuthController::EnterGame()
{
    auto* result = Kelto::New<basal::SimpleCResult>();
    Zuv::RunFiber(Steps(DoEnterGame(result)));
    return result;
}

Kelto::Enumerator AuthController::DoEnterGame(basal::SimpleCResult* result)
{
    basal::ZuvServer* server = Zuv::get_Server();
    if (server == nullptr)
    {
        Complain("No game server to enter");
        result->SetError();
        co_return;
    }
    basal::netx::NetClient* client = server->get_Client();
    if (!client->get_Connected())
    {
        if (!client->Connect())
        {
            Complain("Connecting to the game server failed");
            result->SetError();
            co_return;
        }
        Say("Connected to the game server");
    }
    basal::SimpleCResult* authResult = server->Authorized();
    co_yield Kelto::ToObject(authResult);
    if (authResult->get_IsSucceed())
    {
        Say("Authorised");
        result->SetSucceed();
        co_return;
    }
    client->Disconnect();
    Complain("Authorisation failed");
    result->SetError();
}

basal::CResult* ChannelAuthController::GetGameEntry(int32_t lastID)
{
    auto* result = Kelto::New<basal::SimpleCResult>();
    Zuv::RunFiber(Steps(DoGetGameEntry(result, lastID)));
    return result;
}

basal::CResult* ChannelAuthController::GetGamesToken()
{
    auto* result = Kelto::New<basal::SimpleCResult>();
    Zuv::RunFiber(Steps(DoGetGamesToken(result)));
    return result;
}

Kelto::Enumerator ChannelAuthController::DoGetGameEntry(basal::SimpleCResult* result, int32_t lastID)
{
    AccessService* service = Zuv::GetService<AccessService>();
    PFToken* token = get_PFToken();
    if (service == nullptr || token == nullptr)
    {
        Complain("No access service or platform token for the entry");
        result->SetError();
        co_return;
    }
    if (lastID != -1)
    {
        EntriesResult* getCurrEntryResult = service->GetEntry(token->Token, token->PF, lastID);
        co_yield Kelto::ToObject(getCurrEntryResult);
        if (!getCurrEntryResult->get_IsSucceed())
        {
            Complain("The last entry's request failed");
            result->SetError();
            co_return;
        }
        WebResult<TextList*>* reply = getCurrEntryResult->get_Result();
        if (reply->get_IsSucceed() && reply->body->get_Count() > 0)
        {
            entry = GameEntry::ForValues(reply->body, 0);
            Say("Last entry: " + std::to_string(entry->ID));
        }
    }
    if (entry == nullptr)
    {
        EntriesResult* getCurrEntryResult = service->GetLastEntry(token->Token, token->PF);
        co_yield Kelto::ToObject(getCurrEntryResult);
        if (!getCurrEntryResult->get_IsSucceed() || !getCurrEntryResult->get_Result()->get_IsSucceed() ||
            getCurrEntryResult->get_Result()->body->get_Count() == 0)
        {
            Complain("The server's last entry could not be had");
            result->SetError();
            co_return;
        }
        entry = GameEntry::ForValues(getCurrEntryResult->get_Result()->body, 0);
        Say("Server's last entry: " + std::to_string(entry->ID));
    }
    AuthSundryData* data = Kelto::NotNull(get_SundryData());
    data->get_CurrEntryContainer()->SetActive(true);
    data->get_EntryBtn()->SetActive(true);
    data->get_CurrEntryController()->UpdateEntry(entry);
    MainEvents* me = MainEventsEx::GetMainEvents(dynamic_cast<System::Object*>(Zuv::get_Context()));
    co_yield basal::Catcher::ForEvent(static_cast<MainEvents::E<System::Object*>*>(me->onRequestEnterGame));
    entry = data->get_CurrEntryController()->get_Entry();
    result->SetSucceed();
}

Kelto::Enumerator ChannelAuthController::DoGetGamesToken(basal::SimpleCResult* result)
{
    AccessService* service = Zuv::GetService<AccessService>();
    if (service == nullptr || entry == nullptr || get_PFToken() == nullptr)
    {
        result->SetError();
        co_return;
    }
    GamesTokenResult* gamesAuthResult = service->GamesAuth(entry->ID, get_PFToken()->Token);
    co_yield Kelto::ToObject(gamesAuthResult);
    if (!gamesAuthResult->get_IsSucceed() || !gamesAuthResult->get_Result()->get_IsSucceed() ||
        gamesAuthResult->get_Result()->body == nullptr)
    {
        result->SetError();
        co_return;
    }
    gamesToken = GamesToken::ForDTO(gamesAuthResult->get_Result()->body);
    gamesToken->EntryName = entry->Name;
    gamesToken->EntryID = entry->ID;
    Say("Games token at " + gamesToken->ToString()->ToUTF8());
    result->SetSucceed();
}
}  // namespace vask::zuv::login

KELTO_DEFINE(vask::zuv::login::AuthSundryData)
KELTO_DEFINE(vask::zuv::login::AuthController)
KELTO_DEFINE(vask::zuv::login::ChannelAuthController)
