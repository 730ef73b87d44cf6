// The open texts of ludra_webstream that another side spells alike (code and
// the data the content builder writes, the client and its peers, writers and
// readers of stored keys): Runtime/Literals/README.md says how they are kept.
// Included by ludra_webstream's files and by those that use its texts: a new
// text here rebuilds only them. Keep it free of includes but Literal.h.
#pragma once

#include "Runtime/Literals/Literal.h"

namespace LudraLiterals
{
// --- Asset-bundle naming: the main file of a bundle that is not a scene
// --- bundle is this prefix and a stable hash of the bundle name.
inline constexpr const char* kBundleMainFilePrefix = "CAB-";
inline constexpr const char* kSceneFilePrefix = "BuildPlayer-";

// What the literal scan (LiteralRegistryTests.cpp) reads of this header.
inline constexpr Literal kLudraWebstreamLiterals[] = {
    {"kBundleMainFilePrefix", kBundleMainFilePrefix, "asset-bundle naming: main file", true},
    {"kSceneFilePrefix", kSceneFilePrefix, "asset-bundle naming: scene files", true},
};
}  // namespace LudraLiterals
