/*
 * Keeps the client's state of each shop and feeds it from the server's messages. A full reply goes
 * through ApplyShopInfo, a list of shop states through LoadGameShops, and blocks carried by other
 * messages through the two steps that InstallAlterSteps registers; all of them check the type
 * number with ToShopType first. The state sits in one ShopSpace per type, made when first asked
 * for, which also runs the count-down that ends in onFinishCountDown. Goods keep only their offer
 * data and read names, descriptions and quality from the model rows.
 */
#include "vask/zuv/shop/ShopOwner.h"

#include <string>

#include "LudraEngine/Debug.h"
#include "LudraEngine/YieldInstructions.h"
#include "vask/dto/ShopGoodsDTO.h"
#include "vask/dto/ShopInfoDTO.h"
#include "vask/dto/ShopStateDTO.h"
#include "vask/dto/WithAlterDTO.h"
#include "vask/zuv/basal/domain/Awards.h"
#include "vask/zuv/basal/domain/DomainHost.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/Properties.h"
#include "vask/zuv/basal/server/DTOHandler.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/modules/package/Goods.h"
#include "vask/zuv/modules/package/GoodsModel.h"
#include "vask/zuv/shop/ShopEvents.h"
#include "vask/zuv/shop/ShopModel.h"
#include "vask/zuv/shop/ShopUtil.h"
#include "vask/zuv/shop/ZuvShopLiterals.h"
#include "vask/zuv/ZuvClock.h"

namespace vask::zuv::shop
{
using basal::domain::DomainHost;
using basal::domain::DomainUtil;
namespace L = LudraLiterals;

// ItemID names the kind of goods, a model row, while IndexID names the single offer. ShopSpace
// keys on IndexID, so two offers of the same kind can stand side by side.
ShopGoodsModelImpl* ShopGoods::GetModel()
{
    return DomainUtil::GetModel<ShopGoodsModelImpl>(ItemID);
}

System::String* ShopGoodsInfo::get_Name()
{
    return DomainUtil::GetModel<ShopGoodsModelImpl>(ItemID)->get_Name();
}

System::String* ShopGoodsInfo::get_Desc()
{
    return DomainUtil::GetModel<ShopGoodsModelImpl>(ItemID)->get_Desc();
}

System::String* ShopGoods::get_Name()
{
    return GetModel()->get_Name();
}

System::String* ShopGoods::get_Desc()
{
    return GetModel()->get_Desc();
}

System::String* ShopGoods::get_GoodsAlias()
{
    return GetModel()->get_GoodsAlias();
}

int32_t ShopGoods::GetShopGoodsNum()
{
    return GetModel()->get_GoodsNum();
}

int32_t ShopGoods::GetGoodsItemID()
{
    // Two lookups are chained: the offer's ItemID gives the shop goods row, and that row's alias
    // gives the item actually sold, whose id is returned.
    return DomainUtil::GetModel<basal::domain::ItemModel>(get_GoodsAlias())->get_ItemID();
}

basal::domain::Quality ShopGoods::GetGoodsQuality()
{
    return DomainUtil::GetModel<package::GoodsModel>(get_GoodsAlias())->GetQuality();
}

int32_t ShopGoods::GetGoodsNum()
{
    // This is the goods owner's count for the alias, unlike GetShopGoodsNum, which reads the
    // number in the shop goods row. Without a goods owner it reads as 0.
    auto* goods = DomainUtil::GD<package::GoodsOwner>();
    return goods != nullptr ? goods->GetGoodsNum(get_GoodsAlias()) : 0;
}

void ShopSpace::Ctor(shop::ShopType type)
{
    goodsMap = Kelto::New<GoodsMap>();
    goodsOrder = Kelto::New<GoodsList>();
    ShopType = type;
}

void ShopSpace::AddGoods(ShopGoods* goods)
{
    // The first offer with an IndexID stays and a later one is dropped, which keeps the map and
    // the ordered list holding the same goods.
    if (goodsMap->ContainsKey(Kelto::NotNull(goods)->IndexID))
        return;
    goodsMap->set_Item(goods->IndexID, goods);
    goodsOrder->Add(goods);
}

// Hands out a new list in the order of adding, so a caller may keep or reorder it while a reply
// clears the space. The goods in it are shared, not copied.
ShopSpace::GoodsList* ShopSpace::GetGoodsList()
{
    auto* list = Kelto::New<GoodsList>();
    for (int32_t i = 0, n = goodsOrder->get_Count(); i < n; ++i)
        list->Add(goodsOrder->get_Item(i));
    return list;
}

ShopGoods* ShopSpace::GetGoods(int64_t indexID)
{
    // Raises KeyNotFoundException for an index that is not in the space, so an offer dropped by a
    // newer reply cannot be asked for here.
    return goodsMap->get_Item(indexID);
}

void ShopSpace::ClearGoods()
{
    // Both containers are emptied together; an index left in the map would make AddGoods skip the
    // offer when it comes again.
    goodsMap->Clear();
    goodsOrder->Clear();
}

void ShopSpace::SetCloseSpaceTime(shop::ShopType type, int64_t time)
{
    closeSpaceTime = time;
    // The count-down subtracts the time passed since lastTime, so it must start from now or the
    // first step would take off time from before this call.
    lastTime = ZuvClock::GetServerTime();
    if (coroutineID != 0)
    {
        const uint32_t running = coroutineID;
        // The old fiber is ended before a new one starts, since two running at once would share
        // closeSpaceTime and lastTime.
        coroutineID = 0;
        DomainHost::EndFiber(running);
    }
    // A time of 0 or below starts no count-down, and so raises no onFinishCountDown either.
    if (closeSpaceTime <= 0)
        return;
    coroutineID = DomainHost::StartFiber(DoCountDown(type).GetEnumeratorObject());
}

Kelto::Enumerator ShopSpace::DoCountDown(shop::ShopType type)
{
    for (;;)
    {
        // An ever-open shop does not finish at 0; the loop keeps running and finishes on a later
        // pass if EverOpen is turned off.
        if (closeSpaceTime <= 0 && !EverOpen)
        {
            FinishCountDown(type);
            co_return;
        }
        const int64_t now = ZuvClock::GetServerTime();
        // The server clock's difference is taken off rather than a fixed second, so a late wake-up
        // does not stretch the time. With 2500 left and passes 1000 clock units apart the value
        // goes 2500, 1500, 500, -500, and the pass after that finishes.
        closeSpaceTime -= now - lastTime;
        lastTime = now;
        co_yield DomainHost::OneSecond();
    }
}

// Out of the count-down's coroutine, whose every-second step then keeps fewer values at hand.
void ShopSpace::FinishCountDown(shop::ShopType type)
{
    closeSpaceTime = 0;
    // The id is cleared before the event goes out, so a handler that sets a new close time starts
    // a fresh count-down without ending the fiber that is raising the event.
    coroutineID = 0;
    ShopEvents::get_INS()->onFinishCountDown->Trigger(this, FinishCountDownEventArgs::Create(type));
}

// Compares two refresh points: the one the rule gives for the hour of the last reply, on that day,
// and the one it gives for the coming hour, today. The tip is due when the second is later.
bool ShopSpace::NeedToShowTip()
{
    ShopModel* model = get_ShopModel();
    const System::DateTime last = LastRefreshTimePoint;
    const System::DateTime now = ZuvClock::GetServerDateTime();
    const auto midnight = [](System::DateTime t) {
        return System::DateTime::Create(t.get_Year(), t.get_Month(), t.get_Day(), 0, 0, 0, 0, System::DateTimeKind::Local);
    };
    constexpr double kHour = 3600.0 * 1000.0;
    // The points are whole hours from midnight, and one past 24 falls on the next day: 30 means
    // 6:00 tomorrow. If the last reply came at 10:15 with a point of 12 and it is now 12:30 with a
    // next point of 18, then 18:00 is later than 12:00 and the answer is true.
    const System::DateTime lastPoint = midnight(last).AddMilliseconds(model->GetRefreshTimePoint(last.get_Hour()) * kHour);
    const System::DateTime nextPoint = midnight(now).AddMilliseconds(model->GetNextRefreshTimePoint() * kHour);
    return nextPoint.get_Ticks() > lastPoint.get_Ticks();
}

ShopModel* ShopSpace::get_ShopModel()
{
    return Kelto::NotNull(DomainUtil::GD<ShopModelOwner>())->GetModel(ShopType);
}

void ShopOwner::Ctor()
{
    spaceMap = Kelto::New<SpaceMap>();
    shopNPCSayMap = Kelto::New<SayMap>();
}

// Never answers null: a type not seen before gets an empty space, which is stored, so even a plain
// query through the owner creates one.
ShopSpace* ShopOwner::GetSpace(shop::ShopType type)
{
    ShopSpace* space = nullptr;
    if (!spaceMap->TryGetValue(type, space))
    {
        space = Kelto::New<ShopSpace>(type);
        spaceMap->set_Item(type, space);
    }
    return space;
}

void ShopOwner::AddShopNPCSayModel(ShopNPCSayModel* model)
{
    // The type text is resolved before the map is touched, so a line that names no shop raises
    // without leaving an empty list behind.
    const shop::ShopType type = Kelto::NotNull(model)->GetShopType();
    SayList* list = nullptr;
    if (!shopNPCSayMap->TryGetValue(type, list))
    {
        list = Kelto::New<SayList>();
        shopNPCSayMap->set_Item(type, list);
    }
    list->Add(model);
}

ShopNPCSayModel* ShopOwner::GetShopNPCSayModel(shop::ShopType shopType, ShopNPCSayType shopNPCSayType)
{
    SayList* list = nullptr;
    if (!shopNPCSayMap->TryGetValue(shopType, list))
        return nullptr;
    // The first line of the wanted kind wins, in the order the lines were added; null means the
    // shop has none.
    for (int32_t i = 0, n = list->get_Count(); i < n; ++i)
        if (list->get_Item(i)->GetShopNPCSayType() == shopNPCSayType)
            return list->get_Item(i);
    return nullptr;
}

void ShopOwner::AddGoods(ShopGoods* goods)
{
    GetSpace(Kelto::NotNull(goods)->ShopType)->AddGoods(goods);
}

ShopSpace::GoodsList* ShopOwner::GetGoodsList(shop::ShopType type)
{
    return GetSpace(type)->GetGoodsList();
}

ShopGoods* ShopOwner::GetGoods(shop::ShopType type, int64_t indexID)
{
    return GetSpace(type)->GetGoods(indexID);
}

void ShopOwner::ClearSpace(shop::ShopType type)
{
    GetSpace(type)->ClearGoods();
}

void ShopOwner::SetCloseSpaceTime(shop::ShopType type, int64_t time)
{
    // A time the server cannot mean (negative other than -1, or longer than
    // any shop stays) would start a count-down that never ends or show a
    // shop that is not there: it reads as a shop that has not appeared.
    if (time < -1 || time > ShopSpace::kMaxCloseSpace)
    {
        LudraEngine::Debug::LogWarning(Kelto::Str("The close time " + std::to_string(time) + " of shop type " +
                                                  std::to_string(static_cast<int32_t>(type)) + " reads as not appeared"));
        // The 0 is still passed on to the space, where it ends a count-down that is already
        // running. The values -1 and kMaxCloseSpace themselves go through unchanged.
        time = 0;
    }
    GetSpace(type)->SetCloseSpaceTime(type, time);
}

int64_t ShopOwner::GetCloseSpaceTime(shop::ShopType type)
{
    return GetSpace(type)->GetCloseSpaceTime();
}

void ShopOwner::SetRefresh(shop::ShopType type, bool b)
{
    GetSpace(type)->IsRefresh = b;
}

void ShopOwner::SetRefresh(Types* list, bool b)
{
    for (int32_t i = 0, n = Kelto::NotNull(list)->get_Count(); i < n; ++i)
        SetRefresh(list->get_Item(i), b);
}

bool ShopOwner::HasRefresh(shop::ShopType type)
{
    return GetSpace(type)->IsRefresh;
}

bool ShopOwner::IsAppear(shop::ShopType type)
{
    return GetSpace(type)->IsAppear();
}

bool ShopOwner::IsOpen(shop::ShopType type)
{
    return GetSpace(type)->IsOpen();
}

void ShopOwner::SetRefreshCount(shop::ShopType type, int32_t count)
{
    GetSpace(type)->RefreshCount = count;
}

int32_t ShopOwner::GetRefreshCount(shop::ShopType type)
{
    return GetSpace(type)->RefreshCount;
}

void ShopOwner::SetRefreshCost(shop::ShopType type, basal::domain::ActionResult* cost)
{
    GetSpace(type)->RefreshCost = cost;
}

basal::domain::ActionResult* ShopOwner::GetRefreshCost(shop::ShopType type)
{
    return GetSpace(type)->RefreshCost;
}

void ShopOwner::SetLastRefreshTimePoint(shop::ShopType type, System::DateTime time)
{
    GetSpace(type)->LastRefreshTimePoint = time;
}

void ShopOwner::SetEverOpen(shop::ShopType type, bool everOpen)
{
    GetSpace(type)->EverOpen = everOpen;
}

bool ShopOwner::NeedToShowTip(shop::ShopType type)
{
    return GetSpace(type)->NeedToShowTip();
}

bool ShopOwner::ToShopType(int32_t value, shop::ShopType& type)
{
    // The number is checked before the cast because the type becomes a map key; type is written
    // only when the answer is true.
    if (!ShopTypes::IsShopType(value))
    {
        LudraEngine::Debug::LogWarning(Kelto::Str("The server named the shop type " + std::to_string(value) +
                                                  ", which is none of the seven; its entry is skipped"));
        return false;
    }
    type = static_cast<shop::ShopType>(value);
    return true;
}

// Replaces one shop's state with the reply's. False means the type number was unknown and no space
// was changed.
bool ShopOwner::ApplyShopInfo(dto::ShopInfoDTO* info)
{
    shop::ShopType type{};
    if (!ToShopType(Kelto::NotNull(info)->get_shopType(), type))
        return false;
    SetRefreshCount(type, info->get_refreshTimes());
    SetRefreshCost(type, info->get_refreshCost() != nullptr ? basal::domain::ActionResult::Create(info->get_refreshCost()) : nullptr);
    // This is the moment the reply is applied, by the server's clock, and NeedToShowTip later
    // measures from it.
    SetLastRefreshTimePoint(type, ZuvClock::GetServerDateTime());
    SetEverOpen(type, info->get_everOpen());
    // The old goods must go before the new ones are added, since AddGoods would keep an old offer
    // with the same IndexID along with its outdated state and number.
    ClearSpace(type);
    if (auto* list = info->get_goodsList())
    {
        const int32_t n = list->get_Count();
        const int32_t count = n < kMaxEntries ? n : kMaxEntries;
        if (count < n)
            LudraEngine::Debug::LogError(Kelto::Str("A shop reply offers " + std::to_string(n) + " goods; the goods past " +
                                                    std::to_string(count) + " are left out"));
        for (int32_t i = 0; i < count; ++i)
        {
            dto::ShopGoodsDTO* record = Kelto::NotNull(list->get_Item(i));
            auto* goods = Kelto::New<ShopGoods>();
            goods->IndexID = record->get_id();
            goods->ItemID = record->get_itemID();
            goods->State = record->get_state();
            goods->Number = record->get_number();
            goods->ShopType = type;
            if (record->get_buyAction() != nullptr)
                goods->BuyAction = basal::domain::ActionResult::Create(record->get_buyAction());
            AddGoods(goods);
        }
    }
    // Comes after SetEverOpen, because the count-down started here reads that flag to decide
    // whether it may finish.
    SetCloseSpaceTime(type, info->get_closeSpace());
    return true;
}

void ShopOwner::LoadGameShops(States* states)
{
    auto* owner = DomainUtil::GD<ShopOwner>();
    if (states == nullptr || owner == nullptr)
        return;
    const int32_t n = states->get_Count() < kMaxEntries ? states->get_Count() : kMaxEntries;
    for (int32_t i = 0; i < n; ++i)
    {
        dto::ShopStateDTO* state = states->get_Item(i);
        shop::ShopType type{};
        // A null entry or an unknown type is passed over, and the remaining states are still
        // applied.
        if (state == nullptr || !ToShopType(state->get_shopType(), type))
            continue;
        owner->SetEverOpen(type, state->get_everOpen());
        owner->SetCloseSpaceTime(type, state->get_closeSpace());
    }
}

void ShopOwner::ApplyStateAlterations(System::Object* message)
{
    // A message that is not a WithAlterDTO gives null here, and the step then does nothing.
    auto* block = dynamic_cast<dto::WithAlterDTO*>(message);
    auto* states = block != nullptr ? block->get__shopStateAlterList() : nullptr;
    auto* owner = DomainUtil::GD<ShopOwner>();
    if (states == nullptr || owner == nullptr)
        return;
    const int32_t n = states->get_Count() < kMaxEntries ? states->get_Count() : kMaxEntries;
    for (int32_t i = 0; i < n; ++i)
    {
        dto::ShopStateDTO* state = states->get_Item(i);
        shop::ShopType type{};
        if (state == nullptr || !ToShopType(state->get_shopType(), type))
            continue;
        owner->SetCloseSpaceTime(type, state->get_closeSpace());
        owner->SetEverOpen(type, state->get_everOpen());
        // The tip is requested only for these two types, and after both values are stored, as
        // ShowShopTip is handed the owner that holds them.
        if (type == shop::ShopType::MYSTICAL)
            ShopUtil::ShowShopTip(owner, Kelto::Str(basal::ViewKeys::CAMPAIGN_MYSTICAL_SHOP_TIP_VIEW), type,
                                  Kelto::Str(L::kShopMysticalBuildingKey));
        else if (type == shop::ShopType::BLACK)
            ShopUtil::ShowShopTip(owner, Kelto::Str(basal::ViewKeys::CAMPAIGN_BLACK_MARKET_SHOP_TIP_VIEW), type,
                                  Kelto::Str(L::kShopBlackMarketBuildingKey));
    }
}

void ShopOwner::ApplyShopAlterations(System::Object* message)
{
    auto* block = dynamic_cast<dto::WithAlterDTO*>(message);
    auto* types = block != nullptr ? block->get__shopAlterList() : nullptr;
    auto* owner = DomainUtil::GD<ShopOwner>();
    if (types == nullptr || owner == nullptr)
        return;
    const int32_t n = types->get_Count() < kMaxEntries ? types->get_Count() : kMaxEntries;
    for (int32_t i = 0; i < n; ++i)
    {
        shop::ShopType type{};
        // Only the refresh mark is raised; the shop's goods stay as they were until ApplyShopInfo
        // brings new ones.
        if (ToShopType(types->get_Item(i), type))
            owner->SetRefresh(type, true);
    }
}

// Registers the two static functions under their own step keys. They look the owner up on each
// run, so no owner is captured and none has to exist yet.
void ShopOwner::InstallAlterSteps()
{
    using main::DTOHandler;
    DTOHandler::SetStep(kStateAlterStep, DTOHandler::Step::FromLambda(&ApplyStateAlterations));
    DTOHandler::SetStep(kShopAlterStep, DTOHandler::Step::FromLambda(&ApplyShopAlterations));
}
}  // namespace vask::zuv::shop

KELTO_DEFINE(vask::zuv::shop::ShopGoods)
KELTO_DEFINE(vask::zuv::shop::ShopGoodsInfo)
KELTO_DEFINE(vask::zuv::shop::ShopSpace)
KELTO_DEFINE(vask::zuv::shop::ShopOwner)

::vask::zuv::shop::ShopOwner* vask::zuv::basal::domain::DomainUtil::get_ShopOwner()
{
    // LoadGameShops and both alteration steps test this same lookup for null before using it, and
    // a new caller needs to do likewise.
    return GD<::vask::zuv::shop::ShopOwner>();
}
