/*
 * Allocates and frees one camera's visible-index buffers, each sized up front to its list's
 * renderer count.
 */
#include "Runtime/Culling/SceneNode.h"

#include "Runtime/Allocator/MemoryManager.h"

// Overwrites the pointer without freeing it, so a filled list must be destroyed first; capacity 0
// or below gives null and reservedSize 0.
void InitIndexList(IndexList& list, int capacity)
{
    list.indices = capacity > 0 ? static_cast<int32_t*>(malloc_internal(static_cast<size_t>(capacity) * sizeof(int32_t),
                                                                         alignof(int32_t), kMemTempAlloc, 0, "", 0))
                                : nullptr;
    list.size = 0;
    list.reservedSize = capacity > 0 ? capacity : 0;
}

void DestroyIndexList(IndexList& list)
{
    if (list.indices != nullptr)
        free_alloc_internal(list.indices, kMemTempAlloc);
    // With the pointer nulled, a second destroy frees nothing.
    list = IndexList();
}

void CreateCullingOutput(const RendererCullData* lists, CullingOutput& output)
{
    // Reads kVisibleListCount entries from lists, empty ones included.
    for (int i = 0; i < kVisibleListCount; ++i)
        InitIndexList(output.visible[i], lists[i].rendererCount);
}

// Leaves occlusionVisibility untouched.
void DestroyCullingOutput(CullingOutput& output)
{
    for (IndexList& list : output.visible)
        DestroyIndexList(list);
}
