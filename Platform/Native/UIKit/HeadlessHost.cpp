#include "Platform/Native/UIKit/Host.h"

#include "PlatformDependent/CommonApple/DeviceSettings.h"

namespace
{
ApplicationHost* gHost = nullptr;
// The headless host whose virtual clock is the time since start-up.
const HeadlessHost* gClockHost = nullptr;

double VirtualTimeSinceStartup()
{
    return gClockHost != nullptr ? gClockHost->Now() : 0.0;
}
}  // namespace

HeadlessHost::~HeadlessHost()
{
    ReleaseClock();
}

void HeadlessHost::ReleaseClock()
{
    if (gClockHost != this)
        return;
    gClockHost = nullptr;
    SetTimeSinceStartupSource(nullptr);
}

ApplicationHost* GetApplicationHost()
{
    return gHost;
}

void SetApplicationHost(ApplicationHost* host)
{
    gHost = host;
}

void HeadlessHost::Launch(UIApplicationDelegate& delegate, const NotificationInfo& options)
{
    // From the launch on, the engine's clock is the virtual one.
    gClockHost = this;
    SetTimeSinceStartupSource(&VirtualTimeSinceStartup);
    m_Delegate = &delegate;
    UIApplication::Shared().delegate = &delegate;
    delegate.WillFinishLaunchingWithOptions(options);
    delegate.DidFinishLaunchingWithOptions(options);
}

void HeadlessHost::BecomeActive()
{
    if (m_Delegate != nullptr)
        m_Delegate->ApplicationDidBecomeActive();
}

void HeadlessHost::ResignActive()
{
    if (m_Delegate != nullptr)
        m_Delegate->ApplicationWillResignActive();
}

void HeadlessHost::EnterBackground()
{
    if (m_Delegate != nullptr)
        m_Delegate->ApplicationDidEnterBackground();
}

void HeadlessHost::EnterForeground()
{
    if (m_Delegate != nullptr)
        m_Delegate->ApplicationWillEnterForeground();
}

void HeadlessHost::Terminate()
{
    if (m_Delegate != nullptr)
        m_Delegate->ApplicationWillTerminate();
    m_Delegate = nullptr;
    ReleaseClock();
}

void HeadlessHost::RunTurn()
{
    MainQueue::Get().RunTurn(m_Now);
}

void HeadlessHost::AdvanceClock()
{
    ++m_Refreshes;
    m_Now = double(m_Refreshes) / kRefreshRate;
}

void HeadlessHost::Refresh()
{
    AdvanceClock();
    DisplayLink::RefreshAll();
    RunTurn();
}

void HeadlessHost::Refresh(int count)
{
    for (int i = 0; i < count; ++i)
        Refresh();
}

int HeadlessHost::Run(UIApplicationDelegate& delegate)
{
    SetApplicationHost(this);
    Launch(delegate);
    BecomeActive();
    // The start scheduled by the activation runs in this turn.
    RunTurn();
    while (!TerminationRequested() && !(shouldStop && shouldStop()))
        Refresh();
    Terminate();
    SetApplicationHost(nullptr);
    return 0;
}

void HeadlessHost::StoreFrame(const void* screen, const uint8_t* rgba, int width, int height)
{
    if (!keepFrames || rgba == nullptr || width <= 0 || height <= 0)
        return;
    Frame& frame = m_Frames[screen];
    frame.rgba.assign(rgba, rgba + size_t(width) * size_t(height) * 4);
    frame.width = width;
    frame.height = height;
    frame.refresh = m_Refreshes;
    ++frame.count;
}

const HeadlessHost::Frame* HeadlessHost::GetFrame(const void* screen) const
{
    auto found = m_Frames.find(screen);
    return found != m_Frames.end() ? &found->second : nullptr;
}

void HeadlessHost::KeepFrames(bool on)
{
    if (on && !keepFrames)
        m_KeptSince = m_Refreshes;
    keepFrames = on;
}

const HeadlessHost::Frame* HeadlessHost::GetCurrentFrame(const void* screen) const
{
    const Frame* frame = GetFrame(screen);
    return keepFrames && frame != nullptr && frame->refresh > m_KeptSince ? frame : nullptr;
}
