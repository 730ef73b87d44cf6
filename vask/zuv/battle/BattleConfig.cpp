/*
 * Connects battles to the rest of the game: tables into the domain, server replies into local
 * battles, and finished battles back to the server. The domain step loads the battlefield and
 * failure tip tables, the handler step adds a listener to the server, and the last step registers
 * the local service. A successful reply then goes from the handler to that service, whose sender
 * passes the result to the server's battle service.
 */
#include "vask/zuv/battle/BattleConfig.h"

#include <string>

#include "LudraEngine/Debug.h"
#include "vask/dto/BattlefieldDTO.h"
#include "vask/zuv/basal/domain/DomainHost.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/netx/ZuvResponse.h"
#include "vask/zuv/basal/server/Services.h"
#include "vask/zuv/basal/server/ZuvServer.h"
#include "vask/zuv/battle/BattlefieldModel.h"
#include "vask/zuv/battle/BattleResultOwner.h"
#include "vask/zuv/battle/LocalBattleService.h"
#include "vask/zuv/battle/ZuvBattleLiterals.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/util/JsonUtil.h"

namespace vask::zuv::battle
{
namespace
{
namespace L = LudraLiterals;
using basal::domain::DomainUtil;
using basal::domain::ModelPackage;

// Raises here when the table's text gives no package. The list inside may still be null, which is
// why LoadDomains checks the tips before counting them.
template <class T>
ModelPackage<T>* ReadPackage(const char* table)
{
    auto* bytes = basal::domain::DomainHost::GetConfigBytes(Kelto::Str(table)).array;
    return Kelto::NotNull(util::JsonUtil::ToObject<ModelPackage<T>>(bytes));
}
}  // namespace

void BattleSOHandler::OnInit()
{
    using server::BattleService;
    for (int32_t operation :
         {BattleService::OPERATION_ID_CampaignBattle, BattleService::OPERATION_ID_TrialBattle,
          BattleService::OPERATION_ID_TotemSecretBattle, BattleService::OPERATION_ID_ExpeditionLevelsBattle,
          BattleService::OPERATION_ID_ColosseoBattle, BattleService::OPERATION_ID_UnionCastleBattle})
        AddListen(operation, Callback::Bind<&BattleSOHandler::CreateBattle>(this), basal::SOListenType::SUCCEED);
}

void BattleSOHandler::CreateBattle(basal::ZuvResponse* response)
{
    if (response == nullptr || !response->get_Succeed())
        return;
    LocalBattleService* local = service;
    // The context is asked at each reply and not once at the start, so the handler may be made
    // before the service is registered.
    if (local == nullptr)
        local = BattleSettlement::GetLocalService();
    if (local == nullptr)
    {
        LudraEngine::Debug::LogError(Kelto::Str("A battle reply came before the local battle service was made"));
        return;
    }
    // Tested before the reply's body is read, so a dropped reply costs no parsing and cannot
    // raise.
    if (local->get_IsOpen())
    {
        LudraEngine::Debug::LogWarning(Kelto::Str("A battle is open already; the battle reply " +
                                                  std::to_string(response->get_HandlerID()) + " is dropped"));
        return;
    }
    // A script exception from a bad description ends here in the log and does not reach the code
    // that hands out replies.
    try
    {
        local->CreateBattle(Kelto::NotNull(response->GetDTO<dto::BattlefieldDTO>()));
    }
    catch (const Kelto::ScriptThrow& e)
    {
        LudraEngine::Debug::LogException(e.Get());
    }
}

void BattleConfig::LoadDomains(DomainPhase::Registration* registration)
{
    auto* fields = ReadPackage<ZuvBattlefieldModel>(L::kBattlefieldTableName);
    DomainPhase::Register(registration, Kelto::New<BattlefieldModelOwner>(fields->get_ModelList()));
    auto* results = Kelto::New<BattleResultOwner>();
    // The owner is registered while still empty; the tips go into the same object afterwards, in
    // table order.
    DomainPhase::Register(registration, results);
    auto* tips = ReadPackage<BattleFailTipsModel>(L::kBattleFailTipsTableName)->get_ModelList();
    for (int32_t i = 0, n = tips != nullptr ? tips->get_Count() : 0; i < n; ++i)
        results->get_TipsList()->Add(tips->get_Item(i));
}

basal::Config::Steps* BattleConfig::ConfigDomainAsync()
{
    Config::ConfigDomainAsync();
    return DomainPhase::Run(DomainPhase::Loader::FromLambda(&LoadDomains));
}

void BattleConfig::ConfigSOHandler()
{
    Config::ConfigSOHandler();
    // Without a server no handler is added, and the configuration goes on.
    if (basal::ZuvServer* server = Zuv::get_Server())
        server->AddSOHandler(Kelto::New<BattleSOHandler>());
}

void BattleConfig::ConfigOther()
{
    Config::ConfigOther();
    auto* service = Kelto::New<LocalBattleService>();
    // The sender is set before the service is registered, so whoever gets the service from the
    // context can settle. The battle service is looked up at each settlement, and a missing one
    // raises then.
    service->SetSender(LocalBattleService::Sender::FromLambda([](dto::BattleFinishDTO* finish,
                                                                 LocalBattleService::ResponseCallback* onReply) {
        Kelto::NotNull(Zuv::GetService<server::BattleService>())->Settle(finish, onReply);
    }));
    Zuv::AddService(service);
}
}  // namespace vask::zuv::battle

KELTO_DEFINE(vask::zuv::battle::BattleSOHandler)
KELTO_DEFINE(vask::zuv::battle::BattleConfig)
