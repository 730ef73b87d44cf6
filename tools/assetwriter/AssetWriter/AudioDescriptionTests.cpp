/*
 * Builds a bank from two generated WAV files, opens it from memory with FMOD, and checks the
 * number and length of its sub-sounds. It then checks that a missing input makes the bank writer
 * fail and name the file.
 */
#include "tools/assetwriter/AssetWriter/AudioDescription.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "Platform/Native/FMOD/fmod.h"
#include "Tests/Runtime/Audio/AudioBytes.h"

namespace
{
std::vector<uint8_t> ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(SoundBankFile, HoldsTheSoundsInOrderAndTheKitOpensEach)
{
    audiotest::TempFile first("bank-first.wav", audiotest::ConstantWav(480, 100));
    // The lengths differ, 480 and 960 frames, so sounds stored in the wrong order would fail the
    // length check.
    audiotest::TempFile second("bank-second.wav", audiotest::ConstantWav(960, -100, 44100));
    const std::string bank = ::testing::TempDir() + "sounds.bank";
    std::string error;
    ASSERT_TRUE(WriteSoundBankFile(bank, {first.path, second.path}, error)) << error;
    const std::vector<uint8_t> bytes = ReadAll(bank);

    FMOD::System* system = nullptr;
    ASSERT_EQ(FMOD_OK, FMOD_System_Create(&system));
    // The no-sound output lets the test run on machines without an audio device.
    ASSERT_EQ(FMOD_OK, system->setOutput(FMOD_OUTPUTTYPE_NOSOUND));
    ASSERT_EQ(FMOD_OK, system->init(8, 0, nullptr));
    FMOD_CREATESOUNDEXINFO info{};
    info.cbsize = kFMODCreateSoundExInfoSizeTag;
    // A memory block has no file size to ask for, so FMOD needs the length passed in.
    info.length = unsigned(bytes.size());
    FMOD::Sound* sound = nullptr;
    ASSERT_EQ(FMOD_OK, system->createSound(reinterpret_cast<const char*>(bytes.data()),
                                           FMOD_OPENMEMORY | FMOD_CREATESAMPLE, &info, &sound));
    int count = 0;
    sound->getNumSubSounds(&count);
    ASSERT_EQ(2, count);
    const unsigned frames[] = {480, 960};
    for (int i = 0; i < count; ++i)
    {
        FMOD::Sound* sub = nullptr;
        ASSERT_EQ(FMOD_OK, sound->getSubSound(i, &sub));
        unsigned length = 0;
        sub->getLength(&length, FMOD_TIMEUNIT_PCM);
        EXPECT_EQ(frames[i], length) << i;
    }
    // Releasing the parent sound also frees its sub-sounds, and it must happen before the system
    // goes away.
    sound->release();
    system->release();
    std::remove(bank.c_str());

    EXPECT_FALSE(WriteSoundBankFile(bank, {first.path, "/nonexistent/sound.wav"}, error));
    EXPECT_EQ("cannot read /nonexistent/sound.wav", error);
}
}  // namespace
