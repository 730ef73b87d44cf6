/*
 * Connects the engine's lower services to the script runtime. InitializeKeltoBridge hands those
 * services plain function pointers, hook tables and one object model, through which they ask for
 * execution order, class names, copied script data or a walk of the script heap without depending
 * on behaviours themselves. The functions in the unnamed namespace are these callbacks: they turn
 * a general Object into a KeltoBehaviour, or a method name into an invocation. Two of the
 * installed functions run from the player loop instead, one for mouse messages and one for
 * releasing script handles.
 */
#include "Runtime/KeltoBridge/KeltoBridge.h"

#include <string>

#include "Runtime/BaseClasses/GameObjectUtility.h"
#include "Runtime/GameCode/Cloning/CloneObject.h"
#include "Runtime/IMGUI/Events/GUIEventManager.h"
#include "Runtime/KeltoBridge/CommonScriptingClasses.h"
#include "Runtime/KeltoBridge/Coroutine.h"
#include "Runtime/KeltoBridge/KeltoBehaviour.h"
#include "Runtime/KeltoBridge/KeltoManager.h"
#include "Runtime/KeltoBridge/KeltoScript.h"
#include "Runtime/KeltoBridge/ScriptComponents.h"
#include "Runtime/KeltoBridge/ScriptingManager.h"
#include "Runtime/KeltoBridge/ScriptingWrappers.h"
#include "Runtime/Player/AsyncOperation.h"
#include "Runtime/Player/GarbageCollectSharedAssets.h"
#include "Runtime/Player/PlayerLoopSteps.h"
#include "Runtime/Player/PreloadManager.h"
#include "Runtime/Player/RuntimeInitializeOnLoadManager.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/Backend/ScriptingInvocation.h"
#include "Runtime/Serialize/Persistent/AwakeFromLoadQueue.h"
#include "Runtime/Scripting/ScriptHandleReleases.h"
#include "Runtime/Scripting/ScriptingObjectModel.h"
#include "Runtime/Scripting/Scripting.h"

void RegisterKeltoBridgeClasses()
{
    RegisterClass_KeltoScript();
    RegisterClass_KeltoBehaviour();
    RegisterClass_KeltoManager();
}

namespace
{
// The frame's mouse messages: the script side finds what lies under the
// pointer through every camera; cameras that draw into textures take part.
void SendMouseEvents()
{
    const ScriptingMethod method = GetCommonScriptingClasses().sendMouseEvents;
    // Without the script-side method the frame simply sends no mouse messages.
    if (method.IsNull())
        return;
    ScriptingInvocation invocation(method);
    // Arguments are added in the order of the method's parameters; the first is 1 when the GUI has
    // already used the mouse, otherwise 0.
    invocation.arguments.AddInt(GetGUIMouseUsed() ? 1 : 0);
    invocation.arguments.AddInt(0);
    invocation.Invoke();
}

// Objects that are not behaviours, and behaviours without a script, count as order 0: they sort
// after a script of order -5 and before one of order 5.
int32_t ScriptExecutionOrder(Object& object)
{
    auto* behaviour = dynamic_pptr_cast<KeltoBehaviour*>(&object);
    KeltoScript* script = behaviour != nullptr ? behaviour->GetScript() : nullptr;
    return script != nullptr ? script->GetExecutionOrder() : 0;
}

// Copies only between two behaviours; for any other pair it does nothing, so it can be called for
// every kind of object.
void CopyScriptingData(Object& copy, Object& source)
{
    auto* to = dynamic_pptr_cast<KeltoBehaviour*>(&copy);
    auto* from = dynamic_pptr_cast<KeltoBehaviour*>(&source);
    if (to != nullptr && from != nullptr)
        to->SetScriptingDataFrom(*from);
}

class BridgeObjectModel final : public ScriptingObjectModel
{
public:
    int GetSuperClassID(int classID) override { return Object::GetSuperClassID(classID); }
    ScriptingClass* ClassIDToScriptingClass(int classID) override
    {
        // The manager may not exist at the time of the call; null then means that the class has no
        // script class.
        ScriptingManager* manager = GetScriptingManagerPtr();
        return manager != nullptr ? manager->ClassIDToScriptingClass(classID) : nullptr;
    }
};

// The cast is unchecked, unlike the one in ScriptExecutionOrder: callers must pass a
// KeltoBehaviour.
std::string ScriptFullClassName(Object& behaviour)
{
    return static_cast<KeltoBehaviour&>(behaviour).GetScriptFullClassName();
}

// The result says whether the method was found, not whether it succeeded: a method that throws
// still gives true.
bool InvokeStaticMethod(const std::string& assembly, const std::string& nameSpace, const std::string& className,
                        const std::string& method)
{
    ScriptingMethod found = Scripting::GetMethod(assembly.c_str(), nameSpace.c_str(), className.c_str(), method.c_str());
    if (found.IsNull())
        return false;
    ScriptingInvocation invocation(found);
    invocation.Invoke();  // an exception is logged
    return true;
}
// The unused-asset collection's walk of the script heap: every engine object
// whose script object it reaches is reported as used.
struct ScriptHeapWalk
{
    UnusedAssetScriptHooks::Report report;
    void* user;
    // Filled in after construction, because starting the calculation already needs the address of
    // this struct.
    ScriptingLivenessState* liveness;
};

// Called by the liveness calculation with the walk as its user pointer. Identifier 0 means no
// engine object and is not reported.
void ReportReachedWrappers(ScriptingObject** wrappers, int count, void* walk)
{
    auto* heap = static_cast<ScriptHeapWalk*>(walk);
    for (int i = 0; i < count; ++i)
        if (const int32_t instanceID = Scripting::GetInstanceIDFromScriptingWrapper(wrappers[i]))
            heap->report(instanceID, heap->user);
}

// The hooks share one ScriptHeapWalk, passed as void*: begin allocates it, the two "from" hooks
// add roots to it, and end frees it. No hook may be called with it after end.
UnusedAssetScriptHooks ScriptHeapHooks()
{
    UnusedAssetScriptHooks hooks;
    hooks.begin = [](int, UnusedAssetScriptHooks::Report report, void* user) -> void* {
        auto* walk = new ScriptHeapWalk {report, user, nullptr};
        // Batches of one: each object is reported as the walk reaches it, so
        // the collection traces it before the walk ends.
        walk->liveness =
            scripting_liveness_calculation_begin(GetCommonScriptingClasses().engineObject, 1, &ReportReachedWrappers, walk);
        return walk;
    };
    hooks.fromStatics = [](void* walk) {
        scripting_liveness_calculation_from_statics(static_cast<ScriptHeapWalk*>(walk)->liveness);
    };
    hooks.fromBehaviour = [](void* walk, Object& object) {
        auto* heap = static_cast<ScriptHeapWalk*>(walk);
        auto& behaviour = static_cast<KeltoBehaviour&>(object);
        // The script record is held by the engine side of the behaviour, where a walk of script
        // objects would not meet it, so it is reported directly.
        if (KeltoScript* script = behaviour.GetScript())
            heap->report(script->GetInstanceID(), heap->user);
        // Null when the behaviour's script is missing; there is then no script object to start
        // from.
        if (ScriptingObject* instance = behaviour.GetInstance())
            scripting_liveness_calculation_from_root(instance, heap->liveness);
        // The behaviour's own list holds its running coroutines. Their enumerators are roots too,
        // so an asset that only a suspended coroutine still refers to counts as used.
        for (Coroutine* coroutine = behaviour.GetFirstCoroutine(); coroutine != nullptr; coroutine = coroutine->next)
            if (ScriptingObject* enumerator = coroutine->GetEnumerator())
                scripting_liveness_calculation_from_root(enumerator, heap->liveness);
    };
    hooks.end = [](void* walk) {
        auto* heap = static_cast<ScriptHeapWalk*>(walk);
        // The calculation was given this walk as its user pointer, so it ends before the walk is
        // deleted.
        scripting_liveness_calculation_end(heap->liveness);
        delete heap;
    };
    hooks.willUnload = [](Object& behaviour) { static_cast<KeltoBehaviour&>(behaviour).WillUnloadScriptableObject(); };
    return hooks;
}
}  // namespace

void InitializeKeltoBridge()
{
    RegisterTimeInternalCalls();
    RegisterApplicationInternalCalls();
    RegisterScreenInternalCalls();
    RegisterInputInternalCalls();
    RegisterKeyboardInternalCalls();
    RegisterDisplayInternalCalls();
    RegisterScriptHandleInternalCalls();
    RegisterAnimationInternalCalls();
    RegisterAnimatorInternalCalls();
    RegisterParticleSystemInternalCalls();
    SetScriptExecutionOrderFunction(&ScriptExecutionOrder);
    SetCopyScriptingDataFunction(&CopyScriptingData);
    SetScriptFullClassNameFunction(&ScriptFullClassName);
    SetAddScriptComponentByNameFunction(&AddScriptComponentByName);
    SetStaticMethodInvoker(&InvokeStaticMethod);
    SetUnusedAssetScriptHooks(ScriptHeapHooks());
    InstallScriptingObjectBridge();
    LoadingThreadScriptHooks loadingThread;
    // Gives null while there is no script domain. The thread returned here is the value that
    // detach casts back, so the two must be used as a pair.
    loadingThread.attach = []() -> void* {
        ScriptingDomain* domain = scripting_domain_get();
        return domain != nullptr ? static_cast<void*>(scripting_thread_attach(domain)) : nullptr;
    };
    loadingThread.detach = [](void* thread) { scripting_thread_detach(static_cast<ScriptingThread*>(thread)); };
    loadingThread.waitOutsideStops = &scripting_thread_wait_outside_stops;
    SetLoadingThreadScriptHooks(loadingThread);
    // Static because only its address is handed over and it has to outlive this call.
    static BridgeObjectModel model;
    SetScriptingObjectModel(&model);
    using Scripting::ScriptHandleKind;
    // Queued handles are released by kind, so each kind needs its own function before the first
    // queue run.
    Scripting::SetScriptHandleRelease(ScriptHandleKind::kCoroutine, &Coroutine::CleanupCoroutineGC);
    Scripting::SetScriptHandleRelease(ScriptHandleKind::kAsyncOperation,
                                      [](void* operation) { static_cast<AsyncOperation*>(operation)->Release(); });
    // Handles the collector finalised, on whatever thread, are released here.
    static bool registered = false;
    // Keeps a repeated initialisation from adding the loop steps twice. The flag becomes true only
    // when both registrations succeed, and the second is tried only after the first.
    if (!registered)
        registered = RegisterPlayerLoopStep(PlayerLoopPhase::kEndOfFrame, PlayerLoopStep::releaseScriptHandles,
                                            &Scripting::RunQueuedScriptHandleReleases) &&
                     RegisterPlayerLoopStep(PlayerLoopPhase::kMouseEvents, PlayerLoopStep::sendMouseEvents,
                                            &SendMouseEvents);
}
