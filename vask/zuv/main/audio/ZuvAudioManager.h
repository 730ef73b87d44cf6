// The game's music and sound effects by name. Clips are registered from the
// audio bundles; engine audio sources come from a small pool (at most six
// stopped ones wait for reuse, further ones are destroyed); music is a stack
// whose top plays, laid over and taken off with fades; music and effects
// mute apart (the choices are kept in the player's local data); the sounds'
// pitch follows the game's time scale unless a clip ignores it.
//
// Game code over the engine's audio sources: it mixes, decodes and opens no
// device of its own. Main thread only; fades are fibers of the context.
#pragma once

#include <cstdint>

#include "LudraEngine/Component.h"
#include "Runtime/Kelto/System/Collections/Generic/Dictionary.h"
#include "Runtime/Kelto/System/Collections/Generic/List.h"
#include "Runtime/Kelto/System/Collections/Generic/Queue.h"
#include "vask/zuv/basal/shared/AudioManager.h"

namespace LudraEngine
{
class AudioClip;
class AudioSource;
class GameObject;
}  // namespace LudraEngine

namespace vask::zuv::main
{
class ZuvAudioClip;
class PooledAudioManager;

// A source's state: only a STOPED one accepts a new play.
enum class ASState : int32_t
{
    FADE_IN = 0,
    PLAYING = 1,
    FADE_OUT = 2,
    STOPED = 3,
    DISPOSED = 4,
};
KELTO_ENUM(ASState)

// One engine audio source on an object of its own under the manager's; the
// two managers share it, their differences asked of the manager.
class InnerAudioSource : public System::Object, public System::IDisposable
{
    KELTO_SCRIPT_CLASS(System::Object)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<System::IDisposable>()))
public:
    static constexpr int32_t FADE_IN_STEPS = 12;
    static constexpr int32_t FADE_OUT_STEPS = 8;

    void Ctor(PooledAudioManager* manager);
    // audio is a clip as the manager registers it. True when it started: the
    // state is then PLAYING at volume 1.
    bool Play(System::Object* audio, bool isMusic, int32_t delay, bool loop);
    // True when it started; the fade-in sets the state.
    bool PlayWithFade(System::Object* audio, bool isMusic, int32_t delay, bool loop);
    // Refused (false) while fading out or stopped.
    bool Stop();
    bool StopWithFade();
    void UpdateSpeed();
    KELTO_METHOD_DECL(void, Dispose, ()) override;

    bool get_IsMusic() { return mIsMusic; }
    ASState get_State() { return state; }
    bool get_Loop();
    bool get_Mute();
    void set_Mute(bool value);
    float get_Pitch();
    void set_Pitch(float value);
    // What it played last, as its manager tells it.
    System::Object* get_Audio();
    LudraEngine::AudioSource* get_Source() { return mAS; }
    // A sound effect that played and has ended by itself.
    bool get_EndedByItself();

    KELTO_MEMBER(PooledAudioManager*, mManager);
    KELTO_MEMBER(LudraEngine::GameObject*, mGameObject);
    KELTO_MEMBER(LudraEngine::AudioSource*, mAS);
    KELTO_MEMBER(System::Object*, clip);  // as the manager registers it
    KELTO_MEMBER(bool, mIsMusic);
    KELTO_MEMBER(ASState, state);

private:
    void Init();
    bool InnerPlay(System::Object* audio, bool isMusic, int32_t delay, bool loop);
    Kelto::Enumerator FadeIn();
    Kelto::Enumerator FadeOut();
};

// One entry of the music stack.
class MusicWorker : public System::Object
{
    KELTO_SCRIPT_CLASS(System::Object)
public:
    static MusicWorker* Create(PooledAudioManager* manager, System::String* name, System::Object* music, bool canReplaced,
                               bool loop);
    // On a fresh source from the pool, faded in.
    void Play();
    // Fades out the source it plays on.
    void Stop();

    KELTO_MEMBER(PooledAudioManager*, manager);
    KELTO_MEMBER(InnerAudioSource*, musicAS);
    KELTO_MEMBER(System::Object*, Music);  // as the manager registers it
    KELTO_MEMBER(System::String*, Name);
    KELTO_MEMBER(bool, CanReplaced);
    KELTO_MEMBER(bool, Loop);
};

// What the two managers share: the registry by name, the pool, the music
// stack, the mutes and the speed. The points where they differ are the
// virtual members, which give ZuvAudioManager's rules.
class PooledAudioManager : public LudraEngine::KeltoBehaviour, public AudioManager
{
    KELTO_SCRIPT_CLASS(LudraEngine::KeltoBehaviour)
    KELTO_CLASS_OPTIONS(.Implements(Kelto::ClassOf<vask::zuv::main::AudioManager>()))
public:
    static constexpr int32_t AUDIO_IDLE_LIMIT = 6;
    using SourceList = System::Collections::Generic::List<InnerAudioSource*>;
    using SourceQueue = System::Collections::Generic::Queue<InnerAudioSource*>;
    using WorkerList = System::Collections::Generic::List<MusicWorker*>;
    using SoundMap = System::Collections::Generic::Dictionary<System::String*, System::Object*>;

    KELTO_METHOD_DECL(void, Ctor, ());

    void PlayMusic(System::String* name, bool canReplaced, bool loop) override;
    void PlayAudio(System::String* name, bool stopTheSame) override { PlayAudio(name, 0, stopTheSame); }
    void PlayAudio(System::String* name, int32_t delay, bool stopTheSame) override;
    void StopCurrMusic() override;
    void StopAllAudio() override;
    void MuteMusic(bool isMute) override;
    void MuteAudio(bool isMute) override;
    bool get_IsMuteMusic() override { return mMusicMute; }
    bool get_IsMuteAudio() override { return mAudioMute; }
    float get_AudioSpeed() override { return mAudioSpeed; }
    void set_AudioSpeed(float value) override;
    void ResetAudioSpeed() override { static_cast<AudioManager*>(this)->set_AudioSpeed(1.0f); }
    AudioManager* get_Self() { return this; }

    // Every frame: stopped sources, and sound effects that ended by
    // themselves, leave the playing list for the idle queue or are destroyed.
    KELTO_METHOD_DECL(void, Update, ());

    // A source from the idle queue, or a new one; listed as playing.
    InnerAudioSource* ApplyAS();
    void StopAudio(InnerAudioSource* source) { source->Stop(); }
    // The clip registered under the name, or none.
    System::Object* FindClip(System::String* name);

    // The engine clip of a registered clip.
    virtual LudraEngine::AudioClip* EngineClipOf(System::Object* clip);
    // What a source played last: the registered clip.
    virtual System::Object* AudioOf(InnerAudioSource* source) { return source->clip; }
    // A source's pitch: 1 when its clip ignores the time scale, else the speed.
    virtual float PitchOf(InnerAudioSource* source);
    // Whether a change of speed reaches the source: every one.
    virtual bool SpeedReaches(InnerAudioSource*) { return true; }
    // Keeps a mute choice in the player's local data.
    virtual void StoreChoice(const char* key, bool value);
    virtual int32_t FadeInSteps() { return InnerAudioSource::FADE_IN_STEPS; }
    virtual int32_t FadeOutSteps() { return InnerAudioSource::FADE_OUT_STEPS; }

    KELTO_MEMBER(SoundMap*, soundMap);
    KELTO_MEMBER(WorkerList*, musicWorkerQueue);
    KELTO_MEMBER(SourceList*, playingASList);
    KELTO_MEMBER(SourceQueue*, idleASQueue);
    KELTO_MEMBER(bool, mAudioMute);
    KELTO_MEMBER(bool, mMusicMute);
    KELTO_MEMBER(float, mAudioSpeed);
};

// The manager the game uses: clips are the audio bundles' clip behaviours.
class ZuvAudioManager : public PooledAudioManager
{
    KELTO_SCRIPT_CLASS(PooledAudioManager)
public:
    // Replaces an earlier clip of the same name; the clip's object moves under
    // the manager's. A clip without a name is refused with a log line.
    KELTO_METHOD_DECL(void, AddClip, (System::Object* clip));
};

// The second implementation, which no code of the game names: engine clips
// from its own list, registered when it starts; music at pitch 1 and the
// speed for effects alone; mute choices not stored but read back from the
// stored texts; longer fades.
class ZuvAudioManager__ : public PooledAudioManager
{
    KELTO_SCRIPT_CLASS(PooledAudioManager)
public:
    static constexpr int32_t FADE_IN_STEPS = 18;
    static constexpr int32_t FADE_OUT_STEPS = 12;
    using ClipList = System::Collections::Generic::List<LudraEngine::AudioClip*>;

    // Registers every clip of soundList under its name (a later one of a
    // name replaces the earlier).
    KELTO_METHOD_DECL(void, Start, ());
    // The stored text of the choice as a boolean word (none: false).
    bool get_IsMuteMusic() override;
    bool get_IsMuteAudio() override;

    LudraEngine::AudioClip* EngineClipOf(System::Object* clip) override;
    System::Object* AudioOf(InnerAudioSource* source) override;
    float PitchOf(InnerAudioSource* source) override;
    bool SpeedReaches(InnerAudioSource* source) override { return !source->get_IsMusic(); }
    void StoreChoice(const char*, bool) override {}
    int32_t FadeInSteps() override { return FADE_IN_STEPS; }
    int32_t FadeOutSteps() override { return FADE_OUT_STEPS; }

    KELTO_MEMBER(ClipList*, soundList);
};
}  // namespace vask::zuv::main
