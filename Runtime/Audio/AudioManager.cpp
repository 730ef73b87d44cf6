/*
 * Runs the sound kit for the engine: it creates and configures one FMOD system, builds the channel
 * groups that carry the master volume, and drives mixers, listeners, sources and reverb zones from
 * per-frame updates. Components link themselves into intrusive lists held by the manager, and
 * Update walks those lists before it lets the kit process the frame. A restart closes the kit,
 * initialises the same system object again, then reloads clips, sources, filters and zones in that
 * order. Requests that arrive from inside the kit are kept as flags and carried out later in
 * Update. Pausing is tracked in ticks of the kit's clock so that scheduled starts can be shifted
 * by the time spent paused.
 */
#include "Runtime/Audio/AudioManager.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioCustomFilter.h"
#include "Runtime/Audio/AudioFilter.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioReverbZone.h"
#include "Runtime/Audio/mixer/AudioEffectPlugin.h"
#include "Runtime/Audio/mixer/AudioMixer.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/Audio/sound/SoundManager.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/File/FileVFS.h"
#include "Runtime/Utilities/Argv.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/Word.h"
#include "Runtime/VirtualFileSystem/VirtualFileSystem.h"

// Shared between the engine's updates and the master unit's mixing callback, hence the atomic
// operations. InitFMOD seeds the rate and tick, the callback advances the tick, Update refreshes
// rate and flags, and CloseFMOD clears flag bit 0.
AudioMasterDSPInternal g_AudioMasterDSPInternal;

namespace
{
constexpr const char* kAudioManagerFile = "Runtime/Audio/AudioManager";

// Fallback for GetAudioManagerPtr when the manager context holds no audio manager. The constructor
// sets it, so the manager built last wins.
AudioManager* gAudioManager = nullptr;
AudioManager::ConfigurationChangedHandler gConfigurationHandler = nullptr;
// The output type is applied at each initialisation, but the clock is handed over only when the
// system object is created. Changing the clock while a system exists therefore has no effect until
// MainThreadCleanup has released it.
FMOD_OUTPUTTYPE gOutputOverride = FMOD_OUTPUTTYPE_DEFERRED;
FMOD::OutputClock gOutputClock = nullptr;
void* gOutputClockUser = nullptr;

MemLabelId LabelForKitMemory(FMOD_MEMORY_TYPE type)
{
    // The switch compares the whole masked value rather than testing single bits, so a type that
    // combines several of these flags falls to the general label.
    switch (type & 0xFFFF)
    {
    case FMOD_MEMORY_STREAM_FILE:
    case FMOD_MEMORY_STREAM_DECODE: return kMemFMODStream;
    case FMOD_MEMORY_SAMPLEDATA: return kMemFMODSample;
    case FMOD_MEMORY_DSP_OUTPUTBUFFER: return kMemFMODExtraDSP;
    default: return kMemFMOD;
    }
}

// The kit's memory goes through the engine's labelled heap; the label must be
// known again when the block is freed, so it travels in front of the block.
struct KitBlockHeader
{
    MemLabelId label;
    // The size the kit asked for, without the header; the reallocation needs it to know how much
    // of the old block may be copied.
    uint32_t size;
    uint8_t pad[16 - sizeof(MemLabelId) - sizeof(uint32_t)];
};
// The heap returns 16-byte aligned memory and the kit receives the address just past the header,
// so a header of exactly 16 bytes keeps the kit's block aligned too.
static_assert(sizeof(KitBlockHeader) == 16);

void* FMODMemoryAlloc(unsigned int size, FMOD_MEMORY_TYPE type, const char*)
{
    MemLabelId label = LabelForKitMemory(type);
    // A request for 100 bytes allocates 116 and returns the address 16 bytes in. Every pointer the
    // kit passes back must come from here, because free and reallocate step back 16 bytes to find
    // the header.
    auto* header = static_cast<KitBlockHeader*>(
        malloc_internal(size_t(size) + sizeof(KitBlockHeader), 16, label, 0, kAudioManagerFile, 0));
    if (header == nullptr)
        return nullptr;
    header->label = label;
    header->size = size;
    return header + 1;
}

void FMODMemoryFree(void* pointer, FMOD_MEMORY_TYPE, const char*)
{
    if (pointer == nullptr)
        return;
    KitBlockHeader* header = static_cast<KitBlockHeader*>(pointer) - 1;
    free_alloc_internal(header, header->label);
}

// Moves the block every time, even when it shrinks, and the new block takes the label of the type
// passed now. If the allocation fails the old block stays valid and still belongs to the kit.
void* FMODMemoryRealloc(void* pointer, unsigned int size, FMOD_MEMORY_TYPE type, const char* source)
{
    if (pointer == nullptr)
        return FMODMemoryAlloc(size, type, source);
    KitBlockHeader* header = static_cast<KitBlockHeader*>(pointer) - 1;
    void* grown = FMODMemoryAlloc(size, type, source);
    if (grown == nullptr)
        return nullptr;
    // Copying the smaller of the two sizes stays inside both blocks: growing from 100 to 300
    // copies 100 bytes, and so does shrinking from 300 to 100.
    std::memcpy(grown, pointer, std::min(size, header->size));
    FMODMemoryFree(pointer, type, source);
    return grown;
}

// Opens a file for the kit through the engine's file layer. On success the accessor belongs to the
// handle until FMOD_FILE_Close destroys it; on failure it is destroyed here and the handle is left
// unwritten.
FMOD_RESULT FMOD_FILE_Open(const char* name, int, unsigned int* filesize, void** handle, void** userdata)
{
    void* memory = malloc_internal(sizeof(FileAccessor), 16, kMemAudio, 0, kAudioManagerFile, __LINE__);
    if (memory == nullptr)
        return FMOD_ERR_MEMORY;
    auto* file = new (memory) FileAccessor;
    LudraStr path = PathToAbsolutePath(name);
    if (!file->Open(path.c_str(), kReadPermission, kFileAutoBehaviorNone))
    {
        file->~FileAccessor();
        free_alloc_internal(file, kMemAudio);
        return FMOD_ERR_FILE_NOTFOUND;
    }
    // The kit takes a 32-bit size, so a larger file is reported as 4294967295 bytes instead of a
    // wrapped, much smaller number.
    if (filesize != nullptr)
        *filesize = unsigned(std::min<UInt64>(file->Size(), 0xFFFFFFFFu));
    *handle = file;
    if (userdata != nullptr)
        *userdata = nullptr;
    return FMOD_OK;
}

FMOD_RESULT FMOD_FILE_Close(void* handle, void*)
{
    if (handle == nullptr)
        return FMOD_ERR_FILE_BAD;
    auto* file = static_cast<FileAccessor*>(handle);
    // The result is kept first because the accessor is destroyed and freed whether or not closing
    // succeeded. The handle is dead after this call even when an error is returned.
    bool closed = file->Close();
    file->~FileAccessor();
    free_alloc_internal(file, kMemAudio);
    return closed ? FMOD_OK : FMOD_ERR_FILE_BAD;
}

FMOD_RESULT FMOD_FILE_Read(void* handle, void* buffer, unsigned int sizebytes, unsigned int* bytesread, void*)
{
    if (handle == nullptr)
        return FMOD_ERR_INTERNAL;
    UInt64 actual = 0;
    if (!static_cast<FileAccessor*>(handle)->Read(sizebytes, buffer, &actual))
        return FMOD_ERR_FILE_BAD;
    // The count is stored before the end-of-file test, so a short read still tells how much
    // arrived: asking for 4096 bytes with 1000 left gives a count of 1000 together with
    // FMOD_ERR_FILE_EOF.
    if (bytesread != nullptr)
        *bytesread = unsigned(actual);
    return actual < sizebytes ? FMOD_ERR_FILE_EOF : FMOD_OK;
}

FMOD_RESULT FMOD_FILE_Seek(void* handle, unsigned int pos, void*)
{
    if (handle == nullptr)
        return FMOD_ERR_INTERNAL;
    return static_cast<FileAccessor*>(handle)->Seek(pos, kFileOriginBegin) ? FMOD_OK : FMOD_ERR_FILE_BAD;
}

// The kit's 3D rolloff: the attenuation of the source a channel plays for.
float ChannelRolloff(FMOD::Channel* channel, float distance)
{
    return AudioSource::rolloffCallback(channel, distance);
}

// A command-line option read as a decimal integer, 0 when absent or empty.
unsigned int DecimalOption(const char* name)
{
    if (!HasARGV(name))
        return 0;
    LudraStr value = GetFirstValueForARGV(name);
    // Parsing stops at the first character that is not a digit, so "3x" yields 3 and "x" yields 0.
    return value.empty() ? 0 : unsigned(std::strtoul(value.c_str(), nullptr, 10));
}

// Approximates log2 by reading the exponent from the float's bits and fitting a cubic to the
// mantissa. The cubic gives 0 at f = 0 and about 1 at f = 1, so the pieces meet at powers of two.
// For 0.75 the exponent is -1 and f is 0.5, which gives about -0.415. Zero yields a finite -127,
// and the sign bit is ignored.
float FastLog2(float x)
{
    uint32_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    int exponent = int((bits >> 23) & 0xFF) - 127;
    uint32_t mantissaBits = (bits & 0x7FFFFFu) | 0x3F800000u;
    float mantissa;
    std::memcpy(&mantissa, &mantissaBits, sizeof mantissa);
    float f = mantissa - 1.0f;
    return float(exponent) + 1.4379071f * f + f * f * (0.19438113f * f - 0.6322882f);
}

// Approximates 2 to the power y with a quadratic for the fraction and ldexp for the whole part.
// Rounding down keeps r within 0 to 1 for negative input too: -0.5 splits into -1 and 0.5, giving
// about 1.4206 / 2 = 0.710.
float FastPow2(float y)
{
    float i = std::floor(y);
    float r = y - i;
    float fraction = 1.0f + 0.6822701f * r + 0.31772992f * r * r;
    return std::ldexp(fraction, int(i));
}
}  // namespace

// Logs a failed call and returns false, leaving the decision to the caller; many callers here
// ignore the result and carry on. It does not touch the manager's last-error fields, unlike
// ValidateFMODResult.
bool CheckFMODCall(FMOD_RESULT result, const char* sourceFile, const char* callText, std::source_location where)
{
    if (result == FMOD_OK)
        return true;
    ErrorString(Format("%s(%d) : Error executing %s (%s)", sourceFile, int(where.line()), callText,
                       FMOD_ErrorString(result))
                    .c_str(),
                where);
    return false;
}

bool IsAudioDisabled()
{
    AudioManager* manager = GetAudioManagerPtr();
    // A missing manager counts as disabled, so callers need no separate null test.
    return manager == nullptr || manager->IsAudioDisabled();
}

// Turns a scheduled time into a clock tick. A positive time is a point on a timeline that excludes
// pauses, so the paused ticks are added; zero or a negative time is a delay from now. At 48000 Hz,
// 2.0 with 4800 paused ticks gives 100800, and -0.5 at tick 96000 gives 120000.
uint64_t ScheduledStartClock(double time, uint64_t now, int outputRate, uint64_t pauseTicks)
{
    // Beyond the clock's range a start simply never comes; the conversion
    // itself must stay defined.
    auto ticks = [&](double seconds) {
        const double product = seconds * double(outputRate);
        // The cap lies a little below 2^64, about 1.845e19, which leaves room to add the current
        // clock or the paused ticks without wrapping. A NaN fails the comparison and takes the cap
        // as well.
        return product < 1.8e19 ? uint64_t(product) : uint64_t(1.8e19);
    };
    if (time > 0.0)
        return pauseTicks + ticks(time);
    return now + ticks(-time);
}

// Computes 1 - (1 - accuracy)^(1 / numSamples): the factor k for which repeating v += k * (target
// - v) numSamples times covers the given share of the distance. For 0.75 in 2 samples, log2(0.25)
// / 2 is -1, so k is 0.5, and two halvings leave a quarter. With no samples the factor is 1, an
// immediate jump.
float AudioMeasurement_GetTimeConstant(float accuracy, float numSamples)
{
    if (numSamples <= 0.0f)
        return 1.0f;
    // The lower bound matters for sample counts below 1: full accuracy gives -127 from FastLog2,
    // and half a sample would double that to -254.
    float y = std::max(FastLog2(1.0f - accuracy) / numSamples, -127.0f);
    return 1.0f - FastPow2(y);
}

FMOD_RESULT AudioMasterDSPProcessCallback(FMOD_DSP_STATE*, float* inbuffer, float* outbuffer, unsigned int length,
                                          int inchannels, int)
{
    // The tick counts frames, not single values: a stereo block of 1024 frames advances it by 1024
    // while 2048 floats are copied. The audio itself passes through unchanged.
    g_AudioMasterDSPInternal.dspTick.fetch_add(length);
    std::memcpy(outbuffer, inbuffer, size_t(length) * size_t(inchannels) * sizeof(float));
    return FMOD_OK;
}

void AudioManager::RegisterClass()
{
    RegisterObjectClass<AudioManager>("AudioManager", false);
}

void RegisterClass_AudioManager()
{
    RegisterInitializeClassCallback(ClassID_AudioManager, &AudioManager::RegisterClass, nullptr, nullptr, nullptr);
}

const ObjectTransferRedirects<AudioManager> AudioManager::kTransferRedirects;

AudioManager& GetAudioManager()
{
    // Dereferences without a test, so call it only where a manager is known to exist; elsewhere
    // use GetAudioManagerPtr.
    return *GetAudioManagerPtr();
}

AudioManager* GetAudioManagerPtr()
{
    auto* manager = static_cast<AudioManager*>(GetManagerPtrFromContext(ManagerContext::kAudioManager));
    return manager != nullptr ? manager : gAudioManager;
}

AudioManager::AudioManager(MemLabelId label, ObjectCreationMode mode) : Super(label, mode)
{
    gAudioManager = this;
}

AudioManager::~AudioManager()
{
    // A newer manager may have taken the pointer over, and destroying the older one must not clear
    // it. The kit is not shut down here; MainThreadCleanup does that and has to run first.
    if (gAudioManager == this)
        gAudioManager = nullptr;
}

void AudioManager::SetConfigurationChangedHandler(ConfigurationChangedHandler handler)
{
    // There is one handler at a time: a new one replaces the last, and null turns the notification
    // off.
    gConfigurationHandler = handler;
}

void AudioManager::SetOutputOverride(FMOD_OUTPUTTYPE output, FMOD::OutputClock clock, void* clockUser)
{
    gOutputOverride = output;
    gOutputClock = clock;
    gOutputClockUser = clockUser;
}

template <class TransferFunction>
void AudioManager::Transfer(TransferFunction& transfer)
{
    // The strings, not the member names, label the transferred fields: m_RolloffScale goes under
    // "Rolloff Scale", for instance. Renaming a member must leave its string alone.
    Super::Transfer(transfer);
    transfer.Transfer(m_Volume, "m_Volume", 2048);
    transfer.Transfer(m_RolloffScale, "Rolloff Scale");
    transfer.Transfer(m_DopplerFactor, "Doppler Factor");
    transfer.Transfer(m_DefaultSpeakerMode, "Default Speaker Mode");
    transfer.Transfer(m_SampleRate, "m_SampleRate");
    transfer.Transfer(m_DSPBufferSize, "m_DSPBufferSize");
    transfer.Transfer(m_VirtualVoiceCount, "m_VirtualVoiceCount");
    transfer.Transfer(m_RealVoiceCount, "m_RealVoiceCount");
    transfer.Transfer(m_DisableAudio, "m_DisableAudio");
    transfer.Align();
}

void AudioManager::CheckConsistency()
{
    Super::CheckConsistency();
    // A NaN fails every comparison; it takes the setting's default.
    auto clampFloat = [](float& value, float low, float high, float fallback) {
        value = std::isnan(value) ? fallback : std::clamp(value, low, high);
    };
    clampFloat(m_Volume, 0.0f, 1.0f, 1.0f);
    clampFloat(m_RolloffScale, 0.0f, 10.0f, 1.0f);
    clampFloat(m_DopplerFactor, 0.0f, 10.0f, 1.0f);
    m_DefaultSpeakerMode = std::clamp(m_DefaultSpeakerMode, 1, 7);
    // Zero is a permitted value for the sample rate and the buffer size because InitNormal reads
    // it as "keep what the driver or the kit uses". The voice counts start at 1 instead, having no
    // such meaning for zero.
    m_SampleRate = std::clamp(m_SampleRate, 0, 96000);
    m_DSPBufferSize = std::clamp(m_DSPBufferSize, 0, 8192);
    m_VirtualVoiceCount = std::clamp(m_VirtualVoiceCount, 1, 4095);
    m_RealVoiceCount = std::clamp(m_RealVoiceCount, 1, 255);
}

// For steps whose failure ends the initialisation: it logs the error and also keeps its text and
// code in the manager. A later success does not clear them, so they describe the last failure, not
// the present state.
bool AudioManager::ValidateFMODResult(FMOD_RESULT result, const char* message)
{
    if (result == FMOD_OK)
        return true;
    m_LastErrorText = FMOD_ErrorString(result);
    m_LastErrorCode = result;
    ErrorString(std::string(message) + m_LastErrorText);
    return false;
}

// Brings the kit up, from creating the system to building the group tree, and returns false at the
// first essential step that fails. Only a failed creation resets m_FMODSystem, so after a false
// result the system may exist while groups are still null; AwakeFromLoad tests the groups it uses
// for that reason.
bool AudioManager::InitFMOD()
{
    if (m_DisableAudio)
        return false;
    FMOD_Debug_SetLevel(DecimalOption("fmoddebuglevel"));
    // The system object survives CloseFMOD, so a restart skips this block and goes straight to
    // InitNormal.
    if (m_FMODSystem == nullptr)
    {
        // The memory functions must be in place before the system is created. A block from another
        // allocator would have no header in front of it for FMODMemoryFree to read.
        FMOD_Memory_Initialize(nullptr, 0, &FMODMemoryAlloc, &FMODMemoryRealloc, &FMODMemoryFree, FMOD_MEMORY_ALL);
        if (!ValidateFMODResult(FMOD_System_Create(&m_FMODSystem), "FMOD failed to initialize ... "))
        {
            m_FMODSystem = nullptr;
            return false;
        }
        m_FMODSystem->setFileSystem(&FMOD_FILE_Open, &FMOD_FILE_Close, &FMOD_FILE_Read, &FMOD_FILE_Seek, nullptr,
                                    nullptr, -1);
        if (gOutputClock != nullptr)
            m_FMODSystem->setOutputClock(gOutputClock, gOutputClockUser);
    }
    if (!InitNormal())
        return false;
    FMOD::System& system = *m_FMODSystem;
    const char* const groupsMessage = "FMOD failed to setup channel groups ... ";
    if (!ValidateFMODResult(system.setStreamBufferSize(64000, 0x4), "FMOD failed to initialize ... "))
        return false;
    if (!ValidateFMODResult(system.setCallback(&AudioManager::systemCallback), "FMOD failed to setup system callbacks ... "))
        return false;
    if (!ValidateFMODResult(system.set3DRolloffCallback(&ChannelRolloff),
                            "FMOD failed to setup channel callbacks ... "))
        return false;
    if (!ValidateFMODResult(system.getMasterChannelGroup(&m_ChannelGroup_FMODMaster), groupsMessage))
        return false;
    int rate = 0;
    system.getSoftwareFormat(&rate, nullptr, nullptr, nullptr, nullptr, nullptr);
    g_AudioMasterDSPInternal.sampleRate = rate;
    unsigned hi = 0, lo = 0;
    system.getDSPClock(&hi, &lo);
    // Starting from the kit's own clock puts the counter on the same timeline. It is assigned
    // before the master unit is connected, so it cannot overwrite ticks the callback has already
    // added.
    g_AudioMasterDSPInternal.dspTick = (uint64_t(hi) << 32) | lo;

    FMOD_DSP_DESCRIPTION master{};
    std::snprintf(master.name, sizeof master.name, "MasterDSP");
    master.read = &AudioMasterDSPProcessCallback;
    master.userdata = &g_AudioMasterDSPInternal;
    // Failure here is only logged; initialisation goes on without the master unit, unlike the
    // groups below.
    if (CheckFMODCall(system.createDSP(&master, &m_MasterDSP), kAudioManagerFile, "system->createDSP(&masterDSPDesc, &masterDSP)"))
        CheckFMODCall(m_ChannelGroup_FMODMaster->addDSP(m_MasterDSP, nullptr), kAudioManagerFile,
                      "m_ChannelGroup_FMODMaster->addDSP(masterDSP, NULL)");

    if (!ValidateFMODResult(system.createChannelGroup("FX_IgnoreVol", &m_ChannelGroup_FX_IgnoreVolume), groupsMessage) ||
        !ValidateFMODResult(system.createChannelGroup("FX_UseVol", &m_ChannelGroup_FX_UseVolume), groupsMessage) ||
        !ValidateFMODResult(system.createChannelGroup("NoFX_IgnoreVol", &m_ChannelGroup_NoFX_IgnoreVolume),
                            groupsMessage) ||
        !ValidateFMODResult(system.createChannelGroup("NoFX_UseVol", &m_ChannelGroup_NoFX_UseVolume), groupsMessage))
        return false;
    // Both "UseVol" groups feed the "IgnoreVol" group of their branch, which feeds the master. The
    // manager's volume is set on the "UseVol" groups alone, so sounds placed directly in an
    // "IgnoreVol" group escape it. Filters hung on "FX_IgnoreVol" act on both FX groups and leave
    // the NoFX branch untouched.
    if (!ValidateFMODResult(m_ChannelGroup_FMODMaster->addGroup(m_ChannelGroup_FX_IgnoreVolume), groupsMessage) ||
        !ValidateFMODResult(m_ChannelGroup_FX_IgnoreVolume->addGroup(m_ChannelGroup_FX_UseVolume), groupsMessage) ||
        !ValidateFMODResult(m_ChannelGroup_FMODMaster->addGroup(m_ChannelGroup_NoFX_IgnoreVolume), groupsMessage) ||
        !ValidateFMODResult(m_ChannelGroup_NoFX_IgnoreVolume->addGroup(m_ChannelGroup_NoFX_UseVolume), groupsMessage))
        return false;
    // Needs the groups to be attached already, as it looks for its target two levels below the
    // master's head.
    FixMasterGroupRouting();
    // Stores the requested settings over the ones InitNormal adapted to the driver. If a requested
    // speaker mode of 6 stayed recorded as the driver's 2, ConfigurationDiffers would report a
    // change on each AwakeFromLoad and restart the kit for nothing.
    m_ActiveConfig = {m_DefaultSpeakerMode, m_SampleRate, m_DSPBufferSize, m_VirtualVoiceCount, m_RealVoiceCount};
    void* memory = malloc_internal(sizeof(SoundManager), 16, kMemAudio, 0, __FILE__, __LINE__);
    // Built in memory from the labelled heap, so CloseFMOD must call the destructor itself and
    // free the block with the same label rather than use delete.
    m_SoundManager = new (memory) SoundManager;
    if (GetAudioScriptFilterHooks() != nullptr)
    {
        void* buffers = malloc_internal(sizeof(AudioScriptBufferManager), 16, kMemAudio, 0, __FILE__, __LINE__);
        m_ScriptBufferManager = new (buffers) AudioScriptBufferManager;
    }
    return true;
}

// Chooses the output and applies speaker mode, buffer size, mixing format and voice count, then
// opens the system. The kit takes these settings only before init, so a new one belongs above that
// call.
bool AudioManager::InitNormal()
{
    FMOD::System& system = *m_FMODSystem;
    system.setOutput(gOutputOverride);
    int drivers = 0;
    if (!ValidateFMODResult(system.getNumDrivers(&drivers), "FMOD failed to get number of drivers ... "))
        return false;
    // A machine without sound devices still gets a working system that plays to nothing, so the
    // rest of the engine needs no special case.
    if (drivers == 0 &&
        !ValidateFMODResult(system.setOutput(FMOD_OUTPUTTYPE_NOSOUND), "FMOD failed to initialize nosound device ... "))
        return false;
    int driver = 0;
    system.getDriver(&driver);
    if (!ValidateFMODResult(system.getDriverCaps(driver, &m_DriverCaps, nullptr, &m_DriverSpeakerMode),
                            "FMOD failed to get driver capabilities ... "))
        return false;
    m_ActiveConfig = {m_DefaultSpeakerMode, m_SampleRate, m_DSPBufferSize, m_VirtualVoiceCount, m_RealVoiceCount};
    // Compares the modes by their numeric order and only ever lowers the request: a driver mode of
    // 2 turns a requested 6 into 2, while a driver mode of 6 leaves a requested 2 alone. The SRS
    // matrix mode is exempt and is passed on as asked.
    if (m_DriverSpeakerMode < m_ActiveConfig.speakerMode && m_ActiveConfig.speakerMode != FMOD_SPEAKERMODE_SRS5_1_MATRIX)
        m_ActiveConfig.speakerMode = m_DriverSpeakerMode;
    FMOD_INITFLAGS flags = HasARGV("fmodprofiler") ? FMOD_INIT_ENABLE_PROFILE : FMOD_INIT_NORMAL;
    // The session settings of the platform's audio session travel as the
    // driver data; this kit reads none of them.
    FMOD_RESULT result = system.setSpeakerMode(m_ActiveConfig.speakerMode);
    if (result != FMOD_OK)
    {
        WarningString("FMOD could not set speaker mode to the one specified in the project settings. Falling back to "
                      "stereo.");
        result = system.setSpeakerMode(FMOD_SPEAKERMODE_STEREO);
    }
    if (!ValidateFMODResult(result, "FMOD failed to set speaker mode ... "))
        return false;
    if (m_DSPBufferSize != 0)
    {
        unsigned length = 0;
        int buffers = 0;
        // The current values are read first so that the number of buffers can be handed back
        // unchanged; the project sets only the length.
        if (!ValidateFMODResult(system.getDSPBufferSize(&length, &buffers), "FMOD failed to get DSP Buffer size ... "))
            return false;
        if (!ValidateFMODResult(system.setDSPBufferSize(unsigned(m_DSPBufferSize), buffers),
                                "FMOD failed to set DSP Buffer size ... "))
            return false;
    }
    int driverRate = 0;
    FMOD_SOUND_FORMAT format = FMOD_SOUND_FORMAT_NONE;
    int resampler = 0;
    if (!ValidateFMODResult(system.getSoftwareFormat(&driverRate, &format, nullptr, nullptr, &resampler, nullptr),
                            "FMOD failed to get driver capabilities ... "))
        return false;
    // A project rate of 0 means the driver's rate. A rate the kit rejects is replaced by the
    // driver's as well, so an unsupported project setting does not cost the game its sound.
    int rate = m_SampleRate != 0 ? m_SampleRate : driverRate;
    result = system.setSoftwareFormat(rate, format, 0, 8, resampler);
    if (result == FMOD_ERR_INVALID_PARAM)
        result = system.setSoftwareFormat(driverRate, format, 0, 8, resampler);
    if (!ValidateFMODResult(result, "FMOD failed to get driver capabilities ... "))
        return false;
    // Sets how many voices are really mixed, while init below receives the larger pool of channels
    // that can exist, some of them virtual.
    system.setSoftwareChannels(m_RealVoiceCount);
    result = system.init(m_VirtualVoiceCount, flags, nullptr);
    // Profiling opens a network socket, which can fail when the port is taken. Sound matters more,
    // so the system is opened again without it, and m_ProfilerEnabled then ends up false.
    if (result == FMOD_ERR_NET_SOCKET_ERROR)
    {
        flags = FMOD_INIT_NORMAL;
        result = system.init(m_VirtualVoiceCount, flags, nullptr);
    }
    // Last resort: silent output keeps the system and its clock usable when the device does not
    // open.
    if (result != FMOD_OK)
    {
        ErrorString("FMOD failed to initialize the output device, attempting to initialize the null output.");
        system.setOutput(FMOD_OUTPUTTYPE_NOSOUND);
        result = system.init(m_VirtualVoiceCount, flags, nullptr);
    }
    if (!ValidateFMODResult(result, "FMOD failed to initialize ... "))
        return false;
    m_ProfilerEnabled = flags == FMOD_INIT_ENABLE_PROFILE;
    system.isOutputPending(&m_OutputPending);
    // UpdatePendingOutput counts updates from zero after every initialisation, so a restart waits
    // again before opening a deferred device.
    m_UpdatesWhilePending = 0;
    return true;
}

// Builds a sound whose data comes from a download through the AudioClip callbacks. The first
// argument to the kit is not a file name but the download pointer itself, passed through to the
// open callback, and userdata carries it too.
FMOD::Sound* AudioManager::CreateFMODSoundFromWWW(WWW* download, FMOD_SOUND_TYPE type, FMOD_SOUND_FORMAT format,
                                                  int frequency, int channels, bool realtime, bool compressed)
{
    if (m_FMODSystem == nullptr)
        return nullptr;
    FMOD_MODE mode = type == FMOD_SOUND_TYPE_MPEG ? 0x8052 : 0x2000052;
    // Streaming takes precedence: with both realtime and compressed set, the result is a stream.
    mode |= realtime ? FMOD_CREATESTREAM : compressed ? FMOD_CREATECOMPRESSEDSAMPLE : FMOD_CREATESAMPLE;
    // Raw data has no header to read, so the channels, frequency and format given in the info
    // block decide how it is interpreted.
    if (type == FMOD_SOUND_TYPE_RAW)
        mode |= FMOD_OPENRAW;
    FMOD_CREATESOUNDEXINFO info{};
    info.cbsize = kFMODCreateSoundExInfoSizeTag;
    info.decodebuffersize = 16384;
    info.suggestedsoundtype = type;
    info.numchannels = channels;
    info.defaultfrequency = frequency;
    info.format = format;
    info.userdata = download;
    info.useropen = &AudioClip::WWWOpen;
    info.userclose = &AudioClip::WWWClose;
    info.userread = &AudioClip::WWWRead;
    info.userseek = &AudioClip::WWWSeek;
    return CreateLegacySound(reinterpret_cast<const char*>(download), mode, info);
}

FMOD::Sound* AudioManager::CreateFMODSoundFromMovie(AudioClip* clip)
{
    if (m_FMODSystem == nullptr)
        return nullptr;
    FMOD_CREATESOUNDEXINFO info{};
    info.cbsize = kFMODCreateSoundExInfoSizeTag;
    // The amount of movie audio is not known here, so the length is the largest 32-bit value.
    // There is no file behind this sound; pcmread supplies the samples and finds its clip through
    // userdata.
    info.length = 0xFFFFFFFFu;
    info.decodebuffersize = 4096;
    info.format = FMOD_SOUND_FORMAT_PCM16;
    info.defaultfrequency = 22050;
    info.numchannels = 1;
    info.pcmreadcallback = &AudioClip::pcmread;
    info.userdata = clip;
    return CreateLegacySound(nullptr, 0x20004D2, info);
}

// Common end of the two functions above. A failure is kept in the last-error fields without a log
// line and gives null, so the caller decides whether to report it.
FMOD::Sound* AudioManager::CreateLegacySound(const char* name, FMOD_MODE mode, FMOD_CREATESOUNDEXINFO& info)
{
    FMOD::Sound* sound = nullptr;
    FMOD_RESULT result = m_FMODSystem->createSound(name, mode, &info, &sound);
    if (result != FMOD_OK)
    {
        m_LastErrorText = FMOD_ErrorString(result);
        m_LastErrorCode = result;
        return nullptr;
    }
    // Looping is switched off whatever the mode passed at creation said.
    sound->setMode(FMOD_LOOP_OFF);
    return sound;
}

// The deferred device starts opening once the first frame is done (at the
// second update), so a start never waits for it; a device that cannot open
// reports like one that failed at start-up.
void AudioManager::UpdatePendingOutput()
{
    if (!m_OutputPending)
        return;
    // The equality test makes the open request happen once per wait: the counter moves on to 3
    // while the device is still opening, and later updates merely poll.
    if (++m_UpdatesWhilePending == 2)
        m_FMODSystem->openDeferredOutput();
    m_FMODSystem->isOutputPending(&m_OutputPending);
    if (m_OutputPending)
        return;
    // A device that opened still reports the deferred type, whereas another type shows that the
    // kit fell back. Starting from the deferred value means that a query which leaves it unwritten
    // raises no false report.
    FMOD_OUTPUTTYPE output = FMOD_OUTPUTTYPE_DEFERRED;
    m_FMODSystem->getOutput(&output);
    if (output != FMOD_OUTPUTTYPE_DEFERRED)
        ErrorString("FMOD failed to initialize the output device, attempting to initialize the null output.");
}

void AudioManager::FixMasterGroupRouting()
{
    if (m_FMODSystem == nullptr || m_ChannelGroup_FMODMaster == nullptr)
        return;
    m_FMODSystem->update();
    FMOD::DSP* dspMaster = nullptr;
    if (!CheckFMODCall(m_ChannelGroup_FMODMaster->getDSPHead(&dspMaster), kAudioManagerFile,
                       "m_ChannelGroup_FMODMaster->getDSPHead(&dspMaster)") ||
        dspMaster == nullptr)
        return;
    // The 3D reverbs' unit plays into the master head's parent (the output)
    // until it is moved below the master, where the master's units and
    // volume then carry it.
    FMOD::DSP* dspMasterParent = nullptr;
    if (dspMaster->getOutput(0, &dspMasterParent, nullptr) != FMOD_OK || dspMasterParent == nullptr)
        return;
    // The target is the first input of the master head's first input. The same variable is reused
    // for both steps, and a missing unit at either one leaves the routing as it was.
    FMOD::DSP* dspTarget = nullptr;
    if (dspMaster->getInput(0, &dspTarget, nullptr) != FMOD_OK || dspTarget == nullptr)
        return;
    if (dspTarget->getInput(0, &dspTarget, nullptr) != FMOD_OK || dspTarget == nullptr)
        return;
    int numInputs = 0;
    if (!CheckFMODCall(dspMasterParent->getNumInputs(&numInputs), kAudioManagerFile,
                       "dspMasterParent->getNumInputs(&numInputs)"))
        return;
    for (int n = 0; n < numInputs; ++n)
    {
        FMOD::DSP* dspToBeRerouted = nullptr;
        if (!CheckFMODCall(dspMasterParent->getInput(n, &dspToBeRerouted, nullptr), kAudioManagerFile,
                           "dspMasterParent->getInput(n, &dspToBeRerouted, NULL)"))
            continue;
        char name[32] = {};
        if (!CheckFMODCall(dspToBeRerouted->getInfo(name, nullptr, nullptr, nullptr, nullptr), kAudioManagerFile,
                           "dspToBeRerouted->getInfo(namebuf, NULL, NULL, NULL, NULL)"))
            continue;
        // The unit is recognised by name, so other inputs of the output unit stay where they are.
        if (std::strcmp(name, "SFX Reverb") != 0)
            continue;
        // The arguments cut the unit's outputs and keep its inputs, so it still receives what it
        // should reverberate. Left connected to the old parent, it would be heard twice, once
        // there and once through the target.
        CheckFMODCall(dspToBeRerouted->disconnectAll(false, true), kAudioManagerFile,
                      "dspToBeRerouted->disconnectAll(false, true)");
        CheckFMODCall(dspTarget->addInput(dspToBeRerouted, nullptr), kAudioManagerFile,
                      "dspTarget->addInput(dspToBeRerouted, NULL)");
    }
}

namespace
{
// The script filter of every live script behaviour that has one.
template <class Fn>
void ForEachScriptFilter(Fn&& fn)
{
    const AudioScriptFilterHooks* hooks = GetAudioScriptFilterHooks();
    if (hooks == nullptr)
        return;
    std::vector<Object*> behaviours;
    Object::FindObjectsOfType(ClassID_KeltoBehaviour, &behaviours);
    for (Object* behaviour : behaviours)
    {
        if (AudioCustomFilter* filter = hooks->componentFilter(*static_cast<Ludra::Component*>(behaviour), false))
            fn(*filter);
    }
}
}  // namespace

// Takes down everything that depends on the running kit, dependants first: components release
// their units and channels before the groups go, and clips release sounds before the system
// closes. The system object itself is kept so that InitFMOD can open it again; MainThreadCleanup
// releases it.
void AudioManager::CloseFMOD()
{
    if (m_FMODSystem == nullptr)
        return;
    std::vector<Object*> components;
    // The bypass state lives in the kit's unit and would vanish with it. It is saved on the filter
    // so that ShutdownReinitializeAndReload can put it on the new unit.
    ForEachScriptFilter([](AudioCustomFilter& filter) {
        if (FMOD::DSP* dsp = filter.GetDSP())
            CheckFMODCall(dsp->getBypass(&filter.m_SavedBypassState), kAudioManagerFile,
                          "result = dsp->getBypass(&customFilter->m_SavedBypassState)");
    });
    // Objects are searched by type rather than through the manager's lists, which hold only
    // registered components. The search also works during MainThreadCleanup, which has emptied the
    // lists by then.
    Object::FindObjectsOfType(ClassID_AudioSource, &components);
    for (Object* source : components)
        static_cast<AudioSource*>(source)->Cleanup();
    components.clear();
    Object::FindObjectsOfType(ClassID_AudioListener, &components);
    for (Object* listener : components)
        static_cast<AudioListener*>(listener)->Cleanup();
    // Filters on objects with neither a source nor a listener hold units too,
    // and the kit frees every unit when it closes.
    components.clear();
    Object::FindObjectsOfType(ClassID_AudioFilter, &components);
    for (Object* filter : components)
        static_cast<AudioFilter*>(filter)->Cleanup();
    components.clear();
    Object::FindObjectsOfType(ClassID_AudioReverbZone, &components);
    for (Object* zone : components)
        static_cast<AudioReverbZone*>(zone)->Cleanup();
    components.clear();
    Object::FindObjectsOfType(ClassID_AudioMixer, &components);
    for (Object* mixer : components)
        static_cast<AudioMixer*>(mixer)->CleanupMemory();
    for (FMOD::ChannelGroup** group : {&m_ChannelGroup_FX_IgnoreVolume, &m_ChannelGroup_NoFX_IgnoreVolume,
                                       &m_ChannelGroup_FX_UseVolume, &m_ChannelGroup_NoFX_UseVolume})
    {
        // The null test covers an initialisation that stopped halfway, and clearing the pointer
        // prevents a second release if the kit is closed again.
        if (*group != nullptr)
            (*group)->release();
        *group = nullptr;
    }
    // The master group was obtained from the system rather than created here, so it is forgotten,
    // not released.
    m_ChannelGroup_FMODMaster = nullptr;
    std::vector<Object*> clips;
    Object::FindObjectsOfType(ClassID_AudioClip, &clips);
    for (Object* clip : clips)
        static_cast<AudioClip*>(clip)->Cleanup();
    if (m_SoundManager != nullptr)
    {
        m_SoundManager->~SoundManager();
        free_alloc_internal(m_SoundManager, kMemAudio);
        m_SoundManager = nullptr;
    }
    if (m_MasterDSP != nullptr)
        m_MasterDSP->release();
    m_MasterDSP = nullptr;
    m_FMODSystem->close();
    // No script filter runs once the kit is closed.
    if (m_ScriptBufferManager != nullptr)
    {
        m_ScriptBufferManager->~AudioScriptBufferManager();
        free_alloc_internal(m_ScriptBufferManager, kMemAudio);
        m_ScriptBufferManager = nullptr;
    }
    // Clears bit 0, which Update sets on each frame with a running kit; the other bits keep their
    // values.
    g_AudioMasterDSPInternal.flags = g_AudioMasterDSPInternal.flags.load() & ~1u;
}

// Restarts the kit on the same system object and rebuilds what CloseFMOD took down. Clips come
// before sources because sources play them, and the configuration handler runs last, when
// everything is back in place.
void AudioManager::ShutdownReinitializeAndReload()
{
    if (m_FMODSystem == nullptr)
        return;
    CloseFMOD();
    InitFMOD();
    std::vector<Object*> clips;
    Object::FindObjectsOfType(ClassID_AudioClip, &clips);
    for (Object* clip : clips)
        static_cast<AudioClip*>(clip)->Reload();
    std::vector<Object*> sources;
    Object::FindObjectsOfType(ClassID_AudioSource, &sources);
    for (Object* source : sources)
        static_cast<AudioSource*>(source)->AwakeFromLoad(kDefaultAwakeFromLoad);
    for (auto it = m_Listeners.begin(); it != m_Listeners.end(); ++it)
        (*it)->ApplyFilters();
    ForEachScriptFilter([](AudioCustomFilter& filter) {
        // Creates the unit anew if needed and restores the bypass state saved by CloseFMOD.
        if (FMOD::DSP* dsp = filter.GetOrCreateDSP())
            CheckFMODCall(dsp->setBypass(filter.m_SavedBypassState), kAudioManagerFile,
                          "dsp->setBypass(customFilter->m_SavedBypassState)");
    });
    for (auto it = m_ReverbZones.begin(); it != m_ReverbZones.end(); ++it)
        (*it)->Init();
    // Sets the flag directly instead of calling RequestConfigurationCallback, so a device change
    // noted earlier by systemCallback still reaches the handler as true, while a plain settings
    // change arrives as false.
    m_PendingConfigurationCallback = true;
    HandlePendingAudioConfigurationCallback();
}

void AudioManager::RequestConfigurationCallback(bool deviceWasChanged)
{
    m_PendingConfigurationCallback = true;
    // Several requests merge into one callback, and a device change stays recorded even if a later
    // request passes false.
    m_DeviceWasChanged = m_DeviceWasChanged || deviceWasChanged;
}

void AudioManager::HandlePendingAudioConfigurationCallback()
{
    if (!m_PendingConfigurationCallback)
        return;
    // Both flags are cleared before the handler runs, so a request made inside the handler is kept
    // rather than wiped out on return.
    m_PendingConfigurationCallback = false;
    bool deviceWasChanged = m_DeviceWasChanged;
    m_DeviceWasChanged = false;
    // The depth is read before it is raised: the first call sees 0 and a nested one 1, and both
    // reach the handler. A third level sees 2 and is refused, which ends a handler that changes
    // the configuration each time it is called.
    int depth = m_ConfigurationCallbackDepth++;
    if (depth < 2)
    {
        if (gConfigurationHandler != nullptr)
            gConfigurationHandler(deviceWasChanged);
    }
    else
    {
        ErrorString("It appears that OnAudioConfigurationChanged is being called recursively and therefore the calls "
                    "have been aborted after two recursions. Use the deviceWasChanged argument to only call "
                    "AudioSettings.SetConfiguration in response to device changes.");
    }
    --m_ConfigurationCallbackDepth;
}

// Called by the kit itself. When the device list changes it selects driver 0 and asks for the
// configuration callback, even if selecting the driver failed.
FMOD_RESULT AudioManager::systemCallback(FMOD::System* system, FMOD_SYSTEM_CALLBACKTYPE type, void*, void*)
{
    if (type != FMOD_SYSTEM_CALLBACKTYPE_DEVICELISTCHANGED)
        return FMOD_OK;
    int drivers = 0;
    FMOD_RESULT result = system->getNumDrivers(&drivers);
    if (result != FMOD_OK)
        return result;
    if (drivers == 0)
        return FMOD_ERR_OUTPUT_INIT;
    result = system->setDriver(0);
    AudioManager* manager = GetAudioManagerPtr();
    if (manager != nullptr)
        manager->RequestConfigurationCallback(true);
    if (result != FMOD_OK)
    {
        WarningString(Format("Default audio device was changed, but the audio system failed to initialize it (%s). "
                             "Attempting to reset sound system.",
                             FMOD_ErrorString(result))
                          .c_str());
        if (manager != nullptr)
            manager->m_ReloadRequested = true;
    }
    return result;
}

bool AudioManager::ConfigurationDiffers() const
{
    // Compares with the settings requested at the last initialisation. Volume, rolloff and doppler
    // are left out because AwakeFromLoad applies them to a running kit without a restart.
    return m_SampleRate != m_ActiveConfig.sampleRate || m_DSPBufferSize != m_ActiveConfig.dspBufferSize ||
           m_DefaultSpeakerMode != m_ActiveConfig.speakerMode ||
           m_VirtualVoiceCount != m_ActiveConfig.virtualVoiceCount ||
           m_RealVoiceCount != m_ActiveConfig.realVoiceCount;
}

// Starts the kit on the first load, restarts it when a setting that needs one has changed, then
// applies volume and 3D settings in either case, since a restart builds new groups that lack them.
void AudioManager::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Super::AwakeFromLoad(mode);
    if (m_DisableAudio)
        return;
    if (m_FMODSystem == nullptr)
    {
        InitFMOD();
        m_ListenerPaused = false;
        if (m_FMODSystem == nullptr)
            return;
    }
    else if (ConfigurationDiffers())
    {
        ShutdownReinitializeAndReload();
        if (m_FMODSystem == nullptr)
            return;
    }
    m_AppliedVolume = m_Volume;
    if (m_ChannelGroup_FX_UseVolume != nullptr)
        CheckFMODCall(m_ChannelGroup_FX_UseVolume->setVolume(m_Volume), kAudioManagerFile,
                      "m_ChannelGroup_FX_UseVolume->setVolume(m_Volume)");
    if (m_ChannelGroup_NoFX_UseVolume != nullptr)
        CheckFMODCall(m_ChannelGroup_NoFX_UseVolume->setVolume(m_Volume), kAudioManagerFile,
                      "m_ChannelGroup_NoFX_UseVolume->setVolume(m_Volume)");
    // The middle argument is the distance factor: 1 means one engine unit counts as one metre.
    CheckFMODCall(m_FMODSystem->set3DSettings(m_DopplerFactor, 1.0f, m_RolloffScale), kAudioManagerFile,
                  "m_FMODSystem->set3DSettings(m_DopplerFactor, 1, m_RolloffScale)");
}

// Runs one frame. Scheduled sources are handled before the source loop, so one that falls due is
// registered and updated in the same frame. Listeners come before sources because sources measure
// their distance to the listener's last position. The kit's own update follows, so it sees the new
// values.
void AudioManager::Update()
{
    if (m_FMODSystem == nullptr)
        return;
    TimeManager* time = GetTimeManagerPtr();
    const float deltaTime = time != nullptr ? time->GetDeltaTime() : 0.0f;
    for (auto it = m_Mixers.begin(); it != m_Mixers.end();)
    {
        AudioMixer& mixer = **it;
        ++it;
        mixer.Update(deltaTime);
    }
    ProcessScheduledSources();
    // Each update may unregister only its own object: step past it first.
    for (auto it = m_Listeners.begin(); it != m_Listeners.end();)
    {
        AudioListener& listener = **it;
        ++it;
        listener.Update();
    }
    for (auto it = m_Sources.begin(); it != m_Sources.end();)
    {
        AudioSource& source = **it;
        ++it;
        source.Update();
    }
    for (auto it = m_ReverbZones.begin(); it != m_ReverbZones.end();)
    {
        AudioReverbZone& zone = **it;
        ++it;
        zone.Update();
    }
    int rate = 0;
    m_FMODSystem->getSoftwareFormat(&rate, nullptr, nullptr, nullptr, nullptr, nullptr);
    g_AudioMasterDSPInternal.sampleRate = rate;
    // Keeps the higher bits, sets bit 0 and lets bit 1 mirror the application pause: 4 becomes 7
    // while paused and 5 after resuming.
    uint32_t flags = (g_AudioMasterDSPInternal.flags.load() & ~3u) | 1u | (m_ApplicationPaused ? 2u : 0u);
    g_AudioMasterDSPInternal.flags = flags;
    m_FMODSystem->update();
    UpdatePendingOutput();
    if (m_ReloadRequested)
    {
        // Cleared before the restart, so a request raised during it is not lost and is served by
        // the next update.
        m_ReloadRequested = false;
        ShutdownReinitializeAndReload();
    }
    HandlePendingAudioConfigurationCallback();
}

void AudioManager::FixedUpdate()
{
    // Moves listeners and sources in the fixed step; the kit itself is advanced only by Update.
    if (m_FMODSystem == nullptr)
        return;
    for (auto it = m_Listeners.begin(); it != m_Listeners.end();)
    {
        AudioListener& listener = **it;
        ++it;
        listener.FixedUpdate();
    }
    for (auto it = m_Sources.begin(); it != m_Sources.end();)
    {
        AudioSource& source = **it;
        ++it;
        source.FixedUpdate();
    }
}

void AudioManager::ScheduleSource(AudioSource* source, double time)
{
    // Unlinking first means that scheduling again replaces the earlier time instead of queuing the
    // source twice. The time follows the rule of ScheduledStartClock, except that 0 sets no start
    // delay at all.
    source->m_ScheduledSource.RemoveFromList();
    source->m_ScheduledSource.time = time;
    m_ScheduledSources.push_back(source->m_ScheduledSource);
}

void AudioManager::UnScheduleSource(AudioSource* source)
{
    source->m_ScheduledSource.RemoveFromList();
}

void AudioManager::ProcessScheduledSources()
{
    if (m_ScheduledSources.empty())
        return;
    // Read once for the whole batch, so sources scheduled with the same delay start on the same
    // tick.
    const uint64_t now = GetRealDSPTime();
    // Take the list: a source's pause update may schedule or unschedule.
    List<AudioScheduledSource> pending;
    pending.swap(m_ScheduledSources);
    while (!pending.empty())
    {
        AudioScheduledSource& node = pending.front();
        // Each node is taken off the front before its source is touched, so the loop holds no
        // iterator that a change to the list could break. A source scheduled again meanwhile lands
        // in m_ScheduledSources and waits for the next update.
        node.RemoveFromList();
        AudioSource* source = node.source;
        if (node.time != 0.0 && source->GetMainChannel().IsValid())
        {
            int rate = 0;
            if (m_FMODSystem != nullptr)
                m_FMODSystem->getSoftwareFormat(&rate, nullptr, nullptr, nullptr, nullptr, nullptr);
            const uint64_t start = ScheduledStartClock(node.time, now, rate, m_AccumulatedPauseTicks);
            // The kit takes the 64-bit tick in two halves: 4294967301 is passed as 1 and 5. The
            // delay is set before the pause update below, so the channel has its start time before
            // its pause state is worked out.
            CheckFMODCall(source->GetMainChannel()->setDelay(FMOD_DELAYTYPE_DSPCLOCK_START, unsigned(start >> 32),
                                                             unsigned(start & 0xFFFFFFFFu)),
                          kAudioManagerFile,
                          "s->m_Channel->setDelay(FMOD_DELAYTYPE_DSPCLOCK_START, Ludra_HiWord(startTime), "
                          "Ludra_LoWord(startTime))");
            source->SetScheduledStartDelay();
        }
        AddAudioSource(source);
        source->UpdatePauseState();
    }
}

void AudioManager::AddAudioSource(AudioSource* source)
{
    // The node can sit in one list position at a time, so adding a source twice moves it to the
    // end rather than duplicating it. Listeners, zones and mixers are added the same way.
    source->m_Node.RemoveFromList();
    m_Sources.push_back(source->m_Node);
}

void AudioManager::RemoveAudioSource(AudioSource* source)
{
    // The schedule entry must go as well, or ProcessScheduledSources would register the removed
    // source again.
    source->m_ScheduledSource.RemoveFromList();
    source->m_Node.RemoveFromList();
}

bool AudioManager::IsSourceRegistered(const AudioSource* source) const
{
    // Looks at the registration node only; a source that merely waits in the schedule does not
    // count as registered.
    return source->m_Node.IsInList();
}

void AudioManager::AddAudioListener(AudioListener* listener)
{
    listener->m_Node.RemoveFromList();
    // The position matters here: GetAudioListener returns the last entry, so adding a listener
    // makes it the current one.
    m_Listeners.push_back(listener->m_Node);
}

void AudioManager::RemoveAudioListener(AudioListener* listener)
{
    listener->m_Node.RemoveFromList();
}

void AudioManager::AddAudioReverbZone(AudioReverbZone* zone)
{
    zone->m_Node.RemoveFromList();
    m_ReverbZones.push_back(zone->m_Node);
}

void AudioManager::RemoveAudioReverbZone(AudioReverbZone* zone)
{
    zone->m_Node.RemoveFromList();
}

void AudioManager::AddAudioMixer(AudioMixer* mixer)
{
    mixer->m_Node.RemoveFromList();
    m_Mixers.push_back(mixer->m_Node);
}

void AudioManager::RemoveAudioMixer(AudioMixer* mixer)
{
    mixer->m_Node.RemoveFromList();
}

void AudioManager::OnMixerChanged()
{
    for (auto it = m_Sources.begin(); it != m_Sources.end();)
    {
        AudioSource& source = **it;
        ++it;
        source.ConfigureFMODGroups();
    }
    for (auto it = m_Mixers.begin(); it != m_Mixers.end();)
    {
        AudioMixer& mixer = **it;
        ++it;
        mixer.SetupGroups();
    }
}

void AudioManager::CleanupDependentMixers(AudioMixer* mixer)
{
    for (auto it = m_Mixers.begin(); it != m_Mixers.end();)
    {
        AudioMixer& other = **it;
        ++it;
        AudioMixerGroup* output = other.GetOutputGroup();
        // Looks only at a mixer's direct output. If A feeds B and B feeds C, passing C cleans up
        // B, while A is not matched by this test.
        if (&other != mixer && output != nullptr && output->GetAudioMixer() == mixer)
            other.Cleanup();
    }
}

bool AudioManager::IsReverbZoneRegistered(const AudioReverbZone* zone) const
{
    return zone->m_Node.IsInList();
}

// A non-null result guarantees that audio is enabled and that GetFMODSystem is not null.
AudioManager* GetRunningAudioManager()
{
    AudioManager* manager = GetAudioManagerPtr();
    if (manager == nullptr || manager->IsAudioDisabled() || manager->GetFMODSystem() == nullptr)
        return nullptr;
    return manager;
}

AudioListener* AudioManager::GetAudioListener()
{
    return m_Listeners.empty() ? nullptr : m_Listeners.back().GetData();
}

// Returns 1 if the object or an ancestor has a Rigidbody, and 2 otherwise, which includes a null
// object and one without a transform. A body anywhere above counts because it moves its children
// along.
int AudioManager::GetAutomaticUpdateMode(GameObject* gameObject)
{
    if (gameObject == nullptr)
        return 2;
    if (gameObject->QueryComponentImplementation(ClassID_Rigidbody) != nullptr)
        return 1;
    Transform* transform = gameObject->QueryComponentTransform();
    for (Transform* parent = transform != nullptr ? transform->GetParent() : nullptr; parent != nullptr;
         parent = parent->GetParent())
    {
        GameObject* ancestor = parent->GetGameObjectPtr();
        if (ancestor != nullptr && ancestor->QueryComponentImplementation(ClassID_Rigidbody) != nullptr)
            return 1;
    }
    return 2;
}

void AudioManager::SetApplicationPause(bool paused)
{
    if (m_ApplicationPaused == paused)
        return;
    m_ApplicationPaused = paused;
    UpdatePauseState();
}

void AudioManager::SetListenerPause(bool paused)
{
    if (m_ListenerPaused == paused)
        return;
    m_ListenerPaused = paused;
    UpdatePauseState();
}

bool AudioManager::ShouldSourcePause(bool ignoreListenerPause) const
{
    // An application pause stops every source, while a source may opt out of the listener pause.
    return m_ApplicationPaused || (m_ListenerPaused && !ignoreListenerPause);
}

// Measures paused time as one span however the two kinds of pause overlap, then passes the new
// state to the registered sources. With a listener pause at tick 1000, an application pause at
// 3000, and their ends at 5000 and 9000, 8000 ticks are added.
void AudioManager::UpdatePauseState()
{
    if (m_FMODSystem == nullptr)
        return;
    uint64_t now = GetRealDSPTime();
    if ((m_ApplicationPaused || m_ListenerPaused) && m_PauseStartTicks == 0)
    {
        m_PauseStartTicks = std::max<uint64_t>(now, 1);  // 0 means not paused
    }
    else if (!m_ApplicationPaused && !m_ListenerPaused && m_PauseStartTicks != 0)
    {
        // The clock can lie below the recorded start, for instance after a restart of the kit.
        // Adding nothing then avoids an unsigned wrap that would push scheduled starts out of
        // reach.
        m_AccumulatedPauseTicks += now > m_PauseStartTicks ? now - m_PauseStartTicks : 0;
        m_PauseStartTicks = 0;
    }
    for (auto it = m_Sources.begin(); it != m_Sources.end();)
    {
        AudioSource& source = **it;
        ++it;
        source.UpdatePauseState();
    }
}

// Joins the two halves of the kit's clock, so high 1 and low 5 give 4294967301. Paused time is not
// subtracted, and without a system the result is 0.
uint64_t AudioManager::GetRealDSPTime() const
{
    if (m_FMODSystem == nullptr)
        return 0;
    unsigned hi = 0, lo = 0;
    m_FMODSystem->getDSPClock(&hi, &lo);
    return (uint64_t(hi) << 32) | lo;
}

// Estimates how many seconds have been heard since the given tick by subtracting the buffers mixed
// ahead of the output. With 4 buffers of 1024, a clock of 100096, since 48000 and a rate of 48000,
// the result is 1.0. While the device is still pending nothing has been heard, so it is 0.
double AudioManager::GetOutputSecondsPlayed(uint64_t since) const
{
    if (m_FMODSystem == nullptr || m_OutputPending)
        return 0.0;
    unsigned length = 0;
    int buffers = 0;
    int rate = 0;
    m_FMODSystem->getDSPBufferSize(&length, &buffers);
    m_FMODSystem->getSoftwareFormat(&rate, nullptr, nullptr, nullptr, nullptr, nullptr);
    const uint64_t ahead = uint64_t(length) * uint64_t(std::max(buffers, 0));
    const uint64_t clock = GetRealDSPTime();
    // The tests come before the subtractions because the ticks are unsigned; a start still waiting
    // in the buffers gives 0 rather than a huge number.
    return rate > 0 && clock > ahead && clock - ahead > since ? double(clock - ahead - since) / double(rate) : 0.0;
}

void AudioManager::UpdateListener(const Vector3f& position, const Vector3f& velocity, const Vector3f& forward,
                                  const Vector3f& up)
{
    if (m_FMODSystem == nullptr)
        return;
    FMOD_VECTOR p{position.x, position.y, position.z};
    FMOD_VECTOR v{velocity.x, velocity.y, velocity.z};
    FMOD_VECTOR f{forward.x, forward.y, forward.z};
    FMOD_VECTOR u{up.x, up.y, up.z};
    // One listener is used, at index 0, so the last call before the kit's update decides. The kit
    // expects forward and up to be perpendicular and of unit length.
    m_FMODSystem->set3DListenerAttributes(0, &p, &v, &f, &u);
}

// Final shutdown, and the one place where the system object is released. The lists are emptied
// first so that no component stays linked to the manager, the kit is closed before its release,
// and the effect definitions go once no unit is left in the kit.
void AudioManager::MainThreadCleanup()
{
    m_ReverbZones.clear();
    m_Sources.clear();
    m_Listeners.clear();
    m_ScheduledSources.clear();
    m_Mixers.clear();
    if (m_FMODSystem != nullptr)
    {
        CloseFMOD();
        m_FMODSystem->release();
        m_FMODSystem = nullptr;
    }
    CleanupAudioEffectDefinitions();
    Super::MainThreadCleanup();
}
