// The open texts of ludra_core that another side spells alike (code and the
// data the content builder writes, the client and its peers, writers and
// readers of stored keys): Runtime/Literals/README.md says how they are kept.
// Included by ludra_core's files and by those that use its texts: a new text
// here rebuilds only them. Keep it free of includes but Literal.h.
#pragma once

#include "Runtime/Literals/Literal.h"

namespace LudraLiterals
{
// --- Web downloads: what the client sends and how it reads the platform's
// --- response-header text.

// The engine's release version, sent in kVersionHeader and stored in files
// written without type trees.
inline constexpr const char* kEngineReleaseVersion = "1.0.0f1";

// What the literal scan (LiteralRegistryTests.cpp) reads of this header.
inline constexpr Literal kLudraCoreLiterals[] = {
    {"kEngineReleaseVersion", kEngineReleaseVersion, "web downloads and serialized files: release version", true},
};
}  // namespace LudraLiterals
