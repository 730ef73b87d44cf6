// Playback of recorded motions: passages split into branches at every
// action start, branches walk the phases with the commands of a phase side
// by side, and the battle stage files motions into passages and plays the
// ready ones in its loop, pausing, resuming and closing on request.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "LudraEngine/GameObject.h"
#include "LudraEngine/Time.h"
#include "Tests/Runtime/Kelto/KeltoTestSupport.h"
#include "Tests/ScreenHarness/ScreenHarness.h"
#include "Tests/vask/zuv/AssetTestSupport.h"
#include "Tests/vask/zuv/battlestage/StageTestSupport.h"
#include "vask/zuv/basal/fiber/FiberManager.h"
#include "vask/zuv/battlestage/battle/BattleMotions.h"
#include "vask/zuv/battlestage/battle/BattleReport.h"
#include "vask/zuv/battlestage/BattleStage.h"
#include "vask/zuv/battlestage/BattleStageEvents.h"
#include "vask/zuv/battlestage/Passage.h"
#include "vask/zuv/battlestage/StageBattlefield.h"
#include "vask/zuv/battlestage/StageCmds.h"
#include "vask/zuv/battlestage/StageElementManager.h"
#include "vask/zuv/context/Zuv.h"

namespace playbacktest
{
// Script classes of the tests belong to the game's assembly.
using Kelto::Game::kKeltoAssembly;

using namespace vask::zuv;
using namespace vask::zuv::battlestage;
using skill::StageLifecycle;

// What the commands and the stage's events did, each line after the frame
// it happened in.
std::vector<std::string>& Notes()
{
    // Built at the first call, so the order of static initialisation does not matter.
    static std::vector<std::string> notes;
    return notes;
}

void Note(const std::string& what)
{
    // The frame number, one space, then the text: FrameOf and Events cut at the first space, so
    // the text may hold spaces of its own.
    Notes().push_back(std::to_string(LudraEngine::Time::get_frameCount()) + " " + what);
}

// A command that notes its start and end and lasts `frames` frames.
class NotedCmd : public StageCmd
{
    KELTO_SCRIPT_CLASS(StageCmd)
public:
    static NotedCmd* Create(const char* name, int32_t frames)
    {
        auto* cmd = Kelto::New<NotedCmd>();
        cmd->name = Kelto::Str(name);
        cmd->frames = frames;
        return cmd;
    }
    // Every call makes a new coroutine over the same fields, and the battlefield is ignored, so
    // the command also runs in a passage made without one.
    System::Collections::IEnumerator* Execute(StageBattlefield*) override { return Run(); }
    // Counts the calls and releases nothing, so a scenario can read the count after play.
    void Dispose() override { ++disposed; }
    Kelto::Enumerator Run()
    {
        Note(name->ToUTF8() + " start");
        // With 0 frames the start and the end are noted in the same step; with 30 the end comes 30
        // frames after the start.
        for (int32_t i = 0; i < frames; ++i)
            co_yield nullptr;
        Note(name->ToUTF8() + " end");
    }
    KELTO_MEMBER(System::String*, name);
    KELTO_MEMBER(int32_t, frames);
    KELTO_MEMBER(int32_t, disposed);
};

// A recorded motion of a kind that files the commands it was given.
class FilingMotion : public System::Object, public battle::BattleMotion
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<battle::BattleMotion>()))
public:
    using Filed = System::Collections::Generic::List<StageCmd*>;
    using Phases = System::Collections::Generic::List<StageLifecycle>;
    static FilingMotion* Create(battle::BattleMotionType type)
    {
        auto* motion = Kelto::New<FilingMotion>();
        motion->type = type;
        motion->cmds = Kelto::New<Filed>();
        motion->phases = Kelto::New<Phases>();
        return motion;
    }
    // Adds to both lists together, so entry i of one belongs to entry i of the other. It returns
    // the motion itself, which lets calls be chained inside an argument.
    FilingMotion* With(StageLifecycle phase, StageCmd* cmd)
    {
        phases->Add(phase);
        cmds->Add(cmd);
        return this;
    }
    battle::BattleMotionType get_Type() override { return type; }
    int32_t get_Index() override { return Index; }
    void set_Index(int32_t value) override { Index = value; }
    void Execute(Branch* branch) override
    {
        // Files the commands in the order With took them; a motion that was given none leaves the
        // branch as it was.
        for (int32_t i = 0; i < cmds->get_Count(); ++i)
            branch->AddCmd(phases->get_Item(i), cmds->get_Item(i));
    }
    KELTO_MEMBER(battle::BattleMotionType, type);
    KELTO_MEMBER(Filed*, cmds);
    KELTO_MEMBER(Phases*, phases);
    KELTO_MEMBER(int32_t, Index);
};
}  // namespace playbacktest
KELTO_DEFINE_NAMED(playbacktest::NotedCmd, "Tests", "NotedCmd")
KELTO_DEFINE_NAMED(playbacktest::FilingMotion, "Tests", "FilingMotion")

namespace playbacktest
{
using battle::BattleMotionType;
// The two kinds the splitting cases need: one that opens a branch and one that joins the branch
// already there.
constexpr BattleMotionType kAction = BattleMotionType::ACTION_START;
constexpr BattleMotionType kSkill = BattleMotionType::SKILL_USE;

// Names the script classes that exist for these tests; the harness receives this function through
// its options.
void DeclareClasses()
{
    Kelto::ClassOf<assettest::FiberRoot>();
    Kelto::ClassOf<NotedCmd>();
    Kelto::ClassOf<FilingMotion>();
}

// Sets up what every scenario here needs. The context is initialised before it is given a
// behaviour to host its fibers, so fibers can be run as soon as this returns.
ScreenHarness& Launch()
{
    ScreenHarnessOptions options;
    options.classes = &DeclareClasses;
    ScreenHarness& harness = ScreenHarness::Prepare(options);
    harness.Launch();
    Zuv::Init();
    auto* root = Kelto::New<LudraEngine::GameObject>(Kelto::Str("Root"));
    Zuv::SetupLudraRoot(root->AddComponent<assettest::FiberRoot>());
    StageElementManager::fullCollect = [] {};
    return harness;
}

// Frames until the fiber has ended.
int FramesOf(ScreenHarness& harness, uint32_t fiber)
{
    // A fiber that is already over gives 0. The cap of 2000 turns one that never ends into a wrong
    // count instead of a hang.
    int frames = 0;
    while (Zuv::get_FiberManager()->IsFiberRunning(fiber) && frames < 2000)
    {
        harness.RunFrames(1);
        ++frames;
    }
    return frames;
}

// The frame the note was made in, or -1.
int FrameOf(const std::string& what)
{
    // The whole text after the frame number must match, so "steps" does not find "steps start".
    // The first match wins, and stoi stops at the space: "42 opening start" gives 42.
    for (const std::string& note : Notes())
        if (note.substr(note.find(' ') + 1) == what)
            return std::stoi(note);
    return -1;
}

// Plays passages on bare fibers with no battle stage: first the splitting into branches, then the
// refusals, then the timing of two actions that run side by side.
int RunPassages()
{
    ScreenHarness& harness = Launch();

    // A branch at every action start, the first for what comes before.
    struct Split
    {
        // The kinds of motion to add, in order, and the number of branches they must make.
        std::vector<BattleMotionType> motions;
        int branches;
    };
    // Three action starts make four branches whether or not a motion comes before the first of
    // them; no motions at all make no branch.
    for (const Split& split : {Split{{}, 0}, Split{{kSkill, kSkill}, 1}, Split{{kAction, kSkill, kAction, kAction}, 4},
                               Split{{kSkill, kAction, kSkill, kAction, kAction}, 4}})
    {
        Kelto::Handle<Passage> passage(Passage::Create(nullptr));
        for (BattleMotionType type : split.motions)
            passage->AddMotion(FilingMotion::Create(type));
        // Makes the passage ready, after which it takes no more motions, as the refusal below
        // shows.
        passage->MotionEnd();
        const int frames = FramesOf(harness, Zuv::RunFiber(passage->Start()));
        harness.Check(passage->get_BranchList()->get_Count() == split.branches, "a branch at every action start");
        // One branch and four branches are both expected to take 13 frames, which holds only if
        // branches run side by side and not in turn.
        harness.Check(frames == (split.motions.empty() ? 0 : 13), "a passage without commands takes 13 frames");
        passage->Dispose();
    }
    {
        Kelto::Handle<Passage> passage(Passage::Create(nullptr));
        passage->MotionEnd();
        harness.Check(Kelto::testing::RaisedClass([&] { passage->AddMotion(FilingMotion::Create(kSkill)); }) ==
                          "ArgumentException",
                      "a ready passage takes no motions");
        Kelto::Handle<Branch> branch(Branch::Create(nullptr));
        // Both the class and the message are kept, so an ArgumentException raised for some other
        // reason does not pass for this refusal.
        const auto raised = Kelto::testing::Raised([&] { branch->AddCmd(StageLifecycle::READY, NotedCmd::Create("x", 0)); });
        harness.Check(raised.first == "ArgumentException" && raised.second.find("READY") != std::string::npos,
                      "READY is refused by name");
        // Null and not an empty list: the refusal has to come before a list is made for the phase.
        harness.Check(branch->CmdsOf(StageLifecycle::READY) == nullptr, "and nothing is filed");
    }

    // Two actions side by side: the commands of a phase start together, a
    // branch with a short phase goes on without the other; the delays of
    // one phase hold it for the later.
    Notes().clear();
    // Held by handles, because their dispose counts are read after the played branches have
    // dropped their commands.
    Kelto::Handle<NotedCmd> longHit(NotedCmd::Create("long hit", 30));
    Kelto::Handle<NotedCmd> shortHit(NotedCmd::Create("short hit", 1));
    Kelto::Handle<Passage> passage(Passage::Create(nullptr));
    // The slow branch: its ATTACK_START lasts as long as the 30-frame hit, and "first done" marks
    // when it reaches ROUND_END.
    passage->AddMotion(FilingMotion::Create(kAction)
                           ->With(StageLifecycle::ATTACK_START, longHit.Get())
                           ->With(StageLifecycle::ROUND_END, NotedCmd::Create("first done", 0)));
    // The quick branch: a hit of one frame, then two delays in one phase, of which the 500 is
    // checked below as 0.5 s.
    passage->AddMotion(FilingMotion::Create(kAction)
                           ->With(StageLifecycle::ATTACK_START, shortHit.Get())
                           ->With(StageLifecycle::ACTION_END, TimeoutCmd::Create(0, 0))
                           ->With(StageLifecycle::ACTION_END, TimeoutCmd::Create(500, 0))
                           ->With(StageLifecycle::ROUND_END, NotedCmd::Create("second done", 0)));
    // Time and frame are both read before the fiber starts, so the checks below count from the
    // very start of the passage.
    const float start = LudraEngine::Time::get_time();
    const int startFrame = LudraEngine::Time::get_frameCount();
    float secondDone = -1;
    const uint32_t fiber = Zuv::RunFiber(passage->Start());
    // Stepped one frame at a time to catch the time at which the second branch finishes; the frame
    // cap ends the loop if the passage never does.
    while (Zuv::get_FiberManager()->IsFiberRunning(fiber) && harness.Frame() < 5000)
    {
        harness.RunFrames(1);
        // Taken once, right after the frame that made the note, so later frames do not move it.
        if (secondDone < 0 && FrameOf("second done start") >= 0)
            secondDone = LudraEngine::Time::get_time() - start;
    }
    // The branch for what comes before the first action is there even with nothing in it, hence 3
    // for two actions.
    harness.Check(passage->get_BranchList()->get_Count() == 3, "an empty first branch and two actions");
    harness.Check(FrameOf("long hit start") == FrameOf("short hit start"), "a phase's commands start together");
    // If the long hit starts at frame 100, it ends at 130, its phase takes one frame more to 131,
    // and five empty phases of a frame each lead to 136.
    harness.Check(FrameOf("first done start") - FrameOf("long hit start") == 30 + 1 + 5,
                  "the long phase and its frame, then five empty phases");
    // The 20 frames allowed on top cover the phases that hold no delay and the short hit.
    harness.Check(secondDone >= 0.5f && secondDone < 0.5f + 20 * LudraEngine::Time::get_deltaTime(),
                  "the phase lasts its later delay");
    harness.Check(FrameOf("long hit start") - startFrame == 5, "five empty phases lead to the attack");
    harness.Check(longHit->disposed == 2 && shortHit->disposed == 2, "each command disposed once more by its phase");
    // Playing takes the commands out of the map as well as running them, so a branch that has
    // played holds nothing to run again.
    for (int32_t i = 0; i < passage->get_BranchList()->get_Count(); ++i)
        harness.Check(passage->get_BranchList()->get_Item(i)->cmdMap->get_Count() == 0, "a played branch is empty");
    passage->Dispose();
    // The result becomes the exit code of the process, which the tests at the end expect to be 0.
    return harness.Finish();
}

// Notes four stage events under their own names. They carry two different kinds of info, so there
// is one handler maker for each kind.
void Listen(BattleStageEvents* events)
{
    auto stage = [](const char* name) {
        // The lambda keeps only the pointer, which stays valid after this returns because the
        // names passed in are string literals.
        return BattleStageEvents::StageEvent::Handler::FromLambda(
            [name](BattleStageEvents::StageEvent::Info*) { Note(name); });
    };
    auto field = [](const char* name) {
        return BattleStageEvents::FieldEvent::Handler::FromLambda(
            [name](BattleStageEvents::FieldEvent::Info*) { Note(name); });
    };
    events->onStageCreated->Add(stage("onStageCreated"));
    events->onStageClosed->Add(stage("onStageClosed"));
    events->onBattlePaused->Add(field("onBattlePaused"));
    events->onBattleResumed->Add(field("onBattleResumed"));
}

std::vector<std::string> Events()
{
    std::vector<std::string> names;
    // Event names begin with "on" and follow the space after the frame number: "57 onStageClosed"
    // gives "onStageClosed". A command whose name has a word beginning with "on" would be taken
    // for an event too.
    for (const std::string& note : Notes())
        if (note.find(" on") != std::string::npos)
            names.push_back(note.substr(note.find(' ') + 1));
    return names;
}

// Takes one stage through its whole life: creation, a first passage, a second one paused midway,
// and the close. Each part relies on the state the part before it left.
int RunStage()
{
    ScreenHarness& harness = Launch();
    vask::zuv::testing::DomainTestHost host;
    // Loaded before the stage creates its battle, and unloaded again at the end of the scenario.
    stagetest::LoadStageConfig(host);
    // Listening starts before the stage exists, so the event of its creation is not missed.
    Listen(BattleStageEvents::get_Instance());
    Notes().clear();

    Kelto::Handle<BattleStage> stage(BattleStage::Create());
    harness.Check(BattleStage::GetCurrent() == stage.Get() && StageElementManager::GetCurrent() == stage->get_ElementManager(),
                  "the stage and its manager are current");
    // Read before CreateBattle, so the 0.2 s checked below counts from the creation of the battle.
    const float created = LudraEngine::Time::get_time();
    stage->CreateBattle(stagetest::StandardField());
    harness.Check(Events() == std::vector<std::string>{"onStageCreated"}, "its creation announced");

    // A battle's creation and a passage end: one ready passage of two, then
    // an open empty one.
    stage->ProcessMotion(FilingMotion::Create(BattleMotionType::BATTLE_CREATE));
    Kelto::Handle<NotedCmd> opening(NotedCmd::Create("opening", 0));
    // The motion that ends a passage belongs to it, commands included: "opening" is filed by the
    // end motion and still has to play.
    stage->ProcessMotion(FilingMotion::Create(BattleMotionType::PASSAGE_END)->With(StageLifecycle::ROUND_START, opening.Get()));
    BattleStage::PassageQueue* queue = stage->get_PassageQueue();
    harness.Check(queue->get_Count() == 2 && queue->get_Item(0)->get_Ready() &&
                      queue->get_Item(0)->get_MotionList()->get_Count() == 2 && !queue->get_Item(1)->get_Ready() &&
                      queue->get_Item(1)->get_MotionList()->get_Count() == 0,
                  "one ready passage of two motions and an open one");
    harness.RunUntil([] { return FrameOf("opening start") >= 0; }, "the first passage plays", 60);
    const float played = LudraEngine::Time::get_time() - created;
    // The small margin below allows for float rounding, the two frames above for polls that fall
    // between frames.
    harness.Check(played >= 0.2f - 1e-4f && played < 0.2f + 2 * LudraEngine::Time::get_deltaTime(),
                  "at the second poll, 0.2 s in");

    // A pause holds the passage's branches and their commands, timed waits
    // included; a second pause is no news.
    harness.RunUntil([&] { return stage->get_CurrPassage() == nullptr; }, "the first passage ends", 60);
    // Two kinds of wait share one phase: "steps" counts frames and "hold" measures time, so the
    // pause is tried on both.
    Kelto::Handle<NotedCmd> steps(NotedCmd::Create("steps", 40));
    Kelto::Handle<TimeoutCmd> hold(TimeoutCmd::Create(0, 1000));
    stage->ProcessMotion(FilingMotion::Create(kAction)
                             ->With(StageLifecycle::ATTACK_START, steps.Get())
                             ->With(StageLifecycle::ATTACK_START, hold.Get())
                             ->With(StageLifecycle::ROUND_END, NotedCmd::Create("held done", 0)));
    // Without an end motion the passage would stay open, and the stage plays ready ones.
    stage->ProcessMotion(battle::PassageEndMotion::Create());
    harness.RunUntil([] { return FrameOf("steps start") >= 0; }, "the second passage plays", 60);
    const float attackStart = LudraEngine::Time::get_time();
    // Ten of the 40 steps go by, so the pause falls in the middle of both waits.
    harness.RunFrames(10);
    stage->Pause();
    // The repeated call must change nothing; the list of events further down would show a second
    // announcement.
    stage->Pause();
    harness.Check(stage->IsPausing(), "paused");
    const size_t notesBefore = Notes().size();
    const float pausedAt = LudraEngine::Time::get_time();
    // Far longer than the 30 or so steps left, so "steps" would end in this time if the pause did
    // not hold it.
    harness.RunFrames(120);
    harness.Check(Notes().size() == notesBefore && FrameOf("steps end") < 0, "nothing plays while paused");
    // The length of the pause in game time, which goes on while the stage is paused.
    const float pausedFor = LudraEngine::Time::get_time() - pausedAt;
    stage->Resume();
    stage->Resume();
    harness.RunUntil([] { return FrameOf("held done start") >= 0; }, "the passage plays on", 300);
    // Counted across the pause: 40 frames of its own and 120 held, less one, make 159.
    const int stepsFrames = FrameOf("steps end") - FrameOf("steps start");
    // The resume takes the held step at once, between two frames.
    harness.Check(stepsFrames == 40 + 120 - 1, "the steps waited out the pause");
    // Measured up to "held done", which lies some phases after the time-out, so the check sets a
    // lower bound and no upper one.
    const float holdLasted = LudraEngine::Time::get_time() - attackStart;
    harness.Check(holdLasted >= 1.0f + pausedFor - 1e-3f, "the time-out waited out the pause");
    harness.Check(Events() == std::vector<std::string>{"onStageCreated", "onBattlePaused", "onBattleResumed"},
                  "one pause, one resume");

    // Closing: the loop stops, one announcement, later motions ignored.
    Notes().clear();
    stage->CloseBattle();
    harness.Check(Events() == std::vector<std::string>{"onStageClosed"}, "only the close is announced");
    // Comes after the close on purpose: it must neither raise nor bring the queue back.
    stage->ProcessMotion(battle::PassageEndMotion::Create());
    harness.Check(stage->get_PassageQueue() == nullptr && stage->get_Battlefield() == nullptr &&
                      BattleStage::GetCurrent() == nullptr && StageElementManager::GetCurrent() == nullptr,
                  "closed and released");
    // Time for a loop or fiber that outlived the close to show itself by a note.
    harness.RunFrames(20);
    harness.Check(Events() == std::vector<std::string>{"onStageClosed"}, "and nothing after");
    stagetest::UnloadStageConfig();
    return harness.Finish();
}

// A recorded battle's passages, filed by their places in the report, are made
// only as they play or the queue is read, and play in filing order all the
// same: before the loop, while it plays, and with the queue read between.
int RunRecordedStage()
{
    ScreenHarness& harness = Launch();
    vask::zuv::testing::DomainTestHost host;
    stagetest::LoadStageConfig(host);
    Notes().clear();
    Kelto::Handle<BattleStage> stage(BattleStage::Create());
    stage->CreateBattle(stagetest::StandardField());
    // The stage is given places in this report and reads the motions from it later, so the report
    // has to live as long as the passages play.
    Kelto::Handle<battle::BattleReport> report(Kelto::New<battle::BattleReport>(nullptr));
    // One passage a name, each a motion noting it and a passage end.
    auto file = [&](const char* name) {
        // The casts give both entries the same type, without which the braced list could not be
        // looped over.
        for (battle::BattleMotion* motion :
             {static_cast<battle::BattleMotion*>(FilingMotion::Create(kAction)->With(StageLifecycle::ATTACK_START,
                                                                                     NotedCmd::Create(name, 3))),
              static_cast<battle::BattleMotion*>(battle::PassageEndMotion::Create())})
        {
            // Pushed first, so that the last index of the report is the place of this very motion
            // when the stage files it.
            report->PushMotion(motion);
            stage->FileRecorded(report.Get(), report->get_Count() - 1, motion->get_Type());
        }
    };
    file("a");
    file("b");
    file("c");
    // Reads the field and not get_PassageQueue, because the getter makes the passages still
    // waiting and would spoil what is checked.
    harness.Check(stage->passageQueue->get_Count() == 1, "only the first passage made, at its first motion");
    harness.RunUntil([] { return FrameOf("b start") >= 0; }, "the second passage plays", 120);
    // The playing passage has left the queue, and "c" is filed but not yet made, so the field
    // counts 0.
    harness.Check(stage->passageQueue->get_Count() == 0 && stage->get_CurrPassage() != nullptr &&
                      stage->get_CurrPassage()->get_MotionList()->get_Count() == 2,
                  "the playing passage made alone, its two motions read from the report");
    // The getter is the point here: reading the queue makes "c" and, after its end motion, the
    // open passage.
    BattleStage::PassageQueue* queue = stage->get_PassageQueue();
    harness.Check(queue->get_Count() == 2 && queue->get_Item(0)->get_Ready() &&
                      queue->get_Item(0)->get_MotionList()->get_Count() == 2 && !queue->get_Item(1)->get_Ready() &&
                      queue->get_Item(1)->get_MotionList()->get_Count() == 0,
                  "read, the rest are made: a ready one and the open one");
    // Filed after the queue was read, so the order has to hold across passages already made and
    // ones that follow them.
    file("d");
    file("e");
    harness.RunUntil([] { return FrameOf("e end") >= 0; }, "every passage plays", 300);
    // The frame numbers are dropped to compare the order alone.
    std::vector<std::string> order;
    for (const std::string& note : Notes())
        order.push_back(note.substr(note.find(' ') + 1));
    // Every start is followed by the end of the same name, so no two passages overlap.
    harness.Check(order == std::vector<std::string>{"a start", "a end", "b start", "b end", "c start", "c end",
                                                    "d start", "d end", "e start", "e end"},
                  "in filing order, one after another");
    stage->CloseBattle();
    stagetest::UnloadStageConfig();
    return harness.Finish();
}

TEST(StagePlayback, PassagesBranchAtActionsAndPhasesRunTheirCommandsSideBySide)
{
    // In this style the child process runs the test binary anew up to this statement, so it does
    // not inherit the threads or engine state of the parent.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The scenario runs in the child and its result becomes the exit code, so the notes and the
    // current stage of one scenario cannot reach another. The empty pattern accepts whatever the
    // child prints.
    EXPECT_EXIT(std::exit(RunPassages()), ::testing::ExitedWithCode(0), "");
}

TEST(StagePlayback, TheStageFilesMotionsPlaysReadyPassagesPausesAndCloses)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A process of its own matters here, as the scenario adds listeners to the shared events and
    // does not remove them.
    EXPECT_EXIT(std::exit(RunStage()), ::testing::ExitedWithCode(0), "");
}
TEST(StagePlayback, ARecordedRunsPassagesAreMadeAsTheyPlayAndPlayInFilingOrder)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Passes when the child exits with 0, like the two tests above.
    EXPECT_EXIT(std::exit(RunRecordedStage()), ::testing::ExitedWithCode(0), "");
}
}  // namespace playbacktest
