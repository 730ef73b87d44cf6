// Pointers stored together into one object a battle uses again (a status,
// buff or guardian refilled for its next use): such an object is older
// memory, where every barrier store reports the object's page again, so a
// refill of four or five pointers paid four or five reports for one page.
// Here they go in directly and the object is reported changed once, at the
// end, while the values are still held in this frame (the collector scans it
// as a root), as `Kelto::Ref::StoreRelease` does for one pointer. Only the
// battle library's own sources include it.
#pragma once

#include <cstddef>
#include <type_traits>

#include "Runtime/Kelto/Runtime/Kelto.h"

namespace vask::zuv::battle::detail
{
// One pointer of a refill: its slot and the value.
template <class T>
struct Refill
{
    Kelto::Ref<T>& slot;
    T* value;
};
template <class T>
Refill<T> Put(Kelto::Ref<T>& slot, std::type_identity_t<T>* value)
{
    return {slot, value};
}

template <class T>
inline void KeepUntilHere(T* value)
{
    asm volatile("" : : "r"(value));
}

// Stores a pointer the caller's frame holds for as long as the slot needs it
// kept, without the barrier: the frame is a root the collector scans; the
// caller reports the slot (or its object) before the frame lets go.
template <class T>
inline void StoreHeld(Kelto::Ref<T>& slot, T* value)
{
    static_assert(sizeof(Kelto::Ref<T>) == sizeof(T*) && std::is_standard_layout_v<Kelto::Ref<T>>,
                  "a reference slot is its pointer");
    *reinterpret_cast<T**>(&slot) = value;
}

// Stores every value into its slot of `object` (`bytes` its whole size) and
// reports the object changed once when any value is not null.
template <class... T>
void RefillObject(const void* object, size_t bytes, Refill<T>... refills)
{
    (StoreHeld(refills.slot, refills.value), ...);
    if (((refills.value != nullptr) || ...) && !Kelto::detail::IsUnreported(object))
        Kelto::MarkRangeChanged(object, bytes);
    // The values stay in this frame until the report.
    (KeepUntilHere(refills.value), ...);
}
}  // namespace vask::zuv::battle::detail
