/*
 * Copies the expedition service's successful replies into the registered ExpeditionOwner. The info
 * and reset replies share one handler, which rebuilds both level maps, stores the limits and the
 * cost and then raises OnChangedExpeditionInfo. The two award replies store their awards in
 * ChallangeAwardList and raise no event here; the challenge one also rebuilds the challenge
 * levels. Nothing is merged: a map is cleared and then filled from the reply, so levels the server
 * leaves out are gone.
 */
#include "vask/zuv/expedition/ExpeditionSOHandler.h"

#include <string>

#include "LudraEngine/Debug.h"
#include "vask/dto/ActionResultDTO.h"
#include "vask/dto/AwardListDTO.h"
#include "vask/dto/ExpeditionChallangeAwardDTO.h"
#include "vask/dto/ExpeditionChallangeLevelsDTO.h"
#include "vask/dto/ExpeditionChallangeLevelsListDTO.h"
#include "vask/dto/ExpeditionDTO.h"
#include "vask/dto/ExpeditionLevelsDTO.h"
#include "vask/zuv/basal/domain/Awards.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/netx/ZuvResponse.h"
#include "vask/zuv/basal/server/Services.h"
#include "vask/zuv/expedition/ExpeditionEvents.h"
#include "vask/zuv/expedition/ExpeditionOwner.h"
#include "vask/zuv/expedition/ExpeditionSync.h"

namespace vask::zuv::expedition
{
using basal::domain::DomainUtil;
using Service = server::ExpeditionService;

void ExpeditionSOHandler::OnInit()
{
    const auto succeed = basal::SOListenType::SUCCEED;
    AddListen(Service::OPERATION_ID_GetExpeditionInfo, Callback::Bind<&ExpeditionSOHandler::GetExpeditonInfo>(this), succeed);
    // Uses the info handler because a reset is answered with the same ExpeditionDTO, the whole new
    // state.
    AddListen(Service::OPERATION_ID_ResetExpedition, Callback::Bind<&ExpeditionSOHandler::GetExpeditonInfo>(this), succeed);
    AddListen(Service::OPERATION_ID_GainLevelsAward, Callback::Bind<&ExpeditionSOHandler::GetGainLevelsAward>(this), succeed);
    AddListen(Service::OPERATION_ID_GainChallangeLevelsAward,
              Callback::Bind<&ExpeditionSOHandler::GetExpeditionChallangeLevelInfo>(this), succeed);
}

// Only adds, so callers clear the map first. A null list adds nothing. Null records are skipped
// but count towards the limit: of 1200 entries, only indices 0 to 999 are looked at.
void ExpeditionSOHandler::AddChallangeLevels(ExpeditionOwner* owner, dto::ExpeditionChallangeLevelsListDTO* list)
{
    auto* levels = list != nullptr ? list->get_challangeLevelsList() : nullptr;
    for (int32_t i = 0, n = levels != nullptr ? levels->get_Count() : 0; i < n && i < ExpeditionOwner::kMaxLevels; ++i)
        if (dto::ExpeditionChallangeLevelsDTO* record = levels->get_Item(i))
        {
            ExpeditionChallangeLevelInfo* level = ExpeditionSync::SetExpeditionChallangeLevelsInfo(record);
            // Create makes a list even from null, so without this test a passed level with no
            // award would answer true to HasPassAward.
            if (record->get_award() != nullptr)
                level->PassAward = basal::domain::AwardList::Create(record->get_award());
            owner->UpdateExpeditionChallangeLevel(level);
        }
}

void ExpeditionSOHandler::GetExpeditonInfo(basal::ZuvResponse* response)
{
    if (response == nullptr || !response->get_Succeed())
        return;
    auto* reply = response->GetDTO<dto::ExpeditionDTO>();
    auto* owner = DomainUtil::GD<ExpeditionOwner>();
    if (reply == nullptr || owner == nullptr)
        return;
    // Cleared only after the reply and the owner are known to be there, so an unusable reply
    // leaves the old levels in place.
    owner->ClearExpeditionChallangeLevelMap();
    owner->ClearExpeditionLevelMap();
    AddChallangeLevels(owner, reply->get_challangeLevelsList());
    auto* levels = reply->get_levelsList();
    for (int32_t i = 0, n = levels != nullptr ? levels->get_Count() : 0; i < n && i < ExpeditionOwner::kMaxLevels; ++i)
        if (dto::ExpeditionLevelsDTO* record = levels->get_Item(i))
        {
            ExpeditionLevelInfo* level = ExpeditionSync::SetExpeditionLevelsInfo(record);
            // Must come before the update, which would make the key present in any case. The map
            // was just cleared, so a hit means a duplicate within this reply.
            if (owner->HasExpeditionLevel(level->TeamID))
                LudraEngine::Debug::LogWarning(Kelto::Str("expedition: two levels of the guard team " +
                                                          std::to_string(level->TeamID) + "; the later one is kept"));
            owner->UpdateExpeditionLevel(level);
        }
    // The setter stores the limit as sent, while get_MaxRevive gives the revives left, so reading
    // it back can give a smaller number.
    owner->set_MaxRevive(reply->get_maxRevive());
    owner->ResetTimes = reply->get_resetTimes();
    // A reply without a reset cost leaves none.
    owner->ResetCost = reply->get_resetCost() != nullptr ? basal::domain::ActionResult::Create(reply->get_resetCost()) : nullptr;
    // Raised last, so listeners that read the owner find levels, limits and cost from the same
    // reply.
    ExpeditionEvents::get_INS()->OnChangedExpeditionInfo->Trigger(this, Kelto::New<vask::core::EventArgs>());
}

void ExpeditionSOHandler::GetGainLevelsAward(basal::ZuvResponse* response)
{
    if (response == nullptr || !response->get_Succeed())
        return;
    if (auto* owner = DomainUtil::GD<ExpeditionOwner>())
        owner->ChallangeAwardList = basal::domain::AwardList::Create(response->GetDTO<dto::AwardListDTO>());
}

void ExpeditionSOHandler::GetExpeditionChallangeLevelInfo(basal::ZuvResponse* response)
{
    if (response == nullptr || !response->get_Succeed())
        return;
    auto* reply = response->GetDTO<dto::ExpeditionChallangeAwardDTO>();
    auto* owner = DomainUtil::GD<ExpeditionOwner>();
    if (reply == nullptr || owner == nullptr)
        return;
    owner->ChallangeAwardList = basal::domain::AwardList::Create(reply->get_award());
    // The reply carries the challenge levels that remain after the award, so the map is rebuilt
    // from it. The chain of guard levels is not touched.
    owner->ClearExpeditionChallangeLevelMap();
    AddChallangeLevels(owner, reply->get_levelsList());
}
}  // namespace vask::zuv::expedition

KELTO_DEFINE(vask::zuv::expedition::ExpeditionSOHandler)
