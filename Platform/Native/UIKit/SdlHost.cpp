/*
 * Drives a UIKit-style application from an SDL window, in place of a phone's own run loop. Open
 * must succeed first: it starts SDL, opens the sensors and makes the window. Run then takes over
 * the main thread, turning window events into delegate callbacks and passing the rest to
 * HandleInputEvent, which feeds touches, keys, text, motion and controllers to their shared
 * receivers. Pixels come in separately: StoreFrame and SetSplashImage upload textures, and Present
 * draws them. The SDL objects all sit in State, which the destructor releases.
 */
#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstring>
#include <vector>

#include "PlatformDependent/CommonApple/DeviceSettings.h"
#include "Platform/Native/UIKit/Host.h"
#include "Platform/Native/UIKit/Motion.h"
#include "Platform/Native/UIKit/SdlKeys.h"
#include "Platform/Native/UIKit/Touches.h"

// Holds the raw SDL handles the host owns. Null or an empty list means not created, so the
// destructor can run after an Open that stopped at any step.
struct SdlHost::State
{
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* splash = nullptr;
    SDL_Texture* frame = nullptr;  // the main screen's last presented frame
    // The size `frame` was made with; StoreFrame makes a new texture when an incoming frame
    // differs.
    int frameWidth = 0;
    int frameHeight = 0;
    // Set once SDL runs with a usable display; the destructor calls SDL_Quit only then.
    bool videoOpen = false;
    // Whether the delegate was last told it is active, which keeps the active and resign callbacks
    // strictly alternating.
    bool active = false;
    bool closed = false;  // the window (or the session) asked the run to end
    // In hertz; stays at 60 when the display reports no rate.
    double refreshRate = 60.0;
    // Controllers in the order they connected.
    struct Controller
    {
        SDL_GameController* controller;
        // The instance id, which removal and button events carry. It is not the device index that
        // the controller was opened with.
        SDL_JoystickID id;
    };
    // Position here is also the position in GameControllers(), see RefreshControllers.
    std::vector<Controller> controllers;
    // The two kinds are kept apart because the list a sensor is in decides which MotionHost feed
    // gets its samples.
    std::vector<SDL_Sensor*> accelerometers;
    std::vector<SDL_Sensor*> gyroscopes;
};

namespace
{
// The left mouse button is one more finger, with a pointer id no finger has.
constexpr int64_t kMousePointer = INT64_MIN;

// An enabled idle timer means the screen may go to sleep, so the screen saver is allowed; a
// disabled one keeps the display awake.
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

// Releases in reverse order of dependence: devices first, then textures, renderer and window, and
// SDL itself last. Destroying a renderer also frees its textures, so destroying them after it
// would free them twice.
SdlHost::~SdlHost()
{
    for (auto& entry : m_State->controllers)
        SDL_GameControllerClose(entry.controller);
    for (SDL_Sensor* sensor : m_State->accelerometers)
        SDL_SensorClose(sensor);
    for (SDL_Sensor* sensor : m_State->gyroscopes)
        SDL_SensorClose(sensor);
    // The shared list outlives this host, so it is emptied here rather than left showing
    // controllers that are closed.
    GameControllers().clear();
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
        // The handler calls into SDL, so it is taken away before SDL shuts down.
        SetIdleTimerHandler(nullptr);
        SDL_Quit();
    }
}

// Returns false when SDL does not start, no real display answers or the window cannot be made.
// Missing sensors, controllers or renderer do not fail it; the drawing methods check for a null
// renderer themselves. The hints come first because SDL reads them while it starts up and makes
// the window.
bool SdlHost::Open(const char* title)
{
    // Touches and the mouse each report once: SDL makes no mouse events of
    // touches and no touches of the mouse.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // The window shows frames through SDL's software renderer on the window's
    // own framebuffer. With framebuffer acceleration SDL would back that
    // framebuffer with a desktop OpenGL context of its own and leave it current
    // on the main thread, where the engine's OpenGL ES calls would then land.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0)
        return false;
    // Where no display answers SDL falls back to a driver that shows nothing
    // (its windows live in memory): that is no window to play in.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)
    {
        // videoOpen is still false here, so this path has to shut SDL down itself; the destructor
        // will not.
        SDL_Quit();
        return false;
    }
    // From here on an early return may leave the clean-up to the destructor.
    m_State->videoOpen = true;
    // Controllers and sensors are optional. SDL reads the accelerometer
    // and the gyroscope; it makes no device motion of its own.
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    if (SDL_InitSubSystem(SDL_INIT_SENSOR) == 0)
    {
        // Sensors are opened by device index, but their events name them by instance id, which is
        // why HandleInputEvent asks each open sensor for its id.
        for (int i = 0; i < SDL_NumSensors(); ++i)
        {
            const SDL_SensorType type = SDL_SensorGetDeviceType(i);
            if (type != SDL_SENSOR_ACCEL && type != SDL_SENSOR_GYRO)
                continue;
            if (SDL_Sensor* sensor = SDL_SensorOpen(i))
                (type == SDL_SENSOR_ACCEL ? m_State->accelerometers : m_State->gyroscopes).push_back(sensor);
        }
    }
    // The flags come from the sensors that did open, so one that is listed but fails to open
    // counts as absent.
    MotionHost::Hardware hardware;
    hardware.accelerometer = !m_State->accelerometers.empty();
    hardware.gyro = !m_State->gyroscopes.empty();
    hardware.deviceMotion = false;
    MotionHost::SetHardware(hardware);
    SDL_DisplayMode mode {};
    // SDL reports a rate of 0 when it does not know it; taking that over would make Run divide by
    // zero for its period.
    if (SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0)
        m_State->refreshRate = mode.refresh_rate;
    UIScreen* screen = UIScreen::MainScreen();
    int width = int(screen->bounds.width);
    int height = int(screen->bounds.height);
    // With no usable screen size yet, 480 by 320 is used and also written back to the main screen,
    // so that layout and window agree on the size.
    if (width <= 0 || height <= 0)
    {
        width = 480;
        height = 320;
        UIScreen::SetMainScreen(float(width), float(height), 1.0f);
    }
    m_State->window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                       SDL_WINDOW_SHOWN);
    if (m_State->window == nullptr)
        return false;
    m_State->renderer = SDL_CreateRenderer(m_State->window, -1, SDL_RENDERER_SOFTWARE);
    // SDL sends text and composition events only while text input is on.
    SDL_StartTextInput();
    SetIdleTimerHandler(&IdleTimerToScreenSaver);
    // The handler hears of later changes only, so the present setting is applied once by hand.
    IdleTimerToScreenSaver(IsIdleTimerEnabled());
    return true;
}

bool SdlHost::WasClosed() const
{
    return m_State->closed;
}

// Returns 0 when there is no window, which is also SDL's own answer for a failed lookup.
uint32_t SdlHost::GetWindowID() const
{
    return m_State->window != nullptr ? SDL_GetWindowID(m_State->window) : 0;
}

// Replaces the splash and shows it at once. Null pixels or an empty size just remove the old one,
// and the window changes at the next Present.
void SdlHost::SetSplashImage(const uint8_t* rgba, int width, int height)
{
    if (m_State->splash != nullptr)
    {
        SDL_DestroyTexture(m_State->splash);
        m_State->splash = nullptr;
    }
    if (rgba == nullptr || m_State->renderer == nullptr || width <= 0 || height <= 0)
        return;
    // ABGR8888 names a packed 32-bit value, so on a little-endian machine its bytes lie in memory
    // as R, G, B, A, the order of `rgba`. Rows are tightly packed: a width of 480 gives a pitch of
    // 1920 bytes.
    m_State->splash = SDL_CreateTexture(m_State->renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, width,
                                        height);
    if (m_State->splash != nullptr)
        SDL_UpdateTexture(m_State->splash, nullptr, rgba, width * 4);
    Present();
    // Takes back the count Present added, so showing a splash does not pass for a presented frame.
    --presents;
}

// Only uploads the pixels; nothing shows until Present. SDL copies them during the call, so the
// caller may reuse its buffer afterwards.
void SdlHost::StoreFrame(const void* screen, const uint8_t* rgba, int width, int height)
{
    // The window shows the main screen; other screens have no window here.
    if (screen != UIScreen::MainScreen() || rgba == nullptr || m_State->renderer == nullptr || width <= 0 ||
        height <= 0)
        return;
    // The texture is kept between frames and made anew only when the size changes or an earlier
    // creation failed.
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

// Redraws the whole window: background, then frame, then splash over it. Both textures are
// stretched to the window, whatever their own size.
void SdlHost::Present()
{
    // Counted before the renderer check, so presents add up even when there is nothing to draw
    // with.
    ++presents;
    if (m_State->renderer == nullptr)
        return;
    SDL_SetRenderDrawColor(m_State->renderer, 16, 16, 24, 255);
    // SDL does not promise that the back buffer keeps its contents after a present, so each pass
    // starts from a full clear.
    SDL_RenderClear(m_State->renderer);
    if (m_State->frame != nullptr)
        SDL_RenderCopy(m_State->renderer, m_State->frame, nullptr, nullptr);
    if (m_State->splash != nullptr)
        SDL_RenderCopy(m_State->renderer, m_State->splash, nullptr, nullptr);
    SDL_RenderPresent(m_State->renderer);
}

// Runs until the window closes, SDL quits, termination is requested or shouldStop says so, and
// returns 0 in each case. Call it after Open has succeeded. The delegate has to live until this
// returns.
int SdlHost::Run(UIApplicationDelegate& delegate)
{
    SetApplicationHost(this);
    UIApplication::Shared().delegate = &delegate;
    delegate.WillFinishLaunchingWithOptions({});
    delegate.DidFinishLaunchingWithOptions({});
    // The clock starts after the launch callbacks, so a slow launch does not count as missed
    // refreshes. It is steady, so changes to the system time do not disturb the pacing.
    const auto start = std::chrono::steady_clock::now();
    auto seconds = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
    const double period = 1.0 / m_State->refreshRate;
    double nextRefresh = period;
    bool terminated = false;
    auto becomeActive = [&] {
        // SDL may report focus for a window that is already active, for instance right after the
        // activation below; the flag swallows the repeat.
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
        // Rounded down to whole milliseconds: 16.67 ms left waits 16. The last fraction gives 0,
        // which is raised to 1 below so that the loop sleeps rather than spins.
        const int waitMs = nextRefresh > now ? int((nextRefresh - now) * 1000.0) : 0;
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, waitMs > 0 ? waitMs : 1) != 0)
        {
            // The wait delivered the first event; the poll drains those queued behind it, so one
            // turn handles them together. A quit stops the draining at once.
            do
            {
                if (event.type == SDL_QUIT)
                    terminated = m_State->closed = true;
                else if (event.type == SDL_WINDOWEVENT)
                {
                    switch (event.window.event)
                    {
                        case SDL_WINDOWEVENT_FOCUS_GAINED: becomeActive(); break;
                        case SDL_WINDOWEVENT_FOCUS_LOST:
                            // The release of a held finger or button may go elsewhere once focus
                            // is gone, so live touches are cancelled here, before the delegate
                            // resigns.
                            TouchTracker::Get().CancelAll(seconds());
                            resignActive();
                            break;
                        case SDL_WINDOWEVENT_MINIMIZED:
                            // Resigning comes before entering the background. If a focus loss
                            // already did it, this call does nothing.
                            resignActive();
                            delegate.ApplicationDidEnterBackground();
                            break;
                        case SDL_WINDOWEVENT_RESTORED:
                            delegate.ApplicationWillEnterForeground();
                            becomeActive();
                            break;
                        case SDL_WINDOWEVENT_CLOSE: terminated = m_State->closed = true; break;
                        default: break;
                    }
                }
                else
                    HandleInputEvent(event, seconds());
            } while (!terminated && SDL_PollEvent(&event) != 0);
        }
        // A closed window skips the last refresh and queue turn and goes straight to
        // ApplicationWillTerminate.
        if (terminated)
            break;
        const double after = seconds();
        if (after >= nextRefresh)
        {
            // A late refresh is not made up for: the link fires once.
            nextRefresh = after + period - std::fmod(after - nextRefresh, period);
            DisplayLink::RefreshAll();
        }
        // Controller states are read before the main queue runs, so its work sees this turn's
        // values.
        RefreshControllers();
        MainQueue::Get().RunTurn(after);
        // Unlike a closed window this leaves `closed` unset, so WasClosed tells the two endings
        // apart.
        if (TerminationRequested() || (shouldStop && shouldStop()))
            terminated = true;
    }
    // The host is still registered during this callback and is withdrawn only afterwards.
    delegate.ApplicationWillTerminate();
    SetApplicationHost(nullptr);
    return 0;
}

// Translates one event; `now` is in seconds since Run started its clock. Handlers that are null
// and event types not listed are passed over.
void SdlHost::HandleInputEvent(const SDL_Event& event, double now)
{
    TouchTracker& touches = TouchTracker::Get();
    const HostInputHandler& input = GetHostInputHandler();
    int width = 0;
    int height = 0;
    if (m_State->window != nullptr)
        SDL_GetWindowSize(m_State->window, &width, &height);
    switch (event.type)
    {
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
        {
            const int64_t pointer = int64_t(event.tfinger.fingerId);
            // Finger positions run from 0 to 1 across the window, while mouse positions are
            // already in window units. In a window 480 wide, 0.5 becomes 240.
            const float x = event.tfinger.x * float(width);
            const float y = event.tfinger.y * float(height);
            if (event.type == SDL_FINGERDOWN)
                touches.PointerDown(pointer, x, y, now);
            else if (event.type == SDL_FINGERMOTION)
                touches.PointerMoved(pointer, x, y, now);
            else
                touches.PointerUp(pointer, x, y, now);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Events that SDL derived from a touch are dropped, since the finger cases already
            // report that touch.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)
                break;
            if (event.type == SDL_MOUSEBUTTONDOWN)
                touches.PointerDown(kMousePointer, float(event.button.x), float(event.button.y), now);
            else
                touches.PointerUp(kMousePointer, float(event.button.x), float(event.button.y), now);
            break;
        case SDL_MOUSEMOTION:
            // Motion counts only while the left button is held, as a finger touches only while it
            // is down.
            if (event.motion.which != SDL_TOUCH_MOUSEID && (event.motion.state & SDL_BUTTON_LMASK) != 0)
                touches.PointerMoved(kMousePointer, float(event.motion.x), float(event.motion.y), now);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Key repeats are dropped, so a held key gives one press and one release.
            if (event.key.repeat == 0 && input.key != nullptr)
            {
                if (const char* name = KeyNameForSdlKeycode(event.key.keysym.sym))
                    input.key(name, event.type == SDL_KEYDOWN);
            }
            break;
        case SDL_TEXTINPUT:
            if (input.text != nullptr)
                input.text(event.text.text);
            break;
        case SDL_TEXTEDITING:
            if (input.composition != nullptr)
                input.composition(event.edit.text, event.edit.start);
            break;
        case SDL_SENSORUPDATE:
        {
            // SDL measures the force that holds the device (+g upward at
            // rest); the samples are in g as the device accelerates, so
            // gravity reads -1 along the upward axis.
            const float* d = event.sensor.data;
            // SDL stamps in milliseconds, so 2500 becomes 2.5 s. This is SDL's clock, not the one
            // behind `now`.
            const double time = double(event.sensor.timestamp) / 1000.0;
            for (SDL_Sensor* sensor : m_State->accelerometers)
            {
                if (SDL_SensorGetInstanceID(sensor) != event.sensor.which)
                    continue;
                CMAccelerometerData sample;
                // Divides m/s² by standard gravity and flips the sign: 9.80665 on the upward axis
                // at rest becomes -1.
                sample.acceleration = {-d[0] / SDL_STANDARD_GRAVITY, -d[1] / SDL_STANDARD_GRAVITY,
                                       -d[2] / SDL_STANDARD_GRAVITY};
                sample.timestamp = time;
                MotionHost::FeedAccelerometer(sample);
            }
            for (SDL_Sensor* sensor : m_State->gyroscopes)
            {
                if (SDL_SensorGetInstanceID(sensor) != event.sensor.which)
                    continue;
                CMGyroData sample;
                // SDL already gives radians per second, so the values pass unchanged.
                sample.rotationRate = {d[0], d[1], d[2]};
                sample.timestamp = time;
                MotionHost::FeedGyro(sample);
            }
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            // Here `which` is a device index, valid for opening only; in the removal event it is
            // an instance id. The id is therefore fetched now and stored beside the handle.
            if (SDL_GameController* controller = SDL_GameControllerOpen(event.cdevice.which))
            {
                const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
                m_State->controllers.push_back({controller, id});
            }
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            for (size_t i = 0; i < m_State->controllers.size(); ++i)
            {
                if (m_State->controllers[i].id == event.cdevice.which)
                {
                    SDL_GameControllerClose(m_State->controllers[i].controller);
                    m_State->controllers.erase(m_State->controllers.begin() + long(i));
                    // The erase shifts the later entries, so the loop must not go on with its
                    // index.
                    break;
                }
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
            // Start is the pause button.
            if (event.cbutton.button == SDL_CONTROLLER_BUTTON_START)
            {
                // A controller can connect and press Start within one drain of the event queue,
                // before Run's own refresh. Without this its state entry would be missing and
                // PressControllerPause would ignore the index.
                RefreshControllers();
                for (size_t i = 0; i < m_State->controllers.size(); ++i)
                {
                    if (m_State->controllers[i].id == event.cbutton.which)
                        PressControllerPause(i);
                }
            }
            break;
        default: break;
    }
}

// Brings GameControllers() in line with the connected controllers, entry by entry. Resizing may
// move the entries, so references to them should not be kept across this call.
void SdlHost::RefreshControllers()
{
    std::vector<GameControllerState>& states = GameControllers();
    states.resize(m_State->controllers.size());
    auto axis = [](SDL_GameController* c, SDL_GameControllerAxis a) {
        // Full deflection, 32767, becomes 1.0, and 16384 about 0.5.
        return float(SDL_GameControllerGetAxis(c, a)) / 32767.0f;
    };
    auto button = [](SDL_GameController* c, SDL_GameControllerButton b) {
        return SDL_GameControllerGetButton(c, b) != 0 ? 1.0f : 0.0f;
    };
    for (size_t i = 0; i < states.size(); ++i)
    {
        auto& entry = m_State->controllers[i];
        SDL_GameController* c = entry.controller;
        // Fields are written one by one into the existing entry, so a pausedHandler set on it is
        // kept.
        GameControllerState& s = states[i];
        s.extended = true;
        // SDL's stick y grows downward; the state's grows upward.
        s.leftX = axis(c, SDL_CONTROLLER_AXIS_LEFTX);
        s.leftY = -axis(c, SDL_CONTROLLER_AXIS_LEFTY);
        s.rightX = axis(c, SDL_CONTROLLER_AXIS_RIGHTX);
        s.rightY = -axis(c, SDL_CONTROLLER_AXIS_RIGHTY);
        s.dpadUp = button(c, SDL_CONTROLLER_BUTTON_DPAD_UP);
        s.dpadDown = button(c, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
        s.dpadLeft = button(c, SDL_CONTROLLER_BUTTON_DPAD_LEFT);
        s.dpadRight = button(c, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
        // Opposite directions cancel: right alone gives 1, left alone -1, both together 0.
        s.dpadX = s.dpadRight - s.dpadLeft;
        s.dpadY = s.dpadUp - s.dpadDown;
        s.a = button(c, SDL_CONTROLLER_BUTTON_A);
        s.b = button(c, SDL_CONTROLLER_BUTTON_B);
        s.x = button(c, SDL_CONTROLLER_BUTTON_X);
        s.y = button(c, SDL_CONTROLLER_BUTTON_Y);
        s.leftShoulder = button(c, SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
        s.rightShoulder = button(c, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
        // Keeps a trigger from ever reading below 0.
        s.leftTrigger = std::max(0.0f, axis(c, SDL_CONTROLLER_AXIS_TRIGGERLEFT));
        s.rightTrigger = std::max(0.0f, axis(c, SDL_CONTROLLER_AXIS_TRIGGERRIGHT));
    }
}
