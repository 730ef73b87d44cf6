// Skills in battle: the hit, crit and block chances and the draws the
// judgement takes, the attack counts by draw, the damage a bout counts, the
// scans, filters and firer choices that pick targets, and buff packs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Tests/Runtime/Kelto/KeltoTestSupport.h"
#include "Tests/vask/zuv/battle/BattleTestSupport.h"
#include "Tests/vask/zuv/BattleConfigTestSupport.h"
#include "vask/dto/BattleSkillDTO.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/JRandom.h"
#include "vask/zuv/battle/BattleBuffPack.h"
#include "vask/zuv/battle/BattleTeam.h"
#include "vask/zuv/battle/BattleUtil.h"
#include "vask/zuv/battle/FireBout.h"
#include "vask/zuv/battle/skill/ScanMode.h"
#include "vask/zuv/battle/skill/TargetFilters.h"
#include "vask/zuv/battle/SkillFirer.h"
#include "vask/zuv/battle/ZuvBattler.h"
#include "vask/zuv/battle/ZuvBattleSkill.h"

using namespace vask::zuv::battle;
using vask::zuv::basal::Position;
using vask::zuv::basal::domain::DomainUtil;
using vask::zuv::basal::domain::ItemModelOwner;
using vask::zuv::skill::BuffReleasePoint;
using vask::zuv::skill::HitType;
using vask::zuv::testing::DomainTestHost;

namespace
{
using Battlers = vask::zuv::skill::TargetFilters::Battlers;

// How many numbers an action drew from the battle's generator, seeded 0.
template <class F>
int32_t DrawsOf(F&& action)
{
    // A twin generator with the same seed lists the first sixteen numbers. After the action one
    // more number is drawn, and its place in that list is the count: if the action took 3, the
    // next number equals sequence[3] and 3 comes back.
    auto* reference = Kelto::New<vask::zuv::basal::JRandom>(int64_t{0});
    std::vector<int32_t> sequence;
    for (int32_t i = 0; i < 16; ++i)
        sequence.push_back(reference->NextInt(10000));
    // Seeding drops whatever state earlier draws left, so counts and random picks from separate
    // calls can be compared.
    BattleUtil::SetRandomSeed(0);
    action();
    const int32_t next = BattleUtil::RandomPro();
    for (int32_t i = 0; i < 16; ++i)
        if (sequence[i] == next)
            return i;
    // Sixteen or more draws run past the list and end here, unless the value happens to equal an
    // earlier one.
    return -1;
}

class BattleSkillTest : public ::testing::Test
{
protected:
    // The rows must be in before a test asks for a skill by alias. The buff ids start over so that
    // the next id tells whether a buff was built.
    void SetUp() override
    {
        host.Register(Kelto::New<ItemModelOwner>());
        ASSERT_TRUE(vask::zuv::testing::LoadCampaignRows(host));
        BattleUtil::ResetBuffID();
    }
    // The id joins camp and index, so fighters at one index on opposite sides stay apart.
    // critDamagePct is in ten-thousandths, so 10000 is the plain amount. Hit, crit, attack and the
    // like are left for each test to set.
    static ZuvBattler* Fighter(Camp camp, int32_t index)
    {
        auto* b = Kelto::New<ZuvBattler>();
        b->camp = camp;
        b->positionIndex = index;
        b->position = BattleUtil::Index2Position(index);
        b->id = static_cast<int32_t>(camp) * 10000 + index;
        b->hp = b->maxHP = b->lowestHP = 1000;
        b->maxMP = 100;
        b->beCure = 10000;
        b->critDamagePct = 10000;
        b->level = 10;
        b->fighterType = vask::zuv::basal::domain::FighterType::GENERAL;
        return b;
    }
    static ZuvBattleSkill* Skill(const char* alias, int32_t level = 0)
    {
        auto* s = Kelto::New<ZuvBattleSkill>();
        s->model = DomainUtil::GetModel<vask::zuv::skill::ZuvSkillModel>(Kelto::Str(alias));
        s->level = level;
        return s;
    }
    // Builds a firer by hand, of the class the row's skill type asks for, and gives it no targets.
    // Tests add bouts with FireBout::Create.
    static SkillFirer* FirerOf(ZuvBattleSkill* skill, ZuvBattler* releaser)
    {
        SkillFirer* firer = SkillTypes::CreateFirer(skill->get_Row()->GetSkillType());
        firer->skill = skill;
        firer->releaser = releaser;
        return firer;
    }

    DomainTestHost host;
};

TEST_F(BattleSkillTest, ChancesFollowTheServersIntegerRulesWithinTheirBounds)
{
    struct Case
    {
        int32_t (*chance)(int32_t, int32_t);
        int32_t x, y, expected;
    };
    // Chances are in ten-thousandths. The hit rows show both bounds: 100 against 10000 is lifted
    // to 2000, and 2000 against 0 is held at 10000. A crit of 1000 against 0 stops at 8000, and
    // 500 against 200 gives 2500, not ten times the difference.
    const Case cases[] = {
        {&ZuvBattleSkill::HitChance, 1000, 500, 5000},   {&ZuvBattleSkill::HitChance, 100, 10000, 2000},
        {&ZuvBattleSkill::HitChance, 2000, 0, 10000},    {&ZuvBattleSkill::CritChance, 500, 200, 2500},
        {&ZuvBattleSkill::CritChance, 1000, 0, 8000},    {&ZuvBattleSkill::BlockChance, 0, 300, 0},
        // A negative avoid, decrit or strike counts as 0.
        {&ZuvBattleSkill::HitChance, 1000, -500, 10000}, {&ZuvBattleSkill::HitChance, 500, -100, 5000},
        {&ZuvBattleSkill::CritChance, 300, -200, 3000},  {&ZuvBattleSkill::BlockChance, 300, -100, 3000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.chance(c.x, c.y), c.expected) << c.x << " " << c.y;
}

// A judgement spends numbers from the battle's shared generator, so how many it takes is part of
// its result: one draw more or less would shift the random choices that follow.
TEST_F(BattleSkillTest, AJudgementDrawsOnceForAMissAndThriceForAHitThatMayCritAndBeBlocked)
{
    ZuvBattler* releaser = Fighter(Camp::ATTACK, 0);
    ZuvBattler* target = Fighter(Camp::DEFEND, 0);
    ZuvBattleSkill* strike = Skill("cp_strike");
    releaser->hit = 2000;  // certain hit, still one draw
    releaser->crit = 100;
    target->block = 100;
    // Tested by bit, because a crit or a block may have been added to the hit; the count of draws
    // is what matters here.
    EXPECT_EQ(DrawsOf([&] { EXPECT_TRUE(HasBit(strike->JudgeHit(releaser, target), HitType::HIT)); }), 3);
    releaser->crit = 0;
    target->block = 0;
    EXPECT_EQ(DrawsOf([&] { strike->JudgeHit(releaser, target); }), 1);  // no chance, no draw
    releaser->hit = 0;
    target->avoid = 100000;  // held at 20 %: seed 0 draws 1360 (a hit), then 5948 (a miss)
    // Crit and block are 0 by now, so the first judgement spends one number and the second meets
    // 5948. Against the floor of 2000, 1360 lies below and 5948 above.
    BattleUtil::SetRandomSeed(0);
    EXPECT_EQ(strike->JudgeHit(releaser, target), HitType::HIT);
    EXPECT_EQ(strike->JudgeHit(releaser, target), HitType::AVOID);
    // A skill that skips every judgement draws nothing and always hits.
    EXPECT_EQ(DrawsOf([&] { EXPECT_EQ(Skill("cp_mend")->JudgeHit(releaser, target), HitType::HIT); }), 0);
}

TEST_F(BattleSkillTest, AttackTimesComeFromOneDrawAgainstCumulativeThresholds)
{
    ZuvBattleSkill* skill = Skill("cp_finish");
    EXPECT_EQ(DrawsOf([&] { EXPECT_EQ(skill->CountAttackTimes(), 1); }), 0);  // no table
    // The table is pairs of threshold and count. 1360 and 5948 lie below 6000 and give 1; 8029 and
    // 6447 lie between 6000 and 9000 and give 2.
    skill->attakTimesPros = battletest::campaign::ListOf<int32_t>({6000, 1, 9000, 2});
    // Seed 0 draws 1360, 5948, 8029, 6447, 3515, ...
    std::vector<int32_t> times;
    BattleUtil::SetRandomSeed(0);
    for (int32_t i = 0; i < 4; ++i)
        times.push_back(skill->CountAttackTimes());
    EXPECT_EQ(times, (std::vector<int32_t>{1, 1, 2, 2}));
    // The draw of 1360 is past 1000, and 9000 has no count beside it. The lone threshold must not
    // be read as a pair, which would reach beyond the list; the result falls back to one attack.
    skill->attakTimesPros = battletest::campaign::ListOf<int32_t>({1000, 4, 9000});  // odd tail
    BattleUtil::SetRandomSeed(0);
    EXPECT_EQ(skill->CountAttackTimes(), 1);
}

TEST_F(BattleSkillTest, ABoutCountsDamageFromAttackDefenceStabAndTheJudgement)
{
    struct Case
    {
        const char* what;
        int32_t defence, stab, damageRed;
        HitType hit;
        int32_t expected;
    };
    // All rows start from an attack of 1000. Hit types are bits: 3 is a hit that crits, 5 one that
    // is blocked, 7 both. The crit row is 1000 * 15000 / 10000 + 100 = 1600, and a blocked crit
    // keeps that amount instead of halving to 800.
    const Case cases[] = {
        {"plain", 0, 0, 0, HitType::HIT, 1000},
        {"defence 20000 halves", 20000, 0, 0, HitType::HIT, 500},
        {"stab 10000 adds half", 0, 10000, 0, HitType::HIT, 1500},
        {"a block halves", 0, 0, 0, static_cast<HitType>(5), 500},
        {"a crit", 0, 0, 0, static_cast<HitType>(3), 1600},
        {"a crit that is blocked counts as a crit", 0, 0, 0, static_cast<HitType>(7), 1600},
        {"a larger reduction counts negative", 0, 0, 1500, HitType::HIT, -500},
    };
    for (const Case& c : cases)
    {
        ZuvBattler* releaser = Fighter(Camp::ATTACK, 0);
        ZuvBattler* target = Fighter(Camp::DEFEND, 0);
        releaser->attack = 1000;
        releaser->stab = c.stab;
        // The crit stats are set in each case, so the plain row also shows that they are left out
        // without the crit bit.
        releaser->critDamagePct = 15000;
        releaser->critDamage = 100;
        target->phyDefend = c.defence;
        target->damageRed = c.damageRed;
        SkillFirer* firer = FirerOf(Skill("cp_strike"), releaser);
        FireBout* bout = FireBout::Create(firer, target, 1);
        // Set by hand in place of a judgement, so no draw decides the damage read next.
        bout->SetHitType(c.hit);
        EXPECT_EQ(bout->get_Damage(), c.expected) << c.what;
        if (c.expected < 0)
        {
            // 1000 less a reduction of 1500 leaves -500, and the bout passes that on unclamped.
            // Injured has to count it as no injury, or subtracting it would raise the target's hp.
            EXPECT_EQ(target->Injured(c.expected, firer, bout), 0) << c.what;
        }
    }
}

TEST_F(BattleSkillTest, RuleFormulasReadTheFirerTheBoutTheSkillAndTheBattlersTheyReach)
{
    ZuvBattler* releaser = Fighter(Camp::ATTACK, 0);
    ZuvBattler* target = Fighter(Camp::DEFEND, 0);
    releaser->attack = 1000;
    target->hp = 640;
    ZuvBattleSkill* strike = Skill("cp_strike", 3);
    SkillFirer* firer = FirerOf(strike, releaser);
    FireBout* bout = FireBout::Create(firer, target, 2);
    auto key = [](const char* text) { return Kelto::Str(text); };
    EXPECT_EQ(firer->GetByLuaIndex(key("releaser")), releaser);
    EXPECT_EQ(firer->GetByLuaIndex(key("skill")), strike);
    // Numbers come out boxed, while the releaser, skill and target come back as the very same
    // objects and compare by pointer.
    EXPECT_EQ(*Kelto::Unbox<int32_t>(firer->GetByLuaIndex(key("skillLevel"))), 3);
    EXPECT_EQ(bout->GetByLuaIndex(key("target")), target);
    EXPECT_EQ(*Kelto::Unbox<int32_t>(bout->GetByLuaIndex(key("maxAttackTimes"))), 2);
    // Unknown names yield null, not an error. These are near misses: level is a key of the skill,
    // where the firer says skillLevel, and Releaser shows that case counts.
    for (const char* other : {"phyDamage", "magDamage", "level", "Releaser"})
    {
        EXPECT_EQ(firer->GetByLuaIndex(key(other)), nullptr) << other;
        EXPECT_EQ(bout->GetByLuaIndex(key(other)), nullptr) << other;
    }
    EXPECT_EQ(firer->GetByLuaIndex(nullptr), nullptr);
    EXPECT_EQ(bout->GetByLuaIndex(nullptr), nullptr);
    EXPECT_EQ(*Kelto::Unbox<int32_t>(strike->GetByLuaIndex(key("level"))), 3);
    // A skill is stricter than a firer or a bout: an unknown or null key raises, so a misspelt
    // name stops there instead of yielding null.
    EXPECT_EQ(Kelto::testing::RaisedClass([&] { strike->GetByLuaIndex(key("attack")); }), "ArgumentException");
    EXPECT_EQ(Kelto::testing::RaisedClass([&] { strike->GetByLuaIndex(nullptr); }), "ArgumentException");

    // Firers share one proxy, bouts another; a skill has its own.
    SkillFirer* other = FirerOf(strike, target);
    EXPECT_EQ(firer->GetLuaProxy(), other->GetLuaProxy());
    EXPECT_EQ(bout->GetLuaProxy(), FireBout::Create(other, releaser, 1)->GetLuaProxy());
    EXPECT_NE(firer->GetLuaProxy(), bout->GetLuaProxy());
    EXPECT_EQ(strike->GetLuaProxy(), strike->GetLuaProxy());

    // A formula reads through them to the battlers, on the first call and the kept one.
    vask::core::LuaObject* rules = battletest::RuleObject(
        "ReachingRule", "function ReachingRule:read(firer, bout, level)\n"
                        "  return firer:Get('releaser'):Get('attack') + bout:Get('target'):Get('HP')\n"
                        "    + firer:Get('skill'):Get('level') * 10 + firer:Get('skillLevel') * 100\n"
                        "    + bout:Get('maxAttackTimes') * 1000 + level\n"
                        "end\n");
    const vask::core::LuaArg values[] = {vask::core::LuaArg::Of(firer), vask::core::LuaArg::Of(bout),
                                         vask::core::LuaArg::Number(5)};
    // The terms differ in size, so a wrong one shows in the sum: 1000 attack, 640 HP, level 3
    // times 10 and times 100, 2 attack times at 1000 each, and the plain 5 make 3975.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(rules->CallFuncWith<int32_t>(key("read"), values, 3), 1000 + 640 + 30 + 300 + 2000 + 5) << i;

    // Read as any item and any skill; disposed, it lets go of its proxy.
    System::Object* object = strike;
    auto* item = dynamic_cast<vask::zuv::basal::domain::Item*>(object);
    auto* asSkill = dynamic_cast<vask::zuv::fighter::Skill*>(object);
    ASSERT_NE(item, nullptr);
    ASSERT_NE(asSkill, nullptr);
    EXPECT_EQ(item->get_ItemID(), strike->get_Row()->ItemID);
    // The id is the row's item id, so two skills built from one row share it and it cannot tell
    // them apart.
    EXPECT_EQ(item->get_ID(), int64_t{strike->get_Row()->ItemID});
    EXPECT_EQ(item->get_ItemType(), vask::zuv::basal::domain::ZuvItemType::SKILL);
    EXPECT_EQ(asSkill->get_Level(), 3);
    EXPECT_EQ(asSkill->get_Model(), strike->get_Model());
    // Fetched before Dispose so that the test still holds the old proxy; reading through it
    // afterwards must raise, not reach the disposed skill.
    vask::core::LuaPObjectProxy* proxy = strike->GetLuaProxy();
    strike->Dispose();
    EXPECT_EQ(Kelto::testing::RaisedClass([&] { proxy->GetValue(Kelto::Str("level")); }), "NullReferenceException");
}

TEST_F(BattleSkillTest, ScansFiltersAndFirerChoicesPickTheTargets)
{
    auto* formation = Kelto::New<BattleFormation>(Camp::DEFEND, int32_t{0}, int32_t{0});
    ZuvBattler* a = Fighter(Camp::DEFEND, 1);   // (0, 1)
    ZuvBattler* b = Fighter(Camp::DEFEND, 4);   // (2, 0)
    formation->AddBattler(a);
    formation->AddBattler(b);
    Position aim{};
    // The aim is row 2, column 0, where b itself stands, and the scan still prefers a in column 1.
    ASSERT_TRUE(vask::zuv::skill::ScanMode::ForName(Kelto::Str("FRONT"))
                    ->ScanTargetPosition(Position::Get(2, 0), formation, aim));
    EXPECT_EQ(aim, Position::Get(0, 1));  // the front column first, nearer rows before the own row's next column
    auto* back = Kelto::New<BattleFormation>(Camp::DEFEND, int32_t{0}, int32_t{0});
    back->AddBattler(Fighter(Camp::DEFEND, 2));   // (1, 0)
    back->AddBattler(Fighter(Camp::DEFEND, 10));  // (0, -1)
    // The back scan starts from the other end: column -1 is taken ahead of column 0, though the
    // aim lies in column 0.
    ASSERT_TRUE(vask::zuv::skill::ScanMode::ForName(Kelto::Str("BACK_CENTER"))
                    ->ScanTargetPosition(Position::Get(0, 0), back, aim));
    EXPECT_EQ(aim, Position::Get(0, -1));
    // With a dead and b a totem, neither can be aimed at. The scan answers false, and a caller
    // must test that before using the position.
    a->hp = 0;
    b->fighterType = vask::zuv::basal::domain::FighterType::TOTEM;
    EXPECT_FALSE(vask::zuv::skill::ScanMode::ForName(Kelto::Str("FRONT"))
                     ->ScanTargetPosition(Position::Get(0, 0), formation, aim));

    using vask::zuv::skill::TargetFilter;
    using vask::zuv::skill::TargetFilters;
    ZuvBattler* releaser = Fighter(Camp::ATTACK, 0);
    ZuvBattler* x = Fighter(Camp::DEFEND, 0);
    ZuvBattler* y = Fighter(Camp::DEFEND, 1);
    auto* two = battletest::campaign::ListOf<ZuvBattler*>({x, y});
    ZuvBattleSkill* random = Skill("cp_blast");  // TargetNum 2
    // Two candidates for a TargetNum of 2 leave nothing to choose, so both come back without a
    // draw.
    int32_t draws = DrawsOf([&] {
        Battlers* all = TargetFilters::Filter(TargetFilter::RANDOM, releaser, x, two, random);
        EXPECT_EQ(all->get_Count(), 2);
        EXPECT_EQ(all->get_Item(0), x);
    });
    EXPECT_EQ(draws, 0);
    // Both have the same hp and x comes first in the list, so a plain search for the lowest would
    // return x.
    y->hp = x->hp;
    Battlers* weakest = TargetFilters::Filter(TargetFilter::LIFE_WEAKEST, releaser, y, two, random);
    ASSERT_EQ(weakest->get_Count(), 1);
    EXPECT_EQ(weakest->get_Item(0), y);  // a tie keeps the aimed one
    // The answer here is null and not an empty list, so a caller has to check the pointer before
    // asking for a count.
    EXPECT_EQ(TargetFilters::Filter(TargetFilter::BUFF_CARRIER, releaser, x, two, random), nullptr);
    Battlers* any = vask::zuv::skill::TargetTypeExs::SelectTargets(TargetTypeEx::ANY, releaser, two, 0);
    ASSERT_EQ(any->get_Count(), 1);
    EXPECT_EQ(any->get_Item(0), x);
}

TEST_F(BattleSkillTest, PacksPairWithTheRowAndPlaceBuffsBySuccessAndHit)
{
    auto* message = Kelto::New<dto::BattleSkillDTO>();
    message->set_itemID(battletest::campaign::kBlast);  // two row packs
    message->set_level(3);
    auto* packs = Kelto::New<System::Collections::Generic::List<dto::BuffPackDTO*>>();
    // Three packs in the message against two in the row give two, and later one against two gives
    // one: the shorter side decides, and a pack without a partner is dropped.
    for (int32_t i = 0; i < 3; ++i)
        packs->Add(Kelto::New<dto::BuffPackDTO>());
    message->set_buffPacks(packs);
    auto* built = Kelto::Cast<ZuvBattleSkill>(builder::BattleSkillBuilder::Create()->SetBattleSkillDTO(message)->Build());
    EXPECT_EQ(built->get_BuffPackList()->get_Count(), 2);
    packs->RemoveAt(0);
    packs->RemoveAt(0);
    built = Kelto::Cast<ZuvBattleSkill>(builder::BattleSkillBuilder::Create()->SetBattleSkillDTO(message)->Build());
    EXPECT_EQ(built->get_BuffPackList()->get_Count(), 1);

    // The strike's AFTER_HIT pack: a poison that heeds the hit.
    ZuvBattler* releaser = Fighter(Camp::ATTACK, 0);
    ZuvBattler* target = Fighter(Camp::DEFEND, 0);
    target->level = 50;
    ZuvBattleSkill* strike = Skill("cp_strike", 1);
    SkillFirer* firer = FirerOf(strike, releaser);
    FireBout* bout = FireBout::Create(firer, target, 1);
    // The second argument is a chance in ten-thousandths, the third a target level up to which the
    // pack succeeds without a draw. Level 50 passes on the level alone; level 51 falls back on the
    // chance, 0 here.
    BattleBuffPack* pack = BattleBuffPack::Create(strike->get_Row()->GetBuffPacks()->get_Item(0), 0, 50);
    EXPECT_EQ(DrawsOf([&] { EXPECT_TRUE(pack->JudgeSuccess(bout)); }), 0);  // level 50 at 50
    target->level = 51;
    EXPECT_EQ(DrawsOf([&] { EXPECT_FALSE(pack->JudgeSuccess(bout)); }), 0);  // chance 0 draws nothing
    bout->SetHitType(HitType::AVOID);
    pack->Apply(firer, bout);
    EXPECT_EQ(BattleUtil::NextBuffID(), 1);  // nothing was built on a miss
    bout->SetHitType(HitType::HIT);
    // The target is still at level 51, where JudgeSuccess refused, yet the buff is placed. Apply
    // heeds the hit type but not the chance, which has to be judged before it is called.
    pack->Apply(firer, bout);
    const auto held = [&] {
        return target->FindAllBuff(Kelto::Delegate<bool(BattleBuff*)>::FromLambda([](BattleBuff*) { return true; }))
            ->get_Count();
    };
    EXPECT_EQ(held(), 1);

    // A skill fires the packs of a point as its list holds them then.
    ZuvBattleSkill* bare = Skill("cp_strike", 1);
    // The row still has its AFTER_HIT pack. With the skill's own list empty nothing is placed, so
    // the row is not consulted again when the packs fire.
    bare->get_BuffPackList()->Clear();
    bare->ApplyBuffPacks(BuffReleasePoint::AFTER_HIT, firer, bout);
    EXPECT_EQ(held(), 1);
    // A chance of 10000 makes the pack certain; with a level limit of 0, the level 51 target would
    // not pass on level.
    bare->get_BuffPackList()->Add(BattleBuffPack::Create(strike->get_Row()->GetBuffPacks()->get_Item(0), 10000, 0));
    bare->ApplyBuffPacks(BuffReleasePoint::BEFORE_HIT, firer, bout);
    EXPECT_EQ(held(), 1);
    bare->ApplyBuffPacks(BuffReleasePoint::AFTER_HIT, firer, bout);
    EXPECT_EQ(held(), 2);

    // A battler's hit and release points place them through the same list.
    SkillFirer* bareFirer = FirerOf(bare, releaser);
    // The battler's points take the skill from the firer, so this bout needs one that carries
    // bare. Of the three points called below, AfterHit alone raises the count.
    FireBout* bareBout = FireBout::Create(bareFirer, target, 1);
    bareBout->SetHitType(HitType::HIT);
    releaser->BeforeHit(bareFirer, bareBout);
    releaser->AfterRelease(bareFirer);
    EXPECT_EQ(held(), 2);
    releaser->AfterHit(bareFirer, bareBout);
    EXPECT_EQ(held(), 3);
    // Emptying the list stops the placing at once, with the same firer and bout: no packs were
    // copied when the firer was made.
    bare->get_BuffPackList()->Clear();
    releaser->AfterHit(bareFirer, bareBout);
    EXPECT_EQ(held(), 3);
}
}  // namespace

TEST_F(BattleSkillTest, AFilterPicksAndDrawsAlikeIntoItsOwnListAKeptListOrAnArray)
{
    using vask::zuv::skill::TargetFilter;
    using vask::zuv::skill::TargetFilters;
    ZuvBattler* releaser = Fighter(Camp::ATTACK, 0);
    // The releaser sits among the candidates so that the NOSELF filters have someone to leave out,
    // and four candidates for two places force the random filters to choose.
    auto* four = battletest::campaign::ListOf<ZuvBattler*>(
        {Fighter(Camp::DEFEND, 0), releaser, Fighter(Camp::DEFEND, 2), Fighter(Camp::DEFEND, 3)});
    four->get_Item(2)->hp = 10;  // the weakest
    ZuvBattleSkill* two = Skill("cp_blast");  // TargetNum 2
    auto* kept = Kelto::New<Battlers>();
    const auto picks = [](Battlers* list) {
        std::vector<int32_t> ids;
        for (int32_t i = 0; list != nullptr && i < list->get_Count(); ++i)
            ids.push_back(list->get_Item(i)->get_ID());
        return ids;
    };
    for (TargetFilter filter :
         {TargetFilter::ALL, TargetFilter::LIFE_WEAKEST, TargetFilter::RANDOM, TargetFilter::RANDOM_REPEATABLE,
          TargetFilter::RANDOM_NOSELF, TargetFilter::RANDOM_NOSELF_REPEATABLE, TargetFilter::BUFF_CARRIER})
    {
        SCOPED_TRACE(static_cast<int32_t>(filter));
        std::vector<int32_t> made, filled;
        const int32_t madeDraws = DrawsOf(
            [&] { made = picks(TargetFilters::Filter(filter, releaser, four->get_Item(0), four, two)); });
        // The kept list must be emptied before it is filled, or this entry would show up in the
        // picks.
        kept->Add(releaser);  // left from an earlier turn
        const int32_t filledDraws = DrawsOf(
            [&] { filled = picks(TargetFilters::Filter(filter, releaser, four->get_Item(0), four, two, kept)); });
        EXPECT_EQ(filled, made);
        EXPECT_EQ(filledDraws, madeDraws);
        // The candidates belong to the caller, so drawing without repeats must not shorten their
        // list.
        EXPECT_EQ(four->get_Count(), 4);

        ZuvBattler* from[4] = {four->get_Item(0), four->get_Item(1), four->get_Item(2), four->get_Item(3)};
        ZuvBattler* into[4] = {};
        int32_t count = 0;
        const int32_t arrayDraws = DrawsOf(
            [&] { count = TargetFilters::Filter(filter, releaser, from[0], from, 4, two, into, 4); });
        std::vector<int32_t> arrayed;
        for (int32_t i = 0; i < count; ++i)
            arrayed.push_back(into[i]->get_ID());
        EXPECT_EQ(arrayed, made);
        EXPECT_EQ(arrayDraws, madeDraws);
        // Too little room is refused before anything is drawn.
        const bool repeats =
            filter == TargetFilter::RANDOM_REPEATABLE || filter == TargetFilter::RANDOM_NOSELF_REPEATABLE;
        // The room needed depends on the filter. A repeatable one can fill TargetNum places, 2
        // here, so 1 is too little. The others are refused with less room than the 4 candidates,
        // even LIFE_WEAKEST, which picks one.
        const int32_t tight = repeats ? 1 : 3;
        EXPECT_EQ(DrawsOf([&] { count = TargetFilters::Filter(filter, releaser, from[0], from, 4, two, into, tight); }),
                  0);
        // -1 stands apart from 0, a valid answer when nobody is picked. As nothing was drawn, a
        // retry with more room gets the same picks.
        EXPECT_EQ(count, -1);
    }
    // A list the filter passes whole is handed on, the kept one untouched.
    auto* pair = battletest::campaign::ListOf<ZuvBattler*>({four->get_Item(0), four->get_Item(2)});
    kept->Clear();
    // The result is the input list itself, so a caller that changes it changes its candidates too.
    EXPECT_EQ(TargetFilters::Filter(TargetFilter::RANDOM, releaser, nullptr, pair, two, kept), pair);
    EXPECT_EQ(kept->get_Count(), 0);
}

TEST_F(BattleSkillTest, AFirersBoutsReadTheSameBeforeAndAfterTheirListIsAskedFor)
{
    ZuvBattler* releaser = Fighter(Camp::ATTACK, 0);
    // Zero targets checks that a firer without bouts still answers: a count of 0, and a raise for
    // index 0.
    for (int32_t n : {0, 1, 3})
    {
        SCOPED_TRACE(n);
        auto* targets = Kelto::New<SkillFirer::Targets>();
        for (int32_t i = 0; i < n; ++i)
            targets->Add(Fighter(Camp::DEFEND, i));
        SkillFirer* firer =
            SkillFirer::Create(Skill("cp_strike"), releaser, Position::Get(0, 0), targets, nullptr, nullptr, nullptr);
        ASSERT_EQ(firer->BoutCount(), n);
        for (int32_t i = 0; i < n; ++i)
            EXPECT_EQ(firer->BoutAt(i)->get_Target(), targets->get_Item(i));
        EXPECT_THROW(firer->BoutAt(n), Kelto::ScriptThrow);
        // Up to here the bouts were reached by index alone. The list handed out now must hold
        // those same objects, or a change to a bout reached one way would be missing the other
        // way.
        SkillFirer::Bouts* list = firer->get_BoutList();
        ASSERT_EQ(list->get_Count(), n);
        for (int32_t i = 0; i < n; ++i)
            EXPECT_EQ(list->get_Item(i), firer->BoutAt(i));
        // From then on the list holds them: what a listener adds is a bout.
        list->Add(battletest::MakeBout(firer, releaser));
        EXPECT_EQ(firer->BoutCount(), n + 1);
        EXPECT_EQ(firer->BoutAt(n)->get_Target(), releaser);
        EXPECT_EQ(firer->get_BoutList(), list);
    }
}
