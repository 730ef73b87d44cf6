// The recorder's cost per motion: the campaign battle run to the round cap
// (Tests/fixtures/battle/campaign with lives a hundred times larger, 29
// rounds), built and simulated headless with the recorder listening and a
// stage filing its motions into passages (nothing plays), against the
// anchor: the same battle from the same seed, built and simulated with no
// listener at all. Both pay the build; only the first pays the events'
// arguments, the motions and the filing. Each battle is closed after its
// timing. Targets: at most 2 us a motion and 1.5x the bare battle; the
// collector's bytes per 10,000 motions are reported.
#include <benchmark/benchmark.h>

#include <gc/gc.h>
#include <time.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Tests/vask/zuv/battle/BattleTestSupport.h"
#include "Tests/vask/zuv/BattleConfigTestSupport.h"
#include "vask/zuv/battle/BattleUtil.h"
#include "vask/zuv/battle/builder/BattlefieldBuilder.h"
#include "vask/zuv/battle/LocalBattleService.h"
#include "vask/zuv/battle/ZuvBattlefield.h"
#include "vask/zuv/battlestage/battle/BattleRecorder.h"
#include "vask/zuv/battlestage/battle/BattleReport.h"
#include "vask/zuv/battlestage/BattleStage.h"
#include "vask/zuv/battlestage/Passage.h"

using namespace vask::zuv::battle;

namespace
{
double ThreadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

ZuvBattlefield* Built(dto::BattlefieldDTO* message, uint64_t seed)
{
    BattleUtil::ResetBuffID();
    BattleUtil::SetRandomSeed(seed);
    return builder::BattlefieldBuilder::Create()->SetBattlefieldDTO(message)->Build();
}

// A stage that files motions into passages without a battlefield or a loop.
vask::zuv::battlestage::BattleStage* FilingStage()
{
    auto* stage = Kelto::New<vask::zuv::battlestage::BattleStage>();
    stage->passageQueue = Kelto::New<vask::zuv::battlestage::BattleStage::PassageQueue>();
    return stage;
}

// The recorded battle's motion count; its battlefield, still to be closed,
// in field. Neither run is inlined, so that callgrind counts each apart.
[[gnu::noinline]] int32_t RunRecorded(dto::BattlefieldDTO* message, uint64_t seed, ZuvBattlefield*& field)
{
    field = Built(message, seed);
    // Created without a stage, so that the battle's creation builds none;
    // the filing stage takes the motions from then on.
    BattleRecorder* recorder = BattleRecorder::Create(field, message, nullptr);
    field->GetEvent(BattlefieldEventType::BATTLE_CREATED)
        ->Add(ZuvBattlefield::FieldEvent::Handler::FromLambda(
            [recorder](ZuvBattlefield::FieldEvent::Info*) { recorder->stage = FilingStage(); }));
    Kelto::New<HeadlessBattleFlow>(field)->Start(nullptr);
    recorder->Dispose();
    return recorder->get_Report()->get_Count();
}

// The battlefield, still to be closed.
[[gnu::noinline]] ZuvBattlefield* RunBare(dto::BattlefieldDTO* message, uint64_t seed)
{
    ZuvBattlefield* field = Built(message, seed);
    Kelto::New<HeadlessBattleFlow>(field)->Start(nullptr);
    return field;
}

// Closes a played battle outside the timing, as the battle service closes
// one: a battler that a rule script read is held by its Lua object until it
// is disposed, and through it the whole battle (the report with it), so a
// run that left its battles open would carry every earlier one and pay an
// ever larger collection, the recorded run, which allocates more, more often.
void Close(ZuvBattlefield* field)
{
    field->Dispose();
}
}  // namespace

static void BM_RecorderCostPerMotion(benchmark::State& state)
{
    vask::zuv::testing::DomainTestHost host;
    host.Register(Kelto::New<vask::zuv::basal::domain::ItemModelOwner>());
    if (!vask::zuv::testing::LoadCampaignRows(host))
    {
        state.SkipWithError("the campaign rows did not load");
        return;
    }
    Kelto::Handle<dto::BattlefieldDTO> message(battletest::campaign::RoundCapBattlefield());
    double recordedSeconds = 0, bareSeconds = 0;
    size_t recordedBytes = 0, bareBytes = 0;
    int64_t motions = 0, battles = 0;
    for (auto _ : state)
    {
        const uint64_t seed = static_cast<uint64_t>(battles);
        size_t before = GC_get_total_bytes();
        double start = ThreadSeconds();
        ZuvBattlefield* field = nullptr;
        motions += RunRecorded(message.Get(), seed, field);
        recordedSeconds += ThreadSeconds() - start;
        recordedBytes += GC_get_total_bytes() - before;
        Close(field);

        before = GC_get_total_bytes();
        start = ThreadSeconds();
        field = RunBare(message.Get(), seed);
        bareSeconds += ThreadSeconds() - start;
        bareBytes += GC_get_total_bytes() - before;
        Close(field);
        ++battles;
    }
    const double perMotion = (recordedSeconds - bareSeconds) / double(motions);
    state.counters["motions"] = double(motions) / double(battles);
    state.counters["us_per_motion"] = perMotion * 1e6;
    state.counters["ratio"] = recordedSeconds / bareSeconds;
    state.counters["recorded_ms"] = recordedSeconds / double(battles) * 1e3;
    state.counters["bare_ms"] = bareSeconds / double(battles) * 1e3;
    state.counters["bytes_per_10k_motions"] =
        (double(recordedBytes) - double(bareBytes)) / double(motions) * 10000.0;
}
// LUDRA_BATTLES=N runs exactly N battles of each kind (seeds 0 to N - 1) in
// one run, so that two builds counted under callgrind play the same battles.
static benchmark::internal::Benchmark* const kRecorderCostPerMotion = [] {
    auto* bench = benchmark::RegisterBenchmark("BM_RecorderCostPerMotion", BM_RecorderCostPerMotion);
    bench->Unit(benchmark::kMillisecond);
    if (const char* battles = std::getenv("LUDRA_BATTLES"))
        bench->Iterations(std::max(1, std::atoi(battles)));
    return bench;
}();
