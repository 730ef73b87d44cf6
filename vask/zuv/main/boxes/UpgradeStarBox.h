// The star-up box: a fighter before and after its new star, its power gain
// and the gains of four growth attributes with the base attribute each
// feeds. The fighter module fills it with both fighters and hands it to the
// pop-up box container (id 50).
#pragma once

#include <cstdint>

#include "LudraEngine/Component.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "vask/zuv/basal/domain/Vocabularies.h"

namespace LudraEngine
{
class GameObject;
}
namespace vask::widgets
{
class UIGrid;
}
namespace vask::zuv::fighter
{
class Fighter;
class FighterItemController;
}  // namespace vask::zuv::fighter

namespace vask::zuv::main
{
class UpgradeStarBoxController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using Abilities = System::Collections::Generic::List<basal::domain::FightAbility>;
    using Lines = System::Collections::Generic::List<LudraEngine::GameObject*>;
    using Fighters = System::Collections::Generic::List<fighter::Fighter*>;
    static constexpr int32_t kBoxID = 50;

    void Ctor();
    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, Update, ());
    // The fighter module's message form: the fighter before, then after (a
    // message finds the first method of its name).
    KELTO_OVERLOAD_DECL(void, UpdateByData, (Fighters * pair));
    KELTO_OVERLOAD_DECL(void, UpdateByData, (fighter::Fighter * before, fighter::Fighter* after));
    KELTO_METHOD_DECL(void, SureBtnClickHandler, ());

    KELTO_MEMBER(fighter::FighterItemController*, oldFighterItem);
    KELTO_MEMBER(fighter::FighterItemController*, newFighterItem);
    KELTO_MEMBER(vask::widgets::UIGrid*, abilityGrid);
    // The power line, and the template of the attribute lines.
    KELTO_MEMBER(LudraEngine::GameObject*, abilityItem);
    // The growth attributes, and at the same index the base attribute each feeds.
    KELTO_MEMBER(Abilities*, list1);
    KELTO_MEMBER(Abilities*, list2);
    KELTO_MEMBER(Lines*, abilityItemList);
    KELTO_MEMBER(bool, changed);
    KELTO_MEMBER(fighter::Fighter*, oldFighter);
    KELTO_MEMBER(fighter::Fighter*, newFighter);

private:
    void FillPower();
    void FillAbility(int32_t index);
};
}  // namespace vask::zuv::main
