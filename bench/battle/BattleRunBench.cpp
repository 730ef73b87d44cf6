// Whole battles per second on one pinned core: the 6 v 6 campaign battle
// (Tests/fixtures/battle/campaign) with lives large enough that every harm
// is small, so each battle runs to the round cap (29 rounds, 348 turns):
// built from the decoded description, run headless and settled. The anchor
// is the battle's own attack count pushed through a bare loop of the hit,
// crit and block chances (with three draws of the same generator) and the
// damage arithmetic on the battlers' values, the work no battle can skip.
// Goal: 10,000 battles a second; the collector's bytes and the rule
// formulas' Lua calls per battle are reported.
#include <benchmark/benchmark.h>

#include <gc/gc.h>
#include <pthread.h>
#include <sched.h>
#include <time.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Tests/vask/zuv/battle/BattleTestSupport.h"
#include "Tests/vask/zuv/BattleConfigTestSupport.h"
#include "vask/core/MessageMapping.h"
#include "vask/core/ProtoEx.h"
#include "vask/dto/DTORegistration.h"
#include "vask/zuv/battle/BattleTeam.h"
#include "vask/zuv/battle/LocalBattleService.h"
#include "vask/zuv/battle/skill/ZuvSkillModel.h"
#include "vask/zuv/battle/ZuvBattlefield.h"

using namespace vask::zuv::battle;

namespace
{
double ThreadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

void PinToThisCore()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(sched_getcpu(), &set);
    pthread_setaffinity_np(pthread_self(), sizeof(set), &set);
}

dto::BattlefieldDTO* Decoded(dto::BattlefieldDTO* message)
{
    vask::core::BytesList* data = nullptr;
    vask::core::ProtoEx::Serialize(message, vask::core::ByteArray::New(1 << 20), 0, data);
    System::Object* back = nullptr;
    vask::core::ProtoEx::Deserialize(data->ToByteArray(), 0, back);
    return Kelto::Cast<dto::BattlefieldDTO>(back);
}

struct Values
{
    int32_t attack, phyDefend, stab, hit, avoid, crit, decrit, block, strike, critDamagePct, critDamage;
    int32_t damageIncPct, damageRedPct, damageRed;
};

// The generator's step, as the battle's: a 48-bit congruence, 31 bits out.
struct Lcg
{
    int64_t seed;
    int32_t Next(int32_t bound)
    {
        seed = (seed * 0x5DEECE66DLL + 0xBLL) & ((1LL << 48) - 1);
        return static_cast<int32_t>((seed >> 17) % bound);
    }
};

int32_t Chance(int32_t x, int32_t y, int32_t k, int32_t low, int32_t high)
{
    int32_t c = (x - x * y / (y + k)) * 10;
    return c < low ? low : c > high ? high : c;
}

// The judgement and damage of `attacks` attacks between the two sides.
int64_t BareAttacks(const std::vector<Values>& side, int64_t attacks, Lcg& draws)
{
    int64_t total = 0;
    for (int64_t i = 0; i < attacks; ++i)
    {
        const Values& r = side[static_cast<size_t>(i % 6)];
        const Values& t = side[static_cast<size_t>(6 + (i * 5) % 6)];
        if (draws.Next(10000) >= Chance(r.hit, t.avoid, 500, 2000, 10000))
            continue;
        const bool crit = draws.Next(10000) < Chance(r.crit, t.decrit, 200, 0, 8000);
        const bool block = draws.Next(10000) < Chance(t.block, r.strike, 500, 0, 8000);
        float scale = 1.0f - float(t.phyDefend) / float(t.phyDefend + 20000);
        scale = scale + float(r.stab) / float(r.stab + 10000);
        float f = float(r.attack) * scale;
        if (crit)
            f = f * (float(r.critDamagePct) / 10000.0f) + float(r.critDamage);
        else if (block)
            f = f * 0.5f;
        float rate = 1.0f + float(r.damageIncPct) / 10000.0f;
        rate = rate - float(t.damageRedPct) / 10000.0f;
        total += static_cast<int32_t>(rate * f + float(-t.damageRed));
    }
    return total;
}
}  // namespace

static void BM_BattlesToTheRoundCap(benchmark::State& state)
{
    PinToThisCore();
    vask::zuv::testing::DomainTestHost host;
    host.Register(Kelto::New<vask::zuv::basal::domain::ItemModelOwner>());
    if (!vask::zuv::testing::LoadCampaignRows(host))
    {
        state.SkipWithError("the campaign rows did not load");
        return;
    }
    // The message types register once a process; the runner calls this
    // function again for each measured run.
    static const bool typesRegistered = [] {
        dto::DTORegistration::Init();
        for (Kelto::ScriptClass* k : dto::DTORegistration::GetDTOTypes())
            vask::core::MessageMapping::RegistType(k);
        return true;
    }();
    (void)typesRegistered;
    Kelto::Handle<dto::BattlefieldDTO> message(Decoded(battletest::campaign::RoundCapBattlefield()));
    Kelto::Handle<LocalBattleService> service(Kelto::New<LocalBattleService>());

    // One traced battle for its shape: the attacks, the rounds, the values.
    int64_t attacks = 0;
    int32_t rounds = 0;
    std::vector<Values> side;
    service->get_OnOpened()->Add(LocalBattleService::OpenedEvent::Handler::FromLambda(
        [&](LocalBattleService::OpenedEvent::Info* info) {
            ZuvBattlefield* field = info->Args;
            field->GetEvent(BattlefieldEventType::ROUND_END)
                ->Add(ZuvBattlefield::FieldEvent::Handler::FromLambda([&](ZuvBattlefield::FieldEvent::Info*) { ++rounds; }));
            for (BattleTeam* team : {field->attackTeam, field->defendTeam})
            {
                auto* placed = team->get_FormationList()->get_Item(0)->get_TotalBattlerList();
                for (int32_t i = 0; i < placed->get_Count(); ++i)
                {
                    ZuvBattler* b = placed->get_Item(i);
                    side.push_back({b->attack, b->phyDefend, b->stab, b->hit, b->avoid, b->crit, b->decrit, b->block,
                                    b->strike, b->critDamagePct, b->critDamage, b->damageIncPct, b->damageRedPct,
                                    b->damageRed});
                    b->GetEvent(BattlerEventType::SKILL_HIT)
                        ->Add(ZuvBattler::BattlerEvent::Handler::FromLambda(
                            [&](ZuvBattler::BattlerEvent::Info*) { ++attacks; }));
                }
            }
        }));
    service->CreateBattle(message.Get(), 7);
    service->get_OnOpened()->RemoveAll();
    if (service->get_LastSettlement() == nullptr || !service->get_LastSettlement()->get_timeout() || rounds != 29)
    {
        state.SkipWithError("the battle did not run to the round cap");
        return;
    }

    double battleSeconds = 0, bareSeconds = 0;
    size_t bytes = 0;
    int64_t battles = 0, luaCalls = 0, checksum = 0;
    Lcg draws{7};
    for (auto _ : state)
    {
        const size_t before = GC_get_total_bytes();
        const int64_t callsBefore = vask::zuv::skill::ZuvSkillModel::get_LuaCalls();
        double start = ThreadSeconds();
        service->CreateBattle(message.Get(), static_cast<uint64_t>(battles));
        battleSeconds += ThreadSeconds() - start;
        luaCalls += vask::zuv::skill::ZuvSkillModel::get_LuaCalls() - callsBefore;
        bytes += GC_get_total_bytes() - before;
        checksum += service->get_LastSettlement()->get_mark();

        start = ThreadSeconds();
        checksum += BareAttacks(side, attacks, draws);
        bareSeconds += ThreadSeconds() - start;
        ++battles;
    }
    benchmark::DoNotOptimize(checksum);
    state.counters["battles_per_s"] = double(battles) / battleSeconds;
    state.counters["battle_us"] = battleSeconds / double(battles) * 1e6;
    state.counters["bare_us"] = bareSeconds / double(battles) * 1e6;
    state.counters["ratio"] = battleSeconds / bareSeconds;
    state.counters["attacks"] = double(attacks);
    state.counters["lua_calls"] = double(luaCalls) / double(battles);
    state.counters["gc_bytes"] = double(bytes) / double(battles);
}
// LUDRA_BATTLES=N runs exactly N timed battles (seeds 0 to N - 1) in one
// run, so that two builds counted under callgrind play the same battles.
static benchmark::internal::Benchmark* const kBattlesToTheRoundCap = [] {
    auto* bench = benchmark::RegisterBenchmark("BM_BattlesToTheRoundCap", BM_BattlesToTheRoundCap);
    bench->Unit(benchmark::kMillisecond);
    if (const char* battles = std::getenv("LUDRA_BATTLES"))
        bench->Iterations(std::max(1, std::atoi(battles)));
    return bench;
}();
