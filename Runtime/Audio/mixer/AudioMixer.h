// The audio mixer asset: a tree of groups (buses) with volumes, pitches and
// effects, blended between snapshots, compiled into a mixer constant. Its
// runtime is built on first use and routed into another mixer's group or
// the audio manager's "FX_UseVol" group.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Audio/mixer/AudioMixerConstant.h"
#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Containers/LinkedList.h"
#include "Runtime/Utilities/GUID.h"

namespace FMOD
{
class ChannelGroup;
}
namespace audio
{
namespace mixer
{
struct AudioMixerMemory;
}
}  // namespace audio
class AudioMixerGroup;
class AudioMixerSnapshot;

// Allocates the mixer's constant and runtime under the audio label.
class AudioMixerAllocator final : public cobrel::memory::Allocator
{
public:
    void* Allocate(size_t size, size_t alignment) override;
    void Deallocate(void* pointer) override;
};

class AudioMixer : public NamedObject
{
public:
    static constexpr int32_t kClassID = ClassID_AudioMixer;
    using Super = NamedObject;
    static void RegisterClass();
    static const ObjectTransferRedirects<AudioMixer> kTransferRedirects;

    AudioMixer(MemLabelId label, ObjectCreationMode mode);
    ~AudioMixer() override;
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }
    void MainThreadCleanup() override;
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;

    virtual void UpdateCurrentSnapshot(const PPtr<AudioMixerSnapshot>&) {}
    virtual bool SetFloat(const char* name, float value);
    virtual bool ClearFloat(const char* name);
    virtual bool AllowSnapshotTransitionsFromAPI() { return true; }
    virtual void OnEditingInPlayModeChanged() {}
    virtual int GetInitialSnapshotIndex();
    virtual void OnRuntimeChanged() {}
    virtual void OnEnterPlayModePreStart();
    virtual void OnExitPlayMode();
    // A player never compiles a constant: only a loaded one plays.
    virtual audio::mixer::AudioMixerConstant* BuildMixerConstant() { return nullptr; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void Cleanup();
    void CleanupMemory();
    bool EnsureValidRuntime();
    int GetSnapshotIndex(const AudioMixerSnapshot& snapshot);
    void SetCurrentSnapshot(const PPtr<AudioMixerSnapshot>& snapshot);
    void TransitionToSnapshot(const PPtr<AudioMixerSnapshot>& snapshot, float duration);
    void Update(float deltaTime);
    void UpdateMuteSolo();
    void UpdateBypass();
    void ReassignAllChannelGroups();
    void SetupGroups();
    FMOD::ChannelGroup* GetFMODChannelGroup(const LudraGUID& guid);
    void ResumeProcessing();
    // The power ratio below which a mixer at rest suspends; 0 without suspension.
    float GetSuspendThresholdPower() const;

    AudioMixerGroup* GetOutputGroup() const;
    void SetOutputGroup(AudioMixerGroup* group) { m_OutputGroup = group; }
    audio::mixer::AudioMixerConstant* GetConstant() const { return m_MixerConstant; }
    audio::mixer::AudioMixerMemory* GetMemory() const { return m_MixerMemory; }
    cobrel::memory::Allocator& GetAllocator() { return m_Allocator; }
    // Takes a constant made through GetAllocator (tests and tools).
    void SetConstant(audio::mixer::AudioMixerConstant* constant);

    PPtr<AudioMixerGroup> m_OutputGroup;
    PPtr<AudioMixerGroup> m_MasterGroup;
    std::vector<PPtr<AudioMixerSnapshot>> m_Snapshots;
    PPtr<AudioMixerSnapshot> m_StartSnapshot;
    float m_SuspendThreshold = -80.0f;
    bool m_EnableSuspend = true;

    ListNode<AudioMixer> m_Node{this};

private:
    AudioMixerAllocator m_Allocator;
    audio::mixer::AudioMixerConstant* m_MixerConstant = nullptr;
    audio::mixer::AudioMixerMemory* m_MixerMemory = nullptr;
    bool m_ConstantRefused = false;
};

class AudioMixerGroup final : public NamedObject
{
public:
    static constexpr int32_t kClassID = ClassID_AudioMixerGroup;
    using Super = NamedObject;
    static void RegisterClass();
    static const ObjectTransferRedirects<AudioMixerGroup> kTransferRedirects;

    AudioMixerGroup(MemLabelId label, ObjectCreationMode mode) : Super(label, mode) {}
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }
    void AwakeFromLoad(AwakeFromLoadMode mode) override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    AudioMixer* GetAudioMixer() const;

    PPtr<AudioMixer> m_AudioMixer;
    LudraGUID m_GroupID;
    std::vector<PPtr<AudioMixerGroup>> m_Children;
};

class AudioMixerSnapshot final : public NamedObject
{
public:
    static constexpr int32_t kClassID = ClassID_AudioMixerSnapshot;
    using Super = NamedObject;
    static void RegisterClass();
    static const ObjectTransferRedirects<AudioMixerSnapshot> kTransferRedirects;

    AudioMixerSnapshot(MemLabelId label, ObjectCreationMode mode) : Super(label, mode) {}
    int32_t GetClassIDVirtualInternal() const override { return kClassID; }
    void AwakeFromLoad(AwakeFromLoadMode mode) override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    PPtr<AudioMixer> m_AudioMixer;
    LudraGUID m_SnapshotID;
};

void RegisterClass_AudioMixer();
void RegisterClass_AudioMixerGroup();
void RegisterClass_AudioMixerSnapshot();
