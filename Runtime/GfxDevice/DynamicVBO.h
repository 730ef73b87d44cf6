// The device's growable per-frame vertex and index buffer: callers take a
// chunk, write vertices (and indices) into it, release it with the counts
// written and draw it.
#pragma once

#include <cstdint>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

class ChannelAssigns;
class VertexDeclaration;

class DynamicVBO
{
public:
    virtual ~DynamicVBO() = default;
    // False for zero vertices or when space cannot be had; the pointers are
    // then null. With no indices the index pointer may be null.
    virtual bool GetChunk(uint32_t stride, uint32_t maxVertices, uint32_t maxIndices, GfxPrimitiveType topology,
                          void** outVertices, void** outIndices) = 0;
    virtual void ReleaseChunk(uint32_t actualVertices, uint32_t actualIndices) = 0;
    // Draws the last released chunk.
    virtual void DrawChunk(const ChannelAssigns& channels, VertexDeclaration* declaration) = 0;
};
