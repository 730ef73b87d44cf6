/*
 * Carries out what a player can do with one campaign level: challenge it, buy more challenges or
 * mop it up; it also orders the level's preview awards. Each action reads the level's state
 * through the owner and checks its conditions, and a refusal ends in a tip or a box. A mop-up runs
 * from Refuses through JudgeSweepCard to SendMopUp, directly or by way of a confirm box. Count,
 * onMopped and onBought carry the request across that box, so they are set before it opens. The
 * row must be set before an action is called.
 */
#include "vask/zuv/campaign/ui/LevelChallenge.h"

#include "Runtime/Kelto/System/Text/CompositeFormat.h"
#include "vask/zuv/basal/Attr.h"
#include "vask/zuv/basal/domain/Awards.h"
#include "vask/zuv/basal/domain/DomainHost.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/domain/Resources.h"
#include "vask/zuv/basal/netx/ZuvResponse.h"
#include "vask/zuv/basal/rows/ZuvCampaignLevelsModel.h"
#include "vask/zuv/basal/rows/ZuvFighterModelLiterals.h"
#include "vask/zuv/basal/server/Services.h"
#include "vask/zuv/basal/shared/ConfirmBoxManager.h"
#include "vask/zuv/basal/view/ZuvLudraUtil.h"
#include "vask/zuv/campaign/module/CampaignState.h"
#include "vask/zuv/campaign/ui/CampaignScreenParts.h"
#include "vask/zuv/campaign/ui/ZuvCampaignUiLiterals.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/formation/FormationOwner.h"
#include "vask/zuv/formation/ZuvFormationLiterals.h"
#include "vask/zuv/modules/package/Goods.h"
#include "vask/zuv/modules/package/GoodsModel.h"
#include "vask/zuv/modules/package/GoodsTypes.h"

namespace vask::zuv::campaign
{
namespace
{
using parts::PartOf;
using parts::Write;
using parts::Reposition;
using parts::Format;
namespace L = LudraLiterals;
using basal::ZuvLudraUtil;
using basal::domain::DomainHost;
using basal::domain::DomainUtil;
using main::ConfirmBoxManager;
using main::ConfirmBoxType;
using Action = Kelto::Delegate<void()>;

// A null second argument is left out, so the box gets an array of one and not a trailing null.
void OpenBox(ConfirmBoxType type, System::Object* first, System::Object* second = nullptr)
{
    auto* params = Kelto::Array<System::Object*>::New(second != nullptr ? 2 : 1);
    (*params)[0] = first;
    if (second != nullptr)
        (*params)[1] = second;
    ConfirmBoxManager::GetInstance()->OpenConfirmBox(type, params);
}

void Tip(const char* text)
{
    ZuvLudraUtil::ShowLabelTip(Kelto::Str(text));
}
}  // namespace

CampaignOwner* LevelChallenge::Owner()
{
    return Kelto::NotNull(DomainUtil::GD<CampaignOwner>());
}

// Looked up again on each call, so the checks see the current counts. The callers here put the
// result through NotNull, as they cannot go on without a level state.
CampaignLevelInfo* LevelChallenge::GetLevel()
{
    ZuvCampaignLevelsModel* level = Kelto::NotNull(row.Get());
    return Owner()->GetCampaignLevelInfo(level->GetCampaignType(), level->get_Chapter(), level->get_ItemID());
}

int32_t LevelChallenge::GetSweepCardNum()
{
    auto* goods = DomainUtil::GD<package::GoodsOwner>();
    if (goods == nullptr)
        return 0;
    auto* cards = goods->GetGoodsListByGoodsType(package::GoodsType::SWEEP_CARD);
    return cards == nullptr || cards->get_Count() == 0 ? 0 : cards->get_Item(0)->Number;
}

int32_t LevelChallenge::GetEnergyNum()
{
    auto* resources = DomainUtil::get_ResourceOwner();
    return resources == nullptr ? 0 : resources->GetResourceNum(basal::domain::ResourcesType::ENERGY);
}

void LevelChallenge::LackOfEnergy()
{
    OpenBox(ConfirmBoxType::BUY_RES_BOX, Kelto::Box(basal::domain::ResourcesType::ENERGY));
    Tip(L::kCampaignNoEnergyTip);
}

// Nothing is spent here. Once a challenge is left and the energy covers the cost (6 is enough for
// a cost of 6), the formation opens with the level's id and the campaign formation kind.
void LevelChallenge::Challenge()
{
    CampaignLevelInfo* level = Kelto::NotNull(GetLevel());
    if (level->RemainTimers < 1)
        return Tip(L::kCampaignNoChallengeTip);
    if (GetEnergyNum() < level->GetChallangeCostNum())
        return LackOfEnergy();
    auto* bag = Kelto::New<basal::Attr>();
    bag->Set(Kelto::Str(L::kCampaignLevelKey), Kelto::Box(level->ItemID));
    bag->Set(Kelto::Str(L::kFormationKindKey), Kelto::Box(static_cast<int32_t>(fighter::FormationID::CAMPAIGN)));
    Kelto::NotNull(DomainUtil::GD<formation::FormationOwner>())->OpenFormation(bag);
}

// At the limit, say 2 bought of 2, a separate box gets the two numbers and onBought keeps its old
// value. Otherwise the request waits for the confirm box, where a level without a cost is quoted
// as 0.
void LevelChallenge::BuyTimes(Callback* bought)
{
    CampaignLevelInfo* level = Kelto::NotNull(GetLevel());
    if (level->BuyTimes >= level->BuyLimitTimes)
        return OpenBox(ConfirmBoxType::BUY_ELITE_REST_BOX, Kelto::Box(level->BuyTimes), Kelto::Box(level->BuyLimitTimes));
    onBought = bought;
    basal::domain::DemandResult* price =
        level->BuyTimeCost != nullptr ? level->BuyTimeCost->GetFirstResourceDemandResult() : nullptr;
    System::Object* args[4] = {Kelto::Box(price != nullptr ? price->GetExpectValue() : 0),
                               price != nullptr ? static_cast<System::Object*>(price->GetName()) : Kelto::Str(""),
                               Kelto::Box(level->BuyTimes), Kelto::Box(level->BuyLimitTimes)};
    OpenBox(ConfirmBoxType::DEFAULT_BOX, Kelto::FormatComposite(Kelto::Str(L::kCampaignBuyTimesConfirm), args, 4),
            Action::Bind<&LevelChallenge::SendBuy>(this));
}

void LevelChallenge::SendBuy()
{
    Kelto::NotNull(Zuv::GetService<server::CampaignService>())->BuyChallangeTimes(row->get_ItemID(), onBought);
}

// Count has to be set first. With a cost of 6 and a Count of 5, 30 energy passes and 29 does not.
bool LevelChallenge::IsSatisfyEnergy()
{
    return GetEnergyNum() >= Kelto::NotNull(GetLevel())->GetChallangeCostNum() * Count;
}

// Returns true when the mop-up is turned down, and the player has then already been told why. The
// first condition that fails decides the message: player level, challenges left, energy, VIP
// level. The again flag changes only how the last two are told.
bool LevelChallenge::Refuses(int32_t count, bool again)
{
    CampaignLevelInfo* level = Kelto::NotNull(GetLevel());
    if (DomainHost::GetPlayerLevel() < level->GetMopUpLimitLevel())
    {
        ZuvLudraUtil::ShowLabelTip(Format(L::kCampaignMopUpLevelTip, level->GetMopUpLimitLevel()));
        return true;
    }
    if (level->RemainTimers < 1)
    {
        Tip(L::kCampaignNoChallengeTip);
        return true;
    }
    // Set before IsSatisfyEnergy, which multiplies by it; JudgeSweepCard and SendMopUp rely on it
    // afterwards.
    Count = count;
    if (!IsSatisfyEnergy())
    {
        if (again)
            OpenBox(ConfirmBoxType::BUY_RES_BOX, Kelto::Box(basal::domain::ResourcesType::ENERGY));
        else
            LackOfEnergy();
        return true;
    }
    // A single mop-up needs no VIP level.
    if (Count > 1 && DomainHost::GetVipLevel() < level->GetVipMopLevel())
    {
        ZuvLudraUtil::ShowLabelTip(again ? static_cast<System::String*>(Kelto::Str(L::kCampaignVipMopAgainTip))
                                         : Format(L::kCampaignVipMopTip, level->GetVipMopLevel()));
        return true;
    }
    return false;
}

void LevelChallenge::Sweep(int32_t count, Callback* mopped)
{
    if (Refuses(count, false))
        return;
    onMopped = mopped;
    JudgeSweepCard();
}

void LevelChallenge::SweepAgain(int32_t count, Callback* mopped)
{
    if (Refuses(count, true))
        return;
    onMopped = mopped;
    JudgeSweepCard();
}

void LevelChallenge::JudgeSweepCard()
{
    // Ten mop-ups with ten cards are sent at once; with nine cards the confirm box comes first and
    // SendMopUp waits for it.
    if (GetSweepCardNum() >= Count)
        return SendMopUp();
    // Diamonds stand in for the missing cards.
    OpenBox(ConfirmBoxType::DEFAULT_BOX, Format(L::kCampaignSweepDiamondConfirm, Count * row->get_MopUpCostDiamondNum()),
            Action::Bind<&LevelChallenge::SendMopUp>(this));
}

void LevelChallenge::SendMopUp()
{
    // Set before the request goes out, so the owner already names the level when the callback
    // runs.
    Owner()->CurrSweepItemID = row->get_ItemID();
    Kelto::NotNull(Zuv::GetService<server::CampaignService>())->MopUp(row->get_ItemID(), Count, onMopped);
}

// Positive when b has the higher quality value, which puts b first. Both awards need a goods row;
// CheckCampare compares only such entries.
int32_t LevelChallenge::Campare(basal::domain::Award* a, basal::domain::Award* b)
{
    auto* first = Kelto::NotNull(a)->GetModel<package::GoodsModel>();
    auto* second = Kelto::NotNull(b)->GetModel<package::GoodsModel>();
    return static_cast<int32_t>(Kelto::NotNull(second)->GetQuality()) -
           static_cast<int32_t>(Kelto::NotNull(first)->GetQuality());
}

// Builds new awards with amount 0 and leaves the given list as it is. Null entries are dropped,
// and a null list gives an empty result.
LevelChallenge::Awards* LevelChallenge::CheckCampare(Awards* list)
{
    auto* stones = Kelto::New<Awards>();
    auto* goods = Kelto::New<Awards>();
    auto* rest = Kelto::New<Awards>();
    for (int32_t i = 0, n = list != nullptr ? list->get_Count() : 0; i < n; ++i)
    {
        basal::domain::Award* entry = list->get_Item(i);
        if (entry == nullptr)
            continue;
        // An entry whose item has no row goes last with the other non-goods,
        // as an empty icon: the preview keeps its length.
        System::String* alias = entry->alias;
        auto* award = System::String::IsNullOrEmpty(alias) ? Kelto::New<basal::domain::Award>(int32_t{entry->itemID}, int32_t{0})
                                                            : Kelto::New<basal::domain::Award>(alias, int32_t{0});
        auto* row = dynamic_cast<package::GoodsModel*>(award->GetModel());
        if (row == nullptr)
        {
            rest->Add(award);
            continue;
        }
        if (row->GetGoodsType() == package::GoodsType::SOUL_STONE)
        {
            stones->Add(award);
            continue;
        }
        // Kept in order among equals, so the icons do not swap between refreshes.
        int32_t at = goods->get_Count();
        // With qualities 5 and 2 in place, a 3 steps past the 2 (3 - 2 = 1) and stops at the 5 (3
        // - 5 = -2), giving 5, 3, 2. A second 3 stops behind the first, where the difference is 0.
        while (at > 0 && Campare(goods->get_Item(at - 1), award) > 0)
            --at;
        goods->Insert(at, award);
    }
    // The soul stones, in the order they came, open the result; the goods by falling quality and
    // then the rest are appended to that same list.
    for (int32_t i = 0; i < goods->get_Count(); ++i)
        stones->Add(goods->get_Item(i));
    for (int32_t i = 0; i < rest->get_Count(); ++i)
        stones->Add(rest->get_Item(i));
    return stones;
}
}  // namespace vask::zuv::campaign

KELTO_DEFINE(vask::zuv::campaign::LevelChallenge)
