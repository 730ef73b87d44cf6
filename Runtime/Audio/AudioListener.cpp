/*
 * Hangs the filters of the listener's game object on the manager's effects group, and reports the
 * listener's position, velocity and directions to the manager. Filters are applied when the
 * listener is added to the manager and again when its object gains a component. Movement is
 * reported from either Update or FixedUpdate, depending on a mode that is settled at the first of
 * these calls. Velocity comes from the position kept from the call before.
 */
#include "Runtime/Audio/AudioListener.h"

#include "Runtime/Audio/AudioCustomFilter.h"
#include "Runtime/Audio/AudioFilter.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/BaseClasses/MessageIdentifiers.h"
#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/Input/TimeManager.h"

void AudioListener::RegisterClass()
{
    RegisterObjectClass<AudioListener>("AudioListener", false);
}

void RegisterClass_AudioListener()
{
    RegisterInitializeClassCallback(ClassID_AudioListener, &AudioListener::RegisterClass,
                                    &AudioListener::InitializeClass, nullptr, nullptr);
}

namespace
{
constexpr const char* kAudioListenerFile = "Runtime/Audio/AudioListener";

// Registered for components of any class, so it goes through the whole object again instead of
// looking at the new one.
void ListenerDidAddComponent(Object* receiver, int, MessageData&)
{
    static_cast<AudioListener*>(receiver)->ApplyFilters();
}
}  // namespace

void AudioListener::InitializeClass()
{
    GameObject::RegisterMessageHandler(kClassID, kDidAddComponent, &ListenerDidAddComponent, ClassID_Component);
}

void AudioListener::ApplyFilters()
{
    AudioManager* manager = GetAudioManagerPtr();
    FMOD::ChannelGroup* group = manager != nullptr ? manager->GetChannelGroup_FX_IgnoreVolume() : nullptr;
    GameObject* go = GetGameObjectPtr();
    // A group that is not null implies a manager, so the last test can use the pointer.
    if (group == nullptr || go == nullptr || manager->IsAudioDisabled())
        return;
    for (int i = 0; i < go->GetComponentCount(); ++i)
    {
        Ludra::Component* entry = go->GetComponentPtrAtIndex(i);
        if (entry == nullptr)
            continue;  // already gone while the object is destroyed
        Ludra::Component& component = *entry;
        // For a built-in filter this creates the unit if it is missing.
        FMOD::DSP* dsp = component.IsDerivedFrom(ClassID_AudioFilter) ? static_cast<AudioFilter&>(component).GetDSP()
                                                                       : ScriptFilterDSP(component, true);
        if (dsp == nullptr)
            continue;
        void* data = nullptr;
        CheckFMODCall(dsp->getUserData(&data), kAudioListenerFile, "dsp->getUserData((void**)&filter)");
        // Just the units of script filters carry user data here, and it is the filter itself.
        if (data != nullptr)
        {
            auto* filter = static_cast<AudioCustomFilter*>(data);
            // A script filter has a single unit, so one that a source is playing is left where it
            // is.
            if (filter->GetPlayingSource() != nullptr)
            {
                WarningStringObject(
                    "GameObject has both an AudioSource and an AudioListener attached. While built-in filters like "
                    "lowpass are instantiated separately, the custom script DSP filter components may only be used "
                    "by either the AudioSource or AudioListener at a time. In this case it was attached to the "
                    "AudioListener first, so it remains connected to this.",
                    GetInstanceID());
                continue;
            }
            filter->SetListener(this);
        }
        // Taken off wherever it hangs before it is added, so running through the components again
        // does not add a unit twice.
        CheckFMODCall(dsp->remove(), kAudioListenerFile, "dsp->remove()");
        CheckFMODCall(group->addDSP(dsp, nullptr), kAudioListenerFile,
                      "GetAudioManager().GetChannelGroup_FX_IgnoreVolume()->addDSP(dsp, 0)");
    }
}

void AudioListener::Cleanup()
{
    GameObject* go = GetGameObjectPtr();
    if (go == nullptr)
        return;
    for (int i = 0; i < go->GetComponentCount(); ++i)
    {
        Ludra::Component* entry = go->GetComponentPtrAtIndex(i);
        if (entry == nullptr)
            continue;  // already gone while the object is destroyed
        Ludra::Component& component = *entry;
        // Script filters are passed over; their units are not released here.
        if (component.IsDerivedFrom(ClassID_AudioFilter))
            static_cast<AudioFilter&>(component).Cleanup();
    }
}

const ObjectTransferRedirects<AudioListener> AudioListener::kTransferRedirects;

namespace
{
Transform* TransformOf(const AudioListener& listener)
{
    GameObject* go = listener.GetGameObjectPtr();
    return go != nullptr ? go->QueryComponentTransform() : nullptr;
}

Vector3f UnitOrZero(const Vector3f& v)
{
    // A vector too short to have a direction gives zero, which avoids a division by almost
    // nothing.
    const float length = Magnitude(v);
    return length > Vector3f::epsilon ? v / length : Vector3f(0, 0, 0);
}
}  // namespace

void AudioListener::AddToManager()
{
    Transform* transform = TransformOf(*this);
    // Starting from the present position keeps the first velocity from showing a jump from an old
    // place.
    m_LastPosition = transform != nullptr ? transform->GetPosition() : Vector3f(0, 0, 0);
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->AddAudioListener(this);
    ApplyFilters();
}

void AudioListener::RemoveFromManager()
{
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->RemoveAudioListener(this);
}

void AudioListener::Update()
{
    // Mode 0 means not yet decided. The answer is stored, so later calls do not ask again.
    if (m_VelocityUpdateMode == 0)
        m_VelocityUpdateMode = AudioManager::GetAutomaticUpdateMode(GetGameObjectPtr());
    if (m_VelocityUpdateMode == 2)
        DoUpdate();
}

void AudioListener::FixedUpdate()
{
    if (m_VelocityUpdateMode == 0)
        m_VelocityUpdateMode = AudioManager::GetAutomaticUpdateMode(GetGameObjectPtr());
    // Mode 1 reports here and mode 2 in Update, so a frame does not report the movement twice.
    if (m_VelocityUpdateMode == 1)
        DoUpdate();
}

void AudioListener::DoUpdate()
{
    Transform* transform = TransformOf(*this);
    if (transform == nullptr)
        return;
    const Vector3f position = transform->GetPosition();
    TimeManager* time = GetTimeManagerPtr();
    // A move of 0.5 with an inverse time step of 50 is a velocity of 25 units a second. Without a
    // time manager the velocity is zero.
    const Vector3f velocity = (position - m_LastPosition) * (time != nullptr ? time->GetInvDeltaTime() : 0.0f);
    const Vector3f up = UnitOrZero(transform->TransformDirection(Vector3f(0, 1, 0)));
    const Vector3f forward = UnitOrZero(transform->TransformDirection(Vector3f(0, 0, 1)));
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->UpdateListener(position, velocity, forward, up);
    // Kept after the velocity has used the old value, and also when there is no manager to tell.
    m_LastPosition = position;
}
