/*
 * Listens for replies to the family request and moves their trials into TrialOwner. The event goes
 * out only after ApplyTrialInfo, so a listener that reads the owner's list sees the new trials.
 */
#include "vask/zuv/trial/TrialSOHandler.h"

#include "vask/dto/TrialInfoDTO.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/netx/ZuvResponse.h"
#include "vask/zuv/basal/server/Services.h"
#include "vask/zuv/trial/Trial.h"
#include "vask/zuv/trial/TrialEvents.h"

namespace vask::zuv::trial
{
void TrialSOHandler::OnInit()
{
    AddListen(server::TrialService::OPERATION_ID_GetTrialClassifyInfo,
              Callback::Bind<&TrialSOHandler::GetTrialClassifyInfoHandler>(this), basal::SOListenType::SUCCEED);
}

void TrialSOHandler::GetTrialClassifyInfoHandler(basal::ZuvResponse* response)
{
    // Tested here as well as by the SUCCEED subscription, because a direct call with a failed
    // reply must also leave the owner alone.
    if (response == nullptr || !response->get_Succeed())
        return;
    auto* info = response->GetDTO<dto::TrialInfoDTO>();
    auto* owner = basal::domain::DomainUtil::GD<TrialOwner>();
    if (info == nullptr || owner == nullptr)
        return;
    owner->ApplyTrialInfo(info);
    TrialEvents::get_INS()->onChangedTrialDomain->Trigger(this, Kelto::New<vask::core::EventArgs>());
}
}  // namespace vask::zuv::trial

KELTO_DEFINE(vask::zuv::trial::TrialSOHandler)
