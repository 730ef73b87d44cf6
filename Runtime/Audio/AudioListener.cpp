#include "Runtime/Audio/AudioListener.h"

#include "Runtime/Audio/AudioManager.h"
#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/Input/TimeManager.h"

void AudioListener::RegisterClass()
{
    RegisterObjectClass<AudioListener>("AudioListener", false);
}

void RegisterClass_AudioListener()
{
    RegisterInitializeClassCallback(ClassID_AudioListener, &AudioListener::RegisterClass, nullptr, nullptr, nullptr);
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
    const float length = Magnitude(v);
    return length > Vector3f::epsilon ? v / length : Vector3f(0, 0, 0);
}
}  // namespace

void AudioListener::AddToManager()
{
    Transform* transform = TransformOf(*this);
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
    if (m_VelocityUpdateMode == 0)
        m_VelocityUpdateMode = AudioManager::GetAutomaticUpdateMode(GetGameObjectPtr());
    if (m_VelocityUpdateMode == 2)
        DoUpdate();
}

void AudioListener::FixedUpdate()
{
    if (m_VelocityUpdateMode == 0)
        m_VelocityUpdateMode = AudioManager::GetAutomaticUpdateMode(GetGameObjectPtr());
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
    const Vector3f velocity = (position - m_LastPosition) * (time != nullptr ? time->GetInvDeltaTime() : 0.0f);
    const Vector3f up = UnitOrZero(transform->TransformDirection(Vector3f(0, 1, 0)));
    const Vector3f forward = UnitOrZero(transform->TransformDirection(Vector3f(0, 0, 1)));
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->UpdateListener(position, velocity, forward, up);
    m_LastPosition = position;
}
