#include "Runtime/Audio/mixer/AudioMixerConstant.h"

namespace audio
{
namespace mixer
{
namespace
{
template <class T>
void Free(OffsetPtr<T>& array, cobrel::memory::Allocator& allocator)
{
    if (!array.IsNull())
        allocator.Deallocate(array.Get());
    array = nullptr;
}
}  // namespace

void DestroyAudioMixerConstant(AudioMixerConstant* constant, cobrel::memory::Allocator& allocator)
{
    if (constant == nullptr)
        return;
    AudioMixerConstant& c = *constant;
    for (uint32_t i = 0; !c.effects.IsNull() && i < c.effectCount; ++i)
        Free(c.effects[i].parameterIndices, allocator);
    for (uint32_t i = 0; !c.snapshots.IsNull() && i < c.snapshotCount; ++i)
    {
        SnapshotConstant& snapshot = c.snapshots[i];
        Free(snapshot.values, allocator);
        Free(snapshot.transitionTypes, allocator);
        Free(snapshot.transitionIndices, allocator);
    }
    Free(c.groups, allocator);
    Free(c.effects, allocator);
    Free(c.snapshots, allocator);
    Free(c.groupGUIDs, allocator);
    Free(c.effectGUIDs, allocator);
    Free(c.snapshotGUIDs, allocator);
    Free(c.groupNameBuffer, allocator);
    Free(c.snapshotNameBuffer, allocator);
    Free(c.pluginEffectNameBuffer, allocator);
    Free(c.exposedParameterNames, allocator);
    Free(c.exposedParameterIndices, allocator);
    constant->~AudioMixerConstant();
    allocator.Deallocate(constant);
}
}  // namespace mixer
}  // namespace audio
