// The one context of the game's scripts: settings and managers, the element
// container, the fiber manager rooted on the game initiator, the domains,
// the configuration store and the tunable values; and the element-update
// fiber and the calls that run a configuration through the pipeline.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Collections/Generic/Dictionary.h"
#include "vask/core/ArraySegment.h"
#include "vask/zuv/basal/fiber/Config.h"
#include "vask/zuv/basal/fiber/FiberManager.h"
#include "vask/zuv/basal/view/ZuvScreenUtil.h"
#include "vask/zuv/core/AppContext.h"

namespace LudraEngine
{
class Camera;
class KeltoBehaviour;
}
namespace vask::zuv::basal
{
class AssetStorage;
class Properties;
class RemoteDBManager;
class ServerEvents;
class ViewEvents;
class ViewManager;
class Service;
class ZuvServer;
}  // namespace vask::zuv::basal
namespace vask::zuv::util
{
class LocalData;
}
namespace vask::zuv::main
{
class AudioManager;
class IconManager;
class ConfigManager;
class GamesToken;
class PFToken;
}

namespace vask::zuv
{
class VaskSDKEvents;

// The global event sets. The server's is its server object's; those of
// views, the battle stage, story scenes and the guide join with their senders.
class ZuvEvents : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_METHOD_DECL(basal::ServerEvents*, get_Server, ());
    KELTO_METHOD_DECL(basal::ViewEvents*, get_View, ());
    KELTO_METHOD_DECL(VaskSDKEvents*, get_VaskSDK, ());
    // The battle stage's set, which its library makes on first use and keeps
    // here (the kernel cannot name the stage's senders).
    KELTO_METHOD_DECL(System::Object*, get_BattleStage, ()) { return battleStage; }
    KELTO_METHOD_DECL(void, set_BattleStage, (System::Object * value)) { battleStage = value; }
    KELTO_MEMBER(System::Object*, battleStage, .Flags(Kelto::kFieldPrivate));
};

// The element that keeps the domains by key (usually the owner's type).
class DomainManager : public vask::core::AbstractElement
{
    KELTO_SCRIPT_CLASS(vask::core::AbstractElement)
public:
    using DomainMap = System::Collections::Generic::Dictionary<System::Object*, System::Object*>;
    void Ctor() { domainMap = Kelto::New<DomainMap>(); }
    // False, and nothing changes, when the key is taken.
    KELTO_METHOD_DECL(bool, RegisterDomain, (System::Object* key, System::Object* domain));
    // The domain as T, or none; another type raises InvalidCastException.
    template <class T>
    T* GetDomain(System::Object* key)
    {
        System::Object* found = nullptr;
        if (key == nullptr || !domainMap->TryGetValue(key, found))
            return nullptr;
        return Kelto::Cast<T>(found);
    }
    KELTO_MEMBER(DomainMap*, domainMap);
};

class Zuv : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using TimeScaleSink = Kelto::Delegate<void(float)>;

    // Builds the context: a new, empty container, events and the start
    // values of the settings (the system configuration fills the container).
    KELTO_METHOD_DECL(static void, Init, ());
    // Roots the fiber manager on the behaviour and starts the element-update fiber.
    KELTO_METHOD_DECL(static void, SetupLudraRoot, (LudraEngine::KeltoBehaviour* root));
    KELTO_METHOD_DECL(static void, Dispose, ());

    static uint32_t RunFiber(System::Collections::IEnumerator* coroutine, float delay = 0);
    static uint32_t RunFiber(basal::Fiber::Func* func, float delay = 0);
    template <class T1>
    static uint32_t RunFiber(basal::Fiber::Func1<T1>* func, T1 p1, float delay = 0)
    {
        return FibersEnded() ? 0 : Fibers()->RunFiber(func, p1, delay);
    }
    template <class T1, class T2>
    static uint32_t RunFiber(basal::Fiber::Func2<T1, T2>* func, T1 p1, T2 p2, float delay = 0)
    {
        return FibersEnded() ? 0 : Fibers()->RunFiber(func, p1, p2, delay);
    }
    template <class T1, class T2, class T3>
    static uint32_t RunFiber(basal::Fiber::Func3<T1, T2, T3>* func, T1 p1, T2 p2, T3 p3, float delay = 0)
    {
        return FibersEnded() ? 0 : Fibers()->RunFiber(func, p1, p2, p3, delay);
    }
    // Fibers end with their manager: a behaviour that stops its own while the
    // scene is torn down, after the context went, finds nothing to stop; one
    // started, paused or resumed then is no fiber (0, false). Before a
    // behaviour roots them, asking for one is a fault and raises.
    KELTO_METHOD_DECL(static bool, StopFiber, (uint32_t id))
    {
        return fiberManager != nullptr && fiberManager->StopFiber(id);
    }
    KELTO_METHOD_DECL(static bool, PauseFiber, (uint32_t id)) { return !FibersEnded() && Fibers()->PauseFiber(id); }
    KELTO_METHOD_DECL(static bool, ResumeFiber, (uint32_t id)) { return !FibersEnded() && Fibers()->ResumeFiber(id); }
    static bool FibersEnded() { return fibersEnded; }
    // Set when the context is disposed, until the next Init (not a field
    // scripts see).
    static inline bool fibersEnded = false;

    // The type object that keys elements and domains found by type.
    template <class T>
    static System::Object* KeyOf()
    {
        return System::TypeOfClass(Kelto::ClassOf<T>());
    }
    template <class T>
    static T* GetElement(System::Object* key)
    {
        return Container()->GetElement<T>(key);
    }
    template <class T>
    static T* GetElement()
    {
        return GetElement<T>(KeyOf<T>());
    }
    template <class T>
    static T* GetService()
    {
        return GetElement<T>();
    }
    // Under the element's own run-time type.
    KELTO_METHOD_DECL(static void, AddService, (basal::Service* service));
    KELTO_METHOD_DECL(static void, AddEventHandler, (vask::core::AbstractElement* handler));
    // A taken key leaves the container unchanged.
    KELTO_METHOD_DECL(static void, AddElement, (System::Object* key, System::Object* element));
    static System::Object* RemoveElement(System::Object* key);
    template <class T>
    static T* RemoveElement(System::Object* key)
    {
        return Container()->RemoveElement<T>(key);
    }
    KELTO_METHOD_DECL(static bool, RegisterDomain, (System::Object* key, System::Object* domain));
    template <class T>
    static T* GetDomain(System::Object* key)
    {
        DomainManager* domains = GetElement<DomainManager>();
        return domains != nullptr ? domains->GetDomain<T>(key) : nullptr;
    }
    template <class T>
    static T* GetDomain()
    {
        return GetDomain<T>(KeyOf<T>());
    }

    // A coroutine that runs the configuration's phases to their end.
    KELTO_METHOD_DECL(static Kelto::Enumerator, AppendConfig, (basal::Config* config));
    // Updates the container on every second frame.
    KELTO_METHOD_DECL(static Kelto::Enumerator, UpdateContext, ());

    // The store's table text, or none.
    KELTO_METHOD_DECL(static System::String*, GetConfigText, (System::String* name));
    // A segment over the whole table; ArgumentException for a name the store lacks.
    static vask::core::ArraySegment GetConfigBytes(System::String* name);
    // The tunable values; empty when the store has no properties text.
    KELTO_METHOD_DECL(static basal::Properties*, GetPValue, ());
    // Unloads the assets nothing references, then collects the script heap.
    KELTO_METHOD_DECL(static void, FullGC, ());
    // The asset storage made at Init.
    static basal::AssetStorage* get_AS();
    // The view manager element, once the system configuration added it.
    static basal::ViewManager* get_ViewManager();
    // Loads the start level again, which replaces the running scene (the
    // account's logout starts the game over).
    KELTO_METHOD_DECL(static void, ReStartGame, ());

    KELTO_METHOD_DECL(static float, get_TimeScale, ()) { return timeScale; }
    // 0 and below become 0.1; the stored value again changes nothing. The
    // audio manager's speed follows.
    KELTO_METHOD_DECL(static void, set_TimeScale, (float value));
    KELTO_METHOD_DECL(static void, ResetTimeScale, ()) { set_TimeScale(1.0f); }
    // Where a new time scale goes: the engine's unless a test sets its own.
    static void SetTimeScaleSink(TimeScaleSink* sink) { timeScaleSink = sink; }

    // The larger side is the width.
    static void SetResolution(int32_t width, int32_t height);

    static vask::core::AppContext* get_Context() { return Container(); }
    static ZuvEvents* get_Events() { return events; }
    static basal::FiberManager* get_FiberManager() { return fiberManager; }
    static basal::ZuvServer* get_Server();
    // The battle stage that plays now, or none; the stage registers itself
    // (the kernel keeps it as an object, never naming the stage's classes).
    KELTO_METHOD_DECL(static System::Object*, get_CurrBattleStage, ()) { return currBattleStage; }
    KELTO_METHOD_DECL(static void, set_CurrBattleStage, (System::Object * value)) { currBattleStage = value; }
    // The main city the loading built last, which outlives the loading
    // screen (kept as an object too: the city lies above the kernel).
    KELTO_METHOD_DECL(static System::Object*, get_ManorManager, ()) { return manorManager; }
    // The interface root's panels (a ZuvUI), which the root's controller
    // publishes; an object here, the interface lying above the kernel. It
    // outlives a new context: the root stays for the run.
    KELTO_METHOD_DECL(static System::Object*, get_UI, ()) { return ui; }
    KELTO_METHOD_DECL(static void, set_UI, (System::Object * value)) { ui = value; }
    KELTO_METHOD_DECL(static void, set_ManorManager, (System::Object * value)) { manorManager = value; }
    // The story scenes' runtime of this login, which the loading makes, and
    // the scripted battles' manager, which the story module makes (objects
    // too: the story lies above the kernel and casts them back).
    KELTO_METHOD_DECL(static System::Object*, get_DramaManager, ()) { return dramaManager; }
    KELTO_METHOD_DECL(static void, set_DramaManager, (System::Object * value)) { dramaManager = value; }
    KELTO_METHOD_DECL(static System::Object*, get_DramaBattleManager, ()) { return dramaBattleManager; }
    KELTO_METHOD_DECL(static void, set_DramaBattleManager, (System::Object * value)) { dramaBattleManager = value; }
    // The tutorial guide's manager of this login, which the loading makes
    // (the guide lies above the kernel too).
    KELTO_METHOD_DECL(static System::Object*, get_GuideManager, ()) { return guideManager; }
    KELTO_METHOD_DECL(static void, set_GuideManager, (System::Object * value)) { guideManager = value; }

    KELTO_STATIC_MEMBER(vask::core::AppContextImpl*, context);
    KELTO_STATIC_MEMBER(basal::FiberManager*, fiberManager);
    KELTO_STATIC_MEMBER(ZuvEvents*, events);
    KELTO_STATIC_MEMBER(basal::Properties*, valueProperties);
    KELTO_STATIC_MEMBER(float, timeScale);
    KELTO_STATIC_MEMBER(bool, timeScaleRead);
    KELTO_STATIC_MEMBER(TimeScaleSink*, timeScaleSink);
    KELTO_STATIC_MEMBER(System::Object*, currBattleStage);
    KELTO_STATIC_MEMBER(System::Object*, manorManager);
    KELTO_STATIC_MEMBER(System::Object*, ui);
    KELTO_STATIC_MEMBER(System::Object*, dramaManager);
    KELTO_STATIC_MEMBER(System::Object*, dramaBattleManager);
    KELTO_STATIC_MEMBER(System::Object*, guideManager);

    // Settings: stored as set.
    KELTO_STATIC_MEMBER(System::String*, OpenID);
    // The access server's tokens of this login (none before it).
    KELTO_STATIC_MEMBER(main::PFToken*, PFToken);
    KELTO_STATIC_MEMBER(main::GamesToken*, GamesToken);
    KELTO_STATIC_MEMBER(System::String*, Host);
    KELTO_STATIC_MEMBER(int32_t, Port);
    KELTO_STATIC_MEMBER(bool, HasRole);
    KELTO_STATIC_MEMBER(bool, NewPlayer);
    KELTO_STATIC_MEMBER(bool, AutoCreateRole);
    KELTO_STATIC_MEMBER(System::String*, AssetRoot);
    KELTO_STATIC_MEMBER(bool, IsInBattle);
    KELTO_STATIC_MEMBER(bool, DramaAndGuideEnable);
    KELTO_STATIC_MEMBER(int32_t, ResolutionW);
    KELTO_STATIC_MEMBER(int32_t, ResolutionH);
    KELTO_STATIC_MEMBER(basal::ZuvScreenRatioType, ScreenRatioType);
    KELTO_STATIC_MEMBER(System::String*, AccessServerHost);
    KELTO_STATIC_MEMBER(System::String*, AccessServerName);
    // The distribution channel's code (the system configuration sets this build's).
    KELTO_STATIC_MEMBER(int32_t, ChannelType);
    // Follows the time scale with its speed.
    KELTO_STATIC_MEMBER(main::AudioManager*, AudioManager);
    // Made by the loading screen from the icon bundle; it outlives scenes.
    KELTO_STATIC_MEMBER(main::IconManager*, IconManager);
    // The remote key-value store, which the main module's configuration makes.
    KELTO_STATIC_MEMBER(basal::RemoteDBManager*, RemoteDBManager);
    // The logged-in player's local values; none before login.
    KELTO_STATIC_MEMBER(util::LocalData*, LocalData);
    // The player's battle choices (the stage's BattleSetting), made by the
    // main module once the game's data is in.
    KELTO_STATIC_MEMBER(System::Object*, BattleSetting);
    KELTO_STATIC_MEMBER(int32_t, ServerID);
    KELTO_STATIC_MEMBER(bool, ModuleConfigsOK);
    KELTO_STATIC_MEMBER(main::ConfigManager*, ConfigManager);
    KELTO_STATIC_MEMBER(LudraEngine::KeltoBehaviour*, LudraRoot);
    // The login scene's camera, which its entry hands over.
    KELTO_STATIC_MEMBER(LudraEngine::Camera*, MainCamera);
    KELTO_STATIC_MEMBER(bool, SceneChanging);

private:
    static vask::core::AppContextImpl* Container();
    static basal::FiberManager* Fibers();
};
}  // namespace vask::zuv
