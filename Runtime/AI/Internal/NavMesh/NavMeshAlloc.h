// The one allocation indirection of the navigation code: five hooks that the
// navigation manager installs; until then (and after a reset with nulls) they
// allocate 16-byte aligned under kMemAI, temporaries under kMemTempAlloc.
#pragma once

#include <cstddef>

typedef void* (*dtAllocFunc)(size_t size);
typedef void (*dtFreeFunc)(void* ptr);
typedef void* (*dtReallocFunc)(void* ptr, size_t size);

// Any null hook falls back to its engine default.
void dtAllocSetCustom(dtAllocFunc alloc, dtFreeFunc free, dtAllocFunc allocTemp, dtFreeFunc freeTemp,
                      dtReallocFunc realloc);

void* dtAlloc(size_t size);
void* dtRealloc(void* ptr, size_t size);
void dtFree(void* ptr);
void* dtAllocTemp(size_t size);
void dtFreeTemp(void* ptr);
