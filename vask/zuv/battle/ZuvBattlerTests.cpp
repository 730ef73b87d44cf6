// The battler: harm, healing and energy with their events, values summed
// from held buffs in both forms, the skill of a turn (silence, a hand-picked
// skill it cannot pay for, an unknown id), held buffs and the round's and
// wave's ends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Kelto/Runtime/KeltoContainers.h"
#include "Tests/Runtime/Kelto/KeltoTestSupport.h"
#include "Tests/vask/zuv/battle/BattleTestSupport.h"
#include "Tests/vask/zuv/BattleConfigTestSupport.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/rows/ZuvFighterModel.h"
#include "vask/zuv/basal/rows/ZuvFighterModelLiterals.h"
#include "vask/zuv/battle/skill/ZuvSkillModel.h"
#include "vask/zuv/battle/ZuvBattleLiterals.h"
#include "vask/zuv/battle/ZuvBattler.h"

using namespace vask::zuv::battle;
using vask::zuv::basal::domain::DomainUtil;
using vask::zuv::basal::domain::ItemModelOwner;
using vask::zuv::skill::StatusKind;
using vask::zuv::testing::DomainTestHost;

namespace
{
// Script classes of the tests belong to the game's assembly.
using Kelto::Game::kKeltoAssembly;
namespace L = LudraLiterals;

// Gives a battler only the fields these tests need. The id 10100 is what the event traces print at
// the start of each line. lowestHP starts at the current life, as if the battler had never been
// lower, and beCure is in ten-thousandths, so 10000 takes a cure at its full size.
ZuvBattler* MakeBattler(int32_t hp, int32_t maxHP, int32_t mp, int32_t maxMP)
{
    auto* battler = Kelto::New<ZuvBattler>();
    battler->id = 10100;
    battler->hp = hp;
    battler->maxHP = maxHP;
    battler->lowestHP = hp;
    battler->mp = mp;
    battler->maxMP = maxMP;
    battler->beCure = 10000;
    return battler;
}

// Every test starts from a fresh host with the battle config and the buff and skill tables loaded.
// The ASSERT lines stop SetUp at the first table that fails, and gtest then skips the test body,
// so no test runs on half-loaded rows.
class BattlerTest : public ::testing::Test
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
    }
    // A release of the fixture's slash skill (added damage 7 per level).
    static SkillFirer* SlashFirer(int32_t level)
    {
        // MakeFirer supplies a firer with a FakeSkill, and the cast relies on that kind. Swapping
        // in the slash row is what gives the expected sums their extra part: 7 at level 1, 14 at
        // level 2.
        SkillFirer* firer = battletest::MakeFirer(level, 100);
        static_cast<battletest::FakeSkill*>(firer->get_Skill())->model =
            DomainUtil::GetModel<vask::zuv::skill::ZuvSkillModel>(Kelto::Str("skill_slash"));
        return firer;
    }

    DomainTestHost host;
};

// A tap that notes each raise it hears: its values.
class NotingTap : public BattlerTap
{
    KELTO_SCRIPT_CLASS(BattlerTap)
public:
    void Hear(BattlerEventType, ZuvBattler*, const BattlerEventValues& told) override
    {
        // The numbers are turned into text during the call, so nothing of the raise's values is
        // held once Hear returns. The " buff" suffix tells a raise that came from a buff from a
        // plain one.
        notes->push_back("cure=" + std::to_string(told.cure) + " oldHP=" + std::to_string(told.oldHP) +
                         (told.buff != nullptr ? " buff" : ""));
    }
    // Not owned: it points at a vector in the test. It must be set before the first raise, since
    // Hear writes through it unchecked, and that vector must outlive the last one.
    std::vector<std::string>* notes = nullptr;
};
}  // namespace
KELTO_DEFINE_NAMED(NotingTap, "Tests", "NotingTap")

TEST_F(BattlerTest, HarmTakesLifeToZeroAndRaisesItsEvents)
{
    // Harm of 100 against 30 life returns the full 100, not the 30 lost. Life stops at 0, and a
    // listener can still work out the real loss from oldHP=30 in the second event.
    ZuvBattler* battler = MakeBattler(30, 100, 0, 100);
    battletest::EventTrace trace(battler);
    SkillFirer* firer = SlashFirer(1);
    EXPECT_EQ(battler->Injured(100, firer, battletest::MakeBout(firer, battler)), 100);
    EXPECT_EQ(battler->get_HP(), 0);
    EXPECT_EQ(battler->get_LowestHP(), 0);
    EXPECT_FALSE(battler->get_Live());
    EXPECT_EQ(trace.Lines(), (std::vector<std::string>{"10100 WILL_HURT_BY_SKILL harm=100",
                                                         "10100 HURT_BY_SKILL harm=100 oldHP=30"}));

    // Negative harm is none; a listener of the "will" event changes a skill's harm.
    ZuvBattler* other = MakeBattler(50, 100, 0, 100);
    EXPECT_EQ(other->Injured(-5, firer, battletest::MakeBout(firer, other)), 0);
    EXPECT_EQ(other->get_HP(), 50);
    // The handler lowers the 20 asked to 7, so both the return value and the loss follow the
    // changed amount: 50 - 7 = 43. It is still attached for the call after that, where the typed
    // null selects the buff form and the full 20 comes off, leaving 23.
    other->GetEvent(BattlerEventType::WILL_HURT_BY_SKILL)
        ->Add(ZuvBattler::BattlerEvent::Handler::FromLambda([](ZuvBattler::BattlerEvent::Info* info) {
            info->Args->ChangeHarm(7, 3, InjuredType::SHIELD);
        }));
    EXPECT_EQ(other->Injured(20, firer, battletest::MakeBout(firer, other)), 7);
    EXPECT_EQ(other->get_HP(), 43);
    EXPECT_EQ(other->Injured(20, static_cast<BattleBuff*>(nullptr)), 20);  // a buff's harm is not changed
    EXPECT_EQ(other->get_HP(), 23);
}

TEST_F(BattlerTest, TheIgnoringHandlerAloneIsNoListenerAndBesideAnotherChangesNothing)
{
    using Handler = ZuvBattler::BattlerEvent::Handler;
    // Life starts at 50 so that both cures of 17 fit under the cap (50 to 67 to 84). The results
    // can then differ only through the handlers, not through clipping.
    ZuvBattler* battler = MakeBattler(50, 100, 0, 100);
    ZuvBattler::BattlerEvent* will = battler->GetEvent(BattlerEventType::WILL_CURE_BY_SKILL);
    will->Add(ZuvBattler::get_Ignoring());
    EXPECT_FALSE(battler->Heard(BattlerEventType::WILL_CURE_BY_SKILL));
    int32_t heard = 0;
    // The handler is kept in a handle because Remove needs the very object that was added. Once it
    // is gone the event is back to the ignoring handler alone, and Heard answers false although
    // the event's count is still 1.
    Kelto::Handle<Handler> counting(Handler::FromLambda([&heard](ZuvBattler::BattlerEvent::Info*) { ++heard; }));
    will->Add(counting.Get());
    EXPECT_TRUE(battler->Heard(BattlerEventType::WILL_CURE_BY_SKILL));
    EXPECT_EQ(battler->Cured(10, SlashFirer(1), nullptr), 17);
    EXPECT_EQ(heard, 1);
    will->Remove(counting.Get());
    EXPECT_FALSE(battler->Heard(BattlerEventType::WILL_CURE_BY_SKILL));
    EXPECT_EQ(battler->Cured(10, SlashFirer(1), nullptr), 17);
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(will->get_Count(), 1);  // still listening, to nothing
}

TEST_F(BattlerTest, HealingStopsAtFullLifeAndStillRaisesBothEvents)
{
    // A cure that can restore nothing still goes through both events, with cure=0 in the second,
    // so listeners of a heal must be ready for an amount of zero.
    ZuvBattler* full = MakeBattler(100, 100, 0, 100);
    battletest::EventTrace trace(full);
    EXPECT_EQ(full->Cured(500, SlashFirer(1), nullptr), 0);
    EXPECT_EQ(trace.Lines(), (std::vector<std::string>{"10100 WILL_CURE_BY_SKILL", "10100 CURE_BY_SKILL cure=0 oldHP=100"}));

    struct Case
    {
        int32_t hp, cure, beCure, level, healed;
    };
    // The rate scales the cure before the skill's part is added: 50 at 5000 gives 25, plus 7 is
    // 32, where scaling the sum would give 28. A negative cure is not cut to zero first: -5 + 14 =
    // 9. The cap comes last: 57 at life 95 of 100 becomes 5.
    const Case cases[] = {
        {10, 50, 10000, 1, 57},   // the skill adds 7
        {10, 50, 5000, 1, 32},    // half the cure
        {10, -5, 10000, 2, 9},    // a negative cure takes from the added damage
        {95, 50, 10000, 1, 5},    // never above the cap
    };
    for (const Case& c : cases)
    {
        ZuvBattler* battler = MakeBattler(c.hp, 100, 0, 100);
        battler->beCure = c.beCure;
        EXPECT_EQ(battler->Cured(c.cure, SlashFirer(c.level), nullptr), c.healed) << c.hp << " " << c.cure;
    }
    // With beCure at 0 a scaled cure would come to nothing, so the 40 shows that the one-argument
    // form leaves the rate out. It does cut a negative amount to 0.
    ZuvBattler* plain = MakeBattler(10, 100, 0, 100);
    plain->beCure = 0;
    EXPECT_EQ(plain->Cured(40), 40);  // no scaling
    EXPECT_EQ(plain->Cured(-40), 0);
}

TEST_F(BattlerTest, EnergyFormsRaiseTheAskedOrTheAppliedAmount)
{
    // The skill forms report what was asked and return what was applied: adding 20 at 50 of 60
    // tells 20 and returns 10, and taking 80 from 60 tells 80 and returns 60. The next-wave form
    // tells the applied amount, 35 of the 90 asked, because 25 of 60 was already there. A negative
    // round-end amount raises no event, while a negative skill amount does, which is why the trace
    // holds five lines for six calls.
    ZuvBattler* battler = MakeBattler(10, 100, 50, 60);
    battletest::EventTrace trace(battler);
    EXPECT_EQ(battler->AddMP(-5, SlashFirer(1)), 0);
    EXPECT_EQ(battler->get_MP(), 50);
    EXPECT_EQ(battler->AddMPRoundEnd(-5), 0);
    EXPECT_EQ(battler->AddMP(20, SlashFirer(1)), 10);
    EXPECT_EQ(battler->ReduceMP(80, SlashFirer(1)), 60);
    EXPECT_EQ(battler->AddMPRoundEnd(25), 25);
    EXPECT_EQ(battler->AddMPBattleNext(90), 35);
    EXPECT_EQ(trace.Lines(), (std::vector<std::string>{
                                 "10100 ADD_MP_BY_SKILL addedMP=-5 oldMP=50",
                                 "10100 ADD_MP_BY_SKILL addedMP=20 oldMP=50",
                                 "10100 REDUCE_MP_BY_SKILL reducedMP=80 oldMP=60",
                                 "10100 ADD_MP_ROUND_END addedMP=25 oldMP=0",
                                 "10100 ADD_MP_BATTLE_NEXT addedMP=35 oldMP=25",
                             }));

    // The dead gain nothing, at round end or at the wave's end.
    ZuvBattler* dead = MakeBattler(0, 100, 0, 60);
    // The gains are set above zero so that the zeros read afterwards come from the battler being
    // dead, not from having nothing to regain.
    dead->mpRevertRound = 10;
    dead->mpRevert = 10;
    dead->hpRevert = 10;
    dead->DoRoundEnd();
    dead->DoBattleEnd();
    EXPECT_EQ(dead->get_MP(), 0);
    EXPECT_EQ(dead->get_HP(), 0);
    // A live totem regains energy but no life at the wave's end.
    ZuvBattler* totem = MakeBattler(10, 100, 0, 60);
    // Life is 10 of 100, so there is room to heal and the unchanged 10 can only come from the
    // fighter type.
    totem->fighterType = vask::zuv::basal::domain::FighterType::TOTEM;
    totem->mpRevert = 10;
    totem->hpRevert = 10;
    totem->DoBattleEnd();
    EXPECT_EQ(totem->get_MP(), 10);
    EXPECT_EQ(totem->get_HP(), 10);
}

TEST_F(BattlerTest, ValuesSumTheHeldBuffsStatusesInBothForms)
{
    ZuvBattler* battler = MakeBattler(10, 100, 0, 0);
    battler->attack = 1000;
    battler->cure = 100;
    // The first argument is the buff's id, which RemoveBuff takes later, and the order of adding
    // does not follow it: the buff called second has id 1. Percent statuses are in ten-thousandths
    // and are netted before use: 1000 - 500 = 500, or 5 percent of the base 1000.
    auto* first = battletest::FakeStatusBuff::Make(2, {{StatusKind::P_ATTACK, 50}, {StatusKind::P_ATTACK_PCT, 1000},
                                                      {StatusKind::P_CURE, 30}});
    auto* second = battletest::FakeStatusBuff::Make(1, {{StatusKind::N_ATTACK, 20}, {StatusKind::N_ATTACK_PCT, 500},
                                                       {StatusKind::N_CURE, 200}});
    battler->AddBuff(first);
    battler->AddBuff(second);
    EXPECT_EQ(battler->get_Attack(), 1080);  // 50 + 1000 x 1.05 - 20
    // 100 + 30 - 200 gives -70: the sum is not cut off at zero, so code that reads the cure must
    // accept a negative value.
    EXPECT_EQ(battler->get_Cure(), -70);
    EXPECT_EQ(battler->get_MPRatio(), 0.0f);  // a cap of 0 reads 0
    EXPECT_EQ(battler->get_HPRatio(), 0.1f);

    // Plain sums wrap in 32 bits.
    battler->cure = INT32_MAX;
    // Buff 1 carries the -200, which would bring the sum back into range. With it gone only +30 is
    // left on the largest int: one step wraps to INT32_MIN and the other 29 follow.
    battler->RemoveBuff(1);
    EXPECT_EQ(battler->get_Cure(), INT32_MIN + 29);

    // A buff the "will work" listeners make immune is not held; an unknown id removes nothing.
    battler->GetEvent(BattlerEventType::BUFF_WILL_WORK)
        ->Add(ZuvBattler::BattlerEvent::Handler::FromLambda(
            [](ZuvBattler::BattlerEvent::Info* info) { info->Args->SetImmuneBuff(); }));
    // The refused buff leaves one line in the trace, the question itself, and the removal of id 99
    // adds none. Attack is then 1000 + 50 + 100 = 1150, the first buff's share alone.
    battletest::EventTrace trace(battler);
    battler->AddBuff(second);
    battler->RemoveBuff(99);
    EXPECT_EQ(battler->get_Attack(), 1150);
    EXPECT_EQ(trace.Lines(), (std::vector<std::string>{"10100 BUFF_WILL_WORK"}));
    battler->ClearBuff();
    EXPECT_EQ(battler->get_Attack(), 1000);
}

TEST_F(BattlerTest, RuleScriptsReadTheValuesOfTheGettersByTheirKeys)
{
    ZuvBattler* battler = MakeBattler(30, 100, 4, 9);
    int32_t* const fields[] = {&battler->attack,      &battler->phyDefend,    &battler->magDefend,
                               &battler->attackSpeed, &battler->crit,         &battler->critDamage,
                               &battler->decrit,      &battler->mpRevert,     &battler->hit,
                               &battler->avoid,       &battler->block,        &battler->strike,
                               &battler->cure,        &battler->beCure,       &battler->damageIncPct,
                               &battler->damageRedPct, &battler->damageInc,   &battler->damageRed,
                               &battler->hpRevert,    &battler->level};
    // Each field gets its own number, so a key that reads a neighbouring field shows up as a wrong
    // value. The order of the list sets the numbers: attack is 1001, avoid 1010, level 1020.
    // Insert a field in the middle and the later expectations shift.
    for (size_t i = 0; i < std::size(fields); ++i)
        *fields[i] = 1001 + static_cast<int32_t>(i);
    // Proves that the keys go through the getters and not the raw fields: attack reads 1001 + 50 =
    // 1051 and avoid 1010 - 10 = 1000.
    battler->AddBuff(battletest::FakeStatusBuff::Make(1, {{StatusKind::P_ATTACK, 50}, {StatusKind::N_AVOID, 10}}));
    const struct
    {
        const char* key;
        int32_t value;
    } keys[] = {{"maxMP", 9},           {"MP", 4},           {"maxHP", 100},       {"HP", 30},
                {"attack", 1051},       {"phyDefend", 1002}, {"magDefend", 1003},  {"attackSpeed", 1004},
                {"crit", 1005},         {"critDamage", 1006}, {"decrit", 1007},    {"MPRevert", 1008},
                {"hit", 1009},          {"avoid", 1000},     {"block", 1011},      {"strike", 1012},
                {"cure", 1013},         {"beCure", 1014},    {"damageIncPct", 1015}, {"damageRedPct", 1016},
                {"damageInc", 1017},    {"damageRed", 1018}, {"HPRevert", 1019},   {"level", 1020}};
    for (const auto& k : keys)
    {
        System::Object* value = battler->GetByLuaIndex(Kelto::Str(k.key));
        ASSERT_NE(value, nullptr) << k.key;
        EXPECT_EQ(*Kelto::Unbox<int32_t>(value), k.value) << k.key;
    }
    // Keys are matched by exact case, and a key without an entry yields null instead of raising.
    // Being a field of the battler is not enough: stab is one and has no key.
    for (const char* other : {"Attack", "stab", "cureValue", ""})
        EXPECT_EQ(battler->GetByLuaIndex(Kelto::Str(other)), nullptr) << other;
    EXPECT_EQ(battler->GetByLuaIndex(nullptr), nullptr);

    // Through its proxy, made once.
    namespace lua = vask::core;
    // The script calls Get on its first argument, so the battler has to arrive as its proxy.
    // CallFunc makes that change in the caller's own argument table: after the call slot 0 no
    // longer holds the battler but the proxy's Lua object.
    lua::LuaObject* reader = battletest::RuleObject("BattlerReader", "function BattlerReader:read(b, key) return b:Get(key) end\n");
    auto* args = lua::LuaTable::Args::New(2);
    (*args)[0] = battler;
    (*args)[1] = Kelto::Str("attack");
    EXPECT_EQ(reader->CallFunc<int32_t>(Kelto::Str("read"), args), 1051);
    EXPECT_EQ((*args)[0], battler->GetLuaProxy()->get_LuaPObject());
    EXPECT_EQ(battler->GetLuaProxy(), battler->GetLuaProxy());
}

TEST_F(BattlerTest, DisposeLetsGoOfEventsSkillsDropsBuffsAndTheProxy)
{
    ZuvBattler* battler = MakeBattler(30, 100, 4, 9);
    auto* skill = Kelto::New<battletest::FakeSkill>();
    battler->skillList->Add(skill);
    battler->dropAwardList = Kelto::New<ZuvBattlerEventArgs::DropAwards>();
    battler->dropAwardList->Add(Kelto::New<DropAward>());
    auto* first = battletest::FakeStatusBuff::Make(1, {{StatusKind::P_ATTACK, 50}});
    auto* second = battletest::FakeStatusBuff::Make(2, {{StatusKind::P_ATTACK, 7}, {StatusKind::P_CURE, 3}});
    battler->AddBuff(first);
    battler->AddBuff(second);
    // One entry per buff that carries the status, in the order the buffs were added: 50, then 7. A
    // status that no buff carries gives an empty array, not null, so callers can read the length
    // directly.
    Kelto::Array<vask::zuv::skill::BuffStatusValue>* values = battler->GetStatusValues(StatusKind::P_ATTACK);
    ASSERT_EQ(values->get_Length(), 2);
    EXPECT_EQ((*values)[0].ToInt(), 50);
    EXPECT_EQ((*values)[1].ToInt(), 7);
    EXPECT_EQ(battler->GetStatusValues(StatusKind::P_CURE)->get_Length(), 1);
    EXPECT_EQ(battler->GetStatusValues(StatusKind::P_HIT)->get_Length(), 0);
    int32_t heard = 0;
    ZuvBattler::BattlerEvent* event = battler->GetEvent(BattlerEventType::ROUND_START);
    event->Add(ZuvBattler::BattlerEvent::Handler::FromLambda([&heard](ZuvBattler::BattlerEvent::Info*) { ++heard; }));
    // The proxy and the event are fetched before Dispose because the checks below look at these
    // same objects after the battler has let go of them.
    vask::core::LuaPObjectProxy* proxy = battler->GetLuaProxy();
    ASSERT_NE(proxy->get_LuaPObject(), nullptr);

    battler->Dispose();
    EXPECT_EQ(event->get_Count(), 0);
    EXPECT_EQ(skill->disposed, 1);
    EXPECT_EQ(first->disposed, 1);
    EXPECT_EQ(second->disposed, 1);
    EXPECT_EQ(battler->skillList, nullptr);
    EXPECT_EQ(battler->dropAwardList, nullptr);
    EXPECT_EQ(battler->fighterModel, nullptr);
    // A proxy whose battler is disposed raises on a read instead of giving old values, and the
    // battler itself no longer takes buffs.
    EXPECT_EQ(Kelto::testing::RaisedClass([&] { proxy->GetValue(Kelto::Str("HP")); }), "NullReferenceException");
    EXPECT_EQ(Kelto::testing::RaisedClass([&] { battler->AddBuff(first); }), "NullReferenceException");
    // Given back, the proxy serves the next battler that asks for one.
    ZuvBattler* next = MakeBattler(7, 10, 0, 0);
    // The same proxy object comes back bound to another battler and now reads 7. A proxy kept past
    // its battler's Dispose may therefore speak for a different one, so it should not be stored
    // beyond that point.
    EXPECT_EQ(next->GetLuaProxy(), proxy);
    EXPECT_EQ(*Kelto::Unbox<int32_t>(proxy->GetValue(Kelto::Str("HP"))), 7);
}

TEST_F(BattlerTest, TheSkillOfATurnFollowsSilenceTheHandPickAndTheAutomaticChoice)
{
    // The fighter row below comes from the general table, which the fixture does not load, so it
    // is added here before GetModel asks for it.
    ASSERT_NE(DomainUtil::AddItemModelsByText<vask::zuv::fighter::GeneralModel>(Kelto::Str(L::kGeneralTableName)),
              nullptr);
    ZuvBattler* battler = MakeBattler(100, 100, 30, 100);
    battler->fighterModel = DomainUtil::GetModel<vask::zuv::fighter::FighterModel>(Kelto::Str("general_hua"));
    // Puts a skill with its own row into the battler's list. The alias and the energy cost are set
    // on the row for each skill, so a test step decides by the battler's energy which skills can
    // be paid for.
    auto skill = [&](int64_t id, const char* alias, int32_t costMP) {
        auto* row = Kelto::New<battletest::FakeSkillRow>();
        row->alias = Kelto::Str(alias);
        row->costMP = costMP;
        auto* made = Kelto::New<battletest::FakeSkill>();
        made->id = id;
        made->level = 1;
        made->model = row;
        battler->skillList->Add(made);
        return made;
    };
    BattleSkill* normal = skill(1, "skill_slash", 0);
    BattleSkill* costly = skill(2, "skill_storm", 50);
    BattleSkill* chosen = nullptr;

    // The pick costs 50 and the battler has 30, so this turn falls back to the free skill. The
    // pick itself is kept, and it takes effect without a new SelectSkill once the energy reaches
    // 60.
    battler->SelectSkill(2);
    EXPECT_TRUE(battler->ChooseSkill(nullptr, chosen));
    EXPECT_EQ(chosen, normal);  // it cannot pay for the pick
    EXPECT_TRUE(battler->get_SkillSelected());
    battler->mp = 60;
    EXPECT_TRUE(battler->ChooseSkill(nullptr, chosen));
    EXPECT_EQ(chosen, costly);
    battler->SelectSkill(77);  // unknown: the pick stays
    EXPECT_EQ(battler->get_SelectedSkill(), costly);

    // Silence outranks the pick, although 60 energy would pay for it. It does not outrank a skill
    // passed in by the caller, which comes back unchanged.
    battler->AddBuff(battletest::FakeStatusBuff::Make(5, {}, {StatusKind::SILENCE}));
    EXPECT_TRUE(battler->ChooseSkill(nullptr, chosen));
    EXPECT_EQ(chosen, normal);
    EXPECT_TRUE(battler->ChooseSkill(costly, chosen));  // a given skill is used as it is
    EXPECT_EQ(chosen, costly);

    // The round's end drops the pick, which is what lets the later choices be automatic. The
    // silence buff outlives it and has to be removed by its id.
    battler->DoRoundEnd();
    EXPECT_FALSE(battler->get_SkillSelected());
    battler->skillList->Clear();
    EXPECT_FALSE(battler->ChooseSkill(nullptr, chosen));  // silenced with no skill

    // The automatic choice reads the list as it is at the turn: the highest
    // priority the energy pays for.
    battler->RemoveBuff(5);
    BattleSkill* guard = skill(3, "skill_guard", 0);
    battler->mp = 30;
    EXPECT_TRUE(battler->ChooseSkill(nullptr, chosen));
    EXPECT_EQ(chosen, guard);
    // The storm skill ranks above the guard, but at 30 energy its cost of 50 rules it out. Only
    // the energy changes between the two calls, so the switch at 60 is due to the price alone.
    BattleSkill* storm = skill(4, "skill_storm", 50);
    EXPECT_TRUE(battler->ChooseSkill(nullptr, chosen));
    EXPECT_EQ(chosen, guard);
    battler->mp = 60;
    EXPECT_TRUE(battler->ChooseSkill(nullptr, chosen));
    EXPECT_EQ(chosen, storm);
}

TEST_F(BattlerTest, DropAwardsFallWithTheLowestLifeAndTheRestAtDeath)
{
    ZuvBattler* battler = MakeBattler(1000, 1000, 0, 0);
    battler->dropAwardList = Kelto::New<ZuvBattlerEventArgs::DropAwards>();
    // The thresholds are added from the highest to the lowest, the same order in which
    // BattlerBuilder sorts a battler's drops.
    for (int32_t hp : {800, 500, 0})
        battler->dropAwardList->Add(DropAward::Create(hp, nullptr));
    Kelto::TracedVector<ZuvBattlerEventArgs::DropAwards*> dropped;
    battler->GetEvent(BattlerEventType::DROP_AWARD_BY_SKILL)
        ->Add(ZuvBattler::BattlerEvent::Handler::FromLambda(
            [&dropped](ZuvBattler::BattlerEvent::Info* info) { dropped.push_back(info->Args->get_DropAwards()); }));
    SkillFirer* firer = SlashFirer(1);
    battler->Injured(100, firer, battletest::MakeBout(firer, battler));  // 900: nothing
    EXPECT_TRUE(dropped.empty());
    // Life falls from 900 to 600 and passes 800, so that award leaves the list and is told once.
    // The next hit takes life to 0 and passes 500 and 0 together: both come in one event, not two.
    battler->Injured(300, firer, battletest::MakeBout(firer, battler));  // 600
    ASSERT_EQ(dropped.size(), 1u);
    ASSERT_EQ(dropped[0]->get_Count(), 1);
    EXPECT_EQ(dropped[0]->get_Item(0)->get_HP(), 800);
    battler->Injured(900, firer, battletest::MakeBout(firer, battler));  // dead
    ASSERT_EQ(dropped.size(), 2u);
    ASSERT_EQ(dropped[1]->get_Count(), 2);
    EXPECT_EQ(dropped[1]->get_Item(0)->get_HP(), 500);
    EXPECT_EQ(dropped[1]->get_Item(1)->get_HP(), 0);
    EXPECT_EQ(battler->dropAwardList->get_Count(), 0);
    // Compare sorts upwards by threshold, 3 - 5 = -2, the reverse of BattlerBuilder's Comparator.
    EXPECT_EQ(DropAward::Compare(DropAward::Create(3, nullptr), DropAward::Create(5, nullptr)), -2);
}

TEST_F(BattlerTest, ATapHearsARaisesValuesAloneOrBesideAListener)
{
    ZuvBattler* battler = MakeBattler(50, 100, 0, 100);
    std::vector<std::string> notes;
    auto* tap = Kelto::New<NotingTap>();
    tap->notes = &notes;
    // The mask has one bit for each event type, at the position of its enum value. Both healing
    // types are needed here because a cure from a buff is raised under its own type.
    const uint64_t healing = uint64_t(1) << static_cast<int32_t>(BattlerEventType::CURED) |
                             uint64_t(1) << static_cast<int32_t>(BattlerEventType::CURE_BY_BUFF);
    battler->SetTap(tap, healing);
    BattleBuff* buff = battletest::FakeStatusBuff::Make(7, {});
    battler->Cured(10);
    battler->Cured(5, buff);
    // Follows the buff's cure on purpose: its note must carry no " buff", so nothing of the raise
    // before may linger in the values.
    battler->Cured(4);
    EXPECT_EQ(notes, (std::vector<std::string>{"cure=10 oldHP=50", "cure=5 oldHP=60 buff", "cure=4 oldHP=65"}));
    // MadeEvent only looks, whereas GetEvent makes the event when it is first asked for. The null
    // shows that a tap alone is served without an event object.
    EXPECT_EQ(battler->MadeEvent(BattlerEventType::CURED), nullptr);

    // Beside another listener each raise has its own arguments object, which
    // that one may keep: the next raise leaves it as it was.
    Kelto::Handle<ZuvBattlerEventArgs> firstKept;
    battler->GetEvent(BattlerEventType::CURED)
        ->Add(ZuvBattler::BattlerEvent::Handler::FromLambda([&](ZuvBattler::BattlerEvent::Info* info) {
            notes.push_back("listener cure=" + std::to_string(info->Args->get_Cure()));
            if (firstKept.Get() == nullptr)
                firstKept = Kelto::Handle<ZuvBattlerEventArgs>(info->Args);
        }));
    battler->Cured(3);
    battler->Cured(2);
    // Skips the three notes checked above. Life stood at 50 + 10 + 5 + 4 = 69, and within each
    // raise the tap's note comes before the listener's.
    EXPECT_EQ(std::vector<std::string>(notes.begin() + 3, notes.end()),
              (std::vector<std::string>{"cure=3 oldHP=69", "listener cure=3", "cure=2 oldHP=72", "listener cure=2"}));
    ASSERT_NE(firstKept.Get(), nullptr);
    EXPECT_EQ(firstKept->get_Cure(), 3);
    EXPECT_EQ(firstKept->get_OldHP(), 69);
    // Taken off, the tap hears nothing; the listener still does.
    battler->SetTap(nullptr, healing);
    // The slice starts at 7, past three notes from the tap alone and four from the two shared
    // raises, so a single line proves that the tap is silent.
    battler->Cured(1);
    EXPECT_EQ(std::vector<std::string>(notes.begin() + 7, notes.end()), (std::vector<std::string>{"listener cure=1"}));
}

TEST_F(BattlerTest, OfFindsTheFieldsBattlerAndRefusesAnotherKindOrNone)
{
    // The field's battler is found at its flag; a stand-in, which has none
    // and no battler behind it, is refused as before.
    Kelto::Handle<ZuvBattler> own(MakeBattler(100, 100, 0, 100));
    Kelto::Handle<battletest::FakeBattler> stand(Kelto::New<battletest::FakeBattler>());
    EXPECT_TRUE(own->isFieldBattler);
    EXPECT_FALSE(stand->isFieldBattler);
    EXPECT_EQ(ZuvBattler::Of(own.Get()), own.Get());
    EXPECT_EQ(Kelto::testing::RaisedClass([&] { ZuvBattler::Of(stand.Get()); }), "InvalidCastException");
    EXPECT_EQ(Kelto::testing::RaisedClass([] { ZuvBattler::Of(nullptr); }), "NullReferenceException");
}
