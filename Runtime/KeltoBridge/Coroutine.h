// The native record of a running script coroutine: one step per MoveNext of
// its enumerator, the yielded value deciding when the next step runs.
//
// Every pending reason to resume holds one reference: a scheduled delayed
// call, an operation's callback, a wait on another coroutine and a step in
// progress (the creator holds the first reference during the first step).
// At zero the coroutine is done: it leaves its behaviour's list and is freed,
// unless a script handle (LudraEngine.Coroutine) still points at it, whose
// release frees it later.
#pragma once

#include <cstdint>

#include "Runtime/Scripting/ScriptingTypes.h"

class AsyncOperation;
class KeltoBehaviour;
class Object;

struct Coroutine
{
    Coroutine* next = nullptr;  // the owner's list
    Coroutine* prev = nullptr;
    bool inList = false;
    ScriptingGCHandle enumeratorHandle = 0;
    ScriptingMethod method;  // null when the script passed an enumerator
    ScriptingMethod moveNext;
    ScriptingMethod current;
    KeltoBehaviour* behaviour = nullptr;  // null once stopped
    int32_t refCount = 1;
    bool isReferencedByScript = false;
    bool doneRunning = false;
    // The enumerator is the runtime's own coroutine: stepped and read
    // directly, not through its methods' invocations.
    bool runtimeCoroutine = false;
    Coroutine* waiter = nullptr;      // waits for this one to finish
    Coroutine* waitingFor = nullptr;  // this one waits for it
    AsyncOperation* asyncOperation = nullptr;
    void* download = nullptr;  // a yielded download, held until it is done
    // A yielded tested wait's test and subject: asked at each frame's pass,
    // the coroutine is stepped once it says so.
    bool (*test)(void* subject) = nullptr;
    void* testSubject = nullptr;

    ScriptingObject* GetEnumerator() const;
    // The enumerator's MoveNext and Current, an exception logged with the
    // behaviour as its context (MoveNext is then false, Current null).
    bool MoveNext(ScriptingException*& exception);
    ScriptingObject* Current(ScriptingException*& exception);
    void Run();
    void ProcessCoroutineCurrent();

    // The delayed-call function, clean-up and match functions.
    static void ContinueCoroutine(Object* object, void* coroutine);
    static void CleanupCoroutine(void* coroutine);
    // The script handle was released (on the main thread, see the release queue).
    static void CleanupCoroutineGC(void* coroutine);
    static bool CompareCoroutineMethodName(void* queued, void* name);
    static bool CompareCoroutineEnumerator(void* queued, void* enumerator);
    static bool CompareCoroutineDirect(void* queued, void* coroutine);

    static int GetLiveCount();
};

// What a coroutine needs of a yielded download (the script-facing WWW's
// native object); installed by the download bindings. Without them a yielded
// download waits one frame like any other value.
struct YieldedDownloadFunctions
{
    bool (*isDone)(void* download) = nullptr;
    void (*retain)(void* download) = nullptr;
    void (*release)(void* download) = nullptr;
};
void SetYieldedDownloadFunctions(const YieldedDownloadFunctions& functions);

// The script handle of a coroutine (a LudraEngine.Coroutine with m_Ptr set);
// null for null.
ScriptingObject* CreateManagedWrapperForCoroutine(Coroutine* coroutine);
