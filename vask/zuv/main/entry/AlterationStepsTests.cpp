// The block's fighter steps over the roster: a received fighter joins it
// with the power event and every entry is queued for the receive show, the
// experience and fight-status lists reach the fighters held, and each list
// tells the roster's listeners once, an empty one too. Together with the
// owners' own steps every slot of the block is filled but the new mail's.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "Tests/vask/zuv/FighterTestSupport.h"
#include "vask/dto/BaseDTO.h"
#include "vask/dto/FighterReceiveDTO.h"
#include "vask/dto/FighterReceiveExpDTO.h"
#include "vask/dto/FightStatusChangeDTO.h"
#include "vask/dto/FightStatusDTO.h"
#include "vask/dto/GoodsAlterDTO.h"
#include "vask/dto/ResourcesAlterDTO.h"
#include "vask/dto/VipDTO.h"
#include "vask/zuv/basal/domain/Resources.h"
#include "vask/zuv/basal/playerevents/PlayerEvents.h"
#include "vask/zuv/basal/server/DTOHandler.h"
#include "vask/zuv/campaign/module/CampaignSync.h"
#include "vask/zuv/colosseo/ColosseoSOHandler.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/expedition/ExpeditionSync.h"
#include "vask/zuv/fighter/module/FighterEvents.h"
#include "vask/zuv/fighter/module/FighterReceiveManager.h"
#include "vask/zuv/mail/MailModule.h"
#include "vask/zuv/main/entry/AlterationSteps.h"
#include "vask/zuv/shop/ShopOwner.h"
#include "vask/zuv/totemsecret/TotemSecret.h"
#include "vask/zuv/trial/Trial.h"
#include "vask/zuv/union/UnionWar.h"

namespace
{
namespace fx = vask::zuv::testing::fighterfix;
using vask::zuv::Zuv;
using vask::zuv::basal::domain::FighterType;
using vask::zuv::basal::domain::ZuvAction;
using vask::zuv::fighter::FighterReceiveManager;
using vask::zuv::main::AlterationSteps;
using vask::zuv::main::DTOHandler;
using vask::zuv::testing::FighterWorld;
template <class T>
using List = System::Collections::Generic::List<T>;

// Builds a script list from a braced list. Empty braces give a list of no items, not null, and the
// steps treat the two differently: an empty list still fires the roster event, a null one does
// nothing.
template <class T>
List<T*>* ListOf(std::initializer_list<T*> items)
{
    auto* list = Kelto::New<List<T*>>();
    for (T* item : items)
        list->Add(item);
    return list;
}

// A receive entry for the block. A null fighter makes it a called one, which the step shows
// without adding it to the roster.
dto::FighterReceiveDTO* Received(int32_t itemID, dto::FighterDTO* fighter)
{
    auto* entry = Kelto::New<dto::FighterReceiveDTO>();
    entry->set_itemID(itemID);
    entry->set_star(2);
    // An action whose screen shows its own fighters: no view opens here.
    entry->set_action(static_cast<int32_t>(ZuvAction::TREASURE_BOX_GOLD_OPEN_NORMAL));
    entry->set_fighter(fighter);
    return entry;
}

class FighterAlterationsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The steps, the checks and the events are static and shared with other tests, so they are
        // put aside here and given back in TearDown.
        saved = DTOHandler::steps;
        savedChecks = DTOHandler::checks;
        // Emptied before installing, so that only the steps and checks installed by the next two
        // calls take part.
        DTOHandler::steps = nullptr;
        DTOHandler::checks = nullptr;
        AlterationSteps::Install();
        // The resource step belongs to its own owner. Without this call the last refusal case, a
        // resource counted -1, would have no check to refuse it.
        vask::zuv::basal::domain::ResourceOwner::InstallAlterStep();
        savedEvents = Zuv::events;
        // The events object must exist before the listeners below are added; one already there is
        // used as it is.
        if (Zuv::events == nullptr)
            Zuv::events = Kelto::New<vask::zuv::ZuvEvents>();
        // Cleared so that Create makes a new manager, with no current info and an empty queue;
        // shows left by an earlier test would upset the queue count.
        FighterReceiveManager::INS = nullptr;
        using Changed = vask::zuv::fighter::FighterEvents::E<vask::core::EventArgs*>;
        // Added without naming a roster, while the step fires with the world's roster as the
        // sender; the handler checks that the right one arrives.
        vask::zuv::fighter::FighterEventsEX::GetFighterEvents(nullptr)->onFighterOwnerChanged->Add(
            Changed::Handler::FromLambda([this](Changed::Info* info) {
                ++rosterChanged;
                EXPECT_EQ(info->Sender.Get(), world.roster);
            }));
        vask::zuv::player::PlayerEventsEX::GetPlayerEvents(nullptr)->onPlayerFightersPowerChanged->Add(
            Changed::Handler::FromLambda([this](Changed::Info*) { ++powerChanged; }));
    }
    void TearDown() override
    {
        DTOHandler::steps = saved;
        DTOHandler::checks = savedChecks;
        FighterReceiveManager::INS = nullptr;
        Zuv::events = savedEvents;
    }
    FighterWorld world;
    Kelto::Array<DTOHandler::Step*>* saved = nullptr;
    Kelto::Array<DTOHandler::Check*>* savedChecks = nullptr;
    vask::zuv::ZuvEvents* savedEvents = nullptr;
    int rosterChanged = 0;
    int powerChanged = 0;
};
}  // namespace

TEST_F(FighterAlterationsTest, ReceivedFightersJoinTheRosterAndExperienceAndFightStatusReachTheFightersHeld)
{
    // Ada is held before the block arrives, Bo joins through it, and Cy is never held.
    vask::zuv::fighter::FighterImpl* ada = world.Own(FighterWorld::Message(fx::kAda, FighterType::GENERAL, 12));
    auto* block = Kelto::New<dto::BaseDTO>();
    block->set__fighterReceiveList(ListOf<dto::FighterReceiveDTO>(
        {Received(fx::kBo, FighterWorld::Message(fx::kBo, FighterType::GENERAL, 1, 300)), Received(fx::kCy, nullptr)}));
    auto* gain = Kelto::New<dto::FighterReceiveExpDTO>();
    gain->set_id(fx::kAda);
    gain->set_exp(77);
    // Cy's gain shows that an entry for a fighter not held neither stops the list nor adds the
    // fighter.
    auto* unknown = Kelto::New<dto::FighterReceiveExpDTO>();
    unknown->set_id(fx::kCy);
    unknown->set_exp(5);
    block->set__receiveExps(ListOf<dto::FighterReceiveExpDTO>({gain, unknown}));
    auto* status = Kelto::New<dto::FightStatusDTO>();
    status->set_formationID(static_cast<int64_t>(vask::zuv::fighter::FormationID::TRIAL));
    status->set_currentHP(40);
    auto* change = Kelto::New<dto::FightStatusChangeDTO>();
    change->set_itemID(fx::kAda);
    // The change says CAMPAIGN while its status says TRIAL. The checks below find the status under
    // TRIAL, so the formation inside the status is the one that counts.
    change->set_formationID(static_cast<int64_t>(vask::zuv::fighter::FormationID::CAMPAIGN));
    change->set_status(status);
    block->set__fightStatusChangeList(ListOf<dto::FightStatusChangeDTO>({change}));

    // HandleAlter applies the block without asking Refusal, which would turn this one down because
    // of Cy's experience.
    DTOHandler::HandleAlter(block);

    EXPECT_TRUE(world.roster->HasFighter(fx::kBo)) << "the fighter an entry carries joins the roster";
    EXPECT_FALSE(world.roster->HasFighter(fx::kCy)) << "a called entry carries none";
    EXPECT_EQ(powerChanged, 1) << "once per fighter added";
    FighterReceiveManager* shows = FighterReceiveManager::Create();
    // The first info added is taken as the current one at once and does not wait in the queue, so
    // of the two entries only Cy's is still queued.
    ASSERT_NE(shows->get_CurFighterReceiveInfo(), nullptr);
    EXPECT_EQ(shows->get_CurFighterReceiveInfo()->get_ItemID(), fx::kBo);
    EXPECT_FALSE(shows->get_CurFighterReceiveInfo()->get_Called());
    ASSERT_EQ(shows->infoQueue->get_Count(), 1) << "every entry is queued for the show";
    EXPECT_TRUE(shows->infoQueue->Peek()->get_Called());
    EXPECT_EQ(ada->get_Exp(), 77) << "the experience of a fighter held; one not held is passed over";
    ASSERT_TRUE(ada->HasFightStatus(vask::zuv::fighter::FormationID::TRIAL));
    EXPECT_EQ(ada->GetFightStatus(vask::zuv::fighter::FormationID::TRIAL)->CurrentHP, 40);
    // Received fighters, experience and fight status are three lists, so there are three events,
    // though the lists hold five entries between them.
    EXPECT_EQ(rosterChanged, 3) << "once per list";

    auto* empty = Kelto::New<dto::BaseDTO>();
    empty->set__receiveExps(ListOf<dto::FighterReceiveExpDTO>({}));
    DTOHandler::HandleAlter(empty);
    EXPECT_EQ(rosterChanged, 4) << "an empty list tells the listeners too";
    DTOHandler::HandleAlter(Kelto::New<dto::BaseDTO>());
    EXPECT_EQ(rosterChanged, 4) << "no list, no event";
}

// What the server sends is not trusted: a block naming a fighter the player
// does not own, or counting below zero, is refused before any step runs,
// naming the value; one of what the player owns is taken.
TEST_F(FighterAlterationsTest, ABlockNamingAFighterNotOwnedOrACountBelowZeroIsRefused)
{
    // Only Ada is owned in this test, so Cy's id stands for a fighter the player does not have.
    world.Own(FighterWorld::Message(fx::kAda, FighterType::GENERAL, 12));
    auto gain = [](int64_t id, int64_t exp) {
        auto* g = Kelto::New<dto::FighterReceiveExpDTO>();
        g->set_id(id);
        g->set_exp(exp);
        return g;
    };
    auto status = [](int32_t id) {
        auto* c = Kelto::New<dto::FightStatusChangeDTO>();
        c->set_itemID(id);
        return c;
    };
    auto goods = [](int32_t id, int32_t current, int32_t alter) {
        auto* g = Kelto::New<dto::GoodsAlterDTO>();
        g->set_itemID(id);
        g->set_current(current);
        g->set_alter(alter);
        return g;
    };
    auto resource = [](int32_t type, int32_t current) {
        auto* r = Kelto::New<dto::ResourcesAlterDTO>();
        r->set_resType(type);
        r->set_current(current);
        return r;
    };
    const std::string ada = std::to_string(fx::kAda), cy = std::to_string(fx::kCy);
    // Each case makes its block when it runs: the table holds no script object.
    struct Case
    {
        std::function<void(dto::BaseDTO*)> fill;
        std::string refused;  // empty: taken
    };
    // Each row is judged on its own block. In the second, Ada's valid gain comes before Cy's, so
    // the check has to look past a good entry. The goods row has both a count of -2 and a taking
    // of 5, and its text shows that the count is tested first.
    const std::vector<Case> cases = {
        {[&](dto::BaseDTO* b) {
             b->set__receiveExps(ListOf<dto::FighterReceiveExpDTO>({gain(fx::kAda, 9)}));
             b->set__fightStatusChangeList(ListOf<dto::FightStatusChangeDTO>({status(fx::kAda)}));
         },
         ""},
        {[&](dto::BaseDTO* b) { b->set__receiveExps(ListOf<dto::FighterReceiveExpDTO>({gain(fx::kAda, 9), gain(fx::kCy, 9)})); },
         "experience for fighter " + cy + ", whom the player does not own"},
        {[&](dto::BaseDTO* b) { b->set__receiveExps(ListOf<dto::FighterReceiveExpDTO>({gain(fx::kAda, -1)})); },
         "fighter " + ada + "'s experience set to -1"},
        {[&](dto::BaseDTO* b) { b->set__fightStatusChangeList(ListOf<dto::FightStatusChangeDTO>({status(fx::kCy)})); },
         "the fight status of fighter " + cy + ", whom the player does not own"},
        {[&](dto::BaseDTO* b) { b->set__goodsAlterList(ListOf<dto::GoodsAlterDTO>({goods(1031000001, -2, -5)})); },
         "goods 1031000001 counted -2"},
        {[&](dto::BaseDTO* b) { b->set__resourcesAlterList(ListOf<dto::ResourcesAlterDTO>({resource(1010000002, -1)})); },
         "resource 1010000002 counted -1 of 0"},
    };
    for (const Case& c : cases)
    {
        auto* block = Kelto::New<dto::BaseDTO>();
        c.fill(block);
        System::String* refused = DTOHandler::Refusal(block);
        EXPECT_EQ(refused != nullptr ? refused->ToUTF8() : std::string(), c.refused);
    }
    EXPECT_EQ(DTOHandler::Refusal(Kelto::New<dto::VipDTO>()), nullptr) << "a block of nothing the checks read";
}

TEST(AlterationSlotsTest, EveryOwnersStepsTogetherFillEverySlot)
{
    // Both tables are saved, but only the steps are emptied: the test counts steps, so whatever
    // the installers do to the checks only needs undoing.
    Kelto::Array<DTOHandler::Step*>* saved = DTOHandler::steps;
    Kelto::Array<DTOHandler::Check*>* savedChecks = DTOHandler::checks;
    // Without this, steps installed by earlier code would hide an owner that no longer fills its
    // slot.
    DTOHandler::steps = nullptr;
    vask::zuv::basal::domain::ResourceOwner::InstallAlterStep();
    AlterationSteps::Install();
    vask::zuv::campaign::CampaignSync::InstallAlterSteps();
    vask::zuv::shop::ShopOwner::InstallAlterSteps();
    vask::zuv::expedition::ExpeditionSync::InstallAlterSteps();
    vask::zuv::colosseo::ColosseoSOHandler::InstallAlterStep();
    vask::zuv::trial::TrialOwner::InstallAlterStep();
    vask::zuv::totemsecret::TotemSecretOwner::InstallAlterStep();
    vask::zuv::union_::UnionWarSync::InstallAlterSteps();
    vask::zuv::mail::MailConfig::InstallAlterStep();
    std::vector<int32_t> empty;
    int32_t filled = 0;
    // Array index i holds the step numbered i + 1, so GOODS, which is 3, sits at index 2, and a
    // failure lists step numbers, not indices.
    for (int32_t i = 0; i < DTOHandler::STEP_COUNT; ++i)
    {
        if (DTOHandler::steps->Elements()[i] != nullptr)
            ++filled;
        else
            empty.push_back(i + 1);
    }
    DTOHandler::steps = saved;
    DTOHandler::checks = savedChecks;
    // A slot counts once however often it is set. With none empty, 22 is also the number of slots,
    // so adding a slot fails this line even when the slot is filled.
    EXPECT_EQ(filled, 22);
    EXPECT_EQ(empty, std::vector<int32_t>{});
}
