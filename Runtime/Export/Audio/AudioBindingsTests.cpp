/*
 * Tests the audio bindings from the script side: calls go through script wrappers and the results
 * are read from the native source, clip and manager, or the other way round for notices and sample
 * callbacks. The first part supplies the start-up that the shared bridge tests call. The fixture
 * then makes an audio manager for every test, with a silent FMOD output and a clock of its own.
 * Sample callbacks may run on the stream thread, so that test works with atomic counters and
 * bounded waits.
 */
#include "Runtime/Export/Audio/AudioBindings.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <limits>
#include <thread>

#include "LudraEngine/Audio.h"
#include "LudraEngine/LudraEngineAssembly.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioModule.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Audio/sound/SoundChannel.h"
#include "Runtime/Export/Objects/ObjectBindings.h"
#include "Runtime/GameCode/DestroyObject.h"
#include "Runtime/KeltoBridge/KeltoManager.h"
#include "Runtime/KeltoBridge/ScriptingWrappers.h"
#include "Runtime/VirtualFileSystem/VirtualFileSystem.h"
#include "Tests/Runtime/Audio/AudioBytes.h"
#include "Tests/Runtime/Kelto/KeltoTestSupport.h"
#include "Tests/Runtime/KeltoBridge/KeltoBridgeTestSupport.h"

// The audio classes join the engine's before the bridge's environment starts
// them.
const bool gAudioInstalled = (RegisterAudioClasses(), true);

namespace bridgetest
{
// The game assembly is declared without classes; the manager is given its name below and these
// tests need nothing from it.
void DeclareBridgeTestAssembly()
{
    Kelto::DeclareAssembly(::Kelto::kGameAssembly, [] {});
}
void SetRoutinesTarget(ScriptingObject*) {}
// The order matters: the runtime is initialised before internal calls are added, and both
// assemblies are declared before the manager is made from their names.
void StartBridgeTestRuntime()
{
    Kelto::Initialize();
    RegisterAllStrippedInternalCalls();
    RegisterObjectInternalCalls();
    RegisterAudioInternalCalls();
    DeclareLudraEngineAssembly();
    DeclareBridgeTestAssembly();
    MakeKeltoManager({"LudraEngine.dll", ::Kelto::kGameAssembly});
}
}  // namespace bridgetest

namespace
{
namespace script = LudraEngine;

// The time handed to the audio manager. No test moves it, so that clock stands still.
double gClock = 0.0;

class AudioBindingsTest : public bridgetest::BridgeTest
{
protected:
    void SetUp() override
    {
        BridgeTest::SetUp();
        ASSERT_TRUE(gAudioInstalled);
        // The kit reads sound files through the engine's files.
        static const bool filesStarted = (FileSystem::Start(), true);
        ASSERT_TRUE(filesStarted);
        // Set before the manager awakes, because the FMOD system is expected to exist right after
        // that; no sound device is needed.
        AudioManager::SetOutputOverride(
            FMOD_OUTPUTTYPE_NOSOUND, [](void*) { return gClock; }, nullptr);
        m_Audio =
            static_cast<AudioManager*>(Object::Produce(ClassID_AudioManager, 0, kMemBaseObject, kCreateAndRegister));
        // Differs from 44100 on purpose of the delay checks: a delay wrongly counted at the output
        // rate would not give a whole second.
        m_Audio->m_SampleRate = 48000;
        m_Audio->AwakeFromLoad(kDefaultAwakeFromLoad);
        ASSERT_NE(m_Audio->GetFMODSystem(), nullptr);
    }
    void TearDown() override
    {
        // The scene goes first, then the clips its sources may hold, then the manager, and the
        // output override is lifted when no manager is left to use it.
        BridgeTest::TearDown();
        for (Object* clip : m_Clips)
            DestroySingleObject(clip);
        DestroySingleObject(m_Audio);
        AudioManager::SetOutputOverride(FMOD_OUTPUTTYPE_DEFERRED, nullptr, nullptr);
    }
    ::AudioSource& Source()
    {
        GameObject* go = NewGameObject(true);
        auto* source =
            static_cast<::AudioSource*>(Object::Produce(ClassID_AudioSource, 0, kMemBaseObject, kCreateAndRegister));
        // Turned off before the source awakes, so that it does not start playing by itself.
        source->SetPlayOnAwake(false);
        GameObject::AddComponentInternal(*go, *source);
        source->AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        return *source;
    }
    ::AudioClip& Clip(const char* path)
    {
        auto* clip =
            static_cast<::AudioClip*>(Object::Produce(ClassID_AudioClip, 0, kMemBaseObject, kCreateAndRegister));
        // Sets the path and loads nothing. A test that needs the sound calls AwakeFromLoad itself,
        // while the others can use a path that does not exist.
        clip->m_Resource.m_Source = path;
        // TearDown destroys what is listed here, so a test that destroys a clip itself has to
        // empty the list.
        m_Clips.push_back(clip);
        return *clip;
    }
    template <class T>
    static auto* Wrapper(Object& object)
    {
        return Kelto::Cast<T>(Scripting::ScriptingWrapperFor(&object));
    }
    // Counts log entries that contain the text; an entry counts once however often the text occurs
    // in it.
    static size_t Warnings(const char* text)
    {
        size_t n = 0;
        for (const bridgetest::Entry& entry : bridgetest::Entries())
            n += entry.text.find(text) != std::string::npos;
        return n;
    }
    AudioManager* m_Audio = nullptr;
    std::vector<Object*> m_Clips;
};

// Values set through the wrapper are read back from it or from the native source, in range and out
// of range.
TEST_F(AudioBindingsTest, PropertiesReachTheNativeSourceWithItsBounds)
{
    ::AudioSource& source = Source();
    auto* wrapper = Wrapper<script::AudioSource>(source);
    ASSERT_NE(wrapper, nullptr);
    const struct
    {
        float set, stored;
    } volumes[] = {{1.5f, 1.0f}, {-0.2f, 0.0f}, {0.3f, 0.3f}};
    for (const auto& v : volumes)
    {
        wrapper->set_volume(v.set);
        EXPECT_EQ(wrapper->get_volume(), v.stored);
    }
    wrapper->set_priority(300);
    EXPECT_EQ(source.GetPriority(), 256);
    wrapper->set_priority(-1);
    EXPECT_EQ(source.GetPriority(), 0);
    wrapper->set_loop(true);
    wrapper->set_mute(true);
    wrapper->set_playOnAwake(true);
    EXPECT_TRUE(wrapper->get_loop() && wrapper->get_mute() && source.GetPlayOnAwake());

    // The finite value comes first: reading 0.5 back at the end shows that neither bad value
    // replaced it.
    wrapper->set_pitch(0.5f);
    wrapper->set_pitch(std::numeric_limits<float>::infinity());
    wrapper->set_pitch(std::nanf(""));
    EXPECT_EQ(wrapper->get_pitch(), 0.5f);
    EXPECT_EQ(Warnings("Attempt to set pitch to infinite value from script ignored!"), 1u);
    EXPECT_EQ(Warnings("Attempt to set pitch to NaN value from script ignored!"), 1u);

    ::AudioClip& clip = Clip("/nonexistent/clip.wav");
    auto* clipWrapper = Wrapper<script::AudioClip>(clip);
    wrapper->set_clip(clipWrapper);
    EXPECT_EQ(source.GetAudioClip(), &clip);
    // The same wrapper object comes back, not a second one for the same clip.
    EXPECT_EQ(wrapper->get_clip(), clipWrapper);
    wrapper->set_clip(nullptr);
    EXPECT_EQ(wrapper->get_clip(), nullptr);

    // Destroys the source along with its game object; the script wrapper remains and now stands
    // for nothing.
    DestroyObjectHighLevel(source.GetGameObjectPtr());
    EXPECT_EQ(Kelto::testing::RaisedClass([&] { wrapper->get_volume(); }), "NullReferenceException");
    // The pitch guard answers before the source is looked at.
    bridgetest::Entries().clear();
    wrapper->set_pitch(std::numeric_limits<float>::infinity());
    ASSERT_EQ(Warnings("Attempt to set pitch to infinite value from script ignored!"), 1u);
}

// Runs four ways of starting a source and compares the scheduled start with the DSP clock, then
// turns to one-shots.
TEST_F(AudioBindingsTest, DelaysCountInSamplesOrSecondsAndOneShotsOfDestroyedClipsDoNothing)
{
    audiotest::TempFile wav("bindings-delay.wav", audiotest::ConstantWav(4800, 1000));
    ::AudioClip& clip = Clip(wav.path.c_str());
    // Here the sound is really needed, so the clip is loaded from the temporary file.
    clip.AwakeFromLoad(kDidLoadFromDisk);
    ::AudioSource& source = Source();
    source.SetAudioClip(&clip);
    auto* wrapper = Wrapper<script::AudioSource>(source);
    auto startDelay = [&] {
        unsigned high = 0, low = 0;
        source.GetMainChannel()->getDelay(FMOD_DELAYTYPE_DSPCLOCK_START, &high, &low);
        // FMOD gives the 64-bit clock in two halves. The high one is widened before the shift, as
        // shifting a 32-bit value by 32 is undefined.
        return (uint64_t(high) << 32) | low;
    };
    // 44100 samples are one second whatever the output rate.
    const struct
    {
        const char* what;
        void (*play)(script::AudioSource*);
        bool delayed;
        size_t warnings;
    } cases[] = {
        {"Play()", [](script::AudioSource* s) { s->Play(); }, false, 0},
        {"Play(44100)", [](script::AudioSource* s) { s->Play(uint64_t(44100)); }, true, 1},
        {"PlayDelayed(1)", [](script::AudioSource* s) { s->PlayDelayed(1.0f); }, true, 0},
        {"PlayDelayed(-3)", [](script::AudioSource* s) { s->PlayDelayed(-3.0f); }, false, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Cleared for each case, so the warnings counted below belong to this one alone.
        bridgetest::Entries().clear();
        c.play(wrapper);
        m_Audio->Update();
        ASSERT_TRUE(source.GetMainChannel().IsValid());
        EXPECT_EQ(source.HasScheduledStartDelay(), c.delayed);
        EXPECT_TRUE(wrapper->get_isPlaying());  // a delayed start plays already
        if (c.delayed)
        {
            // One second at the fixture's output rate of 48000, for both Play(44100) and
            // PlayDelayed(1).
            EXPECT_EQ(startDelay(), m_Audio->GetRealDSPTime() + 48000u);
        }
        EXPECT_EQ(Warnings("Delayed playback via the optional argument of Play is "
                           "deprecated. Use PlayDelayed "
                           "instead!"),
                  c.warnings);
    }
    wrapper->PlayOneShot(Wrapper<script::AudioClip>(clip), 0.5f);
    EXPECT_EQ(source.OneShotCount(), 1);
    // Stops the main channel and the one-shot together.
    wrapper->Stop();
    EXPECT_FALSE(source.GetMainChannel().IsValid());
    EXPECT_FALSE(wrapper->get_isPlaying());
    EXPECT_EQ(source.OneShotCount(), 0);

    // A destroyed or null clip: nothing plays and nothing is raised.
    auto* clipWrapper = Wrapper<script::AudioClip>(clip);
    // The source lets go of the clip before it is destroyed. The wrapper was fetched earlier,
    // while the clip still existed.
    source.SetAudioClip(nullptr);
    DestroySingleObject(&clip);
    // Otherwise TearDown would destroy the same clip a second time.
    m_Clips.clear();
    wrapper->PlayOneShot(clipWrapper, 1.0f);
    wrapper->PlayOneShot(nullptr, 1.0f);
    EXPECT_EQ(source.OneShotCount(), 0);

    // No subscriber: the configuration change does nothing.
    script::AudioSettings::InvokeOnAudioConfigurationChanged(true);
}

// Converts a record to the script struct and back. Bit 0 means front facing: 3 and 1 are, 2 is
// not; the other bit has to survive the trip as well.
TEST_F(AudioBindingsTest, AWebCamDeviceCrossesAsANameAndFlags)
{
    const struct
    {
        const char* name;
        int32_t flags;
        bool front;
    } cases[] = {{"Front Camera", 3, true}, {"Back Camera", 2, false}, {nullptr, 1, true}};
    for (const auto& c : cases)
    {
        // Handed to the conversion back, and declared here so that it outlives the record whose
        // name is read below.
        std::string storage;
        const script::WebCamDevice device =
            script::WebCamDeviceFromNative(script::WebCamDeviceRecord{c.name, c.flags});
        EXPECT_EQ(device.get_isFrontFacing(), c.front) << c.flags;
        const script::WebCamDeviceRecord back = script::WebCamDeviceToNative(device, storage);
        EXPECT_EQ(back.flags, c.flags);
        // A missing name stays null both ways and does not turn into an empty string.
        if (c.name == nullptr)
        {
            EXPECT_EQ(device.get_name(), nullptr);
            EXPECT_EQ(back.name, nullptr);
        }
        else
        {
            EXPECT_EQ(device.get_name()->ToUTF8(), c.name);
            EXPECT_STREQ(back.name, c.name);
        }
    }
}

TEST_F(AudioBindingsTest, TheManagersConfigurationNoticeReachesTheScriptEvent)
{
    // Static because the handler captures nothing; cleared at the start in case the test runs more
    // than once in a process.
    static std::vector<bool> heard;
    heard.clear();
    script::AudioSettings::OnAudioConfigurationChanged =
        script::AudioConfigurationChangeHandler::FromLambda([](bool changed) { heard.push_back(changed); });
    m_Audio->RequestConfigurationCallback(true);
    // The request only notes the change; handling it is what calls the script. Each pair gives one
    // entry, in order.
    m_Audio->HandlePendingAudioConfigurationCallback();
    m_Audio->RequestConfigurationCallback(false);
    m_Audio->HandlePendingAudioConfigurationCallback();
    // The event is static, so a handler left in place would go on hearing notices from later
    // tests.
    script::AudioSettings::OnAudioConfigurationChanged = nullptr;
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
}

namespace samples
{
// Atomic, since the stream thread writes these while the test reads them.
std::atomic<int> reads{0};
std::atomic<int> lastLength{0};
std::atomic<int> positions{0};
// Starts at -1 so that a seek to 0 can be told from no seek.
std::atomic<int> lastPosition{-1};
void Fill(Kelto::Array<float>* data)
{
    lastLength = data->get_Length();
    for (auto& value : *data)
        value = 0.25f;
    // Counted last: a test that sees the new count also sees the length stored before it.
    ++reads;
}
void Raise(Kelto::Array<float>*)
{
    // Counted before the exception, which would skip anything after it.
    ++reads;
    Kelto::Raise<System::InvalidOperationException>("no samples today");
}
void Seek(int32_t position)
{
    // Stored before the count goes up, so whoever waits for the count reads the matching position.
    lastPosition = position;
    ++positions;
}
// Polls every millisecond for at most ten seconds, so a callback that does not come fails the test
// and does not hang it. The assertion leaves this helper alone; the calling test goes on.
void WaitFor(const std::function<bool()>& done)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(done());
}
}  // namespace samples

// Samples made whole at once are read on the main thread; a stream's are
// read on the kit's stream thread, a chunk at a time, and playing it again
// starts its source again.
TEST_F(AudioBindingsTest, ScriptSamplesAreReadThroughTheClipsCallbacks)
{
    // The counters are shared by the whole process and start over here.
    samples::reads = 0;
    samples::positions = 0;
    ::AudioClip& clip = Clip("");
    auto* wrapper = Wrapper<script::AudioClip>(clip);
    ASSERT_NE(wrapper, nullptr);
    // The callbacks are in place before the samples are made, because a clip made whole reads them
    // during that very call.
    wrapper->m_PCMReaderCallback = script::PCMReaderCallback::FromLambda(&samples::Fill);
    wrapper->m_PCMSetPositionCallback = script::PCMSetPositionCallback::FromLambda(&samples::Seek);

    // 1000 frames of two channels in one read of 2000 floats.
    ASSERT_TRUE(clip.InitScriptSamples(1000, 2, 48000, false));
    EXPECT_EQ(samples::reads.load(), 1);
    EXPECT_EQ(samples::lastLength.load(), 2000);
    EXPECT_TRUE(clip.AllocateChannel(false, 0).IsValid());

    // The last argument asks for a stream: this returns before the reads are done, so the test has
    // to wait for them.
    ASSERT_TRUE(clip.InitScriptSamples(48000, 1, 48000, true));
    samples::WaitFor([] { return samples::reads.load() >= 3; });
    // 16384 bytes are 4096 floats of four bytes.
    EXPECT_EQ(samples::lastLength.load(), 4096);  // the kit's 16384-byte requests
    // The first channel plays what was read ahead, the next starts again.
    SoundChannel first = clip.AllocateChannel(false, 0);
    ASSERT_TRUE(first.IsValid());
    EXPECT_EQ(samples::positions.load(), 0);
    SoundChannel second = clip.AllocateChannel(false, 0);
    ASSERT_TRUE(second.IsValid());
    // The restart happens on the stream thread, so the position is waited for rather than read at
    // once.
    samples::WaitFor([] { return samples::positions.load() >= 1; });
    EXPECT_EQ(samples::lastPosition.load(), 0);

    // A raising callback is logged with the clip and fills nothing. The
    // stream goes first: its playing channels hold it, and a disposed sound
    // goes on reading ahead on the stream thread until the sound manager's
    // update destroys it, which waits for a read under way.
    first->Stop();
    second->Stop();
    ASSERT_FALSE(first.IsValid() || second.IsValid());
    // Replaces the stream by a clip made whole, still with the callback that works, so the
    // stream's sound is disposed.
    ASSERT_TRUE(clip.InitScriptSamples(4800, 1, 48000, false));
    m_Audio->GetSoundManager()->Update();
    ASSERT_TRUE(m_Audio->GetSoundManager()->m_DisposedSounds.empty());
    bridgetest::Entries().clear();
    wrapper->m_PCMReaderCallback = script::PCMReaderCallback::FromLambda(&samples::Raise);
    // Exact only because the stream is gone by now; a late read on its thread would also raise the
    // count.
    const int before = samples::reads.load();
    // Succeeds although the callback raises: the exception costs the samples, not the clip.
    ASSERT_TRUE(clip.InitScriptSamples(4800, 1, 48000, false));
    EXPECT_EQ(samples::reads.load(), before + 1);
    bool logged = false;
    // Text and clip id have to be found in the same entry.
    for (const bridgetest::Entry& entry : bridgetest::Entries())
        logged = logged || (entry.text.find("no samples today") != std::string::npos && entry.context == clip.GetInstanceID());
    EXPECT_TRUE(logged);
    // A length of zero is refused.
    EXPECT_FALSE(clip.InitScriptSamples(0, 1, 48000, true));
}
}  // namespace
