// Feeds arbitrary bytes to the audio mixer constant's stored-form readers
// (the plain and the byte-swapping streamed reader, chosen by the first
// byte), walks every array it kept as far as its count says, runs the
// runtime's check and, for a constant that passes, reads every value, group
// and effect an index of it names, and destroys it through an allocator that
// checks each array is given back once.
#include <cstdint>
#include <cstdlib>
#include <new>
#include <unordered_set>

#include "Runtime/Audio/mixer/AudioMixerConstant.h"
#include "Runtime/Audio/mixer/AudioMixerRuntime.h"
#include "Runtime/Serialize/TransferFunctions/StreamedReadFromMemory.h"
#include "Runtime/Utilities/LogAssert.h"
#include "tools/fuzz/Support/FuzzLog.h"

namespace
{
// One input becomes one constant, placed in a block from the allocator declared here, and the same
// allocator travels to the readers as user data, so the constant and its arrays share one set of
// live blocks. The entry point first sums the raw bytes of the arrays, whether or not the constant
// is valid, and uses stored indices as subscripts only after CheckAudioMixerConstant has accepted
// it. Destruction comes last, because the closing test expects the set of live blocks to be empty.
class CheckedAllocator : public cobrel::memory::Allocator
{
public:
    void* Allocate(size_t size, size_t) override
    {
        // aligned_alloc wants a size that is a multiple of the alignment, so a request for 20
        // bytes becomes 32. Every block gets 16-byte alignment, whatever the caller asked for.
        void* p = std::aligned_alloc(16, (size + 15) & ~size_t(15));
        if (p != nullptr)
            m_Live.insert(p);
        return p;
    }
    void Deallocate(void* pointer) override
    {
        // erase returns 1 only for a pointer still in the set, so a second return of a block, or a
        // pointer that never came from here, aborts before free sees it.
        if (m_Live.erase(pointer) != 1)
            std::abort();
        std::free(pointer);
    }
    bool Empty() const { return m_Live.empty(); }

private:
    std::unordered_set<void*> m_Live;
};

template <class T>
uint64_t Sum(const OffsetPtr<T>& array, uint32_t count)
{
    uint64_t sum = 0;
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(array.Get());
    // The count is widened before the multiplication: with a 64-bit size_t, 0x40000000 four-byte
    // elements ask for 4 GiB instead of wrapping to 0. A null array sums to 0 whatever its count.
    for (size_t i = 0; array.Get() != nullptr && i < size_t(count) * sizeof(T); ++i)
        sum += bytes[i];
    return sum;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::SilenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace audio::mixer;
    if (size < 1 || size > (1u << 20))
        return 0;
    CheckedAllocator allocator;
    void* block = allocator.Allocate(sizeof(AudioMixerConstant), alignof(AudioMixerConstant));
    auto* constant = new (block) AudioMixerConstant;
    auto read = [&](auto& transfer) {
        transfer.SetUserData(&allocator);
        constant->Transfer(transfer);
    };
    if ((data[0] & 1) != 0)
        ReadStreamedFromMemory<true>(data + 1, size - 1, read);
    else
        ReadStreamedFromMemory<false>(data + 1, size - 1, read);
    const AudioMixerConstant& c = *constant;
    volatile uint64_t sum = Sum(c.groups, c.groupCount) + Sum(c.groupGUIDs, c.groupCount) +
                            Sum(c.effectGUIDs, c.effectCount) + Sum(c.snapshotGUIDs, c.snapshotCount) +
                            Sum(c.groupNameBuffer, c.groupNameBufferSize) +
                            Sum(c.exposedParameterNames, c.exposedParameterCount) +
                            Sum(c.exposedParameterIndices, c.exposedParameterCount);
    for (uint32_t i = 0; !c.effects.IsNull() && i < c.effectCount; ++i)
        sum = sum + Sum(c.effects[i].parameterIndices, c.effects[i].numParameters);
    for (uint32_t i = 0; !c.snapshots.IsNull() && i < c.snapshotCount; ++i)
    {
        const SnapshotConstant& s = c.snapshots[i];
        sum = sum + Sum(s.values, s.numValues) + Sum(s.transitionTypes, s.numTransitions) +
              Sum(s.transitionIndices, s.numTransitions);
    }
    const char* problem = nullptr;
    if (CheckAudioMixerConstant(c, &problem))
    {
        // Snapshot 0 is read without looking at snapshotCount, so the check must have refused a
        // constant with no snapshots.
        const float* values = c.snapshots[0].values.IsNull() ? nullptr : c.snapshots[0].values.Get();
        auto value = [&](uint32_t index) { return values != nullptr ? values[index] : 0.0f; };
        float total = 0.0f;
        for (uint32_t i = 0; i < c.groupCount; ++i)
        {
            total += value(c.groups[i].volumeIndex) + value(c.groups[i].pitchIndex);
            // The walk ends at a negative parent, so it relies on the check to refuse cycles. With
            // parents -1, 0, 1, group 2 visits 2, 1 and 0.
            for (int32_t at = int32_t(i); at >= 0; at = c.groups[at].parentConstantIndex)
                total += c.groups[at].mute ? 1.0f : 0.0f;
        }
        for (uint32_t i = 0; i < c.effectCount; ++i)
        {
            const EffectConstant& e = c.effects[i];
            total += float(c.groups[e.groupConstantIndex].solo);
            if (e.wetMixLevelIndex != ~0u)
                total += value(e.wetMixLevelIndex);
            if (e.sendTargetEffectIndex != ~0u)
                total += float(c.effects[e.sendTargetEffectIndex].type);
            for (uint32_t k = 0; k < e.numParameters; ++k)
                total += value(e.parameterIndices[k]);
            char name[64];
            total += float(PluginEffectName(c, uint32_t(e.type), name, sizeof name)[0]);
        }
        for (uint32_t i = 0; i < c.exposedParameterCount; ++i)
            total += value(c.exposedParameterIndices[i]);
        for (uint32_t s = 0; s < c.snapshotCount; ++s)
            for (uint32_t k = 0; k < c.snapshots[s].numTransitions; ++k)
                total += value(c.snapshots[s].transitionIndices[k]);
        // Only NaN differs from itself, so total contributes 0 or 1, and no out-of-range float is
        // ever converted to an integer.
        sum = sum + uint64_t(total != total ? 0 : 1);
    }
    DestroyAudioMixerConstant(constant, allocator);
    if (!allocator.Empty())
        std::abort();
    return 0;
}
