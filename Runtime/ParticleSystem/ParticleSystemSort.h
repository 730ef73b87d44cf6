// Reordering a store's particles before they are drawn: back to front by
// view depth, or by age. Particles move in place, and the drawing-time
// colours, sizes and sheet frames with them when those are already computed.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Allocator/AllocatorLabels.h"

class Matrix4x4f;
struct Vector3f;
struct ParticleSystemParticles;
struct ParticleSystemParticlesTempData;

enum ParticleSystemSortMode : int32_t
{
    kSortUnsorted = 0,
    kSortByDistance = 1,
    kSortOldestOnTop = 2,
    kSortYoungestOnTop = 3,
};

struct ParticleSort
{
    uint32_t index;
    int32_t key;
    static bool CompareValue(const ParticleSort& a, const ParticleSort& b) { return a.key < b.key; }
};

// The sort entries of one call: on the stack up to kStackCount particles
// (under 2000 bytes), otherwise from the temporary allocator.
class ParticleSortBuffer
{
public:
    static constexpr size_t kStackCount = 248;
    static_assert(sizeof(ParticleSort) * kStackCount < 2000);

    explicit ParticleSortBuffer(size_t count);
    ~ParticleSortBuffer();
    ParticleSortBuffer(const ParticleSortBuffer&) = delete;
    ParticleSortBuffer& operator=(const ParticleSortBuffer&) = delete;

    ParticleSort* Get() { return m_Entries; }
    bool OnHeap() const { return m_Entries != m_Stack; }

private:
    ParticleSort m_Stack[kStackCount];
    ParticleSort* m_Entries;
};

namespace ParticleSystemSort
{
// Keys in 1/40000 of a unit of depth along the matrix's third row, or of a
// second of age.
void GenerateSortIndices(ParticleSort* entries, const Vector3f& direction, const ParticleSystemParticles& ps,
                         ParticleSystemSortMode mode);
// Sorts ps in place; temp's arrays follow when permuteTemp is set. Unsorted
// leaves everything as it is.
void Sort(const Matrix4x4f& matrix, ParticleSystemParticles& ps, ParticleSystemSortMode mode,
          ParticleSystemParticlesTempData* temp, bool permuteTemp);
}  // namespace ParticleSystemSort
