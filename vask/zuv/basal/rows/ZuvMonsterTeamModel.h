// An enemy team the game fields itself (a campaign level's guards, a trial,
// a story battle): its waves of monster rows by position, the waves at which
// the music changes, and what the team's screens and battles read. A row of
// the monster-team table (JSON only; no binary form).
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "vask/zuv/basal/BattleType.h"
#include "vask/zuv/basal/domain/Awards.h"
#include "vask/zuv/basal/domain/ItemModel.h"
#include "vask/zuv/basal/domain/Vocabularies.h"

namespace vask::zuv::fighter
{
class MonsterModel;
}

namespace vask::zuv::module::fighter
{
// Like ItemModel a base class, so the registry hands teams out without a
// cross cast.
class MonsterTeamModel : public basal::domain::ItemModel
{
    KELTO_SCRIPT_CLASS(basal::domain::ItemModel)
public:
    using Texts = System::Collections::Generic::List<System::String*>;
    using Numbers = System::Collections::Generic::List<int32_t>;
    using Monsters = System::Collections::Generic::List<zuv::fighter::MonsterModel*>;

    // The texts by member name (ArgumentException for none, when asked).
    virtual basal::domain::Gender get_Gender() = 0;
    virtual int32_t get_Head() = 0;
    virtual battle::BattleType get_BattleType() = 0;
    virtual int32_t get_Level() = 0;
    virtual Monsters* GetLastMonsterList() = 0;
    using Awards = System::Collections::Generic::List<basal::domain::Award*>;
    // One award of amount 0 per previewed alias, in order, in a new list.
    virtual Awards* GetPreviewAwardList() = 0;
    virtual Numbers* get_PreviewAwardLimitLevelList() = 0;
    // Entry n - 1 is wave n's: 1 shows a boss warning when the wave starts.
    virtual Numbers* get_FormationBossTipList() = 0;
    virtual Texts* get_BattleTryCostAliasList() = 0;
    virtual Numbers* get_BattleTryCostNumList() = 0;
    virtual bool HasBGMTrigger(int32_t wave) = 0;
};

class ZuvMonsterTeamModel : public MonsterTeamModel
{
    KELTO_SCRIPT_CLASS(MonsterTeamModel)
public:
    using Waves = System::Collections::Generic::List<Texts*>;

    // Stored as a copy: new lists of the same texts.
    KELTO_PROPERTY_DECL(
        Waves*, MonsterList, { return monsterList; }, ;)
    // Kept as the distinct waves in first-seen order; read back as a new list.
    KELTO_PROPERTY_DECL(Numbers*, BGMTriggerList, ;, ;)
    KELTO_MEMBER(int32_t, ItemID);
    KELTO_MEMBER(System::String*, Alias);
    KELTO_MEMBER(System::String*, Desc);
    KELTO_MEMBER(System::String*, Gender);
    KELTO_MEMBER(int32_t, Head);
    KELTO_MEMBER(System::String*, BattleType);
    KELTO_MEMBER(int32_t, Level);
    KELTO_MEMBER(Texts*, PreviewAwardList);
    KELTO_MEMBER(Numbers*, PreviewAwardLimitLevelList);
    KELTO_MEMBER(Numbers*, FormationBossTipList);
    KELTO_MEMBER(Texts*, BattleTryCostAliasList);
    KELTO_MEMBER(Numbers*, BattleTryCostNumList);

    void Ctor();

    int32_t get_ItemID() override { return ItemID; }
    System::String* get_Alias() override { return Alias; }
    basal::domain::ZuvItemType get_ItemType() override { return basal::domain::ZuvItemType::MONSTER_TEAM; }
    // The team has no name of its own: its text answers.
    System::String* get_Name() override { return Desc; }
    System::String* get_Desc() override { return Desc; }

    basal::domain::Gender get_Gender() override;
    int32_t get_Head() override { return Head; }
    battle::BattleType get_BattleType() override;
    int32_t get_Level() override { return Level; }
    // The monsters of the last wave that has one, null at the empty
    // positions (every position stays); empty when no wave has a monster.
    // The registry's ArgumentException for an alias of no row.
    Monsters* GetLastMonsterList() override;
    Awards* GetPreviewAwardList() override;
    Numbers* get_PreviewAwardLimitLevelList() override { return PreviewAwardLimitLevelList; }
    Numbers* get_FormationBossTipList() override { return FormationBossTipList; }
    Texts* get_BattleTryCostAliasList() override { return BattleTryCostAliasList; }
    Numbers* get_BattleTryCostNumList() override { return BattleTryCostNumList; }
    bool HasBGMTrigger(int32_t wave) override;

private:
    KELTO_MEMBER(Waves*, monsterList);
    KELTO_MEMBER(Numbers*, bgmTriggers);
};
}  // namespace vask::zuv::module::fighter
