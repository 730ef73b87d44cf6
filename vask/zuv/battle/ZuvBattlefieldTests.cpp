// The battlefield run: the acting order, wheels of one camp, the dead who do
// not act, the events of a wheel that closes its round and wave (against
// golden text), the sweeps after an action, the round cap, the grade and a
// forced finish.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Runtime/Kelto/Runtime/KeltoContainers.h"
#include "Runtime/Kelto/Runtime/KeltoMetadata.h"
#include "Tests/Runtime/Kelto/KeltoTestSupport.h"
#include "Tests/vask/zuv/battle/BattleTestSupport.h"
#include "Tests/vask/zuv/BattleConfigTestSupport.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/rows/ZuvFighterModel.h"
#include "vask/zuv/basal/rows/ZuvFighterModelLiterals.h"
#include "vask/zuv/battle/BattleUtil.h"
#include "vask/zuv/battle/FireBout.h"
#include "vask/zuv/battle/skill/ZuvSkillModel.h"
#include "vask/zuv/battle/SkillFirer.h"
#include "vask/zuv/battle/ZuvBattleBuff.h"
#include "vask/zuv/battle/ZuvBattlefield.h"
#include "vask/zuv/battle/ZuvBattleLiterals.h"

using namespace vask::zuv::battle;
using vask::zuv::basal::domain::DomainUtil;
using vask::zuv::basal::domain::ItemModelOwner;
using vask::zuv::testing::DomainTestHost;

namespace
{
namespace L = LudraLiterals;

std::vector<std::string> Golden(const char* name)
{
    std::ifstream in(std::string(LUDRA_TEST_FIXTURES) + "/battle/" + name);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            lines.push_back(line);
    return lines;
}

class BattlefieldTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        host.Register(Kelto::New<ItemModelOwner>());
        vask::zuv::testing::LoadBattleConfig(host);
        ASSERT_NE(DomainUtil::AddItemModelsByText<vask::zuv::skill::ZuvBuffModel>(Kelto::Str(L::kBuffTableName)),
                  nullptr);
        ASSERT_NE(DomainUtil::AddItemModelsByText<vask::zuv::skill::ZuvSkillModel>(Kelto::Str(L::kSkillTableName)),
                  nullptr);
        ASSERT_NE(DomainUtil::AddItemModelsByText<vask::zuv::fighter::GeneralModel>(Kelto::Str(L::kGeneralTableName)),
                  nullptr);
        NewField();
    }
    void NewField()
    {
        // The fixture lives outside the collector's heap: the handle keeps
        // the field, and through it its teams and battlers.
        field = Kelto::New<ZuvBattlefield>();
        fieldHold = Kelto::Handle<ZuvBattlefield>(field);
        field->attackTeam = Kelto::New<BattleTeam>(Camp::ATTACK, int32_t{1});
        field->defendTeam = Kelto::New<BattleTeam>(Camp::DEFEND, int32_t{2});
    }
    BattleFormation* Wave(Camp camp)
    {
        BattleTeam* team = field->GetTeam(camp);
        auto* formation = Kelto::New<BattleFormation>(camp, team->get_FormationList()->get_Count(), int32_t{0});
        team->AddFormation(formation);
        return formation;
    }
    // A general of the fixture whose one skill (FRONT, the other side) deals harm.
    ZuvBattler* Fighter(BattleFormation* formation, int32_t index, int32_t speed, int32_t hp, int32_t harm)
    {
        auto* battler = Kelto::New<ZuvBattler>();
        battler->camp = formation->get_Camp();
        battler->positionIndex = index;
        battler->position = BattleUtil::Index2Position(index);
        battler->id = formation->get_ID() * 100 + index;
        battler->hp = hp;
        battler->maxHP = 100;
        battler->lowestHP = hp;
        battler->maxMP = 100;
        battler->beCure = 10000;
        battler->attackSpeed = speed;
        battler->fighterType = vask::zuv::basal::domain::FighterType::GENERAL;
        battler->fighterModel = DomainUtil::GetModel<vask::zuv::fighter::FighterModel>(Kelto::Str("general_hua"));
        battler->battlefield = field;
        auto* skill = Kelto::New<battletest::FakeSkill>();
        skill->id = 1;
        skill->level = 1;
        skill->harm = harm;
        skill->model = DomainUtil::GetModel<vask::zuv::skill::ZuvSkillModel>(Kelto::Str("skill_attack"));
        battler->skillList->Add(skill);
        EXPECT_TRUE(formation->AddBattler(battler));
        trace.Attach(battler);
        return battler;
    }
    void Begin()
    {
        trace.AttachField(field);
        field->Create();
        ASSERT_TRUE(field->NextBattle());
        ASSERT_TRUE(field->Start());
    }
    std::vector<std::string> Actors()
    {
        std::vector<std::string> actors;
        for (const std::string& line : trace.Lines())
            if (line.find(" ACTION_START") != std::string::npos)
                actors.push_back(line.substr(0, line.find(' ')));
        return actors;
    }

    DomainTestHost host;
    ZuvBattlefield* field = nullptr;
    Kelto::Handle<ZuvBattlefield> fieldHold;
    battletest::EventTrace trace;
};
}  // namespace

TEST_F(BattlefieldTest, TheQueueOrdersBySpeedThenCampThenColumnThenRow)
{
    BattleFormation* attack = Wave(Camp::ATTACK);
    BattleFormation* defend = Wave(Camp::DEFEND);
    for (int32_t index : {0, 1, 2, 3, 4, 5})
        Fighter(attack, index, 10, 100, 0);
    Fighter(defend, 0, 10, 100, 0);
    Fighter(defend, 1, 20, 100, 0);
    Begin();
    // The faster defender, then the six attackers by column 1, 0, -1 and
    // lower row first (indexes 1, 3, 5, 0, 2, 4), then the other defender.
    WheelReport* first = field->Fight();
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->get_RoundEnd());
    EXPECT_EQ(Actors(), (std::vector<std::string>{"1"}));
    trace.Clear();
    WheelReport* second = field->Fight();
    EXPECT_FALSE(second->get_RoundEnd());
    EXPECT_FALSE(second->get_BattleEnd());
    EXPECT_EQ(Actors(), (std::vector<std::string>{"10001", "10003", "10005", "10000", "10002", "10004"}));
    trace.Clear();
    EXPECT_TRUE(field->Fight()->get_RoundEnd());
    EXPECT_EQ(Actors(), (std::vector<std::string>{"0"}));
    EXPECT_EQ(field->get_Round(), 2);
}

// The sweeps after an action and the sides' standing are found again only
// when something they depend on changed: a battler falling outside any
// action, or a buff placed that is spent already, still leaves at the next
// action, and a side falling so ends the battle at the next wheel.
TEST_F(BattlefieldTest, TheSweepsAfterAnActionCatchWhatChangedBetweenActions)
{
    BattleFormation* attack = Wave(Camp::ATTACK);
    BattleFormation* defend = Wave(Camp::DEFEND);
    ZuvBattler* holder = Fighter(attack, 0, 30, 100, 0);
    ZuvBattler* first = Fighter(defend, 0, 20, 100, 0);
    ZuvBattler* releaser = Fighter(defend, 1, 10, 100, 0);
    auto* firer = Kelto::New<NomalSkillFirer>();
    firer->skill = releaser->get_SkillList()->get_Item(0);
    firer->releaser = releaser;
    auto* row = DomainUtil::GetModel<vask::zuv::skill::ZuvBuffModel>(Kelto::Str("buff_rage"));  // removed by death
    auto held = [](ZuvBattler* b) {
        return b->FindAllBuff(Kelto::Delegate<bool(BattleBuff*)>::FromLambda([](BattleBuff*) { return true; }))
            ->get_Count();
    };
    Begin();  // a wave starts without buffs
    BattleBuff* bound = BattleBuffBuilder::Build(row, holder, firer, FireBout::Create(firer, holder, 1));
    holder->AddBuff(bound);
    field->Fight();  // the holder acts; its releaser stands, so the buff stays
    EXPECT_EQ(held(holder), 1);

    releaser->Injured(1000, bound);  // falls outside any action
    EXPECT_TRUE(defend->HasBattler(releaser->position));
    trace.Clear();
    field->Fight();  // the first defender acts, and the round ends
    EXPECT_FALSE(defend->HasBattler(releaser->position));
    // It left the round's order too: its turn was still to come.
    EXPECT_EQ(Actors(), (std::vector<std::string>{std::to_string(first->get_ID())}));
    EXPECT_EQ(held(holder), 0);

    // Placed once its releaser has fallen: spent as it comes.
    first->AddBuff(BattleBuffBuilder::Build(row, first, firer, FireBout::Create(firer, first, 1)));
    EXPECT_EQ(held(first), 1);
    field->Fight();  // the holder acts
    EXPECT_EQ(held(first), 0);

    // The last defender falling between wheels ends the battle at the next.
    first->Injured(1000, bound);
    WheelReport* last = field->Fight();
    ASSERT_NE(last, nullptr);
    EXPECT_TRUE(last->get_BattleEnd());
}

TEST_F(BattlefieldTest, TheFasterActsFirstWhateverTheSpeedsDistance)
{
    BattleFormation* attack = Wave(Camp::ATTACK);
    BattleFormation* defend = Wave(Camp::DEFEND);
    struct Case
    {
        int32_t faster, slower;
    };
    // Far-apart speeds whose difference does not fit in 32 bits.
    const Case cases[] = {{INT32_MAX, INT32_MIN}, {INT32_MAX, -1}, {1, INT32_MIN}, {2000000000, -2000000000}};
    ZuvBattler* a = Fighter(attack, 0, 0, 100, 0);
    ZuvBattler* d = Fighter(defend, 0, 0, 100, 0);
    for (const Case& c : cases)
        for (bool attackerFaster : {true, false})
        {
            a->attackSpeed = attackerFaster ? c.faster : c.slower;
            d->attackSpeed = attackerFaster ? c.slower : c.faster;
            ZuvBattler* fast = attackerFaster ? a : d;
            ZuvBattler* slow = attackerFaster ? d : a;
            EXPECT_LT(ZuvBattlefield::CompareActors(fast, slow), 0) << c.faster << " vs " << c.slower;
            EXPECT_GT(ZuvBattlefield::CompareActors(slow, fast), 0) << c.faster << " vs " << c.slower;
        }
    EXPECT_EQ(ZuvBattlefield::CompareActors(a, a), 0);
}

TEST_F(BattlefieldTest, AWheelThatClosesItsRoundAndWaveRaisesItsEventsInOrder)
{
    BattleFormation* attack = Wave(Camp::ATTACK);
    BattleFormation* defend = Wave(Camp::DEFEND);
    Fighter(attack, 0, 30, 100, 60);
    Fighter(defend, 0, 10, 50, 0);  // killed before its turn: it never acts
    Begin();
    trace.Clear();
    WheelReport* report = field->Fight();
    ASSERT_NE(report, nullptr);
    EXPECT_TRUE(report->get_RoundEnd());
    EXPECT_TRUE(report->get_BattleEnd());
    EXPECT_EQ(trace.Lines(), Golden("wheel_closes_round_and_wave.txt"));
    EXPECT_EQ(field->get_State(), BattlefieldState::END);
    EXPECT_EQ(field->Fight(), nullptr);  // not running
    EXPECT_FALSE(field->NextBattle());
    field->Finish();
    EXPECT_FALSE(field->get_ForceFinish());
    EXPECT_EQ(field->Grade(), BattleMark::A);
}

TEST_F(BattlefieldTest, TheRoundCapEndsTheWaveAndTheBattleUngraded)
{
    BattleFormation* attack = Wave(Camp::ATTACK);
    BattleFormation* defend = Wave(Camp::DEFEND);
    Fighter(attack, 0, 10, 100, 0);
    Fighter(defend, 0, 10, 100, 0);
    Begin();
    int32_t wheels = 0;
    WheelReport* report = nullptr;
    do
    {
        report = field->Fight();
        ++wheels;
    } while (report != nullptr && !report->get_BattleEnd() && wheels < 1000);
    EXPECT_EQ(field->get_Round(), 30);
    EXPECT_EQ(wheels, 58);  // 29 rounds of two wheels: the attacker's, then the defender's
    EXPECT_FALSE(field->NextBattle());
    EXPECT_TRUE(field->IsTimeout());
    EXPECT_EQ(field->Grade(), BattleMark::NO_PASS);
    field->Finish();
    EXPECT_FALSE(field->get_ForceFinish());  // the cap finished it
}

TEST_F(BattlefieldTest, TheGradeCountsFallenAttackersOnceAndAnEarlyFinishIsForced)
{
    struct Case
    {
        int32_t fallen;
        BattleMark mark;
    };
    for (const Case& c : {Case{0, BattleMark::A}, Case{1, BattleMark::B}, Case{2, BattleMark::C}})
    {
        NewField();
        BattleFormation* attack = Wave(Camp::ATTACK);
        BattleFormation* defend = Wave(Camp::DEFEND);
        Kelto::TracedVector<ZuvBattler*> attackers;
        for (int32_t index : {0, 1, 2})
            attackers.push_back(Fighter(attack, index, 10, 100, 0));
        ZuvBattler* defender = Fighter(defend, 0, 10, 100, 0);
        Begin();
        for (int32_t i = 0; i < c.fallen; ++i)
            attackers[size_t(i)]->hp = 0;
        defender->hp = 0;
        EXPECT_EQ(field->Grade(), c.mark) << c.fallen;
        attackers[2]->hp = 0;
        EXPECT_EQ(field->Grade(), c.mark) << c.fallen;  // fixed at the first call
    }

    NewField();
    Fighter(Wave(Camp::ATTACK), 0, 10, 100, 0);
    Fighter(Wave(Camp::DEFEND), 0, 10, 100, 0);
    Begin();
    field->Fight();
    field->Finish();
    EXPECT_TRUE(field->get_ForceFinish());
    EXPECT_EQ(field->get_State(), BattlefieldState::FINISH);
}

TEST_F(BattlefieldTest, DisposeDropsTheHandlersTheTeamsTheFormationsAndTheQueue)
{
    BattleFormation* attack = Wave(Camp::ATTACK);
    Fighter(attack, 0, 10, 100, 0);
    BattleFormation* defend = Wave(Camp::DEFEND);
    Fighter(defend, 0, 10, 100, 0);
    Begin();
    int heard = 0;
    ZuvBattlefield::FieldEvent* roundEnd = field->GetEvent(BattlefieldEventType::ROUND_END);
    roundEnd->Add(ZuvBattlefield::FieldEvent::Handler::FromLambda([&heard](ZuvBattlefield::FieldEvent::Info*) { ++heard; }));
    field->Fight();
    ASSERT_EQ(field->GetCurrFormation(Camp::ATTACK), attack);
    // The queue is the field's own: read it as the collector's records see it.
    auto queue = [this] {
        for (const Kelto::ScriptField* f : Kelto::ClassOf<ZuvBattlefield>()->fields)
            if (std::string(f->name.c_str()) == "actionOrderQueue")
                return Kelto::GetFieldValue(field, f);
        return static_cast<System::Object*>(field);
    };
    ASSERT_NE(queue(), nullptr);

    field->Dispose();
    EXPECT_TRUE(roundEnd->get_IsEmpty());
    EXPECT_FALSE(field->Heard(BattlefieldEventType::ROUND_END));
    EXPECT_EQ(field->GetTeam(Camp::ATTACK), nullptr);
    EXPECT_EQ(field->GetTeam(Camp::DEFEND), nullptr);
    EXPECT_EQ(field->GetCurrFormation(Camp::ATTACK), nullptr);
    EXPECT_EQ(field->GetCurrFormation(Camp::DEFEND), nullptr);
    EXPECT_EQ(queue(), nullptr);
    // A listener that removes itself late finds an empty event.
    EXPECT_TRUE(field->GetEvent(BattlefieldEventType::ROUND_END)->get_IsEmpty());
}
