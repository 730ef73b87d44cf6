/*
 * Does the work of the delegate templates that does not depend on the signature: class names,
 * identity keys, closure storage, combining and removing. Combining and removing flatten their
 * operands into fresh arrays and leave the operands unchanged, so a list that is being invoked
 * stays as it was. A result can be one of the operands itself, or null.
 */
#include "Runtime/Kelto/System/Delegate.h"

#include <atomic>

namespace System
{
KELTO_DEFINE(Delegate)

KELTO_DEFINE(MulticastDelegate)
}  // namespace System

namespace Kelto
{
namespace
{
class Closure : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
    // What a lambda captured is past the declared object: scan it as it is.
    KELTO_CLASS_OPTIONS(.TraceExtra([](System::Object* object, Tracer& tracer) { TraceConservatively(object, tracer); }))
};
}  // namespace

KELTO_DEFINE_IN(Closure, ::Kelto::kCoreAssembly, "System.Runtime.CompilerServices", "Closure")

System::Object* AllocateClosure(size_t size)
{
    return AllocateSized(ClassOf<Closure>(), size, false);
}

int32_t NextDelegateKey()
{
    // Bind keeps one key per bound function in a static, while FromLambda takes a new one on each
    // call, so two delegates made from the same lambda do not match in SameCall. Atomic, since
    // threads may ask at once.
    static std::atomic<int32_t> next{1};
    return next++;
}

const char* DelegateClassName(bool returnsVoid, size_t parameterCount)
{
    static const char* const actions[] = {"Action", "Action`1", "Action`2", "Action`3", "Action`4", "Action`5", "Action`6", "Action`7", "Action`8"};
    // The number in a Func name counts the result as well: two parameters give Func`3 but
    // Action`2.
    static const char* const funcs[] = {"Func`1", "Func`2", "Func`3", "Func`4", "Func`5", "Func`6", "Func`7", "Func`8", "Func`9"};
    if (parameterCount > 8)
        return returnsVoid ? "Action`N" : "Func`N";
    return returnsVoid ? actions[parameterCount] : funcs[parameterCount];
}

namespace
{
// Appends single delegates only, so a combined list never nests. The caller sizes the array with
// ListLength, and n carries the position from one call to the next.
void AppendList(System::MulticastDelegate* d, Ref<System::Delegate>* out, int32_t& n)
{
    if (d->m_invocationList == nullptr)
        out[n++] = d;
    else
        for (System::Delegate* e : *d->m_invocationList)
            out[n++] = e;
}

int32_t ListLength(System::MulticastDelegate* d)
{
    return d->m_invocationList ? d->m_invocationList->m_Length : 1;
}

System::MulticastDelegate* WithList(System::MulticastDelegate* like, Array<System::Delegate*>* list)
{
    // A list of one collapses to its delegate, so combined delegates hold at least two entries.
    // The new object gets no thunk of its own: Invoke looks at the list first.
    if (list->m_Length == 1)
        return static_cast<System::MulticastDelegate*>(list->Elements()[0].Get());
    auto* d = static_cast<System::MulticastDelegate*>(AllocateObject(like->GetKeltoClass()));
    d->m_invocationList = list;
    return d;
}

bool SameCall(System::Delegate* a, System::Delegate* b)
{
    return a == b || (a->m_key == b->m_key && a->m_target == b->m_target && a->m_closure == b->m_closure);
}
}  // namespace

System::MulticastDelegate* CombineDelegates(System::MulticastDelegate* a, System::MulticastDelegate* b)
{
    if (a == nullptr)
        return b;
    if (b == nullptr)
        return a;
    // InvokeList casts each entry to its own delegate type, so entries of another signature must
    // not get in.
    if (a->GetKeltoClass() != b->GetKeltoClass())
        Raise<System::ArgumentException>("Delegates must be of the same type.");
    auto* list = Array<System::Delegate*>::New(ListLength(a) + ListLength(b));
    int32_t n = 0;
    AppendList(a, list->Elements(), n);
    AppendList(b, list->Elements(), n);
    return WithList(a, list);
}

System::MulticastDelegate* RemoveDelegate(System::MulticastDelegate* from, System::MulticastDelegate* what)
{
    if (from == nullptr || what == nullptr)
        return from;
    int32_t nf = ListLength(from), nw = ListLength(what);
    auto* f = Array<System::Delegate*>::New(nf);
    auto* w = Array<System::Delegate*>::New(nw);
    int32_t n = 0;
    AppendList(from, f->Elements(), n);
    n = 0;
    AppendList(what, w->Elements(), n);
    // The last occurrence of the whole run of `what` is removed.
    for (int32_t start = nf - nw; start >= 0; --start)
    {
        // Removing [A, B] from [A, B, A, B, C] fails at start 3 and matches at 2, leaving [A, B,
        // C]. A longer `what` makes the first start negative, and `from` comes back as it is.
        bool match = true;
        for (int32_t i = 0; i < nw && match; ++i)
            match = SameCall(f->Elements()[start + i], w->Elements()[i]);
        if (!match)
            continue;
        // Nothing left is null rather than an empty list, which InvokeList could not handle and
        // Event tests for.
        if (nf == nw)
            return nullptr;
        auto* rest = Array<System::Delegate*>::New(nf - nw);
        int32_t k = 0;
        for (int32_t i = 0; i < nf; ++i)
            if (i < start || i >= start + nw)
                rest->Elements()[k++] = f->Elements()[i];
        return WithList(from, rest);
    }
    return from;
}
}  // namespace Kelto
