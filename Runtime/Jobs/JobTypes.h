// Small types shared by the job queue and its users; kept apart so that code
// scheduling jobs does not pull in the queue itself.
#pragma once

#include <cstdint>

struct JobGroup;

using JobFunc = void (*)(void* userData);
using JobForEachFunc = void (*)(void* userData, unsigned index);

// A scheduled group and the tag it will carry once finished.
struct JobGroupID
{
    JobGroup* group = nullptr;
    uint32_t tag = 0;
};

// What engine code keeps for work it scheduled and completes later; empty
// when the group is null.
using JobFence = JobGroupID;

// Bit set: bit 0 runs the jobs from the high-priority stack; bit 1 uses a
// null default dependency instead of the queue's own empty group (both mean
// no dependency).
enum JobPriority : uint32_t
{
    JobPriority_Normal = 0,
    JobPriority_High = 1,
    JobPriority_NoDefaultDependency = 2,
};

struct Job
{
    JobFunc function = nullptr;
    void* userData = nullptr;
};
