// The open texts of zuv_asset that another side spells alike (code and the data
// the content builder writes, the client and its peers, writers and readers of
// stored keys): Runtime/Literals/README.md says how they are kept. Included by
// zuv_asset's files and by those that use its texts: a new text here rebuilds
// only them. Keep it free of includes but Literal.h.
#pragma once

#include "Runtime/Literals/Literal.h"

namespace LudraLiterals
{
// --- The streaming-assets folder: bundle files, their manifest and
// --- information files.
inline constexpr const char* kBundleFileSuffix = ".assetbundle";
inline constexpr const char* kBundleManifestFile = "ABManifest.json";
inline constexpr const char* kBundleInfoSuffix = ".abinfo.json";

// What the literal scan (LiteralRegistryTests.cpp) reads of this header.
inline constexpr Literal kZuvAssetLiterals[] = {
    {"kBundleFileSuffix", kBundleFileSuffix, "streaming assets: bundle file suffix", true},
    {"kBundleManifestFile", kBundleManifestFile, "streaming assets: manifest file", true},
    {"kBundleInfoSuffix", kBundleInfoSuffix, "streaming assets: information file suffix", true},
};
}  // namespace LudraLiterals
