// The enchanting and star-upgrade tabs (WareEnchantingPanelController,
// WareUpgradeStarPanelController: the fighter's slot grid; a worn slot
// tapped opens the tab's action view with it).
#pragma once

#include <cstdint>

#include "LudraEngine/Component.h"
#include "vask/zuv/fighter/module/FighterEvents.h"
#include "vask/zuv/ware/WareEvents.h"

namespace LudraEngine
{
class GameObject;
}
namespace vask::zuv::fighter
{
class Fighter;
}

namespace vask::zuv::ware
{
class WareGroupController;

// What the two tabs share; each says which ladder it climbs.
class WareGroupTabController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using ClickInfo = WareEvents::E<ClickWareEquipEventArgs*>::Info;
    using FighterInfo = fighter::FighterEvents::E<vask::core::EventArgs*>::Info;

    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, OnEnable, ());
    KELTO_METHOD_DECL(void, OnDisable, ());
    KELTO_METHOD_DECL(void, Update, ());
    KELTO_METHOD_DECL(void, set_Fighter, (fighter::Fighter * value));
    KELTO_METHOD_DECL(void, OnClickWareEquipHandler, (ClickInfo * info));
    KELTO_METHOD_DECL(void, OnFighterOwnerChangedHandler, (FighterInfo * info));
    KELTO_METHOD_DECL(virtual bool, get_IsEnchanting, ()) { return false; }

    KELTO_MEMBER(LudraEngine::GameObject*, wareGroupContainer);
    KELTO_MEMBER(fighter::Fighter*, fighter);
    KELTO_MEMBER(bool, isChanged);
    KELTO_MEMBER(WareGroupController*, wareGroupController);

private:
    void Listen(bool on);
    void Fill(fighter::Fighter* shown);
};

class WareEnchantingPanelController : public WareGroupTabController
{
    KELTO_SCRIPT_CLASS(WareGroupTabController)
public:
    bool get_IsEnchanting() override { return true; }
};

class WareUpgradeStarPanelController : public WareGroupTabController
{
    KELTO_SCRIPT_CLASS(WareGroupTabController)
};
}  // namespace vask::zuv::ware
