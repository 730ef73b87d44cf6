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

namespace vask::zuv::skill
{
class ZuvSkillModel;

class SimpleSkill : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using Texts = System::Collections::Generic::List<System::String*>;

    KELTO_MEMBER(int32_t, ItemID);
    KELTO_MEMBER(int32_t, Level);
    KELTO_MEMBER(basal::domain::FighterQuality, Quality);
    KELTO_MEMBER(basal::domain::ZuvAbilitys*, Abilitys);

    int64_t get_ID() { return ItemID; }
    basal::domain::ZuvItemType get_ItemType();
    // The registry's row of the id (its ArgumentException for none).
    ZuvSkillModel* get_Model();
    bool get_Passive() { return false; }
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
    System::Object* GetByLuaIndex(System::String* key);
    System::Object* GetLuaProxy();
};
}  // namespace vask::zuv::skill
