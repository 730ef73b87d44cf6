// The fighter module's head: the replies to the upgrades counted against the
// requests out, the quality and equipment replies with their ability rises
// and unlocked skill, replies for fighters the roster lacks, and the event
// handler's menu entries and closed battle stage.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Tests/vask/zuv/FeatureTestSupport.h"
#include "Tests/vask/zuv/FighterTestSupport.h"
#include "vask/dto/FighterReceiveExpDTO.h"
#include "vask/zuv/basal/netx/ZuvResponse.h"
#include "vask/zuv/basal/shared/ConfirmBoxManager.h"
#include "vask/zuv/battle/skill/SimpleSkill.h"
#include "vask/zuv/fighter/module/FighterConfig.h"
#include "vask/zuv/fighter/module/FighterEventHandler.h"
#include "vask/zuv/fighter/module/FighterSOHandler.h"
#include "vask/zuv/modules/manor/ManorEvents.h"
#include "vask/zuv/modules/manor/ManorTypes.h"

using namespace vask::zuv::fighter;
using namespace vask::zuv::testing::fighterfix;
using vask::zuv::Zuv;
using vask::zuv::basal::ViewKeys;
using vask::zuv::basal::domain::FightAbility;
using vask::zuv::basal::domain::FighterQuality;
using vask::zuv::basal::domain::FighterType;
using vask::zuv::main::ConfirmBoxManager;
using vask::zuv::main::ConfirmBoxType;
using vask::zuv::testing::FeatureTestContext;
using vask::zuv::testing::FighterWorld;

// The feature context's root that never loads, defined once per test executable.
KELTO_DEFINE_NAMED(vask::zuv::testing::NeverLoadedRoot, "Tests", "NeverLoadedRoot")

namespace
{
// A null body passes straight through, which is how the case of a level reply without its message
// is built. Each reply made here carries the same result, 100, so the tests differ only in the
// body.
vask::zuv::basal::ZuvResponse* Reply(System::Object* body)
{
    auto* response = Kelto::New<vask::zuv::basal::ZuvResponse>();
    response->result = 100;
    response->body = body;
    return response;
}

// The id goes in twice, once on the outer message and once in the fighter inside it, because the
// roster looks the fighter up by the outer id and then again by the inner one. Having a whole
// fighter set also keeps the roster off its branch that moves experience only.
dto::FighterReceiveExpDTO* Fed(int32_t id, int32_t level)
{
    auto* dto = Kelto::New<dto::FighterReceiveExpDTO>();
    dto->set_id(id);
    dto->set_fighter(FighterWorld::Message(id, FighterType::GENERAL, level));
    return dto;
}

// Listens to what the handler causes rather than to the handler itself: owner changes are counted,
// ability rises are copied out as plain pairs, and boxes are recorded instead of opened.
class FighterModuleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        handler = Kelto::Handle<FighterSOHandler>(Kelto::New<FighterSOHandler>());
        FighterEvents* events = FighterEventsEX::GetFighterEvents(nullptr);
        events->onFighterOwnerChanged->Add(
            FighterEvents::E<vask::core::EventArgs*>::Handler::FromLambda([this](auto*) { ++ownerChanged; }));
        // One entry is pushed per event, even for an empty list, so the size of gains tells "no
        // event" apart from "an event without rises".
        events->onFighterAbilityChanged->Add(
            FighterEvents::E<FighterAbilityChangedArgs*>::Handler::FromLambda([this](auto* info) {
                std::vector<std::pair<FightAbility, int32_t>> list;
                FighterAbilityChangedArgs::Abilities* abilities = info->Args->GetAbilityList();
                for (int32_t i = 0; i < abilities->get_Count(); ++i)
                    list.emplace_back(abilities->get_Item(i)->GetAbilityType(), abilities->get_Item(i)->GetValue());
                gains.push_back(list);
            }));
        // Keeps the box type and the first parameter, or null when there are no parameters, so a
        // test can compare the very object a box was opened for.
        ConfirmBoxManager::SetOpener(ConfirmBoxManager::Opener::FromLambda(
            [this](ConfirmBoxType type, ConfirmBoxManager::Params* params) {
                boxes.emplace_back(type, Kelto::Handle<System::Object>(params != nullptr && params->get_Length() > 0 ? (*params)[0] : nullptr));
            }));
    }
    // The opener is static and its lambda holds this fixture's address, so it must be gone before
    // the fixture is.
    void TearDown() override { ConfirmBoxManager::SetOpener(nullptr); }

    // The context (a server that never connects, views that never load)
    // first, so that the fighters' domain host is the one installed.
    FeatureTestContext ctx;
    // Members are destroyed in reverse, so the fighters' world is taken down before the context it
    // was set up on.
    FighterWorld world;
    Kelto::Handle<FighterSOHandler> handler;
    // Selecting a fighter raises the owner event too, so tests that select one set this back to 0
    // before they count replies.
    int ownerChanged = 0;
    std::vector<std::vector<std::pair<FightAbility, int32_t>>> gains;
    std::vector<std::pair<ConfirmBoxType, Kelto::Handle<System::Object>>> boxes;
};
}  // namespace

// Two requests are out. The first reply makes it 1 of 2 and is only counted, so level 11 never
// shows; the second makes it 2 of 2, level 12 is taken, one owner event goes out and both counters
// return to 0.
TEST_F(FighterModuleTest, OnlyTheReplyToTheLastLevelRequestOutUpdatesTheRoster)
{
    FighterImpl* ada = world.Own(FighterWorld::Message(kAda, FighterType::GENERAL, 10));
    ada->set_RequestNum(2);
    handler->UpgradeHandler(Reply(Fed(kAda, 11)));
    EXPECT_EQ(ada->get_ResponseNum(), 1);
    EXPECT_EQ(ada->get_Level(), 10);
    EXPECT_EQ(ownerChanged, 0);

    handler->UpgradeHandler(Reply(Fed(kAda, 12)));
    EXPECT_EQ(ada->get_Level(), 12);
    EXPECT_EQ(ownerChanged, 1);
    EXPECT_EQ(ada->get_RequestNum(), 0);
    EXPECT_EQ(ada->get_ResponseNum(), 0);

    // A skill reply with no level request out applies at once.
    dto::FighterDTO* skilled = FighterWorld::Message(kAda, FighterType::GENERAL, 12, 150);
    // The message carries its own skill list with one skill at level 4, and power 150, so both the
    // list and the power show that the reply was taken.
    skilled->set_skillList(Kelto::New<System::Collections::Generic::List<dto::SkillDTO*>>());
    skilled->get_skillList()->Add(FighterWorld::SkillLevel(kCut, 4));
    handler->UpgradeSkillHandler(Reply(skilled));
    EXPECT_EQ(ada->get_SkillList()->get_Item(0)->Level, 4);
    EXPECT_EQ(ada->get_Power(), 150);
    EXPECT_EQ(ownerChanged, 2);
}

// Runs each listener against a body it has to ignore: a fighter not in the roster, no body at all,
// or a message of the wrong type. The rows share one roster and one set of counters, so a change
// made by one row also fails those after it.
TEST_F(FighterModuleTest, RepliesForAFighterTheRosterLacksOrWithoutTheirMessageChangeNothing)
{
    FighterImpl* ada = world.Own(FighterWorld::Message(kAda, FighterType::GENERAL, 10));
    world.roster->set_SelectedFighter(ada);
    // The selection just above raised the owner event once; the count starts over so that 0 means
    // the replies raised nothing.
    ownerChanged = 0;
    dto::FighterDTO* stranger = FighterWorld::Message(kBo, FighterType::GENERAL, 30, 900);
    struct Case
    {
        const char* name;
        void (FighterSOHandler::*listener)(vask::zuv::basal::ZuvResponse*);
        System::Object* body;
    };
    // The last row names ada, who is owned and selected, so there it is the type of the body and
    // not the id that makes the reply void.
    const Case cases[] = {
        {"skill", &FighterSOHandler::UpgradeSkillHandler, stranger},
        {"star", &FighterSOHandler::UpgradeStarHandler, stranger},
        {"quality", &FighterSOHandler::UpgradeQualityHandler, stranger},
        {"level", &FighterSOHandler::UpgradeHandler, Fed(kBo, 30)},
        {"equipment", &FighterSOHandler::PutOnHandler, stranger},
        {"level without its message", &FighterSOHandler::UpgradeHandler, nullptr},
        {"quality with another message", &FighterSOHandler::UpgradeQualityHandler, Fed(kAda, 30)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        (handler.Get()->*c.listener)(Reply(c.body));
        EXPECT_FALSE(world.roster->HasFighter(kBo));
        EXPECT_EQ(ada->get_Level(), 10);
        // Ada is the one fighter owned here, so the total stays at 100; taking the stranger's 900
        // would show at once.
        EXPECT_EQ(world.roster->get_Powers(), 100);
        EXPECT_EQ(ownerChanged, 0);
        EXPECT_TRUE(gains.empty());
        EXPECT_TRUE(boxes.empty());
    }
}

// Three replies are sent in a row and the counts build up: two for the selected fighter, each
// announcing its rises, and one for another fighter, which updates the roster quietly.
TEST_F(FighterModuleTest, AQualityReplyListsTheRisesForTheSelectedFighterAndAnnouncesTheFirstSkillOfTheNewQuality)
{
    FighterImpl* ada = world.Own(FighterWorld::Message(kAda, FighterType::GENERAL, 20));
    FighterImpl* bo = world.Own(FighterWorld::Message(kBo, FighterType::GENERAL, 20));
    world.roster->set_SelectedFighter(ada);
    ownerChanged = 0;

    // Against the starting values the differences are +100, 0, -5 and +1. The unchanged attack and
    // the lowered defence are left out, so the list has two entries.
    dto::FighterDTO* green = FighterWorld::Message(kAda, FighterType::GENERAL, 20, 140, FighterQuality::GREEN);
    green->set_fightAbilitys(FighterWorld::Abilities(1100, 100, 45, 41));  // was 1000, 100, 50, 40
    handler->UpgradeQualityHandler(Reply(green));
    ASSERT_EQ(gains.size(), 1u);
    EXPECT_EQ(gains[0], (std::vector<std::pair<FightAbility, int32_t>>{{FightAbility::MAX_HP, 100}, {FightAbility::MAG_DEF, 1}}))
        << "rises of one or more only, in the screens' order";
    EXPECT_EQ(ada->get_Quality(), FighterQuality::GREEN);
    EXPECT_EQ(ownerChanged, 1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].first, ConfirmBoxType::UNLOCK_SKILL_BOX);
    // Compared by address: the box gets the skill object from ada's own list, not a copy.
    EXPECT_EQ(boxes[0].second.Get(), static_cast<System::Object*>(ada->get_SkillList()->get_Item(1)));

    // No rise: an empty list still goes out for the selected fighter; a
    // quality no skill unlocks at opens no box.
    dto::FighterDTO* blue = FighterWorld::Message(kAda, FighterType::GENERAL, 20, 140, FighterQuality::BLUE);
    // The same four values as in the reply before, so each difference is 0 while the quality still
    // changes.
    blue->set_fightAbilitys(FighterWorld::Abilities(1100, 100, 45, 41));
    handler->UpgradeQualityHandler(Reply(blue));
    ASSERT_EQ(gains.size(), 2u);
    EXPECT_TRUE(gains[1].empty());
    EXPECT_EQ(boxes.size(), 1u);

    // Another fighter's rises are not announced; equipment replies update alike.
    dto::FighterDTO* worn = FighterWorld::Message(kBo, FighterType::GENERAL, 20, 300);
    worn->set_fightAbilitys(FighterWorld::Abilities(5000, 500, 50, 40));
    handler->PutOnHandler(Reply(worn));
    EXPECT_EQ(gains.size(), 2u);
    EXPECT_EQ(bo->get_Power(), 300);
    // One owner event for each of the three replies, whether or not the fighter is the selected
    // one.
    EXPECT_EQ(ownerChanged, 3);
    EXPECT_EQ(boxes.size(), 1u);
}

// Covers two jobs of the event handler: turning menu clicks into views, and holding back a level
// rise during battle until it is asked for.
TEST_F(FighterModuleTest, TheScreensOpenByTheirKeysAndHeldLevelUpsAreReportedOnceAsked)
{
    ctx.AddView(ViewKeys::GENERAL_VIEW);
    ctx.AddView(ViewKeys::TOTEM_VIEW);
    // The city's menu clicks, whoever raises them; other menus open nothing here.
    Kelto::New<FighterEventHandler>()->AfterAdded();
    using vask::zuv::manor::ManorMenuType;
    // Four clicks with no sender, two of them on menus this module does not answer. The opened
    // keys must then be the totem view and the general view, in the order clicked.
    for (ManorMenuType type : {ManorMenuType::TOTEM, ManorMenuType::WARE, ManorMenuType::GENERAL, ManorMenuType::BACKPACK})
        vask::zuv::manor::ManorEvents::get_INS()->onManorMenuClick->Trigger(
            nullptr, vask::zuv::manor::ManorMenuArgs::Create(vask::zuv::manor::ManorMenuInfo::Create(type)));
    EXPECT_EQ(ctx.OpenedKeys(), (std::vector<std::string>{ViewKeys::TOTEM_VIEW, ViewKeys::GENERAL_VIEW}));

    std::vector<std::pair<int32_t, int32_t>> upgraded;
    auto* player = vask::zuv::player::PlayerEventsEX::GetPlayerEvents(nullptr);
    player->onPlayerUpgraded->Add(vask::zuv::player::PlayerEvents::E<vask::zuv::player::PlayerUpgradedArgs*>::Handler::FromLambda(
        [&](auto* info) { upgraded.emplace_back(info->Args->get_OldLevel(), info->Args->get_NewLevel()); }));
    FighterImpl* lord = world.Own(FighterWorld::Message(kLord, FighterType::LORD, 30));
    // The flag is static, so it outlives this test unless it is set back, which happens before the
    // report is asked for.
    Zuv::IsInBattle = true;
    lord->set_Level(31);
    EXPECT_TRUE(upgraded.empty());
    Zuv::IsInBattle = false;
    // The held rise goes out with both ends, from 30 to 31, so the level before the battle must
    // have been kept along with the new one.
    FighterEventHandler::ReportHeldLevelUps();
    EXPECT_EQ(upgraded, (std::vector<std::pair<int32_t, int32_t>>{{30, 31}}));
}

// Runs the module's two start-up phases by hand, first the rows and the roster, then the views one
// step at a time.
TEST(FighterConfig, TheDomainPhaseLoadsTheRowsAndRegistersTheRosterAndTheViewsComeOneAFrame)
{
    FeatureTestContext ctx;
    // The registry of item rows goes into the host before the config is loaded; the two model
    // lookups further down are answered from the loaded rows.
    ctx.host.Register(Kelto::New<vask::zuv::basal::domain::ItemModelOwner>());
    vask::zuv::testing::LoadBattleConfig(ctx.host, std::string(LUDRA_TEST_FIXTURES) + "/fighter/config");
    std::vector<Kelto::Handle<System::Object>> registered;
    // Stands in for the host's own registration: it checks that the key is the roster's class,
    // keeps the object alive in a handle and reports success.
    FighterConfig::LoadDomains(vask::zuv::DomainPhase::Registration::FromLambda([&](System::Object* key, System::Object* domain) {
        EXPECT_EQ(key, System::TypeOfClass(Kelto::ClassOf<FighterOwner>()));
        registered.emplace_back(domain);
        return true;
    }));
    ASSERT_EQ(registered.size(), 1u);
    EXPECT_NE(dynamic_cast<FighterOwner*>(registered[0].Get()), nullptr);
    EXPECT_NE(vask::zuv::basal::domain::DomainUtil::GetModel<GeneralModel>(kAda), nullptr);
    EXPECT_NE(vask::zuv::basal::domain::DomainUtil::GetModel<LordModel>(kLord), nullptr);

    // The views are registered by an enumerator that does its work between calls to MoveNext, so
    // nothing is expected until the first step is pulled.
    Kelto::Handle<System::Object> steps(Kelto::ToObject(FighterConfig::RegisterViews(ctx.views.Get()).GetEnumeratorObject()));
    auto* e = dynamic_cast<System::Collections::IEnumerator*>(steps.Get());
    // Keys come back in the order of this fixed list, not in the order of registration, so the
    // later steps compare only how many there are.
    auto registeredViews = [&] {
        std::vector<std::string> keys;
        for (const char* key : {ViewKeys::FIGHTER_RECEIVE_VIEW, ViewKeys::GENERAL_VIEW, ViewKeys::TOTEM_VIEW})
            if (ctx.views->HasView(Kelto::Str(key)))
                keys.emplace_back(key);
        return keys;
    };
    ASSERT_TRUE(e->MoveNext());
    EXPECT_EQ(registeredViews(), (std::vector<std::string>{ViewKeys::FIGHTER_RECEIVE_VIEW}));
    EXPECT_EQ(ctx.views->GetView(Kelto::Str(ViewKeys::FIGHTER_RECEIVE_VIEW))->get_Type(), vask::zuv::basal::ViewType::BOX);
    ASSERT_TRUE(e->MoveNext());
    EXPECT_EQ(registeredViews().size(), 2u);
    // The third view is registered in the step that ends the enumeration: the results run true,
    // true, false while the count goes 1, 2, 3.
    EXPECT_FALSE(e->MoveNext());
    EXPECT_EQ(registeredViews().size(), 3u);
    EXPECT_EQ(ctx.views->GetView(Kelto::Str(ViewKeys::TOTEM_VIEW))->get_Type(), vask::zuv::basal::ViewType::PANEL);
    // Static state that the context does not own, so it is cleared by hand for the tests that
    // follow.
    vask::zuv::Zuv::valueProperties = nullptr;
}
