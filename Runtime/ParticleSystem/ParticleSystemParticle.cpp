/*
 * Keeps the parallel channels of a particle store at one length and in one order. Resizes, moves,
 * swaps and merges repeat the same step on each channel that is present, with the optional ones
 * guarded by their flags or by the accumulator count. Those operations also lower
 * uniformModuleVelocityCount whenever a slot below it may stop holding the shared module velocity.
 * The flags and the accumulator count decide the buffer layout, so they have to be set before
 * array_assign_external.
 */
#include "Runtime/ParticleSystem/ParticleSystemParticle.h"

#include <algorithm>
#include <utility>

void ParticleSystemParticles::array_resize(size_t n)
{
    ModuleVelocitiesWrittenFrom(n);
    // Slots gained by growing hold no defined values, so the caller has to write every present
    // channel of them.
    position.resize_uninitialized(n);
    velocity.resize_uninitialized(n);
    moduleVelocity.resize_uninitialized(n);
    if (usesAxisOfRotation)
        axisOfRotation.resize_uninitialized(n);
    rotation.resize_uninitialized(n);
    if (usesRotationalSpeed)
        rotationalSpeed.resize_uninitialized(n);
    size.resize_uninitialized(n);
    color.resize_uninitialized(n);
    randomSeed.resize_uninitialized(n);
    lifetime.resize_uninitialized(n);
    startLifetime.resize_uninitialized(n);
    // An accumulator beyond the active count keeps its old length, which is why
    // SetUsesEmitAccumulator rebuilds a channel when it comes back into use.
    for (int i = 0; i < numEmitAccumulators; ++i)
        emitAccumulator[i].resize_uninitialized(n);
}

// Each call gives all held particles the +Y axis again, even when the channel was already on.
void ParticleSystemParticles::SetUsesAxisOfRotation()
{
    usesAxisOfRotation = true;
    axisOfRotation.resize_uninitialized(array_size());
    std::fill(axisOfRotation.begin(), axisOfRotation.end(), Vector3f(0.0f, 1.0f, 0.0f));
}

void ParticleSystemParticles::SetUsesRotationalSpeed()
{
    usesRotationalSpeed = true;
    // Emptying the array first makes every element count as new in the next resize, so values left
    // from earlier are zeroed too.
    rotationalSpeed.resize_initialized(0);
    rotationalSpeed.resize_initialized(array_size(), 0.0f);
}

void ParticleSystemParticles::SetUsesCollisionEvents(bool on)
{
    if (on == usesCollisionEvents)
        return;
    usesCollisionEvents = on;
    if (!on)
        collisionEvents.Clear();
}

void ParticleSystemParticles::SetUsesEmitAccumulator(int n)
{
    // A request for 5 gives 2 and one for -1 gives 0. Going from 1 to 2 zeroes only channel 1, and
    // channel 0 keeps what it has accumulated.
    n = std::clamp(n, 0, kMaxNumEmitAccumulators);
    for (int i = numEmitAccumulators; i < n; ++i)
    {
        emitAccumulator[i].resize_initialized(0);
        emitAccumulator[i].resize_initialized(array_size(), 0.0f);
    }
    numEmitAccumulators = n;
}

void ParticleSystemParticles::element_assign(size_t dst, size_t src)
{
    // A source at or above the count may hold another velocity, so dst can no longer be counted.
    // With a count of 10, copying 11 into 2 leaves 2, while copying 7 into 2 leaves 10.
    if (src >= uniformModuleVelocityCount)
        ModuleVelocitiesWrittenFrom(dst);
    position[dst] = position[src];
    velocity[dst] = velocity[src];
    moduleVelocity[dst] = moduleVelocity[src];
    if (usesAxisOfRotation)
        axisOfRotation[dst] = axisOfRotation[src];
    rotation[dst] = rotation[src];
    if (usesRotationalSpeed)
        rotationalSpeed[dst] = rotationalSpeed[src];
    size[dst] = size[src];
    color[dst] = color[src];
    randomSeed[dst] = randomSeed[src];
    lifetime[dst] = lifetime[src];
    startLifetime[dst] = startLifetime[src];
    for (int i = 0; i < numEmitAccumulators; ++i)
        emitAccumulator[i][dst] = emitAccumulator[i][src];
}

void ParticleSystemParticles::element_swap(size_t a, size_t b)
{
    // Two slots below the count hold the same velocity, so swapping them changes nothing.
    // Otherwise the lower slot may receive a different one.
    if (a >= uniformModuleVelocityCount || b >= uniformModuleVelocityCount)
        ModuleVelocitiesWrittenFrom(std::min(a, b));
    std::swap(position[a], position[b]);
    std::swap(velocity[a], velocity[b]);
    std::swap(moduleVelocity[a], moduleVelocity[b]);
    if (usesAxisOfRotation)
        std::swap(axisOfRotation[a], axisOfRotation[b]);
    std::swap(rotation[a], rotation[b]);
    if (usesRotationalSpeed)
        std::swap(rotationalSpeed[a], rotationalSpeed[b]);
    std::swap(size[a], size[b]);
    std::swap(color[a], color[b]);
    std::swap(randomSeed[a], randomSeed[b]);
    std::swap(lifetime[a], lifetime[b]);
    std::swap(startLifetime[a], startLifetime[b]);
    for (int i = 0; i < numEmitAccumulators; ++i)
        std::swap(emitAccumulator[i][a], emitAccumulator[i][b]);
}

namespace
{
// Copies all of src and does not grow dst, which must already reach pos + src.size().
template <class T>
void CopyInto(dynamic_array<T>& dst, const dynamic_array<T>& src, size_t pos)
{
    std::copy(src.begin(), src.end(), dst.begin() + pos);
}

// floatsEach must be the size of T in floats. For n = 10, position takes floats 0 to 29 and leaves
// the cursor at 30 for velocity.
template <class T>
void PointAt(dynamic_array<T>& channel, float*& cursor, size_t n, size_t floatsEach)
{
    T* first = reinterpret_cast<T*>(cursor);
    channel.assign_external(first, first + n);
    cursor += n * floatsEach;
}
}  // namespace

void ParticleSystemParticles::array_merge_preallocated(const ParticleSystemParticles& src, size_t pos,
                                                       bool withAxisOfRotation, bool withEmitAccumulators)
{
    const size_t count = src.array_size();
    // Returning here also keeps an empty merge from lowering the uniform count.
    if (count == 0)
        return;
    ModuleVelocitiesWrittenFrom(pos);
    CopyInto(position, src.position, pos);
    CopyInto(velocity, src.velocity, pos);
    CopyInto(moduleVelocity, src.moduleVelocity, pos);
    CopyInto(rotation, src.rotation, pos);
    if (usesRotationalSpeed)
    {
        // A source without the channel contributes particles at rest.
        if (src.usesRotationalSpeed)
            CopyInto(rotationalSpeed, src.rotationalSpeed, pos);
        else
            std::fill(rotationalSpeed.begin() + pos, rotationalSpeed.begin() + pos + count, 0.0f);
    }
    CopyInto(size, src.size, pos);
    CopyInto(color, src.color, pos);
    CopyInto(randomSeed, src.randomSeed, pos);
    CopyInto(lifetime, src.lifetime, pos);
    CopyInto(startLifetime, src.startLifetime, pos);
    // Only channels both stores have: the source's absent ones hold nothing
    // to read.
    if (withAxisOfRotation && usesAxisOfRotation && src.usesAxisOfRotation)
        CopyInto(axisOfRotation, src.axisOfRotation, pos);
    // Accumulators the source lacks leave the destination's slots as they were.
    if (withEmitAccumulators)
        for (int i = 0; i < numEmitAccumulators && i < src.numEmitAccumulators; ++i)
            CopyInto(emitAccumulator[i], src.emitAccumulator[i], pos);
}

size_t ParticleSystemParticles::array_assign_external(void* buffer, size_t n)
{
    // Nothing is known about the velocities already in the buffer, so no particle counts as
    // holding the uniform one.
    uniformModuleVelocityCount = 0;
    float* const begin = static_cast<float*>(buffer);
    float* cursor = begin;
    PointAt(position, cursor, n, 3);
    PointAt(velocity, cursor, n, 3);
    PointAt(moduleVelocity, cursor, n, 3);
    PointAt(rotation, cursor, n, 1);
    if (usesRotationalSpeed)
        PointAt(rotationalSpeed, cursor, n, 1);
    PointAt(size, cursor, n, 1);
    PointAt(color, cursor, n, 1);
    PointAt(randomSeed, cursor, n, 1);
    PointAt(lifetime, cursor, n, 1);
    PointAt(startLifetime, cursor, n, 1);
    if (usesAxisOfRotation)
        PointAt(axisOfRotation, cursor, n, 3);
    for (int i = 0; i < numEmitAccumulators; ++i)
        PointAt(emitAccumulator[i], cursor, n, 1);
    return size_t(cursor - begin);
}

void ParticleSystemParticlesTempData::element_swap(size_t a, size_t b)
{
    std::swap(color[a], color[b]);
    std::swap(size[a], size[b]);
    // The sheet index is optional, whereas colour and size must be set before a swap.
    if (sheetIndex != nullptr)
        std::swap(sheetIndex[a], sheetIndex[b]);
}
