/*
 * Supplies the script classes the backend tests work on, together with the native functions behind
 * two of their methods. Such a method resolves its native function by full name on first use,
 * keeps the pointer and passes itself along; the native side unwraps the object and counts the
 * touch. DeclareTestAssemblies ties it together and has to run before any of those methods is
 * called.
 */
#include "Tests/Runtime/Scripting/ScriptingTestAssembly.h"

#include "Runtime/Scripting/KeltoManager.h"
#include "Runtime/Scripting/Scripting.h"

// Counts touches of all components together, while the native object's own counter covers just
// that object.
int g_TouchCount = 0;

namespace
{
struct NativeComponent
{
    int touched = 0;
};

void Component_CUSTOM_Touch(ScriptingObject* self)
{
    // Unwrapping reads the native pointer stored in the wrapper. If it is null the access raises,
    // and neither counter moves.
    ReadOnlyScriptingObjectOfType<NativeComponent> component(self);
    ++component->touched;
    ++g_TouchCount;
}

void NativeHandle_CUSTOM_Use(ScriptingObject* self)
{
    ScriptingObjectWithIntPtrField<NativeComponent> handle(self);
    ++handle->touched;
}
}  // namespace

namespace LudraEngine
{
KELTO_DEFINE_IN(Object, "LudraEngine.dll", "LudraEngine", "Object")

KELTO_DEFINE_IN(Component, "LudraEngine.dll", "LudraEngine", "Component")

void Component::Touch()
{
    using Function = void (*)(ScriptingObject*);
    // Resolved once and then kept, so a later registration under this name does not change the
    // call. The "()" is not part of the registered name; the lookup cuts it off.
    static auto call =
        reinterpret_cast<Function>(const_cast<void*>(kelto_resolve_internal_call("LudraEngine.Component::Touch()")));
    call(this);
}

KELTO_DEFINE_IN(Vector3, "LudraEngine.dll", "LudraEngine", "Vector3")

KELTO_DEFINE_IN(LudraException, "LudraEngine.dll", "LudraEngine", "LudraException")
KELTO_DEFINE_IN(SerializeField, "LudraEngine.dll", "LudraEngine", "SerializeField")
}  // namespace LudraEngine

namespace Game
{
// Script classes of the tests belong to the game's assembly.
using Kelto::Game::kKeltoAssembly;

KELTO_DEFINE_ENUM(Mood, ::Kelto::kGameAssembly, "Game", "Mood")
std::atomic<int> Tracked::s_Finalized{0};

KELTO_DEFINE(IDamageable)

KELTO_DEFINE(Actor)

KELTO_DEFINE(Enemy)

Kelto::Enumerator Enemy::Blink(int32_t times)
{
    // Each round yields twice, so 2 gives blink, null, blink, null.
    for (int32_t i = 0; i < times; ++i)
    {
        co_yield Kelto::Str("blink");
        co_yield nullptr;
    }
    // A negative count skips the loop, so the first step raises without having yielded anything.
    if (times < 0)
        Kelto::Raise<System::ArgumentException>("negative");
}

void Enemy::Throwing()
{
    Kelto::Raise<System::InvalidOperationException>("thrown on purpose");
}

KELTO_DEFINE(Filters)

KELTO_DEFINE(NativeHandle)

void NativeHandle::Use()
{
    using Function = void (*)(ScriptingObject*);
    static auto call =
        reinterpret_cast<Function>(const_cast<void*>(kelto_resolve_internal_call("Game.NativeHandle::Use()")));
    call(this);
}

KELTO_DEFINE(Tracked)
}  // namespace Game

void DeclareTestAssemblies()
{
    // The runtime is started before assemblies are declared and classes requested from it.
    Kelto::Initialize();
    Kelto::DeclareAssembly("LudraEngine.dll", [] {
        Kelto::ClassOf<LudraEngine::Object>();
        Kelto::ClassOf<LudraEngine::Component>();
        Kelto::ClassOf<LudraEngine::LudraException>();
        Kelto::ClassOf<LudraEngine::SerializeField>();
        Kelto::ClassOf<LudraEngine::Vector3>();
    });
    Kelto::DeclareAssembly(::Kelto::kGameAssembly, [] {
        Kelto::ClassOf<Game::IDamageable>();
        Kelto::ClassOf<Game::Actor>();
        Kelto::ClassOf<Game::Enemy>();
        Kelto::ClassOf<Game::Filters>();
        Kelto::ClassOf<Game::NativeHandle>();
        Kelto::ClassOf<Game::Tracked>();
        Kelto::ClassOf<Game::Mood>();
    });
    kelto_add_internal_call("LudraEngine.Component::Touch", reinterpret_cast<const void*>(&Component_CUSTOM_Touch));
    kelto_add_internal_call("Game.NativeHandle::Use", reinterpret_cast<const void*>(&NativeHandle_CUSTOM_Use));
}
