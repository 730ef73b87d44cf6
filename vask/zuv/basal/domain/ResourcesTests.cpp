// Resources: recovery steps on the server clock, the owner's updates and
// their events, the time to the cap, the purchase formula and the first
// step of the alteration block, and the purchase replies and prices.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "Tests/Runtime/Kelto/KeltoTestSupport.h"
#include "Tests/vask/core/ProtoTestSupport.h"
#include "Tests/vask/zuv/DomainTestSupport.h"
#include "Tests/vask/zuv/ZuvTestClock.h"
#include "vask/dto/ActionResultDTO.h"
#include "vask/dto/BaseDTO.h"
#include "vask/dto/DemandResultDTO.h"
#include "vask/dto/ResourcesAlterDTO.h"
#include "vask/dto/ResourcesBuyDTO.h"
#include "vask/dto/ResourcesBuyListDTO.h"
#include "vask/dto/ResourcesDTO.h"
#include "vask/dto/ResourcesListDTO.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/domain/ResourceModel.h"
#include "vask/zuv/basal/domain/Resources.h"
#include "vask/zuv/basal/domain/ZuvDomainLiterals.h"
#include "vask/zuv/basal/server/DTOHandler.h"
#include "vask/zuv/basal/shared/MainEvents.h"
#include "vask/zuv/core/lua/LuaBinding.h"
#include "vask/zuv/core/lua/ZuvLuaLiterals.h"

using namespace vask::zuv::basal::domain;
using Kelto::testing::RaisedClass;
using vask::zuv::MainEvents;
using vask::zuv::ResourceChangedArgs;
using vask::zuv::testing::DomainTestHost;
using vask::zuv::testing::TestClock;
namespace L = LudraLiterals;

namespace
{
// Builds a full record from what the tests vary: amount, cap, period and time left, both times in
// milliseconds. The other counters are fixed, so a test can check that they arrived without
// setting them.
dto::ResourcesDTO* Full(ResourcesType type, int32_t number, int32_t max, int32_t period, int64_t left)
{
    auto* record = Kelto::New<dto::ResourcesDTO>();
    record->set_resType(static_cast<int32_t>(type));
    record->set_number(number);
    record->set_maxNumber(max);
    record->set_recoverPoint(period);
    record->set_nextRcoverTime(left);
    record->set_buyTime(2);
    record->set_buyMaxTime(5);
    // 2^40 does not fit into 32 bits, and a copy cut to 32 bits would read 0, so the checks for
    // this value also prove that the total stays 64-bit on its way.
    record->set_addUpNumber(int64_t{1} << 40);
    record->set_recoverNum(7);
    record->set_lastRecoverAt(123456);
    return record;
}

// Takes the type as a plain number so that tests can pass one that has no resource. Its counters
// (3, 9 and 777) differ from those of Full (2, 5 and 123456), so a test can tell which record was
// applied last.
dto::ResourcesAlterDTO* Alter(int32_t type, int32_t current, int32_t max, int64_t left)
{
    auto* record = Kelto::New<dto::ResourcesAlterDTO>();
    record->set_resType(type);
    record->set_current(current);
    record->set_maxNum(max);
    record->set_nextRcoverTime(left);
    record->set_buyTime(3);
    record->set_buyMaxTime(9);
    record->set_recoverAt(777);
    return record;
}

// The fixture gives each test a fresh registry and owner, a clock that moves only through Pass,
// and a log of the change events. Time and frames are separate: Pass alone changes no resource,
// and the effect shows once the host's runner runs a frame.
class ResourcesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TestClock::Install();
        // The clock counts seconds in a float, which holds whole seconds exactly at this size.
        // That is why the tests can compare the milliseconds left for equality.
        TestClock::Now() = 10.0f;
        vask::zuv::ZuvClock::set_ServerStartTime(1'000'000'000);
        registry = host.Register(Kelto::New<ItemModelOwner>());
        owner = host.Register(Kelto::New<ResourceOwner>());
        // The handler captures the fixture and hangs on the shared events object, so TearDown has
        // to remove it before the fixture is destroyed.
        MainEvents::get_INS()->onResourceChanged->Add(
            MainEvents::E<ResourceChangedArgs*>::Handler::FromLambda([this](MainEvents::E<ResourceChangedArgs*>::Info* info) {
                heard.push_back(info->Args->GetResourcesType());
                senders.push_back(reinterpret_cast<uintptr_t>(info->Sender.Get()));
            }));
        // The rules object is kept in a static and the Lua classes are loaded globally. Both are
        // cleared before and after a test, or the formulas of one test would answer in the next.
        ResourceModelImpl::lua = nullptr;
        vask::core::LuaClass::UnloadAll();
    }
    void TearDown() override
    {
        MainEvents::get_INS()->onResourceChanged->RemoveAll();
        ResourceModelImpl::lua = nullptr;
        vask::core::LuaClass::UnloadAll();
    }
    // Moves the server clock on by whole seconds.
    void Pass(int seconds) { TestClock::Now() += static_cast<float>(seconds); }
    Resource* Energy() { return owner->GetResourceByType(ResourcesType::ENERGY); }
    // Registers a Lua source for the purchase rules: an empty class table, a constructor whose
    // objects look up missing fields in that table, then the functions in body. The table has to
    // come first because body adds its functions to it. Call this before the test's first formula.
    void Rules(const std::string& body)
    {
        const std::string name = L::kResourceRulesClass;
        vask::core::LuaClass::AddSrc(Kelto::Str(name), Kelto::Str(name + " = {}\nfunction " + name + "." + L::kLuaConstructor +
                                                             "(cls) return setmetatable({}, {__index = cls}) end\n" + body));
    }

    DomainTestHost host;
    ItemModelOwner* registry = nullptr;
    ResourceOwner* owner = nullptr;
    // Types in the order their events fired; senders has the matching sender at the same index.
    std::vector<ResourcesType> heard;
    std::vector<uintptr_t> senders;  // addresses, compared only
};
}  // namespace

TEST_F(ResourcesTest, TheOwnerHoldsOneResourceOfEveryTypeInAscendingOrder)
{
    auto* map = owner->get_ResourceMap();
    ASSERT_EQ(map->get_Count(), 16);
    // Starting at 0 and asking for a strictly greater ID at each entry proves three things at
    // once: the IDs are positive, ascending and free of duplicates.
    int32_t last = 0;
    for (auto entry : *map)
    {
        Resource* resource = entry.Value;
        EXPECT_GT(resource->get_ItemID(), last);
        EXPECT_EQ(resource->get_ItemID(), static_cast<int32_t>(entry.Key));
        EXPECT_EQ(resource->get_ItemType(), ZuvItemType::RESOURCES);
        EXPECT_EQ(resource->get_ID(), resource->get_ItemID());
        EXPECT_EQ(resource->get_Number(), 0);
        last = resource->get_ItemID();
    }
    // No ResourcesType member has this number. The three lookups answer differently for it: the
    // amount reads 0, HasResource says no, and GetResourceByType raises, so code that is unsure of
    // a type has to ask first.
    EXPECT_EQ(owner->GetResourceNum(static_cast<ResourcesType>(1010000011)), 0);
    EXPECT_FALSE(owner->HasResource(static_cast<ResourcesType>(1010000011)));
    EXPECT_EQ(RaisedClass([this] { owner->GetResourceByType(static_cast<ResourcesType>(1010000011)); }), "KeyNotFoundException");
    EXPECT_EQ(DomainUtil::get_ResourceOwner(), owner);
}

TEST_F(ResourcesTest, ARecoveryStepAddsOneUnitOnceItsTimeIsUpAndStartsAWholePeriod)
{
    Resource* energy = Energy();
    // Two units below the cap, with a period of 300000 ms (five minutes) and one second left, so
    // that the first step comes soon and the second needs a whole period.
    energy->Update(Full(ResourcesType::ENERGY, 10, 12, 300000, 1000));
    EXPECT_EQ(energy->get_Number(), 10);
    EXPECT_EQ(energy->get_BuyTime(), 2);
    EXPECT_EQ(energy->get_AddUpNumber(), int64_t{1} << 40);
    EXPECT_EQ(energy->get_RecoverNum(), 7);
    EXPECT_EQ(energy->get_LastRecoverAt(), 123456);
    EXPECT_TRUE(energy->IsCounting());
    EXPECT_TRUE(heard.empty());  // a full record fires nothing

    host.runner.Frames(3);  // no time passed
    EXPECT_EQ(energy->GetRecoverTime(), 1000);
    // 2000 ms pass with 1000 left, which takes the countdown below 0 and adds one unit: 10 becomes
    // 11. The surplus second is not credited, so the next countdown is 300000 and not 299000.
    Pass(2);
    host.runner.Frame();
    EXPECT_EQ(energy->get_Number(), 11);
    EXPECT_EQ(heard, std::vector<ResourcesType>{ResourcesType::ENERGY});
    // A recovery step names the resource itself as sender. Resource has two bases, so the pointer
    // is cast to System::Object first; the comparison is between the addresses of that same base.
    EXPECT_EQ(senders[0], reinterpret_cast<uintptr_t>(static_cast<System::Object*>(energy)));
    EXPECT_EQ(energy->GetRecoverTime(), 300000);

    // Several periods pass while one unit is missing: one step, one unit.
    Pass(3 * 300);
    // The 900 seconds cover three periods, but the first frame takes them off in one go and adds a
    // single unit, 11 to 12. That is the cap, so the other four frames leave the amount and the
    // whole period alone.
    host.runner.Frames(5);
    EXPECT_EQ(energy->get_Number(), 12);
    EXPECT_EQ(heard.size(), 2u);
    EXPECT_EQ(energy->GetRecoverTime(), 300000);
    // Two more periods at the cap must neither add a unit nor fire an event, and no waiting time
    // may build up for a later spending.
    Pass(600);
    host.runner.Frames(3);
    EXPECT_EQ(energy->get_Number(), 12);
    EXPECT_EQ(heard.size(), 2u);
    EXPECT_EQ(energy->GetRecoverTime(), 300000);
}

// Follows one countdown through the records that can change it: an alteration, a second full
// record, and a full record without a period.
TEST_F(ResourcesTest, AnAlterationReplacesTheCountdownAndARepeatedFullRecordLeavesOneFiber)
{
    Resource* energy = Energy();
    energy->Update(Full(ResourcesType::ENERGY, 5, 12, 60000, 30000));
    host.runner.Frame();
    Pass(10);
    host.runner.Frame();
    // 30000 ms were left and ten seconds passed, which leaves 20000.
    EXPECT_EQ(energy->GetRecoverTime(), 20000);

    // Spending: the new amount and time left, measured from now on.
    owner->UpdateResource(Alter(static_cast<int32_t>(ResourcesType::ENERGY), 3, 12, 50000));
    EXPECT_EQ(energy->get_Number(), 3);
    EXPECT_EQ(energy->get_BuyTime(), 3);
    EXPECT_EQ(energy->get_BuyMaxTime(), 9);
    EXPECT_EQ(energy->get_LastRecoverAt(), 777);
    EXPECT_EQ(energy->get_RecoverPoint(), 60000);  // kept
    EXPECT_EQ(energy->get_AddUpNumber(), int64_t{1} << 40);
    EXPECT_EQ(heard, std::vector<ResourcesType>{ResourcesType::ENERGY});
    // A change made through the owner has the owner as sender, unlike a recovery step. Listeners
    // can tell the two apart by it.
    EXPECT_EQ(senders[0], reinterpret_cast<uintptr_t>(static_cast<System::Object*>(owner)));
    host.runner.Frame();
    // No time has passed since the alteration, so the frame takes nothing off the new 50000.
    EXPECT_EQ(energy->GetRecoverTime(), 50000);

    // A second full record restarts the count: the old fiber ends, so time
    // is taken off once per frame.
    const uint32_t firstFiber = energy->countFiber;
    // The fiber's identifier was saved beforehand because this call replaces countFiber with that
    // of the new fiber.
    energy->Update(Full(ResourcesType::ENERGY, 3, 12, 60000, 40000));
    EXPECT_FALSE(host.runner.Running(firstFiber));
    host.runner.Frame();
    Pass(5);
    host.runner.Frame();
    // One fiber takes the five seconds off once: 40000 - 5000 = 35000.
    EXPECT_EQ(energy->GetRecoverTime(), 35000);
    // One without a period ends the count.
    energy->Update(Full(ResourcesType::ENERGY, 3, 12, 0, 40000));
    EXPECT_FALSE(energy->IsCounting());
    Pass(100);
    host.runner.Frames(2);
    // 100 seconds are more than the 40 in the record, and the amount is below the cap, so a fiber
    // still running would have made this 4.
    EXPECT_EQ(energy->get_Number(), 3);
}

TEST_F(ResourcesTest, TheTimeToTheCapIsSixtyFourBit)
{
    struct Case
    {
        int32_t number, max, period;
        int64_t left, total;
    };
    // Below the cap the total is the time left plus one period for each missing unit after the
    // first: 7 of 10 gives 5000 + 2 * 60000 = 125000. At or above the cap it is 0, whatever time
    // is left. In the last row 2^32 - 1 units are missing, so even the subtraction of the two
    // amounts has to be done in 64 bits.
    const Case cases[] = {
        {7, 10, 60000, 5000, 125000},
        {10, 10, 60000, 5000, 0},
        {11, 10, 60000, 5000, 0},
        {9, 10, 60000, 5000, 5000},
        {0, std::numeric_limits<int32_t>::max(), 300000, 1000, 1000 + int64_t{2147483646} * 300000},
        {std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), 1000, 0, (int64_t{1} << 32) * 1000 - 2000},
    };
    for (const Case& c : cases)
    {
        Resource* coin = owner->GetResourceByType(ResourcesType::COIN);
        // The record carries period 0 so that no fiber starts. The period is then set directly,
        // which gives the calculation its value without starting a count.
        coin->Update(Full(ResourcesType::COIN, c.number, c.max, 0, c.left));
        coin->set_RecoverPoint(c.period);
        EXPECT_EQ(coin->GetTotalRecoverTime(), c.total) << c.number << " of " << c.max;
    }
}

TEST_F(ResourcesTest, OwnerUpdatesOfAnUnknownTypeChangeNothingAndFireNothing)
{
    const int32_t unknown = 1010000011;
    owner->UpdateResource(Alter(unknown, 5, 5, 0));
    auto* buy = Kelto::New<dto::ResourcesBuyDTO>();
    buy->set_resType(unknown);
    owner->UpdateResource(buy);
    owner->ChangeResource(static_cast<ResourcesType>(unknown), 5);
    EXPECT_TRUE(heard.empty());
    // The updates must not create a resource for the unknown type either.
    EXPECT_FALSE(owner->HasResource(static_cast<ResourcesType>(unknown)));

    buy->set_resType(static_cast<int32_t>(ResourcesType::COIN));
    buy->set_buyTime(4);
    buy->set_buyMaxTime(6);
    owner->UpdateResource(buy);
    Resource* coin = owner->GetResourceByType(ResourcesType::COIN);
    EXPECT_EQ(coin->get_BuyTime(), 4);
    EXPECT_EQ(coin->get_BuyMaxTime(), 6);
    EXPECT_EQ(heard.size(), 1u);

    // Changes are signed and held to the 32-bit range.
    owner->ChangeResource(ResourcesType::COIN, -3);
    // The purchase record left the amount at 0, so the change gives 0 - 3 = -3: the lower limit is
    // that of the 32-bit type, not 0.
    EXPECT_EQ(coin->get_Number(), -3);
    // One below the maximum, a change of 10 would pass the range and wrap to a negative amount; it
    // has to stop at the maximum. The mirrored case at the minimum follows.
    coin->set_Number(std::numeric_limits<int32_t>::max() - 1);
    owner->ChangeResource(ResourcesType::COIN, 10);
    EXPECT_EQ(coin->get_Number(), std::numeric_limits<int32_t>::max());
    coin->set_Number(std::numeric_limits<int32_t>::min() + 1);
    owner->ChangeResource(ResourcesType::COIN, -10);
    EXPECT_EQ(coin->get_Number(), std::numeric_limits<int32_t>::min());
    // One event from the purchase record and three from the changes. The two held at a limit fire
    // as well, while set_Number fires nothing.
    EXPECT_EQ(heard.size(), 4u);
}

TEST_F(ResourcesTest, TheGameDataListFillsItsResourcesAndSkipsUnknownTypesWithALogLine)
{
    auto* list = Kelto::New<dto::ResourcesListDTO>();
    owner->UpdateResources(list);  // no list: nothing
    list->set_resourcesList(Kelto::New<System::Collections::Generic::List<dto::ResourcesDTO*>>());
    list->get_resourcesList()->Add(Full(ResourcesType::DIAMOND, 50, 0, 0, 0));
    // The unknown type stands between two known ones, so the check on SKILL_POINT proves that the
    // loop goes on after skipping it.
    list->get_resourcesList()->Add(Full(static_cast<ResourcesType>(1010000099), 1, 1, 1000, 0));
    list->get_resourcesList()->Add(Full(ResourcesType::SKILL_POINT, 3, 10, 1000, 500));
    owner->UpdateResources(list);
    EXPECT_EQ(owner->GetResourceNum(ResourcesType::DIAMOND), 50);
    // DIAMOND came with period 0 and gets no fiber; SKILL_POINT has a period of 1000 and does.
    EXPECT_FALSE(owner->GetResourceByType(ResourcesType::DIAMOND)->IsCounting());
    EXPECT_TRUE(owner->GetResourceByType(ResourcesType::SKILL_POINT)->IsCounting());
    EXPECT_TRUE(testlog::Contains("1010000099")) << testing::PrintToString(testlog::Lines());
    EXPECT_TRUE(heard.empty());
}

TEST_F(ResourcesTest, TheAlterationBlocksFirstStepReachesTheRegisteredOwner)
{
    // The step is installed in the handler itself, outside the fixture, so the test takes it out
    // again at its end.
    ResourceOwner::InstallAlterStep();
    auto* body = Kelto::New<dto::BaseDTO>();
    vask::zuv::main::DTOHandler::HandleDTO(body);  // no alterations
    EXPECT_TRUE(heard.empty());
    auto* alterations = Kelto::New<System::Collections::Generic::List<dto::ResourcesAlterDTO*>>();
    alterations->Add(Alter(static_cast<int32_t>(ResourcesType::COIN), 40, 0, 0));
    alterations->Add(Alter(1010000011, 40, 0, 0));
    alterations->Add(Alter(static_cast<int32_t>(ResourcesType::DIAMOND), 8, 0, 0));
    body->set__resourcesAlterList(alterations);
    vask::zuv::main::DTOHandler::HandleDTO(body);
    EXPECT_EQ(owner->GetResourceNum(ResourcesType::COIN), 40);
    EXPECT_EQ(owner->GetResourceNum(ResourcesType::DIAMOND), 8);
    // Events follow the order of the list, and the unknown type between COIN and DIAMOND leaves no
    // trace.
    EXPECT_EQ(heard, (std::vector<ResourcesType>{ResourcesType::COIN, ResourcesType::DIAMOND}));
    // Without a registered owner the step does nothing.
    host.Unregister<ResourceOwner>();
    vask::zuv::main::DTOHandler::HandleDTO(body);
    // The same alterations were handled again and nothing fired: the step looks up the owner when
    // it runs and does not hold on to the one from its installation.
    EXPECT_EQ(heard.size(), 2u);
    vask::zuv::main::DTOHandler::SetStep(1, nullptr);
}

TEST_F(ResourcesTest, ARowReadsItsGradeByNameAndItsPurchaseFormulaFromTheRules)
{
    host.AddTable("Resources", R"({"ModelList":[{"ItemID":1010000002,"Alias":"coin","Name":"Coin","Desc":"Money",)"
                               R"("GainPathDesc":"Shops","Quality":"PURPLE","BuyCostAliasList":["diamond"]}]})");
    ASSERT_NE(DomainUtil::AddItemModelsByText<ResourceModelImpl>(Kelto::Str("Resources")), nullptr)
        << testing::PrintToString(testlog::Lines());
    auto* row = registry->GetModel<ResourceModelImpl>(1010000002);
    EXPECT_EQ(row->GetQuality(), Quality::PURPLE);
    EXPECT_EQ(row->get_Quality()->ToUTF8(), "PURPLE");
    EXPECT_EQ(row->get_ItemType(), ZuvItemType::RESOURCES);
    EXPECT_EQ(row->BuyCostAliasList->get_Item(0)->ToUTF8(), "diamond");

    Resource* coin = owner->GetResourceByType(ResourcesType::COIN);
    EXPECT_EQ(coin->GetModel(), static_cast<ResourceModel*>(row));
    EXPECT_EQ(coin->get_GainPathDesc()->ToUTF8(), "Shops");
    coin->set_BuyTime(3);
    // The formula receives the resource's BuyTime as n and the host's player level: 1000 * 20 + 3
    // = 20003. The item ID is part of the Lua function's name, so a row finds its own formula by
    // its ID.
    host.level = 20;
    Rules(std::string("function ") + L::kResourceRulesClass + ":" + L::kResourceBaseBuyPrefix +
          "1010000002(n, level) return 1000 * level + n end\n");
    EXPECT_EQ(coin->GetBaseBuyNum(), 20003);
    // A formula the rules lack is logged by the binding and gives 0.
    EXPECT_EQ(row->GetBaseBuyNum(1), 20001);
    // This row is used directly and never added to the registry. It has to stay that way, since
    // the checks below rely on the ENERGY type having no row.
    auto* energyRow = Kelto::New<ResourceModelImpl>();
    energyRow->ItemID = 1010000003;
    EXPECT_EQ(energyRow->GetBaseBuyNum(1), 0);

    // A resource whose type has no row raises the registry's error.
    EXPECT_EQ(RaisedClass([this] { Energy()->GetModel(); }), "ArgumentException");
    // An unknown grade fails the table.
    host.AddTable("BadGrade", R"({"ModelList":[{"ItemID":1010000003,"Alias":"energy","Quality":"SILVER"}]})");
    EXPECT_EQ(DomainUtil::AddItemModelsByText<ResourceModelImpl>(Kelto::Str("BadGrade")), nullptr);
    // The failed table must leave no row behind in the registry.
    EXPECT_FALSE(registry->HasModel(1010000003));
}

TEST_F(ResourcesTest, ARowRoundTripsThroughItsBinaryForm)
{
    auto* row = Kelto::New<ResourceModelImpl>();
    row->ItemID = 1010000001;
    row->Alias = Kelto::Str("diamond");
    row->Name = Kelto::Str("Diamond");
    row->set_Quality(Kelto::Str("GOLD"));
    row->BuyCostAliasList = Kelto::New<System::Collections::Generic::List<System::String*>>();
    row->BuyCostAliasList->Add(Kelto::Str("coin"));
    vask::core::ByteArray* bytes = row->Serialize()->ToByteArray();
    // The checked grade travels in its column's place, before the costs.
    EXPECT_EQ(vask::core::testing::MemberTags(ResourceModelImpl::KeltoStaticClass()), vask::core::testing::TagsUpTo(7));
    vask::core::ArraySegment window{bytes, 0, bytes->m_Length};
    auto* read = Kelto::New<ResourceModelImpl>();
    read->Deserialize(window);
    // Deserialize takes what it reads off the window, so a count of 0 means that the whole form
    // was consumed, with no bytes left over.
    EXPECT_EQ(window.count, 0);
    EXPECT_EQ(read->ItemID, 1010000001);
    EXPECT_EQ(read->Alias->ToUTF8(), "diamond");
    EXPECT_EQ(read->GetQuality(), Quality::GOLD);
    EXPECT_EQ(read->BuyCostAliasList->get_Item(0)->ToUTF8(), "coin");
}

TEST_F(ResourcesTest, SixTypesHaveDisplayNames)
{
    for (ResourcesType type : {ResourcesType::COIN, ResourcesType::DIAMOND, ResourcesType::ENERGY, ResourcesType::SKILL_POINT,
                               ResourcesType::TOTEM_SKILL_POINT, ResourcesType::COLOSSEO_CHALLENGE_TIME})
        EXPECT_FALSE(ResourcesTypes::GetDesc(type)->ToUTF8().empty());
    EXPECT_EQ(RaisedClass([] { ResourcesTypes::GetDesc(ResourcesType::GVG_ACTION_POINT); }), "KeyNotFoundException");
}

// Covers prices from both sides: those a row works out from its aliases and the Lua rules, and the
// one the server sends in a purchase reply.
TEST_F(ResourcesTest, APurchaseReplyStoresTheNextPriceAndAppliesItsCountersAndTheCostFormulasNameTheirItems)
{
    auto* diamondRow = Kelto::New<ResourceModelImpl>();
    diamondRow->ItemID = static_cast<int32_t>(ResourcesType::DIAMOND);
    diamondRow->Alias = Kelto::Str("diamond");
    // The rows are registered under their aliases because the cost list names items by alias, and
    // these have to resolve to item IDs.
    registry->AddModel(diamondRow);
    auto* coinRow = Kelto::New<ResourceModelImpl>();
    coinRow->ItemID = static_cast<int32_t>(ResourcesType::COIN);
    coinRow->Alias = Kelto::Str("coin");
    registry->AddModel(coinRow);

    // No aliases: no cost, and no rules are loaded (none are registered).
    EXPECT_EQ(coinRow->GetBuyCosts(1)->get_Count(), 0);
    EXPECT_EQ(ResourceModelImpl::lua, nullptr);
    coinRow->BuyCostAliasList = Kelto::New<System::Collections::Generic::List<System::String*>>();
    coinRow->BuyCostAliasList->Add(Kelto::Str("diamond"));
    coinRow->BuyCostAliasList->Add(Kelto::Str("coin"));
    // The name of a cost function is made of the prefix, the item ID, the separator and the
    // position of the alias in the list, so the order of the aliases decides which formula prices
    // which item.
    const std::string fn = std::string("function ") + L::kResourceRulesClass + ":" + L::kResourceBuyCostPrefix + "1010000002" +
                           L::kResourceBuyCostSeparator;
    // For two earlier purchases, position 0 (diamond) costs 10 * (2 + 1) = 30, and position 1
    // (coin) costs 7 whatever the count.
    Rules(fn + "0(n) return 10 * (n + 1) end\n" + fn + "1(n) return 7 end\n");
    auto* costs = coinRow->GetBuyCosts(2);
    ASSERT_EQ(costs->get_Count(), 2);
    EXPECT_EQ(costs->get_Item(0)->GetItemID(), static_cast<int32_t>(ResourcesType::DIAMOND));
    EXPECT_EQ(costs->get_Item(0)->GetExpectValue(), 30);
    EXPECT_EQ(costs->get_Item(1)->GetExpectValue(), 7);
    EXPECT_EQ(costs->get_Item(1)->GetDemandType(), ZuvDemandType::COST_DEMAND);

    Resource* coin = owner->GetResourceByType(ResourcesType::COIN);
    EXPECT_EQ(RaisedClass([coin] { coin->GetBuyCosts(); }), "InvalidOperationException");
    std::vector<std::string> bought;
    // The handler writes to the local list bought, and TearDown clears only onResourceChanged. It
    // must therefore be removed before the test returns; a fatal assertion placed between here and
    // the removal would skip it.
    MainEvents::get_INS()->onResourceBuy->Add(
        MainEvents::E<vask::zuv::ResourceBuyArgs*>::Handler::FromLambda([&bought](MainEvents::E<vask::zuv::ResourceBuyArgs*>::Info* info) {
            bought.push_back(std::to_string(static_cast<int32_t>(info->Args->get_ResType())) + " x" + std::to_string(info->Args->get_Rate()));
        }));
    auto* reply = Kelto::New<dto::ResourcesBuyListDTO>();
    // This type says whose price nextCost replaces. The purchases in the list carry types of their
    // own.
    reply->set_resourcesType(static_cast<int32_t>(ResourcesType::COIN));
    auto* next = Kelto::New<dto::ActionResultDTO>();
    next->set_demandResultList(Kelto::New<System::Collections::Generic::List<dto::DemandResultDTO*>>());
    auto* price = Kelto::New<dto::DemandResultDTO>();
    price->set_itemID(static_cast<int32_t>(ResourcesType::DIAMOND));
    price->set_expectValue(40);
    price->set_demandType(static_cast<int32_t>(ZuvDemandType::COST_DEMAND));
    next->get_demandResultList()->Add(price);
    reply->set_nextCost(next);
    reply->set_buyList(Kelto::New<System::Collections::Generic::List<dto::ResourcesBuyDTO*>>());
    for (int32_t type : {static_cast<int32_t>(ResourcesType::COIN), 1010000011})
    {
        auto* purchase = Kelto::New<dto::ResourcesBuyDTO>();
        purchase->set_resType(type);
        purchase->set_buyTime(4);
        purchase->set_buyMaxTime(10);
        purchase->set_multiple(2);
        reply->get_buyList()->Add(purchase);
    }
    owner->ApplyBuyReply(reply, owner);
    EXPECT_EQ(coin->GetBuyCost()->GetExpectValue(), 40);
    EXPECT_EQ(coin->GetBuyCosts()->get_Count(), 1);
    EXPECT_EQ(coin->get_BuyTime(), 4);
    EXPECT_EQ(coin->get_Number(), 0);  // amounts come with the alteration block
    // The purchase event fires for the unknown type too, whereas onResourceChanged, checked next,
    // fires only for COIN, whose counters were changed.
    EXPECT_EQ(bought, (std::vector<std::string>{"1010000002 x2", "1010000011 x2"}));
    EXPECT_EQ(heard, std::vector<ResourcesType>{ResourcesType::COIN});

    // A reply for a type without resource leaves every price and still applies its purchases.
    reply->set_resourcesType(1010000011);
    // The reply's price is changed to 99 so that a wrongly stored one would show. COIN still
    // reading 40 also proves that its price no longer depends on the reply's record.
    next->get_demandResultList()->get_Item(0)->set_expectValue(99);
    owner->ApplyBuyReply(reply, owner);
    EXPECT_EQ(coin->GetBuyCost()->GetExpectValue(), 40);
    // The reply's COIN purchase was applied a second time and fired its event, although the reply
    // itself names another type.
    EXPECT_EQ(heard.size(), 2u);
    MainEvents::get_INS()->onResourceBuy->RemoveAll();
}
