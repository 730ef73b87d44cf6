// What the headless player's sound device wrote: the ctest
// "HeadlessPlayerPlaysASourceAtHalfVolume" (tools/assetwriter/play-sound-data)
// has this program write the tone its level's clip plays, runs the player
// twice with SDL's disk driver, once with the source at volume 1 and once at
// 0.5, and names both output files here; "HeadlessPlayerPlaysThroughAMixer-
// AndAFilter" (play-mixer-data) names the direct, the mixed and the filtered
// runs' files the same way. Run by hand these are skipped.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "Tests/Runtime/Audio/AudioBytes.h"

namespace
{
const char* Variable(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr && value[0] != '\0' ? value : nullptr;
}

// The device's float stereo samples; empty when the file cannot be read.
std::vector<float> ReadFloats(const char* path)
{
    std::vector<float> samples;
    FILE* file = std::fopen(path, "rb");
    if (file == nullptr)
        return samples;
    float block[4096];
    size_t read;
    while ((read = std::fread(block, sizeof(float), 4096, file)) > 0)
        samples.insert(samples.end(), block, block + read);
    std::fclose(file);
    return samples;
}

// The root mean square of the sounding samples. Silent samples are left out
// wherever they fall: the output is silent until the level plays, and on a
// loaded machine the device pulls silence wherever the mixer thread has
// fallen behind, which would lower the level of one run and not the other.
// The tone's own zero crossings fall on the same samples of both runs, so
// leaving them out changes both levels alike.
// The first `settle` sounding samples are left out as well: a mixer group's
// fader fades in over its first buffer.
double SoundingRms(const std::vector<float>& samples, size_t& sounding, size_t settle = 0)
{
    sounding = 0;
    double sum = 0;
    for (float sample : samples)
    {
        if (std::fabs(sample) < 1e-6f)
            continue;
        if (settle > 0)
        {
            --settle;
            continue;
        }
        sum += double(sample) * sample;
        ++sounding;
    }
    return sounding > 0 ? std::sqrt(sum / double(sounding)) : 0.0;
}

TEST(HeadlessSound, WritesTheLevelsTone)
{
    const char* path = Variable("LUDRA_SOUND_TONE");
    if (path == nullptr)
        GTEST_SKIP() << "LUDRA_SOUND_TONE names no file";
    // 1 kHz at 48 kHz, a whole number of periods so that the clip loops
    // without a seam, at half of full scale.
    std::vector<int16_t> samples(48000);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = int16_t(std::lround(16384.0 * std::sin(2.0 * M_PI * 1000.0 * double(i) / 48000.0)));
    const std::vector<uint8_t> bytes = audiotest::Wav16(1, 48000, samples);
    FILE* file = std::fopen(path, "wb");
    ASSERT_NE(file, nullptr) << path;
    EXPECT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), file), bytes.size());
    std::fclose(file);
}

TEST(HeadlessSound, HalfTheVolumeIsHalfTheLevel)
{
    const char* full = Variable("LUDRA_SOUND_FULL");
    const char* half = Variable("LUDRA_SOUND_HALF");
    if (full == nullptr || half == nullptr)
        GTEST_SKIP() << "LUDRA_SOUND_FULL and LUDRA_SOUND_HALF name no files";
    // LUDRA_SOUND_SETTLE: seconds of stereo 48 kHz sound to leave out first.
    const char* settleSeconds = Variable("LUDRA_SOUND_SETTLE");
    const size_t settle = settleSeconds != nullptr ? size_t(std::atof(settleSeconds) * 48000.0 * 2.0) : 0;
    size_t fullCount = 0, halfCount = 0;
    const double fullRms = SoundingRms(ReadFloats(full), fullCount, settle);
    const double halfRms = SoundingRms(ReadFloats(half), halfCount, settle);
    // At least 50 ms of stereo sound in each: fifty periods of the tone, so
    // that the part period at either end moves the level by well under 1 %.
    ASSERT_GT(fullCount, 4800u) << full;
    ASSERT_GT(halfCount, 4800u) << half;
    EXPECT_GT(fullRms, 0.05);
    EXPECT_NEAR(halfRms / fullRms, 0.5, 0.01) << fullRms << " and " << halfRms;
}

TEST(HeadlessSound, TheFilteredLevelIsBelowATenth)
{
    const char* unfiltered = Variable("LUDRA_SOUND_UNFILTERED");
    const char* filtered = Variable("LUDRA_SOUND_FILTERED");
    if (unfiltered == nullptr || filtered == nullptr)
        GTEST_SKIP() << "LUDRA_SOUND_UNFILTERED and LUDRA_SOUND_FILTERED name no files";
    size_t plainCount = 0, filteredCount = 0;
    const std::vector<float> plainSamples = ReadFloats(unfiltered), filteredSamples = ReadFloats(filtered);
    const double plainRms = SoundingRms(plainSamples, plainCount);
    SoundingRms(filteredSamples, filteredCount);
    ASSERT_GT(plainCount, 4800u) << unfiltered;
    // The filtered run's level over as many samples as it wrote, silent ones
    // included: a low-pass filter passes little, and what it passes is sound.
    ASSERT_GT(filteredSamples.size(), 9600u) << filtered;
    double sum = 0;
    for (float sample : filteredSamples)
        sum += double(sample) * sample;
    const double filteredRms = std::sqrt(sum / double(filteredSamples.size()));
    EXPECT_GT(plainRms, 0.05);
    EXPECT_LT(filteredRms, 0.1 * plainRms) << plainRms << " and " << filteredRms;
}
}  // namespace
