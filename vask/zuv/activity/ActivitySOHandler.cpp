/*
 * Takes the activity module's server replies and sends them down two paths. Sign, claim and switch
 * replies are passed on untouched to the sink set for their operation through SetReplySink. Fund
 * and remind replies are applied here to FundOwner, and the fund event fires afterwards so that
 * its listeners read the new state. A sink has to be set before its replies arrive, since a reply
 * without one is not kept for later.
 */
#include "vask/zuv/activity/ActivitySOHandler.h"

#include <string>

#include "LudraEngine/Debug.h"
#include "vask/dto/FundDTO.h"
#include "vask/dto/FundInfoDTO.h"
#include "vask/dto/RemindDTO.h"
#include "vask/zuv/activity/ActivityEvents.h"
#include "vask/zuv/activity/Fund.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/netx/ZuvResponse.h"
#include "vask/zuv/basal/playerevents/PlayerEvents.h"
#include "vask/zuv/basal/server/Services.h"
#include "vask/zuv/context/Zuv.h"

namespace vask::zuv::activity
{
using basal::domain::DomainUtil;

void ActivitySOHandler::OnInit()
{
    using server::ActivityService;
    using server::FundService;
    using server::PlayerService;
    using server::SignService;
    // Registers for successful replies only. The fund handlers still test the result themselves,
    // which also covers calls that do not come through a listener.
    constexpr auto ok = basal::SOListenType::SUCCEED;
    AddListen(SignService::OPERATION_ID_GetSignRecord, Callback::Bind<&ActivitySOHandler::GetSignRecordHandler>(this), ok);
    AddListen(SignService::OPERATION_ID_GetSignReward, Callback::Bind<&ActivitySOHandler::GetSignRewardHandler>(this), ok);
    AddListen(SignService::OPERATION_ID_GetOpenServiceSignReward,
              Callback::Bind<&ActivitySOHandler::GetOpenGiftRewardHandler>(this), ok);
    AddListen(FundService::OPERATION_ID_Buy, Callback::Bind<&ActivitySOHandler::BuyFundHandler>(this), ok);
    AddListen(FundService::OPERATION_ID_GainAward, Callback::Bind<&ActivitySOHandler::GainAwardHandler>(this), ok);
    AddListen(PlayerService::OPERATION_ID_CheckRemind, Callback::Bind<&ActivitySOHandler::CheckRemindHandler>(this), ok);
    AddListen(ActivityService::OPERATION_ID_GetActivitySwitches,
              Callback::Bind<&ActivitySOHandler::GetActivitySwitchesHandler>(this), ok);
}

// There is one sink per operation: a second one replaces the first, and null removes the entry, so
// that later replies count as dropped again.
void ActivitySOHandler::SetReplySink(int32_t operationID, Sink* sink)
{
    if (replySinks == nullptr)
        replySinks = Kelto::New<SinkMap>();
    if (sink != nullptr)
        replySinks->set_Item(operationID, sink);
    else
        replySinks->Remove(operationID);
}

// The sink gets the reply as it came, without a test for success or null, so checking the result
// is the sink's task.
void ActivitySOHandler::Forward(int32_t operationID, basal::ZuvResponse* response)
{
    Sink* sink = nullptr;
    if (replySinks != nullptr && replySinks->TryGetValue(operationID, sink) && sink != nullptr)
    {
        sink->Invoke(response);
        return;
    }
    if (droppedOnce == nullptr)
        droppedOnce = Kelto::New<Logged>();
    // The warning is logged once per operation id; further dropped replies of that operation stay
    // silent.
    if (!droppedOnce->ContainsKey(operationID))
    {
        droppedOnce->set_Item(operationID, true);
        LudraEngine::Debug::LogWarning(Kelto::Str("No owner takes the replies of operation " + std::to_string(operationID) +
                                                  " yet; they are dropped"));
    }
}

void ActivitySOHandler::GetSignRecordHandler(basal::ZuvResponse* response)
{
    Forward(server::SignService::OPERATION_ID_GetSignRecord, response);
}

void ActivitySOHandler::GetSignRewardHandler(basal::ZuvResponse* response)
{
    Forward(server::SignService::OPERATION_ID_GetSignReward, response);
}

void ActivitySOHandler::GetOpenGiftRewardHandler(basal::ZuvResponse* response)
{
    Forward(server::SignService::OPERATION_ID_GetOpenServiceSignReward, response);
}

void ActivitySOHandler::GetActivitySwitchesHandler(basal::ZuvResponse* response)
{
    Forward(server::ActivityService::OPERATION_ID_GetActivitySwitches, response);
}

namespace
{
void FundChanged(System::Object* sender)
{
    ActivityEventsEx::GetOnFundOwnerChanged()->Trigger(sender, Kelto::New<vask::core::EventArgs>());
}
}  // namespace

void ActivitySOHandler::BuyFundHandler(basal::ZuvResponse* response)
{
    if (response == nullptr || !response->get_Succeed())
        return;
    auto* info = response->GetDTO<dto::FundInfoDTO>();
    auto* owner = DomainUtil::GD<FundOwner>();
    // A reply without a body, or one arriving before the owner is registered, changes nothing and
    // fires no event.
    if (info == nullptr || owner == nullptr)
        return;
    owner->ApplyFundInfo(info);
    FundChanged(this);
}

void ActivitySOHandler::GainAwardHandler(basal::ZuvResponse* response)
{
    if (response == nullptr || !response->get_Succeed())
        return;
    auto* record = response->GetDTO<dto::FundDTO>();
    auto* owner = DomainUtil::GD<FundOwner>();
    // The growth fund must be loaded, because its id decides below which of the two funds the
    // reply replaces.
    if (record == nullptr || owner == nullptr || owner->Fund == nullptr)
        return;
    Fund* claimed = Fund::Create(record);
    // The claimed fund is replaced as a whole by a new object, so a Fund pointer kept from before
    // is out of date. Any id other than the growth fund's goes to WholeFund, without comparing it
    // to that fund's own id.
    if (record->get_itemID() == owner->Fund->ItemID)
        owner->Fund = claimed;
    else
        owner->WholeFund = claimed;
    FundChanged(this);
    // Asked only after the replacement, so the claim just answered is counted. When it was the
    // last award, the player's activity event fires too, after the fund event.
    if (owner->GainAllAward())
        player::PlayerEventsEX::GetPlayerEvents(nullptr)->onUpdateActivity->Trigger(this, nullptr);
}

// The reply carries a single count of fund buyers, which is written to both funds.
void ActivitySOHandler::CheckRemindHandler(basal::ZuvResponse* response)
{
    if (response == nullptr || !response->get_Succeed())
        return;
    auto* remind = response->GetDTO<dto::RemindDTO>();
    auto* owner = DomainUtil::GD<FundOwner>();
    if (remind == nullptr || owner == nullptr || owner->Fund == nullptr)
        return;
    owner->Fund->BuyNum = remind->get_accBuyFundNum();
    // The welfare fund comes with the growth fund; a server that sent only
    // the one leaves the other out here.
    if (owner->WholeFund != nullptr)
        owner->WholeFund->BuyNum = remind->get_accBuyFundNum();
    FundChanged(this);
}

// The kind is sent as its number, and a reply is told apart by this request parameter. No callback
// is given, so the reply is handled by GetSignRecordHandler alone.
void ActivitySOHandler::RequestData(basal::domain::ZuvItemType type)
{
    Kelto::NotNull(Zuv::GetService<server::SignService>())->GetSignRecord(static_cast<int32_t>(type), nullptr);
}
}  // namespace vask::zuv::activity

KELTO_DEFINE(vask::zuv::activity::ActivitySOHandler)
