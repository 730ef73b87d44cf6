// The flows over a staged battle in the screen harness: the flow of each
// battle type, the countdown of the lord's choice (its ticks, the choices
// and switches that end it, a paused stage), and whole runs against a stage
// whose playback the test stands in for (the stage's own is held), raising
// the stage's events every frame: a story battle settles nothing, a reply
// without a result closes the battle, the arena flow simulates and settles
// before the stage replays and opens the result only after it, a wheel that
// ends its wave awaits no round's end, and the result opens a second after
// the reply; and the module's handler brings a battle on screen at its
// first ready wave, or pauses a story one, and from the second wave on plays
// the next track for a defending team that switches music there.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "LudraEngine/GameObject.h"
#include "LudraEngine/Time.h"
#include "Tests/Runtime/Kelto/KeltoTestSupport.h"
#include "Tests/ScreenHarness/ScreenHarness.h"
#include "Tests/vask/zuv/AssetTestSupport.h"
#include "Tests/vask/zuv/battle/BattleTestSupport.h"
#include "Tests/vask/zuv/battlestage/StageSceneContent.h"
#include "Tests/vask/zuv/battlestage/StageScreenSupport.h"
#include "Tests/vask/zuv/battlestage/StageTestSupport.h"
#include "Tests/vask/zuv/MemoryLocalStore.h"
#include "vask/dto/BattleFormationDTO.h"
#include "vask/dto/BattleResultDTO.h"
#include "vask/dto/BattleTeamDTO.h"
#include "vask/zuv/basal/domain/DomainUtil.h"
#include "vask/zuv/basal/fiber/FiberManager.h"
#include "vask/zuv/basal/netx/ZuvResponse.h"
#include "vask/zuv/basal/rows/ZuvFighterModelLiterals.h"
#include "vask/zuv/basal/rows/ZuvMonsterTeamModel.h"
#include "vask/zuv/basal/view/View.h"
#include "vask/zuv/basal/view/ViewManager.h"
#include "vask/zuv/battle/builder/BattlefieldBuilder.h"
#include "vask/zuv/battle/LocalBattleService.h"
#include "vask/zuv/battle/ZuvBattlefield.h"
#include "vask/zuv/battlestage/battle/BattleFlows.h"
#include "vask/zuv/battlestage/BattleSceneControllers.h"
#include "vask/zuv/battlestage/BattleSetting.h"
#include "vask/zuv/battlestage/BattleStage.h"
#include "vask/zuv/battlestage/BattleStageConfig.h"
#include "vask/zuv/battlestage/BattleStageEvents.h"
#include "vask/zuv/battlestage/StageBattlefield.h"
#include "vask/zuv/battlestage/StageBattler.h"
#include "vask/zuv/battlestage/StageElementManager.h"
#include "vask/zuv/battlestage/ZuvBattlestageLiterals.h"
#include "vask/zuv/context/Zuv.h"

namespace flowtest
{
// Script classes of the tests belong to the game's assembly.
using Kelto::Game::kKeltoAssembly;

using namespace vask::zuv;
using namespace vask::zuv::battle;
using battlestage::BattleSetting;
using battlestage::BattleStage;
using battlestage::BattleStageEvents;
using battlestage::StageBattler;

// A view root that loads when the test lets it: a view opening on it is held
// opening, and so is its closing.
class HeldRootLoader : public System::Object, public vask::zuv::basal::ViewRootLoader
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<vask::zuv::basal::ViewRootLoader>()))
public:
    vask::zuv::basal::RootResult* Load() override
    {
        pending = Kelto::New<vask::zuv::basal::RootResult>();
        if (released)
            Finish();
        return pending;
    }
    void Unload(LudraEngine::GameObject*) override {}
    void Release()
    {
        released = true;
        if (pending != nullptr)
            Finish();
    }
    void Finish()
    {
        pending->SetResult(Kelto::New<LudraEngine::GameObject>(Kelto::Str("ViewRoot")));
        pending->SetSucceed();
    }
    KELTO_MEMBER(vask::zuv::basal::RootResult*, pending);
    KELTO_MEMBER(bool, released);
};
}  // namespace flowtest
KELTO_DEFINE_NAMED(flowtest::HeldRootLoader, "Tests", "HeldRootLoader")

namespace flowtest
{
using namespace vask::zuv;
using namespace vask::zuv::battle;
using battlestage::BattleSetting;
using battlestage::BattleStage;
using battlestage::BattleStageEvents;
using battlestage::StageBattler;

void DeclareClasses()
{
    Kelto::ClassOf<assettest::FiberRoot>();
    Kelto::ClassOf<vask::zuv::testing::MemoryLocalStore>();
    Kelto::ClassOf<HeldRootLoader>();
    Kelto::ClassOf<stagescene::HeardAudio>();
}

// The harness with the game's context.
ScreenHarness& Launch()
{
    return stagescreen::Launch(&DeclareClasses);
}

// A battle setting of one speed level with automatic battle off.
void MakeSetting()
{
    Zuv::GetPValue()->SetText(Kelto::Str(LudraLiterals::kStageSpeedTableKey),
                              Kelto::Str(R"({"Levels": [{"PLevel": 0, "VIPLevel": 0, "Speed": 1.0, "Tips": "", "Index": 0}]})"));
    Zuv::LocalData = Kelto::New<util::LocalData>(Kelto::Str("p1"), Kelto::New<vask::zuv::testing::MemoryLocalStore>());
    BattleSetting::set_Current(BattleSetting::Create());
}

void SetAuto(bool on)
{
    BattleSetting::get_Current()->autoBattle = on;
}

// Every stage event a flow waits for, raised each frame by a fiber, in
// place of the playback that raises them as it goes.
struct PlaybackStandIn
{
    // Without round ends, a flow that waits for one waits for ever.
    explicit PlaybackStandIn(BattleStage* stage, bool roundEnds = true)
    {
        id = Zuv::RunFiber(static_cast<System::Collections::IEnumerator*>(Raise(stage, roundEnds)));
    }
    ~PlaybackStandIn() { Zuv::StopFiber(id); }
    static Kelto::Enumerator Raise(BattleStage* stage, bool roundEnds)
    {
        BattleStageEvents* e = BattleStageEvents::get_Instance();
        for (;;)
        {
            battlestage::StageBattlefield* field = stage->get_Battlefield();
            if (field != nullptr && !stage->IsPausing())
                for (BattleStageEvents::FieldEvent* event :
                     {e->onBattleCreated, e->onReadyToStartBattle, e->onBattleStart, e->onRoundEnd, e->onBattleFinished})
                    if (roundEnds || event != e->onRoundEnd)
                        event->Trigger(field, nullptr);
            co_yield nullptr;
        }
    }
    uint32_t id;
};

// The stage of the service's open battle with its own playback stopped:
// the motions queue up unplayed and the test raises the stage's events.
BattleStage* HeldStage(LocalBattleService* service)
{
    BattleStage* stage = Kelto::Cast<StagedBattle>(service->get_Staging())->stage;
    Zuv::StopFiber(stage->get_LoopID());
    return stage;
}

// Runs a countdown to its end; the frames it took.
int CountDown(ScreenHarness& harness, DefaultBattleFlow* flow, bool show, bool autoBattle, int32_t waitTime,
              const std::function<void(int frame)>& each = nullptr)
{
    const uint32_t id = Zuv::RunFiber(static_cast<System::Collections::IEnumerator*>(flow->SelectSkill(show, autoBattle, waitTime)));
    int frames = 0;
    while (Zuv::get_FiberManager()->IsFiberRunning(id) && frames < 3000)
    {
        if (each)
            each(frames);
        harness.RunFrames(1);
        ++frames;
    }
    return frames;
}

int RunCountdowns()
{
    ScreenHarness& harness = Launch();
    vask::zuv::testing::DomainTestHost host;
    stagetest::LoadStageConfig(host);
    MakeSetting();

    // The flow of each battle type.
    struct TypeCase
    {
        BattleType type;
        bool arena;
    };
    for (TypeCase c : {TypeCase{BattleType::COLOSSEO, true}, TypeCase{BattleType::UNION_WAR, true},
                       TypeCase{BattleType::NORMAL_CAMP, false}, TypeCase{BattleType::DRAMA, false}})
    {
        Kelto::Handle<BattleFlow> flow(StagedBattle::CreateBattleFlow(c.type, nullptr, nullptr));
        harness.Check((dynamic_cast<ColosseoBattleFlow*>(flow.Get()) != nullptr) == c.arena, "the arena flow by type");
        flow->Dispose();
    }

    // A stage of the standard battle: the lord and a general against a boss.
    Kelto::Handle<BattleStage> stage(BattleStage::Create());
    stage->CreateBattle(stagetest::StandardField());
    ZuvBattlefield* field = builder::BattlefieldBuilder::Create()->SetBattlefieldDTO(stagetest::StandardField())->Build();
    Kelto::Handle<DefaultBattleFlow> flow(Kelto::New<DefaultBattleFlow>(field, stage.Get()));
    StageBattler* lord = stage->get_Battlefield()->get_SelfLord();
    StageBattler* general = stage->get_Battlefield()->GetBattler(BattlerMark::Create(Camp::ATTACK, 0, 1));
    harness.Check(lord != nullptr && general != nullptr, "the stage has the lord and the general");
    harness.Check(flow->get_NeedSelectSkill(), "a living lord chooses");
    {
        // The same lord in a story battle never counts down.
        Kelto::Handle<BattleStage> story(BattleStage::Create());
        story->CreateBattle(stagetest::StandardField(1, 20));
        ZuvBattlefield* storyField =
            builder::BattlefieldBuilder::Create()->SetBattlefieldDTO(stagetest::StandardField(1, 20))->Build();
        Kelto::Handle<DefaultBattleFlow> storyFlow(Kelto::New<DefaultBattleFlow>(storyField, story.Get()));
        harness.Check(story->get_Battlefield()->get_SelfLord() != nullptr && !storyFlow->get_NeedSelectSkill(),
                      "a story battle's lord chooses nothing");
        storyFlow->Dispose();
        story->CloseBattle();
    }

    // Unchosen, a manual countdown of 2 lasts three ticks of over a second
    // and gives the lord its normal attack.
    SetAuto(false);
    const float start = LudraEngine::Time::get_unscaledTime();
    CountDown(harness, flow.Get(), false, false, 2);
    const float lasted = LudraEngine::Time::get_unscaledTime() - start;
    harness.Check(lasted > 3.0f && lasted < 3.2f, "three ticks");
    harness.Check(lord->get_SelectedSkill() != nullptr && lord->get_SelectedSkill()->get_ID() == stagetest::kStrike,
                  "the normal attack");
    lord->RoundEnd();

    // A tick is as many frames wherever the clock stands: begun where two
    // readings a second apart round to more than a second apart, a
    // countdown of 0 lasts its one tick of over a second as anywhere else.
    const int ordinary = CountDown(harness, flow.Get(), false, false, 0);
    lord->RoundEnd();
    harness.Check(stagescreen::RunToAnEarlySecond(harness, 8000), "the clock comes where a second rounds up");
    harness.Check(CountDown(harness, flow.Get(), false, false, 0) == ordinary, "a tick lasts as many frames there");
    lord->RoundEnd();

    // Another battler's choice goes on; the lord's ends it the next frame.
    int chosenAt = -1;
    int frames = CountDown(harness, flow.Get(), false, false, 5, [&](int frame) {
        if (frame == 10)
            general->SelectSkill(false, 0, false);
        if (frame == 20)
        {
            lord->SelectSkill(true, stagetest::kStrike, false);
            chosenAt = frame;
        }
    });
    harness.Check(frames == chosenAt + 1, "the lord's choice ends it the next frame");
    lord->RoundEnd();
    general->RoundEnd();

    // Automatic battle switched on ends a manual countdown, and the lord
    // picks by itself; switched off, an automatic one runs on.
    frames = CountDown(harness, flow.Get(), false, false, 5, [](int frame) {
        if (frame == 30)
            SetAuto(true);
    });
    harness.Check(frames == 31, "automatic battle on ends a manual countdown");
    harness.Check(lord->get_SelectedSkill() != nullptr, "and the lord picks");
    lord->RoundEnd();
    const float autoStart = LudraEngine::Time::get_unscaledTime();
    CountDown(harness, flow.Get(), false, true, 1, [](int frame) {
        if (frame == 30)
            SetAuto(false);
    });
    harness.Check(LudraEngine::Time::get_unscaledTime() - autoStart > 2.0f, "switched off, an automatic one runs on");
    lord->RoundEnd();

    // A paused stage holds the count; the first frame after it takes one.
    SetAuto(false);
    const float pauseStart = LudraEngine::Time::get_unscaledTime();
    float pausedAt = 0, resumedAt = 0;
    CountDown(harness, flow.Get(), false, false, 1, [&](int frame) {
        if (frame == 5)
        {
            stage->Pause();
            pausedAt = LudraEngine::Time::get_unscaledTime();
        }
        if (frame == 5 + 300)
        {
            stage->Resume();
            resumedAt = LudraEngine::Time::get_unscaledTime();
        }
    });
    const float unpaused = LudraEngine::Time::get_unscaledTime() - pauseStart - (resumedAt - pausedAt);
    // Two ticks of a second, one of them taken at once after the pause.
    harness.Check(resumedAt > 0 && unpaused > 1.0f && unpaused < 1.5f, "the pause costs at most one tick");
    lord->RoundEnd();

    flow->Dispose();
    stage->CloseBattle();

    // The module's handler: a story battle's first ready wave pauses its
    // stage; any other brings the battle on screen in a fiber of its own,
    // two frames on; later waves change nothing.
    Kelto::Handle<battlestage::BattleStageEventHandler> handler(Kelto::New<battlestage::BattleStageEventHandler>());
    handler->AfterAdded();
    for (int32_t type : {20, 1})
    {
        Kelto::Handle<BattleStage> shown(BattleStage::Create());
        shown->CreateBattle(stagetest::StandardField(1, type));
        battlestage::StageBattlefield* staged = shown->get_Battlefield();
        staged->NextWave();
        Zuv::IsInBattle = false;
        BattleStageEvents::get_Instance()->onReadyToStartBattle->Trigger(staged, nullptr);
        harness.Check(shown->IsPausing() == (type == 20), "a story battle pauses at its first ready wave");
        harness.RunFrames(1);
        harness.Check(Zuv::IsInBattle == (type != 20), "another comes on screen");
        shown->Resume();
        shown->CloseBattle();
    }

    // From the second wave on, the defenders' team that switches music at
    // that wave plays the next track as the figures run to their places.
    Zuv::AudioManager = Kelto::New<stagescene::HeardAudio>();
    vask::zuv::basal::domain::DomainUtil::AddItemModelsByText<vask::zuv::module::fighter::ZuvMonsterTeamModel>(
        Kelto::Str(LudraLiterals::kMonsterTeamTableName));
    for (int32_t teamID : {1029000001, 9001})  // the ford's team switches at waves 2 and 3; 9001 is no row
    {
        dto::BattlefieldDTO* message = stagetest::StandardField();
        message->get_battleTeamList()->get_Item(1)->set_teamID(teamID);
        Kelto::Handle<BattleStage> shown(BattleStage::Create());
        shown->CreateBattle(message);
        battlestage::StageBattlefield* staged = shown->get_Battlefield();
        std::vector<std::string> heard;
        for (int32_t wave = 1; wave <= 2; ++wave)
        {
            staged->NextWave();
            stagescene::HeardAudio::Music().clear();
            BattleStageEvents::get_Instance()->onWillRunToStandingPoint->Trigger(staged, nullptr);
            heard.push_back(std::to_string(wave) + ":" + std::to_string(stagescene::HeardAudio::Music().size()));
        }
        harness.Check(heard == (teamID == 1029000001 ? std::vector<std::string>{"1:0", "2:1"}
                                                      : std::vector<std::string>{"1:0", "2:0"}),
                      ("the next track at wave 2 of team " + std::to_string(teamID)).c_str());
        shown->CloseBattle();
    }
    Zuv::AudioManager = nullptr;
    stagetest::UnloadStageConfig();
    return harness.Finish();
}

// The settlement's reply: a win of grade A, or a reply without a result.
basal::ZuvResponse* Reply(bool withResult = true)
{
    auto* response = Kelto::New<basal::ZuvResponse>();
    response->set_Result(100);
    if (withResult)
    {
        auto* result = Kelto::New<dto::BattleResultDTO>();
        result->set_mark(4);
        result->set_winCamp(1);
        response->set_Body(result);
    }
    return response;
}

// Whole battles through the service with the stage library's staging, the
// settlement answered at once with a result or without one.
int RunFlows()
{
    ScreenHarness& harness = Launch();
    vask::zuv::testing::DomainTestHost host;
    // The campaign battle, whose rows the simulation fights with (it has no
    // lord, so no countdown), on the stage's battlefield rows and values.
    stagetest::LoadStageConfig(host);
    harness.Check(vask::zuv::testing::LoadCampaignRows(host), "the campaign rows load");
    MakeSetting();
    SetAuto(true);
    // The handlers' closures are script objects, which never run the
    // destructors of what they captured: they hold a plain pointer to a
    // list that lives to the process's end.
    static std::vector<std::string> stepList;
    std::vector<std::string>* steps = &stepList;
    BattleStageEvents* e = BattleStageEvents::get_Instance();
    e->onWaitSelectSkillStart->Add(BattleStageEvents::FieldEvent::Handler::FromLambda(
        [steps](BattleStageEvents::FieldEvent::Info*) { steps->push_back("countdown"); }));
    e->onBattlePaused->Add(BattleStageEvents::FieldEvent::Handler::FromLambda(
        [steps](BattleStageEvents::FieldEvent::Info*) { steps->push_back("paused"); }));
    e->onBattleResumed->Add(BattleStageEvents::FieldEvent::Handler::FromLambda(
        [steps](BattleStageEvents::FieldEvent::Info*) { steps->push_back("resumed"); }));

    struct Case
    {
        int32_t type;
        bool answered;  // the reply carries a result
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        // A story battle: no countdown, no settlement.
        {20, true, {"finished"}},
        // A reply without a result closes the battle.
        {1, false, {"finished", "settle", "closed"}},
        // The arena: simulated and settled while the stage is held, replayed after.
        {4, true, {"paused", "settle", "resumed", "finished", "result"}},
    };
    for (const Case& c : cases)
    {
        steps->clear();
        Kelto::Handle<LocalBattleService> service(Kelto::New<LocalBattleService>());
        StagedBattle::Install(service.Get());
        const bool answered = c.answered;
        service->SetSender(LocalBattleService::Sender::FromLambda(
            [steps, answered](dto::BattleFinishDTO*, LocalBattleService::ResponseCallback* onReply) {
                steps->push_back("settle");
                onReply->Invoke(Reply(answered));
            }));
        dto::BattlefieldDTO* message = battletest::campaign::Battlefield();
        message->set_battleType(c.type);
        // The totem's mend logs a formula the campaign rows leave out.
        message->get_battleTeamList()->get_Item(1)->get_formationList()->get_Item(1)->set_totem(nullptr);
        service->CreateBattle(message, 7);
        BattleStage* stage = HeldStage(service.Get());
        Kelto::Handle<StageBattleFlow> flow(Kelto::Cast<StageBattleFlow>(static_cast<BattleFlow*>(service->flow)));
        e->onBattleFinished->Add(BattleStageEvents::FieldEvent::Handler::FromLambda(
            [steps](BattleStageEvents::FieldEvent::Info*) {
                if (steps->empty() || steps->back() != "finished")
                    steps->push_back("finished");
            }));
        {
            PlaybackStandIn standIn(stage);
            harness.RunUntil([&] { return !service->get_IsOpen() || !flow->get_IsRunning(); }, "the flow ends", 20000);
        }
        if (!service->get_IsOpen())
            steps->push_back("closed");
        else if (flow->result != nullptr)
            steps->push_back("result");
        // Keep only the first of the repeated countdowns and finishes.
        std::vector<std::string> seen;
        for (const std::string& s : *steps)
            if (seen.empty() || seen.back() != s)
                if (s != "countdown" || std::find(seen.begin(), seen.end(), s) == seen.end())
                    seen.push_back(s);
        std::string got;
        for (const std::string& s : seen)
            got += " " + s;
        harness.Check(seen == c.expected, ("the flow of type " + std::to_string(c.type) + ":" + got).c_str());
        e->onBattleFinished->RemoveAll();
        if (service->get_IsOpen())
            service->Close();
    }
    // A settlement whose reply is slow: pausing and resuming the stage while
    // the flow waits for it does not let the flow go on without it, and a
    // reply that comes while the stage is paused waits for the resume.
    {
        Kelto::Handle<LocalBattleService> service(Kelto::New<LocalBattleService>());
        StagedBattle::Install(service.Get());
        Kelto::Handle<LocalBattleService::ResponseCallback> pending;
        service->SetSender(LocalBattleService::Sender::FromLambda(
            [&pending](dto::BattleFinishDTO*, LocalBattleService::ResponseCallback* onReply) {
                pending = Kelto::Handle<LocalBattleService::ResponseCallback>(onReply);
            }));
        dto::BattlefieldDTO* message = battletest::campaign::Battlefield();
        message->get_battleTeamList()->get_Item(1)->get_formationList()->get_Item(1)->set_totem(nullptr);
        service->CreateBattle(message, 7);
        Kelto::Handle<BattleStage> stage(HeldStage(service.Get()));
        Kelto::Handle<StageBattleFlow> flow(Kelto::Cast<StageBattleFlow>(static_cast<BattleFlow*>(service->flow)));
        {
            PlaybackStandIn standIn(stage.Get());
            harness.RunUntil([&] { return pending.Get() != nullptr; }, "the settlement goes out", 20000);
        }
        stage->Pause();
        harness.RunFrames(2);
        stage->Resume();
        harness.RunFrames(2);
        harness.Check(flow->get_IsRunning() && flow->result == nullptr, "a resumed stage does not release the wait");
        stage->Pause();
        pending->Invoke(Reply());
        harness.RunFrames(3);
        harness.Check(flow->result == nullptr, "a reply to a paused battle waits for the resume");
        stage->Resume();
        harness.RunFrames(2);
        harness.Check(flow->result != nullptr, "and then shows its result");
        service->Close();
    }
    // A wheel that ends its wave leads straight to the next wave (no round's
    // end is raised here, and none is awaited), and the result opens the
    // default second of game time after the settlement's reply.
    {
        Kelto::Handle<LocalBattleService> service(Kelto::New<LocalBattleService>());
        StagedBattle::Install(service.Get());
        float repliedAt = -1;
        service->SetSender(LocalBattleService::Sender::FromLambda(
            [&repliedAt](dto::BattleFinishDTO*, LocalBattleService::ResponseCallback* onReply) {
                repliedAt = LudraEngine::Time::get_time();
                onReply->Invoke(Reply());
            }));
        // The heroes never miss nor are blocked, and each wave is one wolf of
        // one life: the wheel that kills it ends its wave.
        dto::BattlefieldDTO* message = battletest::campaign::Battlefield();
        auto* heroes = message->get_battleTeamList()->get_Item(0)->get_formationList()->get_Item(0)->get_battlerList();
        for (int32_t i = 0; i < heroes->get_Count(); ++i)
        {
            heroes->get_Item(i)->set_hit(100000);
            heroes->get_Item(i)->set_strike(100000);
        }
        auto* waves = message->get_battleTeamList()->get_Item(1)->get_formationList();
        for (int32_t w = 0; w < waves->get_Count(); ++w)
        {
            auto* wolves = waves->get_Item(w)->get_battlerList();
            while (wolves->get_Count() > 1)
                wolves->RemoveAt(1);
            wolves->get_Item(0)->set_hp(1);
            wolves->get_Item(0)->set_lowestHP(1);
            waves->get_Item(w)->set_totem(nullptr);
        }
        service->CreateBattle(message, 7);
        BattleStage* stage = HeldStage(service.Get());
        Kelto::Handle<StageBattleFlow> flow(Kelto::Cast<StageBattleFlow>(static_cast<BattleFlow*>(service->flow)));
        {
            PlaybackStandIn standIn(stage, false);
            harness.RunUntil([&] { return !flow->get_IsRunning(); }, "both waves fought without a round's end", 20000);
        }
        const float shownAfter = LudraEngine::Time::get_time() - repliedAt;
        harness.Check(flow->result != nullptr && repliedAt >= 0, "the flow fights both waves and shows the result");
        harness.Check(shownAfter >= 1.0f && shownAfter < 1.0f + 3 * LudraEngine::Time::get_deltaTime(),
                      ("the result a second after the reply: " + std::to_string(shownAfter)).c_str());
        if (service->get_IsOpen())
            service->Close();
    }
    // Paused by the battle screen's pause button and closed from the pause
    // screen: the battle is abandoned and its stage closed.
    {
        Kelto::Handle<LocalBattleService> service(Kelto::New<LocalBattleService>());
        StagedBattle::Install(service.Get());
        Zuv::AddService(service.Get());
        service->SetSender(LocalBattleService::Sender::FromLambda(
            [steps](dto::BattleFinishDTO*, LocalBattleService::ResponseCallback*) { steps->push_back("settle"); }));
        steps->clear();
        dto::BattlefieldDTO* message = battletest::campaign::Battlefield();
        message->get_battleTeamList()->get_Item(1)->get_formationList()->get_Item(1)->set_totem(nullptr);
        service->CreateBattle(message, 7);
        Kelto::Handle<BattleStage> stage(HeldStage(service.Get()));
        auto* screens = Kelto::New<LudraEngine::GameObject>(Kelto::Str("Screens"));
        screens->AddComponent<battlestage::BattleWidgetUIController>()->ParseBtnClickHandler();
        harness.Check(stage->IsPausing(), "the pause button pauses the stage");
        harness.RunFrames(3);
        screens->AddComponent<battlestage::BattleStopUIController>()->CloseBattleHandler();
        harness.Check(!service->get_IsOpen() && stage->get_Battlefield() == nullptr && BattleStage::GetCurrent() == nullptr,
                      "closing from the pause screen abandons the paused battle and closes its stage");
        harness.Check(std::find(steps->begin(), steps->end(), "settle") == steps->end(), "and settles nothing");
    }
    stagetest::UnloadStageConfig();
    return harness.Finish();
}

// The module's handler with the views a battle starts from held opening:
// the battle comes on screen (the stage takes the main camera) only once
// the formation view and an open challenge view have closed, and no sooner
// than two frames after the first wave's ready; a story battle pauses there
// and closes no view.
int RunWiring()
{
    ScreenHarness& harness = Launch();
    vask::zuv::testing::DomainTestHost host;
    stagetest::LoadStageConfig(host);
    auto* views = Kelto::New<basal::ViewManager>();
    Zuv::AddElement(Zuv::KeyOf<basal::ViewManager>(), views);
    struct Held
    {
        const char* key;
        HeldRootLoader* loader;
        basal::View* view;
    };
    auto held = [views](const char* key) {
        auto* loader = Kelto::New<HeldRootLoader>();
        auto* view = Kelto::New<basal::View>(Kelto::Str(key), loader, basal::ViewType::BOX);
        views->Register(view);
        return Held{key, loader, view};
    };
    const Held formation = held(basal::ViewKeys::FORMATION_VIEW);
    const Held challenge = held(basal::ViewKeys::CHALLENGE_VIEW);
    // The loading mask the shown battle hides, and the music it starts.
    held(basal::ViewKeys::WAIT_LOADING_VIEW).loader->Release();
    Zuv::AudioManager = Kelto::New<stagescene::HeardAudio>();
    Kelto::Handle<battlestage::BattleStageEventHandler> handler(Kelto::New<battlestage::BattleStageEventHandler>());
    handler->AfterAdded();

    struct Case
    {
        int32_t type;
        int formationAt;  // the frame the view's root loads
        int challengeAt;  // the same; -1: the view is not open
        int shownFrom;    // the first frame the battle may show; -1: never
    };
    const Case cases[] = {
        {1, 6, 12, 12},
        {1, 12, 6, 12},
        {1, 0, -1, 2},
        {20, 0, -1, -1},
    };
    for (const Case& c : cases)
    {
        for (const Held& h : {formation, challenge})
        {
            h.view->viewRoot = nullptr;
            h.loader->released = false;
            h.loader->pending = nullptr;
        }
        views->OpenView(Kelto::Str(formation.key), nullptr);
        if (c.challengeAt >= 0)
            views->OpenView(Kelto::Str(challenge.key), nullptr);
        Kelto::Handle<BattleStage> stage(BattleStage::Create());
        stage->CreateBattle(stagetest::StandardField(1, c.type));
        battlestage::StageBattlefield* field = stage->get_Battlefield();
        field->NextWave();
        BattleStageEvents::get_Instance()->onReadyToStartBattle->Trigger(field, nullptr);
        int shownAt = -1;
        bool closedFirst = false;
        for (int frame = 0; frame <= 30; ++frame)
        {
            if (frame == c.formationAt)
                formation.loader->Release();
            if (frame == c.challengeAt)
                challenge.loader->Release();
            if (shownAt < 0 && views->mainCameraTagSet->get_Count() > 0)
            {
                shownAt = frame;
                closedFirst = formation.view->get_State() == basal::ViewState::CLOSED &&
                              (c.challengeAt < 0 || challenge.view->get_State() == basal::ViewState::CLOSED);
            }
            harness.RunFrames(1);
        }
        const std::string what = "type " + std::to_string(c.type) + ", formation at " + std::to_string(c.formationAt) +
                                 ", challenge at " + std::to_string(c.challengeAt) + ": shown at " +
                                 std::to_string(shownAt);
        if (c.shownFrom < 0)
            harness.Check(shownAt < 0 && stage->IsPausing() && formation.view->get_State() == basal::ViewState::OPENED,
                          (what + ", paused with its views left open").c_str());
        else
            harness.Check(shownAt >= c.shownFrom && shownAt <= c.shownFrom + 3 && closedFirst,
                          (what + ", after its views closed").c_str());
        stage->Resume();
        stage->CloseBattle();
        harness.Check(views->mainCameraTagSet->get_Count() == 0, "the closed stage gives the main camera back");
        if (views->IsOpened(Kelto::Str(formation.key)))
        {
            views->CloseView(Kelto::Str(formation.key));
            harness.RunUntil([&] { return formation.view->get_State() == basal::ViewState::CLOSED; }, "the view closes",
                             60);
        }
        Zuv::IsInBattle = false;
    }
    stagetest::UnloadStageConfig();
    return harness.Finish();
}

TEST(BattleFlows, TheCountdownTicksEndsAtTheLordsChoiceOrAutoAndHoldsWhilePaused)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunCountdowns()), ::testing::ExitedWithCode(0), "");
}

TEST(BattleFlows, StoryBattlesSettleNothingAResultlessReplyClosesAndTheArenaReplaysAfterSettling)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunFlows()), ::testing::ExitedWithCode(0), "");
}

TEST(BattleFlows, ABattleShowsOnlyAfterItsViewsClosedAndTwoFramesAfterItsFirstWaveIsReady)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunWiring()), ::testing::ExitedWithCode(0), "");
}
}  // namespace flowtest
