#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <cstring>
#include <set>
#include <thread>
#include <vector>

#include "Tests/Runtime/Kelto/KeltoTestSupport.h"
#include "vask/zuv/battle/BattleFloat.h"
#include "vask/zuv/battle/BattlerMark.h"
#include "vask/zuv/battle/BattleUtil.h"
#include "vask/zuv/battle/eventargs/ZuvBattlerEventArgs.h"
#include "vask/zuv/battle/FireBout.h"
#include "vask/zuv/battle/SkillFirer.h"
#include "vask/zuv/core/Event.h"
#include "vask/zuv/util/Enums.h"

using namespace vask::zuv::battle;
using Kelto::testing::RaisedClass;
using vask::zuv::basal::Position;

namespace
{
class BattleBaseTest : public ::testing::Test
{
protected:
    void SetUp() override { Kelto::Initialize(); }
};

std::vector<int32_t> Values(Kelto::Array<int32_t>* a)
{
    return std::vector<int32_t>(a->Values(), a->Values() + a->get_Length());
}
}  // namespace

TEST_F(BattleBaseTest, IdentifiersAndTheGridRoundTrip)
{
    EXPECT_EQ(BattleUtil::GetBattlerID(Camp::ATTACK, 0, 12), 10012);
    EXPECT_EQ(BattleUtil::GetFormationID(Camp::ATTACK, 3), 103);
    int32_t formation = 0;
    int32_t index = 0;
    BattleUtil::BattlerID2FormationIDAndIndex(10012, formation, index);
    EXPECT_EQ(formation, 100);
    EXPECT_EQ(index, 12);
    Camp camp = Camp::DEFEND;
    BattleUtil::FormationID2CampAndIndex(103, camp, index);
    EXPECT_EQ(camp, Camp::ATTACK);
    EXPECT_EQ(index, 3);

    // Every index with a cell maps there and back; 6 to 9 have none.
    for (int32_t i = 0; i < 16; ++i)
    {
        const bool hasCell = i < 6 || i >= 10;
        ASSERT_EQ(BattleUtil::HasPosition(i), hasCell) << i;
        if (hasCell)
            EXPECT_EQ(BattleUtil::ToIndex(BattleUtil::Index2Position(i)), i);
        else
            EXPECT_EQ(RaisedClass([&] { BattleUtil::Index2Position(i); }), "KeyNotFoundException");
    }
    EXPECT_EQ(BattleUtil::Index2Position(12), Position::Get(1, -1));
    EXPECT_EQ(BattleUtil::ToIndex(Position::Get(2, -2)), 15);
    EXPECT_EQ(RaisedClass([] { BattleUtil::ToIndex(Position::Get(3, 0)); }), "KeyNotFoundException");
    EXPECT_EQ(BattleUtil::GetBattlerID(100, Position::Get(0, 1)), 10001);

    // The formation area: rows 0 to 2, columns -1 to 1.
    EXPECT_TRUE(BattleUtil::InFormationArea(Position::Get(2, -1)));
    EXPECT_FALSE(BattleUtil::InFormationArea(Position::Get(0, -2)));
    EXPECT_FALSE(BattleUtil::InFormationArea(Position::Get(3, 0)));
}

TEST_F(BattleBaseTest, CampsAndBattleTypes)
{
    EXPECT_EQ(Camps::GetTargetCamp(Camp::DEFEND, vask::zuv::skill::SkillTarget::OTHER), Camp::ATTACK);
    EXPECT_EQ(Camps::GetTargetCamp(Camp::DEFEND, vask::zuv::skill::SkillTarget::SELF), Camp::DEFEND);
    EXPECT_EQ(Camps::GetEnemyCamp(Camp::ATTACK), Camp::DEFEND);
    EXPECT_GT(Camps::GetAttackPriority(Camp::ATTACK), Camps::GetAttackPriority(Camp::DEFEND));
    for (BattleType t : {BattleType::COLOSSEO, BattleType::UNION_WAR})
        EXPECT_TRUE(BattleTypes::GetDefaultAutoBattleState(t));
    for (BattleType t : {BattleType::NORMAL_CAMP, BattleType::DRAMA, BattleType::EXPEDITION})
        EXPECT_FALSE(BattleTypes::GetDefaultAutoBattleState(t));
    EXPECT_STREQ(vask::zuv::util::Enums::GetName(BattlerEventType::AFTER_COUNT_DAMAGE)->ToUTF8().c_str(),
                 "AFTER_COUNT_DAMAGE");
    EXPECT_EQ(static_cast<int32_t>(BattlerEventType::AFTER_COUNT_DAMAGE), 31);
}

TEST_F(BattleBaseTest, DrawsReplayFromTheirSeed)
{
    BattleUtil::SetRandomSeed(0);
    std::vector<int32_t> draws;
    for (int i = 0; i < 5; ++i)
        draws.push_back(BattleUtil::RandomPro());
    EXPECT_EQ(draws, (std::vector<int32_t>{1360, 5948, 8029, 6447, 3515}));

    // A chance of 0 or below draws nothing; 10000 succeeds and still draws.
    BattleUtil::SetRandomSeed(0);
    EXPECT_FALSE(BattleUtil::ProJudge(0));
    EXPECT_FALSE(BattleUtil::ProJudge(-5));
    EXPECT_TRUE(BattleUtil::ProJudge(10000));
    EXPECT_EQ(BattleUtil::RandomPro(), 5948);
    EXPECT_FALSE(BattleUtil::ProJudge(8029));  // draws 8029
    EXPECT_TRUE(BattleUtil::ProJudge(6448));   // draws 6447

    // A full distinct draw is a permutation; the same seed gives the same one.
    BattleUtil::SetRandomSeed(7);
    const std::vector<int32_t> first = Values(BattleUtil::RandomIntArray(0, 5, 5));
    EXPECT_EQ(std::set<int32_t>(first.begin(), first.end()), (std::set<int32_t>{0, 1, 2, 3, 4}));
    BattleUtil::SetRandomSeed(7);
    EXPECT_EQ(Values(BattleUtil::RandomIntArray(0, 5, 5)), first);
    const std::vector<int32_t> rep = Values(BattleUtil::RandomIntArrayRep(2, 4, 20));
    for (int32_t v : rep)
        EXPECT_TRUE(v == 2 || v == 3) << v;
    // The fill forms draw the same values in the same order.
    for (bool repeats : {false, true})
    {
        BattleUtil::SetRandomSeed(11);
        const std::vector<int32_t> made =
            Values(repeats ? BattleUtil::RandomIntArrayRep(3, 9, 6) : BattleUtil::RandomIntArray(3, 9, 6));
        const int32_t after = BattleUtil::RandomPro();
        BattleUtil::SetRandomSeed(11);
        int32_t filled[6] = {};
        if (repeats)
            BattleUtil::FillRandomIntArrayRep(3, 9, 6, filled);
        else
            BattleUtil::FillRandomIntArray(3, 9, 6, filled);
        EXPECT_EQ(std::vector<int32_t>(filled, filled + 6), made) << repeats;
        EXPECT_EQ(BattleUtil::RandomPro(), after) << repeats;
    }

    struct Bad
    {
        int32_t min, max, count;
    };
    for (const Bad& b : {Bad{3, 3, 1}, Bad{0, 5, 0}, Bad{0, 5, 6}})
    {
        EXPECT_EQ(RaisedClass([&] { BattleUtil::RandomIntArray(b.min, b.max, b.count); }), "ArgumentException")
            << b.min << " " << b.max << " " << b.count;
        int32_t room[8] = {};
        EXPECT_EQ(RaisedClass([&] { BattleUtil::FillRandomIntArray(b.min, b.max, b.count, room); }),
                  "ArgumentException")
            << b.min << " " << b.max << " " << b.count;
    }

    BattleUtil::ResetBuffID();
    EXPECT_EQ(BattleUtil::NextBuffID(), 1);
    EXPECT_EQ(BattleUtil::NextBuffID(), 2);
    BattleUtil::ResetBuffID();
    EXPECT_EQ(BattleUtil::NextBuffID(), 1);
}

TEST_F(BattleBaseTest, FloatsTurnIntoIntegersTowardZeroAndSaturate)
{
    using detail::ToInt32;
    const float inf = std::numeric_limits<float>::infinity();
    struct Case
    {
        float in;
        int32_t out;
    };
    for (const Case& c : {Case{1.9f, 1}, Case{-1.9f, -1}, Case{std::nanf(""), 0}, Case{inf, INT32_MAX},
                          Case{-inf, INT32_MIN}, Case{3e9f, INT32_MAX}, Case{-3e9f, INT32_MIN}})
        EXPECT_EQ(ToInt32(c.in), c.out) << c.in;
    EXPECT_EQ(detail::WrapAdd(INT32_MAX, 1), INT32_MIN);
    EXPECT_EQ(detail::WrapMul(65536, 65536), 0);
    EXPECT_FLOAT_EQ(BattleUtil::PCT2Float(2500), 0.25f);
}

TEST_F(BattleBaseTest, MarksNameBattlersByPlace)
{
    const BattlerMark m = BattlerMark::Create(10012);
    EXPECT_EQ(m.camp, Camp::ATTACK);
    EXPECT_EQ(m.formationIndex, 0);
    EXPECT_EQ(m.formationID, 100);
    EXPECT_EQ(m.positionIndex, 12);
    EXPECT_EQ(m.position, Position::Get(1, -1));
    EXPECT_EQ(m.get_StagePosition(), Position::Get(0, -2));
    EXPECT_EQ(BattlerMark::Create(Camp::DEFEND, 2, 3).battlerID, 203);
    EXPECT_EQ(BattlerMark::get_Null().battlerID, -1);

    BattlerMark moved = m;
    moved.position = Position::Get(0, 0);
    EXPECT_TRUE(moved == m);
    EXPECT_TRUE(m.Equals(Kelto::Box(moved)));
    EXPECT_FALSE(m.Equals(Kelto::Box(BattlerMark::Create(10013))));
    EXPECT_FALSE(m.Equals(Kelto::Box(Position::Get(0, 0))));
    EXPECT_EQ(m.GetHashCode(), 10012);
}

TEST_F(BattleBaseTest, ArgumentsCarryTheirEventsFieldsAndListenersChangeThem)
{
    ZuvBattlerEventArgs* empty = ZuvBattlerEventArgs::get_EMPTY();
    EXPECT_EQ(empty, ZuvBattlerEventArgs::get_EMPTY());
    EXPECT_EQ(empty->harm, 0);
    EXPECT_EQ(empty->skill, nullptr);

    SkillFirer* firer = Kelto::New<SkillFirer>();
    FireBout* bout = FireBout::Create(firer, nullptr, 2);
    EXPECT_EQ(RaisedClass([&] { ZuvBattlerEventArgs::ForWillHurtBySkill(5, firer, bout); }),
              "InvalidOperationException");
    bout->SetHitType(vask::zuv::skill::HitType::CRIT);
    WillHurtBySkillArgs* args = ZuvBattlerEventArgs::ForWillHurtBySkill(500, firer, bout);
    EXPECT_EQ(args->get_HitType(), vask::zuv::skill::HitType::CRIT);
    EXPECT_EQ(args->get_Firer(), firer);
    EXPECT_EQ(args->get_ImmHarm(), 0);

    // A listener's change is seen by the later listeners and the raiser.
    using BattlerEvent = vask::core::Event<ZuvBattlerEventArgs*, System::Object*>;
    auto* event = Kelto::New<BattlerEvent>(Kelto::Str("WILL_HURT_BY_SKILL"));
    int32_t seenByLater = -1;
    event->Add(BattlerEvent::Handler::FromLambda(
        [](BattlerEvent::Info* info) { info->Args->ChangeHarm(info->Args->harm / 2, 250, InjuredType::ALLEVIATE); }));
    event->Add(BattlerEvent::Handler::FromLambda([&seenByLater](BattlerEvent::Info* info)
                                                 { seenByLater = info->Args->get_Harm(); }));
    event->Trigger(nullptr, args);
    EXPECT_EQ(seenByLater, 250);
    EXPECT_EQ(args->get_Harm(), 250);
    EXPECT_EQ(args->get_InjuredType(), InjuredType::ALLEVIATE);

    ZuvBattlerEventArgs* damage = ZuvBattlerEventArgs::ForAfterCountDamage(firer, bout, 900);
    damage->ChangeDamage(10);
    EXPECT_EQ(damage->get_Damage(), 10);
    ZuvBattlerEventArgs* use = ZuvBattlerEventArgs::ForWillUseSkill(nullptr);
    use->ChangeAttackTimesAddition(2);
    EXPECT_EQ(use->get_AttackTimesAddition(), 2);
    ZuvBattlerEventArgs* work = ZuvBattlerEventArgs::ForBuffWillWork(nullptr);
    EXPECT_FALSE(work->get_Immbuff());
    work->SetImmuneBuff();
    EXPECT_TRUE(work->get_Immbuff());

    ZuvBattlerEventArgs* hurt = ZuvBattlerEventArgs::ForHurtBySkill(7, 3, InjuredType::SHIELD, 90, firer, bout);
    EXPECT_EQ(hurt->get_OldHP(), 90);
    EXPECT_EQ(hurt->get_ImmHarm(), 3);
    ZuvBattlerEventArgs* mp = ZuvBattlerEventArgs::ForReducedMPBySkill(40, 100, nullptr);
    EXPECT_EQ(mp->get_ReducedMP(), 40);
    EXPECT_EQ(mp->get_AddedMP(), 0);
    EXPECT_EQ(ZuvBattlerEventArgs::ForUseSkill(firer, 3)->get_ActionNum(), 3);
}

// Run only by ctest's heap-check.AStorePastTheBarrierEndsTheRun, under the
// heap check, which must end the program at the store: it shows that a
// store past the barrier in the battle's code fails the normal test run.
// The pointers stay off the main thread's stack (a block a stack points to
// is treated as changed), and the bout stored comes from a thread's fresh
// allocation cache, which the last collection did not mark. It is stored
// into a list of bouts large enough for heap blocks of its own: the check's
// dirty bits are per heap block, and a small object's block is shared with
// whatever else is cut from it (a freed neighbour the new bout may take, a
// thread's chunk reported changed whole when it closes), which hid the
// store on some machines.
// The list is aged by a collection on the main thread once the thread that
// made it has ended: that thread's stack keeps a stale pointer to it (test
// code keeps its temporaries there), and a collection it ran itself marked
// the list changed again whenever the one its allocation had begun was
// still under way (its final marks given up on a loaded machine): the
// collection after the store then scanned the list and found the bout.
TEST(HeapCheckProbe, DISABLED_ABoutStoredPastTheBarrierEndsTheRun)
{
    Kelto::Initialize();
    using Bouts = Kelto::Array<FireBout*>;
    Kelto::Handle<Bouts> old;
    std::thread([&] {
        Kelto::ThreadScope attached;
        old = Kelto::Handle<Bouts>(Bouts::New(2048));
    }).join();
    Kelto::Collect();
    std::thread([&] {
        Kelto::ThreadScope attached;
        FireBout* next = FireBout::Create(nullptr, nullptr, 2);
        std::memcpy(static_cast<void*>(&(*old.Get())[0]), &next, sizeof next);
    }).join();
    Kelto::StartIncrementalCollection();
    while (Kelto::CollectSlice(1000))
    {
    }
    Kelto::Collect();
    ADD_FAILURE() << "the heap check let a store past the barrier through";
}
