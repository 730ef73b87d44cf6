// Shared by the script bridge's tests: the engine's classes and the script
// runtime started once, a log recorder that keeps each entry's mode and
// context, a manual clock and a frame driver that runs the player loop's
// behaviour and delayed-call passes in the loop's order.
#pragma once

#include <cstdarg>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/GameCode/CallDelayed.h"
#include "Runtime/GameCode/DestroyObject.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Runtime/KeltoBridge/KeltoBehaviour.h"
#include "Runtime/KeltoBridge/KeltoBridge.h"
#include "Runtime/KeltoBridge/KeltoScript.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Runtime/Utilities/LogAssert.h"

namespace bridgetest
{
struct Entry
{
    std::string text;
    int32_t mode;
    int32_t context;
};

inline std::vector<Entry>& Entries()
{
    static std::vector<Entry> entries;
    return entries;
}

inline int CountEntries(const std::string& part)
{
    int count = 0;
    for (const Entry& e : Entries())
        count += e.text.find(part) != std::string::npos ? 1 : 0;
    return count;
}

// What the test scripts did, in order ("tag:Event").
inline std::vector<std::string>& Calls()
{
    static std::vector<std::string> calls;
    return calls;
}

// The script classes of the tests (their assembly is declared by the tests).
void DeclareBridgeTestAssembly();
// What Routines.WaitOnTarget yields.
void SetRoutinesTarget(ScriptingObject* handle);
// What StaticKeeper.kept holds (an engine object's script object, or null).
void SetStaticKeeper(ScriptingObject* kept);
// How many times Routines.WaitTested's test says no before it says yes.
void SetRoutinesRefusals(int refusals);
// What SelfDestroyer's OnDestroy runs with its own instance identifier (the
// engine's immediate destruction, in the tests that use it).
inline void (*gSelfDestroyerOnDestroy)(int32_t instanceID) = nullptr;
// Starts the runtime and opens the engine's and the tests' assemblies.
void StartBridgeTestRuntime();

class ManualClocks : public TimeManagerClocks
{
public:
    double GetFixedTime() const override { return fixedTime; }
    double GetFrameTime() const override { return frameTime; }
    double GetActiveTime() const override { return insideFixedStep ? fixedTime : frameTime; }
    int32_t GetFrameCount() const override { return frame; }
    double fixedTime = 0;
    double frameTime = 0;
    bool insideFixedStep = false;
    int32_t frame = 0;
};

class BridgeEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        SetLogEntryHandler([](LogType, const char*, va_list) { return false; });
        SetLogEntryObserver([](const char* text, const char*, int32_t mode, int32_t context) {
            Entries().push_back({text, mode, context});
        });
        RegisterRuntimeInitializeAndCleanup::ExecuteInitializations();
        // Animators call the behaviours of script classes.
        RegisterAnimationClasses();
        RegisterAllClasses();
        RegisterKeltoBridgeClasses();
        RegisterClass_TimeManager();
        RegisterClass_InputManager();
        Object::InitializeAllClasses();
        GameObject::InitializeMessageIdentifiers();
        Object::CallInitializeClass();
        Object::CallPostInitializeClass();
        GameObject::InitializeMessageHandlers();
        ManagerContextInitializeClasses();

        StartBridgeTestRuntime();
        InitializeKeltoBridge();
    }
};

inline ::testing::Environment* const gEnvironment = ::testing::AddGlobalTestEnvironment(new BridgeEnvironment);

inline ScriptingClass* TestClass(const char* name)
{
    return scripting_class_from_fullname(::Kelto::kGameAssembly, "Tests", name);
}

// A delayed-call manager, the manual clocks and the frame's passes.
class BridgeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Entries().clear();
        Calls().clear();
        SetTimeManagerClocks(&clocks);
        delayed = static_cast<DelayedCallManager*>(
            Object::Produce(ClassID_DelayedCallManager, 0, kMemBaseObject, kCreateAndRegister));
        SetManagerPtrInContext(ManagerContext::kDelayedCallManager, delayed);
    }
    void TearDown() override
    {
        for (int32_t id : m_Objects)
            if (Object* object = Object::IDToPointer(id))
                DestroyObjectHighLevel(object);
        DestroySingleObject(delayed);
        SetTimeManagerClocks(nullptr);
    }

    GameObject* NewGameObject(bool active)
    {
        auto* go = static_cast<GameObject*>(Object::Produce(ClassID_GameObject, 0, kMemBaseObject, kCreateAndRegister));
        GameObject::AddComponentInternal(
            *go, *static_cast<Transform*>(Object::Produce(ClassID_Transform, 0, kMemBaseObject, kCreateAndRegister)));
        if (active)
            go->Activate();
        m_Objects.push_back(go->GetInstanceID());
        return go;
    }

    KeltoScript* Script(const char* className, int32_t order = 0)
    {
        auto* script =
            static_cast<KeltoScript*>(Object::Produce(ClassID_KeltoScript, 0, kMemBaseObject, kCreateAndRegister));
        script->InitializeAndRegisterScript("", className, "Tests", ::Kelto::kGameAssembly, false);
        script->SetExecutionOrder(order);
        script->AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        m_Objects.push_back(script->GetInstanceID());
        return script;
    }

    // A behaviour of the script's class on the game object, bound and awoken
    // as a loaded one is (enabled unless told otherwise).
    KeltoBehaviour* AddBehaviour(GameObject& go, KeltoScript* script, bool enabled = true)
    {
        auto* behaviour = static_cast<KeltoBehaviour*>(
            Object::Produce(ClassID_KeltoBehaviour, 0, kMemBaseObject, kCreateAndRegister));
        behaviour->SetEnabled(enabled);
        go.AddComponentInternal(behaviour);
        behaviour->SetScript(script);
        behaviour->AwakeFromLoad(kDefaultAwakeFromLoad);
        return behaviour;
    }

    static void Pass(int mode) { GetDelayedCallManager().Update(mode); }

    // The calls of one behaviour, without its identifier.
    static std::vector<std::string> CallsOf(const Object* object)
    {
        const std::string prefix = std::to_string(object->GetInstanceID()) + ":";
        std::vector<std::string> out;
        for (const std::string& call : Calls())
            if (call.rfind(prefix, 0) == 0)
                out.push_back(call.substr(prefix.size()));
        return out;
    }

    // One frame in the player loop's order: frame-start calls, one fixed step
    // and its calls, updates and their calls, late updates and their calls,
    // the end of the frame.
    void Frame(double step = 0.02)
    {
        ++clocks.frame;
        clocks.frameTime += step;
        Pass(DelayedCallManager::kDelayedCallFrameStart);
        clocks.insideFixedStep = true;
        clocks.fixedTime += step;
        GetFixedBehaviourManager().Update();
        Pass(DelayedCallManager::kDelayedCallFixedStep);
        clocks.insideFixedStep = false;
        GetBehaviourManager().Update();
        Pass(DelayedCallManager::kDelayedCallFramePhase);
        GetLateBehaviourManager().Update();
        Pass(DelayedCallManager::kDelayedCallFramePhase);
        Pass(DelayedCallManager::kDelayedCallEndOfFrame);
    }

    ManualClocks clocks;
    DelayedCallManager* delayed = nullptr;
    std::vector<int32_t> m_Objects;
};
}  // namespace bridgetest
