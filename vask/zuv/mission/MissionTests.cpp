// Missions from the game data and the replies' alterations with their two
// events, packs and their open periods on the server clock, the panels'
// order, and the rows: operations, reward amounts through the Lua rules and
// the grouping by type.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "Tests/Runtime/Kelto/KeltoTestSupport.h"
#include "Tests/vask/zuv/DomainTestSupport.h"
#include "Tests/vask/zuv/ZuvTestClock.h"
#include "vask/dto/BaseDTO.h"
#include "vask/dto/MissionAlterDTO.h"
#include "vask/dto/MissionConditionDTO.h"
#include "vask/dto/MissionDTO.h"
#include "vask/dto/MissionListDTO.h"
#include "vask/dto/MissionPackDTO.h"
#include "vask/dto/MissionPackListDTO.h"
#include "vask/zuv/basal/domain/Awards.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/domain/ResourceModel.h"
#include "vask/zuv/basal/netx/ZuvResponse.h"
#include "vask/zuv/core/lua/LuaBinding.h"
#include "vask/zuv/core/lua/ZuvLuaLiterals.h"
#include "vask/zuv/mission/Mission.h"
#include "vask/zuv/mission/MissionEvents.h"
#include "vask/zuv/mission/MissionModel.h"
#include "vask/zuv/mission/MissionSOHandler.h"
#include "vask/zuv/mission/ZuvMissionLiterals.h"

using namespace vask::zuv::mission;
using vask::zuv::basal::domain::DomainHost;
using vask::zuv::basal::domain::DomainUtil;
using vask::zuv::basal::domain::ItemModelOwner;
using vask::zuv::testing::DomainTestHost;
using vask::zuv::testing::TestClock;
namespace L = LudraLiterals;

namespace
{
// Base of the item ids. The helpers add a small number to it and the recorded results subtract it
// again, so 3 in a test stands for 1031000003.
constexpr int32_t kMission = 1031000000;

// One table row as JSON. The text in more is placed as it is before the closing brace, so it has
// to start with a comma. Row(1, "DAILY", 5) gives ItemID 1031000001, Alias m1, Name M, MissionType
// DAILY and Priority 5.
std::string Row(int32_t id, const std::string& type, int32_t priority, const std::string& more = "")
{
    return R"({"ItemID":)" + std::to_string(kMission + id) + R"(,"Alias":"m)" + std::to_string(id) +
           R"(","Name":"M","MissionType":")" + type + R"(","Priority":)" + std::to_string(priority) + more + "}";
}

dto::MissionConditionDTO* Condition(int32_t id, int32_t current, int32_t expect)
{
    auto* record = Kelto::New<dto::MissionConditionDTO>();
    record->set_id(id);
    record->set_current(current);
    record->set_expect(expect);
    return record;
}

// A mission record as the server sends it. Without conditions it still carries a list, an empty
// one and not null.
dto::MissionDTO* Record(int32_t id, MissionState state, std::initializer_list<dto::MissionConditionDTO*> conditions = {})
{
    auto* record = Kelto::New<dto::MissionDTO>();
    record->set_itemID(kMission + id);
    record->set_missionState(static_cast<int32_t>(state));
    record->set_conditions(Kelto::New<System::Collections::Generic::List<dto::MissionConditionDTO*>>());
    for (dto::MissionConditionDTO* c : conditions)
        record->get_conditions()->Add(c);
    return record;
}

// The alteration's state and the state inside its block are set separately, so a test can make
// them differ. A null block is an alteration without mission details.
dto::MissionAlterDTO* Alter(int32_t id, MissionState state, dto::MissionDTO* block = nullptr, bool abandon = false,
                            bool overdue = false)
{
    auto* record = Kelto::New<dto::MissionAlterDTO>();
    record->set_itemID(kMission + id);
    record->set_missionState(static_cast<int32_t>(state));
    record->set_mission(block);
    record->set_abandon(abandon);
    record->set_overdue(overdue);
    return record;
}

// Gives each test five rows, two DAILY and one each of CARD, GOAL and MEAL, a registered owner
// that holds no missions yet, and a record of both events in the order they fire.
class MissionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TestClock::Install();
        TestClock::Now() = 10.0f;
        // Set while the test clock stands at 10 seconds, so at 10 + s seconds the server time is
        // 1,000,000 + 1000 * s milliseconds. The pack test counts on this.
        vask::zuv::ZuvClock::set_ServerStartTime(1'000'000);
        host.Register(Kelto::New<ItemModelOwner>());
        host.AddTable("Missions", "{\"ModelList\":[" + Row(1, "DAILY", 5) + "," + Row(2, "DAILY", 1) + "," +
                                      Row(3, "CARD", 9) + "," + Row(4, "GOAL", 2) + "," + Row(5, "MEAL", 3) + "]}");
        ASSERT_NE(DomainUtil::AddItemModelsByText<MissionModelImpl>(Kelto::Str("Missions")), nullptr)
            << testing::PrintToString(testlog::Lines());
        owner = host.Register(Kelto::New<MissionOwner>());
        // Both handlers capture the fixture, so TearDown has to remove them: the events are static
        // and would otherwise call into a destroyed object.
        MissionEventsEx::GetOnMissionOwnerChange(nullptr)->Add(OwnerChange::Handler::FromLambda(
            [this](OwnerChange::Info* info) { ownerChanges.push_back(reinterpret_cast<uintptr_t>(info->Sender.Get())); }));
        MissionEventsEx::GetOnMissionStateChange(nullptr)->Add(StateChange::Handler::FromLambda(
            [this](StateChange::Info* info) { stateChanges.push_back(info->Args->Mission->ItemID - kMission); }));
        // The rules object is static and made once. Dropping it together with the loaded Lua
        // classes makes the next award request build it from the source that the running test
        // supplies.
        MissionModelImpl::lua = nullptr;
        vask::core::LuaClass::UnloadAll();
    }
    void TearDown() override
    {
        MissionEventsEx::GetOnMissionOwnerChange(nullptr)->RemoveAll();
        MissionEventsEx::GetOnMissionStateChange(nullptr)->RemoveAll();
        // The row test's hook reads a local variable by reference. Clearing it here also covers a
        // test that an ASSERT ends early.
        DomainHost::SetVipLevel(nullptr);
        MissionModelImpl::lua = nullptr;
        vask::core::LuaClass::UnloadAll();
    }
    using OwnerChange = MissionEventsEx::OwnerChange;
    using StateChange = MissionEventsEx::StateChange;

    // Loads through the same call as the game data. The list is set even when no mission is given,
    // so Load({}) means an empty list, which is not the same as a missing one.
    void Load(std::initializer_list<dto::MissionDTO*> missions)
    {
        auto* list = Kelto::New<dto::MissionListDTO>();
        list->set_missionList(Kelto::New<System::Collections::Generic::List<dto::MissionDTO*>>());
        for (dto::MissionDTO* m : missions)
            list->get_missionList()->Add(m);
        owner->LoadGameMissions(list, nullptr);
    }
    void Apply(std::initializer_list<dto::MissionAlterDTO*> alterations)
    {
        auto* body = Kelto::New<dto::BaseDTO>();
        body->set__missionAlterList(Kelto::New<System::Collections::Generic::List<dto::MissionAlterDTO*>>());
        for (dto::MissionAlterDTO* a : alterations)
            body->get__missionAlterList()->Add(a);
        // The call is static and takes no owner, so the alterations reach the fixture's owner
        // through its registration.
        MissionOwner::ApplyAlterations(body);
    }
    // The type's missions in panel order, as small ids without the base.
    std::vector<int32_t> Sorted(MissionType type)
    {
        auto* list = owner->GetMissionList(type);
        Kelto::New<CommonMissionComparer>()->Sort(list);
        std::vector<int32_t> ids;
        for (int32_t i = 0; i < list->get_Count(); ++i)
            ids.push_back(list->get_Item(i)->ItemID - kMission);
        return ids;
    }

    DomainTestHost host;
    MissionOwner* owner = nullptr;
    std::vector<uintptr_t> ownerChanges;  // addresses, compared only
    std::vector<int32_t> stateChanges;
};
}  // namespace

TEST_F(MissionTest, GameDataReplacesTheHeldMissionsOnlyWhenItCarriesAList)
{
    Load({Record(1, MissionState::ACCEPTED), Record(3, MissionState::FINISHED), Record(1, MissionState::FINISHED)});
    EXPECT_EQ(ownerChanges.size(), 1u);
    // The second record of one mission keeps the first.
    EXPECT_EQ(owner->GetMission(kMission + 1)->MissionState, MissionState::ACCEPTED);
    // Three records fired one event above: a load announces itself once, not once per mission.
    EXPECT_TRUE(owner->HasMission(kMission + 3));
    // This body has no list at all, so the held missions stay and no event fires.
    owner->LoadGameMissions(Kelto::New<dto::MissionListDTO>(), nullptr);
    EXPECT_TRUE(owner->HasMission(kMission + 1));
    EXPECT_EQ(ownerChanges.size(), 1u);
    // An empty list is still a list: it replaces everything held with nothing and fires the second
    // event.
    Load({});
    EXPECT_FALSE(owner->HasMission(kMission + 1));
    EXPECT_FALSE(owner->HasMissionOfType(MissionType::CARD));
    EXPECT_EQ(ownerChanges.size(), 2u);
}

TEST_F(MissionTest, AlterationsChangeStatesAndCountsAndRemoveFinishedBusiness)
{
    Load({Record(1, MissionState::ACCEPTED, {Condition(7, 1, 5), Condition(8, 0, 2)}), Record(2, MissionState::ACCEPTED),
          Record(3, MissionState::ACCEPTED), Record(4, MissionState::FINISHED)});
    // Drops the load's own event, so the counts below are those of the alterations.
    ownerChanges.clear();
    // The pointer is kept and read again after two alterations, so these have to change the held
    // mission in place and not put a new object in its stead.
    Mission* first = owner->GetMission(kMission + 1);

    // The same state and no mission block: nothing applies, nothing fires.
    EXPECT_FALSE(first->Update(Alter(1, MissionState::ACCEPTED)));
    Apply({Alter(1, MissionState::ACCEPTED)});
    EXPECT_TRUE(stateChanges.empty());

    // A block with equal counts still applies; one of two conditions named
    // updates that one only.
    Apply({Alter(1, MissionState::ACCEPTED, Record(1, MissionState::ACCEPTED, {Condition(7, 1, 5)}))});
    Apply({Alter(1, MissionState::ACCEPTED, Record(1, MissionState::ACCEPTED, {Condition(8, 2, 2)}))});
    EXPECT_EQ(stateChanges, (std::vector<int32_t>{1, 1}));
    // The second block names condition 8 only. Condition 7 keeps its 1 of 5, while 8 goes from 0
    // to 2 of 2 and is satisfied; both stay listed in their first order.
    EXPECT_EQ(first->GetCondition(7)->CurrentNum, 1);
    EXPECT_TRUE(first->GetCondition(8)->IsSatisfy());
    EXPECT_EQ(first->GetConditionList()->get_Count(), 2);
    EXPECT_EQ(first->GetFirstCondition()->ID, 7);
    // New counts in a held mission are a state change only. The owner's event is kept for missions
    // that come or go.
    EXPECT_TRUE(ownerChanges.empty());

    // A state change fires; abandoned, overdue and rewarded missions leave.
    Apply({Alter(2, MissionState::FINISHED), Alter(3, MissionState::ACCEPTED, nullptr, true),
           Alter(4, MissionState::FINISHED, nullptr, false, true), Alter(1, MissionState::REWARDED)});
    // After the earlier two entries come 2, now finished, and 1, now rewarded. Missions 3 and 4
    // add none: their alterations repeat the held state and carry no block, so they are removed
    // without a state event.
    EXPECT_EQ(stateChanges, (std::vector<int32_t>{1, 1, 2, 1}));
    EXPECT_TRUE(owner->GetMission(kMission + 2)->get_Finished());
    for (int32_t gone : {1, 3, 4})
        EXPECT_EQ(owner->GetMission(kMission + gone), nullptr) << gone;
    // Three removals give three events, each sent by the owner. Mission 2 finishing gives none,
    // since it stays held.
    EXPECT_EQ(ownerChanges, (std::vector<uintptr_t>(3, reinterpret_cast<uintptr_t>(owner))));

    // A mission not held: without a block nothing happens; with one it is
    // made from the block's own state.
    Apply({Alter(5, MissionState::FINISHED)});
    EXPECT_FALSE(owner->HasMission(kMission + 5));
    Apply({Alter(5, MissionState::FINISHED, Record(5, MissionState::ACCEPTED))});
    EXPECT_EQ(owner->GetMission(kMission + 5)->MissionState, MissionState::ACCEPTED);
    // The new mission is the fourth change; the attempt without a block added nothing.
    EXPECT_EQ(ownerChanges.size(), 4u);

    // A mission of no row is not held and is skipped with a line.
    testlog::Clear();
    Apply({Alter(99, MissionState::ACCEPTED, Record(99, MissionState::ACCEPTED))});
    EXPECT_FALSE(owner->HasMission(kMission + 99));
    EXPECT_TRUE(testlog::Contains(std::to_string(kMission + 99))) << testing::PrintToString(testlog::Lines());
    // Removing a mission that is not held fires nothing, so the count stays at four.
    owner->DelectMission(kMission + 99);
    EXPECT_EQ(ownerChanges.size(), 4u);
}

TEST_F(MissionTest, APackReplyKeepsTheLastPackOfATypeAndIsClosedAtBothEnds)
{
    auto* list = Kelto::New<dto::MissionPackListDTO>();
    list->set_packList(Kelto::New<System::Collections::Generic::List<dto::MissionPackDTO*>>());
    // The two packs share their type and period and differ only in item id, so the id found later
    // tells which one was kept.
    for (int32_t item : {1, 2})
    {
        auto* pack = Kelto::New<dto::MissionPackDTO>();
        pack->set_itemID(item);
        pack->set_missionType(static_cast<int32_t>(MissionType::OS_ENERGY));
        pack->set_startTime(1'002'000);
        pack->set_closeTime(1'005'000);
        list->get_packList()->Add(pack);
    }
    auto* handler = Kelto::New<MissionSOHandler>();
    auto* response = Kelto::New<vask::zuv::basal::ZuvResponse>();
    response->set_Body(list);
    response->set_Result(-1);  // failed: nothing
    // Called directly, without OnInit, so it is the handler's own check that turns the failed
    // reply away and not the subscription's filter.
    handler->GetMissionPackHandler(response);
    EXPECT_EQ(owner->GetMissionPack(MissionType::OS_ENERGY), nullptr);
    EXPECT_TRUE(ownerChanges.empty());
    // The response and its body are the same as before; only the result now counts as a success.
    response->set_Result(100);
    handler->GetMissionPackHandler(response);
    // Here the sender is the handler, while changes made by alterations are sent by the owner.
    EXPECT_EQ(ownerChanges, std::vector<uintptr_t>{reinterpret_cast<uintptr_t>(handler)});
    MissionPack* pack = owner->GetMissionPack(MissionType::OS_ENERGY);
    ASSERT_NE(pack, nullptr);
    EXPECT_EQ(pack->ItemID, 2);
    EXPECT_EQ(owner->GetMissionPack(MissionType::OS_CAMPAIGN), nullptr);
    struct Case
    {
        float seconds;  // after the clock's start
        bool open;
    };
    // The period runs from 1,002,000 to 1,005,000. At 2.0 seconds the server time equals the start
    // and the pack is still closed; 3.0 and 4.9 give 1,003,000 and about 1,004,900, which are
    // inside; 5.0 equals the close and is closed again.
    for (const Case& c : {Case{1.0f, false}, Case{2.0f, false}, Case{3.0f, true}, Case{4.9f, true}, Case{5.0f, false}})
    {
        TestClock::Now() = 10.0f + c.seconds;
        EXPECT_EQ(pack->IsOpen(), c.open) << c.seconds;
    }
    // A reply without a list still announces.
    response->set_Body(Kelto::New<dto::MissionPackListDTO>());
    handler->GetMissionPackHandler(response);
    EXPECT_EQ(ownerChanges.size(), 2u);
}

TEST_F(MissionTest, ThePanelsPutFinishedMissionsFirstThenAscendingPriority)
{
    Load({Record(1, MissionState::ACCEPTED), Record(2, MissionState::ACCEPTED), Record(3, MissionState::FINISHED),
          Record(5, MissionState::ACCEPTED)});
    // Priorities: 1 → 5, 2 → 1, 3 → 9 (finished), 5 → 3.
    EXPECT_EQ(Sorted(MissionType::DAILY), (std::vector<int32_t>{2, 1}));
    // The list mixes three types, so the order has to come from the comparer and not from the
    // grouping by type.
    std::vector<int32_t> panel;
    auto* list = Kelto::New<MissionOwner::Missions>();
    for (MissionType type : {MissionType::DAILY, MissionType::CARD, MissionType::MEAL})
        for (int32_t id : Sorted(type))
            list->Add(owner->GetMission(kMission + id));
    Kelto::New<CommonMissionComparer>()->Sort(list);
    for (int32_t i = 0; i < list->get_Count(); ++i)
        panel.push_back(list->get_Item(i)->ItemID - kMission);
    // Mission 3 leads although its 9 is the highest priority number, because it is finished. The
    // others follow by 1, 3 and 5, which are missions 2, 5 and 1.
    EXPECT_EQ(panel, (std::vector<int32_t>{3, 2, 5, 1}));
    // A finished mission's reward re-sorts the panel.
    Apply({Alter(1, MissionState::FINISHED)});
    // Mission 1 has priority 5 against mission 2's 1, so only its new finished state can bring it
    // to the front.
    list = owner->GetMissionList(MissionType::DAILY);
    Kelto::New<CommonMissionComparer>()->Sort(list);
    EXPECT_EQ(list->get_Item(0)->ItemID, kMission + 1);
    // A negative result puts the first argument first. The activity order agrees here: finished 3
    // before 2, then priority 1 before 3.
    auto* activity = Kelto::New<ActivityMissionComparer>();
    EXPECT_LT(activity->Compare(owner->GetMission(kMission + 3), owner->GetMission(kMission + 2)), 0);
    EXPECT_LT(activity->Compare(owner->GetMission(kMission + 2), owner->GetMission(kMission + 5)), 0);
    auto* types = Kelto::New<MissionOwner::Types>();
    // No types, no match. GOAL does not match either, as no goal mission was loaded; CARD then
    // does through mission 3, so one finished mission under any listed type is enough.
    EXPECT_FALSE(owner->HasFinishedMission(types));
    types->Add(MissionType::GOAL);
    EXPECT_FALSE(owner->HasFinishedMission(types));
    types->Add(MissionType::CARD);
    EXPECT_TRUE(owner->HasFinishedMission(types));
    EXPECT_TRUE(MissionTypes::CheckNeedToShowCommonMissionReward(MissionType::MEAL));
    EXPECT_FALSE(MissionTypes::CheckNeedToShowCommonMissionReward(MissionType::GOAL));
    EXPECT_TRUE(MissionTypes::CheckNeedToShowGoodsMissionReward(MissionType::GOAL));
    EXPECT_TRUE(MissionTypes::CheckNeedToShowGoodsMissionReward(MissionType::OS_ENERGY));
    EXPECT_FALSE(MissionTypes::CheckNeedToShowGoodsMissionReward(MissionType::CARD));
}

TEST_F(MissionTest, RowsAnswerTheirOperationRewardsAndGroups)
{
    // Three goal rows cover the forms of the operation text: a member's name, the placeholder and
    // an empty text. Row 1 from SetUp adds the fourth, no such column at all.
    host.AddTable("More", "{\"ModelList\":[" +
                              Row(10, "GOAL", 0, std::string(R"(,"OperationType":"OPEN_SHOP","AwardAliasList":["coin","gem"])")) +
                              "," + Row(11, "GOAL", 0, std::string(R"(,"OperationType":")") + L::kMissionNoOperation + "\"") +
                              "," + Row(12, "GOAL", 0, R"(,"OperationType":"","AwardAliasList":["coin"])") + "]}");
    // The award aliases coin and gem need rows of their own, registered before a pack is asked
    // for.
    host.AddTable("Awarded", R"({"ModelList":[{"ItemID":1010000002,"Alias":"coin","Name":"Coin"},)"
                             R"({"ItemID":1010000001,"Alias":"gem","Name":"Gem"}]})");
    ASSERT_NE(DomainUtil::AddItemModelsByText<MissionModelImpl>(Kelto::Str("More")), nullptr);
    ASSERT_NE(DomainUtil::AddItemModelsByText<vask::zuv::basal::domain::ResourceModelImpl>(Kelto::Str("Awarded")), nullptr);
    auto* shop = DomainUtil::GetModel<MissionModel>(kMission + 10);
    EXPECT_EQ(shop->GetMissionOperationType(), MissionOperationType::OPEN_SHOP);
    for (int32_t id : {11, 12, 1})
        EXPECT_FALSE(DomainUtil::GetModel<MissionModel>(kMission + id)->HasOperation()) << id;

    int32_t vip = 3;
    // The level is read through the reference at each call, so changing vip below takes effect
    // without a new hook.
    DomainHost::SetVipLevel(DomainHost::VipLevel::FromLambda([&vip] { return vip; }));
    const std::string name = L::kMissionRewardRulesClass;
    // Builds the start of a rule's name from the prefix, the row's id and the separator; the
    // award's index is appended in the source below. The colon makes Lua pass the rules object as
    // a hidden first argument, so vip is the first one written out.
    const std::string fn = std::string("function ") + name + ":" + L::kMissionRewardPrefix + std::to_string(kMission + 10) +
                           L::kMissionRewardSeparator;
    // The source has to be in place before the first pack is requested, because the rules object
    // is made then. The constructor returns an object that finds its functions in the class table.
    // Award 0 pays 100 per VIP level, and award 1 raises an error.
    vask::core::LuaClass::AddSrc(Kelto::Str(name),
                                 Kelto::Str(name + " = {}\nfunction " + name + "." + L::kLuaConstructor +
                                            "(cls) return setmetatable({}, {__index = cls}) end\n" + fn +
                                            "0(vip) return 100 * vip end\n" + fn + "1(vip) error('broken') end\n"));
    // The broken rule logs its error on each request; this sink swallows those lines.
    vask::core::LuaTable::SetLogSink(vask::core::LuaTable::LogSink::FromLambda([](int32_t, System::String*) {}));
    auto* awards = shop->GetAwardPack()->GetAwardList();
    ASSERT_EQ(awards->get_Count(), 2);
    // 100 * 3 for the level set above.
    EXPECT_EQ(awards->get_Item(0)->get_Num(), 300);
    EXPECT_EQ(awards->get_Item(1)->get_Num(), 0);  // the failing function
    vip = 5;
    // Amounts are not kept from the first pack: a new one calls the rules again, and level 5 gives
    // 500.
    EXPECT_EQ(shop->GetAwardPack()->GetAwardList()->get_Item(0)->get_Num(), 500);
    // Row 1 names no awards. Its pack is empty, not null, and needs no rule.
    EXPECT_EQ(DomainUtil::GetModel<MissionModel>(kMission + 1)->GetAwardPack()->get_AwardNum(), 0);

    // Rows are grouped once, in the registry's order.
    auto* models = Kelto::New<MissionModelOwner>();
    auto* goal = models->GetModelList(MissionType::GOAL);
    // Row 4 from SetUp, then 10, 11 and 12 in the order they were added, which puts row 10 at
    // index 1.
    ASSERT_EQ(goal->get_Count(), 4);
    EXPECT_EQ(goal->get_Item(1)->get_ItemID(), kMission + 10);
    EXPECT_EQ(models->GetModelList(MissionType::DAILY)->get_Count(), 2);
    // A type without rows answers with an empty list and not null.
    EXPECT_EQ(models->GetModelList(MissionType::LEVEL_GIFT)->get_Count(), 0);
    // Asking for the empty type just before must not start a second grouping, which would append
    // every row again and make this 8.
    EXPECT_EQ(models->GetModelList(MissionType::GOAL)->get_Count(), 4);
}

// The activities' mission types are members: their rows read by name.
TEST_F(MissionTest, TheActivitiesMissionTypesReadByName)
{
    // Each type's name in the table beside the number its member must have.
    const std::pair<const char*, int32_t> types[] = {{"OS_DAILY_PAY_PLAN", 9},
                                                     {"OS_ACCUMULATE_PAY_PLAN", 11},
                                                     {"DAILY_PAY_PLAN_ACTIVITY", 13},
                                                     {"ACCUMULATE_PAY_PLAN_ACTIVITY", 14}};
    std::string rows;
    // The ids are the value plus 40, so 49, 51, 53 and 54, clear of the fixture's rows 1 to 5. The
    // comma goes before every row but the first.
    for (const auto& [name, value] : types)
        rows += (rows.empty() ? "" : ",") + Row(value + 40, name, 0);
    host.AddTable("ActivityRows", "{\"ModelList\":[" + rows + "]}");
    ASSERT_NE(DomainUtil::AddItemModelsByText<MissionModelImpl>(Kelto::Str("ActivityRows")), nullptr);
    auto* models = Kelto::New<MissionModelOwner>();
    for (const auto& [name, value] : types)
    {
        EXPECT_EQ(static_cast<int32_t>(DomainUtil::GetModel<MissionModel>(kMission + value + 40)->GetMissionType()),
                  value)
            << name;
        // One row per type shows that grouping files these rows as well, and under the same number
        // that the name was read as.
        EXPECT_EQ(models->GetModelList(static_cast<MissionType>(value))->get_Count(), 1) << name;
    }
}

// A mission row's binary form carries every column under its tag, in the
// order of the columns, and reads back whole.
TEST(MissionModelBinary, EveryColumnTravelsUnderItsTagInColumnOrder)
{
    // This test does not use the fixture, so it starts the runtime itself.
    Kelto::Initialize();
    auto* row = Kelto::New<MissionModelImpl>();
    row->MissionType = Kelto::Str("DAILY");
    row->AcceptLevel = 12;
    row->ItemID = 1031000007;
    row->Alias = Kelto::Str("daily_7");
    row->AwardAliasList = Kelto::New<MissionModelImpl::Texts>();
    row->AwardAliasList->Add(Kelto::Str("coin"));
    row->OperationParam = Kelto::New<MissionModelImpl::Texts>();
    row->IconID = 4;
    row->Priority = 3;
    vask::core::ByteArray* bytes = row->Serialize()->ToByteArray();

    vask::core::MessageInfo* info = vask::core::MessageMapping::GetInfo(MissionModelImpl::KeltoStaticClass());
    ASSERT_NE(info, nullptr);
    std::vector<int32_t> tags;
    // Collects the tags in the order the mapping lists them. The comparison is with 1 to 18 in
    // sequence, so a new, missing or moved column fails here until the expected range follows it.
    for (int32_t i = 0; i < info->get_FieldDescList()->get_Count(); ++i)
        tags.push_back(info->get_FieldDescList()->get_Item(i)->get_FieldID());
    std::vector<int32_t> expected;
    for (int32_t tag = 1; tag <= 18; ++tag)
        expected.push_back(tag);
    EXPECT_EQ(tags, expected);

    // The window spans the whole array. Deserialize takes it by reference and moves it along, so a
    // count of 0 afterwards means that every byte was consumed.
    vask::core::ArraySegment window{bytes, 0, bytes->m_Length};
    auto* read = Kelto::New<MissionModelImpl>();
    read->Deserialize(window);
    EXPECT_EQ(window.count, 0);
    EXPECT_EQ(read->MissionType->ToUTF8(), "DAILY");
    EXPECT_EQ(read->AcceptLevel, 12);
    EXPECT_EQ(read->ItemID, 1031000007);
    EXPECT_EQ(read->Alias->ToUTF8(), "daily_7");
    ASSERT_NE(read->AwardAliasList, nullptr);
    ASSERT_EQ(read->AwardAliasList->get_Count(), 1);
    EXPECT_EQ(read->AwardAliasList->get_Item(0)->ToUTF8(), "coin");
    EXPECT_EQ(read->IconID, 4);
    EXPECT_EQ(read->Priority, 3);
}
