/*
 * Applies experience goods and skill levels to the local objects at once, tallies each tap in a
 * map keyed by item id, and later turns that map into one service request. The last tap's fiber
 * normally triggers the send, but an empty stack, a full bar at the top level or a lack of coins
 * or skill points sends the batch straight away. Sending clears the map and sets the lock, and the
 * service callback releases it. Both managers are lazily created singletons with the same batching
 * scheme, and they share the tip, event and fiber helpers of the unnamed namespace.
 */
#include "vask/zuv/fighter/module/FighterUpgradeManager.h"

#include "LudraEngine/YieldInstructions.h"
#include "vask/dto/CostGoodsDTO.h"
#include "vask/dto/CostGoodsListDTO.h"
#include "vask/dto/SkillUpgradeRequestDTO.h"
#include "vask/dto/SkillUpgradeRequestListDTO.h"
#include "vask/zuv/basal/domain/Awards.h"
#include "vask/zuv/basal/domain/DomainHost.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/domain/Resources.h"
#include "vask/zuv/basal/netx/ZuvResponse.h"
#include "vask/zuv/basal/server/Services.h"
#include "vask/zuv/basal/shared/ConfirmBoxManager.h"
#include "vask/zuv/basal/shared/MainEvents.h"
#include "vask/zuv/battle/skill/SimpleSkill.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/fighter/module/Fighter.h"
#include "vask/zuv/fighter/module/FighterEvents.h"
#include "vask/zuv/fighter/module/FighterOwner.h"
#include "vask/zuv/fighter/module/ZuvFighterLiterals.h"
#include "vask/zuv/modules/package/Goods.h"
#include "vask/zuv/modules/package/GoodsTypes.h"

namespace vask::zuv::fighter
{
namespace L = LudraLiterals;
using basal::domain::DomainUtil;
using basal::domain::FightAbility;
using basal::domain::FighterType;
using basal::domain::ResourcesType;

namespace
{
// Counted from the last tap, since every tap restarts the wait: taps at 0, 0.3 and 0.6 s give one
// request at 1.1 s.
constexpr float kSendDelay = 0.5f;
constexpr float kTipSeconds = 1.5f;

void ShowTip(System::Object* sender, const char* text)
{
    MainEventsEx::GetMainEvents(nullptr)
        ->onRequestTipBoxOpen->Trigger(sender, TipBoxArgs::Create(Kelto::Str(text), kTipSeconds));
}

void RaiseOwnerChanged(System::Object* sender)
{
    FighterEventsEX::GetFighterEvents(nullptr)
        ->onFighterOwnerChanged->Trigger(sender, Kelto::New<vask::core::EventArgs>());
}

FighterOwner* Roster()
{
    return Kelto::NotNull(DomainUtil::GD<FighterOwner>());
}

// The game's fibers (the context's, as the domain host reaches them).
uint32_t Restart(uint32_t running, Kelto::Enumerator steps)
{
    // Zero means that no fiber is pending. Ending the old one first leaves at most one timer per
    // manager, so a batch is not cut short by an earlier tap's wait.
    if (running != 0)
        basal::domain::DomainHost::EndFiber(running);
    return basal::domain::DomainHost::StartFiber(steps.GetEnumeratorObject());
}
}  // namespace

// Built on first use and then handed out as the same instance, so a caller that changes the list
// changes it for everyone.
FighterUpgradeManager::AbilityTypes* FighterUpgradeManager::get_ABILITY_TYPE_LIST()
{
    if (ABILITY_TYPE_LIST == nullptr)
    {
        auto* list = Kelto::New<AbilityTypes>();
        for (FightAbility type :
             {FightAbility::MAX_HP_GROWTH, FightAbility::ATTACK_GROWTH, FightAbility::PHY_DEF_GROWTH,
              FightAbility::MAG_DEF_GROWTH, FightAbility::MAX_HP, FightAbility::ATTACK, FightAbility::PHY_DEF,
              FightAbility::MAG_DEF, FightAbility::ATT_SPD, FightAbility::CRIT, FightAbility::CRIT_DAM_PCT,
              FightAbility::DECRIT, FightAbility::HIT, FightAbility::AVOID, FightAbility::BLOCK, FightAbility::STRIKE,
              FightAbility::HP_REVERT, FightAbility::MP_REVERT, FightAbility::CURE, FightAbility::MP, FightAbility::STAB})
            list->Add(type);
        ABILITY_TYPE_LIST = list;
    }
    return ABILITY_TYPE_LIST;
}

FighterUpgradeManager* FighterUpgradeManager::GetInstance()
{
    if (INS == nullptr)
        INS = Kelto::New<FighterUpgradeManager>();
    return INS;
}

void FighterUpgradeManager::Ctor()
{
    expMap = Kelto::New<CountMap>();
}

// The lock is tested before the field fighter is assigned, so while a request is under way that
// field still names the fighter it was sent for, which RequestCallback relies on. Returns null
// when nothing may be eaten.
FighterImpl* FighterUpgradeManager::FighterToFeed(bool sendAtCap)
{
    if (locked)
        return nullptr;
    auto* selected = Kelto::Cast<FighterImpl>(Kelto::NotNull(Roster()->get_SelectedFighter()));
    fighter = selected;
    if (selected->IsLord())
    {
        ShowTip(this, L::kFighterLordExpTip);
        return nullptr;
    }
    // At the top level the bar can still fill, so only a full bar there refuses goods.
    if (selected->get_Level() == selected->get_TopLevel() && selected->get_Exp() >= selected->get_MaxExp())
    {
        // Single taps pass true, so a tap on a full fighter sends what was collected without
        // waiting for the fiber; the one-level and five-level paths pass false and leave the batch
        // to its timer.
        if (sendAtCap)
            RequestUpgrade();
        ShowTip(this, L::kFighterLevelCapTip);
        return nullptr;
    }
    return selected;
}

void FighterUpgradeManager::UseExpGoods(package::Goods* goods)
{
    FighterImpl* target = FighterToFeed(true);
    if (target == nullptr)
        return;
    if (Kelto::NotNull(goods)->Number < 1)
    {
        RequestUpgrade();
        return;
    }
    // One piece may lift the fighter several levels or none, so the level is compared before and
    // after, and the upgrade event fires at most once per tap.
    const int32_t before = target->get_Level();
    EatExp(target, goods);
    if (target->get_Level() > before)
        FighterEventsEX::GetFighterEvents(nullptr)
            ->onFighterUpgrade->Trigger(this, Kelto::New<vask::core::EventArgs>());
}

// Takes one piece off the stack, tallies it for the next request, adds its experience and carries
// the surplus over into new levels. The caller makes sure the stack has a piece left, as the count
// is lowered unchecked.
void FighterUpgradeManager::EatExp(FighterImpl* target, package::Goods* goods)
{
    goods->Number = goods->Number - 1;
    int32_t eaten = 0;
    expMap->TryGetValue(goods->ItemID, eaten);
    expMap->set_Item(goods->ItemID, eaten + 1);
    target->set_Exp(target->get_Exp() + goods->get_FighterExpNum());
    const int32_t top = target->get_TopLevel();
    // With 90 of 100 experience, a piece worth 30 gives 120, which becomes one level more and 20
    // left over. The full bar is read before the level changes, so the old level's amount is what
    // gets subtracted.
    while (target->get_Exp() >= target->get_MaxExp() && target->get_Level() < top)
    {
        const int64_t full = target->get_MaxExp();
        target->set_Exp(target->get_Exp() - full);
        target->set_Level(target->get_Level() + 1);
    }
    // No level is left to carry into at the top, so the surplus is dropped and the bar stays
    // exactly full.
    if (target->get_Level() == top && target->get_Exp() > target->get_MaxExp())
        target->set_Exp(target->get_MaxExp());
    RaiseOwnerChanged(this);
    RestartDelay();
}

void FighterUpgradeManager::RestartDelay()
{
    coroutineID = Restart(coroutineID, DoUseExp());
}

Kelto::Enumerator FighterUpgradeManager::DoUseExp()
{
    co_yield Kelto::New<LudraEngine::WaitForSeconds>(kSendDelay);
    // Cleared before sending because this fiber is at its end; otherwise the next tap would try to
    // end a fiber that has already run out.
    coroutineID = 0;
    RequestUpgrade();
}

// Feeds pills stack by stack until one more level is covered, and returns whether they sufficed.
// Pills already eaten stay eaten when it returns false.
bool FighterUpgradeManager::Upgrade(FighterImpl* target)
{
    // One point more than the bar lacks, so at least one point carries into the next level. At 40
    // of 100 the need is 61.
    int64_t need = target->get_MaxExp() - target->get_Exp() + 1;
    auto* goodsOwner = Kelto::NotNull(DomainUtil::GD<package::GoodsOwner>());
    const package::GoodsType kind =
        target->get_Type() == FighterType::GENERAL ? package::GoodsType::EXP_PILL : package::GoodsType::EXP_PILL_TOTEL;
    package::GoodsOwner::GoodsList* pills = goodsOwner->GetGoodsListByGoodsType(kind);
    for (int32_t i = 0, n = pills->get_Count(); i < n; ++i)
    {
        package::Goods* goods = pills->get_Item(i);
        const int64_t each = goods->get_FighterExpNum();
        // Copied before feeding, since EatExp lowers Number with every piece and a loop bound read
        // from the stack would shrink as it ran.
        const int32_t count = goods->Number;
        // For a need of 61, three pills worth 10 fall short and are all eaten, leaving 31; a
        // following stack worth 30 each then covers it with (31 + 29) / 30 = 2 pieces.
        if (each * count >= need)
        {
            // Rounded up; a pill worth nothing never fills a bar.
            const int64_t pieces = each > 0 ? (need + each - 1) / each : count;
            for (int64_t k = 0; k < pieces; ++k)
                EatExp(target, goods);
            return true;
        }
        for (int32_t k = 0; k < count; ++k)
            EatExp(target, goods);
        need -= each * count;
    }
    return need <= 0;
}

void FighterUpgradeManager::UpgradeOneLevel()
{
    FighterImpl* target = FighterToFeed(false);
    if (target == nullptr)
        return;
    // Has to pick the same goods type as Upgrade, or the check for an empty list would look at
    // other goods than the ones eaten.
    const package::GoodsType kind =
        target->get_Type() == FighterType::GENERAL ? package::GoodsType::EXP_PILL : package::GoodsType::EXP_PILL_TOTEL;
    if (Kelto::NotNull(DomainUtil::GD<package::GoodsOwner>())->GetGoodsListByGoodsType(kind)->get_Count() == 0)
        return;
    Upgrade(target);
    FighterEventsEX::GetFighterEvents(nullptr)
        ->onFighterUpgrade->Trigger(this, Kelto::New<vask::core::EventArgs>());
}

void FighterUpgradeManager::UpgradeFiveLevel()
{
    FighterImpl* target = FighterToFeed(false);
    if (target == nullptr)
        return;
    const package::GoodsType kind =
        target->get_Type() == FighterType::GENERAL ? package::GoodsType::EXP_PILL : package::GoodsType::EXP_PILL_TOTEL;
    if (Kelto::NotNull(DomainUtil::GD<package::GoodsOwner>())->GetGoodsListByGoodsType(kind)->get_Count() == 0)
        return;
    const int32_t start = target->get_Level();
    const int32_t top = target->get_TopLevel();
    // Four levels at most, because the call after the loop adds the last one. From level 10 with
    // top 50 the loop runs to 14 and that call aims at 15; with top 12 the budget is 2 and that
    // call fills the bar at 12.
    const int32_t budget = top < start + 4 ? top - start : 4;
    // Tests the level reached instead of counting rounds, as one large pill can raise several
    // levels in a single round.
    while (target->get_Level() - start < budget)
        if (!Upgrade(target))
            break;
    // Once more: a fifth level, or at the top level the bar filled up.
    Upgrade(target);
    FighterEventsEX::GetFighterEvents(nullptr)
        ->onFighterUpgrade->Trigger(this, Kelto::New<vask::core::EventArgs>());
}

void FighterUpgradeManager::RequestUpgrade()
{
    // A fiber left over after an early send ends here, since that send emptied the map.
    if (expMap->get_Count() == 0 || fighter == nullptr)
        return;
    auto* goodsList = Kelto::New<dto::CostGoodsListDTO>();
    auto* entries = Kelto::New<System::Collections::Generic::List<dto::CostGoodsDTO*>>();
    for (int32_t i = 0, n = expMap->get_Count(); i < n; ++i)
    {
        auto* entry = Kelto::New<dto::CostGoodsDTO>();
        entry->set_goodsItemID(expMap->GetKey(i));
        entry->set_number(expMap->GetByIndex(i));
        entries->Add(entry);
    }
    goodsList->set_goodsList(entries);
    Kelto::NotNull(Zuv::GetService<server::FighterService>())
        ->Upgrade(fighter->get_ID(), goodsList,
                  basal::ZuvRequest::ResponseCallback::Bind<&FighterUpgradeManager::RequestCallback>(this));
    // Each send is counted on the fighter, and every one needs a matching response count;
    // RequestCallback supplies it for failures.
    fighter->set_RequestNum(fighter->get_RequestNum() + 1);
    locked = true;
    expMap->Clear();
}

void FighterUpgradeManager::RequestCallback(basal::ZuvResponse* response)
{
    locked = false;
    // Only successful replies are counted by the reply handler: a failed one
    // is counted here, or the fighter would wait for it for ever and drop
    // every later reply.
    if (response != nullptr && response->get_Succeed())
        return;
    if (fighter != nullptr)
        fighter->set_ResponseNum(fighter->get_ResponseNum() + 1);
}

UpgradeSkillManager* UpgradeSkillManager::GetInstance()
{
    if (INS == nullptr)
        INS = Kelto::New<UpgradeSkillManager>();
    return INS;
}

void UpgradeSkillManager::Ctor()
{
    skillMap = Kelto::New<CountMap>();
}

// Checks coins first, then skill points, and changes nothing locally until both suffice. A refused
// tap still sends the levels collected so far.
void UpgradeSkillManager::UpgradeSkill(skill::SimpleSkill* skill, Action* callback)
{
    if (locked)
        return;
    action = callback;
    Kelto::NotNull(skill);
    auto* resources = Kelto::NotNull(DomainUtil::get_ResourceOwner());
    basal::domain::DemandResult* coinCost = skill->get_UpgradeCoinCost();
    // A skill without a cost result is free. The amount is read once, before the level rises, so
    // the sum checked is also the sum paid.
    const int32_t coins = coinCost != nullptr ? coinCost->GetExpectValue() : 0;
    if (resources->GetResourceNum(ResourcesType::COIN) < coins)
    {
        ShowTip(this, L::kFighterSkillCoinTip);
        RequestUpgradeSkill();
        return;
    }
    if (resources->GetResourceNum(ResourcesType::SKILL_POINT) < 1)
    {
        auto* param = main::ConfirmBoxManager::Params::New(1);
        (*param)[0] = Kelto::Box(ResourcesType::SKILL_POINT);
        main::ConfirmBoxManager::GetInstance()->OpenConfirmBox(main::ConfirmBoxType::BUY_RES_BOX, param);
        RequestUpgradeSkill();
        return;
    }
    // Runs only once both checks have passed, and before the payment, so the callback still sees
    // the old level and resources.
    if (Action* run = action)
        run->Invoke();
    resources->ChangeResource(ResourcesType::SKILL_POINT, -1);
    resources->ChangeResource(ResourcesType::COIN, -coins);
    skill->Level = skill->Level + 1;
    RaiseOwnerChanged(this);
    int32_t raised = 0;
    skillMap->TryGetValue(skill->ItemID, raised);
    skillMap->set_Item(skill->ItemID, raised + 1);
    coroutineID = Restart(coroutineID, DoUpgradeSkill());
}

Kelto::Enumerator UpgradeSkillManager::DoUpgradeSkill()
{
    co_yield Kelto::New<LudraEngine::WaitForSeconds>(kSendDelay);
    coroutineID = 0;
    RequestUpgradeSkill();
}

void UpgradeSkillManager::RequestUpgradeSkill()
{
    if (skillMap->get_Count() == 0)
        return;
    Fighter* selected = Kelto::NotNull(Roster()->get_SelectedFighter());
    auto* request = Kelto::New<dto::SkillUpgradeRequestListDTO>();
    auto* entries = Kelto::New<System::Collections::Generic::List<dto::SkillUpgradeRequestDTO*>>();
    for (int32_t i = 0, n = skillMap->get_Count(); i < n; ++i)
    {
        auto* entry = Kelto::New<dto::SkillUpgradeRequestDTO>();
        entry->set_itemID(skillMap->GetKey(i));
        // Carries the number of levels gained since the last request, not the level reached: three
        // taps on one skill send 3.
        entry->set_upLevel(skillMap->GetByIndex(i));
        entries->Add(entry);
    }
    request->set_skillList(entries);
    Kelto::NotNull(Zuv::GetService<server::FighterService>())
        ->UpgradeSkill(selected->get_ID(), request,
                       basal::ZuvRequest::ResponseCallback::Bind<&UpgradeSkillManager::RequestCallback>(this));
    locked = true;
    skillMap->Clear();
}

// Unlocks whatever the outcome, as this manager keeps no request or response counts to balance.
void UpgradeSkillManager::RequestCallback(basal::ZuvResponse*)
{
    locked = false;
}

void UpgradeSkillManager::BuyCoinCallback()
{
    auto* param = main::ConfirmBoxManager::Params::New(1);
    (*param)[0] = Kelto::Box(ResourcesType::COIN);
    main::ConfirmBoxManager::GetInstance()->OpenConfirmBox(main::ConfirmBoxType::BUY_RES_BOX, param);
}
}  // namespace vask::zuv::fighter

KELTO_DEFINE(vask::zuv::fighter::FighterUpgradeManager)
KELTO_DEFINE(vask::zuv::fighter::UpgradeSkillManager)
