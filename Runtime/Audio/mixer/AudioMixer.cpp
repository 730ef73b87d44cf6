/*
 * Turns the stored description of an audio mixer into live channel groups and keeps the two in
 * step. The constant holds the groups and snapshots as data; the mixer memory is the runtime built
 * from it, made on first use by EnsureValidRuntime and dropped by CleanupMemory whenever the
 * constant is replaced or destroyed. Runtime entry points first require a running audio manager,
 * since without one there is no sound system to build on. Mixers chain through their output
 * groups, so routing and resuming walk from one mixer to the next and have to survive loops in
 * that chain.
 */
#include "Runtime/Audio/mixer/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <string>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/mixer/AudioMixerRuntime.h"
#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/Utilities/LogAssert.h"

using namespace audio::mixer;

// --- The allocator ---

void* AudioMixerAllocator::Allocate(size_t size, size_t alignment)
{
    // Raises the alignment to at least 16: a request for 4 gets 16, a request for 64 keeps 64.
    return malloc_internal(size, std::max<size_t>(alignment, 16), kMemAudio, 0, __FILE__, __LINE__);
}

void AudioMixerAllocator::Deallocate(void* pointer)
{
    // Null is ignored; other pointers must come from Allocate, as the label has to match the one
    // used there.
    if (pointer != nullptr)
        free_alloc_internal(pointer, kMemAudio);
}

// --- Registration ---

const ObjectTransferRedirects<AudioMixer> AudioMixer::kTransferRedirects;
const ObjectTransferRedirects<AudioMixerGroup> AudioMixerGroup::kTransferRedirects;
const ObjectTransferRedirects<AudioMixerSnapshot> AudioMixerSnapshot::kTransferRedirects;

void AudioMixer::RegisterClass()
{
    RegisterObjectClass<AudioMixer>("AudioMixer", false);
}

void AudioMixerGroup::RegisterClass()
{
    RegisterObjectClass<AudioMixerGroup>("AudioMixerGroup", false);
}

void AudioMixerSnapshot::RegisterClass()
{
    RegisterObjectClass<AudioMixerSnapshot>("AudioMixerSnapshot", false);
}

// Only hands over the callback under the class ID; the type itself is registered when that
// callback runs.
void RegisterClass_AudioMixer()
{
    RegisterInitializeClassCallback(ClassID_AudioMixer, &AudioMixer::RegisterClass, nullptr, nullptr, nullptr);
}

void RegisterClass_AudioMixerGroup()
{
    RegisterInitializeClassCallback(ClassID_AudioMixerGroup, &AudioMixerGroup::RegisterClass, nullptr, nullptr,
                                    nullptr);
}

void RegisterClass_AudioMixerSnapshot()
{
    RegisterInitializeClassCallback(ClassID_AudioMixerSnapshot, &AudioMixerSnapshot::RegisterClass, nullptr, nullptr,
                                    nullptr);
}

// --- Stored forms ---

template <class TransferFunction>
void AudioMixer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_OutputGroup, "m_OutputGroup");
    transfer.Transfer(m_MasterGroup, "m_MasterGroup");
    transfer.Transfer(m_Snapshots, "m_Snapshots");
    transfer.Transfer(m_StartSnapshot, "m_StartSnapshot");
    // A remapping pass is concerned only with object references, so it stops after the four above
    // and leaves the runtime and the constant untouched.
    if constexpr (RemappingTransfer<TransferFunction>)
        return;
    else
    {
        transfer.Transfer(m_SuspendThreshold, "m_SuspendThreshold");
        transfer.Transfer(m_EnableSuspend, "m_EnableSuspend");
        // The single bool above would leave the stream unaligned for the constant that follows.
        transfer.Align();
        if constexpr (TransferFunction::kIsReading)
        {
            // A read replaces the whole constant: the runtime built on the
            // old one goes with it.
            CleanupMemory();
            DestroyAudioMixerConstant(m_MixerConstant, m_Allocator);
            m_MixerConstant = m_Allocator.Construct<AudioMixerConstant>(16);
            m_ConstantRefused = false;
        }
        // When a mixer without a constant is written, this empty one stands in, so the stored
        // layout stays the same.
        AudioMixerConstant empty;
        AudioMixerConstant& constant = m_MixerConstant != nullptr ? *m_MixerConstant : empty;
        void* previous = transfer.GetUserData();
        // Lends this mixer's allocator to the code that transfers the constant, because the
        // constant is later destroyed through the same allocator. The previous user data is put
        // back afterwards for whoever set it.
        transfer.SetUserData(&m_Allocator);
        transfer.Transfer(constant, "m_MixerConstant");
        transfer.SetUserData(previous);
        transfer.Align();
    }
}

template <class TransferFunction>
void AudioMixerGroup::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_AudioMixer, "m_AudioMixer");
    transfer.Transfer(m_GroupID, "m_GroupID");
    transfer.Transfer(m_Children, "m_Children");
}

template <class TransferFunction>
void AudioMixerSnapshot::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_AudioMixer, "m_AudioMixer");
    transfer.Transfer(m_SnapshotID, "m_SnapshotID");
}

void AudioMixerGroup::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Super::AwakeFromLoad(mode);
    // Groups that are instantiated or created from code get their ID initialised here; in other
    // load modes the ID read by Transfer stays, and SetupGroups uses it to find the group's
    // channel group.
    if ((mode & kInstantiateOrCreateFromCodeAwakeFromLoad) != 0)
        m_GroupID.Init();
}

void AudioMixerSnapshot::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Super::AwakeFromLoad(mode);
    if ((mode & kInstantiateOrCreateFromCodeAwakeFromLoad) != 0)
        m_SnapshotID.Init();
}

AudioMixer* AudioMixerGroup::GetAudioMixer() const
{
    return m_AudioMixer;
}

// --- The mixer ---

AudioMixer::AudioMixer(MemLabelId label, ObjectCreationMode mode) : Super(label, mode) {}

AudioMixer::~AudioMixer()
{
    CleanupMemory();
    DestroyAudioMixerConstant(m_MixerConstant, m_Allocator);
}

// Takes ownership of the constant, which must come from this mixer's allocator. The runtime goes
// first because tearing it down still reads the old constant, and clearing the refusal gives the
// new one a fresh try in EnsureValidRuntime.
void AudioMixer::SetConstant(AudioMixerConstant* constant)
{
    CleanupMemory();
    DestroyAudioMixerConstant(m_MixerConstant, m_Allocator);
    m_MixerConstant = constant;
    m_ConstantRefused = false;
}

AudioMixerGroup* AudioMixer::GetOutputGroup() const
{
    return m_OutputGroup;
}

void AudioMixer::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Super::AwakeFromLoad(mode);
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->AddAudioMixer(this);
}

void AudioMixer::MainThreadCleanup()
{
    // Runs while the mixer is still in the manager's list. The node must then leave the list
    // before the object dies, or the list would keep a dangling entry; with no manager left, the
    // mixer unlinks itself.
    Cleanup();
    if (m_Node.IsInList())
    {
        if (AudioManager* manager = GetAudioManagerPtr())
            manager->RemoveAudioMixer(this);
        else
            m_Node.RemoveFromList();
    }
    Super::MainThreadCleanup();
}

void AudioMixer::Cleanup()
{
    CleanupMemory();
    DestroyAudioMixerConstant(m_MixerConstant, m_Allocator);
    m_MixerConstant = nullptr;
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->CleanupDependentMixers(this);
}

// Destroys the runtime if there is one, so repeated calls are harmless. It reads m_MixerConstant,
// so callers must run it before they destroy or replace the constant. With no manager left, the
// system is passed as null.
void AudioMixer::CleanupMemory()
{
    if (m_MixerMemory == nullptr)
        return;
    AudioManager* manager = GetAudioManagerPtr();
    DestroyAudioMixerMemory(m_MixerMemory, *m_MixerConstant, manager != nullptr ? manager->GetFMODSystem() : nullptr,
                            m_Allocator);
    m_MixerMemory = nullptr;
}

void AudioMixer::CheckConsistency()
{
    Super::CheckConsistency();
    // The pointer is resolved here, so a start snapshot that is set but no longer exists also
    // falls back to the first in the list.
    if (m_StartSnapshot.operator->() == nullptr && !m_Snapshots.empty())
        m_StartSnapshot = m_Snapshots.front();
}

// Returns true once the runtime exists, building the constant and then the memory when they are
// missing. An existing runtime is returned as it is, so changes to the constant's structure need
// CleanupMemory first.
bool AudioMixer::EnsureValidRuntime()
{
    AudioManager* manager = GetRunningAudioManager();
    if (manager == nullptr)
        return false;
    if (m_MixerMemory != nullptr)
        return true;
    if (m_MixerConstant == nullptr)
    {
        m_MixerConstant = BuildMixerConstant();
        if (m_MixerConstant == nullptr)
            return false;
    }
    // A constant the check refused is not tried again (nor reported again).
    if (m_ConstantRefused)
        return false;
    m_MixerMemory = CreateAudioMixerMemory(*m_MixerConstant, manager->GetFMODSystem(), m_Allocator,
                                           GetInitialSnapshotIndex(), m_EnableSuspend, GetName());
    if (m_MixerMemory == nullptr)
    {
        // A constant without snapshots is not marked as refused, so later calls try it again.
        m_ConstantRefused = m_MixerConstant->snapshotCount > 0;
        return false;
    }
    // m_MixerMemory must already be set here, because UpdateMuteSolo and UpdateBypass return at
    // once without it.
    OnRuntimeChanged();
    UpdateMuteSolo();
    UpdateBypass();
    return true;
}

// Matches by name, not by object or ID. An unknown name is reported and gives index 0, so callers
// always get an index and cannot tell a failure from the first snapshot.
int AudioMixer::GetSnapshotIndex(const AudioMixerSnapshot& snapshot)
{
    if (m_MixerConstant == nullptr)
        return 0;
    const int index = audio::mixer::GetSnapshotIndex(*m_MixerConstant, snapshot.GetName());
    if (index >= 0)
        return index;
    ErrorStringObject(std::string("Snapshot name does not exist: ") + snapshot.GetName(), GetInstanceID());
    return 0;
}

int AudioMixer::GetInitialSnapshotIndex()
{
    AudioMixerSnapshot* start = m_StartSnapshot;
    return start != nullptr ? GetSnapshotIndex(*start) : 0;
}

void AudioMixer::SetCurrentSnapshot(const PPtr<AudioMixerSnapshot>& snapshot)
{
    // A duration of zero asks for the switch without a fade. UpdateCurrentSnapshot runs even if
    // the transition was turned down for want of a manager or runtime.
    TransitionToSnapshot(snapshot, 0.0f);
    UpdateCurrentSnapshot(snapshot);
}

void AudioMixer::TransitionToSnapshot(const PPtr<AudioMixerSnapshot>& snapshot, float duration)
{
    if (GetRunningAudioManager() == nullptr)
        return;
    if (!EnsureValidRuntime())
    {
        ErrorStringObject("Mixer is not initialized", GetInstanceID());
        return;
    }
    AudioMixerSnapshot* target = snapshot;
    audio::mixer::TransitionToSnapshot(*m_MixerMemory, target != nullptr ? GetSnapshotIndex(*target) : 0, duration);
}

namespace
{
// Looks the exposed name up; the script warning when it is unknown.
int ExposedIndex(AudioMixer& mixer, const char* name)
{
    // Dereferences the constant, so callers must have passed EnsureValidRuntime. A null name is
    // looked up as an empty string.
    const int index = GetExposedPropertyIndex(*mixer.GetConstant(), name != nullptr ? name : "");
    if (index < 0)
        DebugStringToFile((std::string("Exposed name does not exist: ") + (name != nullptr ? name : "")).c_str(), 0,
                          "", 0, LogMode::ScriptWarning, mixer.GetInstanceID());
    return index;
}
}  // namespace

bool AudioMixer::SetFloat(const char* name, float value)
{
    if (GetRunningAudioManager() == nullptr)
        return false;
    if (!EnsureValidRuntime())
    {
        ErrorStringObject("Mixer is not initialized", GetInstanceID());
        return false;
    }
    // A refusal here is silent: the caller sees only false, with no message. ClearFloat does not
    // ask this.
    if (!AllowSnapshotTransitionsFromAPI())
        return false;
    const int index = ExposedIndex(*this, name);
    if (index < 0)
        return false;
    SetExposedProperty(*m_MixerMemory, index, value);
    return true;
}

bool AudioMixer::ClearFloat(const char* name)
{
    if (GetRunningAudioManager() == nullptr)
        return false;
    if (!EnsureValidRuntime())
    {
        ErrorStringObject("Mixer is not initialized", GetInstanceID());
        return false;
    }
    const int index = ExposedIndex(*this, name);
    if (index < 0)
        return false;
    ClearExposedProperty(*m_MixerMemory, index);
    return true;
}

void AudioMixer::OnEnterPlayModePreStart()
{
    // Values set by script are dropped before the start snapshot is applied. If there is no
    // runtime yet there is nothing to clear, and SetCurrentSnapshot builds one when a manager is
    // running.
    if (m_MixerMemory != nullptr)
        ClearExposedParameterValues(*m_MixerConstant, *m_MixerMemory);
    SetCurrentSnapshot(m_StartSnapshot);
}

void AudioMixer::OnExitPlayMode()
{
    if (m_MixerMemory != nullptr)
        ClearExposedParameterValues(*m_MixerConstant, *m_MixerMemory);
}

// Converts the threshold from decibels to a power ratio, as 10^(dB/10) computed through a power of
// two; the factor is close to log2(10). For example, -20 gives an exponent of about -6.65 and a
// result near 0.01. With suspending off the threshold is 0.
float AudioMixer::GetSuspendThresholdPower() const
{
    if (!m_EnableSuspend)
        return 0.0f;
    return FastExp2(m_SuspendThreshold * 0.1f * 3.322996f);
}

void AudioMixer::Update(float deltaTime)
{
    AudioManager* manager = GetRunningAudioManager();
    if (manager == nullptr)
        return;
    if (!EnsureValidRuntime())
    {
        ErrorStringObject("Mixer is not initialized", GetInstanceID());
        return;
    }
    UpdateAudioMixerMemory(*m_MixerConstant, *m_MixerMemory, deltaTime, manager->GetFMODSystem(),
                           GetSuspendThresholdPower());
}

// Works out each group's effective mute from its own flags and those of its ancestors. Once any
// group is soloed, mute flags no longer count: a group is muted unless it or an ancestor is
// soloed. With parents 2 -> 1 -> 0 and solo on 1, groups 2 and 1 get false and group 0 gets true.
// Without a solo, a mute on 0 reaches all three.
void AudioMixer::UpdateMuteSolo()
{
    if (GetRunningAudioManager() == nullptr || m_MixerMemory == nullptr)
        return;
    const AudioMixerConstant& c = *m_MixerConstant;
    bool soloActive = false;
    for (uint32_t i = 0; i < c.groupCount; ++i)
        soloActive = soloActive || c.groups[i].solo;
    for (uint32_t i = 0; i < c.groupCount; ++i)
    {
        // The constant's check made every chain end at the master.
        bool solo = false, mute = false;
        for (int32_t at = int32_t(i); at >= 0; at = c.groups[at].parentConstantIndex)
        {
            solo = solo || c.groups[at].solo;
            mute = mute || c.groups[at].mute;
        }
        SetResultingMuteState(c, *m_MixerMemory, int(i), soloActive ? !solo : mute);
    }
    // Has the manager react to the new state; EnsureValidRuntime gets this notification through
    // here as well.
    ReassignAllChannelGroups();
}

void AudioMixer::UpdateBypass()
{
    if (GetRunningAudioManager() == nullptr || m_MixerMemory == nullptr)
        return;
    audio::mixer::UpdateBypass(*m_MixerConstant, *m_MixerMemory);
}

void AudioMixer::ReassignAllChannelGroups()
{
    if (AudioManager* manager = GetRunningAudioManager())
        manager->OnMixerChanged();
}

namespace
{
// Whether following output groups from `mixer` comes back to it.
bool OutputLoops(const AudioMixer& mixer)
{
    const AudioMixer* at = &mixer;
    // The step limit catches loops that do not pass through the starting mixer: for A -> B -> C ->
    // B, A is never met again, so the walk runs out and counts as a loop. A chain without a loop
    // but with more than 256 hops is treated the same way.
    for (int steps = 0; steps < 256; ++steps)
    {
        AudioMixerGroup* group = at->GetOutputGroup();
        AudioMixer* next = group != nullptr ? group->GetAudioMixer() : nullptr;
        if (next == nullptr)
            return false;
        if (next == &mixer)
            return true;
        at = next;
    }
    return true;
}
}  // namespace

void AudioMixer::SetupGroups()
{
    AudioManager* manager = GetRunningAudioManager();
    if (manager == nullptr)
        return;
    if (!EnsureValidRuntime())
    {
        ErrorStringObject("Mixer is not initialized", GetInstanceID());
        return;
    }
    // The default destination, kept when no output group is set or when the chosen one cannot be
    // used.
    FMOD::ChannelGroup* destination = manager->GetChannelGroup_FX_UseVolume();
    if (AudioMixerGroup* output = GetOutputGroup())
    {
        AudioMixer* outputMixer = output->GetAudioMixer();
        FMOD::ChannelGroup* found = nullptr;
        // The loop test comes first, so a mixer in a loop is never routed into its own output
        // chain. A loop, a group without a mixer and an ID that is not found all end in the
        // warning and the default destination.
        if (outputMixer != nullptr && !OutputLoops(*this))
            found = outputMixer->GetFMODChannelGroup(output->m_GroupID);
        if (found != nullptr)
            destination = found;
        else
            WarningStringObject(std::string("Invalid AudioMixerGroup output for mixer: ") + GetName() +
                                    ", routing directly to device output.",
                                GetInstanceID());
    }
    AssignOutputGroup(*m_MixerConstant, *m_MixerMemory, destination);
}

FMOD::ChannelGroup* AudioMixer::GetFMODChannelGroup(const LudraGUID& guid)
{
    if (GetRunningAudioManager() == nullptr)
        return nullptr;
    if (!EnsureValidRuntime())
    {
        ErrorStringObject("Mixer is not initialized", GetInstanceID());
        return nullptr;
    }
    return FindChannelGroup(*m_MixerConstant, *m_MixerMemory, guid);
}

// Lifts the suspension from this mixer and from every mixer downstream of it, since its sound has
// to pass through them to be heard. The visited list ends the walk on a loop: A -> B -> A resumes
// each once. A mixer without a usable runtime stops the walk, leaving those beyond it as they
// were.
void AudioMixer::ResumeProcessing()
{
    if (GetRunningAudioManager() == nullptr)
        return;
    AudioMixer* at = this;
    std::vector<AudioMixer*> visited;
    while (at != nullptr && std::find(visited.begin(), visited.end(), at) == visited.end())
    {
        visited.push_back(at);
        if (!at->EnsureValidRuntime())
        {
            ErrorStringObject("Mixer is not initialized", at->GetInstanceID());
            return;
        }
        SetSuspended(*at->m_MixerMemory, false);
        AudioMixerGroup* output = at->GetOutputGroup();
        at = output != nullptr ? output->GetAudioMixer() : nullptr;
    }
}
