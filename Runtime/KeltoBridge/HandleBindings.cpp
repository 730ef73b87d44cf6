// Internal calls of the script handles on engine records, LudraEngine.Coroutine
// and LudraEngine.AsyncOperation. Their finalisers call them on whatever
// thread the collector runs them, so the records go to the main thread's
// release step rather than being released here.
#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Runtime/KeltoBridge/Coroutine.h"
#include "Runtime/KeltoBridge/KeltoBridge.h"
#include "Runtime/Player/AsyncOperation.h"
#include "Runtime/Scripting/ScriptHandleReleases.h"
#include "Runtime/Scripting/Scripting.h"

namespace
{
void Coroutine_CUSTOM_ReleaseCoroutine(ScriptingObject* self)
{
    Scripting::QueueScriptHandleRelease(Scripting::ScriptHandleKind::kCoroutine,
                                        ScriptingObjectWithIntPtrField<Coroutine>(self).GetPtr());
}
bool AsyncOperation_CUSTOM_get_isDone(ScriptingObject* self)
{
    return ScriptingObjectWithIntPtrField<AsyncOperation>(self)->IsDone();
}
// The script's one reference on the operation, given up once.
void AsyncOperation_CUSTOM_InternalDestroy(ScriptingObject* self)
{
    ScriptingObjectWithIntPtrField<AsyncOperation> operation(self);
    AsyncOperation& held = operation.GetReference();
    operation.SetPtr(nullptr);
    Scripting::QueueScriptHandleRelease(Scripting::ScriptHandleKind::kAsyncOperation, &held);
}
}  // namespace

void RegisterScriptHandleInternalCalls()
{
    Kelto::AddInternalCall("LudraEngine.Coroutine::ReleaseCoroutine",
                           reinterpret_cast<const void*>(&Coroutine_CUSTOM_ReleaseCoroutine));
    Kelto::AddInternalCall("LudraEngine.AsyncOperation::get_isDone",
                           reinterpret_cast<const void*>(&AsyncOperation_CUSTOM_get_isDone));
    Kelto::AddInternalCall("LudraEngine.AsyncOperation::InternalDestroy",
                           reinterpret_cast<const void*>(&AsyncOperation_CUSTOM_InternalDestroy));
}
