// A fighter's six ware slots as icons placed by ware type, whatever the
// order of the fighter's list (positions 0 to 5: CROWN, CLOAK, ARMOUR, BOOTS,
// WEAPON, RING; a type the list lacks keeps the empty frame, a second slot
// of one type is left out with a warning): the wear and strengthen tabs'
// grid (WareEquipController: in the wear tab a worn slot pops up the ware
// info box and an empty one opens the wear-ware view; in the strengthen tab
// a worn slot is chosen), the enchanting and star tabs' grid
// (WareGroupController: a worn slot is chosen) and the ware info box
// (WareInfoPanelController).
#pragma once

#include <cstdint>

#include "LudraEngine/Component.h"
#include "Runtime/Kelto/System/Collections/Generic/Dictionary.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "vask/zuv/ware/WareEvents.h"
#include "vask/zuv/ware/WareModel.h"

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
}

namespace vask::zuv::ware
{
class FighterWare;
class WareIconController;

// The grid position of a ware type, -1 for no type of the six.
int32_t WareSlotPosition(WareType type);
constexpr int32_t kWareSlots = 6;

class WareEquipController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using Objects = System::Collections::Generic::List<LudraEngine::GameObject*>;
    using IconMap = System::Collections::Generic::Dictionary<ware::WareType, LudraEngine::GameObject*>;

    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, OnEnable, ());
    KELTO_METHOD_DECL(void, OnDisable, ());
    KELTO_METHOD_DECL(void, Update, ());
    KELTO_METHOD_DECL(fighter::Fighter*, get_Fighter, ()) { return fighter; }
    KELTO_METHOD_DECL(void, set_Fighter, (fighter::Fighter * value));
    KELTO_METHOD_DECL(void, OnClickEquipHandler, (LudraEngine::GameObject * obj));
    using PlainInfo = WareEvents::E<vask::core::EventArgs*>::Info;
    using WareInfoEvent = WareEvents::E<GetWareInfoEventArgs*>::Info;
    KELTO_METHOD_DECL(void, OnWearWareSuccHandler, (WareInfoEvent * info));
    KELTO_METHOD_DECL(void, OnGoodsChangedHandler, (PlainInfo * info));
    KELTO_METHOD_DECL(void, LoadInfoBoxCallback, (LudraEngine::GameObject * box, ware::FighterWare* slot));
    KELTO_METHOD_DECL(void, ResetSelect, ());

    KELTO_MEMBER(LudraEngine::GameObject*, grid);
    KELTO_MEMBER(LudraEngine::GameObject*, wareItem);
    KELTO_MEMBER(Objects*, wareItemList);
    KELTO_MEMBER(IconMap*, wareIconMap);
    KELTO_MEMBER(fighter::Fighter*, fighter);
    KELTO_MEMBER(bool, isChanged);
    KELTO_MEMBER(vask::widgets::UIGrid*, uiGrid);
    KELTO_MEMBER(ware::FighterWare*, SelectFighterWare);
    KELTO_MEMBER(bool, IsStrengthen);

private:
    void Listen(bool on);
};

class WareGroupController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using Objects = System::Collections::Generic::List<LudraEngine::GameObject*>;

    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, Update, ());
    KELTO_METHOD_DECL(fighter::Fighter*, get_Fighter, ()) { return fighter; }
    KELTO_METHOD_DECL(void, set_Fighter, (fighter::Fighter * value));
    KELTO_METHOD_DECL(void, OnClickEquipHandler, (LudraEngine::GameObject * obj));

    KELTO_MEMBER(LudraEngine::GameObject*, DescTitleLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, ExplainLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, grid);
    KELTO_MEMBER(LudraEngine::GameObject*, wareIcon);
    KELTO_MEMBER(Objects*, wareItemList);
    KELTO_MEMBER(fighter::Fighter*, fighter);
    KELTO_MEMBER(bool, isChanged);
    KELTO_MEMBER(vask::widgets::UIGrid*, uiGrid);
    KELTO_MEMBER(bool, IsEnchanting);
};

class WareInfoPanelController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, Update, ());
    KELTO_METHOD_DECL(ware::FighterWare*, get_FighterWare, ()) { return fighterWare; }
    KELTO_METHOD_DECL(void, set_FighterWare, (ware::FighterWare * value));
    KELTO_METHOD_DECL(void, OnClickSureBtnHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, OnUpdateHandler, ());

    KELTO_MEMBER(LudraEngine::GameObject*, wareIcon);
    KELTO_MEMBER(LudraEngine::GameObject*, nameLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, levelLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, starLevelLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, magLevelLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, attributeLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, useDescLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, sureBtn);
    KELTO_MEMBER(bool, isChanged);
    KELTO_MEMBER(ware::FighterWare*, fighterWare);
    KELTO_MEMBER(WareIconController*, wareIconController);
};

// The slots' icons, one per position of the grid: each icon reset, then
// given the slot of its type, in list order. The type map gets the icons
// that show a slot. Shared by the two grids.
System::Collections::Generic::List<LudraEngine::GameObject*>* FillWareGrid(
    System::Collections::Generic::List<LudraEngine::GameObject*>* icons, LudraEngine::GameObject* iconTemplate,
    LudraEngine::GameObject* grid, fighter::Fighter* fighter,
    System::Collections::Generic::Dictionary<ware::WareType, LudraEngine::GameObject*>* map);
}  // namespace vask::zuv::ware
