// The recorder over a real battle: the campaign battle of
// Tests/fixtures/battle/campaign from seed 7, run by the battle service with a
// staging that records without a stage, gives the committed motion list
// (Tests/golden/stage/campaign-motions.txt) run after run; its passage ends
// stand where the stage needs them; single events record what their rows say
// or nothing, a buff's under the buff's mark on its holder; and a disposed
// recorder leaves no handler behind.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Runtime/Kelto/Runtime/KeltoContainers.h"
#include "Tests/Runtime/Kelto/KeltoTestSupport.h"
#include "Tests/vask/zuv/battle/BattleTestSupport.h"
#include "Tests/vask/zuv/BattleConfigTestSupport.h"
#include "Tests/vask/zuv/battlestage/MotionTextSupport.h"
#include "vask/dto/BattlefieldDTO.h"
#include "vask/dto/BattleTeamDTO.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/rows/ZuvFighterModelLiterals.h"
#include "vask/zuv/basal/rows/ZuvMonsterTeamModel.h"
#include "vask/zuv/battle/BattleTeam.h"
#include "vask/zuv/battle/builder/BattlefieldBuilder.h"
#include "vask/zuv/battle/eventargs/ZuvBattlerEventArgs.h"
#include "vask/zuv/battle/FireBout.h"
#include "vask/zuv/battle/LocalBattleService.h"
#include "vask/zuv/battle/skill/BuffModel.h"
#include "vask/zuv/battle/skill/ZuvSkillModel.h"
#include "vask/zuv/battle/SkillFirer.h"
#include "vask/zuv/battle/ZuvBattleBuff.h"
#include "vask/zuv/battle/ZuvBattlefield.h"
#include "vask/zuv/battlestage/battle/BattleRecorder.h"
#include "vask/zuv/battlestage/battle/BattleReport.h"

namespace recordertest
{
// Script classes of the tests belong to the game's assembly.
using Kelto::Game::kKeltoAssembly;

using namespace vask::zuv::battle;
using vask::zuv::basal::domain::DomainUtil;

// Records each battle the service opens, with no stage to play it.
class RecordingStaging : public BattleStaging
{
    KELTO_SCRIPT_CLASS(BattleStaging)
public:
    // The recorder is created before the flow, so it already listens to the battlefield when the
    // flow that will run it is made. With a null stage, its motions go to the report only.
    BattleFlow* Open(ZuvBattlefield* field, dto::BattlefieldDTO* message) override
    {
        recorder = BattleRecorder::Create(field, message, nullptr);
        return Kelto::New<HeadlessBattleFlow>(field);
    }
    // Must follow Open, since the recorder is used without a null check. The flag lets the fixture
    // check that the service really reached this step before the report is read.
    void DisposeRecorder() override
    {
        recorder->Dispose();
        disposed = true;
    }
    void CloseStage() override {}
    // Kept after disposal: disposing takes the recorder off the battle but leaves its report,
    // which the tests read once the service has closed.
    KELTO_MEMBER(BattleRecorder*, recorder);
    KELTO_MEMBER(bool, disposed);
};
}  // namespace recordertest
KELTO_DEFINE_NAMED(recordertest::RecordingStaging, "Tests", "RecordingStaging")

namespace recordertest
{
using motiontext::Name;

std::string GoldenPath()
{
    // The golden directory stands beside the fixtures directory, so the path climbs one level out
    // of the fixtures macro.
    return std::string(LUDRA_TEST_FIXTURES) + "/../golden/stage/campaign-motions.txt";
}

// The committed text, or the new one written when LUDRA_UPDATE_GOLDEN is set.
std::string Golden(const std::string& now)
{
    // Any value turns this on, even an empty one, as only a null result counts as unset. The
    // temporary stream is flushed and closed at the end of the statement, so the read below sees
    // the full new text. Binary mode on both sides keeps line ends as they are, byte for byte.
    if (std::getenv("LUDRA_UPDATE_GOLDEN") != nullptr)
        std::ofstream(GoldenPath(), std::ios::binary) << now;
    std::ifstream in(GoldenPath(), std::ios::binary);
    std::ostringstream text;
    // If the file cannot be opened, nothing is inserted and the result is an empty string, so a
    // missing golden file shows up as a failed comparison in the caller and not as an exception.
    text << in.rdbuf();
    return text.str();
}

// Entry i names motion i of the report. The passage test relies on this to go from a name back to
// the motion at the same index.
std::vector<std::string> Kinds(BattleReport* report)
{
    std::vector<std::string> kinds;
    for (int32_t i = 0; i < report->get_Count(); ++i)
        kinds.push_back(Name(report->GetMotion(i)->get_Type()));
    return kinds;
}

class RecorderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A function-local static runs its initialiser once, so scripting starts with the first
        // test of the process and the later tests reuse it.
        static const bool once = [] {
            LudraEngine::testing::StartScripting();
            return true;
        }();
        (void)once;
        host.Register(Kelto::New<vask::zuv::basal::domain::ItemModelOwner>());
        // A fatal failure in SetUp makes the test framework skip the test body, so no test runs
        // with the service still unset.
        ASSERT_TRUE(vask::zuv::testing::LoadCampaignRows(host));
        service = Kelto::Handle<LocalBattleService>(Kelto::New<LocalBattleService>());
        // Each battle the service opens calls this maker again, which points the fixture's handle
        // at the new staging. The handle therefore stands for the latest battle only. The lambda
        // holds the fixture by pointer and must not be called after the fixture is gone.
        service->SetStagingMaker(LocalBattleService::StagingMaker::FromLambda([this]() -> BattleStaging* {
            staging = Kelto::Handle<RecordingStaging>(Kelto::New<RecordingStaging>());
            return staging.Get();
        }));
    }

    // The campaign battle from seed 7, recorded; the service has closed it.
    BattleReport* Record(dto::BattlefieldDTO* message = battletest::campaign::Battlefield())
    {
        // The call returns only when the battle has been fought and closed, which the two checks
        // below confirm. The default message is built anew for each call, because C++ evaluates
        // default arguments at the call, so one battle cannot hand a changed message to the next.
        service->CreateBattle(message, 7);
        EXPECT_FALSE(service->get_IsOpen());
        EXPECT_TRUE(staging->disposed);
        // The next call moves the staging handle on to another battle, so a test should take what
        // it needs from one report before it records again.
        return staging->recorder->get_Report();
    }

    // Members are destroyed in reverse order, so the host declared first outlives the service and
    // the staging that were set up on top of it.
    vask::zuv::testing::DomainTestHost host;
    Kelto::Handle<LocalBattleService> service;
    Kelto::Handle<RecordingStaging> staging;
};

TEST_F(RecorderTest, TheCampaignBattleRecordsTheCommittedMotionListRunAfterRun)
{
    // Turned into text before the second battle runs, so the later comparison needs nothing of the
    // first report.
    const std::string first = motiontext::Text(Record());
    EXPECT_EQ(first, Golden(first));
    // The second battle runs on the same service in the same process, so state left over from the
    // first would show here. This check still has force when the golden file is being rewritten,
    // when the comparison above matches by construction.
    EXPECT_EQ(motiontext::Text(Record()), first);
}

TEST_F(RecorderTest, PassageEndsFrameCreationWavesWheelsAndUniqueSkillsOnly)
{
    // One of the campaign's skills made unique for this run.
    auto* blast = DomainUtil::GetModel<vask::zuv::skill::ZuvSkillModel>(battletest::campaign::kBlast);
    // The flag is set on the looked-up model and not on anything belonging to this battle, so it
    // has to be put back. That happens right after the recording and before the first ASSERT,
    // which could leave the test early with the flag still on.
    blast->UniqueSkill = true;
    BattleReport* report = Record();
    blast->UniqueSkill = false;
    const std::vector<std::string> kinds = Kinds(report);
    // The fixed reads of entries 0 and 1 below, and of the last but one at the end, need at least
    // two motions.
    ASSERT_GE(kinds.size(), 2u);
    EXPECT_EQ(kinds[0], "BATTLE_CREATE");
    EXPECT_EQ(kinds[1], "PASSAGE_END");
    // A motion's index is its place in the report, counted from 0 with no gaps, passage ends
    // included.
    for (int32_t i = 0; i < report->get_Count(); ++i)
        EXPECT_EQ(report->GetMotion(i)->get_Index(), i);

    // These counts show that the loop met each kind it judges. Without them, a battle that never
    // used the unique skill would pass every check below.
    int wheels = 0, unique = 0, normal = 0;
    for (size_t i = 0; i < kinds.size(); ++i)
    {
        // The first motion counts as having no end before it and the last as having none after it,
        // so neither test reads outside the list.
        const bool endBefore = i > 0 && kinds[i - 1] == "PASSAGE_END";
        const bool endAfter = i + 1 < kinds.size() && kinds[i + 1] == "PASSAGE_END";
        // These kinds need a passage end on both sides: the one before closes the actions so far,
        // and the one after makes the motion a passage of its own. One wheel's end therefore reads
        // PASSAGE_END, WHEEL_END, PASSAGE_END.
        if (kinds[i] == "WHEEL_END" || kinds[i] == "BATTLE_NEXT")
        {
            // The comparison adds 1 or 0, so a wave change is checked for its ends but not counted
            // as a wheel.
            wheels += kinds[i] == "WHEEL_END";
            EXPECT_TRUE(endBefore && endAfter) << i << " " << kinds[i];
        }
        for (const char* closed : {"BATTLE_START", "ROUND_END", "BATTLE_END", "BATTLE_FINISH"})
        {
            // Written as an implication: any other kind passes at once, and a listed kind must
            // have an end right after it. Nothing is asked of the motion before it.
            EXPECT_TRUE(kinds[i] != closed || endAfter) << i << " " << closed;
        }
        if (kinds[i] == "SKILL_USE")
        {
            const bool isUnique =
                Kelto::Cast<SkillUseMotion>(Kelto::ToObject(report->GetMotion(static_cast<int32_t>(i))))->skillID ==
                battletest::campaign::kBlast;
            (isUnique ? unique : normal) += 1;
            // An equality, so it works both ways: a unique skill must follow a passage end and a
            // normal one must not. For normal skills this relies on some other motion standing
            // between the last passage end and the skill's use.
            EXPECT_EQ(endBefore, isUnique) << i;
        }
        if (kinds[i] == "SKILL_END")
        {
            const bool isUnique =
                Kelto::Cast<SkillEndMotion>(Kelto::ToObject(report->GetMotion(static_cast<int32_t>(i))))->skillID ==
                battletest::campaign::kBlast;
            // The mirror of the check at the skill's use: the passage closes right after a unique
            // skill's end, while a normal skill's end leaves it open for the wheel's next motions.
            EXPECT_EQ(endAfter, isUnique) << i;
        }
    }
    EXPECT_GT(wheels, 0);
    EXPECT_GT(unique, 0);
    EXPECT_GT(normal, 0);
    // The heroes win the campaign battle.
    EXPECT_NE(report->GetTopMotion<PassageEndMotion>(), nullptr);
    // The report closes with a passage end, so the finish is the last motion but one.
    auto* finish = Kelto::Cast<BattleFinishMotion>(Kelto::ToObject(report->GetMotion(report->get_Count() - 2)));
    EXPECT_EQ(finish->winner, Camp::ATTACK);
}

TEST_F(RecorderTest, TheBossTipOfAWaveComesFromTheLastActivatedMonsterTeam)
{
    // The tips depend on the monster team table, which this test loads on top of the rows from
    // SetUp. A null result stops the test before any case runs.
    ASSERT_NE(DomainUtil::AddItemModelsByText<vask::zuv::module::fighter::ZuvMonsterTeamModel>(
                  Kelto::Str(LudraLiterals::kMonsterTeamTableName)),
              nullptr);
    struct Case
    {
        int32_t teamID;
        // Comparing whole vectors also fixes the number of wave motions: each case must give
        // exactly two, so a lost or doubled BATTLE_NEXT fails even if the flags are right.
        std::vector<bool> tips;  // per wave
    };
    // The fixture's team 1029000001 warns of a boss in wave 2 only.
    const Case cases[] = {{9001, {false, false}}, {0, {false, false}}, {1029000001, {false, true}}};
    for (const Case& c : cases)
    {
        // A new message for each case keeps one case's team id out of the next. The id must be set
        // before Record, which hands the message to the service and runs the battle to its end.
        dto::BattlefieldDTO* message = battletest::campaign::Battlefield();
        message->get_battleTeamList()->get_Item(1)->set_teamID(c.teamID);
        BattleReport* report = Record(message);
        std::vector<bool> tips;
        // The dynamic cast gives null for other kinds of motion, so only wave changes add a flag,
        // in the order the waves came.
        for (int32_t i = 0; i < report->get_Count(); ++i)
            if (auto* next = dynamic_cast<BattleNextMotion*>(Kelto::ToObject(report->GetMotion(i))))
                tips.push_back(next->isNeedShowBossTip);
        EXPECT_EQ(tips, c.tips) << c.teamID;
    }
}

TEST_F(RecorderTest, SingleEventsRecordTheirMotionsOrNothing)
{
    // Built directly and never given to a flow, so the recorder hears only the events this test
    // dispatches by hand.
    ZuvBattlefield* field = builder::BattlefieldBuilder::Create()->SetBattlefieldDTO(battletest::campaign::Battlefield())->Build();
    Kelto::Handle<BattleRecorder> recorder(BattleRecorder::Create(field, nullptr, nullptr));
    BattleReport* report = recorder->get_Report();
    ZuvBattler* hero = field->attackTeam->get_FormationList()->get_Item(0)->get_TotalBattlerList()->get_Item(0);
    ZuvBattler* wolf = field->defendTeam->get_FormationList()->get_Item(0)->get_TotalBattlerList()->get_Item(0);

    // A skill of three bouts on one target lists it three times; a list
    // past what a recorded row holds keeps every target in order too.
    for (int32_t bouts : {3, MotionRow::kRowTargets, MotionRow::kRowTargets + 1})
    {
        // A new firer for each length, so its bout list starts empty and holds just the targets
        // added below.
        auto* firer = Kelto::New<SkillFirer>();
        firer->set_Skill(hero->get_SkillList()->get_Item(0));
        firer->set_Releaser(hero);
        std::string marks;
        for (int32_t i = 0; i < bouts; ++i)
        {
            // Three bouts all strike the wolf, so a list that dropped repeats would be too short.
            // The longer lists alternate wolf, hero, wolf and so on, so a lost or swapped target
            // changes the text.
            ZuvBattler* target = i % 2 == 0 || bouts == 3 ? wolf : hero;
            firer->get_BoutList()->Add(battletest::MakeBout(firer, target));
            marks += (i == 0 ? "" : " ") + std::to_string(target->get_ID());
        }
        // Row and column differ, so exchanging them on the way into the motion would be noticed.
        firer->set_AimPosition(vask::zuv::basal::Position::Get(1, 2));
        // The recorder handles the event inside this call, so the motion is already in the report
        // when it returns. The 2 is the action number expected back below.
        hero->DispatchEvent(BattlerEventType::USE_SKILL, ZuvBattlerEventArgs::ForUseSkill(firer, 2));
        auto* use = report->GetTopMotion<SkillUseMotion>();
        ASSERT_NE(use, nullptr);
        EXPECT_EQ(motiontext::Marks(use->targetList), "[" + marks + "]") << bouts;
        EXPECT_EQ(use->actionNum, 2);
        EXPECT_EQ(use->skillID, firer->get_Skill()->get_ID());
        EXPECT_EQ(use->releaser.battlerID, hero->get_ID());
        EXPECT_EQ(use->aimPosition.row, 1);
        EXPECT_EQ(use->aimPosition.col, 2);
    }

    // Events with no row, or an empty one, record nothing.
    const int32_t before = report->get_Count();
    for (BattlerEventType quiet : {BattlerEventType::WILL_CURE_BY_SKILL, BattlerEventType::WILL_CURE_BY_BUFF,
                                   BattlerEventType::BUFF_WILL_WORK, BattlerEventType::ROUND_START,
                                   BattlerEventType::ROUND_END})
        hero->DispatchEvent(quiet, ZuvBattlerEventArgs::get_EMPTY());
    EXPECT_EQ(report->get_Count(), before);
    // A comparison of pointers: both calls must return the very same map, not two with equal
    // contents.
    EXPECT_EQ(recorder->GetBattlerHandlerMap(), recorder->GetBattlerHandlerMap());

    // A grade that does not win (the defenders all stand: no pass) gives
    // the defence, then the passage closes.
    field->Dispatch(BattlefieldEventType::BATTLE_FINISH);
    // The finish is followed by its passage end, so it stands one before the last motion.
    EXPECT_EQ(Kelto::Cast<BattleFinishMotion>(Kelto::ToObject(report->GetMotion(report->get_Count() - 2)))->winner,
              Camp::DEFEND);
    EXPECT_NE(report->GetTopMotion<PassageEndMotion>(), nullptr);
}

TEST_F(RecorderTest, BuffEventsRecordTheirMotionsUnderTheBuffsMarkOnItsHolder)
{
    ZuvBattlefield* field = builder::BattlefieldBuilder::Create()->SetBattlefieldDTO(battletest::campaign::Battlefield())->Build();
    Kelto::Handle<BattleRecorder> recorder(BattleRecorder::Create(field, nullptr, nullptr));
    BattleReport* report = recorder->get_Report();
    ZuvBattler* hero = field->attackTeam->get_FormationList()->get_Item(0)->get_TotalBattlerList()->get_Item(0);
    ZuvBattler* wolf = field->defendTeam->get_FormationList()->get_Item(0)->get_TotalBattlerList()->get_Item(0);
    auto* firer = Kelto::New<SkillFirer>();
    // The mark takes its skill id and releaser id from this firer, so both are set before the buff
    // is built with it.
    firer->set_Skill(hero->get_SkillList()->get_Item(0));
    firer->set_Releaser(hero);
    // A row of the campaign's buffs.
    constexpr int32_t kRow = 1016200001;
    BattleBuff* buff = BattleBuffBuilder::Create()
                           ->SetBuffModel(DomainUtil::GetModel<vask::zuv::skill::ZuvBuffModel>(kRow))
                           ->SetTarget(wolf)
                           ->SetFirer(firer, battletest::MakeBout(firer, wolf))
                           ->Build();
    ASSERT_NE(buff, nullptr);

    // The buff's id, its skill, its row, its releaser and its holder.
    const std::string mark = std::to_string(buff->get_BattleBuffID()) + "/" +
                             std::to_string(firer->get_Skill()->get_ID()) + "/" + std::to_string(kRow) + "/" +
                             std::to_string(hero->get_ID()) + "/" + std::to_string(wolf->get_ID());
    const std::string at = std::to_string(wolf->get_ID());
    // Read once for all cases, because the events below only announce a change and do not make it.
    // The hurt tells of 30 harm from 130 and the cure of 20 from 80, yet both motions show the
    // wolf's own current HP beside the told old value.
    const std::string hp = " currHP=" + std::to_string(wolf->get_HP()) + " maxHP=" + std::to_string(wolf->get_MaxHP());
    const std::string mp = " currMP=" + std::to_string(wolf->get_MP()) + " maxMP=" + std::to_string(wolf->get_MaxMP());
    struct Case
    {
        BattlerEventType type;
        ZuvBattlerEventArgs* args;
        // The complete expected text, the kind's name and then its fields, so a missing, extra or
        // reordered field fails the case.
        std::string motion;
    };
    // Adding and reducing MP share one kind of motion. The amount stays positive in both and the
    // add flag gives the direction: 5 with add=1 for a gain, 4 with add=0 for a loss.
    const Case cases[] = {
        {BattlerEventType::BUFF_WORK, ZuvBattlerEventArgs::ForBuffWork(buff), "BUFF_WORK buffMark=" + mark},
        {BattlerEventType::BUFF_REMOVE, ZuvBattlerEventArgs::ForBuffRemove(buff), "BUFF_REMOVE buffMark=" + mark},
        {BattlerEventType::HURT_BY_BUFF, ZuvBattlerEventArgs::ForHurtByBuff(30, 130, buff),
         "BUFF_HURT buffMark=" + mark + " harm=30 targetMark=" + at + hp + " oldHP=130"},
        {BattlerEventType::CURE_BY_BUFF, ZuvBattlerEventArgs::ForCureByBuff(20, 80, buff),
         "BUFF_CURED cure=20 buffMark=" + mark + " battlerMark=" + at + hp + " oldHP=80"},
        {BattlerEventType::ADD_MP_BY_BUFF, ZuvBattlerEventArgs::ForAddMPByBuff(5, 10, buff),
         "BUFF_ALTER_MP buffMark=" + mark + " battler=" + at + " alteredMP=5" + mp + " oldMP=10 add=1"},
        {BattlerEventType::REDUCE_MP_BY_BUFF, ZuvBattlerEventArgs::ForReducedMPByBuff(4, 10, buff),
         "BUFF_ALTER_MP buffMark=" + mark + " battler=" + at + " alteredMP=4" + mp + " oldMP=10 add=0"},
        {BattlerEventType::DROP_AWARD_BY_BUFF,
         ZuvBattlerEventArgs::ForDropAwardByBuff(Kelto::New<ZuvBattlerEventArgs::DropAwards>(), buff),
         "DROP_AWARD_BY_BUFF dropAwardList=[] targetMark=" + at + " buffMark=" + mark},
    };
    for (const Case& c : cases)
    {
        // The count before the event is also the index the new motion will get, so the report is
        // read there once the count is known to have grown by exactly one.
        const int32_t before = report->get_Count();
        wolf->DispatchEvent(c.type, c.args);
        ASSERT_EQ(report->get_Count(), before + 1) << c.motion;
        BattleMotion* motion = report->GetMotion(before);
        EXPECT_EQ(motiontext::Name(motion->get_Type()) + motiontext::Fields(motion), c.motion);
    }
}

// A listener that writes how many motions the recorder had when it heard.
ZuvBattler::BattlerEvent::Handler* Noting(std::vector<std::string>* heard, const char* who,
                                          const Kelto::Handle<BattleRecorder>* recorder)
{
    // The handle is passed by address and read only when the event is heard, because the early
    // listener is added while the handle is still empty. The handle and the list must outlive
    // every dispatch that can reach this listener.
    return ZuvBattler::BattlerEvent::Handler::FromLambda([heard, who, recorder](ZuvBattler::BattlerEvent::Info*) {
        heard->push_back(std::string(who) + ":" + std::to_string(recorder->Get()->get_Report()->get_Count()));
    });
}

TEST_F(RecorderTest, ListenersHearABattlersEventsInTheOrderTheyCame)
{
    ZuvBattlefield* field = builder::BattlefieldBuilder::Create()->SetBattlefieldDTO(battletest::campaign::Battlefield())->Build();
    ZuvBattler* hero = field->attackTeam->get_FormationList()->get_Item(0)->get_TotalBattlerList()->get_Item(0);
    std::vector<std::string> heard;
    Kelto::Handle<BattleRecorder> first;
    // CURED has a listener before the recorder comes; ACTION_START none.
    hero->GetEvent(BattlerEventType::CURED)->Add(Noting(&heard, "early", &first));
    first = Kelto::Handle<BattleRecorder>(BattleRecorder::Create(field, nullptr, nullptr));
    // For CURED the recorder already sits behind the early listener as a handler, so this one
    // comes third. For ACTION_START the recorder listens through its tap, and the listener added
    // here must still hear after it.
    for (BattlerEventType type : {BattlerEventType::CURED, BattlerEventType::ACTION_START})
        hero->GetEvent(type)->Add(Noting(&heard, "late", &first));
    // A second recorder on a battler another taps hears through handlers.
    Kelto::Handle<BattleRecorder> second(BattleRecorder::Create(field, nullptr, nullptr));
    struct Case
    {
        BattlerEventType type;
        ZuvBattlerEventArgs* args;
        std::vector<std::string> heard;  // the report's count as each listener heard
    };
    // The counts run on from case to case. CURED is heard early at 0, the recorder adds a motion,
    // and the late listener sees 1. ACTION_START adds a second, so its late listener sees 2.
    const Case cases[] = {
        // The early listener before the recorder, the late one after it.
        {BattlerEventType::CURED, ZuvBattlerEventArgs::ForCured(5, 50), {"early:0", "late:1"}},
        {BattlerEventType::ACTION_START, ZuvBattlerEventArgs::get_EMPTY(), {"late:2"}},
    };
    for (const Case& c : cases)
    {
        heard.clear();
        const int32_t before = first->get_Report()->get_Count();
        hero->DispatchEvent(c.type, c.args);
        EXPECT_EQ(heard, c.heard) << static_cast<int32_t>(c.type);
        // Both recorders made the motion.
        EXPECT_EQ(first->get_Report()->get_Count(), before + 1);
        // The first recorder's earlier count serves for the second too: both were in place before
        // the first dispatch and have heard the same events since.
        EXPECT_EQ(second->get_Report()->get_Count(), before + 1);
    }
    // Taken off, neither records; the other listeners stay.
    first->Dispose();
    second->Dispose();
    heard.clear();
    hero->DispatchEvent(BattlerEventType::CURED, ZuvBattlerEventArgs::ForCured(5, 50));
    // Both listeners now read the same 2. Had the first recorder still been listening between
    // them, the late one would read 3.
    EXPECT_EQ(heard, (std::vector<std::string>{"early:2", "late:2"}));
    EXPECT_EQ(first->get_Report()->get_Count(), 2);
    EXPECT_EQ(second->get_Report()->get_Count(), 2);
    // The second recorder, which heard through handlers, has not moved into the place the first
    // one gave up.
    EXPECT_EQ(hero->get_Tap(), nullptr);
}

TEST_F(RecorderTest, ListenersHearTheBattlefieldsEventsInTheOrderTheyCame)
{
    ZuvBattlefield* field = builder::BattlefieldBuilder::Create()->SetBattlefieldDTO(battletest::campaign::Battlefield())->Build();
    std::vector<std::string> heard;
    Kelto::Handle<BattleRecorder> first;
    // Takes the handle by reference for the same reason as the battler's listener: it is filled
    // only after the early listener has been added. The name is copied, since the parameter ends
    // with the call.
    auto noting = [&](const char* who) {
        return ZuvBattlefield::FieldEvent::Handler::FromLambda([&heard, who, &first](ZuvBattlefield::FieldEvent::Info*) {
            heard.push_back(std::string(who) + ":" + std::to_string(first->get_Report()->get_Count()));
        });
    };
    // WHEEL_END has a listener before the recorder comes; WHEEL_START none.
    field->GetEvent(BattlefieldEventType::WHEEL_END)->Add(noting("early"));
    first = Kelto::Handle<BattleRecorder>(BattleRecorder::Create(field, nullptr, nullptr));
    // An earlier listener on one event does not keep the recorder from the battlefield's tap; only
    // that event goes through a handler. The cast picks the FieldTap base among the recorder's
    // several.
    EXPECT_EQ(field->get_Tap(), static_cast<FieldTap*>(first.Get()));
    for (BattlefieldEventType type : {BattlefieldEventType::WHEEL_END, BattlefieldEventType::WHEEL_START})
        field->GetEvent(type)->Add(noting("late"));
    // A second recorder on a battlefield another taps hears through handlers.
    Kelto::Handle<BattleRecorder> second(BattleRecorder::Create(field, nullptr, nullptr));
    struct Case
    {
        BattlefieldEventType type;
        int32_t motions;                 // what each recorder adds
        std::vector<std::string> heard;  // the first report's count as each listener heard
    };
    // A wheel's end adds three motions, the end itself and a passage end on each side, and the
    // late listener hears only after all three: 0 becomes 3. The wheel's start adds one, so its
    // listener sees 4.
    const Case cases[] = {
        // The early listener before the recorder, the late one after it.
        {BattlefieldEventType::WHEEL_END, 3, {"early:0", "late:3"}},
        {BattlefieldEventType::WHEEL_START, 1, {"late:4"}},
    };
    for (const Case& c : cases)
    {
        heard.clear();
        const int32_t before = first->get_Report()->get_Count();
        field->Dispatch(c.type);
        EXPECT_EQ(heard, c.heard) << static_cast<int32_t>(c.type);
        EXPECT_EQ(first->get_Report()->get_Count(), before + c.motions);
        EXPECT_EQ(second->get_Report()->get_Count(), before + c.motions);
    }
    // Taken off, neither records; the other listeners stay.
    first->Dispose();
    second->Dispose();
    heard.clear();
    field->Dispatch(BattlefieldEventType::WHEEL_END);
    // A recorder still listening would have added three motions, and the late listener would read
    // 7.
    EXPECT_EQ(heard, (std::vector<std::string>{"early:4", "late:4"}));
    EXPECT_EQ(second->get_Report()->get_Count(), 4);
    EXPECT_EQ(field->get_Tap(), nullptr);
}

TEST_F(RecorderTest, ADisposedRecorderLeavesNoHandlerAndRecordsNothing)
{
    ZuvBattlefield* field = builder::BattlefieldBuilder::Create()->SetBattlefieldDTO(battletest::campaign::Battlefield())->Build();
    Kelto::TracedVector<ZuvBattler*> battlers;
    // Walks the formations of all waves and not just the first, because the recorder also listens
    // to battlers that have yet to enter. The casts give both teams the one type the list needs.
    for (BattleTeam* team : {static_cast<BattleTeam*>(field->attackTeam), static_cast<BattleTeam*>(field->defendTeam)})
        for (int32_t f = 0; f < team->get_FormationList()->get_Count(); ++f)
        {
            auto* placed = team->get_FormationList()->get_Item(f)->get_TotalBattlerList();
            for (int32_t b = 0; b < placed->get_Count(); ++b)
                battlers.push_back(placed->get_Item(b));
        }
    // A snapshot in a fixed order: the battlefield's tap and handler counts, then the same for
    // each battler. Two snapshots are equal only if every place matches, so a single handler left
    // on a battler of a later wave is found.
    auto counts = [&] {
        std::vector<int32_t> n;
        // The battlefield's too.
        n.push_back(field->get_Tap() != nullptr);
        for (int32_t e = 0; e < kBattlefieldEventTypeCount; ++e)
            n.push_back(field->GetEvent(static_cast<BattlefieldEventType>(e))->get_Count());
        // A battler's events are heard through its handlers or its tap.
        for (ZuvBattler* b : battlers)
        {
            n.push_back(b->get_Tap() != nullptr);
            for (int32_t e = 0; e < kBattlerEventTypeCount; ++e)
            {
                n.push_back(b->GetEvent(static_cast<BattlerEventType>(e))->get_Count());
                n.push_back(b->Heard(static_cast<BattlerEventType>(e)));
            }
        }
        return n;
    };
    // One event heard before the recorder comes takes its handler.
    battlers[0]->GetEvent(BattlerEventType::HURT_BY_SKILL)->Add(ZuvBattler::get_Ignoring());
    // With two listeners in place beforehand, the count must come back to exactly two, so disposal
    // may take off the recorder's own handler and nothing else.
    battlers[0]->GetEvent(BattlerEventType::HURT_BY_SKILL)->Add(ZuvBattler::get_Ignoring());
    // Taken after those listeners are in and before the recorder comes, so the recorder is the
    // only difference between this and the next snapshot.
    const std::vector<int32_t> bare = counts();
    Kelto::Handle<BattleRecorder> recorder(BattleRecorder::Create(field, nullptr, nullptr));
    // Shows that the snapshot does notice a listening recorder; otherwise the equality after
    // Dispose would prove nothing.
    EXPECT_NE(counts(), bare);
    recorder->Dispose();
    EXPECT_EQ(counts(), bare);
    // Disposing again must be harmless, with nothing left to take off. The wheel's end that
    // follows would give three motions to a recorder still listening, so a count of 0 shows that
    // it hears nothing.
    recorder->Dispose();
    field->Dispatch(BattlefieldEventType::WHEEL_END);
    EXPECT_EQ(recorder->get_Report()->get_Count(), 0);
}
}  // namespace recordertest
