// Sizes a standard vector to exactly n elements with no spare capacity (array
// fields read from files are trimmed this way).
#pragma once

#include <cstddef>

template <class Vector>
void resize_trimmed(Vector& v, size_t n)
{
    const size_t size = v.size();
    if (n <= size)
    {
        if (n < size)
        {
            Vector trimmed(v.begin(), v.begin() + n, v.get_allocator());
            trimmed.swap(v);
        }
        return;
    }
    if (v.capacity() == n)
    {
        v.resize(n);
        return;
    }
    Vector grown(v.get_allocator());
    grown.reserve(n);
    grown.assign(v.begin(), v.end());
    grown.resize(n);
    grown.swap(v);
}
