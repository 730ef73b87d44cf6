/*
 * Forwards the script-facing AudioSource calls to the engine and converts camera device
 * descriptions between their script and native forms. AudioSource declares no fields of its own:
 * each of its methods here obtains an engine function by its script signature and calls it with
 * this, so a getter asks the engine afresh and a setter leaves nothing behind in the class. The
 * two WebCamDevice functions need no engine call and work on the name and flags alone.
 */
#include "LudraEngine/Audio.h"
#include "LudraEngine/LudraEngineAssembly.h"

#include "LudraEngine/InternalCall.h"

namespace LudraEngine
{
float AudioSource::get_volume()
{
    // The macro names a local function pointer, fn, of the type given in the middle. The string
    // selects the engine function and the pointer type decides how it is called, so the two must
    // change together.
    LUDRA_ICALL(fn, float (*)(AudioSource*), "LudraEngine.AudioSource::get_volume()");
    return fn(this);
}
void AudioSource::set_volume(float value)
{
    LUDRA_ICALL(fn, void (*)(AudioSource*, float), "LudraEngine.AudioSource::set_volume(System.Single)");
    fn(this, value);
}
float AudioSource::get_pitch()
{
    LUDRA_ICALL(fn, float (*)(AudioSource*), "LudraEngine.AudioSource::get_pitch()");
    return fn(this);
}
void AudioSource::set_pitch(float value)
{
    LUDRA_ICALL(fn, void (*)(AudioSource*, float), "LudraEngine.AudioSource::set_pitch(System.Single)");
    fn(this, value);
}
AudioClip* AudioSource::get_clip()
{
    LUDRA_ICALL(fn, AudioClip * (*)(AudioSource*), "LudraEngine.AudioSource::get_clip()");
    return fn(this);
}
void AudioSource::set_clip(AudioClip* value)
{
    LUDRA_ICALL(fn, void (*)(AudioSource*, AudioClip*), "LudraEngine.AudioSource::set_clip(LudraEngine.AudioClip)");
    fn(this, value);
}
// The overload without arguments comes here with 0. At 44100 samples per second, a delay of 22050
// is half a second.
void AudioSource::Play(uint64_t delay)
{
    LUDRA_ICALL(fn, void (*)(AudioSource*, uint64_t), "LudraEngine.AudioSource::Play(System.UInt64)");
    fn(this, delay);
}
void AudioSource::PlayDelayed(float delay)
{
    LUDRA_ICALL(fn, void (*)(AudioSource*, float), "LudraEngine.AudioSource::PlayDelayed(System.Single)");
    fn(this, delay);
}
void AudioSource::Stop()
{
    LUDRA_ICALL(fn, void (*)(AudioSource*), "LudraEngine.AudioSource::Stop()");
    fn(this);
}
void AudioSource::PlayOneShot(AudioClip* clip, float volumeScale)
{
    // The adjacent literals join into one signature, with no space after the comma between the
    // parameter types.
    LUDRA_ICALL(fn, void (*)(AudioSource*, AudioClip*, float),
                "LudraEngine.AudioSource::PlayOneShot(LudraEngine.AudioClip,"
                "System.Single)");
    fn(this, clip, volumeScale);
}
bool AudioSource::get_isPlaying()
{
    LUDRA_ICALL(fn, bool (*)(AudioSource*), "LudraEngine.AudioSource::get_isPlaying()");
    return fn(this);
}
bool AudioSource::get_loop()
{
    LUDRA_ICALL(fn, bool (*)(AudioSource*), "LudraEngine.AudioSource::get_loop()");
    return fn(this);
}
void AudioSource::set_loop(bool value)
{
    LUDRA_ICALL(fn, void (*)(AudioSource*, bool), "LudraEngine.AudioSource::set_loop(System.Boolean)");
    fn(this, value);
}
// Write-only for scripts, as set_priority is: the class declares no matching getter.
void AudioSource::set_playOnAwake(bool value)
{
    LUDRA_ICALL(fn, void (*)(AudioSource*, bool), "LudraEngine.AudioSource::set_playOnAwake(System.Boolean)");
    fn(this, value);
}
void AudioSource::set_priority(int32_t value)
{
    LUDRA_ICALL(fn, void (*)(AudioSource*, int32_t), "LudraEngine.AudioSource::set_priority(System.Int32)");
    fn(this, value);
}
bool AudioSource::get_mute()
{
    LUDRA_ICALL(fn, bool (*)(AudioSource*), "LudraEngine.AudioSource::get_mute()");
    return fn(this);
}
void AudioSource::set_mute(bool value)
{
    LUDRA_ICALL(fn, void (*)(AudioSource*, bool), "LudraEngine.AudioSource::set_mute(System.Boolean)");
    fn(this, value);
}
}  // namespace LudraEngine

namespace LudraEngine
{
WebCamDeviceRecord WebCamDeviceToNative(const WebCamDevice& device, std::string& storage)
{
    // The string is filled before c_str() is taken, since a later assignment may move the
    // characters. Reusing one storage for a second device therefore invalidates the first record's
    // name.
    storage = device.m_Name != nullptr ? device.m_Name->ToUTF8() : std::string();
    // A null name gives a null pointer but an empty name gives a pointer to an empty string, so
    // the receiver can tell them apart.
    return {device.m_Name != nullptr ? storage.c_str() : nullptr, device.m_Flags};
}

WebCamDevice WebCamDeviceFromNative(const WebCamDeviceRecord& record)
{
    WebCamDevice device;
    // Null stays null, which keeps the distinction made in WebCamDeviceToNative on the way back.
    device.m_Name = record.name != nullptr ? System::String::FromUTF8(record.name) : nullptr;
    device.m_Flags = record.flags;
    return device;
}
}  // namespace LudraEngine

// The script types of Audio.h are defined here by qualified name, outside the namespace.
// WebCamDeviceRecord is a plain native struct and has no entry.
KELTO_DEFINE(LudraEngine::WebCamDevice)
KELTO_DEFINE(LudraEngine::AudioSettings)
KELTO_DEFINE(LudraEngine::AudioClip)
KELTO_DEFINE(LudraEngine::AudioSource)
KELTO_DEFINE(LudraEngine::AudioListener)
