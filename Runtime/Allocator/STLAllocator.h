// Standard-library allocator adaptor that allocates through the memory manager
// under a fixed label and alignment.
#pragma once

#include <cstddef>
#include <new>

#include "Runtime/Allocator/MemoryManager.h"

template <class T, MemLabelId Label = kMemSTL, int Align = 16>
class stl_allocator
{
public:
    using value_type = T;
    using size_type = size_t;
    using difference_type = ptrdiff_t;
    using is_always_equal = std::true_type;

    template <class U>
    struct rebind
    {
        using other = stl_allocator<U, Label, Align>;
    };

    stl_allocator() noexcept = default;
    template <class U>
    stl_allocator(const stl_allocator<U, Label, Align>&) noexcept
    {
    }

    T* allocate(size_t count)
    {
        void* p = malloc_internal(count * sizeof(T), Align, Label, 0, "", 0);
        if (p == nullptr)
            throw std::bad_alloc();
        return static_cast<T*>(p);
    }

    void deallocate(T* p, size_t) noexcept { free_alloc_internal(p, Label); }

    template <class U>
    bool operator==(const stl_allocator<U, Label, Align>&) const noexcept
    {
        return true;
    }
};
