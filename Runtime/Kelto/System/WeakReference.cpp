#define GC_THREADS
#define GC_NO_THREAD_REDIRECTS
#include <gc/gc.h>

#include "Runtime/Kelto/System/WeakReference.h"

namespace System
{
namespace
{
void* ReadHiddenTarget(void* word)
{
    uintptr_t hidden = *static_cast<uintptr_t*>(word);
    return hidden == 0 ? nullptr : reinterpret_cast<void*>(~hidden);
}
}  // namespace

Object* WeakReference::get_Target()
{
    // Under the allocation lock: the collector may clear the link between a
    // read of the word and the use of the address.
    return static_cast<Object*>(GC_call_with_alloc_lock(&ReadHiddenTarget, &m_Hidden));
}

void WeakReference::set_Target(Object* target)
{
    if (m_Hidden != 0)
        GC_unregister_disappearing_link(reinterpret_cast<void**>(&m_Hidden));
    m_Hidden = 0;
    if (target == nullptr)
        return;
    if (Kelto::ObjectStartOf(target) != target)
        Kelto::Raise<ArgumentException>("A weak reference holds only objects of the collected heap");
    // The collector's block: a carved object's link goes with its chunk.
    void* base = GC_base(target);
    m_Hidden = ~reinterpret_cast<uintptr_t>(target);
    if (GC_general_register_disappearing_link(reinterpret_cast<void**>(&m_Hidden), base) == GC_NO_MEMORY)
    {
        m_Hidden = 0;
        throw std::bad_alloc();
    }
}

}  // namespace System

KELTO_DEFINE(System::WeakReference)
