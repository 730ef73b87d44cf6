// The fiber manager runs each fiber as one engine coroutine (the routine of
// a FiberDriver) on its host behaviour, keeps the running drivers by
// identifier, and pauses, resumes and stops them. Drivers that wait the same
// game seconds from the same frame share one engine wait (a SharedWait), so
// that many per-second count-downs cost one timer entry a second, not one each.
#pragma once

#include "Runtime/Kelto/System/Collections/Generic/Dictionary.h"
#include "vask/zuv/basal/fiber/Fiber.h"

namespace LudraEngine
{
class KeltoBehaviour;
class TestedWait;
class WaitForEndOfFrame;
class WaitForSeconds;
}
namespace vask::zuv::basal
{
// Starts an engine coroutine on `host` for a starter that stops it by its
// enumerator (or lets it end), giving the engine's handle up at once, so the
// record goes with the routine's end and no dead handle is left for a
// collection to finalise.
void StartUnheld(LudraEngine::KeltoBehaviour* host, System::Collections::IEnumerator* routine);

class Catcher;
class FiberDriver;
class SharedWait;

enum class FiberState : int32_t
{
    NONE = 0,
    RUNNING = 1,
    PAUSED = 2,
    STOPED = 3,
};
KELTO_ENUM(FiberState)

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
    // The shared wait this driver was filed with has ended: the next steps
    // run at once, inside the shared wait's routine, until the fiber waits again.
    void WakeShared(SharedWait* wait);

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
    // The opening of the shared wait this driver is filed with, 0 for none;
    // a pause or stop lets go of it. (A number, not a reference: count-downs
    // file and wake thousands a minute, and each store of a reference passes
    // the collector's barrier.)
    KELTO_MEMBER(uint32_t, sharedTicket);
    // What the last step asked to wait for, when a step taken outside the
    // routine (by a shared wait's end) leaves the routine to wait it out.
    KELTO_MEMBER(int32_t, pendingKind);
    KELTO_MEMBER(System::Object*, pending);
    // The routine that waits, through the engine's test, for the joins of
    // its ended top fiber.
    KELTO_MEMBER(int32_t, joinsRoutine);

    // The engine's test of a driver whose ended top fiber waits for its
    // joins: true once the routine has a step to take (the joins ended, or
    // the driver was stopped, paused or superseded meanwhile), so a frame in
    // which they still run costs no step of the routine.
    static bool JoinsTested(void* driver);

private:
    System::Object* TakePending()
    {
        System::Object* taken = pending;
        if (taken != nullptr)
            pending = nullptr;
        return taken;
    }
    KELTO_METHOD_DECL(Kelto::Enumerator, DoRun, ());
    // One step of the top fiber and what it yielded, dealt with where that
    // needs no wait; returns what the caller must wait for (a kind of the
    // .cpp) and leaves the object of the wait in `pending`.
    int32_t StepOnce(int32_t routine);
    // The top fiber's step (a raise ends the driver and passes on), and what
    // follows it as StepOnce returns it.
    bool StepTop(Fiber* top);
    int32_t AfterStep(Fiber* top, bool more, int32_t routine);
    // The outcomes of a step other than the common one: a driver paused and
    // resumed inside it, the top fiber's end, a wait of seconds, any other yield.
    int32_t ResumedInStep();
    int32_t EndTop();
    int32_t WaitSeconds(LudraEngine::WaitForSeconds* seconds);
    int32_t TakeYield(System::Object* current);
    int32_t TakeJoin(FiberJoin* join);
    void StartRoutine();
    // Run's first step, taken at once; a routine only for a wait that needs one.
    void FirstStep();
    // After a step taken outside a routine (the first, or a shared wait's):
    // a routine waits out what the step left, unless nothing is left to wait.
    void WaitOutsideRoutine(int32_t kind);
    bool Superseded(int32_t routine) { return disposed || state == FiberState::STOPED || routine != routineCount; }
    void Push(Fiber* top);
    void DisposeStack();
    void StopRoutine();
    void InvokeCallback();
    void CatcherCallback(Catcher* catcher);
    // A step raised: the driver ends as if stopped, so joiners go on.
    void Fail();
};

// One engine wait of game seconds shared by the drivers due at the same
// time: those that asked for it in the frame it was opened (until that
// frame's end, or within the frame where a time manager counts frames), and
// those that ask for it again, or are started asking for it, while it wakes
// its drivers (in the order they asked): count-downs stepping once a period
// keep one wait, one routine and its lists for as long as any of them waits.
class SharedWait : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using DriverList = System::Collections::Generic::List<FiberDriver*>;

    static SharedWait* Create(FiberManager* manager, float seconds, int32_t frame);
    KELTO_METHOD_DECL(Kelto::Enumerator, DoWait, ());
    // `now` is the game time the driver asks at.
    void Add(FiberDriver* driver, float now);
    // Add for the driver this wait is waking, asking again in its wake.
    void AddWoken(FiberDriver* woken);

    // Each wait's number, unique over all shared waits: a driver whose
    // ticket is not it was paused or stopped after asking.
    KELTO_STATIC_MEMBER(uint32_t, lastOpening);
    KELTO_MEMBER(uint32_t, opening);
    KELTO_MEMBER(FiberManager*, manager);
    KELTO_MEMBER(float, seconds);
    KELTO_MEMBER(int32_t, frame);
    KELTO_MEMBER(DriverList*, drivers);
    // The list of the drivers being woken, kept for the next wake.
    KELTO_MEMBER(DriverList*, waking);
    // While waking: the index being woken, and how many woken drivers asked
    // again and stay in place at the front of `waking` (while `keeping`).
    KELTO_MEMBER(int32_t, wakeIndex);
    KELTO_MEMBER(int32_t, keptCount);
    // The ID of the driver being woken (IDs are never 0), the one that keeps
    // its place when it asks again.
    KELTO_MEMBER(uint32_t, wakingID);
    KELTO_MEMBER(bool, keeping);
    // The game time of the wake, which stays that of the frame while the
    // woken drivers ask again: read once, not once a driver.
    KELTO_MEMBER(float, wakeTime);
    KELTO_MEMBER(LudraEngine::WaitForSeconds*, period);

private:
    void NextOpening();
    void WakeAll();
    // Add, told whether the driver is the one being woken.
    void Filed(FiberDriver* driver, float now, bool woken);
    // Add past the in-place keep: a move up the woken list, or into `drivers`
    // after the kept ones.
    [[gnu::noinline]] void File(FiberDriver* driver);
};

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
    int32_t get_RunningCount() { return runningDriverMap->get_Count(); }
    // Stops every running driver; the map ends empty.
    KELTO_METHOD_DECL(void, Dispose, ()) override;

    // Files the driver's wait of `seconds` with a shared wait due when the
    // engine's own would be, or opens one; false when the host cannot run it
    // (the driver then waits through the engine itself).
    bool ShareWait(FiberDriver* driver, float seconds);
    // The shared wait takes no more drivers from outside its wake.
    void CloseWait(SharedWait* wait) { openWaits->Remove(wait); }
    // A fiber for a nested sequence a step handed its driver: one kept from
    // an earlier nested sequence's end, or a new one. Given back at its end.
    EnumeratorFiber* TakeNestedFiber(StepSequence* steps);
    void GiveBackNestedFiber(Fiber* ended);

    KELTO_MEMBER(LudraEngine::KeltoBehaviour*, nativeDriver);
    KELTO_MEMBER(DriverMap*, runningDriverMap);
    // The shared waits opened this frame that still take drivers, closed at
    // its end by the closing routine (running while `closing`).
    KELTO_MEMBER(System::Collections::Generic::List<SharedWait*>*, openWaits);
    KELTO_MEMBER(bool, closing);
    KELTO_MEMBER(LudraEngine::WaitForEndOfFrame*, frameEnd);
    // The shared wait waking its drivers, if one is.
    KELTO_MEMBER(SharedWait*, wakingWait);
    // Told of every driver's end; one for all, so a fiber's start makes none.
    KELTO_MEMBER(FiberDriver::Callback*, driverEnd);
    // Ended nested fibers kept for the next nested sequences (most steps of
    // a playing scene hand their driver one), at most kSpareFibers.
    KELTO_MEMBER(System::Collections::Generic::List<EnumeratorFiber*>*, spareFibers);
    static constexpr int32_t kSpareFibers = 64;
    // The wait a routine yields for its top fiber's joins, one for all: the
    // engine reads its test and subject as it is yielded.
    KELTO_MEMBER(LudraEngine::TestedWait*, joinsWait);
    LudraEngine::TestedWait* WaitForJoins(FiberDriver* driver, int32_t routine);

private:
    // ShareWait outside a wake of as long: joins a wait opened this frame or opens one.
    [[gnu::noinline]] bool OpenWait(FiberDriver* driver, float seconds);
    KELTO_METHOD_DECL(Kelto::Enumerator, DoCloseWaits, ());
    void OnDriverEnd(FiberDriver* driver);
    FiberDriver* Find(uint32_t id);
};

// Inline: count-downs ask for their second again at every wake.
inline bool FiberManager::ShareWait(FiberDriver* driver, float seconds)
{
    // Asked while a wait of as long wakes its drivers: due together with it.
    if (SharedWait* waking = wakingWait; waking != nullptr && waking->seconds == seconds)
    {
        waking->Add(driver, waking->wakeTime);
        return true;
    }
    return OpenWait(driver, seconds);
}

inline void SharedWait::Add(FiberDriver* driver, float now)
{
    Filed(driver, now, false);
}

inline void SharedWait::AddWoken(FiberDriver* woken)
{
    Filed(woken, wakeTime, true);
}

inline void SharedWait::Filed(FiberDriver* driver, float now, bool woken)
{
    driver->waitEnd = now + seconds;
    driver->sharedTicket = opening;
    // The driver being woken asking again keeps its place in the list being
    // woken: while every driver before it did the same, nothing is stored.
    if (keeping && keptCount == wakeIndex && (woken || driver->id == wakingID))
        ++keptCount;
    else
        File(driver);
}

}  // namespace vask::zuv::basal
