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
#include "Tests/AudioBytes.h"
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
        AudioManager::SetOutputOverride(FMOD_OUTPUTTYPE_DEFERRED, nullptr, nullptr);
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
