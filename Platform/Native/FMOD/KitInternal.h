// The kit's own state behind the public classes. Lock rule: the mixer holds
// `mixLock` for each block it mixes; the main thread takes it only for
// structural changes (starting or ending a channel, group tree, DSP chains,
// freeing sound data). Parameters the main thread changes while a block
// mixes are atomics.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Platform/Native/FMOD/fmod.h"

namespace FMOD
{
void* KitAlloc(size_t size, FMOD_MEMORY_TYPE type);
void KitFree(void* pointer, FMOD_MEMORY_TYPE type);

// Decoded samples: interleaved floats.
struct PcmData
{
    float* samples = nullptr;
    uint32_t frames = 0;
    int channels = 0;
    int frequency = 0;
    void Free();
};

// One decoded resource: samples, or the sub-sounds of a bank.
struct DecodedSound
{
    FMOD_SOUND_TYPE type = FMOD_SOUND_TYPE_UNKNOWN;
    FMOD_SOUND_FORMAT format = FMOD_SOUND_FORMAT_NONE;
    int bits = 0;
    PcmData pcm;
    bool isBank = false;
    std::vector<DecodedSound> subsounds;
    void Free();
};

// Raw-data layout for FMOD_OPENRAW.
struct RawLayout
{
    FMOD_SOUND_FORMAT format = FMOD_SOUND_FORMAT_PCM16;
    int channels = 1;
    int frequency = 44100;
};

// Decodes a whole resource held in memory. The suggested type, when not 0,
// must match what the bytes are; trackers and unknown data give
// FMOD_ERR_FORMAT.
FMOD_RESULT DecodeResource(const uint8_t* data, size_t size, FMOD_SOUND_TYPE suggested, bool raw,
                           const RawLayout& layout, DecodedSound* out);
FMOD_RESULT DecodeWav(const uint8_t* data, size_t size, DecodedSound* out);
FMOD_RESULT DecodeVorbis(const uint8_t* data, size_t size, DecodedSound* out);
FMOD_RESULT DecodeMpeg(const uint8_t* data, size_t size, DecodedSound* out);
FMOD_RESULT DecodeBank(const uint8_t* data, size_t size, DecodedSound* out);
FMOD_RESULT DecodeRaw(const uint8_t* data, size_t size, const RawLayout& layout, DecodedSound* out);
FMOD_SOUND_TYPE SniffType(const uint8_t* data, size_t size);
// Bytes of one sample of a PCM format; 0 for anything else.
int BytesPerSample(FMOD_SOUND_FORMAT format);
// `count` samples of a PCM format as floats.
void ConvertSamples(const uint8_t* data, size_t count, FMOD_SOUND_FORMAT format, float* dst);

// A sound whose samples the caller's PCM read callback supplies while it
// plays (a user-created stream). Its decoded samples are a ring that the
// kit's stream thread fills a chunk at a time ahead of what the mixer has
// consumed; frames are counted from the stream's start (or its last
// restart). The mixer plays only frames already written and waits, silent,
// when it catches up; a read answered "not ready" is tried again later.
// Invariant: consumed <= written <= consumed + ring frames - 1.
struct UserStream
{
    FMOD_SOUND_PCMREADCALLBACK read = nullptr;
    FMOD_SOUND_PCMSETPOSCALLBACK setPosition = nullptr;
    FMOD_SOUND_FORMAT format = FMOD_SOUND_FORMAT_PCM16;
    uint64_t lengthFrames = 0;  // UINT64_MAX: no end
    unsigned int chunkFrames = 0;
    // The stream thread's, under fillLock.
    std::mutex fillLock;
    std::vector<uint8_t> chunk;
    uint64_t sourceFrames = 0;  // read since the source's start
    bool rewind = false;        // tell the source to start again before reading
    std::atomic<uint64_t> written{0};
    std::atomic<uint64_t> consumed{0};
    std::atomic<bool> sourceEnded{false};
    bool played = false;  // main thread: a channel started on it
};

// Largest sample count (all channels) one decoded sound may hold.
constexpr uint64_t kMaxDecodedSamples = uint64_t(1) << 27;

struct Output;

// The built-in units: their parameters and their sound.
struct BuiltinParameter
{
    const char* name;
    float min, max, def;
};
struct BuiltinKind
{
    int type;
    const char* name;
    int count;
    const BuiltinParameter* params;
};
constexpr int kReverbParameterCount = 14;
constexpr int kMaxParameters = 16;
// Channels a unit keeps state for (the kit mixes stereo); more pass unchanged.
constexpr int kMaxEffectChannels = 2;
class BuiltinEffect
{
public:
    virtual ~BuiltinEffect() = default;
    // Mixer thread; `params` are the unit's values, clamped.
    virtual void Process(const float* params, const float* in, float* out, unsigned frames, int channels) = 0;
};
const BuiltinKind* FindBuiltinKind(int type);
BuiltinEffect* CreateBuiltinEffect(int type, int rate);
float MillibelsToGain(float millibels);
// A 3D reverb's properties as the parameters of its reverb processor (wet only).
void ReverbParametersFromProperties(const FMOD_REVERB_PROPERTIES& properties, float* params);
}  // namespace FMOD

struct FMOD::DSP::Impl
{
    System::Impl* system = nullptr;
    std::string name;
    FMOD_DSP_READCALLBACK read = nullptr;
    FMOD_DSP_STATE state{};
    std::atomic<bool> bypass{false};
    std::atomic<bool> active{true};
    void* userData = nullptr;
    ChannelGroup::Impl* owner = nullptr;  // the group whose chain holds it (mixLock)
    std::vector<float> scratch;           // mixer thread only
    // A unit of the caller's own: its callbacks and parameter ranges.
    FMOD_DSP_RELEASECALLBACK release = nullptr;
    FMOD_DSP_SETPARAMCALLBACK setParameter = nullptr;
    FMOD_DSP_GETPARAMCALLBACK getParameter = nullptr;
    std::vector<FMOD_DSP_PARAMETERDESC> parameterRanges;
    // A built-in unit's kind, values and processor.
    const BuiltinKind* kind = nullptr;
    std::atomic<float> params[kMaxParameters];
    BuiltinEffect* effect = nullptr;
    // Its sound is wet × processed + dry × input.
    std::atomic<float> wet{1.0f};
    std::atomic<float> dry{0.0f};
    DSPConnection wetConnection;
    DSPConnection dryConnection;
    Impl()
    {
        for (std::atomic<float>& value : params)
            value = 0.0f;
        wetConnection.level = &wet;
        dryConnection.level = &dry;
    }
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;
    ~Impl() { delete effect; }
};

struct FMOD::Reverb::Impl
{
    System::Impl* system = nullptr;
    Reverb* self = nullptr;
    // Main thread, copied under mixLock.
    FMOD_VECTOR position{};
    float minDistance = 0.0f, maxDistance = 0.0f;
    FMOD_REVERB_PROPERTIES properties{};
    bool active = false;
    // Mixer thread (set under mixLock).
    float params[kReverbParameterCount] = {};
    float weight = 0.0f;
    BuiltinEffect* effect = nullptr;
    ~Impl() { delete effect; }
};

struct FMOD::ChannelGroup::Impl
{
    System::Impl* system = nullptr;
    ChannelGroup* self = nullptr;
    std::string name;
    bool isMaster = false;
    ChannelGroup::Impl* parent = nullptr;  // mixLock
    std::vector<ChannelGroup::Impl*> children;
    std::vector<DSP::Impl*> chain;  // front is the head, nearest the output
    DSP head;                       // stands for the group in the unit graph
    DSP::Impl headImpl;
    DSP mix;                        // its channels' and children's mix, the chain's input
    DSP::Impl mixImpl;
    std::atomic<float> volume{1.0f};
    std::atomic<bool> mute{false};
    std::atomic<bool> paused{false};
    std::atomic<float> pitch{1.0f};
    std::atomic<float> audibility{1.0f};
    std::vector<float> buffer;  // mixer thread only (sized under mixLock)
};

struct FMOD::Sound::Impl
{
    System::Impl* system = nullptr;
    Sound* self = nullptr;
    Sound* parent = nullptr;
    std::string name;
    FMOD_MODE mode = 0;
    void* userData = nullptr;
    std::atomic<int> openState{FMOD_OPENSTATE_LOADING};
    FMOD_RESULT loadResult = FMOD_OK;  // written before openState turns ready or error
    DecodedSound decoded;
    std::vector<Sound*> subsounds;
    // Non-blocking loads: what the loader thread decodes.
    std::vector<uint8_t> pendingBytes;
    FMOD_SOUND_TYPE pendingSuggested = 0;
    bool pendingRaw = false;
    RawLayout pendingLayout;
    UserStream* stream = nullptr;  // a user-created stream (owned)
};

struct FMOD::Channel::Impl
{
    enum : int
    {
        kFree = 0,
        kPlaying = 1,
        kEnded = 2
    };
    System::Impl* system = nullptr;
    Channel* self = nullptr;
    int index = 0;
    std::atomic<int> state{kFree};
    // Set under mixLock while the slot starts; read by the mixer under it.
    Sound::Impl* sound = nullptr;
    const PcmData* pcm = nullptr;
    DSP::Impl* generator = nullptr;
    ChannelGroup::Impl* group = nullptr;
    // Main-thread only.
    bool ending = false;  // its end callback runs
    FMOD_CHANNEL_CALLBACK callback = nullptr;
    void* userData = nullptr;
    int priority = 128;
    FMOD_VECTOR position{}, velocity{}, coneOrientation{};
    float coneInside = 360.0f, coneOutside = 360.0f, coneOutsideVolume = 1.0f;
    float dopplerLevel = 1.0f, minDistance = 1.0f, maxDistance = 10000.0f, spread = 0.0f;
    FMOD_REVERB_CHANNELPROPERTIES reverb{};
    unsigned int delayHi[FMOD_DELAYTYPE_MAX]{}, delayLo[FMOD_DELAYTYPE_MAX]{};
    FMOD_MODE mode = 0;
    // Shared with the mixer thread.
    std::atomic<float> volume{1.0f};
    std::atomic<float> frequency{44100.0f};
    std::atomic<float> pan{0.0f};
    std::atomic<bool> paused{false};
    std::atomic<bool> mute{false};
    std::atomic<bool> loop{false};
    std::atomic<bool> is3D{false};
    std::atomic<float> panLevel{1.0f};
    std::atomic<float> gain3DLeft{1.0f};
    std::atomic<float> gain3DRight{1.0f};
    std::atomic<float> doppler{1.0f};
    std::atomic<uint64_t> startClock{0};
    std::atomic<uint64_t> endClock{0};
    std::atomic<uint64_t> pauseClock{0};
    std::atomic<int64_t> seekFrames{-1};
    std::atomic<uint32_t> positionFrames{0};
    // Mixer thread only.
    double cursor = 0.0;
    bool started = false;
};

struct FMOD::System::Impl
{
    System* self = nullptr;
    std::atomic<bool> initialized{false};
    FMOD_OUTPUTTYPE outputType = FMOD_OUTPUTTYPE_AUTODETECT;
    int driver = 0;
    bool sdlAudio = false;  // the SDL audio subsystem is started
    FMOD_SPEAKERMODE speakerMode = FMOD_SPEAKERMODE_STEREO;
    unsigned int bufferLength = 1024;
    int numBuffers = 4;
    std::atomic<int> sampleRate{48000};
    int softwareChannels = 64;
    FMOD_FILE_OPENCALLBACK fileOpen = nullptr;
    FMOD_FILE_CLOSECALLBACK fileClose = nullptr;
    FMOD_FILE_READCALLBACK fileRead = nullptr;
    FMOD_FILE_SEEKCALLBACK fileSeek = nullptr;
    FMOD_SYSTEM_CALLBACK systemCallback = nullptr;
    FMOD_3D_ROLLOFFCALLBACK rolloffCallback = nullptr;
    float dopplerScale = 1.0f, distanceFactor = 1.0f, rolloffScale = 1.0f;
    FMOD_VECTOR listenerPos{}, listenerVel{}, listenerForward{0, 0, 1}, listenerUp{0, 1, 0};
    void* userData = nullptr;
    OutputClock clock = nullptr;
    void* clockUser = nullptr;

    ChannelGroup* master = nullptr;
    std::vector<ChannelGroup*> groups;  // every group but the master
    std::vector<DSP*> dsps;
    std::vector<Sound*> sounds;  // top-level sounds
    std::vector<Channel*> channels;

    std::mutex mixLock;
    std::atomic<uint64_t> dspClock{0};
    // The unit the master head plays into, and the unit that stands for the
    // 3D reverbs: its sound joins the output, or `reverbTarget`'s mix once
    // connected below the master head (mixLock).
    DSP outputUnit;
    DSP::Impl outputUnitImpl;
    DSP reverbUnit;
    DSP::Impl reverbUnitImpl;
    ChannelGroup::Impl* reverbTarget = nullptr;
    DSP::Impl* reverbTargetUnit = nullptr;
    std::vector<Reverb*> reverbs;
    std::vector<float> reverbFeed, reverbOut;  // mixer thread only
    void MixReverbs(unsigned int frames);
    // Main thread: hands each reverb's weight at the listener and its values to the mixer.
    void UpdateReverbs();
    Output* output = nullptr;
    std::vector<float> mixScratch;  // mixer thread only

    // Non-blocking loads.
    std::mutex loadLock;
    std::condition_variable loadWake;
    std::vector<Sound::Impl*> loadQueue;
    std::thread loader;
    bool loaderStop = false;
    bool loaderRunning = false;

    // User-created streams and the thread that fills them.
    std::mutex streamLock;
    std::condition_variable streamWake;
    std::vector<Sound::Impl*> streams;
    std::thread streamer;
    bool streamerStop = false;
    FMOD_RESULT CreateUserSound(FMOD_MODE mode, FMOD_CREATESOUNDEXINFO* exinfo, const RawLayout& layout,
                                Sound** sound);
    FMOD_RESULT CreateUserStream(Sound::Impl& sound, const FMOD_CREATESOUNDEXINFO& exinfo, const RawLayout& layout);
    void FillStream(Sound::Impl& sound);
    void RestartStream(Sound::Impl& sound);
    void ReleaseStream(Sound::Impl& sound);
    void StopStreamer();
    bool MixStream(Channel::Impl& channel, unsigned int begin, unsigned int end, double step, float gainLeft,
                   float gainRight, float* out);

    // The recording output's log.
    std::mutex logLock;
    std::string log;

    // The deferred device: opened on `opener`, which hands what it opened
    // (or null) to the main thread through `opened` once `openerDone`.
    std::thread opener;
    std::atomic<bool> openerDone{false};
    bool outputPending = false;
    Output* opened = nullptr;
    bool openedSdl = false;  // the opener started SDL's audio subsystem
    void OpenDeferred();
    // Main thread: puts the opened device (or the null output) in place.
    void FinishDeferred();
    void JoinOpener();

    // Mixes one block of `frames` stereo frames at the current clock into
    // `out` and advances the clock (the mixer thread).
    void MixBlock(float* out, unsigned int frames, bool record);
    void ProcessGroup(ChannelGroup::Impl* group, unsigned int frames);
    void MixChannel(Channel::Impl& channel, uint64_t clock, unsigned int frames, bool record);
    bool MixForward(Channel::Impl& channel, unsigned int begin, unsigned int end, double step, float gainLeft,
                    float gainRight, float* out);
    bool MixAnyDirection(Channel::Impl& channel, unsigned int begin, unsigned int end, double step, float gainLeft,
                         float gainRight, float* out);
    void AppendLog(const std::string& line);
    bool Records() const
    {
        return outputType == FMOD_OUTPUTTYPE_RECORDING || outputType == FMOD_OUTPUTTYPE_RECORDING_NRT;
    }
    bool MixesInUpdate() const
    {
        return outputType == FMOD_OUTPUTTYPE_NOSOUND_NRT || outputType == FMOD_OUTPUTTYPE_RECORDING_NRT;
    }
    void LogPlayingChannels();
    double Now() const;
    FMOD_RESULT ReadResource(const char* name, FMOD_CREATESOUNDEXINFO* exinfo, bool memory,
                             std::vector<uint8_t>* bytes);
    void StartLoader();
    void StopLoader();
    void FinishLoad(Sound::Impl* sound);
    void EndChannel(Channel::Impl& channel);
    // The first channel nothing plays on, or null when all are busy.
    Channel::Impl* FreeChannel() const;
    void Update3D(Channel::Impl& channel);
};

namespace FMOD
{
// An output drives the mixer: the null and recording outputs on a thread
// of their own by the output clock, SDL through its device.
struct Output
{
    virtual ~Output() = default;
    virtual FMOD_RESULT Start() = 0;
    virtual void Stop() = 0;
    // Mixes what the clock says is due, on the calling thread (the
    // non-realtime output).
    virtual void MixDue() {}
};
Output* CreateClockedOutput(System::Impl* system, bool record, bool onCallerThread);
// The device at the kit's rate, or (allowRateChange) at the device's own,
// which then becomes the kit's.
Output* CreateSdlOutput(System::Impl* system, FMOD_RESULT* result, bool allowRateChange);
// Mixes nothing until it is replaced.
Output* CreatePendingOutput();
// SDL's audio subsystem: started for the device list, stopped by close.
bool StartSdlAudio();
void StopSdlAudio();
int CountSdlDevices();
}  // namespace FMOD
