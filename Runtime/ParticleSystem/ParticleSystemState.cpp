/*
 * Keeps a system's settings within usable bounds, advances its playback clock and releases the
 * sub-emitter data its state owns. Tick moves the clock and the recorded emissions together, and
 * the destructor hands all cleanup to ClearSubEmitterCommandBuffer.
 */
#include "Runtime/ParticleSystem/ParticleSystemState.h"

#include <algorithm>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/ParticleSystem/Modules/SubModule.h"

// A length of at least 0.1 matters elsewhere, because prewarming divides by it and wraps the clock
// with it.
void ParticleSystemReadOnlyState::CheckConsistency()
{
    // Written so that a NaN from a file lands on the lower bound.
    lengthInSec = lengthInSec > 0.1f ? std::min(lengthInSec, 100000.0f) : 0.1f;
    startDelay = startDelay > 0.0f ? startDelay : 0.0f;
    speed = speed > 0.0f ? speed : 0.0f;
}

ParticleSystemState::ParticleSystemState()
{
    // Zero-size bounds at the origin until the first bounds update.
    bounds = MinMaxAABB(Vector3f::zero, Vector3f::zero);
}

void ParticleSystemState::Tick(const ParticleSystemReadOnlyState& roState, float dt)
{
    systemTime += dt;
    // Recorded sub-emitter emissions age with the clock, so that playback
    // can catch their particles up.
    for (int32_t i = 0; i < subEmitterCommands.count; ++i)
        subEmitterCommands.data[i].timeAlive += dt;
    if (roState.looping)
    {
        // One call wraps at most once, so dt should not exceed the length. With a length of 5, a
        // clock at 4.9 and dt of 0.2, the clock becomes 0.1 and loopCount rises by one. A clock at
        // exactly 5 wraps on the next advance.
        if (systemTime > roState.lengthInSec)
        {
            systemTime -= roState.lengthInSec;
            ++loopCount;
        }
    }
    else
    {
        systemTime = std::min(systemTime, roState.lengthInSec);
    }
}

ParticleSystemState::~ParticleSystemState()
{
    ClearSubEmitterCommandBuffer();
}

// Can be called repeatedly: pointers and counts are reset after release, so Tick finds no commands
// to age and the destructor frees nothing twice.
void ParticleSystemState::ClearSubEmitterCommandBuffer()
{
    if (subEmitterCommands.data != nullptr)
        free_alloc_internal(subEmitterCommands.data, kMemTempAlloc);
    subEmitterCommands.data = nullptr;
    subEmitterCommands.count = 0;
    subEmitterCommands.capacity = 0;
    for (ParticleSystemFrameTable<ParticleSystemSubEmitterData>* table :
         {&birthSubEmitters, &collisionSubEmitters, &deathSubEmitters})
        FreeSubEmitterTable(*table);
}

void ParticleSystemState::FreeSubEmitterTable(ParticleSystemFrameTable<ParticleSystemSubEmitterData>& table)
{
    if (table.data != nullptr)
    {
        // The table is raw memory, so its elements must be destroyed by hand before the block is
        // released.
        for (uint32_t i = 0; i < table.count; ++i)
            table.data[i].~ParticleSystemSubEmitterData();
        free_alloc_internal(table.data, kMemTempAlloc);
    }
    table.data = nullptr;
    table.count = 0;
}
