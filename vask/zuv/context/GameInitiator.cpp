/*
 * Starts the game in two stages: Init prepares the static context and logs the device, then adds
 * the behaviour, whose Awake sets up the fibers and starts DoInit. The static fields carry the
 * entry's configuration factory and callback from Init to that coroutine. Destroying the behaviour
 * disposes the context and clears inited, so that Init can run again.
 */
#include "vask/zuv/context/GameInitiator.h"

#include <string>

#include "LudraEngine/Application.h"
#include "LudraEngine/GameObject.h"
#include "LudraEngine/Input.h"
#include "LudraEngine/Screen.h"
#include "Runtime/Kelto/System/Threading/Thread.h"
#include "vask/zuv/Logging.h"
#include "vask/zuv/context/EventSets.h"
#include "vask/zuv/context/Zuv.h"

namespace vask::zuv
{
namespace
{
void Tell(const std::string& line)
{
    LogContext::GetLogger(Kelto::Str("GameInitiator"))->Info(Kelto::Str(line), nullptr);
}

// Null gives an empty string, so a missing device value still logs its label.
std::string Text(System::String* s)
{
    return s != nullptr ? s->ToUTF8() : std::string();
}

// The engine's device types by number.
std::string DeviceTypeName(int32_t type)
{
    // The number is the index: 3 gives "Desktop", while 4 or -1 is printed as a number.
    static const char* const names[] = {"Unknown", "Handheld", "Console", "Desktop"};
    return type >= 0 && type < 4 ? names[type] : std::to_string(type);
}
}  // namespace

void GameInitiator::Init(Callback* callback)
{
    if (inited)
        return;
    // Checked before anything is built, so a failed call leaves inited false and the context as it
    // was.
    if (systemConfig == nullptr)
        Kelto::Raise<System::InvalidOperationException>("The game's entry installs the system configuration before it starts the game");
    Zuv::Init();
    Zuv::SetResolution(LudraEngine::Screen::get_width(), LudraEngine::Screen::get_height());
    // Uses the sorted sides, not the raw ones: a 1080 x 1920 screen is counted as 1920 x 1080.
    Zuv::ScreenRatioType = basal::ZuvScreenUtil::CountRatioType(Zuv::ResolutionW, Zuv::ResolutionH);
    Tell("Screen: " + std::to_string(Zuv::ResolutionW) + " x " + std::to_string(Zuv::ResolutionH) + ", ratio " +
         basal::ZuvScreenUtil::NameOf(Zuv::ScreenRatioType));
    Tell("Device type: " + DeviceTypeName(LudraEngine::SystemInfo::get_deviceType()));
    Tell("Device model: " + Text(LudraEngine::SystemInfo::get_deviceModel()));
    Tell("Device name: " + Text(LudraEngine::SystemInfo::get_deviceName()));
    Tell("Device identifier: " + Text(LudraEngine::SystemInfo::get_deviceUniqueIdentifier()));
    Tell("Operating system: " + Text(LudraEngine::SystemInfo::get_operatingSystem()));
    Tell("Processors: " + std::to_string(LudraEngine::SystemInfo::get_processorCount()) + " " +
         Text(LudraEngine::SystemInfo::get_processorType()));
    Tell("Memory: " + std::to_string(LudraEngine::SystemInfo::get_systemMemorySize()) + " MB");
    // Stored before AddComponent, because Awake starts DoInit, which reads it.
    initedCallback = callback;
    auto* root = Kelto::New<LudraEngine::GameObject>(Kelto::Str("GameInitiator"));
    root->AddComponent<GameInitiator>();  // its Awake runs inside
    inited = true;
}

void GameInitiator::Awake()
{
    // The pool serves the server client's background sending and
    // InvokeAsync: at least two threads, at most one past the processors.
    const int32_t most = LudraEngine::SystemInfo::get_processorCount() + 1;
    // With one processor both limits are 2; with eight the pool may grow to 9.
    System::Threading::ThreadPool::SetMinThreads(2, 2);
    System::Threading::ThreadPool::SetMaxThreads(most, most);
    // Must precede RunFiber, which raises while no fiber manager exists.
    Zuv::SetupLudraRoot(this);
    Zuv::RunFiber(static_cast<System::Collections::IEnumerator*>(DoInit()));
}

void GameInitiator::Start()
{
    LudraEngine::Application::set_targetFrameRate(60);
}

void GameInitiator::Update()
{
    // get_Context raises without a context, so this relies on Init having built it before the
    // behaviour exists.
    if (LudraEngine::Input::GetKeyDown(LudraEngine::KeyCode::Escape))
        MainEventsEx::GetMainEvents(dynamic_cast<System::Object*>(Zuv::get_Context()))->onRequestBack->Trigger(this, nullptr);
}

void GameInitiator::OnDestroy()
{
    // systemConfig stays installed, so a later Init can use the same factory.
    inited = false;
    Zuv::Dispose();
}

Kelto::Enumerator GameInitiator::DoInit()
{
    Tell("The system configuration starts");
    basal::Config* config = Kelto::NotNull(static_cast<ConfigFactory*>(systemConfig))->Invoke();
    // Waits for the whole configuration, so the callback finds its work done.
    co_yield Zuv::AppendConfig(config).Get();
    Tell("The system configuration has run");
    if (initedCallback != nullptr)
    {
        // Leaves one frame between the configuration's end and the callback; the field is read
        // again afterwards because it may change meanwhile.
        co_yield nullptr;
        Callback* callback = initedCallback;
        // Cleared before the call, so the callback runs at most once per Init, even if it raises.
        initedCallback = nullptr;
        if (callback != nullptr)
            callback->Invoke();
    }
}
}  // namespace vask::zuv

using namespace vask::zuv;

KELTO_DEFINE_NAMED(GameInitiator, "vask.zuv", "GameInitiator")
