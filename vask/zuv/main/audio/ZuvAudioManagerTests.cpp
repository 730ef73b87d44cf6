// The audio manager on the real engine (the screen harness): clip objects of
// the audio bundles' kind in the scene, the manager made from code, and what
// reaches the sound kit's recording output, frame by frame.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "LudraEngine/Audio.h"
#include "LudraEngine/GameObject.h"
#include "Tests/ScreenHarness/ScreenHarness.h"
#include "Tests/ScreenHarness/ScreenLog.h"
#include "Tests/vask/zuv/MemoryLocalStore.h"
#include "Tests/vask/zuv/MusicFadeSupport.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/Logging.h"
#include "vask/zuv/main/audio/ZuvAudioClip.h"
#include "vask/zuv/main/audio/ZuvAudioManager.h"
#include "vask/zuv/util/LocalData.h"

using vask::zuv::Zuv;
using vask::zuv::main::ASState;
using vask::zuv::main::AudioClipBehaviour;
using vask::zuv::main::InnerAudioSource;
using vask::zuv::main::ZuvAudioManager;
using vask::zuv::main::ZuvAudioManager__;

namespace audiomanagertest
{
// Script classes of the tests belong to the game's assembly.
using Kelto::Game::kKeltoAssembly;

// Roots the context's fibers.
class FiberRoot : public LudraEngine::KeltoBehaviour
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
};
}  // namespace audiomanagertest
KELTO_DEFINE_NAMED(audiomanagertest::FiberRoot, "Tests", "FiberRoot")
KELTO_DEFINE_NAMED(vask::zuv::testing::MemoryLocalStore, "Tests", "MemoryStore")

namespace
{
// Clip objects as the audio bundles hold them: the clip behaviour with its
// engine clip, one object each.
std::string ClipObject(int id, const char* name, const std::string& wav, bool ignoreTimescale)
{
    // Each clip takes four ids in a row. For id 10 these are 10 for the game object, 11 for its
    // transform, 12 for the clip behaviour and 13 for the engine clip. Callers therefore have to
    // leave at least four between two clips; Start leaves ten. The object is named with a "Clip"
    // ending while the engine clip keeps the bare name, and the bare name is what the tests play
    // by.
    const std::string n = std::to_string(id);
    return "object " + n + " GameObject\nset name " + name + "Clip\nset active 1\nref component " + std::to_string(id + 1) +
           "\nref component " + std::to_string(id + 2) + "\nobject " + std::to_string(id + 1) +
           " Transform\nbehaviour " + std::to_string(id + 2) + " Vask.dll vask.zuv.main __ZuvAudioClip\n" +
           "field isIgnoreTimescale bool " + (ignoreTimescale ? "true" : "false") + "\nfield audioClip ref " +
           std::to_string(id + 3) + " AudioClip\nobject " + std::to_string(id + 3) + " AudioClip\nset name " + name +
           "\nset resource " + wav + "\n";
}

// Set by Start and used by the scenarios after it. It is still null when the launch fails, which
// is why a scenario returns at once when launched is false.
ZuvAudioManager* gManager = nullptr;

ScreenHarness& Start(bool& launched)
{
    launched = false;
    ScreenHarnessOptions options;
    // The classes named here are those that the scene text and the AddComponent calls further down
    // rely on.
    options.classes = [] {
        Kelto::ClassOf<ZuvAudioManager>();
        Kelto::ClassOf<ZuvAudioManager__>();
        Kelto::ClassOf<AudioClipBehaviour>();
        Kelto::ClassOf<audiomanagertest::FiberRoot>();
    };
    ScreenHarness& harness = ScreenHarness::Prepare(options);
    // The music tones are long enough to go on through a whole scenario, so a fade or a stop is
    // never confused with a clip running out. "short" is the opposite: RunPool waits for it to end
    // by itself. "voice" alone is marked to ignore the time scale.
    harness.Build((ClipObject(10, "a", harness.WriteTone("a", 20), false) +
                   ClipObject(20, "b", harness.WriteTone("b", 20), false) +
                   ClipObject(30, "hit", harness.WriteTone("hit", 2), false) +
                   ClipObject(40, "voice", harness.WriteTone("voice", 2), true) +
                   ClipObject(50, "short", harness.WriteTone("short", 0.05f), false))
                      .c_str());
    if (!harness.Launch())
        return harness;
    vask::zuv::LogContext::set_DefaultLogTarget(nullptr);
    Zuv::Init();
    Zuv::SetupLudraRoot(Kelto::New<LudraEngine::GameObject>(Kelto::Str("Root"))->AddComponent<audiomanagertest::FiberRoot>());
    gManager = Kelto::New<LudraEngine::GameObject>(Kelto::Str("AudioManager"))->AddComponent<ZuvAudioManager>();
    // A manager made from code starts without clips, so the ones in the scene are found and added
    // by hand. The order in which they are found does not matter, because they are played by name.
    auto* clips = LudraEngine::Object::FindObjectsOfType<AudioClipBehaviour>();
    for (int32_t i = 0; i < clips->m_Length; ++i)
        gManager->AddClip((*clips)[i]);
    // Checked here because playing an unknown name does nothing: a clip lost from the scene would
    // otherwise show up later as a puzzling silence.
    harness.Check(clips->m_Length == 5, "the five clip objects of the scene");
    launched = true;
    return harness;
}

Kelto::Ref<System::String> S(const char* text)
{
    return Kelto::Str(text);
}

using musicfade::ChannelsOf;
using musicfade::Runs;
using musicfade::Steps;
using musicfade::VolumesOf;

int FinishWithSounds(ScreenHarness& harness)
{
    // The status of Finish becomes the exit code of the test. The sound log is printed for a
    // failed run alone, where it shows what the checks had to work with.
    const int status = harness.Finish();
    if (status != 0)
        Sounds().Print();
    return status;
}

// Follows musicWorkerQueue, which acts as a stack: a new music goes on top, and stopping the
// current one takes it off and brings back the one below. The volumes are read from the sound log,
// so the fades are checked as the sound kit received them.
int RunMusicStack()
{
    bool launched = false;
    ScreenHarness& harness = Start(launched);
    if (!launched)
        return harness.Finish();
    gManager->PlayMusic(S("a"), false, true);
    harness.RunFrames(30);
    gManager->PlayMusic(S("a"), true, false);  // the top music: nothing restarts
    harness.RunFrames(2);
    harness.Check(ChannelsOf("a").size() == 1 && gManager->musicWorkerQueue->get_Count() == 1,
                  "the music already on top is not started again");
    const std::vector<int> a = ChannelsOf("a");
    // The steps count from 0 to 12 with both ends included, which makes 13 values. At two frames a
    // value that is 26 frames, so the 30 frames run above cover the whole fade.
    harness.Check(!a.empty() && Runs(VolumesOf(a[0]), Steps(0, 12, 12), 0), "a fades in over 13 values in 26 frames");

    gManager->PlayMusic(S("b"), false, true);
    harness.RunFrames(30);
    // Remembers the length of the log, so that the searches below see what the stop caused and not
    // the first fade of either music.
    const int mark = Sounds().Count();
    gManager->StopCurrMusic();
    // The fades of 18 and 26 frames would need 44 frames one after the other. The 40 run here hold
    // both only if they overlap.
    harness.RunFrames(40);
    const std::vector<int> b = ChannelsOf("b");
    const std::vector<int> again = ChannelsOf("a");
    // A second channel entry for a shows a new start, not a music resumed. It must differ from the
    // channel of b, which is still fading out on its own.
    harness.Check(b.size() == 1 && again.size() == 2 && again[1] != b[0], "a starts again from its beginning");
    // When b never got a channel, -1 stands in for it, so the check fails with its message instead
    // of reading past the end of an empty vector.
    const auto bOut = VolumesOf(b.empty() ? -1 : b[0], mark);
    harness.Check(bOut.size() == 9 && Runs(bOut, Steps(8, 0, 8), 0), "b fades out over 9 values in 18 frames");
    harness.Check(again.size() == 2 && Runs(VolumesOf(again[1], mark), Steps(0, 12, 12), 0),
                  "a fades in again over 13 values in 26 frames");
    // The space after the channel number matters: without it, channel 1 would also match a line
    // about channel 12.
    harness.Check(Sounds().FindStarting(("stop channel=" + std::to_string(b.empty() ? -1 : b[0]) + " ").c_str(), mark) >= 0,
                  "b stops after its fade");

    gManager->StopCurrMusic();  // the bottom music stays
    harness.RunFrames(2);
    harness.Check(gManager->musicWorkerQueue->get_Count() == 1 && ChannelsOf("a").size() == 2, "the bottom music stays on");

    // A replaceable music leaves the stack for good.
    gManager->PlayMusic(S("b"), true, true);
    harness.RunFrames(30);
    gManager->PlayMusic(S("hit"), false, false);
    // The stack was a and b, with b marked replaceable by its second argument. Playing "hit" drops
    // b, leaving a and "hit", so the count is 2; had b stayed, it would be 3.
    harness.Check(gManager->musicWorkerQueue->get_Count() == 2, "the replaceable music is gone from the stack");
    gManager->PlayMusic(S("missing"), false, true);
    gManager->PlayAudio(S("missing"), false);
    harness.Check(gManager->musicWorkerQueue->get_Count() == 2, "an unknown name plays nothing");
    return FinishWithSounds(harness);
}

TEST(AudioManager, TheTopMusicGoesOnAndTakingItOffFadesItOutAndRestartsTheOneUnder)
{
    // In this style the child process runs the test program afresh, so the engine starts in a
    // process of its own and gManager is never shared between tests. The scenario's status is the
    // child's exit code, and 0 is the one that passes.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunMusicStack()), ::testing::ExitedWithCode(0), "");
}

// Runs in two halves: first the mute choices and how they are stored, then the time scale. The
// first half must put both choices back, because the second expects "voice" at full volume.
int RunMutesAndSpeed()
{
    bool launched = false;
    ScreenHarness& harness = Start(launched);
    if (!launched)
        return harness.Finish();
    // The store has to be in place before the first mute, since the manager writes the choice
    // through it. This one lives in memory, so a run leaves nothing behind.
    Zuv::LocalData = Kelto::New<vask::zuv::util::LocalData>(S("player"), Kelto::New<vask::zuv::testing::MemoryLocalStore>());
    gManager->PlayMusic(S("a"), false, true);
    // Six frames end well inside the 26-frame fade, so the mute meets a volume that is still
    // moving.
    harness.RunFrames(6);
    gManager->MuteMusic(true);  // while it fades in
    harness.RunFrames(2);
    const std::vector<int> a = ChannelsOf("a");
    // The closing space keeps this from matching a volume such as 0.25.
    const std::string muted = "channel=" + std::to_string(a.empty() ? -1 : a[0]) + " volume=0 ";
    // The search begins at the last line of the log. The fade itself starts at volume 0, so a
    // search from further back could be satisfied by that earlier line and prove nothing about the
    // mute.
    harness.Check(Sounds().FindStarting(muted.c_str(), Sounds().Count() - 1) >= 0, "the fading music is muted at once");
    auto stored = [](const char* key) { return Zuv::LocalData->GetString(S(key), S(""))->ToUTF8(); };
    harness.Check(stored(vask::zuv::util::LocalDataKey::IS_MUTE_MUSIC) == "True" && gManager->get_IsMuteMusic(),
                  "the music choice is stored");
    gManager->MuteAudio(true);
    gManager->PlayAudio(S("hit"), false);
    // A new source is added at the end of playingASList, so the last item is the effect just
    // played.
    harness.Check(gManager->playingASList->get_Item(gManager->playingASList->get_Count() - 1)->get_Mute() &&
                      stored(vask::zuv::util::LocalDataKey::IS_MUTE_AUDIO) == "True",
                  "a later effect starts muted");
    gManager->MuteAudio(false);
    gManager->MuteMusic(false);
    harness.Check(stored(vask::zuv::util::LocalDataKey::IS_MUTE_MUSIC) == "False", "the choice back");
    // Clears the effect played above, so that the time scale half starts with its own effects. The
    // mark taken below also keeps the old start lines out of the search.
    gManager->StopAllAudio();
    harness.RunFrames(2);

    // Time scale 2: an effect delayed 500 ms starts 1.0 s later, at pitch 2.
    Zuv::AudioManager = gManager;
    // The manager is handed to the context before the scale changes, so that the change can reach
    // its sources.
    Zuv::set_TimeScale(2.0f);
    const int mark = Sounds().Count();
    gManager->PlayAudio(S("voice"), false);
    gManager->PlayAudio(S("hit"), 500, false);
    harness.Check(gManager->playingASList->get_Item(gManager->playingASList->get_Count() - 1)->get_Source()->get_pitch() == 2.0f,
                  "its pitch follows the time scale");
    // These frames must outlast the one-second delay; otherwise "hit" has no start line yet and
    // clockOf answers -1.
    harness.RunFrames(90);
    // Walks the start lines after the mark and gives the clock of the first one that names the
    // clip, or -1 when there is none. The clip is passed with spaces around it so that one name
    // cannot match inside another.
    auto clockOf = [mark](const char* clip) {
        const int at = Sounds().FindStarting("start ", mark);
        for (int i = at; i >= 0; i = Sounds().FindStarting("start ", i + 1))
            if (std::strstr(Sounds().Text(i), clip) != nullptr)
            {
                unsigned long long clock = 0;
                std::sscanf(std::strstr(Sounds().Text(i), " clock="), " clock=%llu", &clock);
                return static_cast<long long>(clock);
            }
        return -1ll;
    };
    const long long now = clockOf(" clip=voice "), later = clockOf(" clip=hit ");
    // "voice" starts at once and serves as the zero point. 500 ms times 2 is one second, or 48000
    // ticks, with 1024 allowed either way: if "voice" starts at 10000, "hit" must start between
    // 56976 and 59024. A missing start of "hit" fails the lower bound.
    harness.Check(now >= 0 && later - now >= 48000 - 1024 && later - now <= 48000 + 1024,
                  "the delay is 0.5 s times the time scale: one second of the 48 kHz clock");
    const std::vector<int> voice = ChannelsOf("voice");
    harness.Check(voice.size() == 1 && Sounds().Find(("channel=" + std::to_string(voice[0]) + " volume=1 pitch=1").c_str(), mark) >= 0,
                  "a clip that ignores the scale plays at pitch 1");
    Zuv::ResetTimeScale();
    harness.Check(gManager->get_AudioSpeed() == 1.0f, "the speed follows the scale back");
    return FinishWithSounds(harness);
}

TEST(AudioManager, MutingStoresTheChoiceAndMutesFadingMusicAndTheTimeScaleStretchesDelaysAndPitch)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunMutesAndSpeed()), ::testing::ExitedWithCode(0), "");
}

// Follows sources between playingASList and idleASQueue. The checks read the manager's own lists
// and states, not the sound log, and so the log is not printed at the end.
int RunPool()
{
    bool launched = false;
    ScreenHarness& harness = Start(launched);
    if (!launched)
        return harness.Finish();
    for (int i = 0; i < 7; ++i)
        gManager->PlayAudio(S("hit"), false);
    // Keeps hold of the seven sources in playing order, because the stop empties the list and
    // their states are read afterwards.
    auto* sources = Kelto::Array<InnerAudioSource*>::New(7);
    for (int32_t i = 0; i < 7; ++i)
        (*sources)[i] = gManager->playingASList->get_Item(i);
    harness.RunFrames(1);
    gManager->StopAllAudio();
    harness.RunFrames(1);
    // Seven sources stop but the idle queue keeps six. They are taken in playing order, so indexes
    // 0 to 5 fill the queue and index 6 finds it full.
    harness.Check(gManager->idleASQueue->get_Count() == 6 && gManager->playingASList->get_Count() == 0,
                  "six stopped sources wait idle");
    harness.Check((*sources)[6]->state == ASState::DISPOSED && (*sources)[0]->state == ASState::STOPED,
                  "the seventh is destroyed");
    gManager->PlayAudio(S("hit"), false);
    // The idle sources form a queue: the first one stopped is the first one handed out again.
    harness.Check(gManager->playingASList->get_Item(0) == (*sources)[0], "the oldest idle source is reused");
    gManager->PlayAudio(S("hit"), true);  // stops the same clip first
    harness.RunFrames(1);
    // With the flag set, the new "hit" plays on another source while the first one is stopped, so
    // the list still holds one. Without the stop it would hold two.
    harness.Check(gManager->playingASList->get_Count() == 1 && (*sources)[0]->state == ASState::STOPED,
                  "the same clip is stopped before it plays again");

    // An effect that ends by itself comes back at the next update.
    gManager->StopAllAudio();
    harness.RunFrames(1);
    gManager->PlayAudio(S("short"), false);
    InnerAudioSource* shortOne = gManager->playingASList->get_Item(0);
    harness.RunFrames(1);
    // Checked while the clip still sounds, so that the later check shows recycling at the end of
    // the clip and not right after the start.
    harness.Check(shortOne->state == ASState::PLAYING, "still sounding a frame later");
    harness.RunFrames(10);
    harness.Check(gManager->playingASList->get_Count() == 0 && shortOne->state == ASState::STOPED,
                  "ended by itself, it is recycled");
    return harness.Finish();
}

TEST(AudioManager, AtMostSixStoppedSourcesWaitAndAnEffectThatEndsByItselfIsRecycled)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunPool()), ::testing::ExitedWithCode(0), "");
}
int RunSecondManager()
{
    bool launched = false;
    ScreenHarness& harness = Start(launched);
    if (!launched)
        return harness.Finish();
    // Its clips are engine clips of its own list, registered when it starts.
    auto* second = Kelto::New<LudraEngine::GameObject>(Kelto::Str("SecondManager"))->AddComponent<ZuvAudioManager__>();
    // The list must be filled before the first frame: soundMap is built from it when the manager
    // starts, and that happens in the RunFrames call below.
    second->soundList = Kelto::New<ZuvAudioManager__::ClipList>();
    auto* clips = LudraEngine::Object::FindObjectsOfType<AudioClipBehaviour>();
    // This manager gets the engine clip, not the clip behaviour, so the mark on "voice" to ignore
    // the time scale does not come along. The pitch check below depends on that.
    for (int32_t i = 0; i < clips->m_Length; ++i)
        second->soundList->Add((*clips)[i]->get_Clip());
    harness.RunFrames(1);
    harness.Check(second->soundMap->get_Count() == 5, "the five clips of its list, by name");

    // Two marks split the log: from start on it holds the fade in of a, and from mark on what b's
    // arrival does to a.
    const int start = Sounds().Count();
    second->PlayMusic(S("a"), false, true);
    harness.RunFrames(40);
    const int mark = Sounds().Count();
    second->PlayMusic(S("b"), false, true);
    harness.RunFrames(40);
    const std::vector<int> a = ChannelsOf("a");
    harness.Check(a.size() == 1 && Runs(VolumesOf(a[0], start), Steps(0, 18, 18), 0), "music fades in over 19 values");
    const auto aOut = VolumesOf(a.empty() ? -1 : a[0], mark);
    // The size is checked along with the steps, so an extra volume sent to a after its fade would
    // fail too. Fading out takes 13 values, fewer than the 19 of fading in.
    harness.Check(aOut.size() == 13 && Runs(aOut, Steps(12, 0, 12), 0), "and out over 13 values");

    // The speed reaches the effects alone; music stays at pitch 1.
    second->set_AudioSpeed(2.0f);
    second->PlayAudio(S("voice"), false);
    InnerAudioSource* effect = second->playingASList->get_Item(second->playingASList->get_Count() - 1);
    // Item 0 is a and item 1 is b, which was played last, so this is the source of the current
    // music.
    InnerAudioSource* music = second->musicWorkerQueue->get_Item(1)->musicAS;
    harness.Check(effect->get_Pitch() == 2.0f && music->get_Pitch() == 1.0f,
                  "effects at the speed (whatever their clip), music at pitch 1");
    harness.Check(effect->get_Audio() == second->soundMap->get_Item(S("voice")) &&
                      effect->get_Audio() == Kelto::ToObject(effect->get_Source()->get_clip()),
                  "a source's audio is its engine source's clip");

    // Mute choices are not stored; the answers are the stored texts.
    Zuv::LocalData = Kelto::New<vask::zuv::util::LocalData>(S("player"), Kelto::New<vask::zuv::testing::MemoryLocalStore>());
    // The store is set to the opposite of the call that follows. That tells the two apart: the
    // source obeys the call, while get_IsMuteMusic still answers from the stored text.
    Zuv::LocalData->SetString(S(vask::zuv::util::LocalDataKey::IS_MUTE_MUSIC), S("True"));
    second->MuteMusic(false);
    harness.Check(!music->get_Mute() && second->get_IsMuteMusic(), "the music plays, the stored text says muted");
    second->MuteAudio(true);
    // The audio key was never written to this new store, so the answer stays false although the
    // effect is muted.
    harness.Check(effect->get_Mute() && !second->get_IsMuteAudio(), "the effect is muted, nothing stored");
    return FinishWithSounds(harness);
}

TEST(AudioManager, TheSecondManagerKeepsItsOwnClipsPitchesMuteAnswersAndFades)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(RunSecondManager()), ::testing::ExitedWithCode(0), "");
}
}  // namespace
