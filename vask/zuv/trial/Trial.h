// The daily trials: their families, grades and kinds; the trial rows with
// their first challenge cost and their grade-to-monster-team table; and the
// trials of the family last asked for as the server reported them, each with
// its cool-down counted down once a second against the server clock.
//
// The alteration block's trial step goes to TrialOwner::ApplyAlterations:
// each trial replaces the held one of its id (or is added) with the family
// of the trial last fought; no event. Main thread only.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Collections/Generic/Dictionary.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "Runtime/Kelto/System/Collections/IEnumerator.h"
#include "vask/zuv/basal/domain/ItemModel.h"

namespace dto
{
class TrialDTO;
class TrialInfoDTO;
}  // namespace dto
namespace vask::zuv::basal
{
class Attr;
}
namespace vask::zuv::basal::domain
{
class Award;
class DemandResult;
}  // namespace vask::zuv::basal::domain
namespace vask::zuv::module::fighter
{
class MonsterTeamModel;
}

namespace vask::zuv::trial
{
enum class TrialClassify : int32_t
{
    DAILY_EXPERIENCE = 1,
    DAILY_HUNTING = 2,
};
KELTO_ENUM(TrialClassify)

enum class TrialLevel : int32_t
{
    EASY = 1,
    NORMAL = 2,
    HARD = 3,
    PURGATORY = 4,
};
KELTO_ENUM(TrialLevel)

enum class TrialType : int32_t
{
    FURNACE = 1,
    CANYOU = 2,
    SAINTESS = 3,
    CASTLE = 4,
    NEST = 5,
};
KELTO_ENUM(TrialType)

class TrialLevels : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using DescMap = System::Collections::Generic::Dictionary<TrialLevel, System::String*>;
    // KeyNotFoundException for a grade outside the four.
    KELTO_METHOD_DECL(static System::String*, GetDesc, (TrialLevel level));
    // The formation kind a trial of the kind is fought with: FURNACE
    // 1022000800 to NEST 1022001200; 0 for any other kind.
    KELTO_METHOD_DECL(static int32_t, GetFormationID, (TrialType type));
    KELTO_STATIC_MEMBER(DescMap*, trialLevelDescMap);
};

class TrialModel : public basal::domain::ItemModel
{
    KELTO_SCRIPT_CLASS(basal::domain::ItemModel)
public:
    using Texts = System::Collections::Generic::List<System::String*>;
    using Numbers = System::Collections::Generic::List<int32_t>;
    using TeamMap = System::Collections::Generic::Dictionary<System::String*, System::String*>;

    KELTO_MEMBER(basal::domain::DemandResult*, costDemandResult, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(TeamMap*, monsterTeamList, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(int32_t, ItemID);
    KELTO_MEMBER(System::String*, Alias);
    KELTO_MEMBER(System::String*, Name);
    KELTO_MEMBER(System::String*, OpenDesc);
    KELTO_MEMBER(System::String*, Desc);
    // A TrialType member name.
    KELTO_MEMBER(System::String*, Type);
    // A ResourcesType member name.
    KELTO_MEMBER(System::String*, RemainTimesType);
    KELTO_MEMBER(int32_t, TotalTimes);
    KELTO_MEMBER(Texts*, ChallangeCostAliasList);
    KELTO_MEMBER(Numbers*, ChallangeCostNumList);
    KELTO_MEMBER(Texts*, MosterAliasList);
    KELTO_MEMBER(Texts*, MonsterLevelList);

    int32_t get_ItemID() override { return ItemID; }
    System::String* get_Alias() override { return Alias; }
    basal::domain::ZuvItemType get_ItemType() override { return basal::domain::ZuvItemType::TRIAL; }
    System::String* get_Name() override { return Name; }
    System::String* get_Desc() override { return Desc; }

    // The first challenge cost, made once; none for a row without costs.
    KELTO_METHOD_DECL(basal::domain::DemandResult*, GetFirstCost, ());
    // ArgumentException for a text that names no kind.
    KELTO_METHOD_DECL(trial::TrialType, GetTrialType, ());
    // The monster team paired with the grade name (the first pairing of a
    // grade counts); KeyNotFoundException for a grade the row lacks.
    KELTO_METHOD_DECL(System::String*, GetMonsterTeamAlias, (System::String* level));
    // The Number of the player's resource named by RemainTimesType.
    KELTO_METHOD_DECL(int32_t, GetRemainTimes, ());
};

// A grade row; nothing loads one.
class TrialLevelsModel : public basal::domain::ItemModel
{
    KELTO_SCRIPT_CLASS(basal::domain::ItemModel)
public:
    using Awards = System::Collections::Generic::List<basal::domain::Award*>;

    KELTO_MEMBER(int32_t, ItemID);
    KELTO_MEMBER(System::String*, Alias);
    KELTO_MEMBER(System::String*, Level);
    KELTO_MEMBER(System::String*, Name);
    KELTO_MEMBER(System::String*, Desc);
    KELTO_MEMBER(System::String*, TrialAlias);
    KELTO_MEMBER(System::String*, MonsterTeam);

    int32_t get_ItemID() override { return ItemID; }
    System::String* get_Alias() override { return Alias; }
    basal::domain::ZuvItemType get_ItemType() override { return basal::domain::ZuvItemType::TRIAL_LEVELS; }
    System::String* get_Name() override { return Name; }
    System::String* get_Desc() override { return Desc; }

    KELTO_METHOD_DECL(TrialLevel, GetTrialLevel, ());
    KELTO_METHOD_DECL(module::fighter::MonsterTeamModel*, GetMonsterTeamModel, ());
    KELTO_METHOD_DECL(int32_t, GetLimitLevel, ());
    KELTO_METHOD_DECL(Awards*, GetAwardList, ());
};

class TrialInfo : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using Awards = System::Collections::Generic::List<basal::domain::Award*>;
    using Numbers = System::Collections::Generic::List<int32_t>;

    // A record of the server's trial in the family given.
    KELTO_METHOD_DECL(static TrialInfo*, Create, (dto::TrialDTO* record, TrialClassify classify));

    // Restarts the cool-down from t milliseconds; 0 or less runs none.
    KELTO_METHOD_DECL(void, SetSpaceTime, (int64_t t));
    KELTO_METHOD_DECL(int64_t, GetSpaceTime, ()) { return spaceTime; }
    KELTO_METHOD_DECL(void, StopCoroutine, ());
    // The cool-down prefix and the minutes and seconds left.
    KELTO_METHOD_DECL(System::String*, GetCountDownDes, ());
    KELTO_METHOD_DECL(int32_t, GetEnergy, ());
    // Enough energy for the first challenge cost (a row without costs asks none).
    KELTO_METHOD_DECL(bool, IsSatifyChallenge, ());
    // Whether a fight may start now: challenges left, then energy, then the
    // cool-down; the first that fails shows its tip for 1.5 s.
    KELTO_METHOD_DECL(bool, CheckChallenge, ());
    KELTO_METHOD_DECL(TrialModel*, GetTrialModel, ());
    // The awards and level limits of the monster team of the trial's grade.
    KELTO_METHOD_DECL(Awards*, GetPreviewAwardList, ());
    KELTO_METHOD_DECL(Numbers*, GetPreviewAwardLimitLevelList, ());
    KELTO_METHOD_DECL(static module::fighter::MonsterTeamModel*, GetMonsterTeamModel, (System::String* alias));
    // The formation screen's bag for this trial: its formation kind and id.
    KELTO_METHOD_DECL(basal::Attr*, CreateFightAttr, ());
    bool IsCounting() const { return coroutineID != 0; }

    KELTO_MEMBER(uint32_t, coroutineID, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(int64_t, spaceTime, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(int64_t, lastTime, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(int32_t, ItemID);
    KELTO_MEMBER(bool, Open);
    KELTO_MEMBER(TrialClassify, Classify);
    KELTO_MEMBER(int32_t, RemainTimes);
    KELTO_MEMBER(TrialLevel, TrialLevelType);

private:
    Kelto::Enumerator CountDown();
    void Tip(const char* text);
};

class TrialOwner : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using TrialMap = System::Collections::Generic::Dictionary<int32_t, TrialInfo*>;
    using Trials = System::Collections::Generic::List<TrialInfo*>;

    // Replies are cut at this many trials (logged).
    static constexpr int32_t kMaxEntries = 10000;

    void Ctor() { trialMap = Kelto::New<TrialMap>(); }

    // Under its id, replacing the held one; no event. None does nothing.
    KELTO_METHOD_DECL(void, UpdateTrial, (TrialInfo* info));
    KELTO_METHOD_DECL(void, ClearTrialMap, ()) { trialMap->Clear(); }
    // A new list by ascending id.
    KELTO_METHOD_DECL(Trials*, GetTrialList, ());
    KELTO_METHOD_DECL(bool, HasTrial, (int32_t itemID)) { return trialMap->ContainsKey(itemID); }
    // None for an id not held.
    KELTO_METHOD_DECL(TrialInfo*, GetTrialByItemID, (int32_t itemID));
    KELTO_METHOD_DECL(static int32_t, CompareByItemID, (TrialInfo* a, TrialInfo* b));

    // A family reply: the held trials replaced by the reply's, in its family.
    void ApplyTrialInfo(dto::TrialInfoDTO* info);
    // The block's trials into the registered owner, each in the family of
    // the selected trial (no family, 0, while none is selected); no event.
    static void ApplyAlterations(System::Object* message);
    // Puts the trial step into the block's order.
    static void InstallAlterStep();
    static constexpr int32_t kAlterStep = 15;

    KELTO_MEMBER(TrialMap*, trialMap, .Flags(Kelto::kFieldPrivate));
    // The trial whose fight was asked for last.
    KELTO_MEMBER(TrialInfo*, SelectTrialInfo);
};
}  // namespace vask::zuv::trial
