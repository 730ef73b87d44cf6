// Shared by the audio tests: class start-up once per program, a running
// audio manager on the null output driven by a manual clock, and sound
// bytes (WAV files and banks) made in memory.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioModule.h"
#include "Runtime/Audio/sound/SoundManager.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/GameCode/DestroyObject.h"
#include "Runtime/VirtualFileSystem/VirtualFileSystem.h"
#include "Tests/LogCapture.h"

namespace audiotest
{
inline std::atomic<double> gClock{0.0};
inline double ManualClock(void*)
{
    return gClock.load();
}

class Environment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        SetLogEntryHandler(&testlog::Record<false>);
        RegisterAllClasses();
        ClassRegistrationContext context;
        RegisterModuleClasses_Audio(context);
        Object::InitializeAllClasses();
        // The kit reads sound files through the engine's files.
        FileSystem::Start();
        // A fatal audio error fails the test instead of ending the program.
        SetAudioFatalHook([](const char* message) { ADD_FAILURE() << "audio fatal: " << message; });
    }
    void TearDown() override { FileSystem::Shutdown(); }
};
inline ::testing::Environment* const gEnvironment = ::testing::AddGlobalTestEnvironment(new Environment);

inline void Put16(std::vector<uint8_t>& out, uint32_t v)
{
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

inline void Put32(std::vector<uint8_t>& out, uint32_t v)
{
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// A mono 16-bit WAV of `frames` samples of `value`.
inline std::vector<uint8_t> ConstantWav(uint32_t frames, int16_t value, uint32_t rate = 48000)
{
    std::vector<uint8_t> out;
    auto text = [&](const char* t) { out.insert(out.end(), t, t + 4); };
    text("RIFF");
    Put32(out, 36 + frames * 2);
    text("WAVE");
    text("fmt ");
    Put32(out, 16);
    Put16(out, 1);
    Put16(out, 1);
    Put32(out, rate);
    Put32(out, rate * 2);
    Put16(out, 2);
    Put16(out, 16);
    text("data");
    Put32(out, frames * 2);
    for (uint32_t i = 0; i < frames; ++i)
        Put16(out, uint16_t(value));
    return out;
}

// Our sub-sound bank of the given resources.
inline std::vector<uint8_t> Bank(const std::vector<std::vector<uint8_t>>& sounds)
{
    std::vector<uint8_t> out = {'S', 'B', 'N', 'K'};
    Put32(out, 1);
    Put32(out, uint32_t(sounds.size()));
    uint32_t at = uint32_t(12 + 8 * sounds.size());
    for (const auto& s : sounds)
    {
        Put32(out, at);
        Put32(out, uint32_t(s.size()));
        at += uint32_t(s.size());
    }
    for (const auto& s : sounds)
        out.insert(out.end(), s.begin(), s.end());
    return out;
}

// A file in the test folder holding the bytes; removed with the object.
struct TempFile
{
    std::string path;
    TempFile(const std::string& name, const std::vector<uint8_t>& bytes) : path(::testing::TempDir() + name)
    {
        FILE* file = std::fopen(path.c_str(), "wb");
        if (file != nullptr)
        {
            std::fwrite(bytes.data(), 1, bytes.size(), file);
            std::fclose(file);
        }
    }
    ~TempFile() { std::remove(path.c_str()); }
};

// An audio manager on the null output, 48 kHz, blocks of 1024 frames.
class AudioTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        gClock = 0.0;
        AudioManager::SetOutputOverride(FMOD_OUTPUTTYPE_NOSOUND, &ManualClock, nullptr);
        testlog::Clear();
    }
    void TearDown() override
    {
        if (manager != nullptr)
            DestroySingleObject(manager);
        manager = nullptr;
        AudioManager::SetOutputOverride(FMOD_OUTPUTTYPE_AUTODETECT, nullptr, nullptr);
        AudioManager::SetConfigurationChangedHandler(nullptr);
    }
    AudioManager& Make()
    {
        manager = static_cast<AudioManager*>(
            Object::Produce(ClassID_AudioManager, 0, kMemBaseObject, kCreateAndRegister));
        return *manager;
    }
    AudioManager& Start(int virtualVoices = 512)
    {
        AudioManager& audio = Make();
        audio.m_SampleRate = 48000;
        audio.m_DSPBufferSize = 1024;
        audio.m_VirtualVoiceCount = virtualVoices;
        audio.AwakeFromLoad(kDefaultAwakeFromLoad);
        EXPECT_NE(nullptr, audio.GetFMODSystem());
        return audio;
    }
    // Runs the output clock to `frames` and waits for the mixer to follow
    // (in whole blocks).
    void MixTo(uint64_t frames)
    {
        gClock = double(frames) / 48000.0 + 1e-9;
        uint64_t target = frames / 1024 * 1024;
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (manager->GetRealDSPTime() < target && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_EQ(target, manager->GetRealDSPTime());
    }

    AudioManager* manager = nullptr;
};
}  // namespace audiotest
