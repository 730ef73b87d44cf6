// How the script-facing classes reach their internal calls: each is resolved
// by its full name the first time it is used and kept.
#pragma once

#include "Runtime/Kelto/System/Object.h"

namespace LudraEngine
{
// The registered function of the internal call; raises NotSupportedException
// when nothing is registered under the name.
const void* ResolveInternalCallOrRaise(const char* fullName);

template <class F>
F InternalCall(const char* fullName)
{
    // A function pointer can't carry const: the table's entries are read-only
    // data only in the sense that nobody writes through them.
    return reinterpret_cast<F>(const_cast<void*>(ResolveInternalCallOrRaise(fullName)));
}

// A finaliser whose class frees its native side first: the base finaliser
// runs whatever the cleanup does, and the cleanup's error comes after it.
template <class Cleanup>
void FinalizeAfter(System::Object* self, Cleanup&& cleanup)
{
    try
    {
        cleanup();
    }
    catch (...)
    {
        self->System::Object::Finalize();
        throw;
    }
    self->System::Object::Finalize();
}
}  // namespace LudraEngine

// In a script member: `LUDRA_ICALL(fn, void (*)(int32_t), "LudraEngine.X::Y(System.Int32)"); fn(3);`
#define LUDRA_ICALL(Var_, Type_, Name_) static const auto Var_ = ::LudraEngine::InternalCall<Type_>(Name_)
