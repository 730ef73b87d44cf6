/*
 * Writes two kinds of server reply into the shared campaign state. OnInit binds each operation to
 * its method; both methods still test the response, fetch their record through DomainUtil::GD and
 * leave when the message or the record is missing. The mop-up reply refills CampaignMopUpAwardInfo
 * and raises no event here, while the bought challenge goes through CampaignSync into
 * CampaignOwner before listeners hear of it.
 */
#include "vask/zuv/campaign/module/CampaignSOHandler.h"

#include "vask/dto/AwardListDTO.h"
#include "vask/dto/CampaignLevelsDTO.h"
#include "vask/dto/CampaignMopUpAwardDTO.h"
#include "vask/dto/CampaignMopUpDTO.h"
#include "vask/zuv/basal/domain/Awards.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/netx/ZuvResponse.h"
#include "vask/zuv/basal/server/Services.h"
#include "vask/zuv/campaign/module/CampaignEvents.h"
#include "vask/zuv/campaign/module/CampaignState.h"
#include "vask/zuv/campaign/module/CampaignSync.h"

namespace vask::zuv::campaign
{
using basal::domain::DomainUtil;

void CampaignSOHandler::OnInit()
{
    using server::CampaignService;
    AddListen(CampaignService::OPERATION_ID_MopUp, Callback::Bind<&CampaignSOHandler::GetMopUpInfoHandler>(this),
              basal::SOListenType::SUCCEED);
    AddListen(CampaignService::OPERATION_ID_BuyChallangeTimes,
              Callback::Bind<&CampaignSOHandler::UpdateCampaignLevel>(this), basal::SOListenType::SUCCEED);
}

void CampaignSOHandler::GetMopUpInfoHandler(basal::ZuvResponse* response)
{
    if (response == nullptr || !response->get_Succeed())
        return;
    auto* result = response->GetDTO<dto::CampaignMopUpDTO>();
    auto* record = DomainUtil::GD<CampaignMopUpAwardInfo>();
    if (result == nullptr || record == nullptr)
        return;
    // No extra awards: an empty list, not the last mop-up's.
    record->ExtendAwardList = basal::domain::AwardList::Create(result->get_extendAwardList());
    // Emptied in place, not replaced, so code that holds the list sees the new mop-up and no
    // sweeps of the last one.
    record->CampaignMopUpAwardList->Clear();
    auto* sweeps = result->get_awardList();
    for (int32_t i = 0, n = sweeps == nullptr ? 0 : sweeps->get_Count(); i < n; ++i)
    {
        // A sweep without awards is still added, so entry i of the list stays sweep i of the
        // reply: three sweeps with the second empty give three entries.
        auto* sweep = Kelto::New<CampaignMopUpAward>();
        dto::CampaignMopUpAwardDTO* entry = sweeps->get_Item(i);
        if (entry != nullptr && entry->get_awardList() != nullptr)
            sweep->AwardList = basal::domain::AwardList::Create(entry->get_awardList());
        record->CampaignMopUpAwardList->Add(sweep);
    }
}

void CampaignSOHandler::UpdateCampaignLevel(basal::ZuvResponse* response)
{
    if (response == nullptr || !response->get_Succeed())
        return;
    auto* message = response->GetDTO<dto::CampaignLevelsDTO>();
    auto* owner = DomainUtil::GD<CampaignOwner>();
    if (message == nullptr || owner == nullptr)
        return;
    if (CampaignLevelInfo* level = CampaignSync::SetCampaignLevelsInfo(message))
        owner->UpdateCampaignLevelInfo(level);
    // Raised after the level is stored, so that listeners reading CampaignOwner find the new
    // state; it is raised even when there was no level to store.
    CampaignEvents::get_INS()->onChangedCampaignDomain->Trigger(this, nullptr);
}
}  // namespace vask::zuv::campaign

KELTO_DEFINE(vask::zuv::campaign::CampaignSOHandler)
