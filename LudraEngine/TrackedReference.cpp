/*
 * Compares and hashes handles by their native pointer, treating a null handle like one whose
 * pointer is null.
 */
#include "LudraEngine/LudraEngineAssembly.h"
#include "LudraEngine/TrackedReference.h"

#include <cstdint>

#include "Runtime/Kelto/Runtime/Kelto.h"

namespace LudraEngine
{
bool TrackedReference::op_Equality(TrackedReference* x, TrackedReference* y)
{
    if (x == nullptr && y == nullptr)
        return true;
    if (y == nullptr)
        return x->m_Ptr == nullptr;
    if (x == nullptr)
        return y->m_Ptr == nullptr;
    return x->m_Ptr == y->m_Ptr;
}

bool TrackedReference::Equals(System::Object* o)
{
    // An object of another class casts to null and is then compared as a null handle.
    return op_Equality(dynamic_cast<TrackedReference*>(o), this);
}

int32_t TrackedReference::GetHashCode()
{
    // Keeps the low 32 bits of the pointer.
    return static_cast<int32_t>(reinterpret_cast<uintptr_t>(static_cast<void*>(m_Ptr)));
}
}  // namespace LudraEngine

KELTO_DEFINE(LudraEngine::TrackedReference)
