// Allocate/free pairs through the memory manager, per label, against the
// system heap, for sizes of 16 B to 64 KiB, on one thread and on four.
//
// Anchor: malloc/free of the same size in the same shape of loop. Both sides
// run with the same population of live blocks around them (a few thousand
// blocks of mixed sizes held by each thread, as a running game holds), so
// neither allocator is measured on an empty heap where every structure sits
// in one cache line. The four-thread cases run the pairs on every thread at
// once and report wall time per pair, so contention shows.
#include "Runtime/Allocator/MemoryManager.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

namespace
{
constexpr int kLiveBlocks = 4096;

// The main allocators are made only by the process's first thread, so the
// manager is started before any benchmark runs (a four-thread case that came
// first would otherwise start it from a worker and measure the fallback heap).
const bool gManagerStarted = [] {
    if (!GetMemoryManager().IsActive())
        MemoryManager::StaticInitialize();
    return true;
}();

void EnsureManager()
{
    benchmark::DoNotOptimize(gManagerStarted);
}

size_t LiveSize(int i)
{
    return size_t(16) << (unsigned(i) * 7u % 10u);  // 16 B to 8 KiB
}

// The blocks a thread holds while it measures; freed when the run ends.
struct SystemLive
{
    SystemLive()
    {
        for (int i = 0; i < kLiveBlocks; ++i)
            blocks.push_back(std::malloc(LiveSize(i)));
    }
    ~SystemLive()
    {
        for (void* p : blocks)
            std::free(p);
    }
    std::vector<void*> blocks;
};

// Temporary labels serve short-lived stacks of blocks; they get no population.
template <MemLabelId Label>
struct LabelLive
{
    LabelLive()
    {
        if (Label == kMemTempAlloc || Label == kMemTempJobAlloc)
            return;
        for (int i = 0; i < kLiveBlocks; ++i)
            blocks.push_back(malloc_internal(LiveSize(i), 16, Label, 0, "", __LINE__));
    }
    ~LabelLive()
    {
        for (auto it = blocks.rbegin(); it != blocks.rend(); ++it)
            free_alloc_internal(*it, Label);
    }
    std::vector<void*> blocks;
};

// Every thread of the run sets itself up as engine threads do.
struct ThreadScope
{
    explicit ThreadScope(const benchmark::State& state) : engineThread(state.thread_index() != 0)
    {
        if (engineThread)
            GetMemoryManager().ThreadInitialize(0);
    }
    ~ThreadScope()
    {
        if (engineThread)
            GetMemoryManager().ThreadCleanup();
    }
    bool engineThread;
};

void BM_SystemMallocFree(benchmark::State& state)
{
    const size_t size = static_cast<size_t>(state.range(0));
    SystemLive live;
    for (auto _ : state)
    {
        void* p = std::malloc(size);
        benchmark::DoNotOptimize(p);
        std::free(p);
    }
    state.SetItemsProcessed(state.iterations());
}

template <MemLabelId Label>
void BM_LabelPair(benchmark::State& state)
{
    EnsureManager();
    ThreadScope scope(state);
    const size_t size = static_cast<size_t>(state.range(0));
    LabelLive<Label> live;
    for (auto _ : state)
    {
        void* p = malloc_internal(size, 16, Label, 0, "", __LINE__);
        benchmark::DoNotOptimize(p);
        free_alloc_internal(p, Label);
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_GlobalNewDelete(benchmark::State& state)
{
    EnsureManager();
    ThreadScope scope(state);
    const size_t size = static_cast<size_t>(state.range(0));
    LabelLive<kMemNewDelete> live;
    for (auto _ : state)
    {
        void* p = ::operator new(size);
        benchmark::DoNotOptimize(p);
        ::operator delete(p);
    }
    state.SetItemsProcessed(state.iterations());
}

void Sizes(benchmark::internal::Benchmark* b)
{
    for (long size : {16, 256, 4096, 65536})
        b->Arg(size);
}

// The same pairs on four threads at once; time is wall time per pair per thread.
void FourThreads(benchmark::internal::Benchmark* b)
{
    Sizes(b);
    b->Threads(4)->UseRealTime();
}
}

BENCHMARK(BM_SystemMallocFree)->Apply(Sizes);
BENCHMARK(BM_LabelPair<kMemDefault>)->Apply(Sizes)->Name("Default");
BENCHMARK(BM_LabelPair<kMemBaseObject>)->Apply(Sizes)->Name("BaseObject");
BENCHMARK(BM_LabelPair<kMemTexture>)->Apply(Sizes)->Name("Texture");
BENCHMARK(BM_LabelPair<kMemNewDelete>)->Apply(Sizes)->Name("NewDelete");
BENCHMARK(BM_LabelPair<kMemTempAlloc>)->Apply(Sizes)->Name("TempAlloc");
BENCHMARK(BM_LabelPair<kMemTempJobAlloc>)->Apply(Sizes)->Name("TempJobAlloc");
BENCHMARK(BM_GlobalNewDelete)->Apply(Sizes);

BENCHMARK(BM_SystemMallocFree)->Apply(FourThreads)->Name("SystemMallocFree/4threads");
BENCHMARK(BM_LabelPair<kMemDefault>)->Apply(FourThreads)->Name("Default/4threads");
BENCHMARK(BM_LabelPair<kMemNewDelete>)->Apply(FourThreads)->Name("NewDelete/4threads");

BENCHMARK_MAIN();
