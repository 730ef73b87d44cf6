// A job system with a chosen number of workers for the length of a scope,
// for tests that show a result does not depend on how many threads the
// engine's jobs run on.
#pragma once

#include "Runtime/Jobs/JobSystem.h"

namespace ludratest
{
class JobWorkersScope
{
public:
    // The worker count derives from the cores: one core runs no workers.
    explicit JobWorkersScope(int workers) { CreateJobSystem(workers + 1); }
    ~JobWorkersScope() { DestroyJobSystem(); }
    JobWorkersScope(const JobWorkersScope&) = delete;
    JobWorkersScope& operator=(const JobWorkersScope&) = delete;

    int Workers() const { return GetJobQueueThreadCount(); }
};
}  // namespace ludratest
