// A side of a battle: a team of formations, one per wave, and the formation
// on the field, which places battlers on the formation area (rows 0 to 2,
// columns -1 to 1), answers lookups by position, sweeps out the dead and
// tells whether it still fights (a live battler that is not a totem).
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "vask/zuv/basal/Position.h"
#include "vask/zuv/battle/BattleEnums.h"
#include "vask/zuv/battle/ZuvBattler.h"

namespace vask::zuv::battle
{
class ZuvBattlefield;

class BattleFormation : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using Battlers = System::Collections::Generic::List<ZuvBattler*>;

    void Ctor(Camp formationCamp, int32_t formationIndex, int32_t serverFormationID);

    int32_t get_ID() { return id; }
    int32_t get_SFormationID() { return sFormationID; }
    int32_t get_Index() { return index; }
    Camp get_Camp() { return camp; }
    // Every battler ever placed, in placing order.
    Battlers* get_TotalBattlerList() { return totalRecords; }
    // New lists of the placed live battlers, in placing order.
    Battlers* get_LiveBattlerList();
    Battlers* get_LiveBattlerList_NoTotem();
    // Every live battler has its skill picked (true when none is live).
    bool get_AllSkillSelected();
    bool get_Live();

    // Refused (false, nothing changes) when the position is taken. A battler
    // outside the area is kept but never found nor swept.
    bool AddBattler(ZuvBattler* battler);
    bool HasBattler(basal::Position p, bool excludeTotem = false);
    bool HasBattler(int32_t row, int32_t col, bool excludeTotem = false)
    {
        return HasBattler(basal::Position::Get(row, col), excludeTotem);
    }
    ZuvBattler* GetBattler(basal::Position p, bool excludeTotem = false);
    ZuvBattler* GetBattler(int32_t row, int32_t col, bool excludeTotem = false)
    {
        return GetBattler(basal::Position::Get(row, col), excludeTotem);
    }
    void RemoveBattler(basal::Position p);
    // In area order (rows 0 to 2, columns -1 to 1): the dead that agree
    // leave; when the formation has fallen, everyone left leaves unasked.
    // False when a dead battler refused to leave.
    bool RemoveDeadBattlers();
    // Coming onto the field: every placed battler, in placing order, listens
    // to the battlefield; leaving it: they stop.
    void OnAdded(ZuvBattlefield* field);
    void OnRemove(ZuvBattlefield* field);
    void Dispose();

private:
    static int32_t Cell(basal::Position p) { return p.row * 3 + (p.col + 1); }

    KELTO_MEMBER(int32_t, id);
    KELTO_MEMBER(int32_t, sFormationID);
    KELTO_MEMBER(Camp, camp);
    KELTO_MEMBER(int32_t, index);
    // The area's nine places, row by row.
    KELTO_MEMBER(Kelto::Array<ZuvBattler*>*, liveBattlerMap);
    KELTO_MEMBER(Battlers*, totalRecords);
};

class BattleTeam : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using Formations = System::Collections::Generic::List<BattleFormation*>;

    void Ctor(Camp teamCamp, int32_t id);

    Camp get_Camp() { return camp; }
    int32_t get_TeamID() { return teamID; }
    Formations* get_FormationList() { return formationList; }
    int32_t get_CurrIndex() { return currIndex; }
    void AddFormation(BattleFormation* formation) { formationList->Add(Kelto::NotNull(formation)); }
    // Moves to the next formation, also past the last; whether one is there.
    bool NextFormation();
    BattleFormation* get_CurrFormation() { return formationList->get_Item(currIndex); }
    // Some formation is live, on the field yet or not.
    bool get_Live();
    // Whether the item registry holds a monster team under the team's id.
    bool HasMonsterTeamModel();
    // Whether the monster team warns of a boss when wave `waveIndex` (from
    // 1) starts; never for team id 0 nor for a wave its list does not reach.
    bool IsShowBossTip(int32_t waveIndex);
    void Dispose();

private:
    KELTO_MEMBER(Camp, camp);
    KELTO_MEMBER(Formations*, formationList);
    KELTO_MEMBER(int32_t, currIndex);
    KELTO_MEMBER(int32_t, teamID);
};
}  // namespace vask::zuv::battle
