// What the roster, the screens and the battle read of a fighter row. Like
// ItemModel it is a base class, so the registry hands fighter rows out
// without a cross cast. The table keeps a fighter's gender and quality as
// member names (the properties Gender and Quality); their enum values are
// GetGender and GetQuality.
#pragma once

#include <cstdint>

#include "LudraEngine/Color.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "vask/zuv/basal/domain/Awards.h"
#include "vask/zuv/basal/domain/ItemModel.h"
#include "vask/zuv/basal/domain/Vocabularies.h"
#include "vask/zuv/basal/rows/FighterSkillInfo.h"

namespace vask::zuv::fighter
{
class FighterModel : public basal::domain::ItemModel
{
    KELTO_SCRIPT_CLASS(basal::domain::ItemModel)
public:
    using Texts = System::Collections::Generic::List<System::String*>;
    using TextLists = System::Collections::Generic::List<Texts*>;
    using Numbers = System::Collections::Generic::List<int32_t>;
    using NumberLists = System::Collections::Generic::List<Numbers*>;
    using SkillInfos = System::Collections::Generic::List<FighterSkillInfo*>;
    using SkillModels = System::Collections::Generic::List<SkillModel*>;
    using Qualities = System::Collections::Generic::List<basal::domain::FighterQuality>;

    virtual int32_t get_InitStar() = 0;
    virtual int64_t GetMaxExp(int32_t level) = 0;
    virtual int32_t GetTopLevel(int32_t playerLevel) = 0;
    virtual basal::domain::FighterType get_Type() = 0;
    virtual basal::domain::Gender GetGender() = 0;
    virtual basal::domain::FightAdept get_Adept() = 0;
    virtual basal::domain::FighterQuality GetQuality() = 0;
    virtual System::String* GetAvatarID(basal::domain::FighterQuality quality) = 0;
    virtual int32_t get_AvatarHeight() = 0;
    virtual int32_t get_Level() = 0;
    virtual System::String* get_SoulStoneAlias() = 0;
    virtual SkillModels* GetSkillModelList() = 0;
    virtual SkillInfos* GetSkillInfoList() = 0;
    virtual bool HasSkillInfo(System::String* alias) = 0;
    // The skill a battler fires of its own accord: of the skills in the
    // list of level 1 or more that cost at most mp, are not passive and
    // have an entry in this row, the one whose entry's priority is highest
    // (the earlier of equals); none for no list or when none qualifies. T
    // answers get_Level and get_Model (its SkillModel).
    template <class T>
    T* SelectSkillInList(System::Collections::Generic::List<T*>* skillList, int32_t mp)
    {
        if (skillList == nullptr)
            return nullptr;
        T* chosen = nullptr;
        int32_t chosenPriority = 0;
        for (int32_t i = 0, n = skillList->get_Count(); i < n; ++i)
        {
            T* skill = Kelto::NotNull(skillList->get_Item(i));
            int32_t priority = 0;
            if (RanksSkill(skill->get_Level(), skill->get_Model(), mp, priority) &&
                (chosen == nullptr || priority > chosenPriority))
            {
                chosen = skill;
                chosenPriority = priority;
            }
        }
        return chosen;
    }
    // Whether SelectSkillInList considers a skill of that level and row, and
    // its entry's priority when it does. The energy only bars a skill that
    // costs more than it (battlers ask once with the most and then compare
    // the cost themselves).
    virtual bool RanksSkill(int32_t level, SkillModel* model, int32_t mp, int32_t& priority) = 0;
    using Demands = System::Collections::Generic::List<basal::domain::DemandResult*>;
    // One demand per recruit cost alias with its amount, built once (empty
    // without aliases); the goods and resource ones as new lists, and the
    // first of each or none.
    virtual Demands* GetRecruitCosts() = 0;
    virtual Demands* GetRecruitGoodsCosts() = 0;
    virtual Demands* GetRecruitResCosts() = 0;
    virtual basal::domain::DemandResult* GetFirstRecruitGoodsCost() = 0;
    virtual basal::domain::DemandResult* GetFirstRecruitResCost() = 0;
    // Raising the star from the fighter's current one: one demand per
    // up-star alias, its amount asked of the kind's rule (also when 0 or
    // less), in a new list; none for kinds without a rule. The resource and
    // goods ones as new lists (empty without costs).
    virtual Demands* GetUpStarCosts(int32_t star) = 0;
    virtual Demands* GetUpStarResCosts(int32_t star) = 0;
    virtual Demands* GetUpStarGoodsCosts(int32_t star) = 0;
    // Raising a totem's quality from the current one: the amounts above 0,
    // asked with the quality's member name; none for the other kinds.
    virtual Demands* GetUpgradeQualityCosts(basal::domain::FighterQuality quality) = 0;
    virtual Qualities* GetHeadsOpenQualityList() = 0;
    virtual TextLists* get_HeadsAliasList() = 0;
    virtual NumberLists* GetHeadsItemIDList() = 0;
    // 0 (no quality) when the list is empty.
    virtual basal::domain::FighterQuality GetFirstHeadOpenQuality() = 0;
    virtual int32_t GetFirstHeadItemID() = 0;
    virtual bool IsShowBloods() = 0;
    virtual System::String* get_FighterAudioName() = 0;
    virtual LudraEngine::Color GetFighterBgEffectColor() = 0;
    virtual LudraEngine::Color GetFighterLightEffectColor() = 0;
};
}  // namespace vask::zuv::fighter
