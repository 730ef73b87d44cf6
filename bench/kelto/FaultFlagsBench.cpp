// What compiling script code for null references costs: the same loops over
// 10,000 units compiled with the script code options (-fnon-call-exceptions
// -fno-delete-null-pointer-checks: loads may throw, null tests stay) and,
// the anchor, without them (target: within 5%). The loops are in files of
// their own (FaultFlagsOn.cpp, FaultFlagsOff.cpp) built from one source, so
// both have the same code and the same objects in the same layout; the units
// are read from the array on every pass and the result is consumed.
#include <benchmark/benchmark.h>

#include "bench/kelto/FaultFlagsLoops.h"

KELTO_DEFINE_IN(faultbench::Unit, "Bench.dll", "Bench", "FaultUnit")

namespace
{
using faultbench::Unit;

constexpr int32_t kUnits = 10000;

Kelto::Array<Unit*>* MakeUnits()
{
    Kelto::Initialize();
    auto* units = Kelto::Array<Unit*>::New(kUnits);
    for (int32_t i = 0; i < kUnits; ++i)
    {
        Unit* u = Kelto::New<Unit>();
        u->hp = 100 + i % 50;
        u->armor = i % 7;
        units->Elements()[i] = u;
    }
    for (int32_t i = 0; i < kUnits; ++i)
        units->Elements()[i]->target = units->Elements()[(i + 1) % kUnits];
    return units;
}

template <int64_t (*Loop)(Kelto::Array<Unit*>*)>
void Run(benchmark::State& state)
{
    Kelto::Handle<Kelto::Array<Unit*>> units(MakeUnits());
    Kelto::Array<Unit*>* array = units.Get();
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(array);
        benchmark::DoNotOptimize(Loop(array));
    }
    state.SetItemsProcessed(state.iterations() * kUnits);
}

void BM_FieldLoopPlainOptions(benchmark::State& state)
{
    Run<&faultbench::SumFields<faultbench::PlainOptions>>(state);
}
void BM_FieldLoopScriptOptions(benchmark::State& state)
{
    Run<&faultbench::SumFields<faultbench::ScriptOptions>>(state);
}
void BM_CallLoopPlainOptions(benchmark::State& state)
{
    Run<&faultbench::ExchangeBlows<faultbench::PlainOptions>>(state);
}
void BM_CallLoopScriptOptions(benchmark::State& state)
{
    Run<&faultbench::ExchangeBlows<faultbench::ScriptOptions>>(state);
}
BENCHMARK(BM_FieldLoopPlainOptions);
BENCHMARK(BM_FieldLoopScriptOptions);
BENCHMARK(BM_CallLoopPlainOptions);
BENCHMARK(BM_CallLoopScriptOptions);
}  // namespace
