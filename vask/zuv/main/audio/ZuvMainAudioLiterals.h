// The open texts of zuv_main_audio that another side spells alike (code and the
// data the content builder writes, the client and its peers, writers and
// readers of stored keys): Runtime/Literals/README.md says how they are kept.
// Included by zuv_main_audio's files and by those that use its texts: a new
// text here rebuilds only them. Keep it free of includes but Literal.h.
#pragma once

#include "Runtime/Literals/Literal.h"

namespace LudraLiterals
{
// --- The audio manager: the name of each pooled audio source's object.
inline constexpr const char* kAudioSourceObjectName = "ZuvAudioSource";

// What the literal scan (LiteralRegistryTests.cpp) reads of this header.
inline constexpr Literal kZuvMainAudioLiterals[] = {
    {"kAudioSourceObjectName", kAudioSourceObjectName, "audio manager: source object name", true},
};
}  // namespace LudraLiterals
