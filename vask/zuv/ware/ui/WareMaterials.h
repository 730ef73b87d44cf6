// The material selection of the enchanting and star-upgrade views: one held
// stack a material icon (MaterialIconController: a tap adds a unit, a hold
// adds one every 0.1 s after a second, the subtract button takes them back;
// a stack above the batch threshold opens the batch panel), the batch panel
// (WareBatchMaterialPanelController on WARE_BATCH_ADD_VIEW: minus ten,
// minus one, plus one, plus ten, maximum), and the two action views
// (WareEnchantingActionController on WARE_ENCHANTING_VIEW,
// WareUpgradeStarActionController on WARE_UPGRADE_STAR_VIEW: the ware, its
// bars now and with the selection, the materials, auto-select, the upgrade
// request with the store's cost list and the diamond upgrade). Every count
// lives in the shared WareMaterialStore.
#pragma once

#include <cstdint>

#include "LudraEngine/Component.h"
#include "LudraEngine/Vector3.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "vask/zuv/basal/shared/MainEvents.h"
#include "vask/zuv/modules/package/GoodsTypes.h"
#include "vask/zuv/ware/WareEvents.h"

namespace LudraEngine
{
// Declared by name only because this header uses these types just as pointers. Code that calls
// through such a pointer, or holds one by value, needs the full header.
class GameObject;
class BoxCollider;
}  // namespace LudraEngine
namespace vask::widgets
{
class UIGrid;
class UIScrollView;
class UISlider;
class UISprite;
class UIWidget;
}  // namespace vask::widgets
namespace vask::zuv::basal
{
class ZuvResponse;
}
namespace vask::zuv::package
{
class Goods;
}

namespace vask::zuv::ware
{
class FighterWare;
class Ware;
class WareBatchSelectInfo;
class WareIconController;
class WareMaterialStore;

// Holds the selection state of one icon. It works on a WareBatchSelectInfo through a pointer, the
// same type the batch panel takes.
class MaterialIconController : public LudraEngine::KeltoBehaviour
{
    // The macro argument repeats the base named in the class head, here and in the other classes.
    // Change both together when a class gets a new base.
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using PlainInfo = WareEvents::E<vask::core::EventArgs*>::Info;
    // A compile-time constant shared by all icons, in seconds. The repeat interval is different:
    // it is the per-instance field time, which can change at run time.
    static constexpr float kHoldDelay = 1.0f;

    // Gives time its 0.1 second interval, so a running hold steps about ten units a second. No
    // other field gets a value here.
    void Ctor() { time = 0.1f; }
    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, OnEnable, ());
    KELTO_METHOD_DECL(void, OnDisable, ());
    KELTO_METHOD_DECL(void, Update, ());
    // Hands out the stored pointer unchecked, so a caller sees null if null was stored. Changes
    // made through the pointer reach the same object this icon uses.
    KELTO_METHOD_DECL(ware::WareBatchSelectInfo*, get_Info, ()) { return info; }
    // Defined outside the header, unlike the getter. Assigning the public info field directly
    // would skip whatever this body does besides storing the pointer.
    KELTO_METHOD_DECL(void, set_Info, (ware::WareBatchSelectInfo * value));
    // The class has no field for the goods, the fighter's ware or the quality, so these three
    // getters obtain their result when called. A result kept by a caller can go stale once info
    // changes.
    KELTO_METHOD_DECL(package::Goods*, get_Goods, ());
    KELTO_METHOD_DECL(ware::FighterWare*, get_FighterWare, ());
    KELTO_METHOD_DECL(int32_t, get_WareQualityLv, ());
    KELTO_METHOD_DECL(void, Reset, ());
    KELTO_METHOD_DECL(void, AutoSelectGoods, (int32_t num));
    KELTO_METHOD_DECL(void, LoadIcon, (int32_t itemID));
    KELTO_METHOD_DECL(void, SetSelectGoods, ());
    KELTO_METHOD_DECL(void, AddGoods, ());
    KELTO_METHOD_DECL(void, SubGoods, ());
    KELTO_METHOD_DECL(void, SendGoods, ());
    KELTO_METHOD_DECL(void, CheckNumAndLv, ());
    KELTO_METHOD_DECL(void, OnClickHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, OnClickSubtractBtnHandler, (LudraEngine::GameObject * obj));
    // One handler serves both press and release, told apart by pressed. Code added here has to
    // treat the false call as the end of a hold, not as a second press.
    KELTO_METHOD_DECL(void, OnPressAddMaterialHandler, (LudraEngine::GameObject * obj, bool pressed));
    KELTO_METHOD_DECL(void, OnPressSubMaterialHandler, (LudraEngine::GameObject * obj, bool pressed));
    KELTO_METHOD_DECL(void, OnExpHasFullHandler, (PlainInfo * info));
    KELTO_METHOD_DECL(void, OnExpUnFullHandler, (PlainInfo * info));
    KELTO_METHOD_DECL(void, OnSureSelectHandler, (PlainInfo * info));
    // Returns an Enumerator instead of running straight through, as a wait needs. Fields such as
    // isPressed can change between two steps, so a value read before a wait may be out of date
    // after it.
    KELTO_METHOD_DECL(Kelto::Enumerator, DelayCheck, ());
    KELTO_METHOD_DECL(Kelto::Enumerator, OnPressSub, ());

    KELTO_MEMBER(LudraEngine::GameObject*, bg);
    KELTO_MEMBER(LudraEngine::GameObject*, subtractBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, numLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, iconContainer);
    KELTO_MEMBER(bool, isChanged);
    KELTO_MEMBER(bool, isPressed);
    // There is room for one coroutine ID. Starting a second coroutine and storing its ID here
    // loses the first one's, which can then no longer be stopped through this field.
    KELTO_MEMBER(uint32_t, coroutineID);
    KELTO_MEMBER(float, time);
    KELTO_MEMBER(LudraEngine::GameObject*, icon);
    KELTO_MEMBER(LudraEngine::BoxCollider*, objBC);
    KELTO_MEMBER(LudraEngine::BoxCollider*, subtractBtnBC);
    KELTO_MEMBER(vask::widgets::UIWidget*, iconUIW);
    KELTO_MEMBER(int32_t, openBatchSelectNum);
    KELTO_MEMBER(ware::WareBatchSelectInfo*, info);
    KELTO_MEMBER(int32_t, finialSelectNum);
    KELTO_MEMBER(bool, isFull);
    // Held by value, which is why Vector3.h is included while the engine's object types are only
    // forward declared.
    KELTO_MEMBER(LudraEngine::Vector3, MouPos);
    KELTO_MEMBER(int32_t, ChangedNum);

private:
    // Returns a number, not a yes or no, so it is not a test for a running press; isPressed is the
    // flag for that.
    int32_t Held();
    void ShowSubtract(bool shown);
    void StopHold();
};

// Unlike the icon, it declares no coroutine, coroutine ID or OnDisable: the count moves by
// separate clicks, and there is no hold to end when the panel closes.
class WareBatchMaterialPanelController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, OnEnable, ());
    KELTO_METHOD_DECL(void, Update, ());
    KELTO_METHOD_DECL(void, set_Info, (ware::WareBatchSelectInfo * value));
    KELTO_METHOD_DECL(void, CheckNumAndLv, ());
    // The count is signed, so a step can pass below zero without wrapping: minus ten from 3 gives
    // -7. Limits therefore have to be applied explicitly, not left to the type.
    KELTO_METHOD_DECL(void, SetNum, (int32_t num));
    KELTO_METHOD_DECL(void, OnClickAddTenBtnHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, OnClickSubTenBtnHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, OnClickSubBtnHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, OnClickAddBtnHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, OnClickMaxBtnHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, OnClickSureBtnHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, OnClickCloseBtnHandler, (LudraEngine::GameObject * obj));

    KELTO_MEMBER(LudraEngine::GameObject*, closeBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, sureBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, addTenBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, subTenBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, subBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, addBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, maxBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, numLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, nameLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, nameBg);
    KELTO_MEMBER(LudraEngine::GameObject*, iconItem);
    KELTO_MEMBER(LudraEngine::GameObject*, ownLabel);
    KELTO_MEMBER(int32_t, minNum);
    KELTO_MEMBER(int32_t, maxNum);
    KELTO_MEMBER(bool, isChanged);
    KELTO_MEMBER(ware::WareBatchSelectInfo*, info);
    KELTO_MEMBER(int32_t, finialSelectNum);
    KELTO_MEMBER(bool, isFull);
    KELTO_MEMBER(int32_t, HasMatrialNum);

private:
    void Enable(LudraEngine::GameObject* button, bool enabled);
    // Takes a count and returns nothing, so despite its name it does not read the current count.
    void Count(int32_t count);
};

// What the two action views share: the steps over the view's fields, which
// each twin declares under its own names and in its own order (Parts, the
// fields by reference, in the source).
class WareActionController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using Objects = System::Collections::Generic::List<LudraEngine::GameObject*>;
    using Materials = System::Collections::Generic::List<package::Goods*>;
    using PlainInfo = WareEvents::E<vask::core::EventArgs*>::Info;
    using ResourceInfo = MainEvents::E<ResourceChangedArgs*>::Info;

    // Neither twin declares its own Start, OnEnable, OnDisable or Update, so both views run these
    // bodies. A change here affects enchanting and star upgrades alike.
    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, OnEnable, ());
    KELTO_METHOD_DECL(void, OnDisable, ());
    KELTO_METHOD_DECL(void, Update, ());
    // Not inline as in MaterialIconController, because this base has no info field; each twin
    // declares its own.
    KELTO_METHOD_DECL(ware::WareBatchSelectInfo*, get_Info, ());
    KELTO_METHOD_DECL(void, set_Info, (ware::WareBatchSelectInfo * value));
    KELTO_METHOD_DECL(void, SetCostLabel, ());
    KELTO_METHOD_DECL(void, OnChangedGoodsHandler, (PlainInfo * info));
    // ResourceInfo comes from MainEvents and carries ResourceChangedArgs, while the two handlers
    // beside it take the plain WareEvents info. The parameter types differ, so the handlers are
    // not interchangeable.
    KELTO_METHOD_DECL(void, OnResourceChangedHandler, (ResourceInfo * info));
    KELTO_METHOD_DECL(void, OnUpdateHandler, (PlainInfo * info));
    KELTO_METHOD_DECL(void, OnClickCloseBtnHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, OnAutoSelectBtnHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, OnClickAdvanceBtnHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, OnClickDiamondAdvanceBtnHandler, (LudraEngine::GameObject * obj));
    // Takes no arguments, as does SureDiamondHandler, so nothing from the click is passed in. What
    // they need is read when they run, and the selection may have changed since the click.
    KELTO_METHOD_DECL(void, SureUpgradeHandler, ());
    KELTO_METHOD_DECL(void, SureDiamondHandler, ());
    KELTO_METHOD_DECL(void, SuccessCallback, (basal::ZuvResponse * response));
    KELTO_METHOD_DECL(Kelto::Enumerator, DelayUpdate, ());
    // The diamonds completing the level, as its formula gives them.
    KELTO_METHOD_DECL(int64_t, DiamondCost, ());

    // The ladder: enchanting climbs the quality, the star view the stars.
    KELTO_METHOD_DECL(virtual bool, get_IsEnchanting, ()) { return false; }

private:
    // Incomplete here, so only code that sees its definition can use the result of Fields. As it
    // refers to the twin's fields, writing through it changes the view itself, and it must not
    // outlive that view.
    struct Parts;
    // The twin's fields; InvalidOperationException for a view of neither
    // ladder.
    Parts Fields();
    void Tip(const char* text);
    void SetLimit();
    void SetAbilitys();
    void SetGoodsItemList(Materials* materials);
    void LayOut();
    void ResetAll();
    bool AtMax();
    int32_t Level();
    int64_t Exp();
    int64_t MaxExp();
    // 32-bit, while Exp and MaxExp are 64-bit. Adding it to Exp widens it first, so the sum is
    // 64-bit, but the selected total itself has to stay within 2,147,483,647.
    int32_t SelectedExp();
    int32_t PieceExp(package::Goods* goods);
    // The player level the next quality needs; 0 for star upgrades.
    int32_t LimitLevel();
    // Returns the same list type that SetGoodsItemList accepts. The elements are pointers, so
    // copying the list does not copy the goods.
    Materials* MaterialList();
    ware::FighterWare* Slot();
};

// Adds only fields and the ladder switch; the behaviour is in the base. A field the shared steps
// need must exist in both twins and in Parts.
class WareEnchantingActionController : public WareActionController
{
    KELTO_SCRIPT_CLASS(WareActionController)
public:
    // The star twin keeps the base's false, so false alone does not prove a star view: a plain
    // WareActionController answers the same. A virtual call made while the base is being
    // constructed also gives false.
    bool get_IsEnchanting() override { return true; }

    KELTO_MEMBER(LudraEngine::GameObject*, qualityLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, expLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, descLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, attributeLabel1);
    KELTO_MEMBER(LudraEngine::GameObject*, attributeLabel2);
    KELTO_MEMBER(LudraEngine::GameObject*, addLabel1);
    KELTO_MEMBER(LudraEngine::GameObject*, addLabel2);
    KELTO_MEMBER(LudraEngine::GameObject*, expValue);
    KELTO_MEMBER(LudraEngine::GameObject*, coinCostLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, diamondCostLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, addExpNumLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, closeBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, wareIcon);
    KELTO_MEMBER(LudraEngine::GameObject*, progressBar1);
    KELTO_MEMBER(LudraEngine::GameObject*, progressBar2);
    KELTO_MEMBER(LudraEngine::GameObject*, grid);
    KELTO_MEMBER(LudraEngine::GameObject*, iconItem);
    KELTO_MEMBER(LudraEngine::GameObject*, scorllView);
    KELTO_MEMBER(LudraEngine::GameObject*, advanceBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, autoSelectBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, diamondAdvanceBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, coinCostCon);
    KELTO_MEMBER(LudraEngine::GameObject*, diamondCostCon);
    KELTO_MEMBER(Objects*, itemList);
    KELTO_MEMBER(uint32_t, coroutineID);
    KELTO_MEMBER(int64_t, currExp);
    KELTO_MEMBER(int64_t, maxExp);
    // The preview level, counterpart of currStarLevel in the star twin.
    KELTO_MEMBER(int32_t, currMagicalQuality);
    KELTO_MEMBER(bool, isChanged);
    KELTO_MEMBER(vask::widgets::UIGrid*, uiGrid);
    KELTO_MEMBER(vask::widgets::UIScrollView*, uiScrollView);
    KELTO_MEMBER(WareIconController*, wareIconController);
    KELTO_MEMBER(vask::widgets::UISlider*, progressBar1UIS);
    KELTO_MEMBER(vask::widgets::UISlider*, progressBar2UIS);
    KELTO_MEMBER(int32_t, enableVipLv);
    KELTO_MEMBER(int32_t, canUseVipLv);
    KELTO_MEMBER(int32_t, selectMaterialNum);
    KELTO_MEMBER(ware::WareBatchSelectInfo*, info);
    // The member has the same name as its type, so inside this class a bare Ware means the field.
    // The type has to be written ware::Ware.
    KELTO_MEMBER(ware::Ware*, Ware);
    // 64-bit like the result of DiamondCost. Passing either through an int32_t would lose amounts
    // above 2,147,483,647.
    KELTO_MEMBER(int64_t, CostNum);
};

// The enchanting view's fields under the star ladder's names for the level
// caption, the two upgrade buttons and the preview level, in its own order
// after the material list.
class WareUpgradeStarActionController : public WareActionController
{
    KELTO_SCRIPT_CLASS(WareActionController)
public:
    // From here to itemList the fields match the enchanting twin's in type and position, with only
    // the caption and the two upgrade buttons renamed.
    KELTO_MEMBER(LudraEngine::GameObject*, starLvLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, expLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, descLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, attributeLabel1);
    KELTO_MEMBER(LudraEngine::GameObject*, attributeLabel2);
    KELTO_MEMBER(LudraEngine::GameObject*, addLabel1);
    KELTO_MEMBER(LudraEngine::GameObject*, addLabel2);
    KELTO_MEMBER(LudraEngine::GameObject*, expValue);
    KELTO_MEMBER(LudraEngine::GameObject*, coinCostLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, diamondCostLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, addExpNumLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, closeBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, wareIcon);
    KELTO_MEMBER(LudraEngine::GameObject*, progressBar1);
    KELTO_MEMBER(LudraEngine::GameObject*, progressBar2);
    KELTO_MEMBER(LudraEngine::GameObject*, grid);
    KELTO_MEMBER(LudraEngine::GameObject*, iconItem);
    KELTO_MEMBER(LudraEngine::GameObject*, scorllView);
    KELTO_MEMBER(LudraEngine::GameObject*, upgradeStarBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, autoSelectBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, diamondUpgradeBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, coinCostCon);
    KELTO_MEMBER(LudraEngine::GameObject*, diamondCostCon);
    KELTO_MEMBER(Objects*, itemList);
    // The order departs from the enchanting twin here: info comes directly after itemList, where
    // the other has coroutineID. Code must reach fields by name, never by position or by casting
    // one twin to the other.
    KELTO_MEMBER(ware::WareBatchSelectInfo*, info);
    KELTO_MEMBER(uint32_t, coroutineID);
    KELTO_MEMBER(int64_t, currExp);
    KELTO_MEMBER(int64_t, maxExp);
    KELTO_MEMBER(int32_t, currStarLevel);
    KELTO_MEMBER(bool, isChanged);
    KELTO_MEMBER(vask::widgets::UIScrollView*, uiScrollView);
    KELTO_MEMBER(WareIconController*, wareIconController);
    KELTO_MEMBER(vask::widgets::UISlider*, progressBar1UIS);
    KELTO_MEMBER(vask::widgets::UISlider*, progressBar2UIS);
    KELTO_MEMBER(vask::widgets::UIGrid*, uiGrid);
    // Stands before the two VIP levels, but after them in the enchanting twin. All three are
    // int32_t, so binding them to Parts in the wrong order would compile and silently swap their
    // values.
    KELTO_MEMBER(int32_t, selectMaterialNum);
    KELTO_MEMBER(int32_t, enableVipLv);
    KELTO_MEMBER(int32_t, canUseVipLv);
    KELTO_MEMBER(ware::Ware*, Ware);
    KELTO_MEMBER(int64_t, CostNum);
};
}  // namespace vask::zuv::ware
