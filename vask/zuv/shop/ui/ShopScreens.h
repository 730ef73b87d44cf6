// The shop screens: the shop screen of the normal and the two time-limited
// shops (SHOP_VIEW: title, shop keeper and his lines, the offers, refresh,
// the closing count-down), one offer's widget, the goods grid the exchange
// panel embeds, the buy dialog that sends a purchase and the auto-sell panel
// offered when a shop opens while props are held. Each redraws once on its
// change flag; requests go out, the replies' events redraw.
#pragma once

#include <cstdint>

#include "LudraEngine/Component.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "vask/zuv/shop/ShopEvents.h"
#include "vask/zuv/shop/ShopTypes.h"

namespace LudraEngine
{
// Forward declarations are enough because the classes below only store or pass pointers to these
// types. Code that reaches through the pointers must include the full headers itself, as the tests
// do.
class GameObject;
}
namespace vask::widgets
{
class UIGrid;
class UIScrollView;
class UISprite;
}  // namespace vask::widgets
namespace vask::zuv::basal
{
class ZuvResponse;
}
namespace vask::zuv::package
{
class Goods;
class PackageIconController;
}  // namespace vask::zuv::package

namespace vask::zuv::shop
{
class ShopGoods;

// Assigning an offer only stores it and raises the flag. The labels, marks and icon are drawn by a
// later Update, so they are stale until frames have run.
class ShopGoodsItemController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, Update, ());
    // The setter raises the flag even for the pointer already held, so assigning the same offer
    // again is the way to redraw one that was changed in place. Writing shopGoods directly skips
    // the redraw.
    KELTO_PROPERTY_DECL(shop::ShopGoods*, ShopGoods, { return shopGoods; }, {
        shopGoods = value;
        isChanged = true;
    })

    KELTO_MEMBER(LudraEngine::GameObject*, numLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, nameLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, costLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, iconItem);
    // The mark follows the currency of the price: an offer of 500 diamonds shows diamond and hides
    // coin, and one of 10 coins shows coin. With no price, coin, diamond and resIcon are all off.
    KELTO_MEMBER(LudraEngine::GameObject*, coin);
    KELTO_MEMBER(LudraEngine::GameObject*, diamond);
    KELTO_MEMBER(LudraEngine::GameObject*, resIcon);
    // Shown for an offer whose remaining number is 0. The price is still drawn beneath it.
    KELTO_MEMBER(LudraEngine::GameObject*, soldOut);
    KELTO_MEMBER(shop::ShopGoods*, shopGoods);
    KELTO_MEMBER(bool, isChanged);
    KELTO_MEMBER(package::PackageIconController*, iconController);
    KELTO_MEMBER(vask::widgets::UISprite*, resIconUIS);
};

// Two paths lead to the screen. Setting ShopType speaks the entry line at once, while the offers
// appear only after the shop's reply has raised an event and a following Update has rebuilt them.
// A test or caller must therefore let frames pass between a reply and reading the rows.
class ShopPanelController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using Objects = System::Collections::Generic::List<LudraEngine::GameObject*>;
    using GoodsList = System::Collections::Generic::List<package::Goods*>;
    using PlainInfo = ShopEvents::E<vask::core::EventArgs*>::Info;

    // How long a shop keeper's line stays.
    static constexpr float kSaySeconds = 2.0f;
    // The offers a row of the time-limited shops and of the others.
    static constexpr int32_t kWidePerLine = 6;
    // The normal shop lays four offers a row and the black market six, counted in
    // uiGrid->maxPerLine, which is set anew when a reply for the other kind arrives.
    static constexpr int32_t kPerLine = 4;

    KELTO_METHOD_DECL(void, Awake, ());
    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, OnEnable, ());
    // A line may still be showing when the screen is disabled, so its timer has to end here and
    // coroutineID go back to 0. Otherwise it would run on against a hidden screen.
    KELTO_METHOD_DECL(void, OnDisable, ());
    KELTO_METHOD_DECL(void, Update, ());
    // Set once as the view opens: the entry line, and the auto-sell panel
    // while props are held. The reply to the shop's request builds it.
    KELTO_PROPERTY_DECL(shop::ShopType, ShopType, { return type; }, ;)

    KELTO_METHOD_DECL(void, ShowNPCDialogue, (ShopNPCSayType say));
    // Keeps the clicked offer in ShopGoods, and LoadBuyBoxCallback later hands that offer to the
    // loaded dialog. The click must therefore come before the callback. An offer too dear for the
    // player is taken all the same.
    KELTO_METHOD_DECL(void, OnClickItemHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, OnClickSoldOutItemHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, ClickNPCHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, ClickRefreshBtnHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, ClickBackBtnHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, sureRefreshHandler, ());
    KELTO_METHOD_DECL(void, RefreshGoodsCallback, (basal::ZuvResponse * response));
    KELTO_METHOD_DECL(void, LoadBuyBoxCallback, (LudraEngine::GameObject * box));
    // Passes on PropGoodsList, so IsHasPropGoods must have filled the list before this runs.
    KELTO_METHOD_DECL(void, LoadAutoSellCallback, (LudraEngine::GameObject * panel));
    KELTO_METHOD_DECL(void, ChangedShopDomainHandler, (PlainInfo * info));
    KELTO_METHOD_DECL(void, BuyGoodsHandler, (PlainInfo * info));
    KELTO_METHOD_DECL(void, SoldOutGoodsHandler, (PlainInfo * info));
    // Fills PropGoodsList with the held, non-empty props; whether any is.
    KELTO_METHOD_DECL(bool, IsHasPropGoods, ());

    KELTO_MEMBER(LudraEngine::GameObject*, title);
    KELTO_MEMBER(LudraEngine::GameObject*, backBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, refreshLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, refreshBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, npc);
    KELTO_MEMBER(LudraEngine::GameObject*, grid);
    KELTO_MEMBER(LudraEngine::GameObject*, goodsItem);
    KELTO_MEMBER(LudraEngine::GameObject*, dialogue);
    KELTO_MEMBER(LudraEngine::GameObject*, desc);
    KELTO_MEMBER(LudraEngine::GameObject*, scrollView);
    KELTO_MEMBER(LudraEngine::GameObject*, countDonwContainer);
    KELTO_MEMBER(LudraEngine::GameObject*, countDownLabel);
    KELTO_MEMBER(bool, isChanged);
    // Readers must allow for a null list before the first build and for inactive entries
    // afterwards; the number of offers on show is the number of active entries, not the list's
    // count.
    KELTO_MEMBER(Objects*, itemList);
    // Writing this field directly changes the shop without the entry line or the check for held
    // props that come with the ShopType setter.
    KELTO_MEMBER(shop::ShopType, type);
    // The running line timer, or 0 when no line is waiting to be hidden.
    KELTO_MEMBER(uint32_t, coroutineID);
    KELTO_MEMBER(vask::widgets::UISprite*, titleUIS);
    KELTO_MEMBER(vask::widgets::UISprite*, npcUIS);
    KELTO_MEMBER(vask::widgets::UIGrid*, uiGrid);
    KELTO_MEMBER(vask::widgets::UIScrollView*, scrollViewUISV);
    KELTO_MEMBER(shop::ShopGoods*, ShopGoods);
    KELTO_MEMBER(GoodsList*, PropGoodsList);

private:
    void Listen(bool on);
    void StopSay();
    // A new line must end the previous timer first. With lines at 0 s and 1.5 s, a surviving first
    // timer would hide the second at 2 s instead of 3.5 s.
    Kelto::Enumerator UpdateSay();
};

// Has no entry line or count-down of its own. The embedding panel sets ShopType, and each
// assignment, even of the same type, asks for a rebuild from the stored goods of that shop.
class ShopGoodsPanelController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using Objects = System::Collections::Generic::List<LudraEngine::GameObject*>;

    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, Update, ());
    KELTO_PROPERTY_DECL(shop::ShopType, ShopType, { return shopType; }, {
        shopType = value;
        isChanged = true;
    })
    KELTO_METHOD_DECL(void, ClickItemHandler, (LudraEngine::GameObject * obj));
    // Raises onSoldOutGoods and leaves ShopGoods alone, so no dialog can follow from a sold-out
    // offer.
    KELTO_METHOD_DECL(void, ClickSoldOutItemHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, LoadBuyBoxCallback, (LudraEngine::GameObject * box));

    KELTO_MEMBER(LudraEngine::GameObject*, item);
    KELTO_MEMBER(Objects*, itemList);
    KELTO_MEMBER(bool, isChanged);
    KELTO_MEMBER(shop::ShopType, shopType);
    KELTO_MEMBER(vask::widgets::UIGrid*, uiGrid);
    KELTO_MEMBER(shop::ShopGoods*, ShopGoods);
};

// The offer goes in through ShopGoodsInfo, the sure button sends its id, and BuyGoodsCallback
// decides from the reply's result whether the dialog is done.
class ShopBuyGoodsController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    // The pop-up box the dialog is shown and closed as.
    static constexpr int32_t kPopBoxID = 1;

    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, OnEnable, ());
    KELTO_METHOD_DECL(void, Update, ());
    KELTO_PROPERTY_DECL(shop::ShopGoods*, ShopGoodsInfo, { return goodsInfo; }, {
        goodsInfo = value;
        isChanged = true;
    })
    KELTO_METHOD_DECL(void, ClickSureBtnhandler, (LudraEngine::GameObject * obj));
    // With no button (a purchase made) no sound plays.
    KELTO_METHOD_DECL(void, ClickCloseBtnHandler, (LudraEngine::GameObject * obj));
    // Result 100 raises onBuyGoods, which also makes the shop screen speak its thanks. Another
    // result, such as 305, raises nothing and the dialog stays.
    KELTO_METHOD_DECL(void, BuyGoodsCallback, (basal::ZuvResponse * response));

    KELTO_MEMBER(LudraEngine::GameObject*, closeBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, surebtn);
    KELTO_MEMBER(LudraEngine::GameObject*, costLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, nameLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, ownNumLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, descLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, buyLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, iconItem);
    KELTO_MEMBER(LudraEngine::GameObject*, costIcon);
    KELTO_MEMBER(shop::ShopGoods*, goodsInfo);
    KELTO_MEMBER(bool, isChanged);
    KELTO_MEMBER(package::PackageIconController*, iconController);
    KELTO_MEMBER(vask::widgets::UISprite*, costIconUIS);
};

// What is listed is what is sold: the total, the icons and the sale orders come from the same
// list, each entry with its whole count.
class ShopAutoSellPanelController : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
public:
    using Objects = System::Collections::Generic::List<LudraEngine::GameObject*>;
    using GoodsList = System::Collections::Generic::List<package::Goods*>;

    KELTO_METHOD_DECL(void, Start, ());
    KELTO_METHOD_DECL(void, Update, ());
    // Stores the caller's pointer, not a copy. Later changes to that list reach the panel without
    // raising the flag, so the list has to be assigned again for the display to follow.
    KELTO_PROPERTY_DECL(GoodsList*, SellGoodsList, { return sellGoodsList; }, {
        sellGoodsList = value;
        isChanged = true;
    })
    KELTO_METHOD_DECL(void, OnClickSureBtnHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, OnClickCloseBtnHandler, (LudraEngine::GameObject * obj));
    KELTO_METHOD_DECL(void, SellGoodsCallback, (basal::ZuvResponse * response));

    KELTO_MEMBER(LudraEngine::GameObject*, descLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, sellLabel);
    KELTO_MEMBER(LudraEngine::GameObject*, closeBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, sureBtn);
    KELTO_MEMBER(LudraEngine::GameObject*, goodsGrid);
    KELTO_MEMBER(LudraEngine::GameObject*, iconItem);
    KELTO_MEMBER(Objects*, itemList);
    KELTO_MEMBER(bool, isChanged);
    KELTO_MEMBER(GoodsList*, sellGoodsList);
    KELTO_MEMBER(vask::widgets::UIGrid*, goodsUIGrid);
};
}  // namespace vask::zuv::shop
