/*
 * Looks an extension up in a fixed table of the kit's sound types, and decides from that same
 * lookup whether it can be streamed.
 */
#include "Runtime/Audio/AudioFormats.h"

#include <strings.h>

#include "Platform/Native/FMOD/fmod.h"

int32_t GetFormatFromExtension(const char* extension)
{
    if (extension == nullptr)
        return FMOD_SOUND_TYPE_UNKNOWN;
    struct Entry
    {
        const char* extension;
        int32_t type;
    };
    // Extensions stand without their dot, so ".ogg" is not found.
    static const Entry kTable[] = {
        {"ogg", FMOD_SOUND_TYPE_OGGVORBIS}, {"mp2", FMOD_SOUND_TYPE_MPEG}, {"mp3", FMOD_SOUND_TYPE_MPEG},
        {"wav", FMOD_SOUND_TYPE_WAV},       {"it", FMOD_SOUND_TYPE_IT},    {"xm", FMOD_SOUND_TYPE_XM},
        {"s3m", FMOD_SOUND_TYPE_S3M},       {"mod", FMOD_SOUND_TYPE_MOD},
    };
    for (const Entry& entry : kTable)
    {
        if (strcasecmp(extension, entry.extension) == 0)
            return entry.type;
    }
    return FMOD_SOUND_TYPE_UNKNOWN;
}

bool IsFormatSupportedByPlatform(const char* extension)
{
    int32_t type = GetFormatFromExtension(extension);
    // A null or unknown extension is unsupported too, since both give the unknown type.
    return type != FMOD_SOUND_TYPE_UNKNOWN && type != FMOD_SOUND_TYPE_OGGVORBIS;
}
