// The expedition as the client holds it: the chain of levels by guard team,
// the timed challenge levels, the revive limit and the reset cost, with the
// queries the map screens ask (the chain in node order, the current level,
// whether the map scrolls, the revives left) and each challenge level's
// count-down of its open time. Main thread only.
#pragma once

#include <cstdint>

#include "LudraEngine/Vector2.h"
#include "Runtime/Kelto/System/Collections/Generic/Dictionary.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "Runtime/Kelto/System/Collections/IEnumerator.h"
#include "vask/zuv/basal/domain/Awards.h"
#include "vask/zuv/basal/domain/ItemTypes.h"
#include "vask/zuv/basal/domain/Vocabularies.h"
#include "vask/zuv/basal/rows/CampaignEnums.h"
#include "vask/zuv/basal/rows/FighterFormation.h"

namespace vask::zuv::basal::domain
{
class ActionResult;
class AwardList;
}  // namespace vask::zuv::basal::domain

namespace vask::zuv::expedition
{
using campaign::LevelsState;
class ExpeditionLevelsModel;
class ExpeditionChallangeLevelsModel;

// One level of the chain; also the base of a challenge level.
class ExpeditionLevelInfo : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    void Ctor() { GuadeName = System::String::Empty(); }

    KELTO_MEMBER(int64_t, TeamID);
    KELTO_MEMBER(int64_t, ID);
    KELTO_MEMBER(int32_t, ItemID);
    // From 1.
    KELTO_MEMBER(int32_t, Node);
    KELTO_MEMBER(LevelsState, State);
    KELTO_MEMBER(System::String*, GuadeName);
    KELTO_MEMBER(int64_t, GuadePlayerID);
    KELTO_MEMBER(int32_t, GuadeHead);
    KELTO_MEMBER(int32_t, GuadeLevel);
    // The guard team with what its fighters have left; none when the server
    // sent none.
    KELTO_MEMBER(fighter::FighterFormation*, Formation);
    KELTO_MEMBER(basal::domain::AwardList*, PassAward);

    KELTO_METHOD_DECL(bool, IsLock, ()) { return State == LevelsState::LOCK; }
    KELTO_METHOD_DECL(bool, IsPass, ()) { return State == LevelsState::PASS; }
    KELTO_METHOD_DECL(bool, IsNormal, ()) { return State == LevelsState::NORMAL; }
    KELTO_METHOD_DECL(bool, IsAwarded, ()) { return State == LevelsState::AWARDED; }
    KELTO_METHOD_DECL(bool, HasPassAward, ()) { return IsPass() && PassAward != nullptr; }
    // The pass award's first resource award, or none.
    KELTO_METHOD_DECL(basal::domain::Award*, GetResAward, ());
    // The level's row in the registry; ArgumentException for none.
    KELTO_METHOD_DECL(ExpeditionLevelsModel*, GetExpeditionLevelsModel, ());
    KELTO_METHOD_DECL(System::String*, GetName, ());
    KELTO_METHOD_DECL(LudraEngine::Vector2, GetPosition, ());
    // Sums over the guard team's fighters; 0 without a team.
    KELTO_METHOD_DECL(int64_t, GetCurrFighterFormationHP, ());
    KELTO_METHOD_DECL(int64_t, GetFighterFormationMaxHP, ());
    KELTO_METHOD_DECL(int64_t, GetCurrFighterFormaitonMP, ());
    KELTO_METHOD_DECL(int64_t, GetFighterFormationMaxMP, ());
};

// A timed challenge level: its open time counts down once a second by the
// whole seconds of real time since the last step (the fraction is dropped
// and the server's next value replaces the time), and the step after it ran
// out marks it passed and tells the screens. The count-down belongs to the
// record: one the owner replaces or lets go counts on and still tells.
class ExpeditionChallangeLevelInfo : public ExpeditionLevelInfo
{
    KELTO_SCRIPT_CLASS(ExpeditionLevelInfo)
public:
    void Ctor();

    // A positive time restarts the count-down; 0 or less only stores it.
    KELTO_METHOD_DECL(void, SetRemainTime, (int64_t time));
    KELTO_METHOD_DECL(int64_t, GetRemainTime, ()) { return remainTime; }
    KELTO_METHOD_DECL(void, StopCoroutine, ());
    uint32_t CountDownFiber() const { return coroutineID; }
    // Empty once the time ran out; else the prefix and the hours, minutes
    // and seconds left, and the text's colour turns red.
    KELTO_METHOD_DECL(System::String*, GetRemainTimeDesc, ());
    KELTO_METHOD_DECL(ExpeditionChallangeLevelsModel*, GetChallangeLevelsModel, ());
    using Awards = System::Collections::Generic::List<basal::domain::Award*>;
    KELTO_METHOD_DECL(Awards*, GetChallangeLevelsInfoAwardList, ());

    // WHITE until the text was made with time left.
    KELTO_MEMBER(basal::domain::ZuvColor, TimeColor);
    KELTO_MEMBER(int64_t, remainTime, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(uint32_t, coroutineID, .Flags(Kelto::kFieldPrivate));
    // The engine's real time since start-up, in seconds, at the last step.
    KELTO_MEMBER(float, lastTime, .Flags(Kelto::kFieldPrivate));

private:
    Kelto::Enumerator CountDown();
};

class ExpeditionOwner : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using LevelMap = System::Collections::Generic::Dictionary<int64_t, ExpeditionLevelInfo*>;
    using ChallangeMap = System::Collections::Generic::Dictionary<int64_t, ExpeditionChallangeLevelInfo*>;
    using Levels = System::Collections::Generic::List<ExpeditionLevelInfo*>;
    using ChallangeLevels = System::Collections::Generic::List<ExpeditionChallangeLevelInfo*>;

    // The most levels of either kind a reply fills in.
    static constexpr int32_t kMaxLevels = 1000;

    void Ctor();

    // Stored under the record's TeamID, replacing one of the same key.
    KELTO_METHOD_DECL(void, UpdateExpeditionLevel, (ExpeditionLevelInfo * expeditionLevelInfo));
    KELTO_METHOD_DECL(void, UpdateExpeditionChallangeLevel, (ExpeditionChallangeLevelInfo * expeditionChallangeLevel));
    KELTO_METHOD_DECL(void, ClearExpeditionLevelMap, ()) { expeditionLevelsMap->Clear(); }
    KELTO_METHOD_DECL(void, ClearExpeditionChallangeLevelMap, ()) { expeditionChallangeLevelMap->Clear(); }
    KELTO_METHOD_DECL(bool, HasExpeditionLevel, (int64_t id)) { return expeditionLevelsMap->ContainsKey(id); }
    KELTO_OVERLOAD_DECL(bool, HasChallangeLevel, (int64_t id));
    // KeyNotFoundException for an unknown id.
    KELTO_METHOD_DECL(ExpeditionLevelInfo*, GetExpeditionLevelInfo, (int64_t id));
    KELTO_METHOD_DECL(ExpeditionChallangeLevelInfo*, GetExpeditionChallangeLevelsInfo, (int64_t id));

    // A new list of the chain in node order, on every call.
    KELTO_METHOD_DECL(Levels*, GetExpeditionLevelList, ());
    KELTO_METHOD_DECL(int32_t, GetExpeditionCount, ()) { return expeditionLevelsMap->get_Count(); }
    // The last level before the first locked one after the first level, or
    // the last level; none for an empty chain or one locked level.
    KELTO_METHOD_DECL(ExpeditionLevelInfo*, GetCurrentChallangeLevelsInfo, ());
    KELTO_METHOD_DECL(bool, IsFinalLevel, ());
    KELTO_METHOD_DECL(bool, IsAllPass, ());
    KELTO_METHOD_DECL(ExpeditionLevelInfo*, GetFinalShowLevels, ());
    // The first open level lies beyond node 3.
    KELTO_METHOD_DECL(bool, CanMove, ());

    // The challenge levels neither passed nor awarded, in node order.
    KELTO_METHOD_DECL(ChallangeLevels*, GetExpeditionChallangeLevelList, ());
    // At least one challenge level is not passed.
    KELTO_OVERLOAD_DECL(bool, HasChallangeLevel, ());
    KELTO_METHOD_DECL(ExpeditionChallangeLevelInfo*, GetCurExpeditionChallangeLevelsInfo, ());

    // The revives left: the limit less the lord's deaths in expedition
    // fights, not below 0; the limit itself while the lord has no such fight.
    KELTO_METHOD_DECL(int32_t, get_MaxRevive, ());
    KELTO_METHOD_DECL(void, set_MaxRevive, (int32_t value)) { maxRevive = value; }
    // The lord is not dead and its deaths less one differ from the limit.
    KELTO_METHOD_DECL(bool, CanChallenge, ());
    KELTO_METHOD_DECL(bool, IsNeedResetCost, ()) { return ResetTimes > 0; }
    KELTO_METHOD_DECL(static int32_t, CompareByNode, (ExpeditionLevelInfo * a, ExpeditionLevelInfo* b));

    KELTO_MEMBER(LevelMap*, expeditionLevelsMap, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(ChallangeMap*, expeditionChallangeLevelMap, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(int32_t, maxRevive, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(basal::domain::ActionResult*, ResetCost);
    KELTO_MEMBER(int32_t, ResetTimes);
    KELTO_MEMBER(int64_t, CurExpChallangeLevelsGuardID);
    KELTO_MEMBER(basal::domain::ZuvItemType, Type);
    KELTO_MEMBER(basal::domain::AwardList*, ChallangeAwardList);

private:
    // The lord's deaths and whether it is dead in expedition fights; false
    // when the lord has no such fight (or no roster is registered).
    bool LordStatus(bool& dead, int32_t& deadTime);
};
}  // namespace vask::zuv::expedition
