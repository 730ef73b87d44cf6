// The expedition's state: the chain's current level and the map's scroll
// from the levels' states, the revives left and the challenge rule from the
// lord's expedition deaths, the open challenge levels and their count-down
// on the server clock, stopped when the owner lets its record go, and the
// alteration block's challenge levels and guard team states.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "Tests/Runtime/Kelto/KeltoTestSupport.h"
#include "Tests/vask/zuv/FighterTestSupport.h"
#include "Tests/vask/zuv/ZuvTestClock.h"
#include "vask/dto/BaseDTO.h"
#include "vask/dto/ExpeditionChallangeLevelsDTO.h"
#include "vask/dto/FightStatusDTO.h"
#include "vask/dto/FormationInfoDTO.h"
#include "vask/dto/TeamInfoDTO.h"
#include "vask/zuv/basal/rows/FighterFormation.h"
#include "vask/zuv/basal/server/DTOHandler.h"
#include "vask/zuv/expedition/ExpeditionEvents.h"
#include "vask/zuv/expedition/ExpeditionOwner.h"
#include "vask/zuv/expedition/ExpeditionSync.h"
#include "vask/zuv/ZuvClock.h"

using namespace vask::zuv::expedition;
using vask::zuv::campaign::LevelsState;
using vask::zuv::fighter::FormationID;
using vask::zuv::testing::FighterWorld;
using vask::zuv::testing::TestClock;

namespace
{
using S = LevelsState;

// The team id is 100 plus the node, so levels of different nodes never replace each other, while
// two of the same node do. T chooses between a chain level, the default, and a challenge level.
template <class T = ExpeditionLevelInfo>
T* Level(int32_t node, LevelsState state)
{
    auto* level = Kelto::New<T>();
    level->TeamID = 100 + node;
    level->Node = node;
    level->State = state;
    return level;
}

// The chain's levels stored in reverse so the owner must sort them.
ExpeditionOwner* Chain(std::initializer_list<LevelsState> states)
{
    auto* owner = Kelto::New<ExpeditionOwner>();
    // Nodes count down from the number of states while the states are read from the back, so each
    // state still gets its own place: for three states the third is stored first, as node 3 of
    // team 103.
    int32_t node = static_cast<int32_t>(states.size());
    for (auto it = std::rbegin(states); it != std::rend(states); ++it)
        owner->UpdateExpeditionLevel(Level(node--, *it));
    return owner;
}

class ExpeditionTest : public ::testing::Test
{
protected:
    // The clock and the server's start time are fixed so that count-downs give exact numbers. No
    // owner is made here; the tests create their own, or the derived fixture registers one.
    void SetUp() override
    {
        TestClock::Now() = 10.0f;
        vask::zuv::ZuvClock::set_ServerStartTime(1'700'000'000'000);
        ExpeditionEvents::get_INS()->OnChangedExpeditionInfo->Add(
            ExpeditionEvents::E::Handler::FromLambda([this](ExpeditionEvents::E::Info*) { ++changed; }));
    }
    // The events object outlives the fixture and its handler writes to the counter here, so it
    // must be removed before the fixture goes.
    void TearDown() override { ExpeditionEvents::get_INS()->OnChangedExpeditionInfo->RemoveAll(); }
    // The clock moves before the frame runs, because a count-down resumed in that frame works out
    // its step from the time it then reads.
    void Second()
    {
        TestClock::Now() += 1.0f;
        world.host.runner.Frame();
    }

    FighterWorld world;
    int changed = 0;
};
}  // namespace

TEST_F(ExpeditionTest, TheCurrentLevelIsTheLastBeforeTheFirstLockAndTheMapScrollsPastTheThirdNode)
{
    // The first lock decides. In the first case it is the fourth level, so the third is current.
    // With no lock the last level is current. Two locked levels leave nothing before the first
    // lock and give level 1, while a single locked level, like an empty chain, gives none.
    const struct
    {
        std::initializer_list<LevelsState> states;
        int32_t current;  // 0: none
        bool final;
        // A passed level followed by a locked one is not enough; of these cases only the chain
        // with all its levels awarded is all passed.
        bool allPass;
        // Scrolling starts when the current node is past 3: the case with current node 4 can move,
        // and the one with current node 3 of five cannot.
        bool canMove;
    } cases[] = {
        {{S::AWARDED, S::AWARDED, S::NORMAL, S::LOCK, S::LOCK}, 3, false, false, false},
        {{S::AWARDED, S::PASS, S::LOCK}, 2, false, false, false},
        {{S::LOCK, S::LOCK}, 1, false, false, false},
        {{S::AWARDED, S::AWARDED, S::AWARDED}, 3, true, true, false},
        {{S::AWARDED, S::AWARDED, S::AWARDED, S::NORMAL, S::LOCK}, 4, false, false, true},
        {{S::LOCK}, 0, false, false, false},
        {{}, 0, false, false, false},
    };
    for (const auto& c : cases)
    {
        ExpeditionOwner* owner = Chain(c.states);
        SCOPED_TRACE(owner->GetExpeditionCount());
        ExpeditionLevelInfo* current = owner->GetCurrentChallangeLevelsInfo();
        // Nodes in these chains start at 1, so 0 is free to mean that there is no current level.
        EXPECT_EQ(current == nullptr ? 0 : current->Node, c.current);
        // Whether the level is final is asked only when there is a current one; the table says
        // nothing about it for the other cases.
        if (current != nullptr)
        {
            EXPECT_EQ(owner->IsFinalLevel(), c.final);
        }
        EXPECT_EQ(owner->IsAllPass(), c.allPass);
        EXPECT_EQ(owner->CanMove(), c.canMove);
        // The level with the highest node is expected whatever its state, and none for an empty
        // chain.
        EXPECT_EQ(owner->GetFinalShowLevels() == nullptr ? 0 : owner->GetFinalShowLevels()->Node,
                  static_cast<int32_t>(c.states.size()));
    }
    // A fresh sorted list on each call; a record of a known team replaces it.
    ExpeditionOwner* owner = Chain({S::NORMAL, S::LOCK, S::LOCK});
    EXPECT_NE(owner->GetExpeditionLevelList(), owner->GetExpeditionLevelList());
    // Node 2 is team 102, which the chain already holds, so the count stays at 3. With its lock
    // gone the first lock is node 3, and the current level moves from 1 to 2.
    owner->UpdateExpeditionLevel(Level(2, S::NORMAL));
    EXPECT_EQ(owner->GetExpeditionCount(), 3);
    EXPECT_EQ(owner->GetCurrentChallangeLevelsInfo()->Node, 2);
}

TEST_F(ExpeditionTest, TheLevelListIsOrderedByNodeWithEqualNodesInTheOrderTheyWereStored)
{
    // A short chain and one longer than the query keeps on the stack; nodes
    // shuffled, repeated, below zero and at both ends of their range.
    for (const int32_t stored : {9, 150})
    {
        SCOPED_TRACE(stored);
        auto* owner = Kelto::New<ExpeditionOwner>();
        for (int32_t i = 0; i < stored; ++i)
        {
            ExpeditionLevelInfo* level = Level(0, S::LOCK);
            // Replaces the id that Level gave, which would be 100 for all of them and leave one
            // record in the map. Ids rise in the order of storing, so they later show whether
            // equal nodes kept that order.
            level->TeamID = 1000 + i;
            // The ordinary nodes run from -4 to 8 and repeat: 0 and 13 both give -4, and 2 gives
            // 74 % 13 - 4 = 5. Every seventh record takes the highest value and another seventh
            // the lowest. Even the short chain of 9 has both: records 1 and 8 are at the top and
            // record 5 at the bottom.
            level->Node = i % 7 == 1 ? INT32_MAX : i % 7 == 5 ? INT32_MIN : (i * 37) % 13 - 4;
            owner->UpdateExpeditionLevel(level);
        }
        auto* levels = owner->GetExpeditionLevelList();
        ASSERT_EQ(levels->get_Count(), stored);
        for (int32_t i = 1; i < stored; ++i)
        {
            ExpeditionLevelInfo* before = levels->get_Item(i - 1);
            ExpeditionLevelInfo* after = levels->get_Item(i);
            // Nodes are compared, not subtracted, as the distance between the two ends of the
            // range does not fit in 32 bits. On equal nodes the team id must rise, which makes the
            // sort a stable one.
            EXPECT_TRUE(before->Node < after->Node || (before->Node == after->Node && before->TeamID < after->TeamID))
                << i << ": node " << before->Node << " team " << before->TeamID << " before node " << after->Node
                << " team " << after->TeamID;
        }
        EXPECT_EQ(levels->get_Item(0)->Node, INT32_MIN);
        EXPECT_EQ(levels->get_Item(stored - 1)->Node, INT32_MAX);
    }
}

TEST_F(ExpeditionTest, RevivesLeftAndTheChallengeRuleFollowTheLordsExpeditionDeaths)
{
    auto* owner = Kelto::New<ExpeditionOwner>();
    // Without a lord there are no deaths to take off, so the value set comes back unchanged, even
    // below zero. A negative one forbids the challenge and 2 allows it.
    owner->set_MaxRevive(-1);
    EXPECT_EQ(owner->get_MaxRevive(), -1);  // no lord yet
    EXPECT_FALSE(owner->CanChallenge());
    owner->set_MaxRevive(2);
    EXPECT_TRUE(owner->CanChallenge());

    // The revives left are the 2 set above less the deaths, never below 0: one death leaves 1,
    // three or four leave 0. Being dead forbids the challenge even with both revives left. In the
    // last case 2 less the lowest int does not fit, so the result stops at the highest int.
    const struct
    {
        int32_t deadTime;
        bool dead;
        int32_t left;
        bool can;
    } cases[] = {{1, false, 1, true}, {3, false, 0, false}, {4, false, 0, true}, {0, true, 2, false},
                 // A count no real server sends is still counted without overflow.
                 {INT32_MIN, false, INT32_MAX, true}};
    // The status must carry the expedition's formation id, as the lord's deaths are looked up by
    // it; a status of another formation would not be found.
    auto* status = Kelto::New<dto::FightStatusDTO>();
    status->set_formationID(static_cast<int64_t>(FormationID::EXPEDITION));
    dto::FighterDTO* message =
        FighterWorld::Message(vask::zuv::testing::fighterfix::kLord, vask::zuv::basal::domain::FighterType::LORD, 30);
    auto* statuses = Kelto::New<System::Collections::Generic::List<dto::FightStatusDTO*>>();
    statuses->Add(status);
    message->set_fightStatusList(statuses);
    // This is the lord's own record, not a copy. The cases change it in place, so the owner has to
    // read it again on each call to give the expected numbers.
    vask::zuv::fighter::FightStatus* held = world.Own(message)->GetFightStatus(FormationID::EXPEDITION);
    for (const auto& c : cases)
    {
        held->DeadTime = c.deadTime;
        held->Dead = c.dead;
        EXPECT_EQ(owner->get_MaxRevive(), c.left) << c.deadTime;
        EXPECT_EQ(owner->CanChallenge(), c.can) << c.deadTime;
    }
}

TEST_F(ExpeditionTest, AChallengeLevelCountsDownAndTurnsPassedTheStepAfterItRanOutUnlessItsRecordWasReplaced)
{
    auto* owner = Kelto::New<ExpeditionOwner>();
    auto* timed = Level<ExpeditionChallangeLevelInfo>(2, S::NORMAL);
    // The count-down starts here, before the owner stores the record, so the record runs on its
    // own and does not depend on staying in the owner's map.
    timed->SetRemainTime(2500);
    owner->UpdateExpeditionChallangeLevel(timed);
    owner->UpdateExpeditionChallangeLevel(Level<ExpeditionChallangeLevelInfo>(1, S::AWARDED));
    owner->UpdateExpeditionChallangeLevel(Level<ExpeditionChallangeLevelInfo>(3, S::PASS));
    // Three records are stored, but the list leaves out the awarded and the passed one, so just
    // the timed level remains.
    ASSERT_EQ(owner->GetExpeditionChallangeLevelList()->get_Count(), 1);
    EXPECT_TRUE(owner->HasChallangeLevel());

    std::vector<int64_t> left;
    for (int i = 0; i < 3; ++i)
    {
        Second();
        left.push_back(timed->GetRemainTime());
    }
    // Each second takes off 1000 ms from 2500. The third step goes below zero and leaves it so;
    // the level turns passed only when the next step finds no time left, so no event has fired
    // yet.
    EXPECT_EQ(left, (std::vector<int64_t>{1500, 500, -500}));
    EXPECT_EQ(changed, 0);
    // The fourth step finds -500, sets the level passed, puts the time back to 0 and fires the
    // change once.
    Second();
    EXPECT_EQ(changed, 1);
    EXPECT_TRUE(timed->IsPass());
    EXPECT_EQ(timed->GetRemainTime(), 0);
    EXPECT_EQ(owner->GetExpeditionChallangeLevelList()->get_Count(), 0);
    EXPECT_TRUE(owner->HasChallangeLevel());  // the awarded one counts

    // No time: no count-down, the server's state stays.
    auto* closed = Level<ExpeditionChallangeLevelInfo>(4, S::NORMAL);
    closed->SetRemainTime(0);
    // A fiber id of 0 means that nothing was started.
    EXPECT_EQ(closed->CountDownFiber(), 0u);
    for (int i = 0; i < 2; ++i)
        Second();
    EXPECT_TRUE(closed->IsNormal());
    EXPECT_EQ(changed, 1);

    // Each step takes off the whole seconds since the last one: two steps
    // 1.5 s apart take off 1000 each (the halves are dropped, not added up).
    auto* old = Level<ExpeditionChallangeLevelInfo>(5, S::NORMAL);
    old->SetRemainTime(5000);
    owner->UpdateExpeditionChallangeLevel(old);
    for (int i = 0; i < 2; ++i)
    {
        TestClock::Now() += 1.5f;
        world.host.runner.Frame();
    }
    // 3 seconds have gone by, but each step dropped its half second: 5000 - 2 * 1000 = 3000, not
    // 2000.
    EXPECT_EQ(old->GetRemainTime(), 3000);
    // A record replaced by another of its team, or cleared, counts on and
    // still turns itself passed and tells.
    auto* fresh = Level<ExpeditionChallangeLevelInfo>(5, S::NORMAL);
    fresh->SetRemainTime(9000);
    // Both records are of team 105, so this one takes the old one's place in the map while the old
    // count-down keeps running.
    owner->UpdateExpeditionChallangeLevel(fresh);
    EXPECT_TRUE(world.host.runner.Running(old->CountDownFiber()));
    owner->ClearExpeditionChallangeLevelMap();
    // The old record goes from 3000 through 2000 and 1000 to 0 in three steps and turns passed in
    // the fourth. The fresh one loses the same four seconds, 9000 - 4000 = 5000, although the
    // owner no longer holds it.
    for (int i = 0; i < 4; ++i)
        Second();
    EXPECT_TRUE(old->IsPass());
    EXPECT_EQ(fresh->GetRemainTime(), 5000);
    // One event came from the first timed level and one from the replaced record; the fresh one
    // still has time and has told nobody.
    EXPECT_EQ(changed, 2);
    Kelto::testing::ExpectDeclaredLayouts();
}

namespace
{
template <class T>
using List = System::Collections::Generic::List<T>;

// A guard team of the given id with one formation of that power, or none.
dto::TeamInfoDTO* Team(int64_t id, int32_t power)
{
    auto* team = Kelto::New<dto::TeamInfoDTO>();
    team->set_id(id);
    team->set_name(Kelto::Str("Guard"));
    team->set_playerID(77);
    team->set_head(3);
    team->set_level(20);
    team->set_formations(Kelto::New<List<dto::FormationInfoDTO*>>());
    // A power of 0 leaves the list present but empty, which yields no formation when the team is
    // read.
    if (power > 0)
    {
        auto* formation = Kelto::New<dto::FormationInfoDTO>();
        formation->set_power(power);
        team->get_formations()->Add(formation);
    }
    return team;
}

class ExpeditionStepsTest : public ExpeditionTest
{
protected:
    void SetUp() override
    {
        ExpeditionTest::SetUp();
        // The step table is static and shared with other tests. It is kept aside and emptied so
        // that only the two expedition steps run here, and put back in TearDown.
        saved = vask::zuv::main::DTOHandler::steps;
        vask::zuv::main::DTOHandler::steps = nullptr;
        // Has to follow the emptying of the table, or the two steps would be thrown away with it.
        ExpeditionSync::InstallAlterSteps();
        // The steps find their owner through the host, so a record is only stored once this one is
        // registered.
        owner = world.host.Register(Kelto::New<ExpeditionOwner>());
        ExpeditionEvents::get_INS()->OnHasNewMystical->Add(
            ExpeditionEvents::E::Handler::FromLambda([this](ExpeditionEvents::E::Info* info) {
                ++mystical;
                EXPECT_EQ(info->Sender.Get(), owner);
            }));
    }
    void TearDown() override
    {
        // Undone before the base fixture's own clean-up: the handler captures this fixture, and
        // the saved table must be back before another test runs.
        ExpeditionEvents::get_INS()->OnHasNewMystical->RemoveAll();
        vask::zuv::main::DTOHandler::steps = saved;
        ExpeditionTest::TearDown();
    }
    Kelto::Array<vask::zuv::main::DTOHandler::Step*>* saved = nullptr;
    ExpeditionOwner* owner = nullptr;
    int mystical = 0;
};
}  // namespace

TEST_F(ExpeditionStepsTest, ChallengeLevelsAreStoredByGuardTeamAndTheScreensToldOncePerList)
{
    auto* body = Kelto::New<dto::BaseDTO>();
    vask::zuv::main::DTOHandler::HandleDTO(body);
    EXPECT_EQ(mystical, 0) << "no list, no event";

    body->set__expeditionChallangeLevels(Kelto::New<List<dto::ExpeditionChallangeLevelsDTO*>>());
    vask::zuv::main::DTOHandler::HandleDTO(body);
    EXPECT_EQ(mystical, 1) << "an empty list tells the screens too";

    auto* guarded = Kelto::New<dto::ExpeditionChallangeLevelsDTO>();
    guarded->set_ID(5);
    guarded->set_itemID(1077000001);
    guarded->set_node(2);
    guarded->set_state(static_cast<int32_t>(S::NORMAL));
    guarded->set_remainTime(3000);
    guarded->set_guard(Team(900, 1234));
    // It has an ID and a node but no guard. The builder stops at the missing guard, so neither
    // value arrives and the record is stored under team 0 with ID 0.
    auto* bare = Kelto::New<dto::ExpeditionChallangeLevelsDTO>();
    bare->set_ID(6);
    bare->set_node(3);
    body->get__expeditionChallangeLevels()->Add(guarded);
    body->get__expeditionChallangeLevels()->Add(bare);
    // The same body is handled again, now with two levels in its list. The count rises by one, not
    // by two.
    vask::zuv::main::DTOHandler::HandleDTO(body);
    EXPECT_EQ(mystical, 2);
    ASSERT_TRUE(owner->HasChallangeLevel(900));
    ExpeditionChallangeLevelInfo* level = owner->GetExpeditionChallangeLevelsInfo(900);
    EXPECT_EQ(level->ID, 5);
    EXPECT_EQ(level->ItemID, 1077000001);
    EXPECT_EQ(level->Node, 2);
    // No frame has run since the record was made, so the full time is still there although the
    // count-down has started.
    EXPECT_EQ(level->GetRemainTime(), 3000);
    EXPECT_NE(level->CountDownFiber(), 0u) << "its time counts down";
    EXPECT_EQ(level->GuadeName->ToUTF8(), "Guard");
    EXPECT_EQ(level->GuadePlayerID, 77);
    EXPECT_EQ(level->GuadeHead, 3);
    EXPECT_EQ(level->GuadeLevel, 20);
    ASSERT_NE(level->Formation, nullptr);
    EXPECT_EQ(level->Formation->Power, 1234);
    ASSERT_TRUE(owner->HasChallangeLevel(0)) << "a level without a guard keeps the defaults only";
    EXPECT_EQ(owner->GetExpeditionChallangeLevelsInfo(0)->ID, 0);

    // Without the owner neither step does anything, and nobody is told.
    world.host.Unregister<ExpeditionOwner>();
    // The body still carries its challenge list as well, so with the owner gone both steps have
    // something to apply and both must leave it alone. The power of 99 would show if the record
    // held from before were still reached.
    body->set__expeditionTeamStatusAlter(Team(900, 99));
    vask::zuv::main::DTOHandler::HandleDTO(body);
    EXPECT_EQ(mystical, 2);
    EXPECT_EQ(level->Formation->Power, 1234);
}

TEST_F(ExpeditionStepsTest, AGuardTeamsStateReachesTheChallengeAndChainLevelsItGuards)
{
    // This level and the chain level below both have node 1 and so team 101, each in its own map:
    // one message for that team must reach both. The other chain level is guarded by team 102.
    auto* timed = Level<ExpeditionChallangeLevelInfo>(1, S::NORMAL);
    owner->UpdateExpeditionChallangeLevel(timed);
    auto* chain = Level(1, S::NORMAL);
    owner->UpdateExpeditionLevel(chain);
    auto* other = Level(2, S::NORMAL);
    owner->UpdateExpeditionLevel(other);
    // The rows run in order on the same three levels, so each expects what the earlier ones left:
    // the third changes only team 102 and still finds the 500 given to team 101 by the second.
    const struct
    {
        int64_t team;
        int32_t power;  // 0: no formation
        int32_t timedPower, chainPower, otherPower;  // -1: none
    } cases[] = {
        {101, 0, -1, -1, -1},   // no formation: nothing changes
        {101, 500, 500, 500, -1},
        {102, 700, 500, 500, 700},
        {999, 900, 500, 500, 700},  // a team the owner does not hold
    };
    // A level without a formation gives -1, which no team in the table has as its power. Challenge
    // levels are passed through the same base pointer.
    const auto power = [](ExpeditionLevelInfo* l) { return l->Formation != nullptr ? l->Formation->Power : -1; };
    for (const auto& c : cases)
    {
        // A new body for each row carries a team state only, so the challenge step has no list and
        // does nothing.
        auto* body = Kelto::New<dto::BaseDTO>();
        body->set__expeditionTeamStatusAlter(Team(c.team, c.power));
        vask::zuv::main::DTOHandler::HandleDTO(body);
        EXPECT_EQ(power(timed), c.timedPower) << c.team;
        EXPECT_EQ(power(chain), c.chainPower) << c.team;
        EXPECT_EQ(power(other), c.otherPower) << c.team;
    }
    // Equal power alone would not show whether the two levels share one object, so the pointers
    // are compared.
    EXPECT_NE(timed->Formation, chain->Formation) << "each level holds a formation of its own";
}
