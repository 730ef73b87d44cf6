/*
 * Turns trial rows and the server's trial records into objects that tell whether a fight may
 * start, against which monster team and for which awards. Records arrive through ApplyTrialInfo,
 * which starts the map afresh, or ApplyAlterations, which adds to it; both pass through AddTrials
 * and TrialInfo::Create. A TrialInfo finds its TrialModel by ItemID, and the row leads on to the
 * cost and the team. Creating one with a positive cool-down starts a fiber that shares spaceTime,
 * lastTime and coroutineID with the other methods.
 */
#include "vask/zuv/trial/Trial.h"

#include <string>

#include "LudraEngine/Debug.h"
#include "LudraEngine/YieldInstructions.h"
#include "Runtime/Kelto/Runtime/KeltoEnumMembers.h"
#include "vask/dto/TrialDTO.h"
#include "vask/dto/TrialInfoDTO.h"
#include "vask/dto/WithAlterDTO.h"
#include "vask/zuv/basal/Attr.h"
#include "vask/zuv/basal/CommonUtil.h"
#include "vask/zuv/basal/domain/Awards.h"
#include "vask/zuv/basal/domain/DomainHost.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/domain/Resources.h"
#include "vask/zuv/basal/rows/ZuvFighterModelLiterals.h"
#include "vask/zuv/basal/rows/ZuvMonsterTeamModel.h"
#include "vask/zuv/basal/server/DTOHandler.h"
#include "vask/zuv/basal/shared/MainEvents.h"
#include "vask/zuv/trial/ZuvTrialLiterals.h"
#include "vask/zuv/util/Enums.h"
#include "vask/zuv/ZuvClock.h"

namespace vask::zuv::trial
{
using basal::domain::DomainHost;
using basal::domain::DomainUtil;
using basal::domain::ResourcesType;
namespace L = LudraLiterals;

// The rows spell kinds and grades with these member names, and GradeTeam looks a team up by the
// grade's name, so a name changed here no longer matches the row texts.
KELTO_DEFINE_ENUM_MEMBERS(TrialClassify, ::Kelto::kGameAssembly, "vask.zuv.trial", "TrialClassify",
                          Kelto::Member("DAILY_EXPERIENCE", TrialClassify::DAILY_EXPERIENCE),
                          Kelto::Member("DAILY_HUNTING", TrialClassify::DAILY_HUNTING))
KELTO_DEFINE_ENUM_MEMBERS(TrialLevel, ::Kelto::kGameAssembly, "vask.zuv.trial", "TrialLevel",
                          Kelto::Member("EASY", TrialLevel::EASY), Kelto::Member("NORMAL", TrialLevel::NORMAL),
                          Kelto::Member("HARD", TrialLevel::HARD), Kelto::Member("PURGATORY", TrialLevel::PURGATORY))
KELTO_DEFINE_ENUM_MEMBERS(TrialType, ::Kelto::kGameAssembly, "vask.zuv.trial", "TrialType",
                          Kelto::Member("FURNACE", TrialType::FURNACE), Kelto::Member("CANYOU", TrialType::CANYOU),
                          Kelto::Member("SAINTESS", TrialType::SAINTESS), Kelto::Member("CASTLE", TrialType::CASTLE),
                          Kelto::Member("NEST", TrialType::NEST))

System::String* TrialLevels::GetDesc(TrialLevel level)
{
    // Built on the first request and shared from then on. The texts are indexed by the grade's
    // value less one, so HARD (3) reads entry 2; the order of kTrialLevelDescs has to follow the
    // enum.
    if (trialLevelDescMap == nullptr)
    {
        auto* map = Kelto::New<DescMap>();
        map->Add(TrialLevel::EASY, Kelto::Str(L::kTrialLevelDescs[0]));
        map->Add(TrialLevel::NORMAL, Kelto::Str(L::kTrialLevelDescs[1]));
        map->Add(TrialLevel::HARD, Kelto::Str(L::kTrialLevelDescs[2]));
        map->Add(TrialLevel::PURGATORY, Kelto::Str(L::kTrialLevelDescs[3]));
        trialLevelDescMap = map;
    }
    return trialLevelDescMap->get_Item(level);
}

int32_t TrialLevels::GetFormationID(TrialType type)
{
    // The ids rise by 100 with the kind, but each is spelled out, so a new kind needs its own case
    // or it falls through to 0.
    switch (type)
    {
    case TrialType::FURNACE:
        return 1022000800;
    case TrialType::CANYOU:
        return 1022000900;
    case TrialType::SAINTESS:
        return 1022001000;
    case TrialType::CASTLE:
        return 1022001100;
    case TrialType::NEST:
        return 1022001200;
    }
    return 0;
}

basal::domain::DemandResult* TrialModel::GetFirstCost()
{
    // The held result is returned as the same object on each call, so changes to the cost lists
    // after the first successful call have no effect.
    if (costDemandResult != nullptr)
        return costDemandResult;
    if (ChallangeCostAliasList == nullptr || ChallangeCostAliasList->get_Count() < 1)
        return nullptr;
    // A cost item without an amount is a broken row, not a free trial, so it raises instead of
    // returning none, which IsSatifyChallenge would take as no cost.
    if (ChallangeCostNumList == nullptr || ChallangeCostNumList->get_Count() < 1)
        Kelto::Raise<System::InvalidOperationException>("The trial row " + std::to_string(ItemID) +
                                                        " names a cost item without an amount");
    costDemandResult = Kelto::New<basal::domain::DemandResult>(ChallangeCostAliasList->get_Item(0),
                                                               ChallangeCostNumList->get_Item(0));
    return costDemandResult;
}

TrialType TrialModel::GetTrialType()
{
    return util::Enums::ToEnum<TrialType>(Type);
}

System::String* TrialModel::GetMonsterTeamAlias(System::String* level)
{
    if (monsterTeamList == nullptr)
    {
        // The table pairs the two lists by index. With grades EASY, NORMAL, HARD and two teams,
        // EASY and NORMAL get a team, the warning is logged once, and asking for HARD raises.
        auto* map = Kelto::New<TeamMap>();
        const int32_t grades = MonsterLevelList != nullptr ? MonsterLevelList->get_Count() : 0;
        const int32_t teams = MosterAliasList != nullptr ? MosterAliasList->get_Count() : 0;
        if (grades != teams)
            LudraEngine::Debug::LogWarning(Kelto::Str("The trial row " + std::to_string(ItemID) + " lists " +
                                                      std::to_string(grades) + " grades and " + std::to_string(teams) +
                                                      " monster teams; only the pairs count"));
        for (int32_t i = 0; i < grades && i < teams; ++i)
        {
            System::String* grade = MonsterLevelList->get_Item(i);
            // Add would raise on a null or repeated key, so such entries are passed over and the
            // rest of the row stays usable.
            if (grade != nullptr && !map->ContainsKey(grade))
                map->Add(grade, MosterAliasList->get_Item(i));
        }
        // Stored after the fill, so a raise on the way leaves no half-built table behind for later
        // calls.
        monsterTeamList = map;
    }
    return monsterTeamList->get_Item(level);
}

int32_t TrialModel::GetRemainTimes()
{
    // The row names the resource that counts its attempts, so this reads the player's current
    // amount; TrialInfo::RemainTimes is the figure from the server's record instead.
    const auto type = util::Enums::ToEnum<ResourcesType>(RemainTimesType);
    return Kelto::NotNull(Kelto::NotNull(DomainUtil::get_ResourceOwner())->GetResourceByType(type))->get_Number();
}

TrialLevel TrialLevelsModel::GetTrialLevel()
{
    return util::Enums::ToEnum<TrialLevel>(Level);
}

module::fighter::MonsterTeamModel* TrialLevelsModel::GetMonsterTeamModel()
{
    // MonsterTeam is the alias of the team's row. GetLimitLevel and GetAwardList both go through
    // here and take a missing team as an error.
    return TrialInfo::GetMonsterTeamModel(MonsterTeam);
}

int32_t TrialLevelsModel::GetLimitLevel()
{
    return Kelto::NotNull(GetMonsterTeamModel())->get_Level();
}

TrialLevelsModel::Awards* TrialLevelsModel::GetAwardList()
{
    return Kelto::NotNull(GetMonsterTeamModel())->GetPreviewAwardList();
}

TrialInfo* TrialInfo::Create(dto::TrialDTO* record, TrialClassify classify)
{
    Kelto::NotNull(record);
    auto* info = Kelto::New<TrialInfo>();
    info->ItemID = record->get_itemID();
    info->Open = record->get_open();
    info->RemainTimes = record->get_remainTimes();
    info->Classify = classify;
    // The number is cast without a range check. GradeTeam later needs its member name, so a value
    // outside 1 to 4 shows up there and not here.
    info->TrialLevelType = static_cast<TrialLevel>(record->get_level());
    // Comes last, since a positive time starts the countdown fiber on this object.
    info->SetSpaceTime(record->get_spaceTime());
    return info;
}

void TrialInfo::SetSpaceTime(int64_t t)
{
    // Both fields are set together: CountDown subtracts the time passed since lastTime, so a new
    // spaceTime with an old lastTime would lose time that passed before it was set.
    spaceTime = t;
    lastTime = ZuvClock::GetServerTime();
    // A fiber still running needs no stop here: at its next step it finds spaceTime used up,
    // leaves its loop and clears coroutineID itself.
    if (t <= 0)
        return;
    // One id is held, so the old fiber has to end before the new id overwrites it; otherwise
    // StopCoroutine could no longer reach it.
    StopCoroutine();
    coroutineID = DomainHost::StartFiber(CountDown().GetEnumeratorObject());
}

void TrialInfo::StopCoroutine()
{
    if (coroutineID == 0)
        return;
    // The id is cleared before the fiber is ended, so the object already counts as stopped while
    // EndFiber runs. spaceTime keeps its value, and CheckChallenge still refuses while it is above
    // 0.
    const uint32_t running = coroutineID;
    coroutineID = 0;
    DomainHost::EndFiber(running);
}

Kelto::Enumerator TrialInfo::CountDown()
{
    while (spaceTime > 0)
    {
        // Subtracts the server time that really passed, not a fixed second, so late ticks do not
        // add up. With 5000 left, lastTime 1000 and now 2004, 3996 remain.
        const int64_t now = ZuvClock::GetServerTime();
        spaceTime += lastTime - now;
        lastTime = now;
        co_yield DomainHost::OneSecond();
    }
    // The last step may overshoot below zero, so the rest is set to 0. Clearing the id makes
    // IsCounting false and keeps StopCoroutine from ending a fiber that has finished.
    spaceTime = 0;
    coroutineID = 0;
}

System::String* TrialInfo::GetCountDownDes()
{
    // The text is as fresh as the last tick, since spaceTime changes once a second.
    return Kelto::Str(std::string(L::kTrialCountDownPrefix) + basal::CommonUtil::GetTimeTextByFormat_2(spaceTime)->ToUTF8());
}

int32_t TrialInfo::GetEnergy()
{
    return Kelto::NotNull(Kelto::NotNull(DomainUtil::get_ResourceOwner())->GetResourceByType(ResourcesType::ENERGY))
        ->get_Number();
}

bool TrialInfo::IsSatifyChallenge()
{
    // A row without costs asks for no energy.
    basal::domain::DemandResult* cost = Kelto::NotNull(GetTrialModel())->GetFirstCost();
    // An exact match is enough: a cost of 6 passes with 6 energy and fails with 5.
    return cost == nullptr || GetEnergy() >= cost->GetExpectValue();
}

void TrialInfo::Tip(const char* text)
{
    MainEventsEx::GetMainEvents(nullptr)->onRequestTipBoxOpen->Trigger(this, TipBoxArgs::Create(Kelto::Str(text), 1.5f));
}

bool TrialInfo::CheckChallenge()
{
    // Judged from the values held here, without asking the server. Nothing is spent or counted
    // down by the check, so it may be repeated, though each failure opens a tip.
    if (RemainTimes < 1)
    {
        Tip(L::kTrialNoTimesTip);
        return false;
    }
    if (!IsSatifyChallenge())
    {
        Tip(L::kTrialNoEnergyTip);
        return false;
    }
    if (spaceTime > 0)
    {
        Tip(L::kTrialCoolDownTip);
        return false;
    }
    return true;
}

TrialModel* TrialInfo::GetTrialModel()
{
    return DomainUtil::GetModel<TrialModel>(ItemID);
}

module::fighter::MonsterTeamModel* TrialInfo::GetMonsterTeamModel(System::String* alias)
{
    return DomainUtil::GetModel<module::fighter::MonsterTeamModel>(alias);
}

namespace
{
module::fighter::MonsterTeamModel* GradeTeam(TrialInfo* info)
{
    // The way to the team is grade value, member name, team alias, team row: HARD becomes "HARD",
    // which the trial's row pairs with an alias. A grade the row lacks raises at the alias step.
    System::String* grade = util::Enums::GetName(info->TrialLevelType);
    System::String* alias = Kelto::NotNull(info->GetTrialModel())->GetMonsterTeamAlias(grade);
    return TrialInfo::GetMonsterTeamModel(alias);
}
}  // namespace

TrialInfo::Awards* TrialInfo::GetPreviewAwardList()
{
    return Kelto::NotNull(GradeTeam(this))->GetPreviewAwardList();
}

TrialInfo::Numbers* TrialInfo::GetPreviewAwardLimitLevelList()
{
    return Kelto::NotNull(GradeTeam(this))->get_PreviewAwardLimitLevelList();
}

basal::Attr* TrialInfo::CreateFightAttr()
{
    auto* attr = Kelto::New<basal::Attr>();
    TrialType type{};
    int32_t kind = 0;
    // A row whose kind names none of the five opens the formation with kind 0.
    try
    {
        // If the kind's text cannot be read, the exception is logged and kind keeps its 0, so the
        // bag is still filled with both keys.
        type = Kelto::NotNull(GetTrialModel())->GetTrialType();
        kind = TrialLevels::GetFormationID(type);
    }
    catch (const Kelto::ScriptThrow& e)
    {
        LudraEngine::Debug::LogException(e.Get());
    }
    attr->Set(Kelto::Str(L::kFormationKindKey), Kelto::Box(kind));
    attr->Set(Kelto::Str(L::kTrialIDKey), Kelto::Box(ItemID));
    return attr;
}

void TrialOwner::UpdateTrial(TrialInfo* info)
{
    // set_Item adds or replaces, where Add would raise on an id already held. The replaced object
    // is not altered, so a reference taken earlier keeps its old values.
    if (info != nullptr)
        trialMap->set_Item(info->ItemID, info);
}

TrialOwner::Trials* TrialOwner::GetTrialList()
{
    // The list is the caller's own and can be changed without touching the map, but its entries
    // are the held objects.
    auto* list = Kelto::New<Trials>(trialMap->get_Count());
    for (auto entry : *trialMap)
        list->Add(entry.Value);
    // A family holds a handful of trials: an insertion sort.
    for (int32_t i = 1, n = list->get_Count(); i < n; ++i)
    {
        // Larger ids shift one place right until the gap fits the moving one. From 30, 10, 20 the
        // first pass gives 10, 30, 20 and the second 10, 20, 30.
        TrialInfo* moving = list->get_Item(i);
        int32_t j = i;
        for (; j > 0 && CompareByItemID(list->get_Item(j - 1), moving) > 0; --j)
            list->set_Item(j, list->get_Item(j - 1));
        list->set_Item(j, moving);
    }
    return list;
}

TrialInfo* TrialOwner::GetTrialByItemID(int32_t itemID)
{
    TrialInfo* info = nullptr;
    trialMap->TryGetValue(itemID, info);
    return info;
}

int32_t TrialOwner::CompareByItemID(TrialInfo* a, TrialInfo* b)
{
    const int32_t x = Kelto::NotNull(a)->ItemID;
    const int32_t y = Kelto::NotNull(b)->ItemID;
    // Compares instead of subtracting, as a difference of two far-apart ids could overflow int32_t
    // and turn the sign.
    return x < y ? -1 : (x > y ? 1 : 0);
}

namespace
{
void AddTrials(TrialOwner* owner, System::Collections::Generic::List<dto::TrialDTO*>* records, TrialClassify classify)
{
    if (records == nullptr)
        return;
    const int32_t n = records->get_Count();
    if (n > TrialOwner::kMaxEntries)
        LudraEngine::Debug::LogError(Kelto::Str("A trial list of " + std::to_string(n) + " records; the records past " +
                                                std::to_string(TrialOwner::kMaxEntries) + " are left out"));
    // The limit applies to positions, so null records, which are skipped, count towards it. When
    // two records share an id, the later one stays.
    for (int32_t i = 0; i < n && i < TrialOwner::kMaxEntries; ++i)
        if (dto::TrialDTO* record = records->get_Item(i))
            owner->UpdateTrial(TrialInfo::Create(record, classify));
}
}  // namespace

void TrialOwner::ApplyTrialInfo(dto::TrialInfoDTO* info)
{
    Kelto::NotNull(info);
    // Clearing comes before adding, so trials missing from the reply disappear; a reply without a
    // list leaves the map empty. SelectTrialInfo is not touched and may refer to a trial no longer
    // in the map.
    if (GetTrialList()->get_Count() > 0)
        ClearTrialMap();
    AddTrials(this, info->get_trialList(), static_cast<TrialClassify>(info->get_classify()));
}

void TrialOwner::InstallAlterStep()
{
    main::DTOHandler::SetStep(kAlterStep, main::DTOHandler::Step::FromLambda(&ApplyAlterations));
}

void TrialOwner::ApplyAlterations(System::Object* message)
{
    // A null message or one of another type gives a null block and ends in the return below, as
    // does a block without trial changes.
    auto* block = dynamic_cast<dto::WithAlterDTO*>(message);
    auto* records = block != nullptr ? block->get__trialAlterList() : nullptr;
    auto* owner = DomainUtil::GD<TrialOwner>();
    if (records == nullptr || owner == nullptr)
        return;
    // Without a selected trial the family stays unset: no family's list
    // claims a trial the player did not fight from it.
    TrialInfo* selected = owner->SelectTrialInfo;
    AddTrials(owner, records, selected != nullptr ? selected->Classify : TrialClassify{});
}
}  // namespace vask::zuv::trial

KELTO_DEFINE(vask::zuv::trial::TrialLevels)
KELTO_DEFINE(vask::zuv::trial::TrialModel)
KELTO_DEFINE(vask::zuv::trial::TrialLevelsModel)
KELTO_DEFINE(vask::zuv::trial::TrialInfo)
KELTO_DEFINE(vask::zuv::trial::TrialOwner)

::vask::zuv::trial::TrialOwner* vask::zuv::basal::domain::DomainUtil::get_TrialOwner()
{
    // Gives the TrialOwner that TrialConfig::LoadDomains registers; ApplyAlterations makes the
    // same lookup and allows for there being none.
    return GD<::vask::zuv::trial::TrialOwner>();
}
