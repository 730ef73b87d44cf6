// A fighter's ware fetters: the wear tab's totals panel
// (WareAttributeController: the six fetter titles, lit when the ware of
// their slot has three stars or more, three to a line in the order CROWN,
// ARMOUR, WEAPON, CLOAK, RING, BOOTS, and the ware totals of HP, attack and
// the two defences) and the fetter view (WARE_FETTER_VIEW:
// WareFetterPanelController with one WareFetterItemController a slot and
// its WareFetterIconController). A fetter belongs to the slot whose ware
// row it names; one that names no slot of the fighter shows unlit.
#pragma once

#include <cstdint>

#include "LudraEngine/Component.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"

namespace LudraEngine
{
class GameObject;
}
namespace vask::widgets
{
class UIGrid;
class UISprite;
}  // namespace vask::widgets
namespace vask::zuv::fighter
{
class Fighter;
}

namespace vask::zuv::ware
{
class FetterModel;
class FighterWare;
class WareArmStoreModel;
class WareFighterItemController;

// The fighter's ware set, null for a fighter of none (or of an alias of no row, logged).
WareArmStoreModel* WareSetOf(fighter::Fighter* fighter);
// The fetter of the set that names the slot's ware row, null for none.
FetterModel* FetterOfSlot(WareArmStoreModel* set, ware::FighterWare* slot);

class WareAttributeController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(fighter::Fighter*, get_Fighter, ()) { return fighter; }
    KELTO_METHOD_DECL(void, set_Fighter, (fighter::Fighter * value));
    KELTO_METHOD_DECL(void, OnClickFetterBtnHandler, (LudraEngine::GameObject * obj));

    KELTO_MEMBER(LudraEngine::GameObject*, fetterBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, descLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, totalPower);
    KELTO_MEMBER(LudraEngine::GameObject*, HPLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, AtkLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, PHY_DEFLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, MAG_DEFLabel);
    KELTO_MEMBER(fighter::Fighter*, fighter);
};

class WareFetterIconController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, Update, ());
    KELTO_METHOD_DECL(void, set_FighterWare, (ware::FighterWare * value));
    KELTO_METHOD_DECL(void, SetIcon, (int32_t itemID));

    KELTO_MEMBER(LudraEngine::GameObject*, bg);
    KELTO_MEMBER(LudraEngine::GameObject*, icon);
    KELTO_MEMBER(System::String*, assetName);
    KELTO_MEMBER(ware::FighterWare*, fighterWare);
    KELTO_MEMBER(vask::widgets::UISprite*, iconUIS);
    KELTO_MEMBER(vask::widgets::UISprite*, bgUIS);
    KELTO_MEMBER(bool, isChanged);
    KELTO_MEMBER(int32_t, ItemID);
};

class WareFetterItemController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, Update, ());
    KELTO_METHOD_DECL(void, set_FighterWare, (ware::FighterWare * value));
    KELTO_METHOD_DECL(void, SetFetterInfo, (ware::FetterModel * fetter));

    KELTO_MEMBER(LudraEngine::GameObject*, nameLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, titleLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, descLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, wareIcon);
    KELTO_MEMBER(ware::FighterWare*, fighterWare);
    KELTO_MEMBER(bool, isChanged);
    KELTO_MEMBER(WareFetterIconController*, wareFetterIconController);
};

class WareFetterPanelController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using Objects = System::Collections::Generic::List<LudraEngine::GameObject*>;

    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, Update, ());
    KELTO_METHOD_DECL(void, set_Fighter, (fighter::Fighter * value));
    KELTO_METHOD_DECL(void, ClickCloseBtnHandler, (LudraEngine::GameObject * obj));

    KELTO_MEMBER(LudraEngine::GameObject*, closeBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, nameLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, descLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, fighterItem);
    KELTO_MEMBER(LudraEngine::GameObject*, grid);
    KELTO_MEMBER(LudraEngine::GameObject*, wareFetterItem);
    KELTO_MEMBER(Objects*, wareFetterItemList);
    KELTO_MEMBER(fighter::Fighter*, fighter);
    KELTO_MEMBER(bool, isChanged);
    KELTO_MEMBER(WareFighterItemController*, wareFighterItemController);
    KELTO_MEMBER(vask::widgets::UIGrid*, uiGrid);
};
}  // namespace vask::zuv::ware
