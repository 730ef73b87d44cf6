/*
 * Composes the texts for refreshing a shop and passes requests on to the confirm box, the view
 * manager and the main city's building sink. The refresh text joins the shop's row and rule
 * answers from ShopModelOwner with the price held by ShopOwner. The only state kept here is the
 * static sink; the rest is looked up again on each call.
 */
#include "vask/zuv/shop/ShopUtil.h"

#include "Runtime/Kelto/System/Text/CompositeFormat.h"
#include "vask/zuv/basal/domain/Awards.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/Properties.h"
#include "vask/zuv/basal/shared/ConfirmBoxManager.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/shop/ShopModel.h"
#include "vask/zuv/shop/ShopOwner.h"
#include "vask/zuv/shop/ZuvShopLiterals.h"

namespace vask::zuv::shop
{
using basal::domain::DomainUtil;
namespace L = LudraLiterals;

System::String* ShopUtil::GetRefreshConfirmText(ShopType type)
{
    ShopModel* model = Kelto::NotNull(DomainUtil::GD<ShopModelOwner>())->GetModel(type);
    System::String* note = Kelto::Str(model->NeedToShowFirstRefreshTime() ? L::kShopFirstRefreshNote : "");
    basal::domain::ActionResult* cost = Kelto::NotNull(DomainUtil::GD<ShopOwner>())->GetRefreshCost(type);
    // Two steps can come back null, the cost itself and its first demand; both end in an amount of
    // 0. Where a cost holds several demands, the first one alone is quoted.
    basal::domain::DemandResult* first = cost != nullptr ? cost->GetFirstCostDemandResult() : nullptr;
    const int32_t amount = first != nullptr ? first->GetExpectValue() : 0;
    System::String* currency = DomainUtil::GetModel<basal::domain::ItemModel>(model->RefreshCostAlias)->get_Name();
    // The order here fixes the numbers in the format, where {3} stands right after {0}. A price of
    // 50, 2 refreshes and a currency named Gems begin "Refresh the goods for 50 Gems? Refreshed 2
    // times so far." The note follows the full stop directly, so its text brings its own leading
    // space.
    System::Object* args[4] = {Kelto::Box(amount), Kelto::Box(model->GetRefreshTime()), note, currency};
    return Kelto::FormatComposite(Kelto::Str(L::kShopRefreshConfirm), args, 4);
}

// A point of 21 gives "New goods today at 21:00"; 26 is past the limit and gives "New goods
// tomorrow at 2:00", since 26 % 24 is 2.
System::String* ShopUtil::NextRefreshText(int32_t point)
{
    System::Object* args[2] = {Kelto::Str(L::kShopNextRefreshWordings[point < 25 ? 0 : 1]), Kelto::Box(point % 24)};
    return Kelto::FormatComposite(Kelto::Str(L::kShopNextRefreshFormat), args, 2);
}

// Sends nothing to the server itself: the text goes in slot 0 and the callback in slot 1, and the
// request is left to the callback.
void ShopUtil::Refresh(ShopType type, Kelto::Delegate<void()>* sure)
{
    auto* params = Kelto::Array<System::Object*>::New(2);
    (*params)[0] = GetRefreshConfirmText(type);
    (*params)[1] = sure;
    main::ConfirmBoxManager::GetInstance()->OpenConfirmBox(main::ConfirmBoxType::DEFAULT_BOX, params);
}

System::String* ShopUtil::GetNextRefreshDesc(ShopType type)
{
    ShopModel* model = Kelto::NotNull(DomainUtil::GD<ShopModelOwner>())->GetModel(type);
    return NextRefreshText(model->GetNextRefreshTimePoint());
}

int32_t ShopUtil::GetBuildingID(ShopType type)
{
    const char* key = type == ShopType::BLACK      ? L::kShopBlackMarketBuildingKey
                      : type == ShopType::MYSTICAL ? L::kShopMysticalBuildingKey
                                                   : nullptr;
    // Types without a key skip the property lookup; 0 is also the fallback handed to GetInt.
    return key != nullptr ? Zuv::GetPValue()->GetInt(Kelto::Str(key), 0) : 0;
}

void ShopUtil::ShowShopTip(System::Object* sender, System::String* viewKey, ShopType type, System::String* buildingKey)
{
    // Without a view manager the tip is skipped, but the building is still shown.
    if (basal::ViewManager* views = Zuv::get_ViewManager())
        views->OpenView(viewKey, Kelto::Box(type));
    ShowBuilding(sender, Zuv::GetPValue()->GetInt(buildingKey, 0), true);
}

void ShopUtil::ShowBuilding(System::Object* sender, int32_t buildingID, bool shown)
{
    if (BuildingSink* sink = buildingSink)
        sink->Invoke(sender, buildingID, shown);
}
}  // namespace vask::zuv::shop

KELTO_DEFINE(vask::zuv::shop::ShopUtil)
