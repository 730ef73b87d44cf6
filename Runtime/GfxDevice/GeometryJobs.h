// Jobs that write vertices (skinning) straight into a mapped device vertex
// buffer on the job workers; the device unmaps a buffer only once its job is
// waited for, when the vertices are needed or the frame ends.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Runtime/Jobs/JobTypes.h"
#include "Runtime/Utilities/UniqueIDGenerator.h"

class GfxDevice;
class VertexBuffer;

struct GeometryJobInstruction
{
    UniqueSmallID id = 0;
    // The job's data; its first field receives the write pointer (or null).
    void* data = nullptr;
    VertexBuffer* buffer = nullptr;
    size_t offset = 0;
    size_t size = 0;
};

struct GeometryJobTask
{
    VertexBuffer* buffer = nullptr;  // null while the slot is idle
    size_t mappedSize = 0;
    JobFence fence;
};

struct GeometryJobTasks
{
    GeometryJobTasks() { tasks.resize(64); }

    void ScheduleGeometryJobs(GfxDevice& device, void (*function)(void*), const GeometryJobInstruction* instructions,
                              uint32_t count, bool useAlternateBuffer);
    void SyncGeometryJob(GfxDevice& device, uint32_t slot);
    void EndGeometryJobFrame(GfxDevice& device);

    std::vector<GeometryJobTask> tasks;
};
