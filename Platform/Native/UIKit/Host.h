// What runs the application: it launches the delegate, turns the host's
// events into life-cycle calls, reports display refreshes to the display
// links and runs the main queue's turns until the application ends.
//
// HeadlessHost has no display: its refreshes come from a virtual clock that
// the caller advances (60 refreshes a second); from its launch to its
// termination that clock is also the engine's time since start-up. SdlHost is a window: SDL2
// events become life-cycle calls (focus: become or resign active; minimise
// and restore: background and foreground; close: terminate) and the
// refreshes follow a timer at the display's refresh rate. Input goes through
// Platform/Native/UIKit/Touches.h: the headless host has none but what tests
// inject there; the window's SDL events feed the same calls.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "Platform/Native/UIKit/UIKit.h"

union SDL_Event;

class ApplicationHost
{
public:
    virtual ~ApplicationHost() = default;
    // Launches the delegate and runs until the application ends; the process status.
    virtual int Run(UIApplicationDelegate& delegate) = 0;
    // Shows the frame the shell finished (the window's back buffer).
    virtual void Present() {}
    // The pixels a screen's surface presented (rows top first, RGBA), for
    // hosts that keep them; a window shows its own back buffer instead.
    virtual void StoreFrame(const void* screen, const uint8_t* rgba, int width, int height)
    {
        (void)screen;
        (void)rgba;
        (void)width;
        (void)height;
    }
    // Whether StoreFrame wants the pixels: when not, a present need not
    // read them out of the drawable.
    virtual bool KeepsFrames() const { return true; }
    // Shows an RGBA image over the whole window until the next present
    // (the splash screen); null clears it.
    virtual void SetSplashImage(const uint8_t* rgba, int width, int height)
    {
        (void)rgba;
        (void)width;
        (void)height;
    }
    // Ends the run after the current turn.
    void RequestTermination() { m_TerminationRequested = true; }
    bool TerminationRequested() const { return m_TerminationRequested; }
    // Asked after every turn; true ends the run (frame limits of the fronts).
    std::function<bool()> shouldStop;
    int presents = 0;

protected:
    bool m_TerminationRequested = false;
};

// The host that runs the application, set while one runs.
ApplicationHost* GetApplicationHost();
void SetApplicationHost(ApplicationHost* host);

class HeadlessHost final : public ApplicationHost
{
public:
    static constexpr double kRefreshRate = 60.0;
    ~HeadlessHost() override;

    // Run: launch, become active, then refreshes until a stop, then terminate.
    int Run(UIApplicationDelegate& delegate) override;
    void Present() override { ++presents; }
    void StoreFrame(const void* screen, const uint8_t* rgba, int width, int height) override;
    bool KeepsFrames() const override { return keepFrames; }

    // The frame store: what each screen presented last. A front that never
    // reads it turns it off, and one that reads only some frames turns it
    // on only around them (KeepFrames): a present then does not read the
    // pixels back (the read, the turn upright and the copy, each a frame's
    // size), and the frame's draws into the screen are skipped.
    bool keepFrames = true;
    struct Frame
    {
        std::vector<uint8_t> rgba;
        int width = 0;
        int height = 0;
        int count = 0;         // frames stored for the screen
        int64_t refresh = 0;   // the refresh it was stored in
    };
    const Frame* GetFrame(const void* screen) const;
    // Turns the store on or off from the next present on.
    void KeepFrames(bool on);
    // The screen's frame when it is the last one presented: one stored since
    // the store was last turned on, while it is on; else null.
    const Frame* GetCurrentFrame(const void* screen) const;

    // Steps for tests.
    void Launch(UIApplicationDelegate& delegate, const NotificationInfo& options = {});
    void BecomeActive();
    void ResignActive();
    void EnterBackground();
    void EnterForeground();
    void Terminate();
    // One run-loop turn at the current virtual time.
    void RunTurn();
    // One display refresh: the clock advances, the links fire, a turn runs.
    void Refresh();
    // The clock alone moves on by a refresh, for a caller that runs the
    // frame itself (a benchmark's bare player loop): nothing fires.
    void AdvanceClock();
    void Refresh(int count);
    double Now() const { return m_Now; }

private:
    void ReleaseClock();
    UIApplicationDelegate* m_Delegate = nullptr;
    double m_Now = 0;
    int64_t m_Refreshes = 0;
    int64_t m_KeptSince = -1;  // the refresh in which the store was last turned on
    std::map<const void*, Frame> m_Frames;
};

class SdlHost final : public ApplicationHost
{
public:
    SdlHost();
    ~SdlHost() override;
    // Opens the video system and a window of the main screen's size; false
    // when there is no display (a display named that does not answer too).
    bool Open(const char* title);
    int Run(UIApplicationDelegate& delegate) override;
    void Present() override;
    // The main screen's frame is shown at the next present, scaled to the window.
    void StoreFrame(const void* screen, const uint8_t* rgba, int width, int height) override;
    void SetSplashImage(const uint8_t* rgba, int width, int height) override;
    // The window system's id of the window (tests look for it).
    uint32_t GetWindowID() const;
    // Whether the run ended because the window was closed (or the session
    // asked to quit), not by a stop of the front's.
    bool WasClosed() const;

private:
    // Touches, the mouse as one finger, keys, text, sensors and controllers.
    void HandleInputEvent(const SDL_Event& event, double now);
    // The controllers' polled state for this turn.
    void RefreshControllers();
    struct State;
    std::unique_ptr<State> m_State;
};
