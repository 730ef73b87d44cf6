/*
 * Tests the battle report and the code that reads it: the motion classes' kinds and fields,
 * numbering, rows becoming objects, and the filing of rows into passages by index, directly and
 * through the stage. Rows are written as a recorder would, with PushRow and then the fields, and
 * read back through GetMotion or a passage's list. Expected orders are written as lists of round
 * numbers, with 0 for a motion filed as an object and -1 for a passage end. The last test covers a
 * static value that SkillUseMotion::Create reads.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Tests/Runtime/Kelto/KeltoTestSupport.h"
#include "vask/zuv/basal/Properties.h"
#include "vask/zuv/battlestage/battle/BattleMotions.h"
#include "vask/zuv/battlestage/battle/BattleReport.h"
#include "vask/zuv/battlestage/BattleStage.h"
#include "vask/zuv/battlestage/Passage.h"
#include "vask/zuv/battlestage/ZuvBattlestageLiterals.h"
#include "vask/zuv/context/Zuv.h"

using Kelto::testing::RaisedClass;
using namespace vask::zuv::battle;
using vask::zuv::Zuv;
using vask::zuv::basal::Position;
using vask::zuv::skill::HitType;

namespace
{
class BattleReportTest : public ::testing::Test
{
protected:
    // Runs before each test, since the test bodies make managed objects from their first lines.
    void SetUp() override { Kelto::Initialize(); }
    // The properties are static and would outlive the test that set them, so each test drops them
    // for the next.
    void TearDown() override { Zuv::valueProperties = nullptr; }
};

BattlerMark Mark(int32_t id)
{
    return BattlerMark::Create(id);
}

// Arguments in the order BuffOf passes them: 7 is read back below as battleBuffID and 10001 as
// releaserID, while 5 stands where a row's skill id goes.
BuffMark Buff()
{
    return BuffMark::Create(7, 5, 1016000001, 10001, 3);
}
}  // namespace

// Makes one motion of each listed class, checks its kind, then reads back fields of a few whose
// Create takes many numbers in a row, where a swapped pair would still compile.
TEST_F(BattleReportTest, EachClassKeepsItsKindAndCreatesPutEachParameterInItsField)
{
    auto* targets = Kelto::New<MarkList>();
    targets->Add(Mark(1));
    struct Case
    {
        BattleMotion* motion;
        BattleMotionType type;
        // The kind's number written out by hand, so that reordering or inserting enumerators fails
        // the test even though the names still match.
        int32_t code;
    };
    // The casts further down pick entries by position (14 is the skill hurt, 16 the MP change), so
    // a new case belongs at the end or those indices must move with it. The codes run from 1 to 30
    // with no case for 17.
    const Case cases[] = {
        {BattleCreateMotion::Create(), BattleMotionType::BATTLE_CREATE, 1},
        {BattleStartMotion::Create(2), BattleMotionType::BATTLE_START, 2},
        {BattleEndMotion::Create(), BattleMotionType::BATTLE_END, 3},
        {RoundStartMotion::Create(3), BattleMotionType::ROUND_START, 4},
        {RoundEndMotion::Create(true), BattleMotionType::ROUND_END, 5},
        {WheelStartMotion::Create(), BattleMotionType::WHEEL_START, 6},
        {WheelEndMotion::Create(), BattleMotionType::WHEEL_END, 7},
        {ActionStartMotion::Create(Mark(10001)), BattleMotionType::ACTION_START, 8},
        {ActionEndMotion::Create(Mark(10001)), BattleMotionType::ACTION_END, 9},
        {SkillUseMotion::Create(5, Mark(10001), Position::Get(1, 0), targets, 2), BattleMotionType::SKILL_USE, 10},
        {SkillEndMotion::Create(5, Mark(10001)), BattleMotionType::SKILL_END, 11},
        {BattleNextMotion::Create(Kelto::New<CampList>(), true, 1), BattleMotionType::BATTLE_NEXT, 14},
        {BattleFinishMotion::Create(Camp::ATTACK), BattleMotionType::BATTLE_FINISH, 15},
        {SkillHitMotion::Create(5, Mark(10001), Mark(3), HitType::CRIT, 1, 2), BattleMotionType::SKILL_HIT, 16},
        {SkillHurtMotion::Create(5, 40, 0, InjuredType::SHIELD, Mark(10001), Mark(3), 60, 100, 100, HitType::HIT, 1, 1),
         BattleMotionType::SKILL_HURT, 18},
        {SkillCuredMotion::Create(5, 30, Mark(10001), Mark(10000), 90, 100, 60, 1, 1), BattleMotionType::SKILL_CURED,
         20},
        {AlterMPMotion::Create(Mark(3), 30, 80, 100, 50, true, true), BattleMotionType::ALTER_MP, 22},
        {PassageEndMotion::Create(), BattleMotionType::PASSAGE_END, 23},
        {RemoveStartMotion::Create(Mark(3)), BattleMotionType::REMOVE_START, 24},
        {RemoveEndMotion::Create(Mark(3)), BattleMotionType::REMOVE_END, 25},
        {DropAwardBySkillMotion::Create(Kelto::New<DropAwardList>(), Mark(10001), Mark(3), 5, HitType::HIT, 1, 1),
         BattleMotionType::DROP_AWARD_BY_SKILL, 26},
        {CuredMotion::Create(20, Mark(3), 80, 100, 60), BattleMotionType::CURED, 28},
        {SkillAlterMPMotion::Create(Mark(3), 10, 40, 100, 30, true), BattleMotionType::SKILL_ALTER_MP, 29},
        {BuffWorkMotion::Create(Buff()), BattleMotionType::BUFF_WORK, 12},
        {BuffRemoveMotion::Create(Buff()), BattleMotionType::BUFF_REMOVE, 13},
        {BuffHurtMotion::Create(Buff(), 25, Mark(3), 75, 100, 100), BattleMotionType::BUFF_HURT, 19},
        {BuffCuredMotion::Create(15, Buff(), Mark(3), 90, 100, 75), BattleMotionType::BUFF_CURED, 21},
        {DropAwardByBuffMotion::Create(Kelto::New<DropAwardList>(), Mark(3), Buff()),
         BattleMotionType::DROP_AWARD_BY_BUFF, 27},
        {BuffAlterMPMotion::Create(Buff(), Mark(3), 10, 60, 100, 50, true), BattleMotionType::BUFF_ALTER_MP, 30},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.motion->get_Type(), c.type);
        EXPECT_EQ(static_cast<int32_t>(c.motion->get_Type()), c.code);
        // Create does not number a motion; PushMotion and GetMotion do.
        EXPECT_EQ(c.motion->get_Index(), 0);
    }
    // Parameters in another order than the fields land by name.
    auto* hurt = static_cast<SkillHurtMotion*>(cases[14].motion);
    EXPECT_EQ(hurt->releaserMark.battlerID, 10001);
    EXPECT_EQ(hurt->targetMark.battlerID, 3);
    EXPECT_EQ(hurt->harm, 40);
    EXPECT_EQ(hurt->injuredType, InjuredType::SHIELD);
    EXPECT_EQ(hurt->currHP, 60);
    EXPECT_EQ(hurt->hitType, HitType::HIT);
    // The amounts differ and agree with each other, 50 + 30 = 80 of 100, so a value put in the
    // wrong field shows up.
    auto* mp = static_cast<AlterMPMotion*>(cases[16].motion);
    EXPECT_EQ(mp->alteredMP, 30);
    EXPECT_EQ(mp->currMP, 80);
    EXPECT_EQ(mp->maxMP, 100);
    EXPECT_EQ(mp->oldMP, 50);
    EXPECT_TRUE(mp->bubble);
    auto* hit = static_cast<SkillHitMotion*>(cases[13].motion);
    EXPECT_EQ(hit->get_Releaser().battlerID, 10001);
    EXPECT_EQ(hit->get_Target().battlerID, 3);
    EXPECT_EQ(hit->get_HitType(), HitType::CRIT);
    auto* cured = static_cast<BuffCuredMotion*>(cases[26].motion);
    EXPECT_EQ(cured->cure, 15);
    EXPECT_EQ(cured->battlerMark.battlerID, 3);
    EXPECT_EQ(cured->buffMark.battleBuffID, 7);
    // Health before the cure: 75 + 15 gives the 90 passed as the current value.
    EXPECT_EQ(cured->oldHP, 75);
    auto* drained = static_cast<BuffAlterMPMotion*>(cases[28].motion);
    EXPECT_EQ(drained->currMP, 60);
    EXPECT_EQ(drained->oldMP, 50);
    EXPECT_EQ(drained->buffMark.releaserID, 10001);
    auto* use = static_cast<SkillUseMotion*>(cases[9].motion);
    EXPECT_EQ(use->aimPosition.row, 1);
    // Compares pointers: the motion keeps the very list it was given.
    EXPECT_EQ(use->targetList, targets);
    EXPECT_EQ(use->actionNum, 2);
}

// Covers the edges of GetMotion: an empty report, -1 for the last motion, and the first index past
// the end.
TEST_F(BattleReportTest, MotionsAreNumberedAsPushedAndTheTopIsTheLast)
{
    auto* report = Kelto::New<BattleReport>(nullptr);
    EXPECT_EQ(report->GetMotion(-1), nullptr);
    // Index 0 is out of range here too, yet an empty report answers null where a filled one
    // raises.
    EXPECT_EQ(report->GetMotion(0), nullptr);
    EXPECT_EQ(report->GetTopMotion<SkillUseMotion>(), nullptr);
    report->PushMotion(BattleCreateMotion::Create());
    report->PushMotion(RoundStartMotion::Create(1));
    report->PushMotion(PassageEndMotion::Create());
    // An assertion that stops the test, because the lines below dereference what GetMotion
    // returns.
    ASSERT_EQ(report->get_Count(), 3);
    EXPECT_EQ(report->GetMotion(-1)->get_Index(), 2);
    EXPECT_EQ(report->GetMotion(-1)->get_Type(), BattleMotionType::PASSAGE_END);
    EXPECT_EQ(report->GetMotion(1)->get_Index(), 1);
    EXPECT_EQ(report->GetTopMotion<PassageEndMotion>()->get_Index(), 2);
    // The last motion is a passage end, so asking for it as a skill use fails in the cast and does
    // not give null.
    EXPECT_EQ(RaisedClass([&] { report->GetTopMotion<SkillUseMotion>(); }), "InvalidCastException");
    // With three motions the valid indices are 0 to 2, so 3 is the nearest one that must raise.
    EXPECT_EQ(RaisedClass([&] { report->GetMotion(3); }), "ArgumentOutOfRangeException");
}

// Fills rows across several block sizes between two motions pushed as objects, then reads the
// indices on both sides of the block borders, where a mistake in RowAt's arithmetic would return a
// neighbour's row.
TEST_F(BattleReportTest, ARecordedRowBecomesItsObjectWhenFirstReadAndStaysThatObject)
{
    auto* report = Kelto::New<BattleReport>(nullptr);
    report->PushMotion(BattleCreateMotion::Create());
    // Past the growing blocks of rows into the first two of the largest size,
    // and past a block of objects.
    int32_t grown = 0;
    for (int32_t block = 0; block < 4; ++block)
        grown += BattleReport::RowsInBlock(block);
    // The object pushed first takes row 0, so the loop's rows have indices 1 to kRows. Blocks 0 to
    // 4 end at grown + RowsInBlock(4), and the 3 added puts the last rows into block 5.
    const int32_t kRows = grown + BattleReport::RowsInBlock(4) + 3;
    for (int32_t i = 1; i <= kRows; ++i)
    {
        MotionRow& row = report->PushRow(BattleMotionType::SKILL_HIT);
        // Too large for 32 bits, so a skill id narrowed anywhere on the way would come back
        // changed; adding i makes each row's id its own.
        row.skillID = 5000000000LL + i;
        row.firstID = 10001;
        row.secondID = 3;
        row.values[0] = static_cast<int32_t>(HitType::CRIT);
        row.values[1] = i % 3;
        row.values[2] = i;
    }
    report->PushMotion(PassageEndMotion::Create());
    ASSERT_EQ(report->get_Count(), kRows + 2);
    const int32_t first = BattleReport::RowsInBlock(0);
    // In order: the first row after the object, the last of block 0, the first of block 1, the
    // first motion of the second object block, the last of block 3, the first of block 4, the
    // first of block 5, and the last row written.
    for (int32_t i : {1, first - 1, first, BattleReport::kBlockMotions, grown - 1, grown,
                      grown + BattleReport::RowsInBlock(4), kRows})
    {
        auto* hit = Kelto::Cast<SkillHitMotion>(Kelto::ToObject(report->GetMotion(i)));
        EXPECT_EQ(hit->get_Index(), i);
        EXPECT_EQ(hit->skillID, 5000000000LL + i);
        // A row holds only the battler's id, so the rest of the mark must come out as Create makes
        // it from that id.
        EXPECT_EQ(hit->releaserMark.positionIndex, BattlerMark::Create(10001).positionIndex);
        EXPECT_EQ(hit->targetMark.battlerID, 3);
        EXPECT_EQ(hit->hitType, HitType::CRIT);
        EXPECT_EQ(hit->currAttackTimes, i % 3);
        EXPECT_EQ(hit->maxAttackTimes, i);
        // A second read must give the same object, not an equal one made again from the row.
        EXPECT_EQ(report->GetMotion(i), hit);
    }
    EXPECT_EQ(report->GetMotion(0)->get_Type(), BattleMotionType::BATTLE_CREATE);
    EXPECT_EQ(report->GetTopMotion<PassageEndMotion>()->get_Index(), kRows + 1);
}

// Files rows by index into a passage, with an object between them. Indices 0 and 1 give rounds 1
// and 2, the object gives 0, then indices 3 and 2 give rounds 4 and 3, hence the expected 1, 2, 0,
// 4, 3.
TEST_F(BattleReportTest, APassageOfRecordedMotionsGivesThemInFilingOrderBesideObjectsFiledToIt)
{
    auto* report = Kelto::New<BattleReport>(nullptr);
    for (int32_t round = 1; round <= 4; ++round)
        report->PushRow(BattleMotionType::ROUND_START).values[0] = round;
    auto* passage = vask::zuv::battlestage::Passage::Create(nullptr);
    passage->AddRecorded(report, 0);
    passage->AddRecorded(report, 1);
    BattleMotion* filed = WheelStartMotion::Create();
    passage->AddMotion(filed);
    // Out of the report's order too.
    passage->AddRecorded(report, 3);
    passage->AddRecorded(report, 2);
    passage->MotionEnd();
    std::vector<int32_t> rounds;
    auto* motions = passage->get_MotionList();
    for (int32_t i = 0; i < motions->get_Count(); ++i)
        if (motions->get_Item(i) == filed)
            rounds.push_back(0);
        else
            rounds.push_back(Kelto::Cast<RoundStartMotion>(Kelto::ToObject(motions->get_Item(i)))->round);
    EXPECT_EQ(rounds, (std::vector<int32_t>{1, 2, 0, 4, 3}));
    // The passage hands out the report's own object for a row, so both readers see one motion.
    EXPECT_EQ(motions->get_Item(0), report->GetMotion(0));
    // Once MotionEnd has been called, the passage takes no further row and raises.
    EXPECT_EQ(RaisedClass([&] { passage->AddRecorded(report, 0); }), "ArgumentException");
}

// Checks how the stage cuts a stream of motions into passages: a passage end is the last motion of
// its passage, and what follows goes into the next.
TEST_F(BattleReportTest, TheStageFilesRecordedMotionsIntoPassagesInFilingOrder)
{
    auto* report = Kelto::New<BattleReport>(nullptr);
    auto* stage = Kelto::New<vask::zuv::battlestage::BattleStage>();
    // The stage comes from New alone, so the test gives it the queue that filing fills.
    stage->passageQueue = Kelto::New<vask::zuv::battlestage::BattleStage::PassageQueue>();
    BattleMotion* filed = WheelStartMotion::Create();
    // Rounds by number, a passage end as -1, the object as 0; a row not filed
    // leaves a gap in the report.
    auto record = [&](int32_t round, bool file = true) {
        const BattleMotionType type = round < 0 ? BattleMotionType::PASSAGE_END : BattleMotionType::ROUND_START;
        report->PushRow(type).values[0] = round;
        if (file)
            stage->FileRecorded(report, report->get_Count() - 1, type);
    };
    record(1);
    record(-1);
    record(2);
    stage->ProcessMotion(filed);  // into the run the passage end began
    record(3);
    record(-1);
    stage->ProcessMotion(filed);  // first in its passage
    record(4);
    record(-1);
    // Takes index 7 without being filed, so the stage is given 6 and then 8 and must not fill in
    // the row between.
    record(5, false);
    record(6);  // past the gap
    record(-1);
    std::vector<std::vector<int32_t>> passages;
    auto* queue = stage->get_PassageQueue();
    for (int32_t p = 0; p < queue->get_Count(); ++p)
    {
        std::vector<int32_t> rounds;
        auto* motions = queue->get_Item(p)->get_MotionList();
        for (int32_t i = 0; i < motions->get_Count(); ++i)
            if (motions->get_Item(i) == filed)
                rounds.push_back(0);
            else if (motions->get_Item(i)->get_Type() == BattleMotionType::PASSAGE_END)
                rounds.push_back(-1);
            else
                rounds.push_back(Kelto::Cast<RoundStartMotion>(Kelto::ToObject(motions->get_Item(i)))->round);
        passages.push_back(rounds);
    }
    // The object filed twice is in both the second and the third passage. The empty list at the
    // end is the passage begun after the last passage end.
    EXPECT_EQ(passages, (std::vector<std::vector<int32_t>>{{1, -1}, {2, 0, 3, -1}, {0, 4, -1}, {6, -1}, {}}));
}

// Setting actionInterval to -1 makes the next Create read the properties again. The first read
// finds no key and stores 0; the second Create keeps that 0 although the key now says 250; only
// after another -1 is 250 taken.
TEST_F(BattleReportTest, TheActionIntervalIsReadOnceAndZeroWithoutItsKey)
{
    // Once read, later changes to the values are not seen.
    Zuv::valueProperties = Kelto::New<vask::zuv::basal::Properties>();
    SkillUseMotion::actionInterval = -1;
    SkillUseMotion::Create(1, Mark(1), Position::Get(0, 0), nullptr, 1);
    EXPECT_EQ(SkillUseMotion::actionInterval, 0);
    Zuv::valueProperties->SetText(Kelto::Str(LudraLiterals::kActionIntervalKey), Kelto::Str("250"));
    SkillUseMotion::Create(1, Mark(1), Position::Get(0, 0), nullptr, 1);
    EXPECT_EQ(SkillUseMotion::actionInterval, 0);
    SkillUseMotion::actionInterval = -1;
    SkillUseMotion::Create(1, Mark(1), Position::Get(0, 0), nullptr, 1);
    EXPECT_EQ(SkillUseMotion::actionInterval, 250);
}
