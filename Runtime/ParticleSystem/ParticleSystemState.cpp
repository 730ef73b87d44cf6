#include "Runtime/ParticleSystem/ParticleSystemState.h"

#include <algorithm>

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
    // Recorded sub-emitter commands age with the clock; the sub-emitter
    // module owns them and ages them when it plays them back.
    if (roState.looping)
    {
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
