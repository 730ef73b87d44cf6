/*
 * Implements the kit's objects around one software mixer. Calls from the caller's side set fields
 * on channels, groups, units and reverbs; the output calls MixBlock, which mixes playing channels
 * into their groups, feeds the reverbs, folds the group tree into the master and advances the
 * sample clock. What the mixer walks is changed under mixLock, while loadLock guards the queue of
 * sounds to decode. A sound passes from createSound, decoded there or on the loader thread, to a
 * channel in playSound. When the mixer ends a channel, the next update frees it and fires its
 * callback.
 */
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "Platform/Native/FMOD/KitInternal.h"

using namespace FMOD;

namespace
{
// The clock used unless setOutputClock names another. It is monotonic, so a change of the wall
// time cannot make an output think that frames are due or undo some.
double SteadySeconds(void*)
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

float Length(const FMOD_VECTOR& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

FMOD_VECTOR Sub(const FMOD_VECTOR& a, const FMOD_VECTOR& b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

float Dot(const FMOD_VECTOR& a, const FMOD_VECTOR& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// Left-handed: right = up x forward.
FMOD_VECTOR Cross(const FMOD_VECTOR& a, const FMOD_VECTOR& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// Rebuilds a sample clock that callers hold as two 32-bit halves: hi 1 and lo 5 give 4294967301.
// The cast comes before the shift, because shifting a 32-bit value by 32 is undefined.
uint64_t Join(unsigned int hi, unsigned int lo)
{
    return (uint64_t(hi) << 32) | lo;
}

// Declared ahead because System::close uses it, while its definition stands with the channel
// groups.
void ReleaseGroup(ChannelGroup* group);
}  // namespace

FMOD_RESULT FMOD_System_Create(FMOD::System** system)
{
    if (system == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    auto* created = new System;
    // Only the back pointer and the clock are set here. Channels, the master group and the mix
    // buffers wait for init, since their sizes follow settings that may change until then.
    created->impl = new System::Impl;
    created->impl->self = created;
    created->impl->clock = &SteadySeconds;
    *system = created;
    return FMOD_OK;
}

double System::Impl::Now() const
{
    return clock(clockUser);
}

void System::Impl::AppendLog(const std::string& line)
{
    // The mixer thread and the caller's thread both append. MixChannel gets here with mixLock
    // held, so code that holds logLock must never ask for mixLock.
    std::lock_guard<std::mutex> hold(logLock);
    // A log nobody reads stops growing rather than taking the machine.
    if (log.size() > (size_t(8) << 20))
        return;
    // The limit is tested before the line is added, so the log can pass 8 MiB by one line at most.
    log += line;
    log += '\n';
}

FMOD_RESULT System::release()
{
    // The output's and the loader's threads use impl, so close has to end them before it is
    // deleted. The system deletes itself; the caller's pointer is dead afterwards.
    close();
    delete impl;
    delete this;
    return FMOD_OK;
}

FMOD_RESULT System::setOutput(FMOD_OUTPUTTYPE output)
{
    if (impl->initialized)
        return FMOD_ERR_INITIALIZED;
    if (output != FMOD_OUTPUTTYPE_AUTODETECT && output != FMOD_OUTPUTTYPE_NOSOUND &&
        output != FMOD_OUTPUTTYPE_RECORDING && output != FMOD_OUTPUTTYPE_NOSOUND_NRT &&
        output != FMOD_OUTPUTTYPE_DEFERRED && output != FMOD_OUTPUTTYPE_RECORDING_NRT)
        return FMOD_ERR_INVALID_PARAM;
    impl->outputType = output;
    return FMOD_OK;
}

FMOD_RESULT System::getOutput(FMOD_OUTPUTTYPE* output)
{
    if (output == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *output = impl->outputType;
    return FMOD_OK;
}

FMOD_RESULT System::getNumDrivers(int* numdrivers)
{
    if (numdrivers == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    if (impl->outputType != FMOD_OUTPUTTYPE_AUTODETECT)
    {
        *numdrivers = 1;
        return FMOD_OK;
    }
    // Just asking for the count can start SDL's audio. The sdlAudio flag remembers it, so init
    // does not start it again and close gives it back even if init was never called. SDL may
    // answer -1 when it cannot list its devices, hence the minimum of one.
    if (!impl->sdlAudio)
        impl->sdlAudio = StartSdlAudio();
    *numdrivers = impl->sdlAudio ? std::max(1, CountSdlDevices()) : 0;
    return FMOD_OK;
}

FMOD_RESULT System::getDriver(int* driver)
{
    if (driver == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *driver = impl->driver;
    return FMOD_OK;
}

FMOD_RESULT System::setDriver(int driver)
{
    int count = 0;
    // If there is no audio the count is 0, but the test below raises it to 1, so driver 0 can be
    // chosen on any machine.
    getNumDrivers(&count);
    if (driver < 0 || driver >= std::max(count, 1))
        return FMOD_ERR_INVALID_PARAM;
    impl->driver = driver;
    return FMOD_OK;
}

FMOD_RESULT System::getDriverCaps(int id, FMOD_CAPS* caps, int* controlpaneloutputrate,
                                  FMOD_SPEAKERMODE* controlpanelspeakermode)
{
    if (id < 0)
        return FMOD_ERR_INVALID_PARAM;
    if (caps != nullptr)
        *caps = 0;
    if (controlpaneloutputrate != nullptr)
        *controlpaneloutputrate = 48000;
    if (controlpanelspeakermode != nullptr)
        *controlpanelspeakermode = FMOD_SPEAKERMODE_STEREO;
    return FMOD_OK;
}

FMOD_RESULT System::setSpeakerMode(FMOD_SPEAKERMODE speakermode)
{
    if (impl->initialized)
        return FMOD_ERR_INITIALIZED;
    if (speakermode < FMOD_SPEAKERMODE_RAW || speakermode > FMOD_SPEAKERMODE_SRS5_1_MATRIX)
        return FMOD_ERR_INVALID_PARAM;
    // Every mode mixes to stereo here; the mode is kept for the caller.
    impl->speakerMode = speakermode;
    return FMOD_OK;
}

FMOD_RESULT System::getSpeakerMode(FMOD_SPEAKERMODE* speakermode)
{
    if (speakermode == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *speakermode = impl->speakerMode;
    return FMOD_OK;
}

FMOD_RESULT System::setDSPBufferSize(unsigned int bufferlength, int numbuffers)
{
    // Group buffers, scratch buffers and each unit's own scratch are sized from bufferLength.
    // Changing it after init would let MixBlock write past their ends.
    if (impl->initialized)
        return FMOD_ERR_INITIALIZED;
    if (bufferlength < 64 || bufferlength > 8192 || numbuffers < 2 || numbuffers > 16)
        return FMOD_ERR_INVALID_PARAM;
    impl->bufferLength = bufferlength;
    impl->numBuffers = numbuffers;
    return FMOD_OK;
}

FMOD_RESULT System::getDSPBufferSize(unsigned int* bufferlength, int* numbuffers)
{
    if (bufferlength != nullptr)
        *bufferlength = impl->bufferLength;
    if (numbuffers != nullptr)
        *numbuffers = impl->numBuffers;
    return FMOD_OK;
}

FMOD_RESULT System::setSoftwareFormat(int samplerate, FMOD_SOUND_FORMAT, int, int, int)
{
    if (impl->initialized)
        return FMOD_ERR_INITIALIZED;
    // With the autodetected output this rate is only a request: SdlOutput::Open stores the rate
    // the device really runs at over it.
    if (samplerate < 8000 || samplerate > 96000)
        return FMOD_ERR_INVALID_PARAM;
    impl->sampleRate = samplerate;
    return FMOD_OK;
}

FMOD_RESULT System::getSoftwareFormat(int* samplerate, FMOD_SOUND_FORMAT* format, int* numoutputchannels,
                                      int* maxinputchannels, int* resamplemethod, int* bits)
{
    if (samplerate != nullptr)
        *samplerate = impl->sampleRate;
    if (format != nullptr)
        *format = FMOD_SOUND_FORMAT_PCMFLOAT;
    if (numoutputchannels != nullptr)
        *numoutputchannels = 2;
    if (maxinputchannels != nullptr)
        *maxinputchannels = 8;
    if (resamplemethod != nullptr)
        *resamplemethod = 1;  // linear
    if (bits != nullptr)
        *bits = 32;
    return FMOD_OK;
}

FMOD_RESULT System::setSoftwareChannels(int numsoftwarechannels)
{
    if (impl->initialized)
        return FMOD_ERR_INITIALIZED;
    if (numsoftwarechannels < 0 || numsoftwarechannels > 4096)
        return FMOD_ERR_INVALID_PARAM;
    impl->softwareChannels = numsoftwarechannels;
    return FMOD_OK;
}

FMOD_RESULT System::setStreamBufferSize(unsigned int filebuffersize, FMOD_TIMEUNIT)
{
    // Streams are decoded whole; the size is only checked.
    return filebuffersize == 0 ? FMOD_ERR_INVALID_PARAM : FMOD_OK;
}

FMOD_RESULT System::setFileSystem(FMOD_FILE_OPENCALLBACK useropen, FMOD_FILE_CLOSECALLBACK userclose,
                                  FMOD_FILE_READCALLBACK userread, FMOD_FILE_SEEKCALLBACK userseek, void*, void*,
                                  int)
{
    // An open callback needs the other three, because ReadResource calls them without testing
    // again. A null open callback is accepted and brings back plain file access through stdio.
    if (useropen != nullptr && (userclose == nullptr || userread == nullptr || userseek == nullptr))
        return FMOD_ERR_INVALID_PARAM;
    impl->fileOpen = useropen;
    impl->fileClose = userclose;
    impl->fileRead = userread;
    impl->fileSeek = userseek;
    return FMOD_OK;
}

FMOD_RESULT System::setCallback(FMOD_SYSTEM_CALLBACK callback)
{
    impl->systemCallback = callback;
    return FMOD_OK;
}

FMOD_RESULT System::set3DRolloffCallback(FMOD_3D_ROLLOFFCALLBACK callback)
{
    impl->rolloffCallback = callback;
    return FMOD_OK;
}

FMOD_RESULT System::set3DSettings(float dopplerscale, float distancefactor, float rolloffscale)
{
    // The comparisons are negated so that NaN, for which each comparison is false, is refused too.
    // distanceFactor must be above zero because Update3D divides by it.
    if (!(dopplerscale >= 0.0f) || !(distancefactor > 0.0f) || !(rolloffscale >= 0.0f))
        return FMOD_ERR_INVALID_PARAM;
    impl->dopplerScale = dopplerscale;
    impl->distanceFactor = distancefactor;
    impl->rolloffScale = rolloffscale;
    return FMOD_OK;
}

FMOD_RESULT System::set3DListenerAttributes(int listener, const FMOD_VECTOR* pos, const FMOD_VECTOR* vel,
                                            const FMOD_VECTOR* forward, const FMOD_VECTOR* up)
{
    // There is one listener, number 0. A null vector leaves the stored one as it is, and the
    // change is heard once the next update recalculates gains and reverb weights.
    if (listener != 0)
        return FMOD_ERR_INVALID_PARAM;
    if (pos != nullptr)
        impl->listenerPos = *pos;
    if (vel != nullptr)
        impl->listenerVel = *vel;
    if (forward != nullptr)
        impl->listenerForward = *forward;
    if (up != nullptr)
        impl->listenerUp = *up;
    return FMOD_OK;
}

FMOD_RESULT System::get3DListenerAttributes(int listener, FMOD_VECTOR* pos, FMOD_VECTOR* vel, FMOD_VECTOR* forward,
                                            FMOD_VECTOR* up)
{
    if (listener != 0)
        return FMOD_ERR_INVALID_PARAM;
    if (pos != nullptr)
        *pos = impl->listenerPos;
    if (vel != nullptr)
        *vel = impl->listenerVel;
    if (forward != nullptr)
        *forward = impl->listenerForward;
    if (up != nullptr)
        *up = impl->listenerUp;
    return FMOD_OK;
}

// Builds everything the mixer touches, then creates and starts the output, then starts the loader.
// A failure takes all of it down again, so init can be tried once more on the same system.
FMOD_RESULT System::init(int maxchannels, FMOD_INITFLAGS, void*)
{
    if (impl->initialized)
        return FMOD_ERR_INITIALIZED;
    if (maxchannels < 1 || maxchannels > 4095)
        return FMOD_ERR_INVALID_PARAM;
    Impl& s = *impl;
    s.channels.clear();
    // The pool is fixed until close: channels are reused, never created per sound. A handle the
    // caller kept after its sound ended therefore still points to a live object, which answers
    // invalid handle or may already be playing something else.
    for (int i = 0; i < maxchannels; ++i)
    {
        auto* channel = new Channel;
        channel->impl = new Channel::Impl;
        channel->impl->system = &s;
        channel->impl->self = channel;
        channel->impl->index = i;
        s.channels.push_back(channel);
    }
    s.master = new ChannelGroup;
    s.master->impl = new ChannelGroup::Impl;
    s.master->impl->system = &s;
    s.master->impl->self = s.master;
    s.master->impl->name = "master";
    s.master->impl->isMaster = true;
    // The head and mix units are members of the group, not separate allocations. Their handles are
    // wired up by hand here, and DSP::release refuses them because they go with the group.
    s.master->impl->head.impl = &s.master->impl->headImpl;
    s.master->impl->headImpl.system = &s;
    s.master->impl->headImpl.name = "ChannelGroup";
    s.master->impl->headImpl.state.instance = &s.master->impl->head;
    s.master->impl->mix.impl = &s.master->impl->mixImpl;
    s.master->impl->mixImpl.system = &s;
    s.master->impl->mixImpl.name = "ChannelGroup Mix";
    s.master->impl->mixImpl.state.instance = &s.master->impl->mix;
    // Two floats per frame, left and right interleaved: a block of 1024 frames takes 2048 floats.
    // The scratch and reverb buffers below have the same layout.
    s.master->impl->buffer.assign(size_t(s.bufferLength) * 2, 0.0f);
    s.mixScratch.assign(size_t(s.bufferLength) * 2, 0.0f);
    s.reverbFeed.assign(size_t(s.bufferLength) * 2, 0.0f);
    s.reverbOut.assign(size_t(s.bufferLength) * 2, 0.0f);
    s.outputUnit.impl = &s.outputUnitImpl;
    s.outputUnitImpl.system = &s;
    s.outputUnitImpl.name = "Output";
    s.outputUnitImpl.state.instance = &s.outputUnit;
    s.reverbUnit.impl = &s.reverbUnitImpl;
    s.reverbUnitImpl.system = &s;
    s.reverbUnitImpl.name = "SFX Reverb";
    s.reverbUnitImpl.state.instance = &s.reverbUnit;
    s.reverbTarget = nullptr;
    s.reverbTargetUnit = nullptr;
    // Reset before the output exists, since ClockedOutput compares this clock with the time
    // elapsed since its own start.
    s.dspClock = 0;

    FMOD_RESULT result = FMOD_OK;
    if (s.outputType == FMOD_OUTPUTTYPE_AUTODETECT)
    {
        if (!s.sdlAudio)
            s.sdlAudio = StartSdlAudio();
        s.output = s.sdlAudio ? CreateSdlOutput(&s, &result, true) : nullptr;
        // Without SDL audio no output was tried and result still says OK, so the error has to be
        // set here. When CreateSdlOutput fails, it has already put its own reason there.
        if (s.output == nullptr && result == FMOD_OK)
            result = FMOD_ERR_OUTPUT_INIT;
    }
    else if (s.outputType == FMOD_OUTPUTTYPE_DEFERRED)
    {
        // Init succeeds at once with an output that does not mix. openDeferredOutput later opens
        // the device on another thread, and update puts it in place.
        s.output = CreatePendingOutput();
        s.outputPending = true;
        s.openerDone = false;
    }
    else
    {
        s.output = CreateClockedOutput(&s, s.Records(), s.MixesInUpdate());
    }
    if (result == FMOD_OK)
    {
        s.initialized = true;
        // An output thread may call MixBlock before Start returns, so the channels, the master
        // group and the buffers above have to be complete by now.
        result = s.output->Start();
    }
    if (result != FMOD_OK)
    {
        s.initialized = false;
        // Deleting the output stops it if it got as far as running. sdlAudio is left set, so
        // another init can use SDL as it is and close still gives it back.
        delete s.output;
        s.output = nullptr;
        for (Channel* channel : s.channels)
        {
            delete channel->impl;
            delete channel;
        }
        s.channels.clear();
        delete s.master->impl;
        delete s.master;
        s.master = nullptr;
        return result;
    }
    // Comes last so that the failure path above has no loader thread to join.
    s.StartLoader();
    return FMOD_OK;
}

FMOD_RESULT System::close()
{
    Impl& s = *impl;
    // Even a system that was never initialised may hold SDL audio, because getNumDrivers can start
    // it.
    if (!s.initialized)
    {
        if (s.sdlAudio)
        {
            StopSdlAudio();
            s.sdlAudio = false;
        }
        return FMOD_OK;
    }
    s.StopLoader();
    // The opener's thread writes s.opened, so it has to be joined before that pointer is read and
    // deleted.
    s.JoinOpener();
    delete s.opened;  // opened, never put in place
    s.opened = nullptr;
    s.outputPending = false;
    s.output->Stop();
    delete s.output;
    s.output = nullptr;
    // Cleared before the sounds go, since releasing them runs end callbacks. A playSound from such
    // a callback now gets FMOD_ERR_UNINITIALIZED and cannot claim a channel that is about to be
    // deleted.
    s.initialized = false;
    while (!s.sounds.empty())
        s.sounds.back()->release();
    s.StopStreamer();
    // ReleaseGroup removes the group from this list, so the loop ends. It also moves children and
    // channels to the master, which is why the master must still exist here.
    while (!s.groups.empty())
        ReleaseGroup(s.groups.back());
    for (Reverb* reverb : s.reverbs)
    {
        delete reverb->impl;
        delete reverb;
    }
    s.reverbs.clear();
    for (DSP* dsp : s.dsps)
    {
        delete dsp->impl;
        delete dsp;
    }
    s.dsps.clear();
    // The channels go after the sounds because Sound::release walks this pool to end whatever
    // still plays them.
    for (Channel* channel : s.channels)
    {
        delete channel->impl;
        delete channel;
    }
    s.channels.clear();
    delete s.master->impl;
    delete s.master;
    s.master = nullptr;
    if (s.sdlAudio)
    {
        StopSdlAudio();
        s.sdlAudio = false;
    }
    return FMOD_OK;
}

// Takes a channel from playing or ended to free. The mixer is shut out first, then the end
// callback runs with the sound and user data still in place, and only then are the references
// dropped. Both update and Channel::stop come through here, outside mixLock.
void System::Impl::EndChannel(Channel::Impl& channel)
{
    // `ending` stops the recursion when the callback itself calls stop on this channel. A free
    // channel has nothing to end, so its callback cannot fire twice.
    if (channel.ending || channel.state.load() == Channel::Impl::kFree)
        return;
    channel.ending = true;
    {
        // Ended: the mixer leaves it, its handle still answers.
        std::lock_guard<std::mutex> hold(mixLock);
        channel.state = Channel::Impl::kEnded;
    }
    if (output != nullptr && Records())
    {
        char line[96];
        std::snprintf(line, sizeof line, "stop clock=%llu channel=%d",
                      static_cast<unsigned long long>(dspClock.load()), channel.index);
        AppendLog(line);
    }
    // The callback sees the channel with its user data, once, on this thread.
    if (channel.callback != nullptr)
        channel.callback(channel.self, FMOD_CHANNEL_CALLBACKTYPE_END, nullptr, nullptr);
    {
        // The lock was released around the callback because std::mutex is not recursive and the
        // callback may call functions that take it, such as setChannelGroup. Taking it again makes
        // sure no block is reading the references now cleared.
        std::lock_guard<std::mutex> hold(mixLock);
        channel.state = Channel::Impl::kFree;
        channel.sound = nullptr;
        channel.pcm = nullptr;
        channel.generator = nullptr;
        channel.group = nullptr;
    }
    // Cleared after the state became free, so the slot's next user does not inherit them;
    // playSound and playDSP reset both as well.
    channel.callback = nullptr;
    channel.userData = nullptr;
    channel.ending = false;
}

// Turns the position and velocity of a channel into two gains and a pitch factor. They are stored
// in the channel and take effect with the next block that MixChannel works on.
void System::Impl::Update3D(Channel::Impl& channel)
{
    // Distances and directions are main-thread work; the mixer only sees
    // the resulting gains.
    FMOD_VECTOR toSource = Sub(channel.position, listenerPos);
    float distance = Length(toSource) / distanceFactor;
    float attenuation;
    if (rolloffCallback != nullptr)
    {
        // A caller's callback replaces the built-in curve completely, so the minimum and maximum
        // distance play no part. Its result is still checked and limited to 0..1 below.
        attenuation = rolloffCallback(channel.self, distance);
    }
    else
    {
        // An inverse curve that is flat outside the two distances. With minimum 1 and rolloff
        // scale 1, a distance of 4 gives 1 / (1 + 3) = 0.25. Beyond the maximum the level stays
        // where it was at the maximum instead of falling to silence.
        float d = std::clamp(distance, channel.minDistance, channel.maxDistance);
        attenuation = d > 0.0f ? channel.minDistance / (channel.minDistance + rolloffScale * (d - channel.minDistance))
                               : 1.0f;
    }
    // Catches NaN as well as infinity, which clamp would not do: NaN passes through it unchanged.
    if (!std::isfinite(attenuation))
        attenuation = 1.0f;
    attenuation = std::clamp(attenuation, 0.0f, 1.0f);

    float pan = 0.0f;
    float length = Length(toSource);
    // A source on top of the listener has no direction. It stays centred, and dividing by a length
    // near zero is avoided.
    if (length > 1e-6f)
    {
        // With up (0,1,0) and forward (0,0,1) this gives (1,0,0), so a source on the positive x
        // axis gets pan 1. If up and forward are parallel the product has no length and the pan
        // stays 0. Dividing by both lengths below gives the sine of the angle, so the listener's
        // vectors need not be unit length.
        FMOD_VECTOR right = Cross(listenerUp, listenerForward);
        float rightLength = Length(right);
        if (rightLength > 1e-6f)
            pan = std::clamp(Dot(toSource, right) / (length * rightLength), -1.0f, 1.0f);
    }
    // Spread widens the image back towards the centre.
    pan *= 1.0f - std::clamp(channel.spread / 360.0f, 0.0f, 1.0f);
    // A square-root law scaled so that the centre is 1 on both sides. Pan 0.5 gives left 0.707 and
    // right 1.22, which is cut to 1 below: the near side never gets louder than the source. A
    // spread of 180 halves the pan first, and 360 removes it.
    float left = std::sqrt(0.5f * (1.0f - pan)) * 1.41421356f;
    float right = std::sqrt(0.5f * (1.0f + pan)) * 1.41421356f;
    channel.gain3DLeft = attenuation * std::min(1.0f, left);
    channel.gain3DRight = attenuation * std::min(1.0f, right);

    float doppler = 1.0f;
    if (dopplerScale > 0.0f && channel.dopplerLevel > 0.0f && length > 1e-6f)
    {
        // Distances are divided by distanceFactor above, so the speed is multiplied by it to be in
        // the caller's units, like the velocities.
        const float speedOfSound = 340.0f * distanceFactor;
        FMOD_VECTOR direction{toSource.x / length, toSource.y / length, toSource.z / length};
        // Positive means moving along the line from listener to source. A listener that approaches
        // raises the numerator and the pitch; a source that moves away raises the denominator and
        // lowers it. At 340, a source coming closer at 34 gives 340 / 306, about 1.11.
        float listenerSpeed = Dot(listenerVel, direction);
        float sourceSpeed = Dot(channel.velocity, direction);
        float scale = dopplerScale * channel.dopplerLevel;
        float numerator = speedOfSound + listenerSpeed * scale;
        float denominator = speedOfSound + sourceSpeed * scale;
        // At or above the speed of sound the quotient would blow up or change sign. Such cases
        // keep the factor 1, and the rest is held within 0.1 to 10.
        if (denominator > 1e-3f && numerator > 0.0f)
            doppler = std::clamp(numerator / denominator, 0.1f, 10.0f);
    }
    channel.doppler = doppler;
}

// The regular call that moves work from other threads to the caller's: it puts a deferred output
// in place, refreshes reverb weights, lets an output without a thread mix what is due, turns
// loaded banks into sub-sounds and finishes ended channels. Without it, end callbacks do not come
// for sounds that run out by themselves.
FMOD_RESULT System::update()
{
    Impl& s = *impl;
    if (!s.initialized)
        return FMOD_ERR_UNINITIALIZED;
    if (s.outputPending && s.openerDone.load())
        s.FinishDeferred();
    s.UpdateReverbs();
    // Mixing comes before the channel loop, so a channel that ends in these blocks gets its
    // callback in the same update.
    if (s.MixesInUpdate())
        s.output->MixDue();
    for (Sound* sound : s.sounds)
        s.FinishLoad(sound->impl);
    for (Channel* channel : s.channels)
    {
        Channel::Impl& c = *channel->impl;
        int state = c.state.load();
        if (state == Channel::Impl::kEnded)
            s.EndChannel(c);
        else if (state == Channel::Impl::kPlaying && c.is3D.load())
            s.Update3D(c);
    }
    if (s.Records())
        s.LogPlayingChannels();
    return FMOD_OK;
}

FMOD_RESULT System::openDeferredOutput()
{
    Impl& s = *impl;
    if (!s.initialized)
        return FMOD_ERR_UNINITIALIZED;
    // Starts one opener at most: not when nothing is pending, not while a thread is there, and not
    // after it has finished but before update has taken its result.
    if (s.outputPending && !s.opener.joinable() && !s.openerDone.load())
        s.opener = std::thread([&s] { s.OpenDeferred(); });
    return FMOD_OK;
}

FMOD_RESULT System::isOutputPending(bool* pending)
{
    if (pending == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *pending = impl->outputPending;
    return FMOD_OK;
}

// The opener's thread: SDL's libraries, its audio start and the device; the
// kit's rate and buffer sizes are fixed since init, the mixer is not running.
void System::Impl::OpenDeferred()
{
    FMOD_RESULT result = FMOD_ERR_OUTPUT_INIT;
    bool ready = sdlAudio;
    // Recorded apart from sdlAudio, which belongs to the caller's thread. JoinOpener carries it
    // over once this thread has ended.
    if (!ready)
        ready = openedSdl = StartSdlAudio();
    // The device may not change the rate here, since built-in effects may already have been
    // created for the present one. On failure `opened` is null.
    opened = ready ? CreateSdlOutput(this, &result, false) : nullptr;
    // Must stay the last write. update reads this atomic flag before it touches what this thread
    // has left behind.
    openerDone = true;
}

void System::Impl::JoinOpener()
{
    // Joining comes first because openedSdl is an ordinary variable that the opener writes. The
    // function may be called when no opener was ever started.
    if (opener.joinable())
        opener.join();
    if (openedSdl && !sdlAudio)
        sdlAudio = true;  // close stops it
    openedSdl = false;
}

void System::Impl::FinishDeferred()
{
    JoinOpener();
    outputPending = false;
    Output* device = opened;
    opened = nullptr;
    // This is the pending output, which has no thread, so nothing can be mixing while the pointer
    // changes.
    delete output;
    if (device != nullptr && device->Start() == FMOD_OK)
    {
        output = device;
        return;
    }
    delete device;
    // If the device did not open or start, the system goes on silently: a clocked output with its
    // own thread keeps the sample clock running, so sounds still advance and end. getOutput
    // reports the change.
    outputType = FMOD_OUTPUTTYPE_NOSOUND;
    output = CreateClockedOutput(this, false, false);
    output->Start();
}

// What each playing channel's next block will be mixed with, once per update.
void System::Impl::LogPlayingChannels()
{
    const uint64_t clock = dspClock.load();
    for (Channel* channel : channels)
    {
        Channel::Impl& c = *channel->impl;
        // Channels that are paused or wait for a later start are left out, because they add
        // nothing to the next block.
        if (c.state.load() != Channel::Impl::kPlaying || c.paused.load() || c.startClock.load() > clock)
            continue;
        char line[128];
        // Pitch is logged relative to the sound's own rate: a 44100 Hz sound set to 22050 gives
        // 0.5. A channel that plays a unit has no samples, so the output rate is its base.
        const float base = c.pcm != nullptr ? float(c.pcm->frequency) : float(sampleRate.load());
        std::snprintf(line, sizeof line, "update clock=%llu channel=%d volume=%.6g pitch=%.6g",
                      static_cast<unsigned long long>(clock), c.index, double(c.mute.load() ? 0.0f : c.volume.load()),
                      double(c.frequency.load() / base));
        AppendLog(line);
    }
}

FMOD_RESULT System::getMasterChannelGroup(ChannelGroup** channelgroup)
{
    if (channelgroup == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    if (!impl->initialized)
        return FMOD_ERR_UNINITIALIZED;
    *channelgroup = impl->master;
    return FMOD_OK;
}

FMOD_RESULT System::createChannelGroup(const char* name, ChannelGroup** channelgroup)
{
    if (channelgroup == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    if (!impl->initialized)
        return FMOD_ERR_UNINITIALIZED;
    auto* group = new ChannelGroup;
    group->impl = new ChannelGroup::Impl;
    ChannelGroup::Impl& g = *group->impl;
    g.system = impl;
    g.self = group;
    g.name = name != nullptr ? name : "";
    g.head.impl = &g.headImpl;
    g.headImpl.system = impl;
    g.headImpl.name = "ChannelGroup";
    g.headImpl.state.instance = &g.head;
    g.mix.impl = &g.mixImpl;
    g.mixImpl.system = impl;
    g.mixImpl.name = "ChannelGroup Mix";
    g.mixImpl.state.instance = &g.mix;
    g.buffer.assign(size_t(impl->bufferLength) * 2, 0.0f);
    {
        // The mixer walks the group list and the children, so both change in one locked step. The
        // buffer is sized before that, as the next block may already use it. A new group hangs
        // under the master until addGroup moves it.
        std::lock_guard<std::mutex> hold(impl->mixLock);
        g.parent = impl->master->impl;
        impl->master->impl->children.push_back(&g);
        impl->groups.push_back(group);
    }
    *channelgroup = group;
    return FMOD_OK;
}

FMOD_RESULT System::createDSP(const FMOD_DSP_DESCRIPTION* description, DSP** dsp)
{
    if (description == nullptr || dsp == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    if (!impl->initialized)
        return FMOD_ERR_UNINITIALIZED;
    auto* created = new DSP;
    created->impl = new DSP::Impl;
    DSP::Impl& d = *created->impl;
    d.system = impl;
    // The name is a fixed array that may be filled without a terminator, so the search for its end
    // stops at the array's size.
    d.name.assign(description->name, strnlen(description->name, sizeof description->name));
    d.read = description->read;
    d.state.instance = created;
    d.state.plugindata = description->userdata;
    d.userData = description->userdata;
    d.release = description->release;
    d.setParameter = description->setparameter;
    d.getParameter = description->getparameter;
    // The parameter descriptions are copied. setParameter later takes its ranges from this copy,
    // not from the caller's array.
    if (description->paramdesc != nullptr && description->numparameters > 0)
        d.parameterRanges.assign(description->paramdesc, description->paramdesc + description->numparameters);
    d.scratch.assign(size_t(impl->bufferLength) * 2, 0.0f);
    // Called once the unit's fields are filled, so the callback can use the instance and
    // plugindata. If it fails, the unit is deleted without its release callback and never enters
    // the list.
    if (description->create != nullptr)
    {
        FMOD_RESULT result = description->create(&d.state);
        if (result != FMOD_OK)
        {
            delete created->impl;
            delete created;
            return result;
        }
    }
    impl->dsps.push_back(created);
    *dsp = created;
    return FMOD_OK;
}

FMOD_RESULT System::createDSPByType(FMOD_DSP_TYPE type, DSP** dsp)
{
    if (dsp == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    if (!impl->initialized)
        return FMOD_ERR_UNINITIALIZED;
    // The kind gives the name, the parameter ranges and the defaults. A type without one is
    // answered as a missing plugin.
    const BuiltinKind* kind = FindBuiltinKind(type);
    if (kind == nullptr)
        return FMOD_ERR_PLUGIN_MISSING;
    auto* created = new DSP;
    created->impl = new DSP::Impl;
    DSP::Impl& d = *created->impl;
    d.system = impl;
    d.name = kind->name;
    d.kind = kind;
    for (int i = 0; i < kind->count; ++i)
        d.params[i] = kind->params[i].def;
    // The effect is created for the current output rate. That is one reason a deferred device must
    // not change the rate later.
    d.effect = CreateBuiltinEffect(type, impl->sampleRate.load());
    d.state.instance = created;
    d.scratch.assign(size_t(impl->bufferLength) * 2, 0.0f);
    impl->dsps.push_back(created);
    *dsp = created;
    return FMOD_OK;
}

FMOD_RESULT System::createReverb(Reverb** reverb)
{
    if (reverb == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    if (!impl->initialized)
        return FMOD_ERR_UNINITIALIZED;
    auto* created = new Reverb;
    created->impl = new Reverb::Impl;
    Reverb::Impl& r = *created->impl;
    r.system = impl;
    r.self = created;
    // A new reverb sounds like a generic room until it is told otherwise.
    r.properties = FMOD_REVERB_PROPERTIES{0,     -1,   1.0f,  -1000, -100,  0,     1.49f, 0.83f, 1.0f,  -2602,
                                          0.007f, 200, 0.011f, 0.25f, 0.0f, 5000.0f, 250.0f, 100.0f, 100.0f, 63};
    // Worked out at once, so the mixer finds usable parameters even if it reaches this reverb
    // before the next update.
    ReverbParametersFromProperties(r.properties, r.params);
    r.effect = CreateBuiltinEffect(FMOD_DSP_TYPE_SFXREVERB, impl->sampleRate.load());
    {
        // Everything the mixer reads from a reverb is ready before this push; from here on the
        // next block may include it.
        std::lock_guard<std::mutex> hold(impl->mixLock);
        impl->reverbs.push_back(created);
    }
    *reverb = created;
    return FMOD_OK;
}

FMOD_RESULT System::playSound(int, Sound* sound, bool paused, Channel** channel)
{
    if (sound == nullptr || sound->impl == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    Impl& s = *impl;
    if (!s.initialized)
        return FMOD_ERR_UNINITIALIZED;
    Sound::Impl& snd = *sound->impl;
    // Makes sure a bank that has just finished loading has its sub-sounds before the state is
    // judged.
    s.FinishLoad(&snd);
    // A sound still loading gives not ready, which the caller can retry; a failed one gives the
    // error its decoding ended with.
    if (snd.openState.load() != FMOD_OPENSTATE_READY)
        return snd.openState.load() == FMOD_OPENSTATE_LOADING ? FMOD_ERR_NOTREADY : snd.loadResult;
    // A bank only contains other sounds. The caller has to play one of its sub-sounds.
    if (snd.decoded.isBank || snd.decoded.pcm.samples == nullptr)
        return FMOD_ERR_FORMAT;
    Channel::Impl* slot = s.FreeChannel();
    if (slot == nullptr)
        return FMOD_ERR_CHANNEL_ALLOC;
    Channel::Impl& c = *slot;
    // Everything from here to the lock is reset while the slot is free, and MixBlock passes over
    // free slots. A value left out would leak from the slot's last use into this sound.
    c.callback = nullptr;
    c.userData = nullptr;
    c.priority = 128;
    c.position = c.velocity = c.coneOrientation = FMOD_VECTOR{};
    c.coneInside = c.coneOutside = 360.0f;
    c.coneOutsideVolume = 1.0f;
    c.dopplerLevel = 1.0f;
    c.minDistance = 1.0f;
    c.maxDistance = 10000.0f;
    c.spread = 0.0f;
    c.reverb = FMOD_REVERB_CHANNELPROPERTIES{};
    std::fill(std::begin(c.delayHi), std::end(c.delayHi), 0u);
    std::fill(std::begin(c.delayLo), std::end(c.delayLo), 0u);
    c.mode = snd.mode;
    c.volume = 1.0f;
    c.frequency = float(snd.decoded.pcm.frequency);
    c.pan = 0.0f;
    c.paused = paused;
    c.mute = false;
    // Both loop modes set the same flag, and the mixer wraps from the end to the start for either.
    c.loop = (snd.mode & FMOD_LOOP_NORMAL) != 0 || (snd.mode & FMOD_LOOP_BIDI) != 0;
    c.is3D = (snd.mode & FMOD_3D) != 0;
    c.panLevel = 1.0f;
    c.gain3DLeft = 1.0f;
    c.gain3DRight = 1.0f;
    c.doppler = 1.0f;
    // For the start clock 0 means at once; for the end and pause clocks it means not set.
    c.startClock = 0;
    c.endClock = 0;
    c.pauseClock = 0;
    // -1 stands for no seek pending, as 0 is a valid target.
    c.seekFrames = -1;
    c.positionFrames = 0;
    // Has to come before the channel becomes playing, or the mixer could read ring positions of
    // the stream's previous run.
    if (snd.stream != nullptr)
        s.RestartStream(snd);
    {
        std::lock_guard<std::mutex> hold(s.mixLock);
        c.sound = &snd;
        c.pcm = &snd.decoded.pcm;
        c.generator = nullptr;
        c.group = s.master->impl;
        c.cursor = 0.0;
        c.started = false;
        // Set last and under mixLock, so the mixer never sees a playing channel with half of its
        // references.
        c.state = Channel::Impl::kPlaying;
    }
    if (c.is3D)
        s.Update3D(c);
    if (channel != nullptr)
        *channel = c.self;
    return FMOD_OK;
}

FMOD_RESULT System::playDSP(int, DSP* dsp, bool paused, Channel** channel)
{
    if (dsp == nullptr || dsp->impl == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    Impl& s = *impl;
    if (!s.initialized)
        return FMOD_ERR_UNINITIALIZED;
    Channel::Impl* slot = s.FreeChannel();
    if (slot == nullptr)
        return FMOD_ERR_CHANNEL_ALLOC;
    Channel::Impl& c = *slot;
    c.callback = nullptr;
    c.userData = nullptr;
    // A unit has no end of its own, so its channel counts as looping and runs until it is stopped
    // or reaches its end clock.
    c.mode = FMOD_2D | FMOD_LOOP_NORMAL;
    c.volume = 1.0f;
    c.frequency = float(s.sampleRate.load());
    c.pan = 0.0f;
    c.paused = paused;
    c.mute = false;
    c.loop = true;
    c.is3D = false;
    // Together with is3D false this keeps the 3D gains out of the mix. They are not reset here and
    // may hold values from the slot's last use.
    c.panLevel = 0.0f;
    c.startClock = c.endClock = c.pauseClock = 0;
    c.seekFrames = -1;
    {
        std::lock_guard<std::mutex> hold(s.mixLock);
        c.sound = nullptr;
        c.pcm = nullptr;
        c.generator = dsp->impl;
        c.group = s.master->impl;
        c.started = false;
        c.state = Channel::Impl::kPlaying;
    }
    if (channel != nullptr)
        *channel = c.self;
    return FMOD_OK;
}

FMOD_RESULT System::getDSPClock(unsigned int* hi, unsigned int* lo)
{
    // Loaded once and then split, so both halves belong to the same moment even if the mixer
    // advances in between.
    uint64_t clock = impl->dspClock.load();
    if (hi != nullptr)
        *hi = unsigned(clock >> 32);
    if (lo != nullptr)
        *lo = unsigned(clock & 0xFFFFFFFFu);
    return FMOD_OK;
}

FMOD_RESULT System::getChannelsPlaying(int* channels)
{
    if (channels == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    int count = 0;
    // Paused channels and those waiting for their start clock are in the playing state too, so
    // they are counted.
    for (Channel* channel : impl->channels)
        count += channel->impl->state.load() == Channel::Impl::kPlaying ? 1 : 0;
    *channels = count;
    return FMOD_OK;
}

FMOD_RESULT System::setUserData(void* userdata)
{
    impl->userData = userdata;
    return FMOD_OK;
}

FMOD_RESULT System::getUserData(void** userdata)
{
    if (userdata == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *userdata = impl->userData;
    return FMOD_OK;
}

FMOD_RESULT System::setOutputClock(OutputClock clock, void* userdata)
{
    if (impl->initialized)
        return FMOD_ERR_INITIALIZED;
    // User data is kept only together with a caller's clock. Only possible before init, as an
    // output's thread may call the clock at any time afterwards.
    impl->clock = clock != nullptr ? clock : &SteadySeconds;
    impl->clockUser = clock != nullptr ? userdata : nullptr;
    return FMOD_OK;
}

FMOD_RESULT System::takeRecordingLog(char* buffer, unsigned int capacity, unsigned int* length)
{
    std::lock_guard<std::mutex> hold(impl->logLock);
    size_t count = impl->log.size();
    // Reports the whole size before anything is taken, so a call with a null buffer can be used to
    // ask how much room is needed.
    if (length != nullptr)
        *length = unsigned(count);
    if (buffer == nullptr || capacity == 0)
        return FMOD_OK;
    // One byte is kept for the terminator. With 10 bytes in the log and a capacity of 5, four are
    // copied and erased, length says 10 and six remain for the next call.
    size_t copied = std::min<size_t>(count, capacity - 1);
    std::memcpy(buffer, impl->log.data(), copied);
    buffer[copied] = '\0';
    impl->log.erase(0, copied);
    return FMOD_OK;
}

// --- Mixing (the mixer thread) ---

namespace
{
// One output frame from the frame at `index` and its successor, mixed down to
// stereo and added with the gains.
template <int Channels>
inline void AddFrame(const float* a, const float* b, float frac, int channels, float gainLeft, float gainRight,
                     float* out)
{
    float l, r;
    if constexpr (Channels == 1)
    {
        // A mono sample goes to both sides at full level. The blend runs from a at fraction 0
        // towards b.
        l = r = a[0] + (b[0] - a[0]) * frac;
    }
    else if constexpr (Channels == 2)
    {
        l = a[0] + (b[0] - a[0]) * frac;
        r = a[1] + (b[1] - a[1]) * frac;
    }
    else
    {
        l = r = 0.0f;
        for (int k = 0; k < channels; ++k)
        {
            float v = a[k] + (b[k] - a[k]) * frac;
            ((k & 1) == 0 ? l : r) += v;
        }
        // Even channels go left and odd ones right, so each side sums half of them and the scale
        // turns the sum into an average: 1/3 for six channels. With an odd count the left side
        // gets one more.
        float scale = 2.0f / float(channels);
        l *= scale;
        r *= scale;
    }
    out[0] += l * gainLeft;
    out[1] += r * gainRight;
}

// The fraction's top 24 bits are all a float holds.
constexpr float kFraction = 1.0f / 16777216.0f;

// `run` output frames from the cursor on, none reaching the last frame.
template <int Channels>
inline void MixRunOneByOne(const float* samples, int channels, uint64_t& position, uint64_t step, unsigned int run,
                           float gainLeft, float gainRight, float* out)
{
    for (unsigned int n = 0; n < run; ++n)
    {
        // The upper 32 bits are the frame and the lower 32 the fraction between it and the next.
        // Dropping the fraction's lowest 8 bits leaves a number a float holds exactly; 0x80000000
        // becomes 8388608, times 2^-24 is 0.5.
        uint32_t index = uint32_t(position >> 32);
        float frac = float(int32_t(uint32_t(position) >> 8)) * kFraction;
        const float* a = samples + size_t(index) * size_t(channels);
        AddFrame<Channels>(a, a + channels, frac, channels, gainLeft, gainRight, out + size_t(n) * 2);
        position += step;
    }
}

#if defined(__SSE2__)
// Two floats from `at` into the low lanes.
inline __m128 LoadPair(const float* at)
{
    // Reads exactly 8 bytes, with no demand on alignment. The load is an integer one, but it only
    // carries the bits and does not convert them.
    return _mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(at)));
}
#endif

// Mono four output frames a step and stereo two, with the same bits as one
// frame at a time: each frame's integer position picks its samples, which
// come with their successor's in one load; the fractions (the positions'
// low words, kept four lanes wide and stepped as they are) and the lerp,
// gains and sums go four lanes at a time in the one-frame order.
template <int Channels>
inline void MixRun(const float* samples, int channels, uint64_t& position, uint64_t step, unsigned int run,
                   float gainLeft, float gainRight, float* out)
{
    // Declared outside the conditional part because the plain loop at the end continues from it:
    // it does the remainder, or the whole run without SSE2 or with more channels.
    unsigned int n = 0;
#if defined(__SSE2__)
    if constexpr (Channels == 1 || Channels == 2)
    {
        constexpr unsigned int kFrames = Channels == 1 ? 4 : 2;
        // _mm_set_ps takes its highest lane first, so in memory order this is left, right, left,
        // right, as in the output.
        const __m128 gains = _mm_set_ps(gainRight, gainLeft, gainRight, gainLeft);
        const __m128 fraction = _mm_set1_ps(kFraction);
        const uint32_t low = uint32_t(position), lowStep = uint32_t(step);
        // The low words of the positions of the frames in one step. Mono has four different ones;
        // stereo repeats each for its two sides. They may wrap on the way, which is harmless: the
        // carry into the frame number is taken from the 64-bit p.
        __m128i lows = Channels == 1
                           ? _mm_set_epi32(int32_t(low + 3 * lowStep), int32_t(low + 2 * lowStep),
                                           int32_t(low + lowStep), int32_t(low))
                           : _mm_set_epi32(int32_t(low + lowStep), int32_t(low + lowStep), int32_t(low), int32_t(low));
        // Each lane moves on by a whole step of four or two frames. Multiplying in 32 bits drops
        // the same high bits the positions' low words drop, so the fractions stay exact.
        const __m128i lowsStep = _mm_set1_epi32(int32_t(kFrames * lowStep));
        uint64_t p = position;
        for (; n + kFrames <= run; n += kFrames)
        {
            __m128 a, b;
            if constexpr (Channels == 1)
            {
                // Each load brings a sample and its successor. No position in a run is on the last
                // frame, so the second float is always inside the sound.
                const __m128 q0 = LoadPair(samples + (p >> 32));
                const __m128 q1 = LoadPair(samples + ((p + step) >> 32));
                const __m128 q2 = LoadPair(samples + ((p + 2 * step) >> 32));
                const __m128 q3 = LoadPair(samples + ((p + 3 * step) >> 32));
                // Transposes the four pairs: the lower halves collect the four samples into a, the
                // upper halves their successors into b.
                const __m128 t01 = _mm_unpacklo_ps(q0, q1), t23 = _mm_unpacklo_ps(q2, q3);
                a = _mm_movelh_ps(t01, t23);
                b = _mm_movehl_ps(t23, t01);
            }
            else
            {
                const float* a0 = samples + (p >> 32) * 2;
                const float* a1 = samples + ((p + step) >> 32) * 2;
                a = _mm_movelh_ps(LoadPair(a0), LoadPair(a1));
                b = _mm_movelh_ps(LoadPair(a0 + 2), LoadPair(a1 + 2));
            }
            // The shift leaves values below 2^24, so the signed conversion, the one SSE2 offers,
            // is right and exact. The blend on the next line does its operations in the same order
            // as AddFrame, so that rounding comes out the same.
            const __m128 frac = _mm_mul_ps(_mm_cvtepi32_ps(_mm_srli_epi32(lows, 8)), fraction);
            const __m128 v = _mm_add_ps(a, _mm_mul_ps(_mm_sub_ps(b, a), frac));
            float* o = out + size_t(n) * 2;
            if constexpr (Channels == 1)
            {
                // Frames 0 and 1, then 2 and 3, each as left and right.
                _mm_storeu_ps(o, _mm_add_ps(_mm_loadu_ps(o), _mm_mul_ps(_mm_unpacklo_ps(v, v), gains)));
                _mm_storeu_ps(o + 4, _mm_add_ps(_mm_loadu_ps(o + 4), _mm_mul_ps(_mm_unpackhi_ps(v, v), gains)));
            }
            else
                _mm_storeu_ps(o, _mm_add_ps(_mm_loadu_ps(o), _mm_mul_ps(v, gains)));
            lows = _mm_add_epi32(lows, lowsStep);
            // p advances in 64 bits beside the lanes. After the loop it goes back into position,
            // from which the plain loop works out its own fractions.
            p += kFrames * step;
        }
        position = p;
    }
#endif
    MixRunOneByOne<Channels>(samples, channels, position, step, run - n, gainLeft, gainRight, out + size_t(n) * 2);
}

// Forward playback on a 32.32 fixed-point cursor: runs that cannot reach the
// last frame go without checks; the last frame and the wrap one at a time.
template <int Channels>
bool MixForwardRuns(const PcmData& pcm, uint64_t& position, uint64_t step, bool loop, unsigned int begin,
                    unsigned int end, float gainLeft, float gainRight, float* out)
{
    // 0 as the template argument means the count is known only at run time. For mono and stereo it
    // is a constant the compiler can use.
    const int channels = Channels > 0 ? Channels : pcm.channels;
    const uint64_t length = uint64_t(pcm.frames) << 32;
    // The start of the last frame. Up to here a frame's successor can be read without a test. The
    // caller guarantees at least one frame; with none, the subtraction would wrap.
    const uint64_t safe = uint64_t(pcm.frames - 1) << 32;
    const float* samples = pcm.samples;
    unsigned int i = begin;
    while (i < end)
    {
        // Tested at the start of each pass, so a sound whose last frame falls on the block's end
        // is reported as ended by the next block.
        if (position >= length)
        {
            if (!loop)
                return true;
            // The remainder keeps the overshoot, so a loop stays in time: in a sound of 100
            // frames, 100.5 becomes 0.5 and not 0.
            position %= length;
        }
        if (position < safe)
        {
            // Rounded up: the number of output frames that start before the last source frame. At
            // 97.0 of 100 frames with a step of 1.5 the room is (99 - 97) / 1.5, so 2 frames, read
            // at 97.0 and 98.5. The position is then 100.0, past the end.
            uint64_t room = (safe - position + step - 1) / step;
            unsigned int run = unsigned(std::min<uint64_t>(room, end - i));
            MixRun<Channels>(samples, channels, position, step, run, gainLeft, gainRight, out + size_t(i) * 2);
            i += run;
            continue;
        }
        // The last frame: its successor is the first when looping.
        const float* a = samples + size_t(pcm.frames - 1) * size_t(channels);
        // Without a loop the last frame blends with itself, so the sound holds its final value and
        // nothing behind the buffer is read.
        const float* b = loop ? samples : a;
        float frac = float(int32_t(uint32_t(position) >> 8)) * kFraction;
        AddFrame<Channels>(a, b, frac, channels, gainLeft, gainRight, out + size_t(i) * 2);
        position += step;
        ++i;
    }
    return false;
}
}  // namespace

bool System::Impl::MixForward(Channel::Impl& c, unsigned int begin, unsigned int end, double step, float gainLeft,
                              float gainRight, float* out)
{
    const PcmData& pcm = *c.pcm;
    uint64_t position = uint64_t(std::max(c.cursor, 0.0) * 4294967296.0);
    // A tiny but positive step could become 0 in fixed point. At least 1 keeps the playback moving
    // and the division by step in MixForwardRuns valid.
    const uint64_t fixedStep = std::max<uint64_t>(uint64_t(step * 4294967296.0), 1);
    const bool loop = c.loop.load();
    bool ended;
    // The choice is made once per block, so the inner loops carry no test of the channel count.
    if (pcm.channels == 1)
        ended = MixForwardRuns<1>(pcm, position, fixedStep, loop, begin, end, gainLeft, gainRight, out);
    else if (pcm.channels == 2)
        ended = MixForwardRuns<2>(pcm, position, fixedStep, loop, begin, end, gainLeft, gainRight, out);
    else
        ended = MixForwardRuns<0>(pcm, position, fixedStep, loop, begin, end, gainLeft, gainRight, out);
    c.cursor = double(position) / 4294967296.0;
    // The position may lie past the end after the last step, so what getPosition reports is
    // limited to the sound's length.
    c.positionFrames = uint32_t(std::min<uint64_t>(position >> 32, pcm.frames));
    return ended;
}

// Backward (negative frequency), stopped or very fast playback, sample by sample.
bool System::Impl::MixAnyDirection(Channel::Impl& c, unsigned int begin, unsigned int end, double step,
                                   float gainLeft, float gainRight, float* out)
{
    const PcmData& pcm = *c.pcm;
    const double length = double(pcm.frames);
    const bool loop = c.loop.load();
    double cursor = c.cursor;
    bool ended = false;
    for (unsigned int i = begin; i < end; ++i)
    {
        // Checked before reading, in both directions. Backward playback from position 0 gives the
        // first frame once and ends on the next, unless it loops.
        if (cursor >= length || cursor < 0.0)
        {
            if (!loop)
            {
                ended = true;
                break;
            }
            // fmod keeps the sign, so a negative rest needs the length added: -0.5 in 100 frames
            // becomes 99.5. It also copes with steps longer than the whole sound.
            cursor = std::fmod(cursor, length);
            if (cursor < 0.0)
                cursor += length;
        }
        // Adding the length to a very small negative number can round to the length itself. The
        // minimum keeps such an index on the last frame.
        uint32_t index = std::min(uint32_t(cursor), pcm.frames - 1);
        float frac = float(cursor - double(index));
        // The successor is the next frame in the sound's own order, also when playing backward;
        // only the cursor's direction differs.
        uint32_t next = index + 1 < pcm.frames ? index + 1 : (loop ? 0 : index);
        const float* a = pcm.samples + size_t(index) * size_t(pcm.channels);
        const float* b = pcm.samples + size_t(next) * size_t(pcm.channels);
        AddFrame<0>(a, b, frac, pcm.channels, gainLeft, gainRight, out + size_t(i) * 2);
        cursor += step;
    }
    c.cursor = cursor;
    c.positionFrames = uint32_t(std::clamp(cursor, 0.0, length));
    return ended;
}

// Mixes one playing channel into its group's buffer, with mixLock held by MixBlock. It first
// narrows the block to begin..end by the start, pause and end clocks, then takes up a seek, works
// out the gains and renders the frames.
void System::Impl::MixChannel(Channel::Impl& c, uint64_t clock, unsigned int frames, bool record)
{
    if (c.paused.load())
        return;
    // Group pitches multiply all the way up to the master, and one paused group anywhere above
    // holds the channel. It then keeps its position and its clocks are not looked at.
    float groupPitch = 1.0f;
    for (ChannelGroup::Impl* g = c.group; g != nullptr; g = g->parent)
    {
        if (g->paused.load())
            return;
        groupPitch *= g->pitch.load();
    }
    unsigned int begin = 0;
    uint64_t start = c.startClock.load();
    // With the clock at 1024 and blocks of 512, a start at 1100 begins at frame 76 of this block,
    // so the start is exact to the sample. A start at 1536 or later leaves the block alone.
    if (start > clock)
    {
        if (start - clock >= frames)
            return;
        begin = unsigned(start - clock);
    }
    unsigned int end = frames;
    uint64_t pauseAt = c.pauseClock.load();
    // Frames before the pause clock are still mixed. A clock already passed gives an empty range.
    // It is cleared as it takes effect, or a resumed channel would pause again at once.
    if (pauseAt != 0 && pauseAt < clock + frames)
    {
        end = pauseAt > clock + begin ? unsigned(pauseAt - clock) : begin;
        c.pauseClock = 0;
        c.paused = true;
    }
    uint64_t stopAt = c.endClock.load();
    bool stopHere = false;
    // The earlier of pause and end limits the range. With the clock at 1024, a start at 1100 and
    // an end at 1200, frames 76 to 175 sound and the channel is ended after the mix.
    if (stopAt != 0 && stopAt < clock + frames)
    {
        end = std::min(end, stopAt > clock + begin ? unsigned(stopAt - clock) : begin);
        stopHere = true;
    }
    // Taken and cleared in one step, so a seek set by another thread meanwhile is neither lost nor
    // carried out twice.
    int64_t seek = c.seekFrames.exchange(-1);
    if (seek >= 0)
        c.cursor = double(seek);

    float volume = c.mute.load() ? 0.0f : c.volume.load();
    float pan = std::clamp(c.pan.load(), -1.0f, 1.0f);
    // Turns down the far side only: pan 0.5 gives left 0.5 and right 1, and the centre has both at
    // 1.
    float left2D = std::min(1.0f, 1.0f - pan);
    float right2D = std::min(1.0f, 1.0f + pan);
    // Fades between the plain pan and the 3D gains. With a pan level of 0.25, a quarter of each
    // gain comes from the 3D position. A 2D channel ignores the 3D gains altogether.
    float share = c.is3D.load() ? std::clamp(c.panLevel.load(), 0.0f, 1.0f) : 0.0f;
    float gainLeft = volume * ((1.0f - share) * left2D + share * c.gain3DLeft.load());
    float gainRight = volume * ((1.0f - share) * right2D + share * c.gain3DRight.load());
    float* out = c.group->buffer.data();

    // True once per playback, in the first block that has a frame to give, so the logged clock is
    // the exact frame at which the channel started.
    if (!c.started && end > begin)
    {
        c.started = true;
        if (record)
        {
            char line[256];
            std::snprintf(line, sizeof line, "start clock=%llu channel=%d sound='%s' group='%s' delay=%llu",
                          static_cast<unsigned long long>(clock + begin), c.index,
                          c.sound != nullptr ? c.sound->name.c_str() : "(dsp)", c.group->name.c_str(),
                          static_cast<unsigned long long>(start));
            AppendLog(line);
        }
    }

    if (c.generator != nullptr)
    {
        // The unit renders only the frames in range, from the start of the scratch, and they are
        // added from `begin` on. Input and output are the same silent buffer, so a unit that
        // writes nothing stays silent, as does one without a read callback.
        DSP::Impl& gen = *c.generator;
        float* scratch = mixScratch.data();
        std::fill(scratch, scratch + size_t(frames) * 2, 0.0f);
        if (gen.read != nullptr && end > begin)
            gen.read(&gen.state, scratch, scratch, end - begin, 2, 2);
        for (unsigned int i = 0; i < end - begin; ++i)
        {
            out[(begin + i) * 2] += scratch[i * 2] * gainLeft;
            out[(begin + i) * 2 + 1] += scratch[i * 2 + 1] * gainRight;
        }
    }
    else if (c.pcm != nullptr && c.pcm->frames > 0)
    {
        // Source frames per output frame: a 44100 Hz sound on a 48000 Hz output moves 0.91875.
        // Doppler and the groups' pitch are factors on top.
        const double step = double(c.frequency.load()) * double(c.doppler.load()) * double(groupPitch) /
                            double(sampleRate.load());
        bool ended = false;
        // Streams come first because their samples are a ring, which the other two would read as a
        // whole sound. Steps that are zero, negative or 65536 and above go the slow way, since
        // MixForward needs a positive step that fits its fixed point.
        if (c.sound != nullptr && c.sound->stream != nullptr)
            ended = MixStream(c, begin, end, step, gainLeft, gainRight, out);
        else if (step > 0.0 && step < 65536.0)
            ended = MixForward(c, begin, end, step, gainLeft, gainRight, out);
        else
            ended = MixAnyDirection(c, begin, end, step, gainLeft, gainRight, out);
        stopHere = stopHere || ended;
    }
    if (record)
    {
        char line[128];
        float base = c.pcm != nullptr ? float(c.pcm->frequency) : float(sampleRate.load());
        std::snprintf(line, sizeof line, "mix clock=%llu channel=%d volume=%.4f pitch=%.4f",
                      static_cast<unsigned long long>(clock), c.index, double(volume),
                      double(c.frequency.load() / base));
        AppendLog(line);
    }
    // The mixer only marks the end. Callbacks and the release of the slot are left to EndChannel,
    // which update calls outside the mixer.
    if (stopHere)
        c.state = Channel::Impl::kEnded;
}

// Works through the tree from the leaves up: a child's buffer is complete, with its units applied,
// before it is added to its parent. The group's own volume is not applied here but by its parent,
// and for the master by MixBlock.
void System::Impl::ProcessGroup(ChannelGroup::Impl* group, unsigned int frames)
{
    for (ChannelGroup::Impl* child : group->children)
    {
        // An inactive head is a group switched off: nothing below it runs or sounds.
        if (!child->headImpl.active.load())
            continue;
        ProcessGroup(child, frames);
        float gain = child->mute.load() ? 0.0f : child->volume.load();
        float* in = child->buffer.data();
        float* out = group->buffer.data();
        for (size_t i = 0; i < size_t(frames) * 2; ++i)
            out[i] += in[i] * gain;
    }
    // The reverbs join before the chain runs, so the units of the target group work on them as
    // well.
    if (group == reverbTarget)
    {
        float* out = group->buffer.data();
        for (size_t i = 0; i < size_t(frames) * 2; ++i)
            out[i] += reverbOut[i];
    }
    // The chain runs from its tail to its head, so the head is nearest the output.
    const size_t count = size_t(frames) * 2;
    // Units were added at the front, so going backward makes the one added first run first. Each
    // unit's result in the buffer is the next one's input.
    for (auto it = group->chain.rbegin(); it != group->chain.rend(); ++it)
    {
        DSP::Impl& dsp = **it;
        float* buffer = group->buffer.data();
        // Read once per block, so a setMix in between cannot give the two halves of a block
        // different levels.
        const float wet = dsp.wet.load(), dry = dsp.dry.load();
        const bool runs = (dsp.read != nullptr || dsp.effect != nullptr) && !dsp.bypass.load() && dsp.active.load();
        if (!runs)
        {
            // What passes a unit that does not run still takes both paths.
            if (wet + dry != 1.0f)
            {
                for (size_t i = 0; i < count; ++i)
                    buffer[i] *= wet + dry;
            }
            continue;
        }
        // Keeps the input apart from the output: the unit reads the scratch and writes the buffer,
        // and the scratch is still needed for the dry part afterwards.
        std::copy(buffer, buffer + count, dsp.scratch.data());
        if (dsp.effect != nullptr)
        {
            // A copy of the atomics, so the effect works with one set of values for the whole
            // block even while setParameter runs.
            float params[kMaxParameters];
            for (int i = 0; i < dsp.kind->count; ++i)
                params[i] = dsp.params[i].load(std::memory_order_relaxed);
            dsp.effect->Process(params, dsp.scratch.data(), buffer, frames, 2);
        }
        else
        {
            dsp.read(&dsp.state, dsp.scratch.data(), buffer, frames, 2, 2);
        }
        // Skipped at wet 1 and dry 0, where the buffer already holds the result. With wet 1 and
        // dry 1 the unprocessed input is added in full.
        if (wet != 1.0f || dry != 0.0f)
        {
            const float* in = dsp.scratch.data();
            for (size_t i = 0; i < count; ++i)
                buffer[i] = wet * buffer[i] + dry * in[i];
        }
    }
}

// Every 3D reverb hears the channels' own mix (all groups before their
// volumes and units), weighted by how far the listener is from it.
void System::Impl::MixReverbs(unsigned int frames)
{
    const size_t count = size_t(frames) * 2;
    // Cleared even when no reverb is heard, because ProcessGroup or MixBlock adds this buffer in
    // either case and would repeat the last block.
    std::fill(reverbOut.begin(), reverbOut.end(), 0.0f);
    bool any = false;
    for (Reverb* reverb : reverbs)
        any = any || (reverb->impl->active && reverb->impl->weight > 0.0f);
    if (!any)
        return;
    std::copy(master->impl->buffer.begin(), master->impl->buffer.begin() + ptrdiff_t(count), reverbFeed.begin());
    for (ChannelGroup* group : groups)
    {
        const float* in = group->impl->buffer.data();
        for (size_t i = 0; i < count; ++i)
            reverbFeed[i] += in[i];
    }
    // The scratch is shared with channels that play a unit. That works because all channels are
    // mixed before this runs. It needs no clearing, as the effect writes its output over it.
    float* scratch = mixScratch.data();
    for (Reverb* reverb : reverbs)
    {
        Reverb::Impl& r = *reverb->impl;
        if (!r.active || r.weight <= 0.0f || r.effect == nullptr)
            continue;
        r.effect->Process(r.params, reverbFeed.data(), scratch, frames, 2);
        for (size_t i = 0; i < count; ++i)
            reverbOut[i] += scratch[i] * r.weight;
    }
}

// Produces one block under mixLock. The order is fixed: clear the buffers, mix the channels, run
// the reverbs on that untouched mix, then fold the groups together. An output that only needs time
// to pass may give a null buffer.
void System::Impl::MixBlock(float* out, unsigned int frames, bool record)
{
    std::lock_guard<std::mutex> hold(mixLock);
    // The buffers hold bufferLength frames, so a larger request is cut, and the clock advances by
    // what was really mixed.
    frames = std::min(frames, bufferLength);
    uint64_t clock = dspClock.load();
    std::fill(master->impl->buffer.begin(), master->impl->buffer.end(), 0.0f);
    for (ChannelGroup* group : groups)
        std::fill(group->impl->buffer.begin(), group->impl->buffer.end(), 0.0f);
    for (Channel* channel : channels)
    {
        if (channel->impl->state.load() == Channel::Impl::kPlaying)
            MixChannel(*channel->impl, clock, frames, record);
    }
    MixReverbs(frames);
    ProcessGroup(master->impl, frames);
    ChannelGroup::Impl& m = *master->impl;
    // Without a target the reverbs are added after the master's units and go only through the
    // master's volume; with one, ProcessGroup has already added them.
    if (reverbTarget == nullptr)
    {
        for (size_t i = 0; i < size_t(frames) * 2; ++i)
            m.buffer[i] += reverbOut[i];
    }
    float gain = m.mute.load() ? 0.0f : m.volume.load();
    if (out != nullptr)
    {
        for (size_t i = 0; i < size_t(frames) * 2; ++i)
            out[i] = m.buffer[i] * gain;
    }
    // Moved on at the very end, so the channels above all worked with the same clock and a reader
    // never sees time that is not mixed yet.
    dspClock = clock + frames;
}

// --- Loading ---

FMOD_RESULT System::Impl::ReadResource(const char* name, FMOD_CREATESOUNDEXINFO* exinfo, bool memory,
                                       std::vector<uint8_t>* bytes)
{
    // Fills `bytes` from one of three places: memory, a plain file, or a set of file callbacks.
    // The offset applies to the two file cases. A length of 0 means up to the end there, but is
    // refused for memory, whose size cannot be known otherwise.
    unsigned int offset = exinfo != nullptr ? exinfo->fileoffset : 0;
    unsigned int length = exinfo != nullptr ? exinfo->length : 0;
    if (memory)
    {
        if (name == nullptr || length == 0)
            return FMOD_ERR_INVALID_PARAM;
        bytes->assign(reinterpret_cast<const uint8_t*>(name), reinterpret_cast<const uint8_t*>(name) + length);
        return FMOD_OK;
    }
    FMOD_FILE_OPENCALLBACK open = fileOpen;
    FMOD_FILE_CLOSECALLBACK closeFile = fileClose;
    FMOD_FILE_READCALLBACK read = fileRead;
    FMOD_FILE_SEEKCALLBACK seek = fileSeek;
    if (exinfo != nullptr && exinfo->useropen != nullptr)
    {
        // Callbacks given with the sound replace the system's as a set; mixing the two would pass
        // a handle from one to the other.
        open = exinfo->useropen;
        closeFile = exinfo->userclose;
        read = exinfo->userread;
        seek = exinfo->userseek;
        if (closeFile == nullptr || read == nullptr || seek == nullptr)
            return FMOD_ERR_INVALID_PARAM;
    }
    if (open == nullptr)
    {
        if (name == nullptr)
            return FMOD_ERR_INVALID_PARAM;
        FILE* file = std::fopen(name, "rb");
        if (file == nullptr)
            return FMOD_ERR_FILE_NOTFOUND;
        std::fseek(file, 0, SEEK_END);
        long size = std::ftell(file);
        if (size < 0 || unsigned(size) < offset)
        {
            std::fclose(file);
            return FMOD_ERR_FILE_BAD;
        }
        size_t count = length != 0 ? std::min<size_t>(length, size_t(size) - offset) : size_t(size) - offset;
        // A limit of 1 GiB, tested before the vector grows, so a wrong size in a file does not ask
        // for memory on that scale.
        if (count > (size_t(1) << 30))
        {
            std::fclose(file);
            return FMOD_ERR_MEMORY;
        }
        bytes->resize(count);
        std::fseek(file, long(offset), SEEK_SET);
        size_t got = count > 0 ? std::fread(bytes->data(), 1, count, file) : 0;
        std::fclose(file);
        if (got != count)
            return FMOD_ERR_FILE_BAD;
        return FMOD_OK;
    }
    unsigned int fileSize = 0;
    void* handle = nullptr;
    void* user = nullptr;
    FMOD_RESULT result = open(name, 0, &fileSize, &handle, &user);
    if (result != FMOD_OK)
        return result;
    // From here on the handle is open, so each way out has to call closeFile. The check also keeps
    // fileSize - offset from wrapping around.
    if (offset > fileSize)
    {
        closeFile(handle, user);
        return FMOD_ERR_FILE_BAD;
    }
    size_t count = length != 0 ? std::min<size_t>(length, fileSize - offset) : fileSize - offset;
    if (count > (size_t(1) << 30))
    {
        closeFile(handle, user);
        return FMOD_ERR_MEMORY;
    }
    if (offset != 0)
    {
        result = seek(handle, offset, user);
        if (result != FMOD_OK)
        {
            closeFile(handle, user);
            return result;
        }
    }
    bytes->resize(count);
    size_t done = 0;
    // A callback may return fewer bytes than asked for, so reading goes on until the count is
    // reached. An end-of-file result still counts the bytes it delivered, and success with 0 bytes
    // is taken as the end, which avoids an endless loop.
    while (done < count)
    {
        unsigned int chunk = unsigned(std::min<size_t>(count - done, 65536));
        unsigned int got = 0;
        result = read(handle, bytes->data() + done, chunk, &got, user);
        // A callback that reports more than the chunk must not push `done` past the buffer.
        done += std::min(got, chunk);
        if (result == FMOD_ERR_FILE_EOF || (result == FMOD_OK && got == 0))
            break;
        if (result != FMOD_OK)
        {
            closeFile(handle, user);
            return result;
        }
    }
    // A file that ends early is not an error on this path: the vector shrinks to what came, and
    // decoding decides whether that is enough.
    bytes->resize(done);
    closeFile(handle, user);
    return FMOD_OK;
}

namespace
{
// Gives each decoded part of a bank a Sound object of its own. The children take over name and
// mode, are ready at once, and are not entered in the system's list: they live and die with their
// bank.
void AttachDecoded(System::Impl* system, Sound::Impl& sound)
{
    for (DecodedSound& sub : sound.decoded.subsounds)
    {
        auto* child = new Sound;
        child->impl = new Sound::Impl;
        child->impl->system = system;
        child->impl->self = child;
        child->impl->parent = sound.self;
        child->impl->name = sound.name;
        child->impl->mode = sound.mode;
        child->impl->decoded = sub;  // takes the samples; the bank keeps none
        sub.pcm = PcmData{};
        child->impl->openState = FMOD_OPENSTATE_READY;
        sound.subsounds.push_back(child);
    }
    // The emptied entries go, which also lets FinishLoad see that there is nothing left to attach.
    sound.decoded.subsounds.clear();
}
}  // namespace

void System::Impl::StartLoader()
{
    loaderStop = false;
    loaderRunning = true;
    loader = std::thread([this] {
        std::unique_lock<std::mutex> hold(loadLock);
        for (;;)
        {
            // The condition is tested under the lock before sleeping, so a sound queued or a stop
            // asked for just before the wait is not missed.
            loadWake.wait(hold, [this] { return loaderStop || !loadQueue.empty(); });
            if (loaderStop)
                return;
            Sound::Impl* sound = loadQueue.front();
            loadQueue.erase(loadQueue.begin());
            // Decoding runs without the lock so that createSound can queue more meanwhile. The
            // sound cannot vanish: its state is still loading, and Sound::release waits for that
            // to change.
            hold.unlock();
            DecodedSound decoded;
            FMOD_RESULT result = DecodeResource(sound->pendingBytes.data(), sound->pendingBytes.size(),
                                                sound->pendingSuggested, sound->pendingRaw, sound->pendingLayout,
                                                &decoded);
            hold.lock();
            sound->decoded = std::move(decoded);
            sound->loadResult = result;
            sound->pendingBytes.clear();
            // Written after the samples and the result, since other threads test this state
            // without the lock and then read them.
            sound->openState = result == FMOD_OK ? FMOD_OPENSTATE_READY : FMOD_OPENSTATE_ERROR;
            // The same condition variable serves both directions: here it wakes a release that
            // waits for this sound.
            loadWake.notify_all();
        }
    });
}

void System::Impl::StopLoader()
{
    if (!loaderRunning)
        return;
    {
        std::lock_guard<std::mutex> hold(loadLock);
        loaderStop = true;
        loadQueue.clear();
    }
    loadWake.notify_all();
    loader.join();
    loaderRunning = false;
}

Channel::Impl* System::Impl::FreeChannel() const
{
    // Takes the first free slot. An ended channel does not count until EndChannel has run, and no
    // playing channel is ever cut off for a new one, whatever its priority.
    for (Channel* candidate : channels)
        if (candidate->impl->state.load() == Channel::Impl::kFree)
            return candidate->impl;
    return nullptr;
}

// Can be called any number of times: after the first call the sub-sounds exist and the test fails.
// It is called from update, playSound and the sound's getters, so a bank is complete whichever
// comes first.
void System::Impl::FinishLoad(Sound::Impl* sound)
{
    // Sub-sounds become objects on the main thread once the loader is done.
    if (sound->openState.load() == FMOD_OPENSTATE_READY && sound->decoded.isBank && sound->subsounds.empty() &&
        !sound->decoded.subsounds.empty())
    {
        std::lock_guard<std::mutex> hold(loadLock);
        AttachDecoded(this, *sound);
    }
}

// Makes a sound that the stream thread keeps filled from the caller's callback. It is ready at
// once, since the audio arrives while it plays.
FMOD_RESULT System::Impl::CreateUserSound(FMOD_MODE mode, FMOD_CREATESOUNDEXINFO* exinfo, const RawLayout& layout,
                                          Sound** sound)
{
    if (exinfo == nullptr || exinfo->length == 0)
        return FMOD_ERR_INVALID_PARAM;
    auto* created = new Sound;
    created->impl = new Sound::Impl;
    Sound::Impl& snd = *created->impl;
    snd.system = this;
    snd.self = created;
    snd.mode = mode;
    snd.userData = exinfo->userdata;
    FMOD_RESULT result = CreateUserStream(snd, *exinfo, layout);
    if (result != FMOD_OK)
    {
        // CreateUserStream attaches its ring and its stream to the sound only when it succeeds, so
        // two deletes are enough here.
        delete created->impl;
        delete created;
        return result;
    }
    snd.loadResult = FMOD_OK;
    snd.openState = FMOD_OPENSTATE_READY;
    sounds.push_back(created);
    *sound = created;
    return FMOD_OK;
}

FMOD_RESULT System::createSound(const char* name_or_data, FMOD_MODE mode, FMOD_CREATESOUNDEXINFO* exinfo,
                                Sound** sound)
{
    if (sound == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *sound = nullptr;
    Impl& s = *impl;
    if (!s.initialized)
        return FMOD_ERR_UNINITIALIZED;
    // The caller writes a size into the structure. A different one means another layout, in which
    // the fields read below could not be relied on.
    if (exinfo != nullptr && exinfo->cbsize != kFMODCreateSoundExInfoSizeTag)
        return FMOD_ERR_INVALID_PARAM;
    // Starts from the layout's own defaults and replaces only what the caller gave. It describes
    // samples that come without a header.
    RawLayout layout;
    if (exinfo != nullptr)
    {
        if (exinfo->format != FMOD_SOUND_FORMAT_NONE)
            layout.format = exinfo->format;
        if (exinfo->numchannels > 0)
            layout.channels = exinfo->numchannels;
        if (exinfo->defaultfrequency > 0)
            layout.frequency = exinfo->defaultfrequency;
    }
    std::vector<uint8_t> bytes;
    FMOD_RESULT result;
    bool raw = (mode & FMOD_OPENRAW) != 0;
    // Both flags have to be set: a user sound without the stream flag has its samples read once,
    // further down.
    if ((mode & (FMOD_OPENUSER | FMOD_CREATESTREAM)) == (FMOD_OPENUSER | FMOD_CREATESTREAM))
        return s.CreateUserSound(mode, exinfo, layout, sound);
    if ((mode & FMOD_OPENUSER) != 0)
    {
        // A sound whose samples come from the caller's read callback, taken
        // once at creation.
        if (exinfo == nullptr || exinfo->length == 0 || exinfo->length > (1u << 28))
            return FMOD_ERR_INVALID_PARAM;
        // Zeroed first, so what the callback leaves unwritten is silence in signed formats. Marked
        // raw because such samples have no header to recognise.
        bytes.assign(exinfo->length, 0);
        raw = true;
        result = FMOD_OK;
    }
    else
    {
        result = s.ReadResource(name_or_data, exinfo, (mode & FMOD_OPENMEMORY) != 0, &bytes);
    }
    if (result != FMOD_OK)
        return result;
    FMOD_SOUND_TYPE suggested = exinfo != nullptr ? exinfo->suggestedsoundtype : 0;

    auto* created = new Sound;
    created->impl = new Sound::Impl;
    Sound::Impl& snd = *created->impl;
    snd.system = &s;
    snd.self = created;
    snd.mode = mode;
    // Only a real path becomes the name. For memory sounds this pointer leads to binary data, and
    // with a caller's open callback it may not be text at all.
    if ((mode & FMOD_OPENMEMORY) == 0 && (exinfo == nullptr || exinfo->useropen == nullptr) && name_or_data != nullptr)
        snd.name = name_or_data;
    if (exinfo != nullptr)
        snd.userData = exinfo->userdata;
    if ((mode & FMOD_OPENUSER) != 0 && exinfo->pcmreadcallback != nullptr)
    {
        // The sound counts as ready before its samples exist, so the callback can ask it for its
        // properties without getting not ready. The state is set again once decoding is done.
        snd.openState = FMOD_OPENSTATE_READY;
        exinfo->pcmreadcallback(created, bytes.data(), unsigned(bytes.size()));
    }
    if ((mode & FMOD_NONBLOCKING) != 0)
    {
        snd.pendingBytes = std::move(bytes);
        snd.pendingSuggested = suggested;
        snd.pendingRaw = raw;
        snd.pendingLayout = layout;
        // The state must be loading before the sound enters the queue; otherwise the loader's
        // final state could be overwritten here.
        snd.openState = FMOD_OPENSTATE_LOADING;
        // Entered in the list before it is decoded, so close and update know about sounds that are
        // still loading.
        s.sounds.push_back(created);
        {
            std::lock_guard<std::mutex> hold(s.loadLock);
            s.loadQueue.push_back(&snd);
        }
        s.loadWake.notify_all();
        *sound = created;
        return FMOD_OK;
    }
    result = DecodeResource(bytes.data(), bytes.size(), suggested, raw, layout, &snd.decoded);
    if (result != FMOD_OK)
    {
        // A failed decode may have left some samples behind, and they have to be freed by an
        // explicit call before the objects are deleted.
        snd.decoded.Free();
        delete created->impl;
        delete created;
        return result;
    }
    snd.loadResult = FMOD_OK;
    snd.openState = FMOD_OPENSTATE_READY;
    // On this path the caller can ask for sub-sounds directly after the return, so they are
    // attached at once and not left to FinishLoad.
    if (snd.decoded.isBank)
        AttachDecoded(&s, snd);
    s.sounds.push_back(created);
    *sound = created;
    return FMOD_OK;
}

// --- Sound ---

FMOD_RESULT Sound::release()
{
    Sound::Impl& snd = *impl;
    System::Impl& s = *snd.system;
    if (snd.parent != nullptr)
        return FMOD_ERR_INVALID_PARAM;  // sub-sounds go with their bank
    {
        std::unique_lock<std::mutex> hold(s.loadLock);
        auto queued = std::find(s.loadQueue.begin(), s.loadQueue.end(), &snd);
        if (queued != s.loadQueue.end())
        {
            // Not started yet, so it is simply taken out of the queue. The error state makes the
            // wait below return at once.
            s.loadQueue.erase(queued);
            snd.openState = FMOD_OPENSTATE_ERROR;
        }
        // A sound being decoded right now is waited for.
        s.loadWake.wait(hold, [&] { return snd.openState.load() != FMOD_OPENSTATE_LOADING; });
    }
    // Channels point to the sub-sound they play and not to the bank, so the search has to cover
    // the children too.
    std::vector<Sound::Impl*> parts{&snd};
    for (Sound* sub : snd.subsounds)
        parts.push_back(sub->impl);
    for (Channel* channel : s.channels)
    {
        Channel::Impl& c = *channel->impl;
        // Ended but not yet freed channels are included, since they still hold the pointer. Their
        // end callbacks run here, while the sound still exists.
        if (c.state.load() != Channel::Impl::kFree && std::find(parts.begin(), parts.end(), c.sound) != parts.end())
            s.EndChannel(c);
    }
    // Only after the channels are gone, because MixStream uses the stream through the channel's
    // sound.
    s.ReleaseStream(snd);
    {
        std::lock_guard<std::mutex> hold(s.mixLock);
        for (Sound::Impl* part : parts)
            part->decoded.Free();
    }
    for (Sound* sub : snd.subsounds)
    {
        delete sub->impl;
        delete sub;
    }
    s.sounds.erase(std::remove(s.sounds.begin(), s.sounds.end(), this), s.sounds.end());
    delete impl;
    delete this;
    return FMOD_OK;
}

FMOD_RESULT Sound::getOpenState(FMOD_OPENSTATE* openstate, unsigned int* percentbuffered, bool* starving,
                                bool* diskbusy)
{
    // Read once, so all answers of this call describe the same moment even if the loader finishes
    // in between.
    int state = impl->openState.load();
    if (state == FMOD_OPENSTATE_READY)
        impl->system->FinishLoad(impl);
    if (openstate != nullptr)
        *openstate = state;
    if (percentbuffered != nullptr)
        *percentbuffered = state == FMOD_OPENSTATE_READY ? 100 : 0;
    if (starving != nullptr)
        *starving = false;
    if (diskbusy != nullptr)
        *diskbusy = state == FMOD_OPENSTATE_LOADING;
    // A failed load is reported as the return value, while the outputs above are filled in all the
    // same.
    return state == FMOD_OPENSTATE_ERROR ? impl->loadResult : FMOD_OK;
}

FMOD_RESULT Sound::getNumSubSounds(int* numsubsounds)
{
    if (numsubsounds == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    if (impl->openState.load() != FMOD_OPENSTATE_READY)
        return FMOD_ERR_NOTREADY;
    impl->system->FinishLoad(impl);
    *numsubsounds = int(impl->subsounds.size());
    return FMOD_OK;
}

FMOD_RESULT Sound::getSubSound(int index, Sound** subsound)
{
    if (subsound == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    if (impl->openState.load() != FMOD_OPENSTATE_READY)
        return FMOD_ERR_NOTREADY;
    impl->system->FinishLoad(impl);
    if (index < 0 || size_t(index) >= impl->subsounds.size())
        return FMOD_ERR_INVALID_PARAM;
    *subsound = impl->subsounds[size_t(index)];
    return FMOD_OK;
}

FMOD_RESULT Sound::getMode(FMOD_MODE* mode)
{
    if (mode == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *mode = impl->mode;
    return FMOD_OK;
}

FMOD_RESULT Sound::setMode(FMOD_MODE mode)
{
    // The loop flags and the 2D/3D flags are separate groups: one that the new mode does not
    // mention keeps its old value, and other bits are ignored. Channels that already play keep the
    // flags copied when they started.
    const FMOD_MODE loops = FMOD_LOOP_OFF | FMOD_LOOP_NORMAL | FMOD_LOOP_BIDI;
    const FMOD_MODE spaces = FMOD_2D | FMOD_3D;
    FMOD_MODE kept = impl->mode;
    if ((mode & loops) != 0)
        kept = (kept & ~loops) | (mode & loops);
    if ((mode & spaces) != 0)
        kept = (kept & ~spaces) | (mode & spaces);
    impl->mode = kept;
    return FMOD_OK;
}

FMOD_RESULT Sound::getLength(unsigned int* length, FMOD_TIMEUNIT lengthtype)
{
    if (length == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    if (impl->openState.load() != FMOD_OPENSTATE_READY)
        return FMOD_ERR_NOTREADY;
    const PcmData& pcm = impl->decoded.pcm;
    if (impl->stream != nullptr)
    {
        // For a stream, pcm.frames is the size of the ring, so the length has to come from the
        // stream. An endless one is reported as 0xFFFFFFFF. Seconds and rest are converted
        // separately, because frames * 1000 would overflow 64 bits for it.
        const uint64_t frames = impl->stream->lengthFrames;
        if (lengthtype == FMOD_TIMEUNIT_PCM)
            *length = unsigned(std::min<uint64_t>(frames, 0xFFFFFFFFu));
        else if (lengthtype == FMOD_TIMEUNIT_MS)
            *length = unsigned(std::min<uint64_t>(frames / unsigned(pcm.frequency) * 1000 +
                                                      frames % unsigned(pcm.frequency) * 1000 / unsigned(pcm.frequency),
                                                  0xFFFFFFFFu));
        else
            return FMOD_ERR_INVALID_PARAM;
        return FMOD_OK;
    }
    if (lengthtype == FMOD_TIMEUNIT_PCM)
        *length = pcm.frames;
    else if (lengthtype == FMOD_TIMEUNIT_MS)
        *length = pcm.frequency > 0 ? unsigned(uint64_t(pcm.frames) * 1000 / unsigned(pcm.frequency)) : 0;
    else
        return FMOD_ERR_INVALID_PARAM;
    return FMOD_OK;
}

FMOD_RESULT Sound::getDefaults(float* frequency, int* channels)
{
    if (impl->openState.load() != FMOD_OPENSTATE_READY)
        return FMOD_ERR_NOTREADY;
    if (frequency != nullptr)
        *frequency = float(impl->decoded.pcm.frequency);
    if (channels != nullptr)
        *channels = impl->decoded.pcm.channels;
    return FMOD_OK;
}

FMOD_RESULT Sound::getFormat(FMOD_SOUND_TYPE* type, FMOD_SOUND_FORMAT* format, int* channels, int* bits)
{
    if (impl->openState.load() != FMOD_OPENSTATE_READY)
        return FMOD_ERR_NOTREADY;
    if (type != nullptr)
        *type = impl->decoded.type;
    if (format != nullptr)
        *format = impl->decoded.format;
    if (channels != nullptr)
        *channels = impl->decoded.pcm.channels;
    if (bits != nullptr)
        *bits = impl->decoded.bits;
    return FMOD_OK;
}

FMOD_RESULT Sound::setUserData(void* userdata)
{
    impl->userData = userdata;
    return FMOD_OK;
}

FMOD_RESULT Sound::getUserData(void** userdata)
{
    if (userdata == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *userdata = impl->userData;
    return FMOD_OK;
}

// --- Channel ---

namespace
{
// A handle whose playback ended or was never started.
bool Dead(const Channel::Impl* impl)
{
    // Only a free slot is dead. A channel that has ended but waits for its callback still answers,
    // which lets the end callback ask for its user data.
    return impl == nullptr || impl->state.load() == Channel::Impl::kFree;
}

// Every channel call: an ended handle answers invalid handle, an argument
// that fails `valid` invalid parameter; otherwise `apply` runs.
template <class Apply>
FMOD_RESULT OnLiveChannel(Channel::Impl* impl, bool valid, Apply&& apply)
{
    // The handle is judged before the argument, so a wrong value on an ended channel gives invalid
    // handle. `apply` never runs with a null pointer that `valid` has ruled out.
    if (Dead(impl))
        return FMOD_ERR_INVALID_HANDLE;
    if (!valid)
        return FMOD_ERR_INVALID_PARAM;
    apply();
    return FMOD_OK;
}
}  // namespace

FMOD_RESULT Channel::stop()
{
    return OnLiveChannel(impl, true, [&] {
        // The end callback runs inside this call, not at the next update.
        impl->system->EndChannel(*impl);
    });
}

FMOD_RESULT Channel::setPaused(bool paused)
{
    return OnLiveChannel(impl, true, [&] {
        impl->paused = paused;
    });
}

FMOD_RESULT Channel::getPaused(bool* paused)
{
    return OnLiveChannel(impl, paused != nullptr, [&] {
        *paused = impl->paused.load();
    });
}

FMOD_RESULT Channel::setVolume(float volume)
{
    return OnLiveChannel(impl, std::isfinite(volume), [&] {
        impl->volume = std::clamp(volume, 0.0f, 1.0f);
    });
}

FMOD_RESULT Channel::getVolume(float* volume)
{
    return OnLiveChannel(impl, volume != nullptr, [&] {
        *volume = impl->volume.load();
    });
}

FMOD_RESULT Channel::setFrequency(float frequency)
{
    return OnLiveChannel(impl, std::isfinite(frequency), [&] {
        // Negative values are allowed and play the sound backward; 0 holds it in place. MixChannel
        // sends both to MixAnyDirection, except for streams.
        impl->frequency = std::clamp(frequency, -1.0e6f, 1.0e6f);
    });
}

FMOD_RESULT Channel::getFrequency(float* frequency)
{
    return OnLiveChannel(impl, frequency != nullptr, [&] {
        *frequency = impl->frequency.load();
    });
}

FMOD_RESULT Channel::setPan(float pan)
{
    return OnLiveChannel(impl, std::isfinite(pan), [&] {
        impl->pan = std::clamp(pan, -1.0f, 1.0f);
    });
}

FMOD_RESULT Channel::setMute(bool mute)
{
    return OnLiveChannel(impl, true, [&] {
        impl->mute = mute;
    });
}

FMOD_RESULT Channel::getMute(bool* mute)
{
    return OnLiveChannel(impl, mute != nullptr, [&] {
        *mute = impl->mute.load();
    });
}

FMOD_RESULT Channel::setPriority(int priority)
{
    return OnLiveChannel(impl, priority >= 0 && priority <= 256, [&] {
        impl->priority = priority;
    });
}

FMOD_RESULT Channel::setMode(FMOD_MODE mode)
{
    return OnLiveChannel(impl, true, [&] {
        // A mode without loop flags leaves looping as it is, and the same goes for 2D and 3D. If
        // both of a pair are given, looping wins over off and 3D over 2D.
        if ((mode & FMOD_LOOP_NORMAL) != 0 || (mode & FMOD_LOOP_BIDI) != 0)
            impl->loop = true;
        else if ((mode & FMOD_LOOP_OFF) != 0)
            impl->loop = false;
        if ((mode & FMOD_3D) != 0)
            impl->is3D = true;
        else if ((mode & FMOD_2D) != 0)
            impl->is3D = false;
        // Rebuilt from the two flags, so getMode agrees with what the mixer does. A channel asked
        // for the two-way loop therefore reports the normal one.
        impl->mode = (impl->mode & ~(FMOD_LOOP_OFF | FMOD_LOOP_NORMAL | FMOD_LOOP_BIDI | FMOD_2D | FMOD_3D)) |
                     (impl->loop ? FMOD_LOOP_NORMAL : FMOD_LOOP_OFF) | (impl->is3D ? FMOD_3D : FMOD_2D);
    });
}

FMOD_RESULT Channel::getMode(FMOD_MODE* mode)
{
    return OnLiveChannel(impl, mode != nullptr, [&] {
        *mode = impl->mode;
    });
}

FMOD_RESULT Channel::setPosition(unsigned int position, FMOD_TIMEUNIT postype)
{
    if (Dead(impl))
        return FMOD_ERR_INVALID_HANDLE;
    uint64_t frames;
    // Everything becomes frames: 500 ms at 44100 Hz is frame 22050. Widening to 64 bits first
    // keeps the product from overflowing at long positions.
    if (postype == FMOD_TIMEUNIT_PCM)
        frames = position;
    else if (postype == FMOD_TIMEUNIT_MS)
        frames = impl->pcm != nullptr ? uint64_t(position) * unsigned(impl->pcm->frequency) / 1000 : 0;
    else
        return FMOD_ERR_INVALID_PARAM;
    if (impl->pcm != nullptr && frames > impl->pcm->frames)
        return FMOD_ERR_INVALID_PARAM;
    // The cursor belongs to the mixer, so the seek is only left for it to pick up. positionFrames
    // is set as well, so getPosition shows the new place before the next block.
    impl->seekFrames = int64_t(frames);
    impl->positionFrames = uint32_t(frames);
    return FMOD_OK;
}

FMOD_RESULT Channel::getPosition(unsigned int* position, FMOD_TIMEUNIT postype)
{
    if (Dead(impl))
        return FMOD_ERR_INVALID_HANDLE;
    if (position == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    // Brought up to date by the mixer once per block, so between blocks the answer does not move.
    uint32_t frames = impl->positionFrames.load();
    if (postype == FMOD_TIMEUNIT_PCM)
        *position = frames;
    else if (postype == FMOD_TIMEUNIT_MS)
        *position = impl->pcm != nullptr && impl->pcm->frequency > 0
                        ? unsigned(uint64_t(frames) * 1000 / unsigned(impl->pcm->frequency))
                        : 0;
    else
        return FMOD_ERR_INVALID_PARAM;
    return FMOD_OK;
}

FMOD_RESULT Channel::setDelay(FMOD_DELAYTYPE delaytype, unsigned int delayhi, unsigned int delaylo)
{
    return OnLiveChannel(impl, delaytype >= 0 && delaytype < FMOD_DELAYTYPE_MAX, [&] {
        // The halves are kept for getDelay as they were given, and the joined clock goes to the
        // mixer. Joining before storing means the mixer never sees a new high half with an old low
        // one.
        impl->delayHi[delaytype] = delayhi;
        impl->delayLo[delaytype] = delaylo;
        uint64_t clock = Join(delayhi, delaylo);
        if (delaytype == FMOD_DELAYTYPE_DSPCLOCK_START)
            impl->startClock = clock;
        else if (delaytype == FMOD_DELAYTYPE_DSPCLOCK_END)
            impl->endClock = clock;
        else if (delaytype == FMOD_DELAYTYPE_DSPCLOCK_PAUSE)
            impl->pauseClock = clock;
    });
}

FMOD_RESULT Channel::getDelay(FMOD_DELAYTYPE delaytype, unsigned int* delayhi, unsigned int* delaylo)
{
    return OnLiveChannel(impl, delaytype >= 0 && delaytype < FMOD_DELAYTYPE_MAX, [&] {
        if (delayhi != nullptr)
            *delayhi = impl->delayHi[delaytype];
        if (delaylo != nullptr)
            *delaylo = impl->delayLo[delaytype];
    });
}

FMOD_RESULT Channel::setChannelGroup(ChannelGroup* channelgroup)
{
    return OnLiveChannel(impl, channelgroup != nullptr && channelgroup->impl != nullptr, [&] {
        // MixChannel walks from this pointer up to the master and writes into the group's buffer,
        // so it must not change during a block.
        std::lock_guard<std::mutex> hold(impl->system->mixLock);
        impl->group = channelgroup->impl;
    });
}

FMOD_RESULT Channel::getChannelGroup(ChannelGroup** channelgroup)
{
    return OnLiveChannel(impl, channelgroup != nullptr, [&] {
        *channelgroup = impl->group != nullptr ? impl->group->self : nullptr;
    });
}

FMOD_RESULT Channel::set3DAttributes(const FMOD_VECTOR* pos, const FMOD_VECTOR* vel)
{
    return OnLiveChannel(impl, true, [&] {
        // Only stored here. Gains and doppler follow at the next update, so several moves within
        // one frame cost a single calculation.
        if (pos != nullptr)
            impl->position = *pos;
        if (vel != nullptr)
            impl->velocity = *vel;
    });
}

FMOD_RESULT Channel::set3DConeOrientation(FMOD_VECTOR* orientation)
{
    return OnLiveChannel(impl, true, [&] {
        if (orientation != nullptr)
            impl->coneOrientation = *orientation;
    });
}

FMOD_RESULT Channel::set3DConeSettings(float insideconeangle, float outsideconeangle, float outsidevolume)
{
    // Written so that NaN fails one of the comparisons and is refused.
    const bool valid = insideconeangle >= 0.0f && outsideconeangle >= insideconeangle && outsidevolume >= 0.0f &&
                       outsidevolume <= 1.0f;
    return OnLiveChannel(impl, valid, [&] {
        impl->coneInside = insideconeangle;
        impl->coneOutside = outsideconeangle;
        impl->coneOutsideVolume = outsidevolume;
    });
}

FMOD_RESULT Channel::set3DDopplerLevel(float level)
{
    return OnLiveChannel(impl, level >= 0.0f && level <= 5.0f, [&] {
        impl->dopplerLevel = level;
    });
}

FMOD_RESULT Channel::set3DMinMaxDistance(float mindistance, float maxdistance)
{
    return OnLiveChannel(impl, mindistance >= 0.0f && maxdistance >= mindistance, [&] {
        impl->minDistance = mindistance;
        impl->maxDistance = maxdistance;
    });
}

FMOD_RESULT Channel::set3DPanLevel(float level)
{
    return OnLiveChannel(impl, !std::isnan(level), [&] {
        impl->panLevel = std::clamp(level, 0.0f, 1.0f);
    });
}

FMOD_RESULT Channel::set3DSpread(float angle)
{
    return OnLiveChannel(impl, angle >= 0.0f && angle <= 360.0f, [&] {
        impl->spread = angle;
    });
}

FMOD_RESULT Channel::setReverbProperties(const FMOD_REVERB_CHANNELPROPERTIES* prop)
{
    return OnLiveChannel(impl, prop != nullptr, [&] {
        impl->reverb = *prop;
    });
}

FMOD_RESULT Channel::getReverbProperties(FMOD_REVERB_CHANNELPROPERTIES* prop)
{
    return OnLiveChannel(impl, prop != nullptr, [&] {
        *prop = impl->reverb;
    });
}

FMOD_RESULT Channel::isPlaying(bool* isplaying)
{
    return OnLiveChannel(impl, isplaying != nullptr, [&] {
        *isplaying = impl->state.load() == Channel::Impl::kPlaying;
    });
}

FMOD_RESULT Channel::setCallback(FMOD_CHANNEL_CALLBACK callback)
{
    return OnLiveChannel(impl, true, [&] {
        impl->callback = callback;
    });
}

FMOD_RESULT Channel::setUserData(void* userdata)
{
    return OnLiveChannel(impl, true, [&] {
        impl->userData = userdata;
    });
}

FMOD_RESULT Channel::getUserData(void** userdata)
{
    return OnLiveChannel(impl, userdata != nullptr, [&] {
        *userdata = impl->userData;
    });
}

FMOD_RESULT Channel::getCurrentSound(Sound** sound)
{
    return OnLiveChannel(impl, sound != nullptr, [&] {
        *sound = impl->sound != nullptr ? impl->sound->self : nullptr;
    });
}

// --- Channel groups ---

namespace
{
// Walks from the group up to the root and includes the group itself, so adding a group to itself
// is found as well.
bool IsAncestor(const ChannelGroup::Impl* candidate, const ChannelGroup::Impl* group)
{
    for (const ChannelGroup::Impl* g = group; g != nullptr; g = g->parent)
    {
        if (g == candidate)
            return true;
    }
    return false;
}

// The caller must hold mixLock, because ProcessGroup iterates over the children changed here.
void Detach(ChannelGroup::Impl& group)
{
    if (group.parent != nullptr)
    {
        auto& siblings = group.parent->children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), &group), siblings.end());
        group.parent = nullptr;
    }
}

void ReleaseGroup(ChannelGroup* group)
{
    ChannelGroup::Impl& g = *group->impl;
    System::Impl& s = *g.system;
    {
        // All links to the group are cut in one locked step, so no block can see it half removed.
        // Once the lock is released nothing the mixer walks leads to it, and it can be deleted
        // without the lock.
        std::lock_guard<std::mutex> hold(s.mixLock);
        // Children and channels move up to the master, as the kit's tree keeps no orphans.
        for (ChannelGroup::Impl* child : g.children)
        {
            child->parent = s.master->impl;
            s.master->impl->children.push_back(child);
        }
        g.children.clear();
        for (Channel* channel : s.channels)
        {
            if (channel->impl->group == &g)
                channel->impl->group = s.master->impl;
        }
        // The units were made by the caller and outlive the group. Without an owner they can be
        // added to another one.
        for (DSP::Impl* dsp : g.chain)
            dsp->owner = nullptr;
        g.chain.clear();
        // The reverbs then go back to the output, as MixBlock does when there is no target.
        if (s.reverbTarget == &g)
        {
            s.reverbTarget = nullptr;
            s.reverbTargetUnit = nullptr;
        }
        Detach(g);
        s.groups.erase(std::remove(s.groups.begin(), s.groups.end(), group), s.groups.end());
    }
    delete group->impl;
    delete group;
}
}  // namespace

FMOD_RESULT ChannelGroup::release()
{
    if (impl->isMaster)
        return FMOD_ERR_INVALID_HANDLE;
    ReleaseGroup(this);
    return FMOD_OK;
}

FMOD_RESULT ChannelGroup::addGroup(ChannelGroup* group)
{
    if (group == nullptr || group->impl == nullptr || group->impl->isMaster)
        return FMOD_ERR_INVALID_PARAM;
    // One lock covers the test and the move. A cycle would make the walk up the parents in
    // MixChannel endless and the recursion in ProcessGroup as well.
    std::lock_guard<std::mutex> hold(impl->system->mixLock);
    if (IsAncestor(group->impl, impl))
        return FMOD_ERR_INVALID_PARAM;  // a cycle
    Detach(*group->impl);
    group->impl->parent = impl;
    impl->children.push_back(group->impl);
    return FMOD_OK;
}

FMOD_RESULT ChannelGroup::getParentGroup(ChannelGroup** group)
{
    if (group == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *group = impl->parent != nullptr ? impl->parent->self : nullptr;
    return FMOD_OK;
}

FMOD_RESULT ChannelGroup::setVolume(float volume)
{
    if (!std::isfinite(volume))
        return FMOD_ERR_INVALID_PARAM;
    impl->volume = std::clamp(volume, 0.0f, 1.0f);
    return FMOD_OK;
}

FMOD_RESULT ChannelGroup::getVolume(float* volume)
{
    if (volume == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *volume = impl->volume.load();
    return FMOD_OK;
}

FMOD_RESULT ChannelGroup::setMute(bool mute)
{
    impl->mute = mute;
    return FMOD_OK;
}

FMOD_RESULT ChannelGroup::setPaused(bool paused)
{
    // MixChannel looks at each group above a channel, so this also holds the channels of nested
    // groups without touching their own paused flags.
    impl->paused = paused;
    return FMOD_OK;
}

FMOD_RESULT ChannelGroup::addDSP(DSP* dsp, DSPConnection** connection)
{
    if (dsp == nullptr || dsp->impl == nullptr || dsp->impl == &impl->headImpl)
        return FMOD_ERR_INVALID_PARAM;
    std::lock_guard<std::mutex> hold(impl->system->mixLock);
    DSP::Impl& d = *dsp->impl;
    // A unit is in one chain at most. The old place is removed first, which also covers adding it
    // again to the same group: it moves to the front.
    if (d.owner != nullptr)
    {
        auto& chain = d.owner->chain;
        chain.erase(std::remove(chain.begin(), chain.end(), &d), chain.end());
    }
    d.owner = impl;
    // The front is the head's side and is processed last, so the newest unit hears the result of
    // all the others.
    impl->chain.insert(impl->chain.begin(), &d);
    if (connection != nullptr)
        *connection = &d.wetConnection;
    return FMOD_OK;
}

FMOD_RESULT ChannelGroup::getDSPHead(DSP** dsp)
{
    if (dsp == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *dsp = &impl->head;
    return FMOD_OK;
}

FMOD_RESULT ChannelGroup::getName(char* name, int namelen)
{
    if (name == nullptr || namelen <= 0)
        return FMOD_ERR_INVALID_PARAM;
    std::snprintf(name, size_t(namelen), "%s", impl->name.c_str());
    return FMOD_OK;
}

FMOD_RESULT ChannelGroup::getNumChannels(int* numchannels)
{
    if (numchannels == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    int count = 0;
    for (Channel* channel : impl->system->channels)
    {
        // Counts what sits directly in this group, including paused channels and ended ones whose
        // callback is still due, but not the channels of child groups.
        if (channel->impl->state.load() != Channel::Impl::kFree && channel->impl->group == impl)
            ++count;
    }
    *numchannels = count;
    return FMOD_OK;
}

FMOD_RESULT ChannelGroup::getChannel(int index, Channel** channel)
{
    if (channel == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *channel = nullptr;
    int seen = 0;
    for (Channel* c : impl->system->channels)
    {
        if (c->impl->state.load() == Channel::Impl::kFree || c->impl->group != impl)
            continue;
        // Counts matches until the wanted one. The index follows the order of the pool, so it can
        // shift when a channel with a lower number starts or ends. A negative index never matches.
        if (seen++ == index)
        {
            *channel = c;
            return FMOD_OK;
        }
    }
    return FMOD_ERR_INVALID_PARAM;
}

FMOD_RESULT ChannelGroup::getNumGroups(int* numgroups)
{
    if (numgroups == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    std::lock_guard<std::mutex> hold(impl->system->mixLock);
    *numgroups = int(impl->children.size());
    return FMOD_OK;
}

FMOD_RESULT ChannelGroup::getGroup(int index, ChannelGroup** group)
{
    if (group == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    std::lock_guard<std::mutex> hold(impl->system->mixLock);
    *group = nullptr;
    if (index < 0 || size_t(index) >= impl->children.size())
        return FMOD_ERR_INVALID_PARAM;
    *group = impl->children[size_t(index)]->self;
    return FMOD_OK;
}

FMOD_RESULT ChannelGroup::setPitch(float pitch)
{
    if (!std::isfinite(pitch) || pitch < 0.0f)
        return FMOD_ERR_INVALID_PARAM;
    // Has no upper limit. It multiplies with the pitch of the groups above and below, and 0 brings
    // the group's channels to a standstill.
    impl->pitch = pitch;
    return FMOD_OK;
}

FMOD_RESULT ChannelGroup::getPitch(float* pitch)
{
    if (pitch == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *pitch = impl->pitch.load();
    return FMOD_OK;
}

FMOD_RESULT ChannelGroup::setAudibilityFactor(float factor)
{
    if (!std::isfinite(factor))
        return FMOD_ERR_INVALID_PARAM;
    impl->audibility = std::max(factor, 0.0f);
    return FMOD_OK;
}

FMOD_RESULT ChannelGroup::getAudibilityFactor(float* factor)
{
    if (factor == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *factor = impl->audibility.load();
    return FMOD_OK;
}

// --- DSP units ---

FMOD_RESULT DSP::release()
{
    System::Impl* s = impl->system;
    // Heads and the system's own units live as long as what they stand for.
    if (impl->state.instance != this || impl == &s->outputUnitImpl || impl == &s->reverbUnitImpl)
        return FMOD_ERR_INVALID_HANDLE;
    // The head and mix units are members of their group's implementation, so deleting one here
    // would free memory that was never allocated by itself.
    for (ChannelGroup* group : s->groups)
    {
        if (impl == &group->impl->headImpl || impl == &group->impl->mixImpl)
            return FMOD_ERR_INVALID_HANDLE;
    }
    if (impl == &s->master->impl->headImpl || impl == &s->master->impl->mixImpl)
        return FMOD_ERR_INVALID_HANDLE;
    // remove takes mixLock itself, and the mutex is not recursive, so the lock for the channels
    // can only be taken afterwards.
    remove();
    {
        std::lock_guard<std::mutex> hold(s->mixLock);
        // A channel may play this unit directly, without any chain, so the pool has to be searched
        // too.
        for (Channel* channel : s->channels)
        {
            if (channel->impl->generator == impl)
                channel->impl->generator = nullptr;
        }
    }
    s->dsps.erase(std::remove(s->dsps.begin(), s->dsps.end(), this), s->dsps.end());
    // No block runs on it now: its own clean-up may free what it reads.
    if (impl->release != nullptr)
        impl->release(&impl->state);
    delete impl;
    delete this;
    return FMOD_OK;
}

FMOD_RESULT DSP::remove()
{
    // Once this returns, no block is running the unit: the mixer holds the same lock for a whole
    // block. A unit without a group is left as it is.
    std::lock_guard<std::mutex> hold(impl->system->mixLock);
    if (impl->owner != nullptr)
    {
        auto& chain = impl->owner->chain;
        chain.erase(std::remove(chain.begin(), chain.end(), impl), chain.end());
        impl->owner = nullptr;
    }
    return FMOD_OK;
}

FMOD_RESULT DSP::setBypass(bool bypass)
{
    // The signal then passes the unit unprocessed, but is still scaled by wet + dry in
    // ProcessGroup.
    impl->bypass = bypass;
    return FMOD_OK;
}

FMOD_RESULT DSP::getBypass(bool* bypass)
{
    if (bypass == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *bypass = impl->bypass.load();
    return FMOD_OK;
}

FMOD_RESULT DSP::setActive(bool active)
{
    // On an ordinary unit this acts like bypass. On the head of a group other than the master it
    // switches off the whole group: its mix and those of the groups below it are left out.
    impl->active = active;
    return FMOD_OK;
}

FMOD_RESULT DSP::getActive(bool* active)
{
    if (active == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *active = impl->active.load();
    return FMOD_OK;
}

FMOD_RESULT DSP::setUserData(void* userdata)
{
    impl->userData = userdata;
    return FMOD_OK;
}

FMOD_RESULT DSP::getUserData(void** userdata)
{
    if (userdata == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *userdata = impl->userData;
    return FMOD_OK;
}

FMOD_RESULT DSP::getInfo(char* name, unsigned int* version, int* channels, int* configwidth, int* configheight)
{
    // No size is passed, so the caller's buffer has to hold 32 bytes. Longer names are cut to 31
    // characters.
    if (name != nullptr)
        std::snprintf(name, 32, "%s", impl->name.c_str());
    if (version != nullptr)
        *version = 1;
    if (channels != nullptr)
        *channels = 2;
    if (configwidth != nullptr)
        *configwidth = 0;
    if (configheight != nullptr)
        *configheight = 0;
    return FMOD_OK;
}

// Units hang in chains of their groups, not in a free graph. Seen as one:
// a group's head takes its chain's head-most unit as input, each unit the
// next toward the tail, and the tail-most (or a head with no chain) the
// group's mix unit, whose inputs are the heads of the group's children; the
// master head plays into the output unit, whose inputs are the master head
// and, while it plays there, the reverb unit. A unit's output is the next
// toward the head, the head-most unit's its group's head, a child head's
// its parent's mix unit.
namespace
{
// A place in the graph that callers see. With two units in the chain, -1 is the head, 0 and 1 are
// the units and 2 is the group's mix unit, so adding 1 always means one step toward the tail.
struct Position
{
    ChannelGroup::Impl* group = nullptr;
    int index = -1;  // in the chain; -1 for the group's head
};

// Finds where a unit sits, or returns false for one in no group and for the output and reverb
// units. Callers hold mixLock, as the chains are read here.
bool Locate(DSP::Impl* dsp, Position* position)
{
    System::Impl& s = *dsp->system;
    if (dsp->owner != nullptr)
    {
        auto& chain = dsp->owner->chain;
        auto it = std::find(chain.begin(), chain.end(), dsp);
        if (it == chain.end())
            return false;
        *position = {dsp->owner, int(it - chain.begin())};
        return true;
    }
    // Heads and mix units have no owner, so they are recognised by comparing addresses with those
    // of each group.
    auto at = [&](ChannelGroup::Impl* group) {
        if (dsp == &group->headImpl)
            *position = {group, -1};
        else if (dsp == &group->mixImpl)
            *position = {group, int(group->chain.size())};
        else
            return false;
        return true;
    };
    if (at(s.master->impl))
        return true;
    for (ChannelGroup* group : s.groups)
    {
        if (at(group->impl))
            return true;
    }
    return false;
}

// The inputs of the unit at `position`.
void InputsAt(const Position& position, std::vector<DSP::Impl*>* inputs)
{
    auto& chain = position.group->chain;
    // The index is signed and -1 for the head, so 1 is added before the cast and the head looks at
    // entry 0. For the mix unit the result is one past the chain's size, which leads to the
    // children's heads.
    const size_t next = size_t(position.index + 1);
    if (next < chain.size())
        inputs->push_back(chain[next]);
    else if (next == chain.size())
        inputs->push_back(&position.group->mixImpl);
    else
    {
        for (ChannelGroup::Impl* child : position.group->children)
            inputs->push_back(&child->headImpl);
    }
}

void InputsOf(DSP::Impl* dsp, std::vector<DSP::Impl*>* inputs)
{
    System::Impl& s = *dsp->system;
    // The output unit belongs to no group, so Locate would not find it and its inputs are given
    // directly. The reverb unit appears only if there are reverbs and they have no other target.
    if (dsp == &s.outputUnitImpl)
    {
        inputs->push_back(&s.master->impl->headImpl);
        if (!s.reverbs.empty() && s.reverbTarget == nullptr)
            inputs->push_back(&s.reverbUnitImpl);
        return;
    }
    Position position;
    if (!Locate(dsp, &position))
        return;
    InputsAt(position, inputs);
    // Listed after the regular inputs, so the indices of those stay the same whether or not the
    // reverbs play into this unit.
    if (!s.reverbs.empty() && s.reverbTargetUnit == dsp)
        inputs->push_back(&s.reverbUnitImpl);
}

DSP* Handle(DSP::Impl* dsp)
{
    return dsp->state.instance != nullptr ? dsp->state.instance : nullptr;
}
}  // namespace

FMOD_RESULT DSP::getNumInputs(int* numinputs)
{
    if (numinputs == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    std::lock_guard<std::mutex> hold(impl->system->mixLock);
    std::vector<DSP::Impl*> inputs;
    InputsOf(impl, &inputs);
    *numinputs = int(inputs.size());
    return FMOD_OK;
}

FMOD_RESULT DSP::getInput(int index, DSP** input, DSPConnection** connection)
{
    if (input != nullptr)
        *input = nullptr;
    if (connection != nullptr)
        *connection = nullptr;
    std::lock_guard<std::mutex> hold(impl->system->mixLock);
    std::vector<DSP::Impl*> inputs;
    InputsOf(impl, &inputs);
    if (index < 0 || size_t(index) >= inputs.size())
        return FMOD_ERR_INVALID_PARAM;
    DSP::Impl* found = inputs[size_t(index)];
    // Both outputs may be null. The connection is the input's wet one, because a link is described
    // by the unit that feeds it.
    if (input != nullptr)
        *input = Handle(found);
    if (connection != nullptr)
        *connection = &found->wetConnection;
    return FMOD_OK;
}

FMOD_RESULT DSP::getOutput(int index, DSP** output, DSPConnection** connection)
{
    if (output != nullptr)
        *output = nullptr;
    if (connection != nullptr)
        *connection = nullptr;
    System::Impl& s = *impl->system;
    std::lock_guard<std::mutex> hold(s.mixLock);
    // Each unit plays into one other at most, so 0 is the only index.
    if (index != 0)
        return FMOD_ERR_INVALID_PARAM;
    DSP::Impl* found = nullptr;
    if (impl == &s.reverbUnitImpl)
        found = s.reverbTargetUnit != nullptr ? s.reverbTargetUnit : &s.outputUnitImpl;
    else if (impl == &s.master->impl->headImpl)
        found = &s.outputUnitImpl;
    else
    {
        Position position;
        if (!Locate(impl, &position))
            return FMOD_ERR_INVALID_PARAM;
        // One step toward the head: entry 2 plays into entry 1 and entry 0 into the group's head.
        // The remaining case, the head itself, goes to the mix unit of the parent group.
        if (position.index > 0)
            found = position.group->chain[size_t(position.index - 1)];
        else if (position.index == 0)
            found = &position.group->headImpl;
        else if (position.group->parent != nullptr)
        {
            found = &position.group->parent->mixImpl;
        }
    }
    if (found == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    if (output != nullptr)
        *output = Handle(found);
    if (connection != nullptr)
        *connection = &impl->wetConnection;
    return FMOD_OK;
}

// Two connections the chain can stand for: the reverb unit's output into a
// group head or a chain unit (its group's mix then carries the reverbs),
// and the dry path past one unit, from that unit's input into its output.
FMOD_RESULT DSP::addInput(DSP* target, DSPConnection** connection)
{
    if (connection != nullptr)
        *connection = nullptr;
    if (target == nullptr || target->impl == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    System::Impl& s = *impl->system;
    std::lock_guard<std::mutex> hold(s.mixLock);
    Position position;
    // For the reverb unit, connecting means choosing where the reverbs are added. MixBlock needs
    // only the group; the unit is kept so that getInput and getOutput can show the link.
    if (target->impl == &s.reverbUnitImpl)
    {
        if (impl == &s.outputUnitImpl)
        {
            s.reverbTarget = nullptr;
            s.reverbTargetUnit = nullptr;
        }
        else if (Locate(impl, &position))
        {
            s.reverbTarget = position.group;
            s.reverbTargetUnit = impl;
        }
        else
            return FMOD_ERR_INVALID_PARAM;
        return FMOD_OK;
    }
    if (!Locate(impl, &position))
        return FMOD_ERR_INVALID_PARAM;
    // The unit whose output this is: the next toward the tail.
    auto& chain = position.group->chain;
    // With a chain of A and B, calling this on the head with B as the target passes over A:
    // position -1 gives entry 0, which is A, and B is an input of A. The tail-most unit can be
    // passed over the same way, with the group's mix unit as the target.
    size_t passed = size_t(position.index + 1);
    if (passed >= chain.size())
        return FMOD_ERR_INVALID_PARAM;
    std::vector<DSP::Impl*> inputs;
    InputsAt({position.group, int(passed)}, &inputs);
    if (std::find(inputs.begin(), inputs.end(), target->impl) == inputs.end())
        return FMOD_ERR_INVALID_PARAM;
    DSP::Impl& unit = *chain[passed];
    // ProcessGroup then adds A's input to A's output, which is what a second path around it would
    // sound like. The connection handed back lets the caller set that level with setMix.
    unit.dry = 1.0f;
    if (connection != nullptr)
        *connection = &unit.dryConnection;
    return FMOD_OK;
}

FMOD_RESULT DSP::disconnectAll(bool inputs, bool outputs)
{
    System::Impl& s = *impl->system;
    // The reverb unit has no place in a chain; cutting its output only sends the reverbs back to
    // the default, the output. It has no inputs to cut.
    if (impl == &s.reverbUnitImpl)
    {
        if (outputs)
        {
            std::lock_guard<std::mutex> hold(s.mixLock);
            s.reverbTarget = nullptr;
            s.reverbTargetUnit = nullptr;
        }
        return FMOD_OK;
    }
    if (!inputs && !outputs)
        return FMOD_OK;
    // A unit in a chain cannot lose just one side, so either flag takes it out entirely and its
    // neighbours close up. The dry path goes too, so the unit starts without it when it is added
    // again.
    impl->dry = 0.0f;
    return remove();
}

FMOD_RESULT DSP::setParameter(int index, float value)
{
    if (impl->setParameter != nullptr)
    {
        // NaN has to be refused by itself, since clamp would let it through to the unit. Other
        // values are limited to the range from the description, not refused.
        if (index < 0 || size_t(index) >= impl->parameterRanges.size() || std::isnan(value))
            return FMOD_ERR_INVALID_PARAM;
        const FMOD_DSP_PARAMETERDESC& range = impl->parameterRanges[size_t(index)];
        return impl->setParameter(&impl->state, index, std::clamp(value, range.min, range.max));
    }
    const BuiltinKind* kind = impl->kind;
    if (kind == nullptr || index < 0 || index >= kind->count || std::isnan(value))
        return FMOD_ERR_INVALID_PARAM;
    const BuiltinParameter& parameter = kind->params[index];
    value = std::clamp(value, parameter.min, parameter.max);
    // An atomic store, so no lock is needed. The mixer copies the parameters at the start of the
    // unit's next block.
    impl->params[index] = value;
    System::Impl& s = *impl->system;
    if (s.output != nullptr && s.Records())
    {
        char line[160];
        std::snprintf(line, sizeof line, "setparameter dsp='%s' index=%d value=%.4f", impl->name.c_str(), index,
                      double(value));
        s.AppendLog(line);
    }
    return FMOD_OK;
}

FMOD_RESULT DSP::getParameter(int index, float* value, char* valuestr, int valuestrlen)
{
    if (impl->getParameter != nullptr)
    {
        if (index < 0 || size_t(index) >= impl->parameterRanges.size())
            return FMOD_ERR_INVALID_PARAM;
        // Zero-filled, so a callback that writes no text leaves an empty string. The callback gets
        // this buffer and not the caller's, whose size it would not know.
        char text[32] = {};
        float current = 0.0f;
        FMOD_RESULT result = impl->getParameter(&impl->state, index, &current, text);
        if (value != nullptr)
            *value = current;
        if (valuestr != nullptr && valuestrlen > 0)
            std::snprintf(valuestr, size_t(valuestrlen), "%s", text);
        return result;
    }
    const BuiltinKind* kind = impl->kind;
    if (kind == nullptr || index < 0 || index >= kind->count)
        return FMOD_ERR_INVALID_PARAM;
    // Built-in units have no text of their own, so the number is written with two decimals;
    // snprintf cuts it to the caller's buffer.
    float current = impl->params[index].load();
    if (value != nullptr)
        *value = current;
    if (valuestr != nullptr && valuestrlen > 0)
        std::snprintf(valuestr, size_t(valuestrlen), "%.2f", double(current));
    return FMOD_OK;
}

FMOD_RESULT DSP::getNumParameters(int* numparams)
{
    if (numparams == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *numparams = impl->kind != nullptr ? impl->kind->count : int(impl->parameterRanges.size());
    return FMOD_OK;
}

FMOD_RESULT DSP::getSystemObject(System** system)
{
    if (system == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *system = impl->system->self;
    return FMOD_OK;
}

// --- Connections ---

FMOD_RESULT DSPConnection::setMix(float volume)
{
    // `level` points to the value this connection controls, which is an atomic the mixer reads, so
    // a change is heard with the next block. No limit applies: values above 1 amplify and negative
    // ones invert.
    if (level == nullptr || !std::isfinite(volume))
        return FMOD_ERR_INVALID_PARAM;
    *level = volume;
    return FMOD_OK;
}

FMOD_RESULT DSPConnection::getMix(float* volume)
{
    if (level == nullptr || volume == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *volume = level->load();
    return FMOD_OK;
}

// --- 3D reverbs ---

void System::Impl::UpdateReverbs()
{
    if (reverbs.empty())
        return;
    // The mixer reads the weight and the parameters while it runs the effects. The lock keeps it
    // from seeing them half renewed.
    std::lock_guard<std::mutex> hold(mixLock);
    for (Reverb* reverb : reverbs)
    {
        Reverb::Impl& r = *reverb->impl;
        float distance = Length(Sub(r.position, listenerPos));
        // Full level inside the minimum, silent beyond the maximum, and a straight line between:
        // with 10 and 30, a distance of 15 gives (30 - 15) / 20 = 0.75. The second test also
        // catches a maximum that is not above the minimum, so the division never has 0 below it.
        if (distance <= r.minDistance)
            r.weight = 1.0f;
        else if (distance >= r.maxDistance || r.maxDistance <= r.minDistance)
            r.weight = 0.0f;
        else
            r.weight = (r.maxDistance - distance) / (r.maxDistance - r.minDistance);
        ReverbParametersFromProperties(r.properties, r.params);
    }
}

FMOD_RESULT Reverb::release()
{
    System::Impl& s = *impl->system;
    {
        // Once it is out of the list no block can reach the reverb, so deleting it does not need
        // the lock.
        std::lock_guard<std::mutex> hold(s.mixLock);
        s.reverbs.erase(std::remove(s.reverbs.begin(), s.reverbs.end(), this), s.reverbs.end());
    }
    delete impl;
    delete this;
    return FMOD_OK;
}

FMOD_RESULT Reverb::set3DAttributes(const FMOD_VECTOR* position, float mindistance, float maxdistance)
{
    if (!std::isfinite(mindistance) || !std::isfinite(maxdistance))
        return FMOD_ERR_INVALID_PARAM;
    if (position != nullptr)
        impl->position = *position;
    // These fields are not read by the mixer, which knows only the weight made from them.
    // UpdateReverbs works it out at once, so the change does not wait for the next update.
    impl->minDistance = mindistance;
    impl->maxDistance = maxdistance;
    impl->system->UpdateReverbs();
    return FMOD_OK;
}

FMOD_RESULT Reverb::get3DAttributes(FMOD_VECTOR* position, float* mindistance, float* maxdistance)
{
    if (position != nullptr)
        *position = impl->position;
    if (mindistance != nullptr)
        *mindistance = impl->minDistance;
    if (maxdistance != nullptr)
        *maxdistance = impl->maxDistance;
    return FMOD_OK;
}

FMOD_RESULT Reverb::setProperties(const FMOD_REVERB_PROPERTIES* properties)
{
    if (properties == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    impl->properties = *properties;
    System::Impl& s = *impl->system;
    // Only recording outputs log. The output is tested first, as there is none before init and
    // after close.
    if (s.output != nullptr && s.Records())
    {
        const FMOD_REVERB_PROPERTIES& p = *properties;
        char line[320];
        std::snprintf(line, sizeof line,
                      "reverb properties environment=%d room=%d roomhf=%d roomlf=%d decay=%.3f decayhf=%.3f "
                      "reflections=%d reverb=%d reverbdelay=%.3f diffusion=%.1f density=%.1f flags=%u",
                      p.Environment, p.Room, p.RoomHF, p.RoomLF, double(p.DecayTime), double(p.DecayHFRatio),
                      p.Reflections, p.Reverb, double(p.ReverbDelay), double(p.Diffusion), double(p.Density),
                      p.Flags);
        s.AppendLog(line);
    }
    // Converts the new properties into the parameters the effect runs with; until then the mixer
    // goes on with the old ones.
    s.UpdateReverbs();
    return FMOD_OK;
}

FMOD_RESULT Reverb::getProperties(FMOD_REVERB_PROPERTIES* properties)
{
    if (properties == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *properties = impl->properties;
    return FMOD_OK;
}

FMOD_RESULT Reverb::setActive(bool active)
{
    {
        // The lock ends with this block because UpdateReverbs takes the same mutex, and locking it
        // twice on one thread would hang.
        std::lock_guard<std::mutex> hold(impl->system->mixLock);
        impl->active = active;
    }
    impl->system->UpdateReverbs();
    return FMOD_OK;
}

FMOD_RESULT Reverb::getActive(bool* active)
{
    if (active == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *active = impl->active;
    return FMOD_OK;
}
