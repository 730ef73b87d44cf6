// Sound types from file extensions, as clips streamed from downloads name them.
#pragma once

#include <cstdint>

// The kit's sound type for an extension (compared without case): "ogg" 14,
// "mp2" and "mp3" 13, "wav" 20, "it" 10, "xm" 21, "s3m" 17, "mod" 12, else 0.
int32_t GetFormatFromExtension(const char* extension);
// Any known type but Ogg Vorbis, which this platform does not stream.
bool IsFormatSupportedByPlatform(const char* extension);
