// Native containers that may hold script objects: their storage is scanned,
// uncollectable memory, so the collector sees every element as a root, and
// the elements are freed with the container like any engine memory. With
// Kelto::Handle, the only way engine memory keeps a script object; a standard
// container of script pointers does not compile (see KeltoDeclare.h).
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <type_traits>
#include <vector>

#include "Runtime/Kelto/Runtime/Kelto.h"

namespace Kelto
{
// Zeroed, scanned memory the collector never frees; FreeTraced gives it back.
void* AllocateTraced(size_t size);
void FreeTraced(void* memory) noexcept;

template <class T>
class TracedAllocator
{
public:
    using value_type = T;
    using is_always_equal = std::true_type;
    using propagate_on_container_move_assignment = std::true_type;

    TracedAllocator() noexcept = default;
    template <class U>
    TracedAllocator(const TracedAllocator<U>&) noexcept
    {
    }
    T* allocate(size_t count) { return static_cast<T*>(AllocateTraced(count * sizeof(T))); }
    void deallocate(T* p, size_t) noexcept { FreeTraced(p); }
    template <class U>
    bool operator==(const TracedAllocator<U>&) const noexcept
    {
        return true;
    }
};

template <class T>
using TracedVector = std::vector<T, TracedAllocator<T>>;
template <class K, class V, class Less = std::less<K>>
using TracedMap = std::map<K, V, Less, TracedAllocator<std::pair<const K, V>>>;
}  // namespace Kelto
