// The battle stage's playback: a 30-round battle of three waves (ten rounds
// a wave, three actions a round) played from its motions at 60 Hz in the
// screen harness on the recording device, main thread only, with the
// harness's logs off.
//
// The battle's entry, from its creation to the first wave's ready (the
// battlefield's root, screens and backdrop loaded, the first formations
// brought in), is the battle's loading: the battle comes on screen from
// behind the loading mask at that ready. Its frames are counted apart
// (entry_frames, entry_worst_ms, entry_collections); the playback's figures
// are the frames after it.
//
// Anchor: the same scene's frame with the stage idle (the battlefield
// loaded, its figures standing, no passage playing), measured in the same
// process right after each playback, so the difference is what the stage's
// fibers and commands add to a frame. The battle plays once cold, then five
// times warm; the figures are the warm playbacks' (see the end of
// BM_StagePlaybackFrame for why and how they are taken). Counters: mean_ms
// of a playing frame's main-thread CPU and idle_ms of an idle one (medians
// over the playbacks), worst_ms (the larger of the next two),
// worst_uncollected_ms (the worst frame in which the collector did nothing,
// each frame at its median over the playbacks; worst_uncollected_frame says
// which), worst_collected_ms (the worst frame in which the collector marked
// or finished a collection, the median of each playback's), stage_worst_ms
// (worst_ms less the idle mean) against the 16.7 ms budget (budget_share),
// ratio (playing mean over idle mean), cold_worst_ms and cold_mean_ms (the
// cold playback's), fibers (running fibers, mean), allocations (heap blocks
// the main thread takes a frame, mean) and collections (the script heap's
// collections a playback).
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "LudraEngine/GameObject.h"
#include "Runtime/Allocator/MemoryReport.h"
#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Tests/ScreenHarness/ScreenHarness.h"
#include "Tests/vask/zuv/AssetTestSupport.h"
#include "Tests/vask/zuv/battlestage/StageMotionText.h"
#include "Tests/vask/zuv/battlestage/StageSceneContent.h"
#include "Tests/vask/zuv/battlestage/StageTestSupport.h"
#include "vask/zuv/basal/fiber/FiberManager.h"
#include "vask/zuv/battlestage/BattleStage.h"
#include "vask/zuv/battlestage/BattleStageEvents.h"
#include "vask/zuv/battlestage/Passage.h"
#include "vask/zuv/battlestage/StageAssets.h"
#include "vask/zuv/battlestage/StageElementManager.h"
#include "vask/zuv/battlestage/ZuvBattlestageLiterals.h"
#include "vask/zuv/context/Zuv.h"

KELTO_DEFINE_NAMED(assettest::FiberRoot, "Tests", "FiberRoot")
KELTO_DEFINE_NAMED(stagescene::HeardAudio, "Tests", "HeardAudio")

namespace
{
using namespace vask::zuv;
using namespace vask::zuv::battlestage;

double ThreadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

void DeclareClasses()
{
    stagescene::DeclareSceneClasses();
    Kelto::ClassOf<assettest::FiberRoot>();
    Kelto::ClassOf<stagescene::HeardAudio>();
}

// Thirty rounds, in the recorder's text: in each the lord and the general
// strike each defender of the wave, which strikes back (the totem does not);
// the last round of a wave fells it.
std::string ThirtyRounds()
{
    const std::string strike = "1015100001";
    const int waves[3][2] = {{0, 3}, {101, 104}, {200, -1}};
    std::string text = "BATTLE_CREATE\nBATTLE_NEXT nextFormationList=[1 0] waveIndex=1\nPASSAGE_END\n";
    int round = 0;
    auto hit = [&](const std::string& releaser, const std::string& target, const std::string& hp) {
        return "ACTION_START battler=" + releaser + "\nSKILL_USE skillID=" + strike + " releaser=" + releaser +
               " targetList=[" + target + "]\nSKILL_HIT skillID=" + strike + " releaserMark=" + releaser +
               " targetMark=" + target + " hitType=1\nSKILL_HURT skillID=" + strike + " harm=10 releaserMark=" +
               releaser + " targetMark=" + target + " currHP=" + hp + " maxHP=1000 oldHP=1000 hitType=1\nSKILL_END skillID=" +
               strike + " releaser=" + releaser + "\nACTION_END battler=" + releaser + "\n";
    };
    for (int w = 0; w < 3; ++w)
    {
        if (w > 0)
            text += "BATTLE_NEXT nextFormationList=[0] isNeedShowBossTip=" + std::to_string(w == 2 ? 1 : 0) +
                    " waveIndex=" + std::to_string(w + 1) + "\nPASSAGE_END\n";
        text += "BATTLE_START waveIndex=" + std::to_string(w + 1) + "\n";
        for (int r = 0; r < 10; ++r)
        {
            const bool last = r == 9;
            text += "ROUND_START round=" + std::to_string(++round) + "\nPASSAGE_END\nWHEEL_START\n";
            for (int target : waves[w])
            {
                if (target < 0)
                    continue;
                const std::string t = std::to_string(target);
                text += hit("10000", t, "500") + hit("10001", t, last ? "0" : "400");
                if (!last && target != 104)  // the totem has no skill of its own
                    text += hit(t, "10000", "990");
            }
            text += "WHEEL_END\nALTER_MP battler=10000 alteredMP=10 currMP=10 oldMP=0\nROUND_END battleEnd=" +
                    std::string(round == 30 ? "1\nBATTLE_END\nBATTLE_FINISH winner=1" : "0") + "\nPASSAGE_END\n";
        }
    }
    return text;
}

// A playing frame and an idle one, each a function of its own, so that an
// instruction count can be taken of either alone
// (valgrind --tool=callgrind --toggle-collect='*PlayingFrame*').
[[gnu::noipa]] void PlayingFrame(ScreenHarness& harness)
{
    harness.RunFrames(1);
}

[[gnu::noipa]] void IdleFrame(ScreenHarness& harness)
{
    harness.RunFrames(1);
}

// Set by the first wave's ready: the battle is on screen.
bool gOnScreen = false;

struct Scene
{
    ScreenHarness* harness = nullptr;
    vask::zuv::testing::DomainTestHost* host = nullptr;
};

Scene& Start()
{
    static Scene scene = [] {
        ScreenHarnessOptions options;
        options.classes = &DeclareClasses;
        options.jobWorkers = 0;
        ScreenHarness& harness = ScreenHarness::Prepare(options);
        harness.Build(stagescene::Bundles().c_str());
        harness.Build(stagescene::Object(10, LudraLiterals::kStageUIContainerName, 0).c_str());
        harness.Launch();
        harness.SetLogging(false);
        Zuv::Init();
        auto* root = Kelto::New<LudraEngine::GameObject>(Kelto::Str("Root"));
        Zuv::SetupLudraRoot(root->AddComponent<assettest::FiberRoot>());
        stagescene::PlayingHarness() = &harness;
        StageAssets::source = &stagescene::MadeAtOnce;
        StageElementManager::fullCollect = [] {};
        auto* host = new vask::zuv::testing::DomainTestHost();
        stagetest::LoadStageConfig(*host);
        stagescene::AddCoinRow();
        Zuv::AudioManager = Kelto::New<stagescene::HeardAudio>();
        stagescene::HeardAudio::kept = false;
        BattleStageEvents::get_Instance()->onReadyToStartBattle->Add(
            BattleStageEvents::FieldEvent::Handler::FromLambda([](BattleStageEvents::FieldEvent::Info*) { gOnScreen = true; }));
        return Scene{harness.Failures() == 0 ? &harness : nullptr, host};
    }();
    return scene;
}

// One playback's frames: each frame's main-thread CPU time and whether the
// collector marked or finished a collection in it.
struct Playback
{
    std::vector<double> seconds;
    std::vector<bool> collector;
    double mean = 0, idle = 0, worst = 0;
};

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void BM_StagePlaybackFrame(benchmark::State& state)
{
    Scene& scene = Start();
    if (scene.harness == nullptr)
    {
        state.SkipWithError("the scene did not start");
        return;
    }
    ScreenHarness& harness = *scene.harness;
    const std::string text = ThirtyRounds();
    std::vector<Playback> playbacks;
    double fibers = 0, entryWorst = 0;
    size_t collections = 0, entryCollections = 0;
    uint64_t allocations = 0;
    int64_t frames = 0, entryFrames = 0;
    for (auto _ : state)
    {
        Kelto::Handle<BattleStage> stage(BattleStage::Create());
        stage->CreateBattle(stagescene::ThreeWaves());
        Kelto::Handle<stagetest::MotionObjects> motions(Kelto::New<stagetest::MotionObjects>());
        std::string error;
        if (!stagetest::ReadMotions(text, stage->get_Battlefield(), motions.Get(), error))
        {
            state.SkipWithError(error.c_str());
            return;
        }
        for (int32_t i = 0; i < motions->get_Count(); ++i)
            stage->ProcessMotion(dynamic_cast<battle::BattleMotion*>(motions->get_Item(i)));
        auto playing = [&] {
            return stage->get_CurrPassage() != nullptr || stage->get_PassageQueue()->get_Count() > 1 ||
                   stage->get_PassageQueue()->get_Item(0)->get_Ready();
        };
        gOnScreen = false;
        for (int guard = 0; !gOnScreen && playing() && guard < 100000; ++guard)
        {
            const size_t collected = Kelto::GetCollectionCount();
            const double t0 = ThreadSeconds();
            harness.RunFrames(1);
            entryWorst = std::max(entryWorst, ThreadSeconds() - t0);
            entryCollections += Kelto::GetCollectionCount() - collected;
            ++entryFrames;
        }
        Playback playback;
        const double began = ThreadSeconds();
        for (int guard = 0; playing() && guard < 100000; ++guard)
        {
            const uint64_t before = GetThreadHeapAllocationCount();
            const size_t collected = Kelto::GetCollectionCount();
            const uint32_t marks = Kelto::MarksBegun();
            const double t0 = ThreadSeconds();
            PlayingFrame(harness);
            const double spent = ThreadSeconds() - t0;
            playback.seconds.push_back(spent);
            playback.collector.push_back(Kelto::GetCollectionCount() != collected || Kelto::MarksBegun() != marks);
            playback.mean += spent;
            playback.worst = std::max(playback.worst, spent);
            collections += Kelto::GetCollectionCount() - collected;
            allocations += GetThreadHeapAllocationCount() - before;
            fibers += Zuv::get_FiberManager()->get_RunningCount();
            ++frames;
        }
        state.SetIterationTime(ThreadSeconds() - began);
        if (!playback.seconds.empty())
            playback.mean /= double(playback.seconds.size());
        // The anchor: the same scene, the stage idle.
        for (int i = 0; i < 600; ++i)
        {
            const double t0 = ThreadSeconds();
            IdleFrame(harness);
            playback.idle += ThreadSeconds() - t0;
        }
        playback.idle /= 600.0;
        playbacks.push_back(std::move(playback));
        stage->CloseBattle();
        harness.RunFrames(30);
    }
    if (playbacks.size() < 2)
    {
        state.SkipWithError("a warm playback and at least one more are needed");
        return;
    }
    // The first playback is the cold one: the harness loads each prefab out
    // of its bundle on the main thread the first time it is asked for (the
    // game's asset storage does that on its loader thread, and keeps the
    // prefab), and the classes fill their first-use caches. The figures are
    // the later, warm playbacks'. Each frame of a playback does the same work
    // in every one of them, so a frame's figure is its median over them: a
    // frame the machine's other work (or the host of the virtual machine)
    // took time from in one playback does not stand for the frame. The
    // collector's frames come at other frames in each playback: their figure
    // is the median over the playbacks of each one's worst.
    const Playback& cold = playbacks.front();
    const std::vector<Playback> warm(playbacks.begin() + 1, playbacks.end());
    size_t length = warm.front().seconds.size();
    for (const Playback& p : warm)
        length = std::min(length, p.seconds.size());
    double worstSteady = 0;
    size_t worstFrame = 0;
    for (size_t i = 0; i < length; ++i)
    {
        std::vector<double> at;
        for (const Playback& p : warm)
            if (!p.collector[i])
                at.push_back(p.seconds[i]);
        const double median = Median(at);
        if (median > worstSteady)
        {
            worstSteady = median;
            worstFrame = i;
        }
    }
    std::vector<double> collectorWorsts, means, idles;
    for (const Playback& p : warm)
    {
        double worstCollector = 0;
        for (size_t i = 0; i < p.seconds.size(); ++i)
            if (p.collector[i])
                worstCollector = std::max(worstCollector, p.seconds[i]);
        collectorWorsts.push_back(worstCollector);
        means.push_back(p.mean);
        idles.push_back(p.idle);
    }
    const double worstCollector = Median(collectorWorsts);
    const double worst = std::max(worstSteady, worstCollector);
    const double mean = Median(means);
    const double idleMean = Median(idles);
    const double runs = double(playbacks.size());
    state.counters["mean_ms"] = mean * 1e3;
    state.counters["worst_ms"] = worst * 1e3;
    state.counters["idle_ms"] = idleMean * 1e3;
    state.counters["worst_uncollected_ms"] = worstSteady * 1e3;
    state.counters["worst_uncollected_frame"] = double(worstFrame);
    state.counters["worst_collected_ms"] = worstCollector * 1e3;
    state.counters["cold_worst_ms"] = cold.worst * 1e3;
    state.counters["cold_mean_ms"] = cold.mean * 1e3;
    state.counters["collections"] = double(collections) / runs;
    state.counters["stage_worst_ms"] = (worst - idleMean) * 1e3;
    state.counters["budget_share"] = (worst - idleMean) / (1.0 / 60.0);
    state.counters["ratio"] = idleMean > 0 ? mean / idleMean : 0;
    state.counters["fibers"] = frames > 0 ? fibers / double(frames) : 0;
    state.counters["allocations"] = frames > 0 ? double(allocations) / double(frames) : 0;
    state.counters["frames"] = double(frames) / runs;
    state.counters["entry_frames"] = double(entryFrames) / runs;
    state.counters["entry_worst_ms"] = entryWorst * 1e3;
    state.counters["entry_collections"] = double(entryCollections) / runs;
}
// A cold playback, then five warm ones.
BENCHMARK(BM_StagePlaybackFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(6);
}  // namespace

BENCHMARK_MAIN();
