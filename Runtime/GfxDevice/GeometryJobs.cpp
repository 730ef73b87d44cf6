/*
 * Hands each instruction's job a pointer into a mapped vertex buffer and runs it on the workers.
 * The low bits of the job's ID choose a slot in the task table, which keeps the fence and the
 * mapped range until a sync waits for the job and unmaps the buffer. The end of the frame syncs
 * the slots that are left.
 */
#include "Runtime/GfxDevice/GeometryJobs.h"

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Jobs/JobSystem.h"

void GeometryJobTasks::ScheduleGeometryJobs(GfxDevice& device, void (*function)(void*),
                                            const GeometryJobInstruction* instructions, uint32_t count,
                                            bool /*useAlternateBuffer: no buffer of this build has one*/)
{
    if (tasks.capacity() < 128)
        tasks.reserve(128);
    JobBatchDispatcher dispatcher(JobPriority_Normal, 64);
    for (uint32_t i = 0; i < count; ++i)
    {
        const GeometryJobInstruction& instruction = instructions[i];
        const uint32_t slot = instruction.id & UniqueIDGenerator::kIndexMask;
        if (slot >= tasks.size())
            tasks.resize(slot + 1);
        // Taken only after the resize above, which may move the table and leave an earlier
        // reference dangling.
        GeometryJobTask& task = tasks[slot];
        void* write = instruction.buffer != nullptr
                          ? device.BeginWriteVertices(instruction.buffer, instruction.offset, instruction.size)
                          : nullptr;
        if (write != nullptr)
        {
            task.buffer = instruction.buffer;
            task.mappedSize = instruction.size;
        }
        // Stored before the job is scheduled, since a worker may start at once and read it.
        if (instruction.data != nullptr)
            *static_cast<void**>(instruction.data) = write;
        const JobFence none;
        dispatcher.ScheduleJobDependsInternal(task.fence, function, instruction.data, none);
    }
}

void GeometryJobTasks::SyncGeometryJob(GfxDevice& device, uint32_t slot)
{
    if (slot >= tasks.size())
        return;
    GeometryJobTask& task = tasks[slot];
    // Waited for even when its buffer did not map: the job still runs on
    // its data, which the caller may free once the sync returns.
    if (task.fence.group != nullptr)
        CompleteFenceInternal(task.fence);
    if (task.buffer == nullptr)
        return;
    device.EndWriteVertices(task.buffer, task.mappedSize);
    task = GeometryJobTask();
}

void GeometryJobTasks::EndGeometryJobFrame(GfxDevice& device)
{
    for (uint32_t slot = 0; slot < tasks.size(); ++slot)
        SyncGeometryJob(device, slot);
    // The IDs go only after their jobs are synced; a late sync of an old ID then finds nothing to
    // do.
    device.GetGeometryJobIDGenerator().DestroyAllIndices();
}
