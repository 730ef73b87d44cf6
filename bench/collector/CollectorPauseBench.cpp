// Collection pauses inside frames: 600 frames of game-like script work over a
// live heap of about 50 MB (120,000 records of four objects each), each frame
// making about 200 KB of garbage (short-lived strings, lists of numbers,
// message objects) and 50 pointer writes into old records, and ending in the
// engine's end-of-frame memory maintenance, where the collector gets its
// slice.
//
// Reported per mode, CPU time of the frame's thread (the collector marks on
// it, with one marker) and wall time beside it:
// - stop: the world stopped for the collector (the collector's stop events),
//   the longest and the 99th percentile over the frames of each frame's
//   longest stop;
// - gc: the collector's share of a frame, everything it did in the frame
//   (stops, slices, marking inside allocations), as the frame's time less the
//   median time of the same frames with the collector held off: maximum,
//   99th percentile and mean per frame.
//
// Anchor: the same frames in the runtime's stop-the-world mode, run beside
// the incremental mode in the same program run.
//
// Growing: the incremental mode's frames while the heap grows past the bound
// on its growth: in each of the first 300 frames the program also keeps 500
// new records in an array of their own (about 170 KB a frame, 10 MB a
// second at 60 frames a second) on a list of such arrays, so the live heap
// grows from 50 to about 100 MB in 5 s and then stays, and the full
// collections the growth asks for, and the held collector's bound on what
// may be allocated between collections, fall inside frames. Its figures are
// those above; the worst frame's stop is held to 2 ms. The mode is chosen before the
// runtime starts and cannot change in a process, so each mode runs in a child
// process of its own and hands its figures back through a pipe.
#include <benchmark/benchmark.h>

#define GC_THREADS
#define GC_NO_THREAD_REDIRECTS
#include <gc/gc.h>

#include <time.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "Runtime/Kelto/System/Object.h"
#include "bench/MeasureInChild.h"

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
constexpr int32_t kOldWrites = 50;
// Records kept a frame while the heap grows (about 170 KB), and the frames
// that keep them.
constexpr int32_t kGrownRecordsPerFrame = 500;
constexpr int32_t kGrowingFrames = 300;

// The live heap, held by a static root, and what a growing run adds to it.
Kelto::Array<LiveRecord*>* g_Live;
List<Kelto::Array<LiveRecord*>*>* g_Grown;

LiveRecord* NewRecord(int32_t i, LiveRecord* next)
{
    LiveRecord* r = Kelto::New<LiveRecord>();
    r->id = i;
    r->name = Kelto::Str("record " + std::to_string(i) + " of the live heap, kept for the run");
    r->values = Kelto::New<List<int32_t>>(24);
    for (int32_t k = 0; k < 24; ++k)
        r->values->Add(i + k);
    r->next = next;
    return r;
}

void BuildLiveHeap()
{
    g_Live = Kelto::Array<LiveRecord*>::New(kRecords);
    for (int32_t i = 0; i < kRecords; ++i)
        g_Live->Elements()[i] = NewRecord(i, i > 0 ? g_Live->Elements()[i - 1].Get() : nullptr);
    g_Grown = Kelto::New<List<Kelto::Array<LiveRecord*>*>>();
}

void GrowLiveHeap(int32_t frame)
{
    if (frame >= kGrowingFrames)
        return;
    auto* kept = Kelto::Array<LiveRecord*>::New(kGrownRecordsPerFrame);
    for (int32_t i = 0; i < kGrownRecordsPerFrame; ++i)
        kept->Elements()[i] = NewRecord(frame * kGrownRecordsPerFrame + i, nullptr);
    g_Grown->Add(kept);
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
    // Old records get new objects while a mark may be under way.
    for (int32_t i = 0; i < kOldWrites; ++i)
    {
        LiveRecord* r = g_Live->Elements()[(frame * 7919 + i * 389) % kRecords];
        r->name = Kelto::Str("renamed in frame " + std::to_string(frame));
        sum += r->id;
    }
    return sum;
}

double Now(clockid_t clock)
{
    timespec t;
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// The collector's stops, from its events: the longest of the current frame.
struct StopClock
{
    double cpuStart = 0, wallStart = 0;
    double frameCpu = 0, frameWall = 0;
    int32_t stops = 0;
};
StopClock g_Stops;
// The runtime's own callback, which counts the marks begun: told of every event too.
GC_on_collection_event_proc g_RuntimeEvents = nullptr;

void OnCollectionEvent(GC_EventType event)
{
    if (g_RuntimeEvents != nullptr)
        g_RuntimeEvents(event);
    if (event == GC_EVENT_PRE_STOP_WORLD)
    {
        g_Stops.cpuStart = Now(CLOCK_THREAD_CPUTIME_ID);
        g_Stops.wallStart = Now(CLOCK_MONOTONIC);
    }
    else if (event == GC_EVENT_POST_START_WORLD)
    {
        g_Stops.frameCpu = std::max(g_Stops.frameCpu, Now(CLOCK_THREAD_CPUTIME_ID) - g_Stops.cpuStart);
        g_Stops.frameWall = std::max(g_Stops.frameWall, Now(CLOCK_MONOTONIC) - g_Stops.wallStart);
        ++g_Stops.stops;
    }
}

struct FrameTimes
{
    double cpu, wall;
};

FrameTimes RunFrame(int32_t frame, int64_t& sink, bool grow)
{
    const double cpu = Now(CLOCK_THREAD_CPUTIME_ID), wall = Now(CLOCK_MONOTONIC);
    sink += FrameWork(frame);
    if (grow)
        GrowLiveHeap(frame);
    GetMemoryManager().FrameMaintenance(false);
    return {Now(CLOCK_THREAD_CPUTIME_ID) - cpu, Now(CLOCK_MONOTONIC) - wall};
}

double Percentile(std::vector<double> v, double p)
{
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}

double Median(const std::vector<FrameTimes>& frames, double FrameTimes::* field)
{
    std::vector<double> v;
    for (const FrameTimes& f : frames)
        v.push_back(f.*field);
    return Percentile(v, 0.5);
}

// The figures a mode's child hands back, in counter order.
const char* const kCounters[] = {"stop_max_cpu_ms", "stop_p99_cpu_ms", "stop_max_wall_ms", "stop_p99_wall_ms",
                                 "gc_max_cpu_ms",   "gc_p99_cpu_ms",   "gc_mean_cpu_ms",   "gc_max_wall_ms",
                                 "gc_p99_wall_ms",  "gc_mean_wall_ms", "stops",            "collections",
                                 "live_MB",         "heap_MB",         "work_cpu_ms"};
constexpr size_t kCounterCount = sizeof(kCounters) / sizeof(kCounters[0]);

void MeasureMode(Kelto::CollectionMode mode, bool grow, double (&out)[kCounterCount])
{
    Kelto::SetCollectionMode(mode);
    Kelto::Initialize();
    BuildLiveHeap();
    Kelto::Collect();
    int64_t sink = 0;
    // The frames' own cost: the same frames with the collector held off (the
    // records a growing frame keeps are let go again).
    GC_disable();
    std::vector<FrameTimes> mutator;
    for (int32_t f = 0; f < 60; ++f)
        mutator.push_back(RunFrame(f, sink, grow));
    GC_enable();
    g_Grown->Clear();
    Kelto::Collect();
    const double workCpu = Median(mutator, &FrameTimes::cpu), workWall = Median(mutator, &FrameTimes::wall);

    g_RuntimeEvents = GC_get_on_collection_event();
    GC_set_on_collection_event(&OnCollectionEvent);
    const GC_word collectionsBefore = GC_get_gc_no();
    std::vector<double> stopCpu, stopWall, gcCpu, gcWall;
    double totalCpu = 0, totalWall = 0;
    int32_t stops = 0;
    for (int32_t f = 0; f < kFrames; ++f)
    {
        g_Stops.frameCpu = g_Stops.frameWall = 0;
        g_Stops.stops = 0;
        FrameTimes t = RunFrame(f, sink, grow);
        stopCpu.push_back(g_Stops.frameCpu);
        stopWall.push_back(g_Stops.frameWall);
        stops += g_Stops.stops;
        gcCpu.push_back(std::max(0.0, t.cpu - workCpu));
        gcWall.push_back(std::max(0.0, t.wall - workWall));
        totalCpu += gcCpu.back();
        totalWall += gcWall.back();
    }
    GC_set_on_collection_event(g_RuntimeEvents);
    const double collections = static_cast<double>(GC_get_gc_no() - collectionsBefore);
    benchmark::DoNotOptimize(sink);
    const double heap = static_cast<double>(GC_get_heap_size()) / (1 << 20);
    Kelto::Collect();
    const double live = static_cast<double>(GC_get_heap_size() - GC_get_free_bytes()) / (1 << 20);
    const double figures[kCounterCount] = {
        Percentile(stopCpu, 1.0), Percentile(stopCpu, 0.99), Percentile(stopWall, 1.0), Percentile(stopWall, 0.99),
        Percentile(gcCpu, 1.0),   Percentile(gcCpu, 0.99),   totalCpu / kFrames,         Percentile(gcWall, 1.0),
        Percentile(gcWall, 0.99), totalWall / kFrames,       static_cast<double>(stops), collections,
        live,                     heap,                      workCpu};
    std::copy(std::begin(figures), std::end(figures), out);
}

void BM_FramesOverLiveHeap(benchmark::State& state, Kelto::CollectionMode mode, bool grow)
{
    double figures[kCounterCount] = {};
    for (auto _ : state)
    {
        if (!bench::MeasureInChild([mode, grow](double (&f)[kCounterCount]) { MeasureMode(mode, grow, f); }, figures))
        {
            state.SkipWithError("the measuring child failed");
            return;
        }
    }
    for (size_t i = 0; i < kCounterCount; ++i)
        state.counters[kCounters[i]] = figures[i];
}
BENCHMARK_CAPTURE(BM_FramesOverLiveHeap, stop_the_world, Kelto::CollectionMode::kStopTheWorld, false)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FramesOverLiveHeap, incremental, Kelto::CollectionMode::kIncremental, false)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FramesOverLiveHeap, incremental_growing, Kelto::CollectionMode::kIncremental, true)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
