// User-created streams: a ring of decoded frames that the stream thread
// keeps filled from the caller's PCM read callback ahead of the mixer.
#include <algorithm>
#include <chrono>
#include <cstring>

#include "Platform/Native/FMOD/KitInternal.h"

using namespace FMOD;

namespace
{
constexpr uint64_t kNoEnd = ~uint64_t(0);

uint64_t RingFrames(const Sound::Impl& sound)
{
    return sound.decoded.pcm.frames;
}
}  // namespace

FMOD_RESULT System::Impl::CreateUserStream(Sound::Impl& sound, const FMOD_CREATESOUNDEXINFO& exinfo,
                                           const RawLayout& layout)
{
    const int bytesPerSample = BytesPerSample(layout.format);
    if (exinfo.pcmreadcallback == nullptr || bytesPerSample == 0 || layout.channels < 1 || layout.channels > 16 ||
        layout.frequency < 1000 || layout.frequency > 384000)
        return FMOD_ERR_INVALID_PARAM;
    const uint64_t frameBytes = uint64_t(bytesPerSample) * uint64_t(layout.channels);
    auto* stream = new UserStream;
    stream->read = exinfo.pcmreadcallback;
    stream->setPosition = exinfo.pcmsetposcallback;
    stream->format = layout.format;
    stream->lengthFrames = exinfo.length == 0xFFFFFFFFu ? kNoEnd : exinfo.length / frameBytes;
    // The callback is asked for a decode buffer's worth at a time (16384
    // bytes unless the caller names a size); the ring holds a quarter of a
    // second or four chunks, whichever is more.
    const uint64_t chunkBytes = exinfo.decodebuffersize != 0 ? exinfo.decodebuffersize : 16384;
    stream->chunkFrames = unsigned(std::clamp<uint64_t>(chunkBytes / frameBytes, 64, 65536));
    const uint64_t ringFrames = std::max<uint64_t>(uint64_t(layout.frequency) / 4, 4 * uint64_t(stream->chunkFrames));
    PcmData& ring = sound.decoded.pcm;
    ring.samples = static_cast<float*>(
        KitAlloc(size_t(ringFrames) * size_t(layout.channels) * sizeof(float), FMOD_MEMORY_STREAM_DECODE));
    if (ring.samples == nullptr)
    {
        delete stream;
        return FMOD_ERR_MEMORY;
    }
    std::fill(ring.samples, ring.samples + size_t(ringFrames) * size_t(layout.channels), 0.0f);
    ring.frames = uint32_t(ringFrames);
    ring.channels = layout.channels;
    ring.frequency = layout.frequency;
    sound.decoded.type = FMOD_SOUND_TYPE_RAW;
    sound.decoded.format = layout.format;
    sound.decoded.bits = bytesPerSample * 8;
    sound.stream = stream;
    {
        std::lock_guard<std::mutex> hold(streamLock);
        streams.push_back(&sound);
        if (!streamer.joinable())
        {
            streamerStop = false;
            streamer = std::thread([this] {
                std::unique_lock<std::mutex> hold(streamLock);
                while (!streamerStop)
                {
                    // Filling takes each stream's own lock; release and
                    // creation take streamLock, so a stream is never freed
                    // while it is filled.
                    for (Sound::Impl* filled : streams)
                        FillStream(*filled);
                    streamWake.wait_for(hold, std::chrono::milliseconds(2));
                }
            });
        }
    }
    streamWake.notify_all();
    return FMOD_OK;
}

// The stream thread, under streamLock: reads chunks while the ring has room.
void System::Impl::FillStream(Sound::Impl& sound)
{
    UserStream& st = *sound.stream;
    std::lock_guard<std::mutex> hold(st.fillLock);
    const PcmData& ring = sound.decoded.pcm;
    const uint64_t ringFrames = RingFrames(sound);
    const size_t frameBytes = size_t(BytesPerSample(st.format)) * size_t(ring.channels);
    if (st.rewind)
    {
        st.rewind = false;
        if (st.setPosition != nullptr)
            st.setPosition(sound.self, 0, 0, FMOD_TIMEUNIT_PCM);
    }
    while (!st.sourceEnded.load())
    {
        const uint64_t written = st.written.load();
        if (written + st.chunkFrames + 1 > st.consumed.load() + ringFrames)
            return;
        uint64_t frames = st.chunkFrames;
        if (st.lengthFrames != kNoEnd)
            frames = std::min(frames, st.lengthFrames - st.sourceFrames);
        if (frames == 0)
        {
            // The source's end: a looping sound starts it again.
            if ((sound.mode & (FMOD_LOOP_NORMAL | FMOD_LOOP_BIDI)) == 0 || st.lengthFrames == 0)
            {
                st.sourceEnded = true;
                return;
            }
            if (st.setPosition != nullptr)
                st.setPosition(sound.self, 0, 0, FMOD_TIMEUNIT_PCM);
            st.sourceFrames = 0;
            continue;
        }
        st.chunk.assign(size_t(frames) * frameBytes, 0);
        FMOD_RESULT result = st.read(sound.self, st.chunk.data(), unsigned(st.chunk.size()));
        if (result == FMOD_ERR_NOTREADY)
            return;  // asked again at the next round
        if (result != FMOD_OK)
        {
            st.sourceEnded = true;
            return;
        }
        const uint64_t at = written % ringFrames;
        const uint64_t first = std::min(frames, ringFrames - at);
        const size_t channels = size_t(ring.channels);
        ConvertSamples(st.chunk.data(), size_t(first) * channels, st.format, ring.samples + size_t(at) * channels);
        if (first < frames)
            ConvertSamples(st.chunk.data() + size_t(first) * frameBytes, size_t(frames - first) * channels, st.format,
                           ring.samples);
        st.sourceFrames += frames;
        st.written.store(written + frames);
    }
}

// A new channel on a stream plays it from its start (main thread); the
// first plays what was read ahead since the stream was made.
void System::Impl::RestartStream(Sound::Impl& sound)
{
    UserStream& st = *sound.stream;
    if (!st.played)
    {
        st.played = true;
        return;
    }
    {
        std::lock_guard<std::mutex> hold(st.fillLock);
        st.rewind = st.sourceFrames != 0 || st.written.load() != 0;
        st.sourceFrames = 0;
        st.written = 0;
        st.consumed = 0;
        st.sourceEnded = false;
    }
    streamWake.notify_all();
}

void System::Impl::ReleaseStream(Sound::Impl& sound)
{
    if (sound.stream == nullptr)
        return;
    {
        std::lock_guard<std::mutex> hold(streamLock);
        streams.erase(std::remove(streams.begin(), streams.end(), &sound), streams.end());
    }
    delete sound.stream;
    sound.stream = nullptr;
}

void System::Impl::StopStreamer()
{
    {
        std::lock_guard<std::mutex> hold(streamLock);
        streamerStop = true;
    }
    streamWake.notify_all();
    if (streamer.joinable())
        streamer.join();
}

// The mixer thread: frames already written only; a channel that catches up
// waits where it is, and one past the source's end has ended.
bool System::Impl::MixStream(Channel::Impl& c, unsigned int begin, unsigned int end, double step, float gainLeft,
                             float gainRight, float* out)
{
    UserStream& st = *c.sound->stream;
    const PcmData& ring = *c.pcm;
    const uint64_t ringFrames = ring.frames;
    const int channels = ring.channels;
    // Once the source has ended, what was written is final.
    const bool sourceEnded = st.sourceEnded.load();
    const uint64_t written = st.written.load();
    double cursor = std::max(c.cursor, 0.0);
    step = std::max(step, 0.0);
    bool ended = false;
    for (unsigned int i = begin; i < end; ++i)
    {
        const uint64_t index = uint64_t(cursor);
        if (index >= written)
        {
            ended = sourceEnded;
            break;  // otherwise it waits for the stream thread
        }
        uint64_t next = index + 1;
        if (next >= written)
        {
            if (!sourceEnded)
                break;
            next = index;
        }
        const float* a = ring.samples + size_t(index % ringFrames) * size_t(channels);
        const float* b = ring.samples + size_t(next % ringFrames) * size_t(channels);
        const float frac = float(cursor - double(index));
        float l = 0.0f, r = 0.0f;
        for (int k = 0; k < channels; ++k)
            ((k & 1) == 0 ? l : r) += a[k] + (b[k] - a[k]) * frac;
        if (channels == 1)
            r = l;
        else if (channels > 2)
        {
            l *= 2.0f / float(channels);
            r *= 2.0f / float(channels);
        }
        out[size_t(i) * 2] += l * gainLeft;
        out[size_t(i) * 2 + 1] += r * gainRight;
        cursor += step;
    }
    c.cursor = cursor;
    st.consumed.store(std::min<uint64_t>(uint64_t(cursor), written));
    c.positionFrames = uint32_t(std::min<uint64_t>(uint64_t(cursor), 0xFFFFFFFFu));
    return ended;
}
