// One skill of one of the player's fighters outside battle: the row's item
// id and the current level, with the fighter's quality and abilities, and
// what the fighter screens show of it. Every derived property looks the row
// up again.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "vask/zuv/basal/domain/Awards.h"
#include "vask/zuv/basal/domain/ItemTypes.h"
#include "vask/zuv/basal/domain/Vocabularies.h"
#include "vask/zuv/basal/rows/SkillModel.h"
#include "vask/zuv/battle/skill/ZuvSkillModel.h"
#include "vask/zuv/core/lua/LuaAccessible.h"

namespace vask::zuv::skill
{
// Readable as an item and as a skill by code written for any skill.
class SimpleSkill : public System::Object,
                    public vask::core::LuaAccessible,
                    public basal::domain::Item,
                    public fighter::Skill
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<vask::core::LuaAccessible>())
                            .Implements(Kelto::ClassOf<basal::domain::Item>())
                            .Implements(Kelto::ClassOf<fighter::Skill>()))
public:
    using Texts = System::Collections::Generic::List<System::String*>;

    KELTO_MEMBER(int32_t, ItemID);
    KELTO_MEMBER(int32_t, Level);
    KELTO_MEMBER(basal::domain::FighterQuality, Quality);
    KELTO_MEMBER(basal::domain::ZuvAbilitys*, Abilitys);

    int32_t get_ItemID() override { return ItemID; }
    int64_t get_ID() override { return ItemID; }
    basal::domain::ZuvItemType get_ItemType() override;
    int32_t get_Level() override { return Level; }
    // The registry's row of the id (its ArgumentException for none).
    ZuvSkillModel* get_Model() override;
    bool get_Passive() override { return false; }
    int32_t GetSatisfyLevel();
    System::String* get_Name();
    System::String* get_UnlockDesc();
    System::String* get_Desc();
    // The bubble text of the level, split at every comma.
    Texts* get_BubbleDesc();
    // Skills are shown; normal attacks are not.
    bool get_Showed();
    // The first coin demand of the level's upgrade costs, or none.
    basal::domain::DemandResult* get_UpgradeCoinCost();
    // A payable coin cost above level 0.
    bool get_HasTips();
    // Not supported: NotImplementedException.
    System::Object* GetByLuaIndex(System::String* key) override;
    vask::core::LuaPObjectProxy* GetLuaProxy() override;
};
}  // namespace vask::zuv::skill
