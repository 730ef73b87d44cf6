// Sound bytes through the kit's readers, as a sound from memory: WAV, Ogg
// Vorbis, MPEG, raw PCM and the sub-sound bank. The first byte picks the
// suggested type and whether the bytes are raw, the rest is the resource.
// Whatever is accepted plays a few blocks on the null output.
// Corpus: Tests/fuzz/sound.
#include <cstddef>
#include <cstdint>

#include "Platform/FMOD/fmod.h"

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

const FMOD_SOUND_TYPE kTypes[] = {FMOD_SOUND_TYPE_UNKNOWN, FMOD_SOUND_TYPE_BANK, FMOD_SOUND_TYPE_MPEG,
                                  FMOD_SOUND_TYPE_OGGVORBIS, FMOD_SOUND_TYPE_WAV, FMOD_SOUND_TYPE_XM};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    FMOD::System* system = System();
    uint8_t pick = data[0];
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
