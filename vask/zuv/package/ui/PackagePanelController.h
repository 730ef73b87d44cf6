// The inventory screen (the view PACKAGE_VIEW's root): five tabs of goods
// types over a scrolling grid of goods icons, the pane of the selected
// goods beside it, and a sell mode in which the grid offers the working
// copy's goods for a bulk sale and the sale pane collects them. Goods whose
// row cannot be sold are never listed. The screen sends nothing itself.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "LudraEngine/Component.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "Runtime/Kelto/System/Collections/IEnumerator.h"
#include "vask/zuv/modules/package/GoodsTypes.h"
#include "vask/zuv/modules/package/PackageEvents.h"

namespace LudraEngine
{
class GameObject;
}
namespace vask::widgets
{
class UIGrid;
class UIToggle;
}

namespace vask::zuv::package
{
class Goods;
class GoodsOwner;
class PropPanelController;
class EquipPanelController;
class ChipAndSoulPanelController;
class PackageSellPanelController;

class PackagePanelController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using Objects = System::Collections::Generic::List<LudraEngine::GameObject*>;
    using Types = System::Collections::Generic::List<GoodsType>;
    using GoodsList = System::Collections::Generic::List<Goods*>;
    using Toggles = System::Collections::Generic::List<vask::widgets::UIToggle*>;
    using PlainInfo = PackageEvents::E<vask::core::EventArgs*>::Info;
    using SelectInfo = PackageEvents::E<SelectGoodsEventArgs*>::Info;
    // Where a tab's label stands when its tab is on and off.
    static constexpr float kLabelOnX = 2;
    static constexpr float kLabelOffX = 10;

    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, OnEnable, ());
    KELTO_METHOD_DECL(void, OnDisable, ());
    // Follows the tab toggles: a toggle that turned since the last frame
    // runs its tab's change handler with the tab's label. The screen binds
    // its tabs itself rather than through change notifications in the
    // prefab, so that no content has to name the handlers; a tap's change
    // is handled in the same frame's update.
    KELTO_METHOD_DECL(void, Update, ());

    KELTO_METHOD_DECL(void, OnClickBackBtnHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, OnClickSellBtnHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, OnClickCancelSellBtnHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, OnClickTabHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, OnClickItemHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, OnClickPropBtnHandler, (LudraEngine::GameObject * label));
    KELTO_METHOD_DECL(void, OnClickEquipBtnHandler, (LudraEngine::GameObject * label));
    KELTO_METHOD_DECL(void, OnClickChipBtnHandler, (LudraEngine::GameObject * label));
    KELTO_METHOD_DECL(void, OnClickSoulBtnHandler, (LudraEngine::GameObject * label));
    KELTO_METHOD_DECL(void, OnClickWareBtnhandler, (LudraEngine::GameObject * label));
    KELTO_METHOD_DECL(void, OnBatchSellGoodsChangedHanedler, (SelectInfo * info));
    KELTO_METHOD_DECL(void, OnRemoveSellGoodsHandler, (SelectInfo * info));
    KELTO_METHOD_DECL(void, OnChangedGoodsAlterHandler, (PlainInfo * info));
    KELTO_METHOD_DECL(void, OnIconAddHandler, (SelectInfo * info));
    KELTO_METHOD_DECL(void, OnClickCancelSell, (PlainInfo * info));
    KELTO_METHOD_DECL(Kelto::Enumerator, SelectTab, ());
    // The list of the current tab from the working copy in sell mode, the
    // inventory otherwise; nothing before a tab is chosen.
    KELTO_METHOD_DECL(void, CheckSellGoodsData, ());
    KELTO_METHOD_DECL(void, SelectGoods, (LudraEngine::GameObject * item));
    KELTO_PROPERTY_DECL(int32_t, SelectItemID, ;, ;)

    KELTO_MEMBER(LudraEngine::GameObject*, backBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, sellBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, cancelSellBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, propBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, equipBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, chipBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, soulBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, wareBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, goodsGrid);
    KELTO_MEMBER(LudraEngine::GameObject*, iconItem);
    KELTO_MEMBER(LudraEngine::GameObject*, propPanel);
    KELTO_MEMBER(LudraEngine::GameObject*, equipPanel);
    KELTO_MEMBER(LudraEngine::GameObject*, chipAndSoulPanel);
    KELTO_MEMBER(LudraEngine::GameObject*, packageSellPanel);
    KELTO_MEMBER(LudraEngine::GameObject*, goodsScrollBar);
    KELTO_MEMBER(Types*, goodsType);
    KELTO_MEMBER(Objects*, itemList);
    KELTO_MEMBER(bool, isSell);
    KELTO_MEMBER(bool, isClickChip);
    KELTO_MEMBER(uint32_t, coroutineID);
    KELTO_MEMBER(LudraEngine::GameObject*, selectTabObj);
    KELTO_MEMBER(PropPanelController*, propController);
    KELTO_MEMBER(EquipPanelController*, equipController);
    KELTO_MEMBER(ChipAndSoulPanelController*, chipSoulController);
    KELTO_MEMBER(PackageSellPanelController*, packageSellController);
    KELTO_MEMBER(vask::widgets::UIGrid*, goodsUIGrid);
    // The tabs whose toggles were on when last followed, a bit each.
    KELTO_MEMBER(int32_t, tabsOn);
    // The five tabs' toggles (none for a tab without one), in tab order.
    KELTO_MEMBER(Toggles*, tabToggles, .Flags(Kelto::kFieldPrivate | Kelto::kFieldNotSerialized));

private:
    enum class Pane
    {
        PROP,
        EQUIP,
        CHIP_SOUL
    };
    void Listen(bool on);
    void FollowTabs();
    void ChangeTab(LudraEngine::GameObject* tab, LudraEngine::GameObject* label, Pane pane, bool chip,
                   std::initializer_list<GoodsType> types);
    void ResetPane(Pane pane);
    void Rebuild(GoodsOwner* source);
    void UpdateData(GoodsList* list);
    void SetIcon(LudraEngine::GameObject* item, Goods* goods);
    void ResetNotSelectIcon();
    void ShowPanes(bool prop, bool equip, bool chipSoul);
    void ResetGoodsScrollBar();
    Toggles* TabToggles();
    bool TabOn(LudraEngine::GameObject* tab);
    // The working copy's stack of the item takes the held count less what is
    // on the sale list.
    void SyncWorkingCopy(int32_t itemID);
};
}  // namespace vask::zuv::package
