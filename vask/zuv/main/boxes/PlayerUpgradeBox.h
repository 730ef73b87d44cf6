// The level-up box: the player's level, energy, energy cap and fighter level
// cap before and after, and the icons of the functions the new levels open.
// The player module fills it with the two levels and hands it to the pop-up
// box container (id 100).
#pragma once

#include <cstdint>

#include "LudraEngine/Component.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"

namespace LudraEngine
{
class GameObject;
}
namespace vask::zuv::player
{
class PlayerUpgradedArgs;
}

namespace vask::zuv::main
{
class PlayerUpgradeBoxController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using Names = System::Collections::Generic::List<System::String*>;
    using Icons = System::Collections::Generic::List<LudraEngine::GameObject*>;
    static constexpr int32_t kBoxID = 100;

    // The energy held before the level-up: the energy now less what each
    // level from the old one up to the one below the new granted.
    KELTO_METHOD_DECL(static int32_t, OldEnergy, (int32_t energyNow, int32_t oldLevel, int32_t newLevel));
    // The functions the levels above the old one up to the new one open, in
    // level order.
    KELTO_METHOD_DECL(static Names*, OpenedModules, (int32_t oldLevel, int32_t newLevel));

    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, OnEnable, ());
    KELTO_METHOD_DECL(void, OnDisable, ());
    KELTO_METHOD_DECL(void, Update, ());
    // The player module's message form (a message finds the first method of
    // its name).
    KELTO_OVERLOAD_DECL(void, UpdateByData, (player::PlayerUpgradedArgs * args));
    KELTO_OVERLOAD_DECL(void, UpdateByData, (int32_t oldLevel, int32_t newLevel));
    KELTO_METHOD_DECL(void, SureBtnClickHandler, ());

    KELTO_MEMBER(LudraEngine::GameObject*, oldLevelLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, newLevelLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, oldEnergyLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, newEnergyLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, oldMaxEnergyLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, newMaxEnergyLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, oldFighterLevelLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, newFighterLevelLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, moduleItem);
    KELTO_MEMBER(LudraEngine::GameObject*, moduleTable);
    KELTO_MEMBER(LudraEngine::GameObject*, moduleIcon);
    KELTO_MEMBER(LudraEngine::GameObject*, upgradeEff);
    KELTO_MEMBER(Icons*, moduleIconList);
    KELTO_MEMBER(bool, changed);
    KELTO_MEMBER(int32_t, oldLevel);
    KELTO_MEMBER(int32_t, newLevel);

private:
    void ShowModules(Names* names);
};
}  // namespace vask::zuv::main
