// What a run writes and waits for as it ends, as its command line asks:
// the last presented frame as a PNG (--frame-png, headless runs), one more
// frame captured by the engine (--screenshot, super-sampled with
// --supersample) and the sound output's seconds (--sound-seconds). The
// file names come from the command line only, never from data.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

class HeadlessHost;
namespace roads
{
class RoadWriter;
}

class RunCaptures
{
public:
    explicit RunCaptures(roads::RoadWriter& writer) : m_Writer(writer) {}

    std::string framePNG;
    std::string screenshot;
    int superSample = 1;
    double soundSeconds = 0.0;
    // The host that kept the frames, when headless.
    const HeadlessHost* frameStore = nullptr;

    // A file the command line asked for was not written.
    bool Unwritten() const { return m_Unwritten; }
    void SetUnwritten() { m_Unwritten = true; }
    // The run ended before the sound output played its seconds.
    bool SoundShort() const { return m_SoundShort; }
    bool ScreenshotAsked() const { return m_ScreenshotAsked; }

    void WriteLastFrame();
    // The last frame's screenshot: asked for once the run is otherwise over;
    // the frames go on until a present has captured it (a frame is presented
    // as the next one starts), a few at most. Whether the run is over.
    bool AskForScreenshot(bool over);
    // The PNG's size from its header, once the writer is done with it.
    void ReportScreenshot();
    // Each frame: notes the DSP clock at the first frame at which a channel
    // plays (it started at that clock or before), which the sound wait
    // counts from.
    void WatchForSound();
    // Whether the run, its frames done, may end: at once without a sound
    // wait; else once the output has played enough or the wait has run out.
    bool SoundWaitOver();

private:
    roads::RoadWriter& m_Writer;
    bool m_Unwritten = false;
    bool m_ScreenshotAsked = false;
    int m_ScreenshotFrames = 0;  // frames run since the screenshot was asked for
    bool m_SoundShort = false;
    bool m_SoundSeen = false;  // a sound has played, from the DSP clock m_SoundFrom on
    uint64_t m_SoundFrom = 0;
    std::optional<std::chrono::steady_clock::time_point> m_SoundDeadline;
};

// A file the run is to write: refused at the start, with the reason, when
// it cannot be. Tried, since a permission bit says nothing to the
// superuser: a new one is made and taken away again, an existing one opened
// to append, which changes nothing.
bool CanWrite(const char* option, const std::string& path);
