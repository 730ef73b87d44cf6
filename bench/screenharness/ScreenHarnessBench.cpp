// What the screen harness adds to a frame: a harness frame of a 200-widget
// scene (each widget a sprite, a box collider and a recorder behaviour; a
// camera and a looping source beside them) with every log on, against the
// bare player loop of the same scene on the recording device.
//
// Anchor: PlayerLoop itself on the same running engine, with the harness's
// logs off (no observers, the device keeping its draws with their indices,
// as the headless player runs it; each frame lets go of its draws, as the
// harness's frame does), so the difference is the shell's frame around the
// loop plus the logging. Each anchor frame moves the host's clock on by one
// refresh first, as a harness frame does: a frame without time steps no
// physics and mixes no sound, which the harness's frames do. Both run on
// the main thread alone (no job workers), and the sound kit mixes inside its
// update on both, so the main thread's CPU time is the whole cost; the
// anchor keeps the kit's recording of the one playing channel (a couple of
// formatted lines a frame), which the harness cannot turn off at run time.
// Both are timed in one benchmark, runs of each in turn, so that the
// machine's load falls on both alike; the ratio counter is harness over
// bare, and the fixed steps and sound frames each kind's frames ran are
// counters beside it (the same on both, or the comparison is not fair).
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "Platform/Native/UIKit/Host.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/GfxDevice/recording/RecordingGfxDevice.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Tests/ScreenHarness/ScreenHarness.h"

namespace
{
std::string WidgetScene()
{
    std::string text =
        "object 1 GameObject\nset name Eye\nset active 1\nref component 2\nref component 3\n"
        "object 2 Transform\nset position 0 0 -10\nobject 3 Camera\n"
        "object 4 Sprite\nset name Face\nset rect 0 0 32 32\nset pixelsToUnits 32\n"
        "set vertices -0.5 -0.5 0 0.5 -0.5 0 0.5 0.5 0 -0.5 0.5 0\nset indices 0 1 2 0 2 3\nref texture 5\n"
        "object 5 Texture2D\nset builtin Soft.psd\n"
        "object 6 Material\nset name Face\nref shader 7\nobject 7 Shader\nset builtin Sprites-Default.shader\n"
        "object 8 GameObject\nset name Music\nset active 1\nref component 9\nref component 10\n"
        "object 9 Transform\nobject 10 AudioSource\nset spatialBlend 0\nset loop 1\nset playOnAwake 1\nref clip 11\n"
        "object 11 AudioClip\nset name Theme\nset resource TONE\n";
    for (int i = 0; i < 200; ++i)
    {
        const int id = 100 + i * 10;
        char widget[640];
        std::snprintf(widget, sizeof widget,
                      "object %d GameObject\nset name W%d\nset active 1\nref component %d\nref component %d\n"
                      "ref component %d\nref component %d\n"
                      "object %d Transform\nset position %g %g 0\nset scale 0.4 0.4 1\n"
                      "object %d BoxCollider\nset size 1 1 0\n"
                      "object %d SpriteRenderer\nref sprite 4\nref material 6\n"
                      "behaviour %d Vask.dll Tests EventRecorder\n",
                      id, i, id + 1, id + 2, id + 3, id + 4, id + 1, -7.0 + (i % 20) * 0.7, -4.0 + (i / 20) * 0.8,
                      id + 2, id + 3, id + 4);
        text += widget;
    }
    return text;
}

// Display refreshes a frame of the player takes (its frame interval), as
// the harness's first frames ran.
int gRefreshesPerFrame = 1;

ScreenHarness* StartOnce()
{
    static ScreenHarness* harness = [] {
        ScreenHarnessOptions options;
        options.jobWorkers = 0;
        ScreenHarness& started = ScreenHarness::Prepare(options);
        std::string scene = WidgetScene();
        scene.replace(scene.find("TONE"), 4, started.WriteTone("theme", 60.0f));
        started.Build(scene.c_str());
        started.Launch();
        started.RunFrames(1);
        const double first = started.Host().Now();
        started.RunFrames(4);
        gRefreshesPerFrame =
            std::max(1, int(std::lround((started.Host().Now() - first) * HeadlessHost::kRefreshRate / 4.0)));
        return started.Failures() == 0 ? &started : nullptr;
    }();
    return harness;
}

double ThreadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// Frames of each kind in a run: the fixed step (0.02 s) falls five times in
// every 0.1 s, six refreshes, so that a run of six frames gives each kind
// the same steps whatever frame it starts on (single frames in turn would
// leave a frame without a step always to the same kind).
constexpr int kFramesEach = 6;

// One frame of the bare player loop, the clock moved on as far as a harness
// frame moves it.
void BareFrame(ScreenHarness& harness, RecordingGfxDevice& device)
{
    for (int i = 0; i < gRefreshesPerFrame; ++i)
        harness.Host().AdvanceClock();
    PlayerLoop(false, true, nullptr);
    device.ClearLog();
}

// What a run of frames did that takes time: fixed steps and sound frames mixed.
struct Work
{
    double fixedSeconds = 0;
    uint64_t soundFrames = 0;
};

Work WorkSoFar()
{
    Work work;
    work.fixedSeconds = GetTimeManager().GetFixedTime();
    unsigned int high = 0, low = 0;
    if (FMOD::System* system = GetAudioManager().GetFMODSystem())
        system->getDSPClock(&high, &low);
    work.soundFrames = (uint64_t(high) << 32) | low;
    return work;
}

void AddWork(Work& into, const Work& before)
{
    const Work now = WorkSoFar();
    into.fixedSeconds += now.fixedSeconds - before.fixedSeconds;
    into.soundFrames += now.soundFrames - before.soundFrames;
}

void BM_HarnessFrameOverBarePlayerLoop200Widgets(benchmark::State& state)
{
    ScreenHarness* harness = StartOnce();
    if (harness == nullptr)
    {
        state.SkipWithError("the harness did not start");
        return;
    }
    // The bare player's device keeps every draw; here each frame lets go of
    // its draws, as the harness's does, so that neither grows.
    auto* device = static_cast<RecordingGfxDevice*>(&GetGfxDevice());
    double bare = 0, logged = 0, quiet = 0;
    Work bareWork, loggedWork;
    int64_t frames = 0;
    for (auto _ : state)
    {
        harness->SetLogging(false);
        Work before = WorkSoFar();
        double start = ThreadSeconds();
        for (int i = 0; i < kFramesEach; ++i)
            BareFrame(*harness, *device);
        bare += ThreadSeconds() - start;
        AddWork(bareWork, before);

        start = ThreadSeconds();
        harness->RunFrames(kFramesEach);
        quiet += ThreadSeconds() - start;

        harness->SetLogging(true);
        before = WorkSoFar();
        start = ThreadSeconds();
        harness->RunFrames(kFramesEach);
        logged += ThreadSeconds() - start;
        AddWork(loggedWork, before);
        frames += kFramesEach;
        // The logs' room is fixed; emptying them costs two stores each.
        if (DrawCalls().Count() > 100000)
            for (const ScreenLog* log : {&Events(), &DrawCalls(), &Sounds(), &Tweens()})
                log->Clear();
    }
    state.counters["bare_us"] = bare / double(frames) * 1e6;
    state.counters["harness_us"] = logged / double(frames) * 1e6;
    state.counters["ratio"] = logged / bare;
    state.counters["unlogged_us"] = quiet / double(frames) * 1e6;
    const double step = GetTimeManager().GetFixedDeltaTime();
    state.counters["bare_fixed_steps_per_frame"] = bareWork.fixedSeconds / step / double(frames);
    state.counters["harness_fixed_steps_per_frame"] = loggedWork.fixedSeconds / step / double(frames);
    state.counters["bare_sound_frames_per_frame"] = double(bareWork.soundFrames) / double(frames);
    state.counters["harness_sound_frames_per_frame"] = double(loggedWork.soundFrames) / double(frames);
    const int32_t last = DrawCalls().Frame(DrawCalls().Count() - 1);
    int lastDraws = 0;
    for (int i = DrawCalls().Count() - 1; i >= 0 && DrawCalls().Frame(i) == last; --i)
        ++lastDraws;
    state.counters["draws_per_frame"] = lastDraws;
}
BENCHMARK(BM_HarnessFrameOverBarePlayerLoop200Widgets)->Unit(benchmark::kMicrosecond);

// Each alone, for instruction counts (callgrind) of one kind of frame.
void BM_BarePlayerLoop200Widgets(benchmark::State& state)
{
    ScreenHarness* harness = StartOnce();
    if (harness == nullptr)
    {
        state.SkipWithError("the harness did not start");
        return;
    }
    harness->SetLogging(false);
    auto* device = static_cast<RecordingGfxDevice*>(&GetGfxDevice());
    for (auto _ : state)
        BareFrame(*harness, *device);
}
BENCHMARK(BM_BarePlayerLoop200Widgets)->Unit(benchmark::kMicrosecond);

void BM_HarnessFrame200Widgets(benchmark::State& state)
{
    ScreenHarness* harness = StartOnce();
    if (harness == nullptr)
    {
        state.SkipWithError("the harness did not start");
        return;
    }
    harness->SetLogging(true);
    for (auto _ : state)
    {
        harness->RunFrames(1);
        if (DrawCalls().Count() > 100000)
            for (const ScreenLog* log : {&Events(), &DrawCalls(), &Sounds(), &Tweens()})
                log->Clear();
    }
}
BENCHMARK(BM_HarnessFrame200Widgets)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
