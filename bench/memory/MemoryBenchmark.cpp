// Allocate/free pairs through the memory manager, per label, against the
// system heap. Sizes 16 B to 64 KiB.
#include "Runtime/Allocator/MemoryManager.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace
{
void EnsureManager()
{
    if (!GetMemoryManager().IsActive())
        MemoryManager::StaticInitialize();
}

void BM_SystemMallocFree(benchmark::State& state)
{
    const size_t size = static_cast<size_t>(state.range(0));
    for (auto _ : state)
    {
        void* p = std::malloc(size);
        benchmark::DoNotOptimize(p);
        std::free(p);
    }
}

template <MemLabelId Label>
void BM_LabelPair(benchmark::State& state)
{
    EnsureManager();
    const size_t size = static_cast<size_t>(state.range(0));
    for (auto _ : state)
    {
        void* p = malloc_internal(size, 16, Label, 0, "", __LINE__);
        benchmark::DoNotOptimize(p);
        free_alloc_internal(p, Label);
    }
}

void BM_GlobalNewDelete(benchmark::State& state)
{
    EnsureManager();
    const size_t size = static_cast<size_t>(state.range(0));
    for (auto _ : state)
    {
        void* p = ::operator new(size);
        benchmark::DoNotOptimize(p);
        ::operator delete(p);
    }
}

void Sizes(benchmark::internal::Benchmark* b)
{
    for (long size : {16, 256, 4096, 65536})
        b->Arg(size);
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

BENCHMARK_MAIN();
