// The cost the application shell adds to a frame. A headless shell frame is
// what the display link starts: the link's callback pauses it and queues the
// frame block, the run loop's turn runs the block (orientation request,
// surface check, input step, display preparation, the player loop with its
// presentation through the shell, teardown) and resumes the link.
// Anchor: the bare player loop on the same empty level with the same
// arguments the shell passes (not batch mode, rendering on), so the
// difference is the shell's own work.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "Classes/LudraAppController.h"
#include "Classes/Ludra/RecordingDeviceOption.h"
#include "Platform/Native/EAGL/EAGLContext.h"
#include "Platform/Native/UIKit/Host.h"
#include "PlatformDependent/CommonApple/DeviceSettings.h"
#include "PlatformDependent/iPhonePlayer/LibEntryPoints.h"
#include "Runtime/Player/PlayerLoop.h"
#include "tools/assetwriter/AssetWriter/PlayerDataFolder.h"

namespace
{
const std::string kData = playerdata::MinimalPlayerData();

HeadlessHost gHost;
LudraAppController* gController = nullptr;

bool StartShellOnce()
{
    static const bool started = [] {
        const std::string folder = playerdata::WritePlayerDataFolder(kData.c_str(), "/tmp/ludra-bench-shell-XXXXXX");
        if (folder.empty())
            return false;
        SetShellDataRoot(folder + "/..");
        LudraSetDataFolder(folder.c_str());
        UIScreen::SetMainScreen(480, 320, 2);
        // The engine keeps the command line for the process, as main's.
        static const char* argv[] = {"bench_shell"};
        LudraParseCommandLine(1, argv);
        LudraInstallShellCallbacksForController();
        // No drawing back end exists yet; the front's option gives one.
        RequestRecordingGfxDevice();
        SetApplicationHost(&gHost);
        gController = new LudraAppController();
        gHost.Launch(*gController);
        gHost.BecomeActive();
        gHost.RunTurn();
        // One frame per display refresh.
        SetTargetFrameRate(60);
        std::printf("rendering interface picked by the probe: %d (%s)\n", LudraSelectedRenderingAPI(),
                    LudraGetDataContextEAGL() != nullptr ? LudraGetDataContextEAGL()->GetRendererName() : "none");
        return gController->displayLink() != nullptr && gController->displayLink()->GetFrameInterval() == 1;
    }();
    return started;
}

void BM_BarePlayerLoopEmptyLevel(benchmark::State& state)
{
    if (!StartShellOnce())
    {
        state.SkipWithError("the shell did not start");
        return;
    }
    for (auto _ : state)
        PlayerLoop(false, true, nullptr);
}
BENCHMARK(BM_BarePlayerLoopEmptyLevel);

void BM_HeadlessShellFrameEmptyLevel(benchmark::State& state)
{
    if (!StartShellOnce())
    {
        state.SkipWithError("the shell did not start");
        return;
    }
    const int presentsBefore = gHost.presents;
    for (auto _ : state)
        gHost.Refresh();
    state.counters["presentsPerFrame"] =
        double(gHost.presents - presentsBefore) / double(state.iterations() > 0 ? state.iterations() : 1);
}
BENCHMARK(BM_HeadlessShellFrameEmptyLevel);
}  // namespace

BENCHMARK_MAIN();
