/*
 * Gives fibers their step sequence and keeps track of the fibers they join. The first step asks
 * the subclass for its sequence through MakeEnumerator, which stores it, with the coroutine behind
 * it if there is one, for the steps that follow. Joined fibers run under the manager and are known
 * here only by identifier, so pausing, resuming and stopping are handed on to it one by one.
 */
#include "vask/zuv/basal/fiber/Fiber.h"

#include "vask/zuv/basal/fiber/FiberManager.h"

namespace vask::zuv::basal
{
Fiber* Fiber::ForEnumerator(StepSequence* enumerator)
{
    return Kelto::New<EnumeratorFiber>(enumerator);
}

Fiber* Fiber::ForCResult(CResult* cResult)
{
    return Kelto::New<CResultFiber>(cResult);
}

Fiber* Fiber::ForFunc(Func* func)
{
    return Kelto::New<FuncNPFiber>(func);
}

StepSequence* Fiber::MakeEnumerator()
{
    // Checked before anything is stored: a null sequence raises and leaves `ietor` unset.
    StepSequence* made = Kelto::NotNull(get_Enumerator());
    ietor = made;
    coroutine = Kelto::CoroutineOf(made);
    return made;
}

void Fiber::NoSequence()
{
    Kelto::Raise<System::NullReferenceException>("The fiber's function gave no step sequence");
}

void Fiber::SetReturn(FiberReturn* returnValue)
{
    // The fiber does not keep the value alive: if nothing else holds it by the time it is read,
    // TakeReturn gives its default.
    weakReturnObj = Kelto::New<System::WeakReference>(Kelto::NotNull(returnValue)->get_ReturnObj());
}

void Fiber::AddJoin(FiberJoin* join, FiberManager* manager)
{
    if (joinList == nullptr)
        joinList = Kelto::New<System::Collections::Generic::List<uint32_t>>();
    joinList->Add(manager->RunFiber(Kelto::NotNull(join)->get_Fiber(), join->get_Delay()));
}

bool Fiber::IsJoinOK(FiberManager* manager)
{
    if (joinList == nullptr)
        return true;
    // Identifiers stay in the list after their fibers end, so each is asked for anew; a single one
    // still running holds the answer at false.
    for (uint32_t id : *joinList)
        if (manager->IsFiberRunning(id))
            return false;
    return true;
}

void Fiber::PauseJoins(FiberManager* manager)
{
    if (joinList != nullptr)
        for (int32_t i = 0; i < joinList->get_Count(); ++i)
            manager->PauseFiber(joinList->get_Item(i));
}

void Fiber::ResumeJoins(FiberManager* manager)
{
    if (joinList != nullptr)
        for (int32_t i = 0; i < joinList->get_Count(); ++i)
            manager->ResumeFiber(joinList->get_Item(i));
}

void Fiber::StopJoins(FiberManager* manager)
{
    // By index: stopping a joined driver may end fibers that change nothing here,
    // but a plain loop stays safe if they do.
    if (joinList != nullptr)
        for (int32_t i = 0; i < joinList->get_Count(); ++i)
            manager->StopFiber(joinList->get_Item(i));
}

void Fiber::Dispose()
{
    // The weak return value is left alone, since it may be read after disposal.
    ietor = nullptr;
    coroutine = nullptr;
    joinList = nullptr;
}

void EnumeratorFiber::Dispose()
{
    Fiber::Dispose();
    // With this gone too, a step after disposal raises in MakeEnumerator instead of taking up the
    // old sequence.
    enumerator = nullptr;
}

StepSequence* CResultFiber::get_Enumerator()
{
    // A null result raises here, at the first step, not when the fiber is made.
    return Steps(Kelto::NotNull(cResult.Get()));
}

Kelto::Enumerator CResultFiber::Steps(CResult* result)
{
    // A result already finished yields nothing, so the first step ends the fiber without costing a
    // frame.
    if (!result->get_IsFinished())
        co_yield nullptr;
}

void CResultFiber::Dispose()
{
    Fiber::Dispose();
    cResult = nullptr;
}

StepSequence* FuncNPFiber::get_Enumerator()
{
    // The function is called on the first ask and its sequence kept, so later asks don't start the
    // work again; a null sequence raises in NoSequence.
    if (enumerator == nullptr && (enumerator = Kelto::NotNull(func.Get())->Invoke()) == nullptr)
        NoSequence();
    return enumerator;
}

void FuncNPFiber::Dispose()
{
    Fiber::Dispose();
    enumerator = nullptr;
    func = nullptr;
}

FiberJoin* FiberJoin::Create(Fiber* fiber)
{
    FiberJoin* join = Kelto::New<FiberJoin>();
    join->fiber = fiber;
    return join;
}

// A null `obj` reads as no return at all: TakeReturn then gives its default and false.
FiberReturn* FiberReturn::Create(System::Object* obj)
{
    FiberReturn* r = Kelto::New<FiberReturn>();
    r->returnObj = obj;
    return r;
}
}  // namespace vask::zuv::basal

using namespace vask::zuv::basal;

KELTO_DEFINE_NAMED(Fiber, "vask.zuv.basal", "Fiber")
KELTO_DEFINE_NAMED(EnumeratorFiber, "vask.zuv.basal", "EnumeratorFiber")
KELTO_DEFINE_NAMED(CResultFiber, "vask.zuv.basal", "CResultFiber")
KELTO_DEFINE_NAMED(FuncNPFiber, "vask.zuv.basal", "FuncNPFiber")
KELTO_DEFINE_NAMED(FiberJoin, "vask.zuv.basal", "FiberJoin")
KELTO_DEFINE_NAMED(FiberReturn, "vask.zuv.basal", "FiberReturn")
