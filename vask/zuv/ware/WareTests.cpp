// Ware slots list the held ware goods and tell whether a ware can be worn or
// composed from chips; the material selection previews quality and stars
// through the ware rules and gives the request's goods list.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "Tests/Runtime/Kelto/KeltoTestSupport.h"
#include "Tests/vask/zuv/DomainTestSupport.h"
#include "vask/dto/CostGoodsDTO.h"
#include "vask/dto/CostGoodsListDTO.h"
#include "vask/dto/GoodsAlterDTO.h"
#include "vask/dto/WareDTO.h"
#include "vask/zuv/basal/domain/DomainHost.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/shared/MainEvents.h"
#include "vask/zuv/core/lua/LuaBinding.h"
#include "vask/zuv/core/lua/ZuvLuaLiterals.h"
#include "vask/zuv/modules/package/Goods.h"
#include "vask/zuv/modules/package/GoodsModel.h"
#include "vask/zuv/ware/Ware.h"
#include "vask/zuv/ware/WareEvents.h"
#include "vask/zuv/ware/WareModel.h"
#include "vask/zuv/ware/WareSetModels.h"
#include "vask/zuv/ware/WareStore.h"
#include "vask/zuv/ware/ZuvWareLiterals.h"

using namespace vask::zuv::ware;
using vask::zuv::basal::domain::DomainHost;
using vask::zuv::basal::domain::DomainUtil;
using vask::zuv::basal::domain::ItemModelOwner;
using vask::zuv::package::GoodsModel;
using vask::zuv::package::GoodsOwner;
using vask::zuv::testing::DomainTestHost;
namespace L = LudraLiterals;

namespace
{
// These ids are repeated in the JSON tables of SetUp and must stay equal to them. kBroken is the
// ring row, whose cost function raises an error.
constexpr int32_t kWare = 1052000001;
constexpr int32_t kBroken = 1052000002;
constexpr int32_t kStar1 = 1037000001, kStar2 = 1037000002, kStar3 = 1037000003, kStar4 = 1037000004;
// One gem, shard or crystal gives 10, 1 or 400 quality experience, and one chip gives 150 star
// experience. The expected numbers below are built from these.
constexpr int32_t kChip = 1037000010, kGem = 1037000020, kShard = 1037000030, kCrystal = 1037000040;

// Gives each test its own item tables, inventory, player level and Lua rules. The host and the
// inventory belong to the fixture, whereas the level source and the Lua state are static and have
// to be reset by hand.
class WareTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        host.Register(Kelto::New<ItemModelOwner>());
        // The w1 and chip rows name each other by alias, and the crown row in the ware table names
        // chip too, so an alias has to be changed in all those places.
        host.AddTable("Goods",
                      R"({"ModelList":[)"
                      R"({"ItemID":1037000001,"Alias":"w1","Name":"W1","GoodsType":"WARE","Quality":"BLUE","UsedDesc":"one",)"
                      R"("CompositeCostList":["chip"],"CompositeCostNums":[10]},)"
                      R"({"ItemID":1037000002,"Alias":"w2","Name":"W2","GoodsType":"WARE","Quality":"BLUE"},)"
                      R"({"ItemID":1037000003,"Alias":"w3","Name":"W3","GoodsType":"WARE","Quality":"BLUE"},)"
                      R"({"ItemID":1037000004,"Alias":"w4","Name":"W4","GoodsType":"WARE","Quality":"BLUE"},)"
                      R"({"ItemID":1037000010,"Alias":"chip","Name":"Chip","GoodsType":"WARE_CHIP","Quality":"GREEN",)"
                      R"("CompositedAlias":["w1"],"WareStarExp":150},)"
                      R"({"ItemID":1037000020,"Alias":"gem","Name":"Gem","GoodsType":"WARE_QUALITY","Quality":"WHITE",)"
                      R"("WareQualityExp":10},)"
                      R"({"ItemID":1037000030,"Alias":"shard","Name":"Shard","GoodsType":"EQUIP","Quality":"PURPLE",)"
                      R"("WareQualityExp":1},)"
                      R"({"ItemID":1037000040,"Alias":"crystal","Name":"Crystal","GoodsType":"WARE_QUALITY",)"
                      R"("Quality":"GREEN","WareQualityExp":400}]})");
        // The crown's lists pair up by position: star 2 belongs to the second goods id, and BLUE
        // to level 40. The ring has no lists at all, and the row with id -5 serves the test of
        // rule function names.
        host.AddTable("Wares",
                      R"({"ModelList":[{"ItemID":1052000001,"Alias":"crown","Name":"Crown","WareType":"CROWN",)"
                      R"("WareStarLevelList":[1,2,3,4],"WareStarLevelGoodsIDs":[1037000001,1037000002,1037000003,1037000004],)"
                      R"("GetWayTypeList":["CHIP","EXPEDITION"],"GetWayValueList":["10","5"],)"
                      R"("WareUpgradeStarGoodsAlias":["chip","w2"],)"
                      R"("WareQualityList":["GREEN","GREEN_1","BLUE"],"WareQualityLimitLvList":[1,1,40]},)"
                      R"({"ItemID":1052000002,"Alias":"ring","Name":"Ring","WareType":"RING"},)"
                      R"({"ItemID":-5,"Alias":"odd","Name":"Odd","WareType":"BOOTS"}]})");
        // A fatal failure in SetUp keeps the test body from running, so a table that does not load
        // shows up here with its log lines instead of as a null row later.
        ASSERT_NE(DomainUtil::AddItemModelsByText<GoodsModel>(Kelto::Str("Goods")), nullptr)
            << testing::PrintToString(testlog::Lines());
        ASSERT_NE(DomainUtil::AddItemModelsByText<WareModel>(Kelto::Str("Wares")), nullptr)
            << testing::PrintToString(testlog::Lines());
        owner = host.Register(Kelto::New<GoodsOwner>());
        // The lambda reads level when it is called, so a test can change the player level halfway
        // by assigning the member.
        DomainHost::SetPlayerLevel(DomainHost::PlayerLevel::FromLambda([this] { return level; }));
        // Static state outlasts a test, so it is cleared here as well as in TearDown, before this
        // test's source is added.
        WareModel::lua = nullptr;
        vask::core::LuaClass::UnloadAll();
        vask::core::LuaTable::SetLogSink(vask::core::LuaTable::LogSink::FromLambda([](int32_t, System::String*) {}));
        // Quality bars of 100 from GREEN, 1000 from GREEN_1 on; star bars of 100.
        const std::string name = L::kWareRulesClass;
        const std::string fn = "function " + name + ":";
        const std::string id = std::to_string(kWare);
        // A rule function is named by a prefix plus the item id and takes the class as self
        // through the colon. Two gaps are deliberate: there is no star cost function for the
        // crown, and the ring's strengthen cost raises an error.
        vask::core::LuaClass::AddSrc(
            Kelto::Str(name),
            Kelto::Str(name + " = {}\nfunction " + name + "." + L::kLuaConstructor +
                       "(cls) return setmetatable({}, {__index = cls}) end\n" + fn + L::kWareRulePrefixes[5] + id +
                       "(q) if q <= 2 then return 100 end return 1000 end\n" + fn + L::kWareRulePrefixes[6] + id +
                       "(s) return 100 end\n" + fn + L::kWareRulePrefixes[0] + id + "(l) return 7 * l end\n" + fn +
                       L::kWareRulePrefixes[0] + std::to_string(kBroken) + "(l) error('broken') end\n"));
    }
    void TearDown() override
    {
        // The level lambda points into this fixture, which is destroyed after the test, so it must
        // not stay installed.
        DomainHost::SetPlayerLevel(nullptr);
        WareModel::lua = nullptr;
        vask::core::LuaClass::UnloadAll();
    }
    // The number replaces the stack's count and is not added to it: holding 9 and then 10 chips
    // leaves 10, and 0 empties the stack.
    void Hold(int32_t itemID, int32_t number)
    {
        auto* alteration = Kelto::New<dto::GoodsAlterDTO>();
        alteration->set_itemID(itemID);
        alteration->set_current(number);
        owner->updateGoods(alteration);
    }
    // Builds a new crown slot per call, empty unless a ware is passed.
    FighterWare* Slot(Ware* worn = nullptr)
    {
        auto* slot = Kelto::New<FighterWare>();
        slot->WareModel = DomainUtil::GetModel<WareModel>(kWare);
        slot->Ware = worn;
        return slot;
    }
    // The star bar is fixed at 100 to agree with the Lua star rule. The quality bar comes from the
    // caller and should fit the rule too, because a preview starts from the record's bar and takes
    // the rule's bars after the first step.
    static Ware* Worn(int32_t quality, int64_t qualityExp, int64_t maxQualityExp, int32_t star, int64_t starExp)
    {
        auto* record = Kelto::New<dto::WareDTO>();
        record->set_itemID(kWare);
        record->set_id(77);
        record->set_qualityID(quality);
        record->set_qltyExp(qualityExp);
        record->set_maxQltyExp(maxQualityExp);
        record->set_star(star);
        record->set_starExp(starExp);
        record->set_maxStarExp(100);
        return Kelto::New<Ware>(record);
    }

    DomainTestHost host;
    GoodsOwner* owner = nullptr;
    // Lies between the crown's limits of 1 and 40, so GREEN_1 is open and BLUE is locked unless a
    // test raises it.
    int32_t level = 30;
};

using Entry = std::tuple<int32_t, int32_t, bool>;  // star, number, can wear

// Also checks that each entry points back to the crown and to the goods of its star. It uses
// EXPECT because the ASSERT macros need a function that returns void.
std::vector<Entry> Entries(FighterWare* slot)
{
    std::vector<Entry> entries;
    auto* infos = slot->GetWareInfoList();
    for (int32_t i = 0; i < infos->get_Count(); ++i)
    {
        WareInfo* info = infos->get_Item(i);
        entries.emplace_back(info->Star, info->Number, info->CanWear);
        EXPECT_EQ(info->WareItemID, kWare);
        EXPECT_EQ(info->GetModel()->ItemID, DomainUtil::GetModel<WareModel>(kWare)->GetWareGoodsID(info->Star));
    }
    return entries;
}
}  // namespace

TEST_F(WareTest, ASlotListsTheHeldStarsHighestFirstWithTheOneStarPlaceholder)
{
    // With nothing held the list still has one entry, star 1 with number 0, and that entry does
    // not make the slot wearable.
    EXPECT_EQ(Entries(Slot()), (std::vector<Entry>{{1, 0, false}}));
    EXPECT_FALSE(Slot()->CanWear());

    Hold(kStar2, 1);
    Hold(kStar4, 2);
    // Star 3 is not held and gets no entry, while star 1 is listed even at 0.
    EXPECT_EQ(Entries(Slot()), (std::vector<Entry>{{4, 2, true}, {2, 1, true}, {1, 0, false}}));
    EXPECT_TRUE(Slot()->CanWear());
    EXPECT_EQ(Slot()->GetMaxStarLevelWare()->Star, 4);

    Hold(kStar1, 3);
    // Once star 1 is held, its real count takes the placeholder's position, so there is no second
    // entry for it.
    EXPECT_EQ(Entries(Slot()), (std::vector<Entry>{{4, 2, true}, {2, 1, true}, {1, 3, true}}));
    Hold(kStar4, 0);  // an emptied stack is no longer held
    EXPECT_EQ(Entries(Slot()), (std::vector<Entry>{{2, 1, true}, {1, 3, true}}));
    EXPECT_TRUE(Slot()->CanWear());

    // A filled slot never reports CanWear.
    Hold(kStar4, 5);
    FighterWare* filled = Slot(Worn(2, 0, 100, 3, 0));
    EXPECT_FALSE(filled->CanWear());
    EXPECT_TRUE(filled->IsWear());
    EXPECT_TRUE(filled->IsActivate());
    EXPECT_TRUE(filled->CanUpdradeStar());
    // The text comes from the goods row of the worn star: w1 is the one row in the table with a
    // UsedDesc.
    EXPECT_EQ(Slot(Worn(2, 0, 100, 1, 0))->GetWareUseDesc()->ToUTF8(), "one");
    EXPECT_EQ(filled->Ware->GetWareType(), WareType::CROWN);
}

TEST_F(WareTest, ChipsComposeTheOneStarWareAtTheWaysValue)
{
    auto* ways = DomainUtil::GetModel<WareModel>(kWare)->GetWareGetWayList();
    ASSERT_EQ(ways->get_Count(), 2);
    GetWay* chip = ways->get_Item(0);
    EXPECT_EQ(chip->WareGetWay, WareGetWay::CHIP);
    EXPECT_EQ(chip->ChipGoodsItemID, kChip);
    EXPECT_EQ(chip->CompositedGoodsItemID, kStar1);
    GetWay* expedition = ways->get_Item(1);
    EXPECT_EQ(expedition->WareGetWay, WareGetWay::EXPEDITION);
    // An expedition has no chip, so its id is 0, but it still leads to the one-star ware.
    EXPECT_EQ(expedition->ChipGoodsItemID, 0);
    EXPECT_EQ(expedition->CompositedGoodsItemID, kStar1);
    // A way the row does not list gives an empty list, not null.
    EXPECT_EQ(DomainUtil::GetModel<WareModel>(kWare)->GetWareGetWayList(WareGetWay::EXCHANGE)->get_Count(), 0);

    struct Case
    {
        int32_t chips;  // -1: never held
        bool composes;
        bool notWear;
    };
    // The inventory carries over from case to case, so the never-held case has to come first. The
    // pair 9 and 10 brackets the ten chips needed.
    for (const Case& c : {Case{-1, false, true}, Case{9, false, true}, Case{10, true, false}, Case{11, true, false}})
    {
        if (c.chips >= 0)
            Hold(kChip, c.chips);
        EXPECT_EQ(Slot()->CanComposited(), c.composes) << c.chips;
        EXPECT_EQ(Slot()->NotWear(), c.notWear) << c.chips;
        // The number to buy is 10 less the chips held and goes below zero: 11 chips give -1. Never
        // having held a chip counts as 0.
        EXPECT_EQ(chip->get_BuyNum(), 10 - std::max(c.chips, 0)) << c.chips;
    }
    // A row without a CHIP way composes nothing.
    auto* ring = Kelto::New<FighterWare>();
    ring->WareModel = DomainUtil::GetModel<WareModel>(kBroken);
    EXPECT_FALSE(ring->CanComposited());
}

TEST_F(WareTest, PreviewsRaiseQualityPastTheBarWithinThePlayerLevelAndStopStarsAtFive)
{
    // A selected item adds experience only while the inventory holds it; the store does not
    // compare the selected count with the held one.
    Hold(kGem, 1000);
    auto* store = Kelto::New<WareMaterialStore>();
    struct Case
    {
        int32_t gems;
        int32_t quality;
        int64_t exp;
        int64_t max;
    };
    // GREEN with 50 of a bar of 100; each gem gives 10.
    for (const Case& c : {Case{5, 2, 100, 100}, Case{6, 3, 10, 1000},
                          Case{200, 3, 1000, 1000}})  // BLUE needs level 40: capped, full bar
    {
        // Five gems make exactly 100, which keeps quality 2. Six make 110 and leave 10 on the bar
        // of quality 3. With 200 the sum is 2050; after bars of 100 and 1000, 950 would go to
        // quality 4, but level 30 is too low, so quality 3 shows 1000 of 1000.
        store->SetMaterial(kGem, c.gems);
        int64_t exp = 0, max = 0;
        int32_t quality = 0;
        EXPECT_EQ(store->GetEnchantingPreviewExpInfo(Slot(Worn(2, 50, 100, 1, 0)), exp, max, quality), c.quality);
        EXPECT_EQ(std::make_tuple(quality, exp, max), std::make_tuple(c.quality, c.exp, c.max)) << c.gems;
    }
    // The 200 gems of the last case are still selected. At level 40 the same 2050 may enter
    // quality 4, where the remaining 950 stays below the bar of 1000.
    level = 40;
    int64_t exp = 0, max = 0;
    int32_t quality = 0;
    store->GetEnchantingPreviewExpInfo(Slot(Worn(2, 50, 100, 1, 0)), exp, max, quality);
    EXPECT_EQ(std::make_tuple(quality, exp, max), std::make_tuple(4, 950, int64_t{1000}));

    // Stars: bars of 100, chips of 150 star experience.
    Hold(kChip, 100);
    store->ClearAllGoods();
    // One chip turns 0 of 100 into 150, so star 4 keeps 50. A hundred chips give 15000, far beyond
    // star 5, where the preview stops with a full bar and drops the rest.
    for (auto [chips, star, starExp] : {std::tuple{0, 3, 0}, std::tuple{1, 4, 50}, std::tuple{100, 5, 100}})
    {
        store->SetMaterial(kChip, chips);
        int64_t now = 0, bar = 0;
        int32_t reached = 0;
        store->GetUpdateStarPreviewExpInfo(Slot(Worn(2, 0, 100, 3, 0)), now, bar, reached);
        EXPECT_EQ(std::make_tuple(reached, now, bar), std::make_tuple(star, int64_t{starExp}, int64_t{100})) << chips;
    }
}

TEST_F(WareTest, RuleFormulasReadZeroForAFailingFunctionOrANameThatIsNoIdentifier)
{
    // The crown's rule is 7 times the level, so level 6 costs 42.
    EXPECT_EQ(DomainUtil::GetModel<WareModel>(kWare)->GetStrengthenCost(6), 42);
    EXPECT_EQ(DomainUtil::GetModel<WareModel>(kWare)->GetUpgradeStarCost(6), 0);  // missing
    EXPECT_EQ(DomainUtil::GetModel<WareModel>(kBroken)->GetStrengthenCost(6), 0);  // fails
    // Clears whatever the calls above logged, so that the one line expected below comes from the
    // id -5, whose minus sign cannot be part of a function name.
    testlog::Clear();
    EXPECT_EQ(DomainUtil::GetModel<WareModel>(-5)->GetStrengthenCost(6), 0);
    EXPECT_EQ(testlog::Lines().size(), 1u) << testing::PrintToString(testlog::Lines());
    EXPECT_TRUE(testlog::Contains("not an identifier"));
}

TEST_F(WareTest, TheSelectionGivesTheRequestsGoodsListWithoutZeroCounts)
{
    Hold(kGem, 50);
    Hold(kShard, 5);
    Hold(kChip, 5);
    auto* store = Kelto::New<WareMaterialStore>();
    store->SetMaterial(kGem, 3);
    // A stored count of 0 is set on purpose: HasMaterial, the request list and the high-quality
    // check must all treat the shard as not selected.
    store->SetMaterial(kShard, 0);
    store->SetMaterial(kChip, 2);
    EXPECT_TRUE(store->HasMaterial(kGem));
    EXPECT_FALSE(store->HasMaterial(kShard));
    EXPECT_FALSE(store->HasMaterial(kStar1));
    // Three gems of 10 make 30 and two chips of 150 make 300; neither material adds to the other's
    // kind of experience.
    EXPECT_EQ(store->GetMaterialEnchantingExp(), 30);
    EXPECT_EQ(store->GetMaterialUpgradeStarExp(), 300);
    // Without the gem nothing is left that gives quality experience, so just the 5 passed in
    // remains. The star sum keeps both chips: 300 plus 5.
    EXPECT_EQ(store->GetAnotherEnchantingMaterialExp(kGem, 5), 5);
    EXPECT_EQ(store->GetAnotherUpgradeStarMaterialExp(kGem, 5), 305);
    EXPECT_FALSE(store->HasHighEnchantingMatrial());  // the purple shard is selected 0 times

    dto::CostGoodsListDTO* list = store->GetCostGoodsListDTO();
    std::vector<std::pair<int32_t, int32_t>> costs;
    for (int32_t i = 0; i < list->get_goodsList()->get_Count(); ++i)
        costs.emplace_back(list->get_goodsList()->get_Item(i)->get_goodsItemID(),
                           list->get_goodsList()->get_Item(i)->get_number());
    // The comparison is ordered, so it also expects the entries in the order they were selected.
    EXPECT_EQ(costs, (std::vector<std::pair<int32_t, int32_t>>{{kGem, 3}, {kChip, 2}}));
    // A single unit of the purple EQUIP shard is enough, since the check asks whether the count is
    // at least 1.
    store->SetMaterial(kShard, 1);
    EXPECT_TRUE(store->HasHighEnchantingMatrial());
    store->ClearAllGoods();
    // Compares pointers: the store hands out the same message again, and so the earlier variable
    // sees the list emptied.
    EXPECT_EQ(store->GetCostGoodsListDTO(), list);
    EXPECT_EQ(list->get_goodsList()->get_Count(), 0);
}

TEST_F(WareTest, CountChecksStopAtTheCountThatFillsTheOpenExperience)
{
    int32_t unFull = 0, hasFull = 0;
    std::vector<std::string> tips;
    WareEvents* events = WareEventsEX::GetWareEvents(nullptr);
    using Plain = WareEvents::E<vask::core::EventArgs*>;
    // The handlers capture local counters by reference, while the event objects are shared, which
    // is why they are removed at the end of the test.
    events->onExpUnFull->Add(Plain::Handler::FromLambda([&](Plain::Info*) { ++unFull; }));
    events->onExpHasFull->Add(Plain::Handler::FromLambda([&](Plain::Info*) { ++hasFull; }));
    using Tip = vask::zuv::MainEvents::E<vask::zuv::TipBoxArgs*>;
    vask::zuv::MainEventsEx::GetMainEvents(nullptr)->onRequestTipBoxOpen->Add(
        Tip::Handler::FromLambda([&](Tip::Info* info) { tips.push_back(info->Args->get_Tip()->ToUTF8()); }));
    Hold(kCrystal, 9);
    Hold(kChip, 9);
    // Nothing is ever put into this store: the checks work on trial counts and leave the selection
    // alone, so the experience already held is just the ware's own.
    auto* store = Kelto::New<WareMaterialStore>();
    auto* info = Kelto::New<WareBatchSelectInfo>();
    info->FighterWare = Slot(Worn(2, 50, 100, 3, 0));

    // Enchanting: GREEN and GREEN_1 are open at level 30 (100 + 1000), BLUE
    // needs 40; each crystal gives 400 over the 50 held.
    info->Goods = owner->GetGoodsByID(kCrystal);
    struct Case
    {
        int32_t select;
        bool full;
        int32_t count;
    };
    for (const Case& c : {Case{2, false, 2}, Case{5, true, 3}, Case{0, false, 0}})
    {
        // Starting from true and -1 shows that the check writes both outputs, also when the bars
        // are not filled.
        bool full = true;
        int32_t count = -1;
        // The open bars add up to 1100. Two crystals reach 50 + 800 = 850 and fall short; the
        // third reaches 1250, so a request for 5 is cut to 3. A request for 0 stays 0 and is not
        // full.
        store->CheckEnchantingMaterialNum(c.select, info, full, count);
        EXPECT_EQ(std::make_pair(full, count), std::make_pair(c.full, c.count)) << c.select;
    }
    // One tip in total, from the case that filled the bars, naming 40, the level BLUE needs.
    EXPECT_EQ(tips, std::vector<std::string>{WareGetWays::Format(L::kWareQualityLimitTip, {"40"})->ToUTF8()});
    EXPECT_NE(tips.at(0).find("40"), std::string::npos);

    // Star upgrade from star 3: bars of 100 to star 5, chips of 150; no tip.
    info->Goods = owner->GetGoodsByID(kChip);
    // Stars 3 and 4 leave 200 open: one chip gives 150 and is not enough, two give 300, so a
    // request for 4 is cut to 2.
    for (const Case& c : {Case{1, false, 1}, Case{4, true, 2}})
    {
        bool full = true;
        int32_t count = -1;
        store->CheckUpgradeStarMatrialNum(c.select, info, full, count);
        EXPECT_EQ(std::make_pair(full, count), std::make_pair(c.full, c.count)) << c.select;
    }
    EXPECT_EQ(tips.size(), 1u);
    // Each of the five checks fires onExpUnFull, the two full ones included; onExpHasFull comes
    // once from crystals and once from chips.
    EXPECT_EQ(unFull, 5);
    EXPECT_EQ(hasFull, 2);
    events->onExpUnFull->RemoveAll();
    events->onExpHasFull->RemoveAll();
    vask::zuv::MainEventsEx::GetMainEvents(nullptr)->onRequestTipBoxOpen->RemoveAll();
}

TEST_F(WareTest, WareSetsListTheirRowsAndFettersAndWaysHaveTheirTexts)
{
    // The first fetter pairs HP with 10 and ATTACK with 20. The second leaves out both ability
    // lists and must therefore yield an empty list.
    host.AddTable("Fetters", R"({"ModelList":[{"ItemID":1014000001,"Alias":"f1","Desc":"Pair","Title":"T","WareAlias":"crown",)"
                             R"("Star":3,"AbilityAliasList":["HP","ATTACK"],"AbilityValueList":[10,20]},)"
                             R"({"ItemID":1014000002,"Alias":"f2","Desc":"None","WareAlias":"ring","Star":1}]})");
    // The set names ring before crown and f2 before f1, the reverse of the order in their own
    // tables, so the checks below show that the set's order decides.
    host.AddTable("Sets", R"({"ModelList":[{"ItemID":1079000001,"Alias":"set","Desc":"Set",)"
                          R"("WareAliasList":["ring","crown"],"FetterAliasList":["f2","f1"]}]})");
    ASSERT_NE(DomainUtil::AddItemModelsByText<FetterModel>(Kelto::Str("Fetters")), nullptr)
        << testing::PrintToString(testlog::Lines());
    ASSERT_NE(DomainUtil::AddItemModelsByText<WareArmStoreModel>(Kelto::Str("Sets")), nullptr);
    auto* set = DomainUtil::GetModel<WareArmStoreModel>(1079000001);
    EXPECT_EQ(set->get_Name()->ToUTF8(), "");
    auto* wares = set->GetWareModelList();
    ASSERT_EQ(wares->get_Count(), 2);
    EXPECT_EQ(wares->get_Item(0)->get_ItemID(), kBroken);
    EXPECT_EQ(wares->get_Item(1)->get_ItemID(), kWare);
    auto* fetters = set->GetFetterModelList();
    ASSERT_EQ(fetters->get_Count(), 2);
    EXPECT_EQ(fetters->get_Item(0)->GetAbilityList()->get_Count(), 0);
    auto* abilities = fetters->get_Item(1)->GetAbilityList();
    ASSERT_EQ(abilities->get_Count(), 2);
    EXPECT_EQ(abilities->get_Item(1)->GetAbilityType(), vask::zuv::basal::domain::FightAbility::ATTACK);
    EXPECT_EQ(abilities->get_Item(1)->GetValue(), 20);

    EXPECT_EQ(WareGetWays::GetDesc(WareGetWay::EXPEDITION)->ToUTF8(), L::kWareGetWayDescs[1]);
    GetWay* chip = DomainUtil::GetModel<WareModel>(kWare)->GetWareGetWayList(WareGetWay::CHIP)->get_Item(0);
    EXPECT_EQ(chip->get_BuyDesc()->ToUTF8(), "");  // the chip row has no buy cost
    // Placeholders go by index, so they may repeat or stand out of order: {1} is filled with bb
    // twice.
    EXPECT_EQ(WareGetWays::Format("{1} of {0}, {1}", {"a", "bb"})->ToUTF8(), "bb of a, bb");
}
