// Standard-library allocator adaptor that allocates through the memory manager
// under a fixed label and alignment. It carries no state, so every instance of
// one instantiation is interchangeable.
#pragma once

#include <cstddef>
#include <limits>
#include <new>
#include <type_traits>

#include "Runtime/Allocator/MemoryManager.h"

// A library above may declare element types that must not be kept in engine
// memory (the script runtime: pointers to collected objects, which the
// collector does not see there) by specialising this to true.
template <class T>
struct stl_allocator_refuses : std::false_type
{
};

template <class T, MemLabelId Label = kMemSTL, int Align = 16>
class stl_allocator
{
    static_assert(!stl_allocator_refuses<T>::value,
                  "this element type may not be kept in engine memory (script objects: use "
                  "Kelto::TracedVector, Kelto::TracedMap or Kelto::Handle)");

public:
    using value_type = T;
    using size_type = size_t;
    using difference_type = ptrdiff_t;
    // Older containers (the dense hash map among them) read these nested names
    // instead of going through std::allocator_traits.
    using pointer = T*;
    using const_pointer = const T*;
    using reference = T&;
    using const_reference = const T&;
    using is_always_equal = std::true_type;
    using propagate_on_container_move_assignment = std::true_type;

    static constexpr MemLabelId kLabel = Label;
    static constexpr int kAlignment = Align;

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
        if (count > max_size())
            throw std::bad_array_new_length();
        void* p = malloc_internal(count * sizeof(T), Align, Label, 0, "", 0);
        if (p == nullptr)
            throw std::bad_alloc();
        return static_cast<T*>(p);
    }

    void deallocate(T* p, size_t) noexcept { free_alloc_internal(p, Label); }

    size_t max_size() const noexcept { return std::numeric_limits<size_t>::max() / sizeof(T); }

    pointer address(reference x) const noexcept { return &x; }
    const_pointer address(const_reference x) const noexcept { return &x; }

    template <class U>
    bool operator==(const stl_allocator<U, Label, Align>&) const noexcept
    {
        return true;
    }
    template <class U>
    bool operator!=(const stl_allocator<U, Label, Align>&) const noexcept
    {
        return false;
    }
};
