/*
 * Holds the materials picked for raising a worn ware, as a map from item id to count, and works
 * out what they would bring. Experience sums read the inventory at each call, and both the
 * previews and the count checks build on them. Previews walk bar by bar from the ware's present
 * state; count checks compare the rest of the selection plus one more material against the open
 * bars, and report through events. Neither writes to the map or to the ware, so the caller stores
 * an accepted count with SetMaterial.
 */
#include "vask/zuv/ware/WareStore.h"

#include <string>

#include "vask/dto/CostGoodsDTO.h"
#include "vask/dto/CostGoodsListDTO.h"
#include "vask/zuv/basal/domain/Awards.h"
#include "vask/zuv/basal/domain/DomainHost.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/shared/MainEvents.h"
#include "vask/zuv/modules/package/Goods.h"
#include "vask/zuv/modules/package/GoodsModel.h"
#include "vask/zuv/modules/package/GoodsTypes.h"
#include "vask/zuv/ware/Ware.h"
#include "vask/zuv/ware/WareEvents.h"
#include "vask/zuv/ware/WareModel.h"
#include "vask/zuv/ware/ZuvWareLiterals.h"

namespace vask::zuv::ware
{
using basal::domain::DomainUtil;
using package::GoodsType;

void WareMaterialStore::Ctor()
{
    materialNumMap = Kelto::New<NumMap>();
    // The message and its list are made once here; GetCostGoodsListDTO relies on both being there
    // and just refills them.
    costGoodsListDTO = Kelto::New<dto::CostGoodsListDTO>();
    costGoodsListDTO->set_goodsList(Kelto::New<System::Collections::Generic::List<dto::CostGoodsDTO*>>());
}

package::GoodsOwner* WareMaterialStore::GetOwner()
{
    return DomainUtil::GD<package::GoodsOwner>();
}

package::GoodsModel* WareMaterialStore::GetModel(int32_t itemID)
{
    return DomainUtil::GetModel<package::GoodsModel>(itemID);
}

bool WareMaterialStore::HasMaterial(int32_t itemID)
{
    // SetMaterial keeps an entry whose count is 0, so finding the key is not enough to call the
    // item selected.
    int32_t num = 0;
    return materialNumMap->TryGetValue(itemID, num) && num > 0;
}

namespace
{
// The selection's experience of one kind, leaving out one item (0 for none).
template <class E>
int64_t SelectionExp(WareMaterialStore::NumMap* map, int32_t except, E expOf)
{
    package::GoodsOwner* owner = WareMaterialStore::GetOwner();
    int64_t total = 0;
    for (Kelto::KeyValue<int32_t, int32_t> entry : *map)
    {
        // The inventory check has to come before the lookup, because expOf dereferences the goods
        // it is given. Without an owner the total stays 0.
        if (entry.Key == except || owner == nullptr || !owner->HasGoods(int64_t{entry.Key}))
            continue;
        // Widening the count first keeps the product in 64 bits.
        total += int64_t{entry.Value} * expOf(owner->GetGoodsByID(entry.Key));
    }
    return total;
}
}  // namespace

int32_t WareMaterialStore::GetMaterialEnchantingExp()
{
    // The 0 is the item to leave out, so the whole selection counts as long as no entry uses 0 as
    // its item id.
    return static_cast<int32_t>(SelectionExp(materialNumMap, 0, [](package::Goods* g) { return g->GetWareMagicExp(); }));
}

int32_t WareMaterialStore::GetMaterialUpgradeStarExp()
{
    return static_cast<int32_t>(SelectionExp(materialNumMap, 0, [](package::Goods* g) { return g->GetWareStarExp(); }));
}

// Gives the base to which a trial count of itemID can be added without counting its stored units
// twice. With 3 gems of 10 selected and hasExp 5, leaving out the gem gives 5, not 35.
int64_t WareMaterialStore::GetAnotherEnchantingMaterialExp(int32_t itemID, int64_t hasExp)
{
    return hasExp + SelectionExp(materialNumMap, itemID, [](package::Goods* g) { return g->GetWareMagicExp(); });
}

int64_t WareMaterialStore::GetAnotherUpgradeStarMaterialExp(int32_t itemID, int64_t hasExp)
{
    return hasExp + SelectionExp(materialNumMap, itemID, [](package::Goods* g) { return g->GetWareStarExp(); });
}

int32_t WareMaterialStore::GetEnchantingPreviewExpInfo(FighterWare* fighterWare, int64_t& currExp, int64_t& maxExp,
                                                       int32_t& currQuality)
{
    Ware* ware = Kelto::NotNull(Kelto::NotNull(fighterWare)->Ware);
    WareModel* row = fighterWare->WareModel;
    currQuality = ware->QualityID;
    currExp = ware->QltyExp + GetMaterialEnchantingExp();
    maxExp = ware->MaxQltyExp;
    const int32_t level = basal::domain::DomainHost::GetPlayerLevel();
    // The comparison is strict, so a bar that is exactly full does not raise the quality. With 80
    // of 100 and 50 selected, 130 passes the bar and leaves 30 on the next one.
    while (currExp > maxExp && currQuality < 15)
    {
        currExp -= maxExp;
        const int32_t old = currQuality;
        ++currQuality;
        maxExp = row->GetNextMaxQualityExp(old >= 14 ? ware->QualityID - 1 : currQuality);
        // The level is tested after the step up, so a locked quality is undone here: the ware
        // falls back to the quality below, its bar is shown full and the surplus experience is
        // dropped.
        if (level < row->GetQualityLimitLv(static_cast<basal::domain::FighterQuality>(currQuality)))
        {
            --currQuality;
            maxExp = row->GetNextMaxQualityExp(currQuality);
            currExp = maxExp;
            break;
        }
    }
    // The loop stops at 15 by itself; this matters for a ware whose stored quality is already
    // higher.
    if (currQuality > 15)
        currQuality = 15;
    return currQuality;
}

void WareMaterialStore::GetUpdateStarPreviewExpInfo(FighterWare* fighterWare, int64_t& currExp, int64_t& maxExp,
                                                    int32_t& currStarLevel)
{
    Ware* ware = Kelto::NotNull(Kelto::NotNull(fighterWare)->Ware);
    WareModel* row = fighterWare->WareModel;
    currStarLevel = ware->Star;
    currExp = ware->StarExp + GetMaterialUpgradeStarExp();
    maxExp = ware->MaxStarExp;
    while (currExp > maxExp)
    {
        currExp -= maxExp;
        ++currStarLevel;
        maxExp = row->GetNextMaxStarLevelExp(currStarLevel);
        // Star 5 borrows the bar of star 4 and shows it full. Leaving the loop here discards
        // whatever experience remains.
        if (currStarLevel >= 5)
        {
            maxExp = row->GetNextMaxStarLevelExp(4);
            currExp = maxExp;
            break;
        }
    }
}

namespace
{
// The first count of 1 to selectNum whose experience fills need, or none.
bool FirstFillingCount(int64_t have, int64_t perUnit, int64_t need, int32_t selectNum, int32_t& count)
{
    // Writes count on success alone, so callers must set it themselves after a false result; a
    // selectNum below 1 never enters the loop. With nothing held, 150 per unit and 200 needed, one
    // unit falls short and two give 300, so count is 2.
    for (int32_t k = 1; k <= selectNum; ++k)
        if (have + int64_t{k} * perUnit >= need)
        {
            count = k;
            return true;
        }
    return false;
}
}  // namespace

void WareMaterialStore::CheckEnchantingMaterialNum(int32_t selectNum, WareBatchSelectInfo* info, bool& isFull,
                                                   int32_t& finialSelectNum)
{
    Ware* ware = Kelto::NotNull(Kelto::NotNull(Kelto::NotNull(info)->FighterWare)->Ware);
    package::Goods* goods = Kelto::NotNull(info->Goods);
    WareModel* row = info->FighterWare->WareModel;
    isFull = false;
    // The material being counted is left out of the selection here, since FirstFillingCount adds
    // its units one by one.
    const int64_t have = GetAnotherEnchantingMaterialExp(goods->ItemID, ware->QltyExp);
    const int32_t level = basal::domain::DomainHost::GetPlayerLevel();
    int64_t need = 0;
    int32_t limit = 0;
    // Whole bars are added, the current one included, because have already contains the experience
    // inside it. If level 30 opens bars of 100 and 1000 and the next quality wants level 40, need
    // is 1100.
    for (int32_t q = ware->QualityID; q <= 14; ++q)
    {
        limit = row->GetQualityLimitLv(static_cast<basal::domain::FighterQuality>(q));
        // Stopping here leaves limit at the level of the first locked quality, which is the number
        // the tip shows.
        if (level < limit)
            break;
        need += row->GetNextMaxQualityExp(q);
    }
    WareEvents* events = WareEvents::get_INS();
    // Fired before the count is tested, so a listener to both events ends on the full state when
    // the bars are filled.
    events->onExpUnFull->Trigger(this, Kelto::New<vask::core::EventArgs>());
    if (FirstFillingCount(have, goods->GetWareMagicExp(), need, selectNum, finialSelectNum))
    {
        MainEventsEx::GetMainEvents(nullptr)->onRequestTipBoxOpen->Trigger(
            this, TipBoxArgs::Create(WareGetWays::Format(LudraLiterals::kWareQualityLimitTip, {std::to_string(limit)}), 1.5f));
        events->onExpHasFull->Trigger(this, Kelto::New<vask::core::EventArgs>());
        isFull = true;
        return;
    }
    finialSelectNum = selectNum < 1 ? 0 : selectNum;
}

void WareMaterialStore::CheckUpgradeStarMatrialNum(int32_t selectNum, WareBatchSelectInfo* info, bool& isFull,
                                                   int32_t& finialSelectNum)
{
    Ware* ware = Kelto::NotNull(Kelto::NotNull(Kelto::NotNull(info)->FighterWare)->Ware);
    package::Goods* goods = Kelto::NotNull(info->Goods);
    WareModel* row = info->FighterWare->WareModel;
    isFull = false;
    const int64_t have = GetAnotherUpgradeStarMaterialExp(goods->ItemID, ware->StarExp);
    int64_t need = 0;
    // No player level limits the stars, so each bar from the current star through star 4 counts.
    for (int32_t s = ware->Star; s <= 4; ++s)
        need += row->GetNextMaxStarLevelExp(s);
    WareEvents* events = WareEvents::get_INS();
    events->onExpUnFull->Trigger(this, Kelto::New<vask::core::EventArgs>());
    if (FirstFillingCount(have, goods->GetWareStarExp(), need, selectNum, finialSelectNum))
    {
        events->onExpHasFull->Trigger(this, Kelto::New<vask::core::EventArgs>());
        isFull = true;
        return;
    }
    finialSelectNum = selectNum < 1 ? 0 : selectNum;
}

dto::CostGoodsListDTO* WareMaterialStore::GetCostGoodsListDTO()
{
    auto* goodsList = costGoodsListDTO->get_goodsList();
    // The list is shared between calls: a caller still holding an earlier result sees it emptied
    // and refilled.
    goodsList->Clear();
    for (Kelto::KeyValue<int32_t, int32_t> entry : *materialNumMap)
    {
        if (entry.Value < 1)
            continue;
        auto* cost = Kelto::New<dto::CostGoodsDTO>();
        cost->set_goodsItemID(entry.Key);
        cost->set_number(entry.Value);
        goodsList->Add(cost);
    }
    return costGoodsListDTO;
}

namespace
{
bool HoldsHighQuality(WareMaterialStore::NumMap* map, GoodsType type)
{
    for (Kelto::KeyValue<int32_t, int32_t> entry : *map)
    {
        if (entry.Value < 1)
            continue;
        package::GoodsModel* row = WareMaterialStore::GetModel(entry.Key);
        // Both conditions must hold for the same entry, so a high-quality item of another type
        // does not count.
        if (row->GetGoodsType() == type && static_cast<int32_t>(row->GetQuality()) > 3)
            return true;
    }
    return false;
}
}  // namespace

bool WareMaterialStore::HasHighEnchantingMatrial()
{
    return HoldsHighQuality(materialNumMap, GoodsType::EQUIP);
}

bool WareMaterialStore::HasHighUpgradeStarMatrial()
{
    return HoldsHighQuality(materialNumMap, GoodsType::WARE);
}
}  // namespace vask::zuv::ware

KELTO_DEFINE(vask::zuv::ware::WareBatchSelectInfo)
KELTO_DEFINE(vask::zuv::ware::WareMaterialStore)

::vask::zuv::ware::WareMaterialStore* vask::zuv::basal::domain::DomainUtil::get_WareMaterialStore()
{
    return GD<::vask::zuv::ware::WareMaterialStore>();
}
