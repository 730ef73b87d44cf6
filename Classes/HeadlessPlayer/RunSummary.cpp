/*
 * Prints how the run went and turns what went wrong into an exit status, all from the one
 * PlayerRun. PrintSummary takes a short path when StoppedStatus is nonzero; otherwise it also has
 * the captures written. ExitAfterSummary serves an engine that ends the process itself, while an
 * ordinary return goes through the same steps in main. The log writer is stopped last, after the
 * lines that go through run.writer.
 */
#include "Classes/HeadlessPlayer/RunSummary.h"

#include <signal.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "Classes/HeadlessPlayer/PlayerRun.h"
#include "Classes/HeadlessPlayer/RunStop.h"
#include "Classes/Ludra/RecordingDeviceOption.h"
#include "Classes/Ludra/RenderingSurfaceMTL.h"
#include "Runtime/File/DataFileFailures.h"
#include "Runtime/GfxDevice/metal/GfxDeviceMetal.h"
#include "Runtime/Player/CaptureScreenshot.h"
#include "Runtime/Serialize/Persistent/PersistentManager.h"
#include "Runtime/Utilities/LogWriter.h"

namespace
{
// The Metal run's last line: what the device on the substitute was told in
// the frames the run counted, and the pipelines and programs it made.
void ReportMetalRun(PlayerRun& run)
{
    mtl::Ref<mtl::Device> device = LudraGetMetalDeviceObject();
    const MetalCounts now = MetalCountsNow();
    // Frames, passes and draws are differences from metalBefore; pipelines and fixed-function
    // programs are totals, so those made before the first counted frame are included.
    run.writer.Say("Metal: %d frames, %d passes, %d pipelines, %d draws, %d fixed-function programs",
                   now.frames - run.metalBefore.frames, now.passes - run.metalBefore.passes,
                   device != nullptr ? device->PipelinesCreated() : 0, now.draws - run.metalBefore.draws,
                   GfxDeviceMetal::FixedFunctionProgramCount());
}
}  // namespace

MetalCounts MetalCountsNow()
{
    mtl::Ref<mtl::Device> device = LudraGetMetalDeviceObject();
    return {LudraMetalFrameCounter(), device != nullptr ? device->PassesEncoded() : 0,
            device != nullptr ? device->DrawsEncoded() : 0};
}

bool Unwritten(PlayerRun& run)
{
    return run.captures.Unwritten() || run.steps.TheBattleFrame().Unwritten();
}

int StoppedStatus(const PlayerRun& run)
{
    // A signal wins over a closed window, which otherwise counts as an interrupt: 128 + 2 = 130.
    if (runstop::Asked() != 0)
        return 128 + runstop::Asked();
    return run.windowClosed ? 128 + SIGINT : 0;
}

void PrintSummary(PlayerRun& run)
{
    if (StoppedStatus(run) != 0)
    {
        // Nothing the run's end writes is written: the frame on the screen is
        // any frame. A screenshot the writer has begun is finished whole.
        if (run.captures.ScreenshotAsked())
            FinishAllCaptureScreenshot();
        if (runstop::Asked() != 0)
            run.writer.Say("%s at frame %ld: the run ends without its last frame", runstop::Said(runstop::Asked()),
                           run.frames);
        else
            run.writer.Say("The window was closed at frame %ld: the run ends", run.frames);
        WriteInLogOrder([&run] { run.writer.Console().Flush(); });
        FlushLogWriter();
        std::fflush(stdout);
        return;
    }
    // A run that ends before its first repaint has no start time, so it reports zero seconds, and
    // the frame count is checked before dividing. 300 frames in 1.5 s give 5.0000 ms.
    const double seconds =
        run.started ? std::chrono::duration<double>(std::chrono::steady_clock::now() - run.start).count() : 0.0;
    run.writer.Say("Ran %ld frame%s, average frame time %.4f ms", run.frames, run.frames == 1 ? "" : "s",
                   run.frames > 0 ? seconds * 1000.0 / double(run.frames) : 0.0);
    if (run.login.On())
        run.login.NoteTheWallHold();
    if (run.recordingDevice)
        run.writer.Say("Presented %d frames on the recording device", GetRecordingDevicePresents());
    // The captures come before the status is worked out: callers ask Unwritten after this
    // function, so a failure noted here still counts.
    run.captures.WriteLastFrame();
    run.steps.TheBattleFrame().ReportNotReached(run.frames, run.writer);
    run.captures.ReportScreenshot();
    WriteInLogOrder([&run] { run.writer.Console().Flush(); });
    if (run.metalDevice)
        ReportMetalRun(run);
    FlushLogWriter();
    std::fflush(stdout);
}

bool ReportDataFileFailures(PlayerRun& run)
{
    // Unresolved references are reported but leave the result alone; a failed file alone makes it
    // false.
    const int unresolved = PersistentManager::GetUnresolvedReferenceCount();
    if (unresolved > 0)
        run.writer.Say("%d references in the data folder cannot be resolved and read as null", unresolved);
    const auto failures = GetDataFileFailures();
    if (failures.empty())
        return true;
    // Named inside the folder where they are in it.
    const std::string folder = std::filesystem::absolute(run.data).lexically_normal().string() + "/";
    std::string line = "The data folder " + run.data + " did not load completely:";
    for (size_t i = 0; i < failures.size(); ++i)
    {
        std::string name = failures[i].first;
        // The closing slash in the prefix keeps a sibling folder from matching: for /srv/Data,
        // "/srv/Data/level0" becomes "level0" but "/srv/Data2/level0" stays whole.
        if (name.compare(0, folder.size(), folder) == 0)
            name.erase(0, folder.size());
        line += (i ? "; " : " ") + name + " (" + failures[i].second + ")";
    }
    // A line break in a file name or reason would split the one line, so control bytes become '?'.
    // The cast keeps UTF-8 bytes from 0x80 up out of the test where char is signed and they would
    // compare as negative.
    for (char& c : line)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) == 0x7F)
            c = '?';
    run.writer.Say("%s", line.c_str());
    return false;
}

void ExitAfterSummary(PlayerRun& run, int status)
{
    // A failed start skips the summary and goes straight to the files that did not load, which may
    // be its cause.
    if (status == 0)
        PrintSummary(run);
    const bool complete = ReportDataFileFailures(run);
    WriteInLogOrder([&run] { run.writer.Console().Flush(); });
    // Exit destroys what the writer's thread would use.
    StopLogWriter();
    std::fflush(nullptr);
    // A stop by the user outranks incomplete data or an unwritten frame, but not a failure status
    // from the engine.
    if (status == 0 && StoppedStatus(run) != 0)
        std::exit(StoppedStatus(run));
    // The engine's own nonzero status passes through unchanged, so 3 stays 3; a 0 becomes 1 when a
    // data file failed, the login timed out or a requested frame was not written.
    std::exit(status != 0 || !complete || run.login.TimedOut() || Unwritten(run) ? (status != 0 ? status : 1) : 0);
}
