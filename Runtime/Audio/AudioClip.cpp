/*
 * Turns a clip's stored settings, a web download, a movie or script callbacks into a sound of the
 * sound kit, and feeds that sound with data. SampleClip makes the plain kind from a resource;
 * AudioClip adds the other sources through LegacyData. InitStream and InitScriptSamples fill that
 * record and call LoadSound, which gets its handle from CreateSound. A clip whose download is
 * unfinished waits in a list until LoadCompletedDownloads loads it. The kit's callbacks run on its
 * own threads, so the movie queue has a mutex and download data is read under the download's lock.
 */
#include "Runtime/Audio/AudioClip.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Audio/AudioFormats.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/Word.h"
#include "Runtime/WWW/WWW.h"

namespace
{
constexpr const char* kAudioClipFile = "Runtime/Audio/AudioClip";

// Guards every clip's movie audio queue.
Mutex& AudioQueueMutex()
{
    // Built on first use, so it does not depend on the order in which static objects are
    // initialised.
    static Mutex mutex;
    return mutex;
}

std::string Formatted(const char* format, const char* text)
{
    return Format(format, text).c_str();
}

// Download clips whose downloads have not completed (main thread).
List<ListNode<AudioClip>>& WaitingDownloads()
{
    // The list links nodes that live inside the clips, so a clip must unlink its node before it
    // dies; MainThreadCleanup does this.
    static List<ListNode<AudioClip>> clips;
    return clips;
}

// Either handler may be null, and the callbacks check for that before calling.
AudioClip::ScriptSampleReader gScriptSampleReader = nullptr;
AudioClip::ScriptPositionSetter gScriptPositionSetter = nullptr;

// What a download's file callbacks keep between calls.
struct WWWReadRecord
{
    // Moves only over bytes that have arrived: a read adds what it copied, and a seek past the
    // arrived data is refused.
    unsigned int position = 0;
    // Not retained by the record; the reference is the one held by the clip's LegacyData.
    WWW* download = nullptr;
    // Fixed when the file is opened and used afterwards as an upper limit for seeks.
    unsigned int estimatedSize = 0;
};

bool IsTrackerType(FMOD_SOUND_TYPE type)
{
    return type == FMOD_SOUND_TYPE_IT || type == FMOD_SOUND_TYPE_MOD || type == FMOD_SOUND_TYPE_S3M ||
           type == FMOD_SOUND_TYPE_XM;
}

// The extension of a URL's path (its query and fragment left out), lower-cased.
std::string UrlExtension(const std::string& url)
{
    // Cutting at the first '?' or '#' comes first, so "music/Song.WAV?alt=x.mp3" gives "wav". With
    // neither character present find_first_of returns npos and the whole string is kept.
    std::string path = url.substr(0, url.find_first_of("?#"));
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    // A dot before the last slash belongs to a folder or host name: "v1.2/song" has no extension.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return std::string();
    std::string extension = path.substr(dot + 1);
    // The cast to unsigned char is needed because tolower is undefined for negative char values
    // other than EOF.
    for (char& c : extension)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return extension;
}

// The clip of a kit sound made by the sound manager (its user data is the
// sound instance's record), or null.
AudioClip* ClipOfInstanceSound(FMOD::Sound* sound)
{
    void* user = nullptr;
    if (sound == nullptr || sound->getUserData(&user) != FMOD_OK || user == nullptr)
        return nullptr;
    auto* record = static_cast<SoundUserDataGeneric*>(user);
    // The user data is an untyped pointer, so its tag has to match before the object in it is
    // cast.
    if (record->tag != SoundUserDataTag(kSoundInstanceUserDataText))
        return nullptr;
    auto* instance = static_cast<SoundHandle::Instance*>(record->object);
    // The clip can be a plain SampleClip, as LoadBaseSound passes its own this; the dynamic cast
    // then gives null.
    return instance != nullptr ? dynamic_cast<AudioClip*>(instance->m_PreResolvedClip) : nullptr;
}
}  // namespace

// Exists only for clips that went through EnableLegacyMode. A null pointer marks a clip that loads
// from its resource.
struct AudioClip::LegacyData
{
    FMOD_SOUND_TYPE soundType = FMOD_SOUND_TYPE_UNKNOWN;
    FMOD_SOUND_FORMAT sampleFormat = FMOD_SOUND_FORMAT_NONE;
    std::vector<uint8_t> audioQueue;  // AudioQueueMutex
    bool scriptCallbacks = false;
    // Counted per channel: CreateSound multiplies it by the channel count and four bytes to get
    // the length in bytes.
    int lengthSamples = 0;
    bool scriptStream = true;
    WWW* download = nullptr;  // retained
    // Set for a download and for a movie alike; CreateSound tells them apart by whether download
    // is null.
    bool streamingSource = false;
    MoviePlayback* movie = nullptr;  // not owned
    int state = 3;                   // 0 once a sound was made
    bool realtimeStream = false;
    bool compressed = false;
};

void SampleClip::RegisterClass()
{
    RegisterObjectClass<SampleClip>("SampleClip", false);
}

void AudioClip::RegisterClass()
{
    RegisterObjectClass<AudioClip>("AudioClip", false);
}

void RegisterClass_SampleClip()
{
    RegisterInitializeClassCallback(ClassID_SampleClip, &SampleClip::RegisterClass, nullptr, nullptr, nullptr);
}

void RegisterClass_AudioClip()
{
    RegisterInitializeClassCallback(ClassID_AudioClip, &AudioClip::RegisterClass, nullptr, nullptr, nullptr);
}

const ObjectTransferRedirects<SampleClip> SampleClip::kTransferRedirects;
const ObjectTransferRedirects<AudioClip> AudioClip::kTransferRedirects;

SampleClip::SampleClip(MemLabelId label, ObjectCreationMode mode) : Super(label, mode) {}

SampleClip::~SampleClip() = default;

template <class TransferFunction>
void SampleClip::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

void SampleClip::MainThreadCleanup()
{
    m_ModifiedNode.RemoveFromList();
    Super::MainThreadCleanup();
}

LoadState SampleClip::GetLoadState() const
{
    if (IsAudioDisabled())
        return kUnloaded;
    return SoundHandleAPI::GetLoadState(m_Sound.GetInstance());
}

void SampleClip::LoadBaseSound()
{
    // Without preloading or a request through LoadAudioData nothing is loaded, and the same holds
    // for a clip with no resource. These early returns leave m_Sound as it was.
    if ((!m_PreloadAudioData && !m_LoadedOnRequest) || m_Resource.m_Source.empty())
        return;
    SoundManager* sounds = GetSoundManager();
    if (sounds == nullptr)
        return;
    // This choice only switches between bits 0x20 and 0x40 in the modes below.
    const bool hardware = m_CompressionFormat == 4 || m_CompressionFormat == 5;
    FMOD_MODE mode;
    uint32_t flags = 0;
    if (m_IsTrackerFormat)
    {
        mode = hardware ? 0x4032 : 0x4052;
        flags = m_LoadType == 1 ? 2u : 0u;
        if (m_LoadInBackground)
            ErrorStringObject("At present background loading of tracked music files is not supported and will "
                              "therefore block the system. Consider changing the load type of the AudioClip such "
                              "that it is loaded when the scene is initialized.",
                              GetInstanceID());
    }
    else
    {
        mode = hardware ? 0x32 : 0x52;
        // Only this branch can load without blocking; the tracker branch above reports an error
        // instead and loads while the caller waits.
        if (m_LoadInBackground)
            mode |= FMOD_NONBLOCKING;
    }
    // A local copy, so the stored setting stays as it is. A clip of load type 1 with 6 channels
    // and a compression format other than 0 is loaded as type 2, while one with 2 channels keeps
    // type 1.
    int loadType = m_LoadType;
    if (loadType == 1 && m_Channels > 2 && m_CompressionFormat != 0)
        loadType = 2;
    if (loadType == 2)
    {
        mode |= FMOD_CREATESTREAM;
        // Overwrites the flags a tracker clip may have received above; for load type 2 the value
        // is the same either way.
        flags = 2;
    }
    else if (loadType == 1)
    {
        mode |= FMOD_CREATECOMPRESSEDSAMPLE;
    }
    else if (loadType == 0)
    {
        mode |= FMOD_CREATESAMPLE;
    }
    else
    {
        // A load type outside 0 to 2 makes no sound and keeps the current handle.
        return;
    }
    m_Sound = sounds->GetHandle(m_Resource, m_SubsoundIndex, mode, flags, this, GetInstanceID());
}

bool SampleClip::LoadAudioData()
{
    if (IsAudioDisabled())
        return true;
    // False means there was nothing to ask for: the clip preloads its data, or an earlier request
    // still stands.
    if (m_PreloadAudioData || m_LoadedOnRequest)
        return false;
    // Must be set before LoadBaseSound, which refuses a clip that neither preloads nor was
    // requested.
    m_LoadedOnRequest = true;
    LoadBaseSound();
    if (SoundManager* sounds = GetSoundManager())
        sounds->RegisterModifiedClip(*this);
    // True says that the request was made, not that it succeeded; GetLoadState tells how the
    // loading went.
    return true;
}

bool SampleClip::UnloadAudioData()
{
    if (IsAudioDisabled())
        return true;
    if (m_PreloadAudioData)
    {
        ErrorStringObject("Currently only clips that are not pre-loaded can be unloaded via UnloadAudioData().",
                          GetInstanceID());
        return false;
    }
    if (!m_LoadedOnRequest)
        return false;
    LoadState state = SoundHandleAPI::GetLoadState(m_Sound.GetInstance());
    // Only a warning: the unloading below goes ahead even while the sound is still loading.
    if (state != kLoaded && state != kFailed)
        WarningStringObject("Dynamically unloading a sound that hasn't finished loading yet. If you see this message "
                            "a lot, some scripts may be doing too many dynamic load/unload operations which will "
                            "negatively affect performance.",
                            GetInstanceID());
    // Clearing the flag makes LoadBaseSound refuse the clip from now on and lets a later
    // LoadAudioData ask again.
    m_LoadedOnRequest = false;
    if (SoundManager* sounds = GetSoundManager())
        sounds->UnloadDynamicClip(*this);
    return true;
}

SoundChannel SampleClip::AllocateChannel(bool paused, uint64_t startTime)
{
    if (IsAudioDisabled())
        return SoundChannel();
    // Makes the sound on demand. For a clip whose data was neither preloaded nor requested,
    // LoadBaseSound does nothing and the handle stays empty.
    if (m_Sound.GetInstance() == nullptr)
        LoadBaseSound();
    SoundChannel channel = m_Sound.CreateChannel(paused);
    // The kit takes the 64-bit clock value as two 32-bit halves: 0x100000005 is passed as 1 and 5.
    // A start time of 0 sets no delay.
    if (channel.IsValid() && startTime != 0)
        CheckFMODCall(channel->setDelay(FMOD_DELAYTYPE_DSPCLOCK_START, unsigned(startTime >> 32),
                                        unsigned(startTime & 0xFFFFFFFFu)),
                      kAudioClipFile,
                      "channel->setDelay (FMOD_DELAYTYPE_DSPCLOCK_START, Ludra_HiWord(startTime), "
                      "Ludra_LoWord(startTime))");
    return channel;
}

AudioClip::AudioClip(MemLabelId label, ObjectCreationMode mode) : Super(label, mode) {}

template <class TransferFunction>
void AudioClip::Transfer(TransferFunction& transfer)
{
    // The base class's fields come first, then these in the order of the calls. That order is part
    // of the stored layout, with Align padding after runs of fields, so moving a line changes how
    // existing data is read.
    Super::Transfer(transfer);
    transfer.Transfer(m_LoadType, "m_LoadType");
    transfer.Transfer(m_Channels, "m_Channels");
    transfer.Transfer(m_Frequency, "m_Frequency");
    transfer.Transfer(m_BitsPerSample, "m_BitsPerSample");
    transfer.Transfer(m_Length, "m_Length");
    transfer.Transfer(m_IsTrackerFormat, "m_IsTrackerFormat");
    transfer.Align();
    transfer.Transfer(m_SubsoundIndex, "m_SubsoundIndex");
    transfer.Transfer(m_PreloadAudioData, "m_PreloadAudioData");
    transfer.Transfer(m_LoadInBackground, "m_LoadInBackground");
    transfer.Transfer(m_Legacy3D, "m_Legacy3D");
    transfer.Align();
    transfer.Transfer(m_Resource, "m_Resource");
    transfer.Transfer(m_CompressionFormat, "m_CompressionFormat");
    transfer.Align();
}

void AudioClip::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Super::AwakeFromLoad(mode);
    // With this bit set no sound is made here, though the base class has still been awakened.
    if ((mode & 0x20) != 0)
        return;
    LoadSound();
}

bool AudioClip::LoadSound()
{
    if (IsAudioDisabled())
        return false;
    // Released before the new sound is made: CreateSound can return m_Sound itself, so an old
    // handle left here would pass for a new one when loading does nothing.
    m_Sound.Release();
    SoundHandle made = CreateSound();
    // Also the normal outcome for an unfinished download: the clip is then in the waiting list and
    // this method runs again later.
    if (made.GetInstance() == nullptr)
        return false;
    m_Sound = made;
    if (m_LegacyData != nullptr)
        m_LegacyData->state = 0;
    return true;
}

SoundHandle AudioClip::CreateSound()
{
    if (IsAudioDisabled())
        return SoundHandle();
    LegacyData* legacy = m_LegacyData;
    // Legacy mode alone does not change the source. Until a stream or script callbacks are set up,
    // the clip still loads from its resource.
    if (legacy == nullptr || (!legacy->streamingSource && !legacy->scriptCallbacks))
    {
        LoadBaseSound();
        return m_Sound;
    }
    SoundManager* sounds = GetSoundManager();
    AudioManager* manager = GetAudioManagerPtr();
    if (sounds == nullptr || manager == nullptr)
        return SoundHandle();
    if (legacy->streamingSource && legacy->download != nullptr)
    {
        // The kit decodes whole resources: a realtime stream, too, waits
        // for the whole file rather than play what has arrived.
        if (legacy->download->GetProgress() < 1.0f)
        {
            WaitingDownloads().push_back(m_WaitingNode);
            return SoundHandle();
        }
        FMOD::Sound* sound =
            manager->CreateFMODSoundFromWWW(legacy->download, legacy->soundType, legacy->sampleFormat, m_Frequency,
                                            m_Channels, legacy->realtimeStream, legacy->compressed);
        // The download and movie sounds are made by the audio manager and then wrapped by the
        // sound manager, which ties the handle to this clip.
        return sounds->GetHandleFromFMODSound(sound, 0, this, GetInstanceID());
    }
    if (legacy->streamingSource)
        return sounds->GetHandleFromFMODSound(manager->CreateFMODSoundFromMovie(this), 0, this, GetInstanceID());
    FMOD_CREATESOUNDEXINFO info{};
    info.cbsize = kFMODCreateSoundExInfoSizeTag;
    info.suggestedsoundtype = legacy->soundType;
    info.format = legacy->sampleFormat;
    info.defaultfrequency = m_Frequency;
    info.numchannels = m_Channels;
    // The length is in bytes: 44100 samples in 2 channels give 44100 * 2 * 4 = 352800.
    // InitScriptSamples has already refused products that do not fit into 32 bits.
    info.length = unsigned(uint64_t(unsigned(m_Channels)) * unsigned(legacy->lengthSamples) * 4u);
    // Both callbacks receive only the sound and find the clip again through the record in its user
    // data.
    info.pcmreadcallback = &AudioClip::ScriptPCMReadCallback;
    info.pcmsetposcallback = &AudioClip::ScriptPCMSetPositionCallback;
    const FMOD_MODE mode = legacy->scriptStream ? 0x4D2 : 0x552;
    const std::string name = GetName();
    // The new handle is written straight into m_Sound, so the handle returned to LoadSound is the
    // member's own value.
    CheckFMODCall(sounds->createSound(name.c_str(), mode, &info, m_Sound, 0, this, GetInstanceID()), kAudioClipFile,
                  "GetSoundManager()->createSound(GetName(), mode, &exinfo, m_Sound, 0, this)");
    return m_Sound;
}

// The clip's settings in memory are those its file gave (nothing changes
// them at run time), so the sound is made from them instead of reading the
// file again: a clip made at run time, or one whose bundle was unloaded, has
// no file to read and would be left silent.
void AudioClip::Reload()
{
    m_ModifiedNode.RemoveFromList();
    LoadSound();
}

void AudioClip::Cleanup()
{
    m_Sound.Release();
}

void AudioClip::MainThreadCleanup()
{
    // Unlinked first, so that LoadCompletedDownloads can no longer reach a clip that is being
    // taken down.
    m_WaitingNode.RemoveFromList();
    m_Sound.Release();
    // A legacy clip's streams (script samples, a movie's queue) read through
    // the clip on the kit's stream thread, even while only channels hold them.
    if (m_LegacyData != nullptr)
    {
        if (SoundManager* sounds = GetSoundManager())
            sounds->ReleaseSoundsOfClip(*this);
    }
    if (m_LegacyData != nullptr && m_LegacyData->download != nullptr)
    {
        WWW* download = m_LegacyData->download;
        m_LegacyData->download = nullptr;
        // Another clip's InitStream may have linked itself to the same download since; its link
        // must stay.
        if (download->GetAudioClip() == this)
            download->SetAudioClip(nullptr);
        download->Release();
    }
    Super::MainThreadCleanup();
}

AudioClip::~AudioClip()
{
    // The queue lives in this record, so it is freed only here, after MainThreadCleanup has had
    // the clip's sounds released.
    delete m_LegacyData;
}

void AudioClip::EnableLegacyMode()
{
    if (m_LegacyData == nullptr)
        m_LegacyData = new LegacyData;
}

MoviePlayback* AudioClip::GetMovie() const
{
    return m_LegacyData != nullptr ? m_LegacyData->movie : nullptr;
}

WWW* AudioClip::GetDownload() const
{
    return m_LegacyData != nullptr ? m_LegacyData->download : nullptr;
}

bool AudioClip::InitStream(WWW* download, MoviePlayback* movie, bool realtimeStream, bool compressed,
                           FMOD_SOUND_TYPE type)
{
    EnableLegacyMode();
    LegacyData& legacy = *m_LegacyData;
    // Without a download the source is the movie. A null movie is accepted too: the call succeeds
    // and no sound is made.
    if (download == nullptr)
    {
        legacy.movie = movie;
        if (movie != nullptr)
        {
            legacy.streamingSource = true;
            LoadSound();
        }
        return true;
    }
    const std::string url = download->GetUrl();
    const std::string extension = UrlExtension(url);
    // A type given by the caller wins; the extension is consulted only when the type is unknown.
    if (type == FMOD_SOUND_TYPE_UNKNOWN)
        type = ::GetFormatFromExtension(extension.c_str());
    if (type == FMOD_SOUND_TYPE_UNKNOWN)
    {
        ErrorStringObject(Formatted("Unable to determine the audio type from the URL (%s) . Please specify the type.",
                                 url.c_str()),
                          GetInstanceID());
        return false;
    }
    if (realtimeStream && IsTrackerType(type))
    {
        ErrorStringObject("Tracker files (XM/IT/MOD/S3M) cannot be streamed in realtime but must be fully "
                          "downloaded before they can play.",
                          GetInstanceID());
        return false;
    }
    if (type == FMOD_SOUND_TYPE_OGGVORBIS)
    {
        ErrorStringObject(Formatted("Streaming of '%s' on this platform is not supported", extension.c_str()),
                          GetInstanceID());
        return false;
    }
    // Every refusal lies above this point, so a rejected download is neither retained nor linked
    // to the clip.
    legacy.soundType = type;
    legacy.download = download;
    // Balanced by the Release in MainThreadCleanup.
    download->Retain();
    download->SetAudioClip(this);
    legacy.streamingSource = true;
    legacy.realtimeStream = realtimeStream;
    legacy.compressed = compressed;
    {
        Mutex::AutoLock hold(AudioQueueMutex());
        legacy.audioQueue.reserve(65536);
    }
    // The result is ignored on purpose of the return value's meaning: true says the source was
    // accepted, and an unfinished download makes LoadSound return false.
    LoadSound();
    return true;
}

bool AudioClip::InitScriptSamples(int lengthSamples, int channels, int frequency, bool stream)
{
    // The product is taken in 64 bits. 1073741824 samples in one channel need 4294967296 bytes,
    // which is refused here but would wrap to 0 in 32 bits.
    if (lengthSamples <= 0 || channels <= 0 || channels > 16 || frequency < 1000 || frequency > 384000 ||
        uint64_t(lengthSamples) * uint64_t(channels) * 4u > 0xFFFFFFFEu)
    {
        ErrorStringObject("The length, channel count or frequency of the clip's samples is out of range",
                          GetInstanceID());
        return false;
    }
    // Entered only after the checks, so refused arguments leave the clip unchanged.
    EnableLegacyMode();
    LegacyData& legacy = *m_LegacyData;
    legacy.scriptCallbacks = true;
    legacy.lengthSamples = lengthSamples;
    legacy.scriptStream = stream;
    legacy.soundType = FMOD_SOUND_TYPE_RAW;
    legacy.sampleFormat = FMOD_SOUND_FORMAT_PCMFLOAT;
    m_Channels = channels;
    m_Frequency = frequency;
    // In seconds: 22050 samples at 44100 per second last 0.5.
    m_Length = float(lengthSamples) / float(frequency);
    return LoadSound();
}

void AudioClip::QueueAudioData(const void* data, size_t size)
{
    if (m_LegacyData == nullptr)
    {
        ErrorStringObject(Formatted("Trying to call %s on non-legacy AudioClip!", "QueueAudioData"), GetInstanceID());
        return;
    }
    const auto* bytes = static_cast<const uint8_t*>(data);
    Mutex::AutoLock hold(AudioQueueMutex());
    // The bytes are copied to the end of the queue, so the caller may reuse its buffer once this
    // returns.
    m_LegacyData->audioQueue.insert(m_LegacyData->audioQueue.end(), bytes, bytes + size);
}

bool AudioClip::GetQueuedAudioData(void* buffer, unsigned int size)
{
    if (IsAudioDisabled())
        return false;
    if (m_LegacyData == nullptr)
    {
        ErrorStringObject(Formatted("Trying to call %s on non-legacy AudioClip!", "GetQueuedAudioData"),
                          GetInstanceID());
        return false;
    }
    Mutex::AutoLock hold(AudioQueueMutex());
    std::vector<uint8_t>& queue = m_LegacyData->audioQueue;
    // All or nothing: with 3000 bytes queued and 4096 wanted, the call fails and the 3000 bytes
    // stay for a later try.
    if (queue.size() < size)
        return false;
    std::memcpy(buffer, queue.data(), size);
    // Taken from the front, so data leaves in the order in which QueueAudioData added it.
    queue.erase(queue.begin(), queue.begin() + size);
    return true;
}

size_t AudioClip::GetQueuedAudioSize() const
{
    if (m_LegacyData == nullptr)
        return 0;
    Mutex::AutoLock hold(AudioQueueMutex());
    return m_LegacyData->audioQueue.size();
}

void AudioClip::LoadCompletedDownloads()
{
    List<ListNode<AudioClip>>& waiting = WaitingDownloads();
    for (auto it = waiting.begin(); it != waiting.end();)
    {
        AudioClip& clip = **it;
        // Advanced before the clip is handled, because unlinking its node would leave the iterator
        // on a removed element.
        ++it;
        WWW* download = clip.GetDownload();
        if (download == nullptr)
            clip.m_WaitingNode.RemoveFromList();
        else if (download->GetProgress() >= 1.0f)
        {
            // Unlinked before LoadSound, which may put the node into the list again.
            clip.m_WaitingNode.RemoveFromList();
            clip.LoadSound();
        }
    }
}

void AudioClip::SetScriptSampleHandlers(ScriptSampleReader reader, ScriptPositionSetter setter)
{
    gScriptSampleReader = reader;
    gScriptPositionSetter = setter;
}

// --- The kit's callbacks (its stream and loader threads) ---

FMOD_RESULT AudioClip::WWWOpen(const char* name, int, unsigned int* filesize, void** handle, void** userdata)
{
    // The kit's file name argument carries the download's address, not text, so it must never be
    // read as a string.
    auto* download = reinterpret_cast<WWW*>(const_cast<char*>(name));
    if (download == nullptr || filesize == nullptr || handle == nullptr || userdata == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    // Size and progress are read under one lock, so that the estimate is made from values that
    // belong together.
    download->LockPartialData();
    const size_t arrived = download->GetPartialSize();
    const float progress = download->GetProgress();
    FMOD_RESULT result = FMOD_ERR_NOTREADY;
    // With nothing measured yet the size cannot be estimated: not ready
    // rather than an infinite size.
    if (arrived > 0 && progress > 0.0f)
    {
        // The full size is worked out from the share that has arrived: 250000 bytes at progress
        // 0.25 give 1000000. The result is capped at the largest 32-bit value, because converting
        // a larger double would be undefined.
        const double estimate = std::min(double(arrived) / double(std::min(progress, 1.0f)), double(0xFFFFFFFFu));
        auto* record = new WWWReadRecord;
        record->download = download;
        // Never less than what has already arrived, even if the progress value runs ahead of the
        // bytes.
        record->estimatedSize = std::max(unsigned(estimate), unsigned(std::min<size_t>(arrived, 0xFFFFFFFFu)));
        *filesize = record->estimatedSize;
        *userdata = record;
        *handle = download;
        result = FMOD_OK;
    }
    download->UnlockPartialData();
    return result;
}

FMOD_RESULT AudioClip::WWWClose(void* handle, void* userdata)
{
    if (handle == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    // Frees the record made by WWWOpen. The download itself is not released, since opening took no
    // reference to it.
    delete static_cast<WWWReadRecord*>(userdata);
    return FMOD_OK;
}

FMOD_RESULT AudioClip::WWWRead(void* handle, void* buffer, unsigned int sizebytes, unsigned int* bytesread,
                               void* userdata)
{
    auto* record = static_cast<WWWReadRecord*>(userdata);
    if (handle == nullptr || record == nullptr || bytesread == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    WWW& download = *record->download;
    download.LockPartialData();
    const size_t arrived = download.GetPartialSize();
    FMOD_RESULT result;
    // Fewer bytes than were already read: the unsigned subtraction below would wrap to a huge
    // count, so nothing is copied and the position stays.
    if (arrived < record->position)
    {
        *bytesread = 0;
        result = FMOD_ERR_NOTREADY;
    }
    else
    {
        // With 1000 bytes arrived, position 900 and 256 wanted, 100 bytes are copied, the position
        // becomes 1000 and the short read is reported as end of file.
        const unsigned int count = unsigned(std::min<size_t>(arrived - record->position, sizebytes));
        if (count > 0)
            std::memcpy(buffer, download.GetData() + record->position, count);
        record->position += count;
        *bytesread = count;
        result = count < sizebytes ? FMOD_ERR_FILE_EOF : FMOD_OK;
    }
    // Released only after the copy, so the size, the data pointer and the bytes read all fall
    // under the same lock.
    download.UnlockPartialData();
    return result;
}

FMOD_RESULT AudioClip::WWWSeek(void* handle, unsigned int pos, void* userdata)
{
    auto* record = static_cast<WWWReadRecord*>(userdata);
    if (handle == nullptr || record == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    WWW& download = *record->download;
    download.LockPartialData();
    // Seeking exactly to the end of the arrived data is allowed; the next read then finds 0 bytes.
    // A refused seek leaves the position where it was.
    const bool beyond = pos > download.GetPartialSize() || pos > record->estimatedSize;
    if (!beyond)
        record->position = pos;
    download.UnlockPartialData();
    return beyond ? FMOD_ERR_FILE_COULDNOTSEEK : FMOD_OK;
}

FMOD_RESULT AudioClip::pcmread(FMOD::Sound* sound, void* data, unsigned int datalen)
{
    void* user = nullptr;
    if (sound == nullptr || sound->getUserData(&user) != FMOD_OK || user == nullptr)
        return FMOD_ERR_FILE_NOTFOUND;
    // Here the sound's user data is the clip itself, unlike the script callbacks, which go through
    // a tagged record. Too little queued data is reported as not ready and takes nothing from the
    // queue.
    return static_cast<AudioClip*>(user)->GetQueuedAudioData(data, datalen) ? FMOD_OK : FMOD_ERR_NOTREADY;
}

FMOD_RESULT AudioClip::ScriptPCMReadCallback(FMOD::Sound* sound, void* data, unsigned int datalen)
{
    AudioClip* clip = ClipOfInstanceSound(sound);
    if (clip == nullptr)
        return FMOD_ERR_FILE_EOF;
    if (clip->m_LegacyData == nullptr)
    {
        ErrorStringObject(Formatted("Trying to call %s on non-legacy AudioClip!", "ScriptPCMReadCallback"),
                          clip->GetInstanceID());
        return FMOD_ERR_FILE_EOF;
    }
    // Copied once, so that the null check and the call use the same pointer.
    ScriptSampleReader reader = gScriptSampleReader;
    if (reader == nullptr)
        return FMOD_OK;
    // The samples are 4-byte floats, so a request for 4096 bytes asks the reader for 1024 values,
    // counted over all channels.
    const uint32_t count = datalen / 4;
    std::vector<float> samples(count, 0.0f);
    // The reader fills a separate buffer, and the kit's memory is written only when it reports
    // success.
    if (reader(*clip, samples.data(), count))
        std::memcpy(data, samples.data(), size_t(count) * 4);
    return FMOD_OK;
}

FMOD_RESULT AudioClip::ScriptPCMSetPositionCallback(FMOD::Sound* sound, int, unsigned int position, FMOD_TIMEUNIT)
{
    AudioClip* clip = ClipOfInstanceSound(sound);
    if (clip == nullptr)
        return FMOD_ERR_FILE_COULDNOTSEEK;
    // A missing handler is no error: the seek still succeeds and the script is simply not told.
    if (ScriptPositionSetter setter = gScriptPositionSetter)
        setter(*clip, int32_t(position));
    return FMOD_OK;
}
