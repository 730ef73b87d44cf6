/*
 * Keeps the sign-in rows a server record brings and turns sign-in replies into new rows, change
 * events and reward pop-ups. Install is the way in: it hooks the three reply handlers and the open
 * and red-dot tests into static tables, and the rest runs from there. A record reply refills the
 * owner picked by its request's first parameter and then triggers that owner's event. A claim
 * reply alters no row itself; it asks for the record again, so a row's state changes when the next
 * record arrives. Owners are looked up at each call and may be absent.
 */
#include "vask/zuv/activity/Sign.h"

#include <string>

#include "LudraEngine/Debug.h"
#include "Runtime/Kelto/Runtime/KeltoEnumMembers.h"
#include "vask/dto/AwardListDTO.h"
#include "vask/dto/SignRecordDTO.h"
#include "vask/dto/SignRewardItemDTO.h"
#include "vask/zuv/activity/ActivityEvents.h"
#include "vask/zuv/activity/ActivitySOHandler.h"
#include "vask/zuv/activity/ActivityTypes.h"
#include "vask/zuv/basal/domain/Awards.h"
#include "vask/zuv/basal/domain/DomainHost.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/netx/ZuvRequest.h"
#include "vask/zuv/basal/netx/ZuvResponse.h"
#include "vask/zuv/basal/server/Services.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/mission/MissionGoodsReward.h"

namespace vask::zuv::activity
{
KELTO_DEFINE_ENUM_MEMBERS(SignState, ::Kelto::kGameAssembly, "vask.zuv.activity", "SignState",
                          Kelto::Member("LOCK", SignState::LOCK), Kelto::Member("FINISHED", SignState::FINISHED),
                          Kelto::Member("REWARDED", SignState::REWARDED))

using basal::domain::DomainUtil;

bool Sign::get_DoubleAward()
{
    // The -1 test is needed because any level from 0 up is also >= -1, which would turn "never"
    // into "for everyone". With a doubling level of 5, VIP 4 gives false and VIP 5 gives true.
    return DoubleAwardVipLevel != -1 && basal::domain::DomainHost::GetVipLevel() >= DoubleAwardVipLevel;
}

void SignOwner::Ctor()
{
    // The list keeps the order the rows came in and the map finds them by id; both point to the
    // same Sign objects and must hold the same rows.
    signList = Kelto::New<Signs>();
    signMap = Kelto::New<SignMap>();
}

void SignOwner::Clear()
{
    // Both are emptied together: an id left in the map would make AddSign refuse that row of the
    // next record.
    signList->Clear();
    signMap->Clear();
}

void SignOwner::AddSign(Sign* sign)
{
    Kelto::NotNull(sign);
    // Tested before either container is touched. Without it, set_Item would replace the earlier
    // row in the map while the list kept both.
    if (signMap->ContainsKey(sign->ItemID))
    {
        LudraEngine::Debug::LogWarning(Kelto::Str("A sign-in record repeats the row " + std::to_string(sign->ItemID) +
                                                  "; the first is kept"));
        return;
    }
    signList->Add(sign);
    signMap->set_Item(sign->ItemID, sign);
}

bool SignOwner::HasFinished()
{
    for (int32_t i = 0, n = signList->get_Count(); i < n; ++i)
        if (signList->get_Item(i)->get_CanGetAward())
            return true;
    return false;
}

bool SignOwner::IsAllFinished()
{
    const int32_t n = signList->get_Count();
    for (int32_t i = 0; i < n; ++i)
        if (!signList->get_Item(i)->get_Rewarded())
            return false;
    // No rows would pass the loop untouched. The n > 0 keeps an owner that has no record yet from
    // counting as fully claimed, which would make GiftStillOffered withdraw the gift.
    return n > 0;
}

int32_t OpenGiftSignComparer::Compare(Sign* a, Sign* b)
{
    Kelto::NotNull(a);
    Kelto::NotNull(b);
    const bool ca = a->get_CanGetAward(), cb = b->get_CanGetAward();
    if (ca && cb)
        return a->ItemID - b->ItemID;
    // One of the two is claimable. If it is b, the result is 1 - 0 = 1 and b goes first; if it is
    // a, the result is -1.
    if (ca != cb)
        return (cb ? 1 : 0) - (ca ? 1 : 0);
    const bool ra = a->get_Rewarded(), rb = b->get_Rewarded();
    if (ra == rb)
        return a->ItemID - b->ItemID;
    // Neither is claimable here, so a claimed row goes behind the other: claimed row 4 against
    // locked row 6 gives 1, and 6 comes first despite its higher id.
    return (ra ? 1 : 0) - (rb ? 1 : 0);
}

namespace
{
// The first parameter of the request a reply answers, as a 32-bit number;
// none without one.
bool FirstParam(basal::ZuvResponse* response, int32_t& value)
{
    basal::ZuvRequest* request = response->request;
    auto* params = request != nullptr ? request->paramList.Get() : nullptr;
    System::Object* first = params != nullptr && params->get_Count() > 0 ? params->get_Item(0) : nullptr;
    // The class is compared exactly before unboxing, so a boxed number of another width is turned
    // down. On false the value is left as the caller set it.
    if (first == nullptr || first->GetKeltoClass() != Kelto::ClassOf<int32_t>())
        return false;
    value = *Kelto::Unbox<int32_t>(first);
    return true;
}

void AskRecord(int32_t kind)
{
    // No callback is passed, because the reply is handled by the sink that Install sets for this
    // operation.
    if (auto* signs = Zuv::GetService<server::SignService>())
        signs->GetSignRecord(kind, nullptr);
}

void Changed(ActivityEventsEx::E* event)
{
    event->Trigger(nullptr, Kelto::New<vask::core::EventArgs>());
}
}  // namespace

Sign* SignReplies::CreateSign(dto::SignRewardItemDTO* item)
{
    Kelto::NotNull(item);
    auto* sign = Kelto::New<Sign>();
    sign->ItemID = item->get_itemID();
    sign->SignNum = item->get_signNum();
    sign->DoubleAwardVipLevel = item->get_doubleRewardVipLevel();
    // The number is cast unchecked. One outside 1 to 3 is neither claimable nor claimed, so the
    // row sorts with the locked ones and keeps IsAllFinished false.
    sign->State = static_cast<SignState>(item->get_state());
    // Starts as an empty list, so the pack is built on a list even when the row carries no awards.
    auto* awards = Kelto::New<basal::domain::AwardList::List>();
    if (item->get_awardList() != nullptr)
        awards = basal::domain::AwardList::Create(item->get_awardList())->GetAwardList();
    sign->AwardPack = Kelto::New<basal::domain::AwardPack>(awards);
    return sign;
}

void SignReplies::SetSignData(SignOwner* owner, dto::SignRecordDTO* record)
{
    Kelto::NotNull(owner)->Clear();
    owner->SignNum = Kelto::NotNull(record)->get_signNum();
    auto* items = record->get_rewardItemList();
    const int32_t n = items != nullptr ? items->get_Count() : 0;
    if (n > SignOwner::kMaxEntries)
        LudraEngine::Debug::LogWarning(Kelto::Str("A sign-in record of " + std::to_string(n) + " rows; the rows past " +
                                                  std::to_string(SignOwner::kMaxEntries) + " are left out"));
    // The limit counts rows read, not rows held: a repeated id uses up a place although AddSign
    // drops it. Of 10001 rows, the last is not looked at.
    for (int32_t i = 0; i < n && i < SignOwner::kMaxEntries; ++i)
        owner->AddSign(CreateSign(items->get_Item(i)));
}

void SignReplies::GetSignRecordHandler(basal::ZuvResponse* response)
{
    if (response == nullptr || !response->get_Succeed())
        return;
    auto* record = response->GetDTO<dto::SignRecordDTO>();
    if (record == nullptr)
        return;
    // Stays 0 when the request carries no usable parameter. Any kind other than the opening
    // gift's, 0 included, falls through to the daily owner below.
    int32_t kind = 0;
    FirstParam(response, kind);
    if (kind == SignOwner::kOpenGiftKind)
    {
        if (auto* gift = DomainUtil::GD<OpenGiftOwner>())
        {
            SetSignData(gift, record);
            // Triggered after the rows are in place, since the event carries no data and listeners
            // have to read the owner.
            Changed(ActivityEventsEx::GetOnOpenGiftOwnerChange());
        }
        return;
    }
    if (auto* signs = DomainUtil::GD<SignOwner>())
    {
        SetSignData(signs, record);
        Changed(ActivityEventsEx::GetOnSignOwnerChange());
    }
}

void SignReplies::GetSignRewardHandler(basal::ZuvResponse* response)
{
    if (response != nullptr && response->get_Succeed())
        AskRecord(SignOwner::kSignKind);
}

void SignReplies::GetOpenGiftRewardHandler(basal::ZuvResponse* response)
{
    if (response == nullptr || !response->get_Succeed())
        return;
    int32_t itemID = 0;
    auto* gift = DomainUtil::GD<OpenGiftOwner>();
    // For this operation the first parameter is a row id, not a kind. HasSign guards GetSign,
    // which throws for an unknown id, and the pack is read before the new record replaces the
    // rows.
    if (FirstParam(response, itemID) && gift != nullptr && gift->HasSign(itemID))
        mission::MissionUtil::ShowGoodsReward(gift->GetSign(itemID)->AwardPack);
    AskRecord(SignOwner::kOpenGiftKind);
}

namespace
{
bool SignHasFinished()
{
    auto* signs = DomainUtil::GD<SignOwner>();
    return signs != nullptr && signs->HasFinished();
}

bool GiftHasFinished()
{
    auto* gift = DomainUtil::GD<OpenGiftOwner>();
    return gift != nullptr && gift->HasFinished();
}

bool GiftStillOffered()
{
    auto* gift = DomainUtil::GD<OpenGiftOwner>();
    // The gift counts as offered while its owner is absent or still empty; it closes once there
    // are rows and each is claimed.
    return gift == nullptr || !gift->IsAllFinished();
}
}  // namespace

void SignReplies::Install()
{
    using Sink = ActivitySOHandler::Sink;
    using server::SignService;
    ActivitySOHandler::SetReplySink(SignService::OPERATION_ID_GetSignRecord, Sink::FromLambda(&GetSignRecordHandler));
    ActivitySOHandler::SetReplySink(SignService::OPERATION_ID_GetSignReward, Sink::FromLambda(&GetSignRewardHandler));
    ActivitySOHandler::SetReplySink(SignService::OPERATION_ID_GetOpenServiceSignReward,
                                    Sink::FromLambda(&GetOpenGiftRewardHandler));
    using Check = ActivityTypes::Check;
    // The open test comes first and the red-dot test second; the daily sign-in gets no open test
    // of its own.
    ActivityTypes::SetChecks(ActivityType::SIGN, nullptr, Check::FromLambda(&SignHasFinished));
    ActivityTypes::SetChecks(ActivityType::OPEN_GIFT, Check::FromLambda(&GiftStillOffered), Check::FromLambda(&GiftHasFinished));
}
}  // namespace vask::zuv::activity

KELTO_DEFINE(vask::zuv::activity::Sign)
KELTO_DEFINE(vask::zuv::activity::SignOwner)
KELTO_DEFINE(vask::zuv::activity::OpenGiftOwner)
KELTO_DEFINE(vask::zuv::activity::OpenGiftSignComparer)
KELTO_DEFINE(vask::zuv::activity::SignReplies)

::vask::zuv::activity::SignOwner* vask::zuv::basal::domain::DomainUtil::get_SignOwner()
{
    return GD<::vask::zuv::activity::SignOwner>();
}
::vask::zuv::activity::OpenGiftOwner* vask::zuv::basal::domain::DomainUtil::get_OpenGiftOwner()
{
    return GD<::vask::zuv::activity::OpenGiftOwner>();
}
