// The engine's release version. Serialized files written without type trees
// carry it and are only read by an engine with the same string; the player
// prints it at start-up.
#pragma once

#include "Runtime/Literals/LudraCoreLiterals.h"

inline constexpr const char* kLudraVersion = LudraLiterals::kEngineReleaseVersion;

// The format number of asset bundles: a file whose version string has a line
// break is accepted when the text after the first break equals it.
inline constexpr const char* kAssetBundleVersionNumber = "2";
