// Shared by the audio tests: class start-up once per program, a running
// audio manager on the null output driven by a manual clock, and sound
// bytes (WAV files and banks) made in memory.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioModule.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Audio/sound/SoundManager.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/Transform/Transform.h"
#include "Runtime/GameCode/DestroyObject.h"
#include "Runtime/VirtualFileSystem/VirtualFileSystem.h"
#include "Tests/Runtime/Audio/AudioBytes.h"
#include "Tests/Runtime/Core/LogCapture.h"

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
        // Components hear the messages of their game objects.
        GameObject::InitializeMessageIdentifiers();
        Object::CallInitializeClass();
        Object::CallPostInitializeClass();
        GameObject::InitializeMessageHandlers();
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
        manager =
            static_cast<AudioManager*>(Object::Produce(ClassID_AudioManager, 0, kMemBaseObject, kCreateAndRegister));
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

// What reaches the kit's master group, copied on the mixer thread.
struct MasterTap
{
    std::mutex lock;
    std::vector<float> samples;
    FMOD::DSP* dsp = nullptr;
    static FMOD_RESULT Read(FMOD_DSP_STATE* state, float* in, float* out, unsigned int length, int, int channels)
    {
        auto* self = static_cast<MasterTap*>(state->plugindata);
        std::lock_guard<std::mutex> hold(self->lock);
        self->samples.insert(self->samples.end(), in, in + size_t(length) * size_t(channels));
        std::memcpy(out, in, size_t(length) * size_t(channels) * sizeof(float));
        return FMOD_OK;
    }
    void Attach(AudioManager& audio)
    {
        FMOD_DSP_DESCRIPTION description{};
        description.read = &Read;
        description.userdata = this;
        FMOD::ChannelGroup* master = nullptr;
        audio.GetFMODSystem()->getMasterChannelGroup(&master);
        ASSERT_EQ(FMOD_OK, audio.GetFMODSystem()->createDSP(&description, &dsp));
        ASSERT_EQ(FMOD_OK, master->addDSP(dsp, nullptr));
    }
    void Clear()
    {
        std::lock_guard<std::mutex> hold(lock);
        samples.clear();
    }
    // The RMS of the left channel from frame `from` on.
    float Rms(size_t from)
    {
        std::lock_guard<std::mutex> hold(lock);
        double sum = 0.0;
        size_t count = 0;
        for (size_t i = from * 2; i < samples.size(); i += 2, ++count)
            sum += double(samples[i]) * double(samples[i]);
        return count > 0 ? float(std::sqrt(sum / double(count))) : 0.0f;
    }
};

// A mono 16-bit tone of amplitude 16000 at 48 kHz.
inline std::vector<uint8_t> ToneWav(float hz, int frames)
{
    std::vector<int16_t> samples(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i)
        samples[size_t(i)] = int16_t(16000.0f * std::sin(2.0f * 3.14159265358979f * hz * float(i) / 48000.0f));
    return Wav16(1, 48000, samples);
}

template <class T>
T* Produce()
{
    return static_cast<T*>(Object::Produce(T::kClassID, 0, kMemBaseObject, kCreateAndRegister));
}

// An audio test with game objects and clips, destroyed after each test.
class SceneAudioTest : public AudioTest
{
protected:
    void TearDown() override
    {
        for (GameObject* go : m_Objects)
            DestroyObjectHighLevel(go);
        m_Objects.clear();
        for (Object* clip : m_Clips)
            DestroySingleObject(clip);
        m_Clips.clear();
        AudioTest::TearDown();
    }
    GameObject& MakeObject(const char* name, const Vector3f& position = Vector3f(0, 0, 0))
    {
        GameObject* go = Produce<GameObject>();
        go->SetName(name);
        Transform* transform = Produce<Transform>();
        GameObject::AddComponentInternal(*go, *transform);
        transform->Reset();
        transform->SetLocalPosition(position);
        go->Activate();
        m_Objects.push_back(go);
        return *go;
    }
    // A component added as code adds it: awake, then the game object's message.
    template <class T>
    T& Add(GameObject& go)
    {
        T* component = Produce<T>();
        if constexpr (std::is_same_v<T, AudioSource>)
            component->SetPlayOnAwake(false);
        GameObject::AddComponentInternal(go, *component);
        component->AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        return *component;
    }
    AudioClip& Clip(const TempFile& file, int loadType = 0, int compression = 0)
    {
        auto* clip = Produce<AudioClip>();
        clip->m_Resource.m_Source = file.path.c_str();
        clip->m_LoadType = loadType;
        clip->m_CompressionFormat = compression;
        clip->AwakeFromLoad(kDidLoadFromDisk);
        m_Clips.push_back(clip);
        return *clip;
    }
    std::vector<GameObject*> m_Objects;
    std::vector<Object*> m_Clips;
};
}  // namespace audiotest
