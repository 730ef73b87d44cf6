// The SDL2 functions the window host calls, forwarded to libSDL2 opened on
// the first call (Runtime/Utilities/DynamicLibrary.h): a headless run never
// loads SDL2 or the audio, X11 and Wayland libraries it needs. Without the
// library each function answers as SDL does on failure (SDL_Init -1, no
// window), so the front falls back to its headless host. A new SDL2 call in
// the host needs its forwarder here (the program does not link SDL2).
#include <SDL2/SDL.h>

#include "Runtime/Utilities/DynamicLibrary.h"

namespace
{
// A function-local static, so the library is opened by whichever forwarder is called first, and
// C++ makes that initialization happen once even with several threads.
DynamicLibrary& Sdl()
{
    static DynamicLibrary library("libSDL2-2.0.so.0");
    return library;
}

// The library's function of the same name and type as `Declared`.
template <class Declared>
Declared* Real(const char* name)
{
    // The caller passes the type through decltype of the SDL header's own declaration, so the
    // pointer's signature follows the header. The name is a plain string that the compiler cannot
    // check against it.
    return Sdl().Function<Declared>(name);
}
}  // namespace

extern "C" {
// The pattern for all forwarders here: a local static looks the function up on the first call and
// keeps the result, null included, so later calls cost one test. Name, signature and C linkage
// must match the header, or the host's calls would not bind to it.
SDL_Renderer* SDLCALL SDL_CreateRenderer(SDL_Window* window, int index, Uint32 flags)
{
    static auto* real = Real<decltype(SDL_CreateRenderer)>("SDL_CreateRenderer");
    return real != nullptr ? real(window, index, flags) : nullptr;
}

// With null the host keeps no splash or frame texture, and Present leaves that layer out.
SDL_Texture* SDLCALL SDL_CreateTexture(SDL_Renderer* renderer, Uint32 format, int access, int w, int h)
{
    static auto* real = Real<decltype(SDL_CreateTexture)>("SDL_CreateTexture");
    return real != nullptr ? real(renderer, format, access, w, h) : nullptr;
}

// Null makes SdlHost::Open return false.
SDL_Window* SDLCALL SDL_CreateWindow(const char* title, int x, int y, int w, int h, Uint32 flags)
{
    static auto* real = Real<decltype(SDL_CreateWindow)>("SDL_CreateWindow");
    return real != nullptr ? real(title, x, y, w, h, flags) : nullptr;
}

// Without the library no renderer can have been made, so doing nothing loses nothing; the same
// holds for the other destroy and close calls.
void SDLCALL SDL_DestroyRenderer(SDL_Renderer* renderer)
{
    static auto* real = Real<decltype(SDL_DestroyRenderer)>("SDL_DestroyRenderer");
    if (real != nullptr)
        real(renderer);
}

void SDLCALL SDL_DestroyTexture(SDL_Texture* texture)
{
    static auto* real = Real<decltype(SDL_DestroyTexture)>("SDL_DestroyTexture");
    if (real != nullptr)
        real(texture);
}

void SDLCALL SDL_DestroyWindow(SDL_Window* window)
{
    static auto* real = Real<decltype(SDL_DestroyWindow)>("SDL_DestroyWindow");
    if (real != nullptr)
        real(window);
}

// Reached through the idle timer handler that SdlHost::Open installs.
void SDLCALL SDL_DisableScreenSaver(void)
{
    static auto* real = Real<decltype(SDL_DisableScreenSaver)>("SDL_DisableScreenSaver");
    if (real != nullptr)
        real();
}

void SDLCALL SDL_EnableScreenSaver(void)
{
    static auto* real = Real<decltype(SDL_EnableScreenSaver)>("SDL_EnableScreenSaver");
    if (real != nullptr)
        real();
}

void SDLCALL SDL_GameControllerClose(SDL_GameController* controller)
{
    static auto* real = Real<decltype(SDL_GameControllerClose)>("SDL_GameControllerClose");
    if (real != nullptr)
        real(controller);
}

// 0 is the resting position of a stick or trigger.
Sint16 SDLCALL SDL_GameControllerGetAxis(SDL_GameController* controller, SDL_GameControllerAxis axis)
{
    static auto* real = Real<decltype(SDL_GameControllerGetAxis)>("SDL_GameControllerGetAxis");
    return real != nullptr ? real(controller, axis) : 0;
}

Uint8 SDLCALL SDL_GameControllerGetButton(SDL_GameController* controller, SDL_GameControllerButton button)
{
    static auto* real = Real<decltype(SDL_GameControllerGetButton)>("SDL_GameControllerGetButton");
    return real != nullptr ? real(controller, button) : 0;
}

// The result goes straight into SDL_JoystickInstanceID, whose forwarder answers -1 when there is
// no library.
SDL_Joystick* SDLCALL SDL_GameControllerGetJoystick(SDL_GameController* controller)
{
    static auto* real = Real<decltype(SDL_GameControllerGetJoystick)>("SDL_GameControllerGetJoystick");
    return real != nullptr ? real(controller) : nullptr;
}

// On null the host records no controller for the event.
SDL_GameController* SDLCALL SDL_GameControllerOpen(int joystickIndex)
{
    static auto* real = Real<decltype(SDL_GameControllerOpen)>("SDL_GameControllerOpen");
    return real != nullptr ? real(joystickIndex) : nullptr;
}

// -1 means `mode` was not filled in; the host tests the result before it reads the rate, and
// otherwise keeps its default.
int SDLCALL SDL_GetCurrentDisplayMode(int displayIndex, SDL_DisplayMode* mode)
{
    static auto* real = Real<decltype(SDL_GetCurrentDisplayMode)>("SDL_GetCurrentDisplayMode");
    return real != nullptr ? real(displayIndex, mode) : -1;
}

// The host treats null like a driver that shows nothing and gives up on the window.
const char* SDLCALL SDL_GetCurrentVideoDriver(void)
{
    static auto* real = Real<decltype(SDL_GetCurrentVideoDriver)>("SDL_GetCurrentVideoDriver");
    return real != nullptr ? real() : nullptr;
}

// 0 lacks SDL_WINDOW_SHOWN, so Run would not count the window as activated.
Uint32 SDLCALL SDL_GetWindowFlags(SDL_Window* window)
{
    static auto* real = Real<decltype(SDL_GetWindowFlags)>("SDL_GetWindowFlags");
    return real != nullptr ? real(window) : 0;
}

Uint32 SDLCALL SDL_GetWindowID(SDL_Window* window)
{
    static auto* real = Real<decltype(SDL_GetWindowID)>("SDL_GetWindowID");
    return real != nullptr ? real(window) : 0;
}

// Leaves `w` and `h` untouched without the library, so the caller has to set them beforehand, as
// HandleInputEvent does with 0.
void SDLCALL SDL_GetWindowSize(SDL_Window* window, int* w, int* h)
{
    static auto* real = Real<decltype(SDL_GetWindowSize)>("SDL_GetWindowSize");
    if (real != nullptr)
        real(window, w, h);
}

// This answer is what turns a missing library into a failed Open; the results of the hints set
// before it are not looked at.
int SDLCALL SDL_Init(Uint32 flags)
{
    static auto* real = Real<decltype(SDL_Init)>("SDL_Init");
    return real != nullptr ? real(flags) : -1;
}

// A nonzero result makes the host skip its search for sensors.
int SDLCALL SDL_InitSubSystem(Uint32 flags)
{
    static auto* real = Real<decltype(SDL_InitSubSystem)>("SDL_InitSubSystem");
    return real != nullptr ? real(flags) : -1;
}

// -1 is SDL's own mark for an invalid instance.
SDL_JoystickID SDLCALL SDL_JoystickInstanceID(SDL_Joystick* joystick)
{
    static auto* real = Real<decltype(SDL_JoystickInstanceID)>("SDL_JoystickInstanceID");
    return real != nullptr ? real(joystick) : -1;
}

// 0 gives a loop over the sensors no passes.
int SDLCALL SDL_NumSensors(void)
{
    static auto* real = Real<decltype(SDL_NumSensors)>("SDL_NumSensors");
    return real != nullptr ? real() : 0;
}

// 0 means the queue is empty, which ends the host's drain loop.
int SDLCALL SDL_PollEvent(SDL_Event* event)
{
    static auto* real = Real<decltype(SDL_PollEvent)>("SDL_PollEvent");
    return real != nullptr ? real(event) : 0;
}

// SDL answers 1 for a queued event, 0 for a filtered one and a negative number for an error, so -1
// reads as an error.
int SDLCALL SDL_PushEvent(SDL_Event* event)
{
    static auto* real = Real<decltype(SDL_PushEvent)>("SDL_PushEvent");
    return real != nullptr ? real(event) : -1;
}

void SDLCALL SDL_Quit(void)
{
    static auto* real = Real<decltype(SDL_Quit)>("SDL_Quit");
    if (real != nullptr)
        real();
}

// Drawing calls report errors as negative numbers; Present does not look at them.
int SDLCALL SDL_RenderClear(SDL_Renderer* renderer)
{
    static auto* real = Real<decltype(SDL_RenderClear)>("SDL_RenderClear");
    return real != nullptr ? real(renderer) : -1;
}

int SDLCALL SDL_RenderCopy(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* source, const SDL_Rect* target)
{
    static auto* real = Real<decltype(SDL_RenderCopy)>("SDL_RenderCopy");
    return real != nullptr ? real(renderer, texture, source, target) : -1;
}

void SDLCALL SDL_RenderPresent(SDL_Renderer* renderer)
{
    static auto* real = Real<decltype(SDL_RenderPresent)>("SDL_RenderPresent");
    if (real != nullptr)
        real(renderer);
}

void SDLCALL SDL_SensorClose(SDL_Sensor* sensor)
{
    static auto* real = Real<decltype(SDL_SensorClose)>("SDL_SensorClose");
    if (real != nullptr)
        real(sensor);
}

// The invalid type is neither accelerometer nor gyroscope, so a caller that filters on those two
// passes over it.
SDL_SensorType SDLCALL SDL_SensorGetDeviceType(int deviceIndex)
{
    static auto* real = Real<decltype(SDL_SensorGetDeviceType)>("SDL_SensorGetDeviceType");
    return real != nullptr ? real(deviceIndex) : SDL_SENSOR_INVALID;
}

SDL_SensorID SDLCALL SDL_SensorGetInstanceID(SDL_Sensor* sensor)
{
    static auto* real = Real<decltype(SDL_SensorGetInstanceID)>("SDL_SensorGetInstanceID");
    return real != nullptr ? real(sensor) : -1;
}

SDL_Sensor* SDLCALL SDL_SensorOpen(int deviceIndex)
{
    static auto* real = Real<decltype(SDL_SensorOpen)>("SDL_SensorOpen");
    return real != nullptr ? real(deviceIndex) : nullptr;
}

// The first SDL function that SdlHost::Open calls, so opening a window loads the library here.
SDL_bool SDLCALL SDL_SetHint(const char* name, const char* value)
{
    static auto* real = Real<decltype(SDL_SetHint)>("SDL_SetHint");
    return real != nullptr ? real(name, value) : SDL_FALSE;
}

int SDLCALL SDL_SetRenderDrawColor(SDL_Renderer* renderer, Uint8 r, Uint8 g, Uint8 b, Uint8 a)
{
    static auto* real = Real<decltype(SDL_SetRenderDrawColor)>("SDL_SetRenderDrawColor");
    return real != nullptr ? real(renderer, r, g, b, a) : -1;
}

void SDLCALL SDL_StartTextInput(void)
{
    static auto* real = Real<decltype(SDL_StartTextInput)>("SDL_StartTextInput");
    if (real != nullptr)
        real();
}

int SDLCALL SDL_UpdateTexture(SDL_Texture* texture, const SDL_Rect* rect, const void* pixels, int pitch)
{
    static auto* real = Real<decltype(SDL_UpdateTexture)>("SDL_UpdateTexture");
    return real != nullptr ? real(texture, rect, pixels, pitch) : -1;
}

// 0 is also SDL's answer when the time runs out, so the caller just sees no event. Without the
// library it comes at once, with no wait.
int SDLCALL SDL_WaitEventTimeout(SDL_Event* event, int timeout)
{
    static auto* real = Real<decltype(SDL_WaitEventTimeout)>("SDL_WaitEventTimeout");
    return real != nullptr ? real(event, timeout) : 0;
}
}  // extern "C"
