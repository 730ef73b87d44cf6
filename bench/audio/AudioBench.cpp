// The sound kit's mixer against a plain gain-and-sum loop, measured in the
// same run.
//
// One second of 48 kHz stereo output from 32 playing voices: through the
// kit (each voice a looping 3D sound decoded at 44.1 kHz, so resampled,
// placed around the listener, gains from the rolloff and panning, mixed
// into its group and the master) against the anchor, a loop that adds the
// same 32 decoded buffers into a stereo buffer with a fixed left and right
// gain each, reading them straight through (no resampling, no groups). The
// kit mixes on the calling thread (the non-realtime null output), so both
// are CPU time on one thread. Both outputs are summed into the result, so
// neither loop can be dropped.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "Platform/Native/FMOD/fmod.h"

namespace
{
constexpr int kVoices = 32;
constexpr int kSourceRate = 44100;
constexpr int kOutputRate = 48000;

double gClock = 0.0;
double Clock(void*)
{
    return gClock;
}

std::vector<float> Tone(int voice)
{
    std::vector<float> samples(kSourceRate);
    for (int i = 0; i < kSourceRate; ++i)
        samples[size_t(i)] = 0.5f * std::sin(float(i) * 0.01f * float(voice + 1));
    return samples;
}

// A float WAV of the samples, as the kit reads it from memory.
std::vector<uint8_t> Wav(const std::vector<float>& samples)
{
    std::vector<uint8_t> out;
    auto put32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out.push_back(uint8_t(v >> (8 * i)));
    };
    auto put16 = [&](uint32_t v) {
        out.push_back(uint8_t(v));
        out.push_back(uint8_t(v >> 8));
    };
    auto text = [&](const char* t) { out.insert(out.end(), t, t + 4); };
    uint32_t bytes = uint32_t(samples.size() * 4);
    text("RIFF");
    put32(36 + bytes);
    text("WAVE");
    text("fmt ");
    put32(16);
    put16(3);
    put16(1);
    put32(kSourceRate);
    put32(kSourceRate * 4);
    put16(4);
    put16(32);
    text("data");
    put32(bytes);
    size_t at = out.size();
    out.resize(at + bytes);
    std::memcpy(out.data() + at, samples.data(), bytes);
    return out;
}

float gSink = 0.0f;
FMOD_RESULT Sum(FMOD_DSP_STATE*, float* in, float* out, unsigned int length, int, int channels)
{
    std::memcpy(out, in, size_t(length) * size_t(channels) * sizeof(float));
    gSink += in[0] + in[size_t(length) * size_t(channels) - 1];
    return FMOD_OK;
}

void KitMixesThirtyTwoVoices(benchmark::State& state)
{
    FMOD::System* system = nullptr;
    FMOD_System_Create(&system);
    system->setOutput(FMOD_OUTPUTTYPE_NOSOUND_NRT);
    system->setOutputClock(&Clock, nullptr);
    system->setSoftwareFormat(kOutputRate, FMOD_SOUND_FORMAT_PCMFLOAT, 0, 8, 0);
    system->setDSPBufferSize(1024, 4);
    gClock = 0.0;
    system->init(64, FMOD_INIT_NORMAL, nullptr);
    FMOD_DSP_DESCRIPTION tap{};
    std::strcpy(tap.name, "sum");
    tap.read = &Sum;
    FMOD::DSP* dsp = nullptr;
    system->createDSP(&tap, &dsp);
    FMOD::ChannelGroup* master = nullptr;
    system->getMasterChannelGroup(&master);
    master->addDSP(dsp, nullptr);
    FMOD::ChannelGroup* group = nullptr;
    system->createChannelGroup("FX_UseVol", &group);
    FMOD_VECTOR origin{0, 0, 0}, forward{0, 0, 1}, up{0, 1, 0};
    system->set3DListenerAttributes(0, &origin, nullptr, &forward, &up);
    std::vector<FMOD::Sound*> sounds;
    for (int v = 0; v < kVoices; ++v)
    {
        std::vector<uint8_t> wav = Wav(Tone(v));
        FMOD_CREATESOUNDEXINFO info{};
        info.cbsize = kFMODCreateSoundExInfoSizeTag;
        info.length = unsigned(wav.size());
        FMOD::Sound* sound = nullptr;
        system->createSound(reinterpret_cast<const char*>(wav.data()),
                            FMOD_OPENMEMORY | FMOD_CREATESAMPLE | FMOD_3D | FMOD_LOOP_NORMAL, &info, &sound);
        FMOD::Channel* channel = nullptr;
        system->playSound(-1, sound, true, &channel);
        float angle = float(v) * 0.196f;
        FMOD_VECTOR at{3.0f * std::cos(angle), 0.0f, 3.0f * std::sin(angle)};
        channel->set3DAttributes(&at, nullptr);
        channel->set3DPanLevel(1.0f);
        channel->setChannelGroup(group);
        channel->setVolume(0.5f);
        channel->setPaused(false);
        sounds.push_back(sound);
    }
    for (auto _ : state)
    {
        gClock += 1.0;
        system->update();  // one second of output, mixed here
    }
    benchmark::DoNotOptimize(gSink);
    for (FMOD::Sound* sound : sounds)
        sound->release();
    system->release();
}
BENCHMARK(KitMixesThirtyTwoVoices)->Unit(benchmark::kMillisecond);

void AnchorGainAndSum(benchmark::State& state)
{
    std::vector<std::vector<float>> buffers;
    std::vector<float> leftGain, rightGain;
    for (int v = 0; v < kVoices; ++v)
    {
        buffers.push_back(Tone(v));
        leftGain.push_back(0.3f + 0.01f * float(v));
        rightGain.push_back(0.6f - 0.01f * float(v));
    }
    std::vector<float> out(size_t(kOutputRate) * 2);
    for (auto _ : state)
    {
        std::fill(out.begin(), out.end(), 0.0f);
        for (int v = 0; v < kVoices; ++v)
        {
            const float* source = buffers[size_t(v)].data();
            const float gl = leftGain[size_t(v)], gr = rightGain[size_t(v)];
            // Straight through the buffer, then from its start again.
            int done = 0;
            while (done < kOutputRate)
            {
                int run = std::min(kSourceRate, kOutputRate - done);
                float* o = out.data() + size_t(done) * 2;
                for (int i = 0; i < run; ++i)
                {
                    o[2 * i] += source[i] * gl;
                    o[2 * i + 1] += source[i] * gr;
                }
                done += run;
            }
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
        gSink += out[0] + out.back();
    }
    benchmark::DoNotOptimize(gSink);
}
BENCHMARK(AnchorGainAndSum)->Unit(benchmark::kMillisecond);
}  // namespace
