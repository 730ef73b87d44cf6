// Feeds arbitrary bytes to the audio mixer constant's stored-form readers
// (the plain and the byte-swapping streamed reader, chosen by the first
// byte), walks every array it kept as far as its count says, and destroys it
// through an allocator that checks each array is given back once.
#include <cstdint>
#include <cstdlib>
#include <new>
#include <unordered_set>

#include "Runtime/Audio/mixer/AudioMixerConstant.h"
#include "Runtime/Serialize/TransferFunctions/StreamedReadFromMemory.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
bool Quiet(LogType, const char*, va_list)
{
    return true;
}

class CheckedAllocator : public cobrel::memory::Allocator
{
public:
    void* Allocate(size_t size, size_t) override
    {
        void* p = std::aligned_alloc(16, (size + 15) & ~size_t(15));
        if (p != nullptr)
            m_Live.insert(p);
        return p;
    }
    void Deallocate(void* pointer) override
    {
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
    for (size_t i = 0; array.Get() != nullptr && i < size_t(count) * sizeof(T); ++i)
        sum += bytes[i];
    return sum;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SetLogEntryHandler(&Quiet);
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
    DestroyAudioMixerConstant(constant, allocator);
    if (!allocator.Empty())
        std::abort();
    return 0;
}
