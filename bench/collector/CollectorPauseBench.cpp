// Collection pauses inside frames: 600 frames of game-like garbage (short-lived
// strings, lists of numbers, message objects, and live records whose text is
// replaced) over a live heap of about 50 MB, each frame ending in the engine's
// end-of-frame memory maintenance, where the collector gets its slice.
//
// Reported per run: the frame times' maximum and 99th percentile, and the
// collector's share of them (a frame's time less the median time of the same
// frames with the collector disabled), as its maximum, 99th percentile and
// total over the run.
//
// Anchor: the same frames in the runtime's default stop-the-world mode
// (bench_collector); LUDRA_BENCH_COLLECTION=incremental runs them in the
// incremental mode, in a process of its own because the collector cannot
// leave that mode once in it.
#include <benchmark/benchmark.h>

#define GC_THREADS
#define GC_NO_THREAD_REDIRECTS
#include <gc/gc.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "Runtime/Kelto/System/Object.h"

using System::String;
using System::Collections::Generic::List;

namespace
{
class LiveRecord : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_MEMBER(int32_t, id);
    KELTO_MEMBER(String*, name);
    KELTO_MEMBER(List<int32_t>*, values);
    KELTO_MEMBER(LiveRecord*, next);
};

class FrameMessage : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_MEMBER(int32_t, kind);
    KELTO_MEMBER(int64_t, sender);
    KELTO_MEMBER(String*, text);
    KELTO_MEMBER(List<int32_t>*, targets);
};
}  // namespace

KELTO_DEFINE_IN(LiveRecord, "BenchCollector.dll", "Bench", "LiveRecord")
KELTO_DEFINE_IN(FrameMessage, "BenchCollector.dll", "Bench", "FrameMessage")

namespace
{
constexpr int32_t kRecords = 120000;  // four objects each: about 50 MB live
constexpr int32_t kFrames = 600;

bool IncrementalRun()
{
    const char* mode = std::getenv("LUDRA_BENCH_COLLECTION");
    return mode != nullptr && std::strcmp(mode, "incremental") == 0;
}

void Setup()
{
    static bool done = [] {
        Kelto::SetCollectionMode(IncrementalRun() ? Kelto::CollectionMode::kIncremental
                                                  : Kelto::CollectionMode::kStopTheWorld);
        Kelto::Initialize();
        return true;
    }();
    (void)done;
}

// The live heap, held by a static root.
Kelto::Array<LiveRecord*>* g_Live;

void BuildLiveHeap()
{
    g_Live = Kelto::Array<LiveRecord*>::New(kRecords);
    for (int32_t i = 0; i < kRecords; ++i)
    {
        LiveRecord* r = Kelto::New<LiveRecord>();
        r->id = i;
        r->name = Kelto::Str("record " + std::to_string(i) + " of the live heap, kept for the run");
        r->values = Kelto::New<List<int32_t>>(24);
        for (int32_t k = 0; k < 24; ++k)
            r->values->Add(i + k);
        r->next = i > 0 ? g_Live->Elements()[i - 1] : nullptr;
        g_Live->Elements()[i] = r;
    }
    Kelto::Collect();
}

// One frame's script work; returns something derived from all of it so that
// nothing can be left out.
int64_t FrameWork(int32_t frame)
{
    int64_t sum = 0;
    for (int32_t i = 0; i < 1500; ++i)
    {
        String* s = Kelto::Str("damage " + std::to_string(frame * 1500 + i) + " to the front row");
        sum += s->m_Length;
    }
    for (int32_t i = 0; i < 100; ++i)
    {
        auto* list = Kelto::New<List<int32_t>>();
        for (int32_t k = 0; k < 16; ++k)
            list->Add(frame + k);
        sum += list->get_Count();
    }
    for (int32_t i = 0; i < 300; ++i)
    {
        FrameMessage* m = Kelto::New<FrameMessage>();
        m->kind = i;
        m->sender = frame;
        m->text = Kelto::Str("turn message");
        m->targets = Kelto::New<List<int32_t>>(4);
        m->targets->Add(i);
        sum += m->targets->get_Count() + m->text->m_Length;
    }
    // Live records change: their pages are written while a mark is under way.
    for (int32_t i = 0; i < 500; ++i)
    {
        LiveRecord* r = g_Live->Elements()[(frame * 7919 + i * 389) % kRecords];
        r->name = Kelto::Str("renamed in frame " + std::to_string(frame));
        sum += r->id;
    }
    return sum;
}

double Percentile(std::vector<double> v, double p)
{
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}

double FrameMilliseconds(int32_t frame, int64_t& sink)
{
    auto start = std::chrono::steady_clock::now();
    sink += FrameWork(frame);
    GetMemoryManager().FrameMaintenance(false);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void BM_FramesOverLiveHeap(benchmark::State& state)
{
    Setup();
    state.SetLabel(Kelto::GetCollectionMode() == Kelto::CollectionMode::kIncremental ? "incremental"
                                                                                       : "stop-the-world");
    if (g_Live == nullptr)
        BuildLiveHeap();
    int64_t sink = 0;
    // The frames' own cost: the same frames with the collector held off.
    GC_disable();
    std::vector<double> mutator;
    for (int32_t f = 0; f < 60; ++f)
        mutator.push_back(FrameMilliseconds(f, sink));
    GC_enable();
    Kelto::Collect();
    const double work = Percentile(mutator, 0.5);
    std::vector<double> frames, pauses;
    for (auto _ : state)
    {
        frames.clear();
        pauses.clear();
        for (int32_t f = 0; f < kFrames; ++f)
        {
            double ms = FrameMilliseconds(f, sink);
            frames.push_back(ms);
            pauses.push_back(std::max(0.0, ms - work));
        }
    }
    benchmark::DoNotOptimize(sink);
    double total = 0;
    for (double p : pauses)
        total += p;
    GC_gcollect();
    state.counters["live_MB"] = static_cast<double>(GC_get_heap_size() - GC_get_free_bytes()) / (1 << 20);
    state.counters["work_ms"] = work;
    state.counters["frame_max_ms"] = Percentile(frames, 1.0);
    state.counters["frame_p99_ms"] = Percentile(frames, 0.99);
    state.counters["pause_max_ms"] = Percentile(pauses, 1.0);
    state.counters["pause_p99_ms"] = Percentile(pauses, 0.99);
    state.counters["collect_total_ms"] = total;
    state.counters["collections"] = static_cast<double>(GC_get_gc_no());
}
BENCHMARK(BM_FramesOverLiveHeap)->Iterations(1)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
