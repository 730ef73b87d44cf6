#include "Runtime/KeltoBridge/KeltoBridge.h"

#include "Runtime/KeltoBridge/Coroutine.h"
#include "Runtime/KeltoBridge/KeltoBehaviour.h"
#include "Runtime/KeltoBridge/KeltoScript.h"
#include "Runtime/KeltoBridge/ScriptingManager.h"
#include "Runtime/KeltoBridge/ScriptingWrappers.h"
#include "Runtime/KeltoBridge/TextAsset.h"
#include "Runtime/Player/AsyncOperation.h"
#include "Runtime/Player/PlayerLoopSteps.h"
#include "Runtime/Scripting/ScriptHandleReleases.h"

void RegisterKeltoBridgeClasses()
{
    RegisterClass_TextAsset();
    RegisterClass_KeltoScript();
    RegisterClass_KeltoBehaviour();
}

void InitializeKeltoBridge()
{
    InstallScriptingObjectBridge();
    GetScriptingManager().FillCommonClasses();
    using Scripting::ScriptHandleKind;
    Scripting::SetScriptHandleRelease(ScriptHandleKind::kCoroutine, &Coroutine::CleanupCoroutineGC);
    Scripting::SetScriptHandleRelease(ScriptHandleKind::kAsyncOperation,
                                      [](void* operation) { static_cast<AsyncOperation*>(operation)->Release(); });
    // Handles the collector finalised, on whatever thread, are released here.
    static bool registered = false;
    if (!registered)
        registered = RegisterPlayerLoopStep(PlayerLoopPhase::kEndOfFrame, PlayerLoopStep::releaseScriptHandles,
                                            &Scripting::RunQueuedScriptHandleReleases);
}
