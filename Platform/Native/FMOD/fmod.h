// Our sound kit: the system, sounds, channels, channel groups, DSP units and
// the DSP clock, delays, 3D settings, the rolloff callback, file and memory
// hooks, result numbers and their texts. It mixes float stereo on its own
// mixer thread into an SDL2 audio device, the null output (clocked, writes
// nothing) or the recording output (the null output that also logs what it
// plays). Numbers that files and callers rely on (results, modes, sound
// types, delay types) keep one fixed value each.
#pragma once

#include <atomic>
#include <cstdint>

namespace FMOD
{
class System;
class Sound;
class Channel;
class ChannelGroup;
class DSP;
class DSPConnection;
class Reverb;
}  // namespace FMOD

typedef int FMOD_RESULT;
enum : int
{
    FMOD_OK = 0,
    FMOD_ERR_CHANNEL_ALLOC = 10,
    FMOD_ERR_FILE_BAD = 19,
    FMOD_ERR_FILE_COULDNOTSEEK = 20,
    FMOD_ERR_FILE_EOF = 22,
    FMOD_ERR_FILE_NOTFOUND = 23,
    FMOD_ERR_FORMAT = 25,
    FMOD_ERR_INITIALIZED = 31,
    FMOD_ERR_INITIALIZATION = 32,
    FMOD_ERR_INTERNAL = 33,
    FMOD_ERR_INVALID_HANDLE = 36,
    FMOD_ERR_INVALID_PARAM = 37,
    FMOD_ERR_MEMORY = 43,
    FMOD_ERR_NET_SOCKET_ERROR = 51,
    FMOD_ERR_NOTREADY = 54,
    FMOD_ERR_OUTPUT_INIT = 63,
    FMOD_ERR_PLUGIN_MISSING = 71,
    FMOD_ERR_UNSUPPORTED = 80,
    FMOD_ERR_UNINITIALIZED = 81,
    FMOD_RESULT_COUNT = 96,
};
// The text of a result; "Unknown error." beyond the table.
const char* FMOD_ErrorString(FMOD_RESULT result);

typedef unsigned int FMOD_MODE;
enum : unsigned int
{
    FMOD_DEFAULT = 0x0,
    FMOD_LOOP_OFF = 0x1,
    FMOD_LOOP_NORMAL = 0x2,
    FMOD_LOOP_BIDI = 0x4,
    FMOD_2D = 0x8,
    FMOD_3D = 0x10,
    FMOD_HARDWARE = 0x20,
    FMOD_SOFTWARE = 0x40,
    FMOD_CREATESTREAM = 0x80,
    FMOD_CREATESAMPLE = 0x100,
    FMOD_CREATECOMPRESSEDSAMPLE = 0x200,
    FMOD_OPENUSER = 0x400,
    FMOD_OPENMEMORY = 0x800,
    FMOD_OPENRAW = 0x1000,
    FMOD_ACCURATETIME = 0x4000,
    FMOD_MPEGSEARCH = 0x8000,
    FMOD_NONBLOCKING = 0x10000,
    FMOD_IGNORETAGS = 0x2000000,
};

typedef int FMOD_SOUND_TYPE;
enum : int
{
    FMOD_SOUND_TYPE_UNKNOWN = 0,
    FMOD_SOUND_TYPE_BANK = 8,  // our sub-sound bank
    FMOD_SOUND_TYPE_IT = 10,
    FMOD_SOUND_TYPE_MOD = 12,
    FMOD_SOUND_TYPE_MPEG = 13,
    FMOD_SOUND_TYPE_OGGVORBIS = 14,
    FMOD_SOUND_TYPE_RAW = 16,
    FMOD_SOUND_TYPE_S3M = 17,
    FMOD_SOUND_TYPE_WAV = 20,
    FMOD_SOUND_TYPE_XM = 21,
};

typedef int FMOD_SOUND_FORMAT;
enum : int
{
    FMOD_SOUND_FORMAT_NONE = 0,
    FMOD_SOUND_FORMAT_PCM8 = 1,
    FMOD_SOUND_FORMAT_PCM16 = 2,
    FMOD_SOUND_FORMAT_PCM24 = 3,
    FMOD_SOUND_FORMAT_PCM32 = 4,
    FMOD_SOUND_FORMAT_PCMFLOAT = 5,
};

typedef int FMOD_OPENSTATE;
enum : int
{
    FMOD_OPENSTATE_READY = 0,
    FMOD_OPENSTATE_LOADING = 1,
    FMOD_OPENSTATE_ERROR = 2,
};

typedef int FMOD_OUTPUTTYPE;
enum : int
{
    FMOD_OUTPUTTYPE_AUTODETECT = 0,  // the SDL2 audio device
    FMOD_OUTPUTTYPE_NOSOUND = 2,     // mixes on the output clock, writes nothing
    FMOD_OUTPUTTYPE_RECORDING = 3,   // the null output that also logs what plays
    FMOD_OUTPUTTYPE_NOSOUND_NRT = 4, // the null output mixing inside System::update, on the caller's thread
    // The SDL2 audio device at the kit's own rate, opened on a thread of the
    // kit once System::openDeferredOutput is called, so that a start never
    // waits for SDL's libraries and the sound server. Until it is open
    // nothing mixes and the DSP clock stands still; System::update puts it
    // in place. A device that cannot open leaves the null output, and
    // getOutput then answers FMOD_OUTPUTTYPE_NOSOUND.
    FMOD_OUTPUTTYPE_DEFERRED = 5,
    FMOD_OUTPUTTYPE_RECORDING_NRT = 6, // the recording output mixing inside System::update (deterministic logs)
};

typedef int FMOD_SPEAKERMODE;
enum : int
{
    FMOD_SPEAKERMODE_RAW = 0,
    FMOD_SPEAKERMODE_MONO = 1,
    FMOD_SPEAKERMODE_STEREO = 2,
    FMOD_SPEAKERMODE_QUAD = 3,
    FMOD_SPEAKERMODE_SURROUND = 4,
    FMOD_SPEAKERMODE_5POINT1 = 5,
    FMOD_SPEAKERMODE_7POINT1 = 6,
    FMOD_SPEAKERMODE_SRS5_1_MATRIX = 7,
};

typedef int FMOD_DELAYTYPE;
enum : int
{
    FMOD_DELAYTYPE_END_MS = 0,
    FMOD_DELAYTYPE_DSPCLOCK_START = 1,
    FMOD_DELAYTYPE_DSPCLOCK_END = 2,
    FMOD_DELAYTYPE_DSPCLOCK_PAUSE = 3,
    FMOD_DELAYTYPE_MAX = 4,
};

typedef unsigned int FMOD_TIMEUNIT;
enum : unsigned int
{
    FMOD_TIMEUNIT_MS = 0x1,
    FMOD_TIMEUNIT_PCM = 0x2,
};

typedef unsigned int FMOD_INITFLAGS;
enum : unsigned int
{
    FMOD_INIT_NORMAL = 0x0,
    FMOD_INIT_ENABLE_PROFILE = 0x20,
};

typedef unsigned int FMOD_MEMORY_TYPE;
enum : unsigned int
{
    FMOD_MEMORY_STREAM_FILE = 0x1,
    FMOD_MEMORY_STREAM_DECODE = 0x2,
    FMOD_MEMORY_SAMPLEDATA = 0x4,
    FMOD_MEMORY_DSP_OUTPUTBUFFER = 0x8,
    FMOD_MEMORY_NORMAL = 0x0,
    FMOD_MEMORY_ALL = 0xFFFFFFFF,
};

typedef unsigned int FMOD_CAPS;

typedef int FMOD_SYSTEM_CALLBACKTYPE;
enum : int
{
    FMOD_SYSTEM_CALLBACKTYPE_DEVICELISTCHANGED = 0,
};

typedef int FMOD_CHANNEL_CALLBACKTYPE;
enum : int
{
    FMOD_CHANNEL_CALLBACKTYPE_END = 0,
};

struct FMOD_VECTOR
{
    float x, y, z;
};

// A channel's send to the kit's reverb, levels in millibels.
struct FMOD_REVERB_CHANNELPROPERTIES
{
    int Direct;
    int Room;
    unsigned int Flags;
    FMOD::DSP* ConnectionPoint;
};

typedef FMOD_RESULT (*FMOD_FILE_OPENCALLBACK)(const char* name, int unicode, unsigned int* filesize, void** handle,
                                              void** userdata);
typedef FMOD_RESULT (*FMOD_FILE_CLOSECALLBACK)(void* handle, void* userdata);
typedef FMOD_RESULT (*FMOD_FILE_READCALLBACK)(void* handle, void* buffer, unsigned int sizebytes,
                                              unsigned int* bytesread, void* userdata);
typedef FMOD_RESULT (*FMOD_FILE_SEEKCALLBACK)(void* handle, unsigned int pos, void* userdata);
typedef void* (*FMOD_MEMORY_ALLOCCALLBACK)(unsigned int size, FMOD_MEMORY_TYPE type, const char* sourcestr);
typedef void* (*FMOD_MEMORY_REALLOCCALLBACK)(void* ptr, unsigned int size, FMOD_MEMORY_TYPE type,
                                             const char* sourcestr);
typedef void (*FMOD_MEMORY_FREECALLBACK)(void* ptr, FMOD_MEMORY_TYPE type, const char* sourcestr);
typedef FMOD_RESULT (*FMOD_SYSTEM_CALLBACK)(FMOD::System* system, FMOD_SYSTEM_CALLBACKTYPE type, void* data1,
                                            void* data2);
typedef FMOD_RESULT (*FMOD_CHANNEL_CALLBACK)(FMOD::Channel* channel, FMOD_CHANNEL_CALLBACKTYPE type, void* data1,
                                             void* data2);
// Called on the main thread inside System::update for every playing 3D
// channel; the factor it returns reaches the mixer with the channel's gains.
typedef float (*FMOD_3D_ROLLOFFCALLBACK)(FMOD::Channel* channel, float distance);
typedef FMOD_RESULT (*FMOD_SOUND_PCMREADCALLBACK)(FMOD::Sound* sound, void* data, unsigned int datalen);
typedef FMOD_RESULT (*FMOD_SOUND_PCMSETPOSCALLBACK)(FMOD::Sound* sound, int subsound, unsigned int position,
                                                    FMOD_TIMEUNIT postype);

// The kit's built-in units. Their parameters are numbered as below; a value
// outside a parameter's range is clamped.
typedef int FMOD_DSP_TYPE;
enum : int
{
    FMOD_DSP_TYPE_UNKNOWN = 0,
    FMOD_DSP_TYPE_MIXER = 1,       // passes its input on
    FMOD_DSP_TYPE_LOWPASS = 3,     // "FMOD Lowpass": resonant two-pole low-pass
    FMOD_DSP_TYPE_HIGHPASS = 5,    // "FMOD Highpass": resonant two-pole high-pass
    FMOD_DSP_TYPE_ECHO = 6,        // "FMOD Echo": delay line with decay and dry/wet mix
    FMOD_DSP_TYPE_DISTORTION = 8,  // "FMOD Distortion": soft clip by level
    FMOD_DSP_TYPE_CHORUS = 12,     // "FMOD Chorus": three modulated taps
    FMOD_DSP_TYPE_SFXREVERB = 17,  // "SFX Reverb": a small feedback-delay reverb
};
enum : int
{
    FMOD_DSP_LOWPASS_CUTOFF = 0,    // Hz, 10 to 22000, 5000
    FMOD_DSP_LOWPASS_RESONANCE = 1, // Q, 1 to 10, 1
    FMOD_DSP_HIGHPASS_CUTOFF = 0,
    FMOD_DSP_HIGHPASS_RESONANCE = 1,
    FMOD_DSP_ECHO_DELAY = 0,        // ms, 10 to 5000, 500
    FMOD_DSP_ECHO_DECAYRATIO = 1,   // 0 to 1, 0.5
    FMOD_DSP_ECHO_MAXCHANNELS = 2,  // 0 to 16, 0 (kept, not used)
    FMOD_DSP_ECHO_DRYMIX = 3,       // 0 to 1, 1
    FMOD_DSP_ECHO_WETMIX = 4,       // 0 to 1, 1
    FMOD_DSP_DISTORTION_LEVEL = 0,  // 0 to 1, 0.5
    FMOD_DSP_CHORUS_DRYMIX = 0,     // 0 to 1, 0.5
    FMOD_DSP_CHORUS_WETMIX1 = 1,    // 0 to 1, 0.5 (three taps, a third of a turn apart)
    FMOD_DSP_CHORUS_WETMIX2 = 2,
    FMOD_DSP_CHORUS_WETMIX3 = 3,
    FMOD_DSP_CHORUS_DELAY = 4,      // ms, 0.1 to 100, 40
    FMOD_DSP_CHORUS_RATE = 5,       // Hz, 0 to 20, 0.8
    FMOD_DSP_CHORUS_DEPTH = 6,      // 0 to 1, 0.03
    FMOD_DSP_CHORUS_FEEDBACK = 7,   // 0 to 1, 0
    // SFX Reverb, levels in millibels (gain 10^(mB/2000)).
    FMOD_DSP_SFXREVERB_DRYLEVEL = 0,         // -10000 to 0, 0
    FMOD_DSP_SFXREVERB_ROOM = 1,             // -10000 to 0, -10000
    FMOD_DSP_SFXREVERB_ROOMHF = 2,           // -10000 to 0, 0
    FMOD_DSP_SFXREVERB_DECAYTIME = 3,        // s, 0.1 to 20, 1
    FMOD_DSP_SFXREVERB_DECAYHFRATIO = 4,     // 0.1 to 2, 0.5
    FMOD_DSP_SFXREVERB_REFLECTIONSLEVEL = 5, // -10000 to 1000, -10000
    FMOD_DSP_SFXREVERB_REFLECTIONSDELAY = 6, // s, 0 to 0.3, 0.02
    FMOD_DSP_SFXREVERB_REVERBLEVEL = 7,      // -10000 to 2000, 0
    FMOD_DSP_SFXREVERB_REVERBDELAY = 8,      // s, 0 to 0.1, 0.04
    FMOD_DSP_SFXREVERB_DIFFUSION = 9,        // %, 0 to 100, 100
    FMOD_DSP_SFXREVERB_DENSITY = 10,         // %, 0 to 100, 100
    FMOD_DSP_SFXREVERB_HFREFERENCE = 11,     // Hz, 20 to 20000, 5000
    FMOD_DSP_SFXREVERB_ROOMLF = 12,          // -10000 to 0, 0
    FMOD_DSP_SFXREVERB_LFREFERENCE = 13,     // Hz, 20 to 1000, 250
};

// A 3D reverb's sound; the field order is fixed (twenty 4-byte fields).
struct FMOD_REVERB_PROPERTIES
{
    int Instance;
    int Environment;
    float EnvDiffusion;
    int Room;
    int RoomHF;
    int RoomLF;
    float DecayTime;
    float DecayHFRatio;
    float DecayLFRatio;
    int Reflections;
    float ReflectionsDelay;
    int Reverb;
    float ReverbDelay;
    float ModulationTime;
    float ModulationDepth;
    float HFReference;
    float LFReference;
    float Diffusion;
    float Density;
    unsigned int Flags;
};

// What a DSP unit's process callback is handed: the unit and its user data.
struct FMOD_DSP_STATE
{
    FMOD::DSP* instance;
    void* plugindata;
};
typedef FMOD_RESULT (*FMOD_DSP_READCALLBACK)(FMOD_DSP_STATE* state, float* inbuffer, float* outbuffer,
                                             unsigned int length, int inchannels, int outchannels);
typedef FMOD_RESULT (*FMOD_DSP_CREATECALLBACK)(FMOD_DSP_STATE* state);
typedef FMOD_RESULT (*FMOD_DSP_RELEASECALLBACK)(FMOD_DSP_STATE* state);
typedef FMOD_RESULT (*FMOD_DSP_RESETCALLBACK)(FMOD_DSP_STATE* state);
typedef FMOD_RESULT (*FMOD_DSP_SETPOSITIONCALLBACK)(FMOD_DSP_STATE* state, unsigned int position);
typedef FMOD_RESULT (*FMOD_DSP_SETPARAMCALLBACK)(FMOD_DSP_STATE* state, int index, float value);
typedef FMOD_RESULT (*FMOD_DSP_GETPARAMCALLBACK)(FMOD_DSP_STATE* state, int index, float* value, char* valuestr);
struct FMOD_DSP_PARAMETERDESC
{
    float min;
    float max;
    float defaultval;
    char name[16];
    char label[16];
    const char* description;
};
// A unit of the caller's own. Creation hands `userdata` to create as the
// state's plug-in data and makes it the unit's user data; release runs when
// the unit is released, after it has left every chain; set and get parameter
// run on the caller's thread, the value clamped to the descriptor's range.
struct FMOD_DSP_DESCRIPTION
{
    char name[32];
    FMOD_DSP_READCALLBACK read;  // runs on the mixer thread
    void* userdata;
    FMOD_DSP_CREATECALLBACK create;
    FMOD_DSP_RELEASECALLBACK release;
    FMOD_DSP_RESETCALLBACK reset;
    FMOD_DSP_SETPOSITIONCALLBACK setposition;
    FMOD_DSP_SETPARAMCALLBACK setparameter;
    FMOD_DSP_GETPARAMCALLBACK getparameter;
    int numparameters;
    const FMOD_DSP_PARAMETERDESC* paramdesc;
};

// Creation details of a sound. cbsize is our size tag (136), not sizeof.
struct FMOD_CREATESOUNDEXINFO
{
    int cbsize;
    unsigned int length;      // bytes of the resource (0: to its end); of memory with FMOD_OPENMEMORY
    unsigned int fileoffset;  // where the resource starts in its file
    int numchannels;
    int defaultfrequency;
    FMOD_SOUND_FORMAT format;
    unsigned int decodebuffersize;
    FMOD_SOUND_TYPE suggestedsoundtype;
    FMOD_SOUND_PCMREADCALLBACK pcmreadcallback;
    FMOD_SOUND_PCMSETPOSCALLBACK pcmsetposcallback;
    void* userdata;
    FMOD_FILE_OPENCALLBACK useropen;
    FMOD_FILE_CLOSECALLBACK userclose;
    FMOD_FILE_READCALLBACK userread;
    FMOD_FILE_SEEKCALLBACK userseek;
};
constexpr int kFMODCreateSoundExInfoSizeTag = 136;

FMOD_RESULT FMOD_Memory_Initialize(void* poolmem, int poollen, FMOD_MEMORY_ALLOCCALLBACK useralloc,
                                   FMOD_MEMORY_REALLOCCALLBACK userrealloc, FMOD_MEMORY_FREECALLBACK userfree,
                                   FMOD_MEMORY_TYPE memtypeflags);
FMOD_RESULT FMOD_Debug_SetLevel(unsigned int level);
FMOD_RESULT FMOD_System_Create(FMOD::System** system);

namespace FMOD
{
// The clock the null and recording outputs mix by, in seconds; the engine
// installs its own (the default is the monotonic clock).
typedef double (*OutputClock)(void* userdata);

class System
{
public:
    FMOD_RESULT release();
    FMOD_RESULT setOutput(FMOD_OUTPUTTYPE output);
    FMOD_RESULT getOutput(FMOD_OUTPUTTYPE* output);
    FMOD_RESULT getNumDrivers(int* numdrivers);
    FMOD_RESULT getDriver(int* driver);
    FMOD_RESULT setDriver(int driver);
    FMOD_RESULT getDriverCaps(int id, FMOD_CAPS* caps, int* controlpaneloutputrate,
                              FMOD_SPEAKERMODE* controlpanelspeakermode);
    FMOD_RESULT setSpeakerMode(FMOD_SPEAKERMODE speakermode);
    FMOD_RESULT getSpeakerMode(FMOD_SPEAKERMODE* speakermode);
    FMOD_RESULT setDSPBufferSize(unsigned int bufferlength, int numbuffers);
    FMOD_RESULT getDSPBufferSize(unsigned int* bufferlength, int* numbuffers);
    FMOD_RESULT setSoftwareFormat(int samplerate, FMOD_SOUND_FORMAT format, int numoutputchannels,
                                  int maxinputchannels, int resamplemethod);
    FMOD_RESULT getSoftwareFormat(int* samplerate, FMOD_SOUND_FORMAT* format, int* numoutputchannels,
                                  int* maxinputchannels, int* resamplemethod, int* bits);
    FMOD_RESULT setSoftwareChannels(int numsoftwarechannels);
    FMOD_RESULT setStreamBufferSize(unsigned int filebuffersize, FMOD_TIMEUNIT filebuffersizetype);
    FMOD_RESULT setFileSystem(FMOD_FILE_OPENCALLBACK useropen, FMOD_FILE_CLOSECALLBACK userclose,
                              FMOD_FILE_READCALLBACK userread, FMOD_FILE_SEEKCALLBACK userseek, void* userasyncread,
                              void* userasynccancel, int blockalign);
    FMOD_RESULT setCallback(FMOD_SYSTEM_CALLBACK callback);
    FMOD_RESULT set3DRolloffCallback(FMOD_3D_ROLLOFFCALLBACK callback);
    FMOD_RESULT set3DSettings(float dopplerscale, float distancefactor, float rolloffscale);
    FMOD_RESULT set3DListenerAttributes(int listener, const FMOD_VECTOR* pos, const FMOD_VECTOR* vel,
                                        const FMOD_VECTOR* forward, const FMOD_VECTOR* up);
    FMOD_RESULT get3DListenerAttributes(int listener, FMOD_VECTOR* pos, FMOD_VECTOR* vel, FMOD_VECTOR* forward,
                                        FMOD_VECTOR* up);
    FMOD_RESULT init(int maxchannels, FMOD_INITFLAGS flags, void* extradriverdata);
    FMOD_RESULT close();
    FMOD_RESULT update();
    FMOD_RESULT getMasterChannelGroup(ChannelGroup** channelgroup);
    FMOD_RESULT createChannelGroup(const char* name, ChannelGroup** channelgroup);
    FMOD_RESULT createDSP(const FMOD_DSP_DESCRIPTION* description, DSP** dsp);
    // A built-in unit; FMOD_ERR_PLUGIN_MISSING for a type the kit lacks.
    FMOD_RESULT createDSPByType(FMOD_DSP_TYPE type, DSP** dsp);
    // A 3D reverb: fully heard within its minimum distance of the listener,
    // fading linearly to nothing at its maximum. Reverbs are fed the mix of
    // the previous block and their sound joins the master group's output,
    // or, once its "SFX Reverb" unit is connected below the master head, that
    // group's mix.
    FMOD_RESULT createReverb(Reverb** reverb);
    FMOD_RESULT createSound(const char* name_or_data, FMOD_MODE mode, FMOD_CREATESOUNDEXINFO* exinfo,
                            Sound** sound);
    FMOD_RESULT playSound(int channelid, Sound* sound, bool paused, Channel** channel);
    FMOD_RESULT playDSP(int channelid, DSP* dsp, bool paused, Channel** channel);
    FMOD_RESULT getDSPClock(unsigned int* hi, unsigned int* lo);
    FMOD_RESULT getChannelsPlaying(int* channels);
    FMOD_RESULT setUserData(void* userdata);
    FMOD_RESULT getUserData(void** userdata);

    // Our additions: the clock of the null and recording outputs, and the
    // recording output's log (one line per start, stop and playing channel
    // of each mixed block, and per update each playing channel's volume and
    // pitch), taken and cleared.
    FMOD_RESULT setOutputClock(OutputClock clock, void* userdata);
    FMOD_RESULT takeRecordingLog(char* buffer, unsigned int capacity, unsigned int* length);
    // Starts opening the device of FMOD_OUTPUTTYPE_DEFERRED (once; later
    // calls and other outputs do nothing).
    FMOD_RESULT openDeferredOutput();
    // Whether the deferred device is still being opened (true) or in place,
    // or given up for the null output (false).
    FMOD_RESULT isOutputPending(bool* pending);

    struct Impl;
    Impl* impl = nullptr;
};

class Sound
{
public:
    FMOD_RESULT release();
    FMOD_RESULT getOpenState(FMOD_OPENSTATE* openstate, unsigned int* percentbuffered, bool* starving,
                             bool* diskbusy);
    FMOD_RESULT getNumSubSounds(int* numsubsounds);
    FMOD_RESULT getSubSound(int index, Sound** subsound);
    FMOD_RESULT getMode(FMOD_MODE* mode);
    FMOD_RESULT setMode(FMOD_MODE mode);
    FMOD_RESULT getLength(unsigned int* length, FMOD_TIMEUNIT lengthtype);
    FMOD_RESULT getDefaults(float* frequency, int* channels);
    FMOD_RESULT getFormat(FMOD_SOUND_TYPE* type, FMOD_SOUND_FORMAT* format, int* channels, int* bits);
    FMOD_RESULT setUserData(void* userdata);
    FMOD_RESULT getUserData(void** userdata);

    struct Impl;
    Impl* impl = nullptr;
};

class Channel
{
public:
    FMOD_RESULT stop();
    FMOD_RESULT setPaused(bool paused);
    FMOD_RESULT getPaused(bool* paused);
    FMOD_RESULT setVolume(float volume);
    FMOD_RESULT getVolume(float* volume);
    FMOD_RESULT setFrequency(float frequency);
    FMOD_RESULT getFrequency(float* frequency);
    FMOD_RESULT setPan(float pan);
    FMOD_RESULT setMute(bool mute);
    FMOD_RESULT getMute(bool* mute);
    FMOD_RESULT setPriority(int priority);
    FMOD_RESULT setMode(FMOD_MODE mode);
    FMOD_RESULT getMode(FMOD_MODE* mode);
    FMOD_RESULT setPosition(unsigned int position, FMOD_TIMEUNIT postype);
    FMOD_RESULT getPosition(unsigned int* position, FMOD_TIMEUNIT postype);
    FMOD_RESULT setDelay(FMOD_DELAYTYPE delaytype, unsigned int delayhi, unsigned int delaylo);
    FMOD_RESULT getDelay(FMOD_DELAYTYPE delaytype, unsigned int* delayhi, unsigned int* delaylo);
    FMOD_RESULT setChannelGroup(ChannelGroup* channelgroup);
    FMOD_RESULT getChannelGroup(ChannelGroup** channelgroup);
    FMOD_RESULT set3DAttributes(const FMOD_VECTOR* pos, const FMOD_VECTOR* vel);
    FMOD_RESULT set3DConeOrientation(FMOD_VECTOR* orientation);
    FMOD_RESULT set3DConeSettings(float insideconeangle, float outsideconeangle, float outsidevolume);
    FMOD_RESULT set3DDopplerLevel(float level);
    FMOD_RESULT set3DMinMaxDistance(float mindistance, float maxdistance);
    FMOD_RESULT set3DPanLevel(float level);
    FMOD_RESULT set3DSpread(float angle);
    FMOD_RESULT setReverbProperties(const FMOD_REVERB_CHANNELPROPERTIES* prop);
    FMOD_RESULT getReverbProperties(FMOD_REVERB_CHANNELPROPERTIES* prop);
    FMOD_RESULT isPlaying(bool* isplaying);
    FMOD_RESULT setCallback(FMOD_CHANNEL_CALLBACK callback);
    FMOD_RESULT setUserData(void* userdata);
    FMOD_RESULT getUserData(void** userdata);
    FMOD_RESULT getCurrentSound(Sound** sound);

    struct Impl;
    Impl* impl = nullptr;
};

class ChannelGroup
{
public:
    FMOD_RESULT release();
    FMOD_RESULT addGroup(ChannelGroup* group);
    FMOD_RESULT getParentGroup(ChannelGroup** group);
    FMOD_RESULT setVolume(float volume);
    FMOD_RESULT getVolume(float* volume);
    FMOD_RESULT setMute(bool mute);
    FMOD_RESULT setPaused(bool paused);
    FMOD_RESULT addDSP(DSP* dsp, DSPConnection** connection);
    FMOD_RESULT getDSPHead(DSP** dsp);
    FMOD_RESULT getName(char* name, int namelen);
    FMOD_RESULT getNumChannels(int* numchannels);
    FMOD_RESULT getChannel(int index, Channel** channel);
    FMOD_RESULT getNumGroups(int* numgroups);
    FMOD_RESULT getGroup(int index, ChannelGroup** group);
    // Scales the playback rate of every channel below the group.
    FMOD_RESULT setPitch(float pitch);
    FMOD_RESULT getPitch(float* pitch);
    // Weighs which voices go virtual; it never changes the gain.
    FMOD_RESULT setAudibilityFactor(float factor);
    FMOD_RESULT getAudibilityFactor(float* factor);

    struct Impl;
    Impl* impl = nullptr;
};

class DSP
{
public:
    FMOD_RESULT release();
    FMOD_RESULT remove();
    FMOD_RESULT setBypass(bool bypass);
    FMOD_RESULT getBypass(bool* bypass);
    FMOD_RESULT setActive(bool active);
    FMOD_RESULT getActive(bool* active);
    FMOD_RESULT setUserData(void* userdata);
    FMOD_RESULT getUserData(void** userdata);
    FMOD_RESULT getInfo(char* name, unsigned int* version, int* channels, int* configwidth, int* configheight);
    FMOD_RESULT getNumInputs(int* numinputs);
    // The chain seen as a graph of units (see System.cpp).
    FMOD_RESULT getInput(int index, DSP** input, DSPConnection** connection);
    FMOD_RESULT getOutput(int index, DSP** output, DSPConnection** connection);
    FMOD_RESULT addInput(DSP* target, DSPConnection** connection);
    FMOD_RESULT disconnectAll(bool inputs, bool outputs);
    FMOD_RESULT setParameter(int index, float value);
    FMOD_RESULT getParameter(int index, float* value, char* valuestr, int valuestrlen);
    FMOD_RESULT getNumParameters(int* numparams);
    FMOD_RESULT getSystemObject(System** system);

    struct Impl;
    Impl* impl = nullptr;
};

// The level of one path through a unit: its wet path (the unit's output) or
// the dry path past it. A unit in a chain sounds wet × processed + dry × input.
class DSPConnection
{
public:
    FMOD_RESULT setMix(float volume);
    FMOD_RESULT getMix(float* volume);

    std::atomic<float>* level = nullptr;
};

class Reverb
{
public:
    FMOD_RESULT release();
    FMOD_RESULT set3DAttributes(const FMOD_VECTOR* position, float mindistance, float maxdistance);
    FMOD_RESULT get3DAttributes(FMOD_VECTOR* position, float* mindistance, float* maxdistance);
    FMOD_RESULT setProperties(const FMOD_REVERB_PROPERTIES* properties);
    FMOD_RESULT getProperties(FMOD_REVERB_PROPERTIES* properties);
    FMOD_RESULT setActive(bool active);
    FMOD_RESULT getActive(bool* active);

    struct Impl;
    Impl* impl = nullptr;
};
}  // namespace FMOD
