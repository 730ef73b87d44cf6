/*
 * Keeps one FMOD reverb in step with the component's fields and position. AddToManager runs Init,
 * which creates the reverb once, switches it on and sends its values; Update then only moves it.
 * RemoveFromManager merely switches it off, so a zone that comes back reuses it, and Cleanup
 * releases it for good. ChangeProperties fills the fields from the chosen preset, and
 * GetReverbProperty reads the same fields back for the user preset.
 */
#include "Runtime/Audio/AudioReverbZone.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/ReverbPresets.h"
#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
constexpr const char* kReverbZoneFile = "Runtime/Audio/AudioReverbZone";

// NaN is tested first because std::clamp would hand it back unchanged. With the range 0.1 to 20, a
// value of 50 becomes 20 and NaN becomes the fallback.
void BoundFloat(float& value, float low, float high, float fallback)
{
    value = std::isnan(value) ? fallback : std::clamp(value, low, high);
}
}  // namespace

void AudioReverbZone::RegisterClass()
{
    RegisterObjectClass<AudioReverbZone>("AudioReverbZone", false);
}

void RegisterClass_AudioReverbZone()
{
    RegisterInitializeClassCallback(ClassID_AudioReverbZone, &AudioReverbZone::RegisterClass, nullptr, nullptr,
                                    nullptr);
}

const ObjectTransferRedirects<AudioReverbZone> AudioReverbZone::kTransferRedirects;

AudioReverbZone::AudioReverbZone(MemLabelId label, ObjectCreationMode mode) : Super(label, mode)
{
    // The property fields start at zero in the class; this loads them from the default preset so
    // that a new zone never holds an all-zero reverb.
    ChangeProperties();
}

AudioReverbZone::~AudioReverbZone() = default;

void AudioReverbZone::Reset()
{
    Super::Reset();
    m_MinDistance = 10.0f;
    m_MaxDistance = 15.0f;
    // Must be set before ChangeProperties, which copies the row this number selects.
    m_ReverbPreset = 1;
    ChangeProperties();
}

FMOD_REVERB_PROPERTIES AudioReverbZone::GetReverbProperty(int preset) const
{
    // A null row means the number lies outside the table, so the zone's own fields are used
    // instead.
    if (const FMOD_REVERB_PROPERTIES* row = GetReverbPreset(preset))
        return *row;
    // Properties without a field of their own, such as EnvDiffusion, DecayLFRatio and the
    // modulation pair, get fixed values here, so a user zone cannot change them.
    FMOD_REVERB_PROPERTIES user{};
    user.Instance = 0;
    user.Environment = -1;
    user.EnvDiffusion = 1.0f;
    user.Room = m_Room;
    user.RoomHF = m_RoomHF;
    user.RoomLF = m_RoomLF;
    user.DecayTime = m_DecayTime;
    user.DecayHFRatio = m_DecayHFRatio;
    user.DecayLFRatio = 1.0f;
    user.Reflections = m_Reflections;
    user.ReflectionsDelay = m_ReflectionsDelay;
    user.Reverb = m_Reverb;
    user.ReverbDelay = m_ReverbDelay;
    user.ModulationTime = 0.25f;
    user.ModulationDepth = 0.0f;
    user.HFReference = m_HFReference;
    user.LFReference = m_LFReference;
    user.Diffusion = m_Diffusion;
    user.Density = m_Density;
    user.Flags = kUserReverbFlags;
    return user;
}

void AudioReverbZone::ChangeProperties()
{
    // A table preset overwrites whatever the fields held, edits included. For the user preset the
    // struct was built from these same fields, so the copy changes nothing but the room rolloff
    // below.
    const FMOD_REVERB_PROPERTIES p = GetReverbProperty(m_ReverbPreset);
    m_Room = p.Room;
    m_RoomHF = p.RoomHF;
    m_RoomLF = p.RoomLF;
    m_DecayTime = p.DecayTime;
    m_DecayHFRatio = p.DecayHFRatio;
    m_Reflections = p.Reflections;
    m_ReflectionsDelay = p.ReflectionsDelay;
    m_Reverb = p.Reverb;
    m_ReverbDelay = p.ReverbDelay;
    m_HFReference = p.HFReference;
    m_LFReference = p.LFReference;
    m_Diffusion = p.Diffusion;
    m_Density = p.Density;
    m_RoomRolloffFactor = 0.0f;
}

FMOD_VECTOR AudioReverbZone::Position() const
{
    // A zone without a game object or transform sits at the world origin.
    GameObject* go = GetGameObjectPtr();
    Transform* transform = go != nullptr ? go->QueryComponentTransform() : nullptr;
    Vector3f position = transform != nullptr ? transform->GetPosition() : Vector3f(0, 0, 0);
    return FMOD_VECTOR{position.x, position.y, position.z};
}

void AudioReverbZone::Init()
{
    AudioManager* manager = GetRunningAudioManager();
    if (manager == nullptr)
        return;
    // Creation happens only the first time; a zone added again finds its reverb still there.
    if (m_FMODReverb == nullptr)
    {
        FMOD_RESULT result = manager->GetFMODSystem()->createReverb(&m_FMODReverb);
        if (result != FMOD_OK)
        {
            // Null marks the zone as having no reverb, so the other methods skip it and the next
            // Init tries again.
            m_FMODReverb = nullptr;
            ErrorStringObject(FMOD_ErrorString(result), GetInstanceID());
        }
    }
    // Needed on each Init and not just after creation, since RemoveFromManager leaves the reverb
    // inactive.
    if (m_FMODReverb != nullptr)
        CheckFMODCall(m_FMODReverb->setActive(true), kReverbZoneFile, "m_FMODReverb->setActive(true)");
    manager->FixMasterGroupRouting();
    SetFMODValues();
    // FMOD takes up 3D changes in its system update, so this makes the new zone count at once
    // instead of at the next regular update.
    manager->GetFMODSystem()->update();
}

void AudioReverbZone::SetFMODValues()
{
    // Does nothing before Init has made the reverb, which lets AwakeFromLoad call it at any time.
    if (m_FMODReverb == nullptr || GetRunningAudioManager() == nullptr)
        return;
    FMOD_VECTOR position = Position();
    CheckFMODCall(m_FMODReverb->set3DAttributes(&position, m_MinDistance, m_MaxDistance), kReverbZoneFile,
                  "m_FMODReverb->set3DAttributes(&pos, m_MinDistance, m_MaxDistance)");
    const FMOD_REVERB_PROPERTIES properties = GetReverbProperty(m_ReverbPreset);
    CheckFMODCall(m_FMODReverb->setProperties(&properties), kReverbZoneFile, "m_FMODReverb->setProperties(&prop)");
}

void AudioReverbZone::Update()
{
    if (m_FMODReverb == nullptr || GetRunningAudioManager() == nullptr)
        return;
    // Sends the position and distances only. A changed preset or property reaches FMOD through
    // SetFMODValues, not from here.
    FMOD_VECTOR position = Position();
    CheckFMODCall(m_FMODReverb->set3DAttributes(&position, m_MinDistance, m_MaxDistance), kReverbZoneFile,
                  "m_FMODReverb->set3DAttributes(&pos, m_MinDistance, m_MaxDistance)");
}

void AudioReverbZone::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Super::AwakeFromLoad(mode);
    // The fields are brought in line with the loaded preset before they are sent.
    ChangeProperties();
    SetFMODValues();
}

void AudioReverbZone::CheckConsistency()
{
    Super::CheckConsistency();
    VerifyValues();
}

void AudioReverbZone::VerifyValues()
{
    // The minimum is settled first because the maximum is then raised to it: 20 and 15 become 20
    // and 20.
    m_MinDistance = std::isnan(m_MinDistance) ? 10.0f : std::max(m_MinDistance, 0.0f);
    m_MaxDistance = std::isnan(m_MaxDistance) ? std::max(15.0f, m_MinDistance) : std::max(m_MaxDistance, m_MinDistance);
    // Row 1 is inside the table, so the pointer is not null. It is also the preset Reset picks, so
    // a NaN field falls back to the same value a reset zone would have.
    const FMOD_REVERB_PROPERTIES& row = *GetReverbPreset(1);
    m_Room = std::clamp(m_Room, -10000, 0);
    m_RoomHF = std::clamp(m_RoomHF, -10000, 0);
    BoundFloat(m_DecayTime, 0.1f, 20.0f, row.DecayTime);
    BoundFloat(m_DecayHFRatio, 0.1f, 2.0f, row.DecayHFRatio);
    m_Reflections = std::clamp(m_Reflections, -10000, 1000);
    BoundFloat(m_ReflectionsDelay, 0.0f, 0.3f, row.ReflectionsDelay);
    m_Reverb = std::clamp(m_Reverb, -10000, 2000);
    BoundFloat(m_ReverbDelay, 0.0f, 0.1f, row.ReverbDelay);
    BoundFloat(m_HFReference, 1000.0f, 20000.0f, row.HFReference);
    BoundFloat(m_RoomRolloffFactor, 0.0f, 10.0f, 0.0f);
    BoundFloat(m_Diffusion, 0.0f, 100.0f, row.Diffusion);
    BoundFloat(m_Density, 0.0f, 100.0f, row.Density);
    BoundFloat(m_LFReference, 20.0f, 1000.0f, row.LFReference);
    m_RoomLF = std::clamp(m_RoomLF, -10000, 0);
}

void AudioReverbZone::AddToManager()
{
    // The zone joins the manager even when no reverb could be created; its Update then returns
    // early.
    Init();
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->AddAudioReverbZone(this);
}

void AudioReverbZone::RemoveFromManager()
{
    // The reverb is silenced but kept, ready for Init to switch it on again. Only Cleanup releases
    // it.
    if (m_FMODReverb != nullptr)
        CheckFMODCall(m_FMODReverb->setActive(false), kReverbZoneFile, "m_FMODReverb->setActive(false)");
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->RemoveAudioReverbZone(this);
}

void AudioReverbZone::Cleanup()
{
    if (m_FMODReverb == nullptr)
        return;
    CheckFMODCall(m_FMODReverb->release(), kReverbZoneFile, "m_FMODReverb->release()");
    // Cleared so that a second Cleanup does nothing and a later Init creates a fresh reverb.
    m_FMODReverb = nullptr;
}

void AudioReverbZone::MainThreadCleanup()
{
    Cleanup();
    // The list node lives inside this object, so it must be unlinked before the object goes.
    // Without a manager to do it, the node takes itself out.
    if (m_Node.IsInList())
    {
        if (AudioManager* manager = GetAudioManagerPtr())
            manager->RemoveAudioReverbZone(this);
        else
            m_Node.RemoveFromList();
    }
    Super::MainThreadCleanup();
}

template <class TransferFunction>
void AudioReverbZone::Transfer(TransferFunction& transfer)
{
    // The calls give the order and names of the stored fields. Values are taken as they come;
    // their ranges are enforced in VerifyValues.
    Super::Transfer(transfer);
    transfer.Transfer(m_MinDistance, "m_MinDistance");
    transfer.Transfer(m_MaxDistance, "m_MaxDistance");
    transfer.Transfer(m_ReverbPreset, "m_ReverbPreset");
    transfer.Transfer(m_Room, "m_Room");
    transfer.Transfer(m_RoomHF, "m_RoomHF");
    transfer.Transfer(m_DecayTime, "m_DecayTime");
    transfer.Transfer(m_DecayHFRatio, "m_DecayHFRatio");
    transfer.Transfer(m_Reflections, "m_Reflections");
    transfer.Transfer(m_ReflectionsDelay, "m_ReflectionsDelay");
    transfer.Transfer(m_Reverb, "m_Reverb");
    transfer.Transfer(m_ReverbDelay, "m_ReverbDelay");
    transfer.Transfer(m_HFReference, "m_HFReference");
    transfer.Transfer(m_RoomRolloffFactor, "m_RoomRolloffFactor");
    transfer.Transfer(m_Diffusion, "m_Diffusion");
    transfer.Transfer(m_Density, "m_Density");
    transfer.Transfer(m_LFReference, "m_LFReference");
    transfer.Transfer(m_RoomLF, "m_RoomLF");
}
