// A reference that does not keep its target alive: once the collector finds
// the target unreachable, the reference reads null (the collector's
// disappearing links, cleared before finalisers run).
#pragma once

#include <cstdint>

#include "Runtime/Kelto/System/Object.h"

namespace System
{
class WeakReference : public Object
{
    KELTO_SCRIPT_CLASS(Object)
public:
    void Ctor(Object* target) { set_Target(target); }
    // Null once the target has been collected, or when none was given.
    KELTO_METHOD_DECL(Object*, get_Target, ());
    // Replaces the target; null empties the reference.
    KELTO_METHOD_DECL(void, set_Target, (Object* target));
    KELTO_METHOD_DECL(bool, get_IsAlive, ()) { return get_Target() != nullptr; }

private:
    // The target's address, complemented so that scanning this object does not
    // find it; the collector zeroes the word when the target goes, and drops
    // the link itself when this object is reclaimed.
    uintptr_t m_Hidden;
};
}  // namespace System
