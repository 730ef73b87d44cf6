// Marks memory inside an allocator's own blocks as unusable (or usable again)
// for the address sanitizer, so that it reports reads and writes of space the
// allocator has not handed out. No effect in other builds.
#pragma once

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
inline void AsanPoison(const void* p, size_t size)
{
    __asan_poison_memory_region(p, size);
}
inline void AsanUnpoison(const void* p, size_t size)
{
    __asan_unpoison_memory_region(p, size);
}
#else
inline void AsanPoison(const void*, size_t)
{
}
inline void AsanUnpoison(const void*, size_t)
{
}
#endif
