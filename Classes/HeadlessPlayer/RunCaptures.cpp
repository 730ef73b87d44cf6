/*
 * Saves and reports the evidence of a player run: its last frame, a screenshot and the sound it
 * played. AskForScreenshot and SoundWaitOver are polled and return true once the run need not wait
 * for them; ReportScreenshot then checks the file that was asked for. WatchForSound has to notice
 * a playing channel first, or the played time stays 0. Failed writes are kept in m_Unwritten and
 * missing sound in m_SoundShort.
 */
#include "Classes/HeadlessPlayer/RunCaptures.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <thread>

#include "Classes/HeadlessPlayer/Roads/RoadWriter.h"
#include "Classes/Ludra/FrameImageFile.h"
#include "Platform/Native/UIKit/Host.h"
#include "Platform/Native/UIKit/UIKit.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Player/CaptureScreenshot.h"

void RunCaptures::WriteLastFrame()
{
    if (framePNG.empty())
        return;
    // Without a frame store the path is only mentioned; m_Unwritten stays as it was.
    if (frameStore == nullptr)
    {
        m_Writer.Say("The last frame is kept only in a headless run; %s was not written", framePNG.c_str());
        return;
    }
    const HeadlessHost::Frame* frame = frameStore->GetCurrentFrame(UIScreen::MainScreen());
    std::string problem;
    if (frame != nullptr && WriteFramePNG(framePNG, frame->rgba.data(), frame->width, frame->height, problem))
        m_Writer.Say("Wrote the last frame (%dx%d) to %s", frame->width, frame->height, framePNG.c_str());
    else
    {
        m_Writer.Say("The last frame was not written to %s: %s", framePNG.c_str(),
                     frame != nullptr ? problem.c_str() : "no frame was presented");
        m_Unwritten = true;
    }
}

// Passes over through unless a screenshot is wanted. Then the first call with over true queues it
// and holds the run back.
bool RunCaptures::AskForScreenshot(bool over)
{
    if (!over || screenshot.empty())
        return over;
    if (!m_ScreenshotAsked)
    {
        QueueScreenshot(screenshot.c_str(), superSample);
        m_ScreenshotAsked = true;
        m_ScreenshotFrames = 0;
        return false;
    }
    // The counter rises only while the screenshot is still queued: ten such calls return false and
    // the eleventh gives up waiting.
    return !IsScreenshotQueued() || ++m_ScreenshotFrames > 10;
}

void RunCaptures::ReportScreenshot()
{
    if (!m_ScreenshotAsked)
        return;
    // Comes before the file is opened, so that captures still under way are finished first.
    FinishAllCaptureScreenshot();
    // A PNG starts with an 8-byte signature, then the length and type of its first chunk, so width
    // lies at byte 16 and height at 20. A shorter file counts as not written.
    unsigned char header[24] = {};
    FILE* file = std::fopen(screenshot.c_str(), "rb");
    const bool read = file != nullptr && std::fread(header, 1, sizeof header, file) == sizeof header;
    if (file != nullptr)
        std::fclose(file);
    if (!read)
    {
        m_Writer.Say("The screenshot was not written to %s", screenshot.c_str());
        m_Unwritten = true;
        return;
    }
    // Big-endian read: bytes 0, 0, 5, 0 give 5 * 256 = 1280.
    const auto big = [&](int at) {
        return (unsigned(header[at]) << 24) | (unsigned(header[at + 1]) << 16) | (unsigned(header[at + 2]) << 8) |
               unsigned(header[at + 3]);
    };
    m_Writer.Say("Wrote the screenshot (%ux%u, super-sampled %d) to %s", big(16), big(20), superSample,
                 screenshot.c_str());
}

void RunCaptures::WatchForSound()
{
    const AudioManager* audio = soundSeconds > 0.0 && !m_SoundSeen ? GetAudioManagerPtr() : nullptr;
    if (audio == nullptr || audio->GetFMODSystem() == nullptr)
        return;
    int playing = 0;
    audio->GetFMODSystem()->getChannelsPlaying(&playing);
    if (playing == 0)
        return;
    m_SoundSeen = true;
    // Only the first playing channel sets this start, from which SoundWaitOver measures.
    m_SoundFrom = audio->GetRealDSPTime();
}

bool RunCaptures::SoundWaitOver()
{
    if (soundSeconds <= 0.0)
        return true;
    // The 60 seconds run from the first call here, not from the start of the run.
    if (!m_SoundDeadline)
        m_SoundDeadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    const AudioManager* audio = GetAudioManagerPtr();
    const double played = audio != nullptr && m_SoundSeen ? audio->GetOutputSecondsPlayed(m_SoundFrom) : 0.0;
    if (played >= soundSeconds)
        return true;
    // With no audio system there is nothing to wait for, so the wait ends at once.
    if (audio == nullptr || audio->GetFMODSystem() == nullptr || std::chrono::steady_clock::now() >= *m_SoundDeadline)
    {
        m_Writer.Say("The sound output played %.3f of %.3f seconds of sound; the run ends without the rest", played,
                     soundSeconds);
        m_SoundShort = true;
        return true;
    }
    // The frames themselves are done: leave the machine to the sound's threads.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return false;
}

bool CanWrite(const char* option, const std::string& path)
{
    std::error_code error;
    const char* problem = nullptr;
    if (std::filesystem::is_directory(path, error))
        problem = "it is a folder";
    else if (std::filesystem::exists(path, error))
    {
        // Opened for appending without truncation, so the probe leaves existing content as it is.
        const int file = open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
        if (file < 0)
            problem = std::strerror(errno);
        else
            close(file);
    }
    else
    {
        // O_EXCL makes the open fail if the file has appeared meanwhile, so the unlink below
        // removes only what this call created.
        const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (file < 0)
            problem = std::strerror(errno);
        else
        {
            close(file);
            unlink(path.c_str());
        }
    }
    if (problem == nullptr)
        return true;
    std::fprintf(stderr, "%s %s: cannot write there: %s\n", option, path.c_str(), problem);
    return false;
}
