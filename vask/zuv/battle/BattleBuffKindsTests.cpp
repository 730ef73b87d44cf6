// Buffs at work: the guardian's round count against the kind's own work at
// the update point, an immune refusal that spends its id, damage over time
// with its clipped fixed part, shields per hit and from a pool, lighter
// harm, clearing by nature (itself too), life steal that heals nothing
// below 1 without a draw, a row removed by its releaser's death, and value
// reads kept only while nothing they depend on changes.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "Runtime/Kelto/Runtime/KeltoMetadata.h"
#include "Tests/vask/zuv/battle/BattleTestSupport.h"
#include "Tests/vask/zuv/BattleConfigTestSupport.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/JRandom.h"
#include "vask/zuv/battle/BattleUtil.h"
#include "vask/zuv/battle/FireBout.h"
#include "vask/zuv/battle/SkillFirer.h"
#include "vask/zuv/battle/ZuvBattleBuff.h"
#include "vask/zuv/battle/ZuvBattler.h"
#include "vask/zuv/battle/ZuvBattleSkill.h"

using namespace vask::zuv::battle;
using vask::zuv::basal::domain::DomainUtil;
using vask::zuv::basal::domain::ItemModelOwner;
using vask::zuv::skill::ZuvBuffModel;
using vask::zuv::testing::DomainTestHost;

namespace
{
// Fixed amounts sit in C4 (the value is C4 + ... x attack) and chances in C2.
const char* kRows = R"({"ModelList": [
  {"ItemID": 1016900001, "Alias": "k_dot1", "BuffType": "POISONING", "MaxRound": 1, "UpdatePoint": "ROUND_END",
   "StatusInfoList": [{"Type": "HP_RED", "Param": {"C4": 100}}, {"Type": "HP_RED_PCT", "Param": {"C4": 500}}]},
  {"ItemID": 1016900002, "Alias": "k_dot3", "BuffType": "DAMAGE", "MaxRound": 3, "UpdatePoint": "ROUND_END",
   "StatusInfoList": [{"Type": "HP_RED", "Param": {"C4": 10}}]},
  {"ItemID": 1016900003, "Alias": "k_dotneg", "BuffType": "DAMAGE", "MaxRound": 5, "UpdatePoint": "ROUND_END",
   "StatusInfoList": [{"Type": "HP_RED", "Param": {"C4": -50}}]},
  {"ItemID": 1016900004, "Alias": "k_pool", "BuffType": "SHIELD", "MaxRound": 5,
   "StatusInfoList": [{"Type": "IMM_INJURED_TOT", "Param": {"C4": 500}}]},
  {"ItemID": 1016900005, "Alias": "k_both", "BuffType": "SHIELD", "MaxRound": 5,
   "StatusInfoList": [{"Type": "IMM_INJURED", "Param": {"C4": 100}}, {"Type": "IMM_INJURED_TOT", "Param": {"C4": 200}}]},
  {"ItemID": 1016900006, "Alias": "k_lighter", "BuffType": "INJURED_ALLEVIATE", "MaxRound": 5,
   "StatusInfoList": [{"Type": "IMM_INJURED_PCT", "Param": {"C2": 2500}}]},
  {"ItemID": 1016900007, "Alias": "k_clear", "BuffType": "CLEAR_BUFF_NATURE",
   "StatusInfoList": [{"Type": "IMM_BUFF_NATURE", "Param": {"S1": "BUFF,DEBUFF"}}]},
  {"ItemID": 1016900008, "Alias": "k_suck", "BuffType": "SUCK_BLOOD", "MaxRound": 5,
   "StatusInfoList": [{"Type": "SUCK_BLOOD_PCT", "Param": {"C2": 3000}}, {"Type": "SUCC_PRO", "Param": {"C2": 10000}}]},
  {"ItemID": 1016900009, "Alias": "k_immune", "BuffType": "IMM_BUFF_NATURE", "MaxRound": 5,
   "StatusInfoList": [{"Type": "IMM_BUFF_NATURE", "Param": {"S1": "DEBUFF"}}, {"Type": "IMM_BUFF_PRO", "Param": {"C2": 10000}}]},
  {"ItemID": 1016900010, "Alias": "k_plain", "BuffType": "ABILITY_INC", "MaxRound": 5,
   "StatusInfoList": [{"Type": "P_ATTACK", "Param": {"C2": 50}}]},
  {"ItemID": 1016900011, "Alias": "k_healthy", "BuffType": "ABILITY_INC", "MaxRound": 5, "ValidHPPCT": 5000,
   "StatusInfoList": [{"Type": "P_ATTACK", "Param": {"C2": 70}}]},
  {"ItemID": 1016900012, "Alias": "k_sleep", "BuffType": "SLEEP", "MaxRound": 5,
   "StatusInfoList": [{"Type": "NO_ACTION", "Param": {}}, {"Type": "P_ATTACK", "Param": {"C2": 300}}]},
  {"ItemID": 1016900013, "Alias": "k_bound", "BuffType": "ABILITY_INC", "MaxRound": 5, "RemoveByDead": true,
   "StatusInfoList": [{"Type": "P_ATTACK", "Param": {"C2": 20}}]},
  {"ItemID": 1016900014, "Alias": "k_stun", "BuffType": "DIZZY", "MaxRound": 5,
   "StatusInfoList": [{"Type": "NO_ACTION", "Param": {}}]},
  {"ItemID": 1016900015, "Alias": "k_stunhealthy", "BuffType": "DIZZY", "MaxRound": 5, "ValidHPPCT": 5000,
   "StatusInfoList": [{"Type": "NO_ACTION", "Param": {}}]}
]})";

class BuffKindsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        host.Register(Kelto::New<ItemModelOwner>());
        ASSERT_TRUE(vask::zuv::testing::LoadCampaignRows(host));
        host.AddTable("KindBuffs", kRows);
        ASSERT_NE(DomainUtil::AddItemModelsByText<ZuvBuffModel>(Kelto::Str("KindBuffs")), nullptr);
        BattleUtil::ResetBuffID();
        holder = Kelto::Handle<ZuvBattler>(Fighter(Camp::DEFEND, 0));
        releaser = Kelto::Handle<ZuvBattler>(Fighter(Camp::ATTACK, 0));
        auto* skill = Kelto::New<ZuvBattleSkill>();
        skill->model = DomainUtil::GetModel<vask::zuv::skill::ZuvSkillModel>(Kelto::Str("cp_strike"));
        skill->level = 1;
        firer = Kelto::Handle<SkillFirer>(Kelto::New<NomalSkillFirer>());
        firer->skill = skill;
        firer->releaser = releaser.Get();
        bout = Kelto::Handle<FireBout>(FireBout::Create(firer.Get(), holder.Get(), 1));
        bout->SetHitType(vask::zuv::skill::HitType::HIT);
        trace.Attach(holder.Get());
    }
    static ZuvBattler* Fighter(Camp camp, int32_t index)
    {
        auto* b = Kelto::New<ZuvBattler>();
        b->camp = camp;
        b->position = BattleUtil::Index2Position(index);
        b->id = static_cast<int32_t>(camp) * 10000 + index;
        b->hp = b->maxHP = b->lowestHP = 3000;
        b->maxMP = 100;
        b->beCure = 10000;
        b->fighterType = vask::zuv::basal::domain::FighterType::GENERAL;
        return b;
    }
    BattleBuff* Place(const char* alias)
    {
        BattleBuff* buff = BattleBuffBuilder::Create()
                               ->SetBuffModel(DomainUtil::GetModel<ZuvBuffModel>(Kelto::Str(alias)))
                               ->SetTarget(holder.Get())
                               ->SetFirer(firer.Get(), bout.Get())
                               ->Build();
        holder->AddBuff(buff);
        return buff;
    }
    int32_t Held()
    {
        return holder->FindAllBuff(Kelto::Delegate<bool(BattleBuff*)>::FromLambda([](BattleBuff*) { return true; }))
            ->get_Count();
    }
    std::vector<std::string> Lines(const char* event)
    {
        std::vector<std::string> found;
        for (const std::string& line : trace.Lines())
            if (line.find(event) != std::string::npos)
                found.push_back(line);
        return found;
    }

    DomainTestHost host;
    Kelto::Handle<ZuvBattler> holder;
    Kelto::Handle<ZuvBattler> releaser;
    Kelto::Handle<SkillFirer> firer;
    Kelto::Handle<FireBout> bout;
    battletest::EventTrace trace;
};

TEST_F(BuffKindsTest, AnUpdatePointCountsTheRoundsAndTheKindStillWorksAtTheLastOne)
{
    Place("k_dot1");
    holder->DoRoundEnd();
    holder->DoRoundEnd();
    // 100 + 5 % of 3000 once: removed by its guardian at the first round end,
    // the buff still hears it.
    EXPECT_EQ(Lines(" HURT_BY_BUFF"), (std::vector<std::string>{"0 HURT_BY_BUFF harm=250 oldHP=3000"}));
    EXPECT_EQ(Held(), 0);

    trace.Clear();
    Place("k_dot3");
    for (int32_t round = 0; round < 4; ++round)
        holder->DoRoundEnd();
    EXPECT_EQ(Lines(" HURT_BY_BUFF").size(), 3u);
    EXPECT_EQ(Lines("BUFF_REMOVE").size(), 1u);

    trace.Clear();
    Place("k_dotneg");
    holder->DoRoundEnd();
    EXPECT_EQ(Lines(" HURT_BY_BUFF"), (std::vector<std::string>{"0 HURT_BY_BUFF harm=0 oldHP=2720"}));
}

template <class Stage>
concept TakesModel = requires(Stage* s) { s->SetBuffModel(nullptr); };
template <class Stage>
concept TakesTarget = requires(Stage* s) { s->SetTarget(nullptr); };
template <class Stage>
concept TakesFirer = requires(Stage* s) { s->SetFirer(nullptr, nullptr); };
template <class Stage>
concept Builds = requires(Stage* s) { s->Build(); };
template <class Stage, bool model, bool target, bool firer, bool build>
constexpr bool Offers = TakesModel<Stage> == model && TakesTarget<Stage> == target && TakesFirer<Stage> == firer &&
                        Builds<Stage> == build;

// The builder's stages come only in their order, each offering the next
// alone, under the script names of their methods; the chain builds the row's
// buff on the holder.
TEST_F(BuffKindsTest, TheBuffBuildersStagesOfferOnlyTheNextStage)
{
    using Created = std::remove_pointer_t<decltype(BattleBuffBuilder::Create())>;
    using AfterModel = std::remove_pointer_t<decltype(std::declval<Created*>()->SetBuffModel(nullptr))>;
    using AfterTarget = std::remove_pointer_t<decltype(std::declval<AfterModel*>()->SetTarget(nullptr))>;
    using AfterFirer = std::remove_pointer_t<decltype(std::declval<AfterTarget*>()->SetFirer(nullptr, nullptr))>;
    EXPECT_TRUE((Offers<Created, true, false, false, false>));
    EXPECT_TRUE((Offers<AfterModel, false, true, false, false>));
    EXPECT_TRUE((Offers<AfterTarget, false, false, true, false>));
    EXPECT_TRUE((Offers<AfterFirer, false, false, false, true>));
    EXPECT_EQ(std::string(Kelto::ClassOf<Created>()->name.c_str()), "SetBuffModel");
    EXPECT_EQ(std::string(Kelto::ClassOf<AfterFirer>()->nameSpace.c_str()), "vask.zuv.common");

    BattleBuff* buff = Place("k_dot1");
    EXPECT_EQ(buff->get_Target(), holder.Get());
    EXPECT_EQ(buff->get_Firer(), firer.Get());
    EXPECT_EQ(buff->get_Bout(), bout.Get());
}

// A holder keeps the buffs it disposed for later builds of their kind: the
// next one takes the old object's place with nothing of the old buff left.
TEST_F(BuffKindsTest, ABuffBuiltWhereOneOfItsKindLeftStartsAfresh)
{
    auto* first = ZuvBattleBuff::Of(Place("k_dot1"));
    holder->DoRoundEnd();
    ASSERT_EQ(Held(), 0);
    trace.Clear();
    auto* second = ZuvBattleBuff::Of(Place("k_dot3"));
    EXPECT_EQ(second, first);
    EXPECT_EQ(second->get_BattleBuffID(), 2);
    EXPECT_EQ(second->get_CurrRound(), 0);
    EXPECT_EQ(second->get_StatusCount(), 1);
    EXPECT_EQ(second->GetStatus(vask::zuv::skill::StatusKind::HP_RED_PCT), nullptr);
    EXPECT_EQ(second->GetStatusValue(vask::zuv::skill::StatusKind::HP_RED).ToInt(), 10);
    for (int32_t round = 0; round < 4; ++round)
        holder->DoRoundEnd();
    // Its one handler once a round end, its own 10 and no share of health.
    EXPECT_EQ(Lines(" HURT_BY_BUFF"), (std::vector<std::string>{"0 HURT_BY_BUFF harm=10 oldHP=2750",
                                                                "0 HURT_BY_BUFF harm=10 oldHP=2740",
                                                                "0 HURT_BY_BUFF harm=10 oldHP=2730"}));
    EXPECT_EQ(Lines("BUFF_REMOVE").size(), 1u);
}

// Disposed buffs of a kind come back last disposed first, each once, whether
// they left outside a raise or during one (disposed when it returned).
TEST_F(BuffKindsTest, DisposedBuffsOfAKindServeAgainLastDisposedFirst)
{
    for (const bool duringARaise : {false, true})
    {
        SCOPED_TRACE(duringARaise ? "removed at a round end" : "cleared");
        const char* row = duringARaise ? "k_dot1" : "k_dot3";
        BattleBuff* first = Place(row);
        BattleBuff* second = Place(row);
        if (duringARaise)
            holder->DoRoundEnd();
        else
            holder->ClearBuff();
        ASSERT_EQ(Held(), 0);
        EXPECT_EQ(Place(row), second);
        EXPECT_EQ(Place(row), first);
        BattleBuff* fresh = Place(row);
        EXPECT_NE(fresh, first);
        EXPECT_NE(fresh, second);
        holder->ClearBuff();
        // The three wait again, the last cleared first.
        EXPECT_EQ(Place(row), fresh);
        holder->ClearBuff();
    }
}

TEST_F(BuffKindsTest, AnImmuneRefusalHoldsNothingAndSpendsTheId)
{
    Place("k_immune");
    BattleBuff* refused = Place("k_dot3");
    EXPECT_EQ(refused->get_BattleBuffID(), 2);
    EXPECT_EQ(Held(), 1);
    EXPECT_EQ(Lines("BUFF_WORK").size(), 1u);  // the immune buff's own
    BattleBuff* kept = Place("k_plain");        // a buff, not a debuff
    EXPECT_EQ(kept->get_BattleBuffID(), 3);
    EXPECT_EQ(Held(), 2);
}

TEST_F(BuffKindsTest, ShieldsAndAlleviationChangeTheHarmOfEachHit)
{
    Place("k_pool");
    EXPECT_EQ(holder->Injured(300, firer.Get(), bout.Get()), 0);
    EXPECT_EQ(holder->Injured(300, firer.Get(), bout.Get()), 100);
    EXPECT_EQ(Held(), 0);  // spent, removed at once
    EXPECT_EQ(holder->get_HP(), 2900);

    Place("k_both");
    EXPECT_EQ(holder->Injured(150, firer.Get(), bout.Get()), -100);  // 100 + 150 absorbed
    EXPECT_EQ(holder->get_HP(), 2900);
    EXPECT_EQ(Held(), 1);  // a per-hit shield lasts its rounds
    EXPECT_EQ(holder->Injured(100, firer.Get(), bout.Get()), -50);  // the pool's last 50
    holder->ClearBuff();

    Place("k_lighter");
    EXPECT_EQ(holder->Injured(401, firer.Get(), bout.Get()), 300);
}

TEST_F(BuffKindsTest, ClearingByBothNaturesTakesEveryBuffItselfToo)
{
    Place("k_plain");
    Place("k_dot3");
    Place("k_clear");
    EXPECT_EQ(Held(), 0);
    EXPECT_EQ(Lines("BUFF_REMOVE").size(), 3u);
}

TEST_F(BuffKindsTest, LifeStealBelowOneHealsNothingAndDrawsNothing)
{
    Place("k_suck");
    holder->hp = 2000;
    FireBout* own = FireBout::Create(firer.Get(), releaser.Get(), 1);
    own->SetHitType(vask::zuv::skill::HitType::HIT);
    own->currHarm = 3;  // 30 % is 0.9
    BattleUtil::SetRandomSeed(0);
    holder->AfterHit(firer.Get(), own);
    EXPECT_EQ(BattleUtil::RandomPro(), Kelto::New<vask::zuv::basal::JRandom>(int64_t{0})->NextInt(10000));
    EXPECT_TRUE(Lines("CURE_BY_BUFF").empty());
    own->currHarm = 1000;
    holder->AfterHit(firer.Get(), own);
    EXPECT_EQ(Lines(" CURE_BY_BUFF"), (std::vector<std::string>{"0 CURE_BY_BUFF cure=300 oldHP=2000"}));
}

// A battler keeps a value read until its held buffs change; the read is
// still fresh after a change of its base, of the health a buff asks for and
// of a kind's own validity (a sleep ends with a hit), also for a buff built
// again from a disposed one of another row.
TEST_F(BuffKindsTest, AKeptValueReadFollowsTheBuffsTheBaseTheHealthAndTheKind)
{
    holder->attack = 1000;
    int32_t plain = 0;
    struct Step
    {
        const char* what;
        std::function<void()> change;
        int32_t attack;
    };
    const std::vector<Step> steps = {
        {"no buff", [] {}, 1000},
        {"a plain buff", [&] { plain = Place("k_plain")->get_BattleBuffID(); }, 1050},
        {"a new base", [&] { holder->attack = 2000; }, 2050},
        {"asleep", [&] { Place("k_sleep"); }, 2350},
        {"woken by a hit, the sleep still held", [&] { holder->Injured(1, firer.Get(), bout.Get()); }, 2050},
        {"a buff from half health, at full", [&] { Place("k_healthy"); }, 2120},
        {"below half health", [&] { holder->hp = 1000; }, 2050},
        {"back at full health", [&] { holder->hp = 3000; }, 2120},
        {"the plain buff gone", [&] { holder->RemoveBuff(plain); }, 2070},
        // Built on the plain buff's object, of another row: not steady.
        {"a second buff from half health", [&] { Place("k_healthy"); }, 2140},
        {"below half health again", [&] { holder->hp = 1000; }, 2000},
        {"at full health again", [&] { holder->hp = 3000; }, 2140},
    };
    for (const Step& step : steps)
    {
        step.change();
        EXPECT_EQ(holder->get_Attack(), step.attack) << step.what;
        EXPECT_EQ(holder->get_Attack(), step.attack) << step.what << ", read again";
    }
}

// The stillness a turn asks for, kept while only always-valid buffs hold it.
TEST_F(BuffKindsTest, AKeptFlagReadFollowsTheBuffsAndTheHealth)
{
    int32_t stun = 0;
    int32_t second = 0;
    struct Step
    {
        const char* what;
        std::function<void()> change;
        bool canAct;
    };
    const std::vector<Step> steps = {
        {"no buff", [] {}, true},
        {"stunned", [&] { stun = Place("k_stun")->get_BattleBuffID(); }, false},
        {"a second stun", [&] { second = Place("k_stun")->get_BattleBuffID(); }, false},
        {"the first gone", [&] { holder->RemoveBuff(stun); }, false},
        {"both gone", [&] { holder->RemoveBuff(second); }, true},
        {"a stun from half health, at full", [&] { Place("k_stunhealthy"); }, false},
        {"below half health", [&] { holder->hp = 1000; }, true},
        {"back at full health", [&] { holder->hp = 3000; }, false},
        {"every buff gone", [&] { holder->ClearBuff(); }, true},
    };
    for (const Step& step : steps)
    {
        step.change();
        EXPECT_EQ(holder->CanAction(), step.canAct) << step.what;
        EXPECT_EQ(holder->CanAction(), step.canAct) << step.what << ", read again";
    }
}

// After an action a buff whose row is removed by death goes once its
// releaser is dead; the others stay, and a holder of none keeps them all.
TEST_F(BuffKindsTest, ARowRemovedByDeathGoesWithItsReleaserAfterAnAction)
{
    const int32_t plain = Place("k_plain")->get_BattleBuffID();
    holder->RemoveSpentBuffs();
    releaser->hp = 0;
    holder->RemoveSpentBuffs();
    EXPECT_EQ(Held(), 1);
    const int32_t bound = Place("k_bound")->get_BattleBuffID();
    releaser->hp = 100;
    holder->RemoveSpentBuffs();
    EXPECT_EQ(Held(), 2);
    releaser->hp = 0;
    holder->RemoveSpentBuffs();
    auto* left =
        holder->FindAllBuff(Kelto::Delegate<bool(BattleBuff*)>::FromLambda([](BattleBuff*) { return true; }));
    ASSERT_EQ(left->get_Count(), 1);
    EXPECT_EQ(left->get_Item(0)->get_BattleBuffID(), plain);
    EXPECT_NE(plain, bound);
    EXPECT_EQ(Lines("BUFF_REMOVE").size(), 1u);
}
}  // namespace
