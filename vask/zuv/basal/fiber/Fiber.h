// Fibers: the game's cooperative tasks. A fiber wraps a step sequence (an
// enumerator, a result to wait for, or a function that makes the sequence at
// its first step) and is run by the fiber manager on a host behaviour. A
// fiber can hand a return value to the fiber below it on its driver's stack
// and start joined fibers beside it; its end waits for every fiber it joined.
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "Runtime/Kelto/System/Delegate.h"
#include "Runtime/Kelto/System/WeakReference.h"
#include "vask/zuv/basal/CResult.h"

namespace vask::zuv::basal
{
using StepSequence = System::Collections::IEnumerator;
class FiberJoin;
class FiberManager;
class FiberReturn;

class Fiber : public System::Object, public System::IDisposable
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<System::IDisposable>()))
public:
    using Func = Kelto::Delegate<StepSequence*()>;
    template <class T1>
    using Func1 = Kelto::Delegate<StepSequence*(T1)>;
    template <class T1, class T2>
    using Func2 = Kelto::Delegate<StepSequence*(T1, T2)>;
    template <class T1, class T2, class T3>
    using Func3 = Kelto::Delegate<StepSequence*(T1, T2, T3)>;

    KELTO_METHOD_DECL(static Fiber*, ForEnumerator, (StepSequence* enumerator));
    KELTO_METHOD_DECL(static Fiber*, ForCResult, (CResult* cResult));
    static Fiber* ForFunc(Func* func);
    // The parameters' types come from the delegate alone, so that a script
    // reference (Kelto::Ref, Kelto::Str) passes for its pointer.
    template <class T1>
    static Fiber* ForFunc(Func1<T1>* func, std::type_identity_t<T1> param1);
    template <class T1, class T2>
    static Fiber* ForFunc(Func2<T1, T2>* func, std::type_identity_t<T1> param1, std::type_identity_t<T2> param2);
    template <class T1, class T2, class T3>
    static Fiber* ForFunc(Func3<T1, T2, T3>* func, std::type_identity_t<T1> param1, std::type_identity_t<T2> param2,
                          std::type_identity_t<T3> param3);

    // The subclass's sequence, made once and kept.
    KELTO_METHOD_DECL(StepSequence*, get__Enumerator, ())
    {
        if (StepSequence* made = ietor)
            return made;
        return MakeEnumerator();
    }
    KELTO_METHOD_DECL(bool, MoveNext, ()) { return Step(); }
    KELTO_METHOD_DECL(System::Object*, get_Current, ()) { return Yielded(); }
    // MoveNext and get_Current: a sequence that is a script coroutine (nearly
    // all) is stepped directly, without the interface's calls.
    bool Step()
    {
        if (Kelto::CoroutineEnumerator* made = coroutine) [[likely]]
            return made->Step();
        StepSequence* steps = get__Enumerator();
        if (Kelto::CoroutineEnumerator* made = coroutine)
            return made->Step();
        return steps->MoveNext();
    }
    System::Object* Yielded()
    {
        if (Kelto::CoroutineEnumerator* made = coroutine)
            return made->Yielded();
        return get__Enumerator()->get_Current();
    }

    // Keeps the return's value weakly, replacing an earlier one.
    KELTO_METHOD_DECL(void, SetReturn, (FiberReturn* returnValue));
    // The return value as T when one was set and is still alive; otherwise
    // defValue and false. Readable after the fiber has been disposed.
    template <class T>
    bool TakeReturn(T& result, T defValue);

    // Starts the join's fiber as a driver of its own and records its identifier.
    KELTO_METHOD_DECL(void, AddJoin, (FiberJoin* join, FiberManager* manager));
    // True when no fiber this one joined is still running.
    KELTO_METHOD_DECL(bool, IsJoinOK, (FiberManager* manager));
    KELTO_METHOD_DECL(void, PauseJoins, (FiberManager* manager));
    KELTO_METHOD_DECL(void, ResumeJoins, (FiberManager* manager));
    KELTO_METHOD_DECL(void, StopJoins, (FiberManager* manager));

    KELTO_METHOD_DECL(bool, get_HasNextFiber, ()) { return NextFiber != nullptr; }
    KELTO_METHOD_DECL(void, Dispose, ()) override;

    KELTO_MEMBER(StepSequence*, ietor);
    // The coroutine behind `ietor` when it is one, found once it is made.
    KELTO_MEMBER(Kelto::CoroutineEnumerator*, coroutine);
    KELTO_MEMBER(System::Collections::Generic::List<uint32_t>*, joinList);
    KELTO_MEMBER(System::WeakReference*, weakReturnObj);
    KELTO_MEMBER(Fiber*, NextFiber);

protected:
    virtual StepSequence* get_Enumerator() = 0;
    // The first ask for the sequence: the subclass makes it (null raises).
    StepSequence* MakeEnumerator();
    // The raise of a function fiber whose function made no sequence.
    [[noreturn]] static void NoSequence();

private:
    System::Object* ReturnTarget() { return weakReturnObj != nullptr ? weakReturnObj->get_Target() : nullptr; }
};

class EnumeratorFiber : public Fiber
{
    KELTO_SCRIPT_CLASS(Fiber)
public:
    void Ctor(StepSequence* steps) { enumerator = steps; }
    void Dispose() override;
    KELTO_MEMBER(StepSequence*, enumerator);
    // Made by a driver for a nested sequence a step handed it, never seen
    // outside the driver: once it ends its manager keeps it for the next.
    KELTO_MEMBER(bool, spare);

protected:
    StepSequence* get_Enumerator() override { return enumerator; }
};

// Waits at most one frame for its result: an unfinished result at the first
// step costs one frame, then the fiber ends whatever the result says.
class CResultFiber : public Fiber
{
    KELTO_SCRIPT_CLASS(Fiber)
public:
    void Ctor(CResult* result) { cResult = result; }
    void Dispose() override;
    KELTO_MEMBER(CResult*, cResult);

protected:
    StepSequence* get_Enumerator() override;

private:
    Kelto::Enumerator Steps(CResult* result);
};

class FuncNPFiber : public Fiber
{
    KELTO_SCRIPT_CLASS(Fiber)
public:
    void Ctor(Func* f) { func = f; }
    void Dispose() override;
    KELTO_MEMBER(StepSequence*, enumerator);
    KELTO_MEMBER(Func*, func);

protected:
    StepSequence* get_Enumerator() override;
};

template <class T1>
class Func1PFiber : public Fiber
{
    KELTO_GENERIC_CLASS(Func1PFiber, Fiber, "vask.zuv.basal", "Func1PFiber`1")
    {
        c.template GenericArgument<T1>();
    }

public:
    void Ctor(Func1<T1>* f, T1 p1)
    {
        func = f;
        param1 = p1;
    }
    void Dispose() override
    {
        Fiber::Dispose();
        enumerator = nullptr;
        param1 = T1{};
    }
    KELTO_MEMBER(StepSequence*, enumerator);
    KELTO_MEMBER(Func1<T1>*, func);
    KELTO_MEMBER(T1, param1);

protected:
    StepSequence* get_Enumerator() override
    {
        if (enumerator == nullptr && (enumerator = Kelto::NotNull(func)->Invoke(param1)) == nullptr)
            NoSequence();
        return enumerator;
    }
};

template <class T1, class T2>
class Func2PFiber : public Fiber
{
    KELTO_GENERIC_CLASS(Func2PFiber, Fiber, "vask.zuv.basal", "Func2PFiber`2")
    {
        c.template GenericArgument<T1>();
        c.template GenericArgument<T2>();
    }

public:
    void Ctor(Func2<T1, T2>* f, T1 p1, T2 p2)
    {
        func = f;
        param1 = p1;
        param2 = p2;
    }
    void Dispose() override
    {
        Fiber::Dispose();
        enumerator = nullptr;
        param1 = T1{};
        param2 = T2{};
    }
    KELTO_MEMBER(StepSequence*, enumerator);
    KELTO_MEMBER((Func2<T1, T2>*), func);
    KELTO_MEMBER(T1, param1);
    KELTO_MEMBER(T2, param2);

protected:
    StepSequence* get_Enumerator() override
    {
        if (enumerator == nullptr && (enumerator = Kelto::NotNull(func)->Invoke(param1, param2)) == nullptr)
            NoSequence();
        return enumerator;
    }
};

template <class T1, class T2, class T3>
class Func3PFiber : public Fiber
{
    KELTO_GENERIC_CLASS(Func3PFiber, Fiber, "vask.zuv.basal", "Func3PFiber`3")
    {
        c.template GenericArgument<T1>();
        c.template GenericArgument<T2>();
        c.template GenericArgument<T3>();
    }

public:
    void Ctor(Func3<T1, T2, T3>* f, T1 p1, T2 p2, T3 p3)
    {
        func = f;
        param1 = p1;
        param2 = p2;
        param3 = p3;
    }
    void Dispose() override
    {
        Fiber::Dispose();
        enumerator = nullptr;
        param1 = T1{};
        param2 = T2{};
        param3 = T3{};
    }
    KELTO_MEMBER(StepSequence*, enumerator);
    KELTO_MEMBER((Func3<T1, T2, T3>*), func);
    KELTO_MEMBER(T1, param1);
    KELTO_MEMBER(T2, param2);
    KELTO_MEMBER(T3, param3);

protected:
    StepSequence* get_Enumerator() override
    {
        if (enumerator == nullptr && (enumerator = Kelto::NotNull(func)->Invoke(param1, param2, param3)) == nullptr)
            NoSequence();
        return enumerator;
    }
};

// A step's request to run another fiber beside the current one.
class FiberJoin : public System::Object, public System::IDisposable
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<System::IDisposable>()))
public:
    static FiberJoin* Create(Fiber* fiber);
    static FiberJoin* Create(StepSequence* enumerator) { return Create(Fiber::ForEnumerator(enumerator)); }
    static FiberJoin* Create(CResult* cResult) { return Create(Fiber::ForCResult(cResult)); }
    static FiberJoin* Create(Fiber::Func* func) { return Create(Fiber::ForFunc(func)); }
    template <class T1>
    static FiberJoin* Create(Fiber::Func1<T1>* func, T1 p1)
    {
        return Create(Fiber::ForFunc(func, p1));
    }
    template <class T1, class T2>
    static FiberJoin* Create(Fiber::Func2<T1, T2>* func, T1 p1, T2 p2)
    {
        return Create(Fiber::ForFunc(func, p1, p2));
    }
    template <class T1, class T2, class T3>
    static FiberJoin* Create(Fiber::Func3<T1, T2, T3>* func, T1 p1, T2 p2, T3 p3)
    {
        return Create(Fiber::ForFunc(func, p1, p2, p3));
    }
    // Seconds before the joined fiber's first step; returns this join.
    KELTO_METHOD_DECL(FiberJoin*, SetDelay, (float seconds))
    {
        delay = seconds;
        return this;
    }
    KELTO_METHOD_DECL(Fiber*, get_Fiber, ()) { return fiber; }
    KELTO_METHOD_DECL(float, get_Delay, ()) { return delay; }
    KELTO_METHOD_DECL(void, Dispose, ()) override { fiber = nullptr; }

    KELTO_MEMBER(Fiber*, fiber);
    KELTO_MEMBER(float, delay);
};

// A value a step hands to the fiber below it.
class FiberReturn : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    KELTO_METHOD_DECL(static FiberReturn*, Create, (System::Object* obj));
    KELTO_METHOD_DECL(System::Object*, get_ReturnObj, ()) { return returnObj; }
    KELTO_MEMBER(System::Object*, returnObj);
};

template <class T1>
Fiber* Fiber::ForFunc(Func1<T1>* func, std::type_identity_t<T1> param1)
{
    return Kelto::New<Func1PFiber<T1>>(func, param1);
}
template <class T1, class T2>
Fiber* Fiber::ForFunc(Func2<T1, T2>* func, std::type_identity_t<T1> param1, std::type_identity_t<T2> param2)
{
    return Kelto::New<Func2PFiber<T1, T2>>(func, param1, param2);
}
template <class T1, class T2, class T3>
Fiber* Fiber::ForFunc(Func3<T1, T2, T3>* func, std::type_identity_t<T1> param1, std::type_identity_t<T2> param2,
                      std::type_identity_t<T3> param3)
{
    return Kelto::New<Func3PFiber<T1, T2, T3>>(func, param1, param2, param3);
}

template <class T>
bool Fiber::TakeReturn(T& result, T defValue)
{
    System::Object* value = ReturnTarget();
    if constexpr (Kelto::ScriptPointer<T>)
    {
        using Target = std::remove_cv_t<std::remove_pointer_t<T>>;
        if (value != nullptr)
        {
            result = Kelto::Cast<Target>(value);
            return true;
        }
    }
    else
    {
        if (value != nullptr)
        {
            // A boxed value of another type is a cast error, as unboxing is.
            if (value->GetKeltoClass() != Kelto::ClassOf<T>())
                Kelto::Raise<System::InvalidCastException>("Specified cast is not valid.");
            result = *Kelto::Unbox<T>(value);
            return true;
        }
    }
    result = defValue;
    return false;
}
}  // namespace vask::zuv::basal
