// A battler's value reads. `Attack` of a battler holding 6 buffs of 3
// statuses each (18 values: the four attack kinds and two others) sums every
// held buff's statuses afresh on each read, through the kinds' overlays,
// and applies the percent form. The anchor is a plain loop summing the same
// 18 int32 values by kind from a flat array and applying the percent form
// once, in the same float steps. Target: within 20x; the collector's bytes
// per read are reported.
#include <benchmark/benchmark.h>

#include <gc/gc.h>
#include <time.h>

#include <cstdint>

#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Runtime/Kelto/Runtime/KeltoContainers.h"
#include "Tests/vask/zuv/battle/BattleTestDefinitions.h"
#include "vask/zuv/battle/ZuvBattler.h"

using vask::zuv::battle::ZuvBattler;
using vask::zuv::skill::StatusKind;

namespace
{
constexpr int32_t kReads = 10000;

double ThreadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

struct PlainStatus
{
    StatusKind kind;
    int32_t value;
};

// The 18 statuses, three per buff.
constexpr PlainStatus kStatuses[6][3] = {
    {{StatusKind::P_ATTACK, 50}, {StatusKind::P_ATTACK_PCT, 1000}, {StatusKind::P_CURE, 30}},
    {{StatusKind::N_ATTACK, 20}, {StatusKind::N_ATTACK_PCT, 500}, {StatusKind::P_HIT, 10}},
    {{StatusKind::P_ATTACK, 5}, {StatusKind::P_CRIT, 100}, {StatusKind::N_CURE, 7}},
    {{StatusKind::P_ATTACK_PCT, 200}, {StatusKind::N_HIT, 3}, {StatusKind::P_BLOCK, 40}},
    {{StatusKind::N_ATTACK, 1}, {StatusKind::P_AVOID, 9}, {StatusKind::P_STAB, 11}},
    {{StatusKind::N_ATTACK_PCT, 100}, {StatusKind::P_DECRIT, 4}, {StatusKind::P_STRIKE, 6}},
};

int32_t PlainAttack(int32_t base, const PlainStatus (&statuses)[6][3])
{
    int32_t p = 0, n = 0, pPct = 0, nPct = 0;
    for (const auto& buff : statuses)
        for (const PlainStatus& s : buff)
        {
            p += s.kind == StatusKind::P_ATTACK ? s.value : 0;
            n += s.kind == StatusKind::N_ATTACK ? s.value : 0;
            pPct += s.kind == StatusKind::P_ATTACK_PCT ? s.value : 0;
            nPct += s.kind == StatusKind::N_ATTACK_PCT ? s.value : 0;
        }
    float t = 1.0f + static_cast<float>(pPct) / 10000.0f;
    t = t - static_cast<float>(nPct) / 10000.0f;
    t = t * static_cast<float>(base);
    t = static_cast<float>(p) + t;
    t = t - static_cast<float>(n);
    return static_cast<int32_t>(t);
}
}  // namespace

static void BM_BattlerAttackOverPlainSum(benchmark::State& state)
{
    Kelto::Initialize();
    Kelto::Handle<ZuvBattler> battler(Kelto::New<ZuvBattler>());
    battler->attack = 1000;
    battler->hp = 100;
    battler->maxHP = 100;
    for (int32_t b = 0; b < 6; ++b)
    {
        const auto& s = kStatuses[b];
        battler->AddBuff(battletest::FakeStatusBuff::Make(
            b + 1, {{s[0].kind, s[0].value}, {s[1].kind, s[1].value}, {s[2].kind, s[2].value}}));
    }
    const int32_t expected = PlainAttack(1000, kStatuses);
    double battlerSeconds = 0, plainSeconds = 0;
    size_t bytes = 0;
    int64_t reads = 0;
    int64_t sum = 0;
    for (auto _ : state)
    {
        const size_t before = GC_get_total_bytes();
        double start = ThreadSeconds();
        for (int32_t i = 0; i < kReads; ++i)
            sum += battler->get_Attack();
        battlerSeconds += ThreadSeconds() - start;
        bytes += GC_get_total_bytes() - before;

        start = ThreadSeconds();
        for (int32_t i = 0; i < kReads; ++i)
        {
            benchmark::DoNotOptimize(kStatuses);
            sum += PlainAttack(1000, kStatuses);
        }
        plainSeconds += ThreadSeconds() - start;
        reads += kReads;
    }
    benchmark::DoNotOptimize(sum);
    if (battler->get_Attack() != expected)
        state.SkipWithError("the battler's attack differs from the plain sum");
    state.counters["battler_ns"] = battlerSeconds / double(reads) * 1e9;
    state.counters["plain_ns"] = plainSeconds / double(reads) * 1e9;
    state.counters["ratio"] = battlerSeconds / plainSeconds;
    state.counters["gc_bytes_per_read"] = double(bytes) / double(reads);
}
BENCHMARK(BM_BattlerAttackOverPlainSum)->Unit(benchmark::kMillisecond);
