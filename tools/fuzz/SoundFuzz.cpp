// Sound bytes through the kit's readers, as a sound from memory: WAV, Ogg
// Vorbis, MPEG, raw PCM and the sub-sound bank. The first byte picks the
// suggested type and whether the bytes are raw, the rest is the resource.
// Whatever is accepted plays a few blocks on the null output. With the raw
// and stream bits set the bytes feed a user-created stream instead, read by
// the kit's stream thread (a zero byte at a chunk's start answers "not
// ready") and mixed inside update.
// Corpus: Tests/fuzz/sound.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <thread>

#include "Platform/Native/FMOD/fmod.h"

namespace
{
FMOD::System* System()
{
    static FMOD::System* system = [] {
        FMOD::System* created = nullptr;
        FMOD_System_Create(&created);
        created->setOutput(FMOD_OUTPUTTYPE_NOSOUND);
        created->init(8, FMOD_INIT_NORMAL, nullptr);
        return created;
    }();
    return system;
}

double gClock = 0.0;

FMOD::System* StreamSystem()
{
    static FMOD::System* system = [] {
        FMOD::System* created = nullptr;
        FMOD_System_Create(&created);
        created->setOutput(FMOD_OUTPUTTYPE_NOSOUND_NRT);
        created->setOutputClock([](void*) { return gClock; }, nullptr);
        created->init(8, FMOD_INIT_NORMAL, nullptr);
        return created;
    }();
    return system;
}

struct StreamSource
{
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    std::atomic<int> calls{0};
};

FMOD_RESULT ReadStream(FMOD::Sound* sound, void* out, unsigned int length)
{
    void* user = nullptr;
    sound->getUserData(&user);
    auto& source = *static_cast<StreamSource*>(user);
    ++source.calls;
    if (source.size == 0)
        return FMOD_ERR_FILE_EOF;
    if (source.data[source.at % source.size] == 0 && source.calls.load() % 2 == 0)
        return FMOD_ERR_NOTREADY;
    auto* bytes = static_cast<uint8_t*>(out);
    for (unsigned i = 0; i < length; ++i)
        bytes[i] = source.data[(source.at + i) % source.size];
    source.at += length;
    return FMOD_OK;
}

void PlayStream(const uint8_t* data, size_t size, uint8_t pick)
{
    FMOD::System* system = StreamSystem();
    StreamSource source{data, size};
    FMOD_CREATESOUNDEXINFO info{};
    info.cbsize = kFMODCreateSoundExInfoSizeTag;
    info.length = size > 4 ? uint32_t(data[0]) << 8 | data[1] : 0xFFFFFFFFu;
    info.decodebuffersize = size > 4 ? unsigned(data[2]) * 16 : 0;
    info.format = FMOD_SOUND_FORMAT(1 + (pick >> 3) % 6);
    info.numchannels = 1 + (pick >> 4) % 9;
    info.defaultfrequency = 8000 * (1 + (pick & 7));
    info.pcmreadcallback = &ReadStream;
    info.userdata = &source;
    FMOD_MODE loop = (pick & 1) != 0 ? FMOD_LOOP_NORMAL : FMOD_LOOP_OFF;
    FMOD::Sound* sound = nullptr;
    if (system->createSound(nullptr, FMOD_OPENUSER | FMOD_CREATESTREAM | loop, &info, &sound) != FMOD_OK)
        return;
    FMOD::Channel* channel = nullptr;
    if (system->playSound(-1, sound, false, &channel) == FMOD_OK)
    {
        channel->setFrequency(float(pick) * 700.0f);
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(20);
        for (int round = 0; round < 4 && std::chrono::steady_clock::now() < deadline; ++round)
        {
            while (source.calls.load() <= round && std::chrono::steady_clock::now() < deadline)
                std::this_thread::yield();
            gClock += 0.05;
            system->update();
        }
    }
    sound->release();  // the stream thread reads no more once this returns
}

const FMOD_SOUND_TYPE kTypes[] = {FMOD_SOUND_TYPE_UNKNOWN, FMOD_SOUND_TYPE_BANK, FMOD_SOUND_TYPE_MPEG,
                                  FMOD_SOUND_TYPE_OGGVORBIS, FMOD_SOUND_TYPE_WAV, FMOD_SOUND_TYPE_XM};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    FMOD::System* system = System();
    uint8_t pick = data[0];
    if ((pick & 0xC0) == 0xC0)
    {
        PlayStream(data + 1, size - 1, pick);
        return 0;
    }
    FMOD_CREATESOUNDEXINFO info{};
    info.cbsize = kFMODCreateSoundExInfoSizeTag;
    info.length = unsigned(size - 1);
    info.suggestedsoundtype = kTypes[pick % 6];
    FMOD_MODE mode = FMOD_OPENMEMORY | FMOD_CREATESAMPLE | FMOD_LOOP_OFF;
    if ((pick & 0x80) != 0)
    {
        mode |= FMOD_OPENRAW;
        info.format = FMOD_SOUND_FORMAT(1 + (pick >> 3) % 6);
        info.numchannels = 1 + (pick >> 4) % 9;
        info.defaultfrequency = 8000 * (1 + (pick & 7));
    }
    FMOD::Sound* sound = nullptr;
    if (system->createSound(reinterpret_cast<const char*>(data + 1), mode, &info, &sound) != FMOD_OK)
        return 0;
    int count = 0;
    sound->getNumSubSounds(&count);
    FMOD::Sound* playable = sound;
    if (count > 0)
        sound->getSubSound(count - 1, &playable);
    unsigned frames = 0;
    playable->getLength(&frames, FMOD_TIMEUNIT_PCM);
    FMOD::Channel* channel = nullptr;
    if (system->playSound(-1, playable, false, &channel) == FMOD_OK)
    {
        channel->setFrequency(float(pick) * 1000.0f);
        channel->setPosition(frames / 2, FMOD_TIMEUNIT_PCM);
        system->update();
    }
    sound->release();
    return 0;
}
