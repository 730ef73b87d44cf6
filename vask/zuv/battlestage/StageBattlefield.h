// The stage's model of one battle, built from the server's battle
// description: the two teams with every formation and battler, the
// battlefield's row, the wave and round counters, the music track, the point
// area the figures take their places from and the drop counters. Most of its
// event operations only raise the stage's event, which the screens and the
// stage commands listen to.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Collections/Generic/Dictionary.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "Runtime/Kelto/System/Collections/IEnumerator.h"
#include "vask/zuv/basal/Position.h"
#include "vask/zuv/basal/rows/ZuvMonsterTeamModel.h"
#include "vask/zuv/battle/BattleBuffPack.h"
#include "vask/zuv/battle/BattleEnums.h"
#include "vask/zuv/battle/BattlerMark.h"
#include "vask/zuv/battle/skill/SkillEnums.h"

namespace dto
{
class BattlerDTO;
class BattlefieldDTO;
class BattleFormationDTO;
class BattleTeamDTO;
}  // namespace dto
namespace vask::zuv::basal::domain
{
class Award;
}
namespace vask::zuv::battle
{
class ZuvBattlefieldModel;
class ZuvWaveModel;
}  // namespace vask::zuv::battle
namespace vask::zuv::battlestage
{
class BattlefieldBG;
class BattleWidgetUIController;
class BattlefieldRoot;
class BattleStageEvents;
class StageBattlefield;
class StageBattler;
class StagePointArea;
class StageSkill;

using skill::StageLifecycle;

// Stepping a battler's action through its stage points.
class StageBattlerLifecycles : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_METHOD_DECL(static bool, HasNext, (StageLifecycle self)) { return self != StageLifecycle::ROUND_END; }
    KELTO_METHOD_DECL(static StageLifecycle, GetNext, (StageLifecycle self))
    {
        return static_cast<StageLifecycle>(static_cast<int32_t>(self) + 1);
    }
};

using BattlerList = System::Collections::Generic::List<StageBattler*>;

class StageFormation : public System::Object, public System::IDisposable
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<System::IDisposable>()))
public:
    using PositionMap = System::Collections::Generic::Dictionary<int32_t, int32_t>;
    using IDList = System::Collections::Generic::List<int32_t>;

    // Its battlers made and added to `battlers`, the totem after the others.
    KELTO_METHOD_DECL(static StageFormation*, Create,
                      (StageBattlefield * battlefield, dto::BattleFormationDTO* formationDTO, battle::Camp camp,
                       int32_t index, BattlerList* battlers));

    KELTO_PROPERTY_GET_DECL(int32_t, ID, { return id; })
    KELTO_PROPERTY_GET_DECL(int32_t, Index, { return index; })
    KELTO_PROPERTY_GET_DECL(battle::Camp, Camp, { return camp; })
    KELTO_OVERLOAD_DECL(bool, HasBattler, (basal::Position position));
    KELTO_OVERLOAD_DECL(bool, HasBattler, (int32_t row, int32_t col)) { return HasBattler(basal::Position::Get(row, col)); }
    // None for a position without a battler.
    KELTO_OVERLOAD_DECL(StageBattler*, GetBattler, (basal::Position position));
    KELTO_OVERLOAD_DECL(StageBattler*, GetBattler, (int32_t row, int32_t col))
    {
        return GetBattler(basal::Position::Get(row, col));
    }
    // Appends the battlers in creation order (to a new list for none).
    KELTO_METHOD_DECL(BattlerList*, GetBattlerList, (BattlerList * result));
    KELTO_METHOD_DECL(void, Dispose, ()) override;

    KELTO_MEMBER(int32_t, id);
    KELTO_MEMBER(int32_t, index);
    KELTO_MEMBER(battle::Camp, camp);
    // Keyed by the position's battle index.
    KELTO_MEMBER(PositionMap*, posBattlerIDMap);
    KELTO_MEMBER(IDList*, battlerIDList);
    KELTO_MEMBER(StageBattlefield*, battlefield);

private:
    static int32_t Key(basal::Position p) { return p.row * 100 + p.col; }
    void AddBattler(dto::BattlerDTO* battlerDTO, BattlerList* battlers);
};

using FormationList = System::Collections::Generic::List<StageFormation*>;

class StageTeam : public System::Object, public System::IDisposable
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<System::IDisposable>()))
public:
    using IDList = System::Collections::Generic::List<int32_t>;

    KELTO_METHOD_DECL(static StageTeam*, Create,
                      (StageBattlefield * battlefield, dto::BattleTeamDTO* teamDTO, FormationList* formations,
                       BattlerList* battlers));
    KELTO_PROPERTY_GET_DECL(battle::Camp, Camp, { return camp; })
    KELTO_PROPERTY_GET_DECL(int32_t, CurrFormationID, { return currFormationID; })
    // False without a team row.
    KELTO_METHOD_DECL(bool, HasBGMTrigger, (int32_t waveNum));
    // ArgumentOutOfRangeException past the last formation.
    KELTO_METHOD_DECL(void, NextFormation, ());
    KELTO_METHOD_DECL(void, Dispose, ()) override;

    KELTO_MEMBER(battle::Camp, camp);
    KELTO_MEMBER(IDList*, formationIDList);
    KELTO_MEMBER(int32_t, currFormationID);
    KELTO_MEMBER(int32_t, currIndex);
    KELTO_MEMBER(module::fighter::MonsterTeamModel*, model);
    KELTO_MEMBER(StageBattlefield*, battlefield);
};

class StageBattlefield : public System::Object, public System::IDisposable
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<System::IDisposable>()))
public:
    using TeamMap = System::Collections::Generic::Dictionary<int32_t, StageTeam*>;
    using FormationMap = System::Collections::Generic::Dictionary<int32_t, StageFormation*>;
    using BattlerMap = System::Collections::Generic::Dictionary<int32_t, StageBattler*>;

    // The whole model of the description. A description that names a
    // fighter or skill the registry lacks, repeats a camp, or has no
    // battlefield row to stand on is logged as an error and gives none.
    KELTO_METHOD_DECL(static StageBattlefield*, Create, (dto::BattlefieldDTO * dto));

    KELTO_PROPERTY_GET_DECL(battle::BattleType, Type, { return mType; })
    KELTO_PROPERTY_GET_DECL(int64_t, BattlefieldID, { return mBattlefieldID; })
    KELTO_PROPERTY_GET_DECL(battle::Camp, Winner, { return mWinner; })
    KELTO_PROPERTY_GET_DECL(int32_t, CurrRound, { return mCurrRound; })
    KELTO_PROPERTY_GET_DECL(battle::ZuvWaveModel*, CurrWave, { return mCurrWave; })
    KELTO_PROPERTY_GET_DECL(bool, WaveReady, { return mWaveReady; })
    KELTO_PROPERTY_GET_DECL(battle::ZuvBattlefieldModel*, Model, { return mModel; })
    KELTO_PROPERTY_GET_DECL(StagePointArea*, PointArea, { return mPointArea; })
    KELTO_PROPERTY_GET_DECL(BattlefieldRoot*, Root, { return mRoot; })
    KELTO_PROPERTY_GET_DECL(BattlefieldBG*, BG, { return mBG; })
    KELTO_PROPERTY_GET_DECL(BattlerList*, BattlerList, { return mBattlerList; })
    KELTO_PROPERTY_GET_DECL(FormationList*, FormationList, { return mFormationList; })
    KELTO_PROPERTY_GET_DECL(StageBattler*, SelfLord, { return mSelfLord; })
    // The current wave's index + 1; 1 before the first wave change.
    KELTO_PROPERTY_GET_DECL(int32_t, CurrWaveNum, ;)
    // One wave per defending formation.
    KELTO_PROPERTY_GET_DECL(int32_t, MaxWaveNum, ;)
    KELTO_PROPERTY_GET_DECL(int32_t, DropAwardGoodsNum, { return mDropAwardGoodsNum; })
    KELTO_PROPERTY_GET_DECL(int32_t, DropAwardCoinNum, { return mDropAwardCoinNum; })
    KELTO_PROPERTY_GET_DECL(int32_t, CurrBGMIndex, { return mCurrBGMIndex; })

    // Lookups create nothing; an unknown camp or id is KeyNotFoundException.
    KELTO_METHOD_DECL(StageTeam*, GetTeam, (battle::Camp camp));
    KELTO_OVERLOAD_DECL(StageFormation*, GetFormation, (int32_t formationID));
    KELTO_OVERLOAD_DECL(StageFormation*, GetFormation, (battle::Camp camp, int32_t index));
    KELTO_OVERLOAD_DECL(StageFormation*, GetFormation, (battle::BattlerMark mark));
    KELTO_OVERLOAD_DECL(StageBattler*, GetBattler, (int32_t battlerID));
    KELTO_OVERLOAD_DECL(StageBattler*, GetBattler, (int32_t formationID, basal::Position position));
    KELTO_OVERLOAD_DECL(StageBattler*, GetBattler, (int32_t formationID, int32_t positionIndex));
    KELTO_OVERLOAD_DECL(StageBattler*, GetBattler, (battle::Camp camp, int32_t formationIndex, basal::Position position));
    KELTO_OVERLOAD_DECL(StageBattler*, GetBattler, (battle::Camp camp, int32_t formationIndex, int32_t positionIndex));
    KELTO_OVERLOAD_DECL(StageBattler*, GetBattler, (battle::BattlerMark mark));
    // The battler's skill under the id, or none; a buff's is its releaser's
    // skill that placed it.
    KELTO_OVERLOAD_DECL(StageSkill*, GetSkill, (int32_t battlerID, int64_t skillID));
    KELTO_OVERLOAD_DECL(StageSkill*, GetSkill, (battle::BuffMark buffMark));
    KELTO_METHOD_DECL(StageFormation*, GetCurrFormation, (battle::Camp camp));
    // The current ATTACK formation's battlers, then the current DEFEND one's.
    KELTO_METHOD_DECL(BattlerList*, GetCurrBattlerList, (BattlerList * result));
    KELTO_METHOD_DECL(StageBattler*, GetCurrBattler, (battle::Camp camp, basal::Position position));
    KELTO_METHOD_DECL(bool, HasBattlerCurr, (battle::Camp camp, basal::Position position));

    KELTO_METHOD_DECL(void, NextFormation, (battle::Camp camp));
    // False and ATTACK until a formation advanced.
    KELTO_METHOD_DECL(bool, GetLastNextCamp, (battle::Camp & camp));
    // The next wave of the row, the area moved to its place. Past the row's
    // last wave the wave stays, logged as an error; the event is raised all
    // the same.
    KELTO_METHOD_DECL(void, NextWave, ());
    KELTO_METHOD_DECL(void, SetWaveReady, ()) { mWaveReady = true; }
    // Through the current stage's element manager.
    KELTO_METHOD_DECL(Kelto::Enumerator, LoadRoot, ());
    // The backdrop of the id (the row's without one) shown on the root; the
    // one before fades out and is handed back.
    KELTO_METHOD_DECL(Kelto::Enumerator, LoadBG, (System::String * bgID));
    // The next track of the row's list; a single track plays once, an empty
    // list plays nothing.
    KELTO_METHOD_DECL(void, NextBGM, ());

    KELTO_METHOD_DECL(void, OnLoaded, ());
    KELTO_METHOD_DECL(void, OnBattleCreated, ());
    KELTO_METHOD_DECL(void, OnRoundStart, (int32_t round));
    KELTO_METHOD_DECL(void, OnRoundEnd, ());
    KELTO_METHOD_DECL(void, OnWheelEnd, ());
    KELTO_METHOD_DECL(void, OnReadyToStartBattle, ());
    KELTO_METHOD_DECL(void, OnBattleStart, ());
    KELTO_METHOD_DECL(void, OnBattleEnd, ());
    KELTO_METHOD_DECL(void, OnBattleFinish, (battle::Camp winner));
    KELTO_METHOD_DECL(void, OnWaitSelectSkillStart, ());
    KELTO_METHOD_DECL(void, WillRunToStandingPointCmd, ());

    // Some battler of the current DEFEND formation shows the boss bars.
    KELTO_METHOD_DECL(bool, NeedShowBlood, ()) { return GetBloodTarget() != nullptr; }
    KELTO_METHOD_DECL(StageBattler*, GetBloodTarget, ());
    // A goods award counts 1, coins their amount, anything else nothing;
    // the screen's counters follow.
    KELTO_METHOD_DECL(void, AddDropAward, (basal::domain::Award * award));
    KELTO_METHOD_DECL(void, Dispose, ()) override;

    KELTO_MEMBER(battle::BattleType, mType);
    KELTO_MEMBER(int64_t, mBattlefieldID);
    KELTO_MEMBER(TeamMap*, mTeamMap);
    KELTO_MEMBER(StagePointArea*, mPointArea);
    KELTO_MEMBER(FormationMap*, mFormationMap);
    KELTO_MEMBER(BattlerMap*, mBattlerMap);
    KELTO_MEMBER(FormationList*, mFormationList);
    KELTO_MEMBER(BattlerList*, mBattlerList);
    KELTO_MEMBER(BattlefieldRoot*, mRoot);
    KELTO_MEMBER(BattlefieldBG*, mBG);
    KELTO_MEMBER(StageBattler*, mSelfLord);
    KELTO_MEMBER(battle::Camp, mWinner);
    KELTO_MEMBER(battle::ZuvBattlefieldModel*, mModel);
    KELTO_MEMBER(battle::ZuvWaveModel*, mCurrWave);
    KELTO_MEMBER(bool, mWaveReady);
    KELTO_MEMBER(int32_t, mCurrRound);
    KELTO_MEMBER(int32_t, mDropAwardGoodsNum);
    KELTO_MEMBER(int32_t, mDropAwardCoinNum);
    KELTO_MEMBER(bool, hasLastNextCamp);
    KELTO_MEMBER(battle::Camp, mLastNextCamp);
    KELTO_MEMBER(int32_t, mCurrBGMIndex);
    KELTO_MEMBER(BattleStageEvents*, e);

private:
    void Build(dto::BattlefieldDTO* dto);
    // The battle screen's behaviour while the root has loaded, else none:
    // a battlefield staged without its scene changes no screen.
    BattleWidgetUIController* Screen();
    void MakeArea();
};
}  // namespace vask::zuv::battlestage
