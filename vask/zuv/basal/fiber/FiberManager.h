// The fiber manager runs each fiber as one engine coroutine (the routine of
// a FiberDriver) on its host behaviour, keeps the running drivers by
// identifier, and pauses, resumes and stops them.
#pragma once

#include "Runtime/Kelto/System/Collections/Generic/Dictionary.h"
#include "vask/zuv/basal/fiber/Fiber.h"

namespace LudraEngine
{
class KeltoBehaviour;
}
namespace vask::zuv::basal
{
class Catcher;
class FiberDriver;

enum class FiberState : int32_t
{
    NONE = 0,
    RUNNING = 1,
    PAUSED = 2,
    STOPED = 3,
};
KELTO_ENUM(FiberState)

class FiberManager : public System::Object, public System::IDisposable
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<System::IDisposable>()))
public:
    using DriverMap = System::Collections::Generic::Dictionary<uint32_t, FiberDriver*>;

    KELTO_METHOD_DECL(static FiberManager*, Create, (LudraEngine::KeltoBehaviour* nativeDriver));

    // The driver's identifier, or 0 when the host is not active and enabled.
    // A fiber that ends without waiting has completed when this returns.
    KELTO_OVERLOAD_DECL(uint32_t, RunFiber, (Fiber* fiber, float delay));
    uint32_t RunFiber(Fiber* fiber) { return RunFiber(fiber, 0); }
    KELTO_OVERLOAD_DECL(uint32_t, RunFiber, (StepSequence* enumerator, float delay))
    {
        return RunFiber(Fiber::ForEnumerator(enumerator), delay);
    }
    uint32_t RunFiber(StepSequence* enumerator) { return RunFiber(enumerator, 0); }
    uint32_t RunFiber(Fiber::Func* func, float delay = 0) { return RunFiber(Fiber::ForFunc(func), delay); }
    template <class T1>
    uint32_t RunFiber(Fiber::Func1<T1>* func, T1 p1, float delay = 0)
    {
        return RunFiber(Fiber::ForFunc(func, p1), delay);
    }
    template <class T1, class T2>
    uint32_t RunFiber(Fiber::Func2<T1, T2>* func, T1 p1, T2 p2, float delay = 0)
    {
        return RunFiber(Fiber::ForFunc(func, p1, p2), delay);
    }
    template <class T1, class T2, class T3>
    uint32_t RunFiber(Fiber::Func3<T1, T2, T3>* func, T1 p1, T2 p2, T3 p3, float delay = 0)
    {
        return RunFiber(Fiber::ForFunc(func, p1, p2, p3), delay);
    }

    KELTO_METHOD_DECL(bool, StopFiber, (uint32_t id));
    KELTO_METHOD_DECL(bool, PauseFiber, (uint32_t id));
    KELTO_METHOD_DECL(bool, ResumeFiber, (uint32_t id));
    KELTO_METHOD_DECL(bool, IsFiberRunning, (uint32_t id));
    int32_t get_RunningCount();
    // Stops every running driver; the map ends empty.
    KELTO_METHOD_DECL(void, Dispose, ()) override;

    KELTO_MEMBER(LudraEngine::KeltoBehaviour*, nativeDriver);
    KELTO_MEMBER(DriverMap*, runningDriverMap);

private:
    void OnDriverEnd(FiberDriver* driver);
    FiberDriver* Find(uint32_t id);
};

// One fiber stack run as one engine coroutine.
class FiberDriver : public System::Object, public System::IDisposable
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<System::IDisposable>()))
public:
    using Callback = Kelto::Delegate<void(FiberDriver*)>;

    static FiberDriver* Create(FiberManager* manager, LudraEngine::KeltoBehaviour* nativeDriver, Fiber* fiber,
                               float delay);
    // Raises InvalidOperationException unless the driver has never run.
    KELTO_METHOD_DECL(void, Run, (Callback* onEnd));
    KELTO_METHOD_DECL(void, Pause, ());
    KELTO_METHOD_DECL(void, Resume, ());
    KELTO_METHOD_DECL(void, Stop, ());
    KELTO_METHOD_DECL(void, Dispose, ()) override;
    KELTO_METHOD_DECL(uint32_t, get_ID, ()) { return id; }
    FiberState get_State() { return state; }

    KELTO_STATIC_MEMBER(uint32_t, lastID);
    KELTO_MEMBER(uint32_t, id);
    KELTO_MEMBER(FiberManager*, manager);
    KELTO_MEMBER(LudraEngine::KeltoBehaviour*, nativeDriver);
    KELTO_MEMBER(float, delay);
    KELTO_MEMBER(Fiber*, fiber);
    KELTO_MEMBER(Callback*, callback);
    KELTO_MEMBER(StepSequence*, coroutine);
    KELTO_MEMBER(FiberState, state);
    KELTO_MEMBER(bool, disposed);
    KELTO_MEMBER(Catcher*, currCatcher);
    // Counts the routines made; a routine that is no longer the latest (its
    // driver was paused and resumed inside one step) stops at its next look.
    KELTO_MEMBER(int32_t, routineCount);
    // A step of the top fiber is running; a resume during it starts the new
    // routine only once the step has returned (never inside the running step).
    KELTO_MEMBER(bool, stepping);
    KELTO_MEMBER(bool, resumePending);
    // While the top fiber waits game seconds through the engine: when the
    // wait ends. A pause keeps what is left of it (a stopped engine wait is
    // lost), and the resumed routine waits that out before the next step.
    KELTO_MEMBER(bool, waiting);
    KELTO_MEMBER(float, waitEnd);
    KELTO_MEMBER(float, waitLeft);

private:
    KELTO_METHOD_DECL(Kelto::Enumerator, DoRun, ());
    void StartRoutine();
    bool Superseded(int32_t routine) { return disposed || state == FiberState::STOPED || routine != routineCount; }
    void Push(Fiber* top);
    void DisposeStack();
    void StopRoutine();
    void InvokeCallback();
    void CatcherCallback(Catcher* catcher);
    // A step raised: the driver ends as if stopped, so joiners go on.
    void Fail();
};

// (After FiberDriver: the map of drivers needs its class.)
inline int32_t FiberManager::get_RunningCount()
{
    return runningDriverMap->get_Count();
}
}  // namespace vask::zuv::basal
