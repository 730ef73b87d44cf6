/*
 * Plays sounds by name through pooled engine sources. A play looks the clip up in soundMap, takes
 * a source with ApplyAS and starts it; the source then sits in playingASList until Update finds it
 * STOPED and moves it to idleASQueue or disposes of it. Stopping therefore only changes a source's
 * state, and the lists are tidied a frame step later. Music goes through MusicWorker entries on a
 * stack, whose fades run as fibers that drive volume and state. Sources ask their manager for
 * engine clip, pitch and fade length, which is how the two managers differ while sharing the rest.
 */
#include "vask/zuv/main/audio/ZuvAudioManager.h"

#include <string>

#include "LudraEngine/Audio.h"
#include "LudraEngine/GameObject.h"
#include "LudraEngine/Transform.h"
#include "Runtime/Kelto/Runtime/Kelto.h"
#include "Runtime/Kelto/Runtime/KeltoEnumMembers.h"
#include "vask/zuv/basal/Strings.h"
#include "vask/zuv/context/Zuv.h"
#include "vask/zuv/core/ZuvCoreLiterals.h"
#include "vask/zuv/Logging.h"
#include "vask/zuv/main/audio/ZuvAudioClip.h"
#include "vask/zuv/main/audio/ZuvMainAudioLiterals.h"
#include "vask/zuv/util/LocalData.h"

namespace vask::zuv::main
{
namespace
{
// Registered clips are held as plain objects, so the interface has to be found at run time;
// another kind of object, or null, gives null, which callers handle each in their own way.
ZuvAudioClip* AsClip(System::Object* o)
{
    return dynamic_cast<ZuvAudioClip*>(o);
}

void Tell(const std::string& line)
{
    LogContext::GetLogger(Kelto::Str("ZuvAudioManager"))->Warn(Kelto::Str(line), nullptr);
}
}  // namespace

// --- InnerAudioSource

void InnerAudioSource::Ctor(PooledAudioManager* manager)
{
    // The manager must be set before Init, which parents the new object under it; STOPED lets the
    // first InnerPlay through.
    mManager = manager;
    state = ASState::STOPED;
    Init();
}

void InnerAudioSource::Init()
{
    mGameObject = Kelto::New<LudraEngine::GameObject>(Kelto::Str(LudraLiterals::kAudioSourceObjectName));
    mAS = mGameObject->AddComponent<LudraEngine::AudioSource>();
    // Keeps the source silent until InnerPlay has given it a clip, mute and pitch.
    mAS->set_playOnAwake(false);
    mGameObject->get_transform()->SetParent(Kelto::NotNull(static_cast<PooledAudioManager*>(mManager))->get_transform(), false);
}

bool InnerAudioSource::InnerPlay(System::Object* audio, bool isMusic, int32_t delay, bool loop)
{
    if (state != ASState::STOPED)
        return false;
    // mIsMusic and clip are set before UpdateSpeed because the managers' PitchOf read them; with
    // the old values a reused source would get the pitch of its previous sound.
    mIsMusic = isMusic;
    clip = audio;
    mAS->set_loop(loop);
    mAS->set_clip(mManager->EngineClipOf(audio));
    set_Mute(isMusic ? mManager->mMusicMute : mManager->mAudioMute);
    UpdateSpeed();
    // The delay comes in milliseconds and the engine takes seconds: 1500 at time scale 1 becomes
    // 1.5.
    if (delay > 0)
        mAS->PlayDelayed(static_cast<float>(delay) / 1000.0f * Zuv::get_TimeScale());  // scaled as the game's clock runs
    else
        mAS->Play();
    return true;
}

bool InnerAudioSource::Play(System::Object* audio, bool isMusic, int32_t delay, bool loop)
{
    if (!InnerPlay(audio, isMusic, delay, loop))
        return false;
    state = ASState::PLAYING;
    mAS->set_volume(1.0f);
    return true;
}

bool InnerAudioSource::PlayWithFade(System::Object* audio, bool isMusic, int32_t delay, bool loop)
{
    if (!InnerPlay(audio, isMusic, delay, loop))
        return false;
    mAS->set_volume(1.0f);
    Zuv::RunFiber(static_cast<System::Collections::IEnumerator*>(FadeIn()));
    return true;
}

bool InnerAudioSource::Stop()
{
    // A fade-out already under way is left to finish, since its fiber stops the source itself.
    if (state == ASState::FADE_OUT || state == ASState::STOPED || state == ASState::DISPOSED)
        return false;
    mAS->Stop();
    state = ASState::STOPED;
    return true;
}

bool InnerAudioSource::StopWithFade()
{
    if (state == ASState::FADE_OUT || state == ASState::STOPED || state == ASState::DISPOSED)
        return false;
    Zuv::RunFiber(static_cast<System::Collections::IEnumerator*>(FadeOut()));
    return true;
}

// Each of the steps + 1 volumes holds for two frames.
Kelto::Enumerator InnerAudioSource::FadeIn()
{
    state = ASState::FADE_IN;
    // With 12 steps the volumes run 0, 1/12, 2/12 up to 1: 13 values of two frames each, 26 frames
    // in all.
    const int32_t steps = mManager->FadeInSteps();
    for (int32_t k = 0; k <= steps; ++k)
    {
        // The source may have been disposed of between two frames; mAS is then null, so the state
        // is checked after each wait before the volume is touched.
        if (state == ASState::DISPOSED)
            co_return;
        mAS->set_volume(static_cast<float>(k) / steps);
        co_yield nullptr;
        co_yield nullptr;
    }
    if (state == ASState::DISPOSED)
        co_return;
    mAS->set_volume(1.0f);
    state = ASState::PLAYING;
}

Kelto::Enumerator InnerAudioSource::FadeOut()
{
    state = ASState::FADE_OUT;
    const int32_t steps = mManager->FadeOutSteps();
    // Counts down to 0 inclusive, so the sound is silent before it is stopped: 8 steps give 9
    // volumes over 18 frames.
    for (int32_t k = steps; k >= 0; --k)
    {
        if (state == ASState::DISPOSED)
            co_return;
        mAS->set_volume(static_cast<float>(k) / steps);
        co_yield nullptr;
        co_yield nullptr;
    }
    if (state == ASState::DISPOSED)
        co_return;
    mAS->Stop();
    // Only now can Update take the source back; until here it stays in the playing list and cannot
    // be handed to another play.
    state = ASState::STOPED;
}

void InnerAudioSource::UpdateSpeed()
{
    mAS->set_pitch(mManager->PitchOf(this));
}

void InnerAudioSource::Dispose()
{
    if (state == ASState::DISPOSED)
        return;
    // Fibers and get_Audio may still hold this object after its engine parts are gone; they rely
    // on the DISPOSED state or the null manager.
    mManager = nullptr;
    mAS = nullptr;
    LudraEngine::Object::Destroy(mGameObject);
    mGameObject = nullptr;
    state = ASState::DISPOSED;
}

bool InnerAudioSource::get_Loop()
{
    return mAS->get_loop();
}

bool InnerAudioSource::get_Mute()
{
    return mAS->get_mute();
}

void InnerAudioSource::set_Mute(bool value)
{
    mAS->set_mute(value);
}

float InnerAudioSource::get_Pitch()
{
    return mAS->get_pitch();
}

void InnerAudioSource::set_Pitch(float value)
{
    mAS->set_pitch(value);
}

System::Object* InnerAudioSource::get_Audio()
{
    return mManager != nullptr ? mManager->AudioOf(this) : nullptr;
}

bool InnerAudioSource::get_EndedByItself()
{
    // Music is left out, so a track that does not loop keeps its source until its worker is
    // stopped. Requiring PLAYING leaves fading sources to their fibers.
    return !mIsMusic && state == ASState::PLAYING && !mAS->get_isPlaying();
}

// --- MusicWorker

MusicWorker* MusicWorker::Create(PooledAudioManager* manager, System::String* name, System::Object* music, bool canReplaced,
                                 bool loop)
{
    auto* worker = Kelto::New<MusicWorker>();
    worker->manager = manager;
    worker->Name = name;
    worker->Music = music;
    worker->CanReplaced = canReplaced;
    worker->Loop = loop;
    return worker;
}

void MusicWorker::Play()
{
    // A new source is taken at each play because the one used before may still be fading out.
    // musicAS is kept after a stop, when the pool may already have lent that source elsewhere, so
    // Stop belongs to the worker now playing.
    musicAS = manager->ApplyAS();
    musicAS->PlayWithFade(Music, true, 0, Loop);
}

void MusicWorker::Stop()
{
    if (InnerAudioSource* source = musicAS)
        source->StopWithFade();
}

// --- the shared manager

void PooledAudioManager::Ctor()
{
    KeltoBehaviour::Ctor();
    soundMap = Kelto::New<SoundMap>();
    musicWorkerQueue = Kelto::New<WorkerList>();
    playingASList = Kelto::New<SourceList>();
    idleASQueue = Kelto::New<SourceQueue>();
    mAudioMute = false;
    mMusicMute = false;
    mAudioSpeed = 1.0f;
}

void ZuvAudioManager::AddClip(System::Object* clipObject)
{
    ZuvAudioClip* clip = AsClip(Kelto::NotNull(clipObject));
    if (clip == nullptr)
        Kelto::Raise<System::InvalidCastException>("An audio clip of the manager is a ZuvAudioClip");
    System::String* name = clip->get_ClipName();
    if (System::String::IsNullOrEmpty(name))
    {
        Tell("An audio object without a clip is left out");
        return;
    }
    soundMap->set_Item(name, clipObject);
    clip->get_GameObject()->get_transform()->SetParent(get_transform(), false);
}

System::Object* PooledAudioManager::FindClip(System::String* name)
{
    System::Object* found = nullptr;
    // A dictionary raises on a null key, so a null name is answered here as not found.
    if (name == nullptr || !soundMap->TryGetValue(name, found))
        return nullptr;
    return found;
}

LudraEngine::AudioClip* PooledAudioManager::EngineClipOf(System::Object* clip)
{
    return Kelto::NotNull(AsClip(clip))->get_Clip();
}

float PooledAudioManager::PitchOf(InnerAudioSource* source)
{
    ZuvAudioClip* audio = AsClip(source->clip);
    return audio != nullptr && audio->get_IsIgnoreTimescale() ? 1.0f : mAudioSpeed;
}

InnerAudioSource* PooledAudioManager::ApplyAS()
{
    // Sources in the queue are STOPED, as new ones are, so the play that follows is accepted.
    InnerAudioSource* source =
        idleASQueue->get_Count() == 0 ? Kelto::New<InnerAudioSource>(this) : idleASQueue->Dequeue();
    playingASList->Add(source);
    return source;
}

void PooledAudioManager::Update()
{
    for (int32_t i = 0; i < playingASList->get_Count();)
    {
        InnerAudioSource* source = playingASList->get_Item(i);
        if (source->get_EndedByItself())
            source->state = ASState::STOPED;
        if (source->state != ASState::STOPED)
        {
            ++i;
            continue;
        }
        // The next source moves into index i, so i is not advanced here.
        playingASList->RemoveAt(i);
        // If seven sources stop in one frame and the queue is empty, six are queued and the
        // seventh is destroyed.
        if (idleASQueue->get_Count() < AUDIO_IDLE_LIMIT)
            idleASQueue->Enqueue(source);
        else
            source->Dispose();
    }
}

void PooledAudioManager::PlayAudio(System::String* name, int32_t delay, bool stopTheSame)
{
    System::Object* clip = FindClip(name);
    if (clip == nullptr)
        return;
    if (stopTheSame)
        for (int32_t i = 0; i < playingASList->get_Count(); ++i)
        {
            InnerAudioSource* source = playingASList->get_Item(i);
            // Clips are compared by identity. StopAudio leaves the list unchanged, so the loop can
            // go on by index, and the stopped source is not the one ApplyAS returns below.
            if (source->state == ASState::PLAYING && source->get_Audio() == clip)
                StopAudio(source);
        }
    ApplyAS()->Play(clip, false, delay, false);
}

void PooledAudioManager::PlayMusic(System::String* name, bool canReplaced, bool loop)
{
    System::Object* clip = FindClip(name);
    if (clip == nullptr)
        return;
    MusicWorker* worker = MusicWorker::Create(this, name, clip, canReplaced, loop);
    const int32_t count = musicWorkerQueue->get_Count();
    if (count > 0)
    {
        MusicWorker* current = musicWorkerQueue->get_Item(count - 1);
        // Asking for the track already on top changes nothing, not even its loop or replace flags.
        if (System::String::Equals(current->Name, name))
            return;
        current->Stop();
        // A replaceable track leaves the stack; another stays beneath and can return. With A not
        // replaceable and B replaceable, playing A, B, C leaves A, C, and StopCurrMusic then
        // brings A back.
        if (current->CanReplaced)
            musicWorkerQueue->RemoveAt(count - 1);
    }
    musicWorkerQueue->Add(worker);
    worker->Play();
}

void PooledAudioManager::StopCurrMusic()
{
    const int32_t count = musicWorkerQueue->get_Count();
    // The last track is never taken off, as there would be none to return to.
    if (count < 2)
        return;
    MusicWorker* top = musicWorkerQueue->get_Item(count - 1);
    musicWorkerQueue->RemoveAt(count - 1);
    top->Stop();
    // count is from before the removal, so count - 2 is the new top: of three entries, index 2 is
    // removed and index 1 plays.
    musicWorkerQueue->get_Item(count - 2)->Play();
}

void PooledAudioManager::StopAllAudio()
{
    for (int32_t i = 0; i < playingASList->get_Count(); ++i)
    {
        InnerAudioSource* source = playingASList->get_Item(i);
        // Music, and effects not in PLAYING, are passed over; the stopped ones leave the list at
        // the next Update.
        if (source->state == ASState::PLAYING && !source->mIsMusic)
            source->Stop();
    }
}

void PooledAudioManager::StoreChoice(const char* key, bool value)
{
    // Before login there is no player to keep the choice for.
    if (util::LocalData* local = Zuv::LocalData)
        local->SetString(Kelto::Str(key), Kelto::Str(value ? "True" : "False"));
}

void PooledAudioManager::MuteMusic(bool isMute)
{
    // The flag serves sources started later, through InnerPlay; the loop reaches those already
    // listed.
    mMusicMute = isMute;
    StoreChoice(util::LocalDataKey::IS_MUTE_MUSIC, isMute);
    for (int32_t i = 0; i < playingASList->get_Count(); ++i)
        if (playingASList->get_Item(i)->mIsMusic)
            playingASList->get_Item(i)->set_Mute(isMute);
}

void PooledAudioManager::MuteAudio(bool isMute)
{
    mAudioMute = isMute;
    StoreChoice(util::LocalDataKey::IS_MUTE_AUDIO, isMute);
    for (int32_t i = 0; i < playingASList->get_Count(); ++i)
        if (!playingASList->get_Item(i)->mIsMusic)
            playingASList->get_Item(i)->set_Mute(isMute);
}

void PooledAudioManager::set_AudioSpeed(float value)
{
    if (value == mAudioSpeed)
        return;
    mAudioSpeed = value;
    // Idle sources need no change: InnerPlay sets their pitch when they are next used.
    for (int32_t i = 0; i < playingASList->get_Count(); ++i)
        if (SpeedReaches(playingASList->get_Item(i)))
            playingASList->get_Item(i)->UpdateSpeed();
}

// --- the second implementation

void ZuvAudioManager__::Start()
{
    if (ClipList* clips = soundList)
        for (int32_t i = 0; i < clips->get_Count(); ++i)
            if (LudraEngine::AudioClip* c = clips->get_Item(i))
                soundMap->set_Item(c->get_name(), c);
}

namespace
{
bool StoredChoice(const char* key)
{
    util::LocalData* local = Zuv::LocalData;
    return local != nullptr && basal::Strings::ParseBooleanWord(local->GetString(Kelto::Str(key), nullptr));
}
}  // namespace

bool ZuvAudioManager__::get_IsMuteMusic()
{
    return StoredChoice(util::LocalDataKey::IS_MUTE_MUSIC);
}

bool ZuvAudioManager__::get_IsMuteAudio()
{
    return StoredChoice(util::LocalDataKey::IS_MUTE_AUDIO);
}

LudraEngine::AudioClip* ZuvAudioManager__::EngineClipOf(System::Object* clip)
{
    return Kelto::Cast<LudraEngine::AudioClip>(clip);
}

System::Object* ZuvAudioManager__::AudioOf(InnerAudioSource* source)
{
    // The registered object here is the engine clip itself, so the source's own clip can be
    // compared with what FindClip returns; null once disposed of.
    return source->mAS != nullptr ? source->mAS->get_clip() : nullptr;
}

float ZuvAudioManager__::PitchOf(InnerAudioSource* source)
{
    // Agrees with SpeedReaches, which keeps speed changes from music sources.
    return source->get_IsMusic() ? 1.0f : mAudioSpeed;
}
}  // namespace vask::zuv::main

namespace vask::zuv::main
{
KELTO_DEFINE_ENUM_MEMBERS(ASState, ::Kelto::kGameAssembly, LudraLiterals::kConfigManagerNamespace, "ASState",
                          Kelto::Member("FADE_IN", ASState::FADE_IN), Kelto::Member("PLAYING", ASState::PLAYING),
                          Kelto::Member("FADE_OUT", ASState::FADE_OUT), Kelto::Member("STOPED", ASState::STOPED),
                          Kelto::Member("DISPOSED", ASState::DISPOSED))
}  // namespace vask::zuv::main

KELTO_DEFINE(vask::zuv::main::InnerAudioSource)
KELTO_DEFINE(vask::zuv::main::MusicWorker)
KELTO_DEFINE(vask::zuv::main::PooledAudioManager)
KELTO_DEFINE(vask::zuv::main::ZuvAudioManager)
KELTO_DEFINE(vask::zuv::main::ZuvAudioManager__)
