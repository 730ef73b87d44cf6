/*
 * Shows the main screen in one SDL window and drives the application from that window's events and
 * a steady clock. Open has to succeed before Run: it starts SDL, makes the window and ties the
 * idle timer to the screen saver. StoreFrame only uploads pixels to a texture, and Present draws
 * them. Run sends the launch callbacks, then loops: it waits for events until the next refresh,
 * turns them into delegate calls, fires the display links and gives the main queue a turn.
 */
#include <SDL2/SDL.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "PlatformDependent/CommonApple/DeviceSettings.h"
#include "Platform/UIKit/Host.h"

struct SdlHost::State
{
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* splash = nullptr;
    SDL_Texture* frame = nullptr;  // the main screen's last presented frame
    int frameWidth = 0;
    int frameHeight = 0;
    bool videoOpen = false;
    bool active = false;
    double refreshRate = 60.0;
};

namespace
{
void IdleTimerToScreenSaver(bool enabled)
{
    if (enabled)
        SDL_EnableScreenSaver();
    else
        SDL_DisableScreenSaver();
}
}  // namespace

SdlHost::SdlHost() : m_State(std::make_unique<State>())
{
}

SdlHost::~SdlHost()
{
    // Textures go before the renderer, since SDL_DestroyRenderer frees the textures that belong to
    // it and a later destroy would touch freed memory. The window goes last because the renderer
    // draws into it.
    if (m_State->splash != nullptr)
        SDL_DestroyTexture(m_State->splash);
    if (m_State->frame != nullptr)
        SDL_DestroyTexture(m_State->frame);
    if (m_State->renderer != nullptr)
        SDL_DestroyRenderer(m_State->renderer);
    if (m_State->window != nullptr)
        SDL_DestroyWindow(m_State->window);
    if (m_State->videoOpen)
    {
        SetIdleTimerHandler(nullptr);
        SDL_Quit();
    }
}

bool SdlHost::Open(const char* title)
{
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0)
        return false;
    // Set before the window is made, so the destructor still shuts SDL down when window creation
    // fails.
    m_State->videoOpen = true;
    SDL_DisplayMode mode {};
    // SDL reports a rate of 0 when it is unspecified; the default of 60 then stays, which also
    // keeps the division in Run valid.
    if (SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0)
        m_State->refreshRate = mode.refresh_rate;
    UIScreen* screen = UIScreen::MainScreen();
    int width = int(screen->bounds.width);
    int height = int(screen->bounds.height);
    if (width <= 0 || height <= 0)
    {
        width = 480;
        height = 320;
        // The fallback size is written back, so the main screen and the window agree on 480 by 320
        // points.
        UIScreen::SetMainScreen(float(width), float(height), 1.0f);
    }
    m_State->window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                       SDL_WINDOW_SHOWN);
    if (m_State->window == nullptr)
        return false;
    m_State->renderer = SDL_CreateRenderer(m_State->window, -1, SDL_RENDERER_SOFTWARE);
    SetIdleTimerHandler(&IdleTimerToScreenSaver);
    IdleTimerToScreenSaver(IsIdleTimerEnabled());
    return true;
}

uint32_t SdlHost::GetWindowID() const
{
    return m_State->window != nullptr ? SDL_GetWindowID(m_State->window) : 0;
}

// Replaces the splash. A null image or a size of zero or less just drops the old one and returns
// without drawing, so the window changes at the next Present.
void SdlHost::SetSplashImage(const uint8_t* rgba, int width, int height)
{
    if (m_State->splash != nullptr)
    {
        SDL_DestroyTexture(m_State->splash);
        m_State->splash = nullptr;
    }
    if (rgba == nullptr || m_State->renderer == nullptr || width <= 0 || height <= 0)
        return;
    m_State->splash = SDL_CreateTexture(m_State->renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, width,
                                        height);
    // The pitch is four bytes per pixel: a row 480 pixels wide takes 1920 bytes.
    if (m_State->splash != nullptr)
        SDL_UpdateTexture(m_State->splash, nullptr, rgba, width * 4);
    Present();
    // Takes back the increment made in Present, so showing the splash does not count as a
    // presented frame.
    --presents;
}

void SdlHost::StoreFrame(const void* screen, const uint8_t* rgba, int width, int height)
{
    // The window shows the main screen; other screens have no window here.
    if (screen != UIScreen::MainScreen() || rgba == nullptr || m_State->renderer == nullptr || width <= 0 ||
        height <= 0)
        return;
    // The texture is kept while the size stays the same and made anew only when it changes.
    if (m_State->frame == nullptr || m_State->frameWidth != width || m_State->frameHeight != height)
    {
        if (m_State->frame != nullptr)
            SDL_DestroyTexture(m_State->frame);
        m_State->frame = SDL_CreateTexture(m_State->renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STREAMING,
                                           width, height);
        m_State->frameWidth = width;
        m_State->frameHeight = height;
    }
    if (m_State->frame != nullptr)
        SDL_UpdateTexture(m_State->frame, nullptr, rgba, width * 4);
}

void SdlHost::Present()
{
    // Counted before the renderer check, so the count also rises when there is nothing to draw
    // with.
    ++presents;
    if (m_State->renderer == nullptr)
        return;
    SDL_SetRenderDrawColor(m_State->renderer, 16, 16, 24, 255);
    SDL_RenderClear(m_State->renderer);
    // Null rectangles stretch the picture over the whole window. The splash is drawn second and so
    // lies over the frame until it is removed.
    if (m_State->frame != nullptr)
        SDL_RenderCopy(m_State->renderer, m_State->frame, nullptr, nullptr);
    if (m_State->splash != nullptr)
        SDL_RenderCopy(m_State->renderer, m_State->splash, nullptr, nullptr);
    SDL_RenderPresent(m_State->renderer);
}

int SdlHost::Run(UIApplicationDelegate& delegate)
{
    // Registered before the launch callbacks, so a host is in place while they run.
    SetApplicationHost(this);
    UIApplication::Shared().delegate = &delegate;
    delegate.WillFinishLaunchingWithOptions({});
    delegate.DidFinishLaunchingWithOptions({});
    const auto start = std::chrono::steady_clock::now();
    auto seconds = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
    const double period = 1.0 / m_State->refreshRate;
    double nextRefresh = period;
    bool terminated = false;
    // The active flag makes activation and resignation alternate: a focus loss followed by a
    // minimise tells the delegate only once that it resigns.
    auto becomeActive = [&] {
        if (!m_State->active)
        {
            m_State->active = true;
            delegate.ApplicationDidBecomeActive();
        }
    };
    auto resignActive = [&] {
        if (m_State->active)
        {
            m_State->active = false;
            delegate.ApplicationWillResignActive();
        }
    };
    // A window that is shown counts as the first activation: without a
    // window manager no focus event may ever come.
    if ((SDL_GetWindowFlags(m_State->window) & SDL_WINDOW_SHOWN) != 0)
        becomeActive();
    while (!terminated)
    {
        const double now = seconds();
        const int waitMs = nextRefresh > now ? int((nextRefresh - now) * 1000.0) : 0;
        SDL_Event event;
        // Waits at least 1 ms even when the refresh is overdue. At 60 Hz a full period of 16.67 ms
        // is cut to 16, and the rest is spent in further short waits.
        if (SDL_WaitEventTimeout(&event, waitMs > 0 ? waitMs : 1) != 0)
        {
            // The wait delivers the first event; the others already queued are drained without
            // waiting, until one of them ends the loop.
            do
            {
                if (event.type == SDL_QUIT)
                    terminated = true;
                else if (event.type == SDL_WINDOWEVENT)
                {
                    switch (event.window.event)
                    {
                        case SDL_WINDOWEVENT_FOCUS_GAINED: becomeActive(); break;
                        case SDL_WINDOWEVENT_FOCUS_LOST: resignActive(); break;
                        case SDL_WINDOWEVENT_MINIMIZED:
                            // Resigning comes before entering the background, and the restore case
                            // mirrors it: foreground first, then active.
                            resignActive();
                            delegate.ApplicationDidEnterBackground();
                            break;
                        case SDL_WINDOWEVENT_RESTORED:
                            delegate.ApplicationWillEnterForeground();
                            becomeActive();
                            break;
                        case SDL_WINDOWEVENT_CLOSE: terminated = true; break;
                        default: break;
                    }
                }
            } while (!terminated && SDL_PollEvent(&event) != 0);
        }
        if (terminated)
            break;
        const double after = seconds();
        if (after >= nextRefresh)
        {
            // A late refresh is not made up for: the link fires once.
            nextRefresh = after + period - std::fmod(after - nextRefresh, period);
            // nextRefresh has already moved on along the original time grid. With a period of 10
            // ms, a refresh due at 100 and seen at 125 gives 125 + 10 - 5 = 130.
            DisplayLink::RefreshAll();
        }
        // The queue gets its turn on each pass, also when no refresh was due. The stop tests
        // follow it, so work run here can end the loop in the same pass.
        MainQueue::Get().RunTurn(after);
        if (TerminationRequested() || (shouldStop && shouldStop()))
            terminated = true;
    }
    delegate.ApplicationWillTerminate();
    SetApplicationHost(nullptr);
    return 0;
}
