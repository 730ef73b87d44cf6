#include "vask/zuv/basal/fiber/FiberManager.h"

#include "LudraEngine/Component.h"
#include "LudraEngine/Time.h"
#include "LudraEngine/YieldInstructions.h"
#include "Runtime/Kelto/System/AsyncResult.h"
#include "vask/zuv/basal/catcher/Catcher.h"

namespace vask::zuv::basal
{
// ---- FiberManager ------------------------------------------------------------------
FiberManager* FiberManager::Create(LudraEngine::KeltoBehaviour* nativeDriver)
{
    FiberManager* manager = Kelto::New<FiberManager>();
    manager->nativeDriver = nativeDriver;
    manager->runningDriverMap = Kelto::New<DriverMap>();
    return manager;
}

uint32_t FiberManager::RunFiber(Fiber* fiber, float delay)
{
    LudraEngine::KeltoBehaviour* host = nativeDriver;
    if (host == nullptr || !host->get_isActiveAndEnabled())
        return 0;
    FiberDriver* driver = FiberDriver::Create(this, host, fiber, delay);
    const uint32_t id = driver->get_ID();
    runningDriverMap->set_Item(id, driver);
    driver->Run(FiberDriver::Callback::Bind<&FiberManager::OnDriverEnd>(this));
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
    StartRoutine();
}

void FiberDriver::StartRoutine()
{
    StepSequence* routine = DoRun();
    coroutine = routine;
    Kelto::NotNull(nativeDriver.Get())->StartCoroutine(routine);
}

void FiberDriver::StopRoutine()
{
    StepSequence* routine = coroutine;
    coroutine = nullptr;
    if (routine != nullptr && nativeDriver != nullptr)
        nativeDriver->StopCoroutine(routine);
}

void FiberDriver::Push(Fiber* top)
{
    top->NextFiber = fiber;
    fiber = top;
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
    for (;;)
    {
        if (disposed)
            co_return;
        bool paused;
        stepping = true;
        try
        {
            paused = fiber->MoveNext();
        }
        catch (...)
        {
            stepping = false;
            Fail();
            throw;  // the engine reports it and ends this coroutine
        }
        stepping = false;
        if (resumePending)
        {
            // Paused and resumed inside the step: a new routine takes the next step.
            resumePending = false;
            if (state == FiberState::RUNNING && !disposed)
                StartRoutine();
            co_return;
        }
        if (Superseded(routine))
            co_return;
        if (!paused)
        {
            // The top fiber has ended: its joins first, then the fiber below.
            if (!fiber->IsJoinOK(manager))
            {
                co_yield nullptr;
                if (Superseded(routine))
                    co_return;
                continue;
            }
            Fiber* ended = fiber;
            if (ended->get_HasNextFiber())
            {
                fiber = ended->NextFiber;
                ended->Dispose();
                continue;
            }
            ended->Dispose();
            coroutine = nullptr;
            state = FiberState::STOPED;
            InvokeCallback();
            co_return;
        }

        System::Object* current = fiber->get_Current();
        if (auto* result = dynamic_cast<CResult*>(current))
        {
            while (!result->get_IsFinished())
            {
                co_yield nullptr;
                if (Superseded(routine))
                    co_return;
            }
        }
        else if (auto* steps = dynamic_cast<StepSequence*>(current))
            Push(Fiber::ForEnumerator(steps));
        else if (auto* pushed = dynamic_cast<Fiber*>(current))
            Push(pushed);
        else if (auto* join = dynamic_cast<FiberJoin*>(current))
        {
            fiber->AddJoin(join, manager);
            join->Dispose();
        }
        else if (auto* catcher = dynamic_cast<Catcher*>(current))
        {
            currCatcher = catcher;
            Pause();
            catcher->Catch(Catcher::Callback::Bind<&FiberDriver::CatcherCallback>(this));
            co_return;
        }
        else if (current != nullptr && current->GetKeltoClass() == Kelto::ClassOf<int32_t>())
        {
            for (int32_t frames = *Kelto::Unbox<int32_t>(current); frames > 0; --frames)
            {
                co_yield nullptr;
                if (Superseded(routine))
                    co_return;
            }
        }
        else if (auto* value = dynamic_cast<FiberReturn*>(current))
            fiber->SetReturn(value);
        else if (auto* call = dynamic_cast<System::IAsyncResult*>(current))
        {
            while (!call->get_IsCompleted())
            {
                co_yield nullptr;
                if (Superseded(routine))
                    co_return;
            }
        }
        else if (auto* seconds = dynamic_cast<LudraEngine::WaitForSeconds*>(current))
        {
            waiting = true;
            waitEnd = LudraEngine::Time::get_time() + seconds->m_Seconds;
            co_yield current;
            waiting = false;
            if (Superseded(routine))
                co_return;
        }
        else
        {
            co_yield current;  // the engine's own waits, or the next frame
            if (Superseded(routine))
                co_return;
        }
    }
}

void FiberDriver::Pause()
{
    if (state != FiberState::RUNNING)
        return;
    state = FiberState::PAUSED;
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
    nativeDriver = nullptr;
    callback = nullptr;
    DisposeStack();
    fiber = nullptr;
}
}  // namespace vask::zuv::basal

using namespace vask::zuv::basal;

namespace vask::zuv::basal
{
KELTO_DEFINE_ENUM(FiberState, ::Kelto::kGameAssembly, "vask.zuv.basal", "FiberState")
}
KELTO_DEFINE(vask::zuv::basal::FiberManager)
KELTO_DEFINE_NAMED(FiberDriver, "vask.zuv.basal", "FiberDriver")
