/*
 * Turns the raw columns of a goods row into typed values, rows and demands, and works out whether
 * the goods can be composed from what the player holds. CheckRows comes first, over the whole
 * table: it empties cost lists that do not pair up and marks rows whose costs lead back to them.
 * The getters that keep a list build it on first use from the columns as they stand then, so a
 * later change to a column does not reach it. Composition rests on GetCompositedCosts: the filters
 * pick from it, Expand recurses through it, and SatisfyComposited adds up what Expand gathered.
 */
#include "vask/zuv/modules/package/GoodsModel.h"

#include <string>

#include "LudraEngine/Debug.h"
#include "vask/zuv/basal/domain/Awards.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/domain/ModelPackage.h"
#include "vask/zuv/basal/rows/FighterModel.h"
#include "vask/zuv/basal/rows/ZuvCampaignLevelsModel.h"
#include "vask/zuv/basal/Strings.h"
#include "vask/zuv/util/Enums.h"

namespace vask::zuv::package
{
namespace
{
using basal::domain::DomainUtil;
using util::Enums;

// A null list counts as empty, so the loops below need no null check of their own.
int32_t CountOf(System::Collections::Generic::List<System::String*>* list)
{
    return list != nullptr ? list->get_Count() : 0;
}

int32_t CountOf(System::Collections::Generic::List<int32_t>* list)
{
    return list != nullptr ? list->get_Count() : 0;
}

// Names a row in the error texts: id 12 without an alias gives "12 ()".
std::string RowName(GoodsModel* row)
{
    return std::to_string(row->ItemID) + " (" + (row->Alias != nullptr ? row->Alias->ToUTF8() : std::string()) + ")";
}
}  // namespace

void GoodsModel::Ctor()
{
    CompositedAlias = Kelto::New<Texts>();
    CompositeCostList = Kelto::New<Texts>();
    CompositeCostNums = Kelto::New<Numbers>();
    OutputCampaignID = Kelto::New<Numbers>();
    GainWayList = Kelto::New<Ways>();
    FighterQualityList = Kelto::New<Texts>();
    BuyCostAliasList = Kelto::New<Texts>();
    BuyCostNumList = Kelto::New<Numbers>();
    // Goes through the setter, not the field, so that the alias set exists along with the list.
    set_FighterAliasList(Kelto::New<Texts>());
}

// The set is built from the list as it is now. An alias added to the list in place afterwards is
// not in the set, and GetFighterAliasHashList leaves it out. A null list gives an empty set, and
// null entries are skipped.
void GoodsModel::set_FighterAliasList(Texts* value)
{
    fighterAliasList = value;
    auto* set = Kelto::New<AliasSet>();
    for (int32_t i = 0, n = CountOf(value); i < n; ++i)
        if (System::String* alias = value->get_Item(i))
            set->set_Item(alias, true);
    fighterAliasHashList = set;
}

package::GoodsType GoodsModel::GetGoodsType()
{
    // Inside this class GoodsType is the text column, so the enum has to be written
    // package::GoodsType. The text is parsed on each call.
    return Enums::ToEnum<package::GoodsType>(GoodsType);
}

basal::domain::Quality GoodsModel::GetQuality()
{
    return Enums::ToEnum<basal::domain::Quality>(Quality);
}

bool GoodsModel::IsUsable()
{
    return basal::Strings::ParseBooleanWord(Usable);
}

bool GoodsModel::CanBeSold()
{
    return basal::Strings::ParseBooleanWord(CanSold);
}

GoodsModel::Models* GoodsModel::GetCompositeModels()
{
    // The list is filled in a local and stored only when complete. If an alias has no row, the
    // exception leaves the field null and the next call tries again instead of returning half a
    // list. The other kept lists are built the same way.
    if (compositeModelList == nullptr)
    {
        auto* models = Kelto::New<Models>();
        for (int32_t i = 0, n = CountOf(CompositedAlias); i < n; ++i)
            models->Add(DomainUtil::GetModel<basal::domain::ItemModel>(CompositedAlias->get_Item(i)));
        compositeModelList = models;
    }
    return compositeModelList;
}

// The whole list is built to get at its first element, so an alias of no row anywhere in
// CompositedAlias fails here too.
basal::domain::ItemModel* GoodsModel::GetFirstCompositeModel()
{
    Models* models = GetCompositeModels();
    return models->get_Count() > 0 ? models->get_Item(0) : nullptr;
}

GoodsModel::Levels* GoodsModel::GetCampaignLevelsList()
{
    if (campaignLevelsList == nullptr)
    {
        auto* levels = Kelto::New<Levels>();
        for (int32_t i = 0, n = CountOf(OutputCampaignID); i < n; ++i)
            levels->Add(DomainUtil::GetModel<campaign::ZuvCampaignLevelsModel>(OutputCampaignID->get_Item(i)));
        campaignLevelsList = levels;
    }
    return campaignLevelsList;
}

GoodsModel::Fighters* GoodsModel::GetFighterModelList()
{
    if (fighterModelList == nullptr)
    {
        // One entry per alias, repeats included, so an index here matches the same index in
        // fighterAliasList.
        auto* fighters = Kelto::New<Fighters>();
        for (int32_t i = 0, n = CountOf(fighterAliasList); i < n; ++i)
            fighters->Add(DomainUtil::GetModel<fighter::FighterModel>(fighterAliasList->get_Item(i)));
        fighterModelList = fighters;
    }
    return fighterModelList;
}

// Two members differ only in the case of their first letter: FighterQualityList holds the names
// from the table, fighterQualityList the parsed values.
GoodsModel::Qualities* GoodsModel::GetFighterQualityList()
{
    if (fighterQualityList == nullptr)
    {
        auto* qualities = Kelto::New<Qualities>();
        for (int32_t i = 0, n = CountOf(FighterQualityList); i < n; ++i)
            qualities->Add(Enums::ToEnum<basal::domain::FighterQuality>(FighterQualityList->get_Item(i)));
        fighterQualityList = qualities;
    }
    return fighterQualityList;
}

// Walks the list, not the set, to keep the order: a, b, a gives a, b. Null entries are dropped.
GoodsModel::Texts* GoodsModel::GetFighterAliasHashList()
{
    auto* distinct = Kelto::New<Texts>();
    auto* seen = Kelto::New<AliasSet>();
    for (int32_t i = 0, n = CountOf(fighterAliasList); i < n; ++i)
    {
        System::String* alias = fighterAliasList->get_Item(i);
        if (alias != nullptr && fighterAliasHashList->ContainsKey(alias) && !seen->ContainsKey(alias))
        {
            seen->set_Item(alias, true);
            distinct->Add(alias);
        }
    }
    return distinct;
}

namespace
{
using basal::domain::DemandResult;

// Pairs alias i with amount i. A null list counts as length 0, so the result is then an empty
// list, never null.
GoodsModel::Demands* DemandsOf(GoodsModel::Texts* aliases, GoodsModel::Numbers* amounts)
{
    auto* demands = Kelto::New<GoodsModel::Demands>();
    // CheckRows has emptied lists of unequal lengths; a row it never saw
    // reads only the pairs that exist.
    for (int32_t i = 0, n = CountOf(aliases) < CountOf(amounts) ? CountOf(aliases) : CountOf(amounts); i < n; ++i)
        demands->Add(Kelto::New<DemandResult>(aliases->get_Item(i), amounts->get_Item(i)));
    return demands;
}

DemandResult* FirstOf(GoodsModel::Demands* demands)
{
    return demands->get_Count() > 0 ? demands->get_Item(0) : nullptr;
}
}  // namespace

// The first answer is kept, so CheckRows must have emptied and marked the row before anyone asks.
// A row on a cycle answers an empty list, which makes CanBeComposited false; Expand then takes it
// as a plain demand and goes no deeper.
GoodsModel::Demands* GoodsModel::GetCompositedCosts()
{
    if (compositeCosts == nullptr)
        compositeCosts = onCycle ? Kelto::New<Demands>() : DemandsOf(CompositeCostList, CompositeCostNums);
    return compositeCosts;
}

// The list is new, but its demands are the same objects as in the kept list.
GoodsModel::Demands* GoodsModel::GetCompositedGoodsCosts()
{
    Demands* costs = GetCompositedCosts();
    auto* goods = Kelto::New<Demands>();
    for (int32_t i = 0, n = costs->get_Count(); i < n; ++i)
        if (costs->get_Item(i)->IsGoods())
            goods->Add(costs->get_Item(i));
    return goods;
}

// A cost that is neither goods nor resource appears in neither filtered list, though
// GetCompositedCosts still holds it.
GoodsModel::Demands* GoodsModel::GetCompositedResCosts()
{
    Demands* costs = GetCompositedCosts();
    auto* resources = Kelto::New<Demands>();
    for (int32_t i = 0, n = costs->get_Count(); i < n; ++i)
        if (costs->get_Item(i)->IsResource())
            resources->Add(costs->get_Item(i));
    return resources;
}

basal::domain::DemandResult* GoodsModel::GetFirstCompositedGoodsCost()
{
    return FirstOf(GetCompositedGoodsCosts());
}

basal::domain::DemandResult* GoodsModel::GetFirstCompositedResCost()
{
    return FirstOf(GetCompositedResCosts());
}

// Later resource costs are not added: costs of 100 and 50 give 100.
int32_t GoodsModel::GetCompositeGoldCostNum()
{
    DemandResult* first = GetFirstCompositedResCost();
    return first != nullptr ? first->GetExpectValue() : 0;
}

// Depth first: a cost that cannot be composed goes into result, one that can is replaced by its
// own costs. The model asked about is depth 1, so 32 nested rows are expanded and the 33rd stops
// everything. False passes straight up through the callers, so a stop logs a single error.
bool GoodsModel::Expand(Demands* result, int32_t depth)
{
    if (depth > kMaxCompositeDepth)
    {
        LudraEngine::Debug::LogError(Kelto::Str("The composition costs of goods row " + RowName(this) +
                                                " go deeper than " + std::to_string(kMaxCompositeDepth) +
                                                " steps: expansion stopped"));
        return false;
    }
    Demands* costs = GetCompositedCosts();
    for (int32_t i = 0, n = costs->get_Count(); i < n; ++i)
    {
        DemandResult* cost = costs->get_Item(i);
        GoodsModel* row = cost->IsGoods() ? Kelto::Cast<GoodsModel>(cost->GetItemModel()) : nullptr;
        if (row == nullptr || !row->CanBeComposited())
        {
            // Tested before adding, so result never holds more than kMaxCompositeDemands.
            if (result->get_Count() >= kMaxCompositeDemands)
            {
                LudraEngine::Debug::LogError(Kelto::Str("The composition costs of goods row " + RowName(this) +
                                                        " expand past " + std::to_string(kMaxCompositeDemands) +
                                                        " demands: expansion stopped"));
                return false;
            }
            result->Add(cost);
            continue;
        }
        // Only the missing units are expanded. With 5 expected and 3 held, the row is expanded
        // twice; if it costs 4 of some material, two demands of 4 are added. With 5 or more held
        // the difference is zero or negative and the cost adds nothing. The subtraction is done in
        // 64 bits.
        const int64_t missing = int64_t{cost->GetExpectValue()} - cost->GetCurrentValue();
        for (int64_t unit = 0; unit < missing; ++unit)
            if (!row->Expand(result, depth + 1))
                return false;
    }
    return true;
}

GoodsModel::Demands* GoodsModel::GetTotalCompositedCosts(GoodsModel* model)
{
    auto* result = Kelto::New<Demands>();
    Kelto::NotNull(model)->Expand(result, 1);
    return result;
}

bool GoodsModel::SatisfyComposited()
{
    // Without this test a row with no costs would pass, as it has no demand to fail.
    if (!CanBeComposited())
        return false;
    Demands* total = GetTotalCompositedCosts(this);
    using Merged = System::Collections::Generic::Dictionary<int32_t, DemandResult*>;
    // Demands of one item must be added up before they are checked. Two demands of 4 would each
    // pass with 5 held, although 8 are needed.
    auto* merged = Kelto::New<Merged>();
    auto* order = Kelto::New<System::Collections::Generic::List<int32_t>>();
    for (int32_t i = 0, n = total->get_Count(); i < n; ++i)
    {
        DemandResult* demand = total->get_Item(i);
        DemandResult* held = nullptr;
        if (!merged->TryGetValue(demand->GetItemID(), held))
        {
            merged->set_Item(demand->GetItemID(), demand);
            order->Add(demand->GetItemID());
            continue;
        }
        // Summed in 64 bits and capped at INT32_MAX: two demands of 2000000000 become 2147483647
        // instead of wrapping negative. The sum goes into a new demand because the ones in total
        // belong to the rows' kept cost lists and must not change.
        const int64_t sum = int64_t{held->GetExpectValue()} + demand->GetExpectValue();
        merged->set_Item(demand->GetItemID(),
                         Kelto::New<DemandResult>(demand->GetItemID(), sum > INT32_MAX ? INT32_MAX : int32_t(sum)));
    }
    for (int32_t i = 0, n = order->get_Count(); i < n; ++i)
        if (!merged->get_Item(order->get_Item(i))->IsSatisfy())
            return false;
    return true;
}

// The cycle mark plays no part here, so a row that cannot be composed keeps its purchase costs.
GoodsModel::Demands* GoodsModel::GetBuyCostDemandResList()
{
    if (buyCostDemandResList == nullptr)
        buyCostDemandResList = DemandsOf(BuyCostAliasList, BuyCostNumList);
    return buyCostDemandResList;
}

basal::domain::DemandResult* GoodsModel::GetFirstBuyCostDemandRes()
{
    return FirstOf(GetBuyCostDemandResList());
}

vask::core::BytesList* GoodsModel::Serialize()
{
    // GainWay is the class of GainWayList's entries. Serialize and Deserialize name the same
    // nested class, so that what one writes the other can read.
    return basal::domain::ModelBinary::SerializeAs<GoodsModel>(this, {Kelto::ClassOf<GainWay>()});
}

void GoodsModel::Deserialize(vask::core::ArraySegment& window)
{
    basal::domain::ModelBinary::DeserializeAs<GoodsModel>(this, window, {Kelto::ClassOf<GainWay>()});
}

// Both lists are replaced together, which leaves them equal in length and not null.
void GoodsModel::ForgetCompositeCosts()
{
    CompositeCostList = Kelto::New<Texts>();
    CompositeCostNums = Kelto::New<Numbers>();
}

void GoodsModel::ForgetBuyCosts()
{
    BuyCostAliasList = Kelto::New<Texts>();
    BuyCostNumList = Kelto::New<Numbers>();
}

namespace
{
using RowsByAlias = System::Collections::Generic::Dictionary<System::String*, GoodsModel*>;
using Reached = System::Collections::Generic::Dictionary<GoodsModel*, bool>;
using Path = System::Collections::Generic::List<GoodsModel*>;

// The cost's row when it is a row of this table.
GoodsModel* CostRow(RowsByAlias* rows, GoodsModel* row, int32_t index)
{
    // An alias that no row of this table carries gives none, so such a cost adds no step to the
    // search.
    GoodsModel* found = nullptr;
    System::String* alias = row->CompositeCostList->get_Item(index);
    return alias != nullptr && rows->TryGetValue(alias, found) ? found : nullptr;
}

// Whether the row's goods costs lead back to it: a search over what its
// costs reach, each row once, with a list for a stack (a long chain of rows
// must not run the thread's stack out).
bool ReachesItself(RowsByAlias* rows, GoodsModel* start)
{
    auto* reached = Kelto::New<Reached>();
    auto* pending = Kelto::New<Path>();
    pending->Add(start);
    while (pending->get_Count() > 0)
    {
        GoodsModel* row = pending->get_Item(pending->get_Count() - 1);
        pending->RemoveAt(pending->get_Count() - 1);
        for (int32_t i = 0, n = row->CompositeCostList->get_Count(); i < n; ++i)
        {
            GoodsModel* cost = CostRow(rows, row, i);
            // Compared before the reached test, since start itself is never entered in reached. If
            // A costs B, B costs C and C costs B, the search from B finds B again and answers
            // true. From A it visits B and C once each and ends false: A leads to a cycle but is
            // not on it.
            if (cost == start)
                return true;
            if (cost != nullptr && !reached->ContainsKey(cost))
            {
                // Marked when queued, not when taken out, so a row that several others cost is
                // queued only once.
                reached->set_Item(cost, true);
                pending->Add(cost);
            }
        }
    }
    return false;
}
}  // namespace

void GoodsModel::CheckRows(Rows* rows)
{
    auto* byAlias = Kelto::New<RowsByAlias>();
    for (int32_t i = 0, n = rows != nullptr ? rows->get_Count() : 0; i < n; ++i)
    {
        GoodsModel* row = rows->get_Item(i);
        if (row == nullptr)
            continue;
        // A null list counts as 0 here: null beside two amounts is a mismatch, null beside none is
        // not.
        if (CountOf(row->CompositeCostList) != CountOf(row->CompositeCostNums))
        {
            LudraEngine::Debug::LogError(
                Kelto::Str("Goods row " + RowName(row) + " lists " + std::to_string(CountOf(row->CompositeCostList)) +
                           " composition costs and " + std::to_string(CountOf(row->CompositeCostNums)) +
                           " amounts: it keeps no composition costs"));
            row->ForgetCompositeCosts();
        }
        if (CountOf(row->BuyCostAliasList) != CountOf(row->BuyCostNumList))
        {
            LudraEngine::Debug::LogError(
                Kelto::Str("Goods row " + RowName(row) + " lists " + std::to_string(CountOf(row->BuyCostAliasList)) +
                           " purchase costs and " + std::to_string(CountOf(row->BuyCostNumList)) +
                           " amounts: it keeps no purchase costs"));
            row->ForgetBuyCosts();
        }
        // A null cost list with no amounts passes the length test above, but ReachesItself reads
        // the list directly. This loop must therefore finish for all rows before the search
        // starts.
        if (row->CompositeCostList == nullptr)
            row->CompositeCostList = Kelto::New<Texts>();
        // When two rows share an alias, the later one stands for it in the search.
        if (row->Alias != nullptr)
            byAlias->set_Item(row->Alias, row);
    }
    // Decided for every row before any is marked, so that a marked row's
    // costs still show the cycles through it to the rows after it.
    auto* onCycle = Kelto::New<Path>();
    for (int32_t i = 0, n = rows != nullptr ? rows->get_Count() : 0; i < n; ++i)
    {
        GoodsModel* row = rows->get_Item(i);
        if (row != nullptr && ReachesItself(byAlias, row))
            onCycle->Add(row);
    }
    for (int32_t i = 0, n = onCycle->get_Count(); i < n; ++i)
    {
        GoodsModel* row = onCycle->get_Item(i);
        // Only the mark is set and the cost columns stay as loaded; GetCompositedCosts turns the
        // mark into an empty list.
        row->onCycle = true;
        LudraEngine::Debug::LogError(Kelto::Str("Goods row " + RowName(row) +
                                                " is composed from itself through its costs: it cannot be composed"));
    }
}
}  // namespace vask::zuv::package

KELTO_DEFINE(vask::zuv::package::GoodsModel)
