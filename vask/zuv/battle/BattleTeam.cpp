/*
 * Keeps two views of a formation's battlers: a list of everyone ever accepted, and a nine-cell
 * grid of those holding a place. Lookups and the sweep use the grid, while liveness, the live
 * lists, field listening and disposal use the list, so a battler that has left its cell still
 * counts there. Placing, taking off and disposing also report to BattleUtil's sweep counter. A
 * team starts before its first formation, so NextFormation must succeed before the current
 * formation is asked for.
 */
#include "vask/zuv/battle/BattleTeam.h"

#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/rows/ZuvMonsterTeamModel.h"
#include "vask/zuv/battle/BattleUtil.h"

namespace vask::zuv::battle
{
namespace
{
// Three rows of three columns: Cell takes row 1, column 0 to 1 * 3 + (0 + 1) = 4, and the last
// place, row 2, column 1, to 8.
constexpr int32_t kAreaCells = 9;

bool IsTotem(ZuvBattler* battler)
{
    return battler->get_FighterType() == basal::domain::FighterType::TOTEM;
}
}  // namespace

void BattleFormation::Ctor(Camp formationCamp, int32_t formationIndex, int32_t serverFormationID)
{
    camp = formationCamp;
    index = formationIndex;
    sFormationID = serverFormationID;
    id = BattleUtil::GetFormationID(formationCamp, formationIndex);
    liveBattlerMap = Kelto::Array<ZuvBattler*>::New(kAreaCells);
    totalRecords = Kelto::New<Battlers>();
}

BattleFormation::Battlers* BattleFormation::get_LiveBattlerList()
{
    auto* live = Kelto::New<Battlers>(totalRecords->get_Count());
    for (int32_t i = 0, n = totalRecords->get_Count(); i < n; ++i)
        if (totalRecords->get_Item(i)->get_Live())
            live->Add(totalRecords->get_Item(i));
    return live;
}

BattleFormation::Battlers* BattleFormation::get_LiveBattlerList_NoTotem()
{
    auto* live = Kelto::New<Battlers>(totalRecords->get_Count());
    for (int32_t i = 0, n = totalRecords->get_Count(); i < n; ++i)
        if (totalRecords->get_Item(i)->get_Live() && !IsTotem(totalRecords->get_Item(i)))
            live->Add(totalRecords->get_Item(i));
    return live;
}

// Totems count here, unlike in get_Live: one live totem without a pick makes the answer false.
bool BattleFormation::get_AllSkillSelected()
{
    for (int32_t i = 0, n = totalRecords->get_Count(); i < n; ++i)
        if (totalRecords->get_Item(i)->get_Live() && !totalRecords->get_Item(i)->get_SkillSelected())
            return false;
    return true;
}

// Reads the placing list and not the grid, so a live battler outside the area, or one taken off
// with RemoveBattler, still keeps the formation alive.
bool BattleFormation::get_Live()
{
    // Asked after every action: the records' array is read directly.
    const int32_t n = totalRecords->get_Count();
    if (n == 0)
        return false;
    auto* records = totalRecords->ItemArray()->Elements();
    for (int32_t i = 0; i < n; ++i)
    {
        ZuvBattler* battler = records[i];
        if (battler->get_Live() && !IsTotem(battler))
            return true;
    }
    return false;
}

bool BattleFormation::HasBattler(basal::Position p, bool excludeTotem)
{
    return GetBattler(p, excludeTotem) != nullptr;
}

ZuvBattler* BattleFormation::GetBattler(basal::Position p, bool excludeTotem)
{
    // One read of the place: a skill use asks for every place of its range
    // and its scan.
    if (!BattleUtil::InFormationArea(p))
        return nullptr;
    // Cell is only meaningful inside the area: row 0, column 2 would give 3, which is the cell of
    // row 1, column -1.
    ZuvBattler* battler = (*liveBattlerMap)[Cell(p)];
    return battler != nullptr && !(excludeTotem && IsTotem(battler)) ? battler : nullptr;
}

bool BattleFormation::AddBattler(ZuvBattler* battler)
{
    const basal::Position p = Kelto::NotNull(battler)->position;
    // A dead battler not yet swept still holds its place and blocks a newcomer. Outside the area
    // nothing is ever found, so several battlers can be kept at one position there.
    if (HasBattler(p))
        return false;
    totalRecords->Add(battler);
    if (BattleUtil::InFormationArea(p))
        (*liveBattlerMap)[Cell(p)] = battler;
    BattleUtil::NoteSweepChange();
    return true;
}

// Only empties the cell: StartRemove and EndRemove are not called, and the battler stays in the
// placing list.
void BattleFormation::RemoveBattler(basal::Position p)
{
    if (BattleUtil::InFormationArea(p))
        (*liveBattlerMap)[Cell(p)] = nullptr;
    BattleUtil::NoteSweepChange();
}

bool BattleFormation::RemoveDeadBattlers()
{
    bool cleared = true;
    for (int32_t cell = 0; cell < kAreaCells; ++cell)
    {
        ZuvBattler* battler = liveBattlerMap->Elements()[cell];
        if (battler == nullptr || battler->get_Live())
            continue;
        if (!battler->CanRemove())
        {
            cleared = false;
            continue;
        }
        // The battler still holds its cell during StartRemove and no longer does during EndRemove,
        // so code run from either sees a different grid.
        battler->StartRemove();
        (*liveBattlerMap)[cell] = nullptr;
        battler->EndRemove();
    }
    // While the formation fights on, a refusal is reported. Once it has fallen, the second pass
    // skips CanRemove and takes the refusers and live totems too, so the result is true whatever
    // the first pass found.
    if (get_Live())
        return cleared;
    for (int32_t cell = 0; cell < kAreaCells; ++cell)
    {
        ZuvBattler* battler = (*liveBattlerMap)[cell];
        if (battler == nullptr)
            continue;
        battler->StartRemove();
        (*liveBattlerMap)[cell] = nullptr;
        battler->EndRemove();
    }
    return true;
}

// Reaches the battlers placed so far; AddBattler does not attach a listener itself.
void BattleFormation::OnAdded(ZuvBattlefield* field)
{
    for (int32_t i = 0, n = totalRecords->get_Count(); i < n; ++i)
        totalRecords->get_Item(i)->AddFieldListener(field);
}

void BattleFormation::OnRemove(ZuvBattlefield* field)
{
    for (int32_t i = 0, n = totalRecords->get_Count(); i < n; ++i)
        totalRecords->get_Item(i)->RemoveFieldListener(field);
}

void BattleFormation::Dispose()
{
    BattleUtil::NoteSweepChange();
    // Going through the list also disposes battlers that were swept off the grid earlier.
    for (int32_t i = 0, n = totalRecords->get_Count(); i < n; ++i)
        Kelto::NotNull(totalRecords->get_Item(i))->Dispose();
    totalRecords->Clear();
    for (int32_t cell = 0; cell < kAreaCells; ++cell)
        (*liveBattlerMap)[cell] = nullptr;
}

void BattleTeam::Ctor(Camp teamCamp, int32_t id)
{
    camp = teamCamp;
    teamID = id;
    // One before the first formation, so the first NextFormation lands on 0.
    currIndex = -1;
    formationList = Kelto::New<Formations>();
}

bool BattleTeam::NextFormation()
{
    ++currIndex;
    return currIndex >= 0 && currIndex < formationList->get_Count();
}

bool BattleTeam::get_Live()
{
    for (int32_t i = 0, n = formationList->get_Count(); i < n; ++i)
        if (formationList->get_Item(i)->get_Live())
            return true;
    return false;
}

void BattleTeam::Dispose()
{
    for (int32_t i = 0, n = formationList->get_Count(); i < n; ++i)
        formationList->get_Item(i)->Dispose();
    formationList->Clear();
}
bool BattleTeam::HasMonsterTeamModel()
{
    return basal::domain::DomainUtil::HasModel(teamID);
}

bool BattleTeam::IsShowBossTip(int32_t waveIndex)
{
    if (teamID == 0 || !HasMonsterTeamModel())
        return false;
    // The id may belong to another kind of item model; the cast then gives null and no tip is
    // shown.
    auto* team = dynamic_cast<module::fighter::MonsterTeamModel*>(
        basal::domain::DomainUtil::GetModel<basal::domain::ItemModel>(teamID));
    if (team == nullptr)
        return false;
    module::fighter::MonsterTeamModel::Numbers* tips = team->get_FormationBossTipList();
    if (tips == nullptr || waveIndex < 1 || waveIndex > tips->get_Count())
        return false;
    // Waves count from 1 and the list from 0, so wave 1 reads item 0. With three entries, waves 0
    // and 4 have already been turned away above.
    return tips->get_Item(waveIndex - 1) == 1;
}
}  // namespace vask::zuv::battle

KELTO_DEFINE(vask::zuv::battle::BattleFormation)
KELTO_DEFINE(vask::zuv::battle::BattleTeam)
