// The ware module's operation handler: strengthening replies kept and
// announced with one delayed screen update per burst, the put-on reply's
// gains of the selected fighter, and the one-key reply's fighter.
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "Tests/vask/zuv/FighterTestSupport.h"
#include "vask/dto/WareOneKeyStrengthenResultDTO.h"
#include "vask/dto/WareStrengthenResultDTO.h"
#include "vask/zuv/basal/netx/ZuvResponse.h"
#include "vask/zuv/ware/module/WareSOHandler.h"
#include "vask/zuv/ware/module/WareStrengthenResult.h"
#include "vask/zuv/ware/WareEvents.h"

using namespace vask::zuv::ware;
using vask::zuv::basal::domain::FightAbility;
using vask::zuv::basal::domain::FighterType;
using vask::zuv::testing::FighterWorld;
using vask::zuv::testing::fighterfix::kAda;

namespace
{
// Wraps a body as a server reply. The default result 100 counts as success; the tests pass 500 for
// a failed one.
vask::zuv::basal::ZuvResponse* Reply(System::Object* body, int32_t result = 100)
{
    auto* response = Kelto::New<vask::zuv::basal::ZuvResponse>();
    response->result = result;
    response->body = body;
    return response;
}

// One strengthening step; without a fighter, SetData leaves the result's Fighter unset.
dto::WareStrengthenResultDTO* Step(int32_t upLevel, int32_t level, dto::FighterDTO* fighter = nullptr)
{
    auto* record = Kelto::New<dto::WareStrengthenResultDTO>();
    record->set_upLevel(upLevel);
    record->set_level(level);
    record->set_fighter(fighter);
    return record;
}

// Gives each test one owned fighter, a registered result store and listeners that record what the
// handler triggers.
class WareSOHandlerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The delay tests count on WaitForSeconds taking game time, which they move on with
        // Advance.
        world.host.runner.honourSeconds = true;
        // The handler looks this store up by its type and throws without it, so it has to be
        // registered before any strengthening reply.
        store = world.host.Register(Kelto::New<WareOneKeyStrengthenResult>());
        // The tests read the handler's effect from this same object, as the owner updates it in
        // place.
        ada = world.Own(FighterWorld::Message(kAda, FighterType::GENERAL, 10));
        auto* events = WareEvents::get_INS();
        events->onUpdate->Add(Plain::Handler::FromLambda([this](Plain::Info*) { updates.push_back(world.host.runner.time); }));
        events->onChangedWareStrengthenResult->Add(Plain::Handler::FromLambda([this](Plain::Info*) { ++results; }));
        vask::zuv::fighter::FighterEventsEX::GetFighterEvents(nullptr)->onFighterAbilityChanged->Add(
            Gains::Handler::FromLambda([this](Gains::Info* info) {
                // Copied into plain pairs, so that a whole announcement can be compared by value,
                // order included.
                std::vector<std::pair<FightAbility, int32_t>> seen;
                auto* list = info->Args->GetAbilityList();
                for (int32_t i = 0; i < list->get_Count(); ++i)
                    seen.emplace_back(list->get_Item(i)->GetAbilityType(), list->get_Item(i)->GetValue());
                gains.push_back(seen);
            }));
    }
    void TearDown() override
    {
        // The lambdas on these two events capture the fixture and must not be called once it is
        // gone.
        WareEvents::get_INS()->onUpdate->RemoveAll();
        WareEvents::get_INS()->onChangedWareStrengthenResult->RemoveAll();
    }
    using Plain = WareEvents::E<vask::core::EventArgs*>;
    using Gains = vask::zuv::fighter::FighterEvents::E<vask::zuv::fighter::FighterAbilityChangedArgs*>;

    FighterWorld world;
    WareOneKeyStrengthenResult* store = nullptr;
    vask::zuv::fighter::FighterImpl* ada = nullptr;
    std::vector<float> updates;  // the game time of each onUpdate
    // Counts the onChangedWareStrengthenResult triggers.
    int results = 0;
    // One entry per announcement; an announcement without gains adds an empty entry.
    std::vector<std::vector<std::pair<FightAbility, int32_t>>> gains;
};
}  // namespace

// Two strengthening replies half a second apart: each is kept alone and
// announced, the fighter takes each at once, and the screens update once,
// a second after the second reply. A failed reply changes nothing.
TEST_F(WareSOHandlerTest, ABurstOfStrengtheningRepliesUpdatesTheScreensOnceASecondAfterTheLast)
{
    auto* handler = Kelto::New<WareSOHandler>();
    handler->GetWareStrengthenResult(Reply(Step(2, 12, FighterWorld::Message(kAda, FighterType::GENERAL, 10, 150))));
    EXPECT_EQ(ada->get_Power(), 150);
    world.host.runner.Advance(0.5f);
    handler->GetWareStrengthenResult(Reply(Step(1, 13, FighterWorld::Message(kAda, FighterType::GENERAL, 10, 160))));
    handler->GetWareStrengthenResult(Reply(Step(9, 99), 500));
    // Two and not three: the reply with result 500 is not announced.
    EXPECT_EQ(results, 2);
    // The second reply replaced the first one's step, and the failed one did not clear it.
    ASSERT_EQ(store->WareStrengthenResultList->get_Count(), 1);
    WareStrengthenResult* kept = store->GetLastWareStrengthenResult();
    EXPECT_EQ(kept->UpLevel, 1);
    EXPECT_EQ(kept->Level, 13);
    ASSERT_NE(kept->Fighter, nullptr);
    EXPECT_EQ(kept->Fighter->get_Power(), 160);
    EXPECT_EQ(ada->get_Power(), 160);
    // The time is now 1.4, past the 1.0 at which the first reply's wait would have ended, so the
    // empty list shows that the second reply ended it.
    world.host.runner.Advance(0.9f);
    EXPECT_TRUE(updates.empty());
    // At 1.6 the second reply's wait, due at 0.5 + 1.0 = 1.5, is over.
    world.host.runner.Advance(0.2f);
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_NEAR(updates[0], 1.5f, 0.02f);
    // A long further wait shows that no second update was left pending.
    world.host.runner.Advance(2.0f);
    EXPECT_EQ(updates.size(), 1u);

    // An upgrade reply restarts the same delay.
    handler->GetFighterInfo(Reply(FighterWorld::Message(kAda, FighterType::GENERAL, 10, 170)));
    EXPECT_EQ(ada->get_Power(), 170);
    world.host.runner.Advance(1.1f);
    EXPECT_EQ(updates.size(), 2u);
}

// A put-on announces the gains of 1 or more only for the selected fighter
// and updates the screens at once, selected or not.
TEST_F(WareSOHandlerTest, APutOnAnnouncesTheSelectedFightersGainsAndUpdatesAtOnce)
{
    auto* handler = Kelto::New<WareSOHandler>();
    // Held: 1000 health, 100 attack, 50 and 40 defence.
    auto* worn = FighterWorld::Message(kAda, FighterType::GENERAL, 10);
    // Against the held values this is +200 health, no change, -1 and +1: there are gains, but with
    // no fighter selected they must not be announced.
    worn->set_fightAbilitys(FighterWorld::Abilities(1200, 100, 49, 41));
    handler->UpdateFighter(Reply(worn));
    EXPECT_TRUE(gains.empty());
    EXPECT_EQ(updates.size(), 1u);
    EXPECT_EQ(ada->GetAbilityValue(FightAbility::MAX_HP), 1200);

    world.roster->set_SelectedFighter(ada);
    auto* again = FighterWorld::Message(kAda, FighterType::GENERAL, 10);
    // Against the values taken from the first reply (1200, 100, 49, 41) only health, by 100, and
    // the last defence, by 4, rise.
    again->set_fightAbilitys(FighterWorld::Abilities(1300, 100, 49, 45));
    handler->UpdateFighter(Reply(again));
    ASSERT_EQ(gains.size(), 1u);
    EXPECT_EQ(gains[0], (std::vector<std::pair<FightAbility, int32_t>>{{FightAbility::MAX_HP, 100}, {FightAbility::MAG_DEF, 4}}));
    // The same reply again makes every difference 0. The announcement still comes, with an empty
    // list, and the screens update a third time.
    handler->UpdateFighter(Reply(again));
    ASSERT_EQ(gains.size(), 2u);
    EXPECT_TRUE(gains[1].empty());
    EXPECT_EQ(updates.size(), 3u);
    handler->UpdateFighter(Reply(again, 500));
    EXPECT_EQ(updates.size(), 3u);
}

// A one-key reply keeps its steps in order and the fighter it left; without
// steps the list stays empty and the fighter and the events still come.
TEST_F(WareSOHandlerTest, AOneKeyReplyKeepsItsStepsAndTheFighterItLeft)
{
    // Before any reply the store must answer with 0 and null instead of failing on its empty list.
    EXPECT_EQ(store->GetTotalAddLevel(), 0);
    EXPECT_EQ(store->GetFirstWareStrengthenResult(), nullptr);
    EXPECT_EQ(store->GetLastWareStrengthenResult(), nullptr);
    auto* handler = Kelto::New<WareSOHandler>();
    auto* record = Kelto::New<dto::WareOneKeyStrengthenResultDTO>();
    record->set_strengthenResultList(Kelto::New<System::Collections::Generic::List<dto::WareStrengthenResultDTO*>>());
    record->get_strengthenResultList()->Add(Step(2, 12));
    record->get_strengthenResultList()->Add(Step(3, 15));
    record->set_fighter(FighterWorld::Message(kAda, FighterType::GENERAL, 10, 180));
    handler->GetWareOneKeyStrengthenResult(Reply(record));
    // The total adds up the levels gained, 2 + 3 = 5, not the levels reached, 12 and 15.
    EXPECT_EQ(store->GetTotalAddLevel(), 5);
    EXPECT_EQ(store->GetFirstWareStrengthenResult()->Level, 12);
    EXPECT_EQ(store->GetLastWareStrengthenResult()->Level, 15);
    ASSERT_NE(store->Figther, nullptr);
    EXPECT_EQ(store->Figther->get_Power(), 180);
    EXPECT_EQ(ada->get_Power(), 180);

    // The record is used again without a list: the two earlier steps must go, while the fighter is
    // still replaced.
    record->set_strengthenResultList(nullptr);
    record->set_fighter(FighterWorld::Message(kAda, FighterType::GENERAL, 10, 190));
    handler->GetWareOneKeyStrengthenResult(Reply(record));
    EXPECT_EQ(store->WareStrengthenResultList->get_Count(), 0);
    EXPECT_EQ(store->Figther->get_Power(), 190);
    EXPECT_EQ(results, 2);
    world.host.runner.Advance(1.1f);
    // Both replies came at the same game time, so the second restarted the delay and one update
    // remains for the two.
    EXPECT_EQ(updates.size(), 1u);
}
