// From the server's description to the battle: battlers built with the
// totem's fixed life, skills in the fighter row's order, the later team of a
// side and drop awards by falling threshold; the reply handler hears the six
// battle replies alone; a description that comes while a battle is open is
// dropped; a story battle runs without a settlement; the configuration's
// loader registers the battle tables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Tests/Runtime/Core/LogCapture.h"
#include "Tests/Runtime/Kelto/KeltoTestSupport.h"
#include "Tests/vask/zuv/battle/BattleTestSupport.h"
#include "Tests/vask/zuv/BattleConfigTestSupport.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/domain/FuncSys.h"
#include "vask/zuv/basal/netx/ZuvResponse.h"
#include "vask/zuv/battle/BattleConfig.h"
#include "vask/zuv/battle/BattlefieldModel.h"
#include "vask/zuv/battle/BattleResultOwner.h"
#include "vask/zuv/battle/BattleTeam.h"
#include "vask/zuv/battle/BattleUtil.h"
#include "vask/zuv/battle/builder/BattlefieldBuilder.h"
#include "vask/zuv/battle/FighterTypes.h"
#include "vask/zuv/battle/LocalBattleService.h"
#include "vask/zuv/battle/skill/EffectModel.h"
#include "vask/zuv/battle/skill/SkillConfig.h"
#include "vask/zuv/battle/ZuvBattlefield.h"

using namespace vask::zuv::battle;
using vask::zuv::basal::domain::DomainUtil;
using vask::zuv::basal::domain::ItemModelOwner;
using vask::zuv::testing::DomainTestHost;
namespace campaign = battletest::campaign;

namespace
{
// Each test gets its own fixture object, and so its own host with freshly loaded campaign rows.
// Tests may change a message freely without touching the next test.
class BattleEntryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The item owner goes in before the rows are loaded, the same order the configuration
        // tests below keep.
        host.Register(Kelto::New<ItemModelOwner>());
        ASSERT_TRUE(vask::zuv::testing::LoadCampaignRows(host));
    }
    // Goes straight to the builder, without a service. No battle runs, and what the builder raises
    // reaches the test instead of a log.
    static ZuvBattlefield* Build(dto::BattlefieldDTO* message)
    {
        return builder::BattlefieldBuilder::Create()->SetBattlefieldDTO(message)->Build();
    }
    // Team 0 of the campaign message is the attacker and team 1 the defender. The result is the
    // message's own object, so a change made through it is seen by a later Build.
    static dto::BattleFormationDTO* FirstWave(dto::BattlefieldDTO* message, int32_t team)
    {
        return message->get_battleTeamList()->get_Item(team)->get_formationList()->get_Item(0);
    }

    DomainTestHost host;
};

TEST_F(BattleEntryTest, BattlersTakeTheirMessagesValuesSkillsInRowOrderAndDropsByThreshold)
{
    dto::BattlefieldDTO* message = campaign::Battlefield();
    // The knight lists strike, blast, leech; the message leech, a foreign
    // skill, strike.
    dto::BattlerDTO* knight = FirstWave(message, 0)->get_battlerList()->get_Item(2);
    // The message's order is leech, mend, strike. The expected result is strike, leech: the order
    // follows the knight's row, and mend is left out because the row does not list it.
    knight->set_skillList(campaign::ListOf<dto::BattleSkillDTO*>(
        {campaign::Skill(campaign::kLeech, 3, 1), campaign::Skill(campaign::kMend, 1, 1),
         campaign::Skill(campaign::kStrike, 2, 1)}));
    // Added as 30, 70, 50, an order that is neither rising nor falling. The expected 70, 50, 30
    // can therefore come neither from keeping the message's order nor from reversing it.
    knight->get_dropAwardList()->Add(campaign::Drop(30, 1, 1));
    knight->get_dropAwardList()->Add(campaign::Drop(70, 2, 1));
    knight->get_dropAwardList()->Add(campaign::Drop(50, 3, 1));
    ZuvBattlefield* field = Build(message);
    EXPECT_EQ(field->battlefieldID, 880011);

    // The knight is at index 2 here as in the message, so the values can be compared with the
    // battler just edited.
    ZuvBattler* built = field->attackTeam->get_FormationList()->get_Item(0)->get_TotalBattlerList()->get_Item(2);
    EXPECT_EQ(built->id, 10002);
    EXPECT_EQ(built->sBattlerID, 3);
    EXPECT_EQ(built->attack, knight->get_attack());
    const std::string debug = BattleUtil::GetBattlerDebugText(built)->ToUTF8();
    // A find from the back limited to position 0 matches at the very start or not at all, so this
    // asks that the text begins with the item id and name. The two checks after it accept their
    // lines anywhere.
    EXPECT_EQ(debug.rfind("itemID: " + std::to_string(knight->get_itemID()) + "\nname: ", 0), 0u) << debug;
    EXPECT_NE(debug.find("\nAttack: " + std::to_string(knight->get_attack()) + "\n"), std::string::npos) << debug;
    EXPECT_NE(debug.find("\nMPRevertRound: "), std::string::npos) << debug;
    std::vector<int64_t> skills;
    for (int32_t i = 0; i < built->get_SkillList()->get_Count(); ++i)
        skills.push_back(built->get_SkillList()->get_Item(i)->get_ID());
    EXPECT_EQ(skills, (std::vector<int64_t>{campaign::kStrike, campaign::kLeech}));
    std::vector<int32_t> thresholds;
    for (int32_t i = 0; i < built->dropAwardList->get_Count(); ++i)
        thresholds.push_back(built->dropAwardList->get_Item(i)->get_HP());
    EXPECT_EQ(thresholds, (std::vector<int32_t>{70, 50, 30}));

    // The defender's second wave is the one with a totem. Six battlers fill indexes 0 to 5, and
    // the totem follows them at 6.
    BattleFormation* second = field->defendTeam->get_FormationList()->get_Item(1);
    ZuvBattler* totem = second->get_TotalBattlerList()->get_Item(6);  // placed last
    EXPECT_EQ(totem->get_FighterType(), vask::zuv::basal::domain::FighterType::TOTEM);
    EXPECT_EQ(totem->get_HP(), 10000);
    EXPECT_EQ(totem->get_MaxHP(), 10000);
}

TEST_F(BattleEntryTest, EachFighterTypeFightsAsItsBattlerKind)
{
    using vask::zuv::basal::domain::FighterType;
    dto::BattlefieldDTO* message = campaign::Battlefield();
    // Only the first battler is made a lord. The one beside it stays a general, so one wave shows
    // both battler classes.
    FirstWave(message, 0)->get_battlerList()->get_Item(0)->set_fighterType(static_cast<int32_t>(FighterType::LORD));
    ZuvBattlefield* field = Build(message);
    // Compares the script class of the object itself, not the fighter type it carries. A general,
    // a monster and a totem differ in type yet share the robot class.
    auto kindOf = [](ZuvBattler* b) { return b->GetKeltoClass(); };
    Kelto::ScriptClass* const lord = Kelto::ClassOf<LordBattler>();
    Kelto::ScriptClass* const robot = Kelto::ClassOf<RobotBattler>();
    BattleFormation* own = field->attackTeam->get_FormationList()->get_Item(0);
    EXPECT_EQ(kindOf(own->get_TotalBattlerList()->get_Item(0)), lord);
    EXPECT_EQ(kindOf(own->get_TotalBattlerList()->get_Item(1)), robot);  // a general
    BattleFormation* second = field->defendTeam->get_FormationList()->get_Item(1);
    EXPECT_EQ(kindOf(second->get_TotalBattlerList()->get_Item(0)), robot);  // a monster
    EXPECT_EQ(kindOf(second->get_TotalBattlerList()->get_Item(6)), robot);  // the totem

    // A new battler each time; a value that names no fighter type has none.
    ZuvBattler* one = FighterTypes::CreateBattler(FighterType::GENERAL);
    EXPECT_NE(one, FighterTypes::CreateBattler(FighterType::GENERAL));
    EXPECT_EQ(Kelto::testing::RaisedClass([] { FighterTypes::CreateBattler(static_cast<FighterType>(0)); }),
              "KeyNotFoundException");
    dto::BattlefieldDTO* unknown = campaign::Battlefield();
    // The same refusal has to come through the builder: a type number in the message that names no
    // fighter raises out of Build and is not replaced by some default battler.
    FirstWave(unknown, 0)->get_battlerList()->get_Item(0)->set_fighterType(7);
    EXPECT_EQ(Kelto::testing::RaisedClass([&] { Build(unknown); }), "KeyNotFoundException");
}

TEST_F(BattleEntryTest, TheLaterTeamOfASideIsItsTeam)
{
    // The added team shares camp 1 with the team already there and comes after it in the list. It
    // also borrows that team's first wave, so the team id is what tells the two apart.
    dto::BattlefieldDTO* message = campaign::Battlefield();
    auto* another = Kelto::New<dto::BattleTeamDTO>();
    another->set_camp(1);
    another->set_teamID(2);
    another->set_formationList(campaign::ListOf<dto::BattleFormationDTO*>({FirstWave(message, 0)}));
    message->get_battleTeamList()->Add(another);
    EXPECT_EQ(Build(message)->attackTeam->get_TeamID(), 2);
}

// A description missing one of the lists a side is made of opens no battle;
// an empty list is no fault (a wave of a totem alone holds no battlers).
TEST_F(BattleEntryTest, ADescriptionMissingAListOfASideIsRefused)
{
    struct Case
    {
        const char* name;
        // A plain function pointer is enough, since the cases capture nothing and change the
        // message they are given.
        void (*drop)(dto::BattlefieldDTO*);
    };
    const Case cases[] = {
        {"team list", [](dto::BattlefieldDTO* m) { m->set_battleTeamList(nullptr); }},
        {"formation list", [](dto::BattlefieldDTO* m) { m->get_battleTeamList()->get_Item(1)->set_formationList(nullptr); }},
        {"battler list", [](dto::BattlefieldDTO* m) { FirstWave(m, 0)->set_battlerList(nullptr); }},
        {"drop's award list",
         [](dto::BattlefieldDTO* m) {
             // The list removed here is the one inside a single drop. The battler's own list of
             // drops stays and receives the faulty drop.
             dto::DropAwardDTO* drop = campaign::Drop(30, 1, 1);
             drop->set_dropAwardList(nullptr);
             FirstWave(m, 0)->get_battlerList()->get_Item(0)->get_dropAwardList()->Add(drop);
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new message for each case keeps one missing list per build; otherwise an earlier fault
        // could raise in place of the one under test.
        dto::BattlefieldDTO* message = campaign::Battlefield();
        c.drop(message);
        EXPECT_EQ(Kelto::testing::RaisedClass([&] { Build(message); }), "ArgumentException");
    }
    dto::BattlefieldDTO* message = campaign::Battlefield();
    // The defender's first wave has no totem to add, so an empty list leaves it with exactly 0
    // battlers, while the build still succeeds.
    FirstWave(message, 1)->set_battlerList(campaign::ListOf<dto::BattlerDTO*>({}));
    EXPECT_EQ(Build(message)->defendTeam->get_FormationList()->get_Item(0)->get_TotalBattlerList()->get_Count(), 0);
}

TEST_F(BattleEntryTest, TheHandlerHearsTheSixBattleRepliesAlone)
{
    auto* handler = Kelto::New<BattleSOHandler>();
    // The ids are written as numbers and not through the service's constants, so a changed
    // constant fails here.
    for (int32_t heard : {102301, 102302, 102304, 102306, 102307, 102309})
        EXPECT_TRUE(handler->ListensTo(heard)) << heard;
    for (int32_t unheard : {102305, 102308})
        EXPECT_FALSE(handler->ListensTo(unheard)) << unheard;
}

TEST_F(BattleEntryTest, ADescriptionWhileABattleIsOpenIsDroppedAndAStoryBattleSettlesNothing)
{
    auto* service = Kelto::New<LocalBattleService>();
    int32_t sent = 0;
    // Counts the finishes handed over and answers none of them. The count thus shows how many
    // battles reached settlement.
    service->SetSender(LocalBattleService::Sender::FromLambda(
        [&sent](dto::BattleFinishDTO*, LocalBattleService::ResponseCallback*) { ++sent; }));
    dto::BattlefieldDTO* late = campaign::Battlefield();
    late->set_battlefieldID(42);
    // The opened event is raised inside CreateBattle, while the first battle is open. Calling back
    // from it is how the test gets a second description in during a battle.
    service->get_OnOpened()->Add(LocalBattleService::OpenedEvent::Handler::FromLambda(
        [late](LocalBattleService::OpenedEvent::Info* info) { info->Sender->CreateBattle(late, 1); }));
    testlog::Clear();
    service->CreateBattle(campaign::Battlefield(), 7);
    // One finish was sent, and the last settlement bears 880011 and not 42: the open battle ran on
    // to its end and the late one left no trace but the warning.
    EXPECT_EQ(sent, 1);
    EXPECT_EQ(service->get_LastSettlement()->get_battlefieldID(), 880011);
    bool warned = false;
    for (const std::string& line : testlog::Lines())
        warned = warned || line.find("battle description 42 is dropped") != std::string::npos;
    EXPECT_TRUE(warned);

    // The reply handler drops a battle reply while one is open, naming the reply.
    auto* handler = Kelto::New<BattleSOHandler>();
    // With its own service set, the handler does not turn to the context, where this test has
    // registered none.
    handler->service = service;
    auto* reply = Kelto::New<vask::zuv::basal::ZuvResponse>();
    reply->set_HandlerID(102301);
    // The result has to count as a success, because a failed reply returns before the open battle
    // is noticed and no warning would appear.
    reply->set_Result(100);
    reply->set_Body(late);
    // The first listener goes, so that the late description now arrives through the reply handler
    // alone.
    service->get_OnOpened()->RemoveAll();
    service->get_OnOpened()->Add(LocalBattleService::OpenedEvent::Handler::FromLambda(
        [handler, reply](LocalBattleService::OpenedEvent::Info*) { handler->CreateBattle(reply); }));
    // Lines of the first half are cleared away, so they cannot answer for this one.
    testlog::Clear();
    service->CreateBattle(campaign::Battlefield(), 7);
    EXPECT_EQ(sent, 2);
    EXPECT_EQ(service->get_LastSettlement()->get_battlefieldID(), 880011);
    warned = false;
    // The wording tells who dropped it. Had the handler passed the reply on, the service's own
    // warning would name description 42 instead of reply 102301.
    for (const std::string& line : testlog::Lines())
        warned = warned || line.find("battle reply 102301 is dropped") != std::string::npos;
    EXPECT_TRUE(warned);

    service->get_OnOpened()->RemoveAll();
    dto::BattlefieldDTO* story = campaign::Battlefield();
    // The count stays at 2 after this battle, so its finish was not handed to the sender, and the
    // service is not left open either.
    story->set_battleType(20);
    service->CreateBattle(story, 7);
    EXPECT_EQ(sent, 2);
    EXPECT_FALSE(service->get_IsOpen());
}

TEST(BattleConfigTest, TheDomainLoaderRegistersTheBattleTablesAndOwners)
{
    DomainTestHost host;
    host.Register(Kelto::New<ItemModelOwner>());
    vask::zuv::testing::LoadBattleConfig(host);
    std::vector<std::string> registered;
    // Stands in for the real registration: it notes the class name of each owner and accepts it,
    // without adding it to the host.
    auto* keep = vask::zuv::DomainPhase::Registration::FromLambda([&registered](System::Object*, System::Object* domain) {
        registered.push_back(domain->GetKeltoClass()->name.c_str());
        return true;
    });
    vask::zuv::skill::SkillConfig::LoadDomains(keep);
    BattleConfig::LoadDomains(keep);
    // Comparing the whole list checks the order and that nothing else is registered. The skill
    // module's owner comes first because its loader is called first.
    EXPECT_EQ(registered,
              (std::vector<std::string>{"EffectModelOwner", "BattlefieldModelOwner", "BattleResultOwner"}));
    auto* slash = DomainUtil::GetModel<vask::zuv::skill::ZuvSkillModel>(Kelto::Str("skill_slash"));
    EXPECT_NE(slash->ShakeModelMap, nullptr);
    EXPECT_NE(DomainUtil::GetModel<vask::zuv::skill::ZuvBuffModel>(Kelto::Str("buff_rage")), nullptr);
}

TEST(BattleConfigTest, TheResultOwnerKeepsTheFailureTipsInTableOrderEachOpenByItsFeatureAndTab)
{
    using vask::zuv::basal::domain::FuncSysModel;
    using vask::zuv::basal::domain::FuncSysOwner;
    using vask::zuv::basal::domain::ZuvFuncSys;
    DomainTestHost host;
    host.Register(Kelto::New<ItemModelOwner>());
    vask::zuv::testing::LoadBattleConfig(host);
    // The registration below does not put the owner into the host, so the test holds it by a
    // handle after the loader returns.
    Kelto::Handle<BattleResultOwner> results;
    BattleConfig::LoadDomains(
        vask::zuv::DomainPhase::Registration::FromLambda([&results](System::Object*, System::Object* domain) {
            // The loader passes the battlefield owner through here too; the cast picks out the
            // result owner by its type.
            if (auto* owner = dynamic_cast<BattleResultOwner*>(domain))
                results = Kelto::Handle<BattleResultOwner>(owner);
            return true;
        }));
    ASSERT_NE(results.Get(), nullptr);
    auto* tips = results->get_TipsList();
    ASSERT_EQ(tips->get_Count(), 2);
    BattleFailTipsModel* train = tips->get_Item(0);
    BattleFailTipsModel* shop = tips->get_Item(1);
    EXPECT_EQ(train->ID, 2);
    EXPECT_EQ(shop->Name->ToUTF8(), "Shop");

    // The server opened the shop, whose rule wants level 20, and not the generals.
    auto* features = Kelto::New<FuncSysOwner>();
    // The shop is both opened and given a rule, while nothing is entered for the generals. That
    // gives one tip with a full answer and one without.
    features->SetFuncSysMap(ZuvFuncSys::SHOP, true);
    auto* rule = Kelto::New<FuncSysModel>();
    rule->set_OpenLevel(20);
    features->SetFuncSysModelMap(ZuvFuncSys::SHOP, rule);
    host.Register(features);
    struct Case
    {
        int32_t level;
        bool shopOpen, trainTab, shopTab;
    };
    // At 10 the shop is below its rule's 20 and closed. At 20 the feature opens but its tab does
    // not, and at 25 both are open. The training tip's tab is open at all three levels while its
    // feature stays closed, so the two questions are answered separately.
    for (const Case& c : {Case{10, false, true, false}, Case{20, true, true, false}, Case{25, true, true, true}})
    {
        host.level = c.level;
        EXPECT_EQ(shop->IsOpenFuncSys(), c.shopOpen) << c.level;
        EXPECT_FALSE(train->IsOpenFuncSys()) << c.level;
        EXPECT_EQ(train->IsOpenTab(), c.trainTab) << c.level;
        EXPECT_EQ(shop->IsOpenTab(), c.shopTab) << c.level;
    }
    EXPECT_EQ(shop->GetOpenLevel(), 20);
    EXPECT_EQ(train->GetOpenLevel(), 0);  // no rule
    // A feature the server has not opened gives false, but a name that is no feature at all
    // raises.
    train->FuncSys = Kelto::Str("NO_SUCH_FEATURE");
    EXPECT_EQ(Kelto::testing::RaisedClass([&] { train->IsOpenFuncSys(); }), "ArgumentException");
}
}  // namespace
