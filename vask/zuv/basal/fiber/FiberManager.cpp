#include "vask/zuv/basal/fiber/FiberManager.h"

#include <exception>

#include "LudraEngine/Component.h"
#include "LudraEngine/Debug.h"
#include "LudraEngine/Time.h"
#include "LudraEngine/YieldInstructions.h"
#include "Runtime/Kelto/System/AsyncResult.h"
#include "vask/zuv/basal/catcher/Catcher.h"

namespace vask::zuv::basal
{
void StartUnheld(LudraEngine::KeltoBehaviour* host, System::Collections::IEnumerator* routine)
{
    if (LudraEngine::Coroutine* handle = Kelto::NotNull(host)->StartCoroutine(routine))
        handle->Discard();
}

// ---- FiberManager ------------------------------------------------------------------
namespace
{
// A destroyed behaviour runs nothing, as a missing or disabled one.
bool Runs(LudraEngine::KeltoBehaviour* host)
{
    return LudraEngine::Object::op_Implicit(host) && host->get_isActiveAndEnabled();
}
}  // namespace

FiberManager* FiberManager::Create(LudraEngine::KeltoBehaviour* nativeDriver)
{
    FiberManager* manager = Kelto::New<FiberManager>();
    manager->nativeDriver = nativeDriver;
    manager->runningDriverMap = Kelto::New<DriverMap>();
    manager->openWaits = Kelto::New<System::Collections::Generic::List<SharedWait*>>();
    manager->frameEnd = Kelto::New<LudraEngine::WaitForEndOfFrame>();
    manager->driverEnd = FiberDriver::Callback::Bind<&FiberManager::OnDriverEnd>(manager);
    manager->spareFibers = Kelto::New<System::Collections::Generic::List<EnumeratorFiber*>>();
    manager->joinsWait = Kelto::New<LudraEngine::TestedWait>();
    return manager;
}

LudraEngine::TestedWait* FiberManager::WaitForJoins(FiberDriver* driver, int32_t routine)
{
    driver->joinsRoutine = routine;
    joinsWait->Set(&FiberDriver::JoinsTested, driver);
    return joinsWait;
}

EnumeratorFiber* FiberManager::TakeNestedFiber(StepSequence* steps)
{
    const int32_t spares = spareFibers->get_Count();
    if (spares == 0)
    {
        auto* made = Kelto::New<EnumeratorFiber>(steps);
        made->spare = true;
        return made;
    }
    EnumeratorFiber* kept = spareFibers->get_Item(spares - 1);
    spareFibers->RemoveAt(spares - 1);
    kept->enumerator = steps;
    return kept;
}

void FiberManager::GiveBackNestedFiber(Fiber* ended)
{
    auto* nested = ended->GetKeltoClass() == Kelto::ClassOf<EnumeratorFiber>() ? static_cast<EnumeratorFiber*>(ended)
                                                                             : nullptr;
    if (nested == nullptr || !nested->spare || spareFibers->get_Count() >= kSpareFibers)
        return;
    // Disposed: its sequence and joins are gone; what it returned and the
    // fiber below it go too.
    nested->NextFiber = nullptr;
    nested->weakReturnObj = nullptr;
    spareFibers->Add(nested);
}

bool FiberManager::OpenWait(FiberDriver* driver, float seconds)
{
    // A host made inactive since a wait opened this frame has stopped every
    // routine on it, the stepping driver's own too: joining loses nothing.
    const int32_t frame = LudraEngine::Time::get_frameCount();
    const float now = LudraEngine::Time::get_time();
    for (int32_t i = 0; i < openWaits->get_Count(); ++i)
    {
        SharedWait* open = openWaits->get_Item(i);
        if (open->seconds == seconds && open->frame == frame)
        {
            open->Add(driver, now);
            return true;
        }
    }
    LudraEngine::KeltoBehaviour* host = nativeDriver;
    if (!Runs(host))
        return false;
    SharedWait* wait = SharedWait::Create(this, seconds, frame);
    openWaits->Add(wait);
    wait->Add(driver, now);
    StartUnheld(host, wait->DoWait());
    if (!closing)
    {
        closing = true;
        StartUnheld(host, DoCloseWaits());
    }
    return true;
}

Kelto::Enumerator FiberManager::DoCloseWaits()
{
    co_yield frameEnd.Get();
    closing = false;
    openWaits->Clear();
}

uint32_t FiberManager::RunFiber(Fiber* fiber, float delay)
{
    LudraEngine::KeltoBehaviour* host = nativeDriver;
    if (!Runs(host))
        return 0;
    FiberDriver* driver = FiberDriver::Create(this, host, fiber, delay);
    const uint32_t id = driver->get_ID();
    runningDriverMap->set_Item(id, driver);
    driver->Run(driverEnd);
    return id;
}

FiberDriver* FiberManager::Find(uint32_t id)
{
    FiberDriver* driver = nullptr;
    if (runningDriverMap == nullptr || !runningDriverMap->TryGetValue(id, driver))
        return nullptr;
    return driver;
}

bool FiberManager::StopFiber(uint32_t id)
{
    FiberDriver* driver = Find(id);
    if (driver == nullptr)
        return false;
    driver->Stop();
    return true;
}

bool FiberManager::PauseFiber(uint32_t id)
{
    FiberDriver* driver = Find(id);
    if (driver == nullptr)
        return false;
    driver->Pause();
    return true;
}

bool FiberManager::ResumeFiber(uint32_t id)
{
    FiberDriver* driver = Find(id);
    if (driver == nullptr)
        return false;
    driver->Resume();
    return true;
}

bool FiberManager::IsFiberRunning(uint32_t id)
{
    return Find(id) != nullptr;
}

void FiberManager::OnDriverEnd(FiberDriver* driver)
{
    runningDriverMap->Remove(driver->get_ID());
    driver->Dispose();
}

void FiberManager::Dispose()
{
    // A copy first: every stop takes its driver out of the map.
    auto* drivers = Kelto::New<System::Collections::Generic::List<FiberDriver*>>();
    runningDriverMap->ForEach([&](uint32_t, FiberDriver* d) { drivers->Add(d); });
    for (int32_t i = 0; i < drivers->get_Count(); ++i)
        drivers->get_Item(i)->Stop();
    openWaits->Clear();
    closing = false;
}

// ---- FiberDriver -------------------------------------------------------------------
FiberDriver* FiberDriver::Create(FiberManager* manager, LudraEngine::KeltoBehaviour* nativeDriver, Fiber* fiber,
                                 float delay)
{
    FiberDriver* driver = Kelto::New<FiberDriver>();
    driver->id = ++lastID;
    if (driver->id == 0)  // 0 stands for "not started"
        driver->id = ++lastID;
    driver->manager = manager;
    driver->nativeDriver = nativeDriver;
    driver->fiber = Kelto::NotNull(fiber);
    driver->delay = delay;
    return driver;
}

void FiberDriver::Run(Callback* onEnd)
{
    if (state != FiberState::NONE)
        Kelto::Raise<System::InvalidOperationException>("A fiber driver runs only once");
    state = FiberState::RUNNING;
    callback = onEnd;
    if (delay > 0)
    {
        StartRoutine();
        return;
    }
    FirstStep();
}

void FiberDriver::StartRoutine()
{
    StepSequence* routine = DoRun();
    coroutine = routine;
    // Stopped by its enumerator (StopRoutine).
    StartUnheld(Kelto::NotNull(nativeDriver.Get()), routine);
}

void FiberDriver::StopRoutine()
{
    StepSequence* routine = coroutine;
    coroutine = nullptr;
    // A behaviour destroyed before its fibers (at shutdown, when the screens'
    // OnDisable stop theirs after it) ended their routines with it.
    if (routine != nullptr && LudraEngine::Object::op_Implicit(nativeDriver.Get()))
        nativeDriver->StopCoroutine(routine);
}

void FiberDriver::Push(Fiber* top)
{
    top->NextFiber = fiber;
    fiber = top;
}

namespace
{
// What a step leaves its caller to wait for (FiberDriver::pendingKind).
enum : int32_t
{
    kStepAgain = 0,  // nothing: the next step at once
    kEnd,            // the routine ends (the fiber ended, stopped, paused on a catcher or waits shared seconds)
    kResult,         // a CResult, looked at once a frame
    kAsyncCall,      // an IAsyncResult, looked at once a frame
    kFrames,         // a boxed frame count
    kSeconds,        // game seconds through the engine's own wait
    kEngineWait,     // anything else the engine waits for (null: the next frame)
    kJoins,          // the top fiber ended, fibers it joined still run: the engine tests them each frame
};

// The engine's wait of seconds itself (not a class derived from it): what
// count-downs yield.
[[gnu::always_inline]] inline LudraEngine::WaitForSeconds* PlainSeconds(System::Object* yielded)
{
    static Kelto::ScriptClass* const secondsClass = Kelto::ClassOf<LudraEngine::WaitForSeconds>();
    return yielded != nullptr && yielded->GetKeltoClass() == secondsClass
               ? static_cast<LudraEngine::WaitForSeconds*>(yielded)
               : nullptr;
}
}  // namespace

// Inline in the routine and the shared wait's wake alike: a count-down's
// step is little more than its coroutine's, and the rarer outcomes of a step
// are calls of their own.
[[gnu::always_inline]] inline int32_t FiberDriver::StepOnce(int32_t routine)
{
    TakePending();
    if (disposed)
        return kEnd;
    // The top fiber stays the same through its step: only this driver's own
    // steps push and pop, and a stop or dispose inside it supersedes the routine.
    Fiber* top = Kelto::NotNull(fiber.Get());
    return AfterStep(top, StepTop(top), routine);
}

[[gnu::always_inline]] inline bool FiberDriver::StepTop(Fiber* top)
{
    bool more;
    stepping = true;
    try
    {
        more = top->Step();
    }
    catch (...)
    {
        stepping = false;
        Fail();
        throw;  // the engine reports it and ends the routine
    }
    stepping = false;
    return more;
}

[[gnu::always_inline]] inline int32_t FiberDriver::AfterStep(Fiber* top, bool more, int32_t routine)
{
    if (resumePending) [[unlikely]]
        return ResumedInStep();
    if (Superseded(routine))
        return kEnd;
    if (!more)
        return EndTop();
    System::Object* current = top->Yielded();
    // The count-downs' wait first: it is by far the most common.
    if (LudraEngine::WaitForSeconds* seconds = PlainSeconds(current))
        return WaitSeconds(seconds);
    return TakeYield(current);
}

int32_t FiberDriver::ResumedInStep()
{
    // Paused and resumed inside the step: a new routine takes the next step.
    resumePending = false;
    if (state == FiberState::RUNNING && !disposed)
        StartRoutine();
    return kEnd;
}

int32_t FiberDriver::EndTop()
{
    // The top fiber has ended: its joins first, then the fiber below.
    if (!fiber->IsJoinOK(manager))
        return kJoins;
    Fiber* ended = fiber;
    if (ended->get_HasNextFiber())
    {
        fiber = ended->NextFiber;
        ended->Dispose();
        manager->GiveBackNestedFiber(ended);
        return kStepAgain;
    }
    ended->Dispose();
    coroutine = nullptr;
    state = FiberState::STOPED;
    InvokeCallback();
    return kEnd;
}

[[gnu::always_inline]] inline int32_t FiberDriver::WaitSeconds(LudraEngine::WaitForSeconds* seconds)
{
    waiting = true;
    // A driver paused inside its step keeps no wait, as before it was shared.
    if (state == FiberState::RUNNING && manager->ShareWait(this, seconds->m_Seconds))
    {
        coroutine = nullptr;
        return kEnd;
    }
    waitEnd = LudraEngine::Time::get_time() + seconds->m_Seconds;
    pending = seconds;
    return kSeconds;
}

int32_t FiberDriver::TakeYield(System::Object* current)
{
    // What a playing scene's steps yield nearly always, told by the object's
    // exact class (none of them is a result, a fiber or any other kind
    // below): a nested script coroutine, a join and a return value.
    // Everything else is asked for in order, by casts.
    if (current != nullptr)
    {
        static Kelto::ScriptClass* const coroutineClass = Kelto::ClassOf<Kelto::CoroutineEnumerator>();
        static Kelto::ScriptClass* const joinClass = Kelto::ClassOf<FiberJoin>();
        static Kelto::ScriptClass* const returnClass = Kelto::ClassOf<FiberReturn>();
        Kelto::ScriptClass* const yieldedClass = current->GetKeltoClass();
        if (yieldedClass == coroutineClass)
        {
            auto* steps = static_cast<Kelto::CoroutineEnumerator*>(current);
            EnumeratorFiber* nested = manager->TakeNestedFiber(steps);
            // Its sequence is known to be a coroutine: no look for one at its first step.
            nested->ietor = steps;
            nested->coroutine = steps;
            Push(nested);
            return kStepAgain;
        }
        if (yieldedClass == joinClass)
            return TakeJoin(static_cast<FiberJoin*>(current));
        if (yieldedClass == returnClass)
        {
            fiber->SetReturn(static_cast<FiberReturn*>(current));
            return kStepAgain;
        }
    }
    if (auto* result = dynamic_cast<CResult*>(current))
    {
        if (result->get_IsFinished())
            return kStepAgain;
        pending = current;
        return kResult;
    }
    if (auto* steps = dynamic_cast<StepSequence*>(current))
    {
        Push(manager->TakeNestedFiber(steps));
        return kStepAgain;
    }
    if (auto* pushed = dynamic_cast<Fiber*>(current))
    {
        Push(pushed);
        return kStepAgain;
    }
    if (auto* join = dynamic_cast<FiberJoin*>(current))
        return TakeJoin(join);
    if (auto* catcher = dynamic_cast<Catcher*>(current))
    {
        currCatcher = catcher;
        Pause();
        catcher->Catch(Catcher::Callback::Bind<&FiberDriver::CatcherCallback>(this));
        return kEnd;
    }
    if (current != nullptr && current->GetKeltoClass() == Kelto::ClassOf<int32_t>())
    {
        if (*Kelto::Unbox<int32_t>(current) <= 0)
            return kStepAgain;
        pending = current;
        return kFrames;
    }
    if (auto* value = dynamic_cast<FiberReturn*>(current))
    {
        fiber->SetReturn(value);
        return kStepAgain;
    }
    if (auto* call = dynamic_cast<System::IAsyncResult*>(current))
    {
        if (call->get_IsCompleted())
            return kStepAgain;
        pending = current;
        return kAsyncCall;
    }
    // A class derived from the engine's wait of seconds waits as it does.
    if (auto* seconds = dynamic_cast<LudraEngine::WaitForSeconds*>(current))
        return WaitSeconds(seconds);
    pending = current;
    return kEngineWait;
}

int32_t FiberDriver::TakeJoin(FiberJoin* join)
{
    fiber->AddJoin(join, manager);
    join->Dispose();
    return kStepAgain;
}

Kelto::Enumerator FiberDriver::DoRun()
{
    const int32_t routine = ++routineCount;
    if (delay > 0)
    {
        const float seconds = delay;
        delay = 0;
        co_yield Kelto::New<LudraEngine::WaitForSeconds>(seconds);
        if (Superseded(routine))
            co_return;
    }
    if (waitLeft > 0)
    {
        const float seconds = waitLeft;
        waitLeft = 0;
        waiting = true;
        waitEnd = LudraEngine::Time::get_time() + seconds;
        co_yield Kelto::New<LudraEngine::WaitForSeconds>(seconds);
        waiting = false;
        if (Superseded(routine))
            co_return;
    }
    int32_t kind = pendingKind;
    pendingKind = kStepAgain;
    for (;;)
    {
        if (kind == kStepAgain)
            kind = StepOnce(routine);
        System::Object* current = TakePending();
        switch (kind)
        {
        case kStepAgain:
            continue;
        case kEnd:
            co_return;
        case kResult:
            for (auto* result = dynamic_cast<CResult*>(current); !result->get_IsFinished();)
            {
                co_yield nullptr;
                if (Superseded(routine))
                    co_return;
            }
            break;
        case kAsyncCall:
            for (auto* call = dynamic_cast<System::IAsyncResult*>(current); !call->get_IsCompleted();)
            {
                co_yield nullptr;
                if (Superseded(routine))
                    co_return;
            }
            break;
        case kFrames:
            for (int32_t frames = *Kelto::Unbox<int32_t>(current); frames > 0; --frames)
            {
                co_yield nullptr;
                if (Superseded(routine))
                    co_return;
            }
            break;
        case kSeconds:
            co_yield current;
            waiting = false;
            if (Superseded(routine))
                co_return;
            break;
        case kJoins:
            co_yield manager->WaitForJoins(this, routine);
            if (Superseded(routine))
                co_return;
            break;
        default:
            co_yield current;  // the engine's own waits, or the next frame
            if (Superseded(routine))
                co_return;
            break;
        }
        kind = kStepAgain;
    }
}

bool FiberDriver::JoinsTested(void* subject)
{
    auto* driver = static_cast<FiberDriver*>(subject);
    // The step the routine would take: the ended top fiber's (a script
    // coroutine that has ended steps to nothing), then its joins' test.
    // Anything else the routine's own step deals with.
    if (driver->Superseded(driver->joinsRoutine) || driver->state != FiberState::RUNNING || driver->resumePending ||
        driver->pending != nullptr)
        return true;
    Fiber* top = driver->fiber;
    Kelto::CoroutineEnumerator* steps = top != nullptr ? top->coroutine.Get() : nullptr;
    if (steps == nullptr || !(steps->m_Finished || steps->m_Frame == nullptr))
        return true;
    return top->IsJoinOK(driver->manager);
}

[[gnu::always_inline]] inline void FiberDriver::WakeShared(SharedWait* wait)
{
    waiting = false;
    const int32_t routine = routineCount;
    if (Superseded(routine) || state != FiberState::RUNNING)
        return;
    TakePending();
    Fiber* top = Kelto::NotNull(fiber.Get());
    // Read before the step: what the step yielded is its coroutine's, even
    // for a fiber that disposed itself in it.
    Kelto::CoroutineEnumerator* steps = top->coroutine;
    const bool more = StepTop(top);
    // The common end, by far: a running driver asking its waking wait again,
    // which keeps its place (what WaitSeconds would do, without asking the
    // manager which wait wakes).
    if (more && !resumePending && !disposed && state == FiberState::RUNNING) [[likely]]
    {
        LudraEngine::WaitForSeconds* seconds = PlainSeconds(steps != nullptr ? steps->Yielded() : top->Yielded());
        if (seconds != nullptr && seconds->m_Seconds == wait->seconds)
        {
            waiting = true;
            wait->AddWoken(this);
            coroutine = nullptr;
            return;
        }
    }
    int32_t kind = AfterStep(top, more, routine);
    while (kind == kStepAgain)
        kind = StepOnce(routine);
    WaitOutsideRoutine(kind);
}

void FiberDriver::WaitOutsideRoutine(int32_t kind)
{
    if (kind == kEnd)
        return;
    // A wait only a routine can sit out; a driver paused in its step drops
    // it, as a stopped routine's wait is dropped.
    if (state != FiberState::RUNNING || disposed)
    {
        TakePending();
        return;
    }
    pendingKind = kind;
    StartRoutine();
}

void FiberDriver::FirstStep()
{
    // The first step here, as the engine would take it inside the routine's
    // start: a step that ends in a shared wait (a stage command's delay or
    // time-out) or ends the fiber needs no routine at all.
    const int32_t routine = routineCount;
    int32_t kind;
    try
    {
        do
            kind = StepOnce(routine);
        while (kind == kStepAgain);
    }
    catch (const Kelto::ScriptThrow& raised)
    {
        // The step ended its driver; the caller goes on, as past a routine that raised.
        LudraEngine::Debug::LogException(raised.Get(), nativeDriver.Get());
        return;
    }
    catch (const std::exception& raised)
    {
        LudraEngine::Debug::LogError(Kelto::Str(raised.what()));
        return;
    }
    WaitOutsideRoutine(kind);
}

void FiberDriver::Pause()
{
    if (state != FiberState::RUNNING)
        return;
    state = FiberState::PAUSED;
    sharedTicket = 0;
    if (waiting)
    {
        const float left = waitEnd - LudraEngine::Time::get_time();
        waitLeft = left > 0 ? left : 0;
        waiting = false;
    }
    // Every fiber of the stack holds its joins, not the top one alone.
    for (Fiber* each = fiber; each != nullptr; each = each->NextFiber)
        each->PauseJoins(manager);
    StopRoutine();
}

void FiberDriver::Resume()
{
    if (currCatcher != nullptr || state != FiberState::PAUSED)
        return;
    state = FiberState::RUNNING;
    delay = 0;
    for (Fiber* each = fiber; each != nullptr; each = each->NextFiber)
        each->ResumeJoins(manager);
    if (stepping)
    {
        resumePending = true;
        return;
    }
    StartRoutine();
}

void FiberDriver::CatcherCallback(Catcher* catcher)
{
    if (currCatcher.Get() == catcher)
        currCatcher = nullptr;
    Resume();
    if (catcher->get_AutoDispose())
        catcher->Dispose();
}

void FiberDriver::Stop()
{
    if (state != FiberState::RUNNING && state != FiberState::PAUSED)
        return;
    state = FiberState::STOPED;
    sharedTicket = 0;
    // A paused driver loses its catcher and its joins too: nothing would
    // ever resume them once the driver is gone.
    if (Catcher* pending = currCatcher)
    {
        currCatcher = nullptr;
        pending->Cancel();
    }
    if (fiber != nullptr)
        fiber->StopJoins(manager);
    DisposeStack();
    StopRoutine();
    InvokeCallback();
}

void FiberDriver::Fail()
{
    if (state == FiberState::STOPED || disposed)
        return;
    state = FiberState::STOPED;
    coroutine = nullptr;  // the engine ends the routine itself
    InvokeCallback();
}

void FiberDriver::DisposeStack()
{
    // Top down; the driver's fiber ends on the bottom one.
    for (Fiber* f = fiber; f != nullptr; f = f->NextFiber)
    {
        fiber = f;
        f->Dispose();
    }
}

void FiberDriver::InvokeCallback()
{
    if (Callback* onEnd = callback)
        onEnd->Invoke(this);
}

void FiberDriver::Dispose()
{
    if (state == FiberState::RUNNING || state == FiberState::PAUSED)
        Stop();
    disposed = true;
    sharedTicket = 0;
    pending = nullptr;
    nativeDriver = nullptr;
    callback = nullptr;
    DisposeStack();
    fiber = nullptr;
}

// ---- SharedWait --------------------------------------------------------------------
SharedWait* SharedWait::Create(FiberManager* manager, float seconds, int32_t frame)
{
    SharedWait* wait = Kelto::New<SharedWait>();
    wait->manager = manager;
    wait->seconds = seconds;
    wait->frame = frame;
    wait->drivers = Kelto::New<DriverList>();
    wait->waking = Kelto::New<DriverList>();
    wait->wakeIndex = -1;
    wait->period = Kelto::New<LudraEngine::WaitForSeconds>(seconds);
    wait->NextOpening();
    return wait;
}

void SharedWait::NextOpening()
{
    opening = ++lastOpening;
    if (opening == 0)  // 0 stands for "none"
        opening = ++lastOpening;
}

void SharedWait::File(FiberDriver* driver)
{
    // The driver being woken, after some before it let go of the wait: it
    // moves up to the first free place of the list being woken.
    if (keeping && keptCount < wakeIndex && driver->id == wakingID)
    {
        waking->set_Item(keptCount, driver);
        ++keptCount;
        return;
    }
    // Another driver comes in between: the kept ones go first, as they asked first.
    if (keeping)
    {
        keeping = false;
        for (int32_t i = 0; i < keptCount; ++i)
            drivers->Add(waking->get_Item(i));
    }
    // A driver paused and resumed before the wake is listed twice: the wake
    // clears its ticket at the first entry, so it wakes once.
    drivers->Add(driver);
}

Kelto::Enumerator SharedWait::DoWait()
{
    // The engine counts the wait from the frame's time as it would each
    // driver's own, which makes every driver of the wait due together.
    while (drivers->get_Count() > 0)
    {
        co_yield period.Get();
        WakeAll();
    }
    manager->CloseWait(this);
}

void SharedWait::WakeAll()
{
    DriverList* due = drivers;
    const uint32_t dueOpening = opening;
    drivers = waking;
    waking = due;
    NextOpening();
    manager->wakingWait = this;
    wakeTime = LudraEngine::Time::get_time();
    keeping = true;
    keptCount = 0;
    for (int32_t i = 0; i < due->get_Count(); ++i)
    {
        wakeIndex = i;
        FiberDriver* driver = due->get_Item(i);
        if (driver->sharedTicket != dueOpening)
            continue;  // paused or stopped meanwhile
        driver->sharedTicket = 0;
        wakingID = driver->id;
        // A step that raises ends its own driver only; the rest still wake.
        try
        {
            driver->WakeShared(this);
        }
        catch (const Kelto::ScriptThrow& raised)
        {
            LudraEngine::Debug::LogException(raised.Get(), manager->nativeDriver.Get());
        }
        catch (const std::exception& raised)
        {
            LudraEngine::Debug::LogError(Kelto::Str(raised.what()));
        }
    }
    wakeIndex = -1;
    wakingID = 0;
    manager->wakingWait = nullptr;
    if (keeping)
    {
        // Only woken drivers asked again: the front of the woken list is the new one.
        keeping = false;
        for (int32_t last = due->get_Count() - 1; last >= keptCount; --last)
            due->RemoveAt(last);
        waking = drivers;
        drivers = due;
        return;
    }
    due->Clear();
}
}  // namespace vask::zuv::basal

using namespace vask::zuv::basal;

namespace vask::zuv::basal
{
KELTO_DEFINE_ENUM(FiberState, ::Kelto::kGameAssembly, "vask.zuv.basal", "FiberState")
}
KELTO_DEFINE(vask::zuv::basal::FiberManager)
KELTO_DEFINE_NAMED(FiberDriver, "vask.zuv.basal", "FiberDriver")
KELTO_DEFINE_NAMED(SharedWait, "vask.zuv.basal", "SharedWait")
