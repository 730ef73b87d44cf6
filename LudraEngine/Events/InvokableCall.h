// The calls an event makes: a delegate of 0 to 4 arguments wrapped with the
// checks of its arity, a call that always passes one stored argument, and
// the event's ordered lists of persistent and runtime calls.
//
// An argument list is a fixed-length array of dynamically typed values; a
// value of a value type is stored boxed. A call is told apart for removal by
// its delegate's target and function key (Kelto::Delegate::m_key), which is
// what a bound method or lambda is identified by in this runtime.
#pragma once

#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "Runtime/Kelto/System/Delegate.h"

namespace LudraEngine::Events
{
template <class... T>
using LudraAction = Kelto::Delegate<void(T...)>;

using ArgumentList = Kelto::Array<System::Object*>;

class BaseInvokableCall : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    void Ctor() {}
    // Raises ArgumentNullException for a missing target, then for a missing method.
    void Ctor(System::Object* target, const Kelto::ScriptMethod* function);

    KELTO_METHOD_DECL(virtual void, Invoke, (ArgumentList* args)) = 0;
    virtual bool Find(System::Object* targetObj, int32_t method) = 0;

    // A delegate may be called when its function is static or it has a
    // target; in this runtime a delegate without a target is a static
    // function or a lambda over its own captures, so every delegate may.
    // Null raises NullReferenceException.
    KELTO_METHOD_DECL(static bool, AllowInvoke, (System::Delegate* d))
    {
        Kelto::NotNull(d);
        return true;
    }

    // Passes null and instances of T; raises ArgumentException otherwise.
    template <class T>
    static void ThrowOnInvalidArg(System::Object* arg)
    {
        if (arg != nullptr && !Kelto::IsSubclassOf(arg->GetKeltoClass(), Kelto::ClassOf<T>()))
            RaiseWrongArgumentType(arg, Kelto::ClassOf<T>());
    }

    static constexpr const char* kWrongCountText = "The event's argument list does not have the listener's length";

protected:
    [[noreturn]] static void RaiseWrongArgumentType(System::Object* arg, Kelto::ScriptClass* expected);
    [[noreturn]] static void RaiseWrongArgumentCount();
};

namespace detail
{
// Calls the method on the target through its invoker; the arguments are one
// pointer each, as invokers take them.
void CallMethod(const Kelto::ScriptMethod* method, System::Object* target, void** args);

inline constexpr const char* kInvokableCallNames[] = {"InvokableCall", "InvokableCall`1", "InvokableCall`2",
                                                       "InvokableCall`3", "InvokableCall`4"};
inline constexpr const char* kCachedInvokableCallName = "CachedInvokableCall`1";

template <class T>
void* ArgumentPointer(T& value)
{
    if constexpr (std::is_pointer_v<T>)
        return value == nullptr ? nullptr : static_cast<void*>(Kelto::ToObject(value));
    else
        return &value;
}
template <class T>
System::Object* BoxArgument(const T& value)
{
    if constexpr (std::is_pointer_v<T>)
        return value == nullptr ? nullptr : Kelto::ToObject(value);
    else
        return Kelto::Box(value);
}
// A value read out of an argument list as the parameter type T; null for a
// value type raises NullReferenceException.
template <class T>
T UnboxArgument(System::Object* value)
{
    if constexpr (std::is_pointer_v<T>)
        return static_cast<T>(value);
    else
        return *Kelto::Unbox<T>(Kelto::NotNull(value));
}
}  // namespace detail

// A delegate of the action type that calls `method` on `target`: how a
// persistent listener, found by name, becomes callable.
template <class... T>
LudraAction<T...>* BindMethod(System::Object* target, const Kelto::ScriptMethod* method);

template <class... T>
class InvokableCall : public BaseInvokableCall
{
    KELTO_GENERIC_CLASS(InvokableCall, BaseInvokableCall, "LudraEngine.Events",
                        detail::kInvokableCallNames[sizeof...(T)])
    {
        (c.template GenericArgument<T>(), ...);
    }

public:
    static_assert(sizeof...(T) <= 4, "events take at most four arguments");
    KELTO_MEMBER(LudraAction<T...>*, Delegate);

    void Ctor(System::Object* target, const Kelto::ScriptMethod* theFunction)
    {
        BaseInvokableCall::Ctor(target, theFunction);
        Delegate = BindMethod<T...>(target, theFunction);
    }
    void Ctor(LudraAction<T...>* action) { Delegate = action; }

    KELTO_METHOD_DECL(void, Invoke, (ArgumentList* args)) override
    {
        if constexpr (sizeof...(T) > 0)
        {
            if (Kelto::NotNull(args)->m_Length != static_cast<int32_t>(sizeof...(T)))
                RaiseWrongArgumentCount();
            CheckArguments(args, std::index_sequence_for<T...>{});
        }
        if (!AllowInvoke(Delegate.Get()))
            return;
        CallWith(args, std::index_sequence_for<T...>{});
    }
    bool Find(System::Object* targetObj, int32_t method) override
    {
        LudraAction<T...>* d = Kelto::NotNull(Delegate.Get());
        return d->m_target.Get() == targetObj && d->m_key == method;
    }

private:
    template <size_t... I>
    static void CheckArguments(ArgumentList* args, std::index_sequence<I...>)
    {
        (ThrowOnInvalidArg<T>(args->Values()[I]), ...);
    }
    template <size_t... I>
    void CallWith([[maybe_unused]] ArgumentList* args, std::index_sequence<I...>)
    {
        Kelto::NotNull(Delegate.Get())->Invoke(detail::UnboxArgument<T>(args->Values()[I])...);
    }
};

// Always passes its stored argument, whatever the event was invoked with.
template <class T>
class CachedInvokableCall : public InvokableCall<T>
{
    KELTO_GENERIC_CLASS(CachedInvokableCall, InvokableCall<T>, "LudraEngine.Events", detail::kCachedInvokableCallName)
    {
        c.template GenericArgument<T>();
    }

public:
    KELTO_MEMBER(ArgumentList*, m_Arg1);

    void Ctor(System::Object* target, const Kelto::ScriptMethod* theFunction, T argument)
    {
        InvokableCall<T>::Ctor(target, theFunction);
        m_Arg1 = ArgumentList::New(1);
        m_Arg1->Elements()[0] = detail::BoxArgument(argument);
    }
    KELTO_METHOD_DECL(void, Invoke, (ArgumentList*)) override { InvokableCall<T>::Invoke(m_Arg1); }
};

// The event's built persistent calls and the calls code added. Each
// invocation works through a list of its own, made once per nesting depth:
// a listener that invokes its own event runs the calls present when that
// inner invocation began, and the outer invocation goes on with its list.
class InvokableCallList : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    using CallList = System::Collections::Generic::List<BaseInvokableCall*>;
    KELTO_MEMBER(CallList*, m_PersistentCalls, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(CallList*, m_RuntimeCalls, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(CallList*, m_ExecutingCalls, .Flags(Kelto::kFieldPrivate));
    // The working lists of nested invocations, depth 1 first.
    KELTO_MEMBER(System::Collections::Generic::List<CallList*>*, m_NestedExecutingCalls, .Flags(Kelto::kFieldPrivate));
    // How many invocations are under way.
    KELTO_MEMBER(int32_t, m_Depth, .Flags(Kelto::kFieldPrivate));

    void Ctor();
    KELTO_METHOD_DECL(void, AddPersistentInvokableCall, (BaseInvokableCall* call)) { m_PersistentCalls->Add(call); }
    KELTO_METHOD_DECL(void, AddListener, (BaseInvokableCall* call)) { m_RuntimeCalls->Add(call); }
    void RemoveListener(System::Object* targetObj, int32_t method);
    KELTO_METHOD_DECL(void, ClearPersistent, ()) { m_PersistentCalls->Clear(); }
    // Persistent calls first, then runtime calls, each in its order. A
    // listener's exception leaves here, skipping the later listeners, with
    // this invocation's working list emptied.
    KELTO_METHOD_DECL(void, Invoke, (ArgumentList* parameters));

    int32_t PersistentCount() const { return m_PersistentCalls->get_Count(); }
    int32_t RuntimeCount() const { return m_RuntimeCalls->get_Count(); }
    int32_t ExecutingCount() const { return m_ExecutingCalls->get_Count(); }

private:
    CallList* WorkingListAt(int32_t depth);
};

template <class... T>
LudraAction<T...>* BindMethod(System::Object* target, const Kelto::ScriptMethod* method)
{
    LudraAction<T...>* d = LudraAction<T...>::FromLambda([target, method](T... args) {
        void* pointers[sizeof...(T) + 1] = {detail::ArgumentPointer(args)..., nullptr};
        detail::CallMethod(method, target, pointers);
    });
    d->m_target = target;
    return d;
}
}  // namespace LudraEngine::Events
