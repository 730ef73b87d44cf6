/*
 * Turns a fighter type into a new battler through a map of factories, built at the first request
 * and shared by later ones.
 */
#include "vask/zuv/battle/FighterTypes.h"

namespace vask::zuv::battle
{
FighterTypes::Map* FighterTypes::GetMap()
{
    if (dataMap == nullptr)
    {
        using basal::domain::FighterType;
        auto* map = Kelto::New<Map>();
        map->set_Item(FighterType::LORD, CreateFunc::FromLambda([]() -> ZuvBattler* { return Kelto::New<LordBattler>(); }));
        // Three types share this one delegate, yet each Invoke makes a separate battler.
        auto* robot = CreateFunc::FromLambda([]() -> ZuvBattler* { return Kelto::New<RobotBattler>(); });
        map->set_Item(FighterType::GENERAL, robot);
        map->set_Item(FighterType::TOTEM, robot);
        map->set_Item(FighterType::MONSTER, robot);
        // Stored only once filled, so a failure above leaves no half-built map behind.
        dataMap = map;
    }
    return dataMap;
}

ZuvBattler* FighterTypes::CreateBattler(basal::domain::FighterType type)
{
    return GetMap()->get_Item(type)->Invoke();
}
}  // namespace vask::zuv::battle

KELTO_DEFINE(vask::zuv::battle::LordBattler)
KELTO_DEFINE(vask::zuv::battle::RobotBattler)
KELTO_DEFINE(vask::zuv::battle::FighterTypes)
