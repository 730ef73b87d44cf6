// Sound as game code sees it: the audio source and listener components,
// clips, and the audio settings' configuration-change event.
#pragma once

#include <cstdint>
#include <string>

#include "LudraEngine/Component.h"
#include "LudraEngine/Object.h"
#include "Runtime/Kelto/System/Delegate.h"

namespace LudraEngine
{
using AudioConfigurationChangeHandler = Kelto::Delegate<void(bool)>;
using PCMReaderCallback = Kelto::Delegate<void(Kelto::Array<float>*)>;
using PCMSetPositionCallback = Kelto::Delegate<void(int32_t)>;

class AudioSettings : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    // The audio module calls it when the output configuration changes.
    KELTO_METHOD_DECL(static void, InvokeOnAudioConfigurationChanged, (bool deviceWasChanged))
    {
        if (OnAudioConfigurationChanged != nullptr)
            OnAudioConfigurationChanged->Invoke(deviceWasChanged);
    }
    KELTO_STATIC_MEMBER(AudioConfigurationChangeHandler*, OnAudioConfigurationChanged);
};

class AudioClip : public Object
{
    KELTO_SCRIPT_CLASS(Object)
public:
    // No member here sets the callbacks. The engine calls the invokers for a
    // clip whose samples come from script (AudioClip::InitScriptSamples).
    KELTO_MEMBER(PCMReaderCallback*, m_PCMReaderCallback, .Flags(Kelto::kFieldPrivate));
    KELTO_MEMBER(PCMSetPositionCallback*, m_PCMSetPositionCallback, .Flags(Kelto::kFieldPrivate));

    KELTO_METHOD_DECL(void, InvokePCMReaderCallback_Internal, (Kelto::Array<float>* data))
    {
        if (m_PCMReaderCallback != nullptr)
            m_PCMReaderCallback->Invoke(data);
    }
    KELTO_METHOD_DECL(void, InvokePCMSetPositionCallback_Internal, (int32_t position))
    {
        if (m_PCMSetPositionCallback != nullptr)
            m_PCMSetPositionCallback->Invoke(position);
    }
};

// A behaviour, as its native side is: enabling it plays or pauses as a
// component of the scene would.
class AudioSource : public Behaviour
{
    KELTO_SCRIPT_CLASS(Behaviour)
public:
    KELTO_METHOD_DECL(void, Ctor, ()) { Behaviour::Ctor(); }
    // Within 0..1.
    KELTO_PROPERTY_DECL(float, volume, ;, ;)
    // Infinite and NaN pitches are refused with a warning.
    KELTO_PROPERTY_DECL(float, pitch, ;, ;)
    // Null for none; a null or destroyed clip clears it, and a change stops the
    // source.
    KELTO_PROPERTY_DECL(AudioClip*, clip, ;, ;)
    // A delay in samples at 44100 per second (deprecated: PlayDelayed).
    KELTO_OVERLOAD_DECL(void, Play, (uint64_t delay));
    KELTO_OVERLOAD_DECL(void, Play, ()) { Play(uint64_t(0)); }
    // A negative delay plays at once.
    KELTO_METHOD_DECL(void, PlayDelayed, (float delay));
    // Stops the source and its one-shots.
    KELTO_METHOD_DECL(void, Stop, ());
    // Nothing for a null or destroyed clip.
    KELTO_OVERLOAD_DECL(void, PlayOneShot, (AudioClip * clip, float volumeScale));
    KELTO_OVERLOAD_DECL(void, PlayOneShot, (AudioClip * clip)) { PlayOneShot(clip, 1.0f); }
    KELTO_PROPERTY_DECL(bool, loop, ;, ;)
    KELTO_METHOD_DECL(void, set_playOnAwake, (bool value));
    // Within 0..256.
    KELTO_METHOD_DECL(void, set_priority, (int32_t value));
    KELTO_PROPERTY_DECL(bool, mute, ;, ;)
    // Whether the source's sound is playing (or waits for its delayed start);
    // false once a sound that does not loop has ended by itself.
    KELTO_PROPERTY_GET_DECL(bool, isPlaying, ;)
};

// A camera of the device, as scripts see it.
struct WebCamDevice
{
    KELTO_SCRIPT_VALUE()
public:
    KELTO_MEMBER(System::String*, m_Name, .Flags(Kelto::kFieldPrivate));
    // Bit 0: the camera faces the user.
    KELTO_MEMBER(int32_t, m_Flags, .Flags(Kelto::kFieldPrivate));

    KELTO_PROPERTY_GET_DECL(System::String*, name, const { return m_Name; })
    KELTO_PROPERTY_GET_DECL(bool, isFrontFacing, const { return (m_Flags & 1) != 0; })
};

// The device as native code takes it: the name as UTF-8 (null for a null
// name), which the receiver copies.
struct WebCamDeviceRecord
{
    const char* name;
    int32_t flags;
};
// The record's name points into `storage`, which must outlive it.
WebCamDeviceRecord WebCamDeviceToNative(const WebCamDevice& device, std::string& storage);
WebCamDevice WebCamDeviceFromNative(const WebCamDeviceRecord& record);

// The ears of the scene: the engine mixes what its audio sources play as
// heard from the listener's object. Added from scripts by its class.
class AudioListener : public Behaviour
{
    KELTO_SCRIPT_CLASS(Behaviour)
};
}  // namespace LudraEngine
