/*
 * Answers what the fighter screens ask of one skill by finding its table row through ItemID and
 * handing Level to the row's by-level lookups. No result is kept, so a change of ItemID or Level
 * shows at the next call. The upgrade hint builds on the coin cost, which builds on the row
 * lookup.
 */
#include "vask/zuv/battle/skill/SimpleSkill.h"

#include <string>

#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/shared/MainTypes.h"
#include "vask/zuv/battle/skill/ZuvSkillModel.h"

namespace vask::zuv::skill
{
basal::domain::ZuvItemType SimpleSkill::get_ItemType()
{
    return basal::domain::ZuvItemTypes::ForItemID(ItemID);
}

ZuvSkillModel* SimpleSkill::get_Model()
{
    return basal::domain::DomainUtil::GetModel<ZuvSkillModel>(ItemID);
}

int32_t SimpleSkill::GetSatisfyLevel()
{
    return get_Model()->GetSatisfyLevel(Level);
}

System::String* SimpleSkill::get_Name()
{
    return get_Model()->Name;
}

System::String* SimpleSkill::get_UnlockDesc()
{
    return get_Model()->UnlockDesc;
}

System::String* SimpleSkill::get_Desc()
{
    return get_Model()->GetEffectDesc(Level);
}

SimpleSkill::Texts* SimpleSkill::get_BubbleDesc()
{
    const std::string text = get_Model()->GetBubbleDesc(Level)->ToUTF8();
    auto* parts = Kelto::New<Texts>();
    size_t from = 0;
    // "sharp,sharper" is cut at 5 and the search resumes at 6. A comma byte never occurs inside a
    // multi-byte UTF-8 character, so no character is split.
    for (size_t at = text.find(','); at != std::string::npos; at = text.find(',', from))
    {
        parts->Add(Kelto::Str(text.substr(from, at - from)));
        from = at + 1;
    }
    // The piece after the last comma is added even when empty: a text without commas gives one
    // entry, and "a," gives "a" and "".
    parts->Add(Kelto::Str(text.substr(from)));
    return parts;
}

bool SimpleSkill::get_Showed()
{
    return get_Model()->GetCategory() == SkillCategory::SKILL;
}

basal::domain::DemandResult* SimpleSkill::get_UpgradeCoinCost()
{
    ZuvSkillModel::Demands* costs = get_Model()->GetUpgradeCosts(Level);
    for (int32_t i = 0, n = costs->get_Count(); i < n; ++i)
    {
        basal::domain::DemandResult* cost = costs->get_Item(i);
        // The id is compared only for a resource demand, so goods listed ahead of the coins are
        // passed over.
        if (cost->IsResource() && cost->GetItemID() == static_cast<int32_t>(basal::domain::ResourcesType::COIN))
            return cost;
    }
    // Reached both for an empty cost list and for one without coins; callers must test for null.
    return nullptr;
}

bool SimpleSkill::get_HasTips()
{
    // The level is tested first because level 0 can have a payable cost of its own, which must not
    // raise the hint.
    if (Level <= 0)
        return false;
    basal::domain::DemandResult* coin = get_UpgradeCoinCost();
    return coin != nullptr && coin->IsSatisfy();
}

System::Object* SimpleSkill::GetByLuaIndex(System::String* key)
{
    (void)key;
    Kelto::Raise<System::NotImplementedException>("A fighter's skill has no Lua keys");
    return nullptr;
}

vask::core::LuaPObjectProxy* SimpleSkill::GetLuaProxy()
{
    Kelto::Raise<System::NotImplementedException>("A fighter's skill has no Lua proxy");
    return nullptr;
}
}  // namespace vask::zuv::skill

KELTO_DEFINE(vask::zuv::skill::SimpleSkill)
