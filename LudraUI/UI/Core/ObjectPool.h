// A stack of reusable objects, so the canvas library's hot paths hand out
// lists and records without allocating once warm. The hooks run on every
// object handed out and given back.
#pragma once

#include "LudraEngine/Debug.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "Runtime/Kelto/System/Delegate.h"

namespace LudraEngine::UI
{
template <class T>
class ObjectPool : public System::Object
{
    KELTO_GENERIC_CLASS(ObjectPool, System::Object, "LudraEngine.UI", "ObjectPool`1")
    {
        c.template GenericArgument<T>();
    }

public:
    using Action = Kelto::Delegate<void(T)>;
    using Stack = System::Collections::Generic::List<T>;

    // The top of the stack is the list's last element.
    KELTO_MEMBER(Stack*, m_Stack, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(Action*, m_ActionOnGet, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(Action*, m_ActionOnRelease, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(int32_t, m_CountAll, .Flags(Kelto::kFieldPrivate));

    void Ctor(Action* actionOnGet, Action* actionOnRelease)
    {
        m_Stack = Kelto::New<Stack>();
        m_ActionOnGet = actionOnGet;
        m_ActionOnRelease = actionOnRelease;
    }

    KELTO_METHOD_DECL(int32_t, get_countAll, ()) { return m_CountAll; }
    KELTO_METHOD_DECL(int32_t, get_countInactive, ()) { return m_Stack->get_Count(); }
    KELTO_METHOD_DECL(int32_t, get_countActive, ()) { return m_CountAll - get_countInactive(); }

    KELTO_METHOD_DECL(T, Get, ())
    {
        T element;
        int32_t n = m_Stack->get_Count();
        if (n == 0)
        {
            element = Kelto::New<std::remove_pointer_t<T>>();
            ++m_CountAll;
        }
        else
        {
            element = m_Stack->get_Item(n - 1);
            m_Stack->RemoveAt(n - 1);
        }
        if (m_ActionOnGet != nullptr)
            m_ActionOnGet->Invoke(element);
        return element;
    }

    // A second release of the object on top would let two later Gets hand
    // out that one object, so it is refused (the release action does not
    // run either). A repeat of an object deeper in the stack goes unseen:
    // only the top is compared, to keep releases constant time.
    KELTO_METHOD_DECL(void, Release, (T element))
    {
        int32_t n = m_Stack->get_Count();
        if (n > 0 && m_Stack->get_Item(n - 1) == element)
        {
            LudraEngine::Debug::LogError(
                Kelto::Str("ObjectPool: this object is already the last one released; the repeated release is refused."));
            return;
        }
        if (m_ActionOnRelease != nullptr)
            m_ActionOnRelease->Invoke(element);
        m_Stack->Add(element);
    }
};

template <class List>
void ClearReleasedList(List* list)
{
    list->Clear();
}

// A pool of lists that hands each list out empty: its release action clears
// it, so no borrower sees another's leftovers.
template <class List>
ObjectPool<List*>* NewClearingListPool()
{
    return Kelto::New<ObjectPool<List*>>(nullptr, ObjectPool<List*>::Action::template Bind<&ClearReleasedList<List>>());
}
}  // namespace LudraEngine::UI
