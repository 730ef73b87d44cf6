/*
 * Wraps FMOD channels behind reference-counted handles and keeps playback settings that are made
 * before a channel exists. A SoundChannel holds only a counted SharedData block, through which it
 * reaches the SoundChannelInstance, so copying or dropping handles never destroys the instance.
 * Setters record their value in the parameter buffer and then either flag it for later or send it
 * straight to the live channel. SetFMODChannel attaches the channel and replays the flagged
 * values, followed by volume, pitch and pause state. The instance ends in FMODChannelCallback,
 * which destroys and frees it when FMOD reports the end of the channel.
 */
#include "Runtime/Audio/sound/SoundChannel.h"

#include <algorithm>
#include <new>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Audio/AudioManager.h"

namespace
{
constexpr const char* kSoundChannelFile = "Runtime/Audio/sound/SoundChannel";

// The default argument is evaluated at the call site, so a failure is reported with the caller's
// location and not with this wrapper's.
bool CheckChannelCall(FMOD_RESULT result, const char* call,
                      std::source_location where = std::source_location::current())
{
    return CheckFMODCall(result, kSoundChannelFile, call, where);
}

// Allocates the block that handles share with the instance. It is a separate allocation because
// handles may outlive the instance and still need something valid to point at.
SoundChannelInstance::SharedData* NewChannelShared(SoundChannelInstance* instance)
{
    void* memory = malloc_internal(sizeof(SoundChannelInstance::SharedData), 16, kMemAudio, 0, __FILE__, __LINE__);
    return new (memory) SoundChannelInstance::SharedData(kMemAudio, instance);
}
}  // namespace

// --- SoundChannel ---

SoundChannel::SoundChannel(SoundChannelInstance* instance)
    : m_Data(instance != nullptr ? instance->m_WeakPtrData : nullptr)
{
    // A handle made from a null instance stays empty and holds no reference. Otherwise each handle
    // owns exactly one reference, which Release gives back.
    if (m_Data != nullptr)
        m_Data->Retain();
}

SoundChannel::SoundChannel(SoundChannelInstance::SharedData* data) : m_Data(data)
{
    if (m_Data != nullptr)
        m_Data->Retain();
}

SoundChannel::SoundChannel(const SoundChannel& other) : m_Data(other.m_Data)
{
    if (m_Data != nullptr)
        m_Data->Retain();
}

// Retains the new block before releasing the old one. On self-assignment both are the same block,
// and releasing first could drop its last reference while it is still needed.
SoundChannel& SoundChannel::operator=(const SoundChannel& other)
{
    if (other.m_Data != nullptr)
        other.m_Data->Retain();
    if (m_Data != nullptr)
        m_Data->Release();
    m_Data = other.m_Data;
    return *this;
}

SoundChannel::~SoundChannel()
{
    Release();
}

void SoundChannel::Release()
{
    if (m_Data != nullptr)
        m_Data->Release();
    // Clearing the pointer makes a second Release harmless, which matters because the destructor
    // calls Release again after an explicit one.
    m_Data = nullptr;
}

// The returned handle references only the shared block, so letting it go does not stop or free the
// sound. The instance uses placement new on kMemAudio memory, so it must be torn down by an
// explicit destructor call and free_alloc_internal with the same label, as FMODChannelCallback
// does, and not by delete.
SoundChannel SoundChannel::Create(const SoundHandle& sound, bool paused)
{
    void* memory = malloc_internal(sizeof(SoundChannelInstance), 16, kMemAudio, 0, __FILE__, __LINE__);
    return SoundChannel(new (memory) SoundChannelInstance(sound, paused));
}

// Yields null for an empty handle, so callers must know the handle is live before they call
// through it.
SoundChannelInstance* SoundChannel::operator->() const
{
    return GetInstance();
}

// Main thread only. The instance is destroyed on that thread too, so a pointer obtained here
// should be used at once and not stored, since an end callback can free the instance later.
SoundChannelInstance* SoundChannel::GetInstance() const
{
    __audio_mainthread_check_internal("SoundChannelInstance* SoundChannel::GetInstance() const");
    return m_Data != nullptr ? m_Data->Get() : nullptr;
}

// --- SoundChannelInstance ---

SoundChannelInstance::SoundChannelInstance(const SoundHandle& sound, bool paused) : m_SoundHandle(sound)
{
    // The tag lets FMODChannelCallback tell this user data apart from other kinds before it casts
    // the object pointer. FMOD is given the address of this member, so the instance must not move
    // in memory.
    m_UserData.tag = SoundUserDataTag(kChannelInstanceUserDataText);
    m_UserData.object = this;
    m_UserData.typeText = kChannelInstanceUserDataText;
    m_Paused = paused;
    // No extra Retain is made for the instance's own reference; the destructor gives it back with
    // a single Release.
    m_WeakPtrData = NewChannelShared(this);
    // Without a sound manager the instance still works but is not listed in m_AllChannels. The
    // node is embedded in the instance, which is why the destructor has to unlink it.
    if (SoundManager* manager = GetSoundManager())
        manager->m_AllChannels.push_back(m_AllNode);
}

SoundChannelInstance::~SoundChannelInstance()
{
    __audio_mainthread_check_internal("SoundChannelInstance::~SoundChannelInstance()");
    // The source must be unbound first, because the call passes m_WeakPtrData, which is released
    // further down.
    if (m_AudioSource != nullptr)
        m_AudioSource->UnbindFromChannelInstance(m_WeakPtrData);
    m_InstanceNode.RemoveFromList();
    m_PendingNode.RemoveFromList();
    m_AllNode.RemoveFromList();
    // Clear has to come before Release: if this is the last reference, the block may be gone once
    // Release returns. Handles that remain keep the block itself alive through their own
    // references.
    m_WeakPtrData->Clear();
    m_WeakPtrData->Release();
    m_WeakPtrData = nullptr;
    m_SoundHandle.Release();
}

// Decides whether a setting waits or goes out now. Without a channel it flags the bits and returns
// true. With one it returns false and drops the bits, so an older value still waiting for a retry
// cannot later overwrite the newer one that the caller is about to send.
bool SoundChannelInstance::Buffer(uint32_t bits)
{
    if (m_FMODChannel == nullptr)
    {
        // A call that names no parameter leaves the buffer as it was.
        if (bits != 0)
            m_ParameterBuffer.flags |= bits | kAnyBuffered;
        return true;
    }
    m_ParameterBuffer.flags &= ~bits;
    return false;
}

// Common tail of the setters, which must store their value in the buffer beforehand. A buffered
// setting reports FMOD_OK, since any FMOD error can only show up when the value is replayed. The
// given location is forwarded so that errors are not attributed to this template.
template <class Send>
FMOD_RESULT SoundChannelInstance::BufferOrSend(uint32_t bits, const char* callText, Send&& send,
                                               std::source_location where)
{
    if (Buffer(bits))
        return FMOD_OK;
    FMOD_RESULT result = send(*m_FMODChannel);
    CheckChannelCall(result, callText, where);
    return result;
}

FMOD_RESULT SoundChannelInstance::set3DAttributes(const FMOD_VECTOR* position, const FMOD_VECTOR* velocity)
{
    if (position != nullptr)
        m_ParameterBuffer.position = *position;
    if (velocity != nullptr)
        m_ParameterBuffer.velocity = *velocity;
    // Only the vectors that were passed are flagged. With a position and a null velocity the
    // result is kPosition alone, and the stored velocity keeps its earlier value.
    uint32_t bits = (position != nullptr ? kPosition : 0u) | (velocity != nullptr ? kVelocity : 0u);
    return BufferOrSend(bits, "m_FMODChannel->set3DAttributes(pos, vel)",
                        [&](FMOD::Channel& channel) { return channel.set3DAttributes(position, velocity); });
}

FMOD_RESULT SoundChannelInstance::set3DConeOrientation(FMOD_VECTOR* orientation)
{
    if (orientation != nullptr)
        m_ParameterBuffer.coneOrientation = *orientation;
    return BufferOrSend(orientation != nullptr ? kConeOrientation : 0u,
                        "m_FMODChannel->set3DConeOrientation(orientation)",
                        [&](FMOD::Channel& channel) { return channel.set3DConeOrientation(orientation); });
}

FMOD_RESULT SoundChannelInstance::set3DConeSettings(float insideAngle, float outsideAngle, float outsideVolume)
{
    m_ParameterBuffer.coneInside = insideAngle;
    m_ParameterBuffer.coneOutside = outsideAngle;
    m_ParameterBuffer.coneOutsideVolume = outsideVolume;
    // The three cone bits are set together because FMOD takes the values in one call. Apply relies
    // on this and tests only kConeInside.
    return BufferOrSend(
        kConeInside | kConeOutside | kConeOutsideVolume,
        "m_FMODChannel->set3DConeSettings(insideconeangle, outsideconeangle, outsidevolume)",
        [&](FMOD::Channel& channel) { return channel.set3DConeSettings(insideAngle, outsideAngle, outsideVolume); });
}

FMOD_RESULT SoundChannelInstance::set3DDopplerLevel(float level)
{
    m_ParameterBuffer.dopplerLevel = level;
    return BufferOrSend(kDopplerLevel, "m_FMODChannel->set3DDopplerLevel(dopplerlevel)",
                        [&](FMOD::Channel& channel) { return channel.set3DDopplerLevel(level); });
}

FMOD_RESULT SoundChannelInstance::set3DMinMaxDistance(float minDistance, float maxDistance)
{
    m_ParameterBuffer.minDistance = minDistance;
    m_ParameterBuffer.maxDistance = maxDistance;
    // Both bits travel together, so Apply can test kMinDistance alone and still send the pair.
    return BufferOrSend(kMinDistance | kMaxDistance, "m_FMODChannel->set3DMinMaxDistance(minDist, maxDist)",
                        [&](FMOD::Channel& channel) { return channel.set3DMinMaxDistance(minDistance, maxDistance); });
}

FMOD_RESULT SoundChannelInstance::set3DPanLevel(float level)
{
    // The buffer keeps the value as given; a live channel gets it clamped.
    m_ParameterBuffer.panLevel = level;
    return BufferOrSend(kPanLevel, "m_FMODChannel->set3DPanLevel(clamp(panlevel, 0.0f, 1.0f))",
                        [&](FMOD::Channel& channel) { return channel.set3DPanLevel(std::clamp(level, 0.0f, 1.0f)); });
}

FMOD_RESULT SoundChannelInstance::set3DSpread(float degrees)
{
    m_ParameterBuffer.spread = degrees;
    return BufferOrSend(kSpread, "m_FMODChannel->set3DSpread(spread)",
                        [&](FMOD::Channel& channel) { return channel.set3DSpread(degrees); });
}

FMOD_RESULT SoundChannelInstance::setChannelGroup(FMOD::ChannelGroup* group)
{
    // Only the raw pointer is stored, so the group must stay valid until the buffer has been
    // applied.
    m_ParameterBuffer.group = group;
    return BufferOrSend(kChannelGroup, "m_FMODChannel->setChannelGroup(group)",
                        [&](FMOD::Channel& channel) { return channel.setChannelGroup(group); });
}

FMOD_RESULT SoundChannelInstance::setDelay(FMOD_DELAYTYPE type, unsigned int high, unsigned int low)
{
    // The type indexes the delay arrays and shifts the flag bits, so an out-of-range value has to
    // be refused before either use.
    if (type < 0 || type >= FMOD_DELAYTYPE_MAX)
        return FMOD_ERR_INVALID_PARAM;
    m_ParameterBuffer.delayHigh[type] = high;
    m_ParameterBuffer.delayLow[type] = low;
    // Each delay type has its own high and low bit, found by shifting the bit of type 0. Type 2,
    // for example, uses kDelayHigh0 << 2 and kDelayLow0 << 2, so the flags of each group must stay
    // consecutive and in the order of the FMOD enum.
    return BufferOrSend((kDelayHigh0 << type) | (kDelayLow0 << type),
                        "m_FMODChannel->setDelay(delaytype, delayhi, delaylo)",
                        [&](FMOD::Channel& channel) { return channel.setDelay(type, high, low); });
}

// Answers from the buffer and never asks FMOD. This works with a live channel as well, because
// setDelay stores the values even when it sends them directly. Either output pointer may be null.
FMOD_RESULT SoundChannelInstance::getDelay(FMOD_DELAYTYPE type, unsigned int* high, unsigned int* low) const
{
    if (type < 0 || type >= FMOD_DELAYTYPE_MAX)
        return FMOD_ERR_INVALID_PARAM;
    if (high != nullptr)
        *high = m_ParameterBuffer.delayHigh[type];
    if (low != nullptr)
        *low = m_ParameterBuffer.delayLow[type];
    return FMOD_OK;
}

FMOD_RESULT SoundChannelInstance::setMute(bool mute)
{
    m_ParameterBuffer.mute = mute;
    return BufferOrSend(kMute, "m_FMODChannel->setMute(mute)",
                        [&](FMOD::Channel& channel) { return channel.setMute(mute); });
}

FMOD_RESULT SoundChannelInstance::setPan(float pan)
{
    m_ParameterBuffer.pan = pan;
    return BufferOrSend(kPan, "m_FMODChannel->setPan(pan)",
                        [&](FMOD::Channel& channel) { return channel.setPan(pan); });
}

FMOD_RESULT SoundChannelInstance::setPriority(int priority)
{
    m_ParameterBuffer.priority = priority;
    return BufferOrSend(kPriority, "m_FMODChannel->setPriority(priority)",
                        [&](FMOD::Channel& channel) { return channel.setPriority(priority); });
}

FMOD_RESULT SoundChannelInstance::setReverbProperties(const FMOD_REVERB_CHANNELPROPERTIES* properties)
{
    if (properties != nullptr)
        m_ParameterBuffer.reverb = *properties;
    // A null pointer flags nothing and leaves the stored properties alone, but a live channel
    // still receives the call with null.
    return BufferOrSend(properties != nullptr ? kReverb : 0u, "m_FMODChannel->setReverbProperties(reverbproperties)",
                        [&](FMOD::Channel& channel) { return channel.setReverbProperties(properties); });
}

FMOD_RESULT SoundChannelInstance::getReverbProperties(FMOD_REVERB_CHANNELPROPERTIES* properties)
{
    if (properties == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *properties = m_ParameterBuffer.reverb;
    // With no channel the buffered copy is the answer. Otherwise FMOD is asked to fill in the same
    // struct.
    if (m_FMODChannel == nullptr)
        return FMOD_OK;
    FMOD_RESULT result = m_FMODChannel->getReverbProperties(properties);
    CheckChannelCall(result, "m_FMODChannel->getReverbProperties(reverbproperties)");
    return result;
}

FMOD_RESULT SoundChannelInstance::SetLoop(bool loop)
{
    m_ParameterBuffer.loop = loop;
    return BufferOrSend(
        kLoop, "m_FMODChannel->setMode(loop ? FMOD_LOOP_NORMAL : FMOD_LOOP_OFF)",
        [&](FMOD::Channel& channel) { return channel.setMode(loop ? FMOD_LOOP_NORMAL : FMOD_LOOP_OFF); });
}

FMOD_RESULT SoundChannelInstance::SetPositionPCM(unsigned int samples)
{
    m_ParameterBuffer.positionPCM = samples;
    // A waiting millisecond position is dropped because Apply and Update send it after the PCM
    // one, so it would override this newer request.
    m_ParameterBuffer.flags &= ~kPositionMS;
    if (Buffer(kPositionPCM))
        return FMOD_OK;
    // Bypasses BufferOrSend because FMOD_ERR_NOTREADY is expected here and is not reported as an
    // error. Other failures are reported, yet the caller gets FMOD_OK in every case.
    FMOD_RESULT result = m_FMODChannel->setPosition(samples, FMOD_TIMEUNIT_PCM);
    if (result == FMOD_ERR_NOTREADY)
        m_ParameterBuffer.flags |= kPositionPCM | kAnyBuffered;  // retried by Update
    else
        CheckChannelCall(result, "result");
    return FMOD_OK;
}

FMOD_RESULT SoundChannelInstance::isPlaying(bool* playing)
{
    if (playing == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    // A sound still waiting for its channel counts as not playing, and this is not an error.
    if (m_FMODChannel == nullptr)
    {
        *playing = false;
        return FMOD_OK;
    }
    FMOD_RESULT result = m_FMODChannel->isPlaying(playing);
    CheckChannelCall(result, "m_FMODChannel->isPlaying(playing)");
    return result;
}

// Attaches a live channel, or detaches when given null. User data is set before the callback,
// since the callback finds the instance through it. The base frequency must be read before the
// buffer is applied, because UpdatePitch multiplies by it.
void SoundChannelInstance::SetFMODChannel(FMOD::Channel* channel)
{
    m_FMODChannel = channel;
    if (channel == nullptr)
        return;
    CheckChannelCall(channel->setUserData(&m_UserData), "fmodchannel->setUserData(&m_UserData)");
    CheckChannelCall(channel->setCallback(&SoundChannelInstance::FMODChannelCallback),
                     "fmodchannel->setCallback(FMODChannelCallback)");
    CheckChannelCall(channel->getFrequency(&m_BaseFrequency), "fmodchannel->getFrequency(&m_BaseFrequency)");
    ApplyBufferedParameters();
}

void SoundChannelInstance::ApplyBufferedParameters()
{
    if (m_FMODChannel == nullptr)
        return;
    m_ParameterBuffer.Apply(m_FMODChannel);
    // Volume, pitch and pause have no flags and are sent each time, even if nothing was buffered.
    // Pause goes last, so a channel that was started paused is not heard before its other settings
    // are in place.
    UpdateVolume();
    UpdatePitch();
    UpdatePauseState();
}

void SoundChannelInstance::ParameterBuffer::Apply(FMOD::Channel* channel)
{
    // kAnyBuffered is a summary bit that lets the usual case of nothing waiting skip all the tests
    // below.
    if ((flags & kAnyBuffered) == 0)
        return;
    flags &= ~kAnyBuffered;
    // Clears the bits of a setting once its call has been made, whatever the result. The values
    // themselves stay in the buffer, where getters can still read them.
    auto sent = [this](uint32_t bits) { flags &= ~bits; };
    if ((flags & kMute) != 0)
    {
        CheckChannelCall(channel->setMute(mute), "channel->setMute(mute)");
        sent(kMute);
    }
    if ((flags & kCallback) != 0)
    {
        CheckChannelCall(channel->setCallback(callback), "channel->setCallback(callback)");
        sent(kCallback);
    }
    if ((flags & kLoop) != 0)
    {
        channel->setMode(loop ? FMOD_LOOP_NORMAL : FMOD_LOOP_OFF);
        sent(kLoop);
    }
    if ((flags & kPositionPCM) != 0)
    {
        CheckChannelCall(channel->setPosition(positionPCM, FMOD_TIMEUNIT_PCM),
                         "channel->setPosition(position_pcm, FMOD_TIMEUNIT_PCM)");
        sent(kPositionPCM);
    }
    if ((flags & kPositionMS) != 0)
    {
        CheckChannelCall(channel->setPosition(positionMS, FMOD_TIMEUNIT_MS),
                         "channel->setPosition(position_ms, FMOD_TIMEUNIT_MS)");
        sent(kPositionMS);
    }
    if ((flags & kChannelGroup) != 0)
    {
        CheckChannelCall(channel->setChannelGroup(group), "channel->setChannelGroup(group)");
        sent(kChannelGroup);
    }
    if ((flags & kPriority) != 0)
    {
        CheckChannelCall(channel->setPriority(priority), "channel->setPriority(priority)");
        sent(kPriority);
    }
    if ((flags & kReverb) != 0)
    {
        CheckChannelCall(channel->setReverbProperties(&reverb), "channel->setReverbProperties(&reverbproperties)");
        sent(kReverb);
    }
    // Indexed by delay type. Entry 0 is null because the loop below starts at
    // FMOD_DELAYTYPE_DSPCLOCK_START and never reads it.
    static const char* const kDelayCalls[FMOD_DELAYTYPE_MAX] = {
        nullptr,
        "channel->setDelay(FMOD_DELAYTYPE_DSPCLOCK_START, delayhi[FMOD_DELAYTYPE_DSPCLOCK_START], "
        "delaylo[FMOD_DELAYTYPE_DSPCLOCK_START])",
        "channel->setDelay(FMOD_DELAYTYPE_DSPCLOCK_END, delayhi[FMOD_DELAYTYPE_DSPCLOCK_END], "
        "delaylo[FMOD_DELAYTYPE_DSPCLOCK_END])",
        "channel->setDelay(FMOD_DELAYTYPE_DSPCLOCK_PAUSE, delayhi[FMOD_DELAYTYPE_DSPCLOCK_PAUSE], "
        "delaylo[FMOD_DELAYTYPE_DSPCLOCK_PAUSE])",
    };
    // The end time in milliseconds (type 0) is kept for getDelay only.
    for (int type = FMOD_DELAYTYPE_DSPCLOCK_START; type < FMOD_DELAYTYPE_MAX; ++type)
    {
        uint32_t bits = (kDelayHigh0 << type) | (kDelayLow0 << type);
        // One set bit is enough, since setDelay stores and flags the high and low halves together.
        if ((flags & bits) == 0)
            continue;
        CheckChannelCall(channel->setDelay(type, delayHigh[type], delayLow[type]), kDelayCalls[type]);
        sent(bits);
    }
    if ((flags & kPan) != 0)
    {
        CheckChannelCall(channel->setPan(pan), "channel->setPan(pan)");
        sent(kPan);
    }
    if ((flags & kPosition) != 0)
    {
        // FMOD takes both vectors in one call, so the stored velocity goes along and its bit is
        // cleared too.
        CheckChannelCall(channel->set3DAttributes(&position, &velocity), "channel->set3DAttributes(&pos, &vel)");
        sent(kPosition | kVelocity);
    }
    if ((flags & kConeOrientation) != 0)
    {
        CheckChannelCall(channel->set3DConeOrientation(&coneOrientation),
                         "channel->set3DConeOrientation(&orientation)");
        sent(kConeOrientation);
    }
    if ((flags & kConeInside) != 0)
    {
        CheckChannelCall(channel->set3DConeSettings(coneInside, coneOutside, coneOutsideVolume),
                         "channel->set3DConeSettings(insideconeangle, outsideconeangle, outsidevolume)");
        sent(kConeInside | kConeOutside | kConeOutsideVolume);
    }
    if ((flags & kDopplerLevel) != 0)
    {
        CheckChannelCall(channel->set3DDopplerLevel(dopplerLevel), "channel->set3DDopplerLevel(dopplerlevel)");
        sent(kDopplerLevel);
    }
    if ((flags & kMinDistance) != 0)
    {
        CheckChannelCall(channel->set3DMinMaxDistance(minDistance, maxDistance),
                         "channel->set3DMinMaxDistance(minDist, maxDist)");
        sent(kMinDistance | kMaxDistance);
    }
    if ((flags & kPanLevel) != 0)
    {
        CheckChannelCall(channel->set3DPanLevel(panLevel), "channel->set3DPanLevel(panlevel)");
        sent(kPanLevel);
    }
    if ((flags & kSpread) != 0)
    {
        CheckChannelCall(channel->set3DSpread(spread), "channel->set3DSpread(spread)");
        sent(kSpread);
    }
}

void SoundChannelInstance::UpdateVolume()
{
    if (m_FMODChannel == nullptr)
        return;
    // A one-shot has its own factor on top of the channel volume: 0.5 with a one-shot volume of
    // 0.4 gives 0.2. Other sounds ignore m_OneShotVolume.
    float mixVolume = m_IsOneShot ? m_Volume * m_OneShotVolume : m_Volume;
    CheckChannelCall(m_FMODChannel->setVolume(mixVolume), "m_FMODChannel->setVolume(mixVolume)");
}

void SoundChannelInstance::UpdatePitch()
{
    if (m_FMODChannel == nullptr)
        return;
    // Pitch is a factor on the frequency read when the channel was attached, not on the current
    // one, so repeated calls do not add up. At a base of 44100 Hz, a pitch of 1.5 gives 66150 Hz.
    CheckChannelCall(m_FMODChannel->setFrequency(m_Pitch * m_BaseFrequency),
                     "m_FMODChannel->setFrequency(m_Pitch * m_BaseFrequency)");
}

void SoundChannelInstance::UpdatePauseState()
{
    if (m_FMODChannel == nullptr)
        return;
    CheckChannelCall(m_FMODChannel->setPaused(m_Paused), "m_FMODChannel->setPaused(paused)");
}

void SoundChannelInstance::Update()
{
    if (m_FMODChannel == nullptr)
        return;
    // Retries a seek that FMOD was not ready for. The bit is cleared only on success, so a failed
    // attempt is repeated at the next Update, and no error is reported meanwhile.
    if ((m_ParameterBuffer.flags & kPositionPCM) != 0 &&
        m_FMODChannel->setPosition(m_ParameterBuffer.positionPCM, FMOD_TIMEUNIT_PCM) == FMOD_OK)
        m_ParameterBuffer.flags &= ~kPositionPCM;
    if ((m_ParameterBuffer.flags & kPositionMS) != 0 &&
        m_FMODChannel->setPosition(m_ParameterBuffer.positionMS, FMOD_TIMEUNIT_MS) == FMOD_OK)
        m_ParameterBuffer.flags &= ~kPositionMS;
}

void SoundChannelInstance::Stop()
{
    // A pending instance may have no channel to stop yet, so the request is remembered in a flag.
    if (m_PendingNode.IsInList())
        m_StopRequested = true;
    // This stays the last step: the end callback destroys the instance, so no member may be
    // touched once stop has been called.
    if (m_FMODChannel != nullptr)
        CheckChannelCall(m_FMODChannel->stop(), "m_FMODChannel->stop()");
}

FMOD_RESULT SoundChannelInstance::FMODChannelCallback(FMOD::Channel* channel, FMOD_CHANNEL_CALLBACKTYPE type, void*,
                                                      void*)
{
    __audio_mainthread_check_internal("static FMOD_RESULT SoundChannelInstance::FMODChannelCallback()");
    void* data = nullptr;
    CheckChannelCall(channel->getUserData(&data), "fmodchannel->getUserData ((void**)&userData)");
    auto* userData = static_cast<SoundUserDataGeneric*>(data);
    // Anything but the end of a channel that carries this class's tag is ignored. The tag is
    // checked before the cast of the object pointer, which would otherwise be unfounded.
    if (userData == nullptr || userData->tag != SoundUserDataTag(kChannelInstanceUserDataText) ||
        userData->object == nullptr || type != FMOD_CHANNEL_CALLBACKTYPE_END)
        return FMOD_OK;
    // Detached before the instance is freed, because the user data lives inside the instance and
    // FMOD would otherwise keep a dangling pointer to it.
    CheckChannelCall(channel->setUserData(nullptr), "fmodchannel->setUserData(NULL)");
    auto* instance = static_cast<SoundChannelInstance*>(userData->object);
    instance->m_FMODChannel = nullptr;  // the kit channel has ended
    // Counterpart of the placement new in Create: run the destructor, then return the memory under
    // the same label. Neither instance nor userData may be used after this.
    instance->~SoundChannelInstance();
    free_alloc_internal(instance, kMemAudio);
    return FMOD_OK;
}
