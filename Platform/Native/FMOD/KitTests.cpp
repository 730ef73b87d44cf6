/*
 * Drives the audio system through its public calls and judges it mainly by the samples it mixes,
 * plus result codes, state queries and a text log. The KitTest fixture creates a system whose
 * output time is a number the test sets, and hangs a pass-through tap on the master group. A
 * typical test loads a sound from bytes built in memory, sets up a channel while it is paused,
 * moves the clock with MixTo and compares the captured stereo frames with values worked out by
 * hand. The NRT outputs need a call to update in place of MixTo, because they mix inside it. The
 * device tests skip the fixture and use SDL's disk driver against the real clock.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>
#include <vorbis/vorbisenc.h>

#include "Platform/Native/FMOD/fmod.h"
#include "Tests/Runtime/Audio/AudioBytes.h"

namespace
{
using audiotest::Bank;
using audiotest::ConstantWav;
using audiotest::Put16;
using audiotest::Put32;
using audiotest::PutText;
using audiotest::Wav16;

// A sound opened from memory arrives as a bare pointer, so the byte count has to travel in this
// struct. The bytes stay with the caller and must outlive the createSound call.
FMOD_CREATESOUNDEXINFO MemoryInfo(const std::vector<uint8_t>& bytes)
{
    FMOD_CREATESOUNDEXINFO info{};
    info.cbsize = kFMODCreateSoundExInfoSizeTag;
    info.length = unsigned(bytes.size());
    return info;
}

// Stands in for the output device's sense of time. The system gets Read as its clock function and
// the object's address as the user pointer, so the object has to outlive the system.
struct ManualClock
{
    // Seconds, not frames. Atomic because the test writes it while the mixer thread reads it.
    std::atomic<double> now{0.0};
    static double Read(void* user) { return static_cast<ManualClock*>(user)->now.load(); }
};

// What reaches the master group, copied on the mixer thread.
struct Capture
{
    std::mutex lock;
    std::vector<float> samples;
    // A DSP read callback. The length counts frames, so a stereo block of 256 frames is 512
    // floats. The Capture pointer given as the description's userdata arrives here as plugindata.
    static FMOD_RESULT Read(FMOD_DSP_STATE* state, float* in, float* out, unsigned int length, int, int outchannels)
    {
        auto* self = static_cast<Capture*>(state->plugindata);
        std::lock_guard<std::mutex> hold(self->lock);
        self->samples.insert(self->samples.end(), in, in + size_t(length) * size_t(outchannels));
        // The tap must hand its input on, or whatever follows it would receive nothing from the
        // mix.
        std::memcpy(out, in, size_t(length) * size_t(outchannels) * sizeof(float));
        return FMOD_OK;
    }
    // Returns a copy and clears nothing: a second call gives the earlier samples again, followed
    // by the newer ones. Frame n since the first capture is therefore at index 2n (left) and 2n +
    // 1 (right), until a test empties samples itself.
    std::vector<float> Take()
    {
        std::lock_guard<std::mutex> hold(lock);
        return samples;
    }
};

// The fixture starts each test with a threaded null output and 32 channels. A test that needs
// another output or channel count calls Start again, which replaces the system.
class KitTest : public ::testing::Test
{
protected:
    static constexpr unsigned kBlock = 256;

    void SetUp() override { Start(FMOD_OUTPUTTYPE_NOSOUND, 32); }
    void TearDown() override
    {
        if (system != nullptr)
        {
            // Released here, before the fixture's members are destroyed, because the mixer thread
            // calls into clock and capture for as long as the system lives.
            EXPECT_EQ(FMOD_OK, system->release());
        }
    }

    // Replaces any earlier system but resets neither clock nor capture, so a test that has already
    // mixed must put the clock back to 0 itself and allow for old samples. The ASSERTs leave this
    // function alone; the calling test carries on after a failure.
    void Start(FMOD_OUTPUTTYPE output, int channels)
    {
        if (system != nullptr)
            system->release();
        ASSERT_EQ(FMOD_OK, FMOD_System_Create(&system));
        ASSERT_EQ(FMOD_OK, system->setOutput(output));
        // Clock, block size and format are all set ahead of init, which starts the output with
        // them.
        ASSERT_EQ(FMOD_OK, system->setOutputClock(&ManualClock::Read, &clock));
        ASSERT_EQ(FMOD_OK, system->setDSPBufferSize(kBlock, 4));
        // The 0 leaves the output channel count to the system. The tests rely on that being
        // stereo, since they read two floats a frame.
        ASSERT_EQ(FMOD_OK, system->setSoftwareFormat(48000, FMOD_SOUND_FORMAT_PCMFLOAT, 0, 8, 0));
        ASSERT_EQ(FMOD_OK, system->init(channels, FMOD_INIT_NORMAL, nullptr));
        FMOD_DSP_DESCRIPTION description{};
        std::snprintf(description.name, sizeof description.name, "capture");
        description.read = &Capture::Read;
        description.userdata = &capture;
        ASSERT_EQ(FMOD_OK, system->createDSP(&description, &tap));
        FMOD::ChannelGroup* master = nullptr;
        ASSERT_EQ(FMOD_OK, system->getMasterChannelGroup(&master));
        // On the master group the tap hears the sum of every channel and group, which is what the
        // expected values describe.
        ASSERT_EQ(FMOD_OK, master->addDSP(tap, nullptr));
    }

    uint64_t Clock()
    {
        unsigned hi = 0, lo = 0;
        system->getDSPClock(&hi, &lo);
        // The clock comes as two 32-bit halves. The high one is widened first, because shifting a
        // 32-bit value by 32 is undefined.
        return (uint64_t(hi) << 32) | lo;
    }

    // Lets the output clock run to `frames` and waits until the mixer got there.
    void MixTo(uint64_t frames)
    {
        // The target is absolute, counted from clock 0, not an advance from the present position.
        // The added nanosecond is about 0.00005 of a frame: enough to keep a rounded-down quotient
        // from losing the last block, too little to add a frame.
        clock.now = double(frames) / 48000.0 + 1e-9;
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // The mixer moves in whole blocks, so the target is rounded down: 1000 frames become 768.
        // Nothing here calls update, so with an NRT output this would run into its ten-second
        // limit.
        while (Clock() < frames / kBlock * kBlock && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // Equality also catches a mixer that ran past the output clock, not just one that was too
        // slow.
        ASSERT_EQ(frames / kBlock * kBlock, Clock());
    }

    // Loads a fully decoded sample, or returns what createSound left in the pointer after noting a
    // failure; EXPECT is used because ASSERT cannot return from a function with a value. Several
    // callers pass a temporary vector, so the sound must not need the bytes once createSound has
    // returned. The caller releases the sound.
    FMOD::Sound* Load(const std::vector<uint8_t>& bytes, FMOD_MODE mode = FMOD_LOOP_OFF | FMOD_2D)
    {
        FMOD_CREATESOUNDEXINFO info = MemoryInfo(bytes);
        FMOD::Sound* sound = nullptr;
        EXPECT_EQ(FMOD_OK, system->createSound(reinterpret_cast<const char*>(bytes.data()),
                                               mode | FMOD_OPENMEMORY | FMOD_CREATESAMPLE, &info, &sound));
        return sound;
    }

    ManualClock clock;
    Capture capture;
    FMOD::System* system = nullptr;
    FMOD::DSP* tap = nullptr;
};

// Checks the edges of the text table: 95 is the highest result with its own text, while 96 and -1
// fall outside on either side and must give the fallback, not read past the table.
TEST(KitResultTest, TextsAreIndexedByResultAndUnknownBeyondTheTable)
{
    EXPECT_STREQ("No errors.", FMOD_ErrorString(FMOD_OK));
    EXPECT_STREQ("Unsupported file or audio format.", FMOD_ErrorString(FMOD_ERR_FORMAT));
    EXPECT_STREQ("An event system error occurred.", FMOD_ErrorString(95));
    EXPECT_STREQ("Unknown error.", FMOD_ErrorString(96));
    EXPECT_STREQ("Unknown error.", FMOD_ErrorString(-1));
}

// Each damaged WAV is a copy of one good file with a single field changed, so a refusal can be put
// down to that field. The offsets are those of the plain 44-byte header: format chunk size at 16,
// channels at 22, rate at 24, bits at 34, data size at 40.
TEST_F(KitTest, DecodesWavLayoutsAndRefusesDamagedOnes)
{
    struct Case
    {
        const char* what;
        std::vector<uint8_t> bytes;
        FMOD_RESULT result;
        unsigned frames;
    };
    // Six values in two channels make 3 frames, or 12 bytes of data.
    std::vector<uint8_t> stereo = Wav16(2, 22050, {1000, -1000, 2000, -2000, 3000, -3000});
    // Cut just where the data chunk's own header would begin, leaving the format chunk whole.
    std::vector<uint8_t> noData(stereo.begin(), stereo.begin() + 36);
    std::vector<uint8_t> longData = stereo;
    // The claim becomes 255 bytes where 12 exist. This case is accepted: the length is cut to what
    // is there, so 3 frames are still expected.
    longData[40] = 0xFF;  // the data chunk claims more than the file holds
    std::vector<uint8_t> nineChannels = stereo;
    nineChannels[22] = 9;
    std::vector<uint8_t> zeroRate = stereo;
    // All four bytes are cleared because 22050 does not fit in one; zeroing just the first would
    // leave another nonzero rate.
    std::memset(&zeroRate[24], 0, 4);
    std::vector<uint8_t> bits12 = stereo;
    bits12[34] = 12;
    std::vector<uint8_t> shortFmt = stereo;
    // A format chunk of 8 bytes ends before the bits-per-sample field, which sits 14 bytes into
    // the chunk.
    shortFmt[16] = 8;
    std::vector<uint8_t> tracker(2000, 0);
    // Copies the 17 characters of the signature without the terminator. The text marks a tracker
    // module, a kind of sound that is expected to be refused like unknown bytes.
    std::memcpy(tracker.data(), "Extended Module: ", 17);
    std::vector<uint8_t> garbage(64, 0x11);
    const Case cases[] = {
        {"stereo", stereo, FMOD_OK, 3},
        {"no data chunk", noData, FMOD_ERR_FORMAT, 0},
        {"data past the end", longData, FMOD_OK, 3},
        {"nine channels", nineChannels, FMOD_ERR_FORMAT, 0},
        {"rate 0", zeroRate, FMOD_ERR_FORMAT, 0},
        {"12 bits", bits12, FMOD_ERR_FORMAT, 0},
        {"short format chunk", shortFmt, FMOD_ERR_FORMAT, 0},
        {"tracker", tracker, FMOD_ERR_FORMAT, 0},
        {"unknown bytes", garbage, FMOD_ERR_FORMAT, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        FMOD_CREATESOUNDEXINFO info = MemoryInfo(c.bytes);
        FMOD::Sound* sound = nullptr;
        // ASSERT, because the accepted cases go on to use the sound pointer.
        ASSERT_EQ(c.result, system->createSound(reinterpret_cast<const char*>(c.bytes.data()),
                                                FMOD_OPENMEMORY | FMOD_CREATESAMPLE, &info, &sound));
        if (c.result != FMOD_OK)
        {
            // A refused load must leave the caller's pointer null, not pointing at a half-made
            // sound.
            EXPECT_EQ(nullptr, sound);
            continue;
        }
        unsigned frames = 0;
        EXPECT_EQ(FMOD_OK, sound->getLength(&frames, FMOD_TIMEUNIT_PCM));
        EXPECT_EQ(c.frames, frames);
        float frequency = 0;
        int channels = 0;
        EXPECT_EQ(FMOD_OK, sound->getDefaults(&frequency, &channels));
        // The rate and channel count can be literals because both accepted cases derive from the
        // same stereo file.
        EXPECT_EQ(22050.0f, frequency);
        EXPECT_EQ(2, channels);
        sound->release();
    }
}

// An Ogg Vorbis stream of mono samples, encoded here so that no test sound
// comes from elsewhere.
std::vector<uint8_t> OggVorbis(int rate, const std::vector<float>& samples)
{
    std::vector<uint8_t> out;
    vorbis_info info;
    vorbis_info_init(&info);
    // One channel at variable bit rate, quality 0.6. If the encoder rejects the setup, the
    // function returns an empty vector, which the caller's size check then reports.
    if (vorbis_encode_init_vbr(&info, 1, rate, 0.6f) != 0)
    {
        vorbis_info_clear(&info);
        return out;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    // The serial number tells apart streams that share a file. With one stream its value makes no
    // difference.
    ogg_stream_init(&stream, 1);
    ogg_page page;
    auto put = [&] {
        // A page points into memory owned by the stream, which the next call may reuse, so its
        // bytes are copied out at once.
        out.insert(out.end(), page.header, page.header + page.header_len);
        out.insert(out.end(), page.body, page.body + page.body_len);
    };
    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&dsp, &comment, &header, &comments, &codebooks);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &comments);
    ogg_stream_packetin(&stream, &codebooks);
    // Flushing forces the three header packets out even though they don't fill a page. Vorbis
    // requires the audio to begin on a fresh page after them.
    while (ogg_stream_flush(&stream, &page) != 0)
        put();
    // Feeds the encoder in pieces of up to 1024 samples. For 12000 samples that is eleven full
    // pieces, one of 736, and a last round with a count of 0 that ends the stream.
    for (size_t at = 0;;)
    {
        const size_t count = std::min<size_t>(1024, samples.size() - at);
        if (count > 0)
        {
            float** planes = vorbis_analysis_buffer(&dsp, int(count));
            std::copy(samples.begin() + long(at), samples.begin() + long(at + count), planes[0]);
        }
        vorbis_analysis_wrote(&dsp, int(count));  // 0: the end
        at += count;
        // Each write may complete several blocks or none, so the encoder is drained before more is
        // written. A block yields packets through the bitrate calls, and packets yield pages once
        // enough have gathered.
        while (vorbis_analysis_blockout(&dsp, &block) == 1)
        {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1)
            {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0)
                    put();
            }
        }
        // Tested after the drain, since the end mark itself releases the final blocks.
        if (count == 0)
            break;
    }
    // Writes out whatever is still waiting in a page that never filled.
    while (ogg_stream_flush(&stream, &page) != 0)
        put();
    // Cleared in reverse order of setup: the encoder state refers to info, so info goes last.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

// MPEG-1 layer III frames at 128 kbit/s, 44.1 kHz, mono: each a header and
// 413 zero bytes, so every granule is empty and decodes to silence.
std::vector<uint8_t> SilentMpeg(int frames)
{
    std::vector<uint8_t> out;
    for (int i = 0; i < frames; ++i)
    {
        // The frame length follows from the format: 144 x 128000 / 44100, rounded down, is 417
        // bytes. Less these four header bytes, 413 are left for the body.
        const uint8_t header[] = {0xFF, 0xFB, 0x90, 0xC0};
        out.insert(out.end(), header, header + 4);
        out.insert(out.end(), 413, 0);
    }
    return out;
}

// Ogg Vorbis and MPEG come through their libraries: the length, layout and
// (for the tone) level of what they decode; a stream cut short is refused.
TEST_F(KitTest, OggVorbisAndMpegSoundsDecodeThroughTheirLibraries)
{
    // A quarter of a second at 48 kHz. The 1 kHz tone repeats every 48 frames and exists twice, as
    // floats for the encoder and as 16-bit values for the WAV it is compared with.
    std::vector<float> tone(12000);
    std::vector<int16_t> tone16(tone.size());
    for (size_t i = 0; i < tone.size(); ++i)
    {
        tone[i] = 0.5f * float(std::sin(2.0 * M_PI * 1000.0 * double(i) / 48000.0));
        tone16[i] = int16_t(std::lround(tone[i] * 32767.0f));
    }
    const std::vector<uint8_t> ogg = OggVorbis(48000, tone);
    // Shows that encoding worked, and also that the cut at 200 bytes below lies inside the vector.
    ASSERT_GT(ogg.size(), 1000u);
    const std::vector<uint8_t> mpeg = SilentMpeg(10);
    struct Case
    {
        const char* what;
        std::vector<uint8_t> bytes;
        FMOD_SOUND_TYPE type;
        float frequency;
        unsigned frames;
    };
    const Case cases[] = {
        {"Ogg Vorbis", ogg, FMOD_SOUND_TYPE_OGGVORBIS, 48000.0f, 12000},
        {"Ogg cut inside its headers", std::vector<uint8_t>(ogg.begin(), ogg.begin() + 200), FMOD_SOUND_TYPE_UNKNOWN, 0.0f, 0},
        {"MPEG", mpeg, FMOD_SOUND_TYPE_MPEG, 44100.0f, 10 * 1152},
        {"MPEG cut inside its first frame", std::vector<uint8_t>(mpeg.begin(), mpeg.begin() + 100),
         FMOD_SOUND_TYPE_UNKNOWN, 0.0f, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        FMOD_CREATESOUNDEXINFO info = MemoryInfo(c.bytes);
        FMOD::Sound* sound = nullptr;
        const FMOD_RESULT result = system->createSound(reinterpret_cast<const char*>(c.bytes.data()),
                                                       FMOD_OPENMEMORY | FMOD_CREATESAMPLE, &info, &sound);
        // An expected type of UNKNOWN marks the streams that must be refused.
        if (c.type == FMOD_SOUND_TYPE_UNKNOWN)
        {
            EXPECT_EQ(FMOD_ERR_FORMAT, result);
            EXPECT_EQ(nullptr, sound);
            continue;
        }
        ASSERT_EQ(FMOD_OK, result);
        FMOD_SOUND_TYPE type = FMOD_SOUND_TYPE_UNKNOWN;
        int channels = 0;
        EXPECT_EQ(FMOD_OK, sound->getFormat(&type, nullptr, &channels, nullptr));
        EXPECT_EQ(c.type, type);
        EXPECT_EQ(1, channels);
        float frequency = 0;
        EXPECT_EQ(FMOD_OK, sound->getDefaults(&frequency, nullptr));
        EXPECT_EQ(c.frequency, frequency);
        unsigned frames = 0;
        EXPECT_EQ(FMOD_OK, sound->getLength(&frames, FMOD_TIMEUNIT_PCM));
        // The Ogg length has to be exact: the encoder works in whole blocks, and the position in
        // the last page tells the decoder where to trim. For MPEG, ten frames of 1152 samples give
        // 11520.
        EXPECT_EQ(c.frames, frames);
        sound->release();
    }

    // The decoded tone mixes at the level of the same tone from a WAV: the
    // Ogg sound from the clock's start, the WAV from 16384.
    FMOD::Sound* fromOgg = Load(ogg);
    FMOD::Sound* fromWav = Load(Wav16(1, 48000, tone16));
    FMOD::Channel* channel = nullptr;
    ASSERT_EQ(FMOD_OK, system->playSound(-1, fromOgg, false, &channel));
    // Started paused so that the delay is in place before the channel can sound.
    ASSERT_EQ(FMOD_OK, system->playSound(-1, fromWav, true, &channel));
    // The Ogg tone is over after 12000 frames, so with the WAV starting at 16384 the two do not
    // overlap and can be measured apart.
    EXPECT_EQ(FMOD_OK, channel->setDelay(FMOD_DELAYTYPE_DSPCLOCK_START, 0, 16384));
    EXPECT_EQ(FMOD_OK, channel->setPaused(false));
    MixTo(32768);
    const std::vector<float> out = capture.Take();
    ASSERT_EQ(size_t(32768) * 2, out.size());
    // Root mean square of the left channel over 10000 frames. Starting 1000 frames into a
    // 12000-frame tone keeps 1000 frames clear at either end, where a lossy codec is least exact.
    auto rms = [&](size_t from) {
        double sum = 0;
        for (size_t i = from; i < from + 10000; ++i)
            sum += double(out[i * 2]) * double(out[i * 2]);
        return std::sqrt(sum / 10000.0);
    };
    const double oggLevel = rms(1000), wavLevel = rms(16384 + 1000);
    // Guards the ratio below, which would mean nothing if both were silent. A sine of amplitude
    // 0.5 should give about 0.35.
    EXPECT_GT(wavLevel, 0.1);
    EXPECT_NEAR(oggLevel / wavLevel, 1.0, 0.03) << oggLevel << " and " << wavLevel;
    fromOgg->release();
    fromWav->release();
}

// Checks what a bank offers as a container, then damages its header and table one byte at a time;
// each damaged copy must be refused when it is created, not later when a sub-sound is fetched.
TEST_F(KitTest, BanksHoldSubSoundsAndTheirTablesAreChecked)
{
    std::vector<uint8_t> one = Bank({ConstantWav(100, 1000)});
    FMOD::Sound* bank = Load(one);
    ASSERT_NE(nullptr, bank);
    // Starts at -1 so that a call which succeeds without writing the count is noticed.
    int count = -1;
    EXPECT_EQ(FMOD_OK, bank->getNumSubSounds(&count));
    EXPECT_EQ(1, count);
    FMOD::Sound* sub = nullptr;
    ASSERT_EQ(FMOD_OK, bank->getSubSound(0, &sub));
    unsigned frames = 0;
    EXPECT_EQ(FMOD_OK, sub->getLength(&frames, FMOD_TIMEUNIT_PCM));
    EXPECT_EQ(100u, frames);
    // The failed lookup must leave sub as it was, because sub is used again below.
    EXPECT_EQ(FMOD_ERR_INVALID_PARAM, bank->getSubSound(1, &sub));
    FMOD::Channel* channel = nullptr;
    // The bank itself is a container and cannot be played; a channel needs one of its sub-sounds.
    EXPECT_EQ(FMOD_ERR_FORMAT, system->playSound(-1, bank, true, &channel));
    // Sub-sounds belong to their bank and refuse to be released alone. Releasing the bank is the
    // way to end them.
    EXPECT_EQ(FMOD_ERR_INVALID_PARAM, sub->release());
    bank->release();

    // A WAV is its own playable sound: no sub-sounds.
    FMOD::Sound* wav = Load(ConstantWav(10, 1));
    EXPECT_EQ(FMOD_OK, wav->getNumSubSounds(&count));
    EXPECT_EQ(0, count);
    wav->release();

    std::vector<uint8_t> pastEnd = one;
    pastEnd[16] = 0xFF;  // size of the first entry
    std::vector<uint8_t> overlapsTable = one;
    overlapsTable[12] = 4;  // offset inside the table
    std::vector<uint8_t> hugeCount = one;
    // Raises a higher byte of the count, so the table would need far more entries than these bytes
    // can hold.
    hugeCount[10] = 0x10;
    // A bank is a valid file by itself but is not accepted as an entry of another bank.
    std::vector<uint8_t> nested = Bank({one});
    std::vector<uint8_t> version2 = one;
    version2[4] = 2;
    for (const auto* bytes : {&pastEnd, &overlapsTable, &hugeCount, &nested, &version2})
    {
        FMOD_CREATESOUNDEXINFO info = MemoryInfo(*bytes);
        FMOD::Sound* sound = nullptr;
        EXPECT_EQ(FMOD_ERR_FORMAT, system->createSound(reinterpret_cast<const char*>(bytes->data()),
                                                       FMOD_OPENMEMORY, &info, &sound));
    }

    // A suggested type that is not what the bytes are is refused.
    std::vector<uint8_t> plain = ConstantWav(10, 1);
    // The bytes are a good WAV, so the refusals below come from the suggested type alone. The
    // suggestion is binding: the loader must not fall back to detecting the real format.
    FMOD_CREATESOUNDEXINFO info = MemoryInfo(plain);
    info.suggestedsoundtype = FMOD_SOUND_TYPE_BANK;
    FMOD::Sound* sound = nullptr;
    EXPECT_EQ(FMOD_ERR_FORMAT,
              system->createSound(reinterpret_cast<const char*>(plain.data()), FMOD_OPENMEMORY, &info, &sound));
    info.suggestedsoundtype = FMOD_SOUND_TYPE_XM;
    EXPECT_EQ(FMOD_ERR_FORMAT,
              system->createSound(reinterpret_cast<const char*>(plain.data()), FMOD_OPENMEMORY, &info, &sound));
}

// Follows one constant sound through channel volume, pan, group volume and a delayed start. A
// constant input makes each output sample a plain product of the gains.
TEST_F(KitTest, MixesVolumePanAndGroupsFromTheDelayClock)
{
    FMOD::Sound* sound = Load(ConstantWav(48000, 16384));  // 0.5
    FMOD::ChannelGroup* group = nullptr;
    ASSERT_EQ(FMOD_OK, system->createChannelGroup("FX_UseVol", &group));
    FMOD::Channel* channel = nullptr;
    ASSERT_EQ(FMOD_OK, system->playSound(-1, sound, true, &channel));
    EXPECT_EQ(FMOD_OK, channel->setChannelGroup(group));
    EXPECT_EQ(FMOD_OK, channel->setVolume(0.5f));
    EXPECT_EQ(FMOD_OK, channel->setPan(1.0f));
    EXPECT_EQ(FMOD_OK, group->setVolume(0.5f));
    // Frame 1000 lies inside the fourth block, which covers 768 to 1023, so the start has to be
    // exact to the frame and not rounded to a block.
    EXPECT_EQ(FMOD_OK, channel->setDelay(FMOD_DELAYTYPE_DSPCLOCK_START, 0, 1000));
    EXPECT_EQ(FMOD_OK, channel->setPaused(false));
    MixTo(4 * kBlock);
    std::vector<float> out = capture.Take();
    ASSERT_EQ(size_t(4 * kBlock * 2), out.size());
    // Index 999 * 2 + 1 is the right channel of the last frame before the start.
    EXPECT_EQ(0.0f, out[999 * 2 + 1]);
    EXPECT_FLOAT_EQ(0.125f, out[1000 * 2 + 1]);  // 0.5 x 0.5 x 0.5, right
    EXPECT_EQ(0.0f, out[1000 * 2]);              // panned away from the left
    // Preset to 1 so that the check for 0 shows the high half was really written.
    unsigned hi = 1, lo = 0;
    EXPECT_EQ(FMOD_OK, channel->getDelay(FMOD_DELAYTYPE_DSPCLOCK_START, &hi, &lo));
    EXPECT_EQ(0u, hi);
    EXPECT_EQ(1000u, lo);
    int playing = 0;
    EXPECT_EQ(FMOD_OK, group->getNumChannels(&playing));
    EXPECT_EQ(1, playing);
    sound->release();
    bool isPlaying = true;
    // Releasing a sound ends the channels playing it, and their handles go stale at once, with no
    // update in between.
    EXPECT_EQ(FMOD_ERR_INVALID_HANDLE, channel->isPlaying(&isPlaying));
}

// A user-created stream: 16-bit mono frames whose value is 1000 plus the
// frame's number since the source's start; it answers "not ready" past
// `allowedFrames` and counts its restarts.
struct RampSource
{
    // All bits set means no limit. Both counters are atomic because the callbacks may run on
    // another thread while the test watches or changes them.
    std::atomic<uint64_t> allowedFrames{~uint64_t(0)};
    std::atomic<uint64_t> read{0};
    std::atomic<int> restarts{0};
    // The callbacks receive just the sound, so the source is found through the user data that
    // StreamInfo set.
    static RampSource* From(FMOD::Sound* sound)
    {
        void* user = nullptr;
        sound->getUserData(&user);
        return static_cast<RampSource*>(user);
    }
    static FMOD_RESULT Read(FMOD::Sound* sound, void* data, unsigned int bytes)
    {
        RampSource& self = *From(sound);
        const unsigned frames = bytes / 2;
        // A call is served whole or not at all, and a refusal consumes nothing, so a later retry
        // gets the same frames. With 768 allowed and 256 a call, the fourth call would reach 1024
        // and is refused.
        if (self.read.load() + frames > self.allowedFrames.load())
            return FMOD_ERR_NOTREADY;
        auto* out = static_cast<int16_t*>(data);
        for (unsigned i = 0; i < frames; ++i)
            out[i] = int16_t(1000 + (self.read.load() + i) % 20000);
        // Advanced after the samples are written, since tests wait on this counter to learn how
        // far the stream has read.
        self.read += frames;
        return FMOD_OK;
    }
    static FMOD_RESULT SetPosition(FMOD::Sound* sound, int, unsigned int position, FMOD_TIMEUNIT)
    {
        RampSource& self = *From(sound);
        // The position is taken as a frame number whatever the unit says; a loop back to the start
        // passes 0.
        self.read = position;
        ++self.restarts;
        return FMOD_OK;
    }
    // The mixed value expected for a frame: the same formula as Read, scaled from 16 bits. Frame 0
    // gives 1000 / 32768, about 0.0305.
    static float Value(uint64_t frame) { return float(1000 + frame % 20000) / 32768.0f; }
};

// Describes a mono 16-bit stream fed by the source. The source is passed by address, so it must
// live until the sound is released.
FMOD_CREATESOUNDEXINFO StreamInfo(RampSource& source, unsigned lengthFrames)
{
    FMOD_CREATESOUNDEXINFO info{};
    info.cbsize = kFMODCreateSoundExInfoSizeTag;
    // The length is in bytes, so 600 frames become 1200. The all-ones value means endless and is
    // passed through, since doubling it would wrap to another number.
    info.length = lengthFrames == ~0u ? ~0u : lengthFrames * 2;
    info.decodebuffersize = 512;  // 256 frames a call
    info.format = FMOD_SOUND_FORMAT_PCM16;
    info.numchannels = 1;
    info.defaultfrequency = 48000;
    info.pcmreadcallback = &RampSource::Read;
    info.pcmsetposcallback = &RampSource::SetPosition;
    info.userdata = &source;
    return info;
}

// Polls for up to ten seconds. The condition is evaluated once more at the end, so it should be
// one that stays true after it first holds. As in MixTo, a failure leaves this helper but not the
// test.
void WaitUntil(const std::function<bool()>& done)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(done());
}

// The stream ends with its source, or a looping one starts its source again.
TEST_F(KitTest, AUserStreamPlaysWhatItsCallbackReadsAndEndsOrLoopsWithItsSource)
{
    for (bool loop : {false, true})
    {
        SCOPED_TRACE(loop ? "looping" : "once");
        // Reset before Start, because the new system counts from 0; a clock left at the last
        // round's 1024 frames would make it mix before the stream is set up.
        clock.now = 0.0;
        Start(FMOD_OUTPUTTYPE_NOSOUND, 8);
        // Drops the last round's samples. The clock stands at 0, so the new mixer has added
        // nothing yet that could be lost.
        capture.samples.clear();
        RampSource source;
        // 600 frames are two calls of 256 and a short one of 88, so the end does not fall on a
        // call boundary.
        FMOD_CREATESOUNDEXINFO info = StreamInfo(source, 600);
        FMOD::Sound* sound = nullptr;
        ASSERT_EQ(FMOD_OK, system->createSound(nullptr,
                                               FMOD_OPENUSER | FMOD_CREATESTREAM | FMOD_2D |
                                                   (loop ? FMOD_LOOP_NORMAL : FMOD_LOOP_OFF),
                                               &info, &sound));
        unsigned length = 0;
        EXPECT_EQ(FMOD_OK, sound->getLength(&length, FMOD_TIMEUNIT_PCM));
        EXPECT_EQ(length, 600u);
        FMOD::Channel* channel = nullptr;
        ASSERT_EQ(FMOD_OK, system->playSound(-1, sound, false, &channel));
        // Lets the stream read ahead before the clock moves, as a mixer that found no data would
        // put silence into the result. Two restarts mean 1200 frames have been read, more than the
        // 1024 mixed below.
        WaitUntil([&] { return loop ? source.restarts.load() >= 2 : source.read.load() == 600u; });
        MixTo(4 * kBlock);
        std::vector<float> out = capture.Take();
        ASSERT_EQ(out.size(), size_t(8 * kBlock));
        // The first two frames, one from the second callback's data and the last frame of the
        // source.
        for (unsigned frame : {0u, 1u, 299u, 599u})
            EXPECT_FLOAT_EQ(out[size_t(frame) * 2], RampSource::Value(frame)) << frame;
        if (loop)
        {
            EXPECT_FLOAT_EQ(out[600 * 2], RampSource::Value(0));
            // Output frame 1000 is frame 400 of the second pass, since 1000 - 600 = 400. The
            // restart leaves no gap.
            EXPECT_FLOAT_EQ(out[1000 * 2], RampSource::Value(400));
            EXPECT_GE(source.restarts.load(), 1);
        }
        else
        {
            EXPECT_EQ(out[600 * 2], 0.0f);
            // The channel's handle is expected to be gone after this update, which retires
            // channels that have ended.
            system->update();
            bool playing = true;
            EXPECT_NE(FMOD_OK, channel->isPlaying(&playing));
            EXPECT_EQ(source.restarts.load(), 0);
        }
        sound->release();
    }
}

// A source that is not ready leaves the channel silent where it stands;
// once frames arrive it goes on without a frame lost or repeated.
TEST_F(KitTest, AUserStreamThatIsNotReadyWaitsSilentlyAndGoesOnWhereItStopped)
{
    RampSource source;
    source.allowedFrames = 768;  // three calls
    FMOD_CREATESOUNDEXINFO info = StreamInfo(source, ~0u);
    FMOD::Sound* sound = nullptr;
    ASSERT_EQ(FMOD_OK, system->createSound(nullptr, FMOD_OPENUSER | FMOD_CREATESTREAM | FMOD_2D, &info, &sound));
    unsigned length = 0;
    sound->getLength(&length, FMOD_TIMEUNIT_PCM);
    EXPECT_EQ(length, 0xFFFFFFFFu);
    FMOD::Channel* channel = nullptr;
    ASSERT_EQ(FMOD_OK, system->playSound(-1, sound, false, &channel));
    WaitUntil([&] { return source.read.load() == 768u; });
    MixTo(4 * kBlock);
    std::vector<float> first = capture.Take();
    // The last written frame waits for its successor.
    EXPECT_FLOAT_EQ(first[766 * 2], RampSource::Value(766));
    EXPECT_EQ(first[767 * 2], 0.0f);
    // Index 2046 is the left sample of frame 1023, the last one mixed, so the silence lasted to
    // the end of the run.
    EXPECT_EQ(first[4 * kBlock * 2 - 2], 0.0f);
    source.allowedFrames = ~uint64_t(0);
    WaitUntil([&] { return source.read.load() >= 4096u; });
    MixTo(8 * kBlock);
    std::vector<float> out = capture.Take();
    // Gathers the left samples that are not silence. As the ramp is never 0, dropping zeros
    // removes the gap and nothing else.
    std::vector<float> sounding;
    for (size_t i = 0; i < out.size(); i += 2)
        if (out[i] != 0.0f)
            sounding.push_back(out[i]);
    // 767 frames before the gap and a full 1024 after it. The channel must resume with the first
    // frame mixed once data is there.
    ASSERT_GE(sounding.size(), size_t(767 + 4 * kBlock));
    for (size_t frame = 0; frame < sounding.size(); ++frame)
        ASSERT_FLOAT_EQ(sounding[frame], RampSource::Value(frame)) << frame;
    sound->release();
}

TEST_F(KitTest, ResamplesByFrequencyAndEndsOnceWithItsCallback)
{
    // Static because the callback is a plain function pointer and its lambda cannot capture. They
    // are reset below, since statics keep their values if the test is repeated in one process.
    static int ends;
    static FMOD::Channel* ended;
    ends = 0;
    ended = nullptr;
    FMOD::Sound* sound = Load(ConstantWav(kBlock, 8192, 24000));
    FMOD::Channel* channel = nullptr;
    ASSERT_EQ(FMOD_OK, system->playSound(-1, sound, false, &channel));
    float frequency = 0;
    EXPECT_EQ(FMOD_OK, channel->getFrequency(&frequency));
    EXPECT_EQ(24000.0f, frequency);
    EXPECT_EQ(FMOD_OK, channel->setCallback([](FMOD::Channel* c, FMOD_CHANNEL_CALLBACKTYPE type, void*, void*) {
        EXPECT_EQ(FMOD_CHANNEL_CALLBACKTYPE_END, type);
        ++ends;
        ended = c;
        return FMOD_RESULT(FMOD_OK);
    }));
    MixTo(4 * kBlock);
    std::vector<float> out = capture.Take();
    // 256 frames at 24 kHz last 512 frames at 48 kHz.
    EXPECT_NEAR(0.25f, out[(2 * kBlock - 2) * 2], 1e-4);
    EXPECT_EQ(0.0f, out[(2 * kBlock + 1) * 2]);
    bool isPlaying = true;
    // Between the end of the sound and the next update the handle is still valid and reports that
    // it is not playing.
    EXPECT_EQ(FMOD_OK, channel->isPlaying(&isPlaying));
    EXPECT_FALSE(isPlaying);
    EXPECT_EQ(0, ends);
    // The end callback comes from update, not from the mixer. The second update shows that it is
    // not called again.
    EXPECT_EQ(FMOD_OK, system->update());
    EXPECT_EQ(FMOD_OK, system->update());
    EXPECT_EQ(1, ends);
    EXPECT_EQ(channel, ended);
    EXPECT_EQ(FMOD_ERR_INVALID_HANDLE, channel->isPlaying(&isPlaying));
    sound->release();
}

// A mono ramp panned left and a stereo one panned right, at 44.1 kHz
// resampled to 48 kHz: each output frame reads the ramps at its own
// position, whichever lane of the mixer's steps it falls in and wherever a
// run of them ends, and the stereo sound's right channel stays right.
TEST_F(KitTest, ResampledRampsReadBackAtEveryOutputFramesPosition)
{
    // 16 x 2047 is 32752, just inside the 16-bit range, so the steeper ramp does not wrap.
    constexpr int kFrames = 2048;
    std::vector<int16_t> mono, stereo;
    for (int i = 0; i < kFrames; ++i)
    {
        mono.push_back(int16_t(16 * i));
        stereo.push_back(int16_t(16 * i));
        stereo.push_back(int16_t(-8 * i));
    }
    FMOD::Sound* sounds[2] = {Load(Wav16(1, 44100, mono)), Load(Wav16(2, 44100, stereo))};
    for (int k = 0; k < 2; ++k)
    {
        FMOD::Channel* channel = nullptr;
        ASSERT_EQ(FMOD_OK, system->playSound(-1, sounds[k], true, &channel));
        // Panned right, the stereo sound must lose its left channel and not fold it over. The left
        // output then holds the mono ramp alone and the right output the falling ramp alone.
        EXPECT_EQ(FMOD_OK, channel->setPan(k == 0 ? -1.0f : 1.0f));
        EXPECT_EQ(FMOD_OK, channel->setPaused(false));
    }
    MixTo(8 * kBlock);
    std::vector<float> out = capture.Take();
    ASSERT_GE(out.size(), size_t(8 * kBlock * 2));
    for (unsigned n = 0; n < 8 * kBlock; ++n)
    {
        // One output frame advances 0.91875 source frames. The last one, 2047, reads position
        // 1880.7, so neither sound ends during the run. On a straight ramp linear interpolation is
        // exact, hence the tight tolerance.
        const double at = double(n) * 44100.0 / 48000.0;
        ASSERT_NEAR(out[n * 2], 16.0 * at / 32768.0, 1e-5) << "frame " << n;
        ASSERT_NEAR(out[n * 2 + 1], -8.0 * at / 32768.0, 1e-5) << "frame " << n;
    }
    for (FMOD::Sound* sound : sounds)
        sound->release();
}

// With two channels in the system, a third request is refused instead of stealing one. Stopping
// makes that handle stale, so a second stop fails, and frees the slot without waiting for an
// update.
TEST_F(KitTest, AllChannelsBusyRefusesAnotherAndStopFreesOne)
{
    Start(FMOD_OUTPUTTYPE_NOSOUND, 2);
    FMOD::Sound* sound = Load(ConstantWav(100, 1));
    FMOD::Channel* a = nullptr;
    FMOD::Channel* b = nullptr;
    FMOD::Channel* c = nullptr;
    ASSERT_EQ(FMOD_OK, system->playSound(-1, sound, true, &a));
    ASSERT_EQ(FMOD_OK, system->playSound(-1, sound, true, &b));
    EXPECT_EQ(FMOD_ERR_CHANNEL_ALLOC, system->playSound(-1, sound, true, &c));
    EXPECT_EQ(FMOD_OK, a->stop());
    EXPECT_EQ(FMOD_ERR_INVALID_HANDLE, a->stop());
    EXPECT_EQ(FMOD_OK, system->playSound(-1, sound, true, &c));
    sound->release();
}

TEST_F(KitTest, RolloffCallbackRunsInUpdateAndScalesTheThreeDShare)
{
    // Static for the same reason as in other callback tests: the rolloff lambda is passed as a
    // plain function pointer.
    static std::atomic<float> lastDistance;
    static std::thread::id caller;
    FMOD::Sound* sound = Load(ConstantWav(48000, 16384), FMOD_3D | FMOD_LOOP_NORMAL);
    EXPECT_EQ(FMOD_OK, system->set3DRolloffCallback([](FMOD::Channel*, float distance) {
        lastDistance = distance;
        caller = std::this_thread::get_id();
        return 0.5f;
    }));
    FMOD_VECTOR at{0, 0, 0}, forward{0, 0, 1}, up{0, 1, 0};
    EXPECT_EQ(FMOD_OK, system->set3DListenerAttributes(0, &at, nullptr, &forward, &up));
    FMOD_VECTOR readForward{}, readUp{};
    EXPECT_EQ(FMOD_OK, system->get3DListenerAttributes(0, nullptr, nullptr, &readForward, &readUp));
    EXPECT_EQ(1.0f, readForward.z);
    EXPECT_EQ(1.0f, readUp.y);
    // Index 1 is refused because the system has a single listener, at index 0.
    EXPECT_EQ(FMOD_ERR_INVALID_PARAM, system->get3DListenerAttributes(1, nullptr, nullptr, nullptr, nullptr));
    FMOD::Channel* channel = nullptr;
    ASSERT_EQ(FMOD_OK, system->playSound(-1, sound, true, &channel));
    FMOD_VECTOR ahead{0, 0, 4};
    EXPECT_EQ(FMOD_OK, channel->set3DAttributes(&ahead, nullptr));
    EXPECT_EQ(FMOD_OK, channel->set3DPanLevel(0.5f));
    // Not a number is refused and must leave the earlier 0.5 in place, as the level checked below
    // depends on it.
    EXPECT_EQ(FMOD_ERR_INVALID_PARAM, channel->set3DPanLevel(std::nanf("")));
    // Distances are worked out in update, so this has to run between placing the channel and
    // letting it sound.
    EXPECT_EQ(FMOD_OK, system->update());
    EXPECT_EQ(4.0f, lastDistance.load());
    EXPECT_EQ(std::this_thread::get_id(), caller);
    EXPECT_EQ(FMOD_OK, channel->setPaused(false));
    MixTo(kBlock);
    std::vector<float> out = capture.Take();
    // Half 2D at full level, half 3D at 0.5 straight ahead: 0.5 x (0.5 + 0.25).
    EXPECT_NEAR(0.375f, out[10], 1e-5);
    EXPECT_NEAR(0.375f, out[11], 1e-5);
    sound->release();
}

// The recording output mixes as usual and also writes a text log, which shows what the mixer was
// told without measuring samples.
TEST_F(KitTest, RecordingOutputLogsStartsMixedBlocksAndStops)
{
    Start(FMOD_OUTPUTTYPE_RECORDING, 4);
    std::vector<uint8_t> bytes = ConstantWav(48000, 100);
    FMOD_CREATESOUNDEXINFO info = MemoryInfo(bytes);
    FMOD::Sound* sound = nullptr;
    ASSERT_EQ(FMOD_OK, system->createSound(reinterpret_cast<const char*>(bytes.data()), FMOD_OPENMEMORY, &info,
                                           &sound));
    FMOD::ChannelGroup* group = nullptr;
    system->createChannelGroup("NoFX_UseVol", &group);
    FMOD::Channel* channel = nullptr;
    ASSERT_EQ(FMOD_OK, system->playSound(-1, sound, true, &channel));
    channel->setChannelGroup(group);
    channel->setVolume(0.25f);
    channel->setFrequency(96000.0f);
    // Frame 300 is in the second block, 256 to 511. The start line carries the exact frame, while
    // the mix line carries the clock at the block's beginning.
    channel->setDelay(FMOD_DELAYTYPE_DSPCLOCK_START, 0, 300);
    channel->setPaused(false);
    MixTo(2 * kBlock);
    channel->stop();
    std::vector<char> text(4096);
    unsigned length = 0;
    ASSERT_EQ(FMOD_OK, system->takeRecordingLog(text.data(), unsigned(text.size()), &length));
    std::string log(text.data());
    EXPECT_NE(std::string::npos, log.find("start clock=300 channel=0 sound='' group='NoFX_UseVol' delay=300"));
    // Playing a 48 kHz sound at 96000 is a pitch of 2.
    EXPECT_NE(std::string::npos, log.find("mix clock=256 channel=0 volume=0.2500 pitch=2.0000"));
    EXPECT_NE(std::string::npos, log.find("stop clock=512 channel=0"));
    EXPECT_EQ(std::string::npos, log.find("mix clock=0 "));  // not yet started, not yet logged
    // Taking the log also empties it, so a second take straight after finds nothing.
    ASSERT_EQ(FMOD_OK, system->takeRecordingLog(text.data(), unsigned(text.size()), &length));
    EXPECT_EQ(0u, length);
    sound->release();
}

// Inside update, so the log follows the caller's updates and nothing else:
// the start as the channel's first block is mixed, then per update each
// playing channel's volume and pitch.
TEST_F(KitTest, TheNonRealtimeRecordingOutputLogsEachUpdatesPlayingChannels)
{
    Start(FMOD_OUTPUTTYPE_RECORDING_NRT, 4);
    FMOD::Sound* sound = Load(ConstantWav(48000, 16384));
    FMOD::Channel* channel = nullptr;
    ASSERT_EQ(FMOD_OK, system->playSound(-1, sound, false, &channel));
    std::string log;
    std::vector<char> text(4096);
    for (float volume : {1.0f, 0.5f})
    {
        // The change is made before the update, so it applies to the block mixed inside that
        // update.
        channel->setVolume(volume);
        clock.now += double(kBlock) / 48000.0;
        ASSERT_EQ(FMOD_OK, system->update());
        ASSERT_EQ(FMOD_OK, system->takeRecordingLog(text.data(), unsigned(text.size()), nullptr));
        log += text.data();
    }
    // The whole text is compared, which fixes the order too: the mix line has the clock before the
    // block, the update line the clock after it. The start appears in the first round alone.
    EXPECT_EQ(log,
              "start clock=0 channel=0 sound='' group='master' delay=0\n"
              "mix clock=0 channel=0 volume=1.0000 pitch=1.0000\n"
              "update clock=256 channel=0 volume=1 pitch=1\n"
              "mix clock=256 channel=0 volume=0.5000 pitch=1.0000\n"
              "update clock=512 channel=0 volume=0.5 pitch=1\n");
    sound->release();
}

TEST_F(KitTest, TheNonRealtimeOutputMixesInsideUpdateOnly)
{
    Start(FMOD_OUTPUTTYPE_NOSOUND_NRT, 4);
    FMOD::Sound* sound = Load(ConstantWav(48000, 16384));
    FMOD::Channel* channel = nullptr;
    ASSERT_EQ(FMOD_OK, system->playSound(-1, sound, false, &channel));
    clock.now = 0.1;
    // Gives a mixer thread, were there one, time to act on the advanced clock. The clock must
    // still read 0 afterwards.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(0u, Clock());
    EXPECT_EQ(FMOD_OK, system->update());
    // 0.1 seconds is 4800 frames, of which 18 whole blocks fit: 4608. A single update catches up
    // on all of them.
    EXPECT_EQ(4800u / kBlock * kBlock, Clock());
    std::vector<float> out = capture.Take();
    ASSERT_EQ(size_t(Clock()) * 2, out.size());
    EXPECT_FLOAT_EQ(0.5f, out.back());
    sound->release();
}

TEST_F(KitTest, NonBlockingLoadsFinishOnTheLoaderAndFilesGoThroughTheHooks)
{
    // The resource lies inside a larger file, read through the caller's hooks.
    struct File
    {
        std::vector<uint8_t> bytes;
        size_t at = 0;
        int opens = 0, closes = 0;
    };
    // Static because the file hooks below are lambdas passed as plain function pointers, with no
    // way to capture it.
    static File file;
    file = File{};
    std::vector<uint8_t> wav = ConstantWav(64, 3000);
    // The padding before and after the WAV is neither silence nor a valid header, so reading from
    // the wrong offset would fail to load.
    file.bytes.assign(100, 0xAA);
    file.bytes.insert(file.bytes.end(), wav.begin(), wav.end());
    file.bytes.resize(file.bytes.size() + 50, 0xBB);
    EXPECT_EQ(FMOD_OK, system->setFileSystem(
                           [](const char* name, int, unsigned* size, void** handle, void**) {
                               if (std::strcmp(name, "level.resource") != 0)
                                   return FMOD_RESULT(FMOD_ERR_FILE_NOTFOUND);
                               ++file.opens;
                               *size = unsigned(file.bytes.size());
                               *handle = &file;
                               file.at = 0;
                               return FMOD_RESULT(FMOD_OK);
                           },
                           [](void*, void*) {
                               ++file.closes;
                               return FMOD_RESULT(FMOD_OK);
                           },
                           [](void*, void* buffer, unsigned size, unsigned* read, void*) {
                               // Near the end of the file a read gives what is left and reports
                               // end of file along with it, so the caller must use the count and
                               // not just the result.
                               size_t n = std::min<size_t>(size, file.bytes.size() - file.at);
                               std::memcpy(buffer, file.bytes.data() + file.at, n);
                               file.at += n;
                               *read = unsigned(n);
                               return FMOD_RESULT(n < size ? FMOD_ERR_FILE_EOF : FMOD_OK);
                           },
                           [](void*, unsigned pos, void*) {
                               // Positions count from the start of the outer file; the offset of
                               // the resource is the system's business, not the hook's.
                               file.at = pos;
                               return FMOD_RESULT(FMOD_OK);
                           },
                           nullptr, nullptr, -1));
    FMOD_CREATESOUNDEXINFO info{};
    info.cbsize = kFMODCreateSoundExInfoSizeTag;
    info.fileoffset = 100;
    info.length = unsigned(wav.size());
    FMOD::Sound* sound = nullptr;
    ASSERT_EQ(FMOD_OK, system->createSound("level.resource", FMOD_NONBLOCKING | FMOD_CREATESAMPLE, &info, &sound));
    // Even with a nonblocking load, the file is opened and closed before createSound returns, so
    // the hooks run on the calling thread and the plain counters need no lock. Just the decoding
    // is left for the loader.
    EXPECT_EQ(1, file.opens);
    EXPECT_EQ(1, file.closes);
    FMOD_OPENSTATE state = FMOD_OPENSTATE_LOADING;
    // Waits at least five seconds in steps of a millisecond before giving up.
    for (int i = 0; i < 5000 && state == FMOD_OPENSTATE_LOADING; ++i)
    {
        sound->getOpenState(&state, nullptr, nullptr, nullptr);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(FMOD_OPENSTATE_READY, state);
    unsigned frames = 0;
    EXPECT_EQ(FMOD_OK, sound->getLength(&frames, FMOD_TIMEUNIT_PCM));
    EXPECT_EQ(64u, frames);
    sound->release();

    EXPECT_EQ(FMOD_ERR_FILE_NOTFOUND, system->createSound("missing", FMOD_CREATESAMPLE, &info, &sound));
    // A damaged resource loaded in the background ends in the error state.
    std::vector<uint8_t> garbage(40, 7);
    // The load reads from garbage in the background, so the vector has to stay alive until the
    // loop below sees the state leave LOADING.
    FMOD_CREATESOUNDEXINFO memory = MemoryInfo(garbage);
    ASSERT_EQ(FMOD_OK, system->createSound(reinterpret_cast<const char*>(garbage.data()),
                                           FMOD_OPENMEMORY | FMOD_NONBLOCKING, &memory, &sound));
    FMOD_RESULT result = FMOD_OK;
    state = FMOD_OPENSTATE_LOADING;
    for (int i = 0; i < 5000 && state == FMOD_OPENSTATE_LOADING; ++i)
    {
        // The load's own error comes back as the result of the state query, since createSound had
        // already returned OK.
        result = sound->getOpenState(&state, nullptr, nullptr, nullptr);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(FMOD_OPENSTATE_ERROR, state);
    EXPECT_EQ(FMOD_ERR_FORMAT, result);
    sound->release();
}

// A stress run with few checks on values: it changes volume, pitch, pan, groups and pauses as fast
// as it can while the mixer thread works, to bring out crashes and data races.
TEST_F(KitTest, ParametersChangeWhileTheMixerRunsOnTheRealClock)
{
    system->release();
    // Cleared so that TearDown does not release the same system twice if creating the next one
    // fails. Start is not used here because it would install the manual clock.
    system = nullptr;
    ASSERT_EQ(FMOD_OK, FMOD_System_Create(&system));
    ASSERT_EQ(FMOD_OK, system->setOutput(FMOD_OUTPUTTYPE_RECORDING));
    ASSERT_EQ(FMOD_OK, system->setDSPBufferSize(256, 4));
    ASSERT_EQ(FMOD_OK, system->init(16, FMOD_INIT_NORMAL, nullptr));
    FMOD::Sound* sound = Load(ConstantWav(2000, 1000), FMOD_3D | FMOD_LOOP_OFF);
    FMOD::ChannelGroup* parent = nullptr;
    FMOD::ChannelGroup* child = nullptr;
    system->createChannelGroup("parent", &parent);
    system->createChannelGroup("child", &child);
    parent->addGroup(child);
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
    int round = 0;
    while (std::chrono::steady_clock::now() < until)
    {
        FMOD::Channel* channel = nullptr;
        // With 16 channels and a new one wanted nearly every round, running out is normal, so a
        // refusal is skipped and not counted as a failure.
        if (system->playSound(-1, sound, false, &channel) == FMOD_OK)
        {
            channel->setChannelGroup((round & 1) != 0 ? child : parent);
            channel->setVolume(float(round % 10) / 10.0f);
            channel->setFrequency(20000.0f + float(round % 7) * 5000.0f);
            channel->setPan(float(round % 3) - 1.0f);
            channel->setDelay(FMOD_DELAYTYPE_DSPCLOCK_START, 0, unsigned(round * 10));
            if (round % 5 == 0)
                channel->stop();
        }
        child->setVolume(float(round % 4) / 4.0f);
        parent->setPaused(round % 9 == 0);
        system->update();
        char scratch[256];
        system->takeRecordingLog(scratch, sizeof scratch, nullptr);
        ++round;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    // The mixer ran alongside, however late a loaded machine let it start.
    WaitUntil([&] { return Clock() > 0u; });
    child->release();
    sound->release();
}

// SDL's dummy and disk drivers stand in for a device; the disk driver's
// file holds what the device pulled.
TEST(KitDeviceTest, TheDeviceOutputPullsAtItsRateAndAFailedDeviceFailsInit)
{
    // One name per process: test runs of several build folders share the temporary folder.
    std::string path = ::testing::TempDir() + "kit-disk-output-" + std::to_string(getpid()) + ".raw";
    // A leftover file would be mistaken for this run's output.
    std::remove(path.c_str());
    // SDL takes its driver and file name from the environment, so both are set before the system
    // looks for devices.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", path.c_str(), 1);
    FMOD::System* system = nullptr;
    ASSERT_EQ(FMOD_OK, FMOD_System_Create(&system));
    int drivers = 0;
    ASSERT_EQ(FMOD_OK, system->getNumDrivers(&drivers));
    ASSERT_GE(drivers, 1);
    system->setSoftwareFormat(48000, FMOD_SOUND_FORMAT_PCMFLOAT, 0, 8, 0);
    system->setDSPBufferSize(1024, 4);
    // Taken before init so that the measured time covers the whole life of the device, which makes
    // it a fair upper bound below.
    auto begin = std::chrono::steady_clock::now();
    ASSERT_EQ(FMOD_OK, system->init(8, FMOD_INIT_NORMAL, nullptr));
    std::vector<uint8_t> bytes = ConstantWav(48000, 16384);
    FMOD_CREATESOUNDEXINFO info = MemoryInfo(bytes);
    FMOD::Sound* sound = nullptr;
    ASSERT_EQ(FMOD_OK, system->createSound(reinterpret_cast<const char*>(bytes.data()),
                                           FMOD_OPENMEMORY | FMOD_LOOP_NORMAL | FMOD_2D, &info, &sound));
    FMOD::Channel* channel = nullptr;
    ASSERT_EQ(FMOD_OK, system->playSound(-1, sound, false, &channel));
    // The mixer has been filling its ring of four blocks since init, and
    // only the device's pulls make room for more. The sound is in the
    // blocks from the one being mixed when it started; a clock three blocks
    // past that and the ring means the device has taken at least two
    // blocks of the sound.
    unsigned hi = 0, lo = 0;
    system->getDSPClock(&hi, &lo);
    // One block being mixed, four in the ring and two taken by the device: 7168 frames past the
    // clock at the start of the sound.
    const unsigned pulled = lo + 1024 + 4 * 1024 + 2 * 1024;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (lo < pulled && std::chrono::steady_clock::now() < until)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        system->getDSPClock(&hi, &lo);
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    // Released before the file is read, so the device is closed and its writes are finished.
    system->release();
    // The mixer runs ahead of the device by at most its ring of four blocks
    // and the device's own buffer; behind it only when starved of time.
    EXPECT_LT(double(lo), seconds * 48000.0 + 4 * 1024 + 2 * 1024);
    ASSERT_GE(lo, pulled);

    // The whole file: on a loaded machine the device may have pulled
    // seconds of silence before the sound.
    FILE* file = std::fopen(path.c_str(), "rb");
    ASSERT_NE(nullptr, file);
    std::fseek(file, 0, SEEK_END);
    long size = std::ftell(file);
    std::fseek(file, 0, SEEK_SET);
    ASSERT_GT(size, 0);
    // The disk driver writes bare samples with no header, so the size divided by four is the
    // number of floats.
    std::vector<float> samples(static_cast<size_t>(size) / sizeof(float));
    size_t got = std::fread(samples.data(), sizeof(float), samples.size(), file);
    std::fclose(file);
    std::remove(path.c_str());
    // What the device pulled is the sound, or silence where the mixer had
    // nothing ready yet (before its first block, or starved on a loaded
    // machine); the two blocks of sound it took are in the file.
    size_t atHalf = 0, silent = 0;
    for (size_t i = 0; i < got; ++i)
    {
        atHalf += std::fabs(samples[i] - 0.5f) < 1e-4f ? 1 : 0;
        silent += samples[i] == 0.0f ? 1 : 0;
    }
    // Each sample is the sound or silence. Any third value would point to a torn block, a wrong
    // format or an unwanted gain.
    EXPECT_EQ(got, atHalf + silent);
    // Two blocks of 1024 frames in stereo are 4096 samples.
    EXPECT_GE(atHalf, 4096u);

    // A folder that does not exist makes the disk driver fail to open. After the failed init the
    // same system must still accept another output and start.
    setenv("SDL_DISKAUDIOFILE", "/nonexistent-folder/out.raw", 1);
    ASSERT_EQ(FMOD_OK, FMOD_System_Create(&system));
    EXPECT_EQ(FMOD_ERR_OUTPUT_INIT, system->init(8, FMOD_INIT_NORMAL, nullptr));
    EXPECT_EQ(FMOD_OK, system->setOutput(FMOD_OUTPUTTYPE_NOSOUND));
    EXPECT_EQ(FMOD_OK, system->init(8, FMOD_INIT_NORMAL, nullptr));
    system->release();
    // The environment belongs to the whole process, so it is put back for tests that run later.
    unsetenv("SDL_DISKAUDIOFILE");
    unsetenv("SDL_AUDIODRIVER");
}

// The deferred device: nothing mixes until it is open, then the device (or,
// failing it, the null output) runs from the clock where it stood.
TEST(KitDeviceTest, ADeferredDeviceHoldsTheClockUntilItOpensOrFallsBackToTheNullOutput)
{
    const std::string good = ::testing::TempDir() + "kit-deferred-" + std::to_string(getpid()) + ".raw";
    struct Case
    {
        std::string file;
        // The output type expected once opening has finished, either the device itself or the null
        // output after a failure.
        FMOD_OUTPUTTYPE running;
    };
    const Case cases[] = {{good, FMOD_OUTPUTTYPE_DEFERRED}, {"/nonexistent-folder/out.raw", FMOD_OUTPUTTYPE_NOSOUND}};
    setenv("SDL_AUDIODRIVER", "disk", 1);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file);
        // Cleared for both cases, so that a file found at the end was written by the case that
        // just ran.
        std::remove(good.c_str());
        setenv("SDL_DISKAUDIOFILE", c.file.c_str(), 1);
        FMOD::System* system = nullptr;
        ASSERT_EQ(FMOD_OK, FMOD_System_Create(&system));
        ASSERT_EQ(FMOD_OK, system->setOutput(FMOD_OUTPUTTYPE_DEFERRED));
        int drivers = 0;
        ASSERT_EQ(FMOD_OK, system->getNumDrivers(&drivers));
        EXPECT_EQ(drivers, 1);
        system->setSoftwareFormat(44100, FMOD_SOUND_FORMAT_PCMFLOAT, 0, 8, 0);
        ASSERT_EQ(FMOD_OK, system->init(8, FMOD_INIT_NORMAL, nullptr));
        // Time enough for a mixer that started too early to move the clock, which must still read
        // 0.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        system->update();
        unsigned hi = 0, lo = 0;
        system->getDSPClock(&hi, &lo);
        EXPECT_EQ(lo, 0u);
        bool pending = false;
        system->isOutputPending(&pending);
        EXPECT_TRUE(pending);

        ASSERT_EQ(FMOD_OK, system->openDeferredOutput());
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (pending && std::chrono::steady_clock::now() < until)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            // The pending state is polled together with update, as a program's main loop would do
            // it while the device opens.
            system->update();
            system->isOutputPending(&pending);
        }
        ASSERT_FALSE(pending);
        FMOD_OUTPUTTYPE running = -1;
        system->getOutput(&running);
        EXPECT_EQ(running, c.running);
        int rate = 0;
        system->getSoftwareFormat(&rate, nullptr, nullptr, nullptr, nullptr, nullptr);
        // The rate asked for before init must survive both the late opening and the fallback.
        EXPECT_EQ(rate, 44100);
        // The mixer fills its ring of blocks ahead of the device; a clock
        // past the ring's end means the device has taken a block (and so
        // written it to the file), however late its thread got to run.
        unsigned length = 0;
        int buffers = 0;
        system->getDSPBufferSize(&length, &buffers);
        // The ring plus one block. With four blocks of 1024, for example, that would be 5120
        // frames.
        const unsigned pulled = length * unsigned(buffers) + length;
        until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (lo < pulled && std::chrono::steady_clock::now() < until)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            system->getDSPClock(&hi, &lo);
        }
        EXPECT_GE(lo, pulled);
        system->release();
        struct stat written{};
        const bool toFile = stat(good.c_str(), &written) == 0 && written.st_size > 0;
        // The good file must exist with content exactly when the device is the output that ran;
        // the fallback writes nothing.
        EXPECT_EQ(toFile, c.running == FMOD_OUTPUTTYPE_DEFERRED);
    }
    std::remove(good.c_str());
    unsetenv("SDL_DISKAUDIOFILE");
    unsetenv("SDL_AUDIODRIVER");
}
}  // namespace

namespace
{
TEST_F(KitTest, AUnitSoundsItsWetPathAndTheDryPathPastIt)
{
    // An NRT output mixes on the test's own thread, so each step gets one block made entirely with
    // the settings just applied.
    Start(FMOD_OUTPUTTYPE_NOSOUND_NRT, 4);
    FMOD::Sound* sound = Load(ConstantWav(48000, 16384));  // 0.5
    FMOD::ChannelGroup* group = nullptr;
    ASSERT_EQ(FMOD_OK, system->createChannelGroup("effects", &group));
    FMOD::DSP *before = nullptr, *clip = nullptr, *head = nullptr;
    ASSERT_EQ(FMOD_OK, system->createDSPByType(FMOD_DSP_TYPE_MIXER, &before));
    ASSERT_EQ(FMOD_OK, system->createDSPByType(FMOD_DSP_TYPE_DISTORTION, &clip));  // 0.5 -> 0.75
    FMOD::DSPConnection* wet = nullptr;
    ASSERT_EQ(FMOD_OK, group->addDSP(before, nullptr));
    // The later unit is placed next to the group's head. The wet connection is the one leaving the
    // distortion unit.
    ASSERT_EQ(FMOD_OK, group->addDSP(clip, &wet));
    ASSERT_EQ(FMOD_OK, group->getDSPHead(&head));
    // The chain as a graph: head <- clip <- before.
    FMOD::DSP *input = nullptr, *output = nullptr;
    FMOD::DSPConnection* outputConnection = nullptr;
    EXPECT_EQ(FMOD_OK, clip->getInput(0, &input, nullptr));
    EXPECT_EQ(before, input);
    EXPECT_EQ(FMOD_OK, clip->getOutput(0, &output, &outputConnection));
    EXPECT_EQ(head, output);
    EXPECT_EQ(wet, outputConnection);
    FMOD::DSPConnection* dry = nullptr;
    // A unit cannot be its own input, as that would close a loop in the graph.
    EXPECT_EQ(FMOD_ERR_INVALID_PARAM, head->addInput(head, &dry));
    // Adds a second way from the first unit to the head, around the distortion. The head sums
    // both, each scaled by its connection's mix.
    ASSERT_EQ(FMOD_OK, head->addInput(before, &dry));
    ASSERT_NE(nullptr, dry);
    FMOD::Channel* channel = nullptr;
    ASSERT_EQ(FMOD_OK, system->playSound(-1, sound, false, &channel));
    ASSERT_EQ(FMOD_OK, channel->setChannelGroup(group));
    struct Step
    {
        float wet, dry;
        bool bypass;
        float out;
    };
    const Step steps[] = {
        {1.0f, 0.0f, false, 0.75f},
        {0.5f, 0.5f, false, 0.625f},
        {0.5f, 0.5f, true, 0.5f},  // a bypassed unit passes its input on both paths
        {0.0f, 1.0f, false, 0.5f},
        {0.0f, 0.0f, false, 0.0f},
    };
    double now = 0.0;
    for (const Step& step : steps)
    {
        EXPECT_EQ(FMOD_OK, wet->setMix(step.wet));
        EXPECT_EQ(FMOD_OK, dry->setMix(step.dry));
        EXPECT_EQ(FMOD_OK, clip->setBypass(step.bypass));
        capture.Take();
        now += double(kBlock) / 48000.0;
        // The running time is kept apart from the clock so that the small rounding margin is not
        // added up over the steps.
        clock.now = now + 1e-9;
        ASSERT_EQ(FMOD_OK, system->update());
        std::vector<float> out = capture.Take();
        ASSERT_FALSE(out.empty());
        // Just the last sample is compared, which leaves open how the level moves to its new value
        // within the block.
        EXPECT_FLOAT_EQ(step.out, out.back()) << step.wet << " " << step.dry << " " << step.bypass;
        capture.samples.clear();
    }
    sound->release();
}

// Plays 0.5 into the master for 16 blocks with one 3D reverb `distance` from
// the listener (minimum 2, maximum 8), its sound connected below the master
// head or below a second group (muted or not), and returns what reached the
// master's tap.
std::vector<float> ReverbRun(FMOD::System* system, Capture& capture, ManualClock& clock, float distance,
                             bool belowGroup, bool mute)
{
    FMOD::Sound* sound = nullptr;
    std::vector<uint8_t> bytes = ConstantWav(48000, 16384);
    FMOD_CREATESOUNDEXINFO info = MemoryInfo(bytes);
    EXPECT_EQ(FMOD_OK, system->createSound(reinterpret_cast<const char*>(bytes.data()),
                                           FMOD_LOOP_OFF | FMOD_2D | FMOD_OPENMEMORY | FMOD_CREATESAMPLE, &info,
                                           &sound));
    FMOD::ChannelGroup *group = nullptr, *master = nullptr;
    EXPECT_EQ(FMOD_OK, system->createChannelGroup("reverbed", &group));
    EXPECT_EQ(FMOD_OK, system->getMasterChannelGroup(&master));
    FMOD::Reverb* reverb = nullptr;
    EXPECT_EQ(FMOD_OK, system->createReverb(&reverb));
    FMOD_REVERB_PROPERTIES properties{};
    EXPECT_EQ(FMOD_OK, reverb->getProperties(&properties));
    // Room at 0 is full level, so the reverb's share is large enough to be measured against the
    // dry sound.
    properties.Room = 0;
    properties.Reverb = 0;
    EXPECT_EQ(FMOD_OK, reverb->setProperties(&properties));
    FMOD_VECTOR at{distance, 0.0f, 0.0f};
    EXPECT_EQ(FMOD_OK, reverb->set3DAttributes(&at, 2.0f, 8.0f));
    EXPECT_EQ(FMOD_OK, reverb->setActive(true));
    FMOD::DSP *head = nullptr, *output = nullptr, *reverbUnit = nullptr, *target = nullptr;
    EXPECT_EQ(FMOD_OK, master->getDSPHead(&head));
    // The unit above the master's head is where a new reverb arrives: input 0 is the master mix
    // and input 1 the reverb.
    EXPECT_EQ(FMOD_OK, head->getOutput(0, &output, nullptr));
    int inputs = 0;
    EXPECT_EQ(FMOD_OK, output->getNumInputs(&inputs));
    EXPECT_EQ(2, inputs);
    EXPECT_EQ(FMOD_OK, output->getInput(1, &reverbUnit, nullptr));
    char name[32] = {};
    EXPECT_EQ(FMOD_OK, reverbUnit->getInfo(name, nullptr, nullptr, nullptr, nullptr));
    EXPECT_STREQ("SFX Reverb", name);
    EXPECT_EQ(FMOD_OK, (belowGroup ? group : master)->getDSPHead(&target));
    // Cuts the unit's outputs and keeps its inputs. Without this the reverb would still reach the
    // final output directly, as well as through its new target.
    EXPECT_EQ(FMOD_OK, reverbUnit->disconnectAll(false, true));
    EXPECT_EQ(FMOD_OK, target->addInput(reverbUnit, nullptr));
    EXPECT_EQ(FMOD_OK, output->getNumInputs(&inputs));
    EXPECT_EQ(1, inputs);
    EXPECT_EQ(FMOD_OK, group->setMute(mute));
    FMOD::Channel* channel = nullptr;
    // The channel plays in the master group, not in the new one. Muting the group therefore cannot
    // touch the dry sound and affects nothing but the reverb connected there.
    EXPECT_EQ(FMOD_OK, system->playSound(-1, sound, false, &channel));
    // 4096 frames, all mixed by the one update below.
    clock.now = 16.0 * 256.0 / 48000.0 + 1e-9;
    EXPECT_EQ(FMOD_OK, system->update());
    std::vector<float> out = capture.Take();
    EXPECT_EQ(FMOD_OK, reverb->release());
    sound->release();
    return out;
}

TEST_F(KitTest, AThreeDReverbIsWeighedByTheListenersDistanceAndJoinsTheMixItIsConnectedTo)
{
    // What the reverb adds to the dry 0.5 at the last frame, by distance.
    auto added = [this](float distance, bool belowGroup = false, bool mute = false) {
        clock.now = 0.0;
        Start(FMOD_OUTPUTTYPE_NOSOUND_NRT, 4);
        std::vector<float> out = ReverbRun(system, capture, clock, distance, belowGroup, mute);
        // Capture still holds the samples of earlier runs in front of the new ones, which does no
        // harm because only the last one is read.
        return out.empty() ? -1.0f : out.back() - 0.5f;
    };
    float full = added(1.0f);
    // The later checks compare against this value, so it must be clearly different from 0 or they
    // would pass without any reverb.
    EXPECT_GT(std::fabs(full), 0.01f);
    EXPECT_FLOAT_EQ(full, added(2.0f));
    // The weight falls in a straight line from distance 2 to distance 8: at 5 it is (8 - 5) / (8 -
    // 2) = 0.5.
    EXPECT_NEAR(0.5f * full, added(5.0f), 1e-6f);
    // At the maximum distance the reverb must vanish exactly, not just become faint.
    EXPECT_EQ(0.0f, added(8.0f));
    EXPECT_FLOAT_EQ(full, added(1.0f, true, false));
    EXPECT_EQ(0.0f, added(1.0f, true, true));  // the muted group takes the reverb with it
}

TEST_F(KitTest, GroupsScaleTheirChannelsPitchAndListTheirChildren)
{
    Start(FMOD_OUTPUTTYPE_RECORDING_NRT, 4);
    FMOD::ChannelGroup *parent = nullptr, *child = nullptr, *found = nullptr;
    ASSERT_EQ(FMOD_OK, system->createChannelGroup("parent", &parent));
    ASSERT_EQ(FMOD_OK, system->createChannelGroup("child", &child));
    ASSERT_EQ(FMOD_OK, parent->addGroup(child));
    int groups = 0;
    EXPECT_EQ(FMOD_OK, parent->getNumGroups(&groups));
    EXPECT_EQ(1, groups);
    EXPECT_EQ(FMOD_OK, parent->getGroup(0, &found));
    EXPECT_EQ(child, found);
    EXPECT_EQ(FMOD_ERR_INVALID_PARAM, parent->getGroup(1, &found));
    EXPECT_EQ(FMOD_OK, parent->setAudibilityFactor(0.25f));
    // A ramp at twice the rate through a group of pitch 2: four frames a frame.
    std::vector<int16_t> ramp(4800);
    for (size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = int16_t(i);
    FMOD::Sound* sound = Load(audiotest::Wav16(1, 96000, ramp));
    FMOD::Channel *channel = nullptr, *listed = nullptr;
    ASSERT_EQ(FMOD_OK, system->playSound(-1, sound, false, &channel));
    ASSERT_EQ(FMOD_OK, channel->setChannelGroup(child));
    EXPECT_EQ(FMOD_OK, child->getChannel(0, &listed));
    EXPECT_EQ(channel, listed);
    // Set on the parent although the channel is in the child, so the factor has to pass down
    // through the tree.
    EXPECT_EQ(FMOD_OK, parent->setPitch(2.0f));
    clock.now = double(kBlock) / 48000.0 + 1e-9;
    ASSERT_EQ(FMOD_OK, system->update());
    std::vector<float> out = capture.Take();
    ASSERT_EQ(size_t(kBlock) * 2, out.size());
    // 96000 / 48000 is 2, times the group's 2 is 4, so output frame 10 reads ramp frame 40.
    EXPECT_FLOAT_EQ(4.0f * 10.0f / 32768.0f, out[10 * 2]);  // audibility leaves the gain alone
    FMOD::DSP* lowpass = nullptr;
    ASSERT_EQ(FMOD_OK, system->createDSPByType(FMOD_DSP_TYPE_LOWPASS, &lowpass));
    // The unit is attached to no group, yet setting its parameter is expected in the log.
    EXPECT_EQ(FMOD_OK, lowpass->setParameter(FMOD_DSP_LOWPASS_CUTOFF, 250.0f));
    char log[4096] = {};
    EXPECT_EQ(FMOD_OK, system->takeRecordingLog(log, sizeof log, nullptr));
    EXPECT_NE(nullptr, std::strstr(log, "setparameter dsp='FMOD Lowpass' index=0 value=250.0000\n"));
    sound->release();
}
}  // namespace
