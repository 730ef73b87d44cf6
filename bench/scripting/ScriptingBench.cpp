// Script heap allocation against malloc/free, invocation through the backend
// against a direct call, and the UTF-8 <-> script string round trip.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "Runtime/Kelto/System/Object.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"

namespace
{
// Serves both halves of the script side: the allocation loop links instances through next, and the
// invocation pair calls Empty on one instance or passes it to a plain function.
class Small : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_MEMBER(int32_t, a);
    int32_t b;
    KELTO_MEMBER(Small*, next);
    KELTO_METHOD_DECL(void, Empty, ()) {}
};
}  // namespace

KELTO_DEFINE_IN(Small, "Bench.dll", "Bench", "Small")

namespace
{
// g_Setup is built during static initialization, so the script runtime is up before main runs the
// first benchmark.
struct Setup
{
    Setup() { Kelto::Initialize(); }
} g_Setup;

constexpr int kCollectEvery = 100000;

void BM_ScriptObjectAllocation(benchmark::State& state)
{
    int n = 0;
    Small* keep = nullptr;
    for (auto _ : state)
    {
        Small* s = Kelto::New<Small>();
        // A null link every 1024 objects cuts the chain, so what hangs on keep stays bounded. At
        // the first collection, after 100000 allocations, keep reaches 100000 - 97 * 1024 = 672
        // objects.
        s->next = (n & 1023) == 0 ? nullptr : keep;  // short chains, mostly garbage
        keep = s;
        // Runs inside the timed loop: the fixed 1000000 iterations include ten collections, so the
        // time per item carries its share of them.
        if (++n % kCollectEvery == 0)
            Kelto::Collect();
        benchmark::DoNotOptimize(s);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ScriptObjectAllocation)->Iterations(1000000);

struct Plain
{
    int32_t a;
    int32_t b;
    Plain* next;
};

void BM_MallocFree(benchmark::State& state)
{
    for (auto _ : state)
    {
        auto* p = static_cast<Plain*>(std::malloc(sizeof(Plain) + 16));
        // Lets the pointer escape, or the compiler could drop the malloc and free pair altogether.
        benchmark::DoNotOptimize(p);
        p->a = 1;
        std::free(p);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MallocFree)->Iterations(1000000);

void BM_InvokeEmptyMethod(benchmark::State& state)
{
    Small* s = Kelto::New<Small>();
    // Looked up once before the loop, so the search by name stays out of the timing.
    ScriptingMethod m = scripting_class_get_method_from_name(Kelto::ClassOf<Small>(), "Empty", 0);
    ScriptingException* exception = nullptr;
    for (auto _ : state)
        benchmark::DoNotOptimize(scripting_method_invoke(m, s, nullptr, &exception));
}
BENCHMARK(BM_InvokeEmptyMethod);

// noinline keeps a real call in the loop, and the use of s in the body keeps that call from being
// removed as having no effect.
__attribute__((noinline)) void EmptyDirect(Small* s)
{
    benchmark::DoNotOptimize(s);
}

void BM_DirectCall(benchmark::State& state)
{
    Small* s = Kelto::New<Small>();
    for (auto _ : state)
        EmptyDirect(s);
}
BENCHMARK(BM_DirectCall);

void BM_StringRoundTrip1KiB(benchmark::State& state)
{
    std::string text;
    while (text.size() < 1024)
        text += "Zuv \xC3\xA9t\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC ";
    // 61 repeats of the 17-byte phrase give 1037 bytes, cut here to 1023. That is 60 whole repeats
    // and three ASCII letters, so no multi-byte sequence is split; a changed phrase needs this
    // worked out again.
    text.resize(1024 - (1024 % 3));
    for (auto _ : state)
    {
        ScriptingString* s = scripting_string_new(text.data(), text.size());
        std::string back = scripting_cpp_string_for(s);
        benchmark::DoNotOptimize(back.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_StringRoundTrip1KiB);
}  // namespace

BENCHMARK_MAIN();
