// The wear-ware view (WEARWAREBOX_VIEW, opened with an empty slot): the
// candidates of the slot (WearWarePanelController, one
// WearWareItemController each: held goods of each star, highest first, with
// a wear button; the one-star placeholder with a get-way button when no
// one-star goods are held), and the get-way panel sliding in beside them
// (WareGetWayPanelController, one WareGetWayItemController a way: compose
// from chips or buy the missing ones, buy with expedition points, the
// expedition shop). The root (WearWareBoxPanelController) slides the two.
#pragma once

#include <cstdint>

#include "LudraEngine/Component.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "vask/zuv/modules/package/PackageEvents.h"
#include "vask/zuv/ware/WareEvents.h"

namespace LudraEngine
{
class GameObject;
}
namespace vask::widgets
{
class TweenPosition;
class UIGrid;
}  // namespace vask::widgets
namespace vask::zuv::basal
{
class ZuvResponse;
}

namespace vask::zuv::ware
{
class FighterWare;
class GetWay;
class WareIconController;
class WareInfo;

// One row of the get-way list. It acts on the way it was last given, and its purchases ask through
// a confirm box first, while composing does not.
class WareGetWayItemController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    // The purchases' actions: chips, and goods for expedition points.
    static constexpr int32_t kBuyChipsAction = 1002004001;
    static constexpr int32_t kBuyGoodsAction = 1002004002;

    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, Update, ());
    KELTO_METHOD_DECL(ware::GetWay*, get_GetWay, ()) { return getWay; }
    // Stores the way and raises isChanged; nothing is drawn until Update.
    KELTO_METHOD_DECL(void, set_GetWay, (ware::GetWay * value));
    KELTO_METHOD_DECL(void, OnClickCompositeBtnHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, OnClickGotoBtnHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, BuyChips, ());
    KELTO_METHOD_DECL(void, BuyGoods, ());
    KELTO_METHOD_DECL(void, BuyCallback, (basal::ZuvResponse * response));
    KELTO_METHOD_DECL(void, CompositeCallback, (basal::ZuvResponse * response));
    // The composed goods' price in expedition points, 0 for none.
    KELTO_METHOD_DECL(int32_t, Price, ());

    // Used for EXCHANGE and EXPEDITION ways with a sprite named after the kind; wareIcon is used
    // for CHIP ways and shows the composited goods.
    KELTO_MEMBER(LudraEngine::GameObject*, icon);
    KELTO_MEMBER(LudraEngine::GameObject*, wareIcon);
    KELTO_MEMBER(LudraEngine::GameObject*, compositeBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, gotoBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, title);
    KELTO_MEMBER(LudraEngine::GameObject*, descLabel);
    // The chip mark, a sprite in spite of the name; the descriptive text goes to descLabel.
    KELTO_MEMBER(LudraEngine::GameObject*, desc);
    KELTO_MEMBER(LudraEngine::GameObject*, compositeLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, gotoLabel);
    // Raised by set_GetWay and by a successful purchase, lowered by Update when it draws.
    KELTO_MEMBER(bool, isChanged);
    KELTO_MEMBER(ware::GetWay*, getWay);
};

// Shows one ware's icon, name and ways. It does not hide itself: the back button fires
// onClosedGetWay and the root does the rest.
class WareGetWayPanelController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using Objects = System::Collections::Generic::List<LudraEngine::GameObject*>;

    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, Update, ());
    KELTO_METHOD_DECL(ware::WareInfo*, get_WareInfo, ()) { return wareInfo; }
    // Called by the root, once in advance when a slot arrives and again for each get-way request
    // that carries arguments.
    KELTO_METHOD_DECL(void, set_WareInfo, (ware::WareInfo * value));
    KELTO_METHOD_DECL(void, OnClickBackBtnHandler, (LudraEngine::GameObject * obj));

    KELTO_MEMBER(LudraEngine::GameObject*, nameLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, backBtn);
    // The template for the rows under getWayGrid. Its copies need a WareGetWayItemController, or
    // they are left unfilled.
    KELTO_MEMBER(LudraEngine::GameObject*, wayItem);
    KELTO_MEMBER(LudraEngine::GameObject*, getWayGrid);
    KELTO_MEMBER(LudraEngine::GameObject*, wareIcon);
    KELTO_MEMBER(bool, isChanged);
    // The row objects of the last refresh, passed in again at the next one.
    KELTO_MEMBER(Objects*, itemList);
    KELTO_MEMBER(ware::WareInfo*, wareInfo);
};

// One candidate of the slot. It changes nothing itself: its two buttons raise onWearWare or
// onOpendGetWay with the row's WareInfo as argument.
class WearWareItemController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    // Added to the name label's width to get the background's, so the two sides share 18 units.
    static constexpr int32_t kNameBgPadding = 18;

    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, Update, ());
    KELTO_METHOD_DECL(ware::WareInfo*, get_WareInfo, ()) { return wareInfo; }
    KELTO_METHOD_DECL(void, set_WareInfo, (ware::WareInfo * value));
    KELTO_METHOD_DECL(void, OnClickWareBtnHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, OnClickGetWayBtnHandler, (LudraEngine::GameObject * obj));

    KELTO_MEMBER(LudraEngine::GameObject*, nameLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, wearBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, getWayBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, descLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, wareIcon);
    KELTO_MEMBER(LudraEngine::GameObject*, nameBg);
    KELTO_MEMBER(ware::WareInfo*, wareInfo);
    // Raised by set_WareInfo alone, so a change inside the same WareInfo is not drawn until the
    // info is set again.
    KELTO_MEMBER(bool, IsChanged);
};

// The scrolling list of candidates. It is rebuilt when a slot is set and when goods change, and
// each rebuild asks the slot for its infos anew, so no old counts are kept.
class WearWarePanelController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using Objects = System::Collections::Generic::List<LudraEngine::GameObject*>;
    using PlainInfo = package::PackageEvents::E<vask::core::EventArgs*>::Info;

    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, OnEnable, ());
    KELTO_METHOD_DECL(void, OnDisable, ());
    KELTO_METHOD_DECL(void, Update, ());
    KELTO_METHOD_DECL(ware::FighterWare*, get_FighterWare, ()) { return fighterWare; }
    KELTO_METHOD_DECL(void, set_FighterWare, (ware::FighterWare * value));
    KELTO_METHOD_DECL(void, OnClickCloseHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, OnGoodsChangedHandler, (PlainInfo * info));

    KELTO_MEMBER(LudraEngine::GameObject*, closeBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, wearWareItem);
    KELTO_MEMBER(LudraEngine::GameObject*, wareGrid);
    // Carries the clipping UIPanel, and its transform is what moves when the list scrolls; Update
    // resets both.
    KELTO_MEMBER(LudraEngine::GameObject*, scrollView);
    KELTO_MEMBER(LudraEngine::GameObject*, descLabel);
    // Kept across refreshes, since a goods change brings no slot with it and the list is built
    // again from this one.
    KELTO_MEMBER(ware::FighterWare*, fighterWare);
    KELTO_MEMBER(Objects*, itemList);
    KELTO_MEMBER(bool, IsChanged);
};

// The root of the view and the entry point for its slot. It owns the sliding and showing of the
// two panels, while the panels themselves know nothing of each other and meet only through
// WareEvents.
class WearWareBoxPanelController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using InfoEvent = WareEvents::E<GetWareInfoEventArgs*>::Info;
    using PlainInfo = WareEvents::E<vask::core::EventArgs*>::Info;

    // The two panels resolved first, so that a slot handed over right
    // after the view opened reaches them.
    KELTO_METHOD_DECL(void, Awake, ());
    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, OnDestroy, ());
    KELTO_METHOD_DECL(ware::FighterWare*, get_FighterWare, ()) { return fighterWare; }
    // Needs Awake to have run: the slot is passed on through the controllers found there, and one
    // that is still null is skipped without a second try.
    KELTO_METHOD_DECL(void, set_FighterWare, (ware::FighterWare * value));
    // Takes the ware from the event's arguments, so any sender of onOpendGetWay can open the
    // panel, not only a row of this view.
    KELTO_METHOD_DECL(void, OnOpendGetWayHandler, (InfoEvent * info));
    KELTO_METHOD_DECL(void, OnClosedGetWayHandler, (PlainInfo * info));

    KELTO_MEMBER(LudraEngine::GameObject*, wearWarePanel);
    KELTO_MEMBER(LudraEngine::GameObject*, wareGetWayPanel);
    // Played forward to make room for the get-way panel and in reverse when that closes; Start
    // also plays it in reverse, so the view begins in the closed state.
    KELTO_MEMBER(vask::widgets::TweenPosition*, wearWarePanelTP);
    KELTO_MEMBER(vask::widgets::TweenPosition*, wareGetWayPanelTP);
    KELTO_MEMBER(ware::FighterWare*, fighterWare);
    // Null if the panel object lacks the component; each use checks for that.
    KELTO_MEMBER(WareGetWayPanelController*, wareGetWayPanelController);
    KELTO_MEMBER(WearWarePanelController*, wearWarePanelController);
};
}  // namespace vask::zuv::ware
