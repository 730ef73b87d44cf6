// The seven shops as the server last reported them: one ShopSpace per shop
// type, made on first use and never removed, with the goods on offer in the
// server's order, the close time and its count-down, the refresh count and
// price, the ever-open flag and the red dot; and the shop keeper's lines.
//
// Close time: above 0 the shop has appeared for that many milliseconds and
// one count-down fiber takes the elapsed server time off once a second; -1
// is a shop present without a limit; any other value is a shop that has not
// appeared. A server time that is negative other than -1 or over ten years
// is not believed and reads as "not appeared".
//
// The entry points of the game data (LoadGameShops), of the alteration
// block's shop state and refresh steps (ApplyStateAlterations,
// ApplyShopAlterations) and of a shop reply (ApplyShopInfo) are static and
// find the registered owner themselves. Main thread only.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Collections/Generic/Dictionary.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "Runtime/Kelto/System/Collections/IEnumerator.h"
#include "Runtime/Kelto/System/DateTime.h"
#include "vask/zuv/basal/domain/Vocabularies.h"
#include "vask/zuv/shop/ShopTypes.h"

namespace dto
{
class ShopInfoDTO;
class ShopStateDTO;
}  // namespace dto
namespace vask::zuv::basal::domain
{
class ActionResult;
}

namespace vask::zuv::shop
{
class ShopGoodsModelImpl;
class ShopModel;
class ShopNPCSayModel;

class ShopGoods : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_MEMBER(int64_t, IndexID);
    KELTO_MEMBER(int32_t, ItemID);
    KELTO_MEMBER(int32_t, State);
    KELTO_MEMBER(int32_t, Number);
    KELTO_MEMBER(basal::domain::ActionResult*, BuyAction);
    KELTO_MEMBER(shop::ShopType, ShopType);

    // The shop-goods row of ItemID, asked of the registry each time (its
    // ArgumentException for an id of no row).
    KELTO_METHOD_DECL(ShopGoodsModelImpl*, GetModel, ());
    KELTO_METHOD_DECL(System::String*, get_Name, ());
    KELTO_METHOD_DECL(System::String*, get_Desc, ());
    KELTO_METHOD_DECL(System::String*, get_GoodsAlias, ());
    // Items delivered per purchase.
    KELTO_METHOD_DECL(int32_t, GetShopGoodsNum, ());
    // The inventory row named by the goods alias: its id and grade.
    KELTO_METHOD_DECL(int32_t, GetGoodsItemID, ());
    KELTO_METHOD_DECL(basal::domain::Quality, GetGoodsQuality, ());
    // How many of those the player holds (0 without an inventory owner).
    KELTO_METHOD_DECL(int32_t, GetGoodsNum, ());
    KELTO_METHOD_DECL(bool, IsSoldOut, ()) { return Number <= 0; }
};

// The same six properties and the same name and description of the row;
// nothing makes one.
class ShopGoodsInfo : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_MEMBER(int64_t, IndexID);
    KELTO_MEMBER(int32_t, ItemID);
    KELTO_MEMBER(int32_t, State);
    KELTO_MEMBER(int32_t, Number);
    KELTO_MEMBER(basal::domain::ActionResult*, BuyAction);
    KELTO_MEMBER(shop::ShopType, ShopType);

    KELTO_METHOD_DECL(System::String*, get_Name, ());
    KELTO_METHOD_DECL(System::String*, get_Desc, ());
};

class ShopSpace : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using GoodsMap = System::Collections::Generic::Dictionary<int64_t, ShopGoods*>;
    using GoodsList = System::Collections::Generic::List<ShopGoods*>;

    // Longer than any shop stays: ten years of milliseconds.
    static constexpr int64_t kMaxCloseSpace = 10LL * 365 * 24 * 3600 * 1000;

    void Ctor(shop::ShopType type);

    // An offer whose IndexID is held already is dropped (the first stays).
    KELTO_METHOD_DECL(void, AddGoods, (ShopGoods* goods));
    // A new list in the order the offers were added.
    KELTO_METHOD_DECL(GoodsList*, GetGoodsList, ());
    // KeyNotFoundException for an id the shop does not offer.
    KELTO_METHOD_DECL(ShopGoods*, GetGoods, (int64_t indexID));
    KELTO_METHOD_DECL(void, ClearGoods, ());
    // Stores the time and the server time now, stops the running count-down
    // and starts one for a time above 0.
    KELTO_METHOD_DECL(void, SetCloseSpaceTime, (shop::ShopType type, int64_t time));
    KELTO_METHOD_DECL(int64_t, GetCloseSpaceTime, ()) { return closeSpaceTime; }
    KELTO_METHOD_DECL(bool, IsAppear, ()) { return closeSpaceTime > 0 || closeSpaceTime == -1; }
    KELTO_METHOD_DECL(bool, IsOpen, ()) { return closeSpaceTime > 0 || EverOpen; }
    // Whether a scheduled refresh point has passed since the shop's state
    // was last received.
    KELTO_METHOD_DECL(bool, NeedToShowTip, ());
    KELTO_METHOD_DECL(ShopModel*, get_ShopModel, ());
    // Whether a count-down fiber runs (for tests and the benchmark).
    bool IsCounting() const { return coroutineID != 0; }

    KELTO_MEMBER(GoodsMap*, goodsMap, .Flags(Kelto::kFieldPrivate));
    // Insertion order of goodsMap.
    KELTO_MEMBER(GoodsList*, goodsOrder, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(uint32_t, coroutineID, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(int64_t, closeSpaceTime, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(int64_t, lastTime, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(shop::ShopType, ShopType);
    KELTO_MEMBER(int32_t, RefreshCount);
    KELTO_MEMBER(basal::domain::ActionResult*, RefreshCost);
    KELTO_MEMBER(System::DateTime, LastRefreshTimePoint);
    KELTO_MEMBER(bool, EverOpen);
    KELTO_MEMBER(bool, IsRefresh);

private:
    Kelto::Enumerator DoCountDown(shop::ShopType type);
    // The count-down's end: the space closes and onFinishCountDown is raised.
    void FinishCountDown(shop::ShopType type);
};

class ShopOwner : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using SpaceMap = System::Collections::Generic::Dictionary<shop::ShopType, ShopSpace*>;
    using SayList = System::Collections::Generic::List<ShopNPCSayModel*>;
    using SayMap = System::Collections::Generic::Dictionary<shop::ShopType, SayList*>;
    using Types = System::Collections::Generic::List<shop::ShopType>;

    // Replies and tables are cut at this many entries (the rest is logged
    // and dropped).
    static constexpr int32_t kMaxEntries = 10000;

    void Ctor();

    // Made empty on first request.
    KELTO_METHOD_DECL(ShopSpace*, GetSpace, (shop::ShopType type));
    KELTO_METHOD_DECL(void, AddShopNPCSayModel, (ShopNPCSayModel* model));
    // The first line of the shop whose say type matches, or none.
    KELTO_METHOD_DECL(ShopNPCSayModel*, GetShopNPCSayModel, (shop::ShopType shopType, ShopNPCSayType shopNPCSayType));
    // Into the space of the offer's own type.
    KELTO_METHOD_DECL(void, AddGoods, (ShopGoods* goods));
    KELTO_METHOD_DECL(ShopSpace::GoodsList*, GetGoodsList, (shop::ShopType type));
    KELTO_METHOD_DECL(ShopGoods*, GetGoods, (shop::ShopType type, int64_t indexID));
    KELTO_METHOD_DECL(void, ClearSpace, (shop::ShopType type));
    KELTO_METHOD_DECL(void, SetCloseSpaceTime, (shop::ShopType type, int64_t time));
    KELTO_METHOD_DECL(int64_t, GetCloseSpaceTime, (shop::ShopType type));
    KELTO_OVERLOAD_DECL(void, SetRefresh, (shop::ShopType type, bool b));
    KELTO_OVERLOAD_DECL(void, SetRefresh, (Types* list, bool b));
    KELTO_METHOD_DECL(bool, HasRefresh, (shop::ShopType type));
    KELTO_METHOD_DECL(bool, IsAppear, (shop::ShopType type));
    KELTO_METHOD_DECL(bool, IsOpen, (shop::ShopType type));
    KELTO_METHOD_DECL(void, SetRefreshCount, (shop::ShopType type, int32_t count));
    KELTO_METHOD_DECL(int32_t, GetRefreshCount, (shop::ShopType type));
    KELTO_METHOD_DECL(void, SetRefreshCost, (shop::ShopType type, basal::domain::ActionResult* cost));
    KELTO_METHOD_DECL(basal::domain::ActionResult*, GetRefreshCost, (shop::ShopType type));
    KELTO_METHOD_DECL(void, SetLastRefreshTimePoint, (shop::ShopType type, System::DateTime time));
    KELTO_METHOD_DECL(void, SetEverOpen, (shop::ShopType type, bool everOpen));
    KELTO_METHOD_DECL(bool, NeedToShowTip, (shop::ShopType type));

    // A shop reply: count, price, refresh time and ever-open flag, the
    // offers replaced in the reply's order, then the close time. False (and
    // nothing changed) for a shop type outside the seven, which is logged.
    bool ApplyShopInfo(dto::ShopInfoDTO* info);
    // The game data's shop states, in order: ever-open flag, then close time.
    // No list changes nothing.
    using States = System::Collections::Generic::List<dto::ShopStateDTO*>;
    static void LoadGameShops(States* states);
    // The block's shop states (close time, then ever-open flag), each of the
    // black market or the mystical shop opening its tip view; a state of a
    // type outside the seven is logged and skipped.
    static void ApplyStateAlterations(System::Object* message);
    // The block's refreshed shop types: the red dot of each goes on.
    static void ApplyShopAlterations(System::Object* message);
    // Puts the two shop steps into the block's order (8 and 16).
    static void InstallAlterSteps();
    static constexpr int32_t kStateAlterStep = 8;
    static constexpr int32_t kShopAlterStep = 16;
    // The shop type of a server number, false (logged) for none of the seven.
    static bool ToShopType(int32_t value, shop::ShopType& type);

    KELTO_MEMBER(SpaceMap*, spaceMap, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(SayMap*, shopNPCSayMap, .Flags(Kelto::kFieldPrivate));
};
}  // namespace vask::zuv::shop
