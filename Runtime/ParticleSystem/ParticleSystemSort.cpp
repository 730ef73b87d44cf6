/*
 * Orders a particle store for drawing by reducing each particle to an integer key with its
 * original slot, sorting those small entries, and only then moving the particles. The sorted
 * entries are turned into a table of destinations, which Sort follows with swaps, so no second
 * particle store is needed. The entries live in a ParticleSortBuffer that lasts for one call.
 */
#include "Runtime/ParticleSystem/ParticleSystemSort.h"

#include <algorithm>
#include <utility>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/ParticleSystem/ParticleSystemParticle.h"

namespace
{
// Integer keys keep steps of 1/40000, so a depth of 1.5 becomes 60000. An int32_t holds values up
// to about 53687 units or seconds either way.
constexpr float kSortKeyScale = 40000.0f;
}  // namespace

ParticleSortBuffer::ParticleSortBuffer(size_t count) : m_Entries(m_Stack)
{
    // Exactly 248 particles still fit on the stack; 249 go to the allocator. The entries start
    // uninitialised.
    if (count > kStackCount)
        m_Entries = static_cast<ParticleSort*>(
            malloc_internal(sizeof(ParticleSort) * count, alignof(ParticleSort), kMemTempAlloc, 0, __FILE__, __LINE__));
}

ParticleSortBuffer::~ParticleSortBuffer()
{
    if (OnHeap())
        free_alloc_internal(m_Entries, kMemTempAlloc);
}

// The entries array must have room for every particle in ps. An unsorted mode fills in the indices
// but leaves the keys unset.
void ParticleSystemSort::GenerateSortIndices(ParticleSort* entries, const Vector3f& direction,
                                             const ParticleSystemParticles& ps, ParticleSystemSortMode mode)
{
    const size_t count = ps.array_size();
    for (size_t i = 0; i < count; ++i)
        entries[i].index = uint32_t(i);
    switch (mode)
    {
        case kSortByDistance:
            for (size_t i = 0; i < count; ++i)
                entries[i].key = int32_t(Dot(ps.position[i], direction) * kSortKeyScale);
            break;
        // Age is start lifetime minus remaining lifetime. Ascending keys put the oldest last,
        // hence on top; the mode below negates the key to reverse that.
        case kSortOldestOnTop:
            for (size_t i = 0; i < count; ++i)
                entries[i].key = int32_t((ps.startLifetime[i] - ps.lifetime[i]) * kSortKeyScale);
            break;
        case kSortYoungestOnTop:
            for (size_t i = 0; i < count; ++i)
                entries[i].key = int32_t((ps.startLifetime[i] - ps.lifetime[i]) * -kSortKeyScale);
            break;
        default:
            break;
    }
}

void ParticleSystemSort::Sort(const Matrix4x4f& matrix, ParticleSystemParticles& ps, ParticleSystemSortMode mode,
                              ParticleSystemParticlesTempData* temp, bool permuteTemp)
{
    const size_t count = ps.array_size();
    if (mode == kSortUnsorted || count < 2)
        return;
    ParticleSortBuffer buffer(count);
    ParticleSort* entries = buffer.Get();
    // The matrix's translation is left out, since it would shift all depths equally and not change
    // their order.
    GenerateSortIndices(entries, Vector3f(matrix[2], matrix[6], matrix[10]), ps, mode);
    // Particles with equal keys may end up in any order, as std::sort is not stable.
    std::sort(entries, entries + count, &ParticleSort::CompareValue);
    // Each original slot learns where its particle goes.
    for (size_t j = 0; j < count; ++j)
        entries[entries[j].index].key = int32_t(j);
    const bool withTemp = permuteTemp && temp != nullptr;
    for (size_t i = 0; i < count; ++i)
    {
        // Each swap sends the particle in slot i to its final slot, and the entries move along so
        // the table stays true. For A B C with destinations 1, 2, 0, the swaps give B A C, then C
        // A B.
        for (size_t c = size_t(entries[i].key); c != i; c = size_t(entries[i].key))
        {
            std::swap(entries[i], entries[c]);
            ps.element_swap(i, c);
            if (withTemp)
                temp->element_swap(i, c);
        }
    }
}
