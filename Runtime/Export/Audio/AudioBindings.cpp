// Internal calls of the script-facing AudioSource. Every property lives in
// the native source; a null or destroyed source raises the null-reference
// exception.
#include "Runtime/Export/Audio/AudioBindings.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Kelto/System/Object.h"
#include "Runtime/KeltoBridge/DelayedInvoke.h"
#include "Runtime/KeltoBridge/ScriptingWrappers.h"
#include "Runtime/Scripting/Backend/ScriptingBackendApi.h"
#include "Runtime/Scripting/Backend/ScriptingInvocation.h"
#include "Runtime/Scripting/KeltoManager.h"
#include "Runtime/Scripting/Scripting.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
::AudioSource& Source(ScriptingObject* self)
{
    // It is the dereference that raises for a missing source. Code that wants to test for one
    // without raising uses GetPtr() instead, as the pitch setter does.
    return *ReadOnlyScriptingObjectOfType<::AudioSource>(self);
}

// The native clip of a wrapper; null for a null wrapper or a destroyed clip.
::AudioClip* NativeClip(ScriptingObject* clip)
{
    return clip != nullptr ? ReadOnlyScriptingObjectOfType<::AudioClip>(clip).GetPtr() : nullptr;
}

float AudioSource_CUSTOM_get_volume(ScriptingObject* self)
{
    return Source(self).GetVolume();
}
// No clamping here: the native source holds the bounds, and 1.5 is read back as 1 and -0.2 as 0.
void AudioSource_CUSTOM_set_volume(ScriptingObject* self, float value)
{
    Source(self).SetVolume(value);
}
float AudioSource_CUSTOM_get_pitch(ScriptingObject* self)
{
    return Source(self).GetPitch();
}
void AudioSource_CUSTOM_set_pitch(ScriptingObject* self, float value)
{
    // Non-finite values are dropped before the source is dereferenced, so on a destroyed source
    // this warns and does not raise. The old pitch stays in place.
    if (std::isinf(value) || std::isnan(value))
    {
        ::AudioSource* source = ReadOnlyScriptingObjectOfType<::AudioSource>(self).GetPtr();
        // The source serves only as the warning's context; without one the id is 0.
        WarningStringObject(std::isinf(value) ? "Attempt to set pitch to infinite value from script ignored!"
                                              : "Attempt to set pitch to NaN value from script ignored!",
                            source != nullptr ? source->GetInstanceID() : 0);
        return;
    }
    Source(self).SetPitch(value);
}
ScriptingObject* AudioSource_CUSTOM_get_clip(ScriptingObject* self)
{
    ::AudioClip* clip = Source(self).GetAudioClip();
    return clip != nullptr ? Scripting::ScriptingWrapperFor(clip) : nullptr;
}
// A null wrapper and the wrapper of a destroyed clip both end up as null, which clears the
// source's clip.
void AudioSource_CUSTOM_set_clip(ScriptingObject* self, ScriptingObject* clip)
{
    Source(self).SetAudioClip(NativeClip(clip));
}
// The deprecated delay counts samples at 44100 per second, whatever the
// output rate.
void AudioSource_CUSTOM_Play(ScriptingObject* self, uint64_t delay)
{
    ::AudioSource& source = Source(self);
    // The warning does not stop the call: the delay is still honoured.
    if (delay != 0)
        WarningStringObject("Delayed playback via the optional argument of Play is "
                            "deprecated. Use PlayDelayed instead!",
                            source.GetInstanceID());
    // The native Play takes a delay as a negative number of seconds. The factor is -1 / 44100, so
    // 44100 becomes -1.0, one second from now, and 0 stays zero and starts at once.
    source.Play(double(delay) * -2.2675736961451248e-05);
}
void AudioSource_CUSTOM_PlayDelayed(ScriptingObject* self, float delay)
{
    // A negative delay becomes 0; negating -3 would otherwise hand Play a positive number, which
    // is not a delay.
    Source(self).Play(delay < 0.0f ? 0.0 : -double(delay));
}
void AudioSource_CUSTOM_Stop(ScriptingObject* self)
{
    // Ends one-shots as well as the main channel, so both have to be started again afterwards.
    Source(self).Stop(true);
}
void AudioSource_CUSTOM_PlayOneShot(ScriptingObject* self, ScriptingObject* clip, float volumeScale)
{
    ::AudioClip* native = NativeClip(clip);
    // The clip is looked at before the source, so a null or destroyed clip returns quietly even if
    // the source is gone too.
    if (native == nullptr)
        return;
    Source(self).PlayOneShot(native, volumeScale);
}
// Booleans cross as bytes: any non-zero byte is true.
bool AudioSource_CUSTOM_get_loop(ScriptingObject* self)
{
    return Source(self).GetLoop();
}
void AudioSource_CUSTOM_set_loop(ScriptingObject* self, uint8_t value)
{
    Source(self).SetLoop(value != 0);
}
void AudioSource_CUSTOM_set_playOnAwake(ScriptingObject* self, uint8_t value)
{
    Source(self).SetPlayOnAwake(value != 0);
}
// Passed on unchecked: the native source limits it to 0 to 256, so 300 is stored as 256.
void AudioSource_CUSTOM_set_priority(ScriptingObject* self, int32_t value)
{
    Source(self).SetPriority(value);
}
// A source waiting for a delayed start already counts as playing.
bool AudioSource_CUSTOM_get_isPlaying(ScriptingObject* self)
{
    return Source(self).IsPlaying();
}
bool AudioSource_CUSTOM_get_mute(ScriptingObject* self)
{
    return Source(self).GetMute();
}
void AudioSource_CUSTOM_set_mute(ScriptingObject* self, uint8_t value)
{
    Source(self).SetMute(value != 0);
}

// One row of the registration table: the script method's full name and the function that serves
// it.
struct AudioCall
{
    const char* name;
    // The type is erased to fit one table, so a row's parameter list and its function's signature
    // have to be changed together.
    const void* function;
};
// The names include parameter types, unlike those of the curve bindings. Neighbouring string
// literals join into one, so a name split over two lines must not gain a space or a comma.
const AudioCall kAudioInternalCalls[] = {
    {"LudraEngine.AudioSource::get_volume()", reinterpret_cast<const void*>(&AudioSource_CUSTOM_get_volume)},
    {"LudraEngine.AudioSource::set_volume(System.Single)",
     reinterpret_cast<const void*>(&AudioSource_CUSTOM_set_volume)},
    {"LudraEngine.AudioSource::get_pitch()", reinterpret_cast<const void*>(&AudioSource_CUSTOM_get_pitch)},
    {"LudraEngine.AudioSource::set_pitch(System.Single)", reinterpret_cast<const void*>(&AudioSource_CUSTOM_set_pitch)},
    {"LudraEngine.AudioSource::get_clip()", reinterpret_cast<const void*>(&AudioSource_CUSTOM_get_clip)},
    {"LudraEngine.AudioSource::set_clip(LudraEngine.AudioClip)",
     reinterpret_cast<const void*>(&AudioSource_CUSTOM_set_clip)},
    {"LudraEngine.AudioSource::Play(System.UInt64)", reinterpret_cast<const void*>(&AudioSource_CUSTOM_Play)},
    {"LudraEngine.AudioSource::PlayDelayed(System.Single)",
     reinterpret_cast<const void*>(&AudioSource_CUSTOM_PlayDelayed)},
    {"LudraEngine.AudioSource::Stop()", reinterpret_cast<const void*>(&AudioSource_CUSTOM_Stop)},
    {"LudraEngine.AudioSource::PlayOneShot(LudraEngine.AudioClip,System."
     "Single)",
     reinterpret_cast<const void*>(&AudioSource_CUSTOM_PlayOneShot)},
    {"LudraEngine.AudioSource::get_loop()", reinterpret_cast<const void*>(&AudioSource_CUSTOM_get_loop)},
    {"LudraEngine.AudioSource::set_loop(System.Boolean)", reinterpret_cast<const void*>(&AudioSource_CUSTOM_set_loop)},
    {"LudraEngine.AudioSource::set_playOnAwake(System.Boolean)",
     reinterpret_cast<const void*>(&AudioSource_CUSTOM_set_playOnAwake)},
    {"LudraEngine.AudioSource::set_priority(System.Int32)",
     reinterpret_cast<const void*>(&AudioSource_CUSTOM_set_priority)},
    {"LudraEngine.AudioSource::get_mute()", reinterpret_cast<const void*>(&AudioSource_CUSTOM_get_mute)},
    {"LudraEngine.AudioSource::get_isPlaying()", reinterpret_cast<const void*>(&AudioSource_CUSTOM_get_isPlaying)},
    {"LudraEngine.AudioSource::set_mute(System.Boolean)", reinterpret_cast<const void*>(&AudioSource_CUSTOM_set_mute)},
};
// The manager's notice of a changed output configuration reaches scripts
// through the audio settings' static invoker, found by name.
void InvokeConfigurationChanged(bool deviceWasChanged)
{
    // Kept between calls, but a lookup that finds nothing is repeated at the next notice, so a
    // notice that comes before the script class exists does not spoil later ones.
    static ScriptingMethod method;
    if (method.IsNull())
        method = Scripting::GetMethod("LudraEngine.dll", "LudraEngine", "AudioSettings",
                                      "InvokeOnAudioConfigurationChanged");
    if (method.IsNull())
        return;
    // A value argument is passed by its address; the local parameter outlives the call.
    void* arguments[] = {&deviceWasChanged};
    ScriptingException* exception = nullptr;
    // The invoker is static, hence the null instance.
    scripting_method_invoke(method, nullptr, arguments, &exception);
    // A script exception ends here as a log entry, with id 0 as no object belongs to it, and does
    // not reach the audio manager that sent the notice.
    if (exception != nullptr)
        Scripting::LogException(exception, 0, "");
}

// A clip's script sample callbacks, through its wrapper's invokers. The kit
// calls them on its stream thread (a clip made whole at once: on the main
// thread), attached to the script runtime for the call; a clip without a
// wrapper has no callbacks to call.
ScriptingMethod ClipMethod(const char* name)
{
    return Scripting::GetMethod("LudraEngine.dll", "LudraEngine", "AudioClip", name);
}

// Returns true only if the callback ran to its end. No attachment, no wrapper, no such method and
// a raised exception all give false, and the last is also logged.
bool InvokeClip(::AudioClip& clip, const char* name, void** arguments)
{
    // Comes before the first use of the script runtime, as the stream thread may be unknown to it;
    // the attachment lasts until the function returns.
    ScopedThreadAttach attach(scripting_domain_get());
    // Asks for the existing wrapper and does not make one.
    ScriptingObject* wrapper = clip.GetCachedScriptingObject();
    // The name is looked up only with an attached thread and a wrapper at hand; otherwise the
    // empty method leads to the common exit below.
    ScriptingMethod method = attach.Attached() && wrapper != nullptr ? ClipMethod(name) : ScriptingMethod();
    if (method.IsNull())
        return false;
    ScriptingException* exception = nullptr;
    scripting_method_invoke(method, wrapper, arguments, &exception);
    if (exception == nullptr)
        return true;
    Scripting::LogException(exception, clip.GetInstanceID(), "");
    return false;
}

// Lets the script fill a managed array and copies it out. On false the native buffer has not been
// touched, and the caller must not take it for samples. The count is in floats over all channels:
// 1000 frames of stereo are 2000.
bool ReadScriptSamples(::AudioClip& clip, float* samples, uint32_t count)
{
    // The array is allocated before InvokeClip makes its own attachment, so this function needs
    // one too.
    ScopedThreadAttach attach(scripting_domain_get());
    // Script arrays have a signed 32-bit length; a larger count would turn negative in the cast
    // below.
    if (!attach.Attached() || count > uint32_t(INT32_MAX))
        return false;
    Kelto::Array<float>* data = Kelto::Array<float>::New(int32_t(count));
    // An array is a reference, so the pointer itself is the argument, while the position below is
    // a value and goes by address.
    void* arguments[] = {data};
    if (!InvokeClip(clip, "InvokePCMReaderCallback_Internal", arguments))
        return false;
    std::memcpy(samples, data->Data(), size_t(count) * sizeof(float));
    return true;
}

// The result is dropped: a clip without a callback simply is not told of the new position.
void SetScriptPosition(::AudioClip& clip, int32_t position)
{
    void* arguments[] = {&position};
    InvokeClip(clip, "InvokePCMSetPositionCallback_Internal", arguments);
}
}  // namespace

void RegisterAudioInternalCalls()
{
    for (const AudioCall& call : kAudioInternalCalls)
        AddEngineInternalCall(call.name, call.function);
    // Both handler sets are plain functions without state, so nothing has to be kept alive or
    // freed for them.
    AudioManager::SetConfigurationChangedHandler(&InvokeConfigurationChanged);
    ::AudioClip::SetScriptSampleHandlers(&ReadScriptSamples, &SetScriptPosition);
}
