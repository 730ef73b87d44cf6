// The expedition's replies: the full information rebuilds the owner's maps
// and fires once, the award replies keep the award (the challenge one
// replaces the challenge levels) and fire nothing, a failed reply changes
// nothing, and malformed level entries are read safely.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "Tests/Runtime/Kelto/KeltoTestSupport.h"
#include "Tests/vask/zuv/FighterTestSupport.h"
#include "Tests/vask/zuv/ZuvTestClock.h"
#include "vask/dto/ActionResultDTO.h"
#include "vask/dto/AwardDTO.h"
#include "vask/dto/AwardListDTO.h"
#include "vask/dto/ExpeditionChallangeAwardDTO.h"
#include "vask/dto/ExpeditionChallangeLevelsDTO.h"
#include "vask/dto/ExpeditionChallangeLevelsListDTO.h"
#include "vask/dto/ExpeditionDTO.h"
#include "vask/dto/ExpeditionLevelsDTO.h"
#include "vask/dto/FighterInfoDTO.h"
#include "vask/dto/FormationInfoDTO.h"
#include "vask/dto/TeamInfoDTO.h"
#include "vask/zuv/basal/domain/Awards.h"
#include "vask/zuv/basal/netx/ZuvResponse.h"
#include "vask/zuv/expedition/ExpeditionEvents.h"
#include "vask/zuv/expedition/ExpeditionOwner.h"
#include "vask/zuv/expedition/ExpeditionSOHandler.h"
#include "vask/zuv/ZuvClock.h"

using namespace vask::zuv::expedition;
using vask::zuv::campaign::LevelsState;
using vask::zuv::testing::FighterWorld;
using vask::zuv::testing::TestClock;
template <class T>
using ListOf = System::Collections::Generic::List<T*>;

namespace
{
// The ids are spread so that each can be told apart when read back: team 101 gets fighter 1010 and
// player 5101. The team has one formation with one fighter, so the formation's current HP is just
// the hp given here.
dto::TeamInfoDTO* Guard(int64_t id, int32_t hp)
{
    auto* fighter = Kelto::New<dto::FighterInfoDTO>();
    fighter->set_id(id * 10);
    fighter->set_HP(hp);
    fighter->set_maxHP(1000);
    auto* formation = Kelto::New<dto::FormationInfoDTO>();
    formation->set_indexList(Kelto::New<ListOf<dto::FighterInfoDTO>>());
    formation->get_indexList()->Add(fighter);
    auto* team = Kelto::New<dto::TeamInfoDTO>();
    team->set_id(id);
    team->set_name(Kelto::Str("guard" + std::to_string(id)));
    team->set_playerID(id + 5000);
    team->set_formations(Kelto::New<ListOf<dto::FormationInfoDTO>>());
    team->get_formations()->Add(formation);
    return team;
}

// The record's own ID is the team's id plus 900, so a level stored or looked up by the wrong one
// of the two would not be found: guard team 101 gives record 1001. T is either level message, as
// both have these setters.
template <class T>
T* Entry(int64_t team, int32_t node, int32_t state)
{
    auto* record = Kelto::New<T>();
    record->set_ID(team + 900);
    record->set_itemID(1071000000 + node);
    record->set_node(node);
    record->set_state(state);
    record->set_guard(Guard(team, 700));
    return record;
}

// The challenge levels here all have node 1 and state 3, which the tests read back as normal, so
// they differ only by guard team and remaining time. The time is in milliseconds.
dto::ExpeditionChallangeLevelsDTO* Challenge(int64_t team, int64_t remain)
{
    auto* record = Entry<dto::ExpeditionChallangeLevelsDTO>(team, 1, 3);
    record->set_remainTime(remain);
    return record;
}

dto::ExpeditionChallangeLevelsListDTO* Challenges(std::initializer_list<dto::ExpeditionChallangeLevelsDTO*> levels)
{
    auto* list = Kelto::New<dto::ExpeditionChallangeLevelsListDTO>();
    list->set_challangeLevelsList(Kelto::New<ListOf<dto::ExpeditionChallangeLevelsDTO>>());
    for (auto* level : levels)
        list->get_challangeLevelsList()->Add(level);
    return list;
}

// Node n is guarded by team 100 + n. The first level gets state 3 and the later ones state 1. The
// challenge list is left unset, so a test must add one to see challenge levels, and a count of 0
// gives an empty chain for hand-made entries.
dto::ExpeditionDTO* Expedition(int32_t levels)
{
    auto* reply = Kelto::New<dto::ExpeditionDTO>();
    reply->set_levelsList(Kelto::New<ListOf<dto::ExpeditionLevelsDTO>>());
    for (int32_t node = 1; node <= levels; ++node)
        reply->get_levelsList()->Add(Entry<dto::ExpeditionLevelsDTO>(100 + node, node, node == 1 ? 3 : 1));
    reply->set_maxRevive(2);
    reply->set_resetTimes(1);
    reply->set_resetCost(Kelto::New<dto::ActionResultDTO>());
    return reply;
}

// One item whose number tells one award from another when a later reply replaces it.
dto::AwardListDTO* Award(int32_t num)
{
    auto* award = Kelto::New<dto::AwardDTO>();
    award->set_itemID(1010000002);
    award->set_number(num);
    auto* list = Kelto::New<dto::AwardListDTO>();
    list->set_awardList(Kelto::New<ListOf<dto::AwardDTO>>());
    list->get_awardList()->Add(award);
    return list;
}

// A result of 100 stands for success here; the failing case passes 200 with a body that would
// otherwise be applied.
vask::zuv::basal::ZuvResponse* Reply(System::Object* body, int32_t result = 100)
{
    auto* response = Kelto::New<vask::zuv::basal::ZuvResponse>();
    response->result = result;
    response->body = body;
    return response;
}

class ExpeditionRepliesTest : public ::testing::Test
{
protected:
    // The clock and the server's start time are fixed first, because challenge count-downs measure
    // against them. The owner is registered with the world's host, since the handler is never
    // handed one.
    void SetUp() override
    {
        TestClock::Now() = 10.0f;
        vask::zuv::ZuvClock::set_ServerStartTime(1'700'000'000'000);
        owner = world.host.Register(Kelto::New<ExpeditionOwner>());
        auto* events = ExpeditionEvents::get_INS();
        events->OnChangedExpeditionInfo->Add(ExpeditionEvents::E::Handler::FromLambda([this](ExpeditionEvents::E::Info*) {
            fired.push_back("changed");
        }));
    }
    void TearDown() override
    {
        // The events object is shared by all tests while the handler captures this fixture, so a
        // handler left behind would later write into a destroyed fixture.
        ExpeditionEvents::get_INS()->OnChangedExpeditionInfo->RemoveAll();
    }
    // Gives the nodes in the order of the owner's own list, so a test checks the contents and the
    // sorting in one comparison.
    std::vector<int32_t> Nodes()
    {
        std::vector<int32_t> nodes;
        auto* levels = owner->GetExpeditionLevelList();
        for (int32_t i = 0; i < levels->get_Count(); ++i)
            nodes.push_back(levels->get_Item(i)->Node);
        return nodes;
    }

    // Members are built in the order they are declared, so the world stands before the handler is
    // created and is destroyed after the members below it.
    FighterWorld world;
    ExpeditionOwner* owner = nullptr;
    ExpeditionSOHandler* handler = Kelto::New<ExpeditionSOHandler>();
    std::vector<std::string> fired;
};
}  // namespace

TEST_F(ExpeditionRepliesTest, TheFullInformationRebuildsTheChainAndTheChallengeLevelsAndFiresOnce)
{
    auto* first = Expedition(5);
    first->set_challangeLevelsList(Challenges({Challenge(7, 2500)}));
    handler->GetExpeditonInfo(Reply(first));
    ASSERT_EQ(owner->GetExpeditionCount(), 5);
    ExpeditionChallangeLevelInfo* timed = owner->GetExpeditionChallangeLevelsInfo(7);
    // A fiber id of 0 means no count-down was started; the 2500 ms sent for team 7 must start one.
    EXPECT_NE(timed->CountDownFiber(), 0u);
    EXPECT_EQ(timed->GuadeName->ToUTF8(), "guard7");
    // Levels are looked up by guard team, not by record ID: team 101 is node 1, with record 101 +
    // 900 = 1001 and player 101 + 5000 = 5101.
    ExpeditionLevelInfo* level = owner->GetExpeditionLevelInfo(101);
    EXPECT_EQ(level->ID, 1001);
    EXPECT_EQ(level->GuadePlayerID, 5101);
    EXPECT_TRUE(level->IsNormal());
    EXPECT_EQ(level->GetCurrFighterFormationHP(), 700);
    // Expedition gives its levels no award, and the builder then leaves the field unset.
    EXPECT_EQ(level->PassAward, nullptr);
    EXPECT_EQ(owner->get_MaxRevive(), 2);
    EXPECT_TRUE(owner->IsNeedResetCost());
    EXPECT_EQ(fired, (std::vector<std::string>{"changed"}));

    // A reset's reply of three levels without challenge levels replaces all;
    // the dropped challenge level's count-down runs on (it ends by itself).
    fired.clear();
    handler->GetExpeditonInfo(Reply(Expedition(3)));
    EXPECT_EQ(owner->GetExpeditionCount(), 3);
    EXPECT_FALSE(owner->HasChallangeLevel(7));
    EXPECT_TRUE(world.host.runner.Running(timed->CountDownFiber()));
    EXPECT_EQ(fired, (std::vector<std::string>{"changed"}));

    // A failed reply changes nothing and fires nothing.
    fired.clear();
    // The body holds one level, so a count still at 3 shows that it was not applied.
    handler->GetExpeditonInfo(Reply(Expedition(1), 200));
    EXPECT_EQ(owner->GetExpeditionCount(), 3);
    EXPECT_TRUE(fired.empty());

    // A reply longer than the owner holds keeps the first levels it can.
    handler->GetExpeditonInfo(Reply(Expedition(ExpeditionOwner::kMaxLevels + 5)));
    EXPECT_EQ(owner->GetExpeditionCount(), ExpeditionOwner::kMaxLevels);
    EXPECT_EQ(owner->GetExpeditionLevelList()->get_Count(), ExpeditionOwner::kMaxLevels);
    // Teams start at 101, so the last one kept is 100 + kMaxLevels and the next is the first of
    // the five dropped.
    EXPECT_TRUE(owner->HasExpeditionLevel(100 + ExpeditionOwner::kMaxLevels));
    EXPECT_FALSE(owner->HasExpeditionLevel(101 + ExpeditionOwner::kMaxLevels));
    handler->GetExpeditonInfo(Reply(Expedition(3)));

    // Malformed entries: a second level of one guard team replaces the first
    // (logged), a level without its guard keeps only the defaults, an unknown
    // state reads as locked, a guard without formations leaves none.
    auto* odd = Expedition(0);
    // A reply without a reset cost must clear the one kept from the reply before, as checked at
    // the end.
    odd->set_resetCost(nullptr);
    // Both entries name guard team 50, at nodes 1 and 2, so they compete for one place in the
    // owner's map.
    auto* twice = Entry<dto::ExpeditionLevelsDTO>(50, 1, 3);
    auto* again = Entry<dto::ExpeditionLevelsDTO>(50, 2, 3);
    auto* guardless = Entry<dto::ExpeditionLevelsDTO>(60, 3, 3);
    guardless->set_guard(nullptr);
    auto* strange = Entry<dto::ExpeditionLevelsDTO>(70, 4, 42);
    strange->get_guard()->set_formations(nullptr);
    strange->set_award(Award(30));
    for (auto* entry : {twice, again, guardless, strange})
        odd->get_levelsList()->Add(entry);
    handler->GetExpeditonInfo(Reply(odd));
    // Four entries leave three levels. The guardless one keeps node 0 and so sorts first, team 50
    // is left at node 2 from its second entry, and team 70 stands at node 4.
    EXPECT_EQ(Nodes(), (std::vector<int32_t>{0, 2, 4}));
    EXPECT_TRUE(owner->GetExpeditionLevelInfo(70)->IsLock());
    EXPECT_EQ(owner->GetExpeditionLevelInfo(70)->Formation, nullptr);
    // The award is read apart from the guard's formation, so it arrives even though the formation
    // is missing.
    EXPECT_NE(owner->GetExpeditionLevelInfo(70)->PassAward, nullptr);
    EXPECT_EQ(owner->ResetCost, nullptr);
    Kelto::testing::ExpectDeclaredLayouts();
}

TEST_F(ExpeditionRepliesTest, TheAwardRepliesKeepTheAwardAndOnlyTheChallengeOneReplacesItsLevels)
{
    handler->GetExpeditonInfo(Reply(Expedition(3)));
    // Set by hand as a marker: the server's message said normal, so a chain rebuilt by the award
    // reply would lose the passed state and fail the check below.
    owner->GetExpeditionLevelInfo(101)->State = LevelsState::PASS;
    fired.clear();

    handler->GetGainLevelsAward(Reply(Award(40)));
    ASSERT_NE(owner->ChallangeAwardList, nullptr);
    EXPECT_EQ(owner->ChallangeAwardList->GetFirstAward()->get_Num(), 40);
    EXPECT_TRUE(owner->GetExpeditionLevelInfo(101)->IsPass());

    // A record with default fields is stored under team 0. Its absence after the reply shows that
    // the old levels were cleared, not just added to.
    owner->UpdateExpeditionChallangeLevel(Kelto::New<ExpeditionChallangeLevelInfo>());
    auto* claimed = Kelto::New<dto::ExpeditionChallangeAwardDTO>();
    claimed->set_award(Award(15));
    claimed->set_levelsList(Challenges({Challenge(8, 3000), Challenge(9, 5000)}));
    handler->GetExpeditionChallangeLevelInfo(Reply(claimed));
    // The second award replaces the first in the same field: 15 now, no longer 40.
    EXPECT_EQ(owner->ChallangeAwardList->GetFirstAward()->get_Num(), 15);
    ASSERT_EQ(owner->GetExpeditionChallangeLevelList()->get_Count(), 2);
    for (int64_t team : {8, 9})
        EXPECT_TRUE(world.host.runner.Running(owner->GetExpeditionChallangeLevelsInfo(team)->CountDownFiber())) << team;
    EXPECT_FALSE(owner->HasChallangeLevel(0));
    EXPECT_TRUE(fired.empty());

    // Without a list the challenge map is left empty.
    claimed->set_levelsList(nullptr);
    handler->GetExpeditionChallangeLevelInfo(Reply(claimed));
    EXPECT_EQ(owner->GetExpeditionChallangeLevelList()->get_Count(), 0);
    EXPECT_TRUE(fired.empty());
}
