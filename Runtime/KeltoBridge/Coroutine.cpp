/*
 * Steps script enumerators and decides, from each value they yield, when the next step comes. Run
 * advances the enumerator once, then ProcessCoroutineCurrent turns the yielded value into a
 * delayed call, a link to another coroutine, a download poll or an operation callback, which leads
 * back to Run. Each pending resumption holds one reference, and CleanupCoroutine gives it back. At
 * zero the links to behaviour, waiter, download and operation are undone. The record itself is
 * deleted there or, while a script handle still refers to it, in CleanupCoroutineGC.
 */
#include "Runtime/KeltoBridge/Coroutine.h"

#include <cstring>

#include "Runtime/GameCode/CallDelayed.h"
#include "Runtime/KeltoBridge/CommonScriptingClasses.h"
#include "Runtime/KeltoBridge/KeltoBehaviour.h"
#include "Runtime/Player/AsyncOperation.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/Backend/ScriptingInvocation.h"
#include "Runtime/Scripting/Scripting.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
int gLiveCoroutines = 0;

constexpr int kModeNextFrame = DelayedCallManager::kDelayedCallFramePhase | DelayedCallManager::kDelayedCallNextFrame;

// The reference taken here belongs to the queued call; CleanupCoroutine, handed along with it, is
// what returns it.
void Schedule(Coroutine& coroutine, float delay, int mode)
{
    ++coroutine.refCount;
    CallDelayed(&Coroutine::ContinueCoroutine, PPtr<Object>(coroutine.behaviour), delay, &coroutine, 0,
                &Coroutine::CleanupCoroutine, mode);
}

YieldedDownloadFunctions gYieldedDownloads;

// Looked at once per frame until the download is done, then the next step.
void ContinueAfterDownload(Object* object, void* data)
{
    auto* coroutine = static_cast<Coroutine*>(data);
    if (object == nullptr || object != coroutine->behaviour || coroutine->download == nullptr)
        return;
    if (!gYieldedDownloads.isDone(coroutine->download))
    {
        // The call now running gives its own reference back in its cleanup, so the next look needs
        // a new one: 1 becomes 2 here and 1 again afterwards.
        ++coroutine->refCount;
        CallDelayed(&ContinueAfterDownload, PPtr<Object>(coroutine->behaviour), 0, coroutine, 0,
                    &Coroutine::CleanupCoroutine, kModeNextFrame);
        return;
    }
    void* download = coroutine->download;
    // Cleared before the release, so that a teardown during the coming step does not release the
    // download a second time.
    coroutine->download = nullptr;
    gYieldedDownloads.release(download);
    coroutine->Run();
}

void FreeCoroutine(Coroutine* coroutine)
{
    --gLiveCoroutines;
    delete coroutine;
}
}  // namespace

// The three functions belong together: only isDone is tested for null before a download is waited
// on, while retain and release are then called untested.
void SetYieldedDownloadFunctions(const YieldedDownloadFunctions& functions)
{
    gYieldedDownloads = functions;
}

int Coroutine::GetLiveCount()
{
    return gLiveCoroutines;
}

ScriptingObject* Coroutine::GetEnumerator() const
{
    return scripting_gchandle_get_target(enumeratorHandle);
}

// A runtime coroutine is stepped by the backend and its exception logged here; any other goes
// through an invocation that carries the behaviour's instance ID as context. The runtime path may
// return true beside an exception, so callers must look at the exception first.
bool Coroutine::MoveNext(ScriptingException*& exception)
{
    ScriptingObject* enumerator = GetEnumerator();
    const int32_t context = behaviour != nullptr ? behaviour->GetInstanceID() : 0;
    if (runtimeCoroutine)
    {
        const bool more = scripting_coroutine_move_next(enumerator, &exception);
        if (exception != nullptr)
            Scripting::LogException(exception, context, "");
        return more;
    }
    ScriptingInvocationNoArgs invocation(moveNext);
    invocation.object = enumerator;
    invocation.objectInstanceIDContextForException = context;
    ScriptingObject* result = invocation.Invoke(&exception);
    return exception == nullptr && Scripting::UnboxBoolean(result);
}

// The caller must already hold a reference, such as that of the delayed call or of the waiter
// link. Resumed from a delayed call, the count goes 1, 2 during the step, then back to 1; if the
// step stops the coroutine, the queued reference goes and 1 is noted instead of 2.
void Coroutine::Run()
{
    ++refCount;
    ScriptingException* exception = nullptr;
    const bool more = MoveNext(exception);
    // Copied before the cleanup, which may delete this object; after a noted 1 no member may be
    // touched.
    const int32_t noted = refCount;
    CleanupCoroutine(this);
    // Stopped during the step (only the step's reference was left), or threw.
    if (noted == 1 || exception != nullptr)
        return;
    if (!more)
    {
        if (Coroutine* w = waiter)
        {
            // Both ends are unlinked before the waiter runs, otherwise the later teardown of this
            // coroutine would find the waiter and drop its reference again.
            waiter = nullptr;
            w->waitingFor = nullptr;
            if (w->behaviour != nullptr)
                w->Run();
            // Returns the reference taken when the wait began; if the waiter has scheduled itself
            // anew, that newer reference keeps it alive.
            CleanupCoroutine(w);
        }
        return;
    }
    if (behaviour != nullptr)
        ProcessCoroutineCurrent();
}

ScriptingObject* Coroutine::Current(ScriptingException*& exception)
{
    if (runtimeCoroutine)
        return scripting_coroutine_current(GetEnumerator());
    ScriptingInvocationNoArgs invocation(current);
    invocation.object = GetEnumerator();
    invocation.objectInstanceIDContextForException = behaviour->GetInstanceID();
    return invocation.Invoke(&exception);
}

// Needs a behaviour, since Current and the log call read its instance ID. A path that neither
// schedules, links nor runs again takes no new reference, so the coroutine ends when its caller
// lets go.
void Coroutine::ProcessCoroutineCurrent()
{
    ScriptingException* exception = nullptr;
    ScriptingObject* value = Current(exception);
    if (exception != nullptr)
        return;
    if (value == nullptr)
    {
        Schedule(*this, 0, kModeNextFrame);
        return;
    }
    const CommonScriptingClasses& c = GetCommonScriptingClasses();
    ScriptingClass* klass = scripting_object_get_class(value);
    // Sealed, and the commonest engine wait of a running game's fibers: told
    // by its exact class before the subclass tests.
    if (klass == c.testedWait && klass != nullptr)
    {
        // The object's first two pointer-sized fields are the test function and its argument. The
        // test is first asked in ContinueCoroutine, not here.
        const char* fields = reinterpret_cast<const char*>(value) + Scripting::kWrapperFieldsOffset;
        void* testAddress = nullptr;
        std::memcpy(&testAddress, fields, sizeof(void*));
        std::memcpy(&testSubject, fields + sizeof(void*), sizeof(void*));
        test = reinterpret_cast<bool (*)(void*)>(testAddress);
        Schedule(*this, 0, kModeNextFrame);
        return;
    }
    // A class that was not found has a null slot and matches nothing.
    auto is = [&](ScriptingClass* k) { return k != nullptr && scripting_class_is_subclass_of(klass, k); };
    if (is(c.waitForSeconds))
    {
        float seconds = 0;
        std::memcpy(&seconds, reinterpret_cast<const char*>(value) + Scripting::kWrapperFieldsOffset, 4);
        Schedule(*this, seconds, kModeNextFrame);
    }
    else if (is(c.waitForFixedUpdate))
        Schedule(*this, 0, DelayedCallManager::kDelayedCallFixedStep);
    else if (is(c.waitForEndOfFrame))
        Schedule(*this, -1, DelayedCallManager::kDelayedCallEndOfFrame);
    else if (is(c.coroutine))
    {
        // The handle's pointer stays readable after the other coroutine has ended, because the
        // script reference delays the deletion. An ended one causes no wait: the next step runs at
        // once, inside this call.
        auto* other = static_cast<Coroutine*>(Scripting::GetIntPtrFieldOfScriptingObject(value));
        if (other == nullptr || other->doneRunning)
            Run();
        else if (other->waiter != nullptr)
            DebugStringToFile("Another coroutine is already waiting for this coroutine!\nCurrently only one "
                              "coroutine can wait for another coroutine!",
                              0, "", 0, LogMode::Log, behaviour->GetInstanceID());
        else
        {
            // This reference stands for the waiter link and is returned when the other coroutine
            // finishes or is torn down.
            ++refCount;
            other->waiter = this;
            waitingFor = other;
        }
    }
    else if (is(c.www) && Scripting::GetIntPtrFieldOfScriptingObject(value) == nullptr)
    {
        // A disposed download is never done: the coroutine ends here rather
        // than stepping on to read a download that is gone.
    }
    else if (is(c.www) && gYieldedDownloads.isDone != nullptr)
    {
        // Resumed in a frame after the download is done, never at once.
        download = Scripting::GetIntPtrFieldOfScriptingObject(value);
        gYieldedDownloads.retain(download);
        ++refCount;
        CallDelayed(&ContinueAfterDownload, PPtr<Object>(behaviour), 0, this, 0, &Coroutine::CleanupCoroutine,
                    kModeNextFrame);
    }
    else if (is(c.asyncOperation) && Scripting::GetIntPtrFieldOfScriptingObject(value) != nullptr)
    {
        auto* operation = static_cast<AsyncOperation*>(Scripting::GetIntPtrFieldOfScriptingObject(value));
        if (operation->IsDone())
            Schedule(*this, 0, kModeNextFrame);
        else if (!operation->HasCoroutineCallback())
        {
            ++refCount;
            operation->SetCoroutineCallback(&ContinueCoroutine, behaviour, this, &CleanupCoroutine);
            asyncOperation = operation;
            // Keeps the operation alive until CleanupCoroutine has detached the callback from it.
            operation->Retain();
        }
        else
        {
            ErrorString("This asynchronous operation is already being yielded from another coroutine. An "
                        "asynchronous operation can only be yielded once.");
            // The coroutine goes on next frame without waiting for the operation.
            Schedule(*this, 0, kModeNextFrame);
        }
    }
    else
        Schedule(*this, 0, kModeNextFrame);
}

void Coroutine::ContinueCoroutine(Object* object, void* data)
{
    auto* coroutine = static_cast<Coroutine*>(data);
    // Nothing is released on this path; the reference is left to the cleanup callback.
    if (object == nullptr || object != coroutine->behaviour)
    {
        ErrorString("Coroutine continue failure");
        return;
    }
    if (bool (*test)(void*) = coroutine->test)
    {
        // Not yet: asked again in the next frame's pass, where a wait for the
        // next frame yielded now would come, without a step.
        if (!test(coroutine->testSubject))
        {
            Schedule(*coroutine, 0, kModeNextFrame);
            return;
        }
        // Cleared before the step, because the step may yield another tested wait and set both
        // fields again; a test left in place would also hold up the next, unrelated wait.
        coroutine->test = nullptr;
        coroutine->testSubject = nullptr;
    }
    coroutine->Run();
}

// Drops one reference and tears down at zero. A waiter is released without being run: if A waits
// for B and B is stopped, A's count falls from 1 to 0 and A ends too.
void Coroutine::CleanupCoroutine(void* data)
{
    auto* coroutine = static_cast<Coroutine*>(data);
    if (--coroutine->refCount > 0)
        return;
    coroutine->doneRunning = true;
    if (Coroutine* w = coroutine->waiter)
    {
        coroutine->waiter = nullptr;
        w->waitingFor = nullptr;
        CleanupCoroutine(w);
    }
    if (Coroutine* other = coroutine->waitingFor)
    {
        // The reverse case: the waiter goes first, and the other coroutine runs on without a
        // pointer to it.
        coroutine->waitingFor = nullptr;
        other->waiter = nullptr;
    }
    if (coroutine->behaviour != nullptr)
        coroutine->behaviour->UnlinkCoroutine(coroutine);
    coroutine->behaviour = nullptr;
    if (void* download = coroutine->download)
    {
        coroutine->download = nullptr;
        gYieldedDownloads.release(download);
    }
    if (AsyncOperation* operation = coroutine->asyncOperation)
    {
        coroutine->asyncOperation = nullptr;
        // Detached before the release, so an operation that others keep alive cannot call back
        // into a deleted coroutine.
        operation->SetCoroutineCallback(nullptr, nullptr, nullptr, nullptr);
        operation->Release();
    }
    scripting_gchandle_free(coroutine->enumeratorHandle);
    coroutine->enumeratorHandle = 0;
    if (!coroutine->isReferencedByScript)
        FreeCoroutine(coroutine);
}

// Drops the script handle's claim. With references left, only the flag is cleared and the last
// CleanupCoroutine deletes the record; with none left, it is deleted here.
void Coroutine::CleanupCoroutineGC(void* data)
{
    auto* coroutine = static_cast<Coroutine*>(data);
    if (!coroutine->isReferencedByScript)
        return;
    if (coroutine->refCount > 0)
    {
        coroutine->isReferencedByScript = false;
        return;
    }
    // Freeing a coroutine still linked into a behaviour's list would leave the
    // list pointing at freed memory: report it, unlink it, then free it.
    if (coroutine->inList)
    {
        ErrorString("coroutine->IsInList()");
        if (coroutine->behaviour != nullptr)
            coroutine->behaviour->UnlinkCoroutine(coroutine);
    }
    FreeCoroutine(coroutine);
}

bool Coroutine::CompareCoroutineMethodName(void* queued, void* name)
{
    auto* coroutine = static_cast<Coroutine*>(queued);
    const char* methodName = scripting_method_get_name(coroutine->method);
    return methodName != nullptr && std::strcmp(methodName, static_cast<const char*>(name)) == 0;
}

// Matches by identity, so a second enumerator from the same method is not taken for this one.
bool Coroutine::CompareCoroutineEnumerator(void* queued, void* enumerator)
{
    return static_cast<Coroutine*>(queued)->GetEnumerator() == enumerator;
}

bool Coroutine::CompareCoroutineDirect(void* queued, void* coroutine)
{
    return queued == coroutine;
}

ScriptingObject* CreateManagedWrapperForCoroutine(Coroutine* coroutine)
{
    if (coroutine == nullptr)
        return nullptr;
    ScriptingClass* klass = GetCommonScriptingClasses().coroutine;
    if (klass == nullptr)
        return nullptr;
    ScriptingObject* handle = scripting_object_new(klass);
    if (handle == nullptr)
        return nullptr;
    // Set only once the handle exists; after a failed allocation no handle would be there to give
    // the claim back, and the record would never be deleted.
    coroutine->isReferencedByScript = true;
    Scripting::SetIntPtrFieldOfScriptingObject(handle, coroutine);
    return handle;
}

// Made by KeltoBehaviour::CreateCoroutine.
Coroutine* NewCoroutineRecord()
{
    // Balanced by FreeCoroutine, so records must be made and deleted through this pair for the
    // live count to hold.
    ++gLiveCoroutines;
    return new Coroutine();
}
