// The ware screen (WARE_VIEW): the list of the player's lord and generals
// on the left (WareLeftPanelController, one WareFighterItemController a
// row), the four tabs on the right (WareRightPanelController: wear,
// strengthen, enchanting, star upgrade), the wear tab's content
// (WareWearInfoPanelController: the fighter view, the slot grid and the
// totals) and the root (WarePanelController), which sends the put-on
// request of a candidate the wear-ware view chose. The selected fighter is
// the roster's; every tab follows it.
#pragma once

#include <cstdint>

#include "LudraEngine/Component.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "vask/zuv/fighter/module/FighterEvents.h"
#include "vask/zuv/ware/WareEvents.h"

namespace LudraEngine
{
class GameObject;
}
namespace vask::widgets
{
class UIGrid;
}
namespace vask::zuv::basal
{
class ZuvResponse;
}
namespace vask::zuv::fighter
{
class Fighter;
}

namespace vask::zuv::ware
{
class WareInfo;
class WareAttributeController;
class WareEnchantingPanelController;
class WareEquipController;
class WareFighterController;
class WareStrengthenPanelController;
class WareUpgradeStarPanelController;

class WareFighterItemController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using Objects = System::Collections::Generic::List<LudraEngine::GameObject*>;

    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, UpdateByData, (fighter::Fighter * value));
    KELTO_METHOD_DECL(void, ShowSelectIcon, (bool shown));

    KELTO_MEMBER(LudraEngine::GameObject*, bg);
    KELTO_MEMBER(LudraEngine::GameObject*, qualityIcon);
    KELTO_MEMBER(LudraEngine::GameObject*, icon);
    KELTO_MEMBER(LudraEngine::GameObject*, starGrid);
    KELTO_MEMBER(LudraEngine::GameObject*, star);
    KELTO_MEMBER(LudraEngine::GameObject*, levelLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, selectIcon);
    KELTO_MEMBER(LudraEngine::GameObject*, redPoint);
    KELTO_MEMBER(LudraEngine::GameObject*, fightAdept);
    KELTO_MEMBER(LudraEngine::GameObject*, nameLabel);
    KELTO_MEMBER(Objects*, starItemList);
    KELTO_MEMBER(fighter::Fighter*, Fighter);
    // How often the head was drawn (a row keeping its avatar draws it once).
    KELTO_MEMBER(int32_t, HeadLoads);
};

class WareLeftPanelController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using Objects = System::Collections::Generic::List<LudraEngine::GameObject*>;
    using Fighters = System::Collections::Generic::List<fighter::Fighter*>;

    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, Update, ());
    KELTO_METHOD_DECL(Fighters*, get_FighterList, ()) { return fighterList; }
    KELTO_METHOD_DECL(void, set_FighterList, (Fighters * value));
    KELTO_METHOD_DECL(void, OnClickItemHandler, (LudraEngine::GameObject * row));
    KELTO_METHOD_DECL(void, UpdateFighter, ());

    KELTO_MEMBER(LudraEngine::GameObject*, grid);
    KELTO_MEMBER(LudraEngine::GameObject*, figherItem);
    KELTO_MEMBER(Objects*, itemList);
    KELTO_MEMBER(Fighters*, fighterList);
    KELTO_MEMBER(bool, isChanged);
    KELTO_MEMBER(vask::widgets::UIGrid*, uiGrid);
};

class WareWearInfoPanelController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, Update, ());
    KELTO_METHOD_DECL(void, set_Fighter, (fighter::Fighter * value));

    KELTO_MEMBER(LudraEngine::GameObject*, fighterContainer);
    KELTO_MEMBER(LudraEngine::GameObject*, wareContainer);
    KELTO_MEMBER(LudraEngine::GameObject*, wareAttributeContainer);
    KELTO_MEMBER(fighter::Fighter*, fighter);
    KELTO_MEMBER(bool, isChanged);
    KELTO_MEMBER(WareFighterController*, warefighterController);
    KELTO_MEMBER(WareEquipController*, wareEquipController);
    KELTO_MEMBER(WareAttributeController*, wareAttributeController);
};

class WareRightPanelController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using PlainInfo = WareEvents::E<vask::core::EventArgs*>::Info;
    // The tab group of the four toggles.
    static constexpr int32_t kTabGroup = 2;
    static constexpr float kCaptionOnX = 2.0f;
    static constexpr float kCaptionOffX = -8.0f;

    KELTO_METHOD_DECL(void, Awake, ());
    KELTO_METHOD_DECL(void, OnEnable, ());
    KELTO_METHOD_DECL(void, OnDisable, ());
    KELTO_METHOD_DECL(void, Update, ());
    KELTO_METHOD_DECL(void, set_Fighter, (fighter::Fighter * value));
    // A frame after the panel is enabled (a toggle takes its value once
    // started): the toggle of the tab group's selection on, which enabling
    // made the wear tab (the wear tab without a group).
    KELTO_METHOD_DECL(Kelto::Enumerator, RestTab, ());
    KELTO_METHOD_DECL(void, OnClickTabHandler, (LudraEngine::GameObject * button));
    KELTO_METHOD_DECL(void, OnClickWearBtnHandler, (LudraEngine::GameObject * caption));
    KELTO_METHOD_DECL(void, OnClickStrengthenBtnHandler, (LudraEngine::GameObject * caption));
    KELTO_METHOD_DECL(void, OnClickEnchantingBtnHandler, (LudraEngine::GameObject * caption));
    KELTO_METHOD_DECL(void, OnClickUpgradeStarBtnHandler, (LudraEngine::GameObject * caption));
    KELTO_METHOD_DECL(void, SetData, (fighter::Fighter * value));
    KELTO_METHOD_DECL(void, OnUpdateHandler, (PlainInfo * info));

    KELTO_MEMBER(LudraEngine::GameObject*, wearBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, strengthenBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, enchantingBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, upgradeStarBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, wareWearPanel);
    KELTO_MEMBER(LudraEngine::GameObject*, wareStrengthPanel);
    KELTO_MEMBER(LudraEngine::GameObject*, wareEnchantingPanel);
    KELTO_MEMBER(LudraEngine::GameObject*, wareUpgradeStarPanel);
    KELTO_MEMBER(fighter::Fighter*, fighter);
    KELTO_MEMBER(LudraEngine::GameObject*, selectObj);
    KELTO_MEMBER(bool, isChanged);
    KELTO_MEMBER(WareWearInfoPanelController*, wareWearInfoPanelCon);
    KELTO_MEMBER(WareStrengthenPanelController*, wareStrengthenPanelCon);
    KELTO_MEMBER(WareEnchantingPanelController*, wareEnchantingPanelCon);
    KELTO_MEMBER(WareUpgradeStarPanelController*, wareUpgradeStarPanelCon);
    // The toggles seen on, one bit a tab, so that each turn runs its handler once.
    KELTO_MEMBER(int32_t, tabsOn);
    KELTO_MEMBER(uint32_t, restTabID);

private:
    void FollowTabs();
    void TurnTab(LudraEngine::GameObject* tab, LudraEngine::GameObject* content, LudraEngine::GameObject* caption, bool yellow);
};

class WarePanelController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using WareInfoEvent = WareEvents::E<GetWareInfoEventArgs*>::Info;
    using FighterInfo = fighter::FighterEvents::E<vask::core::EventArgs*>::Info;

    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, OnEnable, ());
    KELTO_METHOD_DECL(void, OnDisable, ());
    KELTO_METHOD_DECL(void, Update, ());
    KELTO_METHOD_DECL(fighter::Fighter*, get_Fighter, ());
    KELTO_METHOD_DECL(void, OnClickBackBtnHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, OnFighterOwnerChangedHandler, (FighterInfo * info));
    KELTO_METHOD_DECL(void, OnWearWareHandler, (WareInfoEvent * info));
    KELTO_METHOD_DECL(void, PutOnCallback, (basal::ZuvResponse * response));

    KELTO_MEMBER(LudraEngine::GameObject*, backBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, leftContainer);
    KELTO_MEMBER(LudraEngine::GameObject*, rightContainer);
    KELTO_MEMBER(WareLeftPanelController*, wareLeftPanelController);
    KELTO_MEMBER(WareRightPanelController*, wareRightPanelController);
    KELTO_MEMBER(bool, IsChanged);
    KELTO_MEMBER(ware::WareInfo*, Info);

private:
    void Listen(bool on);
};
}  // namespace vask::zuv::ware
