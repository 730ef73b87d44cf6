// Delegates and events. Kelto::Delegate<R(A...)> is the script delegate type
// of that signature (the core library's Action`N / Func`N); it calls a member
// function of a target, a free function or a lambda. A lambda's captures are
// copied onto the collected heap, so capturing script objects is safe; they
// must not own native resources (closures are never destroyed, only collected).
//
//   auto* d = Kelto::Delegate<void(int32_t)>::Bind<&Enemy::OnHit>(enemy);
//   Kelto::Event<void(int32_t)> hit;   // a field of a script class
//   hit += d;  hit.Invoke(3);  hit -= d;
#pragma once

#include "Runtime/Kelto/System/Object.h"

namespace System
{
class Delegate : public Object
{
    KELTO_SCRIPT_CLASS(Object)
public:
    KELTO_MEMBER(Object*, m_target, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(Object*, m_closure, .Flags(Kelto::kFieldPrivate));  // lambda storage, or null
    void* m_function;   // the typed call thunk
    int32_t m_key;      // identity of the bound function, for Remove
};

class MulticastDelegate : public Delegate
{
    KELTO_SCRIPT_CLASS(Delegate)
public:
    KELTO_MEMBER(Kelto::Array<Delegate*>*, m_invocationList, .Flags(Kelto::kFieldPrivate));  // null for a single delegate
};
}  // namespace System

namespace Kelto
{
const char* DelegateClassName(bool returnsVoid, size_t parameterCount);
// Combination and removal by (target, function identity), as C# compares delegates.
System::MulticastDelegate* CombineDelegates(System::MulticastDelegate* a, System::MulticastDelegate* b);
System::MulticastDelegate* RemoveDelegate(System::MulticastDelegate* from, System::MulticastDelegate* what);
System::Object* AllocateClosure(size_t size);
int32_t NextDelegateKey();

template <class Signature>
class Delegate;

template <class R, class... A>
class Delegate<R(A...)> : public System::MulticastDelegate
{
    KELTO_GENERIC_CLASS(Delegate, System::MulticastDelegate, "System",
                        DelegateClassName(std::is_void_v<R>, sizeof...(A)))
    {
        if constexpr (!std::is_void_v<R>)
            c.template GenericArgument<R>();
        (c.template GenericArgument<A>(), ...);
        c.Sealed();
    }

public:
    using Thunk = R (*)(System::Object* target, System::Object* closure, A... args);

    template <auto Fn, class T>
    static Delegate* Bind(T* target)
    {
        static const int32_t key = NextDelegateKey();
        return Make(Kelto::ToObject(NotNull(target)), nullptr, key, [](System::Object* t, System::Object*, A... args) -> R {
            using C = typename FunctionTraits<decltype(Fn)>::Class;
            return (ObjectCast<C>(t)->*Fn)(args...);
        });
    }
    template <auto Fn>
    static Delegate* Bind()
    {
        static const int32_t key = NextDelegateKey();
        return Make(nullptr, nullptr, key, [](System::Object*, System::Object*, A... args) -> R { return Fn(args...); });
    }
    template <class L>
    static Delegate* FromLambda(L lambda)
    {
        constexpr size_t offset = (sizeof(System::Object) + alignof(L) - 1) / alignof(L) * alignof(L);
        System::Object* closure = AllocateClosure(offset + sizeof(L));
        new (reinterpret_cast<char*>(closure) + offset) L(std::move(lambda));
        // The captures were copied in behind the barrier's back.
        MarkBlockChanged(closure);
        return Make(nullptr, closure, NextDelegateKey(), [](System::Object*, System::Object* c, A... args) -> R {
            L& call = *reinterpret_cast<L*>(reinterpret_cast<char*>(c) + offset);
            if constexpr (requires(const L& l) { l(args...); })
                return call(args...);
            else
            {
                // A mutable lambda may store into its captures on any call:
                // reported before (for a collection under way) and after, and
                // found with the roots by a collection that ends inside it.
                struct Changed
                {
                    System::Object* closure;
                    ~Changed() { MarkBlockChanged(closure); }
                } changed{c};
                MarkBlockChanged(c);
                detail::WritingBlock written(c);
                return call(args...);
            }
        });
    }

    // Calls every delegate of the invocation list in order; the result is the last one's.
    KELTO_METHOD_DECL(R, Invoke, (A... args))
    {
        if (m_invocationList == nullptr) [[likely]]
            return reinterpret_cast<Thunk>(m_function)(m_target, m_closure, args...);
        return InvokeList(args...);
    }

    static Delegate* Combine(Delegate* a, Delegate* b) { return static_cast<Delegate*>(CombineDelegates(a, b)); }
    static Delegate* Remove(Delegate* a, Delegate* b) { return static_cast<Delegate*>(RemoveDelegate(a, b)); }

private:
    // Out of line, so that a single delegate's call, inlined, is the
    // thunk's call alone.
    [[gnu::noinline]] R InvokeList(A... args)
    {
        int32_t n = m_invocationList->m_Length;
        for (int32_t i = 0; i + 1 < n; ++i)
            static_cast<Delegate*>(m_invocationList->Elements()[i].Get())->Invoke(args...);
        return static_cast<Delegate*>(m_invocationList->Elements()[n - 1].Get())->Invoke(args...);
    }
    static Delegate* Make(System::Object* target, System::Object* closure, int32_t key, Thunk thunk)
    {
        Delegate* d = New<Delegate>();
        d->m_target = target;
        d->m_closure = closure;
        d->m_function = reinterpret_cast<void*>(thunk);
        d->m_key = key;
        return d;
    }
};

// A field that holds the handlers of an event; null-safe to invoke.
template <class Signature>
class Event;

template <class R, class... A>
class Event<R(A...)>
{
public:
    using Handler = Delegate<R(A...)>;
    // As a field, an event is its delegate reference.
    static ScriptClass* KeltoStaticClass() { return ClassOf<Handler>(); }
    Event& operator+=(Handler* handler)
    {
        m_Handlers = Handler::Combine(m_Handlers, handler);
        return *this;
    }
    Event& operator-=(Handler* handler)
    {
        m_Handlers = Handler::Remove(m_Handlers, handler);
        return *this;
    }
    void Invoke(A... args)
    {
        if (m_Handlers != nullptr)
            m_Handlers->Invoke(args...);
    }
    Handler* Get() const { return m_Handlers; }
    explicit operator bool() const { return m_Handlers != nullptr; }

private:
    Ref<Handler> m_Handlers;
};
}  // namespace Kelto
