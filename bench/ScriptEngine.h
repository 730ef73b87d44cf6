// The start the script benchmarks share: the engine's classes, the script
// runtime and the bridge with a game assembly of the benchmark's own script
// classes, a delayed-call manager, and clocks that only the benchmark moves.
#pragma once

#include <cstdarg>
#include <cstdint>

#include "LudraEngine/LudraEngineAssembly.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/GameCode/CallDelayed.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Runtime/KeltoBridge/KeltoBridge.h"
#include "Runtime/KeltoBridge/KeltoManager.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Runtime/Utilities/LogAssert.h"

namespace bench
{
// The engine's clocks as the benchmark sets them (one frame a step).
class ManualClocks : public TimeManagerClocks
{
public:
    double GetFixedTime() const override { return time; }
    double GetFrameTime() const override { return time; }
    double GetActiveTime() const override { return time; }
    int32_t GetFrameCount() const override { return frame; }
    double time = 0;
    int32_t frame = 0;
};

inline ManualClocks& Clocks()
{
    static ManualClocks clocks;
    return clocks;
}

struct ScriptEngineStart
{
    // Declares the benchmark's script classes in the game assembly.
    void (*declareGame)() = nullptr;
    // Registers native classes of the benchmark's own, before the class table is made.
    void (*registerClasses)() = nullptr;
    // Registers the internal calls the benchmark's scripts make.
    void (*registerInternalCalls)() = nullptr;
};

// Once a process; later calls do nothing.
inline void StartScriptEngine(const ScriptEngineStart& start)
{
    static bool started = false;
    if (started)
        return;
    started = true;
    SetLogEntryHandler([](LogType, const char*, va_list) { return false; });
    RegisterRuntimeInitializeAndCleanup::ExecuteInitializations();
    RegisterAllClasses();
    RegisterKeltoBridgeClasses();
    if (start.registerClasses != nullptr)
        start.registerClasses();
    Object::InitializeAllClasses();
    GameObject::InitializeMessageIdentifiers();
    Object::CallInitializeClass();
    Object::CallPostInitializeClass();
    GameObject::InitializeMessageHandlers();
    ManagerContextInitializeClasses();
    Kelto::Initialize();
    if (start.registerInternalCalls != nullptr)
        start.registerInternalCalls();
    DeclareLudraEngineAssembly();
    Kelto::DeclareAssembly(::Kelto::kGameAssembly, start.declareGame);
    MakeKeltoManager({"LudraEngine.dll", ::Kelto::kGameAssembly});
    InitializeKeltoBridge();
    SetTimeManagerClocks(&Clocks());
    SetManagerPtrInContext(ManagerContext::kDelayedCallManager,
                           Object::Produce(ClassID_DelayedCallManager, 0, kMemBaseObject, kCreateAndRegister));
}

// An active game object with its transform.
inline GameObject* NewGameObject()
{
    auto* go = static_cast<GameObject*>(Object::Produce(ClassID_GameObject, 0, kMemBaseObject, kCreateAndRegister));
    auto* t = static_cast<Transform*>(Object::Produce(ClassID_Transform, 0, kMemBaseObject, kCreateAndRegister));
    GameObject::AddComponentInternal(*go, *t);
    t->Reset();
    go->Activate();
    return go;
}
}  // namespace bench
