/*
 * Turns the text values of an asset description into settings on audio clips, sources and the
 * audio manager, and packs sound files into a bank. RegisterAudioDescriptionSetters ties each
 * class and field name to a function that parses the text, checks it and stores the result. The
 * setters defined here return false before changing the object when a value is refused. They cast
 * the object without checking its class, so the class name used at registration must fit the type
 * the setter casts to. WriteSoundBankFile stands apart from the setters.
 */
#include "tools/assetwriter/AssetWriter/AudioDescription.h"

#include <fstream>
#include <iterator>

#include "Platform/Native/FMOD/SoundBank.h"

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioSource.h"
#include "tools/assetwriter/AssetWriter/DataDescription.h"
#include "tools/assetwriter/AssetWriter/DescriptionLines.h"

namespace audiodescription
{
// A plain field of the object: an integer in [low, high].
template <class T, class Field, Field T::*Member, long long Low, long long High>
bool SetWhole(Object& object, const std::string& value)
{
    long long v;
    if (!ParseDescriptionIntIn(value, Low, High, v))
        return false;
    // The member is written directly, with no class setter in between, so the bounds given at
    // registration are the only check made here. For bool fields the bounds 0 and 1 keep other
    // numbers from quietly becoming true.
    static_cast<T&>(object).*Member = Field(v);
    return true;
}

// Used for members that are set without a setter method. No range is applied; parsing into a local
// first keeps the old value when the text is not a number.
template <class T, float T::*Member>
bool SetFloatField(Object& object, const std::string& value)
{
    float v;
    if (!ParseDescriptionFloat(value, v))
        return false;
    static_cast<T&>(object).*Member = v;
    return true;
}

bool SetResource(Object& object, const std::string& value)
{
    if (value.empty())
        return false;
    // Offset and size are reset together with the path, so a range set for an earlier file cannot
    // stay attached to the new one.
    StreamedResource& resource = static_cast<AudioClip&>(object).m_Resource;
    resource.m_Source = value.c_str();
    resource.m_Offset = 0;
    resource.m_Size = 0;
    return true;
}

// The wide bounds only keep the conversion to int lossless; they are not the range of useful
// priorities. Any tighter limit has to come from AudioSource::SetPriority.
bool SetPriority(Object& object, const std::string& value)
{
    long long v;
    if (!ParseDescriptionIntIn(value, -1000000, 1000000, v))
        return false;
    static_cast<AudioSource&>(object).SetPriority(int(v));
    return true;
}

bool SetRolloffMode(Object& object, const std::string& value)
{
    long long v;
    if (!ParseDescriptionIntIn(value, 0, 2, v))
        return false;
    static_cast<AudioSource&>(object).SetRolloffMode(int(v));
    return true;
}

// The blend is held as a curve, so a single number becomes a curve with one key: 0.25 gives one
// key of value 0.25. The pointers &key and &key + 1 mark a range of exactly that one element.
bool SetSpatialBlend(Object& object, const std::string& value)
{
    float v;
    if (!ParseDescriptionFloat(value, v) || v < 0.0f || v > 1.0f)
        return false;
    AnimationCurve::Keyframe key;
    key.value = v;
    static_cast<AudioSource&>(object).GetPanLevelCurve().Assign(&key, &key + 1);
    return true;
}

// The target is whatever object the description names, so its class is checked before the cast; a
// reference to anything but a clip is refused.
bool SetClip(Object& object, Object& target)
{
    if (!target.IsDerivedFrom(ClassID_AudioClip))
        return false;
    static_cast<AudioSource&>(object).SetAudioClip(static_cast<AudioClip*>(&target));
    return true;
}
}  // namespace audiodescription

void RegisterAudioDescriptionSetters()
{
    using namespace audiodescription;
    SetDescriptionFieldSetter("AudioClip", "resource", &SetResource);
    // The bounds are template arguments, so each registration makes its own function: "set
    // loadType 2" is stored, while 3 is refused.
    SetDescriptionFieldSetter("AudioClip", "loadType", &SetWhole<SampleClip, int, &SampleClip::m_LoadType, 0, 2>);
    SetDescriptionFieldSetter("AudioClip", "channels", &SetWhole<SampleClip, int, &SampleClip::m_Channels, 1, 8>);
    SetDescriptionFieldSetter("AudioClip", "frequency",
                              &SetWhole<SampleClip, int, &SampleClip::m_Frequency, 1, 192000>);
    SetDescriptionFieldSetter("AudioClip", "bitsPerSample",
                              &SetWhole<SampleClip, int, &SampleClip::m_BitsPerSample, 8, 32>);
    SetDescriptionFieldSetter("AudioClip", "compression",
                              &SetWhole<SampleClip, int, &SampleClip::m_CompressionFormat, 0, 7>);
    SetDescriptionFieldSetter("AudioClip", "preload", &SetWhole<SampleClip, bool, &SampleClip::m_PreloadAudioData, 0, 1>);
    SetDescriptionFieldSetter("AudioClip", "legacy3D", &SetWhole<SampleClip, bool, &SampleClip::m_Legacy3D, 0, 1>);
    // The upper bound is wider than the 4096 sounds a bank can hold, so an index accepted here can
    // still lie past the end of the bank.
    SetDescriptionFieldSetter("AudioClip", "subsound",
                              &SetWhole<SampleClip, int, &SampleClip::m_SubsoundIndex, 0, 65535>);

    // These go through the AudioSource setter methods, so whatever those methods do with a value
    // applies here too.
    SetDescriptionFieldSetter("AudioSource", "volume", &SetDescriptionFloat<AudioSource, &AudioSource::SetVolume>);
    SetDescriptionFieldSetter("AudioSource", "pitch", &SetDescriptionFloat<AudioSource, &AudioSource::SetPitch>);
    SetDescriptionFieldSetter("AudioSource", "minDistance", &SetDescriptionFloat<AudioSource, &AudioSource::SetMinDistance>);
    SetDescriptionFieldSetter("AudioSource", "maxDistance", &SetDescriptionFloat<AudioSource, &AudioSource::SetMaxDistance>);
    SetDescriptionFieldSetter("AudioSource", "pan", &SetDescriptionFloat<AudioSource, &AudioSource::SetPan>);
    SetDescriptionFieldSetter("AudioSource", "dopplerLevel", &SetDescriptionFloat<AudioSource, &AudioSource::SetDopplerLevel>);
    SetDescriptionFieldSetter("AudioSource", "priority", &SetPriority);
    SetDescriptionFieldSetter("AudioSource", "rolloffMode", &SetRolloffMode);
    SetDescriptionFieldSetter("AudioSource", "loop", &SetDescriptionFlag<AudioSource, &AudioSource::SetLoop>);
    SetDescriptionFieldSetter("AudioSource", "mute", &SetDescriptionFlag<AudioSource, &AudioSource::SetMute>);
    SetDescriptionFieldSetter("AudioSource", "playOnAwake", &SetDescriptionFlag<AudioSource, &AudioSource::SetPlayOnAwake>);
    SetDescriptionFieldSetter("AudioSource", "spatialBlend", &SetSpatialBlend);
    SetDescriptionReferenceSetter("AudioSource", "clip", &SetClip);

    SetDescriptionFieldSetter("AudioManager", "volume", &SetFloatField<AudioManager, &AudioManager::m_Volume>);
    SetDescriptionFieldSetter("AudioManager", "rolloffScale",
                              &SetFloatField<AudioManager, &AudioManager::m_RolloffScale>);
    SetDescriptionFieldSetter("AudioManager", "dopplerFactor",
                              &SetFloatField<AudioManager, &AudioManager::m_DopplerFactor>);
    SetDescriptionFieldSetter("AudioManager", "sampleRate",
                              &SetWhole<AudioManager, int, &AudioManager::m_SampleRate, 0, 192000>);
    SetDescriptionFieldSetter("AudioManager", "dspBufferSize",
                              &SetWhole<AudioManager, int, &AudioManager::m_DSPBufferSize, 0, 65536>);
    // Both voice counts start at 1, so a description cannot ask for zero voices.
    SetDescriptionFieldSetter("AudioManager", "virtualVoices",
                              &SetWhole<AudioManager, int, &AudioManager::m_VirtualVoiceCount, 1, 4095>);
    SetDescriptionFieldSetter("AudioManager", "realVoices",
                              &SetWhole<AudioManager, int, &AudioManager::m_RealVoiceCount, 1, 255>);
    SetDescriptionFieldSetter("AudioManager", "disableAudio",
                              &SetWhole<AudioManager, bool, &AudioManager::m_DisableAudio, 0, 1>);
    RegisterAudioMixerDescriptionSetters();
}

// Reads every input into memory before opening the output, so an unreadable input or an oversized
// set leaves an existing output file as it was. The order of inputs becomes the order of
// sub-sounds, and with it the index a clip uses.
bool WriteSoundBankFile(const std::string& output, const std::vector<std::string>& inputs, std::string& error)
{
    std::vector<std::vector<uint8_t>> sounds;
    for (const std::string& input : inputs)
    {
        std::ifstream in(input, std::ios::binary);
        if (!in)
        {
            error = "cannot read " + input;
            return false;
        }
        sounds.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const std::vector<uint8_t> bank = FMOD::WriteSubSoundBank(sounds);
    // An empty result is how the bank builder reports that the sounds do not fit.
    if (bank.empty())
    {
        error = "the sounds do not fit a bank (at most 4096, below 4 GiB together)";
        return false;
    }
    std::ofstream out(output, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bank.data()), std::streamsize(bank.size()));
    // Output is buffered, so a full disk may show up only on flushing. A failed open is caught
    // here too, because the stream stays in its failed state through the write.
    if (!out.flush())
    {
        error = "cannot write " + output;
        return false;
    }
    return true;
}
