// Game code's tests on the engine's own behaviours and frames: the script
// bridge and the object bindings started as the engine starts them, host
// game objects carrying a behaviour of a test script class, and the frames
// of the bridge's tests (behaviour updates, then the delayed calls that
// resume coroutines). The test names its host classes in DeclareHostClasses
// (namespace "Tests" of the game assembly).
#pragma once

#include "LudraEngine/Component.h"
#include "LudraEngine/LudraEngineAssembly.h"
#include "Runtime/Export/Objects/ObjectBindings.h"
#include "Runtime/Scripting/KeltoManager.h"
#include "Tests/KeltoBridgeTestSupport.h"

namespace gamehost
{
void DeclareHostClasses();
}

namespace bridgetest
{
void DeclareBridgeTestAssembly()
{
    Kelto::DeclareAssembly(::Kelto::kGameAssembly, [] { gamehost::DeclareHostClasses(); });
}
void SetRoutinesTarget(ScriptingObject*) {}
void StartBridgeTestRuntime()
{
    Kelto::Initialize();
    RegisterAllStrippedInternalCalls();
    RegisterObjectInternalCalls();
    DeclareLudraEngineAssembly();
    DeclareBridgeTestAssembly();
    auto* manager = new KeltoManager();
    manager->GetAssemblyNames() = {"LudraEngine.dll", ::Kelto::kGameAssembly};
    manager->LoadAssemblies();
}
}  // namespace bridgetest

namespace gamehost
{
class GameHostTest : public bridgetest::BridgeTest
{
protected:
    // A behaviour of the script class on a new game object, as a script sees it.
    template <class T>
    T* NewHost(const char* className, bool active = true)
    {
        GameObject* go = NewGameObject(active);
        ::KeltoBehaviour* native = AddBehaviour(*go, Script(className));
        return static_cast<T*>(native->GetInstance());
    }
    // Frames run so far by RunFrames.
    int frame = 0;
    void RunFrames(int count = 1)
    {
        for (int i = 0; i < count; ++i)
        {
            ++frame;
            Frame();
        }
    }
};
}  // namespace gamehost
