// Treasure boxes: records updating one box per kind, the free-draw rule and
// its cool-down on the server clock, the draw and information replies, the
// module's event handler and configuration.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Tests/vask/zuv/FeatureTestSupport.h"
#include "Tests/vask/zuv/ManorClickSupport.h"
#include "Tests/vask/zuv/ZuvTestClock.h"
#include "vask/dto/ActionResultDTO.h"
#include "vask/dto/AwardDTO.h"
#include "vask/dto/BoxAwardDTO.h"
#include "vask/dto/DemandResultDTO.h"
#include "vask/dto/TreasureBoxDTO.h"
#include "vask/dto/TreasureBoxListDTO.h"
#include "vask/zuv/basal/domain/Awards.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/netx/ZuvResponse.h"
#include "vask/zuv/modules/manor/ManorEvents.h"
#include "vask/zuv/treasurebox/TreasureBox.h"
#include "vask/zuv/treasurebox/TreasureBoxConfig.h"
#include "vask/zuv/treasurebox/TreasureBoxEventHandler.h"
#include "vask/zuv/treasurebox/TreasureBoxEvents.h"
#include "vask/zuv/treasurebox/TreasureBoxSOHandler.h"
#include "vask/zuv/treasurebox/ZuvTreasureboxLiterals.h"

using vask::zuv::testing::ClickBuilding;
using vask::zuv::testing::ClickMenu;
using vask::zuv::testing::UnsubscribeCityClicks;

KELTO_DEFINE_NAMED(vask::zuv::testing::NeverLoadedRoot, "Tests", "NeverLoadedRoot")

using namespace vask::zuv::treasurebox;
using vask::zuv::ZuvClock;
using vask::zuv::basal::ViewKeys;
using vask::zuv::basal::domain::DomainUtil;
using vask::zuv::basal::domain::ItemModelOwner;
using vask::zuv::basal::domain::ResourceOwner;
using vask::zuv::basal::domain::ResourcesType;
using vask::zuv::testing::FeatureTestContext;
using vask::zuv::testing::TestClock;
namespace L = LudraLiterals;

namespace
{
// Builds one box record. A price above 0 adds a cost with a single DIAMOND demand for that amount;
// with the default 0 the record carries no cost object at all.
dto::TreasureBoxDTO* Record(TreasureBoxType type, int64_t freeSpace, int64_t id = 7, int32_t price = 0)
{
    auto* record = Kelto::New<dto::TreasureBoxDTO>();
    record->set_boxType(static_cast<int32_t>(type));
    record->set_freeSpace(freeSpace);
    record->set_id(id);
    if (price > 0)
    {
        auto* cost = Kelto::New<dto::ActionResultDTO>();
        cost->set_demandResultList(Kelto::New<System::Collections::Generic::List<dto::DemandResultDTO*>>());
        auto* demand = Kelto::New<dto::DemandResultDTO>();
        demand->set_itemID(static_cast<int32_t>(ResourcesType::DIAMOND));
        demand->set_demandType(1);
        demand->set_expectValue(price);
        cost->get_demandResultList()->Add(demand);
        record->set_cost(cost);
    }
    return record;
}

// An empty initializer gives a present but empty box list rather than a null one, so a test can
// append to it afterwards.
dto::TreasureBoxListDTO* List(std::initializer_list<dto::TreasureBoxDTO*> records)
{
    auto* list = Kelto::New<dto::TreasureBoxListDTO>();
    list->set_boxList(Kelto::New<System::Collections::Generic::List<dto::TreasureBoxDTO*>>());
    for (auto* r : records)
        list->get_boxList()->Add(r);
    return list;
}

// The default result makes a reply the handlers accept; the draw test passes 400 to get one they
// drop.
vask::zuv::basal::ZuvResponse* Reply(System::Object* body, int32_t result = 100)
{
    auto* response = Kelto::New<vask::zuv::basal::ZuvResponse>();
    response->result = result;
    response->body = body;
    return response;
}

// The fixture and its context are new for each test, but the event set is static and outlives
// them. The subscription made in SetUp therefore has to come off in TearDown.
class TreasureBoxTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TestClock::Install();
        // The clock is set by hand, so a cool-down advances only when a test calls Second.
        TestClock::Now() = 10.0f;
        ZuvClock::set_ServerStartTime(1'700'000'000'000);
        ctx.host.Register(Kelto::New<ItemModelOwner>());
        resources = ctx.host.Register(Kelto::New<ResourceOwner>());
        // Registered as well as kept in a field: the reply handlers and LoadGameBoxes look the
        // owner up in the registry, and the tests must inspect that same object.
        owner = ctx.host.Register(Kelto::New<TreasureBoxOwner>());
        TreasureBoxEvents::get_INS()->onTreasureBoxOwnerChanged->Add(
            TreasureBoxEvents::E::Handler::FromLambda([this](TreasureBoxEvents::E::Info*) { ++changes; }));
    }
    // The subscribed lambda holds this fixture's address; left in the shared event set, it would
    // count into a destroyed fixture during a later test.
    void TearDown() override { TreasureBoxEvents::get_INS()->onTreasureBoxOwnerChanged->RemoveAll(); }
    // Sets the counter that a single-draw box reads as its remaining and maximum draws. The
    // ten-draw kinds have no counter, so these values do not reach them.
    void FreeDraws(ResourcesType type, int32_t number, int32_t max = 5)
    {
        resources->GetResourceByType(type)->set_Number(number);
        resources->GetResourceByType(type)->set_MaxNumber(max);
    }
    // Time moves before the frame runs, so a fiber resumed in that frame already sees the new
    // second: a cool-down of 3000 reads 2000 after one call.
    void Second()
    {
        TestClock::Now() += 1.0f;
        ctx.host.runner.Frame();
    }

    FeatureTestContext ctx;
    ResourceOwner* resources = nullptr;
    TreasureBoxOwner* owner = nullptr;
    int changes = 0;
};
}  // namespace

TEST_F(TreasureBoxTest, ARecordUpdatesItsKindsBoxInPlaceAndRestartsItsCoolDown)
{
    // The high half holds 3 and the low half the row's id, so cutting the whole id to its low 32
    // bits must give 1040000001, while get_ID must return all of it.
    const int64_t id = (int64_t{3} << 32) | 1040000001;
    ASSERT_TRUE(owner->ChangeBox(Record(TreasureBoxType::GOLD, 3000, id)));
    TreasureBoxImpl* box = owner->GetBoxByType(TreasureBoxType::GOLD);
    EXPECT_EQ(box->get_ItemID(), 1040000001);
    EXPECT_EQ(box->get_ID(), id);
    Second();
    EXPECT_EQ(box->get_FreeSpace(), 2000);
    // The same kind comes back with id 99, a new cool-down and a price. The box must stay the same
    // object with its first id, yet take the 5000 and the 30.
    ASSERT_TRUE(owner->ChangeBox(Record(TreasureBoxType::GOLD, 5000, 99, 30)));
    EXPECT_EQ(owner->GetBoxByType(TreasureBoxType::GOLD), box);
    EXPECT_EQ(box->get_ID(), id);
    EXPECT_EQ(box->GetOneCostDesc()->ToUTF8(), "30");
    std::vector<int64_t> left;
    // Six steps for a cool-down of five seconds: the extra one shows that the value stays at 0
    // instead of going on to -1000.
    for (int i = 0; i < 6; ++i)
    {
        Second();
        left.push_back(box->get_FreeSpace());
    }
    // One cool-down, restarted from 5000, stopping at 0.
    EXPECT_EQ(left, (std::vector<int64_t>{4000, 3000, 2000, 1000, 0, 0}));
    EXPECT_FALSE(box->IsCooling());
    // Kind 9 lies outside 1 to 4, so the record is refused, no box is made, and the log has to
    // carry the number.
    EXPECT_FALSE(owner->ChangeBox(Record(static_cast<TreasureBoxType>(9), 0)));
    EXPECT_FALSE(owner->HasBox(static_cast<TreasureBoxType>(9)));
    EXPECT_TRUE(testlog::Contains("9"));
}

TEST_F(TreasureBoxTest, AListPastTenThousandRecordsAppliesTheFirstAndSaysSo)
{
    auto* list = List({});
    // Every record is of one kind, so the single box shows whichever was applied last. The first
    // 10,000 leave it at 1000; a reading of 9000 would mean the record past the limit got through.
    for (int32_t i = 0; i < TreasureBoxOwner::kMaxEntries; ++i)
        list->get_boxList()->Add(Record(TreasureBoxType::GOLD, 1000));
    list->get_boxList()->Add(Record(TreasureBoxType::GOLD, 9000));
    owner->ChangeBoxes(list);
    EXPECT_EQ(owner->GetBoxByType(TreasureBoxType::GOLD)->get_FreeSpace(), 1000);
    EXPECT_TRUE(testlog::Contains("left out"));
}

TEST_F(TreasureBoxTest, AFreeDrawNeedsADrawLeftAndTheCoolDownOver)
{
    EXPECT_FALSE(owner->HasFree());  // no boxes yet
    struct Case
    {
        TreasureBoxType type;
        int32_t remain;
        int64_t freeSpace;
        bool free;
    };
    // A cool-down below zero, as in the -400 case, counts as over. The ten-draw cases set five
    // draws on both counters and must still have no free draw.
    for (const Case& c : {Case{TreasureBoxType::GOLD, 1, 0, true}, Case{TreasureBoxType::GOLD, 1, -400, true},
                          Case{TreasureBoxType::GOLD, 1, 5000, false}, Case{TreasureBoxType::GOLD, 0, 0, false},
                          Case{TreasureBoxType::DIAMOND, 2, 0, true}, Case{TreasureBoxType::TEN_DIAMOND, 5, 0, false},
                          Case{TreasureBoxType::TEN_GOLD, 5, 0, false}})
    {
        // The trace number joins kind and draws, for example 305 for TEN_DIAMOND with 5. The three
        // GOLD cases with one draw share 101, so only their order tells them apart.
        SCOPED_TRACE(static_cast<int>(c.type) * 100 + c.remain);
        // Each case gets a new owner because a box, once made, stays in its owner, and one left
        // over from an earlier case could make the owner-wide HasFree true.
        TreasureBoxOwner* fresh = ctx.host.Register(Kelto::New<TreasureBoxOwner>());
        FreeDraws(ResourcesType::GOLD_BOX_FREE_TIMES, c.remain);
        FreeDraws(ResourcesType::DIAMOND_BOX_FREE_TIMES, c.remain);
        fresh->ChangeBox(Record(c.type, c.freeSpace));
        EXPECT_EQ(fresh->GetBoxByType(c.type)->HasFree(), c.free);
        EXPECT_EQ(fresh->HasFree(), c.free);
    }
    // The two numbers differ so that each can be found in the text on its own: 2 draws left over a
    // maximum of 3.
    FreeDraws(ResourcesType::GOLD_BOX_FREE_TIMES, 2, 3);
    owner->ChangeBox(Record(TreasureBoxType::GOLD, 0));
    const std::string ready = owner->GetBoxByType(TreasureBoxType::GOLD)->GetFreeDesc()->ToUTF8();
    EXPECT_NE(ready.find('2'), std::string::npos);
    EXPECT_NE(ready.find('3'), std::string::npos);
    // 3,723,000 ms is 3600 + 120 + 3 seconds, hence 01:02:03. Two draws are still left, so the
    // text shows the running time.
    owner->ChangeBox(Record(TreasureBoxType::GOLD, 3'723'000));
    EXPECT_NE(owner->GetBoxByType(TreasureBoxType::GOLD)->GetFreeDesc()->ToUTF8().find("01:02:03"), std::string::npos);
    // The cool-down is over as well in this step, so the empty text comes from the used-up counter
    // alone.
    FreeDraws(ResourcesType::GOLD_BOX_FREE_TIMES, 0);
    owner->ChangeBox(Record(TreasureBoxType::GOLD, 0));
    EXPECT_EQ(owner->GetBoxByType(TreasureBoxType::GOLD)->GetFreeDesc()->ToUTF8(), "");
}

TEST_F(TreasureBoxTest, RepliesUpdateTheBoxesAndADrawOpensTheAwardScreen)
{
    ctx.AddView(ViewKeys::TREASURE_AWARD_VIEW, vask::zuv::basal::ViewType::BOX);
    auto* handler = Kelto::New<TreasureBoxSOHandler>();
    TreasureBoxOwner::LoadGameBoxes(List({Record(TreasureBoxType::GOLD, 0), Record(TreasureBoxType::DIAMOND, 0)}));
    EXPECT_EQ(owner->GetBoxList()->get_Count(), 2);
    EXPECT_EQ(changes, 0);  // the game data fires nothing

    // One kind is new and one is already held, so the count goes from 2 to 3 while GOLD is updated
    // in place. The event fires once for the whole list, not once a record.
    handler->GetTreasureBoxInfoHandler(Reply(List({Record(TreasureBoxType::TEN_DIAMOND, 0), Record(TreasureBoxType::GOLD, 900)})));
    EXPECT_EQ(owner->GetBoxList()->get_Count(), 3);
    EXPECT_EQ(owner->GetBoxByType(TreasureBoxType::GOLD)->get_FreeSpace(), 900);
    EXPECT_EQ(changes, 1);

    // This award only marks the list: the failed draw must leave it there, and the successful one
    // must clear it.
    owner->Awards->Add(Kelto::New<vask::zuv::basal::domain::Award>());
    auto* draw = Kelto::New<dto::BoxAwardDTO>();
    draw->set_boxInfo(Record(TreasureBoxType::DIAMOND, 7000));
    // The failed reply carries the same body as the good one below, so only its result can be what
    // keeps it from taking effect.
    handler->OpenBoxHandler(Reply(draw, 400));
    EXPECT_EQ(owner->Awards->get_Count(), 1);
    EXPECT_TRUE(ctx.opened.empty());
    handler->OpenBoxHandler(Reply(draw));
    EXPECT_EQ(owner->GetBoxByType(TreasureBoxType::DIAMOND)->get_FreeSpace(), 7000);
    EXPECT_EQ(owner->Awards->get_Count(), 0);  // an empty draw still clears and still shows
    EXPECT_EQ(ctx.OpenedKeys(), (std::vector<std::string>{ViewKeys::TREASURE_AWARD_VIEW}));
    EXPECT_EQ(changes, 2);

    // The awards in the server's order; one of an item the tables lack is
    // left out (the award screen could not show it) and said.
    ctx.host.AddTable(L::kTreasureBoxTableName,
                      R"({"ModelList":[{"ItemID":1040000001,"Alias":"gold","BoxType":"GOLD"},)"
                      R"({"ItemID":1040000002,"Alias":"ten","BoxType":"TEN_GOLD"}]})");
    // The rows are needed from here on, because an award is kept only if the registry has a model
    // for its item.
    DomainUtil::AddItemModelsByText<TreasureBoxModelImpl>(Kelto::Str(L::kTreasureBoxTableName));
    draw->set_awardList(Kelto::New<System::Collections::Generic::List<dto::AwardDTO*>>());
    // The middle id is in none of the rows, so a kept award stands on either side of the dropped
    // one. The two kept ids run downwards, which tells the server's order from a sorted one.
    for (int32_t id : {1040000002, 1049999999, 1040000001})
    {
        auto* record = Kelto::New<dto::AwardDTO>();
        record->set_itemID(id);
        record->set_number(1);
        draw->get_awardList()->Add(record);
    }
    handler->OpenBoxHandler(Reply(draw));
    ASSERT_EQ(owner->Awards->get_Count(), 2);
    EXPECT_EQ(owner->Awards->get_Item(0)->get_ItemID(), 1040000002);
    EXPECT_EQ(owner->Awards->get_Item(1)->get_ItemID(), 1040000001);
    EXPECT_TRUE(testlog::Contains("1049999999"));
}

TEST_F(TreasureBoxTest, TheBoxBuildingOpensTheScreenWhoseRootAsksForTheBoxes)
{
    auto* boxView = ctx.AddView(ViewKeys::TREASURE_BOX_VIEW);
    auto* awardView = ctx.AddView(ViewKeys::TREASURE_AWARD_VIEW);
    auto* handler = Kelto::New<TreasureBoxEventHandler>();
    // A building of another type must open nothing; the single key expected below covers both
    // clicks.
    handler->BuildingClickHandler(8);
    handler->BuildingClickHandler(TreasureBoxEventHandler::kTreasureBoxBuilding);
    EXPECT_EQ(ctx.OpenedKeys(), (std::vector<std::string>{ViewKeys::TREASURE_BOX_VIEW}));
    using Event = vask::zuv::basal::ViewEvents::ArgsEvent;
    // Both roots go through the handler, yet just one request is expected: a request from the
    // award screen would add a second entry to the list.
    for (auto* view : {awardView, boxView})
    {
        auto* info = Kelto::New<Event::Info>();
        info->Sender = view;
        handler->LoadTreasureBoxUIHandler(info);
    }
    EXPECT_EQ(ctx.RequestIDs(), (std::vector<int32_t>{104102}));
}

TEST_F(TreasureBoxTest, TheConfigurationLoadsTheRowsAndRegistersTheScreensInTurn)
{
    // The first row's second cost names "ten", an item defined only in the following row. That
    // works because demands are made when first read, after the whole table is in. The second row
    // has one number and no alias, so the shorter list leaves it without costs.
    ctx.host.AddTable(L::kTreasureBoxTableName,
                      R"({"ModelList":[{"ItemID":1040000001,"Alias":"gold","BoxType":"GOLD","NormalCostNums":[10,20,30],)"
                      R"("NormalCostAliasList":["gold","ten","gold"]},{"ItemID":1040000002,"Alias":"ten","BoxType":"TEN_GOLD",)"
                      R"("NormalCostNums":[5],"NormalCostAliasList":[]}]})");
    std::vector<std::string> registered;
    TreasureBoxConfig::LoadDomains(vask::zuv::DomainPhase::Registration::FromLambda([&](System::Object* key, System::Object*) {
        registered.push_back(Kelto::Cast<System::Type>(key)->get_Name()->ToUTF8());
        return true;
    }));
    EXPECT_EQ(registered, (std::vector<std::string>{"TreasureBoxOwner"}));
    auto* gold = DomainUtil::GetModel<TreasureBoxModelImpl>(1040000001);
    EXPECT_EQ(gold->GetBoxType(), TreasureBoxType::GOLD);
    EXPECT_EQ(gold->get_BoxType()->ToUTF8(), "GOLD");
    ASSERT_EQ(gold->get_NormalCosts()->get_Count(), 3);
    // Numbers and aliases pair by index, so the cost at index 1 is 20 of "ten" and the first cost
    // is 10 of "gold".
    EXPECT_EQ(gold->get_NormalCosts()->get_Item(1)->GetExpectValue(), 20);
    EXPECT_EQ(gold->get_FirstNormalCost()->GetExpectValue(), 10);
    auto* ten = DomainUtil::GetModel<TreasureBoxModelImpl>(1040000002);
    EXPECT_EQ(ten->get_FirstNormalCost(), nullptr);
    // The mismatch of one number against no alias has to be logged with the row's id.
    EXPECT_TRUE(testlog::Contains("1040000002"));

    auto* views = Kelto::New<vask::zuv::basal::ViewManager>();
    auto steps = TreasureBoxConfig::RegisterViews(views);
    auto* e = static_cast<System::Collections::IEnumerator*>(steps);
    // The first advance runs to the yield, with the box screen registered and the award screen
    // not. The second one registers the award screen and returns false because the coroutine has
    // ended.
    ASSERT_TRUE(e->MoveNext());
    EXPECT_NE(views->GetView(Kelto::Str(ViewKeys::TREASURE_BOX_VIEW)), nullptr);
    EXPECT_EQ(views->GetView(Kelto::Str(ViewKeys::TREASURE_AWARD_VIEW)), nullptr);
    EXPECT_FALSE(e->MoveNext());
    EXPECT_NE(views->GetView(Kelto::Str(ViewKeys::TREASURE_AWARD_VIEW)), nullptr);
}

TEST_F(TreasureBoxTest, TheMainCitysBoxBuildingReachesTheHandler)
{
    ctx.AddView(ViewKeys::TREASURE_BOX_VIEW);
    UnsubscribeCityClicks();  // what an earlier test's configuration subscribed
    // Nothing calls the click handler directly here: the clicks have to travel through the
    // subscription AfterAdded makes and the unwrapping in OnBuildingClickEvent.
    Kelto::New<TreasureBoxEventHandler>()->AfterAdded();
    // The shop click comes through the same event and must open nothing, so one opened key is
    // expected for two clicks.
    ClickBuilding(vask::zuv::manor::BuildingType::SHOP);
    ClickBuilding(vask::zuv::manor::BuildingType::TREASURE_BOX);
    // The subscription would otherwise outlast this test, and its handler would react to clicks
    // made by later ones.
    UnsubscribeCityClicks();
    EXPECT_EQ(ctx.OpenedKeys(), (std::vector<std::string>{ViewKeys::TREASURE_BOX_VIEW}));
}
