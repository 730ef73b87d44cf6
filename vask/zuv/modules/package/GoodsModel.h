// One row of the goods table: every countable thing of the inventory (props,
// cards, boxes, pills, equipment pieces and chips, scrolls, soul stones, the
// ware materials, pieces and chips). Its properties are the table's keys and,
// with their tags, its binary form (contract 50000016, the where-to-obtain
// entries 50000017 inside it). Member names (GoodsType, Quality, the fighter
// qualities) are read when their value is asked for, so a bad name fails
// there, not at load.
//
// Rows are made on the loading worker and checked once by CheckRows when the
// whole table is in (cost lists of unequal lengths, composition cycles);
// afterwards they are read on the main thread only, and their derived lists
// are built on first use and kept.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Collections/Generic/Dictionary.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "vask/core/MessageMapping.h"
#include "vask/zuv/basal/domain/Awards.h"
#include "vask/zuv/basal/domain/ItemModel.h"
#include "vask/zuv/basal/domain/Vocabularies.h"
#include "vask/zuv/modules/package/GoodsTypes.h"

namespace vask::zuv::fighter
{
class FighterModel;
}
namespace vask::zuv::campaign
{
class ZuvCampaignLevelsModel;
}

namespace vask::zuv::package
{
class GoodsModel : public basal::domain::ItemModel, public basal::domain::XSerializable
{
    KELTO_SCRIPT_CLASS(basal::domain::ItemModel)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<basal::domain::XSerializable>())
                            .Attribute(vask::core::ProtoExContract(50000016))
                            .Attribute(Kelto::ClassOf<vask::core::ProtoExTagOrderAttribute>()))
public:
    using Texts = System::Collections::Generic::List<System::String*>;
    using Numbers = System::Collections::Generic::List<int32_t>;
    using Models = System::Collections::Generic::List<basal::domain::ItemModel*>;
    using Ways = System::Collections::Generic::List<GainWay*>;
    using Levels = System::Collections::Generic::List<campaign::ZuvCampaignLevelsModel*>;
    using Fighters = System::Collections::Generic::List<fighter::FighterModel*>;
    using Qualities = System::Collections::Generic::List<basal::domain::FighterQuality>;
    using AliasSet = System::Collections::Generic::Dictionary<System::String*, bool>;
    using Rows = System::Collections::Generic::List<GoodsModel*>;
    using Demands = System::Collections::Generic::List<basal::domain::DemandResult*>;

    // The deepest composition expanded and the most demands one expansion
    // gives; past either the expansion stops with an error.
    static constexpr int32_t kMaxCompositeDepth = 32;
    static constexpr int32_t kMaxCompositeDemands = 10000;

    KELTO_MEMBER(int32_t, ItemID, .Attribute(vask::core::ProtoExField(1)));
    KELTO_MEMBER(System::String*, Alias, .Attribute(vask::core::ProtoExField(2)));
    KELTO_MEMBER(System::String*, Name, .Attribute(vask::core::ProtoExField(3)));
    KELTO_MEMBER(System::String*, Desc, .Attribute(vask::core::ProtoExField(4)));
    KELTO_MEMBER(System::String*, GoodsType, .Attribute(vask::core::ProtoExField(5)));
    KELTO_MEMBER(int32_t, UseLevel, .Attribute(vask::core::ProtoExField(6)));
    KELTO_MEMBER(int32_t, OverlapNumber, .Attribute(vask::core::ProtoExField(7)));
    KELTO_MEMBER(int32_t, FighterExpNum, .Attribute(vask::core::ProtoExField(8)));
    KELTO_MEMBER(System::String*, Usable, .Attribute(vask::core::ProtoExField(9)));
    KELTO_MEMBER(System::String*, UsedDesc, .Attribute(vask::core::ProtoExField(10)));
    KELTO_MEMBER(System::String*, Quality, .Attribute(vask::core::ProtoExField(11)));
    KELTO_MEMBER(System::String*, CanSold, .Attribute(vask::core::ProtoExField(12)));
    KELTO_MEMBER(int32_t, SellPrice, .Attribute(vask::core::ProtoExField(13)));
    KELTO_MEMBER(Texts*, CompositedAlias, .Attribute(vask::core::ProtoExField(14)));
    KELTO_MEMBER(Texts*, CompositeCostList, .Attribute(vask::core::ProtoExField(15)));
    KELTO_MEMBER(Numbers*, CompositeCostNums, .Attribute(vask::core::ProtoExField(16)));
    KELTO_MEMBER(Numbers*, OutputCampaignID, .Attribute(vask::core::ProtoExField(17)));
    KELTO_MEMBER(Ways*, GainWayList, .Attribute(vask::core::ProtoExField(18)));
    KELTO_MEMBER(int32_t, WareQualityExp, .Attribute(vask::core::ProtoExField(19)));
    KELTO_MEMBER(int32_t, WareStarExp, .Attribute(vask::core::ProtoExField(20)));
    KELTO_MEMBER(int32_t, WareStar, .Attribute(vask::core::ProtoExField(21)));
    KELTO_MEMBER(int32_t, WeightedValue, .Attribute(vask::core::ProtoExField(22)));
    // Setting it rebuilds the set of its aliases.
    KELTO_PROPERTY_WITH_DECL(
        Texts*, FighterAliasList, (.Attribute(vask::core::ProtoExField(23))), { return fighterAliasList; }, ;)
    KELTO_MEMBER(Texts*, FighterQualityList, .Attribute(vask::core::ProtoExField(24)));
    KELTO_MEMBER(Texts*, BuyCostAliasList, .Attribute(vask::core::ProtoExField(25)));
    KELTO_MEMBER(Numbers*, BuyCostNumList, .Attribute(vask::core::ProtoExField(26)));

    // Every list empty, as the table writes a list that does not apply.
    void Ctor();

    int32_t get_ItemID() override { return ItemID; }
    System::String* get_Alias() override { return Alias; }
    basal::domain::ZuvItemType get_ItemType() override { return basal::domain::ZuvItemType::GOODS; }
    System::String* get_Name() override { return Name; }
    System::String* get_Desc() override { return Desc; }

    // The member names parsed (ArgumentException for a name of no member).
    KELTO_METHOD_DECL(package::GoodsType, GetGoodsType, ());
    KELTO_METHOD_DECL(basal::domain::Quality, GetQuality, ());
    // The words true or false in any case; none is false, another text a
    // FormatException.
    KELTO_METHOD_DECL(bool, IsUsable, ());
    KELTO_METHOD_DECL(bool, CanBeSold, ());

    // The rows (of any kind) of CompositedAlias, in order; built once. The
    // registry's ArgumentException for an alias of no row.
    KELTO_METHOD_DECL(Models*, GetCompositeModels, ());
    // The goods is material for something.
    KELTO_METHOD_DECL(bool, CanComposite, ()) { return GetCompositeModels()->get_Count() > 0; }
    KELTO_METHOD_DECL(basal::domain::ItemModel*, GetFirstCompositeModel, ());

    // The campaign levels of OutputCampaignID, the fighter rows of
    // FighterAliasList (repeats kept) and the parsed FighterQualityList, in
    // order; each built once.
    KELTO_METHOD_DECL(Levels*, GetCampaignLevelsList, ());
    KELTO_METHOD_DECL(Fighters*, GetFighterModelList, ());
    KELTO_METHOD_DECL(Qualities*, GetFighterQualityList, ());
    // A new list of the distinct aliases of FighterAliasList, first-seen order.
    KELTO_METHOD_DECL(Texts*, GetFighterAliasHashList, ());

    // The composition costs, one demand per cost in order, built once: none
    // when the row was refused at load (lists of unequal lengths) or lies on
    // a cycle. The registry's ArgumentException for an alias of no row.
    KELTO_METHOD_DECL(Demands*, GetCompositedCosts, ());
    // The goods can be made by composition.
    KELTO_METHOD_DECL(bool, CanBeComposited, ()) { return GetCompositedCosts()->get_Count() > 0; }
    // New lists of the goods costs and of the resource costs, in order, and
    // their first elements (none for an empty list).
    KELTO_METHOD_DECL(Demands*, GetCompositedGoodsCosts, ());
    KELTO_METHOD_DECL(Demands*, GetCompositedResCosts, ());
    KELTO_METHOD_DECL(basal::domain::DemandResult*, GetFirstCompositedGoodsCost, ());
    KELTO_METHOD_DECL(basal::domain::DemandResult*, GetFirstCompositedResCost, ());
    // The expected amount of the first resource cost; 0 without one.
    KELTO_METHOD_DECL(int32_t, GetCompositeGoldCostNum, ());
    // A new list: the costs of composing one unit of `model`, each goods cost
    // that can itself be composed replaced by the whole expanded costs of
    // one unit for each unit the player is missing of it. Past a depth of
    // kMaxCompositeDepth or kMaxCompositeDemands demands the expansion stops
    // with an error and gives what it had.
    KELTO_METHOD_DECL(Demands*, GetTotalCompositedCosts, (GoodsModel * model));
    // Whether the player holds everything the expanded costs of one unit
    // need, the demands of one item added up first.
    KELTO_METHOD_DECL(bool, SatisfyComposited, ());
    // The purchase costs, one demand per cost in order, built once, and the first.
    KELTO_METHOD_DECL(Demands*, GetBuyCostDemandResList, ());
    KELTO_METHOD_DECL(basal::domain::DemandResult*, GetFirstBuyCostDemandRes, ());
    // Whether CheckRows found the row on a composition cycle.
    KELTO_METHOD_DECL(bool, IsOnCompositeCycle, ()) { return onCycle; }

    vask::core::BytesList* Serialize() override;
    void Deserialize(vask::core::ArraySegment& window) override;

    // Checks the rows of one table once they are all registered: a row whose
    // cost list and amount list differ in length logs one error and keeps
    // neither (composition and purchase alike); a row on a cycle of goods
    // costs logs one error naming its id and answers no composition costs.
    static void CheckRows(Rows* rows);

private:
    void ForgetCompositeCosts();
    void ForgetBuyCosts();
    // False once the expansion has stopped at one of its bounds.
    bool Expand(Demands* result, int32_t depth);

    KELTO_MEMBER(Models*, compositeModelList);
    KELTO_MEMBER(Demands*, compositeCosts);
    KELTO_MEMBER(Levels*, campaignLevelsList);
    KELTO_MEMBER(Qualities*, fighterQualityList);
    KELTO_MEMBER(Fighters*, fighterModelList);
    KELTO_MEMBER(Texts*, fighterAliasList);
    KELTO_MEMBER(AliasSet*, fighterAliasHashList);
    KELTO_MEMBER(Demands*, buyCostDemandResList);
    KELTO_MEMBER(bool, onCycle);
};
}  // namespace vask::zuv::package
